#include "gui/graphics/UChildWindow.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UHIView.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/ChildWindows.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/OverlayWindows.h"

namespace tp = tw::platform;

namespace {

// The own window: compositing, no shadow, the standard handler.
constexpr uint32 kOwnWindowAttributes =
    tp::kWindowCompositingAttribute | tp::kWindowNoShadowAttribute | tp::kWindowStandardHandlerAttribute;
// Select as layer, move together, layer together, shared activation, hide on collapse.
constexpr uint32 kChildGroupAttributes = 31;

constexpr std::array<tp::EventTypeSpec, 1> kHostClosedEvents{{{tp::kEventClassWindow, tp::kEventWindowClosed}}};

constexpr std::array<tp::EventTypeSpec, 2> kActivationEvents{{
    {tp::kEventClassWindow, tp::kEventWindowActivated},
    {tp::kEventClassWindow, tp::kEventWindowDeactivated},
}};

int16 toShort(int32 value)
{
    return int16(std::clamp<int32>(value, std::numeric_limits<int16>::min(), std::numeric_limits<int16>::max()));
}

// The own window's activation is the host's too; the event goes on to the
// window's other handlers.
tp::EventStatus onOwnWindowActivation(tp::EventHandlerCallRef, tp::EventRef event, void* userData)
{
    auto* child = static_cast<UChildWindow*>(userData);
    WindowRef host = child->getHostWindow();
    if (tp::isLiveWindow(host))
        tp::activateWindow(host, event->getKind() == tp::kEventWindowActivated);
    return tp::eventNotHandledErr;
}

tp::EventStatus onHostClosed(tp::EventHandlerCallRef, tp::EventRef, void* child)
{
    static_cast<UChildWindow*>(child)->letGoOfHost();
    return tp::eventNotHandledErr;
}

}  // namespace

UChildWindow::UChildWindow(WindowRef host, const URect& frameRect, uint32 styleFlags, const char* windowName)
    : UWindow(frameRect, styleFlags, windowName)
{
    if (host && tp::isLiveWindow(host))
        hostContentView = tp::findViewById(tp::getRootView(host), tp::kViewWindowContentId);
    setFlag(kShown, true);
    size = UPoint(frame.getWidth(), frame.getHeight());
    // A host that is not a window leaves the child without one: it shows
    // nothing and its operations on the native window do nothing.
    if (!host || !tp::isLiveWindow(host))
        return;

    windowClass = tp::getWindowClass(host);
    windowAttributes = tp::getWindowAttributes(host);
    WindowRef inUse = host;
    if (ownWindowForm())
    {
        tp::ShortRect hostContent;
        tp::getWindowBounds(host, tp::kWindowContentRgn, hostContent);
        tp::ShortRect placed;
        placed.left = toShort(frame.left + hostContent.left);
        placed.top = toShort(frame.top + hostContent.top);
        placed.right = std::max(toShort(frame.right + hostContent.left), placed.left);
        placed.bottom = std::max(toShort(frame.bottom + hostContent.top), placed.top);
        WindowRef own = nullptr;
        if (tp::createNewWindow(tp::kOverlayWindowClass, kOwnWindowAttributes, placed, &own) != tp::noErr || !own)
            return;
        hostWindow = host;
        tp::createWindowGroup(kChildGroupAttributes, &ownGroup);
        tp::setWindowGroupParent(ownGroup, tp::getWindowGroup(host));
        tp::setWindowActivationScope(own, tp::WindowActivationScope::All);
        tp::setWindowGroup(own, ownGroup);
        tp::setWindowGroup(host, ownGroup);
        windowClass = tp::kOverlayWindowClass;
        windowAttributes = kOwnWindowAttributes;
        inUse = own;
    }
    windowRef = inUse;
    embeddingHost = host;
    tp::installEventHandler(tp::getWindowEventTarget(host), onHostClosed, kHostClosedEvents, this,
                            &hostClosedHandler);
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->installWindowHandler(this);
    if (!isCompositing())
        style |= kOldStyle;
    if (ownWindowForm() && rootView)
        tp::setLayoutBindings(rootView, {tp::kHILayoutBindTop, tp::kHILayoutBindLeft, tp::kHILayoutBindBottom,
                                         tp::kHILayoutBindRight});
    embeddedView = rootView;
    if (embeddedView && !(style & kRootNotEmbedded))
    {
        if (isCompositing())
        {
            // The own window's tree lies in its own content view; the
            // embedded form's in the host's.
            tp::NativeView* parent =
                ownWindowForm() ? tp::findViewById(tp::getRootView(inUse), tp::kViewWindowContentId) : hostContentView;
            tp::addSubview(parent, embeddedView);
        }
        else
        {
            tp::NativeView* rootControl = tp::getRootControl(inUse);
            if (!rootControl)
                tp::createRootControl(inUse, &rootControl);
            tp::addSubview(rootControl, embeddedView);
        }
    }
    syncBounds();
    syncFrame();
    if (ownWindowForm())
        tp::installEventHandler(tp::getWindowEventTarget(inUse), onOwnWindowActivation, kActivationEvents, this,
                                &activationHandler);
    if (UController* app = UController::getController())
        app->showDocumentWindow(this);
}

