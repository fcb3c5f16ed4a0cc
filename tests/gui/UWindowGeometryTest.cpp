// Window geometry and stored window state: placement on a screen, size
// limits, minimising, maximising, cascading, the settings written on close
// and read on the first show, and the layout attributes.
#include <gtest/gtest.h>

#include <utility>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "gui/views/UDocWindow.h"
#include "WindowTestSupport.h"

namespace tp = tw::platform;

namespace {

// The single 1440 by 900 screen with its 22-pixel menu bar.
class WindowGeometryTest : public WindowFixture
{
protected:
    // The two switches are static and the defaults pool is shared, so anything left behind would
    // change the next test. The "UDocWindow" group is removed as well, because a window without a
    // key of its own stores its state under that class name.
    void TearDown() override
    {
        UWindow::setMoverDragging(false);
        UWindow::setMinimizeChildren(false);
        // There may be no pool at all, and then there is nothing to remove.
        if (FDefaultPool* pool = FDefaultPool::instance())
            for (const char* key : {kStateKey, "UDocWindow"})
                pool->removeGroup(key, 0);
        WindowFixture::TearDown();
    }

    // Windows made here share one state key, so a second window reads on its first show what an
    // earlier one wrote on close. The default frame is 300 by 200 at 100, 100, and many expected
    // values below rest on it.
    DocWindow* makeWindow(uint32 style, const URect& frame = URect(100, 100, 400, 300))
    {
        auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, frame, style);
        window->setStateKeyForTest(kStateKey);
        return window;
    }

    // A shown parent and a shown child window of it, both of the style.
    std::pair<DocWindow*, DocWindow*> makeShownParentAndChild(uint32 style)
    {
        DocWindow* parent = makeWindow(style);
        DocWindow* child = makeWindow(style, URect(150, 150, 300, 300));
        parent->show();
        child->show();
        // The child is attached only after both windows are shown. The tests that use this pair
        // detach the child again before they end.
        parent->addChildWindow(child);
        return {parent, child};
    }

    static UPoint positionOf(UWindow* window)
    {
        UPoint p;
        window->getPosition(p);
        return p;
    }
    // Asks the platform and not the window, so a test can tell whether a new size really reached
    // the native window. The content region leaves out the title bar.
    static UPoint nativeSize(UWindow* window)
    {
        tp::ShortRect content;
        tp::getWindowBounds(window->getWindowRef(), tp::kWindowContentRgn, content);
        return UPoint(content.width(), content.height());
    }
    // Brings the window's frame and bounds up to date before reading the size. Some tests call it
    // only for that effect and drop the result, for example before a window is closed and its size
    // is stored.
    static UPoint sizeOf(UWindow* window)
    {
        window->syncFrame();
        window->syncBounds();
        UPoint size;
        window->getSize(size);
        return size;
    }
    // The last argument asks for the group to be created when it is absent, so tests can use the
    // result directly even if nothing has been stored.
    static FDefaults* group() { return FDefaultPool::instance()->getGroup(kStateKey, 0, true); }

    static constexpr char kStateKey[] = "GeometryTestWindow";
};

// One row of the placement table: the label that names the row in a failure message, the position
// passed to setPosition, and the position the window must then have.
struct PlacementCase
{
    const char* what;
    UPoint asked;
    UPoint placed;
};

}  // namespace

