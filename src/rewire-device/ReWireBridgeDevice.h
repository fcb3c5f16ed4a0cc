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
// ready. driveAudio runs on the mixer's audio thread and waits at most
// 3000 ms for a render; idle, onMessage, setAudioInfo, open and close run on
// the library's other thread. The flags they share are atomic 32-bit words:
// a change takes effect at the next cycle.

namespace ReWireFramework {

class ReWireBridgeDevice : public ReWireDevice
{
public:
    static constexpr int32_t kRenderTimeout = 3000;  // ms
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

private:
    void drainSemaphores();

    std::unique_ptr<BridgeBuffers> bridge;
    std::atomic<int32_t> panelReady{0};
    std::atomic<int32_t> stateChanged{0};
    std::atomic<int32_t> pipelinedMode{0};
};

}  // namespace ReWireFramework
