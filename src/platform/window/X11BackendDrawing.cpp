// The X11 backend's drawing: dirty views drawn into each window's pixel
// buffer when the loop waits, the buffer presented in the server window, and
// a click-through overlay's shape kept to its drawn pixels.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/window/X11Backend.h"
#include <X11/Xutil.h>

namespace tw::platform {

bool X11Backend::hasDirtyViews(const NativeView* view)
{
    if (!view->visible)
        return false;
    if (!view->dirty.isEmpty())
        return true;
    for (const NativeView* sub : view->subviews)
        if (hasDirtyViews(sub))
            return true;
    return false;
}

// Without compositing an overlay shows only its drawn pixels: its
// bounding shape follows them after each presentation (sent only when it
// changed). With compositing its pixels blend as they are.
void X11Backend::shapeToDrawn(WindowRef w, Record& record)
{
    if (!record.argb || overlays.composited())
        return;
    const PixelRegion drawn = getWindowOpaqueRegion(w);
    std::vector<IntRect> rectangles = drawn.rectangles();
    if (record.shapeKnown && rectangles == record.shape)
        return;
    overlays.shapeTo(record.id, drawn);
    record.shape = std::move(rectangles);
    record.shapeKnown = true;
}

// A compositing manager started or ended.
void X11Backend::onCompositingChanged()
{
    for (auto& [w, record] : records)
    {
        if (!record.argb || record.lost)
            continue;
        if (overlays.composited())
        {
            overlays.unshape(record.id);
            record.shapeKnown = false;
        }
        else
        {
            record.shapeKnown = false;
            if (w->valid && w->port.surface != nullptr)
                shapeToDrawn(w, record);
            else
            {
                overlays.shapeTo(record.id, PixelRegion());
                record.shape.clear();
                record.shapeKnown = true;
            }
        }
    }
}

void X11Backend::drawAndPresent()
{
    if (drawing || !live())
        return;
    drawing = true;
    const std::vector<WindowRef> windows = windowsFrontToBack();
    for (WindowRef w : windows)
    {
        if (!w->valid || !w->visible)
            continue;
        retainWindow(w);
        const int32 begunBefore = w->port.begunContexts;
        IntRect changed;
        // A window without pixels yet is drawn whole: the new buffer
        // starts transparent (black on the server), and once it exists
        // the server's exposures are answered from it rather than by
        // the views. Views only dirty what they changed or uncovered,
        // so a pass that drew just those would leave the rest of the
        // buffer black for good.
        if (w->rootView != nullptr && w->port.surface == nullptr &&
            windowPortCanHold(w->content.width(), w->content.height()))
            setViewNeedsDisplay(w->rootView, true);
        if (w->rootView != nullptr && hasDirtyViews(w->rootView))
        {
            changed = dirtyArea(w);
            renderView(w->rootView);
        }
        if (w->valid)
            present(w, begunBefore, changed);
        if (Record* record = w->valid ? recordOf(w) : nullptr; record != nullptr && record->stripExposed)
            presentStrip(w, *record);
        releaseWindow(w);
    }
    drawing = false;
}

// The bounds of what the next render pass draws, in port pixels: the
// union of every shown view's dirty area (a view draws its subviews only
// inside its own), measured from the content view's origin, which is the
// port's.
IntRect X11Backend::dirtyArea(WindowRef w)
{
    IntRect area;
    auto unite = [&area](const IntRect& more) {
        if (more.isEmpty())
            return;
        area = area.isEmpty() ? more
                              : IntRect{std::min(area.left, more.left), std::min(area.top, more.top),
                                        std::max(area.right, more.right), std::max(area.bottom, more.bottom)};
    };
    auto walk = [&unite](auto& self, const NativeView* view, int32 h, int32 v) -> void {
        if (!view->visible)
            return;
        if (!view->dirty.isEmpty())
        {
            IntRect own = view->dirty.bounds().intersection(
                {0, 0, int32(std::ceil(view->frame.width)), int32(std::ceil(view->frame.height))});
            unite({own.left + h, own.top + v, own.right + h, own.bottom + v});
        }
        for (const NativeView* sub : view->subviews)
            self(self, sub, h + int32(std::floor(sub->frame.x)), v + int32(std::floor(sub->frame.y)));
    };
    const NativeView* content = w->contentView;
    const int32 h = content != nullptr ? -int32(std::floor(content->frame.x)) : 0;
    const int32 v = content != nullptr ? -int32(std::floor(content->frame.y)) : 0;
    walk(walk, w->rootView, h, v);
    return area;
}

// Shows the window's pixel buffer in its server window when something
// drew into it since the last time or the server lost the contents: only
// what the render pass drew (`changed`), unless the server lost the
// contents or something drew outside a render pass (the port's count of
// contexts moved since the last present before the pass began), when it
// is all of it. The buffer is a Cairo image surface: native-endian
// 0xAARRGGBB words, which is what a 24-bit true-colour visual takes as it
// is; with MIT-SHM it lives in a segment the server reads it from
// (createPortSurface), so presenting sends one request and copies nothing.
void X11Backend::present(WindowRef w, int32 begunBefore, IntRect changed)
{
    Record* record = recordOf(w);
    if (record == nullptr || !record->mapped || !live())
        return;
    const WindowPortPixels& port = w->port;
    if (record->presentedContexts == port.begunContexts && !record->exposed)
        return;
    cairo_surface_t* surface = getWindowSurface(w);
    if (port.openContexts > 0 || surface == nullptr || port.width != w->content.width() ||
        port.height != w->content.height())
        return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (data == nullptr)
        return;
    const IntRect whole{0, 0, port.width, port.height};
    const IntRect area = record->exposed || record->presentedContexts != begunBefore ? whole : changed;
    record->presentedContexts = port.begunContexts;
    record->exposed = false;
    if (directPixels || record->argb)
    {
        presenter.put(record->drawId(), record->argb ? overlays.argbContext(record->id) : gc, data, stride,
                      port.width, port.height, area);
        shapeToDrawn(w, *record);
        return;
    }
    XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(port.width),
                                 unsigned(port.height), 32, stride);
    if (image == nullptr)
        return;
    // Another visual: pixel by pixel through Xlib's conversion, all of it.
    std::vector<uint8> converted(size_t(stride) * size_t(port.height));
    image->data = reinterpret_cast<char*>(converted.data());
    for (int32 y = 0; y < port.height; ++y)
    {
        const auto* row = reinterpret_cast<const uint32*>(data + size_t(y) * size_t(stride));
        for (int32 x = 0; x < port.width; ++x)
        {
            XColor color{};
            color.red = uint16(((row[x] >> 16) & 0xFF) * 257);
            color.green = uint16(((row[x] >> 8) & 0xFF) * 257);
            color.blue = uint16((row[x] & 0xFF) * 257);
            XPutPixel(image, x, y, pixelOf(color));
        }
    }
    XPutImage(display, record->drawId(), gc, image, 0, 0, 0, 0, unsigned(port.width), unsigned(port.height));
    image->data = nullptr;  // the copy owns the bytes
    XDestroyImage(image);
}

unsigned long X11Backend::pixelOf(const XColor& color)
{
    auto scale = [](uint16 value, unsigned long mask) {
        if (mask == 0)
            return 0ul;
        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        const unsigned long top = mask >> shift;
        return ((unsigned long)(value) * top / 0xFFFF) << shift;
    };
    return scale(color.red, visual->red_mask) | scale(color.green, visual->green_mask) |
           scale(color.blue, visual->blue_mask);
}

}  // namespace tw::platform
