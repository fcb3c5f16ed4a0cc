#pragma once
#include <vector>

#include "containers/CmLinkedList.h"
#include "core/CmObject.h"
#include "core/FString.h"
#include "io/FNPath.h"

class FFilePresetList;
class FFileType;
class FPresetList;
class FStream;

// The global preset pool: every preset list by name. Lists kept in the
// pool's file or in a file of their own (kinds 0 and 1) belong to the pool
// and live as long as it; folder lists (kind 2) belong to their users, who
// take them with getList and give them back with releaseList. The pool is
// saved and loaded with the settings through its save and load hooks:
// "RAMPresets.xml" and "<list>.pxml" files in the settings folder's
// "Presets", taken over once from the Contents folder, and the legacy
// "Presets2.bin" imported once. Reach it through instance(). Main thread
// only; nothing is locked.
class FPresetPool : public CmObject
{
    CM_REGISTERED_CLASS(FPresetPool, CmObject)

public:
    using LoadedCallback = void (*)();

    FPresetPool();
    // The owned lists cloned, the folder registry copied as pointers.
    FPresetPool(const FPresetPool& other);
    FPresetPool& operator=(const FPresetPool&) = delete;
    ~FPresetPool() override;

    // The pool of the program, built before main() and kept until exit.
    static FPresetPool* instance();

    // Kinds 0 and 1: the pool's list (lent). Kind 2 or more: a folder list
    // "Presets/<name>" inside parentFolder (or the settings folder) with a
    // reference for the caller (releaseList); null for a name that is not a
    // plain file name.
    FPresetList* getList(const char* name, uint32 kind, FNPath* parentFolder = nullptr);
    // The first list of that name, whatever its class, else a new one.
    FPresetList* findOrCreateList(const char* name, bool ownFile);
    // Out of the folder registry; not released.
    void removeFolderList(FFilePresetList* list);
    static void addLoadedCallback(LoadedCallback callback);

    CmLinkedList& getLists() { return lists; }
    CmLinkedList& getFolderLists() { return folderLists; }

    // ---- files ----------------------------------------------------------------
    // The pool file and the list files into folder; always true.
    static bool save(FPresetPool* pool, FNPath& folder);
    // True when the pool file read, or at least one list file was merged.
    // A pool file that does not read is moved aside as
    // "RAMPresets_damaged.xml", so that no later save replaces it.
    static bool load(FPresetPool* pool, FNPath& folder);
    // Imports the legacy binary pool form from the stream (read with
    // readArchive; objects only of the classes allowed for presets). True
    // when the whole file read without error.
    static bool readLegacyFile(FPresetPool* pool, FStream& stream);
    // Run by the settings pool when it has loaded and before it saves.
    static void loadHook();
    static void saveHook();
    // Whether preset files, list files and the legacy file may create
    // objects of this class: the preset classes and the classes the
    // settings may hold (FDefaultPool::isObjectClassAllowed).
    static bool isObjectClassAllowed(const char* className);

    // "Korvalund Preset File", Mac type "TEXT": "xml" for preset files and
    // the pool file, "pxml" for list files.
    static const FFileType& getPresetFileType();
    static const FFileType& getListFileType();

    // "Lists": every list of kind 0.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;
    // The legacy binary form: one container of lists; read only.
    bool readArchive(FArchive& archive) override;

private:
    // Runs the callbacks added with addLoadedCallback.
    static void runLoadedCallbacks();

    // A list file merged into a list of the pool by load: once the list is
    // safely saved elsewhere (the pool file, or its own list file under
    // another name), save removes the file so that its presets are not
    // merged once more at the next load.
    struct MergedListFile
    {
        FString folder;       // full text of the folder it lies in
        FNPath file;
        FPresetList* target;  // the pool's list it went into (lives as long as the pool)
    };
    void settleMergedListFiles(const FString& folderText, bool poolFileSaved, const CmLinkedList& savedLists);

    CmLinkedList lists;        // of FPresetList, owned
    CmLinkedList folderLists;  // of FFilePresetList, not owned
    std::vector<MergedListFile> mergedListFiles;
};
