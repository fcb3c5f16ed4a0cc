// The Apple event handlers and the sources of Apple events on this platform.
#include "platform/window/AppleEvents.h"

#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/system/StopSignals.h"

namespace tw::platform {

namespace {

// The byte count of the path list, which a reader needs first.
constexpr EventParamName kEventParamPathListSize = fourCharCode("plen");

struct AppleEventEntry
{
    AppleEventHandler handler;
    void* userData;
};

// The table is made at first use, so an install that runs during static initialisation still finds
// it built. It has no lock; installing, removing and dispatching must stay on one thread.
std::map<std::pair<uint32, uint32>, AppleEventEntry>& appleEventHandlers()
{
    static std::map<std::pair<uint32, uint32>, AppleEventEntry> handlers;
    return handlers;
}

// State shared by watchStopSignals and stopWatchingStopSignals. A joinable thread is the mark that
// a watch is running; both pipe ends are -1 while none is. The lock keeps a start and a stop from
// overlapping.
struct StopSignalWatch
{
    std::mutex lock;
    std::thread thread;
    int quitRead = -1;
    int quitWrite = -1;
};

StopSignalWatch& stopSignalWatch()
{
    static StopSignalWatch watch;
    return watch;
}

// Body of the watcher thread. It gets both descriptors by value and never touches the
// StopSignalWatch record, so stopWatchingStopSignals can join it while holding the lock.
void watchForStopSignals(int signals, int quit)
{
    for (;;) {
        pollfd waited[2] = {{signals, POLLIN, 0}, {quit, POLLIN, 0}};
        // A failed wait, such as one interrupted by a signal, leaves revents without meaning, so
        // the wait starts over.
        if (::poll(waited, 2, -1) < 0)
            continue;
        // Any bit counts, because closing the write end reports POLLHUP, not POLLIN. Testing this
        // before the signals lets a stop win when both are ready.
        if (waited[1].revents)
            return;
        if (waited[0].revents & POLLIN) {
            char drained[16];
            // Empties the descriptor so that several signals arriving together post one quit
            // event. The loop ends only when read returns zero or less, so the descriptor must be
            // non-blocking; otherwise the thread would wait here and the join would never return.
            while (::read(signals, drained, sizeof drained) > 0) {
            }
            postAppleEvent(kCoreEventClass, kAEQuitApplication, nullptr, kQuitReasonStopSignal);
        }
    }
}

}  // namespace

EventStatus installAppleEventHandler(uint32 eventClass, uint32 eventId, AppleEventHandler handler, void* userData)
{
    if (!handler)
        return paramErr;
    appleEventHandlers()[{eventClass, eventId}] = {handler, userData};
    return noErr;
}

EventStatus removeAppleEventHandler(uint32 eventClass, uint32 eventId)
{
    return appleEventHandlers().erase({eventClass, eventId}) ? noErr : errAEEventNotHandled;
}

bool hasAppleEventHandler(uint32 eventClass, uint32 eventId)
{
    return appleEventHandlers().count({eventClass, eventId}) != 0;
}

EventStatus processAppleEvent(EventRef event)
{
    if (!event)
        return paramErr;
    // An event without class or id parameters is looked up as 0, 0.
    const auto found = appleEventHandlers().find({getAppleEventClass(event), getAppleEventId(event)});
    if (found == appleEventHandlers().end())
        return errAEEventNotHandled;
    // Both members are read before the call and the entry is not used afterwards, so a handler may
    // remove or replace itself.
    return found->second.handler(event, found->second.userData);
}

// The caller owns the returned event and must release it, as postAppleEvent does after posting.
EventRef createAppleEvent(uint32 eventClass, uint32 eventId)
{
    EventRef event = PlatformEvent::create(kEventClassAppleEvent, kEventAppleEvent);
    event->set(kEventParamAEEventClass, typeType, eventClass);
    event->set(kEventParamAEEventID, typeType, eventId);
    return event;
}

uint32 getAppleEventClass(EventRef event)
{
    uint32 value = 0;
    if (event)
        event->get(kEventParamAEEventClass, typeType, value);
    return value;
}

uint32 getAppleEventId(EventRef event)
{
    uint32 value = 0;
    if (event)
        event->get(kEventParamAEEventID, typeType, value);
    return value;
}

// Packs the paths into one block: "/a" and "/bc" become "/a", NUL, "/bc", NUL, 7 bytes in all.
// That count travels as a parameter of its own, which getAppleEventPaths reads to size its buffer.
void setAppleEventPaths(EventRef event, const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& path : paths) {
        list += path;
        list.push_back('\0');
    }
    event->set(kEventParamPathListSize, typeUInt32, uint32(list.size()));
    event->setParameter(kEventParamDirectObject, typePathList, uint32(list.size()), list.data());
}

