/*
 * Paints a scroll bar from a collection of bitmaps and turns presses, drags and wheel turns into
 * edits of the bound value. computeThumb derives the range and the thumb from the value and the
 * track length, and both draw and onMouseDown build on it; draw also refreshes the track length
 * and the arrows-only state that onMouseDown reads. A press on an enabled bar stays in a loop
 * inside onMouseDown until the button comes up. Vertical and horizontal bars share the code, with
 * roleIndex, alongOf and span hiding the direction.
 */
#include "gui/controls/UBitmapScrollBar.h"

#include <cmath>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/controls/UScrollValue.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/values/UValue.h"
#include "gui/views/UWindow.h"
#include "platform/window/EventManager.h"

namespace {

// Positions of the vertical bar's bitmaps in the collection; roleIndex turns them into the
// horizontal ones.
constexpr int32 kScrollBarFirstArrow = 0;
constexpr int32 kScrollBarSecondArrow = 1;
constexpr int32 kScrollBarTrack = 2;
constexpr int32 kScrollBarThumbMiddle = 3;
constexpr int32 kScrollBarThumbStart = 4;
constexpr int32 kScrollBarThumbEnd = 5;
constexpr int32 kScrollBarTrackStart = 12;
constexpr int32 kScrollBarTrackEnd = 13;
// A collection this long carries the track caps.
constexpr int32 kScrollBarCapsCount = 13;
// Ranges longer than this wheel in fractions, shorter ones in steps.
constexpr int64 kScrollBarContinuousRange = 149;

// Tells on which side of an edge a point lies; onMouseDown compares two such signs to see a
// crossing.
int32 signOf(int64 n)
{
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}

int32 clampToInt32(double x)
{
    // Converting a double outside the int32 range is undefined, so both ends are caught first. The
    // negated test also catches a NaN, which compares false with everything.
    if (!(x > double(INT32_MIN)))
        return INT32_MIN;
    return x < double(INT32_MAX) ? int32(x) : INT32_MAX;
}

}  // namespace

UBitmapScrollBar::UBitmapScrollBar(const URect& frame, UBitmapCollection* collection, int32 barStyle, UValue* value,
                                   int32 minMiddle, int32 mode)
    : UControl(frame, nullptr, value ? value : new UScrollValue), minThumbMiddle(minMiddle), transferMode(mode),
      bitmaps(collection)
{
    // A value made here still carries its creation reference, which is given up so that the
    // control alone keeps the value alive.
    if (!value)
        getValue()->release();
    if (bitmaps)
        bitmaps->addRef();
    // The caps bit follows from the collection's length, so it has to be set before the style is
    // stored.
    if (bitmaps && bitmaps->getCount() >= kScrollBarCapsCount)
        barStyle |= kTrackCaps;
    setStyle(barStyle);
    vertical = (barStyle & kVertical) != 0;
    URect narrowed(getFrame());
    if (UBitmap* arrow = roleBitmap(kScrollBarFirstArrow))
    {
        thickness = int16(vertical ? arrow->getWidth() : arrow->getHeight());
        // The arrow bitmap holds two pictures, normal and pressed, one after the other along the
        // bar, hence the half. A vertical arrow of 16 × 32 gives a thickness of 16 and an arrow
        // length of 16.
        arrowLength = int16((vertical ? arrow->getHeight() : arrow->getWidth()) / 2);
        // The frame is only ever narrowed to the arrow's thickness, never widened.
        if (vertical && thickness < narrowed.getWidth())
            narrowed.right = narrowed.left + thickness;
        else if (!vertical && thickness < narrowed.getHeight())
            narrowed.bottom = narrowed.top + thickness;
        if (narrowed != getFrame())
            setFrame(narrowed, false);
    }
    const int32 along = vertical ? getFrame().getHeight() : getFrame().getWidth();
    // A bar 200 long with arrows of 16 has a track of 168. A length of 0 is raised to 1.
    trackLength = along - 2 * arrowLength;
    if (trackLength == 0)
        trackLength = 1;
    // A bar shorter than its arrows still steps by whole units.
    const int64 steps = trackLength > 0 ? (int64(getValue()->getMax()) - getValue()->getMin()) / trackLength : 0;
    // One line step is about the value change for one unit of track: a range of 1000 on a track of
    // 168 gives 5, and a page step of 25. The upper limit keeps the page step, five times as
    // large, within int32. A UScrollValue replaces both steps in update.
    lineStep = steps < 1 ? 1 : (steps > INT32_MAX / 5 ? INT32_MAX / 5 : int32(steps));
    pageStep = 5 * lineStep;
}

