/*
 * Feeds a tree from the mapping rows and acts on clicks in their cells. getSubObjects supplies the
 * rows below the controller and the connected ports below each row, and the other callbacks tell
 * these kinds apart by class name, since the tree hands back plain CmObjects. Drawing reads the
 * alias and the target from the row each time and keeps no copy. A click passes from editCell to
 * cellClicked, which changes the row and then reports the entry as changed; the alias's
 * connections stay as they are until the controller applies the rows.
 */
#include "devices/PAliasPortInformer.h"

#include "containers/CmContainer.h"
#include "devices/IDevice.h"
#include "devices/PAliasPort.h"
#include "devices/PAliasPortController.h"
#include "devices/PDevice.h"
#include "devices/PPortQuery.h"
#include "devices/PPortValue.h"
#include "editing/GTreeEntry.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/views/UView.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString kTextMissingPorts("Missing Ports");
UTranslatableString kTextMappedPorts("Mapped Ports");
UTranslatableString kTextMapAlways("Map Always");
UTranslatableString kTextUnmapped("Unmapped");
UTranslatableString kTextSide("I/O");
UTranslatableString kTextIn("In");
UTranslatableString kTextOut("Out");

constexpr int32 kAlignLeft = 1;
constexpr int32 kTextMargin = 3;
constexpr int32 kUnmappedColor = 12;
constexpr int32 kCheckBoxColor = 18;
// Modifier bits of a click that belong to the tree (extending a selection).
constexpr int32 kTreeModifiers = 2 | 4;
// The tree viewer's report of a plain click on a cell.
constexpr int32 kSingleClick = 0;

PPortMapping* mappingOf(CmObject* object)
{
    // The class is checked before the cast, so null or a connected port comes out as null and
    // callers can pass whatever the tree holds.
    return object && object->isKindOf("PPortMapping") ? static_cast<PPortMapping*>(object) : nullptr;
}

PPortMapping* mappingOf(GTreeEntry* entry)
{
    return entry ? mappingOf(entry->getDataObject()) : nullptr;
}

UBitmap* skinBitmap(const char* name)
{
    UIWizard* wizard = UIWizard::getGlobal();
    UIDescription* description = wizard ? wizard->getDescription() : nullptr;
    return description ? description->getBitmap(name) : nullptr;
}

UView* viewOf(CmObject* object)
{
    return object && object->isKindOf("UView") ? static_cast<UView*>(object) : nullptr;
}

UScheme* schemeOf(CmObject* viewer)
{
    // A viewer that is no UView, or has no scheme of its own, falls back to the general scheme.
    // drawCell still tests the result for null.
    UView* view = viewOf(viewer);
    UScheme* scheme = view ? view->getScheme() : nullptr;
    return scheme ? scheme : UScheme::getScheme();
}

// The text of the entry, kept until the next call.
FString& entryText()
{
    // Rows and ports share this one buffer, so a caller that needs two names at once must copy the
    // first before asking for the second.
    static FString text;
    return text;
}

}  // namespace

const char* PAliasPortInformer::getName(CmObject* object)
{
    FString& text = entryText();
    if (PPortMapping* mapping = mappingOf(object)) {
        PAliasPort* alias = mapping->getAlias();
        if (!alias)
            return nullptr;
        FString shown;
        alias->getDisplayName(shown);
        FString device;
        // An audio alias shows its device in front when one can be named: device "Desk" and port
        // "Left" give "Desk - Left". Otherwise the port's name stands alone.
        if (alias->isOfType("audio") && alias->getDeviceName(device)) {
            text.assignString(device);
            text.append(" - ");
            text.appendString(shown);
        } else {
            text.assignString(shown);
        }
        return text.text();
    }
    if (object && object->isKindOf("PPort")) {
        auto* port = static_cast<PPort*>(object);
        // A component's device answers for its own name.
        CmObject* owner = port->getDevice();
        IDevice2* node = nullptr;
        // A successful query hands out a reference, so the name is copied into the buffer before
        // the release; the pointer need not outlive it. A port whose owner lacks the interface
        // shows its own display name.
        if (owner && owner->queryInterface(IDevice::iid.bytes(), reinterpret_cast<void**>(&node)) == 0 && node) {
            const char* name = node->getNameText();
            text.assign(name ? name : "");
            node->release();
        } else {
            port->getDisplayName(text);
        }
        return text.text();
    }
    if (object && object->isKindOf("PAliasPortController"))
        return kTextMissingPorts.getText();
    return nullptr;
}

