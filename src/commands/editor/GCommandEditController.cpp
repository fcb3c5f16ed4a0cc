/*
 * Drives the key command editor: it supplies the views a window description asks for, holds the
 * values behind the controls and carries out the edits on the command manager. Control changes
 * arrive in update, pass to valueChanged and from there to one editing method; that method changes
 * the manager first and then brings the trees, key list and assigned command text up to date. The
 * view pointers are borrowed from the window and cleared in beforeClose, while the informers and
 * the preset controller live until the destructor. Edits act on the manager at once; OK closes the
 * dialog and saves, and the destructor updates the menus if something was modified.
 */
#include "commands/editor/GCommandEditController.h"

#include <cstdio>
#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "commands/GAction.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "commands/GMacroCommand.h"
#include "commands/editor/GCommandInformer.h"
#include "commands/editor/GMacroCommandInformer.h"
#include "commands/editor/KeyCommandEditing.h"
#include "commands/editor/UKeyCodeEdit.h"
#include "containers/CmLinkedList.h"
#include "containers/CmRegularExpression.h"
#include "core/FMessage.h"
#include "editing/GTree.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "frame/UTranslatableString.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UStringList.h"
#include "gui/dialogs/UPresetController.h"
#include "gui/dialogs/UPresetListValue.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UColumnList.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"
#include "gui/views/UWindow.h"
#include "skin/FViewNode.h"

namespace {
UTranslatableString textKeyListTitle("Keys");
UTranslatableString textMacroTreeTitle("Macros");
UTranslatableString textAlternativeKeySets("Alternative Key Sets");
UTranslatableString textShowMacros("Show Macros");
UTranslatableString textHideMacros("Hide Macros");
UTranslatableString textNewCommand("New Command");
// The placeholders are filled in this order: key text, translated category, command title. A
// translation has to keep that order.
UTranslatableString textAlreadyUsed(
    "\"%s\" is already used as key command by \"%s->%s\".\nDo you want to reassign this existing key command?");
UTranslatableString textAssign("Assign");
UTranslatableString textCancel("Cancel");
UTranslatableString textRemoveQuestion("Do you want to remove this key command\n\"%s\" ?");
UTranslatableString textRemove("Remove");
UTranslatableString textResetAllQuestion("Do you want to reset all key commands?");
UTranslatableString textResetAll("Reset All");
UTranslatableString textNotInMacro("This command is not allowed to be used in a macro!");

constexpr int32 kTreeFlagsCommands = 0x4;
constexpr int32 kTreeFlagsMacros = 0x0;
constexpr int32 kViewerOptions = 6;
constexpr int32 kTreeScrollStyle = 19;
constexpr int32 kTreeScrollBarWidth = 16;
constexpr int32 kKeyListStyle = 0x180012;
constexpr uint32 kGridLines = GTreeViewerBase::kColumnLines | GTreeViewerBase::kRowLines;
// Size of the message buffers. snprintf cuts a longer text and still ends it with a NUL.
constexpr int32 kMaxMessage = 256;

// The key commands of (category, name) in table order.
void keyCommandsOf(GCommandManager* manager, const GCommand* command, CmLinkedList& list)
{
    // The key commands stay the manager's; the list must not release them when it goes out of
    // scope.
    list.setOwnership(CmContainer::kNotOwned);
    if (manager && command)
        manager->collectKeyCommands(command->getCategory(), command->getName(), list);
}

// The object as a command of the manager; null when the manager has no
// such command (the object is not looked at: it may be released).
GCommand* registeredCommand(GCommandManager* manager, const CmObject* object)
{
    if (!manager || !object)
        return nullptr;
    // Only addresses are compared, and the pointer returned comes from the manager, so a stale
    // object is never dereferenced.
    for (int32 c = 0; c < manager->countCategories(); ++c) {
        GCommandCategory* category = manager->getCategory(c);
        for (int32 i = 0; i < category->countCommands(); ++i)
            if (category->getCommand(i) == object)
                return category->getCommand(i);
    }
    return nullptr;
}

bool isTrue(UValue* value)
{
    return value && value->getValue() != 0;
}
}  // namespace

