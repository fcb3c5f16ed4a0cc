/*
 * Answers questions about mounted volumes, tells listeners when one comes or goes, runs the file
 * and folder dialogs, and copies, prunes and searches folder trees. Mount events come from the
 * platform watch and go either to a route the program has set or to notifyVolumeChange, which
 * posts them to the listeners; volumeListenerLock guards their list. The open and save dialogs
 * share DefaultFolder, which picks the start folder and stores the chosen one under a key for the
 * file type. Paths that are returned carry a reference for the caller.
 */
#include <atomic>
#include <cstring>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UFileSelector.h"
#include "io/FArchiveManager.h"
#include "io/FFileStream.h"
#include "io/FFileIterator.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FNRecursiveIterator.h"
#include "platform/files/FileMetadata.h"
#include "platform/files/Volumes.h"
#include "platform/system/OpenUrl.h"
#include "platform/system/ProcessLaunch.h"

// Volumes, dialogs and folder utilities of the native file system.

namespace platform = tw::platform;

namespace {

UTranslatableString kTextHarddisk("Harddisk");
UTranslatableString kTextRemovable("Removable Drive");
UTranslatableString kTextCompactDisc("Compact Disc");
UTranslatableString kTextNetwork("Network Drive");

FNPath* nativeOf(FPath* path)
{
    return path && path->isKindOf("FNPath") ? static_cast<FNPath*>(path) : nullptr;
}

bool liesInArchive(FPath* path)
{
    return path && FArchiveManager::getInstance()->containsPath(path);
}

// The result is a bit that enumerateVolumes tests against its mask, so each volume needs one: an
// Unknown kind counts as a hard disk. No case here gives kVolumeCompactDisc.
int32 kindOf(platform::VolumeKind kind)
{
    switch (kind) {
    case platform::VolumeKind::Removable:
        return FNFileSystem::kVolumeRemovable;
    case platform::VolumeKind::Network:
        return FNFileSystem::kVolumeNetwork;
    case platform::VolumeKind::Harddisk:
    case platform::VolumeKind::Unknown:
        break;
    }
    return FNFileSystem::kVolumeHarddisk;
}

// The POSIX text of a native path, or of its folder when the item is
// missing; false when there is none.
bool existingPosixText(FNFileSystem& files, FNPath* path, char (&text)[FNPath::kPosixBufferSize])
{
    // A copy, because ascend changes the path it is called on. It climbs one step only: for a
    // missing /a/b/c the text is that of /a/b, whether that exists or not.
    FNPath copy(*path);
    if (!files.fileExists(&copy) && !files.folderExists(&copy))
        copy.ascend();
    return copy.getPosixPath(text, sizeof text);
}

// A text of the framework's 8-bit encoding for a UTF-8 volume name.
FString volumeNameText(const std::string& utf8)
{
    if (utf8.empty() || utf8 == "/")
        return FString(utf8.c_str());
    // FNPath does the conversion: the name "Data" is set as the POSIX path "/Data" and read back
    // as the path's name in the framework's encoding. An empty name or "/" would leave no such
    // name, so those return above.
    FNPath holder(FPath::kFile);
    holder.setPosixPath(("/" + utf8).c_str());
    return holder.getName();
}

// The mount watch of the instance that has volume listeners.
FNFileSystem* watchOwner = nullptr;

// ---- dialogs ----

// The folder last read from or written to a "Default Paths" key.
FNPath& defaultPath()
{
    // One object for all dialogs, made on first use. DefaultFolder may hand out its address as the
    // start folder, and each load or remembered choice changes its content.
    static FNPath path(FPath::kFolder);
    return path;
}

// The default-folder steps shared by the open and save dialogs.
class DefaultFolder
{
public:
    // A folder given by the caller wins, and no key is built then. Otherwise the extension of the
    // default file type makes the key, and the folder stored under it, if there is one, becomes
    // the start folder.
    DefaultFolder(CmLinkedList* fileTypes, int32 defaultTypeIndex, FPath* folder) : given(folder)
    {
        if (given) {
            initial = given;
            return;
        }
        // An index outside the list or an element that is not a file type leaves the key unused,
        // so nothing is loaded now or stored later.
        CmObject* element = fileTypes && defaultTypeIndex >= 0 && defaultTypeIndex < fileTypes->getCount()
                                ? fileTypes->at(defaultTypeIndex)
                                : nullptr;
        if (!element || !element->isKindOf("FFileType"))
            return;
        const char* extension = static_cast<FFileType*>(element)->getDosType().text();
        // The key text already ends in a dot, so ".txt" and "txt" both lead to: Default Path for
        // ".txt" Files.
        if (extension[0] == '.')
            ++extension;
        key = "Default Path for \".";
        key.appendString(FString(extension));
        key.appendString(FString("\" Files"));
        // Set before the load, so that the first choice for a type is stored even though nothing
        // could be loaded yet.
        useKey = true;
        if (defaultPath().loadFromDefaults(key.text()))
            initial = &defaultPath();
    }

