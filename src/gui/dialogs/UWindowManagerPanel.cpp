/*
 * Lets the user edit the window manager's workspaces and layouts in two tables, with buttons and
 * switches bound to tagged values. The tables keep no copy of the lists: a definition reads rows
 * from the manager whenever it draws, and passes edits back by row index. A changed value reaches
 * the panel's update, which calls the manager; the manager's own change notice comes back to the
 * same method and refreshes both tables. Because rows are plain positions, row counts and
 * selections have to be brought up to date after entries are added or removed.
 */
#include "gui/dialogs/UWindowManagerPanel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/FDefaultPool.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/dialogs/UWindowLayout.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UValue.h"
#include "gui/views/UAlert.h"
#include "gui/views/UKeyCode.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

// Made by name, a complete organiser.
CM_REGISTER_CLASS(UWindowManagerPanel, CmObject, 0);

namespace {

UTranslatableString textOrganizeTitle("Organize Workspaces");
UTranslatableString textName("Name");
UTranslatableString textLocked("Locked");
UTranslatableString textID("ID");
UTranslatableString textUndefined("Undefined");
UTranslatableString textRowNotFound("Not found");
UTranslatableString textActiveNotRemoved("The active workspace cannot be removed!");
UTranslatableString textOK("OK");
UTranslatableString textPresetsInProject("Workspace Presets (in Project)");
UTranslatableString textPresetsGlobal("Workspace Presets (Global)");

constexpr uint64 kTableStyle = 0x0908001A;
constexpr uint8 kReturnKey = 4;
constexpr uint8 kEscapeKey = 6;
constexpr uint8 kEnterKey = 19;

// Indexed by value tag: the constructor registers each name under its position, and findValue
// searches by name. The order must therefore follow the tags, and a missing entry would leave a
// null pointer that findValue hands to strcmp.
const char* const kValueNames[UWindowManagerPanel::kValueCount] = {
    "newWorkspace", "removeWorkspace", "activateWorkspace", "newLayout", "removeLayout",
    "restoreLayout", "useIDs", "keepOpen", "projectLayouts", "ok",
    "layout2workspace", "workspace2layout", "autoInstantiateLayouts"};

UWindowManager* manager()
{
    return UWindowManager::instance();
}

UWindowLayout* rowLayout(UWindowManagerDef::Kind kind, int32 row)
{
    // For layouts the row counts in the list in use, so the same row can mean another layout once
    // project layouts are switched on or off. Callers handle a null answer.
    return kind == UWindowManagerDef::kWorkspaces ? manager()->getWorkspace(row) : manager()->getLayout(row);
}

UWindow* panelOf(UMatrixView* view)
{
    UView* window = view ? view->getWindow() : nullptr;
    return window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
}

}  // namespace

// ---- the table definition -------------------------------------------------------------------

UWindowManagerDef::UWindowManagerDef(Kind tableKind, UValue* keepOpenValue) : kind(tableKind), keepOpen(keepOpenValue)
{
    // The definition holds its own reference to the switch value, released in the destructor; null
    // is allowed and makes performRow close the panel.
    if (keepOpen)
        keepOpen->addRef();
}

UWindowManagerDef::UWindowManagerDef(const UWindowManagerDef& other)
    : UMatrixDef(other), kind(other.kind), keepOpen(other.keepOpen)
{
    // A copy shares the value and needs a reference of its own, or two destructors would release a
    // single one.
    if (keepOpen)
        keepOpen->addRef();
}

UWindowManagerDef::~UWindowManagerDef()
{
    if (keepOpen)
        keepOpen->release();
}

CmObject* UWindowManagerDef::clone() const
{
    return new UWindowManagerDef(*this);
}

int32 UWindowManagerDef::countRows() const
{
    return kind == kWorkspaces ? manager()->countWorkspaces() : manager()->countLayouts();
}

bool UWindowManagerDef::updateRowCount()
{
    // Has to run after the lists change in length; the view keeps its own row count and does not
    // ask the manager for it.
    if (UMatrixView* view = getMatrixView())
        view->setRowCount(countRows());
    return true;
}

