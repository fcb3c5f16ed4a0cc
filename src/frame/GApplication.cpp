/*
 * Connects menus, shortcuts, messages and start-up to the open documents and to the action
 * processor used for undo. Menu items are bound to registered commands; an action reaches notify
 * as a CanInterpret or Interpret message, and interpretCommand either tests it or carries it out.
 * Undo and Redo act on the current processor, which falls back to the application's default and
 * then to one shared processor made by the constructor; a change of processor asks for a refresh
 * of both menu items. At launch, startup lets the base class start first and runs the configured
 * start-up action only if no document is open by then. Documents obtained from the new and open
 * calls carry a reference that is released here.
 */
#include "frame/GApplication.h"

#include <cstring>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "editing/GEditController.h"
#include "frame/GDocument.h"
#include "frame/GPreferenceManager.h"
#include "frame/GRecentDocumentPaths.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslatableString.h"
#include "gui/values/IController.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "io/FPath.h"

namespace {

// The default processor the application made, released with it.
GActionProcessor* applicationDefaultProcessor = nullptr;
// Set at the end of a successful construction. The destructor compares it with this to decide
// whether the shared processor has to be taken down as well.
GApplication* theGApplication = nullptr;

// The translated text of these two serves twice: updateEditMenu recognises an item by it and then
// writes a title that starts with it, so the same item is found again at the next refresh.
UTranslatableString kTextAppUndo("Undo");
UTranslatableString kTextAppRedo("Redo");
UTranslatableString kTextKeyCommandsItem("Key Commands...");
UTranslatableString kTextPreferencesItem("Preferences...");

// Virtual keys of the default command table.
constexpr uint8 kVirtualBackspace = 1;
constexpr uint8 kVirtualEnd = 9;
constexpr uint8 kVirtualHome = 10;
constexpr uint8 kVirtualLeft = 11;
constexpr uint8 kVirtualUp = 12;
constexpr uint8 kVirtualRight = 13;
constexpr uint8 kVirtualDown = 14;
constexpr uint8 kVirtualDel = 22;

constexpr uint8 kCmd = UKeyCode::kCommand;
constexpr uint8 kShift = UKeyCode::kShift;
constexpr uint8 kOpt = UKeyCode::kOption;

// One row per key: a command with two keys takes two rows, as Delete does here. A default UKeyCode
// lists a command without giving it a key. The category and name pairs are also spelled out in
// createMenuBar and interpretCommand, so a renamed command has to change there too.
const GCommandManager::DefaultCommand kDefaultCommands[] = {
    {"File", "New", UKeyCode('n', 0, kCmd)},
    {"File", "Open", UKeyCode('o', 0, kCmd)},
    {"File", "Close", UKeyCode('w', 0, kCmd)},
    {"File", "Save", UKeyCode('s', 0, kCmd)},
    {"File", "Save New Version", UKeyCode('s', 0, kCmd | kOpt)},
    {"File", "Save As", UKeyCode('s', 0, kCmd | kShift)},
    {"File", "Revert", UKeyCode()},
    {"File", "Quit", UKeyCode('q', 0, kCmd)},
    {"File", "Preferences", UKeyCode()},
    {"File", "Key Commands", UKeyCode()},
    {"Edit", "Undo", UKeyCode('z', 0, kCmd)},
    {"Edit", "Redo", UKeyCode('z', 0, kCmd | kShift)},
    {"Edit", "History", UKeyCode()},
    {"Edit", "Cut", UKeyCode('x', 0, kCmd)},
    {"Edit", "Copy", UKeyCode('c', 0, kCmd)},
    {"Edit", "Paste", UKeyCode('v', 0, kCmd)},
    {"Edit", "Delete", UKeyCode(0, kVirtualDel, 0)},
    {"Edit", "Delete", UKeyCode(0, kVirtualBackspace, 0)},
    {"Edit", "Select All", UKeyCode('a', 0, kCmd)},
    {"Edit", "Select None", UKeyCode('a', 0, kCmd | kShift)},
    {"Navigate", "Left", UKeyCode(0, kVirtualLeft, 0)},
    {"Navigate", "Right", UKeyCode(0, kVirtualRight, 0)},
    {"Navigate", "Up", UKeyCode(0, kVirtualUp, 0)},
    {"Navigate", "Down", UKeyCode(0, kVirtualDown, 0)},
    {"Navigate", "Add Left", UKeyCode(0, kVirtualLeft, kShift)},
    {"Navigate", "Add Right", UKeyCode(0, kVirtualRight, kShift)},
    {"Navigate", "Add Up", UKeyCode(0, kVirtualUp, kShift)},
    {"Navigate", "Add Down", UKeyCode(0, kVirtualDown, kShift)},
    {"Navigate", "Top", UKeyCode(0, kVirtualHome, 0)},
    {"Navigate", "Bottom", UKeyCode(0, kVirtualEnd, 0)},
};

// The caller's reference on a document it does not keep.
void releaseDocument(GDocument* document)
{
    // Lets callers pass the result of an open or new call directly, even when no document came
    // back.
    if (document)
        document->release();
}

// A null text equals no literal, so an action without a category or name ends up as not handled.
bool textIs(const char* text, const char* literal)
{
    return text && FString(text).compare(literal, 0) == 0;
}

// Compares only the length of the word, so a title already extended to "Undo Move" still begins
// with "Undo". A null title never matches.
bool beginsWith(const char* title, const char* word)
{
    const size_t length = std::strlen(word);
    return title && std::strncmp(title, word, length) == 0;
}

// Title and state of an Undo or Redo item for the action (null: none).
void showEditItem(UMenuItem* item, const char* word, GAction* action, bool locked)
{
    // A locked processor is treated like one without an action: the description of the previous
    // action is dropped and the item is disabled.
    if (!action || locked) {
        item->setTitle(word);
        item->setEnabled(false);
        return;
    }
    // The description follows the word after one space: "Undo" and an action described as "Move"
    // give "Undo Move".
    FString title(word);
    title.append(" ");
    title.append(action->getDescription());
    item->setTitle(title.text());
    item->setEnabled(true);
}

}  // namespace

