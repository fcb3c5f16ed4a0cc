#pragma once
#include <utility>

#include "containers/CmContainer.h"
#include "containers/CmTNodeChain.h"

// The walks the object lists share, over a chain along `next` from its first
// node: a Node is either a list node holding its element in `value`, or an
// element that is its own link (getNext). Searches ask the stored element's
// isEqual with the object; a null object matches nothing.
namespace CmObjectChain {
template <typename Node>
CmObject* elementOf(Node* node)
{
    if constexpr (requires { node->value; })
        return node->value;
    else
        return node;
}

template <typename Node>
Node* nextOf(Node* node)
{
    if constexpr (requires { node->value; })
        return node->next;
    else
        return node->getNext();
}

// The node before node: null when node is the first; found tells whether
// node is in the chain at all (null too when it is not).
template <typename Node>
Node* nodeBefore(Node* first, const Node* node, bool& found)
{
    Node* before = nullptr;
    for (Node* walk = first; walk; before = walk, walk = nextOf(walk)) {
        if (walk == node) {
            found = true;
            return before;
        }
    }
    found = false;
    return nullptr;
}

// The node before node by its own back link; a singly linked chain has none,
// so it walks from the first node instead (null when node is the first or
// not in the chain).
template <typename Node>
Node* previousOf(Node* first, Node* node)
{
    if constexpr (requires { node->getPrevious(); }) {
        return node->getPrevious();
    } else if constexpr (requires { node->previous; }) {
        return node->previous;
    } else {
        bool found = false;
        return nodeBefore(first, node, found);
    }
}

template <typename Node>
Node* findEqual(Node* first, const CmObject* object)
{
    if (object)
        for (Node* node = first; node; node = nextOf(node))
            if (elementOf(node)->isEqual(object))
                return node;
    return nullptr;
}

template <typename Node>
int32 countEqual(Node* first, const CmObject* object)
{
    int32 equal = 0;
    if (object)
        for (Node* node = first; node; node = nextOf(node))
            if (elementOf(node)->isEqual(object))
                ++equal;
    return equal;
}

template <typename Node>
int32 indexOfEqual(Node* first, const CmObject* object)
{
    int32 index = 0;
    if (object)
        for (Node* node = first; node; node = nextOf(node), ++index)
            if (elementOf(node)->isEqual(object))
                return index;
    return -1;
}

// Position of the first node holding this very object, -1 when none.
template <typename Node>
int32 indexOf(Node* first, const CmObject* object)
{
    int32 index = 0;
    if (object)
        for (Node* node = first; node; node = nextOf(node), ++index)
            if (elementOf(node) == object)
                return index;
    return -1;
}

// Empties a node chain and releases each element with release(element):
// the chain is detached first, since releasing an element may run code that
// looks at the list. Each node is freed with its element: freeing every
// element first left the nodes' small blocks standing between them, and the
// memory of a long list came back cut into pieces that later allocations
// walked slowly.
template <typename Node, typename Release>
void releaseAll(CmTNodeChain<CmObject*, Node>& chain, int32& count, Release release)
{
    CmTNodeChain<CmObject*, Node> detached;  // frees what a release throws past
    std::swap(detached.head, chain.head);
    std::swap(detached.tail, chain.tail);
    count = 0;
    while (Node* node = detached.head) {
        detached.head = node->next;
        if (!detached.head)
            detached.tail = nullptr;
        CmObject* element = node->value;
        delete node;
        release(element);
    }
}

// Hands each link of a chain of links, already detached from its list, to
// release(link); the next link is read first, since the release may delete
// the link.
template <typename Link, typename Release>
void releaseLinks(Link* first, Release release)
{
    for (Link* link = first; link;) {
        Link* following = link->getNext();
        release(link);
        link = following;
    }
}

// Where a sorted insert of object goes, by the object's compare: the node to
// link it after, null for the front. After every element it is not below,
// so equal elements keep their insertion order; the ends are tried first.
template <typename Node>
Node* sortedPlace(Node* first, Node* last, const CmObject* object)
{
    if (!first || object->compare(elementOf(last)) >= 0)
        return last;
    if (object->compare(elementOf(first)) <= 0)
        return nullptr;
    Node* before = first;
    while (nextOf(before) && object->compare(elementOf(nextOf(before))) >= 0)
        before = nextOf(before);
    return before;
}
}

