/*
 * Runs a panel of two linked tables and a column of buttons over the manager's macros. The list
 * definition caches the macro category and finds macros by row; the step definition asks it for
 * the selected macro whenever it counts or draws, so the selection in the macro table is the only
 * link between the two. Table changes, button tags and typed names all arrive through update.
 * Edits change the manager or the macro first and then bring the tables into line. The editor view
 * is told by direct calls of its update.
 */
#include "commands/editor/GMacroCommandView.h"

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GMacroCommand.h"
#include "commands/editor/GCommandEditorView.h"
#include "commands/editor/KeyCommandEditing.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UControl.h"
#include "gui/controls/USeparatorView.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"

namespace {
UTranslatableString textMacroTable("Macros");
UTranslatableString textStepTable("Commands");
UTranslatableString textNewMacroButton("New Macro");
UTranslatableString textDeleteMacroButton("Delete Macro");
UTranslatableString textAddCommandButton("Add Command");
UTranslatableString textRemoveCommandButton("Remove Command");
UTranslatableString textNewMacroName("New Command");
UTranslatableString textRefusedInMacro("This command is not allowed to be used in a macro!");

constexpr uint64 kPanelTableStyle = 0x38001A;
constexpr int32 kPanelHeaderHeight = 16;

UMatrixView* makeTable(const URect& frame, UMatrixDef* definition, const char* title)
{
    auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
    columns->addColumn(100, title, -1, 0);
    // The table takes the column list's reference and the definition's.
    auto* table = new UMatrixView(frame, kPanelTableStyle | UMatrixView::kExtendLastColumn, definition, columns,
                                  kPanelHeaderHeight, 0);
    table->setName(title);
    return table;
}

// Draws from a copy of the cell moved in by 3: a cell whose left edge is 10 gets its text from 13.
void drawShifted(UDrawPort& port, const URect& cell, const char* text)
{
    URect shifted(cell);
    shifted.left += 3;
    port.drawString(text, shifted, 1, 0);
}
}  // namespace

// ---- GMacroCommandListDef ------------------------------------------------------------

GMacroCommandListDef::GMacroCommandListDef(GCommandManager* commands, GCommandEditorView* view)
    : manager(commands), editorView(view)
{
    // Needed before the first notification: macros that exist already would otherwise stay unseen
    // until the manager next reports a change.
    findCategory();
    if (manager)
        manager->addDependent(this);
}

GMacroCommandListDef::~GMacroCommandListDef()
{
    // The manager is held as a plain pointer and used here, so it has to outlive this definition.
    if (manager)
        manager->removeDependent(this);
}

CmObject* GMacroCommandListDef::clone() const
{
    return nullptr;
}

// The cached pointer is valid only while the category exists. Call this after anything that may
// add the first macro or remove the last one, before counting or reading rows.
void GMacroCommandListDef::findCategory()
{
    category = manager ? manager->findCategory("Macro") : nullptr;
}

int32 GMacroCommandListDef::countMacros() const
{
    return category ? category->countCommands() : 0;
}

// Rows outside the category, such as -1 for no selection, give null, and so does a command that is
// not a macro. Callers rely on this instead of checking the row themselves.
GMacroCommand* GMacroCommandListDef::getMacro(int32 row) const
{
    GCommand* command = category && row >= 0 && row < category->countCommands() ? category->getCommand(row) : nullptr;
    return command && command->isKindOf("GMacroCommand") ? static_cast<GMacroCommand*>(command) : nullptr;
}

GMacroCommand* GMacroCommandListDef::getSelectedMacro() const
{
    UMatrixView* table = getMatrixView();
    return table ? getMacro(table->getFirstSelectedRow()) : nullptr;
}

