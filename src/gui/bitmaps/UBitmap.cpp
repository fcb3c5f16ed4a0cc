#include "gui/bitmaps/UBitmap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/graphics/UScheme.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawImage.h"

using tw::platform::DrawContext;
using tw::platform::DrawImage;
using tw::platform::DrawRect;
using tw::platform::ImagePixels;
using tw::platform::MemorySync;
using tw::platform::PixelLayout;

// What is built from the pixels besides the plain image, each remembered
// with the image it was built from: a new image (a change) makes it stale.
struct UBitmap::Derived
{
    const DrawImage* lentWhiteFrom = nullptr;
    Image lentWhite;
    const DrawImage* disabledFrom = nullptr;
    UDIBitmap* disabled = nullptr;
    URect disabledRect;
    bool disabledHasKey = false;
    uint32 disabledKey = 0;

    ~Derived()
    {
        if (disabled)
            disabled->release();
    }
};

namespace {

// Buffers above this many bytes are refused, so that an absurd size is a
// clear failure rather than an allocation of gigabytes.
constexpr size_t kMaxPixelBytes = size_t(1) << 28;

uint64 derivedImageBuilds = 0;

// The context of a physical device, or null when it cannot draw.
DrawContext* contextOf(UPhysicalDrawDevice* device)
{
    return device ? device->getContext() : nullptr;
}

DrawRect drawRectOf(const FTypes::Rect& rect)
{
    return {double(rect.left), double(rect.top), double(rect.getWidth()), double(rect.getHeight())};
}

uint32 rgbBytesOf(const UColor& color)
{
    return uint32(color.getRed() >> 8) << 16 | uint32(color.getGreen() >> 8) << 8 | uint32(color.getBlue() >> 8);
}

bool pixelHasColor(const uint8* pixel, uint32 rgb)
{
    return pixel[1] == uint8(rgb >> 16) && pixel[2] == uint8(rgb >> 8) && pixel[3] == uint8(rgb);
}

// A copy of an image's pixels with every pixel of the colour (red, green and
// blue bytes) made transparent black.
UBitmap::Image buildKeyedImage(const DrawImage& source, uint32 rgb)
{
    std::vector<uint8> pixels;
    source.copyPixels(pixels);
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4)
        if (pixelHasColor(&pixels[i], rgb))
            std::memset(&pixels[i], 0, 4);
    ++derivedImageBuilds;
    return DrawImage::createOwning(std::move(pixels), source.width(), source.height(),
                                   PixelLayout::PremultipliedFirst);
}

// Draws the source part of the image (pixels, top-left origin) scaled into
// dest, in a context whose v grows downward, with a constant opacity 1..255.
void drawImagePart(DrawContext& context, const DrawImage& image, const DrawRect& part, const DrawRect& dest,
                   const FTypes::Rect* clip, int32 opacity)
{
    const bool saved = clip || opacity < 255;
    if (saved)
    {
        context.saveState();
        if (clip)
            context.clipToRect(drawRectOf(*clip));
        if (opacity < 255)
            context.setAlpha(opacity / 255.0);
    }
    context.drawImagePart(dest, image, part, tw::platform::ImageRows::TopDown);
    if (saved)
        context.restoreState();
}

// Draws source into target through an offscreen over target's pixels.
void drawThroughOffscreen(UBitmap* target, UBitmap* source, const URect& sourceRect, const URect& destRect,
                          int32 mode)
{
    if (!source || source == target)
        return;
    UOffscreen* offscreen = new UOffscreen(target);
    if (offscreen->getContext())
        source->draw(offscreen, sourceRect, destRect, mode);
    offscreen->release();
}

}  // namespace

CmObject* UBitmap::clone() const
{
    return new UBitmap(*this);
}

UBitmap::UBitmap() = default;

UBitmap::UBitmap(const FTypes::Point& size) : size(size) {}

