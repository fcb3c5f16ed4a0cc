/*
 * Keeps an ordered list of top menus and mirrors the shown ones onto a platform root that install
 * creates and uninstall deletes. The list can be changed and searched with or without that root;
 * bindMenu does the platform half, and a menu's bound state says whether it takes up a position
 * there. Platform commands and keys come back through onMenuCommand and performShortcut, which
 * search the menus in bar order. The component face forwards to the same methods, so both routes
 * work on one list.
 */
#include "frame/UMenuBar.h"

#include <cstdio>

#include "core/CmString.h"
#include "core/FHostClasses.h"
#include "core/FMessage.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UPlatformMenu.h"
#include "frame/UTranslatableString.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UView.h"

constinit const FUID IMenuBar::iid(0xD176AC71, 0x054647A3, 0x85B4951A, 0xC8F95AA8);

namespace {

UTranslatableString textAbout("About %s...");

// The system's standard commands and the items that hand over to them.
struct SpecialItem
{
    // Matched against item names with findItemByName, not against the translated titles.
    const char* name;
    uint32 command;
};
constexpr SpecialItem kSpecialItems[] = {
    {"preferences item", fourCharCode("pref")},
    {"quit item", fourCharCode("quit")},
    {"about item", fourCharCode("abou")},
};

// The Edit menu's commands (tags 8 to 15) go to the view being edited first.
constexpr int32 kFirstEditTag = 8;
// Inclusive: tag 15 is still offered to the edited view, while the about item's tag 16 is not.
constexpr int32 kLastEditTag = 15;

// The cast holds because insertMenu is the one place that puts entries into the list, and it takes
// UMenu only.
UMenu* menuAt(const CmArray& menus, int32 index)
{
    return static_cast<UMenu*>(menus.at(index));
}

}  // namespace

// The translated text is itself the format, so it has to keep its single %s. A null title is
// printed as nothing, and a result longer than 511 characters is cut to fit the buffer.
void UMenuBar::formatAboutText(const char* applicationTitle, FString& text)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, textAbout.getText(), applicationTitle ? applicationTitle : "");
    text.assign(buffer);
}

UMenuBar::UMenuBar() : menus(10, 5)
{
    // With an owning list, removing an entry also releases the bar's reference; removeMenu
    // switches this off for a moment to hand the reference out.
    menus.setOwnership(CmContainer::kOwned);
    // The application menu: the platform shows the application there.
    static const char kApplicationMenuTitle[] = {0x14, 0};
    auto* menu = new UMenu(kApplicationMenuTitle, 0);
    UApplication* application = UApplication::getApplication();
    FString about;
    // A bar can be built before there is an application object: the title then comes from the
    // controller, and the about item gets a null target.
    formatAboutText(application ? application->getTitle() : UController::getApplicationTitle().text(), about);
    menu->appendItem(about.text(), kAboutTag, application, nullptr, 0);
    menu->appendItem(UCommandMenuItem::kSeparator, 0, nullptr, nullptr, 0);
    applicationMenu = menu;
    // The list is still empty, so this menu lands at index 0, the position insertMenu keeps free
    // of later menus.
    insertMenu(menu, nullptr);
}

// The face is not named here, so its default initializer runs and ties it to the new bar. The
// owner and the platform root likewise start as null.
UMenuBar::UMenuBar(const UMenuBar& other) : CmObject(other), menus(10, 5)
{
    menus.setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < other.getMenuCount(); ++i) {
        UMenu* original = other.getMenu(i);
        auto* copy = static_cast<UMenu*>(original->clone());
        // A menu that yields no clone is left out, and the copy goes on with the rest.
        if (!copy)
            continue;
        // The three role pointers refer to menus inside the list, so each has to be moved over to
        // the matching copy; otherwise the new bar would point into the old one.
        if (original == other.applicationMenu)
            applicationMenu = copy;
        if (original == other.helpMenu)
            helpMenu = copy;
        if (original == other.windowMenu)
            windowMenu = static_cast<UWindowsMenu*>(copy);
        insertMenu(copy, nullptr);
    }
    // Only the modal state describes the menus themselves; the installed and pending bits belong
    // to the original's platform menus.
    flags = other.flags & kModal;
}

UMenuBar::~UMenuBar()
{
    while (menus.getCount() > 0) {
        // Others may still hold references to the menu, so its link to the dying bar is cut before
        // the bar lets go of it.
        menuAt(menus, 0)->setParent(nullptr);
        menus.removeAt(0);
    }
    delete platformRoot;
}

