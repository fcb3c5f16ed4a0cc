#pragma once
#include "gui/controls/UControl.h"

class UDrawPort;

// The linear control: the value's normalised position (0..1) shown as a
// handle travelling along a track, vertical or horizontal, edited by
// dragging, by ramping the handle toward the mouse, by keys and the wheel.
// Three looks: the scheme's track with a bevelled handle, a flat value bar
// ("popup", whose click opens a popup slider) and a volume wedge. Only the
// handle's old place is painted again when the value moves. Without a value
// it makes its own. Main thread.
class USlider : public UControl
{
    CM_CLASS(USlider, UControl)

public:
    // Orientation bits.
    static constexpr int32 kVertical = 0x1;
    static constexpr int32 kVerticalSmall = 0x2;
    static constexpr int32 kVerticalSmallReversed = 0x4;
    static constexpr int32 kHorizontal = 0x8;
    static constexpr int32 kHorizontalSmall = 0x10;
    static constexpr int32 kHorizontalSmallReversed = 0x20;
    // Option bits.
    static constexpr int32 kNoReverse = 0x40;
    static constexpr int32 kJump = 0x80;
    static constexpr int32 kTouch = 0x100;
    static constexpr int32 kRamp = 0x200;
    static constexpr int32 kBorder = 0x400;
    static constexpr int32 kPopup = 0x800;
    static constexpr int32 kVolume = 0x1000;
    static constexpr int32 kMouseTransparent = 0x2000;
    // Click modes of sliderMode.
    static constexpr int16 kModeJump = 0;
    static constexpr int16 kModeTouch = 1;
    static constexpr int16 kModeRamp = 2;
    static constexpr int16 kModeRelative = 3;
    // The ramp zones at the ends of a small ramp slider, and the steps.
    static constexpr int32 kRampZone = 12;
    static constexpr float kRampStep = 0.01f;
    static constexpr float kFineRampStep = 1.0f / 300.0f;
    static constexpr uint32 kFirstRampWait = 500;
    static constexpr uint32 kRampWait = 50;

    USlider(const URect& frame, int32 style, UValue* value);
    // With an integer value of its own: initial value, range and default.
    USlider(const URect& frame, int32 style, int32 initial, int32 min, int32 max);
    USlider(const URect& frame, int32 style, int32 initial, int32 min, int32 max, int32 defaultValue);
    USlider(const USlider&) = delete;
    USlider& operator=(const USlider&) = delete;
    ~USlider() override;

    // The click mode of every slider without a mode option.
    static int16 getSliderMode();
    static void setSliderMode(int16 mode);

    int32 notify(FMessage* message) override;
    bool draw(const URect& updateRect) override;
    bool drawBackground(const URect& rect) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    void drawFocus(bool on) override;
    void syncBounds() override;
    bool attached(UView* newParent) override;

    virtual int32 getHandleSize() const { return handleSize; }
    virtual void setHandleSize(int32 size) { handleSize = size; }
    virtual void drawValueBarBack(UDrawPort& port, const URect& rect, bool incremental);
    virtual void drawValueBar(UDrawPort& port, const URect& handle, bool incremental);
    // The handle's rectangle at a normalised position; the travel through
    // travel when given.
    virtual void computeHandle(URect& handle, float position, int32* travel);

    void initHandle();
    // The normalised value for a point: grab is the point's offset into the
    // handle; with fine, a tenth of the way from start.
    float valueFromPoint(const UPoint& point, int32 travel, bool fine, float start, int32 grab);
    bool isVertical() const { return (sliderStyle & 0x7) != 0; }
    // The value's minimum lies at the top (vertical) or the right.
    bool isReversed() const;
    int32 getSliderStyle() const { return sliderStyle; }
    float getLastPosition() const { return lastPosition; }

private:
    bool hasRampZones() const;
    int16 clickModeFor(const UPoint& where) const;
    void dragFrom(const UPoint& where, const URect& handle, int32 travel, int32 grab, const UPoint& shift,
                  bool outside, float defaultPosition, bool hasDefault);
    void rampFrom(const UPoint& where, int32 travel, int32 grab, float start);

    int32 sliderStyle = 0;
    int32 handleSize = 16;
    float lastPosition = 0;
};
