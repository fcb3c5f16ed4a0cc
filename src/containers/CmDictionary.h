#pragma once
#include "containers/CmAssociation.h"
#include "containers/CmDLinkedList.h"

// Dictionary on a doubly linked list: entries in the order they were added,
// keys matched by the stored key's isEqual, every lookup a walk from the
// first entry. Operations and ownership as CmDictionaryCore. No locks: one
// owner.
class CmDictionary : public CmDictionaryCore<CmDLinkedList>
{
    CM_REGISTERED_CLASS(CmDictionary, CmDLinkedList)

public:
    CmDictionary() = default;
    CmDictionary(const CmDictionary& other);
    CmDictionary& operator=(const CmDictionary& other);

    // The list removes these through remove, which here takes a key.
    bool removeCurrent(CmIterator* iterator) override;
    bool removeAt(int32 index) override;

    // The key of the first entry, in list order, whose stored value's isEqual
    // with the given value is true; entries without a value are skipped.
    CmObject* keyOf(const CmObject* value) const;
};
