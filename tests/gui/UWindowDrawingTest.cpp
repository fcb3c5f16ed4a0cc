// Windows drawing their trees from the platform's draw events: the root
// view, whole and partial redraws, transparent windows, invalidation and
// relayout when the window's bounds change.
#include "WindowEventsTestSupport.h"

#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UOffscreen.h"
#include "gui/views/UHIView.h"

namespace {

using UWindowDrawing = HandledWindowFixture;

constexpr uint32 kRed = 0xFF0000;
constexpr uint32 kBlue = 0x0000FF;
constexpr uint32 kGreen = 0x00FF00;

struct Scene
{
    DocWindow* window;
    PaintView* back;
    PaintView* red;
    PaintView* blue;
};

}  // namespace

TEST_F(UWindowDrawing, EveryWindowGetsOneRootViewFillingItsContent)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250));
    tp::NativeView* root = window->getRootView();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tp::getViewWindow(root), window->getWindowRef());
    const tp::FloatRect frame = tp::getViewFrame(root);
    EXPECT_EQ(frame.width, 200.0f);
    EXPECT_EQ(frame.height, 150.0f);
    // Installing again changes nothing.
    UWindowEventHandler::installWindowHandler(window);
    EXPECT_EQ(window->getRootView(), root);

    // Two registerers make two different class identifiers.
    HIClassRegisterer a;
    HIClassRegisterer b;
    EXPECT_NE(a.getClassId(), b.getClassId());
    EXPECT_NE(a.getClassId().find(".rootview."), std::string::npos);
}

TEST_F(UWindowDrawing, OldStyleWindowsGetOneHandlerAndNoRootView)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250), 0x10 | UWindow::kOldStyle);
    EXPECT_EQ(window->getRootView(), nullptr);
    EXPECT_NE(window->getOldStyleHandler(), nullptr);
    auto* red = new PaintView(URect(10, 10, 50, 50), kRed, "red", nullptr);
    window->addSubView(red);
    // The draw-content event paints background and tree.
    EXPECT_EQ(sendWindowEvent(window, tp::kEventWindowDrawContent), tp::noErr);
    EXPECT_EQ(rgbAt(window, 20, 20), kRed);
    EXPECT_FALSE(window->isDrawingDeferred());
}

TEST_F(UWindowDrawing, ATreeIsDrawnToPixelsFromTheDrawEvent)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250));
    EventLog log;
    auto* red = new PaintView(URect(10, 10, 110, 110), kRed, "red", &log);
    auto* blue = new PaintView(URect(20, 20, 60, 60), kBlue, "blue", &log);
    auto* green = new PaintView(URect(120, 10, 190, 140), kGreen, "green", &log);
    window->addSubView(red);
    red->addSubView(blue);
    window->addSubView(green);
    EXPECT_TRUE(window->isDrawingDeferred());  // shown, not drawn yet

    drawAll(window);
    EXPECT_FALSE(window->isDrawingDeferred());
    EXPECT_TRUE(window->getState() & UWindow::kDrawn);
    EXPECT_EQ(rgbAt(window, 15, 15), kRed);
    EXPECT_EQ(rgbAt(window, 35, 35), kBlue);  // blue at 10+20, 10+20 in the window
    EXPECT_EQ(rgbAt(window, 150, 100), kGreen);
    EXPECT_EQ(pixelAt(window, 150, 100) >> 24, 0xFFu);
    const uint32 background = rgbAt(window, 5, 145);
    EXPECT_NE(background, kRed);
    EXPECT_NE(background, kGreen);
    EXPECT_EQ(pixelAt(window, 5, 145) >> 24, 0xFFu);  // the background is painted, opaque
    EXPECT_TRUE(writeWindowSnapshot(window, "window-tree"));
    // Each view drew once; nothing is left to draw.
    EXPECT_EQ(matching(log, "draw").size(), 3u);
    log.clear();
    tp::renderView(window->getRootView());
    EXPECT_TRUE(log.empty());
}

TEST_F(UWindowDrawing, AnUpdateRegionIsDrawnRectangleByRectangleTopRowsFirst)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250));
    EventLog log;
    auto* back = new PaintView(URect(0, 0, 200, 150), kGreen, "back", &log);
    window->addSubView(back);
    drawAll(window);
    log.clear();

    // Two separate areas, the lower one first.
    window->invalidate(URect(100, 100, 120, 120));
    window->invalidate(URect(10, 10, 30, 20));
    back->color = UColor(uint32(kRed));
    tp::renderView(window->getRootView());
    EXPECT_EQ(log, (EventLog{"back draw 10,10,30,20", "back draw 100,100,120,120"}));
    // Only the update region changed colour: each rectangle had its own clip.
    EXPECT_EQ(rgbAt(window, 15, 15), kRed);
    EXPECT_EQ(rgbAt(window, 110, 110), kRed);
    EXPECT_EQ(rgbAt(window, 50, 50), kGreen);
    EXPECT_EQ(rgbAt(window, 110, 50), kGreen);
    EXPECT_TRUE(writeWindowSnapshot(window, "window-region"));
}