// The names given here are what lookupValue finds for the window's controls; the tags are what
// valueChanged switches on.
GCommandEditController::GCommandEditController(GCommandManager* commands, const char* name)
    : UDialogController(name), manager(commands)
{
    values.newValue(this, kOk, "ok");
    values.newValue(this, kResetAll, "resetAll");
    values.newValue(this, kResetCurrent, "resetCurrent");
    values.newValue(this, kShowMacros, "showMacros");
    values.newValue(this, kNewMacro, "newMacro");
    values.newValue(this, kDeleteMacro, "deleteMacro");
    values.newValue(this, kAddToMacro, "addToMacro");
    values.newValue(this, kExpandAll, "expandAll");
    values.newValue(this, kCollapseAll, "collapseAll");
    values.newValue(this, kRemoveKeyCommand, "removeKeyCommand");
    values.newValue(this, kAssignKeyCommand, "assignKeyCommand");
    values.newValue(this, kFindCommandFromKey, "findCommandFromKey");
    values.newValue(this, kSearch, "search");
    values.newValue(this, kStorageFilter, "storageFilter");
    values.newValue(this, kImportKeyFile, "importKeyFile");
    values.newValue(this, kStoreAlternateSet, "storeAlternateSet");
    values.newValue(this, kDeleteAlternateSet, "deleteAlternateSet");
    values.newValue(this, kLoadAlternateSet, "loadAlternateSet");
    // Created as string values, which the cast in updateAssignedCommand relies on.
    values.newStringValue(this, kSearchText, "searchText");
    values.newStringValue(this, kAssignedCommand, "assignedCommand");
}

// beforeClose runs again here in case the window never announced its closing. After a first call
// its pointers are null and it does nothing more.
GCommandEditController::~GCommandEditController()
{
    beforeClose();
    // Menu shortcuts and macro menus are brought up to date once at the end, not after each edit.
    if (modified && manager) {
        manager->updateMenuShortcuts();
        manager->rebuildMacroMenus();
    }
    if (presetController)
        presetController->release();
    if (commandInformer)
        commandInformer->release();
    if (macroInformer)
        macroInformer->release();
    values.removeAll();
}

CmObject* GCommandEditController::clone() const
{
    return nullptr;  // an editor over the one manager is not copied
}

namespace {
// Holds the command selected last, across editor instances. It starts as a blank command and is
// returned by reference so that rememberCommand can replace the pointer.
GCommand*& rememberedSlot()
{
    static GCommand* remembered = new GCommand;
    return remembered;
}
}  // namespace

// The reference holds until the next rememberCommand, which releases the object behind it.
const GCommand& GCommandEditController::rememberedCommand()
{
    return *rememberedSlot();
}

void GCommandEditController::rememberCommand(const GCommand& command)
{
    GCommand*& slot = rememberedSlot();
    // Given the remembered command itself, replacing it would release the object the caller still
    // refers to.
    if (&command == slot)
        return;
    // A copy is kept because the command itself may be unregistered before the editor opens again.
    auto* copy = new GCommand(command);
    slot->release();
    slot = copy;
}

// ---- IController --------------------------------------------------------------------

UValue* GCommandEditController::lookupValue(const char* name, int32)
{
    return values.findValue(name);
}

// Returns 1 for a message dealt with here and 0 for the rest.
int32 GCommandEditController::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Before Close")) {
        beforeClose();
        return 1;
    }
    if (message->is("Before Open")) {
        refreshAlternateSets();
        // The entries are loaded before the selection is restored, because selectCommand needs an
        // existing tree entry.
        if (commandTree)
            commandTree->loadAll();
        const GCommand& remembered = rememberedCommand();
        // The category is empty until a command has been remembered; then no selection is
        // attempted.
        if (*remembered.getCategory())
            selectCommand(remembered.getCategory(), remembered.getName());
        return 1;
    }
    if (message->is("MsgWindowSized")) {
        windowSized(message);
        return 1;
    }
    if (message->is("Interpret")) {
        CmObject* object = message->getObjectAttr("Action");
        auto* action = object && object->isKindOf("GAction") ? static_cast<GAction*>(object) : nullptr;
        // Choosing the "Key Commands" command while the editor is open closes it; unlike OK, this
        // path does not call saveKeyCommands.
        if (action && std::strcmp(action->getCategory(), "File") == 0 &&
            std::strcmp(action->getName(), "Key Commands") == 0) {
            closeDialog();
            return 1;
        }
    }
    return 0;
}

// Builds a view for the node names known here and returns null for others. A name that comes up
// twice also gets null the second time, since there is one pointer for each view.
UView* GCommandEditController::createView(FViewNode* node, UIDescription*)
{
    const char* name = node ? node->getName() : nullptr;
    if (!name)
        return nullptr;
    const URect frame = node->getRect();
    if (std::strcmp(name, "commandTree") == 0)
        return makeCommandTree(frame);
    if (std::strcmp(name, "macroView") == 0)
        return makeMacroTree(frame);
    if (std::strcmp(name, "keyList") == 0) {
        if (keyList)
            return nullptr;
        keyList = new UStringList(frame, kKeyListStyle, 0, 0, textKeyListTitle.getText());
        keyList->setController(this, kKeyListTag);
        return keyList;
    }
    if (std::strcmp(name, "keyInput") == 0) {
        if (keyInput)
            return nullptr;
        keyInput = new UKeyCodeEdit(frame, 1);
        // Makes key changes arrive in update, which then shows the holder of the key. beforeClose
        // undoes it.
        keyInput->addDependent(this);
        return keyInput;
    }
    if (std::strcmp(name, "altKeySetList") == 0) {
        if (alternateSetList)
            return nullptr;
        alternateSetList = new UStringList(frame, kKeyListStyle, 0, 0, textAlternativeKeySets.getText());
        return alternateSetList;
    }
    return nullptr;
}

