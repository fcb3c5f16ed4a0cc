/*
 * Checks a B-tree template that keeps values sorted and equal values in the order they were added.
 * The order of a tree is the largest number of children a node may have, so a node holds at most
 * one value fewer. Small trees are written out as text and compared whole, which pins down exactly
 * how splits, merges and borrowing work. A random test then runs thousands of changes beside a
 * standard multiset and checks the structure of the tree after each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "containers/CmTBTree.h"

namespace {

// The tree's shape as text: a node's values in brackets, followed by its
// children in parentheses, e.g. "[4] ([2] ([1] [3]) [6] ([5] [7]))".
template <typename T, typename Format>
std::string shapeOf(const CmTBTreeNode<T>* node, Format format)
{
    // The root of an empty tree is null, so its shape is the empty text.
    if (!node)
        return "";
    std::string text = "[";
    for (int32 i = 0; i < node->count; ++i)
        text += (i ? " " : "") + format(node->keys[i]);
    text += "]";
    // A null first child marks a leaf. An inner node has one more child than it has values, hence
    // the inclusive bound of the loop below.
    if (node->children[0]) {
        text += " (";
        for (int32 i = 0; i <= node->count; ++i)
            text += (i ? " " : "") + shapeOf(node->children[i], format);
        text += ")";
    }
    return text;
}

std::string shape(const CmTBTree<int>& tree)
{
    return shapeOf(tree.getRoot(), [](int v) { return std::to_string(v); });
}

CmTBTree<int> ascending(int32 order, int upTo)
{
    CmTBTree<int> tree(order);
    for (int i = 1; i <= upTo; ++i)
        tree.add(i);
    return tree;
}

std::vector<int> walk(CmTBTree<int>& tree, bool backwards = false)
{
    std::vector<int> values;
    CmTBTreeIterator<int> iterator(&tree);
    if (backwards)
        iterator.last();
    while (!iterator.isDone())
        values.push_back(backwards ? iterator.previous() : iterator.next());
    return values;
}

TEST(CmTBTree, AscendingAddsSplitToThreeLevels)
{
    // With order 3 a node holds two values, and a third splits it and sends the middle one up.
    // Adding 7 turns the last leaf into 5, 6, 7 and sends up 6; the root would then hold 2, 4, 6,
    // so it splits too and 4 becomes the new root.
    const std::pair<int, const char*> cases[] = {
        {3, "[2] ([1] [3])"},
        {5, "[2 4] ([1] [3] [5])"},
        {7, "[4] ([2] ([1] [3]) [6] ([5] [7]))"},
    };
    for (auto [upTo, expected] : cases)
        EXPECT_EQ(shape(ascending(3, upTo)), expected) << upTo;
}

TEST(CmTBTree, OrderFourSplitsTwoMedianOne)
{
    EXPECT_EQ(shape(ascending(4, 3)), "[1 2 3]");
    // Four values are one too many for order 4. They cannot be halved around a median, so the left
    // part gets two values, 3 goes up and the right part gets one.
    EXPECT_EQ(shape(ascending(4, 4)), "[3] ([1 2] [4])");
}

TEST(CmTBTree, IteratesBothWays)
{
    CmTBTree<int> tree = ascending(3, 7);
    EXPECT_EQ(walk(tree), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(walk(tree, true), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
}

TEST(CmTBTree, RemovingMergesUpToTheRoot)
{
    CmTBTree<int> tree = ascending(3, 7);
    EXPECT_TRUE(tree.remove(1));
    // The leaf of 1 is left empty and merges with 2 and its sibling 3. That empties their parent,
    // which merges with 4 and the node of 6, so the old root disappears and the tree loses a
    // level.
    EXPECT_EQ(shape(tree), "[4 6] ([2 3] [5] [7])");
    EXPECT_EQ(tree.getCount(), 6);
}

TEST(CmTBTree, RemovalBorrowsFromASibling)
{
    struct Case
    {
        int removed;
        const char* shape;
    };
    // Start from "[2 4] ([1] [3] [5 6])": a removal that borrows from the
    // right sibling, one whose right sibling is too small to lend (a merge),
    // and one that replaces an inner value by its successor.
    const Case cases[] = {
        {3, "[2 5] ([1] [4] [6])"},
        {1, "[4] ([2 3] [5 6])"},
        {4, "[2 5] ([1] [3] [6])"},
    };
    for (const Case& c : cases) {
        CmTBTree<int> tree = ascending(3, 6);
        ASSERT_EQ(shape(tree), "[2 4] ([1] [3] [5 6])");
        EXPECT_TRUE(tree.remove(c.removed));
        EXPECT_EQ(shape(tree), c.shape) << c.removed;
    }
    CmTBTree<int> tree(3);
    for (int v : {4, 5, 6, 2, 1})
        tree.add(v);
    ASSERT_EQ(shape(tree), "[2 5] ([1] [4] [6])");
    tree.add(3);
    ASSERT_EQ(shape(tree), "[2 5] ([1] [3 4] [6])");
    EXPECT_TRUE(tree.remove(6));  // last child: borrows through the left sibling
    // The last child has no right sibling, so 5 comes down to replace 6 and the larger value of
    // the left sibling, 4, goes up.
    EXPECT_EQ(shape(tree), "[2 4] ([1] [3] [5])");
}

TEST(CmTBTree, RemovingTheOnlyValueEmptiesTheTree)
{
    CmTBTree<int> tree;
    tree.add(9);
    EXPECT_TRUE(tree.remove(9));
    // The last value takes its node with it: an empty tree has no root, not a root without values.
    EXPECT_EQ(tree.getRoot(), nullptr);
    EXPECT_TRUE(tree.isEmpty());
    CmTBTreeIterator<int> iterator(&tree);
    iterator.first();
    EXPECT_TRUE(iterator.isDone());
    // Past the end the iterator answers a default value, which is 0 for int.
    EXPECT_EQ(iterator.next(), 0);
    EXPECT_FALSE(tree.remove(9));
}

TEST(CmTBTree, RemoveAtChecksTheRange)
{
    CmTBTree<int> tree = ascending(3, 7);
    EXPECT_FALSE(tree.removeAt(7));
    EXPECT_FALSE(tree.removeAt(-1));
    EXPECT_EQ(tree.getCount(), 7);
    // Positions count from 0 in sorted order, so 3 means the value 4, which sits in the root of
    // this tree.
    EXPECT_TRUE(tree.removeAt(3));
    EXPECT_EQ(walk(tree), (std::vector<int>{1, 2, 3, 5, 6, 7}));
}

TEST(CmTBTree, FindMissAnswersTheNullElement)
{
    CmTBTree<int> tree = ascending(3, 7);
    EXPECT_EQ(tree.find(4), 4);
    // Equal addresses show that every miss answers the same shared element. Its value is 0, so
    // only contains can tell a miss from a stored 0.
    EXPECT_EQ(&tree.find(8), &tree.find(0));
    EXPECT_EQ(tree.find(8), 0);
    EXPECT_FALSE(tree.contains(8));
    EXPECT_EQ(tree.at(6), 7);
}

TEST(CmTBTree, OrderBelowThreeIsRaised)
{
    EXPECT_EQ(CmTBTree<int>(0).getOrder(), 3);
    EXPECT_EQ(CmTBTree<int>(-4).getOrder(), 3);
    EXPECT_EQ(CmTBTree<int>(5).getOrder(), 5);
    CmTBTree<int> tree(5);
    std::unique_ptr<CmTContainer<int>> fresh(tree.newInstance());
    // A new instance does not take over the order of the tree that made it: 3, although the source
    // has 5.
    EXPECT_EQ(static_cast<CmTBTree<int>*>(fresh.get())->getOrder(), 3);
}

// A class-record stand-in: ordered by name with strcmp, and a record without
// a name is neither equal to nor greater than or equal to anything.
struct Named
{
    const char* name = nullptr;
    bool operator==(const Named& other) const
    {
        return name && other.name && std::strcmp(name, other.name) == 0;
    }
    bool operator>=(const Named& other) const
    {
        return name && other.name && std::strcmp(name, other.name) >= 0;
    }
};

std::vector<std::string> names(CmTBTree<Named>& tree)
{
    std::vector<std::string> values;
    CmTBTreeIterator<Named> iterator(&tree);
    while (!iterator.isDone()) {
        const char* name = iterator.next().name;
        // Building a std::string from a null pointer is undefined, so a record without a name gets
        // a text of its own.
        values.push_back(name ? name : "(none)");
    }
    return values;
}

TEST(CmTBTree, NamedRecordsIterateInByteOrder)
{
    CmTBTree<Named> tree;
    for (const char* name : {"CmBTree", "CmArray", "CmObject"})
        tree.add({name});
    EXPECT_EQ(names(tree), (std::vector<std::string>{"CmArray", "CmBTree", "CmObject"}));
    EXPECT_STREQ(tree.find({"CmBTree"}).name, "CmBTree");
}

TEST(CmTBTree, RecordWithoutNameGoesLeftAndIsNeverFound)
{
    CmTBTree<Named> tree;
    for (const char* name : {"CmBTree", "CmArray", "CmObject"})
        tree.add({name});
    // The new record is not greater than or equal to any stored one, so the search for its place
    // goes left at every step and ends at the front.
    tree.add(Named{});
    EXPECT_EQ(names(tree), (std::vector<std::string>{"(none)", "CmArray", "CmBTree", "CmObject"}));
    EXPECT_FALSE(tree.contains(Named{}));
    EXPECT_EQ(tree.find(Named{}).name, nullptr);
    EXPECT_FALSE(tree.remove(Named{}));
    // The record does not even equal itself, so no lookup by value can reach it; only its position
    // can take it out.
    EXPECT_TRUE(tree.removeAt(0));
    EXPECT_EQ(names(tree), (std::vector<std::string>{"CmArray", "CmBTree", "CmObject"}));
}

// Equal keys carry a tag showing the order they were added in.
struct Tagged
{
    int key = 0;
    int tag = 0;
    // Both operators ignore the tag, so the tree cannot tell equal keys apart, but the test can.
    bool operator==(const Tagged& other) const { return key == other.key; }
    bool operator>=(const Tagged& other) const { return key >= other.key; }
};

std::vector<std::pair<int, int>> inOrder(CmTBTree<Tagged>& tree)
{
    std::vector<std::pair<int, int>> values;
    CmTBTreeIterator<Tagged> iterator(&tree);
    while (!iterator.isDone()) {
        const Tagged& t = iterator.next();
        values.emplace_back(t.key, t.tag);
    }
    return values;
}

TEST(CmTBTree, EqualValuesKeepTheirAddingOrder)
{
    CmTBTree<Tagged> tree;
    // Even tags get key 3 and odd tags key 5, so equal keys never arrive one after the other.
    for (int tag = 0; tag < 6; ++tag)
        tree.add({tag % 2 ? 5 : 3, tag});
    using Pairs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(inOrder(tree), (Pairs{{3, 0}, {3, 2}, {3, 4}, {5, 1}, {5, 3}, {5, 5}}));
    EXPECT_EQ(tree.countEqual({5, 0}), 3);
    EXPECT_TRUE(tree.removeAt(1));  // by position: exactly the second 3 goes
    EXPECT_EQ(inOrder(tree), (Pairs{{3, 0}, {3, 4}, {5, 1}, {5, 3}, {5, 5}}));
}

// Checks every structural rule of the tree and returns the leaf depth.
int checkNode(const CmTBTreeNode<Tagged>* node, const CmTBTreeNode<Tagged>* parent, int32 order, int depth,
              bool isRoot)
{
    // Half the order rounded up, less one: 1 for orders 3 and 4, 2 for 5 and 6, and 3 for 7. The
    // root is exempt and may go down to a single value.
    const int32 minimum = (order + 1) / 2 - 1;
    EXPECT_EQ(node->parent, parent);
    EXPECT_LE(node->count, order - 1);
    EXPECT_GE(node->count, isRoot ? 1 : minimum);
    if (!node->children[0]) {
        for (int32 i = 0; i <= node->count; ++i)
            EXPECT_EQ(node->children[i], nullptr);
        return depth;
    }
    int leafDepth = -1;
    for (int32 i = 0; i <= node->count; ++i) {
        EXPECT_NE(node->children[i], nullptr);
        // EXPECT records a failure and goes on, so without this return the recursion would
        // dereference the null child.
        if (!node->children[i])
            return -1;
        const int d = checkNode(node->children[i], node, order, depth + 1, false);
        // The first child sets the depth that all its siblings must match.
        if (leafDepth < 0)
            leafDepth = d;
        EXPECT_EQ(d, leafDepth) << "leaves at different depths";
    }
    // Slots behind the last child must be null, so a pointer left over from a split or merge is
    // caught. The child array therefore needs a slot at index order, one more than a node may have
    // children.
    for (int32 i = node->count + 1; i <= order; ++i)
        EXPECT_EQ(node->children[i], nullptr);
    return leafDepth;
}

class CmTBTreeRandom : public ::testing::TestWithParam<int32>
{
};

TEST_P(CmTBTreeRandom, KeepsItsInvariantsAgainstAModel)
{
    const int32 order = GetParam();
    // Each order gets its own sequence, and the same one on every run.
    std::mt19937 random(uint32(order) * 7919u);
    CmTBTree<Tagged> tree(order);
    std::multiset<int> model;
    int nextTag = 0;
    for (int step = 0; step < 4000; ++step) {
        const int key = int(random() % 40);
        // Six actions in ten add, two remove by value and two remove by position, so the tree
        // tends to grow while still shrinking often. Forty possible keys keep duplicates common.
        const unsigned action = random() % 10;
        if (action < 6) {
            ASSERT_TRUE(tree.add({key, nextTag++}));
            model.insert(key);
        } else if (action < 8) {
            const bool present = model.count(key) > 0;
            ASSERT_EQ(tree.remove({key, 0}), present) << key;
            // Erasing through an iterator drops one entry; erasing by key would drop all equal
            // ones, while the tree removes just one.
            if (present)
                model.erase(model.find(key));
        } else if (!model.empty()) {
            const int32 index = int32(random() % model.size());
            // The multiset is sorted as well, so its entry at this index must have the same key as
            // the tree's value at that position.
            auto at = std::next(model.begin(), index);
            ASSERT_EQ(tree.at(index).key, *at);
            ASSERT_TRUE(tree.removeAt(index));
            model.erase(at);
        }

        ASSERT_EQ(tree.getCount(), int32(model.size()));
        if (model.empty()) {
            ASSERT_EQ(tree.getRoot(), nullptr);
            // The node check needs a root to start from, so an empty tree skips it.
            continue;
        }
        checkNode(tree.getRoot(), nullptr, order, 0, true);
        // The node check only records failures; this stops the test at the first step that broke a
        // rule.
        ASSERT_FALSE(::testing::Test::HasFailure()) << "after step " << step;
        // In order: keys as the model has them; equal keys in adding order,
        // which rebalancing must never change.
        const auto values = inOrder(tree);
        auto expected = model.begin();
        for (std::size_t i = 0; i < values.size(); ++i, ++expected) {
            ASSERT_EQ(values[i].first, *expected) << "step " << step;
            // Tags only ever count up, so within a run of equal keys they must rise strictly.
            if (i > 0 && values[i].first == values[i - 1].first) {
                ASSERT_LT(values[i - 1].second, values[i].second) << "step " << step;
            }
        }
        ASSERT_EQ(tree.countEqual({key, 0}), int32(model.count(key)));
        ASSERT_EQ(tree.contains({key, 0}), model.count(key) > 0);
    }
    // Backward walk mirrors the forward one.
    std::vector<int> backward;
    CmTBTreeIterator<Tagged> iterator(&tree);
    iterator.last();
    while (!iterator.isDone())
        backward.push_back(iterator.previous().key);
    EXPECT_EQ(backward, std::vector<int>(model.rbegin(), model.rend()));
}

// Both odd and even orders are run, because an overfull node of an even order splits into uneven
// parts.
INSTANTIATE_TEST_SUITE_P(Orders, CmTBTreeRandom, ::testing::Values(3, 4, 5, 6, 7));

}  // namespace
