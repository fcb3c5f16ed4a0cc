// The X11 backend's strip of menu titles: a server window that holds the
// strip and, below it, the content in a child window of its own.
#include <cairo.h>

#include <algorithm>

#include "platform/window/X11Backend.h"

namespace tw::platform {

// The server window holds the strip and, below it, the content.
void X11Backend::placeServerWindows(WindowRef w, Record& record)
{
    const unsigned width = unsigned(std::max(1, w->content.width()));
    const unsigned height = unsigned(std::max(1, w->content.height()));
    const int32 top = serverTop(w, record);
    record.configureSerial = NextRequest(display);
    // Enough for any burst of moves a window makes before the server
    // tells of the first. (Kept as the server will tell them: the
    // content below the strip, where the server window stands.)
    constexpr size_t kMostAsked = 16;
    if (record.asked.size() == kMostAsked)
        record.asked.erase(record.asked.begin());
    record.asked.push_back({clampShort(top + record.strip), w->content.left,
                            clampShort(top + record.strip + w->content.height()), w->content.right});
    XMoveResizeWindow(display, record.id, w->content.left, top, width, height + unsigned(record.strip));
    if (record.content != 0)
        XMoveResizeWindow(display, record.content, 0, record.strip, width, height);
}

// A window got or lost its strip: the content (with the windows other
// programs made in it) is in a child window below the strip, so that
// neither the content's size nor theirs changes.
void X11Backend::setMenuStrip(WindowRef w, Record& record)
{
    if (record.strip == w->menuStrip || record.argb)
        return;
    record.strip = w->menuStrip;
    record.sizeAskedAgain = false;
    if (record.strip > 0 && !makeContentWindow(w, record))
    {
        record.strip = 0;
        return;
    }
    setSizeHints(w);
    placeServerWindows(w, record);
    record.exposed = true;
    record.stripExposed = record.strip > 0;
}

// The content's own server window below the strip (at the top while
// there is none); the windows other programs made in the window itself
// move into it. False when the server made none.
bool X11Backend::makeContentWindow(WindowRef w, Record& record)
{
    if (record.content != 0)
        return true;
    if (record.argb)
        return false;
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask | SubstructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | KeyPressMask | KeyReleaseMask;
    record.content = XCreateWindow(display, record.id, 0, record.strip, unsigned(std::max(1, w->content.width())),
                                   unsigned(std::max(1, w->content.height())), 0, CopyFromParent, InputOutput,
                                   nullptr, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    if (record.content == 0)
        return false;
    windowsById[record.content] = w;
    presenter.moveTo(record.id, record.content);
    for (const auto& [child, foreign] : foreignViews)
        if (foreign.owner == w)
        {
            const FloatRect frame = getViewFrame(foreign.view);
            XReparentWindow(display, child, record.content, int(frame.x), int(frame.y));
        }
    XMapWindow(display, record.content);
    record.exposed = true;
    return true;
}

void X11Backend::presentStrip(WindowRef w, Record& record)
{
    record.stripExposed = false;
    cairo_surface_t* surface = getMenuStripSurface(w);
    if (surface == nullptr || record.strip <= 0 || !record.mapped)
        return;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = std::min<int>(cairo_image_surface_get_height(surface), record.strip);
    if (data != nullptr)
        presenter.put(record.id, gc, data, cairo_image_surface_get_stride(surface), width, height,
                      {0, 0, width, height});
}

}  // namespace tw::platform
