// The drag feedback of editing viewers on the headless window system: the
// grab offset and landing frame of a drag of the viewer's own selection or
// of objects from elsewhere, snapping, the axis lock of a scripted drag, the
// dotted frame and the text box in the overlay's pixels (with PNG
// snapshots), erasing, clipping to the viewer's visible part and the
// cross-hair that follows the landing point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FString.h"
#include "editing/GDragFeedback.h"
#include "editing/GViewer.h"
#include "editing/UCrossHairCursor.h"
#include "editing/dragdrop/DragTestSupport.h"
#include "gui/graphics/UTransparentWindow.h"

namespace {

using Kind = tp::DragStep::Kind;
// All four bytes are zero, alpha included, so any drawn pixel differs from it, even a black one.
// Checks for a colour mask the alpha away with 0xFFFFFF instead.
constexpr uint32 kTransparent = 0x00000000;

// A viewer whose selection bounds, drag offset, snapping grid, drag text and
// object bounds are what the test sets; it logs each landing point it is
// asked a drag text for.
class DragViewer : public GViewer
{
public:
    explicit DragViewer(const URect& frame) : GViewer(frame, nullptr) {}
    bool getSelectionBounds(GSelection*, URect& rect) override
    {
        rect = selectionBounds;
        return hasSelectionBounds;
    }
    void getDragOffset(const UPoint&, UDataPackage*, UPoint& offset) override { offset = dragOffset; }
    // Rounds towards zero to a multiple of the grid, so with a grid of 10 the point (67, 93)
    // becomes (60, 90). The answer tells whether snapping is on, not whether the point moved.
    bool snapPoint(UPoint& point, CmObject*) override
    {
        // A grid of 0, the default, must not reach the remainder below, which would divide by
        // zero.
        if (grid > 1)
        {
            point.h -= point.h % grid;
            point.v -= point.v % grid;
        }
        return grid > 1;
    }
    bool getDragText(const UPoint& point, UDataPackage*, FString& text) override
    {
        // Logged before the text is looked at, so landing points are recorded even when the viewer
        // has no text to show. The axis lock test depends on this.
        landings.push_back(point);
        text = dragText;
        // An empty text is reported as no text, which is how a test makes the box disappear.
        return !dragText.isEmpty();
    }
    bool getObjectBounds(CmObject*, URect& rect) override
    {
        rect = objectBounds;
        return hasObjectBounds;
    }
    bool showsCrossHairOnDrag() override { return crossHairOnDrag; }

    // The box is 60 wide and 30 high. A press at (60, 60), as in most tests here, lies 20 across
    // and 10 down inside it, and the expected frames are built from these two distances.
    URect selectionBounds{40, 50, 100, 80};
    bool hasSelectionBounds = true;
    UPoint dragOffset;
    int32 grid = 0;
    FString dragText;
    URect objectBounds{0, 0, 30, 20};
    bool hasObjectBounds = false;
    bool crossHairOnDrag = false;
    std::vector<UPoint> landings;
};

// Gives each test a window at (100, 100) filled by a 300 by 200 viewer. The window's origin is not
// zero, so a mouse point passed without global() would land in the wrong place. The headless
// drag's state is shared between tests and is reset both before and after each one.
class GDragFeedbackTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        tp::HeadlessDrag::reset();
        window = makeWindow(URect(100, 100, 400, 300));
        viewer = new DragViewer(URect(0, 0, 300, 200));
        window->addSubView(viewer);
        drawAll(window);
    }
    void TearDown() override
    {
        tp::HeadlessDrag::reset();
        HandledWindowFixture::TearDown();
    }
    UPoint global(int32 h, int32 v)
    {
        UPoint p(h, v);
        viewer->localToGlobal(p);
        return p;
    }
    // The controller's mouse where a drag starts.
    void pressAt(int32 h, int32 v) { controller->setMouseLocation(global(h, v)); }
    // The frame comes back in the viewer's own coordinates, so it can be compared directly with
    // selectionBounds.
    static URect frameOf(GDragFeedback& feedback, UDragPack& pack)
    {
        URect frame;
        feedback.getFrameRect(&pack, frame, false);
        return frame;
    }

    DocWindow* window = nullptr;
    DragViewer* viewer = nullptr;
};

}  // namespace

