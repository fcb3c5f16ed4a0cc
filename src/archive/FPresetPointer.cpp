/*
 * Lets many pointers share a target and keeps their owners informed of its changes. A pointer that
 * gains a target takes a reference and enters the registry, which becomes a dependent of that
 * target once, however many pointers share it. A change then arrives at the registry's update and
 * is passed to the owners. Replacing a target rewrites the registered pointers in place and tells
 * their owners afterwards. The registry keeps plain addresses, so a pointer must leave it before
 * it dies.
 */
#include "archive/FPresetPointer.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FMultiPreset.h"

CM_REGISTER_CLASS(FPresetPointerList, CmLinkedList, 0);
CM_REGISTER_CLASS(FPresetPointer, CmObject, 0);

// ---- the target registry ----

FPresetPointerList::FPresetPointerList()
{
    // An owning registry would keep its pointers alive, and their destructors, which take them out
    // of it, would not run.
    setOwnership(kNotOwned);
}

FPresetPointerList::~FPresetPointerList() = default;

CmObject* FPresetPointerList::clone() const
{
    // The copy is empty on purpose of use: pointers enter and leave the list that registry()
    // answers, not a clone.
    return new FPresetPointerList;
}

FPresetPointerList* FPresetPointerList::registry()
{
    // Built on first use so that pointers made by other units' static
    // initialisers find it; never destroyed, since static pointers may
    // still leave it while the program ends.
    static FPresetPointerList* const theRegistry = new FPresetPointerList;
    return theRegistry;
}

bool FPresetPointerList::isWatchedByOther(const FPresetPointer* pointer, const CmObject* target) const
{
    CmLinkedListIterator walk(this);
    while (CmObject* element = walk.next()) {
        auto* other = static_cast<FPresetPointer*>(element);
        // The given pointer is skipped, so the answer is the same whether or not it is in the list
        // at the moment.
        if (other != pointer && other->object == target)
            return true;
    }
    return false;
}

void FPresetPointerList::watchObject(FPresetPointer* pointer)
{
    // With pointers A and B on one target, A adds the dependency and B finds A and adds nothing.
    // When A leaves, B still holds it; when B leaves, it is removed.
    if (pointer && pointer->object && !isWatchedByOther(pointer, pointer->object))
        pointer->object->addDependent(this);
}

void FPresetPointerList::unwatchObject(FPresetPointer* pointer)
{
    if (pointer && pointer->object && !isWatchedByOther(pointer, pointer->object))
        pointer->object->removeDependent(this);
}

void FPresetPointerList::addPointer(FPresetPointer* pointer)
{
    if (!pointer)
        return;
    watchObject(pointer);
    append(pointer);
}

void FPresetPointerList::removePointer(FPresetPointer* pointer)
{
    // The pointer's object must still be set here, because unwatchObject reads it. A pointer that
    // was not in the list changes no dependency.
    if (pointer && remove(pointer))
        unwatchObject(pointer);
}

void FPresetPointerList::replaceObject(CmObject* oldObject, CmObject* newObject, CmObject* exceptOwner)
{
    if (!oldObject || oldObject == newObject)
        return;
    // Done while the pointers still hold their references; the decRef calls below may drop the
    // last one.
    oldObject->removeDependent(this);
    CmLinkedList noted;  // not owned
    CmLinkedList emptied;
    CmLinkedListIterator walk(this);
    while (CmObject* element = walk.next()) {
        auto* pointer = static_cast<FPresetPointer*>(element);
        if (pointer->object != oldObject)
            continue;
        pointer->object = newObject;
        if (newObject)
            newObject->incRef();
        oldObject->decRef();
        // Owners and removals are only noted during the walk, so the list does not change under
        // the iterator and no owner hears of the new target while some pointers still have the old
        // one. An owner with two pointers is noted twice.
        if (!newObject)
            emptied.append(pointer);
        else if (pointer->owner && pointer->owner != exceptOwner)
            noted.append(pointer);
    }
    // Without a new target the pointers have none: they leave the registry,
    // as a pointer set to null does.
    CmLinkedListIterator leaving(&emptied);
    while (CmObject* element = leaving.next())
        remove(element);
    if (!newObject)
        return;
    CmLinkedListIterator tell(&noted);
    while (CmObject* element = tell.next())
        static_cast<FPresetPointer*>(element)->owner->update(newObject, 1);
    newObject->addDependent(this);
}

