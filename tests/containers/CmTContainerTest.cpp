#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "containers/CmTArray.h"
#include "containers/CmTBTree.h"
#include "containers/CmTContainer.h"
#include "containers/CmTDLinkedList.h"
#include "containers/CmTHashTable.h"
#include "containers/CmTLinkedList.h"
#include "containers/CmTOrderedArray.h"
#include "containers/CmTStack.h"

namespace {

// The smallest concrete kind: it keeps the base's generic at, findEqual,
// containsEqual and countEqual, which walk an iterator.
class FixedInts : public CmTContainer<int>
{
public:
    CmTContainer<int>* newInstance() const override { return new FixedInts; }
    bool add(const int& value) override
    {
        if (size == 8)
            return false;
        slots[size++] = value;
        return true;
    }
    bool remove(const int&) override { return false; }
    bool removeCurrent(CmTIterator<int>&) override { return false; }
    bool removeAt(int32) override { return false; }
    void removeAll() override { size = 0; }
    CmTIterator<int>* newIterator() override;

    int slots[8] = {};
};

class FixedIntsIterator : public CmTIterator<int>
{
public:
    explicit FixedIntsIterator(FixedInts* walked) : CmTIterator<int>(walked), ints(walked) {}
    bool isDone() const override { return index < 0 || index >= ints->getCount(); }
    int& next() override { return isDone() ? ints->nullElement() : ints->slots[index++]; }
    int& previous() override { return isDone() ? ints->nullElement() : ints->slots[index--]; }
    int& current() override { return isDone() ? ints->nullElement() : ints->slots[index]; }
    void first() override { index = 0; }
    void last() override { index = ints->getCount() - 1; }

private:
    FixedInts* ints;
    int32 index = 0;
};

CmTIterator<int>* FixedInts::newIterator() { return new FixedIntsIterator(this); }

std::vector<int> contents(CmTContainer<int>& container)
{
    std::vector<int> values;
    std::unique_ptr<CmTIterator<int>> iterator(container.newIterator());
    while (!iterator->isDone())
        values.push_back(iterator->next());
    return values;
}

TEST(CmTContainerGeneric, AtWalksToTheIndex)
{
    FixedInts ints;
    for (int v : {10, 20, 30})
        ints.add(v);
    EXPECT_EQ(ints.at(0), 10);
    EXPECT_EQ(ints.at(2), 30);
    EXPECT_EQ(ints.at(-1), 0);
    EXPECT_EQ(ints.at(3), 0);
}

TEST(CmTContainerGeneric, SearchesWalkEveryElement)
{
    FixedInts ints;
    for (int v : {4, 7, 4, 9})
        ints.add(v);
    EXPECT_EQ(&ints.findEqual(4), &ints.slots[0]);
    EXPECT_EQ(&ints.find(9), &ints.slots[3]);
    EXPECT_EQ(&ints.findEqual(5), &ints.nullElement());
    EXPECT_TRUE(ints.containsEqual(7));
    EXPECT_FALSE(ints.contains(5));
    EXPECT_EQ(ints.countEqual(4), 2);
    EXPECT_EQ(ints.countEqual(5), 0);
}

TEST(CmTContainerGeneric, AddAllKeepsTheSourceOrder)
{
    CmTLinkedList<int> list;
    for (int v : {3, 1, 2})
        list.add(v);
    CmTArray<int> array;
    array.add(9);
    array.addAll(list);
    EXPECT_EQ(contents(array), (std::vector<int>{9, 3, 1, 2}));

    CmTArray<int> empty;
    array.addAll(empty);
    EXPECT_EQ(array.getCount(), 4);
}

TEST(CmTContainerGeneric, AddAllOfItselfDoesNothing)
{
    CmTLinkedList<int> list;
    list.add(1);
    list.add(2);
    list.addAll(list);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 2}));
}

TEST(CmTContainerGeneric, ConstOwnersCanSearch)
{
    CmTBTree<int> tree;
    tree.add(5);
    const CmTContainer<int>& view = tree;
    EXPECT_EQ(view.find(5), 5);
    EXPECT_EQ(view.at(0), 5);
    EXPECT_EQ(view.at(1), 0);
    EXPECT_TRUE(view.contains(5));
}

// A hash table ready for use: 10 buckets, small values in bucket order.
class HashedInts : public CmTHashTable<int>
{
public:
    HashedInts() : CmTHashTable<int>(10) { setHashFunction(byValue); }
    static int32 byValue(const int& value, int32 buckets) { return value % buckets; }
};

// What every kind must do alike, run over each of them.
template <typename Kind>
struct KindTraits
{
    using Fresh = Kind;  // what newInstance makes
};
template <>
struct KindTraits<CmTStack<int>>
{
    using Fresh = CmTLinkedList<int>;
};
template <>
struct KindTraits<HashedInts>
{
    using Fresh = CmTHashTable<int>;
};

template <typename Kind>
class CmTContainerKinds : public ::testing::Test
{
protected:
    Kind container;
};

using Kinds = ::testing::Types<CmTArray<int>, CmTOrderedArray<int>, CmTLinkedList<int>, CmTDLinkedList<int>,
                               CmTStack<int>, CmTBTree<int>, HashedInts>;
TYPED_TEST_SUITE(CmTContainerKinds, Kinds);

