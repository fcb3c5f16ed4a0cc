/*
 * Connects the platform's events to the framework: it installs the application's handlers, runs
 * the event loop, keeps the idle timer and turns native buttons, modifiers and keys into the
 * framework's own codes. runEventLoopPass takes one event and sends it to the dispatcher; what
 * belongs to the application arrives in onApplicationEvent, which sorts it by class and calls the
 * controller, the menu bar or the volume listeners. Keys are offered to the windows first and
 * reach processKeyEvent from here only if no window took them. The idle timer is counted, so modal
 * waits and menu tracking can each keep it running. A few methods look into the queue directly to
 * recognize drags, double clicks and key releases.
 */
#include "gui/views/UCarbonEventHandler.h"

#include <array>
#include <cctype>
#include <cstring>
#include <memory>

#include "core/FMessage.h"
#include "frame/UApplication.h"
#include "frame/UController.h"
#include "frame/UMenuBar.h"
#include "gui/graphics/UPoint.h"
#include "gui/graphics/UScreen.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/UToolTipCollection.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowEventHandler.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/window/AppleEvents.h"
#include "platform/window/InputState.h"
#include "platform/window/NativeWindows.h"

namespace tp = tw::platform;

// ---- volumes ----------------------------------------------------------------------------

namespace {

// The root of the volume travels as NUL-padded text of this size.
constexpr uint32 kVolumeRootSize = FNPath::kPosixBufferSize;

// The mount watch's route, on its own thread: each change becomes a volume
// event for the main thread.
void postVolumeEvent(const char* event, const char* rootText)
{
    // Anything but "VolMount", null included, counts as an unmount.
    const bool mounted = event && std::strcmp(event, "VolMount") == 0;
    tp::EventRef posted =
        tp::PlatformEvent::create(tp::kEventClassVolume, mounted ? tp::kEventVolumeMounted : tp::kEventVolumeUnmounted);
    // The buffer starts as zeros and at most its size less one is copied, so a longer root is cut
    // but still ends in NUL.
    char root[kVolumeRootSize] = {};
    if (rootText)
        std::strncpy(root, rootText, sizeof root - 1);
    // The whole buffer travels, padding included, to match the size announceVolume reads.
    posted->setParameter(tp::kEventParamDirectObject, tp::typeChar, sizeof root, root);
    tp::postEventToQueue(posted);
    posted->release();
}

// A volume event on the main thread: its listeners hear "VolMount" or
// "VolUnmount" with the root folder.
void announceVolume(tp::EventRef event, tp::EventKind kind)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!files || (kind != tp::kEventVolumeMounted && kind != tp::kEventVolumeUnmounted))
        return;
    // A volume whose root cannot be told is still announced, without it.
    char root[kVolumeRootSize] = {};
    FNPath* folder = nullptr;
    if (event->getParameter(tp::kEventParamDirectObject, tp::typeChar, sizeof root, root) == tp::noErr && root[0])
        folder = new FNPath(root, FPath::kFolder);
    // The folder may be null. It is released right after the call, so a listener that wants it
    // longer needs a reference of its own.
    files->notifyVolumeChange(kind == tp::kEventVolumeMounted ? "VolMount" : "VolUnmount", folder);
    if (folder)
        folder->release();
}

}  // namespace

CM_REGISTER_CLASS(UCarbonEventHandler, CmObject, 1);

