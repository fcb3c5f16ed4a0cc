/*
 * Drives GViewer through viewers and tools that write what happens to them into one shared log, so
 * that a test can compare the exact order of calls. A mouse press reaches a viewer, which takes
 * its own tool or an enclosing viewer's, has a manipulator made, tracks it, finishes it and then
 * announces the end through notify. The remaining tests send messages, drops and packages straight
 * to a viewer, or join viewers in an edit unit and watch one react to the other. Tools are counted
 * objects: a test gives up its own reference after setTool, and the viewer's reference keeps the
 * tool usable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GAction.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "core/GModel.h"
#include "editing/GEditController.h"
#include "editing/GEditUnitController.h"
#include "editing/GInterpreter.h"
#include "editing/GManipulator.h"
#include "editing/GSelection.h"
#include "editing/GTool.h"
#include "editing/GViewer.h"
#include "editing/UCrossHairCursor.h"
#include "editing/UDragPack.h"
#include "frame/UController.h"

namespace {

using Log = std::vector<std::string>;

// A manipulation whose tracking and finishing answer what the test says.
class ScriptedManipulator : public GManipulator
{
public:
    ScriptedManipulator(Log* log, bool tracks, bool finishes, int32 options)
        : GManipulator(nullptr, options), log(log), tracks(tracks), finishes(finishes)
    {
    }
    bool track() override
    {
        log->push_back("track");
        return tracks;
    }
    bool finish() override
    {
        log->push_back("finish");
        return finishes;
    }

private:
    // Borrowed, not owned: the log has to outlive the manipulator.
    Log* log;
    bool tracks;
    bool finishes;
};

class ScriptedTool : public GTool
{
public:
    ScriptedTool(Log* log, int32 selectionKinds = 0) : GTool(0, selectionKinds), log(log) {}
    GManipulator* createManipulator(GViewer* viewer, const UPoint& point) override
    {
        // Logged before makes is looked at, so a refused creation leaves its entry too.
        log->push_back("create " + std::string(viewer->getName().text()) + " " + std::to_string(point.h) + "," +
                       std::to_string(point.v));
        return makes ? new ScriptedManipulator(log, tracks, finishes, options) : nullptr;
    }

    // Tests change these fields between clicks. A manipulator copies the values when it is made,
    // so a change counts from the next click on.
    Log* log;
    bool makes = true;
    bool tracks = true;
    bool finishes = true;
    int32 options = 0;
};

// Logs the messages it is sent and answers "Interpret" as told.
class LoggingViewer : public GViewer
{
public:
    LoggingViewer(const URect& frame, const char* name, Log* log) : GViewer(frame, nullptr), log(log)
    {
        setName(name);
    }
    int32 notify(FMessage* message) override
    {
        // "Interpret" stops here and never reaches GViewer::notify, so interpretAnswer alone
        // decides what the sender hears.
        if (message->is("Interpret"))
        {
            auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
            std::string line = std::string("interpret ") + action->getName();
            // The suffix lets a test tell a light duplicate from a full one by the log line alone.
            if (action->getInt("LightCopy"))
                line += " light";
            log->push_back(line);
            return interpretAnswer;
        }
        // A tool's "ToolConfigure" on installation is the tools' own concern.
        if (!message->is("CanInterpret") && !message->is("ToolConfigure"))
            log->push_back(std::string("notify ") + message->getID());
        // The base class still handles the messages that were logged, as well as the two kinds
        // left out of the log.
        return GViewer::notify(message);
    }
    void selectionWillChange(GSelection*) override { log->push_back("will change"); }

    Log* log;
    int32 interpretAnswer = 1;
};

class GViewerTest : public ::testing::Test
{
protected:
    // The modifiers are static state of UController, so they would otherwise carry over into the
    // next test.
    ~GViewerTest() override { UController::setKeyModifiers(0); }

    // Asks by way of the virtual notify, as a real sender would. LoggingViewer keeps
    // "CanInterpret" out of the log, so asking does not disturb a later comparison. The action and
    // the message live on the stack for the length of the call.
    int32 canInterpret(GViewer& viewer, const char* category, const char* name)
    {
        GAction action(category, name);
        FMessage message("CanInterpret");
        message.setObjectAttr("Action", &action, 0);
        return viewer.notify(&message);
    }

    Log log;
};

}  // namespace

TEST_F(GViewerTest, AClickUsesTheEnclosingViewersToolAndIsNotHandledWithoutOne)
{
    auto* outer = new LoggingViewer(URect(0, 0, 200, 200), "outer", &log);
    auto* inner = new LoggingViewer(URect(10, 10, 110, 110), "inner", &log);
    outer->addSubView(inner);
    // Neither viewer has a tool yet, so the press is refused and nothing is logged.
    EXPECT_FALSE(inner->onMouseDown(UPoint(5, 5)));
    EXPECT_TRUE(log.empty());

    auto* tool = new ScriptedTool(&log);
    outer->setTool(tool);
    tool->release();
    // The inner viewer was given no tool of its own; this one is found through the viewer around
    // it.
    EXPECT_EQ(inner->getTool(), tool);
    EXPECT_TRUE(inner->onMouseDown(UPoint(5, 5)));
    // The tool belongs to the outer viewer, but the manipulator is made for the inner one, with
    // the point still in inner coordinates.
    EXPECT_EQ(log, (Log{"create inner 5,5", "track", "finish", "notify ManipulatorFinished"}));
    outer->release();
}

TEST_F(GViewerTest, AClickThatTracksNothingIsHandledButNotFinished)
{
    LoggingViewer viewer(URect(0, 0, 100, 100), "v", &log);
    auto* tool = new ScriptedTool(&log);
    // Tracking that answers false skips finish, yet the notification is still sent and the click
    // still counts as handled.
    tool->tracks = false;
    viewer.setTool(tool);
    tool->release();
    EXPECT_TRUE(viewer.onMouseDown(UPoint(1, 2)));
    EXPECT_EQ(log, (Log{"create v 1,2", "track", "notify ManipulatorFinished"}));

    log.clear();
    tool->tracks = true;
    tool->finishes = false;
    EXPECT_FALSE(viewer.onMouseDown(UPoint(1, 2)));  // the finish step's answer
    // Without a manipulator there is nothing to run, so the click is reported as not handled.
    tool->makes = false;
    EXPECT_FALSE(viewer.onMouseDown(UPoint(1, 2)));
}

TEST_F(GViewerTest, TheEditorIsToldWhileABracketedManipulationTracks)
{
    GEditController editor;
    GEditUnitController unit(&editor);
    // Looks at the editor from inside track, because the bracket is closed again by the time
    // onMouseDown returns.
    struct Watching : ScriptedManipulator
    {
        Watching(Log* log, GEditController* editor) : ScriptedManipulator(log, true, true, kBracket), editor(editor) {}
        bool track() override
        {
            sawBracket = editor->isManipulating();
            return ScriptedManipulator::track();
        }
        GEditController* editor;
        bool sawBracket = false;
    };
    struct Tool : GTool
    {
        GManipulator* createManipulator(GViewer*, const UPoint&) override
        {
            made = new Watching(log, editor);
            // This extra reference keeps the manipulator alive after the click so that sawBracket
            // can still be read. The test gives it back below.
            made->addRef();
            return made;
        }
        Log* log = nullptr;
        GEditController* editor = nullptr;
        Watching* made = nullptr;
    };
    LoggingViewer viewer(URect(0, 0, 100, 100), "v", &log);
    // The unit ties the viewer to the editor; through it the viewer can report the bracket.
    unit.addViewer(&viewer);
    auto* tool = new Tool;
    tool->log = &log;
    tool->editor = &editor;
    viewer.setTool(tool);
    EXPECT_TRUE(viewer.onMouseDown(UPoint(1, 1)));
    ASSERT_NE(tool->made, nullptr);
    EXPECT_TRUE(tool->made->sawBracket);
    EXPECT_FALSE(editor.isManipulating());
    tool->made->release();
    tool->release();
    // The viewer is a local declared after the unit and is destroyed first, so it is taken out
    // while both still exist.
    unit.removeViewer(&viewer);
}

TEST_F(GViewerTest, AnInterpreterFinishesInsteadOfTheViewer)
{
    // Answers false while the manipulator's own finish would answer true, so the result of the
    // click shows which of the two was asked.
    struct Interpreter : GInterpreter
    {
        bool interpret(GManipulator*) override { return answer; }
        bool answer = false;
    };
    struct Tool : ScriptedTool
    {
        using ScriptedTool::ScriptedTool;
        GManipulator* createManipulator(GViewer* viewer, const UPoint& point) override
        {
            GManipulator* made = ScriptedTool::createManipulator(viewer, point);
            // The result is used unchecked, which relies on makes keeping its default of true.
            made->setInterpreter(new Interpreter);
            return made;
        }
    };
    LoggingViewer viewer(URect(0, 0, 100, 100), "v", &log);
    auto* tool = new Tool(&log);
    viewer.setTool(tool);
    tool->release();
    EXPECT_FALSE(viewer.onMouseDown(UPoint(3, 4)));
    // Tracking succeeded, but there is no "finish" entry: the interpreter took that step over.
    EXPECT_EQ(log, (Log{"create v 3,4", "track", "notify ManipulatorFinished"}));
}

TEST_F(GViewerTest, ANestedViewerTakesTheClickInItsOwnCoordinates)
{
    // Hands itself to the tool, which is why the log names the inner viewer although the outer one
    // owns the tool and receives the press.
    struct Nested : LoggingViewer
    {
        using LoggingViewer::LoggingViewer;
        GManipulator* createManipulator(GTool* tool, const UPoint& point) override
        {
            return tool->createManipulator(this, point);
        }
    };
    // Only shown views take clicks: a root that counts as shown holds them.
    struct ShownRoot : UView
    {
        ShownRoot() : UView(URect(0, 0, 300, 300)) {}
        CmObject* clone() const override { return nullptr; }
        bool isVisible() override { return true; }
    };
    auto* root = new ShownRoot;
    auto* outer = new LoggingViewer(URect(20, 20, 220, 220), "outer", &log);
    auto* inner = new Nested(URect(50, 60, 150, 160), "inner", &log);
    root->addSubView(outer);
    outer->addSubView(inner);
    auto* tool = new ScriptedTool(&log);
    outer->setTool(tool);
    tool->release();
    // The point is in the outer viewer's coordinates. The inner frame starts at 50,60, so 55,70
    // becomes 5,10; the outer viewer's own origin of 20,20 plays no part.
    EXPECT_TRUE(outer->onMouseDown(UPoint(55, 70)));
    // Stops the test here, since front must not be called on an empty log.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "create inner 5,10");
    log.clear();
    EXPECT_TRUE(outer->onMouseDown(UPoint(5, 5)));  // outside the nested viewer
    EXPECT_EQ(log.front(), "create outer 5,5");
    root->release();
}

TEST_F(GViewerTest, AToolForOtherSelectionsEmptiesAndReplacesTheSelection)
{
    // Only a tool of kind 2 replaces the selection, and kKeepSelection prevents even that. Kinds 1
    // and 0 leave it alone.
    struct Case
    {
        int32 kinds;
        int32 options;
        bool replaced;
    };
    for (const Case& c : {Case{2, 0, true}, Case{1, 0, false}, Case{0, 0, false}, Case{2, GViewer::kKeepSelection, false}})
    {
        log.clear();
        LoggingViewer viewer(URect(0, 0, 10, 10), "v", &log);
        viewer.setOptions(c.options);
        GModel model("m");
        GSelection* before = viewer.getSelection();
        // Holding the old selection keeps its address from being reused, so comparing pointers
        // below really tells whether a new one was made.
        before->addRef();
        before->add(&model);
        auto* tool = new ScriptedTool(&log, c.kinds);
        viewer.setTool(tool);
        tool->release();
        EXPECT_EQ(viewer.getSelection() != before, c.replaced) << c.kinds << " " << c.options;
        EXPECT_EQ(viewer.getSelection()->isEmpty(), c.replaced) << c.kinds << " " << c.options;
        // A replacement is announced exactly once, and a kept selection not at all.
        EXPECT_EQ(log, c.replaced ? Log{"will change"} : Log{}) << c.kinds << " " << c.options;
        EXPECT_TRUE(viewer.isFocusable());
        EXPECT_EQ(tool->getView(), &viewer);
        before->release();
    }
}

TEST_F(GViewerTest, EditCommandsFollowTheSelection)
{
    LoggingViewer viewer(URect(0, 0, 10, 10), "v", &log);
    // These two questions have to come before anything calls getSelection, which would create the
    // selection.
    EXPECT_EQ(canInterpret(viewer, "Edit", "Copy"), 0);  // no selection made yet
    EXPECT_EQ(canInterpret(viewer, "Edit", "Select None"), 0);
    EXPECT_EQ(canInterpret(viewer, "Edit", "Select All"), 1);  // made on demand
    GModel model("m");
    viewer.getSelection()->add(&model);
    for (const char* name : {"Copy", "Cut", "Delete", "Select None"})
        EXPECT_EQ(canInterpret(viewer, "Edit", name), 1) << name;
    EXPECT_EQ(canInterpret(viewer, "Edit", "Undo"), 0);
    // The category counts as well as the name: "Copy" is refused outside "Edit".
    EXPECT_EQ(canInterpret(viewer, "File", "Copy"), 0);
    FMessage bare("CanInterpret");
    // A question without an action is answered with -1, which keeps it apart from the 0 of a
    // refused command.
    EXPECT_EQ(viewer.notify(&bare), -1);
    FMessage other("Interpret");
    // The qualified call goes around LoggingViewer, which would answer "Interpret" itself.
    EXPECT_EQ(viewer.GViewer::notify(&other), 0);
}

TEST_F(GViewerTest, DroppingAnOwnDragMovesOrDuplicatesByTheModifiers)
{
    // Bit 2 turns a move into a duplicate, and bit 1 makes that duplicate light but does nothing
    // by itself: 1 moves, 2 duplicates, 3 duplicates light. Adding 4 to 3 changes nothing. In the
    // last row the action is sent but answered with 0, so the drop reports 0 rather than
    // kDropMoved.
    struct Case
    {
        int32 modifiers;
        int32 answer;
        const char* logged;
        int32 result;
    };
    const Case cases[] = {
        {0, 1, "interpret Move", GViewer::kDropMoved},
        {2, 1, "interpret Duplicate", GViewer::kDropCopied},
        {3, 1, "interpret Duplicate light", GViewer::kDropCopied},
        {3 | 4, 1, "interpret Duplicate light", GViewer::kDropCopied},
        {1, 1, "interpret Move", GViewer::kDropMoved},
        {0, 0, "interpret Move", 0},
    };
    for (const Case& c : cases)
    {
        log.clear();
        LoggingViewer viewer(URect(0, 0, 100, 100), "v", &log);
        viewer.interpretAnswer = c.answer;
        // Naming the viewer as the source is what makes this its own drag.
        UDragPack drag(nullptr, &viewer, 0);
        UController::setKeyModifiers(c.modifiers);
        EXPECT_EQ(viewer.onDrop(UPoint(10, 10), &drag), c.result) << c.modifiers;
        EXPECT_EQ(log, Log{c.logged}) << c.modifiers;
    }
    // A foreign drop is left to derived viewers.
    LoggingViewer source(URect(0, 0, 10, 10), "s", &log);
    LoggingViewer target(URect(0, 0, 10, 10), "t", &log);
    UDragPack drag(nullptr, &source, 0);
    EXPECT_EQ(target.onDrop(UPoint(1, 1), &drag), 0);
}

TEST_F(GViewerTest, PackagesAreAcceptedAsTheViewerSays)
{
    struct Picky : LoggingViewer
    {
        using LoggingViewer::LoggingViewer;
        // Compares identity and ignores the point. With wanted still null, no real object is
        // accepted.
        bool canAcceptObject(const UPoint&, CmObject* object) override { return object == wanted; }
        CmObject* wanted = nullptr;
    };
    GModel a("a");
    GModel b("b");
    Picky viewer(URect(0, 0, 10, 10), "v", &log);
    UDataPackage package;
    EXPECT_TRUE(viewer.canAcceptDrop(UPoint(), &package));  // empty and foreign
    package.add(&a);
    package.add(&b);
    EXPECT_FALSE(viewer.canAcceptDrop(UPoint(), &package));
    viewer.wanted = &a;
    // One acceptable object is enough: b is still refused, yet the package is taken.
    EXPECT_TRUE(viewer.canAcceptDrop(UPoint(), &package));

    // A selection in the package stands for its objects.
    LoggingViewer source(URect(0, 0, 10, 10), "s", &log);
    source.getSelection()->add(&b);
    UDataPackage carrying;
    carrying.add(source.getSelection());
    // The viewer still wants a, and the carried selection holds only b.
    EXPECT_FALSE(viewer.canAcceptDrop(UPoint(), &carrying));
    viewer.wanted = &b;
    EXPECT_TRUE(viewer.canAcceptDrop(UPoint(), &carrying));
    // Resolving changes the package itself: the selection is replaced by the object it held, so
    // the count stays 1 but the item is now b.
    EXPECT_TRUE(GViewer::resolveSelectionPackage(&carrying, &viewer));
    ASSERT_EQ(carrying.getCount(), 1);
    EXPECT_EQ(carrying.getItem(0, nullptr), &b);
}

TEST_F(GViewerTest, TheCrossHairIsMirroredInTheUnitAndNeverShownNested)
{
    GEditController editor;
    GEditUnitController unit(&editor);
    LoggingViewer one(URect(0, 0, 100, 100), "one", &log);
    LoggingViewer two(URect(0, 0, 100, 100), "two", &log);
    unit.addViewer(&one);
    unit.addViewer(&two);
    one.showCrossHair(UPoint(5, 6), nullptr, false, false);
    // The second viewer was never asked to show anything; its cross hair comes from sharing the
    // unit.
    ASSERT_NE(two.getCrossHair(), nullptr);
    EXPECT_TRUE(two.getCrossHair()->isMirrored());
    EXPECT_FALSE(one.getCrossHair()->isMirrored());
    one.moveCrossHair(UPoint(7, 8), nullptr, false);
    UPoint where;
    EXPECT_TRUE(two.getCrossHairPosition(where));
    EXPECT_EQ(where.h, 7);
    EXPECT_EQ(where.v, 8);
    // Hiding works from the mirrored side too and removes the cross hair from the viewer that
    // first showed it.
    two.hideCrossHair(false);
    EXPECT_EQ(one.getCrossHair(), nullptr);
    EXPECT_FALSE(one.getCrossHairPosition(where));

    auto* outer = new LoggingViewer(URect(0, 0, 100, 100), "outer", &log);
    auto* nested = new LoggingViewer(URect(0, 0, 50, 50), "nested", &log);
    outer->addSubView(nested);
    nested->showCrossHair(UPoint(1, 1), nullptr, false, true);
    // The same kind of call that worked for a viewer of its own does nothing for one inside
    // another viewer.
    EXPECT_EQ(nested->getCrossHair(), nullptr);
    outer->release();
    unit.removeViewer(&one);
    unit.removeViewer(&two);
}

TEST_F(GViewerTest, TheModelIsCountedAndObserved)
{
    auto* model = new GModel("m");
    {
        GViewer viewer(URect(0, 0, 10, 10), model);
        // One reference is the test's and one the viewer's.
        EXPECT_EQ(model->getRefCount(), 2);
        GModel other("o");
        viewer.setModel(&other);
        EXPECT_EQ(model->getRefCount(), 1);
        // The local model is destroyed before the viewer, so the viewer goes back to the first
        // model while both still exist.
        viewer.setModel(model);
        EXPECT_EQ(viewer.getModel(), model);
        EXPECT_EQ(viewer.clone(), nullptr);
    }
    // The viewer's destructor has given its reference back, leaving the test's.
    EXPECT_EQ(model->getRefCount(), 1);
    model->release();
}
