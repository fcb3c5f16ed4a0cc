/*
 * Runs CmArray through adding, inserting, removing, searching, sorting and copying, and compares
 * the keys, capacity and reference counts that result. Elements made with new start with the
 * test's one reference. An owning array takes that reference over, a sharing array adds its own,
 * and an array that doesn't own leaves the count alone. Many tests loop over tables of cases or
 * over the ownership modes, with a new array each time. TestElement::alive counts the living
 * elements, so comparing it with a value read earlier shows both leaks and early frees.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "containers/CmArray.h"
#include "containers/CmLinkedList.h"
#include "containers/CmOrderedArray.h"
#include "core/FClassRegistry.h"
#include "TestElement.h"

namespace {

using Keys = std::vector<int>;

using TestOwnership::expectLetGo;
using TestOwnership::kModes;
using TestOwnership::releaseEach;
using ModeCase = TestOwnership::Mode;

// An owning array of new elements with these keys.
void filled(CmArray& array, const Keys& keys)
{
    // The mode is set while the array is empty, so the first reference of each new element passes
    // to the array and the caller releases nothing. The result of add is not looked at, so the
    // array must have room for the keys or be able to grow.
    array.setOwnership(CmContainer::kOwned);
    for (int key : keys)
        array.add(new TestElement(key));
}

}  // namespace

TEST(CmArray, CreatedByNameGrowsByTen)
{
    // The registry hands back a counted object, so the deleter calls release instead of delete.
    std::unique_ptr<CmObject, void (*)(CmObject*)> made(FClassRegistry::instance()->createInstance("CmArray"),
                                                        [](CmObject* object) { object->release(); });
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isA("CmArray"));
    EXPECT_TRUE(made->isKindOf("CmContainer"));
    EXPECT_TRUE(made->isKindOf("CmObject"));
    // The name is one letter short, so a comparison that accepted a mere prefix would fail here.
    EXPECT_FALSE(made->isKindOf("CmArra"));
    auto* array = static_cast<CmArray*>(made.get());
    EXPECT_EQ(array->getSize(), 0);
    EXPECT_EQ(array->getDelta(), 10);
    // Declared after the array's holder and so destroyed before it: the array must hold this
    // element without a reference of its own.
    TestElement element(1);
    EXPECT_TRUE(array->add(&element));
    // The first add takes the capacity from 0 to 10. The loop then adds ten more, and the eleventh
    // element no longer fits, which brings the second step to 20.
    EXPECT_EQ(array->getSize(), 10);
    for (int i = 1; i < 11; ++i)
        array->add(&element);
    EXPECT_EQ(array->getSize(), 20);
    EXPECT_EQ(array->getCount(), 11);
}

TEST(CmArray, RefusesNullAndAFullFixedSize)
{
    TestElement element(1);
    // Capacity 0 with step 0: there is no room and no way to make any.
    CmArray none(0, 0);
    EXPECT_FALSE(none.add(&element));
    EXPECT_EQ(none.getCount(), 0);
    EXPECT_EQ(none.getSize(), 0);

    CmArray two(2, 0);
    // Null is refused while both places are still free, so a full array can't be the reason.
    EXPECT_FALSE(two.add(nullptr));
    EXPECT_FALSE(two.insertAt(0, nullptr));
    EXPECT_FALSE(two.addSorted(nullptr));
    // The same element may be held twice; the third add fails only because both places are taken
    // and the step is 0.
    EXPECT_TRUE(two.add(&element));
    EXPECT_TRUE(two.add(&element));
    EXPECT_FALSE(two.add(&element));
    EXPECT_FALSE(two.insertAt(0, &element));
    EXPECT_FALSE(two.addSorted(&element));
    EXPECT_EQ(two.getCount(), 2);
}

// The numbers: capacity 2 plus the step 2147483646 gives 2147483648, one more than an int32 can
// hold.
TEST(CmArray, FailedGrowthLeavesTheArrayAsItWas)
{
    // A step that would take the capacity past the largest count cannot be
    // allocated; the array keeps its block, elements and references.
    CmArray array(2, INT32_MAX - 1);
    array.setOwnership(CmContainer::kShared);
    std::vector<TestElement*> elements{new TestElement(1), new TestElement(3), new TestElement(2)};
    array.add(elements[0]);
    array.add(elements[1]);
    EXPECT_FALSE(array.add(elements[2]));
    EXPECT_FALSE(array.insertAt(1, elements[2]));
    EXPECT_FALSE(array.addSorted(elements[2]));
    EXPECT_EQ(keysOf(array), (Keys{1, 3}));
    EXPECT_EQ(array.getSize(), 2);
    // The refused element still has only the test's reference, so a failed add must not leave a
    // reference behind.
    EXPECT_EQ(elements[2]->getRefCount(), 1);
    // This gives back the array's references to elements 1 and 3, so that the test's own are the
    // last ones when releaseEach runs.
    array.removeAll();
    releaseEach(elements);
}

// An index equal to the count appends: with two elements, index 2 gives 1, 2, 9, while 3 and -1
// are refused and change nothing.
TEST(CmArray, InsertAtAcceptsZeroToCount)
{
    struct Case
    {
        int32 index;
        bool inserted;
        Keys after;
    };
    const Case cases[] = {
        {0, true, {9, 1, 2}}, {1, true, {1, 9, 2}}, {2, true, {1, 2, 9}}, {3, false, {1, 2}}, {-1, false, {1, 2}},
    };
    for (const Case& c : cases) {
        CmArray array;
        filled(array, {1, 2});
        auto* inserted = new TestElement(9);
        EXPECT_EQ(array.insertAt(c.index, inserted), c.inserted) << c.index;
        // An owning array takes the reference only when it accepts the element, so after a refusal
        // the test still has to release it.
        if (!c.inserted)
            inserted->release();
        EXPECT_EQ(keysOf(array), c.after) << c.index;
    }
}

// Unlike insertion, removal stops at count - 1: with three elements, index 3 is already out of
// range.
TEST(CmArray, RemoveAtClosesTheGap)
{
    struct Case
    {
        int32 index;
        bool removed;
        Keys after;
    };
    const Case cases[] = {
        {0, true, {2, 3}}, {1, true, {1, 3}}, {2, true, {1, 2}}, {3, false, {1, 2, 3}}, {-1, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        CmArray array;
        filled(array, {1, 2, 3});
        EXPECT_EQ(array.removeAt(c.index), c.removed) << c.index;
        EXPECT_EQ(keysOf(array), c.after) << c.index;
        // Removal moves elements but gives no memory back; the capacity stays at the first step of
        // 10.
        EXPECT_EQ(array.getSize(), 10);
    }
}

// For example, key 4 among 1, 3, 5 lands at index 2, before the 5, and key 2 among 1, 2, 2, 3
// lands at index 3, behind both of its equals.
TEST(CmArray, AddSortedGoesBeforeTheFirstElementItIsBelow)
{
    // x has key `key` and tag 1; where does it land among the tag-0 elements?
    struct Case
    {
        Keys keys;
        int key;
        int32 index;
    };
    const Case cases[] = {
        {{}, 5, 0},           {{1, 2}, 1, 0},      {{1, 2}, 2, 2},       {{1, 2, 3}, 2, 2},
        {{1, 2, 2, 3}, 2, 3}, {{1, 3, 5}, 4, 2},   {{1, 3, 5}, 0, 0},    {{1, 3, 5}, 6, 3},
    };
    for (const Case& c : cases) {
        CmArray array;
        filled(array, c.keys);
        auto* x = new TestElement(c.key, 1);
        ASSERT_TRUE(array.addSorted(x));
        // indexOf goes by identity, so it finds x itself and not a stored element with the same
        // key.
        EXPECT_EQ(array.indexOf(x), c.index) << c.key;
        EXPECT_EQ(array.getCount(), int32(c.keys.size() + 1));
    }
}

TEST(CmArray, InsertionAndRemovalFollowTheMode)
{
    // Three ways to remove the middle element: by pointer, by index 1, and through an iterator.
    // All must leave the same keys and counts.
    const std::function<bool(CmArray&, TestElement*)> removals[] = {
        [](CmArray& array, TestElement* target) { return array.remove(target); },
        [](CmArray& array, TestElement*) { return array.removeAt(1); },
        [](CmArray& array, TestElement*) {
            // An iterator starts on index 0, so a single next puts it on index 1, where the target
            // is.
            std::unique_ptr<CmIterator> iterator(array.newIterator());
            iterator->next();
            return array.removeCurrent(iterator.get());
        },
    };
    for (const ModeCase& mode : kModes) {
        for (const auto& removal : removals) {
            SCOPED_TRACE(mode.mode);
            const int alive = TestElement::alive;
            std::vector<TestElement*> kept{new TestElement(1), new TestElement(3)};
            auto* target = new TestElement(2);
            {
                CmArray array;
                array.setOwnership(mode.mode);
                if (mode.mode == CmContainer::kOwned)  // the array takes the test's references
                    for (TestElement* element : kept)
                        element->incRef();
                // The three ways of insertion are used once each: add puts 3 in, insertAt puts 1
                // before it, and addSorted finds the place of 2 between them.
                array.add(kept[1]);
                array.insertAt(0, kept[0]);
                array.addSorted(target);
                ASSERT_EQ(keysOf(array), (Keys{1, 2, 3}));
                EXPECT_EQ(target->getRefCount(), mode.countWhileHeld);
                // Owned and shared both give 2 here, for different reasons: the test took an extra
                // reference for the owning array, while the sharing array took its own.
                EXPECT_EQ(kept[0]->getRefCount(), mode.mode == CmContainer::kNotOwned ? 1 : 2);

                EXPECT_TRUE(removal(array, target));
                // The number counts the two kept elements and the target. Nothing below releases
                // the target, yet the count must end where it began, so the target has to be gone
                // after this call.
                expectLetGo(mode, target, alive + 3);
                EXPECT_EQ(keysOf(array), (Keys{1, 3}));
            }
            // The array's destruction let the others go.
            for (TestElement* element : kept)
                EXPECT_EQ(element->getRefCount(), 1);
            releaseEach(kept);
            EXPECT_EQ(TestElement::alive, alive);
        }
    }
}

// Index 1 equals the count and is refused, as is null; neither attempt may touch the replacement's
// count, which is checked after the one that succeeds.
TEST(CmArray, ReplaceAtTakesTheNewAndReleasesTheOld)
{
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.mode);
        const int alive = TestElement::alive;
        auto* old = new TestElement(1);
        auto* replacement = new TestElement(2);
        CmArray array;
        array.setOwnership(mode.mode);
        array.add(old);
        EXPECT_FALSE(array.replaceAt(1, replacement));
        EXPECT_FALSE(array.replaceAt(0, nullptr));
        EXPECT_TRUE(array.replaceAt(0, replacement));
        EXPECT_EQ(array.at(0), replacement);
        EXPECT_EQ(replacement->getRefCount(), mode.countWhileHeld);
        expectLetGo(mode, old, alive + 2);

        // Putting an element in its own place keeps it and its count.
        EXPECT_TRUE(array.replaceAt(0, replacement));
        // In owned mode the array may hold the only reference. Releasing the old element before
        // taking the new one would free it here, as both are the same object.
        EXPECT_EQ(replacement->getRefCount(), mode.countWhileHeld);
        EXPECT_EQ(replacement->key, 2);

        array.removeAll();
        EXPECT_EQ(array.getCount(), 0);
        // Emptying the array drops the elements but keeps its capacity.
        EXPECT_EQ(array.getSize(), 10);
        expectLetGo(mode, replacement, alive + 1);
        EXPECT_EQ(TestElement::alive, alive);
    }
}

// The count goes from 1 to 3 with two adds. remove drops one entry only, giving 2, and the array's
// destruction gives back the last of its references.
TEST(CmArray, SameObjectHeldTwiceIsTakenAndReleasedTwice)
{
    auto* element = new TestElement(1);
    {
        CmArray array;
        array.setOwnership(CmContainer::kShared);
        array.add(element);
        array.add(element);
        EXPECT_EQ(element->getRefCount(), 3);
        EXPECT_TRUE(array.remove(element));
        EXPECT_EQ(element->getRefCount(), 2);
        EXPECT_EQ(array.getCount(), 1);
    }
    EXPECT_EQ(element->getRefCount(), 1);
    element->release();
}

// The copies of both object arrays: copy constructor, assignment (which first
// lets go of what the array held) and clone keep capacity, step and mode, and
// hold clones in mode 1, the same elements otherwise.
template <typename Array>
class ObjectArrayCopies : public testing::Test
{
};
using ObjectArrays = testing::Types<CmArray, CmOrderedArray>;
TYPED_TEST_SUITE(ObjectArrayCopies, ObjectArrays);

TYPED_TEST(ObjectArrayCopies, FollowTheMode)
{
    using Array = TypeParam;
    using Copy = std::function<Array*(const Array&)>;
    // Each entry makes a copy on the heap, which the test later releases in the same way whichever
    // entry made it.
    const Copy copies[] = {
        [](const Array& source) { return new Array(source); },
        [](const Array& source) {
            // The target of the assignment starts with another capacity, step, mode and element,
            // so anything left over would show. It owns the 7, which assignment must free for the
            // final count to be right.
            auto* copy = new Array(1, 1);
            copy->setOwnership(CmContainer::kOwned);
            copy->add(new TestElement(7));
            *copy = source;
            return copy;
        },
        [](const Array& source) { return static_cast<Array*>(source.clone()); },
    };
    for (const ModeCase& mode : kModes) {
        for (const Copy& makeCopy : copies) {
            SCOPED_TRACE(mode.mode);
            const int alive = TestElement::alive;
            std::vector<TestElement*> elements{new TestElement(1), new TestElement(2)};
            // Capacity 5 and step 3 differ from the defaults 0 and 10, so a copy that fell back to
            // the defaults would be noticed.
            auto* source = new Array(5, 3);
            source->setOwnership(mode.mode);
            for (TestElement* element : elements) {
                if (mode.mode == CmContainer::kOwned)
                    element->incRef();  // the array owns one reference
                source->add(element);
            }
            Array* copy = makeCopy(*source);
            EXPECT_EQ(copy->getOwnership(), mode.mode);
            EXPECT_EQ(copy->getSize(), 5);
            EXPECT_EQ(copy->getDelta(), 3);
            EXPECT_EQ(keysOf(*copy), (Keys{1, 2}));
            // Clones leave the originals' counts alone, so mode 1 stays at 2, while in mode 2 the
            // copy adds a third reference to the same elements.
            const bool clones = mode.mode == CmContainer::kOwned;
            EXPECT_EQ(copy->at(0) != elements[0], clones);
            // The test's reference, the source's (modes 1 and 2), the copy's (mode 2).
            const int32 expectedCount[] = {1, 2, 3};
            EXPECT_EQ(elements[0]->getRefCount(), expectedCount[mode.mode]);
            // The source goes first, so the copy must be able to live without it. Once both are
            // gone, only the test's references may remain.
            source->release();
            copy->release();
            for (TestElement* element : elements)
                EXPECT_EQ(element->getRefCount(), 1);
            releaseEach(elements);
            EXPECT_EQ(TestElement::alive, alive);
        }
    }
}

// Assignment lets go of the held elements before it copies. Without a check for the same object,
// the owned 1 and 2 would be freed before they could be cloned.
TEST(CmArray, AssignmentToItselfKeepsEverything)
{
    CmArray array(4, 2);
    filled(array, {1, 2});
    CmArray& same = array;
    array = same;
    EXPECT_EQ(keysOf(array), (Keys{1, 2}));
    EXPECT_EQ(array.getSize(), 4);
}

// The capacity is taken from the number of elements, 5, and the step is 0, so the array is full
// from the start and a sixth add fails.
TEST(CmArray, BuiltFromAnotherContainerCannotGrow)
{
    // The vector is complete before pointers into it are taken, so they stay valid; the list and
    // the array are destroyed before it.
    std::vector<TestElement> elements{TestElement(1), TestElement(2), TestElement(3), TestElement(4), TestElement(5)};
    CmLinkedList list;
    for (TestElement& element : elements)
        list.add(&element);
    CmArray array(list);
    EXPECT_EQ(array.getSize(), 5);
    EXPECT_EQ(array.getDelta(), 0);
    EXPECT_EQ(keysOf(array), (Keys{1, 2, 3, 4, 5}));
    EXPECT_FALSE(array.add(&elements[0]));
    EXPECT_EQ(array.getCount(), 5);
}

// next returns the current element and then moves on, so after it has returned 1, current gives 2.
// previous does the same in the other direction.
TEST(CmArray, IteratorWalksBothWays)
{
    CmArray array;
    filled(array, {1, 2, 3});
    std::unique_ptr<CmIterator> iterator(array.newIterator());
    EXPECT_EQ(static_cast<TestElement*>(iterator->next())->key, 1);
    EXPECT_EQ(static_cast<TestElement*>(iterator->current())->key, 2);
    iterator->next();
    iterator->next();
    EXPECT_TRUE(iterator->isDone());
    EXPECT_EQ(iterator->next(), nullptr);
    EXPECT_EQ(iterator->current(), nullptr);

    Keys backwards;
    iterator->last();
    while (!iterator->isDone())
        backwards.push_back(static_cast<TestElement*>(iterator->previous())->key);
    EXPECT_EQ(backwards, (Keys{3, 2, 1}));
    EXPECT_EQ(iterator->previous(), nullptr);
    // An iterator that has run off either end can be used again: last and first put it back on an
    // element.
    iterator->first();
    EXPECT_EQ(static_cast<TestElement*>(iterator->current())->key, 1);

    CmArray empty;
    std::unique_ptr<CmIterator> none(empty.newIterator());
    EXPECT_TRUE(none->isDone());
    none->last();
    EXPECT_TRUE(none->isDone());
}

// Two steps put the iterator on index 2, the element 3. Removing it closes the gap, so the same
// index now holds 4 and the iterator must not move on, or 4 would be skipped.
TEST(CmArray, RemoveCurrentLeavesTheIteratorOnTheNextElement)
{
    CmArray array;
    filled(array, {1, 2, 3, 4});
    std::unique_ptr<CmIterator> iterator(array.newIterator());
    iterator->next();
    iterator->next();
    EXPECT_EQ(array.indexOfCurrent(iterator.get()), 2);
    EXPECT_TRUE(array.removeCurrent(iterator.get()));
    EXPECT_EQ(keysOf(array), (Keys{1, 2, 4}));
    EXPECT_EQ(static_cast<TestElement*>(iterator->current())->key, 4);
    EXPECT_EQ(static_cast<TestElement*>(iterator->next())->key, 4);
    EXPECT_TRUE(iterator->isDone());
    // An iterator that is done has no element to remove, so it is refused like a null one, and its
    // index is -1.
    EXPECT_FALSE(array.removeCurrent(iterator.get()));
    EXPECT_FALSE(array.removeCurrent(nullptr));
    EXPECT_EQ(array.indexOfCurrent(iterator.get()), -1);
}

TEST(CmArray, SearchesByIdentityAndByTheStoredElement)
{
    TestElement a(1), b(2), b2(2);
    MatchesEverything wildcard(9);
    CmArray array;
    array.add(&a);
    array.add(&b);
    array.add(&b2);
    EXPECT_EQ(array.indexOf(&b2), 2);
    EXPECT_EQ(array.indexOf(nullptr), -1);
    TestElement equalToB(2);
    // contains, indexOf and remove go by identity, so a different object with an equal key is not
    // found. The searches with Equal in their names accept it and give the first match, b at index
    // 1.
    EXPECT_FALSE(array.contains(&equalToB));
    EXPECT_TRUE(array.containsEqual(&equalToB));
    EXPECT_EQ(array.findEqual(&equalToB), &b);
    EXPECT_EQ(array.indexOfEqual(&equalToB), 1);
    EXPECT_EQ(array.countEqual(&equalToB), 2);
    EXPECT_EQ(array.countEqual(nullptr), 0);
    EXPECT_EQ(array.findEqual(nullptr), nullptr);
    EXPECT_FALSE(array.remove(&equalToB));
    EXPECT_EQ(array.at(-1), nullptr);
    EXPECT_EQ(array.at(3), nullptr);

    // The array asks the stored elements, which do not accept the wildcard;
    // the container interface's search asks the wildcard, which accepts all.
    EXPECT_EQ(array.indexOfEqual(&wildcard), -1);
    EXPECT_EQ(array.findEqual(&wildcard), nullptr);
    EXPECT_EQ(static_cast<CmContainer&>(array).indexOfEqual(&wildcard), 0);
    // The array is now a, wildcard, b, b2. The stored wildcard is asked and accepts the probe, so
    // the first match is index 1 and the count is 3.
    array.insertAt(1, &wildcard);
    EXPECT_EQ(array.indexOfEqual(&equalToB), 1);
    EXPECT_EQ(array.countEqual(&equalToB), 3);
}

// Both indexes must be in range, or nothing moves. Swapping an element with itself counts as
// success.
TEST(CmArray, SwapAndSort)
{
    struct Case
    {
        int32 first;
        int32 second;
        bool swapped;
        Keys after;
    };
    const Case cases[] = {
        {0, 2, true, {3, 2, 1}}, {1, 1, true, {1, 2, 3}}, {0, 3, false, {1, 2, 3}}, {-1, 0, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        CmArray array;
        filled(array, {1, 2, 3});
        EXPECT_EQ(array.swap(c.first, c.second), c.swapped);
        EXPECT_EQ(keysOf(array), c.after);
    }
    CmArray array;
    filled(array, {5, 1, 4, 1, 3, 9, 2});
    array.sort();
    EXPECT_EQ(keysOf(array), (Keys{1, 1, 2, 3, 4, 5, 9}));
}

// The clone of 1 fits into the single place; those of 2 and 3 are refused and must be freed. That
// leaves three originals and one clone, hence 4. addAll finds the target full, so the number stays
// the same.
TEST(CmArray, ClonesAFullArrayRefusesAreGivenBack)
{
    const int alive = TestElement::alive;
    {
        CmArray source;
        filled(source, {1, 2, 3});
        CmArray target(1, 0);
        target.copyFrom(source);
        EXPECT_EQ(keysOf(target), (Keys{1}));
        EXPECT_EQ(TestElement::alive, alive + 4);
        target.addAll(source);
        EXPECT_EQ(TestElement::alive, alive + 4);
    }
    EXPECT_EQ(TestElement::alive, alive);
}
