#pragma once
// Shared pieces of the tests that run the window system under a display of
// their own:
// - XvfbSuite: a fixture base that starts one Xvfb for the suite and puts
//   the window system on the X11 backend for each test (skipping it, with the
//   reason, where no Xvfb can run); a derived fixture calls its SetUp first
//   and returns when that skipped or failed, and calls its TearDown last.
// - XvfbClientSuite: the same with a client of the test's own (`client`),
//   which also tells where a window stands among the root's children.
// - XvfbApplicationSuite: the same with the framework's application objects
//   over the X11 backend (ApplicationObjects: controller, desktop, event
//   glue, default scheme).
// - runX11Loop: what the server sent, through the framework's event glue.
// - TextEngineScope: the process's text engine for one test; the engine
//   before comes back after.
// - writePng: pixels as A, R, G, B bytes, written as a PNG snapshot.
// - compareWithTwin: a window's pixels on the server against its headless
//   twin's; rgbAt reads one pixel of such bytes.
// - serverPixels: a window's pixels as the server has them, as A, R, G, B.
// - onHeadlessWindowSystem and drawnPixels: a headless twin built and drawn
//   while the test runs on X11.
// - OneShot: an action once, after a delay, from the event loop's timers
//   (a modal dialog's loop runs them too).
// Include it after the project's own headers: it brings in Xlib's, whose
// short macro names (None, Status, True) would clash with theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/UController.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/graphics/ATSUITextLayout.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "platform/draw/TextEngine.h"
#include "platform/window/EventManager.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Windowing.h"

#include "platform/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tw::test {

class XvfbSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new XvfbServer;
        why = server->start();
    }
    static void TearDownTestSuite()
    {
        tw::platform::X11Windowing::disconnect();
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        if (!why.empty())
            GTEST_SKIP() << why;
        tw::platform::HeadlessWindowing::reset();
        ASSERT_TRUE(tw::platform::useWindowBackend(tw::platform::WindowBackendKind::X11))
            << tw::platform::X11Windowing::connectionError();
    }
    void TearDown() override
    {
        tw::platform::HeadlessWindowing::reset();
        tw::platform::useWindowBackend(tw::platform::WindowBackendKind::Headless);
    }

    // The base's SetUp skipped the test or failed: a derived SetUp stops.
    static bool setUpStopped() { return IsSkipped() || HasFatalFailure(); }

    static inline XvfbServer* server = nullptr;
    static inline std::string why;
};

// With a client of the test's own on the same server, to look at what the
// server has; closeClient() ends it early where the order matters.
class XvfbClientSuite : public XvfbSuite
{
protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        if (setUpStopped())
            return;
        client = XOpenDisplay(server->displayName().c_str());
        ASSERT_NE(client, nullptr);
    }
    void TearDown() override
    {
        closeClient();
        XvfbSuite::TearDown();
    }

    void closeClient()
    {
        if (client != nullptr)
            XCloseDisplay(client);
        client = nullptr;
    }

    // Where a window stands among the root's children, bottom first (-1:
    // not among them).
    int stackingIndex(Window window)
    {
        Window rootOfTree = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        int index = -1;
        if (XQueryTree(client, DefaultRootWindow(client), &rootOfTree, &parent, &children, &count))
            for (unsigned int i = 0; i < count; ++i)
                if (children[i] == window)
                    index = int(i);
        if (children != nullptr)
            XFree(children);
        return index;
    }

    Display* client = nullptr;
};

class TextEngineScope
{
public:
    explicit TextEngineScope(tw::platform::TextEngineKind kind)
        : wasPango(&tw::platform::textEngine() == &tw::platform::pangoTextEngine())
    {
        use(kind);
    }
    ~TextEngineScope()
    {
        use(wasPango ? tw::platform::TextEngineKind::Pango : tw::platform::TextEngineKind::FixedMetric);
    }
    TextEngineScope(const TextEngineScope&) = delete;
    TextEngineScope& operator=(const TextEngineScope&) = delete;

private:
    static void use(tw::platform::TextEngineKind kind)
    {
        ATSUITextLayout::destroyCache();
        tw::platform::selectTextEngine(kind);
        UFontTable::instance()->resolveFonts();
        UFont::initFamilyTables();
    }
    bool wasPango;
};

// What the server sent, through the event glue (the test client's requests
// handled first), and the windows presented after it.
inline void runX11Loop(Display* client, UCarbonEventHandler* glue)
{
    XSync(client, False);
    tw::platform::X11Windowing::sync();
    for (int i = 0; i < 200 && glue->hasPendingEvents(); ++i)
        glue->runEventLoopPass();
    tw::platform::X11Windowing::sync();
}


