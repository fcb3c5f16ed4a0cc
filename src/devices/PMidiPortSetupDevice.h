#pragma once
#include "devices/PDevice.h"

// The fixed device "MIDI Port Setup": its set-up view is the table of all
// system MIDI ports, and reopening it resets every port's user name and
// makes every port visible after the user confirms. Main thread.
class PMidiPortSetupDevice : public PDevice
{
    CM_CLASS(PMidiPortSetupDevice, PDevice)

public:
    PMidiPortSetupDevice();
    PMidiPortSetupDevice(const PMidiPortSetupDevice& other) = default;

    // Kind 100: the port table view; other kinds: null.
    UView* createView(int32 kind) override;
    using PDevice::createView;
    bool reopen() override;
    const char* getDeviceKind() override { return "MIDI"; }
    UBitmap* getIcon() override;
};
