#include "platform/window/WindowPort.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/window/WindowInternals.h"

namespace tw::platform {

WindowPortPixels::~WindowPortPixels()
{
    delete spareContext;  // it holds a reference to the surface
    if (surface)
        cairo_surface_destroy(surface);
}

MenuStripPixels::~MenuStripPixels()
{
    if (surface)
        cairo_surface_destroy(surface);
}

namespace {

bool portUsable(WindowRef window)
{
    return window != nullptr && window->valid;
}

void dropSurface(WindowPortPixels& port)
{
    // The spare context holds a reference to the surface: both go together.
    delete port.spareContext;
    port.spareContext = nullptr;
    if (port.surface)
        cairo_surface_destroy(port.surface);
    port.surface = nullptr;
    port.width = port.height = 0;
}

// Makes the surface match the content size when no context uses it; a
// content area beyond the port's limits gets no pixels. A surface stays
// from one draw event to the next as long as the size holds.
void preparePixels(NativeWindow& w)
{
    int32 width = w.content.width();
    int32 height = w.content.height();
    if (!windowPortCanHold(width, height))
    {
        if (w.port.openContexts == 0)
            dropSurface(w.port);
        return;
    }
    if (w.port.openContexts > 0 || (w.port.surface && w.port.width == width && w.port.height == height))
    {
        if (w.port.surface)
            windowBackend().portWillDraw(&w);
        return;
    }
    // The old pixels are kept where both sizes overlap, anchored top left as
    // the server keeps a window's contents: only uncovered parts need drawing.
    cairo_surface_t* previous = w.port.surface ? cairo_surface_reference(w.port.surface) : nullptr;
    const int32 previousWidth = w.port.width;
    const int32 previousHeight = w.port.height;
    dropSurface(w.port);
    // A backend may give memory its display server reads; otherwise Cairo's
    // own. Both come cleared to transparent.
    cairo_surface_t* surface = windowBackend().createPortSurface(&w, width, height);
    if (surface == nullptr)
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        if (previous)
            cairo_surface_destroy(previous);
        return;
    }
    if (previous)
    {
        cairo_surface_flush(previous);
        const uint8* from = cairo_image_surface_get_data(previous);
        uint8* to = cairo_image_surface_get_data(surface);
        const size_t fromStride = size_t(cairo_image_surface_get_stride(previous));
        const size_t toStride = size_t(cairo_image_surface_get_stride(surface));
        const size_t rowBytes = size_t(std::min(width, previousWidth)) * 4;
        for (int32 y = 0; from != nullptr && to != nullptr && y < std::min(height, previousHeight); ++y)
            std::memcpy(to + size_t(y) * toStride, from + size_t(y) * fromStride, rowBytes);
        cairo_surface_mark_dirty(surface);
        cairo_surface_destroy(previous);
    }
    w.port.surface = surface;
    w.port.width = width;
    w.port.height = height;
}

}  // namespace

DrawContext* beginWindowContext(WindowRef window)
{
    if (!portUsable(window))
        return nullptr;
    preparePixels(*window);
    if (!window->port.surface)
        return nullptr;
    // The spare context, made new again, when it still draws on the port's
    // surface (holding a reference, it cannot have gone and its address been
    // reused); otherwise a new one.
    std::unique_ptr<DrawContext> context(std::exchange(window->port.spareContext, nullptr));
    if (context && (context->surface() != window->port.surface || !context->reset()))
        context.reset();
    if (!context)
        context = DrawContext::createSurfaceContext(window->port.surface);
    if (!context)
        return nullptr;
    retainWindow(window);
    ++window->port.openContexts;
    ++window->port.begunContexts;
    return context.release();
}

void endWindowContext(WindowRef window, DrawContext* context)
{
    if (context == nullptr)
        return;
    context->synchronize();
    if (window == nullptr)
    {
        delete context;
        return;
    }
    // Kept for the next draw event while it draws on the port's surface and
    // no other context is kept already.
    if (window->valid && window->port.spareContext == nullptr && context->surface() == window->port.surface)
        window->port.spareContext = context;
    else
        delete context;
    if (window->port.openContexts > 0)
        --window->port.openContexts;
    releaseWindow(window);
}

