/*
 * Lets a user show, hide, reorder and resize the columns of a table in a modal dialog.
 * runChooseColumnsDialog builds the window from the skin text, the controller supplies the table
 * inside it, and the table's definition draws its rows straight from the working list and passes
 * clicks and selections back. Buttons and the width field report to update, which edits the
 * working list; change messages from that list come back to update too and repaint the dialog.
 * Each run ends in finish, which settles whether the edits or the saved state remain.
 */
#include "gui/layout/UColumnsController.h"

#include <cstring>

#include "containers/CmBitSet.h"
#include "frame/UController.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"

namespace {

constexpr const char* kTemplateName = "chooseColumnsDlg";
// Has to equal the view name in the template text below: createView recognises its table by this
// string.
constexpr const char* kTableName = "columns";
// Vertical scroll bar, border, selection, exclusive, always one selected,
// and a plain click selects without drag tracking.
constexpr uint64 kTableStyle = 0xB80012;
constexpr int32 kHeaderHeight = 16;
constexpr int32 kBoxSize = 13;
constexpr int32 kCheckBoxElement = 7;

// The dialog as the skin describes it, built by the view factory each time
// it runs; the template element gives the dialog its title.
constexpr const char* kTemplateText =
    "<skin><templates>"
    "<template name=\"chooseColumnsDlg\" title=\"Choose Columns\">"
    "<col style=\"equalsize\">"
    "<decor style=\"dialogframe\"><col>"
    "<row><label title=\"Select the columns you want to display.\"/></row>"
    "<row><view name=\"columns\" size=\"0,0,200,300\"/>"
    "<col margin=\"0\" style=\"equalsize\">"
    "<button name=\"up\" title=\"Move Up\"/><button name=\"down\" title=\"Move Down\"/>"
    "<button name=\"show\" title=\"Show\"/><button name=\"hide\" title=\"Hide\"/>"
    "</col></row>"
    "<row><label title=\"Width of selected column (in pixels):\"/>"
    "<edit name=\"width\" style=\"border\" size=\"0,0,40,0\"/></row>"
    "</col></decor>"
    "<align style=\"right\" attach=\"all\"><row attach=\"bottom left right\" margin=\"0\">"
    "<button name=\"ok\" title=\"OK\" attach=\"right\"/><button name=\"cancel\" title=\"Cancel\" attach=\"right\"/>"
    "</row></align>"
    "</col></template>"
    "</templates></skin>";

}  // namespace

// ---- UColumnsController ----

UColumnsController::UColumnsController(UColumnList* list, bool inPlace) : editInPlace(inPlace)
{
    // Whichever way the list comes, one reference to it belongs to the controller from here on.
    // The copy made below brings a second one, and the destructor releases both.
    if (list)
        list->addRef();
    else
        list = new UColumnList;
    // In both modes the edits go to workingList. savedList is the restore point when editing in
    // place and the destination of the result otherwise; finish depends on these roles.
    if (editInPlace) {
        workingList = list;
        savedList = new UColumnList(*list);
        savedList->operator=(*list);  // the backup keeps the width provider too
    } else {
        workingList = new UColumnList(*list);
        workingList->operator=(*list);
        savedList = list;
    }
    // Makes changes of the working list arrive in update. The destructor has to undo this before
    // releasing the list, because a caller's list can live longer than the controller.
    workingList->addDependent(this);

    // The names tie the values to the template's controls, and the tags are what update switches
    // on.
    newValue(this, kUp, "up");
    newValue(this, kDown, "down");
    newValue(this, kShow, "show");
    newValue(this, kHide, "hide");
    newValue(this, kOk, "ok");
    newValue(this, kCancel, "cancel");
    newIntValue(0, 10000, this, kWidth, "width");
}

UColumnsController::~UColumnsController()
{
    // A table that is still alive keeps its definition, whose pointer to this controller is not
    // counted. Clearing it makes later drawing and clicks return early instead of reaching a dead
    // object.
    if (listView)
        if (auto* definition = static_cast<UColumnsDef*>(listView->getMatrixDef()))
            definition->forgetController();
    // The values go first: their owner is this controller.
    removeAll();
    workingList->removeDependent(this);
    workingList->release();
    savedList->release();
}

// Starts again from the caller's list, which is workingList in place and savedList in copy mode.
// Edits not yet confirmed in copy mode are therefore not carried over.
CmObject* UColumnsController::clone() const
{
    return new UColumnsController(editInPlace ? workingList : savedList, editInPlace);
}

