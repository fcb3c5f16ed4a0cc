#pragma once
#include "containers/CmLinkedList.h"  // CmObjectListCore, what the object lists share

class CmILinkedList;
// An element that carries its own next link, so that a CmILinkedList holds it
// without a node. It is in at most one list at a time: a list refuses a link
// that is already in a list, and removes only its own links. Destroying a
// link that is still in a list takes it out of that list first (without
// releasing it). A copy or clone carries the source's next but belongs to no
// list. Main thread.
class CmILink : public CmObject
{
    CM_REGISTERED_CLASS(CmILink, CmObject)

public:
    CmILink();
    CmILink(const CmILink& other);
    // The link is the list's business: assignment leaves it alone.
    CmILink& operator=(const CmILink&) { return *this; }
    ~CmILink() override;

    CmILink* getNext() const { return next; }
    // The list the link is in, null when it is in none.
    CmILinkedList* getList() const { return list; }

private:
    friend class CmILinkedList;

    CmILink* next;
    CmILinkedList* list;
};

// Singly linked list of CmILink elements whose link lives in the element:
// both ends are constant time and allocate nothing; removeLast, removal from
// the middle, at, the searches and walking backwards walk from the first
// link. Elements are taken and released by the ownership mode (see
// CmContainer); removeFirst and removeLast hand the list's reference to the
// caller. A link of another list is refused with false and both lists stay as
// they were. Since an element is in one list only, copying is meaningful in
// mode 1 (clones); in modes 0 and 2 a copy refuses the source's links and
// stays empty. No locks: one owner.
class CmILinkedList : public CmObjectListCore<CmILink>
{
    CM_REGISTERED_CLASS(CmILinkedList, CmContainer)

public:
    CmILinkedList();
    CmILinkedList(const CmILinkedList& other);
    explicit CmILinkedList(const CmContainer& other);
    CmILinkedList& operator=(const CmILinkedList& other);
    ~CmILinkedList() override;

    // Container operations: objects that are not CmILinks are refused;
    // remove takes out the link itself when it is in this list.
    bool add(CmObject* object) override;
    bool remove(CmObject* object) override;
    bool removeAt(int32 index) override;
    void removeAll() override;
    CmIterator* newIterator() const override;

    bool append(CmILink* link);
    bool prepend(CmILink* link);
    // 0 <= index < count: before the link at index (appending needs add).
    bool insertAt(int32 index, CmILink* link);
    // Beside the iterator's current link, which must be in this list.
    bool insertBefore(CmIterator* iterator, CmILink* link);
    bool insertAfter(CmIterator* iterator, CmILink* link);
    // Beside the first link whose isEqual with anchor is true.
    bool insertBefore(const CmObject* anchor, CmILink* link);
    bool insertAfter(const CmObject* anchor, CmILink* link);
    bool replaceAt(int32 index, CmILink* link);

    // Takes a link of this list out and releases it by the mode; its next is
    // cleared. False for a link that is not in this list.
    bool removeEqual(CmILink* link);
    // Take an end link out, its next cleared, and return it, not released.
    CmILink* removeFirst();
    CmILink* removeLast();
    CmILink* getFirst() const { return first; }
    CmILink* getLast() const { return last; }

private:
    friend class CmILink;

    CmILink* firstNode() const override { return first; }
    CmILink* lastNode() const override { return last; }
    static CmILink* asLink(const CmObject* object);
    // Links link after `before` (at the front when before is null) and takes it.
    bool linkAfter(CmILink* before, CmILink* link);
    // The link before `link`, null when it is the first; false when link is
    // not in this list.
    bool findBefore(const CmILink* link, CmILink*& before) const;
    // Takes link out of the chain (before is its predecessor) and clears its
    // next and membership; nothing is released.
    void detach(CmILink* before, CmILink* link);
    CmILink* anchorOf(const CmIterator* iterator) const;

    CmILink* first;
    CmILink* last;
};

// Walks a CmILinkedList along the links' next; previous walks from the first
// link to find the one before.
class CmILinkedListIterator : public CmObjectListIterator<CmILink>
{
public:
    explicit CmILinkedListIterator(const CmILinkedList* walked) : CmObjectListIterator(walked) {}
};
