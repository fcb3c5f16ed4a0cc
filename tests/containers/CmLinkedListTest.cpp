/*
 * Tests the two node-based lists, and the stack and queue built on one of them. Unlike intrusive
 * links, the elements are held through nodes, so one object can be in a list twice or in several
 * lists at once. Typed tests check ownership, copying and index operations for both lists; the
 * remaining tests cover the single list's ordering, anchors, searches and iteration in detail.
 * Helpers read a list as keys or tags, and a fixture pool keeps elements alive for lists that do
 * not own them. Where ownership matters, tests create the elements themselves and follow their
 * reference counts and the number still alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "containers/CmDLinkedList.h"
#include "containers/CmLinkedList.h"
#include "containers/CmQueue.h"
#include "containers/CmStack.h"
#include "core/FClassRegistry.h"
#include "TestElement.h"

namespace {

// Lets a Ref stand for one reference: when it ends, it releases instead of deleting, so other
// holders keep the object.
struct Releaser
{
    void operator()(CmObject* object) const { object->release(); }
};
using Ref = std::unique_ptr<CmObject, Releaser>;

// Tags in iteration order: they tell apart elements with equal keys.
std::vector<int> tagsOf(const CmContainer& container)
{
    std::vector<int> tags;
    std::unique_ptr<CmIterator> iterator(container.newIterator());
    while (!iterator->isDone())
        tags.push_back(static_cast<TestElement*>(iterator->next())->tag);
    return tags;
}

std::vector<int> keysBackward(const CmContainer& container)
{
    std::vector<int> keys;
    std::unique_ptr<CmIterator> iterator(container.newIterator());
    // A new iterator stands on the first element, so it has to be sent to the end before walking
    // back with previous().
    iterator->last();
    while (!iterator->isDone())
        keys.push_back(static_cast<TestElement*>(iterator->previous())->key);
    return keys;
}

// Elements the fixture keeps alive for lists in mode 0.
class CmLinkedListTest : public ::testing::Test
{
protected:
    TestElement* element(int key, int tag = 0)
    {
        auto* made = new TestElement(key, tag);
        // The pool takes the creation reference; a test must not release such an element.
        pool.emplace_back(made);
        return made;
    }
    CmLinkedList listOf(std::initializer_list<int> keys)
    {
        CmLinkedList list;
        // The key doubles as the tag, so elements made here can be read either way. The list keeps
        // its default mode and shares the elements with the pool, which keeps them alive after it
        // is returned.
        for (int key : keys)
            list.add(element(key, key));
        return list;
    }

    std::vector<Ref> pool;
};

// What both node lists do alike: ownership at every kind of insertion and
// removal, copies, and index operations on an object held twice.
template <typename List>
class CmNodeList : public ::testing::Test
{
};
using NodeLists = ::testing::Types<CmLinkedList, CmDLinkedList>;
TYPED_TEST_SUITE(CmNodeList, NodeLists);

TYPED_TEST(CmNodeList, InsertReplaceRemoveHandBackAndDestroy)
{
    for (int16 mode : {CmContainer::kNotOwned, CmContainer::kOwned, CmContainer::kShared}) {
        SCOPED_TRACE(mode);
        const int base = TestElement::alive;
        const bool owned = mode == CmContainer::kOwned;
        // A sharing list adds one reference to the creation reference, giving 2; in the other
        // modes the count stays 1.
        const int32 held = mode == CmContainer::kShared ? 2 : 1;
        auto* a = new TestElement(1);
        auto* b = new TestElement(2);
        auto* c = new TestElement(3);
        auto* d = new TestElement(4);
        auto* e = new TestElement(5);
        auto* list = new TypeParam;
        list->setOwnership(mode);

        ASSERT_TRUE(list->add(a));
        ASSERT_TRUE(list->add(b));
        ASSERT_TRUE(list->prepend(c));
        EXPECT_EQ(keysOf(*list), (std::vector<int>{3, 1, 2}));
        for (TestElement* x : {a, b, c})
            EXPECT_EQ(x->getRefCount(), held);

        // Replacement releases the element it drops and takes the new one.
        ASSERT_TRUE(list->replaceAt(0, d));
        EXPECT_EQ(d->getRefCount(), held);
        if (owned)
            EXPECT_EQ(TestElement::alive, base + 4);
        else
            EXPECT_EQ(c->getRefCount(), 1);

        // removeFirst and removeLast hand the list's reference to the caller.
        ASSERT_TRUE(list->add(e));
        EXPECT_EQ(list->removeFirst(), d);
        EXPECT_EQ(list->removeLast(), e);
        EXPECT_EQ(d->getRefCount(), held);
        EXPECT_EQ(e->getRefCount(), held);
        // The handed-over reference has to be released here, which deletes d and e in the owning
        // mode and takes them from 2 to 1 in the sharing mode. Without ownership the list held
        // none, so a release would use up the test's own.
        if (mode != CmContainer::kNotOwned) {
            d->release();
            e->release();
        }

        // remove releases.
        ASSERT_TRUE(list->remove(a));
        // With c, d, e and a gone, b is the one element still alive in the owning mode.
        if (owned)
            EXPECT_EQ(TestElement::alive, base + 1);
        else
            EXPECT_EQ(a->getRefCount(), 1);

        // Destruction releases what is left.
        EXPECT_EQ(list->getCount(), 1);
        list->release();
        // In the owning mode all five are deleted by now and must not be touched. In the others
        // each has its creation reference left, and releasing it brings the count back to the
        // start.
        if (!owned) {
            EXPECT_EQ(b->getRefCount(), 1);
            for (TestElement* x : {a, b, c, d, e})
                x->release();
        }
        EXPECT_EQ(TestElement::alive, base);
    }
}

TYPED_TEST(CmNodeList, CopiesCloneOwnedElementsAndShareTheOthers)
{
    for (int16 mode : {CmContainer::kNotOwned, CmContainer::kOwned, CmContainer::kShared}) {
        SCOPED_TRACE(mode);
        const int base = TestElement::alive;
        auto* a = new TestElement(1);
        auto* b = new TestElement(2);
        TypeParam source;
        source.setOwnership(mode);
        source.add(a);
        source.add(b);

        TypeParam copied(source);
        Ref cloned(source.clone());
        TypeParam assigned;
        Ref dropped(new TestElement(9));
        assigned.add(dropped.get());  // mode 0: the assignment lets it go untouched
        assigned = source;
        // Destroys the element with key 9, so it does not enter the counts below and shows that
        // the assigned list no longer needs it.
        dropped.reset();
        TypeParam& same = assigned;
        assigned = same;  // assigning a list to itself keeps its elements

        auto* clonedList = static_cast<TypeParam*>(cloned.get());
        ASSERT_TRUE(clonedList->isA(source.getClassName()));
        for (const TypeParam* copy : {&copied, clonedList, &assigned}) {
            EXPECT_EQ(copy->getOwnership(), mode);
            EXPECT_EQ(keysOf(*copy), (std::vector<int>{1, 2}));
            if (mode == CmContainer::kOwned) {
                // Owned elements must be cloned, because two owning lists with the same pointer
                // would both delete it.
                EXPECT_NE(copy->at(0), a);
                EXPECT_NE(copy->at(1), b);
            } else {
                EXPECT_EQ(copy->at(0), a);
                EXPECT_EQ(copy->at(1), b);
            }
        }
        if (mode == CmContainer::kOwned) {
            // Four lists, the source and its three copies, each own two elements of their own.
            EXPECT_EQ(TestElement::alive, base + 8);
        } else {
            // In the sharing mode the four lists hold one reference each besides the creation
            // reference, which makes 5. Lists that do not own take none.
            EXPECT_EQ(a->getRefCount(), mode == CmContainer::kShared ? 5 : 1);
        }

        // The lists are emptied before a and b are released, so none of them is left pointing to a
        // deleted element.
        copied.removeAll();
        assigned.removeAll();
        cloned.reset();
        source.removeAll();
        if (mode != CmContainer::kOwned) {
            EXPECT_EQ(a->getRefCount(), 1);
            a->release();
            b->release();
        }
        EXPECT_EQ(TestElement::alive, base);
    }
}

TEST_F(CmLinkedListTest, EveryInsertionRefusesNull)
{
    CmLinkedList list = listOf({1, 2});
    std::unique_ptr<CmIterator> iterator(list.newIterator());
    // A valid anchor for the overloads that search by object, so the refusals below come from the
    // null element and not from the position. The casts select those overloads.
    TestElement* anchor = static_cast<TestElement*>(list.at(0));
    EXPECT_FALSE(list.add(nullptr));
    EXPECT_FALSE(list.append(nullptr));
    EXPECT_FALSE(list.prepend(nullptr));
    EXPECT_FALSE(list.insertAt(0, nullptr));
    EXPECT_FALSE(list.insertAt(1, nullptr));
    // Index 2 is the count, where insertAt() appends; the null check must cover that path as well
    // as the front and the middle.
    EXPECT_FALSE(list.insertAt(2, nullptr));
    EXPECT_FALSE(list.insertBefore(iterator.get(), nullptr));
    EXPECT_FALSE(list.insertAfter(iterator.get(), nullptr));
    EXPECT_FALSE(list.insertBefore(static_cast<const CmObject*>(anchor), nullptr));
    EXPECT_FALSE(list.insertAfter(static_cast<const CmObject*>(anchor), nullptr));
    EXPECT_FALSE(list.addSorted(nullptr));
    EXPECT_FALSE(list.replaceAt(0, nullptr));
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 2}));
}

TEST_F(CmLinkedListTest, InsertAtPutsTheElementAtTheIndex)
{
    struct Case
    {
        int32 index;
        bool inserted;
        std::vector<int> keys;
    };
    // An index from 0 to the count is accepted, and the count itself appends: 3 puts 9 behind 3.
    // Anything outside fails and leaves the list as it was.
    const Case cases[] = {
        {0, true, {9, 1, 2, 3}}, {1, true, {1, 9, 2, 3}},  {2, true, {1, 2, 9, 3}},
        {3, true, {1, 2, 3, 9}}, {4, false, {1, 2, 3}},    {-1, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CmLinkedList list = listOf({1, 2, 3});
        EXPECT_EQ(list.insertAt(c.index, element(9)), c.inserted);
        EXPECT_EQ(keysOf(list), c.keys);
        EXPECT_EQ(list.getCount(), static_cast<int32>(c.keys.size()));
    }

    CmLinkedList empty;
    EXPECT_FALSE(empty.insertAt(1, element(9)));
    EXPECT_TRUE(empty.insertAt(0, element(9)));
    EXPECT_EQ(keysOf(empty), (std::vector<int>{9}));
}

TYPED_TEST(CmNodeList, IndexOperationsActAtTheIndexWhenAnObjectIsHeldTwice)
{
    // Declared before the list and therefore destroyed after it, which matters because the list
    // holds plain pointers to them.
    TestElement a(1);
    TestElement b(2);
    TypeParam list;
    list.add(&a);
    list.add(&b);
    list.add(&a);
    // The list is 1, 2, 1. Looking for the object at index 2 by its pointer would find it at index
    // 0 first and insert at the front.
    ASSERT_TRUE(list.insertAt(2, &b));
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 2, 2, 1}));
    ASSERT_TRUE(list.removeAt(3));
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 2, 2}));
    // The second occurrence of a was removed; removal by pointer would have taken this first one.
    EXPECT_EQ(list.at(0), &a);
}

TEST_F(CmLinkedListTest, AddSortedFollowsEqualElementsExceptAtTheFront)
{
    struct Case
    {
        std::vector<int> keys;  // tags are 1, 2, 3 in this order
        int key;                // the new element has tag 0
        std::vector<int> tags;
    };
    // An element equal to the first goes before it: 10 into 10, 20, 30 gives the tags 0, 1, 2, 3.
    // If it also equals the last, it goes to the end, as with 10 into 10, 10. Between the ends it
    // follows its equals, so 20 into 10, 20, 20, 30 lands before 30.
    const Case cases[] = {
        {{10, 20, 30}, 10, {0, 1, 2, 3}}, {{10, 20, 30}, 30, {1, 2, 3, 0}}, {{10, 20, 30}, 20, {1, 2, 0, 3}},
        {{10, 20, 30}, 15, {1, 0, 2, 3}}, {{10, 20, 30}, 5, {0, 1, 2, 3}},  {{10, 20, 30}, 35, {1, 2, 3, 0}},
        {{10, 10}, 10, {1, 2, 0}},        {{10, 20, 20, 30}, 20, {1, 2, 3, 0, 4}}, {{}, 7, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CmLinkedList list;
        int tag = 0;
        for (int key : c.keys)
            list.add(element(key, ++tag));
        ASSERT_TRUE(list.addSorted(element(c.key, 0)));
        EXPECT_EQ(tagsOf(list), c.tags);
    }
}

TEST_F(CmLinkedListTest, AnchoredInsertsFindTheirAnchorOrFail)
{
    CmLinkedList list = listOf({1, 2, 3});
    std::unique_ptr<CmIterator> iterator(list.newIterator());
    iterator->next();  // stands on 2
    EXPECT_TRUE(list.insertBefore(iterator.get(), element(7)));
    // The iterator has stayed on 2, so 7 and 8 end up on either side of it.
    EXPECT_TRUE(list.insertAfter(iterator.get(), element(8)));
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 7, 2, 8, 3}));

    TestElement three(3);
    TestElement absent(42);
    // The anchor itself is not in the list; the stored element with the same key is found through
    // equality. Both inserts meet at 3, giving 6, 3, 9.
    EXPECT_TRUE(list.insertAfter(static_cast<const CmObject*>(&three), element(9)));
    EXPECT_TRUE(list.insertBefore(static_cast<const CmObject*>(&three), element(6)));
    EXPECT_FALSE(list.insertBefore(static_cast<const CmObject*>(&absent), element(5)));
    EXPECT_FALSE(list.insertAfter(static_cast<const CmObject*>(nullptr), element(5)));
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 7, 2, 8, 6, 3, 9}));

    // An iterator standing nowhere, or on an element this list does not hold.
    CmLinkedList other = listOf({4});
    std::unique_ptr<CmIterator> foreign(other.newIterator());
    iterator->last();
    // Steps off the end, so the iterator has no current element to serve as an anchor.
    iterator->next();
    EXPECT_FALSE(list.insertBefore(iterator.get(), element(5)));
    EXPECT_FALSE(list.insertAfter(foreign.get(), element(5)));
    // Three original elements and four successful inserts; the refused ones have changed nothing.
    EXPECT_EQ(list.getCount(), 7);

    // After the last node the new one becomes the last.
    iterator->last();
    EXPECT_TRUE(list.insertAfter(iterator.get(), element(10)));
    // Must follow 10. If the insertion after the last node had not moved the list's end, this
    // would link behind 9 and lose 10. The backward walk also checks the links in the other
    // direction.
    EXPECT_TRUE(list.add(element(11)));
    EXPECT_EQ(keysBackward(list), (std::vector<int>{11, 10, 9, 3, 6, 8, 2, 7, 1}));
}

TEST_F(CmLinkedListTest, RemovalMatchesByIdentity)
{
    CmLinkedList list = listOf({1, 2, 3});
    TestElement equalToTwo(2);
    // An equal object is not enough: remove() and contains() compare pointers, while
    // containsEqual() compares keys.
    EXPECT_FALSE(list.remove(&equalToTwo));
    EXPECT_FALSE(list.remove(nullptr));
    EXPECT_TRUE(list.contains(list.at(1)));
    EXPECT_FALSE(list.contains(&equalToTwo));
    EXPECT_TRUE(list.containsEqual(&equalToTwo));

    EXPECT_FALSE(list.removeAt(3));
    EXPECT_FALSE(list.removeAt(-1));
    EXPECT_TRUE(list.removeAt(1));
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 3}));

    std::unique_ptr<CmIterator> iterator(list.newIterator());
    iterator->next();  // stands on 3, the last
    EXPECT_EQ(list.indexOfCurrent(iterator.get()), 1);
    EXPECT_TRUE(list.removeCurrent(iterator.get()));
    // The iterator stood on the node that was just removed, so it is dropped before the list
    // changes again.
    iterator.reset();
    // The last node went: appending must link after the new last.
    EXPECT_TRUE(list.add(element(4)));
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 4}));
    EXPECT_EQ(keysBackward(list), (std::vector<int>{4, 1}));
}

TEST_F(CmLinkedListTest, EndsEmptyTheListCleanly)
{
    CmLinkedList list = listOf({1});
    // Kept for the comparison below; the pool still holds the element after its removal.
    TestElement* one = static_cast<TestElement*>(list.at(0));
    EXPECT_EQ(list.removeLast(), one);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.removeLast(), nullptr);
    EXPECT_EQ(list.removeFirst(), nullptr);
    // The list has been emptied, so both of its ends must have been reset: a stale last node would
    // catch this element, a stale first node the next one.
    list.add(element(2));
    list.prepend(element(1));
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(keysBackward(list), (std::vector<int>{2, 1}));
    EXPECT_EQ(static_cast<TestElement*>(list.removeFirst())->key, 1);
    EXPECT_EQ(static_cast<TestElement*>(list.removeFirst())->key, 2);
    EXPECT_TRUE(list.add(element(3)));
    // Emptied from the front this time, which must reset the last node too, or 3 would be linked
    // behind a removed one.
    EXPECT_EQ(keysBackward(list), (std::vector<int>{3}));
}

TEST_F(CmLinkedListTest, SearchesAskTheStoredElements)
{
    CmLinkedList list = listOf({1, 2, 1, 3});
    TestElement one(1);
    TestElement absent(9);
    // Two elements have key 1, and the search returns the first of them. The count below finds
    // both.
    EXPECT_EQ(list.findEqual(&one), list.at(0));
    EXPECT_EQ(list.countEqual(&one), 2);
    EXPECT_EQ(list.indexOfEqual(&one), 0);
    EXPECT_EQ(list.indexOfEqual(list.at(3)), 3);
    EXPECT_EQ(list.findEqual(&absent), nullptr);
    EXPECT_EQ(list.indexOfEqual(&absent), -1);
    EXPECT_EQ(list.findEqual(nullptr), nullptr);
    EXPECT_FALSE(list.containsEqual(nullptr));
    EXPECT_EQ(list.countEqual(nullptr), 0);
    EXPECT_EQ(list.indexOfEqual(nullptr), -1);
    EXPECT_EQ(list.at(4), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_EQ(CmLinkedList().at(0), nullptr);
}

TEST_F(CmLinkedListTest, IteratorWalksBothWays)
{
    CmLinkedList list = listOf({1, 2, 3});
    std::unique_ptr<CmIterator> iterator(list.newIterator());
    EXPECT_EQ(iterator->next(), list.at(0));
    EXPECT_EQ(iterator->current(), list.at(1));  // what the next next returns
    EXPECT_EQ(keysBackward(list), (std::vector<int>{3, 2, 1}));
    // Returning the first element backwards steps off the front, and the iterator is done. From
    // there neither direction leads back in: next(), previous() and current() all give null.
    iterator->first();
    EXPECT_EQ(iterator->previous(), list.at(0));
    EXPECT_TRUE(iterator->isDone());
    EXPECT_EQ(iterator->next(), nullptr);
    EXPECT_EQ(iterator->previous(), nullptr);
    EXPECT_EQ(iterator->current(), nullptr);

    CmLinkedList empty;
    std::unique_ptr<CmIterator> none(empty.newIterator());
    none->last();
    EXPECT_TRUE(none->isDone());
}

TEST_F(CmLinkedListTest, ReplaceAtKeepsThePlaceAndRefusesBadArguments)
{
    CmLinkedList list = listOf({1, 2, 3});
    // Index 3 equals the count. insertAt() would accept it as an append, but replacing needs an
    // existing element.
    EXPECT_FALSE(list.replaceAt(3, element(9)));
    EXPECT_FALSE(list.replaceAt(-1, element(9)));
    EXPECT_TRUE(list.replaceAt(2, element(9)));
    EXPECT_TRUE(list.add(element(4)));  // the replaced node stayed the last
    EXPECT_EQ(keysOf(list), (std::vector<int>{1, 2, 9, 4}));
}

TEST(CmLinkedList, ReplacingAnOwnedElementByItselfKeepsIt)
{
    const int base = TestElement::alive;
    auto* a = new TestElement(1);
    CmLinkedList list;
    list.setOwnership(CmContainer::kOwned);
    list.add(a);
    // Releasing the old element before noticing that it is also the new one would delete it here.
    // The count must stay at 1 and the element alive.
    EXPECT_TRUE(list.replaceAt(0, a));
    EXPECT_EQ(TestElement::alive, base + 1);
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(static_cast<TestElement*>(list.at(0))->key, 1);
    list.removeAll();
    EXPECT_EQ(TestElement::alive, base);
}

TEST(CmLinkedList, AppendAllAddsTheSamePointersEvenWhenOwning)
{
    const int base = TestElement::alive;
    CmLinkedList source;
    source.add(new TestElement(1));
    source.add(new TestElement(2));
    CmLinkedList owner;
    owner.setOwnership(CmContainer::kOwned);
    // appendAll() passes the pointers on without cloning, unlike copying an owning list, so two
    // elements exist afterwards and not four.
    EXPECT_TRUE(owner.appendAll(source));
    EXPECT_EQ(owner.at(0), source.at(0));
    EXPECT_EQ(owner.at(1), source.at(1));
    EXPECT_EQ(TestElement::alive, base + 2);
    source.removeAll();  // mode 0: the owner keeps them
    owner.removeAll();
    EXPECT_EQ(TestElement::alive, base);
}

TEST(CmLinkedList, RemoveAllInModeTwoGivesEveryReferenceBack)
{
    Ref a(new TestElement(1));
    CmLinkedList list;
    list.setOwnership(CmContainer::kShared);
    list.add(a.get());
    list.add(a.get());
    list.prepend(a.get());
    // One creation reference and one for each of the three places the element holds in the list
    // make 4.
    EXPECT_EQ(a->getRefCount(), 4);
    // Removes one occurrence and gives back one reference; the other two go with removeAll().
    EXPECT_TRUE(list.remove(a.get()));
    EXPECT_EQ(a->getRefCount(), 3);
    list.removeAll();
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.getCount(), 0);
}

TEST(CmStack, LastInFirstOut)
{
    // These live on the stack frame, which works because a stack container does not own its
    // elements by default.
    TestElement a(1), b(2), c(3);
    CmStack stack;
    EXPECT_EQ(stack.top(), nullptr);
    EXPECT_TRUE(stack.push(&a));
    EXPECT_TRUE(stack.push(&b));
    EXPECT_TRUE(stack.push(&c));
    EXPECT_FALSE(stack.push(nullptr));
    // Looking at the top does not remove it: pop() still returns c below, after popBottom() has
    // taken a from the other end.
    EXPECT_EQ(stack.top(), &c);
    EXPECT_EQ(stack.popBottom(), &a);
    EXPECT_EQ(stack.pop(), &c);
    EXPECT_EQ(stack.pop(), &b);
    EXPECT_EQ(stack.pop(), nullptr);
    EXPECT_EQ(stack.popBottom(), nullptr);
}

TEST(CmQueue, FirstInFirstOutHandingTheReferenceOver)
{
    Ref a(new TestElement(1));
    Ref b(new TestElement(2));
    CmQueue queue;
    queue.setOwnership(CmContainer::kShared);
    EXPECT_EQ(queue.front(), nullptr);
    EXPECT_TRUE(queue.enqueue(a.get()));
    EXPECT_TRUE(queue.enqueue(b.get()));
    EXPECT_EQ(queue.front(), a.get());
    // Wrapping the result in a Ref releases the reference that the queue hands over. a then counts
    // 2: this one and the one from its creation.
    Ref first(queue.dequeue());
    EXPECT_EQ(first.get(), a.get());
    EXPECT_EQ(a->getRefCount(), 2);  // the queue's reference, now ours
    Ref second(queue.dequeue());
    EXPECT_EQ(second.get(), b.get());
    EXPECT_EQ(queue.dequeue(), nullptr);
}

TEST(CmLinkedListClasses, AreCreatedByNameAndAnswerTheirAncestry)
{
    struct Case
    {
        const char* name;
        // Ordered from the class itself up to the root, so index 1 is the direct parent.
        std::vector<const char*> kinds;
    };
    const Case cases[] = {
        {"CmLinkedList", {"CmLinkedList", "CmContainer", "CmObject"}},
        {"CmStack", {"CmStack", "CmLinkedList", "CmContainer", "CmObject"}},
        {"CmQueue", {"CmQueue", "CmLinkedList", "CmContainer", "CmObject"}},
        {"CmDLinkedList", {"CmDLinkedList", "CmContainer", "CmObject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref made(FClassRegistry::instance()->createInstance(c.name));
        // Stops here if the name is unknown, since the checks below go through the pointer.
        ASSERT_NE(made, nullptr);
        auto* list = static_cast<CmContainer*>(made.get());
        EXPECT_TRUE(list->isEmpty());
        EXPECT_EQ(list->getOwnership(), 0);
        EXPECT_STREQ(made->getClassName(), c.name);
        EXPECT_STREQ(made->getClassMeta()->getName(), c.name);
        EXPECT_STREQ(made->getClassMeta()->getParent()->getName(), c.kinds[1]);
        EXPECT_TRUE(made->isA(c.name));
        for (const char* kind : c.kinds)
            EXPECT_TRUE(made->isKindOf(kind)) << kind;
        EXPECT_FALSE(made->isKindOf("CmArray"));
        Ref copy(made->clone());
        EXPECT_TRUE(copy->isA(c.name));
    }
    Ref queue(FClassRegistry::instance()->createInstance("CmQueue"));
    // isA() accepts the exact class alone, whereas isKindOf() accepts ancestors too. The shortened
    // name on the next line shows that a matching beginning is not enough.
    EXPECT_FALSE(queue->isA("CmLinkedList"));
    EXPECT_FALSE(queue->isKindOf("CmLinkedLis"));
}

}  // namespace
