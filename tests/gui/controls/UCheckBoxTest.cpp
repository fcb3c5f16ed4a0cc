/*
 * Checks the plain check box by its frame, its value and its rendered pixels. The boxes are made
 * without a value, so the tests work on the switch value that the box creates for itself, reached
 * through getValue. A click is played by queueing the release and then calling onMouseDown, whose
 * effect can be read as soon as it returns.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/views/UKeyCode.h"

using namespace controltest;

class UCheckBoxTest : public ControlFixture
{
};

TEST_F(UCheckBoxTest, ItsWidthAlwaysFollowsItsTitle)
{
    UCheckBox bare(URect(10, 10, 300, 30), nullptr, "");
    const int32 box = bare.getBoxSize();
    EXPECT_EQ(bare.getFrame(), URect(10, 10, 10 + box + 1, 30));
    UCheckBox titled(URect(10, 10, 400, 30), nullptr, "Sync");
    const int32 title = UFont::getStringWidth(UScheme::getScheme()->getFont(UScheme::kLabelFont), "Sync");
    EXPECT_EQ(titled.getFrame().getWidth(), box + 10 + title) << "narrower than it was made";
    EXPECT_TRUE(titled.isKindOf("UCustomCheckBox"));
    EXPECT_TRUE(titled.isKindOf("UCheckBoxBase"));
    EXPECT_EQ(titled.getValue()->getMax(), 1) << "a plain switch value of its own";
}

TEST_F(UCheckBoxTest, AClickReleasedInsideTogglesSpaceOnlyInModalDialogs)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    auto* box = new UCheckBox(URect(10, 10, 100, 30), nullptr, "Sync");
    window->addSubView(box);
    Owner owner;
    box->getValue()->setController(&owner, 2, false);
    // The window starts at 100, the box at 10 inside it and the press at (5, 10) inside the box,
    // so the release at (115, 120) falls on the same spot.
    tw::platform::HeadlessWindowing::postMouse(tw::platform::kEventMouseUp, Script::point(115, 120), 1, 0);
    EXPECT_TRUE(box->onMouseDown(UPoint(5, 10)));
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->onKeyDown(UKeyCode(' ', UVirtualKeys::kSpace, 0))) << "not in a modal dialog";
    EXPECT_TRUE(box->isChecked());
    tw::platform::HeadlessWindowing::postMouse(tw::platform::kEventMouseUp, Script::point(115, 120), 1, 0);
    EXPECT_TRUE(box->onMouseDown(UPoint(5, 10)));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(owner.log, (std::vector<std::string>{"update", "update"}));
    // Still within the window, but well below the box, whose bottom edge is at 100 + 30 = 130.
    tw::platform::HeadlessWindowing::postMouse(tw::platform::kEventMouseUp, Script::point(290, 190), 1, 0);
    box->onMouseDown(UPoint(5, 10));
    EXPECT_FALSE(box->isChecked()) << "released outside";
    // The window keeps the box after the test body ends, while the owner is a local.
    box->getValue()->setController(nullptr, 0, false);
}

TEST_F(UCheckBoxTest, DrawsTheTickWhileChecked)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 200));
    auto* box = new UCheckBox(URect(10, 10, 100, 30), nullptr, "Sync");
    window->addSubView(box);
    const int32 size = box->getBoxSize();
    // The box is centred in a frame 20 high: a size of 14, for instance, would put its top at 13.
    const int32 top = 10 + (20 - size) / 2;
    auto inkInBox = [&] {
        int ink = 0;
        // Two pixels are left off on each side so that the box's outline is not counted. What
        // remains is white while the box is off, and any other colour counts as ink.
        for (int32 v = top + 2; v < top + size - 2; ++v)
            for (int32 h = 12; h < 10 + size - 2; ++h)
                ink += rgbAt(window, h, v) != 0xFFFFFFu ? 1 : 0;
        return ink;
    };
    render(window);
    writeWindowSnapshot(window, "check-box-off");
    EXPECT_EQ(inkInBox(), 0);
    box->getValue()->setValue(1);
    render(window);
    writeWindowSnapshot(window, "check-box-on");
    EXPECT_GT(inkInBox(), 3);
}
