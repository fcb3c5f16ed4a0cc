/*
 * Checks how pop-up windows open, close and treat clicks beyond their frame. Most tests queue
 * mouse or application events first and then let runModal() or processPending() work through them,
 * so the order of posting decides what the window sees. Whether a pop-up is open is read from the
 * number of sub-views on the desktop's pop-up plane. The Watchdog stops a loop that fails to end,
 * and its fired flag tells such a stop from a proper close.
 */
#include <gtest/gtest.h>

#include "gui/controls/ControlTestSupport.h"
#include "gui/controls/UPopupWindow.h"
#include "gui/views/UBaseView.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/OverlayWindows.h"

using namespace controltest;

namespace {

// A view that counts the clicks it gets.
class ClickCounter : public UView
{
public:
    explicit ClickCounter(const URect& frame) : UView(frame, "clicks") {}
    CmObject* clone() const override { return nullptr; }
    // Counts presses only, so one click() adds one although it also posts a release.
    bool onMouseDown(const UPoint&) override
    {
        ++clicks;
        return true;
    }
    int clicks = 0;
};

tp::ShortPoint at(int16 h, int16 v)
{
    tp::ShortPoint point;
    point.h = h;
    point.v = v;
    return point;
}

// Both events are only queued here; nothing reaches a window until a loop or processPending()
// runs.
void click(int16 h, int16 v)
{
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, at(h, v), 1, 0);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, at(h, v), 1, 0);
}

double now()
{
    return tp::getCurrentEventTime();
}

}  // namespace

class UPopupWindowTest : public ControlFixture
{
protected:
    int popupCount() { return desktop->getPopupPlane()->countSubViews(); }
};

TEST_F(UPopupWindowTest, AnEmptyFrameOpensAtTheStandardPlaceOnThePopupPlane)
{
    auto* popup = new UPopupWindow(URect(0, 0, 0, 0), 0, "pop");
    EXPECT_EQ(popup->getFrame(), URect(50, 50, 100, 100));
    EXPECT_TRUE(popup->isKindOf("UPopupWindow"));
    EXPECT_TRUE(popup->isKindOf("UWindow"));
    // The constructor alone puts the window on the plane, before any show().
    EXPECT_EQ(popupCount(), 1);
    EXPECT_EQ(tp::getWindowActivationScope(popup->getWindowRef()), tp::WindowActivationScope::None);
    EXPECT_TRUE(popup->canClose());
    popup->close();
    EXPECT_EQ(popupCount(), 0);
}

TEST_F(UPopupWindowTest, AClickOutsideEndsTheModalLoopAndNeverReachesTheOtherWindow)
{
    DocWindow* other = makeWindow(URect(400, 400, 600, 600));
    auto* behind = new ClickCounter(URect(0, 0, 200, 200));
    // The counter covers (400, 400) to (600, 600) on the screen, so a click at (450, 450) would be
    // counted if the pop-up let it through.
    other->addSubView(behind);
    auto* popup = new UPopupWindow(URect(100, 100, 200, 200), 0, "pop");
    auto* inside = new ClickCounter(URect(0, 0, 100, 100));
    popup->addSubView(inside);
    // Closing the pop-up lets go of its sub-views; the extra reference keeps the counter readable
    // after runModal().
    inside->addRef();
    popup->show();
    click(150, 150);  // inside: the pop-up stays
    click(450, 450);  // in the other window: swallowed, the pop-up closes
    Watchdog watchdog(*controller, popup, 5000);
    popup->runModal();
    EXPECT_EQ(inside->clicks, 1);
    EXPECT_EQ(behind->clicks, 0);
    EXPECT_EQ(UPopupWindow::getCurrent(), nullptr);
    EXPECT_EQ(popupCount(), 0);
    inside->release();
}

