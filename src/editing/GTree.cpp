/*
 * Keeps a tree of entries in step with the data objects they stand for. Removing or moving entries
 * that have data objects asks the informer to change the data first and touches the entries once
 * it has agreed; otherwise the entries are changed directly. Sub-entries arrive through
 * loadSubEntries, which passes what the informer lists to addEntry, where ids and inherited flags
 * are given out. Searches, counts and sorting walk the tree with a GTreeIterator and see just the
 * entries that exist at that moment.
 */
#include "editing/GTree.h"

#include <vector>

#include "containers/CmLinkedList.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeIterator.h"

CM_REGISTER_CLASS(GTree, CmObject, 2);
CM_REGISTER_CLASS(GContainerTree, GTree, 0);

namespace {

// The objects of a container in order, without references.
std::vector<CmObject*> objectsOf(CmContainer* container)
{
    // The pointers are copied out before the caller acts on them, so it may change the tree while
    // going through the vector. Null items are skipped, and a null container gives an empty
    // vector.
    std::vector<CmObject*> objects;
    if (!container)
        return objects;
    CmIterator* iterator = container->newIterator();
    while (iterator && !iterator->isDone())
        if (CmObject* object = iterator->next())
            objects.push_back(object);
    delete iterator;
    return objects;
}

// Objects of other classes are passed over silently, so a list without a single tree entry counts
// as empty for removeEntriesDirect and moveEntries, which then refuse.
std::vector<GTreeEntry*> entriesOf(CmContainer* container)
{
    std::vector<GTreeEntry*> entries;
    for (CmObject* object : objectsOf(container))
        if (object->isKindOf("GTreeEntry"))
            entries.push_back(static_cast<GTreeEntry*>(object));
    return entries;
}

// A list of plain pointers handed to the informer.
struct PointerList : CmLinkedList
{
    // Not owned, because these lists are locals that go away at the end of a call while the
    // entries go on using the data objects.
    PointerList() { setOwnership(kNotOwned); }
};

}  // namespace

GTree::GTree() : GTree(nullptr, nullptr, 0) {}

// The root has the tree itself as parent, where other entries have an entry. It takes no number
// from lastId, so the first entry added gets id 1.
GTree::GTree(const char* rootName, CmObject* rootDataObject, uint32 flags)
    : flags(flags), root(new GTreeEntry(this, rootName, this, rootDataObject))
{
}

GTree::~GTree()
{
    // The root is null once takeEntries has moved it to another tree.
    if (root)
        root->release();
}

CmObject* GTree::clone() const
{
    // A member-wise copy would share the root and the data objects it holds.
    return nullptr;
}

CmObject* GContainerTree::clone() const
{
    return nullptr;
}

void GTree::replaceRoot(GTreeEntry* newRoot)
{
    // The new root is in place before the old one is released, so the member never points at a
    // released entry. newRoot may be null, when it comes from a tree that was itself emptied by
    // takeEntries.
    GTreeEntry* old = root;
    root = newRoot;
    if (root)
        root->setParent(this);
    if (old)
        old->release();
}

void GTree::setRoot(CmObject* dataObject)
{
    replaceRoot(new GTreeEntry(this, nullptr, this, dataObject));
    lastId = 0;
    flags |= kModified;
}

// Moves the root over instead of copying it, and leaves the other tree without one. lastId comes
// along so that entries added later get ids above those already given out; the flags are replaced
// as a whole, and the informer of each tree stays where it is.
void GTree::takeEntries(GTree* other)
{
    if (!other || other == this)
        return;
    GTreeEntry* taken = other->root;
    other->root = nullptr;
    replaceRoot(taken);
    lastId = other->lastId;
    flags = other->flags;
    // Expanding may load sub-entries, which reads kSorted from the tree's flags, so the flags have
    // to be taken over before this.
    if (root)
        setExpanded(root, true);
    deferChanged(1);
}

