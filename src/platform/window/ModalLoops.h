#pragma once
#include "platform/window/EventManager.h"
#include "platform/window/NativeWindows.h"

namespace tw::platform {

// Nested event loops that keep the user with one window: while an
// application-modal loop runs for a window, clicks in other windows of its
// layer or below are refused; windows above it (pop-up menus, help tags,
// other modal windows) still take theirs. Events and event-loop timers run
// inside as in the main loop. A loop ends when quitAppModalLoopForWindow is
// called for its window (from any handler or timer inside it), when the
// window is disposed, when the pass procedure answers false, or when the
// process was told to stop (StopSignals.h). Loops nest; the innermost one
// is the window of appModalLoopWindow. Main thread only.
using ModalPassProc = bool (*)(void* userData);

// passProc (may be null) runs before each wait for an event. Answers noErr,
// or paramErr for an invalid window.
EventStatus runAppModalLoopForWindow(WindowRef window, ModalPassProc passProc, void* userData);
EventStatus quitAppModalLoopForWindow(WindowRef window);
// Ends every loop that runs (the process quits).
void quitAllAppModalLoops();
// The window of the innermost loop, null when none runs.
WindowRef appModalLoopWindow();
// Whether a click on the window is refused while a loop runs.
bool isOutsideAppModalWindow(WindowRef window);

// The user's cancel request waiting in the queue: a key-down of Escape, or
// of "." with the command key. It is taken out of the queue.
bool checkEventQueueForUserCancel();

// A press of a mouse button that came since the last look, however short
// the click (its release may be queued behind it already): the window
// system's input is read first, without waiting. The press is taken out of
// the queue, and its release when that is queued too.
bool checkEventQueueForMouseDown();

}  // namespace tw::platform