GApplication::GApplication(int32 kind, const char* title, bool startFlag) : UApplication(kind, title, startFlag)
{
    documents.setOwnership(CmContainer::kShared);
    // A menu leaves the list when it goes (UMenu's destructor calls removeObject).
    recentMenus.setOwnership(CmContainer::kNotOwned);
    usageProfile.setOwnership(CmContainer::kOwned);
    // After a failed base initialisation the object is not entered in theGApplication or the
    // recent paths, and its destructor therefore leaves the shared processor alone.
    if (isInitFailed())
        return;
    // Made once and reused while it exists. The reference that comes with new belongs to
    // applicationDefaultProcessor and is given back in the destructor.
    if (!applicationDefaultProcessor) {
        applicationDefaultProcessor = new GActionProcessor;
        GActionProcessorBase::setDefaultProcessor(applicationDefaultProcessor);
    }
    actionProcessor = applicationDefaultProcessor;
    theGApplication = this;
    GRecentDocumentPaths::instance()->setApplication(this);
}

GApplication::~GApplication()
{
    // Done whether or not autosave is on, so the controller is not left with an idle handler that
    // is being destroyed.
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    actionProcessor = nullptr;
    defaultActionProcessor = nullptr;
    // Another application may have registered since; only a registration that still points to this
    // object is cleared.
    if (GRecentDocumentPaths::instance()->getApplication() == this)
        GRecentDocumentPaths::instance()->setApplication(nullptr);
    if (theGApplication == this) {
        theGApplication = nullptr;
        // Both global pointers are dealt with before the release, so neither is left naming a
        // processor that may be gone. A default that someone else installed in
        // GActionProcessorBase stays in place.
        if (GActionProcessor* processor = applicationDefaultProcessor) {
            applicationDefaultProcessor = nullptr;
            if (GActionProcessorBase::getDefaultProcessor() == processor)
                GActionProcessorBase::setDefaultProcessor(nullptr);
            processor->release();
        }
    }
    if (usageProfileObject)
        usageProfileObject->release();
}

