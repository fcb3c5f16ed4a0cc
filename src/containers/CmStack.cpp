/*
 * Copying, assigning and cloning a stack all defer to CmLinkedList.
 */
#include "containers/CmStack.h"

#include <new>

CM_REGISTER_CLASS(CmStack, CmLinkedList, 0);

CmStack::CmStack() = default;

// The cast selects the same base constructor as the overload below.
CmStack::CmStack(const CmStack& other) : CmLinkedList(static_cast<const CmContainer&>(other)) {}

CmStack::CmStack(const CmContainer& other) : CmLinkedList(other) {}

CmStack& CmStack::operator=(const CmStack& other)
{
    CmLinkedList::operator=(other);
    return *this;
}

CmStack::~CmStack() = default;

CmObject* CmStack::clone() const
{
    // Null when this allocation fails.
    return new (std::nothrow) CmStack(*this);
}