// After the release below, commandTree is a borrowed pointer that is good as long as
// commandInformer lives.
UView* GCommandEditController::makeCommandTree(const URect& frame)
{
    if (commandTreeView || !manager)
        return nullptr;
    commandTree = new GTree(nullptr, manager, kTreeFlagsCommands);
    commandInformer = new GCommandInformer(commandTree, manager, GCommandInformer::kStoreHidden);
    commandTree->release();  // the informer keeps the tree
    commandTreeView = new GTreeView(frame, commandInformer, kViewerOptions, kTreeScrollStyle, kTreeScrollBarWidth);
    commandViewer = commandTreeView->getViewer();
    // The viewer reports changes to update, which refills the key list for the current command.
    if (commandViewer)
        commandViewer->addDependent(this);
    return commandTreeView;
}

UView* GCommandEditController::makeMacroTree(const URect& frame)
{
    if (macroTreeView || !manager)
        return nullptr;
    macroTree = new GTree(nullptr, manager, kTreeFlagsMacros);
    macroInformer = new GMacroCommandInformer(macroTree, manager, this);
    // As with the command tree, the informer holds the tree from here on.
    macroTree->release();
    macroTreeView = new GTreeView(frame, macroInformer, kViewerOptions, kTreeScrollStyle, kTreeScrollBarWidth);
    macroTreeView->setName(textMacroTreeTitle.getText());
    return macroTreeView;
}

// Notes two views that are created elsewhere and returns the view unchanged. The button is cast
// only after its type has been checked.
UView* GCommandEditController::onViewCreated(UView* view, FViewNode* node)
{
    const char* name = node ? node->getName() : nullptr;
    if (view && name) {
        if (std::strcmp(name, "showMacros") == 0 && view->isKindOf("UControl"))
            showMacrosButton = static_cast<UControl*>(view);
        else if (std::strcmp(name, "macroControls") == 0)
            macroControls = view;
    }
    return view;
}

void GCommandEditController::onViewsCreated(UView*, FViewNode*)
{
    // Runs once the views exist, so the parent can be read. The controls start out hidden; the
    // detached flag keeps a second call from reading the parent of a view already taken out.
    if (!macroControls || macroControlsDetached)
        return;
    macroControlsParent = macroControls->getParent();
    showMacroControls(false);
}

IController* GCommandEditController::getController(const char* name)
{
    if (!name || std::strcmp(name, "Preset") != 0)
        return nullptr;
    // The controller is made on the first request and handed out again later; the destructor
    // releases it. When the preset list is unavailable nothing is stored, so a later request tries
    // again.
    if (presetController)
        return presetController;
    FPresetList* list = FPresetPool::instance()->getList("KeyCommands", 2);
    if (!list)
        return nullptr;
    // The value retains the folder list for itself.
    auto* value = new UPresetListValue(this, list, &presetFace);
    list->releaseList();
    presetController = new UPresetController(value);
    return presetController;
}

bool GCommandEditController::checkCondition(const char* name)
{
    if (name && std::strcmp(name, "macroCommands") == 0)
        return manager && manager->areMacrosEnabled();
    return false;
}

// ---- changes ------------------------------------------------------------------------

void GCommandEditController::update(CmObject* subject, int32 message)
{
    // This test has to come first: beforeClose sets commandViewer and keyInput to null, and a null
    // subject would then match them.
    if (!subject)
        return;
    if (subject == commandViewer) {
        showSelectedKeys();
        return;
    }
    if (subject == keyInput) {
        updateAssignedCommand();
        return;
    }
    // A changed macro is also shown in the command tree, so its entry there is refreshed.
    if (subject->isKindOf("GMacroCommand")) {
        if (commandInformer)
            commandInformer->entryChanged(subject, true, true);
        return;
    }
    // Only values in this controller's own list are dispatched by tag; another controller's value
    // could carry the same number.
    if (subject->isKindOf("UValue") && values.indexOfValue(subject) >= 0) {
        valueChanged(static_cast<UValue*>(subject));
        return;
    }
    UDialogController::update(subject, message);
}

