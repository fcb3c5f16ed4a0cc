#include "frame/UController.h"

#include <atomic>
#include <thread>

#include "containers/CmLinkedList.h"
#include "core/FDependencies.h"
#include "core/FMessenger.h"
#include "frame/UMenuBar.h"
#include "io/FNPath.h"

namespace {

std::atomic<UController*> theController{nullptr};

// Static initialisation runs on the main thread; the controller's
// constructor records it again.
std::thread::id mainThread = std::this_thread::get_id();

FString& title()
{
    static FString text("Uninitialized");
    return text;
}

FString& name()
{
    static FString text;
    return text;
}

bool popupMenuActive = false;

}  // namespace

UController::UController(int32 applicationKind) : kind(applicationKind)
{
    // TODO: kind 3 (hosted) takes the bundle from the host once the platform
    // start-up of the application frame exists.
    kind = kind == 3 ? 3 : 1;
    mainThread = std::this_thread::get_id();
    theController.store(this);
}

UController::~UController()
{
    UController* self = this;
    theController.compare_exchange_strong(self, nullptr);
    if (menuBar) {
        menuBar->uninstall();
        menuBar->release();
    }
    if (pendingMenuBars)
        pendingMenuBars->release();
    if (idleHandlers)
        idleHandlers->release();
    if (trackingViews)
        trackingViews->release();
}

void UController::addIdleHandler(CmObject* handler)
{
    if (!handler)
        return;
    if (!idleHandlers) {
        idleHandlers = new CmLinkedList();
        idleHandlers->setOwnership(CmContainer::kNotOwned);
    }
    if (!idleHandlers->contains(handler))
        idleHandlers->add(handler);
}

void UController::removeIdleHandler(CmObject* handler)
{
    if (idleHandlers && handler)
        idleHandlers->remove(handler);
}

int32 UController::countIdleHandlers() const
{
    return idleHandlers ? idleHandlers->getCount() : 0;
}

CmObject* UController::clone() const
{
    // There is one controller per process: it cannot be copied.
    return nullptr;
}

UController* UController::getController()
{
    return theController.load();
}

bool UController::isQuitRequested()
{
    UController* controller = theController.load();
    return controller && controller->quitRequested;
}

void UController::requestQuit()
{
    // TODO: the main loop asks UApplication::canQuit before it ends.
    quitRequested = true;
}

bool UController::isMainThread()
{
    return std::this_thread::get_id() == mainThread;
}

UMenuBar* UController::getMenuBar()
{
    UController* controller = theController.load();
    return controller ? controller->menuBar : nullptr;
}

int32 UController::setMenuBar(UMenuBar* bar)
{
    if (bar == menuBar)
        return 1;
    UMenuBar* old = menuBar;
    if (bar)
        bar->addRef();
    menuBar = bar;
    if (old) {
        old->uninstall();
        if (pendingMenuBars)
            pendingMenuBars->remove(old);
        old->release();
        // The user sees a bar at once when one replaces another.
        if (menuBar)
            menuBar->install(nullptr);
    }
    return 1;
}

void UController::invalidateMenuBar(UMenuBar* bar)
{
    if (!bar)
        bar = menuBar;
    if (!bar || (bar->getFlags() & UMenuBar::kUpdatePending) != 0)
        return;
    bar->setFlags(bar->getFlags() | UMenuBar::kUpdatePending);
    if (!pendingMenuBars) {
        pendingMenuBars = new CmLinkedList();
        pendingMenuBars->setOwnership(CmContainer::kNotOwned);
    }
    pendingMenuBars->add(bar);
}

bool UController::isPopupMenuActive()
{
    return popupMenuActive;
}

void UController::setPopupMenuActive(bool state)
{
    popupMenuActive = state;
}

const FString& UController::getApplicationTitle()
{
    return title();
}

void UController::setApplicationTitle(const char* text)
{
    title() = text ? text : "";
}

const FString& UController::getApplicationName()
{
    return name();
}

void UController::setApplicationName(const char* text)
{
    name() = text ? text : "";
}

FNPath& UController::getContentsFolder()
{
    static FNPath* folder = [] {
        auto* path = new FNPath;
        // TODO: the platform start-up of the application frame fills it from
        // the bundle; until then the standard Contents location stands.
        path->setLocation(FNPath::kContentsFolder, nullptr, false);
        return path;
    }();
    return *folder;
}

void UController::processPending()
{
    if (FDependencies* dependencies = FDependencies::instance())
        dependencies->deliverDeferredChanges();
    if (FMessenger* messenger = FMessenger::instance())
        messenger->processMessages();
    // The bars marked for a rebuild during the pass are rebuilt once each.
    UController* controller = theController.load();
    while (controller && controller->pendingMenuBars && !controller->pendingMenuBars->isEmpty())
        static_cast<UMenuBar*>(controller->pendingMenuBars->removeFirst())->update();
}
