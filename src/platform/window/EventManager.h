#pragma once
#include <atomic>
#include <functional>
#include <span>
#include <vector>

#include "platform/window/EventCodes.h"

namespace tw::platform {

class NativeWindow;
class NativeView;
using WindowRef = NativeWindow*;

// --- Events ---

struct EventTypeSpec
{
    EventClass eventClass = 0;
    EventKind eventKind = 0;
    bool operator==(const EventTypeSpec&) const = default;
};

class PlatformEvent;
using EventRef = PlatformEvent*;

// One typed event: a class, a kind, a time and named parameters of declared
// types. Reference counted: create() and copy() answer a count of 1, retain
// and release pair up, the last release deletes. Any thread may create and
// post an event; once posted it belongs to the main thread, which receives,
// reads and dispatches it.
class PlatformEvent
{
public:
    static EventRef create(EventClass eventClass, EventKind kind, EventTime when);
    static EventRef create(EventClass eventClass, EventKind kind);  // stamped now
    EventRef copy() const;
    EventRef copyAs(EventClass eventClass, EventKind kind) const;  // same time and parameters
    EventRef retain();
    void release();

    EventClass getClass() const { return eventClass; }
    EventKind getKind() const { return kind; }
    EventTypeSpec getType() const { return {eventClass, kind}; }
    EventTime getTime() const { return time; }
    void setTime(EventTime when) { time = when; }

    // Replaces a parameter of the same name.
    EventStatus setParameter(EventParamName name, EventParamType type, uint32 size, const void* data);
    // errCoercionFail when the stored type differs from `type`, or the stored
    // size from `size`; eventParameterNotFoundErr when absent.
    EventStatus getParameter(EventParamName name, EventParamType type, uint32 size, void* data) const;
    bool hasParameter(EventParamName name) const;
    EventParamType getParameterType(EventParamName name) const;  // 0 when absent
    void removeParameter(EventParamName name);

    template <typename T>
    EventStatus set(EventParamName name, EventParamType type, const T& value)
    {
        return setParameter(name, type, uint32(sizeof(T)), &value);
    }
    template <typename T>
    EventStatus get(EventParamName name, EventParamType type, T& value) const
    {
        return getParameter(name, type, uint32(sizeof(T)), &value);
    }

    PlatformEvent(const PlatformEvent&) = delete;
    PlatformEvent& operator=(const PlatformEvent&) = delete;

private:
    PlatformEvent(EventClass eventClass, EventKind kind, EventTime when);
    ~PlatformEvent() = default;

    // A value of up to kInline bytes (nearly every parameter: a pointer, a
    // point, a rectangle, a number) is kept in place, without an allocation.
    struct Parameter
    {
        static constexpr uint32 kInline = 24;
        EventParamName name = 0;
        EventParamType type = 0;
        uint32 size = 0;
        uint8 inlineBytes[kInline] = {};
        std::vector<uint8> largeBytes;
        const uint8* data() const { return size <= kInline ? inlineBytes : largeBytes.data(); }
        void assign(EventParamType newType, uint32 newSize, const void* bytes);
    };

    std::atomic<int32> references{1};
    EventClass eventClass;
    EventKind kind;
    EventTime time;
    std::vector<Parameter> parameters;

