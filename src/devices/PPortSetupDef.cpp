/*
 * Supplies the rows, cells and edits of a port table shown in a matrix view. The row list is a
 * sorted snapshot of the ports that match a query, and rebuild() takes a new one when the registry
 * reports a change. Cells are drawn from the live port, and edits go straight to it: a typed name
 * comes back through update(), a click on the check box goes through toggleVisible(). Row numbers
 * are valid just until the next rebuild, so code that changes a port must not rely on its row
 * afterwards.
 */
#include "devices/PPortSetupDef.h"

#include "containers/CmTOrderedArray.h"
#include "devices/PPort.h"
#include "devices/PPortRegistry.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UTextEdit.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"
#include "gui/views/UWindow.h"

namespace {

UTranslatableString kTextDevice("Device");
UTranslatableString kTextPortSystemName("Port System Name");
UTranslatableString kTextShowAs("Show As");
UTranslatableString kTextVisible("Visible");
UTranslatableString kTextHide("Hide");
UTranslatableString kTextCancel("Cancel");
UTranslatableString kTextSide("I/O");
UTranslatableString kTextIn("In");
UTranslatableString kTextOut("Out");
UTranslatableString kTextState("State");
UTranslatableString kTextActive("Active");
UTranslatableString kTextInactive("Inactive");
UTranslatableString kTextPortInUse("The port is currently used!\nHiding it will disconnect it.");

constexpr int32 kCheckBoxColor = 18;
constexpr int32 kCheckBoxSize = 13;
constexpr int32 kEditStyle = 2;
constexpr int32 kEditBrush = 28;
constexpr int32 kAlignLeft = 1;
constexpr int32 kTextMargin = 4;
// The answer toggleVisible() expects from the alert when the user agrees to hide the port.
constexpr int32 kHideButton = 1;

// Prefers the scheme of the view and falls back to the global one, also when there is no view yet.
// Callers still test the result for null.
UScheme* schemeOf(UMatrixView* view)
{
    UScheme* scheme = view ? view->getScheme() : nullptr;
    return scheme ? scheme : UScheme::getScheme();
}

// Appends the sorted ports to the rows (which take a reference each).
template <typename Chain>
void appendSorted(const CmArray& found, CmArray& rows)
{
    // Sorting happens as the entries are added, by the comparer chain given as Chain, so the
    // second loop can copy them in order.
    CmTOrderedArray<PPortSorterT<Chain>> sorted(found.getCount(), 10);
    for (int32 i = 0; i < found.getCount(); ++i)
        sorted.add(PPortSorterT<Chain>{static_cast<PPort*>(found.at(i))});
    for (int32 i = 0; i < sorted.getCount(); ++i)
        rows.add(sorted.at(i).port);
}

}  // namespace

CmObject* PPortSetupDef::clone() const
{
    return new PPortSetupDef(*this);
}

// Builds the rows at once, so they exist before a view is attached; setMatrixView() passes their
// count on later.
PPortSetupDef::PPortSetupDef(const PPortQuery& selected) : query(selected)
{
    // Shared ownership lets a row keep its port object alive after the port has left the registry,
    // which getPort() needs to test the port's flags.
    ports.setOwnership(CmContainer::kShared);
    // Overrides the visibility in the caller's query. Hidden ports must stay listed, or the user
    // could not tick them visible again.
    query.setVisibility(PPortQuery::kAnyVisibility);
    if (PPortRegistry* registry = PPortRegistry::instance()) {
        registry->addDependent(this);
        followsRegistry = true;
    }
    rebuild();
}

// The copy takes its own references to the same ports in the same order, without querying or
// sorting again. It does not add itself as a dependent of the registry, so the copied rows are a
// snapshot.
PPortSetupDef::PPortSetupDef(const PPortSetupDef& other) : UMatrixDef(other), query(other.query)
{
    ports.setOwnership(CmContainer::kShared);
    for (int32 i = 0; i < other.ports.getCount(); ++i)
        ports.add(other.ports.at(i));
}

PPortSetupDef::~PPortSetupDef()
{
    // Undoes the registration made in the constructor. Asking for the existing instance avoids
    // building a registry just to leave it.
    if (followsRegistry)
        if (PPortRegistry* registry = PPortRegistry::existingInstance())
            registry->removeDependent(this);
    ports.removeAll();
}

