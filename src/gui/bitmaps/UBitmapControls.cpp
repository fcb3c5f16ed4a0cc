/*
 * Draws a control's value from bitmaps, either as one picture cut from a vertical strip or as a
 * bar that covers part of its length. Both controls hold a reference on their bitmaps from
 * construction to destruction. The bar also listens to an optional second value, whose changes
 * reach it through update and lead to a redraw. Dragging the bar runs a loop inside onMouseDown
 * that writes to the value until the button is up.
 */
#include "gui/bitmaps/UBitmapControls.h"

#include <cmath>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"

namespace {

// A value's normalized position as a bar can show it: an empty range is 0
// and an inverted or out-of-range value stays within the bar.
float barFraction(float fraction)
{
    // The negated test also turns a NaN into 0.
    if (!(fraction > 0.0f))
        return 0.0f;
    return fraction > 1.0f ? 1.0f : fraction;
}

}  // namespace

// ---- the bitmap display ---------------------------------------------------------------------

UBitmapDisplay::UBitmapDisplay(const URect& frame, UValue* value, UBitmap* displayBitmap, int32 style)
    : UControl(frame, nullptr, value), bitmap(displayBitmap)
{
    UControl::setStyle(style);
    if (bitmap)
        bitmap->addRef();
}

UBitmapDisplay::~UBitmapDisplay()
{
    if (bitmap)
        bitmap->release();
}

CmObject* UBitmapDisplay::clone() const
{
    // The constructor takes its own reference on the bitmap, so the copy and the original can be
    // destroyed in either order.
    return new UBitmapDisplay(getFrame(), getValue(), bitmap, getStyle());
}

bool UBitmapDisplay::draw(const URect&)
{
    UValue* shown = getValue();
    if (!bitmap || !shown)
        return true;
    const bool enabled = shown->isEnabled();
    if (getStyle() == kInactiveNoDraw && !enabled)
        return true;
    // Counted in 64 bits because the distance between two int32 limits can overflow 32. A range of
    // 0 to 3 has 4 pictures; in a bitmap 200 high each is 50 high, and value 2 starts at row 100.
    const int64 count = int64(shown->getMax()) - shown->getMin() + 1;
    // A range with no values has no pictures to pick from.
    if (count <= 0)
        return true;
    const int64 frameHeight = bitmap->getHeight() / count;
    const int64 top = (int64(shown->getValue()) - shown->getMin()) * frameHeight;
    // Keeps both top and top plus the view's height within int32 for the casts below.
    if (top < INT32_MIN || top > INT32_MAX - getHeight())
        return true;
    UDrawPort port(this);
    const int16 mode = getStyle() == kInactiveDimmed && !enabled ? 5 : 4;
    port.drawBitmapRect(bitmap, URect(0, int32(top), getWidth(), int32(top) + getHeight()),
                        URect(0, 0, getWidth(), getHeight()), mode);
    return true;
}

bool UBitmapDisplay::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    // Drawn straight over the old picture, a transparent one would let it show through, so the
    // area is invalidated instead.
    if (isDrawingDeferred() || (bitmap && bitmap->hasTransparentColor()))
        invalidate(rect);
    else
        draw(rect);
    return true;
}

// ---- the bitmap scale -----------------------------------------------------------------------

UBitmapScale::UBitmapScale(const URect& frame, UValue* value, int32 style, UBitmap* barBitmap,
                           UBitmap* backgroundBitmap, const UPoint& backgroundOffset)
    : UBitmapScale(frame, value, nullptr, style, barBitmap, backgroundBitmap, backgroundOffset)
{
}

UBitmapScale::UBitmapScale(const URect& frame, UValue* value, UValue* maximumValue, int32 style, UBitmap* barBitmap,
                           UBitmap* backgroundBitmap, const UPoint& backgroundOffset)
    : UControl(frame, nullptr, value), maximum(maximumValue), bar(barBitmap), background(backgroundBitmap),
      offset(backgroundOffset)
{
    UControl::setStyle(style);
    if (bar)
        bar->addRef();
    if (background)
        background->addRef();
    // The maximum is not reference counted here; the registration is what lets update drop the
    // pointer in time.
    if (maximum)
        maximum->addDependent(this);
}

UBitmapScale::~UBitmapScale()
{
    if (maximum)
        maximum->removeDependent(this);
    if (bar)
        bar->release();
    if (background)
        background->release();
}

CmObject* UBitmapScale::clone() const
{
    auto* copy = new UBitmapScale(getFrame(), getValue(), maximum, getStyle(), bar, background, offset);
    // The segment size is no constructor argument and has to be carried over separately.
    copy->setSegmentSize(segmentSize);
    return copy;
}

float UBitmapScale::getNormalizedValue()
{
    return getValue() ? getValue()->getNormalized() : 0.0f;
}

float UBitmapScale::getNormalizedMaximum()
{
    return maximum ? maximum->getNormalized() : 0.0f;
}

int32 UBitmapScale::segmentLength(int32 n, float fraction) const
{
    // With n 100, fraction 0.5 and segments of 8, the length 50 is cut to 48. The segment size is
    // at least 1, so the remainder is defined.
    const auto length = int32(std::trunc(double(n) * double(barFraction(fraction))));
    return length - length % segmentSize;
}