TYPED_TEST(CmTContainerKinds, EmptyContainerAnswersMisses)
{
    CmTContainer<int>& c = this->container;
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(c.getCount(), 0);
    EXPECT_EQ(c.at(0), 0);
    EXPECT_FALSE(c.contains(0));
    EXPECT_EQ(c.countEqual(0), 0);
    EXPECT_FALSE(c.remove(0));
    EXPECT_FALSE(c.removeAt(0));
    std::unique_ptr<CmTIterator<int>> iterator(c.newIterator());
    EXPECT_TRUE(iterator->isDone());
}

TYPED_TEST(CmTContainerKinds, AtAnswersTheRangeOnly)
{
    CmTContainer<int>& c = this->container;
    for (int v : {1, 2, 3})
        c.add(v);
    EXPECT_EQ(c.at(-1), 0);
    EXPECT_EQ(c.at(3), 0);
    EXPECT_EQ(c.at(2), 3);  // every kind here holds 1, 2, 3 in this order
}

TYPED_TEST(CmTContainerKinds, NullElementCannotBeChangedThroughAMiss)
{
    CmTContainer<int>& c = this->container;
    c.add(1);
    c.at(-1) = 42;
    EXPECT_EQ(c.at(5), 0);
    c.findEqual(77) = 43;
    EXPECT_EQ(c.findEqual(78), 0);
    EXPECT_EQ(&c.at(-1), &c.findEqual(78));  // one null element, always at one address

    std::unique_ptr<CmTIterator<int>> iterator(c.newIterator());
    iterator->next();
    ASSERT_TRUE(iterator->isDone());
    iterator->next() = 44;
    EXPECT_EQ(iterator->current(), 0);
    EXPECT_EQ(iterator->previous(), 0);
    EXPECT_TRUE(iterator->isDone());
    EXPECT_FALSE(c.contains(42));
    EXPECT_FALSE(c.contains(44));
}

TYPED_TEST(CmTContainerKinds, ConstLookupsNeverWriteTheirNullElement)
{
    CmTContainer<int>& c = this->container;
    const CmTContainer<int>& view = c;
    c.add(1);
    int& writable = c.at(-1);
    writable = 42;
    // A const miss answers a null element of its own, which nobody can write,
    // and leaves the writable one alone.
    EXPECT_EQ(view.at(-1), 0);
    EXPECT_EQ(view.at(1), 0);
    EXPECT_EQ(view.find(77), 0);
    EXPECT_EQ(&view.find(77), &view.at(-1));
    EXPECT_NE(&view.find(77), &writable);
    EXPECT_EQ(writable, 42);
    EXPECT_TRUE(view.isNullElement(view.find(77)));
    EXPECT_TRUE(c.isNullElement(writable));
    EXPECT_FALSE(c.isNullElement(c.at(0)));
    // A hit through a const container is the stored element itself.
    EXPECT_EQ(&view.find(1), &c.find(1));
    // The next non-const miss starts from a fresh value again.
    EXPECT_EQ(c.findEqual(78), 0);
}

TYPED_TEST(CmTContainerKinds, RemoveCurrentOfADoneIteratorRemovesNothing)
{
    CmTContainer<int>& c = this->container;
    c.add(0);  // equal to the null element that a done iterator answers
    c.add(5);
    std::unique_ptr<CmTIterator<int>> iterator(c.newIterator());
    while (!iterator->isDone())
        iterator->next();
    EXPECT_FALSE(c.removeCurrent(*iterator));
    EXPECT_EQ(c.getCount(), 2);
    EXPECT_TRUE(c.contains(0));
}

TYPED_TEST(CmTContainerKinds, RemoveCurrentRemovesTheCurrentValue)
{
    CmTContainer<int>& c = this->container;
    for (int v : {1, 2, 3})
        c.add(v);
    std::unique_ptr<CmTIterator<int>> iterator(c.newIterator());
    iterator->next();
    EXPECT_TRUE(c.removeCurrent(*iterator));
    EXPECT_EQ(c.getCount(), 2);
    EXPECT_FALSE(c.contains(2));
}

TYPED_TEST(CmTContainerKinds, RemoveCurrentRefusesAnotherContainersIterator)
{
    CmTContainer<int>& c = this->container;
    c.add(1);
    TypeParam other;
    other.add(1);
    std::unique_ptr<CmTIterator<int>> iterator(other.newIterator());
    EXPECT_FALSE(c.removeCurrent(*iterator));
    EXPECT_EQ(c.getCount(), 1);
}

TYPED_TEST(CmTContainerKinds, NewInstanceIsAnEmptyContainerOfTheKind)
{
    CmTContainer<int>& c = this->container;
    c.add(1);
    std::unique_ptr<CmTContainer<int>> fresh(c.newInstance());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isEmpty());
    const CmTContainer<int>& made = *fresh;
    EXPECT_EQ(typeid(made), typeid(typename KindTraits<TypeParam>::Fresh));
}

TYPED_TEST(CmTContainerKinds, RemoveAllEmptiesAndStaysUsable)
{
    CmTContainer<int>& c = this->container;
    for (int v : {1, 2, 3})
        c.add(v);
    c.removeAll();
    EXPECT_TRUE(c.isEmpty());
    EXPECT_FALSE(c.contains(1));
    EXPECT_TRUE(c.add(7));
    EXPECT_EQ(c.at(0), 7);
}

TYPED_TEST(CmTContainerKinds, CopyHoldsEqualValuesIndependently)
{
    for (int v : {1, 2, 3})
        this->container.add(v);
    TypeParam copy(this->container);
    EXPECT_EQ(contents(copy), contents(this->container));
    copy.add(4);
    EXPECT_EQ(this->container.getCount(), 3);
}

}  // namespace
