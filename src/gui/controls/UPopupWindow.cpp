/*
 * Gives a window that goes away by itself: on a click outside, when the application loses the
 * user, or after a set time. Creating the native window also installs a handler on the event
 * dispatcher, which turns outside clicks and application events into deactivate; that closes the
 * window if its state bit asks for it. runModal loops for as long as the shared currentPopupWindow
 * names its window, and close clears that pointer to end the loop. The handler and the shared
 * pointer hold no reference, so close and the destructor both take them down.
 */
#include "gui/controls/UPopupWindow.h"

#include <cstring>
#include <exception>

#include "frame/UController.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindowEventHandler.h"
#include "platform/window/EventCodes.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/OverlayWindows.h"

namespace tp = tw::platform;

namespace {

// The window whose modal loop is running, or null.
UPopupWindow* currentPopupWindow = nullptr;

// Where a pop-up opens when it is given no room.
URect popupFrameOrDefault(const URect& frame)
{
    // An empty frame, such as 0 by 0, becomes a 50 by 50 window at (50, 50).
    if (frame.getWidth() < 1 || frame.getHeight() < 1)
        return URect(50, 50, 100, 100);
    return frame;
}

// What a pop-up hears on the event dispatcher: every click, and the
// application losing the user.
constexpr tp::EventTypeSpec kPopupDispatchEvents[] = {
    {tp::kEventClassMouse, tp::kEventMouseDown},
    {tp::kEventClassApplication, tp::kEventAppDeactivated},
    {tp::kEventClassApplication, 107},
    {tp::kEventClassApplication, 111},
    {tp::kEventClassWindow, tp::kEventWindowDeactivated},
};

// Clicks in windows of this class leave a pop-up open.
constexpr tp::WindowClass kClickThroughWindowClass = 9;

// A message's room beside its text.
constexpr int32 kMessageMargin = 5;

}  // namespace

UPopupWindow::UPopupWindow(const URect& frame, uint32 windowStyle, const char* windowName)
    : UWindow(popupFrameOrDefault(frame), windowStyle, windowName)
{
    // The native window comes first, because the frame is then synchronised with it and the
    // controller is told of the window.
    createWindow();
    syncFrame();
    syncBounds();
    if (UController* app = UController::getController())
        app->showPopupWindow(this);
    if (UScheme* scheme = UScheme::getScheme())
        setBackground(scheme->getBrush(UScheme::kPanelBack));
}

UPopupWindow::~UPopupWindow()
{
    // Repeats what close does, for a window destroyed without having been closed.
    if (currentPopupWindow == this)
        currentPopupWindow = nullptr;
    if (UWindowEventHandler::getCapturingPopup() == this)
        UWindowEventHandler::setCapturingPopup(nullptr);
    UView::detached(this);
    removeDispatchHandler();
    if (windowRef)
    {
        // Someone else may still hold the native window: the grab is ours.
        tp::setWindowTakesOutsideClicks(windowRef, false);
        tp::releaseWindow(windowRef);
    }
    windowRef = nullptr;
}

bool UPopupWindow::isA(const char* className) const
{
    return className && std::strcmp(className, "UPopupWindow") == 0;
}

bool UPopupWindow::isKindOf(const char* className) const
{
    return UPopupWindow::isA(className) || UWindow::isKindOf(className);
}

CmObject* UPopupWindow::clone() const
{
    return nullptr;
}

void UPopupWindow::removeDispatchHandler()
{
    // Both close and the destructor come here; clearing the pointer makes the second call do
    // nothing.
    if (dispatchHandler)
        tp::removeEventHandler(dispatchHandler);
    dispatchHandler = nullptr;
}

