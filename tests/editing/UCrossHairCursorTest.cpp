// The cross-hair on the headless window system: its strips, the pixels of
// its lines and mask band, what a move along one axis repaints and repairs,
// hiding that only invalidates, the vertical-only form, an editing viewer's
// cross-hair drawn from the viewer's drawing, and the cross-hair view that
// follows the mouse on its own. PNG snapshots go to the draw-snapshot folder.
#include <gtest/gtest.h>

#include <string>

#include "editing/GViewer.h"
#include "editing/UCrossHairCursor.h"
#include "editing/UCrossHairView.h"
#include "gui/WindowEventsTestSupport.h"

namespace {

// Three colours that differ from one another, so a pixel read back tells which layer was painted
// last: background, mask band or line.
constexpr uint32 kBlue = 0x3060C0;
constexpr uint32 kGreen = 0x30C030;
constexpr uint32 kLine = 0x000000;

// A coloured view with a cross-hair of its own that logs the update
// rectangles of its drawing.
class CrossHairCanvas : public FillView, public UCrossHairMover
{
public:
    // The cursor copies the shared settings here, when updateFromPreferences runs. A test that
    // wants another width or colour must set it before it builds the canvas; a later change does
    // not reach this cursor.
    CrossHairCanvas(const URect& frame, int32 option) : FillView(frame, kBlue, "canvas")
    {
        cursor = new UCrossHairCursor(this, option);
        cursor->updateFromPreferences();
    }
    bool draw(const URect& updateRect) override
    {
        // Logged before any painting, one entry for each draw call, so an empty list means that no
        // drawing happened at all.
        updates.push_back(updateRect);
        const bool drawn = FillView::draw(updateRect);
        // The cross-hair comes after the fill, which would otherwise paint over the lines inside
        // the update rectangle.
        drawCrossHair(updateRect);
        return drawn;
    }
    // Also holds the first full draw made by addCanvas, so tests clear it right before the step
    // they measure.
    std::vector<URect> updates;
};

// An editing viewer that paints its background and ends with the
// cross-hair, as a derived viewer's drawing does.
class PaintedViewer : public GViewer
{
public:
    explicit PaintedViewer(const URect& frame) : GViewer(frame, nullptr) {}
    bool draw(const URect& updateRect) override
    {
        {
            // The port lives in a block of its own and is gone before GViewer::draw runs. The fill
            // takes the whole local rectangle, not just the update rectangle.
            UDrawPort port(this);
            port.setBrush(UBrush(UColor(kBlue)));
            URect all;
            getLocalRect(all);
            port.fillRect(all);
        }
        const bool drawn = GViewer::draw(updateRect);
        // Last, so that neither the background nor the base class's drawing covers the lines.
        drawCrossHair();
        return drawn;
    }
};

// The cross-hair settings are static and outlive a test, so they are reset both before and after
// each one.
class UCrossHairCursorTest : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        // The reset comes first because it would undo the colours and style set below. The mask
        // width stays at its default of 2, which the strip and pixel numbers in these tests rely
        // on.
        UCrossHairCursor::resetSettings();
        UCrossHairCursor::setMaskColor(kGreen);
        UCrossHairCursor::setLineColor(kLine);
        UCrossHairCursor::setLineStyle(0);
        // 300 by 200 pixels, the same size as the canvas, so the canvas covers the window
        // completely.
        window = makeWindow(URect(100, 100, 400, 300));
    }
    void TearDown() override
    {
        UCrossHairCursor::resetSettings();
        HandledWindowFixture::TearDown();
    }
    // Adds a canvas at the window's origin and paints it once with no cross-hair shown. Because
    // both origins agree, a canvas point can be passed to at() unchanged.
    CrossHairCanvas* addCanvas(int32 option = 0)
    {
        auto* canvas = new CrossHairCanvas(URect(0, 0, 300, 200), option);
        window->addSubView(canvas);
        drawAll(window);
        return canvas;
    }
    uint32 at(int32 h, int32 v) { return rgbAt(window, h, v); }

    DocWindow* window = nullptr;
};

}  // namespace

