// Feeds arbitrary bytes to the ReWire device description reader and checks
// the record it leaves: counts within their clamps, the channel array as long
// as the channel count, every text terminated within its field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/rewire/ReWireDeviceDescription.h"

namespace {

bool terminated(const char* text, size_t size)
{
    return std::memchr(text, 0, size) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    std::vector<char> text(data, data + size);
    ReWireDeviceDescription record;
    readDescriptionText(record, text.data(), int32(size));
    if (record.channelCount < 0 || record.channelCount > ReWireDeviceDescription::kMaxChannels ||
        size_t(record.channelCount) != record.channels.size() || record.numMidiChannels < 0 ||
        record.numMidiChannels > ReWireDeviceDescription::kMaxMidiChannels || record.numStereoOutputs < 0 ||
        record.numMonoOutputs < 0 || record.num51Outputs < 0)
        __builtin_trap();
    for (const char* field : {record.deviceName, record.deviceDLLName, record.deviceIPCName, record.deviceSignature,
                              record.midiChannelPrefix})
        if (!terminated(field, ReWireDeviceDescription::kTextSize))
            __builtin_trap();
    for (int32 i = 0; i < record.channelCount; ++i)
        if (!terminated(record.getChannel(i).name, sizeof(record.getChannel(i).name)))
            __builtin_trap();
    return 0;
}
