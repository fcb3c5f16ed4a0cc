/*
 * Tests the registry that maps class names to FClass records and creates objects from them. The
 * macros below enter two test classes into the global registry before main runs, and many tests
 * look these up next to the program's own classes. Tests that need full control over the content
 * build a private FClassRegistry and add records by hand. The registry hands back the very records
 * it was given, so a record and its name have to outlive the registry's use of them.
 */
#include "core/FClassRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/CmObject.h"

// Outside an anonymous namespace: the registry refers to them from other units'
// point of view, and the abstract class is never instantiated here.

// Stands for the attribute tree, the one class of the system with an alias.
class TestAttributeTree : public CmObject
{
    // The macro also declares clone(), which is why each class defines it outside its body.
    CM_REGISTERED_CLASS(TestAttributeTree, CmObject)
};

CmObject* TestAttributeTree::clone() const
{
    return new TestAttributeTree;
}

// Registered, but cannot be created by name.
class TestAbstractShape : public CmObject
{
    CM_REGISTERED_CLASS(TestAbstractShape, CmObject)
};

CmObject* TestAbstractShape::clone() const
{
    return nullptr;
}

// The 3 is the class version that getClassVersion() answers later; the alias record made by the
// next line has version 0 of its own.
CM_REGISTER_CLASS(TestAttributeTree, CmObject, 3);
CM_REGISTER_ALIAS(TestAttributeTree, "TestAlias");
CM_REGISTER_ABSTRACT_CLASS(TestAbstractShape, CmObject, 0);

namespace {

FClassRegistry& registry()
{
    return *FClassRegistry::instance();
}

}  // namespace

TEST(FClassRegistryTest, RegistrationsRanBeforeMain)
{
    ASSERT_NE(nullptr, FClassRegistry::instance());
    for (const char* name : {"CmObject", "CmString", "CmUID", "FDependencies", "TestAttributeTree"})
        EXPECT_NE(nullptr, registry().findClass(name)) << name;
}

TEST(FClassRegistryTest, CmObjectIsTheRoot)
{
    const FClass* record = registry().findClass("CmObject");
    // Compares addresses: the registry must hold the static record itself, not a copy, because
    // other records name it as their parent by pointer.
    ASSERT_EQ(&CmObject::classRecord, record);
    EXPECT_STREQ("CmObject", record->getName());
    EXPECT_STREQ("CmObject", record->getPersistentName());
    EXPECT_EQ(nullptr, record->getParent());
    EXPECT_EQ(0, record->getClassVersion());
    EXPECT_GT(record->instanceSize, 0);
}

TEST(FClassRegistryTest, FindClassGoesByExactName)
{
    const FClass* string = registry().findClass("CmString");
    ASSERT_NE(nullptr, string);
    EXPECT_EQ(&CmObject::classRecord, string->getParent());
    // Near misses on purpose: other case, one letter short, one letter too many. A lookup that
    // ignored case or compared only a prefix would find CmString here.
    for (const char* name : {"cmstring", "CMSTRING", "CmStrin", "CmStringX", "NeverRegistered", ""})
        EXPECT_EQ(nullptr, registry().findClass(name)) << name;
    EXPECT_EQ(nullptr, registry().findClass(nullptr));
}

TEST(FClassRegistryTest, RecordKindTestsFollowTheParents)
{
    const FClass* string = registry().findClass("CmString");
    ASSERT_NE(nullptr, string);
    struct Case
    {
        const char* name;
        bool isNamed;
        bool isKindOf;
    } cases[] = {
        {"CmString", true, true}, {"CmObject", false, true}, {"cmobject", false, false},
        {"FString", false, false}, {"", false, false},        {nullptr, false, false},
    };
    // isNamed looks at the record's own name, while isKindOf also climbs to the parents, so
    // CmObject fails the first and passes the second. Both respect case and answer false for null.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(c.isNamed, string->isNamed(c.name));
        EXPECT_EQ(c.isKindOf, string->isKindOf(c.name));
    }
}

