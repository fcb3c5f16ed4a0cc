#pragma once
#include "containers/CmLinkedList.h"
#include "core/CmObject.h"

// Several preset targets captured and restored as one preset. A referring
// multi-preset holds one FPresetPointer per target (owned by it, with itself
// as owner) and hears their changes: during one change delivery its
// dependents ask getChangedObjects which targets changed. Its copy (clone)
// holds clones of the targets and has the copy flag set; applying a copy to
// a referring multi-preset (replaceObjects) replaces its targets part by
// part. Main thread only.
class FMultiPreset : public CmObject
{
    CM_REGISTERED_CLASS(FMultiPreset, CmObject)

public:
    // Empty and referring.
    FMultiPreset();
    // A copy: clones of the other's objects (or targets), copy flag set.
    FMultiPreset(const FMultiPreset& other);
    FMultiPreset& operator=(const FMultiPreset&) = delete;
    ~FMultiPreset() override;

    bool isCopy() const { return copy; }
    int32 countObjects() const { return objects.getCount(); }
    // A new pointer to the object; the caller's reference is dropped.
    void addPointer(CmObject* object);
    // The target at the position (referring) or the object (copy); lent.
    CmObject* getObjectAt(int32 position) const;
    // Adds the changed targets to out (addAll); false when there are none.
    bool getChangedObjects(CmContainer& out);
    // Applies source, a multi-preset of as many parts, part by part.
    void replaceObjects(CmObject* source, CmObject* exceptOwner);
    // Puts newObject in place of the target at the position, drops the
    // caller's reference to it and announces changed(1).
    void replaceAt(int32 position, CmObject* newObject);

    bool isEqual(const CmObject* other) const override;
    void onChanged(int32 message) override;
    void update(CmObject* subject, int32 message) override;

    // Copy flag (16-bit boolean), count, objects.
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // "IsCopy" and "Objects"; restoring without "IsCopy" answers false.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

private:
    // The object a part stands for: the target of a pointer, or the part.
    CmObject* partObject(CmObject* element) const;
    void appendPart(CmObject* object);

    CmLinkedList objects;         // owned: pointers (referring) or objects (copy)
    CmLinkedList changedObjects;  // not owned
    bool copy = false;
};
