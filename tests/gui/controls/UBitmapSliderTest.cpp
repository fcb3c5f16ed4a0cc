// Bitmap sliders: every background layout drawn into one window, written as
// a PNG snapshot and checked at chosen pixels; the split position, light
// strips, the "showvalue" handle, redraws without a background, and
// bitmaps too small for their layout.
#include <gtest/gtest.h>

#include <functional>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UBitmapSlider.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"

using namespace controltest;

namespace {

constexpr uint32 kUnlit = 0x404040;
constexpr uint32 kLit = 0x00C000;
constexpr uint32 kCap = 0x0000C0;
constexpr uint32 kTileA = 0xC0C000;
constexpr uint32 kTileB = 0xC000C0;
constexpr uint32 kRightCap = 0xC00000;
constexpr uint32 kHandle = 0xFFFFFF;

// A 32-bit opaque bitmap painted pixel by pixel, created referenced.
UDIBitmap* paintedBitmap(int32 width, int32 height, const std::function<uint32(int32, int32)>& rgbAt)
{
    UDIBitmap* bitmap = solidBitmap(width, height, 0);
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x) {
            const uint32 rgb = rgbAt(x, y);
            uint8* pixel = bitmap->getBits() + size_t(y) * bitmap->getRowBytes() + size_t(x) * 4;
            pixel[1] = uint8(rgb >> 16);
            pixel[2] = uint8(rgb >> 8);
            pixel[3] = uint8(rgb);
        }
    bitmap->pixelsChanged();
    return bitmap;
}

// Two states stacked: unlit rows above, lit rows below.
UDIBitmap* stackedStates(int32 width, int32 height)
{
    return paintedBitmap(width, height, [height](int32, int32 y) { return y < height / 2 ? kUnlit : kLit; });
}

class UBitmapSliderTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(20, 20, 420, 420));
        // A handle shorter than the sliders: the rows below it show the
        // background.
        handle = solidBitmap(10, 4, kHandle);
    }
    void TearDown() override
    {
        for (UValue* value : values)
            value->release();
        handle->release();
        ControlFixture::TearDown();
    }
    UBitmapSlider* add(const URect& frame, int32 style, int32 percent, UBitmap* background, UBitmap* handleBitmap,
                       const UPoint& offset = UPoint(0, 0))
    {
        auto* value = new UIntValue(0, 100);
        value->setValue(percent);
        values.push_back(value);
        auto* slider = new UBitmapSlider(frame, style, value, handleBitmap, background, offset);
        window->addSubView(slider);
        return slider;
    }
    DocWindow* window = nullptr;
    UDIBitmap* handle = nullptr;
    std::vector<UValue*> values;
};

