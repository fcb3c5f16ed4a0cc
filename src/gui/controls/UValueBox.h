#pragma once
#include "gui/controls/UTextEdit.h"

// A text display of a number that the user changes with the mouse, the
// wheel and the keys, or by typing: up/down arrows beside the field, an
// optional value bar below it, a pop-up slider for coarse changes. A plain
// click acts by the program-wide mouse mode: typed input (0), click
// stepping (1) or drag stepping (2). Main thread.
class UValueBox : public UTextDisplay
{
    CM_CLASS(UValueBox, UTextDisplay)

public:
    static constexpr int32 kNoUpDown = 0x8000;            // "no-updown"
    static constexpr int32 kPopupSlider = 0x10000;        // "popup-slider"
    static constexpr int32 kPopupVertiSlider = 0x20000;   // "popup-verti-slider"
    static constexpr int32 kNoSlider = 0x40000;           // "no-slider"
    static constexpr int32 kHorizValueBar = 0x80000;      // "horiz-valuebar"
    static constexpr int32 kBilinear = 0x100000;          // "bilinear"
    static constexpr int32 kCloseOnReturnEscape = 0x200000;  // "close-on-return-escape"
    static constexpr int32 kCloseAfterChange = 0x400000;  // "close-after-change"

    static constexpr int32 kTextInputMode = 0;
    static constexpr int32 kClickStepMode = 1;
    static constexpr int32 kDragStepMode = 2;

    UValueBox(const URect& frame, int32 style, UValue* value, const char* title, int32 displayWidth);
    UValueBox(const URect& frame, int32 style, int32 initial, int32 min, int32 max, const char* title,
              int32 displayWidth);
    UValueBox(const UValueBox&) = delete;
    UValueBox& operator=(const UValueBox&) = delete;
    ~UValueBox() override;

    static int32 getMouseMode();
    static void setMouseMode(int32 mode);
    // Offers the mode as the preference "Value Box/Time Control Mode" (settings
    // group "UValueBox", key "Mouse Mode", under "Editing" / "Controls"), when
    // the preference tree exists. Called once at start-up by an application
    // that wants it.
    static void registerMouseModePreference();

    // n steps: continuous for wide ranges that are not discrete.
    void step(int32 n);
    void openPopupSlider(bool horizontal);
    UTextEditCell& getCell() { return cell; }
    // The value bar and its handle's left edge (frame coordinates).
    URect getValueBarRect();
    int32 getHandleLeft(const URect& bar);
    // The position in [0, 1] the bar shows; 0 for an empty or inverted range.
    float barPosition();

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool draw(const URect& rect) override;
    bool drawBackground(const URect& rect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseDownOutsideBounds(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    bool isFocusable() override;
    void onFocusGained() override;
    void onFocusLost() override;
    void drawFocus(bool) override {}
    void sizeToContent(int32 marginH, int32 marginV) override;
    void syncBounds() override;
    void setValue(UValue* newValue) override;
    bool isEditable() const override { return true; }

private:
    void setUp();
    void closeAfterChange();
    void bracketedStep(int32 n);
    void trackVertically();
    void clickStepping(bool secondary);
    void dragStepping();
    void trackArrows(const UPoint& where);
    URect getArrowArea();
    void drawArrows(UDrawPort& port, int32 pressed);
    void drawValueBar(UDrawPort& port);
    static int32 sliderMode();

    UTextEditCell cell;
};
