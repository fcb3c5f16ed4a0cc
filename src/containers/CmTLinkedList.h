#pragma once
#include <new>
#include <utility>

#include "containers/CmTContainer.h"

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
    using CmTContainer<T>::at;
    using CmTContainer<T>::findEqual;

    CmTLinkedList() : head(nullptr), tail(nullptr) {}
    CmTLinkedList(const CmTLinkedList& other) : CmTLinkedList() { this->addAll(other); }
    ~CmTLinkedList() override { freeNodes(); }

    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTLinkedList(); }

    bool add(const T& value) override { return append(value); }
    bool append(const T& value)
    {
        Node* node = new (std::nothrow) Node{nullptr, value};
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
    // The head's value, unlinked; a copy of the null element when empty.
    T removeFirst()
    {
        if (!head)
            return this->nullElement();
        T taken(std::move(head->value));
        unlinkHead();
        return taken;
    }
    // The tail's value, unlinked; a copy of the null element when empty.
    T removeLast()
    {
        if (!tail)
            return this->nullElement();
        T taken(std::move(tail->value));
        unlinkTail();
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
        if (index == 0) {
            unlinkHead();
        } else if (index == this->size - 1) {
            unlinkTail();
        } else {
            Node* before = head;
            for (int32 i = 1; i < index; ++i)
                before = before->next;
            Node* node = before->next;
            before->next = node->next;
            delete node;
            --this->size;
        }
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

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTLinkedListIterator<T>(this); }

protected:
    struct Node
    {
        Node* next;
        T value;
    };

    // The stack's push: a new head.
    bool prependNode(const T& value)
    {
        Node* node = new (std::nothrow) Node{head, value};
        if (!node)
            return false;
        head = node;
        if (!tail)
            tail = node;
        ++this->size;
        return true;
    }

private:
    friend class CmTLinkedListIterator<T>;

    void unlinkHead()
    {
        Node* node = head;
        head = node->next;
        if (!head)
            tail = nullptr;
        delete node;
        --this->size;
    }
    void unlinkTail()
    {
        Node* node = tail;
        if (node == head) {
            head = tail = nullptr;
        } else {
            Node* before = head;
            while (before->next != node)
                before = before->next;
            before->next = nullptr;
            tail = before;
        }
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

// Walks a CmTLinkedList from the head. next takes the current value and moves
// on, so removing the element just taken is safe; once the node the iterator
// stands on is removed, set it again with first or last. previous walks from
// the head to find the node before.
template <typename T>
class CmTLinkedListIterator : public CmTIterator<T>
{
public:
    explicit CmTLinkedListIterator(CmTLinkedList<T>* walked)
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
        Node* before = list->head;
        if (node == before) {
            node = nullptr;
        } else {
            while (before && before->next != node)
                before = before->next;
            node = before;
        }
        return taken;
    }
    T& current() override { return node ? node->value : list->nullElement(); }
    void first() override { node = list->head; }
    void last() override { node = list->tail; }

private:
    using Node = typename CmTLinkedList<T>::Node;

    CmTLinkedList<T>* list;
    Node* node;
};
