#include "gui/controls/USlider.h"

#include <cmath>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UPopupSlider.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPolygon.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UWindow.h"

namespace {

constexpr int32 kSliderBorder = 2;
constexpr int32 kSmallHandle = 10;
constexpr int32 kStandardHandle = 16;
constexpr int32 kShiftModifier = 1;
constexpr int32 kOptionModifier = 2;
constexpr int32 kSmallBits = USlider::kVerticalSmall | USlider::kVerticalSmallReversed | USlider::kHorizontalSmall |
                             USlider::kHorizontalSmallReversed;
constexpr int32 kRampZoneBits = 0x16;

int16 gSliderMode = USlider::kModeJump;

UScheme* sliderScheme(UView* view)
{
    UScheme* scheme = view->getScheme();
    return scheme ? scheme : UScheme::getScheme();
}

float clampUnit(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// A filled and outlined triangle.
void drawSliderArrow(UDrawPort& port, const UPoint& a, const UPoint& b, const UPoint& c, const UColor& color)
{
    UPolygon arrow;
    arrow.addPoint(a);
    arrow.addPoint(b);
    arrow.addPoint(c);
    arrow.addPoint(a);
    port.setBrush(UBrush(color));
    port.setPen(UPen(color));
    port.fillPolygon(arrow);
    port.drawPolygon(arrow);
}

}  // namespace

CmObject* USlider::clone() const
{
    auto* copy = new USlider(getFrame(), sliderStyle, getValue());
    copy->handleSize = handleSize;
    copy->lastPosition = lastPosition;
    return copy;
}

USlider::USlider(const URect& frame, int32 style, UValue* value) : UControl(frame, nullptr, value), sliderStyle(style)
{
    initHandle();
}

USlider::USlider(const URect& frame, int32 style, int32 initial, int32 min, int32 max)
    : UControl(frame, nullptr, initial, min, max), sliderStyle(style)
{
    initHandle();
}

USlider::USlider(const URect& frame, int32 style, int32 initial, int32 min, int32 max, int32 defaultValue)
    : UControl(frame, nullptr, initial, min, max, defaultValue), sliderStyle(style)
{
    initHandle();
}

USlider::~USlider() = default;

int16 USlider::getSliderMode()
{
    return gSliderMode;
}

void USlider::setSliderMode(int16 mode)
{
    gSliderMode = mode;
}

void USlider::initHandle()
{
    if (sliderStyle & kPopup)
        handleSize = std::min(getFrame().getHeight(), getFrame().getWidth());
    else if (sliderStyle & kSmallBits)
        handleSize = kSmallHandle;
    else
        handleSize = kStandardHandle;
    syncBounds();
    lastPosition = 0;
}

void USlider::syncBounds()
{
    const int32 b = (sliderStyle & kBorder) ? kSliderBorder : 0;
    const URect& frame = getFrame();
    setBounds(URect(b, b, frame.getWidth() - b, frame.getHeight() - b));
}

bool USlider::isReversed() const
{
    if (sliderStyle & (kVerticalSmallReversed | kHorizontalSmallReversed))
        return true;
    UValue* value = getValue();
    return value && (value->getKind() == UValue::kChoiceListKind) && !(sliderStyle & kNoReverse);
}

bool USlider::hasRampZones() const
{
    return (sliderStyle & kRamp) && (sliderStyle & kRampZoneBits);
}

void USlider::computeHandle(URect& handle, float position, int32* travel)
{
    const int32 w = getBounds().getWidth();
    const int32 h = getBounds().getHeight();
    const bool vertical = isVertical();
    const bool ramp = hasRampZones();
    const int32 t = (vertical ? h : w) - handleSize - (ramp ? 2 * kRampZone : 0);
    if (travel)
        *travel = t;
    // The value grows toward increasing coordinates to the right, or down
    // for a reversed vertical slider.
    const bool increasing = vertical ? isReversed() : !isReversed();
    int32 p = increasing ? int32(std::floor(position * float(t))) : int32(std::floor(float(t) - position * float(t)));
    if (ramp)
        p += kRampZone;
    handle = vertical ? URect(0, p, w, p + handleSize) : URect(p, 0, p + handleSize, h);
    handle.offset(getBounds().left, getBounds().top);
}

float USlider::valueFromPoint(const UPoint& point, int32 travel, bool fine, float start, int32 grab)
{
    if (travel <= 0)
        return start;
    const URect& bounds = getBounds();
    float d = isVertical() ? 1.0f - float(point.v - bounds.top - grab) / float(travel)
                           : float(point.h - bounds.left - grab) / float(travel);
    if (isReversed())
        d = 1.0f - d;
    if (fine)
        d = (d - start) / 10.0f + start;
    return clampUnit(d);
}

int32 USlider::notify(FMessage* message)
{
    if (message && message->is("Wheel") && message->getIntAttr("Axis") == 2 && !isVertical())
    {
        auto* vertical = new FMessage("Wheel");
        vertical->setIntAttr("Distance", message->getIntAttr("Distance"));
        vertical->setIntAttr("Axis", 1);
        const int32 answer = UControl::notify(vertical);
        vertical->release();
        return answer;
    }
    return UControl::notify(message);
}

bool USlider::draw(const URect& updateRect)
{
    UDrawPort port(this);
    drawValueBarBack(port, updateRect, false);
    if (getValue()->isEnabled())
    {
        URect handle;
        computeHandle(handle, lastPosition < 0 ? getValue()->getNormalized() : lastPosition, nullptr);
        drawValueBar(port, handle, false);
    }
    return true;
}

bool USlider::drawBackground(const URect&)
{
    if (!(sliderStyle & kBorder))
        return true;
    UDrawPort port(this);
    port.enterFrameCoordinates();
    const URect frame(0, 0, getFrame().getWidth(), getFrame().getHeight());
    port.setBrush(getBackColor());
    port.fillRect(frame);
    if (UScheme* scheme = sliderScheme(this))
        scheme->drawListBoxFrame(port, frame, false);
    return true;
}

void USlider::drawValueBarBack(UDrawPort& port, const URect& rect, bool)
{
    UScheme* scheme = sliderScheme(this);
    const URect local = getBounds();
    const int32 w = local.getWidth();
    const int32 h = local.getHeight();
    if (sliderStyle & kPopup)
    {
        port.enterFrameCoordinates();
        port.setPen(UPen(scheme ? scheme->getColor(UScheme::kDataFieldBack) : UColor(0xFFFFFFu)));
        port.drawRect(URect(0, 0, getFrame().getWidth(), getFrame().getHeight()));
        port.leaveFrameCoordinates();
        UColor back(15);
        if (scheme)
            scheme->getSkinColor("valuebarback", 15, back);
        port.setBrush(UBrush(back));
        port.fillRect(local);
        return;
    }
    port.setBrush(getBackColor());
    port.fillRect(rect);
    if (sliderStyle & kVolume)
    {
        const URect wedge(local.left + 3, local.top + 1, local.right - 3, local.bottom - 3);
        UPolygon triangle;
        triangle.addPoint(UPoint(wedge.left, wedge.bottom));
        triangle.addPoint(UPoint(wedge.right, wedge.bottom));
        triangle.addPoint(UPoint(wedge.right, wedge.top));
        triangle.addPoint(UPoint(wedge.left, wedge.bottom));
        port.setBrush(UBrush(UColor(5)));
        port.fillPolygon(triangle);
        port.setPen(UPen(UColor(4)));
        port.moveTo(UPoint(wedge.left, wedge.bottom));
        port.lineTo(UPoint(wedge.right, wedge.bottom));
        port.lineTo(UPoint(wedge.right, wedge.top));
        port.setPen(UPen(UColor(10)));
        port.lineTo(UPoint(wedge.left, wedge.bottom));
        return;
    }
    port.setClipRect(rect);
    const bool vertical = isVertical();
    const bool ramp = hasRampZones();
    URect track(local);
    if (vertical)
        track.inset(w / 2 - 1, handleSize / 2);
    else
        track.inset(handleSize / 2, h / 2 - 1);
    if (ramp)
    {
        if (vertical)
        {
            track.inset(0, kRampZone / 2);
            track.bottom -= 1;
        }
        else
        {
            track.inset(kRampZone / 2, 0);
            track.right -= 1;
        }
    }
    if (scheme)
        scheme->drawBevel(port, track, false);
    port.setClipRect(local);
    if (!ramp)
        return;
    int32 hue = 0, lightness = 0, saturation = 0;
    UColor(getBackColor().getColor()).getHLS(hue, lightness, saturation);
    const UColor ink(lightness <= 127 ? 1 : 0);
    if (vertical)
    {
        const int32 u = w / 5;
        const int32 x = local.left + (w - 2 * u) / 2 - 1;
        drawSliderArrow(port, UPoint(x + u, local.top + 2), UPoint(x, local.top + 2 + u),
                        UPoint(x + 2 * u, local.top + 2 + u), ink);
        const int32 bottom = local.bottom - 4;
        drawSliderArrow(port, UPoint(x, bottom - u), UPoint(x + 2 * u, bottom - u), UPoint(x + u, bottom), ink);
    }
    else
    {
        const int32 u = h / 5;
        const int32 y = local.top + (h - 2 * u) / 2 - 1;
        drawSliderArrow(port, UPoint(local.left + 3, y + u), UPoint(local.left + 3 + u, y),
                        UPoint(local.left + 3 + u, y + 2 * u), ink);
        const int32 right = local.right - 4;
        drawSliderArrow(port, UPoint(right - u, y), UPoint(right - u, y + 2 * u), UPoint(right, y + u), ink);
    }
}

void USlider::drawValueBar(UDrawPort& port, const URect& handle, bool)
{
    UScheme* scheme = sliderScheme(this);
    if (sliderStyle & kPopup)
    {
        const URect& local = getBounds();
        const URect bar = isVertical() ? URect(local.left, handle.bottom, local.right, local.bottom)
                                       : URect(local.left, local.top, handle.left, local.bottom);
        UColor barColor(15), handleColor(15);
        if (scheme)
        {
            scheme->getSkinColor("valuebar", 15, barColor);
            scheme->getSkinColor("valuebarhandle", 15, handleColor);
        }
        if (!bar.isEmpty())
        {
            port.setBrush(UBrush(barColor));
            port.fillRect(bar);
        }
        port.setBrush(UBrush(handleColor));
        port.fillRect(handle);
        return;
    }
    if (!scheme)
        return;
    port.setBrush(scheme->getBrush(0));
    port.fillRect(handle);
    scheme->drawElement(port, handle, 4, nullptr);
}

bool USlider::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    UValue* value = getValue();
    const bool enabled = value->isEnabled();
    const float position = value->getNormalized();
    UView* window = getWindow();
    UWindow* asWindow = window && window->isKindOf("UWindow") ? static_cast<UWindow*>(window) : nullptr;
    if ((sliderStyle & kVolume) || isDrawingDeferred())
    {
        if (enabled)
            lastPosition = position;
        invalidate(rect);
        if (!isDrawingDeferred() && asWindow)
            asWindow->redrawWindow(true);
        return true;
    }
    if (sliderStyle & kPopup)
    {
        lastPosition = position;
        draw(rect);
        return true;
    }
    UDrawPort port(this);
    if (!enabled)
    {
        lastPosition = -1;
        drawValueBarBack(port, rect, true);
        return true;
    }
    URect handle;
    computeHandle(handle, position, nullptr);
    if (lastPosition < 0)
    {
        drawValueBar(port, handle, true);
        lastPosition = position;
        return true;
    }
    URect old;
    computeHandle(old, lastPosition, nullptr);
    if (old == handle)
        return true;
    // Only the part of the old handle the new one does not cover.
    if (isVertical() && old.top < handle.top && handle.top < old.bottom)
        old.bottom = handle.top;
    else if (!isVertical() && old.left < handle.left && handle.left < old.right)
        old.right = handle.left;
    if (!old.isEmpty())
    {
        drawValueBarBack(port, old, true);
        drawValueBar(port, handle, true);
    }
    lastPosition = position;
    return true;
}

