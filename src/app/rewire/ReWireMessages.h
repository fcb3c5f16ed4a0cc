#pragma once
#include <cstdint>

// The control messages between the panel (the application) and the device
// module, one 'RMsg' record per message on the library's message channel:
// tag, kind and whole size as 32-bit integers in host order, then a body by
// kind. encodeMessage writes a record; decodeMessage checks every field of
// bytes that came from the other process before anything is used. Pure
// functions, any thread; standard library only.

namespace ReWireFramework {

inline constexpr uint32_t kMessageTag = 0x524D7367;  // 'RMsg'
inline constexpr uint32_t kMessageHeaderSize = 12;
inline constexpr uint32_t kMessageBufferSize = 8192;

enum class MessageKind : uint32_t
{
    AudioInfo = 0x41496E66,    // 'AInf' device to panel, 20 bytes
    PanelReady = 0x70526479,   // 'pRdy' panel to device
    RequestInfo = 0x72496E66,  // 'rInf' panel to device
    PanelKill = 0x704B696C,    // 'pKil' panel to device
    Quit = 0x71756974,         // 'quit' device to panel
    DriveMode = 0x6472764D,    // 'drvM' panel to device, 16 bytes
    ModeChanged = 0x6D436867,  // 'mChg' to device
    Play = 0x706C6179,         // 'play' to device, channel 1
    Stop = 0x73746F70,         // 'stop' to device, channel 1
};

inline constexpr uint32_t kAudioInfoMessageSize = 20;
inline constexpr uint32_t kDriveModeMessageSize = 16;
// What an 'AInf' may carry.
inline constexpr int32_t kMinFramesPerCycle = 1;
inline constexpr int32_t kMaxFramesPerCycle = 16384;
inline constexpr float kMinSampleRate = 1000.0f;
inline constexpr float kMaxSampleRate = 768000.0f;

struct ControlMessage
{
    MessageKind kind = MessageKind::PanelReady;
    int32_t maxFrames = 0;      // 'AInf'
    float sampleRate = 0.0f;    // 'AInf'
    int32_t pipelined = 0;      // 'drvM'
};

// The record's size for its kind: 20 'AInf', 16 'drvM', 12 the others.
uint32_t messageSize(MessageKind kind);
// Writes the record; its length, or 0 when capacity is too small.
uint32_t encodeMessage(const ControlMessage& message, void* buffer, uint32_t capacity);
// Reads one record of length bytes. False (message untouched) when the
// length is under 12 or over 8192, the tag is not 'RMsg', the size field is
// under 12 or over the length, the kind is unknown, 'AInf' is not exactly 20
// bytes or carries frames outside 1..16384 or a rate that is not a finite
// 1000..768000 Hz, or 'drvM' is under 16 bytes.
bool decodeMessage(const void* bytes, uint32_t length, ControlMessage& message);

}  // namespace ReWireFramework
