/*
 * Connects a tree to the viewers that show it and supplies the default answers about its objects.
 * The constructor ties the informer to its tree, viewers register through addViewer, and
 * entryChanged turns a change of an object or entry into a re-sort or reload followed by update
 * calls on the registered viewers. The selection methods run the other way: they collect what
 * viewers have selected and map it to entries or data objects. The remaining virtual methods are
 * mostly fixed answers that a derived informer replaces.
 */
#include "editing/GTreeInformer.h"

#include <algorithm>
#include <optional>

#include "containers/CmLinkedList.h"
#include "core/GModel.h"
#include "editing/GSelection.h"
#include "editing/GTree.h"
#include "editing/GViewer.h"
#include "gui/views/UWindow.h"

GTreeInformer::GTreeInformer() = default;

GTreeInformer::GTreeInformer(GTree* tree, uint32 flags) : tree(tree), flags(flags)
{
    if (tree)
    {
        // The reference keeps the tree alive as long as this informer. A tree that already has an
        // informer keeps it, so a second informer can serve its own viewers on the same tree
        // without displacing the first.
        tree->addRef();
        if (!tree->getInformer())
            tree->setInformer(this);
    }
}

GTreeInformer::~GTreeInformer()
{
    if (tree)
    {
        // Another informer may be the installed one, so the link is cleared only when it points
        // here. This comes before release, which may drop the last reference and delete the tree.
        if (tree->getInformer() == this)
            tree->setInformer(nullptr);
        tree->release();
    }
}

CmObject* GTreeInformer::clone() const
{
    // A copy would share the tree, the viewers and the appearance it owns.
    return nullptr;
}

// Stores a plain pointer without a reference, so a viewer has to call removeViewer before it is
// destroyed, or entryChanged would call update on a dead object. Null and repeated additions are
// ignored, which keeps a viewer from being notified twice per change.
void GTreeInformer::addViewer(CmObject* viewer)
{
    if (viewer && std::find(viewers.begin(), viewers.end(), viewer) == viewers.end())
        viewers.push_back(viewer);
}

void GTreeInformer::removeViewer(CmObject* viewer)
{
    viewers.erase(std::remove(viewers.begin(), viewers.end(), viewer), viewers.end());
}

CmObject* GTreeInformer::getViewer(int32 index) const
{
    return index >= 0 && index < int32(viewers.size()) ? viewers[size_t(index)] : nullptr;
}

bool GTreeInformer::collectSelection(CmObject* viewer, std::vector<CmObject*>& items)
{
    if (viewer && viewer->isKindOf("GViewer"))
    {
        GSelection* selection = static_cast<GViewer*>(viewer)->getSelection();
        if (!selection || selection->isEmpty())
            return false;
        // The iterator is handed over to this method, hence the delete below, which also accepts
        // null.
        CmIterator* iterator = selection->newItemIterator();
        while (iterator && !iterator->isDone())
            if (CmObject* item = iterator->next())
                items.push_back(item);
        delete iterator;
        return true;
    }
    return false;
}

bool GTreeInformer::getSelectedObjects(CmContainer* container, bool objects, CmObject* viewer)
{
    if (!container)
        return false;
    std::vector<CmObject*> found;
    if (!getSelectedObjects(found, objects, viewer))
        return false;
    // The list form has already dropped duplicates within the selection; contains now guards
    // against objects the container held before the call.
    bool grew = false;
    for (CmObject* object : found)
        if (!container->contains(object) && container->add(object))
            grew = true;
    return grew;
}

// Appends to what the list already holds and reports whether it grew. If two viewers both select
// entry E, E is added once and the result is true; if E was in the list beforehand, nothing is
// added and the result is false. A viewer that is not registered here matches no element of
// viewers and yields nothing.
bool GTreeInformer::getSelectedObjects(std::vector<CmObject*>& objects, bool dataObjects, CmObject* viewer)
{
    const size_t before = objects.size();
    for (CmObject* each : viewers)
    {
        if (viewer && each != viewer)
            continue;
        std::vector<CmObject*> items;
        if (!collectSelection(each, items))
            continue;
        for (CmObject* item : items)
        {
            CmObject* wanted = item;
            const bool isEntry = item && item->isKindOf("GTreeEntry");
            if (dataObjects)
            {
                // An entry without a data object passes null to getSelectionObject, so an override
                // must cope with null. A null answer, or one that is itself an entry, is left out
                // of the data objects.
                wanted = getSelectionObject(isEntry ? static_cast<GTreeEntry*>(item)->getDataObject() : item);
                if (!wanted || wanted->isKindOf("GTreeEntry"))
                    continue;
            }
            else if (!isEntry)
                wanted = tree ? tree->findEntry(item) : nullptr;
            if (wanted && std::find(objects.begin(), objects.end(), wanted) == objects.end())
                objects.push_back(wanted);
        }
    }
    return objects.size() > before;
}

