#include "containers/CmBTreeDictionary.h"

CM_REGISTER_CLASS(CmBTreeDictionary, CmBTree, 0);

CmBTreeDictionary::CmBTreeDictionary(const CmBTreeDictionary& other) : CmDictionaryCore(other.getOrder())
{
    copyFrom(other);
}

CmBTreeDictionary& CmBTreeDictionary::operator=(const CmBTreeDictionary& other)
{
    // The tree's assignment empties and copies through this dictionary's own
    // removeAll and copyFrom.
    CmBTree::operator=(other);
    return *this;
}

CmObject* CmBTreeDictionary::clone() const
{
    return new CmBTreeDictionary(*this);
}