TEST_F(WindowGeometryTest, PositionsAreKeptOnTheScreenAndBelowTheMenuBar)
{
    // A 300 by 200 window; the area 50 pixels inside the desktop is
    // 50, 50, 1390, 850; the structure region has a 22-pixel title bar.
    const PlacementCase cases[] = {
        {"inside", UPoint(200, 300), UPoint(200, 300)},
        {"far right and down", UPoint(5000, 5000), UPoint(1390, 850)},
        {"just touching the inner area", UPoint(1390, 850), UPoint(1390, 850)},
        {"far left and up", UPoint(-5000, -5000), UPoint(0, 44)},
        {"title bar under the menu bar", UPoint(100, 10), UPoint(100, 44)},
        {"left of the desktop", UPoint(-100, 300), UPoint(0, 300)},
    };
    DocWindow* window = makeWindow(0x10);
    // One window runs through all rows, so each starts where the last one ended. To the right and
    // below, the content's corner stops at the inner area's far edge: 1440 - 50 = 1390 and 900 -
    // 50 = 850. At the left it stops at 0. At the top, menu bar and title bar must both fit above
    // the content: 22 + 22 = 44.
    for (const PlacementCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        window->setPosition(c.asked);
        EXPECT_EQ(positionOf(window), c.placed);
        tp::ShortRect content;
        tp::getWindowBounds(window->getWindowRef(), tp::kWindowContentRgn, content);
        // The native window must have moved to the same place as the frame.
        EXPECT_EQ(UPoint(content.left, content.top), c.placed);
    }
}

TEST_F(WindowGeometryTest, WhileTheMoverDragsPositionsAreTakenUnchanged)
{
    DocWindow* window = makeWindow(0x10);
    UWindow::setMoverDragging(true);
    // The position lies far outside the 1440 by 900 screen and would otherwise be pulled back to
    // 1390, 850.
    window->setPosition(UPoint(3000, 2000));
    EXPECT_EQ(positionOf(window), UPoint(3000, 2000));
    // The switch is turned off first, so moveOnScreen works under the normal placement rules. The
    // check after it asks only that some part of the window is on the screen, not for an exact
    // place.
    UWindow::setMoverDragging(false);
    window->moveOnScreen();
    const URect frame = window->getFrame();
    EXPECT_TRUE(frame.intersects(URect(0, 0, 1440, 900)));
}

TEST_F(WindowGeometryTest, WithoutNativeWindowOnlyTheFrameMoves)
{
    // This window is created directly and not added through the fixture, so it has no native
    // window and the test must release it itself. Positions are taken without limits, while a new
    // size and minimising have no effect: the width stays 110 - 10 = 100.
    auto* window = new UWindow(URect(10, 10, 110, 60), 0, "");
    window->setPosition(UPoint(-9000, 9000));
    EXPECT_EQ(positionOf(window), UPoint(-9000, 9000));
    window->setSize(UPoint(500, 500));
    EXPECT_EQ(window->getFrame().getWidth(), 100);
    window->setMinimized(true);
    EXPECT_FALSE(window->isMinimized());
    window->release();
}

TEST_F(WindowGeometryTest, SizesAreLimitedNeverRefused)
{
    DocWindow* window = makeWindow(0x11);
    const struct
    {
        UPoint asked;
        UPoint given;
    } cases[] = {
        {UPoint(500, 400), UPoint(500, 400)},
        {UPoint(10000, 10000), UPoint(1440, 900)},  // the desktop's size
        {UPoint(0, 0), UPoint(80, 20)},             // the minimum
        {UPoint(-50, -7), UPoint(80, 20)},
        {UPoint(INT32_MAX, INT32_MIN), UPoint(1440, 20)},
    };
    // Width and height are limited separately: INT32_MAX with INT32_MIN gives the maximum width
    // 1440 and the minimum height 20. Values at the ends of the integer range must not overflow on
    // the way. The native size is read first, before sizeOf synchronises the window.
    for (const auto& c : cases)
    {
        window->setSize(c.asked);
        EXPECT_EQ(nativeSize(window), c.given) << c.asked.h << "," << c.asked.v;
        EXPECT_EQ(sizeOf(window), c.given);
    }
}