const char* GTree::getEntryName(const GTreeEntry* entry) const
{
    if (!entry)
        return nullptr;
    // The informer alone names an entry with a data object. The entry's own name is no fallback,
    // so without an informer the answer is null.
    if (entry->getDataObject())
        return informer ? informer->getName(entry->getDataObject()) : nullptr;
    return entry->getOwnName().text();
}

// Collects the entries from the given one upwards, leaving out the top, and writes their names in
// reverse. For B below A below the root, '/' gives "A/B". As the root's name is left out,
// findEntryByPath finds such a path again only with the root as its start. On false, path may
// already hold the names before the nameless entry.
bool GTree::getPath(const GTreeEntry* entry, FString& path, char separator, const GTreeEntry* stopAt) const
{
    path = "";
    if (!entry)
        return false;
    const GTreeEntry* top = stopAt ? stopAt : root;
    std::vector<const GTreeEntry*> chain;
    for (const GTreeEntry* up = entry; up && up != top; up = up->getParentEntry())
        chain.push_back(up);
    // The root would otherwise give an empty path, as the loop stops before it. An entry equal to
    // stopAt does give an empty path, with true.
    if (!stopAt && entry == root)
        chain.push_back(root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        const char* name = getEntryName(*it);
        if (!name)
            return false;
        if (it != chain.rbegin())
            path.appendChars(separator, 1);
        path.append(name);
    }
    return true;
}

GTreeEntry* GTree::addEntry(GTreeEntry* parent, CmObject* dataObject, const char* name, int32 index)
{
    if (!parent)
        return nullptr;
    auto* entry = new GTreeEntry(this, name, parent, dataObject);
    // The number is used up even if the insertion below fails. Ids may therefore have gaps, but a
    // failed one is not given out again.
    entry->setId(++lastId);
    if (informer && dataObject && !informer->canHaveChildren(dataObject, parent))
        entry->setFlag(GTreeEntry::kMayHaveEntries, false);
    // Only an entry added without a position takes over the sorting of its parent; an explicit
    // index leaves its flag alone.
    if (index < 0 && parent->hasFlag(GTreeEntry::kSorted))
        entry->setFlag(GTreeEntry::kSorted, true);
    if (!parent->insertSubEntry(this, entry, index))
    {
        // The parent did not take the entry, so it is still held here and has to be released.
        entry->release();
        return nullptr;
    }
    flags |= kModified;
    return entry;
}

GTreeEntry* GTree::addEntry(GTreeEntry* parent, const char* name, int32 index)
{
    return addEntry(parent, nullptr, name, index);
}

// Links in an existing entry, which keeps its id. It neither releases the entry on failure nor
// sets kModified: both are left to the caller, as moveOne needs the entry back to restore it.
bool GTree::insertEntry(GTreeEntry* parent, GTreeEntry* entry, int32 index)
{
    if (!parent || !entry)
        return false;
    if (informer && entry->getDataObject() && !informer->canHaveChildren(entry->getDataObject(), parent))
        entry->setFlag(GTreeEntry::kMayHaveEntries, false);
    return parent->insertSubEntry(this, entry, index);
}

bool GTree::addObjects(GTreeEntry* parent, CmContainer* objects)
{
    if (!informer || !parent || !parent->getDataObject() || !objects)
        return false;
    // Emptiness is tested after the informer has had the container, so a container it leaves empty
    // also answers false. Entries are made for what the container holds after that call.
    if (!informer->insertObjects(objects, parent) || objects->isEmpty())
        return false;
    for (CmObject* object : objectsOf(objects))
        addEntry(parent, object, nullptr, -1);
    return true;
}

bool GTree::removeEntry(GTreeEntry* entry)
{
    if (!entry || entry == root)
        return false;
    GTreeEntry* parent = entry->getParentEntry();
    if (!parent)
        return false;
    // The informer is asked only if both the entry and its parent have data objects, and its
    // refusal leaves the entry in place. In the other case there is no data to change, and the
    // tree itself is marked modified.
    if (informer && entry->getDataObject() && parent->getDataObject())
    {
        PointerList list;
        list.add(entry->getDataObject());
        if (!informer->removeObjects(&list, parent->getDataObject()))
            return false;
    }
    else
        flags |= kModified;
    return parent->removeSubEntry(entry);
}

