#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/GInterpreter.h"
#include "editing/GLineManipulator.h"
#include "editing/GManipulationHook.h"
#include "editing/GManipulator.h"
#include "editing/GNullManipulator.h"
#include "editing/GTool.h"
#include "editing/ManipulatorTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Logs each call with its name, the manipulator's state and the point.
class LoggingHook : public GManipulationHook
{
public:
    LoggingHook(const char* name, Log* log) : name(name), log(log) {}
    void onManipulation(GManipulator* manipulator, const UPoint& point) override
    {
        log->push_back(name + " " + std::to_string(manipulator->getState()) + " " + std::to_string(point.h) + "," +
                       std::to_string(point.v));
    }

private:
    std::string name;
    Log* log;
};

// A text hook whose source writes into the same log.
class LoggingTextHook : public GStringFeedbackManipHook
{
public:
    LoggingTextHook(Log* log) : GStringFeedbackManipHook(nullptr, false), log(log) {}
    void onManipulation(GManipulator* manipulator, const UPoint&) override
    {
        log->push_back("text " + std::to_string(manipulator->getState()));
    }

private:
    Log* log;
};

class GManipulatorTest : public editingtest::ManipulatorFixture
{
protected:
    Log log;
};

TEST_F(GManipulatorTest, HooksHearEveryStateInOrderAndTheViewerOnlyWhenAsked)
{
    auto* manipulator = new GManipulator(viewer, UPoint(5, 6), nullptr);
    EXPECT_EQ(manipulator->getState(), GManipulator::kBegin);
    EXPECT_EQ(manipulator->getOptions(), GManipulator::kBracket);
    manipulator->addHook(new LoggingHook("first", &log));
    manipulator->addHook(new LoggingTextHook(&log));
    manipulator->addHook(new LoggingHook("second", &log));
    manipulator->notifyHooks(UPoint(7, 8), GManipulator::kMoving, true);
    manipulator->notifyHooks(UPoint(9, 9), GManipulator::kEnd, false);
    EXPECT_EQ(log, (Log{"first 2 7,8", "text 2", "second 2 7,8", "first 3 9,9", "text 3", "second 3 9,9"}));
    EXPECT_EQ(viewer->states, (std::vector<int32>{2}));
    // Only text hooks hear the feedback switched off and on, and the state
    // comes back afterwards.
    log.clear();
    manipulator->notifyHooks(UPoint(9, 9), GManipulator::kBegin, false);
    log.clear();
    manipulator->updateStringFeedback(false, UPoint(1, 1));
    manipulator->updateStringFeedback(true, UPoint(1, 1));
    EXPECT_EQ(log, (Log{"text 3", "text 2"}));
    EXPECT_EQ(manipulator->getState(), GManipulator::kBegin);
    manipulator->release();
}

