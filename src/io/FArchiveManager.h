#pragma once
#include "containers/CmTHashDictionary.h"
#include "core/CmObject.h"
#include "core/FString.h"

class CmLinkedList;
class FFileIterator;
class FFileSystem;
class FNPath;
class FPath;

// What the archive manager mounts: anything that can present a file system
// (typically a file archive) under a scheme and a name. getMountInfo fills
// the three and answers whether the archive can be mounted; onUnmount tells
// the source that the manager no longer refers to it.
class MountSource : public FUnknown
{
public:
    virtual bool getMountInfo(FFileSystem** fileSystem, FString* scheme, FString* name) = 0;
    virtual void onUnmount() = 0;

protected:
    ~MountSource() = default;
};

// The manager's record of one mounted archive. The file system and the source
// are borrowed; destroying the record tells the source it is gone.
class FileSystemEntry : public CmObject
{
    CM_CLASS(FileSystemEntry, CmObject)

public:
    explicit FileSystemEntry(MountSource* source = nullptr);
    FileSystemEntry(const FileSystemEntry& other);
    FileSystemEntry& operator=(const FileSystemEntry&) = delete;
    ~FileSystemEntry() override;

    const FString& getScheme() const { return scheme; }
    const FString& getName() const { return name; }
    FFileSystem* getFileSystem() const { return fileSystem; }
    MountSource* getSource() const { return source; }

private:
    friend class FArchiveManager;

    FString scheme;
    FString name;  // as the source reported it
    FFileSystem* fileSystem = nullptr;
    MountSource* source = nullptr;
};

// Lets archives appear inside the native path space: an archive mounted under
// a name is addressed by texts of the form scheme "://" name "/inner/path",
// and the native file system hands every operation on such a path to the
// archive's file system with the inner path. Mount names compare without
// regard to case (kept upper-cased as keys). One instance, created on first
// use and released by the native file system's destructor (releaseInstance);
// both may be called from any thread. The records take no lock: lookups may
// run on any thread that uses the native file system, so mount and unmount
// only while no other thread is using it.
class FArchiveManager : public CmObject
{
    CM_CLASS(FArchiveManager, CmObject)

public:
    static constexpr int32 kBucketCount = 10;

    FArchiveManager();
    FArchiveManager(const FArchiveManager& other);
    FArchiveManager& operator=(const FArchiveManager&) = delete;
    ~FArchiveManager() override;

    static FArchiveManager* getInstance();
    // Drops the single instance, if any; the next getInstance makes a new one.
    static void releaseInstance();

    // False for a null or declining source, an empty name or a name already
    // mounted in any case.
    bool mount(MountSource* source);
    bool unmount(MountSource* source);

    bool isMounted(const FString& name) const;
    FileSystemEntry* findEntry(const FString& name) const;
    bool isMountedText(const FString& text) const;
    bool containsPath(FPath* path) const;
    FFileSystem* fileSystemFor(FPath* path) const;
    // A new path for the item inside the archive, owned by the caller.
    FPath* innerPath(FPath* path) const;
    // A new URL-addressed lister of a folder inside a mounted archive.
    FFileIterator* newIteratorFor(FPath* folder) const;
    // scheme "://" name of a mounted archive as a new native folder path.
    FNPath* mountedRoot(const FString& name) const;
    // Appends such a root for every mounted archive; the list takes them.
    void addMountedVolumes(CmLinkedList* list) const;

    // Text rules. The scheme is the text before the first "://" (which must
    // not start the text); the host the text after it up to the next '/',
    // upper-cased (empty when a '/' follows at once; none when the text ends
    // after "://"). False when a part is missing.
    static bool getScheme(const char* text, FString& scheme);
    static bool getHost(const char* text, FString& host);
    static bool getRoot(const char* text, FString& root);
    // A host alone, a host and a final '/', or only a '/' after "://".
    static bool isArchiveRootText(const char* text);

    // The bucket of a key: h := (h * 64 + byte) modulo the bucket count.
    static uint32 hashKey(const char* key, uint32 bucketCount);

private:
    using Entries = CmTHashDictionary<FString, FileSystemEntry*>;

    // The mount name of a path: from its directory text, else its name.
    static bool hostOf(FPath* path, FString& host);
    void removeAllEntries();

    Entries entries{kBucketCount};
};
