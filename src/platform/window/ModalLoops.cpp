// Application-modal loops: a stack of the windows whose loops run, each with
// its quit mark.
#include "platform/window/ModalLoops.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/system/StopSignals.h"
#include "platform/window/WindowInternals.h"

namespace tw::platform {

namespace {

// The record holds no reference to the window itself; ModalLoopEntry retains it for as long as the
// record is on the stack. The quit mark is only read at the head of a pass of the loop.
struct ModalLoop
{
    WindowRef window;
    bool quit;
};

std::vector<ModalLoop>& modalLoops()
{
    static std::vector<ModalLoop> loops;
    return loops;
}

// Searches from the innermost loop outwards, so a window with two nested loops yields the inner
// one. The pointer leads into the vector and must not be kept across anything that can push or
// erase an entry, such as a handler.
ModalLoop* loopOf(WindowRef window)
{
    auto& loops = modalLoops();
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        if (it->window == window)
            return &*it;
    return nullptr;
}

// Long enough to sleep, short enough that a quit asked for from a timer
// ends the loop without an event.
constexpr EventTime kModalWait = 0.05;

constexpr uint32 kEscapeKeyCode = 53;
constexpr uint32 kPeriodKeyCode = 47;

}  // namespace

// The loop's entry on the stack, taken off however the loop ends (an
// exception from a handler included).
class ModalLoopEntry
{
public:
    explicit ModalLoopEntry(WindowRef window) : window(window)
    {
        // Retained before it goes on the stack and released after it has left, so the stack's
        // pointer stays backed by a reference when a handler disposes of the window.
        retainWindow(window);
        modalLoops().push_back({window, false});
    }
    ~ModalLoopEntry()
    {
        auto& loops = modalLoops();
        for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
            if (it->window == window) {
                // base() of a reverse iterator points one element further on, hence the step: with
                // three entries, rbegin().base() is index 3 and that of its successor is index 2,
                // the entry to erase.
                loops.erase(std::next(it).base());
                break;
            }
        }
        releaseWindow(window);
    }
    ModalLoopEntry(const ModalLoopEntry&) = delete;
    ModalLoopEntry& operator=(const ModalLoopEntry&) = delete;

private:
    WindowRef window;
};

EventStatus runAppModalLoopForWindow(WindowRef window, ModalPassProc passProc, void* userData)
{
    if (!isValidWindow(window))
        return paramErr;
    const ModalLoopEntry entry(window);
    for (;;) {
        // Looked up anew on each pass, because a nested loop started by a handler may have moved
        // the vector's storage.
        const ModalLoop* loop = loopOf(window);
        if (!loop || loop->quit || !isValidWindow(window) || stopRequested())
            break;
        if (passProc && !passProc(userData))
            break;
        EventRef event = nullptr;
        if (receiveNextEvent({}, kModalWait, EventPull::Remove, &event) == noErr && event) {
            // Releases the received event on every way out, an exception from a handler included.
            const std::unique_ptr<PlatformEvent, void (*)(PlatformEvent*)> held(
                event, [](PlatformEvent* taken) { taken->release(); });
            sendEventToEventTarget(event, getEventDispatcherTarget());
        }
    }
    return noErr;
}

// Sets the mark and returns at once. If another loop is nested inside, the marked one can only end
// after the inner one has returned to it.
EventStatus quitAppModalLoopForWindow(WindowRef window)
{
    ModalLoop* loop = loopOf(window);
    if (!loop)
        return paramErr;
    loop->quit = true;
    return noErr;
}

void quitAllAppModalLoops()
{
    for (ModalLoop& loop : modalLoops())
        loop.quit = true;
}

WindowRef appModalLoopWindow()
{
    const auto& loops = modalLoops();
    return loops.empty() ? nullptr : loops.back().window;
}

// A window in the modal window's own layer counts as outside, since the comparison includes
// equality. Once the modal window is invalid nothing is refused, even while its loop has yet to
// leave the stack.
bool isOutsideAppModalWindow(WindowRef window)
{
    WindowRef modal = appModalLoopWindow();
    if (!modal || !window || window == modal || !isValidWindow(modal))
        return false;
    return windowLayer(window) <= windowLayer(modal);
}

bool checkEventQueueForUserCancel()
{
    static constexpr EventTypeSpec kKeyDowns[] = {{kEventClassKeyboard, kEventRawKeyDown}};
    EventRef event = nullptr;
    // The key-down is only looked at here, so one that is no cancel request stays queued for the
    // program.
    if (receiveNextEvent(kKeyDowns, kEventDurationNoWait, EventPull::LeaveInQueue, &event) != noErr || !event)
        return false;
    uint32 keyCode = 0;
    uint32 modifiers = 0;
    event->get(kEventParamKeyCode, typeUInt32, keyCode);
    event->get(kEventParamKeyModifiers, typeUInt32, modifiers);
    const bool cancel = keyCode == kEscapeKeyCode || (keyCode == kPeriodKeyCode && (modifiers & cmdKey));
    if (cancel)
        removeEventFromQueue(event);
    return cancel;
}

bool checkEventQueueForMouseDown()
{
    static constexpr EventTypeSpec kPresses[] = {{kEventClassMouse, kEventMouseDown}};
    EventRef press = nullptr;
    if (receiveNextEvent(kPresses, kEventDurationNoWait, EventPull::Remove, &press) != noErr || !press)
        return false;
    // The button is read before the press is released, for it decides which release belongs to the
    // press.
    uint16 button = 0;
    press->get(kEventParamMouseButton, typeMouseButton, button);
    press->release();
    // The first release of that button after it (the queue is in order).
    bool taken = false;
    // The filter answers true once at most. With a right release, a left release and a second left
    // release queued after a left press, only the first left release goes.
    flushEventsFromQueue([button, &taken](EventRef event) {
        uint16 released = 0;
        if (taken || event->getClass() != kEventClassMouse || event->getKind() != kEventMouseUp ||
            event->get(kEventParamMouseButton, typeMouseButton, released) != noErr || released != button)
            return false;
        taken = true;
        return true;
    });
    return true;
}

}  // namespace tw::platform