namespace {

// The instance getHandler hands out. It can differ from staticHandler, the one getHandler made,
// while another instance exists.
UCarbonEventHandler* globalHandler = nullptr;
UCarbonEventHandler* staticHandler = nullptr;
bool inIdleTimer = false;

// The key down processKeyEvent is handing on, with the character its event
// gave. A key may run a modal loop that hands on keys of its own: each
// dispatch puts back the one it found.
struct TypedKey
{
    bool active = false;
    UKeyCode key;
    char character = 0;
};
TypedKey typedKey;

// The application handler's events, in the order they are installed.
constexpr std::array<tp::EventTypeSpec, 15> kApplicationEvents{{
    {tp::kEventClassMenu, tp::kEventMenuOpening},
    {tp::kEventClassApplication, tp::kEventAppActivated},
    {tp::kEventClassApplication, tp::kEventAppDeactivated},
    {tp::kEventClassApplication, tp::kEventAppQuit},
    {tp::kEventClassMenu, tp::kEventMenuBeginTracking},
    {tp::kEventClassMenu, tp::kEventMenuEndTracking},
    {tp::kEventClassMenu, tp::kEventMenuMatchKey},
    {tp::kEventClassMouse, tp::kEventMouseDown},
    {tp::kEventClassMouse, tp::kEventMouseUp},
    {tp::kEventClassMouse, tp::kEventMouseMoved},
    {tp::kEventClassMouse, tp::kEventMouseDragged},
    {tp::kEventClassCommand, tp::kEventCommandProcess},
    {tp::kEventClassVolume, tp::kEventVolumeMounted},
    {tp::kEventClassVolume, tp::kEventVolumeUnmounted},
    {tp::kEventClassAppleEvent, tp::kEventAppleEvent},
}};

// Installed on the event dispatcher rather than the application, with a handler reference of their
// own.
constexpr std::array<tp::EventTypeSpec, 4> kRawKeyEvents{{
    {tp::kEventClassKeyboard, tp::kEventRawKeyDown},
    {tp::kEventClassKeyboard, tp::kEventRawKeyRepeat},
    {tp::kEventClassKeyboard, tp::kEventRawKeyUp},
    {tp::kEventClassKeyboard, tp::kEventRawKeyModifiersChanged},
}};

// Inside another application the host owns menus, commands, keys and
// Apple events; only drags and volume changes reach the framework.
constexpr std::array<tp::EventTypeSpec, 3> kHostedEvents{{
    {tp::kEventClassMouse, tp::kEventMouseDragged},
    {tp::kEventClassVolume, tp::kEventVolumeMounted},
    {tp::kEventClassVolume, tp::kEventVolumeUnmounted},
}};

// Named keys: (framework virtual key, platform key code), first match wins.
struct KeyPair
{
    uint8 virtualKey;
    uint8 keyCode;
};
// A key code found here ends translateKey with character 0, even if the key typed something;
// getTypedCharacter can give that character back.
constexpr std::array<KeyPair, 47> kKeyTable{{
    {1, 51},   {2, 48},   {4, 36},   {5, 113},  {6, 53},   {7, 49},   {9, 119},  {10, 115},
    {11, 123}, {12, 126}, {13, 124}, {14, 125}, {15, 116}, {16, 121}, {18, 105}, {19, 76},
    {23, 114}, {22, 117}, {24, 82},  {25, 83},  {26, 84},  {27, 85},  {28, 86},  {29, 87},
    {30, 88},  {31, 89},  {32, 91},  {33, 92},  {34, 67},  {35, 69},  {37, 78},  {38, 65},
    {39, 75},  {40, 122}, {41, 120}, {42, 99},  {43, 118}, {44, 96},  {45, 97},  {46, 98},
    {47, 100}, {48, 101}, {49, 109}, {50, 103}, {51, 111}, {52, 71},  {57, 81},
}};

// Tells the collection that the view its tip belongs to is gone, which takes the tip down without
// touching the view.
void hideToolTip()
{
    UToolTipCollection::viewRemoved(UToolTipCollection::instance().getTagView());
}

// Keeps only the low byte, because toupper accepts just the unsigned char range. A character
// widened from a negative char, such as 0xFFE9, is compared as 0xE9.
char upper(uint16 c)
{
    return char(std::toupper(uint8(c)));
}

}  // namespace

CmObject* UCarbonEventHandler::clone() const
{
    return nullptr;
}

// The newest instance takes the global role; getHandler undoes this for its own instance when
// another was there first.
UCarbonEventHandler::UCarbonEventHandler()
{
    globalHandler = this;
}

UCarbonEventHandler::~UCarbonEventHandler()
{
    {
        FLock::Holder hold(lock);
        // Gives up one use of the timer and removes it if that was the last.
        if (idleTimerUsers > 0 && --idleTimerUsers == 0 && idleTimer)
        {
            tp::removeEventLoopTimer(idleTimer);
            idleTimer = nullptr;
        }
    }
    if (applicationHandler) {
        tp::removeEventHandler(applicationHandler);
        // Cleared only if it is still this file's function, so a route set by someone else stays.
        if (FNFileSystem::getVolumeChangeRoute() == postVolumeEvent)
            FNFileSystem::setVolumeChangeRoute(nullptr);
    }
    if (keyDispatchHandler)
        tp::removeEventHandler(keyDispatchHandler);
    // An instance made later (by the class factory) hands the global role
    // back to the one made at start-up when it goes.
    if (globalHandler == this)
        globalHandler = this == staticHandler ? nullptr : staticHandler;
    if (staticHandler == this)
        staticHandler = nullptr;
}

UCarbonEventHandler* UCarbonEventHandler::getHandler()
{
    // The start-up instance stays for the life of the process: its timer and
    // handlers belong to the window layer, which outlives it.
    static bool made = false;
    // If a factory-made instance A exists already, the constructor of the new one replaces A as
    // the global handler; A is then put back, and the new one waits in staticHandler until A goes.
    if (!made)
    {
        made = true;
        UCarbonEventHandler* current = globalHandler;
        staticHandler = new UCarbonEventHandler;
        if (current)
            globalHandler = current;
    }
    return globalHandler;
}

// ---- handlers -------------------------------------------------------------------------

void UCarbonEventHandler::installApplicationHandlers()
{
    // A second call does nothing until removeHandlers has cleared the reference.
    if (applicationHandler)
        return;
    // Mount changes reach the volume listeners through this handler.
    FNFileSystem::setVolumeChangeRoute(postVolumeEvent);
    UController* controller = UController::getController();
    // A controller of kind 3 gets the short hosted list and no key handler, leaving keys and menus
    // to the host.
    if (controller && controller->getKind() == 3)
    {
        tp::installEventHandler(tp::getApplicationEventTarget(), onApplicationEvent, kHostedEvents, this,
                                &applicationHandler);
        return;
    }
    tp::installEventHandler(tp::getApplicationEventTarget(), onApplicationEvent, kApplicationEvents, this,
                            &applicationHandler);
    // At the dispatcher the keys arrive before they are routed to a window. onApplicationEvent
    // therefore passes them on first and looks at them afterwards.
    if (tp::EventTargetRef dispatcher = tp::getEventDispatcherTarget())
        tp::installEventHandler(dispatcher, onApplicationEvent, kRawKeyEvents, this, &keyDispatchHandler);
}

