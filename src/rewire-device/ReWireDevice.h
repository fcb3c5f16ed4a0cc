#pragma once
#include <cstdint>
#include <memory>

#include "app/rewire/ReWireRecords.h"

// The device side of a ReWire device inside the mixer's process: the base
// class every device of the module derives from, and its end of the library's
// message channel. The module holds exactly one device; its constructor makes
// it the current device that the exported entries forward to, its destructor
// forgets it. Thread rules: driveAudio runs on the mixer's audio thread,
// everything else on the thread the library uses for the other entries; the
// two share only plain 32-bit words (see the derived bridge device).
// Everything here links nothing but the standard library and the ReWire
// pieces compiled into the module.

namespace ReWireFramework {

class ReWireDevice;

// The device's end of one message channel of the library: made with a
// four-character signature, two channels of 8192 bytes each. Channel 0 carries
// the control messages both ways; the device also reads channel 1.
class DeviceComChannel
{
public:
    // A new channel that is open, or null when the library gave no handle.
    static std::unique_ptr<DeviceComChannel> create(const char* signature);

    explicit DeviceComChannel(const char* signature);
    ~DeviceComChannel();
    DeviceComChannel(const DeviceComChannel&) = delete;
    DeviceComChannel& operator=(const DeviceComChannel&) = delete;

    bool open();
    void destroy();
    bool isConnected() const;
    bool hasHandle() const { return handle != 0; }
    int32_t checkConnection() const;  // 110 without a handle
    int32_t send(uint32_t channel, uint32_t size, const void* record);
    // Reads one message of at most capacity bytes; 110 without a handle
    // (size then 0).
    int32_t read(uint32_t channel, uint32_t* size, void* buffer, uint32_t capacity);
    // Hands waiting messages of channel 0 to the current device; forgets a
    // lost connection and opens again 1000 ms later when auto-reconnect is on.
    void pump();
    // Reads and drops up to max messages waiting on a channel; the number dropped.
    int discard(uint32_t channel, int max);

    void setAutoReconnect(bool state) { autoReconnect = state ? 1 : 0; }
    bool isAutoReconnect() const { return autoReconnect != 0; }
    int64_t getDisconnectTime() const { return disconnectTime; }

private:
    char signature[5] = {};
    uint32_t handle = 0;
    uint8_t autoReconnect = 0;
    int64_t disconnectTime = 0;  // getBridgeTicks() of the last disconnect, 0 = none
};

class ReWireDevice
{
public:
    ReWireDevice(const char* name, int32_t channelCount, int32_t eventBusCount);
    virtual ~ReWireDevice();
    ReWireDevice(const ReWireDevice&) = delete;
    ReWireDevice& operator=(const ReWireDevice&) = delete;

    // The device the exported entries forward to, null when none exists.
    static ReWireDevice* getCurrentDevice();

    virtual void initialize();
    virtual const char* getName();
    virtual int32_t getChannelCount();
    // name holds kRwNameSize bytes.
    virtual bool getChannelName(int32_t index, char* name);
    virtual bool isChannelDefaultOn(int32_t index);
    virtual bool isStereoPair(int32_t pair);
    virtual int32_t getInfoValue();
    virtual int32_t open(const RwOpenInfoRecord& info);
    virtual bool isCloseOK();
    virtual void close();
    virtual int32_t setAudioInfo(const RwAudioInfoRecord& info);
    virtual int32_t launchPanelApp();
    virtual bool isPanelAppLaunched();
    virtual int32_t quitPanelApp();
    virtual int32_t driveAudio(const RwDriveInputRecord& input, RwDriveOutputRecord& output);
    virtual int32_t getEventBusCount();
    virtual bool getEventBusInfo(int32_t bus, RwBusInfoRecord& info);
    virtual bool getEventChannelInfo(int32_t bus, int32_t channel, RwChannelInfoRecord& info);
    virtual bool getEventControllerInfo(int32_t bus, int32_t channel, int32_t controller,
                                        RwControllerInfoRecord& info);
    virtual bool getEventNoteInfo(int32_t bus, int32_t channel, int32_t note, RwNoteInfoRecord& info);
    virtual int32_t idle();
    // A message of length bytes read from channel 0; untrusted.
    virtual void onMessage(const void* record, uint32_t length);

    void ensureInitialized();
    // Sends a control record (its size field gives the length) on channel 0.
    bool sendMessage(const void* record);

    float getSampleRate() const { return sampleRate; }
    int32_t getMaxFrames() const { return maxFrames; }
    DeviceComChannel* getComChannel() const { return comChannel.get(); }

protected:
    uint8_t initialized = 0;
    const char* deviceName;
    int32_t channelCount;
    int32_t eventBusCount;
    std::unique_ptr<DeviceComChannel> comChannel;
    float sampleRate = 44100.0f;
    int32_t maxFrames = 1024;
};

// Writes text into a name field of kRwNameSize bytes: at most 31 characters
// and a zero byte.
void copyRwName(char* name, const char* text);

}  // namespace ReWireFramework
