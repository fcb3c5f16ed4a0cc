/*
 * Produces one voice's samples by multiplying an oscillator by an envelope, both advanced once per
 * sample and kept between blocks. noteOn and release only set the stage, and nextEnvelope moves
 * the level on from wherever it stands. When the release reaches zero the voice turns idle and
 * render stops.
 */
#include "platform/instrument/SynthVoice.h"

#include <cmath>

namespace tw::instrument {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double waveSample(int32_t wave, double phase)
{
    switch (wave) {
    case 1:  // triangle
        // Starts at its lowest point: phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0
        // again.
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case 2:  // saw, rising through zero at mid-period
        return 2.0 * phase - 1.0;
    case 3:  // square
        return phase < 0.5 ? 1.0 : -1.0;
    default:
        return std::sin(kTwoPi * phase);
    }
}

}  // namespace

double SynthVoice::noteFrequency(int32_t note)
{
    // Twelve notes double the frequency: note 81 gives 880 Hz.
    return 440.0 * std::exp2((note - 69) / 12.0);
}

void SynthVoice::noteOn(int32_t newChannel, int32_t newNote, int32_t velocity, uint64_t newAge)
{
    // A retriggered voice keeps its level and phase so that it does not click.
    if (stage == Stage::Idle) {
        phase = 0;
        level = 0;
    }
    stage = Stage::Attack;
    channel = newChannel;
    note = newNote;
    velocityGain = float(velocity) / 127.0f;
    age = newAge;
    sustained = false;
}

void SynthVoice::release()
{
    // An idle voice must stay idle, or it would count as releasing.
    if (stage != Stage::Idle)
        stage = Stage::Release;
    sustained = false;
}

void SynthVoice::kill()
{
    stage = Stage::Idle;
    level = 0;
    sustained = false;
}

double SynthVoice::nextEnvelope(const VoiceShape& shape)
{
    switch (stage) {
    case Stage::Attack:
        level += shape.attackStep;
        if (level >= 1.0) {
            level = 1.0;
            stage = Stage::Decay;
        }
        break;
    case Stage::Decay:
        level -= shape.decayStep;
        // If sustain was raised above the level meanwhile, the level jumps up to it here.
        if (level <= shape.sustain) {
            level = shape.sustain;
            stage = Stage::Sustain;
        }
        break;
    case Stage::Sustain:
        // The sustain level may move while a key is held.
        level = shape.sustain;
        break;
    case Stage::Release:
        level -= shape.releaseStep;
        if (level <= 0.0)
            kill();
        break;
    case Stage::Idle:
        break;
    }
    return level;
}

void SynthVoice::render(const VoiceShape& shape, double pitchFactor, double sampleRate, float gainLeft,
                        float gainRight, float* left, float* right, int32_t frames)
{
    // Cycles per sample: 440 Hz at 44100 with both factors 1 is about 0.00998.
    const double increment = noteFrequency(note) * shape.tuneRatio * pitchFactor / sampleRate;
    for (int32_t i = 0; i < frames && stage != Stage::Idle; ++i) {
        const double envelope = nextEnvelope(shape);
        const float sample = float(waveSample(shape.wave, phase) * envelope) * velocityGain;
        left[i] += sample * gainLeft;
        right[i] += sample * gainRight;
        phase += increment;
        // Keeps only the fraction, the range waveSample expects, even if the increment exceeds one
        // cycle.
        phase -= std::floor(phase);
    }
}

}  // namespace tw::instrument