TEST_F(WindowGeometryTest, SizeLimitsKeepZeroValuesAndSwitchResizing)
{
    DocWindow* window = makeWindow(0x11);
    window->setSize(UPoint(300, 200));
    sizeOf(window);
    URect limits;
    // The rectangle holds minimum width and height, then maximum width and height. A zero keeps
    // the limit already set, so the minimum height stays 20 and the maximum width 10000, while 100
    // and 150 are taken over.
    window->setSizeLimits(URect(100, 0, 0, 150));
    window->getSizeLimits(limits);
    EXPECT_EQ(limits, URect(100, 20, 10000, 150));
    // The current size was limited to the new maximum height.
    EXPECT_EQ(sizeOf(window), UPoint(300, 150));
    const tp::WindowRef native = window->getWindowRef();
    EXPECT_NE(tp::getWindowAttributes(native) & tp::kWindowResizableAttribute, 0u);
    // Equal minimum and maximum leave no room to resize, so the platform's resizable attribute
    // goes and the window takes the one size allowed, 200 by 120. The wider limits below bring the
    // attribute back.
    window->setSizeLimits(URect(200, 120, 200, 120));
    EXPECT_EQ(tp::getWindowAttributes(native) & tp::kWindowResizableAttribute, 0u);
    EXPECT_EQ(sizeOf(window), UPoint(200, 120));
    window->setSizeLimits(URect(100, 100, 400, 400));
    EXPECT_NE(tp::getWindowAttributes(native) & tp::kWindowResizableAttribute, 0u);
}

TEST_F(WindowGeometryTest, SetFrameMovesAndSizes)
{
    DocWindow* window = makeWindow(0x11);
    window->setFrame(URect(200, 150, 600, 450));
    EXPECT_EQ(positionOf(window), UPoint(200, 150));
    EXPECT_EQ(sizeOf(window), UPoint(400, 300));
    // An inverted frame asks for a negative size: the minimum is given.
    window->setFrame(URect(300, 300, 100, 100));
    EXPECT_EQ(positionOf(window), UPoint(300, 300));
    EXPECT_EQ(sizeOf(window), UPoint(80, 20));
}

TEST_F(WindowGeometryTest, MinimisingWithoutCollapseBoxHidesAndRestoresChildren)
{
    const auto [parent, child] = makeShownParentAndChild(0x10);
    // This style has no collapse box, so minimising is done by hiding the window.
    child->setMinimized(true);
    EXPECT_TRUE(child->isMinimized());
    EXPECT_FALSE(child->isVisible());

    parent->setMinimized(true);
    EXPECT_TRUE(parent->isMinimized());
    EXPECT_FALSE(parent->isVisible());
    EXPECT_FALSE(tp::isWindowCollapsed(parent->getWindowRef()));
    // The child was minimised by its own call before the parent was, yet restoring the parent
    // brings it back too.
    parent->setMinimized(false);
    EXPECT_FALSE(parent->isMinimized());
    EXPECT_TRUE(parent->isVisible());
    // Restoring the parent restores the child that has no collapse box.
    EXPECT_FALSE(child->isMinimized());
    EXPECT_TRUE(child->isVisible());
    parent->removeChildWindow(child);
}

TEST_F(WindowGeometryTest, MinimiseChildrenFlagPassesTheStateOn)
{
    // With 0x8 added to the style the platform really collapses the window, unlike the hidden
    // windows of the test above.
    const auto [parent, child] = makeShownParentAndChild(0x18);
    parent->setMinimized(true);
    EXPECT_TRUE(tp::isWindowCollapsed(parent->getWindowRef()));
    EXPECT_FALSE(child->isMinimized());  // minimising leaves the children alone
    // The parent is restored before the switch is turned on, so the next call is a real change of
    // state that can be passed to the child. With the switch on, restoring is passed on as well.
    parent->setMinimized(false);
    UWindow::setMinimizeChildren(true);
    parent->setMinimized(true);
    EXPECT_TRUE(child->isMinimized());
    EXPECT_TRUE(tp::isWindowCollapsed(child->getWindowRef()));
    parent->setMinimized(false);
    EXPECT_FALSE(child->isMinimized());
    parent->removeChildWindow(child);
}

