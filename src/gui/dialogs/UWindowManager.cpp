/*
 * Keeps window layouts in three owned lists (global, project and workspaces) and switches the open
 * windows between them. A flag selects whether the global or the project list is the one in use,
 * and the layout operations work on that list. Capturing and applying are done by the layouts
 * themselves, which come back here to turn a stored state into a window through the registered
 * factories. The current layout and the active workspace are plain pointers into the lists, so
 * they must be cleared or moved whenever their object leaves its list. Most edits end by
 * rebuilding the menus and marking the manager modified.
 */
#include "gui/dialogs/UWindowManager.h"

#include <cstring>

#include "archive/FAttributes.h"
#include "commands/GCommandManager.h"
#include "frame/UMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UWindowFactory.h"
#include "gui/dialogs/UWindowLayout.h"
#include "gui/dialogs/UWindowState.h"
#include "gui/views/UWindow.h"

CM_REGISTER_CLASS(UWindowManager, CmObject, 0);

namespace {

UWindowManager* theWindowManager = nullptr;
bool managerEnabled = false;

UTranslatableString textLayoutNotFound("Not found");
UTranslatableString textWorkspaceNumber("Workspace %d");

// The cast is unchecked, so these lists must hold nothing but layouts. Callers test the result for
// null to detect an index with no layout.
UWindowLayout* layoutAt(const CmLinkedList& list, int32 index)
{
    return static_cast<UWindowLayout*>(list.at(index));
}

// An owned list takes over the creator's reference: code that appends a new layout doesn't release
// it afterwards, and releases it itself only when it never got into a list.
void ownLayouts(CmLinkedList& list)
{
    list.setOwnership(CmContainer::kOwned);
}

}  // namespace

UWindowManager::UWindowManager()
{
    ownLayouts(globalLayouts);
    ownLayouts(workspaces);
    ownLayouts(projectLayouts);
    factories.setOwnership(CmContainer::kShared);
    menus.setOwnership(CmContainer::kNotOwned);
}

// Layouts are cloned, so editing the copy leaves the original alone, while the factories are the
// same objects in both. The menu list stays empty, and the copy doesn't become the global instance
// or a command handler.
UWindowManager::UWindowManager(const UWindowManager& other)
    : CmObject(other), flags(other.flags), storedWord(other.storedWord), context(other.context)
{
    ownLayouts(globalLayouts);
    ownLayouts(workspaces);
    ownLayouts(projectLayouts);
    factories.setOwnership(CmContainer::kShared);
    menus.setOwnership(CmContainer::kNotOwned);
    auto copy = [](const CmLinkedList& from, CmLinkedList& into) {
        for (int32 i = 0; i < from.getCount(); ++i)
            into.append(from.at(i)->clone());
    };
    copy(other.globalLayouts, globalLayouts);
    copy(other.workspaces, workspaces);
    copy(other.projectLayouts, projectLayouts);
    for (int32 i = 0; i < other.factories.getCount(); ++i)
        factories.append(other.factories.at(i));
    // The copies at the places the originals held.
    activeWorkspace = layoutAt(workspaces, indexInList(other.workspaces, other.activeWorkspace));
    // The flags were copied in the initialiser list, so both managers select the same kind of
    // list. An index found in the other's list therefore names the matching clone here: if the
    // other's current layout is its third, index 2 gives the third clone.
    const CmLinkedList& otherInUse = other.usesProjectLayouts() ? other.projectLayouts : other.globalLayouts;
    currentLayout = layoutAt(usesProjectLayouts() ? projectLayouts : globalLayouts,
                             indexInList(otherInUse, other.currentLayout));
}

UWindowManager::~UWindowManager()
{
    // Only the global instance unregisters itself; destroying a copy must not disconnect it. After
    // deleteInstance the pointer is already null, so this block is skipped and the clean-up isn't
    // done twice.
    if (theWindowManager == this) {
        theWindowManager = nullptr;
        GCommandManager::instance()->removeHandler(this);
        UWindowLayout::clearPendingRestore();
    }
    menus.removeAll();
    factories.removeAll();
    currentLayout = nullptr;
    activeWorkspace = nullptr;
    projectLayouts.removeAll();
    workspaces.removeAll();
    globalLayouts.removeAll();
}