TEST(FClassRegistryTest, CreateInstanceByName)
{
    CmObject* object = registry().createInstance("CmString");
    ASSERT_NE(nullptr, object);
    // The new object carries one reference that belongs to the caller, so each successful
    // createInstance needs a release.
    EXPECT_EQ(1, object->getRefCount());
    EXPECT_TRUE(object->isA("CmString"));
    EXPECT_FALSE(object->isA("CmObject"));
    EXPECT_TRUE(object->isKindOf("CmObject"));
    EXPECT_FALSE(object->isKindOf("cmobject"));
    EXPECT_EQ(registry().findClass("CmString"), object->getClassMeta());
    object->release();
}

TEST(FClassRegistryTest, NothingIsCreatedWithoutARecordOrACreateFunction)
{
    // The abstract class is found like any other; it merely has no create function, so
    // createInstance gives null just as for an unknown name.
    EXPECT_NE(nullptr, registry().findClass("TestAbstractShape"));
    EXPECT_EQ(nullptr, registry().createInstance("TestAbstractShape"));
    EXPECT_EQ(nullptr, registry().createInstance("NeverRegistered"));
    EXPECT_EQ(nullptr, registry().createInstance(nullptr));
}

TEST(FClassRegistryTest, AliasCreatesTheClassAndBecomesItsPersistentName)
{
    const FClass* alias = registry().findClass("TestAlias");
    ASSERT_NE(nullptr, alias);
    // The alias has a record of its own without parent or version. Objects created through it are
    // still of the real class, as the loop below shows.
    EXPECT_NE(&TestAttributeTree::classRecord, alias);
    EXPECT_STREQ("TestAlias", alias->getName());
    EXPECT_EQ(nullptr, alias->getParent());
    EXPECT_EQ(0, alias->getClassVersion());

    const FClass& real = TestAttributeTree::classRecord;
    EXPECT_EQ(&real, registry().findClass("TestAttributeTree"));
    EXPECT_STREQ("TestAttributeTree", real.getName());
    EXPECT_STREQ("TestAlias", real.getPersistentName());
    EXPECT_EQ(3, real.getClassVersion());

    for (const char* name : {"TestAlias", "TestAttributeTree"}) {
        CmObject* object = registry().createInstance(name);
        ASSERT_NE(nullptr, object) << name;
        EXPECT_TRUE(object->isA("TestAttributeTree")) << name;
        object->release();
    }
}

TEST(FClassRegistryTest, AliasRegisteredBeforeItsClassStillWorks)
{
    // Static because both records enter the global registry, which keeps pointers to them after
    // this test has ended.
    static FClass lateClass;
    static FClass earlyAlias;
    FClassRegistry::registerAlias(&earlyAlias, &lateClass, "EarlyAliasForTest");
    FClassRegistry::registerClass(&lateClass, "LateClassForTest", &CmObject::classRecord,
                                  []() -> CmObject* { return new CmObject; }, 8, 1);
    // The alias came first and has already set the persistent name; registering the class
    // afterwards must not overwrite it with LateClassForTest.
    EXPECT_STREQ("EarlyAliasForTest", lateClass.getPersistentName());
    CmObject* object = registry().createInstance("EarlyAliasForTest");
    ASSERT_NE(nullptr, object);
    object->release();
}

TEST(FClassRegistryTest, ASecondRegistryStaysPrivate)
{
    FClassRegistry* global = FClassRegistry::instance();
    {
        // Neither constructing nor destroying a second registry may touch the global pointer, so
        // it is compared inside this scope and again behind it.
        FClassRegistry fresh;
        EXPECT_EQ(global, FClassRegistry::instance());
        EXPECT_EQ(0, fresh.getCount());
        EXPECT_EQ(nullptr, fresh.findClass("CmObject"));
    }
    EXPECT_EQ(global, FClassRegistry::instance());
}