TEST_F(UBitmapSliderTest, EveryBackgroundLayout)
{
    constexpr int32 H = USlider::kHorizontal;
    // Plain: the part at the offset; red encodes the background's column.
    UDIBitmap* ramp = paintedBitmap(200, 10, [](int32 x, int32) { return uint32(x) << 16; });
    add(URect(10, 10, 110, 20), H, 100, ramp, handle, UPoint(30, 0));
    // Scaled: a 10-pixel background with two halves over 100 pixels.
    UDIBitmap* halves = paintedBitmap(10, 10, [](int32 x, int32) { return x < 5 ? kCap : kRightCap; });
    add(URect(10, 30, 110, 40), H | UBitmapSlider::kScale, 100, halves, handle);
    // Tiled: caps of 10 (half the 20-wide handle), tiles of 80.
    UDIBitmap* tiles = paintedBitmap(100, 10, [](int32 x, int32) {
        return x < 10 ? kCap : x < 50 ? kTileA : x < 90 ? kTileB : kRightCap;
    });
    UDIBitmap* wideHandle = solidBitmap(20, 4, kHandle);
    add(URect(10, 50, 310, 60), H | UBitmapSlider::kTiled, 50, tiles, wideHandle);
    // Split at the handle's centre, plain, centred and reversed.
    UDIBitmap* states = stackedStates(100, 20);
    add(URect(10, 70, 110, 80), H | UBitmapSlider::kSplit, 0, states, handle);
    add(URect(10, 90, 110, 100), H | UBitmapSlider::kSplit | UBitmapSlider::kSplitCentered, 50, states, handle);
    add(URect(10, 110, 110, 120), H | UBitmapSlider::kSplit | UBitmapSlider::kSplitReversed, 0, states, handle);
    // Segments: lit up to the value.
    add(URect(10, 130, 110, 140), H | UBitmapSlider::kSegments, 50, states, handle);
    // A vertical split: unlit at the left, lit at the right.
    UDIBitmap* sideBySide = paintedBitmap(20, 100, [](int32 x, int32) { return x < 10 ? kUnlit : kLit; });
    UDIBitmap* flatHandle = solidBitmap(4, 10, kHandle);
    add(URect(330, 10, 340, 110), USlider::kVertical | UBitmapSlider::kSplit, 0, sideBySide, flatHandle);
    render(window);
    writeWindowSnapshot(window, "bitmap-slider-layouts");

    EXPECT_EQ(rgbAt(window, 10 + 5, 15), uint32(35) << 16) << "plain: column 5 shows the background's 35";
    EXPECT_EQ(rgbAt(window, 10 + 60, 15), uint32(90) << 16);
    EXPECT_EQ(rgbAt(window, 10 + 20, 36), kCap) << "scaled";
    EXPECT_EQ(rgbAt(window, 10 + 80, 36), kRightCap);
    struct Pixel
    {
        int32 x;
        uint32 rgb;
    };
    const Pixel tiled[] = {{5, kCap}, {10, kTileA}, {89, kTileB}, {90, kTileA}, {170, kTileA},
                           {289, kTileA}, {290, kRightCap}, {299, kRightCap}};
    for (const Pixel& p : tiled)
        EXPECT_EQ(rgbAt(window, 10 + p.x, 56), p.rgb) << "tiled at " << p.x;
    const Pixel split[] = {{4, kLit}, {5, kUnlit}, {99, kUnlit}};
    for (const Pixel& p : split)
        EXPECT_EQ(rgbAt(window, 10 + p.x, 76), p.rgb) << "split at " << p.x;
    // c = 50 at the middle: lit 47..52 only.
    const Pixel centred[] = {{46, kUnlit}, {47, kLit}, {52, kLit}, {53, kUnlit}};
    for (const Pixel& p : centred)
        EXPECT_EQ(rgbAt(window, 10 + p.x, 96), p.rgb) << "split-centered at " << p.x;
    const Pixel reversed[] = {{12, kLit}, {99, kLit}};
    for (const Pixel& p : reversed)
        EXPECT_EQ(rgbAt(window, 10 + p.x, 116), p.rgb) << "split-reversed at " << p.x;
    const Pixel segments[] = {{49, kLit}, {50, kUnlit}, {99, kUnlit}};
    for (const Pixel& p : segments)
        EXPECT_EQ(rgbAt(window, 10 + p.x, 136), p.rgb) << "segments at " << p.x;
    // Vertical at 0: c = 95, lit from there down.
    EXPECT_EQ(rgbAt(window, 330 + 7, 10 + 94), kUnlit);
    EXPECT_EQ(rgbAt(window, 330 + 7, 10 + 96), kLit);

    for (UBitmap* bitmap : {static_cast<UBitmap*>(ramp), static_cast<UBitmap*>(halves), static_cast<UBitmap*>(tiles),
                            static_cast<UBitmap*>(wideHandle), static_cast<UBitmap*>(states),
                            static_cast<UBitmap*>(sideBySide), static_cast<UBitmap*>(flatHandle)})
        bitmap->release();
}

TEST_F(UBitmapSliderTest, TheSplitFollowsTheHandlesCentre)
{
    UDIBitmap* states = stackedStates(100, 20);
    struct Case
    {
        int32 style, percent, split;
    };
    const Case cases[] = {
        {USlider::kHorizontal, 0, 5},
        {USlider::kHorizontal, 100, 95},
        {USlider::kHorizontal | USlider::kHorizontalSmallReversed, 0, 95},
    };
    for (const Case& c : cases)
        EXPECT_EQ(add(URect(0, 0, 100, 10), c.style | UBitmapSlider::kSplit, c.percent, states, handle)
                      ->getSplitPosition(),
                  c.split);
    states->release();
}

