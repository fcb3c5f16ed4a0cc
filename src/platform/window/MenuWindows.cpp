// The menu records, the bar and the calls both backends share: every call
// is logged when the backend keeps a log; pop-ups go to the backend.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_set>

#include "platform/window/MenuInternals.h"
#include "platform/window/WindowSystem.h"

namespace tw::platform {

namespace {

// Keeps one process-wide registry of menus, the bar's order, the bar's window and the key
// equivalents of the standard commands, and serves the public menu calls from it. A MenuRef is a
// raw pointer that counts as a menu while it is in the registry's set, so calls check it with
// isValidMenu before changing the record. Changes to the bar go through barChanged, which asks the
// backend to redraw the strip unless screen updates are off. Pop-ups are handed to the backend,
// with a flag that holds back opening events and key equivalents meanwhile. Chosen entries,
// whether by key or by row, reach the application through sendMenuCommand as a command event.
struct MenuRegistry
{
    // Owns the records: a menu is deleted when it leaves this set, in disposeMenu or resetMenus.
    // The bar, helpMenu and the items' subMenu fields only refer to it.
    std::unordered_set<MenuRef> menus;
    std::vector<MenuRef> bar;  // in the bar's order
    MenuRef helpMenu = nullptr;
    WindowRef barWindow = nullptr;  // null: the front document window
    // Tells "no window given" from "the given window is gone"; barWindow is null in both cases.
    bool barWindowGiven = false;
    uint32 enabledCommands = 0;     // bit 0 'pref', 1 'quit', 2 'abou'
    // Depth of nested disableScreenUpdates calls; the strip is redrawn only at 0.
    int32 screenUpdatesOff = 0;
    bool popupRunning = false;
    NativeMenuItem commandKeys[3];  // the key equivalents of 'pref', 'quit', 'abou'
    bool keyHandlerInstalled = false;  // on the dispatcher, until its handlers are reset
};

MenuRegistry& registry()
{
    // Never deleted, so no destructor at exit can take the records away from code that still runs
    // then.
    static auto* made = new MenuRegistry;  // lives as long as the process
    return *made;
}

// Gives the mask, not the bit number: 'quit' yields 2, which is bit 1 of enabledCommands. An
// unknown command yields 0, so or-ing it in or clearing it changes nothing.
int32 commandBit(uint32 command)
{
    switch (command)
    {
    case kHICommandPreferences:
        return 1;
    case kHICommandQuit:
        return 2;
    case kHICommandAbout:
        return 4;
    default:
        return 0;
    }
}

// The key equivalent record of a standard command, null for another.
NativeMenuItem* commandKey(uint32 command)
{
    // Goes through commandBit so that both functions know the same set of commands; masks 1, 2 and
    // 4 become array places 0, 1 and 2.
    switch (commandBit(command))
    {
    case 1:
        return &registry().commandKeys[0];
    case 2:
        return &registry().commandKeys[1];
    case 4:
        return &registry().commandKeys[2];
    default:
        return nullptr;
    }
}

// The virtual key code of a key glyph, 0 for none.
uint32 glyphKeyCode(int16 glyph)
{
    static constexpr uint32 kFunctionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111};
    // The table is indexed by the distance from the F1 glyph, so the twelve glyph constants must
    // be consecutive: the F5 glyph is at distance 4 and gives 96.
    if (glyph >= kMenuF1Glyph && glyph <= kMenuF12Glyph)
        return kFunctionKeys[glyph - kMenuF1Glyph];
    switch (glyph)
    {
    case kMenuTabRightGlyph:
        return 48;
    case kMenuEnterGlyph:
        return 76;
    case kMenuSpaceGlyph:
        return 49;
    case kMenuDeleteRightGlyph:
        return 117;
    case kMenuReturnGlyph:
        return 36;
    case kMenuEscapeGlyph:
        return 53;
    case kMenuClearGlyph:
        return 71;
    case kMenuPageUpGlyph:
        return 116;
    case kMenuLeftArrowGlyph:
        return 123;
    case kMenuRightArrowGlyph:
        return 124;
    case kMenuHelpGlyph:
        return 114;
    case kMenuUpArrowGlyph:
        return 126;
    case kMenuDownArrowGlyph:
        return 125;
    case kMenuPageDownGlyph:
        return 121;
    default:
        return 0;
    }
}

// Whether the key (virtual code, character, modifier bits of the event) is
// the entry's key equivalent: the glyph's key or the character without
// regard to case, with exactly the modifiers it names.
bool keyMatches(const NativeMenuItem& entry, uint32 keyCode, char character, uint32 modifiers)
{
    // A glyph takes precedence: once one is set, the entry's character is not looked at.
    if (entry.glyph != 0)
    {
        const uint32 wanted = glyphKeyCode(entry.glyph);
        // A glyph without a known key code matches nothing; without the test for 0 it would match
        // the key whose code is 0.
        if (wanted == 0 || wanted != keyCode)
            return false;
    }
    else
    {
        // Only printable characters other than space can be equivalents. This also makes a record
        // with neither key nor glyph, the default, match no key.
        if (entry.key <= 0x20 || entry.key >= 0x7F)
            return false;
        // Made unsigned because std::toupper is undefined for negative values other than EOF,
        // which a signed char above 127 would give.
        auto plain = static_cast<unsigned char>(character);
        // With Control the key gives a control character: its letter.
        if ((modifiers & controlKey) != 0 && plain >= 1 && plain <= 26)
            plain = static_cast<unsigned char>(plain + 64);
        // With Control held, Q arrives as 17 and becomes 17 + 64 = 81, 'Q', which then matches an
        // entry key of 'q' or 'Q'.
        if (std::toupper(plain) != std::toupper(int(entry.key)))
            return false;
    }
    // Command is required unless the entry opts out, so modifiers of 0 mean Command alone; Shift,
    // Option and Control are required only when named.
    uint32 required = (entry.modifiers & kMenuNoCommandModifier) ? 0 : cmdKey;
    if (entry.modifiers & kMenuShiftModifier)
        required |= shiftKey;
    if (entry.modifiers & kMenuOptionModifier)
        required |= optionKey;
    if (entry.modifiers & kMenuControlModifier)
        required |= controlKey;
    // Compares for equality, so an extra Shift defeats a plain Command equivalent. Modifier bits
    // outside these four are masked off and have no influence.
    return (modifiers & (cmdKey | shiftKey | optionKey | controlKey)) == required;
}

// Answers eventNotHandledErr when no entry matched, so that the key event goes on to the other
// handlers.
EventStatus onMenuKey(EventHandlerCallRef, EventRef event, void*)
{
    return performMenuKeyEquivalent(event) ? noErr : eventNotHandledErr;
}

std::string quoted(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    result += text;
    result += '"';
    return result;
}

std::string hex(uint32 value)
{
    // Room enough for the longest result: "0x", eight digits and the terminator make 11
    // characters.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// The form logged for a key character: 'S' when printable, else its number.
std::string keyForm(uint16 key)
{
    // Space falls on the number side: 0x20 is logged as 32, while 'S' is logged with its quotes.
    if (key > 0x20 && key < 0x7F)
        return std::string("'") + char(key) + "'";
    return std::to_string(key);
}

// A call line: name(a, b, ...).
template <typename... Parts>
void logCall(const char* name, const Parts&... parts)
{
    // Tested before the line is joined, though the callers have already built their parts as
    // strings by then.
    if (!menuBackend().keepsLog())
        return;
    std::string line = std::string(name) + "(";
    bool first = true;
    // With no parts the fold below expands to nothing and add goes unused, hence the attribute;
    // the line is then just "getHelpMenu()".
    [[maybe_unused]] auto add = [&](const std::string& part) {
        if (!first)
            line += ", ";
        line += part;
        first = false;
    };
    (add(parts), ...);
    line += ")";
    logMenuCall(line);
}

std::string idOf(MenuRef menu)
{
    return menu ? std::to_string(menu->id) : "null";
}

// Changes of what a menu of the bar shows redraw the strip.
void barChanged()
{
    // While updates are off the change is only stored; the enableScreenUpdates call that brings
    // the count back to 0 redraws the strip once for all of them.
    if (registry().screenUpdatesOff == 0)
        menuBackend().stripChanged();
}

}  // namespace

// Numbers run from 1 to the item count; 0 gives null here, though the enabling calls take 0 as the
// menu itself. The pointer goes into the vector, so it must not be kept across an insertion or
// deletion of items.
NativeMenuItem* NativeMenu::item(MenuItemIndex index)
{
    return index >= 1 && index <= items.size() ? &items[index - 1] : nullptr;
}

bool isPopupRunning()
{
    return registry().popupRunning;
}

// Deletes each menu once through the set, which holds the help menu too, so every MenuRef handed
// out before is dead afterwards.
void resetMenus()
{
    MenuRegistry& r = registry();
    for (MenuRef menu : r.menus)
        delete menu;
    r.menus.clear();
    r.bar.clear();
    r.helpMenu = nullptr;
    r.barWindow = nullptr;
    r.barWindowGiven = false;
    r.enabledCommands = 0;
    r.screenUpdatesOff = 0;
    r.popupRunning = false;
    for (NativeMenuItem& key : r.commandKeys)
        key = {};
    // Only the flag is cleared, no handler is removed here: the dispatcher's handlers must be
    // reset along with the menus, or the next application menu put in the bar would install a
    // second one.
    r.keyHandlerInstalled = false;
    // Both backends are reset, not just the selected one, so neither keeps a reference to a
    // deleted menu.
    headlessMenuBackend().reset();
    x11MenuBackend().reset();
}

// --- Menus ---

EventStatus createNewMenu(MenuID id, uint32 attributes, MenuRef* out)
{
    logCall("createNewMenu", std::to_string(id), hex(attributes));
    // Checked before the allocation: without a place for the handle the caller could never dispose
    // of the menu.
    if (out == nullptr)
        return paramErr;
    auto* menu = new NativeMenu;
    menu->id = id;
    menu->attributes = attributes;
    registry().menus.insert(menu);
    *out = menu;
    return noErr;
}

// The application flag set here is what makes insertMenu install the key handler and
// performMenuKeyEquivalent search the menu. The menu is not in the bar until insertMenu is called.
MenuRef newApplicationMenu(MenuID id, std::string_view utf8Title)
{
    logCall("newApplicationMenu", std::to_string(id), quoted(utf8Title));
    auto* menu = new NativeMenu;
    menu->id = id;
    menu->title = std::string(utf8Title);
    menu->application = true;
    registry().menus.insert(menu);
    return menu;
}

EventStatus getHelpMenu(MenuRef* out, MenuItemIndex* firstCustomItem)
{
    logCall("getHelpMenu");
    MenuRegistry& r = registry();
    // Made on first request and shared by later callers; it is not put in the bar here.
    if (r.helpMenu == nullptr)
    {
        r.helpMenu = new NativeMenu;
        r.helpMenu->id = kHelpMenuID;
        r.helpMenu->help = true;
        r.helpMenu->title = "Help";
        r.menus.insert(r.helpMenu);
    }
    if (out != nullptr)
        *out = r.helpMenu;
    // No items of the system's own precede the program's.
    if (firstCustomItem != nullptr)
        *firstCustomItem = 1;
    return noErr;
}

// Takes the menu out of the bar and out of every item that opens it before deleting it, so no
// record keeps a dangling reference. Submenus of the disposed menu stay alive. The help menu is
// refused, since the registry goes on handing it out.
void disposeMenu(MenuRef menu)
{
    logCall("disposeMenu", idOf(menu));
    MenuRegistry& r = registry();
    if (!isValidMenu(menu) || menu == r.helpMenu)
        return;
    std::erase(r.bar, menu);
    for (MenuRef other : r.menus)
        for (NativeMenuItem& item : other->items)
            if (item.subMenu == menu)
                item.subMenu = nullptr;
    r.menus.erase(menu);
    delete menu;
    barChanged();
}

// Looks up the pointer value without reading through it, so null and pointers not in the set give
// false.
bool isValidMenu(MenuRef menu)
{
    return menu != nullptr && registry().menus.count(menu) != 0;
}

MenuID getMenuID(MenuRef menu)
{
    return isValidMenu(menu) ? menu->id : 0;
}

// Searches every menu, in the bar or not. The set has no order, so if several menus share an id,
// which one is returned is unspecified.
MenuRef getMenuHandle(MenuID id)
{
    for (MenuRef menu : registry().menus)
        if (menu->id == id)
            return menu;
    return nullptr;
}

void setMenuTitle(MenuRef menu, std::string_view utf8Title)
{
    logCall("setMenuTitle", idOf(menu), quoted(utf8Title));
    if (!isValidMenu(menu))
        return;
    menu->title = std::string(utf8Title);
    barChanged();
}

std::string getMenuTitle(MenuRef menu)
{
    return isValidMenu(menu) ? menu->title : std::string();
}

void changeMenuAttributes(MenuRef menu, uint32 set, uint32 clear)
{
    logCall("changeMenuAttributes", idOf(menu), hex(set), hex(clear));
    if (!isValidMenu(menu))
        return;
    // Clears first and then sets, so a bit named in both ends up set: 0x5 with clear 0x4 and set
    // 0x2 gives 0x3.
    menu->attributes = (menu->attributes & ~clear) | set;
    barChanged();
}

uint32 getMenuAttributes(MenuRef menu)
{
    return isValidMenu(menu) ? menu->attributes : 0;
}

// The target is part of the menu's record, so the reference ends with the menu.
EventTargetRef getMenuEventTarget(MenuRef menu)
{
    return isValidMenu(menu) ? &menu->target : nullptr;
}

// --- Items ---

EventStatus insertMenuItemText(MenuRef menu, std::string_view utf8Text, MenuItemIndex after, uint32 attributes,
                               uint32 commandId)
{
    logCall("insertMenuItemText", idOf(menu), quoted(utf8Text), std::to_string(after), hex(attributes),
            hex(commandId));
    if (!isValidMenu(menu))
        return paramErr;
    NativeMenuItem item;
    item.text = std::string(utf8Text);
    item.attributes = attributes;
    item.commandId = commandId;
    // The number of items to stay in front of the new one, at most all of them: in a menu of
    // three, after 0 makes it item 1, after 1 item 2, and after 9 item 4. Items behind it move up
    // by one number.
    const size_t at = std::min<size_t>(after, menu->items.size());
    menu->items.insert(menu->items.begin() + std::ptrdiff_t(at), item);
    return noErr;
}

void deleteMenuItem(MenuRef menu, MenuItemIndex item)
{
    logCall("deleteMenuItem", idOf(menu), std::to_string(item));
    // The lookup by number comes first because erasing outside the vector is undefined. Later
    // items move down by one, so deleting several by number is best done from the last to the
    // first.
    if (isValidMenu(menu) && menu->item(item) != nullptr)
        menu->items.erase(menu->items.begin() + (item - 1));
}

uint16 countMenuItems(MenuRef menu)
{
    return isValidMenu(menu) ? uint16(menu->items.size()) : 0;
}

void setMenuItemText(MenuRef menu, MenuItemIndex item, std::string_view utf8Text)
{
    logCall("setMenuItemText", idOf(menu), std::to_string(item), quoted(utf8Text));
    if (NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr)
        entry->text = std::string(utf8Text);
}

std::string getMenuItemText(MenuRef menu, MenuItemIndex item)
{
    NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr;
    return entry ? entry->text : std::string();
}

void changeMenuItemAttributes(MenuRef menu, MenuItemIndex item, uint32 set, uint32 clear)
{
    logCall("changeMenuItemAttributes", idOf(menu), std::to_string(item), hex(set), hex(clear));
    if (NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr)
        entry->attributes = (entry->attributes & ~clear) | set;
}

uint32 getMenuItemAttributes(MenuRef menu, MenuItemIndex item)
{
    NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr;
    return entry ? entry->attributes : 0;
}

static void setItemEnabled(MenuRef menu, MenuItemIndex item, bool enabled)
{
    if (!isValidMenu(menu))
        return;
    // Item 0 stands for the whole menu, whose state is part of the bar; a single item's change
    // asks for no redraw of the strip.
    if (item == 0)
    {
        menu->enabled = enabled;
        barChanged();
    }
    else if (NativeMenuItem* entry = menu->item(item))
        entry->enabled = enabled;
}

void enableMenuItem(MenuRef menu, MenuItemIndex item)
{
    logCall("enableMenuItem", idOf(menu), std::to_string(item));
    setItemEnabled(menu, item, true);
}

void disableMenuItem(MenuRef menu, MenuItemIndex item)
{
    logCall("disableMenuItem", idOf(menu), std::to_string(item));
    setItemEnabled(menu, item, false);
}

bool isMenuItemEnabled(MenuRef menu, MenuItemIndex item)
{
    if (!isValidMenu(menu))
        return false;
    if (item == 0)
        return menu->enabled;
    // Reports the item's own flag only: an enabled item of a disabled menu still gives true.
    NativeMenuItem* entry = menu->item(item);
    return entry && entry->enabled;
}

void checkMenuItem(MenuRef menu, MenuItemIndex item, bool checked)
{
    logCall("checkMenuItem", idOf(menu), std::to_string(item), checked ? "true" : "false");
    if (NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr)
        entry->checked = checked;
}

bool isMenuItemChecked(MenuRef menu, MenuItemIndex item)
{
    NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr;
    return entry && entry->checked;
}

void setItemCmd(MenuRef menu, MenuItemIndex item, uint16 key)
{
    logCall("setItemCmd", idOf(menu), std::to_string(item), keyForm(key));
    if (NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr)
        entry->key = key;
}

void setMenuItemKeyGlyph(MenuRef menu, MenuItemIndex item, int16 glyph)
{
    // Narrowed to 16 bits before widening, so that a negative glyph is logged without sign
    // extension: -1 as 0xffff, not 0xffffffff.
    logCall("setMenuItemKeyGlyph", idOf(menu), std::to_string(item), hex(uint32(uint16(glyph))));
    if (NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr)
        entry->glyph = glyph;
}

void setMenuItemModifiers(MenuRef menu, MenuItemIndex item, uint8 modifiers)
{
    logCall("setMenuItemModifiers", idOf(menu), std::to_string(item), std::to_string(modifiers));
    if (NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr)
        entry->modifiers = modifiers;
}

void setMenuItemIcon(MenuRef menu, MenuItemIndex item, std::shared_ptr<DrawImage> icon)
{
    logCall("setMenuItemIcon", idOf(menu), std::to_string(item), icon ? "image" : "null");
    // The pointer is moved only after the log line has looked at it; a null image removes the
    // icon.
    if (NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr)
        entry->icon = std::move(icon);
}

void setMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef subMenu)
{
    logCall("setMenuItemHierarchicalMenu", idOf(menu), std::to_string(item), idOf(subMenu));
    // An unknown submenu detaches the current one instead of being stored. The item does not own
    // the submenu, which must still be disposed of separately.
    if (NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr)
        entry->subMenu = isValidMenu(subMenu) ? subMenu : nullptr;
}

