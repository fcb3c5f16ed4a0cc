#pragma once
#include "editing/GTreeEntry.h"

class CmContainer;
class GTreeInformer;

// A hierarchical list of entries under one root. What the data objects mean
// (names, sub-objects, permission to insert, move or remove, their order) is
// asked of the tree's informer (GTreeInformer, which sets itself as the
// tree's informer and keeps the tree alive); without one the tree works on
// its entries' own names. Sub-entries of a data object are loaded on demand
// the first time an entry is expanded or asked for them. The operations here
// change the tree at once; undoable edits go through GTreeCommand. Refusals
// answer false or null and leave the tree as it was. Clones are refused.
// Main thread only.
class GTree : public CmObject
{
    CM_REGISTERED_CLASS(GTree, CmObject)

public:
    enum Flags : uint32
    {
        kOwnsData = 0x1,
        kSharesData = 0x2,
        kSorted = 0x4,
        kObservesData = 0x8,
        kStoresLoaded = 0x10,
        kModified = 0x100,
    };

    GTree();
    GTree(const char* rootName, CmObject* rootDataObject, uint32 flags);
    ~GTree() override;
    GTree(const GTree&) = delete;
    GTree& operator=(const GTree&) = delete;

    void setRoot(CmObject* dataObject);
    void takeEntries(GTree* other);
    GTreeEntry* getRoot() const { return root; }
    uint32 getFlags() const { return flags; }
    void setFlags(uint32 value) { flags = value; }
    int32 getLastId() const { return lastId; }
    GTreeInformer* getInformer() const { return informer; }
    void setInformer(GTreeInformer* newInformer) { informer = newInformer; }

    const char* getEntryName(const GTreeEntry* entry) const;
    bool getPath(const GTreeEntry* entry, FString& path, char separator, const GTreeEntry* stopAt) const;

    GTreeEntry* addEntry(GTreeEntry* parent, CmObject* dataObject, const char* name, int32 index = -1);
    GTreeEntry* addEntry(GTreeEntry* parent, const char* name, int32 index = -1);
    bool insertEntry(GTreeEntry* parent, GTreeEntry* entry, int32 index = -1);
    bool addObjects(GTreeEntry* parent, CmContainer* objects);

    bool removeEntry(GTreeEntry* entry);
    bool removeEntriesDirect(CmContainer* entries);
    void removeAll();
    bool moveEntry(GTreeEntry* entry, GTreeEntry* target);
    bool moveEntries(CmContainer* entries, GTreeEntry* target);

    bool canInsert(GTreeEntry* target, CmObject* object) const;
    bool canMove(GTreeEntry* entry, GTreeEntry* target) const;
    bool canRemove(GTreeEntry* entry, bool inside) const;

    bool loadSubEntries(GTreeEntry* entry);
    bool reloadEntry(GTreeEntry* entry);
    void unloadEntry(GTreeEntry* entry);
    void loadAll();
    void unloadAll();
    // The name the landed callers use for loadAll.
    void loadAllChildren() { loadAll(); }

    bool setExpanded(GTreeEntry* entry, bool expand);
    bool setAllExpanded(bool expand);
    bool setMarked(GTreeEntry* entry, bool mark);
    virtual bool hasSubEntries(GTreeEntry* entry, bool foldersOnly);

    int32 compareEntries(const GTreeEntry* a, const GTreeEntry* b) const;
    // The same for two sub-entries of a parent known to the caller (a sort
    // of one entry's sub-entries asks it for every pair).
    int32 compareSiblings(const GTreeEntry* a, const GTreeEntry* b, const GTreeEntry* parent) const;
    void sort();
    void resetRows();

    GTreeEntry* findEntry(const CmObject* dataObject) const;
    GTreeEntry* findEqualEntry(const CmObject* object) const;
    GTreeEntry* findParentOfEqual(const CmObject* object) const;
    GTreeEntry* findEntryById(int32 id) const;
    bool findEntries(GTreeFilter& filter, CmContainer* list) const;
    bool containsEqual(const CmObject* object) const;
    int32 countEntries(uint32 filter) const;
    GTreeEntry* getEntryAt(int32 index, uint32 filter) const;
    CmObject* getObjectAt(int32 index, uint32 filter) const;
    int32 indexOf(const GTreeEntry* entry, uint32 filter) const;
    int32 indexOfObject(const CmObject* dataObject, uint32 filter) const;
    GTreeEntry* findEntryByPath(const char* path, char separator, GTreeEntry* start, bool noLoad);
    bool removeObject(const CmObject* dataObject) { return removeEntry(findEntry(dataObject)); }
    bool removeEqual(const CmObject* object) { return removeEntry(findEqualEntry(object)); }
    bool getSelectedEntries(CmContainer* container) const;

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    // Moves one entry; false (and the entry back in its old place) on failure.
    bool moveOne(GTreeEntry* entry, GTreeEntry* target);
    // Loads the target's sub-entries before a move reaches the informer.
    void prepareTarget(GTreeEntry* target);
    void recomputeLastId();
    void replaceRoot(GTreeEntry* newRoot);

    uint32 flags = 0;
    int32 lastId = 0;
    GTreeEntry* root = nullptr;
    GTreeInformer* informer = nullptr;
};

// A tree of containers; it adds nothing to GTree but its class name, which
// stored documents name.
class GContainerTree : public GTree
{
    CM_REGISTERED_CLASS(GContainerTree, GTree)

public:
    GContainerTree() = default;
    using GTree::GTree;
};
