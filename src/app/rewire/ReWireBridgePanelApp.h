#pragma once
#include <atomic>

#include "app/rewire/BridgeBuffers.h"
#include "app/rewire/ReWirePanelApp.h"
#include "core/FThread.h"

// The panel application with the shared-memory link to the device: answers
// the device's audio information ('AInf', then 'pRdy'), opens and closes the
// application's side of the link and runs the render loop: wait for the
// start signal, render one cycle, post the stop signal. Derived classes
// render and own the render thread (ReWireThread).
// Threads: renderLoop and render run on the render thread, all else on the
// main thread. The quit flag is written by the main thread and read by the
// render thread after each wake-up; the start post that follows its setting
// wakes the loop. The render thread takes no lock.

namespace ReWireFramework {

class ReWireBridgePanelApp : public ReWirePanelApp
{
public:
    static constexpr int32 kInitialFrames = 1024;
    static constexpr float kInitialSampleRate = 44100.0f;

    ReWireBridgePanelApp() = default;
    // Closes the link (and, through the base, the panel).
    ~ReWireBridgePanelApp() override;

    // 'AInf' (checked: 20 bytes, frames 1..16384, a sane finite rate) calls
    // onAudioInfo and always answers 'pRdy'; 'quit' goes to the base; any
    // other record is ignored.
    void onMessage(const void* record, uint32_t length) override;
    // Stores both values; derived classes call it first, then prepare.
    virtual void onAudioInfo(int32 largestFrames, float sampleRate);
    // One cycle: the mapped control block, the link (its channel table and
    // checked counts) and the mapped event segment.
    virtual void render(BridgeControlBlock* controlBlock, BridgeBuffers& channels, BridgeMidiEvent* events) = 0;
    virtual void startRenderThread() = 0;
    virtual void stopRenderThread() = 0;
    // True while a render thread that was asked to stop may still run (it
    // did not end in time); the link then stays mapped for it.
    virtual bool isRenderThreadStranded() { return false; }

    // Opens the device's link with this side's default frames and events,
    // removes its names (the mapping stays ours), asks for the audio
    // information and starts the render thread.
    bool openBridge(const char* ipcName, int32 channelCount);
    // Stops the render loop (quit flag and one start post), then closes the
    // link (unless the render thread is stranded in a render).
    void closeBridge();
    // 'drvM' with 1 (pipelined) or 0.
    bool sendDriveMode(bool pipelined);
    // The body of the render thread.
    void renderLoop();

    BridgeBuffers& getLink() { return link; }
    int32 getLargestFrames() const { return largestFrames; }
    float getSampleRate() const { return sampleRate; }
    bool isQuitSet() const { return quitFlag.load(std::memory_order_acquire) != 0; }

protected:
    // Sends a record of this kind (no body).
    bool sendControl(uint32_t kind);

    BridgeBuffers link;
    std::atomic<int32> quitFlag{0};
    int32 largestFrames = kInitialFrames;
    float sampleRate = kInitialSampleRate;
};

// The render thread: runs the render loop of its panel application and
// returns 0. Its owner sets the quit flag, posts the start signal and joins;
// it is never cancelled.
class ReWireThread : public FThread
{
public:
    explicit ReWireThread(ReWireBridgePanelApp* panel) : panel(panel) {}
    int32 run() override;

private:
    ReWireBridgePanelApp* panel;
};

}  // namespace ReWireFramework