bool GTree::removeEntriesDirect(CmContainer* list)
{
    const std::vector<GTreeEntry*> entries = entriesOf(list);
    if (entries.empty())
        return false;
    // The whole list is checked before anything is changed: one entry with another parent, or the
    // root, refuses them all. The informer is given a single parent object for the batch, so the
    // entries must share it.
    GTreeEntry* parent = entries.front()->getParentEntry();
    for (GTreeEntry* entry : entries)
        if (entry == root || !parent || entry->getParentEntry() != parent)
            return false;
    if (informer && parent->getDataObject())
    {
        // Entries without a data object are left out of the informer's list but are still removed
        // below with the others.
        PointerList objects;
        for (GTreeEntry* entry : entries)
            if (entry->getDataObject())
                objects.add(entry->getDataObject());
        if (!informer->removeObjects(&objects, parent->getDataObject()))
            return false;
    }
    else
        flags |= kModified;
    for (GTreeEntry* entry : entries)
        parent->removeSubEntry(entry);
    return true;
}

void GTree::removeAll()
{
    if (!root)
        return;
    // The root, its data object and lastId stay. Clearing kLoaded matters, since loadSubEntries
    // would otherwise take the empty root as already loaded and not ask the informer again.
    root->dropSubEntries();
    root->setFlag(GTreeEntry::kLoaded, false);
    root->resetRow();
    flags |= kModified;
}

// Must run before the move. Once a moved entry hangs below the target, loadSubEntries refuses
// because there are sub-entries, and the target's other objects would stay out of the tree.
void GTree::prepareTarget(GTreeEntry* target)
{
    if (target->hasFlag(GTreeEntry::kMayHaveEntries) && !target->hasFlag(GTreeEntry::kLoaded))
        loadSubEntries(target);
}

bool GTree::moveOne(GTreeEntry* entry, GTreeEntry* target)
{
    GTreeEntry* parent = entry->getParentEntry();
    // An entry never goes below itself: that would cut its sub-tree loose.
    if (!parent || target == entry || entry->isAncestorOf(target, true))
        return false;
    // Counts the siblings ahead of the entry while it is still linked, to be able to put it back:
    // the third sub-entry gives 2.
    int32 index = 0;
    for (GTreeEntry* sibling = parent->getFirstSubEntry(); sibling && sibling != entry;
         sibling = sibling->getNextSibling())
        ++index;
    if (!parent->detachSubEntry(entry))
        return false;
    if (insertEntry(target, entry, -1))
        return true;
    // The target refused the entry, so it goes back to its old position or, failing that, to
    // wherever the parent takes it without a given index.
    if (!parent->insertSubEntry(this, entry, index) && !parent->insertSubEntry(this, entry, -1))
        entry->release();  // nowhere left to hold it
    return false;
}

bool GTree::moveEntry(GTreeEntry* entry, GTreeEntry* target)
{
    if (!entry || !target)
        return false;
    GTreeEntry* parent = entry->getParentEntry();
    if (!parent)
        return false;
    // The data is moved first and the entry follows. The informer is left out as soon as the
    // entry, its parent or the target has no data object; then only the entry moves.
    if (informer && entry->getDataObject() && parent->getDataObject() && target->getDataObject())
    {
        prepareTarget(target);
        PointerList list;
        list.add(entry->getDataObject());
        if (!informer->moveObjects(&list, parent->getDataObject(), target->getDataObject()))
            return false;
    }
    if (!moveOne(entry, target))
        return false;
    flags |= kModified;
    return true;
}

