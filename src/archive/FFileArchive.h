#pragma once
#include "containers/CmILinkedList.h"
#include "io/FFileIterator.h"
#include "io/FFileSystem.h"
#include "io/FPath.h"
#include "io/FStreamProxy.h"

class FConsole;
class FFileArchive;
class FNPath;
class FStream;
class FUID;
class GTree;
class UProgressHook;

// One entry of a file archive's tree: a folder or a file, with the children
// of a folder in an intrusive list that owns them. A subclass (the archive
// format's entry) supplies name, offset and sizes. flags: kRemoved (gone for
// the file system), kLocal (a local copy serves reads and writes), kStoreAsIs
// (write without the archive's engine). Nodes compare folders first, then
// names without regard to case. Belongs to its archive's thread.
class FFileArchiveNode : public CmILink
{
    CM_REGISTERED_CLASS(FFileArchiveNode, CmILink)

public:
    static constexpr uint8 kRemoved = 1;
    static constexpr uint8 kLocal = 2;
    static constexpr uint8 kStoreAsIs = 4;

    FFileArchiveNode();
    FFileArchiveNode(const FFileArchiveNode& other);
    FFileArchiveNode& operator=(const FFileArchiveNode&) = delete;
    ~FFileArchiveNode() override;

    virtual bool isFolder() const;
    virtual void getDisplayName(FString& out) const;
    virtual void getName(FString& out) const;
    virtual void setName(const char* text);
    virtual int64 getOffset() const;
    virtual int64 getSize() const;
    virtual int64 getUnpackedSize() const;

    bool isEqual(const CmObject* other) const override;
    int32 compare(const CmObject* other) const override;

    // Sets the child's parent and appends it; the node owns it from then on.
    void addChild(FFileArchiveNode* child);
    // Removes (and releases) the first child equal to the given one.
    bool removeChild(FFileArchiveNode* child);
    // Replaces the held reference (null clears it).
    void setLocalPath(FNPath* path);
    FNPath* getLocalPath() const { return localPath; }

    FFileArchiveNode* getParent() const { return parent; }
    CmILinkedList& getChildren() { return children; }
    const CmILinkedList& getChildren() const { return children; }
    FFileArchiveNode* getFirstChild() const;
    FFileArchiveNode* getNextSibling() const;
    int32 countChildren() const { return children.getCount(); }

    uint8 getNodeFlags() const { return nodeFlags; }
    void setNodeFlags(uint8 value) { nodeFlags = value; }
    bool hasNodeFlag(uint8 flag) const { return (nodeFlags & flag) != 0; }
    void setNodeFlag(uint8 flag, bool state);

private:
    FFileArchiveNode* parent = nullptr;
    CmILinkedList children;  // owned elements
    uint8 nodeFlags = 0;
    FNPath* localPath = nullptr;  // one reference
};

// Lists the children of one folder node of an archive; the paths handed out
// are archive paths (see FFileArchive::getNodePath) owned by the iterator.
// The archive and its tree must outlive the iterator. One thread.
class FFileArchiveIterator : public FFileIterator
{
    CM_REGISTERED_CLASS(FFileArchiveIterator, FFileIterator)

public:
    // archive and folderNode null: an iterator that lists nothing.
    explicit FFileArchiveIterator(FFileArchive* archive = nullptr, FFileArchiveNode* folderNode = nullptr,
                                  FPath* listedFolder = nullptr);
    FFileArchiveIterator(const FFileArchiveIterator& other);
    FFileArchiveIterator& operator=(const FFileArchiveIterator&) = delete;
    ~FFileArchiveIterator() override;

    FPath* current() override;
    FPath* next() override;
    void reset() override;

private:
    FFileArchive* archive = nullptr;
    FFileArchiveNode* folderNode = nullptr;
    FFileArchiveNode* cursor = nullptr;  // the next child to hand out
    FFileArchiveNode* shown = nullptr;   // the child current() answers
    FPath path;
};

// An entry stream with a file stream of its own (the archive's separate
// streams mode): a window on that stream that closes it when released and
// tells its archive one entry stream fewer is open.
class FFileArchiveSubStream : public FStreamProxy
{
    CM_CLASS(FFileArchiveSubStream, FStreamProxy)

public:
    // Takes over the caller's reference to file.
    FFileArchiveSubStream(FFileArchive* owner, FStream* file, int64 start, int64 length);
    FFileArchiveSubStream(const FFileArchiveSubStream&) = delete;
    FFileArchiveSubStream& operator=(const FFileArchiveSubStream&) = delete;
    ~FFileArchiveSubStream() override;

    FFileArchive* getArchive() const { return archive; }

private:
    FFileArchive* archive = nullptr;  // not referenced
    FStream* file = nullptr;          // owned; closed through the native file system
};

