// The Window menu of a menu bar: the window commands, which the bar carries
// out on the desktop's windows, and one entry per open window.
#include "core/FMessage.h"
#include "frame/UController.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/views/GWindowsBrowser.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"

namespace {

UTranslatableString textWindow("Window");
UTranslatableString textClose("Close");
UTranslatableString textCloseAll("Close All");
UTranslatableString textMinimizeAll("Minimize All");
UTranslatableString textRestoreAll("Restore All");
UTranslatableString textWindows("Windows...");

// The tag alone tells window entries from commands and separators; null is accepted and gives
// false.
bool isWindowEntry(UMenuItem* item)
{
    return item && item->getTag() == UMenuBar::kWindowEntryTag;
}

// Gives null for anything but an entry whose target really is a window, so callers can run it over
// all items of the menu without sorting them first.
UWindow* windowOfEntry(UMenuItem* item)
{
    CmObject* target = isWindowEntry(item) ? item->getTarget() : nullptr;
    return target && target->isKindOf("UWindow") ? static_cast<UWindow*>(target) : nullptr;
}

// A window whose parent is the desktop is treated as having no parent when entries are nested.
bool isDesktop(const UWindow* window)
{
    return window && window == UDesktop::getDesktop();
}

int32 controllerKind()
{
    UController* controller = UController::getController();
    // Without a controller the kind counts as 1, for which entries are nested only if the bar has
    // a nesting owner.
    return controller ? controller->getKind() : 1;
}

}  // namespace

// ---- UWindowsMenu ------------------------------------------------------------------

UWindowsMenu::UWindowsMenu(const char* title) : UMenu(title, 0)
{
    // The overflow list merely refers to windows, so a window that goes away has to be taken out
    // through removeWindow.
    overflowWindows.setOwnership(CmContainer::kNotOwned);
}

UWindowsMenu::~UWindowsMenu()
{
    overflowWindows.removeAll();
}

CmObject* UWindowsMenu::clone() const
{
    auto* copy = new UWindowsMenu(getTitle());
    // The bound flag is dropped because the copy has not been put on any platform bar.
    copy->setItemFlags(getItemFlags() & ~kBound);
    for (int32 i = 0; i < getItemCount(); ++i)
        if (CmObject* item = getItem(i)->clone())
            copy->addItem(static_cast<UMenuItem*>(item));
    copy->firstWindowIndex = firstWindowIndex;
    copy->overflowWindows.appendAll(overflowWindows);
    return copy;
}

// ---- UMenuBar: the Window menu -----------------------------------------------------

