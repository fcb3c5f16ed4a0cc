#pragma once
#include "containers/CmArray.h"
#include "core/CmObject.h"
#include "core/FString.h"

class CmContainer;
class FPreset;

// A named list of presets (FPreset) with nested sub-lists, both owned. The
// global preset pool (FPresetPool) holds every list by name; a plain list is
// saved in the pool's file, an FPresetListOwnFile in a file of its own, and
// an FFilePresetList is a folder whose files are the presets. Positions are
// zero-based; a position out of range answers null or false. Objects handed
// out by getPresetObject are lent here (a folder list gives a reference).
// Lists of the pool belong to it: retainList and releaseList do nothing for
// them. Main thread only; nothing is locked.
class FPresetList : public CmObject
{
    CM_REGISTERED_CLASS(FPresetList, CmObject)

public:
    // Storage kinds of getStorageKind.
    static constexpr int32 kInPoolFile = 0;
    static constexpr int32 kOwnFile = 1;
    static constexpr int32 kFolder = 2;

    FPresetList();
    explicit FPresetList(const char* name);
    // Copies the name and holds clones of the presets and sub-lists.
    FPresetList(const FPresetList& other);
    FPresetList& operator=(const FPresetList&) = delete;
    ~FPresetList() override;

    const FString& getName() const { return name; }
    void setName(const char* newName) { name = newName ? newName : ""; }

    virtual int32 countPresets();
    // "" for an empty name; null out of range.
    virtual const char* getPresetName(int32 position);
    virtual CmObject* getPresetObject(int32 position);
    // False out of range or when the preset is not modifiable.
    virtual bool renamePreset(int32 position, const char* newName);
    virtual bool isModifiable(int32 position);
    virtual bool isRenamed(int32 position);
    // Clears the preset's renamed flag.
    virtual FPreset* getPreset(int32 position);
    // Adopts the caller's reference to the object. Position -1 appends; 0 to
    // the count inserts there. Answers the new preset's position, or -1
    // when it was not added (another position; the object is then released).
    virtual int32 addPreset(CmObject* object, const char* name, bool modifiable, int32 position);
    // Only a modifiable preset goes.
    virtual bool removePreset(int32 position);
    // True when at least one preset was removed.
    virtual bool removeUnmodifiable();
    // Adds every non-null object (out.add); true.
    virtual bool collectObjects(CmContainer& out);
    virtual void retainList();
    virtual void releaseList();
    virtual int32 countSubLists();
    virtual FPresetList* getSubList(int32 position);
    // The first sub-list of that name (global case mode), or null; lent.
    virtual FPresetList* findSubList(const char* subName);
    // Appended and owned by this list; lent to the caller.
    virtual FPresetList* newSubList(const char* subName);
    virtual int32 getStorageKind();

    // Empties both arrays, releasing the elements.
    void clear();
    // The preset, or null; the renamed flag stays.
    FPreset* at(int32 position) const;
    // Hands every preset of source over to target (duplicates kept) and
    // merges sub-lists of equal names recursively; the others are shared.
    // Source keeps no preset and no sub-list afterwards.
    static void mergeList(FPresetList* target, FPresetList* source);

    // Name, then a container (ownership 1) of the modifiable presets;
    // sub-lists are not in the binary form.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // "ID", "Presets" (modifiable presets with an object), "SubLists".
    // Storing answers whether there was anything to store; restoring
    // empties the list first and answers false without "ID".
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // Taking an array to change it counts as a change of the layout.
    CmArray& getPresets()
    {
        noteLayoutChange();
        return presets;
    }
    CmArray& getSubLists()
    {
        noteLayoutChange();
        return subLists;
    }

    // Counts the changes of any list's presets or sub-lists in the process
    // (added, removed, read, merged, cleared, a list gone): what was derived
    // from the lists' counts and sub-lists is still valid while this count
    // is the same. A subclass that changes its arrays itself, or whose counts
    // change otherwise, calls noteLayoutChange.
    static uint64 getLayoutChangeCount();

protected:
    static void noteLayoutChange();

    FString name;
    CmArray presets;   // of FPreset, owned
    CmArray subLists;  // of FPresetList, owned
};

// A preset list the pool saves in a file of its own ("<name>.pxml").
class FPresetListOwnFile : public FPresetList
{
    CM_REGISTERED_CLASS(FPresetListOwnFile, FPresetList)

public:
    FPresetListOwnFile() = default;
    explicit FPresetListOwnFile(const char* listName) : FPresetList(listName) {}
    FPresetListOwnFile(const FPresetListOwnFile& other) = default;

    int32 getStorageKind() override;
};