int32 PAliasPortInformer::getIcon(CmObject* object, bool, UBitmap*& icon)
{
    // Cleared first, so the caller finds null rather than an old pointer when the result is -1. A
    // bitmap the skin lacks ends the same way as a type without an icon.
    icon = nullptr;
    PPortMapping* mapping = mappingOf(object);
    PAliasPort* alias = mapping ? mapping->getAlias() : nullptr;
    if (alias && alias->isOfType("audio"))
        icon = skinBitmap("bmAudioTrack");
    else if (alias && alias->isOfType("midi"))
        icon = skinBitmap("bmMidiTrack");
    return icon ? 1 : -1;
}

bool PAliasPortInformer::initColumns(CmObject*, UColumnList* columns, bool keepColumnFlags)
{
    if (keepColumnFlags || !columns)
        return true;
    // The order must match the Column enum, because drawCell and cellClicked choose by position:
    // the third column added is number 2, kMappedColumn.
    columns->addColumn(250, kTextMissingPorts.getText(), -1, 0);
    columns->addColumn(35, kTextSide.getText(), 30, 0);
    columns->addColumn(150, kTextMappedPorts.getText(), -1, 0);
    columns->addColumn(80, kTextMapAlways.getText(), -1, 0);
    return true;
}

bool PAliasPortInformer::canHaveChildren(CmObject* object, CmObject*)
{
    // Ports are the leaves, which keeps the tree from following connections any further.
    return !object || !object->isKindOf("PPort");
}

bool PAliasPortInformer::getSubObjects(CmObject* object, CmContainer* list, int32& resultFlags)
{
    if (!list)
        return false;
    if (object && object->isKindOf("PAliasPortController")) {
        const CmArray& mappings = static_cast<PAliasPortController*>(object)->getMappings();
        for (int32 i = 0; i < mappings.getCount(); ++i)
            list->add(mappings.at(i));
        resultFlags |= 2;
        return true;
    }
    if (PPortMapping* mapping = mappingOf(object)) {
        // A row without an alias or connections adds nothing but still returns true; false is for
        // objects that this tree does not expand.
        if (PAliasPort* alias = mapping->getAlias())
            for (int32 i = 0; i < alias->getConnectionCount(); ++i)
                if (PPort* connection = alias->getConnection(i))
                    list->add(connection);
        resultFlags |= 2;
        return true;
    }
    return false;
}

int32 PAliasPortInformer::hasChildren(CmObject* object, bool foldersOnly)
{
    if (object && object->isKindOf("PAliasPortController"))
        return 1;
    PPortMapping* mapping = mappingOf(object);
    // Children of a row are ports, not folders, so with foldersOnly a row counts as childless
    // however many connections it has.
    if (mapping && !foldersOnly && mapping->getAlias() && mapping->getAlias()->getConnectionCount() > 0)
        return 1;
    return 0;
}

bool PAliasPortInformer::drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column, int32)
{
    PPortMapping* mapping = mappingOf(entry);
    PAliasPort* alias = mapping ? mapping->getAlias() : nullptr;
    // Column 0 is refused here. What passes is 1 to 3, which lets the default case below stand for
    // kMapAlwaysColumn.
    if (!alias || !port || column < kSideColumn || column > kMapAlwaysColumn)
        return false;
    CmObject* viewer = getViewer(0);
    UScheme* scheme = schemeOf(viewer);
    UColor background;
    if (scheme && scheme->findSkinColor(alias->isOutput() ? "inputPortColor" : "outputPortColor", background)) {
        port->setBrush(UBrush(background));
        port->fillRect(rect);
    }
    UFont* font = getAppearance().getLabelFont();
    // A copy, because the setFont calls below replace the port's font. It is put back at the end
    // so that the dimmed color does not carry over into the next cell.
    const UFont saved(port->getFont());
    switch (column) {
    case kSideColumn:
        if (font)
            port->setFont(*font);
        port->drawString(alias->isOutput() ? kTextIn.getText() : kTextOut.getText(), rect, kAlignLeft, kTextMargin);
        break;
    case kMappedColumn:
        if (PPort* target = mapping->getTarget()) {
            FString name;
            target->getDisplayName(name);
            if (font)
                port->setFont(*font);
            port->drawString(name.text(), rect, kAlignLeft, kTextMargin);
        } else {
            // The color is set on a local copy; setting it through the pointer would change the
            // label font that the other cells use.
            UFont dimmed(font ? *font : saved);
            dimmed.setColor(UColor(kUnmappedColor));
            port->setFont(dimmed);
            port->drawString(kTextUnmapped.getText(), rect, kAlignLeft, kTextMargin);
        }
        break;
    default:
        // Without a target there is no box, in step with cellClicked, which then refuses to flip
        // the mark. In a cell 20 high the last argument is 17.
        if (mapping->getTarget() && scheme)
            scheme->drawCheckBox(*port, rect, mapping->isMapAlways(), UColor(kCheckBoxColor), rect.getHeight() - 3);
        break;
    }
    port->setFont(saved);
    return true;
}

