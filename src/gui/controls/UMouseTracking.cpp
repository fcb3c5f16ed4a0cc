/*
 * Wraps the platform's mouse state for loops that poll while a button is held.
 */
#include "gui/controls/UMouseTracking.h"

#include <cstdlib>

#include "frame/UController.h"
#include "platform/window/InputState.h"

bool UMouseTracking::isButtonDown()
{
    return tw::platform::getCurrentEventButtonState() != 0;
}

bool UMouseTracking::isDrag(const UPoint& from, const UPoint& to)
{
    // Each axis is tested alone: 4 across and 4 down is still a click, 5 on either axis is a drag.
    return std::abs(to.h - from.h) > kClickSlop || std::abs(to.v - from.v) > kClickSlop;
}

UPoint UMouseTracking::getGlobalMouse()
{
    const tw::platform::ShortPoint point = tw::platform::getGlobalMouse();
    return UPoint(point.h, point.v);
}

void UMouseTracking::pause()
{
    UController::updateModifiers();
    UController::sleep(kPollMilliseconds);
}
