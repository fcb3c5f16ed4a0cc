#pragma once
#include "containers/CmLinkedList.h"  // CmObjectChain, the walks the object lists share

struct CmDLinkedListNode
{
    CmDLinkedListNode* next;
    CmObject* value;
    CmDLinkedListNode* previous;
};

// Doubly linked list of CmObject pointers, one node per element with links
// both ways: both ends, insertion beside an iterator's node and walking
// backwards are constant time; at, the searches and removal by object walk
// from the first node. Elements are taken and released by the ownership mode
// (see CmContainer); remove matches by identity, the searches through the
// stored element's isEqual. removeFirst and removeLast hand the list's
// reference to the caller. The iterator-anchored inserts accept only an
// iterator of this list that stands on a node. A node allocation that fails
// answers false. No locks: one owner.
class CmDLinkedList : public CmObjectListCore<CmDLinkedListNode>
{
    CM_REGISTERED_CLASS(CmDLinkedList, CmContainer)

public:
    CmDLinkedList();
    CmDLinkedList(const CmDLinkedList& other);
    explicit CmDLinkedList(const CmContainer& other);
    CmDLinkedList& operator=(const CmDLinkedList& other);
    ~CmDLinkedList() override;

    bool add(CmObject* object) override;
    bool remove(CmObject* object) override;
    bool removeAt(int32 index) override;
    void removeAll() override;
    CmIterator* newIterator() const override;

    bool prepend(CmObject* object);
    // 0 <= index < count: before the node at index (appending needs add).
    bool insertAt(int32 index, CmObject* object);
    // Beside the node of a CmDLinkedListIterator of this list.
    bool insertBefore(CmIterator* iterator, CmObject* object);
    bool insertAfter(CmIterator* iterator, CmObject* object);
    // Beside the first element whose isEqual with anchor is true.
    bool insertBefore(const CmObject* anchor, CmObject* object);
    bool insertAfter(const CmObject* anchor, CmObject* object);
    bool replaceAt(int32 index, CmObject* object) { return replaceValueAt(index, object); }

    // Unlinked, not released: the caller gets the list's reference.
    CmObject* removeFirst();
    CmObject* removeLast();

protected:
    using Node = CmDLinkedListNode;
    using Chain = CmTNodeChain<CmObject*, Node>;

    Node* firstNode() const override { return chain.head; }
    Node* lastNode() const override { return chain.tail; }

    // Link a new node holding object beside anchor and take the object.
    // Before a null anchor is after the last node, after a null anchor
    // before the first.
    bool linkBefore(Node* anchor, CmObject* object);
    bool linkAfter(Node* anchor, CmObject* object);
    // Unlinks and frees node; returns its element, not released.
    CmObject* unlink(Node* node);
    // The node an iterator of this list stands on, null for anything else.
    Node* nodeOf(CmIterator* iterator) const;
    Node* findNode(const CmObject* object) const;

    Chain chain;
};

// Walks a CmDLinkedList along the nodes' links both ways.
class CmDLinkedListIterator : public CmObjectListIterator<CmDLinkedListNode>
{
public:
    explicit CmDLinkedListIterator(const CmDLinkedList* walked) : CmObjectListIterator(walked) {}

    const CmDLinkedList* getList() const { return static_cast<const CmDLinkedList*>(list); }

private:
    friend class CmDLinkedList;
};
