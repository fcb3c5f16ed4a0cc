#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/EventManager.h"
#include "platform/window/NativeWindows.h"

namespace tw::platform {

class DrawImage;

// Menus and the menu bar, drawn by us. A menu record has an id, a title and
// numbered items (1 = the first): text, the command id the program gave,
// attribute bits, enabled and checked state, a key equivalent (a character
// or a key glyph, and menu modifier bits), an icon, a sub-menu. Menus put
// into the menu bar (insertMenu) form the strip that a window shows above
// its content area (setMenuBarWindow: the window owning the bar, else the
// front document window); the window's content rectangle keeps its size.
// The first menu made with newApplicationMenu is the application's menu: it
// shows the application's title and, after its own items, the standard
// commands Preferences and Quit ('pref', 'quit'; enabled or not through
// enableMenuCommand, with the key equivalents setMenuCommandKey gives them).
// The layer matches a key-down against the key equivalents of the
// application menu in the bar, its own items and the standard commands,
// before the program sees the key (a handler on the event dispatcher): a
// match of an enabled entry sends its command as choosing it does, and the
// key goes no further. Every other key reaches the program as a key event,
// whose own shortcuts match the other menus. A menu's event target gets
// {kEventClassMenu, kEventMenuOpening} (kEventParamDirectObject: the menu)
// before it opens, unless a pop-up runs; a chosen item arrives as
// {kEventClassCommand, kEventCommandProcess} with a CommandRecord (menu id,
// the item's command id, kHICommandFromMenu) sent to the application target.
// Menus open in windows of their own (kSimpleWindowClass). Backends: X11
// tracks the mouse and keys in those windows (arrows, Return, Escape,
// mnemonics) while holding the pointer; headless records every call in a
// log and takes the user's part from tests (HeadlessMenus). Main thread.

class NativeMenu;
using MenuRef = NativeMenu*;
using MenuID = int16;
using MenuItemIndex = uint16;

// Menu attributes.
inline constexpr uint32 kMenuAttrAutoDisable = 0x4;
inline constexpr uint32 kMenuAttrHidden = 0x10;
inline constexpr uint32 kMenuAttrCondenseSeparators = 0x20;
inline constexpr uint32 kMenuAttrDoNotUseUserCommandKeys = 0x80;
// Item attributes.
inline constexpr uint32 kMenuItemAttrHidden = 0x20;
inline constexpr uint32 kMenuItemAttrSeparator = 0x40;
inline constexpr uint32 kMenuItemAttrIgnoreMeta = 0x100;
// Menu modifier bits of a key equivalent.
inline constexpr uint8 kMenuShiftModifier = 1;
inline constexpr uint8 kMenuOptionModifier = 2;
inline constexpr uint8 kMenuControlModifier = 4;
inline constexpr uint8 kMenuNoCommandModifier = 8;
// Key glyphs.
inline constexpr int16 kMenuTabRightGlyph = 0x02;
inline constexpr int16 kMenuEnterGlyph = 0x04;
inline constexpr int16 kMenuSpaceGlyph = 0x09;
inline constexpr int16 kMenuDeleteRightGlyph = 0x0A;
inline constexpr int16 kMenuReturnGlyph = 0x0B;
inline constexpr int16 kMenuEscapeGlyph = 0x1B;
inline constexpr int16 kMenuClearGlyph = 0x1C;
inline constexpr int16 kMenuPageUpGlyph = 0x62;
inline constexpr int16 kMenuLeftArrowGlyph = 0x64;
inline constexpr int16 kMenuRightArrowGlyph = 0x65;
inline constexpr int16 kMenuHelpGlyph = 0x67;
inline constexpr int16 kMenuUpArrowGlyph = 0x68;
inline constexpr int16 kMenuDownArrowGlyph = 0x6A;
inline constexpr int16 kMenuPageDownGlyph = 0x6B;
inline constexpr int16 kMenuF1Glyph = 0x6F;
inline constexpr int16 kMenuF12Glyph = 0x7A;
// The Help menu's id; the layer's Help menu has no items of its own.
inline constexpr MenuID kHelpMenuID = -16490;
// Standard commands.
inline constexpr uint32 kHICommandPreferences = fourCharCode("pref");
inline constexpr uint32 kHICommandQuit = fourCharCode("quit");
inline constexpr uint32 kHICommandAbout = fourCharCode("abou");

// --- Menus ---
EventStatus createNewMenu(MenuID id, uint32 attributes, MenuRef* out);
// The application's menu: its title is shown as the application's title.
MenuRef newApplicationMenu(MenuID id, std::string_view utf8Title);
// The Help menu and the number of items before the first one the program
// adds (none here); the same menu on every call.
EventStatus getHelpMenu(MenuRef* out, MenuItemIndex* firstCustomItem);
void disposeMenu(MenuRef menu);
bool isValidMenu(MenuRef menu);
MenuID getMenuID(MenuRef menu);
// The menu of an id, null for none.
MenuRef getMenuHandle(MenuID id);
void setMenuTitle(MenuRef menu, std::string_view utf8Title);
std::string getMenuTitle(MenuRef menu);
void changeMenuAttributes(MenuRef menu, uint32 set, uint32 clear);
uint32 getMenuAttributes(MenuRef menu);
EventTargetRef getMenuEventTarget(MenuRef menu);

// --- Items (numbers from 1; 0 stands for the menu itself where noted) ---
EventStatus insertMenuItemText(MenuRef menu, std::string_view utf8Text, MenuItemIndex after, uint32 attributes,
                               uint32 commandId);
void deleteMenuItem(MenuRef menu, MenuItemIndex item);
uint16 countMenuItems(MenuRef menu);
void setMenuItemText(MenuRef menu, MenuItemIndex item, std::string_view utf8Text);
std::string getMenuItemText(MenuRef menu, MenuItemIndex item);
void changeMenuItemAttributes(MenuRef menu, MenuItemIndex item, uint32 set, uint32 clear);
uint32 getMenuItemAttributes(MenuRef menu, MenuItemIndex item);
// Item 0: the whole menu (its title in the bar).
void enableMenuItem(MenuRef menu, MenuItemIndex item);
void disableMenuItem(MenuRef menu, MenuItemIndex item);
bool isMenuItemEnabled(MenuRef menu, MenuItemIndex item);
void checkMenuItem(MenuRef menu, MenuItemIndex item, bool checked);
bool isMenuItemChecked(MenuRef menu, MenuItemIndex item);
void setItemCmd(MenuRef menu, MenuItemIndex item, uint16 key);
void setMenuItemKeyGlyph(MenuRef menu, MenuItemIndex item, int16 glyph);
void setMenuItemModifiers(MenuRef menu, MenuItemIndex item, uint8 modifiers);
// The key equivalent as shown: "Ctrl+Shift+S" (Command shows as Ctrl,
// Option as Alt, Control as Super); empty without one.
std::string getMenuItemKeyText(MenuRef menu, MenuItemIndex item);
void setMenuItemIcon(MenuRef menu, MenuItemIndex item, std::shared_ptr<DrawImage> icon);
void setMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef subMenu);
MenuRef getMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item);
uint32 getMenuItemCommandID(MenuRef menu, MenuItemIndex item);
// The mnemonic the program chose (0: none); drawn underlined.
void setMenuItemMnemonic(MenuRef menu, MenuItemIndex item, uint16 character);

