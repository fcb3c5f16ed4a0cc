#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class CmLinkedList;

class FNPath;
class UApplication;
class UMenuBar;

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
    int32 setMenuBar(UMenuBar* bar);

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

private:
    bool quitRequested = false;
    UApplication* application = nullptr;
    UMenuBar* menuBar = nullptr;
    CmLinkedList* idleHandlers = nullptr;
};
