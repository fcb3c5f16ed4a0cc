// The select tool on a viewer of rectangles: clicks with and without
// modifier keys, drags of the selection, double clicks that open, and the
// rubber band on empty space. Presses run through the headless event glue,
// so the tool's double-click and drag questions see real mouse events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GAction.h"
#include "core/FMessage.h"
#include "editing/GEditModifiers.h"
#include "editing/GSelectTool.h"
#include "editing/RectangleViewer.h"
#include "editing/UDragPack.h"
#include "gui/EventGlueTestSupport.h"
#include "gui/WindowEventsTestSupport.h"
#include "gui/controls/ControlTestSupport.h"
#include "platform/window/DragAndDrop.h"
#include "gui/bitmaps/UCursor.h"

namespace tp = tw::platform;
using HW = tp::HeadlessWindowing;
using editingtest::RectangleViewer;
using Names = std::vector<std::string>;

namespace {

// Three rectangles a, b, c in a row; logs the "Edit" "Open" requests it is
// sent and answers them as told.
class ClickViewer : public RectangleViewer
{
public:
    ClickViewer() : RectangleViewer(URect(0, 0, 200, 100))
    {
        addRectangle("a", URect(0, 0, 10, 10));
        addRectangle("b", URect(20, 0, 30, 10));
        addRectangle("c", URect(40, 0, 50, 10));
    }
    // Only records the object and a line in the log that the selection notices also go to, so a
    // test can check the order of the two. The cast relies on the viewer holding nothing but test
    // rectangles.
    void setCurrentObject(CmObject* object) override
    {
        currentObject = object;
        log.push_back(object ? "current " + static_cast<editingtest::TestRectangle*>(object)->name
                             : std::string("current none"));
    }
    // Catches only an "Interpret" message whose action is "Edit" "Open" and answers it with
    // openAnswer. Other messages, including other actions, go on to the base class, so the
    // selection notices still work.
    int32 notify(FMessage* message) override
    {
        if (message->is("Interpret"))
        {
            auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
            if (std::string(action->getCategory()) == "Edit" && std::string(action->getName()) == "Open")
            {
                CmObject* object = action->getObject("Object");
                // "-" marks a request that came without an "Object" attribute, which keeps it
                // apart from no request at all, where opened stays empty.
                opened.push_back(object ? static_cast<editingtest::TestRectangle*>(object)->name : "-");
                return openAnswer;
            }
        }
        return RectangleViewer::notify(message);
    }
    // Replaces the selection through the viewer itself, so this may write to the log too. Tests
    // that compare the log clear it after this call.
    void setSelectionTo(const Names& names)
    {
        getSelection()->removeAll();
        for (const std::string& name : names)
            select(name.c_str());
    }
    Names opened;
    int32 openAnswer = 1;
};

class GSelectToolTest : public EventGlueFixture
{
protected:
    void SetUp() override
    {
        EventGlueFixture::SetUp();
        viewer = new ClickViewer;
        tool = new GSelectTool;
        viewer->setTool(tool);
    }
    // The tool is taken off the viewer before the references of both are given up. The key
    // modifiers are static state of UController and would otherwise stay held in the next test.
    void TearDown() override
    {
        viewer->setTool(nullptr);
        tool->release();
        viewer->release();
        UController::setKeyModifiers(0);
        EventGlueFixture::TearDown();
    }