MenuRef getMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item)
{
    NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr;
    return entry && isValidMenu(entry->subMenu) ? entry->subMenu : nullptr;
}

uint32 getMenuItemCommandID(MenuRef menu, MenuItemIndex item)
{
    NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr;
    return entry ? entry->commandId : 0;
}

void setMenuItemMnemonic(MenuRef menu, MenuItemIndex item, uint16 character)
{
    logCall("setMenuItemMnemonic", idOf(menu), std::to_string(item), keyForm(character));
    if (NativeMenuItem* entry = isValidMenu(menu) ? menu->item(item) : nullptr)
        entry->mnemonic = character;
}

// --- The menu bar ---

void insertMenu(MenuRef menu, MenuID beforeId)
{
    logCall("insertMenu", idOf(menu), std::to_string(beforeId));
    MenuRegistry& r = registry();
    if (!isValidMenu(menu))
        return;
    // Removed first so that a menu already in the bar is moved rather than shown twice. It must
    // happen before the search, as erasing invalidates iterators.
    std::erase(r.bar, menu);
    auto before = std::find_if(r.bar.begin(), r.bar.end(), [beforeId](MenuRef m) { return m->id == beforeId; });
    // Id 0, or an id not in the bar, puts the menu at the end. With ids 1, 2, 3 in the bar,
    // inserting 3 before 2 gives 1, 3, 2.
    r.bar.insert(beforeId != 0 ? before : r.bar.end(), menu);
    // One handler serves all application menus, since it searches the bar at each key; the flag
    // keeps a second insertion from adding another.
    if (menu->application && !r.keyHandlerInstalled)
    {
        // The system matches the application menu's keys before the
        // program sees them.
        static constexpr EventTypeSpec kKeyDowns[] = {{kEventClassKeyboard, kEventRawKeyDown}};
        installEventHandler(getEventDispatcherTarget(), onMenuKey, kKeyDowns, nullptr, nullptr);
        r.keyHandlerInstalled = true;
    }
    barChanged();
}

