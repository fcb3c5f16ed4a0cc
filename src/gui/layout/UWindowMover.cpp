/*
 * Turns mouse clicks in a window into moves and resizes. onMouseDown tries a resize first and
 * falls back to a move. resize and drag keep control in loops of their own, while beginMove only
 * records the distance between pointer and window, which later trackMove calls apply until
 * endMove. That move state sits in the mover, not in the window, so one move can be under way at a
 * time.
 */
#include "gui/layout/UWindowMover.h"

#include <algorithm>
#include <array>

#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/EventManager.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowGeometry.h"

namespace tp = tw::platform;

namespace {

UWindowMover* applicationMover = nullptr;

constexpr uint32 kFramelessResizable = UWindow::kNoTitleBar | UWindow::kResizable;

// Frameless, resizable by the program's rule, with no native grow box that
// would resize it itself, and not filling the screen.
bool qualifiesForResize(UWindow* window)
{
    // Both style bits must be set, hence the comparison with the whole mask.
    if (!window || (window->getStyle() & kFramelessResizable) != kFramelessResizable || window->isMaximized())
        return false;
    tp::WindowRef native = window->getWindowRef();
    // Without a native window there can be no native grow box, so the window qualifies.
    return !native || !tp::findViewById(tp::getRootView(native), tp::kViewWindowGrowBoxId);
}

// One edge of a resize: the edge being dragged moves by delta, then the
// length is held within its limits by moving that same edge again.
void resizeEdge(int32& low, int32& high, int32 direction, int32 delta, int32 minimum, int32 maximum)
{
    if (direction < 0)
        low += delta;
    else if (direction > 0)
        high += delta;
    else
        return;
    // With low 100, high 300, direction -1, delta 150 and minimum 80, low moves to 250, the length
    // of 50 is raised to 80 and low ends at 220; high stays at 300. An edge dragged past the
    // opposite one gives a negative length, which a minimum of 0 or more catches here too.
    int32 length = high - low;
    if (length < minimum)
        length = minimum;
    else if (maximum > 0 && length > maximum)
        length = maximum;
    if (direction < 0)
        low = high - length;
    else
        high = low + length;
}

// Sets the mover-dragging flag for the life of a scope.
class MoverDragging
{
public:
    // The former value is kept, so an inner scope does not clear the flag for an outer one.
    MoverDragging() : was(UWindow::isMoverDragging()) { UWindow::setMoverDragging(true); }
    ~MoverDragging() { UWindow::setMoverDragging(was); }
    MoverDragging(const MoverDragging&) = delete;
    MoverDragging& operator=(const MoverDragging&) = delete;

private:
    bool was;
};

}  // namespace

UWindowMover::UWindowMover() = default;

UWindowMover::~UWindowMover()
{
    // A mover that setMover has already replaced must not clear its successor.
    if (applicationMover == this)
        applicationMover = nullptr;
}

CmObject* UWindowMover::clone() const
{
    // Movers are not copied; the answer is null.
    return nullptr;
}

UWindowMover* UWindowMover::getMover()
{
    return applicationMover;
}

void UWindowMover::setMover(UWindowMover* mover)
{
    applicationMover = mover;
}

bool UWindowMover::canResize(UWindow* window, const UPoint&)
{
    return qualifiesForResize(window);
}

void UWindowMover::getResizeDirection(UView* view, const UPoint& point, int32& x, int32& y) const
{
    x = 0;
    y = 0;
    if (!view)
        return;
    // With a margin of 5 and a width of 200, 0 to 4 is the left edge and 196 upwards the right
    // one. In a view narrower than both margins the left edge wins, as the top does below.
    if (point.h < margin.h)
        x = -1;
    else if (point.h > view->getWidth() - margin.h)
        x = 1;
    if (point.v < margin.v)
        y = -1;
    else if (point.v > view->getHeight() - margin.v)
        y = 1;
}

bool UWindowMover::onMouseDown(UWindow* window)
{
    if (!window || UController::getEventMouseButtons() != 1)
        return false;
    if (qualifiesForResize(window)) {
        UPoint where;
        UController::getMouseLocation(where);
        window->globalToLocal(where);
        int32 x = 0;
        int32 y = 0;
        getResizeDirection(window, where, x, y);
        // Away from the edges both directions are 0 and resize answers false, so the click can
        // still start a move.
        if (resize(window, x, y))
            return true;
    }
    if (window->getStyle() & UWindow::kMovedByContent) {
        beginMove(window);
        return true;
    }
    return false;
}

void UWindowMover::beginMove(UWindow* window)
{
    if (!window || !isEnabled())
        return;
    UPoint mouse;
    UController::getLastMousePosition(mouse);
    UPoint position;
    window->getPosition(position);
    flags |= kMoving;
    // A window at (100, 50) clicked at (130, 60) gives (-30, -10); with the pointer at (200, 100)
    // trackMove then puts it at (170, 90).
    offset = UPoint(position.h - mouse.h, position.v - mouse.v);
    // Drags then reach old-style windows too, which route them to trackMove.
    UWindowEventHandler::addWindowDragEvents(window);
    trackMove(window);
}