// Works in two stages. The first switch handles tags for which a zero value also matters or that
// need no action; the second is reached only with a nonzero value, so a button going back to 0
// does not repeat its operation.
void GCommandEditController::valueChanged(UValue* value)
{
    switch (value->getTag()) {
    case kOk:
        // The saving needs only the manager, so it can follow the closing of the window.
        closeDialog();
        if (manager)
            saveKeyCommands(manager);
        return;
    case kShowMacros:
        showMacroControls(!areMacroControlsShown());
        return;
    case kSearchText: {
        FString text;
        value->getText(text);
        search(text.text());
        return;
    }
    case kStorageFilter:
        setStoreColumnShown(value->getValue() > 0);
        return;
    // These values only display something. updateAssignedCommand sets the first itself, and that
    // must not start an edit.
    case kAssignedCommand:
    case kKeyListTag:
        return;
    default:
        break;
    }
    if (!isTrue(value))
        return;
    switch (value->getTag()) {
    case kResetAll:
        resetAll();
        break;
    case kResetCurrent:
        resetCurrent();
        break;
    case kNewMacro:
        newMacro();
        break;
    case kDeleteMacro:
        deleteMacro();
        break;
    case kAddToMacro:
        addToMacro();
        break;
    // Both buttons share one call; the comparison gives true for expand and false for collapse.
    case kExpandAll:
    case kCollapseAll:
        if (commandTreeView && commandTreeView->getViewer())
            commandTreeView->getViewer()->expandAllEntries(value->getTag() == kExpandAll);
        break;
    case kRemoveKeyCommand:
        removeKeyCommand();
        break;
    case kAssignKeyCommand:
        assignKeyCommand();
        break;
    case kFindCommandFromKey:
        findCommandFromKey();
        break;
    // The button searches for the text in the field. As search starts behind the selected command,
    // pressing it again moves on to the next hit.
    case kSearch: {
        FString text;
        values.getTextByTag(kSearchText, text);
        search(text.text());
        break;
    }
    case kImportKeyFile:
        if (importKeyCommands(manager))
            refresh(true);
        break;
    case kStoreAlternateSet:
        storeAlternateSet();
        break;
    case kDeleteAlternateSet:
        deleteAlternateSet();
        break;
    case kLoadAlternateSet:
        loadAlternateSet();
        break;
    default:
        break;
    }
}

void GCommandEditController::windowSized(FMessage* message)
{
    // Detached controls have no parent to resize them, so their frame is adjusted here to fit when
    // they are shown again.
    if (!macroControls || !macroControlsDetached)
        return;
    CmObject* window = message->getObjectAttr("Window");
    CmObject* old = message->getObjectAttr("OldSize");
    if (!window || !window->isKindOf("UView") || !old || !old->isKindOf("URect"))
        return;
    auto* view = static_cast<UView*>(window);
    const auto* oldBounds = static_cast<URect*>(old);
    const int32 dw = view->getWidth() - oldBounds->getWidth();
    const int32 dh = view->getHeight() - oldBounds->getHeight();
    const uint32 mode = macroControls->getSizeMode();
    URect frame = macroControls->getFrame();
    // If the window grows by 50, controls attached on the right only move by 50; attached on both
    // sides, they keep the left edge and become 50 wider. Height works the same way below.
    if (mode & UView::kAttachRight) {
        frame.right += dw;
        if (!(mode & UView::kAttachLeft))
            frame.left += dw;
    }
    if (mode & UView::kAttachBottom) {
        frame.bottom += dh;
        if (!(mode & UView::kAttachTop))
            frame.top += dh;
    }
    macroControls->setFrame(frame, false);
}

// The order matters: the selection is read and the dependents are removed while the views are
// still there, and the pointers are cleared last. A further call finds null pointers and changes
// nothing.
void GCommandEditController::beforeClose()
{
    if (GCommand* selected = getSelectedCommand())
        rememberCommand(*selected);
    if (commandViewer)
        commandViewer->removeDependent(this);
    if (keyInput)
        keyInput->removeDependent(this);
    // While detached, the controls belong to this controller and not to the window, so the
    // reference is dropped here.
    if (macroControls && macroControlsDetached)
        macroControls->release();
    macroControls = nullptr;
    macroControlsDetached = false;
    macroControlsParent = nullptr;
    // The views go with the window.
    commandViewer = nullptr;
    commandTreeView = nullptr;
    macroTreeView = nullptr;
    keyList = nullptr;
    keyInput = nullptr;
    alternateSetList = nullptr;
    showMacrosButton = nullptr;
}

// ---- the editing operations -----------------------------------------------------------