TEST_F(UCrossHairCursorTest, TheStripsCoverTheLinesAndTheirBand)
{
    // With width 2 the band covers 99 to 101 around a line at 100. The strip is wider, 98 to 104,
    // and runs the full height of 200; the horizontal one is 78 to 84 around 80. The cursor is
    // moved but not shown, and the strips are still computed.
    CrossHairCanvas* canvas = addCanvas();
    URect horizontal;
    URect vertical;
    canvas->getCursor()->moveTo(UPoint(100, 80));
    canvas->getCursor()->getStrips(horizontal, vertical);
    EXPECT_EQ(vertical, URect(98, 0, 104, 200));
    EXPECT_EQ(horizontal, URect(0, 78, 300, 84));

    // Edges count as touching: a left of 104 meets the vertical strip's right edge and a top of 84
    // the horizontal strip's bottom, while 105 and 85 are one pixel too far. The rectangle at
    // 150,90 lies beyond both strips.
    const struct
    {
        URect rect;
        bool touches;
    } cases[] = {
        {{10, 10, 20, 20}, false},   {{104, 10, 110, 20}, true},  // touching the vertical strip's edge
        {{10, 84, 20, 90}, true},    {{105, 10, 110, 20}, false}, {{10, 85, 20, 90}, false},
        {{150, 90, 160, 100}, false}, {{0, 0, 300, 200}, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UCrossHairCursor::touchesStrips(horizontal, vertical, c.rect), c.touches)
            << c.rect.left << "," << c.rect.top;
    }

    UCrossHairCursor verticalOnly(canvas, UCrossHairCursor::kVerticalOnly);
    verticalOnly.updateFromPreferences();
    verticalOnly.moveTo(UPoint(100, 80));
    // The rectangles still hold the strips of the first cursor, so this also checks that the
    // unused horizontal one is emptied and not left as it was.
    verticalOnly.getStrips(horizontal, vertical);
    EXPECT_EQ(horizontal, URect(0, 0, 0, 0));
    EXPECT_EQ(vertical, URect(98, 0, 104, 200));
}

TEST_F(UCrossHairCursorTest, TheMaskBandIsTwiceTheWidthLessOnePixels)
{
    // A band is 2 × width − 1 pixels with the line in its middle. Width 3 gives 98 to 102, so the
    // first band pixel is 101 − 3 = 98; width 1 gives the line alone.
    const struct
    {
        int32 width;
        int32 firstBandPixel;  // left of the line at 100
    } cases[] = {{1, 100}, {2, 99}, {3, 98}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        // Must come before addCanvas, since the canvas's cursor takes its width on construction.
        UCrossHairCursor::setMaskWidth(c.width);
        CrossHairCanvas* canvas = addCanvas();
        canvas->showCrossHairAt(UPoint(100, 80));
        EXPECT_EQ(at(100, 40), kLine);
        EXPECT_EQ(at(50, 80), kLine);
        // Runs zero times for width 1. Otherwise 200 − h mirrors the pixel to the right of the
        // line (98 becomes 102), and 80 − (100 − h) gives the matching row above the horizontal
        // line (98 becomes 78).
        for (int32 h = c.firstBandPixel; h < 100; ++h)
        {
            EXPECT_EQ(at(h, 40), kGreen) << h;
            EXPECT_EQ(at(200 - h, 40), kGreen) << 200 - h;
            EXPECT_EQ(at(50, 80 - (100 - h)), kGreen) << h;
        }
        // The pixels just outside the band on both sides, 97 and 103 for width 3, must still be
        // background.
        EXPECT_EQ(at(c.firstBandPixel - 1, 40), kBlue);
        EXPECT_EQ(at(201 - c.firstBandPixel, 40), kBlue);
        if (c.width == 2)
            writeWindowSnapshot(window, "cross-hair-shown");
        // Each pass needs a fresh canvas with its own width, so the old one is taken out of the
        // window and then released.
        window->removeSubView(canvas);
        canvas->release();
    }
}

