/*
 * Keeps an array of object pointers in compare order and searches it by halving. insertPosition
 * chooses the slot for add, and findIndex finds the start of a run of equal elements for the
 * lookups and both removals. Both searches depend on the order that add maintains.
 */
#include "containers/CmOrderedArray.h"

#include <new>

CM_REGISTER_CLASS(CmOrderedArray, CmContainer, 0);

CmOrderedArray::CmOrderedArray(int32 capacity, int32 growthStep) : CmObjectArrayCore(capacity, growthStep) {}

CmOrderedArray::CmOrderedArray(const CmOrderedArray& other) : CmObjectArrayCore(other)
{
    copyFrom(other);
}

CmOrderedArray::CmOrderedArray(const CmContainer& other) : CmObjectArrayCore(other.getCount(), 0)
{
    copyFrom(other);
}

CmOrderedArray& CmOrderedArray::operator=(const CmOrderedArray& other)
{
    assignFrom(other);
    return *this;
}

CmObject* CmOrderedArray::clone() const
{
    return cloneAs<CmOrderedArray>();
}

int32 CmOrderedArray::insertPosition(const CmObject* object) const
{
    const int32 count = slots.count;
    CmObject* const* elements = slots.elements;
    // The ends are tried first, which also makes adding already sorted input cheap: each element
    // goes straight to the back.
    if (count == 0 || object->compare(elements[0]) < 0)
        return 0;
    if (object->compare(elements[count - 1]) >= 0)
        return count;
    int32 lo = 0;
    int32 hi = count - 1;
    int32 mid = hi / 2;
    while (lo <= hi) {
        const int32 c = elements[mid]->compare(object);
        if (c == 0)
            break;
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = (lo + hi) / 2;
    }
    // The search may stop anywhere in a run of equal elements, or just below
    // the place; the new element goes after all that it is not below.
    int32 position = mid;
    // Adding 3 to 1, 3, 3, 5, 7 stops the search at index 2, and this walk moves on to 3. Adding 4
    // to 1, 3, 5, 7 ends it at index 1, one below the place, and the walk gives 2.
    while (position < count && object->compare(elements[position]) >= 0)
        ++position;
    return position;
}

bool CmOrderedArray::add(CmObject* object)
{
    // The object is taken only once it has a slot, so a refused insert leaves its ownership as it
    // was.
    if (!object || !slots.insert(insertPosition(object), object, sizeWord))
        return false;
    takeElement(object);
    return true;
}

int32 CmOrderedArray::findIndex(const CmObject* object) const
{
    const int32 count = slots.count;
    if (!object || count == 0)
        return -1;
    // Two elements are not worth a search, and isEqual is the stricter test.
    if (count < 3)
        return slots.indexOfEqual(object);
    CmObject* const* elements = slots.elements;
    int32 lo = 0;
    int32 hi = count - 1;
    int32 mid = hi / 2;
    while (lo <= hi) {
        const int32 c = elements[mid]->compare(object);
        if (c == 0) {
            // The search can hit the middle of a run: for 3 in 1, 3, 3, 3, 5 it lands on index 2
            // and steps back to 1.
            while (mid > 0 && elements[mid - 1]->compare(object) == 0)
                --mid;
            return mid;
        }
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = (lo + hi) / 2;
    }
    return -1;
}

bool CmOrderedArray::removeFromRun(const CmObject* object, bool byIdentity)
{
    const int32 run = findIndex(object);
    if (run < 0)
        return false;
    // A compare of zero only locates the run; the element to remove is then picked from there on
    // by address or by isEqual.
    const int32 index = byIdentity ? slots.indexOf(object, run) : slots.indexOfEqual(object, run);
    return removeAt(index);
}

bool CmOrderedArray::remove(CmObject* object)
{
    return removeFromRun(object, false);
}

bool CmOrderedArray::removeObject(CmObject* object)
{
    return removeFromRun(object, true);
}

CmObject* CmOrderedArray::findEqual(const CmObject* object) const
{
    return slots.at(findIndex(object));
}

bool CmOrderedArray::containsEqual(const CmObject* object) const
{
    return findIndex(object) >= 0;
}

CmIterator* CmOrderedArray::newIterator() const
{
    return new (std::nothrow) CmOrderedArrayIterator(this);
}