TEST_F(UWindowDrawing, InvalidationMarksTheRootViewAndValidationClearsIt)
{
    DocWindow* window = makeWindow();
    tp::NativeView* root = window->getRootView();
    tp::setViewNeedsDisplay(root, false);
    EXPECT_TRUE(window->invalidate(URect(5, 6, 25, 36)));
    const tp::IntRect dirty = tp::getViewDirtyRegion(root).bounds();
    EXPECT_EQ(dirty.left, 5);
    EXPECT_EQ(dirty.top, 6);
    EXPECT_EQ(dirty.right, 25);
    EXPECT_EQ(dirty.bottom, 36);
    EXPECT_TRUE(window->validate(URect(0, 0, 100, 100)));
    EXPECT_TRUE(tp::getViewDirtyRegion(root).isEmpty());

    // Without a native window nothing is drawn or invalidated.
    UWindow loose(URect(0, 0, 50, 50), 0, "loose");
    EXPECT_FALSE(loose.invalidate(URect(0, 0, 10, 10)));
    EXPECT_FALSE(loose.validate(URect(0, 0, 10, 10)));
    EXPECT_FALSE(loose.drawBackground(URect(0, 0, 10, 10)));
    URect area(1, 2, 3, 4);
    loose.beginUpdate(area);
    EXPECT_EQ(area.getWidth(), 0);
    loose.endUpdate();
    loose.redrawWindow(true);
}

TEST_F(UWindowDrawing, RedrawWaitsForTheFirstDrawEvent)
{
    DocWindow* window = makeWindow();
    EventLog log;
    window->addSubView(new PaintView(URect(0, 0, 50, 50), kRed, "red", &log));
    window->invalidate(URect(0, 0, 50, 50));
    window->redrawWindow(true);  // drawing deferred after showing: nothing
    EXPECT_TRUE(log.empty());
    EXPECT_NE(rgbAt(window, 10, 10), kRed);

    drawAll(window);  // the first draw event ends the deferral
    log.clear();
    window->invalidate(URect(0, 0, 10, 10));
    window->redrawWindow(true);
    EXPECT_EQ(log, (EventLog{"red draw 0,0,10,10"}));
}

TEST_F(UWindowDrawing, ATransparentWindowIsClearedBeforeDrawing)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250), 0x10 | UWindow::kTransparent);
    window->addSubView(new PaintView(URect(10, 10, 50, 50), kRed, "red", nullptr));
    // Something opaque is there before.
    tp::DrawContext* context = tp::beginWindowContext(window->getWindowRef());
    ASSERT_NE(context, nullptr);
    context->setFillColor({0, 0, 1, 1});
    context->fillRect({0, 0, 200, 150});
    context->translate(0, context->height());
    context->scale(1, -1);
    // The draw event that hands its context (no region): cleared, then drawn.
    tp::EventRef draw = tp::PlatformEvent::create(tp::kEventClassControl, tp::kEventControlDraw);
    void* handed = context;
    draw->set(tp::kEventParamCGContextRef, tp::typeCGContextRef, handed);
    EXPECT_EQ(sendRootEvent(window, draw), tp::noErr);
    draw->release();
    tp::endWindowContext(window->getWindowRef(), context);
    EXPECT_EQ(pixelAt(window, 100, 100) >> 24, 0u);  // transparent, background not painted
    EXPECT_EQ(rgbAt(window, 20, 20), kRed);
    EXPECT_EQ(pixelAt(window, 20, 20) >> 24, 0xFFu);
    EXPECT_TRUE(writeWindowSnapshot(window, "window-transparent"));
}

