#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "rewire-device/ReWireDevice.h"

class BridgeBuffers;

// A ReWire device that makes no sound itself: each audio cycle of the mixer
// goes to the running application through the shared-memory link (control
// block, audio and event segments, start and stop semaphores), and the
// application's rendered channels come back into the mixer's buffers. The
// control messages on the device's message channel say when the panel is
// ready. driveAudio runs on the mixer's audio thread and waits for a render
// at most three quarters of the cycle's own period (its frames at the sample
// rate), so the whole cycle stays within the period: a render that misses
// that leaves the cycle silent and is counted, and while it is
// still running later cycles do not wait for it and stay silent too, so a
// panel that dies or never renders costs the mixer at most one period, once.
// idle, onMessage, setAudioInfo, open and close run on the library's other
// thread; idle also throws away whatever waits on channel 1 (this device
// reads nothing there), so a peer that fills it cannot keep the library from
// seeing it leave. When a panel that was connected goes away, idle makes the
// link anew (the panel removed its names when it opened it) and waits for
// any cycle still using the old one. The flags they share are atomic 32-bit
// words: a change takes effect at the next cycle.

namespace ReWireFramework {

class ReWireBridgeDevice : public ReWireDevice
{
public:
    static constexpr int32_t kDefaultFrames = 16384;
    static constexpr int32_t kDefaultEvents = 1024;

    ReWireBridgeDevice(const char* name, int32_t channelCount, int32_t eventBusCount);
    ~ReWireBridgeDevice() override;

    void close() override;
    int32_t setAudioInfo(const RwAudioInfoRecord& info) override;
    int32_t driveAudio(const RwDriveInputRecord& input, RwDriveOutputRecord& output) override;
    int32_t idle() override;
    void onMessage(const void* record, uint32_t length) override;

    // Creates the link's five shared objects named from ipcName.
    bool createBridge(const char* ipcName);
    bool isPanelConnected();
    bool sendAudioInfo();

    bool isPanelReady() const { return panelReady.load() != 0; }
    bool isStateChanged() const { return stateChanged.load() != 0; }
    bool isPipelined() const { return pipelinedMode.load() != 0; }
    BridgeBuffers* getBridge() const { return bridge.get(); }
    // Synchronous cycles that got no render in time and went out silent.
    int64_t getMissedCycles() const { return missedCycles.load(std::memory_order_relaxed); }

private:
    void drainSemaphores();
    void driveSynchronously(const RwDriveInputRecord& input, RwDriveOutputRecord& output);
    // Idle thread: a fresh link for the next panel, once no cycle uses the old.
    void renewBridge();

    std::unique_ptr<BridgeBuffers> bridge;
    char ipcName[200] = {};
    std::atomic<int32_t> panelReady{0};
    std::atomic<int32_t> stateChanged{0};
    std::atomic<int32_t> pipelinedMode{0};
    // Set while driveAudio runs: the idle thread waits for it to clear
    // before it touches the link.
    std::atomic<int32_t> inCycle{0};
    // A start was posted whose stop has not come; the render may still read
    // the shared memory. Audio thread, reset by 'pRdy' while not ready.
    std::atomic<int32_t> renderPending{0};
    std::atomic<int64_t> missedCycles{0};
    int64_t noticedDisconnect = 0;  // idle thread: the channel's last disconnect time handled
};

}  // namespace ReWireFramework
