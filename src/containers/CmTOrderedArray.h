#pragma once
#include <new>

#include "containers/CmTArrayBlock.h"
#include "containers/CmTContainer.h"

template <typename T>
class CmTOrderedArrayIterator;

// Growable array of T values kept in ascending order by T's < (with == for
// equal keys, which must agree with <: equal exactly when neither is less).
// add inserts after every equal element, so equal elements stay in the order
// they were added; findEqual, containsEqual and indexOfEqual are binary
// searches that answer the first of an equal run. Growth, capacity and
// out-of-range answers are those of CmTArray. Changing an element's key in
// place through a reference breaks the order and with it every search.
// No locks: one owner.
template <typename T>
class CmTOrderedArray : public CmTContainer<T>
{
public:
    explicit CmTOrderedArray(int32 capacity = 0, int32 delta = 10) : block(capacity, delta, this->size) {}
    CmTOrderedArray(const CmTOrderedArray& other) : CmTOrderedArray(other.size, other.block.delta)
    {
        this->addAll(other);
    }

    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTOrderedArray(0, 10); }

    int32 getCount() const override { return block.count; }
    bool isEmpty() const override { return block.count == 0; }
    int32 getDelta() const { return block.delta; }

    bool add(const T& value) override { return block.insert(insertPosition(value), value, this->size); }
    // Linear, from the lowest index: the first equal element goes.
    bool remove(const T& value) override
    {
        const int32 index = block.indexOf(value);
        return index >= 0 && removeAt(index);
    }
    // By value: the first equal element goes, not necessarily the iterator's.
    bool removeCurrent(CmTIterator<T>& iterator) override { return this->removeCurrentValue(iterator); }
    bool removeAt(int32 index) override { return block.removeAt(index); }
    // Keeps the block for reuse.
    void removeAll() override { block.count = 0; }

    // Sets the capacity to n (0 frees the block), dropping the largest elements
    // when n is below the count.
    bool resize(int32 n)
    {
        // Emptying goes through removeAll, as for CmTArray.
        if (n == 0)
            removeAll();
        return block.resize(n, this->size);
    }

    // The index at which add would put value: after every element equal to it.
    int32 insertPosition(const T& value) const;
    // The index of the first element equal to value, -1 when there is none.
    int32 indexOfEqual(const T& value) const;

    int32 countEqual(const T& value) const override { return block.countEqual(value); }

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTOrderedArrayIterator<T>(this); }

protected:
    T* elementAt(int32 index) const override { return block.elementAt(index); }
    T* firstEqual(const T& value) const override { return block.elementAt(indexOfEqual(value)); }

private:
    friend class CmTOrderedArrayIterator<T>;

    // Shared with CmTArray, including its byte moves for trivially copyable T.
    CmTArrayBlock<T> block;
};

// Walks a CmTOrderedArray by index, in ascending order; it behaves exactly as
// the CmTArray iterator.
template <typename T>
class CmTOrderedArrayIterator : public CmTArrayBlockIterator<T>
{
public:
    explicit CmTOrderedArrayIterator(CmTOrderedArray<T>* walked) : CmTArrayBlockIterator<T>(walked, &walked->block) {}
};

template <typename T>
int32 CmTOrderedArray<T>::insertPosition(const T& value) const
{
    const T* elements = block.elements;
    const int32 count = block.count;
    // Appending in order, or below everything, costs no search.
    if (count == 0 || value < elements[0])
        return 0;
    if (!(value < elements[count - 1]))
        return count;
    // The first element greater than value. One bisection finds it directly,
    // where meeting an equal element first and then stepping over its run
    // would cost time in the length of the run.
    int32 lo = 1;
    int32 hi = count - 1;  // elements[hi] is greater than value
    while (lo < hi) {
        const int32 mid = lo + (hi - lo) / 2;
        if (value < elements[mid])
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

template <typename T>
int32 CmTOrderedArray<T>::indexOfEqual(const T& value) const
{
    const T* elements = block.elements;
    const int32 count = block.count;
    // The first element not less than value; it starts the run of equal
    // elements when there is one. As above, this avoids stepping back over
    // a long run.
    int32 lo = 0;
    int32 hi = count;
    while (lo < hi) {
        const int32 mid = lo + (hi - lo) / 2;
        if (elements[mid] < value)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < count && elements[lo] == value ? lo : -1;
}