void GMacroCommandListDef::update(CmObject* subject, int32 message)
{
    if (subject == manager) {
        // The category goes with its last macro and comes with the first.
        findCategory();
        return;
    }
    // The order of the tests matters: the tag is read only once the subject is known to be a
    // string value. Anything but the rename editor's value goes to the base class.
    if (!subject || !subject->isKindOf("UStringValue") || static_cast<UValue*>(subject)->getTag() != kRenameTag) {
        UMatrixDef::update(subject, message);
        return;
    }
    UMatrixView* table = getMatrixView();
    // The row noted by beginRename wins, since the focus may have moved by the time the typed text
    // arrives. The focus row counts only while no rename has been started.
    const int32 row = renamedRow >= 0 ? renamedRow : (table ? table->getFocusRow() : -1);
    GMacroCommand* macro = getMacro(row);
    if (!macro)
        return;
    const FString& text = static_cast<UStringValue*>(subject)->getString();
    macro->setTitle(text.text());
    macro->setName(text.text());
    // Told after title and name are both set, so that whoever reads the macro again finds the new
    // text.
    if (editorView && category)
        editorView->update(category, 0);
    if (manager)
        manager->rebuildMacroMenus();
    if (table)
        table->redrawRow(row);
}

bool GMacroCommandListDef::updateRowCount()
{
    // Without a category the old row count stays and the result is false, so this cannot empty the
    // table after the last macro has gone.
    UMatrixView* table = getMatrixView();
    if (!table || !category)
        return false;
    table->setRowCount(countMacros());
    return true;
}

bool GMacroCommandListDef::drawCell(UDrawPort& port, const URect& cell, int32, int32 row)
{
    GMacroCommand* macro = getMacro(row);
    if (!macro)
        return false;
    drawShifted(port, cell, macro->getTitle());
    return true;
}

bool GMacroCommandListDef::onCellAction(const URect& cell, int32, int32 row, bool)
{
    if (row < 0)
        return false;
    UController* controller = UController::getController();
    if (!controller || !controller->isDoubleClick())
        return false;
    return beginRename(row, cell);
}

bool GMacroCommandListDef::beginRename(int32 row, const URect& cell)
{
    GMacroCommand* macro = getMacro(row);
    UMatrixView* table = getMatrixView();
    if (!macro || !table)
        return false;
    // Set before the editor opens, because update uses it to find the macro when the text comes
    // back under kRenameTag.
    renamedRow = row;
    table->setFocusRow(row);
    table->openTextEditor(cell, macro->getTitle(), this, kRenameTag, 1);
    return true;
}

// ---- GMacroCommandDef ----------------------------------------------------------------

GMacroCommandDef::GMacroCommandDef(GMacroCommandListDef* list) : listDefinition(list)
{
    // The list definition must already belong to its table here. Without one this definition
    // registers nowhere and never hears of a new macro selection.
    macroTable = list ? list->getMatrixView() : nullptr;
    if (macroTable) {
        // The reference keeps the macro table alive until the destructor has taken this definition
        // off its dependents.
        macroTable->addRef();
        macroTable->addDependent(this);
    }
}

GMacroCommandDef::~GMacroCommandDef()
{
    if (macroTable) {
        // Must come before the release, which may destroy the table.
        macroTable->removeDependent(this);
        macroTable->release();
    }
}

CmObject* GMacroCommandDef::clone() const
{
    return nullptr;
}

int32 GMacroCommandDef::countSteps() const
{
    GMacroCommand* macro = listDefinition ? listDefinition->getSelectedMacro() : nullptr;
    return macro ? macro->countSteps() : 0;
}

void GMacroCommandDef::update(CmObject* subject, int32 message)
{
    UMatrixView* table = getMatrixView();
    if (!subject || subject != macroTable || !table) {
        UMatrixDef::update(subject, message);
        return;
    }
    const int32 count = countSteps();
    // Two macros can have equally many steps: going from one with 3 to another with 3 leaves the
    // row count as it is, so the rows have to be redrawn explicitly to show the new steps.
    if (count == table->getRowCount())
        table->invalidateAll();
    else
        table->setRowCount(count);
    table->deselectAll();
    table->selectRow(0);
}

bool GMacroCommandDef::updateRowCount()
{
    UMatrixView* table = getMatrixView();
    if (!table)
        return false;
    table->setRowCount(countSteps());
    return true;
}

void GMacroCommandDef::stepText(int32 row, FString& text) const
{
    text.assign("");
    GMacroCommand* macro = listDefinition ? listDefinition->getSelectedMacro() : nullptr;
    // The row is checked against the macro selected now, as the table may still have the row count
    // of the one before.
    GCommand* step = macro && row >= 0 && row < macro->countSteps() ? macro->getStep(row) : nullptr;
    if (!step)
        return;
    text.assign(translatedText(step->getCategory()));
    text.append(" - ");
    text.append(translatedText(step->getName()));
}