const char* UWindowManagerDef::getCellText(int32 row)
{
    UWindowLayout* layout = rowLayout(kind, row);
    // The text comes straight from the layout's name, so it should be used at once and not kept
    // across a rename or removal.
    return layout ? layout->getName().text() : textRowNotFound.getText();
}

bool UWindowManagerDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    UMatrixView* view = getMatrixView();
    UScheme* scheme = view ? view->getScheme() : nullptr;
    UWindowLayout* layout = rowLayout(kind, row);
    const bool ids = manager()->usesLayoutIDs();
    // Changes a copy of the port's font and sets it back on the port, so the dimming applies to
    // the text drawn after it. Without a scheme the text keeps its colour.
    auto dimmed = [&](bool on) {
        if (on && scheme) {
            UFont font(port.getFont());
            font.setColor(scheme->getColor(7));
            port.setFont(font);
        }
    };
    switch (column) {
    case kNumberColumn: {
        // The active workspace is recognised by identity, not by name, so two workspaces with
        // equal names are told apart. The fill goes first, as the number is drawn over it.
        if (kind == kWorkspaces && layout && layout == manager()->getActiveWorkspace() && scheme) {
            port.setBrush(scheme->getBrush(19));
            port.fillRect(cell);
        }
        // Shows which number the commands go by: with layout IDs in use the position is dimmed
        // here, otherwise the ID column is.
        dimmed(kind == kWorkspaces && ids);
        URect text(cell);
        text.right -= 3;
        port.drawString(std::to_string(row + 1).c_str(), text, 4, 0);
        break;
    }
    case kNameColumn: {
        URect text(cell);
        text.left += 3;
        port.drawString(getCellText(row), text, 0, 0);
        break;
    }
    case kLockColumn: {
        if (!layout)
            break;
        // The box is a square of at most 10: a cell 16 high gives side 10 with 3 above and below,
        // and a cell 11 high gives side 9. The rectangle starts with its corner only; right and
        // bottom are derived from that.
        const int32 side = cell.getHeight() > 12 ? 10 : cell.getHeight() - 2;
        URect box(cell.left + (cell.getWidth() - side) / 2, cell.top + (cell.getHeight() - side) / 2, 0, 0);
        box.right = box.left + side;
        box.bottom = box.top + side;
        if (scheme)
            port.setBrush(scheme->getBrush(28));
        port.fillRect(box);
        port.drawRect(box);
        // The cross is drawn after the box is filled, or the fill would cover it. Its ends stay 2
        // inside the edges.
        if (layout->isLocked()) {
            UPen pen(scheme ? scheme->getColor(18) : UColor(UColor::kBlack));
            pen.setWidth(2);
            port.setPen(pen);
            port.moveTo(UPoint(box.left + 2, box.top + 2));
            port.lineTo(UPoint(box.right - 2, box.bottom - 2));
            port.moveTo(UPoint(box.right - 2, box.top + 2));
            port.lineTo(UPoint(box.left + 2, box.bottom - 2));
        }
        break;
    }
    case kIDColumn: {
        const int32 id = layout ? layout->getID() : -1;
        // A negative ID means none. It shows as "-" while IDs are in use and as an empty cell
        // otherwise.
        std::string text = id >= 0 ? std::to_string(id) : (ids ? "-" : "");
        dimmed(!ids);
        URect area(cell);
        area.left += 3;
        port.drawString(text.c_str(), area, 0, 0);
        break;
    }
    default:
        break;
    }
    return true;
}

void UWindowManagerDef::performRow(int32 row)
{
    if (kind == kWorkspaces)
        manager()->activateWorkspace(row);
    else
        manager()->restoreLayout(row);
    UWindow* panel = panelOf(getMatrixView());
    // Without a switch value, or with it off, the panel closes once the entry has been applied.
    if (!keepOpen || keepOpen->getValue() < 1) {
        if (panel)
            UWindow::postClose(panel);
        return;
    }
    if (UController* controller = UController::getController())
        if (UWindow* front = controller->getActiveWindow())
            front->redrawWindow(false);
    // Raised last, so the panel ends up in front of windows that the new arrangement has moved or
    // opened.
    if (panel)
        panel->bringToFront();
}

