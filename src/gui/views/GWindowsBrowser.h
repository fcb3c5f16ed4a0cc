#pragma once
#include "editing/GTreeInformer.h"
#include "gui/views/UDocWindow.h"
#include "gui/views/UView.h"

class UStringListValue;
class GTreeView;

// The tree of the application's windows: the root is the desktop, each
// window's entries are its child windows. Rebuilt whenever the desktop
// reports a change (it is the desktop's dependent). A double click on a
// window entry brings the window to the front. Main thread only.
class GWindowsInformer : public GTreeInformer
{
    CM_CLASS(GWindowsInformer, GTreeInformer)

public:
    GWindowsInformer();
    ~GWindowsInformer() override;

    void update(CmObject* changedObject, int32 message) override;
    const char* getName(CmObject* object) override;
    int32 getIcon(CmObject* object, bool open, UBitmap*& icon) override;
    bool onEntryAction(GTreeEntry* entry, int32 position, int32 column, GTreeView* viewer, int32 flags) override;
    bool canHaveChildren(CmObject* object, CmObject* parent) override;
    bool getSubObjects(CmObject* object, CmContainer* container, int32& resultFlags) override;
};

// The windows browser's content: the window tree, "OK", the mode toggle
// ("Selected", "Cascaded", "All") and the commands "Activate" (only when the
// application kind is zero), "Minimize", "Restore", "Close Windows" and,
// when the online help exists, a Help button. The buttons' edits arrive in
// update. Main thread only.
class GWindowsBrowserView : public UView
{
    CM_CLASS(GWindowsBrowserView, UView)

public:
    static constexpr int32 kOk = 1;
    static constexpr int32 kMinimize = 1000;
    static constexpr int32 kRestore = 1001;
    static constexpr int32 kCloseWindows = 1002;
    static constexpr int32 kActivate = 1004;
    enum Mode { kSelected = 0, kCascaded = 1, kAll = 2 };

    explicit GWindowsBrowserView(const URect& frame);
    ~GWindowsBrowserView() override;
    GWindowsBrowserView(const GWindowsBrowserView&) = delete;
    GWindowsBrowserView& operator=(const GWindowsBrowserView&) = delete;

    void update(CmObject* changedObject, int32 message) override;

    GWindowsInformer* getInformer() const { return informer; }
    UStringListValue* getModeValue() const { return modeValue; }
    GTreeView* getTreeView() const { return treeView; }
    // Runs a command tag as its button would.
    void runCommand(int32 tag);

private:
    GWindowsInformer* informer;
    UStringListValue* modeValue = nullptr;  // held by the mode toggle
    GTreeView* treeView = nullptr;
};

// The non-modal form of the windows browser: a document window "Windows"
// that places itself from the settings group "GWindowsBrowser" and stores
// its frame there when destroyed. It shows itself on construction.
class GWindowsBrowserWindow : public UDocWindow
{
    CM_CLASS(GWindowsBrowserWindow, UDocWindow)

public:
    static constexpr uint32 kStyle = 0x420F3;

    GWindowsBrowserWindow();
    ~GWindowsBrowserWindow() override;
    GWindowsBrowserWindow(const GWindowsBrowserWindow&) = delete;
    GWindowsBrowserWindow& operator=(const GWindowsBrowserWindow&) = delete;

    void update(CmObject* changedObject, int32 message) override;
    GWindowsBrowserView* getBrowserView() const { return browserView; }

    // The Window menu's browser command: with a non-zero application kind an
    // open browser window comes to the front or a new one is made; with kind
    // zero a browser dialog runs modally.
    static void openBrowser();

private:
    GWindowsBrowserView* browserView = nullptr;
};
