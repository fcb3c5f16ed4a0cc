#pragma once
#include <new>

#include "containers/CmContainer.h"
#include "containers/CmTArrayBlock.h"

// The slots behind CmArray and CmOrderedArray: the array block over CmObject
// pointers (growth step, count, slots; the capacity is the container's size
// word) with the walks both arrays share. It never touches a reference count:
// the array that holds it takes and releases its elements by its mode.
class CmObjectSlots : public CmTArrayBlock<CmObject*>
{
public:
    using CmTArrayBlock<CmObject*>::CmTArrayBlock;

    CmObject* at(int32 index) const { return index >= 0 && index < count ? elements[index] : nullptr; }
    // The first slot from `from` on holding this very object; -1 for null or
    // absent.
    int32 indexOf(const CmObject* object, int32 from = 0) const;
    // The first slot holding the iterator's current element; -1 when none.
    int32 indexOfCurrent(const CmIterator* iterator) const;
    // The first index from `from` on whose element's isEqual with object is
    // true; -1 for null or none.
    int32 indexOfEqual(const CmObject* object, int32 from = 0) const;
    int32 countEqual(const CmObject* object) const;
    // Closes the gap at index and clears the slot freed at the end; answers
    // the element taken out, for the array to release, or null when the index
    // is outside 0 to count - 1.
    CmObject* takeAt(int32 index);
    // For assignment, on empty slots: the other's step and a fresh block of
    // the other's capacity (none when it cannot be had).
    void renew(int32 newCapacity, int32 step, int32& capacity);
};

// The index walk of the object arrays. It reads the count afresh on every
// call, so after an insertion or removal it stands on whatever element then
// has its index.
class CmObjectSlotIterator : public CmIterator
{
public:
    bool isDone() const override { return index < 0 || index >= slots->count; }
    CmObject* next() override { return isDone() ? nullptr : slots->elements[index++]; }
    CmObject* previous() override { return isDone() ? nullptr : slots->elements[index--]; }
    CmObject* current() const override { return isDone() ? nullptr : slots->elements[index]; }
    void first() override { index = 0; }
    void last() override { index = slots->count - 1; }

protected:
    explicit CmObjectSlotIterator(const CmObjectSlots* walked) : slots(walked), index(0) {}

private:
    const CmObjectSlots* slots;
    int32 index;
};

// What CmArray and CmOrderedArray do alike over their slots: construction,
// assignment and clone (capacity and growth step as the source's), the
// count, at, countEqual, and removal by index, by iterator or of everything,
// releasing by the mode. Each array keeps its insertion and its searches,
// which is where they differ: the ordered one keeps its order and searches
// by compare. Not a registered class: both arrays' registered parent stays
// CmContainer.
class CmObjectArrayCore : public CmContainer
{
public:
    int32 getCount() const override { return slots.count; }
    bool isEmpty() const override { return slots.count == 0; }
    int32 getDelta() const { return slots.delta; }

    bool removeCurrent(CmIterator* iterator) override { return removeAt(slots.indexOfCurrent(iterator)); }
    bool removeAt(int32 index) override;
    void removeAll() override;

    CmObject* at(int32 index) const override { return slots.at(index); }
    int32 countEqual(const CmObject* object) const override { return slots.countEqual(object); }
    int32 indexOfCurrent(const CmIterator* iterator) const { return slots.indexOfCurrent(iterator); }

protected:
    CmObjectArrayCore(int32 capacity, int32 growthStep) : slots(capacity, growthStep, sizeWord) {}
    // The other's capacity and step; the array's own constructor copies the
    // elements, since only it knows how it adds them.
    CmObjectArrayCore(const CmObjectArrayCore& other)
        : CmContainer(other), slots(other.sizeWord, other.slots.delta, sizeWord)
    {
    }
    CmObjectArrayCore& operator=(const CmObjectArrayCore&) = delete;
    ~CmObjectArrayCore() override { CmObjectArrayCore::removeAll(); }

    // Empties this array, takes the other's capacity and step, then copies
    // its elements by this array's mode.
    void assignFrom(const CmObjectArrayCore& other);
    // A new array of kind A with this one's capacity and step, holding what
    // copyFrom gives it.
    template <typename A>
    CmObject* cloneAs() const
    {
        auto* copy = new (std::nothrow) A(sizeWord, slots.delta);
        if (copy)
            copy->copyFrom(*this);
        return copy;
    }

    CmObjectSlots slots;
};

// A growable array of CmObject pointers addressed by index. When full, an
// insertion grows it by the growth step; a step of 0 makes it fixed-size, and
// a full fixed-size array or a failed allocation refuses the insertion with
// false and leaves the array as it was. getSize answers the capacity,
// getCount the elements held. Elements are taken and released by the
// ownership mode (see CmContainer); remove and contains match by identity,
// the searches through the stored element's isEqual. No locks: one owner.
class CmArray : public CmObjectArrayCore
{
    CM_REGISTERED_CLASS(CmArray, CmContainer)

public:
    explicit CmArray(int32 capacity = 0, int32 growthStep = 10);
    CmArray(const CmArray& other);
    // Holds the other's elements and cannot grow: capacity = its count, step 0.
    explicit CmArray(const CmContainer& other);
    CmArray& operator=(const CmArray& other);

    bool add(CmObject* object) override;
    // 0 <= index <= count; count appends.
    bool insertAt(int32 index, CmObject* object);
    // Before the first element it compares below (an object equal to the
    // first element goes before it, one equal to the last after it).
    bool addSorted(CmObject* object);
    bool replaceAt(int32 index, CmObject* object);

    bool remove(CmObject* object) override;

    CmObject* findEqual(const CmObject* object) const override;
    bool containsEqual(const CmObject* object) const override;
    bool contains(const CmObject* object) const override;
    CmIterator* newIterator() const override;

    int32 indexOf(const CmObject* object) const { return slots.indexOf(object); }
    // Asks each stored element's isEqual. Called on a (non-const) CmArray this
    // one answers; through the container interface, or on a const array, the
    // generic search that asks the argument does.
    using CmContainer::indexOfEqual;
    int32 indexOfEqual(const CmObject* object) { return slots.indexOfEqual(object); }

    // false when either index is outside 0 to count - 1.
    bool swap(int32 first, int32 second);
    // By the elements' compare; not stable.
    void sort();

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;

private:
    friend class CmArrayIterator;
};

class CmArrayIterator : public CmObjectSlotIterator
{
public:
    explicit CmArrayIterator(const CmArray* array) : CmObjectSlotIterator(&array->slots) {}
};