PPort* PPortSetupDef::getPort(int32 row) const
{
    // A port that left the registry waits only for the next rebuild; its
    // device may be gone already, so the row shows and edits nothing.
    auto* port = row >= 0 && row < ports.getCount() ? static_cast<PPort*>(ports.at(row)) : nullptr;
    return port && port->hasFlag(PPort::kRegistered) ? port : nullptr;
}

UColumnList* PPortSetupDef::makeColumns()
{
    // Columns must be added in the order of the column constants that drawCell() and
    // onCellAction() compare with.
    auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
    columns->addColumn(100, kTextDevice.getText(), 30, 0);
    columns->addColumn(35, kTextSide.getText(), 30, 0);
    columns->addColumn(190, kTextPortSystemName.getText(), 30, 0);
    columns->addColumn(150, kTextShowAs.getText(), 30, 0);
    columns->addColumn(50, kTextVisible.getText(), 30, 0);
    columns->addColumn(50, kTextState.getText(), 50, 0);
    return columns;
}

void PPortSetupDef::rebuild()
{
    // Clearing first means that without a registry the table ends up empty instead of keeping old
    // rows.
    ports.removeAll();
    PPortRegistry* registry = PPortRegistry::existingInstance();
    if (!registry)
        return;
    CmArray found(0, 10);
    registry->collectPorts(query, found);
    // Audio ports keep the order their device gave them; others read best by name.
    if (query.getType().compare("audio", 0) == 0)
        appendSorted<PSetupPortSorterComparer>(found, ports);
    else
        appendSorted<PSetupPortSorterWithNameComparer>(found, ports);
}

void PPortSetupDef::setMatrixView(UMatrixView* view)
{
    // The base class has to take the view first, because updateRowCount() asks getMatrixView() for
    // it.
    UMatrixDef::setMatrixView(view);
    updateRowCount();
}

bool PPortSetupDef::updateRowCount()
{
    if (UMatrixView* view = getMatrixView())
        view->setRowCount(ports.getCount());
    return true;
}

// Serves two kinds of sender: the registry, whose changes rebuild the table, and the text value of
// the name editor, whose content becomes the user name of the focused row.
void PPortSetupDef::update(CmObject* subject, int32 code)
{
    // The null test on subject matters: with no registry built, existingInstance() is null too and
    // the two would compare equal.
    if (subject && subject == static_cast<CmObject*>(PPortRegistry::existingInstance())) {
        rebuild();
        UMatrixView* view = getMatrixView();
        if (!view)
            return;
        UView* root = view->getWindow();
        UWindow* window = root && root->isKindOf("UWindow") ? static_cast<UWindow*>(root) : nullptr;
        // Remembers whether someone else already deferred drawing. In that case the old state is
        // put back and the redraw is left to them; otherwise the window is redrawn once here,
        // after both the contents and the row count have changed.
        const bool wasDeferred = window && window->isDrawingDeferred();
        if (window)
            window->setDrawingDeferred(true);
        view->invalidateAll();
        view->setRowCount(ports.getCount());
        if (window) {
            window->setDrawingDeferred(wasDeferred);
            if (!wasDeferred)
                window->redrawWindow(true);
        }
        return;
    }
    if (!subject || !subject->isKindOf("UValue"))
        return;
    UMatrixView* view = getMatrixView();
    // The value does not say which port it belongs to, so the port is found from the focused cell.
    // If the focus is outside the name column, the text is dropped.
    PPort* port = view ? getPort(view->getFocusRow()) : nullptr;
    if (!port || view->getFocusColumn() != kShowAsColumn || !subject->isKindOf("UStringValue"))
        return;
    (void)code;
    const FString& text = static_cast<UStringValue*>(subject)->getString();
    // The system name typed again means "no name of my own".
    if (text.compareString(port->getSystemNameString(), 0) == 0)
        port->setUserName("");
    else
        port->setUserName(text.text());
}