    FPath* getInitial() const { return initial; }

    // After a choice: the folder of the first chosen path is remembered.
    void remember(FNPath* chosen)
    {
        // Climbs on a copy, as the chosen path itself goes back to the caller: from /a/b/c.txt the
        // folder /a/b is kept.
        FNPath folder(*chosen);
        folder.ascend();
        // The caller's own path object receives the new folder, and the stored defaults stay as
        // they are.
        if (given) {
            if (FNPath* native = nativeOf(given))
                *native = folder;
            else
                *given = folder;
        } else if (useKey) {
            defaultPath() = folder;
            defaultPath().setKind(FPath::kFolder);
            defaultPath().saveToDefaults(key.text());
        }
    }

private:
    FPath* given = nullptr;
    FPath* initial = nullptr;
    FString key;
    bool useKey = false;
};

void prepare(UFileSelector& selector, UView* accessoryView, int32 accessoryOption, UWindow* parent)
{
    selector.setParentWindow(parent);
    if (accessoryView)
        selector.setAccessoryView(accessoryView, accessoryOption);
}

// Runs a dialog that yields one path. DefaultFolder has to come before the selector, which takes
// its start folder from it, and it learns the new folder only after a choice was made.
FNPath* browseOne(int32 mode, const char* title, CmLinkedList* fileTypes, int32 defaultTypeIndex, FPath* folder,
                  UView* accessoryView, int32 accessoryOption, UWindow* parent)
{
    DefaultFolder defaults(fileTypes, defaultTypeIndex, folder);
    UFileSelector selector(mode, title, fileTypes, defaultTypeIndex, defaults.getInitial());
    prepare(selector, accessoryView, accessoryOption, parent);
    // Nothing chosen: the caller's folder and the stored defaults stay unchanged.
    if (selector.run() <= 0)
        return nullptr;
    FNPath* chosen = selector.getSelectedPath(0);
    // The selector ends with this function, so the caller needs a reference of its own to the
    // path.
    chosen->addRef();
    defaults.remember(chosen);
    return chosen;
}

// Hands a newly made object to a list. A shared list takes its own reference on append, so the one
// from creation is dropped; in any other list that first reference stays with the object.
void appendNew(CmLinkedList* list, CmObject* object)
{
    list->append(object);
    if (list->getOwnership() == CmContainer::kShared)
        object->release();
}

// ---- folder utilities ----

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
            // -1 goes down without limit, 0 copies only the files of this folder, and 1 takes in
            // one level of subfolders. Each level passes on depth - 1, but -1 is passed on as it
            // is.
            if (depth != -1 && depth < 1)
                continue;
            if (item->isDescendantOf(top) || source->isDescendantOf(item))
                continue;
            FNPath* target = new FNPath(item->getName().text(), *destination, FPath::kFolder);
            // createFolder is also true for a folder that exists already, so the contents are then
            // merged into it. If the folder cannot be made, its subtree is skipped and the next
            // entry follows.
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

// The link-free text of a folder, to know it again when a link leads back.
std::string canonicalText(FNPath* folder)
{
    char posix[FNPath::kPosixBufferSize];
    char resolved[FNPath::kPosixBufferSize];
    if (!folder->getPosixPath(posix, sizeof posix))
        return {};
    // When the link cannot be resolved, the plain text stands in, so findFiles still has a key for
    // the folder.
    if (!platform::resolveAlias(posix, resolved, sizeof resolved))
        return posix;
    return resolved;
}

}  // namespace