// The port keeps the context of one draw event for the next: it comes back
// as new (nothing left behind is in force) while the surface stays, and a
// new size gives a context over the new surface. Two open at once both draw.
TEST_F(UWindowDrawing, AContextKeptBetweenDrawEventsComesBackAsNewAndFollowsTheSurface)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250));
    tp::WindowRef ref = window->getWindowRef();
    tp::DrawContext* first = tp::beginWindowContext(ref);
    ASSERT_NE(first, nullptr);
    first->saveState();
    first->translate(50, 50);
    first->clipToRect({0, 0, 1, 1});
    first->setAlpha(0.25);
    tp::endWindowContext(ref, first);

    tp::DrawContext* again = tp::beginWindowContext(ref);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->savedStateDepth(), 0);
    again->setFillColor({0, 1, 0, 1});
    again->fillRect({0, 0, 200, 150});
    tp::endWindowContext(ref, again);
    EXPECT_EQ(pixelAt(window, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(window, 199, 149), 0xFF00FF00u);

    tp::sizeWindow(ref, 300, 200);
    tp::DrawContext* resized = tp::beginWindowContext(ref);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->width(), 300);
    EXPECT_EQ(resized->height(), 200);
    EXPECT_EQ(resized->surface(), tp::getWindowSurface(ref));
    resized->setFillColor({0, 0, 1, 1});
    resized->fillRect({0, 0, 300, 200});
    tp::DrawContext* second = tp::beginWindowContext(ref);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, resized);
    second->setFillColor({1, 0, 0, 1});
    second->fillRect({0, 0, 10, 10});  // the bottom-left corner: v grows upward
    tp::endWindowContext(ref, second);
    tp::endWindowContext(ref, resized);
    EXPECT_EQ(tp::countOpenWindowContexts(ref), 0);
    EXPECT_EQ(rgbAt(window, 299, 0), kBlue);
    EXPECT_EQ(rgbAt(window, 0, 199), kRed);
}

TEST_F(UWindowDrawing, BoundsChangesLayOutTheTreeAgain)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250), 0x10 | UWindow::kResizable);
    EventLog log;
    auto* stretched = new PaintView(URect(10, 10, 190, 140), kRed, "stretched", &log);
    stretched->setSizeMode(UView::kAttachAll);
    window->addSubView(stretched);
    drawAll(window);
    tp::sizeWindow(window->getWindowRef(), 300, 200);
    EXPECT_EQ(window->getWidth(), 300);
    EXPECT_EQ(window->getHeight(), 200);
    EXPECT_EQ(stretched->getFrame().right, 290);
    EXPECT_EQ(stretched->getFrame().bottom, 190);
    EXPECT_FALSE(window->isDrawingDeferred());
    drawAll(window);
    EXPECT_EQ(rgbAt(window, 280, 180), kRed);
    EXPECT_TRUE(writeWindowSnapshot(window, "window-resized"));
}

// A framed fill with a black mark at its centre: a view whose whole
// picture changes when its size does.
class CentredMarkView : public FillView
{
public:
    CentredMarkView(const URect& frameRect, uint32 packed) : FillView(frameRect, UColor(packed), true) {}
    bool draw(const URect& updateRect) override
    {
        FillView::draw(updateRect);
        UDrawPort port(this);
        URect local;
        getLocalRect(local);
        const int32 h = local.getWidth() / 2;
        const int32 v = local.getHeight() / 2;
        port.setBrushColor(UColor::kBlack);
        port.fillRect(URect(h - 3, v - 3, h + 3, v + 3));
        return true;
    }
};

// Grows the window by the program (UWindow::setSize) or as the user does
// (the window manager's resize), without invalidating anything itself.
enum class Growth
{
    SetSize,
    UserResize,
};

class UWindowGrowth : public HandledWindowFixture, public ::testing::WithParamInterface<Growth>
{
};

TEST_P(UWindowGrowth, AGrownWindowRepaintsItsMarginAndTheViewsThatChanged)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250), 0x10 | UWindow::kResizable);
    window->setSizeLimits(URect(50, 50, 1000, 1000));
    auto* pinned = new PaintView(URect(150, 10, 190, 40), kRed, "pinned", nullptr);
    pinned->setSizeMode(UView::kAttachRight);
    auto* stretched = new CentredMarkView(URect(10, 50, 190, 100), kBlue);
    stretched->setSizeMode(UView::kAttachLeft | UView::kAttachRight);
    window->addSubView(pinned);
    window->addSubView(stretched);
    drawAll(window);
    const uint32 background = rgbAt(window, 5, 140);
    ASSERT_EQ(rgbAt(window, 189, 75), 0u) << "the old right edge line";
    ASSERT_EQ(rgbAt(window, 100, 75), 0u) << "the old centre mark";

    if (GetParam() == Growth::SetSize)
        window->setSize(UPoint(300, 200));
    else
    {
        tp::HeadlessWindowing::postWindowResize(window->getWindowRef(), 300, 200);
        pump();
    }
    ASSERT_EQ(window->getWidth(), 300);
    ASSERT_EQ(window->getHeight(), 200);
    tp::renderView(window->getRootView());

    // The margin shows the background, opaque.
    EXPECT_EQ(pixelAt(window, 250, 170), 0xFF000000u | background);
    EXPECT_EQ(pixelAt(window, 295, 5), 0xFF000000u | background);
    // The pinned view moved; where it stood shows the background.
    EXPECT_EQ(rgbAt(window, 270, 20), kRed);
    EXPECT_EQ(rgbAt(window, 170, 20), background);
    // The stretched view has its edge line and its mark in their new places only.
    EXPECT_EQ(rgbAt(window, 289, 75), 0u);
    EXPECT_EQ(rgbAt(window, 189, 75), kBlue);
    EXPECT_EQ(rgbAt(window, 150, 75), 0u);
    EXPECT_EQ(rgbAt(window, 100, 75), kBlue);
    EXPECT_TRUE(writeWindowSnapshot(window, GetParam() == Growth::SetSize ? "window-grown" : "window-grown-by-user"));
}

