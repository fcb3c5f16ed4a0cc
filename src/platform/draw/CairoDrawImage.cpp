/*
 * Builds images over borrowed memory, owned bytes, a data provider or a rectangle of another
 * image, and turns their pixels into Cairo surfaces for drawing. The create functions check sizes
 * and record where the bytes come from; pixels are read later, through readRows and
 * copyPixelsInto. acquireImageSurface ties this together: it converts on first use, then hands out
 * the kept surface until the budget pushes it out. The kept list is shared by the process and
 * threaded through the images themselves, so its links change only under one lock, and surfaces
 * are destroyed after that lock is released.
 */
#include "platform/draw/CairoDraw.h"
#include "platform/draw/DrawImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tw::platform {
namespace {

// Rows may carry padding but may not be shorter than four bytes per pixel: a width of 3 accepts
// any rowBytes from 12 up.
bool usableSize(int width, int height, size_t rowBytes)
{
    return width >= 1 && height >= 1 && width <= DrawContext::maxBitmapSide && height <= DrawContext::maxBitmapSide &&
           rowBytes >= size_t(width) * 4;
}

}  // namespace

// The conversions kept for drawing, most recently drawn first, within one
// budget for the process. Made once and never destroyed, so that images freed
// during the program's exit still find it.
struct KeptSurfaces
{
    // Guards the list, the byte count and the budget, and also the kept_, keptSize_ and link
    // fields inside each image.
    std::mutex lock;
    const DrawImage* newest = nullptr;
    const DrawImage* oldest = nullptr;
    size_t bytes = 0;
    size_t budget = DrawImage::defaultKeptBudget;
    std::atomic<uint64_t> conversions{0};

    static KeptSurfaces& instance()
    {
        static KeptSurfaces* kept = new KeptSurfaces;
        return *kept;
    }

    // With the lock held.
    void unlink(const DrawImage& image)
    {
        (image.keptNewer_ ? image.keptNewer_->keptOlder_ : newest) = image.keptOlder_;
        (image.keptOlder_ ? image.keptOlder_->keptNewer_ : oldest) = image.keptNewer_;
        // Must run only for an image that is in the list: with both links null, an unlisted image
        // would pass for the sole entry and set both newest and oldest to null.
        image.keptNewer_ = nullptr;
        image.keptOlder_ = nullptr;
    }
    // Expects an image that is not in the list, with the lock held. The old head is linked back to
    // the image before newest moves, since that step still needs the old value; in an empty list
    // the image becomes oldest as well.
    void pushNewest(const DrawImage& image)
    {
        image.keptOlder_ = newest;
        image.keptNewer_ = nullptr;
        (newest ? newest->keptNewer_ : oldest) = &image;
        newest = &image;
    }
    // Takes the image's conversion out; the caller destroys the surface it
    // answers (outside the lock).
    cairo_surface_t* forget(const DrawImage& image)
    {
        // A non-null kept_ goes together with membership in the list, so this test is also what
        // makes the unlink below valid.
        cairo_surface_t* surface = image.kept_;
        if (!surface)
            return nullptr;
        unlink(image);
        bytes -= image.keptSize_;
        image.kept_ = nullptr;
        image.keptSize_ = 0;
        return surface;
    }
    // Makes room for `size` more bytes; the surfaces let go go to `dropped`.
    void makeRoom(size_t size, std::vector<cairo_surface_t*>& dropped)
    {
        // With a budget of 100, 90 bytes kept and a size of 30, the oldest go until at most 70
        // remain. The caller checks that size fits the budget at all; otherwise the whole list
        // would be emptied for nothing.
        while (oldest && bytes + size > budget)
            dropped.push_back(forget(*oldest));
    }
};

namespace {

// Cairo calls this when the last reference to the surface goes, so the pixels outlive an image
// that is destroyed while its surface is still in use.
void freeConvertedPixels(void* memory)
{
    std::free(memory);
}

// Cairo tells user data apart by the key's address, so the content does not matter.
const cairo_user_data_key_t convertedPixelsKey{};

}  // namespace

// The list holds plain pointers to images, so an image has to leave it before its storage goes.
DrawImage::~DrawImage()
{
    KeptSurfaces& kept = KeptSurfaces::instance();
    cairo_surface_t* surface = nullptr;
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        surface = kept.forget(*this);
    }
    if (surface)
        cairo_surface_destroy(surface);
}

// The memory is borrowed, not copied: it has to stay valid for as long as this image, or a part
// made from it, may be read.
std::shared_ptr<DrawImage> DrawImage::createOverMemory(const void* memory, int width, int height, size_t rowBytes,
                                                       PixelLayout layout, bool shouldInterpolate, ImagePixels pixels)
{
    if (!memory || !usableSize(width, height, rowBytes))
        return nullptr;
    std::shared_ptr<DrawImage> image(new DrawImage);
    image->width_ = width;
    image->height_ = height;
    image->rowBytes_ = rowBytes;
    image->layout_ = layout;
    image->interpolate_ = shouldInterpolate;
    image->pixels_ = pixels;
    image->memory_ = static_cast<const uint8_t*>(memory);
    return image;
}

