// Child windows (UChildWindow) in native windows owned by somebody else: the
// embedded form in compositing and non-compositing hosts, the own-window form
// grouped with its host, invalidation, content sizes, the idle timer, the
// closing order inside a framework window, and hosts that vanish first.
#include <gtest/gtest.h>

#include <algorithm>

#include "WindowEventsTestSupport.h"
#include "gui/graphics/UChildWindow.h"
#include "platform/window/ChildWindows.h"
#include "platform/window/OverlayWindows.h"

namespace {

// Red, green and blue from the high byte down, the form in which the pixel check below puts its
// bytes together.
constexpr uint32 kBlue = 0x2050D0;

bool contains(const std::vector<tp::NativeView*>& views, tp::NativeView* view)
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

class ChildWindowTest : public HandledWindowFixture
{
protected:
    // The hosts go before the base fixture is torn down. Each one still in the list is disposed of
    // here, so a test that disposes of a host itself has to remove it from the list.
    void TearDown() override
    {
        for (tp::WindowRef host : hosts)
            tp::disposeWindow(host);
        HandledWindowFixture::TearDown();
    }

    // A host's native window, as an editor's host hands it over.
    tp::WindowRef makeHost(bool compositing, const tp::ShortRect& bounds = {100, 50, 400, 450})
    {
        // The bounds run top, left, bottom, right: the default places the content's top left at h
        // 50, v 100 and makes it 400 wide and 300 high.
        tp::WindowRef host = nullptr;
        const uint32 attributes = tp::kWindowStandardHandlerAttribute |
                                  (compositing ? tp::kWindowCompositingAttribute : 0) |
                                  tp::kWindowCloseBoxAttribute;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(tp::createNewWindow(tp::kDocumentWindowClass, attributes, bounds, &host), tp::noErr);
        tp::installStandardEventHandler(tp::getWindowEventTarget(host));
        tp::showWindow(host);
        hosts.push_back(host);
        return host;
    }
    // Finds the content view by its id, starting from the window's root view. The embedded form
    // hangs its tree below this view, so the tests compare against it.
    static tp::NativeView* contentOf(tp::WindowRef window)
    {
        return tp::findViewById(tp::getRootView(window), tp::kViewWindowContentId);
    }
    bool onDocumentPlane(UWindow* window) { return desktop->getDocumentPlane()->indexOfSubView(window) >= 0; }

    std::vector<tp::WindowRef> hosts;
};

}  // namespace

TEST_F(ChildWindowTest, EmbeddedFormPutsTheTreeIntoTheHostsContentView)
{
    tp::WindowRef host = makeHost(true);
    // Without kOwnWindowForm in the style, the child draws inside the host and creates no window
    // of its own.
    auto* child = new UChildWindow(host, URect(0, 0, 200, 120), 0, "Editor");
    EXPECT_TRUE(child->isKindOf("UChildWindow"));
    EXPECT_TRUE(child->isKindOf("UWindow"));
    EXPECT_STREQ(child->getClassName(), "UChildWindow");
    EXPECT_EQ(child->getNativeWindow(), host);
    // The host already is the child's native window here. Only the own-window form, which has a
    // native window besides, reports a separate host.
    EXPECT_EQ(child->getHostWindow(), nullptr);
    EXPECT_EQ(child->getChildWindowClass(), tp::kDocumentWindowClass);
    EXPECT_EQ(child->getChildWindowAttributes(), tp::getWindowAttributes(host));
    EXPECT_EQ(child->getContentSize(), UPoint(200, 120));
    EXPECT_EQ(child->getStyle() & UWindow::kOldStyle, 0u);
    ASSERT_NE(child->getEmbeddedView(), nullptr);
    EXPECT_EQ(child->getEmbeddedView(), child->getRootView());
    EXPECT_EQ(child->getHostContentView(), contentOf(host));
    EXPECT_TRUE(contains(tp::getSubviews(contentOf(host)), child->getRootView()));
    EXPECT_TRUE(onDocumentPlane(child));

    // The tree draws into the host's window.
    child->addSubView(new FillView(URect(0, 0, 200, 120), kBlue));
    EXPECT_TRUE(child->show());
    child->setDrawingDeferred(false);
    child->invalidate(URect(0, 0, 200, 120));
    // Renders the host's whole view tree, not just the child's, so the colour can only show up in
    // the host's pixels if the child's view really is part of that tree.
    tp::renderView(tp::getRootView(host));
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    ASSERT_TRUE(tp::copyWindowPixels(host, pixels, width, height));
    // Four bytes a pixel, row 60 and column 100, well inside the 200 by 120 fill. With a width of
    // 400 this is byte (60 * 400 + 100) * 4 = 96400. Byte 0 of the pixel is not colour, so the
    // comparison uses bytes 1 to 3.
    const uint8* p = &pixels[(size_t(60) * width + 100) * 4];
    EXPECT_EQ((uint32(p[1]) << 16) | (uint32(p[2]) << 8) | p[3], kBlue);
    std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
    tp::writeWindowPng(host, std::string(TW_DRAW_SNAPSHOT_DIR) + "/child-window-embedded.png");

    // Destroying it leaves the host's window open and its content view empty.
    tp::NativeView* root = child->getRootView();
    child->close();
    EXPECT_TRUE(tp::isValidWindow(host));
    EXPECT_TRUE(tp::isWindowVisible(host));
    // The root pointer was saved before the close and is only compared by address; it must not be
    // dereferenced any more.
    EXPECT_FALSE(contains(tp::getSubviews(contentOf(host)), root));
    EXPECT_EQ(desktop->getDocumentPlane()->getFirstSubView(), nullptr);
}

