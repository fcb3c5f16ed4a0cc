// The port pop-up on a display of its own: while it is open, the server's
// copy of its window (the screenshot) shows the pixels the window drew; both
// are kept as PNG snapshots side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "core/FMessenger.h"
#include "devices/PDevice.h"
#include "devices/PPortRegistry.h"
#include "devices/PPortValue.h"
#include "devices/PortTestKit.h"
#include "frame/UController.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/EventManager.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"

#include "gui/X11TestSupport.h"

#include <X11/Xutil.h>

namespace tp = tw::platform;
using archivetest::Ref;
using porttest::TestPort;

namespace {

const std::filesystem::path kSnapshots = TW_DRAW_SNAPSHOT_DIR;

// Each test's ports hang on one device. The ports vector holds the reference from each new, which
// TearDown gives back, so a test must add every port it creates itself.
class X11PortPopup : public tw::test::XvfbApplicationSuite
{
protected:
    X11PortPopup() : XvfbApplicationSuite(tp::TextEngineKind::Pango) {}

    void TearDown() override
    {
        if (controller != nullptr) {
            for (TestPort* port : ports) {
                port->disconnectAll();
                PPortRegistry::instance()->unregisterPort(port);
                port->release();
            }
            // Delivers what is still queued after the ports are gone, before the base class takes
            // the suite down.
            FMessenger::instance()->processMessages();
        }
        XvfbApplicationSuite::TearDown();
    }
    TestPort* registered(const char* name, bool input)
    {
        auto* port = new TestPort(device.get(), name, input);
        PPortRegistry::instance()->registerPort(port);
        ports.push_back(port);
        return port;
    }

    Ref<PDevice> device{new PDevice("Dev", "Dev")};
    std::vector<TestPort*> ports;
};

// What the open pop-up showed, read from a timer inside its modal loop.
struct Shot
{
    std::vector<uint8> drawn;
    std::vector<uint8> screen;
    int32 width = 0;
    int32 height = 0;
    bool taken = false;
};

// Runs while popup() is still blocking the test. data points to a pair on the test's stack: the
// shot to fill and the X connection to read the screen with.
void takeShot(tp::EventLoopTimerRef, void* data)
{
    auto* context = static_cast<std::pair<Shot*, Display*>*>(data);
    Shot& shot = *context->first;
    Display* client = context->second;
    UDesktop* desktop = UDesktop::getDesktop();
    auto* window = static_cast<UWindow*>(desktop->getPopupPlane()->getFirstSubView());
    if (!window)
        return;
    // The whole window is marked for redrawing and rendered at once, so both copies below show the
    // same finished drawing.
    window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
    tp::renderView(window->getRootView());
    tp::X11Windowing::sync();
    // The image is fetched through client, so the server must have handled the drawing requests
    // first; otherwise the copy could show an older state.
    XSync(client, False);
    if (tp::copyWindowPixels(window->getWindowRef(), shot.drawn, shot.width, shot.height)) {
        const Window id = tp::X11Windowing::windowId(window->getWindowRef());
        if (XImage* image = XGetImage(client, id, 0, 0, unsigned(shot.width), unsigned(shot.height), AllPlanes,
                                      ZPixmap)) {
            // screen takes the size and layout of drawn, four bytes a pixel, so that equal indices
            // mean the same channel of the same pixel.
            shot.screen.resize(shot.drawn.size());
            for (int32 y = 0; y < shot.height; ++y)
                for (int32 x = 0; x < shot.width; ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    // In a window 10 pixels wide, x = 2 and y = 1 give (10 + 2) * 4 = byte 48. A
                    // pixel of 0x3060C0 is then stored as 255, 0x30, 0x60, 0xC0.
                    uint8* out = &shot.screen[(size_t(y) * size_t(shot.width) + size_t(x)) * 4];
                    out[0] = 255;
                    out[1] = uint8(pixel >> 16);
                    out[2] = uint8(pixel >> 8);
                    out[3] = uint8(pixel);
                }
            XDestroyImage(image);
            // Set only once both copies exist; a failure of either leaves it false.
            shot.taken = true;
        }
    }
    // Closing ends the modal loop and lets popup() return. It is done even when a copy failed, or
    // the test would keep waiting.
    window->close();
}

}  // namespace

TEST_F(X11PortPopup, TheScreenshotShowsWhatThePopupDrew)
{
    // App has no device and is not registered; it is added to ports by hand so that TearDown
    // releases it too.
    TestPort* app = new TestPort(nullptr, "App", true);
    ports.push_back(app);
    TestPort* keys = registered("Keys", false);
    TestPort* pads = registered("Pads", false);
    TestPort* synth = registered("Synth", true);
    ASSERT_TRUE(pads->connect(synth));
    ASSERT_TRUE(app->connect(keys));
    // The query asks for midi outputs, which Keys and Pads are by TestPort's default type; Synth
    // is an input.
    Ref<PPortValue> value(new PPortValue(app, PPortQuery(PPortQuery::kOutputs, "midi")));

    Shot shot;
    std::pair<Shot*, Display*> context(&shot, client);
    tp::EventLoopTimerRef timer = nullptr;
    // Must be installed before popup(), which does not return until takeShot has closed the
    // window.
    tp::installEventLoopTimer(0.5, 0, takeShot, &context, &timer);
    UPoint where(200, 200);
    // False because the window is closed without a choice having been made.
    EXPECT_FALSE(value->popup(&where));
    tp::removeEventLoopTimer(timer);
    // The comparison below indexes screen by the size of drawn, so it needs both to be filled.
    ASSERT_TRUE(shot.taken);
    std::filesystem::create_directories(kSnapshots);
    // The pictures are written before the comparison, so a run that fails on the pixels still
    // leaves both to look at.
    EXPECT_TRUE(tw::test::writePng(shot.screen, shot.width, shot.height, (kSnapshots / "port-popup-xvfb.png").string()));
    EXPECT_TRUE(tw::test::writePng(shot.drawn, shot.width, shot.height, (kSnapshots / "port-popup-drawn.png").string()));
    int32 worst = 0;
    // Byte 0 of each pixel is alpha, which takeShot sets to 255 itself, so only the colours count.
    // A channel drawn as 200 and shown as 198 gives 2 and passes; 197 gives 3 and fails.
    for (size_t i = 0; i < shot.drawn.size(); ++i)
        if (i % 4 != 0)
            worst = std::max(worst, std::abs(int32(shot.drawn[i]) - int32(shot.screen[i])));
    EXPECT_LE(worst, 2) << "the screen shows the pop-up's pixels";
}
