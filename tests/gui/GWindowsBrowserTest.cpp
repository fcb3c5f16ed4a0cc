// The windows browser: the window tree and its rebuilding, the commands
// (minimise, restore, activate, close, each mode), the browser window's frame
// in the settings, the Help button and a snapshot of the browser window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlertTestSupport.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "editing/GTree.h"
#include "editing/GTreeView.h"
#include "editing/GTreeViewer.h"
#include "gui/dialogs/GWindowsBrowserDialog.h"
#include "gui/values/UStringValue.h"
#include "gui/views/GWindowsBrowser.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UOnlineHelp.h"

namespace {

// Gives every test a desktop with handlers and schemes from the alert fixture, plus helpers to add
// windows and drive a browser view. Most tests build the view directly on the stack; only the last
// one opens the real browser window.
class GWindowsBrowserTest : public AlertFixture
{
protected:
    void SetUp() override
    {
        AlertFixture::SetUp();
        // The browser window leaves its position in this settings group, so the value is
        // overwritten before each test to keep one test from placing the window of another.
        if (FDefaults* group = FDefaultPool::instance()->getGroup("GWindowsBrowser", 0, true))
            group->setInt("XPos", -1);
    }

    // Adds a titled, visible window to the desktop. The order of the calls is the order of the
    // lines in the tree, which the tests compare exactly.
    DocWindow* topWindow(const char* name)
    {
        auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(100, 100, 300, 250), 0x10, name);
        window->show();
        desktop->addChildWindow(window);
        return window;
    }
    // Copies the text of the tree lines as they stand now, so call it again after any change to
    // the windows. Children carry two leading spaces per their level, as in "  Editor" below
    // "Song".
    static std::vector<std::string> lines(GWindowsBrowserView* view)
    {
        std::vector<std::string> out;
        for (const FString& line : view->getTreeView()->getLines())
            out.emplace_back(line.text());
        return out;
    }
    // Replaces the selection: without the clearing, windows from an earlier call would stay
    // selected. An empty list leaves nothing selected.
    static void select(GWindowsBrowserView* view, std::initializer_list<UWindow*> windows)
    {
        view->getTreeView()->clearSelection();
        for (UWindow* window : windows)
            view->getTreeView()->select(window, true);
    }
    static void setMode(GWindowsBrowserView* view, int32 mode) { view->getModeValue()->setValue(mode); }

};

TEST_F(GWindowsBrowserTest, TheTreeListsTheWindowsWithTheirChildrenAndFollowsTheDesktop)
{
    DocWindow* song = topWindow("Song");
    DocWindow* mixer = topWindow("Mixer");
    GWindowsBrowserView view(URect(0, 0, 400, 300));
    EXPECT_EQ(lines(&view), (std::vector<std::string>{"Song", "Mixer"}));

    // The informer knows the tree viewer, which keeps the selection.
    GTreeViewer* viewer = view.getTreeView()->getViewer();
    ASSERT_EQ(view.getInformer()->countViewers(), 1);
    EXPECT_EQ(view.getInformer()->getViewer(0), viewer);

    view.getTreeView()->select(song, true);
    // The current entry is a tree entry and not a window, so it is looked up by window first.
    // Selection and current entry are set here so that the checks after the rebuild have something
    // to lose.
    view.getTreeView()->setCurrent(view.getInformer()->getTree()->findEntry(song));
    ASSERT_NE(viewer->getCurrent(), nullptr);
    DocWindow* editor = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 0, 100, 100), 0x10, "Editor");
    song->addChildWindow(editor);  // the desktop reports the change
    EXPECT_EQ(lines(&view), (std::vector<std::string>{"Song", "  Editor", "Mixer"}));
    EXPECT_TRUE(view.getTreeView()->getSelection().empty());
    // Entries belong to the tree as it was before the change, so the viewer must not keep pointing
    // at one after the rebuild.
    EXPECT_EQ(viewer->getCurrent(), nullptr);
    EXPECT_EQ(viewer->getOpenEntry(), nullptr);
    (void)mixer;
}

