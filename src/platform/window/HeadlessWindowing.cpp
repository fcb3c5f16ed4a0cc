// The headless window backend: a real or virtual clock, configured screens,
// and input posted by tests.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/system/HostTime.h"
#include "platform/window/MenuInternals.h"
#include "platform/window/WindowInternals.h"
#include "platform/window/WindowSystem.h"

namespace tw::platform {

namespace {

// The second rectangle starts at 22, the same number the backend uses as its default menu bar
// height. reset() restores both together, so changing one default means changing the other.
std::vector<ScreenInfo> defaultScreens()
{
    return {{{0, 0, 1440, 900}, {0, 22, 1440, 900}}};
}

class HeadlessBackend final : public WindowBackend
{
public:
    // The clock is chosen afresh at every call, so switching between virtual and real time takes
    // effect at the next reading. The two scales are unrelated: a deadline computed on one means
    // nothing on the other.
    int64 nowNanoseconds() override
    {
        return virtualClock.load() ? virtualNow.load() : int64(hostTimeToNanoseconds(currentHostTime()));
    }

    void wait(int64 deadline, Mutex& lock, Condition& posted) override
    {
        // A negative deadline means none. That case must block even under the virtual clock, since
        // there is no time to jump to.
        if (deadline >= 0 && virtualClock.load())
        {
            // Virtual time passes at once: nothing can arrive in between
            // except from other threads, which the next look at the queue sees.
            int64 now = virtualNow.load();
            // A failed exchange reloads `now`, so an advance made by another thread meanwhile is
            // kept and the test is repeated. The clock moves forward or stays: from 2 s a deadline
            // of 5 s gives 5 s, while a deadline of 1 s leaves 2 s.
            while (now < deadline && !virtualNow.compare_exchange_weak(now, deadline))
            {
            }
            return;
        }
        waitForPost(deadline, lock, posted);  // without a deadline only a post ends it
    }

    std::vector<ScreenInfo> screens() override { return screenList; }
    int16 menuBarHeight() override { return menuBar; }
    ShortPoint globalMouse() override { return mouse; }
    uint16 buttonState() override { return buttons; }

