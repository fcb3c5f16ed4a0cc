/*
 * Turns drawing calls into operations on a graphics context. Setters store the pen, brush, font,
 * clip or shadow without touching the context; a later prepare step applies the clip, then sends
 * the settings that differ from the record behind state. Drawing code then builds a path and
 * paints it, or hands over to UTextDrawing or UBitmap. The prepare step has to run before a
 * HalfPixelOffset is opened: a new clip restores the context, and settings sent inside that scope
 * would be undone while the record still claimed them.
 */
#include "gui/graphics/UPhysicalDrawDevice.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UPolygon.h"
#include "gui/graphics/UShadow.h"
#include "gui/graphics/UTextDrawing.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"
#include "platform/draw/DrawContext.h"
#include "platform/window/NativeViews.h"

using tw::platform::DrawContext;
using tw::platform::DrawPoint;
using tw::platform::DrawRect;
using tw::platform::PathDrawingMode;

namespace {

// Stands for "some shadow, not known which" in a state record, so that the
// next prepare step sends the device's shadow whatever it is.
const UShadow* unknownShadow()
{
    // Only the address matters. It differs from null and from the shadows a device allocates, so
    // comparing it with either finds a difference.
    static const UShadow marker;
    return &marker;
}

tw::platform::DeviceColor deviceColor(const UColor& color, double alpha)
{
    URGBColor rgb;
    color.getRGBColor(rgb);
    // Full scale is 65535, so that white stays white in 8-bit pixels.
    const double scale = 1.0 / 65535.0;
    return {rgb.red * scale, rgb.green * scale, rgb.blue * scale, alpha};
}

// Saves the context and moves it by half a pixel so that integer coordinates
// address pixel centres; restores on leaving the scope.
class HalfPixelOffset
{
public:
    explicit HalfPixelOffset(DrawContext& c) : context(c)
    {
        // With the shift, coordinate 3 lands on 3.5, and a pen of width 1 covers exactly the pixel
        // from 3 to 4. Without it the stroke would straddle two pixels.
        context.saveState();
        context.translate(0.5, 0.5);
    }
    ~HalfPixelOffset() { context.restoreState(); }
    HalfPixelOffset(const HalfPixelOffset&) = delete;
    HalfPixelOffset& operator=(const HalfPixelOffset&) = delete;

private:
    DrawContext& context;
};

// Limits v (or h) of an axis-parallel line to [low, high]; false when the
// whole line lies outside on one side.
bool limitSpan(int32& a, int32& b, int32 low, int32 high)
{
    // With limits -5 and 110, the span -50 to 500 becomes -5 to 110, while 200 to 300 is rejected.
    // Without the rejection, clamping would turn an outside span into a point on the limit.
    if ((a < low && b < low) || (a > high && b > high))
        return false;
    a = std::clamp(a, low, high);
    b = std::clamp(b, low, high);
    return true;
}

}  // namespace

void UContextState::forget()
{
    // The clip reaches far beyond a device's initial 30000, so the next applyClip finds a
    // difference and puts the context back to its base state. Antialias off and no shadow are
    // ordinary values, not impossible ones; they hold because of that step.
    fillColor.setPaletteIndex(-2);
    strokeColor.setPaletteIndex(-2);
    lineWidth = 0;
    antialias = false;
    shadow = nullptr;
    alpha = 1.0f;
    clip = URect(-299999, -299999, 299999, 299999);
}

UPhysicalDrawDevice::UPhysicalDrawDevice() : state(&ownState) {}

// The context and owner are shared, but the shadow is duplicated because each device releases its
// own. A device using its own record gets a copy that uses the copy's own, still forgotten,
// record; an external record stays shared. The text layout is not taken over: fontChanged starts
// true, so the copy makes one when it first prepares text.
UPhysicalDrawDevice::UPhysicalDrawDevice(const UPhysicalDrawDevice& other)
    : UDrawDevice(other), context(other.context), owner(other.owner), penPosition(other.penPosition),
      clip(other.clip), brush(other.brush), pen(other.pen), font(other.font),
      shadow(other.shadow ? new UShadow(*other.shadow) : nullptr),
      state(other.state == &other.ownState ? &ownState : other.state)
{
}

