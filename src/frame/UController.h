#pragma once
#include <vector>

#include "containers/CmArray.h"
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FLock.h"
#include "core/FString.h"
#include "frame/IPlatform.h"
#include "gui/graphics/FTypesGeometry.h"

class FException;
class FNPath;
class UApplication;
class UColorSpace;
class UCursor;
class UDesktop;
class UMenuBar;
class UPoint;
class UTimer;
struct UKeyCode;
class UView;
class UWindow;
class UWindowPlane;

// The platform controller: the one object per process that owns the main
// loop of the user-interface thread. One pass of the loop is one platform
// event (waiting at most 0.05 s), the deferred changes, the posted messages,
// the deferred changes again and the pending menu-bar rebuilds, all under
// an exception guard; the idle step (about every 10 ms, from a 0.04 s timer
// of the event loop) tracks the mouse and serves idle views, receivers and
// tasks. Quitting is requested, then confirmed by the application and by
// every window. The controller also runs nested modal loops, blocks the
// application behind a window, keeps the active document window, routes
// keys and the keyboard focus, shows cursors, and keeps the process-wide
// values of the frame: the bundle's folders, the application's title and
// name, the menu bar. Components reach its services through IPlatform2.
// The application object creates it; getController answers it, null before
// and after. Main thread, except isMainThread, sleep and getCurrentTicks
// (any thread), the idle receivers and tasks (under the idle lock from any
// thread) and releaseLater (under its own lock).
class UController : public CmObject
{
    CM_CLASS(UController, CmObject)

public:
    // kind 3: inside a host's bundle; any other value: stand-alone (1). The
    // constructor makes the desktop and runs the platform start-up; when
    // that fails, quitting is requested and the initializer lists go.
    explicit UController(int32 kind = 1);
    ~UController() override;

    // The one controller, null before it is made and after it is deleted.
    static UController* getController();
    int32 getKind() const { return kind; }

    // FUnknown: the identifiers of IPlatform and IPlatform2 answer the
    // platform face (adding a reference to the controller).
    int32 queryInterface(const uint8* iid, void** obj) override;
    IPlatform2* asIPlatform() { return &platformFace; }
    int32 notify(FMessage* message) override;

    // ---- the main loop (UController.cpp) ----
    // Runs until quitting is confirmed: the application's startup, the menu
    // bar, documents that arrived early, then passes.
    void runEventLoop(UApplication* application);
    // One guarded pass; true while no quit is requested. Long work calls it
    // to keep the interface alive.
    static bool processPending();
    // A pass when events wait, else only the posted messages and deferred
    // changes.
    static bool processEvents();
    static void flushEvents();
    static bool hasPendingEvents();
    static void setFlushSuppressed(bool state);
    // What every pass does after its event, and a modal loop's pass too: the
    // deferred changes, the posted messages, the deferred changes again.
    static void deliverDeferredWork();
    void requestQuit();
    // A quit nobody may veto (the process was told to stop): the loop that
    // runs next ends without asking the application or the windows.
    void requestForcedQuit();
    bool isForcedQuit() const { return forcedQuit; }
    // A stop signal (SIGTERM, SIGINT) that arrived becomes a forced quit:
    // every pass looks, and so does a wait that handles no events. True
    // while a forced quit is requested.
    static bool quitOnStopSignal();
    static bool isQuitRequested();
    // Whether this start handed its arguments to an instance of the program
    // that runs already, and so ends without running.
    static bool wasHandedOver();
    static bool isActive();
    static bool isMainThread();
    UApplication* getApplication() const { return application; }
    void setApplication(UApplication* object) { application = object; }
    // Objects released at the end of the next idle step (or the loop).
    void releaseLater(CmObject* object);
    // Posts "Notification" with the text (shown as an alert) to the receiver.
    static void postNotification(CmObject* receiver, const char* text);
    // The generic alerts shown so far for exceptions that were no FException.
    static int32 countUnknownExceptionAlerts();
    // While the desktop closes every window for quitting.
    static bool isClosingAllWindows();

