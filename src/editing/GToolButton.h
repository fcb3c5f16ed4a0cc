#pragma once
#include "gui/controls/UIconSwitch.h"

class GTool;
class UBitmap;

// The frame of a tool button made from a button bitmap whose four states
// are stacked vertically: (0, 0, width, height / 4) of the bitmap; (0, 0,
// 30, 30) without one.
void getToolButtonFrame(UBitmap* bitmap, URect& rect);

// The button of one editing tool: it shows the tool's icon (or its current
// option's), turns on when pressed and so selects the tool through its
// value, and, pressed again while on, offers the tool's options in a menu.
// The button holds one reference to its tool, which its creator adds before
// constructing it; a clone adds its own. Main thread only.
class GToolButton : public UIconSwitch
{
    CM_REGISTERED_CLASS(GToolButton, UIconSwitch)

public:
    // Style bits added to the caller's: a switch that turns on when pressed
    // (switch kind 2) and acts on the press without tracking the mouse.
    static constexpr int32 kToolButtonStyle = 0x102;

    // A button without tool, as the class registry makes it.
    GToolButton();
    // Takes over one reference to tool; value null: the switch makes its own.
    GToolButton(const URect& frame, CmObject* image, GTool* tool, int32 style, UValue* value);
    GToolButton(const GToolButton&) = delete;
    GToolButton& operator=(const GToolButton&) = delete;
    ~GToolButton() override;

    GTool* getTool() const { return tool; }

    void update(CmObject* subject, int32 message) override;
    bool onMouseDown(const UPoint& point) override;

private:
    // Shows the option menu under the button and applies the choice.
    void chooseOption();

    GTool* tool = nullptr;
    // The button is a dependent of its tool (a tool with options).
    bool following = false;
};
