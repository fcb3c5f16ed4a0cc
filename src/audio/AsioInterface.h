#pragma once
#include "core/FTypes.h"

// The driver interface between an audio host and an audio driver: result
// codes, message selectors, sample types, the records both sides exchange and
// the driver's entry points. The host side (AsioSetup) calls the entry points
// of the driver in this program directly; there is no driver loading.
// The records keep the published layouts, packed to 4 bytes as the interface
// was defined (the time record is 148 bytes); `long` of the interface is int32.
// Entry points belong to the host's thread; the four callbacks are called on
// the audio thread (the device's I/O thread or the buffer-switch thread).

using ASIOError = int32;
using ASIOBool = int32;
using ASIOSampleRate = double;
using ASIOSampleType = int32;

constexpr ASIOBool ASIOFalse = 0;
constexpr ASIOBool ASIOTrue = 1;

enum : ASIOError
{
    ASE_OK = 0,
    ASE_SUCCESS = 0x3F4847A0,  // the future call's "yes"
    ASE_NotPresent = -1000,
    ASE_HWMalfunction = -999,
    ASE_InvalidParameter = -998,
    ASE_InvalidMode = -997,
    ASE_SPNotAdvancing = -996,
    ASE_NoClock = -995,
    ASE_NoMemory = -994,
};

// Selectors of the host's asioMessage callback.
enum : int32
{
    kAsioSelectorSupported = 1,
    kAsioEngineVersion = 2,
    kAsioResetRequest = 3,
    kAsioBufferSizeChange = 4,
    kAsioResyncRequest = 5,
    kAsioLatenciesChanged = 6,
    kAsioSupportsTimeInfo = 7,
    kAsioSupportsTimeCode = 8,
    kAsioOverload = 15,
};

// Selectors of ASIOFuture.
enum : int32
{
    kAsioCanTimeInfo = 10,
    // Switches between direct and queued block hand-over while one device is
    // open; the byte at the parameter is 1 for queued, 0 for direct.
    kAsioSelectQueuedMode = 0x41517565,  // 'AQue'
};

// Sample types by their interface numbers.
enum : ASIOSampleType
{
    ASIOSTInt16MSB = 0,
    ASIOSTInt24MSB = 1,
    ASIOSTInt32MSB = 2,
    ASIOSTFloat32MSB = 3,
    ASIOSTFloat64MSB = 4,
    ASIOSTInt32MSB16 = 8,
    ASIOSTInt32MSB18 = 9,
    ASIOSTInt32MSB20 = 10,
    ASIOSTInt32MSB24 = 11,
    ASIOSTInt16LSB = 16,
    ASIOSTInt24LSB = 17,
    ASIOSTInt32LSB = 18,
    ASIOSTFloat32LSB = 19,
    ASIOSTFloat64LSB = 20,
    ASIOSTInt32LSB16 = 24,
    ASIOSTInt32LSB18 = 25,
    ASIOSTInt32LSB20 = 26,
    ASIOSTInt32LSB24 = 27,
};

// Flags of the time record's time info and time code.
enum : uint32
{
    kSystemTimeValid = 1,
    kSamplePositionValid = 2,
    kSampleRateValid = 4,
    kSpeedValid = 8,
    kSampleRateChanged = 0x10,
    kClockSourceChanged = 0x20,
};
enum : uint32
{
    kTcValid = 1,
    kTcRunning = 2,
    kTcReverse = 4,
    kTcOnspeed = 8,
};

#pragma pack(push, 4)

// A 64-bit count as the interface carries it: high word, low word.
struct ASIOSamples
{
    uint32 hi;
    uint32 lo;
};
using ASIOTimeStamp = ASIOSamples;

inline double asioToDouble(const ASIOSamples& s)
{
    return static_cast<double>(s.hi) * 4294967296.0 + static_cast<double>(s.lo);
}
inline ASIOSamples asioFromUInt64(uint64 v)
{
    return ASIOSamples{static_cast<uint32>(v >> 32), static_cast<uint32>(v)};
}

struct ASIODriverInfo
{
    int32 asioVersion;
    int32 driverVersion;
    char name[32];
    char errorMessage[124];
    void* sysRef;
};

struct ASIOClockSource
{
    int32 index;
    int32 associatedChannel;
    int32 associatedGroup;
    ASIOBool isCurrentSource;
    char name[32];
};