    // The colour scheme globals hold schemes the application made for the
    // controller to release at the end (tools and tests keep their own).
    void adoptColorSchemes() { ownsColorSchemes = true; }

    // ---- menu bar ----
    static UMenuBar* getMenuBar();
    int32 setMenuBar(UMenuBar* bar);
    // While a pop-up menu runs, menus are not refreshed when they open.
    static bool isPopupMenuActive();
    static void setPopupMenuActive(bool state);
    // Queues a rebuild of the bar's platform menus (null: the application's)
    // at the end of the current pass; twice before then rebuilds once.
    void invalidateMenuBar(UMenuBar* bar);
    // Queues a window's own menu bar (null: the application's) to be put on
    // the platform menus at the end of the current pass.
    void installMenuBar(UMenuBar* bar);
    UMenuBar* getPendingMenuBar() const { return pendingInstall; }
    // 0: a window's own menu bar is installed when the window is shown.
    int32 getWindowMode() const { return windowMode; }
    void setWindowMode(int32 mode) { windowMode = mode; }

    // ---- windows and modal loops (UControllerWindows.cpp) ----
    // A nested loop for the window until endModal; answers 1.
    int32 runModal(UWindow* window);
    void endModal(UWindow* window);
    bool isModal() const;
    // modalLoopActive: true while a nested modal loop runs.
    bool isModalLoopRunning() const { return modalLoopActive; }
    void setModalLoopRunning(bool state) { modalLoopActive = state; }
    // One window at a time disables the application: 0, 2 (no window) or
    // 4 (one exists already, or none to enable).
    int32 disableApplication(const char* text);
    int32 runModalDialog(FUnknown* object);
    int32 enableApplication();
    bool isDisableDialogShown() const;
    // The disabling progress dialog's cancel button was pressed.
    static bool isDisablingCancelled();
    void beginBlockingWindow(UWindow* window);
    void endBlockingWindow(UWindow* window);
    UWindow* getBlockingWindow() const { return blockingWindow; }
    void selectWindow(UWindow* window);
    // The program's main window (the front document window) shown to the
    // user who asked for the program again: out of the dock, in front of
    // every program's windows and active. A modal window that runs stays in
    // front of it and keeps the keyboard.
    void showMainWindow();
    bool removeWindow(UWindow* window);
    bool showDocumentWindow(UWindow* window);
    bool showDialog(UWindow* window) { return showDocumentWindow(window); }
    bool showPanel(UWindow* window);
    bool showPopupWindow(UWindow* window);
    // The active document window: recorded on activation, forgotten on
    // deactivation; pop-up and full-screen windows are never recorded.
    UWindow* getActiveWindow() const { return activeDocumentWindow; }
    void setActiveDocumentWindow(UWindow* window, bool state);
    bool isWindowActive(UWindow* window);
    // The application became the active process, or stopped being it.
    void setActive(bool state);
    // Every view's destructor: the controller forgets it everywhere.
    void viewDestroyed(UView* view);

