/*
 * Checks that push links an element in at the head and add at the tail, so that pop returns the
 * latest push and iteration runs from top to bottom.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "containers/CmTStack.h"

namespace {

using Texts = std::vector<std::string>;

Texts topDown(CmTStack<std::string>& stack)
{
    Texts values;
    CmTLinkedListIterator<std::string> iterator(&stack);
    while (!iterator.isDone())
        values.push_back(iterator.next());
    return values;
}

TEST(CmTStack, PopReturnsTheLatestPush)
{
    CmTStack<std::string> stack;
    for (const char* text : {"a", "b", "c"})
        EXPECT_TRUE(stack.push(text));
    EXPECT_EQ(topDown(stack), (Texts{"c", "b", "a"}));
    EXPECT_EQ(stack.at(0), "c");
    EXPECT_EQ(stack.pop(), "c");
    EXPECT_EQ(topDown(stack), (Texts{"b", "a"}));
}

TEST(CmTStack, PopOnEmptyLeavesTheStackAlone)
{
    CmTStack<std::string> stack;
    stack.push("only");
    EXPECT_EQ(stack.pop(), "only");
    EXPECT_TRUE(stack.isEmpty());
    // Popping nothing answers an empty string, and the count stays at 0 instead of falling below
    // it.
    EXPECT_EQ(stack.pop(), "");
    EXPECT_EQ(stack.getCount(), 0);
    stack.push("again");  // head and tail were both cleared
    stack.add("bottom");
    EXPECT_EQ(topDown(stack), (Texts{"again", "bottom"}));
}

TEST(CmTStack, AddPutsAtTheBottom)
{
    CmTStack<std::string> stack;
    stack.push("a");
    stack.push("b");
    EXPECT_EQ(stack.pop(), "b");
    // After the pop "a" is both head and tail, and add has to link behind it.
    stack.add("c");
    EXPECT_EQ(topDown(stack), (Texts{"a", "c"}));
}

TEST(CmTStack, NewInstanceIsAPlainList)
{
    CmTStack<int> stack;
    // The caller owns the new container.
    std::unique_ptr<CmTContainer<int>> fresh(stack.newInstance());
    const CmTContainer<int>& made = *fresh;
    // typeid on a reference to a polymorphic object gives its dynamic type.
    EXPECT_EQ(typeid(made), typeid(CmTLinkedList<int>));
}

}  // namespace