    // A press at a point of the viewer with the keys held; dragged: the
    // mouse moves with the button held, else it is released at once.
    bool press(const UPoint& point, int32 modifiers, bool dragged, int32 clicks = 1)
    {
        // The viewer is in no window here, so its own point serves unchanged as the global one.
        const tp::ShortPoint global{.v = int16(point.v), .h = int16(point.h)};
        HW::postMouse(tp::kEventMouseDown, global, 1, 0);
        drain();
        if (dragged)
        {
            controller->setDragDelay(0);
            // Not drained, unlike the events of a click: the move has to be still waiting in the
            // queue when onMouseDown asks whether the mouse is being dragged.
            HW::postMouse(tp::kEventMouseDragged, {.v = int16(point.v + 8), .h = int16(point.h + 8)}, 1, 0);
        }
        else
        {
            // Posted and drained before onMouseDown, so the button is already up when the tool
            // asks and the press counts as a click.
            HW::postMouse(tp::kEventMouseUp, global, 1, 0);
            drain();
        }
        // Keys and click count are set by hand after the last drain, so that handling the posted
        // events cannot change them before the tool reads them. A double click therefore needs one
        // posted press with clicks set to 2, not two presses.
        UController::setKeyModifiers(modifiers);
        controller->setClickCount(clicks);
        controller->resetDoubleClick();
        // A drag's tracking loop (the drag itself, or a rubber band) ends
        // when the button is released on the event clock.
        controltest::Script release;
        // Must be scheduled before onMouseDown, because that call does not return until its
        // tracking loop has seen the button go up.
        if (dragged)
            release.at(0.05, [global] { HW::postMouse(tp::kEventMouseUp, global, 1, 0); });
        const bool handled = viewer->onMouseDown(point);
        // Drops events the tool did not take, so that the next case of a table starts with an
        // empty queue.
        tp::flushEventQueue();
        return handled;
    }

    ClickViewer* viewer = nullptr;
    GSelectTool* tool = nullptr;
};

// One bit for each key, so held keys combine with |: shift and command together are 1 | 4 = 5.
constexpr int32 kShift = 1;
constexpr int32 kOption = 2;
constexpr int32 kCommand = 4;
// The middles of the rectangles: b runs from 20 to 30 across and from 0 to 10 down, which gives
// (25, 5). kNowhere lies inside the 200 by 100 viewer but right of c, which ends at 50.
const UPoint kAtA(5, 5);
const UPoint kAtB(25, 5);
const UPoint kAtC(45, 5);
const UPoint kNowhere(100, 50);

}  // namespace

TEST_F(GSelectToolTest, ClicksSelectToggleOrKeepBySelectionKeysAndDragging)
{
    struct Case
    {
        const char* what;
        Names before;
        int32 modifiers;
        UPoint point;
        bool dragged;
        Names after;
    };
    // The same press can end in two ways. With a and b selected, a plain press on a leaves only a
    // when the button is released, but keeps both when the mouse is dragged, so that several
    // objects can be dragged together. A press on the unselected c selects c alone in both
    // situations, as there is no selection under the mouse to keep.
    const Case cases[] = {
        {"plain click selects", {}, 0, kAtA, false, {"a"}},
        {"plain click on one of several, released", {"a", "b"}, 0, kAtA, false, {"a"}},
        {"plain click on one of several, dragged", {"a", "b"}, 0, kAtA, true, {"a", "b"}},
        {"plain click on an unselected one, dragged", {"a", "b"}, 0, kAtC, true, {"c"}},
        {"shift adds", {"a"}, kShift, kAtB, false, {"a", "b"}},
        {"shift takes out", {"a", "b"}, kShift, kAtB, false, {"a"}},
        {"shift dragged leaves it to the band, which adds what it covers", {"a", "b"}, kShift, kAtC, true, {"a", "b", "c"}},
        {"command adds", {"a"}, kCommand, kAtB, false, {"a", "b"}},
        {"command takes out", {"a", "b"}, kCommand, kAtB, false, {"a"}},
        {"option selects only", {"a", "b"}, kOption, kAtB, false, {"b"}},
        {"shift and command select only", {"a", "b"}, kShift | kCommand, kAtC, false, {"c"}},
        {"option dragged on a selected one keeps", {"a", "b"}, kOption, kAtA, true, {"a", "b"}},
        {"option dragged on another selects it", {"a", "b"}, kOption, kAtC, true, {"c"}},
        {"plain click on empty space empties", {"a"}, 0, kNowhere, false, {}},
        {"shift on empty space keeps", {"a"}, kShift, kNowhere, false, {"a"}},
        {"command on empty space keeps", {"a"}, kCommand, kNowhere, false, {"a"}},
    };
    for (const Case& c : cases)
    {
        // The cases share one viewer, so each one sets up its full selection and relies on nothing
        // left by the case before.
        viewer->setSelectionTo(c.before);
        viewer->log.clear();
        press(c.point, c.modifiers, c.dragged);
        EXPECT_EQ(viewer->selectedNames(), c.after) << c.what;
        EXPECT_TRUE(viewer->opened.empty()) << c.what;
    }
}

