/*
 * Keeps one node of a tree: its name or data object, its link upwards and its list of sub-entries.
 * The list is made for the first sub-entry and dropped with the last, and it owns its entries, so
 * code that only moves entries switches the ownership off around the unlinking. Changes to the
 * list call resetRow, which clears the cached row counts up to the top. Sorting takes its order
 * from the tree or its informer, and update passes changes of an observed data object on to that
 * informer.
 */
#include "editing/GTreeEntry.h"

#include <algorithm>
#include <vector>

#include "editing/GTree.h"
#include "editing/GTreeInformer.h"

CM_REGISTER_CLASS(GTreeEntry, CmIDLink, 3);

GTreeEntry::GTreeEntry() = default;

// Without a parent the entry hangs directly below the tree, and that is the link getTree finds at
// the end of its climb. The tree's flags are copied once, here; later changes to them do not reach
// this entry through this code.
GTreeEntry::GTreeEntry(GTree* tree, const char* name, CmObject* parent, CmObject* dataObject)
    : dataObject(dataObject), parent(parent ? parent : tree), name(name ? name : "")
{
    const uint32 treeFlags = tree ? tree->getFlags() : 0;
    if (treeFlags & GTree::kSorted)
        flags |= kSorted;
    if (treeFlags & GTree::kObservesData)
        flags |= kObserves;
    if (treeFlags & GTree::kStoresLoaded)
        flags |= kStoreLoaded;
    if (dataObject)
    {
        // A sharing tree adds a reference of its own, while an owning tree takes over the
        // caller's. Sharing wins if both flags are set. With neither, the entry keeps a bare
        // pointer and never releases it.
        if (treeFlags & GTree::kSharesData)
        {
            dataObject->addRef();
            flags |= kHoldsData;
        }
        else if (treeFlags & GTree::kOwnsData)
            flags |= kHoldsData;
    }
    observe(true);
}

GTreeEntry::~GTreeEntry()
{
    // Has to come before the release, which may destroy the data object that the entry is still
    // registered with.
    observe(false);
    dropSubEntries();
    if (dataObject && hasFlag(kHoldsData))
        dataObject->release();
}

CmObject* GTreeEntry::clone() const
{
    // An entry belongs to one place in one tree: a copy would share the
    // sub-entries and the data object it holds.
    return nullptr;
}

// Works only while dataObject and kObserves are both still set. Code that clears either of them
// must call observe(false) first, or the object keeps this entry as a dependent.
void GTreeEntry::observe(bool state)
{
    if (!dataObject || !hasFlag(kObserves))
        return;
    if (state)
        dataObject->addDependent(this);
    else
        dataObject->removeDependent(this);
}

// An entry with a data object answers null even if a name is stored, so callers must be ready for
// null.
const char* GTreeEntry::getName() const
{
    return dataObject ? nullptr : name.text();
}

bool GTreeEntry::setName(const char* text)
{
    if (dataObject)
        return false;
    name = text ? text : "";
    return true;
}

GTreeEntry* GTreeEntry::getParentEntry() const
{
    return parent && parent->isKindOf("GTreeEntry") ? static_cast<GTreeEntry*>(parent) : nullptr;
}

// Climbs through the entries to the first parent that is not one. The result is null for an entry,
// or a whole branch, that hangs below no tree.
GTree* GTreeEntry::getTree() const
{
    CmObject* up = parent;
    while (up && up->isKindOf("GTreeEntry"))
        up = static_cast<GTreeEntry*>(up)->parent;
    return up && up->isKindOf("GTree") ? static_cast<GTree*>(up) : nullptr;
}

// Counts parent entries only, not the tree: the root entry has depth 0 and its sub-entries have
// depth 1.
int32 GTreeEntry::getDepth() const
{
    int32 depth = 0;
    for (GTreeEntry* up = getParentEntry(); up; up = up->getParentEntry())
        ++depth;
    return depth;
}

GTreeEntry* GTreeEntry::getSubEntry(int32 index) const
{
    if (!subEntries || index < 0)
        return nullptr;
    return static_cast<GTreeEntry*>(subEntries->at(index));
}

