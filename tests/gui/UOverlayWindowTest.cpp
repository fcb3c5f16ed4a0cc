// Overlay windows (UTransparentWindow) over windows and views: the group they
// share with their host, following the host and the target, hiding with the
// host's collapse, clicks passing through, waiting for a host, targets and
// hosts that go first; overlay drawing (UOverlayDrawing) checked in the
// overlay's pixels, with the view below left untouched.
#include <gtest/gtest.h>

#include <array>

#include "WindowEventsTestSupport.h"
#include "core/FMessenger.h"
#include "gui/graphics/UOverlayDrawing.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UTransparentWindow.h"
#include "platform/window/OverlayWindows.h"

namespace {

constexpr uint32 kRed = 0xCC2020;
constexpr uint32 kTransparentPixel = 0x00000000;

tp::ShortRect nativeBounds(UWindow* window)
{
    tp::ShortRect r;
    tp::getWindowBounds(window->getWindowRef(), tp::kWindowContentRgn, r);
    return r;
}

URect asURect(const tp::ShortRect& r)
{
    return URect(r.left, r.top, r.right, r.bottom);
}

// Counts the bounds-changed events of a native window.
tp::EventStatus countBoundsChanged(tp::EventHandlerCallRef, tp::EventRef, void* counter)
{
    ++*static_cast<int*>(counter);
    return tp::eventNotHandledErr;
}

class OverlayWindowTest : public HandledWindowFixture
{
protected:
    // A shown window with a red view at (20, 30, 140, 110) in it.
    DocWindow* makeHost(EventLog* log = nullptr, const URect& frame = URect(100, 100, 400, 300))
    {
        DocWindow* host = makeWindow(frame);
        view = new PaintView(URect(20, 30, 140, 110), kRed, "red", log);
        host->addSubView(view);
        drawAll(host);
        return host;
    }

    PaintView* view = nullptr;
};

}  // namespace

// ---- the window and its group ----------------------------------------------------------

TEST_F(OverlayWindowTest, OverlayOverAWindowCoversItsWholeContentAndLetsClicksThrough)
{
    DocWindow* host = makeHost();
    auto* overlay = new UTransparentWindow(host, 0, 1);
    EXPECT_TRUE(overlay->isKindOf("UTransparentWindow"));
    EXPECT_TRUE(overlay->isKindOf("UWindow"));
    EXPECT_STREQ(overlay->getClassName(), "UTransparentWindow");
    EXPECT_EQ(overlay->getFrame(), URect(100, 100, 400, 300));
    WindowRef native = overlay->getWindowRef();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(tp::getWindowClass(native), tp::kOverlayWindowClass);
    EXPECT_EQ(tp::getWindowAttributes(native), 0x20028000u);
    EXPECT_FALSE(tp::isWindowVisible(native));

    EXPECT_TRUE(overlay->show());
    EXPECT_TRUE(tp::isWindowVisible(native));
    EXPECT_EQ(tp::getWindowActivationScope(native), tp::WindowActivationScope::None);
    // Clicks go to the window beneath, and the overlay never becomes active.
    tp::WindowRef found = nullptr;
    EXPECT_EQ(tp::findWindow({150, 150}, &found), tp::inContent);
    EXPECT_EQ(found, host->getWindowRef());
    tp::selectWindow(native);
    EXPECT_FALSE(tp::isWindowActive(native));
    overlay->release();
}