    friend class EventQueueAccess;
    bool queued = false;  // guarded by the queue's lock
};

// --- Targets and handlers ---
//
// Every application, the dispatcher, each window and each native view has an
// event target with a chain of handlers, the newest first; a target's
// standard handler, once installed, stays last. Sending an event to a target
// calls each handler that asked for its type until one answers anything but
// eventNotHandledErr, then goes on to the parent target (view -> parent view
// -> window -> application) unless the send was told not to propagate.
// callNextEventHandler runs the rest of that sequence from inside a handler
// and hands back its answer; a handler that called it decides the result
// itself. The dispatcher is where the event loop sends every received event:
// its handlers run first, then it routes the event on (mouse events to the
// window under the pointer, keys to the focus window, window and view events
// to their window or view, the rest to the application). Main thread only.

class EventTarget;
using EventTargetRef = EventTarget*;
class EventHandlerRecord;
using EventHandlerRef = EventHandlerRecord*;
struct EventHandlerCall;
using EventHandlerCallRef = EventHandlerCall*;
using EventHandlerProc = EventStatus (*)(EventHandlerCallRef next, EventRef event, void* userData);

enum class EventPropagation
{
    Propagate,      // on to the parent targets when not handled
    DontPropagate,  // this target's handlers only
};

EventTargetRef getApplicationEventTarget();
EventTargetRef getEventDispatcherTarget();
EventTargetRef getWindowEventTarget(WindowRef window);
EventTargetRef getViewEventTarget(NativeView* view);

// `out` may be null. A handler belongs to its target: disposing the window or
// view removes it.
EventStatus installEventHandler(EventTargetRef target, EventHandlerProc proc, std::span<const EventTypeSpec> types,
                                void* userData, EventHandlerRef* out);
EventStatus removeEventHandler(EventHandlerRef handler);
EventStatus addEventTypesToHandler(EventHandlerRef handler, std::span<const EventTypeSpec> types);
EventStatus removeEventTypesFromHandler(EventHandlerRef handler, std::span<const EventTypeSpec> types);
// The standard behaviour of the target's kind (windows: click tracking, zoom,
// collapse, the close event that does nothing, the default size limits). A
// second install changes nothing.
EventStatus installStandardEventHandler(EventTargetRef target);

EventStatus callNextEventHandler(EventHandlerCallRef next, EventRef event);
EventStatus sendEventToEventTarget(EventRef event, EventTargetRef target,
                                   EventPropagation propagation = EventPropagation::Propagate);

// --- The queue ---
//
// One process-wide queue of posted events, in posting order within each
// priority. Any thread may post; receiving and flushing belong to the main
// thread. receiveNextEvent waits for the first event of one of `types` (an
// empty list takes any type); while it waits, due event-loop timers fire on
// the waiting thread, even with a time-out of 0. Removing hands the caller
// the queue's reference (to release); leaving it in the queue hands a
// borrowed pointer.

enum class EventPriority
{
    Low = 0,
    Standard = 1,
    High = 2,
};

enum class EventPull
{
    LeaveInQueue,
    Remove,
};

EventStatus postEventToQueue(EventRef event, EventPriority priority = EventPriority::Standard);
EventStatus removeEventFromQueue(EventRef event);
uint32 getNumEventsInQueue();
// noErr with the event, or eventLoopTimedOutErr; a negative time-out waits
// without limit.
EventStatus receiveNextEvent(std::span<const EventTypeSpec> types, EventTime timeout, EventPull pull, EventRef* out);
void flushEventsMatchingListFromQueue(std::span<const EventTypeSpec> types);
// Flushes the queued events the predicate picks (it runs with the queue
// locked: it reads the event and nothing else).
void flushEventsFromQueue(const std::function<bool(EventRef)>& which);
void flushEventQueue();

// --- Event-loop timers ---
//
// A timer fires on the main thread whenever the event loop waits (any
// receiveNextEvent, nested ones included) and its time has come: first after
// `fireDelay`, then every `interval` (0: once). Fire times keep to the
// schedule (delay, delay + interval, ...) rather than drifting with late
// waits; a timer never fires inside its own callback. Main thread only.

class EventLoopTimer;
using EventLoopTimerRef = EventLoopTimer*;
using EventLoopTimerProc = void (*)(EventLoopTimerRef timer, void* userData);

EventStatus installEventLoopTimer(EventTime fireDelay, EventTime interval, EventLoopTimerProc proc, void* userData,
                                  EventLoopTimerRef* out);
// May be called from the timer's own callback.
EventStatus removeEventLoopTimer(EventLoopTimerRef timer);
EventStatus setEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTime delay);

// --- The event clock ---
//
// Event times, timers and the 60 Hz tick count run on one clock: the
// monotonic host time, or the headless backend's virtual clock when a test
// switches to it (see HeadlessWindowing). Any thread.
EventTime getCurrentEventTime();
uint32 tickCount();  // 60 per second since the clock's zero

}  // namespace tw::platform