TEST_F(GDragFeedbackTest, AnOwnSelectionLandsWhereTheMouseTakesItsGrabPoint)
{
    // In the plain case the horizontal grab is 60 - 40 = 20 while the vertical one is reported as
    // 0, yet the frame's top still stays 10 above the mouse: 90 - 10 = 80. At v = 5 that would
    // give -5, so the frame stops at 0 and keeps its height of 30. In the snapped case, 87 - 20 =
    // 67 becomes 60 and 93 becomes 90. A drag offset of 5 lowers the grab to 15, but the frame
    // ends up in the same place.
    struct Case
    {
        const char* what;
        int32 options;
        int32 grid;
        UPoint dragOffset;
        UPoint to;  // the mouse, viewer coordinates
        UPoint grab;
        URect frame;
    } cases[] = {
        {"plain", 0, 0, {0, 0}, {80, 90}, {20, 0}, {60, 80, 120, 110}},
        {"free vertical placement keeps the vertical grab", GViewer::kFreeVertical, 0, {0, 0}, {80, 90}, {20, 10},
         {60, 80, 120, 110}},
        {"above the view the frame stops at 0", 0, 0, {0, 0}, {80, 5}, {20, 0}, {60, 0, 120, 30}},
        {"snapped to the grid", 0, 10, {0, 0}, {87, 93}, {20, 0}, {60, 80, 120, 110}},
        {"a drag offset moves the landing point", 0, 0, {5, 0}, {80, 90}, {15, 0}, {60, 80, 120, 110}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        viewer->setOptions(c.options);
        viewer->grid = c.grid;
        viewer->dragOffset = c.dragOffset;
        // The feedback takes its grab offset from the controller's mouse, so the press has to be
        // set before the feedback is built.
        pressAt(60, 60);
        UDragPack pack(nullptr, viewer, 0);
        GDragFeedback feedback(viewer, &pack);
        EXPECT_EQ(feedback.getGrabOffset().h, c.grab.h);
        EXPECT_EQ(feedback.getGrabOffset().v, c.grab.v);
        EXPECT_EQ(pack.getRect(), viewer->selectionBounds) << "the dragged rectangle is the selection's";
        UPoint landing;
        // True means that the landing point differs from the current one. Once move has gone to
        // the same place, the same call below answers false.
        EXPECT_TRUE(feedback.computePosition(&pack, global(c.to.h, c.to.v), landing));
        feedback.show(&pack, viewer);  // at the press: the frame where the selection is
        EXPECT_EQ(frameOf(feedback, pack), viewer->selectionBounds);
        feedback.move(&pack, viewer, global(c.to.h, c.to.v));
        EXPECT_EQ(frameOf(feedback, pack), c.frame);
        EXPECT_FALSE(feedback.computePosition(&pack, global(c.to.h, c.to.v), landing)) << "no change";
        feedback.hide(&pack, viewer);
    }
}

TEST_F(GDragFeedbackTest, WithoutSelectionBoundsTheLandingPointFollowsTheMouse)
{
    // With no rectangle there is nothing to measure a grab from, so the offset is zero and the
    // mouse at (70, 75) is itself the landing point.
    viewer->hasSelectionBounds = false;
    pressAt(60, 60);
    UDragPack pack(nullptr, viewer, 0);
    GDragFeedback feedback(viewer, &pack);
    EXPECT_EQ(feedback.getGrabOffset().h, 0);
    EXPECT_EQ(feedback.getGrabOffset().v, 0);
    feedback.move(&pack, viewer, global(70, 75));
    EXPECT_EQ(feedback.getPosition().h, 70);
    EXPECT_EQ(feedback.getPosition().v, 75);
}

TEST_F(GDragFeedbackTest, ObjectsFromElsewhereShowAFrameOfTheirSize)
{
    viewer->hasObjectBounds = true;
    auto* object = new CmString("dropped");
    pressAt(10, 10);
    // No source viewer is given, which makes the objects foreign. The size then comes from
    // getObjectBounds, and the frame's top left corner sits at the mouse: (100, 60) plus 30 by 20
    // gives (130, 80).
    UDragPack pack(object, nullptr, 0);
    object->release();
    GDragFeedback feedback(viewer, &pack);
    EXPECT_EQ(feedback.getExtent().h, 30);
    EXPECT_EQ(feedback.getExtent().v, 20);
    feedback.move(&pack, viewer, global(100, 60));
    EXPECT_EQ(frameOf(feedback, pack), URect(100, 60, 130, 80));
}

TEST_F(GDragFeedbackTest, TheFrameAndTextAreDrawnOverTheViewerAndErased)
{
    viewer->dragText = "Move";
    pressAt(60, 60);
    UDragPack pack(nullptr, viewer, 0);
    GDragFeedback feedback(viewer, &pack);
    feedback.show(&pack, viewer);
    feedback.move(&pack, viewer, global(150, 120));
    // The overlay is asked for after show and checked for null, because the pixel checks that
    // follow read from it.
    UTransparentWindow* overlay = feedback.getOverlay().getWindow();
    ASSERT_NE(overlay, nullptr);

    const URect frame = frameOf(feedback, pack);
    EXPECT_EQ(frame, URect(130, 110, 190, 140));
    // Walks count pixels from (h, v) in steps of (dh, dv) and counts those that are not
    // transparent. The viewer sits at the window's origin here, so its coordinates can be used for
    // the overlay unchanged.
    auto dotsOn = [overlay](int32 h, int32 v, int32 dh, int32 dv, int32 count) {
        int32 dots = 0;
        for (int32 i = 0; i < count; ++i)
            dots += pixelAt(overlay, h + i * dh, v + i * dv) != kTransparent ? 1 : 0;
        return dots;
    };
    // Columns 130 to 149 end before the text box, which starts at 155, so only the frame can add
    // dots. A count between 0 and 20 shows an edge that is drawn but not solid.
    const int32 top = dotsOn(frame.left, frame.top, 1, 0, 20);  // left of the text box
    EXPECT_GT(top, 0) << "the frame's top edge is drawn";
    EXPECT_LT(top, 20) << "dotted";
    // The rectangle's right and bottom are exclusive, so the last row and column lie one pixel
    // inside them.
    EXPECT_GT(dotsOn(frame.left, frame.bottom - 1, 1, 0, frame.getWidth()), 0) << "bottom edge";
    EXPECT_GT(dotsOn(frame.left, frame.top, 0, 1, frame.getHeight()), 0) << "left edge";
    EXPECT_GT(dotsOn(frame.right - 1, frame.top, 0, 1, frame.getHeight()), 0) << "right edge";
    EXPECT_EQ(pixelAt(overlay, frame.left + 10, frame.top + 10), kTransparent) << "the frame is not filled";

    URect box;
    ASSERT_TRUE(feedback.getTextRect(box));
    EXPECT_EQ(box.left, 150 + 5);
    EXPECT_EQ(box.bottom, 120 - 3);
    EXPECT_EQ(pixelAt(overlay, box.left, box.top + 1) & 0xFFFFFF, 0x000000u) << "framed in black";
    EXPECT_EQ(pixelAt(overlay, box.left + 1, box.top + 1) & 0xFFFFFF, 0xFFFFFFu) << "filled white";
    // The drawn area is the smallest rectangle holding both the frame and the box.
    URect expected(frame);
    expected.join(box);
    EXPECT_EQ(feedback.getDrawnArea(), expected);
    writeWindowSnapshot(overlay, "drag-feedback-frame-and-text");

    // Moving erases what was drawn before.
    feedback.move(&pack, viewer, global(60, 60));
    EXPECT_EQ(pixelAt(overlay, box.left + 1, box.top + 1), kTransparent);
    EXPECT_EQ(pixelAt(overlay, frame.left, frame.bottom - 1), kTransparent);

    feedback.hide(&pack, viewer);
    EXPECT_EQ(feedback.getDrawnArea(), URect(0, 0, 0, 0));
    // The frame rectangle can still be asked for after hide; it tells where the last drawing was,
    // and its top edge must now be blank.
    const URect now = frameOf(feedback, pack);
    for (int32 h = now.left; h < now.right; ++h)
        EXPECT_EQ(pixelAt(overlay, h, now.top), kTransparent) << h;
}

TEST_F(GDragFeedbackTest, WhatIsOnTheScreenStaysInsideTheViewersVisiblePart)
{
    window->removeSubView(viewer);
    viewer->release();
    // Only 150 by 100 and away from the window's origin, so clipping to the viewer can be told
    // apart from clipping to the window.
    viewer = new DragViewer(URect(20, 20, 170, 120));
    window->addSubView(viewer);
    viewer->dragText = "Duplicate the selected objects";
    pressAt(60, 60);
    UDragPack pack(nullptr, viewer, 0);
    GDragFeedback feedback(viewer, &pack);
    feedback.show(&pack, viewer);
    feedback.move(&pack, viewer, global(130, 95));
    URect box;
    ASSERT_TRUE(feedback.getTextRect(box));
    // getTextRect gives the box before clipping, whereas getDrawnArea below is limited to the
    // visible part.
    EXPECT_GT(box.right, 150) << "the box reaches past the viewer";
    URect visible;
    viewer->getVisibleRect(visible);
    URect area(feedback.getDrawnArea());
    EXPECT_FALSE(area.isEmpty());
    EXPECT_LE(area.right, visible.right);
    EXPECT_LE(area.bottom, visible.bottom);
    UTransparentWindow* overlay = feedback.getOverlay().getWindow();
    ASSERT_NE(overlay, nullptr);
    // The overlay pixel is the viewer point (155, 85) shifted by the viewer's origin of 20. It
    // lies 5 past the viewer's right edge, where the long text would otherwise reach.
    EXPECT_EQ(pixelAt(overlay, 20 + 155, 20 + 85), kTransparent) << "nothing drawn beside the viewer";
    feedback.hide(&pack, viewer);
}

TEST_F(GDragFeedbackTest, TheTextBoxGoesWhenTheViewerHasNoMoreText)
{
    viewer->dragText = "Copy";
    pressAt(60, 60);
    UDragPack pack(nullptr, viewer, 0);
    GDragFeedback feedback(viewer, &pack);
    feedback.show(&pack, viewer);
    feedback.move(&pack, viewer, global(150, 120));
    URect box;
    ASSERT_TRUE(feedback.getTextRect(box));
    UTransparentWindow* overlay = feedback.getOverlay().getWindow();
    ASSERT_NE(overlay, nullptr);
    viewer->dragText = "";
    // One pixel further down makes this a real change of the landing point, so the viewer is asked
    // for its text again.
    feedback.move(&pack, viewer, global(150, 121));
    EXPECT_FALSE(feedback.getTextRect(box));
    // Column 156 was inside the old box, and row 110 was the old frame's top edge. The new frame
    // starts at 121 - 10 = 111, so nothing may be left in this pixel.
    EXPECT_EQ(pixelAt(overlay, 150 + 6, 110), kTransparent) << "no old text left behind";
    EXPECT_EQ(feedback.getDrawnArea(), frameOf(feedback, pack));
    feedback.hide(&pack, viewer);
}

TEST_F(GDragFeedbackTest, TheCrossHairFollowsTheLandingPointWhenTheViewerAsks)
{
    viewer->crossHairOnDrag = true;
    pressAt(60, 60);
    UDragPack pack(nullptr, viewer, 0);
    // The cross-hair needs both this flag and the viewer's consent through crossHairOnDrag. It
    // exists from show to hide, hence the null check at the end.
    GDragFeedback feedback(viewer, &pack, GDragFeedback::kMovesCrossHair);
    feedback.show(&pack, viewer);
    ASSERT_NE(viewer->getCrossHair(), nullptr);
    feedback.move(&pack, viewer, global(90, 100));
    UPoint where;
    EXPECT_TRUE(viewer->getCrossHairPosition(where));
    EXPECT_EQ(where.h, feedback.getPosition().h);
    EXPECT_EQ(where.v, feedback.getPosition().v);
    feedback.hide(&pack, viewer);
    EXPECT_EQ(viewer->getCrossHair(), nullptr);
}

TEST_F(GDragFeedbackTest, AnAxisLockedDragMovesTheFrameAlongOneAxisOnly)
{
    constexpr uint32 kCommand = tp::cmdKey;
    // Script steps carry global points, so positions written in viewer coordinates are converted
    // here.
    auto at = [this](Kind kind, int32 h, int32 v, uint32 modifiers = 0) {
        const UPoint p = global(h, v);
        return step(kind, window, p.h, p.v, modifiers);
    };
    pressAt(60, 60);
    UDragPack pack(nullptr, viewer, UDragPack::kConstrain);
    // The script must be in place before trackDrag plays it. With the command key down, (64, 90)
    // is 4 across and 30 down from the press, which picks the vertical axis; (90, 120) then moves
    // 30 across without shifting the landing point sideways.
    tp::HeadlessDrag::setScript({at(Kind::Enter, 60, 60), at(Kind::Within, 60, 60),
                                 at(Kind::Within, 64, 90, kCommand), at(Kind::Within, 90, 120, kCommand),
                                 at(Kind::Cancel, 0, 0)});
    pack.trackDrag();
    // No feedback object is built here. The landing points are seen only through the viewer's log,
    // and the count makes sure that the loop below has something to compare.
    ASSERT_GE(viewer->landings.size(), 3u);
    for (const UPoint& landing : viewer->landings)
        EXPECT_EQ(landing.h, viewer->landings.front().h) << "kept to vertical moves";
    EXPECT_GT(viewer->landings.back().v, viewer->landings.front().v);
}