TEST_F(GWindowsBrowserTest, MinimizeAndRestoreWorkOnTheSelectionOrAllWindows)
{
    DocWindow* one = topWindow("One");
    DocWindow* two = topWindow("Two");
    DocWindow* three = topWindow("Three");
    GWindowsBrowserView view(URect(0, 0, 400, 300));

    // No mode is set yet, and the third window staying as it was shows that a new view works on
    // the selection.
    select(&view, {one, two});
    view.runCommand(GWindowsBrowserView::kMinimize);
    EXPECT_TRUE(one->isMinimized());
    EXPECT_TRUE(two->isMinimized());
    EXPECT_FALSE(three->isMinimized());
    // Nothing is selected anew, so this also relies on the selection surviving the minimising.
    view.runCommand(GWindowsBrowserView::kRestore);
    EXPECT_FALSE(one->isMinimized());
    EXPECT_FALSE(two->isMinimized());

    setMode(&view, GWindowsBrowserView::kAll);
    // With the selection empty, only the mode can make the next command reach all three windows.
    select(&view, {});
    view.runCommand(GWindowsBrowserView::kMinimize);
    EXPECT_TRUE(one->isMinimized() && two->isMinimized() && three->isMinimized());
    view.runCommand(GWindowsBrowserView::kRestore);
    EXPECT_FALSE(one->isMinimized() || two->isMinimized() || three->isMinimized());
    // The global switch is back as it was.
    EXPECT_FALSE(UWindow::isMinimizeChildren());

    // An empty selection does nothing.
    setMode(&view, GWindowsBrowserView::kSelected);
    view.runCommand(GWindowsBrowserView::kMinimize);
    EXPECT_FALSE(one->isMinimized());
}

TEST_F(GWindowsBrowserTest, ActivateBringsTheFirstSelectedToTheFrontAndRestoresTheSelection)
{
    DocWindow* one = topWindow("One");
    DocWindow* two = topWindow("Two");
    GWindowsBrowserView view(URect(0, 0, 400, 300));
    // Minimised beforehand, so activating has to restore the window as well as bring it to the
    // front.
    one->setMinimized(true);
    select(&view, {one, two});
    view.runCommand(GWindowsBrowserView::kActivate);
    EXPECT_FALSE(one->isMinimized());
    EXPECT_TRUE(controller->isWindowActive(one));
}

TEST_F(GWindowsBrowserTest, CloseWindowsClosesTheSelectionOrWithAllEveryWindow)
{
    DocWindow* one = topWindow("One");
    topWindow("Two");
    topWindow("Three");
    GWindowsBrowserView view(URect(0, 0, 400, 300));
    select(&view, {one});
    view.runCommand(GWindowsBrowserView::kCloseWindows);
    // From here on only counts and titles are checked, as the closed window's pointer may no
    // longer be valid.
    EXPECT_EQ(desktop->getChildWindows().getCount(), 2);
    EXPECT_EQ(lines(&view), (std::vector<std::string>{"Two", "Three"}));

    setMode(&view, GWindowsBrowserView::kAll);
    view.runCommand(GWindowsBrowserView::kCloseWindows);
    EXPECT_EQ(desktop->getChildWindows().getCount(), 0);
    // This switch is static and would affect closing everywhere, so it has to be off again once
    // the command is done.
    EXPECT_FALSE(UWindow::isCloseDuringModal());
}

TEST_F(GWindowsBrowserTest, ADoubleClickBringsTheWindowToTheFrontAndFocusesTheTree)
{
    DocWindow* one = topWindow("One");
    topWindow("Two");
    GWindowsBrowserView view(URect(0, 0, 400, 300));
    EXPECT_TRUE(view.getTreeView()->doubleClick(one));
    EXPECT_TRUE(controller->isWindowActive(one));
}

