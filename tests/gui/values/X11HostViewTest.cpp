// A component's view hosted in a window on an Xvfb display of its own,
// against its headless twin: the component draws through the draw context
// and the server shows the same pixels.
#include <filesystem>
#include <vector>

#include "gui/RunningApplicationTestSupport.h"
#include "gui/values/PlugViewFixture.h"
#include "gui/values/UHostView.h"
#include "gui/views/UDocWindow.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"

#include "gui/X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tp = tw::platform;

namespace {

// A document window with one host view showing the fixture component's view.
class HostedScene : public RunningApplication
{
public:
    HostedScene() : RunningApplication(URect(60, 80, 220, 160), "hosted", false)
    {
        hosted.withEditorFaces = false;
        view = new UHostView(URect(10, 10, 90, 50));
        view->setPlugView(hosted.unknown());
        window->addSubView(view);
        window->show();
    }
    ~HostedScene()
    {
        if (window->removeSubView(view))
            view->release();
    }
    HostedScene(const HostedScene&) = delete;
    HostedScene& operator=(const HostedScene&) = delete;

    plugfixture::Log log;
    plugfixture::HostedView hosted{log};
    UHostView* view = nullptr;
};

using X11HostView = tw::test::XvfbClientSuite;

std::vector<uint8> headlessScene(int32& width, int32& height)
{
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::Headless));
    std::vector<uint8> pixels;
    {
        HostedScene scene;
        scene.window->invalidate(URect(0, 0, scene.window->getWidth(), scene.window->getHeight()));
        tp::renderView(scene.window->getRootView());
        EXPECT_TRUE(tp::copyWindowPixels(scene.window->getWindowRef(), pixels, width, height));
    }
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11));
    return pixels;
}

}  // namespace

TEST_F(X11HostView, AComponentsViewLooksLikeItsHeadlessTwin)
{
    int32 width = 0;
    int32 height = 0;
    std::vector<uint8> headless = headlessScene(width, height);
    ASSERT_FALSE(headless.empty());
    HostedScene scene;
    scene.runLoop();
    ASSERT_FALSE(scene.log.empty()) << "the component drew";
    const Window id = tp::X11Windowing::windowId(scene.window->getWindowRef());
    ASSERT_NE(id, 0u);
    XImage* shot = XGetImage(client, id, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    std::vector<uint8> onScreen(headless.size());
    int32 worst = 0;
    for (int32 y = 0; y < height; ++y)
        for (int32 x = 0; x < width; ++x) {
            const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
            const unsigned long pixel = XGetPixel(shot, x, y);
            onScreen[at] = 255;
            headless[at] = 255;
            for (int c = 0; c < 3; ++c) {
                onScreen[at + 1 + size_t(c)] = uint8(pixel >> (16 - 8 * c));
                worst = std::max(worst,
                                 std::abs(int32(onScreen[at + 1 + size_t(c)]) - int32(headless[at + 1 + size_t(c)])));
            }
        }
    XDestroyImage(shot);
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tw::test::writePng(headless, width, height, (folder / "x11-hosted-view-headless.png").string()));
    EXPECT_TRUE(tw::test::writePng(onScreen, width, height, (folder / "x11-hosted-view-xvfb.png").string()));
    EXPECT_LE(worst, 2);
    auto rgb = [&](int32 x, int32 y) {
        const uint8* p = &onScreen[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
    };
    // The view's origin is at (10, 10) of the window.
    EXPECT_EQ(rgb(12, 12), 0xFF0000u) << "the frame in the pen";
    EXPECT_EQ(rgb(22, 17), 0x0000FFu) << "filled with the brush";
    EXPECT_EQ(rgb(50, 22), 0x00FF00u) << "the ellipse";
}
