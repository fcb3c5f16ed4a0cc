/*
 * Describes one direction, input or output, of a device: its streams, formats, latency and buffer
 * configuration, and changes the format and buffer size. The constructor reads the stream ids and
 * formats, but the configuration is read only by setBufferFrameSize or a rereading
 * setPhysicalFormat, and setStreamUsage needs it. findPhysicalFormat makes the choice on which
 * channel counting, format setting and bandwidth estimates all rest. The stored configuration is
 * also what the device's I/O procedure compares each block with.
 */
#include "audio/HALAudioStreamInfo.h"

#include <cstring>
#include <vector>

#include "audio/AsioDriverState.h"
#include "audio/HALAudioDevice.h"

using namespace tw::platform;

namespace {

// An answer shorter than asked counts as an error, so callers never use a half-filled structure.
AudioStatus readStreamProperty(AudioObjectId stream, AudioPropertyCode code, uint32 size, void* data)
{
    uint32 n = size;
    const AudioStatus status = getAudioStreamProperty(stream, 0, code, &n, data);
    if (status != kAudioOk)
        return status;
    return n == size ? kAudioOk : kAudioBadPropertySize;
}

AudioStatus streamListener(AudioObjectId, uint32, AudioPropertyCode, void*)
{
    return kAudioOk;
}

// Reads a variable-length device property whole; empty when unreadable.
std::vector<uint8> readDeviceArray(AudioObjectId device, bool isInput, AudioPropertyCode code)
{
    const AudioDirection direction = isInput ? AudioDirection::Input : AudioDirection::Output;
    uint32 size = 0;
    bool writable = false;
    if (getAudioDevicePropertyInfo(device, 0, direction, code, &size, &writable) != kAudioOk || size == 0)
        return {};
    std::vector<uint8> bytes(size);
    if (getAudioDeviceProperty(device, 0, direction, code, &size, bytes.data()) != kAudioOk)
        return {};
    // Cut to what the second call delivered, which may be less than the size announced.
    bytes.resize(size);
    return bytes;
}

}  // namespace

// The device must already have its id and state, since readFormat uses both.
HALAudioStreamInfo::HALAudioStreamInfo(HALAudioDevice* device_, bool isInput) : device(device_), input(isInput)
{
    const std::vector<uint8> ids = readDeviceArray(device->getDeviceId(), input, kAudioPropertyStreams);
    if (ids.size() >= sizeof(AudioObjectId)) {
        streamCount = static_cast<int32>(ids.size() / sizeof(AudioObjectId));
        streams = std::make_unique<AudioObjectId[]>(static_cast<size_t>(streamCount));
        std::memcpy(streams.get(), ids.data(), static_cast<size_t>(streamCount) * sizeof(AudioObjectId));
    }
    readFormat();
}

HALAudioStreamInfo::~HALAudioStreamInfo()
{
    // The listeners were registered with this object's address, so they must go before it does.
    removeListeners();
}

AudioDirection HALAudioStreamInfo::direction() const
{
    return input ? AudioDirection::Input : AudioDirection::Output;
}

// Reads every value afresh and falls back to zeros where the hardware does not answer, so nothing
// stale survives a failed read. The physical format is taken from the first stream only.
void HALAudioStreamInfo::readFormat()
{
    const AudioObjectId id = device->getDeviceId();
    uint32 size = sizeof virtualFormat;
    virtualFormat = Format{};
    if (getDeviceProperty(id, 0, input, kAudioPropertyStreamFormat, &size, &virtualFormat) != kAudioOk)
        virtualFormat = Format{};
    if (virtualFormat.formatId != kAudioFormatLinearPcm)
        virtualFormat.channelsPerFrame = 0;
    physicalFormat = Format{};
    if (streamCount == 0 ||
        readStreamProperty(streams[0], kAudioPropertyPhysicalFormat, sizeof physicalFormat, &physicalFormat) !=
            kAudioOk) {
        physicalFormat = Format{};
        // Keeps the rate usable for the format search below, even without a physical format.
        physicalFormat.sampleRate = virtualFormat.sampleRate;
    }
    size = sizeof latency;
    if (getDeviceProperty(id, 0, input, kAudioPropertyLatency, &size, &latency) != kAudioOk)
        latency = 0;
    size = sizeof safetyOffset;
    if (getDeviceProperty(id, 0, input, kAudioPropertySafetyOffset, &size, &safetyOffset) != kAudioOk)
        safetyOffset = 0;
    // Adds up the widest format each stream offers at the present rate, not the width in use: a
    // single stream running with 2 channels that also offers 8 counts as 8. The physical format
    // must be read before this, as it supplies the rate.
    channels = 0;
    for (int32 i = 0; i < streamCount; ++i) {
        Format found;
        if (findPhysicalFormat(streams[i], physicalFormat.sampleRate, 0, 0, found))
            channels += static_cast<int32>(found.channelsPerFrame);
    }
}

