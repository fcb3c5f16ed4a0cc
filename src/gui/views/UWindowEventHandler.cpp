/*
 * Turns native window, mouse, keyboard and control events into calls on the UWindow they belong
 * to. A window with the old-style flag gets one handler on its window target, with the window as
 * user data; any other gets a root view, whose control events drive drawing and layout while its
 * window-target events drive the rest. installWindowHandler picks between the two and records the
 * result in the window. A status of noErr ends an event here, while eventNotHandledErr lets the
 * platform carry on, so several cases do their work and still answer the latter. Both kinds share
 * the resize flag, the capturing pop-up and the helpers for activation, closing, resizing and size
 * limits.
 */
#include "gui/views/UWindowEventHandler.h"

#include <algorithm>
#include <array>

#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScreen.h"
#include "gui/layout/UWindowMover.h"
#include "gui/values/IController.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UHIView.h"
#include "gui/views/UToolTipCollection.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "platform/draw/DrawContext.h"
#include "platform/window/InputState.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

namespace {

// True from the resize-started to the resize-completed event of whichever window is being sized;
// one flag serves all windows. Old-style windows lay out on a bounds change only while it is set.
bool resizing = false;
// The pop-up that holds the input, or null. It is a plain pointer without a reference, set and
// cleared from outside through setCapturingPopup; while it is set, wheel events of other windows
// are turned away by wheelMayReach.
UWindow* capturingPopup = nullptr;

// The window-target events of root-view windows, in registration order.
constexpr std::array<tp::EventTypeSpec, 25> kRootWindowEvents{{
    {tp::kEventClassWindow, tp::kEventWindowBoundsChanging},
    {tp::kEventClassWindow, tp::kEventWindowBoundsChanged},
    {tp::kEventClassWindow, tp::kEventWindowActivated},
    {tp::kEventClassWindow, tp::kEventWindowDeactivated},
    {tp::kEventClassWindow, tp::kEventWindowGetMinimumSize},
    {tp::kEventClassWindow, tp::kEventWindowGetMaximumSize},
    {tp::kEventClassWindow, tp::kEventWindowClose},
    {tp::kEventClassWindow, tp::kEventWindowResizeStarted},
    {tp::kEventClassWindow, tp::kEventWindowResizeCompleted},
    {tp::kEventClassWindow, tp::kEventWindowCollapse},
    {tp::kEventClassWindow, tp::kEventWindowCollapsed},
    {tp::kEventClassWindow, tp::kEventWindowZoomed},
    {tp::kEventClassWindow, tp::kEventWindowZoom},
    {tp::kEventClassWindow, tp::kEventWindowExpanded},
    {tp::kEventClassKeyboard, tp::kEventRawKeyDown},
    {tp::kEventClassKeyboard, tp::kEventRawKeyRepeat},
    {tp::kEventClassKeyboard, tp::kEventRawKeyUp},
    {tp::kEventClassKeyboard, tp::kEventRawKeyModifiersChanged},
    {tp::kEventClassMouse, tp::kEventMouseDown},
    {tp::kEventClassMouse, tp::kEventMouseUp},
    {tp::kEventClassMouse, tp::kEventMouseMoved},
    {tp::kEventClassMouse, tp::kEventMouseDragged},
    {tp::kEventClassMouse, tp::kEventMouseWheelMoved},
}};

// Child windows: bounds changed, activation, keys and mice only.
constexpr std::array<tp::EventTypeSpec, 12> kChildWindowEvents{{
    {tp::kEventClassWindow, tp::kEventWindowBoundsChanged},
    {tp::kEventClassWindow, tp::kEventWindowActivated},
    {tp::kEventClassWindow, tp::kEventWindowDeactivated},
    {tp::kEventClassKeyboard, tp::kEventRawKeyDown},
    {tp::kEventClassKeyboard, tp::kEventRawKeyRepeat},
    {tp::kEventClassKeyboard, tp::kEventRawKeyUp},
    {tp::kEventClassKeyboard, tp::kEventRawKeyModifiersChanged},
    {tp::kEventClassMouse, tp::kEventMouseDown},
    {tp::kEventClassMouse, tp::kEventMouseUp},
    {tp::kEventClassMouse, tp::kEventMouseMoved},
    {tp::kEventClassMouse, tp::kEventMouseDragged},
    {tp::kEventClassMouse, tp::kEventMouseWheelMoved},
}};

// The events of old-style windows, in registration order.
constexpr std::array<tp::EventTypeSpec, 25> kOldStyleEvents{{
    {tp::kEventClassWindow, tp::kEventWindowShown},
    {tp::kEventClassWindow, tp::kEventWindowDrawContent},
    {tp::kEventClassWindow, tp::kEventWindowGetClickActivation},
    {tp::kEventClassWindow, tp::kEventWindowActivated},
    {tp::kEventClassWindow, tp::kEventWindowDeactivated},
    {tp::kEventClassWindow, tp::kEventWindowClickDragRgn},
    {tp::kEventClassWindow, tp::kEventWindowBoundsChanged},
    {tp::kEventClassWindow, tp::kEventWindowResizeStarted},
    {tp::kEventClassWindow, tp::kEventWindowResizeCompleted},
    {tp::kEventClassWindow, tp::kEventWindowDragStarted},
    {tp::kEventClassWindow, tp::kEventWindowDragCompleted},
    {tp::kEventClassWindow, tp::kEventWindowCollapse},
    {tp::kEventClassWindow, tp::kEventWindowZoom},
    {tp::kEventClassWindow, tp::kEventWindowZoomed},
    {tp::kEventClassWindow, tp::kEventWindowGetMinimumSize},
    {tp::kEventClassWindow, tp::kEventWindowGetMaximumSize},
    {tp::kEventClassWindow, tp::kEventWindowHandleContentClick},
    {tp::kEventClassMouse, tp::kEventMouseDown},
    {tp::kEventClassMouse, tp::kEventMouseUp},
    {tp::kEventClassMouse, tp::kEventMouseMoved},
    {tp::kEventClassMouse, tp::kEventMouseWheelMoved},
    {tp::kEventClassKeyboard, tp::kEventRawKeyDown},
    {tp::kEventClassKeyboard, tp::kEventRawKeyRepeat},
    {tp::kEventClassKeyboard, tp::kEventRawKeyUp},
    {tp::kEventClassWindow, tp::kEventWindowClose},
}};

// Kept apart from kOldStyleEvents so that an old-style window receives drags only between
// addWindowDragEvents and removeWindowDragEvents. The lists for root-view windows hold the drag
// event from the start.
constexpr std::array<tp::EventTypeSpec, 1> kDragEvents{{{tp::kEventClassMouse, tp::kEventMouseDragged}}};

// The controller's answer to a window message without attributes (0
// without a controller).
int32 askController(UWindow* window, const char* id)
{
    IController* controller = window->getController();
    if (!controller)
        return 0;
    auto* message = new FMessage(id);
    const int32 answer = controller->notify(message);
    // Gives back the reference that came with new; the answer was taken out before.
    message->release();
    return answer;
}

// Reads the mouse parameters every window mouse event carries into the
// controller: modifiers, click count, the last mouse position and the
// event's buttons. False without a mouse location.
bool readMouse(tp::EventRef event, bool addButton, UPoint& global)
{
    tp::FloatPoint location;
    // Leaves before anything in the controller has changed, so an event without a location has no
    // effect on the mouse state.
    if (event->get(tp::kEventParamMouseLocation, tp::typeHIPoint, location) != tp::noErr)
        return false;
    // The conversion cuts off fractions towards zero: 10.7 becomes 10 and -0.5 becomes 0.
    global = UPoint(int32(location.x), int32(location.y));
    uint16 button = 0;
    const bool hasButton = event->get(tp::kEventParamMouseButton, tp::typeMouseButton, button) == tp::noErr;
    const uint32 modifiers = UCarbonEventHandler::readKeyModifiers(event);
    UController* controller = UController::getController();
    // The position is good even without a controller, so the caller may go on with it; only the
    // shared mouse state is left out.
    if (!controller)
        return true;
    uint32 clicks = 0;
    // With addButton set (moves and drags of old-style windows) the click count of the last press
    // stays as it was. An event without a count leaves it alone too.
    if (!addButton && event->get(tp::kEventParamClickCount, tp::typeUInt32, clicks) == tp::noErr)
        controller->setClickCount(int32(clicks));
    controller->setMouseLocation(global);
    if (addButton)
    {
        // Mouse moved of old-style windows adds its button to what is there.
        if (hasButton)
            controller->setMouseButtons(UController::getEventMouseButtons() |
                                            UCarbonEventHandler::translateMouseButton(button, modifiers),
                                        UCarbonEventHandler::getHeldMouseButtons());
    }
    else
    {
        controller->resetDoubleClick();
        // The buttons are replaced here, not added to. This branch serves presses, releases, moves
        // and wheels of root-view windows as well as content clicks of old-style ones; an event
        // without a button parameter passes 0 on.
        controller->setMouseButtons(UCarbonEventHandler::translateMouseButton(button, modifiers),
                                    UCarbonEventHandler::getHeldMouseButtons());
    }
    return true;
}

// The window a document window's activation brings in front of the others,
// keeping the desktop's document plane in the system's window order.
void activateDocumentWindow(UWindow* window, bool oldStyle)
{
    // Document windows and dialogs take part in this ordering, a child window only when it is
    // old-style. For other kinds the function changes nothing.
    if (!window->isKindOf("UDocWindow") && !window->isKindOf("UDialog") &&
        !(oldStyle && window->isKindOf("UChildWindow")))
        return;
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop)
        return;
    UWindow* front = desktop->getFrontDocumentWindow();
    // A repeated activation of the window that already leads ends here, so it neither drops the
    // focus nor restacks anything.
    if (front == window)
        return;
    // The old front window is dimmed, loses its focus and is deactivated before the new one comes
    // up, so the two are not hilited together. Without a native window it skips the dimming but
    // still goes through the other two steps.
    if (front)
    {
        if (front->getWindowRef())
            tp::hiliteWindow(front->getWindowRef(), false);
        front->onFocusLost();
        front->deactivate();
    }
    if (tp::WindowRef native = window->getWindowRef())
    {
        tp::bringToFront(native);
        tp::hiliteWindow(native, true);
    }
    // The plane follows the native order set just above. A window that is not on the document
    // plane (index below 0) is not put there by this.
    if (UWindowPlane* plane = desktop->getDocumentPlane(); plane && plane->indexOfSubView(window) >= 0)
        plane->bringSubViewToFront(window);
}