// Turns a pop-up position into an ID: position 2 gives 1, position 10 gives 9, and position 0 or
// below gives -1, which clears the ID.
void UWindowManagerDef::chooseID(int32 row, int32 popupIndex)
{
    // The pop-up: "Undefined", a separator, then "1" to "9".
    const int32 id = popupIndex <= 0 ? -1 : popupIndex - 1;
    if (kind == kWorkspaces)
        manager()->setWorkspaceID(row, id);
    else
        manager()->setLayoutID(row, id);
}

void UWindowManagerDef::editName(int32 row)
{
    UMatrixView* view = getMatrixView();
    URect cell;
    // Does nothing without a view, a layout at that row or a rectangle for the cell, so callers
    // need not check the row first.
    if (!view || !rowLayout(kind, row) || !view->getCellRect(kNameColumn, row, cell))
        return;
    cell.left += 3;
    // The row travels in the editor's tag: row 4 opens with kNameTag + 4, and update subtracts
    // kNameTag to find the row again. The shift of 3 above lines the editor up with the text drawn
    // by drawCell.
    view->openTextEditor(cell, getCellText(row), this, kNameTag + row, 0);
}

void UWindowManagerDef::editID(int32 row)
{
    UMatrixView* view = getMatrixView();
    UWindowLayout* layout = rowLayout(kind, row);
    URect cell;
    if (!view || !layout || !view->getCellRect(kIDColumn, row, cell))
        return;
    // An undefined ID opens as an empty field; leaving it empty reads back as -1 in update, so the
    // ID stays undefined.
    const std::string text = layout->getID() >= 0 ? std::to_string(layout->getID()) : "";
    view->openTextEditor(cell, text.c_str(), this, kIDTag + row, 0);
}

