#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UOffscreen.h"
#include "platform/draw/DrawImage.h"

using tw::platform::DrawImage;
using tw::platform::PixelLayout;

namespace {

using Pixel = std::array<uint8, 4>;  // alpha, red, green, blue

Pixel pixelAt(const UDIBitmap& bitmap, int32 x, int32 y)
{
    const uint8* p = bitmap.getBits() + size_t(y) * bitmap.getRowBytes() + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void setPixel(UDIBitmap& bitmap, int32 x, int32 y, Pixel value)
{
    std::memcpy(bitmap.getBits() + size_t(y) * bitmap.getRowBytes() + size_t(x) * 4, value.data(), 4);
}

// A distinct opaque pixel for each position, so that moves are traceable.
Pixel tag(int32 x, int32 y)
{
    return {255, uint8(x + 1), uint8(y + 1), 7};
}

UDIBitmap* taggedBitmap(int32 width, int32 height)
{
    UDIBitmap* bitmap = new UDIBitmap(FTypes::Point(width, height), 32);
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x)
            setPixel(*bitmap, x, y, tag(x, y));
    return bitmap;
}

// A colour of 8-bit channels.
UColor rgb(uint32 red, uint32 green, uint32 blue)
{
    return UColor(uint32((red << 16) | (green << 8) | blue));
}

// The pixels of an image as the platform reads them (rows of width × 4).
std::vector<uint8> imagePixels(const UBitmap::Image& image)
{
    std::vector<uint8> out;
    EXPECT_TRUE(image && image->copyPixels(out));
    return out;
}

struct Released
{
    void operator()(CmObject* object) const { object->release(); }
};
template <typename T>
using Ref = std::unique_ptr<T, Released>;

}  // namespace

TEST(UDIBitmapTest, RowBytesAreRoundedUpToMultiplesOf64)
{
    struct Case
    {
        int32 depth;
        int32 width;
        size_t rowBytes;
    };
    const Case cases[] = {
        {32, 1, 64}, {32, 16, 64}, {32, 17, 128}, {32, 32, 128}, {32, 0, 0}, {32, -4, 0},
        {1, 100, 64}, {1, 7, 0},   {4, 127, 64},  {4, 129, 128}, {24, 10, 64}, {8, 65, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UDIBitmap::rowBytesFor(c.depth, c.width), c.rowBytes) << c.depth << " bits, width " << c.width;
}

TEST(UDIBitmapTest, SizeConstructorMakesZeroedPixelsOfDepth32)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(17, 3), 32));
    ASSERT_NE(bitmap->getBits(), nullptr);
    EXPECT_EQ(bitmap->getRowBytes(), 128u);
    EXPECT_EQ(bitmap->getDepth(), 32);
    EXPECT_EQ(bitmap->getAlpha(), 255);
    EXPECT_FALSE(bitmap->isOpaque());
    EXPECT_TRUE(bitmap->hasTransparentColor());
    for (size_t i = 0; i < 128 * 3; ++i)
        ASSERT_EQ(bitmap->getBits()[i], 0) << i;
    URect rect;
    bitmap->getRect(rect);
    EXPECT_EQ(rect, FTypes::Rect(0, 0, 17, 3));
    EXPECT_TRUE(bitmap->isKindOf("UBitmap"));
    EXPECT_TRUE(bitmap->isA("UDIBitmap"));
}

TEST(UDIBitmapTest, DepthBelow32IsStoredAs32AndMarksOpaque)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(4, 4), 24));
    EXPECT_EQ(bitmap->getDepth(), 32);
    EXPECT_TRUE(bitmap->isOpaque());
    EXPECT_FALSE(bitmap->hasTransparentColor());
    bitmap->setTransparentColor(rgb(1, 2, 3));
    EXPECT_TRUE(bitmap->hasTransparentColor());
    bitmap->clearTransparentColor();
    EXPECT_FALSE(bitmap->hasTransparentColor());
    EXPECT_EQ(pixelAt(*bitmap, 3, 3)[0], 255);  // every alpha byte made opaque
}

