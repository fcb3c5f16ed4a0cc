// The preset pool on disk: the pool file "RAMPresets.xml" and the list files
// "<list>.pxml" in the settings folder's "Presets", the take-over of the
// Contents folder's "Presets", and the one-time import of "Presets2.bin".

#include <cstring>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FFilePresetList.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "archive/FXmlArchive.h"
#include "io/FFileIterator.h"
#include "io/FNFileReplacement.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

namespace {

constexpr const char* kPoolFileName = "RAMPresets";
constexpr const char* kDamagedPoolFileName = "RAMPresets_damaged.xml";
constexpr const char* kLegacyFileName = "Presets2.bin";
constexpr const char* kPresetsFolderName = "Presets";
constexpr const char* kRootElement = "Presets";

// The pool file of a folder whose damaged file could not be moved aside:
// saving there would replace what may still be recovered from it.
FString& unsavablePoolFolder()
{
    static FString folder;
    return folder;
}

FNPath poolFileIn(FNPath& folder)
{
    FNPath file(kPoolFileName, folder, FPath::kFile);
    file.setFileType(FPresetPool::getPresetFileType());
    file.appendExtension(false);
    return file;
}

FString folderText(FNPath& folder)
{
    FString text;
    folder.getFullPath(text);
    return text;
}

// A pool file that exists but does not read keeps what the user may still
// recover: it is moved aside before anything can write a new pool file.
void keepDamagedPoolFile(FNPath& folder, FNPath& file)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath damaged(kDamagedPoolFileName, folder, FPath::kFile);
    if (files->fileExists(&damaged))
        files->removeFile(&damaged);
    if (!files->renameFile(&file, kDamagedPoolFileName))
        unsavablePoolFolder() = folderText(folder);
}

bool isStructureClass(const char* name)
{
    return std::strcmp(name, "FPresetList") == 0 || std::strcmp(name, "PPresetList") == 0 ||
           std::strcmp(name, "FPreset") == 0 || std::strcmp(name, "PPreset") == 0;
}

// What the legacy file may create, and where: the pool reads its lists at
// the top level and each list its presets one level down, so the preset
// classes are allowed there only; deeper, inside a preset, only the classes
// allowed for presets' objects. The archive asks the same of back-references,
// so no preset structure can end up inside itself.
bool isLegacyClassAllowed(const FNewArchive& archive, const char* name)
{
    if (archive.getNesting() < 2)
        return isStructureClass(name);
    return !isStructureClass(name) && std::strcmp(name, "FMultiPreset") != 0 &&
           FPresetPool::isObjectClassAllowed(name);
}

// How a file of the pool came out: replaced whole; not written because its
// object stored nothing (the file stays as it was); or not saved for a
// reason of the file system (the file stays as it was).
enum class Written
{
    Whole,
    Refused,
    NotSaved,
};

Written writeRootObject(FNPath& file, const char* name, CmObject* object)
{
    FNFileReplacement replacement(file);
    FStream* stream = replacement.open();
    if (!stream)
        return Written::NotSaved;
    bool written = false;
    {
        FXmlArchive archive(stream, true);
        archive.addRootObject(name, object);
        written = archive.writeRootObjects(kRootElement);
    }
    if (!written) {
        replacement.commit(false);
        return Written::Refused;
    }
    return replacement.commit(true) ? Written::Whole : Written::NotSaved;
}

}  // namespace

// ---- saving ----

bool FPresetPool::save(FPresetPool* pool, FNPath& folder)
{
    if (!pool || pool->lists.isEmpty())
        return true;
    FNFileSystem* files = FNFileSystem::getInstance();
    const FString whereText = folderText(folder);
    bool poolFileSaved = false;
    FNPath poolFile = poolFileIn(folder);
    if (unsavablePoolFolder().isEmpty() || unsavablePoolFolder().compareString(whereText, 0) != 0)
        poolFileSaved = writeRootObject(poolFile, "Pool", pool) == Written::Whole;
    CmLinkedList savedLists;  // not owned: the lists whose own file is settled
    CmLinkedListIterator walk(&pool->lists);
    while (CmObject* element = walk.next()) {
        auto* list = static_cast<FPresetList*>(element);
        // The list's name becomes a file name: it must stay in the folder.
        if (list->getStorageKind() != FPresetList::kOwnFile || !FFilePresetList::isPlainName(list->getName().text()))
            continue;
        FNPath listFile(list->getName().text(), folder, FPath::kFile);
        listFile.setFileType(getListFileType());
        listFile.appendExtension(false);
        switch (writeRootObject(listFile, "PresetList", list)) {
        case Written::Whole:
            savedLists.append(list);
            break;
        case Written::Refused:
            // A list that stores nothing leaves no file behind.
            files->removeFile(&listFile);
            savedLists.append(list);
            break;
        case Written::NotSaved:
            break;
        }
    }
    pool->settleMergedListFiles(whereText, poolFileSaved, savedLists);
    return true;
}

