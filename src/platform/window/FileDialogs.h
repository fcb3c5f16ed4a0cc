#pragma once
#include <string>
#include <vector>

#include "platform/window/NativeWindows.h"

namespace tw::platform {

// The window layer's file dialogs: open files, save a file under a name, or
// choose a folder. The program registers the runner that shows them (our
// own dialog, drawn by the framework) at start; the layer only carries the
// request, the callbacks and the reply between caller and runner.
//
// One dialog runs as follows: the runner makes its window; when the request
// asks for a custom area it calls back kFileDialogCustomize (the proposed
// area in customArea; the caller may widen it) and then kFileDialogStart;
// while the dialog runs it reports each change (kFileDialogNewLocation with
// the folder, kFileDialogSelectEntry with the selected item,
// kFileDialogPopupSelect with the chosen pop-up entry, kFileDialogAdjustRect
// when the custom area moves) and, when the user cancels,
// kFileDialogCancel. Items of open dialogs are shown only when the filter
// (if any) says so; folders always are. A folder whose name carries an
// extension ("Synth.vst") is a package: an item, not a folder to enter,
// unless kFileDialogAllowOpenPackages is set. The reply holds the chosen
// paths (save: the folder) and, when saving, the typed name. Main thread.

enum class FileDialogKind
{
    GetFile,
    PutFile,
    ChooseFolder,
};

// Option flags.
inline constexpr uint32 kFileDialogNoTypePopup = 0x1;
inline constexpr uint32 kFileDialogAllFilesInPopup = 0x10;
inline constexpr uint32 kFileDialogAllowPreviews = 0x40;
inline constexpr uint32 kFileDialogAllowMultipleFiles = 0x80;
inline constexpr uint32 kFileDialogSelectAllReadableItem = 0x800;
inline constexpr uint32 kFileDialogSupportPackages = 0x1000;
inline constexpr uint32 kFileDialogAllowOpenPackages = 0x2000;
inline constexpr uint32 kFileDialogDontConfirmReplacement = 0x10000;

// Callback messages.
inline constexpr int32 kFileDialogEvent = 0;
inline constexpr int32 kFileDialogCustomize = 1;
inline constexpr int32 kFileDialogStart = 2;
inline constexpr int32 kFileDialogAdjustRect = 4;
inline constexpr int32 kFileDialogNewLocation = 5;
inline constexpr int32 kFileDialogSelectEntry = 7;
inline constexpr int32 kFileDialogPopupSelect = 8;
inline constexpr int32 kFileDialogCancel = 10;

struct FileDialogArea
{
    int32 left = 0;
    int32 top = 0;
    int32 right = 0;
    int32 bottom = 0;
};

struct FileDialogCallback
{
    int32 message = kFileDialogEvent;
    WindowRef window = nullptr;
    std::string path;           // location or selected item
    int32 popupEntry = -1;      // the chosen pop-up entry
    FileDialogArea customArea;  // the custom area, in the window's coordinates
};

using FileDialogEventProc = void (*)(FileDialogCallback& callback, void* client);
// True: show the item (a UTF-8 or raw POSIX path).
using FileDialogFilterProc = bool (*)(const char* path, void* client);

struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::GetFile;
    uint32 flags = 0;
    std::string title;
    std::vector<std::string> popupEntries;  // none: no type pop-up
    int32 popupSelection = 0;
    std::string startFolder;  // empty: the user's home folder
    std::string saveName;
    WindowRef parent = nullptr;  // a sheet's window; null: application-modal
    int32 customWidth = 0;       // the custom area the caller wants (0: none)
    int32 customHeight = 0;
    FileDialogEventProc events = nullptr;
    FileDialogFilterProc filter = nullptr;
    void* client = nullptr;
};

struct FileDialogReply
{
    bool valid = false;
    std::vector<std::string> selection;
    std::string saveName;
};

// Answers false when no dialog could be made (no runner, or it failed).
using FileDialogRunner = bool (*)(const FileDialogRequest& request, FileDialogReply& reply);
void setFileDialogRunner(FileDialogRunner runner);
FileDialogRunner getFileDialogRunner();
bool runFileDialog(const FileDialogRequest& request, FileDialogReply& reply);

// Whether the path names a folder that counts as a package (a folder whose
// name has an extension).
bool isPackageFolder(const char* path);

}  // namespace tw::platform