GTreeEntry* GTreeEntry::getFirstSubEntry() const
{
    return subEntries ? static_cast<GTreeEntry*>(subEntries->getFirst()) : nullptr;
}

GTreeEntry* GTreeEntry::getLastSubEntry() const
{
    return subEntries ? static_cast<GTreeEntry*>(subEntries->getLast()) : nullptr;
}

// Deep counts the whole branch without the entry itself: two sub-entries, one of them with three
// of its own, give 2 flat and 5 deep.
int32 GTreeEntry::getChildCount(bool deep) const
{
    int32 count = 0;
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
        count += 1 + (deep ? sub->getChildCount(true) : 0);
    return count;
}

// Counts entries flagged as able to have sub-entries, even when they are empty. The deep count
// also goes down into entries without that flag if they have sub-entries.
int32 GTreeEntry::countFolders(bool deep) const
{
    int32 count = 0;
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
    {
        if (sub->hasFlag(kMayHaveEntries))
            ++count;
        if (deep && sub->hasSubEntries())
            count += sub->countFolders(true);
    }
    return count;
}

int32 GTreeEntry::countDataObjects(bool deep) const
{
    int32 count = 0;
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
        count += (sub->dataObject ? 1 : 0) + (deep ? sub->countDataObjects(true) : 0);
    return count;
}

// Compares by isEqual, while findSubEntry looks for the very same object and only one level down.
bool GTreeEntry::containsEqual(const CmObject* object, bool deep) const
{
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
        if ((sub->dataObject && sub->dataObject->isEqual(object)) || (deep && sub->containsEqual(object, true)))
            return true;
    return false;
}

GTreeEntry* GTreeEntry::findSubEntry(const CmObject* object) const
{
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
        if (sub->dataObject == object)
            return sub;
    return nullptr;
}

// With deep false only the direct parent is tested. An entry is not its own ancestor.
bool GTreeEntry::isAncestorOf(const GTreeEntry* entry, bool deep) const
{
    if (!entry)
        return false;
    for (GTreeEntry* up = entry->getParentEntry(); up; up = deep ? up->getParentEntry() : nullptr)
        if (up == this)
            return true;
    return false;
}

CmIDLinkedList* GTreeEntry::ensureList()
{
    if (!subEntries)
    {
        subEntries = new CmIDLinkedList;
        subEntries->setOwnership(CmContainer::kOwned);
    }
    return subEntries;
}

// Called after each unlinking and after a failed insert, since ensureList may just have made a
// list that got no entry.
void GTreeEntry::dropEmptyList()
{
    if (subEntries && !subEntries->getFirst())
    {
        subEntries->release();
        subEntries = nullptr;
    }
}

void GTreeEntry::dropSubEntries()
{
    if (subEntries)
    {
        subEntries->release();
        subEntries = nullptr;
    }
}

// The parents are reset as well because their counts include the rows below them; -1 marks a count
// as not known.
void GTreeEntry::resetRow()
{
    for (GTreeEntry* entry = this; entry; entry = entry->getParentEntry())
        entry->cachedRowCount = -1;
}

// An index of 0 or more is taken literally, even in a sorted entry: with three sub-entries, 0 to 3
// are accepted and 4 is refused. A negative index sorts the entry in if kSorted is set and appends
// it otherwise.
bool GTreeEntry::insertSubEntry(GTree* tree, GTreeEntry* entry, int32 index)
{
    // An entry that is still linked somewhere would be refused by the list;
    // inserting it twice is a caller's mistake, never a second link.
    if (!entry || entry == this || entry->getList())
        return false;
    CmIDLinkedList* list = ensureList();
    bool inserted = false;
    if (index >= 0)
        inserted = index <= list->getCount() && list->insertAt(index, entry);
    else if (hasFlag(kSorted))
    {
        insertSorted(tree, entry);
        // insertSorted returns nothing, so the entry's own list tells whether it was linked.
        inserted = entry->getList() == list;
    }
    else
        inserted = list->append(entry);
    if (!inserted)
    {
        dropEmptyList();
        return false;
    }
    resetRow();
    entry->parent = this;
    return true;
}