bool PAliasPortInformer::editCell(GTreeEntry* entry, const URect& rect, int32 column, CmObject* viewer, int32 mode)
{
    // The tree viewer reports a single click on a cell as mode 0, with the
    // keys of that click still held. The second click of a double click
    // (mode 1) is no new click: the first one already worked the cell.
    if (mode != kSingleClick)
        return false;
    return cellClicked(entry, rect, column, viewer, UController::getKeyModifiers());
}

PPortValue* PAliasPortInformer::makeTargetValue(PPortMapping* mapping)
{
    PAliasPort* alias = mapping ? mapping->getAlias() : nullptr;
    if (!alias)
        return nullptr;
    // The alias's own kind: an output alias is replaced by an output port.
    const bool output = alias->isOutput();
    PPortQuery query(output ? PPortQuery::kOutputs : PPortQuery::kInputs, alias->getTypeName());
    for (int32 i = 0; i < alias->getConnectionCount(); ++i) {
        PPort* connection = alias->getConnection(i);
        CmObject* owner = connection ? connection->getDevice() : nullptr;
        // An owner of another class excludes nothing; the cast below relies on this test.
        if (!owner || !owner->isKindOf("PDevice"))
            continue;
        // A device is never mapped onto itself.
        auto* device = static_cast<PDevice*>(owner);
        // The ports struck out lie on the side opposite the connection. For an input alias
        // connected to an output of device D the query asks for inputs, so it is D's inputs that
        // must go.
        if (connection->isOutput()) {
            for (int32 j = 0; j < device->countInputs(); ++j)
                query.excludePort(device->getInput(j));
        } else {
            for (int32 j = 0; j < device->countOutputs(); ++j)
                query.excludePort(device->getOutput(j));
        }
    }
    // The one reference made here passes to the caller, which must release it. The row's present
    // target, possibly null, is selected before the menu can be shown.
    auto* value = new PPortValue(nullptr, query);
    value->selectPort(mapping->getTarget());
    return value;
}

bool PAliasPortInformer::cellClicked(GTreeEntry* entry, const URect& cell, int32 column, CmObject* viewer,
                                     int32 modifiers)
{
    PPortMapping* mapping = mappingOf(entry);
    // The mask is 6: modifiers of 1 give 0 and the click goes on, while 3 gives 2 and the click is
    // left to the tree.
    if ((modifiers & kTreeModifiers) != 0 || !mapping)
        return false;
    if (column == kMapAlwaysColumn) {
        if (!mapping->getTarget())
            return false;
        mapping->setMapAlways(!mapping->isMapAlways());
        entryChanged(entry, true, false);
        return true;
    }
    if (column != kMappedColumn)
        return false;
    PPortValue* value = makeTargetValue(mapping);
    if (!value)
        return false;
    // The menu opens at the lower left corner of the cell. The cell is in the viewer's
    // coordinates, hence the conversion; without a view the point is used unchanged.
    UPoint where(cell.left, cell.bottom);
    if (UView* view = viewOf(viewer))
        view->localToGlobal(where);
    // When popup returns false the row keeps its target, yet the click still counts as handled.
    // The chosen port is read before the release below, which may end the value's life.
    if (value->popup(&where)) {
        mapping->setTarget(value->getPort());
        entryChanged(entry, true, false);
    }
    value->release();
    return true;
}