    // ---- idle step, timers, mouse tracking (UControllerIdle.cpp) ----
    int32 onIdle();
    static bool blockIdle(bool state);
    static bool isIdleBlocked();
    // True while the idle step calls its receivers and tasks: commands fired
    // then wait for a later pass of the main loop.
    bool isRunningIdleHandlers() const { return runningIdleHandlers; }
    static int32 updateModifiers();
    void addIdleHandler(CmObject* handler);
    void removeIdleHandler(CmObject* handler);
    int32 countIdleHandlers() const;
    int32 addIdleTask(IIdleHandler* task);
    int32 removeIdleTask(IIdleHandler* task);
    int32 countIdleTasks() const;
    void setIdleView(UView* view, bool state);
    UTimer* createTimer(CmObject* target, int32 timerId, uint32 periodMilliseconds);
    void destroyTimer(UTimer* timer);
    void sendTimerMessage(UTimer* timer);
    // Mouse tracking at a global point; answers 1. The event glue's entry:
    // the controller's own tracking (the idle step, tracking switched back
    // on) runs trackMouseAt.
    virtual int32 trackMouse(const UPoint& where);
    int32 trackMouseAt(const UPoint& where);
    bool suspendMouseTracking(bool state);
    bool isMouseTrackingSuspended() const { return mouseTrackingSuspended; }
    UView* getMouseOverView() const { return mouseOverView; }
    // Milliseconds of the 60 Hz tick count, wrapping at 2^32.
    static uint32 getCurrentTicks();
    static void sleep(int32 milliseconds);
    static void sleepUntil(uint32 ticks);
    static void allowSystemSleep(bool state);
    static bool areToolTipsEnabled();
    static void enableToolTips(bool state);

    // ---- focus, keys, cursors, mouse (UControllerViews.cpp, UControllerEvents.cpp) ----
    static UView* getFocusView();
    // null: nothing; kClearFocus: no focus view; otherwise the view's window
    // remembers it and is activated.
    void setFocusView(UView* view);
    static UView* const kClearFocus;
    void activateWindow(UWindow* window);
    void suspendFocus();
    void restoreFocus();
    static UView* getEditView();
    void setEditView(UView* view);
    // The edit view loses the focus when it lies in the window (any window
    // for null).
    void endEditView(UWindow* window);
    // The mouse-tracking views of the view layer (UView::setMouseTracking).
    void setMouseTracking(UView* view, bool state);
    bool isMouseTracking(const UView* view) const;

    // Keys from the event glue: the nine steps of the key dispatch.
    virtual bool dispatchKeyDown(const UKeyCode& key);
    virtual bool dispatchKeyUp(const UKeyCode& key);
    // Keyboard navigation: Tab and the arrows move the focus.
    bool onKeyDown(const UKeyCode& key);
    bool moveFocus(bool forward, bool withinContainer);
    static int32 getKeyModifiers();
    static void setKeyModifiers(int32 modifiers);
    static void setKeyModifier(int32 bits, bool on);
    static int32 updateKeyModifiers();
    // Modifier bits (1 Shift, 2 Option, 4 Command, 8 Control) as text and
    // back (UControllerModifiers.cpp).
    static const char* getModifierText(int32 modifiers);
    static int32 parseModifierText(const char* text);
    static bool isUserCancel();
    static void waitForKey(UKeyCode& key);
    // A click of the user's since the last look, however short: its press
    // (and its release, when queued) taken out of the event queue.
    static bool takeClick();

    // The cursor: the caller hands over one reference (null: the arrow;
    // kRestoreCursor: the current one again). Answers 1, 0 for a resource
    // cursor without data.
    int32 setCursor(UCursor* cursor, UView* owner);
    static UCursor* const kRestoreCursor;
    UCursor* getCursorObject() const { return cursor; }
    // The table index of the current cursor, -1 for none.
    int32 getCursor() const;
    UView* getCursorOwner() const { return cursorOwner; }
    static void setBusyCursor(bool state);
    static bool isBusyCursor();
    static void showCursor(bool state);