// ---- volumes -----------------------------------------------------------------------------

bool FNFileSystem::addVolumeListener(CmObject* listener)
{
    if (!listener)
        return false;
    bool first = false;
    {
        // Held for the list alone. The watch is started after the lock is let go, because its
        // callback takes the same lock in notifyVolumeChange.
        FLock::Holder hold(volumeListenerLock);
        if (!volumeListeners.append(listener))
            return false;
        first = volumeListeners.getCount() == 1;
    }
    if (first && !watchOwner) {
        watchOwner = this;
        // The callback keeps a pointer to this instance, so the watch has to be stopped with
        // endVolumeWatch before the instance goes away.
        platform::startVolumeWatch([this](const char* event, const std::string& root) {
            // Read afresh for each event, so a route can be set or cleared while the watch runs. A
            // route takes the event over completely, and the text it gets belongs to the callback:
            // what it wants to keep it must copy.
            if (const VolumeChangeRoute route = getVolumeChangeRoute()) {
                route(event, root.c_str());
                return;
            }
            FNPath folder(root.c_str(), FPath::kFolder);
            notifyVolumeChange(event, &folder);
        });
    }
    return true;
}

namespace {

// Shared by all instances. It is atomic so that it can be replaced while the watch callback reads
// it; null means that events are handled directly.
std::atomic<FNFileSystem::VolumeChangeRoute> volumeChangeRoute{nullptr};

}  // namespace

void FNFileSystem::setVolumeChangeRoute(VolumeChangeRoute route)
{
    volumeChangeRoute.store(route);
}

FNFileSystem::VolumeChangeRoute FNFileSystem::getVolumeChangeRoute()
{
    return volumeChangeRoute.load();
}

// False for a null listener or one that is not in the list. Taking out the last listener also ends
// the watch, provided this instance started it.
bool FNFileSystem::removeVolumeListener(CmObject* listener)
{
    if (!listener)
        return false;
    bool last = false;
    {
        FLock::Holder hold(volumeListenerLock);
        if (!volumeListeners.remove(listener))
            return false;
        last = volumeListeners.getCount() == 0;
    }
    // Stopped without the lock held: a callback running now needs it.
    if (last && watchOwner == this)
        endVolumeWatch();
    return true;
}

// Does nothing unless this instance started the watch, so a second call is harmless: watchOwner is
// null by then. The owner is cleared after the stop, and a later first listener can start a new
// watch.
void FNFileSystem::endVolumeWatch()
{
    if (watchOwner != this)
        return;
    platform::stopVolumeWatch();
    watchOwner = nullptr;
}

// Knows two events, VolMount and VolUnmount, and refuses any other before a message is made. True
// means that the event was accepted, not that a listener got it: without a messenger or listeners
// nothing is posted.
bool FNFileSystem::notifyVolumeChange(const char* event, FPath* rootFolder)
{
    if (!event || (std::strcmp(event, "VolMount") != 0 && std::strcmp(event, "VolUnmount") != 0))
        return false;
    auto* message = new FMessage(event);
    // A copy: the messages are delivered later, and the caller's path may
    // live on its stack.
    if (rootFolder)
        message->setObjectAttr("kRootPath", rootFolder->clone(), 1);
    if (FMessenger* messenger = FMessenger::instance()) {
        // Keeps the list from changing during the walk. Each listener gets its own copy of the
        // message, and the original is released below.
        FLock::Holder hold(volumeListenerLock);
        for (CmLinkedListIterator it(&volumeListeners); CmObject* listener = it.next();)
            messenger->post(listener, new FMessage(*message), false);
    }
    message->release();
    return true;
}

