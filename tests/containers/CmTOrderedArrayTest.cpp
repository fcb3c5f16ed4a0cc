/*
 * Checks that the ordered array keeps its elements sorted, puts a new element behind its equals
 * and answers searches with the first of an equal run. Records compare by key only, and a tag
 * tells equal ones apart; keyed() numbers the tags while it fills an array, and contents() or
 * pairs() reads the array back through its iterator. Single tests pin small cases with known
 * numbers. A long random run then compares the array with a sorted std::vector.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "containers/CmTOrderedArray.h"

namespace {

// Ordered and compared by key only, so the tag shows which of several equal
// records stands where.
struct Keyed
{
    int key = 0;
    int tag = 0;
    bool operator<(const Keyed& other) const { return key < other.key; }
    bool operator==(const Keyed& other) const { return key == other.key; }
};

// The same record with a string tag, so that elements move by assignment.
struct NamedKey
{
    int key = 0;
    std::string tag;
    bool operator<(const NamedKey& other) const { return key < other.key; }
    bool operator==(const NamedKey& other) const { return key == other.key; }
};

template <typename T>
std::vector<T> contents(CmTOrderedArray<T>& array)
{
    // Reads through the iterator and not through at(), so each test that compares contents also
    // relies on a new iterator standing at the first element.
    std::vector<T> values;
    CmTOrderedArrayIterator<T> iterator(&array);
    while (!iterator.isDone())
        values.push_back(iterator.next());
    return values;
}

std::vector<std::pair<int, int>> pairs(CmTOrderedArray<Keyed>& array)
{
    // std::pair compares both members. Comparing Keyed records directly would ignore the tag and
    // pass even if two equal keys had changed places.
    std::vector<std::pair<int, int>> values;
    for (const Keyed& k : contents(array))
        values.emplace_back(k.key, k.tag);
    return values;
}

CmTOrderedArray<Keyed> keyed(std::initializer_list<int> keys)
{
    // The tag is the position in the list: {5, 3, 5, 1} adds 5/0, 3/1, 5/2 and 1/3, which the
    // array then holds as 1/3, 3/1, 5/0, 5/2.
    CmTOrderedArray<Keyed> array;
    int tag = 0;
    for (int key : keys)
        array.add({key, tag++});
    return array;
}

using Pairs = std::vector<std::pair<int, int>>;

TEST(CmTOrderedArray, EqualKeysKeepTheirAddingOrder)
{
    CmTOrderedArray<Keyed> array = keyed({5, 3, 5, 1});
    EXPECT_EQ(pairs(array), (Pairs{{1, 3}, {3, 1}, {5, 0}, {5, 2}}));
    // A third 5 goes behind both others, to index 4, the end of the array.
    array.add({5, 9});
    EXPECT_EQ(array.at(4).tag, 9);
}

TEST(CmTOrderedArray, InsertPositionFollowsEqualRuns)
{
    CmTOrderedArray<Keyed> array = keyed({2, 4, 4, 4, 7});
    // The position lies behind the last equal element. The run of 4 fills indexes 1 to 3, so
    // another 4 goes to 4; a 3 has no equal and goes to 1, before the run.
    const std::pair<int, int32> cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 4}, {5, 4}, {7, 5}, {8, 5}};
    for (auto [key, position] : cases)
        EXPECT_EQ(array.insertPosition({key, 0}), position) << key;
    CmTOrderedArray<Keyed> empty;
    EXPECT_EQ(empty.insertPosition({3, 0}), 0);
}

TEST(CmTOrderedArray, SearchesAnswerTheFirstOfARun)
{
    CmTOrderedArray<Keyed> array = keyed({2, 4, 4, 4, 7});
    EXPECT_EQ(array.indexOfEqual({4, 0}), 1);
    // Compares addresses, because == on the records would accept any of the three with key 4.
    EXPECT_EQ(&array.findEqual({4, 0}), &array.at(1));
    EXPECT_TRUE(array.containsEqual({7, 0}));
    // Index 0 is a hit, so a caller has to test for -1 and not for zero.
    EXPECT_EQ(array.indexOfEqual({2, 0}), 0);
    EXPECT_EQ(array.countEqual({4, 0}), 3);
}

TEST(CmTOrderedArray, MissesAnswerNothing)
{
    CmTOrderedArray<Keyed> array = keyed({2, 4, 7});
    CmTOrderedArray<Keyed> empty;
    for (CmTOrderedArray<Keyed>* a : {&array, &empty}) {
        EXPECT_EQ(a->indexOfEqual({3, 0}), -1);
        // A miss is recognised by address: findEqual refers to the array's null element itself,
        // not to a copy of it.
        EXPECT_EQ(&a->findEqual({3, 0}), &a->nullElement());
        EXPECT_FALSE(a->containsEqual({3, 0}));
        EXPECT_EQ(a->countEqual({3, 0}), 0);
    }
}

TEST(CmTOrderedArray, RemoveTakesTheLowestIndex)
{
    CmTOrderedArray<Keyed> array = keyed({4, 2, 4, 4});
    // The probe's tag plays no part. The array stands as 2/1, 4/0, 4/2, 4/3, and the record at
    // index 1 goes because it is the first of its run.
    EXPECT_TRUE(array.remove({4, 0}));
    EXPECT_EQ(pairs(array), (Pairs{{2, 1}, {4, 2}, {4, 3}}));
    EXPECT_FALSE(array.remove({5, 0}));
}

TEST(CmTOrderedArray, FixedSizeRefusesWhenFull)
{
    // Two slots and a growth step of 0, so the block can never become larger.
    CmTOrderedArray<Keyed> array(2, 0);
    EXPECT_TRUE(array.add({3, 0}));
    EXPECT_TRUE(array.add({1, 1}));
    // A 2 belongs between the held 1 and 3. The refusal must come before anything is shifted, or
    // the contents compared below would be damaged.
    EXPECT_FALSE(array.add({2, 2}));
    EXPECT_EQ(pairs(array), (Pairs{{1, 1}, {3, 0}}));
}

TEST(CmTOrderedArray, GrowsByDelta)
{
    CmTOrderedArray<int> array;
    array.add(1);
    // The first add to an array without slots takes one whole default step of 10. The eleventh
    // element no longer fits and brings the second step, to 20.
    EXPECT_EQ(array.getSize(), 10);
    for (int i = 0; i < 10; ++i)
        array.add(i);
    EXPECT_EQ(array.getSize(), 20);
    EXPECT_EQ(array.getCount(), 11);
}

TEST(CmTOrderedArray, ResizeKeepsTheSmallest)
{
    CmTOrderedArray<Keyed> array = keyed({5, 1, 4, 2, 3});
    // Cutting drops elements from the end, which are the largest keys: of 1/1, 2/3, 3/4, 4/2, 5/0
    // the first two stay.
    EXPECT_TRUE(array.resize(2));
    EXPECT_EQ(pairs(array), (Pairs{{1, 1}, {2, 3}}));
    EXPECT_EQ(array.getSize(), 2);
    EXPECT_TRUE(array.resize(0));
    EXPECT_TRUE(array.isEmpty());
    EXPECT_EQ(array.getSize(), 0);
    // The growth step survives a resize to 0, so the next add allocates ten slots again.
    EXPECT_TRUE(array.add({6, 0}));
    EXPECT_EQ(array.getSize(), 10);
}

TEST(CmTOrderedArray, RemoveAtChecksTheRange)
{
    CmTOrderedArray<Keyed> array = keyed({1, 2, 3});
    EXPECT_FALSE(array.removeAt(-1));
    // Index 3 lies inside the block of ten slots but past the three elements; the count is the
    // limit, not the size.
    EXPECT_FALSE(array.removeAt(3));
    EXPECT_TRUE(array.removeAt(2));
    EXPECT_TRUE(array.removeAt(0));
    EXPECT_EQ(pairs(array), (Pairs{{2, 1}}));
}

TEST(CmTOrderedArray, IteratorWalksDownFromLast)
{
    CmTOrderedArray<int> array;
    for (int v : {3, 1, 2})
        array.add(v);
    CmTOrderedArrayIterator<int> iterator(&array);
    // Needed before walking down, since a new iterator stands at the first element.
    iterator.last();
    std::vector<int> backward;
    while (!iterator.isDone())
        backward.push_back(iterator.previous());
    EXPECT_EQ(backward, (std::vector<int>{3, 2, 1}));
    // Stepping on after the end is allowed and answers 0 for an int array.
    EXPECT_EQ(iterator.previous(), 0);
}

TEST(CmTOrderedArray, CopyKeepsTheOrderOfEqualElements)
{
    CmTOrderedArray<Keyed> source = keyed({3, 1, 3, 3, 2});
    CmTOrderedArray<Keyed> copy(source);
    // The source holds 3/0, 3/2, 3/3 as its last run; a copy that reordered equal keys would show
    // in the tags.
    EXPECT_EQ(pairs(copy), pairs(source));
}

TEST(CmTOrderedArray, AddingAnOwnElementSurvivesGrowth)
{
    // Two slots with a step of 2, so that the third add has to allocate while its argument refers
    // to an element of the old block.
    CmTOrderedArray<NamedKey> array(2, 2);
    array.add({1, "one"});
    array.add({2, "two"});
    EXPECT_TRUE(array.add(array.at(0)));  // the block is full: growth frees it
    EXPECT_TRUE(array.add(array.at(0)));  // a slot that the insertion shifts
    std::vector<std::string> tags;
    for (const NamedKey& k : contents(array))
        tags.push_back(k.tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"one", "one", "one", "two"}));
}

// Random adds and removals against a sorted vector that inserts after equal
// keys, for a record that moves as bytes and one that moves by assignment.
template <typename Record, typename MakeTag>
void checkAgainstModel(MakeTag makeTag)
{
    // A fixed seed, so a failing run repeats with the same steps.
    std::mt19937 random(20240611);
    // Starting without slots and growing by 7 makes the run pass through many reallocations.
    CmTOrderedArray<Record> array(0, 7);
    std::vector<Record> model;
    for (int step = 0; step < 3000; ++step) {
        // Only 60 different keys over 3000 steps, so long runs of equal keys build up.
        const int key = int(random() % 60);
        // About two steps in three add, one in six removes by key and one in six by index, so the
        // array grows on the whole.
        if (random() % 3 != 0) {
            Record record{key, makeTag(step)};
            ASSERT_TRUE(array.add(record));
            // upper_bound points behind the last equal key, the place where add() inserts.
            model.insert(std::upper_bound(model.begin(), model.end(), record), record);
        } else if (random() % 2 == 0) {
            Record probe{key, makeTag(-1)};
            // Searches from the front by key, so it finds the first of a run, the one that
            // remove() takes.
            auto found = std::find(model.begin(), model.end(), probe);
            ASSERT_EQ(array.remove(probe), found != model.end());
            if (found != model.end())
                model.erase(found);
        } else if (!model.empty()) {
            const int32 index = int32(random() % model.size());
            ASSERT_TRUE(array.removeAt(index));
            model.erase(model.begin() + index);
        }
        ASSERT_EQ(array.getCount(), int32(model.size()));
        Record probe{key, makeTag(-1)};
        // lower_bound points at the first key that is not smaller. It is a hit only if that key is
        // equal; otherwise -1 is expected.
        auto first = std::lower_bound(model.begin(), model.end(), probe);
        const int32 expected = first != model.end() && *first == probe ? int32(first - model.begin()) : -1;
        ASSERT_EQ(array.indexOfEqual(probe), expected);
    }
    std::vector<Record> held = contents(array);
    ASSERT_EQ(held.size(), model.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        // Key and tag are compared one by one, because == on the records would leave out the tag
        // and with it the order within a run.
        EXPECT_EQ(held[i].key, model[i].key);
        EXPECT_EQ(held[i].tag, model[i].tag);
    }
}

TEST(CmTOrderedArray, MatchesASortedModelForByteRecords)
{
    checkAgainstModel<Keyed>([](int step) { return step; });
}

TEST(CmTOrderedArray, MatchesASortedModelForRecordsWithStrings)
{
    checkAgainstModel<NamedKey>([](int step) { return "record " + std::to_string(step); });
}

}  // namespace
