/*
 * Keeps a bitmap's pixels in a heap buffer of its own and works directly on the bytes: filling,
 * copying rows and parts, turning, and changing alpha. A buffer comes into being in allocate and
 * goes in freeBits, which drops the drawing image along with it. Before touching the bytes, the
 * methods call pixelsWillBeRead or pixelsWillBeWritten so that buffer and offscreen agree.
 * getPixels builds an image over the live buffer on demand and keeps it until changedFlag asks for
 * a new one, while draw picks the way the bitmap reaches the device.
 */
#include "gui/bitmaps/UDIBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/draw/DrawImage.h"

using tw::platform::DrawImage;
using tw::platform::ImageDataProvider;
using tw::platform::ImagePixels;
using tw::platform::PixelLayout;

namespace {

// Buffers above this many bytes are refused (see UBitmap).
constexpr size_t kMaxBufferBytes = size_t(1) << 28;

// Serves the buffer to an image with every pixel of the transparent colour
// made fully transparent. It keeps its own copy of the colour; the buffer
// must live as long as the image (the bitmap drops the image before it frees
// or replaces the buffer).
class TransparentColorProvider : public ImageDataProvider
{
public:
    // Colour components are wider than a byte, so the shift keeps the high byte, which is what the
    // buffer stores: 0xFFFF becomes 255 and 0x80FF becomes 128.
    TransparentColorProvider(const uint8* bits, size_t total, const UColor& color)
        : bits(bits), total(total), red(uint8(color.getRed() >> 8)), green(uint8(color.getGreen() >> 8)),
          blue(uint8(color.getBlue() >> 8))
    {
    }

    // Serves the next run of whole pixels from position on. The three colour bytes must match
    // exactly after the cut to 8 bits, so a near shade stays visible; the alpha byte plays no part
    // in the test.
    size_t getBytes(void* buffer, size_t count) override
    {
        if (count < 4)
        {
            skipBytes(count);
            return 0;
        }
        // Capped at what is left, then rounded down to whole pixels: a request for 10 bytes is
        // served 8, and at the end of the buffer the result is 0.
        const size_t served = std::min(count, total - position) / 4 * 4;
        uint8* out = static_cast<uint8*>(buffer);
        for (size_t i = 0; i < served; i += 4)
        {
            // A hidden pixel loses its colour bytes as well as its alpha, because in premultiplied
            // form no colour may exceed its alpha.
            const uint8* pixel = bits + position + i;
            if (pixel[1] == red && pixel[2] == green && pixel[3] == blue)
                std::memset(out + i, 0, 4);
            else
                std::memcpy(out + i, pixel, 4);
        }
        position += served;
        return served;
    }

    // Stopping at total keeps the unsigned subtraction in getBytes from wrapping below zero.
    void skipBytes(size_t count) override { position = std::min(total, position + count); }
    void rewind() override { position = 0; }

private:
    const uint8* bits;
    size_t total;
    size_t position = 0;
    uint8 red;
    uint8 green;
    uint8 blue;
};

}  // namespace

CmObject* UDIBitmap::clone() const
{
    return new UDIBitmap(*this);
}

UDIBitmap::UDIBitmap() : UBitmap(FTypes::Point(1, 1)) {}

// The depth given here decides just the opaque flag, since loadPixels stores 32 bits a pixel
// whatever it says: depth 24 gives an opaque bitmap with 4 bytes a pixel.
UDIBitmap::UDIBitmap(const FTypes::Point& size, int32 depth) : UBitmap(size), alpha(255), opaque(depth < 32)
{
    loadPixels();
}

// Both bitmaps are of this class and the two rectangles are equal, so drawInto takes its row-copy
// path. If other has no pixels, nothing is copied and the new buffer stays zero-filled.
UDIBitmap::UDIBitmap(const UDIBitmap& other) : UBitmap(FTypes::Point(other.size))
{
    if (loadPixels())
    {
        URect whole;
        other.getRect(whole);
        drawInto(const_cast<UDIBitmap*>(&other), whole, whole, 4);
    }
    alpha = other.alpha;
}

UDIBitmap::~UDIBitmap()
{
    image.reset();
    freeBits();
}

void UDIBitmap::freeBits()
{
    pixelsWillBeWritten();
    // An image over the old buffer must never outlive it.
    image.reset();
    changedFlag = true;
    // Freeing null does nothing, so this may run before any allocation or twice in a row. The null
    // left in bits is what the other methods test to find a bitmap without pixels.
    std::free(bits);
    bits = nullptr;
}