// Archive volumes are put in first, then the platform's volumes whose kind is in the mask. The
// paths are new objects, which appendNew hands over according to the list's ownership.
void FNFileSystem::enumerateVolumes(CmLinkedList* list, int32 kindMask)
{
    if (!list)
        return;
    if (kindMask & kVolumeArchive)
        FArchiveManager::getInstance()->addMountedVolumes(list);
    for (const platform::VolumeInfo& volume : platform::listVolumes()) {
        if (!(kindMask & kindOf(volume.kind)))
            continue;
        auto* root = new FNPath(volume.root.c_str(), FPath::kFolder);
        root->setKind(FPath::kFolder);
        appendNew(list, root);
    }
}

// Gives 0 for a null path, a path of another class or one for which no volume is found. The
// archive test comes first, because an archive item can have a native path as well.
int32 FNFileSystem::getVolumeKind(FPath* path)
{
    if (!path)
        return 0;
    if (liesInArchive(path))
        return kVolumeArchive;
    FNPath* native = nativeOf(path);
    char posix[FNPath::kPosixBufferSize];
    platform::VolumeInfo volume;
    if (!native || !native->getPosixPath(posix, sizeof posix) || !platform::findVolume(posix, volume))
        return 0;
    return kindOf(volume.kind);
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
    // kVolumeArchive has no name here and ends up in this case too, so callers have to be ready
    // for null.
    default:
        return nullptr;
    }
}

// A missing item is looked up through the folder that holds it, so the root can be asked for
// before a file is written. The caller owns the new path; items in archives give null.
FNPath* FNFileSystem::getVolumeRoot(FPath* path)
{
    FNPath* native = nativeOf(path);
    char posix[FNPath::kPosixBufferSize];
    platform::VolumeInfo volume;
    if (!native || liesInArchive(native) || !existingPosixText(*this, native, posix) ||
        !platform::findVolume(posix, volume))
        return nullptr;
    return new FNPath(volume.root.c_str(), FPath::kFolder);
}

bool FNFileSystem::getVolumeName(FPath* path, FString& name)
{
    if (!path)
        return false;
    if (liesInArchive(path)) {
        // The archive manager works out the name from the full path, so no platform volume is
        // looked up.
        FString full;
        path->getFullPath(full);
        return FArchiveManager::getRoot(full.text(), name);
    }
    FNPath* native = nativeOf(path);
    if (!native)
        return false;
    if (!fileExists(native) && !folderExists(native))
        native->ascend();
    char posix[FNPath::kPosixBufferSize];
    platform::VolumeInfo volume;
    if (!native->getPosixPath(posix, sizeof posix) || !platform::findVolume(posix, volume))
        return false;
    name = volumeNameText(volume.name);
    return true;
}

// Both out pointers may be null. The total is set to 0 first, so it holds that value on every path
// that does not find a real figure.
bool FNFileSystem::getVolumeSpace(FPath* path, int64* freeBytes, int64* totalBytes)
{
    if (totalBytes)
        *totalBytes = 0;
    // An archive reports no free space and no size, and this counts as success.
    if (liesInArchive(path)) {
        if (freeBytes)
            *freeBytes = 0;
        return true;
    }
    FNPath* native = nativeOf(path);
    if (!native)
        return false;
    char posix[FNPath::kPosixBufferSize];
    int64 available = 0;
    int64 total = 0;
    if (!existingPosixText(*this, native, posix) || !platform::getVolumeSpace(posix, available, total)) {
        // The volume could not be read: free space shows as 0x7FFFFFFF, which is 2147483647, while
        // the total stays 0. Only the return value tells this from a real figure.
        if (freeBytes)
            *freeBytes = 0x7FFFFFFF;
        return false;
    }
    if (freeBytes)
        *freeBytes = available;
    if (totalBytes)
        *totalBytes = total;
    return true;
}

