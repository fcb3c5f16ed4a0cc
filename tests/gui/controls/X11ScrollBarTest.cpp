// A scroll view's bar on a display of its own, worked by XTest presses: the
// arrow repeats while held, the thumb follows the pointer, and the content
// scrolls with the copied pixels the server shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../RunningApplicationTestSupport.h"
#include "../layout/BandViewTestSupport.h"
#include "core/FDependencies.h"
#include "frame/UController.h"
#include "gui/controls/EventLoopOneShot.h"
#include "gui/controls/UScrollBar.h"
#include "gui/controls/UScrollValue.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UScrollView.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/EventManager.h"
#include "platform/window/ScrollBarControl.h"
#include "platform/window/WindowPort.h"
#include "platform/window/X11Windowing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "../X11TestSupport.h"

namespace tp = tw::platform;

namespace {

using controltest::OneShot;

class X11ScrollBar : public tw::test::XvfbClientSuite
{
protected:
    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        if (setUpStopped())
            return;
        app = std::make_unique<RunningApplication>(URect(60, 80, 300, 320), "bars", false);
        window = app->window;
        content = new BandView(URect(0, 0, 200, 2000));
        view = new UScrollView(URect(10, 10, 210, 210), UScrollView::kVerticalBar, 0, content);
        window->addSubView(view);
        window->show();
        runLoop();
    }
    void TearDown() override
    {
        app.reset();
        XvfbClientSuite::TearDown();
    }
    void runLoop()
    {
        app->runLoop();
        FDependencies::instance()->deliverDeferredChanges();
        tp::X11Windowing::sync();
    }
    // A point of the bar on the screen.
    UPoint onScreen(const UPoint& local)
    {
        UPoint p(local);
        view->getVerticalBar()->localToGlobal(p);
        return p;
    }
    void pressAt(const UPoint& local)
    {
        const UPoint p = onScreen(local);
        XTestFakeMotionEvent(client, 0, p.h, p.v, CurrentTime);
        XTestFakeButtonEvent(client, 1, True, CurrentTime);
        XSync(client, False);
    }
    void releaseButton()
    {
        XTestFakeButtonEvent(client, 1, False, CurrentTime);
        XSync(client, False);
    }
    // The server's pixel of the window's content at a local point.
    uint32 serverPixel(int32 h, int32 v)
    {
        const Window id = tp::X11Windowing::windowId(window->getWindowRef());
        XImage* image = XGetImage(client, id, h, v, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xDEADBEEF;
        const uint32 pixel = uint32(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    std::unique_ptr<RunningApplication> app;
    UDocWindow* window = nullptr;
    BandView* content = nullptr;
    UScrollView* view = nullptr;
};

TEST_F(X11ScrollBar, XTestPressesTrackTheBar)
{
    UView* bar = view->getVerticalBar();
    ASSERT_NE(bar, nullptr);
    tp::NativeView* control = static_cast<UScrollBar*>(bar)->getNativeControl();
    ASSERT_NE(control, nullptr);
    UValue* value = view->getVerticalScrollValue();
    ASSERT_EQ(value->getValue(), 0);
    const int32 height = bar->getHeight();

    // A click on the down arrow: one line (a fifth of the clip view).
    pressAt(UPoint(7, height - 5));
    releaseButton();
    runLoop();
    EXPECT_EQ(value->getValue(), 40);

    // Held for half a second: the arrow repeats.
    pressAt(UPoint(7, height - 5));
    {
        OneShot later(0.5, [this] { releaseButton(); });
        runLoop();
    }
    EXPECT_GE(value->getValue(), 40 + 3 * 40);
    EXPECT_LE(value->getValue(), 40 + 6 * 40);

    // The thumb dragged to the end: the maximum.
    const tp::ScrollBarParts parts = tp::getScrollBarParts(control);
    pressAt(UPoint(7, parts.thumb.top + 2));
    {
        const UPoint end = onScreen(UPoint(7, height + 100));
        OneShot drag(0.1, [&] {
            XTestFakeMotionEvent(client, 0, end.h, end.v, CurrentTime);
            XSync(client, False);
        });
        OneShot up(0.3, [this] { releaseButton(); });
        runLoop();
    }
    EXPECT_EQ(value->getValue(), value->getMax());
    EXPECT_EQ(content->getFrame().top, -value->getMax());

    // What the server shows: the content's last rows at the clip view's top.
    runLoop();
    EXPECT_EQ(serverPixel(20, 10), BandView::bandColor(value->getMax()));
    EXPECT_EQ(serverPixel(20, 200), BandView::bandColor(value->getMax() + 190));
}

}  // namespace