// Undoes installApplicationHandlers and stops the timer. Both references end up null, so the
// handlers can be installed again.
void UCarbonEventHandler::removeHandlers()
{
    // Tested before the reference is cleared: only an instance that installed handlers also set
    // the route.
    if (applicationHandler && FNFileSystem::getVolumeChangeRoute() == postVolumeEvent)
        FNFileSystem::setVolumeChangeRoute(nullptr);
    if (applicationHandler)
        tp::removeEventHandler(applicationHandler);
    if (keyDispatchHandler)
        tp::removeEventHandler(keyDispatchHandler);
    applicationHandler = nullptr;
    keyDispatchHandler = nullptr;
    FLock::Holder hold(lock);
    if (idleTimerUsers > 0)
    {
        // However many uses are open, one release now stops the timer: 3 becomes 1, then 0.
        // Releases that come later find 0 and do nothing. releaseIdleTimer takes the lock again
        // while it is held here, which relies on the lock letting its own thread in twice.
        idleTimerUsers = 1;
        releaseIdleTimer();
    }
}

// ---- the event loop -----------------------------------------------------------------

void UCarbonEventHandler::runEventLoopPass()
{
    if (!firstPassDone)
    {
        // From now on the idle step runs every 0.04 s, events or not.
        firstPassDone = true;
        // This use has no partner in the loop, so the timer keeps running between passes until the
        // handlers are removed.
        retainIdleTimer();
    }
    tp::EventRef event = nullptr;
    // Waits up to 0.05 s for an event of any kind. A pass without one returns, which gives the
    // caller its turn.
    if (tp::receiveNextEvent({}, 0.05, tp::EventPull::Remove, &event) != tp::noErr || !event)
        return;
    // Released however the dispatch ends: a handler may throw to the
    // controller's guard.
    const std::unique_ptr<tp::PlatformEvent, void (*)(tp::PlatformEvent*)> held(
        event, [](tp::PlatformEvent* taken) { taken->release(); });
    tp::sendEventToEventTarget(event, tp::getEventDispatcherTarget());
}

bool UCarbonEventHandler::hasPendingEvents()
{
    return tp::getNumEventsInQueue() > 0;
}

// Handles at most one waiting redraw event, so that drawing can go on during long work; other
// events stay in the queue.
void UCarbonEventHandler::flushRedrawEvents()
{
    static int64 previousCall = -1;
    static constexpr std::array<tp::EventTypeSpec, 3> kRedrawEvents{{
        {tp::kEventClassWindow, tp::kEventWindowUpdate},
        {tp::kEventClassWindow, tp::kEventWindowDrawContent},
        {tp::kEventClassControl, tp::kEventControlDraw},
    }};
    const int64 now = UController::getCurrentTicks();
    // Calls in quick succession wait longer. If the last call ended at tick 1000, one at 1004
    // waits up to 0.01 s and one at 1015 only 0.0005 s; the first call ever takes the short wait
    // too.
    const tp::EventTime timeout = previousCall >= 0 && now - previousCall < 10 ? 0.01 : 0.0005;
    tp::EventRef event = nullptr;
    if (tp::receiveNextEvent(kRedrawEvents, timeout, tp::EventPull::Remove, &event) == tp::noErr && event)
    {
        tp::sendEventToEventTarget(event, tp::getEventDispatcherTarget());
        event->release();
    }
    // Read again after the dispatch, so the gap is measured from the end of the drawing, not its
    // start.
    previousCall = UController::getCurrentTicks();
}

// Tells a drag from a click while the primary button is down, and blocks until that is clear. A
// release or another press means no drag and stays in the queue for normal handling. A drag is
// accepted once the delay has passed, either by a late drag event or by silence after an early
// one.
bool UCarbonEventHandler::isDragStarted()
{
    static constexpr std::array<tp::EventTypeSpec, 3> kMouseEvents{{
        {tp::kEventClassMouse, tp::kEventMouseUp},
        {tp::kEventClassMouse, tp::kEventMouseDown},
        {tp::kEventClassMouse, tp::kEventMouseDragged},
    }};
    const int64 start = UController::getCurrentTicks();
    // Bit 0 is the primary button; if it is up already there is nothing to wait for.
    if ((tp::getCurrentEventButtonState() & 1) == 0)
        return false;
    UController* controller = UController::getController();
    const int64 delay = controller ? controller->getDragDelay() : 200;
    // Until the first drag event arrives only the mouse can end the wait, so there is no timeout
    // yet.
    tp::EventTime wait = tp::kEventDurationForever;
    bool dragged = false;
    for (;;)
    {
        tp::EventRef event = nullptr;
        if (tp::receiveNextEvent(kMouseEvents, wait, tp::EventPull::LeaveInQueue, &event) != tp::noErr || !event)
        {
            // A timeout after at least one drag event means the button stayed down for the rest of
            // the delay.
            if (dragged)
                return true;
            continue;
        }
        if (event->getKind() != tp::kEventMouseDragged)
            return false;
        const int64 elapsed = UController::getCurrentTicks() - start;
        // Ticks are milliseconds and the wait is in seconds: with a delay of 200 and a drag event
        // after 50, the next wait lasts 0.15 s.
        wait = double(delay - elapsed) / 1000.0;
        // A delay of zero or less accepts the first drag event at once. The deciding event is left
        // in the queue for whoever follows the drag.
        if (delay <= 0 || elapsed > delay)
            return true;
        // Early drag events are taken out, since the next look would otherwise find the same one
        // again.
        tp::removeEventFromQueue(event);
        dragged = true;
    }
}

