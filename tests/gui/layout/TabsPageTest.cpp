// The tabs and panes page of gui-demo: its pixels at chosen points, a tab
// click that follows through the page value, and on a display of its own
// the screenshot against the headless rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/FDependencies.h"
#include "gui/controls/UAlternateView.h"
#include "gui/controls/UTabView.h"
#include "gui/layout/UMultiPane.h"
#include "gui/values/UIntValue.h"
#include "gui/RunningApplicationTestSupport.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "tools/gui-demo/TabsPage.h"

#include "gui/X11TestSupport.h"

#include <X11/Xutil.h>

namespace tp = tw::platform;

namespace {

// The page in a document window, as gui-demo shows it.
class TabsPageApplication : public RunningApplication
{
public:
    // The window frame is given as left, top, right, bottom, so the page gets a window 340 wide
    // and 340 high before any resizing.
    TabsPageApplication() : RunningApplication(URect(40, 60, 380, 400), "tabs", false)
    {
        // The page goes in before show(), so the first showing has it in place. The pointer is
        // borrowed: nothing here releases it, and it is good only while the window lives.
        page = TabsPage::addTo(window);
        window->show();
    }
    TabsPage* page = nullptr;
};

uint32 tabsPixel(const std::vector<uint8>& argb, int32 width, const UPoint& point)
{
    // Pixels lie row by row without padding, four bytes each. In a buffer 340 wide the point (8,
    // 100) starts at byte (100 * 340 + 8) * 4 = 136032. Nothing checks the range, so the point
    // must lie inside the picture.
    const uint8* p = &argb[(size_t(point.v) * size_t(width) + size_t(point.h)) * 4];
    // Byte 0, the alpha, is left out, so results compare directly with 0xRRGGBB constants: bytes
    // 255, 154, 154, 154 give 0x9A9A9A.
    return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
}

// Draws the page on the headless backend and hands back its pixels, with the size in the two
// reference arguments. It switches the backend itself, so a caller that wants another one must
// choose it afterwards.
std::vector<uint8> headlessTabsPage(int32& width, int32& height)
{
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::Headless));
    std::vector<uint8> pixels;
    {
        // The inner scope ends the application and its window before the reset below clears the
        // windowing under them. The pixels are already copied out by then.
        TabsPageApplication app;
        app.drawAll();
        EXPECT_TRUE(tp::copyWindowPixels(app.window->getWindowRef(), pixels, width, height));
    }
    tp::HeadlessWindowing::reset();
    return pixels;
}

const std::filesystem::path kTabsSnapshots = TW_DRAW_SNAPSHOT_DIR;

}  // namespace

TEST(TabsPageTest, PaneFrameAndTabsAtChosenPixels)
{
    // Declared before the application, so it is destroyed after it: the same text engine serves
    // from the first layout to the last release.
    tw::test::TextEngineScope fixed{tp::TextEngineKind::FixedMetric};
    tp::HeadlessWindowing::reset();
    TabsPageApplication app;
    app.drawAll();
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    // Stops the test on failure, because the checks below index into the pixels without a range
    // check.
    ASSERT_TRUE(tp::copyWindowPixels(app.window->getWindowRef(), pixels, width, height));
    std::filesystem::create_directories(kTabsSnapshots);
    // Written before the colour checks, so a failed check still leaves a picture to look at.
    EXPECT_TRUE(tw::test::writePng(pixels, width, height, (kTabsSnapshots / "tabs-page.png").string()));

    UMultiPane* panes = app.page->getPanes();
    ASSERT_EQ(panes->getPaneCount(), 3);
    EXPECT_EQ(panes->getActivePane(), 0);
    URect front;
    URect behind;
    // The tab rectangles come in the panes' own coordinates; inWindow turns them into window
    // coordinates before a pixel is looked up.
    panes->getTabRect(0, front);
    panes->getTabRect(1, behind);
    struct Point
    {
        const char* what;
        UPoint at;
        uint32 rgb;
    };
    // The front tab is sampled twice in the same column: its top row has the frame colour, three
    // rows further down its lighter face begins. Shifting the tab by a few pixels therefore fails
    // one of the two.
    const Point points[] = {
        {"the pane frame's left edge", TabsPageApplication::inWindow(panes, 8, 100), 0x9A9A9A},
        {"inside the pane frame", TabsPageApplication::inWindow(panes, 12, 100), 0xE6E6E6},
        {"the front tab", TabsPageApplication::inWindow(panes, front.left + 3, front.top + 3), 0xF5F5F5},
        {"a tab behind", TabsPageApplication::inWindow(panes, behind.left + 3, behind.top + 3), 0xD8D8D8},
        {"the front tab's outer edge", TabsPageApplication::inWindow(panes, front.left + 3, front.top), 0x9A9A9A},
    };
    for (const Point& point : points)
        EXPECT_EQ(tabsPixel(pixels, width, point.at), point.rgb) << point.what;

    // A click on the tab row's third tab shows the third page below.
    UTabView* tabs = app.page->getTabs();
    URect third;
    tabs->getTabRect(2, third);
    // The handler is called directly with a point in the tab view's own coordinates, so no event
    // loop has to run.
    EXPECT_TRUE(tabs->onMouseDown(UPoint(third.left + 2, third.top + 2)));
    // Changes can wait in a queue until they are delivered. Without this call the pages below
    // might not yet have followed the click.
    FDependencies::instance()->deliverDeferredChanges();
    // The page value counts from 0, so the third tab gives 2, and the third page is the last
    // sub-view.
    EXPECT_EQ(app.page->getPageValue()->getValue(), 2);
    EXPECT_EQ(app.page->getPages()->getShownView(), app.page->getPages()->getLastSubView());
}