bool GMacroCommandDef::drawCell(UDrawPort& port, const URect& cell, int32, int32 row)
{
    FString text;
    stepText(row, text);
    // A step's text holds at least " - ", so an empty text means that the row has no step.
    if (text.isEmpty())
        return false;
    drawShifted(port, cell, text.text());
    return true;
}

// ---- GMacroCommandView ---------------------------------------------------------------

GMacroCommandView::GMacroCommandView(const URect& frame, GCommandEditorView* view)
    : UView(frame, nullptr), manager(view ? view->getManager() : GCommandManager::instance()), editorView(view)
{
    UScheme* scheme = getScheme();
    const int32 m = scheme ? scheme->getMetric(UScheme::kMargin) : 0;
    const int32 b = scheme ? scheme->getMetric(UScheme::kButtonHeight) : 0;
    // The width less two margins is split in three, and the macro table gives 30 of its third to
    // the buttons. With width 640 and margin 10, w is 206: the macro table runs from 0 to 176, the
    // step table from 186 to 392 and the buttons from 402 to 630.
    const int32 w = (getWidth() - 2 * m) / 3;
    // Four buttons with three gaps: with margin 10 and button height 20 this is 110, and the last
    // button, at top 3 * 30 = 90, ends exactly there.
    const int32 h = 3 * m + 4 * b;
    // The panel is as high as its tables from the start: the tables follow
    // its bottom edge.
    setFrame(URect(getFrame().left, getFrame().top, getFrame().right, getFrame().top + h), false);

    // The table made next takes over this reference. The member is a borrowed pointer, which is
    // why the destructor does not release it; the same goes for the step definition.
    listDefinition = new GMacroCommandListDef(manager, editorView);
    macroTable = makeTable(URect(0, 0, w - 30, h), listDefinition, textMacroTable.getText());
    macroTable->setSizeMode(0xB00);
    addSubView(macroTable);
    // Only after the macro table is made, since the constructor asks the list definition for its
    // table.
    stepDefinition = new GMacroCommandDef(listDefinition);
    stepTable = makeTable(URect(m + w - 30, 0, m + 2 * w - 30, h), stepDefinition, textStepTable.getText());
    stepTable->setSizeMode(0xF00);
    addSubView(stepTable);
    auto* separator = new USeparatorView(macroTable, stepTable, 0, nullptr);
    separator->setFirstMinimum(w / 2);
    separator->setSecondMinimum((w - 30) / 2);
    addSubView(separator);

    const int32 left = stepTable->getFrame().right + m;
    const char* titles[] = {textNewMacroButton.getText(), textDeleteMacroButton.getText(),
                            textAddCommandButton.getText(), textRemoveCommandButton.getText()};
    const int32 tags[] = {kNewMacro, kDeleteMacro, kAddCommand, kRemoveCommand};
    for (int32 i = 0; i < 4; ++i) {
        const int32 top = i * (b + m);
        UControl* button = scheme ? scheme->createControl(UScheme::kTextButton,
                                                          URect(left, top, getWidth() - m, top + b), 0, nullptr,
                                                          titles[i])
                                  : nullptr;
        // A button that could not be made leaves its place empty; the others keep theirs, as each
        // top is worked out from the index.
        if (!button)
            continue;
        button->setController(this, tags[i]);
        button->setSizeMode(0xC00);
        addSubView(button);
    }
    // Layout is held back while the panel fits itself to its content, so that the sub views keep
    // the frames just worked out.
    suspendSubViewLayout(true);
    sizeToContent(0, 0);
    suspendSubViewLayout(false);
    listDefinition->updateRowCount();
    // Registered last: update uses the list definition without a null check, so it must not be
    // called before the panel is complete.
    if (manager)
        manager->addDependent(this);
}

GMacroCommandView::~GMacroCommandView()
{
    if (manager)
        manager->removeDependent(this);
}

CmObject* GMacroCommandView::clone() const
{
    return nullptr;
}