// The log fixes the order: the current object is named first, then the change is announced, then
// reported. Two objects leave and one comes in, yet there is one pair of notices, not one for each
// object.
TEST_F(GSelectToolTest, ThePressNamesTheHitObjectAsCurrentAndAnnouncesTheChange)
{
    viewer->setSelectionTo({"a", "b"});
    viewer->log.clear();
    press(kAtC, 0, false);
    EXPECT_EQ(viewer->log, (Names{"current c", "selectionWillChange", "selectionChanged"}));

    // Selecting the only selected object again changes nothing.
    viewer->log.clear();
    // selectObject is called directly here, without a press that would lead the tool to its view,
    // so the view is set first. At this point c is the whole selection.
    tool->setView(viewer);
    tool->selectObject(viewer->findRectangle("c"), true);
    EXPECT_TRUE(viewer->log.empty());

    viewer->log.clear();
    press(kNowhere, 0, false);
    // Pressing empty space still names a current object, namely none, before the selection is
    // emptied.
    EXPECT_EQ(viewer->log, (Names{"current none", "selectionWillChange"}));
    EXPECT_TRUE(viewer->selectedNames().empty());
}

TEST_F(GSelectToolTest, ADoubleClickAsksToOpenNamingTheObjectOnlyWhenItIsAlone)
{
    struct Case
    {
        Names before;
        UPoint point;
        int32 answer;
        Names opened;
        Names after;
    };
    // The viewer's answer varies over 1, 0 and -1 to show that it has no influence on the
    // selection. In the second case a is hit while a and b are selected: the request carries no
    // object, hence "-", and both stay selected.
    const Case cases[] = {
        {{}, kAtA, 1, {"a"}, {"a"}},
        {{"a", "b"}, kAtA, 1, {"-"}, {"a", "b"}},  // stays a multiple selection
        {{"b"}, kAtA, 0, {"a"}, {"a"}},
        {{}, kAtB, -1, {"b"}, {"b"}},
    };
    for (const Case& c : cases)
    {
        viewer->setSelectionTo(c.before);
        viewer->opened.clear();
        viewer->openAnswer = c.answer;
        press(c.point, 0, false, 2);
        EXPECT_EQ(viewer->opened, c.opened);
        EXPECT_EQ(viewer->selectedNames(), c.after);
    }
}

// A single shift click on c would add it to a and b. With a click count of 2 the result is c
// alone, and no open request is sent.
TEST_F(GSelectToolTest, AShiftDoubleClickLeavesTheObjectAloneSelected)
{
    viewer->setSelectionTo({"a", "b"});
    press(kAtC, kShift, false, 2);
    EXPECT_EQ(viewer->selectedNames(), (Names{"c"}));
    EXPECT_TRUE(viewer->opened.empty());
}

TEST_F(GSelectToolTest, LeavingTheViewerPutsBackTheArrow)
{
    // Starts from a cursor other than 0, so that the 0 at the end can only come from the hover
    // call that reports the mouse outside.
    controller->setCursor(UCursor::getCursor(11), viewer);
    tool->trackHover(UPoint(1, 1), true);
    EXPECT_EQ(controller->getCursor(), 11);
    tool->trackHover(UPoint(1, 1), false);
    EXPECT_EQ(controller->getCursor(), 0);
}

namespace {

// The selection dragged over a window: what the package carries.
class SelectToolDragTest : public HandledWindowFixture
{
protected:
    // Notes what the drag package holds when it enters the viewer.
    class DragViewer : public ClickViewer
    {
    public:
        // Copies the values out during the call, because the tests look at them only after
        // startDrag has returned and the drag is over.
        bool onDragEnter(const UPoint&, UDragPack* drag) override
        {
            entered = true;
            refObject = drag->refObject;
            rect = drag->getRect();
            state = drag->getState();
            items = drag->getCount();
            return false;
        }
        // Tests assert this before reading the other fields, whose defaults could otherwise pass
        // for real values, such as a state of 0 for "no constraint".
        bool entered = false;
        CmObject* refObject = nullptr;
        URect rect;
        uint32 state = 0;
        int32 items = 0;
    };