TEST_F(OverlayWindowTest, OverlaysOfOneHostShareOneGroupUntilTheLastGoes)
{
    DocWindow* host = makeHost();
    tp::WindowGroupRef before = tp::getWindowGroup(host->getWindowRef());
    auto* first = new UTransparentWindow(host, 0, 1);
    auto* second = new UTransparentWindow(view, 0, 1);
    first->show();
    second->show();

    tp::WindowGroupRef shared = host->getOverlayGroup();
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared, before);
    EXPECT_EQ(tp::getWindowGroupParent(shared), before);
    EXPECT_EQ(tp::getWindowGroupAttributes(shared), 31u);
    EXPECT_EQ(tp::getWindowGroup(host->getWindowRef()), shared);
    EXPECT_EQ(tp::getWindowGroup(first->getWindowRef()), shared);
    EXPECT_EQ(tp::getWindowGroup(second->getWindowRef()), shared);
    EXPECT_EQ(host->getOverlayCount(), 2);
    EXPECT_EQ(tp::getWindowGroupRetainCount(shared), 2);
    // Showing again attaches nothing more.
    second->show();
    EXPECT_EQ(host->getOverlayCount(), 2);

    first->release();
    EXPECT_EQ(host->getOverlayGroup(), shared);
    EXPECT_EQ(host->getOverlayCount(), 1);
    EXPECT_EQ(tp::getWindowGroupRetainCount(shared), 1);
    EXPECT_EQ(tp::getWindowGroup(host->getWindowRef()), shared);

    second->release();
    EXPECT_EQ(host->getOverlayGroup(), nullptr);
    EXPECT_EQ(host->getOverlayCount(), 0);
    EXPECT_EQ(tp::getWindowGroup(host->getWindowRef()), before);
}

TEST_F(OverlayWindowTest, OverlayMovesAndLayersWithItsHost)
{
    DocWindow* host = makeHost();
    DocWindow* other = makeWindow(URect(500, 100, 700, 300));
    auto* overlay = new UTransparentWindow(view, 0, 1);
    overlay->show();
    const tp::ShortRect before = nativeBounds(overlay);
    EXPECT_EQ(asURect(before), URect(120, 130, 240, 210));

    tp::HeadlessWindowing::postWindowDrag(host->getWindowRef(), {140, 130});  // h 130, v 140
    pump();
    const tp::ShortRect after = nativeBounds(overlay);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 40);
    EXPECT_EQ(host->getFrame().left, 130);

    // Raising the other window and then the host keeps the overlay right in front of the host.
    tp::selectWindow(other->getWindowRef());
    tp::selectWindow(host->getWindowRef());
    const std::vector<tp::WindowRef> order = tp::windowsFrontToBack();
    auto at = [&](tp::WindowRef w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_EQ(at(overlay->getWindowRef()) + 1, at(host->getWindowRef()));
    EXPECT_LT(at(host->getWindowRef()), at(other->getWindowRef()));
    overlay->release();
}

TEST_F(OverlayWindowTest, OverlayFollowsTheTargetsVisibleArea)
{
    DocWindow* host = makeHost();
    auto* overlay = new UTransparentWindow(view, 0, 1);
    overlay->show();
    int boundsChanges = 0;
    const std::array<tp::EventTypeSpec, 1> changed{{{tp::kEventClassWindow, tp::kEventWindowBoundsChanged}}};
    tp::installEventHandler(tp::getWindowEventTarget(overlay->getWindowRef()), countBoundsChanged, changed,
                            &boundsChanges, nullptr);

    // Moving and growing past the host's right edge: only the visible part is covered.
    view->setFrame(URect(40, 50, 400, 150));
    EXPECT_EQ(overlay->getFrame(), URect(140, 150, 400, 250));
    EXPECT_EQ(asURect(nativeBounds(overlay)), URect(140, 150, 400, 250));
    EXPECT_EQ(boundsChanges, 2);  // moved and sized apart
    // The host did not move along with its overlay.
    EXPECT_EQ(asURect(nativeBounds(host)), URect(100, 100, 400, 300));

    // The posted repeat of the check changes nothing more.
    ASSERT_TRUE(FMessenger::instance()->hasPending(static_cast<UView*>(overlay)));
    FMessenger::instance()->processMessages();
    EXPECT_EQ(boundsChanges, 2);

    // A size change that leaves the visible area as it is moves nothing.
    view->setFrame(URect(40, 50, 420, 150));
    EXPECT_EQ(boundsChanges, 2);
    EXPECT_EQ(overlay->getFrame(), URect(140, 150, 400, 250));

    view->setFrame(URect(20, 30, 140, 110));
    EXPECT_EQ(overlay->getFrame(), URect(120, 130, 240, 210));
    FMessenger::instance()->processMessages();
    overlay->release();
}