template <typename Node>
class CmObjectListIterator;

// What the object lists answer alike over their chain from firstNode() (see
// CmObjectChain): at by walking, the searches through the stored element's
// isEqual, contains and indexOfCurrent by identity, and removeCurrent as the
// list's own remove of the iterator's current element. Each list keeps its
// linking, its remove, removeAt and removeAll, which is where they differ.
// Not a registered class: every list's registered parent stays CmContainer.
template <typename Node>
class CmObjectListCore : public CmContainer
{
public:
    bool removeCurrent(CmIterator* iterator) override { return iterator && remove(iterator->current()); }
    CmObject* at(int32 index) const override
    {
        return index >= 0 && index < sizeWord ? CmObjectChain::elementOf(nodeAt(index)) : nullptr;
    }
    CmObject* findEqual(const CmObject* object) const override
    {
        Node* node = CmObjectChain::findEqual(firstNode(), object);
        return node ? CmObjectChain::elementOf(node) : nullptr;
    }
    bool containsEqual(const CmObject* object) const override
    {
        return CmObjectChain::findEqual(firstNode(), object) != nullptr;
    }
    bool contains(const CmObject* object) const override { return CmObjectChain::indexOf(firstNode(), object) >= 0; }
    int32 countEqual(const CmObject* object) const override { return CmObjectChain::countEqual(firstNode(), object); }
    // The position of the first element whose isEqual with the object is true.
    int32 indexOfEqual(const CmObject* object) const override
    {
        return CmObjectChain::indexOfEqual(firstNode(), object);
    }
    int32 indexOfCurrent(const CmIterator* iterator) const
    {
        return iterator ? CmObjectChain::indexOf(firstNode(), iterator->current()) : -1;
    }

protected:
    friend class CmObjectListIterator<Node>;

    virtual Node* firstNode() const = 0;
    virtual Node* lastNode() const = 0;
    // The node at index, which must be below the count.
    Node* nodeAt(int32 index) const
    {
        Node* node = firstNode();
        while (index-- > 0)
            node = CmObjectChain::nextOf(node);
        return node;
    }

    // The assignment of every list: empty this one, then copy the other's
    // elements by this list's mode.
    void assignFrom(const CmContainer& other)
    {
        if (&other != this) {
            removeAll();
            copyFrom(other);
        }
    }
    // For lists whose nodes hold their element: puts object in the place of
    // the element at index, taking the one and releasing the other.
    bool replaceValueAt(int32 index, CmObject* object)
    {
        if (!object || index < 0 || index >= sizeWord)
            return false;
        Node* node = nodeAt(index);
        // Replacing an element by itself keeps it: releasing it first would
        // delete an owned element that the node still points to.
        if (node->value == object)
            return true;
        CmObject* old = node->value;
        node->value = object;
        takeElement(object);
        releaseElement(old);
        return true;
    }
};

// The walk of the object lists' iterators along the chain; previous steps to
// the node before (see CmObjectChain::previousOf: a singly linked list walks
// from its first node). next takes the element and moves on, so removing the
// element just taken is safe; removing the one the iterator stands on leaves
// it usable only for deletion.
template <typename Node>
class CmObjectListIterator : public CmIterator
{
public:
    bool isDone() const override { return node == nullptr; }
    CmObject* next() override
    {
        if (!node)
            return nullptr;
        CmObject* element = CmObjectChain::elementOf(node);
        node = CmObjectChain::nextOf(node);
        return element;
    }
    CmObject* previous() override
    {
        if (!node)
            return nullptr;
        CmObject* element = CmObjectChain::elementOf(node);
        node = CmObjectChain::previousOf(list->firstNode(), node);
        return element;
    }
    CmObject* current() const override { return node ? CmObjectChain::elementOf(node) : nullptr; }
    void first() override { node = list->firstNode(); }
    void last() override { node = list->lastNode(); }

protected:
    explicit CmObjectListIterator(const CmObjectListCore<Node>* walked) : list(walked), node(walked->firstNode()) {}