struct ASIOChannelInfo
{
    int32 channel;
    ASIOBool isInput;
    ASIOBool isActive;
    int32 channelGroup;
    ASIOSampleType type;
    char name[32];
};

struct ASIOBufferInfo
{
    ASIOBool isInput;
    int32 channelNum;
    void* buffers[2];
};

struct AsioTimeInfo
{
    double speed;
    ASIOTimeStamp systemTime;
    ASIOSamples samplePosition;
    ASIOSampleRate sampleRate;
    uint32 flags;
    char reserved[12];
};

struct ASIOTimeCode
{
    double speed;
    ASIOSamples timeCodeSamples;
    uint32 flags;
    char future[64];
};

struct ASIOTime
{
    int32 reserved[4];
    AsioTimeInfo timeInfo;
    ASIOTimeCode timeCode;
};

struct ASIOCallbacks
{
    void (*bufferSwitch)(int32 doubleBufferIndex, ASIOBool directProcess);
    void (*sampleRateDidChange)(ASIOSampleRate rate);
    int32 (*asioMessage)(int32 selector, int32 value, void* message, double* opt);
    ASIOTime* (*bufferSwitchTimeInfo)(ASIOTime* params, int32 doubleBufferIndex, ASIOBool directProcess);
};

#pragma pack(pop)

static_assert(sizeof(ASIOTime) == 148, "the time record keeps its published size");
static_assert(sizeof(ASIODriverInfo) == 172, "driver info: two words, 32 + 124 characters, a pointer");

// The driver's entry points.
ASIOError ASIOInit(ASIODriverInfo* info);
ASIOError ASIOExit();
ASIOError ASIOStart();
ASIOError ASIOStop();
ASIOError ASIOGetChannels(int32* numInputChannels, int32* numOutputChannels);
ASIOError ASIOGetLatencies(int32* inputLatency, int32* outputLatency);
ASIOError ASIOGetBufferSize(int32* minSize, int32* maxSize, int32* preferredSize, int32* granularity);
ASIOError ASIOCanSampleRate(ASIOSampleRate rate);
ASIOError ASIOGetSampleRate(ASIOSampleRate* rate);
ASIOError ASIOSetSampleRate(ASIOSampleRate rate);
ASIOError ASIOGetClockSources(ASIOClockSource* clocks, int32* numSources);
ASIOError ASIOSetClockSource(int32 reference);
ASIOError ASIOGetSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp);
ASIOError ASIOGetChannelInfo(ASIOChannelInfo* info);
ASIOError ASIOCreateBuffers(ASIOBufferInfo* bufferInfos, int32 numChannels, int32 bufferSize,
                            ASIOCallbacks* callbacks);
ASIOError ASIODisposeBuffers();
ASIOError ASIOControlPanel();
ASIOError ASIOFuture(int32 selector, void* params);
ASIOError ASIOOutputReady();

// The driver names: every listed audio device is one driver.
int32 selectHalDevice(int32 index);                                 // 0, or -1 when there is no entry
int32 getHalDeviceName(int32 index, char* buffer, int32 length);    // 0, or -1 with an empty buffer
int32 getHalDeviceCount();                                          // -2 when the list cannot be rebuilt
// Asks the host, once until re-armed, to reset the driver. Any thread.
void requestDriverReset();
// The same from a thread that may wait (the hardware's notification thread,
// the host's own), never an audio thread: the host's waker, when one is
// set, then hurries the reset along (a sound server that changed its rate
// runs its next cycles in a moment, and the host's idle step may be tens of
// milliseconds away).
void requestDriverResetPromptly();
// The host's waker for requestDriverResetPromptly (null: none). Host's thread.
void setDriverResetWaker(void (*waker)(void*), void* data);
// Tells the host that the devices run at another rate, which nobody asked of
// the driver (a sound server moved every client to it), through its
// sampleRateDidChange callback, and wakes it as requestDriverResetPromptly
// does: the host takes the rate with ASIOSetSampleRate, which the driver
// then follows without stopping the devices. Same threads as
// requestDriverResetPromptly.
void reportDeviceRatePromptly(double rate);
// The frames of the block the buffer-switch callback in progress hands on:
// the buffer size the host created, or fewer when a device whose size is a
// sound server's runs shorter blocks now (longer ones come as several
// callbacks). Audio thread, inside the callback.
int32 getCurrentBlockFrames();
