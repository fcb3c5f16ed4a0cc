// The I/O procedure of HALAudioDevice and its copies between the device's
// interleaved buffers and the driver's channel blocks. Runs on the device's
// I/O thread: no allocation, no lock, no system call beyond the hand-over.
#include <cmath>
#include <cstring>

#include "audio/ASIOXThread.h"
#include "audio/AsioDriverState.h"
#include "audio/AsioSampleConverters.h"
#include "audio/HALAudioDevice.h"
#include "platform/system/HostTime.h"

using namespace tw::platform;

namespace {

// The packed-sample interfaces carry 24 bits in a scrambled byte order; the
// scramble happens in the 32-bit integer form of the sample.
int64 packedInteger(float sample)
{
    const double x = sample;
    if (x > 0)
        return static_cast<int64>(x * 2147483646.49999 + 0.5);
    if (x < 0)
        return static_cast<int64>(x * 2147483646.49999 - 0.5);
    return 0;  // zero and not-a-number
}

float packOutputSample(float sample)
{
    const auto g = static_cast<uint64>(packedInteger(sample));
    const uint32 w = static_cast<uint32>((g >> 8) & 0xFF) << 24 | static_cast<uint32>((g >> 16) & 0xFF) << 16 |
                     static_cast<uint32>(g & 0xFF) << 8;
    return AsioSampleConverters::int32ToFloat(static_cast<int32>(w));
}

float unpackInputSample(float sample)
{
    const auto g = static_cast<uint64>(packedInteger(sample));
    const uint32 w = static_cast<uint32>((g >> 16) & 0xFF) << 24 | static_cast<uint32>(g & 0xFF) << 16 |
                     static_cast<uint32>((g >> 8) & 0xFF) << 8;
    return AsioSampleConverters::int32ToFloat(static_cast<int32>(w));
}

}  // namespace

bool HALAudioDevice::copyBuffers(const AudioIoBufferList* list, const HALAudioStreamInfo* info, float* const* channels,
                                 int32 count, bool toDevice, int32 firstFrame, int32 frames)
{
    const HALAudioStreamInfo::BufferList* stored = info ? info->getConfiguration() : nullptr;
    if (!stored)
        return false;
    if (list->count != stored->count)
        return true;
    const bool packed = state && state->bytePacked;
    const int32 total = info->getTotalChannels();
    if (frames < 0)
        frames = bufferFrameSize;
    int32 base = 0;
    for (uint32 b = 0; b < list->count; ++b) {
        const AudioIoBuffer& buffer = list->buffers[b];
        const int32 n = static_cast<int32>(buffer.channelCount);
        if (buffer.data) {
            if (buffer.channelCount != stored->buffers[b].channelCount)
                return true;
            // A block of another length than the configuration's is a
            // server's new size, which only a device of a shared size may
            // hand over (the caller cut it into pieces of ours).
            if (buffer.byteSize != stored->buffers[b].byteSize && !sizeShared)
                return true;
            // Never past the end of either side, whatever the device claims.
            int32 last = firstFrame + frames;
            if (n > 0 && static_cast<int64>(last) * n * 4 > buffer.byteSize)
                last = static_cast<int32>(buffer.byteSize / (4u * static_cast<uint32>(n)));
            const int32 length = last - firstFrame;
            auto* data = static_cast<float*>(buffer.data) + static_cast<ptrdiff_t>(firstFrame) * n;
            const bool packedBuffer = packed && (n & 1);
            for (int32 j = 0; j < n && length > 0; ++j) {
                int32 c = base + j;
                if (packed && !toDevice) {
                    // These interfaces deliver their inputs with the pairs
                    // (four channels) or the sides (two) exchanged.
                    if (total == 4)
                        c ^= 2;
                    else if (total == 2)
                        c ^= 1;
                }
                if (c >= count || c >= HalBufferHalf::kMaxChannels)
                    continue;
                float* mine = channels[c];
                const bool pairable = !packedBuffer && !(n & 1) && !(j & 1) && j + 1 < n;
                float* partner = nullptr;
                if (pairable) {
                    int32 c2 = base + j + 1;
                    if (packed && !toDevice)
                        c2 = total == 4 ? c2 ^ 2 : (total == 2 ? c2 ^ 1 : c2);
                    partner = c2 < count && c2 < HalBufferHalf::kMaxChannels ? channels[c2] : nullptr;
                }
                if (mine && partner) {
                    float* a = data + j;
                    if (toDevice) {
                        for (int32 k = 0; k < length; ++k, a += n) {
                            a[0] = mine[k];
                            a[1] = partner[k];
                        }
                    } else {
                        for (int32 k = 0; k < length; ++k, a += n) {
                            mine[k] = a[0];
                            partner[k] = a[1];
                        }
                    }
                    ++j;
                    continue;
                }
                if (pairable && partner) {
                    // Only the second of the pair exists; the loop reaches it next.
                    continue;
                }
                if (!mine)
                    continue;
                float* a = data + j;
                if (packedBuffer) {
                    for (int32 k = 0; k < length; ++k, a += n) {
                        if (toDevice)
                            *a = packOutputSample(mine[k]);
                        else
                            mine[k] = unpackInputSample(*a);
                    }
                } else if (toDevice) {
                    for (int32 k = 0; k < length; ++k, a += n)
                        *a = mine[k];
                } else {
                    for (int32 k = 0; k < length; ++k, a += n)
                        mine[k] = *a;
                }
            }
        }
        base += n;
    }
    return false;
}

