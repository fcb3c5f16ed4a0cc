/*
 * Checks an array template that stores values: how its capacity grows, how insertion and removal
 * move the values, and how lookup by equality and iteration behave at the edges. Throughout,
 * getSize is the number of slots and getCount the number of values in them. Most tests build a
 * small array, change it once and compare the values an iterator reads back, together with the
 * capacity where it matters. An iterator holds a position, not a value, so changes to the array
 * show through it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "containers/CmSimpleAssociation.h"
#include "containers/CmTArray.h"

namespace {

template <typename T>
std::vector<T> contents(CmTArray<T>& array)
{
    std::vector<T> values;
    CmTArrayIterator<T> iterator(&array);
    while (!iterator.isDone())
        values.push_back(iterator.next());
    return values;
}

// With the default arguments, the first string makes ten slots, a capacity several tests count on.
// The array is returned by value, so a copy has to keep capacity and delta wherever the compiler
// does not elide it.
CmTArray<std::string> strings(std::initializer_list<const char*> texts, int32 capacity = 0, int32 delta = 10)
{
    CmTArray<std::string> array(capacity, delta);
    for (const char* text : texts)
        array.add(text);
    return array;
}

using Texts = std::vector<std::string>;

TEST(CmTArray, GrowsByDeltaKeepingOrder)
{
    CmTArray<int> array;
    EXPECT_EQ(array.getSize(), 0);
    array.add(0);
    EXPECT_EQ(array.getSize(), 10);
    // The first ten values fill the slots made by the first add; the eleventh finds them full and
    // adds another delta, so 10 becomes 20.
    for (int i = 1; i < 11; ++i)
        array.add(i);
    EXPECT_EQ(array.getSize(), 20);
    EXPECT_EQ(array.getCount(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(array.at(i), i);
}

TEST(CmTArray, FixedSizeRefusesWhenFull)
{
    CmTArray<int> array(4, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(array.add(i));
    EXPECT_FALSE(array.add(4));
    // Index 0 is valid, so the refusal comes from the lack of room. The check after it shows that
    // no value was shifted before the call gave up.
    EXPECT_FALSE(array.insertAt(0, 4));
    EXPECT_EQ(contents(array), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(array.getSize(), 4);
}

TEST(CmTArray, NegativeDeltaIsAFixedSize)
{
    // One slot and a delta below zero: the array fills with the first value and then refuses like
    // one with a delta of 0.
    CmTArray<int> array(1, -5);
    EXPECT_TRUE(array.add(1));
    EXPECT_FALSE(array.add(2));
}

TEST(CmTArray, RemoveAtClosesTheGap)
{
    struct Case
    {
        int32 index;
        bool removed;
        Texts left;
    };
    // Valid indexes are 0 to 2 here. The values behind the removed one move down and the capacity
    // stays at 10, whether or not anything was removed.
    const Case cases[] = {
        {0, true, {"b", "c"}}, {1, true, {"a", "c"}}, {2, true, {"a", "b"}},
        {-1, false, {"a", "b", "c"}}, {3, false, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        CmTArray<std::string> array = strings({"a", "b", "c"});
        EXPECT_EQ(array.removeAt(c.index), c.removed) << c.index;
        EXPECT_EQ(contents(array), c.left) << c.index;
        EXPECT_EQ(array.getSize(), 10);
    }
}

TEST(CmTArray, RemoveTakesTheFirstEqual)
{
    CmTArray<std::string> array = strings({"a", "b", "a"});
    EXPECT_TRUE(array.remove("a"));
    EXPECT_EQ(contents(array), (Texts{"b", "a"}));
    EXPECT_EQ(array.countEqual("a"), 1);
    EXPECT_FALSE(array.remove("z"));
}

TEST(CmTArray, RemoveCurrentRemovesTheFirstEqualElement)
{
    CmTArray<std::string> array = strings({"a", "b", "a"});
    CmTArrayIterator<std::string> iterator(&array);
    iterator.next();
    iterator.next();
    ASSERT_EQ(iterator.current(), "a");
    // The iterator stands on the second "a", at index 2, but removal looks for the first value
    // equal to the current one and takes index 0. Use removeAt when the exact position matters.
    EXPECT_TRUE(array.removeCurrent(iterator));
    EXPECT_EQ(contents(array), (Texts{"b", "a"}));
    EXPECT_TRUE(iterator.isDone());  // still at index 2, now past the end
}

TEST(CmTArray, RemoveAllKeepsTheBlock)
{
    CmTArray<int> array(0, 5);
    for (int i = 0; i < 7; ++i)
        array.add(i);
    array.removeAll();
    // Seven values with a delta of 5 needed ten slots. Emptying the array keeps them, so the next
    // add needs no new block.
    EXPECT_EQ(array.getSize(), 10);
    array.add(9);
    EXPECT_EQ(array.getCount(), 1);
    EXPECT_EQ(array.getSize(), 10);
}

TEST(CmTArray, ResizeSetsTheCapacity)
{
    struct Case
    {
        int32 capacity;
        bool resized;
        Texts left;
        int32 size;
    };
    // A capacity below the count cuts values off the end, so 2 leaves "a" and "b". The capacity is
    // taken as given, 12 and not the next multiple of delta, and a negative one changes nothing.
    const Case cases[] = {
        {2, true, {"a", "b"}, 2},
        {0, true, {}, 0},
        {12, true, {"a", "b", "c", "d", "e"}, 12},
        {-1, false, {"a", "b", "c", "d", "e"}, 10},
    };
    for (const Case& c : cases) {
        CmTArray<std::string> array = strings({"a", "b", "c", "d", "e"});
        EXPECT_EQ(array.resize(c.capacity), c.resized) << c.capacity;
        EXPECT_EQ(contents(array), c.left) << c.capacity;
        EXPECT_EQ(array.getSize(), c.size) << c.capacity;
    }
}

TEST(CmTArray, AddAfterResizeToZeroMakesDeltaSlots)
{
    CmTArray<int> array(0, 3);
    array.add(1);
    array.resize(0);
    // Shrinking to no slots leaves the delta at 3, so the array can grow again from nothing.
    array.add(2);
    EXPECT_EQ(array.getSize(), 3);
    EXPECT_EQ(array.at(0), 2);
}

TEST(CmTArray, InsertAtPlacesBeforeTheIndex)
{
    struct Case
    {
        int32 index;
        bool inserted;
        Texts result;
    };
    // An index equal to the count, 2 here, is valid and appends; one beyond it is refused.
    const Case cases[] = {
        {0, true, {"x", "a", "b"}}, {1, true, {"a", "x", "b"}}, {2, true, {"a", "b", "x"}},
        {3, false, {"a", "b"}}, {-1, false, {"a", "b"}},
    };
    for (const Case& c : cases) {
        // The array is full at two of two slots, so every accepted insertion has to grow as well
        // as shift.
        CmTArray<std::string> array = strings({"a", "b"}, 2, 1);
        EXPECT_EQ(array.insertAt(c.index, "x"), c.inserted) << c.index;
        EXPECT_EQ(contents(array), c.result) << c.index;
    }
}

TEST(CmTArray, AddingAnOwnElementSurvivesGrowth)
{
    // The value passed in lives in the block that growing replaces.
    CmTArray<std::string> array = strings({"first", "second"}, 2, 2);
    // Capacity goes from 2 to 4, giving first, second, first. The argument must be copied before
    // the old block goes.
    EXPECT_TRUE(array.add(array.at(0)));
    // This one fits without growing, but the shift puts "first" into the slot the argument refers
    // to. The value has to be saved before the shift, or the wrong text goes in.
    EXPECT_TRUE(array.insertAt(0, array.at(1)));
    // All four slots are in use, so this call both grows and shifts; its argument is the "first"
    // at index 3.
    EXPECT_TRUE(array.insertAt(0, array.at(3)));
    EXPECT_EQ(contents(array), (Texts{"first", "second", "first", "second", "first"}));
}

TEST(CmTArray, IteratorWalksBothWays)
{
    CmTArray<std::string> array = strings({"a", "b", "c"});
    CmTArrayIterator<std::string> iterator(&array);
    Texts forward;
    while (!iterator.isDone())
        forward.push_back(iterator.next());
    EXPECT_EQ(forward, (Texts{"a", "b", "c"}));
    // Stepping past the end answers a default value, here an empty string, and leaves the iterator
    // done.
    EXPECT_EQ(iterator.next(), "");
    EXPECT_TRUE(iterator.isDone());

    // isDone covers both ends: after last it turns true once previous has passed the front.
    iterator.last();
    Texts backward;
    while (!iterator.isDone())
        backward.push_back(iterator.previous());
    EXPECT_EQ(backward, (Texts{"c", "b", "a"}));
}

TEST(CmTArray, IteratorOnAnEmptyArray)
{
    CmTArray<int> array;
    CmTArrayIterator<int> iterator(&array);
    EXPECT_TRUE(iterator.isDone());
    iterator.last();
    EXPECT_TRUE(iterator.isDone());
    array.add(3);
    // Brings the iterator back to the start after last was called on the empty array.
    iterator.first();
    EXPECT_EQ(iterator.current(), 3);  // sees elements added after it was made
}

TEST(CmTArray, CopyTakesCapacityDeltaAndValues)
{
    CmTArray<std::string> source = strings({"a", "b", "c"}, 10, 5);
    CmTArray<std::string> copy(source);
    EXPECT_EQ(copy.getSize(), 10);
    EXPECT_EQ(copy.getDelta(), 5);
    EXPECT_EQ(contents(copy), (Texts{"a", "b", "c"}));
    // at answers a reference, so this writes into the copy; the source stays unchanged because the
    // values were copied.
    copy.at(0) = "z";
    EXPECT_EQ(source.at(0), "a");
}

TEST(CmTArray, FindEqualChangesInPlace)
{
    CmTArray<std::string> array = strings({"a", "b"});
    // The reference leads to the stored value, so the assignment replaces "b" inside the array.
    array.findEqual("b") = "c";
    EXPECT_EQ(contents(array), (Texts{"a", "c"}));
    // A miss answers a default value, so the result alone cannot tell a miss from a stored empty
    // string.
    EXPECT_EQ(array.findEqual("b"), "");
}

TEST(CmTArray, AssociationsAreFoundByKey)
{
    using Entry = CmSimpleAssociation<const char*, int>;
    static const char* const kWindow = "window";
    static const char* const kPanel = "panel";
    CmTArray<Entry> entries;
    entries.add({kWindow, 1});
    entries.add({kPanel, 2});
    // Entries are equal when their keys are, so the 99 in the probe plays no part. Adding and
    // searching use the same key pointers, so the test holds whether addresses or texts are
    // compared.
    EXPECT_EQ(entries.findEqual({kPanel, 99}).value, 2);
    Entry& missing = entries.findEqual({"other", 0});
    // A null key marks the miss; the value 0 alone could belong to a real entry.
    EXPECT_EQ(missing.key, nullptr);
    EXPECT_EQ(missing.value, 0);
    EXPECT_TRUE(entries.remove({kWindow, 0}));
    EXPECT_EQ(entries.getCount(), 1);
}

}  // namespace
