#include "archive/FFileArchive.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/CmString.h"
#include "editing/GTree.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "platform/files/FileMetadata.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Folders.h"

namespace platform = tw::platform;

CM_REGISTER_CLASS(FFileArchive, FFileSystem, 0);

namespace {

constexpr int32 kCaseInsensitive = 2;

// The names of a path's full text, split at '/', empty ones skipped.
// False when a component is "." or ".." (archive paths never climb) or
// holds a backslash, which no archive name may hold.
bool splitPath(FPath* path, std::vector<FString>& names, bool directoryOnly)
{
    names.clear();
    if (!path)
        return false;
    FString text;
    if (directoryOnly)
        path->getDirectory(text);
    else
        path->getFullPath(text);
    const char* p = text.text();
    while (*p) {
        const char* slash = std::strchr(p, '/');
        const int32 length = slash ? static_cast<int32>(slash - p) : static_cast<int32>(std::strlen(p));
        if (length > 0) {
            FString name(p, length);
            if (name == FString(".") || name == FString("..") || name.findChar('\\') >= 0)
                return false;
            names.push_back(name);
        }
        if (!slash)
            break;
        p = slash + 1;
    }
    return true;
}

FFileArchiveNode* findChildNamed(FFileArchiveNode* folder, const FString& name)
{
    for (FFileArchiveNode* child = folder->getFirstChild(); child; child = child->getNextSibling()) {
        FString childName;
        child->getName(childName);
        if (childName.compareString(name, kCaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

// A real folder owned by this process that no one else may add to or
// rename in: never a link, never someone else's.
bool isOwnFolder(const char* posix)
{
    platform::ItemInfo info;
    platform::ItemOwnership owner;
    return platform::getItemInfo(posix, platform::LinkHandling::AsAlias, info) &&
           info.kind == platform::ItemKind::Folder && platform::getItemOwnership(posix, owner) &&
           owner.owner == platform::processUserId() && (owner.permissions & 022) == 0;
}

}  // namespace

// ---- FFileArchive ------------------------------------------------------------------------

FFileArchive::FFileArchive() = default;

FFileArchive::FFileArchive(FPath* path, uint8 archiveFlags) : flags(archiveFlags)
{
    if (path)
        archivePath = static_cast<FPath*>(path->clone());
}

FFileArchive::FFileArchive(FStream* stream, uint8 archiveFlags) : archiveStream(stream), flags(archiveFlags)
{
    if (stream)
        stream->addRef();
}

FFileArchive::FFileArchive(const FFileArchive& other) : FFileSystem(other), flags(other.flags)
{
    // A clone names the same archive file but owns nothing of the original.
    if (other.archivePath)
        archivePath = static_cast<FPath*>(other.archivePath->clone());
}

FFileArchive::~FFileArchive()
{
    if (archiveStream) {
        if (archivePath)
            FNFileSystem::getInstance()->closeStream(archiveStream);
        else
            archiveStream->release();
        archiveStream = nullptr;
    }
    releaseRoot();
    if (archivePath)
        archivePath->release();
    if (cacheFolder) {
        if (!(flags & kPersistentCache)) {
            char posix[FNPath::kPosixBufferSize];
            // Only our own real folder is emptied: a link put in its place is
            // never followed, and the walk lists links as links.
            if (cacheFolder->getPosixPath(posix, sizeof posix) && isOwnFolder(posix))
                FNFileSystem::getInstance()->removeFolder(cacheFolder, true);
        }
        cacheFolder->release();
    }
}

CmObject* FFileArchive::clone() const
{
    return new FFileArchive(*this);
}

void FFileArchive::releaseRoot()
{
    if (tree) {
        tree->release();
        tree = nullptr;
    }
    if (root) {
        root->release();
        root = nullptr;
    }
}

void FFileArchive::setRoot(FFileArchiveNode* node)
{
    releaseRoot();
    root = node;
}

bool FFileArchive::buildFromFolder(FPath*, int32, UProgressHook*, const FUID*)
{
    return false;
}

bool FFileArchive::open()
{
    if (!archivePath)
        return archiveStream != nullptr;
    if (archiveStream) {
        FNFileSystem::getInstance()->closeStream(archiveStream);
        archiveStream = nullptr;
    }
    archiveStream = FNFileSystem::getInstance()->openForRead(archivePath, 5, nullptr);
    return archiveStream != nullptr;
}

bool FFileArchive::rebuild(int32, FNPath*, UProgressHook*)
{
    return false;
}

bool FFileArchive::close()
{
    if (archivePath && archiveStream) {
        FNFileSystem::getInstance()->closeStream(archiveStream);
        archiveStream = nullptr;
    }
    releaseRoot();
    return true;
}

FFileArchiveNode* FFileArchive::createNode(bool)
{
    return nullptr;
}

FStream* FFileArchive::openEntryStream(FFileArchiveNode* node)
{
    if (!node || node->getOffset() < 0 || node->getSize() <= 0)
        return nullptr;
    if ((flags & kSeparateStreams) && archivePath) {
        FStream* file = FNFileSystem::getInstance()->openForRead(archivePath, 5, nullptr);
        if (!file)
            return nullptr;
        file->byteOrder = archiveStream ? archiveStream->byteOrder : file->byteOrder;
        return new FFileArchiveSubStream(this, file, node->getOffset(), node->getSize());
    }
    if (!archiveStream)
        return nullptr;
    return new FStreamProxy(archiveStream, node->getOffset(), node->getSize(), 5);
}

FFileArchiveNode* FFileArchive::findNode(FPath* path) const
{
    if (!root || !path)
        return nullptr;
    std::vector<FString> names;
    if (!splitPath(path, names, false))
        return nullptr;
    FFileArchiveNode* node = root;
    for (const FString& name : names) {
        node = findChildNamed(node, name);
        if (!node)
            return nullptr;
    }
    return node;
}

FFileArchiveNode* FFileArchive::makeNode(FPath* path)
{
    if (!path)
        return nullptr;
    const bool file = !path->isFolder();
    std::vector<FString> names;
    if (!splitPath(path, names, file))
        return nullptr;
    FString leaf = path->getName();
    if (file && (leaf.isEmpty() || leaf == FString(".") || leaf == FString("..") || leaf.findChar('\\') >= 0))
        return nullptr;
    if (!root) {
        root = createNode(true);
        if (!root)
            return nullptr;
    }
    FFileArchiveNode* node = root;
    for (const FString& name : names) {
        FFileArchiveNode* child = findChildNamed(node, name);
        if (!child) {
            child = createNode(true);
            if (!child)
                return nullptr;
            child->setName(name.text());
            node->addChild(child);
        } else if (!child->isFolder()) {
            return nullptr;  // a file cannot hold entries
        }
        node = child;
    }
    if (!file)
        return node;
    if (FFileArchiveNode* existing = findChildNamed(node, leaf))
        return existing->isFolder() ? nullptr : existing;
    FFileArchiveNode* child = createNode(false);
    if (!child)
        return nullptr;
    child->setName(leaf.text());
    node->addChild(child);
    return child;
}

void FFileArchive::getNodePath(FFileArchiveNode* node, FPath& path) const
{
    FString directory("/");
    std::vector<FFileArchiveNode*> chain;
    for (FFileArchiveNode* up = node ? node->getParent() : nullptr; up && up->getParent(); up = up->getParent())
        chain.push_back(up);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        FString name;
        (*it)->getName(name);
        directory.appendString(name);
        directory.append("/");
    }
    FString name;
    if (node)
        node->getName(name);
    path.setDirectory(directory.text());
    path.setName(name.text());
    path.setKind(node && node->isFolder() ? FPath::kFolder : FPath::kFile);
}

FNPath* FFileArchive::getCacheFolder()
{
    if (cacheFolder)
        return cacheFolder;
    FNPath base("~Cache", FNPath::kTemporaryFolder, FPath::kFolder);
    char posix[FNPath::kPosixBufferSize];
    // The folder of all caches is private: other users may not plant links
    // or files where extracted entries go.
    if (!base.getPosixPath(posix, sizeof posix) || !platform::createFolder(posix, platform::FolderAccess::Private) ||
        !isOwnFolder(posix))
        return nullptr;
    auto* folder = new FNPath("File Archive", base, FPath::kFolder);
    if (archivePath) {
        FString name = archivePath->getName();
        if (flags & kPersistentCache) {
            FString full;
            archivePath->getFullPath(full);
            const CmString hashed(full);
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "(%04X)", hashed.hash(65535) & 0xFFFF);
            name.insert(0, prefix);
        }
        folder->setName(name.text());
    }
    FString valid = folder->getName();
    FNFileSystem::getInstance()->makeValidFileName(valid, 0);
    folder->setName(valid.text());
    if (!(flags & kPersistentCache))
        folder->makeUniqueName();
    if (!folder->getPosixPath(posix, sizeof posix) || !platform::createFolder(posix, platform::FolderAccess::Private) ||
        !isOwnFolder(posix)) {
        folder->release();
        return nullptr;
    }
    cacheFolder = folder;
    return cacheFolder;
}

FNPath* FFileArchive::getLocalPath(FPath* entry, FFileArchiveNode* node)
{
    if (node && node->getLocalPath()) {
        node->getLocalPath()->addRef();
        return node->getLocalPath();
    }
    std::vector<FString> names;
    if (!splitPath(entry, names, false) || names.empty())
        return nullptr;
    FNPath* cache = getCacheFolder();
    if (!cache)
        return nullptr;
    FString text;
    cache->getFullPath(text);
    for (const FString& name : names) {
        if (name.findChar('\\') >= 0)
            return nullptr;
        text.append("/");
        text.appendString(name);
    }
    if (text.length() > kMaxLocalPathLength)
        return nullptr;
    return new FNPath(text.text(), entry->isFolder() ? FPath::kFolder : FPath::kFile);
}

GTree* FFileArchive::getTree()
{
    // Made on first use over the current root; a new root drops it.
    if (!tree && root)
        tree = new GTree(nullptr, root, GTree::kSorted);
    return tree;
}

void FFileArchive::getArchiveName(FString& name) const
{
    name = archivePath ? archivePath->getName() : FString();
}
FStream* FFileArchive::openForWrite(FPath* path, int32 mode, int32* error)
{
    if (!path || path->isFolder())
        return nullptr;
    FFileArchiveNode* node = makeNode(path);
    if (!node)
        return nullptr;
    FNPath* local = getLocalPath(path, node);
    if (!local)
        return nullptr;
    FStream* stream = FNFileSystem::getInstance()->openForWrite(local, mode, error);
    local->release();
    if (stream) {
        node->setNodeFlag(FFileArchiveNode::kLocal, true);
        node->setNodeFlag(FFileArchiveNode::kRemoved, false);
    }
    return stream;
}

FStream* FFileArchive::openForRead(FPath* path, int32 mode, int32* error)
{
    if (!path || path->isFolder() || !root)
        return nullptr;
    FNFileSystem* native = FNFileSystem::getInstance();
    FFileArchiveNode* node = findNode(path);
    if (node) {
        if (node->hasNodeFlag(FFileArchiveNode::kRemoved) || node->isFolder())
            return nullptr;
        if ((mode & kModeUpdate) && !node->hasNodeFlag(FFileArchiveNode::kLocal)) {
            FNPath* local = getLocalPath(path, node);
            if (!local)
                return nullptr;
            const bool copied = copyFileBetween(this, path, native, local, nullptr, true, error) != nullptr;
            local->release();
            if (!copied)
                return nullptr;
            node->setNodeFlag(FFileArchiveNode::kLocal, true);
        }
        if (node->hasNodeFlag(FFileArchiveNode::kLocal)) {
            FNPath* local = getLocalPath(path, node);
            if (!local)
                return nullptr;
            FStream* stream = native->openForRead(local, mode, error);
            local->release();
            return stream;
        }
        return openEntryStream(node);
    }
    if (flags & kPersistentCache) {
        FNPath* local = getLocalPath(path, nullptr);
        if (!local)
            return nullptr;
        FStream* stream = nullptr;
        if (native->fileExists(local)) {
            if (FFileArchiveNode* made = makeNode(path)) {
                made->setNodeFlag(FFileArchiveNode::kLocal, true);
                stream = native->openForRead(local, mode, error);
            }
        }
        local->release();
        return stream;
    }
    return nullptr;
}

bool FFileArchive::closeStream(FStream* stream)
{
    return FNFileSystem::getInstance()->closeStream(stream);
}

bool FFileArchive::removeFile(FPath* path)
{
    FFileArchiveNode* node = findNode(path);
    if (!node || node == root)
        return false;
    if (node->hasNodeFlag(FFileArchiveNode::kLocal)) {
        FNPath* local = getLocalPath(path, node);
        if (local) {
            FNFileSystem::getInstance()->removeFile(local);
            local->release();
        }
    }
    node->setNodeFlag(FFileArchiveNode::kRemoved, true);
    return true;
}

bool FFileArchive::fileExists(FPath* path)
{
    FFileArchiveNode* node = findNode(path);
    return node && !node->hasNodeFlag(FFileArchiveNode::kRemoved);
}

bool FFileArchive::renameFile(FPath* path, const char* newName)
{
    FFileArchiveNode* node = findNode(path);
    if (!node || node == root || node->hasNodeFlag(FFileArchiveNode::kRemoved) || !newName || !*newName ||
        std::strchr(newName, '/') || std::strchr(newName, '\\') || std::strcmp(newName, ".") == 0 ||
        std::strcmp(newName, "..") == 0)
        return false;
    node->setName(newName);
    path->setName(newName);
    return true;
}

bool FFileArchive::getFileDates(FPath* path, CmTime* modified, CmTime* created)
{
    FFileArchiveNode* node = findNode(path);
    if (node && node->hasNodeFlag(FFileArchiveNode::kLocal)) {
        FNPath* local = getLocalPath(path, node);
        const bool ok = local && FNFileSystem::getInstance()->getFileDates(local, modified, created);
        if (local)
            local->release();
        return ok;
    }
    if (archivePath)
        return FNFileSystem::getInstance()->getFileDates(archivePath, modified, created);
    return false;
}

int64 FFileArchive::getFileSize(FPath* path)
{
    FFileArchiveNode* node = findNode(path);
    if (!node || node->isFolder())
        return 0;
    if (node->hasNodeFlag(FFileArchiveNode::kLocal)) {
        FNPath* local = getLocalPath(path, node);
        const int64 size = local ? FNFileSystem::getInstance()->getFileSize(local) : 0;
        if (local)
            local->release();
        return size;
    }
    return node->getSize();
}

int64 FFileArchive::getStreamSize(FStream* stream)
{
    if (!stream)
        return 0;
    if (stream->isKindOf("FFileStream"))
        return FNFileSystem::getInstance()->getStreamSize(stream);
    if (stream->isKindOf("FStreamProxy"))
        return static_cast<FStreamProxy*>(stream)->getLength();
    return 0;
}

FFileIterator* FFileArchive::newIterator(FPath* folder, bool)
{
    if (!fileExists(folder))
        return nullptr;
    FFileArchiveNode* node = findNode(folder);
    if (!node->isFolder())
        return nullptr;
    return new FFileArchiveIterator(this, node, folder);
}
bool FFileArchive::setLocalPath(FPath* entry, FNPath* nativePath)
{
    if (!entry || entry->isFolder() || !nativePath)
        return false;
    FFileArchiveNode* node = makeNode(entry);
    if (!node)
        return false;
    node->setNodeFlag(FFileArchiveNode::kLocal, true);
    node->setLocalPath(nativePath);
    return true;
}