UPhysicalDrawDevice::~UPhysicalDrawDevice()
{
    // The shadow is the one object released here; the context, the owner and an external record
    // belong to others.
    if (shadow)
        shadow->release();
}

bool UPhysicalDrawDevice::isA(const char* name) const
{
    return name && std::strcmp(name, "UPhysicalDrawDevice") == 0;
}

bool UPhysicalDrawDevice::isKindOf(const char* name) const
{
    // The qualified call tests this class's name. A plain isA would be dispatched to the derived
    // class and miss this level of the hierarchy.
    return UPhysicalDrawDevice::isA(name) || UDrawDevice::isKindOf(name);
}

// ---- state ----------------------------------------------------------------

void UPhysicalDrawDevice::moveTo(const UPoint& point)
{
    penPosition = point;
}

void UPhysicalDrawDevice::move(const UPoint& delta)
{
    penPosition.h += delta.h;
    penPosition.v += delta.v;
}

void UPhysicalDrawDevice::setPen(const UPen& newPen)
{
    pen = newPen;
}

void UPhysicalDrawDevice::setPenColor(int colorIndex)
{
    // Mode, style and width go back to a plain solid line, while alpha and antialias keep their
    // values.
    pen.setColor(UColor(colorIndex));
    pen.setMode(UPen::kStroke);
    pen.setStyle(0);
    pen.setWidth(1);
}

void UPhysicalDrawDevice::setBrush(const UBrush& newBrush)
{
    brush = newBrush;
}

void UPhysicalDrawDevice::setBrushColor(int colorIndex)
{
    // As with the pen, alpha and antialias survive; a pattern bitmap does not.
    brush.setColor(UColor(colorIndex));
    brush.setMode(UBrush::kFill);
    brush.setPattern(1);
    brush.setPatternBitmap(nullptr);
}

void UPhysicalDrawDevice::setFont(const UFont& newFont)
{
    font = newFont;
    // The layout is not rebuilt here but in the next prepareText, so several font changes in a row
    // cost one rebuild.
    fontChanged = true;
}

void UPhysicalDrawDevice::setShadow(const UShadow* newShadow)
{
    // The new copy may reuse the old copy's address; a cache that recorded the
    // old one by identity must not mistake the new one for it.
    if (shadow && state->shadow == shadow)
        state->shadow = unknownShadow();
    if (shadow)
        shadow->release();
    // The device keeps its own copy, so the caller still owns newShadow and may change it without
    // affecting the device.
    shadow = newShadow ? new UShadow(*newShadow) : nullptr;
}

void UPhysicalDrawDevice::setClipRect(const URect& rect)
{
    clip = rect;
    // An inverted rectangle collapses to an empty one: left 50 and right 20 become 20 and 20.
    // applyClip then reports that nothing can be drawn. The context itself learns of the clip only
    // at that step.
    if (clip.right < clip.left)
        clip.left = clip.right;
    if (clip.bottom < clip.top)
        clip.top = clip.bottom;
}

void UPhysicalDrawDevice::getClipRect(URect& rect)
{
    rect = clip;
}

void UPhysicalDrawDevice::drawShape(UShape*) {}

bool UPhysicalDrawDevice::canDraw()
{
    return applyClip();
}

void UPhysicalDrawDevice::saveState()
{
    if (context)
        context->saveState();
}

void UPhysicalDrawDevice::restoreState()
{
    if (!context)
        return;
    context->restoreState();
    context->synchronize();
}

int32 UPhysicalDrawDevice::getDrawLimitLow()
{
    // One pair of limits serves both axes. A clip of left 10, top 20, right 200, bottom 100 gives
    // a low limit of 5 and a high limit of 210, leaving a margin around the visible part.
    return std::min(clip.left, clip.top) - 5;
}

int32 UPhysicalDrawDevice::getDrawLimitHigh()
{
    return std::max(clip.right, clip.bottom) + 10;
}

void UPhysicalDrawDevice::resetState()
{
    brush.setColor(UColor(UColor::kWhite));
    brush.setMode(UBrush::kFill);
    brush.setPattern(0);
    brush.setPatternBitmap(nullptr);
    pen.setColor(UColor(UColor::kBlack));
    pen.setMode(UPen::kStroke);
    pen.setStyle(0);
    pen.setWidth(1);
    clip = URect(-30000, -30000, 30000, 30000);
    // The name is copied first because setFontRef changes the very font that getName answers for,
    // and the pointer might not outlive that.
    const std::string name(font.getName());
    font.setFontRef(0, name.c_str());
    fontChanged = true;
    // The pen position, the shadow and the alpha and antialias of pen and brush are left alone.
    // Forgetting the record makes the next prepare step send the reset values.
    state->forget();
}