// --- The menu bar ---
// Puts the menu into the bar before the menu with that id (0: at the end).
void insertMenu(MenuRef menu, MenuID beforeId);
// Takes the menu with that id out of the bar.
void deleteMenu(MenuID id);
std::vector<MenuRef> getMenuBarMenus();
// The window that shows the strip: null follows the front document window.
void setMenuBarWindow(WindowRef window);
// The window showing the strip now, or null.
WindowRef getMenuBarWindow();
// The strip's height; 0 while the bar is empty.
int16 getMenuStripHeight();
// Where a menu's title is on the screen (global coordinates); false when it
// is not on a shown strip.
bool getMenuTitleBounds(MenuRef menu, ShortRect& bounds);
void drawMenuBar();
void disableScreenUpdates();
void enableScreenUpdates();
// The standard commands of the application menu.
void enableMenuCommand(uint32 command);
void disableMenuCommand(uint32 command);
bool isMenuCommandEnabled(uint32 command);
// The key equivalent a standard command shows and answers to: a character
// (setItemCmd's) or a key glyph, with menu modifier bits; a key and glyph
// of 0 take it away.
void setMenuCommandKey(uint32 command, uint16 key, int16 glyph, uint8 modifiers);

// --- Pop-ups ---
void setMenuFlashCount(int16 count);
void calcMenuSize(MenuRef menu);
int16 getMenuWidth(MenuRef menu);
int16 getMenuHeight(MenuRef menu);
// The item the pop-up opens on (0: none).
void setMenuPreselectedItem(MenuRef menu, MenuItemIndex item);
// Runs the menu at a global point (its top left): (menu id << 16) | item of
// the chosen item, 0 when nothing was chosen.
int32 popUpMenuSelect(MenuRef menu, int16 top, int16 left, MenuItemIndex popUpItem);