UBitmap::UBitmap(const UBitmap& other) : CmObject(other)
{
    // The copy is drawn, not copied byte for byte: whatever other is (a
    // section, a film strip's frame), the copy holds what it shows. Drawing
    // reads other's image, which brings a deferred drawing on it up to date.
    auto& source = const_cast<UBitmap&>(other);
    size.set(source.getWidth(), source.getHeight());
    if (loadPixels())
    {
        const URect whole(0, 0, size.h, size.v);
        drawThroughOffscreen(this, &source, whole, whole, 4);
    }
    markChanged();
    if (const UColor* color = source.getTransparentColor())
        setTransparentColor(*color);
}

UBitmap::~UBitmap()
{
    image.reset();
    delete derived;
    derived = nullptr;
    std::free(pixels);
    pixels = nullptr;
    if (transparentColor)
        transparentColor->release();
    transparentColor = nullptr;
    changed(1);
}

uint64 UBitmap::buildCount()
{
    return derivedImageBuilds;
}

bool UBitmap::isDrawableSize(int32 width, int32 height)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    return size_t(width) * size_t(height) * 4 <= kMaxPixelBytes;
}

FTypes::Point UBitmap::loadedSize() const
{
    if (pixels || const_cast<UBitmap*>(this)->getPixels())
        return size;
    return FTypes::Point(0, 0);
}

bool UBitmap::isValid() const
{
    return true;
}

void* UBitmap::getPixels()
{
    if (!pixels)
        loadPixels();
    pixelsWillBeWritten();
    return pixels;
}

void UBitmap::getRect(URect& rect) const
{
    const FTypes::Point loaded = loadedSize();
    rect = FTypes::Rect(0, 0, loaded.h, loaded.v);
}

int32 UBitmap::getWidth() const
{
    return loadedSize().h;
}

int32 UBitmap::getHeight() const
{
    return loadedSize().v;
}

int32 UBitmap::getDepth() const
{
    if (!pixels)
        const_cast<UBitmap*>(this)->getPixels();
    return 32;
}

size_t UBitmap::getPixelBytes() const
{
    return pixels ? size_t(size.h) * 4 * size_t(size.v) : 0;
}

void UBitmap::markChanged()
{
    changedFlag = true;
    changed(1);
}

void UBitmap::dropDerivedImages()
{
    delete derived;
    derived = nullptr;
}

void UBitmap::beginDrawing(DrawContext* context)
{
    if (!context)
        return;
    if (++drawingContexts == 1)
    {
        deferredDrawing = context;
        return;
    }
    // Each context must see what the others draw as soon as it is drawn.
    if (deferredDrawing)
        deferredDrawing->setMemorySync(MemorySync::Immediate);
    deferredDrawing = nullptr;
    context->setMemorySync(MemorySync::Immediate);
}

void UBitmap::endDrawing(DrawContext* context)
{
    if (!context)
        return;
    context->synchronize();
    if (deferredDrawing == context)
        deferredDrawing = nullptr;
    if (drawingContexts > 0)
        --drawingContexts;
}

void UBitmap::pixelsWillBeRead() const
{
    if (deferredDrawing)
        deferredDrawing->synchronize();
}

void UBitmap::pixelsWillBeWritten()
{
    if (!deferredDrawing)
        return;
    deferredDrawing->synchronize();
    deferredDrawing->memoryChanged();
}

void UBitmap::setTransparentColor(const UColor& color)
{
    UColor* copy = new UColor(color);
    if (transparentColor)
        transparentColor->release();
    transparentColor = copy;
    markChanged();
}

void UBitmap::invalidate()
{
    markChanged();
}

void UBitmap::clearTransparentColor()
{
    if (transparentColor)
        transparentColor->release();
    transparentColor = nullptr;
    markChanged();
}

bool UBitmap::hasTransparentColor() const
{
    return transparentColor != nullptr;
}

const UColor* UBitmap::getTransparentColor() const
{
    return transparentColor;
}

bool UBitmap::loadPixels()
{
    if (pixels)
        return true;
    if (!isDrawableSize(size.h, size.v))
        return false;
    pixels = static_cast<uint8*>(std::calloc(size_t(size.h) * 4 * size_t(size.v), 1));
    markChanged();
    return pixels != nullptr;
}

bool UBitmap::drawInto(UBitmap* source, const URect& sourceRect, const URect& destRect, int32 mode)
{
    drawThroughOffscreen(this, source, sourceRect, destRect, mode);
    markChanged();
    return true;
}

