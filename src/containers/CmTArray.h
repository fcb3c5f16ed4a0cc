#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <new>
#include <utility>

#include "containers/CmTContainer.h"

template <typename T>
class CmTArrayIterator;

// Growable array of T values in one block: add appends, at and the iterator
// reach elements by index, searches are linear scans with T's ==. The block
// grows by a fixed `delta` slots (10 by default; 0 makes the array fixed-size),
// so filling n elements costs about n*n/delta copies: pick a larger delta or
// construct with the capacity needed. getSize is the capacity, getCount the
// number of elements. A growing add or resize replaces the block and with it
// every reference into it; add and resize answer false, with the array
// unchanged, when the block is full and cannot grow. No locks: one owner.
template <typename T>
class CmTArray : public CmTContainer<T>
{
public:
    using CmTContainer<T>::at;
    using CmTContainer<T>::findEqual;

    explicit CmTArray(int32 capacity = 0, int32 delta = 10)
        // A negative step would never make room, so it counts as a fixed size.
        : delta(delta < 0 ? 0 : delta), count(0), elements(nullptr)
    {
        if (capacity > 0) {
            elements = allocateBlock(capacity);
            if (elements)
                this->size = capacity;
        }
    }
    CmTArray(const CmTArray& other) : CmTArray(other.size, other.delta) { this->addAll(other); }
    ~CmTArray() override { delete[] elements; }

    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTArray(0, 10); }

    int32 getCount() const override { return count; }
    bool isEmpty() const override { return count == 0; }
    int32 getDelta() const { return delta; }

    bool add(const T& value) override
    {
        if (count >= this->size) {
            // value may live in the block that growing frees.
            T item(value);
            if (!grow())
                return false;
            elements[count++] = std::move(item);
            return true;
        }
        // The count is stored after the element: an element store may alias
        // the count (an int32 array), and this order lets the compiler keep it.
        const int32 slot = count;
        elements[slot] = value;
        count = slot + 1;
        return true;
    }

    // Inserts value before the element at index; index == getCount appends.
    bool insertAt(int32 index, const T& value);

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
        // By value: with equal elements stored, the first of them goes, which
        // may be an earlier one than the iterator's.
        return remove(iterator.current());
    }
    bool removeAt(int32 index) override
    {
        if (index < 0 || index >= count)
            return false;
        std::move(elements + index + 1, elements + count, elements + index);
        --count;
        return true;
    }
    // Keeps the block for reuse; old values stay in their slots until
    // overwritten or freed with the block.
    void removeAll() override { count = 0; }

    // Sets the capacity to n (0 frees the block), cutting the count when n is
    // smaller. It never adds elements.
    bool resize(int32 n);

    T& at(int32 index) override { return index >= 0 && index < count ? elements[index] : this->nullElement(); }
    T& findEqual(const T& value) override
    {
        for (int32 i = 0; i < count; ++i)
            if (elements[i] == value)
                return elements[i];
        return this->nullElement();
    }
    bool containsEqual(const T& value) const override
    {
        for (int32 i = 0; i < count; ++i)
            if (elements[i] == value)
                return true;
        return false;
    }
    int32 countEqual(const T& value) const override
    {
        int32 equal = 0;
        for (int32 i = 0; i < count; ++i)
            if (elements[i] == value)
                ++equal;
        return equal;
    }

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTArrayIterator<T>(this); }

private:
    friend class CmTArrayIterator<T>;

    // Plain types are left as the allocator gives them: slots at and above the
    // count are never read.
    static T* allocateBlock(int32 n) { return new (std::nothrow) T[std::size_t(n)]; }
    bool grow()
    {
        if (delta == 0 || this->size > INT32_MAX - delta)
            return false;
        return resize(this->size + delta);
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

// Walks a CmTArray by index. It reads the array's count afresh on every call,
// so after an insertion or removal it names whatever element then stands at
// its index.
template <typename T>
class CmTArrayIterator : public CmTIterator<T>
{
public:
    explicit CmTArrayIterator(CmTArray<T>* walked) : CmTIterator<T>(walked), array(walked), index(0) {}

    bool isDone() const override { return index < 0 || index >= array->count; }
    T& next() override { return isDone() ? array->nullElement() : array->elements[index++]; }
    T& previous() override { return isDone() ? array->nullElement() : array->elements[index--]; }
    T& current() override { return isDone() ? array->nullElement() : array->elements[index]; }
    void first() override { index = 0; }
    void last() override { index = array->count - 1; }

private:
    CmTArray<T>* array;
    int32 index;
};

template <typename T>
bool CmTArray<T>::resize(int32 n)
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
        // The old block is freed right after, so its values may be moved out.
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
bool CmTArray<T>::insertAt(int32 index, const T& value)
{
    if (index < 0 || index > count)
        return false;
    if (count >= this->size || ownsAddress(&value)) {
        // value may live in the block that growing frees, or in a slot that
        // the shift below overwrites.
        T item(value);
        if (count >= this->size && !grow())
            return false;
        std::move_backward(elements + index, elements + count, elements + count + 1);
        elements[index] = std::move(item);
    } else {
        std::move_backward(elements + index, elements + count, elements + count + 1);
        elements[index] = value;
    }
    ++count;
    return true;
}
