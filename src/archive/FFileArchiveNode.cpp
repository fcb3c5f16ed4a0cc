#include "archive/FFileArchive.h"

#include "core/FString.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

// The entries, folder listers and separate entry streams of file archives.

CM_REGISTER_ABSTRACT_CLASS(FFileArchiveNode, CmILink, 0);
CM_REGISTER_CLASS(FFileArchiveIterator, FFileIterator, 0);

namespace {

constexpr int32 kCaseInsensitive = 2;

}  // namespace

// ---- FFileArchiveNode --------------------------------------------------------------------

FFileArchiveNode::FFileArchiveNode()
{
    children.setOwnership(CmContainer::kOwned);
}

FFileArchiveNode::FFileArchiveNode(const FFileArchiveNode& other) : CmILink(other), nodeFlags(other.nodeFlags)
{
    // A copy keeps flags only: children and local path belong to the original.
    children.setOwnership(CmContainer::kOwned);
}

FFileArchiveNode::~FFileArchiveNode()
{
    children.removeAll();
    if (localPath)
        localPath->release();
}

CmObject* FFileArchiveNode::clone() const
{
    return nullptr;  // abstract
}

bool FFileArchiveNode::isFolder() const
{
    return false;
}

void FFileArchiveNode::getDisplayName(FString& out) const
{
    getName(out);
}

void FFileArchiveNode::getName(FString& out) const
{
    out = "";
}

void FFileArchiveNode::setName(const char*) {}

int64 FFileArchiveNode::getOffset() const
{
    return -1;
}

int64 FFileArchiveNode::getSize() const
{
    return 0;
}

int64 FFileArchiveNode::getUnpackedSize() const
{
    return 0;
}

bool FFileArchiveNode::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf("FFileArchiveNode"))
        return false;
    auto* node = static_cast<const FFileArchiveNode*>(other);
    if (node->isFolder() != isFolder())
        return false;
    FString mine, theirs;
    getName(mine);
    node->getName(theirs);
    return mine.compareString(theirs, kCaseInsensitive) == 0;
}

int32 FFileArchiveNode::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FFileArchiveNode"))
        return -1;
    auto* node = static_cast<const FFileArchiveNode*>(other);
    if (isFolder() != node->isFolder())
        return isFolder() ? -1 : 1;
    FString mine, theirs;
    getName(mine);
    node->getName(theirs);
    const int32 result = mine.compareString(theirs, kCaseInsensitive);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

void FFileArchiveNode::addChild(FFileArchiveNode* child)
{
    if (!child)
        return;
    child->parent = this;
    children.append(child);
}

bool FFileArchiveNode::removeChild(FFileArchiveNode* child)
{
    for (FFileArchiveNode* node = getFirstChild(); node; node = node->getNextSibling())
        if (node->isEqual(child))
            return children.removeEqual(node);
    return false;
}

void FFileArchiveNode::setLocalPath(FNPath* path)
{
    if (path)
        path->addRef();
    if (localPath)
        localPath->release();
    localPath = path;
}

FFileArchiveNode* FFileArchiveNode::getFirstChild() const
{
    return static_cast<FFileArchiveNode*>(children.getFirst());
}

FFileArchiveNode* FFileArchiveNode::getNextSibling() const
{
    return static_cast<FFileArchiveNode*>(getNext());
}

void FFileArchiveNode::setNodeFlag(uint8 flag, bool state)
{
    nodeFlags = state ? static_cast<uint8>(nodeFlags | flag) : static_cast<uint8>(nodeFlags & ~flag);
}

// ---- FFileArchiveIterator ----------------------------------------------------------------

FFileArchiveIterator::FFileArchiveIterator(FFileArchive* archive, FFileArchiveNode* folderNode, FPath* listedFolder)
    : FFileIterator(listedFolder), archive(archive), folderNode(folderNode),
      cursor(folderNode ? folderNode->getFirstChild() : nullptr)
{
}

FFileArchiveIterator::FFileArchiveIterator(const FFileArchiveIterator& other)
    : FFileIterator(other), archive(other.archive), folderNode(other.folderNode), cursor(other.cursor),
      shown(other.shown), path(other.path)
{
}

FFileArchiveIterator::~FFileArchiveIterator() = default;

CmObject* FFileArchiveIterator::clone() const
{
    return new FFileArchiveIterator(*this);
}

FPath* FFileArchiveIterator::current()
{
    if (!archive || !cursor)
        return nullptr;
    archive->getNodePath(cursor, path);
    return &path;
}

FPath* FFileArchiveIterator::next()
{
    FPath* entry = current();
    if (entry)
        cursor = cursor->getNextSibling();
    return entry;
}

void FFileArchiveIterator::reset()
{
    cursor = folderNode ? folderNode->getFirstChild() : nullptr;
}

// ---- FFileArchiveSubStream ---------------------------------------------------------------

FFileArchiveSubStream::FFileArchiveSubStream(FFileArchive* owner, FStream* file, int64 start, int64 length)
    : FStreamProxy(file, start, length, 5), archive(owner), file(file)
{
    if (archive)
        ++archive->openEntryStreams;
}

FFileArchiveSubStream::~FFileArchiveSubStream()
{
    if (file)
        FNFileSystem::getInstance()->closeStream(file);
    if (archive)
        --archive->openEntryStreams;
}

CmObject* FFileArchiveSubStream::clone() const
{
    return nullptr;  // a clone would close the same file twice
}

