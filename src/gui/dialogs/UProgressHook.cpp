/*
 * Forwards progress reports to the bound values and shares out main-thread time between a long
 * operation and the interface. The pass times and counters belong to the whole program, so every
 * hook and every progress value draws on the same throttle. Only processEvents moves the times
 * forward; resetPasses sets them back to zero.
 */
#include "gui/dialogs/UProgressHook.h"

#include "core/FDependencies.h"
#include "frame/UController.h"
#include "gui/values/UValue.h"

namespace {
// Main thread only (processEvents returns at once elsewhere).
uint32 lastFullPass = 0;
uint32 lastLightPass = 0;
int32 fullPasses = 0;
int32 lightPasses = 0;

constexpr uint32 kFullPassInterval = 250;
constexpr uint32 kLightPassInterval = 30;
}  // namespace

UProgressHook::UProgressHook() : abortValue(new UValue) {}

UProgressHook::~UProgressHook()
{
    abortValue->release();
}

void UProgressHook::setText(const char* text)
{
    if (textValue)
        textValue->setText(text);
}

void UProgressHook::setMin(int32 value)
{
    if (progressValue)
        progressValue->setMin(value);
}

void UProgressHook::setMax(int32 value)
{
    if (progressValue)
        progressValue->setMax(value);
}

void UProgressHook::setValue(int32 value)
{
    if (progressValue)
        progressValue->setValue(value);
}

int32 UProgressHook::getValue() const
{
    return progressValue ? progressValue->getValue() : 0;
}

int32 UProgressHook::advance(int32 amount)
{
    if (progressValue)
        progressValue->setValue(progressValue->getValue() + amount);
    return amount;
}

void UProgressHook::setAborted(bool state)
{
    abortValue->setValue(state ? 1 : 0);
}

bool UProgressHook::isAborted() const
{
    return abortValue->getValue() != 0;
}

void UProgressHook::cancel()
{
    if (cancelFlag)
        *cancelFlag = true;
}

void UProgressHook::processEvents()
{
    // The controller's event handling belongs to the main thread: a worker
    // that reports progress must not run it.
    if (!UController::getController() || !UController::isMainThread())
        return;
    const uint32 now = UController::getCurrentTicks();
    // The unsigned difference stays right when the tick counter wraps. With the last full pass at
    // 1000, a call at 1250 is not yet full (250 > 250 fails) and one at 1251 is.
    const bool full = now - lastFullPass > kFullPassInterval || UController::getMouseButtons() != 0;
    // The common case, called for every progress value set: nothing to do.
    if (!full && now - lastLightPass <= kLightPassInterval)
        return;
    // The earlier state is kept and put back at the end, so a caller that had already blocked
    // idling still has it blocked afterwards.
    const bool wasBlocked = UController::blockIdle(true);
    if (full) {
        ++fullPasses;
        // The time is noted before the pending work runs: if that work sets a progress value, the
        // nested call finds a fresh time and does not start another full pass, unless a mouse
        // button is down.
        lastFullPass = now;
        UController::processPending();
    } else {
        ++lightPasses;
        lastLightPass = now;
        if (FDependencies* dependencies = FDependencies::instance())
            dependencies->deliverDeferredChanges(nullptr);
        UController::updateModifiers();
    }
    UController::blockIdle(wasBlocked);
}

void UProgressHook::runIdle()
{
    if (UController::isMainThread() && UController::getController())
        UController::updateModifiers();
}

int32 UProgressHook::countFullPasses()
{
    return fullPasses;
}

int32 UProgressHook::countLightPasses()
{
    return lightPasses;
}

void UProgressHook::resetPasses()
{
    fullPasses = lightPasses = 0;
    lastFullPass = lastLightPass = 0;
}