void UBitmapScale::update(CmObject* subject, int32 code)
{
    UControl::update(subject, code);
    if (!maximum || subject != maximum)
        return;
    if (code == 1)
        redraw(URect(0, 0, getWidth(), getHeight()));
    else if (code == 2)
    {
        // After this the destructor finds no maximum and does not touch it again, and draw leaves
        // out the marker.
        maximum->removeDependent(this);
        maximum = nullptr;
    }
}

int32 UBitmapScale::notify(FMessage* message)
{
    // The mouse wheel does not change a scale.
    if (message && message->is("Wheel"))
        return 1;
    return UControl::notify(message);
}

bool UBitmapScale::draw(const URect&)
{
    if (!bar)
        return true;
    const int32 w = bar->getWidth();
    const int32 h = bar->getHeight();
    const bool vertical = isVertical();
    UDrawPort port(this);
    URect part(0, 0, w, h);
    // A vertical bar grows from the bottom: with height 100 and length 48, the bar fills rows 52
    // to 100 and the background rows 0 to 52. The same rectangle serves as source and destination,
    // so the bar's pixels stay in place as it grows.
    if (vertical)
        part.top = h - segmentLength(h, getNormalizedValue());
    else
        part.right = segmentLength(w, getNormalizedValue());
    if (!part.isEmpty())
        port.drawBitmapRect(bar, part, part, 4);

    const URect rest = vertical ? URect(0, 0, w, part.top) : URect(part.right, 0, getWidth(), h);
    if (!rest.isEmpty() && background)
    {
        URect source = rest;
        // The offset shifts only where the background is read, not where it is drawn.
        source.offset(offset.h, offset.v);
        port.drawBitmapRect(background, source, rest, 4);
    }

    if (!maximum)
        return true;
    const float m = getNormalizedMaximum();
    if (!(m > 0.0f))
        return true;
    URect marker;
    if (vertical)
    {
        // The marker is one segment of the bar bitmap, starting where a bar of the maximum's
        // length would end.
        const int32 top = h - segmentLength(h, m);
        marker = URect(0, top, w, top + segmentSize);
    }
    else
    {
        const int32 left = segmentLength(w, m);
        marker = URect(left, 0, left + segmentSize, h);
    }
    marker.intersect(URect(0, 0, w, h));
    if (!marker.isEmpty())
        port.drawBitmapRect(bar, marker, marker, 4);
    return true;
}

bool UBitmapScale::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    if (isDrawingDeferred())
    {
        invalidate(rect);
        return true;
    }
    // Only an opaque bar with a background can be painted over the old state. Otherwise old bar
    // pixels could remain, so the window has to repaint what lies beneath.
    if (bar && !bar->hasTransparentColor() && background)
        return draw(rect);
    invalidate(rect);
    if (UWindow* window = getControlWindow())
        window->redrawWindow(true);
    return true;
}

bool UBitmapScale::onMouseDown(const UPoint& point)
{
    UValue* edited = getValue();
    if (!edited || !edited->isEnabled() || !(getStyle() & kManipulate))
        return true;
    const bool vertical = isVertical();
    const int32 length = vertical ? getHeight() : getWidth();
    // A scale of no length has no positions to map the pointer onto.
    if (length <= 0)
        return true;
    const int32 min = getControlMin();
    const int64 range = int64(getControlMax()) - min;
    const bool choices = edited->getKind() == UValue::kChoiceListKind;
    int64 start = int64(getControlValue()) - min;
    // For fine dragging, start is the position to measure from; last is the position most recently
    // written.
    int64 last = start;
    edited->beginEdit();
    UPoint where = point;
    int32 modifiers = UController::getKeyModifiers();
    for (;;)
    {
        int64 n = 0;
        if (vertical)
        {
            // With length 100, range 10 and the pointer at row 25, n is 7 counted from the bottom;
            // a choice list counts from the top and gets 2.
            const int64 t = choices ? int64(where.v) + 1 : int64(length) - where.v;
            n = range * t / length;
        }
        else
        {
            // Doubling, adding 1 and halving rounds to the nearest step: at 26 of 100 with range
            // 10, 2.6 becomes 6 / 2 = 3.
            n = int64(std::trunc(double(where.h) / length * 2.0 * double(range) + 1.0)) / 2;
            if (choices)
                n = range - n;
        }
        // With this modifier the value moves a tenth of the way from start, so a pointer at 80
        // with start 50 gives 53. Without it start follows the pointer, ready for a later switch
        // to fine dragging.
        if (modifiers & 1)
            n = start + (n - start) / 10;
        else
            start = n;
        const int64 wanted = n + min;
        // The pointer can leave the view during a drag, which puts n outside the range; the clamp
        // makes it fit limit's argument.
        const int32 clamped = wanted < INT32_MIN ? INT32_MIN : (wanted > INT32_MAX ? INT32_MAX : int32(wanted));
        n = int64(edited->limit(clamped)) - min;
        // A pointer that rests causes no repeated edits.
        if (n != last)
        {
            edited->edit(int32(n + min));
            last = n;
        }
        // Tested after the edit, so even a click already over sets the value once.
        if (!UMouseTracking::isButtonDown())
            break;
        UMouseTracking::pause();
        UController::updateModifiers();
        modifiers = UController::getKeyModifiers();
        getMousePosition(where);
    }
    edited->endEdit();
    return true;
}
