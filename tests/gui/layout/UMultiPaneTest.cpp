// Multi-pane views: bounds for both tab edges, the tab row, pane swaps with
// their messages, Command-Tab, removal, resizing of hidden panes, size to
// content, and the view without panes.
#include <gtest/gtest.h>

#include "core/FMessage.h"
#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/layout/LayoutTestSupport.h"
#include "gui/controls/UTabView.h"
#include "gui/layout/UMultiPane.h"
#include "gui/values/UIntValue.h"
#include "platform/system/SystemVersion.h"

using namespace controltest;
using namespace layouttest;

namespace {

// A pane that records the "SetActivePane" messages it hears.
class Pane : public UView
{
public:
    Pane(const char* name, const URect& frame = URect(0, 0, 100, 80)) : UView(frame, name) {}
    CmObject* clone() const override { return nullptr; }
    // Turns one message into one string: the index, then " view" if the "View" attribute is this
    // very pane, then " attach" if "onAttach" is non-zero. "1 view" is thus a plain switch, while
    // "0 attach" also says that "View" did not point to this pane.
    int32 notify(FMessage* message) override
    {
        if (message->is("SetActivePane"))
            heard.push_back(std::to_string(message->getIntAttr("Index")) +
                            (message->getObjectAttr("View") == this ? " view" : "") +
                            (message->getIntAttr("onAttach") ? " attach" : ""));
        return 1;
    }
    std::vector<std::string> heard;
};

// The character is 0, so a view can recognise the key only by its virtual code. Modifiers in extra
// are or-ed onto command; the cast is there because the or yields an int.
UKeyCode commandTab(uint8 extra = 0)
{
    return UKeyCode(0, UVirtualKeys::kTab, uint8(UKeyCode::kCommand | extra));
}

}  // namespace

class UMultiPaneTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // A fixed tab height of 20 makes the expected numbers computable: with tabs at the bottom,
        // a height of 300 less 8 for the margin and 20 for the tabs gives a lower bound of 272.
        UScheme::getDefaultScheme()->setMetric(UTabRow::kTabHeightMetric, 20);
        window = makeWindow(URect(100, 100, 600, 500));
    }
    void TearDown() override
    {
        // The version is global state, not part of a view, so a value set by one test would
        // otherwise carry over into the next.
        tw::platform::setSystemVersion(0);
        ControlFixture::TearDown();
    }
    DocWindow* window = nullptr;
};