TEST_F(OverlayWindowTest, HostCollapseHidesTheOverlaysAndExpansionShowsThem)
{
    DocWindow* host = makeHost();
    auto* overlay = new UTransparentWindow(host, 0, 1);
    overlay->show();
    tp::collapseWindow(host->getWindowRef(), true);
    EXPECT_FALSE(tp::isWindowVisible(overlay->getWindowRef()));
    EXPECT_TRUE(tp::isWindowCollapsed(host->getWindowRef()));  // the host's own handling went on
    tp::collapseWindow(host->getWindowRef(), false);
    EXPECT_TRUE(tp::isWindowVisible(overlay->getWindowRef()));
    // Hiding goes through the window as for any window.
    overlay->hide();
    EXPECT_FALSE(tp::isWindowVisible(overlay->getWindowRef()));
    overlay->show();
    EXPECT_TRUE(tp::isWindowVisible(overlay->getWindowRef()));
    overlay->release();
}

TEST_F(OverlayWindowTest, ClicksOnTheOverlayReachTheViewBeneath)
{
    EventLog log;
    makeHost(&log);
    auto* overlay = new UTransparentWindow(view, 0, 1);
    overlay->show();
    tp::HeadlessWindowing::postMouse(tp::kEventMouseDown, {150, 130}, 1, 0);
    tp::HeadlessWindowing::postMouse(tp::kEventMouseUp, {150, 130}, 1, 0);
    pump();
    EXPECT_EQ(matching(log, "down"), EventLog{"red down 10,20"});
    EXPECT_FALSE(tp::isWindowActive(overlay->getWindowRef()));
    overlay->release();
}

TEST_F(OverlayWindowTest, OverlayOfAViewOutsideAnyWindowWaitsForItsHost)
{
    DocWindow* host = makeHost();
    auto* loose = new UView(URect(10, 10, 60, 40));
    auto* overlay = new UTransparentWindow(loose, 0, 1);
    overlay->show();
    EXPECT_TRUE(overlay->isWaitingForHost());
    EXPECT_EQ(controller->countIdleHandlers(), 1);
    EXPECT_EQ(overlay->getGroup(), nullptr);

    FMessage idle("Idle");
    EXPECT_EQ(overlay->notify(&idle), 1);
    EXPECT_EQ(controller->countIdleHandlers(), 1);  // still no window

    host->addSubView(loose);
    EXPECT_EQ(overlay->notify(&idle), 1);
    EXPECT_EQ(controller->countIdleHandlers(), 0);
    EXPECT_FALSE(overlay->isWaitingForHost());
    EXPECT_EQ(overlay->getGroup(), host->getOverlayGroup());
    EXPECT_EQ(host->getOverlayCount(), 1);
    overlay->release();

    // One destroyed while it waits leaves the idle handlers too.
    auto* other = new UView(URect(0, 0, 10, 10));
    auto* waiting = new UTransparentWindow(other, 0, 1);
    waiting->show();
    EXPECT_EQ(controller->countIdleHandlers(), 1);
    waiting->release();
    EXPECT_EQ(controller->countIdleHandlers(), 0);
    other->release();
}

TEST_F(OverlayWindowTest, TargetThatDiesFirstIsLetGoAndTheHostStillGetsItsGroupBack)
{
    DocWindow* host = makeHost();
    tp::WindowGroupRef before = tp::getWindowGroup(host->getWindowRef());
    auto* overlay = new UTransparentWindow(view, 0, 1);
    overlay->show();
    host->removeSubView(view);
    view->release();
    view = nullptr;
    EXPECT_EQ(overlay->getTarget(), nullptr);
    EXPECT_EQ(overlay->getHost(), host);
    overlay->checkSize(true);  // nothing to follow any more
    overlay->release();
    EXPECT_EQ(host->getOverlayCount(), 0);
    EXPECT_EQ(tp::getWindowGroup(host->getWindowRef()), before);
}

TEST_F(OverlayWindowTest, HostThatVanishesFirstLeavesAWorkingOverlay)
{
    DocWindow* host = makeHost();
    auto* overTheView = new UTransparentWindow(view, 0, 1);
    auto* overTheWindow = new UTransparentWindow(host, 0, 1);
    overTheView->show();
    overTheWindow->show();
    tp::WindowRef hostNative = host->getWindowRef();
    windows.clear();
    host->close();  // the plane's reference goes: the host and its views end
    EXPECT_FALSE(tp::isLiveWindow(hostNative));
    for (UTransparentWindow* overlay : {overTheView, overTheWindow})
    {
        EXPECT_EQ(overlay->getTarget(), nullptr);
        EXPECT_EQ(overlay->getHost(), nullptr);
        overlay->checkSize(true);
        FMessage idle("Idle");
        overlay->notify(&idle);
        overlay->hide();
        overlay->show();
    }
    tp::WindowGroupRef shared = overTheView->getGroup();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(tp::getWindowGroupRetainCount(shared), 2);
    overTheView->release();
    EXPECT_EQ(tp::getWindowGroupRetainCount(shared), 1);
    overTheWindow->release();
}

