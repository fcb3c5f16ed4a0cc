#pragma once
#include "containers/CmIDLinkedList.h"
#include "core/FString.h"

class GTree;

// One row of a GTree: a data object (or, without one, a name of its own), its
// sub-entries in display order and the flags that say how it loads, sorts,
// expands and may be edited. Entries live in their parent's sub-entry list,
// which owns them; the root's parent is the tree. Change entries through the
// tree (GTree::addEntry, removeEntry, moveEntry ...) so that ids, informer
// permissions and row caches stay right. Clones are refused: an entry is
// bound to its place in one tree. Main thread only.
class GTreeEntry : public CmIDLink
{
    CM_REGISTERED_CLASS(GTreeEntry, CmIDLink)

public:
    enum Flags : uint16
    {
        kHoldsData = 0x0001,
        kSorted = 0x0002,
        kStoreMark = 0x0004,  // the preferences' "Store" mark: kept and stored untouched
        kMarked = 0x0008,
        kExpanded = 0x0010,
        kMovable = 0x0020,
        kAcceptsEntries = 0x0040,
        kLoaded = 0x0100,
        kMayHaveEntries = 0x0200,
        kObserves = 0x0400,
        kStoreLoaded = 0x0800,
        kPlaceChanging = 0x1000,
        kReloading = 0x2000,
        kNewEntryFlags = kMovable | kAcceptsEntries | kMayHaveEntries,
    };

    GTreeEntry();
    GTreeEntry(GTree* tree, const char* name, CmObject* parent, CmObject* dataObject);
    ~GTreeEntry() override;
    GTreeEntry(const GTreeEntry&) = delete;
    GTreeEntry& operator=(const GTreeEntry&) = delete;

    // The own name: "" when empty, null when the entry shows a data object.
    const char* getName() const;
    // Refused (false) for an entry with a data object.
    bool setName(const char* text);
    const FString& getOwnName() const { return name; }

    CmObject* getDataObject() const { return dataObject; }
    int32 getId() const { return id; }
    void setId(int32 value) { id = value; }
    uint16 getFlags() const { return flags; }
    bool hasFlag(uint16 bit) const { return (flags & bit) != 0; }
    void setFlag(uint16 bit, bool state) { flags = state ? uint16(flags | bit) : uint16(flags & ~bit); }
    CmObject* getParent() const { return parent; }
    void setParent(CmObject* object) { parent = object; }
    // The parent when it is an entry, null for the root.
    GTreeEntry* getParentEntry() const;
    GTree* getTree() const;
    int32 getDepth() const;

    int16 getCachedRowCount() const { return cachedRowCount; }
    void setCachedRowCount(int16 rows) { cachedRowCount = rows; }
    int16 getSortKey() const { return sortKey; }
    void setSortKey(int16 key) { sortKey = key; }
    int32 getSortColumn() const { return (sortKey < 0 ? -sortKey : sortKey) - 1; }

    bool hasSubEntries() const { return subEntries && subEntries->getFirst(); }
    CmIDLinkedList* getSubEntries() const { return subEntries; }
    GTreeEntry* getSubEntry(int32 index) const;
    GTreeEntry* getFirstSubEntry() const;
    GTreeEntry* getLastSubEntry() const;
    GTreeEntry* getNextSibling() const { return static_cast<GTreeEntry*>(getNext()); }
    GTreeEntry* getPreviousSibling() const { return static_cast<GTreeEntry*>(getPrevious()); }

    int32 getChildCount(bool deep) const;
    int32 countFolders(bool deep) const;
    int32 countDataObjects(bool deep) const;
    bool containsEqual(const CmObject* object, bool deep) const;
    GTreeEntry* findSubEntry(const CmObject* object) const;
    bool isAncestorOf(const GTreeEntry* entry, bool deep) const;
    bool isFolder() const { return hasSubEntries() || hasFlag(kMayHaveEntries); }

    // Inserts at index (count appends), sorted in a sorted entry when index
    // is negative, else appended; the list takes over the caller's
    // reference only on success. An entry still in a list is refused.
    bool insertSubEntry(GTree* tree, GTreeEntry* entry, int32 index);
    // Unlinks and releases; the list goes when it is left empty.
    bool removeSubEntry(GTreeEntry* entry);
    // Takes the entry out without releasing it: the caller gets the list's
    // reference. False when it is not a sub-entry of this one.
    bool detachSubEntry(GTreeEntry* entry);
    void resortEntry(GTree* tree, GTreeEntry* entry);
    void sortSubEntries(GTree* tree);
    void reverseSubEntries();
    // cachedRowCount -1 here and on every ancestor entry.
    void resetRow();
    // Releases every sub-entry and the list.
    void dropSubEntries();

    bool isEqual(const CmObject* other) const override;
    void update(CmObject* changedObject, int32 message) override;
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    // Sub-entries of a stored entry at most: more is a damaged archive.
    static constexpr int32 kMaxStoredSubEntries = 1 << 24;

private:
    void insertSorted(GTree* tree, GTreeEntry* entry);
    // Makes the list when missing.
    CmIDLinkedList* ensureList();
    // Deletes the list when it is empty.
    void dropEmptyList();
    void observe(bool state);

    int32 id = 0;
    CmObject* dataObject = nullptr;
    CmIDLinkedList* subEntries = nullptr;
    CmObject* parent = nullptr;
    FString name;
    int16 cachedRowCount = -1;
    uint16 flags = kNewEntryFlags;
    int16 sortKey = 0;
};

// A question asked of each entry by GTree::findEntries.
class GTreeFilter
{
public:
    virtual ~GTreeFilter() = default;
    virtual bool passes(GTreeEntry* entry) = 0;
};
