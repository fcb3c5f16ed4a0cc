/*
 * Keeps a menu value equal to the number of the port that a watched port is connected to, and
 * offers other ports through a pop-up table. Changes arrive two ways: update hears the watched
 * port itself, and updateValues walks a shared list of live values when the registry changes. In
 * popup the menu is filled first, then measured, shown, picked from and emptied last, because the
 * table's definition, its column widths and the final pick all read the menu's entries. Ports are
 * kept in the menu as numbers and looked up again when needed, so a port that has gone is found as
 * null.
 */
#include "devices/PPortValue.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "containers/CmArray.h"
#include "containers/CmTOrderedArray.h"
#include "devices/PPort.h"
#include "devices/PPortRegistry.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/graphics/UTextDrawing.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UDesktop.h"

namespace {

UTranslatableString kTextNotConnected("Not Connected");

// The separator between groups of ports; never used for a port entry.
constexpr const char* kSeparatorText = "~-~";
// Connections named in the connections text before "..." stands for the rest.
constexpr int32 kNamedConnections = 2;
// The name column starts from this width, so it also holds when no text layout can be made and no
// title is measured.
constexpr int32 kMinNameColumnWidth = 100;
constexpr int32 kTextPadding = 10;

// Every PPortValue alive that follows the registry (copies do not).
CmArray& liveValues()
{
    // Made on first use, so the list exists for whichever value is constructed first. It holds
    // plain pointers: the destructor must take each value out again.
    static CmArray values(0, 10);
    return values;
}

// What a scheme-less program draws with.
int32 schemeMetric(int32 id)
{
    UScheme* scheme = UScheme::getScheme();
    return scheme ? scheme->getMetric(id) : UScheme::getDefaultMetric(id);
}

// The number 0 means no port and is never looked up. Callers must allow for null, both for 0 and
// for a port that has left the registry.
PPort* registeredPort(int32 number)
{
    PPortRegistry* registry = PPortRegistry::existingInstance();
    return registry && number != 0 ? registry->findPortByNumber(number) : nullptr;
}

// Calls visit(item) for each leaf of the menu in deep-index order, sub-menus
// included, in one pass.
template <typename Visit>
void forEachLeaf(const UMenu& menu, Visit&& visit)
{
    // An item with a sub-menu is not visited itself, only the leaves below it. popup counts visits
    // to get a table row, so this order must stay the same as the one getItemAtDeepIndex uses.
    for (int32 i = 0; i < menu.getItemCount(); ++i) {
        UMenuItem* item = menu.getItem(i);
        if (!item)
            continue;
        if (UMenu* sub = item->getSubMenu())
            forEachLeaf(*sub, visit);
        else
            visit(item);
    }
}

// The usable bottom of the screen under the point.
int32 desktopBottomAt(const UPoint& point)
{
    URect area;
    UDesktop* desktop = UDesktop::getDesktop();
    if (desktop && desktop->getScreenRect(desktop->getScreenIndexAt(point), area, true))
        return area.bottom;
    return UDesktop::getDesktopRect().bottom;
}

}  // namespace

// Goes through the copy constructor, so a clone holds the port but is not in the live list.
CmObject* PPortValue::clone() const
{
    return new PPortValue(*this);
}

CmObject* PPortMenuItem::clone() const
{
    return new PPortMenuItem(*this);
}

// The copy points at the same port value and takes no reference to it, so it too must not outlive
// that value.
CmObject* PPortSelectionDef::clone() const
{
    return new PPortSelectionDef(*this);
}

// The query is narrowed before setPort, which then sets its direction from the watched port. With
// a null port the direction stays as the caller gave it.
PPortValue::PPortValue(PPort* watched, const PPortQuery& offered) : UMenuValue(nullptr, true), query(offered)
{
    query.excludeSubtype("alias");
    setPort(watched);
    liveValues().add(this);
}

// Takes its own reference, since the destructor gives one back through setPort. It neither joins
// the live list nor becomes a dependent of the port, so its number stays as copied, while getText
// still asks the port for its present connection.
PPortValue::PPortValue(const PPortValue& other) : UMenuValue(other), port(other.port), query(other.query)
{
    if (port)
        port->addRef();
}

// Leaves the live list first, so that no registry walk can reach a value that is being taken
// apart.
PPortValue::~PPortValue()
{
    liveValues().remove(this);
    setPort(nullptr);
}

