// Overlay windows on the X11 backend under an Xvfb server of the test's own,
// which has no compositing manager: the overlay is an unmanaged 32-bit
// window whose input region is empty and whose bounding shape is cut to what
// was drawn on it, so the screen shows the document window wherever the
// overlay is undrawn and clicks anywhere on it reach the window below; it
// never takes the focus, follows its host's moves and stays right above it
// (or above the frame a window manager put it in) when the host is raised; a compositing manager that appears turns the
// shape off; a host window destroyed by another client gives an error, not
// a crash. Without Xvfb the tests skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EventGlueTestSupport.h"
#include "WindowEventsTestSupport.h"
#include "gui/graphics/UOverlayDrawing.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UTransparentWindow.h"
#include "gui/views/UDocWindow.h"
#include "platform/DrawTestBitmap.h"
#include "platform/window/OverlayWindows.h"
#include "platform/window/X11Windowing.h"

// The shared fixture brings in Xlib's headers as well: after ours.
#include "X11TestSupport.h"

// Xlib's headers define short macro names (None, Status, True): after ours.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

namespace {

constexpr uint32 kDocumentColor = 0x3060C0;
constexpr uint32 kFeedbackColor = 0x20C040;

class X11Overlay : public tw::test::XvfbClientSuite
{
protected:
    void SetUp() override
    {
        XvfbClientSuite::SetUp();
        if (setUpStopped())
            return;
        root = DefaultRootWindow(client);
        controller = new RecordingUController;
        desktop = new UDesktop;
        glue = new UCarbonEventHandler;
        glue->installApplicationHandlers();
    }
    void TearDown() override
    {
        if (client == nullptr && why.empty())
            return;
        for (UDocWindow* window : windows)
            window->close();
        windows.clear();
        if (glue != nullptr)
        {
            glue->removeHandlers();
            glue->release();
            desktop->release();
            controller->release();
        }
        // Our windows go before the other client's (a frame holding one).
        tp::X11Windowing::sync();
        closeClient();
        tp::X11Windowing::sync();
        tp::X11Windowing::takeProtocolError();
        XvfbClientSuite::TearDown();
    }

    // A shown document window whose content is one logging view of one colour.
    UDocWindow* makeDocument(const URect& frame, const char* name)
    {
        auto* window = new UDocWindow(frame, 0x10, name);
        UWindowEventHandler::installWindowHandler(window);
        window->setTitle(name);
        auto* view = new PaintView(URect(0, 0, frame.right - frame.left, frame.bottom - frame.top), kDocumentColor,
                                   name, &log);
        window->addSubView(view);
        window->show();
        windows.push_back(window);
        return window;
    }

    // What the server sent through the event glue, and the windows presented;
    // the server has handled it all before the other client looks.
    void runLoop() { tw::test::runX11Loop(client, glue); }

    static Window idOf(UWindow* window) { return tp::X11Windowing::windowId(window->getWindowRef()); }

    // One pixel of the screen as the user sees it.
    uint32 screenPixel(int x, int y)
    {
        XImage* shot = XGetImage(client, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (shot == nullptr)
            return 0xFFFFFFFFu;
        const auto pixel = uint32(XGetPixel(shot, 0, 0) & 0xFFFFFF);
        XDestroyImage(shot);
        return pixel;
    }

    std::vector<tp::IntRect> shapeRectangles(Window window, int kind)
    {
        int count = 0;
        int ordering = 0;
        XRectangle* rectangles = XShapeGetRectangles(client, window, kind, &count, &ordering);
        std::vector<tp::IntRect> result;
        for (int i = 0; i < count; ++i)
            result.push_back({rectangles[i].x, rectangles[i].y, rectangles[i].x + int32(rectangles[i].width),
                              rectangles[i].y + int32(rectangles[i].height)});
        if (rectangles != nullptr)
            XFree(rectangles);
        std::sort(result.begin(), result.end(), [](const tp::IntRect& a, const tp::IntRect& b) {
            return a.top != b.top ? a.top < b.top : a.left < b.left;
        });
        return result;
    }

    bool boundingShaped(Window window)
    {
        Bool bounding = False;
        Bool clip = False;
        int x = 0, y = 0, x2 = 0, y2 = 0;
        unsigned int w = 0, h = 0, w2 = 0, h2 = 0;
        XShapeQueryExtents(client, window, &bounding, &x, &y, &w, &h, &clip, &x2, &y2, &w2, &h2);
        return bounding != False;
    }

    // The server's geometry of a top-level window: x, y, width, height.
    tp::IntRect serverBounds(Window window)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(client, window, &attributes);
        return {attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height};
    }

