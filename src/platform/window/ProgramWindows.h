#pragma once
#include "platform/window/NativeWindows.h"

namespace tw::platform {

// The windows of another running program, found by its process id (the
// _NET_WM_PID its windows carry on X11): brought to the front and activated
// as the desktop activates a program (_NET_ACTIVE_WINDOW, or raised directly
// where no window manager runs). False when the program shows no window the
// window system can reach, as always on the headless backend. Main thread.
bool activateProgramWindows(int32 processId);

}  // namespace tw::platform