    // A scripted drag names the window it enters, so here the viewer sits in a real one. The
    // window takes the viewer over, which is why TearDown releases only the tool. The drag script
    // is static state and is reset on both sides of a test.
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        tp::HeadlessDrag::reset();
        window = makeWindow(URect(100, 100, 400, 300));
        viewer = new DragViewer;
        window->addSubView(viewer);
        tool = new GSelectTool;
        viewer->setTool(tool);
    }
    void TearDown() override
    {
        viewer->setTool(nullptr);
        tool->release();
        tp::HeadlessDrag::reset();
        UController::setKeyModifiers(0);
        HandledWindowFixture::TearDown();
    }
    // Drags the selection from b into the viewer and out again.
    void dragFromB()
    {
        // The middle of b, turned into global coordinates in place. The mouse location has to be
        // set before the drag starts.
        UPoint at(25, 5);
        viewer->localToGlobal(at);
        controller->setMouseLocation(at);
        // 20 further both ways is (45, 25) in the viewer: still inside its 200 by 100 area, but
        // below the rectangles, which end at 10.
        const tp::ShortPoint where{.v = int16(at.v + 20), .h = int16(at.h + 20)};
        // Set before startDrag, which plays the steps. The last step cancels, so nothing is
        // dropped and the rectangles stay where they are for the next case.
        tp::HeadlessDrag::setScript({{tp::DragStep::Kind::Enter, window->getWindowRef(), where, 0},
                                     {tp::DragStep::Kind::Within, window->getWindowRef(), where, 0},
                                     {tp::DragStep::Kind::Cancel, window->getWindowRef(), where, 0}});
        tool->startDrag(viewer->findRectangle("b"));
    }

    DocWindow* window = nullptr;
    DragViewer* viewer = nullptr;
    GSelectTool* tool = nullptr;
};

}  // namespace

TEST_F(SelectToolDragTest, TheDragCarriesTheSelectionItsBoundsAndTheClickedObject)
{
    viewer->setSelectionTo({"a", "b"});
    dragFromB();
    ASSERT_TRUE(viewer->entered);
    EXPECT_EQ(viewer->refObject, viewer->findRectangle("b"));
    // The bounds around the whole selection, not just the clicked b: a covers 0 to 10 and b covers
    // 20 to 30, together 0 to 30 across.
    EXPECT_EQ(viewer->rect, URect(0, 0, 30, 10));
    EXPECT_GE(viewer->items, 1);
    EXPECT_NE(viewer->state & UDragPack::kCopyAllowed, 0u);
    EXPECT_EQ(viewer->state & UDragPack::kConstrainAlways, 0u);  // no key held
}

TEST_F(SelectToolDragTest, HoldingTheConstraintKeysFixesTheAxisOnEveryMove)
{
    // The program-wide "Drag & Drop" category, made or borrowed for the test.
    if (!GEditModifierPool::instance().findCategory("Drag & Drop"))
        GEditModifierPool::registerDragModifiers(kOption, 0, kCommand);
    GEditModifiers* category = GEditModifierPool::instance().findCategory("Drag & Drop");
    ASSERT_NE(category, nullptr);
    // The category belongs to the whole program, so its old combination is kept here and put back
    // at the end.
    const int32 before = category->getModifiers("Constraint Direction");
    category->setModifiers("Constraint Direction", kCommand);
    struct Case
    {
        int32 held;
        bool always;
    };
    // Further keys do not disturb the constraint: command with shift is 5, which still contains
    // the 4 that is asked for, while shift alone does not.
    const Case cases[] = {{0, false}, {kShift, false}, {kCommand, true}, {kCommand | kShift, true}};
    for (const Case& c : cases)
    {
        viewer->setSelectionTo({"b"});
        viewer->entered = false;
        UController::setKeyModifiers(c.held);
        dragFromB();
        ASSERT_TRUE(viewer->entered);
        EXPECT_EQ((viewer->state & UDragPack::kConstrainAlways) != 0, c.always) << c.held;
    }
    category->setModifiers("Constraint Direction", before);
}
