/*
 * Walks a tree without recursion, keeping the path of entries it has descended through in
 * ancestors. The step methods move by one entry in display order regardless of most filters, and
 * passes decides which entries are yielded. first and last reset the path and place the iterator;
 * next and previous then move it. Changing the tree along that path during a walk leaves the stack
 * stale.
 */
#include "editing/GTreeIterator.h"

#include "editing/GTree.h"
#include "editing/GTreeInformer.h"

GTreeIterator::GTreeIterator(GTree* tree, uint32 filter)
    : tree(tree), filter(filter), start(tree ? tree->getRoot() : nullptr), childrenOnly(false)
{
    first();
}

GTreeIterator::GTreeIterator(GTree* tree, GTreeEntry* parent, uint32 filter)
    : tree(tree), filter(filter), start(parent), childrenOnly(true)
{
    first();
}

bool GTreeIterator::passes(GTreeEntry* entry) const
{
    if (filter & kVisibleOnly)
        if (GTreeInformer* informer = tree ? tree->getInformer() : nullptr)
            if (!informer->isEntryVisible(entry))
                return false;
    // Tests the flag rather than actual sub-entries, so a folder that is empty or not yet loaded
    // still passes.
    if ((filter & kFoldersOnly) && !entry->hasFlag(GTreeEntry::kMayHaveEntries))
        return false;
    if ((filter & kDataOnly) && !entry->getDataObject())
        return false;
    return true;
}

// Tries the first sub-entry, then the next sibling, then the next sibling of the nearest ancestor
// that has one. If A holds B and D, and B holds C, a step from C pops B and returns D, leaving
// only A on the stack and a depth of 1.
GTreeEntry* GTreeIterator::stepForward(GTreeEntry* entry)
{
    if (entry->hasSubEntries())
    {
        // Zero blocks the descent, skipping the whole sub-tree of a rejected entry. Without
        // kVisibleOnly a rejected entry is still entered, so its sub-entries can be yielded.
        const uint32 descend = (filter & kVisibleOnly) && !passes(entry) ? 0 : filter;
        if ((descend & kDeep) && (!(descend & kExpandedOnly) || entry->hasFlag(GTreeEntry::kExpanded)))
        {
            ancestors.push_back(entry);
            return entry->getFirstSubEntry();
        }
    }
    // The start entry's own siblings are outside the walk.
    GTreeEntry* result = entry == start ? nullptr : entry->getNextSibling();
    while (!result && !ancestors.empty())
    {
        GTreeEntry* ancestor = ancestors.back();
        ancestors.pop_back();
        // Siblings of start lie outside the walk, so reaching it ends the climb with null.
        if (ancestor != start)
            result = ancestor->getNextSibling();
    }
    return result;
}

GTreeEntry* GTreeIterator::deepestLast(GTreeEntry* entry)
{
    while ((!(filter & kExpandedOnly) || entry->hasFlag(GTreeEntry::kExpanded)) && entry->hasSubEntries())
    {
        ancestors.push_back(entry);
        entry = entry->getLastSubEntry();
    }
    return entry;
}

// Mirrors stepForward: the entry before this one is the deepest last descendant of the previous
// sibling, or else the parent.
GTreeEntry* GTreeIterator::stepBackward(GTreeEntry* entry)
{
    if (entry != start)
        if (GTreeEntry* previousEntry = entry->getPreviousSibling())
        {
            if (!previousEntry->hasSubEntries() || !(filter & kDeep) || previousEntry == start)
                return previousEntry;
            return deepestLast(previousEntry);
        }
    if (ancestors.empty())
        return nullptr;
    GTreeEntry* ancestor = ancestors.back();
    ancestors.pop_back();
    // In the children form the parent itself is not part of the walk.
    return childrenOnly && ancestor == start ? nullptr : ancestor;
}

GTreeEntry* GTreeIterator::skipForward(GTreeEntry* entry)
{
    while (entry && !passes(entry))
        entry = stepForward(entry);
    return entry;
}

GTreeEntry* GTreeIterator::next()
{
    GTreeEntry* result = currentEntry;
    // Moves on before returning, so the iterator may already stand on a sub-entry of the returned
    // entry. Removing that entry inside the loop would leave currentEntry dangling.
    if (currentEntry)
        currentEntry = skipForward(stepForward(currentEntry));
    return result;
}

GTreeEntry* GTreeIterator::previous()
{
    GTreeEntry* result = currentEntry;
    if (currentEntry)
    {
        GTreeEntry* entry = stepBackward(currentEntry);
        while (entry && !passes(entry))
            entry = stepBackward(entry);
        currentEntry = entry;
    }
    return result;
}

void GTreeIterator::first()
{
    ancestors.clear();
    if (!start)
        currentEntry = nullptr;
    else if (childrenOnly)
        currentEntry = skipForward(start->getFirstSubEntry());
    else
        currentEntry = skipForward(start);
}

void GTreeIterator::last()
{
    ancestors.clear();
    GTreeEntry* entry = start && childrenOnly ? start->getLastSubEntry() : start;
    if (entry)
        entry = deepestLast(entry);
    // The deepest last entry may fail the filter, so the search goes backward to the last one that
    // passes.
    while (entry && !passes(entry))
        entry = stepBackward(entry);
    currentEntry = entry;
}
