#include "platform/instrument/SynthEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw::instrument {

namespace {

// Per-voice level, so that a handful of full-velocity voices stay below 1.
constexpr float kVoiceGain = 0.25f;

double secondsOf(float value, double shortest)
{
    return shortest + double(value) * double(value) * 4.0;
}

double stepFor(double seconds, double sampleRate)
{
    return 1.0 / std::max(1.0, seconds * sampleRate);
}

}  // namespace

SynthEngine::SynthEngine()
{
    setProgramParameters(factoryProgram(0));
    for (int32_t c = 0; c < 16; ++c) {
        pitchBend[c] = 1.0;
        pedalDown[c] = false;
    }
}

void SynthEngine::setSampleRate(double rate)
{
    if (std::isfinite(rate) && rate > 0)
        sampleRate = rate;
}

void SynthEngine::setParameter(int32_t index, float value)
{
    if (index < 0 || index >= kNumSynthParams || !std::isfinite(value))
        return;
    params[index].store(std::clamp(value, 0.0f, 1.0f), std::memory_order_relaxed);
}

float SynthEngine::getParameter(int32_t index) const
{
    if (index < 0 || index >= kNumSynthParams)
        return 0;
    return params[index].load(std::memory_order_relaxed);
}

void SynthEngine::setProgramParameters(const SynthProgram& program)
{
    for (int32_t i = 0; i < kNumSynthParams; ++i)
        setParameter(i, program.params[i]);
}

void SynthEngine::queueMidi(const uint8_t midi[3], int32_t deltaFrames)
{
    if (queued >= kQueueCapacity)
        return;
    QueuedEvent& event = queue[queued++];
    event.deltaFrames = std::max(0, deltaFrames);
    std::memcpy(event.midi, midi, 3);
}

VoiceShape SynthEngine::makeShape() const
{
    VoiceShape shape;
    const float wave = getParameter(kParamWave);
    shape.wave = std::min(3, int32_t(wave * 4.0f));
    shape.attackStep = stepFor(secondsOf(getParameter(kParamAttack), 0.001), sampleRate);
    shape.sustain = getParameter(kParamSustain);
    shape.decayStep = stepFor(secondsOf(getParameter(kParamDecay), 0.005), sampleRate);
    shape.releaseStep = stepFor(secondsOf(getParameter(kParamRelease), 0.005), sampleRate);
    shape.tuneRatio = std::exp2((getParameter(kParamTune) - 0.5) * 2.0 / 12.0);
    return shape;
}

SynthVoice& SynthEngine::freeVoice()
{
    // An idle voice first; else the oldest releasing one; else the oldest.
    SynthVoice* oldestReleasing = nullptr;
    SynthVoice* oldest = nullptr;
    for (SynthVoice& voice : voices) {
        if (voice.isIdle())
            return voice;
        if (voice.isReleasing() && (!oldestReleasing || voice.getAge() < oldestReleasing->getAge()))
            oldestReleasing = &voice;
        if (!oldest || voice.getAge() < oldest->getAge())
            oldest = &voice;
    }
    SynthVoice* best = oldestReleasing ? oldestReleasing : oldest;
    return *best;
}

void SynthEngine::noteOn(int32_t channel, int32_t note, int32_t velocity)
{
    for (SynthVoice& voice : voices) {
        if (!voice.isIdle() && voice.getChannel() == channel && voice.getNote() == note) {
            voice.noteOn(channel, note, velocity, nextAge++);
            return;
        }
    }
    freeVoice().noteOn(channel, note, velocity, nextAge++);
}

void SynthEngine::noteOff(int32_t channel, int32_t note)
{
    for (SynthVoice& voice : voices) {
        if (voice.isHeld() && voice.getChannel() == channel && voice.getNote() == note) {
            if (pedalDown[channel])
                voice.sustained = true;
            else
                voice.release();
        }
    }
}

void SynthEngine::setPedal(int32_t channel, bool down)
{
    pedalDown[channel] = down;
    if (down)
        return;
    for (SynthVoice& voice : voices) {
        if (voice.sustained && voice.getChannel() == channel)
            voice.release();
    }
}