    // The two clock fields are atomic because time can be read and moved from several threads. The
    // fields below them are plain and have no such protection.
    std::atomic<bool> virtualClock{false};
    std::atomic<int64> virtualNow{0};
    std::vector<ScreenInfo> screenList = defaultScreens();
    int16 menuBar = 22;
    uint16 buttons = 0;
    uint32 modifiers = 0;
    ShortPoint mouse;
};

// The one instance is built at first use and shared by the window system, through
// headlessWindowBackend(), and by the HeadlessWindowing calls, so what a test sets here is what
// the backend answers.
HeadlessBackend& headless()
{
    static HeadlessBackend backend;
    return backend;
}

// Takes over the caller's reference: it is released once the event is queued, so a caller must not
// touch the event afterwards.
void post(EventRef event)
{
    postEventToQueue(event);
    event->release();
}

FloatPoint toFloat(ShortPoint p)
{
    return {float(p.h), float(p.v)};
}

}  // namespace

WindowBackend& headlessWindowBackend()
{
    return headless();
}

// --- HeadlessWindowing ---

void HeadlessWindowing::reset()
{
    // Puts back what earlier calls may have changed, so that one test does not see another's
    // screens, buttons or modifiers. virtualNow is left as it is, because it is not read until
    // useVirtualClock() has stored a new start.
    resetMenus();
    resetEventLoop();
    resetWindows();
    resetViewClasses();
    resetEventTargets();
    useWindowBackend(WindowBackendKind::Headless);  // tests run headless where DISPLAY is set too
    HeadlessBackend& backend = headless();
    backend.screenList = defaultScreens();
    backend.menuBar = 22;
    backend.buttons = 0;
    backend.modifiers = 0;
    backend.mouse = {};
    backend.virtualClock.store(false);
}

void HeadlessWindowing::useVirtualClock(EventTime start)
{
    // Seconds become whole nanoseconds, so 1.5 is stored as 1500000000. The time is stored before
    // the flag, or another thread could see the virtual clock switched on with the old time still
    // in it.
    headless().virtualNow.store(int64(std::llround(start * 1e9)));
    headless().virtualClock.store(true);
}

void HeadlessWindowing::useRealClock()
{
    headless().virtualClock.store(false);
}

bool HeadlessWindowing::isClockVirtual()
{
    return headless().virtualClock.load();
}

void HeadlessWindowing::advanceClock(EventTime seconds)
{
    // Zero and negative steps are ignored, which keeps virtual time from running backwards. Under
    // the real clock the addition has no visible effect, since useVirtualClock() overwrites the
    // value.
    if (seconds > 0)
        headless().virtualNow.fetch_add(int64(std::llround(seconds * 1e9)));
}

void HeadlessWindowing::setScreens(const std::vector<ScreenInfo>& screens)
{
    // An empty list keeps the screens already set, so the backend is not left without one.
    if (!screens.empty())
        headless().screenList = screens;
}

void HeadlessWindowing::setMenuBarHeight(int16 height)
{
    headless().menuBar = height;
}

void HeadlessWindowing::postMouse(EventKind kind, ShortPoint global, uint16 button, uint32 modifiers,
                                  uint32 clickCount)
{
    HeadlessBackend& backend = headless();
    // Button 1 is bit 0, button 2 is bit 1, and so on up to 16; 0 and larger numbers give no bit
    // and change nothing. Pressing 1 and then 2 makes the state 1 and then 3, and releasing 1
    // leaves 2.
    const uint16 bit = button >= 1 && button <= 16 ? uint16(1u << (button - 1)) : 0;
    if (kind == kEventMouseDown)
        backend.buttons |= bit;
    else if (kind == kEventMouseUp)
        backend.buttons &= uint16(~bit);
    // The pointer state is updated before the event is queued, so code that handles the event and
    // asks for buttons, modifiers or position finds the state that belongs to it.
    backend.modifiers = modifiers;
    backend.mouse = global;
    EventRef event = PlatformEvent::create(kEventClassMouse, kind);
    event->set(kEventParamMouseLocation, typeHIPoint, toFloat(global));
    event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
    // Button 0 stands for no button, as in a plain move, and the parameter is then left out
    // instead of being sent as zero.
    if (button != 0)
        event->set(kEventParamMouseButton, typeMouseButton, button);
    if (kind == kEventMouseDown || kind == kEventMouseUp)
        event->set(kEventParamClickCount, typeUInt32, clickCount);
    post(event);
}

void HeadlessWindowing::postWheel(ShortPoint global, uint16 axis, int32 delta, uint32 modifiers)
{
    headless().mouse = global;
    EventRef event = PlatformEvent::create(kEventClassMouse, kEventMouseWheelMoved);
    event->set(kEventParamMouseLocation, typeHIPoint, toFloat(global));
    event->set(kEventParamMouseWheelAxis, typeMouseWheelAxis, axis);
    event->set(kEventParamMouseWheelDelta, typeSInt32, delta);
    event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
    post(event);
}

void HeadlessWindowing::postKey(EventKind kind, uint32 keyCode, char charCode, uint32 modifiers)
{
    headless().modifiers = modifiers;
    EventRef event = PlatformEvent::create(kEventClassKeyboard, kind);
    event->set(kEventParamKeyCode, typeUInt32, keyCode);
    event->set(kEventParamKeyMacCharCodes, typeChar, charCode);
    event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
    post(event);
}

void HeadlessWindowing::postModifiers(uint32 modifiers)
{
    headless().modifiers = modifiers;
    EventRef event = PlatformEvent::create(kEventClassKeyboard, kEventRawKeyModifiersChanged);
    event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
    post(event);
}

void HeadlessWindowing::postApplication(EventKind kind)
{
    post(PlatformEvent::create(kEventClassApplication, kind));
}

void HeadlessWindowing::postCommand(const CommandRecord& command)
{
    EventRef event = PlatformEvent::create(kEventClassCommand, kEventCommandProcess);
    event->set(kEventParamDirectObject, typeHICommand, command);
    post(event);
}

void HeadlessWindowing::postVolume(EventKind kind, int16 volume)
{
    EventRef event = PlatformEvent::create(kEventClassVolume, kind);
    event->set(kEventParamDirectObject, typeFSVolumeRefNum, volume);
    post(event);
}

void HeadlessWindowing::postWindowClick(WindowRef window, EventKind clickKind)
{
    EventRef event = PlatformEvent::create(kEventClassWindow, clickKind);
    event->set(kEventParamDirectObject, typeWindowRef, window);
    post(event);
}

void HeadlessWindowing::postWindowDrag(WindowRef window, ShortPoint newTopLeft)
{
    // Nothing moves here: the event carries the content rectangle the drag would end with. The
    // size is kept, so content 100 high and 200 wide dragged to v 50, h 60 gives top 50, left 60,
    // bottom 150, right 260. If the bounds cannot be read, no event is posted.
    ShortRect c;
    if (getWindowBounds(window, kWindowContentRgn, c) != noErr)
        return;
    const ShortRect to{newTopLeft.v, newTopLeft.h, int16(newTopLeft.v + c.height()), int16(newTopLeft.h + c.width())};
    EventRef event = PlatformEvent::create(kEventClassWindow, kEventWindowClickDragRgn);
    event->set(kEventParamDirectObject, typeWindowRef, window);
    event->set(kEventParamUserBounds, typeQDRectangle, to);
    post(event);
}

void HeadlessWindowing::postWindowResize(WindowRef window, int16 width, int16 height)
{
    ShortRect c;
    if (getWindowBounds(window, kWindowContentRgn, c) != noErr)
        return;
    // The top left corner stays put and the right and bottom edges follow the new size. As with a
    // drag, the window itself is not resized by this call.
    const ShortRect to{c.top, c.left, int16(c.top + height), int16(c.left + width)};
    EventRef event = PlatformEvent::create(kEventClassWindow, kEventWindowClickResizeRgn);
    event->set(kEventParamDirectObject, typeWindowRef, window);
    event->set(kEventParamUserBounds, typeQDRectangle, to);
    post(event);
}

void HeadlessWindowing::resizeForeignView(NativeView* view, float width, float height)
{
    if (!isForeignView(view))
        return;
    // The frame is read first so that the view's origin survives and just its size changes.
    FloatRect frame = getViewFrame(view);
    frame.width = width;
    frame.height = height;
    setViewFrame(view, frame);
}

// Changes the state that is asked for without posting an event, for code that polls the pointer
// instead of handling events.
void HeadlessWindowing::setPointer(ShortPoint global, uint16 buttons, uint32 modifiers)
{
    HeadlessBackend& backend = headless();
    backend.mouse = global;
    backend.buttons = buttons;
    backend.modifiers = modifiers;
}

uint16 HeadlessWindowing::buttonsDown()
{
    return headless().buttons;
}

uint32 HeadlessWindowing::modifiersDown()
{
    return headless().modifiers;
}

ShortPoint HeadlessWindowing::mouseLocation()
{
    return headless().mouse;
}

}  // namespace tw::platform
