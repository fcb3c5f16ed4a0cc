#include "frame/UTranslatableString.h"
#include "io/FArchiveManager.h"
#include "io/FFileIterator.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

// Volumes, dialogs and folder utilities of the native file system.
// TODO: the volumes and dialogs issue fills in the operations below that
// still answer false, null or 0; until then only the root volume is known.

namespace {

UTranslatableString kTextHarddisk("Harddisk");
UTranslatableString kTextRemovable("Removable Drive");
UTranslatableString kTextCompactDisc("Compact Disc");
UTranslatableString kTextNetwork("Network Drive");

// Copies the entries of source into destination (see copyFolderContents).
// top is the destination of the whole copy: when it lies inside the source
// it is met on the way and never copied into itself, and a link back to the
// folder being listed (or above it) is not followed: either would not end.
void copyContents(FNFileSystem& files, FNPath* source, FNPath* destination, int32 depth, FNPath* top)
{
    FFileIterator* entries = files.newIterator(source, true);
    if (!entries)
        return;
    while (FPath* entry = entries->next()) {
        if (!entry->isKindOf("FNPath"))
            continue;
        auto* item = static_cast<FNPath*>(entry);
        if (item->isFolder()) {
            if (depth != -1 && depth < 1)
                continue;
            if (item->isDescendantOf(top) || source->isDescendantOf(item))
                continue;
            FNPath* target = new FNPath(item->getName().text(), *destination, FPath::kFolder);
            if (files.createFolder(target)) {
                FNPath* inner = new FNPath(*item);
                copyContents(files, inner, target, depth == -1 ? -1 : depth - 1, top);
                inner->release();
            }
            target->release();
        } else if (item->isFile()) {
            FNPath* target = new FNPath(item->getName().text(), *destination, FPath::kFile);
            files.copyFile(item, target, nullptr, nullptr);
            target->release();
        }
    }
    entries->release();
}

}  // namespace

FNPath* FNFileSystem::browseForFolder(const char*, FPath*)
{
    return nullptr;  // TODO: the volumes and dialogs issue
}

FNPath* FNFileSystem::browseForExistingFolder(const char*, FPath*)
{
    return nullptr;  // TODO: the volumes and dialogs issue
}

FNPath* FNFileSystem::browseOpenSingleType(const char*, FFileType*, FPath*, UView*, int32)
{
    return nullptr;  // TODO: the volumes and dialogs issue
}

FNPath* FNFileSystem::browseOpen(const char*, CmLinkedList*, int32, FPath*, UView*, int32, UWindow*)
{
    return nullptr;  // TODO: the volumes and dialogs issue
}

int32 FNFileSystem::browseOpenMultiple(const char*, CmLinkedList*, CmLinkedList*, int32, FPath*, UView*, int32,
                                       UWindow*)
{
    return 0;  // TODO: the volumes and dialogs issue
}

FNPath* FNFileSystem::browseSaveSingleType(const char*, FFileType*, FPath*, UView*, int32, UWindow*)
{
    return nullptr;  // TODO: the volumes and dialogs issue
}

FNPath* FNFileSystem::browseSave(const char*, CmLinkedList*, int32, FPath*, UView*, int32, UWindow*)
{
    return nullptr;  // TODO: the volumes and dialogs issue
}

bool FNFileSystem::copyFolderStructure(FNPath*, FNPath*)
{
    return false;  // TODO: the volumes and dialogs issue
}

void FNFileSystem::copyFolderContents(FNPath* source, FNPath* destination, int32 depth)
{
    if (source && destination)
        copyContents(*this, source, destination, depth, destination);
}

bool FNFileSystem::pruneEmptyFolders(FNPath*)
{
    return false;  // TODO: the volumes and dialogs issue
}

bool FNFileSystem::isFolderEmpty(FNPath*)
{
    return false;  // TODO: the volumes and dialogs issue
}

int32 FNFileSystem::findFiles(const char*, FNPath*, CmLinkedList*)
{
    return 0;  // TODO: the volumes and dialogs issue
}

bool FNFileSystem::formatFileSize(FPath*, FString&, int32)
{
    return false;  // TODO: the volumes and dialogs issue
}

bool FNFileSystem::getVolumeName(FPath*, FString&)
{
    return false;  // TODO: the volumes and dialogs issue
}

bool FNFileSystem::addVolumeListener(CmObject* listener)
{
    return listener && volumeListeners.append(listener);
}

bool FNFileSystem::removeVolumeListener(CmObject* listener)
{
    return listener && volumeListeners.remove(listener);
}

void FNFileSystem::enumerateVolumes(CmLinkedList* list, int32 kindMask)
{
    if (!list)
        return;
    if (kindMask & kVolumeArchive)
        FArchiveManager::getInstance()->addMountedVolumes(list);
    // TODO: the volumes and dialogs issue lists the mounted file systems
    // with their kinds; until then the root stands for the one disk.
    if (kindMask & kVolumeHarddisk)
        list->append(new FNPath("/", FPath::kFolder));
}

int32 FNFileSystem::getVolumeKind(FPath* path)
{
    if (!path)
        return 0;
    if (FArchiveManager::getInstance()->containsPath(path))
        return kVolumeArchive;
    // TODO: the volumes and dialogs issue tells removable and network
    // volumes apart.
    return path->isKindOf("FNPath") ? kVolumeHarddisk : 0;
}

const char* FNFileSystem::getVolumeKindName(int32 kind)
{
    switch (kind) {
    case kVolumeHarddisk:
        return kTextHarddisk.getText();
    case kVolumeRemovable:
        return kTextRemovable.getText();
    case kVolumeCompactDisc:
        return kTextCompactDisc.getText();
    case kVolumeNetwork:
        return kTextNetwork.getText();
    default:
        return nullptr;
    }
}

FNPath* FNFileSystem::getVolumeRoot(FPath*)
{
    return nullptr;  // TODO: the volumes and dialogs issue
}

bool FNFileSystem::getVolumeSpace(FPath*, int64* freeBytes, int64* totalBytes)
{
    // TODO: the volumes and dialogs issue asks the file system for its space.
    if (totalBytes)
        *totalBytes = 0;
    if (freeBytes)
        *freeBytes = 0x7FFFFFFF;
    return false;
}
