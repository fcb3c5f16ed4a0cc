#include "gui/bitmaps/UBitmap.h"

#include <cstdlib>
#include <cstring>

#include "gui/graphics/UOffscreen.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawImage.h"

using tw::platform::DrawContext;
using tw::platform::DrawImage;
using tw::platform::ImagePixels;
using tw::platform::MemorySync;
using tw::platform::PixelLayout;

namespace {

// Buffers above this many bytes are refused, so that an absurd size is a
// clear failure rather than an allocation of gigabytes.
constexpr size_t kMaxPixelBytes = size_t(1) << 28;

// The context of a physical device, or null when it cannot draw.
DrawContext* contextOf(UPhysicalDrawDevice* device)
{
    return device ? device->getContext() : nullptr;
}

// Draws the source part of the image scaled onto dest, clipped to dest, with
// a constant opacity 1..255, upright in a context flipped to v downward. The
// part is drawn from the image's kept pixels: a film strip's frame costs no
// copy.
void drawImageScaled(DrawContext& context, const DrawImage& image, const URect& source, const URect& dest,
                     int32 opacity)
{
    if (source.isEmpty() || dest.isEmpty())
        return;
    const tw::platform::DrawRect rect{double(dest.left), double(dest.top), double(dest.getWidth()),
                                      double(dest.getHeight())};
    const tw::platform::DrawRect part{double(source.left), double(source.top), double(source.getWidth()),
                                      double(source.getHeight())};
    if (opacity >= 255)
    {
        context.drawImagePart(rect, image, part, tw::platform::ImageRows::TopDown);
        return;
    }
    context.saveState();
    context.setAlpha(opacity / 255.0);
    context.drawImagePart(rect, image, part, tw::platform::ImageRows::TopDown);
    context.restoreState();
}

// The outline of rect in black, as a bitmap without pixels shows itself.
void drawOutline(DrawContext& context, const URect& rect)
{
    if (rect.isEmpty())
        return;
    context.saveState();
    context.setStrokeColor({0, 0, 0, 1});
    context.setLineWidth(1);
    context.strokeRect({rect.left + 0.5, rect.top + 0.5, rect.getWidth() - 1.0, rect.getHeight() - 1.0});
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

UBitmap::UBitmap()
{
    // TODO: enter the bitmap in the global list of bitmaps once the bitmap
    // service that rebuilds every cached image exists.
}

UBitmap::UBitmap(const FTypes::Point& size) : size(size) {}

UBitmap::UBitmap(const UBitmap& other) : CmObject(other), size(other.size)
{
    if (other.transparentColor)
        transparentColor = new UColor(*other.transparentColor);
    other.pixelsWillBeRead();
    if (other.pixels && loadPixels())
        std::memcpy(pixels, other.pixels, getPixelBytes());
}

UBitmap::~UBitmap()
{
    image.reset();
    std::free(pixels);
    pixels = nullptr;
    if (transparentColor)
        transparentColor->release();
    transparentColor = nullptr;
    changed(1);
}

bool UBitmap::isDrawableSize(int32 width, int32 height)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    return size_t(width) * size_t(height) * 4 <= kMaxPixelBytes;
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
    rect = FTypes::Rect(0, 0, getWidth(), getHeight());
}

int32 UBitmap::getWidth() const
{
    return size.h;
}

int32 UBitmap::getHeight() const
{
    return size.v;
}

int32 UBitmap::getDepth() const
{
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
    // TODO: skin and resource bitmaps load their pictures here; the base
    // only makes blank pixels for drawing into.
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
    // getPixels prepares the pixels for writing.
    if (!getPixels())
        return;
    const uint8 pixel[4] = {255, uint8(color.getRed() >> 8), uint8(color.getGreen() >> 8),
                            uint8(color.getBlue() >> 8)};
    const size_t bytes = getPixelBytes();
    for (size_t i = 0; i < bytes; i += 4)
        std::memcpy(pixels + i, pixel, 4);
    markChanged();
}

UBitmap* UBitmap::copyPart(const URect&)
{
    // TODO: bitmaps of other depths than 32 copy their parts here once such
    // bitmaps exist; every bitmap made so far is 32 bits a pixel.
    return nullptr;
}

void UBitmap::draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    if (mode == 5 || mode == 8)
        drawBlended(device, sourceRect, destRect, mode == 8);
    else
        drawPlain(device, sourceRect, destRect, mode);
}

void UBitmap::endEdit() {}

UBitmap::Image UBitmap::getImage()
{
    pixelsWillBeRead();
    if (changedFlag || !image)
    {
        image.reset();
        if (pixels || loadPixels())
            image = DrawImage::createOverMemory(pixels, size.h, size.v, size_t(size.h) * 4,
                                                PixelLayout::PremultipliedFirst, false, ImagePixels::Kept);
        changedFlag = false;
    }
    return image;
}

void UBitmap::drawImage(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 opacity,
                        int32 mode)
{
    if (opacity <= 0)
        return;
    if (mode == 3 && !getTransparentColor())
    {
        // Transfer mode 3 draws with the platform table's colour 1 hidden.
        UColor color;
        color.setPaletteIndex(1);
        URGBColor rgb;
        color.getRGBColor(rgb);
        color.setRGBColor(rgb);
        setTransparentColor(color);
    }
    DrawContext* context = contextOf(device);
    if (!context)
        return;
    Image picture = getImage();
    if (picture)
        drawImageScaled(*context, *picture, sourceRect, destRect, opacity);
}

void UBitmap::drawPlain(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    Image picture = getImage();
    if (picture)
    {
        drawImage(device, sourceRect, destRect, 255, mode);
        return;
    }
    if (DrawContext* context = contextOf(device))
        drawOutline(*context, destRect);
}

void UBitmap::drawBlended(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, bool)
{
    // TODO: modes 5 and 8 blend through a temporary 32-bit bitmap of the
    // destination size once the blending rules of the alpha-blend service
    // exist; until then they draw as plain images.
    drawPlain(device, sourceRect, destRect, 0);
}

void UBitmap::drawWithAlpha(UBitmap* bitmap, UPhysicalDrawDevice* device, const URect& sourceRect,
                            const URect& destRect, int32 alpha, int32)
{
    if (!bitmap || alpha <= 0)
        return;
    DrawContext* context = contextOf(device);
    if (!context)
        return;
    Image picture = bitmap->getImage();
    if (picture)
        drawImageScaled(*context, *picture, sourceRect, destRect, alpha > 255 ? 255 : alpha);
}
