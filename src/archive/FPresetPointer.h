#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

class FArchive;

// A registered reference to the object presets are applied to (the target),
// with an owner (not retained) that hears about changes of the target. A
// pointer with a target holds one reference to it and is entered in the
// global target registry (FPresetPointerList::registry()); through it a
// change of the target reaches the owners of every pointer to it, and
// replaceObject puts a new object in place of the target in all of them.
// Change the target only with setObject. Main thread only.
class FPresetPointer : public CmObject
{
    CM_REGISTERED_CLASS(FPresetPointer, CmObject)

public:
    FPresetPointer() = default;
    // The owner is stored, then setObject(object) (one reference taken).
    FPresetPointer(CmObject* object, CmObject* owner);
    // The same owner and target, registered with its own reference.
    FPresetPointer(const FPresetPointer& other);
    FPresetPointer& operator=(const FPresetPointer&) = delete;
    // Clears the target.
    ~FPresetPointer() override;

    CmObject* getObject() const { return object; }
    CmObject* getOwner() const { return owner; }
    void setObject(CmObject* newObject);
    void setObjectAndOwner(CmObject* newObject, CmObject* newOwner);
    // Applies the new object to the target everywhere (through a
    // multi-preset's parts when the target is one); the except owner is not
    // told.
    void replaceObject(CmObject* newObject, CmObject* exceptOwner);

    // The target in the shared form; true when the archive reports no error.
    bool writeObjectTo(FArchive& archive);
    bool readObjectFrom(FArchive& archive, const char* className);

    // "Preset": the target, when there is one.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    friend class FPresetPointerList;

    CmObject* object = nullptr;
    CmObject* owner = nullptr;
};

// The target registry: every pointer that has a target, not retained. It is
// a dependent of each target while a pointer refers to it and passes the
// target's changes to those pointers' owners. One instance serves the whole
// program (registry()). Main thread only.
class FPresetPointerList : public CmLinkedList
{
    CM_REGISTERED_CLASS(FPresetPointerList, CmLinkedList)

public:
    FPresetPointerList();
    ~FPresetPointerList() override;

    // The one registry, built on first use and kept until process exit.
    static FPresetPointerList* registry();

    void addPointer(FPresetPointer* pointer);
    void removePointer(FPresetPointer* pointer);
    // Depends on the pointer's target unless another registered pointer
    // already has the same target (and undoes that, respectively).
    void watchObject(FPresetPointer* pointer);
    void unwatchObject(FPresetPointer* pointer);
    // Every pointer to oldObject gets newObject; the owners (but the except
    // owner) are told with update(newObject, 1). A null newObject leaves
    // those pointers without target, out of the registry.
    void replaceObject(CmObject* oldObject, CmObject* newObject, CmObject* exceptOwner);

    void update(CmObject* subject, int32 message) override;

    // True when another registered pointer than the given one has target.
    bool isWatchedByOther(const FPresetPointer* pointer, const CmObject* target) const;
};