bool UWindowManagerDef::onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard)
{
    UMatrixView* view = getMatrixView();
    if (row < 0 || !view)
        return false;
    UController* controller = UController::getController();
    // A keyboard action never counts as a double click, even when it follows a click closely. That
    // is why the number column does nothing by keyboard here; onKey handles Return and Enter
    // instead.
    const bool doubleClick = !byKeyboard && controller && controller->isDoubleClick();
    switch (column) {
    case kNumberColumn:
        if (doubleClick)
            performRow(row);
        return true;
    case kNameColumn:
        if (byKeyboard || doubleClick)
            editName(row);
        return true;
    case kLockColumn:
        if (byKeyboard)
            return false;
        // One click toggles every selected row, not just the one clicked, and each row flips on
        // its own: a mixed selection stays mixed. Keyboard actions are refused before this point.
        for (int32 r = countRows() - 1; r >= 0; --r)
            if (view->isRowSelected(r)) {
                if (kind == kWorkspaces)
                    manager()->toggleWorkspaceLock(r);
                else
                    manager()->toggleLayoutLock(r);
            }
        return true;
    case kIDColumn: {
        // IDs can be picked only with the mouse and only while they are in use; otherwise the
        // action is reported as not handled.
        if (byKeyboard || !manager()->usesLayoutIDs())
            return false;
        UWindowLayout* layout = rowLayout(kind, row);
        if (!layout)
            return true;
        auto* menu = new UMenu;
        menu->appendItem(textUndefined.getText(), 0, nullptr, nullptr, UMenuItem::kEnabled);
        menu->appendItem(UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
        for (int32 n = 1; n <= 9; ++n)
            menu->appendItem(std::to_string(n).c_str(), n, nullptr, nullptr, UMenuItem::kEnabled);
        // The inverse of chooseID: "Undefined" and the separator take positions 0 and 1, so ID 3
        // sits at position 4. An ID outside 1 to 9 has no item and preselects "Undefined".
        const int32 current = layout->getID() >= 1 && layout->getID() <= 9 ? layout->getID() + 1 : 0;
        UPoint where(cell.left, cell.bottom);
        // The pop-up wants screen coordinates, while the cell is given in those of the table's
        // client view. It opens at the cell's lower left corner.
        view->getClient()->localToGlobal(where);
        int32 tag = -1;
        const int32 chosen = menu->popup(where, current, &tag, current);
        menu->release();
        // A negative answer means no choice was made and leaves the ID as it was; position 0 is a
        // real choice that clears it.
        if (chosen >= 0)
            chooseID(row, chosen);
        return true;
    }
    default:
        return false;
    }
}

bool UWindowManagerDef::onKey(const UKeyCode& key)
{
    UMatrixView* view = getMatrixView();
    if (!view)
        return false;
    if (key.virtualKey == kReturnKey || key.virtualKey == kEnterKey) {
        // Only the first selected row is applied, since one arrangement would replace the other.
        // The key counts as used even with nothing selected.
        if (const int32 row = view->getFirstSelectedRow(); row >= 0)
            performRow(row);
        return true;
    }
    if (key.virtualKey == kEscapeKey) {
        if (UWindow* panel = panelOf(view))
            UWindow::postClose(panel);
        return true;
    }
    return false;
}

void UWindowManagerDef::update(CmObject* changedObject, int32 message)
{
    // Text editors opened by editName and editID report back here through a string value;
    // everything else belongs to the base class.
    if (!changedObject || !changedObject->isKindOf("UStringValue")) {
        UMatrixDef::update(changedObject, message);
        return;
    }
    auto* value = static_cast<UValue*>(changedObject);
    const int32 tag = value->getTag();
    FString text;
    value->getText(text);
    // Each kind of edit owns a range of 1000 tags, matching the manager's kMaxLayouts, so rows 0
    // to 999 can be told apart. The two bases must lie at least 1000 apart.
    if (tag >= kNameTag && tag < kNameTag + 1000) {
        const int32 row = tag - kNameTag;
        if (kind == kWorkspaces)
            manager()->renameWorkspace(row, text.text());
        else
            manager()->renameLayout(row, text.text());
    } else if (tag >= kIDTag && tag < kIDTag + 1000) {
        const int32 row = tag - kIDTag;
        char* end = nullptr;
        const long read = std::strtol(text.text(), &end, 10);
        // "7" gives 7 and "12x" gives 12, because reading stops at the first other character. Text
        // without a leading number, or a number outside int32, gives -1.
        const int32 id = end == text.text() || read < INT32_MIN || read > INT32_MAX ? -1 : int32(read);
        if (kind == kWorkspaces)
            manager()->setWorkspaceID(row, id);
        else
            manager()->setLayoutID(row, id);
    }
}

// ---- the panel ------------------------------------------------------------------------------

UWindowManagerPanel::UWindowManagerPanel()
    : UPanel(URect(100, 100, 400, 400), 0x430D3, textOrganizeTitle.getText())
{
    UWindowManager* windows = manager();
    // The values must exist before the template is built: makeTable passes the keep-open value to
    // its definition, and updateTitle reads the project switch without a null check.
    for (int32 tag = 0; tag < kValueCount; ++tag)
        values.newValue(this, tag, kValueNames[tag]);
    getValue(kUseIDs)->setValue(windows->usesLayoutIDs() ? 1 : 0);
    getValue(kKeepOpen)->setValue(1);
    getValue(kProjectLayouts)->setValue(windows->usesProjectLayouts() ? 1 : 0);
    getValue(kAutoInstantiate)->setValue(windows->autoInstantiates() ? 1 : 0);

    // The panel passes itself to the wizard, so its createView can supply the tables and
    // onViewCreated can pick out the title label. Without a wizard or template the panel stays
    // empty, and the methods that use the tables allow for null.
    if (UIWizard* wizard = UIWizard::instance())
        if (UView* content = wizard->createTemplateView("WindowManagerPanel", this, nullptr)) {
            addSubView(content);
            UScheme* scheme = getScheme();
            // Without a scheme every metric is 0, and the size limits below fall back to their
            // constants, 60 by 150 at the least.
            auto metric = [scheme](int32 id) { return scheme ? scheme->getMetric(id) : 0; };
            const int32 m0 = metric(0);
            const URect inner = content->getFrame();
            // Adds the margin on both sides: content of 300 by 400 with a margin of 8 makes the
            // panel 316 by 416.
            setSize(UPoint(inner.getWidth() + 2 * m0, inner.getHeight() + 2 * m0));
            content->setSizeMode(0xF00);
            setSizeLimits(URect(3 * metric(2) + 6 * m0 + 60, 2 * metric(9) + 2 * metric(1) + 12 * m0 + 150,
                                6 * metric(2) + 10 * m0 + 140, 10000));
        }
    windows->addDependent(this);
}

UWindowManagerPanel::~UWindowManagerPanel()
{
    if (UValue* keep = getValue(kKeepOpen))
        FDefaultPool::instance()->setInt("Window Manager", "Keep Open", keep->getValue() >= 1 ? 1 : 0);
    // Uses findInstance, not instance(), because the manager may already have been deleted at
    // shut-down and must not be made again just to remove a dependent.
    if (UWindowManager* windows = UWindowManager::findInstance())
        windows->removeDependent(this);
    if (titleLabel)
        titleLabel->release();
}

bool UWindowManagerPanel::isA(const char* name) const
{
    return name && std::strcmp(name, "UWindowManagerPanel") == 0;
}

bool UWindowManagerPanel::isKindOf(const char* name) const
{
    return UWindowManagerPanel::isA(name) || UPanel::isKindOf(name);
}

CmObject* UWindowManagerPanel::clone() const
{
    // A panel cannot be copied; callers of clone have to expect null.
    return nullptr;
}

UValue* UWindowManagerPanel::getValue(int32 tag) const
{
    // Answers null for a tag out of range and for an object that is not a UValue, so press can
    // take any tag.
    CmObject* value = tag >= 0 && tag < kValueCount ? values.valueAt(tag) : nullptr;
    return value && value->isKindOf("UValue") ? static_cast<UValue*>(value) : nullptr;
}

UValue* UWindowManagerPanel::findValue(const char* name)
{
    for (int32 tag = 0; name && tag < kValueCount; ++tag)
        if (std::strcmp(name, kValueNames[tag]) == 0)
            return getValue(tag);
    return nullptr;
}

UMatrixView* UWindowManagerPanel::makeTable(UWindowManagerDef::Kind kind, const URect& frame)
{
    // A reference to the member itself, so the assignment below fills in workspaceTable or
    // layoutTable. A template that names the same list twice gets null for the second one.
    UMatrixView*& table = kind == UWindowManagerDef::kWorkspaces ? workspaceTable : layoutTable;
    if (table)
        return nullptr;
    auto* columns = new UColumnList;
    columns->addColumn(25, "#", 15, 0);
    columns->addColumn(185, textName.getText(), 50, 0);
    columns->addColumn(55, textLocked.getText(), 15, 0);
    if (kind == UWindowManagerDef::kWorkspaces)
        columns->addColumn(25, textID.getText(), 15, 0);
    auto* definition = new UWindowManagerDef(kind, getValue(kKeepOpen));
    table = new UMatrixView(frame, kTableStyle, definition, columns, 16, 0);
    UWindowManager* windows = manager();
    if (kind == UWindowManagerDef::kWorkspaces) {
        table->setRowCount(windows->countWorkspaces());
        // The row count is set first, since the row to select has to exist. A negative index means
        // that nothing is active or current, and no row is selected.
        if (const int32 active = windows->getActiveWorkspaceIndex(); active >= 0)
            table->selectRow(active);
    } else {
        table->setRowCount(windows->countLayouts());
        if (const int32 current = windows->getCurrentLayoutIndex(); current >= 0)
            table->selectRow(current);
    }
    return table;
}

UView* UWindowManagerPanel::createView(FViewNode* node, UIDescription*)
{
    const char* name = node ? node->getName() : nullptr;
    if (!name)
        return nullptr;
    // The names are those used in the template; null for any other name means the panel has no
    // view of its own to offer.
    if (std::strcmp(name, "workspaceList") == 0)
        return makeTable(UWindowManagerDef::kWorkspaces, node->getRect());
    if (std::strcmp(name, "layoutList") == 0)
        return makeTable(UWindowManagerDef::kLayouts, node->getRect());
    return nullptr;
}

UView* UWindowManagerPanel::onViewCreated(UView* view, FViewNode* node)
{
    // The label is found by its template name, and the type is checked before the cast. The view
    // is handed back unchanged in every case.
    if (view && node && node->getName() && std::strcmp(node->getName(), "layoutsTitle") == 0 &&
        view->isKindOf("ULabel"))
        setTitleLabel(static_cast<ULabel*>(view));
    return view;
}

void UWindowManagerPanel::setTitleLabel(ULabel* label)
{
    // The new label gains its reference before the old one is released, so setting the same label
    // again cannot destroy it in between.
    if (label)
        label->addRef();
    if (titleLabel)
        titleLabel->release();
    titleLabel = label;
    updateTitle();
}

void UWindowManagerPanel::updateTitle()
{
    if (titleLabel)
        titleLabel->setName(getValue(kProjectLayouts)->getValue() >= 1 ? textPresetsInProject.getText()
                                                                       : textPresetsGlobal.getText());
}

void UWindowManagerPanel::refreshTables()
{
    // The count is renewed before the redraw is requested, so a table is not drawn with rows that
    // have gone. A table the template left out is skipped.
    for (UMatrixView* table : {workspaceTable, layoutTable})
        if (table) {
            if (UMatrixDef* definition = table->getMatrixDef())
                definition->updateRowCount();
            table->invalidate(table->getBounds());
        }
    invalidate(getBounds());
}

void UWindowManagerPanel::closeUnlessKept()
{
    if (getValue(kKeepOpen)->getValue() < 1)
        UWindow::postClose(this);
}

void UWindowManagerPanel::press(int32 tag, int32 value)
{
    // Works through the value rather than calling the manager, so a press takes the same route as
    // the control bound to that tag.
    if (UValue* target = getValue(tag))
        target->edit(value);
}

void UWindowManagerPanel::createEntry(bool workspace)
{
    UMatrixView* table = workspace ? workspaceTable : layoutTable;
    if (!table)
        return;
    UWindowManager* windows = manager();
    // The manager is told not to ask for a name; the name is edited in the new row instead. A
    // negative index means that no entry was made, and the table is left alone.
    const int32 index = workspace ? windows->newWorkspace(false) : windows->newLayout(false);
    if (index < 0)
        return;
    // The order matters: the row must be counted before it can be selected, and scrolled into view
    // before editName, which gives up when the cell has no rectangle. The cast below relies on
    // makeTable giving its tables a UWindowManagerDef.
    table->setRowCount(workspace ? windows->countWorkspaces() : windows->countLayouts());
    table->deselectAll();
    table->selectRow(index);
    table->showCell(UWindowManagerDef::kNameColumn, index);
    if (auto* definition = static_cast<UWindowManagerDef*>(table->getMatrixDef()))
        definition->editName(index);
}

void UWindowManagerPanel::removeSelected(UMatrixView* table, bool inWorkspaces)
{
    if (!table)
        return;
    UWindowManager* windows = manager();
    const int32 rows = inWorkspaces ? windows->countWorkspaces() : windows->countLayouts();
    // Runs from the last row to the first, because a removal moves the later entries up: with rows
    // 1 and 3 selected, removing 1 first would put the old row 3 at 2.
    for (int32 row = rows - 1; row >= 0; --row) {
        if (!table->isRowSelected(row))
            continue;
        if (!inWorkspaces) {
            windows->removeLayout(row);
            continue;
        }
        // A refused workspace is reported and the loop goes on, so the other selected ones are
        // still removed.
        if (!windows->removeWorkspace(row))
            UAlert::show(textActiveNotRemoved.getText(), textOK.getText());
    }
    // The selection is cleared because the same indexes may now stand for other entries.
    table->deselectAll();
    table->setRowCount(inWorkspaces ? windows->countWorkspaces() : windows->countLayouts());
    table->invalidate(table->getBounds());
}

void UWindowManagerPanel::convertSelected(UMatrixView* table, bool toWorkspaces)
{
    // Both tables must exist, although rows are read from one alone. The count comes from the
    // source list, the one the passed table shows, and is taken once before the loop.
    if (!workspaceTable || !layoutTable)
        return;
    UWindowManager* windows = manager();
    const int32 rows = toWorkspaces ? windows->countLayouts() : windows->countWorkspaces();
    for (int32 row = 0; row < rows; ++row)
        if (table->isRowSelected(row)) {
            if (toWorkspaces)
                windows->layoutToWorkspace(row);
            else
                windows->workspaceToLayout(row);
        }
}

void UWindowManagerPanel::update(CmObject* changedObject, int32 message)
{
    UWindowManager* windows = manager();
    // Checked before the values: the manager's changed(0) arrives here after each updateMenus,
    // including those set off by this panel's own buttons.
    if (changedObject == windows) {
        refreshTables();
        return;
    }
    const int32 tag = values.indexOfValue(changedObject);
    if (tag < 0) {
        UPanel::update(changedObject, message);
        return;
    }
    UValue* value = getValue(tag);
    const bool isSwitch = tag == kUseIDs || tag == kKeepOpen || tag == kProjectLayouts || tag == kOK ||
                          tag == kAutoInstantiate;
    // A button's value changes on press and again on release; acting only at the maximum makes one
    // click count once. Switches must react in both directions, so they pass at any value, and OK
    // is treated the same way.
    if (!isSwitch && value->getValue() != value->getMax())
        return;
    const bool on = value->getValue() >= 1;
    switch (tag) {
    case kNewWorkspace:
        createEntry(true);
        break;
    case kNewLayout:
        createEntry(false);
        break;
    case kRemoveWorkspace:
        removeSelected(workspaceTable, true);
        break;
    case kRemoveLayout:
        removeSelected(layoutTable, false);
        break;
    case kActivateWorkspace:
    case kRestoreLayout: {
        UMatrixView* table = tag == kActivateWorkspace ? workspaceTable : layoutTable;
        const int32 row = table ? table->getFirstSelectedRow() : -1;
        if (row >= 0) {
            if (tag == kActivateWorkspace)
                windows->activateWorkspace(row);
            else
                windows->restoreLayout(row);
        }
        // Runs even when no row was selected, so the button then simply closes the panel unless it
        // is to be kept open.
        closeUnlessKept();
        break;
    }
    case kUseIDs:
        windows->setUseLayoutIDs(on);
        if (workspaceTable)
            workspaceTable->invalidate(workspaceTable->getBounds());
        break;
    case kProjectLayouts:
        windows->setUseProjectLayouts(on);
        // The switch changes which list the manager answers with, so the table needs the new
        // list's length as well as the new title.
        if (layoutTable)
            layoutTable->setRowCount(windows->countLayouts());
        updateTitle();
        break;
    case kOK:
        // Menus and dependents are brought up to date once more before the panel is asked to
        // close. The switches have already taken effect, so OK has nothing to apply, and closing
        // in another way does not undo them.
        windows->updateMenus();
        UWindow::postClose(this);
        break;
    case kLayoutToWorkspace:
        if (layoutTable)
            convertSelected(layoutTable, true);
        break;
    case kWorkspaceToLayout:
        if (workspaceTable)
            convertSelected(workspaceTable, false);
        break;
    case kAutoInstantiate:
        windows->setAutoInstantiate(on);
        break;
    default:
        break;
    }
}
