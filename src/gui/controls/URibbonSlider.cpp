/*
 * Two sliders on a common base. The first turns its value into a position on a film strip, which
 * it can run through several times over the value's range, and draws a bitmap at the handle; the
 * second only fixes the slider style.
 */
#include "gui/controls/URibbonSlider.h"

#include <cmath>

#include "gui/bitmaps/UFilmStrip.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/values/UValue.h"

namespace {

constexpr int16 kRibbonTransfer = 4;

}  // namespace

URibbonSlider::URibbonSlider(const URect& frame, int16 style, UValue* value, UFilmStrip* strip, int32 ribbonTurns,
                             UBitmap* handle)
    : USlider(frame, int32(style), value), filmStrip(strip), handleBitmap(handle), turns(ribbonTurns)
{
    // Either image may be null; one that is given is held by a reference until the destructor.
    if (filmStrip)
        filmStrip->addRef();
    if (handleBitmap)
        handleBitmap->addRef();
}

URibbonSlider::~URibbonSlider()
{
    if (handleBitmap)
        handleBitmap->release();
    if (filmStrip)
        filmStrip->release();
}

CmObject* URibbonSlider::clone() const
{
    return new URibbonSlider(getFrame(), int16(getSliderStyle()), getValue(), filmStrip, turns, handleBitmap);
}

float URibbonSlider::getRibbonPosition() const
{
    const float position = getValue()->getNormalized();
    if (turns <= 0)
        return position;
    // With 4 turns, a position of 0.3 gives 1.2 and so 0.2 of the strip. The top of the range
    // gives 4.0, which wraps to 0.
    return std::fmod(float(turns) * position, 1.0f);
}

void URibbonSlider::drawValueBarBack(UDrawPort& port, const URect&, bool)
{
    // A strip of any frame count shows one of its frames; without one the
    // slider shows nothing of its own.
    if (filmStrip)
        filmStrip->drawFrameForValue(&port, URect(0, 0, 0, 0), getRibbonPosition(), kRibbonTransfer);
}

void URibbonSlider::drawValueBar(UDrawPort& port, const URect& handle, bool)
{
    // Only the handle's top left corner is used.
    if (handleBitmap)
        port.drawBitmap(handleBitmap, UPoint(handle.left, handle.top), kRibbonTransfer);
}

UVolumeSlider::UVolumeSlider(const URect& frame, UValue* value) : USlider(frame, kVolumeSliderStyle, value) {}

UVolumeSlider::~UVolumeSlider() = default;

CmObject* UVolumeSlider::clone() const
{
    return new UVolumeSlider(getFrame(), getValue());
}
