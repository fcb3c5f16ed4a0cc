#pragma once
#include "audio/AsioInterface.h"
#include "core/FTypes.h"

class FDefaults;

// The driver as an object, for hosts that expect one: each method forwards to
// the entry point of the same operation. init fills the object's own driver
// info, from which getDriverName, getDriverVersion and getErrorMessage answer;
// the destructor calls ASIOExit. Every audio device is one driver: select it
// by name (selectHalDevice, or AsioDriverNames on the host side) before init.
// Host's thread only.
class AsioDriver
{
public:
    AsioDriver() = default;
    virtual ~AsioDriver();

    virtual bool init(void* sysRef);
    virtual void getDriverName(char* name);  // at least 32 characters
    virtual int32 getDriverVersion();
    virtual void getErrorMessage(char* text);  // at least 124 characters
    virtual ASIOError start();
    virtual ASIOError stop();
    virtual ASIOError getChannels(int32* numInputChannels, int32* numOutputChannels);
    virtual ASIOError getLatencies(int32* inputLatency, int32* outputLatency);
    virtual ASIOError getBufferSize(int32* minSize, int32* maxSize, int32* preferredSize, int32* granularity);
    virtual ASIOError canSampleRate(ASIOSampleRate rate);
    virtual ASIOError getSampleRate(ASIOSampleRate* rate);
    virtual ASIOError setSampleRate(ASIOSampleRate rate);
    virtual ASIOError getClockSources(ASIOClockSource* clocks, int32* numSources);
    virtual ASIOError setClockSource(int32 reference);
    virtual ASIOError getSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp);
    virtual ASIOError getChannelInfo(ASIOChannelInfo* info);
    virtual ASIOError createBuffers(ASIOBufferInfo* bufferInfos, int32 numChannels, int32 bufferSize,
                                    ASIOCallbacks* callbacks);
    virtual ASIOError disposeBuffers();
    virtual ASIOError controlPanel();
    virtual ASIOError future(int32 selector, void* opt);
    virtual ASIOError outputReady();

    AsioDriver(const AsioDriver&) = delete;
    AsioDriver& operator=(const AsioDriver&) = delete;
};

// The preference that holds the wanted block size in frames.
inline constexpr const char* kAsioBufferSizePreference = "ASIOBufferSize";
// The current application's preferences, where the block size is kept.
// Host's thread.
FDefaults& currentApplicationPreferences();
// The control panel's window belongs to the user interface, which hands the
// driver this runner at start-up: it shows the block sizes (count of them,
// those not enabled greyed), starts on chosen (-1: none), and answers true
// with chosen set when the user pressed OK, false for Cancel. Without a
// runner ASIOControlPanel answers ASE_NotPresent.
using AsioControlPanelRunner = bool (*)(const int32* sizes, const bool* enabled, int32 count, int32& chosen);
void setAsioControlPanelRunner(AsioControlPanelRunner runner);
// The block sizes the control panel offers.
inline constexpr int32 kAsioPanelSizes[] = {64, 128, 192, 256, 384, 512, 768, 1024, 2048, 4096};
// The name the driver will open at the next ASIOInit ("**Undefined**" until
// one is selected).
const char* getSelectedHalDeviceName();
