// The menus of the model on the platform's menu layer (platform/window/
// MenuWindows.h): one object per shown menu, one root per installed bar.
#include "frame/UPlatformMenu.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "containers/FIDSet.h"
#include "core/FString.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/URect.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "platform/text/UnicodeText.h"
#include "platform/window/MenuWindows.h"

namespace tp = tw::platform;

namespace {

// Menu ids: the lowest free one from 10 on.
FIDSet& menuIds()
{
    // The set is allocated and never deleted, so a menu destroyed while the program shuts down can
    // still give its id back.
    static FIDSet* ids = new FIDSet(10, 256);
    return *ids;
}

// Builds the set during static initialisation instead of at the first menu.
[[maybe_unused]] const bool menuIdsMade = (menuIds(), true);

// The framework's 8-bit text as the platform's UTF-8.
std::string utf8Of(const char* text)
{
    if (!text || !*text)
        return {};
    FString source(text);
    tp::UnicodeText* unicode = source.createCFString();
    // When no Unicode text can be made, the bytes go through unconverted instead of leaving the
    // title blank.
    if (!unicode)
        return text;
    // Three bytes per UTF-16 unit is the most UTF-8 needs (a surrogate pair takes four for two
    // units), plus one for the terminator: 10 units reserve 31 bytes.
    std::string bytes(size_t(unicode->getLength()) * 3 + 1, '\0');
    if (!unicode->getCString(bytes.data(), int32(bytes.size()), tp::encoding::utf8))
        bytes.clear();
    unicode->release();
    // Cuts the spare room off at the terminator; a buffer cleared after a failed conversion stays
    // empty.
    bytes.resize(std::strlen(bytes.c_str()));
    return bytes;
}

bool isApplicationMenuTitle(const char* title)
{
    // The order of the tests matters: an empty title fails on its first byte, before the second is
    // read.
    return title && title[0] == 0x14 && title[1] == 0;
}

// The platform's modifier bits of a shortcut.
uint8 menuModifiers(const UKeyCode& key)
{
    // Command is the platform's default, so its absence is what gets a bit. Command+Shift yields
    // the shift bit alone, while a plain key yields kMenuNoCommandModifier.
    uint8 modifiers = (key.modifiers & UKeyCode::kCommand) ? 0 : tp::kMenuNoCommandModifier;
    if (key.modifiers & UKeyCode::kShift)
        modifiers |= tp::kMenuShiftModifier;
    if (key.modifiers & UKeyCode::kOption)
        modifiers |= tp::kMenuOptionModifier;
    if (key.modifiers & UKeyCode::kControl)
        modifiers |= tp::kMenuControlModifier;
    return modifiers;
}

// The platform's key glyph of a framework virtual key, 0 when none.
int16 keyGlyph(uint8 virtualKey)
{
    struct Glyph
    {
        uint8 key;
        int16 glyph;
    };
    static constexpr Glyph kGlyphs[] = {
        {2, tp::kMenuTabRightGlyph},   {19, tp::kMenuEnterGlyph},      {7, tp::kMenuSpaceGlyph},
        {22, tp::kMenuDeleteRightGlyph}, {4, tp::kMenuReturnGlyph},    {6, tp::kMenuEscapeGlyph},
        {3, tp::kMenuClearGlyph},      {15, tp::kMenuPageUpGlyph},     {11, tp::kMenuLeftArrowGlyph},
        {13, tp::kMenuRightArrowGlyph}, {23, tp::kMenuHelpGlyph},      {12, tp::kMenuUpArrowGlyph},
        {14, tp::kMenuDownArrowGlyph}, {16, tp::kMenuPageDownGlyph},
    };
    for (const Glyph& entry : kGlyphs)
        if (entry.key == virtualKey)
            return entry.glyph;
    // Relies on the twelve function key glyphs being consecutive: virtual key 42 gives
    // kMenuF1Glyph + 2, the glyph of F3.
    if (virtualKey >= 40 && virtualKey <= 51)
        return int16(tp::kMenuF1Glyph + (virtualKey - 40));
    return 0;
}

// One shown menu (or a bar's root) on the platform's menu layer.
class MenuLayerPlatformMenu final : public UPlatformMenu
{
public:
    // A bar's root has no native menu: menuRef stays null and insertItem() puts whole menus into
    // the bar.
    static constexpr uint32 kRoot = 0x1;
    // The native menu belongs to the system, so the destructor empties it of the program's items
    // but does not dispose of it.
    static constexpr uint32 kHelp = 0x2;
    // The native menu was made by this object, which disposes of it in the destructor.
    static constexpr uint32 kOwnMenu = 0x4;
    // Set together with kOwnMenu. It keeps insertItem() from installing onMenuEvent, which would
    // stop the layer from matching this menu's keys.
    static constexpr uint32 kApplication = 0x8;