TEST(TabsPageX11, TheScreenshotShowsTheHeadlessRendering)
{
    tw::test::XvfbServer server;
    // An empty string means the server started; otherwise the text is the reason shown for
    // skipping, as a machine without the server is no failure.
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    tw::test::TextEngineScope pango{tp::TextEngineKind::Pango};
    int32 width = 0;
    int32 height = 0;
    // Must come before the switch to X11, since it selects the headless backend and resets it. It
    // also supplies the size the real window is held to.
    const std::vector<uint8> headless = headlessTabsPage(width, height);
    ASSERT_FALSE(headless.empty());
    ASSERT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11)) << tp::X11Windowing::connectionError();
    // A second connection, apart from the one the windowing uses, so the picture is read back from
    // the server and not from the application's own buffers.
    Display* client = XOpenDisplay(server.displayName().c_str());
    ASSERT_NE(client, nullptr);
    {
        TabsPageApplication app;
        app.runLoop();
        app.drawAll();
        // The windowing's connection is synchronised first. The XSync on the client connection
        // below covers only that client's own requests.
        tp::X11Windowing::sync();
        const Window id = tp::X11Windowing::windowId(app.window->getWindowRef());
        ASSERT_NE(id, 0u);
        XSync(client, False);
        XWindowAttributes attributes{};
        ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
        // Both sizes must match before the loop, which uses one byte offset for the screen and the
        // headless pixels alike.
        ASSERT_EQ(attributes.width, width);
        ASSERT_EQ(attributes.height, height);
        XImage* shot = XGetImage(client, id, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        ASSERT_NE(shot, nullptr);
        std::vector<uint8> screen(headless.size());
        int32 worst = 0;
        for (int32 y = 0; y < height; ++y)
            for (int32 x = 0; x < width; ++x)
            {
                const unsigned long pixel = XGetPixel(shot, x, y);
                uint8* out = &screen[(size_t(y) * size_t(width) + size_t(x)) * 4];
                out[0] = 255;
                // Red, green and blue are taken from bits 16 to 23, 8 to 15 and 0 to 7 of the
                // pixel value, which gives the same byte order tabsPixel reads.
                out[1] = uint8(pixel >> 16);
                out[2] = uint8(pixel >> 8);
                out[3] = uint8(pixel);
                // Starts at 1 to pass over the alpha byte, which was set to 255 above and says
                // nothing about the screen. A channel of 154 against 152 gives a difference of 2,
                // the largest accepted.
                for (int c = 1; c < 4; ++c)
                    worst = std::max(worst, std::abs(int32(out[c]) -
                                                     int32(headless[size_t(out - screen.data()) + size_t(c)])));
            }
        XDestroyImage(shot);
        std::filesystem::create_directories(kTabsSnapshots);
        EXPECT_TRUE(tw::test::writePng(screen, width, height, (kTabsSnapshots / "tabs-page-xvfb.png").string()));
        EXPECT_LE(worst, 2) << "the screen shows the page's pixels";
        UMultiPane* panes = app.page->getPanes();
        EXPECT_EQ(tabsPixel(screen, width, TabsPageApplication::inWindow(panes, 8, 100)), 0x9A9A9Au);
    }
    XCloseDisplay(client);
    // The application's scope has ended, so its window is gone before the connection is closed.
    // The headless backend is then selected again for whatever test runs next.
    tp::X11Windowing::disconnect();
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
}
