#include "gui/views/UWindow.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UBundleInfo.h"
#include "io/FNPath.h"
#include "frame/UController.h"
#include "frame/UMenuBar.h"
#include "gui/bitmaps/UWindowShape.h"
#include "gui/controls/UContextMenu.h"
#include "gui/dialogs/UWindowManager.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPhysicalDrawDevice.h"
#include "gui/graphics/UScheme.h"
#include "gui/graphics/UScreen.h"
#include "gui/layout/UWindowMover.h"
#include "gui/values/IController.h"
#include "gui/values/IValue.h"
#include "gui/values/UValue.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UOnlineHelp.h"
#include "gui/views/UWindowPlane.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/SystemIcons.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/OverlayWindows.h"
#include "platform/window/WindowPort.h"
#include "skin/UIEventCollection.h"

namespace tp = tw::platform;

constinit const FUID IWindow::iid(0x3E11547F, 0x8AA4404F, 0xBBCAF854, 0xD6E2D081);

tp::ShortRect UWindow::toNativeRect(const URect& rect)
{
    // Held, not cut to the low 16 bits: an absurd frame cannot wrap round to
    // a small or inverted one.
    auto edge = [](int32 value) {
        return int16(std::clamp<int32>(value, std::numeric_limits<int16>::min(), std::numeric_limits<int16>::max()));
    };
    tp::ShortRect r;
    r.left = edge(rect.left);
    r.top = edge(rect.top);
    r.right = std::max(edge(rect.right), r.left);
    r.bottom = std::max(edge(rect.bottom), r.top);
    return r;
}

namespace {

// Process-wide values of the window layer (main thread).
bool liveResize = true;
bool closeDuringModal = false;
bool minimizeChildren = false;

int32 notifyController(IController* controller, const char* id, UWindow* window = nullptr)
{
    if (!controller)
        return 0;
    auto* message = new FMessage(id);
    if (window)
        message->setObjectAttr("Window", window, 0);
    int32 result = controller->notify(message);
    message->release();
    return result;
}

// The see-through window's handler: its content draws nothing and it
// reports no opaque area.
tp::EventStatus onSeeThroughEvent(tp::EventHandlerCallRef next, tp::EventRef event, void*)
{
    if (event->getClass() == tp::kEventClassControl && event->getKind() == tp::kEventControlDraw)
    {
        void* context = nullptr;
        if (event->get(tp::kEventParamCGContextRef, tp::typeCGContextRef, context) == tp::noErr && context)
            static_cast<tp::DrawContext*>(context)->setAlpha(0);
        return tp::callNextEventHandler(next, event);
    }
    if (event->getClass() == tp::kEventClassWindow && event->getKind() == tp::kEventWindowGetRegion)
    {
        tp::WindowRegionCode code = 0;
        if (event->get(tp::kEventParamWindowRegionCode, tp::typeWindowRegionCode, code) == tp::noErr &&
            code == tp::kWindowOpaqueRgn)
            return tp::noErr;  // nothing added to the region handed in
    }
    return tp::eventNotHandledErr;
}

// The windows of a list as they are now, so that the list may change while
// they are visited.
std::vector<UWindow*> listedWindows(const CmLinkedList& list)
{
    std::vector<UWindow*> windows;
    for (int32 i = 0; i < list.getCount(); ++i)
        windows.push_back(static_cast<UWindow*>(list.at(i)));
    return windows;
}

bool isViewPredicate(UView* view, void* argument)
{
    return view == argument;
}

}  // namespace

// ---- construction ----------------------------------------------------------

UWindow::UWindow(const URect& frameRect, uint32 styleFlags, const char* windowName)
    : UView(frameRect, windowName), sizeLimits(80, 20, 10000, 10000), style(styleFlags), state(kDrawingDeferred),
      drawState(std::make_shared<UContextState>())
{
    setFlag(kShown, false);
    if (style & kResizable)
        style |= kGrowBox;
    childWindows.setOwnership(CmContainer::kNotOwned);
}