bool PPortSetupDef::drawCell(UDrawPort& drawPort, const URect& cell, int32 column, int32 row)
{
    PPort* port = getPort(row);
    if (!port)
        return true;
    UScheme* scheme = schemeOf(getMatrixView());
    // The coloured columns switch to a black font below, so the font is kept here and put back at
    // the end for the next cell.
    const UFont saved(drawPort.getFont());
    if (column <= kSystemNameColumn && scheme) {
        UColor background;
        if (scheme->findSkinColor(port->isOutput() ? "inputPortColor" : "outputPortColor", background)) {
            drawPort.setBrush(UBrush(background));
            drawPort.fillRect(cell);
            UFont font(saved);
            font.setColor(UColor(UColor::kBlack));
            drawPort.setFont(font);
        }
    }
    FString text;
    switch (column) {
    case kDeviceColumn:
        port->getDeviceName(text);
        break;
    case kSideColumn:
        text.assign(port->isOutput() ? kTextIn.getText() : kTextOut.getText());
        break;
    case kSystemNameColumn:
        text.assignString(port->getSystemNameString());
        break;
    case kShowAsColumn:
        text.assignString(port->getUserName().isEmpty() ? port->getSystemNameString() : port->getUserName());
        break;
    case kVisibleColumn:
        if (scheme)
            scheme->drawCheckBox(drawPort, cell, port->isVisible(), UColor(kCheckBoxColor), kCheckBoxSize);
        break;
    case kStateColumn:
        // A connection alone is not enough: a port with two connections that carries the disabled
        // flag still shows as inactive.
        text.assign(port->getConnectionCount() == 0 || port->hasFlag(PPort::kDisabled) ? kTextInactive.getText()
                                                                                        : kTextActive.getText());
        break;
    default:
        break;
    }
    // The check box column leaves the text empty, so nothing is written over the box.
    if (!text.isEmpty())
        drawPort.drawString(text.text(), cell, kAlignLeft, kTextMargin);
    drawPort.setFont(saved);
    return true;
}

bool PPortSetupDef::onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard)
{
    PPort* port = getPort(row);
    UMatrixView* view = getMatrixView();
    if (!port || !view)
        return true;
    if (column == kShowAsColumn) {
        URect area(cell);
        area.inset(1, 0, 1, 1);
        // The editor starts with the same text the cell shows, so confirming it unchanged on an
        // unnamed port leaves the user name empty.
        const FString& shown = port->getUserName().isEmpty() ? port->getSystemNameString() : port->getUserName();
        auto* edit = new UTextEdit(area, kEditStyle, shown.text(), nullptr, 0);
        if (UScheme* scheme = schemeOf(view)) {
            edit->setFont(scheme->getFont(UScheme::kListFont));
            edit->setBrush(scheme->getBrush(kEditBrush));
        }
        edit->setAlignment(kAlignLeft);
        // Being the controller brings the typed text back to update().
        edit->setController(this, 0);
        view->setEditControl(edit, true);
        return true;
    }
    if (column == kVisibleColumn) {
        // Visibility is not toggled from the keyboard; false is returned here, while the other
        // paths return true.
        if (byKeyboard)
            return false;
        toggleVisible(port);
    }
    return true;
}

void PPortSetupDef::toggleVisible(PPort* port)
{
    // The rows are rebuilt when the visibility changes: keep the port.
    port->addRef();
    // Just hiding needs the check for connections; a hidden port is shown again without a
    // question.
    if (port->isVisible()) {
        // A merged port gathers every source; its connection may stay.
        CmArray used(0, 10);
        // The connections are gathered before any is cut, since disconnecting while walking the
        // port's own list by index could skip entries. With three connections, one of them merged,
        // two are collected, and those two are disconnected if the user agrees.
        for (int32 i = 0; i < port->getConnectionCount(); ++i) {
            PPort* connection = port->getConnection(i);
            if (connection && !connection->isOfSubtype("merged"))
                used.add(connection);
        }
        if (used.getCount() > 0) {
            // Any other answer leaves connections and visibility as they were. This early exit
            // must also give back the reference taken above.
            if (UAlert::show(kTextPortInUse.getText(), kTextHide.getText(), kTextCancel.getText()) != kHideButton) {
                port->release();
                return;
            }
            for (int32 i = 0; i < used.getCount(); ++i)
                port->disconnect(static_cast<PPort*>(used.at(i)));
        }
    }
    port->setVisible(!port->isVisible());
    port->release();
}