    // Feedback drawn on an overlay over `window`: a filled block at (10, 10,
    // 50, 40) of the window's content.
    static UTransparentWindow* drawFeedback(UOverlayDrawing& drawing, UDocWindow* window)
    {
        UView* view = window->getFirstSubView();
        UDrawPort* port = drawing.getPort(view);
        if (port == nullptr)
            return nullptr;
        port->setBrush(UBrush(UColor(kFeedbackColor)));
        port->fillRect(URect(10, 10, 50, 40));
        port->release();
        return drawing.getWindow();
    }

    // The loop runs, then feedback is drawn over `window` and presented: the
    // overlay it is on, or null (nothing presented).
    UTransparentWindow* showFeedback(UOverlayDrawing& drawing, UDocWindow* window)
    {
        runLoop();
        UTransparentWindow* overlay = drawFeedback(drawing, window);
        if (overlay != nullptr)
            runLoop();
        return overlay;
    }

    Window root = 0;
    RecordingUController* controller = nullptr;
    UDesktop* desktop = nullptr;
    UCarbonEventHandler* glue = nullptr;
    std::vector<UDocWindow*> windows;
    EventLog log;
};

TEST_F(X11Overlay, AnOverlayShowsOnlyWhatWasDrawnOnItAndLetsClicksThrough)
{
    UDocWindow* document = makeDocument(URect(60, 80, 420, 300), "document");
    UOverlayDrawing drawing;
    UTransparentWindow* overlay = showFeedback(drawing, document);
    ASSERT_NE(overlay, nullptr);
    const Window id = idOf(overlay);
    ASSERT_NE(id, 0u);

    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
    EXPECT_NE(attributes.override_redirect, 0) << "placed by us, not by a window manager";
    EXPECT_EQ(attributes.depth, 32) << "an alpha channel";
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(serverBounds(id), serverBounds(idOf(document))) << "over the document's whole content";
    EXPECT_TRUE(shapeRectangles(id, ShapeInput).empty()) << "no input region: clicks go below";
    // No compositing manager: cut to the drawn block.
    EXPECT_EQ(shapeRectangles(id, ShapeBounding), (std::vector<tp::IntRect>{{10, 10, 50, 40}}));
    EXPECT_EQ(shapeRectangles(id, ShapeBounding), tp::getWindowOpaqueRegion(overlay->getWindowRef()).rectangles());

    // A rubber band: a ring of rectangles, the inside left undrawn.
    UDrawPort* port = drawing.getPort(document->getFirstSubView());
    ASSERT_NE(port, nullptr);
    port->setPen(UPen(UColor(kFeedbackColor)));
    drawing.frameRect(port, URect(100, 60, 300, 180));
    port->release();
    runLoop();
    const std::vector<tp::IntRect> drawn = tp::getWindowOpaqueRegion(overlay->getWindowRef()).rectangles();
    EXPECT_GT(drawn.size(), 3u);
    EXPECT_EQ(shapeRectangles(id, ShapeBounding), drawn);

    // The screen: the feedback where it was drawn, the document elsewhere.
    EXPECT_EQ(screenPixel(60 + 30, 80 + 25), kFeedbackColor);
    EXPECT_EQ(screenPixel(60 + 150, 80 + 60), kFeedbackColor) << "the band's top edge";
    EXPECT_EQ(screenPixel(60 + 150, 80 + 100), kDocumentColor) << "inside the band";
    EXPECT_EQ(screenPixel(60 + 200, 80 + 150), kDocumentColor) << "undrawn overlay pixels show the window below";
    EXPECT_EQ(screenPixel(60 + 5, 80 + 5), kDocumentColor);
    {
        const int width = 440;
        const int height = 300;
        XImage* shot = XGetImage(client, root, 20, 40, width, height, AllPlanes, ZPixmap);
        ASSERT_NE(shot, nullptr);
        DrawTestBitmap screen(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const unsigned long pixel = XGetPixel(shot, x, y);
                screen.setPixel(x, y, {255, int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)});
            }
        XDestroyImage(shot);
        screen.writeSnapshot("x11-overlay-screen");
    }

    // Clicks on the overlay, drawn or not, reach the document's view.
    log.clear();
    for (const auto& [x, y] : {std::pair{200, 150}, std::pair{30, 25}})
    {
        XTestFakeMotionEvent(client, 0, 60 + x, 80 + y, CurrentTime);
        XTestFakeButtonEvent(client, 1, True, CurrentTime);
        XTestFakeButtonEvent(client, 1, False, CurrentTime);
    }
    runLoop();
    EXPECT_EQ(log, (EventLog{"document down 200,150", "document down 30,25"}));

