/*
 * Checks an array that keeps its elements sorted: where equal elements land, how lookups pick a
 * match, what removal does to reference counts and how an iterator fares when the element under it
 * goes. Elements carry a key, which orders them, and a tag, which tells equal ones apart. Tests
 * that depend on order fill an array and compare what an iterator reads back with the expected
 * sequence. Probes used for searching live on the stack and are never added, so no container ever
 * holds a reference to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "containers/CmArray.h"
#include "containers/CmOrderedArray.h"
#include "core/FClassRegistry.h"
#include "TestElement.h"

namespace {

using Keys = std::vector<int>;
using KeyTag = std::pair<int, int>;

using TestOwnership::expectLetGo;
using TestOwnership::kModes;
using TestOwnership::releaseEach;

std::vector<KeyTag> keyTagsOf(const CmContainer& container)
{
    std::vector<KeyTag> pairs;
    // newIterator hands over a heap object, so the caller has to delete it.
    std::unique_ptr<CmIterator> iterator(container.newIterator());
    while (!iterator->isDone()) {
        // The cast is unchecked: the container may hold nothing but TestElement objects.
        auto* element = static_cast<TestElement*>(iterator->next());
        pairs.emplace_back(element->key, element->tag);
    }
    return pairs;
}

// An owning ordered array of new elements added in this order; an element's
// tag is its position in `keys`.
void filled(CmOrderedArray& array, const Keys& keys)
{
    // The mode is set before the first add, so that the array takes over the one reference each
    // new element starts with; callers therefore release nothing.
    array.setOwnership(CmContainer::kOwned);
    int tag = 0;
    for (int key : keys)
        array.add(new TestElement(key, tag++));
}

}  // namespace

TEST(CmOrderedArray, CreatedByNameGrowsByTen)
{
    CmObject* made = FClassRegistry::instance()->createInstance("CmOrderedArray");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isA("CmOrderedArray"));
    EXPECT_TRUE(made->isKindOf("CmContainer"));
    EXPECT_TRUE(made->isKindOf("CmObject"));
    // The class is a container beside CmArray, not a kind of it, so a check for CmArray does not
    // let an ordered array through.
    EXPECT_FALSE(made->isKindOf("CmArray"));
    auto* array = static_cast<CmOrderedArray*>(made);
    EXPECT_EQ(array->getSize(), 0);
    EXPECT_EQ(array->getDelta(), 10);
    filled(*array, {1});
    // A default array has no slots until the first add, which makes a whole delta of them: 0
    // becomes 10 for a single element.
    EXPECT_EQ(array->getSize(), 10);
    made->release();
}

TEST(CmOrderedArray, EqualElementsKeepTheOrderTheyWereAddedIn)
{
    // In the second case the keys 2, 1, 3, 2 get tags 0 to 3. The later 2 goes in behind the
    // earlier one, so the pairs read (1,1), (2,0), (2,3), (3,2).
    struct Case
    {
        Keys added;
        std::vector<KeyTag> held;
    };
    const Case cases[] = {
        {{2, 1, 3}, {{1, 1}, {2, 0}, {3, 2}}},
        {{2, 1, 3, 2}, {{1, 1}, {2, 0}, {2, 3}, {3, 2}}},
        {{2, 1, 3, 1}, {{1, 1}, {1, 3}, {2, 0}, {3, 2}}},
        {{5, 5, 5}, {{5, 0}, {5, 1}, {5, 2}}},
        {{3, 1, 2, 2, 1, 3}, {{1, 1}, {1, 4}, {2, 2}, {2, 3}, {3, 0}, {3, 5}}},
    };
    for (const Case& c : cases) {
        CmOrderedArray array;
        filled(array, c.added);
        EXPECT_EQ(keyTagsOf(array), c.held);
    }
}

TEST(CmOrderedArray, AddingInAnyOrderMatchesAStableSort)
{
    // A fixed seed gives the same keys on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        // Lengths run from 1 to 134 in steps of 7. With only twelve possible keys, every round
        // longer than twelve is certain to hold duplicates.
        Keys keys(static_cast<std::size_t>(1 + round * 7));
        for (int& key : keys)
            key = static_cast<int>(random() % 12);
        // Starting empty with a delta of 4 makes the array grow many times while elements are
        // being inserted in the middle.
        CmOrderedArray array(0, 4);
        filled(array, keys);

        std::vector<KeyTag> expected;
        for (std::size_t i = 0; i < keys.size(); ++i)
            expected.emplace_back(keys[i], static_cast<int>(i));
        // The comparison looks at the key alone and the sort is stable, so equal keys stay in tag
        // order, which is the order the array must keep.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const KeyTag& a, const KeyTag& b) { return a.first < b.first; });
        ASSERT_EQ(keyTagsOf(array), expected) << round;

        // The keys -1 and 12 never occur in the data, so the loop also covers misses below and
        // above every stored key.
        for (int key = -1; key < 13; ++key) {
            TestElement probe(key);
            auto first = std::find_if(expected.begin(), expected.end(), [&](const KeyTag& k) { return k.first == key; });
            const int32 index = first == expected.end() ? -1 : static_cast<int32>(first - expected.begin());
            EXPECT_EQ(array.indexOfEqual(&probe), index) << round << " " << key;
            EXPECT_EQ(array.countEqual(&probe), std::count(keys.begin(), keys.end(), key));
        }
    }
}

TEST(CmOrderedArray, BuiltFromAnotherContainerIsSortedAndCannotGrow)
{
    CmArray source;
    source.setOwnership(CmContainer::kOwned);
    for (int key : {4, 2, 3, 1})
        source.add(new TestElement(key));
    // The copy takes over the source's ownership mode, sorts the elements and has exactly as many
    // slots as there are elements. With a delta of 0 it is full from the start.
    CmOrderedArray array(source);
    EXPECT_EQ(array.getOwnership(), CmContainer::kOwned);
    EXPECT_EQ(keysOf(array), (Keys{1, 2, 3, 4}));
    EXPECT_EQ(array.getSize(), 4);
    EXPECT_EQ(array.getDelta(), 0);
    auto* fifth = new TestElement(5);
    EXPECT_FALSE(array.add(fifth));
    EXPECT_EQ(array.getCount(), 4);
    // A refused add takes no reference, so the element still belongs to the test.
    fifth->release();
    EXPECT_FALSE(array.add(nullptr));
}

TEST(CmOrderedArray, IndexOfEqualFindsTheFirstOfTheRun)
{
    // Five elements: the search meets the second 2 first and steps back.
    for (const Keys& keys : {Keys{1, 2, 2, 3}, Keys{1, 2, 2, 3, 4}, Keys{0, 1, 2, 2, 2}}) {
        CmOrderedArray array;
        filled(array, keys);
        TestElement two(2);
        // A linear search gives the expected start of the run: index 2 for 0, 1, 2, 2, 2 and index
        // 1 for the other two lists.
        const int32 first = static_cast<int32>(std::find(keys.begin(), keys.end(), 2) - keys.begin());
        EXPECT_EQ(array.indexOfEqual(&two), first);
        // The answer is the stored element itself, not the probe that was passed in.
        EXPECT_EQ(array.findEqual(&two), array.at(first));
        EXPECT_TRUE(array.containsEqual(&two));
    }
    CmOrderedArray empty;
    TestElement any(1);
    EXPECT_EQ(empty.indexOfEqual(&any), -1);
    EXPECT_EQ(empty.findEqual(&any), nullptr);
    EXPECT_FALSE(empty.containsEqual(&any));
    EXPECT_EQ(empty.countEqual(&any), 0);
    EXPECT_EQ(empty.indexOfEqual(nullptr), -1);
}

TEST(CmOrderedArray, SmallArraysSearchByIsEqualLargerOnesByCompare)
{
    // The wildcard compares as key 0 and accepts everything; a stored
    // TestElement of key 0 compares equal to it but does not accept it.
    MatchesEverything wildcard(0);
    CmOrderedArray two;
    filled(two, {0, 1});
    // With two elements each stored one is asked whether it equals the wildcard, and neither
    // accepts it.
    EXPECT_EQ(two.indexOfEqual(&wildcard), -1);
    CmOrderedArray three;
    filled(three, {0, 1, 2});
    // From three elements on the search goes by compare, so the stored key 0 is a hit at index 0.
    // Counting still asks isEqual, which is why the next line expects 0 for the same probe.
    EXPECT_EQ(three.indexOfEqual(&wildcard), 0);
    EXPECT_EQ(three.countEqual(&wildcard), 0);

    // Through the container interface the walk asks the argument instead.
    CmOrderedArray noZero;
    filled(noZero, {1, 2, 3});
    EXPECT_EQ(noZero.indexOfEqual(&wildcard), -1);
    // The static type selects the search. The same object answers -1 through its own class and 0
    // through the base, because there the wildcard is asked and accepts the first element.
    EXPECT_EQ(static_cast<CmContainer&>(noZero).indexOfEqual(&wildcard), 0);
    // contains goes by identity: the wildcard is not stored itself, while the pointer read back
    // from the array is.
    EXPECT_FALSE(noZero.contains(&wildcard));
    EXPECT_TRUE(noZero.contains(noZero.at(1)));
}

TEST(CmOrderedArray, RemoveMatchesByEqualityRemoveObjectByIdentity)
{
    auto* a = new TestElement(1);
    auto* b = new TestElement(2, 1);
    auto* b2 = new TestElement(2, 2);
    auto* c = new TestElement(3);
    const std::vector<TestElement*> elements{a, b, b2, c};
    CmOrderedArray array;
    // In shared mode the array adds a reference of its own to the test's, so an element that has
    // been removed is back at a count of 1 and still usable.
    array.setOwnership(CmContainer::kShared);
    for (TestElement* element : elements)
        array.add(element);

    TestElement equalToB(2);
    // The probe is a different object with key 2. It takes out the first of the two equal
    // elements, b, and leaves b2 with tag 2.
    EXPECT_TRUE(array.remove(&equalToB));
    EXPECT_EQ(keyTagsOf(array), (std::vector<KeyTag>{{1, 0}, {2, 2}, {3, 0}}));
    EXPECT_EQ(b->getRefCount(), 1);

    // Added again, b goes behind b2, so the run of 2s now reads tag 2, then tag 1.
    array.add(b);
    TestElement absent(4);
    EXPECT_FALSE(array.remove(&absent));
    EXPECT_FALSE(array.remove(nullptr));
    // An equal object that is not stored itself removes nothing here.
    EXPECT_FALSE(array.removeObject(&equalToB));
    EXPECT_TRUE(array.removeObject(b2));
    EXPECT_EQ(keyTagsOf(array), (std::vector<KeyTag>{{1, 0}, {2, 1}, {3, 0}}));
    EXPECT_EQ(b2->getRefCount(), 1);
    // The array gives up its references before the test releases its own.
    array.removeAll();
    releaseEach(elements);
}

TEST(CmOrderedArray, InsertionAndRemovalFollowTheMode)
{
    // Four ways to remove the element with key 2, which sits at index 1: by identity, by equality,
    // by index and through an iterator that one call of next has moved to index 1.
    const std::function<bool(CmOrderedArray&, TestElement*)> removals[] = {
        [](CmOrderedArray& array, TestElement* target) { return array.removeObject(target); },
        [](CmOrderedArray& array, TestElement*) {
            TestElement equal(2);
            return array.remove(&equal);
        },
        [](CmOrderedArray& array, TestElement*) { return array.removeAt(1); },
        [](CmOrderedArray& array, TestElement*) {
            std::unique_ptr<CmIterator> iterator(array.newIterator());
            iterator->next();
            return array.removeCurrent(iterator.get());
        },
    };
    for (const auto& mode : kModes) {
        for (const auto& removal : removals) {
            SCOPED_TRACE(mode.mode);
            // Taken before anything is created, so the last check can show that every element made
            // in this pass is gone.
            const int alive = TestElement::alive;
            std::vector<TestElement*> kept{new TestElement(3), new TestElement(1)};
            auto* target = new TestElement(2);
            {
                CmOrderedArray array;
                array.setOwnership(mode.mode);
                if (mode.mode == CmContainer::kOwned)  // the array takes the test's references
                    for (TestElement* element : kept)
                        element->incRef();
                array.add(kept[0]);
                array.add(target);
                array.add(kept[1]);
                ASSERT_EQ(keysOf(array), (Keys{1, 2, 3}));
                EXPECT_EQ(target->getRefCount(), mode.countWhileHeld);

                EXPECT_TRUE(removal(array, target));
                expectLetGo(mode, target, alive + 3);
                EXPECT_EQ(keysOf(array), (Keys{1, 3}));
            }
            // The array is gone by now; in every mode only the test's own reference may be left.
            for (TestElement* element : kept)
                EXPECT_EQ(element->getRefCount(), 1);
            releaseEach(kept);
            EXPECT_EQ(TestElement::alive, alive);
        }
    }
}

TEST(CmOrderedArray, RemoveCurrentLeavesTheIteratorOnTheNextElement)
{
    CmOrderedArray array;
    filled(array, {1, 2, 3, 4});
    std::unique_ptr<CmIterator> iterator(array.newIterator());
    iterator->next();
    iterator->next();
    // After two steps the iterator stands at index 2, on key 3. Removing that element moves 4 into
    // index 2, so the following next answers 4 and skips nothing.
    EXPECT_EQ(array.indexOfCurrent(iterator.get()), 2);
    EXPECT_TRUE(array.removeCurrent(iterator.get()));
    EXPECT_EQ(static_cast<TestElement*>(iterator->next())->key, 4);
    EXPECT_EQ(iterator->next(), nullptr);
    // The iterator is past the end, so there is no current element to remove.
    EXPECT_FALSE(array.removeCurrent(iterator.get()));

    Keys backwards;
    iterator->last();
    while (!iterator->isDone())
        backwards.push_back(static_cast<TestElement*>(iterator->previous())->key);
    EXPECT_EQ(backwards, (Keys{4, 2, 1}));
    EXPECT_EQ(array.at(3), nullptr);
    EXPECT_EQ(array.at(-1), nullptr);
}
