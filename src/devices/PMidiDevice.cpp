#include "devices/PMidiDevice.h"

#include "core/CmString.h"
#include "devices/PMidiSetupView.h"
#include "devices/PPort.h"
#include "devices/PPortID.h"
#include "devices/PPortRegistry.h"
#include "devices/PStudio.h"

CM_REGISTER_CLASS(PMidiDevice, PDevice, 0);

CmObject* PMidiDevice::clone() const { return new PMidiDevice(*this); }

PMidiDevice::PMidiDevice() : PMidiDevice("MIDI Device", nullptr) {}

PMidiDevice::PMidiDevice(const char* name, const char* title) : PDevice(name, title) {}

PPort* PMidiDevice::findRememberedPort(PDevice* device, bool input)
{
    if (!device)
        return nullptr;
    const char* group = device->FNode::getName().text();
    CmObject* deviceText = PStudio::getSetting(group, input ? "InputDevice" : "OutputDevice");
    CmObject* portText = PStudio::getSetting(group, input ? "InputPort" : "OutputPort");
    if (!deviceText || !portText || !deviceText->isKindOf("CmString") || !portText->isKindOf("CmString"))
        return nullptr;
    // A system MIDI input emits events: its identifier carries the input
    // letter of an output port; a MIDI output the other.
    PPortID id;
    if (!id.make(static_cast<CmString*>(deviceText)->text(), static_cast<CmString*>(portText)->text(), input))
        return nullptr;
    return PPortRegistry::instance()->findPort(id, false);
}

bool PMidiDevice::open()
{
    PDevice::open();
    if (PPort* in = getInput(0)) {
        in->disconnectAll();
        if (PPort* port = findRememberedPort(this, true))
            in->connect(port);
    }
    if (PPort* out = getOutput(0)) {
        out->disconnectAll();
        if (PPort* port = findRememberedPort(this, false))
            out->connect(port);
    }
    return true;
}

bool PMidiDevice::close()
{
    PDevice::close();
    if (PPort* in = getInput(0))
        in->disconnectAll();
    if (PPort* out = getOutput(0))
        out->disconnectAll();
    return true;
}

UView* PMidiDevice::createView(int32 kind)
{
    return kind == kSetupViewKind ? new PMidiSetupView(this) : nullptr;
}
