// Image views, a label, a nine-slice frame and a cursor view on an Xvfb
// display of their own, against their headless twin.
#include <filesystem>
#include <functional>
#include <vector>

#include "gui/EventGlueTestSupport.h"
#include "gui/RunningApplicationTestSupport.h"
#include "gui/bitmaps/BitmapTestSupport.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/bitmaps/UDynamicBitmap.h"
#include "gui/bitmaps/UImage.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/bitmaps/UScaledImage.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/Cursors.h"
#include "platform/window/NativeViews.h"
#include "platform/window/WindowPort.h"

#include "gui/X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

namespace tp = tw::platform;

namespace {

// A document window with a keyed picture, a label and a nine-slice frame.
class BitmapScene : public RunningApplication
{
public:
    // Builds the same scene whichever window backend is selected, which is what makes the two
    // renderings comparable. The window is 240 by 160, and the views must all be in place before
    // it is shown.
    BitmapScene() : RunningApplication(URect(60, 80, 300, 240), "bitmaps", true)
    {
        UBitmap* picture = makeTestBitmap(40, 30, {255, 200, 40, 30});
        for (int y = 5; y < 25; ++y)
            for (int x = 10; x < 30; ++x)
                setTestPixel(picture, x, y, {255, 255, 0, 255});
        // The key has to equal the colour painted into the middle block, {255, 255, 0, 255}, or
        // the block would show as magenta.
        picture->setTransparentColor(UColor(0xFF00FFu));
        window->addSubView(new UImage(URect(10, 10, 50, 40), picture));
        // The image view keeps the picture alive from here on, so the maker's reference can go at
        // once. The frame and the cursor below follow the same pattern.
        picture->release();
        UBitmap* frame = makeTestBitmap(30, 30, {255, 30, 90, 160});
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x)
                setTestPixel(frame, x, y, {255, 230, 230, 210});
        auto* nine = new UDynamicBitmap(frame, 0, URect(10, 10, 20, 20));
        window->addSubView(new UScaledImage(URect(70, 10, 230, 100), nine, 0));
        nine->release();
        frame->release();
        auto* label = new ULabel(URect(10, 110, 230, 130), "Cutoff 440 Hz", 0, 0);
        window->addSubView(label);
        UCursor* pencil = UCursor::getCursor(11);
        // Covers the whole window and is added last, so any point of the window lies within it.
        cursorView = new UCursorView(URect(0, 0, 240, 160), pencil, "pencil");
        pencil->release();
        window->addSubView(cursorView);
        window->show();
    }
    // Runs before the base class is torn down. Emptying the cursor cache keeps cursors made under
    // one backend from reaching a scene built under the other.
    ~BitmapScene() { UCursor::releaseCache(); }
    BitmapScene(const BitmapScene&) = delete;
    BitmapScene& operator=(const BitmapScene&) = delete;

    // Belongs to the window it was added to; valid only as long as that window.
    UCursorView* cursorView = nullptr;
};

using X11Bitmaps = tw::test::XvfbClientSuite;

// Draws the scene once without a display and returns its pixels, with the size in width and
// height. It switches the process to the headless backend and back to X11, so it must run while no
// other scene exists.
std::vector<uint8> headlessScene(int32& width, int32& height)
{
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::Headless));
    std::vector<uint8> pixels;
    {
        // The inner block destroys the scene before the backend it was made with is switched away.
        BitmapScene scene;
        scene.window->invalidate(URect(0, 0, scene.window->getWidth(), scene.window->getHeight()));
        tp::renderView(scene.window->getRootView());
        EXPECT_TRUE(tp::copyWindowPixels(scene.window->getWindowRef(), pixels, width, height));
    }
    tp::HeadlessWindowing::reset();
    EXPECT_TRUE(tp::useWindowBackend(tp::WindowBackendKind::X11));
    return pixels;
}

}  // namespace

TEST_F(X11Bitmaps, ImageViewsLabelsAndFramesLookLikeTheirHeadlessTwin)
{
    // Held for the whole test, so both renderings set their text with the same engine.
    tw::test::TextEngineScope pango{tp::TextEngineKind::Pango};
    int32 width = 0;
    int32 height = 0;
    std::vector<uint8> headless = headlessScene(width, height);
    ASSERT_FALSE(headless.empty());
    BitmapScene scene;
    scene.runLoop();
    const Window id = tp::X11Windowing::windowId(scene.window->getWindowRef());
    ASSERT_NE(id, 0u);
    std::vector<uint8> onScreen;
    const int32 worst = tw::test::compareWithTwin(client, id, headless, width, height, onScreen);
    // A negative result would slip through the upper limit below, so it is ruled out first.
    ASSERT_GE(worst, 0);
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tw::test::writePng(headless, width, height, (folder / "x11-bitmaps-headless.png").string()));
    EXPECT_TRUE(tw::test::writePng(onScreen, width, height, (folder / "x11-bitmaps-xvfb.png").string()));
    EXPECT_LE(worst, 2);
    // Chosen pixels: the picture, its keyed middle showing the window, the
    // frame's corner and stretched centre.
    auto rgb = [&](int32 x, int32 y) { return tw::test::rgbAt(onScreen, width, x, y); };
    // (12, 12) is (2, 2) within the picture, outside its keyed block; 200, 40, 30 is C8281E. (30,
    // 25) is (20, 15), inside the block.
    EXPECT_EQ(0xC8281Eu, rgb(12, 12));
    EXPECT_NE(0xFF00FFu, rgb(30, 25));
    EXPECT_EQ(0x1E5AA0u, rgb(72, 12));
    // The frame view spans 70 to 230 and 10 to 100, so this is its exact centre, far from the
    // unscaled corners.
    EXPECT_EQ(0xE6E6D2u, rgb(150, 55));
    // The label's text is inked in the scheme's label colour.
    int32 inked = 0;
    // Ink is whatever differs from the bare window at (5, 150), which lies below the label and
    // clear of the other pictures.
    for (int32 y = 110; y < 130; ++y)
        for (int32 x = 10; x < 230; ++x)
            inked += rgb(x, y) != rgb(5, 150) ? 1 : 0;
    EXPECT_GT(inked, 50);
}

TEST_F(X11Bitmaps, ACursorViewShowsItsCursor)
{
    BitmapScene scene;
    scene.runLoop();
    const Window id = tp::X11Windowing::windowId(scene.window->getWindowRef());
    ASSERT_NE(id, 0u);
    XWarpPointer(client, None, id, 0, 0, 0, 0, 100, 100);
    XSync(client, False);
    // Enters the view directly instead of waiting for the display to report the pointer; the loop
    // run after it lets the application handle what follows.
    ASSERT_TRUE(scene.cursorView->onMouseEnter());
    scene.runLoop();
    XSync(client, False);
    // Reads the cursor the display is showing now, so the pointer must already be inside the
    // window. The image is the caller's to free.
    XFixesCursorImage* image = XFixesGetCursorImage(client);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(16, image->width);
    EXPECT_EQ(16, image->height);
    EXPECT_EQ(1, image->xhot);   // the pencil's hot spot
    EXPECT_EQ(14, image->yhot);
    // Row 1 of the pencil: ".##." from column 9: white, black, black, white.
    EXPECT_EQ(0xFFFFFFFFul, image->pixels[16 + 9] & 0xFFFFFFFFul);
    EXPECT_EQ(0xFF000000ul, image->pixels[16 + 10] & 0xFFFFFFFFul);
    EXPECT_EQ(0u, image->pixels[0] & 0xFFFFFFFFul);  // outside: transparent
    XFree(image);
}
