#pragma once
#include <string>
#include <vector>

#include "platform/window/NativeWindows.h"

struct _cairo_surface;  // cairo_surface_t

namespace tw::platform {

class DrawContext;

// A port has pixels only up to these sizes (larger than any screen).
inline constexpr int32 kMaxWindowPortSide = 16384;
inline constexpr int64 kMaxWindowPortPixels = int64(8192) * 8192;
// Whether a content area of this size gets pixels at all.
inline bool windowPortCanHold(int32 width, int32 height)
{
    return width >= 1 && height >= 1 && width <= kMaxWindowPortSide && height <= kMaxWindowPortSide &&
           int64(width) * height <= kMaxWindowPortPixels;
}

// The pixels behind a window's content area, and graphics contexts over them.
// Each window has one port while it is valid: one Cairo image surface of
// content width × height pixels in Cairo's own layout (CAIRO_FORMAT_ARGB32:
// native-endian words 0xAARRGGBB, premultiplied), made on first use, cleared
// to transparent, and made again at the new size when the content size
// changed and no context is open (keeping the old pixels where both sizes
// overlap, anchored top left, the rest cleared; a backend may supply the
// memory, WindowInternals.h). The port owns the surface; draw
// events draw on it directly, and only readers convert (copyWindowPixels and
// writeWindowPng answer A, R, G, B bytes). beginWindowContext answers a new
// context over the surface in its base space (origin bottom left, v up, as
// every draw context); the caller flips it itself and hands it back to
// endWindowContext, which makes the drawing visible and ends it. An open
// context keeps the window's record (and so its surface) alive, even when
// the window is disposed meanwhile. Main thread only.

// Null when the window is not valid, or its content is empty or beyond the
// limits above.
DrawContext* beginWindowContext(WindowRef window);
// Ends a context begun on the window (null does nothing).
void endWindowContext(WindowRef window, DrawContext* context);
// The window has a port: it is valid (a disposed window has none).
bool hasWindowPort(WindowRef window);
// The port's bounds in its own coordinates: 0, 0, content width, height.
ShortRect getWindowPortBounds(WindowRef window);
// Contexts begun on the window and not yet ended.
int32 countOpenWindowContexts(WindowRef window);
// Contexts begun on the window since it was created.
int32 countBegunWindowContexts(WindowRef window);

// The port's surface as it is now, for a backend that shows it (null without
// pixels). The port keeps its reference; the pointer is good until the port
// makes a new surface (beginWindowContext after a content size change, with
// no context open) or the window's record goes. Flush it before reading.
_cairo_surface* getWindowSurface(WindowRef window);

// The port's pixels as they are now: width, height and rows of width × 4
// bytes (A, R, G, B, premultiplied); false without pixels.
bool copyWindowPixels(WindowRef window, std::vector<uint8>& pixels, int32& width, int32& height);
// The port's pixels as they are now, written to a PNG file at path (made
// or replaced); false without pixels or when the file cannot be written.
bool writeWindowPng(WindowRef window, const std::string& path);

}  // namespace tw::platform