bool getAppleEventPaths(EventRef event, std::vector<std::string>& paths)
{
    paths.clear();
    if (!event || event->getParameterType(kEventParamDirectObject) != typePathList)
        return false;
    uint32 size = 0;
    if (event->get(kEventParamPathListSize, typeUInt32, size) != noErr)
        return false;
    std::string list(size, '\0');
    if (event->getParameter(kEventParamDirectObject, typePathList, size, list.data()) != noErr)
        return false;
    size_t start = 0;
    // With the 7-byte block above, end is 2 and then 6, giving "/a" and "/bc"; the next search
    // from 7 finds nothing and stops. An empty entry also ends the walk, and bytes after the last
    // NUL are ignored.
    for (size_t end = list.find('\0'); end != std::string::npos && end > start;
         start = end + 1, end = list.find('\0', start))
        paths.push_back(list.substr(start, end - start));
    return true;
}

void postAppleEvent(uint32 eventClass, uint32 eventId, const std::vector<std::string>* paths, uint32 quitReason)
{
    EventRef event = createAppleEvent(eventClass, eventId);
    if (paths)
        setAppleEventPaths(event, *paths);
    // Zero means no reason, and the parameter is then left out.
    if (quitReason)
        event->set(kEventParamAEQuitReason, typeType, quitReason);
    postEventToQueue(event);
    event->release();
}

void watchStopSignals()
{
    StopSignalWatch& watch = stopSignalWatch();
    std::lock_guard<std::mutex> hold(watch.lock);
    const int signals = stopSignalDescriptor();
    if (watch.thread.joinable() || signals < 0)
        return;
    int quit[2];
    // Close-on-exec keeps a started program from inheriting the write end; a copy held there would
    // keep the pipe open and the watcher would miss the hang-up.
    if (::pipe2(quit, O_CLOEXEC) != 0)
        return;
    watch.quitRead = quit[0];
    watch.quitWrite = quit[1];
    watch.thread = std::thread(watchForStopSignals, signals, watch.quitRead);
}

void stopWatchingStopSignals()
{
    StopSignalWatch& watch = stopSignalWatch();
    std::lock_guard<std::mutex> hold(watch.lock);
    if (!watch.thread.joinable())
        return;
    ::close(watch.quitWrite);  // the watcher sees the end of the pipe
    // The read end stays open until the thread has ended, since the thread polls it until then.
    watch.thread.join();
    ::close(watch.quitRead);
    watch.quitRead = watch.quitWrite = -1;
    // The loop has ended: a quit the watcher posted meanwhile (a signal that
    // came while the program was already quitting) is never dispatched, and
    // is let go here instead of staying queued to the end of the process.
    const EventTypeSpec appleEvents[] = {{kEventClassAppleEvent, kEventAppleEvent}};
    // The match is by class and kind alone, so every Apple event still queued is dropped, not just
    // a quit.
    flushEventsMatchingListFromQueue(appleEvents);
}

void postDisplayConfigurationChanged()
{
    postAppleEvent(kCoreEventClass, kAEDisplayConfiguration);
}

}  // namespace tw::platform
