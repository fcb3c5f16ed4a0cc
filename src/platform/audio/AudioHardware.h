#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/FTypes.h"

namespace tw::platform {

// The audio hardware layer: one process-wide list of audio devices, each with
// streams, readable and writable properties, property listeners and I/O
// procedures called once per hardware block. Every backend that is present
// (JACK, ALSA, the null device that always exists, and the headless test
// devices) contributes devices to the one list; a backend whose library or
// server is missing contributes nothing. TONEWRIGHT_PLATFORM=headless keeps
// only the headless and null devices. Properties are named by the
// four-character codes below and exchanged as raw bytes with a size, as the
// framework's driver layer expects. Property calls and listener changes may
// come from any non-real-time thread; listeners run on a notification thread
// (headless devices: on the thread that caused the change); I/O procedures run
// on the device's real-time thread. Failures answer a status, never throw.

using AudioObjectId = uint32;  // a device or a stream; never reused; 0 = none
using AudioPropertyCode = uint32;
using AudioStatus = int32;

enum class AudioDirection : uint8
{
    Output = 0,
    Input = 1,
};

// Status codes.
inline constexpr AudioStatus kAudioOk = 0;
inline constexpr AudioStatus kAudioUnknownProperty = AudioStatus(fourCharCode("who?"));
inline constexpr AudioStatus kAudioBadPropertySize = AudioStatus(fourCharCode("!siz"));
inline constexpr AudioStatus kAudioIllegalOperation = AudioStatus(fourCharCode("nope"));
inline constexpr AudioStatus kAudioBadDevice = AudioStatus(fourCharCode("!dev"));
inline constexpr AudioStatus kAudioBadStream = AudioStatus(fourCharCode("!str"));
inline constexpr AudioStatus kAudioUnsupportedOperation = AudioStatus(fourCharCode("unop"));
inline constexpr AudioStatus kAudioUnsupportedFormat = AudioStatus(fourCharCode("!dat"));
inline constexpr AudioStatus kAudioNotRunning = AudioStatus(fourCharCode("stop"));
inline constexpr AudioStatus kAudioUnspecifiedError = AudioStatus(fourCharCode("what"));

// Property codes. Hardware level (no object):
inline constexpr AudioPropertyCode kAudioPropertyWildcard = fourCharCode("****");        // listeners only
inline constexpr AudioPropertyCode kAudioPropertyDevices = fourCharCode("dev#");         // AudioObjectId[]
inline constexpr AudioPropertyCode kAudioPropertyDefaultOutput = fourCharCode("dOut");   // AudioObjectId
inline constexpr AudioPropertyCode kAudioPropertyDefaultInput = fourCharCode("dIn ");    // AudioObjectId
inline constexpr AudioPropertyCode kAudioPropertyDefaultSystemOutput = fourCharCode("sOut");  // AudioObjectId
// Device level; "per direction" properties answer for the direction asked.
inline constexpr AudioPropertyCode kAudioPropertyName = fourCharCode("name");          // char[], UTF-8, NUL-ended
inline constexpr AudioPropertyCode kAudioPropertyManufacturer = fourCharCode("makr");  // char[], UTF-8, NUL-ended
inline constexpr AudioPropertyCode kAudioPropertyTransport = fourCharCode("tran");     // uint32, kAudioTransport...
inline constexpr AudioPropertyCode kAudioPropertyAlive = fourCharCode("livn");         // uint32 0/1
inline constexpr AudioPropertyCode kAudioPropertyRunning = fourCharCode("goin");       // uint32 0/1
inline constexpr AudioPropertyCode kAudioPropertyOverload = fourCharCode("over");      // notification only
inline constexpr AudioPropertyCode kAudioPropertyBufferFrameSize = fourCharCode("fsiz");       // uint32, writable
inline constexpr AudioPropertyCode kAudioPropertyBufferFrameSizeRange = fourCharCode("fsz#");  // AudioValueRange
// uint32 0/1; 1: the buffer frame size is a sound server's, which every
// client of the server runs at. A write asks the server for the size (all
// its clients follow, or it refuses); the size changes from outside too.
inline constexpr AudioPropertyCode kAudioPropertyBufferFrameSizeShared = fourCharCode("fssh");
inline constexpr AudioPropertyCode kAudioPropertyNominalSampleRate = fourCharCode("nsrt");     // double, writable
inline constexpr AudioPropertyCode kAudioPropertyClockSource = fourCharCode("csrc");           // uint32, writable
inline constexpr AudioPropertyCode kAudioPropertyClockSources = fourCharCode("csc#");          // uint32[]
inline constexpr AudioPropertyCode kAudioPropertyClockSourceName = fourCharCode("cscn");       // AudioClockSourceName in/out
inline constexpr AudioPropertyCode kAudioPropertyStreams = fourCharCode("stm#");               // per direction: AudioObjectId[]
inline constexpr AudioPropertyCode kAudioPropertyStreamConfiguration = fourCharCode("slay");   // per direction: AudioIoBufferList
inline constexpr AudioPropertyCode kAudioPropertyStreamFormat = fourCharCode("sfmt");          // per direction, and per stream: AudioStreamFormat
inline constexpr AudioPropertyCode kAudioPropertyStreamFormatMatch = fourCharCode("sfmm");     // per direction: AudioStreamFormat in/out
inline constexpr AudioPropertyCode kAudioPropertyLatency = fourCharCode("ltnc");               // per direction: uint32 frames
inline constexpr AudioPropertyCode kAudioPropertySafetyOffset = fourCharCode("saft");          // per direction: uint32 frames
inline constexpr AudioPropertyCode kAudioPropertyStreamUsage = fourCharCode("suse");           // per direction: AudioStreamUsage, writable
inline constexpr AudioPropertyCode kAudioPropertyVolumeScalar = fourCharCode("volm");          // float 0..1
inline constexpr AudioPropertyCode kAudioPropertyVolumeDecibels = fourCharCode("vold");        // float dB
inline constexpr AudioPropertyCode kAudioPropertyMute = fourCharCode("mute");                  // uint32 0/1
// Stream level:
inline constexpr AudioPropertyCode kAudioPropertyPhysicalFormat = fourCharCode("pft ");   // AudioStreamFormat, writable
inline constexpr AudioPropertyCode kAudioPropertyPhysicalFormats = fourCharCode("pft#");  // AudioStreamFormat[]

// Transport types ('tran').
inline constexpr uint32 kAudioTransportBuiltIn = fourCharCode("bltn");
inline constexpr uint32 kAudioTransportUsb = fourCharCode("usb ");
inline constexpr uint32 kAudioTransportPci = fourCharCode("pci ");
inline constexpr uint32 kAudioTransportVirtual = fourCharCode("virt");

// A stream or sample format (40 bytes, the layout the driver layer stores).
struct AudioStreamFormat
{
    double sampleRate = 0;
    uint32 formatId = 0;  // kAudioFormatLinearPcm
    uint32 formatFlags = 0;
    uint32 bytesPerPacket = 0;
    uint32 framesPerPacket = 0;
    uint32 bytesPerFrame = 0;
    uint32 channelsPerFrame = 0;
    uint32 bitsPerChannel = 0;
    uint32 reserved = 0;
};
inline constexpr uint32 kAudioFormatLinearPcm = fourCharCode("lpcm");
inline constexpr uint32 kAudioFormatFlagFloat = 1u << 0;
inline constexpr uint32 kAudioFormatFlagBigEndian = 1u << 1;
inline constexpr uint32 kAudioFormatFlagSignedInteger = 1u << 2;
inline constexpr uint32 kAudioFormatFlagPacked = 1u << 3;

struct AudioValueRange
{
    double minimum = 0;
    double maximum = 0;
};

// 'cscn': the caller sets sourceId; the device fills the name.
struct AudioClockSourceName
{
    uint32 sourceId = 0;
    char name[64] = {};
};

// The time of one block (64 bytes). Host times are in host-time units (see
// platform/system/HostTime.h); sample times count frames since the device's
// I/O started.
struct AudioStamp
{
    double sampleTime = 0;
    uint64 hostTime = 0;
    double rateScalar = 0;
    uint64 wordClockTime = 0;
    uint8 smpteTime[24] = {};
    uint32 flags = 0;
    uint32 reserved = 0;
};
inline constexpr uint32 kAudioStampSampleTimeValid = 1u << 0;
inline constexpr uint32 kAudioStampHostTimeValid = 1u << 1;
inline constexpr uint32 kAudioStampRateScalarValid = 1u << 2;

// One buffer of interleaved 32-bit float samples; data may be null (a stream
// switched off by 'suse').
struct AudioIoBuffer
{
    uint32 channelCount = 0;
    uint32 byteSize = 0;
    void* data = nullptr;
};

// A list of buffers, one per stream; 'slay' answers one with data null.
// Variable length: `count` buffers follow.
struct AudioIoBufferList
{
    uint32 count = 0;
    AudioIoBuffer buffers[1];
};
constexpr uint32 audioIoBufferListSize(uint32 count)
{
    return uint32(offsetof(AudioIoBufferList, buffers) + (count > 0 ? count : 1) * sizeof(AudioIoBuffer));
}

// The I/O procedure: called once per block on the device's I/O thread with
// the block's times and buffers (any of input, inputTime, output, outputTime
// may be null for a direction without channels). Fill `output` in place.
using AudioIoProc = AudioStatus (*)(AudioObjectId device, const AudioStamp* now, const AudioIoBufferList* input,
                                    const AudioStamp* inputTime, AudioIoBufferList* output,
                                    const AudioStamp* outputTime, void* clientData);

// 'suse': which streams of one direction an I/O procedure uses. Variable
// length: `streamCount` words follow; a stream off gets a null data pointer.
struct AudioStreamUsage
{
    AudioIoProc proc = nullptr;
    uint32 streamCount = 0;
    uint32 enabled[1] = {};
};
constexpr uint32 audioStreamUsageSize(uint32 streamCount)
{
    return uint32(offsetof(AudioStreamUsage, enabled) + (streamCount > 0 ? streamCount : 1) * sizeof(uint32));
}

using AudioHardwareListener = AudioStatus (*)(AudioPropertyCode code, void* clientData);
using AudioDeviceListener = AudioStatus (*)(AudioObjectId device, uint32 channel, AudioDirection direction,
                                            AudioPropertyCode code, void* clientData);
using AudioStreamListener = AudioStatus (*)(AudioObjectId stream, uint32 channel, AudioPropertyCode code,
                                            void* clientData);

// --- Hardware level ---
AudioStatus getAudioHardwarePropertyInfo(AudioPropertyCode code, uint32* size, bool* writable);
// *size: in the buffer's size, out the bytes written. A buffer too small for
// a fixed-size value answers kAudioBadPropertySize; an array is cut short.
AudioStatus getAudioHardwareProperty(AudioPropertyCode code, uint32* size, void* data);
// code may be the wildcard. Adding the same (code, listener, data) twice adds it once.
AudioStatus addAudioHardwareListener(AudioPropertyCode code, AudioHardwareListener listener, void* clientData);
// Returns after a call of this listener in flight has finished (unless called from it).
AudioStatus removeAudioHardwareListener(AudioPropertyCode code, AudioHardwareListener listener, void* clientData);
// Asks every backend again which devices it has (a JACK server that started
// or ended, cards plugged in); the 'dev#' listeners hear of a change.
void rescanAudioDevices();
// The name the process's clients of a sound server take (JACK's client
// name; the server adds a number when a client of another process has it),
// "ToneWright" until set. A device made before the call keeps its name, so
// the program sets it before its first audio call. Any thread.
void setAudioClientName(const std::string& name);
std::string audioClientName();
// Why a sound server that answered gave no device at its backend's last
// look: the JACK server refused the process's client (the server's name,
// the client's and the status, one line). Empty when none did so: a server
// that is not there answers nothing. Any thread.
std::string audioServerRefusal();

// --- Device level; channel 0 is the master channel ---
AudioStatus getAudioDevicePropertyInfo(AudioObjectId device, uint32 channel, AudioDirection direction,
                                       AudioPropertyCode code, uint32* size, bool* writable);
AudioStatus getAudioDeviceProperty(AudioObjectId device, uint32 channel, AudioDirection direction,
                                   AudioPropertyCode code, uint32* size, void* data);
// Takes effect at once; the property's listeners hear of a real change.
AudioStatus setAudioDeviceProperty(AudioObjectId device, uint32 channel, AudioDirection direction,
                                   AudioPropertyCode code, uint32 size, const void* data);
// A listener hears changes of its code (or of every code for the wildcard)
// in its direction.
AudioStatus addAudioDeviceListener(AudioObjectId device, uint32 channel, AudioDirection direction,
                                   AudioPropertyCode code, AudioDeviceListener listener, void* clientData);
AudioStatus removeAudioDeviceListener(AudioObjectId device, uint32 channel, AudioDirection direction,
                                      AudioPropertyCode code, AudioDeviceListener listener, void* clientData);

// I/O procedures: a device runs its I/O while at least one is started.
AudioStatus addAudioIoProc(AudioObjectId device, AudioIoProc proc, void* clientData);
AudioStatus removeAudioIoProc(AudioObjectId device, AudioIoProc proc);  // stops it first
AudioStatus startAudioIoProc(AudioObjectId device, AudioIoProc proc);
// Returns only after a call of proc in flight has finished; no call follows.
// May be called from proc itself.
AudioStatus stopAudioIoProc(AudioObjectId device, AudioIoProc proc);

// --- Stream level ---
AudioStatus getAudioStreamPropertyInfo(AudioObjectId stream, uint32 channel, AudioPropertyCode code, uint32* size,
                                       bool* writable);
AudioStatus getAudioStreamProperty(AudioObjectId stream, uint32 channel, AudioPropertyCode code, uint32* size,
                                   void* data);
AudioStatus setAudioStreamProperty(AudioObjectId stream, uint32 channel, AudioPropertyCode code, uint32 size,
                                   const void* data);
AudioStatus addAudioStreamListener(AudioObjectId stream, uint32 channel, AudioPropertyCode code,
                                   AudioStreamListener listener, void* clientData);
AudioStatus removeAudioStreamListener(AudioObjectId stream, uint32 channel, AudioPropertyCode code,
                                      AudioStreamListener listener, void* clientData);

// --- Headless test devices ---

struct HeadlessClockSource
{
    uint32 id = 0;
    std::string name;
};

// What a headless device is: every field is what its properties answer.
struct HeadlessAudioDeviceFixture
{
    std::string name = "Headless Device";
    std::string manufacturer = "ToneWright";
    uint32 transport = kAudioTransportVirtual;
    std::vector<uint32> inputStreams;            // channels of each input stream
    std::vector<uint32> outputStreams = {2};     // channels of each output stream
    std::vector<double> sampleRates = {44100, 48000};
    double sampleRate = 44100;
    uint32 bufferFrameSize = 256;
    uint32 minBufferFrameSize = 32;
    uint32 maxBufferFrameSize = 2048;
    bool sharedBufferFrameSize = false;          // 'fssh' answers 1, as a sound server's device
    std::vector<uint32> refusedBufferFrameSizes;  // 'fsiz' writes of these fail, as a server may refuse
    uint32 inputLatency = 0, outputLatency = 0;
    uint32 inputSafetyOffset = 0, outputSafetyOffset = 0;
    std::vector<HeadlessClockSource> clockSources;  // empty: 'csc#' unreadable
    uint32 clockSource = 0;
    std::vector<uint32> physicalBits = {16, 24, 32};  // 'pft#' lists each at every rate
    bool startFails = false;  // starting an I/O procedure answers an error
};

// The test drives headless devices: it adds them from a fixture, runs one
// block at a time on its own thread (which is the device's I/O thread for
// that call) and scripts property changes, whose listeners run at once on
// the calling thread.
class HeadlessAudio
{
public:
    static AudioObjectId addDevice(const HeadlessAudioDeviceFixture& fixture);  // 'dev#' fires
    // Marks it not alive ('livn' fires) and takes it off the list ('dev#' fires).
    static void removeDevice(AudioObjectId device);
    static void removeAllDevices();

