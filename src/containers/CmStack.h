#pragma once
#include "containers/CmLinkedList.h"

// Last in, first out, on a CmLinkedList whose first node is the top: push,
// pop and top are constant time, popBottom walks the list. pop and popBottom
// hand the stack's reference to the caller (modes 1 and 2: the caller
// releases what they return). No locks: one owner.
class CmStack : public CmLinkedList
{
    CM_REGISTERED_CLASS(CmStack, CmLinkedList)

public:
    CmStack();
    CmStack(const CmStack& other);
    explicit CmStack(const CmContainer& other);
    CmStack& operator=(const CmStack& other);
    ~CmStack() override;

    bool push(CmObject* object) { return prepend(object); }
    CmObject* pop() { return removeFirst(); }
    CmObject* top() const { return chain.head ? chain.head->value : nullptr; }
    CmObject* popBottom() { return removeLast(); }
};