// Answers true at once when the native window exists. On failure windowRef stays null and no
// handler is installed.
bool UPopupWindow::createWindow()
{
    if (windowRef)
        return true;
    const uint32 style = getStyle();
    const tp::WindowClass windowClass = (style & kFloating) ? tp::kFloatingWindowClass : tp::kSimpleWindowClass;
    uint32 attributes = tp::kWindowAsyncDragAttribute;
    if (!(style & kOldStyle))
        attributes |= tp::kWindowCompositingAttribute;
    if (style & kFloating)
        attributes |= tp::kWindowLiveResizeAttribute | tp::kWindowNoTitleBarAttribute | tp::kWindowResizableAttribute;
    // Attributes the window class does not support are dropped before creation.
    attributes &= tp::getAvailableWindowAttributes(windowClass);
    WindowRef created = nullptr;
    if (tp::createNewWindow(windowClass, attributes, toNativeRect(getFrame()), &created) != tp::noErr || !created)
        return false;
    // With no activation scope the system does not activate the pop-up, so the window in use stays
    // active.
    tp::setWindowActivationScope(created, tp::WindowActivationScope::None);
    if (tp::WindowGroupRef group = tp::getWindowGroupOfClass(tp::kUtilityWindowClass))
        tp::setWindowGroup(created, group);
    windowRef = created;
    // A click outside every window of the program is an outside click too.
    tp::setWindowTakesOutsideClicks(created, true);
    // Looks redundant but sets the name again now that there is a native window to carry it.
    setName(getName().text());
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->installWindowHandler(this);
    // The dispatcher sees events before they go to their windows, so clicks elsewhere arrive here
    // too. The handler gets a bare pointer to this window and must be removed before the window
    // goes. The flush below covers just the first entry of the list, the mouse press.
    tp::installEventHandler(tp::getEventDispatcherTarget(), onDispatchedEvent, kPopupDispatchEvents, this,
                            &dispatchHandler);
    // The click that opened the pop-up is still queued: it must not close it.
    tp::flushEventsMatchingListFromQueue(std::span(kPopupDispatchEvents, 1));
    syncBounds();
    return true;
}

// A point over no window counts as outside, and so does any point when there is no desktop to ask.
bool UPopupWindow::isOutside(const UPoint& global)
{
    UDesktop* desktop = UDesktop::getDesktop();
    UWindow* under = desktop ? desktop->findWindowAt(global) : nullptr;
    if (under == this)
        return false;
    if (under && under->getWindowRef() && tp::getWindowClass(under->getWindowRef()) == kClickThroughWindowClass)
        return false;
    return true;
}

tp::EventStatus UPopupWindow::onDispatchedEvent(tp::EventHandlerCallRef next, tp::EventRef event, void* self)
{
    auto* window = static_cast<UPopupWindow*>(self);
    const tp::EventClass eventClass = event->getClass();
    const tp::EventKind kind = event->getKind();
    if (eventClass == tp::kEventClassApplication)
    {
        // The window may go while it deactivates: the rest of the chain
        // must not depend on it.
        window->addRef();
        // Each application event in the list leads here, whatever its kind, and is then passed on.
        window->deactivate();
        window->release();
        return tp::callNextEventHandler(next, event);
    }
    if (eventClass == tp::kEventClassMouse && kind == tp::kEventMouseDown)
    {
        tp::FloatPoint location;
        // An event without a location is not treated as an outside click and goes down the chain.
        if (event->get(tp::kEventParamMouseLocation, tp::typeHIPoint, location) == tp::noErr &&
            window->isOutside(UPoint(int32(location.x), int32(location.y))))
        {
            // deactivate may close the window and drop its last other reference, yet windowRef is
            // read afterwards.
            window->addRef();
            window->deactivate();
            // A pop-up that stays open no longer keeps other programs' clicks.
            if (window->windowRef && tp::isWindowVisible(window->windowRef))
                tp::setWindowTakesOutsideClicks(window->windowRef, false);
            window->release();
            // The click is consumed here: it dismisses the pop-up without also pressing what lies
            // under it.
            return tp::noErr;
        }
    }
    return tp::callNextEventHandler(next, event);
}

bool UPopupWindow::drawBackground(const URect& rect)
{
    return UWindow::drawBackground(rect);
}

void UPopupWindow::onIdle(int64 ticks)
{
    // With a start of 1000 and a time of 500, the first idle call at 1500 or later closes the
    // window. Nothing may touch the window after close, which can release it.
    if ((getState() & kPopupCloseOnTimeout) && ticks - autoCloseStart >= autoCloseTime)
    {
        close();
        return;
    }
    UWindow::onIdle(ticks);
}

bool UPopupWindow::deactivate()
{
    // runModal and showMessage set this bit. Without it the pop-up stays open and the base class
    // handles the deactivation.
    if (getState() & kPopupCloseOnDeactivate)
    {
        close();
        return true;
    }
    return UWindow::deactivate();
}

void UPopupWindow::close()
{
    // The loop of runModal ends with the window, even when someone else
    // still holds a reference to it.
    if (currentPopupWindow == this)
        currentPopupWindow = nullptr;
    // Takes the window off the controller's idle list, so a pending timeout cannot reach it once
    // closed.
    setAutoClose(0);
    removeDispatchHandler();
    if (windowRef)
        tp::setWindowTakesOutsideClicks(windowRef, false);
    // Comes last, because it may give back the last reference.
    UWindow::close();
}