// ---- dialogs -----------------------------------------------------------------------------

// Both folder choosers: the chosen folder, created when asked and missing,
// also becomes the caller's folder; null when cancelled or not there.
FNPath* FNFileSystem::chooseFolder(int32 selectorKind, const char* title, FPath* folder, bool create)
{
    // A null folder or one of another class cannot serve as the start, so the default folder takes
    // its place.
    FPath* initial = nativeOf(folder) ? folder : defaultFolder;
    UFileSelector selector(selectorKind, title, initial);
    if (selector.run() <= 0)
        return nullptr;
    FNPath* chosen = selector.getSelectedPath(0);
    // createFolder is reached only when the folder is missing and create is set; otherwise a
    // missing folder ends in null.
    if (!folderExists(chosen) && !(create && createFolder(chosen)))
        return nullptr;
    // Done only once the choice stands, so a cancel or a failed creation leaves the caller's
    // folder as it was.
    if (FNPath* native = nativeOf(folder))
        *native = *chosen;
    chosen->addRef();
    return chosen;
}

FNPath* FNFileSystem::browseForFolder(const char* title, FPath* folder)
{
    return chooseFolder(UFileSelector::kChooseFolder, title, folder, true);
}

FNPath* FNFileSystem::browseForExistingFolder(const char* title, FPath* folder)
{
    return chooseFolder(UFileSelector::kChooseExistingFolder, title, folder, false);
}

FNPath* FNFileSystem::browseOpenSingleType(const char* title, FFileType* type, FPath* folder, UView* accessoryView,
                                           int32 accessoryOption)
{
    CmLinkedList types;
    // The type stays the caller's. browseFile passes one from its stack, which an owning list
    // would try to free. With a null type the list stays empty, and DefaultFolder then uses no
    // key.
    types.setOwnership(CmContainer::kNotOwned);
    if (type)
        types.append(type);
    return browseOpen(title, &types, 0, nativeOf(folder), accessoryView, accessoryOption, nullptr);
}

FNPath* FNFileSystem::browseOpen(const char* title, CmLinkedList* fileTypes, int32 defaultTypeIndex, FPath* folder,
                                 UView* accessoryView, int32 accessoryOption, UWindow* parent)
{
    return browseOne(UFileSelector::kOpen, title, fileTypes, defaultTypeIndex, folder, accessoryView,
                     accessoryOption, parent);
}

// Returns the number of chosen paths, 0 on cancel. The results list may be null: the count is
// still returned and the folder still remembered.
int32 FNFileSystem::browseOpenMultiple(const char* title, CmLinkedList* results, CmLinkedList* fileTypes,
                                       int32 defaultTypeIndex, FPath* folder, UView* accessoryView,
                                       int32 accessoryOption, UWindow* parent)
{
    DefaultFolder defaults(fileTypes, defaultTypeIndex, folder);
    UFileSelector selector(UFileSelector::kOpenMultiple, title, fileTypes, defaultTypeIndex, defaults.getInitial());
    prepare(selector, accessoryView, accessoryOption, parent);
    const int32 chosen = selector.run();
    if (chosen <= 0)
        return 0;
    if (results) {
        // The paths belong to the selector, which ends with this function. Shared ownership makes
        // the list hold references of its own, whatever the caller had set before.
        results->setOwnership(CmContainer::kShared);
        for (int32 i = 0; i < chosen; ++i)
            results->append(selector.getSelectedPath(i));
    }
    // One folder is kept for the whole choice, that of the first path.
    defaults.remember(selector.getSelectedPath(0));
    return chosen;
}

FNPath* FNFileSystem::browseSaveSingleType(const char* title, FFileType* type, FPath* folder, UView* accessoryView,
                                           int32 accessoryOption, UWindow* parent)
{
    CmLinkedList types;
    types.setOwnership(CmContainer::kNotOwned);
    if (type)
        types.append(type);
    return browseSave(title, &types, 0, nativeOf(folder), accessoryView, accessoryOption, parent);
}

