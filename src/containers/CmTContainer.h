#pragma once
#include <new>

#include "core/FTypes.h"

template <typename T>
class CmTIterator;

// Base of the typed value containers: they hold copies of T (assigned in,
// compared with T's ==) and answer every miss with the null element, a
// value-initialised T (zero for numbers and pointers). A pointer element is
// copied as a pointer; what it points to is never owned or released.
// Walk any kind through newIterator (delete the iterator afterwards), or use
// the direct operations of the concrete kind. References to elements are valid
// only until the container next changes its storage. The null element may be
// written through a reference, but every later miss hands out a fresh one.
// No locks: one owner, as a rule the main thread, uses a container at a time.
template <typename T>
class CmTContainer
{
public:
    CmTContainer() : nullValue{}, size(0) {}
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

    virtual T& at(int32 index);
    virtual T& findEqual(const T& value);
    virtual bool containsEqual(const T& value) const;
    virtual int32 countEqual(const T& value) const;

    // A new iterator on the first element, deleted by the caller (null when
    // memory is short).
    virtual CmTIterator<T>* newIterator() = 0;

    // The second names of the searches; they answer exactly as findEqual and
    // containsEqual.
    T& find(const T& value) { return findEqual(value); }
    const T& find(const T& value) const { return const_cast<CmTContainer*>(this)->findEqual(value); }
    bool contains(const T& value) const { return containsEqual(value); }

    // Read-only forms for const owners.
    const T& at(int32 index) const { return const_cast<CmTContainer*>(this)->at(index); }
    const T& findEqual(const T& value) const { return const_cast<CmTContainer*>(this)->findEqual(value); }

    // Adds a copy of every element of other, in other's iteration order, through
    // this container's own add. Adding a container to itself does nothing: it
    // would never reach the end of a container that keeps growing.
    void addAll(const CmTContainer& other);

    // The answer to a miss. It is value-initialised again each time it is handed
    // out, so a caller that wrote through an earlier miss cannot change what a
    // later miss returns; its address stays the same for the container's life.
    T& nullElement() const
    {
        nullValue = T{};
        return nullValue;
    }

protected:
    // removeCurrent for the kinds that remove by value: the first element equal
    // to the iterator's current one goes, through this container's remove. A
    // done iterator, or one of another container, removes nothing.
    bool removeCurrentValue(CmTIterator<T>& iterator);

    // Kept inline rather than on the heap so that creating a container can
    // never fail.
    mutable T nullValue;
    // Element count for the lists and the tree, capacity for the arrays.
    int32 size;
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
// the B-tree puts the searched value on the left.

template <typename T>
T& CmTContainer<T>::at(int32 index)
{
    if (index < 0 || index >= getCount())
        return nullElement();
    CmTIterator<T>* iterator = newIterator();
    if (!iterator)
        return nullElement();
    T* result = nullptr;
    for (int32 counter = 0; !iterator->isDone() && counter <= index; ++counter) {
        if (counter == index)
            result = &iterator->current();
        iterator->next();
    }
    delete iterator;
    return result ? *result : nullElement();
}

template <typename T>
T& CmTContainer<T>::findEqual(const T& value)
{
    CmTIterator<T>* iterator = newIterator();
    if (!iterator)
        return nullElement();
    T* result = nullptr;
    while (!result && !iterator->isDone()) {
        T& element = iterator->next();
        if (element == value)
            result = &element;
    }
    delete iterator;
    return result ? *result : nullElement();
}

template <typename T>
bool CmTContainer<T>::containsEqual(const T& value) const
{
    CmTIterator<T>* iterator = const_cast<CmTContainer*>(this)->newIterator();
    if (!iterator)
        return false;
    bool found = false;
    while (!found && !iterator->isDone())
        found = iterator->next() == value;
    delete iterator;
    return found;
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
