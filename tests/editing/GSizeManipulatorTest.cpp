/*
 * Sizes rectangles with scripted drags and checks the resulting rectangle, the action sent, and
 * the influence of keys, snapping, the cross-hair and scrolling. A manipulator starts from a
 * rectangle, a limit and edge flags. Its track call follows the mouse and changes only the
 * manipulator's own rectangle; finish, called afterwards, sends the action that changes the
 * object. Each test releases the manipulators it makes. The key combinations live in a
 * program-wide pool, so the fixture saves them before setting its own and puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/GEditModifiers.h"
#include "editing/GManipulationHook.h"
#include "editing/GSizeManipulator.h"
#include "editing/ManipulatorTestSupport.h"
#include "editing/UCrossHairCursor.h"
#include "gui/layout/UScrollView.h"

namespace {

using editingtest::DragStep;
using editingtest::kCommand;
using editingtest::kShift;
using Names = std::vector<std::string>;
using M = GSizeManipulator;

class GSizeManipulatorTest : public editingtest::ManipulatorFixture
{
protected:
    void SetUp() override
    {
        ManipulatorFixture::SetUp();
        a = viewer->addRectangle("a", URect(50, 50, 100, 100));
        b = viewer->addRectangle("b", URect(150, 60, 200, 120));
        GEditModifierPool& pool = GEditModifierPool::instance();
        // The category may already exist from elsewhere in the program. It is made only when
        // missing and then stays in the pool; TearDown restores its combinations but does not take
        // it out.
        if (!pool.findCategory("Size Objects"))
            pool.addCategory(new GEditModifiers("Size Objects"));
        sizeObjects = pool.findCategory("Size Objects");
        keptCommon = sizeObjects->getModifiers("Common Position");
        keptNoSnap = sizeObjects->getModifiers("Disable Snapping");
        sizeObjects->setModifiers("Common Position", 4);   // command
        sizeObjects->setModifiers("Disable Snapping", 1);  // shift
    }
    void TearDown() override
    {
        sizeObjects->setModifiers("Common Position", keptCommon);
        sizeObjects->setModifiers("Disable Snapping", keptNoSnap);
        ManipulatorFixture::TearDown();
    }

    // A size manipulator for rectangle a as the size tool makes it: the
    // viewer's area as the limit.
    M* sizer(int32 flags, const UPoint& press)
    {
        // The start rectangle is read from a at this moment, so a test that has changed a's bounds
        // must reset them before making the next manipulator. The caller owns the result.
        return new M(viewer, press, flags, a->bounds, URect(0, 0, 300, 200), a);
    }
    bool track(M* manipulator, const std::vector<DragStep>& steps, uint32 pressModifiers = 0)
    {
        // track is passed as a function because it runs until the drag is over: the helper needs
        // to have the steps ready before calling it.
        return drag(viewer, manipulator->getStartPoint(), steps, [&] { return manipulator->track(); }, pressModifiers);
    }
    static URect rectOf(const M* manipulator)
    {
        URect rect;
        manipulator->getRect(rect);
        return rect;
    }

    editingtest::TestRectangle* a = nullptr;
    editingtest::TestRectangle* b = nullptr;
    GEditModifiers* sizeObjects = nullptr;
    int32 keptCommon = 0;
    int32 keptNoSnap = 0;
};

TEST_F(GSizeManipulatorTest, EdgesFollowTheMouseWithinTheLimitSnappedOrNot)
{
    struct Case
    {
        const char* what;
        int32 flags;
        UPoint press;
        UPoint release;
        URect sized;
    };
    // With a grid of 10, a release at 133 gives an edge at 130 only if the edge is taken after
    // snapping and snapping is on; otherwise it stays at 133. Limits are not symmetric: 350 across
    // is cut to the limit's 300, while 250 down passes its 200. An edge dragged past the opposite
    // one stops there, so a release at 20 leaves the right edge at 50, with no width.
    const std::vector<Case> cases = {
        {"the left edge keeps the start's vertical", M::kLeftEdge, UPoint(50, 75), UPoint(30, 140),
         URect(30, 50, 100, 100)},
        {"a corner moves both", M::kRightEdge | M::kBottomEdge, UPoint(100, 100), UPoint(130, 150),
         URect(50, 50, 130, 150)},
        {"the left edge wins over the right", M::kLeftEdge | M::kRightEdge, UPoint(50, 75), UPoint(40, 75),
         URect(40, 50, 100, 100)},
        {"the top edge keeps the start's horizontal", M::kTopEdge, UPoint(75, 50), UPoint(10, 20),
         URect(50, 20, 100, 100)},
        {"right of the limit stops at its right edge", M::kRightEdge | M::kEdgesAfterSnap, UPoint(100, 75),
         UPoint(350, 75), URect(50, 50, 300, 100)},
        {"below the limit the vertical is not limited", M::kBottomEdge | M::kEdgesAfterSnap, UPoint(75, 100),
         UPoint(75, 250), URect(50, 50, 100, 250)},
        {"snapped after snapping", M::kRightEdge | M::kEdgesAfterSnap, UPoint(100, 75), UPoint(133, 75),
         URect(50, 50, 130, 100)},
        {"never snapped", M::kRightEdge | M::kEdgesAfterSnap | M::kNeverSnap, UPoint(100, 75), UPoint(133, 75),
         URect(50, 50, 133, 100)},
        {"the edge takes the point before snapping", M::kRightEdge, UPoint(100, 75), UPoint(133, 75),
         URect(50, 50, 133, 100)},
        {"an edge stops at the opposite one", M::kRightEdge, UPoint(100, 75), UPoint(20, 75),
         URect(50, 50, 50, 100)},
    };
    // The cases that are not about snapping release on multiples of 10 where it matters, so the
    // grid does not alter their results.
    viewer->grid = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        M* manipulator = sizer(c.flags, c.press);
        // Moves across first and then to the release point. An edge that should follow only one
        // direction is thus also seen to ignore the other, as when the left edge is released 65
        // lower and only its horizontal changes.
        EXPECT_TRUE(track(manipulator, path({UPoint(c.release.h, c.press.v), c.release})));
        EXPECT_EQ(rectOf(manipulator), c.sized);
        manipulator->release();
    }
}

TEST_F(GSizeManipulatorTest, FinishingSendsAnEditSizeActionThatUndoesAndRedoes)
{
    M* manipulator = sizer(M::kRightEdge | M::kBottomEdge | M::kAlternative | M::kNeverSnap, UPoint(100, 100));
    // A local object, so nothing may hold on to it after the test. That is why the action has to
    // give up "Additional Objects" once it has been interpreted, as checked below.
    CmObject extra;
    manipulator->addAdditionalObject(&extra);
    ASSERT_TRUE(track(manipulator, path({UPoint(130, 150)})));
    // Measured from the start point: 130 - 100 = 30 across and 150 - 100 = 50 down.
    EXPECT_EQ(manipulator->getHorizontalDelta(), 30);
    EXPECT_EQ(manipulator->getVerticalDelta(), 50);
    EXPECT_TRUE(manipulator->finish());
    manipulator->release();

    EXPECT_EQ(viewer->log, Names{"Interpret Edit Size"});
    // Recorded while the viewer interpreted the action, so it still lists the additional objects.
    // "Alternative" and "No Snapping" are there because of the two flags given above.
    EXPECT_EQ(viewer->lastAttributes,
              (Names{"Additional Objects", "Alternative", "MaxSize", "NewSize", "No Snapping", "Object", "OldSize"}));
    // The manipulator is already released here; the action lives on, since undo and redo still
    // need it.
    GAction* action = viewer->lastAction;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getObject("Additional Objects"), nullptr);  // taken off again
    EXPECT_EQ(*static_cast<URect*>(action->getObject("MaxSize")), URect(0, 0, 300, 200));
    EXPECT_EQ(a->bounds, URect(50, 50, 130, 150));
    viewer->processor->undo();
    EXPECT_EQ(a->bounds, URect(50, 50, 100, 100));
    viewer->processor->redo();
    EXPECT_EQ(a->bounds, URect(50, 50, 130, 150));
}

TEST_F(GSizeManipulatorTest, AnUnchangedRectangleSendsNothing)
{
    M* manipulator = sizer(M::kRightEdge, UPoint(100, 75));
    // Goes out to 120 and back to 100. What counts is the final rectangle compared with the first,
    // not whether the mouse moved, and finish still succeeds without sending an action.
    ASSERT_TRUE(track(manipulator, path({UPoint(120, 75), UPoint(100, 75)})));
    EXPECT_TRUE(manipulator->finish());
    manipulator->release();
    EXPECT_TRUE(viewer->log.empty());
}

// Sizing the selection: b's band keeps its offset from a's edge unless the
// common-position keys are held, and a change of those keys alone redraws.
TEST_F(GSizeManipulatorTest, CommonPositionBringsEveryEdgeToTheMouseAndItsKeysAloneRedraw)
{
    struct Case
    {
        const char* what;
        std::vector<DragStep> steps;
        std::vector<int32> states;
        URect bAfter;
    };
    // The states are one 1 at the start, a 2 for each step and one 3 at the end, so a step that
    // changes only the keys still shows up as a 2. The left edge of a goes from 50 to 30, which is
    // 20 to the left. With its offset kept, b's edge goes from 150 to 130; with command held at
    // the release it goes to the mouse itself, to 30.
    const std::vector<Case> cases = {
        {"offsets kept", {{UPoint(30, 75)}}, {1, 2, 3}, URect(130, 60, 200, 120)},
        {"keys pressed and released without a move",
         {{UPoint(30, 75)}, {UPoint(30, 75), kCommand}, {UPoint(30, 75)}},
         {1, 2, 2, 2, 3},
         URect(130, 60, 200, 120)},
        {"keys held at the release", {{UPoint(30, 75)}, {UPoint(30, 75), kCommand}}, {1, 2, 2, 3},
         URect(30, 60, 200, 120)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // finish changes the real bounds in each case, so both rectangles and the selection are
        // set up afresh.
        a->bounds = URect(50, 50, 100, 100);
        b->bounds = URect(150, 60, 200, 120);
        viewer->getSelection()->removeAll();
        viewer->select("a");
        viewer->select("b");
        viewer->states.clear();
        M* manipulator = sizer(M::kLeftEdge | M::kSizeSelection | M::kNeverSnap, UPoint(50, 75));
        ASSERT_TRUE(track(manipulator, c.steps));
        EXPECT_EQ(viewer->states, c.states);
        // Holds the keys as the last step left them, so that finish sees the same combination as
        // the release did. They are cleared right after, before the next case.
        UController::setKeyModifiers(c.steps.back().modifiers ? 4 : 0);
        EXPECT_TRUE(manipulator->finish());
        UController::setKeyModifiers(0);
        manipulator->release();
        EXPECT_EQ(a->bounds, URect(30, 50, 100, 100));
        EXPECT_EQ(b->bounds, c.bAfter);
        viewer->processor->undo();
        EXPECT_EQ(b->bounds, URect(150, 60, 200, 120));
    }
}

// Nothing is selected, so there is no band to size: tracking still runs to its end and reports
// success, but the rectangle is empty.
TEST_F(GSizeManipulatorTest, SizingTheSelectionWithoutOneHasNoBandsAndChangesNothing)
{
    M* manipulator = sizer(M::kLeftEdge | M::kSizeSelection, UPoint(50, 75));
    EXPECT_TRUE(track(manipulator, path({UPoint(30, 75)})));
    EXPECT_EQ(rectOf(manipulator), URect(0, 0, 0, 0));
    manipulator->release();
}

TEST_F(GSizeManipulatorTest, TheCancelKeysEndItOnlyWhenAsked)
{
    for (bool cancelable : {true, false})
    {
        M* manipulator = sizer(M::kRightEdge | (cancelable ? M::kCancelable : 0), UPoint(100, 75));
        // The cancel keys come with the second of three steps. With the flag, tracking ends there
        // and returns false; without it, the keys are ignored and the drag goes on to 140.
        const bool tracked = track(manipulator, {{UPoint(120, 75)}, {UPoint(130, 75), 0, true}, {UPoint(140, 75)}});
        EXPECT_EQ(tracked, !cancelable);
        manipulator->release();
        // A cancelled drag can leave its later steps unread, and they must not reach the next
        // manipulator.
        tp::flushEventQueue();
    }
}

TEST_F(GSizeManipulatorTest, SnappingIsOffWithItsFlagOrWhileItsKeysAreHeld)
{
    M* plain = sizer(M::kRightEdge, UPoint(100, 75));
    M* never = sizer(M::kRightEdge | M::kNeverSnap, UPoint(100, 75));
    EXPECT_TRUE(plain->snapEnabled());
    EXPECT_FALSE(never->snapEnabled());
    UController::setKeyModifiers(1);
    EXPECT_FALSE(plain->snapEnabled());
    // The combination has to match exactly: 1 | 4 is 5, not the 1 set for "Disable Snapping", so
    // snapping is on again.
    UController::setKeyModifiers(1 | 4);  // more keys than the combination
    EXPECT_TRUE(plain->snapEnabled());
    UController::setKeyModifiers(4);
    EXPECT_TRUE(M::isCommonPositionActive());
    // With no keys held, a plain comparison would find 0 equal to 0 and call the combination
    // active. An empty combination therefore needs its own rule.
    sizeObjects->setModifiers("Common Position", 0);
    UController::setKeyModifiers(0);
    EXPECT_FALSE(M::isCommonPositionActive());  // a combination of none is never held
    plain->release();
    never->release();
}

TEST_F(GSizeManipulatorTest, WithTheCrossHairOnTheDragShowsItAndACopySharesTheHook)
{
    // Looks at the viewer's cross-hair after the cross-hair hook moved it.
    struct Probe : GManipulationHook
    {
        void onManipulation(GManipulator* manipulator, const UPoint&) override
        {
            UPoint at;
            // Looks only while moving, so the start and the end of the drag add nothing and seen
            // has one entry for each step.
            if (manipulator->getState() == GManipulator::kMoving && manipulator->getView()->getCrossHairPosition(at))
                seen.push_back(at.h);
        }
        std::vector<int32> seen;
    };
    const bool wasEnabled = UCrossHairCursor::isEnabled();
    // Switched on before the manipulator is made, because it gets its cross-hair hook while being
    // constructed.
    UCrossHairCursor::setEnabled(true);
    M* manipulator = sizer(M::kRightEdge, UPoint(100, 75));
    ASSERT_EQ(manipulator->countHooks(), 1);
    EXPECT_TRUE(manipulator->getHook(0)->isKindOf("GCrossHairCursorManipHook"));
    auto* probe = new Probe;
    // The test's own reference; addHook takes over the first one. The count is then 2, becomes 3
    // with the copy, and falls to 2 and 1 as the two manipulators are released.
    probe->addRef();
    manipulator->addHook(probe);
    track(manipulator, {{UPoint(120, 75)}, {UPoint(125, 75)}});
    EXPECT_EQ(probe->seen, (std::vector<int32>{120, 125}));
    UPoint shownAt;
    EXPECT_FALSE(viewer->getCrossHairPosition(shownAt));  // hidden at the end
    auto* copy = static_cast<M*>(manipulator->clone());
    ASSERT_EQ(copy->countHooks(), 2);
    EXPECT_EQ(copy->getHook(1), probe);
    EXPECT_EQ(copy->getObject(), manipulator->getObject());
    EXPECT_EQ(rectOf(copy), rectOf(manipulator));
    manipulator->release();
    EXPECT_EQ(probe->getRefCount(), 2);  // the copy's and the test's
    copy->release();
    EXPECT_EQ(probe->getRefCount(), 1);
    probe->release();
    UCrossHairCursor::setEnabled(wasEnabled);
}

// The mouse within ten pixels of the visible part's edge scrolls the view,
// and the edge follows it into what comes into sight.
TEST_F(GSizeManipulatorTest, DraggingAnEdgeNearTheVisiblePartsBottomScrolls)
{
    // 1000 high in a scroll view of 100, so there is plenty below the visible part to scroll to.
    auto* tall = new editingtest::RectangleViewer(URect(0, 0, 300, 1000), "tall");
    auto* scroll = new UScrollView(URect(0, 210, 300, 310), 0, 0, tall);
    window->addSubView(scroll);
    deliver();
    URect visible;
    tall->getVisibleRect(visible);
    // Made directly, as the fixture's helper is tied to its own viewer and to a. There is no
    // object to size: this test only tracks and never calls finish.
    auto* manipulator = new M(tall, UPoint(75, 40), M::kBottomEdge | M::kEdgesAfterSnap, URect(50, 20, 100, 40),
                              URect(0, 0, 300, 1000), nullptr);
    // 5 pixels above the visible bottom, so inside the ten pixel margin. That bottom was measured
    // before the drag, which lets the check below show that the edge went beyond what was visible
    // at first.
    drag(tall, UPoint(75, 40), path({UPoint(75, visible.bottom - 5)}), [&] { return manipulator->track(); });
    EXPECT_GT(scroll->getVerticalPosition(), 0);
    EXPECT_GT(rectOf(manipulator).bottom, visible.bottom);
    manipulator->release();
    // Taken out of the window before the test gives up its reference. The tall viewer went into
    // the scroll view and is not released separately.
    window->removeSubView(scroll);
    scroll->release();
}

}  // namespace
