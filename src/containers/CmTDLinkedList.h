#pragma once
#include <new>
#include <utility>

#include "containers/CmTContainer.h"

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
    using CmTContainer<T>::at;
    using CmTContainer<T>::findEqual;

    CmTDLinkedList() : head(nullptr), tail(nullptr) {}
    CmTDLinkedList(const CmTDLinkedList& other) : CmTDLinkedList() { this->addAll(other); }
    ~CmTDLinkedList() override { freeNodes(); }

    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTDLinkedList(); }

    bool add(const T& value) override { return append(value); }
    bool append(const T& value)
    {
        Node* node = new (std::nothrow) Node{nullptr, value, tail};
        if (!node)
            return false;
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
        ++this->size;
        return true;
    }
    bool prepend(const T& value)
    {
        Node* node = new (std::nothrow) Node{head, value, nullptr};
        if (!node)
            return false;
        if (head)
            head->previous = node;
        else
            tail = node;
        head = node;
        ++this->size;
        return true;
    }
    // The head's value, unlinked; a copy of the null element when empty.
    T removeFirst()
    {
        if (!head)
            return this->nullElement();
        T taken(std::move(head->value));
        unlink(head);
        return taken;
    }
    // The tail's value, unlinked; a copy of the null element when empty.
    T removeLast()
    {
        if (!tail)
            return this->nullElement();
        T taken(std::move(tail->value));
        unlink(tail);
        return taken;
    }

    bool remove(const T& value) override
    {
        int32 index = 0;
        for (Node* node = head; node; node = node->next, ++index)
            if (node->value == value)
                return removeAt(index);
        return false;
    }
    bool removeCurrent(CmTIterator<T>& iterator) override
    {
        // A done iterator names no element; passing on the null element it
        // answers would remove some stored value that happens to equal it.
        if (iterator.getContainer() != this || iterator.isDone())
            return false;
        // By value: the first equal element goes, not necessarily the
        // iterator's node. The iterator must be set again if its node went.
        return remove(iterator.current());
    }
    bool removeAt(int32 index) override
    {
        if (index < 0 || index >= this->size)
            return false;
        Node* node = head;
        while (index-- > 0)
            node = node->next;
        unlink(node);
        return true;
    }
    void removeAll() override
    {
        freeNodes();
        head = tail = nullptr;
        this->size = 0;
    }

    T& at(int32 index) override
    {
        if (index < 0 || index >= this->size)
            return this->nullElement();
        Node* node = head;
        while (index-- > 0)
            node = node->next;
        return node->value;
    }
    T& findEqual(const T& value) override
    {
        for (Node* node = head; node; node = node->next)
            if (node->value == value)
                return node->value;
        return this->nullElement();
    }
    bool containsEqual(const T& value) const override
    {
        for (const Node* node = head; node; node = node->next)
            if (node->value == value)
                return true;
        return false;
    }
    int32 countEqual(const T& value) const override
    {
        int32 equal = 0;
        for (const Node* node = head; node; node = node->next)
            if (node->value == value)
                ++equal;
        return equal;
    }

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTDLinkedListIterator<T>(this); }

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
            head = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            tail = node->previous;
        delete node;
        --this->size;
    }
    void freeNodes()
    {
        for (Node* node = head; node;) {
            Node* following = node->next;
            delete node;
            node = following;
        }
    }

    Node* head;
    Node* tail;
};

// Walks a CmTDLinkedList along its links in either direction. next and
// previous take the current value and move on, so removing the element just
// taken is safe; once the node the iterator stands on is removed, set it again
// with first or last.
template <typename T>
class CmTDLinkedListIterator : public CmTIterator<T>
{
public:
    explicit CmTDLinkedListIterator(CmTDLinkedList<T>* walked)
        : CmTIterator<T>(walked), list(walked), node(walked->head)
    {
    }

    bool isDone() const override { return node == nullptr; }
    T& next() override
    {
        if (!node)
            return list->nullElement();
        T& taken = node->value;
        node = node->next;
        return taken;
    }
    T& previous() override
    {
        if (!node)
            return list->nullElement();
        T& taken = node->value;
        node = node->previous;
        return taken;
    }
    T& current() override { return node ? node->value : list->nullElement(); }
    void first() override { node = list->head; }
    void last() override { node = list->tail; }

private:
    using Node = typename CmTDLinkedList<T>::Node;

    CmTDLinkedList<T>* list;
    Node* node;
};