// Takes over the provider, even when the answer is null. Nothing is read from it here.
std::shared_ptr<DrawImage> DrawImage::createWithProvider(std::unique_ptr<ImageDataProvider> provider, int width,
                                                         int height, size_t rowBytes, PixelLayout layout,
                                                         bool shouldInterpolate, ImagePixels pixels)
{
    if (!provider || !usableSize(width, height, rowBytes))
        return nullptr;
    std::shared_ptr<DrawImage> image(new DrawImage);
    image->width_ = width;
    image->height_ = height;
    image->rowBytes_ = rowBytes;
    image->layout_ = layout;
    image->interpolate_ = shouldInterpolate;
    image->pixels_ = pixels;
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
    image->pixels_ = ImagePixels::Kept;
    image->owned_ = std::move(pixels);
    // Taken after the move, so that it points into the image's own vector.
    image->memory_ = image->owned_.data();
    return image;
}

std::shared_ptr<DrawImage> DrawImage::createWithImageInRect(const std::shared_ptr<DrawImage>& source,
                                                            const DrawRect& rect)
{
    if (!source || !std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) ||
        !std::isfinite(rect.height))
        return nullptr;
    // The rectangle grows outward to whole pixels and is then clipped to the source: x 1.5 with
    // width 2 covers columns 1 to 3, giving a width of 3. An empty or negative rectangle, or one
    // wholly outside, answers null.
    const double left = std::max(0.0, std::floor(rect.x));
    const double top = std::max(0.0, std::floor(rect.y));
    const double right = std::min(double(source->width_), std::ceil(rect.x + rect.width));
    const double bottom = std::min(double(source->height_), std::ceil(rect.y + rect.height));
    if (right <= left || bottom <= top)
        return nullptr;
    // A part of a part is a part of the whole.
    const std::shared_ptr<DrawImage>& whole = source->parent_ ? source->parent_ : source;
    std::shared_ptr<DrawImage> image(new DrawImage);
    image->width_ = int(right - left);
    image->height_ = int(bottom - top);
    image->rowBytes_ = size_t(image->width_) * 4;
    image->layout_ = source->layout_;
    image->interpolate_ = source->interpolate_;
    image->pixels_ = source->pixels_;
    image->parent_ = whole;
    // Offsets add up because the parent is the outermost image: a part at 5 within a part at 10
    // starts at column 15 of the whole.
    image->partX_ = int(left) + source->partX_;
    image->partY_ = int(top) + source->partY_;
    return image;
}

// Calls row once for each requested row, top to bottom. The pointer it passes is good only during
// that call, as provider rows share one buffer. Answers false when there is no source or the data
// ran short.
template <typename RowFunction>
bool DrawImage::readRows(int first, int count, RowFunction row) const
{
    const size_t rowLength = size_t(width_) * 4;
    if (memory_)
    {
        for (int y = first; y < first + count; ++y)
            row(memory_ + size_t(y) * rowBytes_);
        return true;
    }
    if (!provider_)
        return false;
    // The provider is read as a stream, so each read starts over and skips to the first row
    // wanted.
    provider_->rewind();
    if (first > 0)
        provider_->skipBytes(size_t(first) * rowBytes_);
    std::vector<uint8_t> buffer(rowBytes_);
    bool complete = true;
    for (int y = first; y < first + count; ++y)
    {
        if (complete)
        {
            const size_t got = provider_->getBytes(buffer.data(), rowBytes_);
            if (got < rowBytes_)
            {
                // Clears what was not delivered, so no bytes of the previous row show through.
                // With 12 pixel bytes in a 16-byte row and 5 received, bytes 5 to 15 become zero.
                // Later rows are then all zero and the provider is not asked again.
                std::memset(buffer.data() + std::min(got, rowLength), 0, rowBytes_ - std::min(got, rowLength));
                complete = false;
            }
        }
        else
            std::fill(buffer.begin(), buffer.end(), 0);
        row(buffer.data());
    }
    return complete;
}

bool DrawImage::copyPixelsInto(uint8_t* out, size_t outRowBytes) const
{
    if (!out || outRowBytes < size_t(width_) * 4)
        return false;
    // A part has no bytes of its own; it reads its rows from the whole and skips partX_ pixels in
    // each.
    const DrawImage& whole = parent_ ? *parent_ : *this;
    const size_t length = size_t(width_) * 4;
    const size_t skip = size_t(partX_) * 4;
    const bool opaque = layout_ == PixelLayout::NoneSkipFirst;
    uint8_t* target = out;
    return whole.readRows(partY_, height_, [&](const uint8_t* source) {
        std::memcpy(target, source + skip, length);
        // The first byte of each pixel carries no alpha in this layout, so it is made fully
        // opaque, also in rows zeroed for lack of data.
        if (opaque)
            for (size_t i = 0; i < length; i += 4)
                target[i] = 0xFF;
        target += outRowBytes;
    });
}

bool DrawImage::copyPixels(std::vector<uint8_t>& out) const
{
    out.assign(size_t(width_) * 4 * size_t(height_), 0);
    return copyPixelsInto(out.data(), size_t(width_) * 4);
}

