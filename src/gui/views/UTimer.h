#pragma once
#include "core/CmObject.h"
#include "platform/window/EventManager.h"

// A repeating timer on the main thread: every period milliseconds (the first
// time one period after creation) the application controller sends the
// message "Timer" with the object attribute "Timer" (this timer) to the
// target. It runs from construction to destruction; release gives it back
// through the controller, and the last reference stops it. A timer whose
// event-loop timer could not be installed never fires (isRunning false).
// Made by UController::createTimer. Main thread only.
class UTimer : public CmObject
{
public:
    UTimer(CmObject* target, int32 timerId, uint32 period);
    ~UTimer() override;
    UTimer(const UTimer&) = delete;
    UTimer& operator=(const UTimer&) = delete;

    const char* getClassName() const override { return "UTimer"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return nullptr; }

    int32 release() override;
    int32 notify(FMessage* message) override;
    bool isRunning() const { return timer != nullptr; }

    CmObject* getTarget() const { return target; }
    int32 getTimerId() const { return timerId; }
    uint32 getPeriod() const { return period; }

private:
    static void onFire(tw::platform::EventLoopTimerRef timer, void* userData);

    CmObject* target = nullptr;
    int32 timerId = 0;
    uint32 period = 0;
    tw::platform::EventLoopTimerRef timer = nullptr;
};
