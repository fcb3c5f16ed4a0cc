#pragma once
#include "containers/CmTLinkedList.h"

// Last-in first-out stack of T values on a singly linked list whose head is
// the top: push puts a copy on top, pop takes the top value off and returns
// it (a copy of the null element on an empty stack, which stays as it is).
// Everything inherited keeps its list meaning: at(0), searches and iterators
// start at the top, add appends at the bottom, newInstance makes a plain list.
// push answers false, changing nothing, when no node can be allocated.
// No locks: one owner.
template <typename T>
class CmTStack : public CmTLinkedList<T>
{
public:
    CmTStack() = default;
    CmTStack(const CmTStack& other) : CmTLinkedList<T>(other) {}

    bool push(const T& value) { return this->prependNode(value); }
    T pop() { return this->removeFirst(); }
};
