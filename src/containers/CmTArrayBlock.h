#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "containers/CmTContainer.h"

// The block of slots behind CmTArray and CmTOrderedArray, for their use only:
// growth step, count and slots, and what both arrays do with them (grow,
// resize, shift elements up or down, scan linearly). It is not a container:
// the array holds it as a member and answers misses with its own null element.
// The capacity is the array's size word, which getSize answers, so the array
// hands it to every call that reads or changes it (a reference kept in the
// block would stop the compiler keeping the array in registers). Callers check
// insertion positions. Slots at and above the count are never read. No locks.
template <typename T>
class CmTArrayBlock
{
public:
    // capacity is the array's size word, still 0.
    CmTArrayBlock(int32 initialCapacity, int32 step, int32& capacity)
        // A negative step would never make room, so it counts as a fixed size.
        : delta(step < 0 ? 0 : step), count(0), elements(nullptr)
    {
        if (initialCapacity > 0) {
            elements = allocate(initialCapacity);
            if (elements)
                capacity = initialCapacity;
        }
    }
    CmTArrayBlock(const CmTArrayBlock&) = delete;
    CmTArrayBlock& operator=(const CmTArrayBlock&) = delete;
    ~CmTArrayBlock() { delete[] elements; }

    // Puts a copy of value after the last element, growing when full.
    bool append(const T& value, int32& capacity)
    {
        if (count >= capacity) {
            // value may live in the block that growing frees.
            T item(value);
            if (!grow(capacity))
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

    // Puts a copy of value at position (0 to count), moving the elements from
    // there up by one slot, growing first when full.
    bool insert(int32 position, const T& value, int32& capacity)
    {
        const bool full = count >= capacity;
        if (full || ownsAddress(&value, capacity)) {
            // value may live in the block that growing frees, or in a slot that
            // the shift below overwrites.
            T item(value);
            if (full && !grow(capacity))
                return false;
            shiftUp(position);
            elements[position] = std::move(item);
        } else {
            shiftUp(position);
            elements[position] = value;
        }
        ++count;
        return true;
    }

    // Closes the gap at index; the last slot keeps a stale copy.
    bool removeAt(int32 index)
    {
        if (index < 0 || index >= count)
            return false;
        shiftDown(index);
        --count;
        return true;
    }

    // Replaces the block by one of n slots (none for 0), cutting the count to n.
    bool resize(int32 n, int32& capacity);

    // The element at index, null outside 0 to count - 1.
    T* elementAt(int32 index) const { return index >= 0 && index < count ? elements + index : nullptr; }
    // The index of the first element equal to value, -1 when there is none.
    int32 indexOf(const T& value) const
    {
        for (int32 i = 0; i < count; ++i)
            if (elements[i] == value)
                return i;
        return -1;
    }
    int32 countEqual(const T& value) const
    {
        int32 equal = 0;
        for (int32 i = 0; i < count; ++i)
            if (elements[i] == value)
                ++equal;
        return equal;
    }

    int32 delta;
    int32 count;
    T* elements;

private:
    // Trivially copyable elements move as bytes, in one block move, which is
    // what their assignment does; any other type moves by assignment, in the
    // order that never overwrites an element before it has moved.
    static constexpr bool byBytes = std::is_trivially_copyable_v<T>;

    // Plain types are left as the allocator gives them: slots at and above the
    // count are never read.
    static T* allocate(int32 n) { return new (std::nothrow) T[std::size_t(n)]; }
    bool grow(int32& capacity)
    {
        if (delta == 0 || capacity > INT32_MAX - delta)
            return false;
        return resize(capacity + delta, capacity);
    }
    bool ownsAddress(const T* value, int32 capacity) const
    {
        std::less<const T*> before;
        return !before(value, elements) && before(value, elements + capacity);
    }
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
};

// The index walk shared by CmTArrayIterator and CmTOrderedArrayIterator. It
// reads the block's count afresh on every call, so after an insertion or
// removal it names whatever element then stands at its index.
template <typename T>
class CmTArrayBlockIterator : public CmTIterator<T>
{
public:
    bool isDone() const override { return index < 0 || index >= block->count; }
    T& next() override { return isDone() ? this->container->nullElement() : block->elements[index++]; }
    T& previous() override { return isDone() ? this->container->nullElement() : block->elements[index--]; }
    T& current() override { return isDone() ? this->container->nullElement() : block->elements[index]; }
    void first() override { index = 0; }
    void last() override { index = block->count - 1; }

protected:
    CmTArrayBlockIterator(CmTContainer<T>* walked, CmTArrayBlock<T>* slots)
        : CmTIterator<T>(walked), block(slots), index(0)
    {
    }

private:
    CmTArrayBlock<T>* block;
    int32 index;
};

template <typename T>
bool CmTArrayBlock<T>::resize(int32 n, int32& capacity)
{
    if (n < 0)
        return false;
    T* block = nullptr;
    if (n != 0) {
        block = allocate(n);
        if (!block)
            return false;
    }
    if (count > n)
        count = n;
    // The old block is freed right after, so its values may be moved out.
    if constexpr (byBytes) {
        if (count > 0 && block)  // a block-less array has no source to copy from
            std::memcpy(static_cast<void*>(block), static_cast<const void*>(elements), sizeof(T) * std::size_t(count));
    } else {
        std::move(elements, elements + count, block);
    }
    delete[] elements;
    elements = block;
    capacity = n;
    return true;
}
