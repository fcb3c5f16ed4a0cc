#pragma once
#include "gui/controls/USlider.h"

class UBitmap;
class UFilmStrip;

// A slider whose surface is a film strip that scrolls with the value, like
// a ribbon or a wheel: the strip runs through its frames turns times over
// the value's range, and a handle bitmap is drawn over it. Holds one
// reference on the strip and the handle. Main thread.
class URibbonSlider : public USlider
{
    CM_CLASS(URibbonSlider, USlider)

public:
    URibbonSlider(const URect& frame, int16 style, UValue* value, UFilmStrip* filmStrip, int32 turns,
                  UBitmap* handle);
    URibbonSlider(const URibbonSlider&) = delete;
    URibbonSlider& operator=(const URibbonSlider&) = delete;
    ~URibbonSlider() override;

    UFilmStrip* getFilmStrip() const { return filmStrip; }
    UBitmap* getHandleBitmap() const { return handleBitmap; }
    int32 getTurns() const { return turns; }
    // The position along the film strip (0..1) for the value's.
    float getRibbonPosition() const;

    void drawValueBarBack(UDrawPort& port, const URect& rect, bool incremental) override;
    void drawValueBar(UDrawPort& port, const URect& handle, bool incremental) override;

private:
    UFilmStrip* filmStrip = nullptr;
    UBitmap* handleBitmap = nullptr;
    int32 turns = 0;
};

// The fixed volume wedge: a horizontal slider with the wedge look that
// jumps to the click.
class UVolumeSlider : public USlider
{
    CM_CLASS(UVolumeSlider, USlider)

public:
    static constexpr int32 kVolumeSliderStyle = kVolume | kJump | kHorizontalSmall | kHorizontal;

    UVolumeSlider(const URect& frame, UValue* value);
    UVolumeSlider(const UVolumeSlider&) = delete;
    UVolumeSlider& operator=(const UVolumeSlider&) = delete;
    ~UVolumeSlider() override;
};
