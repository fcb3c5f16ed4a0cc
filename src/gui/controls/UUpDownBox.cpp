/*
 * Turns a held mouse button into changes of a value, in a loop that runs inside onMouseDown until
 * the button is up. The pair form steps the value by the half under the mouse, the single form
 * switches it between minimum and maximum. Drawing, hit testing and arrow size in the pair form
 * share one split into halves, so what is shown matches what is pressed.
 */
#include "gui/controls/UUpDownBox.h"

#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPolygon.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UValue.h"
#include "platform/window/EventManager.h"

namespace {

constexpr int32 kUpDownFaceBrush = 0;  // "buttonface"
constexpr int32 kUpDownFace = 9;
constexpr int32 kUpDownPressedFace = 10;

// An arrow of size e pointing along one of the four directions; an empty
// polygon for none.
void buildUpDownArrow(UPolygon& arrow, int32 direction, int32 e)
{
    using P = FTypes::Point;
    // Repeats the first point to close the outline. With e = 4 the up arrow runs (4,0), (8,4),
    // (0,4) and back to (4,0).
    auto closed = [&](P a, P b, P c) {
        arrow.setStart(a);
        arrow.addPoint(b);
        arrow.addPoint(c);
        arrow.addPoint(a);
    };
    switch (direction)
    {
    case UUpDownBox::kUp:
        closed(P(e, 0), P(2 * e, e), P(0, e));
        break;
    case UUpDownBox::kDown:
        closed(P(e, e), P(2 * e, 0), P(0, 0));
        break;
    case UUpDownBox::kLeft:
        closed(P(0, e), P(e, 0), P(e, 2 * e));
        break;
    case UUpDownBox::kRight:
        closed(P(0, 0), P(e, e), P(0, 2 * e));
        break;
    default:
        break;
    }
}

// The arrow's extent: its points reach from 0 to 2e along the arrow's base.
URect upDownArrowBox(int32 direction, int32 e)
{
    if (direction == UUpDownBox::kUp || direction == UUpDownBox::kDown)
        return URect(0, 0, 2 * e, e);
    if (direction == UUpDownBox::kLeft || direction == UUpDownBox::kRight)
        return URect(0, 0, e, 2 * e);
    return URect(0, 0, 0, 0);
}

UScheme* upDownScheme(UView* view)
{
    UScheme* scheme = view->getScheme();
    // The view's own scheme comes first, then the global one; the result may still be null.
    return scheme ? scheme : UScheme::getScheme();
}

double upDownNow()
{
    // In seconds, which is why the delays, given in milliseconds, are divided by 1000.
    return tw::platform::getCurrentEventTime();
}

}  // namespace

UUpDownBox::UUpDownBox(const URect& frame, int32 style, UValue* value, const char* title)
    : UControl(frame, title, value)
{
    UControl::setStyle(style);
    syncBounds();
}

CmObject* UUpDownBox::clone() const
{
    auto* copy = new UUpDownBox(getFrame(), getStyle(), getValue(), getName().isEmpty() ? nullptr : getName().text());
    copy->arrowColor = arrowColor;
    copy->background = background;
    copy->hasBackground = hasBackground;
    return copy;
}

// The pair form steps through this method and increment, so a subclass can change what a step
// does.
void UUpDownBox::decrement()
{
    getValue()->decrement();
}

void UUpDownBox::increment()
{
    getValue()->increment();
}

void UUpDownBox::getHalves(URect& first, URect& second) const
{
    const int32 w = getWidth();
    const int32 h = getHeight();
    if (getStyle() & kUpDown)
    {
        // The halves share their edge, and an odd pixel goes to the second: height 15 gives 0 to 7
        // and 7 to 15.
        first = URect(0, 0, w, h / 2);
        second = URect(0, h / 2, w, h);
    }
    else
    {
        first = URect(0, 0, w / 2, h);
        second = URect(w / 2, 0, w, h);
    }
}

int32 UUpDownBox::getArrowSize() const
{
    if (isPairForm())
    {
        URect first;
        URect second;
        getHalves(first, second);
        // A third of one half, the smaller way. An up-down box of 20 by 30 has halves of 20 by 15,
        // so 6 and 5 give size 5 and an arrow of 10 by 5.
        const int32 across = first.getWidth() / 3;
        const int32 down = first.getHeight() / 3;
        return across < down ? across : down;
    }
    const int32 across = getWidth() / 5;
    const int32 down = getHeight() / 5;
    return across < down ? across : down;
}

int32 UUpDownBox::halfAt(const UPoint& point) const
{
    URect first;
    URect second;
    getHalves(first, second);
    const bool upDown = (getStyle() & kUpDown) != 0;
    // The first half steps up when it is the top one but down when it is the left one, hence the
    // opposite signs.
    if (first.pointInside(point))
        return upDown ? 1 : -1;
    if (second.pointInside(point))
        return upDown ? -1 : 1;
    return 0;
}

