/*
 * Checks the pixel results of UBitmap itself: transparent colours, drawing modes, scaling,
 * constant alpha, copies and bitmaps that could not be made. Test bitmaps are filled pixel by
 * pixel, drawn onto a grey or clear device and read back at a few telling positions. A bitmap
 * derives keyed and disabled images from its pixels and reuses them until the pixels change, so
 * drawing and editing affect each other through that cache. Bitmaps are reference counted, and
 * every one that is made, copied or cloned here is released by the test that asked for it.
 */
#include <gtest/gtest.h>

#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UOffscreen.h"

using Pixel = DrawTestBitmap::Pixel;

namespace {

// Pixels are written as alpha, red, green, blue, each from 0 to 255.
constexpr Pixel kMagenta{255, 255, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kRed{255, 255, 0, 0};
constexpr Pixel kBlue{255, 0, 0, 255};
constexpr Pixel kClear{0, 0, 0, 0};

// A 10 × 10 bitmap: the left half red, the right half blue, with a magenta
// pixel at (1, 1) and a white one at (2, 1).
UBitmap* makeHalves()
{
    // Both marks lie in the red half, so each differs from its neighbours and from the blue side.
    // The caller owns the result.
    UBitmap* bitmap = makeTestBitmap(10, 10, kRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            setTestPixel(bitmap, x, y, kBlue);
    setTestPixel(bitmap, 1, 1, kMagenta);
    setTestPixel(bitmap, 2, 1, kWhite);
    return bitmap;
}

}  // namespace

TEST(UBitmap, TransparentColourShowsTheBackgroundUntilCleared)
{
    UBitmap* bitmap = makeHalves();
    bitmap->setTransparentColor(UColor(0xFF00FFu));
    GreyDevice grey;
    bitmap->draw(grey.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), 4);
    EXPECT_EQ(GreyDevice::kGrey, grey.bitmap.pixel(1, 1));
    EXPECT_EQ(kWhite, grey.bitmap.pixel(2, 1));
    EXPECT_EQ(kRed, grey.bitmap.pixel(0, 0));
    bitmap->clearTransparentColor();
    // Drawn over the same device, where (1, 1) is still grey. Magenta can appear there only if the
    // keyed image is no longer used.
    bitmap->draw(grey.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), 4);
    EXPECT_EQ(kMagenta, grey.bitmap.pixel(1, 1));
    bitmap->release();
}

TEST(UBitmap, ModeThreeLendsWhiteAndLeavesNone)
{
    UBitmap* bitmap = makeHalves();
    GreyDevice grey;
    // Without a colour of its own, the bitmap treats white as transparent for this one call: (2,
    // 1) stays grey and magenta is drawn. Nothing of that is left on the bitmap afterwards.
    bitmap->draw(grey.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), 3);
    EXPECT_EQ(GreyDevice::kGrey, grey.bitmap.pixel(2, 1));
    EXPECT_EQ(kMagenta, grey.bitmap.pixel(1, 1));
    EXPECT_FALSE(bitmap->hasTransparentColor());

    // A bitmap with a transparent colour hides that colour only.
    GreyDevice second;
    bitmap->setTransparentColor(UColor(0xFF00FFu));
    bitmap->draw(second.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), 3);
    EXPECT_EQ(kWhite, second.bitmap.pixel(2, 1));
    EXPECT_EQ(GreyDevice::kGrey, second.bitmap.pixel(1, 1));
    bitmap->release();
}

TEST(UBitmap, SourceGeometryDecidesWhatLandsWhere)
{
    struct Case
    {
        URect source;
        URect dest;
        int x, y;
        Pixel expected;
    };
    // To trace a row, map the pixel back. In the first, x = 24 is source column (24 - 5) / 2 = 9,
    // which is blue, and x = 14 is column 4, red. With the source at (2, 0) each x reads column x
    // + 2: 3 gives 5, the first blue one, while 9 gives 11, beyond the bitmap, so the grey stays.
    const Case cases[] = {
        // The whole bitmap scaled 2×: its right half covers dest 15..24.
        {URect(0, 0, 10, 10), URect(5, 5, 25, 25), 24, 24, kBlue},
        {URect(0, 0, 10, 10), URect(5, 5, 25, 25), 14, 24, kRed},
        {URect(0, 0, 10, 10), URect(5, 5, 25, 25), 4, 4, GreyDevice::kGrey},
        // The top-left quarter (all red) scaled 4×.
        {URect(0, 0, 5, 5), URect(5, 5, 25, 25), 24, 24, kRed},
        // The whole size at (2, 0): shifted 2 to the left, clipped to dest.
        {URect(2, 0, 12, 10), URect(0, 0, 10, 10), 2, 5, kRed},
        {URect(2, 0, 12, 10), URect(0, 0, 10, 10), 3, 5, kBlue},
        {URect(2, 0, 12, 10), URect(0, 0, 10, 10), 9, 5, GreyDevice::kGrey},
        {URect(2, 0, 12, 10), URect(0, 0, 10, 10), 0, 1, kWhite},
    };
    UBitmap* bitmap = makeHalves();
    for (const Case& c : cases)
    {
        GreyDevice grey;
        bitmap->draw(grey.device, c.source, c.dest, 4);
        EXPECT_EQ(c.expected, grey.bitmap.pixel(c.x, c.y)) << c.source.left << "," << c.dest.left << " at " << c.x;
    }
    bitmap->release();
}