int16 USlider::clickModeFor(const UPoint& where) const
{
    if (sliderStyle & kJump)
        return kModeJump;
    if (sliderStyle & kTouch)
        return kModeTouch;
    if (sliderStyle & kRamp)
    {
        if (!(sliderStyle & kRampZoneBits))
            return kModeRamp;
        URect inner(getBounds());
        if (isVertical())
            inner.inset(0, kRampZone);
        else
            inner.inset(kRampZone, 0);
        return inner.pointInside(where) ? kModeJump : kModeRamp;
    }
    return gSliderMode;
}

bool USlider::onMouseDown(const UPoint& where)
{
    UValue* value = getValue();
    if (!value->isEnabled() || tryResetToDefault())
        return true;
    const URect& bounds = getBounds();
    const int32 w = bounds.getWidth();
    const int32 h = bounds.getHeight();
    if (sliderStyle & kPopup)
    {
        UPoint anchor = isVertical() ? UPoint(bounds.right + 10, bounds.top + h / 2)
                                     : UPoint(bounds.left + w / 2, bounds.bottom + 5);
        localToGlobal(anchor);
        UPopupSlider::popup(this, anchor, value, isVertical() ? UPopupSlider::kVertical : UPopupSlider::kHorizontal);
        return true;
    }
    int32 travel = 0;
    URect handle;
    computeHandle(handle, value->getNormalized(), &travel);
    bool inHandle = handle.pointInside(where);
    if ((sliderStyle & kMouseTransparent) && !inHandle)
        return false;
    const int16 mode = clickModeFor(where);
    const bool option = (UController::getKeyModifiers() & kOptionModifier) != 0;
    if (mode == kModeTouch && !option && !inHandle)
        return true;
    const bool vertical = isVertical();
    int32 grab = vertical ? handleSize / 2 : handleSize / 2 - 1;
    if (inHandle)
        grab = vertical ? where.v - handle.top : where.h - handle.left;
    UPoint shift(0, 0);
    if (mode == kModeRelative && !inHandle)
    {
        // The handle follows the mouse's movement from where it is.
        const int32 d = (vertical ? where.v - handle.top : where.h - handle.left) - handleSize / 2;
        if (vertical)
            shift.v = d;
        else
            shift.h = d;
        inHandle = true;
    }
    if (hasRampZones())
        grab += kRampZone;
    const float start = value->getNormalized();
    float defaultValue = 0;
    bool hasDefault = false;
    const int32 range = getControlMax() - getControlMin();
    if (range > 0 && value->getDefaultFloat(defaultValue))
    {
        defaultValue = (defaultValue - float(getControlMin())) / float(range);
        hasDefault = true;
    }
    value->beginEdit();
    if (mode == kModeRamp && !option && !inHandle)
        rampFrom(where, travel, grab, start);
    else
        dragFrom(where, handle, travel, grab, shift, !inHandle, defaultValue, hasDefault);
    value->endEdit();
    return true;
}