// ---- prepare steps ----------------------------------------------------------

bool UPhysicalDrawDevice::applyClip()
{
    if (state->clip != clip && context)
    {
        // Clipping a context can only narrow the clip in force, so a wider one needs the base
        // state back. That also takes back colours, width and shadow, hence the forgotten record.
        // Saving again at once keeps a base state for the next change of clip.
        state->forget();
        context->restoreState();
        context->saveState();
        context->clipToRect({double(clip.left), double(clip.top), double(clip.getWidth()), double(clip.getHeight())});
        // The base state antialiases while the forgotten record says it does
        // not; make the context agree with the record.
        context->setShouldAntialias(false);
        // This has to follow forget, which overwrites the recorded clip.
        state->clip = clip;
    }
    // The answer comes from the record. Without a context the record is not updated, so a new
    // empty clip does not show here.
    return !state->clip.isEmpty();
}

void UPhysicalDrawDevice::applyShadow()
{
    // Identity is enough because setShadow replaces the object and marks the record whenever the
    // old one was recorded.
    if (!context || state->shadow == shadow)
        return;
    if (shadow)
    {
        const UDeviceColor& c = shadow->getCGColor();
        const tw::platform::DeviceColor color{c.red, c.green, c.blue, c.alpha};
        // The vertical offset changes sign: an offset of (3, 4) is sent as (3, -4). A null colour,
        // as in the other branch, switches the shadow off.
        context->setShadow({double(float(shadow->getOffset().h)), double(float(-shadow->getOffset().v))},
                           double(shadow->getBlurFactor()), &color);
    }
    else
        context->setShadow({0, 0}, 0, nullptr);
    state->shadow = shadow;
}

bool UPhysicalDrawDevice::prepareFill()
{
    if (!applyClip())
        return false;
    // Colour and alpha travel to the context as one value, so a change in either sends both.
    if (context && (state->fillColor != brush.getColor() || brush.getAlpha() != state->alpha))
    {
        context->setFillColor(deviceColor(brush.getColor(), brush.getAlpha()));
        state->fillColor = brush.getColor();
        state->alpha = brush.getAlpha();
    }
    if (context && brush.getAntialias() != state->antialias)
    {
        context->setShouldAntialias(brush.getAntialias());
        state->antialias = brush.getAntialias();
    }
    applyShadow();
    return true;
}

bool UPhysicalDrawDevice::prepareStroke()
{
    if (!applyClip())
        return false;
    // Success without a context only means that the clip is not empty, which is why callers test
    // the context separately.
    if (!context)
        return true;
    if (state->strokeColor != pen.getColor() || pen.getAlpha() != state->alpha)
    {
        context->setStrokeColor(deviceColor(pen.getColor(), pen.getAlpha()));
        state->strokeColor = pen.getColor();
        state->alpha = pen.getAlpha();
    }
    if (pen.getAntialias() != state->antialias)
    {
        context->setLineWidth(pen.getWidth());
        context->setShouldAntialias(pen.getAntialias());
        state->lineWidth = pen.getWidth();
        state->antialias = pen.getAntialias();
    }
    else if (pen.getWidth() != state->lineWidth)
    {
        // After a new clip the record holds width 0, so a pen of width 1 is sent again even if it
        // was never changed.
        context->setLineWidth(pen.getWidth());
        state->lineWidth = pen.getWidth();
    }
    applyShadow();
    return true;
}

bool UPhysicalDrawDevice::prepareErase()
{
    if (!applyClip())
        return false;
    if (!context)
        return true;
    // The alpha is compared too: an erase after a translucent fill of the
    // same colour must still be opaque.
    if (state->fillColor != brush.getColor() || state->alpha != 1.0f)
    {
        context->setFillColor(deviceColor(brush.getColor(), 1.0));
        state->fillColor = brush.getColor();
        state->alpha = 1.0f;
    }
    // Erasing goes without antialias and shadow whatever the brush and device ask for. The record
    // is updated with each change, so the next prepareFill or prepareStroke sees the difference
    // and switches them on again.
    if (state->antialias)
    {
        context->setShouldAntialias(false);
        state->antialias = false;
    }
    if (state->shadow)
    {
        context->setShadow({0, 0}, 0, nullptr);
        state->shadow = nullptr;
    }
    return true;
}