GCommand* GCommandEditController::getSelectedCommand() const
{
    // The current entry can also be a category, which gives null just as no selection does.
    GTreeEntry* current = commandTreeView ? commandTreeView->getCurrent() : nullptr;
    CmObject* object = current ? current->getDataObject() : nullptr;
    return object && object->isKindOf("GCommand") ? static_cast<GCommand*>(object) : nullptr;
}

// Each row holds the short text of one key. removeKeyCommand turns that text back into a key, so
// the rows must keep the form that keyFromShortText reads.
void GCommandEditController::showSelectedKeys()
{
    if (!keyList)
        return;
    keyList->removeAll();
    CmLinkedList keys;
    keyCommandsOf(manager, getSelectedCommand(), keys);
    for (int32 i = 0; i < keys.getCount(); ++i) {
        FString text;
        shortKeyText(static_cast<GKeyCommand*>(keys.at(i))->getKey(), text);
        keyList->addString(text.text());
    }
    // Selecting the first row gives the remove button a key to act on without a further click.
    keyList->setSelection(0);
}

// Called after a change to the manager. Pass true when commands or macros may have changed, false
// when only key bindings did; false keeps the tree entries.
void GCommandEditController::refresh(bool reload)
{
    if (reload)
        reloadTrees();
    modified = true;
    redrawCommandTree();
    showSelectedKeys();
    // The key shown in the input may have a different holder after the change.
    if (keyInput)
        updateAssignedCommand();
}

// Calls come in pairs, true before and false after the work. Either tree can lead to the window;
// without one nothing happens.
void GCommandEditController::deferWindowDrawing(bool defer)
{
    UView* anchor = commandTreeView ? static_cast<UView*>(commandTreeView) : macroTreeView;
    UView* window = anchor ? anchor->getWindow() : nullptr;
    if (window && window->isKindOf("UWindow"))
        static_cast<UWindow*>(window)->setDrawingDeferred(defer);
}

void GCommandEditController::reloadTrees()
{
    modified = true;
    deferWindowDrawing(true);
    // The macro tree is reloaded from its root, so the entry pointers taken from it earlier should
    // be fetched again.
    if (macroInformer && macroTree)
        macroInformer->entryChanged(macroTree->getRoot()->getDataObject(), false, true);
    if (commandInformer && commandTree) {
        // The reload drops the entries below it, the current one with them:
        // every command gets its entry back, so that search and selection
        // still find it, and the selected command stays selected.
        // The selected entry's command may be gone already (a deleted
        // macro): it is only read while the manager still has it.
        FString category;
        FString name;
        GTreeEntry* current = commandTreeView ? commandTreeView->getCurrent() : nullptr;
        if (GCommand* selected = current ? registeredCommand(manager, current->getDataObject()) : nullptr) {
            // The texts are copied since the entry does not survive the reload; the command is
            // looked up by them afterwards.
            category.assign(selected->getCategory());
            name.assign(selected->getName());
        }
        GCommandCategory* macros = manager ? manager->findCategory("Macro") : nullptr;
        // If the macro category has an entry, only that branch is reloaded. Without one, for
        // example when the first macro has just created the category, the whole tree is.
        if (macros && commandTree->findEntry(macros))
            commandInformer->entryChanged(macros, false, true);
        else
            commandInformer->entryChanged(manager, false, true);
        commandTree->loadAll();
        if (!category.isEmpty())
            selectCommand(category.text(), name.text());
    }
    if (commandTreeView)
        commandTreeView->invalidateAll();
    if (macroTreeView)
        macroTreeView->invalidateAll();
    deferWindowDrawing(false);
}

void GCommandEditController::redrawCommandTree()
{
    if (commandTreeView)
        commandTreeView->invalidateAll();
}

GTreeEntry* GCommandEditController::findCommandEntry(const GCommand* command) const
{
    return command && commandTree ? commandTree->findEntry(command) : nullptr;
}

// Fails if the manager does not know the command, its entry is not loaded or the view is gone; the
// selection then stays as it was.
bool GCommandEditController::selectCommand(const char* category, const char* name)
{
    GCommand* command = manager ? manager->findCommand(category, name) : nullptr;
    GTreeEntry* entry = findCommandEntry(command);
    if (!entry || !commandTreeView)
        return false;
    commandTreeView->setCurrent(entry);
    if (GTreeViewer* viewer = commandTreeView->getViewer())
        viewer->scrollEntryIntoView(entry, false);
    showSelectedKeys();
    return true;
}

// Without a key input the text is empty, which clears the display.
void GCommandEditController::updateAssignedCommand()
{
    FString text;
    if (keyInput)
        keyHolderText(manager, keyInput->getKeyCode(), false, text);
    if (auto* value = static_cast<UStringValue*>(values.findValueByTag(kAssignedCommand)))
        value->setString(text.text());
}