// Expects an entry that is in no list. Into 10, 20, 30 a 20 goes behind the existing 20, found by
// walking back from the end.
void GTreeEntry::insertSorted(GTree* tree, GTreeEntry* entry)
{
    CmIDLinkedList* list = ensureList();
    GTreeEntry* first = getFirstSubEntry();
    GTreeEntry* last = getLastSubEntry();
    // The comparison reads the entry's parent (descending order): it is
    // this entry from now on.
    entry->parent = this;
    // The order of the tests counts: tree and first are checked before last is compared. Entries
    // that arrive already in order end here after one comparison, and unnamed data entries without
    // an informer are simply appended.
    if (!tree || (!tree->getInformer() && entry->dataObject && entry->name.isEmpty()) || !first ||
        tree->compareEntries(last, entry) <= 0)
    {
        list->append(entry);
        return;
    }
    // Strictly before the first only: an entry equal to the first goes
    // after it, so equal entries keep the order they came in.
    if (tree->compareEntries(entry, first) < 0)
    {
        list->prepend(entry);
        return;
    }
    for (GTreeEntry* sibling = last; sibling; sibling = sibling->getPreviousSibling())
        if (tree->compareEntries(sibling, entry) <= 0)
        {
            list->insertAfter(sibling, entry);
            return;
        }
    // With a consistent comparison the walk stops at the first entry at the latest. This line
    // makes sure the entry is linked even if the comparison contradicts itself.
    list->prepend(entry);
}

// Takes the entry out without releasing it, so the list's reference passes to the caller.
// removeSubEntry unlinks with the ownership on and gives that reference up.
bool GTreeEntry::detachSubEntry(GTreeEntry* entry)
{
    if (!subEntries || !entry || entry->getList() != subEntries)
        return false;
    subEntries->setOwnership(CmContainer::kNotOwned);
    const bool unlinked = subEntries->unlink(entry);
    subEntries->setOwnership(CmContainer::kOwned);
    dropEmptyList();
    resetRow();
    return unlinked;
}

bool GTreeEntry::removeSubEntry(GTreeEntry* entry)
{
    if (!subEntries || !entry)
        return false;
    GTree* tree = getTree();
    if (entry->getList() != subEntries)
    {
        // In an observing tree an entry that is not in this list counts as already removed, so the
        // caller gets true although nothing was unlinked.
        if (tree && (tree->getFlags() & GTree::kObservesData))
        {
            resetRow();
            return true;
        }
        return false;
    }
    if (!subEntries->unlink(entry))
        return false;
    // The entry may be gone after the unlinking, so from here on only this parent is touched.
    dropEmptyList();
    resetRow();
    return true;
}

void GTreeEntry::resortEntry(GTree* tree, GTreeEntry* entry)
{
    if (!hasFlag(kSorted) || !subEntries || entry->getList() != subEntries)
        return;
    // Ownership is off only for the unlinking, so the entry survives with its reference and hands
    // it back when it is linked again.
    subEntries->setOwnership(CmContainer::kNotOwned);
    subEntries->unlink(entry);
    subEntries->setOwnership(CmContainer::kOwned);
    insertSorted(tree, entry);
    resetRow();
}

