/*
 * Checks the movable bar between two panes: how it places itself and both panes when it is built,
 * how drags, stored positions, double clicks and a resized parent move it, and what limits it
 * keeps. The fixture puts a parent 200 pixels wide into a window, and split() fills it with two
 * panes and a bar. A drag runs its own event loop inside onMouseDown(), so mouse events are
 * scheduled on a script before that call, and a watchdog stands by in case the loop does not end.
 */
#include <gtest/gtest.h>

#include "archive/FAttributes.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/USeparatorView.h"
#include "platform/window/EventManager.h"
#include "platform/window/NativeWindows.h"

using namespace controltest;
namespace tp = tw::platform;

namespace {

// A parent that answers "Reset Position" as it is told.
class PaneParent : public UView
{
public:
    explicit PaneParent(const URect& frame) : UView(frame) {}
    int32 notify(FMessage* message) override
    {
        // The answer tells the bar whether the parent took the reset (1) or leaves it to the bar
        // (0). Other messages go the normal way.
        if (message->is("Reset Position"))
        {
            ++resetAsked;
            return answer;
        }
        return UView::notify(message);
    }
    int32 answer = 0;
    int resetAsked = 0;
};

struct LayoutCase
{
    const char* what;
    int32 style;
    URect first;
    URect second;
    URect firstAfter;
    URect secondAfter;
    URect bar;
};

}  // namespace

class USeparatorViewTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 400, 300));
        parent = new PaneParent(URect(0, 0, 200, 50));
        window->addSubView(parent);
    }
    // Two panes and their bar in the parent.
    USeparatorView* split(const URect& first, const URect& second, int32 style)
    {
        // Each call overwrites left and right, so a test that calls this in a loop empties the
        // parent between rounds and checks the panes before that.
        left = new UView(first);
        right = new UView(second);
        parent->addSubView(left);
        parent->addSubView(right);
        auto* bar = new USeparatorView(left, right, style, nullptr);
        parent->addSubView(bar);
        return bar;
    }
    // Drags the bar from a point in it to a parent's h (or v) position.
    void drag(USeparatorView* bar, const UPoint& from, const UPoint& to)
    {
        UPoint start = from;
        bar->localToGlobal(start);
        // The target is given in the parent's coordinates because the bar's own shift as it moves.
        // It is converted before the drag starts.
        UPoint target = to;
        parent->localToGlobal(target);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(start.h, start.v), 1, 0);
        // The press is posted to put the pointer in place and then dropped from the queue; the bar
        // gets its press through the direct call below.
        tp::flushEventQueue();
        Script script;
        script.at(0.1, [&] { Script::mouse(tp::kEventMouseDragged, target.h, target.v); });
        script.at(0.2, [&] { Script::mouse(tp::kEventMouseUp, target.h, target.v); });
        // The button has to read as held while the bar tracks the mouse, and is let go again
        // afterwards so that later presses start clean.
        controller->setMouseButtons(1, 1);
        Watchdog watchdog(*controller, nullptr, 5000);
        EXPECT_TRUE(bar->onMouseDown(from));
        controller->setMouseButtons(0, 0);
    }
    DocWindow* window = nullptr;
    PaneParent* parent = nullptr;
    UView* left = nullptr;
    UView* right = nullptr;
};

// By default the bar is 4 pixels thick and centred on the seam: a seam at 100 gives 98 to 102. The
// simple style takes 2 pixels, and the two keep styles take 5, all from the pane that is not kept.
// Overlapping panes meet halfway, (110 + 90) / 2 = 100. A gap that is already wide enough stays as
// it is, and the bar fills it over the height both panes share, here 5 to 40.
TEST_F(USeparatorViewTest, LaysOutBothViewsAndItself)
{
    const LayoutCase cases[] = {
        {"side by side", 0, URect(0, 0, 100, 50), URect(100, 0, 200, 50), URect(0, 0, 98, 50),
         URect(102, 0, 200, 50), URect(98, 0, 102, 50)},
        {"simple", USeparatorView::kSimple, URect(0, 0, 100, 50), URect(100, 0, 200, 50), URect(0, 0, 99, 50),
         URect(101, 0, 200, 50), URect(99, 0, 101, 50)},
        {"stacked", USeparatorView::kVertical, URect(0, 0, 50, 20), URect(0, 20, 50, 50), URect(0, 0, 50, 18),
         URect(0, 22, 50, 50), URect(0, 18, 50, 22)},
        {"keep-tl", USeparatorView::kKeepTopLeft, URect(0, 0, 100, 50), URect(100, 0, 200, 50),
         URect(0, 0, 100, 50), URect(105, 0, 200, 50), URect(100, 0, 105, 50)},
        {"keep-br", USeparatorView::kKeepBottomRight, URect(0, 0, 100, 50), URect(100, 0, 200, 50),
         URect(0, 0, 95, 50), URect(100, 0, 200, 50), URect(95, 0, 100, 50)},
        {"overlap", 0, URect(0, 0, 110, 50), URect(90, 0, 200, 50), URect(0, 0, 98, 50), URect(102, 0, 200, 50),
         URect(98, 0, 102, 50)},
        {"wide gap kept", 0, URect(0, 0, 90, 40), URect(100, 5, 200, 50), URect(0, 0, 90, 40),
         URect(100, 5, 200, 50), URect(90, 5, 100, 40)},
    };
    for (const LayoutCase& c : cases)
    {
        USeparatorView* bar = split(c.first, c.second, c.style);
        EXPECT_EQ(left->getFrame(), c.firstAfter) << c.what;
        EXPECT_EQ(right->getFrame(), c.secondAfter) << c.what;
        EXPECT_EQ(bar->getFrame(), c.bar) << c.what;
        EXPECT_EQ(bar->getFirstView(), left);
        EXPECT_EQ(bar->getSecondView(), right);
        EXPECT_TRUE(bar->getFlags() & UView::kPersistent);
        parent->removeAllSubViews();
    }
}

