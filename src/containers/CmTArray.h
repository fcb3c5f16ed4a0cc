#pragma once
#include <new>

#include "containers/CmTArrayBlock.h"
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
    explicit CmTArray(int32 capacity = 0, int32 delta = 10) : block(capacity, delta, this->size) {}
    CmTArray(const CmTArray& other) : CmTArray(other.size, other.block.delta) { this->addAll(other); }

    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTArray(0, 10); }

    int32 getCount() const override { return block.count; }
    bool isEmpty() const override { return block.count == 0; }
    int32 getDelta() const { return block.delta; }

    bool add(const T& value) override { return block.append(value, this->size); }
    // Inserts value before the element at index; index == getCount appends.
    bool insertAt(int32 index, const T& value)
    {
        return index >= 0 && index <= block.count && block.insert(index, value, this->size);
    }

    bool remove(const T& value) override
    {
        const int32 index = block.indexOf(value);
        return index >= 0 && removeAt(index);
    }
    // By value: with equal elements stored, the first of them goes, which may
    // be an earlier one than the iterator's.
    bool removeCurrent(CmTIterator<T>& iterator) override { return this->removeCurrentValue(iterator); }
    bool removeAt(int32 index) override { return block.removeAt(index); }
    // Keeps the block for reuse; old values stay in their slots until
    // overwritten or freed with the block.
    void removeAll() override { block.count = 0; }

    // Sets the capacity to n (0 frees the block), cutting the count when n is
    // smaller. It never adds elements.
    bool resize(int32 n)
    {
        // Emptying goes through removeAll, as a kind built on the array expects.
        if (n == 0)
            removeAll();
        return block.resize(n, this->size);
    }

    int32 countEqual(const T& value) const override { return block.countEqual(value); }

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTArrayIterator<T>(this); }

protected:
    T* elementAt(int32 index) const override { return block.elementAt(index); }
    T* firstEqual(const T& value) const override { return block.elementAt(block.indexOf(value)); }

private:
    friend class CmTArrayIterator<T>;

    CmTArrayBlock<T> block;
};

// Walks a CmTArray by index. It reads the array's count afresh on every call,
// so after an insertion or removal it names whatever element then stands at
// its index.
template <typename T>
class CmTArrayIterator : public CmTArrayBlockIterator<T>
{
public:
    explicit CmTArrayIterator(CmTArray<T>* walked) : CmTArrayBlockIterator<T>(walked, &walked->block) {}
};
