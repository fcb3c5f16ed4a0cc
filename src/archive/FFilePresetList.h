#pragma once
#include "archive/FPresetList.h"

class FNPath;

// A preset list that is a folder on disk: each preset file ("<name>.xml", an
// XML attribute document whose root element is the root prefix followed by
// "Preset") is one preset, each sub-folder a sub-list. The folder is read
// once, on the first operation that needs it; adding, renaming and removing
// write, rename and delete files at once, and an existing file is never
// overwritten. A preset's object here is the FNPath of its file:
// getPresetObject reads the stored object and hands the caller a reference.
// Get one from FPresetPool::getList (kind 2) and give it back with
// releaseList. Sub-lists share their parent's root prefix, so files written
// through any of them read back after the folder is read anew. Preset and
// list names must be plain names: no '/', not "." or "..". Main thread only.
class FFilePresetList : public FPresetList
{
    CM_REGISTERED_CLASS(FFilePresetList, FPresetList)

public:
    // No folder: loaded and permanently empty.
    FFilePresetList();
    // Adopts the caller's reference to the folder; the name is the folder's.
    // Without a prefix it is the name with every space replaced by '_'.
    FFilePresetList(FNPath* folder, const char* rootPrefix);
    // Shares the folder (its own reference) and holds clones of the presets.
    FFilePresetList(const FFilePresetList& other);
    ~FFilePresetList() override;

    int32 countPresets() override;
    const char* getPresetName(int32 position) override;
    CmObject* getPresetObject(int32 position) override;
    bool renamePreset(int32 position, const char* newName) override;
    bool isModifiable(int32 position) override;
    bool isRenamed(int32 position) override;
    FPreset* getPreset(int32 position) override;
    // The position is ignored: presets stay sorted by name. -1 when the name
    // is not a plain name, its file exists, or the file cannot be written.
    int32 addPreset(CmObject* object, const char* name, bool modifiable, int32 position) override;
    bool removePreset(int32 position) override;
    // Adds nothing: the objects live in files. False.
    bool collectObjects(CmContainer& out) override;
    void retainList() override;
    // The last reference also takes the list out of the pool's registry.
    void releaseList() override;
    int32 countSubLists() override;
    FPresetList* getSubList(int32 position) override;
    FPresetList* findSubList(const char* subName) override;
    // Creates no folder on disk; null for a name that is not a plain name.
    FPresetList* newSubList(const char* subName) override;
    int32 getStorageKind() override;

    // Lists the folder unless done already (presets sorted by name).
    void readFolder();

    FNPath* getFolder() const { return folder; }
    const FString& getRootPrefix() const { return rootPrefix; }
    bool isLoaded() const { return loaded; }

    // True for a name usable as one file or folder name inside a folder.
    static bool isPlainName(const char* text);

private:
    // The root element of this list's preset files.
    FString rootElement() const;

    FNPath* folder = nullptr;
    bool loaded = true;
    FString rootPrefix;
};
