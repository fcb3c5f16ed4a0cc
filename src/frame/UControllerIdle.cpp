// The controller's periodic work on the main thread: the idle step (mouse
// tracking, deferred window activation, idle views, "Idle" receivers, idle
// tasks, deferred work), timers, and the millisecond clock.
#include <algorithm>
#include <atomic>
#include <new>

#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "gui/graphics/UPoint.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UTimer.h"
#include "gui/views/UToolTipCollection.h"
#include "gui/views/UView.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/Cursors.h"
#include "platform/window/EventManager.h"
#include "platform/window/InputState.h"

namespace tp = tw::platform;

namespace {

// The idle work runs when it is due within this many milliseconds, and is
// due again this long after it ran.
constexpr int32 kIdleSlack = 5;
constexpr int32 kIdlePeriod = 10;

// File-wide state, shared by every controller. It stops onIdle after the mouse tracking, which
// goes on regardless.
bool idleBlocked = false;
// While set, each idle pass that is due resets the screen saver; allowSystemSleep writes it.
bool reportUserActivity = false;
bool toolTipsEnabled = true;

UPoint currentGlobalMouse()
{
    const tp::ShortPoint global = tp::getGlobalMouse();
    return UPoint(global.h, global.v);
}

}  // namespace

// ---- the idle step -----------------------------------------------------------------------------

int32 UController::onIdle()
{
    // Mouse tracking runs on every call, but only when the mouse moved.
    if (!mouseTrackingSuspended && !blockingWindow && !isBusyCursor()) {
        const UPoint where = currentGlobalMouse();
        // The last position is not updated while tracking is held up, so a move made meanwhile is
        // noticed on the first call afterwards.
        if (where.h != lastIdleMousePosition.h || where.v != lastIdleMousePosition.v) {
            trackMouseAt(where);
            lastIdleMousePosition = where;
        }
    }
    // idleBusy turns away a nested call made by a view, receiver or task that is itself running
    // inside this step.
    if (idleBusy || idleBlocked)
        return 1;

    // Done before the due test, so a window waiting for activation does not also wait for the idle
    // period.
    if (UWindowPlane* plane = takeDeferredActivation()) {
        if (UView* front = plane->getFirstWindow(); front && front->isKindOf("UWindow")) {
            auto* window = static_cast<UWindow*>(front);
            window->setHilite(true);
            // A window that is already the active one only gets its highlight back.
            if (window != activeDocumentWindow)
                window->activate();
        }
    }

    // The signed difference also handles a due time already past. After a run at 1000 the next is
    // due at 1010: a call still at 1000 sees 10 and leaves, one at 1016 sees -6 and runs. When the
    // clock has wrapped, the difference is huge; the due time becomes 0 and the next call runs.
    const uint32 now = getCurrentTicks();
    const auto due = int32(nextIdleDue - now);
    if (due > kIdleSlack) {
        // Far ahead only when the clock wrapped: start over.
        if (due > kIdlePeriod)
            nextIdleDue = 0;
        return 1;
    }
    if (reportUserActivity)
        tp::resetScreenSaver();
    // Counted from now and not from the old due time, so a long delay does not cause a burst of
    // catch-up passes.
    nextIdleDue = now + kIdlePeriod;
    idleBusy = true;

    // The count is read again on each round, so the loop follows a list that changes while a view
    // is called.
    for (int32 i = 0; i < idleViews.getCount(); ++i)
        static_cast<UView*>(idleViews.at(i))->onIdle(int64(now));

    {
        FLock::Holder hold(idleLock);
        // Commands fired from here wait for a later pass of the main loop;
        // the mark goes however the receivers end.
        struct Running
        {
            bool& flag;
            explicit Running(bool& running) : flag(running) { flag = true; }
            ~Running() { flag = false; }
        } running(runningIdleHandlers);
        if (!idleReceivers.isEmpty()) {
            FMessage message("Idle");
            message.setIntAttr("CurrentTicks", int64(int32(now)));
            // The count is read again each time: a receiver may add or
            // remove receivers while it is called.
            for (int32 i = 0; i < idleReceivers.getCount(); ++i)
                if (CmObject* receiver = idleReceivers.at(i))
                    receiver->notify(&message);
        }
        // An index stays usable if the vector reallocates during a call, where an iterator would
        // not. Null entries are skipped.
        for (size_t i = 0; i < idleTasks.size(); ++i)
            if (IIdleHandler* task = idleTasks[i])
                task->onIdle();
    }

    // Clears what the idle work left for release before messages are delivered; the second call
    // below does the same for what the messages and dependency changes leave.
    emptyPendingReleases();
    // Reset before the messages go out, so a message handler that runs its own loop can still get
    // idle passes.
    idleBusy = false;
    if (FMessenger* messenger = FMessenger::instance())
        messenger->processMessages();
    if (FDependencies* dependencies = FDependencies::instance())
        dependencies->deliverDeferredChanges();
    emptyPendingReleases();

    // While the dialog that disables the application is up, pending events are handled here so
    // that the user's cancel can be seen.
    if (isDisableDialogShown()) {
        processPending();
        if (isDisablingCancelled())
            enableApplication();
    }
    return 1;
}