TEST_F(UCrossHairCursorTest, MovingAlongOneAxisRepaintsOnlyTheMovedLinesStripsAndRepairsTheOther)
{
    CrossHairCanvas* canvas = addCanvas();
    canvas->showCrossHairAt(UPoint(100, 80));
    canvas->updates.clear();

    // Only h changes, so the old strip at 98 to 104 and the new one at 148 to 154 are repainted.
    // The pixels are checked without a window redraw in between: the move draws at once.
    canvas->moveCrossHair(UPoint(150, 80));
    ASSERT_FALSE(canvas->updates.empty());
    for (const URect& update : canvas->updates)
    {
        EXPECT_LE(update.getWidth(), 6) << "only vertical strips: " << update.left << "," << update.top << ","
                                        << update.right << "," << update.bottom;
    }
    EXPECT_EQ(at(100, 40), kBlue) << "the old vertical line is gone";
    EXPECT_EQ(at(99, 40), kBlue);
    EXPECT_EQ(at(150, 40), kLine);
    EXPECT_EQ(at(149, 40), kGreen);
    // The horizontal line stays whole, also where the old strip crossed it.
    for (int32 h : {20, 98, 100, 103, 150, 250})
    {
        EXPECT_EQ(at(h, 80), kLine) << h;
        if (h != 150)  // where the vertical line crosses
        {
            EXPECT_EQ(at(h, 79), kGreen) << h;
        }
    }
    writeWindowSnapshot(window, "cross-hair-moved-across");

    // Down: the horizontal strips only.
    canvas->updates.clear();
    // The same with the axes swapped. Rows 80 and 120 below are the old and new crossings, where
    // the vertical line must have been repaired.
    canvas->moveCrossHair(UPoint(150, 120));
    for (const URect& update : canvas->updates)
        EXPECT_LE(update.getHeight(), 6);
    EXPECT_EQ(at(20, 80), kBlue);
    EXPECT_EQ(at(20, 120), kLine);
    for (int32 v : {10, 80, 120, 190})
        EXPECT_EQ(at(150, v), kLine) << v;

    // The same point again draws nothing.
    canvas->updates.clear();
    canvas->moveCrossHair(UPoint(150, 120));
    EXPECT_TRUE(canvas->updates.empty());
}

TEST_F(UCrossHairCursorTest, HidingOnlyInvalidatesAndTheNextRedrawRemovesTheLines)
{
    CrossHairCanvas* canvas = addCanvas();
    canvas->showCrossHairAt(UPoint(100, 80));
    canvas->updates.clear();
    canvas->hideCrossHair();
    // The shown state changes at once while the pixels stay until the window redraws.
    EXPECT_FALSE(canvas->getCursor()->isShown());
    EXPECT_TRUE(canvas->updates.empty()) << "nothing drawn at once";
    EXPECT_EQ(at(100, 40), kLine);
    window->redrawWindow(true);
    EXPECT_EQ(at(100, 40), kBlue);
    EXPECT_EQ(at(50, 80), kBlue);
    canvas->updates.clear();
    canvas->hideCrossHair();
    // The redraw would carry out any pending invalidation, so an empty log after it shows that
    // hiding a hidden cross-hair left none.
    window->redrawWindow(true);
    EXPECT_TRUE(canvas->updates.empty()) << "a second hide invalidates nothing";
}

TEST_F(UCrossHairCursorTest, TheVerticalOnlyFormDrawsNoHorizontalLineOrBand)
{
    CrossHairCanvas* canvas = addCanvas(UCrossHairCursor::kVerticalOnly);
    canvas->showCrossHairAt(UPoint(100, 80));
    EXPECT_EQ(at(100, 40), kLine);
    // The vertical line keeps its mask band in this form.
    EXPECT_EQ(at(99, 150), kGreen);
    EXPECT_EQ(at(50, 80), kBlue);
    EXPECT_EQ(at(50, 79), kBlue);
    canvas->moveCrossHair(UPoint(140, 80));
    EXPECT_EQ(at(100, 40), kBlue);
    EXPECT_EQ(at(50, 80), kBlue) << "no horizontal line is repaired into view";
}