CmObject* UWindowManager::clone() const
{
    return new UWindowManager(*this);
}

// Compares by address, not by content, so a clone isn't found in the list of its original. A null
// object gives -1 without a search.
int32 UWindowManager::indexInList(const CmLinkedList& list, const CmObject* object)
{
    for (int32 i = 0; object && i < list.getCount(); ++i)
        if (list.at(i) == object)
            return i;
    return -1;
}

// ---- the global instance -------------------------------------------------------------------

UWindowManager* UWindowManager::instance()
{
    // Creates the manager on first use. Code that must not bring one into being, for example
    // during shut-down, has findInstance, which may return null.
    if (!theWindowManager)
        theWindowManager = new UWindowManager;
    return theWindowManager;
}

UWindowManager* UWindowManager::findInstance()
{
    return theWindowManager;
}

void UWindowManager::deleteInstance()
{
    if (UWindowManager* manager = theWindowManager) {
        // The global pointer is cleared before the release, so the destructor no longer takes this
        // object for the current instance.
        theWindowManager = nullptr;
        GCommandManager::instance()->removeHandler(manager);
        UWindowLayout::clearPendingRestore();
        manager->release();
    }
}

void UWindowManager::enable()
{
    // A second call would add the same handler and commands again, so it returns at once.
    if (managerEnabled)
        return;
    managerEnabled = true;
    UWindowManager* manager = instance();
    GCommandManager* commands = GCommandManager::instance();
    commands->addHandler(manager);
    static const GCommandManager::DefaultCommand kCommands[] = {
        {"Workspaces", "New", UKeyCode(0, 24, 4)},
        {"Workspaces", "Lock/Unlock Active Workspace", UKeyCode(0, 24, 2)},
        {"Workspaces", "Organize", UKeyCode('W', 0, 0)},
        {"Workspaces", "Workspace 1", UKeyCode(0, 25, 2)},
        {"Workspaces", "Workspace 2", UKeyCode(0, 26, 2)},
        {"Workspaces", "Workspace 3", UKeyCode(0, 27, 2)},
        {"Workspaces", "Workspace 4", UKeyCode(0, 28, 2)},
        {"Workspaces", "Workspace 5", UKeyCode(0, 29, 2)},
        {"Workspaces", "Workspace 6", UKeyCode(0, 30, 2)},
        {"Workspaces", "Workspace 7", UKeyCode(0, 31, 2)},
        {"Workspaces", "Workspace 8", UKeyCode(0, 32, 2)},
        {"Workspaces", "Workspace 9", UKeyCode(0, 33, 2)},
    };
    commands->registerCommands(kCommands, int32(sizeof(kCommands) / sizeof(kCommands[0])));
}

bool UWindowManager::isEnabled()
{
    return managerEnabled;
}

// ---- options -------------------------------------------------------------------------------

void UWindowManager::changedAndModified()
{
    // The menus show layout and workspace data, so an edit has to be complete before this is
    // called.
    updateMenus();
    setModified();
}

void UWindowManager::setUseLayoutIDs(bool on)
{
    setFlagBits(kUseLayoutIDs, on);
    changedAndModified();
}

void UWindowManager::setUseProjectLayouts(bool on)
{
    setFlagBits(kUseProjectLayouts, on);
    // The current layout belongs to the list in use. Once the other list may be selected, the old
    // pointer would no longer be found there, so no layout is current after this call.
    currentLayout = nullptr;
    changedAndModified();
}

void UWindowManager::enableMenus()
{
    // Showing or hiding the menus isn't an edit of the layouts: unlike the options above, it
    // doesn't mark the manager modified.
    setFlagBits(kMenusOn, true);
    updateMenus();
}

void UWindowManager::disableMenus()
{
    setFlagBits(kMenusOn, false);
    updateMenus();
}

// ---- factories -----------------------------------------------------------------------------

bool UWindowManager::addFactory(UWindowFactory* factory)
{
    return factory && factories.append(factory);
}

bool UWindowManager::removeFactory(UWindowFactory* factory)
{
    return factory && factories.remove(factory);
}

