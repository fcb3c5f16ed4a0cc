#pragma once
#include <string>

#include "platform/window/NativeWindows.h"

namespace tw::platform {

// The X11 backend as tests and tools see it. The backend connects to the
// display named by DISPLAY when the process first uses windows (or when
// useWindowBackend(X11) is called) and mirrors every window record onto a
// server window: classes become _NET_WM_WINDOW_TYPE normal, utility or
// dialog windows (a splash a splash window without decorations), or
// override-redirect ones for help tags and plain pop-ups; views are drawn into the window's pixel buffer and presented
// when the event loop waits; input, exposure, configuration, focus, the
// close button and iconifying arrive as the layer's events. A lost
// connection is reported once on standard error and here, and the
// application is asked to quit as by the user (kEventAppQuit), so that it
// ends as a quit does; the backend itself ends nothing and carries on
// without a display. Main thread only.
class X11Windowing
{
public:
    // Whether the backend holds a live connection.
    static bool isConnected();
    // Why the connection failed or was lost; empty while it is fine.
    static std::string connectionError();
    // The last X protocol error the server reported about one of the
    // backend's requests (a request about a vanished window, for example;
    // the errors of the process's other connections go to the handler
    // another library installed, if any), as "code request", or the news that
    // another client destroyed one of our server windows (its record stays,
    // off screen, and nothing is asked of that window again); empty when
    // none. Reading it clears it.
    static std::string takeProtocolError();
    // Sends everything pending, waits for the server to have handled it, and
    // turns what the server sent back into events (posted, not dispatched);
    // then draws dirty views and presents changed windows.
    static void sync();
    // Takes what the server sent, draws dirty views and presents changed
    // windows as the event loop does before it sleeps: only the changed
    // area, and no round trip (a window's shared segment is written again
    // only after the server said it has read it). sync() waits for the
    // server as well.
    static void present();
    // Whether pixels reach the server through MIT-SHM segments (false without
    // the extension, when the server cannot attach a segment, or offline).
    static bool presentsThroughSharedMemory();
    // The server window of a window record (0 without one).
    static unsigned long windowId(WindowRef window);
    // The open connection (an Xlib Display*), for tests that inspect the
    // server; null when not connected.
    static void* display();
    // Ends the connection; windows stay as records. The next use of the
    // backend connects again.
    static void disconnect();
};

}  // namespace tw::platform
