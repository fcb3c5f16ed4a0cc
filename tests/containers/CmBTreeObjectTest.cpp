/*
 * Tests CmBTree through its node layout, its iterators and the reference counts of what it stores.
 * The shape tests pin down splits and merges for small trees, while the last test compares
 * thousands of random steps with a sorted vector. Elements that compare equal carry different
 * tags, which shows which of them a search or removal picked. The tests with the fixture share the
 * counter TestElement::alive, which must be back at 0 after each of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TestElement.h"
#include "containers/CmBTree.h"
#include "core/FClassRegistry.h"

namespace {

// The tree's shape by element keys, e.g. "[4] ([2] ([1] [3]) [6] ([5] [7]))".
std::string shapeOf(const CmBTreeNode* node)
{
    // An absent child adds no text, and an empty tree, whose root is null, gives an empty string.
    if (!node)
        return "";
    std::string text = "[";
    for (int32 i = 0; i < node->count; ++i)
        text += (i ? " " : "") + std::to_string(static_cast<TestElement*>(node->keys[i].object)->key);
    text += "]";
    // A node without a first child is a leaf. An inner node has one child more than it has keys,
    // so the loop runs up to and including count.
    if (node->children[0]) {
        text += " (";
        for (int32 i = 0; i <= node->count; ++i)
            text += (i ? " " : "") + shapeOf(node->children[i]);
        text += ")";
    }
    return text;
}

// Keys can't tell equal elements apart, so the order among them is read from their tags.
std::vector<int> tagsOf(const CmContainer& container)
{
    std::vector<int> tags;
    std::unique_ptr<CmIterator> iterator(container.newIterator());
    while (!iterator->isDone())
        tags.push_back(static_cast<TestElement*>(iterator->next())->tag);
    return tags;
}

// An owning tree of the keys 1 to upTo, added in ascending order.
std::unique_ptr<CmBTree> ownedAscending(int upTo, int32 order = 3)
{
    // The tree takes over the first reference of each element and frees them all when it is
    // destroyed, so callers keep no pointers past that.
    auto tree = std::make_unique<CmBTree>(order);
    tree->setOwnership(CmContainer::kOwned);
    for (int key = 1; key <= upTo; ++key)
        tree->add(new TestElement(key));
    return tree;
}

class CmBTreeObject : public ::testing::Test
{
protected:
    // Runs after the test's local variables are gone, so trees and probes on the stack have
    // already let go of their elements.
    void TearDown() override { EXPECT_EQ(TestElement::alive, 0) << "elements leaked or freed too often"; }
};

TEST_F(CmBTreeObject, AscendingAddsGrowThreeLevelsAndARemovalShrinksThem)
{
    auto tree = ownedAscending(7);
    // A node of order 3 holds two keys. Adding 3 splits the leaf and sends 2 up, adding 5 sends 4
    // up, and adding 7 sends 6 up. The root would then hold 2, 4 and 6, so it splits too and 4
    // becomes the new root.
    EXPECT_EQ(shapeOf(tree->getRoot()), "[4] ([2] ([1] [3]) [6] ([5] [7]))");
    EXPECT_EQ(tree->depth(), 3);
    EXPECT_EQ(keysOf(*tree), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    TestElement one(1);
    EXPECT_TRUE(tree->remove(&one));
    // Taking 1 out empties its leaf, and the neighbour [3] has no key to spare, so the two join
    // around 2. That empties the parent, which joins with [6] around 4, and the tree loses a
    // level.
    EXPECT_EQ(shapeOf(tree->getRoot()), "[4 6] ([2 3] [5] [7])");
    EXPECT_EQ(tree->depth(), 2);
    EXPECT_EQ(tree->getCount(), 6);
    // The tree has no spare capacity to report: its size is its count.
    EXPECT_EQ(tree->getSize(), 6);
    EXPECT_EQ(TestElement::alive, 7);  // six stored and the probe
}

TEST_F(CmBTreeObject, IteratesBothWaysAndAnswersNullWhenDone)
{
    auto tree = ownedAscending(7);
    std::unique_ptr<CmIterator> iterator(tree->newIterator());
    iterator->last();
    std::vector<int> backward;
    while (!iterator->isDone())
        backward.push_back(static_cast<TestElement*>(iterator->previous())->key);
    EXPECT_EQ(backward, (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    // After walking off the front the iterator stands on nothing, so moving in either direction
    // gives null.
    EXPECT_EQ(iterator->current(), nullptr);
    EXPECT_EQ(iterator->next(), nullptr);
    EXPECT_EQ(iterator->previous(), nullptr);
    // Positions count from 0 in sorted order, so 4 is the fifth key and 7, the count, is out of
    // range.
    EXPECT_EQ(static_cast<TestElement*>(tree->at(4))->key, 5);
    EXPECT_EQ(tree->at(7), nullptr);

    CmBTree empty;
    EXPECT_EQ(empty.depth(), 0);
    std::unique_ptr<CmIterator> none(empty.newIterator());
    EXPECT_TRUE(none->isDone());
}

// A node needs room for at least two keys, so 3 is the smallest order; larger values such as 5 are
// kept.
TEST_F(CmBTreeObject, OrderBelowThreeIsRaised)
{
    const std::pair<int32, int32> cases[] = {{-1, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 5}};
    for (auto [given, expected] : cases)
        EXPECT_EQ(CmBTree(given).getOrder(), expected) << given;
}

// Three distinct elements that compare equal, added as a, b, c.
struct EqualThree
{
    EqualThree()
    {
        // Sharing lifts each count from 1 to 2, so a release by the tree shows as 1. The elements
        // are declared before the tree and so outlive it.
        tree.setOwnership(CmContainer::kShared);
        for (TestElement* element : {&a, &b, &c})
            tree.add(element);
    }
    TestElement a{5, 1}, b{5, 2}, c{5, 3};
    CmBTree tree;
};

TEST_F(CmBTreeObject, EqualElementsKeepTheirOrderAndSearchesTakeThePathOne)
{
    EqualThree three;
    EXPECT_EQ(tagsOf(three.tree), (std::vector<int>{1, 2, 3}));
    // The third add overfills the only leaf, and the middle element b moves up to the root. A
    // search starts there and meets b first, even when the probe is a itself.
    EXPECT_EQ(three.tree.getRoot()->keys[0].object, &three.b);
    EXPECT_EQ(three.tree.findEqual(&three.a), &three.b);
    EXPECT_EQ(three.tree.countEqual(&three.a), 3);

    EXPECT_TRUE(three.tree.remove(&three.a));  // by comparison: b goes
    EXPECT_EQ(tagsOf(three.tree), (std::vector<int>{1, 3}));
    EXPECT_EQ(three.b.getRefCount(), 1);
    // The element passed in was only a probe, so the tree still holds its reference to it.
    EXPECT_EQ(three.a.getRefCount(), 2);
}

// Comparison can't choose among equals, so these two removals must go by position. Positions 0 and
// 2 lie in leaves, while position 1 is the key in the root.
TEST_F(CmBTreeObject, RemoveAtAndRemoveCurrentTellEqualElementsApart)
{
    struct Case
    {
        const char* how;
        int32 position;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"removeAt", 0, {2, 3}},
        {"removeAt", 2, {1, 2}},
        {"removeCurrent", 0, {2, 3}},
        {"removeCurrent", 1, {1, 3}},
    };
    for (const Case& c : cases) {
        EqualThree three;
        // Read before the removal, while the position still names this element. The pointer stays
        // good because the element belongs to the test.
        TestElement* gone = static_cast<TestElement*>(three.tree.at(c.position));
        if (std::string(c.how) == "removeAt") {
            EXPECT_TRUE(three.tree.removeAt(c.position));
        } else {
            std::unique_ptr<CmIterator> iterator(three.tree.newIterator());
            for (int32 i = 0; i < c.position; ++i)
                iterator->next();
            EXPECT_TRUE(three.tree.removeCurrent(iterator.get()));
        }
        EXPECT_EQ(tagsOf(three.tree), c.left) << c.how << " " << c.position;
        EXPECT_EQ(gone->getRefCount(), 1) << "the removed element is released";
        EXPECT_EQ(three.tree.getCount(), 2);
    }
}

TEST_F(CmBTreeObject, NullAndOutOfRangeChangeNothing)
{
    auto tree = ownedAscending(3);
    EXPECT_FALSE(tree->add(nullptr));
    EXPECT_FALSE(tree->remove(nullptr));
    EXPECT_EQ(tree->findEqual(nullptr), nullptr);
    EXPECT_FALSE(tree->containsEqual(nullptr));
    EXPECT_EQ(tree->countEqual(nullptr), 0);
    EXPECT_FALSE(tree->removeCurrent(nullptr));
    // Three elements have the positions 0 to 2, so 3 is the first one past the end.
    for (int32 index : {-1, 3, 100})
        EXPECT_FALSE(tree->removeAt(index)) << index;
    TestElement absent(9);
    EXPECT_FALSE(tree->remove(&absent));
    std::unique_ptr<CmIterator> done(tree->newIterator());
    // last stands on the final element; one more next puts the iterator past it, where there is
    // nothing to remove.
    done->last();
    done->next();
    EXPECT_FALSE(tree->removeCurrent(done.get()));
    EXPECT_EQ(keysOf(*tree), (std::vector<int>{1, 2, 3}));
}

TEST_F(CmBTreeObject, OwnershipModesTakeAndReleaseOncePerRemoval)
{
    TestElement one(1), two(2), three(3), four(4);
    for (int16 mode : {CmContainer::kNotOwned, CmContainer::kShared}) {
        const int32 held = mode == CmContainer::kShared ? 2 : 1;
        {
            CmBTree tree;
            tree.setOwnership(mode);
            for (TestElement* element : {&one, &two, &three, &four})
                tree.add(element);
            EXPECT_EQ(one.getRefCount(), held);
            // Each removal takes the smallest element left: one goes by comparison, which makes
            // two the element at position 0, and a new iterator then stands on three.
            tree.remove(&one);
            tree.removeAt(0);  // two
            std::unique_ptr<CmIterator> iterator(tree.newIterator());
            tree.removeCurrent(iterator.get());  // three
            for (TestElement* element : {&one, &two, &three})
                EXPECT_EQ(element->getRefCount(), 1) << "mode " << mode;
            EXPECT_EQ(four.getRefCount(), held);
        }
        EXPECT_EQ(four.getRefCount(), 1) << "the destructor releases, mode " << mode;
    }
    auto owned = ownedAscending(5);
    owned->removeAt(1);
    // Four elements on the stack and four of the five owned ones: removeAt freed key 2.
    EXPECT_EQ(TestElement::alive, 4 + 4);
    owned->removeAll();
    EXPECT_EQ(TestElement::alive, 4);
    EXPECT_TRUE(owned->isEmpty());
    EXPECT_EQ(owned->getRoot(), nullptr);
}

// Orders 4 and 5 are not the default 3, so a copy that didn't take over the order would show.
TEST_F(CmBTreeObject, CopiesHoldClonesOnlyWhenOwning)
{
    auto owned = ownedAscending(4, 4);
    CmBTree copy(*owned);
    EXPECT_EQ(copy.getOrder(), 4);
    EXPECT_EQ(copy.getOwnership(), CmContainer::kOwned);
    EXPECT_EQ(keysOf(copy), keysOf(*owned));
    EXPECT_NE(copy.at(0), owned->at(0));
    // Four originals and four clones.
    EXPECT_EQ(TestElement::alive, 8);

    TestElement one(1), two(2);
    CmBTree shared(5);
    shared.setOwnership(CmContainer::kShared);
    shared.add(&two);
    shared.add(&one);
    CmBTree assigned;  // order 3, then the source's
    assigned.add(new TestElement(9));  // mode 0: ours to free
    // The pointer is fetched before the assignment, which drops the entry without freeing the
    // element. Afterwards the tree could no longer lead to it.
    CmObject* nine = assigned.at(0);
    assigned = shared;
    nine->decRef();
    EXPECT_EQ(assigned.getOrder(), 5);
    EXPECT_EQ(assigned.at(0), &one);
    // One reference is the test's, one belongs to shared and one to assigned.
    EXPECT_EQ(one.getRefCount(), 3);

    // Declared last, so the clone gives its references back before the other trees and the
    // elements are destroyed.
    std::unique_ptr<CmObject, void (*)(CmObject*)> clone(shared.clone(), [](CmObject* o) { o->decRef(); });
    ASSERT_TRUE(clone->isA("CmBTree"));
    EXPECT_EQ(static_cast<CmBTree*>(clone.get())->getOrder(), 5);
    EXPECT_EQ(static_cast<CmBTree*>(clone.get())->at(1), &two);
}

TEST_F(CmBTreeObject, IsARegisteredContainer)
{
    CmObject* created = FClassRegistry::instance()->createInstance("CmBTree");
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isKindOf("CmContainer"));
    EXPECT_TRUE(created->isKindOf("CmObject"));
    EXPECT_FALSE(created->isKindOf("CmBTre"));
    EXPECT_EQ(static_cast<CmBTree*>(created)->getOrder(), 3);
    EXPECT_STREQ(created->getClassMeta()->getName(), "CmBTree");
    created->decRef();
}

// Ordered by tens, equal by value: the tree's searches and the inherited
// indexOfEqual disagree on purpose.
class Decade : public CmObject
{
    // The macro also declares clone, which is defined below the class.
    CM_CLASS(Decade, CmObject)

public:
    explicit Decade(int v) : value(v) {}
    bool isEqual(const CmObject* other) const override
    {
        return other && other->isA("Decade") && static_cast<const Decade*>(other)->value == value;
    }
    // The argument is cast without a look at its class, so a tree of these must hold, and be
    // searched with, Decade objects only.
    int32 compare(const CmObject* other) const override
    {
        const int mine = value / 10, theirs = static_cast<const Decade*>(other)->value / 10;
        return mine < theirs ? -1 : mine > theirs ? 1 : 0;
    }
    int value;
};
CmObject* Decade::clone() const
{
    return new Decade(*this);
}

TEST_F(CmBTreeObject, CountEqualGoesByCompareIndexOfEqualByIsEqual)
{
    // 10, 11 and 12 all compare equal, so they stay in the order they were added, and 25 comes
    // last although it was added first.
    Decade ten(10), eleven(11), twelve(12), twentyFive(25);
    CmBTree tree;
    for (Decade* d : {&twentyFive, &ten, &eleven, &twelve})
        tree.add(d);
    Decade fifteen(15), probeEleven(11);
    // 15 / 10 is 1, as for 10, 11 and 12, so by compare there are three matches. None has the
    // value 15, so by isEqual there is no match.
    EXPECT_EQ(tree.countEqual(&fifteen), 3);
    EXPECT_TRUE(tree.containsEqual(&fifteen));
    EXPECT_EQ(tree.indexOfEqual(&fifteen), -1);
    EXPECT_EQ(tree.indexOfEqual(&probeEleven), 1);
    // contains wants the stored object itself; an equal one is not enough.
    EXPECT_FALSE(tree.contains(&probeEleven));
    EXPECT_TRUE(tree.contains(&eleven));
}

// Against a model: the stored elements in order, equal keys in adding order.
// Every removal must take out exactly the element the model expects.
TEST_F(CmBTreeObject, KeepsItsOrderAndIdentitiesAgainstAModel)
{
    for (int32 order : {3, 4, 5}) {
        // The seed depends only on the order, so a failing step number can be reached again by
        // running the test once more.
        std::mt19937 random(uint32(order) * 104729u);
        CmBTree tree(order);
        tree.setOwnership(CmContainer::kOwned);
        std::vector<TestElement*> model;
        auto byKey = [](const TestElement* x, const TestElement* y) { return x->key < y->key; };
        for (int step = 0; step < 3000; ++step) {
            // With only 25 different keys many elements are equal, which is where a mix-up would
            // show.
            const int key = int(random() % 25);
            // Out of ten values, 0 to 4 add, 5 and 6 remove by comparison, 7 and 8 remove by
            // position, and 9 removes through an iterator.
            const unsigned action = random() % 10;
            if (action < 5) {
                auto* element = new TestElement(key, step);
                ASSERT_TRUE(tree.add(element));
                // upper_bound gives the place behind all equal keys, the same place the tree must
                // choose for a new element.
                model.insert(std::upper_bound(model.begin(), model.end(), element, byKey), element);
            } else if (action < 7) {
                // The probe lives only inside this branch, so it is gone before the living
                // elements are counted below.
                TestElement probe(key);
                // findEqual tells beforehand which of several equals remove will take; the model
                // then drops exactly that one.
                auto* found = static_cast<TestElement*>(tree.findEqual(&probe));
                if (found) {
                    ASSERT_EQ(found->key, key);
                }
                ASSERT_EQ(tree.remove(&probe), found != nullptr);
                if (found)  // freed now: only its address is compared
                    model.erase(std::find(model.begin(), model.end(), found));
            } else if (!model.empty()) {
                // The model is not empty here, so the modulo never divides by zero and the index
                // is in range.
                const int32 index = int32(random() % model.size());
                if (action < 9) {
                    ASSERT_TRUE(tree.removeAt(index)) << "step " << step;
                } else {
                    std::unique_ptr<CmIterator> iterator(tree.newIterator());
                    for (int32 i = 0; i < index; ++i)
                        iterator->next();
                    ASSERT_TRUE(tree.removeCurrent(iterator.get())) << "step " << step;
                }
                model.erase(model.begin() + index);
            }
            ASSERT_EQ(tree.getCount(), int32(model.size()));
            // The tree owns its elements and the model holds bare pointers, so a removal that
            // failed to free, or freed too much, shows at once.
            ASSERT_EQ(TestElement::alive, int(model.size()));
            std::vector<CmObject*> stored;
            std::unique_ptr<CmIterator> walk(tree.newIterator());
            while (!walk->isDone())
                stored.push_back(walk->next());
            // Pointers are compared, not keys, so two equal elements in swapped places would fail.
            ASSERT_EQ(stored, std::vector<CmObject*>(model.begin(), model.end())) << "step " << step;
        }
    }
}

}  // namespace
