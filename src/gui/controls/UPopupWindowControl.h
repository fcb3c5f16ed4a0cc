#pragma once
#include "gui/controls/UOptionMenu.h"

class USubRectView;

// An option menu that opens no menu: a click pops up a palette of cells
// below the control's left edge and edits the value to the cell chosen
// under the mouse (nothing changes when the mouse leaves every cell). The
// value's range is the palette's cells. Main thread.
class UPopupWindowControl : public UOptionMenu
{
    CM_CLASS(UPopupWindowControl, UOptionMenu)

public:
    // Takes over the caller's reference to the palette.
    UPopupWindowControl(const URect& frame, const char* title, USubRectView* palette, UValue* value);
    UPopupWindowControl(const UPopupWindowControl&) = delete;
    UPopupWindowControl& operator=(const UPopupWindowControl&) = delete;
    ~UPopupWindowControl() override;

    bool drawBackground(const URect& rect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;

    USubRectView* getPalette() const { return palette; }

    // The palette opens this far below the control's top edge.
    static constexpr int32 kPopupOffset = 18;

private:
    USubRectView* palette = nullptr;
};

// An option menu whose subclass opens a popup of its own on a click (while
// the value is enabled; clicks on a disabled value are consumed). Main
// thread.
class UOptionPopup : public UOptionMenu
{
public:
    // The class tests of CM_CLASS; the copy is the subclass's to make.
    const char* getClassName() const override { return "UOptionPopup"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override = 0;

    UOptionPopup(const URect& frame, int32 style, UValue* value, const char* title, int32 extra);
    UOptionPopup(const UOptionPopup&) = delete;
    UOptionPopup& operator=(const UOptionPopup&) = delete;
    ~UOptionPopup() override;

    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    // Opens the popup; the answer is the mouse-down answer.
    virtual bool popup() = 0;
};