UBitmapScrollBar::~UBitmapScrollBar()
{
    if (bitmaps)
        bitmaps->release();
}

CmObject* UBitmapScrollBar::clone() const
{
    auto* copy = new UBitmapScrollBar(getFrame(), bitmaps, getStyle(), getValue(), minThumbMiddle, transferMode);
    // The constructor works the steps out afresh from the range, so the ones in force, perhaps
    // taken from a UScrollValue, are copied afterwards.
    copy->lineStep = lineStep;
    copy->pageStep = pageStep;
    return copy;
}

int32 UBitmapScrollBar::getRange() const
{
    const int64 span = int64(getValue()->getMax()) - getValue()->getMin();
    // The span is limited instead of wrapping: a value using the whole int32 range reports
    // INT32_MAX.
    return span > INT32_MAX ? INT32_MAX : (span < INT32_MIN ? INT32_MIN : int32(span));
}

int32 UBitmapScrollBar::roleIndex(int32 verticalIndex) const
{
    if (vertical)
        return verticalIndex;
    // The collection holds six vertical and six horizontal bitmaps, then two vertical and two
    // horizontal track caps. The thumb middle is 3 or 9, the track start 12 or 14.
    if (verticalIndex >= kScrollBarTrackStart)
        return verticalIndex + 2;
    return verticalIndex + 6;
}

UBitmap* UBitmapScrollBar::roleBitmap(int32 verticalIndex) const
{
    return bitmaps ? bitmaps->getAt(roleIndex(verticalIndex)) : nullptr;
}

int32 UBitmapScrollBar::alongOf(const UBitmap* bitmap) const
{
    // A missing bitmap counts as length 0, so callers can add up caps without testing for them.
    if (!bitmap)
        return 0;
    return vertical ? bitmap->getHeight() : bitmap->getWidth();
}

URect UBitmapScrollBar::span(int32 start, int32 end) const
{
    // Covers the full thickness of the bar between two positions along it.
    return vertical ? URect(0, start, getWidth(), end) : URect(start, 0, end, getHeight());
}

// Sets range, thumbLength and noThumb as well as returning the rectangle, so it has to run again
// after each change of the value or the track before those fields are used.
URect UBitmapScrollBar::computeThumb()
{
    range = getRange();
    // A value that is no UScrollValue has no visible size and counts as showing one unit.
    double visible = 1.0;
    if (getValue()->isKindOf("UScrollValue"))
        visible = double(static_cast<UScrollValue*>(getValue())->getVisibleSize());
    // A visible size that cancels the range would divide by nothing.
    if (range == 0 || !(visible + double(range) > 0.0))
        thumbLength = trackLength;
    else
        thumbLength = clampToInt32(double(trackLength) * visible / (visible + double(range)));
    // The thumb never gets shorter than its two caps and the smallest middle, so the caps do not
    // overlap.
    const int32 shortest =
        alongOf(roleBitmap(kScrollBarThumbStart)) + alongOf(roleBitmap(kScrollBarThumbEnd)) + minThumbMiddle;
    if (thumbLength < shortest)
        thumbLength = shortest;
    // With no room to move or nothing to scroll there is no thumb. The whole bar is returned, and
    // thumbLength is at least trackLength, which is how the drag code recognises the case.
    if (trackLength - thumbLength < 1 || range < 1)
    {
        noThumb = true;
        thumbLength = trackLength + (trackLength & 1);
        return URect(0, 0, getWidth(), getHeight());
    }
    noThumb = false;
    const double offset = double(int64(getValue()->getValue()) - getValue()->getMin());
    // The offset is spread over the free track. Continuing the example with arrows of 16, an
    // offset of 75 gives 75 * 126 / 150 + 16 = 79, so the thumb covers 79 to 121. Both divisors
    // are at least 1 after the test above.
    const int32 start =
        clampToInt32(offset * double(trackLength - thumbLength) / double(range) + double(arrowLength) + 0.5);
    return span(start, start + thumbLength);
}

