/*
 * Converts control messages to and from flat byte records for the message channel. Both directions
 * share one layout: three header words at offsets 0, 4 and 8, then the body from offset 12.
 * Encoding picks the size from the kind, while decoding trusts neither size nor kind until both
 * are checked against the bytes received.
 */
#include "app/rewire/ReWireMessages.h"

#include <cmath>
#include <cstring>

namespace ReWireFramework {

namespace {

// Copies instead of casting the pointer, because the bytes need not be aligned for a 32-bit read.
// The caller checks that offset + 4 lies within the record.
uint32_t readWord(const unsigned char* bytes, uint32_t offset)
{
    uint32_t value;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

void writeWord(unsigned char* bytes, uint32_t offset, uint32_t value)
{
    std::memcpy(bytes + offset, &value, sizeof(value));
}

bool isKnownKind(uint32_t kind)
{
    // The switch has no default, so a value outside the enumeration falls through to false.
    switch (MessageKind(kind))
    {
    case MessageKind::AudioInfo:
    case MessageKind::PanelReady:
    case MessageKind::RequestInfo:
    case MessageKind::PanelKill:
    case MessageKind::Quit:
    case MessageKind::DriveMode:
    case MessageKind::ModeChanged:
    case MessageKind::Play:
    case MessageKind::Stop:
        return true;
    }
    return false;
}

}  // namespace

uint32_t messageSize(MessageKind kind)
{
    switch (kind)
    {
    case MessageKind::AudioInfo:
        return kAudioInfoMessageSize;
    case MessageKind::DriveMode:
        return kDriveModeMessageSize;
    default:
        return kMessageHeaderSize;
    }
}

uint32_t encodeMessage(const ControlMessage& message, void* buffer, uint32_t capacity)
{
    const uint32_t size = messageSize(message.kind);
    // Checked before the first write, so a buffer that is too small stays untouched.
    if (buffer == nullptr || capacity < size)
        return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    writeWord(bytes, 0, kMessageTag);
    writeWord(bytes, 4, uint32_t(message.kind));
    writeWord(bytes, 8, size);
    if (message.kind == MessageKind::AudioInfo)
    {
        writeWord(bytes, 12, uint32_t(message.maxFrames));
        // The rate's bits are copied unconverted: the body is frames at 12..15 and rate at 16..19,
        // which makes 20 bytes.
        std::memcpy(bytes + 16, &message.sampleRate, sizeof(float));
    }
    else if (message.kind == MessageKind::DriveMode)
    {
        writeWord(bytes, 12, uint32_t(message.pipelined));
    }
    return size;
}

bool decodeMessage(const void* bytes, uint32_t length, ControlMessage& message)
{
    if (bytes == nullptr || length < kMessageHeaderSize || length > kMessageBufferSize)
        return false;
    const auto* data = static_cast<const unsigned char*>(bytes);
    if (readWord(data, 0) != kMessageTag)
        return false;
    const uint32_t kind = readWord(data, 4);
    const uint32_t size = readWord(data, 8);
    // The size may be less than the length; bytes after the record are ignored.
    if (size < kMessageHeaderSize || size > length || !isKnownKind(kind))
        return false;

    // Filled apart from the caller's message, which is assigned only once every check has passed.
    ControlMessage decoded;
    decoded.kind = MessageKind(kind);
    if (decoded.kind == MessageKind::AudioInfo)
    {
        if (size != kAudioInfoMessageSize)
            return false;
        decoded.maxFrames = int32_t(readWord(data, 12));
        std::memcpy(&decoded.sampleRate, data + 16, sizeof(float));
        // The word was read unsigned, so 0xFFFFFFFF arrives here as -1 and fails the minimum.
        if (decoded.maxFrames < kMinFramesPerCycle || decoded.maxFrames > kMaxFramesPerCycle)
            return false;
        // A NaN compares false against both limits, so the range test alone would let it through.
        if (!std::isfinite(decoded.sampleRate) || decoded.sampleRate < kMinSampleRate ||
            decoded.sampleRate > kMaxSampleRate)
            return false;
    }
    else if (decoded.kind == MessageKind::DriveMode)
    {
        if (size < kDriveModeMessageSize)
            return false;
        decoded.pipelined = int32_t(readWord(data, 12));
    }
    message = decoded;
    return true;
}

}  // namespace ReWireFramework