// Takes every menu with this id out of the bar, but the records live on and can be inserted again.
void deleteMenu(MenuID id)
{
    logCall("deleteMenu", std::to_string(id));
    std::erase_if(registry().bar, [id](MenuRef m) { return m->id == id; });
    barChanged();
}

std::vector<MenuRef> getMenuBarMenus()
{
    return registry().bar;
}

void setMenuBarWindow(WindowRef window)
{
    logCall("setMenuBarWindow", window ? "window" : "null");
    MenuRegistry& r = registry();
    r.barWindow = window;
    // A null window returns the bar to following the front document window.
    r.barWindowGiven = window != nullptr;
    barChanged();
}

void menuBarWindowsChanged(WindowRef gone)
{
    MenuRegistry& r = registry();
    if (gone != nullptr)
    {
        // barWindowGiven stays true, so getMenuBarWindow answers null from now on instead of
        // falling back to the front document window.
        if (r.barWindow == gone)
            r.barWindow = nullptr;  // given and gone: the bar shows nowhere
        // Done even while screen updates are off, because the window's record may be freed after
        // this call.
        menuBackend().forgetWindow(gone);
    }
    if (menuBackend().stripWanted())
        barChanged();
}

void menuStripWindowResized(WindowRef window)
{
    if (registry().screenUpdatesOff == 0)
        menuBackend().windowResized(window);
}

