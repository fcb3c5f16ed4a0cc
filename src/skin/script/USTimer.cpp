/*
 * Calls a script function at intervals. start has the controller create a UTimer that reports to
 * this object; each "Timer" message then arrives in notify, which calls the function and goes on
 * or stops by its answer. A non-null timer means running, and both start and kill rely on that.
 * The function is held as an engine handle, with 0 for none.
 */
#include "skin/script/USTimer.h"

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/views/UTimer.h"
#include "skin/script/FScriptContext.h"

namespace {

IScriptObject* createTimer(const FScriptConstruction* construction)
{
    // The host of the engine context leads back to the script context; a timer made without one
    // never calls its function.
    FScriptContext* context =
        construction && construction->context ? FScriptContext::fromHost(construction->context->getHost()) : nullptr;
    auto* made = new USTimer(context);
    const FScriptArgumentList arguments{construction ? construction->count : 0,
                                        construction ? construction->values : nullptr};
    // Goes through setProperty so that the constructor's period meets the same checks as an
    // assigned one.
    if (const FTaggedValue* period = FScriptObject::argumentAt(&arguments, 0))
        made->setProperty(0, period);
    if (const FTaggedValue* function = FScriptObject::argumentAt(&arguments, 1);
        function && function->functionHandle())
        made->setFunction(function->functionHandle());
    return made;
}

const FScriptPropertyRow kTimerProperties[] = {{0, "period", 0}, {1, "onTimer", 0}};
const FScriptMethodRow kTimerMethods[] = {{0, "start", 0, 0}, {1, "kill", 0, 0}};
const FScriptClassDescription kTimerDescription = {"Timer", &createTimer, 2, kTimerProperties, 2, kTimerMethods};

}  // namespace

USTimer::USTimer(FScriptContext* owner) : context(owner) {}

USTimer::~USTimer()
{
    // Stops the ticks, which would otherwise go to an object that is gone.
    kill();
}

CmObject* USTimer::clone() const
{
    return nullptr;
}

const FScriptClassDescription* USTimer::getDescription()
{
    return &kTimerDescription;
}

int32 USTimer::getProperty(int32 id, FTaggedValue* value)
{
    if (id == 0) {
        setInt(value, period);
    } else if (id == 1 && value) {
        // Cleared first, so that a timer without a function reads as an empty value.
        value->clear();
        if (function) {
            value->flags = FTaggedValue::kFunction;
            value->intValue = function;
        }
    }
    return 0;
}

int32 USTimer::setProperty(int32 id, const FTaggedValue* value)
{
    if (!value)
        return 0;
    if (id == 0) {
        // Zero and values that are no number leave the old period: assigning 0 to a new timer
        // keeps 100. The period is handed over only at start, so a change takes effect at the next
        // one.
        if (value->kind() == FTaggedValue::kInt || value->kind() == FTaggedValue::kFloat)
            if (const uint32 given = readUnsigned(*value))
                period = given;
    } else if (id == 1) {
        function = value->functionHandle();
    }
    return 0;
}

int32 USTimer::invoke(int32 id, const FScriptArgumentList*, FTaggedValue* result)
{
    // start on a running timer makes no second one and gives 1.
    if (id == 0 && !timer) {
        if (!function) {
            if (context && context->getEngineContext())
                context->getEngineContext()->raiseError("Timer::onTimer not assigned!", 0);
            setInt(result, 0);
            return 0;
        }
        if (UController* controller = UController::getController())
            timer = controller->createTimer(this, 0, period);
    } else if (id == 1) {
        kill();
    }
    setInt(result, 1);
    return 0;
}

void USTimer::kill()
{
    if (!timer)
        return;
    UTimer* running = timer;
    // Cleared before the timer is given up, so a kill that comes in meanwhile finds nothing to do
    // and cannot give it up twice.
    timer = nullptr;
    // The controller takes back the timer it made; without a controller the reference is released
    // directly.
    if (UController* controller = UController::getController())
        controller->destroyTimer(running);
    else
        running->CmObject::release();
}

int32 USTimer::notify(FMessage* message)
{
    if (!message || !message->is("Timer"))
        return FScriptObject::notify(message);
    if (!context || !function || !context->getEngineContext())
        return 1;
    // The script may drop the last reference to this object while it runs.
    addRef();
    FTaggedValue answer;
    const FScriptArgumentList none;
    const bool called = context->getEngineContext()->callFunction(0, function, &none, &answer) == 0;
    // The call must succeed and answer a non-zero integer: 1 or -5 goes on, while 0, 1.0, a text
    // or no answer stops the timer.
    const bool goesOn = called && answer.kind() == FTaggedValue::kInt && answer.intValue != 0;
    // goesOn is worked out before this, as answer must not be read once its value is released.
    FScriptContext::releaseValue(answer);
    if (!goesOn)
        kill();
    // This may destroy the object, so it comes after kill and no member may be touched below it.
    release();
    return 1;
}
