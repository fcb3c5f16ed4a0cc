#pragma once
#include "containers/CmSimpleAssociation.h"
#include "containers/CmTArray.h"

// A small map kept as an unsorted array of key/value pairs and searched
// linearly from index 0, so the first matching pair wins. add appends without
// a duplicate check; removeKey removes only the first pair with the key and
// closes the gap. findValue and findKey answer a pointer to the stored value
// or key, null when nothing matches; it is valid until the array next
// changes. Growth and capacity are those of CmTArray (capacity 0 and growth
// step 10 by default); the array's own operations are not offered, only these.
// No locks: one owner at a time.
template <typename K, typename V>
class CmAssociationArray : private CmTArray<CmSimpleAssociation<K, V>>
{
    using Pair = CmSimpleAssociation<K, V>;
    using Array = CmTArray<Pair>;
    // Named, so that add(key, value) is seen to hide it on purpose.
    using Array::add;

public:
    explicit CmAssociationArray(int32 capacity = 0, int32 delta = 10) : Array(capacity, delta) {}
    CmAssociationArray(const CmAssociationArray& other) : Array(other) {}

    using Array::getCount;
    using Array::getSize;
    using Array::isEmpty;
    using Array::removeAll;

    bool add(const K& key, const V& value) { return Array::add(Pair{key, value}); }

    // The value of the first pair whose key equals key.
    const V* findValue(const K& key) const
    {
        const Pair* pair = this->firstEqual(Pair{key, V{}});
        return pair ? &pair->value : nullptr;
    }
    // The key of the first pair whose value equals value.
    const K* findKey(const V& value) const
    {
        for (int32 i = 0; i < getCount(); ++i)
            if (Array::at(i).value == value)
                return &Array::at(i).key;
        return nullptr;
    }
    bool removeKey(const K& key) { return Array::remove(Pair{key, V{}}); }

    // The pair at index, in the order added (less the removed ones); the null
    // pair outside the range.
    const Pair& pairAt(int32 index) const { return Array::at(index); }
};