TEST_F(ChildWindowTest, HostWithoutCompositingGetsTheTreeInItsRootControl)
{
    tp::WindowRef host = makeHost(false);
    auto* child = new UChildWindow(host, URect(0, 0, 160, 90), 0);
    // The caller passed style 0. The child sets this bit itself when it finds a host without
    // compositing, while the compositing host above leaves it clear.
    EXPECT_NE(child->getStyle() & UWindow::kOldStyle, 0u);
    tp::NativeView* rootControl = tp::getRootControl(host);
    ASSERT_NE(rootControl, nullptr);
    ASSERT_NE(child->getRootView(), nullptr);
    // In such a host the tree goes under the root control instead of the content view.
    EXPECT_EQ(tp::getSuperview(child->getRootView()), rootControl);
    tp::NativeView* root = child->getRootView();
    child->close();
    EXPECT_FALSE(contains(tp::getSubviews(rootControl), root));
    EXPECT_TRUE(tp::isValidWindow(host));
}

TEST_F(ChildWindowTest, RootViewLeftUnembeddedOnRequest)
{
    tp::WindowRef host = makeHost(true);
    auto* child = new UChildWindow(host, URect(0, 0, 160, 90), UWindow::kRootNotEmbedded);
    ASSERT_NE(child->getRootView(), nullptr);
    // The root view is made as usual but has no parent, so placing it is left to the caller.
    EXPECT_EQ(tp::getSuperview(child->getRootView()), nullptr);
    child->close();
}

