/*
 * Keeps one application-wide mover pointer and moves a window in a blocking loop. The destructor
 * clears the pointer only if it still names the dying object, so a replacement set earlier
 * survives. The drag takes mouse events from the platform queue itself and ends on button-up, a
 * failed receive or the time limit.
 */
#include "gui/dialogs/UWindowMover.h"

#include <array>

#include "frame/UController.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UWindow.h"
#include "platform/window/EventManager.h"
#include "platform/window/WindowGeometry.h"

namespace tp = tw::platform;

namespace {

UWindowMover* applicationMover = nullptr;

}  // namespace

UWindowMover::UWindowMover() = default;

UWindowMover::~UWindowMover()
{
    if (applicationMover == this)
        applicationMover = nullptr;
}

CmObject* UWindowMover::clone() const
{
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
    // The deadline covers the whole drag, not each wait: after 12 seconds, the next wait lasts at
    // most 18.
    const tp::EventTime giveUp = tp::getCurrentEventTime() + kLongestDrag;
    for (;;) {
        const tp::EventTime left = giveUp - tp::getCurrentEventTime();
        tp::EventRef event = nullptr;
        if (left <= 0 || tp::receiveNextEvent(kDragEvents, left, tp::EventPull::Remove, &event) != tp::noErr || !event)
            break;
        tp::FloatPoint where;
        const bool located = event->get(tp::kEventParamMouseLocation, tp::typeHIPoint, where) == tp::noErr;
        const bool ended = event->getKind() == tp::kEventMouseUp;
        event->release();
        // Each position is worked out from the starting point, so errors don't add up: origin 100,
        // click at 40 and pointer at 55 give 115. Button-up also moves the window before the loop
        // ends.
        if (located)
            window->setPosition(UPoint(origin.h + int32(where.x) - start.h, origin.v + int32(where.y) - start.v));
        if (ended)
            break;
    }
    return true;
}