    const CmObjectListCore<Node>* list;
    Node* node;
};

struct CmLinkedListNode
{
    CmLinkedListNode* next;
    CmObject* value;
};

// Singly linked list of CmObject pointers, one node per element, with a first
// and a last node: appending, prepending and removeFirst are constant time;
// removeLast, at, the searches and walking backwards walk from the first node.
// Elements are taken and released by the ownership mode (see CmContainer);
// remove matches by identity, the searches through the stored element's
// isEqual. removeFirst and removeLast hand the list's reference to the caller.
// The same object may be held twice in modes 0 and 2; removeCurrent and the
// iterator-anchored inserts then act on the first node that holds it.
// A node allocation that fails answers false. No locks: one owner.
class CmLinkedList : public CmObjectListCore<CmLinkedListNode>
{
    CM_REGISTERED_CLASS(CmLinkedList, CmContainer)

public:
    CmLinkedList();
    CmLinkedList(const CmLinkedList& other);
    explicit CmLinkedList(const CmContainer& other);
    CmLinkedList& operator=(const CmLinkedList& other);
    ~CmLinkedList() override;

    bool add(CmObject* object) override;
    bool remove(CmObject* object) override;
    bool removeAt(int32 index) override;
    void removeAll() override;
    CmIterator* newIterator() const override;

    bool append(CmObject* object);
    bool prepend(CmObject* object);
    // 0 <= index <= count; the new element ends up at index.
    bool insertAt(int32 index, CmObject* object);
    // Beside the first node holding the iterator's current element.
    bool insertBefore(CmIterator* iterator, CmObject* object);
    bool insertAfter(CmIterator* iterator, CmObject* object);
    // Beside the first element whose isEqual with anchor is true.
    bool insertBefore(const CmObject* anchor, CmObject* object);
    bool insertAfter(const CmObject* anchor, CmObject* object);
    // By the object's compare: after every element it is not below, so equal
    // elements keep their insertion order.
    bool addSorted(CmObject* object);
    bool replaceAt(int32 index, CmObject* object) { return replaceValueAt(index, object); }
    // Adds the other container's elements themselves, never clones.
    bool appendAll(const CmContainer& other);

    // Unlinked, not released: the caller gets the list's reference.
    CmObject* removeFirst();
    CmObject* removeLast();

protected:
    using Node = CmLinkedListNode;
    using Chain = CmTNodeChain<CmObject*, Node>;

    Node* firstNode() const override { return chain.head; }
    Node* lastNode() const override { return chain.tail; }
    // Links a new node holding object after `before` (at the front when
    // before is null) and takes the object.
    bool linkAfter(Node* before, CmObject* object);
    // Unlinks the node after `before` (the first when before is null) and
    // frees it; returns its element, not released.
    CmObject* unlinkAfter(Node* before);
    // The first node holding object (by address) and the node before it.
    Node* findNode(const CmObject* object, Node*& before) const;
    // The first node whose element's isEqual with object is true.
    Node* findEqualNode(const CmObject* object, Node*& before) const;

    Chain chain;
};

// Walks a CmLinkedList forward along the nodes; previous walks from the first
// node to find the one before.
class CmLinkedListIterator : public CmObjectListIterator<CmLinkedListNode>
{
public:
    explicit CmLinkedListIterator(const CmLinkedList* walked) : CmObjectListIterator(walked) {}

    const CmLinkedList* getList() const { return static_cast<const CmLinkedList*>(list); }
};
