#pragma once
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/FString.h"

class FNPath;
class FPath;
class UView;
class UWindow;

// The file and folder selector: open one file (mode 0), open several (1),
// save (2), or choose a folder (3 an existing one, 4 one that may be new).
// Build it, give it the parent window and an accessory view when wanted,
// run() it and read the chosen paths with getSelectedPath (owned by the
// selector: take a reference to keep one). Until the windows exist, run()
// answers from a script that tests fill (one queued answer per selector
// run, first in first out) and cancels at once when the script is empty;
// each run is recorded (mode, title, initial folder) for tests. The file
// type list stays the caller's: the selector only reads it, and leaves its
// elements and ownership mode as they were. Main thread only.
class UFileSelector
{
public:
    static constexpr int32 kOpen = 0;
    static constexpr int32 kOpenMultiple = 1;
    static constexpr int32 kSave = 2;
    static constexpr int32 kChooseExistingFolder = 3;
    static constexpr int32 kChooseFolder = 4;

    // Open and save selectors; fileTypes (may be null) holds FFileType objects.
    UFileSelector(int32 mode, const char* title, CmLinkedList* fileTypes, int32 defaultTypeIndex,
                  FPath* initialPath);
    // Folder choosers (modes 3 and 4).
    UFileSelector(int32 mode, const char* title, FPath* initialPath);
    // Releases the result paths, the initial path and the accessory view.
    UFileSelector(const UFileSelector&) = delete;
    UFileSelector& operator=(const UFileSelector&) = delete;
    ~UFileSelector();

    void setParentWindow(UWindow* window) { parentWindow = window; }
    // Takes a reference to the view (released with the selector).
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
    UView* getAccessoryView() const { return accessoryView; }
    int32 getAccessoryOption() const { return accessoryOption; }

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

    void clearResults();

    int32 mode = kOpen;
    FString title;
    CmLinkedList* fileTypes = nullptr;
    int32 defaultTypeIndex = 0;
    FPath* initialPath = nullptr;  // a clone, owned
    UWindow* parentWindow = nullptr;
    UView* accessoryView = nullptr;
    int32 accessoryOption = 0;
    std::vector<FNPath*> results;  // owned
};
