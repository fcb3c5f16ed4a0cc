#pragma once
#include "containers/CmArray.h"
#include "containers/CmContainer.h"

// A pointer array kept sorted by the elements' own compare: add finds the
// place by binary search and puts the element after every element equal to
// it, so equal elements keep the order they were added in. The array never
// re-sorts: an element whose order key changes while it is held breaks the
// order, and with it the searches. Growth, capacity and refusals are those of
// CmArray; elements are taken and released by the ownership mode (see
// CmContainer). No locks: one owner.
class CmOrderedArray : public CmObjectArrayCore
{
    CM_REGISTERED_CLASS(CmOrderedArray, CmContainer)

public:
    explicit CmOrderedArray(int32 capacity = 0, int32 growthStep = 10);
    CmOrderedArray(const CmOrderedArray& other);
    // The other's elements sorted; cannot grow: capacity = its count, step 0.
    explicit CmOrderedArray(const CmContainer& other);
    CmOrderedArray& operator=(const CmOrderedArray& other);

    bool add(CmObject* object) override;
    // Removes the first element from the run that compares equal to object
    // whose isEqual with it is true.
    bool remove(CmObject* object) override;
    // Removes this very object, found from the run that compares equal to it.
    bool removeObject(CmObject* object);

    CmObject* findEqual(const CmObject* object) const override;
    bool containsEqual(const CmObject* object) const override;
    CmIterator* newIterator() const override;

    // By binary search from three elements on: the first of the run that
    // compares equal, whether or not its isEqual agrees; by isEqual below
    // that. Called on a (non-const) CmOrderedArray this one answers; through
    // the container interface, or on a const array, the generic walk does.
    using CmContainer::indexOfEqual;
    int32 indexOfEqual(const CmObject* object) { return findIndex(object); }

private:
    friend class CmOrderedArrayIterator;

    int32 findIndex(const CmObject* object) const;
    int32 insertPosition(const CmObject* object) const;
    bool removeFromRun(const CmObject* object, bool byIdentity);
};

class CmOrderedArrayIterator : public CmObjectSlotIterator
{
public:
    explicit CmOrderedArrayIterator(const CmOrderedArray* array) : CmObjectSlotIterator(&array->slots) {}
};
