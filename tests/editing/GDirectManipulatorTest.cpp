/*
 * Scripts mouse drags over a viewer and compares the points the viewer hears from a
 * GDirectManipulator with the expected ones. Each test builds a manipulator from a start point and
 * flags, hands drag the mouse steps with a lambda that calls track, and then reads the viewer's
 * moves. Without a lock, snap or offset, the heard list opens with the start point and closes with
 * a repeat of the last one. The manipulator is released after the checks, since the test holds it
 * by a plain pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editing/GDirectManipulator.h"
#include "editing/ManipulatorTestSupport.h"
#include "gui/layout/UScrollView.h"

namespace {

using editingtest::DragStep;
using editingtest::kCommand;

class GDirectManipulatorTest : public editingtest::ManipulatorFixture
{
protected:
    // The points the viewer heard.
    std::vector<std::pair<int32, int32>> heard() const
    {
        std::vector<std::pair<int32, int32>> out;
        for (const UPoint& p : viewer->moves)
            out.emplace_back(p.h, p.v);
        return out;
    }
};

// The second (60, 55) is absent from the heard list: a step that does not change the point is not
// reported. The last (80, 70) appears twice, once as a move and once as the end, so four entries
// come from a start and three steps.
TEST_F(GDirectManipulatorTest, FollowsTheMouseAndReportsBeginMovesAndEnd)
{
    auto* manipulator = new GDirectManipulator(viewer, UPoint(50, 50), 0, 0);
    const bool tracked = drag(viewer, UPoint(50, 50), path({UPoint(60, 55), UPoint(60, 55), UPoint(80, 70)}),
                              [&] { return manipulator->track(); });
    EXPECT_TRUE(tracked);
    using P = std::pair<int32, int32>;
    EXPECT_EQ(heard(), (std::vector<P>{{50, 50}, {60, 55}, {80, 70}, {80, 70}}));
    EXPECT_EQ(manipulator->getState(), GManipulator::kEnd);
    EXPECT_TRUE(viewer->states.empty());  // the viewer's state hook is not asked
    manipulator->release();
}

// Axis lock with the command key: the table gives the keys held at each
// step and the point the viewer hears for it.
TEST_F(GDirectManipulatorTest, TheCommandKeyLocksTheAxisChosenWhenItIsPressedAndReleasingItFreesThePoint)
{
    struct Case
    {
        const char* what;
        uint32 pressModifiers;
        std::vector<DragStep> steps;
        std::vector<std::pair<int32, int32>> heard;
    };
    // The axis is judged by the distance from the start (50, 50). In the first case (90, 60) is 40
    // across and 10 down, so v goes back to the start's 50, not to the 55 heard just before. In
    // the third, (80, 55) keeps v at 50, but (55, 90) is 5 across and 40 down and keeps h at 50
    // instead.
    const std::vector<Case> cases = {
        {"pressed after the start, mostly horizontal, then released",
         0,
         {{UPoint(70, 55), 0},
          {UPoint(90, 60), kCommand},
          {UPoint(95, 80), kCommand},
          {UPoint(97, 82), 0}},
         {{50, 50}, {70, 55}, {90, 50}, {95, 50}, {97, 82}, {97, 82}}},
        {"pressed after the start, mostly vertical",
         0,
         {{UPoint(52, 60), 0}, {UPoint(55, 90), kCommand}, {UPoint(80, 95), kCommand}},
         {{50, 50}, {52, 60}, {50, 90}, {50, 95}, {50, 95}}},
        {"held from the start: chosen anew on every step, even after release",
         kCommand,
         {{UPoint(80, 55), kCommand}, {UPoint(55, 90), kCommand}, {UPoint(60, 100), 0}},
         {{50, 50}, {80, 50}, {50, 90}, {50, 100}, {50, 100}}},
        {"a tie locks the horizontal coordinate",
         0,
         {{UPoint(60, 60), kCommand}},
         {{50, 50}, {50, 60}, {50, 60}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one viewer, so points of the previous case would otherwise lead the list
        // compared below.
        viewer->moves.clear();
        auto* manipulator = new GDirectManipulator(viewer, UPoint(50, 50), GDirectManipulator::kCommandAxisLock, 0);
        EXPECT_TRUE(drag(viewer, UPoint(50, 50), c.steps, [&] { return manipulator->track(); }, c.pressModifiers));
        EXPECT_EQ(heard(), c.heard);
        manipulator->release();
    }
}

// The mouse goes to (333, 247), beyond the 300 by 200 visible part. With kSnap both coordinates
// are held at the edge; adding kFreeVertical lets v through, snapped from 247 to 250. The last
// case lacks kSnap, so h stays 333 although the viewer still has a grid of 10.
TEST_F(GDirectManipulatorTest, PointsAreSnappedAndKeptInsideTheVisiblePartUnlessFree)
{
    struct Case
    {
        int32 flags;
        std::pair<int32, int32> last;
    };
    viewer->grid = 10;
    for (const Case& c : {Case{GDirectManipulator::kSnap, {300, 200}},
                          Case{GDirectManipulator::kSnap | GDirectManipulator::kFreeVertical, {300, 250}},
                          Case{GDirectManipulator::kFreeHorizontal, {333, 200}}})
    {
        SCOPED_TRACE(c.flags);
        viewer->moves.clear();
        auto* manipulator = new GDirectManipulator(viewer, UPoint(40, 40), c.flags, 0);
        drag(viewer, UPoint(40, 40), path({UPoint(333, 247)}), [&] { return manipulator->track(); });
        ASSERT_FALSE(viewer->moves.empty());
        EXPECT_EQ(std::make_pair(viewer->moves.back().h, viewer->moves.back().v), c.last);
        manipulator->release();
    }
}

TEST_F(GDirectManipulatorTest, TheOffsetIsAddedToEveryPoint)
{
    auto* manipulator = new GDirectManipulator(viewer, UPoint(40, 40), 0, 7);
    // The offset has to be set before track runs, because the begin point carries it too: (40, 40)
    // is heard as (45, 37).
    manipulator->setOffset(UPoint(5, -3));
    drag(viewer, UPoint(40, 40), path({UPoint(60, 60)}), [&] { return manipulator->track(); });
    using P = std::pair<int32, int32>;
    EXPECT_EQ(heard(), (std::vector<P>{{45, 37}, {65, 57}, {65, 57}}));
    EXPECT_EQ(manipulator->getParameter(), 7);
    manipulator->release();
}

// A tall viewer seen through a scroll view: the mouse below the visible part
// scrolls it when asked, else the point stops at the visible part's bottom.
TEST_F(GDirectManipulatorTest, APointBelowTheVisiblePartScrollsTheViewWhenAsked)
{
    for (bool scrolls : {true, false})
    {
        SCOPED_TRACE(scrolls);
        auto* tall = new editingtest::RectangleViewer(URect(0, 0, 300, 1000), "tall");
        // The scroll view shows 100 of the viewer's 1000 rows, so the step to v = 80 stays within
        // view and the one to v = 130 leaves it at the bottom.
        auto* scroll = new UScrollView(URect(0, 210, 300, 310), 0, 0, tall);
        window->addSubView(scroll);
        deliver();
        auto* manipulator =
            new GDirectManipulator(tall, UPoint(50, 50), scrolls ? GDirectManipulator::kScroll : 0, 0);
        drag(tall, UPoint(50, 50), path({UPoint(50, 80), UPoint(50, 130)}), [&] { return manipulator->track(); });
        ASSERT_FALSE(tall->moves.empty());
        if (scrolls)
        {
            EXPECT_GT(scroll->getVerticalPosition(), 0);
            EXPECT_GT(tall->moves.back().v, 100);
        }
        else
        {
            EXPECT_EQ(scroll->getVerticalPosition(), 0);
            URect visible;
            tall->getVisibleRect(visible);
            EXPECT_EQ(tall->moves.back().v, visible.bottom);
        }
        manipulator->release();
        // Both passes use the same window. Taking the scroll view out and releasing it lets the
        // second pass start with a new one at position 0, which its check for no scrolling relies
        // on.
        window->removeSubView(scroll);
        scroll->release();
    }
}

}  // namespace