void USlider::dragFrom(const UPoint& where, const URect&, int32 travel, int32 grab, const UPoint& shift, bool outside,
                       float defaultPosition, bool hasDefault)
{
    UValue* value = getValue();
    float fineStart = value->getNormalized();
    bool first = true;
    // The click in the same shifted terms as every later position: a click
    // released where it began moves nothing.
    UPoint last(where.h - shift.h, where.v - shift.v);
    while (true)
    {
        UPoint mouse;
        getMousePosition(mouse);
        mouse.h -= shift.h;
        mouse.v -= shift.v;
        const bool moved = isVertical() ? mouse.v != last.v : mouse.h != last.h;
        if (outside || moved || first)
        {
            const bool fine = (UController::getKeyModifiers() & kShiftModifier) != 0;
            float v = valueFromPoint(mouse, travel, fine, fineStart, grab);
            if (!fine)
                fineStart = v;
            if (hasDefault)
            {
                // The default lies within this pixel's step: it is hit exactly.
                const float next = valueFromPoint(UPoint(mouse.h + 1, mouse.v + 1), travel, fine, fineStart, grab);
                if ((v < defaultPosition && defaultPosition < next) || (next < defaultPosition && defaultPosition < v))
                    v = defaultPosition;
            }
            if (v != value->getNormalized() && (outside || moved || !first))
                value->setNormalizedNotify(v, true);
            last = mouse;
        }
        first = false;
        if (!UMouseTracking::isButtonDown())
            break;
        UMouseTracking::pause();
    }
}

