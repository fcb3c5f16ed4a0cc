/*
 * Checks that a doubly linked list stays whole when elements are inserted, removed or replaced by
 * index, by iterator or by object. The fixture's pool owns the elements and the lists only point
 * at them. Changes are followed by linkedKeys, which reads the list in both directions, so a wrong
 * back link shows even when the forward order is right. Adding at both ends afterwards shows
 * whether the list still knows its first and last nodes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "containers/CmDLinkedList.h"
#include "containers/CmLinkedList.h"
#include "TestElement.h"

namespace {

using Keys = std::vector<int>;

// The keys forward, after checking that the backward walk meets them: every
// next link has its previous link pointing back.
Keys linkedKeys(const CmDLinkedList& list)
{
    Keys forward = keysOf(list);
    Keys backward;
    std::unique_ptr<CmIterator> iterator(list.newIterator());
    // previous() returns the element it stands on and then steps back, so the keys are collected
    // from last to first and need reversing before the comparison.
    iterator->last();
    while (!iterator->isDone())
        backward.push_back(static_cast<TestElement*>(iterator->previous())->key);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(list.getCount(), static_cast<int32>(forward.size()));
    return forward;
}

class CmDLinkedListTest : public ::testing::Test
{
protected:
    // The pool deletes the element when the fixture ends, so a list must not take over its
    // reference. When the pool's vector grows, it moves the unique_ptrs and not the elements, so
    // pointers handed out earlier stay valid.
    TestElement* element(int key)
    {
        pool.push_back(std::make_unique<TestElement>(key));
        return pool.back().get();
    }
    void fill(CmDLinkedList& list, std::initializer_list<int> keys)
    {
        for (int key : keys)
            list.add(element(key));
    }

    std::vector<std::unique_ptr<TestElement>> pool;  // the lists below are in mode 0
};

TEST_F(CmDLinkedListTest, InsertAtNeedsANodeAtTheIndex)
{
    struct Case
    {
        int32 index;
        bool inserted;
        Keys keys;
    };
    // The new element goes before the node at the index. Index 3 in a list of three has no node
    // and is refused, so insertAt cannot append; for the same reason index 0 fails on an empty
    // list.
    const Case cases[] = {
        {0, true, {9, 1, 2, 3}}, {1, true, {1, 9, 2, 3}}, {2, true, {1, 2, 9, 3}},
        {3, false, {1, 2, 3}},   {-1, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CmDLinkedList list;
        fill(list, {1, 2, 3});
        EXPECT_EQ(list.insertAt(c.index, element(9)), c.inserted);
        EXPECT_EQ(linkedKeys(list), c.keys);
    }
    CmDLinkedList empty;
    EXPECT_FALSE(empty.insertAt(0, element(9)));
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(CmDLinkedListTest, IteratorInsertsUseTheIteratorsOwnNode)
{
    TestElement* a = element(1);
    CmDLinkedList list;
    list.add(a);
    list.add(element(2));
    // With the same object in two nodes, an insert that looked up the iterator's element would
    // find the first one and put 7 at the front.
    list.add(a);
    std::unique_ptr<CmIterator> iterator(list.newIterator());
    iterator->last();  // the second node holding a
    EXPECT_TRUE(list.insertBefore(iterator.get(), element(7)));
    EXPECT_EQ(linkedKeys(list), (Keys{1, 2, 7, 1}));
    EXPECT_TRUE(list.insertAfter(iterator.get(), element(8)));  // after the last: the new last
    // add works from the list's last node, so 9 lands behind 8 only if insertAfter moved that end.
    EXPECT_TRUE(list.add(element(9)));
    EXPECT_EQ(linkedKeys(list), (Keys{1, 2, 7, 1, 8, 9}));
    iterator->first();
    EXPECT_TRUE(list.insertBefore(iterator.get(), element(0)));  // before the first: the new first
    EXPECT_EQ(linkedKeys(list), (Keys{0, 1, 2, 7, 1, 8, 9}));
}

TEST_F(CmDLinkedListTest, IteratorInsertsRefuseDoneAndForeignIterators)
{
    CmDLinkedList list;
    fill(list, {1, 2});
    CmDLinkedList other;
    fill(other, {5});
    CmLinkedList single;
    // Both lists now hold the same object, so comparing current elements would not tell this
    // iterator from one of list's own.
    single.add(list.at(0));

    std::unique_ptr<CmIterator> done(list.newIterator());
    done->last();
    // Steps past the last element: a done iterator has no node to insert next to.
    done->next();
    std::unique_ptr<CmIterator> foreign(other.newIterator());
    std::unique_ptr<CmIterator> otherKind(single.newIterator());  // stands on an element of list
    for (CmIterator* iterator : {done.get(), foreign.get(), otherKind.get(), static_cast<CmIterator*>(nullptr)}) {
        EXPECT_FALSE(list.insertBefore(iterator, element(9)));
        EXPECT_FALSE(list.insertAfter(iterator, element(9)));
    }
    EXPECT_EQ(linkedKeys(list), (Keys{1, 2}));
    EXPECT_EQ(linkedKeys(other), (Keys{5}));
}

TEST_F(CmDLinkedListTest, ObjectAnchoredInsertsUseTheFirstEqualElement)
{
    CmDLinkedList list;
    fill(list, {1, 2, 2, 3});
    TestElement two(2);
    TestElement absent(4);
    // Both inserts anchor at the first of the two 2s, found by equality: 7 goes before it and 8
    // behind it, giving 1, 7, 2, 8, 2, 3.
    EXPECT_TRUE(list.insertBefore(static_cast<const CmObject*>(&two), element(7)));
    EXPECT_TRUE(list.insertAfter(static_cast<const CmObject*>(&two), element(8)));
    EXPECT_FALSE(list.insertAfter(static_cast<const CmObject*>(&absent), element(9)));
    // A bare nullptr would fit the iterator overload as well as the object one; the cast chooses.
    EXPECT_FALSE(list.insertBefore(static_cast<const CmObject*>(nullptr), element(9)));
    EXPECT_FALSE(list.insertBefore(static_cast<const CmObject*>(&two), nullptr));
    EXPECT_EQ(linkedKeys(list), (Keys{1, 7, 2, 8, 2, 3}));
}

TEST_F(CmDLinkedListTest, EndsRelinkTheNeighbours)
{
    CmDLinkedList list;
    TestElement* a = element(1);
    TestElement* b = element(2);
    list.add(a);
    // Removing the only element has to clear both ends, or the two removals below would still find
    // a node instead of returning null.
    EXPECT_EQ(list.removeLast(), a);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.removeLast(), nullptr);
    EXPECT_EQ(list.removeFirst(), nullptr);

    list.add(a);
    list.add(b);
    EXPECT_EQ(list.removeLast(), b);
    EXPECT_TRUE(list.add(element(3)));  // a lost its next: 3 follows it
    EXPECT_EQ(linkedKeys(list), (Keys{1, 3}));
    EXPECT_EQ(list.removeFirst(), a);
    // 3 is the only node left, so it is both first and last; its previous link must now lead to 0,
    // which the backward walk checks.
    EXPECT_TRUE(list.prepend(element(0)));
    EXPECT_EQ(linkedKeys(list), (Keys{0, 3}));
}

TEST_F(CmDLinkedListTest, RemovalsAndReplacementsKeepTheChainWhole)
{
    struct Case
    {
        const char* how;
        std::function<bool(CmDLinkedList&)> change;
        Keys keys;
    };
    // Each change runs on a fresh 1, 2, 3, 4 and hands back the list's own result. First, middle
    // and last nodes are covered separately because they have different neighbours to relink.
    const Case cases[] = {
        {"remove first", [](CmDLinkedList& l) { return l.remove(l.at(0)); }, {2, 3, 4}},
        {"remove middle", [](CmDLinkedList& l) { return l.remove(l.at(2)); }, {1, 2, 4}},
        {"remove last", [](CmDLinkedList& l) { return l.remove(l.at(3)); }, {1, 2, 3}},
        {"removeAt", [](CmDLinkedList& l) { return l.removeAt(1); }, {1, 3, 4}},
        {"removeCurrent",
         [](CmDLinkedList& l) {
             std::unique_ptr<CmIterator> iterator(l.newIterator());
             iterator->last();
             // One step back from the last stands on index 2, key 3. The position is confirmed
             // before the removal, which leaves 1, 2, 4.
             iterator->previous();
             return l.indexOfCurrent(iterator.get()) == 2 && l.removeCurrent(iterator.get());
         },
         {1, 2, 4}},
        {"replace first", [this](CmDLinkedList& l) { return l.replaceAt(0, element(9)); }, {9, 2, 3, 4}},
        {"replace last", [this](CmDLinkedList& l) { return l.replaceAt(3, element(9)); }, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CmDLinkedList list;
        fill(list, {1, 2, 3, 4});
        EXPECT_TRUE(c.change(list));
        EXPECT_EQ(linkedKeys(list), c.keys);
        // Both ends still lead to the right nodes.
        EXPECT_TRUE(list.add(element(5)));
        EXPECT_TRUE(list.prepend(element(0)));
        // After "remove last", 1, 2, 3 must become 0, 1, 2, 3, 5; an end still pointing at the
        // removed node would lose the 5.
        Keys grown = c.keys;
        grown.insert(grown.begin(), 0);
        grown.push_back(5);
        EXPECT_EQ(linkedKeys(list), grown);
    }
}

TEST_F(CmDLinkedListTest, FailuresLeaveTheListAsItWas)
{
    CmDLinkedList list;
    fill(list, {1, 2});
    // Has the key of the first element but is another object: remove and contains go by pointer
    // and refuse it, while the searches by equality find the first element.
    TestElement equalToOne(1);
    EXPECT_FALSE(list.remove(&equalToOne));
    EXPECT_FALSE(list.remove(nullptr));
    EXPECT_FALSE(list.removeAt(2));
    EXPECT_FALSE(list.removeAt(-1));
    EXPECT_FALSE(list.removeCurrent(nullptr));
    EXPECT_FALSE(list.replaceAt(0, nullptr));
    EXPECT_FALSE(list.replaceAt(2, element(9)));
    // Null is never stored, so a null from at() can only mean that there is no element at that
    // index.
    EXPECT_FALSE(list.add(nullptr));
    EXPECT_FALSE(list.prepend(nullptr));
    EXPECT_EQ(linkedKeys(list), (Keys{1, 2}));
    EXPECT_FALSE(list.contains(&equalToOne));
    EXPECT_TRUE(list.containsEqual(&equalToOne));
    EXPECT_EQ(list.findEqual(&equalToOne), list.at(0));
    EXPECT_EQ(list.countEqual(&equalToOne), 1);
    EXPECT_EQ(list.indexOfEqual(list.at(1)), 1);
    EXPECT_EQ(list.indexOfEqual(nullptr), -1);
    EXPECT_EQ(list.countEqual(nullptr), 0);
    EXPECT_EQ(list.at(2), nullptr);
}

TEST_F(CmDLinkedListTest, BackwardWalkEndsDoneAfterTheFirst)
{
    CmDLinkedList list;
    fill(list, {1, 2, 3});
    std::unique_ptr<CmIterator> iterator(list.newIterator());
    iterator->last();
    EXPECT_EQ(iterator->previous(), list.at(2));
    EXPECT_EQ(iterator->previous(), list.at(1));
    // current() doesn't move, so the next previous() returns the same element and only then steps
    // off the front.
    EXPECT_EQ(iterator->current(), list.at(0));
    EXPECT_EQ(iterator->previous(), list.at(0));
    EXPECT_TRUE(iterator->isDone());
    EXPECT_EQ(iterator->previous(), nullptr);
    // Once done, stepping the other way doesn't bring the iterator back to the first element.
    EXPECT_EQ(iterator->next(), nullptr);
}

}  // namespace
