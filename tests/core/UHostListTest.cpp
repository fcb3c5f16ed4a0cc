/*
 * Checks who owns what around UHostList, an ordered list of interface pointers: add takes a
 * reference, remove and the end of the list give it back, and getAt hands out a pointer without
 * one. CountedUnknown elements make this visible, because they start with the test's own reference
 * and must be back at 1 once the lists are gone. The last tests obtain a list by class name and by
 * interface lookup instead of with new.
 */
#include "core/UHostList.h"

#include <gtest/gtest.h>

#include "archive/ArchiveBytes.h"
#include "core/CountedUnknown.h"
#include "core/FClassRegistry.h"
#include "core/FHostClasses.h"

using archivetest::Ref;

namespace {

TEST(UHostListTest, HoldsOneReferencePerEntryAndKeepsDuplicates)
{
    auto* a = new CountedUnknown;
    auto* b = new CountedUnknown;
    {
        // The inner scope ends the list while a and b are still held, so the counts after it show
        // that the remaining entries were released.
        Ref<UHostList> list(new UHostList);
        EXPECT_EQ(list->add(a), 0);
        EXPECT_EQ(list->add(b), 0);
        EXPECT_EQ(list->add(a), 0);
        EXPECT_EQ(list->add(nullptr), 2);
        EXPECT_EQ(list->getCount(), 3);
        // One reference from new and one for each of the two entries: 1 + 2 = 3.
        EXPECT_EQ(a->refs(), 3);
        EXPECT_EQ(list->getAt(0), a);
        EXPECT_EQ(list->getAt(1), b);
        EXPECT_EQ(list->getAt(2), a);
        EXPECT_EQ(list->getAt(-1), nullptr);
        EXPECT_EQ(list->getAt(3), nullptr);
        EXPECT_EQ(a->refs(), 3);  // getAt lends

        EXPECT_EQ(list->remove(a), 0);  // the first occurrence only
        EXPECT_EQ(list->getCount(), 2);
        EXPECT_EQ(list->getAt(0), b);
        EXPECT_EQ(list->getAt(1), a);
        EXPECT_EQ(a->refs(), 2);
        auto* stranger = new CountedUnknown;
        EXPECT_EQ(list->remove(stranger), 1);
        EXPECT_EQ(list->remove(nullptr), 1);
        EXPECT_EQ(list->getCount(), 2);
        stranger->release();
    }
    EXPECT_EQ(a->refs(), 1);
    EXPECT_EQ(b->refs(), 1);
    a->release();
    b->release();
}

TEST(UHostListTest, GrowsPastItsDelta)
{
    auto* element = new CountedUnknown;
    Ref<UHostList> list(new UHostList);
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(list->add(element), 0);
    EXPECT_EQ(list->getCount(), 25);
    EXPECT_EQ(list->getAt(24), element);
    // The element stands in the list 25 times, so the end of the list must take its count from 26
    // to 1.
    list.reset();
    EXPECT_EQ(element->refs(), 1);
    element->release();
}

TEST(UHostListTest, CloneHoldsItsOwnReferences)
{
    auto* element = new CountedUnknown;
    Ref<UHostList> list(new UHostList);
    list->add(element);
    Ref<> copy(list->clone());
    ASSERT_NE(copy, nullptr);
    auto* copied = static_cast<UHostList*>(copy.get());
    EXPECT_EQ(copied->getCount(), 1);
    EXPECT_EQ(copied->getAt(0), element);
    // One reference each for the test, the list and the copy; either list can go first without
    // affecting the other's entry.
    EXPECT_EQ(element->refs(), 3);
    list.reset();
    EXPECT_EQ(element->refs(), 2);
    copy.reset();
    EXPECT_EQ(element->refs(), 1);
    element->release();
}

TEST(UHostListTest, AnswersItsFaceAndIsMadeByName)
{
    Ref<> made(FClassRegistry::instance()->createInstance("UHostList"));
    ASSERT_NE(made, nullptr);
    auto* list = static_cast<UHostList*>(made.get());
    EXPECT_EQ(list->getCount(), 0);
    void* face = nullptr;
    ASSERT_EQ(list->queryInterface(IList::iid.bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<IList*>(list));
    // The creation gave one reference and the query added the second, which the caller has to
    // release.
    EXPECT_EQ(list->getRefCount(), 2);
    static_cast<IList*>(face)->release();
    EXPECT_EQ(list->queryInterface(FUID().bytes(), &face), 0);  // the framework object
    EXPECT_EQ(face, static_cast<CmObject*>(list));
}

TEST(UHostListTest, IsOfferedAsANewListPerLookup)
{
    runStartupFunctions();
    FUnknown* first = FHostClasses::findClass(IList::iid.bytes());
    FUnknown* second = FHostClasses::findClass(IList::iid.bytes());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(static_cast<IList*>(first)->getCount(), 0);
    first->release();
    second->release();
}

}  // namespace
