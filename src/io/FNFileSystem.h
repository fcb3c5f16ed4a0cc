#pragma once
#include "containers/CmLinkedList.h"
#include "core/FLock.h"
#include "io/FFileSystem.h"
#include "io/IFileSystem.h"

class FFileType;
class FUrl;
class UView;
class UWindow;

// The file system of the local disks: file contents through stdio and
// descriptors on the POSIX text of native paths (FNPath only: any other path
// object is an invalid argument), type and creator codes in extended
// attributes, aliases as symbolic links, the freedesktop trash. A path that
// lies inside a mounted archive is handed to that archive's file system.
// Every change it makes is announced to the file-system monitor as a
// "PathChanged" message (kinds kPathCreated, kPathRemoved, kPathRenamed).
// One instance serves the whole process: reach it through getInstance().
// Components reach it through its IFileSystem2 face, whose addRef and
// release (like the object's) count nothing. No state between calls beyond
// its fields, so any thread may call it; the volume listeners are guarded
// because the mount watch reads them from its own thread (it runs while
// listeners exist). The browse operations and findFiles belong on the main
// thread; the dialogs run through UFileSelector.
class FNFileSystem : public FFileSystem, public IFileSystem2
{
    CM_REGISTERED_CLASS(FNFileSystem, FFileSystem)

public:
    static constexpr int32 kPathCreated = 1;
    static constexpr int32 kPathRemoved = 2;
    static constexpr int32 kPathRenamed = 4;

    static constexpr uint32 kNoCreator = 0x3F3F3F3F;  // "????"

    // Volume kinds, OR-ed into kind masks; kAllVolumes selects every kind.
    static constexpr int32 kVolumeHarddisk = 2;
    static constexpr int32 kVolumeRemovable = 4;
    static constexpr int32 kVolumeCompactDisc = 8;
    static constexpr int32 kVolumeNetwork = 32;
    static constexpr int32 kVolumeArchive = 64;
    static constexpr int32 kAllVolumes = 0x7E;

    // The newest instance constructed becomes the global one; the static
    // instance of this unit is constructed before main().
    FNFileSystem();
    // Its own default folder, the same listeners and creator; never global.
    FNFileSystem(const FNFileSystem& other);
    FNFileSystem& operator=(const FNFileSystem&) = delete;
    ~FNFileSystem() override;

    // The file system everyone uses.
    static FNFileSystem* getInstance();

    // FUnknown of the object and its face: IFileSystem and IFileSystem2
    // answer the face; addRef and release count nothing and answer 1.
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;
    IFileSystem2* getInterface() { return this; }

    // ---- FFileSystem ----
    FStream* openForWrite(FPath* path, int32 mode, int32* error) override;
    FStream* openForRead(FPath* path, int32 mode, int32* error) override;
    bool closeStream(FStream* stream) override;
    bool removeFile(FPath* path) override;
    bool fileExists(FPath* path) override;
    bool renameFile(FPath* path, const char* newName) override;
    bool moveFile(FPath* source, FPath* destination, bool adoptDestination) override;
    // The destination when it was a file path (borrowed), or a new path
    // inside the destination folder with one reference for the caller.
    FPath* copyFile(FPath* source, FPath* destination, UProgressHook* progress, int32* error) override;
    FNPath* browseForFolder(const char* title, FPath* folder) override;
    FNPath* browseForExistingFolder(const char* title, FPath* folder) override;
    bool createFolder(FPath* path) override;
    bool setCurrentFolder(FPath* path) override;
    bool getVolumeName(FPath* path, FString& name) override;
    bool removeFolder(FPath* folder, bool recursive) override;
    bool getFileDates(FPath* path, CmTime* modified, CmTime* created) override;
    int64 getFileSize(FPath* path) override;
    int64 getStreamSize(FStream* stream) override;
    // Cuts to 1024 characters and replaces '/', '*' and '?'.
    bool makeValidFileName(FString& name, char replacement) override;
    FFileIterator* newIterator(FPath* folder, bool resolveAliases) override;

    // ---- dialogs and folder utilities ----
    virtual FNPath* browseOpenSingleType(const char* title, FFileType* type, FPath* folder, UView* accessoryView,
                                         int32 accessoryOption);
    virtual FNPath* browseOpen(const char* title, CmLinkedList* fileTypes, int32 defaultTypeIndex, FPath* folder,
                               UView* accessoryView, int32 accessoryOption, UWindow* parent);
    virtual int32 browseOpenMultiple(const char* title, CmLinkedList* results, CmLinkedList* fileTypes,
                                     int32 defaultTypeIndex, FPath* folder, UView* accessoryView,
                                     int32 accessoryOption, UWindow* parent);
    virtual FNPath* browseSaveSingleType(const char* title, FFileType* type, FPath* folder, UView* accessoryView,
                                         int32 accessoryOption, UWindow* parent);
    virtual FNPath* browseSave(const char* title, CmLinkedList* fileTypes, int32 defaultTypeIndex, FPath* folder,
                               UView* accessoryView, int32 accessoryOption, UWindow* parent);
    virtual bool copyFolderStructure(FNPath* source, FNPath* destination);
    virtual void copyFolderContents(FNPath* source, FNPath* destination, int32 depth);
    virtual bool pruneEmptyFolders(FNPath* folder);
    virtual bool isFolderEmpty(FNPath* folder);