UWindow::UWindow() : sizeLimits(0, 0, 0, 0), drawState(std::make_shared<UContextState>())
{
    setFlag(kShown, false);
    childWindows.setOwnership(CmContainer::kNotOwned);
}

UWindow::~UWindow()
{
    // The handler goes with the native window; only a valid one still has it.
    if (oldStyleHandler && windowRef && tp::isValidWindow(windowRef))
        tp::removeEventHandler(oldStyleHandler);
    oldStyleHandler = nullptr;
    // The derived class gives the native window back first; one still held
    // here is disposed of so that it cannot outlive its window.
    if (windowRef && tp::isValidWindow(windowRef))
        tp::disposeWindow(windowRef);
    windowRef = nullptr;
    dropDrawDevice();
    if (controller)
        controller->release();
    controller = nullptr;
    if (shape)
        shape->release();
    shape = nullptr;
    if (menuBar)
    {
        menuBar->uninstall();
        menuBar->release();
        menuBar = nullptr;
    }
    if (UController* app = UController::getController())
        app->setActiveDocumentWindow(this, false);
    closeNotifications.removeAll();
    // The child list holds no references (children keep their own, which
    // their close gives back), so the children are only let go here.
    while (!childWindows.isEmpty())
    {
        auto* child = static_cast<UWindow*>(childWindows.removeFirst());
        child->parentWindow = nullptr;
    }
    if (parentWindow)
        parentWindow->childWindows.remove(this);
    parentWindow = nullptr;
}

int32 UWindow::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IWindow::iid.equals(iid))
    {
        addRef();
        *obj = static_cast<IWindow*>(this);
        return 0;
    }
    return UView::queryInterface(iid, obj);
}

bool UWindow::isA(const char* className) const
{
    return className && std::strcmp(className, "UWindow") == 0;
}

bool UWindow::isKindOf(const char* className) const
{
    return UWindow::isA(className) || UView::isKindOf(className);
}

CmObject* UWindow::clone() const
{
    // A window owns a native window and cannot be copied.
    return nullptr;
}

// ---- the native window -------------------------------------------------------

uint32 UWindow::getNativeAttributes() const
{
    uint32 attributes = tp::kWindowAsyncDragAttribute;
    if (!(style & kOldStyle))
        attributes |= tp::kWindowCompositingAttribute;
    if (style & kNoTitleBar)
        attributes |= tp::kWindowNoTitleBarAttribute;
    if (style & kResizable)
    {
        attributes |= tp::kWindowResizableAttribute;
        if (liveResize)
            attributes |= tp::kWindowLiveResizeAttribute;
    }
    if (style & kZoomBox)
        attributes |= tp::kWindowFullZoomAttribute;
    if (style & kCollapseBox)
        attributes |= tp::kWindowCollapseBoxAttribute;
    if (style & kCloseBox)
        attributes |= tp::kWindowCloseBoxAttribute;
    if (isKindOf("UModalDialog"))
        attributes &= ~(tp::kWindowCloseBoxAttribute | tp::kWindowCollapseBoxAttribute);
    else if (!isKindOf("UDocWindow") && !isKindOf("UDialog") && isKindOf("UPanel"))
        attributes |= tp::kWindowHideOnSuspendAttribute;
    return attributes;
}

uint32 UWindow::getNativeClass() const
{
    if (isKindOf("UDocWindow") || isKindOf("UDialog"))
        return tp::kDocumentWindowClass;
    if (isKindOf("UModalDialog"))
        return (style & kNoTitleBar) ? tp::kDocumentWindowClass : tp::kMovableModalWindowClass;
    if (isKindOf("UPanel"))
        return tp::kFloatingWindowClass;
    return 0;
}