    // The overlay never asks for the focus, and never gets it.
    XWMHints* hints = XGetWMHints(client, id);
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE((hints->flags & InputHint) != 0 && hints->input == False);
    XFree(hints);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(client, &focus, &revert);
    EXPECT_NE(focus, id);
    EXPECT_FALSE(tp::isWindowActive(overlay->getWindowRef()));

    // Erased: nothing of it shows.
    drawing.flush(document->getFirstSubView(), true);
    drawing.restore(URect(0, 0, 360, 220), document->getFirstSubView(), false);
    runLoop();
    EXPECT_TRUE(shapeRectangles(id, ShapeBounding).empty());
    EXPECT_EQ(screenPixel(60 + 30, 80 + 25), kDocumentColor);
    EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
}

TEST_F(X11Overlay, TheOverlayFollowsItsHostsMovesAndStaysRightAboveIt)
{
    UDocWindow* document = makeDocument(URect(60, 80, 420, 300), "document");
    UDocWindow* other = makeDocument(URect(500, 100, 700, 300), "other");
    UOverlayDrawing drawing;
    UTransparentWindow* overlay = showFeedback(drawing, document);
    ASSERT_NE(overlay, nullptr);
    const Window id = idOf(overlay);
    const Window host = idOf(document);

    // The program moves the host.
    tp::setWindowBounds(document->getWindowRef(), tp::kWindowContentRgn, {120, 90, 340, 450});
    runLoop();
    EXPECT_EQ(serverBounds(host), (tp::IntRect{90, 120, 450, 340}));
    EXPECT_EQ(serverBounds(id), (tp::IntRect{90, 120, 450, 340}));

    // Somebody else (a window manager, the user) moves it.
    XMoveWindow(client, host, 150, 170);
    runLoop();
    EXPECT_EQ(serverBounds(id), (tp::IntRect{150, 170, 510, 390}));
    EXPECT_EQ(screenPixel(150 + 30, 170 + 25), kFeedbackColor);
    EXPECT_EQ(screenPixel(150 + 200, 170 + 150), kDocumentColor);

    // The other window comes forward, then the host: the overlay stays
    // directly above its host each time.
    tp::selectWindow(other->getWindowRef());
    runLoop();
    EXPECT_GT(stackingIndex(idOf(other)), stackingIndex(host));
    EXPECT_EQ(stackingIndex(id), stackingIndex(host) + 1);
    tp::selectWindow(document->getWindowRef());
    runLoop();
    EXPECT_GT(stackingIndex(host), stackingIndex(idOf(other)));
    EXPECT_EQ(stackingIndex(id), stackingIndex(host) + 1);
    EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
}

TEST_F(X11Overlay, AnOverlayStaysUnderAnotherProgramsWindowWhileAHelpTagGoesOnTop)
{
    UDocWindow* document = makeDocument(URect(60, 80, 420, 300), "document");
    UOverlayDrawing drawing;
    ASSERT_NE(showFeedback(drawing, document), nullptr);
    // Another program's window over part of ours.
    const Window foreign = XCreateSimpleWindow(client, root, 50, 50, 100, 100, 0, 0, 0xFF0000);
    XMapWindow(client, foreign);
    runLoop();
    tp::selectWindow(document->getWindowRef());
    tp::WindowRef tag = nullptr;
    ASSERT_EQ(tp::createNewWindow(tp::kHelpWindowClass, 0, {90, 70, 110, 170}, &tag), tp::noErr);
    tp::showWindow(tag);
    runLoop();
    const Window overlay = idOf(drawing.getWindow());
    EXPECT_LT(stackingIndex(overlay), stackingIndex(foreign)) << "feedback never covers other programs";
    EXPECT_EQ(screenPixel(60 + 30, 80 + 25), 0xFF0000u);
    EXPECT_GT(stackingIndex(tp::X11Windowing::windowId(tag)), stackingIndex(foreign));
    tp::disposeWindow(tag);
    XDestroyWindow(client, foreign);
    runLoop();
}

