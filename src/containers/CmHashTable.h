#pragma once
#include "containers/CmContainer.h"
#include "containers/CmTNodeChain.h"

struct CmHashNode
{
    CmHashNode* next;
    CmObject* value;  // never null
};

// One chain of a hash table; frees its nodes, never the elements.
struct CmHashBucket
{
    int32 count = 0;
    CmTNodeChain<CmObject*, CmHashNode> chain;

    // Unlinks and frees the first node holding this very element.
    bool unlink(const CmObject* element);
    // Empties the bucket and hands its chain to the caller.
    CmHashNode* detach()
    {
        CmHashNode* head = chain.head;
        chain.head = chain.tail = nullptr;
        count = 0;
        return head;
    }
};

// Unordered object container for lookup by equality: a fixed number of
// buckets, each a chain in insertion order; an element goes to the bucket its
// own hash gives for the bucket count, and is compared through the stored
// element's isEqual. Nothing is deduplicated and nothing grows on insertion:
// chains lengthen with the count until rehash is called. getSize answers the
// bucket count, getCount the element count. A table made with fewer than 1
// bucket has none: it refuses add and finds nothing until rehash gives it
// buckets. Elements are taken and released by the ownership mode (see
// CmContainer). Any change invalidates iterators. No locks: one owner.
class CmHashTable : public CmContainer
{
    CM_REGISTERED_CLASS(CmHashTable, CmContainer)

public:
    explicit CmHashTable(int32 bucketCount = 10);
    CmHashTable(const CmHashTable& other);
    // As many buckets as the other has elements (at least 1), then its elements
    // (clones when it owns them).
    explicit CmHashTable(const CmContainer& other);
    CmHashTable& operator=(const CmHashTable& other);
    ~CmHashTable() override;

    // The container's binary form (mode, count, elements), each element added
    // through add; the table keeps its bucket count (10 when it had none).
    bool readArchive(FArchive& archive) override;

    int32 getCount() const override { return elementCount; }
    bool isEmpty() const override { return elementCount == 0; }
    bool add(CmObject* object) override;
    // Removes (and releases) the first stored element of the object's bucket
    // that is equal to it, which need not be the object itself.
    bool remove(CmObject* object) override;
    bool removeCurrent(CmIterator* iterator) override;
    bool removeAt(int32 index) override;
    void removeAll() override;
    CmObject* findEqual(const CmObject* object) const override;
    bool containsEqual(const CmObject* object) const override;
    bool contains(const CmObject* object) const override;
    int32 countEqual(const CmObject* object) const override;
    CmIterator* newIterator() const override;

    // Moves every element into bucketCount new buckets (at least 1), in
    // iteration order. False only when memory is short: the table is unchanged.
    bool rehash(int32 bucketCount);

private:
    friend class CmHashTableIterator;

    // The bucket the object's hash names; null when there are no buckets.
    CmHashBucket* bucketOf(const CmObject* object) const;
    // Takes this very element out of the first bucket holding it and releases it.
    bool removeIdentical(CmObject* element);
    void makeBuckets(int32 bucketCount);

    int32 elementCount;
    CmHashBucket* buckets;
};

// Walks a CmHashTable bucket by bucket from bucket 0, each chain in insertion
// order. Valid only while the table is unchanged.
class CmHashTableIterator : public CmIterator
{
public:
    explicit CmHashTableIterator(const CmHashTable* table);

    bool isDone() const override { return node == nullptr; }
    CmObject* next() override;
    CmObject* previous() override;
    CmObject* current() const override { return node ? node->value : nullptr; }
    void first() override;
    void last() override;

private:
    // The first node of the first non-empty bucket from index on (upwards) or
    // the last node of the first one from index down; done when none is left.
    void settleForward(int32 index);
    void settleBackward(int32 index);

    const CmHashTable* table;
    int32 bucket;
    CmHashNode* node;
};
