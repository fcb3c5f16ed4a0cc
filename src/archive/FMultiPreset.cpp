#include "archive/FMultiPreset.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FPresetPointer.h"
#include "core/FDependencies.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(FMultiPreset, CmObject, 0);

FMultiPreset::FMultiPreset()
{
    objects.setOwnership(CmContainer::kOwned);
    changedObjects.setOwnership(CmContainer::kNotOwned);
}

FMultiPreset::FMultiPreset(const FMultiPreset& other) : CmObject(other), copy(true)
{
    objects.setOwnership(CmContainer::kOwned);
    changedObjects.setOwnership(CmContainer::kNotOwned);
    CmLinkedListIterator walk(&other.objects);
    while (CmObject* element = walk.next())
        if (CmObject* part = other.partObject(element))
            if (CmObject* duplicate = part->clone())
                objects.append(duplicate);
}

FMultiPreset::~FMultiPreset()
{
    // Changes it queued for itself must not be delivered to a dead object.
    if (FDependencies* dependencies = FDependencies::instance())
        dependencies->cancelDeferredChanges(this);
    changedObjects.removeAll();
    objects.removeAll();
}

CmObject* FMultiPreset::clone() const
{
    return new FMultiPreset(*this);
}

CmObject* FMultiPreset::partObject(CmObject* element) const
{
    if (!element)
        return nullptr;
    return copy ? element : static_cast<FPresetPointer*>(element)->getObject();
}

void FMultiPreset::addPointer(CmObject* object)
{
    if (!object)
        return;
    objects.append(new FPresetPointer(object, this));
    object->release();
}

// A part read or restored: kept itself by a copy, pointed at otherwise. The
// caller's reference is taken over.
void FMultiPreset::appendPart(CmObject* object)
{
    if (copy)
        objects.append(object);
    else
        addPointer(object);
}

CmObject* FMultiPreset::getObjectAt(int32 position) const
{
    return partObject(objects.at(position));
}

bool FMultiPreset::getChangedObjects(CmContainer& out)
{
    if (changedObjects.isEmpty())
        return false;
    out.addAll(changedObjects);
    return true;
}

void FMultiPreset::replaceObjects(CmObject* source, CmObject* exceptOwner)
{
    if (copy || !source || !source->isKindOf("FMultiPreset"))
        return;
    auto* other = static_cast<FMultiPreset*>(source);
    if (other->objects.getCount() != objects.getCount())
        return;
    FPresetPointerList* targets = FPresetPointerList::registry();
    for (int32 i = 0; i < objects.getCount(); ++i) {
        CmObject* part = other->partObject(other->objects.at(i));
        auto* pointer = static_cast<FPresetPointer*>(objects.at(i));
        CmObject* target = pointer->getObject();
        if (!target || !part)
            continue;
        if (target->isKindOf("FMultiPreset"))
            static_cast<FMultiPreset*>(target)->replaceObjects(part, this);
        else
            targets->replaceObject(target, part, this);
    }
    CmLinkedList owners;
    CmLinkedListIterator walk(targets);
    while (CmObject* element = walk.next()) {
        auto* pointer = static_cast<FPresetPointer*>(element);
        if (pointer->getObject() == this && pointer->getOwner() && pointer->getOwner() != exceptOwner)
            owners.append(pointer->getOwner());
    }
    CmLinkedListIterator tell(&owners);
    while (CmObject* owner = tell.next())
        owner->update(this, 1);
}

void FMultiPreset::replaceAt(int32 position, CmObject* newObject)
{
    auto* pointer = static_cast<FPresetPointer*>(objects.at(position));
    if (!pointer || copy) {
        if (newObject)
            newObject->release();
        return;
    }
    pointer->replaceObject(newObject, nullptr);
    if (newObject)
        newObject->release();
    changed(1);
}

bool FMultiPreset::isEqual(const CmObject* other) const
{
    if (!other || !other->isA(getClassName()))
        return false;
    auto* multi = static_cast<const FMultiPreset*>(other);
    if (multi->objects.getCount() != objects.getCount())
        return false;
    for (int32 i = 0; i < objects.getCount(); ++i) {
        CmObject* mine = partObject(objects.at(i));
        CmObject* theirs = multi->partObject(multi->objects.at(i));
        if (mine != theirs && (!mine || !theirs || !mine->isEqual(theirs)))
            return false;
    }
    return true;
}

void FMultiPreset::onChanged(int32 message)
{
    CmObject::onChanged(message);
    changedObjects.removeAll();
}

void FMultiPreset::update(CmObject* subject, int32 message)
{
    (void)message;
    if (subject && !changedObjects.contains(subject))
        changedObjects.append(subject);
    deferChanged(1);
}

// ---- binary form ----

bool FMultiPreset::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    int16 copyFlag = 0;
    int32 count = 0;
    if (!stream || !stream->readInt16(copyFlag) || !stream->readInt32(count)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    copy = copyFlag != 0;
    // Each entry takes at least four bytes: a count the data cannot hold
    // ends where the entries give out.
    for (int32 i = 0; i < count && archive.getError() == FArchive::kNoError; ++i) {
        CmObject* object = archive.readObject("CmObject");
        if (object)
            appendPart(object);
    }
    return archive.getError() == FArchive::kNoError;
}

bool FMultiPreset::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !stream->writeInt16(copy ? 1 : 0) || !stream->writeInt32(objects.getCount())) {
        archive.setError(FArchive::kStreamFailed);
        return false;
    }
    CmLinkedListIterator walk(&objects);
    while (CmObject* element = walk.next())
        if (!archive.writeObject(partObject(element)))
            return false;
    return archive.getError() == FArchive::kNoError;
}

// ---- attribute form ----

bool FMultiPreset::storeAttributes(FAttributes& attributes)
{
    attributes.setInt("IsCopy", copy ? 1 : 0);
    CmLinkedListIterator walk(&objects);
    while (CmObject* element = walk.next())
        if (CmObject* part = partObject(element))
            attributes.appendObject("Objects", part, false);
    return true;
}

bool FMultiPreset::restoreAttributes(FAttributes& attributes)
{
    int64 copyFlag = 0;
    if (!attributes.getInt("IsCopy", copyFlag))
        return false;
    objects.removeAll();
    changedObjects.removeAll();
    copy = copyFlag != 0;
    const int32 count = attributes.countList("Objects");
    attributes.resetList("Objects");
    for (int32 i = 0; i < count; ++i)
        if (CmObject* object = attributes.nextObject("Objects", "CmObject"))
            appendPart(object);
    return true;
}