std::unique_ptr<uint8[]> HALAudioStreamInfo::copyConfiguration() const
{
    const std::vector<uint8> bytes = readDeviceArray(device->getDeviceId(), input, kAudioPropertyStreamConfiguration);
    if (bytes.size() < audioIoBufferListSize(1))
        return nullptr;
    // Only as many buffers as the bytes really hold are trusted.
    uint32 count = 0;
    // The count comes from the hardware's bytes, so it is checked against their length before a
    // caller walks the buffers.
    std::memcpy(&count, bytes.data(), sizeof count);
    if (bytes.size() < audioIoBufferListSize(count))
        return nullptr;
    auto copy = std::make_unique<uint8[]>(bytes.size());
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return copy;
}

// Condenses the buffer count and each buffer's channel count, in order, into one number. One
// buffer of 4 channels and two of 2 are folded as different sequences. Byte sizes are left out, so
// a new frame size alone does not change the result.
uint64 HALAudioStreamInfo::layoutOf(const BufferList* list)
{
    if (!list)
        return 0;
    uint64 layout = 14695981039346656037ull;  // FNV-1a over the counts
    uint64 channelSum = 0;
    auto fold = [&layout](uint32 value) {
        for (int shift = 0; shift < 32; shift += 8) {
            layout ^= (value >> shift) & 0xFF;
            layout *= 1099511628211ull;
        }
    };
    fold(list->count);
    for (uint32 i = 0; i < list->count; ++i) {
        fold(list->buffers[i].channelCount);
        channelSum += list->buffers[i].channelCount;
    }
    if (channelSum == 0)
        return 0;
    return layout == 0 ? 1 : layout;  // 0 stands for "nothing stored"
}

void HALAudioStreamInfo::readConfiguration()
{
    totalChannels = 0;
    // This frees the old block, so a list obtained from getConfiguration earlier dangles
    // afterwards; copyBuffers reads through such a pointer on the I/O thread.
    configuration = copyConfiguration();
    if (const BufferList* list = getConfiguration()) {
        for (uint32 i = 0; i < list->count; ++i)
            totalChannels += static_cast<int32>(list->buffers[i].channelCount);
    }
    configurationLayout.store(layoutOf(getConfiguration()), std::memory_order_release);
}

// Picks a linear PCM format at the rate, where a listed rate of 0 matches any and bits of 0
// accepts any depth. With minChannels 0 the widest wins, otherwise the narrowest that is wide
// enough: from 2, 8 and 10 channels, a minimum of 4 gives 8 and a minimum of 0 gives 10. Among
// equals the later one wins. `format` is untouched on false.
bool HALAudioStreamInfo::findPhysicalFormat(AudioObjectId stream, double rate, uint32 minChannels, uint32 bits,
                                            Format& format) const
{
    // The current format is the answer here whatever rate or depth was asked, so setPhysicalFormat
    // normally finds nothing to change.
    if (device->getState() && device->getState()->cineWave) {
        format = physicalFormat;
        return true;
    }
    uint32 size = 0;
    bool writable = false;
    if (getAudioStreamPropertyInfo(stream, 0, kAudioPropertyPhysicalFormats, &size, &writable) != kAudioOk ||
        size < sizeof(Format))
        return false;
    std::vector<Format> formats(size / sizeof(Format));
    size = static_cast<uint32>(formats.size() * sizeof(Format));
    if (getAudioStreamProperty(stream, 0, kAudioPropertyPhysicalFormats, &size, formats.data()) != kAudioOk)
        return false;
    formats.resize(size / sizeof(Format));
    const Format* best = nullptr;
    for (const Format& f : formats) {
        if ((f.sampleRate != 0 && f.sampleRate != rate) || f.formatId != kAudioFormatLinearPcm)
            continue;
        if (bits != 0 && f.bitsPerChannel != bits)
            continue;
        if (minChannels != 0) {
            if (f.channelsPerFrame < minChannels)
                continue;
            if (!best || f.channelsPerFrame <= best->channelsPerFrame)
                best = &f;
        } else if (!best || f.channelsPerFrame >= best->channelsPerFrame) {
            best = &f;
        }
    }
    if (!best)
        return false;
    format = *best;
    return true;
}

// The channel count the format must reach: the highest used index plus one, so pointers at 0 and 5
// give 6. The result 0 means no minimum, which makes findPhysicalFormat take the widest; several
// streams always get that, since the indices run across all of them.
uint32 HALAudioStreamInfo::wantedChannels(int32 count, float* const* pointers) const
{
    if (streamCount != 1)
        return 0;
    if (count == 0)
        return pointers ? 1 : 0;
    uint32 wanted = 0;
    for (int32 i = 0; pointers && i < count; ++i) {
        if (pointers[i])
            wanted = static_cast<uint32>(i) + 1;
    }
    return wanted;
}

