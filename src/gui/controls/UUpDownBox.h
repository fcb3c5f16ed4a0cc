#pragma once
#include "gui/controls/UControl.h"
#include "gui/graphics/UBrush.h"

// A small pair of arrow buttons that step the bound value by one unit: with
// "updown" the top half steps up and the bottom half down, with "leftright"
// the right half up and the left half down. It has a value of its own when
// none is given. Main thread.
// TODO: the rest of the arrow-button control: drawing the faces and arrows,
// the repeated steps while held (200 ms, then every 50 ms), the single
// momentary-button form with its pulses, and "transparent".
class UUpDownBox : public UControl
{
    CM_CLASS(UUpDownBox, UControl)

public:
    static constexpr int32 kUpDown = 0x1;
    static constexpr int32 kLeftRight = 0x2;

    UUpDownBox(const URect& frame, int32 style, UValue* value, const char* title);
    UUpDownBox(const UUpDownBox&) = delete;
    UUpDownBox& operator=(const UUpDownBox&) = delete;

    virtual void decrement();
    virtual void increment();

    void setBackground(const UBrush& brush) { background = brush; }
    const UBrush& getBackground() const { return background; }

    bool draw(const URect& updateRect) override;
    bool onMouseDown(const UPoint& where) override;

private:
    UBrush background;
};