TEST_F(GManipulatorTest, TheBaseTracksAtOnceAndFinishesThroughItsInterpreter)
{
    struct Interpreter : GInterpreter
    {
        explicit Interpreter(int* deaths) : deaths(deaths) {}
        ~Interpreter() override { ++*deaths; }
        bool interpret(GManipulator*) override { return true; }
        int* deaths;
    };
    int deaths = 0;
    GManipulator plain;
    EXPECT_EQ(plain.getState(), 0);
    EXPECT_EQ(plain.getOptions(), 0);
    EXPECT_TRUE(plain.track());
    EXPECT_FALSE(plain.finish());
    EXPECT_TRUE(plain.snapEnabled());
    {
        GManipulator owning(viewer, UPoint(0, 0), nullptr);
        owning.setInterpreter(new Interpreter(&deaths));
        EXPECT_TRUE(owning.finish());
        owning.setInterpreter(new Interpreter(&deaths));  // the first goes
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
    Interpreter kept(&deaths);
    {
        GManipulator lending(viewer, UPoint(0, 0), nullptr);
        lending.setInterpreter(&kept, false);
        EXPECT_TRUE(lending.finish());
    }
    EXPECT_EQ(deaths, 2);
}

TEST_F(GManipulatorTest, ANullManipulatorAnswersWhetherTheClickWasHandledThroughEitherFace)
{
    for (bool handled : {true, false})
    {
        SCOPED_TRACE(handled);
        auto* manipulator = new GNullManipulator(handled);
        EXPECT_EQ(manipulator->getState(), handled ? 1 : 0);
        EXPECT_EQ(manipulator->getOptions(), handled ? GManipulator::kBracket : 0);
        EXPECT_TRUE(manipulator->track());
        EXPECT_EQ(manipulator->finish(), handled);
        ASSERT_NE(manipulator->getInterpreter(), nullptr);
        EXPECT_EQ(manipulator->getInterpreter()->interpret(manipulator), handled);
        auto* copy = static_cast<GNullManipulator*>(manipulator->clone());
        manipulator->release();
        // The copy answers through its own face, not the released original's.
        EXPECT_EQ(copy->getInterpreter(), static_cast<GInterpreter*>(copy));
        EXPECT_EQ(copy->getInterpreter()->interpret(copy), handled);
        copy->release();
    }
}

TEST_F(GManipulatorTest, ACopyKeepsSettingsAndAttributesAndSharesItsHooksCounted)
{
    CmObject context;
    auto* manipulator = new GManipulator(viewer, UPoint(3, 4), &context);
    FAttributeList::setInt(manipulator->getAttributes().cell(), "Kind", 7);
    auto* hook = new LoggingHook("hook", &log);
    manipulator->addHook(hook);
    manipulator->notifyHooks(UPoint(1, 1), GManipulator::kMoving, false);
    auto* copy = static_cast<GManipulator*>(manipulator->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getView(), viewer);
    EXPECT_EQ(copy->getContext(), &context);
    EXPECT_EQ(copy->getStartPoint().h, 3);
    EXPECT_EQ(copy->getState(), GManipulator::kMoving);
    EXPECT_EQ(copy->getOptions(), GManipulator::kBracket);
    FStringIDAttribute* kind = FAttributeList::find(copy->getAttributes().cell(), "Kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(copy->countHooks(), 1);
    EXPECT_EQ(copy->getHook(0), hook);
    EXPECT_EQ(copy->getOverlay().getWindow(), nullptr);
    // Either may go first: the hook lives until the last of them.
    manipulator->release();
    log.clear();
    copy->notifyHooks(UPoint(2, 2), GManipulator::kEnd, false);
    EXPECT_EQ(log, Log{"hook 3 2,2"});
    copy->release();
}

// The whole road of a mouse press: the viewer's tool makes the
// manipulation, the viewer tracks it and finishes it through the tool.
TEST_F(GManipulatorTest, AMousePressInTheViewerRunsTheToolsManipulationToItsAction)
{
    struct LineTool : GTool
    {
        GManipulator* createManipulator(GViewer* in, const UPoint& point) override
        {
            return new GLineManipulator(in, point);
        }
    };
    struct NullTool : GTool
    {
        explicit NullTool(bool handled) : handled(handled) {}
        GManipulator* createManipulator(GViewer*, const UPoint&) override { return new GNullManipulator(handled); }
        bool handled;
    };
    auto* tool = new LineTool;
    viewer->setTool(tool);
    tool->release();
    EXPECT_TRUE(drag(viewer, UPoint(40, 40), path({UPoint(20, 90)}), [&] { return viewer->onMouseDown(UPoint(40, 40)); }));
    ASSERT_EQ(viewer->lines.size(), 1u);
    EXPECT_TRUE(editingtest::samePoint(viewer->lines[0].start, UPoint(20, 90)));
    for (bool handled : {true, false})
    {
        auto* null = new NullTool(handled);
        viewer->setTool(null);
        null->release();
        EXPECT_EQ(viewer->onMouseDown(UPoint(40, 40)), handled);
    }
    viewer->setTool(nullptr);
}

}  // namespace
