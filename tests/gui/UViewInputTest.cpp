/*
 * Checks how views convert coordinates, find the view under a point, pass mouse, key and
 * activation events through the tree, move the focus and scroll content into sight. Most tests
 * build a small tree of probes under a test root, call an entry point such as onMouseDown on the
 * root and compare the lines the probes wrote to a shared log. The order of those lines is the
 * order of dispatch, so an expected list also fixes who is asked first. Focus, mouse and cursor
 * state is read back from a controller created before the views. The last two tests use plain
 * views instead of the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/CmLinkedList.h"
#include "frame/UController.h"
#include "gui/ViewTestSupport.h"
#include "gui/controls/UScrollValue.h"
#include "gui/layout/UScrollView.h"
#include "gui/views/UWindow.h"

namespace {

using Lines = std::vector<std::string>;

// Keeps the mouse lines of the log in their order. rfind with position 0 is a starts-with test, so
// the lines of the root itself drop out. A test still clears the log between clicks, because the
// lines of an earlier click would match too.
Lines downs(const ViewLog& log)
{
    Lines lines;
    for (const std::string& line : log)
        if (line.rfind("root ", 0) != 0 && (line.find(" down") != std::string::npos || line.find(" outside") != std::string::npos ||
            line.find(" up") != std::string::npos))
            lines.push_back(line);
    return lines;
}

// A controller for the focus rule, and a shown root of 300 × 300.
struct InputFixture
{
    InputFixture()
    {
        // The root starts with the one reference that the destructor releases; probes added later
        // belong to their parents and go with it.
        root = new TestRoot(URect(0, 0, 300, 300), &log);
        root->handles = false;  // the root answers what its sub-views answer
    }
    // The body runs before the members are destroyed, so the views go while the controller and the
    // log they write to still exist.
    ~InputFixture() { root->release(); }
    InputFixture(const InputFixture&) = delete;
    InputFixture& operator=(const InputFixture&) = delete;

    // The new view's reference passes to the parent, so the returned pointer is borrowed and must
    // not be released. A later sibling lies in front of an earlier one. Insertion resets the
    // bounds to the full frame, so a test that wants a border calls setBounds after add.
    ProbeView* add(UView* parent, const URect& frame, const char* name)
    {
        auto* view = new ProbeView(frame, name, &log);
        parent->addSubView(view);
        return view;
    }
    // The button state has to be set first, because onMouseDown carries just the point. The
    // default of 1 moves the focus, while 4 in ThePrimaryClickMovesTheFocus does not. The result
    // of onMouseDown is dropped, so a test that needs it calls the root directly.
    void click(const UPoint& where, int32 buttons = 1)
    {
        controller.setMouseButtons(buttons, buttons);
        root->onMouseDown(where);
    }

    UController controller;
    ViewLog log;
    TestRoot* root;
};

// Frame and bounds together make a border: the frame is 100 × 50, and the bounds 8, 4, 92, 42
// leave a content area of 84 × 38. Local coordinates start at the corner of the content, frame
// coordinates at the corner of the frame, so the two differ by 8, 4.
TEST(UViewCoordinates, BordersAndOffsets)
{
    InputFixture f;
    ProbeView* outer = f.add(f.root, URect(20, 30, 220, 230), "outer");
    ProbeView* view = f.add(outer, URect(100, 100, 200, 150), "view");
    view->setBounds(URect(8, 4, 92, 42));

    EXPECT_EQ(view->getWidth(), 84);
    EXPECT_EQ(view->getHeight(), 38);
    URect r;
    view->getLocalRect(r);
    EXPECT_EQ(r, URect(0, 0, 84, 38));
    view->getFrameExtent(r);
    EXPECT_EQ(r, URect(0, 0, 100, 50));

    // The content area is half open: 83, 37 is its last point, while x 84 and y 38 are already
    // outside.
    for (const auto& [point, inside] : std::vector<std::pair<UPoint, bool>>{
             {UPoint(0, 0), true}, {UPoint(83, 37), true}, {UPoint(84, 0), false},
             {UPoint(0, 38), false}, {UPoint(-1, 5), false}, {UPoint(5, -1), false}})
        EXPECT_EQ(view->containsPoint(point), inside) << pointText(point);

    // Each conversion and its inverse: the start point there and back again
    // (the test root stands at 0, 0 of its screen).
    struct Conversion
    {
        const char* name;
        // Lambdas without a capture convert to plain function pointers, so one table can hold all
        // the pairs. Both directions change the point in place.
        void (*there)(ProbeView*, UPoint&);
        void (*back)(ProbeView*, UPoint&);
        UPoint start;
        const char* expected;
    };
    // Local 0, 0 is 8, 4 in the frame and 108, 104 in outer; outer stands at 20, 30, which gives
    // 128, 134 in the window. From the frame's corner the border is not added: 100, 100 and then
    // 120, 130.
    const Conversion conversions[] = {
        {"local/parent", [](ProbeView* v, UPoint& p) { v->localToParent(p); },
         [](ProbeView* v, UPoint& p) { v->parentToLocal(p); }, UPoint(0, 0), "108,104"},
        {"frame/parent", [](ProbeView* v, UPoint& p) { v->frameToParent(p); },
         [](ProbeView* v, UPoint& p) { v->parentToFrame(p); }, UPoint(0, 0), "100,100"},
        {"local/window", [](ProbeView* v, UPoint& p) { v->localToWindow(p); },
         [](ProbeView* v, UPoint& p) { v->windowToLocal(p); }, UPoint(0, 0), "128,134"},
        {"frame/window", [](ProbeView* v, UPoint& p) { v->frameToWindow(p); },
         [](ProbeView* v, UPoint& p) { v->windowToFrame(p); }, UPoint(0, 0), "120,130"},
        {"local/global", [](ProbeView* v, UPoint& p) { v->localToGlobal(p); },
         [](ProbeView* v, UPoint& p) { v->globalToLocal(p); }, UPoint(1, 1), "129,135"},
        {"frame/global", [](ProbeView* v, UPoint& p) { v->frameToGlobal(p); },
         [](ProbeView* v, UPoint& p) { v->globalToFrame(p); }, UPoint(0, 0), "120,130"},
    };
    for (const Conversion& c : conversions)
    {
        UPoint p = c.start;
        c.there(view, p);
        EXPECT_EQ(pointText(p), c.expected) << c.name;
        c.back(view, p);
        EXPECT_EQ(pointText(p), pointText(c.start)) << c.name;
    }

    // The mouse location is given in screen coordinates: 130, 140 less the content's corner at
    // 128, 134 leaves 2, 6.
    f.controller.setMouseLocation(UPoint(130, 140));
    UPoint mouse;
    view->getMousePosition(mouse);
    EXPECT_EQ(pointText(mouse), "2,6");
}

// clip shows 100 × 50 of what it holds. half starts at 50, 20 in it, so 50 × 30 of its own 100 ×
// 50 remain; gone starts at y 80, below the lower edge at 50. The results are in the view's own
// coordinates, hence the corner 0, 0.
TEST(UViewCoordinates, VisibleRectsAreClippedByEveryAncestor)
{
    InputFixture f;
    ProbeView* clip = f.add(f.root, URect(10, 10, 110, 60), "clip");
    ProbeView* half = f.add(clip, URect(50, 20, 150, 70), "half");
    ProbeView* gone = f.add(clip, URect(0, 80, 50, 120), "gone");
    URect r;
    EXPECT_TRUE(half->getVisibleRect(r));
    EXPECT_EQ(r, URect(0, 0, 50, 30));
    EXPECT_TRUE(half->getVisibleFrame(r));
    EXPECT_EQ(r, URect(0, 0, 50, 30));
    EXPECT_FALSE(gone->getVisibleRect(r));

    // Scrolled out of sight: no focus candidate although focusable.
    gone->setFocusable(true);
    half->setFocusable(true);
    // The two questions differ: acceptsFocus does not mind that the view is clipped away,
    // canTakeFocus does. The candidate searches below pass over gone as well.
    EXPECT_FALSE(gone->canTakeFocus());
    EXPECT_TRUE(gone->acceptsFocus());
    EXPECT_EQ(f.root->getFirstFocusCandidate(), half);
    EXPECT_EQ(f.root->getLastFocusCandidate(), half);
}

// hidden is added last and covers the whole root, so it would win these searches if hiding did not
// exclude it. At 60, 60 both back and front lie under the point, and front wins because it was
// added later.
TEST(UViewHitTest, FindsTheTopMostVisibleSubView)
{
    InputFixture f;
    ProbeView* back = f.add(f.root, URect(0, 0, 100, 100), "back");
    ProbeView* inner = f.add(back, URect(10, 10, 50, 50), "inner");
    ProbeView* front = f.add(f.root, URect(50, 50, 150, 150), "front");
    ProbeView* hidden = f.add(f.root, URect(0, 0, 300, 300), "hidden");
    hidden->hide();
    front->setEnabled(false);  // disabled views are still hit

    EXPECT_EQ(f.root->findSubViewAt(UPoint(60, 60), false), front);
    EXPECT_EQ(f.root->findSubViewAt(UPoint(20, 20), false), back);
    // With true the search goes down to the deepest view. Where no child of back lies under the
    // point, as at 5, 5, back itself is the answer, just as the root answers for a point that hits
    // none of its sub-views.
    EXPECT_EQ(f.root->findSubViewAt(UPoint(20, 20), true), inner);
    EXPECT_EQ(f.root->findSubViewAt(UPoint(5, 5), true), back);
    EXPECT_EQ(f.root->findSubViewAt(UPoint(100, 0), false), f.root);  // right edge excluded
    EXPECT_EQ(f.root->findSubViewAt(UPoint(299, 299), true), f.root);

    CmLinkedList deep;
    // The list runs from the outside in, so a view stands before what lies in it.
    f.root->collectViewsAt(UPoint(20, 20), deep, true);
    Lines names;
    for (int32 i = 0; i < deep.getCount(); i++)
        names.push_back(static_cast<UView*>(deep.at(i))->getName().text());
    EXPECT_EQ(names, (Lines{"root", "back", "inner"}));
    CmLinkedList flat;
    f.root->collectViewsAt(UPoint(60, 60), flat, false);
    EXPECT_EQ(flat.getCount(), 3);  // root, back, front
}

// declining lies in front and is asked first; its false answer passes the click on. The two views
// in between are skipped without a log line. Each view gets the point in its own coordinates: 20,
// 30 for bottom, but 10, 20 for declining, which starts at 10, 10.
TEST(UViewInput, MouseDownGoesTopMostFirstAndPassesOverDisabledAndHidden)
{
    InputFixture f;
    ProbeView* bottom = f.add(f.root, URect(0, 0, 100, 100), "bottom");
    ProbeView* disabled = f.add(f.root, URect(0, 0, 100, 100), "disabled");
    ProbeView* hidden = f.add(f.root, URect(0, 0, 100, 100), "hidden");
    ProbeView* declining = f.add(f.root, URect(10, 10, 60, 60), "declining");
    disabled->setEnabled(false);
    hidden->hide();
    declining->handles = false;
    f.log.clear();
    f.click(UPoint(20, 30));
    EXPECT_EQ(downs(f.log), (Lines{"declining down 10,20", "bottom down 20,30"}));
    (void)bottom;

    f.log.clear();
    f.root->setEnabled(false);
    EXPECT_FALSE(f.root->onMouseDown(UPoint(20, 30)));  // a disabled view dispatches nothing
    EXPECT_EQ(downs(f.log), (Lines{}));
}

// The point 102, 101 is 2, 1 in the frame of framed, short of the content corner at 8, 4. The view
// then gets an outside call in frame coordinates instead of a mouse down, and its answer decides
// whether the click goes on to below.
TEST(UViewInput, AClickInTheBorderGoesOutsideBoundsThenBelow)
{
    InputFixture f;
    ProbeView* below = f.add(f.root, URect(0, 0, 200, 200), "below");
    ProbeView* framed = f.add(f.root, URect(100, 100, 200, 150), "framed");
    framed->setBounds(URect(8, 4, 92, 42));
    f.log.clear();
    f.click(UPoint(102, 101));
    EXPECT_EQ(downs(f.log), (Lines{"framed outside 2,1", "below down 102,101"}));

    f.log.clear();
    framed->handlesOutside = true;
    f.click(UPoint(102, 101));
    EXPECT_EQ(downs(f.log), (Lines{"framed outside 2,1"}));
    (void)below;
}

TEST(UViewInput, ThePrimaryClickMovesTheFocus)
{
    InputFixture f;
    ProbeView* field = f.add(f.root, URect(0, 0, 100, 20), "field");
    ProbeView* other = f.add(f.root, URect(0, 50, 100, 70), "other");
    ProbeView* plain = f.add(f.root, URect(0, 100, 100, 120), "plain");
    field->setFocusable(true);
    other->setFocusable(true);

    f.click(UPoint(5, 5));
    EXPECT_EQ(UController::getFocusView(), field);
    EXPECT_TRUE(field->hasFocus());
    f.click(UPoint(5, 55), 4);  // secondary: the focus stays
    EXPECT_EQ(UController::getFocusView(), field);
    f.click(UPoint(5, 105));  // not focusable: the focus stays
    EXPECT_EQ(UController::getFocusView(), field);
    // Drops the lines of the earlier clicks, so the list below holds just the change from field to
    // other. The old view must hear of its loss before the new one hears of its gain.
    f.log.clear();
    f.click(UPoint(5, 55));
    EXPECT_EQ(UController::getFocusView(), other);
    Lines focusChanges;
    for (const std::string& line : f.log)
        if (line.find("lost") != std::string::npos || line.find("gained") != std::string::npos)
            focusChanges.push_back(line);
    EXPECT_EQ(focusChanges, (Lines{"field lost", "other gained"}));
    (void)plain;
}

// Both box and child lie under the first click and both are focusable, so the container must not
// pull the focus away from the child that was hit.
TEST(UViewInput, AFocusableContainerLeavesTheFocusOnTheClickedChild)
{
    InputFixture f;
    ProbeView* box = f.add(f.root, URect(50, 50, 250, 250), "box");
    ProbeView* child = f.add(box, URect(10, 10, 60, 30), "child");
    ProbeView* sibling = f.add(box, URect(10, 100, 60, 130), "sibling");
    box->setFocusable(true);
    child->setFocusable(true);
    f.controller.setFocusView(child);

    f.click(UPoint(65, 65));  // inside the child
    EXPECT_EQ(UController::getFocusView(), child);
    // 65, 155 is 15, 105 in box and lies on sibling, which is not focusable, so the focus goes to
    // the box around it.
    f.click(UPoint(65, 155));  // in the box, outside the focused child
    EXPECT_EQ(UController::getFocusView(), box);
    (void)sibling;
}

// Unlike a mouse down, a mouse up in the border gives no outside call and leaves no log line. For
// the content, 110, 110 less the frame's corner at 100, 100 and the border of 8, 4 gives 2, 6.
TEST(UViewInput, MouseUpNeedsOnlyTheContentArea)
{
    InputFixture f;
    ProbeView* target = f.add(f.root, URect(100, 100, 200, 150), "target");
    target->setBounds(URect(8, 4, 92, 42));
    ProbeView* off = f.add(f.root, URect(0, 0, 50, 50), "off");
    off->setEnabled(false);
    f.log.clear();
    EXPECT_TRUE(f.root->onMouseUp(UPoint(110, 110)));
    EXPECT_EQ(downs(f.log), (Lines{"target up 2,6"}));
    f.log.clear();
    EXPECT_FALSE(f.root->onMouseUp(UPoint(101, 101)));  // in the border: no one
    EXPECT_FALSE(f.root->onMouseUp(UPoint(10, 10)));    // disabled
    EXPECT_EQ(downs(f.log), (Lines{}));
}

// A parent comes before its sub-views and the front-most sibling before those behind it, so two,
// added last, and its inner come before one.
TEST(UViewInput, ActivationReachesEverySubViewTopDown)
{
    InputFixture f;
    f.add(f.root, URect(0, 0, 10, 10), "one");
    ProbeView* two = f.add(f.root, URect(0, 0, 10, 10), "two");
    f.add(two, URect(0, 0, 5, 5), "inner");
    f.log.clear();
    EXPECT_TRUE(f.root->onActivate(true));
    EXPECT_EQ(f.log, (ViewLog{"root activate", "two activate", "inner activate", "one activate"}));
    f.log.clear();
    two->setEnabled(false);
    // The qualified call bypasses the probe's override and runs the base class code directly. The
    // empty log then shows that inner was not reached.
    EXPECT_TRUE(two->UView::onActivate(false) == false);  // disabled: not forwarded
    EXPECT_TRUE(f.log.empty());
}

TEST(UViewInput, PageKeysStepTheNearestScrollView)
{
    InputFixture f;
    auto* scroller = new UScrollView(URect(0, 0, 200, 200));
    f.root->addSubView(scroller);
    // static_cast checks nothing: it relies on the scroll view having a UScrollValue as its
    // vertical value.
    auto* value = static_cast<UScrollValue*>(scroller->getVerticalScrollValue());
    value->setMax(100);
    value->setValue(50);
    value->setStep(10);
    ProbeView* content = f.add(scroller, URect(0, 0, 200, 400), "content");
    ProbeView* deep = f.add(content, URect(0, 0, 10, 10), "deep");

    struct Case
    {
        UKeyCode key;
        bool handled;
        int32 value;
    };
    // The cases run in this order on one scroll value, so each expected number builds on the one
    // before: 50 plus the step of 10 is 60, and 60 less 10 is 50 again. Keys that are not handled
    // must leave it there.
    const std::vector<Case> cases = {
        {UKeyCode(0, 16, 0), true, 60},                // PgDown
        {UKeyCode(0, 15, 0), true, 50},                // PgUp
        {UKeyCode(0, 16, UKeyCode::kShift), false, 50},  // any modifier: not ours
        {UKeyCode(0, 4, 0), false, 50},                // Return
        {UKeyCode('a', 0, 0), false, 50},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(deep->onKeyDown(c.key), c.handled) << int(c.key.virtualKey);
        EXPECT_EQ(value->getValue(), c.value);
    }
    ProbeView* outside = f.add(f.root, URect(0, 0, 10, 10), "outside");
    EXPECT_FALSE(outside->onKeyDown(UKeyCode(0, 16, 0)));  // no scroll view around
    EXPECT_EQ(deep->findScrollView(), scroller);
    EXPECT_EQ(outside->findScrollView(), nullptr);
}

TEST(UViewInput, FocusWalksVisitChildrenBeforeTheirParent)
{
    InputFixture f;
    // a { a1, a2 }, b, c { c1 }: forwards a1 a2 a b c1 c.
    ProbeView* a = f.add(f.root, URect(0, 0, 50, 50), "a");
    ProbeView* a1 = f.add(a, URect(0, 0, 10, 10), "a1");
    ProbeView* a2 = f.add(a, URect(10, 0, 20, 10), "a2");
    ProbeView* b = f.add(f.root, URect(60, 0, 100, 50), "b");
    ProbeView* c = f.add(f.root, URect(110, 0, 150, 50), "c");
    ProbeView* c1 = f.add(c, URect(0, 0, 10, 10), "c1");
    for (ProbeView* v : {a, a1, a2, b, c, c1})
        v->setFocusable(true);
    auto any = [](UView*, void*) { return true; };

    EXPECT_EQ(f.root->firstViewThat(any, nullptr), a1);
    EXPECT_EQ(f.root->lastViewThat(any, nullptr), c1);
    EXPECT_EQ(f.root->nextViewThat(any, nullptr, a1), a2);
    EXPECT_EQ(f.root->nextViewThat(any, nullptr, a2), a);
    EXPECT_EQ(f.root->nextViewThat(any, nullptr, a), b);  // a's children are not entered
    EXPECT_EQ(f.root->nextViewThat(any, nullptr, b), c1);
    EXPECT_EQ(f.root->nextViewThat(any, nullptr, c), nullptr);
    // Backwards the siblings are taken from last to first, but children still come before their
    // parent: c1 c b a2 a1 a. This is not the forward order reversed, as both directions go from
    // c1 to c.
    EXPECT_EQ(f.root->previousViewThat(any, nullptr, c1), c);
    EXPECT_EQ(f.root->previousViewThat(any, nullptr, c), b);
    EXPECT_EQ(f.root->previousViewThat(any, nullptr, b), a2);
    EXPECT_EQ(f.root->previousViewThat(any, nullptr, a1), a);
    EXPECT_EQ(f.root->previousViewThat(any, nullptr, a), nullptr);

    // The first view of each walk drops out, so the searches have to go one step further: from a1
    // to a2 forwards and from c1 to c backwards.
    a1->setEnabled(false);
    c1->hide();
    EXPECT_EQ(f.root->getFirstFocusCandidate(), a2);
    EXPECT_EQ(f.root->getLastFocusCandidate(), c);
}

TEST(UViewInput, ScrollingARectangleIntoView)
{
    // A scroll view of 100 pixels' height whose content view is scrolled by
    // 200 pixels: the content's visible rectangle is 200..300 locally.
    struct Case
    {
        const char* what;
        URect rect;
        bool changes;
        int32 value;
    };
    // The rectangle below ends at 320, 20 past the visible end, so 200 becomes 220. The one above
    // starts at 170, which becomes the value. The last is 150 high and cannot fit into 100: lining
    // up its end would give 300 and hide its start, so its start at 250 wins. One that sticks out
    // on both sides already fills the view, and nothing moves.
    const std::vector<Case> cases = {
        {"inside", URect(0, 210, 10, 290), false, 200},
        {"taller, both sides out", URect(0, 150, 10, 350), false, 200},
        {"below", URect(0, 280, 10, 320), true, 220},
        {"above", URect(0, 170, 10, 190), true, 170},
        {"below and taller", URect(0, 250, 10, 400), true, 250},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh tree for each case, since a value scrolled by one case would change the starting
        // point of the next.
        InputFixture f;
        auto* scroller = new UScrollView(URect(0, 0, 100, 100));
        f.root->addSubView(scroller);
        auto* value = static_cast<UScrollValue*>(scroller->getVerticalScrollValue());
        value->setMax(1000);
        value->setValue(200);
        ProbeView* content = f.add(scroller, URect(0, -200, 100, 800), "content");
        EXPECT_EQ(content->scrollRectIntoView(c.rect), c.changes);
        EXPECT_EQ(value->getValue(), c.value);
    }

    // In units of 10 pixels, from a child two levels below the scroll view.
    InputFixture f;
    auto* scroller = new UScrollView(URect(0, 0, 100, 100));
    f.root->addSubView(scroller);
    // One step of the vertical value now stands for 10 pixels, so the value 20 below matches the
    // same offset of 200 pixels.
    scroller->setScrollUnits(0, 10);
    auto* value = static_cast<UScrollValue*>(scroller->getVerticalScrollValue());
    value->setMax(100);
    value->setValue(20);
    ProbeView* content = f.add(scroller, URect(0, -200, 100, 800), "content");
    ProbeView* item = f.add(content, URect(0, 280, 100, 300), "item");
    // The point may lie outside the item, which is only 20 high. The 10 missing pixels make one
    // unit, so 20 becomes 21.
    EXPECT_TRUE(item->scrollPointIntoView(UPoint(0, 30)));  // content 310: 10 pixels below
    EXPECT_EQ(value->getValue(), 21);

    // Without a scroll view among its parents a view has nothing to move, and the call answers
    // false.
    ProbeView* lone = f.add(f.root, URect(0, 0, 10, 10), "lone");
    EXPECT_FALSE(lone->scrollRectIntoView(URect(0, 500, 10, 510)));
}

TEST(UViewInput, MouseTrackingAndCursorGoThroughTheController)
{
    InputFixture f;
    ProbeView* view = f.add(f.root, URect(0, 0, 10, 10), "view");
    view->setMouseTracking(true);
    EXPECT_TRUE(f.controller.isMouseTracking(view));
    view->setMouseTracking(false);
    EXPECT_FALSE(f.controller.isMouseTracking(view));
    view->setCursor(5);
    EXPECT_EQ(f.controller.getCursor(), 5);
    EXPECT_EQ(f.controller.getCursorOwner(), view);
    // A cursor of -1 gives the cursor up, and the controller then names no owner.
    view->setCursor(-1);
    EXPECT_EQ(f.controller.getCursorOwner(), nullptr);
    // Two different values show which argument getMouseButtons answers from: the second one, 5.
    f.controller.setMouseButtons(1, 5);
    EXPECT_EQ(UView::getMouseButtons(), 5);
}

}  // namespace

namespace {

// Positions add up along the parents: 5, 5 in panel and 10, 10 in the window make 15, 15, and the
// window's corner at 100, 100 makes 115, 115 on the screen.
TEST(UViewWindow, ViewsFindTheirWindowAndTheWindowKeepsTheFocusView)
{
    UController controller;
    auto* window = new UWindow(URect(100, 100, 300, 300), 0, "w");
    auto* panel = new UView(URect(10, 10, 110, 110), "panel");
    auto* field = new UView(URect(5, 5, 50, 25), "field");
    window->addSubView(panel);
    panel->addSubView(field);
    EXPECT_EQ(field->getWindow(), window);
    EXPECT_EQ(field->getScheme(), window->getScheme());
    UPoint p(0, 0);
    field->localToWindow(p);
    EXPECT_EQ(pointText(p), "15,15");
    p = UPoint(0, 0);
    field->localToGlobal(p);  // the window's frame is in screen coordinates
    EXPECT_EQ(pointText(p), "115,115");

    controller.setFocusView(field);
    EXPECT_EQ(window->getFocusView(), field);
    EXPECT_TRUE(field->hasFocus());
    // Destroys panel and field along with the window. The controller outlives them and must not go
    // on pointing at field.
    window->release();
    EXPECT_EQ(UController::getFocusView(), nullptr);
}

}  // namespace

namespace {

// A scroll view that shows the focus ring of what lies inside it.
class RingScrollView : public UScrollView
{
public:
    explicit RingScrollView(ViewLog* target) : UScrollView(URect(0, 0, 100, 100)), log(target) {}
    // Does not call the base class, so a request that arrives here goes no further up.
    void drawFocus(bool on) override { log->push_back(on ? "ring on" : "ring off"); }
    ViewLog* log;
};

// Upwards from d the chain is c, b, a, inner, ring. The request passes inner and ends at ring, and
// it arrives although findScrollView gives null for d, whose nearest scroll view is four levels
// up.
TEST(UViewInput, TheFocusRingRequestClimbsToTheNearestScrollView)
{
    ViewLog log;
    UView top(URect(0, 0, 200, 200));
    auto* ring = new RingScrollView(&log);
    auto* inner = new UScrollView(URect(0, 0, 50, 50));  // draws no ring itself: passes it on
    auto* a = new UView(URect(0, 0, 10, 10));
    auto* b = new UView(URect(0, 0, 5, 5));
    auto* c = new UView(URect(0, 0, 2, 2));
    top.addSubView(ring);
    ring->addSubView(inner);
    inner->addSubView(a);
    a->addSubView(b);
    auto* d = new UView(URect(0, 0, 1, 1));
    b->addSubView(c);
    c->addSubView(d);
    d->drawFocus(true);
    EXPECT_EQ(log, (ViewLog{"ring on"}));
    EXPECT_EQ(c->findScrollView(), inner);  // the great-grandparent
    EXPECT_EQ(d->findScrollView(), nullptr);  // three levels only
    top.drawFocus(false);  // nothing above: nothing happens
    EXPECT_EQ(log.size(), 1u);
    top.removeAllSubViews();
}

}  // namespace
