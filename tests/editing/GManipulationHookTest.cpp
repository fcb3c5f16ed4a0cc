/*
 * Checks the hooks that give feedback during a manipulation: a text box beside the mouse and a
 * cross-hair. No mouse is simulated; the tests call notifyHooks with a point and a state (begin,
 * moving, end) and then look at the hook's box, the manipulator's overlay or the viewer's
 * cross-hair. The texts come from ListSource, which gives a scripted answer per request, so the
 * order of the notifications decides which text a step gets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FString.h"
#include "editing/GManipulationHook.h"
#include "editing/GManipulator.h"
#include "editing/ManipulatorTestSupport.h"

namespace {

using editingtest::RectangleViewer;

// Answers the texts it is given in turn (the last one again when they run
// out); a null text answers false.
class ListSource : public GStringFeedbackSource
{
public:
    // The list needs at least one entry, since getText indexes up to size() - 1. The counter
    // behind deaths is not owned and has to outlive the source.
    ListSource(std::vector<const char*> texts, int* deaths = nullptr) : texts(std::move(texts)), deaths(deaths) {}
    ~ListSource() override
    {
        if (deaths)
            ++*deaths;
    }
    bool getText(UView*, const UPoint&, FString& text) override
    {
        // The index stops at the last entry while asked goes on counting: three texts asked for
        // four times give entries 0, 1, 2 and 2.
        const char* next = texts[std::min(asked++, texts.size() - 1)];
        if (!next)
            return false;
        text = next;
        return true;
    }

private:
    std::vector<const char*> texts;
    size_t asked = 0;
    int* deaths;
};

class GManipulationHookTest : public editingtest::ManipulatorFixture
{
protected:
    void TearDown() override
    {
        // Null when a test made no manipulation or has released its own. The release comes before
        // the fixture's teardown, while the viewer it was built on is still in use.
        if (manipulator)
            manipulator->release();
        ManipulatorFixture::TearDown();
    }
    // A manipulation in the viewer with one text hook over the source.
    GStringFeedbackManipHook* textHook(GStringFeedbackSource* source)
    {
        manipulator = new GManipulator(viewer, UPoint(10, 10), nullptr);
        // The true hands the source to the hook, which is why the tests pass a new ListSource and
        // never delete it.
        auto* hook = new GStringFeedbackManipHook(source, true);
        manipulator->addHook(hook);
        return hook;
    }
    UPoint inWindow(UPoint p) const
    {
        // The conversion happens in place, on the by-value copy, so the caller's point stays in
        // viewer coordinates.
        viewer->localToWindow(p);
        return p;
    }

    // Released by TearDown whenever it is not null, also after an assertion has left a test early.
    GManipulator* manipulator = nullptr;
};

TEST_F(GManipulationHookTest, TheTextBoxSitsRightOfAndBelowTheMouseMovesWithItAndGoesAtTheEnd)
{
    GStringFeedbackManipHook* hook = textHook(new ListSource({"abcd"}));
    manipulator->notifyHooks(UPoint(40, 30), GManipulator::kBegin, false);
    const URect first = hook->getBox();
    ASSERT_FALSE(first.isEmpty());
    const UPoint w = inWindow(UPoint(40, 30));
    // The box is in window coordinates while notifyHooks takes viewer ones, hence the converted
    // point. The left edge is 15 right of the mouse, and the top is a full box height plus 2 below
    // it.
    EXPECT_EQ(first.left, w.h + 15);
    EXPECT_EQ(first.top, w.v + 2 + first.getHeight());
    manipulator->notifyHooks(UPoint(70, 50), GManipulator::kMoving, false);
    URect moved(first);
    // The mouse went from (40, 30) to (70, 50), a step of (30, 20). The source repeats its only
    // text, so the size stays the same and a plain offset must match.
    moved.offset(30, 20);
    EXPECT_EQ(hook->getBox(), moved);
    manipulator->notifyHooks(UPoint(70, 50), GManipulator::kEnd, false);
    EXPECT_TRUE(hook->getBox().isEmpty());
    EXPECT_TRUE(manipulator->getOverlay().getDirty().isEmpty());
}

TEST_F(GManipulationHookTest, TheBoxIsTenPixelsWiderThanItsTextEvenAnEmptyOne)
{
    GStringFeedbackManipHook* hook = textHook(new ListSource({"", "a", "abcd"}));
    std::vector<int32> widths;
    for (int i = 0; i < 3; ++i)
    {
        manipulator->notifyHooks(UPoint(40, 30), GManipulator::kMoving, false);
        widths.push_back(hook->getBox().getWidth());
    }
    EXPECT_EQ(widths[0], 10);
    EXPECT_GT(widths[1], 10);
    // Taking off the 10 pixels of margin leaves the bare text width, so four characters must be
    // four times as wide as one. This needs a font in which "a", "b", "c" and "d" are equally
    // wide.
    EXPECT_EQ(widths[2] - 10, 4 * (widths[1] - 10));
}

TEST_F(GManipulationHookTest, NoTextDuringAMoveErasesTheBoxAndShowsNothing)
{
    GStringFeedbackManipHook* hook = textHook(new ListSource({"abc", nullptr, "abc"}));
    manipulator->notifyHooks(UPoint(40, 30), GManipulator::kBegin, false);
    ASSERT_FALSE(hook->getBox().isEmpty());
    manipulator->notifyHooks(UPoint(50, 30), GManipulator::kMoving, false);
    EXPECT_TRUE(hook->getBox().isEmpty());
    EXPECT_TRUE(manipulator->getOverlay().getDirty().isEmpty());
    // The missing text does not end the feedback: the next move asks the source again and gets its
    // third entry.
    manipulator->notifyHooks(UPoint(60, 30), GManipulator::kMoving, false);
    EXPECT_FALSE(hook->getBox().isEmpty());
}

// A second begin does not erase the box before it; what the hook records
// then covers both, so the next move or the end erases both.
TEST_F(GManipulationHookTest, ABeginLeavesTheOldBoxAndTheNextMoveErasesBoth)
{
    GStringFeedbackManipHook* hook = textHook(new ListSource({"abc"}));
    manipulator->notifyHooks(UPoint(40, 30), GManipulator::kBegin, false);
    const URect first = hook->getBox();
    manipulator->notifyHooks(UPoint(140, 90), GManipulator::kBegin, false);
    URect second(first);
    // The second begin is at (140, 90), which is (100, 60) away from the first at (40, 30).
    second.offset(100, 60);
    EXPECT_TRUE(hook->getBox().rectInside(first));
    EXPECT_TRUE(hook->getBox().rectInside(second));
    manipulator->notifyHooks(UPoint(140, 90), GManipulator::kEnd, false);
    EXPECT_TRUE(hook->getBox().isEmpty());
}

TEST_F(GManipulationHookTest, TextFeedbackIsTakenAwayAroundScrollingAndComesBack)
{
    GStringFeedbackManipHook* hook = textHook(new ListSource({"abc"}));
    manipulator->notifyHooks(UPoint(40, 30), GManipulator::kBegin, false);
    manipulator->updateStringFeedback(false, UPoint(40, 30));
    EXPECT_TRUE(hook->getBox().isEmpty());
    // Taking the text away must not look like an end to the manipulation, so the state is still
    // the one of the last notification.
    EXPECT_EQ(manipulator->getState(), GManipulator::kBegin);
    manipulator->updateStringFeedback(true, UPoint(45, 30));
    EXPECT_FALSE(hook->getBox().isEmpty());
}

TEST_F(GManipulationHookTest, ACopyOfATextHookUsesTheSourceWithoutOwningIt)
{
    int deaths = 0;
    auto* hook = new GStringFeedbackManipHook(new ListSource({"abc"}, &deaths), true);
    auto* copy = static_cast<GStringFeedbackManipHook*>(hook->clone());
    EXPECT_EQ(copy->getSource(), hook->getSource());
    EXPECT_FALSE(copy->ownsSource());
    // The copy goes first: had it owned the source, the count would be 1 here and the hook would
    // be left with a deleted source.
    copy->release();
    EXPECT_EQ(deaths, 0);
    hook->release();
    EXPECT_EQ(deaths, 1);
    auto* plain = new GCrossHairCursorManipHook;
    CmObject* plainCopy = plain->clone();
    EXPECT_TRUE(plainCopy->isA("GCrossHairCursorManipHook"));
    plainCopy->release();
    plain->release();
}

// The cross-hair of a viewer inside another shows in the outer one, at the
// point converted into the outer viewer's coordinates.
TEST_F(GManipulationHookTest, TheCrossHairOfANestedViewerShowsInTheOuterViewerAtTheConvertedPoint)
{
    // The inner viewer's corner is at (50, 40), so its point (10, 15) is (60, 55) in the outer
    // one.
    auto* inner = new RectangleViewer(URect(50, 40, 150, 140), "inner");
    viewer->addSubView(inner);
    struct Case
    {
        GViewer* in;
        GViewer* shows;
        UPoint point;
        UPoint shown;
    };
    for (const Case& c : {Case{inner, viewer, UPoint(10, 15), UPoint(60, 55)},
                          Case{viewer, viewer, UPoint(10, 15), UPoint(10, 15)}})
    {
        manipulator = new GManipulator(c.in, UPoint(0, 0), nullptr);
        manipulator->addHook(new GCrossHairCursorManipHook);
        UPoint at;
        manipulator->notifyHooks(c.point, GManipulator::kBegin, false);
        ASSERT_TRUE(c.shows->getCrossHairPosition(at));
        EXPECT_TRUE(editingtest::samePoint(at, c.shown));
        // Holds in both cases: the inner viewer never shows the cross-hair itself, even when the
        // manipulation runs in it.
        EXPECT_FALSE(inner->getCrossHairPosition(at));
        manipulator->notifyHooks(UPoint(c.point.h + 5, c.point.v), GManipulator::kMoving, false);
        ASSERT_TRUE(c.shows->getCrossHairPosition(at));
        EXPECT_EQ(at.h, c.shown.h + 5);
        // A move with no cross-hair shown shows one.
        c.shows->hideCrossHair(false);
        manipulator->notifyHooks(c.point, GManipulator::kMoving, false);
        EXPECT_TRUE(c.shows->getCrossHairPosition(at));
        manipulator->notifyHooks(c.point, GManipulator::kEnd, false);
        EXPECT_FALSE(c.shows->getCrossHairPosition(at));
        manipulator->release();
        // Without this TearDown would release the last manipulator a second time.
        manipulator = nullptr;
    }
}

}  // namespace
