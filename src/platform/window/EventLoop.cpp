// The event queue, event-loop timers and the event clock. The queue is
// guarded by one lock so that any thread may post; the waiting thread sleeps
// in the backend's wait, which a post wakes.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

#include "platform/window/EventManager.h"
#include "platform/window/WindowInternals.h"

namespace tw::platform {

// Reaches the event's queued flag for the queue functions. The flag is read and changed only while
// the queue lock is held, which keeps it in step with the queue's contents.
class EventQueueAccess
{
public:
    static bool& queued(EventRef event) { return event->queued; }
};

// A timer may fire only while it's scheduled, not firing and not removed. The timer list is
// changed without the queue lock, so timers belong to the thread that runs the loop, while events
// may be posted from any thread.
class EventLoopTimer
{
public:
    EventLoopTimerProc proc = nullptr;
    void* userData = nullptr;
    int64 nextFire = 0;  // nanoseconds on the event clock
    int64 interval = 0;
    uint64 order = 0;
    // Keeps a callback that runs the event loop itself from being entered again, and keeps the
    // timer alive until the callback returns.
    bool firing = false;
    bool removed = false;
    // Cleared when a one-shot timer fires. The timer stays in the list, so
    // setEventLoopTimerNextFireTime can start it again until it's removed.
    bool scheduled = true;
};

namespace {

int64 toNanoseconds(EventTime seconds)
{
    return int64(std::llround(seconds * 1e9));
}

struct QueuedEvent
{
    EventRef event;
    EventPriority priority;
};

struct EventLoopState
{
    EventLoopState() = default;
    EventLoopState(const EventLoopState&) = delete;
    EventLoopState& operator=(const EventLoopState&) = delete;
    // The queue holds a reference to each event in it: events still queued
    // when the process ends (a MIDI set-up change posted by another thread
    // during shut-down) are given back rather than lost.
    ~EventLoopState()
    {
        for (const QueuedEvent& queued : queue)
            queued.event->release();
    }

