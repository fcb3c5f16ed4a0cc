#include "platform/draw/CairoDraw.h"
#include "platform/draw/DrawImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw::platform {
namespace {

bool usableSize(int width, int height, size_t rowBytes)
{
    return width >= 1 && height >= 1 && width <= DrawContext::maxBitmapSide && height <= DrawContext::maxBitmapSide &&
           rowBytes >= size_t(width) * 4;
}

}  // namespace

DrawImage::~DrawImage() = default;

std::shared_ptr<DrawImage> DrawImage::createOverMemory(const void* memory, int width, int height, size_t rowBytes,
                                                       PixelLayout layout, bool shouldInterpolate)
{
    if (!memory || !usableSize(width, height, rowBytes))
        return nullptr;
    std::shared_ptr<DrawImage> image(new DrawImage);
    image->width_ = width;
    image->height_ = height;
    image->rowBytes_ = rowBytes;
    image->layout_ = layout;
    image->interpolate_ = shouldInterpolate;
    image->memory_ = static_cast<const uint8_t*>(memory);
    return image;
}

std::shared_ptr<DrawImage> DrawImage::createWithProvider(std::unique_ptr<ImageDataProvider> provider, int width,
                                                         int height, size_t rowBytes, PixelLayout layout,
                                                         bool shouldInterpolate)
{
    if (!provider || !usableSize(width, height, rowBytes))
        return nullptr;
    std::shared_ptr<DrawImage> image(new DrawImage);
    image->width_ = width;
    image->height_ = height;
    image->rowBytes_ = rowBytes;
    image->layout_ = layout;
    image->interpolate_ = shouldInterpolate;
    image->provider_ = std::move(provider);
    return image;
}

std::shared_ptr<DrawImage> DrawImage::createOwning(std::vector<uint8_t> pixels, int width, int height,
                                                   PixelLayout layout)
{
    if (!usableSize(width, height, size_t(width) * 4) || pixels.size() < size_t(width) * 4 * size_t(height))
        return nullptr;
    std::shared_ptr<DrawImage> image(new DrawImage);
    image->width_ = width;
    image->height_ = height;
    image->rowBytes_ = size_t(width) * 4;
    image->layout_ = layout;
    image->owned_ = std::move(pixels);
    image->memory_ = image->owned_.data();
    return image;
}

std::shared_ptr<DrawImage> DrawImage::createWithImageInRect(const std::shared_ptr<DrawImage>& source,
                                                            const DrawRect& rect)
{
    if (!source || !std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height))
        return nullptr;
    const double left = std::max(0.0, std::floor(rect.x));
    const double top = std::max(0.0, std::floor(rect.y));
    const double right = std::min(double(source->width_), std::ceil(rect.x + rect.width));
    const double bottom = std::min(double(source->height_), std::ceil(rect.y + rect.height));
    if (right <= left || bottom <= top)
        return nullptr;
    std::shared_ptr<DrawImage> image(new DrawImage);
    image->width_ = int(right - left);
    image->height_ = int(bottom - top);
    image->rowBytes_ = size_t(image->width_) * 4;
    image->layout_ = source->layout_;
    image->interpolate_ = source->interpolate_;
    image->parent_ = source;
    image->partX_ = int(left);
    image->partY_ = int(top);
    return image;
}

bool DrawImage::copyPixels(std::vector<uint8_t>& out) const
{
    const size_t outRow = size_t(width_) * 4;
    out.assign(outRow * size_t(height_), 0);
    bool complete = true;
    if (parent_)
    {
        std::vector<uint8_t> whole;
        complete = parent_->copyPixels(whole);
        const size_t parentRow = size_t(parent_->width_) * 4;
        for (int y = 0; y < height_; ++y)
            std::memcpy(&out[size_t(y) * outRow], &whole[size_t(y + partY_) * parentRow + size_t(partX_) * 4],
                        outRow);
        return complete;
    }
    if (memory_)
    {
        for (int y = 0; y < height_; ++y)
            std::memcpy(&out[size_t(y) * outRow], memory_ + size_t(y) * rowBytes_, outRow);
    }
    else if (provider_)
    {
        provider_->rewind();
        std::vector<uint8_t> row(rowBytes_);
        for (int y = 0; y < height_ && complete; ++y)
        {
            const size_t got = provider_->getBytes(row.data(), rowBytes_);
            std::memcpy(&out[size_t(y) * outRow], row.data(), std::min(got, outRow));
            complete = got == rowBytes_;
        }
    }
    if (layout_ == PixelLayout::NoneSkipFirst)
        for (size_t i = 0; i < out.size(); i += 4)
            out[i] = 0xFF;
    return complete;
}

cairo_surface_t* createSurfaceForImage(const DrawImage& image)
{
    std::vector<uint8_t> pixels;
    image.copyPixels(pixels);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height(); ++y)
    {
        const uint8_t* src = &pixels[size_t(y) * size_t(image.width()) * 4];
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < image.width(); ++x, src += 4)
        {
            // Colour bytes above alpha are not valid premultiplied values;
            // limit them so the compositing stays in range.
            const uint8_t a = src[0];
            dst[x] = (uint32_t(a) << 24) | (uint32_t(std::min(src[1], a)) << 16) |
                     (uint32_t(std::min(src[2], a)) << 8) | std::min(src[3], a);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace tw::platform