TEST(UDIBitmapTest, ZeroNegativeAndAbsurdSizesGiveNoPixelsAndNoCrash)
{
    const FTypes::Point sizes[] = {{0, 10}, {10, 0}, {-1, 5}, {5, -1}, {40000, 1}, {1, 40000}, {30000, 30000}};
    for (const FTypes::Point& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.h << " x " << size.v);
        Ref<UDIBitmap> bitmap(new UDIBitmap(size, 32));
        EXPECT_EQ(bitmap->getBits(), nullptr);
        EXPECT_EQ(bitmap->getPixels(), nullptr);
        EXPECT_EQ(bitmap->getPixels(), nullptr);
        EXPECT_EQ(bitmap->getImage(), nullptr);
        EXPECT_FALSE(bitmap->allocate(32));
        EXPECT_EQ(bitmap->copyPart(URect(0, 0, 5, 5)), nullptr);
        bitmap->fill(rgb(1, 2, 3));
        bitmap->premultiply();
        bitmap->setTransparentColor(rgb(1, 2, 3));
        Ref<UDIBitmap> other(new UDIBitmap(FTypes::Point(2, 2), 32));
        EXPECT_FALSE(bitmap->rotateHalf(*other));
        EXPECT_FALSE(other->rotateHalf(*bitmap));
        bitmap->rotateFrom(*other, 0.5f);
        Ref<UOffscreen> offscreen(new UOffscreen(bitmap.get()));
        EXPECT_EQ(offscreen->getContext(), nullptr);
        EXPECT_FALSE(offscreen->isDrawingBuffer());
        offscreen->fillRect(URect(0, 0, 10, 10));
    }
}

TEST(UDIBitmapTest, DefaultBitmapGetsItsPixelsOnTheFirstRequestAndItsImageOnTheNext)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap);
    EXPECT_EQ(bitmap->getAlpha(), -1);
    EXPECT_EQ(bitmap->getBits(), nullptr);
    EXPECT_EQ(bitmap->getPixels(), nullptr);
    ASSERT_NE(bitmap->getBits(), nullptr);
    EXPECT_EQ(pixelAt(*bitmap, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_NE(bitmap->getPixels(), nullptr);
    UBitmap::Image image = bitmap->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 1);
    EXPECT_EQ(image.get(), bitmap->getPixels());  // cached while unchanged
}

TEST(UDIBitmapTest, FillWritesOpaqueARGBAndLeavesRowPaddingAlone)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(3, 2), 32));
    bitmap->getImage();
    EXPECT_FALSE(bitmap->isChanged());
    bitmap->fill(rgb(0x12, 0x34, 0x56));
    EXPECT_TRUE(bitmap->isChanged());
    for (int32 y = 0; y < 2; ++y)
    {
        for (int32 x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(*bitmap, x, y), (Pixel{255, 0x12, 0x34, 0x56}));
        for (size_t i = 12; i < 64; ++i)
            EXPECT_EQ(bitmap->getBits()[size_t(y) * 64 + i], 0);
    }
    // The rebuilt image shows the new pixels.
    std::vector<uint8> pixels = imagePixels(bitmap->getImage());
    ASSERT_EQ(pixels.size(), 24u);
    EXPECT_EQ(pixels[21], 0x12);  // red of pixel (2, 1)
}

TEST(UDIBitmapTest, TransparentColorClearsMatchingPixelsWhenAlphaIsSet)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(2, 1), 32));
    setPixel(*bitmap, 0, 0, {255, 0x10, 0x20, 0x30});
    setPixel(*bitmap, 1, 0, {255, 0x11, 0x20, 0x30});
    bitmap->setTransparentColor(rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(pixelAt(*bitmap, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*bitmap, 1, 0), (Pixel{255, 0x11, 0x20, 0x30}));
    ASSERT_NE(bitmap->getTransparentColor(), nullptr);
    EXPECT_EQ(bitmap->getTransparentColor()->getRGB(), 0x102030u);
}

