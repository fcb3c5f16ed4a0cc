/*
 * Adds a fixed device to the studio whose set-up view is a table of the system MIDI ports.
 * systemMidiPorts builds one query for both the table in createView and the reset in reopen, so
 * the reset works on the same selection the table is given. The initializer at the end leads to
 * addMidiPortSetupDevice, which makes the device and hands it to the studio.
 */
#include "devices/PMidiPortSetupDevice.h"

#include "containers/CmArray.h"
#include "core/FInitializer.h"
#include "devices/PMidiPortMatrixDef.h"
#include "devices/PPort.h"
#include "devices/PPortQuery.h"
#include "devices/PPortRegistry.h"
#include "devices/PStudio.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UAlert.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString kTextTitle("MIDI Port Setup");
UTranslatableString kTextResetPorts("This will reset all port names and make all ports visible!");
UTranslatableString kTextReset("Reset");
UTranslatableString kTextCancel("Cancel");

constexpr int32 kViewHeight = 350;
constexpr int32 kTableFrame = 4;
constexpr int32 kRowHeight = 16;
constexpr uint64 kTableStyle = 0xE001B;

// Every system MIDI port, hidden ones too.
PPortQuery systemMidiPorts()
{
    PPortQuery query(PPortQuery::kAnyDirection, "midi");
    query.includeSubtype("system");
    // Hidden ports have to be in the result, because reopen uses this query to make them visible
    // again.
    query.setVisibility(PPortQuery::kAnyVisibility);
    return query;
}

}  // namespace

CmObject* PMidiPortSetupDevice::clone() const { return new PMidiPortSetupDevice(*this); }

PMidiPortSetupDevice::PMidiPortSetupDevice() : PDevice("MidiPort", kTextTitle.getText()) {}

UView* PMidiPortSetupDevice::createView(int32 kind)
{
    if (kind != kSetupViewKind)
        return nullptr;
    // Neither the definition nor the columns are released here: both are handed to the table
    // below.
    auto* definition = new PMidiPortMatrixDef(systemMidiPorts());
    UColumnList* columns = definition->makeColumns();
    UScheme* scheme = UScheme::getScheme();
    // Columns 400 wide with a scroll bar of 15 give 400 + 15 + 4 = 419; without a scheme the
    // scroll bar counts as 0 and the width is 404.
    const int32 width =
        columns->getVisibleWidth() + (scheme ? scheme->getMetric(UScheme::kScrollBarWidth) : 0) + kTableFrame;
    auto* view = new UView(URect(0, 0, width, kViewHeight));
    auto* table = new UMatrixView(URect(0, 0, width, kViewHeight), kTableStyle, definition, columns, kRowHeight, 0);
    table->setSizeMode(UView::kAttachAll);
    view->addSubView(table);
    return view;
}

UBitmap* PMidiPortSetupDevice::getIcon()
{
    UIWizard* wizard = UIWizard::getGlobal();
    UIDescription* description = wizard ? wizard->getDescription() : nullptr;
    return description ? description->getBitmap("bmMidiTrack") : nullptr;
}

// Nothing to reopen: the device resets every system MIDI port's name and
// visibility once the user agrees.
bool PMidiPortSetupDevice::reopen()
{
    // Only the answer 1 goes on to the reset. Any other leaves the ports as they were and still
    // reports success.
    if (UAlert::show(kTextResetPorts.getText(), kTextReset.getText(), kTextCancel.getText()) != 1)
        return true;
    CmArray ports(0, 10);
    // The ports are collected before the first one is changed, so the loop's changes do not alter
    // the list it walks.
    PPortRegistry::instance()->collectPorts(systemMidiPorts(), ports);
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
    // An accepted device stays with the studio. A refused one is released here, and false reports
    // the failure.
    if (studio->addDevice(device, PStudio::kFixedDevice))
        return true;
    device->release();
    return false;
}

FInitializer midiPortSetupInitializer(addMidiPortSetupDevice, "MidiPortSetupDevice", nullptr);

}  // namespace
