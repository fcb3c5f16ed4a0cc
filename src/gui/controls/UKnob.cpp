/*
 * Maps between a normalized value and a direction on a dial, draws the dial and runs the mouse
 * drag. getIndicatorPoint goes from value to point, angleFraction and valueFromPoint go back, and
 * the two directions must stay in step. onMouseDown keeps control until the button is released,
 * polling the mouse and sending changes to the value between beginEdit and endEdit. Both axes are
 * computed with a radius of half the width, so the dial geometry presumes a square frame.
 */
#include "gui/controls/UKnob.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UPopupSlider.h"
#include "gui/controls/UWindowRepaint.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/values/UValue.h"
#include "gui/views/UKeyCode.h"

namespace {

constexpr float kKnobPi = std::numbers::pi_v<float>;
constexpr int32 kKnobFaceColor = 9;  // Gray 70
constexpr int32 kKnobPenWidth = 3;
// In normalized units: a change of more than half the range between two mouse positions counts as
// crossing the dead zone.
constexpr float kKnobJumpLimit = 0.5f;

UPen knobPen()
{
    UPen pen(kKnobFaceColor);
    pen.setWidth(kKnobPenWidth);
    pen.setAntialias(true);
    return pen;
}

}  // namespace

UKnob::UKnob(const URect& frame, int32 style, UValue* value)
    : UControl(frame, nullptr, value), radius((frame.right - frame.left) / 2), lastIndicator(-1, -1),
      knobStyle(int16(style))
{
}

UKnob::UKnob(const URect& frame, int32 style, UValue*, int32 min, int32 max)
    : UControl(frame, nullptr, min, min, max), radius((frame.right - frame.left) / 2), lastIndicator(-1, -1),
      knobStyle(int16(style))
{
}

UKnob::~UKnob() = default;

CmObject* UKnob::clone() const
{
    auto* copy = new UKnob(getFrame(), knobStyle, getValue());
    copy->radius = radius;
    copy->lastIndicator = lastIndicator;
    return copy;
}

int16 UKnob::knobModeForWord(const char* word)
{
    if (!word)
        return -1;
    // The spellings are matched exactly, case included: "relativ-circular" is known,
    // "relative-circular" gives -1.
    if (std::strcmp(word, "circular") == 0 || std::strcmp(word, "Circular") == 0)
        return kCircular;
    if (std::strcmp(word, "relativ-circular") == 0 || std::strcmp(word, "Relative Circular") == 0)
        return kRelativeCircular;
    if (std::strcmp(word, "linear") == 0 || std::strcmp(word, "Linear") == 0)
        return kLinear;
    return -1;
}

void UKnob::getIndicatorPoint(UPoint& point)
{
    const float v = getValue()->getNormalized();
    // The angle runs clockwise from the top. The normal dial sweeps 270 degrees: with radius 20,
    // value 0 gives (6, 34) at the lower left, 0.5 gives (20, 0) at the top and 1 gives (34, 34).
    // The alpha dial makes a full turn from the bottom.
    const float a = (knobStyle & kAlphaDial) ? v * 2.0f * kKnobPi + kKnobPi : v * 3.0f * kKnobPi / 2.0f + 5.0f * kKnobPi / 4.0f;
    const float r = float(radius);
    point.h = int32(std::trunc(r * std::sin(a) + r + 0.5f));
    point.v = int32(std::trunc(r - r * std::cos(a) + 0.5f));
}

float UKnob::angleFraction(const UPoint& point) const
{
    // Gives the direction as a fraction of a turn, counter-clockwise from the right: right 0, top
    // 0.25, left 0.5, bottom 0.75. The vertical difference is flipped because v grows downwards.
    // Points level with the centre are handled apart to avoid dividing by zero; the centre itself
    // counts as left.
    const float dx = float(point.h - radius);
    const float dy = float(radius - point.v);
    float angle = 0.0f;
    if (dy != 0.0f)
    {
        angle = kKnobPi / 2.0f - std::atan(dx / dy);
        if (dy < 0.0f)
            angle += kKnobPi;
    }
    else
        angle = dx > 0.0f ? 0.0f : kKnobPi;
    return angle / (2.0f * kKnobPi);
}