TEST_F(WindowGeometryTest, MaximisingZoomsToTheIdealState)
{
    RecordingController recorder;
    DocWindow* window = makeWindow(0x15);
    window->setController(&recorder);
    window->initIdealBounds();
    // Hidden: only the state bit follows.
    window->setMaximized(true);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_FALSE(tp::isWindowInStandardState(window->getWindowRef()));
    // The flag is reset while the window is still hidden, so the zoom after show() starts from the
    // normal state.
    window->setMaximized(false);
    EXPECT_FALSE(window->isMaximized());

    window->show();
    window->setMaximized(true);
    EXPECT_TRUE(tp::isWindowInStandardState(window->getWindowRef()));
    // The zoomed event reports the new state; without the window's handler
    // it is reported here.
    if (!window->isMaximized())
        window->onMaximized(true);
    EXPECT_TRUE(window->isMaximized());
    // The count of one also covers the calls made while the window was hidden: setting the state
    // bit there sent no such message.
    EXPECT_EQ(recorder.count("MsgWindowMaximized"), 1);
    window->setMaximized(false);
    EXPECT_FALSE(tp::isWindowInStandardState(window->getWindowRef()));
    window->setController(nullptr);
}

TEST_F(WindowGeometryTest, SetWindowStateMapsItsValues)
{
    DocWindow* window = makeWindow(0x10);
    window->show();
    window->setWindowState(1);
    EXPECT_TRUE(window->isMinimized());
    // The unknown value is tried while the window is minimised. If it were treated like 0, the
    // window would be restored and the check would fail.
    window->setWindowState(7);  // unknown: nothing
    EXPECT_TRUE(window->isMinimized());
    window->setWindowState(0);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowGeometryTest, CascadingStepsFromTheParent)
{
    DocWindow* parent = makeWindow(0x10, URect(100, 100, 300, 300));
    DocWindow* children[3];
    for (auto& child : children)
    {
        child = makeWindow(0x10, URect(500, 500, 700, 650));
        parent->addChildWindow(child);
    }
    // Placement goes from the child added last to the one added first, each 12 to the right of and
    // 24 below the one before. From the parent at 100, 100 this gives 112, 124, then 124, 148,
    // then 136, 172.
    parent->cascadeChildWindows(nullptr, nullptr);
    EXPECT_EQ(positionOf(children[2]), UPoint(112, 124));
    EXPECT_EQ(positionOf(children[1]), UPoint(124, 148));
    EXPECT_EQ(positionOf(children[0]), UPoint(136, 172));

    // Excluded windows stay; a step beyond the area starts again at 24.
    CmLinkedList excluded;
    // The list must not own its entries, since the child windows are still in use after it is
    // emptied.
    excluded.setOwnership(CmContainer::kNotOwned);
    excluded.append(children[1]);
    parent->setPosition(UPoint(1200, 700));
    // One step from 1200, 700 is 1212, 724, where a 200 by 150 window would reach 1412, 874, too
    // far out, so the cascade restarts at 24, 24. The title bar rule moves that window to 44, but
    // the next step counts from the 24 before the correction: 24 + 24 = 48. The excluded child
    // uses up no step.
    parent->cascadeChildWindows(nullptr, &excluded);
    EXPECT_EQ(positionOf(children[2]), UPoint(24, 44));  // title bar pushed below the menu bar
    EXPECT_EQ(positionOf(children[1]), UPoint(124, 148));
    EXPECT_EQ(positionOf(children[0]), UPoint(36, 48));
    excluded.removeAll();
    for (auto* child : children)
        parent->removeChildWindow(child);
}

TEST_F(WindowGeometryTest, StateKeyDefaultsToTheClassName)
{
    // This window is added without the fixture's key, so the fallback shows. The name is that of
    // the library class, not of the DocWindow class used by the tests.
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    EXPECT_STREQ(window->getStateKey().text(), "UDocWindow");
    window->setStateKeyForTest("Mine");
    EXPECT_STREQ(window->getStateKey().text(), "Mine");
}