namespace {

// The image's pixels in a Cairo image surface of their own (which frees them):
// RGB24 when every pixel is opaque, so that Cairo copies instead of blending.
cairo_surface_t* convert(const DrawImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0)
        return nullptr;
    auto* memory = static_cast<uint8_t*>(std::malloc(size_t(stride) * size_t(height)));
    if (!memory)
        return nullptr;
    // Copied in the image's order, then each row turned into Cairo's words.
    image.copyPixelsInto(memory, size_t(stride));
    // Stays 0xFF only if no pixel's alpha has a bit missing.
    uint32_t alphaAll = 0xFF;
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = memory + size_t(y) * size_t(stride);
        uint32_t* words = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* src = row + size_t(x) * 4;
            // Colour bytes above alpha are not valid premultiplied values;
            // limit them so the compositing stays in range.
            const uint8_t a = src[0];
            alphaAll &= a;
            // Rewrites the pixel in place, which works because the source bytes are all read
            // before the word is stored. Bytes 80 FF 40 10 (hex) become 0x80804010, the red being
            // limited to the alpha.
            words[x] = (uint32_t(a) << 24) | (uint32_t(std::min(src[1], a)) << 16) |
                       (uint32_t(std::min(src[2], a)) << 8) | std::min(src[3], a);
        }
    }
    const cairo_format_t format = alphaAll == 0xFF ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    // Both formats use 32 bits per pixel, so the stride computed for ARGB32 serves RGB24 too.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(memory, format, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &convertedPixelsKey, memory, freeConvertedPixels) !=
            CAIRO_STATUS_SUCCESS)
    {
        // The surface does not own the memory until the user data is attached, so on failure it is
        // freed by hand.
        cairo_surface_destroy(surface);
        std::free(memory);
        return nullptr;
    }
    KeptSurfaces::instance().conversions.fetch_add(1, std::memory_order_relaxed);
    return surface;
}

}  // namespace

// Answers a reference that the caller must destroy, or null on failure.
cairo_surface_t* acquireImageSurface(const DrawImage& image)
{
    if (image.parent_)
    {
        cairo_surface_t* whole = acquireImageSurface(*image.parent_);
        if (!whole)
            return nullptr;
        // The part reads the whole's pixels in place.
        cairo_surface_t* part =
            cairo_surface_create_for_rectangle(whole, image.partX_, image.partY_, image.width_, image.height_);
        // Drops only this function's reference; the part holds its own, so the whole stays alive
        // even if it leaves the kept list.
        cairo_surface_destroy(whole);
        if (cairo_surface_status(part) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(part);
            return nullptr;
        }
        return part;
    }
    // Converted afresh on each call and never kept, so changes to the source pixels show up.
    if (image.pixels_ == ImagePixels::Live)
        return convert(image);
    KeptSurfaces& kept = KeptSurfaces::instance();
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        if (image.kept_)
        {
            // Moves the image to the front, so that it is the last to be dropped.
            kept.unlink(image);
            kept.pushNewest(image);
            return cairo_surface_reference(image.kept_);
        }
    }
    // Converted outside the lock: other threads' images need not wait.
    cairo_surface_t* surface = convert(image);
    if (!surface)
        return nullptr;
    const size_t size = size_t(cairo_image_surface_get_stride(surface)) * size_t(image.height_);
    std::vector<cairo_surface_t*> dropped;
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        // Checked again because another thread may have kept a conversion of the same image
        // meanwhile; this one then goes to the caller alone. A surface larger than the whole
        // budget is not kept either.
        if (size <= kept.budget && !image.kept_)
        {
            kept.makeRoom(size, dropped);
            // The list takes a second reference; the first is the caller's.
            image.kept_ = cairo_surface_reference(surface);
            image.keptSize_ = size;
            kept.bytes += size;
            kept.pushNewest(image);
        }
    }
    for (cairo_surface_t* old : dropped)
        cairo_surface_destroy(old);
    return surface;
}

// A running total that orders no other data, so it is read without the lock.
uint64_t DrawImage::conversionCount()
{
    return KeptSurfaces::instance().conversions.load(std::memory_order_relaxed);
}

size_t DrawImage::keptBytes()
{
    KeptSurfaces& kept = KeptSurfaces::instance();
    std::lock_guard<std::mutex> hold(kept.lock);
    return kept.bytes;
}

size_t DrawImage::keptBudget()
{
    KeptSurfaces& kept = KeptSurfaces::instance();
    std::lock_guard<std::mutex> hold(kept.lock);
    return kept.budget;
}

void DrawImage::setKeptBudget(size_t bytes)
{
    KeptSurfaces& kept = KeptSurfaces::instance();
    std::vector<cairo_surface_t*> dropped;
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        kept.budget = bytes;
        // A smaller budget takes effect at once; zero empties the list and keeps later conversions
        // out of it.
        kept.makeRoom(0, dropped);
    }
    for (cairo_surface_t* old : dropped)
        cairo_surface_destroy(old);
}

}  // namespace tw::platform
