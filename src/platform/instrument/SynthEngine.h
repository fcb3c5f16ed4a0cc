#pragma once
#include <atomic>
#include <cstdint>

#include "platform/instrument/SynthProgram.h"
#include "platform/instrument/SynthVoice.h"

namespace tw::instrument {

// The sound engine of one plug-in instance: kMaxVoices preallocated voices,
// a queue of MIDI events for the next block, and the live parameter values.
//
// Audio thread: queueMidi (from effProcessEvents) and render; they allocate
// nothing and take no lock. Any thread: setParameter/getParameter (atomic
// values read once per block). Main thread, while no block runs:
// setSampleRate, allNotesOff.
class SynthEngine
{
public:
    static constexpr int32_t kQueueCapacity = 8192;

    SynthEngine();

    void setSampleRate(double rate);
    double getSampleRate() const { return sampleRate; }
    void setParameter(int32_t index, float value);  // index below kNumSynthParams
    float getParameter(int32_t index) const;
    void setProgramParameters(const SynthProgram& program);

    // Takes one event for the next rendered block; events beyond the queue's
    // capacity are dropped. deltaFrames places it inside that block.
    void queueMidi(const uint8_t midi[3], int32_t deltaFrames);
    // Renders frames samples into the outputs, overwriting them, or adding to
    // them when accumulate is set. Output 0 is the left mix, 1 the right, later
    // even outputs repeat the left and odd ones the right; a lone output gets
    // the mono mix. offsets (null, or offsetCount values for the first
    // outputs) are added to every sample.
    void render(float* const* outputs, int32_t numOutputs, int32_t frames, bool accumulate,
                const float* offsets, int32_t offsetCount);
    void allNotesOff();  // every voice silent at once, pedal up, bend centred

    int32_t soundingVoices() const { return sounding.load(std::memory_order_relaxed); }

private:
    struct QueuedEvent
    {
        int32_t deltaFrames;
        uint8_t midi[3];
    };

    void handleEvent(const uint8_t midi[3]);
    void noteOn(int32_t channel, int32_t note, int32_t velocity);
    void noteOff(int32_t channel, int32_t note);
    void setPedal(int32_t channel, bool down);
    SynthVoice& freeVoice();
    VoiceShape makeShape() const;
    void renderVoices(const VoiceShape& shape, int32_t start, int32_t frames);
    static constexpr int32_t kScratchFrames = 256;

    SynthVoice voices[kMaxVoices];
    QueuedEvent queue[kQueueCapacity];
    int32_t queued = 0;
    float scratchLeft[kScratchFrames];
    float scratchRight[kScratchFrames];
    std::atomic<float> params[kNumSynthParams];
    double sampleRate = 44100.0;
    double pitchBend[16];  // frequency factor per channel
    bool pedalDown[16];
    uint64_t nextAge = 1;
    std::atomic<int32_t> sounding{0};
};

}  // namespace tw::instrument