bool UWindow::createWindow()
{
    const uint32 windowClass = getNativeClass();
    if (windowClass == 0)
        return false;
    const uint32 attributes = getNativeAttributes() & tp::getAvailableWindowAttributes(windowClass);
    WindowRef created = nullptr;
    if (tp::createNewWindow(windowClass, attributes, toNativeRect(frame), &created) != tp::noErr || !created)
        return false;

    if ((style & kNoTitleBar) && (style & kTransparent))
    {
        if (tp::NativeView* content = tp::findViewById(tp::getRootView(created), tp::kViewWindowContentId))
        {
            const tp::EventTypeSpec draw[] = {{tp::kEventClassControl, tp::kEventControlDraw}};
            tp::installEventHandler(tp::getViewEventTarget(content), onSeeThroughEvent, draw, this, nullptr);
        }
        const tp::EventTypeSpec region[] = {{tp::kEventClassWindow, tp::kEventWindowGetRegion}};
        tp::installEventHandler(tp::getWindowEventTarget(created), onSeeThroughEvent, region, this, nullptr);
    }
    if ((style & kNoTitleBar) && isKindOf("UModalDialog"))
    {
        tp::setWindowModality(created, tp::WindowModality::AppModal, nullptr);
        // A frameless dialog is activated with the modal group it joins.
        tp::setWindowActivationScope(created, tp::WindowActivationScope::All);
        tp::setWindowGroup(created, tp::getWindowGroupOfClass(tp::kMovableModalWindowClass));
    }

    windowRef = created;
    setName(name.text());
    setIdealBounds(idealBounds);
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->installWindowHandler(this);
    tp::setGrowBoxTransparent(tp::findViewById(tp::getRootView(created), tp::kViewWindowGrowBoxId), true);
    return true;
}

bool UWindow::ownsWindowRef(WindowRef window) const
{
    return window != nullptr && window == windowRef;
}

// ---- showing, hiding, activation --------------------------------------------

bool UWindow::show()
{
    if (!windowRef)
        return false;
    state |= kOpened;
    if (isShown())
        return true;

    // While a layout creates its windows, the layout decides which one ends
    // up active; a window shown on the way does not take the activation.
    const UWindowManager* windows = UWindowManager::findInstance();
    const bool restoringLayout = windows && windows->isBusy();
    const bool wasMaximized = (state & kMaximized) != 0;
    if (!(state & kStateRestored))
        restoreStoredState();
    state |= kDrawingDeferred | kStateRestored;
    notifyController(controller, "Before Open");
    UView::show();
    UPoint position;
    getPosition(position);
    setPosition(position);
    // Every window simply appears here: the platform has no fade transition.
    tp::showWindow(windowRef);
    if (wasMaximized)
        setMaximized(true);
    syncBounds();
    syncFrame();
    UController* app = UController::getController();
    if (!restoringLayout && !(app && app->getActiveWindow() == this))
        activate();
    if (app && app->getWindowMode() == 0 && menuBar)
        app->installMenuBar(menuBar);
    return true;
}

bool UWindow::hide()
{
    if (!windowRef)
        return false;
    if (!isShown())
        return true;
    state &= ~uint32(kDrawn);
    state |= kDrawingDeferred;
    tp::hideWindow(windowRef);
    syncBounds();
    syncFrame();
    UView::hide();
    return true;
}

bool UWindow::isVisible()
{
    return isShown();
}

bool UWindow::onActivate(bool active)
{
    if (UController* app = UController::getController())
        app->setActiveDocumentWindow(this, active);
    if (controller)
    {
        auto* message = new FMessage("MsgWindowOnActivate");
        message->setIntAttr("State", active ? 1 : 0);
        controller->notify(message);
        message->release();
    }
    for (UWindow* child : listedWindows(childWindows))
    {
        if (!(child->getStyle() & kFollowsParentActivation) || !childWindows.contains(child))
            continue;
        if (active)
            child->show();
        else
            child->hide();
    }
    return UView::onActivate(active);
}

bool UWindow::activate()
{
    onActivate(true);
    if (UController* app = UController::getController())
        app->activateWindow(this);
    return true;
}

bool UWindow::deactivate()
{
    onActivate(false);
    return true;
}

void UWindow::bringToFront()
{
    if (isMinimized() && !(style & kCollapseBox))
        setMinimized(false);
    if (UController* app = UController::getController())
        app->selectWindow(this);
}

