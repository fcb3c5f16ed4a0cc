#pragma once
#include "containers/CmAssociation.h"
#include "containers/CmBTree.h"

// Dictionary on a B-tree: keys are matched and ordered by the given key's
// compare, so iteration runs in ascending key order. Operations and ownership
// as CmDictionaryCore; order as CmBTree (at least 3). No locks: one owner.
class CmBTreeDictionary : public CmDictionaryCore<CmBTree>
{
    CM_REGISTERED_CLASS(CmBTreeDictionary, CmBTree)

public:
    explicit CmBTreeDictionary(int32 order = 3) : CmDictionaryCore(order) {}
    CmBTreeDictionary(const CmBTreeDictionary& other);
    CmBTreeDictionary& operator=(const CmBTreeDictionary& other);
};