TEST_F(OverlayWindowTest, OverlayFromARectangleHasNoHost)
{
    auto* overlay = new UTransparentWindow(URect(10, 40, 210, 140), 0, true);
    EXPECT_EQ(overlay->getTarget(), nullptr);
    EXPECT_EQ(asURect(nativeBounds(overlay)), URect(10, 40, 210, 140));
    EXPECT_TRUE(overlay->show());
    EXPECT_TRUE(tp::isWindowVisible(overlay->getWindowRef()));
    EXPECT_EQ(overlay->getGroup(), nullptr);
    EXPECT_EQ(controller->countIdleHandlers(), 0);
    overlay->release();

    // Not transparent: an ordinary window of the overlay class.
    auto* plain = new UTransparentWindow(URect(10, 40, 210, 140), 0, false);
    EXPECT_EQ(tp::getWindowAttributes(plain->getWindowRef()), 0x880000u);
    EXPECT_NE(plain->getRootView(), nullptr);
    plain->release();
}

// ---- overlay drawing ----------------------------------------------------------------------

TEST_F(OverlayWindowTest, DrawingWithoutAPortMakesNoWindow)
{
    makeHost();
    {
        UOverlayDrawing drawing;
        EXPECT_STREQ(drawing.getClassName(), "UOverlayDrawing");
        drawing.setMode(2);
        EXPECT_EQ(drawing.getMode(), 0);
        drawing.restore(URect(0, 0, 10, 10), view, true);
        drawing.flush(view, false);
        EXPECT_EQ(drawing.getWindow(), nullptr);
        EXPECT_EQ(drawing.getDirty(), URect(0, 0, 0, 0));
        EXPECT_EQ(drawing.getPort(nullptr), nullptr);
        EXPECT_EQ(drawing.getWindow(), nullptr);
    }
    EXPECT_EQ(tp::windowsFrontToBack().size(), 1u);
}

TEST_F(OverlayWindowTest, FeedbackLandsOnTheOverlayAndIsErasedThere)
{
    DocWindow* host = makeHost();
    UOverlayDrawing drawing;
    UDrawPort* port = drawing.getPort(view);
    ASSERT_NE(port, nullptr);
    UTransparentWindow* overlay = drawing.getWindow();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getOpacity(), 0.9f);
    EXPECT_TRUE(tp::isWindowVisible(overlay->getWindowRef()));
    EXPECT_EQ(overlay->getFrame(), host->getFrame());  // over the host's whole content

    port->setBrush(UBrush(UColor(0x20C040u)));
    port->fillRect(URect(10, 10, 50, 40));  // view coordinates
    port->setPen(UPen(UColor(0x2040E0u)));
    drawing.frameRect(port, URect(60, 10, 100, 50));
    port->release();

    // The view's (20, 30) offset places the feedback in overlay coordinates.
    EXPECT_EQ(pixelAt(overlay, 30 + 5, 40 + 5), 0xFF20C040u);
    EXPECT_EQ(pixelAt(overlay, 80, 40), 0xFF2040E0u);  // the frame's top edge
    EXPECT_EQ(pixelAt(overlay, 100, 60), kTransparentPixel);
    EXPECT_EQ(pixelAt(overlay, 10, 10), kTransparentPixel);
    // Clipped to the view's visible part.
    EXPECT_EQ(drawing.getDirty(), URect(80, 40, 120, 80));
    EXPECT_FALSE(tp::getWindowOpaqueRegion(overlay->getWindowRef()).isEmpty());
    writeWindowSnapshot(overlay, "overlay-feedback");
    writeWindowSnapshot(host, "overlay-host-below");
    // The view below is untouched.
    EXPECT_EQ(rgbAt(host, 30 + 5, 40 + 5), kRed);
    EXPECT_EQ(rgbAt(host, 80, 40), kRed);

    drawing.restore(URect(10, 10, 50, 40), view, false);
    EXPECT_EQ(pixelAt(overlay, 35, 45), kTransparentPixel);
    EXPECT_EQ(pixelAt(overlay, 80, 40), 0xFF2040E0u);
    drawing.flush(view, true);
    EXPECT_EQ(drawing.getDirty(), URect(0, 0, 0, 0));
    EXPECT_EQ(pixelAt(overlay, 80, 40), kTransparentPixel);
    EXPECT_TRUE(tp::getWindowOpaqueRegion(overlay->getWindowRef()).isEmpty());
    EXPECT_EQ(rgbAt(host, 80, 40), kRed);

    // A second port reuses the overlay.
    UDrawPort* again = drawing.getPort(view);
    EXPECT_EQ(drawing.getWindow(), overlay);
    again->release();
}

