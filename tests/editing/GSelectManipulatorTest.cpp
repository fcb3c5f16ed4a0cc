/*
 * Checks selecting with a rubber band: which rectangles a drag picks up, how the command key
 * changes that, and what cancelling, an interpreter or a copy does to it. A selection is made in
 * two stages: track follows the mouse and answers whether the drag went through, and finish then
 * changes the viewer's selection. The select helper runs both and calls finish only after a
 * successful track. Tests that need the manipulator in between, to read its rectangle or clone it,
 * run the stages themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/GInterpreter.h"
#include "editing/GSelectManipulator.h"
#include "editing/ManipulatorTestSupport.h"
#include "editing/URubberBand.h"

namespace {

using editingtest::DragStep;
using editingtest::kCommand;
using Names = std::vector<std::string>;

class GSelectManipulatorTest : public editingtest::ManipulatorFixture
{
protected:
    void SetUp() override
    {
        ManipulatorFixture::SetUp();
        // A band from (5, 5) to (95, 95) meets "a" and "b" but not "c", so "c" shows what happens
        // to objects outside the band.
        viewer->addRectangle("a", URect(10, 10, 50, 50));
        viewer->addRectangle("b", URect(60, 60, 90, 90));
        viewer->addRectangle("c", URect(200, 100, 250, 150));
    }

    // A rubber-band drag from press through the points; answers what
    // tracking answered and finishes when it succeeded (finished tells what
    // finishing answered).
    bool select(const UPoint& press, const std::vector<DragStep>& steps, bool* finished = nullptr)
    {
        const uint32 pressModifiers = 0;
        auto* manipulator = new GSelectManipulator(viewer, press, viewer->getSelection());
        const bool tracked = drag(viewer, press, steps, [&] { return manipulator->track(); }, pressModifiers);
        if (tracked)
        {
            // The keys of the release decide between adding and toggling.
            tp::HeadlessWindowing::postModifiers(steps.empty() ? pressModifiers : steps.back().modifiers);
            // Makes the posted keys the current ones; it has to come before finish, which reads
            // them to choose between adding and toggling.
            UController::updateKeyModifiers();
            const bool answer = manipulator->finish();
            if (finished)
                *finished = answer;
        }
        // Checked after a cancelled drag as well as a finished one: no band may be left on the
        // screen.
        EXPECT_FALSE(manipulator->getBand()->isShown());
        manipulator->release();
        return tracked;
    }
};

TEST_F(GSelectManipulatorTest, TheBandAddsTheObjectsItMeetsOrTogglesThemWithTheCommandKey)
{
    struct Case
    {
        const char* what;
        Names before;
        UPoint press;
        std::vector<DragStep> steps;
        Names after;
        Names log;
    };
    // In the toggling case the band meets "a" and "b" while "a" and "c" are selected: "a" drops
    // out, "c" is untouched and "b" is appended, giving "c", "b". In the single-hit case the band
    // ends at (70, 70), inside "b", so touching an object is enough and it need not be enclosed.
    // The names are compared in the order of selection.
    const std::vector<Case> cases = {
        {"adding to what is selected",
         {"c"},
         UPoint(5, 5),
         {{UPoint(40, 40)}, {UPoint(95, 95)}},
         {"c", "a", "b"},
         {"selectionChanged"}},
        {"dragged up and to the left: the band turns over",
         {},
         UPoint(95, 95),
         {{UPoint(55, 55)}, {UPoint(5, 5)}},
         {"a", "b"},
         {"selectionChanged"}},
        {"toggling with the command key",
         {"a", "c"},
         UPoint(5, 5),
         {{UPoint(95, 95), kCommand}},
         {"c", "b"},
         {"selectionWillChange", "selectionChanged"}},
        {"a single hit becomes the current object",
         {},
         UPoint(55, 55),
         {{UPoint(70, 70)}},
         {"b"},
         {"selectionChanged", "current b"}},
        {"nothing inside leaves the selection alone",
         {"a"},
         UPoint(120, 20),
         {{UPoint(180, 60)}},
         {"a"},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        viewer->getSelection()->removeAll();
        for (const std::string& name : c.before)
            viewer->select(name.c_str());
        viewer->log.clear();
        bool finished = false;
        EXPECT_TRUE(select(c.press, c.steps, &finished));
        // Finishing answers false only when the band met nothing.
        EXPECT_EQ(finished, !c.log.empty());
        EXPECT_EQ(viewer->selectedNames(), c.after);
        EXPECT_EQ(viewer->log, c.log);
    }
}

TEST_F(GSelectManipulatorTest, TheBandFollowsTheMouseAndTheViewerHearsEveryState)
{
    auto* manipulator = new GSelectManipulator(viewer, UPoint(20, 30), nullptr);
    URect seen;
    // The rectangle is read after track but before the release. Only the last point shapes it: the
    // press (20, 30) and (40, 90) give (20, 30, 40, 90), and the earlier, wider (70, 80) leaves no
    // trace.
    drag(viewer, UPoint(20, 30), path({UPoint(70, 80), UPoint(40, 90)}), [&] {
        const bool tracked = manipulator->track();
        manipulator->getRect(seen);
        return tracked;
    });
    EXPECT_EQ(seen, URect(20, 30, 40, 90));
    // Begin, a move on every step, end.
    ASSERT_GE(viewer->states.size(), 4u);
    EXPECT_EQ(viewer->states.front(), 1);
    EXPECT_EQ(viewer->states.back(), 3);
    for (size_t i = 1; i + 1 < viewer->states.size(); ++i)
        EXPECT_EQ(viewer->states[i], 2);
    manipulator->release();
}

TEST_F(GSelectManipulatorTest, TheCancelKeyEndsTheDragWithoutAChange)
{
    viewer->select("c");
    viewer->log.clear();
    // The true in the second step is the cancel key. By then the band has already met "a" at (40,
    // 40), and a further move follows, yet neither may reach the selection.
    EXPECT_FALSE(select(UPoint(5, 5), {{UPoint(40, 40)}, {UPoint(95, 95), 0, true}, {UPoint(96, 96)}}));
    EXPECT_EQ(viewer->selectedNames(), Names{"c"});
    EXPECT_TRUE(viewer->log.empty());
}

TEST_F(GSelectManipulatorTest, AnInterpreterThatAnswersTakesThePlaceOfSelecting)
{
    struct Interpreter : GInterpreter
    {
        bool interpret(GManipulator*) override
        {
            // Counted because finish has to ask exactly once, whichever answer it gets.
            ++calls;
            return answer;
        }
        int calls = 0;
        bool answer = true;
    };
    for (bool answer : {true, false})
    {
        viewer->getSelection()->removeAll();
        Interpreter interpreter;
        interpreter.answer = answer;
        auto* manipulator = new GSelectManipulator(viewer, UPoint(5, 5), nullptr);
        // The interpreter lives on the stack of this pass, so the manipulator must be released
        // before the pass ends.
        manipulator->setInterpreter(&interpreter, false);
        drag(viewer, UPoint(5, 5), path({UPoint(55, 55)}), [&] { return manipulator->track(); });
        EXPECT_TRUE(manipulator->finish());
        EXPECT_EQ(interpreter.calls, 1);
        // With true the interpreter has dealt with the drag and nothing is selected; with false
        // the usual selecting follows and picks up "a". Finishing answers true either way.
        EXPECT_EQ(viewer->selectedNames(), answer ? Names{} : Names{"a"});
        manipulator->release();
    }
}

TEST_F(GSelectManipulatorTest, ACopyHasABandOfItsOwnSoEachIsReleasedOnce)
{
    auto* manipulator = new GSelectManipulator(viewer, UPoint(5, 5), viewer->getSelection());
    drag(viewer, UPoint(5, 5), path({UPoint(55, 55)}), [&] { return manipulator->track(); });
    auto* copy = static_cast<GSelectManipulator*>(manipulator->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getBand(), nullptr);
    // With a shared band the release of the original would take the band away from the copy, which
    // still has to finish. The context, in contrast, is the same object in both.
    EXPECT_NE(copy->getBand(), manipulator->getBand());
    URect original;
    URect copied;
    manipulator->getRect(original);
    copy->getRect(copied);
    EXPECT_EQ(copied, original);
    EXPECT_EQ(copy->getContext(), manipulator->getContext());
    // The original goes first; the copy still finishes with its own band.
    manipulator->release();
    EXPECT_TRUE(copy->finish());
    EXPECT_EQ(viewer->selectedNames(), Names{"a"});
    copy->release();
}

TEST_F(GSelectManipulatorTest, WithoutABandNothingIsTracked)
{
    // Built without a viewer or a press point, so track has to answer false before it needs
    // either.
    GSelectManipulator empty;
    EXPECT_FALSE(empty.track());
}

}  // namespace