TEST(UDIBitmapTest, TransparentColorWithoutAlphaHidesPixelsThroughTheImageOnly)
{
    const std::vector<uint8> source = {255, 0x10, 0x20, 0x30, 255, 0x11, 0x20, 0x30};
    Ref<UDIBitmap> bitmap(new UDIBitmap);
    ASSERT_TRUE(bitmap->setImage(DrawImage::createOwning(source, 2, 1, PixelLayout::PremultipliedFirst)));
    EXPECT_EQ(bitmap->getWidth(), 2);
    EXPECT_EQ(bitmap->getAlpha(), -1);
    EXPECT_EQ(pixelAt(*bitmap, 0, 0), (Pixel{255, 0x10, 0x20, 0x30}));

    bitmap->setTransparentColor(rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(pixelAt(*bitmap, 0, 0), (Pixel{255, 0x10, 0x20, 0x30}));  // buffer untouched
    const std::vector<uint8> expected = {0, 0, 0, 0, 255, 0x11, 0x20, 0x30};
    EXPECT_EQ(imagePixels(bitmap->getImage()), expected);
}

TEST(UDIBitmapTest, SetImageRefusesNothingToDraw)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(2, 2), 32));
    EXPECT_FALSE(bitmap->setImage(nullptr));
    EXPECT_EQ(bitmap->getBits(), nullptr);
}

TEST(UDIBitmapTest, PremultiplyAndUnpremultiply)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(4, 1), 32));
    setPixel(*bitmap, 0, 0, {0, 200, 100, 50});
    setPixel(*bitmap, 1, 0, {255, 200, 100, 50});
    setPixel(*bitmap, 2, 0, {128, 200, 100, 50});
    setPixel(*bitmap, 3, 0, {100, 200, 100, 50});
    bitmap->premultiply();
    EXPECT_EQ(pixelAt(*bitmap, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*bitmap, 1, 0), (Pixel{255, 200, 100, 50}));
    EXPECT_EQ(pixelAt(*bitmap, 2, 0), (Pixel{128, 100, 50, 25}));
    EXPECT_EQ(pixelAt(*bitmap, 3, 0), (Pixel{100, 78, 39, 19}));

    setPixel(*bitmap, 3, 0, {100, 200, 50, 0});  // colour above alpha: not premultiplied
    bitmap->unpremultiply();
    EXPECT_EQ(pixelAt(*bitmap, 2, 0), (Pixel{128, 200, 100, 50}));
    EXPECT_EQ(pixelAt(*bitmap, 3, 0), (Pixel{100, 255, 128, 0}));
    EXPECT_EQ(pixelAt(*bitmap, 1, 0), (Pixel{255, 200, 100, 50}));
}

TEST(UDIBitmapTest, SetAlphaWritesEveryAlphaByte)
{
    Ref<UDIBitmap> bitmap(new UDIBitmap(FTypes::Point(2, 2), 32));
    bitmap->fill(rgb(1, 2, 3));
    bitmap->setAlpha(7);
    EXPECT_EQ(pixelAt(*bitmap, 1, 1), (Pixel{7, 1, 2, 3}));
}

TEST(UDIBitmapTest, CopyPartClipsToTheBitmap)
{
    Ref<UDIBitmap> bitmap(taggedBitmap(20, 5));
    Ref<UBitmap> part(bitmap->copyPart(URect(15, 3, 30, 10)));
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->isA("UDIBitmap"));
    const UDIBitmap& copy = static_cast<const UDIBitmap&>(*part);
    EXPECT_EQ(copy.getWidth(), 5);
    EXPECT_EQ(copy.getHeight(), 2);
    EXPECT_EQ(copy.getAlpha(), 255);
    for (int32 y = 0; y < 2; ++y)
        for (int32 x = 0; x < 5; ++x)
            EXPECT_EQ(pixelAt(copy, x, y), tag(x + 15, y + 3));

    const URect nothing[] = {{30, 0, 40, 5}, {-10, -10, 0, 0}, {5, 4, 2, 1}, {3, 3, 3, 4}};
    for (const URect& rect : nothing)
        EXPECT_EQ(bitmap->copyPart(rect), nullptr) << rect.left << "," << rect.top;
}