// The size limits answered to the platform (minimum or maximum size).
tp::EventStatus answerSizeLimits(UWindow* window, tp::EventRef event, bool clipToDesktop)
{
    // The rectangle is not a place on the screen: left and top hold the minimum width and height,
    // right and bottom the maximum width and height.
    URect limits;
    window->getSizeLimits(limits);
    // A minimum is at least 10 in each direction: a left of 0 answers 10, a left of 200 stays 200.
    int32 minWidth = std::max(limits.left, 10);
    int32 minHeight = std::max(limits.top, 10);
    int32 maxWidth = limits.right;
    int32 maxHeight = limits.bottom;
    // Root-view windows ask for this cut, old-style windows do not. With a desktop of 1440 by 900,
    // a right of 32000 and a bottom of 700 become 1440 and 700. A maximum width of 0 or less skips
    // the cut for both directions.
    if (clipToDesktop && maxWidth > 0)
    {
        const URect& desktop = UDesktop::getDesktopRect();
        // A desktop rectangle that is still empty must not shrink the maximum to 0, hence the test
        // for a positive size.
        if (desktop.getWidth() > 0 && maxWidth > desktop.getWidth())
            maxWidth = desktop.getWidth();
        if (desktop.getHeight() > 0 && maxHeight > desktop.getHeight())
            maxHeight = desktop.getHeight();
    }
    // The platform takes 16-bit sizes. Clamping makes 40000 into 32767 and a negative value into
    // 0, where a bare cast could turn a large size into a negative one.
    auto clamp16 = [](int32 value) { return int16(std::clamp<int32>(value, 0, INT16_MAX)); };
    const bool minimum = event->getKind() == tp::kEventWindowGetMinimumSize;
    // ShortPoint takes the vertical value first, so the height stands before the width.
    const tp::ShortPoint size = minimum ? tp::ShortPoint{clamp16(minHeight), clamp16(minWidth)}
                                        : tp::ShortPoint{clamp16(maxHeight), clamp16(maxWidth)};
    event->set(tp::kEventParamDimensions, tp::typeQDPoint, size);
    return tp::noErr;
}