TEST(UBitmap, ConstantAlphaZeroDrawsNothingAndHalfBlends)
{
    UBitmap* bitmap = makeTestBitmap(4, 4, kRed);
    DeviceFixture clear(8, 8);
    bitmap->drawImage(clear.device, URect(0, 0, 4, 4), URect(0, 0, 4, 4), 0, 4);
    EXPECT_EQ(kClear, clear.bitmap.pixel(1, 1));
    // Uses the same device, which is still clear because alpha 0 drew nothing.
    bitmap->drawImage(clear.device, URect(0, 0, 4, 4), URect(0, 0, 4, 4), 128, 4);
    const Pixel half = clear.bitmap.pixel(1, 1);
    EXPECT_NEAR(128, half.a, 1);
    // Colours are stored multiplied by alpha, so full red at alpha 128 reads as 128 and not 255.
    // The tolerance of 1 allows for rounding.
    EXPECT_NEAR(128, half.r, 1);
    EXPECT_EQ(0, half.g);
    bitmap->release();
}

TEST(UBitmap, DisabledLooksRewriteEachPixel)
{
    struct Case
    {
        const char* what;
        int32 mode;
        bool keyWithPixelColour;
        Pixel pixel;
        Pixel expected;
    };
    // A disabled pixel comes out grey, with equal channels even for the red input, at alpha 85, a
    // third of 255. A transparent colour wins over that: the bitmap's own in mode 5, and white in
    // mode 8 without any being set.
    const Case cases[] = {
        {"mode 5, no key", 5, false, {255, 90, 90, 90}, {85, 24, 24, 24}},
        {"mode 5, keyed out", 5, true, {255, 90, 90, 90}, kClear},
        {"mode 8 takes the scheme's White", 8, false, kWhite, kClear},
        {"mode 8 on another colour", 8, false, {255, 99, 0, 0}, {85, 3, 3, 3}},
    };
    for (const Case& c : cases)
    {
        UBitmap* bitmap = makeTestBitmap(3, 3, c.pixel);
        // Builds the key from the pixel itself: 90, 90, 90 becomes 0x5A5A5A, so the entire bitmap
        // is keyed out.
        if (c.keyWithPixelColour)
            bitmap->setTransparentColor(UColor(uint32(c.pixel.r << 16 | c.pixel.g << 8 | c.pixel.b)));
        DeviceFixture clear(6, 6);
        bitmap->draw(clear.device, URect(0, 0, 3, 3), URect(0, 0, 3, 3), int16(c.mode));
        EXPECT_EQ(c.expected, clear.bitmap.pixel(1, 1)) << c.what;
        bitmap->release();
    }
}

TEST(UBitmap, KeyedAndDisabledImagesAreBuiltOncePerChange)
{
    UBitmap* bitmap = makeHalves();
    bitmap->setTransparentColor(UColor(0xFF00FFu));
    GreyDevice grey;
    // The counter belongs to the class and not to this bitmap, so only differences from this value
    // mean anything.
    const uint64 before = UBitmap::buildCount();
    for (int i = 0; i < 5; ++i)
    {
        bitmap->draw(grey.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), 4);
        bitmap->draw(grey.device, URect(0, 0, 10, 10), URect(10, 10, 20, 20), 5);
    }
    // Ten draws but two builds: one keyed image for mode 4 and one disabled image for mode 5.
    EXPECT_EQ(before + 2, UBitmap::buildCount());
    const UBitmap::Image first = bitmap->getImage();
    EXPECT_EQ(first, bitmap->getImage());
    // Changing a pixel makes both derived images stale, so the next two draws build each once
    // more, and getImage returns a new image too.
    setTestPixel(bitmap, 0, 0, kBlue);
    bitmap->draw(grey.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), 4);
    bitmap->draw(grey.device, URect(0, 0, 10, 10), URect(10, 10, 20, 20), 5);
    EXPECT_EQ(before + 4, UBitmap::buildCount());
    EXPECT_NE(first, bitmap->getImage());
    bitmap->release();
}

