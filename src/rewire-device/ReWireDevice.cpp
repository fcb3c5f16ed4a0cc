/*
 * Keeps the device's end of the library's message channel and gives the base device its default
 * answers. The channel object owns a library handle: open obtains it, pump gives it up on a
 * disconnect and may later open a new one, and the destructor releases it. Idle calls drive pump,
 * which hands messages from channel 0 to the current device's onMessage; the base driveAudio reads
 * channel 1 and turns play and stop into events. The base open makes no channel, so the methods
 * that use comChannel test it first.
 */
#include "rewire-device/ReWireDevice.h"

#include <cstdio>
#include <cstring>

#include "app/rewire/BridgeBuffers.h"
#include "app/rewire/ReWireLoader.h"
#include "app/rewire/ReWireMessages.h"
#include "platform/rewire/ReWireInterface.h"

namespace ReWireFramework {

namespace rw = tw::platform::rewire;

namespace {

// Initialised with a constant, so it is already null before the constructor of a static device in
// another source file runs and stores itself here; the order of the files does not matter.
ReWireDevice* currentDevice = nullptr;

constexpr uint32_t kChannelBufferSize = 8192;
constexpr uint32_t kControlChannel = 0;
constexpr uint32_t kTransportChannel = 1;
constexpr int64_t kReconnectDelay = 1000;  // ms
// A peer that keeps a channel full must not hold the idle or audio thread:
// what is left waits for the next call.
constexpr int kMaxMessagesPerCall = 64;

// The length of a control record is the 32-bit word at byte offset 8. It is copied out with memcpy
// because a record may be a plain byte array without 4-byte alignment. At least 12 bytes must be
// readable.
uint32_t sizeField(const void* record)
{
    uint32_t size;
    std::memcpy(&size, static_cast<const unsigned char*>(record) + 8, sizeof(size));
    return size;
}

// Adds one event behind those already in the caller's list. With capacity 4 and count 3, slot 3 is
// filled and count becomes 4; the next call returns false and writes nothing.
bool appendEvent(RwDriveOutputRecord& output, void (*prepare)(RwEventRecord*))
{
    RwEventListRecord& list = output.eventList;
    if (list.events == nullptr || list.count >= list.capacity)
        return false;
    prepare(&list.events[list.count]);
    ++list.count;
    return true;
}

}  // namespace

void copyRwName(char* name, const char* text)
{
    std::snprintf(name, kRwNameSize, "%s", text != nullptr ? text : "");
}

// --- DeviceComChannel ---

std::unique_ptr<DeviceComChannel> DeviceComChannel::create(const char* signature)
{
    // open may fail after the object exists; the unique_ptr then deletes it, and its destructor
    // finds no handle to release.
    auto channel = std::make_unique<DeviceComChannel>(signature);
    if (!channel->open())
        return nullptr;
    return channel;
}

DeviceComChannel::DeviceComChannel(const char* text)
{
    // Four characters and a zero byte; a shorter text keeps its zero bytes.
    if (text != nullptr)
        std::strncpy(signature, text, 4);
    signature[4] = '\0';
}

DeviceComChannel::~DeviceComChannel()
{
    destroy();
}

// Calling this with a handle already held changes nothing, so a handle is not overwritten and
// lost. The member is set only once the library reports OK and a nonzero handle, since 0 stands
// for "none" throughout this class.
bool DeviceComChannel::open()
{
    if (handle != 0)
        return true;
    RwComChannelRecord channels[2];
    prepareComChannel(&channels[0], kChannelBufferSize, kChannelBufferSize);
    prepareComChannel(&channels[1], kChannelBufferSize, kChannelBufferSize);
    uint32_t newHandle = 0;
    if (device::RWDComCreate(signature, 2, channels, &newHandle) != rw::kRwResultOK || newHandle == 0)
        return false;
    handle = newHandle;
    return true;
}

// Can be called repeatedly: the handle is cleared after its release, so the destructor does not
// release it a second time after pump did.
void DeviceComChannel::destroy()
{
    if (handle != 0)
        device::RWDComDestroy(handle);
    handle = 0;
}

int32_t DeviceComChannel::checkConnection() const
{
    if (handle == 0)
        return rw::kRwResultNotConnected;
    return device::RWDComCheckConnection(handle);
}

bool DeviceComChannel::isConnected() const
{
    return handle != 0 && checkConnection() == rw::kRwResultConnected;
}

int32_t DeviceComChannel::send(uint32_t channel, uint32_t size, const void* record)
{
    if (handle == 0)
        return rw::kRwResultNotConnected;
    return device::RWDComSend(handle, channel, size, record);
}

// On return, size is nonzero only with an OK result, so callers need not look at it after a
// failure. For example, a capacity of 8192 and a reported length of 9000 give size 0 and the
// too-large result.
int32_t DeviceComChannel::read(uint32_t channel, uint32_t* size, void* buffer, uint32_t capacity)
{
    if (handle == 0)
    {
        *size = 0;
        return rw::kRwResultNotConnected;
    }
    // In and out: the library is given the buffer's room and puts the message's length in its
    // place.
    uint32_t length = capacity;
    const int32_t result = device::RWDComRead(handle, channel, &length, buffer);
    // The library reports the message's size; never trust it beyond what the
    // buffer holds.
    if (result == rw::kRwResultOK && length > capacity)
    {
        *size = 0;
        return rw::kRwResultMessageTooLarge;
    }
    *size = result == rw::kRwResultOK ? length : 0;
    return result;
}

// One step of the connection's life per call. Connected: waiting messages are delivered.
// Disconnected: the time is noted and the handle released. Other states leave the handle alone and
// wait for a later call. The branch below runs only without a handle.
void DeviceComChannel::pump()
{
    if (handle != 0)
    {
        const int32_t state = device::RWDComCheckConnection(handle);
        if (state == rw::kRwResultConnected)
        {
            alignas(4) unsigned char buffer[kChannelBufferSize];
            for (int i = 0; i < kMaxMessagesPerCall && handle != 0; ++i)
            {
                uint32_t size = 0;
                if (read(kControlChannel, &size, buffer, sizeof(buffer)) != rw::kRwResultOK)
                    break;
                if (ReWireDevice* device = ReWireDevice::getCurrentDevice())
                    device->onMessage(buffer, size);
            }
        }
        else if (state == rw::kRwResultDisconnected)
        {
            // This is when the loss was noticed, not when the peer left. The bridge device
            // compares the value after each pump to tell a new disconnect from one it has handled.
            disconnectTime = getBridgeTicks();
            if (disconnectTime == 0)
                disconnectTime = 1;  // 0 means "none"
            destroy();
        }
        return;
    }
    // A loss noted at 5000 ms leads to a new open at the first call at or after 6000 ms. Since
    // disconnectTime is 0 until a loss is noted, a channel that was never opened is not opened
    // from here.
    if (autoReconnect != 0 && disconnectTime != 0 && getBridgeTicks() - disconnectTime >= kReconnectDelay)
    {
        disconnectTime = 0;
        open();
    }
}

int DeviceComChannel::discard(uint32_t channel, int max)
{
    alignas(4) unsigned char buffer[kChannelBufferSize];
    int dropped = 0;
    // The count rises only after a successful read, so the failing read that ends the loop is not
    // included. A max of 0 reads nothing.
    for (uint32_t size = 0; dropped < max && read(channel, &size, buffer, sizeof(buffer)) == rw::kRwResultOK; ++dropped)
    {
    }
    return dropped;
}

// --- ReWireDevice ---

ReWireDevice::ReWireDevice(const char* name, int32_t channels, int32_t eventBuses)
    : deviceName(name), channelCount(channels), eventBusCount(eventBuses)
{
    // The newest device wins; the destructor clears the pointer only if it still names that same
    // object, so an older device going away does not remove a newer one. The name is kept as a
    // pointer, so its text must outlive the device.
    currentDevice = this;
}

ReWireDevice::~ReWireDevice()
{
    if (currentDevice == this)
        currentDevice = nullptr;
}

ReWireDevice* ReWireDevice::getCurrentDevice()
{
    return currentDevice;
}

void ReWireDevice::initialize() {}

const char* ReWireDevice::getName()
{
    return deviceName != nullptr ? deviceName : "";
}

int32_t ReWireDevice::getChannelCount()
{
    return channelCount;
}

bool ReWireDevice::getChannelName(int32_t index, char* name)
{
    // getChannelCount is virtual, so a derived class that overrides it also moves this limit.
    // Names count from 1: index 0 gives "Channel 1".
    if (index >= 0 && index < getChannelCount())
    {
        std::snprintf(name, kRwNameSize, "Channel %d", index + 1);
        return true;
    }
    name[0] = '\0';
    return false;
}

bool ReWireDevice::isChannelDefaultOn(int32_t index)
{
    return index >= 0 && index < 2 && index < getChannelCount();
}

bool ReWireDevice::isStereoPair(int32_t pair)
{
    return pair == 0 && getChannelCount() >= 2;
}

int32_t ReWireDevice::getInfoValue()
{
    return 512;
}

int32_t ReWireDevice::open(const RwOpenInfoRecord& info)
{
    // A virtual call: a derived device's own setAudioInfo runs here, during open.
    setAudioInfo(info.audioInfo);
    return rw::kRwResultOK;
}

bool ReWireDevice::isCloseOK()
{
    return !(comChannel && comChannel->isConnected());
}

void ReWireDevice::close()
{
    // Deleting the channel releases its library handle, so this has to come before the library
    // itself is closed.
    comChannel.reset();
}

int32_t ReWireDevice::setAudioInfo(const RwAudioInfoRecord& info)
{
    sampleRate = static_cast<float>(info.sampleRate);
    maxFrames = info.maxFramesPerCycle;
    return rw::kRwResultOK;
}

int32_t ReWireDevice::launchPanelApp()
{
    return rw::kRwResultOK;
}

bool ReWireDevice::isPanelAppLaunched()
{
    return comChannel && comChannel->isConnected();
}

int32_t ReWireDevice::quitPanelApp()
{
    if (!isPanelAppLaunched())
        return rw::kRwResultOK;
    ControlMessage quit;
    quit.kind = MessageKind::Quit;
    // A quit message is sent as a bare header, so a buffer of that size is enough; sendMessage
    // takes the length from the record's own size field.
    unsigned char record[kMessageHeaderSize];
    encodeMessage(quit, record, sizeof(record));
    return sendMessage(record) ? rw::kRwResultOK : rw::kRwResultDeviceRefuses;
}

// Runs on the audio thread, hence the stack buffer and the bounded loop. Undecodable messages are
// skipped and still count towards the limit. The bridge device replaces this method without
// calling it and discards channel 1 from idle instead.
int32_t ReWireDevice::driveAudio(const RwDriveInputRecord&, RwDriveOutputRecord& output)
{
    if (!comChannel)
        return rw::kRwResultOK;
    alignas(4) unsigned char buffer[kChannelBufferSize];
    for (int i = 0; i < kMaxMessagesPerCall; ++i)
    {
        uint32_t size = 0;
        if (comChannel->read(kTransportChannel, &size, buffer, sizeof(buffer)) != rw::kRwResultOK)
            break;
        ControlMessage message;
        if (!decodeMessage(buffer, size, message))
            continue;
        if (message.kind == MessageKind::Play)
            appendEvent(output, prepareEvent14);
        else if (message.kind == MessageKind::Stop)
            appendEvent(output, prepareEvent15);
    }
    return rw::kRwResultOK;
}

int32_t ReWireDevice::getEventBusCount()
{
    return eventBusCount;
}

bool ReWireDevice::getEventBusInfo(int32_t bus, RwBusInfoRecord& info)
{
    if (bus < 0 || bus >= getEventBusCount())
        return false;
    // Cleared first because setBit only adds a bit; the result marks channel 0 alone as in use,
    // whatever the caller's record held.
    info.channelsInUse = 0;
    setBit(&info.channelsInUse, 0);
    std::snprintf(info.name, kRwNameSize, "Bus %d", bus + 1);
    return true;
}

bool ReWireDevice::getEventChannelInfo(int32_t bus, int32_t channel, RwChannelInfoRecord& info)
{
    if (bus < 0 || bus >= getEventBusCount())
        return false;
    setBitRange(info.notesInUse, 0, 128);
    setBitRange(info.controllersInUse, 0, 128);
    std::snprintf(info.name, kRwNameSize, "Channel %d", channel + 1);
    return true;
}

bool ReWireDevice::getEventControllerInfo(int32_t bus, int32_t, int32_t controller, RwControllerInfoRecord& info)
{
    if (bus < 0 || bus >= getEventBusCount())
        return false;
    info.inUse = 1;
    info.lowestValue = 0;
    info.highestValue = 127;
    std::snprintf(info.name, kRwNameSize, "CC %d", controller + 1);
    return true;
}

bool ReWireDevice::getEventNoteInfo(int32_t bus, int32_t, int32_t, RwNoteInfoRecord& info)
{
    if (bus < 0 || bus >= getEventBusCount())
        return false;
    info.inUse = 1;
    return true;
}

int32_t ReWireDevice::idle()
{
    if (comChannel)
        comChannel->pump();
    return rw::kRwResultOK;
}

void ReWireDevice::onMessage(const void*, uint32_t) {}

void ReWireDevice::ensureInitialized()
{
    if (initialized != 0)
        return;
    // Set before the call, so an initialize that gets back here returns at once instead of
    // recursing. It also means initialize runs once per device, whatever its outcome.
    initialized = 1;
    initialize();
}

bool ReWireDevice::sendMessage(const void* record)
{
    if (!comChannel || !comChannel->hasHandle())
        return false;
    // The record states its own length, so it is checked before that many bytes are handed on:
    // less than a header or more than the message buffer is refused.
    const uint32_t size = sizeField(record);
    if (size < kMessageHeaderSize || size > kMessageBufferSize)
        return false;
    return comChannel->send(kControlChannel, size, record) == rw::kRwResultOK;
}

}  // namespace ReWireFramework
