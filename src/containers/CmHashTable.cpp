#include "containers/CmHashTable.h"

#include <memory>
#include <new>

CM_REGISTER_CLASS(CmHashTable, CmContainer, 0);

bool CmHashBucket::unlink(const CmObject* element)
{
    CmHashNode* before = nullptr;
    for (CmHashNode* node = chain.head; node; before = node, node = node->next) {
        if (node->value != element)
            continue;
        (before ? before->next : chain.head) = node->next;
        if (chain.tail == node)
            chain.tail = before;
        --count;
        delete node;
        return true;
    }
    return false;
}

CmHashTable::CmHashTable(int32 bucketCount) : elementCount(0), buckets(nullptr)
{
    makeBuckets(bucketCount);
}

CmHashTable::CmHashTable(const CmHashTable& other) : CmContainer(other), elementCount(0), buckets(nullptr)
{
    makeBuckets(other.sizeWord);
    CmHashTable::copyFrom(other);
}

CmHashTable::CmHashTable(const CmContainer& other) : elementCount(0), buckets(nullptr)
{
    // An empty source still gives one bucket, so that the table can be used.
    const int32 count = other.getCount();
    makeBuckets(count > 1 ? count : 1);
    CmHashTable::copyFrom(other);
}

CmHashTable& CmHashTable::operator=(const CmHashTable& other)
{
    if (this != &other) {
        removeAll();
        delete[] buckets;
        buckets = nullptr;
        makeBuckets(other.sizeWord);
        copyFrom(other);
    }
    return *this;
}

CmHashTable::~CmHashTable()
{
    CmHashTable::removeAll();
    delete[] buckets;
}

CmObject* CmHashTable::clone() const
{
    return new CmHashTable(*this);
}

void CmHashTable::makeBuckets(int32 bucketCount)
{
    buckets = bucketCount >= 1 ? new (std::nothrow) CmHashBucket[std::size_t(bucketCount)] : nullptr;
    sizeWord = buckets ? bucketCount : 0;
}

CmHashBucket* CmHashTable::bucketOf(const CmObject* object) const
{
    if (!buckets)
        return nullptr;
    const auto count = static_cast<uint32>(sizeWord);
    uint32 index = object->hash(count);
    // A hash that ignores the bucket count must not reach past the array.
    if (index >= count)
        index %= count;
    return &buckets[index];
}

// The bucket count is not stored: the table keeps its own, so a table made
// like the one written iterates (and writes again) in the same order. A table
// without buckets gets the registry's 10 first, or it could hold nothing.
bool CmHashTable::readArchive(FArchive& archive)
{
    if (sizeWord < 1)
        rehash(10);
    return CmContainer::readArchive(archive);
}

bool CmHashTable::add(CmObject* object)
{
    if (!object)
        return false;
    CmHashBucket* bucket = bucketOf(object);
    if (!bucket || !bucket->chain.append(new (std::nothrow) CmHashNode{nullptr, object}, bucket->count))
        return false;
    ++elementCount;
    takeElement(object);
    return true;
}

bool CmHashTable::removeIdentical(CmObject* element)
{
    for (int32 i = 0; i < sizeWord; ++i) {
        if (buckets[i].unlink(element)) {
            --elementCount;
            releaseElement(element);
            return true;
        }
    }
    return false;
}

bool CmHashTable::remove(CmObject* object)
{
    CmHashBucket* bucket = object ? bucketOf(object) : nullptr;
    if (!bucket)
        return false;
    for (CmHashNode* node = bucket->chain.head; node; node = node->next) {
        CmObject* stored = node->value;
        if (stored->isEqual(object)) {
            bucket->unlink(stored);
            --elementCount;
            releaseElement(stored);
            return true;
        }
    }
    return false;
}

bool CmHashTable::removeCurrent(CmIterator* iterator)
{
    CmObject* element = iterator ? iterator->current() : nullptr;
    return element && removeIdentical(element);
}

bool CmHashTable::removeAt(int32 index)
{
    CmObject* element = at(index);
    return element && removeIdentical(element);
}

