#include "containers/CmHashDictionary.h"

CM_REGISTER_CLASS(CmHashDictionary, CmHashTable, 0);

CmHashDictionary::CmHashDictionary(const CmHashDictionary& other) : CmDictionaryCore(other.getSize())
{
    copyFrom(other);
}

CmHashDictionary& CmHashDictionary::operator=(const CmHashDictionary& other)
{
    // The table's assignment empties and copies through this dictionary's own
    // removeAll and copyFrom.
    CmHashTable::operator=(other);
    return *this;
}

CmObject* CmHashDictionary::clone() const
{
    return new CmHashDictionary(*this);
}
