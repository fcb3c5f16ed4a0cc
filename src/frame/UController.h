#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class CmLinkedList;

class FNPath;
class UApplication;
class UMenuBar;
class UPoint;
class UTimer;
struct UKeyCode;
class UView;
class UWindow;

// The platform controller: the one object per process that owns the main
// loop of the user-interface thread and the process-wide values of the
// application frame (title, name, the Contents folder, the menu bar, the
// quit flag). The application object creates it; the static accessors
// answer for the one controller and answer false or null while there is
// none. Main thread, except isMainThread and isQuitRequested.
// TODO: the application frame completes the controller: the event loop and
// its guard, modal loops, idle handling, timers, focus and cursors.
class UController : public CmObject
{
    CM_CLASS(UController, CmObject)

public:
    // kind 3: inside a host's bundle; any other value: stand-alone (1).
    explicit UController(int32 kind = 1);
    ~UController() override;

    // The one controller, null before it is made and after it is deleted.
    static UController* getController();

    // The quit flag; false when no controller exists.
    static bool isQuitRequested();
    void requestQuit();
    // The calling thread is the main (user-interface) thread: the one that
    // made the controller, or the one that ran static initialisation while
    // there is none.
    static bool isMainThread();

    // One pass over deferred work: the deferred changes and the posted
    // messages. Long operations on the main thread call it now and then so
    // that the user interface stays responsive. Main thread.
    // TODO: the application frame adds its guard and the controller's own
    // deferred calls.
    static void processPending();

    // The application object the main loop serves; not owned.
    UApplication* getApplication() const { return application; }
    void setApplication(UApplication* object) { application = object; }

    // The application's menu bar or null; the controller holds one reference.
    static UMenuBar* getMenuBar();
    // The old bar is taken off the platform menus; a bar that replaces
    // another is installed at once, the first one when the main loop starts.
    int32 setMenuBar(UMenuBar* bar);
    // Queues a rebuild of the bar's platform menus (null: the application's)
    // at the end of the current pass; twice before then rebuilds once.
    void invalidateMenuBar(UMenuBar* bar);
    // While a pop-up menu runs, menus are not refreshed when they open.
    static bool isPopupMenuActive();
    static void setPopupMenuActive(bool state);
    // True while the idle step calls its idle handlers: commands fired then
    // wait for a later pass of the main loop.
    bool isRunningIdleHandlers() const { return runningIdleHandlers; }

    // The application title ("Uninitialized" until the application sets it);
    // it names per-application files (the legacy settings file) and clients.
    static const FString& getApplicationTitle();
    static void setApplicationTitle(const char* title);
    // The application's name: the last component of the bundle's path (the
    // executable's name outside a bundle), filled at start-up.
    static const FString& getApplicationName();
    static void setApplicationName(const char* name);
    // The bundle's "Contents" folder (not a copy).
    static FNPath& getContentsFolder();
    // Objects that receive the "Idle" message on every idle step, in the
    // order added; not referenced (each removes itself before it dies).
    // TODO: the event loop of the application frame sends them "Idle".
    void addIdleHandler(CmObject* handler);
    void removeIdleHandler(CmObject* handler);
    int32 countIdleHandlers() const;

    // Modifier bits (1 Shift, 2 Option, 4 Command, 8 Control) as text and back; see UControllerModifiers.cpp.
    static const char* getModifierText(int32 modifiers);
    static int32 parseModifierText(const char* text);
    // The modifier keys held now (same bits). TODO: the platform events keep
    // the state once the event loop exists; until then setKeyModifiers does.
    static int32 getKeyModifiers();
    static void setKeyModifiers(int32 modifiers);

    // ---- views: focus, mouse tracking, cursor owners (UControllerViews.cpp) ----
    // TODO: the application frame completes these with the event loop: the
    // window activation of setFocusView, idle mouse tracking, the cursors
    // themselves and the mouse state read from the platform events.
    // The current focus view or null. setFocusView asks the view's window to
    // focus it; the previous focus view loses the focus, the new one gains it.
    static UView* getFocusView();
    void setFocusView(UView* view);
    // Clears the view wherever the controller records it (focus view, cursor
    // owner, mouse-tracking list); every view's destructor calls it.
    void forgetView(UView* view);
    void setMouseTracking(UView* view, bool state);
    bool isMouseTracking(const UView* view) const;
    // Mouse-button bits (1 primary, 4 secondary, 2 third) of the mouse event
    // being handled, and the buttons held now; the event handlers set both.
    static int32 getEventMouseButtons();
    static int32 getCurrentMouseButtons();
    void setMouseButtons(int32 eventButtons, int32 currentButtons);
    // The mouse position in global coordinates as last recorded.
    static void getMouseLocation(UPoint& point);
    void setMouseLocation(const UPoint& point);
    // The cursor id for an owner view; -1 restores the owner's cursor.
    void setCursor(int32 cursor, UView* owner);
    int32 getCursor() const { return cursorId; }
    UView* getCursorOwner() const { return cursorOwner; }
    // Runs the idle step at once and reads the key modifiers.
    static void updateModifiers();

