#pragma once
#include "containers/CmTHashTable.h"

// A key and its value, the element of a CmTHashDictionary. Both are
// value-initialised (an empty key, zero or null for numbers and pointers); two
// associations are equal when their keys are equal by K's ==, whatever their
// values, so an association carrying only a key finds the stored one.
template <typename K, typename V>
struct CmTAssociation
{
    K key{};
    V value{};

    bool operator==(const CmTAssociation& other) const { return key == other.key; }
};

// Map from keys to values on a CmTHashTable of associations; the owner sets a
// hash function over the associations (it should look at the key only) before
// the first add. Keys are not unique: add appends without looking, so owners
// that want one value per key test with containsKey first, which keeps the
// first value stored. lookup answers the value of the first association with
// an equal key, or the null association's value (empty or null) when there is
// none or no hash function; writing through that answer changes no later
// lookup. newInstance makes a plain table. No locks: one owner at a time.
template <typename K, typename V>
class CmTHashDictionary : public CmTHashTable<CmTAssociation<K, V>>
{
    using Association = CmTAssociation<K, V>;

public:
    explicit CmTHashDictionary(int32 bucketCount = 10) : CmTHashTable<Association>(bucketCount) {}
    CmTHashDictionary(const CmTHashDictionary& other) : CmTHashTable<Association>(other) {}

    // Each builds a temporary association holding a copy of the key.
    V& lookup(const K& key) { return this->findEqual(Association{key, V{}}).value; }
    const V& lookup(const K& key) const { return this->findEqual(Association{key, V{}}).value; }
    bool removeKey(const K& key) { return this->remove(Association{key, V{}}); }
    bool containsKey(const K& key) const { return this->containsEqual(Association{key, V{}}); }
};
