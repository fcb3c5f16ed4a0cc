// The editor window of two units on an Xvfb display of its own, against its
// headless twin, and its tool pop-up opened over it: the screenshot shows
// the window's viewers and tool bar as drawn headless, and the pop-up's
// buttons.
#include <filesystem>
#include <vector>

#include "commands/GAction.h"
#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "editing/GToolPopup.h"

#include "EditorWindowScene.h"

#include "gui/X11TestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tp = tw::platform;
using namespace editortest;

namespace {

using X11Editor = tw::test::XvfbClientSuite;

// Draws one editor scene on the headless window system and again on an X server, then compares the
// images and goes on to the tool pop-up. The headless scene lives only inside the callback, so it
// is gone before the X one is built. Width and height are results of the drawing, and the caller
// needs them for the comparison.
std::vector<uint8> headlessEditor(int32& width, int32& height)
{
    std::vector<uint8> pixels;
    tw::test::onHeadlessWindowSystem([&] {
        EditorWindowScene scene;
        pixels = tw::test::drawnPixels(scene.editorWindow, width, height);
    });
    return pixels;
}

// The bytes lie as A, R, G, B and alpha is ignored: FF 30 60 C0 counts as 0x3060C0. The bound at +
// 3 keeps an incomplete last pixel from being read.
int32 countColor(const std::vector<uint8>& argb, uint32 rgb)
{
    int32 count = 0;
    for (size_t at = 0; at + 3 < argb.size(); at += 4)
        count += ((uint32(argb[at + 1]) << 16) | (uint32(argb[at + 2]) << 8) | argb[at + 3]) == rgb ? 1 : 0;
    return count;
}

}  // namespace

TEST_F(X11Editor, TheEditorWindowLooksLikeItsTwinAndItsToolPopupShowsTheTools)
{
    int32 width = 0;
    int32 height = 0;
    std::vector<uint8> headless = headlessEditor(width, height);
    ASSERT_FALSE(headless.empty());
    EditorWindowScene scene;
    scene.runLoop();
    // Called for the drawing alone, its pixels being dropped; the loop runs again afterwards so
    // that the result can reach the screen before it is compared.
    tw::test::drawnPixels(scene.editorWindow, width, height);
    scene.runLoop();
    const Window id = tp::X11Windowing::windowId(scene.editorWindow->getWindowRef());
    ASSERT_NE(id, 0u);
    std::vector<uint8> onScreen;
    const int32 worst = tw::test::compareWithTwin(client, id, headless, width, height, onScreen);
    // A negative result is no measure of difference and would slip through the upper bound of 2
    // further down, so it ends the test here.
    ASSERT_GE(worst, 0);
    const std::filesystem::path folder = TW_DRAW_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tw::test::writePng(headless, width, height, (folder / "editor-window-headless.png").string()));
    EXPECT_TRUE(tw::test::writePng(onScreen, width, height, (folder / "editor-window-xvfb.png").string()));
    EXPECT_LE(worst, 2) << "the screen shows the editor's pixels";
    // Two equally blank images would also match, so this asks for more than 6000 pixels of the
    // rectangle colour.
    EXPECT_GT(countColor(onScreen, kRectangleColor), 4 * 30 * 50) << "both viewers' rectangles";

    // "Popup Tools" opens the tool pop-up over the window.
    auto* action = new GAction("Tool", "Popup Tools");
    FMessage message("Interpret");
    message.setObjectAttr("Action", action, 0);
    EXPECT_EQ(scene.editor->notify(&message), 1);
    // The message refers to the action, so the test's reference is kept until notify has returned.
    action->release();
    scene.runLoop();
    CmLinkedList popups;
    scene.desktop->collectWindows("GToolPopup", popups);
    // The next line takes the first item, so an empty list must end the test.
    ASSERT_EQ(popups.getCount(), 1);
    auto* popup = static_cast<GToolPopup*>(popups.at(0));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->countSubViews(), 3) << "one button per offered tool";
    // From here on width and height are the pop-up's size, which the reading of its buttons relies
    // on.
    tw::test::drawnPixels(popup, width, height);
    scene.runLoop();

    // The whole screen, the pop-up over the editor window.
    const Window root = DefaultRootWindow(client);
    XWindowAttributes screen{};
    ASSERT_TRUE(XGetWindowAttributes(client, root, &screen));
    const std::vector<uint8> shot = tw::test::serverPixels(client, root, screen.width, screen.height);
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(tw::test::writePng(shot, screen.width, screen.height, (folder / "editor-tool-popup-xvfb.png").string()));
    const Window popupId = tp::X11Windowing::windowId(popup->getWindowRef());
    ASSERT_NE(popupId, 0u);
    const std::vector<uint8> buttons = tw::test::serverPixels(client, popupId, width, height);
    ASSERT_FALSE(buttons.empty());
    EXPECT_GT(countColor(buttons, 0xD0D0D0) + countColor(buttons, 0x404040), width * height / 2)
        << "the pop-up is filled with its buttons";
    popup->close();
    scene.runLoop();
}
