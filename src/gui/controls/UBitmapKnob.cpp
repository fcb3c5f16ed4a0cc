/*
 * Draws two kinds of knob on top of UKnob, which keeps the value, the style and the pointer
 * position. The bitmap knob restores the background under the last handle position, then draws the
 * handle at the new one and records it, so each drawIndicator prepares the next drawContent. The
 * animated knob paints a whole film-strip frame instead and remembers its number, which lets
 * update drop value changes that would show the same picture.
 */
#include "gui/controls/UBitmapKnob.h"

#include <cmath>
#include <numbers>

#include "core/FString.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UView.h"

namespace {

// Background parts and strip frames are drawn with the first mode, the handle with the second, so
// that the background shows through the handle's transparent colour.
constexpr int16 kKnobCopyMode = 4;
constexpr int16 kKnobTransparentMode = 3;

}  // namespace

// ---- the bitmap knob --------------------------------------------------------------------------

UBitmapKnob::UBitmapKnob(const URect& frame, int32 style, UValue* value, UBitmap* handle, UBitmap* background,
                         const UPoint& offset)
    : UKnob(frame, style, value), handleBitmap(handle), backgroundBitmap(background), backgroundOffset(offset)
{
    setUp();
}

UBitmapKnob::UBitmapKnob(const URect& frame, int32 style, UValue* value, int32 min, int32 max, UBitmap* handle,
                         UBitmap* background, const UPoint& offset)
    : UKnob(frame, style, value, min, max), handleBitmap(handle), backgroundBitmap(background),
      backgroundOffset(offset)
{
    setUp();
}

void UBitmapKnob::setUp()
{
    // Only the background is counted here and released in the destructor. The handle is borrowed
    // and must outlive the knob.
    if (backgroundBitmap)
        backgroundBitmap->addRef();
    if (!handleBitmap)
        return;
    // The radius leaves room for the handle: a frame 60 wide and a handle 12 wide give (60 - 12) /
    // 2 = 24.
    setRadius((getFrame().right - getFrame().left - handleBitmap->getWidth()) / 2);
    // The buffer is made once with the handle's size and reused for every turn; an empty handle
    // gets none and is drawn as it is.
    if ((getKnobStyle() & kRotateHandle) && handleBitmap->getWidth() > 0 && handleBitmap->getHeight() > 0)
        rotationBuffer = new UDIBitmap(FTypes::Point(handleBitmap->getWidth(), handleBitmap->getHeight()), 24);
}

UBitmapKnob::~UBitmapKnob()
{
    if (rotationBuffer)
        rotationBuffer->release();
    if (backgroundBitmap)
        backgroundBitmap->release();
}

CmObject* UBitmapKnob::clone() const
{
    // The constructor takes the copy's own background reference and makes its own rotation buffer,
    // so the two knobs share no buffer.
    return new UBitmapKnob(getFrame(), getKnobStyle(), getValue(), handleBitmap, backgroundBitmap, backgroundOffset);
}

float UBitmapKnob::getHandleAngle() const
{
    constexpr float pi = std::numbers::pi_v<float>;
    const UValue* value = getValue();
    // The difference is taken in 64 bits, as a range from a large negative minimum to a large
    // positive maximum would overflow int32.
    const float range = float(int64(value->getMax()) - value->getMin());
    // An empty or inverted range has no angle to map onto: the minimum's.
    const float fraction = range > 0.0f ? float(int64(value->getValue()) - value->getMin()) / range : 0.0f;
    // For a range of 0 to 100, value 0 gives 5 pi / 4, value 50 gives 3 pi / 4 more, which is 2
    // pi, and value 100 gives 11 pi / 4.
    return 3.0f * pi / 2.0f * fraction + 5.0f * pi / 4.0f;
}

bool UBitmapKnob::redraw(const URect& rect)
{
    return UKnob::redraw(rect);
}

void UBitmapKnob::drawBackgroundPart(UDrawPort& port, const URect& rect)
{
    if (!backgroundBitmap)
        return;
    // The offset is the knob's place in the shared background: with an offset of 120, 80 the local
    // part 0, 0, 40, 40 is copied from 120, 80, 160, 120.
    URect source(rect);
    source.offset(backgroundOffset.h, backgroundOffset.v);
    port.drawBitmapRect(backgroundBitmap, source, rect, kKnobCopyMode);
}

