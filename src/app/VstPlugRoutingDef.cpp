#include "app/VstPlugRoutingDef.h"

#include <cstdio>
#include <cstring>

#include "app/ToneWrightAudio.h"
#include "app/VstPlug.h"
#include "app/VstPlugRouting.h"
#include "audio/AsioSetup.h"
#include "core/CmString.h"
#include "frame/UMenu.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/layout/UMatrixView.h"

namespace {

VstPlugRoutingDef::PopupHook popupHook = nullptr;
void* popupHookData = nullptr;

// Texts stand this far from the cell's left edge.
constexpr int kTextMargin = 2;
// Room for a driver channel name (the driver gives at most 32 characters).
constexpr int32 kChannelNameSize = 64;

const char* textAt(const CmArray& strings, int32 index)
{
    if (index < 0 || index >= strings.getCount())
        return "";
    return static_cast<const CmString*>(strings.at(index))->text();
}

void copyStrings(CmArray& to, const CmArray& from)
{
    for (int32 i = 0; i < from.getCount(); ++i)
        to.add(new CmString(textAt(from, i)));
}

}  // namespace

VstPlugRoutingDef::VstPlugRoutingDef(ToneWrightAudio* audio, AsioSetup* driver) : audio(audio), driver(driver)
{
    outputNames.setOwnership(CmContainer::kOwned);
    speakerLabels.setOwnership(CmContainer::kOwned);
    driverOutputs.setOwnership(CmContainer::kOwned);
    VstPlug* plug = audio ? audio->getPlug() : nullptr;
    const int32 outputs = plug && plug->getEffect() ? plug->getNumOutputs() : 0;
    for (int32 pin = 0; pin < outputs; ++pin) {
        FString name;
        plug->getOutputName(name, pin);
        outputNames.add(new CmString(name.text()));
    }
    // A pin of n channels labels itself and the next n - 1 outputs.
    for (int32 pin = 0; pin < outputs;) {
        const int32 channels = plug->getOutputChannelCount(pin);
        const int32 count = channels > 0 ? channels : 1;
        for (int32 c = 0; c < count && pin + c < outputs; ++c) {
            FString label;
            plug->getSpeakerLabel(pin, c, label);
            speakerLabels.add(new CmString(label.text()));
        }
        pin += count;
    }
    readDriverOutputs();
}

VstPlugRoutingDef::VstPlugRoutingDef(const VstPlugRoutingDef& other)
    : UMatrixDef(other), audio(other.audio), driver(other.driver)
{
    outputNames.setOwnership(CmContainer::kOwned);
    speakerLabels.setOwnership(CmContainer::kOwned);
    driverOutputs.setOwnership(CmContainer::kOwned);
    copyStrings(outputNames, other.outputNames);
    copyStrings(speakerLabels, other.speakerLabels);
    copyStrings(driverOutputs, other.driverOutputs);
}

VstPlugRoutingDef::~VstPlugRoutingDef() = default;

CmObject* VstPlugRoutingDef::clone() const { return new VstPlugRoutingDef(*this); }

void VstPlugRoutingDef::readDriverOutputs()
{
    driverOutputs.removeAll();
    const int32 count = driver ? driver->getOutputCount() : 0;
    for (int32 c = 0; c < count; ++c) {
        char name[kChannelNameSize] = {};
        if (!driver->getOutputChannelName(c, name))
            name[0] = 0;
        name[kChannelNameSize - 1] = 0;
        driverOutputs.add(new CmString(name));
    }
}

void VstPlugRoutingDef::forgetAudio()
{
    audio = nullptr;
    driver = nullptr;
}

const char* VstPlugRoutingDef::getOutputName(int32 row) const { return textAt(outputNames, row); }

const char* VstPlugRoutingDef::getSpeakerLabel(int32 row) const { return textAt(speakerLabels, row); }

const char* VstPlugRoutingDef::getDriverOutputName(int32 channel) const { return textAt(driverOutputs, channel); }

void VstPlugRoutingDef::formatCell(int32 column, int32 row, FString& text) const
{
    text.assign("");
    switch (column) {
    case kNameColumn:
        text.assign(getOutputName(row));
        break;
    case kLabelColumn:
        text.assign(getSpeakerLabel(row));
        break;
    case kChannelColumn: {
        const int32 channel = audio && audio->getRouting() ? audio->getRouting()->getEntry(row) : -1;
        if (channel < 0 || channel >= getDriverOutputCount())
            break;
        char line[kChannelNameSize + 16];
        std::snprintf(line, sizeof(line), "%02d: %s", int(channel + 1), getDriverOutputName(channel));
        text.assign(line);
        break;
    }
    default:
        break;
    }
}

int32 VstPlugRoutingDef::getLabelColour(const char* label)
{
    if (!label)
        return 1;
    if (std::strstr(label, "M"))
        return 1;  // White
    if (std::strstr(label, "Lfe"))
        return 13;  // Light Red
    if (std::strstr(label, "L"))
        return 4;  // Gray 20
    if (std::strstr(label, "R"))
        return 2;  // Gray 5
    if (std::strstr(label, "C"))
        return 19;  // Light Blue
    return 1;
}

bool VstPlugRoutingDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    port.setBrush(UBrush(int(getLabelColour(getSpeakerLabel(row)))));
    port.fillRect(cell);
    FString text;
    formatCell(column, row, text);
    if (!text.isEmpty())
        port.drawString(text.text(), cell, 1, kTextMargin);
    return true;
}

bool VstPlugRoutingDef::onCellAction(const URect& cell, int32, int32 row, bool byKeyboard)
{
    VstPlugRouting* routing = audio ? audio->getRouting() : nullptr;
    if (byKeyboard || !routing || row < 0 || row >= routing->getOutputCount() || driverOutputs.getCount() == 0)
        return false;
    const int32 current = routing->getEntry(row);
    int32 chosen = -1;
    if (popupHook) {
        chosen = popupHook(*this, current, popupHookData);
    } else {
        UMenu menu;
        for (int32 c = 0; c < driverOutputs.getCount(); ++c)
            menu.appendItem(getDriverOutputName(c), c, nullptr, nullptr, 0);
        UPoint where(cell.left, cell.top);
        if (UMatrixView* view = getMatrixView())
            view->localToGlobal(where);
        int32 tag = -1;
        if (menu.popup(where, current, &tag, UMenu::kNoPreselect) >= 0)
            chosen = tag;
    }
    chooseChannel(row, chosen);
    return true;
}

bool VstPlugRoutingDef::chooseChannel(int32 row, int32 channel)
{
    VstPlugRouting* routing = audio ? audio->getRouting() : nullptr;
    if (!routing || row < 0 || row >= routing->getOutputCount() || channel < 0 ||
        channel >= driverOutputs.getCount() || channel == routing->getEntry(row))
        return false;
    routing->setEntry(row, channel);
    // A channel that is off needs its pair switched on, which stops and
    // restarts the driver; one already on is simply written to.
    if (!driver || !driver->isOutputActive(channel))
        audio->updateRouting();
    if (UMatrixView* view = getMatrixView())
        view->redrawRow(row);
    return true;
}

void VstPlugRoutingDef::setPopupHook(PopupHook hook, void* data)
{
    popupHook = hook;
    popupHookData = data;
}