// The pop-up face is a second base, so its pointer can differ from the object's own; the cast
// makes the adjustment. The reference added here belongs to the caller.
int32 PPortValue::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && IMenuPopupSelector::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IMenuPopupSelector*>(this);
        return 0;
    }
    return UMenuValue::queryInterface(iid, obj);
}

// ---- the port and the choice ---------------------------------------------------------

void PPortValue::setPort(PPort* watched)
{
    if (watched == port)
        return;
    if (port) {
        port->removeDependent(this);
        port->release();
    }
    port = watched;
    if (!port)
        return;
    port->addRef();
    port->addDependent(this);
    // An output port's connection is an input port, and the other way round.
    query.setDirection(port->isOutput() ? PPortQuery::kInputs : PPortQuery::kOutputs);
    if (PPort* connection = port->findRegisteredConnection(port))
        selectPort(connection);
}

PPort* PPortValue::getPort() const
{
    // Looks the number up each time instead of keeping a pointer, so a chosen port that was
    // unregistered gives null and not a dangling pointer.
    return registeredPort(getValue());
}

void PPortValue::selectPort(PPort* chosen)
{
    // An equal number is left alone, so repeated re-selection does not set the value again.
    const int32 number = chosen ? chosen->getPortNumber() : 0;
    if (getValue() != number)
        setValue(number);
}

void PPortValue::reselect()
{
    if (port)
        selectPort(port->findRegisteredConnection(port));
}

// Only compares and tells; the value itself is not changed here. For example, with the value at 0
// and the port now connected to port 7 the owner is told, while with the value already at 7
// nothing happens.
void PPortValue::checkSelection()
{
    if (!port)
        return;
    PPort* connection = port->findRegisteredConnection(port);
    if (getValue() != (connection ? connection->getPortNumber() : 0))
        notifyOwner();
}

void PPortValue::update(CmObject* subject, int32 code)
{
    // Code 1 from the watched port is the one change that matters here; other subjects and codes
    // are ignored.
    if (port && subject == static_cast<CmObject*>(port) && code == 1)
        reselect();
}

void PPortValue::updateValues(PPort* changed, int32 code)
{
    // An owner told of a change may drop values: walk a copy, skip the dead.
    CmArray& values = liveValues();
    CmArray walked(values);
    // A value that watches a port is updated only for a change of that port's type, while a value
    // without a port is updated for every change, as its chosen port may be of any type.
    const char* type = changed ? changed->getTypeName() : nullptr;
    for (int32 i = 0; i < walked.getCount(); ++i) {
        auto* value = static_cast<PPortValue*>(walked.at(i));
        if (values.indexOf(value) < 0)
            continue;
        if (!value->port || value->port->isOfType(type ? type : ""))
            value->updateFromRegistry(changed, code);
    }
}

void PPortValue::updateFromRegistry(PPort*, int32 code)
{
    // The owner may release the value while it is told.
    addRef();
    // A rename cannot alter which port is chosen, so the selection step is skipped and only the
    // signal below goes out.
    if (code != IPortRegistryNotification::kPortNameChanged) {
        const int32 before = getValue();
        if (port)
            reselect();
        else if (before != 0 && !getPort())
            selectPort(nullptr);  // the chosen port is gone
        // A choice that moved by itself is news for the owner, who acts on it.
        if (getValue() != before)
            notifyOwner();
    }
    // Sent even when the number stayed the same, because the shown name may have changed. The port
    // parameter is left unnamed above, so this name still means the inherited method.
    changed(1);
    release();
}

// ---- texts ----------------------------------------------------------------------------

const char* PPortValue::getEmptyText()
{
    return kTextNotConnected.getText();
}

void PPortValue::getText(FString& text) const
{
    // With a watched port the text comes from its live connection, not from the stored number, so
    // it is right even before the value has re-selected.
    PPort* shown = port ? port->findRegisteredConnection(port) : getPort();
    if (shown)
        shown->getDisplayName(text);
    else
        text.assign(getEmptyText());
}

bool PPortValue::getConnectionsText(PPort* port, FString& text)
{
    // A null port counts as having no connections, and the text is then left untouched. Three
    // connections A, B and C give "[ A ] [ B ] ...", while two give "[ A ] [ B ] " with no dots. A
    // null connection among the first two is skipped but still uses up its place.
    const int32 count = port ? port->getConnectionCount() : 0;
    if (count == 0)
        return false;
    text.assign("");
    FString name;
    for (int32 i = 0; i < count && i < kNamedConnections; ++i) {
        PPort* connection = port->getConnection(i);
        if (!connection)
            continue;
        connection->getDisplayName(name);
        text.append("[ ");
        text.appendString(name);
        text.append(" ] ");
    }
    if (count > kNamedConnections)
        text.append("...");
    return true;
}