bool GTree::moveEntries(CmContainer* list, GTreeEntry* target)
{
    const std::vector<GTreeEntry*> entries = entriesOf(list);
    if (entries.empty() || !target)
        return false;
    // As in removeEntriesDirect, all entries must share one parent. None may be the target or lie
    // above it, and a single misfit refuses the list before the informer is asked.
    GTreeEntry* parent = entries.front()->getParentEntry();
    for (GTreeEntry* entry : entries)
        if (!parent || entry->getParentEntry() != parent || entry == target || entry->isAncestorOf(target, true))
            return false;
    if (informer && parent->getDataObject() && target->getDataObject())
    {
        prepareTarget(target);
        PointerList objects;
        for (GTreeEntry* entry : entries)
            if (entry->getDataObject())
                objects.add(entry->getDataObject());
        if (!informer->moveObjects(&objects, parent->getDataObject(), target->getDataObject()))
            return false;
        // With kObservesData the entries are not moved here; the tree is marked modified and the
        // call ends.
        if (flags & kObservesData)
        {
            flags |= kModified;
            return true;
        }
        // With both ends loaded the informer is told which entries changed, in place of moving
        // them here. If one end lies above the other, only the upper one is reported: moving from
        // B up to its parent A reports A alone. Ends in separate branches are both reported.
        if (parent->hasFlag(GTreeEntry::kLoaded) && target->hasFlag(GTreeEntry::kLoaded))
        {
            if (!parent->isAncestorOf(target, true))
                informer->entryChanged(target, false, true);
            if (!target->isAncestorOf(parent, true))
                informer->entryChanged(parent, false, true);
            return true;
        }
    }
    for (GTreeEntry* entry : entries)
        moveOne(entry, target);
    flags |= kModified;
    return true;
}

bool GTree::canInsert(GTreeEntry* target, CmObject* object) const
{
    if (!target || !target->hasFlag(GTreeEntry::kAcceptsEntries))
        return false;
    if (!informer)
        return true;
    // An entry without a data object stands for itself in the question to the informer; canMove
    // does the same for both of its sides.
    return informer->canAccept(object, target->getDataObject() ? target->getDataObject() : target);
}

bool GTree::canMove(GTreeEntry* entry, GTreeEntry* target) const
{
    if (!entry || !target)
        return false;
    GTreeEntry* parent = entry->getParentEntry();
    // Moving an entry to the parent it already has is refused here, a test that moveOne does not
    // make.
    if (!parent || target == entry || target == parent)
        return false;
    if (!entry->hasFlag(GTreeEntry::kMovable) || !target->hasFlag(GTreeEntry::kAcceptsEntries))
        return false;
    if (informer)
    {
        if (informer->getFlags() & GTreeInformer::kNoDragging)
            return false;
        CmObject* moved = entry->getDataObject() ? entry->getDataObject() : entry;
        if (!informer->canAccept(moved, target->getDataObject() ? target->getDataObject() : target))
            return false;
    }
    return !entry->isAncestorOf(target, true);
}

bool GTree::canRemove(GTreeEntry* entry, bool inside) const
{
    if (!entry || entry == root || !entry->hasFlag(GTreeEntry::kMovable))
        return false;
    if (!informer)
        return true;
    if (entry->getDataObject() && !informer->canRemoveObject(entry->getDataObject(), inside))
        return false;
    // One sub-entry that must stay keeps the whole branch. The informer learns through inside that
    // such an object would go along with an entry above it. Only sub-entries already in the tree
    // are asked, and without an informer none are.
    for (GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->getNextSibling())
        if (!canRemove(sub, true))
            return false;
    return true;
}

