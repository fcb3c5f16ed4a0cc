/*
 * Runs the main loop of the user-interface thread and keeps the one controller reachable through
 * theController, which static functions such as processPending load on each call and which may be
 * null. runEventLoop repeats processPending, which goes on to passPending: one pass of the event
 * handler, the deferred changes and messages, then the queued menu bars, with exceptions caught
 * and reported. Once quitRequested ends the passes, the application and the windows may still
 * refuse, unless forcedQuit is set. Requests to install or rebuild a menu bar wait in
 * pendingInstall and pendingMenuBars for the end of a pass.
 */
#include "frame/UController.h"

#include <atomic>
#include <thread>

#include "core/CmString.h"
#include "core/FDependencies.h"
#include "core/FException.h"
#include "core/FHostClasses.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UApplication.h"
#include "frame/UMenuBar.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/graphics/UColorSpace.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UAlert.h"
#include "gui/views/UCarbonEventHandler.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UDialog.h"
#include "gui/views/UToolTipCollection.h"
#include "platform/system/StopSignals.h"
#include "platform/window/AppleEvents.h"

constinit const FUID IPlatform::iid(0x759BEAA7, 0x51174612, 0xAC736F59, 0x458878A3);
constinit const FUID IPlatform2::iid(0x1BC82887, 0x0EE84A33, 0x8981D81E, 0x7B58EC93);

namespace {

UTranslatableString kTextUnknownException("Unknown exception. You should save your work and relaunch the program.");

// The generic alert is shown this often per run; later exceptions of the
// kind pass silently.
constexpr int32 kUnknownExceptionAlerts = 5;

std::atomic<UController*> theController{nullptr};
// Static initialisation runs on the main thread; the constructor records
// the thread that made the controller again.
std::thread::id mainThread = std::this_thread::get_id();
int32 unknownExceptionAlerts = 0;
// While the desktop closes every window for quitting.
bool closingAllWindows = false;
bool flushSuppressed = false;

FUnknown* providePlatform()
{
    // Looked up at the time of the call, so the function can be registered before a controller
    // exists; it answers null until then.
    UController* controller = theController.load();
    return controller ? controller->asIPlatform() : nullptr;
}

void offerPlatform()
{
    FHostClasses::addClass(IPlatform::iid, providePlatform);
}

void offerPlatform2()
{
    FHostClasses::addClass(IPlatform2::iid, providePlatform);
}

// The value itself does not matter: its initialiser runs during static initialisation and queues
// both registrations as start-up functions.
const bool platformOffered = [] {
    addStartupFunction(offerPlatform);
    addStartupFunction(offerPlatform2);
    return true;
}();

void releaseSchemeGlobals()
{
    // The pointers are copied before the globals are cleared, so no global still refers to a
    // scheme while it is released. With A, A and B in the array, the loop releases A at index 0,
    // skips index 1 and releases B at index 2.
    UScheme* schemes[] = {UScheme::getDefaultScheme(), UScheme::getCurrentScheme(), UDialog::getDialogScheme()};
    UScheme::setDefaultScheme(nullptr);
    UScheme::setCurrentScheme(nullptr);
    UDialog::setDialogScheme(nullptr);
    // The globals may hold one scheme several times: each object goes once.
    for (size_t i = 0; i < std::size(schemes); ++i) {
        bool seen = schemes[i] == nullptr;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = schemes[j] == schemes[i];
        if (!seen)
            schemes[i]->release();
    }
}

}  // namespace

UController::UController(int32 applicationKind) : kind(applicationKind == 3 ? 3 : applicationKind)
{
    // Stored before the desktop and the platform start-up, so code they run can already reach the
    // controller through getController.
    theController.store(this);
    mainThread = std::this_thread::get_id();
    idleViews.setOwnership(CmContainer::kNotOwned);
    pendingMenuBars.setOwnership(CmContainer::kNotOwned);
    trackingViews.setOwnership(CmContainer::kNotOwned);
    desktop = new UDesktop;
    if (!initPlatform()) {
        // With the request set from the start, the loop in runEventLoop makes no pass.
        quitRequested = true;
        discardInitializerLists();
    }
    colorSpace = new UColorSpace;  // the global one from now on
    pendingReleases.setOwnership(CmContainer::kOwned);
}

