#pragma once
// An action run once from the event loop, for tests whose steps happen while
// a control's tracking loop waits (on a display's own connection).
#include <functional>
#include <utility>

#include "platform/window/EventManager.h"

namespace controltest {

class OneShot
{
public:
    OneShot(double seconds, std::function<void()> what) : action(std::move(what))
    {
        tw::platform::installEventLoopTimer(seconds, 0, fire, this, &timer);
    }
    ~OneShot() { tw::platform::removeEventLoopTimer(timer); }
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;

private:
    static void fire(tw::platform::EventLoopTimerRef, void* self) { static_cast<OneShot*>(self)->action(); }
    std::function<void()> action;
    tw::platform::EventLoopTimerRef timer = nullptr;
};

}  // namespace controltest
