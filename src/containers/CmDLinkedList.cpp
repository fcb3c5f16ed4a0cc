/*
 * Keeps a chain of two-way linked nodes, its two end pointers and the inherited element count in
 * step. Insertions end in linkBefore, which takes the element under the ownership mode, and single
 * removals end in unlink, which leaves the reference to its caller. Copies are filled through the
 * inherited copying code, which adds elements one by one. The mode is read at each take and
 * release, so it must not change while elements are held.
 */
#include "containers/CmDLinkedList.h"

#include <new>

CM_REGISTER_CLASS(CmDLinkedList, CmContainer, 0);

CmDLinkedList::CmDLinkedList() = default;

CmDLinkedList::CmDLinkedList(const CmDLinkedList& other) : CmObjectListCore()
{
    copyFrom(other);
}

CmDLinkedList::CmDLinkedList(const CmContainer& other) : CmObjectListCore()
{
    copyFrom(other);
}

CmDLinkedList& CmDLinkedList::operator=(const CmDLinkedList& other)
{
    assignFrom(other);
    return *this;
}

CmDLinkedList::~CmDLinkedList()
{
    // Done here because the chain belongs to this class and is gone by the time the base
    // destructors run.
    removeAll();
}

CmObject* CmDLinkedList::clone() const
{
    return new (std::nothrow) CmDLinkedList(*this);
}

bool CmDLinkedList::linkBefore(Node* anchor, CmObject* object)
{
    if (!object)
        return false;
    // Before B in A, B the new node gets previous A and next B; with a null anchor it gets the old
    // tail and a null next.
    Node* previous = anchor ? anchor->previous : chain.tail;
    Node* node = new (std::nothrow) Node{anchor, object, previous};
    // Nothing has been linked or taken yet, so a failure leaves both the list and the caller's
    // reference unchanged.
    if (!node)
        return false;
    if (previous)
        previous->next = node;
    else
        chain.head = node;
    if (anchor)
        anchor->previous = node;
    else
        chain.tail = node;
    takeElement(object);
    ++sizeWord;
    return true;
}

bool CmDLinkedList::linkAfter(Node* anchor, CmObject* object)
{
    // After the last node, next is null and linkBefore appends; a null anchor on an empty list
    // also passes null, and the node becomes both head and tail.
    return linkBefore(anchor ? anchor->next : chain.head, object);
}

CmObject* CmDLinkedList::unlink(Node* node)
{
    if (node->previous)
        node->previous->next = node->next;
    else
        chain.head = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        chain.tail = node->previous;
    // Read before the delete, since the node holds the only pointer the list has to it.
    CmObject* element = node->value;
    delete node;
    --sizeWord;
    return element;
}

CmDLinkedList::Node* CmDLinkedList::nodeOf(CmIterator* iterator) const
{
    auto* own = dynamic_cast<CmDLinkedListIterator*>(iterator);
    return own && own->list == this ? own->node : nullptr;
}

CmDLinkedList::Node* CmDLinkedList::findNode(const CmObject* object) const
{
    return object ? chain.find(const_cast<CmObject*>(object)) : nullptr;
}

bool CmDLinkedList::add(CmObject* object)
{
    return linkBefore(nullptr, object);
}

bool CmDLinkedList::prepend(CmObject* object)
{
    return linkAfter(nullptr, object);
}

bool CmDLinkedList::insertAt(int32 index, CmObject* object)
{
    // With 3 elements, indexes 0 to 2 pass and 3 is refused.
    if (index < 0 || index >= sizeWord)
        return false;
    return linkBefore(chain.nodeAt(index), object);
}

bool CmDLinkedList::insertBefore(CmIterator* iterator, CmObject* object)
{
    Node* anchor = nodeOf(iterator);
    // The null test matters: linkBefore would take a null anchor as a request to append.
    return anchor && linkBefore(anchor, object);
}

bool CmDLinkedList::insertAfter(CmIterator* iterator, CmObject* object)
{
    Node* anchor = nodeOf(iterator);
    return anchor && linkAfter(anchor, object);
}

bool CmDLinkedList::insertBefore(const CmObject* anchor, CmObject* object)
{
    Node* node = CmObjectChain::findEqual(chain.head, anchor);
    return node && linkBefore(node, object);
}

bool CmDLinkedList::insertAfter(const CmObject* anchor, CmObject* object)
{
    Node* node = CmObjectChain::findEqual(chain.head, anchor);
    return node && linkAfter(node, object);
}

CmObject* CmDLinkedList::removeFirst()
{
    // In modes 1 and 2 the caller must give the reference back; in mode 0 the list held none to
    // pass on.
    return chain.head ? unlink(chain.head) : nullptr;
}

CmObject* CmDLinkedList::removeLast()
{
    return chain.tail ? unlink(chain.tail) : nullptr;
}

bool CmDLinkedList::remove(CmObject* object)
{
    Node* node = findNode(object);
    if (!node)
        return false;
    // Releasing comes last because it may delete the element; by then the list no longer points to
    // it.
    releaseElement(unlink(node));
    return true;
}

bool CmDLinkedList::removeAt(int32 index)
{
    if (index < 0 || index >= sizeWord)
        return false;
    // The node at index itself, also when its object is held more than once.
    releaseElement(unlink(chain.nodeAt(index)));
    return true;
}

void CmDLinkedList::removeAll()
{
    CmObjectChain::releaseAll(chain, sizeWord, [this](CmObject* element) { releaseElement(element); });
}

CmIterator* CmDLinkedList::newIterator() const
{
    return new (std::nothrow) CmDLinkedListIterator(this);
}