// The match is exact and case-sensitive, and the first one in registration order wins. Factories
// without an ID are passed over.
UWindowFactory* UWindowManager::findFactory(const char* id) const
{
    if (!id)
        return nullptr;
    for (int32 i = 0; i < factories.getCount(); ++i) {
        auto* factory = static_cast<UWindowFactory*>(factories.at(i));
        const char* own = factory->getFactoryID();
        if (own && std::strcmp(own, id) == 0)
            return factory;
    }
    return nullptr;
}

UWindowFactory* UWindowManager::findFactoryForWindow(UWindow* window) const
{
    // The window test sits in the loop condition, so a null window skips the loop and yields null.
    // If several factories recognise the window, the earliest registered is taken.
    for (int32 i = 0; window && i < factories.getCount(); ++i) {
        auto* factory = static_cast<UWindowFactory*>(factories.at(i));
        if (factory->isFactoryOf(window))
            return factory;
    }
    return nullptr;
}

UWindow* UWindowManager::createWindowFromState(UWindowState* state, int32 windowContext)
{
    // A null state leaves the factory null, so the next test stops before it touches the state.
    UWindowFactory* factory = state ? findFactory(state->getFactoryID().text()) : nullptr;
    if (!factory || !state->getState())
        return nullptr;
    // A state can be restored many times, and reading moves the positions of its stored lists.
    // Without the rewind a later restore could start in the middle or at the end of a list.
    state->getState()->rewindAllLists();
    return factory->restoreWindow(*state->getState(), windowContext);
}

// ---- layouts in use ------------------------------------------------------------------------

CmLinkedList& UWindowManager::getLayouts()
{
    // Evaluated on each call, so an index obtained before the project option changed may mean
    // another layout afterwards.
    return usesProjectLayouts() ? projectLayouts : globalLayouts;
}

int32 UWindowManager::countLayouts()
{
    return getLayouts().getCount();
}

UWindowLayout* UWindowManager::getLayout(int32 index)
{
    return layoutAt(getLayouts(), index);
}

int32 UWindowManager::indexOfLayout(UWindowLayout* layout)
{
    return indexInList(getLayouts(), layout);
}

const char* UWindowManager::getLayoutName(int32 index)
{
    UWindowLayout* layout = getLayout(index);
    return layout ? layout->getName().text() : textLayoutNotFound.getText();
}

int32 UWindowManager::getLayoutID(int32 index)
{
    UWindowLayout* layout = getLayout(index);
    // A result of -1 is ambiguous: it means no layout at this index, or a layout whose ID was
    // never set, since -1 is the initial ID.
    return layout ? layout->getID() : -1;
}

int32 UWindowManager::getCurrentLayoutIndex()
{
    return indexOfLayout(currentLayout);
}

bool UWindowManager::isCurrentLayout(int32 index)
{
    // The first test matters: with no current layout, an index without a layout would otherwise
    // compare null with null and count as current.
    return currentLayout && getLayout(index) == currentLayout;
}

void UWindowManager::setCurrentLayout(UWindowLayout* layout)
{
    // Selecting the same layout again leaves the menus and the modified state untouched. Null is
    // accepted and means that no layout is current.
    if (layout == currentLayout)
        return;
    currentLayout = layout;
    changedAndModified();
}

bool UWindowManager::renameLayout(int32 index, const char* text)
{
    UWindowLayout* layout = getLayout(index);
    if (!layout)
        return false;
    layout->setName(text);
    changedAndModified();
    return true;
}

bool UWindowManager::setLayoutID(int32 index, int32 id)
{
    UWindowLayout* layout = getLayout(index);
    if (!layout)
        return false;
    layout->setID(id);
    changedAndModified();
    return true;
}

bool UWindowManager::toggleLayoutLock(int32 index)
{
    UWindowLayout* layout = getLayout(index);
    if (!layout)
        return false;
    layout->setFlag(UWindowLayout::kLocked, !layout->isLocked());
    setModified();
    changed(0);
    return true;
}

bool UWindowManager::removeLayout(int32 index)
{
    UWindowLayout* layout = getLayout(index);
    if (!layout)
        return false;
    // The current pointer has to go before the removal, because the list owns the layout and may
    // free it. Later layouts then move down one index.
    if (layout == currentLayout) {
        currentLayout = nullptr;
        changedAndModified();
    }
    if (!getLayouts().removeAt(index))
        return false;
    changedAndModified();
    return true;
}

