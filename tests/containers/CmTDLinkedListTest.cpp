#include <gtest/gtest.h>

#include <vector>

#include "containers/CmTDLinkedList.h"

namespace {

using Values = std::vector<int>;

Values forward(CmTDLinkedList<int>& list)
{
    Values values;
    CmTDLinkedListIterator<int> iterator(&list);
    while (!iterator.isDone())
        values.push_back(iterator.next());
    return values;
}

// Walks the previous links, so together with forward it checks both chains.
Values backward(CmTDLinkedList<int>& list)
{
    Values values;
    CmTDLinkedListIterator<int> iterator(&list);
    iterator.last();
    while (!iterator.isDone())
        values.push_back(iterator.previous());
    return values;
}

CmTDLinkedList<int> listOf(std::initializer_list<int> values)
{
    CmTDLinkedList<int> list;
    for (int v : values)
        list.append(v);
    return list;
}

TEST(CmTDLinkedList, WorksAsADoubleEndedQueue)
{
    CmTDLinkedList<int> list;
    list.prepend(2);
    list.append(3);
    list.prepend(1);
    EXPECT_EQ(forward(list), (Values{1, 2, 3}));
    EXPECT_EQ(backward(list), (Values{3, 2, 1}));
    EXPECT_EQ(list.removeLast(), 3);
    EXPECT_EQ(list.removeFirst(), 1);
    EXPECT_EQ(list.removeLast(), 2);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.removeFirst(), 0);
    EXPECT_EQ(list.removeLast(), 0);
    EXPECT_EQ(list.getCount(), 0);
}

TEST(CmTDLinkedList, PrependOnEmptyThenRemoveLast)
{
    CmTDLinkedList<int> list;
    list.prepend(7);
    EXPECT_EQ(list.removeLast(), 7);
    EXPECT_TRUE(list.isEmpty());
    list.append(8);
    EXPECT_EQ(backward(list), (Values{8}));
}

TEST(CmTDLinkedList, RemoveAtRelinksBothWays)
{
    struct Case
    {
        int32 index;
        bool removed;
        Values left;
    };
    const Case cases[] = {
        {0, true, {2, 3, 4}}, {1, true, {1, 3, 4}}, {2, true, {1, 2, 4}}, {3, true, {1, 2, 3}},
        {-1, false, {1, 2, 3, 4}}, {4, false, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CmTDLinkedList<int> list = listOf({1, 2, 3, 4});
        EXPECT_EQ(list.removeAt(c.index), c.removed) << c.index;
        EXPECT_EQ(forward(list), c.left) << c.index;
        Values reversed(c.left.rbegin(), c.left.rend());
        EXPECT_EQ(backward(list), reversed) << c.index;
    }
}

TEST(CmTDLinkedList, PreviousFromTheHeadEndsTheWalk)
{
    CmTDLinkedList<int> list = listOf({1, 2});
    CmTDLinkedListIterator<int> iterator(&list);
    EXPECT_EQ(iterator.previous(), 1);
    EXPECT_TRUE(iterator.isDone());
    EXPECT_EQ(iterator.previous(), 0);
}

TEST(CmTDLinkedList, RemoveTakesTheFirstEqual)
{
    CmTDLinkedList<int> list = listOf({5, 6, 5});
    EXPECT_EQ(list.countEqual(5), 2);
    EXPECT_TRUE(list.remove(5));
    EXPECT_EQ(forward(list), (Values{6, 5}));
    EXPECT_EQ(list.countEqual(5), 1);
    EXPECT_FALSE(list.remove(9));
}

}  // namespace