bool UWindow::isFrontWindow()
{
    if (UController* app = UController::getController())
        return app->isWindowActive(this);
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop)
        return false;
    if (isKindOf("UPanel"))
        return desktop->getFrontPanel() == this;
    if (isKindOf("UFullScreenWindow"))
        return desktop->getFrontFullScreenWindow() == this;
    return desktop->getFrontDocumentWindow() == this;
}

bool UWindow::setHilite(bool hilite)
{
    if (windowRef)
        tp::hiliteWindow(windowRef, hilite);
    return hilite;
}

// ---- questions views ask at the top of their tree ---------------------------------

UView* UWindow::getWindow()
{
    return this;
}

bool UWindow::isAttached()
{
    return windowRef != nullptr;
}

bool UWindow::isDrawingDeferred()
{
    return (state & kDrawingDeferred) != 0;
}

void UWindow::setDrawingDeferred(bool deferred)
{
    if (deferred)
        state |= kDrawingDeferred;
    else
        state &= ~uint32(kDrawingDeferred);
}

UScheme* UWindow::getScheme()
{
    return UScheme::getDefaultScheme();
}

const UBrush& UWindow::getBackColor()
{
    if (state & kBackgroundValid)
        return background;
    if (UScheme* scheme = getScheme())
        return scheme->getBrush(UScheme::kWindowBack);
    return UView::getBackColor();
}

bool UWindow::getWindowOffset(UPoint&)
{
    // The window's content is the origin of window coordinates.
    return true;
}

UDrawDevice* UWindow::getDrawDevice(UPoint&)
{
    if (drawDevice)
    {
        drawDevice->addRef();
        return drawDevice;
    }
    // The new screen stores itself in the device field (without a
    // reference); the caller gets the creation reference.
    return new UScreen(this, nullptr);
}

void UWindow::attachScreen(UDrawDevice* screen)
{
    drawDevice = screen;
}

void UWindow::detachScreen(UDrawDevice* screen)
{
    if (drawDevice == screen)
        drawDevice = nullptr;
}

void UWindow::dropDrawDevice()
{
    if (drawDevice && drawDevice->isKindOf("UScreen"))
        static_cast<UScreen*>(drawDevice)->detachOwner();
    drawDevice = nullptr;
}

void UWindow::removeOldStyleHandler()
{
    if (oldStyleHandler)
        tp::removeEventHandler(oldStyleHandler);
    oldStyleHandler = nullptr;
}

bool UWindow::drawWindow(const URect& rect)
{
    state |= kDrawn;
    drawBackground(rect);
    draw(rect);
    return true;
}

// ---- drawing and input of the window itself -----------------------------------
// Root-view windows are drawn by the platform's draw events on their root
// view; old-style windows (style 0x80000) keep their update region in the
// native window's own view and are drawn through beginUpdate and endUpdate.

namespace {

// Where a window's invalid area is kept: the root view, or for old-style
// windows and windows without one the native window's own view.
tp::NativeView* updateTarget(WindowRef window, tp::NativeView* root, uint32 style)
{
    if (root && !(style & UWindow::kOldStyle))
        return root;
    return tp::getRootView(window);
}

tp::FloatRect toFloatRect(const URect& rect)
{
    return {float(rect.left), float(rect.top), float(rect.getWidth()), float(rect.getHeight())};
}

// Marks the rectangle of a window's update target invalid (needs display)
// or valid; false without a native window or target.
bool markNeedsDisplay(WindowRef window, tp::NativeView* root, uint32 style, const URect& rect, bool needed)
{
    if (!window)
        return false;
    tp::NativeView* target = updateTarget(window, root, style);
    if (!target)
        return false;
    tp::setViewNeedsDisplayInRect(target, toFloatRect(rect), needed);
    return true;
}

}  // namespace

bool UWindow::drawBackground(const URect& rect)
{
    if (!windowRef)
        return false;
    if (style & kTransparent)
        return true;
    if (style & kThemeBackground)
    {
        UPoint offset;
        if (UDrawDevice* device = getDrawDevice(offset))
        {
            UDrawDevice::fillThemeBackground(device, rect);
            device->release();
        }
    }
    else
    {
        UDrawPort port(this);
        port.eraseRect(rect);
    }
    return true;
}