void FPresetPool::settleMergedListFiles(const FString& whereText, bool poolFileSaved, const CmLinkedList& savedLists)
{
    FNFileSystem* files = FNFileSystem::getInstance();
    for (auto it = mergedListFiles.begin(); it != mergedListFiles.end();) {
        FNPath& merged = it->file;
        if (!lists.contains(it->target)) {
            it = mergedListFiles.erase(it);
            continue;
        }
        const bool here = it->folder.compareString(whereText, 0) == 0;
        const int32 kind = it->target->getStorageKind();
        bool settled = false;
        if (here && kind == FPresetList::kInPoolFile) {
            settled = poolFileSaved;
        } else if (here && kind == FPresetList::kOwnFile && savedLists.contains(it->target)) {
            // The list's own file was just written; another file that went
            // into the same list is now held by it.
            FString ownName(it->target->getName());
            FString extension(".");
            extension.appendString(getListFileType().getDosType());
            ownName.appendString(extension);
            settled = merged.getName().compareString(ownName, 0) != 0;
            if (!settled) {
                it = mergedListFiles.erase(it);
                continue;
            }
        }
        if (settled) {
            files->removeFile(&merged);
            it = mergedListFiles.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- loading ----

bool FPresetPool::load(FPresetPool* pool, FNPath& folder)
{
    if (!pool)
        return false;
    FNFileSystem* files = FNFileSystem::getInstance();
    bool loaded = false;
    FNPath poolFile = poolFileIn(folder);
    if (FStream* stream = files->openForRead(&poolFile, 0, nullptr)) {
        bool read = false;
        {
            FXmlArchive archive(stream, false);
            archive.setClassFilter(isObjectClassAllowed);
            read = archive.readRootObjects(kRootElement) && archive.restoreRootObject("Pool", pool);
        }
        files->closeStream(stream);
        if (read)
            loaded = true;
        else
            keepDamagedPoolFile(folder, poolFile);
    }
    FFileIterator* entries = files->newIterator(&folder, false);
    if (!entries)
        return loaded;
    while (FPath* entry = entries->next()) {
        if (!entry->isFile() || entry->getFileType() != getListFileType())
            continue;
        FStream* stream = files->openForRead(entry, 0, nullptr);
        if (!stream)
            continue;
        auto* list = new FPresetListOwnFile;
        {
            FXmlArchive archive(stream, false);
            archive.setClassFilter(isObjectClassAllowed);
            if (archive.readRootObjects(kRootElement) && archive.restoreRootObject("PresetList", list)) {
                FPresetList* target = pool->findOrCreateList(list->getName().text(), true);
                FPresetList::mergeList(target, list);
                pool->mergedListFiles.push_back(MergedListFile{folderText(folder), FNPath(*entry), target});
                loaded = true;
            }
        }
        list->release();
        files->closeStream(stream);
    }
    entries->release();
    return loaded;
}

bool FPresetPool::readLegacyFile(FPresetPool* pool, FStream& stream)
{
    if (!pool)
        return false;
    // The file is outside input: its entries are filtered before anything
    // is created, an entry of a refused class skipped whole.
    FNewArchive archive(&stream, false);
    archive.setClassFilter([&archive](const char* name) { return isLegacyClassAllowed(archive, name); });
    return pool->readArchive(archive) && archive.getError() == FArchive::kNoError;
}

// ---- the settings pool's hooks ----

void FPresetPool::loadHook()
{
    FPresetPool* pool = instance();
    FNFileSystem* files = FNFileSystem::getInstance();
    FNPath settingsPresets(kPresetsFolderName, FNPath::kPreferencesFolder, FPath::kFolder, nullptr, true);
    FNPath contentsPresets(kPresetsFolderName, FNPath::kContentsFolder, FPath::kFolder, nullptr, true);
    if (!files->folderExists(&settingsPresets) && files->folderExists(&contentsPresets) &&
        files->createFolder(&settingsPresets))
        files->copyFolderContents(&contentsPresets, &settingsPresets, -1);
    if (!load(pool, settingsPresets) && !load(pool, contentsPresets)) {
        FNPath legacy(kLegacyFileName, FNPath::kContentsFolder, FPath::kFile, nullptr, true);
        if (FStream* stream = files->openForRead(&legacy, 0, nullptr)) {
            const bool imported = readLegacyFile(pool, *stream);
            files->closeStream(stream);
            // Only a file that read whole is done with: a damaged one stays
            // for another try (or another program) to read.
            if (imported)
                files->removeFile(&legacy);
        }
    }
    runLoadedCallbacks();
}

void FPresetPool::saveHook()
{
    FNPath settingsPresets(kPresetsFolderName, FNPath::kPreferencesFolder, FPath::kFolder, nullptr, true);
    save(instance(), settingsPresets);
}