    // ---- windows: the active window and the desktop planes (UControllerWindows.cpp) ----
    // TODO: the application frame completes these with the focus and edit
    // views of closing windows, tool tips and the queued menu-bar install.
    // The active window: recorded on activation, forgotten on deactivation;
    // "UPopupWindow" and "UFullScreenWindow" windows are never recorded.
    UWindow* getActiveWindow() const { return activeWindow; }
    void setActiveWindow(UWindow* window, bool state);
    // The window's focus view becomes the controller's focus view.
    void activateWindow(UWindow* window);
    void bringWindowToFront(UWindow* window);
    bool isFrontWindow(UWindow* window);
    // Put a shown window on its desktop plane, front-most.
    bool showDocumentWindow(UWindow* window);
    bool showDialog(UWindow* window);
    bool addPanel(UWindow* window);
    // Takes the window off its plane (the plane's reference goes to the caller).
    bool removeWindow(UWindow* window);
    // Queues a menu bar (the controller's own for null) for installation.
    void installMenuBar(UMenuBar* bar);
    UMenuBar* getPendingMenuBar() const { return pendingMenuBar; }
    // 0: a window's own menu bar is installed when the window is shown.
    int32 getWindowMode() const { return windowMode; }
    void setWindowMode(int32 mode) { windowMode = mode; }
    // True while the modal loop runs a window; and the disable-application dialog.
    bool isModalLoopRunning() const { return modalLoopRunning; }
    void setModalLoopRunning(bool state) { modalLoopRunning = state; }
    bool isDisableDialogShown() const { return disableDialogShown; }
    void setDisableDialogShown(bool state) { disableDialogShown = state; }
    // The idle step: "Idle" with the integer attribute "CurrentTicks" to each
    // idle handler (which may remove itself meanwhile).
    // TODO: the application frame adds mouse tracking, timers and the 10 ms pacing.
    void onIdle(bool fromTimer);
    // Milliseconds of the 60 Hz tick count.
    static int64 getCurrentTicks();

    // ---- platform events: keys, global mouse, clicks, timers (UControllerEvents.cpp) ----
    // The kind given at construction: 3 when running inside a host.
    int32 getKind() const { return kind; }
    // A key from the event glue: the focus view first, then the active
    // window; true when one of them consumed it.
    // TODO: the application frame adds the key commands and the windows'
    // key routing of its own.
    virtual bool dispatchKeyDown(const UKeyCode& key);
    virtual bool dispatchKeyUp(const UKeyCode& key);
    // Mouse events that no window consumed, at a global position; true
    // when consumed. TODO: the application frame's mouse tracking answers.
    virtual bool onGlobalMouseUp(const UPoint& where);
    virtual bool onGlobalMouseMove(const UPoint& where);
    // Mouse tracking paused while the application is in the background.
    void suspendMouseTracking(bool state) { mouseTrackingSuspended = state; }
    bool isMouseTrackingSuspended() const { return mouseTrackingSuspended; }
    void setApplicationActive(bool state) { applicationActive = state; }
    bool isApplicationActive() const { return applicationActive; }
    // Milliseconds a held button must be dragged before a drag starts.
    int32 getDragDelay() const { return dragDelay; }
    void setDragDelay(int32 milliseconds) { dragDelay = milliseconds; }
    // The click count of the last mouse event, and whether it turns into a
    // double click: asked once per mouse event (the event handlers reset the
    // answer with resetDoubleClick), later questions get the same answer.
    static int32 getClickCount();
    void setClickCount(int32 count) { clickCount = count; }
    void resetDoubleClick() { doubleClickAnswer = -1; }
    bool isDoubleClick();
    bool isDragStarted();
    // Timers sending "Timer" with the object attribute "Timer" to the target.
    UTimer* createTimer(CmObject* target, int32 timerId, uint32 periodMilliseconds);
    void destroyTimer(UTimer* timer);
    void onTimer(UTimer* timer);

    // ---- alerts and tool tips ----
    // While blocked, the idle step returns at once (skin alerts set it
    // around their modal loop); answers the previous state.
    static bool blockIdle(bool state);
    static bool isIdleBlocked();
    // The busy cursor is shown (the alerts switch it off while they are up).
    // TODO: the application frame shows the cursor itself.
    static bool isBusyCursor();
    static void setBusyCursor(bool state);
    // The view being edited in place (no tool tip over it); null when none.
    // TODO: the text controls set it when they start editing.
    static UView* getEditView();
    void setEditView(UView* view) { editView = view; }

private:
    UView* editView = nullptr;
    int32 kind = 1;
    bool mouseTrackingSuspended = false;
    bool applicationActive = true;
    int32 dragDelay = 200;
    int32 clickCount = 0;
    int32 doubleClickAnswer = -1;
    bool quitRequested = false;
    UApplication* application = nullptr;
    UMenuBar* menuBar = nullptr;
    CmLinkedList* idleHandlers = nullptr;
    UView* focusView = nullptr;
    CmLinkedList* trackingViews = nullptr;
    UView* cursorOwner = nullptr;
    int32 cursorId = -1;
    int32 eventMouseButtons = 0;
    int32 currentMouseButtons = 0;
    int32 mouseH = 0;
    int32 mouseV = 0;
    UWindow* activeWindow = nullptr;
    UMenuBar* pendingMenuBar = nullptr;
    CmLinkedList* pendingMenuBars = nullptr;  // bars to rebuild, not counted
    bool runningIdleHandlers = false;
    int32 windowMode = 0;
    bool modalLoopRunning = false;
    bool disableDialogShown = false;
};