// Returns 2 when a second primary press follows the current click in time, else the count the
// controller already had. It looks ahead in the queue, and all it removes is that second press.
int32 UCarbonEventHandler::waitForDoubleClick()
{
    static constexpr std::array<tp::EventTypeSpec, 2> kUpOrDrag{{
        {tp::kEventClassMouse, tp::kEventMouseUp},
        {tp::kEventClassMouse, tp::kEventMouseDragged},
    }};
    static constexpr std::array<tp::EventTypeSpec, 2> kDownOrMove{{
        {tp::kEventClassMouse, tp::kEventMouseDown},
        {tp::kEventClassMouse, tp::kEventMouseMoved},
    }};
    int32 count = UController::getClickCount();
    // Only a first click can grow into a double click here; other counts are already settled.
    if (count != 1)
        return count;
    // The system gives the time in sixtieths of a second, so 30 makes 0.5 s. Each of the two waits
    // below may last that long.
    const tp::EventTime wait = double(tp::getDoubleClickTime()) / 60.0;
    tp::EventRef event = nullptr;
    // The release must come before a drag. It stays queued and is delivered normally later.
    if (tp::receiveNextEvent(kUpOrDrag, wait, tp::EventPull::LeaveInQueue, &event) != tp::noErr || !event ||
        event->getKind() != tp::kEventMouseUp)
        return count;
    event = nullptr;
    // The queued release is not in this list, so the search passes over it. Mouse movement before
    // the second press ends the attempt.
    if (tp::receiveNextEvent(kDownOrMove, wait, tp::EventPull::LeaveInQueue, &event) != tp::noErr || !event ||
        event->getKind() != tp::kEventMouseDown)
        return count;
    uint16 button = 0;
    if (event->get(tp::kEventParamMouseButton, tp::typeMouseButton, button) != tp::noErr ||
        button != tp::kEventMouseButtonPrimary)
        return count;
    ++count;
    tp::removeEventFromQueue(event);  // the second press is not delivered again
    return count;
}

// Fills and returns the caller's own point: in the window's coordinates when a window is given,
// else in screen coordinates.
UPoint& UCarbonEventHandler::getGlobalMousePosition(UPoint& position, UWindow* window)
{
    const tp::ShortPoint global = tp::getGlobalMouse();
    const UPoint where(global.h, global.v);
    // The controller receives the screen position, so this comes before the conversion to window
    // coordinates.
    if (UController* controller = UController::getController())
        controller->setMouseLocation(where);
    position.h = where.h;
    position.v = where.v;
    if (window)
        window->globalToLocal(position);
    return position;
}

// ---- the idle timer -------------------------------------------------------------------

void UCarbonEventHandler::retainIdleTimer()
{
    // Counts a use and starts the timer for the first one, at 0.04 s or 25 steps a second. Each
    // call needs one releaseIdleTimer.
    FLock::Holder hold(lock);
    if (idleTimerUsers++ == 0)
        tp::installEventLoopTimer(0.04, 0.04, onIdleTimer, this, &idleTimer);
}

// The last release stops the timer; a release without a matching retain is ignored, so the count
// never drops below zero here.
void UCarbonEventHandler::releaseIdleTimer()
{
    FLock::Holder hold(lock);
    if (idleTimerUsers <= 0)
        return;
    if (--idleTimerUsers == 0 && idleTimer)
    {
        tp::removeEventLoopTimer(idleTimer);
        idleTimer = nullptr;
    }
}

bool UCarbonEventHandler::isInIdleTimer()
{
    return inIdleTimer;
}

// The timer's callback, which needs no user data because the work belongs to the controller.
// Without a controller the step is skipped.
void UCarbonEventHandler::onIdleTimer(tp::EventLoopTimerRef, void*)
{
    UController* controller = UController::getController();
    if (!controller)
        return;
    // Lets code called from onIdle find out through isInIdleTimer that it runs inside the idle
    // step.
    inIdleTimer = true;
    controller->onIdle();
    inIdleTimer = false;
    // Screens begun during the step end now, flushing its drawing.
    UScreen::releaseIdleScreens();
}

// ---- window handlers ----------------------------------------------------------------

// The handlers of each window live with the window event handlers.
void UCarbonEventHandler::installWindowHandler(UWindow* window)
{
    UWindowEventHandler::installWindowHandler(window);
}

void UCarbonEventHandler::addWindowDragEvents(UWindow* window)
{
    UWindowEventHandler::addWindowDragEvents(window);
}

void UCarbonEventHandler::removeWindowDragEvents(UWindow* window)
{
    UWindowEventHandler::removeWindowDragEvents(window);
}