// The padding applies after the pixel bytes are counted: at 32 bits, 10 pixels need 40 bytes and
// take 64, while 17 need 68 and take 128. A width or depth of zero or less gives 0, which allocate
// treats as a failure.
size_t UDIBitmap::rowBytesFor(int32 depth, int32 width)
{
    if (width <= 0 || depth <= 0)
        return 0;
    size_t bytes;
    if (depth == 1)
        bytes = size_t(width) / 8;
    else if (depth == 4)
        bytes = (size_t(width) + 1) / 2;
    else
        bytes = size_t(depth / 8) * size_t(width);
    return (bytes + 63) / 64 * 64;
}

size_t UDIBitmap::getRowBytes() const
{
    return rowBytesFor(depth, size.h);
}

// The old pixels go first, so a refused or failed request leaves the bitmap without any rather
// than with its former picture. The size must be set beforehand, as the byte count comes from it.
bool UDIBitmap::allocate(int32 newDepth, bool cleared)
{
    freeBits();
    depth = newDepth;
    if (!isDrawableSize(size.h, size.v))
        return false;
    // Multiplied as size_t, so large sides do not overflow 32 bits. At 32 bits, 8192 × 8192 pixels
    // come to exactly the limit and pass this test.
    const size_t bytes = getRowBytes() * size_t(size.v);
    if (bytes == 0 || bytes > kMaxBufferBytes)
        return false;
    bits = static_cast<uint8*>(cleared ? std::calloc(bytes, 1) : std::malloc(bytes));
    return bits != nullptr;
}

// Discards whatever the bitmap held and starts again with a zero-filled buffer, fully transparent
// in this pixel format.
bool UDIBitmap::loadPixels()
{
    return allocate(32);
}

void* UDIBitmap::getPixels()
{
    if (!bits)
    {
        loadPixels();
        return nullptr;
    }
    // Brings an offscreen's drawing into the buffer before the image is taken over it.
    pixelsWillBeRead();
    // An unchanged bitmap hands out the same image again, which spares rebuilding it at each draw.
    // Code that alters pixels must therefore see that the change is marked, or the old image keeps
    // being used.
    if (changedFlag || !image)
    {
        image.reset();
        const size_t rowBytes = getRowBytes();
        const PixelLayout layout = depth == 32 ? PixelLayout::PremultipliedFirst : PixelLayout::NoneSkipFirst;
        // A new image follows every change, so drawing may keep what it made
        // of the pixels until then.
        if (transparentColor)
            image = DrawImage::createWithProvider(
                std::make_unique<TransparentColorProvider>(bits, rowBytes * size_t(size.v), *transparentColor),
                size.h, size.v, rowBytes, layout, false, ImagePixels::Kept);
        else
            image = DrawImage::createOverMemory(bits, size.h, size.v, rowBytes, layout, false, ImagePixels::Kept);
        changedFlag = false;
    }
    return image.get();
}

UBitmap::Image UDIBitmap::getImage()
{
    // Called for its side effect: it brings the image member up to date before that is returned.
    if (!getPixels())
        return nullptr;
    return image;
}

void UDIBitmap::getRect(URect& rect) const
{
    rect = FTypes::Rect(0, 0, size.h, size.v);
}

int32 UDIBitmap::getWidth() const
{
    return size.h;
}

int32 UDIBitmap::getHeight() const
{
    return size.v;
}

int32 UDIBitmap::getDepth() const
{
    return depth;
}

// Writes the colour into the alpha bytes: matching pixels get 0, the others 255, replacing any
// alpha they had before.
void UDIBitmap::setTransparentColor(const UColor& color)
{
    UBitmap::setTransparentColor(color);
    // With a draw alpha outside 0..255, such as -1, the bytes stay untouched and the colour is
    // hidden by the provider that getPixels installs.
    if (depth != 32 || alpha < 0 || alpha > 255 || !bits)
        return;
    pixelsWillBeWritten();
    const uint8 red = uint8(color.getRed() >> 8);
    const uint8 green = uint8(color.getGreen() >> 8);
    const uint8 blue = uint8(color.getBlue() >> 8);
    const size_t rowBytes = getRowBytes();
    for (int32 y = 0; y < size.v; ++y)
    {
        uint8* pixel = bits + size_t(y) * rowBytes;
        for (int32 x = 0; x < size.h; ++x, pixel += 4)
            pixel[0] = (pixel[1] == red && pixel[2] == green && pixel[3] == blue) ? 0 : 255;
    }
    // Clears the colour bytes of the pixels just given alpha 0; those at 255 stay as they are.
    premultiply();
}