int32 UWindowManager::newLayout(bool ask)
{
    auto* layout = new UWindowLayout;
    // The number is the count plus one: with three layouts in use the proposal is "Layout 4". The
    // text is cut to 49 characters.
    const std::string name = "Layout " + std::to_string(countLayouts() + 1);
    layout->setName(name.substr(0, 49).c_str());
    // The windows are captured before the name is asked, and a cancelled dialog discards the
    // capture along with the layout.
    layout->capture(context);
    if (ask && !askLayoutName(layout, "New Window Layout")) {
        layout->release();
        return -1;
    }
    getLayouts().append(layout);
    currentLayout = layout;
    changedAndModified();
    // With ask set, the result is 1 for success and not an index: a fifth layout returns 1 when
    // asked for, but 4 when not.
    return ask ? 1 : indexOfLayout(layout);
}

bool UWindowManager::recaptureLayout()
{
    if (!currentLayout)
        return false;
    // The name is confirmed first, so cancelling keeps the old capture. The capture then
    // overwrites the same object, which keeps its place in the list.
    if (!askLayoutName(currentLayout, "Recapture Layout"))
        return false;
    currentLayout->capture(context);
    changedAndModified();
    return true;
}

bool UWindowManager::restoreLayout(int32 index)
{
    UWindowLayout* layout = getLayout(index);
    if (!layout)
        return false;
    // The extra reference keeps the layout alive until it has been applied and cloned, even if it
    // leaves its list meanwhile.
    layout->addRef();
    setCurrentLayout(layout);
    layout->apply(0);
    // An unlocked active workspace follows the windows, so it takes over a copy of the restored
    // layout under its own name. A locked one keeps its stored arrangement.
    if (activeWorkspace && !activeWorkspace->isLocked()) {
        // The index is found by address, so it must be read while the old workspace is still in
        // the list. The active pointer moves to the copy straight after the replacement.
        const int32 active = getActiveWorkspaceIndex();
        auto* copy = static_cast<UWindowLayout*>(layout->clone());
        copy->setFlag(UWindowLayout::kWorkspace, true);
        copy->setName(activeWorkspace->getName().text());
        workspaces.replaceAt(active, copy);
        activeWorkspace = copy;
    }
    layout->release();
    changed(0);
    return true;
}

bool UWindowManager::layoutToWorkspace(int32 index)
{
    UWindowLayout* layout = getLayout(index);
    if (!layout)
        return false;
    // A clone is appended, since each list owns its layouts; later edits of the workspace don't
    // reach the layout it came from.
    auto* copy = static_cast<UWindowLayout*>(layout->clone());
    copy->setFlag(UWindowLayout::kWorkspace, true);
    workspaces.append(copy);
    changedAndModified();
    return true;
}

// ---- workspaces ----------------------------------------------------------------------------

UWindowLayout* UWindowManager::getWorkspace(int32 index) const
{
    return layoutAt(workspaces, index);
}

const char* UWindowManager::getWorkspaceName(int32 index) const
{
    UWindowLayout* workspace = getWorkspace(index);
    return workspace ? workspace->getName().text() : textLayoutNotFound.getText();
}

int32 UWindowManager::getWorkspaceID(int32 index) const
{
    UWindowLayout* workspace = getWorkspace(index);
    return workspace ? workspace->getID() : -1;
}

int32 UWindowManager::getActiveWorkspaceIndex() const
{
    return indexInList(workspaces, activeWorkspace);
}

int32 UWindowManager::indexOfID(int32 id, bool inWorkspaces)
{
    const CmLinkedList& list = inWorkspaces ? workspaces : getLayouts();
    // If several entries share an ID, the first is returned. Searching for -1 finds the first
    // entry whose ID was never set.
    for (int32 i = 0; i < list.getCount(); ++i)
        if (layoutAt(list, i)->getID() == id)
            return i;
    return -1;
}

bool UWindowManager::renameWorkspace(int32 index, const char* text)
{
    UWindowLayout* workspace = getWorkspace(index);
    if (!workspace)
        return false;
    workspace->setName(text);
    changedAndModified();
    return true;
}

bool UWindowManager::setWorkspaceID(int32 index, int32 id)
{
    UWindowLayout* workspace = getWorkspace(index);
    if (!workspace)
        return false;
    workspace->setID(id);
    changedAndModified();
    return true;
}