tp::EventStatus UCarbonEventHandler::onWindowEvent(tp::EventHandlerCallRef next, tp::EventRef event, void* window)
{
    return UWindowEventHandler::onWindowEvent(next, event, window);
}

void UCarbonEventHandler::onMenuTracking(bool)
{
    // Text controls report menu tracking here; the menu bar's items need
    // nothing from it on this platform.
}

// ---- the application handler --------------------------------------------------------

namespace {

tp::EventStatus onCommand(tp::EventRef event)
{
    tp::CommandRecord command;
    // Commands that did not come from a menu are left to other handlers.
    if (event->get(tp::kEventParamDirectObject, tp::typeHICommand, command) != tp::noErr ||
        (command.attributes & tp::kHICommandFromMenu) == 0)
        return tp::eventNotHandledErr;
    // The standard commands of the system's application menu go where the
    // system would send them: the process's preferences and quit requests,
    // and the application's about item.
    UController* controller = UController::getController();
    switch (command.commandId)
    {
    case fourCharCode("pref"):
        if (controller)
            controller->onPreferencesEvent();
        return tp::noErr;
    case fourCharCode("quit"):
        if (controller)
            controller->onQuitEvent(false);
        return tp::noErr;
    case fourCharCode("abou"):
        // The about item is sent as an ordinary menu choice with its own tag, so the application
        // handles it like any other. The command counts as handled even without an application.
        if (UApplication* application = UApplication::getApplication())
        {
            FMessage about("MenuSelect");
            about.setIntAttr("Tag", UMenuBar::kAboutTag);
            application->notify(&about);
        }
        return tp::noErr;
    default:
        break;
    }
    // A menu bar for the whole application comes first; without one, the bar of the front document
    // window gets the command.
    UMenuBar* bar = UController::getMenuBar();
    if (!bar)
        if (UDesktop* desktop = UDesktop::getDesktop())
            if (UWindow* window = desktop->getFrontDocumentWindow())
                bar = window->getMenuBar();
    if (!bar)
        return tp::eventNotHandledErr;
    return bar->onMenuCommand(command.menuId, command.commandId) ? tp::noErr : tp::eventNotHandledErr;
}

// Brings the controller's modifiers, buttons, click count and position up to date before anything
// is dispatched, since the code called from here may ask the controller for them. An event without
// a position is not handled.
tp::EventStatus onMouse(tp::EventHandlerCallRef next, tp::EventRef event)
{
    UController* controller = UController::getController();
    tp::FloatPoint location;
    if (!controller || event->get(tp::kEventParamMouseLocation, tp::typeHIPoint, location) != tp::noErr)
        return tp::eventNotHandledErr;
    const uint32 modifiers = UCarbonEventHandler::readKeyModifiers(event);
    uint16 button = 0;
    // Events that name no button, or no click count below, leave the controller's last value in
    // place.
    if (event->get(tp::kEventParamMouseButton, tp::typeMouseButton, button) == tp::noErr)
    {
        // The event's own button replaces what an earlier event left behind.
        controller->setMouseButtons(UCarbonEventHandler::translateMouseButton(button, modifiers),
                                    UCarbonEventHandler::getHeldMouseButtons());
    }
    uint32 clicks = 0;
    if (event->get(tp::kEventParamClickCount, tp::typeUInt32, clicks) == tp::noErr)
        controller->setClickCount(int32(clicks));
    const UPoint where(int32(location.x), int32(location.y));
    controller->setMouseLocation(where);
    switch (event->getKind())
    {
    case tp::kEventMouseDown: {
        tp::WindowRef window = nullptr;
        // The platform's point takes the vertical coordinate first.
        if (tp::findWindow({int16(where.v), int16(where.h)}, &window) == tp::inMenuBar)
        {
            // The menus track the click; a chosen item arrives as a command.
            hideToolTip();
            return tp::noErr;
        }
        return tp::callNextEventHandler(next, event);
    }
    case tp::kEventMouseUp:
        // Later handlers get the release first; the controller dispatches it only if they did not
        // take it.
        if (tp::callNextEventHandler(next, event) == tp::noErr)
            return tp::eventNotHandledErr;
        return controller->dispatchMouseUp(where) ? tp::noErr : tp::eventNotHandledErr;
    case tp::kEventMouseMoved:
    case tp::kEventMouseDragged:
        return controller->trackMouse(where) ? tp::noErr : tp::eventNotHandledErr;
    default:
        return tp::eventNotHandledErr;
    }
}

}  // namespace

