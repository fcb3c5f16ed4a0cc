/*
 * Checks when a window's native drawing context begins and ends as screens are fetched, shared,
 * cloned and released, and what drawing leaves in the window's pixels. A test fetches a screen
 * through deviceOf, draws on it and gives up its reference with release, so every fetch needs its
 * own release. The begun and open context counts of the native window tell a shared screen from a
 * recreated one, and pixelsOf reads the result back. In the idle step a list also holds screens,
 * so there a context outlasts its last user until the step ends.
 */
#include <gtest/gtest.h>

#include "containers/CmLinkedList.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScreen.h"
#include "gui/views/UCarbonEventHandler.h"
#include "platform/DrawTestBitmap.h"
#include "platform/draw/DrawContext.h"
#include "platform/window/EventManager.h"
#include "platform/window/WindowPort.h"
#include "FillViewTestSupport.h"
#include "WindowTestSupport.h"

namespace tp = tw::platform;

namespace {

using UScreenTest = WindowFixture;

// Hands the caller a reference: two calls on one window give the same screen with a count of 2,
// and each must be released.
UDrawDevice* deviceOf(UWindow* window)
{
    UPoint offset(0, 0);
    return window->getDrawDevice(offset);
}

// The window's pixels as a test bitmap (rows padded as the bitmap wants).
DrawTestBitmap pixelsOf(UWindow* window)
{
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    // A failed copy yields a 1x1 bitmap, so a test that checks the size or compares pixels fails
    // there instead of reading missing data.
    if (!tp::copyWindowPixels(window->getWindowRef(), pixels, width, height))
        return DrawTestBitmap(1, 1);
    DrawTestBitmap bitmap(width, height);
    // Copied row by row because the source rows are packed at width * 4 bytes while the bitmap's
    // rows may be longer; one large copy would then skew the picture.
    for (int32 y = 0; y < height; ++y)
        std::memcpy(&bitmap.memory[size_t(y) * bitmap.rowBytes], &pixels[size_t(y) * size_t(width) * 4],
                    size_t(width) * 4);
    return bitmap;
}

TEST_F(UScreenTest, AWindowHasOneScreenUntilTheLastUserLetsGo)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 120, 120));
    WindowRef native = window->getWindowRef();
    UDrawDevice* first = deviceOf(window);
    UDrawDevice* second = deviceOf(window);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->isKindOf("UScreen"));
    EXPECT_TRUE(first->isKindOf("UPhysicalDrawDevice"));
    EXPECT_EQ(first->getRefCount(), 2);
    // The begun count only grows, while the open count falls when a context ends. Begun 1 after
    // two fetches shows that the second one reused the context.
    EXPECT_EQ(tp::countBegunWindowContexts(native), 1);
    EXPECT_EQ(tp::countOpenWindowContexts(native), 1);

    first->release();
    EXPECT_EQ(tp::countOpenWindowContexts(native), 1);
    second->release();
    EXPECT_EQ(tp::countOpenWindowContexts(native), 0);  // ended with the last user

    UDrawDevice* next = deviceOf(window);
    EXPECT_EQ(tp::countBegunWindowContexts(native), 2);  // a new screen begins a new context
    next->release();
}

TEST_F(UScreenTest, DrawingReachesTheWindowsPixelsTopLeftFirst)
{
    // The rectangle is left, top, right, bottom in desktop coordinates, so the content is 60 wide
    // and 80 - 40 = 40 high. Drawing uses the window's own coordinates, starting at 0, 0.
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 60, 80));
    UDrawDevice* screen = deviceOf(window);
    screen->setBrush(UBrush(UColor(0xFF0000u)));
    screen->fillRect(URect(0, 0, 30, 10));
    screen->setBrush(UBrush(UColor(0x0000FFu)));
    screen->fillRect(URect(30, 30, 60, 40));
    // The last release ends the context before the pixels are read.
    screen->release();

    DrawTestBitmap bitmap = pixelsOf(window);
    bitmap.writeSnapshot("screen-window-fills");
    ASSERT_EQ(bitmap.width, 60);
    ASSERT_EQ(bitmap.height, 40);
    // Pixel lists alpha first, then red, green and blue. Checking both the top left and the bottom
    // right fill would reveal a vertical flip.
    EXPECT_EQ(bitmap.pixel(5, 5), (DrawTestBitmap::Pixel{255, 255, 0, 0}));
    EXPECT_EQ(bitmap.pixel(45, 35), (DrawTestBitmap::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(bitmap.pixel(45, 5).a, 0);  // untouched: transparent
}

TEST_F(UScreenTest, ABorrowedContextComesBackAtItsSavedDepth)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 60, 80));
    DrawTestBitmap bitmap(60, 40);
    auto context = bitmap.flippedContext();
    // The depth is noted before the screen exists, so any graphics state the screen saves must be
    // restored by the time it is gone.
    const int depth = context->savedStateDepth();
    auto* screen = new UScreen(window, context.get());
    EXPECT_FALSE(screen->ownsTheContext());
    EXPECT_EQ(deviceOf(window), screen);  // the window's device while it lives
    // Gives back only the reference from deviceOf. The one from the constructor keeps the screen
    // usable until the second release.
    screen->release();
    screen->setBrush(UBrush(UColor(0x00FF00u)));
    screen->fillRect(URect(0, 0, 10, 10));
    screen->release();
    EXPECT_EQ(context->savedStateDepth(), depth);
    EXPECT_EQ(bitmap.pixel(2, 2), (DrawTestBitmap::Pixel{255, 0, 255, 0}));
    // The window never began a context of its own, since the borrowed one served all the drawing.
    EXPECT_EQ(tp::countBegunWindowContexts(window->getWindowRef()), 0);

    UDrawDevice* own = deviceOf(window);  // the borrowed screen is gone: a new one
    EXPECT_NE(own, nullptr);
    EXPECT_TRUE(static_cast<UScreen*>(own)->ownsTheContext());
    own->release();
}