TEST(UBitmap, CopyPartKeepsThePixelsAndTheTransparentColour)
{
    UBitmap* bitmap = makeHalves();
    // Left equals right, so the part has no width and there is nothing to copy.
    EXPECT_EQ(nullptr, bitmap->copyPart(URect(3, 3, 3, 8)));
    bitmap->setTransparentColor(UColor(0x0000FFu));
    UBitmap* part = bitmap->copyPart(URect(2, 2, 6, 8));
    ASSERT_NE(nullptr, part);
    EXPECT_EQ(4, part->getWidth());
    EXPECT_EQ(6, part->getHeight());
    ASSERT_TRUE(part->hasTransparentColor());
    EXPECT_EQ(0x0000FFu, part->getTransparentColor()->getRGB());
    // Blue starts at source column 5, which is column 5 - 2 = 3 of the part; column 2 is the last
    // red one.
    EXPECT_EQ(kRed, testPixelOf(part, 2, 0));
    // Drawn in mode 0: the keyed blue came over as transparent pixels.
    EXPECT_EQ(kClear, testPixelOf(part, 3, 0));
    part->release();
    bitmap->release();
}

TEST(UBitmap, NewAndFailedBitmapsAnswerTheirSizes)
{
    UBitmap* small = new UBitmap(FTypes::Point(4, 4));
    EXPECT_EQ(4, small->getWidth());
    ASSERT_NE(nullptr, small->getPixels());
    // 4 × 4 pixels of 4 bytes each, all zero in a new bitmap.
    EXPECT_EQ(size_t(64), small->getPixelBytes());
    const auto* bytes = static_cast<const uint8*>(small->getPixels());
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(0, bytes[i]);
    // Alpha is a pixel's first byte.
    small->fill(UColor(0xFF0000u));
    EXPECT_EQ(kRed, testPixelOf(small, 3, 3));
    small->release();

    // Sizes that get no pixels: empty, one side too long, negative, and 32767 × 32767, which at 4
    // bytes a pixel would need about 4 GB. Each leaves an object that can still be used and
    // answers 0 × 0.
    for (const FTypes::Point size : {FTypes::Point(0, 0), FTypes::Point(100000, 10), FTypes::Point(-3, 4),
                                     FTypes::Point(32767, 32767)})
    {
        auto* empty = new UBitmap(size);
        EXPECT_EQ(nullptr, empty->getPixels());
        EXPECT_EQ(0, empty->getWidth());
        EXPECT_EQ(0, empty->getHeight());
        EXPECT_EQ(nullptr, empty->getImage());
        EXPECT_EQ(nullptr, empty->copyPart(URect(0, 0, 2, 2)));
        // The placeholder: the destination framed in black.
        DeviceFixture clear(12, 12);
        empty->draw(clear.device, URect(0, 0, 5, 5), URect(1, 1, 11, 11), 4);
        // x = 1 is the left edge of the destination and carries the frame; (5, 5) inside it stays
        // clear, so the placeholder is an outline and not a filled box.
        EXPECT_EQ((Pixel{255, 0, 0, 0}), clear.bitmap.pixel(1, 5));
        EXPECT_EQ(kClear, clear.bitmap.pixel(5, 5));
        empty->release();
    }
}

TEST(UBitmap, CopyIsDrawnAndTakesTheTransparentColour)
{
    UBitmap* bitmap = makeHalves();
    bitmap->setTransparentColor(UColor(0xFF00FFu));
    auto* copy = static_cast<UBitmap*>(bitmap->clone());
    EXPECT_EQ(10, copy->getWidth());
    EXPECT_EQ(kBlue, testPixelOf(copy, 7, 7));
    EXPECT_EQ(kClear, testPixelOf(copy, 1, 1));  // drawn keyed in mode 4
    // The copy keeps the key although its magenta pixel has already become transparent.
    EXPECT_TRUE(copy->hasTransparentColor());
    EXPECT_TRUE(copy->isA("UBitmap"));
    copy->release();
    bitmap->release();
}
