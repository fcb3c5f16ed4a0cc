#pragma once
#include <cstddef>
#include <new>

#include "containers/CmTContainer.h"
#include "containers/CmTNodeChain.h"

template <typename T>
class CmTHashTableIterator;

// Chained hash table of T values with a bucket count fixed at construction
// (at least 1; it never grows, so an outgrown table gets slower, not bigger).
// The owner sets the hash function before the first add: it maps a value and
// the bucket count to a bucket index and must give equal values equal
// indexes; an index outside the buckets is reduced modulo the bucket count.
// Until a function is set, add, remove and contains answer false and find the
// null element. Values are kept per bucket in the order added, without a
// duplicate check; find answers the first equal value of the value's bucket.
// getSize is the bucket count, getCount the number of values. A bucket array
// that cannot be allocated leaves a table of 0 buckets that refuses every add.
// The hash function must not change while the table holds values. No locks.
template <typename T>
class CmTHashTable : public CmTContainer<T>
{
public:
    using HashFunction = int32 (*)(const T& value, int32 bucketCount);

    explicit CmTHashTable(int32 bucketCount = 10) : hashFunction(nullptr), count(0), buckets(nullptr)
    {
        const int32 wanted = bucketCount < 1 ? 1 : bucketCount;
        buckets = new (std::nothrow) Bucket[std::size_t(wanted)];
        if (buckets)
            this->size = wanted;
    }
    // The other's bucket count and hash function, then a copy of every value.
    CmTHashTable(const CmTHashTable& other) : CmTHashTable(other.size)
    {
        hashFunction = other.hashFunction;
        this->addAll(other);
    }
    ~CmTHashTable() override { delete[] buckets; }

    // A plain table of 10 buckets without a hash function, whatever kind this is.
    CmTContainer<T>* newInstance() const override { return new (std::nothrow) CmTHashTable(10); }

    void setHashFunction(HashFunction function) { hashFunction = function; }
    HashFunction getHashFunction() const { return hashFunction; }

    int32 getCount() const override { return count; }
    bool isEmpty() const override { return count == 0; }

    bool add(const T& value) override
    {
        Bucket* bucket = bucketOf(value);
        if (!bucket || !bucket->chain.append(new (std::nothrow) Node{nullptr, value}, bucket->count))
            return false;
        ++count;
        return true;
    }
    // The first value of value's bucket that equals it.
    bool remove(const T& value) override
    {
        Bucket* bucket = bucketOf(value);
        if (!bucket)
            return false;
        Node* before = nullptr;
        for (Node* node = bucket->chain.head; node; before = node, node = node->next) {
            if (node->value == value) {
                unlinkAfter(*bucket, before);
                return true;
            }
        }
        return false;
    }
    // By value: the first equal value of its bucket goes, not necessarily the
    // iterator's node. The iterator must be set again if its node went.
    bool removeCurrent(CmTIterator<T>& iterator) override { return this->removeCurrentValue(iterator); }
    // By position in iteration order, so equal values are told apart.
    bool removeAt(int32 index) override
    {
        Bucket* bucket = nullptr;
        Node* before = nullptr;
        if (!locate(index, bucket, before))
            return false;
        unlinkAfter(*bucket, before);
        return true;
    }
    // Keeps the buckets and the hash function.
    void removeAll() override
    {
        for (int32 b = 0; b < this->size; ++b)
            buckets[b].chain.clear(buckets[b].count);
        count = 0;
    }

    // Over the whole table; needs no hash function.
    int32 countEqual(const T& value) const override
    {
        int32 equal = 0;
        for (int32 b = 0; b < this->size; ++b)
            equal += buckets[b].chain.countEqual(value);
        return equal;
    }

