#pragma once
#include "devices/PDevice.h"

class PPort;

// A generic MIDI device ("MIDI Device"): when opened its first input and
// first output port are connected to the ports the user chose, remembered in
// the settings under the device's node name as "InputDevice"/"InputPort" and
// "OutputDevice"/"OutputPort". A missing or unknown choice leaves the port
// unconnected; opening still succeeds. Main thread.
class PMidiDevice : public PDevice
{
    CM_REGISTERED_CLASS(PMidiDevice, PDevice)

public:
    PMidiDevice();
    PMidiDevice(const char* name, const char* title);
    PMidiDevice(const PMidiDevice& other) = default;

    bool open() override;
    bool close() override;
    // Kind 100: the set-up view (PMidiSetupView); other kinds: null.
    UView* createView(int32 kind) override;
    using PDevice::createView;
    UBitmap* getIcon() override { return nullptr; }

    // The remembered port of the device's input (input true) or output side,
    // from the settings; null when none is remembered or it is unknown.
    static PPort* findRememberedPort(PDevice* device, bool input);
};