bool UPhysicalDrawDevice::prepareText()
{
    if (!applyClip())
        return false;
    // A layout that is still null is requested again at each call, so a failed attempt is not
    // final. The result stays true in that case, and the text methods check textLayout themselves.
    if (fontChanged || !textLayout)
    {
        textLayout = nullptr;
        font.createTextLayout(textLayout);
        fontChanged = false;
    }
    applyShadow();
    return true;
}

// ---- lines ----------------------------------------------------------------

void UPhysicalDrawDevice::lineTo(const UPoint& point)
{
    UPoint start = penPosition;
    UPoint end = point;
    // The pen moves before any test, so a hidden, clipped or contextless line still sets the start
    // of the next one.
    penPosition = point;
    if (!prepareStroke() || !context || pen.getMode() == UPen::kNoStroke)
        return;
    const int32 low = getDrawLimitLow();
    const int32 high = getDrawLimitHigh();
    if (start.h == end.h)
    {
        // For a clip from 0 to 100 on both axes the limits are -5 and 110. A vertical line at h 10
        // from v -50 to 500 is drawn from -5 to 110, and one at h 300 is dropped.
        if (start.h < low || start.h > high || !limitSpan(start.v, end.v, low, high))
            return;
    }
    else if (start.v == end.v)
    {
        if (start.v < low || start.v > high || !limitSpan(start.h, end.h, low, high))
            return;
    }
    else
    {
        const FTypes::Rect limits(0, 0, high, high);
        if (!limits.clipLine(start, end))
            return;
        // Only the local ends are exchanged, so the line runs left to right while penPosition
        // keeps the requested end.
        if (start.h > end.h)
            std::swap(start, end);
    }
    HalfPixelOffset offset(*context);
    if (pen.getStyle() != 0)
    {
        // The dash is set inside the offset's scope, so leaving it restores the solid line for
        // later strokes.
        const double dots[] = {0.5, 1.5};
        context->setLineDash(0, dots, 2);
    }
    context->beginPath();
    context->moveToPoint(start.h, start.v);
    context->addLineToPoint(end.h, end.v);
    context->drawPath(PathDrawingMode::Stroke);
}

void UPhysicalDrawDevice::drawLines(int32* coords, int32 count)
{
    if (!coords || count < 4 || !prepareStroke() || !context || pen.getMode() == UPen::kNoStroke)
        return;
    // Each segment takes four values, h and v of both ends, so an incomplete last one is dropped:
    // a count of 10 becomes 8, two segments.
    count -= count % 4;
    const int32 high = getDrawLimitHigh();
    // Each coordinate is clamped by itself, which can change the slope of a segment that reaches
    // far outside.
    auto limited = [high](int32 value) { return double(std::clamp(value, -high, high)); };
    HalfPixelOffset offset(*context);
    if (strokeLineSegmentsFunction)
    {
        // The installed function gets a flat list in which two neighbouring points form a segment:
        // 8 values give 4 points. It replaces the path code below, while the prepared settings and
        // the half-pixel shift still apply.
        std::vector<DrawPoint> points(size_t(count / 2));
        for (int32 i = 0; i < count / 2; ++i)
            points[size_t(i)] = {double(float(limited(coords[2 * i]))), double(float(limited(coords[2 * i + 1])))};
        auto stroke = reinterpret_cast<tw::platform::StrokeLineSegmentsFunction>(strokeLineSegmentsFunction);
        stroke(*context, points.data(), points.size());
        return;
    }
    context->beginPath();
    for (int32 i = 0; i + 3 < count; i += 4)
    {
        context->moveToPoint(limited(coords[i]), limited(coords[i + 1]));
        context->addLineToPoint(limited(coords[i + 2]), limited(coords[i + 3]));
    }
    context->drawPath(PathDrawingMode::Stroke);
}

// ---- rectangles and ellipses ------------------------------------------------

