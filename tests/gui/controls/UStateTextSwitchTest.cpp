/*
 * Checks which of two texts a switch shows for each mix of value, press and mode, and that the
 * text is really inked over the bitmap while the value is enabled. The first test asks the
 * switches directly without a window, and the second renders one and searches its pixels.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UStateTextSwitch.h"

using namespace controltest;

class UStateTextSwitchTest : public ControlFixture
{
};

TEST_F(UStateTextSwitchTest, TheTextFollowsTheFrameTheStripShows)
{
    UDIBitmap* strip = solidBitmap(40, 80, 0xFFFFFF);  // two states, two frames each
    auto* bound = new UValue;
    // The frame comes in empty and takes its size from the strip: 80 high over four frames gives
    // 40 by 20.
    UStateTextSwitch toggle(URect(0, 0, 0, 0), strip, "Off", "On", bound, USwitchBase::kOnOff);
    ASSERT_EQ(toggle.getFramesPerState(), 2);
    EXPECT_EQ(toggle.getTextRect(), URect(0, 0, 40, 20)) << "the frame as built";
    struct Case
    {
        int32 value;
        bool pressed;
        const char* text;
    };
    // A press shows the text of the opposite state, so value 1 reads "Off" while held.
    const Case cases[] = {{0, false, "Off"}, {0, true, "On"}, {1, false, "On"}, {1, true, "Off"}};
    for (const Case& c : cases) {
        bound->setValue(c.value);
        toggle.setHilite(c.pressed);
        ASSERT_NE(toggle.getShownText(), nullptr);
        EXPECT_STREQ(toggle.getShownText()->text(), c.text) << c.value << (c.pressed ? " pressed" : "");
    }
    // No value is passed here, and the press alone chooses the text.
    UStateTextSwitch push(URect(0, 0, 0, 0), strip, "Up", "Down", USwitchBase::kPush);
    EXPECT_STREQ(push.getShownText()->text(), "Up");
    push.setHilite(true);
    EXPECT_STREQ(push.getShownText()->text(), "Down");
    UStateTextSwitch menu(URect(0, 0, 0, 0), strip, "a", "b", USwitchBase::kMenu);
    EXPECT_EQ(menu.getShownText(), nullptr) << "no text in other modes";
    bound->release();
    strip->release();
}

TEST_F(UStateTextSwitchTest, DrawsItsTextOverTheStripUnlessDisabled)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    UDIBitmap* strip = solidBitmap(60, 40, 0xFFFFFF);
    auto* button = new UStateTextSwitch(URect(10, 10, 0, 0), strip, "OFF", "ON", USwitchBase::kOnOff);
    strip->release();
    window->addSubView(button);
    // Renders afresh on each call, so a change to the value shows, then looks for one pure black
    // pixel across the strip's 60 columns in rows 17 to 22.
    auto inked = [&] {
        render(window);
        for (int32 h = 10; h < 70; ++h)
            for (int32 v = 17; v < 23; ++v)
                if (rgbAt(window, h, v) == 0x000000u)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked()) << "black text on the white strip";
    button->getValue()->setEnabled(false);
    EXPECT_FALSE(inked());
}
