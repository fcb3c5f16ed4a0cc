/*
 * Checks where a switch paints its icon over the bitmap strip, and how it holds the icon's
 * reference. The first test renders into a window and reads single pixels on both sides of the
 * icon's edge. The second counts references while icons are exchanged.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UIconSwitch.h"

using namespace controltest;

class UIconSwitchTest : public ControlFixture
{
};

TEST_F(UIconSwitchTest, TheIconIsCentredOverTheStripAndMovedByItsOffset)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    UDIBitmap* strip = solidBitmap(40, 80, 0x0000FF);  // four frames of 20
    UDIBitmap* icon = solidBitmap(8, 8, 0xFF0000);
    auto* button = new UIconSwitch(URect(10, 10, 0, 0), strip, icon, USwitchBase::kOnOff);
    strip->release();
    icon->release();
    window->addSubView(button);
    EXPECT_EQ(button->getFrame(), URect(10, 10, 50, 30)) << "sized to one frame";
    render(window);
    // Centring an 8 by 8 icon in a 40 by 20 frame leaves 16 at the left and 6 at the top.
    EXPECT_EQ(rgbAt(window, 10 + 16, 10 + 6), 0xFF0000u) << "icon's top-left, centred";
    EXPECT_EQ(rgbAt(window, 10 + 15, 10 + 6), 0x0000FFu) << "strip beside it";
    button->setIconOffset(UPoint(10, 0));
    render(window);
    EXPECT_EQ(rgbAt(window, 10 + 26, 10 + 6), 0xFF0000u);
    // The old place shows the strip again.
    EXPECT_EQ(rgbAt(window, 10 + 16, 10 + 6), 0x0000FFu);
    button->getValue()->setEnabled(false);
    render(window);
    EXPECT_NE(rgbAt(window, 10 + 26, 10 + 6), 0xFF0000u) << "greyed while disabled";
}

TEST_F(UIconSwitchTest, SetIconSwapsReferences)
{
    UDIBitmap* first = solidBitmap(4, 4, 0);
    UDIBitmap* second = solidBitmap(4, 4, 0);
    {
        // Lives on the stack, so the end of the block destroys it and drops its icon.
        UIconSwitch button(URect(0, 0, 20, 20), nullptr, first, USwitchBase::kPush);
        button.setIcon(second);
        EXPECT_EQ(button.getIcon(), second);
        EXPECT_EQ(first->getRefCount(), 1) << "the old icon dropped";
        // One reference is the test's, the other the switch's.
        EXPECT_EQ(second->getRefCount(), 2);
        button.setIcon(second);
        EXPECT_EQ(second->getRefCount(), 2) << "the same icon again";
    }
    EXPECT_EQ(second->getRefCount(), 1) << "released with the switch";
    first->release();
    second->release();
}