UController::~UController()
{
    // Messages posted to the controller ("triggerMouseMove", notifications)
    // must not reach it after it is gone.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<CmObject*>(this));
    if (cursor)
        cursor->release();
    cursor = nullptr;
    // The terminators run while the menu bar, the desktop and the colour space still exist; those
    // go afterwards.
    runTerminators();
    if (menuBar) {
        menuBar->uninstall();
        menuBar->release();
    }
    menuBar = nullptr;
    removeEventHandlers();
    emptyPendingReleases();
    if (desktop)
        desktop->release();
    desktop = nullptr;
    if (colorSpace)
        colorSpace->release();
    colorSpace = nullptr;
    if (ownsColorSchemes)
        releaseSchemeGlobals();
    UController* self = this;
    // Cleared last, so the steps above still find the controller. The exchange takes effect only
    // when the pointer is this object, so another controller stored in the meantime stays
    // registered.
    theController.compare_exchange_strong(self, nullptr);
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

int32 UController::queryInterface(const uint8* iid, void** obj)
{
    if (obj && (IPlatform::iid.equals(iid) || IPlatform2::iid.equals(iid))) {
        // The face is a member of the controller and lives exactly as long, so the reference is
        // counted on the controller itself.
        addRef();
        *obj = static_cast<IPlatform2*>(&platformFace);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 UController::notify(FMessage* message)
{
    if (!message)
        return 0;
    if (message->is("Notification")) {
        CmObject* text = message->getObjectAttr("Text");
        // The kind is checked before the cast. A notification without a usable text shows nothing
        // but still counts as handled.
        if (text && text->isKindOf("CmString"))
            UAlert::show(static_cast<CmString*>(text)->text());
        return 1;
    }
    if (message->is("triggerMouseMove")) {
        trackMouseAtCurrentPosition();
        return 1;
    }
    return 0;
}

void UController::postNotification(CmObject* receiver, const char* text)
{
    FMessenger* messenger = FMessenger::instance();
    if (!messenger)
        return;
    auto* message = new FMessage("Notification");
    // A null text becomes an empty one, so the receiver finds a CmString under "Text" in either
    // case.
    message->setObjectAttr("Text", new CmString(text ? text : ""), 1);
    messenger->post(receiver, message, false);
}

int32 UController::countUnknownExceptionAlerts()
{
    return unknownExceptionAlerts;
}

void UController::reportException(const FException* exception)
{
    if (exception) {
        UAlert::show(exception->getMessage());
    } else if (unknownExceptionAlerts < kUnknownExceptionAlerts) {
        // Counted before the alert is shown, so another unknown exception that arrives while it is
        // open already sees the higher count.
        ++unknownExceptionAlerts;
        UAlert::show(kTextUnknownException.getText());
    }
    // The exception may have skipped the code that would have switched tracking on again; without
    // this line the mouse could stay untracked.
    mouseTrackingSuspended = false;
}

bool UController::isClosingAllWindows()
{
    return closingAllWindows;
}

// ---- quitting ----------------------------------------------------------------------------------

void UController::requestQuit()
{
    quitRequested = true;
}

void UController::requestForcedQuit()
{
    quitRequested = true;
    forcedQuit = true;
}

bool UController::isQuitRequested()
{
    UController* controller = theController.load();
    return controller && controller->quitRequested;
}

bool UController::isActive()
{
    UController* controller = theController.load();
    return controller && controller->active;
}

bool UController::isMainThread()
{
    return std::this_thread::get_id() == mainThread;
}

void UController::releaseLater(CmObject* object)
{
    if (!object)
        return;
    FLock::Holder hold(releaseLock);
    pendingReleases.add(object);
}

void UController::emptyPendingReleases()
{
    // Each object goes outside the lock: releasing one may queue another.
    for (;;) {
        // The list is looked at afresh in each round, so objects queued by a release go in this
        // same call, which ends only when the list is empty.
        CmObject* object = nullptr;
        {
            FLock::Holder hold(releaseLock);
            if (pendingReleases.isEmpty())
                return;
            object = pendingReleases.removeFirst();
        }
        object->release();
    }
}

// ---- the main loop -----------------------------------------------------------------------------

void UController::runEventLoop(UApplication* object)
{
    application = object;
    if (application)
        application->startup();
    if (menuBar)
        menuBar->install();
    // Documents that arrived early are opened only after startup and the menu bar. The list is
    // released even when there is no application to take it.
    if (CmLinkedList* documents = takePendingDocuments()) {
        if (application)
            application->openFiles(documents);
        documents->release();
    }
    // A refusal resumes the passes. If canQuit answers false, quitRequested is reset and the inner
    // loop starts again; if it agrees but closeAllWindows answers false, that answer becomes
    // quitRequested with the same effect. A forced quit skips both questions and leaves with
    // quitRequested still true.
    while (!quitRequested) {
        while (processPending()) {
        }
        // A stopped process quits without asking anybody.
        if (forcedQuit || closingAllWindows)
            continue;
        if (application && !application->canQuit()) {
            quitRequested = false;
            continue;
        }
        closingAllWindows = true;
        UDesktop* front = UDesktop::getDesktop();
        quitRequested = !front || front->closeAllWindows();
        closingAllWindows = false;
    }
    // The shut-down runs to its end: a stop signal from now on is ignored.
    tw::platform::stopWatchingStopSignals();
    UToolTipCollection::hideToolTip();
    // There is no further pass to serve the queue, so what still waits in it is released now.
    emptyPendingReleases();
    if (menuBar)
        menuBar->uninstall();
}

void UController::deliverDeferredWork()
{
    if (FDependencies* dependencies = FDependencies::instance())
        dependencies->deliverDeferredChanges();
    if (FMessenger* messenger = FMessenger::instance())
        messenger->processMessages();
    // Handling the messages may have caused new changes; this second round delivers them now
    // instead of in the next pass.
    if (FDependencies* dependencies = FDependencies::instance())
        dependencies->deliverDeferredChanges();
}

bool UController::processPending()
{
    UController* controller = theController.load();
    // Without a controller there is no event pass and no exception guard: only the deferred work
    // runs, and an exception from it reaches the caller.
    if (!controller) {
        deliverDeferredWork();
        return true;
    }
    return controller->passPending();
}

bool UController::passPending()
{
    // An exception ends the rest of the pass: when an event throws, the deferred work and the menu
    // bars wait for the next one. The stop signal is looked at outside the guard, so that happens
    // after a caught exception too.
    try {
        if (UCarbonEventHandler* handler = UCarbonEventHandler::getHandler())
            handler->runEventLoopPass();
        deliverDeferredWork();
        runPendingMenuBars();
    } catch (const FException& exception) {
        reportException(&exception);
    } catch (...) {
        reportException(nullptr);
    }
    quitOnStopSignal();
    return !quitRequested;
}

bool UController::quitOnStopSignal()
{
    // The process was told to stop: nobody is asked.
    UController* controller = theController.load();
    if (controller && tw::platform::stopRequested())
        controller->requestForcedQuit();
    return controller && controller->forcedQuit;
}

bool UController::processEvents()
{
    if (hasPendingEvents())
        return processPending();
    // This branch answers true even when a quit is requested; only a full pass reports that.
    deliverDeferredWork();
    return true;
}

void UController::flushEvents()
{
    // While suppressed, the deferred work is not delivered either.
    if (flushSuppressed)
        return;
    // Ends when the queue is empty or a pass reports a quit, so events may remain after a quit
    // request.
    while (hasPendingEvents())
        if (!processPending())
            break;
    deliverDeferredWork();
}

bool UController::hasPendingEvents()
{
    UCarbonEventHandler* handler = UCarbonEventHandler::getHandler();
    return handler && handler->hasPendingEvents();
}

void UController::setFlushSuppressed(bool state)
{
    flushSuppressed = state;
}

// ---- menu bar ----------------------------------------------------------------------------------

UMenuBar* UController::getMenuBar()
{
    UController* controller = theController.load();
    return controller ? controller->menuBar : nullptr;
}

int32 UController::setMenuBar(UMenuBar* bar)
{
    UMenuBar* old = menuBar;
    if (old)
        old->uninstall();
    // The new bar gets its reference before the old one loses its own, so setting the same bar
    // again cannot delete it in between.
    if (bar)
        bar->addRef();
    menuBar = bar;
    // Without an old bar the main loop's start installs the new one.
    if (old && bar)
        bar->install();
    if (old) {
        // The list does not own its bars: an entry left behind could make runPendingMenuBars call
        // update on a deleted bar.
        pendingMenuBars.remove(old);
        old->release();
    }
    return 1;
}

namespace {
bool popupMenuActive = false;
}  // namespace

bool UController::isPopupMenuActive()
{
    return popupMenuActive;
}

void UController::setPopupMenuActive(bool state)
{
    popupMenuActive = state;
}

void UController::invalidateMenuBar(UMenuBar* bar)
{
    if (!bar)
        bar = menuBar;
    // The flag marks a bar that is already queued, so the list need not be searched for it.
    if (!bar || (bar->getFlags() & UMenuBar::kUpdatePending))
        return;
    bar->setFlags(bar->getFlags() | UMenuBar::kUpdatePending);
    pendingMenuBars.add(bar);
}

void UController::installMenuBar(UMenuBar* bar)
{
    // There is one slot: after calls for A and then B in the same pass, only B is installed.
    pendingInstall = bar ? bar : menuBar;
}

void UController::runPendingMenuBars()
{
    if (pendingInstall) {
        UMenuBar* bar = pendingInstall;
        // Cleared before the call, so a request made during install is kept for the next pass.
        pendingInstall = nullptr;
        bar->install();
    }
    while (!pendingMenuBars.isEmpty()) {
        // Taken out before its update: if that throws, the next pass goes on with the bars behind
        // it. Bars queued during an update are served by this same loop.
        auto* bar = static_cast<UMenuBar*>(pendingMenuBars.removeFirst());
        bar->update();
    }
}