// Gives the key in the input field to the selected command. A key that is already bound elsewhere
// is taken away first, with the user's consent if the other command still exists.
void GCommandEditController::assignKeyCommand()
{
    GCommand* command = getSelectedCommand();
    if (!keyList || !keyInput || !command || !manager)
        return;
    const UKeyCode key = keyInput->getKeyCode();
    FString text;
    shortKeyText(key, text);
    // An empty text means that no usable key has been entered.
    if (text.isEmpty())
        return;
    for (int32 row = 0; row < keyList->getStringCount(); ++row)
        if (keyList->getString(row).compare(text.text()) == 0)
            return;  // the command has the key already
    if (GKeyCommand* holder = manager->findKeyCommand(key)) {
        // A binding whose command is not registered is replaced without asking, as there is
        // nothing to name in the question.
        if (GCommand* other = manager->findCommand(holder->getCategory(), holder->getName())) {
            char message[kMaxMessage];
            std::snprintf(message, sizeof(message), textAlreadyUsed.getText(), text.text(),
                          translatedText(other->getCategory()), other->getTitle());
            // An answer other than the first button leaves before anything has changed.
            if (UAlert::show(message, textAssign.getText(), textCancel.getText()) != 1)
                return;
        }
        // The old binding goes before the new one is made, so findKeyCommand does not go on
        // finding the former holder.
        manager->removeKeyCommand(key);
    }
    manager->bindKey(command->getCategory(), command->getName(), key);
    refresh(false);
}

void GCommandEditController::removeKeyCommand()
{
    if (!keyList || !manager)
        return;
    const int32 row = keyList->getSelection();
    if (row < 0 || row >= keyList->getStringCount())
        return;
    // A copy, because the text is still needed after the row has been removed.
    const FString rowText(keyList->getString(row).text());
    char message[kMaxMessage];
    std::snprintf(message, sizeof(message), textRemoveQuestion.getText(), rowText.text());
    if (UAlert::show(message, textRemove.getText(), textCancel.getText()) != 1)
        return;
    // If the manager removes nothing, the list keeps its row and the editor is not marked as
    // modified.
    if (!manager->removeKeyCommand(keyFromShortText(rowText.text())))
        return;
    keyList->removeString(row);
    modified = true;
    redrawCommandTree();
    if (keyInput) {
        FString shown;
        keyInput->getText(shown);
        // If the input shows the key just removed, it is emptied and reports the change, so that
        // the assigned command text does not keep naming the former holder.
        if (shown.compare(rowText.text()) == 0) {
            keyInput->setText("");
            keyInput->changed(1);
        }
    }
}

void GCommandEditController::resetCurrent()
{
    GCommand* command = getSelectedCommand();
    if (!command || !manager)
        return;
    // All present keys go first, including those the user added, and then the defaults are bound
    // again.
    manager->removeKeyCommandsOf(command->getCategory(), command->getName());
    for (int32 i = 0; i < command->countDefaultKeys(); ++i) {
        const UKeyCode key = command->getDefaultKey(i);
        // A default key that another command took over in the meantime is taken back without a
        // question.
        manager->removeKeyCommand(key);
        manager->bindKey(command->getCategory(), command->getName(), key);
    }
    refresh(false);
}

void GCommandEditController::resetAll()
{
    if (!manager)
        return;
    if (UAlert::show(textResetAllQuestion.getText(), textResetAll.getText(), textCancel.getText()) != 1)
        return;
    manager->resetKeyCommands();
    // A full reload, since the reset may affect more than the selected command.
    refresh(true);
}

void GCommandEditController::findCommandFromKey()
{
    if (!keyInput || !manager)
        return;
    FString text;
    shortKeyText(keyInput->getKeyCode(), text);
    if (text.isEmpty())
        return;
    // An unbound key leaves the selection alone.
    if (GKeyCommand* holder = manager->findKeyCommand(keyInput->getKeyCode()))
        selectCommand(holder->getCategory(), holder->getName());
}