    // ---- files and folders ----
    virtual bool moveToTrash(FPath* path);
    // Gives the path the type and its extension, and renames the file.
    virtual bool changeFileType(FPath* path, FFileType* type);
    // Sets the path's kind to folder when it is one.
    virtual bool folderExists(FPath* path);

    // ---- volumes ----
    virtual int32 findFiles(const char* name, FNPath* folder, CmLinkedList* results);
    virtual bool formatFileSize(FPath* path, FString& text, int32 largestUnit);
    virtual bool addVolumeListener(CmObject* listener);
    virtual bool removeVolumeListener(CmObject* listener);
    // Appends a new root path (kind folder) per volume whose kind is in
    // the mask; the list takes the references.
    virtual void enumerateVolumes(CmLinkedList* list, int32 kindMask);
    virtual int32 getVolumeKind(FPath* path);
    virtual const char* getVolumeKindName(int32 kind);
    virtual FNPath* getVolumeRoot(FPath* path);
    virtual bool getVolumeSpace(FPath* path, int64* freeBytes, int64* totalBytes);
    // Posts a copy of the message "VolMount" or "VolUnmount" (any other
    // event: false), carrying rootFolder (may be null) as "kRootPath", to
    // every volume listener through the messenger. The mount watch calls it
    // from its own thread while listeners exist, unless a route is set.
    bool notifyVolumeChange(const char* event, FPath* rootFolder);
    // Where the mount watch hands its changes ("VolMount" or "VolUnmount" and
    // the root's POSIX text) instead: the application's event handler sets
    // one that turns them into volume events, so that listeners hear of them
    // through the event loop. Null: notifyVolumeChange at once. Any thread.
    using VolumeChangeRoute = void (*)(const char* event, const char* rootText);
    static void setVolumeChangeRoute(VolumeChangeRoute route);
    static VolumeChangeRoute getVolumeChangeRoute();

    // ---- other applications ----
    // Opens the document with its default application (xdg-open), or with
    // the application at applicationPosixText, started with the document as
    // its one argument; never through a shell. True when it was started.
    bool openDocumentsWith(const char* applicationPosixText, FPath* document);
    // Shows the folder that holds the item (the folder itself for a folder)
    // with the default file manager; false when the item does not exist.
    bool revealInFinder(FPath* path);

    // ---- queries ----
    // Owner, group or other write bit, judged against the process's ids.
    virtual bool isWritable(FPath* path);
    virtual bool reservedPathQuery(FPath* path);
    virtual bool isHidden(FPath* path);
    // The URL handler's stream, or null.
    virtual FStream* openUrlForRead(FUrl* url);
    virtual bool reservedQuery();
    virtual bool isAbsolutePath(FPath* path);
    // "/" alone, or the root of a mounted archive.
    virtual bool isRootPath(const char* text);
    virtual void setCreatorCode(uint32 creator);
    virtual uint32 getCreatorCode();
    // Posts "PathChanged" with a FileSystemChange to the monitor; either
    // path may be null, and only native paths are carried.
    virtual void notifyPathChanged(int32 kind, FPath* path, FPath* oldPath = nullptr);

    // ---- IFileSystem ----
    int32 openWrite(FUnknown* path, int32 mode, IBStream** stream) override;
    int32 openRead(FUnknown* path, int32 mode, IBStream** stream) override;
    int32 close(FUnknown* stream) override;
    int32 remove(FUnknown* path) override;
    int32 exists(FUnknown* path, bool* result) override;
    int32 rename(FUnknown* path, const char* newName) override;
    int32 move(FUnknown* source, FUnknown* destination, bool adoptDestination) override;
    int32 validateName(char* name) override;
    int32 createPath(const char* text, IPath** path) override;
    int32 browseFile(bool save, const char* title, const PathFileTypeInfo* type, IPath** path) override;
    int32 existsFolder(FUnknown* path) override;
    int32 makeFolder(FUnknown* path) override;
    int32 getFlags(FUnknown* path, int32* flags) override;
    int32 browseFolder(bool allowCreate, const char* title, FUnknown* initialFolder, IPath** path) override;
    int32 getFileTime(FUnknown* path, int32 which, FUnknown* time) override;
    // ---- IFileSystem2 ----
    int32 browseFiles(const char* title, const PathFileTypeInfo* types, int32 count, int16 defaultTypeIndex,
                      FUnknown* initialFolder, int32 flags, IList** result) override;

    // Not virtual: turns a followed alias into its target's text; true when
    // the path was an alias.
    bool resolveAlias(FPath* path);

    FNPath* getDefaultFolder() const { return defaultFolder; }

private:
    FNPath* chooseFolder(int32 selectorKind, const char* title, FPath* folder, bool create);
    // The instance of the process, made on first use during static
    // initialisation; it takes the global role back from passing instances.
    static FNFileSystem* processInstance();
    // Stops the mount watch when this instance started it.
    void endVolumeWatch();
    // Files here have no resource fork: a no-op that succeeds.
    bool copyResourceFork(FNPath* source, FNPath* target, UProgressHook* progress);

    FNPath* defaultFolder = nullptr;
    // Guards volumeListeners: the mount watch reads it from its own thread.
    FLock volumeListenerLock;
    CmLinkedList volumeListeners;
    uint32 creatorCode = kNoCreator;
};

// Replaces the wildcards of a name the native path makes: every '*' by
// replacement (0: 'x'), every '?' by replacement (0: 'S'); double-byte
// aware. True when anything changed.
bool replaceFileNameWildcards(FString& name, char replacement);