// Receives every event installed for the application and for raw keys. Answering
// eventNotHandledErr lets the platform carry on with the event, which is also the result for the
// cases that just break.
tp::EventStatus UCarbonEventHandler::onApplicationEvent(tp::EventHandlerCallRef next, tp::EventRef event,
                                                        void* userData)
{
    auto* self = static_cast<UCarbonEventHandler*>(userData);
    // The handlers are installed with the instance as user data; the global one stands in if there
    // is none.
    if (!self)
        self = getHandler();
    if (!self || !event)
        return tp::eventNotHandledErr;
    self->setCurrentEvent(event);
    UController* controller = UController::getController();
    const tp::EventKind kind = event->getKind();
    switch (event->getClass())
    {
    case tp::kEventClassApplication:
        if (!controller)
            break;
        // Mouse tracking resumes before the controller becomes active, and on deactivation it
        // stops before the controller is told.
        if (kind == tp::kEventAppActivated)
        {
            controller->suspendMouseTracking(false);
            controller->setActive(true);
        }
        else if (kind == tp::kEventAppDeactivated)
        {
            controller->suspendMouseTracking(true);
            hideToolTip();
            controller->setActive(false);
        }
        else if (kind == tp::kEventAppQuit)
        {
            // The application may refuse to quit; without an application object nothing stands in
            // the way.
            UApplication* application = controller->getApplication();
            if (!application || application->canQuit())
                controller->requestQuit();
        }
        break;
    case tp::kEventClassCommand:
        if (kind == tp::kEventCommandProcess)
            return onCommand(event);
        break;
    case tp::kEventClassAppleEvent:
        // Requests from outside: the desktop, a second start, the stop
        // signals, the displays (AppleEvents.h).
        return tp::processAppleEvent(event) == tp::errAEEventNotHandled ? tp::eventNotHandledErr : tp::noErr;
    case tp::kEventClassKeyboard: {
        // Cleared before the windows see the key. If one of them calls processKeyEvent for it, the
        // pointer equals this event afterwards and the key is not dispatched a second time.
        self->lastKeyEvent = nullptr;
        const tp::EventStatus result = tp::callNextEventHandler(next, event);
        if (result != tp::eventNotHandledErr)
            return result;
        UDesktop* desktop = UDesktop::getDesktop();
        if (!controller || !desktop || event == self->lastKeyEvent)
            return result;  // a window's handler took it through the framework already
        tp::WindowRef front = tp::frontWindow();
        // A front window the desktop does not know is not the framework's, so its keys are left
        // alone. With no front window at all the key is still processed.
        if (front && !desktop->findWindowByRef(front))
            return result;
        tp::EventStatus keyResult = result;
        // keyResult starts as not handled and becomes noErr only when the controller consumes the
        // key.
        self->processKeyEvent(event, kind, keyResult);
        return keyResult;
    }
    case tp::kEventClassMenu:
        if (kind == tp::kEventMenuBeginTracking)
        {
            hideToolTip();
            // Menu tracking holds its own use of the timer, given back when tracking ends, so idle
            // steps continue while a menu is open.
            self->retainIdleTimer();
        }
        else if (kind == tp::kEventMenuEndTracking)
            self->releaseIdleTimer();
        else if (kind == tp::kEventMenuMatchKey)
            return tp::menuItemNotFoundErr;  // key commands belong to the framework
        break;
    case tp::kEventClassMouse:
        return onMouse(next, event);
    case tp::kEventClassVolume:
        announceVolume(event, kind);
        return tp::noErr;
    default:
        break;
    }
    return tp::eventNotHandledErr;
}

// ---- keys -----------------------------------------------------------------------------

uint8 UCarbonEventHandler::translateModifiers(uint32 macModifiers)
{
    // Modifier keys without a framework bit are dropped.
    uint8 bits = 0;
    if (macModifiers & tp::shiftKey)
        bits |= UKeyCode::kShift;
    if (macModifiers & tp::optionKey)
        bits |= UKeyCode::kOption;
    if (macModifiers & tp::cmdKey)
        bits |= UKeyCode::kCommand;
    if (macModifiers & tp::controlKey)
        bits |= UKeyCode::kControl;
    return bits;
}

// The framework's codes are 1 for primary, 4 for secondary and 2 for tertiary. A primary click
// with control held counts as secondary; unknown buttons give 0.
int32 UCarbonEventHandler::translateMouseButton(uint16 button, uint32 macModifiers)
{
    switch (button)
    {
    case tp::kEventMouseButtonPrimary:
        return (macModifiers & tp::controlKey) ? 4 : 1;
    case tp::kEventMouseButtonSecondary:
        return 4;
    case tp::kEventMouseButtonTertiary:
        return 2;
    default:
        return 0;
    }
}

// The same codes for a set of held buttons, where the platform's second and third bits change
// places: 3 (primary and secondary) gives 5. Control plays no part here.
int32 UCarbonEventHandler::translateButtonState(uint16 held)
{
    return ((held & 1) ? 1 : 0) | ((held & 2) ? 4 : 0) | ((held & 4) ? 2 : 0);
}

int32 UCarbonEventHandler::getHeldMouseButtons()
{
    return translateButtonState(tp::getCurrentEventButtonState());
}

// Returns the platform's bits but also stores their framework form in the controller. An event
// without modifiers returns 0 and leaves the stored ones unchanged.
uint32 UCarbonEventHandler::readKeyModifiers(tp::EventRef event)
{
    uint32 modifiers = 0;
    if (event->get(tp::kEventParamKeyModifiers, tp::typeUInt32, modifiers) != tp::noErr)
        return 0;
    UController::setKeyModifiers(translateModifiers(modifiers));
    return modifiers;
}