// Draws on a window from the idle step, as views do, and lets go at once.
class IdleDrawer : public CmObject
{
public:
    CmObject* clone() const override { return nullptr; }
    // Returns 1 after drawing and 0 for other messages or without a window. The open contexts are
    // counted after the release, so a 1 there means that something other than this handler still
    // holds the screen.
    int32 notify(FMessage* message) override
    {
        if (!message->is("Idle") || !window)
            return 0;
        UDrawDevice* screen = deviceOf(window);
        screen->fillRect(URect(0, 0, 5, 5));
        screen->release();
        openDuringStep = tp::countOpenWindowContexts(window->getWindowRef());
        return 1;
    }
    UWindow* window = nullptr;
    // Stays -1 until an idle step has run, which differs from both possible results, 0 and 1.
    int32 openDuringStep = -1;
};

TEST_F(UScreenTest, ScreensOfTheIdleStepLiveUntilTheStepEnds)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 60, 80));
    IdleDrawer drawer;
    drawer.window = window;
    controller->addIdleHandler(&drawer);

    // Runs one idle step directly, without waiting for a timer.
    UCarbonEventHandler::onIdleTimer(nullptr, nullptr);
    EXPECT_EQ(drawer.openDuringStep, 1);  // held by the step's list
    EXPECT_EQ(UScreen::getIdleScreens().getCount(), 0);
    EXPECT_EQ(tp::countOpenWindowContexts(window->getWindowRef()), 0);
    EXPECT_EQ(tp::countBegunWindowContexts(window->getWindowRef()), 1);

    // The same through the idle timer of the event loop.
    UCarbonEventHandler* handler = UCarbonEventHandler::getHandler();
    // Idle timer users are counted: two retains and one release leave one user, so the timer keeps
    // running until the release at the end.
    handler->retainIdleTimer();
    handler->retainIdleTimer();
    handler->releaseIdleTimer();
    EXPECT_TRUE(handler->hasIdleTimer());  // one user left
    // Reset so that the value read below can only come from the step the event loop runs.
    drawer.openDuringStep = -1;
    tp::EventRef event = nullptr;
    // The timer fires during the wait but delivers no event to the caller, so the call still ends
    // by timing out.
    EXPECT_EQ(tp::receiveNextEvent({}, 0.05, tp::EventPull::Remove, &event), tp::eventLoopTimedOutErr);
    EXPECT_EQ(drawer.openDuringStep, 1);
    EXPECT_EQ(tp::countOpenWindowContexts(window->getWindowRef()), 0);
    handler->releaseIdleTimer();
    EXPECT_FALSE(handler->hasIdleTimer());
    // The drawer lives on the stack, so it must be unregistered before the test returns.
    controller->removeIdleHandler(&drawer);
}

TEST_F(UScreenTest, OutsideTheIdleStepAScreenEndsWithItsLastUser)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 60, 80));
    EXPECT_FALSE(UCarbonEventHandler::isInIdleTimer());
    UDrawDevice* screen = deviceOf(window);
    EXPECT_EQ(UScreen::getIdleScreens().getCount(), 0);
    screen->release();
    EXPECT_EQ(tp::countOpenWindowContexts(window->getWindowRef()), 0);
}