TEST_F(ChildWindowTest, OwnWindowFormMovesLayersAndActivatesWithTheHost)
{
    tp::WindowRef host = makeHost(true);
    tp::WindowGroupRef hostGroup = tp::getWindowGroup(host);
    // The frame is relative to the host's content, not to the screen, which the bounds checks
    // below make visible.
    auto* child = new UChildWindow(host, URect(10, 20, 210, 140), UWindow::kOwnWindowForm, "Own");
    tp::WindowRef own = child->getNativeWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, host);
    EXPECT_EQ(child->getHostWindow(), host);
    EXPECT_EQ(tp::getWindowClass(own), tp::kOverlayWindowClass);
    EXPECT_EQ(tp::getWindowAttributes(own), 0x2280000u);
    EXPECT_EQ(child->getChildWindowClass(), 14u);
    EXPECT_EQ(tp::getWindowActivationScope(own), tp::WindowActivationScope::All);
    tp::ShortRect bounds;
    tp::getWindowBounds(own, tp::kWindowContentRgn, bounds);
    EXPECT_EQ(bounds.left, 60);  // the frame moved by the host content's top left (50, 100)
    // 20 from the frame plus the host's top of 100.
    EXPECT_EQ(bounds.top, 120);
    EXPECT_EQ(bounds.width(), 200);
    EXPECT_EQ(bounds.height(), 120);
    tp::WindowGroupRef group = tp::getWindowGroup(own);
    // The host has been moved out of its old group into a new one shared with the child's window.
    // The new group sits below the old one, which keeps the pair in its former place among other
    // windows.
    EXPECT_EQ(tp::getWindowGroup(host), group);
    EXPECT_EQ(tp::getWindowGroupParent(group), hostGroup);
    EXPECT_EQ(tp::getWindowGroupAttributes(group), 31u);
    // The tree lies in the own window, bound to all four sides.
    EXPECT_EQ(tp::getSuperview(child->getRootView()), contentOf(own));
    const tp::LayoutBindings bindings = tp::getLayoutBindings(child->getRootView());
    EXPECT_EQ(bindings.top, tp::kHILayoutBindTop);
    // With the sides bound, the tree follows when the own window changes size.
    EXPECT_EQ(bindings.right, tp::kHILayoutBindRight);

    // Creating the child does not show its window; that waits for show().
    EXPECT_FALSE(tp::isWindowVisible(own));
    child->show();
    EXPECT_TRUE(tp::isWindowVisible(own));

    // The host's content goes from 50, 100 to 80, 130, which is 30 both ways. The own window must
    // follow by the same amount: 60 to 90 and 120 to 150.
    tp::moveWindow(host, 80, 130, false);
    tp::getWindowBounds(own, tp::kWindowContentRgn, bounds);
    EXPECT_EQ(bounds.left, 90);
    EXPECT_EQ(bounds.top, 150);

    // Starts from an inactive host, so that its activation below can only come from the child's
    // window.
    tp::activateWindow(host, false);
    tp::activateWindow(own, true);
    EXPECT_TRUE(tp::isWindowActive(host));
    tp::activateWindow(own, false);
    EXPECT_FALSE(tp::isWindowActive(host));

    // Content size: the own window and the host grow by the same amount.
    tp::ShortRect hostBefore;
    tp::getWindowBounds(host, tp::kWindowContentRgn, hostBefore);
    // From 200 by 120 to 260 by 150, so the host has to grow by 60 and 30 as well, whatever its
    // own size is.
    EXPECT_TRUE(child->setContentSize(260, 150));
    EXPECT_EQ(child->getContentSize(), UPoint(260, 150));
    tp::getWindowBounds(own, tp::kWindowContentRgn, bounds);
    EXPECT_EQ(bounds.width(), 260);
    EXPECT_EQ(bounds.height(), 150);
    tp::ShortRect hostAfter;
    tp::getWindowBounds(host, tp::kWindowContentRgn, hostAfter);
    EXPECT_EQ(hostAfter.width() - hostBefore.width(), 60);
    EXPECT_EQ(hostAfter.height() - hostBefore.height(), 30);

    child->close();
    EXPECT_FALSE(tp::isLiveWindow(own));
    EXPECT_TRUE(tp::isValidWindow(host));
    // Closing also undoes the grouping: the host is back in the group it had before the child was
    // made.
    EXPECT_EQ(tp::getWindowGroup(host), hostGroup);
}

TEST_F(ChildWindowTest, InvalidationMessageInvalidatesEverything)
{
    tp::WindowRef host = makeHost(true);
    auto* child = new UChildWindow(host, URect(0, 0, 200, 120), 0);
    RecordingController recorder;
    child->setController(&recorder);
    // Clears what creation left marked, so the dirty region read below comes from the message
    // alone.
    tp::setViewNeedsDisplay(child->getRootView(), false);
    FMessage invalidation("WindowInvalidation");
    EXPECT_EQ(child->notify(&invalidation), 1);
    const tp::PixelRegion dirty = tp::getViewDirtyRegion(child->getRootView());
    EXPECT_EQ(dirty.bounds(), (tp::IntRect{0, 0, 200, 120}));
    // The child deals with this message itself and does not pass it on. A message it does not know
    // goes to the controller, as the next case shows.
    EXPECT_EQ(recorder.count("WindowInvalidation"), 0);
    FMessage other("SomethingElse");
    child->notify(&other);
    EXPECT_EQ(recorder.count("SomethingElse"), 1);
    // The recorder is a local and must be unhooked before the child is closed.
    child->setController(nullptr);
    child->close();
}