// Answers false for an entry that already has sub-entries, and true for one that was loaded and
// turned out empty. Callers that need to know whether there is anything below must therefore ask
// hasSubEntries as well.
bool GTree::loadSubEntries(GTreeEntry* entry)
{
    if (!entry || !informer || !entry->hasFlag(GTreeEntry::kMayHaveEntries) || !entry->getDataObject() ||
        entry->hasSubEntries())
        return false;
    if (entry->hasFlag(GTreeEntry::kLoaded))
        return true;
    PointerList list;
    int32 resultFlags = 0;
    // The informer is asked for the entry first and, if it declines, for the entry's data object.
    // If both decline, kLoaded stays clear and a later call tries again.
    if (!informer->getSubEntries(entry, &list, resultFlags) &&
        !informer->getSubObjects(entry->getDataObject(), &list, resultFlags))
        return false;
    // Set even when the list is empty, so that an entry with nothing below it is not asked about
    // each time.
    entry->setFlag(GTreeEntry::kLoaded, true);
    bool sorted = (flags & kSorted) != 0;
    // Bit 0x1 turns the tree's sorting round for this one entry.
    if (resultFlags & 0x1)
        sorted = !sorted;
    if (list.isEmpty())
    {
        entry->setFlag(GTreeEntry::kSorted, sorted);
        return true;
    }
    // Bit 0x2 keeps the order of the informer's list: sorting is held off while the entries are
    // added and switched on afterwards for later additions. In a sorted tree, 0x2 gives the flag
    // as false during the loop and true after it; 0x3 gives false both times.
    entry->setFlag(GTreeEntry::kSorted, sorted && !(resultFlags & 0x2));
    for (CmObject* object : objectsOf(&list))
        addEntry(entry, object, nullptr, -1);
    if (resultFlags & 0x2)
        entry->setFlag(GTreeEntry::kSorted, sorted);
    return true;
}

void GTree::unloadEntry(GTreeEntry* entry)
{
    if (!entry)
        return;
    // kExpanded is left as it was; reloadEntry reads it after this call to decide whether to
    // expand again.
    entry->setFlag(GTreeEntry::kLoaded, false);
    entry->resetRow();
    entry->dropSubEntries();
}

bool GTree::reloadEntry(GTreeEntry* entry)
{
    if (!entry || !entry->hasFlag(GTreeEntry::kMayHaveEntries))
        return true;
    unloadEntry(entry);
    if (entry->hasFlag(GTreeEntry::kExpanded))
    {
        // Collapsed first because expanding fails when the reload finds nothing, and the entry
        // must then stay collapsed. Expanding loads the sub-entries itself, since the unloading
        // has just removed them.
        setExpanded(entry, false);
        setExpanded(entry, true);
        if (entry->hasFlag(GTreeEntry::kSorted))
            entry->sortSubEntries(this);
    }
    else
        loadSubEntries(entry);
    return true;
}

void GTree::loadAll()
{
    GTreeIterator iterator(this, GTreeIterator::kEveryEntry);
    // The current entry is loaded before the step from it, so the walk
    // descends into what was just loaded.
    while (GTreeEntry* entry = iterator.current())
    {
        loadSubEntries(entry);
        iterator.next();
    }
}

void GTree::unloadAll()
{
    GTreeIterator iterator(this, GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.current())
    {
        // The row count is cleared for every entry visited, but only loaded ones lose their
        // sub-entries; those added by hand below an entry without kLoaded stay. Unloading happens
        // before the step, so the walk does not go on into dropped entries.
        entry->setCachedRowCount(-1);
        if (entry->hasFlag(GTreeEntry::kLoaded))
        {
            unloadEntry(entry);
            entry->setFlag(GTreeEntry::kExpanded, false);
        }
        iterator.next();
    }
}

bool GTree::setExpanded(GTreeEntry* entry, bool expand)
{
    if (!entry)
        return false;
    // An entry with nothing below it cannot be expanded, even after a load that succeeded.
    // Collapsing needs no such test.
    if (expand && !entry->hasSubEntries())
        if (!loadSubEntries(entry) || !entry->hasSubEntries())
            return false;
    if (entry->hasFlag(GTreeEntry::kExpanded) != expand)
        entry->resetRow();
    entry->setFlag(GTreeEntry::kExpanded, expand);
    return true;
}

bool GTree::setAllExpanded(bool expand)
{
    GTreeIterator iterator(this, GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.current())
    {
        // The root is never collapsed by this. Expanding before the step lets the walk reach the
        // sub-entries just loaded.
        if (expand || entry != root)
            setExpanded(entry, expand);
        iterator.next();
    }
    return true;
}

bool GTree::setMarked(GTreeEntry* entry, bool mark)
{
    if (!entry)
        return true;
    // The result does not matter here: an entry with nothing to load is marked all the same.
    if (mark)
        loadSubEntries(entry);
    entry->setFlag(GTreeEntry::kMarked, mark);
    return true;
}

