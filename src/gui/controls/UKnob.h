#pragma once
#include "gui/controls/UControl.h"
#include "gui/graphics/UPoint.h"

class UDrawPort;

// The rotary control: the value's normalised position is the angle of a
// pointer on a circle, 270 degrees from 7:30 through 12 to 4:30 (or a full
// circle from 6 o'clock with "alphaDial"). It is edited by dragging around
// its centre (absolute or relative), by dragging linearly, by either wheel
// or through a popup slider. The plain knob draws a circle and a line;
// skin-drawn knobs replace only the three drawing operations. Main thread.
class UKnob : public UControl
{
    CM_CLASS(UKnob, UControl)

public:
    enum Style : int32
    {
        kPopupSlider = 0x200,
        kAlphaDial = 0x400,
        kRotateHandle = 0x1000,
        kShowValue = 0x2000,
    };

    // The process-wide way a drag turns every knob.
    enum Mode : int16
    {
        kCircular = 0,
        kRelativeCircular = 1,
        kLinear = 2,
    };

    UKnob(const URect& frame, int32 knobStyle, UValue* value);
    // With an integer value of its own of that range.
    UKnob(const URect& frame, int32 knobStyle, UValue* value, int32 min, int32 max);
    UKnob() = default;
    ~UKnob() override;

    static int16 getKnobMode() { return knobMode; }
    static void setKnobMode(int16 mode) { knobMode = mode; }
    // The mode for a skin word or preference choice ("circular",
    // "relativ-circular", "linear"); -1 for an unknown word.
    static int16 knobModeForWord(const char* word);

    int32 getRadius() const { return radius; }
    int16 getKnobStyle() const { return knobStyle; }
    const UPoint& getLastIndicator() const { return lastIndicator; }

    // The pointer end for the value's normalised position.
    void getIndicatorPoint(UPoint& point);
    // The value for a point in local coordinates.
    float valueFromPoint(const UPoint& point) const;
    // The value change per pixel of a linear drag.
    static float getLinearFactor(bool fine);

    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& point) override;
    // Only the inscribed circle: the frame's corners are not the knob.
    bool containsPoint(const UPoint& point) override;

    // A content-only repaint (flag true) or part of a full draw (false).
    virtual void drawContent(UDrawPort& port, bool flag);
    virtual void drawFace(UDrawPort& port, bool flag);
    virtual void drawIndicator(UDrawPort& port, const UPoint& point, bool flag);

protected:
    // The angle fraction of a point around the centre, counter-clockwise from
    // 3 o'clock, in [0, 1).
    float angleFraction(const UPoint& point) const;
    void setRadius(int32 r) { radius = r; }
    void setLastIndicator(const UPoint& point) { lastIndicator = point; }
    // The line pointer of the plain knob.
    void drawLinePointer(UDrawPort& port, const UPoint& point);

private:
    static inline int16 knobMode = kCircular;

    int32 radius = 0;
    UPoint lastIndicator;
    int16 knobStyle = 0;
};