// The callers use this in pairs: the start of a resize or of a native drag retains once, and its
// end releases once. A new caller has to keep that balance. Without an event handler both
// directions do nothing.
void retainIdleTimer(bool retain)
{
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
    {
        if (retain)
            handler->retainIdleTimer();
        else
            handler->releaseIdleTimer();
    }
}

// While the system moves or resizes a window itself, the window mover
// starts no move of its own.
void pauseWindowMover(bool pause)
{
    if (UWindowMover* mover = UWindowMover::getMover())
    {
        if (pause)
            mover->disable();
        else
            mover->enable();
    }
}

// Start and end mirror each other. The flag goes up before onResizeStart and comes down after
// onResizeEnd, so code called from either sees isResizing answer true. The status leaves the event
// unhandled because the platform does the actual resizing.
tp::EventStatus onResize(UWindow* window, bool started)
{
    pauseWindowMover(started);
    if (started)
    {
        resizing = true;
        window->onResizeStart();
        retainIdleTimer(true);
    }
    else
    {
        window->onResizeEnd();
        resizing = false;
        retainIdleTimer(false);
    }
    return tp::eventNotHandledErr;
}

// requestClose runs the whole protocol before it returns: canClose, the controller's veto, the
// consent of each child window, then the close itself, which gives back the window's own
// reference. The window must therefore not be used here after that call.
tp::EventStatus onClose(UWindow* window)
{
    // The window stays when it refuses: the event is handled so that
    // nothing else closes it.
    return window->requestClose() ? tp::eventNotHandledErr : tp::noErr;
}

// False when the wheel goes no further (a pop-up captures input elsewhere).
bool wheelMayReach(UWindow* window)
{
    // Without a capturing pop-up any window passes; with one, only the pop-up itself does.
    return !(capturingPopup && capturingPopup != window);
}

// The view being edited gets the wheel first; true when it took it.
bool editViewTakesWheel(FMessage* message)
{
    UView* edited = UController::getEditView();
    // Any answer other than 0 counts as taken, so a negative one ends the wheel event as well.
    return edited && edited->notify(message) != 0;
}

// The caller owns the returned message and has to release it on each way out. An axis of 0 means
// that the message carries no Axis attribute: root-view windows pass 1 for vertical and 2 for the
// other axis, old-style windows pass 0.
FMessage* newWheelMessage(int32 distance, int32 axis)
{
    auto* message = new FMessage("Wheel");
    message->setIntAttr("Distance", distance);
    if (axis)
        message->setIntAttr("Axis", axis);
    return message;
}

// Offers the wheel to the edited view first, then to the views under the pointer, until one of
// them takes it. The pointer position is given relative to the root view.
tp::EventStatus onRootWheel(UWindow* window, tp::EventRef event, const UPoint& where)
{
    uint16 axis = tp::kEventMouseWheelAxisY;
    int32 delta = 0;
    // Both parameters are required. The preset vertical axis does not stand in for a missing one,
    // since the event is then given up.
    if (event->get(tp::kEventParamMouseWheelAxis, tp::typeMouseWheelAxis, axis) != tp::noErr ||
        event->get(tp::kEventParamMouseWheelDelta, tp::typeSInt32, delta) != tp::noErr)
        return tp::eventNotHandledErr;
    const bool vertical = axis == tp::kEventMouseWheelAxisY;
    if (!wheelMayReach(window))
        return tp::eventNotHandledErr;
    // The sign is turned for the horizontal axis: a delta of 3 gives Distance 3 with Axis 1 when
    // vertical, and Distance -3 with Axis 2 otherwise.
    FMessage* message = newWheelMessage(vertical ? delta : -delta, vertical ? 1 : 2);
    if (editViewTakesWheel(message))
    {
        message->release();
        return tp::noErr;
    }
    UPoint local(where);
    window->windowToLocal(local);
    CmArray views(0, 10);
    // The array merely lists views that belong to the window's tree; it must not own them, as they
    // have to outlive it.
    views.setOwnership(CmContainer::kNotOwned);
    window->collectViewsAt(local, views, true);
    tp::EventStatus result = tp::eventNotHandledErr;
    // Runs from the last collected view back to the first and stops at the first one that answers
    // anything but 0. The same message object goes to each, so it is released only after the loop.
    for (int32 i = views.getCount() - 1; i >= 0; --i)
    {
        if (static_cast<UView*>(views.at(i))->notify(message) != 0)
        {
            result = tp::noErr;
            break;
        }
    }
    message->release();
    return result;
}