void UPopupWindow::setAutoClose(int32 milliseconds)
{
    // Zero or less turns the timer off. A positive time starts the interval afresh, even if one is
    // already running.
    if (milliseconds < 1)
    {
        if (UController* app = UController::getController())
            app->setIdleView(this, false);
        setStateBits(kPopupCloseOnTimeout, false);
        return;
    }
    // The controller's idle step calls onIdle about every 10 ms.
    if (UController* app = UController::getController())
        app->setIdleView(this, true);
    setStateBits(kPopupCloseOnTimeout, true);
    autoCloseTime = milliseconds;
    autoCloseStart = UController::getCurrentTicks();
}

// Blocks until the window closes. Without a controller or a native window it returns at once and
// changes nothing.
void UPopupWindow::runModal()
{
    UController* app = UController::getController();
    if (!app || !windowRef)
        return;
    currentPopupWindow = this;
    setStateBits(kPopupCloseOnDeactivate, true);
    // What the loop changed is put back however it ends. A throw out of it
    // leaves the window to its owner, but never other programs' clicks held.
    struct ModalLoopEnd
    {
        UPopupWindow* window;
        UController* app;
        bool wasSuspended;
        UWindow* previousCapture;
        // The count on entry tells a throw out of this loop from one already under way: entering
        // at 1 and leaving at 1 is a normal end, leaving at 2 is a throw.
        int exceptions = std::uncaught_exceptions();
        ~ModalLoopEnd()
        {
            if (std::uncaught_exceptions() > exceptions)
            {
                if (window->windowRef)
                    tp::setWindowTakesOutsideClicks(window->windowRef, false);
                if (currentPopupWindow == window)
                    currentPopupWindow = nullptr;
            }
            // The capture goes back only if this window still has it; one set later by someone
            // else is left alone.
            if (UWindowEventHandler::getCapturingPopup() == window)
                UWindowEventHandler::setCapturingPopup(previousCapture);
            // Pairs with the addRef in front of the guard. The window may be gone after this, so
            // the last step uses only the guard's own copies.
            window->release();
            if (wasSuspended)
                app->suspendMouseTracking(true);
        }
    };
    // The answer is the earlier state, and tracking is suspended again at the end only if it was
    // before.
    const bool wasSuspended = app->suspendMouseTracking(false);
    UWindow* previousCapture = UWindowEventHandler::getCapturingPopup();
    UWindowEventHandler::setCapturingPopup(this);
    // Keeps the object alive through the loop, since an event handled inside may close it.
    addRef();
    const ModalLoopEnd end{this, app, wasSuspended, previousCapture};
    while (currentPopupWindow == this)
        if (!UController::processPending())
        {
            // The application quits: the pop-up goes with the loop.
            close();
            break;
        }
}

// Shows the text and returns without waiting. Windows found by the class name are closed first, so
// messages do not pile up.
UPopupWindow* UPopupWindow::showMessage(const char* text, int32 milliseconds)
{
    UDesktop* desktop = UDesktop::getDesktop();
    if (desktop)
        desktop->closeWindowsOfClass("UPopupWindow");
    auto* label = new ULabel(URect(0, 0, 10, 10), text ? text : "", 0, 0);
    if (UScheme* scheme = UScheme::getScheme())
    {
        UFont font(scheme->getFont(UScheme::kLargeDataFont));
        font.setColor(scheme->getColor(UScheme::kDataFieldFore));
        label->setFont(font);
    }
    // The 10 by 10 frame was a placeholder; the label can be measured only once its font is set.
    label->sizeToContent(0, 0);
    URect rect(label->getFrame());
    // A label 100 wide at 0 widens to -5 to 105 and shifts to 0 to 110, and the label itself then
    // takes 5 to 105.
    rect.left -= kMessageMargin;
    rect.right += kMessageMargin;
    rect.offset(-rect.left, -rect.top);
    label->setFrame(URect(kMessageMargin, 0, rect.right - kMessageMargin, rect.bottom), false);
    // Done after the label is placed: the label's frame counts from the window's corner and must
    // not follow the move on the screen.
    if (desktop)
        desktop->fitRectToScreen(rect);
    auto* window = new UPopupWindow(rect, 0x80, nullptr);
    if (UScheme* scheme = UScheme::getScheme())
        window->setBackground(scheme->getBrush(UScheme::kDataFieldBack));
    window->addSubView(label);
    window->show();
    window->setStateBits(kPopupCloseOnDeactivate, true);
    // Without a positive time the message stays until a deactivation or an outside click closes
    // it.
    if (milliseconds > 0)
        window->setAutoClose(milliseconds);
    return window;
}

// Answers null when no modal loop is running; a pop-up that is merely shown does not count.
UPopupWindow* UPopupWindow::getCurrent()
{
    return currentPopupWindow;
}
