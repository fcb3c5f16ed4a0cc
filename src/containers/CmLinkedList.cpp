/*
 * Builds, searches and empties a singly linked node chain whose ends and count must stay in step.
 * Inserts go through linkAfter and single removals through unlinkAfter; both work from the node
 * before the place, with null meaning the front, so the searches report that predecessor too.
 * linkAfter takes the element itself, while unlinkAfter leaves the release to its caller.
 */
#include "containers/CmLinkedList.h"

#include <new>

CM_REGISTER_CLASS(CmLinkedList, CmContainer, 0);

CmLinkedList::CmLinkedList() = default;

CmLinkedList::CmLinkedList(const CmLinkedList& other) : CmObjectListCore()
{
    copyFrom(other);
}

CmLinkedList::CmLinkedList(const CmContainer& other) : CmObjectListCore()
{
    copyFrom(other);
}

CmLinkedList& CmLinkedList::operator=(const CmLinkedList& other)
{
    assignFrom(other);
    return *this;
}

CmLinkedList::~CmLinkedList()
{
    // Elements are released here, while the chain and this class's overrides still exist; a base
    // destructor could reach neither.
    removeAll();
}

CmObject* CmLinkedList::clone() const
{
    return new (std::nothrow) CmLinkedList(*this);
}

bool CmLinkedList::linkAfter(Node* before, CmObject* object)
{
    if (!object)
        return false;
    // The chain is untouched until the node exists, so a failed allocation leaves the list
    // unchanged and the object not taken.
    Node* node = new (std::nothrow) Node{before ? before->next : chain.head, object};
    if (!node)
        return false;
    if (before)
        before->next = node;
    else
        chain.head = node;
    // Also true for an empty list, where tail and before are both null.
    if (chain.tail == before)
        chain.tail = node;
    takeElement(object);
    ++sizeWord;
    return true;
}

// A node must follow before, as its next is read unchecked: callers first rule out an empty list,
// a bad index or a failed search.
CmObject* CmLinkedList::unlinkAfter(Node* before)
{
    Node* node = before ? before->next : chain.head;
    if (before)
        before->next = node->next;
    else
        chain.head = node->next;
    if (chain.tail == node)
        chain.tail = before;
    CmObject* element = node->value;
    delete node;
    --sizeWord;
    return element;
}

CmLinkedList::Node* CmLinkedList::findNode(const CmObject* object, Node*& before) const
{
    before = nullptr;
    // before trails one step behind node and stays null for a match at the head. After a miss it
    // is left on the last node, so it counts only when a node is returned.
    for (Node* node = chain.head; node; before = node, node = node->next)
        if (node->value == object)
            return node;
    return nullptr;
}

CmLinkedList::Node* CmLinkedList::findEqualNode(const CmObject* object, Node*& before) const
{
    before = nullptr;
    if (!object)
        return nullptr;
    for (Node* node = chain.head; node; before = node, node = node->next)
        if (node->value->isEqual(object))
            return node;
    return nullptr;
}

bool CmLinkedList::add(CmObject* object)
{
    return linkAfter(chain.tail, object);
}

bool CmLinkedList::append(CmObject* object)
{
    return linkAfter(chain.tail, object);
}

bool CmLinkedList::prepend(CmObject* object)
{
    return linkAfter(nullptr, object);
}

bool CmLinkedList::insertAt(int32 index, CmObject* object)
{
    if (index < 0 || index > sizeWord)
        return false;
    // Before the node at index itself, so that the element lands at index
    // even when the object there is held more than once.
    return linkAfter(index == 0 ? nullptr : chain.nodeAt(index - 1), object);
}

bool CmLinkedList::insertBefore(CmIterator* iterator, CmObject* object)
{
    CmObject* anchor = iterator ? iterator->current() : nullptr;
    Node* before = nullptr;
    if (!anchor || !object || !findNode(anchor, before))
        return false;
    return linkAfter(before, object);
}

bool CmLinkedList::insertAfter(CmIterator* iterator, CmObject* object)
{
    CmObject* anchor = iterator ? iterator->current() : nullptr;
    Node* before = nullptr;
    Node* node = anchor && object ? findNode(anchor, before) : nullptr;
    return node && linkAfter(node, object);
}

bool CmLinkedList::insertBefore(const CmObject* anchor, CmObject* object)
{
    Node* before = nullptr;
    if (!object || !findEqualNode(anchor, before))
        return false;
    return linkAfter(before, object);
}

bool CmLinkedList::insertAfter(const CmObject* anchor, CmObject* object)
{
    Node* before = nullptr;
    Node* node = object ? findEqualNode(anchor, before) : nullptr;
    return node && linkAfter(node, object);
}

bool CmLinkedList::addSorted(CmObject* object)
{
    // sortedPlace calls the object's compare, so null is ruled out first. It relies on elements
    // already in order: adding 3 to 1, 3, 5 links it after the held 3.
    return object && linkAfter(CmObjectChain::sortedPlace(chain.head, chain.tail, object), object);
}

bool CmLinkedList::appendAll(const CmContainer& other)
{
    CmIterator* iterator = other.newIterator();
    if (!iterator)
        return true;
    while (!iterator->isDone())
        add(iterator->next());
    delete iterator;
    return true;
}

CmObject* CmLinkedList::removeFirst()
{
    return chain.head ? unlinkAfter(nullptr) : nullptr;
}

CmObject* CmLinkedList::removeLast()
{
    if (!chain.tail)
        return nullptr;
    bool found = false;
    // For a single node nodeBefore answers null, which makes unlinkAfter take the head.
    return unlinkAfter(CmObjectChain::nodeBefore(chain.head, chain.tail, found));
}

bool CmLinkedList::remove(CmObject* object)
{
    Node* before = nullptr;
    if (!object || !findNode(object, before))
        return false;
    // Unlinking comes first, so code run by the release meets a list that no longer holds the
    // element.
    releaseElement(unlinkAfter(before));
    return true;
}

bool CmLinkedList::removeAt(int32 index)
{
    if (index < 0 || index >= sizeWord)
        return false;
    // The node at index itself, also when its object is held more than once.
    releaseElement(unlinkAfter(index == 0 ? nullptr : chain.nodeAt(index - 1)));
    return true;
}

void CmLinkedList::removeAll()
{
    CmObjectChain::releaseAll(chain, sizeWord, [this](CmObject* element) { releaseElement(element); });
}

CmIterator* CmLinkedList::newIterator() const
{
    return new (std::nothrow) CmLinkedListIterator(this);
}
