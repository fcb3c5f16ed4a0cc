#pragma once
// Xlib's headers define None, True, Status and the like as macros: include
// this header after every other header of ours.
#include <X11/Xlib.h>

namespace tw::platform {

// XDND on the X11 backend's connection. The backend marks each of its
// top-level windows as a drop target (markXdndAware) and hands every event
// it takes from the queue to handleX11DragEvent first, which takes the
// protocol's client messages, the requests for the drag selection, and,
// while one of our drags runs, the pointer and key events of its grab.
// Main thread only.
void markXdndAware(Display* display, Window window);
bool handleX11DragEvent(Display* display, XEvent& event);

}  // namespace tw::platform
