/*
 * Renders transparent buttons in a window and compares single pixels with the background colour,
 * which is sampled before any button is added. The background is the reference for "nothing
 * drawn", so the fixture has to render the empty window first. Icons are small solid red squares,
 * which lets a test prove their exact position from one pixel inside and one just outside.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTransparentButton.h"

using namespace controltest;

class UTransparentButtonTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 300, 200));
        render(window);
        // The point (20, 20) lies inside the frames the tests give their first button, so later
        // readings there compare like with like.
        background = rgbAt(window, 20, 20);
    }
    DocWindow* window = nullptr;
    uint32 background = 0;
};

TEST_F(UTransparentButtonTest, ARolloverButtonShowsAFaceOnlyUnderTheMouse)
{
    auto* button = new UTransparentButton(URect(10, 10, 50, 40), "", USwitchBase::kPush | USwitchBase::kRollover);
    window->addSubView(button);
    render(window);
    EXPECT_EQ(rgbAt(window, 20, 20), background) << "idle: what lies behind";
    button->setMouseOver(true);
    render(window);
    EXPECT_EQ(rgbAt(window, 20, 20), UColor(5).getRGB()) << "the named colour 5 without a skin";
    button->setMouseOver(false);
    button->setHilite(true);
    render(window);
    // The mouse is no longer over the button at this point, so the press alone has to bring up the
    // face.
    EXPECT_NE(rgbAt(window, 20, 20), background) << "pressed";
}

TEST_F(UTransparentButtonTest, ANoDrawButtonWithoutTitleDrawsNothingIdleAndTheIconMovesWhenOn)
{
    UDIBitmap* icon = solidBitmap(6, 6, 0xFF0000);
    auto* hidden = new UTransparentButton(URect(10, 10, 50, 40), nullptr, icon, USwitchBase::kOnOff | USwitchBase::kNoDraw,
                                          nullptr);
    window->addSubView(hidden);
    render(window);
    EXPECT_EQ(rgbAt(window, 10 + 17, 10 + 12), background) << "nodraw and idle: not even the icon";

    auto* shown = new UTransparentButton(URect(60, 10, 100, 40), icon, USwitchBase::kOnOff);
    icon->release();
    window->addSubView(shown);
    EXPECT_EQ(shown->getFrame(), URect(60, 10, 100, 40)) << "not resized to the image";
    render(window);
    // A 6 by 6 icon in a 40 by 30 button starts at (40 - 6) / 2 = 17 and (30 - 6) / 2 = 12. The
    // pixel at 16, 11 is just outside its corner.
    EXPECT_EQ(rgbAt(window, 60 + 17, 10 + 12), 0xFF0000u) << "icon centred";
    EXPECT_NE(rgbAt(window, 60 + 16, 10 + 11), 0xFF0000u);
    shown->getValue()->setValue(1);
    render(window);
    // Idle, the icon covers 17 to 22 across and 12 to 17 down. Moved by one it reaches 23 and 18
    // and gives up its old corner at 17, 12.
    EXPECT_EQ(rgbAt(window, 60 + 23, 10 + 18), 0xFF0000u) << "moved by (1, 1) when on";
    EXPECT_NE(rgbAt(window, 60 + 17, 10 + 12), 0xFF0000u);
}

TEST_F(UTransparentButtonTest, ATitleIsDrawnRightOfTheIcon)
{
    UDIBitmap* icon = solidBitmap(10, 10, 0xFF0000);
    auto* button = new UTransparentButton(URect(10, 10, 150, 40), nullptr, icon, USwitchBase::kPush, "Record");
    icon->release();
    window->addSubView(button);
    EXPECT_EQ(button->getName(), FString("Record"));
    render(window);
    EXPECT_EQ(rgbAt(window, 10 + 3, 10 + 10), 0xFF0000u) << "icon 3 from the left, centred vertically";
    bool ink = false;
    // The icon covers 3 to 12 from the button's left edge, so a scan from 16 on cannot meet it.
    for (int32 h = 10 + 16; h < 10 + 16 + 40; ++h)
        for (int32 v = 15; v < 35; ++v)
            ink = ink || rgbAt(window, h, v) == (UScheme::getScheme()->getColor(UScheme::kLabelColor).getRGB());
    EXPECT_TRUE(ink) << "the title after the icon";
}
