#pragma once
#include <functional>

#include "gui/controls/UControl.h"

class UDrawPort;

// A display control that shows its value as a filled bar, growing upwards
// (kVertical) or to the right, or around the middle (kCentered), with an
// optional 2-pixel peak mark from a second value. All painting goes to the
// creator's callback, part by part: kBackground the unfilled part, kBar the
// bar or peak mark, kFrameBackground the whole frame. It ignores the wheel
// and cannot be edited. The peak value is watched, not held: the scale
// forgets it when it dies. Main thread.
class UBarScale : public UControl
{
    CM_CLASS(UBarScale, UControl)

public:
    static constexpr int32 kVertical = 0x2;
    static constexpr int32 kCentered = 0x4;
    enum Part : int32
    {
        kBackground = 0,
        kBar = 1,
        kFrameBackground = 2,
    };
    using PaintCallback = std::function<void(int32 part, UBarScale* scale, UDrawPort& port, const URect& rect)>;

    UBarScale();
    UBarScale(const URect& frame, int32 style, PaintCallback callback, UValue* value, UValue* peakValue);
    UBarScale(const UBarScale&) = delete;
    UBarScale& operator=(const UBarScale&) = delete;
    ~UBarScale() override;

    // The normalised bound value (0 without one) and peak value (0 without).
    float getBarPosition();
    float getPeakPosition();
    UValue* getPeakValue() const { return peakValue; }
    int32 getBarStyle() const { return barStyle; }

    void update(CmObject* subject, int32 code) override;
    int32 notify(FMessage* message) override;
    bool draw(const URect& rect) override;
    bool drawBackground(const URect& rect) override;
    bool redraw(const URect& rect) override;
    bool isEditable() const override { return false; }

private:
    void paint(int32 part, UDrawPort& port, const URect& rect);
    void forgetPeakValue();

    UValue* peakValue = nullptr;
    int32 barStyle = 0;
    PaintCallback paintCallback;
};