TEST(FClassRegistryTest, LookupsDoNotDependOnTheRegistrationOrder)
{
    static const char* const kNames[] = {"Delta", "Alpha", "Echo", "Charlie", "Bravo", "AlphaBeta"};
    constexpr int kCount = 6;
    std::array<FClass, kCount> records{};
    for (int i = 0; i < kCount; ++i) {
        records[i].className = kNames[i];
        records[i].persistentName = kNames[i];
    }
    // Must start in ascending order: next_permutation returns false once it wraps round to that
    // order, so only from here does the loop visit all 6! = 720 arrangements.
    std::array<int, kCount> order{0, 1, 2, 3, 4, 5};
    int permutations = 0;
    do {
        FClassRegistry fresh;
        for (int i : order)
            fresh.addClass(&records[i]);
        ASSERT_EQ(kCount, fresh.getCount());
        for (int i = 0; i < kCount; ++i)
            ASSERT_EQ(&records[i], fresh.findClass(kNames[i])) << kNames[i] << " after permutation " << permutations;
        // In byte order the empty name, Aa and Alph sort before Alpha, and Foxtrot, Zulu and alpha
        // sort after Echo, so the search is driven past both ends of the list.
        for (const char* miss : {"", "alpha", "Alph", "Foxtrot", "Aa", "Zulu"})
            ASSERT_EQ(nullptr, fresh.findClass(miss)) << miss;
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(720, permutations);
}

TEST(FClassRegistryTest, RemoveClassTakesExactlyThatRecord)
{
    FClass first{};
    FClass second{};
    FClass other{};
    first.className = "Same";
    second.className = "Same";
    other.className = "Other";
    FClassRegistry fresh;
    fresh.addClass(&first);
    fresh.addClass(&other);
    fresh.addClass(&second);
    // Two records share a name, so removal has to go by address: with first gone, the name must
    // still lead to second.
    fresh.removeClass(&first);
    EXPECT_EQ(2, fresh.getCount());
    EXPECT_EQ(&second, fresh.findClass("Same"));
    fresh.removeClass(&second);
    EXPECT_EQ(nullptr, fresh.findClass("Same"));
    EXPECT_EQ(&other, fresh.findClass("Other"));
    fresh.removeClass(&second);  // no longer there: nothing happens
    fresh.removeClass(nullptr);
    EXPECT_EQ(1, fresh.getCount());
}

TEST(FClassRegistryTest, WrappersCompareByNameAndAnEmptyOneMatchesNothing)
{
    FClass* object = registry().findClass("CmObject");
    FClass* string = registry().findClass("CmString");
    ASSERT_NE(object, nullptr);
    ASSERT_NE(string, nullptr);
    const FClassRegistry::FClassWrapper a{object}, b{string}, none{};
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(b >= a);   // "CmString" sorts after "CmObject"
    EXPECT_FALSE(a >= b);
    // An empty wrapper is not even equal to itself, so code that searches with == cannot find one.
    EXPECT_FALSE(none == none);
    EXPECT_FALSE(none == a);
    EXPECT_FALSE(a == none);
    EXPECT_FALSE(none >= a);
    EXPECT_FALSE(a >= none);
}

TEST(FClassRegistryTest, ThreadsLookUpConcurrently)
{
    // Hits and misses from several threads at once, on the global registry and
    // on a private one: a lookup writes nothing, so none disturbs another.
    constexpr int kNames = 64;
    std::vector<std::string> names;
    // Sized in advance, because the registry holds pointers to these elements and a growing vector
    // would move them.
    std::vector<FClass> records(kNames);
    FClassRegistry fresh;
    for (int i = 0; i < kNames; ++i)
        names.push_back("Concurrent" + std::to_string(i));
    // A separate loop, run once names is complete: another push_back could move the strings and
    // leave the c_str() pointers in the records dangling.
    for (int i = 0; i < kNames; ++i) {
        records[size_t(i)].className = names[size_t(i)].c_str();
        fresh.addClass(&records[size_t(i)]);
    }
    const FClass* string = registry().findClass("CmString");
    ASSERT_NE(nullptr, string);

    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        // t is copied since the loop goes on changing it; the rest can be captured by reference
        // because all threads are joined before these locals go away.
        readers.emplace_back([&, t] {
            for (int round = 0; round < 2000; ++round) {
                // 7 and 64 share no factor, so 64 rounds reach every name once. Thread 1 goes 1,
                // 8, 15 and so on, which keeps the threads on different names in the same round.
                const int i = (round * 7 + t) % kNames;
                if (fresh.findClass(names[size_t(i)].c_str()) != &records[size_t(i)])
                    ++wrong;
                if (fresh.findClass("ConcurrentMiss") != nullptr || registry().findClass("NeverRegistered") != nullptr)
                    ++wrong;
                if (registry().findClass("CmString") != string)
                    ++wrong;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(0, wrong.load());
}
