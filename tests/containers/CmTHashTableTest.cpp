#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "containers/CmAssociationArray.h"
#include "containers/CmTHashDictionary.h"
#include "containers/CmTHashTable.h"
#include "containers/ConstString.h"

namespace {

// An element with a key that decides the bucket and equality, and a tag that
// tells equal elements apart.
struct Tagged
{
    int key = 0;
    int tag = 0;
    bool operator==(const Tagged& other) const { return key == other.key; }
};

int32 byKey(const Tagged& value, int32 buckets)
{
    return value.key % buckets;
}

// Deliberately out of range: the table reduces it modulo the bucket count.
int32 outOfRange(const Tagged& value, int32 buckets)
{
    return value.key - 3 * buckets;
}

using Walk = std::vector<std::pair<int, int>>;

Walk forward(CmTHashTable<Tagged>& table)
{
    Walk values;
    CmTHashTableIterator<Tagged> iterator(&table);
    while (!iterator.isDone()) {
        const Tagged& t = iterator.next();
        values.emplace_back(t.key, t.tag);
    }
    return values;
}

Walk backward(CmTHashTable<Tagged>& table)
{
    Walk values;
    CmTHashTableIterator<Tagged> iterator(&table);
    iterator.last();
    while (!iterator.isDone()) {
        const Tagged& t = iterator.previous();
        values.emplace_back(t.key, t.tag);
    }
    return values;
}

class CmTHashTableTest : public ::testing::Test
{
protected:
    CmTHashTableTest() { table.setHashFunction(byKey); }

    // Keys 0 and 10 land in bucket 0, 3 and 13 in bucket 3 of the 10.
    void fillBuckets0And3()
    {
        for (Tagged t : {Tagged{3, 1}, Tagged{0, 2}, Tagged{13, 3}, Tagged{10, 4}})
            ASSERT_TRUE(table.add(t));
    }

