// Buttons in every state and the slider's looks drawn into one window,
// written as PNG snapshots and checked at chosen pixels.
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/URadioButton.h"
#include "gui/controls/USlider.h"
#include "gui/controls/UTextButton.h"
#include "gui/values/UIntValue.h"

using namespace controltest;

class ControlPicturesTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(50, 50, 450, 350));
    }
    template <typename View>
    View* add(View* view)
    {
        window->addSubView(view);
        return view;
    }
    bool isBlueish(uint32 rgb) { return (rgb & 0xFF) > ((rgb >> 16) & 0xFF) + 0x20; }
    // How many pixels of the window's rectangle are dark.
    int darkPixels(const URect& area)
    {
        int dark = 0;
        for (int32 v = area.top; v < area.bottom; ++v)
            for (int32 h = area.left; h < area.right; ++h)
                dark += (rgbAt(window, h, v) & 0xFF) < 0x60 ? 1 : 0;
        return dark;
    }
    DocWindow* window = nullptr;
};

TEST_F(ControlPicturesTest, ButtonsInEveryState)
{
    add(new UTextButton(URect(10, 10, 110, 36), 0, nullptr, "Normal"));
    auto* pressed = add(new UTextButton(URect(120, 10, 220, 36), 0, nullptr, "Pressed"));
    pressed->setHilite(true);
    auto* isDefault = add(new UTextButton(URect(230, 10, 330, 36), 0, nullptr, "Default"));
    isDefault->setDefaultButton(true);
    auto* disabledValue = new UIntValue(0, 1);
    disabledValue->setEnabled(false);
    add(new UTextButton(URect(10, 46, 110, 70), 0, disabledValue, "Disabled"));
    add(new UTextButton(URect(120, 46, 220, 68), 0, nullptr, "Small"));
    add(new UTextButton(URect(230, 46, 330, 64), 0, nullptr, "Mini"));
    auto* on = new UIntValue(0, 1);
    on->setValue(1);
    add(new UCheckBox(URect(10, 80, 110, 100), nullptr, "Off"));
    add(new UCheckBox(URect(120, 80, 220, 100), on, "On"));
    auto* disabledBox = add(new UCheckBox(URect(230, 80, 330, 100), disabledValue, "Disabled"));
    add(new URadioButton(URect(10, 110, 110, 130), nullptr, "Off"));
    add(new URadioButton(URect(120, 110, 220, 130), on, "On"));
    render(window);
    writeWindowSnapshot(window, "buttons-every-state");

    // Face pixels at the buttons' middle rows, left of their titles.
    const uint32 normal = rgbAt(window, 18, 23);
    EXPECT_NE(rgbAt(window, 128, 23), normal) << "pressed";
    EXPECT_TRUE(isBlueish(rgbAt(window, 238, 23))) << "the default button";
    EXPECT_NE(rgbAt(window, 18, 58), normal) << "disabled";
    // Inside the 14-pixel boxes (a pixel in from their frames): the tick and
    // the dot are dark; the off boxes are not.
    const int32 boxMiddle = 80 + 10;
    EXPECT_GT(darkPixels(URect(122, 85, 132, 95)), 3) << "checked";
    EXPECT_EQ(darkPixels(URect(12, 85, 22, 95)), 0) << "unchecked";
    EXPECT_GT(darkPixels(URect(122, 115, 132, 125)), 3) << "the radio's dot";
    EXPECT_EQ(darkPixels(URect(12, 115, 22, 125)), 0) << "no dot";
    EXPECT_NE(rgbAt(window, 230, boxMiddle), rgbAt(window, 120, boxMiddle)) << "a disabled box's frame";
    (void)disabledBox;
    disabledValue->release();
    on->release();
}

TEST_F(ControlPicturesTest, SliderLooks)
{
    auto* value = new UIntValue(0, 100);
    value->setValue(50);
    add(new USlider(URect(10, 10, 126, 30), USlider::kHorizontal, value));
    add(new USlider(URect(140, 10, 160, 126), USlider::kVertical, value));
    add(new USlider(URect(170, 10, 286, 26), USlider::kHorizontal | USlider::kPopup, value));
    add(new USlider(URect(170, 40, 286, 70), USlider::kHorizontal | USlider::kVolume, value));
    add(new USlider(URect(10, 90, 134, 106), USlider::kHorizontalSmall | USlider::kRamp, value));
    render(window);
    writeWindowSnapshot(window, "slider-looks");

    const uint32 back = rgbAt(window, 11, 11);
    // The standard handle at x = 50..66 of the horizontal slider.
    EXPECT_NE(rgbAt(window, 10 + 58, 20), back) << "the handle";
    EXPECT_NE(rgbAt(window, 10 + 30, 20), rgbAt(window, 10 + 58, 20)) << "the track beside it";
    // The vertical one: value 0.5 puts the handle at y = 50..66.
    EXPECT_NE(rgbAt(window, 150, 10 + 58), rgbAt(window, 142, 10 + 20));
    // The value bar in the skin's colours, green while the skin names none.
    EXPECT_EQ(rgbAt(window, 170 + 20, 18), 0x00FF00u) << "the bar";
    // The volume wedge: filled toward the bottom right, empty at the top left.
    EXPECT_NE(rgbAt(window, 170 + 100, 40 + 24), rgbAt(window, 170 + 5, 40 + 4));
    // The ramp arrows near the ends of the small ramp slider.
    EXPECT_NE(rgbAt(window, 10 + 5, 98), back) << "the left arrow";
    value->release();
}
