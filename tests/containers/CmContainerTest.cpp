/*
 * Drives the container base class through a small vector-backed container and its index iterator.
 * The ownership mode decides who holds references: mode 0 takes none, mode 1 takes over the
 * caller's, and mode 2 adds its own. The mode that counts is the one in force when an element
 * comes or goes, so tests set it before adding. Reference counts and TestElement::alive then show
 * whether copies, removals and selections left exactly the right references.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "containers/CmContainer.h"
#include "containers/CmLinkedList.h"
#include "core/FClassRegistry.h"
#include "TestElement.h"

namespace {

using Keys = std::vector<int>;
using TestOwnership::kModes;
using TestOwnership::releaseEach;

// The smallest container: it answers only what every container must, so
// that the searches, copies and walks under test are the base's own.
class PlainContainer : public CmContainer
{
    // This macro declares clone(), which is why clone() is defined outside the class although the
    // body doesn't mention it.
    CM_CLASS(PlainContainer, CmContainer)

public:
    // Has to happen in this destructor: when the base's destructor runs, items is already gone and
    // virtual calls no longer reach this class.
    ~PlainContainer() override { removeAll(); }

    bool add(CmObject* object) override
    {
        if (!object)
            return false;
        items.push_back(object);
        takeElement(object);
        // removeAt and removeAll test sizeWord, not items, so it must follow each change of the
        // vector.
        sizeWord = static_cast<int32>(items.size());
        return true;
    }
    // Looks for the same pointer, not an equal element, and removes only the first place that
    // holds it.
    bool remove(CmObject* object) override
    {
        auto place = std::find(items.begin(), items.end(), object);
        return place != items.end() && removeAt(static_cast<int32>(place - items.begin()));
    }
    // A null iterator gives false. So does a done one: its current() is null, and add never stores
    // null, so remove finds nothing.
    bool removeCurrent(CmIterator* iterator) override { return iterator && remove(iterator->current()); }
    bool removeAt(int32 index) override
    {
        if (index < 0 || index >= sizeWord)
            return false;
        CmObject* element = items[std::size_t(index)];
        items.erase(items.begin() + index);
        sizeWord = static_cast<int32>(items.size());
        // Comes last because releasing may destroy the element; by then neither items nor sizeWord
        // counts it any more.
        releaseElement(element);
        return true;
    }
    void removeAll() override
    {
        while (sizeWord > 0)
            removeAt(0);
    }
    CmIterator* newIterator() const override;

    std::vector<CmObject*> items;
};

// Keeps an index and asks the container for its count on each call, so elements added during a
// walk are seen too. Stepping back from index 0 leaves -1, which reads as done, as does last() on
// an empty container. It only points at the container, which must outlive it.
class PlainIterator : public CmIterator
{
public:
    explicit PlainIterator(const PlainContainer* walked) : container(walked) {}
    bool isDone() const override { return index < 0 || index >= container->getCount(); }
    CmObject* next() override { return isDone() ? nullptr : container->items[std::size_t(index++)]; }
    CmObject* previous() override { return isDone() ? nullptr : container->items[std::size_t(index--)]; }
    CmObject* current() const override { return isDone() ? nullptr : container->items[std::size_t(index)]; }
    void first() override { index = 0; }
    void last() override { index = container->getCount() - 1; }

private:
    const PlainContainer* container;
    int32 index = 0;
};

CmIterator* PlainContainer::newIterator() const
{
    return new PlainIterator(this);
}

// copyFrom brings over the mode along with the elements, so the clone of an owning container holds
// clones itself. The caller gets the new object's first reference.
CmObject* PlainContainer::clone() const
{
    auto* copy = new PlainContainer;
    copy->copyFrom(*this);
    return copy;
}

// An owning container of new elements with these keys (tag = position).
void filled(CmContainer& container, const Keys& keys)
{
    // Set before the first add, so that the container takes over the one reference each new
    // element starts with and the caller has nothing to release.
    container.setOwnership(CmContainer::kOwned);
    int tag = 0;
    for (int key : keys)
        container.add(new TestElement(key, tag++));
}

int keyOf(CmObject* element)
{
    // -1 stands for no element, which works because the keys used here are 0 or more.
    return element ? static_cast<TestElement*>(element)->key : -1;
}

bool keyBelow(CmObject* element, void* limit)
{
    return keyOf(element) < *static_cast<int*>(limit);
}

}  // namespace

TEST(CmContainer, IsAnAbstractRegisteredClass)
{
    EXPECT_EQ(FClassRegistry::instance()->createInstance("CmContainer"), nullptr);
    PlainContainer container;
    EXPECT_EQ(container.getRefCount(), 1);
    EXPECT_EQ(container.getSize(), 0);
    EXPECT_EQ(container.getOwnership(), CmContainer::kNotOwned);
    EXPECT_TRUE(container.isEmpty());
    EXPECT_TRUE(container.isKindOf("CmContainer"));
    EXPECT_TRUE(container.isKindOf("CmObject"));
    EXPECT_FALSE(container.isA("CmContainer"));
    // The qualified calls bypass PlainContainer's overrides and run the base's own versions; the
    // base's clone() yields null.
    EXPECT_STREQ(container.CmContainer::getClassName(), "CmContainer");
    EXPECT_STREQ(container.CmContainer::getClassMeta()->getName(), "CmContainer");
    EXPECT_STREQ(container.CmContainer::getClassMeta()->getParent()->getName(), "CmObject");
    EXPECT_EQ(container.CmContainer::clone(), nullptr);
}

TEST(CmContainer, AtWalksToTheIndex)
{
    PlainContainer container;
    EXPECT_EQ(container.at(0), nullptr);
    filled(container, {10, 11, 12});
    const struct
    {
        int32 index;
        int key;
    } cases[] = {{-1, -1}, {0, 10}, {1, 11}, {2, 12}, {3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(keyOf(container.at(c.index)), c.key) << c.index;
}

TEST(CmContainer, SearchesAskTheArgument)
{
    PlainContainer container;
    filled(container, {1, 2, 3, 2});
    TestElement two(2);
    TestElement absent(7);
    // Keys 1, 2, 3, 2: the first equal element is at 1 and the second at 3. contains goes by
    // pointer, so it refuses the equal stranger.
    EXPECT_EQ(container.findEqual(&two), container.at(1));
    EXPECT_TRUE(container.containsEqual(&two));
    EXPECT_EQ(container.countEqual(&two), 2);
    EXPECT_EQ(container.indexOfEqual(&two), 1);
    EXPECT_FALSE(container.contains(&two));
    EXPECT_TRUE(container.contains(container.at(3)));

    EXPECT_EQ(container.findEqual(&absent), nullptr);
    EXPECT_EQ(container.indexOfEqual(&absent), -1);
    EXPECT_EQ(container.countEqual(&absent), 0);

    EXPECT_EQ(container.findEqual(nullptr), nullptr);
    EXPECT_FALSE(container.containsEqual(nullptr));
    EXPECT_FALSE(container.contains(nullptr));
    EXPECT_EQ(container.countEqual(nullptr), 0);
    EXPECT_EQ(container.indexOfEqual(nullptr), -1);

    // The wildcard accepts every element; the elements would not accept it.
    MatchesEverything wildcard(9);
    // No element has key 9, so index 0 and count 4 can come only from the wildcard's own
    // comparison.
    EXPECT_EQ(container.indexOfEqual(&wildcard), 0);
    EXPECT_EQ(container.countEqual(&wildcard), 4);
}

TEST(CmContainer, CopyFromTakesTheModeAndAddsToWhatIsHeld)
{
    for (const auto& mode : kModes) {
        SCOPED_TRACE(mode.mode);
        // The counter isn't reset between tests, so only the difference from this value is
        // checked.
        const int alive = TestElement::alive;
        std::vector<TestElement*> elements{new TestElement(1), new TestElement(2)};
        // Added while the copy is still in mode 0, so it holds the test's
        // reference and, from copyFrom on, lets it go by the mode taken over.
        auto* already = new TestElement(0);
        {
            PlainContainer source;
            source.setOwnership(mode.mode);
            for (TestElement* element : elements) {
                // Without the extra reference, the source's end would destroy the elements that
                // are still checked after the block.
                if (mode.mode == CmContainer::kOwned)
                    element->incRef();  // the source owns one reference
                source.add(element);
            }
            PlainContainer copy;
            copy.add(already);
            copy.copyFrom(source);
            EXPECT_EQ(copy.getOwnership(), mode.mode);
            EXPECT_EQ(keysOf(copy), (Keys{0, 1, 2}));
            const bool clones = mode.mode == CmContainer::kOwned;
            EXPECT_EQ(copy.at(1) != elements[0], clones);
            // Three elements were made here, keys 0, 1 and 2. An owning copy adds two clones,
            // giving alive + 5.
            EXPECT_EQ(TestElement::alive, alive + 3 + (clones ? 2 : 0));
            // Indexed by mode. Mode 0 leaves the test's reference alone; mode 1 adds the source's,
            // as the copy holds clones; mode 2 adds the source's and the copy's.
            const int32 expectedCount[] = {1, 2, 3};
            EXPECT_EQ(elements[0]->getRefCount(), expectedCount[mode.mode]);
        }
        // In modes 1 and 2 the copy gave this reference back at the end of the block; in mode 0 it
        // is still the test's.
        if (mode.mode == CmContainer::kNotOwned)
            already->release();
        for (TestElement* element : elements)
            EXPECT_EQ(element->getRefCount(), 1);
        releaseEach(elements);
        EXPECT_EQ(TestElement::alive, alive);
    }
}

TEST(CmContainer, CopyingAContainerIntoItselfDoublesIt)
{
    PlainContainer container;
    filled(container, {1, 2});
    // The container grows while it is being read, and its iterator would see the new elements, so
    // the copy must end after those held at the start. Two become four, and addAll makes eight.
    container.copyFrom(container);
    EXPECT_EQ(keysOf(container), (Keys{1, 2, 1, 2}));
    EXPECT_NE(container.at(0), container.at(2));  // owning: clones
    container.addAll(container);
    EXPECT_EQ(container.getCount(), 8);
}

TEST(CmContainer, AddAllKeepsTheOwnModeAndClonesOnlyWhenOwning)
{
    PlainContainer source;
    filled(source, {1, 2});
    for (const auto& mode : kModes) {
        SCOPED_TRACE(mode.mode);
        PlainContainer target;
        target.setOwnership(mode.mode);
        EXPECT_TRUE(target.addAll(source));
        EXPECT_EQ(target.getOwnership(), mode.mode);
        EXPECT_EQ(keysOf(target), (Keys{1, 2}));
        EXPECT_EQ(target.at(0) != source.at(0), mode.mode == CmContainer::kOwned);
        EXPECT_EQ(source.at(0)->getRefCount(), mode.mode == CmContainer::kShared ? 2 : 1);
    }
    EXPECT_EQ(source.at(0)->getRefCount(), 1);
}

TEST(CmContainer, RemoveAllOfRemovesTheOthersElements)
{
    PlainContainer container;
    filled(container, {1, 2, 3, 4});
    PlainContainer some;
    // In mode 0 this container only points at the elements. After removeAllOf has released keys 2
    // and 4, its pointers to them must not be followed.
    some.add(container.at(1));
    some.add(container.at(3));
    // Equal to the first element but a different object: removal goes by pointer, so key 1 stays.
    TestElement stranger(1);
    some.add(&stranger);
    EXPECT_TRUE(container.removeAllOf(some));
    EXPECT_EQ(keysOf(container), (Keys{1, 3}));
    // The list shrinks while it also says what to remove; no element may be skipped because of
    // that.
    EXPECT_TRUE(container.removeAllOf(container));
    EXPECT_TRUE(container.isEmpty());
}

TEST(CmContainer, WalksCallTheTestInOrder)
{
    PlainContainer container;
    filled(container, {1, 5, 2, 6, 3});
    Keys seen;
    // A false result ends forEach, so 6 and 3 never reach seen.
    auto record = [](CmObject* element, void* into) {
        static_cast<Keys*>(into)->push_back(keyOf(element));
        return keyOf(element) != 2;  // stop after 2
    };
    container.forEach(record, &seen);
    EXPECT_EQ(seen, (Keys{1, 5, 2}));

    int limit = 3;
    EXPECT_EQ(keyOf(container.firstThat(keyBelow, &limit)), 1);
    // The last match in order, not the largest key: 6 and 3 are not below 3, so the backward
    // search ends at 2.
    EXPECT_EQ(keyOf(container.lastThat(keyBelow, &limit)), 2);
    limit = 0;
    EXPECT_EQ(container.firstThat(keyBelow, &limit), nullptr);
    EXPECT_EQ(container.lastThat(keyBelow, &limit), nullptr);
}

namespace {

// An element whose own operation decides, for the member-operation walks.
class Counter : public TestElement
{
    CM_CLASS(Counter, TestElement)

public:
    using TestElement::TestElement;
    bool countUnder(void* limit)
    {
        ++visits;
        return key < *static_cast<int*>(limit);
    }
    int visits = 0;
};
CmObject* Counter::clone() const
{
    return new Counter(*this);
}

}  // namespace

TEST(CmContainer, WalksCallAnOperationOfTheElements)
{
    // These live on the stack, so the container has to stay in mode 0 and never release them.
    // Declared first, they also outlive it.
    Counter a(1), b(4), c(2);
    PlainContainer container;
    for (Counter* element : {&a, &b, &c})
        container.add(element);
    int limit = 3;
    container.forEach(&Counter::countUnder, &limit);
    EXPECT_EQ(a.visits + b.visits + c.visits, 2);  // stopped at b
    EXPECT_EQ(container.firstThat(&Counter::countUnder, &limit), &a);
    EXPECT_EQ(container.lastThat(&Counter::countUnder, &limit), &c);
    std::unique_ptr<CmLinkedList, void (*)(CmLinkedList*)> selected(
        container.select(&Counter::countUnder, &limit), [](CmLinkedList* list) { list->release(); });
    EXPECT_EQ(keysOf(*selected), (Keys{1, 2}));
}

TEST(CmContainer, SelectReturnsANewListThatOwnsNothing)
{
    PlainContainer container;
    container.setOwnership(CmContainer::kShared);
    std::vector<TestElement*> elements{new TestElement(1), new TestElement(2), new TestElement(1)};
    for (TestElement* element : elements)
        container.add(element);
    int limit = 2;

    CmLinkedList* below = container.select(keyBelow, &limit);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->getOwnership(), CmContainer::kNotOwned);
    EXPECT_EQ(below->getRefCount(), 1);
    EXPECT_EQ(below->at(0), elements[0]);
    EXPECT_EQ(below->at(1), elements[2]);
    EXPECT_EQ(below->getCount(), 2);
    // The test's reference and the shared container's; the selected list adds none.
    EXPECT_EQ(elements[0]->getRefCount(), 2);
    below->release();

    TestElement one(1);
    CmLinkedList* equal = container.selectEqual(&one);
    EXPECT_EQ(keysOf(*equal), (Keys{1, 1}));
    equal->release();

    limit = 0;
    // No match and a null argument both give an empty list, not null, which the caller must
    // release like any other.
    for (CmLinkedList* none : {container.select(keyBelow, &limit), container.selectEqual(nullptr)}) {
        ASSERT_NE(none, nullptr);
        EXPECT_TRUE(none->isEmpty());
        none->release();
    }
    container.removeAll();
    EXPECT_EQ(elements[0]->getRefCount(), 1);
    releaseEach(elements);
}