    Mutex lock{LockKind::Plain};
    Condition posted;
    std::deque<QueuedEvent> queue;  // high priority first, posting order within
    std::vector<std::unique_ptr<EventLoopTimer>> timers;
    uint64 timerOrder = 0;
};

EventLoopState& loopState()
{
    static EventLoopState state;
    return state;
}

bool matches(EventRef event, std::span<const EventTypeSpec> types)
{
    return types.empty() || std::find(types.begin(), types.end(), event->getType()) != types.end();
}

// Fires every timer that is due now, earliest first; callbacks run without the queue lock.
void fireDueTimers()
{
    EventLoopState& state = loopState();
    for (;;)
    {
        // One timer per round, with a fresh clock reading and a new search: the callback may add
        // or remove timers, which would break an iteration still under way.
        const int64 now = windowBackend().nowNanoseconds();
        EventLoopTimer* due = nullptr;
        for (const auto& timer : state.timers)
        {
            if (timer->removed || timer->firing || !timer->scheduled || timer->nextFire > now)
                continue;
            if (due == nullptr || timer->nextFire < due->nextFire ||
                (timer->nextFire == due->nextFire && timer->order < due->order))
                due = timer.get();
        }
        if (due == nullptr)
            break;
        if (due->interval > 0)
        {
            // Keep to the schedule; fires missed while the loop was busy are skipped.
            int64 next = due->nextFire + due->interval;
            // Example: due at 100, interval 10, now 135. next is 110, (25 / 10 + 1) * 10 adds 30,
            // and the timer fires again at 140, still on its grid.
            if (next <= now)
                next += ((now - next) / due->interval + 1) * due->interval;
            // Set before the callback runs, so a callback that calls setEventLoopTimerNextFireTime
            // has the last word.
            due->nextFire = next;
        }
        else
        {
            due->scheduled = false;
        }
        due->firing = true;
        due->proc(due, due->userData);
        due->firing = false;
        if (due->removed)
            std::erase_if(state.timers, [due](const auto& t) { return t.get() == due; });
    }
}

// The earliest fire time of a timer that may fire now, or -1.
int64 nextTimerFire()
{
    // Leaves out the same timers as fireDueTimers. Counting one that can't fire would give a wake
    // time in the past and make receiveNextEvent spin without sleeping.
    int64 next = -1;
    for (const auto& timer : loopState().timers)
        if (!timer->removed && !timer->firing && timer->scheduled && (next < 0 || timer->nextFire < next))
            next = timer->nextFire;
    return next;
}

}  // namespace

void resetEventLoop()
{
    flushEventQueue();
    EventLoopState& state = loopState();
    for (const auto& timer : state.timers)
        timer->removed = true;
    // A timer whose callback is running can't be deleted here; it's only marked, and fireDueTimers
    // deletes it when the callback returns.
    std::erase_if(state.timers, [](const auto& t) { return !t->firing; });
}

// --- Queue ---

EventStatus postEventToQueue(EventRef event, EventPriority priority)
{
    if (event == nullptr)
        return paramErr;
    EventLoopState& state = loopState();
    state.lock.lock();
    if (EventQueueAccess::queued(event))
    {
        state.lock.unlock();
        return eventAlreadyPostedErr;
    }
    EventQueueAccess::queued(event) = true;
    event->retain();
    // Finds the first entry of lower priority: with 2, 1, 1, 0 queued, a new 1 goes between the
    // last 1 and the 0, so equal priorities stay in posting order.
    auto at = std::find_if(state.queue.begin(), state.queue.end(),
                           [priority](const QueuedEvent& q) { return q.priority < priority; });
    state.queue.insert(at, {event, priority});
    state.posted.broadcast();
    state.lock.unlock();
    windowBackend().wakeUp();  // a wait on a display connection ends too
    return noErr;
}

EventStatus removeEventFromQueue(EventRef event)
{
    EventLoopState& state = loopState();
    state.lock.lock();
    auto at = std::find_if(state.queue.begin(), state.queue.end(), [event](const QueuedEvent& q) { return q.event == event; });
    if (at == state.queue.end())
    {
        state.lock.unlock();
        return eventNotInQueueErr;
    }
    state.queue.erase(at);
    EventQueueAccess::queued(event) = false;
    state.lock.unlock();
    event->release();
    return noErr;
}

uint32 getNumEventsInQueue()
{
    EventLoopState& state = loopState();
    state.lock.lock();
    const auto count = uint32(state.queue.size());
    state.lock.unlock();
    return count;
}

EventStatus receiveNextEvent(std::span<const EventTypeSpec> types, EventTime timeout, EventPull pull, EventRef* out)
{
    if (out == nullptr)
        return paramErr;
    *out = nullptr;
    EventLoopState& state = loopState();
    WindowBackend& backend = windowBackend();
    const int64 deadline = timeout < 0 ? -1 : backend.nowNanoseconds() + toNanoseconds(timeout);
    for (;;)
    {
        // Both run before the lock is taken, since a timer callback may post an event and
        // postEventToQueue takes the same lock.
        backend.pollEvents();
        fireDueTimers();
        state.lock.lock();
        auto at = std::find_if(state.queue.begin(), state.queue.end(),
                               [types](const QueuedEvent& q) { return matches(q.event, types); });
        if (at != state.queue.end())
        {
            *out = at->event;
            // Without Remove the event stays queued and the caller gets a borrowed pointer that it
            // must not release.
            if (pull == EventPull::Remove)
            {
                EventQueueAccess::queued(at->event) = false;
                state.queue.erase(at);  // the queue's reference goes to the caller
            }
            state.lock.unlock();
            return noErr;
        }
        const int64 now = backend.nowNanoseconds();
        if (deadline >= 0 && now >= deadline)
        {
            state.lock.unlock();
            return eventLoopTimedOutErr;
        }
        int64 wakeAt = deadline;
        const int64 timer = nextTimerFire();
        if (timer >= 0 && (wakeAt < 0 || timer < wakeAt))
            wakeAt = timer;
        // A wake time that has already come skips the wait, and the next round fires the timer.
        // The lock is held from the search up to here, so no post can slip in between unseen.
        if (wakeAt < 0 || wakeAt > now)
            backend.wait(wakeAt, state.lock, state.posted);
        state.lock.unlock();
    }
}

void flushEventsMatchingListFromQueue(std::span<const EventTypeSpec> types)
{
    flushEventsFromQueue([types](EventRef event) { return matches(event, types); });
}

// The predicate runs with the queue lock held, so it must not call the queue functions. The events
// are released after unlocking, because the last release destroys the event.
void flushEventsFromQueue(const std::function<bool(EventRef)>& which)
{
    EventLoopState& state = loopState();
    std::vector<EventRef> flushed;
    state.lock.lock();
    for (auto it = state.queue.begin(); it != state.queue.end();)
    {
        if (which(it->event))
        {
            EventQueueAccess::queued(it->event) = false;
            flushed.push_back(it->event);
            it = state.queue.erase(it);
        }
        else
        {
            ++it;
        }
    }
    state.lock.unlock();
    for (EventRef event : flushed)
        event->release();
}

void flushEventQueue()
{
    flushEventsMatchingListFromQueue({});
}

// --- Timers ---

EventStatus installEventLoopTimer(EventTime fireDelay, EventTime interval, EventLoopTimerProc proc, void* userData,
                                  EventLoopTimerRef* out)
{
    if (out != nullptr)
        *out = nullptr;
    if (proc == nullptr || interval < 0)
        return paramErr;
    EventLoopState& state = loopState();
    auto timer = std::make_unique<EventLoopTimer>();
    timer->proc = proc;
    timer->userData = userData;
    timer->interval = toNanoseconds(interval);
    timer->nextFire = windowBackend().nowNanoseconds() + std::max<int64>(0, toNanoseconds(fireDelay));
    timer->order = ++state.timerOrder;
    if (out != nullptr)
        *out = timer.get();
    state.timers.push_back(std::move(timer));
    return noErr;
}

// The handle is looked up by address before it's read, so one that is no longer in the list gives
// paramErr without being dereferenced.
EventStatus removeEventLoopTimer(EventLoopTimerRef timer)
{
    EventLoopState& state = loopState();
    auto at = std::find_if(state.timers.begin(), state.timers.end(), [timer](const auto& t) { return t.get() == timer; });
    if (timer == nullptr || at == state.timers.end() || timer->removed)
        return paramErr;
    timer->removed = true;
    if (!timer->firing)
        state.timers.erase(at);  // a firing timer goes when its callback returns
    return noErr;
}

// A negative delay suspends the timer without removing it. Otherwise a repeating timer goes on
// from the new time: interval 1 s and delay 0.25 s give fires at 0.25, 1.25 and so on.
EventStatus setEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTime delay)
{
    EventLoopState& state = loopState();
    auto at = std::find_if(state.timers.begin(), state.timers.end(), [timer](const auto& t) { return t.get() == timer; });
    if (timer == nullptr || at == state.timers.end() || timer->removed)
        return paramErr;
    if (delay < 0)
    {
        timer->scheduled = false;
        return noErr;
    }
    timer->nextFire = windowBackend().nowNanoseconds() + toNanoseconds(delay);
    timer->scheduled = true;
    return noErr;
}

// --- Clock ---

EventTime getCurrentEventTime()
{
    return double(windowBackend().nowNanoseconds()) / 1e9;
}

// Counts 60 ticks a second: 2.5 s gives 120 + 30 = 150. Whole seconds and remainder are scaled
// apart because now * 60 would overflow int64 after about 1.8 years on the clock. The result wraps
// at 2^32, after about 2.3 years, so compare ticks by unsigned difference.
uint32 tickCount()
{
    const int64 now = windowBackend().nowNanoseconds();
    return uint32((now / 1000000000) * 60 + (now % 1000000000) * 60 / 1000000000);
}

}  // namespace tw::platform