bool GTreeInformer::entryChanged(CmObject* object, bool redraw, bool reload)
{
    if (!object || !tree)
        return false;
    // Callers may pass an entry or a data object; a data object that has no entry in the tree ends
    // the call with false and no notice.
    GTreeEntry* entry = object->isKindOf("GTreeEntry") ? static_cast<GTreeEntry*>(object) : tree->findEntry(object);
    if (!entry)
        return false;
    int32 bits = 0;
    // Only an entry that has loaded its sub-entries is reloaded. For one not yet loaded, a reload
    // request falls to the other branch and merely adds kSizeNotice.
    if (reload && entry->hasFlag(GTreeEntry::kLoaded))
    {
        // Viewers get the 0 notice before reloadEntry runs, so they can still look at the old
        // sub-entries. kReloading is set just for the duration of that notice.
        entry->setFlag(GTreeEntry::kReloading, true);
        for (CmObject* viewer : std::vector<CmObject*>(viewers))
            viewer->update(entry, 0);
        entry->setFlag(GTreeEntry::kReloading, false);
        tree->reloadEntry(entry);
        // A collapsed root is expanded again after its reload when there are viewers to show it.
        if (entry == tree->getRoot() && !viewers.empty() && !entry->hasFlag(GTreeEntry::kExpanded))
            tree->setExpanded(entry, true);
        bits = kSizeNotice;
    }
    else
    {
        GTreeEntry* parent = entry->getParentEntry();
        if ((tree->getFlags() & GTree::kSorted) && parent && parent->hasFlag(GTreeEntry::kSorted))
        {
            // Comparing both neighbours before and after the re-sort tells whether the entry
            // really moved. In the order A, B, C, a renamed B that stays between A and C leaves
            // kPlaceChanging unset.
            CmIDLink* nextBefore = entry->getNext();
            CmIDLink* previousBefore = entry->getPrevious();
            parent->resortEntry(tree, entry);
            if (entry->getNext() != nextBefore || entry->getPrevious() != previousBefore)
                entry->setFlag(GTreeEntry::kPlaceChanging, true);
        }
        bits = reload ? kSizeNotice : 0;
    }
    // Declared outside the if so that drawing stays deferred until the method returns, past all
    // the update calls below. The first viewer found with a window supplies it.
    std::optional<UWindow::DrawingDeferrer> deferred;
    if (redraw)
    {
        bits |= kRedrawNotice;
        for (CmObject* viewer : viewers)
            if (viewer->isKindOf("UView"))
                if (UView* window = static_cast<UView*>(viewer)->getWindow())
                {
                    deferred.emplace(window);
                    break;
                }
    }
    // Walks a copy, because a viewer may add or remove viewers during update, which would
    // invalidate iteration over the member. With redraw and reload both set, bits is 0x100 | 0x200
    // = 0x300.
    for (CmObject* viewer : std::vector<CmObject*>(viewers))
        viewer->update(entry, bits);
    entry->setFlag(GTreeEntry::kPlaceChanging, false);
    return true;
}

// Climbs from the entry itself towards the root, so the nearest match wins and the entry's own
// data object counts. Entries without a data object are passed over.
CmObject* GTreeInformer::findObjectOfKind(GTreeEntry* entry, const char* className) const
{
    if (!className)
        return nullptr;
    for (GTreeEntry* up = entry; up; up = up->getParentEntry())
        if (up->getDataObject() && up->getDataObject()->isKindOf(className))
            return up->getDataObject();
    return nullptr;
}

CmObject* GTreeInformer::findAncestorObjectOfKind(CmObject* object, const char* className) const
{
    if (!object || !tree)
        return nullptr;
    // The search starts at the parent, so object itself is never the answer, unlike in
    // findObjectOfKind.
    return findObjectOfKind(tree->findParentOfEqual(object), className);
}

const char* GTreeInformer::getName(CmObject* dataObject)
{
    if (dataObject && dataObject->isKindOf("GModel"))
        return static_cast<GModel*>(dataObject)->getName().text();
    return nullptr;
}

bool GTreeInformer::renameObject(GTreeEntry*, const char*)
{
    return false;
}

int32 GTreeInformer::getIcon(CmObject*, bool, UBitmap*& icon)
{
    // Models carry no icon of their own in this framework.
    icon = nullptr;
    return 0;
}