TEST_F(UScreenTest, AScreenAndItsCloneEndTheContextOnce)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 60, 80));
    WindowRef native = window->getWindowRef();
    UDrawDevice* screen = deviceOf(window);
    // The clone shares the context without owning it, yet still keeps it open. Releasing the
    // original first is the harder order, as the owner goes while the clone has drawing left to
    // do.
    auto* copy = static_cast<UScreen*>(screen->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ownsTheContext());
    EXPECT_EQ(copy->getContext(), static_cast<UScreen*>(screen)->getContext());

    screen->release();  // the clone still draws on the context
    EXPECT_EQ(tp::countOpenWindowContexts(native), 1);
    copy->setBrush(UBrush(UColor(0xFF0000u)));
    copy->fillRect(URect(0, 0, 10, 10));
    copy->release();
    EXPECT_EQ(tp::countOpenWindowContexts(native), 0);
    EXPECT_EQ(tp::countBegunWindowContexts(native), 1);
    EXPECT_EQ(pixelsOf(window).pixel(3, 3), (DrawTestBitmap::Pixel{255, 255, 0, 0}));
}

TEST_F(UScreenTest, AScreenOutlivingItsWindowStaysHarmless)
{
    // Created directly rather than with addWindow, so the release below drops the last reference
    // while the screen is still held.
    auto* window = new DocWindow(URect(0, 40, 60, 80), 0);
    UDrawDevice* screen = deviceOf(window);
    window->release();  // disposes of the native window too
    screen->fillRect(URect(0, 0, 10, 10));
    // The screen's link to its window is cleared when the window goes, so later calls find null
    // and not a dangling pointer.
    EXPECT_EQ(static_cast<UScreen*>(screen)->getOwner(), nullptr);
    screen->release();
}

TEST_F(UScreenTest, WithoutAPortNothingIsDrawnAndNothingEnded)
{
    // A window that could not be created, and the desktop, have no port.
    auto* orphan = new OtherWindow(URect(0, 40, 60, 80), 0);
    // The device itself is never null here; only its context is, and drawing calls then do
    // nothing.
    UDrawDevice* screen = deviceOf(orphan);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(static_cast<UScreen*>(screen)->getContext(), nullptr);
    screen->fillRect(URect(0, 0, 10, 10));
    screen->release();
    orphan->release();

    UDrawDevice* desktopScreen = deviceOf(desktop);
    ASSERT_NE(desktopScreen, nullptr);
    EXPECT_EQ(static_cast<UScreen*>(desktopScreen)->getContext(), nullptr);
    desktopScreen->drawRect(URect(0, 0, 10, 10));
    desktopScreen->release();
    // Fetching again after the release shows that a screen without a context can be let go and
    // replaced too.
    UDrawDevice* again = deviceOf(desktop);
    EXPECT_NE(again, nullptr);
    again->release();
}

TEST_F(UScreenTest, AWindowTreeIsDrawnThroughItsOneScreen)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane, URect(0, 40, 100, 100), 0x10, "Scene");
    auto* outer = new FillView(URect(10, 10, 90, 50), 0x2060C0u);
    auto* inner = new FillView(URect(20, 10, 40, 30), 0xF0C020u);
    outer->addSubView(inner);
    window->addSubView(outer);
    window->show();
    window->setDrawingDeferred(false);

    // Holding this reference across drawWindow keeps the screen alive between views, so a begun
    // count of 1 means they all drew on its context.
    UDrawDevice* screen = deviceOf(window);  // one screen for the whole pass
    EXPECT_TRUE(window->drawWindow(URect(0, 0, 100, 60)));
    EXPECT_EQ(tp::countBegunWindowContexts(window->getWindowRef()), 1);
    screen->release();
    EXPECT_TRUE(window->getState() & UWindow::kDrawn);

    DrawTestBitmap bitmap = pixelsOf(window);
    bitmap.writeSnapshot("screen-window-tree");
    // Where no view is, the window's background brush shows.
    EXPECT_EQ(bitmap.pixel(5, 5).a, 255);
    EXPECT_EQ(bitmap.pixel(5, 5), bitmap.pixel(95, 55));
    EXPECT_EQ(bitmap.pixel(12, 12), (DrawTestBitmap::Pixel{255, 0x20, 0x60, 0xC0}));  // outer
    // Subview frames are relative to their parent: inner covers 30 to 50 across and 20 to 40 down
    // in the window. So 35, 25 falls inside it, while 55, 45 is past it but still in outer.
    EXPECT_EQ(bitmap.pixel(35, 25), (DrawTestBitmap::Pixel{255, 0xF0, 0xC0, 0x20}));  // inner, at 10+20, 10+10
    EXPECT_EQ(bitmap.pixel(55, 45), (DrawTestBitmap::Pixel{255, 0x20, 0x60, 0xC0}));
    EXPECT_NE(bitmap.pixel(95, 55), bitmap.pixel(12, 12));
}

}  // namespace
