#pragma once

#include "containers/CmTContainer.h"

// The chain of nodes behind CmTLinkedList and CmTDLinkedList, for their use
// only: head and tail, and what both lists do by walking forward along `next`
// (reaching an index, searching and counting with element == value, freeing
// every node) or at the tail (appending). Node is the list's own record with
// `next` and `value`; the lists keep their node-specific linking and
// unlinking. The element count is the list's size word, handed to the calls
// that change it, as CmTArrayBlock is handed the capacity. No locks.
template <typename T, typename Node>
class CmTNodeChain
{
public:
    CmTNodeChain() : head(nullptr), tail(nullptr) {}
    CmTNodeChain(const CmTNodeChain&) = delete;
    CmTNodeChain& operator=(const CmTNodeChain&) = delete;
    ~CmTNodeChain() { freeNodes(); }

    // Links node, whose `next` is null, after the tail and counts it; a null
    // node (an allocation that failed) changes nothing and answers false.
    bool append(Node* node, int32& count)
    {
        if (!node)
            return false;
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
        ++count;
        return true;
    }
    // Frees every node and empties the chain; count becomes 0.
    void clear(int32& count)
    {
        freeNodes();
        head = tail = nullptr;
        count = 0;
    }

    // The node at index, which must be below the count.
    Node* nodeAt(int32 index) const
    {
        Node* node = head;
        while (index-- > 0)
            node = node->next;
        return node;
    }
    // The first node whose value equals value, null when there is none.
    Node* find(const T& value) const
    {
        for (Node* node = head; node; node = node->next)
            if (node->value == value)
                return node;
        return nullptr;
    }
    // The index of that node, -1 when there is none.
    int32 indexOf(const T& value) const
    {
        int32 index = 0;
        for (const Node* node = head; node; node = node->next, ++index)
            if (node->value == value)
                return index;
        return -1;
    }
    int32 countEqual(const T& value) const
    {
        int32 equal = 0;
        for (const Node* node = head; node; node = node->next)
            if (node->value == value)
                ++equal;
        return equal;
    }

    Node* head;
    Node* tail;

private:
    void freeNodes()
    {
        for (Node* node = head; node;) {
            Node* following = node->next;
            delete node;
            node = following;
        }
    }
};

// The walk along `next` shared by CmTLinkedListIterator and
// CmTDLinkedListIterator; each adds its own previous. next takes the current
// value and moves on, so removing the element just taken is safe.
template <typename T, typename Node>
class CmTNodeChainIterator : public CmTIterator<T>
{
public:
    bool isDone() const override { return node == nullptr; }
    T& next() override
    {
        if (!node)
            return this->container->nullElement();
        T& taken = node->value;
        node = node->next;
        return taken;
    }
    T& current() override { return node ? node->value : this->container->nullElement(); }
    void first() override { node = chain->head; }
    void last() override { node = chain->tail; }

protected:
    CmTNodeChainIterator(CmTContainer<T>* walked, const CmTNodeChain<T, Node>* nodes)
        : CmTIterator<T>(walked), chain(nodes), node(nodes->head)
    {
    }

    const CmTNodeChain<T, Node>* chain;
    Node* node;
};
