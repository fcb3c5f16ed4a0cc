#pragma once
#include "gui/controls/UTextDisplay.h"

class UMenu;

// Shows the text of its value with a drop-down arrow; a click pops up the
// value's choices below it: a menu value's own menu, a menu built from the
// value's texts for every position (the live value never moves while it is
// built), or a list pop-up with "popupselect". The wheel, the arrows, the
// page keys and Home/End step through the choices. Main thread.
class UOptionMenu : public UTextDisplay
{
    CM_CLASS(UOptionMenu, UTextDisplay)

public:
    static constexpr int32 kNoDropDown = 0x8000;      // "nodropdown"
    static constexpr int32 kPopDown = 0x10000;        // "popdown"
    static constexpr int32 kCommandMenu = 0x20000;    // "commandmenu"
    static constexpr int32 kUpdateStates = 0x40000;   // entries' enabled states first
    static constexpr int32 kMenuBreak = 0x80000;      // "menubreak"
    static constexpr int32 kPopupSelect = 0x100000;   // "popupselect"
    static constexpr int32 kRollover = 0x200000;      // "rollover"
    static constexpr int32 kInvisible = 0x400000;     // "invisible"
    static constexpr int32 kHideFirst = 0x800000;     // "hidefirst"

    UOptionMenu(const URect& frame, int32 style, UValue* value, const char* title, int32 displayWidth);
    UOptionMenu(const URect& frame, int32 style, UMenu* menu, const char* title, int32 displayWidth, bool useTags);
    UOptionMenu(const UOptionMenu&) = delete;
    UOptionMenu& operator=(const UOptionMenu&) = delete;
    ~UOptionMenu() override;

    // ---- the option menu's operations ----
    virtual UMenu* getMenuEntries();
    virtual void setMenu(UMenu* menu);

    void setPopupSize(const URect& rect) { popupSize = rect; }
    const URect& getPopupSize() const { return popupSize; }
    bool isMenuOpen() const { return menuOpen; }
    // The width of the arrow area right of the bounds.
    int32 getArrowWidth() const;
    static void drawArrow(UDrawPort& port, const URect& rect, int32 direction);

    int32 notify(FMessage* message) override;
    bool draw(const URect& rect) override;
    bool drawBackground(const URect& rect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter() override;
    bool onMouseLeave() override;
    bool onKeyDown(const UKeyCode& key) override;
    void onFocusLost() override;
    void drawFocus(bool on) override;
    bool onSizeChanged(const URect& oldBounds) override;
    void sizeToContent(int32 marginH, int32 marginV) override;
    void syncBounds() override;
    bool onMouseDownOutsideBounds(const UPoint& where) override;
    bool isEditable() const override { return true; }
    void getText(FString& out) override;
    UFont* getFont() override;

private:
    void finishConstruction(const char* title);
    void drawDropDown(UDrawPort& port);
    UPoint menuAnchor();
    void popupMenuValue(class UMenuValue* menuValue);
    void popupTemporaryMenu(UValue* value);
    void popupList(UValue* value, class UMenuValue* menuValue);
    void step(int32 direction);

    URect popupSize;
    bool menuOpen = false;
};