void SynthEngine::handleEvent(const uint8_t midi[3])
{
    const int32_t status = midi[0] & 0xF0;
    const int32_t channel = midi[0] & 0x0F;
    const int32_t d1 = midi[1] & 0x7F;
    const int32_t d2 = midi[2] & 0x7F;
    switch (status) {
    case 0x90:
        if (d2 > 0) {
            noteOn(channel, d1, d2);
            break;
        }
        [[fallthrough]];  // velocity 0 is a note-off
    case 0x80:
        noteOff(channel, d1);
        break;
    case 0xB0:
        if (d1 == 64) {
            setPedal(channel, d2 >= 64);
        } else if (d1 == 120) {  // all sound off
            for (SynthVoice& voice : voices) {
                if (voice.getChannel() == channel)
                    voice.kill();
            }
        } else if (d1 == 121) {  // reset controllers
            pitchBend[channel] = 1.0;
            setPedal(channel, false);
        } else if (d1 == 123) {  // all notes off
            for (SynthVoice& voice : voices) {
                if (voice.getChannel() == channel && voice.isHeld())
                    voice.release();
            }
        }
        break;
    case 0xE0: {
        // Two semitones either way around the centre 8192.
        const int32_t bend = (d2 << 7 | d1) - 8192;
        pitchBend[channel] = std::exp2(double(bend) / 8192.0 * 2.0 / 12.0);
        break;
    }
    default:
        break;
    }
}

void SynthEngine::renderVoices(const VoiceShape& shape, int32_t start, int32_t frames)
{
    const float volume = getParameter(kParamVolume);
    const float pan = getParameter(kParamPan);
    const float gainLeft = kVoiceGain * volume * std::min(1.0f, 2.0f * (1.0f - pan));
    const float gainRight = kVoiceGain * volume * std::min(1.0f, 2.0f * pan);
    for (SynthVoice& voice : voices) {
        if (!voice.isIdle())
            voice.render(shape, pitchBend[voice.getChannel()], sampleRate, gainLeft, gainRight,
                         scratchLeft + start, scratchRight + start, frames);
    }
}

void SynthEngine::render(float* const* outputs, int32_t numOutputs, int32_t frames, bool accumulate,
                         const float* offsets, int32_t offsetCount)
{
    // Events in order of their place in the block; events at one place keep
    // their order. Insertion sort: no allocation, and hosts send them sorted.
    for (int32_t i = 1; i < queued; ++i) {
        const QueuedEvent event = queue[i];
        int32_t j = i;
        for (; j > 0 && queue[j - 1].deltaFrames > event.deltaFrames; --j)
            queue[j] = queue[j - 1];
        queue[j] = event;
    }
    const VoiceShape shape = makeShape();
    int32_t nextEvent = 0;
    for (int32_t done = 0; done < std::max(frames, 0);) {
        const int32_t length = std::min(kScratchFrames, frames - done);
        std::fill_n(scratchLeft, length, 0.0f);
        std::fill_n(scratchRight, length, 0.0f);
        int32_t position = 0;
        while (position < length) {
            while (nextEvent < queued && queue[nextEvent].deltaFrames <= done + position)
                handleEvent(queue[nextEvent++].midi);
            int32_t until = length;
            if (nextEvent < queued)
                until = std::min(length, queue[nextEvent].deltaFrames - done);
            renderVoices(shape, position, until - position);
            position = until;
        }
        for (int32_t o = 0; o < numOutputs; ++o) {
            float* out = outputs[o];
            if (!out)
                continue;
            out += done;
            const float offset = offsets && o < offsetCount ? offsets[o] : 0.0f;
            for (int32_t i = 0; i < length; ++i) {
                float sample = numOutputs == 1 ? 0.5f * (scratchLeft[i] + scratchRight[i])
                                               : (o % 2 == 0 ? scratchLeft[i] : scratchRight[i]);
                sample += offset;
                out[i] = accumulate ? out[i] + sample : sample;
            }
        }
        done += length;
    }
    // Events placed beyond the block still count for it, at its end.
    while (nextEvent < queued)
        handleEvent(queue[nextEvent++].midi);
    queued = 0;
    int32_t count = 0;
    for (const SynthVoice& voice : voices)
        count += voice.isIdle() ? 0 : 1;
    sounding.store(count, std::memory_order_relaxed);
}

void SynthEngine::allNotesOff()
{
    for (SynthVoice& voice : voices)
        voice.kill();
    for (int32_t c = 0; c < 16; ++c) {
        pitchBend[c] = 1.0;
        pedalDown[c] = false;
    }
    queued = 0;
    sounding.store(0, std::memory_order_relaxed);
}

}  // namespace tw::instrument