void UPhysicalDrawDevice::eraseRect(const URect& rect)
{
    if (!prepareErase() || !context)
        return;
    HalfPixelOffset offset(*context);
    context->fillRect({double(rect.left), double(rect.top), double(rect.getWidth()), double(rect.getHeight())});
}

void UPhysicalDrawDevice::drawRect(const URect& rect)
{
    if (rect.isEmpty() || !prepareStroke() || !context || pen.getMode() == UPen::kNoStroke)
        return;
    const int32 left = std::max(rect.left, getDrawLimitLow());
    const int32 right = std::min(rect.right, getDrawLimitHigh());
    HalfPixelOffset offset(*context);
    // Right and bottom are exclusive. A rectangle from 0 to 10 is stroked from 0.5 to 9.5 after
    // the shift, so a pen of width 1 stays within pixels 0 to 9.
    context->strokeRect({double(left), double(rect.top), double(right) - left - 1.0, double(rect.bottom) - rect.top - 1.0});
}

void UPhysicalDrawDevice::fillRect(const URect& rect)
{
    if (rect.isEmpty() || !prepareFill() || !context || brush.getMode() == UBrush::kNoFill)
        return;
    // No half-pixel shift here: a fill is bounded by pixel edges, so 0 to 10 covers ten whole
    // pixels.
    context->fillRect({double(rect.left), double(rect.top), double(rect.getWidth()), double(rect.getHeight())});
}

void UPhysicalDrawDevice::addRoundRectPath(double x, double y, double w, double h, double cw, double ch)
{
    // The sizes are divided by cw and ch below, so a zero corner has to take the plain rectangle.
    if (cw == 0 || ch == 0)
    {
        context->addRect({x, y, w, h});
        return;
    }
    context->saveState();
    context->translate(x, y);
    // Scaling by the corner size turns elliptical corners into circles of radius 1: a width of 40
    // with cw 8 becomes 5 units. The path starts halfway down the right edge, and each arc aims at
    // the middle of the next edge, which adds the straight parts.
    context->scale(cw, ch);
    const double fw = w / cw;
    const double fh = h / ch;
    context->moveToPoint(fw, fh / 2);
    context->addArcToPoint(fw, fh, fw / 2, fh, 1);
    context->addArcToPoint(0, fh, 0, fh / 2, 1);
    context->addArcToPoint(0, 0, fw / 2, 0, 1);
    context->addArcToPoint(fw, 0, fw, fh / 2, 1);
    context->closePath();
    // Points already added keep their place when the state is restored, so the caller paints
    // without this scaling. Unlike addEllipsePath, this method leaves beginPath to the caller.
    context->restoreState();
}

void UPhysicalDrawDevice::fillRoundRect(const URect& rect, int radius)
{
    if (rect.isEmpty() || !prepareFill() || !context || brush.getMode() == UBrush::kNoFill)
        return;
    HalfPixelOffset offset(*context);
    context->beginPath();
    addRoundRectPath(rect.left, rect.top, double(rect.right) - rect.left - 1.0, double(rect.bottom) - rect.top - 0.5, radius, radius);
    context->fillPath();
}

void UPhysicalDrawDevice::invertRect(const URect& rect)
{
    const UBrush saved(brush);
    brush.setMode(UBrush::kNoFill);
    brush.setColor(UColor(UColor::kBlack));
    fillRect(rect);
    brush = saved;
}

void UPhysicalDrawDevice::addEllipsePath(double x, double y, double w, double h)
{
    context->saveState();
    context->beginPath();
    // A unit circle around the centre is stretched to the box: 20 by 10 scales by 10 and 5. The
    // start point (1, 0) is where the arc at angle 0 begins, so no extra line is added.
    context->translate(x + w / 2, y + h / 2);
    context->scale(w / 2, h / 2);
    context->moveToPoint(1, 0);
    context->addArc(0, 0, 1, 0, 6.2831855, 0);
    context->closePath();
    // Restoring before the caller strokes keeps the pen width even; under the scaling it would be
    // stretched with the circle.
    context->restoreState();
}

void UPhysicalDrawDevice::drawEllipse(const URect& rect)
{
    if (!prepareStroke() || !context || pen.getMode() == UPen::kNoStroke)
        return;
    HalfPixelOffset offset(*context);
    addEllipsePath(rect.left, rect.top, double(rect.right) - rect.left - 1.0, double(rect.bottom) - rect.top - 0.5);
    context->strokePath();
}