UChildWindow::~UChildWindow()
{
    UView::detached(this);
    if (UDesktop* desktop = UDesktop::getDesktop())
        if (UWindowPlane* plane = desktop->getDocumentPlane(); plane && plane->indexOfSubView(this) >= 0)
            plane->removeSubView(this);  // the plane's reference is ours to drop: we are going already

    if (hostClosedHandler && tp::isLiveWindow(embeddingHost))
        tp::removeEventHandler(hostClosedHandler);
    hostClosedHandler = nullptr;
    // The window in use: the own window, or the host's (windowRef lets go of it on close).
    WindowRef inUse = ownWindowForm() ? windowRef : embeddingHost;
    const bool windowLives = inUse && tp::isLiveWindow(inUse);
    if (embeddedView)
    {
        // The root view's handler sits on the window in use, which outlives
        // the view here: it is taken off while the window is still there.
        auto* hiView = static_cast<UHIView*>(tp::getViewInstanceData(embeddedView));
        if (hiView && hiView->getWindowHandler() && windowLives)
            tp::removeEventHandler(hiView->getWindowHandler());
        tp::removeFromSuperview(embeddedView);
        // The creation reference is the window's whether or not the view
        // was still placed (a vanished host took its own reference along).
        tp::releaseView(embeddedView);
        embeddedView = nullptr;
        rootView = nullptr;
    }
    if (oldStyleHandler)
    {
        if (windowLives)
            tp::removeEventHandler(oldStyleHandler);
        oldStyleHandler = nullptr;
    }
    if (ownWindowForm() && windowRef)
    {
        if (windowLives && activationHandler)
            tp::removeEventHandler(activationHandler);
        tp::releaseWindow(windowRef);
        if (ownGroup)
        {
            // The host goes back to the group it was in before.
            tp::WindowGroupRef parent = tp::getWindowGroupParent(ownGroup);
            if (tp::isLiveWindow(hostWindow) && parent && tp::getWindowGroup(hostWindow) == ownGroup)
                tp::setWindowGroup(hostWindow, parent);
            tp::releaseWindowGroup(ownGroup);
        }
    }
    ownGroup = nullptr;
    activationHandler = nullptr;
    // The host's window is left alone.
    windowRef = nullptr;
}

void UChildWindow::letGoOfHost()
{
    // The host's window and everything on it are still whole here; its
    // handlers (this one among them) go with it.
    hostClosedHandler = nullptr;
    if (!ownWindowForm())
    {
        if (embeddedView)
        {
            auto* hiView = static_cast<UHIView*>(tp::getViewInstanceData(embeddedView));
            if (hiView && hiView->getWindowHandler())
                tp::removeEventHandler(hiView->getWindowHandler());
            tp::removeFromSuperview(embeddedView);  // the window keeps its own reference
        }
        removeOldStyleHandler();
        dropDrawDevice();
        windowRef = nullptr;
    }
    hostContentView = nullptr;
    hostWindow = nullptr;
    embeddingHost = nullptr;
}

bool UChildWindow::isA(const char* name) const
{
    return name && std::strcmp(name, "UChildWindow") == 0;
}

bool UChildWindow::isKindOf(const char* name) const
{
    return UChildWindow::isA(name) || UWindow::isKindOf(name);
}

bool UChildWindow::isCompositing() const
{
    return (windowAttributes & tp::kWindowCompositingAttribute) != 0;
}

bool UChildWindow::show()
{
    const bool shown = UWindow::show();
    if (ownWindowForm() && windowRef)
        tp::showWindow(windowRef);
    if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
        handler->retainIdleTimer();
    return shown;
}

int32 UChildWindow::notify(FMessage* message)
{
    if (message && message->is("WindowInvalidation"))
    {
        invalidateAll();
        return 1;
    }
    return UWindow::notify(message);
}

void UChildWindow::close()
{
    // The embedded form's native window is the host's: closing the child must
    // not hide it, so the window lets go of it first.
    if (!ownWindowForm())
        windowRef = nullptr;
    UWindow::close();
}

bool UChildWindow::setContentSize(int32 width, int32 height)
{
    if (width == size.h && height == size.v)
        return true;
    const int32 dw = width - size.h;
    const int32 dh = height - size.v;
    UView::setFrame(URect(bounds.left, bounds.top, bounds.left + width, bounds.top + height), true);
    if (windowRef && (ownWindowForm() || (!(style & kRootNotEmbedded) && !isCompositing())))
    {
        UPoint current;
        getSize(current);
        setSize(UPoint(current.h + dw, current.v + dh));
    }
    if (rootView)
    {
        if (style & kRootNotEmbedded)
            if (tp::NativeView* super = tp::getSuperview(rootView))
            {
                const tp::FloatRect f = tp::getViewFrame(super);
                tp::setViewFrame(super, {f.x, f.y, float(width), float(height)});
            }
        const tp::FloatRect f = tp::getViewFrame(rootView);
        tp::setViewFrame(rootView, {f.x, f.y, float(width), float(height)});
    }
    syncFrame();
    syncBounds();
    invalidateAll();
    if (ownWindowForm() && tp::isLiveWindow(hostWindow))
    {
        tp::ShortRect content;
        if (tp::getWindowBounds(hostWindow, tp::kWindowContentRgn, content) == tp::noErr)
            tp::sizeWindow(hostWindow, toShort(content.width() + dw), toShort(content.height() + dh));
    }
    if (rootView)
        tp::reshapeViewStructure(rootView);
    size = UPoint(width, height);
    return true;
}
