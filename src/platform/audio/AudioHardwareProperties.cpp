// Properties of the audio hardware layer: each property of the device model
// as bytes with a size, the writes that change the model through its backend,
// and the property calls at hardware, device and stream level.
#include "platform/audio/AudioHardware.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioHardwareRegistry.h"

namespace tw::platform {

using audio_internal::registry;

namespace {

// Carries one property from the model to the caller. deviceValue and streamValue fill it under the
// device's lock; copyOut and the info calls read it after the lock is released. It owns its bytes,
// so a later change to the model cannot reach a value already read. The info calls report the
// length of the bytes as the size, and setAudioDeviceProperty measures the caller's size and right
// to write against the same record.
struct PropertyValue
{
    std::vector<uint8> bytes;
    bool writable = false;
    bool truncatable = false;  // an array or text: a short buffer takes what fits
    uint32 itemSize = 1;       // an array is cut to whole items
};

// Appends the raw bytes of one item, so one call gives a single value and a loop builds an array.
// T must be trivially copyable, since the bytes are later handed out with memcpy.
template <class T>
void putValue(PropertyValue& value, const T& item)
{
    const auto* raw = reinterpret_cast<const uint8*>(&item);
    value.bytes.insert(value.bytes.end(), raw, raw + sizeof(T));
}

// Replaces what the value held, unlike putValue, and counts the terminator in the size: "Mic"
// takes 4 bytes.
void putText(PropertyValue& value, const std::string& text)
{
    value.bytes.assign(text.begin(), text.end());
    value.bytes.push_back(0);
    value.truncatable = true;
}

// The size goes both ways: the caller's capacity comes in, the bytes written go out. A fixed-size
// value needs its full size or fails with the buffer untouched, while a truncatable one succeeds
// with less. Both pointers are required here, whereas the info calls accept null for either.
AudioStatus copyOut(const PropertyValue& value, uint32* size, void* data)
{
    if (!size || !data)
        return kAudioBadPropertySize;
    if (*size < value.bytes.size() && !value.truncatable)
        return kAudioBadPropertySize;
    uint32 count = std::min(*size, uint32(value.bytes.size()));
    // Three clock source ids are 12 bytes; a 10-byte buffer gives 10 - 10 % 4 = 8, so two whole
    // ids. Text has an item size of 1 and loses nothing here.
    count -= count % value.itemSize;
    std::memcpy(data, value.bytes.data(), count);
    // "Speakers" is 9 bytes with its terminator. A 5-byte buffer first receives "Speak", then its
    // last byte is overwritten and the caller reads "Spea". With a count of 0 there is no byte to
    // overwrite.
    if (count < value.bytes.size() && !value.bytes.empty() && value.bytes.back() == 0 && count > 0)
        static_cast<uint8*>(data)[count - 1] = 0;  // cut text stays a C string
    *size = count;
    return kAudioOk;
}

double physicalRate(const AudioDevice& device)
{
    return device.sampleRate.load();
}

// The list has a variable length, so the byte vector is sized for all buffers first and then
// written through a pointer into it. Growing the vector after that would leave the pointer
// dangling.
void putConfiguration(PropertyValue& value, const AudioDevice& device, const AudioDirectionModel& direction)
{
    const uint32 count = uint32(direction.streams.size());
    value.bytes.assign(audioIoBufferListSize(count), 0);
    auto* list = reinterpret_cast<AudioIoBufferList*>(value.bytes.data());
    list->count = count;
    for (uint32 i = 0; i < count; ++i) {
        list->buffers[i].channelCount = direction.streams[i].channels;
        // Four bytes for each float sample: 2 channels at 512 frames make 4096 bytes. Because the
        // frame size enters here, a change of it also posts the stream configuration.
        list->buffers[i].byteSize = direction.streams[i].channels * device.bufferFrameSize.load() * 4;
        list->buffers[i].data = nullptr;
    }
}

// The caller holds the device's lock, because names, clock sources and stream lists are read in
// place. The writable flag set here is the gate for setAudioDeviceProperty, so making a property
// settable takes both the flag here and a case in setDeviceValue. A case that leaves the flag
// alone is read-only.
AudioStatus deviceValue(AudioDevice& device, AudioDirection d, AudioPropertyCode code, PropertyValue& value)
{
    const AudioDirectionModel& direction = device.direction(d);
    switch (code) {
    case kAudioPropertyName:
        putText(value, device.name);
        return kAudioOk;
    case kAudioPropertyManufacturer:
        putText(value, device.manufacturer);
        return kAudioOk;
    case kAudioPropertyTransport:
        putValue(value, device.transport);
        return kAudioOk;
    case kAudioPropertyAlive:
        // A device picked to fail in tests reads as not alive, whatever its own flag says.
        putValue(value, uint32(device.alive.load() && !failsToOpenForTests(device.name)));
        return kAudioOk;
    case kAudioPropertyRunning:
        putValue(value, uint32(device.running.load()));
        return kAudioOk;
    case kAudioPropertyBufferFrameSize:
        putValue(value, device.bufferFrameSize.load());
        // With equal limits there is one size to choose from, so a set call is refused as
        // read-only and never reaches the range check.
        value.writable = device.minBufferFrameSize.load() < device.maxBufferFrameSize.load();
        return kAudioOk;
    case kAudioPropertyBufferFrameSizeRange:
        putValue(value, AudioValueRange{double(device.minBufferFrameSize.load()),
                                        double(device.maxBufferFrameSize.load())});
        return kAudioOk;
    case kAudioPropertyBufferFrameSizeShared:
        putValue(value, uint32(device.sharedBufferFrameSize));
        return kAudioOk;
    case kAudioPropertyNominalSampleRate:
        putValue(value, device.sampleRate.load());
        value.writable = device.sampleRates.size() > 1;
        return kAudioOk;
    case kAudioPropertyClockSource:
        // Without clock sources the three clock properties are unknown to the caller, not empty.
        if (device.clockSources.empty())
            return kAudioUnknownProperty;
        putValue(value, device.clockSource);
        value.writable = device.clockSources.size() > 1;
        return kAudioOk;
    case kAudioPropertyClockSources:
        if (device.clockSources.empty())
            return kAudioUnknownProperty;
        for (auto& source : device.clockSources)
            putValue(value, source.id);
        value.truncatable = true;
        value.itemSize = sizeof(uint32);
        return kAudioOk;
    case kAudioPropertyClockSourceName:
        if (device.clockSources.empty())
            return kAudioUnknownProperty;
        // The blank record gives the info call its size and getAudioDeviceProperty a buffer of the
        // right length. The name is filled in there, since it depends on the id the caller passes
        // in.
        putValue(value, AudioClockSourceName{});
        return kAudioOk;
    case kAudioPropertyStreams:
        // A direction without streams gives an empty list, not an error.
        for (auto& stream : direction.streams)
            putValue(value, stream.id);
        value.truncatable = true;
        value.itemSize = sizeof(AudioObjectId);
        return kAudioOk;
    case kAudioPropertyStreamConfiguration:
        putConfiguration(value, device, direction);
        return kAudioOk;
    case kAudioPropertyStreamFormat:
        // The first stream speaks for the whole direction. Without streams the format has 0
        // channels and so 0 bytes per frame.
        putValue(value, makeFloatFormat(device.sampleRate.load(),
                                        direction.streams.empty() ? 0 : direction.streams[0].channels));
        return kAudioOk;
    case kAudioPropertyStreamFormatMatch:
        // Just the size matters here; getAudioDeviceProperty writes the match over it, as it can
        // see the format asked for.
        putValue(value, AudioStreamFormat{});
        return kAudioOk;
    case kAudioPropertyLatency:
        putValue(value, direction.latency);
        return kAudioOk;
    case kAudioPropertySafetyOffset:
        putValue(value, direction.safetyOffset);
        return kAudioOk;
    case kAudioPropertyStreamUsage: {
        const uint32 count = uint32(direction.streams.size());
        value.bytes.assign(audioStreamUsageSize(count), 0);
        auto* usage = reinterpret_cast<AudioStreamUsage*>(value.bytes.data());
        usage->streamCount = count;
        const uint64 enabled = direction.enabledStreams.load();
        // The mask has room for 64 streams, and shifting by 64 or more is undefined. Later streams
        // read as enabled, in step with setDeviceValue, which ignores their flags.
        for (uint32 i = 0; i < count; ++i)
            usage->enabled[i] = i < 64 ? uint32((enabled >> i) & 1) : 1u;
        value.writable = true;
        return kAudioOk;
    }
    case kAudioPropertyVolumeScalar:
        putValue(value, device.volume);
        value.writable = device.volumeWritable;
        return kAudioOk;
    case kAudioPropertyVolumeDecibels:
        putValue(value, device.volumeDecibels);
        value.writable = device.volumeWritable;
        return kAudioOk;
    case kAudioPropertyMute:
        putValue(value, device.muted);
        value.writable = device.volumeWritable;
        return kAudioOk;
    default:
        return kAudioUnknownProperty;
    }
}

// The index must be in range. readStreamValue checks it under the same hold of the lock that
// covers this call.
AudioStatus streamValue(AudioDevice& device, AudioDirection d, size_t index, AudioPropertyCode code,
                        PropertyValue& value)
{
    const AudioStreamModel& stream = device.direction(d).streams[index];
    switch (code) {
    case kAudioPropertyPhysicalFormat:
        // The rate is the device's and is not stored per stream, so a rate change shows in each
        // stream's physical format at once.
        putValue(value, makePhysicalFormat(physicalRate(device), stream.channels, stream.physicalBits));
        value.writable = true;
        return kAudioOk;
    case kAudioPropertyPhysicalFormats:
        // Pairs every rate with every bit depth, rates on the outside: 2 rates and 3 depths give 6
        // formats. setStreamValue walks the same pairs, so the formats listed here are the ones it
        // recognises.
        for (double rate : device.sampleRates)
            for (uint32 bits : device.physicalBits)
                putValue(value, makePhysicalFormat(rate, stream.channels, bits));
        value.truncatable = true;
        value.itemSize = sizeof(AudioStreamFormat);
        return kAudioOk;
    case kAudioPropertyStreamFormat:
        putValue(value, makeFloatFormat(device.sampleRate.load(), stream.channels));
        return kAudioOk;
    default:
        return kAudioUnknownProperty;
    }
}

// Changes the device's rate through its backend; listeners of the rate and
// of every stream format hear of it.
AudioStatus applySampleRate(AudioDevice& device, double rate)
{
    // Rates are compared exactly: with 44100 listed, 44100.5 is refused, not rounded.
    if (std::find(device.sampleRates.begin(), device.sampleRates.end(), rate) == device.sampleRates.end())
        return kAudioUnsupportedFormat;
    // Already at this rate, so the backend is not called and no listener is told.
    if (rate == device.sampleRate.load())
        return kAudioOk;
    // The backend goes first and the model follows only on success, so a refusal leaves the stored
    // rate as it was and posts nothing.
    const AudioStatus status = device.changeSampleRate(rate);
    if (status != kAudioOk)
        return status;
    device.sampleRate.store(rate);
    // Both directions share the rate, so both hear of it whichever one the call named. The posts
    // are made under the caller's lock; the public set calls flush them after unlocking.
    for (AudioDirection d : {AudioDirection::Output, AudioDirection::Input}) {
        device.post(d, kAudioPropertyNominalSampleRate);
        if (!device.direction(d).streams.empty()) {
            device.post(d, kAudioPropertyStreamFormat);
            device.post(d, kAudioPropertyPhysicalFormat);
        }
    }
    return kAudioOk;
}

// Relies on setAudioDeviceProperty, which has checked under the same lock that data is not null,
// that the property is writable and that the size covers its value. The cases therefore copy
// without asking again.
AudioStatus setDeviceValue(AudioDevice& device, AudioDirection d, AudioPropertyCode code, uint32 size,
                           const void* data)
{
    AudioDirectionModel& direction = device.direction(d);
    switch (code) {
    case kAudioPropertyBufferFrameSize: {
        uint32 frames;
        std::memcpy(&frames, data, sizeof frames);
        // Both limits are allowed: with a range of 64 to 4096, 64 passes and 63 is refused before
        // the backend hears of it.
        if (frames < device.minBufferFrameSize.load() || frames > device.maxBufferFrameSize.load())
            return kAudioIllegalOperation;
        if (frames == device.bufferFrameSize.load())
            return kAudioOk;
        const AudioStatus status = device.changeBufferFrameSize(frames);
        if (status != kAudioOk)
            return status;
        device.bufferFrameSize.store(frames);
        for (AudioDirection each : {AudioDirection::Output, AudioDirection::Input}) {
            device.post(each, kAudioPropertyBufferFrameSize);
            if (!device.direction(each).streams.empty())
                device.post(each, kAudioPropertyStreamConfiguration);
        }
        return kAudioOk;
    }
    case kAudioPropertyNominalSampleRate: {
        double rate;
        std::memcpy(&rate, data, sizeof rate);
        return applySampleRate(device, rate);
    }
    case kAudioPropertyClockSource: {
        uint32 id;
        std::memcpy(&id, data, sizeof id);
        auto known = std::find_if(device.clockSources.begin(), device.clockSources.end(),
                                  [id](const AudioClockSource& s) { return s.id == id; });
        if (known == device.clockSources.end())
            return kAudioIllegalOperation;
        if (id == device.clockSource)
            return kAudioOk;
        const AudioStatus status = device.changeClockSource(id);
        if (status != kAudioOk)
            return status;
        device.clockSource = id;
        device.post(AudioDirection::Output, kAudioPropertyClockSource);
        device.post(AudioDirection::Input, kAudioPropertyClockSource);
        return kAudioOk;
    }
    case kAudioPropertyStreamUsage: {
        const auto* usage = static_cast<const AudioStreamUsage*>(data);
        // The count must match the model as it is now, or flags would land on the wrong streams.
        // It can be read before this size check because setAudioDeviceProperty has already
        // required the full length for the current streams.
        if (usage->streamCount != direction.streams.size() || size < audioStreamUsageSize(usage->streamCount))
            return kAudioBadPropertySize;
        // Starts with all bits on and clears those switched off: flags 1, 0, 1 clear bit 1 alone.
        // Bits past the stream count stay on.
        uint64 enabled = ~uint64(0);
        for (uint32 i = 0; i < usage->streamCount && i < 64; ++i)
            if (!usage->enabled[i])
                enabled &= ~(uint64(1) << i);
        direction.enabledStreams.store(enabled);
        return kAudioOk;
    }
    case kAudioPropertyVolumeScalar:
        // Volume, decibels and mute go straight into the model and post even when the value is the
        // same. They tell just the direction named in the call, while rate, buffer size and clock
        // source tell both.
        std::memcpy(&device.volume, data, sizeof(float));
        device.post(d, code);
        return kAudioOk;
    case kAudioPropertyVolumeDecibels:
        std::memcpy(&device.volumeDecibels, data, sizeof(float));
        device.post(d, code);
        return kAudioOk;
    case kAudioPropertyMute:
        std::memcpy(&device.muted, data, sizeof(uint32));
        device.post(d, code);
        return kAudioOk;
    default:
        return kAudioIllegalOperation;
    }
}

// Looks for the wanted format among the pairs that streamValue lists and splits it in two: the
// rate goes to the device, the bit depth to this stream. Asking one stream for another rate
// therefore changes the rate of all streams on the device.
AudioStatus setStreamValue(AudioDevice& device, AudioDirection d, size_t index, AudioPropertyCode code,
                           const void* data)
{
    if (code != kAudioPropertyPhysicalFormat)
        return kAudioIllegalOperation;
    AudioStreamFormat wanted;
    std::memcpy(&wanted, data, sizeof wanted);
    AudioStreamModel& stream = device.direction(d).streams[index];
    for (double rate : device.sampleRates)
        for (uint32 bits : device.physicalBits) {
            const AudioStreamFormat offered = makePhysicalFormat(rate, stream.channels, bits);
            // The reserved word is not part of a format's identity.
            if (std::memcmp(&offered, &wanted, offsetof(AudioStreamFormat, reserved)) != 0)
                continue;
            // The rate goes first because the backend can refuse it, and the bit depth is then
            // still the old one. A rate already in use returns success at once, so a change of
            // depth alone passes through here too.
            const AudioStatus status = applySampleRate(device, rate);
            if (status != kAudioOk)
                return status;
            if (stream.physicalBits != bits) {
                stream.physicalBits = bits;
                device.post(d, kAudioPropertyPhysicalFormat);
            }
            return kAudioOk;
        }
    // No nearest format is sought, and nothing has been changed when the search ends here.
    return kAudioUnsupportedFormat;
}

}  // namespace

// One frame makes one packet, so both sizes are equal: 2 channels of 4-byte floats give 8 bytes.
AudioStreamFormat makeFloatFormat(double rate, uint32 channels)
{
    AudioStreamFormat format;
    format.sampleRate = rate;
    format.formatId = kAudioFormatLinearPcm;
    format.formatFlags = kAudioFormatFlagFloat | kAudioFormatFlagPacked;
    format.bytesPerPacket = 4 * channels;
    format.framesPerPacket = 1;
    format.bytesPerFrame = 4 * channels;
    format.channelsPerFrame = channels;
    format.bitsPerChannel = 32;
    return format;
}

AudioStreamFormat makePhysicalFormat(double rate, uint32 channels, uint32 bits)
{
    // A depth of 32 means float, so such a stream has the same physical and float format. Other
    // depths become signed integers.
    if (bits == 32)
        return makeFloatFormat(rate, channels);
    AudioStreamFormat format = makeFloatFormat(rate, channels);
    format.formatFlags = kAudioFormatFlagSignedInteger | kAudioFormatFlagPacked;
    // Packed samples: 24 bits and 2 channels give 24 / 8 * 2 = 6 bytes per frame. The integer
    // division expects a depth of whole bytes.
    format.bytesPerPacket = format.bytesPerFrame = (bits / 8) * channels;
    format.bitsPerChannel = bits;
    return format;
}

// --- Hardware level ---

AudioStatus getAudioHardwarePropertyInfo(AudioPropertyCode code, uint32* size, bool* writable)
{
    uint32 bytes = 0;
    switch (code) {
    case kAudioPropertyDevices:
        // The size is a snapshot. Devices may come or go before the value call, which cuts the
        // list to the caller's buffer and reports the bytes it wrote.
        bytes = uint32(registry().allDevices().size() * sizeof(AudioObjectId));
        break;
    case kAudioPropertyDefaultOutput:
    case kAudioPropertyDefaultInput:
    case kAudioPropertyDefaultSystemOutput:
        bytes = sizeof(AudioObjectId);
        break;
    default:
        return kAudioUnknownProperty;
    }
    if (size)
        *size = bytes;
    if (writable)
        *writable = false;
    return kAudioOk;
}

AudioStatus getAudioHardwareProperty(AudioPropertyCode code, uint32* size, void* data)
{
    PropertyValue value;
    switch (code) {
    case kAudioPropertyDevices:
        for (auto& device : registry().allDevices())
            putValue(value, device->id);
        value.truncatable = true;
        value.itemSize = sizeof(AudioObjectId);
        break;
    case kAudioPropertyDefaultOutput:
    // Both codes answer with the same device, the default output.
    case kAudioPropertyDefaultSystemOutput:
        putValue(value, registry().defaultDevice(AudioDirection::Output));
        break;
    case kAudioPropertyDefaultInput:
        putValue(value, registry().defaultDevice(AudioDirection::Input));
        break;
    default:
        return kAudioUnknownProperty;
    }
    return copyOut(value, size, data);
}

// --- Device level ---

AudioStatus getAudioDevicePropertyInfo(AudioObjectId id, uint32, AudioDirection direction, AudioPropertyCode code,
                                       uint32* size, bool* writable)
{
    // The shared pointer keeps the device alive for the rest of the call, even if a rescan drops
    // it from the list meanwhile.
    auto device = registry().findDevice(id);
    if (!device)
        return kAudioBadDevice;
    PropertyValue value;
    device->lock.lock();
    // The whole value is built just to learn its size and flag, which keeps this answer in line
    // with the value call.
    const AudioStatus status = deviceValue(*device, direction, code, value);
    device->lock.unlock();
    if (status != kAudioOk)
        return status;
    if (size)
        *size = uint32(value.bytes.size());
    if (writable)
        *writable = value.writable;
    return kAudioOk;
}

// Works in two steps: deviceValue builds the bytes, then the two codes that also take input from
// the caller's buffer overwrite them, still under the lock. The final copy needs no lock, because
// the value is private to this call.
AudioStatus getAudioDeviceProperty(AudioObjectId id, uint32, AudioDirection d, AudioPropertyCode code,
                                   uint32* size, void* data)
{
    auto device = registry().findDevice(id);
    if (!device)
        return kAudioBadDevice;
    PropertyValue value;
    device->lock.lock();
    AudioStatus status = deviceValue(*device, d, code, value);
    if (status == kAudioOk && code == kAudioPropertyClockSourceName) {
        // In and out: the caller names the source, we fill its name.
        if (!size || !data || *size < sizeof(AudioClockSourceName)) {
            status = kAudioBadPropertySize;
        } else {
            AudioClockSourceName record;
            std::memcpy(&record, data, sizeof record);
            // Stands if no source has the id asked for. A name too long for the record is cut and
            // terminated by snprintf.
            status = kAudioIllegalOperation;
            for (auto& source : device->clockSources)
                if (source.id == record.sourceId) {
                    std::snprintf(record.name, sizeof record.name, "%s", source.name.c_str());
                    std::memcpy(value.bytes.data(), &record, sizeof record);
                    status = kAudioOk;
                }
        }
    }
    if (status == kAudioOk && code == kAudioPropertyStreamFormatMatch) {
        // In and out: the nearest format the direction offers to the one asked.
        if (!size || !data || *size < sizeof(AudioStreamFormat)) {
            status = kAudioBadPropertySize;
        } else {
            AudioStreamFormat wanted;
            std::memcpy(&wanted, data, sizeof wanted);
            // Starts from the current rate, and a listed rate must be strictly closer to replace
            // it. At 44100 with 48000 and 96000 also listed, a wish for 50000 gives 48000, being
            // 2000 away against 5900; a wish for 0 keeps 44100. The channel count comes from the
            // direction, not from the request.
            double best = device->sampleRate.load();
            if (wanted.sampleRate > 0)
                for (double rate : device->sampleRates)
                    if (std::fabs(rate - wanted.sampleRate) < std::fabs(best - wanted.sampleRate))
                        best = rate;
            const auto& streams = device->direction(d).streams;
            const AudioStreamFormat match = makeFloatFormat(best, streams.empty() ? 0 : streams[0].channels);
            std::memcpy(value.bytes.data(), &match, sizeof match);
        }
    }
    device->lock.unlock();
    if (status != kAudioOk)
        return status;
    return copyOut(value, size, data);
}

// Reads the value before replacing it, since deviceValue tells whether the property exists,
// whether it can be written and how long it is. The checks run in that order, so a read-only
// property is refused as illegal even when the size is wrong too.
AudioStatus setAudioDeviceProperty(AudioObjectId id, uint32, AudioDirection d, AudioPropertyCode code, uint32 size,
                                   const void* data)
{
    auto device = registry().findDevice(id);
    if (!device)
        return kAudioBadDevice;
    PropertyValue value;
    device->lock.lock();
    AudioStatus status = deviceValue(*device, d, code, value);
    if (status == kAudioOk && !value.writable)
        status = kAudioIllegalOperation;
    // The size must match exactly. Stream usage alone may be longer, and setDeviceValue checks it
    // again against its own stream count.
    if (status == kAudioOk && (!data || size < value.bytes.size() ||
                               (size != value.bytes.size() && code != kAudioPropertyStreamUsage)))
        status = kAudioBadPropertySize;
    if (status == kAudioOk)
        status = setDeviceValue(*device, d, code, size, data);
    device->lock.unlock();
    // Comes after the unlock, so a listener that runs on this thread does not run inside this
    // call's hold of the device lock.
    flushAudioNotifications(*device);
    return status;
}

// --- Stream level ---

namespace {

// Reads one stream property under its device's lock; both the info and the
// value calls answer from the same bytes.
AudioStatus readStreamValue(AudioObjectId stream, AudioPropertyCode code, PropertyValue& value)
{
    AudioDirection d;
    size_t index;
    auto device = registry().findStream(stream, d, index);
    if (!device)
        return kAudioBadStream;
    device->lock.lock();
    // findStream gave the index before this lock was taken, and the streams may have changed
    // since. Without the check the index could lie past the end.
    const AudioStatus status = index < device->direction(d).streams.size()
                                   ? streamValue(*device, d, index, code, value)
                                   : kAudioBadStream;
    device->lock.unlock();
    return status;
}

}  // namespace

AudioStatus getAudioStreamPropertyInfo(AudioObjectId stream, uint32, AudioPropertyCode code, uint32* size,
                                       bool* writable)
{
    PropertyValue value;
    const AudioStatus status = readStreamValue(stream, code, value);
    if (status != kAudioOk)
        return status;
    if (size)
        *size = uint32(value.bytes.size());
    if (writable)
        *writable = value.writable;
    return kAudioOk;
}

AudioStatus getAudioStreamProperty(AudioObjectId stream, uint32, AudioPropertyCode code, uint32* size, void* data)
{
    PropertyValue value;
    const AudioStatus status = readStreamValue(stream, code, value);
    if (status != kAudioOk)
        return status;
    return copyOut(value, size, data);
}

AudioStatus setAudioStreamProperty(AudioObjectId stream, uint32, AudioPropertyCode code, uint32 size,
                                   const void* data)
{
    AudioDirection d;
    size_t index;
    auto device = registry().findStream(stream, d, index);
    if (!device)
        return kAudioBadStream;
    device->lock.lock();
    AudioStatus status = kAudioBadStream;
    if (index < device->direction(d).streams.size()) {
        // Tested by code alone, without reading the value first. Any other code is an illegal
        // operation here, even one that the stream read calls report as unknown.
        if (code != kAudioPropertyPhysicalFormat)
            status = kAudioIllegalOperation;
        else if (!data || size != sizeof(AudioStreamFormat))
            status = kAudioBadPropertySize;
        else
            status = setStreamValue(*device, d, index, code, data);
    }
    device->lock.unlock();
    flushAudioNotifications(*device);
    return status;
}

}  // namespace tw::platform