CmObject* GApplication::clone() const
{
    // An application is not copied; callers of clone get null.
    return nullptr;
}

// Starts from the base class's current application rather than theGApplication and checks the
// class before the cast, so an application of another class gives null.
GApplication* GApplication::getGApplication()
{
    UApplication* application = UApplication::getApplication();
    return application && application->isKindOf("GApplication") ? static_cast<GApplication*>(application)
                                                                 : nullptr;
}

// ---- undo ----------------------------------------------------------------------------------------

void GApplication::setActionProcessor(GActionProcessorBase* processor)
{
    // Null means back to the default: the one given to setDefaultActionProcessor if there is one,
    // otherwise the shared processor.
    if (!processor)
        processor = getDefaultActionProcessor();
    if (processor == actionProcessor)
        return;
    actionProcessor = processor;
    postUpdateEditMenus();
}

// Moves the current processor along only when it was resting on a default. With the shared
// processor S current, setting A makes A current, and setting null afterwards leads from A back to
// S. A processor chosen separately through setActionProcessor stays current, and the menus are
// refreshed only if the current one really changed.
void GApplication::setDefaultActionProcessor(GActionProcessorBase* processor)
{
    // Read before it is overwritten: the null case must know whether the current processor was the
    // default now being removed.
    GActionProcessorBase* old = defaultActionProcessor;
    defaultActionProcessor = processor;
    GActionProcessorBase* current = actionProcessor;
    if (processor) {
        if (actionProcessor == applicationDefaultProcessor)
            actionProcessor = processor;
    } else if (actionProcessor == old) {
        actionProcessor = applicationDefaultProcessor;
    }
    if (actionProcessor != current)
        postUpdateEditMenus();
}

GActionProcessorBase* GApplication::getDefaultActionProcessor() const
{
    return defaultActionProcessor ? defaultActionProcessor : applicationDefaultProcessor;
}

void GApplication::updateEditMenus()
{
    // For every kind but 1 the controller's menu bar is the only one to refresh; for kind 1 the
    // windows are visited as well.
    if (controllerKind() != 1) {
        updateEditMenu(UController::getMenuBar(), actionProcessor);
        return;
    }
    updateEditMenu(UController::getMenuBar(), actionProcessor);
    // A window with a menu bar of its own shows its editor's Undo and Redo.
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop)
        return;
    CmLinkedList windows;
    desktop->collectWindows("UWindow", windows);
    for (int32 i = 0, n = windows.getCount(); i < n; ++i) {
        auto* window = static_cast<UWindow*>(windows.at(i));
        UMenuBar* bar = window->getMenuBar();
        IController* controller = window->getController();
        CmObject* object = controller ? controller->getObject() : nullptr;
        // The controller's own bar was filled above from the application's processor, and a window
        // sharing it would overwrite that with its editor's actions. The class check is what makes
        // the cast below valid.
        if (bar && bar != UController::getMenuBar() && object && object->isKindOf("GEditController"))
            updateEditMenu(bar, static_cast<GEditController*>(object)->getActionProcessor());
    }
}