WindowRef getMenuBarWindow()
{
    MenuRegistry& r = registry();
    if (r.barWindowGiven)
        return isValidWindow(r.barWindow) ? r.barWindow : nullptr;
    // The strip belongs to the document windows: never to a dialog, an
    // alert, a splash or an open menu in front of them.
    return frontDocumentWindow();
}

int16 getMenuStripHeight()
{
    return registry().bar.empty() ? 0 : int16(menuMetrics().stripHeight);
}

void drawMenuBar()
{
    logCall("drawMenuBar");
    barChanged();
}

void disableScreenUpdates()
{
    logCall("disableScreenUpdates");
    ++registry().screenUpdatesOff;
}

void enableScreenUpdates()
{
    logCall("enableScreenUpdates");
    MenuRegistry& r = registry();
    // The count never drops below 0, so a surplus call does nothing. Of two nested disables, the
    // first enable leaves the count at 1 and only the second redraws.
    if (r.screenUpdatesOff > 0 && --r.screenUpdatesOff == 0)
        menuBackend().stripChanged();
}

void enableMenuCommand(uint32 command)
{
    logCall("enableMenuCommand", hex(command));
    registry().enabledCommands |= uint32(commandBit(command));
}

void disableMenuCommand(uint32 command)
{
    logCall("disableMenuCommand", hex(command));
    registry().enabledCommands &= ~uint32(commandBit(command));
}