void FPresetPointerList::update(CmObject* subject, int32 message)
{
    // Owners may change the registry while they hear about it: collect first.
    CmLinkedList owners;
    CmLinkedListIterator walk(this);
    while (CmObject* element = walk.next()) {
        auto* pointer = static_cast<FPresetPointer*>(element);
        // Owners are collected per pointer, so one with two pointers to the subject gets the
        // message twice.
        if (pointer->object == subject && pointer->owner)
            owners.append(pointer->owner);
    }
    CmLinkedListIterator tell(&owners);
    while (CmObject* owner = tell.next())
        owner->update(subject, message);
}

// ---- pointers ----

FPresetPointer::FPresetPointer(CmObject* target, CmObject* targetOwner) : owner(targetOwner)
{
    setObject(target);
}

FPresetPointer::FPresetPointer(const FPresetPointer& other) : CmObject(other), owner(other.owner)
{
    // The new pointer's object starts as null, so this takes the first-target path: a reference of
    // its own and an entry in the registry.
    setObject(other.object);
}

FPresetPointer::~FPresetPointer()
{
    setObject(nullptr);
}

CmObject* FPresetPointer::clone() const
{
    return new FPresetPointer(*this);
}

void FPresetPointer::setObject(CmObject* newObject)
{
    // Setting the same target again, or null on null, must not touch the count or the registry
    // entry.
    if (newObject == object)
        return;
    FPresetPointerList* targets = FPresetPointerList::registry();
    if (!newObject) {  // and so object is set
        // Leaves the registry first, while object still names the target to unwatch. The member is
        // cleared before decRef, so it does not name an object that this call may destroy.
        targets->removePointer(this);
        CmObject* old = object;
        object = nullptr;
        old->decRef();
        return;
    }
    if (!object) {
        // Set before addPointer, since watchObject reads the target from the pointer.
        object = newObject;
        newObject->incRef();
        targets->addPointer(this);
        return;
    }
    // The registry entry stays when one target follows another; only the dependency moves.
    // Unwatching has to see the old target and watching the new one.
    targets->unwatchObject(this);
    object->decRef();
    object = newObject;
    object->incRef();
    targets->watchObject(this);
}

void FPresetPointer::setObjectAndOwner(CmObject* newObject, CmObject* newOwner)
{
    // No owner is told by setObject; the new owner hears of later changes through the registry.
    owner = newOwner;
    setObject(newObject);
}

void FPresetPointer::replaceObject(CmObject* newObject, CmObject* exceptOwner)
{
    if (!object)
        return;
    if (object->isKindOf("FMultiPreset"))
        static_cast<FMultiPreset*>(object)->replaceObjects(newObject, exceptOwner);
    else
        FPresetPointerList::registry()->replaceObject(object, newObject, exceptOwner);
}

bool FPresetPointer::writeObjectTo(FArchive& archive)
{
    archive.writeObject(object);
    return archive.getError() == FArchive::kNoError;
}

bool FPresetPointer::readObjectFrom(FArchive& archive, const char* className)
{
    if (CmObject* read = archive.readObject(className)) {
        setObject(read);
        // The read brings a reference and setObject takes another, so the first is given back. A
        // null read keeps the present target, and the result reports the archive's error state
        // alone.
        read->release();
    }
    return archive.getError() == FArchive::kNoError;
}

bool FPresetPointer::storeAttributes(FAttributes& attributes)
{
    attributes.setOptionalObject("Preset", object, false);
    return true;
}

bool FPresetPointer::restoreAttributes(FAttributes& attributes)
{
    // Without the key the present target stays, and the answer is still true.
    if (CmObject* read = attributes.getObject("Preset", "CmObject")) {
        setObject(read);
        read->release();
    }
    return true;
}
