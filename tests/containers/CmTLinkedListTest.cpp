#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/CmTLinkedList.h"

namespace {

using Texts = std::vector<std::string>;

Texts forward(CmTLinkedList<std::string>& list)
{
    Texts values;
    CmTLinkedListIterator<std::string> iterator(&list);
    while (!iterator.isDone())
        values.push_back(iterator.next());
    return values;
}

Texts backward(CmTLinkedList<std::string>& list)
{
    Texts values;
    CmTLinkedListIterator<std::string> iterator(&list);
    iterator.last();
    while (!iterator.isDone())
        values.push_back(iterator.previous());
    return values;
}

CmTLinkedList<std::string> listOf(std::initializer_list<const char*> texts)
{
    CmTLinkedList<std::string> list;
    for (const char* text : texts)
        list.append(text);
    return list;
}

TEST(CmTLinkedList, EndsTakeValuesOff)
{
    CmTLinkedList<std::string> list = listOf({"a", "b", "c"});
    EXPECT_EQ(list.removeFirst(), "a");
    EXPECT_EQ(list.removeLast(), "c");
    EXPECT_EQ(list.removeLast(), "b");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.removeFirst(), "");
    EXPECT_EQ(list.removeLast(), "");
    EXPECT_EQ(list.getCount(), 0);
    list.append("d");  // head and tail were both cleared
    EXPECT_EQ(forward(list), (Texts{"d"}));
    EXPECT_EQ(backward(list), (Texts{"d"}));
}

TEST(CmTLinkedList, RemoveAtRelinksEveryPosition)
{
    struct Case
    {
        int32 index;
        bool removed;
        Texts left;
    };
    const Case cases[] = {
        {0, true, {"b", "c", "d"}}, {1, true, {"a", "c", "d"}}, {3, true, {"a", "b", "c"}},
        {-1, false, {"a", "b", "c", "d"}}, {4, false, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        CmTLinkedList<std::string> list = listOf({"a", "b", "c", "d"});
        EXPECT_EQ(list.removeAt(c.index), c.removed) << c.index;
        list.append("e");  // shows that the tail is right
        Texts expected = c.left;
        expected.push_back("e");
        EXPECT_EQ(forward(list), expected) << c.index;
        EXPECT_EQ(list.getCount(), int32(expected.size())) << c.index;
    }
}

TEST(CmTLinkedList, RemoveAtOfTheOnlyElementEmptiesTheList)
{
    CmTLinkedList<std::string> list = listOf({"a"});
    EXPECT_TRUE(list.removeAt(0));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.at(0), "");
    list.append("b");
    EXPECT_EQ(forward(list), (Texts{"b"}));
}

TEST(CmTLinkedList, RemoveTakesTheFirstEqual)
{
    CmTLinkedList<std::string> list = listOf({"a", "b", "a"});
    EXPECT_TRUE(list.remove("a"));
    EXPECT_EQ(forward(list), (Texts{"b", "a"}));
    EXPECT_EQ(list.countEqual("a"), 1);
    EXPECT_FALSE(list.remove("z"));
    EXPECT_EQ(list.getCount(), 2);
}

TEST(CmTLinkedList, RemoveCurrentTakesAnEarlierEqualElement)
{
    CmTLinkedList<std::string> list = listOf({"a", "b", "a"});
    CmTLinkedListIterator<std::string> iterator(&list);
    iterator.last();
    EXPECT_TRUE(list.removeCurrent(iterator));
    EXPECT_EQ(forward(list), (Texts{"b", "a"}));
}

TEST(CmTLinkedList, RemovingWhatNextTookIsSafe)
{
    CmTLinkedList<std::string> list = listOf({"a", "b", "c", "d"});
    CmTLinkedListIterator<std::string> iterator(&list);
    while (!iterator.isDone()) {
        std::string taken = iterator.next();
        if (taken == "b" || taken == "d")
            list.remove(taken);
    }
    EXPECT_EQ(forward(list), (Texts{"a", "c"}));
}

TEST(CmTLinkedList, PreviousWalksFromTheHead)
{
    CmTLinkedList<std::string> list = listOf({"a", "b", "c"});
    EXPECT_EQ(backward(list), (Texts{"c", "b", "a"}));

    CmTLinkedListIterator<std::string> iterator(&list);
    iterator.next();
    EXPECT_EQ(iterator.previous(), "b");
    EXPECT_EQ(iterator.current(), "a");
    EXPECT_EQ(iterator.previous(), "a");
    EXPECT_TRUE(iterator.isDone());
}

TEST(CmTLinkedList, AtAndFindReachIntoNodes)
{
    CmTLinkedList<std::string> list = listOf({"a", "b", "c"});
    EXPECT_EQ(list.at(1), "b");
    list.findEqual("c") = "z";
    EXPECT_EQ(forward(list), (Texts{"a", "b", "z"}));
    EXPECT_EQ(list.at(3), "");
    EXPECT_EQ(&list.findEqual("c"), &list.nullElement());
}

TEST(CmTLinkedList, CopyOfEmptyAndFullLists)
{
    CmTLinkedList<std::string> empty;
    CmTLinkedList<std::string> emptyCopy(empty);
    EXPECT_TRUE(emptyCopy.isEmpty());

    CmTLinkedList<std::string> source = listOf({"a", "b", "c"});
    CmTLinkedList<std::string> copy(source);
    EXPECT_EQ(copy.getCount(), 3);
    EXPECT_EQ(forward(copy), (Texts{"a", "b", "c"}));
}

}  // namespace