void GMacroCommandView::update(CmObject* subject, int32 message)
{
    if (!subject)
        return;
    if (subject == manager) {
        // The list definition hears the manager too, but perhaps after this view. Looking the
        // category up again here makes the count independent of that order.
        listDefinition->findCategory();
        listDefinition->updateRowCount();
        return;
    }
    if (!subject->isKindOf("UValue")) {
        UView::update(subject, message);
        return;
    }
    switch (static_cast<UValue*>(subject)->getTag()) {
    case kNewMacro:
        newMacro();
        break;
    case kDeleteMacro:
        deleteMacro();
        break;
    case kAddCommand:
        addCommand();
        break;
    case kRemoveCommand:
        removeCommand();
        break;
    default:
        UView::update(subject, message);
        break;
    }
}

void GMacroCommandView::newMacro()
{
    if (!manager)
        return;
    if (hasMacroWithoutSteps(manager))
        return;
    if (!manager->createMacro(textNewMacroName.getText(), textNewMacroName.getText()))
        return;
    // The first macro brings its category with it. If the list definition has not picked that up
    // yet, it does so now, and the editor view is told of the manager as a whole because a
    // category has been added.
    if (!listDefinition->getCategory()) {
        listDefinition->findCategory();
        if (editorView)
            editorView->update(manager, 0);
    }
    // The new macro is taken to be the last of the category: with 4 macros after the call, row 3
    // is shown, selected and renamed.
    const int32 count = listDefinition->countMacros();
    macroTable->setRowCount(count);
    macroTable->showCell(0, count - 1);
    macroTable->deselectAll();
    macroTable->selectRow(count - 1);
    if (editorView && listDefinition->getCategory())
        editorView->update(listDefinition->getCategory(), 0);
    URect cell;
    // The row was scrolled into view above so that its cell has a place for the editor. Without a
    // rectangle no rename starts and the macro keeps the default name.
    if (macroTable->getCellRect(0, count - 1, cell))
        listDefinition->beginRename(count - 1, cell);
}

void GMacroCommandView::deleteMacro()
{
    GMacroCommand* macro = listDefinition->getSelectedMacro();
    if (!macro || !manager)
        return;
    // Copied because getName points to text of the macro, which may be gone once it is
    // unregistered.
    const FString name(macro->getName());
    manager->unregisterCommand("Macro", name.text());
    listDefinition->findCategory();
    macroTable->deselectAll();
    // Set directly rather than through updateRowCount, which does nothing without a category;
    // after the last macro the count has to become 0.
    macroTable->setRowCount(listDefinition->countMacros());
    // Nothing is selected any more, so the step table drops to no rows.
    stepDefinition->updateRowCount();
    if (editorView && listDefinition->getCategory())
        editorView->update(listDefinition->getCategory(), 0);
}

void GMacroCommandView::addCommand()
{
    GCommand* command = editorView ? editorView->getSelectedCommand() : nullptr;
    if (!command)
        return;
    // Checked before the macro is looked for, so the user is told of the refusal even when no
    // macro is selected.
    if (!isAllowedInMacro(command->getCategory(), command->getName())) {
        UAlert::show(textRefusedInMacro.getText());
        return;
    }
    GMacroCommand* macro = listDefinition->getSelectedMacro();
    // Keeps the selected macro from becoming its own step.
    if (!macro || command == macro)
        return;
    const int32 selected = stepTable->getFirstSelectedRow();
    // Inserts after the selected step, or at the end without a usable selection. In a macro of 5
    // steps, selected row 1 gives position 2 and no selection gives 5; in an empty macro even a
    // selected row 0 gives 0.
    const int32 position = selected < 0 || selected >= macro->countSteps() ? macro->countSteps() : selected + 1;
    macro->insertStep(position, command);
    stepTable->setRowCount(macro->countSteps());
    stepTable->deselectAll();
    // Selecting the new step makes commands added one after another keep their order: the first
    // goes to position 2, the next to 3.
    stepTable->selectRow(position);
}

void GMacroCommandView::removeCommand()
{
    GMacroCommand* macro = listDefinition->getSelectedMacro();
    const int32 row = stepTable->getFirstSelectedRow();
    if (!macro || macro->countSteps() == 0 || row < 0 || row >= macro->countSteps())
        return;
    macro->removeStepAt(row);
    // Cleared before the count shrinks, so that no row past the new end stays selected.
    stepTable->deselectAll();
    stepTable->setRowCount(macro->countSteps());
}