TEST_F(UMultiPaneTest, BoundsLeaveRoomForTheTabsOnEitherEdge)
{
    struct Case
    {
        int32 style;
        uint32 version;
        URect bounds;
    };
    // The sides are inset by 8, the top by 4 and the bottom by 8. Tabs take 20 from their own
    // edge, and at the top version 0x1040 takes 10 more: 4 + 20 + 10 = 34, against 24 for 0x1030.
    const Case cases[] = {
        {UTabRow::kTabsTop, 0x1040, URect(8, 34, 392, 292)},
        {UTabRow::kTabsTop, 0x1030, URect(8, 24, 392, 292)},
        {UTabRow::kTabsBottom, 0x1040, URect(8, 4, 392, 272)},
        {0, 0x1040, URect(8, 4, 392, 292)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        tw::platform::setSystemVersion(c.version);
        auto* pane = new UMultiPane(URect(0, 0, 400, 300), c.style);
        EXPECT_EQ(pane->getBounds(), c.bounds);
        pane->release();
    }
}

TEST_F(UMultiPaneTest, TheTabRowIsCentredAndStraddlesTheFrame)
{
    auto* view = new UMultiPane(URect(0, 0, 400, 300), UTabRow::kTabsTop);
    view->setFixedTabWidth(50);
    window->addSubView(view);
    view->addSubView(new Pane("a"));
    view->addSubView(new Pane("b"));
    // Two tabs of 50 make a row of 100, centred in 400: (400 - 100) / 2 = 150. The second tab
    // therefore starts at 200.
    EXPECT_EQ(view->getTabArea(), URect(150, 10, 250, 30));
    URect second;
    view->getTabRect(1, second);
    EXPECT_EQ(second, URect(200, 10, 250, 30));
    EXPECT_TRUE(view->onMouseDownOutsideBounds(UPoint(210, 15)));
    EXPECT_EQ(view->getActivePane(), 1);
    // x 100 is left of the row, which starts at 150, so the click is not taken.
    EXPECT_FALSE(view->onMouseDownOutsideBounds(UPoint(100, 15)));
    // The click above left tab 1 in front. Of the points sampled below, x 225 lies in that tab and
    // x 175 in tab 0.
    render(window);
    writeWindowSnapshot(window, "multi-pane-top");
    // The front tab is lighter than the one behind it; the pane frame is drawn.
    EXPECT_NE(rgbAt(window, 225, 14), rgbAt(window, 175, 14));
    EXPECT_NE(rgbAt(window, 8, 150), rgbAt(window, 3, 150));
}

TEST_F(UMultiPaneTest, SwitchingPanesSwapsTheOnlySubViewAndTellsThePane)
{
    auto* value = new UIntValue(0, 0);
    auto* view = new UMultiPane(URect(0, 0, 400, 300), UTabRow::kTabsTop);
    view->setIndexValue(value);
    auto* first = new Pane("first");
    auto* second = new Pane("second");
    view->addSubView(first);
    view->addSubView(second);
    // The value was made with the range 0 to 0; adding panes raises its maximum to the last pane's
    // index.
    EXPECT_EQ(value->getMax(), 1);
    EXPECT_EQ(view->getFirstSubView(), first);
    // Only the active pane is a sub view. The second one is known to the view but stays out of the
    // tree until it is chosen, and it has heard nothing yet.
    EXPECT_EQ(view->countSubViews(), 1);
    EXPECT_EQ(first->heard, std::vector<std::string>{"0 view"});
    window->addSubView(view);
    // Attaching the view to a window tells the active pane again, this time with the attach flag.
    EXPECT_EQ(first->heard.back(), "0 attach");

    value->setValue(1);
    // Value changes are deferred: without this call the view would not yet have swapped its panes.
    deliver();
    EXPECT_EQ(view->getFirstSubView(), second);
    EXPECT_EQ(view->countSubViews(), 1);
    EXPECT_FALSE(first->isAttached());
    EXPECT_EQ(second->heard, std::vector<std::string>{"1 view"});

    value->setEnabled(false);
    EXPECT_TRUE(view->onMouseDownOutsideBounds(UPoint(20, 15))) << "a disabled value swallows clicks";
    EXPECT_EQ(view->getActivePane(), 1);
    value->release();
}

TEST_F(UMultiPaneTest, CommandTabCyclesAndOtherKeysPassOn)
{
    auto* view = new UMultiPane(URect(0, 0, 400, 300), UTabRow::kTabsTop);
    window->addSubView(view);
    for (const char* name : {"a", "b", "c"})
        view->addSubView(new Pane(name));
    // Starting at the last of three panes shows the wrap: forward from 2 goes to 0, and shift then
    // goes back from 0 to 2.
    view->setActivePane(2);
    EXPECT_TRUE(view->onKeyDown(commandTab()));
    EXPECT_EQ(view->getActivePane(), 0);
    EXPECT_TRUE(view->onKeyDown(commandTab(UKeyCode::kShift)));
    EXPECT_EQ(view->getActivePane(), 2);
    EXPECT_TRUE(view->onKeyDown(commandTab(UKeyCode::kShift | UKeyCode::kOption)));
    EXPECT_EQ(view->getActivePane(), 1) << "other modifiers are not looked at";
    view->onKeyDown(UKeyCode(0, UVirtualKeys::kTab, 0));
    EXPECT_EQ(view->getActivePane(), 1);
}

TEST_F(UMultiPaneTest, WithoutPanesCommandTabAndSizeToContentDoNothing)
{
    auto* view = new UMultiPane(URect(10, 10, 410, 310), UTabRow::kTabsTop);
    window->addSubView(view);
    // The key is still reported as handled, although there is nothing to switch to and the active
    // index stays -1.
    EXPECT_TRUE(view->onKeyDown(commandTab()));
    EXPECT_EQ(view->getActivePane(), -1);
    view->sizeToContent(0, 0);
    EXPECT_EQ(view->getFrame(), URect(10, 10, 410, 310));
    EXPECT_FALSE(view->onMouseDownOutsideBounds(UPoint(20, 15)));
}

TEST_F(UMultiPaneTest, RemovingTheActivePaneShowsPaneZero)
{
    auto* view = new UMultiPane(URect(0, 0, 400, 300), UTabRow::kTabsTop);
    window->addSubView(view);
    auto* a = new Pane("a");
    auto* b = new Pane("b");
    auto* c = new Pane("c");
    view->addSubView(a);
    view->addSubView(b);
    view->addSubView(c);
    view->setActivePane(1);
    // Pane c is hidden and so not among the sub views at this moment, yet removeSubView() finds it
    // and returns true.
    EXPECT_TRUE(view->removeSubView(c));
    EXPECT_EQ(view->getFirstSubView(), b) << "another pane's removal keeps the active one";
    // A removed pane is left to the caller, who has to release it. Pane b is released only after
    // the last check that reads it.
    c->release();
    EXPECT_TRUE(view->removeSubView(b));
    EXPECT_FALSE(b->isAttached());
    EXPECT_EQ(view->getFirstSubView(), a);
    EXPECT_EQ(view->getPaneCount(), 1);
    b->release();
}

TEST_F(UMultiPaneTest, HiddenPanesFollowSizeChangesAndContentSizesTheView)
{
    auto* view = new UMultiPane(URect(0, 0, 400, 300), UTabRow::kTabsBottom);
    window->addSubView(view);
    // 384 by 268 is exactly the room inside a 400 by 300 frame with bottom tabs, so the panes
    // start out filling the bounds.
    auto* a = new Pane("a", URect(0, 0, 384, 268));
    auto* b = new Pane("b", URect(0, 0, 384, 268));
    a->setSizeMode(UView::kAttachAll);
    b->setSizeMode(UView::kAttachAll);
    view->addSubView(a);
    view->addSubView(b);
    // The view grows by 50 and 20, and with all edges attached each pane must grow by the same:
    // 384 + 50 = 434 and 268 + 20 = 288.
    view->setFrame(URect(0, 0, 450, 320), true);
    EXPECT_EQ(b->getFrame(), URect(0, 0, 434, 288)) << "the hidden pane too";
    EXPECT_EQ(a->getFrame(), URect(0, 0, 434, 288));

    b->setFrame(URect(0, 0, 500, 100), false);
    view->sizeToContent(0, 0);
    const URect& f = view->getFrame();
    // The content size is the largest width and the largest height over all panes, hidden ones
    // included: 500 comes from b, 288 from a. With the frame's surplus of 16 and 32 and a further
    // 8 each, the result is 524 by 328.
    EXPECT_EQ(f.right, 500 + (450 - 434) + 8);
    EXPECT_EQ(f.bottom, 288 + (320 - 288) + 8);
}

TEST_F(UMultiPaneTest, EmptyAndNegativeFramesDrawNothingAndDoNotFail)
{
    // An empty frame, one whose right and bottom lie before its left and top, and one of 7 by 4,
    // which is smaller than the margins alone.
    for (const URect& frame : {URect(0, 0, 0, 0), URect(0, 0, -20, -10), URect(5, 5, 12, 9)})
    {
        SCOPED_TRACE(rectText(frame));
        auto* view = new UMultiPane(frame, UTabRow::kTabsTop);
        window->addSubView(view);
        view->addSubView(new Pane("a", URect(0, 0, 0, 0)));
        view->addSubView(new Pane("a rather long name"));
        auto* tabs = new UTabView(frame, 0);
        window->addSubView(tabs);
        tabs->addSubView(new Pane("b"));
        render(window);
        EXPECT_GE(view->getTabWidth(), 0);
        // Fails only if the click is taken and a pane other than 0 is active; whether the click is
        // taken at all is left open.
        EXPECT_FALSE(tabs->onMouseDown(UPoint(1, 1)) && tabs->getActivePane() != 0);
        view->setFrame(URect(0, 0, 30, 20), true);
        // The pane has to be fetched before the removal, because afterwards the view shows the
        // other one.
        UView* shown = view->getFirstSubView();
        view->removeSubView(shown);
        shown->release();
        // Only the multi-pane view is taken out on each turn. The tab view stays in the window, so
        // later turns draw the earlier ones too.
        window->removeSubView(view);
        view->release();
    }
}
