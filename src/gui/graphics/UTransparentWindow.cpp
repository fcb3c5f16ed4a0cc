#include "gui/graphics/UTransparentWindow.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPhysicalDrawDevice.h"
#include "gui/views/UCarbonEventHandler.h"
#include "platform/draw/DrawContext.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/OverlayWindows.h"

namespace tp = tw::platform;

namespace {

// Click-through overlay: ignores clicks, never activates, not in the window cycle.
constexpr uint32 kTransparentAttributes =
    tp::kWindowIgnoreClicksAttribute | tp::kWindowNoActivatesAttribute | tp::kWindowDoesNotCycleAttribute;
// An ordinary window of the overlay class.
constexpr uint32 kOpaqueAttributes = tp::kWindowCompositingAttribute | tp::kWindowAsyncDragAttribute;
// Select as layer, move together, layer together, shared activation, hide on collapse.
constexpr uint32 kOverlayGroupAttributes = 31;

constexpr std::array<tp::EventTypeSpec, 2> kHostEvents{{
    {tp::kEventClassWindow, tp::kEventWindowCollapsing},
    {tp::kEventClassWindow, tp::kEventWindowExpanded},
}};

// The host's collapse hides the overlay, its expansion shows it again; the
// host's own handlers still run.
tp::EventStatus onHostEvent(tp::EventHandlerCallRef, tp::EventRef event, void* userData)
{
    auto* overlay = static_cast<UTransparentWindow*>(userData);
    if (WindowRef native = overlay->getWindowRef())
    {
        if (event->getKind() == tp::kEventWindowCollapsing)
            tp::hideWindow(native);
        else if (event->getKind() == tp::kEventWindowExpanded)
            tp::showWindow(native);
    }
    return tp::eventNotHandledErr;
}

}  // namespace

UTransparentWindow::UTransparentWindow(UView* targetView, uint32 styleFlags, int32)
    : UWindow(targetView ? targetView->getBounds() : URect(0, 0, 0, 0), styleFlags, nullptr), target(targetView)
{
    // The overlay takes the size of what it covers, however small or large.
    sizeLimits = URect(0, 0, std::numeric_limits<int16>::max(), std::numeric_limits<int16>::max());
    if (target)
    {
        UPoint origin(0, 0);
        if (!target->isKindOf("UWindow"))
        {
            URect visible;
            target->getVisibleRect(visible);
            origin.set(visible.left, visible.top);
        }
        target->localToGlobal(origin);
        URect placed(frame);
        placed.offset(origin.h, origin.v);
        URect visibleFrame;
        target->getVisibleFrame(visibleFrame);
        placed.right = placed.left + std::max(visibleFrame.getWidth(), 0);
        placed.bottom = placed.top + std::max(visibleFrame.getHeight(), 0);
        setFrameRect(placed);
    }
    createWindow();
}

UTransparentWindow::UTransparentWindow(const URect& globalFrame, uint32 styleFlags, bool isTransparent)
    : UWindow(globalFrame, styleFlags, nullptr), transparent(isTransparent)
{
    sizeLimits = URect(0, 0, std::numeric_limits<int16>::max(), std::numeric_limits<int16>::max());
    createWindow();
}

UTransparentWindow::~UTransparentWindow()
{
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<UView*>(this));
    // An overlay still waiting for its host leaves the idle handlers.
    if (waitingForHost)
        if (UController* app = UController::getController())
            app->removeIdleHandler(this);
    waitingForHost = false;
    if (windowRef)
    {
        dropDrawDevice();
        rootView = nullptr;  // the content view went with the native window
        tp::releaseWindow(windowRef);
        windowRef = nullptr;
    }
    forgetTarget();
    if (scrollView)
        scrollView->removeDependent(this);
    scrollView = nullptr;
    leaveHostGroup();
    if (group)
        tp::releaseWindowGroup(group);
    group = nullptr;
    forgetHost();
}

bool UTransparentWindow::isA(const char* name) const
{
    return name && std::strcmp(name, "UTransparentWindow") == 0;
}

bool UTransparentWindow::isKindOf(const char* name) const
{
    return UTransparentWindow::isA(name) || UWindow::isKindOf(name);
}

