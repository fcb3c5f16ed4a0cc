#pragma once
#include <cstdint>

namespace tw::instrument {

// The sound shape every voice of a block follows, taken from the current
// program once per block.
struct VoiceShape
{
    int32_t wave = 0;          // 0 sine, 1 triangle, 2 saw, 3 square
    double attackStep = 1.0;   // envelope rise per sample
    double decayStep = 1.0;    // envelope fall per sample while decaying
    double sustain = 1.0;      // level held while the key is down
    double releaseStep = 1.0;  // envelope fall per sample after release
    double tuneRatio = 1.0;    // fine tuning as a frequency factor
};

// One voice: a phase-accumulating oscillator under a linear ADSR envelope.
// A voice is idle until noteOn, sounds while held, and after release falls
// to exactly zero and turns idle again. Plain state, no allocation; used only
// on the audio thread by SynthEngine.
class SynthVoice
{
public:
    enum class Stage : uint8_t
    {
        Idle,
        Attack,
        Decay,
        Sustain,
        Release,
    };

    // Equal temperament around A4 (note 69) = 440 Hz.
    static double noteFrequency(int32_t note);

    void noteOn(int32_t channel, int32_t note, int32_t velocity, uint64_t age);
    void release();
    void kill();  // silent at once

    // Adds frames samples of this voice into left and right.
    void render(const VoiceShape& shape, double pitchFactor, double sampleRate, float gainLeft,
                float gainRight, float* left, float* right, int32_t frames);

    bool isIdle() const { return stage == Stage::Idle; }
    bool isHeld() const { return stage != Stage::Idle && stage != Stage::Release; }
    bool isReleasing() const { return stage == Stage::Release; }
    int32_t getChannel() const { return channel; }
    int32_t getNote() const { return note; }
    uint64_t getAge() const { return age; }
    double getLevel() const { return level; }

    bool sustained = false;  // released while the sustain pedal was down

private:
    double nextEnvelope(const VoiceShape& shape);

    Stage stage = Stage::Idle;
    int32_t channel = 0;
    int32_t note = 0;
    float velocityGain = 0;
    uint64_t age = 0;
    double phase = 0;  // 0 to 1
    double level = 0;
};

}  // namespace tw::instrument