void UPhysicalDrawDevice::fillEllipse(const URect& rect)
{
    if (!prepareFill() || !context || brush.getMode() == UBrush::kNoFill)
        return;
    HalfPixelOffset offset(*context);
    addEllipsePath(rect.left, rect.top, double(rect.right) - rect.left - 1.0, double(rect.bottom) - rect.top - 0.5);
    context->fillPath();
}

// ---- polygons ---------------------------------------------------------------

void UPhysicalDrawDevice::strokePolygon(const UPolygon& polygon, bool close)
{
    const int32 count = polygon.getCount();
    const int32* coords = polygon.getCoords();
    if (!coords || count < 2 || !prepareStroke() || !context || pen.getMode() == UPen::kNoStroke)
        return;
    HalfPixelOffset offset(*context);
    context->beginPath();
    context->moveToPoint(coords[0], coords[1]);
    // The count is of values, not points. With 7 values the loop adds the points at 2 and 4, and
    // the unpaired last value is ignored.
    for (int32 i = 2; i + 1 < count; i += 2)
        context->addLineToPoint(coords[i], coords[i + 1]);
    if (close)
    {
        context->addLineToPoint(coords[0], coords[1]);
        context->closePath();
    }
    context->drawPath(PathDrawingMode::Stroke);
}

void UPhysicalDrawDevice::drawPolygon(const UPolygon& polygon)
{
    strokePolygon(polygon, true);
}

void UPhysicalDrawDevice::drawPolyline(const UPolygon& polygon)
{
    strokePolygon(polygon, false);
}

void UPhysicalDrawDevice::fillPolygon(const UPolygon& polygon)
{
    const int32 count = polygon.getCount();
    const int32* coords = polygon.getCoords();
    if (!coords || count < 2 || !prepareFill() || !context || brush.getMode() == UBrush::kNoFill)
        return;
    HalfPixelOffset offset(*context);
    context->moveToPoint(coords[0], coords[1]);
    for (int32 i = 2; i + 1 < count; i += 2)
        context->addLineToPoint(coords[i], coords[i + 1]);
    context->closePath();
    context->drawPath(PathDrawingMode::Fill);
}

// ---- shapes -----------------------------------------------------------------

void UPhysicalDrawDevice::strokeShape(UShape* shape, bool build)
{
    prepareStroke();
    if (!context)
        return;
    // With build false, the path the context already holds is painted; fillShape works the same
    // way.
    if (build && shape)
        shape->buildPath(*this);
    context->strokePath();
}

void UPhysicalDrawDevice::fillShape(UShape* shape, bool build)
{
    prepareFill();
    if (!context)
        return;
    if (build && shape)
        shape->buildPath(*this);
    context->fillPath();
}

// ---- bitmaps and scrolling --------------------------------------------------

void UPhysicalDrawDevice::drawBitmap(UBitmap* bitmap, const UPoint& point, int16 mode)
{
    if (!bitmap)
        return;
    const int32 width = bitmap->getWidth();
    const int32 height = bitmap->getHeight();
    // Source and destination have the same size, so the bitmap is drawn unscaled with its top left
    // corner at point.
    drawBitmapRect(bitmap, URect(0, 0, width, height), URect(point.h, point.v, point.h + width, point.v + height),
                   mode);
}

void UPhysicalDrawDevice::drawBitmapRect(UBitmap* bitmap, const URect& source, const URect& destination, int16 mode)
{
    // canDraw also applies the clip, so the context has it in force before the bitmap draws.
    if (canDraw() && bitmap)
        bitmap->draw(this, source, destination, mode);
}

void UPhysicalDrawDevice::drawBitmapAlpha(UBitmap* bitmap, const URect& source, const URect& destination, int alpha,
                                          int16 mode)
{
    UBitmap::drawWithAlpha(bitmap, this, source, destination, alpha, mode);
}