// Sets the streams one after another and stops at the first failure, so on false the earlier ones
// may already have the new format.
bool HALAudioStreamInfo::setPhysicalFormat(double rate, int32 count, float* const* pointers, uint32 bits, bool reread)
{
    const uint32 wanted = wantedChannels(count, pointers);
    for (int32 i = 0; i < streamCount; ++i) {
        Format found;
        if (!findPhysicalFormat(streams[i], rate, wanted, bits, found))
            return false;
        Format current{};
        // Writes only when the format differs or cannot be read, sparing the hardware a needless
        // change.
        if (readStreamProperty(streams[i], kAudioPropertyPhysicalFormat, sizeof current, &current) != kAudioOk ||
            std::memcmp(&current, &found, 36) != 0) {
            if (setAudioStreamProperty(streams[i], 0, kAudioPropertyPhysicalFormat, sizeof found, &found) != kAudioOk)
                return false;
            physicalFormat = found;
        }
    }
    // A new format can alter channel counts and buffer layout, so both cached sets are renewed.
    if (reread) {
        readFormat();
        readConfiguration();
    }
    return true;
}

// Tells the hardware which streams the I/O procedure uses. Buffer i is taken as stream i, hence
// the refusal when their counts differ. With two stereo streams and only channel 2 active, the
// flags become 0 and 1.
bool HALAudioStreamInfo::setStreamUsage(float* const* pointers, int32 activeCount)
{
    const BufferList* list = getConfiguration();
    if (channels <= 0 || !list || static_cast<int32>(list->count) != streamCount)
        return false;
    std::vector<uint8> bytes(audioStreamUsageSize(static_cast<uint32>(streamCount)));
    auto* usage = reinterpret_cast<AudioStreamUsage*>(bytes.data());
    usage->proc = &HALAudioDevice::ioProc;
    usage->streamCount = static_cast<uint32>(streamCount);
    int32 base = 0;
    for (int32 i = 0; i < streamCount; ++i) {
        const int32 n = static_cast<int32>(list->buffers[i].channelCount);
        uint32 on = 0;
        for (int32 c = base; c < base + n && c < activeCount && c < HalBufferHalf::kMaxChannels; ++c) {
            if (pointers[c])
                on = 1;
        }
        usage->enabled[i] = on;
        base += n;
    }
    return setDeviceProperty(device->getDeviceId(), 0, input, kAudioPropertyStreamUsage,
                             static_cast<uint32>(bytes.size()), bytes.data()) == kAudioOk;
}

uint64 HALAudioStreamInfo::formatBandwidth(double rate, int32 count, float* const* pointers, uint32 bits) const
{
    if (streamCount != 1)
        return 0;
    uint32 wanted = wantedChannels(count, pointers);
    // A minimum of 0 would select the widest format; 1 selects the narrowest.
    if (wanted == 0)
        wanted = 1;
    Format found;
    if (!findPhysicalFormat(streams[0], rate, wanted, bits, found))
        return (uint64(1) << 48) - 1;
    return static_cast<uint64>(found.bitsPerChannel) * found.channelsPerFrame * static_cast<uint64>(found.sampleRate);
}

uint64 HALAudioStreamInfo::currentBandwidth() const
{
    if (streamCount != 1)
        return 0;
    return static_cast<uint64>(physicalFormat.bitsPerChannel) * physicalFormat.channelsPerFrame *
           static_cast<uint64>(physicalFormat.sampleRate);
}

bool HALAudioStreamInfo::setBufferFrameSize(uint32 frames)
{
    // Without channels in this direction there is nothing to set, which counts as success.
    if (channels <= 0)
        return true;
    // A device whose size is fixed (a server-wide period) may refuse any
    // write, even of the size it already has.
    uint32 current = 0;
    uint32 size = sizeof current;
    if (getDeviceProperty(device->getDeviceId(), 0, input, kAudioPropertyBufferFrameSize, &size, &current) ==
            kAudioOk &&
        current == frames) {
        // Read even though nothing was written: the buffers' byte sizes follow the frame size, and
        // copyBuffers compares each block with them.
        readConfiguration();
        return true;
    }
    if (setDeviceProperty(device->getDeviceId(), 0, input, kAudioPropertyBufferFrameSize, sizeof frames, &frames) !=
        kAudioOk)
        return false;
    readConfiguration();
    return true;
}

void HALAudioStreamInfo::addListeners()
{
    for (int32 i = 0; i < streamCount; ++i)
        addAudioStreamListener(streams[i], 0, kAudioPropertyWildcard, &streamListener, this);
    listening = true;
}

// Does nothing unless addListeners ran, so it may be called repeatedly. Removal passes the same
// function and object as the registration.
void HALAudioStreamInfo::removeListeners()
{
    if (!listening)
        return;
    for (int32 i = 0; i < streamCount; ++i)
        removeAudioStreamListener(streams[i], 0, kAudioPropertyWildcard, &streamListener, this);
    listening = false;
}