TEST_F(ChildWindowTest, SameContentSizeChangesNothingAndEachShowUsesTheIdleTimer)
{
    tp::WindowRef host = makeHost(true);
    auto* child = new UChildWindow(host, URect(0, 0, 200, 120), 0);
    const URect frame = child->getFrame();
    // Asking for the current size still counts as success.
    EXPECT_TRUE(child->setContentSize(200, 120));
    EXPECT_EQ(child->getFrame(), frame);
    const int32 users = glue->getIdleTimerUsers();
    child->show();
    child->show();
    // Each call to show() adds a use, even when the child is already visible. The count is
    // compared with the one before, because others may hold the timer too.
    EXPECT_EQ(glue->getIdleTimerUsers(), users + 2);
    // The embedded form resizes its root view only, not the host.
    tp::ShortRect before;
    tp::getWindowBounds(host, tp::kWindowContentRgn, before);
    child->setContentSize(150, 100);
    EXPECT_EQ(tp::getViewFrame(child->getRootView()).width, 150.0f);
    tp::ShortRect after;
    tp::getWindowBounds(host, tp::kWindowContentRgn, after);
    EXPECT_EQ(after, before);
    child->close();
}

TEST_F(ChildWindowTest, ClosingTheFrameworkWindowClosesTheChildWindowInIt)
{
    std::vector<std::string> log;
    CloseLog order(log);
    DocWindow* window = makeWindow(URect(100, 100, 500, 400));
    window->setTitle("Host");
    // This test closes the window itself, so it is taken off the fixture's list first.
    windows.clear();
    auto* child = new UChildWindow(window->getWindowRef(), URect(0, 0, 200, 100), 0, "Editor");
    // Ties the child to the framework window. This is what makes the single close() below reach
    // it.
    window->addChildWindow(child);
    window->addCloseNotification(&order);
    child->addCloseNotification(&order);
    child->show();
    tp::NativeView* content = contentOf(window->getWindowRef());
    EXPECT_TRUE(contains(tp::getSubviews(content), child->getRootView()));
    window->close();
    // Both notifications write to the same log, so it shows the order as well: the framework
    // window reports first, then the child in it.
    EXPECT_EQ(log, (std::vector<std::string>{"Host", "Editor"}));
    EXPECT_EQ(desktop->getDocumentPlane()->getFirstSubView(), nullptr);
}

TEST_F(ChildWindowTest, HostThatVanishesFirstIsLetGo)
{
    // Both forms have to cope, since the embedded one loses its native window along with the host
    // and the other keeps a window whose host is gone.
    for (uint32 style : {uint32(0), uint32(UWindow::kOwnWindowForm)})
    {
        tp::WindowRef host = makeHost(true);
        auto* child = new UChildWindow(host, URect(0, 0, 200, 120), style);
        child->show();
        tp::disposeWindow(host);
        // Already disposed of, so TearDown must not find it again.
        hosts.pop_back();
        FMessage invalidation("WindowInvalidation");
        // Each of these calls would normally touch the host or its views. They must all get by
        // without it, and the child must still close in the ordinary way.
        child->notify(&invalidation);
        child->setContentSize(100, 80);
        child->close();  // no crash, nothing of the host touched
    }
    // A host that is no window at all: no window, nothing shown.
    auto* orphan = new UChildWindow(nullptr, URect(0, 0, 10, 10), 0);
    EXPECT_EQ(orphan->getNativeWindow(), nullptr);
    // With no native window there is nothing to show, and the call says so by its result.
    EXPECT_FALSE(orphan->show());
    EXPECT_FALSE(onDocumentPlane(orphan));
    // It never reached the document plane, so the test drops its own reference instead of closing
    // it.
    orphan->release();
}
