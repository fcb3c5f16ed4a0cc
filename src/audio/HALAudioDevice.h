#pragma once
#include <atomic>
#include <memory>

#include "audio/AsioInterface.h"
#include "audio/HALAudioStreamInfo.h"
#include "core/FTypes.h"
#include "platform/audio/AudioHardware.h"

struct AsioDriverState;

// One half of one device's double buffer: the channel blocks of this half
// (owned by the device, one block of floats each) and the times of the block
// the I/O procedure last put in it.
struct HalBufferHalf
{
    static constexpr int32 kMaxChannels = 128;

    float* inputs[kMaxChannels] = {};
    float* outputs[kMaxChannels] = {};
    uint64 samplePosition = 0;
    int32 frames = 0;  // of the block in it: the buffers' size, or fewer (a server's shorter blocks)
    tw::platform::AudioStamp inputStamp{};
    tw::platform::AudioStamp outputStamp{};
    tw::platform::AudioStamp nowStamp{};
};

// Reads a device property into a buffer of *size bytes: the hardware's error
// unchanged, '!siz' when the property is empty or larger than the buffer.
tw::platform::AudioStatus getDeviceProperty(tw::platform::AudioObjectId device, uint32 channel, bool isInput,
                                            tw::platform::AudioPropertyCode code, uint32* size, void* data);
// Writes a property of exactly `size` bytes: 'nope' when not writable, '!siz'
// when its size differs.
tw::platform::AudioStatus setDeviceProperty(tw::platform::AudioObjectId device, uint32 channel, bool isInput,
                                            tw::platform::AudioPropertyCode code, uint32 size, const void* data);

// Hardware text (device names, manufacturers, clock source names) arrives
// as UTF-8; the framework's text is Mac Roman. This puts it into `capacity`
// bytes of Mac Roman, NUL-ended and cut at a character boundary: every
// character Mac Roman has is kept, each one it lacks becomes '?', and so does
// each byte of text that is not valid UTF-8.
void hardwareTextToMacRoman(const char* utf8, char* text, int32 capacity);
// Reads a device's text property ('name', 'makr') in Mac Roman; false, with
// `text` unchanged, when the property cannot be read.
bool readDeviceText(tw::platform::AudioObjectId device, tw::platform::AudioPropertyCode code, char (&text)[128]);

// One audio device the driver has open: its names, transport, buffer frame
// size range, clock sources, both stream infos and the double buffer of the
// channels the host asked for. The I/O procedure (ioProc) moves one block per
// hardware cycle between the device's interleaved buffers and the channel
// blocks and hands it on; property changes that spoil the set-up turn into a
// reset request to the host. A device whose size is a sound server's follows
// the server's new size block by block instead: a block shorter than the
// buffers is handed on as it is, a longer one in pieces of the buffers' size
// (only while blocks are handed over directly; queued ones ask for a reset),
// and the server's new rate as it runs (the host is told, and takes it).
// Created, opened, started, stopped and deleted on
// the host's thread; ioProc runs on the device's I/O thread, the listener on
// the hardware's notification thread. Neither allocates nor locks.
class HALAudioDevice
{
public:
    using DeviceId = tw::platform::AudioObjectId;

    HALAudioDevice(AsioDriverState* state, DeviceId device);
    virtual ~HALAudioDevice();

    bool open();
    void close();
    bool start();
    bool stop();

    void getBufferSizeRange(int32* minimum, int32* maximum) const;
    // The size for the double buffer. A device whose size is a server's
    // ('fssh') is never asked for one here: the buffers take it, and the
    // server's blocks are handed on whatever their size.
    bool setBufferFrameSize(int32 frames);
    // Whether the buffer frame size is a sound server's, which every client
    // of the server runs at and which changes from outside.
    bool isBufferFrameSizeShared() const { return sizeShared; }
    // The size the hardware runs at now ('fsiz'); 0 when it cannot be read.
    int32 getHardwareFrameSize() const;
    // Asks the hardware (the server, for a shared size) to run at the size;
    // the double buffer keeps its size until the driver is reset. False when
    // it refuses.
    bool askHardwareFrameSize(int32 frames);
    bool allocateChannelBuffers(ASIOBufferInfo& info);
    void freeChannelBuffers();
    ASIOError getChannelInfo(ASIOChannelInfo& info) const;

