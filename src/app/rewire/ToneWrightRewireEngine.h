#pragma once
#include <atomic>
#include <vector>

#include "app/rewire/ReWireBridgePanelApp.h"
#include "core/CmObject.h"
#include "io/FNPath.h"

class UTimer;
class VstPlug;
struct VstEvents;

// Runs the player as a ReWire slave: open decides at start-up whether a
// mixer runs and the device module it loaded answers (and sets the slave-mode
// flag); setPlugin hands over the instrument and starts the render thread;
// each cycle plays the instrument into the mixer's channels with the mixer's
// transport, tempo, signature and MIDI. A 20 ms timer pumps the messages.
// One instance (getInstance), which is also the current panel application.
// Threads: render on the render thread, all else on the main thread. The
// render thread runs only while the buffers it uses stay as they are: every
// change to them (audio information, a new instrument) first stops it and
// starts it again afterwards. Nothing is allocated per cycle.
class ToneWrightRewireEngine : public CmObject, public ReWireFramework::ReWireBridgePanelApp
{
    CM_CLASS(ToneWrightRewireEngine, CmObject)

public:
    static constexpr int32 kMaxEvents = 1024;
    static constexpr uint32 kTimerPeriod = 20;
    static constexpr int32 kTimerId = 0x5277456E;  // 'RwEn'
    static constexpr int32 kRenderPriority = 4;
    // How long stopping waits for the render thread.
    static constexpr int32 kJoinTimeout = 5000;
    // The pause between 'pKil' and closing the link.
    static constexpr int32 kKillDelay = 1000;
    // Ticks of the song position per quarter note.
    static constexpr double kTicksPerQuarter = 15360.0;

    // The engine, made on first use; deleteInstance destroys it.
    static ToneWrightRewireEngine* getInstance();
    static void deleteInstance();

    ToneWrightRewireEngine();
    ~ToneWrightRewireEngine() override;
    ToneWrightRewireEngine(const ToneWrightRewireEngine&) = delete;
    ToneWrightRewireEngine& operator=(const ToneWrightRewireEngine&) = delete;

    // "Timer": pumps the messages, answers 1; 0 for anything else.
    int32 notify(FMessage* message) override;
    // The timer, the library and the mixer, the connection to the device,
    // the link; true (and slave mode) only when all succeeded.
    bool open() override;
    // 'pKil', a second's pause, the link, the connection, the library, the timer.
    void close() override;
    void registerDevice() override;
    void startRenderThread() override;
    void stopRenderThread() override;
    bool isRenderThreadStranded() override;
    // Asks the application to quit.
    void onQuit() override;
    // The player shows none of the panel's texts.
    void showMessage(const char* text) override;
    void onAudioInfo(int32 largestFrames, float sampleRate) override;
    void render(BridgeControlBlock* controlBlock, BridgeBuffers& channels, BridgeMidiEvent* events) override;

    // Stores the instrument (not owned). With one: address arrays sized to
    // its pins, 'rInf', the render thread started. Without: the thread
    // stopped and the arrays freed.
    void setPlugin(VstPlug* plugin);
    VstPlug* getPlugin() const { return plugin; }

    // Contents/<application name without extension>ReWire.rwdef
    static void getDescriptionPath(FNPath& path);
    bool isDescriptionRead() const { return descriptionRead; }
    bool isReady() const { return ready.load(std::memory_order_acquire) != 0; }
    bool isRenderThreadRunning() const { return thread != nullptr; }
    double getSamplePosition() const { return samplePosition; }
    // Cycles rendered since the last audio information (tests).
    int64 getRenderedCycles() const { return renderedCycles.load(std::memory_order_acquire); }
    UTimer* getTimer() const { return timer; }

private:
    bool readDescription();
    // Stops the render thread and drops start signals left pending; true
    // when no render can run any more.
    bool quiesce();
    void computeAddresses();

    ReWireFramework::ReWireThread* thread = nullptr;
    // A render thread that did not end in time; never deleted while it may
    // still run.
    ReWireFramework::ReWireThread* strandedThread = nullptr;
    VstPlug* plugin = nullptr;
    std::vector<float> inputScratch;
    std::vector<float> outputScratch;
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    double samplePosition = 0.0;
    std::atomic<int32> ready{0};
    std::atomic<int64> renderedCycles{0};
    VstEvents* events = nullptr;
    UTimer* timer = nullptr;
    bool descriptionRead = false;
};
