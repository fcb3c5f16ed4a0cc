#pragma once
#include <string>
#include <vector>

#include "platform/window/EventManager.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"

namespace tw::platform {

// The window system behind the event manager, windows and views: headless
// when DISPLAY is unset or TONEWRIGHT_PLATFORM=headless, the display server
// otherwise. The choice is made once, on first use.
enum class WindowBackendKind
{
    Headless,
    X11,
};
WindowBackendKind selectedWindowBackend();
// Makes `kind` the backend of the process from now on (tests and tools that
// compare both): X11 connects to the display named by DISPLAY first and
// answers false, changing nothing, when it cannot. Main thread, with no
// window alive (HeadlessWindowing::reset first).
bool useWindowBackend(WindowBackendKind kind);

// The program's name to the desktop, by which it tells the program's windows
// from other programs' (a task bar groups them under it; WM_CLASS on X11):
// "ToneWright" until the program gives its own. Windows made later carry
// it. Main thread.
void setProgramClassName(const std::string& name);
const std::string& programClassName();

// The headless backend as tests drive it: a clock that is real until a test
// makes it virtual (waits then pass in no time, moving the clock to the next
// timer or the deadline), screens as configured, input posted to the queue
// as the user's, and the state of every window and view readable. Main
// thread only, like the rest of the window layer.
class HeadlessWindowing
{
public:
    // Disposes of every window and forgets every view class, timer, queued
    // event and every handler of the application and dispatcher targets;
    // back to one screen of 1440 by 900 with a 22-pixel menu bar and the
    // real clock, with this backend the process's (on a display too).
    // Groups the program made stay theirs to release.
    static void reset();

    static void useVirtualClock(EventTime start = 1000.0);
    static void useRealClock();
    static bool isClockVirtual();
    // Moves the virtual clock on; fires nothing (timers fire inside waits).
    static void advanceClock(EventTime seconds);

    static void setScreens(const std::vector<ScreenInfo>& screens);  // at least one
    static void setMenuBarHeight(int16 height);

    // Posted input, as a display server would deliver it. Points are global.
    static void postMouse(EventKind kind, ShortPoint global, uint16 button, uint32 modifiers, uint32 clickCount = 1);
    static void postWheel(ShortPoint global, uint16 axis, int32 delta, uint32 modifiers = 0);
    static void postKey(EventKind kind, uint32 keyCode, char charCode, uint32 modifiers);
    static void postModifiers(uint32 modifiers);
    static void postApplication(EventKind kind);
    static void postCommand(const CommandRecord& command);
    static void postVolume(EventKind kind, int16 volume);
    // The user works the window's frame: each posts the click event that the
    // window's standard handler turns into the change and its events.
    static void postWindowClick(WindowRef window, EventKind clickKind);  // close, zoom or collapse region
    static void postWindowDrag(WindowRef window, ShortPoint newTopLeft);
    static void postWindowResize(WindowRef window, int16 width, int16 height);
    // A foreign view's program resized its window.
    static void resizeForeignView(NativeView* view, float width, float height);

    // The pointer moves with the buttons and keys held, as during a drag,
    // when the window system delivers no mouse events: no event is posted.
    static void setPointer(ShortPoint global, uint16 buttons, uint32 modifiers);

    // Inspection.
    static uint16 buttonsDown();  // pressed buttons, bit 0 primary
    static uint32 modifiersDown();
    static ShortPoint mouseLocation();  // of the latest posted mouse or wheel event
};

}  // namespace tw::platform