// Returns the old state so that calls can nest: an inner caller that got true puts true back, and
// the outer block stays in force.
bool UController::blockIdle(bool state)
{
    const bool previous = idleBlocked;
    idleBlocked = state;
    return previous;
}

bool UController::isIdleBlocked()
{
    return idleBlocked;
}

// Runs an idle step first, then reads the modifier keys, so the stored state is fresh when the
// caller goes on.
int32 UController::updateModifiers()
{
    if (UController* controller = getController())
        controller->onIdle();
    updateKeyModifiers();
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->flushRedrawEvents();
    return 1;
}

// ---- idle receivers, tasks and views -----------------------------------------------------------

void UController::addIdleHandler(CmObject* handler)
{
    if (!handler)
        return;
    FLock::Holder hold(idleLock);
    // A receiver is listed once however often it is added, so a single removal is enough.
    if (idleReceivers.indexOf(handler) < 0)
        idleReceivers.add(handler);
}

void UController::removeIdleHandler(CmObject* handler)
{
    if (!handler)
        return;
    FLock::Holder hold(idleLock);
    idleReceivers.remove(handler);
}

int32 UController::countIdleHandlers() const
{
    FLock::Holder hold(idleLock);
    return idleReceivers.getCount();
}

// Unlike the receivers, tasks are not checked for duplicates: one added twice runs twice per pass
// and needs two removals.
int32 UController::addIdleTask(IIdleHandler* task)
{
    FLock::Holder hold(idleLock);
    try {
        // Grown in steps of ten entries.
        if (idleTasks.size() == idleTasks.capacity())
            idleTasks.reserve(idleTasks.size() + 10);
        idleTasks.push_back(task);
    } catch (const std::bad_alloc&) {
        // Not registered; the answer stays 0 as the interface promises.
    }
    return 0;
}

// Removes the first matching entry only. The answer is 0 when one was removed and 2 when the task
// was not registered.
int32 UController::removeIdleTask(IIdleHandler* task)
{
    FLock::Holder hold(idleLock);
    const auto found = std::find(idleTasks.begin(), idleTasks.end(), task);
    if (found == idleTasks.end())
        return 2;
    idleTasks.erase(found);
    return 0;
}

int32 UController::countIdleTasks() const
{
    FLock::Holder hold(idleLock);
    return int32(idleTasks.size());
}

// idleViews is used without idleLock, here and in onIdle, so calls belong on the main thread.
// Adding a view twice has no further effect.
void UController::setIdleView(UView* view, bool state)
{
    if (!view)
        return;
    if (!state)
        idleViews.remove(view);
    else if (!idleViews.contains(view))
        idleViews.append(view);
}

// ---- timers ------------------------------------------------------------------------------------

UTimer* UController::createTimer(CmObject* target, int32 timerId, uint32 periodMilliseconds)
{
    // The caller ends the timer through destroyTimer, which releases it instead of deleting it.
    return new UTimer(target, timerId, periodMilliseconds);
}

void UController::destroyTimer(UTimer* timer)
{
    if (timer)
        timer->CmObject::release();
}

// Calls the target directly, before returning. The message lives on the stack, so its address is
// valid only during the call.
void UController::sendTimerMessage(UTimer* timer)
{
    if (!timer || !timer->getTarget())
        return;
    FMessage message("Timer");
    message.setObjectAttr("Timer", timer, 0);
    timer->getTarget()->notify(&message);
}

// ---- mouse tracking ----------------------------------------------------------------------------

void UController::trackMouseAtCurrentPosition()
{
    trackMouseAt(currentGlobalMouse());
}

int32 UController::trackMouse(const UPoint& where)
{
    return trackMouseAt(where);
}

