#include "frame/UTranslatableString.h"
#include "io/FArchiveManager.h"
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

void FNFileSystem::copyFolderContents(FNPath*, FNPath*, int32)
{
    // TODO: the volumes and dialogs issue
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