bool UMenuBar::createWindowMenu()
{
    // A bar has at most one Window menu; false tells the caller that it was there already.
    if (windowMenu)
        return false;
    auto* menu = new UWindowsMenu(textWindow.getText());
    menu->setItemFlags(menu->getItemFlags() | UMenuItem::kStatic);
    menu->appendItem(textClose.getText(), kCloseTag, this, nullptr, 0);
    menu->appendItem(textCloseAll.getText(), kCloseAllTag, this, nullptr, 0);
    menu->appendItem(textMinimizeAll.getText(), kMinimizeAllTag, this, nullptr, 0);
    menu->appendItem(textRestoreAll.getText(), kRestoreAllTag, this, nullptr, 0);
    menu->appendItem(UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
    UWindowManager* manager = UWindowManager::getInstance();
    // The layout menu is optional, so the number of fixed items varies and has to be counted
    // below.
    if (manager->hasLayouts())
        menu->addItem(manager->createLayoutMenu());
    menu->appendItem(textWindows.getText(), kWindowsBrowserTag, this, nullptr, 0);
    // Without layouts this is 6: four commands, a separator and the windows item. The separator
    // that addWindow puts before the first entry then takes index 6, and the entries start at 7.
    menu->setFirstWindowIndex(menu->getItemCount());
    windowMenu = menu;
    insertMenu(menu, nullptr);
    return true;
}

int32 UMenuBar::countWindowEntries() const
{
    int32 count = 0;
    // Counting stops at the maximum, which is all addWindow needs to know that the menu is full.
    // Without a Window menu the count is 0.
    for (int32 i = 0; windowMenu && i < windowMenu->getItemCount() && count < UWindowsMenu::kMaxWindowEntries; ++i)
        if (isWindowEntry(windowMenu->getItem(i)))
            ++count;
    return count;
}

// The window must not be null: windowOfEntry gives null for commands and separators, so the first
// of those would match. Both callers check this beforehand.
UMenuItem* UMenuBar::findWindowEntry(UWindow* window) const
{
    for (int32 i = 0; windowMenu && i < windowMenu->getItemCount(); ++i)
        if (windowOfEntry(windowMenu->getItem(i)) == window)
            return windowMenu->getItem(i);
    return nullptr;
}

UWindow* UMenuBar::nestingOwner() const
{
    return owner && owner->getMenuBar() ? owner : nullptr;
}

void UMenuBar::windowEntryTitle(UWindow* window, FString& title) const
{
    UWindow* nesting = nestingOwner();
    int32 depth = 0;
    // The climb stops at the desktop or the nesting owner, neither of which counts. A direct child
    // of the nesting owner gets depth 0; a child of a window directly on the desktop gets depth 1
    // and two spaces.
    for (UWindow* above = window->getParentWindow(); above && !isDesktop(above) && above != nesting;
         above = above->getParentWindow())
        ++depth;
    title.assign("");
    for (int32 i = 0; i < depth; ++i)
        title.append("  ");
    title.append(window->getName().text());
}

void UMenuBar::addWindow(UWindow* window)
{
    if (!windowMenu || !window)
        return;
    if (!windowMenu->isEnabled())
        windowMenu->setEnabled(true);
    const int32 entries = countWindowEntries();
    const bool full = entries >= UWindowsMenu::kMaxWindowEntries;
    // The separator comes with the first entry and is taken away by removeWindow after the last
    // one.
    if (!full && entries == 0)
        windowMenu->appendItem(UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
    CmLinkedList& overflow = windowMenu->getOverflowWindows();
    UWindow* nesting = nestingOwner();
    UWindow* parentWindow = window->getParentWindow();
    // In these cases there is no family to join, so the entry goes to the end under its plain
    // name, or to the end of the overflow.
    if ((controllerKind() == 1 && !nesting) || !parentWindow || isDesktop(parentWindow)) {
        if (full)
            overflow.add(window);
        else
            windowMenu->appendItem(window->getName().text(), kWindowEntryTag, window, nullptr, 0);
        return;
    }
    // Right after the last entry of the parent's family.
    int32 place = windowMenu->getItemCount();
    // The scan does not stop at the first hit, so the last relative decides. With A at 7, its
    // child at 8 and B at 9, another child of A gets place 9, in front of B. The parent itself
    // counts as family, and so do deeper descendants.
    for (int32 i = 0; i < windowMenu->getItemCount(); ++i) {
        UWindow* listed = windowOfEntry(windowMenu->getItem(i));
        if (!listed)
            continue;
        for (UWindow* family = listed; family; family = family->getParentWindow())
            if (family == parentWindow) {
                place = i + 1;
                break;
            }
    }
    FString title;
    windowEntryTitle(window, title);
    // Either no relative is listed or the family ends the menu, so this is a plain append.
    if (place >= windowMenu->getItemCount()) {
        if (full)
            overflow.add(window);
        else
            windowMenu->appendItem(title.text(), kWindowEntryTag, window, nullptr, 0);
        return;
    }
    if (full) {
        // With first index 6 and ten entries at 7 to 16, place 16 gives 10 and the window waits;
        // place 15 gives 9, and it pushes out the last entry.
        if (place - windowMenu->getFirstWindowIndex() > 9) {
            // No room before the end of the list: the window waits its turn.
            overflow.add(window);
            return;
        }
        UMenuItem* last = windowMenu->getItem(windowMenu->getItemCount() - 1);
        if (UWindow* displaced = windowOfEntry(last)) {
            // The displaced window goes to the front of the overflow, so it is the first to return
            // when an entry leaves. The place stays valid, since the removed item lies behind it.
            overflow.prepend(displaced);
            windowMenu->removeItem(last);
        }
    }
    windowMenu->insertItem(place, title.text(), kWindowEntryTag, window, nullptr, 0);
}

void UMenuBar::removeWindow(UWindow* window)
{
    if (!windowMenu || !window)
        return;
    CmLinkedList& overflow = windowMenu->getOverflowWindows();
    // A waiting window has no entry, so the menu itself needs no change.
    if (overflow.remove(window))
        return;
    if (UMenuItem* entry = findWindowEntry(window))
        windowMenu->removeItem(entry);
    // The entry has to be gone by now, or addWindow would find the menu full and could send the
    // waiting window back to the overflow. Going through addWindow also puts it next to its
    // family.
    if (!overflow.isEmpty())
        addWindow(static_cast<UWindow*>(overflow.removeFirst()));
    const int32 count = windowMenu->getItemCount();
    // The last item is checked as well: when no entry was ever added, the menu ends with the
    // windows item, which has to stay.
    if (countWindowEntries() == 0 && count > 0 && windowMenu->getItem(count - 1)->isSeparator())
        windowMenu->removeItem(windowMenu->getItem(count - 1));
}

void UMenuBar::updateWindowTitle(UWindow* window)
{
    if (!windowMenu || !window)
        return;
    UMenuItem* entry = findWindowEntry(window);
    // A window in the overflow has no entry to change; its title is built when it moves in.
    if (!entry)
        return;
    // The reverse of the flat case in addWindow, so a renamed entry keeps the indentation it was
    // added with.
    if (controllerKind() != 1 || nestingOwner()) {
        FString title;
        windowEntryTitle(window, title);
        entry->setTitle(title.text());
    } else {
        entry->setTitle(window->getName().text());
    }
}

void UMenuBar::closeAllWindows()
{
    // Each window that closes takes its entry out and the next one moves up;
    // a window that closed but kept its entry is passed like one that
    // refused, so the walk always ends.
    CmLinkedList asked;
    asked.setOwnership(CmContainer::kNotOwned);
    // The item count is read anew on each turn, so windows that move in from the overflow behind
    // the current index are asked too.
    for (int32 i = 0; windowMenu && i < windowMenu->getItemCount();) {
        UMenuItem* item = windowMenu->getItem(i);
        UWindow* window = windowOfEntry(item);
        if (!window || asked.contains(window)) {
            ++i;
            continue;
        }
        asked.add(window);
        // Entries A, B, C: if A closes, B moves to this index and the index stays; if B refuses,
        // the index goes on to C. Comparing the item shows whether the slot was really vacated.
        if (!window->requestClose() || windowMenu->getItem(i) == item)
            ++i;
    }
}

int32 UMenuBar::notify(FMessage* message)
{
    // The result is 0 for other messages, -1 when the bar has no Window menu, and 1 for every menu
    // selection after that, even if the tag led to no action.
    if (!message || !message->is("MenuSelect"))
        return 0;
    if (!windowMenu)
        return -1;
    const int32 tag = int32(message->getIntAttr("Tag"));
    UDesktop* desktop = UDesktop::getDesktop();
    switch (tag) {
    case kTileHorizontallyTag:
    case kTileVerticallyTag:
    case kCascadeTag: {
        UWindow* browser = desktop ? desktop->findWindowForModel("GWindowsBrowserWindow", nullptr) : nullptr;
        CmLinkedList list;
        list.setOwnership(CmContainer::kNotOwned);
        if (browser)
            list.add(browser);
        // The browser window alone, when there is one; else the desktop's
        // document windows.
        if (desktop) {
            if (tag == kCascadeTag)
                desktop->cascadeChildWindows(browser ? &list : nullptr, nullptr);
            else
                desktop->arrangeChildWindows(tag == kTileHorizontallyTag, browser ? &list : nullptr);
        }
        break;
    }
    case kWindowsBrowserTag:
        GWindowsBrowserWindow::openBrowser();
        break;
    case kCloseAllTag:
        closeAllWindows();
        // Returns at once, like the close command, as the list of windows below serves only
        // minimizing and restoring.
        return 1;
    case kCloseTag:
        // Closes the controller's active window, whether or not the menu lists it. A refused
        // request still counts as handled.
        if (UController* controller = UController::getController())
            if (UWindow* active = controller->getActiveWindow())
                active->requestClose();
        return 1;
    default:
        break;
    }
    // The windows the menu knows: its entries, then the overflow.
    CmLinkedList listed;
    // The windows are gathered into a list of their own before any of them changes state, so the
    // loops below do not depend on the menu's items staying put.
    listed.setOwnership(CmContainer::kNotOwned);
    for (int32 i = 0; i < windowMenu->getItemCount(); ++i)
        if (UWindow* window = windowOfEntry(windowMenu->getItem(i)))
            listed.add(window);
    listed.appendAll(windowMenu->getOverflowWindows());
    if (tag == kMinimizeAllTag) {
        // Two passes: every window leaves the maximized state before the first one is minimized.
        for (int32 i = 0; i < listed.getCount(); ++i)
            static_cast<UWindow*>(listed.at(i))->setMaximized(false);
        for (int32 i = 0; i < listed.getCount(); ++i)
            static_cast<UWindow*>(listed.at(i))->setMinimized(true);
    } else if (tag == kRestoreAllTag) {
        for (int32 i = 0; i < listed.getCount(); ++i)
            static_cast<UWindow*>(listed.at(i))->setMinimized(false);
    }
    return 1;
}
