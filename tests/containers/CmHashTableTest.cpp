/*
 * Checks how a hash table places elements in buckets, walks them, finds them and moves them to
 * another bucket count. The tests predict the iteration order from the hash: buckets in ascending
 * order, and insertion order inside a bucket. TestElement hashes by its key, which makes that
 * order easy to work out by hand. Ownership is followed through reference counts and the shared
 * counter TestElement::alive, which the fixture expects at zero after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TestElement.h"
#include "containers/CmHashTable.h"
#include "core/FClassRegistry.h"

namespace {

// Walks the whole container in either direction. Going backwards, last() must come first, because
// a new iterator stands at the front.
std::vector<CmObject*> walk(const CmContainer& container, bool backwards = false)
{
    std::vector<CmObject*> elements;
    std::unique_ptr<CmIterator> iterator(container.newIterator());
    if (backwards)
        iterator->last();
    while (!iterator->isDone())
        elements.push_back(backwards ? iterator->previous() : iterator->next());
    return elements;
}

class CmHashTableTest : public ::testing::Test
{
protected:
    // Locals of the test body are already destroyed at this point, so elements on the stack do not
    // disturb the count.
    void TearDown() override { EXPECT_EQ(TestElement::alive, 0) << "elements leaked or freed too often"; }
};

TEST_F(CmHashTableTest, PlainObjectsLieInTheBucketOfTheirAddress)
{
    // Declared before the table, so the objects outlive it. The unique_ptrs own them and the table
    // only refers to them.
    std::vector<std::unique_ptr<CmObject>> objects;
    CmHashTable table(10);
    for (int i = 0; i < 40; ++i) {
        objects.push_back(std::make_unique<CmObject>());
        ASSERT_TRUE(table.add(objects.back().get()));
    }
    // Bucket order, and insertion order within a bucket: a stable sort.
    std::vector<CmObject*> expected;
    for (auto& object : objects)
        expected.push_back(object.get());
    // Mirrors the default hash: the low four bits of the address are dropped, then the bucket
    // count is applied. Address 0x1230 gives 0x123, which is 291, and so bucket 1 of 10.
    auto bucket = [](const CmObject* o) { return (reinterpret_cast<std::uintptr_t>(o) >> 4) % 10; };
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const CmObject* x, const CmObject* y) { return bucket(x) < bucket(y); });
    EXPECT_EQ(walk(table), expected);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(walk(table, true), expected);
    EXPECT_EQ(table.getSize(), 10);
    EXPECT_EQ(table.getCount(), 40);
    table.removeAll();
    EXPECT_TRUE(table.isEmpty());
    // Removing the elements keeps the buckets, so the table does not shrink.
    EXPECT_EQ(table.getSize(), 10);
}

// Keys are added from 14 down, so in a shared bucket the larger one comes first: bucket 0 holds
// 10, then 0.
TEST_F(CmHashTableTest, AtFollowsTheIterationOrder)
{
    CmHashTable table(10);
    table.setOwnership(CmContainer::kOwned);
    for (int key = 14; key >= 0; --key)
        table.add(new TestElement(key));
    // Keys 0..9 fill buckets 0..9, keys 10..14 follow in buckets 0..4.
    const std::vector<int> order = keysOf(table);
    EXPECT_EQ(order, (std::vector<int>{10, 0, 11, 1, 12, 2, 13, 3, 14, 4, 5, 6, 7, 8, 9}));
    // Buckets 0 to 4 hold two elements each and cover positions 0 to 9, so position 12 is key 7.
    // Valid positions end at 14.
    EXPECT_EQ(static_cast<TestElement*>(table.at(12))->key, order[12]);
    EXPECT_EQ(table.at(15), nullptr);
    EXPECT_EQ(table.at(-1), nullptr);
}

// Unlike the dictionaries, the plain table accepts an equal element again, even the same object.
// Each entry holds its own reference, hence 1 + 2 = 3, and a removal gives back just one.
TEST_F(CmHashTableTest, StoresDuplicatesAndRemovesOneAtATime)
{
    TestElement element(3);
    CmHashTable table(5);
    table.setOwnership(CmContainer::kShared);
    table.add(&element);
    table.add(&element);
    EXPECT_EQ(table.getCount(), 2);
    EXPECT_EQ(table.countEqual(&element), 2);
    EXPECT_EQ(element.getRefCount(), 3);
    EXPECT_TRUE(table.remove(&element));
    EXPECT_EQ(table.getCount(), 1);
    EXPECT_EQ(element.getRefCount(), 2);
    EXPECT_TRUE(table.contains(&element));
}

// Keys 2 and 7 share bucket 2 of 5, key 4 lies in a later bucket. Each way of
// removing takes out either the head or the tail of the shared chain; then
// the other one, and the bucket must be empty and the walk reach key 4.
TEST_F(CmHashTableTest, EmptyingAChainKeepsTheWalkGoing)
{
    struct Case
    {
        const char* how;
        // Key removed first: 2 is the head of the chain and 7 its tail.
        int firstGone;
    };
    const Case cases[] = {{"remove", 2}, {"remove", 7}, {"removeCurrent", 2}, {"removeCurrent", 7},
                          {"removeAt", 2}, {"removeAt", 7}};
    for (const Case& c : cases) {
        CmHashTable table(5);
        table.setOwnership(CmContainer::kOwned);
        for (int key : {2, 7, 4})
            table.add(new TestElement(key));
        ASSERT_EQ(keysOf(table), (std::vector<int>{2, 7, 4}));
        const std::string how = c.how;
        // The two keys add up to 9, so the second round removes the other one.
        for (int key : {c.firstGone, 9 - c.firstGone}) {
            const int32 before = table.getCount();
            // Key 2 is at position 0 whenever it is present. Key 7 follows at position 1 and moves
            // up to 0 once key 2 is gone.
            const int32 index = key == 2 ? 0 : (keysOf(table)[0] == 7 ? 0 : 1);
            if (how == "remove") {
                TestElement probe(key);
                EXPECT_TRUE(table.remove(&probe));
            } else if (how == "removeAt") {
                EXPECT_TRUE(table.removeAt(index));
            } else {
                std::unique_ptr<CmIterator> iterator(table.newIterator());
                for (int32 i = 0; i < index; ++i)
                    iterator->next();
                EXPECT_TRUE(table.removeCurrent(iterator.get()));
            }
            EXPECT_EQ(table.getCount(), before - 1) << how << " " << key;
        }
        EXPECT_EQ(keysOf(table), (std::vector<int>{4})) << how;
        EXPECT_EQ(TestElement::alive, 1) << how;
        std::unique_ptr<CmIterator> backward(table.newIterator());
        backward->last();
        EXPECT_EQ(static_cast<TestElement*>(backward->current())->key, 4);
    }
}

// contains wants the very same object, while findEqual, containsEqual and remove accept an equal
// one. Null is refused or not found everywhere.
TEST_F(CmHashTableTest, LookupsTouchOnlyTheirBucketAndContainsGoesByIdentity)
{
    TestElement stored(6), twin(6), other(1);
    CmHashTable table(4);
    table.add(&stored);
    EXPECT_EQ(table.findEqual(&twin), &stored);
    EXPECT_TRUE(table.containsEqual(&twin));
    EXPECT_TRUE(table.contains(&stored));
    EXPECT_FALSE(table.contains(&twin));
    EXPECT_FALSE(table.containsEqual(&other));
    EXPECT_EQ(table.findEqual(nullptr), nullptr);
    EXPECT_FALSE(table.contains(nullptr));
    EXPECT_EQ(table.countEqual(nullptr), 0);
    EXPECT_FALSE(table.add(nullptr));
    EXPECT_FALSE(table.remove(&other));
    EXPECT_FALSE(table.removeAt(1));
    EXPECT_FALSE(table.removeCurrent(nullptr));
    // remove goes by equality: the stored element leaves, not the argument.
    EXPECT_TRUE(table.remove(&twin));
    EXPECT_TRUE(table.isEmpty());
}

// With 3 buckets the walk gives 3, 1, 4, 5, 2. A single bucket keeps that sequence, since elements
// are moved in iteration order. With 7 buckets each key has a bucket of its own and the walk is
// sorted.
TEST_F(CmHashTableTest, RehashMovesEveryElementInIterationOrder)
{
    CmHashTable table(3);
    table.setOwnership(CmContainer::kOwned);
    for (int key : {5, 1, 3, 4, 2})
        table.add(new TestElement(key));
    const std::vector<int> before = keysOf(table);
    // A request for zero buckets is raised to one, so the elements always have somewhere to go.
    EXPECT_TRUE(table.rehash(0));
    EXPECT_EQ(table.getSize(), 1);
    EXPECT_EQ(keysOf(table), before);
    EXPECT_TRUE(table.rehash(7));
    EXPECT_EQ(table.getSize(), 7);
    EXPECT_EQ(table.getCount(), 5);
    EXPECT_EQ(keysOf(table), (std::vector<int>{1, 2, 3, 4, 5}));
    TestElement probe(4);
    EXPECT_TRUE(table.containsEqual(&probe));
}

// The constructor does accept zero buckets, unlike rehash. Each operation must then stop before it
// reduces a hash by the bucket count, which would divide by zero.
TEST_F(CmHashTableTest, ATableWithoutBucketsRefusesUntilRehashed)
{
    CmHashTable none(0);
    EXPECT_EQ(none.getSize(), 0);
    TestElement element(1);
    EXPECT_FALSE(none.add(&element));
    EXPECT_EQ(none.findEqual(&element), nullptr);
    EXPECT_FALSE(none.contains(&element));
    EXPECT_FALSE(none.remove(&element));
    std::unique_ptr<CmIterator> iterator(none.newIterator());
    EXPECT_TRUE(iterator->isDone());
    iterator->last();
    EXPECT_TRUE(iterator->isDone());
    EXPECT_TRUE(none.rehash(2));
    EXPECT_TRUE(none.add(&element));
    EXPECT_EQ(none.getCount(), 1);
}

TEST_F(CmHashTableTest, MadeFromAnEmptyContainerItStillHasABucket)
{
    CmHashTable empty(3);
    // The cast selects the constructor for any container instead of the copy constructor. It sizes
    // the table by the number of elements, at least one: 0 elements give 1 bucket, 2 give 2.
    CmHashTable made(static_cast<const CmContainer&>(empty));
    EXPECT_EQ(made.getSize(), 1);
    TestElement element(8);
    EXPECT_TRUE(made.add(&element));
    EXPECT_EQ(made.findEqual(&element), &element);

    CmHashTable source(3);
    TestElement a(1), b(2);
    source.add(&a);
    source.add(&b);
    CmHashTable sized(static_cast<const CmContainer&>(source));
    EXPECT_EQ(sized.getSize(), 2);
    EXPECT_EQ(sized.getCount(), 2);
}

// A hash that ignores the bucket count must not write past the buckets.
class WildHash : public TestElement
{
    CM_CLASS(WildHash, TestElement)

public:
    using TestElement::TestElement;
    // Key 3 gives 0xFFFFFFF3. Keys from 0 to 15 stay at the top of the range; 16 would wrap round
    // to 0.
    uint32 hash(uint32) const override { return 0xFFFFFFF0u + uint32(key); }
};
// Returns the derived type, so that a clone keeps the unusual hash.
CmObject* WildHash::clone() const
{
    return new WildHash(*this);
}

TEST_F(CmHashTableTest, AnOutOfRangeHashStaysInsideTheTable)
{
    WildHash element(3);
    CmHashTable table(7);
    EXPECT_TRUE(table.add(&element));
    EXPECT_TRUE(table.contains(&element));
    // The element has to be placed again for 5 buckets, and the lookup must arrive at the same
    // bucket as the move did.
    EXPECT_TRUE(table.rehash(5));
    EXPECT_TRUE(table.contains(&element));
    EXPECT_TRUE(table.removeAt(0));
}

TEST_F(CmHashTableTest, CopiesKeepTheBucketCountAndCloneOnlyWhenOwning)
{
    TestElement shared(4);  // outlives the tables that hold it
    CmHashTable owned(6);
    owned.setOwnership(CmContainer::kOwned);
    for (int key : {1, 2, 3})
        owned.add(new TestElement(key));
    CmHashTable copy(owned);
    EXPECT_EQ(copy.getSize(), 6);
    EXPECT_EQ(copy.getOwnership(), CmContainer::kOwned);
    EXPECT_EQ(keysOf(copy), keysOf(owned));
    EXPECT_NE(copy.at(0), owned.at(0));
    // The stack element plus three originals and three clones.
    EXPECT_EQ(TestElement::alive, 1 + 6);

    CmHashTable sharing(2);
    sharing.setOwnership(CmContainer::kShared);
    sharing.add(&shared);
    copy = sharing;  // frees the three clones
    EXPECT_EQ(TestElement::alive, 3 + 1);
    EXPECT_EQ(copy.getSize(), 2);
    EXPECT_EQ(copy.at(0), &shared);
    // One reference each from the creator, sharing and copy.
    EXPECT_EQ(shared.getRefCount(), 3);
    const CmHashTable& itself = copy;
    // Assigning a table to itself must neither lose its elements nor change their counts.
    copy = itself;
    EXPECT_EQ(shared.getRefCount(), 3);

    std::unique_ptr<CmObject, void (*)(CmObject*)> clone(sharing.clone(), [](CmObject* o) { o->decRef(); });
    EXPECT_TRUE(clone->isA("CmHashTable"));
    EXPECT_EQ(static_cast<CmHashTable*>(clone.get())->getSize(), 2);
    // A clone of a sharing table refers to the same element and adds a reference instead of
    // copying it.
    EXPECT_EQ(shared.getRefCount(), 4);
}

TEST_F(CmHashTableTest, IsARegisteredContainerOfTenBuckets)
{
    CmObject* created = FClassRegistry::instance()->createInstance("CmHashTable");
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isKindOf("CmContainer"));
    EXPECT_FALSE(created->isA("CmContainer"));
    // Creation by name passes no size, so this pins the default bucket count.
    EXPECT_EQ(static_cast<CmHashTable*>(created)->getSize(), 10);
    created->decRef();
}

}  // namespace