TEST_F(OverlayWindowTest, InsertMarkIsWhiteThenBlackAndMarksItsOuterRectangle)
{
    DocWindow* host = makeHost();
    UOverlayDrawing drawing;
    UDrawPort* port = drawing.getPort(view);
    drawing.drawInsertMark(port, URect(10, 20, 12, 60));
    port->release();
    // (9, 20, 13, 60) in view coordinates, moved by the view's offset.
    EXPECT_EQ(drawing.getDirty(), URect(29, 50, 33, 90));
    UTransparentWindow* overlay = drawing.getWindow();
    const uint32 outer = pixelAt(overlay, 29, 60);
    const uint32 inner = pixelAt(overlay, 30, 60);
    EXPECT_EQ(outer >> 24, 0xCCu);  // white at 0.8
    EXPECT_EQ(outer & 0xFFFFFF, 0xCCCCCCu);
    EXPECT_NEAR(double(inner >> 24), 0.94 * 255, 2.0);  // black at 0.7 over white at 0.8
    EXPECT_LT(inner & 0xFF, 0x40u);
    EXPECT_EQ(pixelAt(overlay, 33, 60), kTransparentPixel);
    EXPECT_EQ(rgbAt(host, 30, 60), kRed);
}

TEST_F(OverlayWindowTest, LabelBoxSitsBesideThePoint)
{
    makeHost();
    UOverlayDrawing drawing;
    UDrawPort* port = drawing.getPort(view);
    URect text;
    port->getStringRect("Move", text);
    const int32 w = text.getWidth();
    const int32 h = text.getHeight();
    ASSERT_GT(w, 0);
    drawing.drawLabel(port, "Move", UPoint(5, 6));
    port->release();
    URect expected(5 + 15, 6 + h + 2, 5 + w + 25, 6 + 2 * h + 2);
    expected.offset(20, 30);
    // Clipped by nothing: the dirty rectangle is the whole box.
    EXPECT_EQ(drawing.getDirty(), expected);
    UTransparentWindow* overlay = drawing.getWindow();
    EXPECT_EQ(pixelAt(overlay, expected.left, expected.top + 3), 0xFF000000u);  // the frame
    EXPECT_EQ(pixelAt(overlay, expected.left + 2, expected.top + 1), 0xFFFFFFFFu);  // the fill
    // A null text draws an empty label.
    UDrawPort* second = drawing.getPort(view);
    drawing.drawLabel(second, nullptr, UPoint(0, 0));
    second->release();
}

TEST_F(OverlayWindowTest, DrawingLetsGoOfAnOverlayThatEnds)
{
    makeHost();
    UOverlayDrawing drawing;
    UDrawPort* port = drawing.getPort(view);
    port->release();
    UTransparentWindow* overlay = drawing.getWindow();
    overlay->close();  // gives back the drawing's reference: the overlay ends
    EXPECT_EQ(drawing.getWindow(), nullptr);
    drawing.restore(URect(0, 0, 5, 5), view, false);

    // setWindow hands references over.
    auto* replacement = new UTransparentWindow(view, 0, 1);
    drawing.setWindow(replacement);
    replacement->release();  // the drawing's reference keeps it
    EXPECT_EQ(drawing.getWindow(), replacement);
    drawing.setWindow(nullptr);
    EXPECT_EQ(drawing.getWindow(), nullptr);
}