    explicit MenuLayerPlatformMenu(UMenu* menu);
    ~MenuLayerPlatformMenu() override;

    bool install(UWindow* owner) override;
    bool uninstall(UWindow* owner) override;
    void redraw(UWindow* owner) override;
    void enableScreenUpdates(bool enabled) override;
    // A null handle never matches, not even the root, whose own menuRef is null.
    bool isHandle(const void* native) const override { return native && native == menuRef; }
    bool insertItem(UMenuItem* item, int32 position, UMenu* nextBound) override;
    bool removeItem(UMenuItem* item, int32 position) override;
    UMenuItem* popup(UMenu* root, const UPoint& point) override;
    void preselectItem(UMenuItem* item, int32 position) override;
    bool setModal(bool on) override;
    bool updateItem(UMenuItem* item, int32 kind) override;
    int32 getMenuId() const override { return menuId; }

    tp::MenuRef getMenuRef() const { return menuRef; }

private:
    // The last argument is the UMenu that insertItem() registered with the handler, not the
    // platform object.
    static tp::EventStatus onMenuEvent(tp::EventHandlerCallRef next, tp::EventRef event, void* menu);
    // The native number of an item at a position among the bound items.
    tp::MenuItemIndex nativeNumber(int32 position) const { return tp::MenuItemIndex(position + 1 + systemItems); }
    void setShortcut(tp::MenuItemIndex number, UMenuItem* item);

