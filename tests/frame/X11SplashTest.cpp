// The splash window and the busy cursor on an Xvfb display of the test's
// own: the server's copy of the splash shows its status line, and the
// cursor the server shows over the program's window is the theme's watch
// while the program is busy, on windows made before and after. Without
// Xvfb the tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "frame/UAboutDialog.h"
#include "frame/UController.h"
#include "gui/views/UCarbonEventHandler.h"
#include "platform/window/Cursors.h"
#include "platform/window/X11Windowing.h"

// Xlib's headers define short macro names (None, Status, True): after ours.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include "gui/X11TestSupport.h"

namespace tp = tw::platform;
using controllertest::openSplashWithStatusLine;
using controllertest::Trace;
using controllertest::TraceApplication;
using controllertest::WindowPixels;

namespace {

class X11Splash : public tw::test::XvfbClientSuite
{
protected:
    // The cursors come from the core cursor font, which carries the names
    // the backend gives its cursors; a theme's watch is animated, and the
    // frames the server shows have no names. Xcursor reads the path once.
    static void SetUpTestSuite()
    {
        setenv("XCURSOR_PATH", TW_DRAW_SNAPSHOT_DIR "/no-cursor-themes", 1);
        XvfbClientSuite::SetUpTestSuite();
    }

    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        if (setUpStopped())
            return;
        int eventBase = 0;
        int errorBase = 0;
        ASSERT_TRUE(XFixesQueryExtension(client, &eventBase, &errorBase));
        controller = new UController;
        glue = new UCarbonEventHandler;
        glue->installApplicationHandlers();
    }
    void TearDown() override
    {
        if (glue) {
            UController::setBusyCursor(false);
            glue->removeHandlers();
            glue->release();
            controller->release();
        }
        XvfbClientSuite::TearDown();
    }

    // What the display sent is handled and what was drawn reaches the server.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            tp::X11Windowing::sync();
            for (int i = 0; i < 200 && glue->hasPendingEvents(); ++i)
                glue->runEventLoopPass();
            tp::EventRef event = nullptr;
            tp::receiveNextEvent({}, 0.02, tp::EventPull::LeaveInQueue, &event);
            XSync(client, False);
        }
    }

    // The name of the cursor the server shows where the pointer is.
    std::string shownCursorName()
    {
        XSync(client, False);
        XFixesCursorImage* image = XFixesGetCursorImage(client);
        if (!image)
            return "";
        std::string name = image->name ? image->name : "";
        XFree(image);
        return name;
    }

    // The pointer over the window's middle.
    void pointAt(UWindow* window)
    {
        const URect frame = window->getFrame();
        tp::warpPointer({int16((frame.top + frame.bottom) / 2), int16((frame.left + frame.right) / 2)});
        settle();
    }

    UController* controller = nullptr;
    UCarbonEventHandler* glue = nullptr;
    Trace trace;
};

TEST_F(X11Splash, TheServerShowsTheStatusLine)
{
    TraceApplication application(trace);
    UAboutDialog* splash = openSplashWithStatusLine(application);
    application.setSplashText("Loading plug-ins");
    settle();
    const Window id = tp::X11Windowing::windowId(splash->getWindowRef());
    ASSERT_NE(0u, id);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
    EXPECT_EQ(IsViewable, attributes.map_state);
    ASSERT_EQ(UAboutDialog::kPlainWidth, attributes.width);
    ASSERT_EQ(UAboutDialog::kPlainHeight, attributes.height);
    const int32 width = attributes.width;
    const int32 height = attributes.height;
    XImage* shot = XGetImage(client, id, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    ASSERT_NE(nullptr, shot);
    WindowPixels pixels{std::vector<uint8>(size_t(width) * size_t(height) * 4), width, height};
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            uint8* p = &pixels.bytes[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = 255;
            p[1] = uint8(pixel >> 16);
            p[2] = uint8(pixel >> 8);
            p[3] = uint8(pixel);
        }
    XDestroyImage(shot);
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tw::test::writePng(pixels.bytes, width, height, (folder / "x11-splash.png").string()));

    const uint32 background = pixels.rgb(5, 195);
    EXPECT_GT(pixels.countOtherThan(URect(10, 170, 290, 190), background), 30) << "the status line reached the server";
    EXPECT_GT(pixels.countOtherThan(URect(0, 80, width, 120), background), 10) << "the title in the middle";
    application.closeAbout();
}

TEST_F(X11Splash, TheBusyCursorIsTheWatch)
{
    TraceApplication application(trace);
    UAboutDialog* splash = openSplashWithStatusLine(application);
    settle();
    pointAt(splash);
    UController::setBusyCursor(false);
    tp::setThemeCursor(tp::kThemeArrowCursor);
    settle();
    EXPECT_EQ("left_ptr", shownCursorName());
    {
        UBusyCursor busy;
        settle();
        EXPECT_TRUE(UController::isBusyCursor());
        EXPECT_EQ("watch", shownCursorName());
    }
    settle();
    EXPECT_EQ("left_ptr", shownCursorName());
    application.closeAbout();

    // A window that appears while the program is busy shows the watch too.
    UController::setBusyCursor(true);
    splash = openSplashWithStatusLine(application);
    settle();
    pointAt(splash);
    EXPECT_EQ("watch", shownCursorName());
    UController::setBusyCursor(false);
    settle();
    EXPECT_EQ("left_ptr", shownCursorName());
    application.closeAbout();
}

}  // namespace
