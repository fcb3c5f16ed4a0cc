#pragma once
#include <unordered_map>

#include "platform/window/WindowGeometry.h"

// Xlib's headers define None, True, Status and the like as macros: include
// this header after every other header of ours.
#include <X11/Xlib.h>

namespace tw::platform {

// Copies changed areas of window pixel buffers to their server windows. With
// the MIT-SHM extension each window gets a shared segment of its size
// (private, mode 0600, marked for removal as soon as both sides attached);
// the changed rows are copied into it and the server reads them from there,
// telling us with a completion event when it is done. The segment is written
// again only after that event came, so the normal path never waits for a
// round trip. Without the extension, or when the server cannot attach a
// segment, the pixels go through the socket with XPutImage. The buffers are
// native-endian 0xAARRGGBB words, which a 24-bit true-colour visual takes as
// they are. Main thread only, on the backend's connection.
class X11Presenter
{
public:
    // Looks for the extension on a new connection; `dead` is the backend's
    // flag for a broken connection (no request is made once it is set).
    void connect(Display* display, Visual* visual, int depth, const bool& dead);
    // Lets go of every segment; `live` says whether the server can still be told.
    void disconnect(bool live);
    // Whether presenting goes through shared memory on this connection.
    bool usesSharedMemory() const { return sharedMemory; }

    // Shows `area` (clipped to width × height) of the pixels (rows `stride`
    // bytes apart) in the window. Falls back to XPutImage for good when a
    // segment cannot be made or attached.
    void put(Window window, GC gc, const unsigned char* pixels, int stride, int width, int height, IntRect area);
    // The window is gone: its segment goes too.
    void forget(Window window, bool live);
    // Takes a completion event; false for any other event.
    bool handleEvent(const XEvent& event);
    // Waits (bounded) until the server has read every segment it was given.
    void waitForCompletions();

private:
    struct SharedImage;
    SharedImage* imageFor(Window window, int width, int height);
    void release(SharedImage* image, bool live);
    bool waitFor(SharedImage* image);
    void putPlain(Window window, GC gc, const unsigned char* pixels, int stride, int width, int height,
                  const IntRect& area);

    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 24;
    const bool* dead = nullptr;
    bool sharedMemory = false;
    int completionType = -1;
    std::unordered_map<Window, SharedImage*> images;
};

}  // namespace tw::platform