TEST_F(X11Overlay, UnderAReparentingManagerTheOverlayStaysAboveTheHostsFrame)
{
    // This test's client plays the window manager: it frames the host
    // before it shows, and later raises the frame on its own.
    auto* document = new UDocWindow(URect(60, 80, 420, 300), 0x10, "framed");
    UWindowEventHandler::installWindowHandler(document);
    document->addSubView(new PaintView(URect(0, 0, 360, 220), kDocumentColor, "framed", &log));
    windows.push_back(document);
    runLoop();
    const Window host = idOf(document);
    const Window frame = XCreateSimpleWindow(client, root, 60, 80, 360, 220, 0, 0, 0);
    XReparentWindow(client, host, frame, 0, 0);
    XMapWindow(client, frame);
    runLoop();
    document->show();
    UDocWindow* other = makeDocument(URect(500, 100, 700, 300), "other");
    UOverlayDrawing drawing;
    UTransparentWindow* overlay = showFeedback(drawing, document);
    ASSERT_NE(overlay, nullptr);
    const Window id = idOf(overlay);

    tp::selectWindow(document->getWindowRef());
    runLoop();
    EXPECT_EQ(stackingIndex(id), stackingIndex(frame) + 1) << "above the frame, not beside the framed window";
    tp::selectWindow(other->getWindowRef());
    runLoop();
    EXPECT_EQ(stackingIndex(id), stackingIndex(frame) + 1);

    // The manager raises the frame by itself (a click on its border).
    XRaiseWindow(client, frame);
    runLoop();
    EXPECT_EQ(stackingIndex(id), stackingIndex(frame) + 1);
    EXPECT_GT(stackingIndex(frame), stackingIndex(idOf(other)));
    EXPECT_EQ(screenPixel(60 + 30, 80 + 25), kFeedbackColor);
    EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "") << "no request about windows that are no siblings";
}

TEST_F(X11Overlay, ACompositingManagerTurnsTheShapeOffAndItsEndTurnsItOn)
{
    UDocWindow* document = makeDocument(URect(60, 80, 420, 300), "document");
    UOverlayDrawing drawing;
    UTransparentWindow* overlay = showFeedback(drawing, document);
    ASSERT_NE(overlay, nullptr);
    const Window id = idOf(overlay);
    ASSERT_TRUE(boundingShaped(id));

    // A compositing manager takes the screen's selection: it blends.
    const Window manager = XCreateSimpleWindow(client, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(client, "_NET_WM_CM_S0", False);
    XSetSelectionOwner(client, selection, manager, CurrentTime);
    runLoop();
    EXPECT_FALSE(boundingShaped(id));
    EXPECT_TRUE(shapeRectangles(id, ShapeInput).empty()) << "clicks still pass";

    // It ends: cut to the drawn part again.
    XDestroyWindow(client, manager);
    runLoop();
    EXPECT_EQ(shapeRectangles(id, ShapeBounding), (std::vector<tp::IntRect>{{10, 10, 50, 40}}));
    EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
}

TEST_F(X11Overlay, AHostWindowDestroyedByAnotherClientGivesAnErrorNotACrash)
{
    UDocWindow* document = makeDocument(URect(60, 80, 420, 300), "document");
    UOverlayDrawing drawing;
    UTransparentWindow* overlay = showFeedback(drawing, document);
    ASSERT_NE(overlay, nullptr);
    const Window id = idOf(overlay);

    XDestroyWindow(client, idOf(document));
    runLoop();
    EXPECT_NE(tp::X11Windowing::takeProtocolError().find("destroyed by another client"), std::string::npos);
    EXPECT_TRUE(tp::X11Windowing::isConnected());

    // The records go on: the host moves (the overlay's server window with
    // it), draws and raises without a request about the lost window.
    tp::setWindowBounds(document->getWindowRef(), tp::kWindowContentRgn, {100, 100, 320, 460});
    document->getFirstSubView()->invalidate(URect(0, 0, 360, 220));
    drawFeedback(drawing, document);
    tp::selectWindow(document->getWindowRef());
    runLoop();
    EXPECT_EQ(serverBounds(id), (tp::IntRect{100, 100, 460, 320}));
    EXPECT_EQ(tp::X11Windowing::takeProtocolError(), "");
}

TEST_F(X11Overlay, AnOverlayWindowThatTakesClicksIsAManagedTransientOfItsHost)
{
    // The own-window form of a child window: the overlay class without
    // click-through, grouped with its host.
    UDocWindow* document = makeDocument(URect(60, 80, 420, 300), "document");
    tp::WindowRef own = nullptr;
    ASSERT_EQ(tp::createNewWindow(tp::kOverlayWindowClass, 0x2280000, {100, 70, 200, 270}, &own), tp::noErr);
    tp::WindowGroupRef group = nullptr;
    ASSERT_EQ(tp::createWindowGroup(31, &group), tp::noErr);
    tp::setWindowGroup(own, group);
    tp::setWindowGroup(document->getWindowRef(), group);
    tp::showWindow(own);
    runLoop();
    const Window id = tp::X11Windowing::windowId(own);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(client, id, &attributes));
    EXPECT_EQ(attributes.override_redirect, 0);
    EXPECT_EQ(attributes.depth, DefaultDepth(client, DefaultScreen(client)));
    Window owner = 0;
    EXPECT_TRUE(XGetTransientForHint(client, id, &owner));
    EXPECT_EQ(owner, idOf(document));
    tp::disposeWindow(own);
    tp::releaseWindowGroup(group);
    runLoop();
}

}  // namespace