// Both drag styles must end at the same place. Pulled far left, the bar stops at 35, the first
// pane's minimum. Pulled far right, its left edge stops at 200 - 35 = 165, so the 4-pixel bar
// leaves the second pane 31 pixels, from 169 to 200.
TEST_F(USeparatorViewTest, DraggingStopsAtTheMinimums)
{
    for (int32 style : {int32(USeparatorView::kUpdate), 0})
    {
        USeparatorView* bar = split(URect(0, 0, 100, 50), URect(100, 0, 200, 50), style);
        drag(bar, UPoint(1, 10), UPoint(-40, 10));
        EXPECT_EQ(left->getFrame(), URect(0, 0, 35, 50)) << style;
        EXPECT_EQ(bar->getFrame(), URect(35, 0, 39, 50)) << style;
        drag(bar, UPoint(1, 10), UPoint(400, 10));
        EXPECT_EQ(bar->getFrame(), URect(165, 0, 169, 50)) << style << ": 35 from the second view's end";
        EXPECT_EQ(right->getFrame(), URect(169, 0, 200, 50)) << style;
        EXPECT_FALSE(bar->getStyle() & USeparatorView::kDragging);
        parent->removeAllSubViews();
    }
}

// Without the update style the panes keep their frames until the button is released. The script
// therefore looks at 0.2 s, between the drag at 0.1 s and the release at 0.3 s.
TEST_F(USeparatorViewTest, WithoutUpdateAGreySpriteFollowsTheDragAndGoesAtTheRelease)
{
    USeparatorView* bar = split(URect(0, 0, 100, 50), URect(100, 0, 200, 50), 0);
    // An overlay over the window puts the window into a group of its own.
    const tp::WindowGroupRef before = tp::getWindowGroup(window->getWindowRef());
    tp::WindowGroupRef during = nullptr;
    URect leftDuring;
    UPoint start(1, 10);
    bar->localToGlobal(start);
    UPoint target(140, 10);
    parent->localToGlobal(target);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(start.h, start.v), 1, 0);
    tp::flushEventQueue();
    Script script;
    script.at(0.1, [&] { Script::mouse(tp::kEventMouseDragged, target.h, target.v); });
    script.at(0.2, [&] {
        during = tp::getWindowGroup(window->getWindowRef());
        leftDuring = left->getFrame();
    });
    script.at(0.3, [&] { Script::mouse(tp::kEventMouseUp, target.h, target.v); });
    controller->setMouseButtons(1, 1);
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(bar->onMouseDown(UPoint(1, 10)));
    controller->setMouseButtons(0, 0);
    EXPECT_NE(before, during) << "the sprite's overlay is up while dragging";
    EXPECT_EQ(URect(0, 0, 98, 50), leftDuring) << "the views wait for the release";
    EXPECT_EQ(before, tp::getWindowGroup(window->getWindowRef())) << "and gone after the release";
    // The bar is held 1 pixel in from its left edge, so a release at 140 puts that edge at 139.
    EXPECT_EQ(URect(0, 0, 139, 50), left->getFrame());
}

// The stored number is the bar's left edge in the parent, 98 after the first layout. Restoring 150
// moves the bar and fits both panes to it.
TEST_F(USeparatorViewTest, ThePositionIsStoredAndRestored)
{
    USeparatorView* bar = split(URect(0, 0, 100, 50), URect(100, 0, 200, 50), 0);
    FAttributes stored;
    EXPECT_TRUE(bar->storeAttributes(stored));
    int32 position = 0;
    EXPECT_TRUE(stored.getInt("Position", position));
    EXPECT_EQ(position, 98);
    FAttributes later;
    later.setInt("Position", 150);
    bar->restoreAttributes(later);
    EXPECT_EQ(bar->getFrame(), URect(150, 0, 154, 50));
    EXPECT_EQ(left->getFrame(), URect(0, 0, 150, 50));
    EXPECT_EQ(right->getFrame(), URect(154, 0, 200, 50));
}

