/*
 * Turns one or two normalised values into pixel rectangles and hands them to a callback for
 * painting. A change of a value arrives in update, which for the peak asks redraw to paint at once
 * or, while drawing is deferred, to invalidate. In draw the bar and the unfilled parts share the
 * same truncated edges, so they meet without gap or overlap; the peak mark is painted last, on top
 * of them.
 */
#include "gui/layout/UBarScale.h"

#include <cmath>

#include "core/FMessage.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/URect.h"
#include "gui/values/UValue.h"

namespace {

constexpr int32 kChoiceListKind = 4;

int32 truncatedPixel(double value)
{
    return int32(std::trunc(value));
}

}  // namespace

UBarScale::UBarScale() = default;

UBarScale::UBarScale(const URect& frame, int32 style, PaintCallback callback, UValue* value, UValue* peak)
    : UControl(frame, nullptr, value), peakValue(peak), barStyle(style), paintCallback(std::move(callback))
{
    if (peakValue)
        peakValue->addDependent(this);
}

UBarScale::~UBarScale()
{
    // The peak value holds this scale as a dependent and must not keep a pointer to it after its
    // end.
    forgetPeakValue();
}

CmObject* UBarScale::clone() const
{
    // The copy shares both values and registers itself with the peak value, independently of this
    // scale.
    return new UBarScale(getFrame(), barStyle, paintCallback, getValue(), peakValue);
}

void UBarScale::forgetPeakValue()
{
    if (peakValue)
        peakValue->removeDependent(this);
    peakValue = nullptr;
}

float UBarScale::getBarPosition()
{
    UValue* value = getValue();
    return value ? value->getNormalized() : 0.0f;
}

float UBarScale::getPeakPosition()
{
    return peakValue ? peakValue->getNormalized() : 0.0f;
}

void UBarScale::update(CmObject* subject, int32 code)
{
    // The base class hears every message first; below, only those of the peak value count.
    UControl::update(subject, code);
    if (!peakValue || subject != peakValue)
        return;
    // Code 2 ends the link to the peak value, after which its position reads as 0 and no mark is
    // drawn.
    if (code == 1)
        redraw(URect(0, 0, getWidth(), getHeight()));
    else if (code == 2)
        forgetPeakValue();
}

int32 UBarScale::notify(FMessage* message)
{
    // Answered here without the base class, so that the wheel cannot change the value.
    if (message && message->is("Wheel"))
        return 1;
    return UControl::notify(message);
}

void UBarScale::paint(int32 part, UDrawPort& port, const URect& rect)
{
    // Empty parts never reach the callback: at position 0 there is no bar, at 1 no background.
    if (paintCallback && !rect.isEmpty())
        paintCallback(part, this, port, rect);
}

bool UBarScale::draw(const URect&)
{
    UDrawPort port(this);
    const int32 w = getWidth();
    const int32 h = getHeight();
    const bool vertical = (barStyle & kVertical) != 0;
    double p = getBarPosition();
    if (barStyle & kCentered)
    {
        // Values of this kind run the other way round: 0.25 is shown as 0.75.
        if (getValue() && getValue()->getKind() == kChoiceListKind)
            p = 1.0 - p;
        // The signed distance from the middle. With a height of 100 and p at 0.75, m is 50 and end
        // is 25, so the bar covers 25 to 50; at 0.25 it covers 50 to 75.
        const double q = p - 0.5;
        if (vertical)
        {
            const int32 m = truncatedPixel(0.5 * h);
            const int32 end = truncatedPixel(m - q * h);
            const int32 top = q >= 0 ? end : m;
            const int32 bottom = q >= 0 ? m : end;
            paint(kBar, port, URect(0, top, w, bottom));
            paint(kBackground, port, URect(0, 0, w, top));
            paint(kBackground, port, URect(0, bottom, w, h));
        }
        else
        {
            const int32 m = truncatedPixel(0.5 * w);
            const int32 end = truncatedPixel(m + q * w);
            const int32 left = q >= 0 ? m : end;
            const int32 right = q >= 0 ? end : m;
            paint(kBar, port, URect(left, 0, right, h));
            paint(kBackground, port, URect(0, 0, left, h));
            paint(kBackground, port, URect(right, 0, w, h));
        }
        // The centred style ends here and shows no peak mark.
        return true;
    }
    if (vertical)
    {
        // Vertical pixels count downwards, so the bar hangs on the bottom edge: height 100 at 0.25
        // fills 75 to 100.
        const int32 top = truncatedPixel(h - h * p);
        paint(kBar, port, URect(0, top, w, h));
        paint(kBackground, port, URect(0, 0, w, top));
    }
    else
    {
        const int32 right = truncatedPixel(w * p);
        paint(kBar, port, URect(0, 0, right, h));
        paint(kBackground, port, URect(right, 0, w, h));
    }
    const double e = getPeakPosition();
    if (peakValue && e > 0)
    {
        if (vertical)
        {
            // The mark starts at the peak's edge and lies below it, or left of it when horizontal:
            // a peak of 0.75 in a width of 200 covers 148 to 150.
            const int32 t = truncatedPixel(h - h * e);
            paint(kBar, port, URect(0, t, w, t + 2));
        }
        else
        {
            const int32 r = truncatedPixel(w * e);
            paint(kBar, port, URect(r - 2, 0, r, h));
        }
    }
    return true;
}

bool UBarScale::drawBackground(const URect&)
{
    UDrawPort port(this);
    port.enterFrameCoordinates();
    paint(kFrameBackground, port, URect(0, 0, getFrame().getWidth(), getFrame().getHeight()));
    return true;
}

bool UBarScale::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    if (isDrawingDeferred())
    {
        invalidate(rect);
        return true;
    }
    return draw(URect(rect));
}
