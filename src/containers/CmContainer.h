#pragma once
#include "core/CmObject.h"
#include "core/FTypes.h"

class CmIterator;
class CmLinkedList;

// Abstract base of the object containers: they hold CmObject pointers under an
// ownership mode that decides what the container does to reference counts.
//   kNotOwned (0): plain pointers; the owner keeps the elements alive.
//   kOwned (1):    insertion takes over the caller's reference, removal releases
//                  it, a copy holds clones.
//   kShared (2):   insertion takes a reference, removal releases it, a copy
//                  holds the same objects.
// Set the mode once, right after construction. Null is never stored. The
// operations that hand an element back (removeFirst, pop, dequeue) pass the
// container's reference to the caller. Elements are compared only through
// their own isEqual, compare and hash.
// No locks: one owner, as a rule the main thread, uses a container at a time.
class CmContainer : public CmObject
{
    CM_REGISTERED_CLASS(CmContainer, CmObject)

public:
    enum OwnershipMode : int16
    {
        kNotOwned = 0,
        kOwned = 1,
        kShared = 2
    };

    using TestFunction = bool (*)(CmObject* element, void* userValue);

    CmContainer();
    // A copy starts empty in mode 0, and assignment leaves the size word and
    // the mode alone: the size word means what the concrete container makes
    // it mean, so its own copy constructor and assignment fill it through
    // copyFrom.
    CmContainer(const CmContainer& other);
    CmContainer& operator=(const CmContainer&) { return *this; }
    ~CmContainer() override;

    void setOwnership(int16 mode) { ownership = mode; }
    int16 getOwnership() const { return ownership; }

    // The sixteen container operations, in their fixed order.
    virtual int32 getSize() const;
    virtual int32 getCount() const;
    virtual bool isEmpty() const;
    virtual bool add(CmObject* object) = 0;
    virtual bool remove(CmObject* object) = 0;
    virtual bool removeCurrent(CmIterator* iterator) = 0;
    virtual bool removeAt(int32 index) = 0;
    virtual void removeAll() = 0;
    virtual CmObject* at(int32 index) const;
    virtual CmObject* findEqual(const CmObject* object) const;
    virtual bool containsEqual(const CmObject* object) const;
    virtual bool contains(const CmObject* object) const;
    virtual int32 countEqual(const CmObject* object) const;
    virtual int32 indexOfEqual(const CmObject* object) const;
    virtual CmIterator* newIterator() const = 0;
    virtual void copyFrom(const CmContainer& other);

    bool addAll(const CmContainer& other);
    bool removeAllOf(const CmContainer& other);

    // Walks in order; stops after the first call that answers false.
    void forEach(TestFunction function, void* userValue) const;
    CmObject* firstThat(TestFunction test, void* userValue) const;
    CmObject* lastThat(TestFunction test, void* userValue) const;
    // A new list (mode 0, owned by the caller) of the elements the test passes.
    CmLinkedList* select(TestFunction test, void* userValue) const;
    CmLinkedList* selectEqual(const CmObject* object) const;

    // The same walks with an operation of the elements' class, called on each
    // element (which must be a C) with the user value.
    template <typename C>
    void forEach(bool (C::*operation)(void*), void* userValue) const;
    template <typename C>
    CmObject* firstThat(bool (C::*test)(void*), void* userValue) const;
    template <typename C>
    CmObject* lastThat(bool (C::*test)(void*), void* userValue) const;
    template <typename C>
    CmLinkedList* select(bool (C::*test)(void*), void* userValue) const;

    bool writeOwnership(FArchive& archive);
    bool readOwnership(FArchive& archive);

    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

protected:
    // Every insertion calls takeElement, every removal that drops an element
    // calls releaseElement (after the container has read what it still needs
    // of the element: it may be deleted).
    void takeElement(CmObject* element) const
    {
        if (ownership == kShared)
            element->incRef();
    }
    void releaseElement(CmObject* element) const
    {
        if (ownership == kOwned || ownership == kShared)
            element->decRef();
    }

    // Count in the lists, the B-tree and the selections; capacity in the
    // arrays; bucket count in the hash tables.
    int32 sizeWord;
    int16 ownership;

private:
    template <typename C>
    struct MemberCall
    {
        bool (C::*operation)(void*);
        void* userValue;
        static bool call(CmObject* element, void* self)
        {
            auto* bound = static_cast<MemberCall*>(self);
            return (static_cast<C*>(element)->*(bound->operation))(bound->userValue);
        }
    };
};

// The abstract iterator: not a CmObject, not counted; whoever asked for it
// deletes it, and it must not outlive its container. next and previous return
// the element at the position and then move; a done iterator answers null and
// stays done. Walk forward with next until isDone, backward with last and then
// previous until isDone.
class CmIterator
{
public:
    CmIterator() = default;
    CmIterator(const CmIterator&) = default;
    CmIterator& operator=(const CmIterator&) = default;
    virtual ~CmIterator() = default;

    virtual bool isDone() const = 0;
    virtual CmObject* next() = 0;
    virtual CmObject* previous() = 0;
    virtual CmObject* current() const = 0;
    virtual void first() = 0;
    virtual void last() = 0;
};

template <typename C>
void CmContainer::forEach(bool (C::*operation)(void*), void* userValue) const
{
    MemberCall<C> bound{operation, userValue};
    forEach(&MemberCall<C>::call, &bound);
}

template <typename C>
CmObject* CmContainer::firstThat(bool (C::*test)(void*), void* userValue) const
{
    MemberCall<C> bound{test, userValue};
    return firstThat(&MemberCall<C>::call, &bound);
}

template <typename C>
CmObject* CmContainer::lastThat(bool (C::*test)(void*), void* userValue) const
{
    MemberCall<C> bound{test, userValue};
    return lastThat(&MemberCall<C>::call, &bound);
}

template <typename C>
CmLinkedList* CmContainer::select(bool (C::*test)(void*), void* userValue) const
{
    MemberCall<C> bound{test, userValue};
    return select(&MemberCall<C>::call, &bound);
}
