#pragma once
#include <atomic>

#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FThread.h"
#include "io/FNPath.h"

class CmLinkedList;
class FControlNode;
class FPath;
class IController;
class UController;
class UMenu;
class UMenuBar;
class UMenuItem;
class UView;
class UWindow;
class UWindowMover;
struct UKeyCode;

// The thread record of the already running main thread: level 2, running,
// the handle of the thread that made it; it is never started.
class FGUIThread : public FThread
{
public:
    FGUIThread();
    uint64 getMainHandle() const { return handle; }
    bool isRunning() const { return true; }

private:
    uint64 handle;
};

// The user-interface level application object: the program makes one object
// of a class derived from it, runs it and releases it. The constructor makes
// the controller (unless one exists) and runs the start-up functions; run
// loads the translations, sets up the colour schemes, shows the splash, runs
// the initializer lists, builds the default menu bar, waits at the splash
// and enters the main loop; startup (the loop's first step) runs the
// post-initializers, closes the splash and opens the documents that arrived
// early. Releasing the object shuts the framework down in a fixed order. It
// answers the standard menu commands Quit (tag 7) and About (16), and
// "AppStartedTwice" from a later start of the program. getApplication
// reaches the one application object, null before and after. Main thread;
// the skin-loading thread writes skinState (an atomic) meanwhile.
class UApplication : public CmObject
{
    CM_CLASS(UApplication, CmObject)

public:
    // skinState values.
    static constexpr int32 kSkinNotStarted = -2;
    static constexpr int32 kSkinLoading = 1;
    static constexpr int32 kSkinLoaded = 0;
    static constexpr int32 kSkinFailed = -1;
    // The tags of the default menus' items.
    static constexpr int32 kQuitTag = 7;
    static constexpr int32 kAboutTag = 16;

    // kind 1 for this program; startFlag is stored only.
    UApplication(int32 kind, const char* title, bool startFlag);
    ~UApplication() override;

    static UApplication* getApplication();

    // ---- start-up, run and shut-down (UApplication.cpp) ----
    virtual void run();
    virtual void startup();
    virtual bool runInitializers();
    virtual void setActive(bool state) { active = state; }
    virtual bool isActive() const { return active; }
    virtual UMenuBar* createMenuBar();
    virtual UMenuItem* findMenuItem(int32 tag);
    virtual UMenu* getFileMenu() { return fileMenu; }
    virtual UMenu* getEditMenu() { return editMenu; }
    virtual void removeObject(CmObject* object);
    virtual bool createColorSchemes();
    virtual bool onSkinLoaded() { return true; }
    virtual UWindowMover* createWindowMover();
    virtual bool canQuit() { return true; }
    virtual const char* getTitle() const;
    virtual void setTitle(const char* text);
    virtual const char* getVersionText() const;
    virtual const char* getVersionText2() const;
    virtual void setVersionTexts(const char* first, const char* second);
    virtual void setGlobalFlag(int32 value);
    virtual int32 getGlobalFlag() const;
    virtual uint32 getCreatorCode() const;
    // splash true: nothing here (the program's application opens its splash
    // window); false: an alert with the title.
    virtual void showAbout(bool splash);
    virtual void closeAbout();
    // The splash's status line; the last text stays readable.
    virtual void setSplashText(const char* text);
    const char* getSplashText() const { return splashText.text(); }
    virtual bool openDocument(FPath* path, FPath* options);
    // openDocument for each path of the list; true when one opened.
    virtual bool openFiles(CmLinkedList* paths);
    virtual bool isDocumentFile(FPath* path);
    virtual bool openFileByPath(const char* text);
    virtual bool handleShortcut(const UKeyCode& key);
    // One more use of the named thing (the usage profile of the application
    // level counts; the base does nothing).
    virtual void countUsage(const char* key, const char* name, int32 count)
    {
        (void)key;
        (void)name;
        (void)count;
    }
    virtual void setUsageProfiling(bool) {}
    virtual bool isUsageProfiling() const { return false; }
    virtual CmObject* getUsageProfile() { return nullptr; }
    // The folder path the application offers to components, or null.
    virtual FNPath* getFolderPath();
    // A component class joined the registry; the base does nothing.
    virtual void onComponentRegistered(CmObject* description) { (void)description; }
    // The control factory of the skin: the view of a "control" element that
    // neither the controller nor a registered control class builds (the
    // caller's reference); the base makes none.
    virtual UView* createControl(FControlNode* node, IController* controller)
    {
        (void)node;
        (void)controller;
        return nullptr;
    }

    int32 notify(FMessage* message) override;

    bool isInitFailed() const { return initFailed; }
    bool getStartFlag() const { return startFlag; }
    UWindow* getAboutWindow() const { return aboutWindow; }
    void setAboutWindow(UWindow* window) { aboutWindow = window; }
    FGUIThread* getGUIThread() const { return guiThread; }
    static void setSplashTime(int32 milliseconds);
    static int32 getSplashTime();
    // Strictly increasing within a run.
    static uint32 makeUniqueTimeStamp();

    // ---- skin choice and loading (UApplicationSkin.cpp) ----
    void setSkinPath(const FNPath& path) { skinPath = path; }
    const FNPath& getSkinPath() const { return skinPath; }
    void startSkinLoading();
    bool chooseAndLoadSkin(bool alerts);
    bool loadSkinFile(FNPath* path, bool alerts);
    std::atomic<int32>* getSkinState() { return &skinState; }

private:
    // The framework's global services, in their order.
    void shutdownFramework();

    bool active = false;
    bool initFailed = false;
    bool startFlag;
    std::atomic<int32> skinState{kSkinNotStarted};
    FNPath skinPath;
    UMenu* fileMenu = nullptr;
    UMenu* editMenu = nullptr;
    UWindow* aboutWindow = nullptr;
    FGUIThread* guiThread = nullptr;
    UController* ownController = nullptr;  // the controller this object made
    bool ran = false;
    FString splashText;
};