bool UWindow::invalidate(const URect& rect)
{
    return markNeedsDisplay(windowRef, rootView, style, rect, true);
}

bool UWindow::validate(const URect& rect)
{
    return markNeedsDisplay(windowRef, rootView, style, rect, false);
}

void UWindow::redrawWindow(bool)
{
    if (rootView)
    {
        if (state & kDrawingDeferred)
            return;
        if (style & kOldStyle)
        {
            if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
                handler->flushRedrawEvents();
        }
        else
            tp::renderView(rootView);
        return;
    }
    if (!windowRef || !isVisible())
        return;
    UController* app = UController::getController();
    if (!(state & kDrawn) && !(style & kNoFocusOnFront) && isFrontWindow())
    {
        if (!focusView)
            setFocusView(getFirstFocusCandidate());
        if (app)
            app->activateWindow(this);
    }
    if (state & kDrawingDeferred)
        return;
    URect area;
    beginUpdate(area);
    if (area.getWidth() <= 0 || area.getHeight() <= 0 || !drawDevice)
    {
        state |= kDrawn;
        endUpdate();
        return;
    }
    drawDevice->setClipRect(area);
    if (style & kThemeBackground)
    {
        URect painted(area);
        // An added window paints the frame of its content when the update
        // reaches beyond it.
        if (isKindOf("UAddedWindow"))
            if (UView* first = getFirstSubView(); first && !first->getFrame().rectInside(area))
                painted = first->getFrame();
        UDrawDevice::fillThemeBackground(drawDevice, painted);
    }
    else if (!(style & kTransparent))
    {
        UDrawPort port(this);
        port.eraseRect(area);
    }
    drawWindow(area);
    endUpdate();
}