// The next handlers come first, and any status of theirs other than eventNotHandledErr ends the
// event. Then the edited view is asked, and last the view under the pointer followed by its
// parents.
tp::EventStatus onOldStyleWheel(UWindow* window, tp::EventHandlerCallRef next, tp::EventRef event)
{
    const tp::EventStatus base = tp::callNextEventHandler(next, event);
    if (base != tp::eventNotHandledErr)
        return base;
    int32 delta = 0;
    tp::FloatPoint location;
    if (event->get(tp::kEventParamMouseWheelDelta, tp::typeSInt32, delta) != tp::noErr ||
        event->get(tp::kEventParamMouseLocation, tp::typeHIPoint, location) != tp::noErr)
        return tp::eventNotHandledErr;
    if (!wheelMayReach(window))
        return tp::eventNotHandledErr;
    // The location is read from the event itself because readMouse does not run for this event;
    // the controller's mouse position and buttons stay as they were.
    UPoint local(int32(location.x), int32(location.y));
    window->globalToLocal(local);
    FMessage* message = newWheelMessage(delta, 0);
    if (editViewTakesWheel(message))
    {
        message->release();
        return tp::noErr;
    }
    tp::EventStatus result = tp::eventNotHandledErr;
    for (UView* view = window->findSubViewAt(local, true); view; view = view->getParent())
    {
        // Here only an answer of exactly 1 ends the walk, unlike in onRootWheel, where any answer
        // but 0 does.
        if (view->notify(message) == 1)
        {
            result = tp::noErr;
            break;
        }
        // The window is the last view to be asked; a parent that it may have itself is not.
        if (view == window)
            break;
    }
    message->release();
    return result;
}

// The caller presets result to eventNotHandledErr, which is what remains when there is no event
// handler to process the key.
void processKey(tp::EventRef event, tp::EventStatus& result)
{
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->processKeyEvent(event, event->getKind(), result);
}

// Paints an old-style window's background and tree over an area.
void drawOldStyle(UWindow* window, tp::DrawContext* context, const URect& area)
{
    // Deferral ends before anything is painted, because views ask the window whether drawing is
    // deferred.
    window->setDrawingDeferred(false);
    auto* screen = new UScreen(window, context);
    // The background has three cases: the theme style fills the area with the theme's background,
    // a transparent window gets none, and any other window has its bounds erased. The port lives
    // only in that last block, so it is gone before the tree is drawn.
    if (window->getStyle() & UWindow::kThemeBackground)
        UDrawDevice::fillThemeBackground(screen, area);
    else if (!(window->getStyle() & UWindow::kTransparent))
    {
        UDrawPort port(window);
        port.eraseRect(window->getBounds());
    }
    window->drawWindow(area);
    screen->release();
}

}  // namespace

// ---- installation ------------------------------------------------------------------------

std::span<const tp::EventTypeSpec> UWindowEventHandler::getRootWindowEvents(bool childWindow)
{
    // The spans point into tables that live as long as the program, so a caller may keep them.
    if (childWindow)
        return kChildWindowEvents;
    return kRootWindowEvents;
}

void UWindowEventHandler::installWindowHandler(UWindow* window)
{
    // The native window has to exist by now. Without it nothing is recorded, so a later call can
    // still install the handler.
    if (!window || !window->getWindowRef())
        return;
    if (window->getRootView() || window->getOldStyleHandler())
        return;  // installed already
    tp::WindowRef native = window->getWindowRef();
    // The theme background of style 0x40000 is painted by the window's own
    // drawing here; the platform has no separate window background.
    if (window->getStyle() & UWindow::kOldStyle)
    {
        tp::EventHandlerRef handler = nullptr;
        // onWindowEvent casts this user data back to the window, so the handler must come off
        // before the window object goes; UWindow::close sees to that through
        // removeOldStyleHandler. The stored handle is also what the drag events are added to and
        // taken from.
        tp::installEventHandler(tp::getWindowEventTarget(native), onWindowEvent, kOldStyleEvents, window, &handler);
        window->setOldStyleHandler(handler);
    }
    else
        window->setRootView(installRootView(window));
    // Both kinds of windows get the platform's standard handler on the same target, which gives
    // events left unhandled here their usual behaviour.
    tp::installStandardEventHandler(tp::getWindowEventTarget(native));
}

// Needs the handler that installWindowHandler records. For null, a window without a handler yet,
// or a root-view window the call does nothing.
void UWindowEventHandler::addWindowDragEvents(UWindow* window)
{
    if (window && window->getOldStyleHandler())
        tp::addEventTypesToHandler(window->getOldStyleHandler(), kDragEvents);
}

// Takes off the drag event alone; the handler and its other events stay in place.
void UWindowEventHandler::removeWindowDragEvents(UWindow* window)
{
    if (window && window->getOldStyleHandler())
        tp::removeEventTypesFromHandler(window->getOldStyleHandler(), kDragEvents);
}