TEST_F(UBitmapSliderTest, LightStripsRunFromTheHandle)
{
    struct Case
    {
        int32 style;
        URect handleRect;
        URect strip;
    };
    const int32 H = USlider::kHorizontal;
    const int32 V = USlider::kVertical;
    const Case cases[] = {
        {H | UBitmapSlider::kLightStripLinear, URect(30, 0, 40, 10), URect(0, 2, 30, 8)},
        {H | UBitmapSlider::kLightStripLinearMax, URect(30, 0, 40, 10), URect(40, 2, 100, 8)},
        // Left of the middle: from the handle's right edge; right of it: to its left edge.
        {H | UBitmapSlider::kLightStripBilinear, URect(20, 0, 30, 10), URect(30, 2, 50, 8)},
        {H | UBitmapSlider::kLightStripBilinear, URect(70, 0, 80, 10), URect(50, 2, 70, 8)},
        {V | UBitmapSlider::kLightStripLinear, URect(0, 30, 10, 34), URect(2, 34, 8, 100)},
        {V | UBitmapSlider::kLightStripLinearMax, URect(0, 30, 10, 34), URect(2, 0, 8, 30)},
    };
    for (const Case& c : cases) {
        const bool vertical = (c.style & V) != 0;
        UBitmapSlider* slider = add(vertical ? URect(0, 0, 10, 100) : URect(0, 0, 100, 10), c.style, 0, nullptr,
                                    handle);
        URect strip;
        slider->getLightStripRect(c.handleRect, strip);
        EXPECT_EQ(strip, c.strip) << c.style << " " << c.handleRect.left;
    }
}

TEST_F(UBitmapSliderTest, ShowValueWidensAHorizontalHandleToItsWidestText)
{
    UBitmapSlider* slider =
        add(URect(0, 0, 200, 10), USlider::kHorizontal | UBitmapSlider::kShowValue, 0, nullptr, handle);
    const UFont& font = UScheme::getScheme()->getFont(UScheme::kSmallDataFont);
    const int32 widest = std::max(UFont::getStringWidth(font, "0"), UFont::getStringWidth(font, "100")) + 12;
    EXPECT_EQ(slider->getHandleSize(), widest + widest % 8);
    EXPECT_EQ(slider->getHandleSize() % 2, 0);
    // A vertical one keeps its bitmap's height.
    EXPECT_EQ(add(URect(0, 0, 10, 100), USlider::kVertical | UBitmapSlider::kShowValue, 0, nullptr, handle)
                  ->getHandleSize(),
              4);
}

TEST_F(UBitmapSliderTest, WithoutABackgroundOnlyStripAndHandleShow)
{
    UBitmapSlider* slider = add(URect(10, 10, 110, 30), USlider::kHorizontal | UBitmapSlider::kLightStripLinear, 50,
                                nullptr, handle);
    slider->setStripColor(UColor(0x0000FFu));
    render(window);
    writeWindowSnapshot(window, "bitmap-slider-no-background");
    const uint32 back = rgbAt(window, 10 + 99, 10 + 15);
    EXPECT_EQ(rgbAt(window, 10 + 20, 10 + 15), 0x0000FFu) << "the strip";
    EXPECT_EQ(rgbAt(window, 10 + 47, 10 + 1), kHandle);
    EXPECT_NE(back, 0x0000FFu);
    // The value moves: the window paints, so the old handle leaves no trace.
    values.back()->setValue(90);
    deliver();
    render(window);
    EXPECT_NE(rgbAt(window, 10 + 47, 10 + 1), kHandle);
    EXPECT_EQ(rgbAt(window, 10 + 60, 10 + 15), 0x0000FFu);
}

TEST_F(UBitmapSliderTest, BitmapsTooSmallForTheirLayoutDrawWithoutFault)
{
    UDIBitmap* tiny = solidBitmap(1, 1, kLit);
    const int32 layouts[] = {0, UBitmapSlider::kScale, UBitmapSlider::kTiled, UBitmapSlider::kSplit,
                             UBitmapSlider::kSplit | UBitmapSlider::kSplitCentered, UBitmapSlider::kSegments};
    int32 top = 10;
    for (int32 layout : layouts) {
        add(URect(10, top, 110, top + 10), USlider::kHorizontal | layout, 50, tiny, tiny);
        add(URect(120, top, 130, top + 100), USlider::kVertical | layout, 50, tiny, nullptr);
        top += 12;
    }
    render(window);
    // The 1-pixel background stays where it is: nothing is stretched into
    // the rest of the plain slider.
    EXPECT_NE(rgbAt(window, 10 + 80, 10 + 5), kLit);
    tiny->release();
}

}  // namespace
