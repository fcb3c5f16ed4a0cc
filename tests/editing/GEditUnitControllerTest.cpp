// Edit units: their viewers (listed once, counted while listed, the one with
// the focus first), the tool copies they hand out, the messages they relay
// and the frame that makes them current.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"

using namespace editortest;

namespace {

// A viewer whose answer to any message is set by the test.
class AnsweringViewer : public editingtest::RectangleViewer
{
public:
    // The name identifies the viewer in the log. The log is only pointed to, so it has to outlive
    // the viewer.
    AnsweringViewer(const char* name, Log* log, int32 answer)
        : RectangleViewer(URect(0, 0, 50, 50), name), log(log), answer(answer)
    {
        setFocusable(true);
    }
    // Logs before answering, so the log shows every viewer that was asked, in order, including
    // those that answer 0.
    int32 notify(FMessage*) override
    {
        log->push_back(getName().text());
        return answer;
    }
    Log* log;
    int32 answer;
};

// Reads the count through a matching pair of calls: with one reference, addRef makes it 2 and
// release returns the 1 that is left. The caller must hold a reference, or the release would
// destroy the object.
int32 refCount(CmObject* object)
{
    object->addRef();
    return object->release();
}

}  // namespace

TEST(GEditUnitControllerTest, ViewersAreListedOnceAndCountedWhileListed)
{
    GEditUnitController unit;
    auto* viewer = new editingtest::RectangleViewer(URect(0, 0, 10, 10));
    unit.addViewer(viewer);
    unit.addViewer(viewer);
    EXPECT_EQ(unit.countViewers(), 1);
    EXPECT_EQ(viewer->getEditController(), &unit);
    // One reference is the test's and one the unit's; a second listing would have made it 3.
    EXPECT_EQ(refCount(viewer), 2);

    GEditUnitController other;
    // Removing a viewer from a unit that does not list it must leave the viewer's link to its real
    // unit alone.
    other.removeViewer(viewer);  // not listed there: nothing changes
    EXPECT_EQ(viewer->getEditController(), &unit);

    unit.removeViewer(viewer);
    EXPECT_EQ(unit.countViewers(), 0);
    EXPECT_EQ(viewer->getEditController(), nullptr);
    EXPECT_EQ(refCount(viewer), 1);
    viewer->release();
}

TEST(GEditUnitControllerTest, AUnitReleasesItsViewersAndToolsOnce)
{
    auto* viewer = new editingtest::RectangleViewer(URect(0, 0, 10, 10));
    auto* tool = new ArrowTool;
    {
        auto* unit = new GEditUnitController;
        unit->addViewer(viewer);
        // The tool now has two references. addTool takes over one of them, and the other keeps the
        // tool alive for the checks after the unit is gone.
        tool->addRef();  // the test's own
        unit->addTool(tool);
        unit->setTool(tool);
        EXPECT_EQ(unit->clone(), nullptr) << "a copy would release them again";
        unit->release();
    }
    // The unit clears the link in a viewer that outlives it, which would otherwise point to a
    // destroyed unit. The counts of 1 show that it gave back just what it held.
    EXPECT_EQ(viewer->getEditController(), nullptr);
    EXPECT_EQ(refCount(viewer), 1);
    EXPECT_EQ(refCount(tool), 1);
    viewer->release();
    tool->release();
}

TEST(GEditUnitControllerTest, ViewersThatTakeTheUnitsToolGetCopiesOfTheirOwn)
{
    GEditUnitController unit;
    editingtest::RectangleViewer taking(URect(0, 0, 10, 10), "taking");
    editingtest::RectangleViewer keeping(URect(0, 0, 10, 10), "keeping");
    // Only viewers with this option follow the unit's tool; the other one keeps the tool it was
    // given.
    taking.setOptions(GViewer::kTakesUnitTool);
    auto* own = new LineTool;
    keeping.setTool(own);
    // The viewer holds the tool from here on, and the pointer is used below only to compare
    // addresses.
    own->release();
    unit.addViewer(&taking);
    unit.addViewer(&keeping);

    auto* prototype = new PencilTool;
    // The unit's tool serves as a prototype: each viewer that takes it gets a separate object of
    // the same class.
    unit.setTool(prototype);
    ASSERT_NE(taking.getOwnTool(), nullptr);
    EXPECT_NE(taking.getOwnTool(), prototype);
    EXPECT_TRUE(taking.getOwnTool()->isA("PencilTool"));
    EXPECT_EQ(keeping.getOwnTool(), own);

    // A viewer joining later gets a copy too.
    editingtest::RectangleViewer late(URect(0, 0, 10, 10), "late");
    late.setOptions(GViewer::kTakesUnitTool);
    unit.addViewer(&late);
    ASSERT_NE(late.getOwnTool(), nullptr);
    EXPECT_NE(late.getOwnTool(), taking.getOwnTool());

    // Clearing the unit's tool also removes the copies, in the late viewer too.
    unit.setTool(nullptr);
    EXPECT_EQ(taking.getOwnTool(), nullptr);
    EXPECT_EQ(late.getOwnTool(), nullptr);
    EXPECT_EQ(keeping.getOwnTool(), own);
    // setTool adds a reference of its own and drops it again, in contrast to addTool, which takes
    // over the caller's. So just the test's reference is left.
    EXPECT_EQ(refCount(prototype), 1);
    prototype->release();
}