// An item has to match both tag and title prefix, 8 with the Undo word or 9 with the Redo word, so
// another item that happens to carry the tag is not renamed. The first match of each kind wins,
// and no further menu is searched once both are found. Without a processor both items are shown
// disabled with the plain word.
void GApplication::updateEditMenu(UMenuBar* bar, GActionProcessorBase* processor)
{
    if (!bar)
        return;
    const char* undoWord = kTextAppUndo.getText();
    const char* redoWord = kTextAppRedo.getText();
    bool undoFound = false;
    bool redoFound = false;
    const bool locked = processor && processor->isLocked();
    for (int32 m = 0; m < bar->getMenuCount() && !(undoFound && redoFound); ++m) {
        UMenu* menu = bar->getMenu(m);
        if (!menu)
            continue;
        for (int32 i = 0; i < menu->getItemCount(); ++i) {
            UMenuItem* item = menu->getItem(i);
            if (!item)
                continue;
            if (!undoFound && item->getTag() == 8 && beginsWith(item->getTitle(), undoWord)) {
                showEditItem(item, undoWord, processor ? processor->getUndoAction() : nullptr, locked);
                undoFound = true;
            } else if (!redoFound && item->getTag() == 9 && beginsWith(item->getTitle(), redoWord)) {
                showEditItem(item, redoWord, processor ? processor->getRedoAction() : nullptr, locked);
                redoFound = true;
            }
        }
    }
}

// ---- menus ---------------------------------------------------------------------------------------