bool HALAudioDevice::convertInput(const AudioIoBufferList* input, HalBufferHalf& half, int32 count, int32 firstFrame,
                                  int32 frames)
{
    return copyBuffers(input, inputInfo.get(), half.inputs, count, false, firstFrame, frames);
}

bool HALAudioDevice::convertOutput(AudioIoBufferList* output, float* const* channels, int32 count, int32 firstFrame,
                                   int32 frames)
{
    return copyBuffers(output, outputInfo.get(), channels, count, true, firstFrame, frames);
}

void HALAudioDevice::silenceOutput(AudioIoBufferList* output)
{
    const HALAudioStreamInfo::BufferList* stored = outputInfo ? outputInfo->getConfiguration() : nullptr;
    if (!stored || stored->count != output->count)
        return;
    for (uint32 b = 0; b < output->count; ++b) {
        if (output->buffers[b].data)
            std::memset(output->buffers[b].data, 0, output->buffers[b].byteSize);
    }
}

int32 HALAudioDevice::framesOf(const AudioIoBufferList* input, const AudioIoBufferList* output) const
{
    for (const AudioIoBufferList* list : {output, input}) {
        if (!list)
            continue;
        for (uint32 b = 0; b < list->count; ++b)
            if (list->buffers[b].data && list->buffers[b].channelCount > 0)
                return static_cast<int32>(list->buffers[b].byteSize / (4u * list->buffers[b].channelCount));
    }
    return bufferFrameSize;
}

AudioStatus HALAudioDevice::ioProc(DeviceId, const AudioStamp* now, const AudioIoBufferList* input,
                                   const AudioStamp* inputTime, AudioIoBufferList* output, const AudioStamp* outputTime,
                                   void* clientData)
{
    auto* device = static_cast<HALAudioDevice*>(clientData);
    if (!device || !device->started.load(std::memory_order_acquire) || !now)
        return kAudioOk;
    AsioDriverState& s = *device->state;
    const bool direct = s.directMode.load(std::memory_order_acquire);
    // A server's size may change under a running device, and its blocks
    // come at the new size at once (PipeWire's graph does not wait for its
    // clients to follow). The block is handed on in pieces of at most the
    // buffers' size, and a shorter one as it is, so that no block goes
    // unheard. Blocks queued for the buffer-switch thread keep the buffers'
    // size: another one asks for a reset.
    const int32 capacity = device->bufferFrameSize;
    const int32 frames = device->sizeShared ? device->framesOf(input, output) : capacity;
    if (frames <= 0 || capacity <= 0)
        return kAudioOk;
    if (frames != capacity && !direct) {
        if (output)
            device->silenceOutput(output);
        requestDriverReset();
        return kAudioOk;
    }
    const double current = s.sampleRate.load(std::memory_order_relaxed);
    const double rate = current > 0 ? current : 44100.0;
    for (int32 first = 0; first < frames; first += capacity) {
        const int32 piece = frames - first < capacity ? frames - first : capacity;
        HalBufferHalf& half = device->halves[s.bufferIndex.load(std::memory_order_relaxed) == 1 ? 1 : 0];
        // A later piece starts that many frames after the block.
        const uint64 later = first == 0 ? 0 : tw::platform::nanosecondsToHostTime(static_cast<uint64>(first * 1e9 / rate));
        const auto shifted = [first, later](AudioStamp stamp) {
            stamp.sampleTime += first;
            stamp.hostTime += later;
            return stamp;
        };
        if (inputTime)
            half.inputStamp = shifted(*inputTime);
        if (outputTime)
            half.outputStamp = shifted(*outputTime);
        half.nowStamp = shifted(*now);
        half.frames = piece;
        device->samplePosition += static_cast<uint64>(piece);
        half.samplePosition = device->samplePosition;

        if (input && device->convertInput(input, half, device->activeInputs, first, piece))
            requestDriverReset();
        if (direct)
            deliverHalBuffer(s, device, half);
        if (output) {
            if (s.skipCounter.load(std::memory_order_acquire) > 0)
                device->silenceOutput(output);
            else if (device->convertOutput(output, half.outputs, device->activeOutputs, first, piece))
                requestDriverReset();
        }
        if (!direct)
            deliverHalBuffer(s, device, half);
    }
    return kAudioOk;
}