void UBitmapScrollBar::update(CmObject* subject, int32 code)
{
    if (subject == getValue() && subject->isKindOf("UScrollValue"))
    {
        auto* scroll = static_cast<UScrollValue*>(subject);
        // The steps are taken over before the base class handles the message.
        lineStep = scroll->getLineStep();
        pageStep = scroll->getPageStep();
    }
    UControl::update(subject, code);
}

int32 UBitmapScrollBar::notify(FMessage* message)
{
    if (!message || !message->is("Wheel"))
        return UControl::notify(message);
    UValue* value = getValue();
    // The wheel message is answered with 1 although nothing changes.
    if (!value->isEnabled() || value->getKind() == UValue::kSwitchKind)
        return 1;
    int64 distance = message->getIntAttr("Distance");
    // A choice list runs the other way, and so does a vertical bar. For a list on a vertical bar
    // the two turns cancel out: a distance of 3 stays 3 and increments, while a plain value on
    // that bar decrements.
    if (value->getKind() == UValue::kChoiceListKind)
        distance = -distance;
    if (vertical)
        distance = -distance;
    if (int64(value->getMax()) - value->getMin() > kScrollBarContinuousRange)
    {
        // Long ranges move by a share of the range: a distance of 3 is 3 percent, or 0.6 percent
        // with the modifier bit set. The result is held within 0 to 1 before it is stored.
        const float step = (UController::getKeyModifiers() & 1) ? 0.002f : 0.01f;
        float x = value->getNormalized() + float(distance) * step;
        x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
        value->setNormalized(x);
        value->edit(value->getValue());
    }
    else if (distance < 0)
        value->decrement();
    else
        value->increment();
    return 1;
}

void UBitmapScrollBar::drawArrow(UDrawPort& port, int32 which, const URect& rect)
{
    UBitmap* arrow = roleBitmap(which == 0 ? kScrollBarFirstArrow : kScrollBarSecondArrow);
    if (!arrow)
        return;
    const bool pressed = pressedPart == (which == 0 ? kFirstArrow : kSecondArrow);
    const int32 half = alongOf(arrow) / 2;
    // The second half of the bitmap is the pressed picture: for a 16 × 32 arrow the source is 0,
    // 16, 16, 32.
    const int32 start = pressed ? half : 0;
    const URect source =
        vertical ? URect(0, start, arrow->getWidth(), start + half) : URect(start, 0, start + half, arrow->getHeight());
    port.drawBitmapRect(arrow, source, rect, int16(transferMode));
}