TEST_F(UCrossHairCursorTest, TheCursorTakesItsLooksFromTheSettingsOnce)
{
    UCrossHairCursor::setLineStyle(2);
    UCrossHairCursor::setMaskWidth(3);
    // A new cursor starts with mask width 0 and pen style 0, whatever the settings say, until
    // updateFromPreferences copies them. After that it is independent: setting the width to 1
    // below leaves its 3.
    UCrossHairCursor cursor(nullptr, 0);
    EXPECT_EQ(cursor.getCursorMaskWidth(), 0);
    EXPECT_EQ(cursor.getPen().getStyle(), 0);
    cursor.updateFromPreferences();
    EXPECT_EQ(cursor.getPen().getStyle(), 2) << "dotted";
    EXPECT_EQ(cursor.getPen().getColor().getRGB(), kLine);
    EXPECT_EQ(cursor.getBrush().getColor().getRGB(), kGreen);
    EXPECT_EQ(cursor.getCursorMaskWidth(), 3);
    UCrossHairCursor::setMaskWidth(1);
    EXPECT_EQ(cursor.getCursorMaskWidth(), 3);
    // Without a view nothing is drawn or invalidated.
    cursor.show();
    // The view pointer is null here, so each of these calls has to cope without one.
    cursor.moveTo(UPoint(5, 5));
    cursor.draw(URect(0, 0, 10, 10));
    cursor.hide();
    EXPECT_EQ(cursor.clone(), nullptr);
}

TEST_F(UCrossHairCursorTest, AnEditingViewerDrawsItsCrossHairFromItsOwnDrawing)
{
    auto* viewer = new PaintedViewer(URect(0, 0, 300, 200));
    window->addSubView(viewer);
    drawAll(window);
    viewer->showCrossHair(UPoint(60, 70), nullptr, false, false);
    EXPECT_EQ(at(60, 20), kLine);
    EXPECT_EQ(at(20, 70), kLine);
    EXPECT_EQ(at(61, 20), kGreen);
    // The row stays at 70, so just the vertical line has to go from 60 to 90.
    viewer->moveCrossHair(UPoint(90, 70), nullptr, false);
    EXPECT_EQ(at(60, 20), kBlue);
    EXPECT_EQ(at(90, 20), kLine);
    viewer->hideCrossHair(false);
    // Hiding does not have to clear the pixels itself; the full redraw paints the background
    // without the lines.
    drawAll(window);
    EXPECT_EQ(at(90, 20), kBlue);
}

TEST_F(UCrossHairCursorTest, TheCrossHairViewFollowsTheMouseWithPlainLines)
{
    // The view sits at 10,10 in the window. Mouse points are in view coordinates and at() reads
    // window coordinates, hence the added 10: a mouse at 50,40 puts the lines at column 60 and row
    // 50.
    auto* view = new UCrossHairView(URect(10, 10, 210, 160));
    window->addSubView(view);
    drawAll(window);
    UCrossHairCursor* cursor = view->getCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->getCursorMaskWidth(), 0) << "not configured from the settings";

    // Entering shows the cross-hair, moving carries it along and leaving hides it again, so the
    // calls follow that order.
    EXPECT_TRUE(view->onMouseEnter());
    EXPECT_TRUE(cursor->isShown());
    EXPECT_TRUE(view->onMouseMove(UPoint(50, 40)));
    EXPECT_EQ(cursor->getPoint().h, 50);
    EXPECT_EQ(at(10 + 50, 10 + 5), kLine);
    EXPECT_EQ(at(10 + 20, 10 + 40), kLine);
    EXPECT_TRUE(view->onMouseMove(UPoint(80, 40)));
    EXPECT_NE(at(10 + 50, 10 + 5), kLine) << "a plain cursor leaves no trail";
    EXPECT_EQ(at(10 + 80, 10 + 5), kLine);
    EXPECT_TRUE(view->onMouseLeave());
    EXPECT_FALSE(cursor->isShown());
    EXPECT_EQ(view->clone(), nullptr);
}
