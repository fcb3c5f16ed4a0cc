#include "archive/FFileArchive.h"

#include "archive/UFileArchiveLocalHook.h"
#include "core/FConsole.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

// File archives and disk folders: loose files overlaid on the entries,
// extraction with progress, counting and listing the tree.

namespace {

FNPath* nativeOf(FPath* path)
{
    return path && path->isKindOf("FNPath") ? static_cast<FNPath*>(path) : nullptr;
}

// The smallest power of ten that brings total into a positive int32.
int32 stepFor(int64 total)
{
    int64 step = 1;
    while (total / step > 0x7FFFFFFF)
        step *= 10;
    return static_cast<int32>(step > 0x7FFFFFFF ? 0x7FFFFFFF : step);
}

void beginProgress(UProgressHook* progress, int64 total)
{
    const int32 step = stepFor(total);
    progress->setStep(step);
    progress->setText("");
    progress->setMin(0);
    progress->setMax(static_cast<int32>(total / step));
    progress->setValue(0);
    progress->begin();
}

}  // namespace

int32 FFileArchive::countFiles(FFileArchiveNode* node, bool countFolders, bool recursive, int64* sizeSum) const
{
    int32 count = 0;
    if (!node)
        return 0;
    for (FFileArchiveNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->isFolder()) {
            if (countFolders)
                ++count;
            if (recursive)
                count += countFiles(child, countFolders, recursive, sizeSum);
        } else {
            ++count;
            if (sizeSum)
                *sizeSum += child->getUnpackedSize();
        }
    }
    return count;
}

namespace {

void dumpNode(FConsole* console, FFileArchiveNode* node, int32 depth)
{
    FString indent;
    indent.appendChars('\t', depth);
    FString name;
    node->getName(name);
    if (node->isFolder()) {
        console->print("%s<%s>\n", indent.text(), name.isEmpty() ? "root" : name.text());
        for (FFileArchiveNode* child = node->getFirstChild(); child; child = child->getNextSibling())
            dumpNode(console, child, depth + 1);
    } else {
        console->print("%s\"%s\" size = %lld Bytes, offset = %lld\n", indent.text(), name.text(),
                       static_cast<long long>(node->getSize()), static_cast<long long>(node->getOffset()));
    }
}

}  // namespace

void FFileArchive::dump(FConsole* console) const
{
    if (root && console)
        dumpNode(console, root, 0);
}

bool FFileArchive::extractAll(FPath* destinationFolder, UProgressHook* progress)
{
    FPath rootPath("/", FPath::kFolder);
    return extractFolder(&rootPath, destinationFolder, progress);
}

bool FFileArchive::attachFolder(bool addNew)
{
    FNPath* archiveNative = nativeOf(archivePath);
    if (!archiveNative)
        return false;
    FString stem;
    if (!archiveNative->getNameWithoutExtension(stem, false))
        stem = archiveNative->getName();
    FNPath folder(*archiveNative);
    folder.setName(stem.text());
    folder.setKind(FPath::kFolder);
    if (!FNFileSystem::getInstance()->folderExists(&folder))
        return false;
    attachFrom(folder, FString("/"), addNew, 0);
    return true;
}

void FFileArchive::attachFrom(FNPath& folder, const FString& relative, bool addNew, int32 depth)
{
    FNFileSystem* native = FNFileSystem::getInstance();
    FFileIterator* entries = depth < kMaxAttachDepth ? native->newIterator(&folder, false) : nullptr;
    if (!entries)
        return;
    while (FPath* item = entries->next()) {
        FString inner(relative);
        inner.appendString(item->getName());
        if (item->isFolder()) {
            FNPath sub(*item);
            inner.append("/");
            attachFrom(sub, inner, addNew, depth + 1);
            continue;
        }
        if (!item->isFile())
            continue;  // links are not followed
        FPath entry(inner.text(), FPath::kFile);
        FFileArchiveNode* node = addNew ? makeNode(&entry) : findNode(&entry);
        if (!node || node->isFolder())
            continue;
        auto* local = new FNPath(*item);
        node->setLocalPath(local);
        local->release();
        node->setNodeFlag(FFileArchiveNode::kLocal, true);
        node->setNodeFlag(FFileArchiveNode::kRemoved, false);
    }
    entries->release();
}

bool FFileArchive::extractFile(FPath* entry, FPath* destinationFolder, UProgressHook* progress)
{
    FNPath* destination = nativeOf(destinationFolder);
    FFileArchiveNode* node = findNode(entry);
    if (!destination || !node || node->isFolder())
        return false;
    FNPath target(entry->getName().text(), *destination, FPath::kFile);
    return copyFileBetween(this, entry, FNFileSystem::getInstance(), &target, progress, true, nullptr) != nullptr;
}

bool FFileArchive::extractChildren(FFileArchiveNode* folder, FNPath& destination, UProgressHook* progress)
{
    FNFileSystem* native = FNFileSystem::getInstance();
    for (FFileArchiveNode* child = folder->getFirstChild(); child; child = child->getNextSibling()) {
        if (progress && progress->isCanceled())
            return true;
        if (child->hasNodeFlag(FFileArchiveNode::kRemoved))
            continue;
        FString name;
        child->getName(name);
        if (child->isFolder()) {
            FNPath sub(name.text(), destination, FPath::kFolder);
            if (!native->createFolder(&sub))
                return false;
            if (!extractChildren(child, sub, progress))
                return false;
            continue;
        }
        FPath entry;
        getNodePath(child, entry);
        if (progress)
            progress->setText(name.text());
        UFileArchiveLocalHook local(progress, progress ? progress->getValue() : 0);
        if (!extractFile(&entry, &destination, progress ? &local : nullptr))
            return progress && progress->isCanceled();
    }
    return true;
}

bool FFileArchive::extractFolder(FPath* entry, FPath* destinationFolder, UProgressHook* progress)
{
    FNPath* destination = nativeOf(destinationFolder);
    FFileArchiveNode* node = findNode(entry);
    if (!destination || !node || !node->isFolder())
        return false;
    FNPath target(*destination);
    FString name;
    node->getName(name);
    if (!name.isEmpty()) {
        target = FNPath(name.text(), *destination, FPath::kFolder);
        if (!FNFileSystem::getInstance()->createFolder(&target))
            return false;
    }
    if (progress) {
        int64 total = 0;
        countFiles(node, false, true, &total);
        beginProgress(progress, total);
    }
    const bool ok = extractChildren(node, target, progress);
    if (progress)
        progress->end();
    return ok;
}