void USlider::rampFrom(const UPoint& where, int32 travel, int32 grab, float start)
{
    UValue* value = getValue();
    const bool flipped = (value->getKind() == UValue::kChoiceListKind) && !(sliderStyle & kNoReverse);
    float running = flipped ? 1.0f - start : start;
    URect handle;
    computeHandle(handle, value->getNormalized(), nullptr);
    const bool vertical = isVertical();
    const bool downward = vertical ? where.v > handle.bottom - grab : where.h < handle.left + grab;
    const int32 direction = downward ? -1 : 1;
    uint32 wait = kFirstRampWait;
    (void)travel;
    while (true)
    {
        const float step = (UController::getKeyModifiers() & kShiftModifier) ? kFineRampStep : kRampStep;
        running = clampUnit(running + float(direction) * step);
        value->setNormalizedNotify(flipped ? 1.0f - running : running, true);
        computeHandle(handle, value->getNormalized(), nullptr);
        // Each step waits its turn on the clock, the button polled meanwhile.
        const uint32 until = UController::getCurrentTicks() + wait;
        wait = kRampWait;
        bool released = false;
        while (UController::getCurrentTicks() < until)
        {
            if (!UMouseTracking::isButtonDown())
            {
                released = true;
                break;
            }
            UMouseTracking::pause();
        }
        if (released || !UMouseTracking::isButtonDown())
            break;
        UPoint mouse;
        getMousePosition(mouse);
        const bool beyond = vertical ? (downward ? mouse.v > handle.bottom - grab : mouse.v <= handle.bottom - grab)
                                     : (downward ? mouse.h < handle.left + grab : mouse.h >= handle.left + grab);
        if (!beyond || running <= 0.0f || running >= 1.0f)
        {
            // Wait for the release without stepping.
            while (UMouseTracking::isButtonDown())
                UMouseTracking::pause();
            break;
        }
    }
}

bool USlider::onKeyDown(const UKeyCode& key)
{
    UValue* value = getValue();
    if (!value->isEnabled())
        return true;
    if (!isFocusable() || key.modifiers != 0)
        return false;
    switch (key.virtualKey)
    {
    case UVirtualKeys::kSpace:
        value->resetToDefault();
        return true;
    case UVirtualKeys::kEnd:
        value->edit(getControlMin());
        return true;
    case UVirtualKeys::kHome:
        value->edit(getControlMax());
        return true;
    case UVirtualKeys::kUp:
    case UVirtualKeys::kRight:
        value->increment();
        return true;
    case UVirtualKeys::kLeft:
    case UVirtualKeys::kDown:
        value->decrement();
        return true;
    case UVirtualKeys::kPageUp:
        for (int i = 0; i < 10; ++i)
            value->increment();
        return true;
    case UVirtualKeys::kPageDown:
        for (int i = 0; i < 10; ++i)
            value->decrement();
        return true;
    default:
        return false;
    }
}

void USlider::drawFocus(bool) {}

bool USlider::attached(UView* newParent)
{
    lastPosition = getValue()->isEnabled() ? getValue()->getNormalized() : -1;
    return UControl::attached(newParent);
}