// First settles with the view that had the mouse, then looks for a new one from the window
// downwards. mouseOverView carries the result to the next call. The return value is 1 on every
// path and says nothing about whether a view took the mouse.
int32 UController::trackMouseAt(const UPoint& where)
{
    if (mouseTrackingSuspended || isBusyCursor() || blockingWindow)
        return 1;
    UDesktop* theDesktop = UDesktop::getDesktop();
    if (!theDesktop)
        return 1;
    // A modal window is the target wherever the mouse is, so views of other windows are not
    // entered while it is up.
    UWindow* target = theDesktop->getModalWindow();
    if (!target)
        target = theDesktop->findWindowAt(where);
    const bool frontTarget = target && toolTipsEnabled && isWindowActive(target);

    if (UView* view = mouseOverView) {
        UPoint local(where);
        view->globalToLocal(local);
        URect visible;
        // The window comparison matters when another window covers the view: the point still lies
        // in its visible rectangle, but the view has lost the mouse.
        const bool inside = view->isVisible() && view->getVisibleRect(visible) && visible.pointInside(local) &&
                            view->getWindow() == target;
        if (inside) {
            if (frontTarget) {
                UPoint inTarget(where);
                target->globalToLocal(inTarget);
                UToolTipCollection::mouseMoved(target, inTarget);
            }
            // A view that declines the move keeps its place in mouseOverView for now, and the
            // search below may hand the mouse to another.
            if (view->onMouseMove(local))
                return 1;
        } else {
            UToolTipCollection::hideToolTip();
            // A view that declines to be left may keep the mouse by taking
            // the move.
            if (!view->onMouseLeave() && view->onMouseMove(local))
                return 1;
            // The cursor is reset only if this view set it; another owner's cursor stays.
            if (cursorOwner == view)
                setCursor(nullptr, nullptr);
            mouseOverView = nullptr;
        }
    }

    if (!target || !target->isEnabled())
        return 1;
    UPoint inTarget(where);
    target->globalToLocal(inTarget);
    if (frontTarget)
        UToolTipCollection::mouseMoved(target, inTarget);
    // The window is asked before its views; if it takes the mouse, they are not searched.
    if (target->onMouseEnter()) {
        mouseOverView = target;
        return 1;
    }
    // The window held the mouse but has just declined to be entered again, so it is left in the
    // same way as a view above.
    if (mouseOverView == target) {
        if (!target->onMouseLeave() && target->onMouseMove(inTarget))
            return 1;
        if (cursorOwner == target)
            setCursor(nullptr, nullptr);
        mouseOverView = nullptr;
    }

    // Down from the window: the top-most view under the point that takes the
    // mouse, going into the views that decline it but hold others.
    UView* container = target;
    while (container) {
        UView* inner = nullptr;
        for (UView* view = container->getLastSubView(); view; view = container->getPreviousSubView(view)) {
            UPoint local(where);
            view->globalToLocal(local);
            if (!view->isEnabled() || !view->containsPoint(local))
                continue;
            if (view->onMouseEnter()) {
                mouseOverView = view;
                return 1;
            }
            // A view that declines and has no subviews lets the search go on to the siblings
            // beneath it; one with subviews ends this level and is searched next.
            if (view->countSubViews() > 0) {
                inner = view;
                break;
            }
        }
        container = inner;
    }

    // Nobody took the mouse. The cursor is reset only inside the window, with the right and bottom
    // edges pulled in by one: 0, 0, 100, 50 is tested as 0, 0, 99, 49. Outside a modal window the
    // cursor is left alone.
    URect area;
    target->getLocalRect(area);
    area.right -= 1;
    area.bottom -= 1;
    if (area.pointInside(inTarget))
        setCursor(nullptr, nullptr);
    return 1;
}

bool UController::suspendMouseTracking(bool state)
{
    const bool previous = mouseTrackingSuspended;
    mouseTrackingSuspended = state;
    // onIdle reacts only to movement, so resuming tracks once at the current position. The flag
    // must already be cleared, or trackMouseAt would return at once.
    if (previous && !state)
        trackMouseAtCurrentPosition();
    return previous;
}

// ---- the clock ---------------------------------------------------------------------------------

uint32 UController::getCurrentTicks()
{
    // Ticks times 1000 wrap at 2^32 first: the clock wraps to 0 about every
    // 19.9 hours.
    return (tp::tickCount() * 1000u) / 60u;
}

void UController::sleep(int32 milliseconds)
{
    // The event clock takes seconds: 250 becomes 0.25. Zero and negative values return without
    // sleeping.
    if (milliseconds > 0)
        tp::sleepOnEventClock(double(milliseconds) / 1000.0);
}

void UController::sleepUntil(uint32 ticks)
{
    // Signed, so a time already past gives a negative rest: 1000 asked for at 1200 is -200, and
    // there is no sleep.
    const auto remaining = int32(ticks - getCurrentTicks());
    if (remaining > 0)
        sleep(remaining);
}

void UController::allowSystemSleep(bool state)
{
    // Only stores the wish; onIdle acts on it, so it has an effect only as long as idle passes
    // run.
    reportUserActivity = !state;
}

bool UController::areToolTipsEnabled()
{
    return toolTipsEnabled;
}

void UController::enableToolTips(bool state)
{
    // Read by trackMouseAt on its next run; nothing is shown or hidden here.
    toolTipsEnabled = state;
}