// Creates the root view, gives it its frame and, except for a child window, embeds it in the
// native content. The answer is null when there is no native window, no view to embed into, or the
// creation fails; the caller then has no root view to record.
tp::NativeView* UWindowEventHandler::installRootView(UWindow* window)
{
    tp::WindowRef native = window ? window->getWindowRef() : nullptr;
    if (!native)
        return nullptr;
    tp::NativeView* parent = nullptr;
    // A compositing window keeps its content in a view of its own, found by id below the native
    // root. In other windows the native root is itself the parent.
    if (tp::getWindowAttributes(native) & tp::kWindowCompositingAttribute)
        parent = tp::findViewById(tp::getRootView(native), tp::kViewWindowContentId);
    else
        parent = tp::getRootView(native);
    if (!parent)
        return nullptr;
    tp::NativeView* root = nullptr;
    if (UHIView::createRootView(root, window) != tp::noErr || !root)
        return nullptr;
    if (window->isKindOf("UChildWindow"))
    {
        // The child window embeds the root view into its host itself.
        const URect& bounds = window->getBounds();
        // The size comes from the child window's own bounds, not from the parent view. The
        // reference gained at creation is kept on this branch, since no parent has taken the view
        // yet.
        tp::setViewFrame(root, {0, 0, float(bounds.getWidth()), float(bounds.getHeight())});
    }
    else
    {
        const tp::FloatRect frame = tp::getViewFrame(parent);
        // The frame is relative to the parent, hence the origin at 0, 0. The bindings on all four
        // sides then make the view follow the parent when that is resized.
        tp::setViewFrame(root, {0, 0, frame.width, frame.height});
        tp::setLayoutBindings(root, {tp::kHILayoutBindTop, tp::kHILayoutBindLeft, tp::kHILayoutBindBottom,
                                     tp::kHILayoutBindRight});
        tp::addSubview(parent, root);
        tp::releaseView(root);  // the parent holds it from now on
    }
    // Made visible last, once its frame is set.
    tp::setViewVisible(root, true);
    return root;
}

// The clip is set before the state is saved, so restoring returns to this clip and drops whatever
// drawing the tree changed. One rectangle thus leaves nothing behind for the next, whose call
// replaces the clip.
void UWindowEventHandler::drawRegionRect(UScreen* screen, UWindow* window, const URect& rect)
{
    screen->setClipRect(rect);
    screen->saveState();
    window->drawWindow(rect);
    screen->restoreState();
}

bool UWindowEventHandler::isResizing()
{
    return resizing;
}

void UWindowEventHandler::setCapturingPopup(UWindow* window)
{
    capturingPopup = window;
}

UWindow* UWindowEventHandler::getCapturingPopup()
{
    return capturingPopup;
}

// ---- root views ------------------------------------------------------------------------

tp::EventStatus UWindowEventHandler::onRootControlEvent(UHIView* view, tp::EventHandlerCallRef next,
                                                        tp::EventRef event)
{
    // This may be null; the cases below that need a window check for it themselves.
    UWindow* window = view->getWindow();
    switch (event->getKind())
    {
    case tp::kEventControlHitTest:
    case tp::kEventControlInitialize:
        return tp::noErr;
    case tp::kEventControlGetClickActivation:
        // The other handlers run first so that the answer set afterwards is the one that stands:
        // the click activates the window and is also handled as a click.
        tp::callNextEventHandler(next, event);
        event->set(tp::kEventParamClickActivation, tp::typeClickActivationResult, tp::kActivateAndHandleClick);
        return tp::noErr;
    case tp::kEventControlDragEnter:
    case tp::kEventControlDragWithin:
    case tp::kEventControlDragLeave:
    case tp::kEventControlDragReceive:
        return view->onDragEvent(event);
    // Answers with the window's whole bounds, whichever part was asked for.
    case tp::kEventControlGetPartRegion: {
        tp::PixelRegion* region = nullptr;
        if (!window || event->get(tp::kEventParamControlRegion, tp::typeQDRgnHandle, region) != tp::noErr ||
            !region)
            return tp::noErr;
        const URect& bounds = window->getBounds();
        // The region object belongs to the event and is filled in place, so any earlier shape has
        // to go first.
        region->clear();
        region->add(tp::IntRect{bounds.left, bounds.top, bounds.right, bounds.bottom});
        event->set(tp::kEventParamRgnHandle, tp::typeQDRgnHandle, region);
        return tp::noErr;
    }
    case tp::kEventControlBoundsChanged: {
        tp::ShortRect previous;
        if (!window || event->get(tp::kEventParamPreviousBounds, tp::typeQDRectangle, previous) != tp::noErr)
            return tp::eventNotHandledErr;
        // Only the previous size matters, so the old rectangle starts at 0, 0: previous bounds of
        // left 100, top 50, right 500 and bottom 350 give 0, 0, 400, 300.
        const URect old(0, 0, previous.width(), previous.bottom - previous.top);
        // Runs before onSizeChanged, which is handed the old size and expects the window to have
        // its new one already.
        window->syncBounds();
        // Deferred while the tree is laid out; a window that was not drawn
        // yet stays deferred until its first draw event.
        const bool wasDeferred = window->isDrawingDeferred();
        window->setDrawingDeferred(true);
        window->onSizeChanged(old);
        window->setDrawingDeferred(wasDeferred);
        return tp::eventNotHandledErr;
    }
    case tp::kEventControlDraw:
        break;
    default:
        return tp::eventNotHandledErr;
    }
    if (!window)
        return tp::noErr;

    void* contextPointer = nullptr;
    // The status is not needed: without a context the pointer stays null, and the clearing for
    // transparent windows below is then skipped.
    event->get(tp::kEventParamCGContextRef, tp::typeCGContextRef, contextPointer);
    auto* context = static_cast<tp::DrawContext*>(contextPointer);
    window->setDrawingDeferred(false);
    // The whole bounds are the area when the event names no region.
    URect area(window->getBounds());
    tp::PixelRegion* region = nullptr;
    const bool hasRegion =
        event->get(tp::kEventParamRgnHandle, tp::typeQDRgnHandle, region) == tp::noErr && region != nullptr;
    UPoint offset;
    // hasDrawDevice is asked first because getDrawDevice would make a device where there is none,
    // and only one that exists already is wanted here. The reference it hands out is released
    // after the drawing.
    UDrawDevice* own = window->hasDrawDevice() ? window->getDrawDevice(offset) : nullptr;
    if (hasRegion && !own)
    {
        // Each rectangle of the region on its own, top rows first.
        auto* screen = new UScreen(window, context);
        for (const tp::IntRect& r : region->rectangles())
            drawRegionRect(screen, window, URect(r.left, r.top, r.right, r.bottom));
        screen->release();
        return tp::noErr;
    }
    if (hasRegion)
    {
        // With a device of the window's own, the region is reduced to its bounding box and drawn
        // in one go: rectangles 0, 0, 10, 10 and 90, 90, 100, 100 give the area 0, 0, 100, 100.
        const tp::IntRect b = region->bounds();
        area = URect(b.left, b.top, b.right, b.bottom);
    }
    // A transparent window has no background to paint over the old pixels, so they are cleared
    // before the tree is drawn.
    if (context && (window->getStyle() & UWindow::kTransparent))
        context->clearRect({double(area.left), double(area.top), double(area.getWidth()), double(area.getHeight())});
    if (own)
    {
        // This device outlives the event and may be in use with a clip of its own. Its clip and
        // state are therefore put back in the reverse order; a device with no physical side has
        // just its clip restored.
        URect saved;
        own->getClipRect(saved);
        own->setClipRect(area);
        if (UPhysicalDrawDevice* device = own->asPhysicalDevice())
            device->saveState();
        window->drawWindow(area);
        if (UPhysicalDrawDevice* device = own->asPhysicalDevice())
            device->restoreState();
        own->setClipRect(saved);
        own->release();
    }
    else
    {
        // Reached only without a region, since a region without an own device has returned above.
        // The area is thus the whole bounds, drawn through a screen made for this event alone.
        auto* screen = new UScreen(window, context);
        drawRegionRect(screen, window, area);
        screen->release();
    }
    return tp::noErr;
}