    ASIOError getClockSources(ASIOClockSource* records, int32* count);
    ASIOError setClockSource(int32 index);
    bool canSampleRate(double rate) const;
    bool setSampleRate(double rate);
    bool getNominalSampleRate(double* rate) const;
    bool rateChangeNeedsReset(double rate) const;
    // Whether the device is a sound server's (every client runs at its size
    // and rate) and the server runs it at the rate now.
    bool serverRunsAt(double rate) const;
    // Takes the rate the server moved the device to while it runs: its
    // formats are read afresh. Host's thread.
    void takeServerRate();
    bool setFormat(double rate, uint32 inBits, uint32 outBits, bool oneChannel, bool reread);
    void prepareStreams();
    uint64 bandwidth(double rate, uint32 inBits, uint32 outBits, bool oneChannel) const;

    float getVolume(int32 channel) const;
    bool isMuted(int32 channel) const;

    static tw::platform::AudioStatus propertyListener(DeviceId device, uint32 channel,
                                                      tw::platform::AudioDirection direction,
                                                      tw::platform::AudioPropertyCode code, void* clientData);

    // The I/O procedure and its copies; always answers 0.
    static tw::platform::AudioStatus ioProc(DeviceId device, const tw::platform::AudioStamp* now,
                                            const tw::platform::AudioIoBufferList* input,
                                            const tw::platform::AudioStamp* inputTime,
                                            tw::platform::AudioIoBufferList* output,
                                            const tw::platform::AudioStamp* outputTime, void* clientData);
    // Between the device's block and the channel blocks, from the block's
    // frame firstFrame on for `frames` frames (-1: the buffers' size).
    // True when the block's layout spoils the set-up (a reset is due).
    bool convertInput(const tw::platform::AudioIoBufferList* input, HalBufferHalf& half, int32 count,
                      int32 firstFrame = 0, int32 frames = -1);
    bool convertOutput(tw::platform::AudioIoBufferList* output, float* const* channels, int32 count,
                       int32 firstFrame = 0, int32 frames = -1);
    void silenceOutput(tw::platform::AudioIoBufferList* output);

    DeviceId getDeviceId() const { return deviceId; }
    const char* getName() const { return name; }
    const char* getManufacturer() const { return manufacturer; }
    uint32 getTransport() const { return transport; }
    bool isUsb() const { return transport == tw::platform::kAudioTransportUsb; }
    bool isStarted() const { return started.load(std::memory_order_acquire); }
    uint32 getRunningBits() const { return runningBits.load(std::memory_order_acquire); }
    int32 getBufferFrameSize() const { return bufferFrameSize; }
    int32 getActiveInputs() const { return activeInputs; }
    int32 getActiveOutputs() const { return activeOutputs; }
    HALAudioStreamInfo* getInputInfo() const { return inputInfo.get(); }
    HALAudioStreamInfo* getOutputInfo() const { return outputInfo.get(); }
    HalBufferHalf& getHalf(int32 index) { return halves[index & 1]; }
    const HalBufferHalf& getHalf(int32 index) const { return halves[index & 1]; }
    AsioDriverState* getState() const { return state; }

    HALAudioDevice(const HALAudioDevice&) = delete;
    HALAudioDevice& operator=(const HALAudioDevice&) = delete;

private:
    bool anyChannelActive() const { return activeInputs > 0 || activeOutputs > 0; }
    HALAudioStreamInfo* clockInfo() const;
    bool copyBuffers(const tw::platform::AudioIoBufferList* list, const HALAudioStreamInfo* info, float* const* channels,
                     int32 count, bool toDevice, int32 firstFrame, int32 frames);
    // The frames of the block in the lists (the buffers' size when they
    // carry no channel).
    int32 framesOf(const tw::platform::AudioIoBufferList* input, const tw::platform::AudioIoBufferList* output) const;

    DeviceId deviceId;
    AsioDriverState* state;
    char name[128] = {};
    char manufacturer[128] = {};
    bool listenersInstalled = false;
    bool ioProcInstalled = false;
    // 'livn': cleared, and the loss reported once, when the device goes away.
    std::atomic<uint32> alive{0};
    uint32 currentClockSource = 0;
    bool clockSourcesLoaded = false;
    uint32 clockSourceIds[32] = {};
    int32 clockSourceCount = 0;
    std::atomic<uint32> runningBits{0};
    std::atomic<bool> started{false};
    uint32 transport = 0;
    std::unique_ptr<HALAudioStreamInfo> inputInfo;
    std::unique_ptr<HALAudioStreamInfo> outputInfo;
    int32 bufferFrameSize = 0;
    int32 activeInputs = 0;
    int32 activeOutputs = 0;
    int32 minimumFrames = 512;
    int32 maximumFrames = 2048;
    bool sizeShared = false;
    uint64 samplePosition = 0;
    HalBufferHalf halves[2];
};