    // Null on the root and after a failed creation; the methods that touch native items test it
    // first.
    tp::MenuRef menuRef = nullptr;
    int32 menuId = 0;
    uint32 flags = 0;
    int32 systemItems = 0;  // items of the system before the program's (the Help menu's)
    // Tells the destructor whether menuId must go back to the set. The Help menu's fixed id never
    // came from there.
    bool idFromSet = false;
};

// The cast is unchecked and relies on the platform object having come from
// UPlatformMenu::create().
MenuLayerPlatformMenu* platformOf(UMenu* menu)
{
    return menu ? static_cast<MenuLayerPlatformMenu*>(menu->getPlatformMenu()) : nullptr;
}

// Tries four cases in order: no menu makes the root, the marker title the application menu, the
// name "Help" the system's Help menu, and the rest get a new native menu.
MenuLayerPlatformMenu::MenuLayerPlatformMenu(UMenu* menu)
{
    if (!menu) {
        flags = kRoot;
        return;
    }
    if (isApplicationMenuTitle(menu->getTitle())) {
        menuId = menuIds().allocate();
        idFromSet = true;
        // The native title is the application's own, since the model's title is only a marker
        // byte.
        menuRef = tp::newApplicationMenu(tp::MenuID(menuId), utf8Of(UController::getApplicationTitle().text()));
        flags = kOwnMenu | kApplication;
        return;
    }
    // The name decides here, not the displayed title, so the title may change without affecting
    // the match. getName() must not be null.
    if (std::strcmp(menu->getName(), "Help") == 0) {
        tp::MenuItemIndex firstCustom = 1;
        if (tp::getHelpMenu(&menuRef, &firstCustom) == tp::noErr && menuRef) {
            // firstCustom is the one-based number of the first slot open to the program: 3 means
            // two system items come first, 1 means none.
            systemItems = firstCustom - 1;
            menuId = tp::kHelpMenuID;
            flags = kHelp;
            tp::changeMenuAttributes(menuRef, tp::kMenuAttrCondenseSeparators, 0);
        }
        return;
    }
    menuId = menuIds().allocate();
    idFromSet = true;
    // On failure the object lives on without a native menu, and the id stays taken until the
    // destructor releases it.
    if (tp::createNewMenu(tp::MenuID(menuId), 0, &menuRef) != tp::noErr || !menuRef) {
        menuRef = nullptr;
        return;
    }
    flags = kOwnMenu;
    // The call takes the attributes to set, then those to clear.
    tp::changeMenuAttributes(menuRef,
                             tp::kMenuAttrAutoDisable | tp::kMenuAttrCondenseSeparators |
                                 tp::kMenuAttrDoNotUseUserCommandKeys,
                             0);
    // Item 0 stands for the menu itself. This is set before the title so that metacharacters in it
    // are shown as plain text.
    tp::changeMenuItemAttributes(menuRef, 0, tp::kMenuItemAttrIgnoreMeta, 0);
    tp::setMenuTitle(menuRef, utf8Of(menu->getTitle()));
}

MenuLayerPlatformMenu::~MenuLayerPlatformMenu()
{
    // Items are deleted from the end, so the system's own are never reached: with two system items
    // and five in all, numbers 5, 4 and 3 go.
    if ((flags & kHelp) != 0 && menuRef) {
        // The Help menu stays; the program's items and its place in the bar go.
        while (tp::countMenuItems(menuRef) > systemItems)
            tp::deleteMenuItem(menuRef, tp::countMenuItems(menuRef));
        tp::deleteMenu(tp::kHelpMenuID);
        return;
    }
    // The menu leaves the bar before it is disposed of, so the bar never refers to a dead menu.
    if ((flags & kOwnMenu) != 0 && menuRef) {
        tp::deleteMenu(tp::MenuID(menuId));
        tp::disposeMenu(menuRef);
    }
    // Released last, when no native menu carries the id any more, since the next menu created may
    // receive it. This also covers a menu whose creation failed.
    if (idFromSet)
        menuIds().release(menuId);
}

bool MenuLayerPlatformMenu::install(UWindow* owner)
{
    // The strip shows on the window that owns the bar, or on the front
    // document window for the application's bar.
    if ((flags & kRoot) != 0)
        tp::setMenuBarWindow(owner ? owner->getWindowRef() : nullptr);
    return true;
}

bool MenuLayerPlatformMenu::uninstall(UWindow*)
{
    return true;
}

void MenuLayerPlatformMenu::redraw(UWindow*)
{
    tp::drawMenuBar();
}

void MenuLayerPlatformMenu::enableScreenUpdates(bool enabled)
{
    if (enabled)
        tp::enableScreenUpdates();
    else
        tp::disableScreenUpdates();
}

// On the root, the item's submenu goes into the bar and position is ignored. On other menus a
// native item is made and then brought in line with the model.
bool MenuLayerPlatformMenu::insertItem(UMenuItem* item, int32 position, UMenu* nextBound)
{
    if (!item)
        return false;
    if ((flags & kRoot) != 0) {
        // Only an item whose submenu already has its platform object can go into the bar.
        MenuLayerPlatformMenu* platform = platformOf(item->getSubMenu());
        if (!platform)
            return false;
        // The application and Help menus keep the layer's own event handling; the others report
        // opening and key matching to onMenuEvent().
        if ((platform->flags & (kApplication | kHelp)) == 0) {
            static constexpr tp::EventTypeSpec kMenuEvents[] = {
                {tp::kEventClassMenu, tp::kEventMenuMatchKey},
                {tp::kEventClassMenu, tp::kEventMenuOpening},
            };
            tp::installEventHandler(tp::getMenuEventTarget(platform->menuRef), onMenuEvent, kMenuEvents,
                                    item->getSubMenu(), nullptr);
        }
        // Id 0 appends at the end of the bar, which also happens when the next menu has no
        // platform object.
        MenuLayerPlatformMenu* next = platformOf(nextBound);
        tp::insertMenu(platform->menuRef, tp::MenuID(next ? next->menuId : 0));
        return true;
    }
    if (!menuRef)
        return false;
    // The platform inserts behind a given number. Position 0 with two system items inserts after
    // 2, so the new item is number 3, the same as nativeNumber(0).
    const tp::MenuItemIndex after = tp::MenuItemIndex(position + systemItems);
    // A separator has no icon, submenu or state to pass on, so it is finished here.
    if (item->isSeparator())
        return tp::insertMenuItemText(menuRef, "", after, tp::kMenuItemAttrSeparator, 0) == tp::noErr;
    // The command id stored in the native item is what popup() later reads back to find the
    // model's item.
    if (tp::insertMenuItemText(menuRef, utf8Of(item->getTitle()), after, tp::kMenuItemAttrIgnoreMeta,
                               uint32(item->getCommandId())) != tp::noErr)
        return false;
    const auto number = tp::MenuItemIndex(after + 1);
    // The class test makes the cast valid; an icon of another class is left out.
    if (CmObject* icon = item->getIcon(); icon && icon->isKindOf("UBitmap"))
        if (UBitmap::Image image = static_cast<UBitmap*>(icon)->getImage())
            tp::setMenuItemIcon(menuRef, number, std::move(image));
    if (UMenu* sub = item->getSubMenu())
        if (MenuLayerPlatformMenu* platform = platformOf(sub))
            tp::setMenuItemHierarchicalMenu(menuRef, number, platform->menuRef);
    // updateItem() finds the native number through the owner menu, so the item must already be
    // bound at this position in the model when insertItem() is called.
    updateItem(item, kShortcut);
    updateItem(item, kEnabled);
    updateItem(item, kChecked);
    updateItem(item, kHidden);
    return true;
}

// The root removes nothing here; a menu leaves the bar when its own platform object is destroyed.
bool MenuLayerPlatformMenu::removeItem(UMenuItem*, int32 position)
{
    if ((flags & kRoot) == 0 && menuRef)
        tp::deleteMenuItem(menuRef, nativeNumber(position));
    return true;
}

void MenuLayerPlatformMenu::setShortcut(tp::MenuItemIndex number, UMenuItem* item)
{
    // An item without a shortcut is given an empty key, which clears whatever the native item
    // showed before.
    UKeyCode key;
    if (!item->getShortcut(key))
        key = UKeyCode();
    // A character takes precedence over a virtual key; the glyph table serves keys that have no
    // character.
    if (key.virtualKey == 0 || key.character != 0) {
        tp::setMenuItemKeyGlyph(menuRef, number, 0);
        // Going through uint8 prevents sign extension: 0xE4 stays 0x00E4 instead of becoming
        // 0xFFE4.
        tp::setItemCmd(menuRef, number, uint16(static_cast<uint8>(key.character)));
    } else if (const int16 glyph = keyGlyph(key.virtualKey)) {
        tp::setMenuItemKeyGlyph(menuRef, number, glyph);
        tp::setItemCmd(menuRef, number, uint16(glyph));
    }
    tp::setMenuItemModifiers(menuRef, number, menuModifiers(key));
}

// An item with a submenu has two native sides, the submenu's own menu and the entry in this menu.
// Both are updated, except on the root, where only the first exists.
bool MenuLayerPlatformMenu::updateItem(UMenuItem* item, int32 kind)
{
    if (!item)
        return false;
    // Becomes true once a submenu was handled, and is the result where no native entry of this
    // menu is changed.
    bool answer = false;
    if (UMenu* sub = item->getSubMenu()) {
        // The menu's own native menu first: its title, state and visibility.
        if (MenuLayerPlatformMenu* platform = platformOf(sub); platform && platform->menuRef) {
            // Title, enabling and visibility are the changes that apply to a whole menu; enabling
            // addresses it as item 0.
            if (kind == kTitle)
                tp::setMenuTitle(platform->menuRef, utf8Of(sub->getTitle()));
            else if (kind == kEnabled)
                sub->isEnabled() ? tp::enableMenuItem(platform->menuRef, 0) : tp::disableMenuItem(platform->menuRef, 0);
            else if (kind == kHidden)
                tp::changeMenuAttributes(platform->menuRef, sub->isHidden() ? tp::kMenuAttrHidden : 0,
                                         sub->isHidden() ? 0 : tp::kMenuAttrHidden);
        }
        answer = true;
    }
    if ((flags & kRoot) != 0 || !menuRef)
        return answer;
    UMenu* owner = item->getOwnerMenu();
    const int32 position = owner ? owner->boundPositionOf(item) : -1;
    // Computed on each call because insertions and removals shift the numbers. Position 2 is
    // number 3, or number 5 behind two system items.
    const tp::MenuItemIndex number = nativeNumber(position);
    switch (kind) {
    case kTitle:
        // An item may turn from separator to text, so the separator attribute is cleared before
        // the text is set.
        if (item->isSeparator()) {
            tp::changeMenuItemAttributes(menuRef, number, tp::kMenuItemAttrSeparator, 0);
        } else {
            tp::changeMenuItemAttributes(menuRef, number, 0, tp::kMenuItemAttrSeparator);
            tp::setMenuItemText(menuRef, number, utf8Of(item->getTitle()));
        }
        return true;
    case kEnabled:
        item->isEnabled() ? tp::enableMenuItem(menuRef, number) : tp::disableMenuItem(menuRef, number);
        return true;
    case kChecked:
        tp::checkMenuItem(menuRef, number, item->isChecked());
        return true;
    case kMnemonic:
        tp::setMenuItemMnemonic(menuRef, number, uint16(item->getMnemonic()));
        return true;
    case kShortcut:
        setShortcut(number, item);
        return true;
    case kHidden:
        // The bit goes into either the set or the clear argument, so showing an item again removes
        // the attribute.
        tp::changeMenuItemAttributes(menuRef, number, item->isHidden() ? tp::kMenuItemAttrHidden : 0,
                                     item->isHidden() ? 0 : tp::kMenuItemAttrHidden);
        return true;
    default:
        return answer;
    }
}

UMenuItem* MenuLayerPlatformMenu::popup(UMenu* root, const UPoint& point)
{
    if (!menuRef || !root)
        return nullptr;
    // With a count of 0 the chosen item does not blink before the menu closes.
    tp::setMenuFlashCount(0);
    // Stands in for the screen when there is no desktop to ask.
    URect screen(0, 0, 1280, 1024);
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->getScreenRect(desktop->getScreenIndexAt(point), screen, false);
    // The size has to be calculated before the height is read.
    tp::calcMenuSize(menuRef);
    const int32 height = tp::getMenuHeight(menuRef);
    // The menu stays on the screen: its lowest top leaves it whole (and a
    // margin), or, for a menu taller than the screen, 72 pixels of it.
    const int32 lowestTop = height + 6 < screen.getHeight() ? screen.bottom - height - 6 : screen.bottom - 72;
    // std::clamp needs an upper bound no smaller than the lower, which the inner std::max ensures
    // here and for the top.
    const int32 left = std::clamp<int32>(point.h, screen.left, std::max(screen.left, screen.right));
    const int32 top = std::clamp<int32>(point.v, screen.top, std::max(screen.top, lowestTop));
    const int32 result = tp::popUpMenuSelect(menuRef, int16(top), int16(left), 1);
    UMenuItem* chosen = nullptr;
    if (result != 0) {
        // The high word is the menu id and the low word the item number: 0x000B0003 is item 3 of
        // menu 11. Zero means that nothing was chosen.
        const auto chosenMenu = int16(result >> 16);
        const auto number = tp::MenuItemIndex(result & 0xFFFF);
        if (chosenMenu == menuId) {
            chosen = root->findItemByCommandId(int32(tp::getMenuItemCommandID(menuRef, number)));
        } else if (UMenu* sub = root->findMenuById(chosenMenu)) {
            MenuLayerPlatformMenu* platform = platformOf(sub);
            chosen = sub->findItemByCommandId(
                int32(tp::getMenuItemCommandID(platform ? platform->menuRef : nullptr, number)));
        }
    }
    // Restores the cursor after tracking, whether or not an item was chosen.
    if (UController* controller = UController::getController())
        controller->setCursor(UController::kRestoreCursor, nullptr);
    return chosen;
}

void MenuLayerPlatformMenu::preselectItem(UMenuItem*, int32 position)
{
    if (menuRef)
        tp::setMenuPreselectedItem(menuRef, nativeNumber(position));
}

bool MenuLayerPlatformMenu::setModal(bool on)
{
    // The commands below belong to the application as a whole, so only the root switches them;
    // other menus just report success.
    if ((flags & kRoot) == 0)
        return true;
    for (uint32 command : {tp::kHICommandPreferences, tp::kHICommandQuit, tp::kHICommandAbout}) {
        if (on)
            tp::disableMenuCommand(command);
        else
            tp::enableMenuCommand(command);
    }
    return true;
}

tp::EventStatus MenuLayerPlatformMenu::onMenuEvent(tp::EventHandlerCallRef, tp::EventRef event, void* menu)
{
    // Recorded before any test, so the handler knows the current event even when it is not a menu
    // event.
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->setCurrentEvent(event);
    if (event->getClass() != tp::kEventClassMenu)
        return tp::eventNotHandledErr;
    switch (event->getKind()) {
    // The model refreshes its items before the menu appears, except while a pop-up is active. The
    // event counts as not handled so that the platform goes on opening the menu.
    case tp::kEventMenuOpening:
        if (!UController::isPopupMenuActive())
            static_cast<UMenu*>(menu)->canSelect();
        return tp::eventNotHandledErr;
    // Answering "not handled" instead would let the platform's default matching search this menu.
    case tp::kEventMenuMatchKey:
        // This menu's keys reach the model as key events; the layer matches
        // the application menu's alone.
        return tp::menuItemNotFoundErr;
    default:
        return tp::eventNotHandledErr;
    }
}

}  // namespace

UPlatformMenu* UPlatformMenu::create(UMenu* menu)
{
    return new MenuLayerPlatformMenu(menu);
}

void UPlatformMenu::setStandardCommandShortcut(uint32 command, const UKeyCode& key)
{
    // Follows the same precedence as setShortcut(), but a virtual key without a glyph clears the
    // command's key.
    if (key.virtualKey == 0 || key.character != 0)
        tp::setMenuCommandKey(command, uint16(static_cast<uint8>(key.character)), 0, menuModifiers(key));
    else if (const int16 glyph = keyGlyph(key.virtualKey))
        tp::setMenuCommandKey(command, uint16(glyph), glyph, menuModifiers(key));
    else
        tp::setMenuCommandKey(command, 0, 0, 0);
}

void UPlatformMenu::enableStandardCommand(uint32 command, bool enabled)
{
    // setModal() on the root switches some of the same commands, so the latest call decides their
    // state.
    if (enabled)
        tp::enableMenuCommand(command);
    else
        tp::disableMenuCommand(command);
}