TEST(UDIBitmapTest, CopyPartTakesTheTransparentColor)
{
    Ref<UDIBitmap> bitmap(taggedBitmap(3, 3));
    bitmap->setTransparentColor(rgb(2, 2, 7));  // the pixel at (1, 1)
    Ref<UBitmap> part(bitmap->copyPart(URect(0, 0, 2, 2)));
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->getTransparentColor(), nullptr);
    // The hidden pixel stays hidden and the others keep their alpha.
    EXPECT_EQ(pixelAt(static_cast<UDIBitmap&>(*part), 1, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(static_cast<UDIBitmap&>(*part), 0, 1), tag(0, 1));
}

TEST(UDIBitmapTest, CloneCopiesPixelsAndAlphaIntoItsOwnBuffer)
{
    Ref<UDIBitmap> bitmap(taggedBitmap(5, 4));
    Ref<CmObject> object(bitmap->clone());
    ASSERT_TRUE(object->isA("UDIBitmap"));
    UDIBitmap& copy = static_cast<UDIBitmap&>(*object);
    ASSERT_NE(copy.getBits(), bitmap->getBits());
    EXPECT_EQ(std::memcmp(copy.getBits(), bitmap->getBits(), bitmap->getRowBytes() * 4), 0);
    EXPECT_EQ(copy.getAlpha(), 255);
    EXPECT_EQ(copy.getRefCount(), 1);
}

TEST(UDIBitmapTest, DrawIntoFastPathCopiesOnlyRowsBothBitmapsHave)
{
    // Taller and wider source than target and the other way round: whole
    // rows are copied where both have them, and nothing beyond either buffer.
    Ref<UDIBitmap> big(taggedBitmap(20, 6));
    Ref<UDIBitmap> small(new UDIBitmap(FTypes::Point(3, 2), 32));
    EXPECT_TRUE(small->drawInto(big.get(), URect(0, 0, 20, 6), URect(0, 0, 20, 6), 0));
    EXPECT_EQ(pixelAt(*small, 2, 1), tag(2, 1));
    EXPECT_TRUE(small->isChanged());

    Ref<UDIBitmap> target(new UDIBitmap(FTypes::Point(20, 6), 32));
    EXPECT_TRUE(target->drawInto(small.get(), URect(0, -3, 20, 100), URect(0, -3, 20, 100), 0));
    EXPECT_EQ(pixelAt(*target, 0, 1), tag(0, 1));
    EXPECT_EQ(pixelAt(*target, 0, 2), (Pixel{0, 0, 0, 0}));
}