bool GTreeInformer::getEntryIcon(GTreeEntry*, bool, UBitmap*& icon)
{
    icon = nullptr;
    return false;
}

bool GTreeInformer::drawCell(GTreeEntry*, UDrawPort*, const URect&, int32, int32)
{
    return false;
}

bool GTreeInformer::initColumns(CmObject*, UColumnList*, bool)
{
    return false;
}

bool GTreeInformer::isEntryColumn(int32)
{
    return true;
}

bool GTreeInformer::editCell(GTreeEntry*, const URect&, int32, CmObject*, int32)
{
    return false;
}

bool GTreeInformer::endEdit(GTreeEntry*, int32, const char*, const URect&)
{
    return false;
}

bool GTreeInformer::canHaveChildren(CmObject*, CmObject*)
{
    return false;
}

bool GTreeInformer::isEntryVisible(GTreeEntry*)
{
    return true;
}

bool GTreeInformer::getSubObjects(CmObject*, CmContainer*, int32&)
{
    return false;
}

bool GTreeInformer::getSubEntries(GTreeEntry*, CmContainer*, int32&)
{
    return false;
}

int32 GTreeInformer::hasChildren(CmObject*, bool)
{
    return -1;
}

bool GTreeInformer::insertObjects(CmContainer*, GTreeEntry*)
{
    return false;
}

bool GTreeInformer::removeObjects(CmContainer*, CmObject*)
{
    // The default agrees to a removal without touching the objects, while insertObjects refuses by
    // default.
    return true;
}

bool GTreeInformer::moveObjects(CmContainer*, CmObject*, CmObject*)
{
    return true;
}

int32 GTreeInformer::removeEntries(CmContainer*)
{
    return 0;
}

bool GTreeInformer::moveEntries(CmContainer*, GTreeEntry*)
{
    return false;
}

// Passes the objects through unchanged, skipping nulls. True means that both containers were
// given, even if nothing was added.
bool GTreeInformer::convertObjects(CmContainer* objects, CmContainer* out)
{
    if (!objects || !out)
        return false;
    CmIterator* iterator = objects->newIterator();
    while (iterator && !iterator->isDone())
        if (CmObject* object = iterator->next())
            out->add(object);
    delete iterator;
    return true;
}

bool GTreeInformer::canAccept(CmObject*, CmObject*)
{
    return true;
}

bool GTreeInformer::canRemoveObject(CmObject*, bool)
{
    return true;
}

bool GTreeInformer::canRename(CmObject*)
{
    return true;
}

int32 GTreeInformer::getNameColumn()
{
    return 0;
}

bool GTreeInformer::onExpanderClick(GTreeEntry*)
{
    return false;
}

// Negative puts a before b. Folders come ahead of other entries whatever their names; within each
// group names compare without regard to ASCII case. "Beta" against "alpha" gives 98 - 97 = 1, so
// alpha comes first. Neither entry may be null.
int32 GTreeInformer::compareEntries(const GTreeEntry* a, const GTreeEntry* b)
{
    const bool aFolder = a->isFolder();
    if (aFolder != b->isFolder())
        return aFolder ? -1 : 1;
    const char* aName = getName(a->getDataObject());
    const char* bName = getName(b->getDataObject());
    // Unsigned bytes keep characters above 0x7F positive, so they sort after ASCII. A missing name
    // counts as empty and comes first in its group.
    const auto* x = reinterpret_cast<const unsigned char*>(aName ? aName : "");
    const auto* y = reinterpret_cast<const unsigned char*>(bName ? bName : "");
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
    // Testing *x alone is enough: if y ends first, its zero byte differs from *x and stops the
    // loop.
    while (*x && lower(*x) == lower(*y))
        ++x, ++y;
    return lower(*x) - lower(*y);
}

void GTreeInformer::saveSelection(CmObject*, CmContainer*) {}

int32 GTreeInformer::getEntryKey(GTreeEntry*)
{
    return 0;
}

GTreeEntry* GTreeInformer::findEntryByKey(GTreeEntry*, int32)
{
    return nullptr;
}

void GTreeInformer::restoreSelection(GTreeEntry*, CmObject*, CmContainer*) {}

void GTreeInformer::onHover(GTreeEntry*, int32, int32) {}

// getSelectedObjects sends each selected data object through here, so an override can substitute
// another object or return null to leave it out.
CmObject* GTreeInformer::getSelectionObject(CmObject* dataObject)
{
    return dataObject;
}

GTree* GTreeInformer::getTree() const
{
    return tree;
}

void GTreeInformer::selectionChanged(CmObject*) {}

bool GTreeInformer::onEntryAction(GTreeEntry*, int32, int32, GTreeView*, int32)
{
    return false;
}
