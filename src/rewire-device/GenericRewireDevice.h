#pragma once
#include <cstdint>

#include "rewire-device/ReWireBridgeDevice.h"

// The one device of the ZephonReWire module: a bridge device whose name,
// channels, stereo pairs, MIDI channel count, message-channel signature and
// IPC name come from the description file beside the module's bundle
// (ZephonReWire.bundle gives ZephonReWire.rwdef). The module constructs one
// static instance when it is loaded; the first name request reads the
// description. Without a description the device has no name and no channels
// and refuses to open (666). Threads as for the bridge device.

namespace ReWireFramework {

class GenericRewireDevice : public ReWireBridgeDevice
{
public:
    static constexpr int32_t kPathSize = 1024;
    static constexpr int32_t kDefaultMidiChannels = 16;
    static constexpr int32_t kMaxMidiChannels = 32;

    GenericRewireDevice();
    ~GenericRewireDevice() override;

    void initialize() override;
    bool getChannelName(int32_t index, char* name) override;
    bool isStereoPair(int32_t pair) override;
    int32_t open(const RwOpenInfoRecord& info) override;
    int32_t launchPanelApp() override;
    bool getEventBusInfo(int32_t bus, RwBusInfoRecord& info) override;
    bool getEventChannelInfo(int32_t bus, int32_t channel, RwChannelInfoRecord& info) override;
};

// The module's bundle folder (the path of the image holding this code, less
// its last three components), into path of kPathSize bytes. False when the
// module's image is not found.
bool findOwnBundlePath(char* path);
// The description path for a bundle path: everything after the last "." is
// replaced by "rwdef" (no "." at all: "rwdef" is appended). False when the
// result does not fit kPathSize bytes.
bool descriptionPathForBundle(const char* bundlePath, char* path);

}  // namespace ReWireFramework
