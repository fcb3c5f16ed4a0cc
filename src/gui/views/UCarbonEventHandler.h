#pragma once
#include "core/CmObject.h"
#include "core/FLock.h"
#include "platform/window/EventManager.h"

class UHIView;
struct UKeyCode;
class UPoint;
class UWindow;

// The one bridge between the platform's event manager and the framework: it
// owns the application-level handler, runs one pass of the event loop when
// the controller asks, offers the small blocking services the controller
// needs (drag and double-click detection, redraw flushing, the mouse
// position) and keeps the shared idle timer that drives the controller's idle
// step every 0.04 s while it has users. One live instance, reached through
// getHandler. Main thread only; the lock guards the idle-timer fields.
class UCarbonEventHandler : public CmObject
{
    CM_REGISTERED_CLASS(UCarbonEventHandler, CmObject)

public:
    UCarbonEventHandler();
    ~UCarbonEventHandler() override;

    // The global instance (null only after it was destroyed).
    static UCarbonEventHandler* getHandler();

    void installApplicationHandlers();
    void removeHandlers();
    void runEventLoopPass();
    bool hasPendingEvents();
    void flushRedrawEvents();
    bool isDragStarted();
    int32 waitForDoubleClick();
    bool waitForKeyUp(const UKeyCode& key);
    // Blocks until a key is pressed; the key is taken from the queue.
    void waitForKey(UKeyCode& key);
    UPoint& getGlobalMousePosition(UPoint& position, UWindow* window);

    // The shared idle timer.
    void retainIdleTimer();
    void releaseIdleTimer();
    static bool isInIdleTimer();
    int32 getIdleTimerUsers() const { return idleTimerUsers; }
    bool hasIdleTimer() const { return idleTimer != nullptr; }

    // Keyboard translation. Modifier words become the framework's bits
    // (1 shift, 2 option, 4 command, 8 control); a key becomes a character
    // and a framework virtual key (true when either is non-zero).
    static uint8 translateModifiers(uint32 macModifiers);
    static bool translateKey(char charCode, uint32 keyCode, uint16& character, uint16& virtualKey);
    // The character a key types: its own, or for a named key, which carries
    // none (Space, the keypad's keys), the character of the key event that
    // processKeyEvent is handing on as that key; 0 for a named key outside
    // its dispatch. Control characters are given as they came (Return's).
    static char getTypedCharacter(const UKeyCode& key);
    // Mouse buttons become the framework's bits (1 primary, 4 secondary,
    // 2 third; a primary click with the control key counts as secondary).
    static int32 translateMouseButton(uint16 button, uint32 macModifiers);
    // The framework's bits of a button state (bit 0 primary, bit 1
    // secondary, bit 2 third), and of the buttons held as of the latest
    // input read.
    static int32 translateButtonState(uint16 held);
    static int32 getHeldMouseButtons();
    // The modifier word of an event (0 without one), also handed to the
    // controller as its key modifiers when the event has one.
    static uint32 readKeyModifiers(tw::platform::EventRef event);
    // The common key path of the application, window and root-view
    // handlers: sets result to noErr when the framework consumed the key.
    void processKeyEvent(tw::platform::EventRef event, tw::platform::EventKind kind,
                         tw::platform::EventStatus& result);
    // waitForKeyUp also gives up after this long without a release or a
    // repeat of any key (seconds), and when the keyboard focus moves.
    static constexpr double kKeyUpTimeout = 3.0;

    // Window handlers.
    void installWindowHandler(UWindow* window);
    void addWindowDragEvents(UWindow* window);
    void removeWindowDragEvents(UWindow* window);
    void onMenuTracking(bool ended);

    // The handlers (static so that they can be installed as platform handlers).
    static tw::platform::EventStatus onApplicationEvent(tw::platform::EventHandlerCallRef next,
                                                        tw::platform::EventRef event, void* userData);
    static tw::platform::EventStatus onWindowEvent(tw::platform::EventHandlerCallRef next,
                                                   tw::platform::EventRef event, void* window);
    static void onIdleTimer(tw::platform::EventLoopTimerRef timer, void* userData);

    // The event being handled.
    tw::platform::EventRef getCurrentEvent() const { return currentEvent; }
    void setCurrentEvent(tw::platform::EventRef event) { currentEvent = event; }

private:
    tw::platform::EventHandlerRef applicationHandler = nullptr;
    tw::platform::EventHandlerRef keyDispatchHandler = nullptr;
    tw::platform::EventLoopTimerRef idleTimer = nullptr;
    int32 idleTimerUsers = 0;
    FLock lock;
    tw::platform::EventRef currentEvent = nullptr;
    bool firstPassDone = false;
    tw::platform::EventRef lastKeyEvent = nullptr;  // the key event processKeyEvent saw last
};
