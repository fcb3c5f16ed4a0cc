/*
 * Walks one small fixture tree with the iterator and compares the order of the entries for
 * different filter bits, for the whole-tree form and the form that covers the children of one
 * entry. The iterator stands on a current entry; next and previous return that entry and then move
 * on. Most expectations are lists of names from walkNames, where the number of leading dots is the
 * depth.
 */
#include <gtest/gtest.h>

#include "editing/TreeTestSupport.h"

namespace {

// Top
//   a (expanded)
//     a1
//     a2 (collapsed)
//       a21
//   b
class GTreeIteratorTest : public ::testing::Test
{
protected:
    GTreeIteratorTest()
    {
        a = tree.addEntry(tree.getRoot(), "a");
        a1 = tree.addEntry(a, "a1");
        a2 = tree.addEntry(a, "a2");
        a21 = tree.addEntry(a2, "a21");
        b = tree.addEntry(tree.getRoot(), "b");
        tree.setExpanded(tree.getRoot(), true);
        tree.setExpanded(a, true);
        // Clearing the flag makes these three plain leaves, which is what lets filter 0x0A single
        // out Top, a and a2.
        for (GTreeEntry* leaf : {a1, a21, b})
            leaf->setFlag(GTreeEntry::kMayHaveEntries, false);
    }

    GTree tree{"Top", nullptr, 0};
    GTreeEntry* a;
    GTreeEntry* a1;
    GTreeEntry* a2;
    GTreeEntry* a21;
    GTreeEntry* b;
};

}  // namespace

TEST_F(GTreeIteratorTest, FiltersChooseTheWalk)
{
    using V = std::vector<std::string>;
    struct Case
    {
        uint32 filter;
        V expected;
    };
    // Bit 0x08 descends below the start; without it the walk yields Top and ends. Bit 0x10 stays
    // out of collapsed entries, so a21 is missing below a2. Bit 0x02 leaves out entries that
    // cannot have entries.
    const Case cases[] = {
        {0x09, {"Top", ".a", "..a1", "..a2", "...a21", ".b"}},
        {0x08, {"Top", ".a", "..a1", "..a2", "...a21", ".b"}},
        {0x18, {"Top", ".a", "..a1", "..a2", ".b"}},
        {0x00, {"Top"}},
        {0x0A, {"Top", ".a", "..a2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walkNames(&tree, c.filter), c.expected) << c.filter;
}

TEST_F(GTreeIteratorTest, TheChildrenFormStaysBelowItsParent)
{
    using V = std::vector<std::string>;
    // Depth counts from the first level of children here, so a1 has no dot and a21 has one.
    EXPECT_EQ(walkNames(&tree, 0x08, a), (V{"a1", "a2", ".a21"}));
    // Even without 0x08 this form yields the direct children, unlike the whole-tree form, which
    // then yields just the root.
    EXPECT_EQ(walkNames(&tree, 0x00, a), (V{"a1", "a2"}));
    EXPECT_EQ(walkNames(&tree, 0x08, a21), V{});
    GTreeIterator iterator(&tree, a1, 0x08);
    EXPECT_TRUE(iterator.isDone());
}

TEST_F(GTreeIteratorTest, DataOnlySkipsTheRootButNotItsEntries)
{
    TestInformer informer(&tree);
    GModel* model = informer.make("m");
    tree.addEntry(a2, model, nullptr);
    // The fixture's entries have names but no data objects, so 0x04 drops them, yet the walk still
    // passes through them to reach m at depth 3.
    EXPECT_EQ(walkNames(&tree, 0x0C), (std::vector<std::string>{"...m"}));
}

TEST_F(GTreeIteratorTest, AnInvisibleEntryHidesItsSubTree)
{
    TestInformer informer(&tree);
    GModel* hiddenModel = informer.make("hidden");
    GModel* below = informer.make("below");
    GTreeEntry* hidden = tree.addEntry(a, hiddenModel, nullptr);
    tree.addEntry(hidden, below, nullptr);
    informer.hidden = "hidden";
    // The entry called below is not hidden itself; it is skipped because its parent is.
    EXPECT_EQ(walkNames(&tree, 0x28), (std::vector<std::string>{"Top", ".a", "..a1", "..a2", "...a21", ".b"}));
    informer.hidden.clear();
    // With nothing hidden the same filter counts the six fixture entries plus the two added here.
    EXPECT_EQ(tree.countEntries(0x28), 8);
}

TEST_F(GTreeIteratorTest, ARootAloneIsYieldedOnceAtDepthZero)
{
    GTree single("Only", nullptr, 0);
    GTreeIterator iterator(&single, 0x09);
    EXPECT_EQ(iterator.getDepth(), 0);
    EXPECT_EQ(iterator.next(), single.getRoot());
    EXPECT_EQ(iterator.next(), nullptr);
    EXPECT_TRUE(iterator.isDone());
}

TEST_F(GTreeIteratorTest, PreviousAndLastWalkBackwards)
{
    GTreeIterator iterator(&tree, 0x09);
    iterator.last();
    std::vector<GTreeEntry*> backwards;
    // The loop starts with b, the entry last() stands on, and ends with null after the root.
    while (GTreeEntry* entry = iterator.previous())
        backwards.push_back(entry);
    EXPECT_EQ(backwards, (std::vector<GTreeEntry*>{b, a21, a2, a1, a, tree.getRoot()}));

    GTreeIterator expanded(&tree, 0x19);
    expanded.last();
    EXPECT_EQ(expanded.current(), b);
    expanded.previous();
    EXPECT_EQ(expanded.current(), a2);  // a2 is collapsed: its child is skipped

    GTreeIterator children(&tree, a, 0x08);
    children.next();
    EXPECT_EQ(children.current(), a2);
    children.previous();
    EXPECT_EQ(children.current(), a1);
    children.previous();
    EXPECT_TRUE(children.isDone());  // the parent is not part of the children walk

    GTreeIterator again(&tree, 0x09);
    // When next returns a1 the iterator already stands on a2, so the first previous leads to a1
    // and the second to a.
    while (again.next() != a1)
    {
    }
    again.previous();
    again.previous();
    EXPECT_EQ(again.current(), a);  // from the first sub-entry back to its parent
    again.first();
    EXPECT_EQ(again.current(), tree.getRoot());
}
