/*
 * Looks up preset lists by name, makes those that are missing, and reads or writes the pool as one
 * object. Named lists and folder lists sit in two linked lists with different ownership, and a
 * search takes the first element whose name matches. Both restore paths, attributes and legacy
 * binary, read a temporary list, find its counterpart through findOrCreateList, merge into it and
 * release the temporary. A static object builds the pool and registers the load and save hooks
 * during start-up, and the loaded callbacks are kept outside the pool object.
 */
#include "archive/FPresetPool.h"

#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FFilePresetList.h"
#include "archive/FPreset.h"
#include "archive/FPresetList.h"
#include "containers/CmTArray.h"
#include "io/FFileType.h"
#include "io/FNPath.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(FPresetPool, CmObject, 0);

namespace {

// Both pointers are null before any constructor runs, so a callback added from another static
// initialiser finds a defined state. The array is made when the first callback arrives.
constinit CmTArray<FPresetPool::LoadedCallback>* loadedCallbacks = nullptr;
constinit FPresetPool* globalPool = nullptr;

bool sameName(const FString& name, const char* text)
{
    return name.compare(text ? text : "", 0) == 0;
}

// Builds the pool and hands its hooks to the settings pool before main().
struct PresetPoolStart
{
    PresetPoolStart()
    {
        FPresetPool::instance();
        FDefaultPool::addLoadHook(FPresetPool::loadHook);
        FDefaultPool::addSaveHook(FPresetPool::saveHook);
    }
} presetPoolStart;

}  // namespace

const FFileType& FPresetPool::getPresetFileType()
{
    static const FFileType type("Korvalund Preset File", "TEXT", "xml", "xml");
    return type;
}

const FFileType& FPresetPool::getListFileType()
{
    static const FFileType type("Korvalund Preset File", "TEXT", "pxml", "pxml");
    return type;
}

FPresetPool::FPresetPool()
{
    lists.setOwnership(CmContainer::kOwned);
    folderLists.setOwnership(CmContainer::kNotOwned);
}

FPresetPool::FPresetPool(const FPresetPool& other) : CmObject(other), lists(other.lists), folderLists(other.folderLists)
{
}

FPresetPool::~FPresetPool()
{
    // Clones run this destructor too. Without the test, destroying a clone would delete the
    // callbacks that the global pool still needs.
    if (this == globalPool) {
        delete loadedCallbacks;
        loadedCallbacks = nullptr;
        globalPool = nullptr;
    }
    folderLists.removeAll();
    lists.removeAll();
}

CmObject* FPresetPool::clone() const
{
    return new FPresetPool(*this);
}

FPresetPool* FPresetPool::instance()
{
    // Lives until process exit, when it releases every list it holds.
    static FPresetPool pool;
    if (!globalPool)
        globalPool = &pool;
    return globalPool;
}

FPresetList* FPresetPool::getList(const char* name, uint32 kind, FNPath* parentFolder)
{
    if (kind == FPresetList::kInPoolFile || kind == FPresetList::kOwnFile)
        return findOrCreateList(name, kind == FPresetList::kOwnFile);
    // The name becomes a folder name: it must stay inside "Presets".
    if (!FFilePresetList::isPlainName(name))
        return nullptr;
    CmLinkedListIterator walk(&folderLists);
    while (CmObject* element = walk.next()) {
        auto* list = static_cast<FFilePresetList*>(element);
        // A folder list found here already has users, so it is retained once more for this caller.
        // The new list at the end of the method is returned without a retain, as its creation
        // reference goes to the caller.
        if (sameName(list->getName(), name)) {
            list->retainList();
            return list;
        }
    }
    FNPath* folder = nullptr;
    if (parentFolder) {
        // With the name "Drums" the path becomes parentFolder, then "Presets", then "Drums". The
        // other branch reaches the same layout below the preferences folder.
        folder = new FNPath("Presets", *parentFolder, FPath::kFolder);
        folder->descend(name, FPath::kFolder);
    } else {
        folder = new FNPath(name, FNPath::kPreferencesFolder, FPath::kFolder, "Presets", true);
    }
    auto* list = new FFilePresetList(folder, nullptr);
    folderLists.append(list);
    return list;
}

// The ownFile argument matters just when no list has the name yet. After a call with "Drums" and
// false, a call with "Drums" and true returns that same pool-file list; its storage kind does not
// change.
FPresetList* FPresetPool::findOrCreateList(const char* name, bool ownFile)
{
    CmLinkedListIterator walk(&lists);
    while (CmObject* element = walk.next()) {
        auto* list = static_cast<FPresetList*>(element);
        if (sameName(list->getName(), name))
            return list;
    }
    FPresetList* list = ownFile ? new FPresetListOwnFile(name) : new FPresetList(name);
    lists.append(list);
    return list;
}

void FPresetPool::removeFolderList(FFilePresetList* list)
{
    folderLists.remove(list);
}

void FPresetPool::addLoadedCallback(LoadedCallback callback)
{
    if (!callback)
        return;
    if (!loadedCallbacks)
        loadedCallbacks = new CmTArray<LoadedCallback>(0, 5);
    loadedCallbacks->add(callback);
}

void FPresetPool::runLoadedCallbacks()
{
    if (!loadedCallbacks)
        return;
    // The count is read again on each round, so a callback that adds another one gets it run in
    // the same pass.
    for (int32 i = 0; i < loadedCallbacks->getCount(); ++i)
        if (LoadedCallback callback = loadedCallbacks->at(i))
            callback();
}

bool FPresetPool::isObjectClassAllowed(const char* className)
{
    if (!className)
        return false;
    // A preset may hold a multi-preset copy; its parts are checked in turn.
    return FDefaultPool::isObjectClassAllowed(className) || std::strcmp(className, "FMultiPreset") == 0;
}

// ---- attribute form ----

bool FPresetPool::storeAttributes(FAttributes& attributes)
{
    CmLinkedListIterator walk(&lists);
    // Lists with a file of their own are left out, because save writes them separately; stored
    // here as well, their presets would be merged twice on loading.
    while (CmObject* element = walk.next())
        if (static_cast<FPresetList*>(element)->getStorageKind() == FPresetList::kInPoolFile)
            attributes.storeObjectInList("Lists", element);
    return true;
}

// Merges into the pool and does not replace it: lists already present stay, and two stored lists
// of one name end up in one. The list made for the read that finds no further object is released
// before the loop ends.
bool FPresetPool::restoreAttributes(FAttributes& attributes)
{
    attributes.resetList("Lists");
    for (;;) {
        auto* list = new FPresetList;
        if (!attributes.restoreNextObject("Lists", list)) {
            list->release();
            break;
        }
        FPresetList::mergeList(findOrCreateList(list->getName().text(), false), list);
        list->release();
    }
    return true;
}

// ---- legacy binary form ----

bool FPresetPool::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    // The ownership value is read to get past it to the count; nothing here uses it.
    int16 ownership = 0;
    int32 count = 0;
    if (!stream || !stream->readInt16(ownership) || !stream->readInt32(count)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // Each entry takes at least its four-byte marker: a count larger than
    // the data ends at the first entry that does not read.
    for (int32 i = 0; i < count; ++i) {
        CmObject* element = archive.readObject("FPresetList");
        if (!element)
            break;
        auto* list = static_cast<FPresetList*>(element);
        FPresetList* target = findOrCreateList(list->getName().text(), false);
        if (target != list)
            FPresetList::mergeList(target, list);
        list->release();
    }
    return archive.getError() == FArchive::kNoError;
}
