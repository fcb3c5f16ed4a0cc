#include "platform/window/WindowPort.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/window/WindowInternals.h"

namespace tw::platform {

namespace {

bool portUsable(WindowRef window)
{
    return window != nullptr && window->valid;
}

// Makes the buffer match the content size when no context uses it; a
// content area beyond the port's limits gets no pixels.
void preparePixels(NativeWindow& w)
{
    int32 width = w.content.width();
    int32 height = w.content.height();
    if (width < 1 || height < 1 || width > kMaxWindowPortSide || height > kMaxWindowPortSide ||
        int64(width) * height > kMaxWindowPortPixels)
    {
        if (w.port.openContexts == 0)
        {
            w.port.pixels.clear();
            w.port.pixels.shrink_to_fit();
            w.port.width = w.port.height = 0;
        }
        return;
    }
    if (w.port.openContexts > 0 || (w.port.width == width && w.port.height == height))
        return;
    w.port.width = width;
    w.port.height = height;
    w.port.pixels.assign(size_t(width) * size_t(height) * 4, 0);
}

}  // namespace

DrawContext* beginWindowContext(WindowRef window)
{
    if (!portUsable(window))
        return nullptr;
    preparePixels(*window);
    if (window->port.pixels.empty())
        return nullptr;
    auto context = DrawContext::createBitmapContext(window->port.pixels.data(), window->port.width,
                                                    window->port.height, size_t(window->port.width) * 4,
                                                    PixelLayout::PremultipliedFirst);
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
    delete context;
    if (window == nullptr)
        return;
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

bool copyWindowPixels(WindowRef window, std::vector<uint8>& pixels, int32& width, int32& height)
{
    if (window == nullptr || window->port.pixels.empty())
        return false;
    pixels = window->port.pixels;
    width = window->port.width;
    height = window->port.height;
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
    struct FileSink : ImageByteSink
    {
        FILE* file = nullptr;
        size_t write(const void* data, size_t count) override { return std::fwrite(data, 1, count, file); }
    } sink;
    sink.file = std::fopen(path.c_str(), "wb");
    if (!sink.file)
        return false;
    const bool written = encodeImage(*image, pngTypeIdentifier, sink);
    return std::fclose(sink.file) == 0 && written;
}

}  // namespace tw::platform