    // Calls every started I/O procedure once with made-up times: the block's
    // sample time is blocks run × buffer frame size, its host time starts at
    // one second and grows by the block period. Input buffers hold what
    // inputSamples() was given (silence otherwise). False when nothing ran.
    static bool runBlock(AudioObjectId device);
    // The interleaved samples of the input stream for the next blocks.
    static void setInputSamples(AudioObjectId device, uint32 stream, const std::vector<float>& samples);
    // The interleaved samples the last block wrote to an output stream.
    static std::vector<float> outputSamples(AudioObjectId device, uint32 stream);
    static uint64 blocksRun(AudioObjectId device);

    // Sets a property as the hardware would (no writability check), then
    // fires its listeners. Device codes: 'fsiz', 'nsrt', 'livn', 'goin',
    // 'csrc', 'ltnc', 'saft', 'volm', 'mute'.
    static AudioStatus changeProperty(AudioObjectId device, AudioDirection direction, AudioPropertyCode code,
                                      uint32 size, const void* data);
    // Replaces a direction's streams (new stream ids); 'stm#' and 'slay' fire.
    static AudioStatus changeStreams(AudioObjectId device, AudioDirection direction,
                                     const std::vector<uint32>& channelsPerStream);
    // Fires listeners for a code without a change, e.g. 'over'.
    static void notify(AudioObjectId device, AudioDirection direction, AudioPropertyCode code);
};

}  // namespace tw::platform