bool isMenuCommandEnabled(uint32 command)
{
    const int32 bit = commandBit(command);
    // A command that is not one of the standard three has no bit and always counts as disabled.
    return bit != 0 && (registry().enabledCommands & uint32(bit)) != 0;
}

void setMenuCommandKey(uint32 command, uint16 key, int16 glyph, uint8 modifiers)
{
    logCall("setMenuCommandKey", hex(command), keyForm(key), hex(uint32(uint16(glyph))), std::to_string(modifiers));
    // Commands other than the standard three are logged and otherwise ignored.
    if (NativeMenuItem* entry = commandKey(command))
    {
        entry->key = key;
        entry->glyph = glyph;
        entry->modifiers = modifiers;
        barChanged();
    }
}

NativeMenuItem standardCommandKey(uint32 command)
{
    const NativeMenuItem* entry = commandKey(command);
    return entry ? *entry : NativeMenuItem();
}

// Walks the rows of the enabled application menus in bar order, sends the first match and reports
// whether there was one. Entries inside submenus are not searched, and nothing is matched while a
// pop-up runs.
bool performMenuKeyEquivalent(EventRef event)
{
    if (!event || event->getClass() != kEventClassKeyboard || event->getKind() != kEventRawKeyDown ||
        isPopupRunning())
        return false;
    uint32 keyCode = 0;
    uint32 modifiers = 0;
    char character = 0;
    // The key code is required; modifiers and character keep their 0 when the event lacks them.
    if (event->get(kEventParamKeyCode, typeUInt32, keyCode) != noErr)
        return false;
    event->get(kEventParamKeyModifiers, typeUInt32, modifiers);
    event->get(kEventParamKeyMacCharCodes, typeChar, character);
    for (MenuRef menu : registry().bar)
    {
        if (!menu->application || !menu->enabled)
            continue;
        for (const MenuRow& row : menuRows(menu))
        {
            if (row.separator || !row.enabled || row.subMenu)
                continue;
            // Rows carry only the key's text, so the key itself is fetched from its source: the
            // menu's item for the program's entries, the registry for a standard command.
            const NativeMenuItem* own = row.standardCommand == 0 ? menu->item(row.item) : nullptr;
            const NativeMenuItem entry = own ? *own : standardCommandKey(row.standardCommand);
            if (keyMatches(entry, keyCode, character, modifiers))
            {
                sendMenuCommand(menu, row);
                // Leaves both loops at once, so one key sends one command and the bar, which the
                // command's handlers may have changed, is not walked any further.
                return true;
            }
        }
    }
    return false;
}