INSTANTIATE_TEST_SUITE_P(Both, UWindowGrowth, ::testing::Values(Growth::SetSize, Growth::UserResize));

TEST_F(UWindowDrawing, ControlEventsWithoutTheirParametersAreLeftAlone)
{
    DocWindow* window = makeWindow();
    tp::EventRef changed = tp::PlatformEvent::create(tp::kEventClassControl, tp::kEventControlBoundsChanged);
    EXPECT_EQ(sendRootEvent(window, changed), tp::eventNotHandledErr);
    changed->release();
    tp::EventRef part = tp::PlatformEvent::create(tp::kEventClassControl, tp::kEventControlGetPartRegion);
    EXPECT_EQ(sendRootEvent(window, part), tp::noErr);
    part->release();
    tp::EventRef hit = tp::PlatformEvent::create(tp::kEventClassControl, tp::kEventControlHitTest);
    EXPECT_EQ(sendRootEvent(window, hit), tp::noErr);
    hit->release();
    // The part region is the window's bounds.
    tp::PixelRegion region;
    tp::PixelRegion* handed = &region;
    part = tp::PlatformEvent::create(tp::kEventClassControl, tp::kEventControlGetPartRegion);
    part->set(tp::kEventParamControlRegion, tp::typeQDRgnHandle, handed);
    EXPECT_EQ(sendRootEvent(window, part), tp::noErr);
    part->release();
    EXPECT_EQ(region.bounds().right, window->getWidth());
    EXPECT_EQ(region.bounds().bottom, window->getHeight());
}

TEST_F(UWindowDrawing, GlobalPointsAndScreensFollowTheRootViewsOrigin)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250));
    auto* red = new PaintView(URect(10, 20, 50, 60), kRed, "red", nullptr);
    window->addSubView(red);
    tp::NativeView* root = window->getRootView();
    ASSERT_NE(root, nullptr);

    const auto globalOfViewOrigin = [red] {
        UPoint point(0, 0);
        red->localToGlobal(point);
        return point;
    };
    const tp::FloatPoint rootAt = tp::convertPoint({0, 0}, root, nullptr);
    EXPECT_EQ(globalOfViewOrigin(), UPoint(int32(rootAt.x) + 10, int32(rootAt.y) + 20));

    // Moved inside the content view, the root view takes the window's
    // coordinates, its drawing and its global points along.
    tp::setViewFrame(root, {5, 7, 200, 150});
    EXPECT_EQ(globalOfViewOrigin(), UPoint(int32(rootAt.x) + 15, int32(rootAt.y) + 27));
    UPoint back = globalOfViewOrigin();
    red->globalToLocal(back);
    EXPECT_EQ(back, UPoint(0, 0));

    UPoint offset(0, 0);
    UDrawDevice* screen = window->getDrawDevice(offset);
    ASSERT_NE(screen, nullptr);
    screen->setBrush(UBrush(UColor(kBlue)));
    screen->fillRect(URect(0, 0, 4, 4));
    screen->release();
    EXPECT_EQ(rgbAt(window, 5, 7), kBlue);
    EXPECT_EQ(rgbAt(window, 8, 10), kBlue);
    EXPECT_NE(rgbAt(window, 9, 11), kBlue);
    EXPECT_NE(rgbAt(window, 4, 6), kBlue);
}

TEST_F(UWindowDrawing, AWindowDrawingIntoABufferCopiesItOnAScreenOfItsOwn)
{
    DocWindow* window = makeWindow(URect(100, 100, 300, 250));
    drawAll(window);
    WindowRef native = window->getWindowRef();
    const int32 begun = tp::countBegunWindowContexts(native);
    auto* pixels = new UDIBitmap(FTypes::Point(200, 150), 32);
    auto* buffer = new UOffscreen(pixels);
    ASSERT_TRUE(buffer->isDrawingBuffer());
    const URect update(20, 20, 60, 50);
    {
        // The port takes over the buffer's reference.
        UDrawPort port(window, buffer, &update, 0);
        port.setBrush(UBrush(UColor(kGreen)));
        port.fillRect(URect(0, 0, 200, 150));
        EXPECT_EQ(tp::countBegunWindowContexts(native), begun);  // only the buffer so far
    }
    // The copy went to a screen begun on the window's port and ended with it.
    EXPECT_EQ(tp::countBegunWindowContexts(native), begun + 1);
    EXPECT_EQ(tp::countOpenWindowContexts(native), 0);
    pixels->release();
}