// --- Menu windows (both backends) ---
// A menu opened in a window of its own (kSimpleWindowClass, not shown yet)
// with its top left at the point, kept on the screen that holds it: the
// menu's opening event is sent first (it refreshes the menu), then the menu
// is laid out and drawn. refreshMenuWindow does the same for an open menu
// (highlightedRow: the row drawn highlighted, -1 for none); closeMenuWindow
// disposes of the window. Null when the window cannot be made.
WindowRef openMenuWindow(MenuRef menu, ShortPoint topLeft, int32 highlightedRow);
void refreshMenuWindow(WindowRef window, MenuRef menu, int32 highlightedRow);
void drawMenuWindow(WindowRef window, MenuRef menu, int32 highlightedRow);
void closeMenuWindow(WindowRef window);

// --- Drawing (both backends) ---
// The strip and a menu as they are drawn: pixels (rows of width × 4 bytes,
// A, R, G, B, premultiplied), or a PNG file; false when there is nothing to
// draw or the file cannot be written. A menu shows its preselected item
// highlighted.
bool copyMenuStripPixels(std::vector<uint8>& pixels, int32& width, int32& height);
bool copyMenuPixels(MenuRef menu, std::vector<uint8>& pixels, int32& width, int32& height);
bool writeMenuStripPng(const std::string& path);
bool writeMenuPng(MenuRef menu, const std::string& path);

// The headless backend as tests drive it.
class HeadlessMenus
{
public:
    // Forgets the log, every scripted answer, the bar, every menu and the
    // enabled standard commands (HeadlessWindowing::reset calls it).
    static void reset();
    // Every call made on the menu layer, one line each: "insertMenu(12, 0)".
    static const std::vector<std::string>& log();
    static void clearLog();
    // The user opens a menu of the bar: its opening event is sent as the
    // platform would before showing it.
    static void openMenu(MenuRef menu);
    // The user chooses an item: its command arrives as the platform sends
    // it; false for an item that does not exist or is disabled.
    static bool chooseItem(MenuRef menu, MenuItemIndex item);
    // The user chooses a standard command of the application menu; false
    // when it is disabled.
    static bool chooseStandardCommand(uint32 command);
    // The answer of the next pop-up: item (0: nothing) of menu (null: the
    // pop-up's own menu). Without a scripted answer a pop-up answers 0.
    static void answerNextPopup(MenuRef menu, MenuItemIndex item);
    // Where the last pop-up was placed after clamping (top left, global).
    static ShortPoint lastPopupLocation();
};

}  // namespace tw::platform