    CmTHashTable<Tagged> table{10};
};

TEST_F(CmTHashTableTest, WalksBucketByBucketInBothDirections)
{
    fillBuckets0And3();
    EXPECT_EQ(forward(table), (Walk{{0, 2}, {10, 4}, {3, 1}, {13, 3}}));
    EXPECT_EQ(backward(table), (Walk{{13, 3}, {3, 1}, {10, 4}, {0, 2}}));

    CmTHashTableIterator<Tagged> iterator(&table);
    iterator.next();
    iterator.next();  // now on the head of bucket 3
    EXPECT_EQ(iterator.previous().key, 3);
    EXPECT_EQ(iterator.current().key, 10);  // the tail of bucket 0
    iterator.first();
    EXPECT_EQ(iterator.previous().key, 0);
    EXPECT_TRUE(iterator.isDone());
    EXPECT_EQ(iterator.next().key, 0);  // the null element
    EXPECT_TRUE(iterator.isDone());
}

TEST_F(CmTHashTableTest, EmptyTableIteratorIsDoneAtOnce)
{
    CmTHashTableIterator<Tagged> iterator(&table);
    EXPECT_TRUE(iterator.isDone());
    iterator.last();
    EXPECT_TRUE(iterator.isDone());
    fillBuckets0And3();
    table.removeAll();
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(table.getSize(), 10);
    EXPECT_TRUE(forward(table).empty());
    EXPECT_TRUE(table.add({5, 0}));  // buckets and function stay
}

TEST_F(CmTHashTableTest, EqualValuesAreAllKeptAndTheFirstAnswers)
{
    ASSERT_TRUE(table.add({7, 1}));
    ASSERT_TRUE(table.add({7, 2}));
    EXPECT_EQ(table.getCount(), 2);
    EXPECT_EQ(table.find({7, 0}).tag, 1);
    EXPECT_EQ(table.countEqual({7, 0}), 2);
    EXPECT_TRUE(table.remove({7, 0}));
    EXPECT_EQ(table.find({7, 0}).tag, 2);
    EXPECT_EQ(table.getCount(), 1);
    EXPECT_TRUE(table.remove({7, 0}));
    EXPECT_FALSE(table.remove({7, 0}));
    EXPECT_TRUE(table.isEmpty());
}

TEST_F(CmTHashTableTest, RemovalRelinksEveryPositionOfAChain)
{
    struct Case
    {
        int32 index;  // in iteration order
        bool removed;
        Walk left;
    };
    const Case cases[] = {
        {0, true, {{10, 4}, {3, 1}, {13, 3}}},
        {1, true, {{0, 2}, {3, 1}, {13, 3}}},  // the tail of bucket 0
        {3, true, {{0, 2}, {10, 4}, {3, 1}}},  // the last of the table
        {4, false, {{0, 2}, {10, 4}, {3, 1}, {13, 3}}},
        {-1, false, {{0, 2}, {10, 4}, {3, 1}, {13, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        table.removeAll();
        fillBuckets0And3();
        EXPECT_EQ(table.removeAt(c.index), c.removed);
        EXPECT_EQ(table.getCount(), int32(c.left.size()));
        EXPECT_EQ(forward(table), c.left);
        EXPECT_EQ(backward(table).size(), c.left.size());
        // Each chain's tail is still right: new values go to the chains' ends.
        ASSERT_TRUE(table.add({20, 9}));
        ASSERT_TRUE(table.add({23, 9}));
        Walk grown;
        for (int bucket : {0, 3}) {
            for (const auto& value : c.left)
                if (value.first % 10 == bucket)
                    grown.push_back(value);
            grown.emplace_back(20 + bucket, 9);
        }
        EXPECT_EQ(forward(table), grown);
    }
}

TEST_F(CmTHashTableTest, AtFollowsTheIterationOrder)
{
    fillBuckets0And3();
    const std::vector<int> keys = {0, 10, 3, 13};
    for (int32 i = 0; i < 4; ++i)
        EXPECT_EQ(table.at(i).key, keys[size_t(i)]);
    EXPECT_TRUE(table.isNullElement(table.at(4)));
    EXPECT_TRUE(table.isNullElement(table.at(-1)));
}

TEST_F(CmTHashTableTest, RemoveCurrentAfterNextKeepsTheWalkGoing)
{
    fillBuckets0And3();
    CmTHashTableIterator<Tagged> iterator(&table);
    Walk kept;
    while (!iterator.isDone()) {
        const Tagged t = iterator.next();
        if (t.key < 10) {
            kept.emplace_back(t.key, t.tag);
            continue;
        }
        EXPECT_TRUE(table.remove(t));
    }
    EXPECT_EQ(kept, (Walk{{0, 2}, {3, 1}}));
    EXPECT_EQ(forward(table), kept);
}

TEST(CmTHashTable, WithoutAHashFunctionOnlyTheWholeTableWalksWork)
{
    CmTHashTable<Tagged> table(4);
    EXPECT_FALSE(table.add({1, 0}));
    EXPECT_FALSE(table.contains({1, 0}));
    EXPECT_FALSE(table.remove({1, 0}));
    EXPECT_TRUE(table.isNullElement(table.find({1, 0})));
    EXPECT_EQ(table.countEqual({1, 0}), 0);

    std::unique_ptr<CmTContainer<Tagged>> fresh(table.newInstance());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getSize(), 10);
    EXPECT_FALSE(fresh->add({1, 0}));
    auto& plain = static_cast<CmTHashTable<Tagged>&>(*fresh);
    plain.setHashFunction(byKey);
    EXPECT_TRUE(plain.add({1, 0}));
    EXPECT_EQ(plain.countEqual({1, 5}), 1);
}

TEST(CmTHashTable, BucketCountBelowOneIsRaisedToOne)
{
    for (int32 requested : {0, -5}) {
        SCOPED_TRACE(requested);
        CmTHashTable<Tagged> table(requested);
        table.setHashFunction(byKey);
        EXPECT_EQ(table.getSize(), 1);
        for (int key : {4, 9, 4})
            EXPECT_TRUE(table.add({key, key}));
        EXPECT_EQ(forward(table), (Walk{{4, 4}, {9, 9}, {4, 4}}));
        EXPECT_EQ(table.countEqual({4, 0}), 2);
        EXPECT_TRUE(table.removeAt(1));
        EXPECT_FALSE(table.contains({9, 0}));
    }
}

TEST(CmTHashTable, AnIndexOutsideTheBucketsIsReduced)
{
    CmTHashTable<Tagged> table(4);
    table.setHashFunction(outOfRange);
    for (int key : {1, 6, 3})  // -11, -6, -9: buckets 1, 2, 3
        EXPECT_TRUE(table.add({key, 0}));
    EXPECT_EQ(forward(table), (Walk{{1, 0}, {6, 0}, {3, 0}}));
    EXPECT_TRUE(table.contains({6, 0}));
    EXPECT_TRUE(table.remove({6, 0}));
}

TEST(CmTHashTable, CopyTakesBucketsFunctionAndValues)
{
    CmTHashTable<Tagged> table(3);
    table.setHashFunction(byKey);
    for (int key : {2, 1, 5})
        table.add({key, key});
    CmTHashTable<Tagged> copy(table);
    EXPECT_EQ(copy.getSize(), 3);
    EXPECT_EQ(copy.getHashFunction(), &byKey);
    EXPECT_EQ(forward(copy), forward(table));
    copy.add({4, 4});
    EXPECT_EQ(table.getCount(), 3);
}

// ---- dictionaries -------------------------------------------------------------

int32 firstLetter(const CmTAssociation<ConstString, ConstString>& a, int32 buckets)
{
    return a.key.text && a.key.text[0] ? static_cast<unsigned char>(a.key.text[0]) % buckets : 0;
}

int32 byAddress(const CmTAssociation<const void*, int32>& a, int32 buckets)
{
    return buckets ? int32((reinterpret_cast<std::uintptr_t>(a.key) >> 4) % std::uintptr_t(buckets)) : 0;
}

TEST(CmTHashDictionary, TestThenAddKeepsTheFirstValue)
{
    CmTHashDictionary<ConstString, ConstString> texts(2048);
    texts.setHashFunction(firstLetter);
    const char* const pairs[][2] = {{"Open", "Ouvrir"}, {"Close", "Fermer"}, {"Open", "Lancer"}};
    for (const auto& pair : pairs) {
        if (!texts.containsKey(pair[0])) {
            EXPECT_TRUE(texts.add({pair[0], pair[1]}));
        }
    }
    EXPECT_EQ(texts.getCount(), 2);
    // Equal texts at other addresses find the entry.
    const std::string open = "Open";
    EXPECT_STREQ(texts.lookup(open.c_str()).text, "Ouvrir");
    EXPECT_STREQ(texts.find({"Close", nullptr}).value.text, "Fermer");
    EXPECT_TRUE(texts.removeKey("Close"));
    EXPECT_FALSE(texts.containsKey("Close"));
}

TEST(CmTHashDictionary, AMissAnswersTheNullAssociation)
{
    CmTHashDictionary<ConstString, ConstString> texts(16);
    texts.setHashFunction(firstLetter);
    texts.add({"Save", "Enregistrer"});
    EXPECT_TRUE(texts.lookup("Quit").isNull());
    texts.lookup("Quit") = "written";  // through the writable null
    EXPECT_TRUE(texts.lookup("Help").isNull());
    const auto& view = texts;
    EXPECT_TRUE(view.lookup("Quit").isNull());
    EXPECT_TRUE(texts.isNullElement(texts.find({"Quit", nullptr})));
    EXPECT_TRUE(view.isNullElement(view.find({"Quit", nullptr})));

    std::unique_ptr<CmTContainer<CmTAssociation<ConstString, ConstString>>> fresh(texts.newInstance());
    const CmTContainer<CmTAssociation<ConstString, ConstString>>& made = *fresh;
    EXPECT_EQ(typeid(made), typeid(CmTHashTable<CmTAssociation<ConstString, ConstString>>));
}

TEST(CmTHashDictionary, AddressKeysNumberObjects)
{
    CmTHashDictionary<const void*, int32> numbers(1000);
    numbers.setHashFunction(byAddress);
    int objects[3] = {};
    for (int32 i = 0; i < 3; ++i)
        numbers.add({&objects[i], i + 1});
    for (int32 i = 0; i < 3; ++i)
        EXPECT_EQ(numbers.lookup(&objects[i]), i + 1);
    const int elsewhere = 0;
    // The writer tells a miss by the address of what find answers.
    EXPECT_TRUE(numbers.isNullElement(numbers.find({&elsewhere, 0})));
    EXPECT_EQ(numbers.lookup(&elsewhere), 0);
}

// ---- association arrays -------------------------------------------------------

TEST(CmAssociationArray, FirstMatchWinsBothWays)
{
    CmAssociationArray<ConstString, int32> pairs;
    EXPECT_EQ(pairs.getSize(), 0);
    for (auto [key, value] : {std::pair{"a", 1}, std::pair{"b", 2}, std::pair{"a", 3}})
        EXPECT_TRUE(pairs.add(key, value));
    ASSERT_NE(pairs.findValue("a"), nullptr);
    EXPECT_EQ(*pairs.findValue("a"), 1);
    ASSERT_NE(pairs.findKey(3), nullptr);
    EXPECT_STREQ(pairs.findKey(3)->text, "a");
    EXPECT_EQ(pairs.findValue("c"), nullptr);
    EXPECT_EQ(pairs.findKey(4), nullptr);

    EXPECT_TRUE(pairs.removeKey("a"));
    ASSERT_EQ(pairs.getCount(), 2);
    EXPECT_STREQ(pairs.pairAt(0).key.text, "b");
    EXPECT_EQ(pairs.pairAt(0).value, 2);
    EXPECT_STREQ(pairs.pairAt(1).key.text, "a");
    EXPECT_EQ(pairs.pairAt(1).value, 3);
    EXPECT_EQ(*pairs.findValue("a"), 3);
    EXPECT_FALSE(pairs.removeKey("c"));
}

TEST(CmAssociationArray, PointerKeysCompareByAddress)
{
    char first[] = "same";
    char second[] = "same";
    CmAssociationArray<const char*, const char*> pairs(0, 10);
    pairs.add(first, "one");
    EXPECT_EQ(pairs.findValue(second), nullptr);
    ASSERT_NE(pairs.findValue(first), nullptr);
    EXPECT_STREQ(*pairs.findValue(first), "one");
}

TEST(ConstString, EqualTextsAtAnyAddress)
{
    const std::string copy = "text";
    EXPECT_EQ(ConstString("text"), ConstString(copy.c_str()));
    EXPECT_FALSE(ConstString("text") == ConstString("Text"));
    EXPECT_FALSE(ConstString("text") == ConstString());
    EXPECT_EQ(ConstString(), ConstString());
    EXPECT_TRUE(ConstString().isNull());
}

}  // namespace