// Selects the next command whose title matches the text, or the first command of a category whose
// name matches. The search begins behind the selected command and wraps round once; false means no
// hit or no text.
bool GCommandEditController::search(const char* text)
{
    if (!text || !*text || !commandTree || !commandTreeView)
        return false;
    FString pattern;
    // Stars are added only where they are missing: "save", "*save" and "save*" all become
    // "*save*", and a lone "*" stays as it is. The empty text was turned away above, so reading
    // the last character below is valid.
    if (*text != '*')
        pattern.assign("*");
    pattern.append(text);
    if (text[std::strlen(text) - 1] != '*')
        pattern.append("*");
    const CmRegularExpression matcher(pattern.text(), false);

    GTreeEntry* after = findCommandEntry(getSelectedCommand());
    // The first pass skips up to and including the selected command. The second starts at the top
    // and may come back to that same command if it is the only hit.
    for (int32 pass = 0; pass < 2; ++pass) {
        bool skipping = after != nullptr;
        FString lastCategory;
        bool firstCategory = true;
        for (GTreeIterator it(commandTree, 41); !it.isDone(); it.next()) {
            GTreeEntry* entry = it.current();
            CmObject* object = entry->getDataObject();
            if (!object || !object->isKindOf("GCommand")) {
                if (entry == after)
                    skipping = false;
                continue;
            }
            auto* command = static_cast<GCommand*>(object);
            if (skipping) {
                // Passed over, but seen: a category hit is on the first
                // command of a category only.
                firstCategory = false;
                lastCategory.assign(command->getCategory());
                // Still false-proof for the start itself: the selected entry ends the skipping but
                // is not tested, so the next one is the first candidate.
                skipping = entry != after;
                continue;
            }
            bool hit = matcher.match(command->getTitle());
            // Searching "Edit" stops at the first command of that category and not at each one
            // below it. The category of skipped commands was noted above, so a start in its middle
            // does not count as a new category.
            if (firstCategory || lastCategory.compare(command->getCategory()) != 0) {
                firstCategory = false;
                lastCategory.assign(command->getCategory());
                hit = hit || matcher.match(translatedText(command->getCategory()));
            }
            if (hit) {
                commandTreeView->setCurrent(entry);
                if (GTreeViewer* viewer = commandTreeView->getViewer())
                    viewer->scrollEntryIntoView(entry, false);
                showSelectedKeys();
                return true;
            }
        }
        // Without a starting entry the first pass has covered the whole tree.
        if (!after)
            break;
        after = nullptr;  // once more from the top
    }
    return false;
}

// Columns cannot just be toggled here: the informer gets the new setting and then fills a fresh
// column list, which replaces the old one. Drawing is held back until both are done.
void GCommandEditController::setStoreColumnShown(bool shown)
{
    if (!commandInformer || !commandTreeView)
        return;
    GTreeViewer* viewer = commandTreeView->getViewer();
    deferWindowDrawing(true);
    commandInformer->setStoreHidden(!shown);
    auto* columns = new UColumnList(3);
    commandInformer->initColumns(viewer, columns, false);
    if (viewer)
        viewer->setTreeOption(kGridLines, shown);
    commandTreeView->setColumnList(columns);
    // Drops the reference of the creator once the view has been given the list.
    columns->release();
    deferWindowDrawing(false);
    commandTreeView->invalidateAll();
}

void GCommandEditController::newMacro()
{
    if (!manager)
        return;
    // One empty macro at a time: pressing the button repeatedly does not pile up macros without
    // steps.
    if (hasMacroWithoutSteps(manager))
        return;
    GMacroCommand* macro = manager->createMacro(textNewCommand.getText(), textNewCommand.getText());
    if (!macro)
        return;
    // The new macro needs a tree entry before it can be found, made current and renamed.
    reloadTrees();
    GTreeEntry* entry = macroTree ? macroTree->findEntry(macro) : nullptr;
    GTreeViewer* viewer = macroTreeView ? macroTreeView->getViewer() : nullptr;
    if (!entry || !viewer)
        return;
    macroTreeView->setCurrent(entry);
    const int32 row = viewer->getRowOfEntry(entry);
    // The name editor is placed over the row, so it opens only when the entry has one.
    if (row >= 0) {
        const int32 top = viewer->getRowTop(row);
        viewer->beginRename(entry, URect(0, top, viewer->getWidth(), top + GTreeViewerBase::kRowHeight));
    }
}

void GCommandEditController::deleteMacro()
{
    if (!macroTreeView || !macroTree || !manager)
        return;
    GTreeEntry* entry = macroTreeView->getCurrent();
    if (!entry)
        return;
    GTreeEntry* parent = entry->getParentEntry();
    if (parent) {
        // The selection moves off the entry before it disappears: to the next sibling, else the
        // previous one, else the parent.
        GTreeEntry* neighbour = entry->getNextSibling() ? entry->getNextSibling() : entry->getPreviousSibling();
        macroTreeView->setCurrent(neighbour ? neighbour : parent);
    }
    CmObject* object = entry->getDataObject();
    if (!object || !object->isKindOf("GCommand"))
        return;
    CmObject* parentObject = parent ? parent->getDataObject() : nullptr;
    // The parent is tested first, so a macro used as a step of another one is only taken out of
    // that macro and stays registered.
    if (parentObject && parentObject->isKindOf("GMacroCommand")) {
        // A step of a macro.
        auto* step = static_cast<GCommand*>(object);
        auto* macro = static_cast<GMacroCommand*>(parentObject);
        parent->removeSubEntry(entry);
        macro->removeStep(step);
        modified = true;
        macroTreeView->invalidateAll();
    } else if (object->isKindOf("GMacroCommand")) {
        // The name is copied because unregistering may release the command that holds it.
        const FString name(static_cast<GCommand*>(object)->getName());
        manager->unregisterCommand("Macro", name.text());
        reloadTrees();
    }
}