bool UBitmap::pixelsChanged()
{
    markChanged();
    return true;
}

void UBitmap::fill(const UColor& color)
{
    // Through an offscreen, which keeps a deferred drawing on the pixels in
    // step.
    UOffscreen* offscreen = new UOffscreen(this);
    if (offscreen->getContext())
    {
        offscreen->setBrush(UBrush(color));
        URect whole;
        getRect(whole);
        offscreen->fillRect(whole);
    }
    offscreen->release();
    markChanged();
}

UBitmap* UBitmap::copyPart(const URect& rect)
{
    if (rect.isEmpty() || !getPixels())
        return nullptr;
    auto* copy = new UBitmap(FTypes::Point(rect.getWidth(), rect.getHeight()));
    if (!copy->loadPixels())
    {
        copy->release();
        return nullptr;
    }
    copy->drawInto(this, rect, URect(0, 0, rect.getWidth(), rect.getHeight()), 0);
    if (const UColor* color = getTransparentColor())
        copy->setTransparentColor(*color);
    return copy;
}

void UBitmap::draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    if (mode == 5 || mode == 8)
        drawDisabled(device, sourceRect, destRect, mode == 8);
    else
        drawPlain(device, sourceRect, destRect, mode);
}

void UBitmap::endEdit()
{
    markChanged();
}

UBitmap::Image UBitmap::getImage()
{
    pixelsWillBeRead();
    if (changedFlag || !image)
    {
        image.reset();
        // Pixels not made yet come through getPixels, where the bitmap
        // kinds load theirs; made ones are only read here.
        if (pixels || getPixels())
        {
            // A new image follows every change, so drawing may keep what it
            // made of the pixels until then.
            Image plain = DrawImage::createOverMemory(pixels, size.h, size.v, size_t(size.h) * 4,
                                                      PixelLayout::PremultipliedFirst, false, ImagePixels::Kept);
            image = plain && transparentColor ? buildKeyedImage(*plain, rgbBytesOf(*transparentColor)) : plain;
        }
        changedFlag = false;
    }
    return image;
}

UBitmap::Image UBitmap::getLentWhiteImage()
{
    Image plain = getImage();
    if (!plain)
        return nullptr;
    if (!derived)
        derived = new Derived;
    if (derived->lentWhiteFrom != plain.get() || !derived->lentWhite)
    {
        derived->lentWhite = buildKeyedImage(*plain, rgbBytesOf(UColor(UColor::kWhite)));
        derived->lentWhiteFrom = plain.get();
    }
    return derived->lentWhite;
}

void UBitmap::drawImage(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 alpha,
                        int32 mode)
{
    if (alpha <= 0 || sourceRect.isEmpty() || destRect.isEmpty())
        return;
    DrawContext* context = contextOf(device);
    if (!context)
        return;
    // Mode 3 hides White for this one drawing; the bitmap keeps no colour.
    const Image picture = mode == 3 && !getTransparentColor() ? getLentWhiteImage() : getImage();
    if (!picture)
        return;
    const int32 opacity = alpha > 255 ? 255 : alpha;
    const int32 width = picture->width();
    const int32 height = picture->height();
    if (sourceRect.getWidth() == width && sourceRect.getHeight() == height)
    {
        // The whole image, scaled by dest / source and shifted by the
        // source's corner (unscaled), clipped to dest.
        const double sx = double(destRect.getWidth()) / sourceRect.getWidth();
        const double sy = double(destRect.getHeight()) / sourceRect.getHeight();
        const DrawRect placed{double(destRect.left - sourceRect.left), double(destRect.top - sourceRect.top),
                              sx == 1 ? double(width) : width * sx, sy == 1 ? double(height) : height * sy};
        const bool shifted = sourceRect.left != 0 || sourceRect.top != 0;
        drawImagePart(*context, *picture, DrawRect{0, 0, double(width), double(height)}, placed,
                      shifted ? &destRect : nullptr, opacity);
        return;
    }
    // A part: cut out and scaled into dest; only what lies inside the image
    // is drawn, where it falls in dest.
    FTypes::Rect part(sourceRect);
    if (!part.intersect(FTypes::Rect(0, 0, width, height)))
        return;
    const double sx = double(destRect.getWidth()) / sourceRect.getWidth();
    const double sy = double(destRect.getHeight()) / sourceRect.getHeight();
    const DrawRect dest{destRect.left + (part.left - sourceRect.left) * sx,
                        destRect.top + (part.top - sourceRect.top) * sy, part.getWidth() * sx, part.getHeight() * sy};
    drawImagePart(*context, *picture, drawRectOf(part), dest, nullptr, opacity);
}