// Sorts the window-target events of a root-view window by class: window events become calls on the
// window, mouse events are converted to root-view coordinates, and keys go to the native focus
// first. Without a window nothing is handled.
tp::EventStatus UWindowEventHandler::onRootViewEvent(UHIView* view, tp::EventHandlerCallRef next,
                                                     tp::EventRef event)
{
    UWindow* window = view->getWindow();
    if (!window)
        return tp::eventNotHandledErr;
    const tp::EventKind kind = event->getKind();
    switch (event->getClass())
    {
    case tp::kEventClassWindow:
        switch (kind)
        {
        case tp::kEventWindowBoundsChanging: {
            tp::ShortRect current;
            if (event->get(tp::kEventParamCurrentBounds, tp::typeQDRectangle, current) != tp::noErr)
                return tp::eventNotHandledErr;
            if (window->canChangeBounds())
                return tp::eventNotHandledErr;
            event->set(tp::kEventParamCurrentBounds, tp::typeQDRectangle, current);
            return tp::noErr;
        }
        case tp::kEventWindowBoundsChanged: {
            uint32 attributes = 0;
            event->get(tp::kEventParamAttributes, tp::typeUInt32, attributes);
            // Only moves are passed on from here. A change of size reaches this kind of window
            // through kEventControlBoundsChanged of its root view.
            if (attributes & (tp::kWindowBoundsChangeOriginChanged | tp::kWindowBoundsChangeUserDrag))
                window->onMoved();
            return tp::eventNotHandledErr;
        }
        case tp::kEventWindowActivated:
            activateDocumentWindow(window, false);
            // A layout being restored stacks and activates its windows itself.
            if (const UWindowManager* windows = UWindowManager::findInstance(); windows && windows->isBusy())
                return tp::eventNotHandledErr;
            window->activate();
            return tp::eventNotHandledErr;
        case tp::kEventWindowDeactivated:
            window->deactivate();
            return tp::eventNotHandledErr;
        case tp::kEventWindowResizeStarted:
            return onResize(window, true);
        case tp::kEventWindowResizeCompleted:
            return onResize(window, false);
        case tp::kEventWindowCollapse:
            // An answer of 1 is the controller's veto: the event counts as handled and goes no
            // further. Any other answer, including the 0 given without a controller, lets the
            // platform collapse the window, and the collapsed event then tells the window. The
            // zoom request below follows the same rule.
            return askController(window, "MsgWindowWillMinimize") == 1 ? tp::noErr : tp::eventNotHandledErr;
        case tp::kEventWindowCollapsed:
            window->onMinimized(true);
            return tp::eventNotHandledErr;
        case tp::kEventWindowExpanded:
            window->onMinimized(false);
            return tp::eventNotHandledErr;
        case tp::kEventWindowClose:
            return onClose(window);
        case tp::kEventWindowZoom:
            return askController(window, "MsgWindowWillMaximize") == 1 ? tp::noErr : tp::eventNotHandledErr;
        case tp::kEventWindowZoomed: {
            tp::WindowPartCode part = 0;
            event->get(tp::kEventParamWindowPartCode, tp::typeWindowPartCode, part);
            // Zooming out leads to the large size, so that part code means maximized. A missing
            // part code stays 0 and counts as not maximized.
            window->onMaximized(part == tp::inZoomOut);
            return tp::eventNotHandledErr;
        }
        case tp::kEventWindowGetMinimumSize:
        case tp::kEventWindowGetMaximumSize:
            return answerSizeLimits(window, event, true);
        default:
            return tp::eventNotHandledErr;
        }
    case tp::kEventClassMouse: {
        tp::WindowRef native = nullptr;
        // The event's own window is preferred for the hit test; the one of this object steps in
        // when the event names none.
        if (event->get(tp::kEventParamWindowRef, tp::typeWindowRef, native) != tp::noErr)
            native = window->getWindowRef();
        if (native)
        {
            tp::NativeView* hit = tp::getViewForMouseEvent(tp::getRootView(native), event);
            // A native control inside the window takes its own clicks.
            // (a view inside the root view; the title bar and the window's
            // own views are the window's).
            bool inside = false;
            // The climb starts at the parent of the hit view, so a hit on the root view itself
            // does not count as inside. For a control two levels below the root view, the second
            // step finds it.
            for (tp::NativeView* up = hit ? tp::getSuperview(hit) : nullptr; up && !inside; up = tp::getSuperview(up))
                inside = up == view->getView();
            // Leaves before readMouse, so a click on a native control does not touch the
            // controller's mouse state.
            if (inside)
                return tp::callNextEventHandler(next, event);
        }
        UPoint global;
        if (!readMouse(event, false, global))
            return tp::eventNotHandledErr;
        // A null source view stands for global coordinates. With the root view's corner at 300,
        // 200 on the screen, a click at 310, 250 becomes 10, 50.
        const tp::FloatPoint local =
            tp::convertPoint({float(global.h), float(global.v)}, nullptr, view->getView());
        const UPoint where(int32(local.x), int32(local.y));
        switch (kind)
        {
        case tp::kEventMouseDown:
            // The next handlers see the press before the window does, and their status is not
            // used. The press then counts as handled whether or not a view wanted it.
            tp::callNextEventHandler(next, event);
            window->onMouseDown(where);
            return tp::noErr;
        case tp::kEventMouseUp:
            return window->onMouseUp(where) ? tp::noErr : tp::eventNotHandledErr;
        case tp::kEventMouseMoved:
        case tp::kEventMouseDragged:
            return window->onMouseMove(where) ? tp::noErr : tp::eventNotHandledErr;
        case tp::kEventMouseWheelMoved:
            return onRootWheel(window, event, where);
        default:
            return tp::eventNotHandledErr;
        }
    }
    case tp::kEventClassKeyboard: {
        if (event->hasParameter(kTextControlKeyMark))
        {
            // Only a mark that is present and true makes this handler leave the key alone; a mark
            // set to false lets it go on.
            bool marked = false;
            event->get(kTextControlKeyMark, tp::typeBoolean, marked);
            if (marked)
                return tp::eventNotHandledErr;
        }
        tp::NativeView* focus = window->getWindowRef() ? tp::getKeyboardFocus(window->getWindowRef()) : nullptr;
        if (focus && focus != view->getView())
        {
            // Another native view that has the focus gets the key before the window's views do.
            // Without DontPropagate the event could climb from that view back to the window and
            // arrive here a second time.
            const tp::EventStatus status = tp::sendEventToEventTarget(event, tp::getViewEventTarget(focus),
                                                                     tp::EventPropagation::DontPropagate);
            if (status != tp::eventNotHandledErr)
                return status;
        }
        // The window's own key processing comes last, after the focused view and the next
        // handlers; whichever takes the key first ends it.
        const tp::EventStatus base = tp::callNextEventHandler(next, event);
        if (base != tp::eventNotHandledErr)
            return base;
        tp::EventStatus result = tp::eventNotHandledErr;
        processKey(event, result);
        return result;
    }
    default:
        return tp::eventNotHandledErr;
    }
}

