// Tool tips on the headless window system in virtual time: the delay, the
// help tag (a pop-up window of the help class with the text), hiding on
// another view, on a held button, the edit view, removed views, nested
// views, and the tool-tip displays' "tipValue".
#include <gtest/gtest.h>

#include "WindowEventsTestSupport.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UToolTipCollection.h"
#include "gui/views/UToolTipDisplay.h"
#include "platform/window/HelpTags.h"

namespace {

// A window with a tip view nested in another, a separate tip view and one view without a tip. The
// tests move the mouse between them and advance the virtual clock by hand, so no real waiting is
// involved.
class ToolTipFixture : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
        outer = addView(window, URect(10, 10, 110, 110), "outer");
        inner = addView(outer, URect(10, 10, 50, 50), "inner");  // window 20,20 - 60,60
        other = addView(window, URect(150, 10, 190, 50), "other");
        addView(window, URect(200, 100, 260, 160), nullptr);  // no tip
    }
    void TearDown() override
    {
        // The collection is a single shared instance that outlasts the test, so a tip still
        // waiting or shown is dropped before the base class tears down the windows.
        UToolTipCollection::hideToolTip();
        HandledWindowFixture::TearDown();
    }

    // The parent takes over the new view, and the returned pointer is only borrowed. A null tip
    // leaves the view without one.
    static UView* addView(UView* parent, const URect& frame, const char* tip)
    {
        auto* view = new UView(frame);
        if (tip)
            view->setToolTip(tip);
        parent->addSubView(view);
        return view;
    }
    // The mouse to a point of the window (window coordinates).
    void moveTo(int32 h, int32 v)
    {
        // The point starts in window coordinates and is converted in place. The controller gets
        // the global position, the collection the window's own.
        UPoint global(h, v);
        window->localToGlobal(global);
        controller->setMouseLocation(global);
        UToolTipCollection::mouseMoved(window, UPoint(h, v));
    }
    // Moves the clock first and then gives the controller a single idle call, which is where a
    // waiting tip can notice that its delay has passed.
    void idleAfter(int32 milliseconds)
    {
        tp::HeadlessWindowing::advanceClock(milliseconds / 1000.0);
        controller->onIdle();
    }
    static UToolTipCollection& tips() { return UToolTipCollection::instance(); }

    DocWindow* window = nullptr;
    UView* outer = nullptr;
    UView* inner = nullptr;
    UView* other = nullptr;
};

TEST_F(ToolTipFixture, TheTagAppearsAfterTheDelayAndStaysWithinTheView)
{
    moveTo(30, 30);
    EXPECT_EQ(tips().getState(), UToolTipCollection::kWaiting);
    EXPECT_EQ(tips().getCandidate(), inner);  // the deepest view with a tip
    // The two steps bracket the delay: nothing shows at 500 ms, and the tag is up at 650.
    idleAfter(500);
    EXPECT_EQ(tp::getHelpTagWindow(), nullptr);
    idleAfter(150);
    EXPECT_EQ(tips().getState(), UToolTipCollection::kShown);
    EXPECT_EQ(tips().getTagView(), inner);
    tp::WindowRef tag = tp::getHelpTagWindow();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tp::getWindowClass(tag), tp::kHelpWindowClass);
    EXPECT_EQ(tp::getWindowTitle(tag), "inner");
    EXPECT_TRUE(tp::isWindowVisible(tag));
    EXPECT_EQ(controller->countIdleHandlers(), 0);  // only while waiting

    moveTo(40, 45);
    // The mouse moved but stayed inside inner (20,20 to 60,60), so the same tag window remains.
    EXPECT_EQ(tp::getHelpTagWindow(), tag);
    EXPECT_EQ(tips().getState(), UToolTipCollection::kShown);
}

TEST_F(ToolTipFixture, AnotherTipViewHidesTheTagAtOnceAndStartsANewDelay)
{
    moveTo(30, 30);
    idleAfter(700);
    ASSERT_NE(tp::getHelpTagWindow(), nullptr);
    // The point lies in other, which spans 150,10 to 190,50.
    moveTo(160, 20);
    EXPECT_EQ(tp::getHelpTagWindow(), nullptr);
    EXPECT_EQ(tips().getState(), UToolTipCollection::kWaiting);
    EXPECT_EQ(tips().getCandidate(), other);
    // Having just shown a tag does not shorten the wait for the next one.
    EXPECT_EQ(tips().getDelay(), UToolTipCollection::kDelay);
    idleAfter(700);
    EXPECT_EQ(tp::getHelpTagText(), "other");
    // Off every tip view: hidden.
    moveTo(220, 120);
    // The point 220,120 is inside the view that was added without a tip.
    EXPECT_EQ(tp::getHelpTagWindow(), nullptr);
    EXPECT_EQ(tips().getState(), UToolTipCollection::kIdle);
}