void UBitmapKnob::drawFace(UDrawPort& port, bool flag)
{
    // A knob that follows its parent's height is painted by the content repaint.
    if ((getFlags() & UView::kAttachBottom) && !flag)
        return;
    drawBackgroundPart(port, URect(0, 0, getWidth(), getHeight()));
}

void UBitmapKnob::drawContent(UDrawPort& port, bool flag)
{
    if ((getFlags() & UView::kAttachBottom) && !flag)
        return;
    const UPoint& last = getLastIndicator();
    // Only the spot of the last handle is restored, one unit larger each way: a 12 × 12 handle
    // last drawn at 20, 5 gives 20, 5, 33, 18. An h of -1 means that no position is known yet, so
    // the whole face is painted.
    if (handleBitmap && last.h != -1)
        drawBackgroundPart(port, URect(last.h, last.v, last.h + handleBitmap->getWidth() + 1,
                                       last.v + handleBitmap->getHeight() + 1));
    else
        drawFace(port, flag);
}

void UBitmapKnob::drawIndicator(UDrawPort& port, const UPoint& point, bool)
{
    if (!handleBitmap)
        UKnob::drawIndicator(port, point, false);
    else
    {
        // Turning needs a UDIBitmap as its source; any other handle is drawn unturned.
        if (rotationBuffer && handleBitmap->isKindOf("UDIBitmap"))
        {
            // White is filled in first to wipe the previous turn and the corners the turned handle
            // leaves open. Those pixels then drop out when White is made the transparent colour.
            rotationBuffer->fill(UColor(UColor::kWhite));
            rotationBuffer->rotateFrom(*static_cast<UDIBitmap*>(handleBitmap), getHandleAngle());
            rotationBuffer->setTransparentColor(UColor(UColor::kWhite));
            port.drawBitmap(rotationBuffer, point, kKnobTransparentMode);
        }
        else
            port.drawBitmap(handleBitmap, point, kKnobTransparentMode);
        setLastIndicator(point);
    }
    if (getKnobStyle() & kShowValue)
    {
        FString text;
        getValue()->getText(text);
        // The knob's own scheme comes first, then the global one; with neither, a default font is
        // used.
        UScheme* scheme = getScheme() ? getScheme() : UScheme::getScheme();
        UFont font = scheme ? scheme->getFont(UScheme::kSmallDataFont) : UFont();
        font.setColor(UColor(UColor::kWhite));
        port.setFont(font);
        port.drawString(text.text(), URect(2, 1, getWidth(), getHeight()), 0, 0);
    }
}

// ---- the animated knob ------------------------------------------------------------------------

UAnimatedKnob::UAnimatedKnob(const URect& frame, int32 style, UValue* value, UFilmStrip* strip)
    : UKnob(frame, style, value), filmStrip(strip)
{
    if (filmStrip)
        filmStrip->addRef();
}

UAnimatedKnob::~UAnimatedKnob()
{
    if (filmStrip)
        filmStrip->release();
}

CmObject* UAnimatedKnob::clone() const
{
    return new UAnimatedKnob(getFrame(), getKnobStyle(), getValue(), filmStrip);
}

void UAnimatedKnob::update(CmObject* subject, int32 code)
{
    UValue* value = getValue();
    // Every condition must hold to skip the repaint. A drawnFrame of -1 lets the first update
    // through, and a value whose enabled state differs from the view's must reach UKnob. With 50
    // frames over 1000 values, about 20 neighbouring values share a frame.
    if (code == 1 && subject == value && filmStrip && drawnFrame >= 0 && value->isEnabled() == UView::isEnabled() &&
        filmStrip->getFrameForValue(value->getNormalized()) == drawnFrame)
        return;
    UKnob::update(subject, code);
}

bool UAnimatedKnob::redraw(const URect& rect)
{
    return UKnob::redraw(rect);
}

// Nothing is painted for the content or the face: drawIndicator puts the strip's frame at 0, 0.
void UAnimatedKnob::drawContent(UDrawPort&, bool) {}

void UAnimatedKnob::drawFace(UDrawPort&, bool) {}

void UAnimatedKnob::drawIndicator(UDrawPort& port, const UPoint& point, bool)
{
    if (filmStrip)
    {
        // The frame number is kept for update to compare with. The pointer position plays no part
        // in the drawing and is only recorded below.
        drawnFrame = filmStrip->getFrameForValue(getValue()->getNormalized());
        filmStrip->drawFrame(&port, UPoint(0, 0), drawnFrame, kKnobCopyMode);
    }
    setLastIndicator(point);
}