// ---- old-style windows -------------------------------------------------------------------

tp::EventStatus UWindowEventHandler::onWindowEvent(tp::EventHandlerCallRef next, tp::EventRef event,
                                                   void* userData)
{
    auto* window = static_cast<UWindow*>(userData);
    if (!window)
        return tp::eventNotHandledErr;
    const tp::EventKind kind = event->getKind();
    if (event->getClass() == tp::kEventClassKeyboard)
    {
        bool marked = false;
        // A marked key goes straight to the next handlers and skips processKey. An unmarked one is
        // processed at once, without asking the next handlers as a root-view window does.
        if (event->get(kTextControlKeyMark, tp::typeBoolean, marked) == tp::noErr && marked)
            return tp::callNextEventHandler(next, event);
        tp::EventStatus result = tp::eventNotHandledErr;
        processKey(event, result);
        return result;
    }
    if (event->getClass() == tp::kEventClassMouse)
    {
        switch (kind)
        {
        case tp::kEventMouseMoved: {
            UPoint global;
            if (!readMouse(event, true, global))
                return tp::eventNotHandledErr;
            window->globalToLocal(global);
            return window->onMouseMove(global) ? tp::noErr : tp::eventNotHandledErr;
        }
        case tp::kEventMouseDragged:
            // Only while the window mover asked for drags of this window.
            if (UWindowMover* mover = UWindowMover::getMover())
            {
                UPoint global;  // the drag's position becomes the last mouse position
                readMouse(event, true, global);
                mover->trackMove(window);
            }
            // Drags are taken in either case, with or without a mover.
            return tp::noErr;
        case tp::kEventMouseWheelMoved:
            return onOldStyleWheel(window, next, event);
        default:
            // Presses and releases also end here unhandled. The platform turns a press in the
            // content into kEventWindowHandleContentClick, which is dealt with below.
            return tp::eventNotHandledErr;
        }
    }
    if (event->getClass() != tp::kEventClassWindow)
        return tp::eventNotHandledErr;
    switch (kind)
    {
    case tp::kEventWindowDrawContent: {
        void* contextPointer = nullptr;
        event->get(tp::kEventParamCGContextRef, tp::typeCGContextRef, contextPointer);
        URect area(window->getBounds());
        tp::PixelRegion* region = nullptr;
        if (event->get(tp::kEventParamRgnHandle, tp::typeQDRgnHandle, region) == tp::noErr && region)
        {
            // The rectangles are joined into their bounding box, so an old-style window paints its
            // tree once for each draw event.
            const tp::IntRect b = region->bounds();
            area = URect(b.left, b.top, b.right, b.bottom);
        }
        drawOldStyle(window, static_cast<tp::DrawContext*>(contextPointer), area);
        return tp::noErr;
    }
    case tp::kEventWindowGetClickActivation: {
        // The window is active by the time the controller hears of the click, and the controller's
        // answer has no influence on the result.
        window->activate();
        askController(window, "WindowClickActivation");
        event->set(tp::kEventParamClickActivation, tp::typeClickActivationResult, tp::kActivateAndHandleClick);
        return tp::noErr;
    }
    case tp::kEventWindowActivated:
        activateDocumentWindow(window, true);
        window->activate();
        return tp::eventNotHandledErr;
    case tp::kEventWindowDeactivated:
        // Pop-up windows are passed over: this event does not run their deactivate.
        if (!window->isKindOf("UPopupWindow"))
            window->deactivate();
        return tp::eventNotHandledErr;
    case tp::kEventWindowBoundsChanged: {
        uint32 attributes = 0;
        event->get(tp::kEventParamAttributes, tp::typeUInt32, attributes);
        tp::ShortRect previous;
        // Lays out only while a resize is running; the change of size by a zoom is handled at
        // kEventWindowZoomed. The previous bounds are read as the last condition, so the block
        // never works with a rectangle that was not filled.
        if (resizing && (attributes & (tp::kWindowBoundsChangeSizeChanged | tp::kWindowBoundsChangeUserResize)) &&
            event->get(tp::kEventParamPreviousBounds, tp::typeQDRectangle, previous) == tp::noErr)
        {
            const URect old(0, 0, previous.width(), previous.bottom - previous.top);
            window->syncBounds();
            // Holds drawing back while the tree is laid out. Afterwards the deferral is ended in
            // any case, whereas a root-view window gets its earlier state back.
            window->setDrawingDeferred(true);
            window->onSizeChanged(old);
            window->setDrawingDeferred(false);
        }
        // A separate test and not an else, because sizing at the left or top edge changes the
        // origin as well, and then both blocks have to run.
        if (attributes & (tp::kWindowBoundsChangeOriginChanged | tp::kWindowBoundsChangeUserDrag))
        {
            // A field edited in place would stay behind a moving child window.
            if (window->getParentWindow() && window->getParentWindow() != UDesktop::getDesktop())
                if (UController* controller = UController::getController())
                    controller->endEditView(window);
            window->onMoved();
        }
        return tp::eventNotHandledErr;
    }
    case tp::kEventWindowResizeStarted:
        return onResize(window, true);
    case tp::kEventWindowResizeCompleted:
        return onResize(window, false);
    case tp::kEventWindowDragStarted:
        // A native drag holds back the mover and keeps the timer as a resize does, but leaves the
        // resizing flag down, so bounds changes during it only report the move.
        pauseWindowMover(true);
        retainIdleTimer(true);
        return tp::eventNotHandledErr;
    case tp::kEventWindowDragCompleted:
        pauseWindowMover(false);
        retainIdleTimer(false);
        return tp::eventNotHandledErr;
    case tp::kEventWindowCollapse: {
        const bool vetoed = askController(window, "MsgWindowWillMinimize") == 1;
        window->onMinimized(true);
        return vetoed ? tp::noErr : tp::eventNotHandledErr;
    }
    case tp::kEventWindowZoom: {
        const bool vetoed = askController(window, "MsgWindowWillMaximize") == 1;
        window->onMaximized(!window->isMaximized());
        return vetoed ? tp::noErr : tp::eventNotHandledErr;
    }
    case tp::kEventWindowZoomed: {
        // Copied before syncFrame brings the window to its new frame, because onSizeChanged needs
        // the bounds from before the zoom.
        const URect old(window->getBounds());
        window->syncFrame();
        window->onSizeChanged(old);
        return tp::eventNotHandledErr;
    }
    case tp::kEventWindowGetMinimumSize:
    case tp::kEventWindowGetMaximumSize:
        return answerSizeLimits(window, event, false);
    case tp::kEventWindowHandleContentClick: {
        // The tool tip's view is reported as removed before the click is worked on, even if the
        // click then turns out to have no position.
        UToolTipCollection::viewRemoved(UToolTipCollection::instance().getTagView());
        UPoint global;
        if (!readMouse(event, false, global))
            return tp::eventNotHandledErr;
        window->globalToFrame(global);
        return window->onMouseDown(global) ? tp::noErr : tp::eventNotHandledErr;
    }
    case tp::kEventWindowClose:
        return onClose(window);
    default:
        return tp::eventNotHandledErr;
    }
}