    // Mouse state: the last recorded global position, the buttons held (1
    // primary, 4 secondary, 2 third) and those of the event being handled.
    static void getMouseLocation(UPoint& point);
    static void getLastMousePosition(UPoint& point);
    void setMouseLocation(const UPoint& point);
    void setMousePosition(const UPoint& point);
    static int32 getMouseButtons();
    static int32 getCurrentMouseButtons();
    static int32 getEventMouseButtons();
    void setMouseButtons(int32 eventButtons, int32 currentButtons);
    // Asks the system which buttons are held now and records them as the
    // buttons held (the event's stay): for a wait that handles no events,
    // as updateKeyModifiers does for the modifier keys. Answers them.
    static int32 updateMouseButtons();
    static int32 getLastClickTime() { return -1; }
    // A mouse-down from the event glue; the window under the point gets it.
    virtual bool dispatchMouseDown(const UPoint& where);
    virtual bool dispatchMouseUp(const UPoint& where);
    // The click count of the mouse event, and whether it is a double click
    // (asked once per mouse-down; resetDoubleClick starts the next one).
    static int32 getClickCount();
    void setClickCount(int32 count) { clickCount = count; }
    void resetDoubleClick() { doubleClickAnswer = -1; }
    bool isDoubleClick();
    bool isDragStarted();
    int32 getDragDelay() const { return dragDelay; }
    void setDragDelay(int32 milliseconds) { dragDelay = milliseconds; }

    // ---- platform start-up, folders, Apple events (UControllerPlatform.cpp) ----
    bool initPlatform();
    static FNPath& getContentsFolder();
    // The platform start-up of a program the user started (one that handed
    // over its command line) keeps the standard folders for the run.
    static bool hasKeptFolders();
    // The application's bundle (the folder holding "Contents"); an empty
    // path when the program runs outside one.
    static const FNPath& getBundleFolder();
    static FNPath& getTemporaryFolder();
    static FNPath& getPreferencesFolder();
    static FNPath& getExtraFolder();
    // A new path for the caller: 1 contents, 2 the fourth folder, 3
    // temporary, 4 preferences, 5 home, 6 music, 7 documents, 8 movies,
    // 9 pictures; null for other numbers or a folder not found.
    static FNPath* getFolder(int32 number);
    static const FString& getApplicationName();
    static void setApplicationName(const char* name);
    static const FString& getApplicationTitle();
    static void setApplicationTitle(const char* title);
    // The version the bundle's Info.plist gives (CFBundleVersion), or "".
    static const FString& getBundleVersion();
    static const FString& getCompanyName();
    static void setCompanyName(const char* name);
    static bool getUserName(FString& name);
    static bool getMachineName(FString& name);
    // The resource map of the application's bundle (UResource numbers).
    static int32 getBundleResourceMap();
    // The system's version: major, minor and patch nibbles (0x51F for 5.1.15+).
    static uint32 getSystemVersion();
    int32 installAppleEventHandlers();
    void removeEventHandlers();
    // The Apple events: the handlers of the platform's process messages.
    int32 onOpenDocumentsEvent(const std::vector<FString>& paths);
    // A later start of the program handed over: the application hears of
    // it as "AppStartedTwice" with the "CommandLine" of the arguments that
    // name no document (each quoted; empty when there are none), from this
    // path only (the message carries the controller as its "Origin").
    void announceSecondStart(const std::vector<FString>& arguments);
    int32 onQuitEvent(bool forced);
    int32 onPreferencesEvent();
    int32 onDisplayConfigEvent();
    // Documents that arrived before the application could take them; the
    // list owns its paths; null when there are none.
    static CmLinkedList* takePendingDocuments();
    static int32 countPendingDocuments();

private:
    // The face offered to components; forwards to the controller.
    class PlatformFace final : public IPlatform2
    {
    public:
        explicit PlatformFace(UController& controller) : controller(controller) {}
        int32 queryInterface(const uint8* iid, void** obj) override { return controller.queryInterface(iid, obj); }
        int32 addRef() override { return 1; }
        int32 release() override { return 1; }
        int32 updateModifiers() override { return UController::updateModifiers(); }
        int32 addIdleTask(IIdleHandler* task) override { return controller.addIdleTask(task); }
        int32 removeIdleTask(IIdleHandler* task) override { return controller.removeIdleTask(task); }
        void setBusyCursor(bool state) override { UController::setBusyCursor(state); }
        bool isBusyCursor() override { return UController::isBusyCursor(); }
        void showCursor(bool state) override { UController::showCursor(state); }
        int32 disableApplication(const char* text) override { return controller.disableApplication(text); }
        int32 runModalDialog(FUnknown* window) override { return controller.runModalDialog(window); }
        int32 enableApplication() override { return controller.enableApplication(); }
        bool isModal() override { return controller.isModal(); }
        void sleep(int32 milliseconds) override { UController::sleep(milliseconds); }
        uint32 getCurrentTicks() override { return UController::getCurrentTicks(); }
        bool isQuitRequested() override { return UController::isQuitRequested(); }
        bool isActive() override { return UController::isActive(); }
        bool isMainThread() override { return UController::isMainThread(); }
        bool isUserCancel() override { return UController::isUserCancel(); }
        int32 getKeyModifiers() override { return UController::getKeyModifiers(); }
        bool isDoubleClick() override { return controller.isDoubleClick(); }
        bool isDragStarted() override { return controller.isDragStarted(); }

