/*
 * Drags lines from press to release and checks the line the viewer ends up with, its limits and
 * its undo. The tests of a finished line go through drawLine, which runs track inside a simulated
 * drag, then finish, then release, so the manipulator handed to it must not be used afterwards and
 * results are read from the viewer. The limit test stops after track, because it reads the end
 * point from the manipulator itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/GLineManipulator.h"
#include "editing/ManipulatorTestSupport.h"

namespace {

using editingtest::samePoint;
using Log = std::vector<std::string>;

class GLineManipulatorTest : public editingtest::ManipulatorFixture
{
protected:
    // Draws a line from press through the points and finishes it.
    void drawLine(GLineManipulator* manipulator, const std::vector<UPoint>& points)
    {
        // The press is the manipulator's own start point, so the first of the points is already a
        // move.
        EXPECT_TRUE(drag(viewer, manipulator->getStartPoint(), path(points), [&] { return manipulator->track(); }));
        EXPECT_TRUE(manipulator->finish());
        manipulator->release();
    }
};

TEST_F(GLineManipulatorTest, TheEndsReachTheViewerLeftOneFirstAndUndoAndRedoTakeTheLine)
{
    struct Case
    {
        const char* what;
        UPoint press;
        UPoint release;
        UPoint start;
        UPoint end;
    };
    // The second case runs from (140, 50) to (60, 90); 60 is left of 140, so the release becomes
    // the start and the press the end.
    for (const Case& c : {Case{"to the right", UPoint(40, 50), UPoint(120, 20), UPoint(40, 50), UPoint(120, 20)},
                          Case{"to the left", UPoint(140, 50), UPoint(60, 90), UPoint(60, 90), UPoint(140, 50)}})
    {
        SCOPED_TRACE(c.what);
        viewer->lines.clear();
        viewer->log.clear();
        viewer->processor->clear();
        drawLine(new GLineManipulator(viewer, c.press), {UPoint(90, 60), c.release});
        EXPECT_EQ(viewer->log, Log{"Interpret Edit LineManipulation"});
        ASSERT_EQ(viewer->lines.size(), 1u);
        EXPECT_TRUE(samePoint(viewer->lines[0].start, c.start));
        EXPECT_TRUE(samePoint(viewer->lines[0].end, c.end));
        // The lent points are gone from the action the processor keeps.
        ASSERT_NE(viewer->lastAction, nullptr);
        EXPECT_EQ(viewer->lastAction->getObject("Start"), nullptr);
        EXPECT_EQ(viewer->lastAction->getObject("End"), nullptr);
        // drawLine has already released the manipulator, so undo and redo have to work from what
        // the kept action holds by itself.
        viewer->processor->undo();
        EXPECT_TRUE(viewer->lines.empty());
        viewer->processor->redo();
        ASSERT_EQ(viewer->lines.size(), 1u);
        EXPECT_TRUE(samePoint(viewer->lines[0].start, c.start));
    }
}

TEST_F(GLineManipulatorTest, ALineBackAtItsStartSendsNothing)
{
    drawLine(new GLineManipulator(viewer, UPoint(40, 50)), {UPoint(90, 60), UPoint(40, 50)});
    EXPECT_TRUE(viewer->log.empty());
    EXPECT_TRUE(viewer->lines.empty());
}

TEST_F(GLineManipulatorTest, TheEndStaysInsideTheVisiblePartAndTheLimit)
{
    struct Case
    {
        URect limit;
        UPoint release;
        UPoint end;
    };
    // With the all-zero limit (350, 260) is still pulled back to (300, 200). The third limit has
    // no width yet holds all the same: (5, 5) moves to (20, 20).
    for (const Case& c : {Case{URect(0, 0, 0, 0), UPoint(350, 260), UPoint(300, 200)},
                          Case{URect(20, 20, 100, 80), UPoint(350, 260), UPoint(100, 80)},
                          Case{URect(20, 20, 20, 80), UPoint(5, 5), UPoint(20, 20)}})
    {
        auto* manipulator = new GLineManipulator(viewer, UPoint(40, 50));
        manipulator->setLimit(c.limit);
        drag(viewer, UPoint(40, 50), path({c.release}), [&] { return manipulator->track(); });
        EXPECT_TRUE(samePoint(manipulator->getEndPoint(), c.end))
            << manipulator->getEndPoint().h << "," << manipulator->getEndPoint().v;
        manipulator->release();
    }
}

TEST_F(GLineManipulatorTest, AVerticalOnlyLineKeepsTheStartsHorizontalCoordinate)
{
    struct Vertical : GLineManipulator
    {
        using GLineManipulator::GLineManipulator;
        bool isVerticalOnly() override { return true; }
    };
    // The last point (120, 150) gives only its v; h stays at the 40 of the press, which makes the
    // end (40, 150).
    drawLine(new Vertical(viewer, UPoint(40, 50)), {UPoint(90, 60), UPoint(120, 150)});
    ASSERT_EQ(viewer->lines.size(), 1u);
    EXPECT_TRUE(samePoint(viewer->lines[0].start, UPoint(40, 50)));
    EXPECT_TRUE(samePoint(viewer->lines[0].end, UPoint(40, 150)));
}

TEST_F(GLineManipulatorTest, WithoutAViewNothingIsTracked)
{
    GLineManipulator empty;
    EXPECT_FALSE(empty.track());
}

}  // namespace