TEST_F(WindowGeometryTest, SettingsAreWrittenOnCloseAndRestoredOnce)
{
    // The bits beyond 0x11 ask for state to be stored and restored; a window with plain 0x10
    // stores nothing, as the next test shows.
    const uint32 style = 0x11 | 0x1000 | 0x2000 | 0x20 | 0x40000000;
    DocWindow* first = makeWindow(style);
    // Showing the window matters here: one that was never shown writes no settings when it closes.
    first->show();
    first->setSize(UPoint(420, 310));
    first->setPosition(UPoint(240, 180));
    first->setOpacity(0.5f);
    sizeOf(first);
    first->close();

    FDefaults* stored = group();
    auto* size = static_cast<UPoint*>(stored->getObject("Size", "UPoint"));
    auto* location = static_cast<UPoint*>(stored->getObject("Location", "UPoint"));
    ASSERT_TRUE(size && location);
    EXPECT_EQ(*size, UPoint(420, 310));
    EXPECT_EQ(*location, UPoint(240, 180));
    // 0.5 has an exact binary form, so it survives the way from float to double unchanged.
    EXPECT_DOUBLE_EQ(stored->getFloat("Opacity"), 0.5);

    // The second window starts with the default frame, so the stored size and position can only
    // come from the group both windows share.
    DocWindow* second = makeWindow(style);
    second->show();
    EXPECT_EQ(sizeOf(second), UPoint(420, 310));
    EXPECT_EQ(positionOf(second), UPoint(240, 180));
    EXPECT_FLOAT_EQ(second->getOpacity(), 0.5f);
    EXPECT_NE(second->getState() & UWindow::kStateRestored, 0u);
    // Hidden and shown again: not restored a second time.
    second->setSize(UPoint(300, 250));
    second->hide();
    second->show();
    EXPECT_EQ(sizeOf(second), UPoint(300, 250));
}

TEST_F(WindowGeometryTest, WindowsNeverShownOrWithoutStyleStoreNothing)
{
    // This style does ask for storing, so the missing "Size" is due to the window never having
    // been shown.
    DocWindow* neverShown = makeWindow(0x1000 | 0x2000);
    neverShown->close();
    EXPECT_FALSE(group()->contains("Size"));
    DocWindow* plain = makeWindow(0x10);
    plain->show();
    plain->close();
    EXPECT_TRUE(group()->isEmpty());
}

TEST_F(WindowGeometryTest, BadStoredStateGivesADefinedResult)
{
    FDefaults* stored = group();
    // The values are put in place before the window exists, because they are read on its first
    // show. The size -100 by 99999 is limited to 80 by 900 and the opacity 7.5 to 1.0. For the
    // position it is enough that the window meets the area 50 pixels inside the desktop.
    stored->setObject("Location", new UPoint(30000, -30000));
    stored->setObject("Size", new UPoint(-100, 99999));
    stored->setFloat("Opacity", 7.5);
    const uint32 style = 0x11 | 0x1000 | 0x2000 | 0x20 | 0x40000000;
    DocWindow* window = makeWindow(style);
    window->show();
    EXPECT_EQ(sizeOf(window), UPoint(80, 900));
    EXPECT_TRUE(window->getFrame().intersects(URect(50, 50, 1390, 850)));
    EXPECT_FLOAT_EQ(window->getOpacity(), 1.0f);

    // Values of another class are ignored.
    FDefaults* again = group();
    // The keys are right but the objects are of class URect. The window asks for a UPoint, so it
    // must ignore them and keep its own frame, 300 by 200 at 100, 100.
    again->setObject("Location", new URect(1, 2, 3, 4));
    again->setObject("Size", new URect(1, 2, 3, 4));
    DocWindow* other = makeWindow(style, URect(100, 100, 400, 300));
    other->show();
    EXPECT_EQ(positionOf(other), UPoint(100, 100));
    EXPECT_EQ(sizeOf(other), UPoint(300, 200));
}