bool UUpDownBox::draw(const URect&)
{
    if (isTransparent())
        return true;
    UDrawPort port(this);
    UScheme* scheme = upDownScheme(this);
    const int32 e = getArrowSize();
    UPen pen(arrowColor);
    UBrush brush(arrowColor);
    const auto face = [&](const URect& rect, int32 element) {
        // With neither a background nor a scheme nothing is filled and only the arrow appears.
        if (hasBackground || scheme)
        {
            port.setBrush(hasBackground ? background : scheme->getBrush(kUpDownFaceBrush));
            port.fillRect(rect);
        }
        if (scheme)
            scheme->drawElement(port, rect, element, nullptr);
    };
    // The arrow's box centred in area, then moved by shift.
    const auto arrowIn = [&](int32 direction, const URect& area, const UPoint& shift) {
        UPolygon arrow;
        buildUpDownArrow(arrow, direction, e);
        // A single button without a direction bit has no arrow.
        if (arrow.getPointCount() == 0)
            return;
        URect box = upDownArrowBox(direction, e);
        box.center(area);
        box.offset(shift.h, shift.v);
        // The arrow's points start at 0,0 like its box, so the box's corner is the distance to
        // move them.
        arrow.offset(box.left, box.top);
        port.setPen(pen);
        port.setBrush(brush);
        port.fillPolygon(arrow);
        port.drawPolygon(arrow);
    };
    if (isPairForm())
    {
        URect first;
        URect second;
        getHalves(first, second);
        face(first, kUpDownFace);
        face(second, kUpDownFace);
        const bool upDown = (getStyle() & kUpDown) != 0;
        arrowIn(upDown ? kUp : kLeft, first, UPoint(-1, -1));
        arrowIn(upDown ? kDown : kRight, second, UPoint(-1, -1));
        return true;
    }
    URect local;
    getLocalRect(local);
    const bool pressed = getValue()->getValue() != 0;
    face(local, pressed ? kUpDownPressedFace : kUpDownFace);
    int32 direction = 0;
    // The first bit found wins, in the order up, down, left, right: up together with left shows
    // up.
    for (int32 bit : {kUp, kDown, kLeft, kRight})
        if (getStyle() & bit)
        {
            direction = bit;
            break;
        }
    // Pressing moves the arrow one pixel right and one down from its resting place.
    arrowIn(direction, local, pressed ? UPoint(1, 0) : UPoint(0, -1));
    return true;
}

bool UUpDownBox::redraw(const URect& rect)
{
    if (isTransparent())
        return true;
    return UControl::redraw(rect);
}

void UUpDownBox::drawPressedFace(const URect& rect)
{
    if (isTransparent())
        return;
    UScheme* scheme = upDownScheme(this);
    if (!scheme)
        return;
    UDrawPort port(this);
    scheme->drawElement(port, rect, kUpDownPressedFace, nullptr);
}

bool UUpDownBox::pressSingle()
{
    URect local;
    getLocalRect(local);
    drawPressedFace(local);
    UValue* value = getValue();
    // Held through the loop, because the edits may lead others to let go of the value while it is
    // still needed for the last edit.
    value->addRef();
    value->edit(value->getMax());
    // The first pulse is due 300 ms after the press, each later one 50 ms after the pulse before
    // has finished, so slow handlers delay pulses instead of piling them up.
    double pulse = upDownNow() + kFirstPulseDelay / 1000.0;
    while (UMouseTracking::isButtonDown())
    {
        UMouseTracking::pause();
        if ((getStyle() & kRepeat) && upDownNow() >= pulse)
        {
            // The owner sees one more press.
            value->edit(value->getMin());
            value->edit(value->getMax());
            pulse = upDownNow() + kPulseDelay / 1000.0;
        }
    }
    // Brings the value back to its minimum on release, with or without pulses.
    value->edit(value->getMin());
    value->release();
    return true;
}

bool UUpDownBox::pressPair(const UPoint& where)
{
    UValue* value = getValue();
    value->addRef();
    // Due at once, so the first pass steps without waiting. Held over one half, the value steps at
    // about 0, 200, 250 and 300 ms.
    double next = upDownNow();
    int32 delay = kFirstStepDelay;
    UPoint mouse = where;
    for (;;)
    {
        // Looked up anew on each pass: dragging to the other half reverses the steps, and outside
        // both halves they stop until the mouse returns.
        const int32 direction = halfAt(mouse);
        if (direction != 0)
        {
            URect first;
            URect second;
            getHalves(first, second);
            const bool inFirst = first.pointInside(mouse);
            drawPressedFace(inFirst ? first : second);
            if (upDownNow() >= next)
            {
                if (direction > 0)
                    increment();
                else
                    decrement();
                next = upDownNow() + delay / 1000.0;
                delay = kStepDelay;
            }
        }
        getMousePosition(mouse);
        // Tested after the step, so even a click already released by now has stepped once.
        if (!UMouseTracking::isButtonDown())
            break;
        UMouseTracking::pause();
    }
    // Clears the pressed face painted during the loop; a transparent box painted none.
    if (!isTransparent())
        invalidateAll();
    value->release();
    return true;
}

bool UUpDownBox::onMouseDown(const UPoint& where)
{
    // A pair bit wins over the single form's arrow bits.
    return isPairForm() ? pressPair(where) : pressSingle();
}