bool hasWindowPort(WindowRef window)
{
    return portUsable(window);
}

ShortRect getWindowPortBounds(WindowRef window)
{
    ShortRect bounds;
    if (!portUsable(window))
        return bounds;
    bounds.right = int16(window->content.width());
    bounds.bottom = int16(window->content.height());
    return bounds;
}

int32 countOpenWindowContexts(WindowRef window)
{
    return window ? window->port.openContexts : 0;
}

int32 countBegunWindowContexts(WindowRef window)
{
    return window ? window->port.begunContexts : 0;
}

_cairo_surface* getWindowSurface(WindowRef window)
{
    return window ? window->port.surface : nullptr;
}

bool copyWindowPixels(WindowRef window, std::vector<uint8>& pixels, int32& width, int32& height)
{
    if (window == nullptr || window->port.surface == nullptr)
        return false;
    cairo_surface_t* surface = window->port.surface;
    cairo_surface_flush(surface);
    const uint8* data = cairo_image_surface_get_data(surface);
    const size_t stride = size_t(cairo_image_surface_get_stride(surface));
    width = window->port.width;
    height = window->port.height;
    pixels.resize(size_t(width) * size_t(height) * 4);
    // Native words 0xAARRGGBB to the bytes A, R, G, B.
    for (int32 y = 0; y < height; ++y)
    {
        const uint8* row = data + size_t(y) * stride;
        uint8* out = &pixels[size_t(y) * size_t(width) * 4];
        for (int32 x = 0; x < width; ++x)
        {
            uint32 word;
            std::memcpy(&word, row + size_t(x) * 4, 4);
            out[x * 4] = uint8(word >> 24);
            out[x * 4 + 1] = uint8(word >> 16);
            out[x * 4 + 2] = uint8(word >> 8);
            out[x * 4 + 3] = uint8(word);
        }
    }
    return true;
}

bool writeWindowPng(WindowRef window, const std::string& path)
{
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    if (!copyWindowPixels(window, pixels, width, height))
        return false;
    auto image = DrawImage::createOwning(std::move(pixels), width, height, PixelLayout::PremultipliedFirst);
    if (!image)
        return false;
    return encodeImageFile(*image, pngTypeIdentifier, path);
}

// --- The strip of menu titles ---

void setWindowMenuStrip(WindowRef window, int16 height)
{
    if (!portUsable(window) || window->menuStrip == std::max<int16>(height, 0))
        return;
    window->menuStrip = std::max<int16>(height, 0);
    if (window->stripPixels.surface)
        cairo_surface_destroy(window->stripPixels.surface);
    window->stripPixels.surface = nullptr;
    windowBackend().windowChanged(window, WindowChange::MenuStrip);
}

DrawContext* beginMenuStripContext(WindowRef window)
{
    if (!portUsable(window) || window->menuStrip <= 0)
        return nullptr;
    const int32 width = window->content.width();
    const int32 height = window->menuStrip;
    if (width < 1 || width > kMaxWindowPortSide)
        return nullptr;
    cairo_surface_t*& surface = window->stripPixels.surface;
    if (surface && cairo_image_surface_get_width(surface) != width)
    {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    if (!surface)
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        surface = nullptr;
        return nullptr;
    }
    retainWindow(window);  // the context keeps the record alive
    return DrawContext::createSurfaceContext(surface).release();
}

void endMenuStripContext(WindowRef window, DrawContext* context)
{
    if (context == nullptr)
        return;
    context->synchronize();
    delete context;
    if (window->valid)
        windowBackend().menuStripDrawn(window);
    releaseWindow(window);
}

_cairo_surface* getMenuStripSurface(WindowRef window)
{
    return portUsable(window) ? window->stripPixels.surface : nullptr;
}

}  // namespace tw::platform