TEST_F(ToolTipFixture, AHeldButtonShowsNoTag)
{
    // The button has to be down before the delay runs out, as the idle call is what would open the
    // tag.
    controller->setMouseButtons(1, 1);
    moveTo(30, 30);
    idleAfter(700);
    // The state moves on to shown although no window was opened, so it alone does not prove that a
    // tag exists.
    EXPECT_EQ(tips().getState(), UToolTipCollection::kShown);
    EXPECT_EQ(tp::getHelpTagWindow(), nullptr);
    controller->setMouseButtons(0, 0);
}

TEST_F(ToolTipFixture, TheEditViewShowsNoTipAndKeepsAShownOne)
{
    moveTo(160, 20);
    idleAfter(700);
    ASSERT_EQ(tp::getHelpTagText(), "other");
    controller->setEditView(inner);
    moveTo(30, 30);
    // The point is also inside outer, which has a tip of its own, but the edit view does not pass
    // the search on to it: the old tag simply stays.
    EXPECT_EQ(tp::getHelpTagText(), "other");
    EXPECT_EQ(tips().getState(), UToolTipCollection::kShown);
    controller->setEditView(nullptr);
}

TEST_F(ToolTipFixture, HidingOrDestroyingTheViewHidesItsTag)
{
    moveTo(30, 30);
    idleAfter(700);
    ASSERT_NE(tp::getHelpTagWindow(), nullptr);
    inner->hide();
    EXPECT_EQ(tp::getHelpTagWindow(), nullptr);
    EXPECT_EQ(tips().getTagView(), nullptr);

    moveTo(160, 20);
    idleAfter(700);
    ASSERT_NE(tp::getHelpTagWindow(), nullptr);
    // Removal hands the parent's reference back to the test, and the release then destroys the
    // view while its tag is still up.
    window->removeSubView(other);
    other->release();
    EXPECT_EQ(tp::getHelpTagWindow(), nullptr);
    EXPECT_EQ(tips().getCandidate(), nullptr);
}

TEST_F(ToolTipFixture, AClickHidesAPendingTip)
{
    moveTo(30, 30);
    // A waiting tip keeps one idle handler registered; hiding must remove it too, or the 700 ms
    // below would bring up the tag.
    EXPECT_EQ(controller->countIdleHandlers(), 1);
    UToolTipCollection::hideToolTip();
    EXPECT_EQ(tips().getState(), UToolTipCollection::kIdle);
    EXPECT_EQ(controller->countIdleHandlers(), 0);
    idleAfter(700);
    EXPECT_EQ(tp::getHelpTagWindow(), nullptr);
}

TEST_F(ToolTipFixture, ADisplaysTipValueFollowsTheMouse)
{
    auto* display = new UToolTipDisplay;
    // Constructing a display is enough to register it with the collection.
    EXPECT_EQ(tips().countDisplays(), 1);
    auto* tip = static_cast<UStringValue*>(display->findValue("tipValue"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(display->findValue("other"), nullptr);

    moveTo(30, 30);
    EXPECT_STREQ(tip->getString().text(), "inner");
    // Unlike the help tag, the display has its text right after the move, with no idle call in
    // between.
    EXPECT_TRUE(display->isIdleRegistered());
    moveTo(160, 20);
    EXPECT_STREQ(tip->getString().text(), "other");
    EXPECT_EQ(display->getView(), other);

    // The view goes away: the display hides.
    window->removeSubView(other);
    other->release();
    EXPECT_STREQ(tip->getString().text(), "");
    EXPECT_EQ(display->getView(), nullptr);
    EXPECT_FALSE(display->isIdleRegistered());

    moveTo(30, 30);
    display->release();
    EXPECT_EQ(tips().countDisplays(), 0);
    // The point is inside outer but short of inner, which begins at 20,20, so outer becomes the
    // candidate.
    moveTo(15, 15);  // no display left to tell
    EXPECT_EQ(tips().getCandidate(), outer);
}

}  // namespace
