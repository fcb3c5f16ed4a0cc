#pragma once
#include <new>
#include <utility>

#include "containers/CmTContainer.h"
#include "containers/CmTNodeChain.h"

template <typename T>
class CmTLinkedListIterator;

// Singly linked list of T values with head and tail: add and append put a
// copy at the tail, removeFirst and removeLast take a value off either end
// (removeLast and the iterator's previous walk from the head, so walking
// backwards is quadratic). at, searches and removal by value walk from the
// head and compare element == value. One node is allocated per element; when
// that fails the list is unchanged and the call answers false. A reference to
// an element lives as long as its node. No locks: one owner.
template <typename T>
class CmTLinkedList : public CmTContainer<T>
{
public:
    CmTLinkedList() = default;
    CmTLinkedList(const CmTLinkedList& other) : CmTLinkedList() { this->addAll(other); }

    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTLinkedList(); }

    bool add(const T& value) override { return append(value); }
    bool append(const T& value) { return chain.append(new (std::nothrow) Node{nullptr, value}, this->size); }
    // The head's value, unlinked; a copy of the null element when empty.
    T removeFirst() { return chain.head ? takeAfter(nullptr) : this->nullElement(); }
    // The tail's value, unlinked; a copy of the null element when empty.
    T removeLast() { return chain.tail ? takeAfter(nodeBefore(this->size - 1)) : this->nullElement(); }

    bool remove(const T& value) override
    {
        const int32 index = chain.indexOf(value);
        return index >= 0 && removeAt(index);
    }
    // By value: the first equal element goes, not necessarily the iterator's
    // node. The iterator must be set again if its node went.
    bool removeCurrent(CmTIterator<T>& iterator) override { return this->removeCurrentValue(iterator); }
    bool removeAt(int32 index) override
    {
        if (index < 0 || index >= this->size)
            return false;
        unlinkAfter(nodeBefore(index));
        return true;
    }
    void removeAll() override { chain.clear(this->size); }

    int32 countEqual(const T& value) const override { return chain.countEqual(value); }

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTLinkedListIterator<T>(this); }

protected:
    T* elementAt(int32 index) const override
    {
        return index >= 0 && index < this->size ? &chain.nodeAt(index)->value : nullptr;
    }
    T* firstEqual(const T& value) const override
    {
        Node* node = chain.find(value);
        return node ? &node->value : nullptr;
    }

    struct Node
    {
        Node* next;
        T value;
    };

    // The stack's push: a new head.
    bool prependNode(const T& value)
    {
        Node* node = new (std::nothrow) Node{chain.head, value};
        if (!node)
            return false;
        chain.head = node;
        if (!chain.tail)
            chain.tail = node;
        ++this->size;
        return true;
    }

private:
    friend class CmTLinkedListIterator<T>;

    // The node before index, null for the head; a walk from the head, as the
    // nodes have no link back.
    Node* nodeBefore(int32 index) const { return index > 0 ? chain.nodeAt(index - 1) : nullptr; }
    // Unlinks and frees the node after before (the head when before is null).
    void unlinkAfter(Node* before)
    {
        Node*& link = before ? before->next : chain.head;
        Node* node = link;
        link = node->next;
        if (node == chain.tail)
            chain.tail = before;
        delete node;
        --this->size;
    }
    // The value of the node after before, moved out before the node goes.
    T takeAfter(Node* before)
    {
        T taken(std::move((before ? before->next : chain.head)->value));
        unlinkAfter(before);
        return taken;
    }

    CmTNodeChain<T, Node> chain;
};

// Walks a CmTLinkedList from the head. next takes the current value and moves
// on, so removing the element just taken is safe; once the node the iterator
// stands on is removed, set it again with first or last. previous walks from
// the head to find the node before.
template <typename T>
class CmTLinkedListIterator : public CmTNodeChainIterator<T, typename CmTLinkedList<T>::Node>
{
    using Node = typename CmTLinkedList<T>::Node;
    using Walk = CmTNodeChainIterator<T, Node>;
    using Walk::chain;
    using Walk::node;

public:
    explicit CmTLinkedListIterator(CmTLinkedList<T>* walked) : Walk(walked, &walked->chain) {}

    T& previous() override
    {
        if (!node)
            return this->container->nullElement();
        T& taken = node->value;
        Node* before = chain->head;
        if (node == before) {
            node = nullptr;
        } else {
            while (before && before->next != node)
                before = before->next;
            node = before;
        }
        return taken;
    }
};