// ---- the native window -----------------------------------------------------------

bool UTransparentWindow::createWindow()
{
    group = nullptr;
    WindowRef created = nullptr;
    const uint32 attributes = transparent ? kTransparentAttributes : kOpaqueAttributes;
    if (tp::createNewWindow(tp::kOverlayWindowClass, attributes, toNativeRect(frame), &created) != tp::noErr ||
        !created)
        return false;
    windowRef = created;
    if (!transparent)
    {
        if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
            handler->installWindowHandler(this);
        return true;
    }
    tp::NativeView* root = tp::getRootView(created);
    tp::NativeView* content = tp::findViewById(root, tp::kViewWindowContentId);
    rootView = content ? content : root;
    return true;
}

bool UTransparentWindow::show()
{
    if (!transparent || !windowRef)
        return UWindow::show();
    if (target && !attachToHost() && !waitingForHost)
    {
        if (UController* app = UController::getController())
        {
            app->addIdleHandler(this);
            waitingForHost = true;
        }
    }
    setFlag(kShown, true);
    tp::showWindow(windowRef);
    return true;
}

bool UTransparentWindow::attachToHost()
{
    if (group || host)
        return true;
    if (!target)
        return false;
    UView* window = target->getWindow();
    if (!window || !window->isKindOf("UWindow") || window == this)
        return false;
    auto* hostWindow = static_cast<UWindow*>(window);
    WindowRef native = hostWindow->getWindowRef();
    if (!native || !tp::isValidWindow(native))
        return false;

    host = hostWindow;
    hostNative = native;
    scrollView = target->findScrollView();
    if (scrollView)
        scrollView->addDependent(this);
    target->addDependent(this);
    // The host is heard too, so that the overlay learns of its end.
    if (host != target)
        host->addDependent(this);

    if (tp::WindowGroupRef hostGroup = tp::getWindowGroup(native))
    {
        if (tp::WindowGroupRef shared = host->getOverlayGroup())
        {
            tp::setWindowActivationScope(windowRef, tp::WindowActivationScope::None);
            tp::setWindowGroup(windowRef, shared);
            tp::retainWindowGroup(shared);
            group = shared;
        }
        else
        {
            tp::WindowGroupRef created = nullptr;
            tp::createWindowGroup(kOverlayGroupAttributes, &created);
            tp::setWindowGroupParent(created, hostGroup);
            tp::setWindowActivationScope(windowRef, tp::WindowActivationScope::None);
            tp::setWindowGroup(native, created);
            tp::setWindowGroup(windowRef, created);
            host->setOverlayGroup(created);
            group = created;
        }
        host->setOverlayCount(host->getOverlayCount() + 1);
    }
    else
        tp::setWindowActivationScope(windowRef, tp::WindowActivationScope::None);

    tp::installEventHandler(tp::getWindowEventTarget(native), onHostEvent, kHostEvents, this, &hostHandler);
    return true;
}

// ---- following the target ---------------------------------------------------------

void UTransparentWindow::update(CmObject* subject, int32 message)
{
    if (message == 2)
    {
        // Whatever dies first is let go; nothing of it is asked any more.
        if (subject == target)
            forgetTarget();
        if (subject == scrollView)
        {
            scrollView->removeDependent(this);
            scrollView = nullptr;
        }
        if (subject == host)
            forgetHost();
        return;
    }
    if (message != 11 || (subject != target && subject != scrollView))
        return;
    if (FMessenger* messenger = FMessenger::instance())
        messenger->post(static_cast<UView*>(this), new FMessage(kSizeCheckMessage));
    checkSize(true);
}

int32 UTransparentWindow::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Idle"))
    {
        if (attachToHost())
        {
            if (UController* app = UController::getController())
                app->removeIdleHandler(this);
            waitingForHost = false;
        }
        return 1;
    }
    if (message->is(kSizeCheckMessage))
    {
        checkSize(true);
        return 1;
    }
    return 0;
}