// --- Pop-ups ---

void setMenuFlashCount(int16 count)
{
    // Accepted and logged, with no effect on the menus.
    logCall("setMenuFlashCount", std::to_string(count));
}

void calcMenuSize(MenuRef menu)
{
    // Only logged: getMenuWidth and getMenuHeight ask for the measurement themselves, so no size
    // is stored here.
    logCall("calcMenuSize", idOf(menu));
}

int16 getMenuWidth(MenuRef menu)
{
    // Limited to the largest int16 before the cast; a width of 40000 would otherwise come out as
    // -25536.
    return isValidMenu(menu) ? int16(std::min(measureMenuWidth(menu), 32767)) : 0;
}

int16 getMenuHeight(MenuRef menu)
{
    return isValidMenu(menu) ? int16(std::min(measureMenuHeight(menu), 32767)) : 0;
}

void setMenuPreselectedItem(MenuRef menu, MenuItemIndex item)
{
    logCall("setMenuPreselectedItem", idOf(menu), std::to_string(item));
    if (isValidMenu(menu))
        menu->preselected = item;
}

int32 popUpMenuSelect(MenuRef menu, int16 top, int16 left, MenuItemIndex popUpItem)
{
    logCall("popUpMenuSelect", idOf(menu), std::to_string(top), std::to_string(left), std::to_string(popUpItem));
    if (!isValidMenu(menu))
        return 0;
    MenuRegistry& r = registry();
    // Remembers whether this call started the pop-up state. A pop-up opened from within another
    // must not clear the flag when it ends, since the outer one is still running.
    const bool outer = !r.popupRunning;
    // Set before the backend runs, so that sendMenuOpening and key equivalents stay quiet for the
    // whole of the pop-up.
    r.popupRunning = true;
    const int32 chosen = menuBackend().popUp(menu, top, left, popUpItem);
    if (outer)
        r.popupRunning = false;
    return chosen;
}

