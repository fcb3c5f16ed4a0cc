#pragma once
#include "containers/CmLinkedList.h"

// First in, first out, on a CmLinkedList: enqueue appends at the last node,
// dequeue takes the first; both are constant time. dequeue hands the queue's
// reference to the caller (modes 1 and 2: the caller releases what it
// returns). No locks: one owner.
class CmQueue : public CmLinkedList
{
    CM_REGISTERED_CLASS(CmQueue, CmLinkedList)

public:
    CmQueue();
    CmQueue(const CmQueue& other);
    explicit CmQueue(const CmContainer& other);
    CmQueue& operator=(const CmQueue& other);
    ~CmQueue() override;

    bool enqueue(CmObject* object) { return append(object); }
    CmObject* dequeue() { return removeFirst(); }
    CmObject* front() const { return chain.head ? chain.head->value : nullptr; }
};