float UKnob::valueFromPoint(const UPoint& point) const
{
    const float c = angleFraction(point);
    if (knobStyle & kAlphaDial)
        return 1.0f - (c >= 0.75f ? c - 0.75f : c + 0.25f);
    // The quarter at the bottom is the dead zone: its right half gives 1, its left half 0.
    // Elsewhere the 270 degrees are stretched to the full range, so the top, c = 0.25, gives 1 -
    // 4/3 * 0.375 = 0.5.
    if (c > 0.625f && c < 0.875f)
        return c >= 0.75f ? 1.0f : 0.0f;
    return 1.0f - 4.0f / 3.0f * (c >= 0.875f ? c - 0.875f : c + 0.125f);
}

float UKnob::getLinearFactor(bool fine)
{
    // Range per pixel: the full range takes 200 pixels at the normal step and about 350 at the
    // fine one.
    return fine ? 0.0028571428f : 0.005f;
}

int32 UKnob::notify(FMessage* message)
{
    if (message && message->is("Wheel") && message->getIntAttr("Axis") == 2)
    {
        // Horizontal wheels turn knobs as vertical ones do.
        FMessage vertical("Wheel");
        // Only the distance and the axis are passed on; the original message is left unchanged.
        vertical.setIntAttr("Distance", message->getIntAttr("Distance"));
        vertical.setIntAttr("Axis", 1);
        return UControl::notify(&vertical);
    }
    return UControl::notify(message);
}

bool UKnob::draw(const URect&)
{
    UDrawPort port(this);
    drawFace(port, false);
    UPoint point;
    getIndicatorPoint(point);
    drawIndicator(port, point, false);
    return true;
}

bool UKnob::redraw(const URect& rect)
{
    // A knob is never painted alone: what lies behind it is repainted with it.
    return UWindowRepaint::redrawWithBackground(*this, rect, false);
}