void UPhysicalDrawDevice::scrollRect(const URect& rect, const UPoint& delta)
{
    if (!owner || !owner->isKindOf("UView"))
        return;
    UView* window = static_cast<UView*>(owner)->getWindow();
    if (!window)
        return;
    URect area(rect);
    // Only the part inside the clip is scrolled, and the repaint requests below are limited to it
    // as well.
    area.intersect(clip);
    if (area.isEmpty())
        return;
    // The pixels still visible move; a context that cannot copy (or a
    // distance beyond the area) has the whole area drawn again.
    if (!context || !applyClip() ||
        !context->copyArea({double(area.left), double(area.top), double(area.getWidth()), double(area.getHeight())},
                           double(delta.h), double(delta.v)))
    {
        window->invalidate(area);
        return;
    }
    // Areas waiting to be drawn move with the pixels; what the copy
    // uncovered is drawn anew.
    if (window->isKindOf("UWindow"))
        if (tw::platform::NativeView* root = static_cast<UWindow*>(window)->getRootView())
        {
            tw::platform::PixelRegion pending = tw::platform::getViewDirtyRegion(root);
            // The first intersection picks the waiting areas that lie inside the scrolled part,
            // and the second drops what moved out of it. Scrolling by -10 in v turns waiting rows
            // 20 to 30 into 10 to 20.
            pending.intersect({area.left, area.top, area.right, area.bottom});
            pending.offset(delta.h, delta.v);
            pending.intersect({area.left, area.top, area.right, area.bottom});
            for (const tw::platform::IntRect& r : pending.rectangles())
                window->invalidate(URect(r.left, r.top, r.right, r.bottom));
        }
    tw::platform::PixelRegion uncovered({area.left, area.top, area.right, area.bottom});
    // What remains is the area minus its shifted self. For rows 0 to 100 moved by -10, the shifted
    // area is -10 to 90, so rows 90 to 100 are invalidated.
    uncovered.subtract({area.left + delta.h, area.top + delta.v, area.right + delta.h, area.bottom + delta.v});
    for (const tw::platform::IntRect& r : uncovered.rectangles())
        window->invalidate(URect(r.left, r.top, r.right, r.bottom));
}

// ---- text -------------------------------------------------------------------

int UPhysicalDrawDevice::getStringWidth(const char* text)
{
    // An empty clip makes prepareText fail, so the width is then 0 even for text that has one.
    if (!prepareText() || !textLayout)
        return 0;
    return UTextDrawing::getStringWidth(context, font, text, state->antialias);
}

void UPhysicalDrawDevice::getFontMetrics(UFontInfo& metrics)
{
    // The result is ignored on purpose of the order alone: the metrics come from the font, so they
    // are filled in even when the clip is empty.
    prepareText();
    UTextDrawing::getFontMetrics(font, metrics);
}

void UPhysicalDrawDevice::getStringRect(const char* text, URect& rect)
{
    UFontInfo metrics;
    getFontMetrics(metrics);
    rect = URect(0, 0, getStringWidth(text), metrics.height);
}

void UPhysicalDrawDevice::drawStringAt(const char* text, const UPoint& point)
{
    if (!text || !prepareText() || !context)
        return;
    // In mode 1 the text gets a background: its box, computed from the measured width and metrics,
    // is first erased in the brush colour.
    if (font.getMode() == 1)
    {
        UFontInfo metrics;
        getFontMetrics(metrics);
        const int32 width = getStringWidth(text);
        eraseRect(URect(UTextDrawing::getOpaqueRect(point.h, point.v, width, metrics)));
        // Erasing switched the shadow off, so the text has to be prepared again to get it back.
        prepareText();
    }
    if (!textLayout)
        return;
    UTextDrawing::drawStringAt(context, font, text, point.h, point.v, state->antialias);
}

void UPhysicalDrawDevice::drawChar(int character, const UPoint& point)
{
    // Only one char is kept, and character 0 gives an empty string.
    const char text[2] = {char(character), 0};
    drawStringAt(text, point);
}

void UPhysicalDrawDevice::drawString(const char* text, const URect& rect, int alignment, int margin)
{
    if (!text)
        return;
    UFontInfo metrics;
    getFontMetrics(metrics);
    const int32 width = getStringWidth(text);
    // The rectangle only determines the origin. drawStringAt does not receive it, so long text is
    // limited by the clip and not by rect.
    const FTypes::Point origin = UTextDrawing::getStringPosition(rect, alignment, margin, width, metrics);
    drawStringAt(text, UPoint(origin));
}
