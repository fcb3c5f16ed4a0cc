/*
 * Runs the double-link and the single-link list through one set of typed tests, then tests on its
 * own what each does differently. The lists chain the elements themselves, so a link can be in one
 * list at a time, and the tests check what follows for insertion, removal, copying and
 * destruction. Elements carry integer keys; helpers turn a list into its keys and compare the
 * walks in both directions. Where a list does not own its links, a pool can hold their references
 * until the test ends. Ownership shows in reference counts and in the number of living elements,
 * measured against a starting value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "containers/CmIDLinkedList.h"
#include "containers/CmILinkedList.h"
#include "core/FClassRegistry.h"

namespace {

// Ends a Ref by giving back one reference instead of deleting, so an object to which a list also
// holds a reference survives it. unique_ptr does not call the deleter for a null pointer.
struct Releaser
{
    void operator()(CmObject* object) const { object->release(); }
};
using Ref = std::unique_ptr<CmObject, Releaser>;
using Keys = std::vector<int>;

// A link with a key that decides isEqual and compare; counts the living ones
// so that a test sees an owned link deleted.
template <typename Link>
class KeyedLink : public Link
{
    CM_CLASS(KeyedLink, Link)

public:
    explicit KeyedLink(int key = 0) : key(key) { ++alive; }
    // A copy has to count as well; otherwise a clone would lower the counter when destroyed
    // without ever having raised it.
    KeyedLink(const KeyedLink& other) : Link(other), key(other.key) { ++alive; }
    ~KeyedLink() override { --alive; }

    // Equality goes by key alone, so two separate links with key 2 are equal. The search tests use
    // this to tell equality from identity. Null and objects of other classes are unequal, and the
    // class test guards the cast.
    bool isEqual(const CmObject* other) const override
    {
        return other && other->isA("KeyedLink") && static_cast<const KeyedLink*>(other)->key == key;
    }
    int32 compare(const CmObject* other) const override
    {
        // Null and objects of another class count as key 0: a link with key 5 compares as 1
        // against null, a link with key 0 as 0.
        const int otherKey = other && other->isA("KeyedLink") ? static_cast<const KeyedLink*>(other)->key : 0;
        // Comparing instead of subtracting keeps the sign right even where the difference of two
        // keys would overflow.
        return key < otherKey ? -1 : key > otherKey ? 1 : 0;
    }

    int key;
    // Each instantiation has its own counter, so creating single links does not change
    // DLink::alive.
    static inline int alive = 0;
};

// The declaration of clone comes with CM_CLASS. Going through the copy constructor keeps the key
// and counts the new link, which the caller has to release.
template <typename Link>
CmObject* KeyedLink<Link>::clone() const
{
    return new KeyedLink(*this);
}

using DLink = KeyedLink<CmIDLink>;
using SLink = KeyedLink<CmILink>;

// Finds the key whichever of the two link kinds is behind the pointer, which must not be null. The
// pointer cast yields null on a mismatch and lets the second kind be tried; the reference cast
// throws std::bad_cast, so an object of neither kind cannot pass with a made-up key.
int keyOf(const CmObject* link)
{
    if (auto* doubly = dynamic_cast<const DLink*>(link))
        return doubly->key;
    return dynamic_cast<const SLink&>(*link).key;
}

template <typename List>
Keys keysOf(const List& list)
{
    Keys keys;
    // A new iterator stands on the first element, and next() returns the current element before
    // stepping on, so the loop sees each link once. The caller owns the iterator.
    std::unique_ptr<CmIterator> iterator(list.newIterator());
    while (!iterator->isDone())
        keys.push_back(keyOf(iterator->next()));
    return keys;
}

template <typename List>
Keys keysBackward(const List& list)
{
    Keys keys;
    std::unique_ptr<CmIterator> iterator(list.newIterator());
    // Without last() the walk would start on the first link and return just that one. previous()
    // returns the current link, then steps back.
    iterator->last();
    while (!iterator->isDone())
        keys.push_back(keyOf(iterator->previous()));
    return keys;
}

// The keys forward, after checking the backward walk, the count and the end
// links agree with them.
template <typename List>
Keys chainOf(const List& list)
{
    // The checks here use EXPECT because ASSERT needs a function returning void; a mismatch is
    // reported and the keys still come back for the caller's own comparison.
    Keys forward = keysOf(list);
    Keys backward(forward.rbegin(), forward.rend());
    EXPECT_EQ(keysBackward(list), backward);
    EXPECT_EQ(list.getCount(), static_cast<int32>(forward.size()));
    // An empty list has no last link to look at. In a filled one, a leftover next pointer on the
    // last link would mean that a removal did not close the chain.
    if (list.getLast()) {
        EXPECT_EQ(list.getLast()->getNext(), nullptr);
    }
    // Checks both directions at once: the first link is null exactly when the walk found nothing.
    EXPECT_EQ(list.getFirst() == nullptr, forward.empty());
    return forward;
}

// What the two lists share, run over both.
struct DoubleLinks
{
    using List = CmIDLinkedList;
    using Element = DLink;
};
struct SingleLinks
{
    using List = CmILinkedList;
    using Element = SLink;
};

// Fixture for both list kinds. Its base depends on the template parameter in each typed test, so
// the tests must reach its members through this-> to have them found.
template <typename Kind>
class CmIntrusiveList : public ::testing::Test
{
protected:
    using List = typename Kind::List;
    using Element = typename Kind::Element;

    // Elements the fixture releases at the end (lists in mode 0).
    Element* element(int key)
    {
        auto* made = new Element(key);
        // The pool takes over the creation reference, so a test must not release such an element
        // itself.
        pool.emplace_back(made);
        return made;
    }
    void fill(List& list, std::initializer_list<int> keys)
    {
        for (int key : keys)
            list.add(element(key));
    }

    // The fixture is destroyed after the locals of the test body, so these links are released once
    // the test's lists are gone.
    std::vector<Ref> pool;
};
using IntrusiveKinds = ::testing::Types<DoubleLinks, SingleLinks>;
TYPED_TEST_SUITE(CmIntrusiveList, IntrusiveKinds);

TYPED_TEST(CmIntrusiveList, ALinkOfAnotherListIsRefusedAndBothListsStayIntact)
{
    using List = typename TypeParam::List;
    List mine;
    List theirs;
    this->fill(mine, {1, 2});
    this->fill(theirs, {3, 4});
    auto* taken = static_cast<typename TypeParam::Element*>(mine.at(1));
    // Stands on 3, a valid position in theirs, so the anchored inserts below can fail only because
    // of the link.
    std::unique_ptr<CmIterator> onTheirs(theirs.newIterator());

    EXPECT_FALSE(theirs.add(taken));
    EXPECT_FALSE(theirs.append(taken));
    EXPECT_FALSE(theirs.prepend(taken));
    EXPECT_FALSE(theirs.insertAt(1, taken));
    EXPECT_FALSE(theirs.insertBefore(onTheirs.get(), taken));
    EXPECT_FALSE(theirs.insertAfter(onTheirs.get(), taken));
    EXPECT_FALSE(theirs.replaceAt(0, taken));
    EXPECT_FALSE(mine.add(taken));  // already in this very list

    EXPECT_FALSE(theirs.remove(taken));
    // No element of theirs equals the link either: it has key 2 and the list holds 3 and 4.
    EXPECT_FALSE(theirs.removeEqual(taken));
    std::unique_ptr<CmIterator> onMine(mine.newIterator());
    EXPECT_FALSE(theirs.removeCurrent(onMine.get()));
    // Here the element is fresh and the iterator is the wrong part: it stands on a link of mine.
    EXPECT_FALSE(theirs.insertAfter(onMine.get(), this->element(9)));

    EXPECT_EQ(chainOf(mine), (Keys{1, 2}));
    EXPECT_EQ(chainOf(theirs), (Keys{3, 4}));
    EXPECT_EQ(taken->getList(), &mine);
}

TYPED_TEST(CmIntrusiveList, ARemovedLinkIsFreeForAnotherList)
{
    using List = typename TypeParam::List;
    List mine;
    List theirs;
    this->fill(mine, {1, 2, 3});
    auto* never = this->element(7);
    EXPECT_FALSE(mine.remove(never));
    EXPECT_FALSE(mine.remove(nullptr));
    EXPECT_EQ(mine.getCount(), 3);

    auto* middle = static_cast<typename TypeParam::Element*>(mine.at(1));
    EXPECT_TRUE(mine.remove(middle));
    // remove() clears the link's next pointer and its list, unlike dropFirst() and removeAll(),
    // which can leave old values behind.
    EXPECT_EQ(middle->getNext(), nullptr);
    EXPECT_EQ(middle->getList(), nullptr);
    EXPECT_TRUE(theirs.add(middle));
    EXPECT_EQ(chainOf(mine), (Keys{1, 3}));
    EXPECT_EQ(chainOf(theirs), (Keys{2}));

    // Objects that are no links of the list's kind are refused.
    Ref plain(new CmObject);
    EXPECT_FALSE(theirs.add(plain.get()));
    EXPECT_FALSE(theirs.remove(plain.get()));
}

TYPED_TEST(CmIntrusiveList, OwnershipAcrossInsertionRemovalReplacementAndDestruction)
{
    using Element = typename TypeParam::Element;
    for (int16 mode : {CmContainer::kNotOwned, CmContainer::kOwned, CmContainer::kShared}) {
        SCOPED_TRACE(mode);
        const int base = Element::alive;
        const bool owned = mode == CmContainer::kOwned;
        // A sharing list adds its own reference to the creation reference, giving 2. In the other
        // two modes the count stays 1; an owning list simply takes the creation reference over.
        const int32 held = mode == CmContainer::kShared ? 2 : 1;
        auto* a = new Element(1);
        auto* b = new Element(2);
        auto* c = new Element(3);
        auto* d = new Element(4);
        auto* list = new typename TypeParam::List;
        list->setOwnership(mode);

        ASSERT_TRUE(list->add(a));
        ASSERT_TRUE(list->add(b));
        ASSERT_TRUE(list->prepend(c));
        for (Element* x : {a, b, c})
            EXPECT_EQ(x->getRefCount(), held);

        // The order is 3, 1, 2, so index 0 holds c. An owning list deletes it, leaving three of
        // the four elements; otherwise c is back to its creation reference.
        ASSERT_TRUE(list->replaceAt(0, d));
        EXPECT_EQ(d->getRefCount(), held);
        if (owned)
            EXPECT_EQ(Element::alive, base + 3);
        else
            EXPECT_EQ(c->getRefCount(), 1);

        // removeLast hands the list's reference to the caller.
        EXPECT_EQ(list->removeLast(), b);
        // The count has not dropped, so the caller owes a release where the list held a reference:
        // it deletes b in the owning mode and brings it from 2 to 1 in the sharing mode.
        EXPECT_EQ(b->getRefCount(), held);
        if (mode != CmContainer::kNotOwned)
            b->release();

        // Unlike removeLast(), remove() gives the list's reference back itself. With b, c and d
        // gone, an owning list leaves a as the one living element.
        ASSERT_TRUE(list->remove(d));
        if (owned)
            EXPECT_EQ(Element::alive, base + 1);
        else
            EXPECT_EQ(d->getRefCount(), 1);

        list->release();  // releases a
        // An owning list has deleted all four by now, so the pointers may be used only in the
        // other modes, where each element still has its creation reference.
        if (!owned) {
            EXPECT_EQ(a->getRefCount(), 1);
            for (Element* x : {a, b, c, d})
                x->release();
        }
        EXPECT_EQ(Element::alive, base);
    }
}

TYPED_TEST(CmIntrusiveList, CloningAnOwnedListLinksNewElementsInOrder)
{
    using List = typename TypeParam::List;
    using Element = typename TypeParam::Element;
    const int base = Element::alive;
    {
        // The inner scope destroys the source and the clone before the last count, which must then
        // be back at the start.
        List source;
        source.setOwnership(CmContainer::kOwned);
        for (int key : {1, 2, 3})
            source.add(new Element(key));
        Ref cloned(source.clone());
        auto* copy = static_cast<List*>(cloned.get());
        EXPECT_TRUE(copy->isA(source.getClassName()));
        EXPECT_EQ(chainOf(*copy), (Keys{1, 2, 3}));
        EXPECT_EQ(chainOf(source), (Keys{1, 2, 3}));
        for (int32 i = 0; i < 3; ++i)
            EXPECT_NE(copy->at(i), source.at(i));
        EXPECT_EQ(copy->getOwnership(), CmContainer::kOwned);
        // Three elements of the source and three of the clone: an owning list copies its links
        // instead of sharing them.
        EXPECT_EQ(Element::alive, base + 6);
    }
    EXPECT_EQ(Element::alive, base);
}

TYPED_TEST(CmIntrusiveList, CopyingAListThatSharesItsLinksLeavesTheSourceIntact)
{
    using List = typename TypeParam::List;
    List source;
    this->fill(source, {1, 2});
    // A link has one next pointer and one list, so it cannot be in the source and in a copy. A
    // list that does not own its links therefore copies as empty, by construction as well as by
    // assignment.
    List copy(source);
    EXPECT_TRUE(copy.isEmpty());
    List assigned;
    assigned = source;
    EXPECT_TRUE(assigned.isEmpty());
    EXPECT_EQ(chainOf(source), (Keys{1, 2}));
}

TYPED_TEST(CmIntrusiveList, DestroyingALinkedElementTakesItOut)
{
    using List = typename TypeParam::List;
    using Element = typename TypeParam::Element;
    List list;
    // These elements stay out of the pool because the test releases them itself, while they are
    // still linked.
    auto* a = new Element(1);
    auto* b = new Element(2);
    auto* c = new Element(3);
    for (Element* x : {a, b, c})
        list.add(x);
    b->release();
    EXPECT_EQ(chainOf(list), (Keys{1, 3}));
    // c is the last link, so the list's end has to move back to a. Adding d afterwards checks
    // this: it must follow 1.
    c->release();
    EXPECT_EQ(chainOf(list), (Keys{1}));
    auto* d = new Element(4);
    EXPECT_TRUE(list.add(d));
    EXPECT_EQ(chainOf(list), (Keys{1, 4}));
    a->release();
    d->release();
    EXPECT_EQ(chainOf(list), Keys{});
}

TYPED_TEST(CmIntrusiveList, ReplaceAtTakesTheOldLinksPlace)
{
    using List = typename TypeParam::List;
    List list;
    this->fill(list, {1, 2});
    auto* oldFirst = list.getFirst();
    auto* x = this->element(8);
    auto* y = this->element(9);
    EXPECT_TRUE(list.replaceAt(0, x));
    EXPECT_EQ(list.getFirst(), x);
    EXPECT_EQ(oldFirst->getNext(), nullptr);
    EXPECT_EQ(oldFirst->getList(), nullptr);
    EXPECT_TRUE(list.replaceAt(1, y));
    EXPECT_EQ(list.getLast(), y);
    EXPECT_TRUE(list.replaceAt(1, y));  // by itself: nothing changes
    // Index 2 equals the count, so there is no link to replace; replaceAt() never appends.
    EXPECT_FALSE(list.replaceAt(2, this->element(7)));
    EXPECT_FALSE(list.replaceAt(0, nullptr));
    // The replaced link belongs to no list any more and can come back, now at the end.
    EXPECT_TRUE(list.add(oldFirst));
    EXPECT_EQ(chainOf(list), (Keys{8, 9, 1}));
}

TYPED_TEST(CmIntrusiveList, IteratorRemovalAndSearches)
{
    using List = typename TypeParam::List;
    using Element = typename TypeParam::Element;
    List list;
    this->fill(list, {1, 2, 3, 2});
    std::unique_ptr<CmIterator> iterator(list.newIterator());
    // Returns 1 and leaves the iterator on index 1, the first of the two links with key 2.
    iterator->next();
    EXPECT_EQ(list.indexOfCurrent(iterator.get()), 1);
    // Equal to two links of the list but not in it, so findEqual() succeeds where contains()
    // fails.
    Element two(2);
    EXPECT_EQ(list.findEqual(&two), list.at(1));
    EXPECT_TRUE(list.containsEqual(&two));
    EXPECT_EQ(list.countEqual(&two), 2);
    EXPECT_EQ(list.indexOfEqual(list.at(2)), 2);
    EXPECT_EQ(list.findEqual(nullptr), nullptr);
    EXPECT_EQ(list.countEqual(nullptr), 0);
    EXPECT_EQ(list.indexOfEqual(nullptr), -1);
    EXPECT_FALSE(list.contains(&two));

    EXPECT_TRUE(list.removeCurrent(iterator.get()));
    iterator.reset();
    // After the removal at the iterator the list is 1, 3, 2. Index 2 is the remaining 2; once it
    // is gone, the same call is out of range.
    EXPECT_TRUE(list.removeAt(2));
    EXPECT_FALSE(list.removeAt(2));
    EXPECT_EQ(chainOf(list), (Keys{1, 3}));
    EXPECT_EQ(list.at(2), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
}

TYPED_TEST(CmIntrusiveList, RemoveAllFreesOwnedLinksAndLeavesTheOthersReusable)
{
    using List = typename TypeParam::List;
    using Element = typename TypeParam::Element;
    const int base = Element::alive;
    List owner;
    owner.setOwnership(CmContainer::kOwned);
    for (int key : {1, 2, 3})
        owner.add(new Element(key));
    owner.removeAll();
    EXPECT_EQ(Element::alive, base);
    EXPECT_TRUE(owner.isEmpty());

    List plain;
    this->fill(plain, {1, 2, 3});
    // Taken before removeAll(), because the list gives no access to the link afterwards.
    auto* first = plain.getFirst();
    plain.removeAll();
    EXPECT_EQ(chainOf(plain), Keys{});
    // Its fields are stale, but every insertion sets them.
    List other;
    EXPECT_TRUE(other.add(first));
    EXPECT_EQ(chainOf(other), (Keys{1}));
}

TYPED_TEST(CmIntrusiveList, ClassesAreCreatedByNameAndAnswerTheirAncestry)
{
    using List = typename TypeParam::List;
    using Link = std::remove_pointer_t<decltype(List().getFirst())>;
    // The temporary list is gone after this statement, so the name must live in storage that does
    // not belong to the object.
    const char* listName = List().getClassName();
    const char* linkName = Link().getClassName();
    Ref list(FClassRegistry::instance()->createInstance(listName));
    Ref link(FClassRegistry::instance()->createInstance(linkName));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(list->getClassMeta()->getParent()->getName(), "CmContainer");
    EXPECT_STREQ(link->getClassMeta()->getParent()->getName(), "CmObject");
    for (const char* kind : {listName, "CmContainer", "CmObject"})
        EXPECT_TRUE(list->isKindOf(kind)) << kind;
    EXPECT_TRUE(link->isKindOf(linkName));
    EXPECT_TRUE(link->isKindOf("CmObject"));
    EXPECT_FALSE(link->isKindOf("CmContainer"));
    EXPECT_TRUE(static_cast<List*>(list.get())->isEmpty());
    EXPECT_EQ(static_cast<Link*>(link.get())->getNext(), nullptr);
    Ref copy(link->clone());
    EXPECT_TRUE(copy->isA(linkName));
}

// The double-link list.

class CmIDLinkedListTest : public ::testing::Test
{
protected:
    DLink* element(int key)
    {
        auto* made = new DLink(key);
        pool.emplace_back(made);
        return made;
    }
    void fill(CmIDLinkedList& list, std::initializer_list<int> keys)
    {
        for (int key : keys)
            list.add(element(key));
    }

    std::vector<Ref> pool;
};

TEST_F(CmIDLinkedListTest, UnlinkTakesOnlyItsOwnLinks)
{
    CmIDLinkedList list;
    CmIDLinkedList other;
    fill(list, {1, 2, 3});
    fill(other, {4});
    EXPECT_FALSE(list.unlink(element(7)));   // never added
    // A link alone in its list has no neighbours, just like one in no list, so its neighbours
    // cannot show whose it is.
    EXPECT_FALSE(list.unlink(other.getFirst()));  // alone in another list
    EXPECT_FALSE(list.unlink(nullptr));
    EXPECT_EQ(chainOf(list), (Keys{1, 2, 3}));
    EXPECT_EQ(chainOf(other), (Keys{4}));

    CmIDLink* middle = list.getFirst()->getNext();
    EXPECT_TRUE(list.unlink(middle));
    EXPECT_EQ(middle->getNext(), nullptr);
    EXPECT_EQ(middle->getPrevious(), nullptr);
    EXPECT_TRUE(other.add(middle));
    EXPECT_EQ(chainOf(list), (Keys{1, 3}));
    EXPECT_EQ(chainOf(other), (Keys{4, 2}));
}

TEST_F(CmIDLinkedListTest, InsertsByIndexAndAnchor)
{
    CmIDLinkedList list;
    EXPECT_TRUE(list.insertAt(0, element(2)));
    EXPECT_TRUE(list.insertAt(1, element(4)));  // index = count appends
    EXPECT_FALSE(list.insertAt(3, element(9)));
    EXPECT_FALSE(list.insertAt(-1, element(9)));
    // The list is 2, 4 here. Inserting 3 at index 1 and then 1 at index 0 gives 1, 2, 3, 4.
    EXPECT_TRUE(list.insertAt(1, element(3)));
    EXPECT_TRUE(list.insertAt(0, element(1)));
    EXPECT_EQ(chainOf(list), (Keys{1, 2, 3, 4}));

    CmIDLinkedList other;
    fill(other, {8});
    EXPECT_FALSE(list.insertBefore(other.getFirst(), element(9)));  // anchor of another list
    // The cast picks the overload that takes a link; a bare nullptr would fit the one for an
    // iterator as well.
    EXPECT_FALSE(list.insertAfter(static_cast<CmIDLink*>(nullptr), element(9)));
    EXPECT_TRUE(list.insertAfter(list.getLast(), element(5)));
    EXPECT_TRUE(list.insertBefore(list.getFirst(), element(0)));
    EXPECT_EQ(chainOf(list), (Keys{0, 1, 2, 3, 4, 5}));

    std::unique_ptr<CmIterator> iterator(list.newIterator());
    iterator->last();
    EXPECT_TRUE(list.insertAfter(iterator.get(), element(6)));
    // The iterator still stands on 5 after the first insertion, so 7 goes before 5 and 6 stays
    // behind it.
    EXPECT_TRUE(list.insertBefore(iterator.get(), element(7)));
    EXPECT_EQ(chainOf(list), (Keys{0, 1, 2, 3, 4, 7, 5, 6}));
}

TEST_F(CmIDLinkedListTest, AddSortedFollowsEqualLinksExceptAtTheFront)
{
    struct Case
    {
        int key;
        int position;  // where the new link lands among 10, 20, 20, 30
    };
    // Key 10 equals the first link and goes before it, at 0. Key 20 goes behind both equal links,
    // at 3, and 30 behind its equal, at 4.
    const Case cases[] = {{5, 0}, {10, 0}, {15, 1}, {20, 3}, {25, 3}, {30, 4}, {35, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CmIDLinkedList list;
        fill(list, {10, 20, 20, 30});
        DLink* added = element(c.key);
        ASSERT_TRUE(list.addSorted(added));
        std::unique_ptr<CmIterator> iterator(list.newIterator());
        for (int i = 0; i < c.position; ++i)
            iterator->next();
        // Compares the pointer, since the key would not tell the new link from its equals.
        EXPECT_EQ(iterator->current(), added);
        // Called for its checks, not its result: the new link must also be reachable backwards.
        chainOf(list);
    }
}

TEST_F(CmIDLinkedListTest, EndsHandTheLinkBackWithItsFields)
{
    CmIDLinkedList list;
    fill(list, {1, 2, 3});
    CmIDLink* first = list.getFirst();
    CmIDLink* second = first->getNext();
    list.dropFirst();
    EXPECT_EQ(first->getNext(), second);  // left as it was
    EXPECT_EQ(first->getList(), nullptr);
    EXPECT_EQ(second->getPrevious(), nullptr);
    CmIDLink* last = list.getLast();
    EXPECT_EQ(list.removeLast(), last);
    EXPECT_EQ(last->getPrevious(), second);
    EXPECT_EQ(chainOf(list), (Keys{2}));
    EXPECT_EQ(list.removeLast(), second);
    EXPECT_EQ(chainOf(list), Keys{});
    list.dropFirst();
    EXPECT_EQ(list.removeLast(), nullptr);
    // Both links carry old neighbours here: 1 still points to 2. Adding them must overwrite those,
    // or the chain would not read 1, 3.
    EXPECT_TRUE(list.add(first));
    EXPECT_TRUE(list.add(last));
    EXPECT_EQ(chainOf(list), (Keys{1, 3}));
}

TEST_F(CmIDLinkedListTest, WholeChainsMoveBetweenLists)
{
    struct Case
    {
        const char* how;
        // The four operations have the same signature, so one loop can run them through a member
        // pointer.
        bool (CmIDLinkedList::*move)(CmIDLinkedList&);
        Keys mine;
        Keys theirs;
    };
    const Case cases[] = {
        {"appendList", &CmIDLinkedList::appendList, {1, 2, 3, 4}, {}},
        {"prependList", &CmIDLinkedList::prependList, {3, 4, 1, 2}, {}},
        {"takeOver", &CmIDLinkedList::takeOver, {3, 4}, {}},
        {"swap", &CmIDLinkedList::swap, {3, 4}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CmIDLinkedList mine;
        CmIDLinkedList theirs;
        fill(mine, {1, 2});
        fill(theirs, {3, 4});
        EXPECT_TRUE((mine.*c.move)(theirs));
        // A list is refused as its own source, and the checks that follow show it unchanged by the
        // attempt.
        EXPECT_FALSE((mine.*c.move)(mine));
        EXPECT_EQ(chainOf(mine), c.mine);
        EXPECT_EQ(chainOf(theirs), c.theirs);
        // Each link answers to the list that now holds it.
        EXPECT_FALSE(theirs.remove(mine.getFirst()));
        EXPECT_TRUE(mine.remove(mine.getFirst()));
    }
}

TEST_F(CmIDLinkedListTest, ChainsMoveOnlyBetweenListsOfTheSameMode)
{
    const int base = DLink::alive;
    CmIDLinkedList owner;
    owner.setOwnership(CmContainer::kOwned);
    owner.add(new DLink(1));
    CmIDLinkedList plain;
    fill(plain, {2});
    // The mode applies to a whole list, so a mixed chain would change who has to free the links
    // that moved.
    EXPECT_FALSE(owner.appendList(plain));
    EXPECT_FALSE(plain.prependList(owner));
    EXPECT_EQ(chainOf(owner), (Keys{1}));
    EXPECT_EQ(chainOf(plain), (Keys{2}));

    // Into an empty list the chain comes with its mode.
    CmIDLinkedList empty;
    EXPECT_TRUE(empty.appendList(owner));
    EXPECT_EQ(empty.getOwnership(), CmContainer::kOwned);
    EXPECT_EQ(owner.getOwnership(), CmContainer::kOwned);
    EXPECT_TRUE(owner.isEmpty());
    EXPECT_TRUE(empty.appendList(owner));  // nothing to move
    // Deletes link 1, which shows that the owning mode really arrived with the chain.
    empty.removeAll();
    EXPECT_EQ(DLink::alive, base + 1);  // only the fixture's link is left
}

// The single-link list.

TEST(CmILinkedList, InsertsAndEnds)
{
    // Declared before the list and so destroyed after it.
    std::vector<Ref> pool;
    auto element = [&pool](int key) {
        auto* made = new SLink(key);
        pool.emplace_back(made);
        return made;
    };
    CmILinkedList list;
    // Unlike the double list, this one does not append through insertAt(), so even index 0 fails
    // while the list is empty.
    EXPECT_FALSE(list.insertAt(0, element(1)));  // index = count fails
    list.add(element(2));
    EXPECT_TRUE(list.insertAt(0, element(1)));
    EXPECT_FALSE(list.insertAt(2, element(9)));
    list.add(element(4));
    EXPECT_TRUE(list.insertAt(2, element(3)));
    EXPECT_EQ(chainOf(list), (Keys{1, 2, 3, 4}));

    SLink three(3);
    // The anchor is found by equality: three is not in the list, but the stored link with key 3
    // matches it. The cast selects the overload that takes an object to search for.
    EXPECT_TRUE(list.insertBefore(static_cast<const CmObject*>(&three), element(7)));
    EXPECT_TRUE(list.insertAfter(static_cast<const CmObject*>(list.getLast()), element(8)));
    EXPECT_FALSE(list.insertAfter(static_cast<const CmObject*>(nullptr), element(9)));
    EXPECT_EQ(chainOf(list), (Keys{1, 2, 7, 3, 4, 8}));

    std::unique_ptr<CmIterator> iterator(list.newIterator());
    iterator->next();  // on 2
    EXPECT_TRUE(list.insertBefore(iterator.get(), element(5)));
    EXPECT_EQ(chainOf(list), (Keys{1, 5, 2, 7, 3, 4, 8}));

    CmILink* first = list.removeFirst();
    EXPECT_EQ(first->getNext(), nullptr);
    CmILink* last = list.removeLast();
    EXPECT_EQ(chainOf(list), (Keys{5, 2, 7, 3, 4}));
    EXPECT_TRUE(list.prepend(last));
    EXPECT_TRUE(list.add(first));
    EXPECT_EQ(chainOf(list), (Keys{8, 5, 2, 7, 3, 4, 1}));
    // removeLast() returns null once the list is empty, which ends the loop. The removed links
    // stay alive in the pool.
    while (list.removeLast()) {
    }
    EXPECT_EQ(chainOf(list), Keys{});
    EXPECT_EQ(list.removeFirst(), nullptr);
}

}  // namespace