TEST_F(WindowGeometryTest, AttributesRoundTrip)
{
    DocWindow* window = makeWindow(0x1d);
    window->show();
    window->setPosition(UPoint(300, 200));
    window->setSize(UPoint(350, 250));
    // Called to synchronise the window after the resize, so that the attributes hold the new size.
    sizeOf(window);
    auto* attributes = new FAttributes;
    EXPECT_TRUE(window->storeAttributes(*attributes));
    EXPECT_NE(attributes->getMember("Position"), nullptr);
    EXPECT_NE(attributes->getMember("Size"), nullptr);
    // Minimised and maximised are written only when true.
    int32 flag = 0;
    EXPECT_FALSE(attributes->getInt("Minimized", flag));
    EXPECT_FALSE(attributes->getInt("Maximized", flag));

    // The copy starts from the default frame, so the values checked below must come from the
    // attributes.
    DocWindow* copy = makeWindow(0x1d);
    copy->show();
    EXPECT_TRUE(copy->restoreAttributes(*attributes));
    EXPECT_EQ(positionOf(copy), UPoint(300, 200));
    EXPECT_EQ(sizeOf(copy), UPoint(350, 250));
    attributes->release();

    // A hidden maximised window restores neither position nor size.
    auto* maximized = new FAttributes;
    maximized->setInt("Maximized", 1);
    UPoint far(700, 500);
    maximized->storeObject("Position", &far);
    // The window is left hidden on purpose. Its maximised flag is set, but the stored 700, 500 is
    // not used and it stays at 100, 100.
    DocWindow* hidden = makeWindow(0x1d);
    EXPECT_TRUE(hidden->restoreAttributes(*maximized));
    EXPECT_TRUE(hidden->isMaximized());
    EXPECT_EQ(positionOf(hidden), UPoint(100, 100));
    // Without the zoom-box style "Maximized" is not read.
    DocWindow* noZoom = makeWindow(0x11);
    noZoom->restoreAttributes(*maximized);
    EXPECT_FALSE(noZoom->isMaximized());
    maximized->release();
}

namespace {
// A view whose state goes into the window's stored view state.
class KeptView : public UView
{
public:
    // The persistent flag marks the view as one whose state the window stores; the frame is all
    // this view keeps.
    explicit KeptView(const URect& frame) : UView(frame, "Kept") { setFlag(kPersistent, true); }
    bool storeAttributes(FAttributes& attributes) override { return attributes.storeObject("Frame", &frame); }
    bool restoreAttributes(FAttributes& attributes) override
    {
        // The frame is read into a local first, so a missing "Frame" entry returns false and
        // leaves the view as it was.
        URect stored;
        if (!attributes.restoreObject("Frame", &stored))
            return false;
        setFrame(stored);
        return true;
    }
};
}  // namespace

TEST_F(WindowGeometryTest, SubViewStateIsStoredWithTheWindow)
{
    const uint32 style = 0x10 | 0x4000;
    DocWindow* first = makeWindow(style);
    auto* kept = new KeptView(URect(10, 10, 60, 40));
    first->addSubView(kept);
    first->show();
    URect moved(30, 20, 90, 70);
    // The view moves after the first show, so the frame written on close differs from the one it
    // was created with.
    kept->setFrame(moved);
    first->close();
    auto* stored = static_cast<FAttributes*>(group()->getObject("Subviews", "FAttributes"));
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->contains("FrameRect"));

    DocWindow* second = makeWindow(style);
    auto* fresh = new KeptView(URect(10, 10, 60, 40));
    // The view has to be in the window before show(), since stored view state is applied on the
    // first show. It starts at its old frame, so ending at 30, 20, 90, 70 proves the restore.
    second->addSubView(fresh);
    second->show();
    EXPECT_EQ(fresh->getFrame(), moved);
    EXPECT_EQ(positionOf(second), UPoint(100, 100));
}
