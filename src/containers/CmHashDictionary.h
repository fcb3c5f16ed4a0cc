#pragma once
#include "containers/CmAssociation.h"
#include "containers/CmHashTable.h"

// Dictionary on a hash table: an entry lies in the bucket of its key's hash
// and is matched by the stored key's isEqual; iteration runs in bucket order.
// Operations and ownership as CmDictionaryCore; buckets as CmHashTable (fixed
// until rehash). No locks: one owner.
class CmHashDictionary : public CmDictionaryCore<CmHashTable>
{
    CM_REGISTERED_CLASS(CmHashDictionary, CmHashTable)

public:
    explicit CmHashDictionary(int32 bucketCount = 10) : CmDictionaryCore(bucketCount) {}
    CmHashDictionary(const CmHashDictionary& other);
    CmHashDictionary& operator=(const CmHashDictionary& other);
};
