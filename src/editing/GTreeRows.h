#pragma once
#include "core/CmObject.h"

class GTreeEntry;
class GTreeInformer;

// Row arithmetic of the tree viewers over the entries' cached row counts.
// The rows are the entries a depth-first walk from the root yields with the
// row filter: entries the informer reports as visible (with leaves hidden
// only those that may have children), descending only into expanded entries
// that are rows themselves. An entry's cached row count holds the number of
// rows its visible descendants occupy; the tree resets it (and its
// ancestors') whenever expansion or sub-entries change. With the counts a
// row is found from its position, and a position from its entry, in time
// proportional to depth times siblings instead of a walk over every row
// above it, so paging through a large tree stays cheap. Main thread only.
class GTreeRows
{
public:
    GTreeRows(GTreeInformer* informer, bool leavesShown) : informer(informer), leavesShown(leavesShown) {}

    // Whether the entry is a row candidate (visible; a folder when leaves are hidden).
    bool passes(GTreeEntry* entry) const;
    // Rows of the visible descendants of an expanded entry (0 when collapsed).
    int32 countDescendantRows(GTreeEntry* entry) const;
    // Rows from the root on, the root included (0 when the root is no row).
    int32 countRows(GTreeEntry* root) const;
    // The entry at a position of the walk (0 = the root); null past the end.
    GTreeEntry* entryAt(GTreeEntry* root, int32 position) const;
    // The position of an entry in the walk; -1 when it is no row.
    int32 positionOf(GTreeEntry* root, GTreeEntry* entry) const;
    // The row after an entry that is a row; null at the end.
    GTreeEntry* nextRow(GTreeEntry* entry) const;
    // The rows the connecting line below an entry spans: its descendants'
    // rows up to the row of its last visible child.
    int32 countToLastChild(GTreeEntry* entry) const;

    // The GTreeEntry parent of an entry, null for the root.
    static GTreeEntry* parentEntry(GTreeEntry* entry);
    static GTreeEntry* nextSibling(GTreeEntry* entry);
    static GTreeEntry* previousSibling(GTreeEntry* entry);
    static bool isExpanded(GTreeEntry* entry);

private:
    GTreeInformer* informer;
    bool leavesShown;
};