int32 UColumnsController::getSelectedRow() const
{
    return listView ? listView->getSelection().findFirstSet() : -1;
}

UView* UColumnsController::createView(FViewNode* node, UIDescription*)
{
    if (!node || std::strcmp(node->getName(), kTableName) != 0 || listView)
        return nullptr;
    // Column 0, 20 wide, holds the check box and column 1, 100 wide, the title; drawCell and
    // onCellAction rely on these positions.
    auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
    columns->addColumn(20, nullptr, -1, 0);
    columns->addColumn(100, nullptr, -1, 0);
    listView = new UMatrixView(node->getRect(), kTableStyle, new UColumnsDef(this), columns, kHeaderHeight, 0);
    // Row numbers are indexes into the working list. Hiding a column only changes its visibility
    // and moving one only its place, so the count set here stays right during the run.
    listView->setRowCount(workingList->getCount());
    return listView;
}

bool UColumnsController::checkCondition(const char* name)
{
    return name && std::strcmp(name, "hasOwnButtons") == 0;
}

// Fills the width field and enables the buttons from the column in the given row; a row outside
// the list leaves them as they were. Show and Hide are enabled in turn, which matters because both
// lead to the same toggle.
void UColumnsController::updateControls(int32 row)
{
    UColumn* column = row >= 0 && row < workingList->getCount() ? workingList->getColumn(row) : nullptr;
    if (!column)
        return;
    setValueByTag(kWidth, column->width);
    const bool visible = column->is(UColumn::kVisible);
    setEnabledByTag(kShow, !visible);
    setEnabledByTag(kHide, visible);
    const bool movable = column->is(UColumn::kMovable);
    // Up and Down depend on the table's selection, not on the row passed in, since update moves
    // the selected row. With four columns and row 3 selected, Down is off because 3 < 3 fails.
    const int32 selected = getSelectedRow();
    setEnabledByTag(kUp, movable && selected > 0);
    setEnabledByTag(kDown, movable && selected < workingList->getCount() - 1);
}

void UColumnsController::toggleVisibility(int32 row)
{
    UColumn* column = row >= 0 && row < workingList->getCount() ? workingList->getColumn(row) : nullptr;
    if (!column || !column->is(UColumn::kHideable))
        return;
    // The set is indexed by the column's own number, not by its row, because rows change when
    // columns move. A column with number 4 that was moved to row 0 still toggles bit 4.
    CmBitSet visible;
    workingList->getVisibleColumns(visible);
    visible.toggle(column->number);
    workingList->setVisibleColumns(visible);
    updateControls(row);
}

// Only two of the four cases copy anything: OK in copy mode and Cancel in place. In the other two
// the caller's list already holds what it should. After a copy, changed tells that list's
// dependents about it.
void UColumnsController::finish(bool accepted)
{
    // Set before the window is asked to close, so runChooseColumnsDialog does not treat this
    // answer as a dialog closed without one.
    answered = true;
    if (accepted && !editInPlace) {
        *savedList = *workingList;
        savedList->changed(1);
    } else if (!accepted && editInPlace) {
        *workingList = *savedList;
        workingList->changed(1);
    }
    if (UDesktop* desktop = UDesktop::getDesktop())
        if (UWindow* window = desktop->findWindowByController(this))
            window->requestClose();
}

// Receives messages from two kinds of sender: the working list, for which a repaint is enough, and
// the dialog's values, which carry the user's input.
void UColumnsController::update(CmObject* subject, int32 message)
{
    if (subject == workingList) {
        if (listView)
            if (auto* window = static_cast<UWindow*>(listView->getWindow())) {
                listView->invalidateAll();
                window->redrawWindow(true);
            }
        return;
    }
    if (!subject || !subject->isKindOf("UValue") || message != 1)
        return;
    auto* value = static_cast<UValue*>(subject);
    const int32 selected = getSelectedRow();
    switch (value->getTag()) {
    case kShow:
    case kHide:
        // Only a nonzero value counts as a press, so a button value going back to zero does not
        // toggle a second time. The other buttons follow the same rule.
        if (value->getValue() != 0 && listView)
            toggleVisibility(selected);
        break;
    case kWidth:
        if (listView && selected >= 0 && selected < workingList->getCount()) {
            UColumn* column = workingList->getColumn(selected);
            // A width below the minimum is ignored; the field keeps the
            // typed number until the next row is selected.
            if (value->getValue() >= column->minWidth) {
                column->width = value->getValue();
                // Writing the width directly into the column informs nobody; this call repaints
                // the dialog and, in place, reaches the caller's table.
                workingList->changed(1);
            }
        }
        break;
    case kUp:
    case kDown:
        if (value->getValue() != 0 && listView) {
            // Row 0 with Up gives target -1, and the last row with Down gives the row count; the
            // range test refuses both.
            const int32 target = selected + (value->getTag() == kUp ? -1 : 1);
            if (selected >= 0 && target >= 0 && target < listView->getRowCount() &&
                workingList->moveColumn(selected, target)) {
                // The selection follows the moved column, so pressing the button again moves the
                // same column one step further.
                listView->selectRow(target);
                listView->showCell(0, target);
            }
        }
        break;
    case kOk:
    case kCancel:
        if (value->getValue() != 0)
            finish(value->getTag() == kOk);
        break;
    default:
        break;
    }
}

