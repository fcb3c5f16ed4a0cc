#pragma once
#include <new>

#include "core/FTypes.h"

template <typename T>
class CmTIterator;

// Base of the typed value containers: they hold copies of T (assigned in,
// compared with T's ==) and answer every miss with a null element, a
// value-initialised T (zero for numbers and pointers). A pointer element is
// copied as a pointer; what it points to is never owned or released.
// Walk any kind through newIterator (delete the iterator afterwards), or use
// the direct operations of the concrete kind. References to elements are valid
// only until the container next changes its storage. No locks: one owner, as a
// rule the main thread, changes a container; lookups through a const container
// write nothing, so several threads may read one that nobody changes.
template <typename T>
class CmTContainer
{
public:
    CmTContainer() : size(0), nullValue{}, readOnlyNull{} {}
    CmTContainer(const CmTContainer&) = delete;
    CmTContainer& operator=(const CmTContainer&) = delete;
    virtual ~CmTContainer() = default;

    // A new, empty container of the same kind, owned by the caller (null when
    // memory is short).
    virtual CmTContainer* newInstance() const = 0;

    virtual int32 getSize() const { return size; }
    virtual int32 getCount() const { return size; }
    virtual bool isEmpty() const { return size == 0; }

    virtual bool add(const T& value) = 0;
    virtual bool remove(const T& value) = 0;
    virtual bool removeCurrent(CmTIterator<T>& iterator) = 0;
    virtual bool removeAt(int32 index) = 0;
    virtual void removeAll() = 0;

    // The element at index, the null element when the index is negative or not
    // below getCount.
    T& at(int32 index) { return orNull(elementAt(index)); }
    const T& at(int32 index) const { return orNull(elementAt(index)); }
    // The first element equal to value (each kind says which is first), the
    // null element when there is none. find is the same search.
    T& findEqual(const T& value) { return orNull(firstEqual(value)); }
    const T& findEqual(const T& value) const { return orNull(firstEqual(value)); }
    T& find(const T& value) { return findEqual(value); }
    const T& find(const T& value) const { return findEqual(value); }

    virtual bool containsEqual(const T& value) const { return firstEqual(value) != nullptr; }
    bool contains(const T& value) const { return containsEqual(value); }
    virtual int32 countEqual(const T& value) const;

    // A new iterator on the first element, deleted by the caller (null when
    // memory is short).
    virtual CmTIterator<T>* newIterator() = 0;

    // Adds a copy of every element of other, in other's iteration order, through
    // this container's own add. Adding a container to itself does nothing: it
    // would never reach the end of a container that keeps growing.
    void addAll(const CmTContainer& other);

    // The answer to a miss. There are two, and the rule that keeps them apart
    // is what lets readers share a container:
    // - a miss through a non-const container (and a done iterator) hands out a
    //   writable element that is value-initialised again each time, so a caller
    //   that wrote through an earlier miss cannot change what a later miss
    //   returns; its address stays the same for the container's life;
    // - a miss through a const container hands out a const element that is
    //   never written after construction, so concurrent const lookups touch no
    //   shared memory but the elements they read.
    // isNullElement tells either of them from a stored element.
    T& nullElement()
    {
        nullValue = T{};
        return nullValue;
    }
    const T& nullElement() const { return readOnlyNull; }
    bool isNullElement(const T& element) const { return &element == &nullValue || &element == &readOnlyNull; }

protected:
    // The lookups every kind provides: the element at index, or the first
    // element equal to value, null for a miss. They must not change the
    // container (nor its null elements): const lookups of several threads run
    // them at once. The pointer is writable so that the non-const at and
    // findEqual can hand the element out. The generic bodies walk an iterator;
    // kinds that can reach an element directly replace them.
    virtual T* elementAt(int32 index) const;
    virtual T* firstEqual(const T& value) const;

    // removeCurrent for the kinds that remove by value: the first element equal
    // to the iterator's current one goes, through this container's remove. A
    // done iterator, or one of another container, removes nothing.
    bool removeCurrentValue(CmTIterator<T>& iterator);

    // Element count for the lists and the tree, capacity for the arrays,
    // bucket count for the hash table.
    int32 size;

private:
    T& orNull(T* element) { return element ? *element : nullElement(); }
    const T& orNull(const T* element) const { return element ? *element : nullElement(); }

    // Kept inline rather than on the heap so that creating a container can
    // never fail.
    T nullValue;
    const T readOnlyNull;
};

// Iterator over a typed container: while isDone is false, next returns the
// current element and moves on; previous walks back from last. A done iterator
// answers the container's null element and stays where it is. It sees every
// change to its container and must not outlive it; after a change that moves
// storage, set it again with first or last.
template <typename T>
class CmTIterator
{
public:
    explicit CmTIterator(CmTContainer<T>* walked) : container(walked) {}
    CmTIterator(const CmTIterator&) = default;
    CmTIterator& operator=(const CmTIterator&) = default;
    virtual ~CmTIterator() = default;

    virtual bool isDone() const = 0;
    virtual T& next() = 0;
    virtual T& previous() = 0;
    virtual T& current() = 0;
    virtual void first() = 0;
    virtual void last() = 0;

    CmTContainer<T>* getContainer() const { return container; }

protected:
    CmTContainer<T>* container;
};

// The generic bodies walk an iterator from the first element; every concrete
// kind that can do better replaces them. They compare element == value; only
// the B-tree puts the searched value on the left. The iterator interface is
// not const, but walking it only reads: a live iterator never hands out the
// null element here.

template <typename T>
T* CmTContainer<T>::elementAt(int32 index) const
{
    if (index < 0 || index >= getCount())
        return nullptr;
    CmTIterator<T>* iterator = const_cast<CmTContainer*>(this)->newIterator();
    if (!iterator)
        return nullptr;
    T* result = nullptr;
    for (int32 counter = 0; !iterator->isDone() && counter <= index; ++counter) {
        if (counter == index)
            result = &iterator->current();
        iterator->next();
    }
    delete iterator;
    return result;
}

template <typename T>
T* CmTContainer<T>::firstEqual(const T& value) const
{
    CmTIterator<T>* iterator = const_cast<CmTContainer*>(this)->newIterator();
    if (!iterator)
        return nullptr;
    T* result = nullptr;
    while (!result && !iterator->isDone()) {
        T& element = iterator->next();
        if (element == value)
            result = &element;
    }
    delete iterator;
    return result;
}

template <typename T>
int32 CmTContainer<T>::countEqual(const T& value) const
{
    CmTIterator<T>* iterator = const_cast<CmTContainer*>(this)->newIterator();
    if (!iterator)
        return 0;
    int32 count = 0;
    while (!iterator->isDone())
        if (iterator->next() == value)
            ++count;
    delete iterator;
    return count;
}

template <typename T>
bool CmTContainer<T>::removeCurrentValue(CmTIterator<T>& iterator)
{
    // A done iterator names no element; passing on the null element it
    // answers would remove some stored value that happens to equal it.
    if (iterator.getContainer() != this || iterator.isDone())
        return false;
    return remove(iterator.current());
}

template <typename T>
void CmTContainer<T>::addAll(const CmTContainer& other)
{
    if (&other == this)
        return;
    // Only reads other; the iterator interface is not const.
    CmTIterator<T>* iterator = const_cast<CmTContainer&>(other).newIterator();
    if (!iterator)
        return;
    while (!iterator->isDone())
        add(iterator->next());
    delete iterator;
}