void UBitmapScrollBar::drawTrack(UDrawPort& port, int32 segment, const URect& thumb)
{
    // The track reaches one unit into the second arrow's place; draw paints the arrows last, so
    // they cover it.
    URect track = span(arrowLength, extent() - arrowLength + 1);
    if (getStyle() & kTrackCaps)
    {
        UBitmap* startCap = roleBitmap(kScrollBarTrackStart);
        if (startCap)
        {
            port.drawBitmap(startCap, vertical ? UPoint(0, track.top) : UPoint(track.left, 0), int16(transferMode));
            const int32 cap = alongOf(startCap);
            if (vertical)
                track.inset(0, cap);
            else
                track.inset(cap, 0);
        }
        if (UBitmap* endCap = roleBitmap(kScrollBarTrackEnd))
            port.drawBitmap(endCap, vertical ? UPoint(0, track.bottom - 1) : UPoint(track.right - 1, 0),
                            int16(transferMode));
    }
    // With a thumb the track is painted in two calls, up to the thumb's start and from its end,
    // which leaves the thumb's own place unpainted. kNoPart paints it in one piece.
    if (segment != kNoPart && thumb.getWidth() > 0 && thumb.getHeight() > 0)
    {
        if (segment == kTrackBefore)
            (vertical ? track.bottom : track.right) = startOf(thumb);
        else
            (vertical ? track.top : track.left) = endOf(thumb);
    }
    UBitmap* trackBitmap = roleBitmap(kScrollBarTrack);
    // A segment squeezed to nothing, such as the one before a thumb at the very start, is skipped.
    if (!trackBitmap || track.getWidth() <= 0 || track.getHeight() <= 0)
        return;
    bitmaps->select(roleIndex(kScrollBarTrack));
    port.drawBitmapRect(trackBitmap, URect(0, 0, trackBitmap->getWidth(), trackBitmap->getHeight()), track,
                        int16(transferMode));
}

// The rectangle is taken by value because each cap cuts its own length off it; the middle bitmap
// then fills what is left. A thumb of 42 with two caps of 6 leaves 30.
void UBitmapScrollBar::drawThumb(UDrawPort& port, URect thumb)
{
    if (UBitmap* startCap = roleBitmap(kScrollBarThumbStart))
    {
        port.drawBitmap(startCap, UPoint(thumb.left, thumb.top), int16(transferMode));
        (vertical ? thumb.top : thumb.left) += alongOf(startCap);
    }
    if (UBitmap* endCap = roleBitmap(kScrollBarThumbEnd))
    {
        const int32 cap = alongOf(endCap);
        port.drawBitmap(endCap, vertical ? UPoint(thumb.left, thumb.bottom - cap) : UPoint(thumb.right - cap, thumb.top),
                        int16(transferMode));
        (vertical ? thumb.bottom : thumb.right) -= cap;
    }
    UBitmap* middle = roleBitmap(kScrollBarThumbMiddle);
    if (!middle || thumb.getWidth() <= 0 || thumb.getHeight() <= 0)
        return;
    bitmaps->select(roleIndex(kScrollBarThumbMiddle));
    port.drawBitmapRect(middle, URect(0, 0, middle->getWidth(), middle->getHeight()), thumb, int16(transferMode));
}

// Paints the whole bar whatever rectangle is asked for.
bool UBitmapScrollBar::draw(const URect&)
{
    UDrawPort port(this);
    const int32 length = extent();
    // The length is worked out again at every drawing, as the bar may have been resized since the
    // constructor ran.
    trackLength = length - 2 * arrowLength;
    if (trackLength < 1)
    {
        // No room for a track: the two arrows share the bar.
        arrowsOnly = true;
        drawArrow(port, 0, span(0, length / 2));
        drawArrow(port, 1, span(length / 2, length));
        return true;
    }
    arrowsOnly = false;
    if (getValue()->isEnabled())
    {
        const URect thumb = computeThumb();
        if (noThumb)
            drawTrack(port, kNoPart, thumb);
        else
        {
            drawTrack(port, kTrackBefore, thumb);
            drawTrack(port, kTrackAfter, thumb);
            drawThumb(port, thumb);
        }
    }
    else
        drawTrack(port, kNoPart, URect());
    drawArrow(port, 0, span(0, arrowLength));
    drawArrow(port, 1, span(length - arrowLength, length));
    return true;
}