bool runChooseColumnsDialog(UColumnsController* controller)
{
    if (!controller)
        return false;
    // Cleared for each run, so a controller used a second time does not keep the answer of the
    // first.
    controller->answered = false;
    bool confirmed = false;
    {
        UIWizard wizard;
        // If the text cannot be parsed no dialog runs, and the code below ends the run as a
        // Cancel.
        if (wizard.parseDescription(kTemplateText))
            confirmed = wizard.runModalDialog(kTemplateName, controller, 0, nullptr);
    }
    // Closed without OK or Cancel (Escape, the close box): as Cancel, so an
    // edit in place never stays half done.
    if (!controller->answered)
        controller->finish(false);
    return confirmed;
}

// ---- UColumnsDef ----

UColumnsDef::UColumnsDef(UColumnsController* owner) : controller(owner) {}

UColumnsDef::~UColumnsDef()
{
    // Goes through the override below, so a controller still pointing at this table is told to
    // forget it.
    setMatrixView(nullptr);
}

void UColumnsDef::setMatrixView(UMatrixView* view)
{
    // The table lets go of its definition as it dies: from then on the
    // controller must not reach it.
    UMatrixView* old = getMatrixView();
    // The old view is read before the base class replaces it. The comparison with the controller's
    // own table keeps a definition attached to some other table, such as a clone, from clearing
    // that pointer.
    if (old && old != view && controller && controller->getListView() == old)
        controller->forgetListView();
    UMatrixDef::setMatrixView(view);
}

CmObject* UColumnsDef::clone() const
{
    return new UColumnsDef(controller);
}

bool UColumnsDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    UColumnList* list = controller ? controller->getWorkingList() : nullptr;
    if (!list || row < 0 || row >= list->getCount())
        return false;
    const UColumn* entry = list->getColumn(row);
    if (column == 0) {
        UScheme* scheme = getMatrixView() ? getMatrixView()->getScheme() : UScheme::getScheme();
        if (!scheme)
            return true;
        URect box(0, 0, kBoxSize, kBoxSize);
        // Centres the box in the cell: in a cell 20 wide the left offset is (20 - 13) / 2 = 3.
        box.offset(cell.left + (cell.getWidth() - kBoxSize) / 2, cell.top + (cell.getHeight() - kBoxSize) / 2);
        scheme->drawElement(port, box, kCheckBoxElement, nullptr);
        if (entry->is(UColumn::kVisible)) {
            box.inset(3);
            // A column that cannot be hidden gets its cross in the inactive colour, matching
            // toggleVisibility, which ignores such a column.
            const int32 color = entry->is(UColumn::kHideable) ? UScheme::kDataFieldFore : UScheme::kLabelColorInactive;
            scheme->drawCross(port, box, scheme->getColor(color));
        }
    } else if (column == 1) {
        port.drawString(entry->title.text(), cell, 1, 0);
    }
    return true;
}

bool UColumnsDef::onCellAction(const URect&, int32 column, int32 row, bool)
{
    UColumnList* list = controller ? controller->getWorkingList() : nullptr;
    if (!list || row < 0 || row >= list->getCount())
        return false;
    UController* app = UController::getController();
    // The check box reacts to any action on its cell, the title only to a double click. Without an
    // application controller no double click can be detected, so the title then does nothing.
    if (column == 0 || (app && app->isDoubleClick()))
        controller->toggleVisibility(row);
    return true;
}

bool UColumnsDef::onRowSelected(int32 row)
{
    if (controller)
        controller->updateControls(row);
    return true;
}
