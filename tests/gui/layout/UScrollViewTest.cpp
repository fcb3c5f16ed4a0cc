/*
 * Tests UScrollView with its clip view, bars, header and scroll values, and UScroller, which
 * scrolls during a drag. The fixture puts a scroll view over a content view into a window that
 * logs its messages. Setting a position changes a scroll value at once, and the content moves when
 * that change is delivered, so tests call deliver() before they compare frames. Content sizes
 * change through the content's parent, which is how ranges and automatic bars get updated. The
 * last test renders the window and compares pixels to tell copied rows from redrawn ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../controls/ControlTestSupport.h"
#include "BandViewTestSupport.h"
#include "gui/controls/UScrollValue.h"
#include "gui/layout/UScrollClient.h"
#include "gui/layout/UScrollView.h"
#include "gui/layout/UScroller.h"

using namespace controltest;

namespace {

// A document window that logs the messages it is sent.
class LoggingWindow : public DocWindow
{
public:
    using DocWindow::DocWindow;
    int32 notify(FMessage* message) override
    {
        // Logged before the base class handles it, so messages that the handling itself sends come
        // later in the log.
        log.emplace_back(message->getID());
        return DocWindow::notify(message);
    }
    std::vector<std::string> log;
};

// The content member refers to the view of the latest make() call, and resizeContent() acts on
// that one, even when an earlier scroll view is still in the window.
class UScrollViewTest : public ControlFixture
{
protected:
    // A scroll view of the size in the window, over a content view of the
    // size.
    UScrollView* make(int32 width, int32 height, int32 contentWidth, int32 contentHeight, uint32 style = 0)
    {
        content = new UView(URect(0, 0, contentWidth, contentHeight), "content");
        auto* view = new UScrollView(URect(0, 0, width, height), style, 0, content);
        window->addSubView(view);
        return view;
    }
    // The content grows or shrinks through its parent, as a view that sizes
    // itself does.
    void resizeContent(int32 width, int32 height)
    {
        URect r(content->getFrame());
        r.right = r.left + width;
        r.bottom = r.top + height;
        // The parent is the clip view. Asking it to place the content lets the scroll view learn
        // of the new size.
        content->getParent()->placeSubView(content, r, false);
    }
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = addWindow<LoggingWindow>(UDesktop::kDocumentPlane, URect(100, 100, 500, 400), 0x10);
        UWindowEventHandler::installWindowHandler(window);
        window->show();
        // Read from the scheme, so the expected bar frames hold whatever width it gives.
        barWidth = UScheme::getScheme()->getMetric(UScheme::kScrollBarWidth);
    }
    LoggingWindow* window = nullptr;
    UView* content = nullptr;
    int32 barWidth = 0;
};

TEST_F(UScrollViewTest, RangesAndStepsInUnitAndPixelMode)
{
    // In unit mode the clip is rounded down to whole units, but to at least 1, and the content is
    // rounded up. For a unit of 16, 40 pixels hold 2 units and 100 pixels need 7, so the maximum
    // is 7 - 2 = 5. For a unit of 50, a clip of 20 counts as 1 and 120 pixels as 3, which leaves
    // 2.
    const struct Case
    {
        const char* what;
        int32 unit;
        int32 clip;
        int32 content;
        int32 visibleSize;
        int32 max;
        // In pixel mode a line is a fifth of the clip and a page is the clip less a tenth: 200
        // gives 40 and 180. Integer division makes both parts 0 for a clip of 3, so the line step
        // is raised to 1 and the page stays at 3. In unit mode a line is one unit and a page is
        // the units the clip holds.
        int32 lineStep;
        int32 pageStep;
    } cases[] = {
        {"units of 16", 16, 40, 100, 2, 5, 1, 2},
        {"units, content fits", 16, 100, 40, 3, 0, 1, 6},
        {"pixels", 0, 200, 500, 200, 300, 40, 180},
        {"pixels, content smaller", -1, 200, 50, 50, 0, 40, 180},
        {"pixels, tiny clip", 0, 3, 10, 3, 7, 1, 3},
        {"units larger than the clip", 50, 20, 120, 1, 2, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The same rule on both axes.
        UScrollView* view = make(c.clip, c.clip, c.content, c.content);
        view->setScrollUnits(c.unit, c.unit);
        for (UValue* v : {view->getHorizontalScrollValue(), view->getVerticalScrollValue()})
        {
            auto* value = static_cast<UScrollValue*>(v);
            EXPECT_EQ(value->getVisibleSize(), c.visibleSize);
            EXPECT_EQ(value->getMax(), c.max);
            EXPECT_EQ(value->getLineStep(), c.lineStep);
            EXPECT_EQ(value->getPageStep(), c.pageStep);
        }
        // Leaves the window empty for the next case, and the removed view has to be released by
        // the caller.
        window->removeSubView(view);
        view->release();
    }

    // Any other value only gets its maximum; a range of its own is left.
    UScrollView* view = make(100, 100, 300, 250, UScrollView::kVerticalRangeOwn);
    // The scroll view keeps a reference of its own, so the value can still be read after the
    // release. The maximum is the hidden part of the content, 300 - 100.
    auto* plain = new UIntValue(0, 1);
    view->setHorizontalScrollValue(plain);
    plain->release();
    EXPECT_EQ(plain->getMax(), 200);
    auto* own = new UScrollValue(0, 3);
    view->setVerticalScrollValue(own);
    own->release();
    // The content would call for 250 - 100 = 150, but the style leaves the range to the value's
    // owner.
    EXPECT_EQ(own->getMax(), 3);
    EXPECT_EQ(own->getPageStep(), 0);
}

TEST_F(UScrollViewTest, PositionsMoveTheContentAndPageBySteps)
{
    // A clip of 100 gives a line step of 20 and a page step of 90, which the sums below rely on.
    UScrollView* view = make(100, 100, 400, 1000);
    view->setVerticalPosition(120);
    view->setHorizontalPosition(30);
    deliver();
    EXPECT_EQ(content->getFrame(), URect(-30, -120, 370, 880));
    EXPECT_EQ(view->getLastVerticalOffset(), 120);
    // The argument is a direction: 2 and -2 are down and up, and 1 is right. Vertically 120 + 90 -
    // 20 = 190, horizontally 30 + 20 = 50. A 3 is no direction and gets false.
    EXPECT_TRUE(view->scrollByPage(2));  // page step 90
    EXPECT_TRUE(view->scrollByStep(-2));  // line step 20
    EXPECT_TRUE(view->scrollByStep(1));
    deliver();
    EXPECT_EQ(view->getVerticalPosition(), 190);
    EXPECT_EQ(view->getHorizontalPosition(), 50);
    EXPECT_EQ(content->getFrame().top, -190);
    EXPECT_FALSE(view->scrollByPage(3));

    // In units of 10 pixels the content moves by ten per unit.
    view->setScrollUnits(0, 10);
    // Positions now count units, so position 5 moves the content up by 5 * 10 = 50 pixels.
    view->setVerticalPosition(5);
    deliver();
    EXPECT_EQ(content->getFrame().top, -50);

    // Without a value the axis reads as position 0 and cannot be scrolled.
    view->setVerticalScrollValue(nullptr);
    EXPECT_FALSE(view->scrollByPage(2));
    EXPECT_EQ(view->getVerticalPosition(), 0);
}

TEST_F(UScrollViewTest, AutomaticBarsKeepAHysteresisOfSixteenPixels)
{
    UScrollView* view = make(200, 150, 200, 100, UScrollView::kAutoHorizontalBar);
    EXPECT_EQ(view->getHorizontalBar(), nullptr);  // exactly as wide
    resizeContent(216, 100);
    EXPECT_EQ(view->getHorizontalBar(), nullptr);  // 16 wider: not yet
    // The bar appears once the content is more than 16 pixels wider than the view, so 217 against
    // 200 is the first width that brings it.
    resizeContent(217, 100);
    ASSERT_NE(view->getHorizontalBar(), nullptr);
    EXPECT_TRUE(view->getHorizontalBar()->isKindOf("UScrollBar"));
    EXPECT_EQ(view->getHorizontalBar()->getFrame(), URect(0, 150 - barWidth, 200, 150));
    // The clip view gives up exactly the strip the bar takes.
    EXPECT_EQ(view->getClientView()->getFrame(), URect(0, 0, 200, 150 - barWidth));
    // Ten pixels too wide would not bring a bar, but does not remove one either. Content whose
    // width varies within the slack therefore does not make the bar flicker.
    resizeContent(210, 100);
    EXPECT_NE(view->getHorizontalBar(), nullptr);  // an existing bar stays
    view->setHorizontalPosition(10);
    deliver();
    EXPECT_EQ(content->getFrame().left, -10);
    // At 200 the content fits, so the bar goes. The position returns to 0 with it, because without
    // a bar the content could otherwise stay shifted. No deliver() is needed here.
    resizeContent(200, 100);
    EXPECT_EQ(view->getHorizontalBar(), nullptr);
    EXPECT_EQ(view->getHorizontalPosition(), 0);
    EXPECT_EQ(content->getFrame().left, 0);
    EXPECT_EQ(view->getClientView()->getFrame(), URect(0, 0, 200, 150));

    // Vertically the same, with the horizontal bar decided together.
    UScrollView* both = make(100, 100, 100, 100, UScrollView::kAutoHorizontalBar | UScrollView::kAutoVerticalBar);
    resizeContent(150, 140);
    // The content is 50 too wide and 40 too high, so both limits of 16 are passed in a single size
    // change.
    ASSERT_NE(both->getVerticalBar(), nullptr);
    ASSERT_NE(both->getHorizontalBar(), nullptr);
    // With two bars each one ends short of the corner they would share.
    EXPECT_EQ(both->getVerticalBar()->getFrame(), URect(100 - barWidth, 0, 100, 100 - barWidth));
    EXPECT_EQ(both->getClientView()->getFrame(), URect(0, 0, 100 - barWidth, 100 - barWidth));
    resizeContent(50, 50);
    EXPECT_EQ(both->getVerticalBar(), nullptr);
    EXPECT_EQ(both->getHorizontalBar(), nullptr);
    // Automatic bars set the ordinary bar bits while they are shown, so the bits must be gone when
    // the bars are.
    EXPECT_EQ(both->getStyle() & (UScrollView::kHorizontalBar | UScrollView::kVerticalBar), 0u);
}

TEST_F(UScrollViewTest, MarginViewsHideOnShortBars)
{
    // The two lengths lie on either side of the limit: a bar of 59 is too short to share its
    // strip, while one of 60 is not.
    for (const int32 barLength : {59, 60})
    {
        SCOPED_TRACE(barLength);
        // A horizontal bar with a 20-pixel left margin holding a view.
        UScrollView* view =
            make(barLength + 20, 100, 500, 100, UScrollView::kHorizontalBar | UScrollView::kHideMarginViews);
        // A margin of 20 on the left makes room for the view, and the -2 leaves the right one at
        // its initial -1.
        view->setHorizontalBarMargins(20, -2);
        auto* button = new UView(URect(0, 100 - barWidth, 20, 100), "margin");
        view->addSubView(button);
        EXPECT_EQ(view->getHorizontalBar()->getFrame().left, 20);
        // Until this call the bar starts at 20 for both lengths. The call places the bars again,
        // now with the margin view present.
        view->showScrollBars(UScrollView::kHideMarginViews, 0);
        const bool longEnough = barLength >= 60;
        EXPECT_EQ(button->isShown(), longEnough);
        // When the margin view is hidden the bar takes over its space and starts at 0.
        EXPECT_EQ(view->getHorizontalBar()->getFrame().left, longEnough ? 20 : 0);
        EXPECT_EQ(view->getBarMargins().right, -1);  // below -1 keeps the margin
    }
}

TEST_F(UScrollViewTest, WheelAndShiftWheelScroll)
{
    UScrollView* view = make(100, 100, 1000, 1000);
    view->setVerticalPosition(200);
    view->setHorizontalPosition(200);
    struct Case
    {
        const char* what;
        int32 modifiers;
        int32 axis;
        int32 distance;
        int32 vertical;
        int32 horizontal;
    };
    // The rows build on each other, each starting where the previous one ended. A notch is worth
    // the line step of 20. Vertically a positive distance scrolls up, so 200 becomes 180, and -2
    // leads to 220. Horizontally the automatic step has the opposite sign, so a distance of 1
    // moves from 200 to 220. Either modifier turns a vertical wheel into a horizontal one.
    const Case cases[] = {
        {"one notch up", 0, 1, 1, 180, 200},
        {"two notches down", 0, 1, -2, 220, 200},
        {"shift: horizontal, the automatic step negative", 1, 1, 1, 220, 220},
        {"command too", 4, 1, -1, 220, 200},
        {"the horizontal axis", 0, 2, 1, 220, 220},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UController::setKeyModifiers(c.modifiers);
        FMessage wheel("Wheel");
        wheel.setIntAttr("Axis", c.axis);
        wheel.setIntAttr("Distance", c.distance);
        EXPECT_EQ(view->notify(&wheel), 1);
        EXPECT_EQ(view->getVerticalPosition(), c.vertical);
        EXPECT_EQ(view->getHorizontalPosition(), c.horizontal);
    }
    // The modifiers are set through a static call and outlast the view, so they have to be cleared
    // for what follows.
    UController::setKeyModifiers(0);

    // Configured steps are pixels, divided by the unit.
    view->setScrollUnits(0, 10);
    // The horizontal step comes first. Vertically 30 pixels are 3 units of 10, so 10 - 3 = 7.
    // Horizontally the unit is a pixel, so 220 - 7 = 213: a configured step has no reversed sign,
    // and a distance of 1 now scrolls left.
    view->setWheelSteps(7, 30);
    view->setVerticalPosition(10);
    FMessage wheel("Wheel");
    wheel.setIntAttr("Axis", 1);
    wheel.setIntAttr("Distance", 1);
    view->notify(&wheel);
    EXPECT_EQ(view->getVerticalPosition(), 7);
    wheel.setIntAttr("Axis", 2);
    view->notify(&wheel);
    EXPECT_EQ(view->getHorizontalPosition(), 213);

    // Other messages go to the content; a context menu is refused.
    FMessage menu("ContextMenu");
    EXPECT_EQ(view->notify(&menu), 0);
}

TEST_F(UScrollViewTest, TheMiddleButtonDragsTheContent)
{
    UScrollView* view = make(100, 100, 1000, 1000);
    view->setVerticalPosition(100);
    view->setHorizontalPosition(100);
    UPoint start(50, 50);
    view->localToGlobal(start);

    // The primary button leaves the position alone.
    controller->setMouseButtons(1, 1);
    // The press is declined, and neither the position nor the window's log shows any trace of it.
    EXPECT_FALSE(view->onMouseDown(UPoint(50, 50)));
    EXPECT_EQ(view->getVerticalPosition(), 100);
    EXPECT_TRUE(window->log.empty());

    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, Script::point(start.h, start.v), 3, 0);
    controller->setMouseButtons(2, 2);
    Script script;
    // onMouseDown() returns only after the drag has ended, so the move and the release must be
    // scheduled before it is called.
    script.at(0.05, [&] {
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDragged, Script::point(start.h - 10, start.v - 30), 3, 0);
    });
    script.at(0.1, [&] {
        tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, Script::point(start.h - 10, start.v - 30), 3, 0);
    });
    Watchdog watchdog(*controller, nullptr, 5000);
    EXPECT_TRUE(view->onMouseDown(UPoint(50, 50)));
    controller->setMouseButtons(0, 0);
    // The content follows the mouse: up and left by the way it went.
    EXPECT_EQ(view->getVerticalPosition(), 130);
    EXPECT_EQ(view->getHorizontalPosition(), 110);
    // The window hears once before and once after the whole drag, however many moves lie in
    // between.
    EXPECT_EQ(matching(window->log, "Scroll"), (EventLog{"WillScroll", "ScrollDone"}));
    // The drag must not leave the cursor claimed once it is over.
    EXPECT_EQ(controller->getCursorOwner(), nullptr);
}

TEST_F(UScrollViewTest, ScrollingEndsAnEditInsideUnlessAskedNotTo)
{
    for (const bool keep : {false, true})
    {
        SCOPED_TRACE(keep);
        UScrollView* view = make(100, 100, 100, 1000, keep ? UScrollView::kKeepEditing : 0);
        auto* field = new UView(URect(0, 10, 100, 30), "field");
        content->addSubView(field);
        controller->setEditView(field);
        view->setVerticalPosition(50);
        deliver();
        // The edit ends through the delivered position change, unless the style keeps it open.
        EXPECT_EQ(UController::getEditView(), keep ? field : nullptr);
        // An edit outside the scroll view stays open.
        auto* outside = new UView(URect(150, 0, 200, 20), "outside");
        window->addSubView(outside);
        controller->setEditView(outside);
        view->setVerticalPosition(80);
        deliver();
        EXPECT_EQ(UController::getEditView(), outside);
        // The edit view is shared by the whole application, so it is cleared before the next pass
        // sets its own.
        controller->setEditView(nullptr);
    }
}

TEST_F(UScrollViewTest, ASizeChangeReplacesTheBarsAndRepaintsBothCorners)
{
    UScrollView* view = make(100, 100, 500, 500, UScrollView::kHorizontalBar | UScrollView::kVerticalBar);
    view->setHorizontalBarMargins(10, -2);
    // Rendering first empties the dirty region, so whatever is dirty later comes from the size
    // change alone. The assertion below stops the test if that does not hold.
    render(window);
    ASSERT_TRUE(tp::getViewDirtyRegion(window->getRootView()).isEmpty());
    view->setFrame(URect(0, 0, 130, 120));
    // The left margin of 10 is kept, while the right end moves with the new width and leaves the
    // corner between the bars free.
    EXPECT_EQ(view->getHorizontalBar()->getFrame(), URect(10, 120 - barWidth, 130 - barWidth, 120));
    EXPECT_EQ(view->getVerticalBar()->getFrame(), URect(130 - barWidth, 0, 130, 120 - barWidth));
    EXPECT_EQ(view->getClientView()->getFrame(), URect(0, 0, 130 - barWidth, 120 - barWidth));
    const tp::PixelRegion dirty = tp::getViewDirtyRegion(window->getRootView());
    // (129, 119) is the last pixel of the enlarged view. The next check takes the first pixel of
    // the former corner, which now lies elsewhere and would otherwise keep its old picture.
    EXPECT_TRUE(dirty.contains(129, 119)) << "the new corner";
    EXPECT_TRUE(dirty.contains(100 - barWidth, 100 - barWidth)) << "the old corner";
    auto* values = static_cast<UScrollValue*>(view->getHorizontalScrollValue());
    EXPECT_EQ(values->getVisibleSize(), 130 - barWidth);
}

TEST_F(UScrollViewTest, AHeaderFollowsHorizontalScrolling)
{
    // Built by hand, because make() passes no header height. The last constructor argument, 20, is
    // the strip reserved above the clip view.
    content = new UView(URect(0, 0, 600, 300));
    auto* view = new UScrollView(URect(0, 0, 200, 150), UScrollView::kHeader | UScrollView::kHeaderFollows, 0,
                                 content, 20);
    window->addSubView(view);
    EXPECT_EQ(view->getClientView()->getFrame(), URect(0, 20, 200, 150));
    auto* header = new UView(URect(0, 0, 600, 20), "header");
    // A header that is accepted belongs to the scroll view. The refused one further down stays
    // with the caller, which is why it is released there.
    EXPECT_TRUE(view->setHeaderView(header));
    render(window);
    view->setHorizontalPosition(40);
    deliver();
    // The header moves left with the content, while its top and size stay.
    EXPECT_EQ(header->getFrame(), URect(-40, 0, 600, 20));
    view->setHorizontalPosition(10);
    view->setVerticalPosition(50);  // vertical scrolling leaves it
    deliver();
    EXPECT_EQ(header->getFrame(), URect(-10, 0, 600, 20));

    auto* plain = new UScrollView(URect(0, 0, 50, 50));
    auto* other = new UView(URect(0, 0, 5, 5));
    EXPECT_FALSE(plain->setHeaderView(other));  // no header style
    other->release();
    plain->release();
}

TEST_F(UScrollViewTest, TheScrollerStepsInAScriptedDrag)
{
    UScrollView* view = make(100, 100, 100, 1000);
    auto* target = new UView(URect(0, 0, 100, 1000), "target");
    content->addSubView(target);
    // The 20 is the width of the zone along each edge in which a drag starts to scroll.
    UScroller scroller(20);
    // Takes a point in the scroll view and posts it as a drag in global coordinates. computeStep()
    // gets no point of its own and works from the mouse position.
    auto mouseAt = [&](int32 h, int32 v) {
        UPoint p(h, v);
        view->localToGlobal(p);
        tp::HeadlessWindowing::postMouse(tp::kEventMouseDragged, Script::point(p.h, p.v), 1, 0);
    };

    struct Move
    {
        int32 v;  // the mouse in the scroll view
        bool steps;
        int32 step;
        int32 position;
    };
    // The step is how far the mouse has passed into the edge zone. At 105 it is 5 below the edge
    // plus the 20 of the zone, so 25. At 10 it has used up half the top zone, so -10. Positions
    // carry over from row to row: 25, 50, 40, and then -40 instead of -920, because no more is
    // left to scroll.
    const Move drag[] = {
        {70, false, 0, 0},     // 30 inside: nothing
        {105, true, 25, 25},   // 5 below the bottom
        {105, true, 25, 50},
        {10, true, -10, 40},   // 10 inside the top
        {-900, true, -40, 0},  // limited by the range
    };
    for (const Move& m : drag)
    {
        SCOPED_TRACE(m.v);
        mouseAt(50, m.v);
        // Looks for the scroll view around the target and records the steps. scroll() then applies
        // them, so the two calls belong together in this order.
        EXPECT_EQ(scroller.computeStep(target), m.steps);
        EXPECT_EQ(scroller.getScrollView(), view);
        EXPECT_EQ(scroller.getVerticalStep(), m.step);
        EXPECT_EQ(scroller.getHorizontalStep(), 0);
        scroller.scroll();
        EXPECT_EQ(view->getVerticalPosition(), m.position);
        EXPECT_EQ(content->getFrame().top, -m.position);  // delivered at once
    }
    EXPECT_EQ(scroller.getVerticalStart(), 0);
    // -1 marks an axis that has not scrolled in this drag. reset() brings both axes back to that
    // and forgets the scroll view.
    EXPECT_EQ(scroller.getHorizontalStart(), -1);
    scroller.reset();
    EXPECT_EQ(scroller.getVerticalStart(), -1);
    EXPECT_EQ(scroller.getScrollView(), nullptr);

    // In units of 10 pixels the overrun is rounded.
    view->setScrollUnits(0, 10);
    mouseAt(50, 104);  // 24 pixels: 2 units
    EXPECT_TRUE(scroller.computeStep(target));
    // The mouse is 4 below the edge, and with the zone of 20 that makes 24 pixels, or 2.4 units,
    // rounded to 2.
    EXPECT_EQ(scroller.getVerticalStep(), 2);
    auto* lone = new UView(URect(0, 0, 10, 10));
    window->addSubView(lone);
    EXPECT_FALSE(scroller.computeStep(lone));  // no scroll view around
}

TEST_F(UScrollViewTest, TheClipViewPassesContextMenusAndSizeChanges)
{
    UScrollView* view = make(100, 100, 300, 300);
    UScrollClient* clip = view->getClientView();
    FMessage menu("ContextMenu");
    menu.setObjectAttr("BaseView", clip, 0);
    EXPECT_EQ(clip->notify(&menu), 0);  // the plain content does not answer
    FMessage elsewhere("ContextMenu");
    elsewhere.setObjectAttr("BaseView", content, 0);
    EXPECT_EQ(clip->notify(&elsewhere), 0);
    EXPECT_TRUE(view->contentContainsPoint(UPoint(10, 10)));
    view->setVerticalPosition(150);
    deliver();
    // The point is given in the scroll view, so the position is added: 60 + 150 = 210, within the
    // content's 300.
    EXPECT_TRUE(view->contentContainsPoint(UPoint(10, 60)));  // content 210
    resizeContent(300, 200);  // the position falls to the new maximum, 100
    deliver();
    // The content is now 200 high in a clip of 100, so the highest position is 100 and the earlier
    // 150 is pulled back.
    EXPECT_EQ(content->getFrame().top, -100);
    EXPECT_TRUE(view->contentContainsPoint(UPoint(10, 60)));
    // The content ends at 200 - 100 = 100 in the scroll view, so 101 is beyond it.
    EXPECT_FALSE(view->contentContainsPoint(UPoint(10, 101)));  // past the content's end
    view->setFrame(URect(0, 0, 150, 200));
    EXPECT_EQ(clip->getFrame(), URect(0, 0, 150, 200));
    // The clip is now as high as the content, 200, which leaves nothing to scroll.
    EXPECT_EQ(static_cast<UScrollValue*>(view->getVerticalScrollValue())->getMax(), 0);
}

TEST_F(UScrollViewTest, FramesInsetTheBoundsAndACloneHasItsOwnParts)
{
    auto* framed = new UScrollView(URect(0, 0, 100, 100), UScrollView::kListBoxFrame | UScrollView::kVerticalBar);
    // The list box frame takes 2 pixels on each side. Sub-views are placed relative to the space
    // inside it, so the clip view starts at 0 and is 96 high.
    EXPECT_EQ(framed->getBounds(), URect(2, 2, 98, 98));
    EXPECT_EQ(framed->getClientView()->getFrame(), URect(0, 0, 96 - barWidth, 96));
    EXPECT_EQ(framed->getVerticalBar()->getFrame(), URect(96 - barWidth, 0, 96, 96));
    framed->setScrollUnits(3, 4);
    auto* copy = static_cast<UScrollView*>(framed->clone());
    EXPECT_EQ(copy->getStyle(), framed->getStyle());
    EXPECT_EQ(copy->getVerticalUnit(), 4);
    // Sharing the clip view or a scroll value would make scrolling the copy move the original as
    // well. Style, units and bar frames are carried over instead.
    EXPECT_NE(copy->getClientView(), framed->getClientView());
    EXPECT_NE(copy->getVerticalScrollValue(), framed->getVerticalScrollValue());
    ASSERT_NE(copy->getVerticalBar(), nullptr);
    EXPECT_EQ(copy->getVerticalBar()->getFrame(), framed->getVerticalBar()->getFrame());
    copy->release();
    framed->release();
    auto* group = new UScrollView(URect(0, 0, 100, 100), UScrollView::kGroupBoxFrame);
    // This frame takes only 1 pixel on each side.
    EXPECT_EQ(group->getBounds(), URect(1, 1, 99, 99));
    group->release();
}

}  // namespace

namespace {

// Adds nothing to the fixture and only groups the test that compares pixels under a name of its
// own.
class UScrollViewPixelsTest : public UScrollViewTest
{
};

TEST_F(UScrollViewPixelsTest, ScrollingCopiesThePixelsAndDrawsOnlyTheUncoveredStrip)
{
    auto* bands = new BandView(URect(0, 0, 100, 1000));
    auto* view = new UScrollView(URect(10, 10, 110, 110), 0, 0, bands);
    window->addSubView(view);
    render(window);
    // The view starts at window row 10, so window row 15 shows content row 5. Each content row has
    // its own band colour, so a pixel tells which row it came from.
    EXPECT_EQ(rgbAt(window, 20, 15), BandView::bandColor(5));
    // Forgets the first full drawing, so the list records only what scrolling causes.
    bands->drawn.clear();

    view->setVerticalPosition(25);
    deliver();
    // Copied at once: the clip view's first row shows content row 25.
    EXPECT_EQ(rgbAt(window, 20, 10), BandView::bandColor(25));
    // Window row 84 is row 74 of the view, and 74 + 25 = 99 is the last content row that was
    // visible before. Pixels for later rows did not exist yet and could not be copied.
    EXPECT_EQ(rgbAt(window, 20, 84), BandView::bandColor(99));
    EXPECT_TRUE(bands->drawn.empty());
    // Only the uncovered bottom strip is drawn (content rows 100..125).
    tp::renderView(window->getRootView());
    // A single rectangle of 25 rows, as many as the scroll uncovered.
    ASSERT_EQ(bands->drawn.size(), 1u);
    EXPECT_EQ(bands->drawn[0], URect(0, 100, 100, 125));
    // Samples the whole height, across the seam between copied and newly drawn rows.
    for (int32 v = 0; v < 100; v += 7)
        EXPECT_EQ(rgbAt(window, 50, 10 + v), BandView::bandColor(25 + v)) << v;
    EXPECT_TRUE(writeWindowSnapshot(window, "scroll-view-copied"));

    // More than a page on: nothing to copy, the whole clip view is drawn at
    // once.
    bands->drawn.clear();
    view->setVerticalPosition(300);
    deliver();
    // From 25 to 300 is 275 rows, more than the 100 the clip shows, so no visible row can be
    // reused. The drawing happens during delivery, without a call to renderView().
    ASSERT_FALSE(bands->drawn.empty());
    EXPECT_EQ(bands->drawn[0], URect(0, 300, 100, 400));
    EXPECT_EQ(rgbAt(window, 20, 10), BandView::bandColor(300));

    // "noscreencopy" invalidates and redraws the window instead.
    auto* other = new BandView(URect(0, 0, 100, 1000));
    auto* plain = new UScrollView(URect(150, 10, 250, 110), UScrollView::kNoScreenCopy, 0, other);
    window->addSubView(plain);
    render(window);
    other->drawn.clear();
    plain->setVerticalPosition(5);
    deliver();
    // Only 5 rows are uncovered, yet all 100 visible ones are drawn again, which shows that
    // nothing was copied.
    ASSERT_EQ(other->drawn.size(), 1u);
    EXPECT_EQ(other->drawn[0], URect(0, 5, 100, 105));
    EXPECT_EQ(rgbAt(window, 160, 10), BandView::bandColor(5));
}

}  // namespace