// Turns a platform key into a character and a virtual key, either of which may be 0; false means
// that both are.
bool UCarbonEventHandler::translateKey(char charCode, uint32 keyCode, uint16& character, uint16& virtualKey)
{
    character = 0;
    virtualKey = 0;
    // Named keys are decided by key code alone: code 36 gives virtual key 4 and character 0,
    // whatever charCode holds.
    for (const KeyPair& pair : kKeyTable)
        if (pair.keyCode == keyCode)
        {
            virtualKey = pair.virtualKey;
            return true;
        }
    // Widened with its sign, so a byte of 0x80 or more becomes a negative number: 0xE9 ends up as
    // 0xFFE9. Narrowing it to char later restores the byte.
    int16 raw = int16(static_cast<signed char>(charCode));
    // Codes 1 to 26 become the letters a to z: 1 gives 97.
    if (raw >= 1 && raw <= 26)
        raw = int16(raw + 96);  // control-A gives the letter a
    character = uint16(raw);
    // The key's name comes from the layout without modifiers, so shifted and
    // option letters still give the letter's virtual key.
    char named = charCode;
    // If the layout has no answer for the key, the typed character serves as its name.
    if (!tp::translateKeyUnmodified(keyCode, named))
        named = charCode;
    const uint8 upperNamed = uint8(upper(uint8(named)));
    // Shift-A keeps the character A, while its name a is raised to A and gives the virtual key 65
    // plus the offset, the same as without shift. Other signs have a character but no virtual key.
    if ((upperNamed >= '0' && upperNamed <= '9') || (upperNamed >= 'A' && upperNamed <= 'Z'))
        virtualKey = uint16(upperNamed + UKeyCode::kCharacterKeyOffset);
    return character != 0 || virtualKey != 0;
}

// Hands one raw key event to the controller as a key down or up. The result is written only when
// the key was consumed, so the caller sets it to not handled beforehand.
void UCarbonEventHandler::processKeyEvent(tp::EventRef event, tp::EventKind kind, tp::EventStatus& result)
{
    UController* controller = UController::getController();
    if (!event || !controller)
        return;
    // Noted before any dispatch, so onApplicationEvent can tell that this event has been through
    // here.
    lastKeyEvent = event;
    uint32 modifiers = 0;
    const bool hasModifiers = event->get(tp::kEventParamKeyModifiers, tp::typeUInt32, modifiers) == tp::noErr;
    if (kind == tp::kEventRawKeyModifiersChanged)
    {
        if (!hasModifiers)
            return;
        // Read before the new state is stored, because the comparison below needs both.
        const int32 before = UController::getKeyModifiers();
        const uint8 after = translateModifiers(modifiers);
        UController::setKeyModifiers(after);
        static constexpr std::array<KeyPair, 3> kModifierKeys{{
            {UKeyCode::kShift, 54},
            {UKeyCode::kOption, 56},
            {UKeyCode::kCommand, 55},
        }};
        for (const KeyPair& key : kModifierKeys)
        {
            // The differing bits show which keys moved: going from shift to shift and command
            // leaves only the command bit, so just that key is reported. Several changes in one
            // event are reported one after another.
            if (((before ^ after) & key.virtualKey) == 0)
                continue;
            // Modifier keys have no character; the code carries the key and the modifiers as they
            // are after the change.
            const UKeyCode code(0, key.keyCode, after);
            const bool consumed =
                (after & key.virtualKey) ? controller->dispatchKeyDown(code) : controller->dispatchKeyUp(code);
            if (consumed)
                result = tp::noErr;
        }
        return;
    }
    if (kind != tp::kEventRawKeyDown && kind != tp::kEventRawKeyRepeat && kind != tp::kEventRawKeyUp)
        return;
    uint32 keyCode = 0;
    char charCode = 0;
    if (event->get(tp::kEventParamKeyCode, tp::typeUInt32, keyCode) != tp::noErr)
        return;  // not a key the framework can name
    // A missing character stays 0, and the key may still be known by its code.
    event->get(tp::kEventParamKeyMacCharCodes, tp::typeChar, charCode);
    // Stored before the key code object is built, which takes its modifiers from the controller.
    if (hasModifiers)
        UController::setKeyModifiers(translateModifiers(modifiers));
    uint16 character = 0;
    uint16 virtualKey = 0;
    if (!translateKey(charCode, keyCode, character, virtualKey))
        return;
    const UKeyCode code(static_cast<char>(character), static_cast<uint8>(virtualKey),
                        static_cast<uint8>(UController::getKeyModifiers()));
    bool consumed = false;
    if (kind == tp::kEventRawKeyUp)
        consumed = controller->dispatchKeyUp(code);
    else
    {
        const TypedKey outer = typedKey;
        // Keeps the event's raw character beside the translated key, because named keys lose
        // theirs in translateKey. Repeats count as key downs as well.
        typedKey = {true, code, charCode};
        consumed = controller->dispatchKeyDown(code);
        typedKey = outer;
    }
    if (consumed)
        result = tp::noErr;
}

// The key's own character comes first. Failing that, it is looked up in the key being dispatched:
// key code 82 arrives as virtual key 24 with character 0, and if its event carried a 0 digit, that
// digit is returned.
char UCarbonEventHandler::getTypedCharacter(const UKeyCode& key)
{
    if (key.character != 0)
        return key.character;
    // Virtual key and modifiers must both match, so a key made up elsewhere does not borrow the
    // character of the one in progress.
    const bool dispatched = typedKey.active && typedKey.key.virtualKey == key.virtualKey &&
                            typedKey.key.modifiers == key.modifiers && typedKey.key.character == 0;
    return dispatched ? typedKey.character : 0;
}