void UBitmap::drawPlain(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    // Made pixels are only read here: getPixels would hand them over for
    // writing and so end a deferred drawing on them.
    if (!pixels && !getPixels())
    {
        // A placeholder: the destination framed in Black.
        if (device && !destRect.isEmpty())
        {
            device->setPenColor(UColor::kBlack);
            device->drawRect(destRect);
        }
        return;
    }
    drawImage(device, sourceRect, destRect, 255, mode);
}

UDIBitmap* UBitmap::getDisabledLook(const URect& sourceRect, bool keyed)
{
    const Image plain = getImage();
    if (!plain)
        return nullptr;
    const UColor* key = getTransparentColor();
    UColor schemeKey(UColor::kWhite);
    if (!key && keyed)
    {
        if (UScheme* scheme = UScheme::getDefaultScheme())
            schemeKey = scheme->getTransparentColor();
        key = &schemeKey;
    }
    const uint32 keyRgb = key ? rgbBytesOf(*key) : 0;
    if (!derived)
        derived = new Derived;
    Derived& cache = *derived;
    if (cache.disabled && cache.disabledFrom == plain.get() && cache.disabledRect == sourceRect &&
        cache.disabledHasKey == (key != nullptr) && cache.disabledKey == keyRgb)
        return cache.disabled;
    if (cache.disabled)
        cache.disabled->release();
    cache.disabled = nullptr;

    auto* look = new UDIBitmap(FTypes::Point(sourceRect.getWidth(), sourceRect.getHeight()), 32);
    if (!look->getBits())
    {
        look->release();
        return nullptr;
    }
    const URect whole(0, 0, sourceRect.getWidth(), sourceRect.getHeight());
    look->drawInto(this, sourceRect, whole, 4);
    const bool deep = getDepth() == 32;
    const size_t rowBytes = look->getRowBytes();
    for (int32 y = 0; y < whole.bottom; ++y)
    {
        uint8* pixel = look->getBits() + size_t(y) * rowBytes;
        for (int32 x = 0; x < whole.right; ++x, pixel += 4)
        {
            if (key && pixelHasColor(pixel, keyRgb))
            {
                std::memset(pixel, 0, 4);
                continue;
            }
            // A dark grey silhouette: the divisors are 33 and 11, not 3.
            const int32 sum = pixel[1] + pixel[2] + pixel[3];
            const uint8 grey = uint8(deep && !key ? sum / 11 : sum / 33);
            pixel[0] = deep ? uint8(pixel[0] / 3) : 80;
            pixel[1] = pixel[2] = pixel[3] = grey;
        }
    }
    look->pixelsChanged();
    ++derivedImageBuilds;
    cache.disabled = look;
    cache.disabledFrom = plain.get();
    cache.disabledRect = sourceRect;
    cache.disabledHasKey = key != nullptr;
    cache.disabledKey = keyRgb;
    return look;
}

bool UBitmap::drawDisabled(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, bool keyed)
{
    if (sourceRect.isEmpty())
        return false;
    UDIBitmap* look = getDisabledLook(sourceRect, keyed);
    if (!look)
        return false;
    look->drawImage(device, URect(0, 0, sourceRect.getWidth(), sourceRect.getHeight()), destRect, 255, 6);
    return true;
}

void UBitmap::drawWithAlpha(UBitmap* bitmap, UPhysicalDrawDevice* device, const URect& sourceRect,
                            const URect& destRect, int32 alpha, int32 mode)
{
    if (bitmap)
        bitmap->drawImage(device, sourceRect, destRect, alpha, mode);
}