void UTransparentWindow::checkSize(bool moveGroup)
{
    if (!target)
        return;
    const URect oldBounds(bounds);
    URect newFrame;
    target->getVisibleFrame(newFrame);
    UPoint origin(0, 0);
    target->localToGlobal(origin);
    newFrame.offset(origin.h - target->getBounds().left, origin.v - target->getBounds().top);
    if (!(newFrame != frame))
        return;
    const bool holdHost = group && moveGroup;
    if (holdHost)
        tp::changeWindowGroupAttributes(group, 0, tp::kWindowGroupAttrMoveTogether);
    UWindow::setFrame(newFrame, true);
    UWindow::onSizeChanged(oldBounds);
    if (holdHost)
        tp::changeWindowGroupAttributes(group, tp::kWindowGroupAttrMoveTogether, 0);
}

// ---- drawing -------------------------------------------------------------------------

bool UTransparentWindow::invalidate(const URect& rect)
{
    if (!transparent)
        return UWindow::invalidate(rect);
    if (tp::NativeView* root = windowRef ? tp::getRootView(windowRef) : nullptr)
    {
        const tp::ShortRect r = toNativeRect(rect);
        tp::setViewNeedsDisplayInRect(root, {float(r.left), float(r.top), float(r.width()), float(r.height())}, true);
    }
    return true;
}

bool UTransparentWindow::validate(const URect& rect)
{
    if (!transparent)
        return UWindow::validate(rect);
    if (tp::NativeView* root = windowRef ? tp::getRootView(windowRef) : nullptr)
    {
        const tp::ShortRect r = toNativeRect(rect);
        tp::setViewNeedsDisplayInRect(root, {float(r.left), float(r.top), float(r.width()), float(r.height())},
                                      false);
    }
    return true;
}

bool UTransparentWindow::drawBackground(const URect& rect)
{
    UDrawPort port(this);
    clearRect(port, rect);
    return true;
}

void UTransparentWindow::clearRect(UDrawPort& port, const URect& rect)
{
    const UTransform2D& transform = port.getTransform();
    const FTypes::Point& scale = transform.getScale();
    const FTypes::Point& offset = transform.getOffset();
    const tw::platform::DrawRect area{double(rect.left) * scale.h + offset.h, double(rect.top) * scale.v + offset.v,
                                      double(rect.right - rect.left) * scale.h,
                                      double(rect.bottom - rect.top) * scale.v};
    UDrawDevice* device = port.getDevice();
    UPhysicalDrawDevice* physical = device ? device->asPhysicalDevice() : nullptr;
    tw::platform::DrawContext* context = physical ? physical->getContext() : nullptr;
    if (!context)
        return;
    context->saveState();
    context->clipToRect(area);
    context->clearRect(area);
    context->restoreState();
}

// ---- letting go -------------------------------------------------------------------------

void UTransparentWindow::forgetTarget()
{
    if (!target)
        return;
    target->removeDependent(this);
    target = nullptr;
}

// Gives the host back its old group with the last overlay; the overlay's own
// share of the group is released by the caller.
void UTransparentWindow::leaveHostGroup()
{
    if (!host)
        return;
    if (hostHandler && tp::isLiveWindow(hostNative))
        tp::removeEventHandler(hostHandler);
    hostHandler = nullptr;
    if (!group || host->getOverlayGroup() != group)
        return;
    const int32 count = host->getOverlayCount() - 1;
    host->setOverlayCount(std::max(count, 0));
    if (count > 0)
        return;
    WindowRef native = host->getWindowRef();
    tp::WindowGroupRef parent = tp::getWindowGroupParent(group);
    if (native && tp::isLiveWindow(native) && parent)
        tp::setWindowGroup(native, parent);
    tp::releaseWindowGroup(group);
    group = nullptr;
    host->setOverlayGroup(nullptr);
}

void UTransparentWindow::forgetHost()
{
    if (!host)
        return;
    if (host != target)
        host->removeDependent(this);
    // A host that ends takes its overlay fields along (and, normally, its
    // native window with the handler on it); only the overlay's share of the
    // group is left.
    if (hostHandler && tp::isLiveWindow(hostNative))
        tp::removeEventHandler(hostHandler);
    host = nullptr;
    hostNative = nullptr;
    hostHandler = nullptr;
}
