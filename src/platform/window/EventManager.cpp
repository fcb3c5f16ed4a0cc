// Typed events, event targets with handler chains, sending with propagation,
// and the dispatcher's routing of received events.
#include "platform/window/EventManager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/window/WindowInternals.h"

namespace tw::platform {

// --- PlatformEvent ---

PlatformEvent::PlatformEvent(EventClass eventClass, EventKind kind, EventTime when)
    : eventClass(eventClass), kind(kind), time(when)
{
}

EventRef PlatformEvent::create(EventClass eventClass, EventKind kind, EventTime when)
{
    return new PlatformEvent(eventClass, kind, when);
}

EventRef PlatformEvent::create(EventClass eventClass, EventKind kind)
{
    return create(eventClass, kind, getCurrentEventTime());
}

EventRef PlatformEvent::copy() const
{
    return copyAs(eventClass, kind);
}

// The twin keeps the original's time and gets its own copy of the parameter bytes, but not its
// place in the queue or its references. Pointers among the parameters still lead to the same
// objects.
EventRef PlatformEvent::copyAs(EventClass otherClass, EventKind otherKind) const
{
    EventRef twin = create(otherClass, otherKind, time);
    twin->parameters = parameters;
    return twin;
}

EventRef PlatformEvent::retain()
{
    references.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void PlatformEvent::release()
{
    // acq_rel makes what other threads wrote to the event visible before the last holder deletes
    // it. The caller must not touch the event after giving up its reference.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void PlatformEvent::Parameter::assign(EventParamType newType, uint32 newSize, const void* bytes)
{
    type = newType;
    size = newSize;
    if (newSize <= kInline)
    {
        largeBytes.clear();
        // setParameter allows null data when the size is 0, and memcpy must not be given a null
        // pointer even for no bytes.
        if (newSize > 0)
            std::memcpy(inlineBytes, bytes, newSize);
    }
    else
        largeBytes.assign(static_cast<const uint8*>(bytes), static_cast<const uint8*>(bytes) + newSize);
}

EventStatus PlatformEvent::setParameter(EventParamName name, EventParamType type, uint32 size, const void* data)
{
    if (size > 0 && data == nullptr)
        return paramErr;
    for (Parameter& p : parameters)
    {
        // A name occurs once per event: setting it again replaces type, size and value.
        if (p.name == name)
        {
            p.assign(type, size, data);
            return noErr;
        }
    }
    // Room for the few parameters an event carries, made once.
    if (parameters.empty())
        parameters.reserve(4);
    parameters.emplace_back();
    parameters.back().name = name;
    parameters.back().assign(type, size, data);
    return noErr;
}

// Succeeds only when type and size both match what was set. With null data it writes nothing and
// just checks that such a parameter is there.
EventStatus PlatformEvent::getParameter(EventParamName name, EventParamType type, uint32 size, void* data) const
{
    for (const Parameter& p : parameters)
    {
        if (p.name != name)
            continue;
        if (p.type != type || p.size != size)
            return errCoercionFail;
        if (size > 0 && data != nullptr)
            std::memcpy(data, p.data(), size);
        return noErr;
    }
    return eventParameterNotFoundErr;
}

bool PlatformEvent::hasParameter(EventParamName name) const
{
    // Type 0 stands for not found, so a parameter set with type 0 counts as missing here though
    // getParameter still finds it.
    return getParameterType(name) != 0;
}

EventParamType PlatformEvent::getParameterType(EventParamName name) const
{
    for (const Parameter& p : parameters)
        if (p.name == name)
            return p.type;
    return 0;
}

void PlatformEvent::removeParameter(EventParamName name)
{
    std::erase_if(parameters, [name](const Parameter& p) { return p.name == name; });
}

// --- Handlers and targets ---

bool EventHandlerRecord::accepts(EventTypeSpec type) const
{
    return acceptsEverything || std::find(types.begin(), types.end(), type) != types.end();
}

// Gives the next step of the path an event climbs: view, parent views, window, application. A
// topmost view whose window is missing or no longer valid ends the path there, so the application
// isn't asked either.
EventTarget* EventTarget::parent() const
{
    switch (kind)
    {
    case TargetKind::View: {
        const auto* view = static_cast<const NativeView*>(owner);
        if (view->parent != nullptr)
            return &view->parent->target;
        if (view->window != nullptr && view->window->valid)
            return &view->window->target;
        return nullptr;
    }
    case TargetKind::Window:
    case TargetKind::Menu:
        return getApplicationEventTarget();
    case TargetKind::Application:
    case TargetKind::Dispatcher:
        break;
    }
    return nullptr;
}

// The sequence shares ownership of each record, so a handler that is removed while an event is
// being sent isn't deleted under the running code.
void EventTarget::appendHandlersFor(EventTypeSpec type, HandlerSequence& sequence) const
{
    for (const auto& handler : handlers)
        if (!handler->removed && handler->accepts(type))
            sequence.push_back(handler);
}

void EventTarget::removeAllHandlers()
{
    for (const auto& handler : handlers)
        handler->removed = true;
    handlers.clear();
}

// The standard handler sits at the back, so the others come first; installEventHandler keeps that
// order by inserting at the front. If one is already there, the call changes nothing, not even
// proc or userData.
void EventTarget::addStandardHandler(EventHandlerProc proc, void* userData)
{
    if (!handlers.empty() && handlers.back()->standard)
        return;
    auto record = std::make_shared<EventHandlerRecord>();
    record->target = this;
    record->proc = proc;
    record->userData = userData;
    record->acceptsEverything = true;
    record->standard = true;
    handlers.push_back(std::move(record));
}

namespace {

EventStatus dispatcherRouting(EventHandlerCallRef, EventRef event, void*)
{
    return routeDispatchedEvent(event);
}

EventStatus standardApplicationHandler(EventHandlerCallRef, EventRef, void*)
{
    return eventNotHandledErr;
}

EventStatus standardViewHandler(EventHandlerCallRef, EventRef, void*)
{
    return eventNotHandledErr;
}

struct GlobalTargets
{
    EventTarget application{TargetKind::Application, nullptr};
    EventTarget dispatcher{TargetKind::Dispatcher, nullptr};

    GlobalTargets() { dispatcher.addStandardHandler(dispatcherRouting, nullptr); }
};

GlobalTargets& globalTargets()
{
    static GlobalTargets targets;
    return targets;
}

EventStatus runSequence(const HandlerSequence& sequence, size_t start, EventRef event)
{
    for (size_t i = start; i < sequence.size(); ++i)
    {
        EventHandlerRecord& handler = *sequence[i];
        // Checked at run time, because an earlier handler may have removed this one after the
        // sequence was collected.
        if (handler.removed)
            continue;
        EventHandlerCall call{&sequence, i, false};
        const EventStatus status = handler.proc(&call, event, handler.userData);
        // A handler that called callNextEventHandler has already run the rest, so its status is
        // final even when it's eventNotHandledErr. With handlers A, B and C, where A calls on,
        // continuing would run B and C twice.
        if (call.calledNext || status != eventNotHandledErr)
            return status;
    }
    return eventNotHandledErr;
}

}  // namespace

void resetEventTargets()
{
    GlobalTargets& targets = globalTargets();
    targets.application.removeAllHandlers();
    targets.dispatcher.removeAllHandlers();
    // removeAllHandlers took the routing away too, and the dispatcher needs it to pass on received
    // events.
    targets.dispatcher.addStandardHandler(dispatcherRouting, nullptr);
}

EventTargetRef getApplicationEventTarget()
{
    return &globalTargets().application;
}

EventTargetRef getEventDispatcherTarget()
{
    return &globalTargets().dispatcher;
}

// A null window, or one no longer valid, gives a null target, which installEventHandler and
// sendEventToEventTarget refuse with paramErr.
EventTargetRef getWindowEventTarget(WindowRef window)
{
    return window != nullptr && window->valid ? &window->target : nullptr;
}

EventTargetRef getViewEventTarget(NativeView* view)
{
    return view != nullptr ? &view->target : nullptr;
}

EventStatus installEventHandler(EventTargetRef target, EventHandlerProc proc, std::span<const EventTypeSpec> types,
                                void* userData, EventHandlerRef* out)
{
    if (out != nullptr)
        *out = nullptr;
    if (target == nullptr || proc == nullptr)
        return paramErr;
    auto record = std::make_shared<EventHandlerRecord>();
    record->target = target;
    record->proc = proc;
    record->userData = userData;
    record->types.assign(types.begin(), types.end());
    if (out != nullptr)
        *out = record.get();
    // Newest first: a handler installed later sees the event before earlier ones and can keep it
    // from them.
    target->handlers.insert(target->handlers.begin(), std::move(record));
    return noErr;
}

EventStatus removeEventHandler(EventHandlerRef handler)
{
    if (handler == nullptr || handler->removed)
        return paramErr;
    handler->removed = true;
    // May delete the record, so the handle is dead after this. A send in progress keeps the record
    // alive and skips it because of the flag set above.
    std::erase_if(handler->target->handlers, [handler](const auto& h) { return h.get() == handler; });
    return noErr;
}

EventStatus addEventTypesToHandler(EventHandlerRef handler, std::span<const EventTypeSpec> types)
{
    if (handler == nullptr || handler->removed)
        return paramErr;
    for (const EventTypeSpec& type : types)
        if (!handler->accepts(type))
            handler->types.push_back(type);
    return noErr;
}

EventStatus removeEventTypesFromHandler(EventHandlerRef handler, std::span<const EventTypeSpec> types)
{
    if (handler == nullptr || handler->removed)
        return paramErr;
    // Has no effect on a standard handler, which accepts everything whatever its list holds.
    for (const EventTypeSpec& type : types)
        std::erase(handler->types, type);
    return noErr;
}

EventStatus installStandardEventHandler(EventTargetRef target)
{
    if (target == nullptr)
        return paramErr;
    switch (target->kind)
    {
    case TargetKind::Window:
        target->addStandardHandler(standardWindowHandler, target->owner);
        break;
    case TargetKind::View:
        target->addStandardHandler(standardViewHandler, target->owner);
        break;
    case TargetKind::Application:
        target->addStandardHandler(standardApplicationHandler, nullptr);
        break;
    case TargetKind::Dispatcher:
    case TargetKind::Menu:
        break;  // the dispatcher's routing is always there; menus have none
    }
    return noErr;
}

// The call record lives on the stack of runSequence, so next is valid only while the handler that
// got it is running. The flag is set before the rest runs, and tells runSequence not to go through
// it again.
EventStatus callNextEventHandler(EventHandlerCallRef next, EventRef event)
{
    if (next == nullptr || event == nullptr)
        return paramErr;
    next->calledNext = true;
    return runSequence(*next->sequence, next->position + 1, event);
}

EventStatus sendEventToEventTarget(EventRef event, EventTargetRef target, EventPropagation propagation)
{
    if (event == nullptr || target == nullptr)
        return paramErr;
    // The whole path is collected before the first handler runs. A handler that moves a view or
    // closes a window doesn't add anyone to those asked for this event, and handlers installed
    // meanwhile wait for the next one.
    HandlerSequence sequence;
    for (EventTarget* t = target; t != nullptr; t = t->parent())
    {
        t->appendHandlersFor(event->getType(), sequence);
        if (propagation == EventPropagation::DontPropagate)
            break;
    }
    // Held until the handlers are done, also when one throws to the main
    // loop's guard.
    const std::unique_ptr<PlatformEvent, void (*)(PlatformEvent*)> held(event->retain(),
                                                                      [](PlatformEvent* e) { e->release(); });
    return runSequence(sequence, 0, event);
}

}  // namespace tw::platform
