/*
 * Builds small view trees under a recording root and checks, as exact text, which rectangles are
 * invalidated and which calls the views receive. The tests go from frame changes through the
 * layout and packing of sub-views to invalidation, redraw and drawing, and the last one draws a
 * tree into a bitmap and reads its pixels. Probe views and their root share one log, so the order
 * of entries across views is checked as well. That is why a test clears the log after building its
 * tree and before the step it examines: setting up can leave entries of its own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "frame/UController.h"
#include "gui/DrawDeviceTestSupport.h"
#include "gui/FillViewTestSupport.h"
#include "gui/ViewTestSupport.h"
#include "gui/graphics/UDrawPort.h"

namespace {

using Lines = std::vector<std::string>;
using P = DrawTestBitmap::Pixel;

// Keeps the lines that contain the word anywhere, in their logged order. A view's name counts as
// well, so the word must not occur in the names of the views under test.
Lines matching(const ViewLog& log, const char* word)
{
    Lines lines;
    for (const std::string& line : log)
        if (line.find(word) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// A shown root of 400 × 400 and helpers to add probes.
struct LayoutFixture
{
    LayoutFixture() { root = new TestRoot(URect(0, 0, 400, 400), &log); }
    // The root is released in the destructor's body, while the log that the views point to still
    // exists; members are destroyed only after it.
    ~LayoutFixture() { root->release(); }
    // A copy would release the same root twice, and its views would still write to the first
    // fixture's log.
    LayoutFixture(const LayoutFixture&) = delete;
    LayoutFixture& operator=(const LayoutFixture&) = delete;

    // The size mode is set before the view joins its parent. The parent takes over the reference,
    // so callers must not release the returned pointer while the view is in the tree.
    ProbeView* add(UView* parent, const URect& frame, const char* name, uint32 sizeMode = 0)
    {
        auto* view = new ProbeView(frame, name, &log);
        view->setSizeMode(sizeMode);
        parent->addSubView(view);
        return view;
    }
    // Empties the log and the invalidated rectangles but not the root's validated ones, which keep
    // adding up through a test.
    void clear()
    {
        log.clear();
        root->invalidated.clear();
    }

    ViewLog log;
    TestRoot* root;
};

// The right strip starts one pixel inside the smaller right edge and ends at the larger one: from
// 110 to 130 it is 109 to 130, from 110 to 100 it is 99 to 110. Its height is that of the wider
// frame. The bottom strip works the same way downwards, but is only as wide as the narrower frame,
// so growing wider and lower gives 109,10,130,50 and 10,49,110,60.
TEST(UViewFrame, ASizeChangeInvalidatesTheStripsThatChange)
{
    struct Case
    {
        const char* what;
        URect to;
        Lines strips;
    };
    const std::vector<Case> cases = {
        {"wider", URect(10, 10, 130, 60), {"109,10,130,60"}},
        {"smaller", URect(10, 10, 100, 50), {"99,10,110,60", "10,49,100,60"}},
        {"taller", URect(10, 10, 110, 80), {"10,59,110,80"}},
        {"wider and lower", URect(10, 10, 130, 50), {"109,10,130,50", "10,49,110,60"}},
        {"narrower and taller", URect(10, 10, 100, 80), {"99,10,110,60", "10,59,100,80"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LayoutFixture f;
        ProbeView* view = f.add(f.root, URect(10, 10, 110, 60), "v");
        f.clear();
        EXPECT_TRUE(view->setFrame(c.to, true));
        EXPECT_EQ(f.root->invalidated, c.strips);
        EXPECT_EQ(view->getFrame(), c.to);
        EXPECT_EQ(view->getBounds(), URect(0, 0, c.to.getWidth(), c.to.getHeight()));
        // The view is told its old bounds, not the new ones, and exactly once even when both sides
        // change.
        EXPECT_EQ(f.log, (ViewLog{"v sizeChanged 0,0,100,50"}));
    }
}

TEST(UViewFrame, TheStripReachesIntoTheOldBorder)
{
    LayoutFixture f;
    ProbeView* view = f.add(f.root, URect(10, 10, 110, 60), "v");
    view->setBounds(URect(2, 2, 98, 48));  // a border of 2
    f.clear();
    view->setFrame(URect(10, 10, 130, 60), true);
    // The old content ended 2 short of the right edge at 110, and the strip reaches one pixel
    // further in: 110 - 2 - 1 = 107. The old border is thus repainted with the new area.
    EXPECT_EQ(f.root->invalidated, (Lines{"107,10,130,60"}));
}

TEST(UViewFrame, FramesAtTheEndsOfTheRangeInvalidateWithoutOverflow)
{
    // The strip's reach into the old border must not wrap around when the
    // changing edge sits at the very bottom of the 32-bit range.
    constexpr int32 kMin = INT32_MIN;
    constexpr int32 kMax = INT32_MAX;
    const std::string min = std::to_string(kMin);
    struct Case
    {
        const char* what;
        URect from;
        URect to;
        Lines strips;
    };
    // In the first case the bottom strip would begin at the lowest value minus one, which does not
    // exist, so it begins at the lowest value itself. The second case is the same for the right
    // edge. At the highest end one pixel inside still fits: narrowing by 50 starts the strip at
    // the highest value minus 51.
    const std::vector<Case> cases = {
        {"bottom at the lowest, taller", URect(10, kMin, 110, kMin), URect(10, kMin, 130, kMin + 50),
         {"109," + min + ",130," + std::to_string(kMin + 50), "10," + min + ",110," + std::to_string(kMin + 50)}},
        {"right at the lowest, wider", URect(kMin, 10, kMin, 60), URect(kMin, 10, kMin + 20, 60),
         {min + ",10," + std::to_string(kMin + 20) + ",60"}},
        {"right at the highest, narrower", URect(kMax - 100, 10, kMax, 60), URect(kMax - 100, 10, kMax - 50, 60),
         {std::to_string(kMax - 51) + ",10," + std::to_string(kMax) + ",60"}},
        {"bottom at the highest, lower", URect(10, kMax - 50, 110, kMax), URect(10, kMax - 50, 110, kMax - 20),
         {"10," + std::to_string(kMax - 21) + ",110," + std::to_string(kMax)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LayoutFixture f;
        ProbeView* view = f.add(f.root, c.from, "v");
        f.clear();
        EXPECT_TRUE(view->setFrame(c.to, true));
        EXPECT_EQ(f.root->invalidated, c.strips);
        EXPECT_EQ(view->getFrame(), c.to);
    }
}

TEST(UViewFrame, MovingInvalidatesOldThenNewAndMovesAfterTheSizeChange)
{
    LayoutFixture f;
    ProbeView* view = f.add(f.root, URect(10, 10, 110, 60), "v");
    ProbeView* inner = f.add(view, URect(0, 0, 10, 10), "inner");
    f.clear();
    view->setFrame(URect(20, 25, 140, 75), true);
    // The origin changed as well as the width, so strips are not enough: the whole old frame and
    // the whole new one are invalidated.
    EXPECT_EQ(f.root->invalidated, (Lines{"10,10,110,60", "20,25,140,75"}));
    // The move is passed on to sub-views, though inner's frame within its parent has not changed.
    EXPECT_EQ(f.log, (ViewLog{"v sizeChanged 0,0,100,50", "v moved", "inner moved"}));
    (void)inner;

    f.clear();
    view->setFrame(URect(20, 25, 140, 75), true);  // the same frame: nothing
    view->setFrame(URect(0, 0, 50, 50), false);    // no redraw: nothing invalidated
    // One check covers both calls above; the second did change the frame, as the next line shows.
    EXPECT_TRUE(f.root->invalidated.empty());
    EXPECT_EQ(view->getFrame(), URect(0, 0, 50, 50));
}

TEST(UViewFrame, AMoveAloneTellsOfTheMoveOnly)
{
    LayoutFixture f;
    ProbeView* view = f.add(f.root, URect(10, 10, 110, 60), "v");
    ProbeView* attached = f.add(view, URect(0, 0, 100, 10), "attached", UView::kAttachAll);
    f.clear();
    view->setFrame(URect(30, 40, 130, 90), false);
    EXPECT_EQ(f.log, (ViewLog{"v moved", "attached moved"}));
    // Frames are relative to the parent. The parent kept its size, so even a view attached on all
    // sides has nothing to adjust.
    EXPECT_EQ(attached->getFrame(), URect(0, 0, 100, 10));
}

// The panel grows by 30 in width and 20 in height. An attached edge keeps its distance from the
// panel's edge: both stretches from 190 to 220 on the right, right shifts from 150 to 180 with its
// width kept, bottom moves down by 20, and all gains 30 and 20 in size.
TEST(UViewLayout, SubViewsFollowTheirSizeModes)
{
    LayoutFixture f;
    ProbeView* panel = f.add(f.root, URect(0, 0, 200, 100), "panel");
    ProbeView* both = f.add(panel, URect(10, 10, 190, 20), "both", UView::kAttachLeft | UView::kAttachRight);
    ProbeView* right = f.add(panel, URect(150, 30, 190, 40), "right", UView::kAttachRight);
    ProbeView* left = f.add(panel, URect(10, 50, 50, 60), "left", UView::kAttachLeft);
    ProbeView* bottom = f.add(panel, URect(10, 70, 50, 90), "bottom", UView::kAttachBottom);
    ProbeView* all = f.add(panel, URect(60, 60, 100, 90), "all", UView::kAttachAll);
    ProbeView* notify = f.add(panel, URect(110, 60, 140, 90), "notify");
    // This view is attached to nothing and keeps its frame, yet it asks to hear of the parent's
    // resize. It is the one entry expected from it below, with its own unchanged bounds.
    notify->setSizeNotify(true);
    ProbeView* hidden = f.add(panel, URect(150, 60, 190, 90), "hidden", UView::kAttachRight);
    hidden->hide();

    // Notes the number of each message the panel sends to its dependents.
    struct Recorder : CmObject
    {
        CmObject* clone() const override { return nullptr; }
        void update(CmObject*, int32 message) override { messages.push_back(message); }
        std::vector<int32> messages;
    } recorder;
    panel->addDependent(&recorder);

    f.clear();
    panel->setFrame(URect(0, 0, 230, 120), false);
    EXPECT_EQ(both->getFrame(), URect(10, 10, 220, 20));
    EXPECT_EQ(right->getFrame(), URect(180, 30, 220, 40));
    EXPECT_EQ(left->getFrame(), URect(10, 50, 50, 60));
    EXPECT_EQ(bottom->getFrame(), URect(10, 90, 50, 110));
    EXPECT_EQ(all->getFrame(), URect(60, 60, 130, 110));
    EXPECT_EQ(notify->getFrame(), URect(110, 60, 140, 90));
    // Hidden views are laid out too, so they are in the right place when shown again.
    EXPECT_EQ(hidden->getFrame(), URect(180, 60, 220, 90));
    EXPECT_EQ(matching(f.log, "notify"), (Lines{"notify sizeChanged 0,0,30,30"}));
    // Shown views invalidate in the panel (and so in the root); the hidden
    // one moves without redraw.
    for (const std::string& r : f.root->invalidated)
        EXPECT_NE(r, "150,60,190,90");
    // One resize sends one message, however many sub-views were moved.
    EXPECT_EQ(recorder.messages, (std::vector<int32>{11}));
    // The recorder is declared after the fixture and so destroyed before it; left registered, the
    // panel would hold a pointer to a dead object.
    panel->removeDependent(&recorder);

    panel->suspendSubViewLayout(true);
    // The panel grows again by 30 and 20, but with layout suspended the sub-views stay where the
    // first resize put them.
    panel->setFrame(URect(0, 0, 260, 140), false);
    EXPECT_EQ(both->getFrame(), URect(10, 10, 220, 20));
    EXPECT_EQ(right->getFrame(), URect(180, 30, 220, 40));
}

TEST(UViewLayout, SizeToContentAddsTheMarginsAfterTheSubViews)
{
    LayoutFixture f;
    ProbeView* view = f.add(f.root, URect(50, 50, 150, 100), "view");
    f.add(view, URect(20, 10, 200, 30), "wide");
    f.add(view, URect(0, 40, 80, 45), "low");
    f.clear();
    view->sizeToContent(10, -1);
    // The furthest right edge is 200, plus the margin of 10 makes a width of 210, or 50 to 260 in
    // the parent. A margin of -1 leaves that direction alone, so the height stays 50.
    EXPECT_EQ(view->getFrame(), URect(50, 50, 260, 100));
    EXPECT_EQ(view->getWidth(), 210);
    view->sizeToContent(-1, 5);
    EXPECT_EQ(view->getFrame(), URect(50, 50, 260, 100));  // 45 + 5 = 50 already
    view->sizeToContent(-1, 0);
    // The lowest edge is 45; with no margin the view shrinks to that height and ends at 95.
    EXPECT_EQ(view->getFrame(), URect(50, 50, 260, 95));
    EXPECT_FALSE(f.root->invalidated.empty());  // placed with redraw in a visible tree

    UView empty(URect(0, 0, 10, 10));
    empty.sizeToContent(5, 5);
    // Without sub-views there is no content to measure, and the margins alone change nothing.
    EXPECT_EQ(empty.getFrame(), URect(0, 0, 10, 10));
    UView loose(URect(0, 0, 10, 10));
    loose.addSubView(new UView(URect(0, 0, 30, 40)));
    loose.sizeToContent(0, 0);  // without parent: its own setFrame
    EXPECT_EQ(loose.getFrame(), URect(0, 0, 30, 40));
    loose.removeAllSubViews();
}

// A column of 100 pixels' width: a at 0, b at 25, c at 50, each 20 high,
// and x in another column.
struct PackFixture : LayoutFixture
{
    // The views are 5 apart, the same gap the packing tests pass in, so an insertion and the
    // matching removal bring back these exact frames.
    PackFixture()
    {
        column = add(root, URect(0, 0, 300, 400), "column");
        a = add(column, URect(0, 0, 100, 20), "a");
        b = add(column, URect(0, 25, 100, 45), "b");
        c = add(column, URect(0, 50, 100, 70), "c");
        x = add(column, URect(200, 25, 300, 45), "x");
    }
    ProbeView* column;
    ProbeView* a;
    ProbeView* b;
    ProbeView* c;
    ProbeView* x;
};

TEST(UViewPacking, InsertingPushesTheFollowingViewsAndRemovingPullsThemBack)
{
    PackFixture f;
    auto* v = new ProbeView(URect(0, 25, 100, 45), "v", &f.log);
    // A second reference keeps v usable for the checks after its removal; it is why the count is 2
    // there and two releases follow.
    v->addRef();
    // The new view covers b. What follows moves by its height plus the gap, 20 + 5 = 25: b goes
    // from 25 to 50 and c from 50 to 75. x lies at the same height but shares no horizontal range
    // with v, so it stays.
    ASSERT_TRUE(f.column->addSubViewPacked(v, 5, UView::kPackColumn | UView::kPackAfter));
    EXPECT_EQ(f.a->getFrame(), URect(0, 0, 100, 20));
    EXPECT_EQ(f.b->getFrame(), URect(0, 50, 100, 70));
    EXPECT_EQ(f.c->getFrame(), URect(0, 75, 100, 95));
    EXPECT_EQ(f.x->getFrame(), URect(200, 25, 300, 45));  // another column
    EXPECT_EQ(v->getParent(), f.column);

    ASSERT_TRUE(f.column->removeSubViewPacked(v, UView::kPackColumn | UView::kPackAfter));
    EXPECT_EQ(v->getParent(), nullptr);
    EXPECT_EQ(v->getRefCount(), 2);  // the column's reference came back
    EXPECT_EQ(f.b->getFrame(), URect(0, 25, 100, 45));
    EXPECT_EQ(f.c->getFrame(), URect(0, 50, 100, 70));
    v->release();
    v->release();
}

// A view attached at both top and bottom gives up height instead of moving on: its top goes from
// 25 to 50 while its bottom stays at 125. The push ends there, so below keeps its place. Removal
// gives the height back.
TEST(UViewPacking, AStretchingViewShrinksAndShieldsTheViewsBeyondIt)
{
    LayoutFixture f;
    ProbeView* column = f.add(f.root, URect(0, 0, 300, 400), "column");
    ProbeView* stretch = f.add(column, URect(0, 25, 100, 125), "stretch", UView::kAttachTop | UView::kAttachBottom);
    ProbeView* below = f.add(column, URect(0, 130, 100, 150), "below");
    auto* v = new ProbeView(URect(0, 25, 100, 45), "v", &f.log);
    // The direction 3 is the column bit, 1, together with the after bit, 2.
    ASSERT_TRUE(column->addSubViewPacked(v, 5, 3));
    EXPECT_EQ(stretch->getFrame(), URect(0, 50, 100, 125));
    EXPECT_EQ(below->getFrame(), URect(0, 130, 100, 150));
    ASSERT_TRUE(column->removeSubViewPacked(v, 3));
    EXPECT_EQ(stretch->getFrame(), URect(0, 25, 100, 125));
    EXPECT_EQ(below->getFrame(), URect(0, 130, 100, 150));
    v->release();
}

TEST(UViewPacking, RowsAndTheSideBefore)
{
    // The direction is the bare sum of its bits: 1 for a column, otherwise a row, and 2 for after,
    // otherwise before.
    struct Case
    {
        const char* what;
        int32 direction;
        URect inserted;
        URect first, second;            // the neighbours' frames before
        URect firstAfter, secondAfter;  // and after the insertion
    };
    // Packing before pushes towards smaller coordinates. In the column case v takes 125 to 145, so
    // second moves from 125 to 100 and first from 100 to 75, again 20 + 5 each; removal must undo
    // this exactly.
    const std::vector<Case> cases = {
        {"row after", 2, URect(25, 0, 45, 100), URect(25, 0, 45, 100), URect(50, 0, 70, 100),
         URect(50, 0, 70, 100), URect(75, 0, 95, 100)},
        {"column before", 1, URect(0, 125, 100, 145), URect(0, 100, 100, 120), URect(0, 125, 100, 145),
         URect(0, 75, 100, 95), URect(0, 100, 100, 120)},
        {"row before", 0, URect(125, 0, 145, 100), URect(100, 0, 120, 100), URect(125, 0, 145, 100),
         URect(75, 0, 95, 100), URect(100, 0, 120, 100)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LayoutFixture f;
        ProbeView* box = f.add(f.root, URect(0, 0, 400, 400), "box");
        ProbeView* first = f.add(box, c.first, "first");
        ProbeView* second = f.add(box, c.second, "second");
        auto* v = new ProbeView(c.inserted, "v", &f.log);
        // As above, the extra reference leaves two to release once the view is out of the box.
        v->addRef();
        ASSERT_TRUE(box->addSubViewPacked(v, 5, c.direction));
        EXPECT_EQ(first->getFrame(), c.firstAfter);
        EXPECT_EQ(second->getFrame(), c.secondAfter);
        ASSERT_TRUE(box->removeSubViewPacked(v, c.direction));
        EXPECT_EQ(first->getFrame(), c.first);
        EXPECT_EQ(second->getFrame(), c.second);
        v->release();
        v->release();
    }
}

TEST(UViewPacking, WithoutOverlapOrNeighboursItIsPlainInsertionAndRemoval)
{
    PackFixture f;
    auto* apart = new ProbeView(URect(0, 300, 100, 320), "apart", &f.log);
    // The column's other views end at 70, well short of 300, so nobody has to move and the view is
    // simply added last.
    ASSERT_TRUE(f.column->addSubViewPacked(apart, 5, 3));
    EXPECT_EQ(f.b->getFrame(), URect(0, 25, 100, 45));
    EXPECT_EQ(f.column->getLastSubView(), apart);
    ASSERT_TRUE(f.column->removeSubViewPacked(apart, 3));  // nothing after it
    EXPECT_EQ(apart->getParent(), nullptr);
    apart->release();
    // A null view is refused with false, without any change being asked of the column.
    EXPECT_FALSE(f.column->addSubViewPacked(nullptr, 5, 3));
}

// ---- invalidation and redraw --------------------------------------------------

TEST(UViewInvalidation, ClippedToTheVisiblePartAndMovedIntoTheWindow)
{
    LayoutFixture f;
    ProbeView* panel = f.add(f.root, URect(100, 100, 200, 200), "panel");
    ProbeView* view = f.add(panel, URect(50, 50, 150, 150), "view");
    f.clear();
    // The view spans 50 to 150 in a panel only 100 wide, so just its first 50 pixels can show. The
    // rectangle is cut to that and shifted by 100 + 50, giving 150 to 200 in the window.
    EXPECT_TRUE(view->invalidate(URect(0, 0, 100, 100)));
    // Nothing is left after clipping, but the call still succeeds and passes on an empty rectangle
    // at 100 + 50 + 60 = 210.
    EXPECT_TRUE(view->invalidate(URect(60, 60, 70, 70)));  // empty after clipping, passed on
    EXPECT_TRUE(view->validate(URect(0, 0, 100, 100)));      // validation is not clipped
    EXPECT_EQ(f.root->invalidated, (Lines{"150,150,200,200", "210,210,210,210"}));
    EXPECT_EQ(f.root->validated, (Lines{"150,150,250,250"}));

    f.clear();
    EXPECT_TRUE(view->invalidateAll());
    EXPECT_TRUE(view->invalidateFrame());
    EXPECT_EQ(f.root->invalidated, (Lines{"150,150,200,200", "150,150,200,200"}));

    f.clear();
    view->setHilite(true);
    view->setHilite(true);
    view->setMouseOver(true);
    EXPECT_TRUE(view->isHilited());
    EXPECT_TRUE(view->isMouseOver());
    // One rectangle for the highlight and one for the mouse state: setting the highlight a second
    // time changes nothing and invalidates nothing.
    EXPECT_EQ(f.root->invalidated.size(), 2u);

    panel->hide();
    f.clear();
    // The view itself was not hidden; a hidden parent is enough to make invalidation fail.
    EXPECT_FALSE(view->invalidate(URect(0, 0, 10, 10)));
    // A view outside any tree has no window to pass the rectangle to, so these calls return false.
    UView loose(URect(0, 0, 10, 10));
    EXPECT_FALSE(loose.invalidate(URect(0, 0, 10, 10)));
    EXPECT_FALSE(loose.validate(URect(0, 0, 10, 10)));
    EXPECT_FALSE(loose.invalidateFrame());
    EXPECT_TRUE(f.root->invalidated.empty());
}

TEST(UViewInvalidation, RedrawDrawsAtOnceOnlyWhenTheWindowDoesNotDefer)
{
    LayoutFixture f;
    ProbeView* view = f.add(f.root, URect(10, 10, 60, 60), "view");
    f.clear();
    f.root->deferred = true;
    // While the window defers, a redraw becomes a plain invalidation, moved into the window by the
    // view's origin of 10,10, and nobody draws yet.
    EXPECT_TRUE(view->redraw(URect(0, 0, 5, 5)));
    EXPECT_EQ(f.root->invalidated, (Lines{"10,10,15,15"}));
    EXPECT_TRUE(matching(f.log, "draw").empty());

    f.clear();
    f.root->deferred = false;
    EXPECT_TRUE(view->redraw(URect(0, 0, 5, 5)));
    // Drawing at once replaces the invalidation, so the area is not drawn a second time later.
    EXPECT_TRUE(f.root->invalidated.empty());
    EXPECT_EQ(matching(f.log, "draw"), (Lines{"view draw 0,0,5,5"}));

    f.clear();
    EXPECT_TRUE(view->redrawVisible());
    EXPECT_EQ(matching(f.log, "draw"), (Lines{"view draw 0,0,50,50"}));

    f.clear();
    view->hide();
    // Hiding may itself leave entries, so the records are emptied again and only the redraw is
    // judged. It returns true for a hidden view, where invalidate returns false.
    f.clear();
    EXPECT_TRUE(view->redraw(URect(0, 0, 5, 5)));  // hidden: nothing
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(f.root->invalidated.empty());
}

TEST(UViewDrawing, DrawVisitsShownSubViewsThatMeetTheUpdateRectangle)
{
    // The controller holds the focus that the focus entries report. It is declared first so that
    // it outlives the views.
    UController controller;
    LayoutFixture f;
    ProbeView* first = f.add(f.root, URect(10, 10, 60, 60), "first");
    ProbeView* hidden = f.add(f.root, URect(0, 0, 100, 100), "hidden");
    ProbeView* framed = f.add(f.root, URect(70, 10, 120, 60), "framed");
    ProbeView* far = f.add(f.root, URect(200, 200, 250, 250), "far");
    hidden->hide();
    // Leaves a border of 5 on each side. The background is given in frame coordinates, 0 to 30,
    // because the update ends at 100 and the frame starts at 70. Drawing counts from the content's
    // corner at 75, so it gets 0 to 25, and its height is the content's 40 rather than 50.
    framed->setBounds(URect(5, 5, 45, 45));
    first->setFocusable(true);
    f.clear();
    EXPECT_TRUE(f.root->draw(URect(0, 0, 100, 100)));
    EXPECT_EQ(f.log, (ViewLog{"root draw 0,0,100,100", "first background 0,0,50,50", "first draw 0,0,50,50",
                              "first focus off", "framed background 0,0,30,50", "framed draw 0,0,25,40"}));
    (void)far;

    controller.setFocusView(first);
    f.clear();
    // This smaller area touches only first. Its origin is subtracted from the rectangle: 20 - 10 =
    // 10.
    f.root->draw(URect(20, 20, 30, 30));
    EXPECT_EQ(f.log, (ViewLog{"root draw 20,20,30,30", "first background 10,10,20,20", "first draw 10,10,20,20",
                              "first focus on"}));
    // Calls the base class directly, past the probe's own logging, to see its result for a view
    // with nothing inside.
    EXPECT_FALSE(far->UView::draw(URect(0, 0, 10, 10)));  // no sub-views
}

TEST(UViewDrawing, EachDrawSeesTheSubViewsAsTheyAreNow)
{
    // Drawn once, so that the view knows its sub-views; then each change of
    // a frame, the order or the list shows in the next drawing.
    LayoutFixture f;
    ProbeView* a = f.add(f.root, URect(10, 10, 60, 60), "a");
    ProbeView* b = f.add(f.root, URect(40, 40, 90, 90), "b");
    f.root->draw(URect(0, 0, 100, 100));
    // Empties the log before each drawing, so every result stands for one pass. The spaces around
    // the word leave out the background and focus entries.
    auto drawn = [&](const URect& area) {
        f.clear();
        f.root->draw(area);
        return matching(f.log, " draw ");
    };
    // Both views cover the area and are drawn in list order, the later one on top. Each gets the
    // rectangle in its own coordinates: 45 - 10 = 35 for a, 45 - 40 = 5 for b.
    EXPECT_EQ(drawn(URect(45, 45, 50, 50)), (Lines{"root draw 45,45,50,50", "a draw 35,35,40,40", "b draw 5,5,10,10"}));
    // To the front means to the end of the list, so a is now drawn after b.
    f.root->bringSubViewToFront(a);
    EXPECT_EQ(drawn(URect(45, 45, 50, 50)), (Lines{"root draw 45,45,50,50", "b draw 5,5,10,10", "a draw 35,35,40,40"}));
    b->setFrame(URect(200, 200, 250, 250), false);
    EXPECT_EQ(drawn(URect(45, 45, 50, 50)), (Lines{"root draw 45,45,50,50", "a draw 35,35,40,40"}));
    EXPECT_EQ(drawn(URect(210, 210, 220, 220)), (Lines{"root draw 210,210,220,220", "b draw 10,10,20,20"}));
    f.root->removeSubView(b);
    b->release();
    EXPECT_EQ(drawn(URect(210, 210, 220, 220)), (Lines{"root draw 210,210,220,220"}));
    f.add(f.root, URect(205, 205, 215, 215), "c");
    // c ends at 215, so it gets only 5 to 10 although the area runs on to 220.
    EXPECT_EQ(drawn(URect(210, 210, 220, 220)), (Lines{"root draw 210,210,220,220", "c draw 5,5,10,10"}));
}

TEST(UViewDrawing, EnableControlsReachesControlsInsideContainers)
{
    // Stands in for a control: answers the class name "UControl".
    struct ControlLike : UView
    {
        explicit ControlLike(ViewLog* target) : UView(URect(0, 0, 5, 5)), log(target) {}
        CmObject* clone() const override { return nullptr; }
        bool isKindOf(const char* name) const override
        {
            return std::string(name) == "UControl" || UView::isKindOf(name);
        }
        // Logs each call before the base class stores the state, so the test can count how many
        // controls were reached.
        void setEnabled(bool state) override
        {
            log->push_back(state ? "enabled" : "disabled");
            UView::setEnabled(state);
        }
        ViewLog* log;
    };
    ViewLog log;
    UView box(URect(0, 0, 100, 100));
    auto* group = new UView(URect(0, 0, 50, 50));
    box.addSubView(new ControlLike(&log));
    box.addSubView(group);
    group->addSubView(new ControlLike(&log));
    box.enableControls(false);
    // One entry is from the control directly in the box, the other from the one inside the group.
    EXPECT_EQ(log, (ViewLog{"disabled", "disabled"}));
    EXPECT_TRUE(group->isEnabled());  // containers stay as they are
    box.removeAllSubViews();
}

// ---- pixels -----------------------------------------------------------------------

TEST(UViewDrawing, ATreeDrawnToPixels)
{
    DeviceFixture f(200, 200);
    auto* window = new TestWindow(URect(0, 0, 200, 200));
    // The window needs its device before anything is drawn; the fill views get none of their own.
    window->setDrawDevice(f.device);
    auto* red = new FillView(URect(10, 10, 110, 110), 0xFF0000u);
    auto* blue = new FillView(URect(20, 20, 60, 60), 0x0000FFu);
    // Its frame is relative to red, so in the window it spans 100 to 200, of which only the part
    // up to red's edge at 110 may show.
    auto* yellow = new FillView(URect(90, 90, 190, 190), 0xFFFF00u);  // clipped by red
    auto* green = new FillView(URect(0, 0, 200, 200), 0x00FF00u);     // hidden
    auto* gray = new FillView(URect(150, 10, 190, 50), 0x808080u);
    window->addSubView(red);
    red->addSubView(blue);
    red->addSubView(yellow);
    window->addSubView(green);
    window->addSubView(gray);
    green->hide();

    // By region: only what meets the update rectangle is drawn.
    window->draw(URect(0, 0, 50, 50));
    // Pending drawing has to reach the bitmap before its pixels are read.
    f.context->synchronize();
    // A pixel is written as alpha, red, green, blue; an alpha of 0 means nothing was drawn there.
    EXPECT_EQ(f.bitmap.pixel(15, 15), (P{255, 255, 0, 0}));
    EXPECT_EQ(f.bitmap.pixel(35, 35), (P{255, 0, 0, 255}));
    EXPECT_EQ(f.bitmap.pixel(160, 20).a, 0);  // gray does not meet the region
    // The point is outside the update rectangle but still red: the rectangle decides which views
    // are drawn, and a view that is drawn fills its whole area.
    EXPECT_EQ(f.bitmap.pixel(105, 105), (P{255, 255, 0, 0}));  // yellow does not either

    window->draw(URect(0, 0, 200, 200));
    f.context->synchronize();
    f.bitmap.writeSnapshot("UView_tree");
    EXPECT_EQ(f.bitmap.pixel(9, 9).a, 0);
    EXPECT_EQ(f.bitmap.pixel(15, 15), (P{255, 255, 0, 0}));
    EXPECT_EQ(f.bitmap.pixel(30, 30), (P{255, 0, 0, 255}));
    // Blue spans 30 to 70 in the window. Right and bottom edges are exclusive, so 69 is its last
    // pixel and 70 is red again.
    EXPECT_EQ(f.bitmap.pixel(69, 69), (P{255, 0, 0, 255}));
    EXPECT_EQ(f.bitmap.pixel(70, 70), (P{255, 255, 0, 0}));
    EXPECT_EQ(f.bitmap.pixel(100, 100), (P{255, 255, 255, 0}));
    EXPECT_EQ(f.bitmap.pixel(109, 109), (P{255, 255, 255, 0}));
    EXPECT_EQ(f.bitmap.pixel(110, 110).a, 0);  // red's clip held
    EXPECT_EQ(f.bitmap.pixel(170, 30), (P{255, 128, 128, 128}));
    // Green covers the whole window, and yellow's frame would reach this point too if red did not
    // clip it, so an empty pixel here rules out both.
    EXPECT_EQ(f.bitmap.pixel(170, 100).a, 0);  // green stayed hidden
    // Releasing the window is enough, since each fill view was handed to its parent.
    window->release();
}

}  // namespace
