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
    std::vector<uint8> pixels;
    tw::test::onHeadlessWindowSystem([&] {
        HostedScene scene;
        pixels = tw::test::drawnPixels(scene.window, width, height);
    });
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
    std::vector<uint8> onScreen;
    const int32 worst = tw::test::compareWithTwin(client, id, headless, width, height, onScreen);
    ASSERT_GE(worst, 0);
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tw::test::writePng(headless, width, height, (folder / "x11-hosted-view-headless.png").string()));
    EXPECT_TRUE(tw::test::writePng(onScreen, width, height, (folder / "x11-hosted-view-xvfb.png").string()));
    EXPECT_LE(worst, 2);
    auto rgb = [&](int32 x, int32 y) { return tw::test::rgbAt(onScreen, width, x, y); };
    // The view's origin is at (10, 10) of the window.
    EXPECT_EQ(rgb(12, 12), 0xFF0000u) << "the frame in the pen";
    EXPECT_EQ(rgb(22, 17), 0x0000FFu) << "filled with the brush";
    EXPECT_EQ(rgb(50, 22), 0x00FF00u) << "the ellipse";
}
