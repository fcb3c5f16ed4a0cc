#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "containers/CmTContainer.h"

template <typename T>
class CmTOrderedArrayIterator;

// Growable array of T values kept in ascending order by T's < (with == for
// equal keys, which must agree with <: equal exactly when neither is less). add inserts after every equal element,
// so equal elements stay in the order they were added; findEqual, containsEqual
// and indexOfEqual are binary searches that answer the first of an equal run.
// Growth, capacity and out-of-range answers are those of CmTArray. Changing an
// element's key in place through a reference breaks the order and with it
// every search. No locks: one owner.
template <typename T>
class CmTOrderedArray : public CmTContainer<T>
{
public:
    using CmTContainer<T>::at;
    using CmTContainer<T>::findEqual;

    explicit CmTOrderedArray(int32 capacity = 0, int32 delta = 10)
        // A negative step would never make room, so it counts as a fixed size.
        : delta(delta < 0 ? 0 : delta), count(0), elements(nullptr)
    {
        if (capacity > 0) {
            elements = allocateBlock(capacity);
            if (elements)
                this->size = capacity;
        }
    }
    CmTOrderedArray(const CmTOrderedArray& other) : CmTOrderedArray(other.size, other.delta) { this->addAll(other); }
    ~CmTOrderedArray() override { delete[] elements; }

    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTOrderedArray(0, 10); }

    int32 getCount() const override { return count; }
    bool isEmpty() const override { return count == 0; }
    int32 getDelta() const { return delta; }

    bool add(const T& value) override;
    bool remove(const T& value) override
    {
        for (int32 i = 0; i < count; ++i)
            if (elements[i] == value)
                return removeAt(i);
        return false;
    }
    bool removeCurrent(CmTIterator<T>& iterator) override
    {
        // A done iterator names no element; passing on the null element it
        // answers would remove some stored value that happens to equal it.
        if (iterator.getContainer() != this || iterator.isDone())
            return false;
        // By value: the first equal element goes, not necessarily the iterator's.
        return remove(iterator.current());
    }
    bool removeAt(int32 index) override
    {
        if (index < 0 || index >= count)
            return false;
        shiftDown(index);
        --count;
        return true;
    }
    // Keeps the block for reuse.
    void removeAll() override { count = 0; }

    // Sets the capacity to n (0 frees the block), dropping the largest elements
    // when n is below the count.
    bool resize(int32 n);

    // The index at which add would put value: after every element equal to it.
    int32 insertPosition(const T& value) const;
    // The index of the first element equal to value, -1 when there is none.
    int32 indexOfEqual(const T& value) const;

    T& at(int32 index) override { return index >= 0 && index < count ? elements[index] : this->nullElement(); }
    T& findEqual(const T& value) override
    {
        const int32 index = indexOfEqual(value);
        return index >= 0 ? elements[index] : this->nullElement();
    }
    bool containsEqual(const T& value) const override { return indexOfEqual(value) >= 0; }
    int32 countEqual(const T& value) const override
    {
        int32 equal = 0;
        for (int32 i = 0; i < count; ++i)
            if (elements[i] == value)
                ++equal;
        return equal;
    }

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTOrderedArrayIterator<T>(this); }

private:
    friend class CmTOrderedArrayIterator<T>;

    // Elements of plain record types move as bytes, in one block move; any
    // other type moves by assignment, in the order that never overwrites an
    // element before it has moved, which has the same effect.
    static constexpr bool byBytes = std::is_trivially_copyable_v<T>;

    static T* allocateBlock(int32 n) { return new (std::nothrow) T[std::size_t(n)]; }
    void shiftUp(int32 from)
    {
        if constexpr (byBytes)
            std::memmove(static_cast<void*>(elements + from + 1), static_cast<const void*>(elements + from),
                         sizeof(T) * std::size_t(count - from));
        else
            std::move_backward(elements + from, elements + count, elements + count + 1);
    }
    void shiftDown(int32 index)
    {
        if constexpr (byBytes)
            std::memmove(static_cast<void*>(elements + index), static_cast<const void*>(elements + index + 1),
                         sizeof(T) * std::size_t(count - index - 1));
        else
            std::move(elements + index + 1, elements + count, elements + index);
    }
    bool ownsAddress(const T* value) const
    {
        std::less<const T*> before;
        return !before(value, elements) && before(value, elements + this->size);
    }

    int32 delta;
    int32 count;
    T* elements;
};

// Walks a CmTOrderedArray by index, in ascending order; it behaves exactly as
// the CmTArray iterator.
template <typename T>
class CmTOrderedArrayIterator : public CmTIterator<T>
{
public:
    explicit CmTOrderedArrayIterator(CmTOrderedArray<T>* walked) : CmTIterator<T>(walked), array(walked), index(0) {}

    bool isDone() const override { return index < 0 || index >= array->count; }
    T& next() override { return isDone() ? array->nullElement() : array->elements[index++]; }
    T& previous() override { return isDone() ? array->nullElement() : array->elements[index--]; }
    T& current() override { return isDone() ? array->nullElement() : array->elements[index]; }
    void first() override { index = 0; }
    void last() override { index = array->count - 1; }

private:
    CmTOrderedArray<T>* array;
    int32 index;
};

template <typename T>
bool CmTOrderedArray<T>::resize(int32 n)
{
    if (n < 0)
        return false;
    T* block = nullptr;
    if (n != 0) {
        block = allocateBlock(n);
        if (!block)
            return false;
        if (count > n)
            count = n;
        if constexpr (byBytes) {
            if (count > 0)  // an array without a block has no source to copy from
                std::memcpy(static_cast<void*>(block), static_cast<const void*>(elements),
                            sizeof(T) * std::size_t(count));
        } else
            std::move(elements, elements + count, block);
    } else {
        removeAll();
    }
    delete[] elements;
    elements = block;
    this->size = n;
    return true;
}

template <typename T>
int32 CmTOrderedArray<T>::insertPosition(const T& value) const
{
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

template <typename T>
bool CmTOrderedArray<T>::add(const T& value)
{
    const bool full = count >= this->size;
    if (full || ownsAddress(&value)) {
        // value may live in the block that growing frees, or in a slot that
        // the shift below overwrites.
        T item(value);
        if (full && (delta == 0 || this->size > INT32_MAX - delta || !resize(this->size + delta)))
            return false;
        const int32 position = insertPosition(item);
        shiftUp(position);
        elements[position] = std::move(item);
        ++count;
        return true;
    }
    const int32 position = insertPosition(value);
    shiftUp(position);
    elements[position] = value;
    ++count;
    return true;
}