TEST(GEditUnitControllerTest, MessagesGoToTheCurrentViewerFirst)
{
    struct Case
    {
        const char* what;
        int32 first, second, third;
        int32 answer;
        Log reached;
    };
    // "one" is current; 1 or -1 ends the relay, 2 is kept while the rest
    // still hear the message.
    const Case cases[] = {
        {"the current viewer handles it", 1, 0, 0, 1, {"one"}},
        {"the current viewer refuses", -1, 1, 1, -1, {"one"}},
        {"a later viewer handles it", 0, 1, 0, 1, {"one", "two"}},
        {"2 stays while the others still hear it", 2, 1, -1, 2, {"one", "two", "three"}},
        {"nobody handles it", 0, 0, 0, 0, {"one", "two", "three"}},
    };
    for (const Case& c : cases)
    {
        Log log;
        GEditUnitController unit;
        AnsweringViewer one("one", &log, c.first);
        AnsweringViewer two("two", &log, c.second);
        AnsweringViewer three("three", &log, c.third);
        // "two" is added first, so the expected order one, two, three arises only because
        // setCurrentViewer moves "one" to the front.
        unit.addViewer(&two);
        unit.addViewer(&one);
        unit.addViewer(&three);
        unit.setCurrentViewer(&one);
        FMessage message("Custom");
        EXPECT_EQ(unit.notify(&message), c.answer) << c.what;
        EXPECT_EQ(log, c.reached) << c.what;
    }
}

TEST(GEditUnitControllerTest, IdleAndContextMenuReachNoViewer)
{
    Log log;
    GEditUnitController unit;
    // The viewer would log the message and answer 1. The empty log therefore shows that the unit
    // answers both messages itself, 1 for "Idle" and 0 for "ContextMenu".
    AnsweringViewer one("one", &log, 1);
    unit.addViewer(&one);
    FMessage idle("Idle");
    FMessage menu("ContextMenu");
    EXPECT_EQ(unit.notify(&idle), 1);
    EXPECT_EQ(unit.notify(&menu), 0);
    EXPECT_TRUE(log.empty());
}

TEST(GEditUnitControllerTest, TheCurrentViewerIsTheLastFocusedThatCanTakeInput)
{
    Log log;
    GEditUnitController unit;
    AnsweringViewer one("one", &log, 0);
    AnsweringViewer two("two", &log, 0);
    unit.addViewer(&one);
    unit.addViewer(&two);
    // As long as no viewer has been made current, the first one listed counts as current.
    EXPECT_EQ(unit.getCurrentViewer(), &one);
    unit.setCurrentViewer(&two);
    EXPECT_EQ(unit.getViewer(0), &two);
    EXPECT_EQ(unit.getCurrentViewer(), &two);
    // A disabled viewer is passed over but keeps its place: "two" is still at index 0 further
    // down.
    two.setEnabled(false);
    EXPECT_EQ(unit.getCurrentViewer(), &one);

    AnsweringViewer stranger("stranger", &log, 0);
    // Making an unlisted viewer current neither adds it nor reorders the list, so index 2 stays
    // empty.
    unit.setCurrentViewer(&stranger);
    EXPECT_EQ(unit.getViewer(0), &two);
    EXPECT_EQ(unit.getViewer(2), nullptr);
}

TEST(GEditUnitControllerTest, AClickIntoTheFrameMakesItsUnitCurrent)
{
    GEditController editor;
    auto* first = new GEditUnitController;
    auto* second = new GEditUnitController;
    editor.addUnit(first);
    editor.addUnit(second);
    // The first unit added becomes current by itself; adding the second does not change that.
    EXPECT_EQ(editor.getCurrentUnit(), first);
    EXPECT_TRUE(first->isActive());
    {
        // The frame registers itself with the unit it is given and reaches the editor through that
        // unit. The inner block ends its life before the last check.
        GEditFrame frame(URect(0, 0, 100, 100), second);
        EXPECT_EQ(second->getFrame(), &frame);
        EXPECT_EQ(frame.getEditor(), &editor);
        frame.onMouseDown(UPoint(5, 5));
        EXPECT_EQ(editor.getCurrentUnit(), second);
        EXPECT_FALSE(first->isActive());
    }
    EXPECT_EQ(second->getFrame(), nullptr) << "a frame that goes away is forgotten";
}