// Adds the command selected in the command tree to the macro tree's current macro. With a macro
// selected it is appended; with a step selected it goes right behind that step.
void GCommandEditController::addToMacro()
{
    if (!macroTreeView || !macroTree)
        return;
    GTreeEntry* target = macroTreeView->getCurrent();
    CmObject* targetObject = target ? target->getDataObject() : nullptr;
    if (!targetObject || !targetObject->isKindOf("GCommand"))
        return;
    GTreeEntry* macroEntry = nullptr;
    int32 insertAt = -1;  // append
    // A macro counts as the target only directly below the root. One that appears inside another
    // macro is treated as a step.
    if (targetObject->isKindOf("GMacroCommand") && target->getParentEntry() == macroTree->getRoot()) {
        macroEntry = target;
    } else {
        GTreeEntry* parent = target->getParentEntry();
        CmObject* parentObject = parent ? parent->getDataObject() : nullptr;
        if (!parentObject || !parentObject->isKindOf("GMacroCommand"))
            return;
        macroEntry = parent;
        int32 index = 0;
        for (GTreeEntry* e = parent->getFirstSubEntry(); e && e != target; e = e->getNextSibling())
            ++index;
        // With steps A, B, C and B selected, index is 1 and insertAt 2, giving A, B, new, C.
        insertAt = index + 1;
    }
    auto* macro = static_cast<GMacroCommand*>(macroEntry->getDataObject());
    GCommand* command = getSelectedCommand();
    // A macro as its own step would make its execute call itself.
    if (!command || command == macro)
        return;
    if (!isAllowedInMacro(command->getCategory(), command->getName())) {
        UAlert::show(textNotInMacro.getText());
        return;
    }
    modified = true;
    if (insertAt < 0)
        macro->addStep(command);
    else
        macro->insertStep(insertAt, command);
    // The entries below the macro are rebuilt from its steps, so the new one can be found at
    // insertAt.
    macroTree->reloadEntry(macroEntry);
    GTreeViewer* viewer = macroTreeView->getViewer();
    if (insertAt < 0) {
        // An appended step would stay hidden below a collapsed macro, so the macro is opened.
        if (!macroEntry->hasFlag(GTreeEntry::kExpanded))
            macroTree->setExpanded(macroEntry, true);
        if (viewer)
            viewer->updateSize(true, true);
    } else if (GTreeEntry* added = macroEntry->getSubEntry(insertAt); added && viewer) {
        viewer->scrollEntryIntoView(added, false);
    }
    macroTreeView->invalidateAll();
}

// Takes the macro controls out of their parent or puts them back, with one reference passing
// between the two. The detached flag records who holds it; repeated calls in the same direction
// move nothing.
void GCommandEditController::showMacroControls(bool show)
{
    if (!macroControls || !macroControlsParent)
        return;
    UScheme* scheme = macroControlsParent->getScheme();
    const int32 m = scheme ? scheme->getMetric(UScheme::kMargin) : 0;
    const int32 direction = UView::kPackColumn | UView::kPackAfter;
    if (show && macroControlsDetached) {
        macroControlsDetached = false;
        macroControlsParent->addSubViewPacked(macroControls, m, direction);  // takes our reference
    } else if (!show && !macroControlsDetached) {
        macroControlsParent->removeSubViewPacked(macroControls, direction);  // hands it back
        macroControlsDetached = true;
    }
    // The button names what the next click does, not the present state.
    if (showMacrosButton)
        showMacrosButton->setName(show ? textHideMacros.getText() : textShowMacros.getText());
}

// ---- presets ------------------------------------------------------------------------

CmObject* GCommandEditController::createPresetData()
{
    // On success the caller receives the new object with its reference; if nothing was stored it
    // is released and null is returned.
    auto* attributes = new FAttributes;
    if (storeMarkedKeyCommands(*attributes))
        return attributes;
    attributes->release();
    return nullptr;
}

void GCommandEditController::applyPresetData(CmObject* object)
{
    // The type is checked before the cast, so other preset data leaves the key commands untouched.
    if (!object || !object->isKindOf("FAttributes") || !manager)
        return;
    manager->restoreAttributes(*static_cast<FAttributes*>(object));
    // Reloads the trees as well, since the restored data may not be limited to the selected
    // command.
    refresh(true);
}