void CmHashTable::removeAll()
{
    for (int32 i = 0; i < sizeWord; ++i) {
        // Emptied before the elements go, so that nothing released can meet
        // them here again.
        CmHashNode* node = buckets[i].detach();
        while (node) {
            CmHashNode* following = node->next;
            CmObject* element = node->value;
            delete node;
            releaseElement(element);
            node = following;
        }
    }
    elementCount = 0;
}

CmObject* CmHashTable::findEqual(const CmObject* object) const
{
    const CmHashBucket* bucket = object ? bucketOf(object) : nullptr;
    if (!bucket)
        return nullptr;
    for (const CmHashNode* node = bucket->chain.head; node; node = node->next)
        if (node->value->isEqual(object))
            return node->value;
    return nullptr;
}

bool CmHashTable::containsEqual(const CmObject* object) const
{
    return CmHashTable::findEqual(object) != nullptr;
}

bool CmHashTable::contains(const CmObject* object) const
{
    const CmHashBucket* bucket = object ? bucketOf(object) : nullptr;
    return bucket && bucket->chain.find(const_cast<CmObject*>(object)) != nullptr;
}

int32 CmHashTable::countEqual(const CmObject* object) const
{
    if (!object)
        return 0;
    int32 equal = 0;
    for (int32 i = 0; i < sizeWord; ++i)
        for (const CmHashNode* node = buckets[i].chain.head; node; node = node->next)
            if (node->value->isEqual(object))
                ++equal;
    return equal;
}

CmIterator* CmHashTable::newIterator() const
{
    return new (std::nothrow) CmHashTableIterator(this);
}

bool CmHashTable::rehash(int32 bucketCount)
{
    if (bucketCount < 1)
        bucketCount = 1;
    std::unique_ptr<CmHashBucket[]> fresh(new (std::nothrow) CmHashBucket[std::size_t(bucketCount)]);
    if (!fresh)
        return false;
    // Every node is moved, not copied, so nothing can fail half way.
    int32 moved = 0;
    for (int32 i = 0; i < sizeWord; ++i) {
        CmHashNode* node = buckets[i].detach();
        while (node) {
            CmHashNode* following = node->next;
            node->next = nullptr;
            uint32 index = node->value->hash(uint32(bucketCount));
            if (index >= uint32(bucketCount))
                index %= uint32(bucketCount);
            fresh[index].chain.append(node, fresh[index].count);
            ++moved;
            node = following;
        }
    }
    delete[] buckets;
    buckets = fresh.release();
    sizeWord = bucketCount;
    elementCount = moved;
    return true;
}

CmHashTableIterator::CmHashTableIterator(const CmHashTable* walked) : table(walked), bucket(0), node(nullptr)
{
    first();
}

void CmHashTableIterator::settleForward(int32 index)
{
    for (bucket = index; bucket < table->sizeWord; ++bucket) {
        if (table->buckets[bucket].count != 0) {
            node = table->buckets[bucket].chain.head;
            return;
        }
    }
    node = nullptr;
}

void CmHashTableIterator::settleBackward(int32 index)
{
    for (bucket = index; bucket >= 0; --bucket) {
        if (table->buckets[bucket].count != 0) {
            node = table->buckets[bucket].chain.tail;
            return;
        }
    }
    node = nullptr;
}

void CmHashTableIterator::first()
{
    settleForward(0);
}

void CmHashTableIterator::last()
{
    settleBackward(table->sizeWord - 1);
}

CmObject* CmHashTableIterator::next()
{
    if (!node)
        return nullptr;
    CmObject* taken = node->value;
    if (node->next)
        node = node->next;
    else
        settleForward(bucket + 1);
    return taken;
}

CmObject* CmHashTableIterator::previous()
{
    if (!node)
        return nullptr;
    CmObject* taken = node->value;
    CmHashNode* head = table->buckets[bucket].chain.head;
    if (node != head) {
        CmHashNode* before = head;
        while (before->next != node)
            before = before->next;
        node = before;
    } else {
        settleBackward(bucket - 1);
    }
    return taken;
}