UMenuBar* GApplication::createMenuBar()
{
    UMenuBar* bar = UApplication::createMenuBar();
    UMenu* file = getFileMenu();
    UMenu* edit = getEditMenu();
    // The position in these lists gives the tag: File items have tags 1 to 7 and Edit items 8 to
    // 15. "Revert" at index 5 is tag 6, looked up again below, and "Undo" at index 0 is tag 8,
    // which updateEditMenu expects. A name inserted in the middle would shift all tags after it.
    static const char* const fileNames[] = {"New", "Open", "Close", "Save", "Save As", "Revert", "Quit"};
    static const char* const editNames[] = {"Undo", "Redo",   "Cut",        "Copy",
                                            "Paste", "Delete", "Select All", "Select None"};
    // Tags that the menu does not contain are passed over, so a menu with fewer items is no error.
    for (int32 i = 0; i < 7; ++i)
        updateMenuItemByTag(file, i + 1, "File", fileNames[i]);
    for (int32 i = 0; i < 8; ++i)
        updateMenuItemByTag(edit, i + 8, "Edit", editNames[i]);
    if (UMenuItem* quit = findMenuItem(kQuitTag))
        quit->setName("quit item");
    if (file) {
        if (UMenuItem* revert = file->findItemByTag(6)) {
            // All three insertions use the same index, so they are made in reverse order. With
            // Revert at 5, Key Commands goes in at 6, Preferences pushes it to 7 and the separator
            // pushes both on: Revert, separator, Preferences, Key Commands. Without a Revert item
            // none of them is added.
            const int32 after = file->indexOf(revert) + 1;
            appendMenuItem(file, "File", "Key Commands", kTextKeyCommandsItem.getText(), after);
            if (UMenuItem* preferences =
                    appendMenuItem(file, "File", "Preferences", kTextPreferencesItem.getText(), after))
                preferences->setName("preferences item");
            file->insertItem(after, UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
        }
    }
    return bar;
}

UMenuItem* GApplication::appendMenuItem(UMenu* menu, const char* category, const char* name, const char* title,
                                        int32 index, int32 tag, CmObject* icon)
{
    return menu ? menu->insertCommand(category, name, title, index, tag, icon) : nullptr;
}

void GApplication::updateMenuItem(UMenuItem* item, const char* category, const char* name, const char* title)
{
    GCommandManager* manager = GCommandManager::instance();
    if (!item || !manager)
        return;
    // The title is null when the call comes from updateMenuItemByTag. If no command comes back,
    // the item keeps its target, flags and shortcut.
    GCommand* command = manager->registerCommand(category, name, title);
    if (!command)
        return;
    item->setTarget(command, false);
    uint32 flags = item->getItemFlags();
    // Only this one bit follows the command; the item's other flags are written back as they were
    // read.
    if (command->canUseInMacro())
        flags &= ~UMenuItem::kVisibilityFixed;
    else
        flags |= UMenuItem::kVisibilityFixed;
    item->setItemFlags(flags);
    if (!command->isEnabled())
        item->setHidden(true);
    CmLinkedList keys;
    // The list owns the key commands collected into it and lets them go at the end of the
    // function, so the key is copied out before that.
    keys.setOwnership(CmContainer::kOwned);
    // A command can have several keys, but the item shows just the first one collected. With no
    // key the item's shortcut is left as it is.
    if (manager->collectKeyCommands(category, name, keys) && keys.getCount() > 0) {
        if (auto* keyCommand = static_cast<GKeyCommand*>(keys.at(0))) {
            UKeyCode key = keyCommand->getKey();
            // Letter keys are registered in lower case and shown in upper case: 'n' is 110, and
            // 110 - 97 + 65 gives 78, 'N'. Only the local copy changes, not the key command.
            if (key.character >= 'a' && key.character <= 'z')
                key.character = static_cast<char>(key.character - 'a' + 'A');
            item->setShortcut(key);
        }
    }
}

UMenuItem* GApplication::updateMenuItemByTag(UMenu* menu, int32 tag, const char* category, const char* name)
{
    UMenuItem* item = menu ? menu->findItemByTag(tag) : nullptr;
    if (item)
        updateMenuItem(item, category, name, nullptr);
    return item;
}

// The first holder that knows the object ends the search: the recent menus, then the manager's
// macro menus, then the base class. The recent list does not own its menus, so removing one here
// only drops the pointer.
void GApplication::removeObject(CmObject* object)
{
    if (object && recentMenus.contains(object)) {
        recentMenus.remove(object);
        return;
    }
    if (GCommandManager* manager = GCommandManager::instance())
        if (manager->removeMacroMenu(object))
            return;
    UApplication::removeObject(object);
}

void GApplication::registerCommands()
{
    // The count is computed from the table, so an added row is registered without any other
    // change.
    if (GCommandManager* manager = GCommandManager::instance())
        manager->registerCommands(kDefaultCommands,
                                  static_cast<int32>(sizeof kDefaultCommands / sizeof kDefaultCommands[0]));
}

bool GApplication::handleShortcut(const UKeyCode& key)
{
    // The base class goes first; a key it accepts never reaches the command table.
    if (UApplication::handleShortcut(key))
        return true;
    GCommandManager* manager = GCommandManager::instance();
    return manager && manager->handleKey(key) != 0;
}

// ---- autosave ------------------------------------------------------------------------------------

void GApplication::setAutoSave(bool state)
{
    // Keeps adding and removing the idle handler paired: switching on twice registers it once.
    // Without a controller only the flag changes.
    if (state == autoSave)
        return;
    autoSave = state;
    if (UController* controller = UController::getController()) {
        if (state)
            controller->addIdleHandler(this);
        else
            controller->removeIdleHandler(this);
    }
}

void GApplication::setUsageProfile(CmObject* object)
{
    if (object == usageProfileObject)
        return;
    // The new object gets its reference before the old one loses its own, in case the old object
    // is what keeps the new one alive.
    if (object)
        object->addRef();
    if (usageProfileObject)
        usageProfileObject->release();
    usageProfileObject = object;
}

// ---- messages ------------------------------------------------------------------------------------

int32 GApplication::interpretCommand(const char* category, const char* name, bool perform)
{
    // An answer of 0 means not handled, and notify then passes the message to the base class; any
    // other value ends the handling. Without perform the branches only test: 1 for available, -1
    // for known but not possible now, such as Save without changes. With perform, -1 is also the
    // answer after Open, Close and Revert have been carried out.
    if (textIs(category, "File")) {
        GDocument* document = getActiveDocument();
        if (textIs(name, "New")) {
            if (perform)
                releaseDocument(newDocument(0));
            return 1;
        }
        if (textIs(name, "Open")) {
            if (!perform)
                return 1;
            // The cursor is reset on both outcomes, as a null document only skips the release.
            UController::setBusyCursor(true);
            if (GDocument* opened = openDocumentFile(nullptr, false))
                opened->release();
            UController::setBusyCursor(false);
            return -1;
        }
        if (textIs(name, "Close")) {
            UDesktop* desktop = UDesktop::getDesktop();
            UWindow* window = desktop ? desktop->getFrontDocumentWindow() : nullptr;
            if (!window)
                return -1;
            if (!perform)
                return 1;
            window->requestClose();
            return -1;
        }
        if (textIs(name, "Save") || textIs(name, "Save New Version")) {
            // Both names share the test for unsaved changes; the name passed on to
            // saveActiveDocument tells the two apart.
            if (!document || !document->needsSaving())
                return -1;
            if (perform)
                saveActiveDocument(name);
            return 1;
        }
        if (textIs(name, "Save As")) {
            // Unlike Save, this needs no unsaved changes, only an active document.
            if (!document)
                return -1;
            return perform ? saveActiveDocument(name) : 1;
        }
        if (textIs(name, "Revert")) {
            // A document without a path has no file to go back to.
            if (!document || !document->getPath())
                return -1;
            if (!perform)
                return 1;
            revertActiveDocument();
            return -1;
        }
        if (textIs(name, "Preferences")) {
            if (perform)
                if (GPreferenceManager* preferences = GPreferenceManager::instance())
                    preferences->showEditor(nullptr);
            return 1;
        }
        if (textIs(name, "Key Commands")) {
            if (perform)
                openKeyCommandsEditor(GCommandManager::instance(), 0);
            return 1;
        }
        if (textIs(name, "Quit")) {
            // canQuit is asked only when the command is carried out, not when it is tested. A
            // refusal still answers 1, so the base class does not get the same command as
            // unhandled.
            if (perform && canQuit())
                if (UController* controller = UController::getController())
                    controller->requestQuit();
            return 1;
        }
        return 0;
    }
    // Just Undo and Redo are dealt with here; other Edit names, such as Cut, answer 0 and go on to
    // the base class. Both answer 1 even when there is no processor to act on.
    if (textIs(category, "Edit")) {
        if (textIs(name, "Undo")) {
            if (perform && actionProcessor)
                actionProcessor->undo();
            return 1;
        }
        if (textIs(name, "Redo")) {
            if (perform && actionProcessor)
                actionProcessor->redo();
            return 1;
        }
    }
    return 0;
}

int32 GApplication::notify(FMessage* message)
{
    if (!message)
        return UApplication::notify(message);
    if (message->is("UpdateEditMenus")) {
        updateEditMenus();
        return 1;
    }
    if (message->is("StartupAction")) {
        // Type 0 makes a new document, type 1 opens the one in Path and then posts type 2, and any
        // other value shows the open options if the controller is of kind 1 and no document is
        // open.
        const int64 type = message->getIntAttr("Type");
        if (type == 0) {
            releaseDocument(newDocument(0));
            return 1;
        }
        if (type == 1) {
            CmObject* path = message->getObjectAttr("Path");
            // A copy is opened rather than the message's own path object. If Path is missing or of
            // another class the copy is null, and openDocumentFile gets the same arguments as for
            // kShowOpenDialog.
            FPath* copy = path && path->isKindOf("FPath") ? static_cast<FPath*>(path->clone()) : nullptr;
            if (GDocument* opened = openDocumentFile(copy, false))
                opened->release();
            if (copy)
                copy->release();
            if (FMessenger* messenger = FMessenger::instance()) {
                // The follow-up is posted instead of handled at once, so the check for open
                // documents is a separate step after this message. It ends quietly if the opening
                // above succeeded and offers the options if it left no document.
                auto* next = new FMessage("StartupAction");
                next->setIntAttr("Type", 2);
                messenger->post(this, next, false);
                messenger->skipNextProcessing();
            }
            return 1;
        }
        if (controllerKind() == 1 && documents.getCount() == 0)
            showOpenOptions();
        return 1;
    }
    if (message->is("ServiceAction")) {
        const char* command = message->getStringAttr("Command");
        // Other service commands are answered with 0 at once, without asking the base class.
        if (!textIs(command, "OpenFile"))
            return 0;
        CmObject* path = message->getObjectAttr("Path");
        CmObject* projectFolder = message->getObjectAttr("ProjectDir");
        UApplication* application = UApplication::getApplication();
        // Each attribute is checked before its cast, so a missing one or one of another class is
        // passed as null. The answer is 1 even without an application.
        if (application)
            application->openDocument(path && path->isKindOf("FPath") ? static_cast<FPath*>(path) : nullptr,
                                      projectFolder && projectFolder->isKindOf("FPath")
                                          ? static_cast<FPath*>(projectFolder)
                                          : nullptr);
        return 1;
    }
    // Both messages take the same route and differ only in this flag, so testing a command and
    // running it follow the same conditions. A missing action, or one answered with 0, goes on to
    // the base class.
    const bool perform = message->is("Interpret");
    if (perform || message->is("CanInterpret")) {
        CmObject* object = message->getObjectAttr("Action");
        if (object && object->isKindOf("GAction")) {
            auto* action = static_cast<GAction*>(object);
            const int32 answer = interpretCommand(action->getCategory(), action->getName(), perform);
            if (answer != 0)
                return answer;
        }
    }
    return UApplication::notify(message);
}

// ---- start-up ------------------------------------------------------------------------------------

int32 GApplication::controllerKind()
{
    // No controller counts as kind 0, so every test for kind 1 fails then.
    UController* controller = UController::getController();
    return controller ? controller->getKind() : 0;
}

// Under kind 1 the stored number is shifted by one: a stored 0 selects action 1 and a stored 2
// selects action 3. Other kinds use the number unchanged, so the same stored value selects
// different actions.
int32 GApplication::effectiveStartupAction(int32 stored, int32 kind)
{
    return kind == 1 ? stored + 1 : stored;
}

void GApplication::startup()
{
    readStartupSettings();
    UApplication::startup();
    updateRecentMenus(nullptr);
    // Starting the base class may already have led to an open document; the start-up action must
    // not add a second one.
    if (documents.getCount() > 0)
        return;
    runStartupAction();
}

void GApplication::runStartupAction()
{
    // Holding the command key at launch bypasses the stored action and leads straight to the open
    // options, where unknown action values end as well.
    if ((UController::updateKeyModifiers() & UKeyCode::kCommand) == 0) {
        switch (effectiveStartupAction(startupAction, controllerKind())) {
            case kDoNothing:
                return;
            case kOpenLastProject: {
                CmLinkedList& paths = GRecentDocumentPaths::instance()->getPaths();
                // An empty list gives null, and the function then returns without opening or
                // offering anything. The clone keeps the path valid during the opening even if the
                // recent list changes meanwhile.
                if (CmObject* first = paths.at(0)) {
                    auto* copy = static_cast<FPath*>(first->clone());
                    if (GDocument* opened = openDocumentFile(copy, false))
                        opened->release();
                    copy->release();
                }
                return;
            }
            case kOpenDefaultTemplate:
                // With a null path the second argument makes the difference: true for the default
                // template, false for the open dialog in the next case.
                releaseDocument(openDocumentFile(nullptr, true));
                return;
            case kShowOpenDialog:
                releaseDocument(openDocumentFile(nullptr, false));
                return;
            case kShowTemplateDialog:
                releaseDocument(newDocument(0));
                return;
            default:
                break;
        }
    }
    showOpenOptions();
}
