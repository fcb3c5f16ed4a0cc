#include "devices/PMidiPortSetupDevice.h"

#include "containers/CmArray.h"
#include "core/FInitializer.h"
#include "devices/PPort.h"
#include "devices/PPortQuery.h"
#include "devices/PPortRegistry.h"
#include "devices/PStudio.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UAlert.h"

namespace {

UTranslatableString kTextTitle("MIDI Port Setup");
UTranslatableString kTextResetPorts("This will reset all port names and make all ports visible!");
UTranslatableString kTextReset("Reset");
UTranslatableString kTextCancel("Cancel");

}  // namespace

CmObject* PMidiPortSetupDevice::clone() const { return new PMidiPortSetupDevice(*this); }

PMidiPortSetupDevice::PMidiPortSetupDevice() : PDevice("MidiPort", kTextTitle.getText()) {}

UView* PMidiPortSetupDevice::createView(int32)
{
    // TODO: kind 100 gives the table of all system MIDI ports (with the
    // column "In 'All Inputs'") once matrix views exist; until then none.
    return nullptr;
}

UBitmap* PMidiPortSetupDevice::getIcon()
{
    // TODO: the skin's bitmap "bmMidiTrack" once skins hold bitmaps.
    return nullptr;
}

// Nothing to reopen: the device resets every system MIDI port's name and
// visibility once the user agrees.
bool PMidiPortSetupDevice::reopen()
{
    if (UAlert::show(kTextResetPorts.getText(), kTextReset.getText(), kTextCancel.getText()) != 1)
        return true;
    PPortQuery query(PPortQuery::kAnyDirection, "midi");
    query.includeSubtype("system");
    query.setVisibility(PPortQuery::kAnyVisibility);
    CmArray ports(0, 10);
    PPortRegistry::instance()->collectPorts(query, ports);
    for (int32 i = 0; i < ports.getCount(); ++i) {
        auto* port = static_cast<PPort*>(ports.at(i));
        port->setVisible(true);
        port->setUserName("");
    }
    return true;
}

namespace {

bool addMidiPortSetupDevice()
{
    // A program without a studio (a tool, a test) has nowhere to add it.
    PStudio* studio = PStudio::getStudio();
    if (!studio)
        return true;
    auto* device = new PMidiPortSetupDevice;
    if (studio->addDevice(device, PStudio::kFixedDevice))
        return true;
    device->release();
    return false;
}

FInitializer midiPortSetupInitializer(addMidiPortSetupDevice, "MidiPortSetupDevice", nullptr);

}  // namespace