// One archive file seen as a file system: paths name entries of a tree of
// FFileArchiveNodes (split at '/', matched without regard to case), files
// open as windows on the archive file, and writes go to a local copy in a
// private cache folder. A subclass (the archive format) reads the tree in
// open and supplies nodes through createNode. Also overlays loose files of
// a folder beside the archive (attachFolder) and extracts entries to disk.
// Entry streams over the shared archive stream must be released before the
// archive closes. One thread uses an archive.
class FFileArchive : public FFileSystem
{
    CM_REGISTERED_CLASS(FFileArchive, FFileSystem)

public:
    // Archive flags.
    static constexpr uint8 kPersistentCache = 1;
    static constexpr uint8 kSeparateStreams = 2;
    // Local paths longer than this are refused.
    static constexpr int32 kMaxLocalPathLength = 1024;

    FFileArchive();
    // Keeps a clone of the path; nothing is opened.
    explicit FFileArchive(FPath* archivePath, uint8 flags = 0);
    // Keeps the stream with a reference.
    explicit FFileArchive(FStream* stream, uint8 flags = 0);
    FFileArchive(const FFileArchive& other);
    FFileArchive& operator=(const FFileArchive&) = delete;
    ~FFileArchive() override;

    // ---- archive operations ----
    virtual bool buildFromFolder(FPath* folder, int32 flags, UProgressHook* progress, const FUID* engineClassId);
    virtual bool open();
    virtual bool rebuild(int32 flags, FNPath* target, UProgressHook* progress);
    virtual bool close();
    virtual bool attachFolder(bool addNew);
    virtual bool extractFile(FPath* entry, FPath* destinationFolder, UProgressHook* progress);
    virtual bool extractFolder(FPath* entry, FPath* destinationFolder, UProgressHook* progress);
    virtual bool setLocalPath(FPath* entry, FNPath* nativePath);
    virtual FFileArchiveNode* createNode(bool folder);
    // A new stream over the node's stored bytes, one reference for the caller.
    virtual FStream* openEntryStream(FFileArchiveNode* node);

    FFileArchiveNode* findNode(FPath* path) const;
    FFileArchiveNode* makeNode(FPath* path);
    void getNodePath(FFileArchiveNode* node, FPath& path) const;
    // Null when the cache folder cannot be made.
    FNPath* getCacheFolder();
    // One reference for the caller; null when too long.
    FNPath* getLocalPath(FPath* entry, FFileArchiveNode* node);
    // A sorted tree whose root shows the archive's root node, made on first
    // use and released with the root; lent. Null without a root.
    GTree* getTree();
    void getArchiveName(FString& name) const;
    bool hasPath() const { return archivePath != nullptr; }
    int32 countFiles(FFileArchiveNode* node, bool countFolders, bool recursive, int64* sizeSum) const;
    void dump(FConsole* console) const;
    bool extractAll(FPath* destinationFolder, UProgressHook* progress);

    FPath* getArchivePath() const { return archivePath; }
    FStream* getArchiveStream() const { return archiveStream; }
    FFileArchiveNode* getRoot() const { return root; }
    uint8 getFlags() const { return flags; }
    int32 countOpenEntryStreams() const { return openEntryStreams; }

    // ---- FFileSystem ----
    FStream* openForWrite(FPath* path, int32 mode, int32* error) override;
    FStream* openForRead(FPath* path, int32 mode, int32* error) override;
    bool closeStream(FStream* stream) override;
    bool removeFile(FPath* path) override;
    bool fileExists(FPath* path) override;
    bool renameFile(FPath* path, const char* newName) override;
    bool getFileDates(FPath* path, CmTime* modified, CmTime* created) override;
    int64 getFileSize(FPath* path) override;
    int64 getStreamSize(FStream* stream) override;
    FFileIterator* newIterator(FPath* folder, bool resolveAliases) override;

protected:
    friend class FFileArchiveSubStream;

    // Releases the tree and the tree model.
    void releaseRoot();
    void setRoot(FFileArchiveNode* node);
    void setArchiveStream(FStream* stream) { archiveStream = stream; }
    bool extractChildren(FFileArchiveNode* folder, FNPath& destination, UProgressHook* progress);
    void attachFrom(FNPath& folder, const FString& relative, bool addNew, int32 depth);

    static constexpr int32 kMaxAttachDepth = 64;

    FPath* archivePath = nullptr;     // owned clone; null for an archive over a stream
    FStream* archiveStream = nullptr;  // one reference (path-based: opened by open)
    FFileArchiveNode* root = nullptr;  // owned
    GTree* tree = nullptr;             // owned; made by getTree
    FNPath* cacheFolder = nullptr;     // owned
    uint8 flags = 0;
    int32 openEntryStreams = 0;
};
