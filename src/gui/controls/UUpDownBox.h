#pragma once
#include "gui/controls/UControl.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"

// A small arrow-button control. The pair forms step the bound value by one
// unit, at the press and then repeatedly while held (after 200 ms, then
// every 50 ms): with "updown" the top half steps up and the bottom half
// down, with "leftright" the right half up and the left half down. The
// single form is one momentary button with an optional arrow: the value is
// at its maximum while it is held and at its minimum otherwise, pulsing
// every 50 ms from 300 ms on with "repeat". "transparent" draws nothing and
// shows no pressed face but behaves the same. It has a value of its own
// when none is given. Main thread.
class UUpDownBox : public UControl
{
    CM_CLASS(UUpDownBox, UControl)

public:
    static constexpr int32 kUpDown = 0x1;
    static constexpr int32 kLeftRight = 0x2;
    static constexpr int32 kUp = 0x4;
    static constexpr int32 kDown = 0x8;
    static constexpr int32 kLeft = 0x10;
    static constexpr int32 kRight = 0x20;
    static constexpr int32 kTransparent = 0x40;
    static constexpr int32 kRepeat = 0x80;

    static constexpr int32 kFirstStepDelay = 200;
    static constexpr int32 kStepDelay = 50;
    static constexpr int32 kFirstPulseDelay = 300;
    static constexpr int32 kPulseDelay = 50;

    UUpDownBox(const URect& frame, int32 style, UValue* value, const char* title);
    UUpDownBox(const UUpDownBox&) = delete;
    UUpDownBox& operator=(const UUpDownBox&) = delete;

    virtual void decrement();
    virtual void increment();

    // The brush under the faces, when a composite gives one (the fraction
    // box gives its own background); else the scheme's "buttonface".
    void setBackground(const UBrush& brush)
    {
        background = brush;
        hasBackground = true;
    }
    const UBrush& getBackground() const { return background; }
    void setArrowColor(const UColor& color) { arrowColor = color; }
    const UColor& getArrowColor() const { return arrowColor; }
    bool isPairForm() const { return (getStyle() & (kUpDown | kLeftRight)) != 0; }
    // The two halves of the pair form: top and bottom, or left and right.
    void getHalves(URect& first, URect& second) const;
    // The arrow size of the form.
    int32 getArrowSize() const;
    // 1 over the half that steps up, -1 over the one that steps down, 0
    // elsewhere.
    int32 halfAt(const UPoint& point) const;

    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;

private:
    bool isTransparent() const { return (getStyle() & kTransparent) != 0; }
    void drawPressedFace(const URect& rect);
    bool pressSingle();
    bool pressPair(const UPoint& where);

    UColor arrowColor{UColor::kBlack};
    UBrush background;
    bool hasBackground = false;
};