    private:
        UController& controller;
    };

    bool passPending();
    // The guard's answer to an exception: its message, or (null) the generic
    // alert while fewer than five were shown.
    void reportException(const FException* exception);
    UWindowPlane* takeDeferredActivation();
    void runPendingMenuBars();
    void emptyPendingReleases();
    void trackMouseAtCurrentPosition();
    void loseFocusOf(UWindow* window);
    void dropFocusView(UView* view);
    void showFrontDocumentWindowActive();
    UView* findKeyTarget(UView* root, const UPoint& global);
    // A modifier key alone goes to what lies under the mouse in the front
    // window, from the deepest view outwards; true when one took it.
    bool routeModifierKeyAlone(UWindow* front, const UKeyCode& key, bool down);

    PlatformFace platformFace{*this};
    UDesktop* desktop = nullptr;  // the one the controller made
    UColorSpace* colorSpace = nullptr;
    bool ownsColorSchemes = false;
    // The plane a removed window was on (its desktop index, -1 for none):
    // the next idle step activates that plane's front window.
    int32 deferredActivationPlane = -1;
    // The next due time of the idle work, on the millisecond clock.
    uint32 nextIdleDue = 0;
    bool quitRequested = false;
    bool forcedQuit = false;
    bool modalLoopActive = false;
    bool active = true;
    bool mouseTrackingSuspended = false;
    bool idleBusy = false;
    bool runningIdleHandlers = false;
    int32 kind = 1;
    UMenuBar* menuBar = nullptr;
    UView* focusView = nullptr;
    UView* previousFocusView = nullptr;
    UApplication* application = nullptr;
    UView* editView = nullptr;
    UWindow* blockingWindow = nullptr;
    CmLinkedList idleViews;
    mutable FLock idleLock;
    CmArray idleReceivers{0, 10};
    std::vector<IIdleHandler*> idleTasks;
    FLock releaseLock;
    FTypes::Point lastIdleMousePosition{0, 0};
    UView* mouseOverView = nullptr;
    CmLinkedList pendingMenuBars;
    UMenuBar* pendingInstall = nullptr;
    UCursor* cursor = nullptr;
    UView* cursorOwner = nullptr;
    UWindow* activeDocumentWindow = nullptr;
    CmLinkedList pendingReleases;
    CmLinkedList trackingViews;
    int32 windowMode = 0;
    int32 dragDelay = 200;
    int32 clickCount = 0;
    int32 doubleClickAnswer = -1;
    int32 eventMouseButtons = 0;
    int32 currentMouseButtons = 0;
    FTypes::Point mouseLocation{0, 0};
};

// Shows the busy cursor (or not) for the life of the object and puts the
// previous state back; does nothing off the main thread.
class UBusyCursor
{
public:
    explicit UBusyCursor(bool wanted = true);
    ~UBusyCursor();
    UBusyCursor(const UBusyCursor&) = delete;
    UBusyCursor& operator=(const UBusyCursor&) = delete;

private:
    bool previous = false;
    bool changed = false;
};
