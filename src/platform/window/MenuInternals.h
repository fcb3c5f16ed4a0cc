#pragma once
// The records behind the menu layer's handles and the backend it runs on,
// shared by its .cpp files; nothing outside src/platform/window/ includes
// this.
#include <memory>
#include <string>
#include <vector>

#include "platform/window/MenuWindows.h"
#include "platform/window/WindowInternals.h"

namespace tw::platform {

struct NativeMenuItem
{
    std::string text;
    uint32 attributes = 0;
    uint32 commandId = 0;
    bool enabled = true;
    bool checked = false;
    uint16 key = 0;
    int16 glyph = 0;
    uint8 modifiers = 0;
    uint16 mnemonic = 0;
    std::shared_ptr<DrawImage> icon;
    MenuRef subMenu = nullptr;
};

class NativeMenu
{
public:
    NativeMenu() : target(TargetKind::Menu, this) {}

    MenuID id = 0;
    std::string title;
    uint32 attributes = 0;
    bool enabled = true;
    bool application = false;
    bool help = false;
    MenuItemIndex preselected = 0;
    std::vector<NativeMenuItem> items;
    EventTarget target;

    bool isHidden() const { return (attributes & kMenuAttrHidden) != 0; }
    // The item of a 1-based number, null outside the menu.
    NativeMenuItem* item(MenuItemIndex index);
};

// The entries a menu shows: its own items, and for the application menu the
// standard commands after them. Separators and hidden items take a row too
// (hidden ones of no height).
struct MenuRow
{
    MenuItemIndex item = 0;     // the menu's own item (1-based), 0 for a standard command
    uint32 standardCommand = 0;  // 'pref', 'quit' or 'abou'
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    std::string text;
    std::string keyText;
    std::shared_ptr<DrawImage> icon;
    MenuRef subMenu = nullptr;
    uint16 mnemonic = 0;
};
std::vector<MenuRow> menuRows(MenuRef menu);
// The key equivalent a standard command was given (key, glyph and
// modifiers of the record), empty for another command.
NativeMenuItem standardCommandKey(uint32 command);
// A key equivalent as shown ("Ctrl+Q"), empty without one.
std::string menuKeyText(const NativeMenuItem& item);
// The command a key-down event is the key equivalent of, in the application
// menu of the bar: sent as choosing that entry sends it; false for none.
bool performMenuKeyEquivalent(EventRef event);

// Geometry of a shown menu or of the strip, in pixels.
struct MenuMetrics
{
    int32 rowHeight = 20;
    int32 separatorHeight = 8;
    int32 stripHeight = 22;
};
const MenuMetrics& menuMetrics();
int32 measureMenuWidth(MenuRef menu);
int32 measureMenuHeight(MenuRef menu);
// The row at a point of the menu's own window (0, 0 at its top left), -1
// for none; and the top of a row.
int32 menuRowAt(MenuRef menu, int32 y);
int32 menuRowTop(MenuRef menu, int32 row);
// The strip's titles: their left edges and widths, in strip pixels, and
// the text shown (the title, cut with an ellipsis where the strip is too
// narrow for it). Laid out in a strip of that width (0: any width).
struct StripTitle
{
    MenuRef menu = nullptr;
    int32 left = 0;
    int32 width = 0;
    std::string text;
};
std::vector<StripTitle> stripTitles(int32 stripWidth);

// Draws into a context whose base space is the menu's pixels (v up).
void drawMenu(DrawContext& context, MenuRef menu, int32 width, int32 height, int32 highlightedRow);
void drawMenuStrip(DrawContext& context, int32 width, int32 height, MenuRef openMenu);

// Records a call of the menu layer (when the backend keeps a log).
void logMenuCall(const std::string& line);
// Sends the opening event to a menu (nothing while a pop-up runs).
void sendMenuOpening(MenuRef menu);
// Sends the command of a row to the application.
void sendMenuCommand(MenuRef menu, const MenuRow& row);
// Whether a pop-up is running now.
bool isPopupRunning();

// What a window system adds to the menus: headless records and answers
// scripted pop-ups; X11 tracks the user's mouse and keys and shows the
// strip in its window.
class MenuBackend
{
public:
    virtual ~MenuBackend() = default;
    virtual bool keepsLog() const = 0;
    virtual int32 popUp(MenuRef menu, int16 top, int16 left, MenuItemIndex popUpItem) = 0;
    // The bar or the window showing it changed: draw the strip again.
    virtual void stripChanged() {}
    // A window went: nothing of it is kept (its record may be freed).
    virtual void forgetWindow(WindowRef) {}
    // No window shows the strip, though a window could now.
    virtual bool stripWanted() const { return false; }
    // The window's width changed: its strip is drawn at the new width.
    virtual void windowResized(WindowRef) {}
    // Forgets what the backend keeps (the layer is reset).
    virtual void reset() {}
};
MenuBackend& menuBackend();
MenuBackend& headlessMenuBackend();
MenuBackend& x11MenuBackend();

// Every menu and the bar, dropped (HeadlessWindowing::reset).
void resetMenus();

}  // namespace tw::platform
