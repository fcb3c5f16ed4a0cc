// Ribbon sliders: the film strip cycling with the value, strips short of
// frames or missing, and the volume wedge's fixed style.
#include <gtest/gtest.h>

#include "gui/bitmaps/UFilmStrip.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/URibbonSlider.h"
#include "gui/values/UIntValue.h"

using namespace controltest;

namespace {

constexpr uint32 kFrameColors[] = {0xC00000, 0x00C000, 0x0000C0, 0xC0C000};

class URibbonSliderTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(20, 20, 320, 220));
        // Four 40 x 10 frames stacked, one colour each.
        source = solidBitmap(40, 40, 0);
        for (int32 frame = 0; frame < 4; ++frame)
            for (int32 y = frame * 10; y < frame * 10 + 10; ++y)
                for (int32 x = 0; x < 40; ++x) {
                    uint8* pixel = source->getBits() + size_t(y) * source->getRowBytes() + size_t(x) * 4;
                    pixel[1] = uint8(kFrameColors[frame] >> 16);
                    pixel[2] = uint8(kFrameColors[frame] >> 8);
                    pixel[3] = uint8(kFrameColors[frame]);
                }
        source->pixelsChanged();
        strip = new UFilmStrip(source, 4, UFilmStrip::kVertical, 0, 0);
    }
    void TearDown() override
    {
        strip->release();
        source->release();
        ControlFixture::TearDown();
    }
    DocWindow* window = nullptr;
    UDIBitmap* source = nullptr;
    UFilmStrip* strip = nullptr;
};

TEST_F(URibbonSliderTest, TheStripCyclesTurnsTimesOverTheRange)
{
    struct Case
    {
        int32 value;
        int32 turns;
        uint32 shown;
    };
    // 0..160: a sixteenth is 10. With 16 turns 0, 10 and 160 show the
    // first frame, 5 (half a turn) the frame nearest the middle.
    const Case cases[] = {{0, 16, kFrameColors[0]}, {10, 16, kFrameColors[0]}, {160, 16, kFrameColors[0]},
                          {5, 16, kFrameColors[2]}, {160, 0, kFrameColors[3]}, {80, 1, kFrameColors[2]}};
    int32 top = 10;
    std::vector<UValue*> values;
    for (const Case& c : cases) {
        auto* value = new UIntValue(0, 160);
        value->setValue(c.value);
        values.push_back(value);
        window->addSubView(new URibbonSlider(URect(10, top, 50, top + 10), USlider::kHorizontal, value, strip,
                                             c.turns, nullptr));
        top += 15;
    }
    render(window);
    writeWindowSnapshot(window, "ribbon-sliders");
    top = 10;
    for (const Case& c : cases) {
        EXPECT_EQ(rgbAt(window, 30, top + 5), c.shown) << c.value << " with " << c.turns << " turns";
        top += 15;
    }
    for (UValue* value : values)
        value->release();
}

TEST_F(URibbonSliderTest, AStripShortOfFramesOrMissingDrawsWithoutFault)
{
    auto* value = new UIntValue(0, 100);
    value->setValue(70);
    // One frame counted over a source that holds four: the whole source is
    // that frame, cut to the slider.
    auto* single = new UFilmStrip(source, 1, UFilmStrip::kVertical, 0, 0);
    auto* empty = new UFilmStrip(nullptr, 0, UFilmStrip::kVertical, 0, 0);
    UDIBitmap* handle = solidBitmap(4, 10, 0xFFFFFF);
    window->addSubView(new URibbonSlider(URect(10, 10, 50, 20), USlider::kHorizontal, value, single, 16, handle));
    window->addSubView(new URibbonSlider(URect(10, 30, 50, 40), USlider::kHorizontal, value, empty, 16, handle));
    window->addSubView(new URibbonSlider(URect(10, 50, 50, 60), USlider::kHorizontal, value, nullptr, 16, nullptr));
    render(window);
    EXPECT_EQ(rgbAt(window, 11, 15), kFrameColors[0]);
    // The handle sits 16 pixels in: 0.7 of the travel (40 less the handle size 16).
    EXPECT_EQ(rgbAt(window, 10 + 17, 31), 0xFFFFFFu) << "the handle over a strip without frames";
    single->release();
    empty->release();
    handle->release();
    value->release();
}

TEST_F(URibbonSliderTest, TheVolumeSliderIsAHorizontalJumpingWedge)
{
    auto* volume = new UVolumeSlider(URect(10, 10, 110, 30), nullptr);
    EXPECT_EQ(volume->getSliderStyle(), 0x1098);
    EXPECT_FALSE(volume->isVertical());
    auto* copy = static_cast<UVolumeSlider*>(volume->clone());
    EXPECT_EQ(copy->getValue(), volume->getValue());
    copy->release();
    volume->release();
}

}  // namespace
