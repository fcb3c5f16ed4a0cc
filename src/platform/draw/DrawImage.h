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

// Whether a context may keep what it made of an image's pixels between
// drawings. Live: the pixels are read at every drawing, so a change of the
// memory (or of what a provider serves) shows at the next one. Kept: they are
// converted into the context's own form at the first drawing, and the result
// is kept until the image goes or the kept conversions need room; for an
// owner that makes a new image whenever its pixels change, as the bitmaps do.
// Images that own their pixels are always kept: nothing can change them.
enum class ImagePixels
{
    Live,
    Kept,
};

// An immutable-looking picture of width × height pixels, 8 bits a component
// and 4 bytes a pixel in the order alpha, red, green, blue, that a context
// draws with DrawContext::drawImage. An image over memory does not copy it:
// the memory must stay valid while the image is used. Images are shared
// (std::shared_ptr) and may be drawn by any thread that owns the context
// drawn on; one image is not drawn by two threads at once. The conversions
// kept for drawing are bounded process-wide (keptBudget) and freed with
// their image.
class DrawImage
{
public:
    // Null for null memory or a provider, a size below 1 or above
    // DrawContext::maxBitmapSide, or rows shorter than width × 4 bytes.
    static std::shared_ptr<DrawImage> createOverMemory(const void* memory, int width, int height, size_t rowBytes,
                                                       PixelLayout layout, bool shouldInterpolate,
                                                       ImagePixels pixels = ImagePixels::Live);
    static std::shared_ptr<DrawImage> createWithProvider(std::unique_ptr<ImageDataProvider> provider, int width,
                                                         int height, size_t rowBytes, PixelLayout layout,
                                                         bool shouldInterpolate,
                                                         ImagePixels pixels = ImagePixels::Live);
    // An image owning a copy of the pixels (rows of width × 4 bytes).
    static std::shared_ptr<DrawImage> createOwning(std::vector<uint8_t> pixels, int width, int height,
                                                   PixelLayout layout);
    // The part of the image inside the rectangle (pixels, top-left origin,
    // rounded outward and cut to the image); null when nothing remains. A
    // part copies nothing: it is drawn from what the whole image keeps.
    static std::shared_ptr<DrawImage> createWithImageInRect(const std::shared_ptr<DrawImage>& image,
                                                            const DrawRect& rect);

    ~DrawImage();
    DrawImage(const DrawImage&) = delete;
    DrawImage& operator=(const DrawImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelLayout layout() const { return layout_; }
    bool shouldInterpolate() const { return interpolate_; }
    ImagePixels pixels() const { return pixels_; }

    // The pixels as premultiplied A,R,G,B rows of width × 4 bytes (alpha 255
    // for NoneSkipFirst). False when a provider gave fewer bytes than the
    // image holds; the missing pixels are then zero.
    bool copyPixels(std::vector<uint8_t>& out) const;
    // The same into caller memory of height rows, rowBytes (at least
    // width × 4) apart; the bytes beyond each row's pixels are left alone.
    bool copyPixelsInto(uint8_t* memory, size_t rowBytes) const;

    // Conversions of images' pixels into the drawing form made by this
    // process so far, kept or not: a test sees that an image drawn again and
    // again was converted once.
    static uint64_t conversionCount();
    // Bytes of the conversions kept now, and the bound they stay within: the
    // conversion drawn longest ago makes room for a new one, and a single
    // conversion beyond the bound is not kept. Any thread.
    static size_t keptBytes();
    static size_t keptBudget();
    static void setKeptBudget(size_t bytes);
    static constexpr size_t defaultKeptBudget = size_t(192) << 20;

private:
    DrawImage() = default;
    // Reads rows first .. first + count - 1 of this image (no part) in order,
    // handing each to `row` as width × 4 bytes; false when a provider ran
    // out (the row is then handed zero-filled).
    template <typename RowFunction>
    bool readRows(int first, int count, RowFunction row) const;

    int width_ = 0;
    int height_ = 0;
    size_t rowBytes_ = 0;
    PixelLayout layout_ = PixelLayout::PremultipliedFirst;
    bool interpolate_ = false;
    ImagePixels pixels_ = ImagePixels::Live;
    const uint8_t* memory_ = nullptr;         // over memory or owned pixels
    std::vector<uint8_t> owned_;              // owned pixels
    std::unique_ptr<ImageDataProvider> provider_;
    std::shared_ptr<DrawImage> parent_;       // the image a part was cut from
    int partX_ = 0;                           // the part's origin in the parent
    int partY_ = 0;
    // The kept conversion and the image's place in the process-wide order of
    // kept conversions (most recently drawn first), guarded by its lock.
    mutable _cairo_surface* kept_ = nullptr;
    mutable const DrawImage* keptNewer_ = nullptr;
    mutable const DrawImage* keptOlder_ = nullptr;
    mutable size_t keptSize_ = 0;

    // The drawing side (CairoDraw.h) reads the pixels and keeps conversions.
    friend _cairo_surface* acquireImageSurface(const DrawImage& image);
    friend struct KeptSurfaces;
};

// A new reference to a Cairo image surface with the image's pixels, for the
// caller to destroy: the image's kept conversion (that of the whole image for
// a part), made on first use, or a conversion of its own for a live image.
// Null when no surface can be made.
_cairo_surface* acquireImageSurface(const DrawImage& image);

}  // namespace tw::platform