bool UWindowManager::removeWorkspace(int32 index)
{
    UWindowLayout* workspace = getWorkspace(index);
    // The active workspace can't be removed, so the active pointer is never left on a workspace
    // that has gone. Another one must be activated first.
    if (!workspace || workspace == activeWorkspace)
        return false;
    workspaces.removeAt(index);
    changedAndModified();
    return true;
}

int32 UWindowManager::newWorkspace(bool ask)
{
    // The number is one-based and the list index zero-based: with two workspaces, the new one is
    // "Workspace 3" and is activated at index 2.
    const int32 number = workspaces.getCount() + 1;
    if (number > kMaxLayouts)
        return -1;
    auto* workspace = new UWindowLayout;
    workspace->setFlags(UWindowLayout::kWorkspace);
    workspace->setName(formatTranslated(textWorkspaceNumber, number).c_str());
    if (ask && !askLayoutName(workspace, "New Workspace")) {
        workspace->release();
        return -1;
    }
    if (!workspaces.append(workspace)) {
        workspace->release();
        return -1;
    }
    setModified();
    // The new workspace has no capture yet, so applying it changes nothing and it starts with the
    // windows as they are. Activation also stores the workspace being left.
    activateWorkspace(number - 1);
    return number - 1;
}

bool UWindowManager::activateWorkspace(int32 index)
{
    UWindowLayout* target = getWorkspace(index);
    if (!target)
        return false;
    // An unlocked active workspace already stands for the present windows, so there is nothing to
    // apply. A locked one goes on, which puts its frozen arrangement back.
    if (target == activeWorkspace && !target->isLocked())
        return false;
    setCapturing(true);
    // The workspace being left is captured before the target is applied, because applying closes
    // its windows. Going from unlocked workspace 0 to 2 replaces entry 0 with a fresh capture of
    // the same name and ID, then applies entry 2. A locked workspace isn't recaptured.
    if (activeWorkspace && activeWorkspace != target && !activeWorkspace->isLocked()) {
        const int32 active = getActiveWorkspaceIndex();
        auto* fresh = new UWindowLayout;
        fresh->setFlags(UWindowLayout::kWorkspace);
        fresh->setName(activeWorkspace->getName().text());
        fresh->setID(activeWorkspace->getID());
        fresh->capture(context);
        workspaces.replaceAt(active, fresh);
    }
    activeWorkspace = target;
    target->apply(context);
    updateMenus();
    setCapturing(false);
    return true;
}

bool UWindowManager::toggleWorkspaceLock(int32 index)
{
    UWindowLayout* workspace = getWorkspace(index);
    if (!workspace)
        return false;
    // Unlocking only clears the flag, and an inactive workspace is locked with the capture it
    // already holds. Only the active one needs a new capture, as its stored states may lag behind
    // the windows.
    if (workspace->isLocked()) {
        workspace->setFlag(UWindowLayout::kLocked, false);
    } else if (workspace == activeWorkspace) {
        // Locking the active workspace freezes the windows as they are now.
        setCapturing(true);
        auto* frozen = new UWindowLayout;
        frozen->setFlags(int16(UWindowLayout::kWorkspace | UWindowLayout::kLocked));
        frozen->setName(workspace->getName().text());
        frozen->setID(workspace->getID());
        // The replacement is made only after a successful capture, so on failure the old workspace
        // stays in the list, active and unlocked.
        if (!frozen->capture(context)) {
            frozen->release();
            setCapturing(false);
            return false;
        }
        workspaces.replaceAt(index, frozen);
        activeWorkspace = frozen;
        setCapturing(false);
    } else {
        workspace->setFlag(UWindowLayout::kLocked, true);
    }
    updateMenus();
    return true;
}

bool UWindowManager::workspaceToLayout(int32 index)
{
    UWindowLayout* workspace = getWorkspace(index);
    if (!workspace)
        return false;
    UWindowLayout* layout = nullptr;
    // An inactive or locked workspace is exactly what it has stored, so a clone will do, without
    // the workspace flag. The active unlocked one may have changed since its last capture, so the
    // windows are captured anew.
    if (workspace != activeWorkspace || workspace->isLocked()) {
        layout = static_cast<UWindowLayout*>(workspace->clone());
        layout->setFlag(UWindowLayout::kWorkspace, false);
    } else {
        layout = new UWindowLayout;
        layout->setName(workspace->getName().text());
        layout->setID(workspace->getID());
        if (!layout->capture(context)) {
            layout->release();
            return false;
        }
    }
    getLayouts().append(layout);
    changedAndModified();
    return true;
}

