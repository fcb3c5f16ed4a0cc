#pragma once
#include <functional>

#include "audio/AsioSetup.h"
#include "core/CmObject.h"

class VstPlug;
class VstPlugRouting;
struct VstEvents;
struct VstMidiEvent;

// The audio processor of the stand-alone player: the driver layer (AsioSetup)
// calls it once per block on its audio thread; it updates the transport
// record, hands the pending MIDI events to the instrument, lets it render and
// copies or sums each instrument output into the driver channel the routing
// gives it. startAudio and stopAudio bring the whole audio side up and down.
// The driver the user chose stays the choice while it is missing: a driver
// opened in its place (at start, or after a reset that found it gone) is a
// fallback, which is never stored over it, and the player goes back to the
// chosen driver at an idle step once it is there again. Without a choice,
// the null device taken because nothing else opened makes way for a driver
// that comes later (a JACK server started after the player).
// One instance at a time (getInstance). process runs on the audio thread and
// takes no lock and allocates nothing; every other call is main thread, and
// changes buffers or active channels only while the driver is stopped.
class ToneWrightAudio : public CmObject, public IAsioSetupProcessor
{
    CM_CLASS(ToneWrightAudio, CmObject)

public:
    static constexpr int32 kMaxEvents = 4096;
    static constexpr int32 kMaxDriverChannels = 128;
    // Room for a driver name (the driver layer's are at most 32 characters).
    static constexpr size_t kDriverNameSize = 256;

    explicit ToneWrightAudio(VstPlug* plug);
    ~ToneWrightAudio() override;

    ToneWrightAudio(const ToneWrightAudio&) = delete;
    ToneWrightAudio& operator=(const ToneWrightAudio&) = delete;

    static ToneWrightAudio* getInstance();

    // "Idle": followDriver.
    int32 notify(FMessage* message) override;
    // Carries out a driver reset the driver asked for, notes a fallback it
    // led to, and goes back to the chosen driver once it is there. At each
    // idle step, and at once when the driver asked from its notification
    // thread (an event of the player's on the main thread).
    void followDriver();

    // The driver stands in for a missing chosen one (its name), which the
    // player goes back to when it appears. startAudio and the resets call it.
    void runOnFallback(const char* chosenDriver);
    // The same for the stored choice at the start, which standard error
    // names with what plays meanwhile (and, later, that it is there).
    void runOnFallbackAtStart(const char* chosenDriver);
    // The chosen driver that is missing; empty when the player runs on its
    // choice.
    const char* getMissingDriver() const { return missingDriver; }
    // Whether the user chose the driver that runs (stored from an earlier
    // run, or picked in the set-up dialog). The null device taken only
    // because nothing else opened is no choice: it is not stored, so that
    // the next start looks for a real driver again.
    void setDriverChosen(bool chosen) { driverChosen = chosen; }

    // ---- the driver layer's processor ---------------------------------------
    void setBlockSizeAndSampleRate(int32 blockSize, double sampleRate) override;
    void onDriverReset(bool failed) override;
    void start() override;
    void stop() override;
    void process() override;

    void allocateBuffers(int32 blockSize);
    void sendMidiEvents();

    // ---- routing (main thread) ---------------------------------------------
    void storeRouting();
    void restoreRouting();
    void updateRouting();

    VstPlug* getPlug() const { return plug; }
    VstPlugRouting* getRouting() const { return routing; }
    VstEvents* getEvents() const { return events; }
    int32 getBlockSize() const { return blockSize; }
    double getSampleRate() const { return sampleRate; }
    int32 getInputCount() const { return inputCount; }
    int32 getOutputCount() const { return outputCount; }
    // The instrument's output buffers of the last block (read-only use).
    float* const* getOutputBuffers() const { return outputs; }

private:
    void freeBuffers();
    // Opens the missing chosen driver when it is listed again.
    void returnToChosenDriver();
    // After a reset (a device came): the null device nobody chose makes
    // way for the first driver listed before it that opens.
    void leaveTheStandIn();
    // The missing choice runs again.
    void chosenDriverIsBack();
    // Stops the driver, keeps the routing of the one that ran, lets `open`
    // open another (or the same) and starts with its routing as before.
    void openAnotherDriver(const std::function<void()>& open);

    static ToneWrightAudio* instance;

    VstPlug* plug = nullptr;
    VstEvents* events = nullptr;
    float** inputs = nullptr;
    float** outputs = nullptr;
    VstPlugRouting* routing = nullptr;
    int32 blockSize = 0;
    double sampleRate = 44100.0;
    int32 inputCount = 0;
    int32 outputCount = 0;
    char missingDriver[kDriverNameSize] = {};   // the choice, while a fallback runs
    char fallbackDriver[kDriverNameSize] = {};  // what runs in its place
    uint64 nextReturnAttempt = 0;               // host time of the next try to go back
    bool driverChosen = true;
    bool standInMayLeave = false;  // a reset came: a driver may have been listed since
    bool missingAtStart = false;  // the missing choice is the stored one, never seen this run
};

// Creates the processor and the driver layer, opens the stored driver (then
// the first driver, then "Built-In Audio"), restores its routing and starts.
// False, with nothing left behind, when no driver opens.
bool startAudio(VstPlug* plug);
// Stops the driver layer, releases the processor (which stores the driver
// name and the routing) and deletes the driver layer.
void stopAudio();