bool GTree::hasSubEntries(GTreeEntry* entry, bool foldersOnly)
{
    if (!entry)
        return false;
    if (!entry->hasSubEntries())
    {
        if (informer && entry->getDataObject())
        {
            // Lets the informer answer without loading anything: 0 means none, a positive number
            // some. A negative number means it cannot tell, and the sub-entries are loaded and
            // counted.
            const int32 answer = informer->hasChildren(entry->getDataObject(), foldersOnly);
            if (answer >= 0)
                return answer != 0;
        }
        if (!loadSubEntries(entry))
            return false;
    }
    return foldersOnly ? entry->countFolders(false) != 0 : entry->getChildCount(false) != 0;
}

int32 GTree::compareEntries(const GTreeEntry* a, const GTreeEntry* b) const
{
    return compareSiblings(a, b, a->getParentEntry());
}

int32 GTree::compareSiblings(const GTreeEntry* a, const GTreeEntry* b, const GTreeEntry* parent) const
{
    int32 result = 0;
    if (informer && a->getDataObject() && b->getDataObject())
        result = informer->compareEntries(a, b);
    else
    {
        const bool aFolder = a->isFolder();
        // These two early returns skip the reversal at the end, so a folder ranks above a plain
        // entry, and a movable entry above a fixed one, whatever the sign of the parent's sort
        // key.
        if (aFolder != b->isFolder())
            return aFolder ? 1 : -1;
        const bool aMovable = a->hasFlag(GTreeEntry::kMovable);
        if (aMovable != b->hasFlag(GTreeEntry::kMovable))
            return aMovable ? 1 : -1;
        result = a->getOwnName().compareString(b->getOwnName());
    }
    // A negative sort key of the parent reverses the order: with key -2 a result of 1 becomes -1.
    return parent && parent->getSortKey() < 0 ? -result : result;
}

void GTree::sort()
{
    if (!root)
        return;
    // The root's key goes to every entry before any sorting starts, because compareSiblings takes
    // the direction from the parent of the entries compared. The second walk sorts below the
    // current entry before stepping on, and so follows the new order.
    const int16 key = root->getSortKey();
    GTreeIterator keys(this, GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = keys.next())
        entry->setSortKey(key);
    GTreeIterator iterator(this, GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.current())
    {
        entry->sortSubEntries(this);
        iterator.next();
    }
}

void GTree::resetRows()
{
    GTreeIterator iterator(this, GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.next())
        if (entry->getDataObject())
            entry->resetRow();
}

// Looks for this very object, while findEqualEntry accepts any that isEqual holds to be the same.
// Neither loads anything, so objects below unloaded entries are not found.
GTreeEntry* GTree::findEntry(const CmObject* dataObject) const
{
    if (!dataObject)
        return nullptr;
    GTreeIterator iterator(const_cast<GTree*>(this), GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.next())
        if (entry->getDataObject() == dataObject)
            return entry;
    return nullptr;
}

GTreeEntry* GTree::findEqualEntry(const CmObject* object) const
{
    if (!object)
        return nullptr;
    GTreeIterator iterator(const_cast<GTree*>(this), GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.next())
        if (entry->getDataObject() && entry->getDataObject()->isEqual(object))
            return entry;
    return nullptr;
}

GTreeEntry* GTree::findParentOfEqual(const CmObject* object) const
{
    GTreeEntry* entry = findEqualEntry(object);
    return entry ? entry->getParentEntry() : nullptr;
}

GTreeEntry* GTree::findEntryById(int32 id) const
{
    GTreeIterator iterator(const_cast<GTree*>(this), GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.next())
        if (entry->getId() == id)
            return entry;
    return nullptr;
}

bool GTree::findEntries(GTreeFilter& filter, CmContainer* list) const
{
    if (!list)
        return false;
    bool added = false;
    GTreeIterator iterator(const_cast<GTree*>(this), GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.next())
        if (filter.passes(entry) && list->add(entry))
            added = true;
    return added;
}

