/*
 * Draws a switch into a test window and reads pixels back to check that a caller's draw function
 * paints over the bitmap strip. The function leaves its arguments and a call count in a file-wide
 * record. The test compares that record after each render.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UCustomSwitch.h"
#include "gui/graphics/UDrawPort.h"

using namespace controltest;

namespace {

struct DrawCall
{
    URect rect;
    bool pressed = false;
    UValue* value = nullptr;
    int calls = 0;
};
DrawCall lastDraw;

void fillGreen(UDrawPort* port, URect* rect, bool pressed, UValue* value)
{
    lastDraw.rect = *rect;
    lastDraw.pressed = pressed;
    lastDraw.value = value;
    ++lastDraw.calls;
    port->setBrush(UBrush(UColor(uint32(0x00FF00))));
    port->fillRect(URect(rect->left, rect->top, rect->left + 5, rect->top + 5));
}

}  // namespace

class UCustomSwitchTest : public ControlFixture
{
};

TEST_F(UCustomSwitchTest, TheFunctionDrawsOverTheStripWithThePressedLook)
{
    // The record outlives a test, so it is cleared first.
    lastDraw = DrawCall();
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    UDIBitmap* strip = solidBitmap(30, 40, 0x0000FF);
    // The empty size is filled in from the strip: 30 by 40 gives a drawn area of 30 by 20.
    auto* button = new UCustomSwitch(URect(10, 10, 0, 0), fillGreen, USwitchBase::kPush, strip);
    strip->release();
    window->addSubView(button);
    render(window);
    // Window point 12,12 is 2,2 in the switch, inside the 5 by 5 green corner; 20,20 is 10,10,
    // outside it.
    EXPECT_EQ(rgbAt(window, 12, 12), 0x00FF00u);
    EXPECT_EQ(rgbAt(window, 20, 20), 0x0000FFu) << "the strip under it";
    EXPECT_EQ(lastDraw.rect, URect(0, 0, 30, 20));
    EXPECT_FALSE(lastDraw.pressed);
    EXPECT_EQ(lastDraw.value, button->getValue());
    button->setHilite(true);
    render(window);
    EXPECT_TRUE(lastDraw.pressed);

    button->setDrawFunction(nullptr);
    const int calls = lastDraw.calls;
    render(window);
    EXPECT_EQ(lastDraw.calls, calls);
    EXPECT_EQ(rgbAt(window, 12, 12), 0x0000FFu) << "only the strip";
}