void UDIBitmap::clearTransparentColor()
{
    UBitmap::clearTransparentColor();
    if (depth != 32 || !bits)
        return;
    // Makes each pixel opaque but cannot bring back colours that premultiply has zeroed, so pixels
    // hidden that way turn black.
    pixelsWillBeWritten();
    const size_t rowBytes = getRowBytes();
    for (int32 y = 0; y < size.v; ++y)
    {
        uint8* pixel = bits + size_t(y) * rowBytes;
        for (int32 x = 0; x < size.h; ++x, pixel += 4)
            pixel[0] = 255;
    }
}

bool UDIBitmap::hasTransparentColor() const
{
    // A bitmap not marked opaque counts as transparent even without a key colour, because its
    // alpha bytes may hold anything.
    return transparentColor != nullptr || !opaque;
}

bool UDIBitmap::drawInto(UBitmap* source, const URect& sourceRect, const URect& destRect, int32 mode)
{
    if (!source)
        return false;
    // The fast path needs equal rectangles starting at column 0, so that rows line up byte for
    // byte. Scaling, shifting or another kind of source goes to the base class; the fast path
    // itself ignores mode.
    if (!source->isKindOf("UDIBitmap") || sourceRect != destRect || sourceRect.left != 0)
        return UBitmap::drawInto(source, sourceRect, destRect, mode);

    // Whole rows, copied only where the row exists in both bitmaps.
    UDIBitmap* other = static_cast<UDIBitmap*>(source);
    if (other != this && bits && other->bits)
    {
        other->pixelsWillBeRead();
        pixelsWillBeWritten();
        const size_t rowBytes = getRowBytes();
        const size_t otherRowBytes = other->getRowBytes();
        // The shorter row sets the count, so neither buffer is overrun when the widths differ.
        const size_t count = std::min(rowBytes, otherRowBytes);
        const int32 first = std::max(sourceRect.top, 0);
        // Rows from -2 to 5, with bitmaps 4 and 10 rows high, are cut to rows 0 to 3.
        const int32 end = std::min({sourceRect.bottom, size.v, other->size.v});
        for (int32 row = first; row < end; ++row)
            std::memcpy(bits + size_t(row) * rowBytes, other->bits + size_t(row) * otherRowBytes, count);
    }
    markChanged();
    return true;
}

void UDIBitmap::fill(const UColor& color)
{
    if (!bits)
        return;
    pixelsWillBeWritten();
    if (depth == 32)
    {
        // Alpha is 255, so the plain colour bytes are already in premultiplied form.
        const uint8 pixel[4] = {255, uint8(color.getRed() >> 8), uint8(color.getGreen() >> 8),
                                uint8(color.getBlue() >> 8)};
        const size_t rowBytes = getRowBytes();
        for (int32 y = 0; y < size.v; ++y)
        {
            uint8* row = bits + size_t(y) * rowBytes;
            for (int32 x = 0; x < size.h; ++x)
                std::memcpy(row + size_t(x) * 4, pixel, 4);
        }
    }
    markChanged();
}

// Returns a new bitmap whose reference belongs to the caller, or null when there are no pixels or
// the part lies wholly outside.
UBitmap* UDIBitmap::copyPart(const URect& rect)
{
    if (depth < 8)
        return UBitmap::copyPart(rect);
    URect part(rect);
    // Clipping keeps the row copies inside the buffer: a part reaching from -5 to 20 across a
    // 16-pixel-wide bitmap becomes 0 to 16, and the copy is 16 wide.
    part.intersect(FTypes::Rect(0, 0, size.h, size.v));
    if (!bits || part.isEmpty())
        return nullptr;
    pixelsWillBeRead();
    UDIBitmap* copy = new UDIBitmap(FTypes::Point(part.getWidth(), part.getHeight()), depth);
    if (!copy->bits)
    {
        copy->release();
        return nullptr;
    }
    const size_t pixelBytes = size_t(depth / 8);
    const size_t rowBytes = getRowBytes();
    const size_t copyRowBytes = copy->getRowBytes();
    const size_t count = pixelBytes * size_t(part.getWidth());
    for (int32 y = 0; y < part.getHeight(); ++y)
        std::memcpy(copy->bits + size_t(y) * copyRowBytes,
                    bits + size_t(part.top + y) * rowBytes + pixelBytes * size_t(part.left), count);
    copy->alpha = alpha;
    // The copied alpha bytes already hide the transparent colour; applying
    // it again would turn the hidden (all-zero) pixels opaque black.
    if (transparentColor)
        copy->UBitmap::setTransparentColor(*transparentColor);
    return copy;
}