// ---- the menu -------------------------------------------------------------------------

void PPortValue::buildMenu()
{
    PPortRegistry* registry = PPortRegistry::instance();
    // Sized for every registered port and for the one connection that may be added below.
    CmArray found(registry->countPorts() + 1, 10);
    registry->collectPorts(query, found);
    // What the port is connected to is offered even when the query would not.
    if (PPort* connection = port ? port->findRegisteredConnection(port) : nullptr)
        if (found.indexOf(connection) < 0)
            found.add(connection);
    CmTOrderedArray<PPortSorterT<PPortValueSorterComparer>> sorted(found.getCount(), 10);
    for (int32 i = 0; i < found.getCount(); ++i) {
        CmObject* element = found.at(i);
        if (element && element->isKindOf("PPort"))
            sorted.add(PPortSorterT<PPortValueSorterComparer>{static_cast<PPort*>(element)});
    }

    // Starting from an empty menu lets this be called again without doubling entries. Ports A and
    // B of one group and C of another give the rows "Not Connected", separator, A, B, separator,
    // C.
    UMenu* menu = getUMenu();
    menu->removeAllItems();
    menu->appendItem(getEmptyText(), 0, nullptr, nullptr, 0);
    if (sorted.getCount() > 0)
        menu->appendItem(kSeparatorText, 0, nullptr, nullptr, 0);
    FString name;
    // Null for the first port, so no second separator follows the one already put under "Not
    // Connected".
    PPort* previous = nullptr;
    for (int32 i = 0; i < sorted.getCount(); ++i) {
        PPort* entry = sorted.at(i).port;
        if (previous && !PStdPortSorterComparer::sameGroup(previous, entry))
            menu->appendItem(kSeparatorText, 0, nullptr, nullptr, 0);
        entry->getDisplayName(name);
        // Port names come from other programs: one named like the separator
        // text still shows as a port.
        menu->addItem(new PPortMenuItem(name.text(), entry->getPortNumber()));
        previous = entry;
    }
    updateRange();
}

void PPortValue::releaseMenu()
{
    getUMenu()->removeAllItems();
}