bool UBitmapScrollBar::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    if (isDrawingDeferred())
    {
        // While drawing is deferred the area is only marked, and the later repaint does the work.
        invalidate(rect);
        return true;
    }
    UBitmap* track = roleBitmap(kScrollBarTrack);
    if (!track || !track->hasTransparentColor())
        return draw(rect);
    // A transparent track shows what lies behind the bar.
    invalidate(rect);
    if (UWindow* window = getControlWindow())
        window->redrawWindow(true);
    return true;
}

void UBitmapScrollBar::tellWindow(const char* id)
{
    if (UWindow* window = getControlWindow())
    {
        FMessage message(id);
        window->notify(&message);
    }
}

bool UBitmapScrollBar::onMouseDown(const UPoint& point)
{
    const int32 length = extent();
    // Without a track the arrows share the bar, so each answers for half of it, rounded: a length
    // of 15 gives 8.
    const int32 arrowHit = arrowsOnly ? int32(double(length) * 0.5 + 0.5) : arrowLength;
    URect thumb = computeThumb();
    UValue* value = getValue();
    if (!value->isEnabled())
        return true;
    enum class Mode
    {
        StepBack,
        StepForward,
        PageBack,
        PageForward,
        Drag
    };
    const int32 at = along(point);
    Mode mode = Mode::Drag;
    int32 grab = 0;
    // The arrows are tested before the thumb, because without a real thumb its rectangle covers
    // the whole bar and would take their clicks.
    if (at >= 0 && at < arrowHit)
    {
        pressedPart = kFirstArrow;
        mode = Mode::StepBack;
    }
    else if (at >= length - arrowHit && at < length)
    {
        pressedPart = kSecondArrow;
        mode = Mode::StepForward;
    }
    else if (at >= startOf(thumb) && at < endOf(thumb))
        grab = at - startOf(thumb);
    else if (at < startOf(thumb))
    {
        pressedPart = kTrackBefore;
        mode = Mode::PageBack;
    }
    else
    {
        pressedPart = kTrackAfter;
        mode = Mode::PageForward;
    }

    // The value may lose its other holders while the owner hears of a step.
    value->addRef();
    tellWindow(vertical ? "VerticalScroll" : "HorizontalScroll");
    // The target is kept in 64 bits because a step added near the end of the int32 range would
    // overflow; it is limited again before each edit.
    int64 target = value->getValue();
    int64 lastTarget = target;
    UController* controller = UController::getController();
    // Mouse tracking stays suspended while this loop polls the mouse itself, and is resumed after
    // it.
    if (controller)
        controller->suspendMouseTracking(true);
    int32 delay = kFirstRepeatDelay;
    UPoint mouse = point;
    while (UMouseTracking::isButtonDown())
    {
        // The time is taken before the edit, so the time spent on editing and redrawing counts
        // towards the repeat delay.
        const double started = tw::platform::getCurrentEventTime();
        const int32 oldPos = along(mouse);
        const URect oldThumb = thumb;
        switch (mode)
        {
        case Mode::PageBack:
            target -= pageStep;
            break;
        case Mode::PageForward:
            target += pageStep;
            break;
        case Mode::StepForward:
            target += lineStep;
            break;
        case Mode::StepBack:
            target -= lineStep;
            break;
        case Mode::Drag:
            pressedPart = kThumb;
            // The inverse of computeThumb's position. With the mouse at 100, a grab of 21, arrows
            // of 16, a range of 150 and 126 of free track, (100 - 21 - 16) * 150 / 126 = 75 above
            // the minimum. The test keeps the divisor above 0; without free track the middle of
            // the range is chosen.
            if (thumbLength < trackLength)
                target = value->limit(clampToInt32(double(value->getMin()) +
                                                   double(int64(along(mouse)) - grab - arrowLength) * double(range) /
                                                       double(trackLength - thumbLength) +
                                                   0.5));
            else
                target = value->limit(clampToInt32(double(value->getMin()) + double(range) / 2.0 + 0.5));
            break;
        }
        target = target < INT32_MIN ? INT32_MIN : (target > INT32_MAX ? INT32_MAX : target);
        // An unchanged target is not edited again, so holding the mouse still during a drag sends
        // no further edits.
        if (target != lastTarget)
        {
            value->edit(int32(target));
            thumb = computeThumb();
            lastTarget = target;
        }
        UController::updateModifiers();
        getMousePosition(mouse);
        // A drag follows the mouse at the polling pace and skips the repeat delay.
        if (mode == Mode::Drag)
        {
            UMouseTracking::pause();
            continue;
        }
        const int32 newPos = along(mouse);
        // The edge facing the mouse matters: the thumb's start when paging back, its end when
        // paging forward.
        const bool fromTop = pressedPart == kTrackBefore;
        const int32 newEdge = fromTop ? startOf(thumb) : endOf(thumb);
        const int32 oldEdge = fromTop ? startOf(oldThumb) : endOf(oldThumb);
        // Either the mouse has crossed the edge or the edge has passed the mouse. With the mouse
        // at 100 and the thumb's end going from 90 to 110, the sign changes from 1 to -1 and
        // paging stops; otherwise the thumb would run on past the pointer.
        if ((pressedPart == kTrackBefore || pressedPart == kTrackAfter) &&
            (signOf(int64(oldPos) - newEdge) != signOf(int64(newPos) - newEdge) ||
             signOf(int64(newPos) - newEdge) != signOf(int64(newPos) - oldEdge)))
        {
            // The thumb has reached the mouse: from here the mouse drags it.
            pressedPart = kThumb;
            grab = newPos - startOf(thumb);
            mode = Mode::Drag;
        }
        redraw(getBounds());
        waitForRepeat(started, delay);
        // Only the first wait uses the first delay; from here on the repeats follow each other at
        // the repeat delay.
        delay = kRepeatDelay;
    }
    if (controller)
        controller->suspendMouseTracking(false);
    // The pressed part is cleared before the redraw, so that a pressed arrow returns to its normal
    // picture.
    pressedPart = kNoPart;
    redraw(getBounds());
    tellWindow("ScrollDone");
    // Gives back the reference taken before the loop, after the last use of the value.
    value->release();
    return true;
}

