/*
 * Implements a ReWire device whose name, channels and signatures come from a description file
 * lying beside the module's bundle. initialize() derives that file's path from the module's own
 * location, reads it and marks the description as loaded. The other methods check that mark: with
 * it they answer from the shared description, without it they refuse, use defaults or leave the
 * answer to ReWireBridgeDevice. initialize() therefore has to run before open() can succeed.
 */
#include "rewire-device/GenericRewireDevice.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/rewire/ReWireDeviceDescription.h"
#include "platform/loader/LoadableCode.h"
#include "platform/rewire/ReWireInterface.h"
#include "rewire-device/ReWireDeviceEntries.h"

namespace ReWireFramework {

namespace rw = tw::platform::rewire;

namespace {

// The module's one device: the current device from load to unload.
GenericRewireDevice theDevice;

bool hasDescription()
{
    return isDescriptionLoaded();
}

}  // namespace

// Looks the module up by this function's own address. The buffer must hold kPathSize bytes and is
// left unwritten on failure. For example, /p/Foo.bundle/Contents/x86_64-linux/Foo gives
// /p/Foo.bundle.
bool findOwnBundlePath(char* path)
{
    std::string image;
    if (!tw::platform::imagePathOf(reinterpret_cast<const void*>(&findOwnBundlePath), image))
        return false;
    if (image.size() >= static_cast<size_t>(GenericRewireDevice::kPathSize))
        return false;
    // <bundle>/Contents/x86_64-linux/<executable>: drop the last three
    // components; a shorter path keeps what is left.
    for (int i = 0; i < 3; ++i)
    {
        const size_t slash = image.rfind('/');
        if (slash == std::string::npos)
            break;
        image.resize(slash);
    }
    std::snprintf(path, GenericRewireDevice::kPathSize, "%s", image.c_str());
    return true;
}

bool descriptionPathForBundle(const char* bundlePath, char* path)
{
    std::string result = bundlePath != nullptr ? bundlePath : "";
    // Only the bundle's own name counts: a "." in a folder above it must not
    // cut the path there.
    const size_t slash = result.rfind('/');
    const size_t dot = result.rfind('.');
    // Keeps the dot and replaces what follows: /p/Foo.bundle becomes /p/Foo.rwdef.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        result.resize(dot + 1);
    result += "rwdef";
    if (result.size() >= static_cast<size_t>(GenericRewireDevice::kPathSize))
        return false;
    std::snprintf(path, GenericRewireDevice::kPathSize, "%s", result.c_str());
    return true;
}

GenericRewireDevice::GenericRewireDevice() : ReWireBridgeDevice("", 0, 1) {}

GenericRewireDevice::~GenericRewireDevice() = default;

// Failure is silent: the device keeps the name and channel count from its constructor, and open()
// refuses later. The loaded mark is set only after a successful read, so a description that failed
// to read is not used.
void GenericRewireDevice::initialize()
{
    char bundlePath[kPathSize];
    char descriptionPath[kPathSize];
    if (!findOwnBundlePath(bundlePath) || !descriptionPathForBundle(bundlePath, descriptionPath))
        return;
    ReWireDeviceDescription& description = theDeviceDescription();
    if (!readDescription(description, descriptionPath))
        return;
    setDescriptionLoaded(true);
    deviceName = description.deviceName;
    channelCount = description.channelCount;
}

bool GenericRewireDevice::getChannelName(int32_t index, char* name)
{
    if (!hasDescription())
        return ReWireBridgeDevice::getChannelName(index, name);
    // An index out of range leaves the name as the caller passed it.
    if (index >= 0 && index < getChannelCount())
        copyRwName(name, theDeviceDescription().getChannel(index).name);
    return true;
}

// Pair n covers channels 2n and 2n + 1, and the flag is read from the first of them. With five
// channels, pair 2 would need channel 5 and is refused.
bool GenericRewireDevice::isStereoPair(int32_t pair)
{
    // A pair needs both of its channels.
    if (!hasDescription() || pair < 0 || 2 * pair + 1 >= getChannelCount())
        return false;
    return theDeviceDescription().getChannel(2 * pair).stereo != 0;
}

// The order matters: the com channel is made first, then the bridge, and the base class opens only
// when both exist. Either failure refuses the device before the base class is involved.
int32_t GenericRewireDevice::open(const RwOpenInfoRecord& info)
{
    if (!hasDescription())
        return kDeviceRefuses;
    const ReWireDeviceDescription& description = theDeviceDescription();
    comChannel = DeviceComChannel::create(description.deviceSignature);
    if (!comChannel)
        return kDeviceRefuses;
    comChannel->setAutoReconnect(true);
    if (!createBridge(description.deviceIPCName))
        return kDeviceRefuses;
    ReWireBridgeDevice::open(info);
    return rw::kRwResultOK;
}

int32_t GenericRewireDevice::launchPanelApp()
{
    return rw::kRwResultOK;
}

bool GenericRewireDevice::getEventBusInfo(int32_t bus, RwBusInfoRecord& info)
{
    // Only bus 0 is described here. Its channels are reported as in use only while the panel
    // application is launched.
    if (bus != 0)
        return ReWireBridgeDevice::getEventBusInfo(bus, info);
    info.channelsInUse = 0;
    if (isPanelAppLaunched())
    {
        int32_t count = hasDescription() ? theDeviceDescription().numMidiChannels : kDefaultMidiChannels;
        // The count comes from a file, so it is clamped before the cast to uint16_t, which would
        // turn -1 into 65535.
        if (count < 0)
            count = 0;
        if (count > kMaxMidiChannels)
            count = kMaxMidiChannels;
        setBitRange(&info.channelsInUse, 0, static_cast<uint16_t>(count));
    }
    copyRwName(info.name, getName());
    return true;
}

bool GenericRewireDevice::getEventChannelInfo(int32_t bus, int32_t channel, RwChannelInfoRecord& info)
{
    // The base class checks the request and fills the record first; only the name is replaced
    // afterwards, and an empty prefix keeps the base class's name.
    if (!ReWireBridgeDevice::getEventChannelInfo(bus, channel, info))
        return false;
    const char* prefix = hasDescription() ? theDeviceDescription().midiChannelPrefix : "Unknown";
    if (prefix[0] != '\0')
    {
        // The 16 extra bytes cover " Ch", a number of up to 11 characters and the terminator.
        // Channels count from zero but are shown from one, so channel 0 with prefix "Synth" reads
        // "Synth Ch1".
        char text[ReWireDeviceDescription::kTextSize + 16];
        std::snprintf(text, sizeof(text), "%s Ch%d", prefix, channel + 1);
        copyRwName(info.name, text);
    }
    return true;
}

}  // namespace ReWireFramework