// --- Events ---

void sendMenuOpening(MenuRef menu)
{
    if (!isValidMenu(menu) || isPopupRunning())
        return;
    EventRef opening = PlatformEvent::create(kEventClassMenu, kEventMenuOpening);
    opening->set(kEventParamDirectObject, typeMenuRef, menu);
    // Delivered to the menu's own target alone, not passed on to others.
    sendEventToEventTarget(opening, &menu->target, EventPropagation::DontPropagate);
    // Gives up the reference that create returned, once sending is over.
    opening->release();
}

void sendMenuCommand(MenuRef menu, const MenuRow& row)
{
    CommandRecord command;
    command.attributes = kHICommandFromMenu;
    command.menuId = menu ? menu->id : 0;
    command.menuItemIndex = row.item;
    // A standard command carries its own id and item index 0; any other row's id is read from the
    // menu, and is 0 if the menu or item does not exist.
    command.commandId = row.standardCommand != 0 ? row.standardCommand : getMenuItemCommandID(menu, row.item);
    // Logged before sending, so that menu calls made by the command's handlers follow it in the
    // log.
    logCall("command", std::to_string(command.menuId), hex(command.commandId));
    EventRef event = PlatformEvent::create(kEventClassCommand, kEventCommandProcess);
    event->set(kEventParamDirectObject, typeHICommand, command);
    sendEventToEventTarget(event, getApplicationEventTarget());
    event->release();
}

// --- Backend choice ---

MenuBackend& menuBackend()
{
    return selectedWindowBackend() == WindowBackendKind::X11 ? x11MenuBackend() : headlessMenuBackend();
}

}  // namespace tw::platform