void UBitmapScrollBar::waitForRepeat(double started, int32 delay)
{
    // The controller's tick clock counts sixtieths of a second, too coarse
    // for a 20 ms repeat: the event clock measures the wait.
    const double deadline = started + double(delay) / 1000.0;
    // The wait ends early when the button comes up, so the loop in onMouseDown can stop without
    // sitting out the delay.
    while (UMouseTracking::isButtonDown())
    {
        const double remaining = deadline - tw::platform::getCurrentEventTime();
        if (remaining <= 0.0)
            break;
        UController::updateModifiers();
        // Rounding up turns a rest below one millisecond into 1 instead of 0, so the loop does not
        // spin without sleeping. Longer rests are cut into slices of the polling time to notice a
        // release soon.
        const auto slice = int32(std::ceil(remaining * 1000.0));
        UController::sleep(slice < UMouseTracking::kPollMilliseconds ? slice : UMouseTracking::kPollMilliseconds);
    }
}

bool UBitmapScrollBar::onSizeChanged(const URect& oldBounds)
{
    // The arrows, track and thumb are all placed from the bar's length, so a new size makes the
    // whole picture stale.
    invalidateAll();
    return UControl::onSizeChanged(oldBounds);
}

void UBitmapScrollBar::syncBounds()
{
    UBitmap* track = roleBitmap(kScrollBarTrack);
    if (!track)
    {
        UControl::syncBounds();
        return;
    }
    const URect& frame = getFrame();
    // The length follows the frame, but the thickness is the track bitmap's: a vertical frame of
    // 20 × 200 with a track bitmap 16 wide gets bounds of 16 × 200.
    setBounds(vertical ? URect(0, 0, track->getWidth(), frame.getHeight()) : URect(0, 0, frame.getWidth(), track->getHeight()));
}