void UWindow::beginUpdate(URect& rect)
{
    rect = URect(0, 0, 0, 0);
    if (!windowRef)
        return;
    UPoint offset;
    // The screen is made on demand or given an extra reference; endUpdate
    // gives it back.
    UDrawDevice* screen = getDrawDevice(offset);
    if (!screen)
        return;
    const tp::ShortRect port = tp::getWindowPortBounds(windowRef);
    tp::PixelRegion region = tp::getViewDirtyRegion(updateTarget(windowRef, rootView, style));
    region.intersect(tp::IntRect{port.left, port.top, port.right, port.bottom});
    if (region.isEmpty())
        return;
    const tp::IntRect bounds = region.bounds();
    rect = URect(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void UWindow::endUpdate()
{
    if (!windowRef)
        return;
    // The update region is drawn: it is valid again.
    if (tp::NativeView* target = updateTarget(windowRef, rootView, style))
        tp::setViewNeedsDisplay(target, false);
    if (drawDevice)
        drawDevice->release();
}

namespace {

// Runs a mouse operation of the window with the controller's mouse tracking
// suspended; false without running it in a nested dispatch (tracking is
// suspended already: the views had the event).
template <typename Operation>
bool whileTrackingSuspended(Operation operation)
{
    UController* app = UController::getController();
    if (app && app->isMouseTrackingSuspended())
        return false;
    if (app)
        app->suspendMouseTracking(true);
    const bool handled = operation();
    if (app)
        app->suspendMouseTracking(false);
    return handled;
}

}  // namespace

bool UWindow::onMouseDown(const UPoint& where)
{
    // A click the views leave (or one in a nested dispatch, which skips
    // them) may move or resize the window.
    const bool handled = whileTrackingSuspended([&] {
        // The skin's switch handlers hear of the click, when mouse events
        // reach them at all.
        if (UIEventCollection* events = UIEventCollection::getGlobal(); events && events->mouseDispatch)
            events->onMouseDown(this, where);
        // A click elsewhere ends the editing in place.
        if (UController* app = UController::getController())
            if (UView* edited = UController::getEditView())
            {
                UPoint inEdited(where);
                localToGlobal(inEdited);
                edited->globalToLocal(inEdited);
                if (!edited->containsPoint(inEdited))
                    app->endEditView(nullptr);
            }
        if (UController::getEventMouseButtons() == 4)
            return onSecondaryClick(where);
        return UView::onMouseDown(where);
    });
    if (handled)
        return true;
    UWindowMover* mover = UWindowMover::getMover();
    return mover && UController::getCurrentMouseButtons() != 0 && mover->onMouseDown(this);
}

bool UWindow::onSecondaryClick(const UPoint& where)
{
    // Views that take secondary clicks themselves get it like a primary one.
    UPoint point(where);
    for (UView* view = findSubViewAt(where, false); view && view != this;)
    {
        view->parentToLocal(point);
        if (view->getFlags() & kSecondaryClicks)
        {
            UView::onMouseDown(where);
            return true;
        }
        UView* next = view->findSubViewAt(point, false);
        if (next == view)
            break;
        view = next;
    }
    UView* deepest = findSubViewAt(where, true);
    if (controller)
    {
        auto* message = new FMessage("RightMouseClick");
        message->setObjectAttr("Window", this, 0);
        message->setObjectAttr("MouseView", deepest, 0);
        UPoint origin(0, 0);
        localToGlobal(origin);
        message->setObjectAttr("Position", new UPoint(origin), 1);
        const int32 answer = controller->notify(message);
        message->release();
        if (answer == 1)
            return true;
    }
    UContextMenu menu("Popup Menu", this);
    return menu.popup(deepest);
}

bool UWindow::onMouseUp(const UPoint& where)
{
    if (UIEventCollection* events = UIEventCollection::getGlobal(); events && events->mouseDispatch)
        events->onMouseUp(this, where);
    if (UWindowMover* mover = UWindowMover::getMover(); mover && (style & kMovedByContent))
        mover->endMove(this);
    return whileTrackingSuspended([&] { return UView::onMouseUp(where); });
}

bool UWindow::onMouseMove(const UPoint& where)
{
    if (UIEventCollection* events = UIEventCollection::getGlobal(); events && events->mouseDispatch)
        events->onMouseMove(this, where);
    UWindowMover* mover = UWindowMover::getMover();
    if (!mover || !(style & kMovedByContent))
        return false;
    if (UController::getCurrentMouseButtons() != 0)
    {
        mover->trackMove(this);
        return true;
    }
    mover->endMove(this);
    return false;
}

bool UWindow::onMouseEnter()
{
    UWindowMover* mover = UWindowMover::getMover();
    if (!mover)
        return false;
    if ((style & kMovedByContent) && UController::getMouseButtons() == 1)
        return true;
    UPoint where;
    UController::getMouseLocation(where);
    globalToLocal(where);
    return mover->canResize(this, where);
}

bool UWindow::onMouseLeave()
{
    UWindowMover* mover = UWindowMover::getMover();
    return !(mover && (style & kMovedByContent) && UController::getMouseButtons() == 1);
}

bool UWindow::onKeyDown(const UKeyCode& key)
{
    constexpr uint8 kHelpKey = 40;
    if (key.virtualKey == kHelpKey && (key.modifiers == 0 || key.modifiers == 7) && helpTopic.length() > 0)
        if (UOnlineHelp* help = UOnlineHelp::getOnlineHelp())
        {
            help->openTopic(helpTopic.text());
            return true;
        }
    if (UView* content = getContentBaseView())
    {
        UKeyCode copy(key);
        return content->onKeyDown(copy);
    }
    return UView::onKeyDown(key);
}

bool UWindow::onKeyUp(const UKeyCode& key)
{
    if (UView* content = getContentBaseView())
        return content->onKeyUp(key);
    return UView::onKeyUp(key);
}

UView* UWindow::getContentBaseView() const
{
    UView* first = getFirstSubView();
    return first && countSubViews() == 1 && first->isKindOf("UBaseView") ? first : nullptr;
}

void UWindow::onFocusLost() {}

bool UWindow::setProxyPath(const FNPath* path)
{
    // The icon of a bundle: the PNG its Info.plist names in
    // Contents/Resources. Without an icon the window stays as it is.
    if (!windowRef || !path)
        return false;
    const std::string iconFile = UBundleInfo::iconFileOf(*path);
    if (iconFile.empty())
        return false;
    std::shared_ptr<tp::DrawImage> image = tp::loadIconFile(iconFile, kProxyIconSide);
    return image && tp::setWindowIcon(windowRef, std::move(image)) == tp::noErr;
}

// ---- name, frame and geometry ------------------------------------------------------

void UWindow::setName(const char* text)
{
    UView::setName(text);
    if (windowRef)
        tp::setWindowTitle(windowRef, name.text());
    if (parentWindow)
        parentWindow->tellMenuBars(this, &UMenuBar::updateWindowTitle);
    notifyController(controller, "MsgWindowTitle", this);
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->changed(1);
}

// Window geometry and stored window state: UWindowGeometry.cpp.

bool UWindow::onMoved()
{
    syncFrame();
    return true;
}

void UWindow::onResizeStart()
{
    notifyController(controller, "MsgWindowSizeStart");
}

void UWindow::onResizeEnd()
{
    notifyController(controller, "MsgWindowSizeEnd");
}

void UWindow::arrangeChildWindows(bool, CmLinkedList*) {}

// Window messages, closing and child windows: UWindowClosing.cpp.

// ---- members ------------------------------------------------------------------------

void UWindow::setController(IController* newController)
{
    if (newController)
        newController->addRef();
    if (controller)
        controller->release();
    controller = newController;
}

void UWindow::setFocusController(IController* newFocus)
{
    if (newFocus == controller)
        newFocus = nullptr;
    if (newFocus == focusController)
        return;
    if (focusController)
    {
        auto* reset = new FMessage("ResetControllerFocus");
        focusController->notify(reset);
        reset->release();
    }
    focusController = newFocus;
    IController* told = focusController ? focusController : controller;
    if (told)
    {
        auto* set = new FMessage("SetControllerFocus");
        told->notify(set);
        set->release();
    }
}

void UWindow::setModified(bool modified)
{
    if (windowRef)
        tp::setWindowModified(windowRef, modified);
}

void UWindow::setZoomable(bool zoomable)
{
    if (zoomable)
        style |= kZoomBox;
    else
        style &= ~uint32(kZoomBox);
}

void UWindow::setShape(IWindowShape* newShape)
{
    IWindowShape* old = shape;
    shape = newShape;
    if (shape)
    {
        shape->addRef();
        shape->apply(this);
    }
    else if (old)
    {
        auto* plain = new UWindowShape;
        plain->apply(this);
        plain->release();
    }
    if (old)
        old->release();
}

void UWindow::setBackground(const UBrush& brush)
{
    background = brush;
    state |= kBackgroundValid;
}

void UWindow::setOpacity(float alpha)
{
    opacity = alpha;
    if (windowRef)
        tp::setWindowAlpha(windowRef, alpha);
}

UView* UWindow::getFocusView()
{
    if (!focusView)
        return nullptr;
    if (focusView == this || findSubView(isViewPredicate, focusView, true))
        return focusView;
    focusView = nullptr;
    return nullptr;
}

void UWindow::setFocusView(UView* view)
{
    focusView = view;
}

void UWindow::setMenuBar(UMenuBar* bar)
{
    if (bar == menuBar)
        return;
    if (menuBar)
    {
        menuBar->uninstall();
        menuBar->release();
    }
    menuBar = bar;
    if (menuBar)
    {
        menuBar->addRef();
        menuBar->install(this);
    }
}

void UWindow::setHelpTopic(const char* topic)
{
    helpTopic = topic ? topic : "";
}

void UWindow::getMousePosition(UPoint& position)
{
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->getGlobalMousePosition(position, this);
}

bool UWindow::isOrContainsKindOf(const char* className)
{
    if (isKindOf(className))
        return true;
    UView* first = getFirstSubView();
    return first && first->isKindOf(className);
}

bool UWindow::containsGlobalPoint(const UPoint& point)
{
    return isVisible() && !isMinimized() && frame.pointInside(point);
}

bool UWindow::isNamed(const char* text)
{
    return name.compare(text ? text : "") == 0;
}

// ---- IWindow ----------------------------------------------------------------------------

void UWindow::setVisible(bool visible)
{
    if (visible)
        show();
    else
        hide();
}

void UWindow::select()
{
    bringToFront();
}

void UWindow::setTitle(const char* title)
{
    setName(title);
}

void UWindow::getTitle(FString& title)
{
    title = name;
}

bool UWindow::tryClose()
{
    return requestClose();
}

void UWindow::refresh(bool now)
{
    redrawWindow(now);
}

void UWindow::setWindowState(int32 windowState)
{
    switch (windowState)
    {
    case 1:
        setMinimized(true);
        break;
    case 2:
        setMaximized(true);
        break;
    case 0:
        if (isMaximized())
            setMaximized(false);
        if (state & kMinimized)
            setMinimized(false);
        break;
    default:
        break;
    }
}

void UWindow::makeTopLevel()
{
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->addChildWindow(this);
}

void UWindow::setParentWindow(FUnknown* parent)
{
    if (!parent)
        return;
    void* object = nullptr;
    // The zero identifier answers the framework object itself, borrowed.
    if (parent->queryInterface(FUID().bytes(), &object) != 0 || !object)
        return;
    auto* candidate = static_cast<CmObject*>(object);
    if (candidate->isKindOf("UWindow"))
        static_cast<UWindow*>(candidate)->addChildWindow(this);
}

IValue* UWindow::findControllerObject(const char* valueName)
{
    if (!controller || !valueName)
        return nullptr;
    UValue* value = controller->findValue(valueName);
    return value ? toIValue(value) : nullptr;
}

// ---- process-wide values ---------------------------------------------------------------

void UWindow::setLiveResize(bool on)
{
    liveResize = on;
    UDesktop* desktop = UDesktop::getDesktop();
    if (!desktop)
        return;
    for (int32 index : {UDesktop::kDocumentPlane, UDesktop::kPanelPlane, UDesktop::kModalPlane})
    {
        CmLinkedList* windows = desktop->getPlane(index)->getWindowList();
        if (!windows)
            continue;
        for (int32 i = 0; i < windows->getCount(); ++i)
        {
            auto* window = static_cast<UWindow*>(windows->at(i));
            if (!(window->getStyle() & kResizable) || !window->getWindowRef())
                continue;
            if (on)
                tp::changeWindowAttributes(window->getWindowRef(), tp::kWindowLiveResizeAttribute, 0);
            else
                tp::changeWindowAttributes(window->getWindowRef(), 0, tp::kWindowLiveResizeAttribute);
        }
    }
}

bool UWindow::isLiveResize()
{
    return liveResize;
}

void UWindow::setCloseDuringModal(bool on)
{
    closeDuringModal = on;
}

bool UWindow::isCloseDuringModal()
{
    return closeDuringModal;
}

void UWindow::setMinimizeChildren(bool on)
{
    minimizeChildren = on;
}

bool UWindow::isMinimizeChildren()
{
    return minimizeChildren;
}

void UWindow::applyTransparency(UWindow*, const char* colorName)
{
    // The colour is looked up only: nothing on this platform takes a
    // window-wide transparency from it.
    UScheme* scheme = UScheme::getDefaultScheme();
    UColor color;
    if (scheme && colorName)
        scheme->findSkinColor(colorName, color);
}

// ---- the drawing lock ---------------------------------------------------------------------

UWindow::DrawingDeferrer::DrawingDeferrer(UWindow* deferred) : window(deferred)
{
    if (window)
    {
        wasDeferred = window->isDrawingDeferred();
        window->setDrawingDeferred(true);
    }
}

namespace {
UWindow* windowOfView(UView* view)
{
    UView* top = view ? view->getWindow() : nullptr;
    return top && top->isKindOf("UWindow") ? static_cast<UWindow*>(top) : nullptr;
}
}  // namespace

UWindow::DrawingDeferrer::DrawingDeferrer(UView* view) : DrawingDeferrer(windowOfView(view)) {}

UWindow::DrawingDeferrer::~DrawingDeferrer()
{
    if (!window)
        return;
    window->setDrawingDeferred(wasDeferred);
    if (!wasDeferred)
        window->redrawWindow(true);
}
