// Feeds arbitrary bytes to the readers of the ReWire bridge's shared memory,
// as the other side could write it: the first 128 bytes become the control
// block, the rest the MIDI events. The application side then maps its
// channels and reads the counts, and the device side copies out what the
// block says was served; every read must stay inside what each side mapped.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/rewire/BridgeBuffers.h"

namespace {

constexpr int32 kChannels = 4;
constexpr int32 kFrames = 64;
constexpr int32 kEvents = 16;

struct Link
{
    BridgeBuffers device;
    BridgeBuffers application;
    bool ready = false;
    Link()
    {
        const std::string name = "twfuzz" + std::to_string(::getpid());
        ready = device.create(name.c_str(), kChannels, kFrames, kEvents) &&
                application.open(name.c_str(), kChannels, kFrames, kEvents);
    }
};

Link& link()
{
    static Link shared;
    return shared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Link& bridge = link();
    if (!bridge.ready || size > 4096)
        return 0;
    BridgeControlBlock* block = bridge.application.getControlBlock();
    std::memset(block, 0, sizeof *block);
    std::memcpy(block, data, std::min(size, sizeof *block));
    if (size > sizeof *block)
        std::memcpy(bridge.application.getEvents(), data + sizeof *block,
                    std::min(size - sizeof *block, sizeof(BridgeMidiEvent) * kEvents));

    bridge.application.mapChannels();
    const int32 events = bridge.application.checkedEventCount();
    const int32 frames = bridge.application.checkedFramesToRender();
    if (events < 0 || events > kEvents || frames < 0 || frames > kFrames)
        __builtin_trap();
    int32 sum = 0;
    for (int32 i = 0; i < events; ++i)
        sum += bridge.application.getEvents()[i].status & 0xFF;
    for (int32 i = 0; i < bridge.application.getMappedChannelCount(); ++i)
        if (float* channel = bridge.application.getChannelBuffer(i))
            channel[frames > 0 ? frames - 1 : 0] = static_cast<float>(sum);

    std::vector<float> outputs(static_cast<size_t>(kChannels) * kFrames);
    float* destinations[BridgeBuffers::kMaxChannels] = {};
    for (int32 i = 0; i < kChannels; ++i)
        destinations[i] = outputs.data() + static_cast<size_t>(i) * kFrames;
    RwDriveOutputRecord output {};
    bridge.device.mapChannels();
    bridge.device.copyOutputs(destinations, output);
    bridge.device.serveRequestedChannels();
    return 0;
}