bool GTree::containsEqual(const CmObject* object) const
{
    GTreeIterator iterator(const_cast<GTree*>(this), GTreeIterator::kDataOnly | GTreeIterator::kDeep);
    // kDataOnly is what allows the data object to be used here without a null test.
    while (GTreeEntry* entry = iterator.next())
        if (entry->getDataObject()->isEqual(object))
            return true;
    return false;
}

int32 GTree::countEntries(uint32 filter) const
{
    int32 count = 0;
    GTreeIterator iterator(const_cast<GTree*>(this), filter);
    while (iterator.next())
        ++count;
    return count;
}

GTreeEntry* GTree::getEntryAt(int32 index, uint32 filter) const
{
    if (index < 0)
        return nullptr;
    GTreeIterator iterator(const_cast<GTree*>(this), filter);
    // Counts down over the entries that pass the filter: index 2 lets two go by and returns the
    // third. indexOf gives the same number back only under the same filter.
    while (GTreeEntry* entry = iterator.next())
        if (index-- == 0)
            return entry;
    return nullptr;
}

CmObject* GTree::getObjectAt(int32 index, uint32 filter) const
{
    GTreeEntry* entry = getEntryAt(index, filter);
    return entry ? entry->getDataObject() : nullptr;
}

int32 GTree::indexOf(const GTreeEntry* entry, uint32 filter) const
{
    int32 index = 0;
    GTreeIterator iterator(const_cast<GTree*>(this), filter);
    while (GTreeEntry* each = iterator.next())
    {
        if (each == entry)
            return index;
        ++index;
    }
    return -1;
}

int32 GTree::indexOfObject(const CmObject* dataObject, uint32 filter) const
{
    // A null dataObject matches the first visited entry that has none.
    int32 index = 0;
    GTreeIterator iterator(const_cast<GTree*>(this), filter);
    while (GTreeEntry* each = iterator.next())
    {
        if (each->getDataObject() == dataObject)
            return index;
        ++index;
    }
    return -1;
}

// Handles one segment per call and recurses for the rest. "Root/A/B" without a start matches
// "Root" against the root's name, then looks for "A" below the root and "B" below A. With a start,
// the path begins at its sub-entries. Of several siblings with the same name the first wins.
GTreeEntry* GTree::findEntryByPath(const char* path, char separator, GTreeEntry* start, bool noLoad)
{
    if (!path || !*path)
        return nullptr;
    const char* end = path;
    while (*end && *end != separator)
        ++end;
    const FString segment(path, int32(end - path));
    const char* rest = *end ? end + 1 : nullptr;
    GTreeEntry* found = nullptr;
    if (!start)
    {
        const char* rootName = getEntryName(root);
        if (!root || !rootName || segment.compare(rootName) != 0)
            return nullptr;
        if (!rest)
            return root;
        return findEntryByPath(rest, separator, root, noLoad);
    }
    // Sub-entries are loaded level by level along the path; with noLoad only those already in the
    // tree can match.
    if (!noLoad)
        loadSubEntries(start);
    for (GTreeEntry* sub = start->getFirstSubEntry(); sub && !found; sub = sub->getNextSibling())
    {
        const char* name = getEntryName(sub);
        if (name && segment.compare(name) == 0)
            found = sub;
    }
    // A separator after the last name is ignored here: "A/" below a start gives A.
    if (!found || !rest || !*rest)
        return found;
    return findEntryByPath(rest, separator, found, noLoad);
}

bool GTree::getSelectedEntries(CmContainer* container) const
{
    return informer && container && informer->getSelectedObjects(container, false, nullptr);
}

void GTree::recomputeLastId()
{
    // Takes the highest id in use, so that the next addEntry cannot repeat one: ids 1, 4 and 7
    // give 7, and the next entry gets 8.
    lastId = 0;
    GTreeIterator iterator(this, GTreeIterator::kEveryEntry);
    while (GTreeEntry* entry = iterator.next())
        if (entry->getId() > lastId)
            lastId = entry->getId();
}