// Holds the caller until the given key is let go, swallowing key releases and repeats meanwhile.
// It returns true on each way out, so the result does not tell a release from a timeout.
bool UCarbonEventHandler::waitForKeyUp(const UKeyCode& key)
{
    static constexpr std::array<tp::EventTypeSpec, 3> kWaitEvents{{
        {tp::kEventClassKeyboard, tp::kEventRawKeyUp},
        {tp::kEventClassKeyboard, tp::kEventRawKeyRepeat},
        {tp::kEventClassApplication, tp::kEventAppDeactivated},
    }};
    static constexpr std::array<tp::EventTypeSpec, 1> kRepeats{{
        {tp::kEventClassKeyboard, tp::kEventRawKeyRepeat},
    }};
    // The event loop does not run during the wait, so the timer is held to keep the idle steps
    // coming.
    retainIdleTimer();
    // A key whose release never arrives (the focus went elsewhere, or the
    // release went to another program) must not hold the program forever:
    // a move of the keyboard focus or a spell without any key activity ends
    // the wait as well.
    const tp::WindowRef focusWindow = tp::getUserFocusWindow();
    const UView* focusView = UController::getFocusView();
    tp::EventTime lastActivity = tp::getCurrentEventTime();
    for (;;)
    {
        if (tp::getUserFocusWindow() != focusWindow || UController::getFocusView() != focusView)
            break;
        // Measured from the last release or repeat seen, not from the start, so a key that keeps
        // repeating can be held for any length of time.
        const tp::EventTime remaining = lastActivity + kKeyUpTimeout - tp::getCurrentEventTime();
        if (remaining <= 0)
            break;
        tp::EventRef event = nullptr;
        // Waiting in slices of at most 0.1 s lets the loop notice a focus change although no key
        // event arrives.
        if (tp::receiveNextEvent(kWaitEvents, std::min(remaining, 0.1), tp::EventPull::LeaveInQueue, &event) !=
                tp::noErr ||
            !event)
            continue;
        if (event->getClass() != tp::kEventClassKeyboard)
            break;  // the application lost the focus; its event stays for the loop
        lastActivity = tp::getCurrentEventTime();
        const tp::EventKind kind = event->getKind();
        uint32 keyCode = 0;
        char charCode = 0;
        // Everything needed is read before the event leaves the queue.
        event->get(tp::kEventParamKeyCode, tp::typeUInt32, keyCode);
        event->get(tp::kEventParamKeyMacCharCodes, tp::typeChar, charCode);
        tp::removeEventFromQueue(event);  // never reaches the views
        if (kind == tp::kEventRawKeyRepeat)
        {
            // Repeats may have piled up; dropping them together keeps them from being worked
            // through one by one.
            tp::flushEventsMatchingListFromQueue(kRepeats);
            continue;
        }
        uint16 character = 0;
        uint16 virtualKey = 0;
        // A release that cannot be named ends the wait, since it might be the awaited key.
        if (!translateKey(charCode, keyCode, character, virtualKey))
            break;
        if (virtualKey != 0 && virtualKey == key.virtualKey)
            break;
        // Comparing without regard to case finds the key even if shift changed in between: pressed
        // as a, it may be released as A. Releases of other keys keep the loop going.
        if (upper(character) == upper(uint16(uint8(key.character))))
            break;
    }
    releaseIdleTimer();
    return true;
}

// Blocks without a time limit until a key is pressed that can be translated, and writes it to the
// caller's key. The press is taken from the queue, so no view sees it.
void UCarbonEventHandler::waitForKey(UKeyCode& key)
{
    static constexpr std::array<tp::EventTypeSpec, 1> kKeyDowns{{
        {tp::kEventClassKeyboard, tp::kEventRawKeyDown},
    }};
    retainIdleTimer();
    for (;;)
    {
        tp::EventRef event = nullptr;
        // Only key downs are asked for, so a repeat of a key still held does not count and other
        // events wait in the queue.
        if (tp::receiveNextEvent(kKeyDowns, tp::kEventDurationForever, tp::EventPull::Remove, &event) != tp::noErr ||
            !event)
            continue;
        uint32 keyCode = 0;
        uint32 modifiers = 0;
        char charCode = 0;
        event->get(tp::kEventParamKeyCode, tp::typeUInt32, keyCode);
        event->get(tp::kEventParamKeyModifiers, tp::typeUInt32, modifiers);
        event->get(tp::kEventParamKeyMacCharCodes, tp::typeChar, charCode);
        // The values are copied out by now, so the event can go before either way out of this
        // pass.
        event->release();
        uint16 character = 0;
        uint16 virtualKey = 0;
        if (!translateKey(charCode, keyCode, character, virtualKey))
            continue;
        // The modifiers come from this event itself; the controller's stored ones are neither used
        // nor changed.
        key = UKeyCode(static_cast<char>(character), static_cast<uint8>(virtualKey), translateModifiers(modifiers));
        break;
    }
    releaseIdleTimer();
}