void GTreeEntry::sortSubEntries(GTree* tree)
{
    if (!hasFlag(kSorted) || !subEntries || subEntries->getCount() < 2)
        return;
    // One buffer serves the sorts one after the other (a large folder is
    // sorted at every click on a column); a sort started from inside a
    // comparison gets its own.
    static std::vector<GTreeEntry*> shared;
    static bool sharedInUse = false;
    std::vector<GTreeEntry*> own;
    // Only the call that found the buffer free may mark it free again at the end. A nested call
    // would otherwise release it while the outer sort still uses it.
    const bool useShared = !sharedInUse;
    std::vector<GTreeEntry*>& entries = useShared ? shared : own;
    sharedInUse = true;
    entries.clear();
    entries.reserve(size_t(subEntries->getCount()));
    bool allData = true;
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
    {
        entries.push_back(sub);
        allData = allData && sub->getDataObject();
    }
    // From here until the entries are appended again, the vector is the only place that knows
    // them, so each branch below must link every one of them.
    subEntries->setOwnership(CmContainer::kNotOwned);
    subEntries->removeAll();
    subEntries->setOwnership(CmContainer::kOwned);
    GTreeInformer* informer = tree ? tree->getInformer() : nullptr;
    if (entries.size() > 40 && informer && allData)
    {
        // Entries of data objects compare as the informer says, turned
        // round for a descending key: the tree's comparison, asked directly
        // (large folders are sorted when the user clicks a column).
        const bool descending = sortKey < 0;
        // A negative sortKey flips the sign: an order of 1 becomes -1 and puts a before b. Equal
        // entries give 0 and false both ways, as std::sort requires, but it does not keep their
        // former order.
        std::sort(entries.begin(), entries.end(), [informer, descending](const GTreeEntry* a, const GTreeEntry* b) {
            const int32 order = informer->compareEntries(a, b);
            return (descending ? -order : order) < 0;
        });
        for (GTreeEntry* entry : entries)
            subEntries->append(entry);
    }
    else if (entries.size() > 40)
    {
        std::sort(entries.begin(), entries.end(),
                  [tree, this](const GTreeEntry* a, const GTreeEntry* b) { return tree->compareSiblings(a, b, this) < 0; });
        for (GTreeEntry* entry : entries)
            subEntries->append(entry);
    }
    else
        for (GTreeEntry* entry : entries)
            insertSorted(tree, entry);
    // Drops the pointers but keeps the memory for the next large sort.
    entries.clear();
    if (useShared)
        sharedInUse = false;
    resetRow();
}

void GTreeEntry::reverseSubEntries()
{
    if (!hasSubEntries() || !hasFlag(kSorted))
        return;
    // The sign of sortKey holds the direction, so it has to turn together with the list for later
    // inserts to fit in.
    sortKey = int16(-sortKey);
    std::vector<GTreeEntry*> entries;
    for (GTreeEntry* sub = getFirstSubEntry(); sub; sub = sub->getNextSibling())
        entries.push_back(sub);
    subEntries->setOwnership(CmContainer::kNotOwned);
    subEntries->removeAll();
    subEntries->setOwnership(CmContainer::kOwned);
    // Prepending one after the other turns A, B, C into C, B, A without a single comparison; equal
    // entries change places too.
    for (GTreeEntry* entry : entries)
        subEntries->prepend(entry);
    resetRow();
}

// Compared with something other than an entry, the data object answers for this one. Two different
// entries are never equal unless both have data objects, and of the sub-entries only the number is
// looked at, not the content.
bool GTreeEntry::isEqual(const CmObject* other) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    if (!other->isKindOf("GTreeEntry"))
        return dataObject && dataObject->isEqual(other);
    auto* entry = static_cast<const GTreeEntry*>(other);
    if (!dataObject || !entry->dataObject)
        return false;
    if (hasSubEntries() && getChildCount(false) != entry->getChildCount(false))
        return false;
    return dataObject->isEqual(entry->dataObject);
}

// Does nothing unless the tree has an informer and observes its data. The informer hears of the
// data object after a change, but of the parent entry after a removal.
void GTreeEntry::update(CmObject* changedObject, int32 message)
{
    if (!changedObject || changedObject != dataObject)
        return;
    GTree* tree = getTree();
    GTreeInformer* informer = tree ? tree->getInformer() : nullptr;
    if (!informer || !(tree->getFlags() & GTree::kObservesData))
        return;
    if (message == 2)
    {
        GTreeEntry* parentEntry = getParentEntry();
        if (!parentEntry)
            return;
        // The object is going: this entry lets go of it before it goes too.
        observe(false);
        // kHoldsData is cleared along with the pointer, so the destructor will not release the
        // object.
        flags = uint16(flags & ~(kObserves | kHoldsData));
        dataObject = nullptr;
        // This may destroy the entry itself, so the lines after it use only the local variables
        // fetched before.
        parentEntry->removeSubEntry(this);
        informer->entryChanged(parentEntry, true, true);
        return;
    }
    informer->entryChanged(dataObject, true, true);
}
