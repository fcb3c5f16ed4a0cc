/*
 * Keeps a list of selected objects without duplicates and tells an owner when it changes. Changes
 * in GSelectionList go to items first, then sizeWord is brought in line with the count, and
 * notifyChange reports only while the selection is active. Callers with several changes to make
 * switch it off with setActive and on again to get one report.
 */
#include "editing/GSelection.h"

CM_REGISTER_ABSTRACT_CLASS(GSelection, CmContainer, 0);
CM_REGISTER_CLASS(GSelectionList, GSelection, 0);

// ---- GSelection ----

GSelection::GSelection(CmObject* owner) : owner(owner)
{
    sizeWord = 0;
    ownership = kNotOwned;
}

CmObject* GSelection::clone() const
{
    return nullptr;  // abstract: the concrete selections copy themselves
}

void GSelection::onChanged(int32)
{
    // The owner always hears "changed", whatever the message was.
    if (owner)
        owner->update(this, 1);
}

bool GSelection::removeAt(int32)
{
    return false;
}

CmIterator* GSelection::newItemIterator() const
{
    return newIterator();
}

void GSelection::setActive(bool on)
{
    // Repeated calls do nothing. Switching off is silent; switching on reports a change even if
    // nothing was altered meanwhile.
    if (on == isActive())
        return;
    if (!on)
    {
        flags &= ~kActive;
        return;
    }
    flags |= kActive;
    changed(1);
}

void GSelection::willBeDiscarded() {}

void GSelection::notifyChange()
{
    if (isActive())
        deferChanged(1);
}

// ---- GSelectionList ----

GSelectionList::GSelectionList(CmObject* owner) : GSelection(owner) {}

// The copy reports to the same owner. Its items are filled directly instead of through add, so the
// owner hears nothing of the copying.
GSelectionList::GSelectionList(const GSelectionList& other) : GSelection(other.owner)
{
    flags = other.flags;
    ownership = other.ownership;
    CmIterator* iterator = other.items.newIterator();
    while (iterator && !iterator->isDone())
        if (CmObject* object = iterator->next())
            items.add(object);
    delete iterator;
    sizeWord = items.getCount();
}

CmObject* GSelectionList::clone() const
{
    return new GSelectionList(*this);
}

bool GSelectionList::add(CmObject* object)
{
    // An object that is null, already listed or refused by the list changes nothing and reports
    // nothing.
    if (!object || containsEqual(object) || !items.add(object))
        return false;
    sizeWord = items.getCount();
    notifyChange();
    return true;
}

bool GSelectionList::removeNode(const CmObject* object)
{
    int32 index = 0;
    CmIterator* iterator = items.newIterator();
    bool found = false;
    while (iterator && !iterator->isDone())
    {
        // Compares addresses. In a list A, B, C the search for C steps index to 2, the position
        // removeAt needs.
        if (iterator->next() == object)
        {
            found = true;
            break;
        }
        ++index;
    }
    delete iterator;
    if (!found || !items.removeAt(index))
        return false;
    sizeWord = items.getCount();
    return true;
}

bool GSelectionList::remove(CmObject* object)
{
    const bool removed = object && removeNode(object);
    // Reported even when nothing was removed; only the return value tells the two cases apart.
    notifyChange();
    return removed;
}

bool GSelectionList::removeCurrent(CmIterator* iterator)
{
    return iterator && remove(iterator->current());
}

void GSelectionList::removeAll()
{
    items.removeAll();
    sizeWord = 0;
    notifyChange();
}

bool GSelectionList::containsEqual(const CmObject* object) const
{
    return object && items.contains(object);
}

CmIterator* GSelectionList::newIterator() const
{
    return items.newIterator();
}
