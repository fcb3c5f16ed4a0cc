/*
 * Combines several informers into one by passing each question on to them in the order they were
 * added. For most questions the first informer that gives a positive answer settles it and the
 * later ones are not asked, so the order of addInformer calls sets the priority. getSubObjects and
 * canRename differ: they ask every informer and merge the answers. With no informers added, names
 * and icons fall back to the base class.
 */
#include "editing/GTreeObjectsInformer.h"

CmObject* GTreeObjectsInformer::clone() const
{
    return nullptr;
}

GTreeObjectsInformer::~GTreeObjectsInformer()
{
    for (GTreeInformer* informer : informers)
        informer->release();
}

// Takes over the caller's reference: none is added here, and the destructor releases one per list
// element. A caller that goes on using the informer independently needs a reference of its own,
// and adding the same informer twice takes two.
bool GTreeObjectsInformer::addInformer(GTreeInformer* informer)
{
    if (!informer)
        return false;
    informers.push_back(informer);
    return true;
}

const char* GTreeObjectsInformer::getName(CmObject* dataObject)
{
    // Any non-null name ends the search, even an empty one. An informer must return null for
    // objects it does not know, or it hides those added after it.
    for (GTreeInformer* informer : informers)
        if (const char* name = informer->getName(dataObject))
            return name;
    return GTreeInformer::getName(dataObject);
}

bool GTreeObjectsInformer::renameObject(GTreeEntry* entry, const char* newName)
{
    if (!entry || !newName)
        return false;
    // renameObject may carry out the change, so the loop stops at the first success and the rename
    // is not applied twice.
    for (GTreeInformer* informer : informers)
        if (informer->renameObject(entry, newName))
            return true;
    return false;
}

int32 GTreeObjectsInformer::getIcon(CmObject* dataObject, bool open, UBitmap*& icon)
{
    for (GTreeInformer* informer : informers)
        if (informer->getIcon(dataObject, open, icon) > 0)
            return 1;
    // No informer gave a positive answer. The base call resets icon to null, so a pointer left by
    // an informer that declined does not reach the caller.
    return GTreeInformer::getIcon(dataObject, open, icon);
}

bool GTreeObjectsInformer::getEntryIcon(GTreeEntry* entry, bool open, UBitmap*& icon)
{
    for (GTreeInformer* informer : informers)
        if (informer->getEntryIcon(entry, open, icon))
            return true;
    icon = nullptr;
    return false;
}

bool GTreeObjectsInformer::drawCell(GTreeEntry* entry, UDrawPort* port, const URect& rect, int32 column,
                                    int32 rowIndex)
{
    if (!entry)
        return false;
    // One informer draws the cell; stopping at its true keeps later ones from painting over it.
    for (GTreeInformer* informer : informers)
        if (informer->drawCell(entry, port, rect, column, rowIndex))
            return true;
    return false;
}

bool GTreeObjectsInformer::initColumns(CmObject* viewer, UColumnList* columns, bool keepColumnFlags)
{
    for (GTreeInformer* informer : informers)
        if (informer->initColumns(viewer, columns, keepColumnFlags))
            return true;
    return false;
}

bool GTreeObjectsInformer::editCell(GTreeEntry* entry, const URect& rect, int32 column, CmObject* viewer,
                                    int32 mode)
{
    if (!entry || !viewer)
        return false;
    for (GTreeInformer* informer : informers)
        if (informer->editCell(entry, rect, column, viewer, mode))
            return true;
    return false;
}

bool GTreeObjectsInformer::endEdit(GTreeEntry* entry, int32 column, const char* value, const URect& rect)
{
    if (!entry)
        return false;
    // Nothing records which informer began the edit in editCell, so all are asked afresh in order.
    // An informer should return false for entries it does not handle, or it takes the value away
    // from the one that does.
    for (GTreeInformer* informer : informers)
        if (informer->endEdit(entry, column, value, rect))
            return true;
    return false;
}

bool GTreeObjectsInformer::canHaveChildren(CmObject* dataObject, CmObject* parentEntry)
{
    if (!dataObject)
        return false;
    for (GTreeInformer* informer : informers)
        if (informer->canHaveChildren(dataObject, parentEntry))
            return true;
    return false;
}

bool GTreeObjectsInformer::isEntryVisible(GTreeEntry*)
{
    // Every sub-informer is asked until one agrees; the default agrees.
    return true;
}

// Collects from every informer into the same list, so one object can have sub-objects from several
// sources. resultFlags is shared as well: each informer sees what earlier ones left there and
// should add its bits rather than assign.
bool GTreeObjectsInformer::getSubObjects(CmObject* dataObject, CmContainer* list, int32& resultFlags)
{
    bool any = false;
    for (GTreeInformer* informer : informers)
        if (informer->getSubObjects(dataObject, list, resultFlags))
            any = true;
    return any;
}

int32 GTreeObjectsInformer::hasChildren(CmObject* dataObject, bool foldersOnly)
{
    if (!dataObject)
        return 0;
    // Only an answer above 0 counts. Answers of -1, 0 and 1 give 1; answers of -1 and 0 give 0.
    for (GTreeInformer* informer : informers)
        if (informer->hasChildren(dataObject, foldersOnly) > 0)
            return 1;
    return 0;
}

bool GTreeObjectsInformer::canRename(CmObject* dataObject)
{
    if (!dataObject)
        return false;
    // One agreeing informer is enough, whatever the others say. The base canRename agrees by
    // default, so an informer that does not override it allows renaming for every object.
    bool agreed = false;
    for (GTreeInformer* informer : informers)
        if (informer->canRename(dataObject))
            agreed = true;
    return agreed;
}