bool UKnob::onMouseDown(const UPoint& point)
{
    if (tryResetToDefault())
        return true;
    const int32 modifiers = UController::getKeyModifiers();
    // The modifiers must equal Option exactly. Option together with another key falls through to
    // the drag and switches between linear and circular there.
    if (((knobStyle & kPopupSlider) && UController::getEventMouseButtons() == 1) || modifiers == UKeyCode::kOption)
    {
        UPoint anchor(getWidth() + 1, getBounds().top + getHeight() / 2);
        localToGlobal(anchor);
        UPopupSlider::popup(this, anchor, getValue(), UPopupSlider::kVertical);
        return true;
    }
    // The value may lose its other holders while its owner hears of the edit.
    UValue* edited = getValue();
    edited->addRef();
    edited->beginEdit();
    bool linear = knobMode == kLinear;
    bool relative = knobMode == kRelativeCircular;
    if (modifiers & UKeyCode::kOption)
        linear = !linear;
    else if (modifiers & UKeyCode::kShift)
        relative = knobMode == kCircular;
    const bool alphaDial = (knobStyle & kAlphaDial) != 0;
    if (alphaDial)
        linear = false;

    float running = edited->getNormalized();
    UPoint anchor = point;
    float start = running;
    bool fine = (modifiers & UKeyCode::kShift) != 0;
    float factor = getLinearFactor(fine);
    float last = running;
    float turn = 0.0f;
    // A circular drag starts at the clicked position, so the first jump to it is not taken for a
    // crossing of the dead zone.
    if (!linear && !relative)
        last = valueFromPoint(point);

    UPoint where = point;
    UPoint previous = point;
    bool firstPass = true;
    for (;;)
    {
        if (firstPass || where.h != previous.h || where.v != previous.v)
        {
            float next = running;
            if (linear)
            {
                const bool shift = (UController::getKeyModifiers() & UKeyCode::kShift) != 0;
                if (shift != fine)
                {
                    // Switching the step restarts from here, so the value never jumps.
                    fine = shift;
                    anchor = where;
                    start = running;
                    factor = getLinearFactor(fine);
                }
                // Up and right both raise the value: 20 pixels up and 10 right from 0.4 give 30 *
                // 0.005 + 0.4 = 0.55. Measuring from the anchor rather than the last position
                // keeps rounding errors from adding up.
                next = float((anchor.v - where.v) + (where.h - anchor.h)) * factor + start;
            }
            else
            {
                const float r = float(radius);
                if (relative && firstPass)
                {
                    UPoint indicator;
                    getIndicatorPoint(indicator);
                    // The angle from the mouse to the indicator, kept for the whole drag. Later
                    // positions are rotated by it, so the knob turns from where it stood; this
                    // pass leaves the value unchanged.
                    turn = std::atan2(r - float(indicator.v), float(indicator.h) - r) -
                           std::atan2(r - float(where.v), float(where.h) - r);
                }
                else if (relative)
                {
                    const float dx = float(where.h) - r;
                    const float dy = r - float(where.v);
                    const float x = dx * std::cos(turn) - dy * std::sin(turn);
                    const float y = dx * std::sin(turn) + dy * std::cos(turn);
                    next = valueFromPoint(UPoint(int32(r + x), int32(r - y)));
                }
                else
                    next = valueFromPoint(where);
                // On a pinned end, last keeps its old value: from 0.95 a jump to 0.1 gives 1, and
                // the value stays there until the mouse is back at 0.45 or more. The alpha dial
                // has no dead zone and wraps freely.
                if (!alphaDial && !(relative && firstPass))
                {
                    // Crossing the dead zone pins the end the drag came from.
                    if (last - next > kKnobJumpLimit)
                        next = 1.0f;
                    else if (next - last > kKnobJumpLimit)
                        next = 0.0f;
                    else
                        last = next;
                }
            }
            if (next != running)
            {
                edited->setNormalizedNotify(next, true);
                running = next;
            }
        }
        firstPass = false;
        previous = where;
        // Tested after the position is handled, so a short click still takes effect and the last
        // position read is applied.
        if (!UMouseTracking::isButtonDown())
            break;
        UMouseTracking::pause();
        // Refreshes what getKeyModifiers returns, so that pressing or releasing Shift during a
        // linear drag is noticed.
        UController::updateModifiers();
        getMousePosition(where);
    }
    edited->endEdit();
    edited->release();
    return true;
}

bool UKnob::containsPoint(const UPoint& point)
{
    const double half = double(getWidth()) / 2.0;
    const double dx = double(point.h) - half;
    const double dy = double(point.v) - double(getHeight()) / 2.0;
    // Only the circle takes the mouse, not the corners: in a 40 by 40 knob the point (3, 3) gives
    // 578, more than 400, and is outside.
    return dx * dx + dy * dy <= half * half;
}

void UKnob::drawContent(UDrawPort& port, bool)
{
    // Paints the face without the indicator, unlike draw.
    drawFace(port, true);
}

void UKnob::drawFace(UDrawPort& port, bool)
{
    port.setPen(knobPen());
    port.drawEllipse(URect(1, 1, getWidth() - 1, getHeight() - 1));
}

void UKnob::drawLinePointer(UDrawPort& port, const UPoint& point)
{
    port.setPen(knobPen());
    port.moveTo(UPoint(getWidth() / 2, getHeight() / 2));
    port.lineTo(point);
}

void UKnob::drawIndicator(UDrawPort& port, const UPoint& point, bool)
{
    drawLinePointer(port, point);
    lastIndicator = point;
}
