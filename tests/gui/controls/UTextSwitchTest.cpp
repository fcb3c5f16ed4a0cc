#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UTextSwitch.h"

using namespace controltest;

class UTextSwitchTest : public ControlFixture
{
};

TEST_F(UTextSwitchTest, ANarrowSwitchGrowsToItsText)
{
    UTextSwitch button(URect(10, 10, 50, 30), nullptr, "Apply settings", USwitchBase::kPush, nullptr);
    button.setSizeMode(0x100);
    const int32 text = UFont::getStringWidth(UScheme::getScheme()->getFont(UScheme::kLabelFont), "Apply settings");
    button.sizeToContent(0, 0);
    EXPECT_EQ(button.getFrame(), URect(10, 10, 10 + text + 25, 30)) << "grown to the right";
    UTextSwitch centred(URect(100, 10, 110, 30), nullptr, "OK", USwitchBase::kPush, nullptr);
    const int32 ok = UFont::getStringWidth(UScheme::getScheme()->getFont(UScheme::kLabelFont), "OK") + 25;
    centred.sizeToContent(0, 0);
    EXPECT_EQ(centred.getFrame().getWidth(), ok);
    EXPECT_EQ(centred.getFrame().left, (210 - ok) / 2) << "centred on its old middle";
}

TEST_F(UTextSwitchTest, LitFollowsTheModeAndThePressedLook)
{
    UTextSwitch toggle(URect(0, 0, 80, 20), nullptr, "Sync", USwitchBase::kOnOff, nullptr);
    EXPECT_FALSE(toggle.isLit());
    toggle.setHilite(true);
    EXPECT_TRUE(toggle.isLit());
    toggle.getValue()->setValue(1);
    EXPECT_FALSE(toggle.isLit()) << "on and pressed shows off";
    UTextSwitch push(URect(0, 0, 80, 20), nullptr, "Go", USwitchBase::kPush, nullptr);
    push.setHilite(true);
    EXPECT_TRUE(push.isLit());
    FMessage wheel("Wheel");
    EXPECT_EQ(push.notify(&wheel), 0);
}

TEST_F(UTextSwitchTest, DrawsTheFaceAndText)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    auto* button = new UTextSwitch(URect(10, 10, 110, 36), nullptr, "Apply", USwitchBase::kPush, nullptr);
    window->addSubView(button);
    render(window);
    writeWindowSnapshot(window, "text-switch");
    bool ink = false;
    for (int32 h = 40; h < 80; ++h)
        for (int32 v = 15; v < 30; ++v)
            ink = ink || rgbAt(window, h, v) == 0x000000u;
    EXPECT_TRUE(ink) << "the text in black";
}
