#pragma once
#include "io/FFileIterator.h"
#include "io/FFileSystem.h"

class FFileType;
class FNPath;
class FVFileSystem;

// One registration of an archive type with the function that mounts such an
// archive: create makes a new file system (one reference for the caller) for
// the archive at the given path, or answers null. The type is borrowed: it is
// a static of the registering unit. Created by name, both members are null.
class FVfsHandler : public CmObject
{
    CM_REGISTERED_CLASS(FVfsHandler, CmObject)

public:
    using CreateFunction = FFileSystem* (*)(FPath* archive);

    FVfsHandler() = default;
    FVfsHandler(FFileType* archiveType, CreateFunction createFunction) : type(archiveType), create(createFunction) {}
    FVfsHandler(const FVfsHandler& other) = default;
    FVfsHandler& operator=(const FVfsHandler&) = delete;

    FFileType* getType() const { return type; }
    CreateFunction getCreate() const { return create; }

private:
    FFileType* type = nullptr;
    CreateFunction create = nullptr;
};

// Presents a part of another file system as a file system of its own, rooted
// at '/': a folder of the native file system ('/Users/x/Skin/img/knob.png'
// becomes '/img/knob.png') or an archive file, which a registered handler
// mounts as the archive's own file system. Every operation translates its
// paths to the target's terms and forwards the call; writes are refused
// unless the mount is writable. A virtual path never leaves its mount: a ".."
// component, a link inside the mounted folder that leads out of it, or a
// target path outside the folder is refused (the operation answers as if
// unmounted). Check isMounted right after
// construction. Streams opened through it are closed through it. One thread
// at a time; the handler list is filled by static initialisers before main().
class FVFileSystem : public FFileSystem
{
    CM_REGISTERED_CLASS(FVFileSystem, FFileSystem)

public:
    static constexpr uint8 kReadable = 1;
    static constexpr uint8 kWritable = 2;

    // Unmounted and read-only (created by name).
    FVFileSystem();
    // On a file system directly; its reference passes to this object.
    FVFileSystem(FFileSystem* fileSystem, bool readOnly);
    // On a native folder, or an archive file a registered handler knows;
    // anything else leaves it unmounted. The path is cloned.
    FVFileSystem(FPath* path, bool readOnly);
    FVFileSystem(const FVFileSystem& other);
    FVFileSystem& operator=(const FVFileSystem&) = delete;
    ~FVFileSystem() override;

    // ---- FFileSystem, forwarded to the target ----
    FStream* openForWrite(FPath* path, int32 mode, int32* error) override;
    FStream* openForRead(FPath* path, int32 mode, int32* error) override;
    bool closeStream(FStream* stream) override;
    bool removeFile(FPath* path) override;
    bool fileExists(FPath* path) override;
    bool renameFile(FPath* path, const char* newName) override;
    bool moveFile(FPath* source, FPath* destination, bool adoptDestination) override;
    // The caller's destination on success (borrowed), else null; refused on
    // a read-only mount, which must not change its target.
    FPath* copyFile(FPath* source, FPath* destination, UProgressHook* progress, int32* error) override;
    // The chosen folder in virtual terms, one reference for the caller.
    FNPath* browseForFolder(const char* title, FPath* folder) override;
    // Always null.
    FNPath* browseForExistingFolder(const char* title, FPath* folder) override;
    bool createFolder(FPath* path) override;
    bool setCurrentFolder(FPath* path) override;
    bool getVolumeName(FPath* path, FString& name) override;
    bool removeFolder(FPath* folder, bool recursive) override;
    bool getFileDates(FPath* path, CmTime* modified, CmTime* created) override;
    int64 getFileSize(FPath* path) override;
    int64 getStreamSize(FStream* stream) override;
    bool makeValidFileName(FString& name, char replacement) override;
    // Null unless the folder exists; the entries come in virtual terms.
    FFileIterator* newIterator(FPath* folder, bool resolveAliases) override;

    // ---- its own ----
    virtual bool isMounted();
    virtual void setWritable(bool writable);
    // New paths for the caller to release; null when the path would leave
    // the mount (a ".." component, a link leading out of the folder, or a
    // target path outside the folder).
    virtual FPath* toTargetPath(FPath* path);
    virtual FPath* fromTargetPath(FPath* path);

    // Appends a handler; later mounts of files of that type use it.
    static void registerHandler(FFileType* type, FVfsHandler::CreateFunction create);
    // Copies every entry of folder in source to the same path in
    // destination, overwriting; stops at the first failure.
    static bool copyFilesBetween(FFileSystem* source, FPath* folder, FFileSystem* destination,
                                 UProgressHook* progress);

    FPath* getMountPath() const { return mountPath; }
    FFileSystem* getTarget() const { return target; }
    FNPath* getBaseFolder() const { return baseFolder; }
    uint8 getAccess() const { return access; }

private:
    bool canWrite() const { return target && (access & kWritable); }

    FPath* mountPath = nullptr;
    FFileSystem* target = nullptr;
    FNPath* baseFolder = nullptr;
    uint8 access = kReadable;
};

// Lists a folder of a virtual file system: the target's lister over the
// translated folder, each entry handed out in virtual terms (entries that
// would lie outside the mount are passed over). The file system is borrowed
// and must outlive the iterator. One thread.
class FVFileIterator : public FFileIterator
{
    CM_REGISTERED_CLASS(FVFileIterator, FFileIterator)

public:
    FVFileIterator() = default;
    // Takes over the references to targetLister and translatedFolder.
    FVFileIterator(FVFileSystem* owner, FFileIterator* targetLister, FPath* translatedFolder);
    FVFileIterator(const FVFileIterator& other);
    FVFileIterator& operator=(const FVFileIterator&) = delete;
    ~FVFileIterator() override;

    FPath* current() override;
    FPath* next() override;
    void reset() override;

private:
    FVFileSystem* fileSystem = nullptr;
    FFileIterator* targetIterator = nullptr;
    FPath* currentEntry = nullptr;
    FPath* targetFolder = nullptr;
};