FNPath* FNFileSystem::browseSave(const char* title, CmLinkedList* fileTypes, int32 defaultTypeIndex, FPath* folder,
                                 UView* accessoryView, int32 accessoryOption, UWindow* parent)
{
    return browseOne(UFileSelector::kSave, title, fileTypes, defaultTypeIndex, folder, accessoryView,
                     accessoryOption, parent);
}

// ---- sizes and folder utilities ----------------------------------------------------------

bool FNFileSystem::formatFileSize(FPath* path, FString& text, int32 largestUnit)
{
    double size = double(getFileSize(path));
    // Size 0 ends here too, so an empty file gives false and the caller's text stays unchanged.
    if (!(size > 0))
        return false;
    const char* unit = kTextBytes.getText();
    // The limit is inclusive: 1024 bytes show as 1.024 with the byte unit, while 1536 go on to the
    // kilobytes and show as 1.500.
    if (largestUnit == 1 || size <= 1024) {
        // Bytes in thousands, so that the three decimals show the last digits.
        size /= 1000;
    } else {
        size /= 1024;
        unit = kTextKilobytes.getText();
        // Climbs only above 1024, so 1048576 bytes show as 1024.000 kilobytes. largestUnit ends
        // the climb early: 1 stays with bytes, 2 with kilobytes, 3 with megabytes, and other
        // values allow gigabytes. With 2, 5242880 bytes show as 5120.000 kilobytes.
        if (size > 1024 && largestUnit != 2) {
            size /= 1024;
            unit = kTextMegabytes.getText();
            if (size > 1024 && largestUnit != 3) {
                size /= 1024;
                unit = kTextGigabytes.getText();
            }
        }
    }
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.3f %s", size, unit);
    text = buffer;
    return true;
}

// Repeats the folders below source under destination, without their files. For each folder met on
// the walk, the names between it and source are collected and then applied to destination.
bool FNFileSystem::copyFolderStructure(FNPath* source, FNPath* destination)
{
    if (!source || !destination)
        return false;
    const bool destinationInside = destination->isDescendantOf(source);
    FNRecursiveIterator walk(new FNPath(*source));
    while (FNPath* folder = walk.next()) {
        if (!folder->isFolder())
            continue;
        // A destination inside source would turn up on the walk together with the folders just
        // made there. Skipping them keeps the copy from feeding on itself.
        if (destinationInside && (*folder == *destination || folder->isDescendantOf(destination)))
            continue;
        std::vector<FString> names;
        FNPath step(*folder);
        // Collects names from the inside out: for source /a and folder /a/b/c they are c, b. For
        // source itself the list stays empty.
        while (step != *source) {
            names.push_back(step.getName());
            // Reaching a root without meeting source means that the folder does not lie below it,
            // so there is no relative path to rebuild.
            if (step.isRoot() || !step.ascend())
                return false;
        }
        FNPath made(*destination);
        made.setKind(FPath::kFolder);
        // Backwards, because the names were collected from the innermost out: c, b under /x
        // becomes /x/b/c. createFolder then makes missing parents too, so the order of the walk
        // does not matter.
        for (auto name = names.rbegin(); name != names.rend(); ++name)
            made.descend(name->text(), FPath::kFolder);
        createFolder(&made);
    }
    return true;
}

void FNFileSystem::copyFolderContents(FNPath* source, FNPath* destination, int32 depth)
{
    // The destination goes in twice: as the target of the first level, which changes on the way
    // down, and as the fixed top that each level compares its entries with.
    if (source && destination)
        copyContents(*this, source, destination, depth, destination);
}