TEST(UDIBitmapTest, DrawIntoOtherRectanglesDrawsThroughAnOffscreen)
{
    Ref<UDIBitmap> source(new UDIBitmap(FTypes::Point(2, 2), 32));
    source->fill(rgb(255, 0, 0));
    Ref<UDIBitmap> target(new UDIBitmap(FTypes::Point(4, 4), 32));
    EXPECT_TRUE(target->drawInto(source.get(), URect(0, 0, 2, 2), URect(1, 1, 3, 3), 0));
    EXPECT_EQ(pixelAt(*target, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*target, 1, 1), (Pixel{255, 255, 0, 0}));
    EXPECT_EQ(pixelAt(*target, 2, 2), (Pixel{255, 255, 0, 0}));
    EXPECT_EQ(pixelAt(*target, 3, 3), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(source->getRefCount(), 1);
}

TEST(UDIBitmapTest, QuarterAndHalfTurnsMoveEveryPixel)
{
    Ref<UDIBitmap> source(taggedBitmap(3, 2));

    Ref<UDIBitmap> right(new UDIBitmap(FTypes::Point(2, 3), 32));
    ASSERT_TRUE(right->rotateRight(*source));
    Ref<UDIBitmap> left(new UDIBitmap(FTypes::Point(2, 3), 32));
    ASSERT_TRUE(left->rotateLeft(*source));
    Ref<UDIBitmap> half(new UDIBitmap(FTypes::Point(3, 2), 32));
    ASSERT_TRUE(half->rotateHalf(*source));
    for (int32 y = 0; y < 2; ++y)
        for (int32 x = 0; x < 3; ++x)
        {
            EXPECT_EQ(pixelAt(*right, 2 - 1 - y, x), tag(x, y));
            EXPECT_EQ(pixelAt(*left, y, 3 - 1 - x), tag(x, y));
            EXPECT_EQ(pixelAt(*half, 3 - 1 - x, 2 - 1 - y), tag(x, y));
        }
    // A bitmap turned onto itself reads the untouched source.
    ASSERT_TRUE(half->rotateHalf(*half));
    EXPECT_EQ(pixelAt(*half, 0, 0), tag(0, 0));
    EXPECT_EQ(pixelAt(*half, 2, 1), tag(2, 1));
}

TEST(UDIBitmapTest, TurnsRefuseTargetsOfTheWrongSize)
{
    Ref<UDIBitmap> source(taggedBitmap(3, 2));
    const FTypes::Point wrong[] = {{3, 2}, {2, 2}, {3, 3}, {1, 3}};
    for (const FTypes::Point& size : wrong)
    {
        Ref<UDIBitmap> target(new UDIBitmap(size, 32));
        EXPECT_FALSE(target->rotateRight(*source)) << size.h << " x " << size.v;
        EXPECT_FALSE(target->rotateLeft(*source)) << size.h << " x " << size.v;
        EXPECT_EQ(pixelAt(*target, 0, 0), (Pixel{0, 0, 0, 0}));
    }
    Ref<UDIBitmap> target(new UDIBitmap(FTypes::Point(2, 3), 32));
    EXPECT_FALSE(target->rotateHalf(*source));
}

TEST(UDIBitmapTest, RotateFromZeroCopiesAndKeepsPixelsOutsideTheSource)
{
    Ref<UDIBitmap> source(taggedBitmap(4, 4));
    Ref<UDIBitmap> same(new UDIBitmap(FTypes::Point(4, 4), 32));
    same->rotateFrom(*source, 0.0f);
    EXPECT_EQ(std::memcmp(same->getBits(), source->getBits(), source->getRowBytes() * 4), 0);

    Ref<UDIBitmap> wide(new UDIBitmap(FTypes::Point(8, 4), 32));
    wide->fill(rgb(9, 9, 9));
    wide->rotateFrom(*source, 0.0f);
    EXPECT_EQ(pixelAt(*wide, 2, 0), tag(0, 0));  // centres 4 and 2
    EXPECT_EQ(pixelAt(*wide, 5, 3), tag(3, 3));
    EXPECT_EQ(pixelAt(*wide, 0, 0), (Pixel{255, 9, 9, 9}));
    EXPECT_EQ(pixelAt(*wide, 7, 3), (Pixel{255, 9, 9, 9}));

    Ref<UDIBitmap> turned(new UDIBitmap(FTypes::Point(4, 4), 32));
    turned->rotateFrom(*source, 3.14159265f);
    EXPECT_EQ(pixelAt(*turned, 2, 2), tag(2, 2));  // the centre stays
    turned->rotateFrom(*source, std::numeric_limits<float>::quiet_NaN());
}

TEST(UDIBitmapTest, DrawsItselfUprightOntoADevice)
{
    Ref<UDIBitmap> source(taggedBitmap(2, 2));
    Ref<UDIBitmap> target(new UDIBitmap(FTypes::Point(4, 4), 32));
    {
        Ref<UOffscreen> offscreen(new UOffscreen(target.get()));
        offscreen->drawBitmap(source.get(), UPoint(2, 0), 0);
    }
    EXPECT_EQ(pixelAt(*target, 2, 0), tag(0, 0));
    EXPECT_EQ(pixelAt(*target, 3, 0), tag(1, 0));
    EXPECT_EQ(pixelAt(*target, 2, 1), tag(0, 1));
    EXPECT_EQ(pixelAt(*target, 3, 1), tag(1, 1));
    EXPECT_EQ(pixelAt(*target, 1, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*target, 2, 2), (Pixel{0, 0, 0, 0}));
}

TEST(UDIBitmapTest, AnUnchangedBitmapIsConvertedForDrawingOnce)
{
    // A film strip of two 2 × 2 frames, drawn frame by frame.
    Ref<UDIBitmap> strip(taggedBitmap(2, 4));
    Ref<UDIBitmap> target(new UDIBitmap(FTypes::Point(2, 2), 32));
    Ref<UOffscreen> offscreen(new UOffscreen(target.get()));
    const uint64 before = DrawImage::conversionCount();
    for (int i = 0; i < 100; ++i)
    {
        const int32 frame = i % 2;
        offscreen->drawBitmapRect(strip.get(), URect(0, 2 * frame, 2, 2 * frame + 2), URect(0, 0, 2, 2), 0);
    }
    EXPECT_EQ(DrawImage::conversionCount() - before, 1u) << "one conversion serves every frame";
    offscreen->drawBitmapRect(strip.get(), URect(0, 2, 2, 4), URect(0, 0, 2, 2), 0);
    EXPECT_EQ(pixelAt(*target, 1, 1), tag(1, 3)) << "the second frame, from the kept conversion";

    // A change of the pixels, of the transparent colour or of the size is
    // converted once more.
    setPixel(*strip, 0, 2, {255, 9, 9, 9});
    strip->pixelsChanged();
    offscreen->drawBitmapRect(strip.get(), URect(0, 2, 2, 4), URect(0, 0, 2, 2), 0);
    offscreen->drawBitmapRect(strip.get(), URect(0, 2, 2, 4), URect(0, 0, 2, 2), 0);
    EXPECT_EQ(pixelAt(*target, 0, 0), (Pixel{255, 9, 9, 9}));
    EXPECT_EQ(DrawImage::conversionCount() - before, 2u);
    strip->setTransparentColor(rgb(9, 9, 9));
    offscreen->drawBitmapRect(strip.get(), URect(0, 2, 2, 4), URect(0, 0, 2, 2), 0);
    EXPECT_EQ(DrawImage::conversionCount() - before, 3u);
    strip->setSize(FTypes::Point(2, 2));
    strip->allocate(32);
    offscreen->drawBitmap(strip.get(), UPoint(0, 0), 0);
    EXPECT_EQ(DrawImage::conversionCount() - before, 4u);
}

TEST(UDIBitmapTest, KeptConversionsGoWithTheirBitmapAndStayWithinTheBudget)
{
    Ref<UDIBitmap> target(new UDIBitmap(FTypes::Point(2, 2), 32));
    Ref<UOffscreen> offscreen(new UOffscreen(target.get()));
    const size_t baseline = DrawImage::keptBytes();
    {
        Ref<UDIBitmap> source(taggedBitmap(64, 64));
        offscreen->drawBitmap(source.get(), UPoint(0, 0), 0);
        EXPECT_EQ(DrawImage::keptBytes() - baseline, size_t(64) * 64 * 4);
    }
    EXPECT_EQ(DrawImage::keptBytes(), baseline) << "freed with the bitmap";

    // Room for two of three: the one drawn longest ago is converted again.
    const size_t budget = DrawImage::keptBudget();
    DrawImage::setKeptBudget(baseline + size_t(64) * 64 * 4 * 2);
    Ref<UDIBitmap> a(taggedBitmap(64, 64));
    Ref<UDIBitmap> b(taggedBitmap(64, 64));
    Ref<UDIBitmap> c(taggedBitmap(64, 64));
    const uint64 before = DrawImage::conversionCount();
    for (UDIBitmap* bitmap : {a.get(), b.get(), c.get(), b.get(), c.get()})
        offscreen->drawBitmap(bitmap, UPoint(0, 0), 0);
    EXPECT_EQ(DrawImage::conversionCount() - before, 3u);
    EXPECT_LE(DrawImage::keptBytes(), DrawImage::keptBudget());
    offscreen->drawBitmap(a.get(), UPoint(0, 0), 0);
    EXPECT_EQ(DrawImage::conversionCount() - before, 4u);
    // A picture beyond the whole budget is drawn, but not kept.
    Ref<UDIBitmap> huge(taggedBitmap(256, 256));
    offscreen->drawBitmap(huge.get(), UPoint(-1, -1), 0);
    EXPECT_EQ(pixelAt(*target, 0, 0), tag(1, 1));
    EXPECT_LE(DrawImage::keptBytes(), DrawImage::keptBudget());
    DrawImage::setKeptBudget(budget);
}
