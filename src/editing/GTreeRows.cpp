/*
 * Turns a tree's expansion state into row numbers and back without building a list of rows. The
 * row queries share one filter, passes(), and skip whole subtrees by means of
 * countDescendantRows(), which leaves its total in the entry for the next query. entryAt() and
 * positionOf() are inverses of each other, while nextRow() steps through the same walk using only
 * child, sibling and parent links.
 */
#include "editing/GTreeRows.h"

#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeInformer.h"

GTreeEntry* GTreeRows::parentEntry(GTreeEntry* entry)
{
    CmObject* parent = entry ? entry->getParent() : nullptr;
    return parent && parent->isKindOf("GTreeEntry") ? static_cast<GTreeEntry*>(parent) : nullptr;
}

GTreeEntry* GTreeRows::nextSibling(GTreeEntry* entry)
{
    return static_cast<GTreeEntry*>(entry->getNext());
}

GTreeEntry* GTreeRows::previousSibling(GTreeEntry* entry)
{
    return static_cast<GTreeEntry*>(entry->getPrevious());
}

bool GTreeRows::isExpanded(GTreeEntry* entry)
{
    return entry && (entry->getFlags() & GTreeEntry::kExpanded) != 0;
}

bool GTreeRows::passes(GTreeEntry* entry) const
{
    if (!leavesShown && !(entry->getFlags() & GTreeEntry::kMayHaveEntries))
        return false;
    return !informer || informer->isEntryVisible(entry);
}

int32 GTreeRows::countDescendantRows(GTreeEntry* entry) const
{
    if (!isExpanded(entry) || !entry->hasSubEntries())
        return 0;
    const int32 cached = entry->getCachedRowCount();
    if (cached >= 0)
        return cached;
    int32 rows = 0;
    for (GTreeEntry* child = entry->getFirstSubEntry(); child; child = nextSibling(child))
        if (passes(child))
            rows += 1 + countDescendantRows(child);
    // A total above 32767 doesn't fit the 16-bit cache, so -1 is stored, which the check above
    // reads as not counted. Such an entry is summed again when asked, from the counts of its
    // children.
    entry->setCachedRowCount(int16(rows > 32767 ? -1 : rows));
    return rows;
}

int32 GTreeRows::countRows(GTreeEntry* root) const
{
    if (!root || !passes(root))
        return 0;
    return 1 + countDescendantRows(root);
}

GTreeEntry* GTreeRows::entryAt(GTreeEntry* root, int32 position) const
{
    if (!root || position < 0 || !passes(root))
        return nullptr;
    GTreeEntry* entry = root;
    int32 at = 0;  // the position of entry
    while (at != position)
    {
        if (!isExpanded(entry))
            return nullptr;
        GTreeEntry* child = entry->getFirstSubEntry();
        int32 start = at + 1;
        for (; child; child = nextSibling(child))
        {
            if (!passes(child))
                continue;
            // A child takes its own row plus those below it. With an expanded root whose children
            // are A (two rows below it) and B, position 4 skips A (rows 1 to 3), moves start to 4
            // and settles on B.
            const int32 size = 1 + countDescendantRows(child);
            if (position < start + size)
                break;
            start += size;
        }
        if (!child)
            return nullptr;
        entry = child;
        at = start;
    }
    return entry;
}

int32 GTreeRows::positionOf(GTreeEntry* root, GTreeEntry* entry) const
{
    if (!root || !entry || !passes(entry))
        return -1;
    int32 position = 0;
    for (GTreeEntry* at = entry; at != root;)
    {
        GTreeEntry* parent = parentEntry(at);
        // An entry below a collapsed or filtered-out parent has no row, even if it passes the
        // filter itself. Running out of parents before meeting root gives -1 too.
        if (!parent || !isExpanded(parent) || !passes(parent))
            return -1;
        position += 1;
        for (GTreeEntry* sibling = previousSibling(at); sibling; sibling = previousSibling(sibling))
            if (passes(sibling))
                position += 1 + countDescendantRows(sibling);
        at = parent;
    }
    return position;
}

GTreeEntry* GTreeRows::nextRow(GTreeEntry* entry) const
{
    if (!entry)
        return nullptr;
    // Into the first visible child of an expanded row.
    if (isExpanded(entry))
        for (GTreeEntry* child = entry->getFirstSubEntry(); child; child = nextSibling(child))
            if (passes(child))
                return child;
    // Else the next visible sibling of the entry or of an ancestor.
    for (GTreeEntry* at = entry; at; at = parentEntry(at))
    {
        if (!parentEntry(at))
            return nullptr;  // the root has no siblings
        for (GTreeEntry* sibling = nextSibling(at); sibling; sibling = nextSibling(sibling))
            if (passes(sibling))
                return sibling;
    }
    return nullptr;
}

int32 GTreeRows::countToLastChild(GTreeEntry* entry) const
{
    const int32 all = countDescendantRows(entry);
    if (all == 0)
        return 0;
    // Rows below the last visible child lie past the end of the line. With 9 descendant rows, 5 of
    // them below the last child, the answer is 4.
    for (GTreeEntry* child = entry->getLastSubEntry(); child; child = previousSibling(child))
        if (passes(child))
            return all - countDescendantRows(child);
    return all;
}