TEST_F(USeparatorViewTest, ADoubleClickResetsUnlessTheParentTakesIt)
{
    USeparatorView* bar =
        split(URect(0, 0, 100, 50), URect(100, 0, 200, 50), USeparatorView::kResetDoubleClick);
    EXPECT_TRUE(bar->hasToolTip());
    // The reset position is the one the bar took when it was built, 98; moving it by 30 to 128
    // leaves that unchanged.
    EXPECT_EQ(bar->getResetPosition(), 98);
    bar->moveBy(30, true);
    parent->answer = 1;
    controller->setClickCount(2);
    EXPECT_TRUE(bar->onMouseDown(UPoint(1, 1)));
    EXPECT_EQ(parent->resetAsked, 1);
    EXPECT_EQ(bar->getPosition(), 128) << "the parent took it";
    // With the answer 0 the same double click falls to the bar, which goes back to 98 and lays out
    // the panes again.
    parent->answer = 0;
    EXPECT_TRUE(bar->onMouseDown(UPoint(1, 1)));
    controller->setClickCount(1);
    EXPECT_EQ(bar->getPosition(), 98);
    EXPECT_EQ(left->getFrame(), URect(0, 0, 98, 50));
}

TEST_F(USeparatorViewTest, NoTouchBarsTakeNoClicks)
{
    USeparatorView* bar = split(URect(0, 0, 100, 50), URect(100, 0, 200, 50), USeparatorView::kNoTouch);
    EXPECT_FALSE(bar->onMouseDown(UPoint(1, 1)));
    EXPECT_FALSE(bar->onMouseEnter());
    auto* loose = new USeparatorView(new UView(URect(0, 0, 50, 10)), new UView(URect(50, 0, 90, 10)), 0, nullptr);
    // These panes were never given to a parent, so the test itself gives back their references as
    // well as the bar's.
    EXPECT_FALSE(loose->onMouseDown(UPoint(1, 1))) << "no window, no drag";
    loose->getFirstView()->release();
    loose->getSecondView()->release();
    loose->release();
}

// At 120 pixels wide the second pane keeps 35 (85 to 120) and the bar sits just before it, at 81
// to 85. At 60 there is no room for 35 + 4 + 35 = 74, and then the first pane's minimum counts.
TEST_F(USeparatorViewTest, ShrinkingKeepsTheSecondPanesMinimum)
{
    USeparatorView* bar = split(URect(0, 0, 100, 50), URect(100, 0, 200, 50), 0);
    parent->setFrame(URect(0, 0, 120, 40), true);
    EXPECT_EQ(right->getFrame(), URect(85, 0, 120, 40));
    EXPECT_EQ(bar->getFrame(), URect(81, 0, 85, 40));
    parent->setFrame(URect(0, 0, 60, 30), true);
    EXPECT_GE(left->getWidth(), 35) << "the first pane keeps its minimum";
}

// Moving the lower bar up by 20 leaves the middle pane's height alone and takes the 20 pixels from
// the top pane, which goes from 98 to 78. Moving it back must restore both heights exactly.
TEST_F(USeparatorViewTest, AMultipleBarMovesTheStackAboveRigidly)
{
    // The fixture's parent is only 50 pixels high; three stacked panes of 100 need 300.
    parent->setFrame(URect(0, 0, 50, 300), true);
    auto* top = new UView(URect(0, 0, 50, 100));
    auto* middle = new UView(URect(0, 100, 50, 200));
    auto* bottom = new UView(URect(0, 200, 50, 300));
    parent->addSubView(top);
    parent->addSubView(middle);
    parent->addSubView(bottom);
    const int32 style = USeparatorView::kVertical | USeparatorView::kMultiple;
    auto* upper = new USeparatorView(top, middle, style, nullptr);
    parent->addSubView(upper);
    // The upper bar is already in place here, so this one starts from a middle pane that begins at
    // 102. After both layouts the middle pane is 96 high, from 102 to 198.
    auto* lower = new USeparatorView(middle, bottom, style, nullptr);
    parent->addSubView(lower);
    const int32 middleHeight = middle->getHeight();
    lower->moveBy(-20, true);
    EXPECT_EQ(middle->getHeight(), middleHeight) << "the stack above moves with the bar";
    EXPECT_EQ(top->getHeight(), 98 - 20);
    lower->moveBy(20, true);
    EXPECT_EQ(top->getHeight(), 98);
    EXPECT_EQ(middle->getHeight(), middleHeight);
}