// Fills the workspaces from the first source that applies: the preset if it has entries, then the
// global layouts if automatic instantiation is on, else a single empty "Main". The first entry
// becomes active but isn't applied, so no window moves here.
void UWindowManager::resetWorkspaces(CmLinkedList* preset)
{
    // Cleared before the list is emptied, as it points to one of the layouts about to be released.
    activeWorkspace = nullptr;
    workspaces.removeAll();
    if (preset && !preset->isEmpty()) {
        // Copies: the preset keeps its own layouts.
        for (int32 i = 0; i < preset->getCount(); ++i)
            if (CmObject* layout = preset->at(i); layout && layout->isKindOf("UWindowLayout"))
                workspaces.append(layout->clone());
    } else if (autoInstantiates() && !globalLayouts.isEmpty()) {
        for (int32 i = 0; i < globalLayouts.getCount(); ++i) {
            auto* copy = static_cast<UWindowLayout*>(globalLayouts.at(i)->clone());
            copy->setFlag(UWindowLayout::kWorkspace, true);
            workspaces.append(copy);
        }
    } else {
        auto* main = new UWindowLayout;
        main->setName("Main");
        main->setFlags(UWindowLayout::kWorkspace);
        workspaces.append(main);
    }
    activeWorkspace = getWorkspace(0);
    // The project list is emptied below, so a current layout from it must be dropped first. One
    // from the global list stays valid, because that list isn't changed.
    if (usesProjectLayouts() && currentLayout) {
        currentLayout = nullptr;
        changedAndModified();
    }
    // The project starts with copies of the global layouts: one list owns
    // each layout, so removing one from either list leaves the other intact.
    projectLayouts.removeAll();
    for (int32 i = 0; i < globalLayouts.getCount(); ++i)
        projectLayouts.append(globalLayouts.at(i)->clone());
    updateMenus();
}

// ---- capture and apply ---------------------------------------------------------------------

UWindowLayout* UWindowManager::captureLayout(int32 windowContext)
{
    // The new layout goes into none of the lists; the caller receives it and has to release it.
    auto* layout = new UWindowLayout;
    // The earlier value is put back instead of false, so a call made while capturing is already on
    // doesn't end it for the outer operation.
    const bool wasCapturing = isCapturing();
    setCapturing(true);
    layout->capture(windowContext);
    setCapturing(wasCapturing);
    return layout;
}

bool UWindowManager::applyLayout(int32 windowContext, CmObject* object)
{
    // Takes a general object, so the class is checked before the cast; null or another class
    // returns false with nothing applied.
    if (!object || !object->isA("UWindowLayout"))
        return false;
    const bool wasCapturing = isCapturing();
    setCapturing(true);
    const bool result = static_cast<UWindowLayout*>(object)->apply(windowContext);
    setCapturing(wasCapturing);
    return result;
}

// The result tells whether the layout reopened this very window, not whether a window was opened.
// In the other cases a non-null window is shown and brought to the front, and the result is still
// false.
bool UWindowManager::openWindow(UWindow* window, int32 windowContext, CmObject* object)
{
    if (!window)
        return false;
    if (object && object->isA("UWindowLayout")) {
        const bool wasCapturing = isCapturing();
        setCapturing(true);
        const bool restored = static_cast<UWindowLayout*>(object)->restoreWindow(windowContext, window);
        setCapturing(wasCapturing);
        if (restored)
            return true;
    }
    window->show();
    window->bringToFront();
    return false;
}

// ---- the frame's names ---------------------------------------------------------------------

void UWindowManager::addObject(CmObject* object)
{
    // Other kinds of object are ignored, and a menu is entered once however often it is announced.
    // The list doesn't own its menus, so each must be taken out through removeObject before it is
    // destroyed.
    if (object && object->isKindOf("UMenu") && !menus.contains(object))
        menus.append(object);
}

void UWindowManager::removeObject(CmObject* object)
{
    menus.remove(object);
}
