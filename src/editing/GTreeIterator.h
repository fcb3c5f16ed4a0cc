#pragma once
#include <vector>

#include "core/FTypes.h"

class GTree;
class GTreeEntry;

// Walks a GTree depth first in display order, yielding the entries that pass
// its filter: 0x02 only possible folders (entry flag 0x200), 0x04 only
// entries with a data object, 0x08 descend into sub-entries (without it only
// the first level), 0x10 descend only into expanded entries, 0x20 only
// entries the informer's isEntryVisible accepts (a refused entry's sub-tree
// is skipped too). 0x01 is not examined (0x09 walks every entry). The root
// form begins with the root; the children form with a parent's first
// sub-entry, never leaving that parent. Holds plain pointers: entries must
// stay in the tree while the iterator stands on them or below them. A value
// object for the caller's stack; main thread only.
class GTreeIterator
{
public:
    enum Filter : uint32
    {
        kLeaves = 0x01,
        kFoldersOnly = 0x02,
        kDataOnly = 0x04,
        kDeep = 0x08,
        kExpandedOnly = 0x10,
        kVisibleOnly = 0x20,
        kEveryEntry = kLeaves | kDeep,
    };

    GTreeIterator(GTree* tree, uint32 filter);
    GTreeIterator(GTree* tree, GTreeEntry* parent, uint32 filter);

    bool isDone() const { return currentEntry == nullptr; }
    GTreeEntry* current() const { return currentEntry; }
    GTreeEntry* next();
    GTreeEntry* previous();
    void first();
    void last();
    // The depth below the start level of the entry next returns next.
    int32 getDepth() const { return int32(ancestors.size()); }

private:
    bool passes(GTreeEntry* entry) const;
    GTreeEntry* stepForward(GTreeEntry* entry);
    GTreeEntry* stepBackward(GTreeEntry* entry);
    GTreeEntry* deepestLast(GTreeEntry* entry);
    GTreeEntry* skipForward(GTreeEntry* entry);

    GTreeEntry* currentEntry = nullptr;
    GTree* tree;
    uint32 filter;
    std::vector<GTreeEntry*> ancestors;
    GTreeEntry* start = nullptr;
    bool childrenOnly;
};