// Removes subfolders that hold nothing but empty folders, from the bottom up, and tells whether
// the folder itself is now empty. The folder itself is left to the caller: with /a/b/c all empty,
// c goes, then b, and /a stays with the answer true.
bool FNFileSystem::pruneEmptyFolders(FNPath* folder)
{
    FFileIterator* entries = folder ? newIterator(folder, false) : nullptr;
    if (!entries)
        return false;
    bool empty = true;
    while (FPath* entry = entries->next()) {
        FNPath* native = nativeOf(entry);
        if (!native || !native->isFolder()) {
            empty = false;  // a file, a link or an invisible item stays
            continue;
        }
        FNPath inner(*native);
        // The inner folder is emptied first, since the removal is not recursive. One that cannot
        // be removed only marks this level as not empty, and its neighbours are still pruned.
        if (!pruneEmptyFolders(&inner) || !removeFolder(&inner, false))
            empty = false;
    }
    entries->release();
    return empty;
}

// False also covers a null folder and one that cannot be listed, so it does not prove that there
// is content.
bool FNFileSystem::isFolderEmpty(FNPath* folder)
{
    FFileIterator* entries = folder ? newIterator(folder, false) : nullptr;
    if (!entries)
        return false;
    const bool empty = entries->next() == nullptr;
    entries->release();
    return empty;
}

// Searches level by level: pending is a queue of folders, taken from the front and extended at the
// back. Files and folders with the wanted name are both added to results as new paths.
int32 FNFileSystem::findFiles(const char* name, FNPath* folder, CmLinkedList* results)
{
    if (!name || !folder || !results)
        return 0;
    // Links are followed, so a link to a folder above would lead round and
    // round: every folder is searched once, known by its link-free text.
    std::set<std::string> searched;
    CmLinkedList pending;
    pending.setOwnership(CmContainer::kOwned);
    pending.append(new FNPath(*folder));
    const FString wanted(name);
    while (pending.getCount() > 0) {
        auto* current = static_cast<FNPath*>(pending.at(0));
        // The list owns its elements and gives this one up in removeAt, so a reference is taken
        // first and released at the end of the round.
        current->addRef();
        pending.removeAt(0);
        // insert reports false in second when the text is already in the set, which means the
        // folder was searched before, perhaps under another path.
        if (!searched.insert(canonicalText(current)).second) {
            current->release();
            continue;
        }
        if (FFileIterator* entries = newIterator(current, true)) {
            while (FPath* entry = entries->next()) {
                FNPath* native = nativeOf(entry);
                if (!native)
                    continue;
                if (native->getName() == wanted)
                    appendNew(results, new FNPath(*native));
                // A folder is queued even if its own name matched, so matches inside it are found
                // as well.
                if (native->isFolder() && !native->isAlias())
                    pending.append(new FNPath(*native));
            }
            entries->release();
        }
        current->release();
        // Gives the controller a turn after each folder searched. References to the iterator and
        // the current folder are released by then.
        UController::processPending();
    }
    return 0;
}

// ---- other applications ------------------------------------------------------------------

bool FNFileSystem::openDocumentsWith(const char* applicationPosixText, FPath* document)
{
    FNPath* native = nativeOf(document);
    char posix[FNPath::kPosixBufferSize];
    // Absolute texts only: nothing the program could read as an option.
    if (!native || !native->getPosixPath(posix, sizeof posix) || posix[0] != '/')
        return false;
    // Without an application, the system's default handler for the document opens it.
    if (!applicationPosixText)
        return platform::openUrlWithDefaultHandler(posix);
    if (applicationPosixText[0] != '/')
        return false;
    int32 processId = 0;
    return platform::launchProcess({applicationPosixText, posix}, false, processId);
}

// Opens the folder that holds the item: /a/b.txt opens /a, and a root, which has no parent, opens
// itself.
bool FNFileSystem::revealInFinder(FPath* path)
{
    FNPath* native = nativeOf(path);
    // The path's kind decides which check applies, so nothing is opened for an item that is gone.
    if (!native || !(native->isFolder() ? folderExists(native) : fileExists(native)))
        return false;
    FNPath holder(*native);
    if (!holder.isRoot())
        holder.ascend();
    char posix[FNPath::kPosixBufferSize];
    return holder.getPosixPath(posix, sizeof posix) && posix[0] == '/' &&
           platform::openUrlWithDefaultHandler(posix);
}
