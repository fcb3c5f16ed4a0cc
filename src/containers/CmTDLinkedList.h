#pragma once
#include <new>
#include <utility>

#include "containers/CmTContainer.h"
#include "containers/CmTNodeChain.h"

template <typename T>
class CmTDLinkedListIterator;

// Doubly linked list of T values: append, prepend, removeFirst and removeLast
// work at either end in constant time, which makes it a double-ended queue.
// at, searches and removal by value walk from the head and compare
// element == value. One node is allocated per element; when that fails the
// list is unchanged and the call answers false. A reference to an element
// lives as long as its node. No locks: a list shared between threads is
// guarded by its owner.
template <typename T>
class CmTDLinkedList : public CmTContainer<T>
{
public:
    CmTDLinkedList() = default;
    CmTDLinkedList(const CmTDLinkedList& other) : CmTDLinkedList() { this->addAll(other); }

    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTDLinkedList(); }

    bool add(const T& value) override { return append(value); }
    bool append(const T& value)
    {
        return chain.append(new (std::nothrow) Node{nullptr, value, chain.tail}, this->size);
    }
    bool prepend(const T& value)
    {
        Node* node = new (std::nothrow) Node{chain.head, value, nullptr};
        if (!node)
            return false;
        if (chain.head)
            chain.head->previous = node;
        else
            chain.tail = node;
        chain.head = node;
        ++this->size;
        return true;
    }
    // The head's value, unlinked; a copy of the null element when empty.
    T removeFirst() { return chain.head ? take(chain.head) : this->nullElement(); }
    // The tail's value, unlinked; a copy of the null element when empty.
    T removeLast() { return chain.tail ? take(chain.tail) : this->nullElement(); }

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
        unlink(chain.nodeAt(index));
        return true;
    }
    void removeAll() override { chain.clear(this->size); }

    int32 countEqual(const T& value) const override { return chain.countEqual(value); }

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTDLinkedListIterator<T>(this); }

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

private:
    friend class CmTDLinkedListIterator<T>;

    struct Node
    {
        Node* next;
        T value;
        Node* previous;
    };

    void unlink(Node* node)
    {
        if (node->previous)
            node->previous->next = node->next;
        else
            chain.head = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            chain.tail = node->previous;
        delete node;
        --this->size;
    }
    // The node's value, moved out before the node goes.
    T take(Node* node)
    {
        T taken(std::move(node->value));
        unlink(node);
        return taken;
    }

    CmTNodeChain<T, Node> chain;
};

// Walks a CmTDLinkedList along its links in either direction. next and
// previous take the current value and move on, so removing the element just
// taken is safe; once the node the iterator stands on is removed, set it again
// with first or last.
template <typename T>
class CmTDLinkedListIterator : public CmTNodeChainIterator<T, typename CmTDLinkedList<T>::Node>
{
    using Walk = CmTNodeChainIterator<T, typename CmTDLinkedList<T>::Node>;
    using Walk::node;

public:
    explicit CmTDLinkedListIterator(CmTDLinkedList<T>* walked) : Walk(walked, &walked->chain) {}

    T& previous() override
    {
        if (!node)
            return this->container->nullElement();
        T& taken = node->value;
        node = node->previous;
        return taken;
    }
};