UColumnList* PPortValue::makeColumns()
{
    // Measured in place: the fonts are this call's own copies.
    UFont plain;
    if (UScheme* scheme = UScheme::getScheme())
        plain = scheme->getFont(UScheme::kListFont);
    // Every title is measured in bold although only the chosen one is drawn so; the column then
    // fits whichever port is chosen.
    UFont bold(plain);
    bold.addStyle(UFont::kBold);
    const int32 rowHeight = schemeMetric(UScheme::kListRowHeight);
    int32 nameWidth = kMinNameColumnWidth;
    int32 connectionsWidth = 0;
    // The ports by number, looked up once rather than once per entry: one
    // sorted block, searched by halves.
    std::vector<std::pair<int32, PPort*>> byNumber;
    // The pointers gathered here are used only within this call, while the registry's ports stay
    // as they are.
    if (PPortRegistry* registry = PPortRegistry::existingInstance()) {
        byNumber.reserve(size_t(registry->countPorts()));
        for (int32 i = 0; i < registry->countPorts(); ++i)
            if (PPort* port = registry->getPort(i))
                byNumber.emplace_back(port->getPortNumber(), port);
        std::sort(byNumber.begin(), byNumber.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const auto portOf = [&byNumber](int32 number) -> PPort* {
        // The search stops at the first number not below the wanted one, so the equality test is
        // needed: with ports 3 and 8, asking for 5 lands on 8 and must give null.
        const auto found = std::lower_bound(byNumber.begin(), byNumber.end(), number,
                                            [](const auto& entry, int32 wanted) { return entry.first < wanted; });
        return found != byNumber.end() && found->first == number ? found->second : nullptr;
    };
    // One pass per font, each with its layout in hand: making the other
    // font's layout could retire the first one's.
    tw::platform::TextLayout* layout = nullptr;
    if (bold.createTextLayout(layout))
        forEachLeaf(*getUMenu(), [&](UMenuItem* item) {
            // The row height is added because drawCell keeps a square of that size for the check
            // mark. A title 120 wide with rows of 18 needs 120 + 18 + 10 = 148.
            if (!item->isSeparator())
                nameWidth = std::max(nameWidth, UTextDrawing::getStringWidth(*layout, bold, item->getTitle()) +
                                                    rowHeight + kTextPadding);
        });
    FString connections;
    if (plain.createTextLayout(layout))
        forEachLeaf(*getUMenu(), [&](UMenuItem* item) {
            if (item->isSeparator())
                return;
            PPort* found = portOf(item->getTag());
            if (found && getConnectionsText(found, connections))
                connectionsWidth = std::max(connectionsWidth,
                                            UTextDrawing::getStringWidth(*layout, plain, connections.text()) + kTextPadding);
        });
    auto* columns = new UColumnList;
    columns->addColumn(nameWidth, nullptr, -1, 0);
    // With no connections to show the table has a single column, and drawCell is then not asked
    // for the second.
    if (connectionsWidth > 0)
        columns->addColumn(connectionsWidth, nullptr, -1, 0);
    return columns;
}

// ---- the pop-up -----------------------------------------------------------------------

int32 PPortValue::popup(UPoint* where)
{
    if (!where)
        return false;
    // The owner may let the value go while it hears the pick.
    addRef();
    // Must come before the row count and makeColumns, which both read the filled menu.
    buildMenu();
    UMenu* menu = getUMenu();
    const int32 rows = menu->countItemsDeep();
    // At least 1, because the height is divided by it below.
    const int32 rowHeight = std::max(1, schemeMetric(UScheme::kListRowHeight));
    const int32 margin = schemeMetric(UScheme::kMargin);
    UColumnList* columns = makeColumns();
    int32 width = columns->getVisibleWidth();
    int32 height = rows * rowHeight + margin;
    uint64 style = kPopupStyle;

    // Fitting above the desktop's bottom: the table moves up until the
    // least number of rows fits; when all do not fit it scrolls.
    UPoint point(*where);
    const int32 bottom = desktopBottomAt(point);
    if (bottom < point.v + height) {
        // With rows of 20, a margin of 4, the bottom at 1000, the point at 900 and 30 rows, only 4
        // rows fit. The table moves up to 1000 - 240 - 4 = 756, where 12 fit; 30 still do not, so
        // the height becomes 12 * 20 + 4 = 244 and the table scrolls.
        const int32 least = std::min(rows, kLeastRows);
        if ((bottom - point.v - margin) / rowHeight < least)
            point.v = bottom - least * rowHeight - margin;
        if (bottom < point.v + height) {
            const int32 visible = std::max(1, (bottom - point.v - margin) / rowHeight);
            height = visible * rowHeight + margin;
            // Widened by the scroll bar, so that the bar does not cover part of the columns.
            width += schemeMetric(UScheme::kScrollBarWidth);
            style = kScrollingPopupStyle;
        }
    }

    auto* definition = new PPortSelectionDef(this);
    auto* view = new UMatrixView(URect(0, 0, width, height), style, definition, columns, 0, 0);
    // The rows are as tall as the frame was measured with, so every row the
    // frame counted shows.
    view->setRowHeight(rowHeight);
    view->setRowCount(rows);

    // The row shown first: the chosen port, else the first free port.
    int32 focus = 0;
    if (PPort* chosen = getPort()) {
        focus = std::max(0, menu->getDeepIndexOf(menu->findItemByTag(chosen->getPortNumber())));
    } else {
        int32 row = 0;
        int32 free = -1;
        // Separators are not candidates but still count as rows, or the index would drift from the
        // table's. When every port is taken, free stays -1 and the focus falls on row 0, "Not
        // Connected".
        forEachLeaf(*menu, [&](UMenuItem* item) {
            PPort* candidate = free < 0 && !item->isSeparator() ? registeredPort(item->getTag()) : nullptr;
            if (candidate && candidate->getConnectionCount() == 0)
                free = row;
            ++row;
        });
        focus = std::max(0, free);
    }
    view->selectRow(focus);
    view->showCell(0, focus);

    bool picked = false;
    {
        // The inner block ends the selector's life before the view it works on is released.
        PPortPopupSelector selector(view);
        int32 row = -1;
        int32 column = -1;
        if (selector.popup(point, &row, &column, 0)) {
            UMenuItem* item = menu->getItemAtDeepIndex(row);
            // A separator can still come back when no port row follows it, so it is refused here.
            if (item && !item->isSeparator()) {
                // The edit may make the owner drop this value; the reference taken at the top
                // keeps it and its menu alive for the steps below.
                beginEdit();
                edit(item->getTag());
                endEdit();
                picked = true;
            }
        }
    }
    // The view goes first, since its definition reads the menu, then the menu is emptied, and the
    // value's own reference goes last. Nothing after that may touch a member, so the result is a
    // local.
    view->release();
    releaseMenu();
    release();
    return picked;
}

// ---- the pop-up's table ---------------------------------------------------------------

bool PPortSelectionDef::updateRowCount()
{
    UMatrixView* view = getMatrixView();
    if (view && value)
        view->setRowCount(value->getUMenu()->countItemsDeep());
    return true;
}

void PPortSelectionDef::setMatrixView(UMatrixView* view)
{
    // The base call comes first, because updateRowCount asks for the view through getMatrixView.
    UMatrixDef::setMatrixView(view);
    updateRowCount();
}

bool PPortSelectionDef::isSelectableRow(int32 row) const
{
    UMenuItem* item = value ? value->getUMenu()->getItemAtDeepIndex(row) : nullptr;
    return item && !item->isSeparator();
}

bool PPortSelectionDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    UMenuItem* item = value ? value->getUMenu()->getItemAtDeepIndex(row) : nullptr;
    if (!item)
        return false;
    if (item->isSeparator()) {
        // The line runs one unit past both edges, so the pieces drawn in neighbouring cells meet.
        // A cell with its top at 40 and a height of 18 gets it at 49.
        const int32 middle = cell.top + cell.getHeight() / 2;
        port.setPen(UPen(UColor::kBlack));
        port.moveTo(UPoint(cell.left - 1, middle));
        port.lineTo(UPoint(cell.right + 1, middle));
        return true;
    }
    PPort* shown = registeredPort(item->getTag());
    // The test for null matters: without it "Not Connected", which has no port, would equal an
    // empty choice and be drawn as chosen.
    const bool chosen = shown && shown == value->getPort();
    if (column == 0) {
        URect text(cell);
        if (chosen)
            drawCheckMark(port, cell);
        // The text is moved right in every row, marked or not, so that the names line up.
        text.left += cell.getHeight();
        // The drawing port is used for other cells too, so its font is kept here and put back
        // after the title.
        const UFont saved(port.getFont());
        if (chosen) {
            UFont bold(saved);
            bold.addStyle(UFont::kBold);
            port.setFont(bold);
        }
        port.drawString(item->getTitle(), text, 1, 0);
        port.setFont(saved);
    } else if (column == 1) {
        FString connections;
        if (PPortValue::getConnectionsText(shown, connections))
            port.drawString(connections.text(), cell, 1, 0);
    }
    return true;
}

void PPortSelectionDef::drawCheckMark(UDrawPort& port, const URect& cell)
{
    // The mark sits in a square as wide as the row is high, and its strokes have fixed offsets
    // from the square's lower left corner. For a cell at 0, 0 with a height of 18, the inset
    // square has left 1 and bottom 17, so the strokes run from 3, 9 to 7, 13 and from 6, 13 to 13,
    // 6.
    URect square(cell.left, cell.top, cell.left + cell.getHeight(), cell.bottom);
    square.inset(1, 1);
    const int32 side = square.getHeight();
    const int32 left = square.left + (square.getWidth() - side) / 2;
    const int32 bottom = square.bottom;
    UPen pen(port.getFont().getColor());
    pen.setWidth(2);
    port.setPen(pen);
    port.moveTo(UPoint(left + 2, bottom - 8));
    port.lineTo(UPoint(left + 6, bottom - 4));
    port.moveTo(UPoint(left + 5, bottom - 4));
    port.lineTo(UPoint(left + 12, bottom - 11));
}

// ---- picking ---------------------------------------------------------------------------

bool PPortPopupSelector::hitTest(const UPoint& where, int32* row, int32* column)
{
    if (!UMatrixPopupSelector::hitTest(where, row, column))
        return false;
    auto* matrix = static_cast<UMatrixView*>(getView());
    UMatrixDef* definition = matrix->getMatrixDef();
    if (definition && definition->isKindOf("PPortSelectionDef")) {
        auto* ports = static_cast<PPortSelectionDef*>(definition);
        // The last row bounds the walk, so it ends even when no selectable row follows. With a
        // separator at row 4 and a port at row 5, a hit on 4 becomes 5.
        const int32 last = matrix->getRowCount() - 1;
        while (*row < last && !ports->isSelectableRow(*row))
            ++*row;
    }
    return true;
}