void UWindowMover::trackMove(UWindow* window)
{
    if (!window || !isMoving())
        return;
    UPoint mouse;
    UController::getLastMousePosition(mouse);
    // The pointer's reference point stays on the desktop, so a window cannot
    // be dragged out of reach.
    const URect& desktop = UDesktop::getDesktopRect();
    // An empty desktop would give clamp an upper bound below its lower one, which is undefined, so
    // the pointer is then left as it is.
    if (desktop.getWidth() > 0 && desktop.getHeight() > 0) {
        mouse.h = std::clamp(mouse.h, desktop.left, desktop.right - 1);
        mouse.v = std::clamp(mouse.v, desktop.top, desktop.bottom - 1);
    }
    // Must outlive the setPosition call, so that the flag is set for whatever that call runs.
    const MoverDragging dragging;
    window->setPosition(UPoint(mouse.h + offset.h, mouse.v + offset.v));
}

void UWindowMover::endMove(UWindow* window)
{
    // Without a move from beginMove there are no drag events to take away.
    if (!isMoving())
        return;
    flags &= ~kMoving;
    UWindowEventHandler::removeWindowDragEvents(window);
}

URect UWindowMover::resizedFrame(const URect& start, const URect& limits, int32 directionX, int32 directionY,
                                 const UPoint& delta)
{
    URect frame(start);
    resizeEdge(frame.left, frame.right, directionX, delta.h, limits.left, limits.right);
    resizeEdge(frame.top, frame.bottom, directionY, delta.v, limits.top, limits.bottom);
    return frame;
}

bool UWindowMover::resize(UWindow* window, int32 directionX, int32 directionY)
{
    if (!window || (directionX == 0 && directionY == 0))
        return false;
    // Each step is computed from this frame and startMouse, not from the step before, so a pointer
    // that overshoots a limit and returns meets the edge where it left it.
    const URect start(window->getFrame());
    URect limits;
    window->getSizeLimits(limits);
    const UPoint startMouse = UMouseTracking::getGlobalMouse();
    UPoint last = startMouse;
    window->addRef();  // the loop runs the idle step, which may close it
    window->onResizeStart();
    while (UMouseTracking::isButtonDown()) {
        if (UController::isUserCancel()) {
            window->setFrame(start, true);
            break;
        }
        const UPoint mouse = UMouseTracking::getGlobalMouse();
        // An unmoved pointer costs a pause instead of another frame change.
        if (mouse.h == last.h && mouse.v == last.v) {
            UMouseTracking::pause();
            continue;
        }
        const URect next =
            resizedFrame(start, limits, directionX, directionY, UPoint(mouse.h - startMouse.h, mouse.v - startMouse.v));
        // One screen update for the whole step.
        tp::disableScreenUpdates();
        window->setFrame(next, true);
        last = mouse;
        UController::updateModifiers();
        tp::enableScreenUpdates();
    }
    // A cancelled resize comes through here as well, so onResizeStart gets its counterpart.
    window->onResizeEnd();
    window->setCursor(static_cast<UCursor*>(nullptr));
    // Has to stay the last use of the window, which may go away with this reference.
    window->release();
    return true;
}

bool UWindowMover::disable()
{
    const bool was = isEnabled();
    // Clears kEnabled alone: a move under way goes on, because trackMove and endMove look only at
    // kMoving.
    flags &= ~kEnabled;
    return was;
}

bool UWindowMover::enable()
{
    const bool was = isEnabled();
    flags |= kEnabled;
    return was;
}

bool UWindowMover::drag(UWindow* window)
{
    if (!window)
        return false;
    static constexpr std::array<tp::EventTypeSpec, 2> kDragEvents{{
        {tp::kEventClassMouse, tp::kEventMouseDragged},
        {tp::kEventClassMouse, tp::kEventMouseUp},
    }};
    // From where the button went down (the controller's record of the click).
    UPoint start;
    UController::getMouseLocation(start);
    UPoint origin;
    window->getPosition(origin);
    const tp::EventTime giveUp = tp::getCurrentEventTime() + kLongestDrag;
    for (;;) {
        // The deadline is fixed before the loop and each wait gets what is left of it, so a stream
        // of drag events cannot extend the limit.
        const tp::EventTime left = giveUp - tp::getCurrentEventTime();
        tp::EventRef event = nullptr;
        if (left <= 0 || tp::receiveNextEvent(kDragEvents, left, tp::EventPull::Remove, &event) != tp::noErr || !event)
            break;
        tp::FloatPoint where;
        const bool located = event->get(tp::kEventParamMouseLocation, tp::typeHIPoint, where) == tp::noErr;
        const bool ended = event->getKind() == tp::kEventMouseUp;
        // The event was removed from the queue and is released here, after its location and kind
        // have been read.
        event->release();
        // The button-up event places the window too, before the loop ends; an event without a
        // location leaves it where it is.
        if (located)
            window->setPosition(UPoint(origin.h + int32(where.x) - start.h, origin.v + int32(where.y) - start.v));
        if (ended)
            break;
    }
    return true;
}
