#pragma once
#include "platform/draw/DrawContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tw::platform {

// The source of an image's pixels when they are read on demand: whole rows of
// rowBytes, top row first. getBytes answers the number of bytes it gave (fewer
// than asked ends the reading; missing pixels count as transparent). The
// provider belongs to its image and is only called while the image is drawn
// or copied, on that thread.
class ImageDataProvider
{
public:
    virtual ~ImageDataProvider() = default;
    virtual size_t getBytes(void* buffer, size_t count) = 0;
    virtual void skipBytes(size_t count) = 0;
    virtual void rewind() = 0;
};

// An immutable-looking picture of width × height pixels, 8 bits a component
// and 4 bytes a pixel in the order alpha, red, green, blue, that a context
// draws with DrawContext::drawImage. An image over memory does not copy it:
// the memory must stay valid while the image is used, and a change of the
// memory shows in the next drawing. Images are shared (std::shared_ptr) and
// may be drawn by any thread that owns the context drawn on; one image is not
// drawn by two threads at once.
class DrawImage
{
public:
    // Null for null memory or a provider, a size below 1 or above
    // DrawContext::maxBitmapSide, or rows shorter than width × 4 bytes.
    static std::shared_ptr<DrawImage> createOverMemory(const void* memory, int width, int height, size_t rowBytes,
                                                       PixelLayout layout, bool shouldInterpolate);
    static std::shared_ptr<DrawImage> createWithProvider(std::unique_ptr<ImageDataProvider> provider, int width,
                                                         int height, size_t rowBytes, PixelLayout layout,
                                                         bool shouldInterpolate);
    // An image owning a copy of the pixels (rows of width × 4 bytes).
    static std::shared_ptr<DrawImage> createOwning(std::vector<uint8_t> pixels, int width, int height,
                                                   PixelLayout layout);
    // The part of the image inside the rectangle (pixels, top-left origin,
    // rounded outward and cut to the image); null when nothing remains.
    static std::shared_ptr<DrawImage> createWithImageInRect(const std::shared_ptr<DrawImage>& image,
                                                            const DrawRect& rect);

    ~DrawImage();
    DrawImage(const DrawImage&) = delete;
    DrawImage& operator=(const DrawImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelLayout layout() const { return layout_; }
    bool shouldInterpolate() const { return interpolate_; }

    // The pixels as premultiplied A,R,G,B rows of width × 4 bytes (alpha 255
    // for NoneSkipFirst). False when a provider gave fewer bytes than the
    // image holds; the missing pixels are then zero.
    bool copyPixels(std::vector<uint8_t>& out) const;

private:
    DrawImage() = default;

    int width_ = 0;
    int height_ = 0;
    size_t rowBytes_ = 0;
    PixelLayout layout_ = PixelLayout::PremultipliedFirst;
    bool interpolate_ = false;
    const uint8_t* memory_ = nullptr;         // over memory or owned pixels
    std::vector<uint8_t> owned_;              // owned pixels
    std::unique_ptr<ImageDataProvider> provider_;
    std::shared_ptr<DrawImage> parent_;       // the image a part was cut from
    int partX_ = 0;                           // the part's origin in the parent
    int partY_ = 0;
};

}  // namespace tw::platform
