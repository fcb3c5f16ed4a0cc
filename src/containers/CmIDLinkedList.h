#pragma once
#include "containers/CmLinkedList.h"  // CmObjectListCore, what the object lists share

class CmIDLinkedList;
// An element that carries its own next and previous links, so that a
// CmIDLinkedList links and unlinks it in constant time without a node. It is
// in at most one list at a time: a list refuses a link that is already in a
// list, and unlinks only its own links. Destroying a link that is still in a
// list takes it out of that list first (without releasing it). A copy or
// clone carries the source's link fields but belongs to no list. Main thread.
class CmIDLink : public CmObject
{
    CM_REGISTERED_CLASS(CmIDLink, CmObject)

public:
    CmIDLink();
    CmIDLink(const CmIDLink& other);
    // The links are the list's business: assignment leaves them alone.
    CmIDLink& operator=(const CmIDLink&) { return *this; }
    ~CmIDLink() override;

    CmIDLink* getNext() const { return next; }
    CmIDLink* getPrevious() const { return previous; }
    // The list the link is in, null when it is in none.
    CmIDLinkedList* getList() const { return list; }

private:
    friend class CmIDLinkedList;

    CmIDLink* next;
    CmIDLink* previous;
    CmIDLinkedList* list;
};

// Doubly linked list of CmIDLink elements whose links live in the elements:
// linking, unlinking and both ends are constant time and allocate nothing;
// at, the searches and the ownership moves (takeOver, swap, appendList) walk.
// Elements are taken and released by the ownership mode (see CmContainer);
// dropFirst and removeLast hand the list's reference to the caller. A link of
// another list is refused with false and both lists stay as they were. Since
// an element is in one list only, copying is meaningful in mode 1 (clones);
// in modes 0 and 2 a copy refuses the source's links and stays empty.
// No locks: one owner.
class CmIDLinkedList : public CmObjectListCore<CmIDLink>
{
    CM_REGISTERED_CLASS(CmIDLinkedList, CmContainer)

public:
    CmIDLinkedList();
    CmIDLinkedList(const CmIDLinkedList& other);
    explicit CmIDLinkedList(const CmContainer& other);
    CmIDLinkedList& operator=(const CmIDLinkedList& other);
    ~CmIDLinkedList() override;

    // Container operations: objects that are not CmIDLinks are refused;
    // remove takes out the link itself when it is in this list.
    bool add(CmObject* object) override;
    bool remove(CmObject* object) override;
    bool removeAt(int32 index) override;
    void removeAll() override;
    CmIterator* newIterator() const override;

    bool append(CmIDLink* link);
    bool prepend(CmIDLink* link);
    // 0 <= index <= count; the link ends up at index.
    bool insertAt(int32 index, CmIDLink* link);
    // Beside the iterator's current link, which must be in this list.
    bool insertBefore(CmIterator* iterator, CmIDLink* link);
    bool insertAfter(CmIterator* iterator, CmIDLink* link);
    // Beside anchor, which must be in this list.
    bool insertBefore(CmIDLink* anchor, CmIDLink* link);
    bool insertAfter(CmIDLink* anchor, CmIDLink* link);
    // By the link's compare: after every link it is not below.
    bool addSorted(CmIDLink* link);
    bool replaceAt(int32 index, CmIDLink* link);

    // Takes a link of this list out and releases it by the mode; its links
    // are cleared. False for a link that is not in this list.
    bool unlink(CmIDLink* link);
    bool removeEqual(CmIDLink* link);
    // Takes the first link out without releasing it: the caller gets the
    // list's reference. Its link fields keep their old values.
    void dropFirst();
    // Takes the last link out and returns it, not released.
    CmIDLink* removeLast();
    CmIDLink* getFirst() const { return first; }
    CmIDLink* getLast() const { return last; }

    // Moves of whole chains between lists; all false for the list itself.
    // takeOver empties this list, then takes the other's links and mode.
    bool takeOver(CmIDLinkedList& other);
    bool swap(CmIDLinkedList& other);
    // Move the other's links behind (before) this list's; the other is left
    // empty. When both hold links, their modes must agree, else false.
    bool appendList(CmIDLinkedList& other);
    bool prependList(CmIDLinkedList& other);

private:
    friend class CmIDLink;

    CmIDLink* firstNode() const override { return first; }
    CmIDLink* lastNode() const override { return last; }
    static CmIDLink* asLink(const CmObject* object);
    // Links link between before and after (either null at an end) and takes it.
    bool linkBetween(CmIDLink* before, CmIDLink* after, CmIDLink* link);
    // Takes link out of the chain and clears its membership; its own next
    // and previous keep their values.
    void detach(CmIDLink* link);
    CmIDLink* anchorOf(const CmIterator* iterator) const;
    // Moves the other's chain behind (or before) this list's.
    bool join(CmIDLinkedList& other, bool behind);
    // Marks every link of the chain as belonging to this list.
    void adoptChain();
    void clearWithoutRelease();

    CmIDLink* first;
    CmIDLink* last;
};

// Walks a CmIDLinkedList along the links' next and previous.
class CmIDLinkedListIterator : public CmObjectListIterator<CmIDLink>
{
public:
    explicit CmIDLinkedListIterator(const CmIDLinkedList* walked) : CmObjectListIterator(walked) {}
};
