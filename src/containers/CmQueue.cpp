/*
 * Hands the queue's construction and assignment to CmLinkedList, whose linking also serves enqueue
 * and dequeue; clone answers null when its allocation fails.
 */
#include "containers/CmQueue.h"

#include <new>

CM_REGISTER_CLASS(CmQueue, CmLinkedList, 0);

CmQueue::CmQueue() = default;

CmQueue::CmQueue(const CmQueue& other) : CmLinkedList(static_cast<const CmContainer&>(other)) {}

CmQueue::CmQueue(const CmContainer& other) : CmLinkedList(other) {}

CmQueue& CmQueue::operator=(const CmQueue& other)
{
    CmLinkedList::operator=(other);
    return *this;
}

CmQueue::~CmQueue() = default;

CmObject* CmQueue::clone() const
{
    return new (std::nothrow) CmQueue(*this);
}
