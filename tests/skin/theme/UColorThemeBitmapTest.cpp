/*
 * Checks how a bitmap is coloured from an item of the current theme: the brightness of a source
 * pixel is multiplied by the item's red, green and blue shares, and the alpha stays. Small sources
 * are built byte by byte, wrapped in a themed bitmap, and read back from the target it draws from.
 * Changing an item shows only once the manager applies the theme, which reaches the bitmaps
 * registered with it. The last test also sends a tinted bitmap through a PNG file and back.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "gui/bitmaps/UDIBitmap.h"
#include "io/FNPath.h"
#include "platform/draw/ImageCodecs.h"
#include "skin/theme/UColorTheme.h"
#include "skin/theme/UColorThemeBitmap.h"
#include "skin/theme/UColorThemeManager.h"

namespace tp = tw::platform;

namespace {

using Pixel = std::array<uint8, 4>;  // A, R, G, B as stored

// A source of one row of pixels.
UDIBitmap* makeSource(const std::vector<Pixel>& pixels)
{
    auto* bitmap = new UDIBitmap(FTypes::Point(int32(pixels.size()), 1), 32);
    uint8* bits = bitmap->getBits();
    for (size_t i = 0; i < pixels.size(); ++i)
        for (size_t b = 0; b < 4; ++b)
            bits[i * 4 + b] = pixels[i][b];
    // The bytes were written directly, behind the bitmap's back, so it has to be told that they
    // changed.
    bitmap->pixelsChanged();
    return bitmap;
}

// Reads the tinted target, not the source. Rows are stepped by the bitmap's own row size, which
// may be larger than width * 4.
Pixel pixelOf(const UColorThemeBitmap& bitmap, int32 x, int32 y = 0)
{
    const UDIBitmap* target = static_cast<const UDIBitmap*>(bitmap.getSource());
    const uint8* at = target->getBits() + size_t(y) * target->getRowBytes() + size_t(x) * 4;
    return {at[0], at[1], at[2], at[3]};
}

// Each test tints from a theme of its own, current while it runs.
class UColorThemeBitmapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager is one shared object that outlives a test, so a theme named after the test
        // keeps items of other tests out.
        manager = UColorThemeManager::instance();
        const std::string name = std::string("BitmapTest.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        manager->selectTheme(name.c_str());
        theme = manager->getCurrentTheme();
        // A repeated run starts from an empty theme again.
        while (theme->countItems() > 0)
            theme->removeItem(theme->getItem(0));
    }

    UColorThemeManager* manager = nullptr;
    UColorTheme* theme = nullptr;
};

}  // namespace

TEST_F(UColorThemeBitmapTest, TintsByteExactFromTheSourceBrightness)
{
    const std::vector<Pixel> source = {
        {0xFF, 0xFF, 0xFF, 0xFF},  // white: brightness 1
        {0xFF, 0xFF, 0x00, 0x00},  // red: brightness 1/3
        {0xFF, 0x00, 0x00, 0x00},  // black
        {0x80, 0x80, 0x80, 0x80},  // half transparent, premultiplied white
        {0x00, 0x00, 0x00, 0x00},  // transparent
    };
    struct Case
    {
        float red, green, blue;
        std::vector<Pixel> expected;
    };
    // Brightness is the mean of the three colour bytes, and the product is cut to a whole number.
    // Red gives 255 / 3 = 85; a share of 0.5 makes that 42, and 1.5 makes it 127. The half
    // transparent pixel has brightness 128, and 1.5 would give 192, but a premultiplied channel
    // may not exceed its alpha, so it stops at 128. A negative share ends at 0.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f,
         {{0xFF, 255, 255, 255}, {0xFF, 85, 85, 85}, {0xFF, 0, 0, 0}, {0x80, 128, 128, 128}, {0, 0, 0, 0}}},
        {0.5f, 1.5f, -1.0f,
         {{0xFF, 127, 255, 0}, {0xFF, 42, 127, 0}, {0xFF, 0, 0, 0}, {0x80, 64, 128, 0}, {0, 0, 0, 0}}},  // never past the alpha
    };
    UDIBitmap* bits = makeSource(source);
    for (const Case& c : cases)
    {
        // The item is made in the first round and found again in the second. No theme is applied
        // here: the bitmap takes its tint as it is constructed.
        theme->findItem("Meters", true)->set(c.red, c.green, c.blue);
        auto* bitmap = new UColorThemeBitmap(bits, "Meters");
        EXPECT_EQ(bitmap->getWidth(), 5);
        EXPECT_EQ(bitmap->getHeight(), 1);
        for (int32 x = 0; x < 5; ++x)
            EXPECT_EQ(pixelOf(*bitmap, x), c.expected[size_t(x)]) << c.red << " pixel " << x;
        bitmap->release();
    }
    // The source is the source still.
    EXPECT_EQ(bits->getBits()[5], 0xFF);
    bits->release();
}

TEST_F(UColorThemeBitmapTest, AGroupWithoutItemMakesItBlackAndKeepsTheAlpha)
{
    UDIBitmap* bits = makeSource({{0xFF, 0xFF, 0xFF, 0xFF}, {0x40, 0x40, 0x20, 0x10}});
    ASSERT_EQ(theme->findItem("Knobs", false), nullptr);
    auto* bitmap = new UColorThemeBitmap(bits, "Knobs");
    // The bitmap must hold on to the source itself, since the test lets go of it before reading
    // the pixels.
    bits->release();
    UColorThemeItem* made = theme->findItem("Knobs", false);
    // Constructing the bitmap added the missing item. Its shares start at zero, so every colour
    // byte becomes 0.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getRed(), 0.0f);
    EXPECT_EQ(pixelOf(*bitmap, 0), (Pixel{0xFF, 0, 0, 0}));
    EXPECT_EQ(pixelOf(*bitmap, 1), (Pixel{0x40, 0, 0, 0}));
    bitmap->release();
}

TEST_F(UColorThemeBitmapTest, OnlyItsGroupsItemTintsItAgain)
{
    UDIBitmap* bits = makeSource({{0xFF, 0xFF, 0xFF, 0xFF}});
    UColorThemeItem* meters = theme->findItem("Meters", true);
    UColorThemeItem* other = theme->findItem("Other", true);
    auto* bitmap = new UColorThemeBitmap(bits, "Meters");
    auto* copy = static_cast<UColorThemeBitmap*>(bitmap->clone());
    bits->release();
    // The copy registers with the manager in its own right; otherwise it would keep its old
    // colours when the theme is applied.
    EXPECT_TRUE(manager->hasDependent(bitmap));
    EXPECT_TRUE(manager->hasDependent(copy));
    EXPECT_NE(copy->getSource(), bitmap->getSource()) << "a copy tints a target of its own";

    meters->set(1, 0, 0);
    other->set(0, 0, 1);
    // "Meters" is red already at this point, but applying another item must leave the bitmap
    // black, as it was tinted when the item was new.
    manager->applyTheme(theme, other);
    EXPECT_EQ(pixelOf(*bitmap, 0), (Pixel{0xFF, 0, 0, 0})) << "another group's item";
    manager->applyTheme(theme, meters);
    EXPECT_EQ(pixelOf(*bitmap, 0), (Pixel{0xFF, 255, 0, 0}));
    EXPECT_EQ(pixelOf(*copy, 0), (Pixel{0xFF, 255, 0, 0}));
    meters->set(0, 1, 0);
    // Two nulls stand for the current theme and all of its items.
    manager->applyTheme(nullptr, nullptr);
    EXPECT_EQ(pixelOf(*bitmap, 0), (Pixel{0xFF, 0, 255, 0})) << "the whole theme";

    copy->release();
    bitmap->release();
    EXPECT_FALSE(manager->hasDependent(bitmap));
}

TEST_F(UColorThemeBitmapTest, ATintedBitmapAsPng)
{
    // A grey ramp across, rows tinted by one item.
    constexpr int32 width = 64;
    constexpr int32 height = 16;
    auto* bits = new UDIBitmap(FTypes::Point(width, height), 32);
    uint8* row = bits->getBits();
    for (int32 y = 0; y < height; ++y, row += bits->getRowBytes())
        for (int32 x = 0; x < width; ++x)
        {
            // The ramp runs from 0 at the left edge to 255 at x = 63; dividing by width - 1 makes
            // the last column fully white.
            const uint8 grey = uint8(x * 255 / (width - 1));
            row[x * 4] = 0xFF;
            row[x * 4 + 1] = row[x * 4 + 2] = row[x * 4 + 3] = grey;
        }
    bits->pixelsChanged();
    theme->findItem("Ramp", true)->set(1.0f, 0.5f, 0.25f);
    auto* bitmap = new UColorThemeBitmap(bits, "Ramp");
    bits->release();

    const auto* target = static_cast<const UDIBitmap*>(bitmap->getSource());
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    const std::string path = std::string(TW_DRAW_SNAPSHOT_DIR) + "/themed-bitmap.png";
    // The image is laid over the target's own memory, so the size, row size and alpha-first layout
    // must match it, and the bitmap has to live until the file is written.
    auto image = tp::DrawImage::createOverMemory(target->getBits(), width, height, target->getRowBytes(),
                                                 tp::PixelLayout::PremultipliedFirst, false);
    ASSERT_TRUE(image);
    ASSERT_TRUE(tp::encodeImageFile(*image, tp::pngTypeIdentifier, path));

    // Read back, the picture holds the tint at chosen places.
    auto* read = new UDIBitmap(FNPath(path.c_str(), FPath::kFile), 32);
    ASSERT_EQ(read->getWidth(), width);
    const uint8* back = std::as_const(*read).getBits();
    ASSERT_NE(back, nullptr);
    struct Probe
    {
        int32 x;
        Pixel expected;
    };
    // The left edge is black under any tint. At the right edge 255 times 1, 0.5 and 0.25 gives
    // 255, 127 and 63, cut and not rounded. Both the file and the bitmap in memory must show this
    // in the middle row.
    for (const Probe& p : {Probe{0, {0xFF, 0, 0, 0}}, Probe{width - 1, {0xFF, 255, 127, 63}}})
    {
        const uint8* at = back + size_t(height / 2) * read->getRowBytes() + size_t(p.x) * 4;
        EXPECT_EQ((Pixel{at[0], at[1], at[2], at[3]}), p.expected) << p.x;
        EXPECT_EQ(pixelOf(*bitmap, p.x, height / 2), p.expected) << p.x;
    }
    read->release();
    bitmap->release();
}