    CmTIterator<T>* newIterator() override { return new (std::nothrow) CmTHashTableIterator<T>(this); }

protected:
    T* elementAt(int32 index) const override
    {
        Bucket* bucket = nullptr;
        Node* before = nullptr;
        if (!locate(index, bucket, before))
            return nullptr;
        return before ? &before->next->value : &bucket->chain.head->value;
    }
    T* firstEqual(const T& value) const override
    {
        const Bucket* bucket = bucketOf(value);
        Node* node = bucket ? bucket->chain.find(value) : nullptr;
        return node ? &node->value : nullptr;
    }

private:
    friend class CmTHashTableIterator<T>;

    struct Node
    {
        Node* next;
        T value;
    };
    struct Bucket
    {
        int32 count = 0;
        CmTNodeChain<T, Node> chain;  // frees its nodes with the bucket
    };

    // value's bucket, null without a hash function or buckets.
    Bucket* bucketOf(const T& value) const
    {
        if (!hashFunction || this->size == 0)
            return nullptr;
        int32 index = hashFunction(value, this->size);
        if (index < 0 || index >= this->size) {
            index %= this->size;
            if (index < 0)
                index += this->size;
        }
        return buckets + index;
    }
    // The bucket holding the value at index in iteration order, and the node
    // before it in that bucket (null for the head); false when index is out of
    // range.
    bool locate(int32 index, Bucket*& bucket, Node*& before) const
    {
        if (index < 0 || index >= count)
            return false;
        for (int32 b = 0; b < this->size; ++b) {
            if (index < buckets[b].count) {
                bucket = buckets + b;
                before = index > 0 ? buckets[b].chain.nodeAt(index - 1) : nullptr;
                return true;
            }
            index -= buckets[b].count;
        }
        return false;
    }
    // Unlinks and frees the node after before (the head when before is null).
    void unlinkAfter(Bucket& bucket, Node* before)
    {
        Node*& link = before ? before->next : bucket.chain.head;
        Node* node = link;
        link = node->next;
        if (node == bucket.chain.tail)
            bucket.chain.tail = before;
        delete node;
        --bucket.count;
        --count;
    }

    HashFunction hashFunction;
    int32 count;
    Bucket* buckets;
};

// Walks a CmTHashTable bucket by bucket, each bucket's values in the order
// added. next and previous take the current value and move on, so removing the
// value just taken is safe; once the node the iterator stands on is removed,
// set it again with first or last. previous within a bucket walks from the
// bucket's head.
template <typename T>
class CmTHashTableIterator : public CmTIterator<T>
{
    using Node = typename CmTHashTable<T>::Node;

public:
    explicit CmTHashTableIterator(CmTHashTable<T>* walked)
        : CmTIterator<T>(walked), table(walked), bucket(0), node(nullptr)
    {
        first();
    }

    bool isDone() const override { return node == nullptr; }
    T& current() override { return node ? node->value : table->nullElement(); }
    T& next() override
    {
        if (!node)
            return table->nullElement();
        T& taken = node->value;
        if (node->next)
            node = node->next;
        else
            enterForward(bucket + 1);
        return taken;
    }
    T& previous() override
    {
        if (!node)
            return table->nullElement();
        T& taken = node->value;
        Node* before = table->buckets[bucket].chain.head;
        if (before == node) {
            enterBackward(bucket - 1);
        } else {
            while (before->next != node)
                before = before->next;
            node = before;
        }
        return taken;
    }
    void first() override { enterForward(0); }
    void last() override { enterBackward(table->size - 1); }

private:
    // The head of the first non-empty bucket from b on; done (bucket index =
    // bucket count) when there is none.
    void enterForward(int32 b)
    {
        while (b < table->size && table->buckets[b].count == 0)
            ++b;
        bucket = b;
        node = b < table->size ? table->buckets[b].chain.head : nullptr;
    }
    // The tail of the last non-empty bucket from b down; done when there is none.
    void enterBackward(int32 b)
    {
        while (b >= 0 && table->buckets[b].count == 0)
            --b;
        bucket = b < 0 ? 0 : b;
        node = b >= 0 ? table->buckets[b].chain.tail : nullptr;
    }

    CmTHashTable<T>* table;
    int32 bucket;
    Node* node;
};
