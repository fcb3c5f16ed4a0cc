// Tool buttons: the tool's title and icon, following the tool's option, the
// option menu of a pressed button, copies, and the button frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/GToolButton.h"
#include "editing/ToolTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/values/UValue.h"
#include "platform/window/MenuWindows.h"

using controltest::ControlFixture;
using tooltest::IconTool;
namespace tp = tw::platform;

namespace {

class GToolButtonTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
        own = tooltest::makeSquare(8, {255, 200, 0, 0});
        fine = tooltest::makeSquare(8, {255, 0, 200, 0});
    }
    void TearDown() override
    {
        ControlFixture::TearDown();
        own->release();
        fine->release();
    }
    // A button in the window for a new tool (the button holds the tool).
    GToolButton* addButton(GTool* tool, const URect& frame = URect(10, 10, 40, 40))
    {
        auto* button = new GToolButton(frame, nullptr, tool, 0, nullptr);
        window->addSubView(button);
        return button;
    }
    IconTool* toolWithOptions()
    {
        auto* tool = new IconTool("Pen", own);
        tool->addOption("Fine", 10, fine, nullptr);
        tool->addOption("", 20, nullptr, nullptr);
        tool->addOption("Broad", 30, nullptr, nullptr);
        return tool;
    }

    DocWindow* window = nullptr;
    UBitmap* own = nullptr;
    UBitmap* fine = nullptr;
};

}  // namespace

TEST_F(GToolButtonTest, TheButtonShowsTheToolsTitleAndFollowsItsOption)
{
    IconTool* tool = toolWithOptions();
    GToolButton* button = addButton(tool);
    EXPECT_STREQ(button->getName().text(), "Pen");
    FString tip;
    button->getToolTip(tip);
    EXPECT_STREQ(tip.text(), "Pen");
    EXPECT_EQ(button->getStyle() & GToolButton::kToolButtonStyle, GToolButton::kToolButtonStyle);
    EXPECT_EQ(button->getIcon(), fine);  // the first option's icon

    tool->setOption(20);  // no icon: the tool's own
    EXPECT_EQ(button->getIcon(), own);
    tool->setOption(10);
    EXPECT_EQ(button->getIcon(), fine);
    tool->setOption(99);  // no current option
    EXPECT_EQ(button->getIcon(), own);

    // A tool without options: its icon, and it is not followed.
    auto* plain = new IconTool("", own);
    GToolButton* other = addButton(plain, URect(50, 10, 80, 40));
    EXPECT_EQ(other->getIcon(), own);
    EXPECT_STREQ(other->getName().text(), "");
}

TEST_F(GToolButtonTest, PressingTurnsTheButtonOnAndPressingAgainOffersTheOptions)
{
    IconTool* tool = toolWithOptions();
    GToolButton* button = addButton(tool);
    controltest::Owner owner;
    button->setController(&owner, 3);
    UValue* value = button->getValue();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getValue(), value->getMin());

    // Off: the press turns it on, no menu.
    tp::HeadlessMenus::clearLog();
    EXPECT_TRUE(button->onMouseDown(UPoint(5, 5)));
    deliver();
    EXPECT_EQ(value->getValue(), value->getMax());
    EXPECT_EQ(owner.log, (std::vector<std::string>{"update"}));

    // On: the menu; choosing the third option sets its tag and reports.
    owner.log.clear();
    tp::HeadlessMenus::answerNextPopup(nullptr, 3);
    EXPECT_TRUE(button->onMouseDown(UPoint(5, 5)));
    EXPECT_EQ(tool->getCurrentOption(), 30);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"update"}));
    EXPECT_EQ(value->getValue(), value->getMax());
    UPoint below(0, 0);
    button->localToGlobal(below);
    const tp::ShortPoint placed = tp::HeadlessMenus::lastPopupLocation();
    EXPECT_EQ(placed.h, below.h);
    EXPECT_EQ(placed.v, below.v + button->getHeight());

    // The current option again, or nothing: no change, no report.
    owner.log.clear();
    tp::HeadlessMenus::answerNextPopup(nullptr, 3);
    button->onMouseDown(UPoint(5, 5));
    button->onMouseDown(UPoint(5, 5));  // no answer: nothing chosen
    EXPECT_EQ(tool->getCurrentOption(), 30);
    EXPECT_TRUE(owner.log.empty());
    button->setController(nullptr, 0);
}

TEST_F(GToolButtonTest, AToolWithoutOptionsOffersNoMenu)
{
    GToolButton* button = addButton(new IconTool("Plain", own));
    button->getValue()->setValue(button->getValue()->getMax());
    tp::HeadlessMenus::answerNextPopup(nullptr, 1);
    button->onMouseDown(UPoint(5, 5));
    EXPECT_EQ(tp::HeadlessMenus::lastPopupLocation(), tp::ShortPoint{});  // no menu popped up
    EXPECT_EQ(button->getValue()->getValue(), button->getValue()->getMax());
}

TEST_F(GToolButtonTest, ACopyHoldsTheToolOnceMore)
{
    IconTool* tool = toolWithOptions();
    tool->addRef();  // the test's own
    auto* button = new GToolButton(URect(0, 0, 30, 30), nullptr, tool, 0, nullptr);
    EXPECT_EQ(tool->getRefCount(), 2);
    auto* copy = static_cast<GToolButton*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTool(), tool);
    EXPECT_EQ(tool->getRefCount(), 3);
    button->release();
    tool->setOption(20);
    EXPECT_EQ(copy->getIcon(), own);  // the copy follows the tool itself
    copy->release();
    EXPECT_EQ(tool->getRefCount(), 1);
    tool->release();
}

TEST(GToolButtonFrameTest, TheFrameIsAQuarterOfTheBitmap)
{
    UBitmap* strip = makeTestBitmap(33, 101, {255, 0, 0, 0});
    URect frame;
    getToolButtonFrame(strip, frame);
    EXPECT_EQ(frame, URect(0, 0, 33, 25));
    getToolButtonFrame(nullptr, frame);
    EXPECT_EQ(frame, URect(0, 0, 30, 30));
    strip->release();
}
