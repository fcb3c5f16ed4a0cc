#pragma once
#include "platform/window/ClipboardBackend.h"

// Xlib's headers define None, True, Status and the like as macros: include
// this header after every other header of ours.
#include <X11/Xlib.h>

namespace tw::platform {

// The CLIPBOARD selection on the X11 backend's connection, served from the
// main loop: the backend hands every event it takes from the queue to
// handleX11ClipboardEvent first, which takes the selection events
// (requests, loss of ownership, answers) and the property changes of
// incremental transfers. Main thread only.
bool handleX11ClipboardEvent(Display* display, XEvent& event);

}  // namespace tw::platform