CmObject* UMenuBar::clone() const
{
    return new UMenuBar(*this);
}

int32 UMenuBar::queryInterface(const uint8* iid, void** obj)
{
    if (iid && obj && IMenuBar::iid.equals(iid)) {
        // The face forwards its reference counting to the bar, so a reference taken here is given
        // back by a release through either one.
        addRef();
        *obj = static_cast<IMenuBar*>(&barFace);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

// ---- menus ----------------------------------------------------------------------

bool UMenuBar::insertMenu(UMenu* menu, UMenu* before)
{
    if (!menu)
        return true;
    // Nothing goes in front of the application menu.
    const int32 index = before ? menus.indexOf(before) : -1;
    // Index -1 (no menu given, or not in the bar) and index 0 (the application menu) both append.
    // With application, File and Edit listed, inserting before Edit uses index 2.
    const bool added = index > 0 ? menus.insertAt(index, menu) : menus.add(menu);
    if (!added) {
        // The caller's reference was taken over on entry, so a failed insertion has to drop it
        // here.
        menu->release();
        return true;
    }
    menu->setParent(this);
    // On a bar that is not installed nothing is shown yet; install binds the listed menus later.
    if (platformRoot && !menu->isHidden())
        bindMenu(menu, true);
    return true;
}

void UMenuBar::setHelpMenu(UMenu* menu)
{
    // A null menu only clears the pointer, since insertMenu ignores null. An earlier help menu
    // stays in the list.
    helpMenu = menu;
    if (menu)
        menu->setItemFlags(menu->getItemFlags() | UMenuItem::kStatic);
    addMenu(menu);
}

bool UMenuBar::removeMenu(UMenu* menu)
{
    const int32 index = menus.indexOf(menu);
    if (index < 0)
        return true;
    // Unbinding comes before the removal, because the platform position is worked out from the
    // menu's place in the list.
    if (isInstalled())
        bindMenu(menu, false);
    // Taken out without the bar releasing it: the caller gets the bar's
    // reference.
    menus.setOwnership(CmContainer::kNotOwned);
    menus.removeAt(index);
    menus.setOwnership(CmContainer::kOwned);
    menu->setParent(nullptr);
    // The role pointers hold no references of their own, so they must not outlast the menu's stay
    // in the list.
    if (menu == applicationMenu)
        applicationMenu = nullptr;
    if (menu == helpMenu)
        helpMenu = nullptr;
    if (menu == windowMenu)
        windowMenu = nullptr;
    return true;
}

// Gives the platform position, which skips unbound menus. With application (bound), File (hidden)
// and Edit in the list, Edit gets 1, not 2. It works for a menu that is not bound yet, and gives
// -1 for one outside the list.
int32 UMenuBar::boundPositionOf(const UMenu* menu) const
{
    int32 position = 0;
    for (int32 i = 0; i < menus.getCount(); ++i) {
        UMenu* other = menuAt(menus, i);
        if (other == menu)
            return position;
        if (other->isBound())
            ++position;
    }
    return -1;
}

UMenu* UMenuBar::nextBoundMenuAfter(const UMenu* menu) const
{
    // The test i > 0 also covers a menu that is not in the list: -1 + 1 starts at 0 and the loop
    // ends at once.
    for (int32 i = menus.indexOf(menu) + 1; i > 0 && i < menus.getCount(); ++i)
        if (menuAt(menus, i)->isBound())
            return menuAt(menus, i);
    return nullptr;
}

void UMenuBar::bindMenu(UMenu* menu, bool show)
{
    if (!platformRoot || !menu)
        return;
    if (show) {
        // Assigned over the whole list, not just this menu, and before the platform menu is
        // created.
        UMenu::assignMnemonics(menus);
        menu->createPlatformMenu();
        if (platformRoot->insertItem(menu, boundPositionOf(menu), nextBoundMenuAfter(menu)))
            menu->setBound(true);
    } else if (menu->isBound()) {
        // The root takes the menu out before its platform menu is released. The bound state is
        // cleared only if the root reports success.
        if (platformRoot->removeItem(menu, boundPositionOf(menu)))
            menu->setBound(false);
        menu->releasePlatformMenu();
    }
    platformRoot->redraw(owner);
}

// ---- installation -----------------------------------------------------------------

bool UMenuBar::install(UWindow* window)
{
    // A bar queued for installation again keeps the window it shows on.
    if (window || !platformRoot)
        owner = window;
    // A repeated install leaves the existing platform menus alone and only sets the flag again.
    if (platformRoot) {
        flags |= kInstalled;
        return true;
    }
    UMenu::assignMnemonics(menus);
    platformRoot = UPlatformMenu::create(nullptr);
    // All three commands start disabled; the loop below enables just those for which some menu has
    // an item.
    for (const SpecialItem& special : kSpecialItems)
        UPlatformMenu::enableStandardCommand(special.command, false);
    for (int32 i = 0; i < menus.getCount(); ++i) {
        UMenu* menu = menuAt(menus, i);
        // The system's application menu shows these commands instead: the
        // items leave their menus for good, and their keys go with them.
        for (const SpecialItem& special : kSpecialItems)
            if (UMenuItem* item = menu->findItemByName(special.name)) {
                UPlatformMenu::enableStandardCommand(special.command, true);
                // The key is read while the item is still in its menu, as the removal below may
                // end the item's life.
                if (UKeyCode key; item->getShortcut(key))
                    UPlatformMenu::setStandardCommandShortcut(special.command, key);
                menu->removeItem(item);
            }
        // Hidden menus, too, have handed over their special items by now; only their platform menu
        // is skipped.
        if (menu->isHidden() || !platformRoot)
            continue;
        menu->createPlatformMenu();
        // Menus are bound in list order, so each goes behind those already bound and no following
        // menu is named.
        if (platformRoot->insertItem(menu, boundPositionOf(menu), nullptr))
            menu->setBound(true);
    }
    if (platformRoot) {
        platformRoot->install(owner);
        platformRoot->redraw(owner);
    }
    flags |= kInstalled;
    return true;
}

bool UMenuBar::uninstall()
{
    if (platformRoot) {
        // The menus give up their platform menus while the root still exists, and the root still
        // needs the owner for its own uninstall; hence the owner is cleared last.
        for (int32 i = 0; i < menus.getCount(); ++i) {
            menuAt(menus, i)->releasePlatformMenu();
            menuAt(menus, i)->setBound(false);
        }
        platformRoot->uninstall(owner);
        delete platformRoot;
        platformRoot = nullptr;
    }
    flags &= ~kInstalled;
    // The window may go once it took its bar off: the bar keeps no pointer to it.
    owner = nullptr;
    return true;
}

// ---- lookups ------------------------------------------------------------------------

UMenu* UMenuBar::findMenu(const char* path) const
{
    // For "/MainMenu/File/Recent", "MainMenu" is passed over if no top menu has that name, "File"
    // selects the top menu and "Recent" its submenu. Once a top menu is found, a part that does
    // not match ends the search with null.
    CmLinkedList parts;
    CmString::split(path, parts, '/', true);
    UMenu* current = nullptr;
    for (int32 i = 0; i < parts.getCount(); ++i) {
        const char* part = static_cast<CmString*>(parts.at(i))->text();
        if (!current) {
            current = findMenuByName(part);  // a part no top menu has is passed over
            continue;
        }
        UMenuItem* item = current->findItemByName(part);
        if (!item || !item->getSubMenu())
            return nullptr;
        current = item->getSubMenu();
    }
    return current;
}

UMenu* UMenuBar::findMenuByName(const char* text) const
{
    for (int32 i = 0; i < menus.getCount(); ++i)
        if (FString(menuAt(menus, i)->getName()).compare(text ? text : "", 2) == 0)
            return menuAt(menus, i);
    return nullptr;
}

UMenu* UMenuBar::findMenuByTitle(const char* text) const
{
    if (!text)
        return nullptr;
    for (int32 i = 0; i < menus.getCount(); ++i)
        if (FString(menuAt(menus, i)->getTitle()).compare(text, 2) == 0)
            return menuAt(menus, i);
    return nullptr;
}

UMenu* UMenuBar::findMenuById(int32 id) const
{
    for (int32 i = 0; i < menus.getCount(); ++i)
        if (menuAt(menus, i)->getPlatformMenuId() == id)
            return menuAt(menus, i);
    return nullptr;
}

int32 UMenuBar::getMenuCount() const
{
    return menus.getCount();
}

UMenu* UMenuBar::getMenu(int32 index) const
{
    return menuAt(menus, index);
}

// ---- commands, keys, modal state, rebuilding ---------------------------------------

bool UMenuBar::performShortcut(const UKeyCode& key)
{
    for (int32 i = 0; i < menus.getCount(); ++i)
        if (menuAt(menus, i)->performShortcut(key))
            return true;
    return false;
}

bool UMenuBar::onMenuCommand(int16 menuId, uint32 commandId)
{
    if (!isInstalled())
        return false;
    UMenuItem* item = nullptr;
    // The search stops at the first menu that knows the pair of ids.
    for (int32 i = 0; i < menus.getCount() && !item; ++i)
        item = menuAt(menus, i)->findItemByMenuCommand(menuId, int32(commandId));
    if (!item)
        return false;
    const int32 tag = item->getTag();
    if (UView* edited = UController::getEditView(); edited && tag >= kFirstEditTag && tag <= kLastEditTag) {
        FMessage message("MenuSelect");
        message.setIntAttr("Tag", tag);
        // A nonzero answer means the view dealt with the command; on zero the menu item is
        // selected as usual.
        if (edited->notify(&message) != 0)
            return true;
    }
    item->select();
    return true;
}

bool UMenuBar::setModal(bool on)
{
    // Modal state is a single flag, not a count: one call with false ends it however often it was
    // switched on.
    if (on == isModal())
        return true;
    flags = on ? (flags | kModal) : (flags & ~kModal);
    if (platformRoot)
        platformRoot->setModal(on);
    for (int32 i = 0; i < menus.getCount(); ++i) {
        UMenu* menu = menuAt(menus, i);
        if (on) {
            menu->setItemFlags(menu->getItemFlags() | UMenuItem::kBlocked);
            menu->setEnabled(false);
        } else {
            menu->setItemFlags(menu->getItemFlags() & ~UMenuItem::kBlocked);
            menu->setEnabled(true);
        }
    }
    if (platformRoot)
        platformRoot->redraw(owner);
    return true;
}

bool UMenuBar::update()
{
    const bool result = rebuild();
    // Cleared here and not in rebuild, so a direct call of rebuild leaves a pending update
    // pending.
    flags &= ~kUpdatePending;
    return result;
}

bool UMenuBar::rebuild()
{
    // Screen updates stay off while the menus condense and come back on before the single redraw.
    if (platformRoot)
        platformRoot->enableScreenUpdates(false);
    for (int32 i = 0; i < menus.getCount(); ++i) {
        UMenu* menu = menuAt(menus, i);
        if ((menu->getItemFlags() & UMenuItem::kNoCondense) == 0)
            menu->condense();
    }
    if (platformRoot) {
        platformRoot->enableScreenUpdates(true);
        platformRoot->redraw(owner);
    }
    return true;
}

bool UMenuBar::onMenuOpening(const void* rootHandle, const void* menuHandle)
{
    // A root handle of another bar is turned away first. After that only top menus are compared,
    // so a submenu's handle gives false.
    if (!platformRoot || !platformRoot->isHandle(rootHandle))
        return false;
    for (int32 i = 0; i < menus.getCount(); ++i) {
        UMenu* menu = menuAt(menus, i);
        if (menu->getPlatformMenu() && menu->getPlatformMenu()->isHandle(menuHandle))
            return menu->canSelect();
    }
    return false;
}

// ---- the component face -----------------------------------------------------------

IMenu* UMenuBar::BarFace::getMenu(int32 index)
{
    UMenu* menu = bar.getMenu(index);
    return menu ? menu->asIMenu() : nullptr;
}

IMenu* UMenuBar::BarFace::findMenu(const char* path)
{
    UMenu* menu = bar.findMenu(path);
    return menu ? menu->asIMenu() : nullptr;
}

int32 UMenuBar::BarFace::addMenu(IMenu* face)
{
    UMenu* menu = UMenu::fromFace(face);
    if (!menu)
        return 1;
    // The face's result does not depend on the bar's: 0 says only that the given face belonged to
    // a UMenu. The same holds for removeMenu.
    bar.insertMenu(menu, nullptr);
    return 0;
}

int32 UMenuBar::BarFace::removeMenu(IMenu* face)
{
    UMenu* menu = UMenu::fromFace(face);
    if (!menu)
        return 1;
    bar.removeMenu(menu);
    return 0;
}

int32 UMenuBar::BarFace::update()
{
    bar.update();
    return 0;
}