// Modes 5 and 8 win over the constant opacity. Otherwise an alpha of 0..255 replaces the caller's
// mode with 6, and -1 lets that mode through.
void UDIBitmap::draw(UPhysicalDrawDevice* device, const URect& sourceRect, const URect& destRect, int32 mode)
{
    if (mode == 5 || mode == 8)
        drawBlended(device, sourceRect, destRect, mode == 8);
    else if (alpha >= 0 && alpha <= 255)
        drawImage(device, sourceRect, destRect, alpha, 6);
    else
        drawPlain(device, sourceRect, destRect, mode);
}

bool UDIBitmap::setImage(const Image& newImage)
{
    freeBits();
    if (!newImage)
        return false;
    // Set before loadPixels, which sizes the buffer from it. If that fails, the bitmap keeps the
    // new size but has no pixels.
    size.set(newImage->width(), newImage->height());
    depth = 32;
    if (!loadPixels())
        return false;
    // Copied row by row: the image has the bitmap's size and pixel format,
    // so nothing needs drawing (nor memory beyond the two pictures).
    newImage->copyPixelsInto(bits, getRowBytes());
    markChanged();
    return true;
}

// Changes the alpha byte of each pixel, not the opacity that draw applies, which setDrawAlpha
// holds. Colour bytes stay as they were, so a caller wanting premultiplied pixels runs premultiply
// next.
void UDIBitmap::setAlpha(int32 value)
{
    if (depth == 32 && bits)
    {
        pixelsWillBeWritten();
        const size_t rowBytes = getRowBytes();
        for (int32 y = 0; y < size.v; ++y)
        {
            uint8* pixel = bits + size_t(y) * rowBytes;
            for (int32 x = 0; x < size.h; ++x, pixel += 4)
                pixel[0] = uint8(value);
        }
    }
    markChanged();
}

// Must run once on plain colours; a second run would darken partly transparent pixels again.
void UDIBitmap::premultiply()
{
    if (depth == 32 && bits)
    {
        pixelsWillBeWritten();
        const size_t rowBytes = getRowBytes();
        for (int32 y = 0; y < size.v; ++y)
        {
            uint8* pixel = bits + size_t(y) * rowBytes;
            for (int32 x = 0; x < size.h; ++x, pixel += 4)
            {
                // Dividing by 256 with a shift rounds down: colour 200 at alpha 128 gives 25600 >>
                // 8 = 100. Alpha 255 is skipped, as the shift would turn 255 into 254.
                const uint32 a = pixel[0];
                if (a == 0)
                    std::memset(pixel, 0, 4);
                else if (a != 255)
                    for (int i = 1; i < 4; ++i)
                        pixel[i] = uint8((pixel[i] * a) >> 8);
            }
        }
    }
    markChanged();
}

// Reverses premultiply up to rounding: 100 at alpha 128 returns to 200, but 255 is stored as 127
// and comes back as 254.
void UDIBitmap::unpremultiply()
{
    if (depth == 32 && bits)
    {
        pixelsWillBeWritten();
        const size_t rowBytes = getRowBytes();
        for (int32 y = 0; y < size.v; ++y)
        {
            uint8* pixel = bits + size_t(y) * rowBytes;
            for (int32 x = 0; x < size.h; ++x, pixel += 4)
            {
                // Alpha 0 would divide by zero and has no colour left to restore; alpha 255 was
                // never scaled.
                const uint32 a = pixel[0];
                if (a == 0 || a == 255)
                    continue;
                // A colour byte above its alpha is no premultiplied value;
                // it stays at full intensity instead of wrapping around.
                for (int i = 1; i < 4; ++i)
                    pixel[i] = uint8(std::min<uint32>(255, pixel[i] * 256u / a));
            }
        }
    }
    markChanged();
}

namespace {

// Copies every 32-bit pixel of a source of width × height into dest, placed by
// place(x, y, destX, destY). When source and dest share the buffer the
// source is read from a copy.
template <typename Place>
void turnPixels(const uint8* sourceBits, size_t sourceRowBytes, int32 width, int32 height, uint8* destBits,
                size_t destRowBytes, Place place)
{
    // Stays empty unless the turn is in place, where writing would overwrite pixels still to be
    // read.
    std::vector<uint8> copy;
    if (sourceBits == destBits)
    {
        copy.assign(sourceBits, sourceBits + sourceRowBytes * size_t(height));
        sourceBits = copy.data();
    }
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x)
        {
            int32 destX = 0;
            int32 destY = 0;
            place(x, y, destX, destY);
            std::memcpy(destBits + size_t(destY) * destRowBytes + size_t(destX) * 4,
                        sourceBits + size_t(y) * sourceRowBytes + size_t(x) * 4, 4);
        }
}

}  // namespace

