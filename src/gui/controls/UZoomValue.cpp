/*
 * Keeps an integer position and a zoom factor in step through a square law. setValue derives the
 * zoom from the position, setZoom and setZoomRange the position from the zoom, and each change is
 * announced once. In a range of 1 to 5, position 5000 gives 1 + 4 * 0.25 = 2.
 */
#include "gui/controls/UZoomValue.h"

#include <algorithm>
#include <cmath>

UZoomValue::UZoomValue(double lo, int32 hi) : UIntValue(0, 10000), minZoom(lo), maxZoom(double(hi)) {}

CmObject* UZoomValue::clone() const
{
    return new UZoomValue(*this);
}

double UZoomValue::zoomAt(double t, double lo, double hi)
{
    return lo + (hi - lo) * t * t;
}

double UZoomValue::fractionOf(double value, double lo, double hi)
{
    if (!(hi > lo))
        return 0.0;
    const double ratio = (value - lo) / (hi - lo);
    return ratio > 0.0 ? std::sqrt(ratio) : 0.0;
}

void UZoomValue::setValue(int32 position)
{
    position = limit(position);
    if (position == getValue())
        return;
    // Store without a second announcement: the base announces once.
    const int32 lo = getMin();
    const int32 hi = getMax();
    const double t = hi == lo ? 0.0 : (double(position) - lo) / (double(hi) - lo);
    // Set before the base call, whose announcement may make listeners read the zoom.
    zoom = zoomAt(t, minZoom, maxZoom);
    UIntValue::setValue(position);
}

void UZoomValue::positionFromZoom()
{
    const double t = fractionOf(zoom, minZoom, maxZoom);
    const float span = float(double(getMax()) - double(getMin()));
    const int32 position = truncToInt(double(getMin()) + t * double(span));
    // The position is stored as computed, not clamped again; the law keeps
    // it within the range anyway.
    const bool announcing = (getFlags() & kChangesOff) == 0;
    enableChanges(false);
    // The override would recompute the zoom from the truncated position and lose precision, so the
    // base is called; changes are off because the callers announce afterwards.
    UIntValue::setValue(position);
    enableChanges(announcing);
}

void UZoomValue::setZoom(double wanted)
{
    const double clamped = std::min(std::max(wanted, minZoom), maxZoom);
    if (clamped == zoom)
        return;
    zoom = clamped;
    positionFromZoom();
    changed(1);
}

void UZoomValue::setZoomRange(double lo, double hi)
{
    if (!(lo < hi))
        return;
    minZoom = lo;
    maxZoom = hi;
    zoom = std::min(std::max(zoom, minZoom), maxZoom);
    positionFromZoom();
    changed(1);
}