// The framework's application objects of a test: a controller, a desktop,
// the event glue with the application's handlers and a default scheme of
// the default colours and fonts. make() makes them; end() ends them in the
// reverse order (nothing when they were not made).
struct ApplicationObjects
{
    void make()
    {
        controller = new UController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        glue->installApplicationHandlers();
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
    }
    void end()
    {
        if (controller == nullptr)
            return;
        glue->removeHandlers();
        glue->release();
        desktop->release();
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
        controller->release();
        controller = nullptr;
        desktop = nullptr;
        glue = nullptr;
        scheme = nullptr;
    }

    UController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    UScheme* scheme = nullptr;
};

// The application objects on the suite's display, text measured by the
// engine the fixture names (none: the process's engine as it is). A derived
// TearDown undoes what it made itself, then calls this TearDown.
class XvfbApplicationSuite : public XvfbClientSuite, protected ApplicationObjects
{
protected:
    XvfbApplicationSuite() = default;
    explicit XvfbApplicationSuite(tw::platform::TextEngineKind kind) : engine(kind) {}

    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        if (setUpStopped())
            return;
        if (engine)
            textEngine = std::make_unique<TextEngineScope>(*engine);
        make();
    }
    void TearDown() override
    {
        end();
        textEngine.reset();
        XvfbClientSuite::TearDown();
    }

    // What the display sent, through the event glue.
    void runLoop() { runX11Loop(client, glue); }

private:
    std::optional<tw::platform::TextEngineKind> engine;
    std::unique_ptr<TextEngineScope> textEngine;
};

inline bool writePng(const std::vector<uint8>& argb, int32 width, int32 height, const std::string& path)
{
    namespace tp = tw::platform;
    auto image = tp::DrawImage::createOwning(argb, width, height, tp::PixelLayout::PremultipliedFirst);
    if (!image)
        return false;
    return tp::encodeImageFile(*image, tp::pngTypeIdentifier, path);
}

// The pixel at (x, y) of A, R, G, B bytes width pixels wide, as 0xRRGGBB.
inline uint32 rgbAt(const std::vector<uint8>& argb, int32 width, int32 x, int32 y)
{
    const uint8* p = &argb[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
}

// Empty when the server has no image of the window (not viewable, or the
// area reaches beyond the screen).
inline std::vector<uint8> serverPixels(Display* client, unsigned long window, int32 width, int32 height)
{
    XImage* shot = XGetImage(client, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};
    std::vector<uint8> pixels(size_t(width) * size_t(height) * 4);
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(shot, x, y);
            uint8* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = 255;
            p[1] = uint8(pixel >> 16);
            p[2] = uint8(pixel >> 8);
            p[3] = uint8(pixel);
        }
    XDestroyImage(shot);
    return pixels;
}

// The top-left width x height pixels of the server's window into onScreen as
// A, R, G, B bytes, alpha made 255 there and in twin (the headless pixels of
// the same size); the largest difference of a colour channel, -1 when the
// server gives no image.
inline int32 compareWithTwin(Display* client, Window window, std::vector<uint8>& twin, int32 width, int32 height,
                             std::vector<uint8>& onScreen)
{
    onScreen = serverPixels(client, window, width, height);
    if (onScreen.empty())
        return -1;
    int32 worst = 0;
    for (size_t at = 0; at + 3 < onScreen.size() && at + 3 < twin.size(); at += 4)
    {
        twin[at] = 255;
        for (size_t c = 1; c < 4; ++c)
            worst = std::max(worst, std::abs(int32(onScreen[at + c]) - int32(twin[at + c])));
    }
    return worst;
}

// `make` run on a fresh headless window system, the X11 backend back after
// it: where a headless twin is built and drawn.
inline void onHeadlessWindowSystem(const std::function<void()>& make)
{
    tw::platform::HeadlessWindowing::reset();
    EXPECT_TRUE(tw::platform::useWindowBackend(tw::platform::WindowBackendKind::Headless));
    make();
    tw::platform::HeadlessWindowing::reset();
    EXPECT_TRUE(tw::platform::useWindowBackend(tw::platform::WindowBackendKind::X11));
}

// The window drawn whole `passes` times as its draw event draws it (views
// sized by their text fit at their first drawing), as A, R, G, B bytes.
inline std::vector<uint8> drawnPixels(UWindow* window, int32& width, int32& height, int passes = 1)
{
    for (int pass = 0; pass < passes; ++pass)
    {
        window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
        tw::platform::renderView(window->getRootView());
    }
    std::vector<uint8> pixels;
    EXPECT_TRUE(tw::platform::copyWindowPixels(window->getWindowRef(), pixels, width, height));
    return pixels;
}

struct OneShot
{
    std::function<void()> action;
    tw::platform::EventLoopTimerRef timer = nullptr;
    static void fire(tw::platform::EventLoopTimerRef, void* self) { static_cast<OneShot*>(self)->action(); }
    void after(double seconds) { tw::platform::installEventLoopTimer(seconds, 0, fire, this, &timer); }
    ~OneShot()
    {
        if (timer)
            tw::platform::removeEventLoopTimer(timer);
    }
};

}  // namespace tw::test