// A quarter turn clockwise. From a source 3 wide and 2 high, pixel (0, 0) lands at (1, 0) and (2,
// 1) at (0, 2).
bool UDIBitmap::rotateRight(const UDIBitmap& source)
{
    const int32 width = source.size.h;
    const int32 height = source.size.v;
    // Width and height must be swapped, so turning a bitmap into itself passes for squares alone.
    if (!bits || !source.bits || depth != 32 || source.depth != 32 || size.h != height || size.v != width)
        return false;
    source.pixelsWillBeRead();
    pixelsWillBeWritten();
    turnPixels(source.bits, source.getRowBytes(), width, height, bits, getRowBytes(),
               [height](int32 x, int32 y, int32& dx, int32& dy) {
                   dx = height - 1 - y;
                   dy = x;
               });
    return true;
}

// A quarter turn anticlockwise: in a source 3 wide and 2 high, (0, 0) goes to (0, 2) and (2, 1) to
// (1, 0).
bool UDIBitmap::rotateLeft(const UDIBitmap& source)
{
    const int32 width = source.size.h;
    const int32 height = source.size.v;
    if (!bits || !source.bits || depth != 32 || source.depth != 32 || size.h != height || size.v != width)
        return false;
    source.pixelsWillBeRead();
    pixelsWillBeWritten();
    turnPixels(source.bits, source.getRowBytes(), width, height, bits, getRowBytes(),
               [width](int32 x, int32 y, int32& dx, int32& dy) {
                   dx = y;
                   dy = width - 1 - x;
               });
    return true;
}

// Both axes are mirrored and the size stays the same, so a bitmap of any shape may be turned into
// itself.
bool UDIBitmap::rotateHalf(const UDIBitmap& source)
{
    const int32 width = source.size.h;
    const int32 height = source.size.v;
    if (!bits || !source.bits || depth != 32 || source.depth != 32 || size.h != width || size.v != height)
        return false;
    source.pixelsWillBeRead();
    pixelsWillBeWritten();
    turnPixels(source.bits, source.getRowBytes(), width, height, bits, getRowBytes(),
               [width, height](int32 x, int32 y, int32& dx, int32& dy) {
                   dx = width - 1 - x;
                   dy = height - 1 - y;
               });
    return true;
}

// Goes through the destination and looks up the source pixel for each place, so the turned picture
// has no holes. Positive angles turn clockwise: at a quarter turn, the place right of the centre
// reads the one above it.
void UDIBitmap::rotateFrom(const UDIBitmap& source, float angle)
{
    if (!bits || !source.bits || depth != source.depth || !std::isfinite(angle))
        return;
    // These depths have whole bytes per pixel, which the copy below relies on.
    if (depth != 8 && depth != 24 && depth != 32)
        return;
    source.pixelsWillBeRead();
    pixelsWillBeWritten();
    const size_t pixelBytes = size_t(depth / 8);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const int32 cx = size.h / 2;
    const int32 cy = size.v / 2;
    const int32 scx = source.size.h / 2;
    const int32 scy = source.size.v / 2;
    const size_t rowBytes = getRowBytes();
    const size_t sourceRowBytes = source.getRowBytes();
    std::vector<uint8> copy;
    const uint8* sourceBits = source.bits;
    if (sourceBits == bits)
    {
        copy.assign(bits, bits + rowBytes * size_t(size.v));
        sourceBits = copy.data();
    }
    for (int32 y = 0; y < size.v; ++y)
        for (int32 x = 0; x < size.h; ++x)
        {
            const float dx = float(x - cx);
            const float dy = float(y - cy);
            const int32 sx = int32(c * dx + s * dy + float(scx) + 0.5f);
            const int32 sy = int32(c * dy - s * dx + float(scy) + 0.5f);
            // Places whose source falls outside keep what they held, so a caller wanting a plain
            // background fills this bitmap first.
            if (sx < 0 || sx >= source.size.h || sy < 0 || sy >= source.size.v)
                continue;
            std::memcpy(bits + size_t(y) * rowBytes + size_t(x) * pixelBytes,
                        sourceBits + size_t(sy) * sourceRowBytes + size_t(sx) * pixelBytes, pixelBytes);
        }
}
