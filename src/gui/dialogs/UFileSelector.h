#pragma once
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/FString.h"
#include "platform/window/NativeWindows.h"

class FFileType;
class FNPath;
class FPath;
class UAddedWindow;
class UView;
class UWindow;

namespace tw::platform {
struct FileDialogCallback;
}

// The one place where the program asks the user for a file or a folder:
// open one file (mode 0), open several (1), save (2), or choose a folder
// (3 an existing one, 4 one that may be new). Build it, give it the parent
// window, a custom view and allowPackages when wanted, run() it once and
// read the chosen paths with getSelectedPath (owned by the selector: take a
// reference to keep one), sorted in open dialogs. The file types (FFileType
// objects) fill the dialog's type pop-up; without an initial path the
// dialog starts in the folder last used for the default type, and an open
// dialog remembers the chosen file's folder for it. Saving a name that
// exists asks whether to replace it. A custom view is shown in the dialog
// (carried by a UAddedWindow) and hears of every change through
// "FileSelector" messages. The dialog is our own (UFileDialog) through the
// window layer; for code tested without windows, a script answers instead
// when answers are queued or there is no controller and desktop. The file
// type list stays the caller's. Main thread only.
class UFileSelector
{
public:
    static constexpr int32 kOpen = 0;
    static constexpr int32 kOpenMultiple = 1;
    static constexpr int32 kSave = 2;
    static constexpr int32 kChooseExistingFolder = 3;
    static constexpr int32 kChooseFolder = 4;
    // filterCode: the pop-up's "All Readable Documents" entry.
    static constexpr uint32 kAllReadable = 1;
    static constexpr uint32 kAnyType = 0x2A2A2A2A;

    // Open and save selectors; fileTypes (may be null) holds FFileType objects.
    UFileSelector(int32 mode, const char* title, CmLinkedList* fileTypes, int32 defaultTypeIndex,
                  FPath* initialPath);
    // Folder choosers (modes 3 and 4).
    UFileSelector(int32 mode, const char* title, FPath* initialPath);
    UFileSelector(const UFileSelector&) = delete;
    UFileSelector& operator=(const UFileSelector&) = delete;
    // Releases the result paths, the initial path and the custom view.
    ~UFileSelector();

    // A parent window without a frame (style 0x10000000) is ignored.
    void setParentWindow(UWindow* window) { parentWindow = window; }
    // Takes a reference to the view (released with the selector).
    void setCustomView(UView* view);
    void setAccessoryView(UView* view, int32 option);

    // The number of paths chosen, 0 when cancelled.
    int32 run();
    // While a selector runs (any selector dialog marks its run with these),
    // documents the system asks to open wait until it ends.
    static void beginRun();
    static void endRun();
    static bool isRunning();
    FNPath* getSelectedPath(int32 index) const;
    int32 countSelectedPaths() const { return int32(results.size()); }

    int32 getMode() const { return mode; }
    CmLinkedList* getFileTypes() const { return fileTypes; }
    int32 getDefaultTypeIndex() const { return defaultTypeIndex; }
    UWindow* getParentWindow() const { return parentWindow; }
    UView* getAccessoryView() const { return customView; }
    int32 getAccessoryOption() const { return accessoryOption; }
    FFileType* getCurrentType() const { return currentType; }
    uint32 getFilterCode() const { return filterCode; }
    UAddedWindow* getAddedWindow() const { return addedWindow; }

    // Packages (folders with an extension) may be entered and chosen.
    bool allowPackages = false;

    // Whether the open dialog shows the file at the path (folders always).
    bool filterItem(const char* path, bool isFolder);
    // Sends a "FileSelector" message of the kind to the custom view; -1
    // without an added window or for an unknown kind.
    int32 sendSelectorMessage(int32 kind, CmObject* object = nullptr);
    // The key under which the folder of a type is remembered.
    static FString makeDefaultPathKey(const FFileType& type);

    // ---- the script ----
    // Queues the answer of the next run: the UTF-8 POSIX texts chosen (none
    // means cancel). Each text becomes a native path of kind folder in the
    // folder modes and of kind file otherwise.
    static void scriptAnswer(const std::vector<const char*>& posixTexts);
    static void scriptCancel();
    // Forgets every queued answer and the record.
    static void clearScript();
    // Runs since clearScript, and the last one's mode, title and initial
    // folder's full text (empty when it had none).
    static int32 getRunCount();
    static int32 getLastMode();
    static FString getLastTitle();
    static FString getLastInitialPath();

private:
    int32 runScripted();
    void runDialog();
    void runOpen();
    void runSave();
    void runFolder();
    FFileType* typeAt(int32 index) const;
    void addResult(FNPath* path, bool sorted);
    void createAddedWindow(tw::platform::WindowRef dialogWindow, int32 left, int32 top);
    void releaseAddedWindow();
    void onDialogEvent(tw::platform::FileDialogCallback& callback);
    static void dialogEvent(tw::platform::FileDialogCallback& callback, void* client);
    static bool dialogFilter(const char* path, void* client);

    void clearResults();

    uint32 filterCode = 0;
    int32 customOriginH = 0;
    int32 customOriginV = 0;
    FFileType* currentType = nullptr;
    int32 defaultTypeIndex = 0;
    int32 mode = kOpen;
    FString title;
    FPath* initialPath = nullptr;  // a clone, owned
    CmLinkedList* fileTypes = nullptr;
    std::vector<FNPath*> results;  // owned
    UWindow* parentWindow = nullptr;
    UAddedWindow* addedWindow = nullptr;
    UView* customView = nullptr;
    int32 accessoryOption = 0;
};
