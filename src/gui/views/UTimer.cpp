/*
 * Ties an event-loop timer to this object's life: the constructor installs it with the object as
 * user data, each firing goes on to the controller, and the destructor removes it.
 */
#include "gui/views/UTimer.h"

#include <cstring>

#include "frame/UController.h"

UTimer::UTimer(CmObject* timerTarget, int32 id, uint32 periodMs) : target(timerTarget), timerId(id), period(periodMs)
{
    // The event loop counts in seconds: a period of 250 becomes 0.25, used both as first delay and
    // as interval.
    const tw::platform::EventTime seconds = double(period) / 1000.0;
    if (tw::platform::installEventLoopTimer(seconds, seconds, onFire, this, &timer) != tw::platform::noErr)
        timer = nullptr;
}

UTimer::~UTimer()
{
    if (timer)
        tw::platform::removeEventLoopTimer(timer);
    timer = nullptr;
}

bool UTimer::isA(const char* name) const
{
    return name && std::strcmp(name, "UTimer") == 0;
}

bool UTimer::isKindOf(const char* name) const
{
    return UTimer::isA(name) || CmObject::isKindOf(name);
}

int32 UTimer::release()
{
    // Timers go back through the controller that made them.
    UController* controller = UController::getController();
    if (!controller)
        return CmObject::release();
    // Worked out before destroyTimer, since the object may be gone when that call returns.
    const int32 remaining = getRefCount() - 1;
    controller->destroyTimer(this);
    return remaining;
}

int32 UTimer::notify(FMessage*)
{
    return 0;
}

void UTimer::onFire(tw::platform::EventLoopTimerRef, void* userData)
{
    if (UController* controller = UController::getController())
        controller->sendTimerMessage(static_cast<UTimer*>(userData));
}
