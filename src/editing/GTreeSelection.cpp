/*
 * Keeps the selected entries in a linked list and presents them to container users as the objects
 * they stand for. Changes go through add(), remove() and removeAll(), which keep sizeWord in step
 * with the list before they call notifyChange(). GTreeSelectionIterator wraps a plain list
 * iterator and passes what it yields through mapEntry(), so the selection must outlive its
 * iterators.
 */
#include "editing/GTreeSelection.h"

#include "editing/GTree.h"
#include "editing/GTreeEntry.h"
#include "editing/GTreeIterator.h"
#include "editing/GTreeInformer.h"
#include "editing/GTreeViewerBase.h"

CmObject* GTreeSelection::clone() const
{
    // The copy has its own list but shares the entries. Appending to the list directly leaves out
    // add()'s duplicate search and notifications, so sizeWord has to be copied by hand.
    auto* copy = new GTreeSelection(getOwner());
    CmIterator* iterator = entries.newIterator();
    while (CmObject* entry = iterator->next())
        copy->entries.append(entry);
    delete iterator;
    copy->sizeWord = sizeWord;
    copy->flags = flags;
    return copy;
}

GTreeSelection::GTreeSelection() : GSelection(nullptr) {}

GTreeSelection::GTreeSelection(CmObject* owner) : GSelection(owner) {}

GTreeSelection::~GTreeSelection() = default;

bool GTreeSelection::add(CmObject* entry)
{
    if (!entry)
        return false;
    // While suspended the viewers add whole ranges they know to be new.
    if (isActive() && containsEqual(entry))
        return false;
    if (!entries.append(entry))
        return false;
    sizeWord += 1;
    notifyChange();
    return true;
}

bool GTreeSelection::remove(CmObject* entry)
{
    if (!entries.remove(entry))
        return false;
    sizeWord -= 1;
    notifyChange();
    return true;
}

bool GTreeSelection::removeCurrent(CmIterator* iterator)
{
    if (!iterator)
        return false;
    // This iterator's current() yields the mapped object, which is not what the list stores, so
    // the raw entry is needed for remove() to find it. Iterators from newItemIterator() already
    // yield entries and take the path below.
    if (auto* own = dynamic_cast<GTreeSelectionIterator*>(iterator))
        return remove(own->currentEntry());
    return remove(iterator->current());
}

void GTreeSelection::removeAll()
{
    // Clearing an empty selection sends no change notice.
    if (sizeWord == 0 && entries.isEmpty())
        return;
    entries.removeAll();
    sizeWord = 0;
    notifyChange();
}

bool GTreeSelection::containsEqual(const CmObject* object) const
{
    if (!object)
        return false;
    CmIterator* iterator = entries.newIterator();
    bool found = false;
    while (CmObject* stored = iterator->next())
    {
        auto* entry = static_cast<GTreeEntry*>(stored);
        // An entry matches by itself or by its data object, so add() also refuses a second entry
        // for an object that is itself stored.
        if (stored == object || entry->getDataObject() == object)
        {
            found = true;
            break;
        }
    }
    delete iterator;
    return found;
}

CmIterator* GTreeSelection::newIterator() const
{
    return new GTreeSelectionIterator(this);
}

CmIterator* GTreeSelection::newItemIterator() const
{
    return entries.newIterator();
}

GTreeEntry* GTreeSelection::getFirstEntry() const
{
    return static_cast<GTreeEntry*>(entries.at(0));
}

GTreeEntry* GTreeSelection::getLastEntry() const
{
    const int32 count = entries.getCount();
    return count > 0 ? static_cast<GTreeEntry*>(entries.at(count - 1)) : nullptr;
}

CmObject* GTreeSelection::mapEntry(CmObject* stored) const
{
    if (!stored)
        return nullptr;
    auto* entry = static_cast<GTreeEntry*>(stored);
    CmObject* data = entry->getDataObject();
    if (!data)
        return entry;
    // The informer may substitute another object; without a viewer, an informer or a substitute
    // the data object stands. A non-null entry never maps to null, so loops that run until next()
    // gives null don't stop early.
    if (auto* viewer = dynamic_cast<GTreeViewerBase*>(getOwner()))
        if (GTreeInformer* informer = viewer->getInformer())
            if (CmObject* mapped = informer->getSelectionObject(data))
                return mapped;
    return data;
}

// ---- GTreeSelectionIterator ----

GTreeSelectionIterator::GTreeSelectionIterator(const GTreeSelection* selection)
    : selection(selection), entries(selection->getEntries().newIterator())
{
}

GTreeSelectionIterator::~GTreeSelectionIterator()
{
    delete entries;
}

bool GTreeSelectionIterator::isDone() const
{
    return entries->isDone();
}

CmObject* GTreeSelectionIterator::current() const
{
    return selection->mapEntry(entries->current());
}

CmObject* GTreeSelectionIterator::next()
{
    return selection->mapEntry(entries->next());
}

CmObject* GTreeSelectionIterator::previous()
{
    return selection->mapEntry(entries->previous());
}

void GTreeSelectionIterator::first()
{
    entries->first();
}

void GTreeSelectionIterator::last()
{
    entries->last();
}

CmObject* GTreeSelectionIterator::currentEntry() const
{
    return entries->current();
}
