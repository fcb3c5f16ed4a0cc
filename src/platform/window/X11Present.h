#pragma once
#include <unordered_map>
#include <utility>

#include "platform/window/WindowGeometry.h"

struct _cairo_surface;  // cairo_surface_t

// Xlib's headers define None, True, Status and the like as macros: include
// this header after every other header of ours.
#include <X11/Xlib.h>

namespace tw::platform {

// Shows window pixel buffers in their server windows. With the MIT-SHM
// extension a window's port draws straight into a shared segment that
// createSurface() makes (private, mode 0600, marked for removal as soon as
// both sides attached), so presenting is one XShmPutImage request and no
// copy; the server tells us with a completion event when it has read the
// pixels, and waitUntilRead() (called before each drawing into the port)
// sleeps on the connection until then, which it rarely has to. Without the
// extension, when the server cannot attach a segment, or for a port whose
// pixels are not in a segment of this connection, the pixels go through the
// socket with XPutImage. The buffers are native-endian 0xAARRGGBB words,
// which a 24-bit true-colour visual (or a 32-bit ARGB one) takes as they are.
// Main thread only, on the backend's connection.
class X11Presenter
{
public:
    // Looks for the extension on a new connection; `dead` is the backend's
    // flag for a broken connection (no request is made once it is set).
    void connect(Display* display, Visual* visual, int depth, const bool& dead);
    // Lets the server let go of every segment (`live`: it can still be
    // told); surfaces keep their memory, and their pixels go through the
    // socket from then on.
    void disconnect(bool live);
    // Whether presenting goes through shared memory on this connection.
    bool usesSharedMemory() const { return sharedMemory; }

    // A new Cairo image surface (ARGB32, width × height, cleared) whose
    // pixels live in a segment the server has attached, for the window's
    // port; null when no segment can be had (the port then allocates its
    // own; a refused attach turns segments off for the connection). The
    // segment goes with the surface's last reference; the window keeps at
    // most one (a new one replaces the old after a resize).
    _cairo_surface* createSurface(Window window, int width, int height);
    // Returns once the server has read the window's segment (at most a
    // bounded wait, sleeping on the connection): the pixels may be written.
    void waitUntilRead(Window window);
    // Shows `area` (clipped to width × height) of the pixels (rows `stride`
    // bytes apart) in the window: from the window's segment when `pixels`
    // are in it, through the socket otherwise.
    void put(Window window, GC gc, const unsigned char* pixels, int stride, int width, int height, IntRect area);
    // The window is gone: the server lets go of its segment.
    void forget(Window window, bool live);
    // The pixels of `from` are shown in `to` from now on (a window whose
    // content moved into a child window of it).
    void moveTo(Window from, Window to);
    // The window has a visual and depth of its own (a 32-bit ARGB window, whose
    // pixels go to the server as premultiplied 0xAARRGGBB words as they are);
    // its images are made with them from now on instead of the connection's.
    void setWindowVisual(Window window, Visual* windowVisual, int windowDepth)
    {
        windowVisuals[window] = {windowVisual, windowDepth};
    }
    // The visual and depth images for `window` are made with.
    std::pair<Visual*, int> visualOf(Window window) const
    {
        auto found = windowVisuals.find(window);
        return found != windowVisuals.end() ? found->second : std::pair<Visual*, int>{visual, depth};
    }
    // Takes a completion event; false for any other event.
    bool handleEvent(const XEvent& event);
    // Waits (bounded) until the server has read every segment it was given.
    void waitForCompletions();

private:
    struct SharedImage;
    static void surfaceGone(void* image);
    void detach(SharedImage* image, bool live);
    bool waitFor(SharedImage* image);
    void putPlain(Window window, GC gc, const unsigned char* pixels, int stride, int width, int height,
                  const IntRect& area);

    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 24;
    const bool* dead = nullptr;
    bool sharedMemory = false;
    int completionType = -1;
    std::unordered_map<Window, SharedImage*> images;  // attached on this connection, owned by their surfaces
    std::unordered_map<Window, std::pair<Visual*, int>> windowVisuals;
};

}  // namespace tw::platform