TEST_F(UPopupWindowTest, TheOpeningClickIsDroppedAndDeactivationCloses)
{
    click(450, 450);  // the click that opens it, still queued
    auto* popup = new UPopupWindow(URect(100, 100, 200, 200), 0, "pop");
    popup->show();
    // With the earlier click dropped, the deactivation is what has to end the loop, and the
    // unfired watchdog shows that it did.
    tp::HeadlessWindowing::postApplication(tp::kEventAppDeactivated);
    Watchdog watchdog(*controller, popup, 5000);
    popup->runModal();
    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(popupCount(), 0);
}

TEST_F(UPopupWindowTest, TheModalLoopEndsWhenTheApplicationQuits)
{
    auto* popup = new UPopupWindow(URect(100, 100, 200, 200), 0, "pop");
    popup->show();
    // The quit is requested before the loop starts, so runModal() has to notice a request already
    // pending and not only one that arrives later.
    controller->requestQuit();
    Watchdog watchdog(*controller, popup, 5000);
    popup->runModal();
    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(popupCount(), 0);
}

TEST_F(UPopupWindowTest, AMessageClosesItselfAndASecondOneReplacesIt)
{
    UPopupWindow* first = UPopupWindow::showMessage("Saved", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(popupCount(), 1);
    UPopupWindow* second = UPopupWindow::showMessage("Stored preset", 1400);
    // Still one window: the new message takes the first one's place, so the pointer to the first
    // must not be used from here on.
    EXPECT_EQ(popupCount(), 1);
    EXPECT_EQ(desktop->getPopupPlane()->getFirstSubView(), second);
    const URect screen = UDesktop::getMainScreenRect();
    const URect frame = second->getFrame();
    // Halving whole pixel sums can round either way, hence the tolerance of one pixel.
    EXPECT_NEAR((frame.left + frame.right) / 2, (screen.left + screen.right) / 2, 1) << "centred";

    const double start = now();
    Watchdog watchdog(*controller, nullptr, 5000);
    // A message runs no modal loop of its own, so the test pumps events itself, for 5 seconds at
    // most.
    while (popupCount() > 0 && now() - start < 5.0)
        UController::processPending();
    EXPECT_EQ(popupCount(), 0);
    // The message was given 1400 ms. The clock is read only after it was shown, so slightly less
    // than 1.4 s may be measured.
    EXPECT_GE(now() - start, 1.39);
    EXPECT_LT(now() - start, 1.6);
}

TEST_F(UPopupWindowTest, ABaseViewOfKindThreeGetsAPopupWindow)
{
    auto* view = new UBaseView(URect(0, 0, 120, 80), UBaseView::kNoWindow, "Tool");
    UWindow* window = view->setWindowized(UBaseView::kPopupWindow, true, true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isKindOf("UPopupWindow"));
    EXPECT_EQ(popupCount(), 1);
    // Closing the window drops its hold on the view; this reference keeps the view alive until the
    // release that follows.
    view->addRef();
    window->close();
    view->release();
}

TEST_F(UPopupWindowTest, OutsideClicksAreTakenWhileItIsOpenAndLetGoWhenItStaysOpenAfterOne)
{
    // (Closing lets go too: the X11 tests see the server's grab end.)
    auto* open = new UPopupWindow(URect(100, 100, 200, 200), 0, "pop");
    open->show();
    EXPECT_TRUE(tp::getWindowTakesOutsideClicks(open->getWindowRef())) << "a click on no window of ours closes it too";
    open->close();

    // One that an outside click does not close stops keeping other
    // programs' clicks: the user is never stuck behind it.
    auto* staying = new UPopupWindow(URect(100, 100, 200, 200), 0, "pop");
    staying->show();
    click(450, 450);
    // The click is handled without a modal loop, so the pop-up stays open and only its hold on
    // outside clicks ends.
    UController::processPending();
    EXPECT_EQ(popupCount(), 1);
    EXPECT_FALSE(tp::getWindowTakesOutsideClicks(staying->getWindowRef()));
    staying->close();
}
