#pragma once
#include "gui/controls/UControl.h"
#include "gui/graphics/UFont.h"

class UDrawPort;

// The base of the two-state boxes: a box (drawn by the member classes) at
// the left, the title (the view's name) to its right. A click released
// inside toggles the value between its minimum (off) and maximum (on); with
// radio behaviour a click only switches it on, with push behaviour it edits
// the maximum and at once the minimum. Space toggles too, inside modal
// dialogs only. Without a value the box makes a plain switch value of its
// own. Main thread.
class UCheckBoxBase : public UControl
{
    CM_CLASS(UCheckBoxBase, UControl)

public:
    // Flags.
    static constexpr uint16 kRadio = 0x1;
    static constexpr uint16 kOwnFont = 0x2;
    static constexpr uint16 kPush = 0x4;
    static constexpr uint16 kWindowActive = 0x8;
    // Room between the box and the title's text, and between the box and a
    // measured title.
    static constexpr int32 kTitleOffset = 5;
    static constexpr int32 kTitleGap = 10;

    UCheckBoxBase(const URect& frame, UValue* value, const char* title);
    UCheckBoxBase();
    UCheckBoxBase(const UCheckBoxBase&) = delete;
    UCheckBoxBase& operator=(const UCheckBoxBase&) = delete;
    ~UCheckBoxBase() override;

    bool draw(const URect& updateRect) override;
    bool onActivate(bool state) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;
    void drawFocus(bool on) override;
    // The width becomes the box width + 10 + the title's width in the dialog
    // scheme's label font, or the box width + 1 without a title; the left
    // edge stays. The margins are not used.
    void sizeToContent(int32 marginH, int32 marginV) override;
    // The box's own title font; from now on the title is drawn in it.
    virtual void setFont(const UFont& newFont);
    virtual void drawBox(UDrawPort& port);
    virtual int32 getBoxWidth();

    void sizeToContent() { sizeToContent(0, 0); }
    const char* getTitle() const { return getName().text(); }
    // The box's width (the older name of getBoxWidth).
    int32 getBoxSize() { return getBoxWidth(); }
    uint16 getFlags() const { return flags; }
    void setFlags(uint16 newFlags) { flags = newFlags; }
    // The value differs from the control minimum.
    bool isChecked() const;

protected:
    // The theme state of the box: pressed, active or inactive.
    int32 getThemeState() const;
    // Copies this box's settings into a clone.
    CmObject* copySettingsInto(UCheckBoxBase* copy) const;

private:
    UFont getTitleFont();
    void redrawBox();

    UFont font;
    uint16 flags = kWindowActive;
};