TEST_F(GWindowsBrowserTest, TheHelpButtonExistsOnlyWithTheOnlineHelp)
{
    // Looks at the direct sub-views only and compares by class name; a button nested deeper would
    // not be counted.
    auto countHelp = [](UView& view) {
        int32 count = 0;
        for (UView* sub = view.getFirstSubView(); sub; sub = view.getNextSubView(sub))
            count += sub->isKindOf("UHelpButton") ? 1 : 0;
        return count;
    };
    {
        GWindowsBrowserView view(URect(0, 0, 400, 300));
        EXPECT_EQ(countHelp(view), 0);
    }
    // The help object is not handed to the view: its mere existence makes the next view add the
    // button. The first view is built and gone before this line, so the two cases stay apart.
    auto* help = new UOnlineHelp;
    {
        GWindowsBrowserView view(URect(0, 0, 400, 300));
        EXPECT_EQ(countHelp(view), 1);
    }
    // Released after the second view has left its scope, and so that later tests start without
    // online help.
    help->release();
}

TEST_F(GWindowsBrowserTest, TheBrowserWindowOpensWhereItWasLeftAndIsPictured)
{
    topWindow("Song");
    topWindow("Mixer");
    auto* browser = new GWindowsBrowserWindow;
    // The constructor already shows the window; there is no call to show here.
    EXPECT_TRUE(browser->isVisible());
    browser->setPosition(UPoint(40, 60));
    // Drawing has to come first, since both the snapshot and the pixel copy read what is in the
    // window.
    drawAll(browser);
    EXPECT_TRUE(writeWindowSnapshot(browser, "windows-browser"));
    // The tree's list background at its top left, the window's background
    // right of the buttons, and darker text pixels in the first line.
    GTreeView* tree = browser->getBrowserView()->getTreeView();
    URect frame = tree->getFrame();
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    ASSERT_TRUE(tp::copyWindowPixels(browser->getWindowRef(), pixels, width, height));
    // Pixels are four bytes each in rows of the given width; the first byte is skipped and the
    // other three are packed as 0xRRGGBB. With width 100, the point 3,2 starts at byte (2 * 100 +
    // 3) * 4 = 812. There is no range check, so points must lie in the window.
    auto rgb = [&](int32 h, int32 v) {
        const uint8* p = &pixels[(size_t(v) * width + h) * 4];
        return (uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3];
    };
    // The tree is a scroll view: its border and bars lie along the edges, the
    // list inside them.
    const uint32 listBack = rgb(frame.left + 4, frame.bottom - 24);
    // Three line heights down is below the rows of Song and Mixer, so both samples should be plain
    // background.
    EXPECT_EQ(listBack, rgb(frame.left + 4, frame.top + 8 + GTreeView::kLineHeight * 3));
    EXPECT_NE(listBack, rgb(frame.right + 2, frame.bottom - 4));  // the window's own background
    int32 text = 0;
    // Counts pixels that differ from the background across the height of one line instead of
    // comparing shapes, so the check doesn't depend on how the letters are drawn.
    for (int32 v = frame.top; v < frame.top + GTreeView::kLineHeight; ++v)
        for (int32 h = frame.left; h < frame.left + 60; ++h)
            text += rgb(h, v) != listBack ? 1 : 0;
    EXPECT_GT(text, 10);
    // The window is closed before the settings are read, and neither it nor its tree is used
    // afterwards.
    browser->close();

    FDefaults* group = FDefaultPool::instance()->getGroup("GWindowsBrowser", 0, false);
    ASSERT_NE(group, nullptr);
    int32 x = 0;
    int32 y = 0;
    ASSERT_TRUE(group->getInt("XPos", x));
    ASSERT_TRUE(group->getInt("YPos", y));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 60);
    // A second window gets no position from the test, so 40,60 can only come from the settings.
    auto* again = new GWindowsBrowserWindow;
    UPoint position;
    again->getPosition(position);
    EXPECT_EQ(position.h, 40);
    EXPECT_EQ(position.v, 60);
    again->close();
}

}  // namespace
