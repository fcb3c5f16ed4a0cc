/*
 * Compiles the container templates in full for a set of element types and checks how they behave
 * with those types. Plain values and pointers must be compared by their own ==, interfaces must be
 * held without reference counting, and strings must be copied deeply and follow the global case
 * switch. Typed tests run one body over several types, with Samples supplying the values. Tests on
 * string types skip themselves when the type has no equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "containers/CmAssociationArray.h"
#include "containers/CmTArray.h"
#include "containers/CmTDLinkedList.h"
#include "containers/CmTHashDictionary.h"
#include "containers/CmTLinkedList.h"
#include "containers/CmTRingBuffer.h"
#include "containers/ConstString.h"
#include "core/CmString.h"
#include "core/FString.h"
#include "core/FUnknown.h"

// Every member of the instances the framework keeps, compiled in full. The
// string instances are checked further down, where their element's equality
// is known to exist.
template class CmTArray<int32>;
template class CmTArray<int64>;
template class CmTArray<float>;
template class CmTArray<double>;
template class CmTArray<const char*>;
template class CmTArray<void*>;
template class CmTArray<void (*)()>;
template class CmTArray<FUnknown*>;
template class CmTLinkedList<void (*)()>;
template class CmTDLinkedList<void*>;
template class CmTRingBuffer<void*>;
template class CmTHashDictionary<ConstString, ConstString>;
template class CmTHashDictionary<const void*, int32>;
template class CmAssociationArray<ConstString, ConstString>;
template class CmAssociationArray<const char*, const char*>;

namespace {

// ---- plain element types --------------------------------------------------------

void firstCallback() {}
// Three separate functions give three different addresses to store; the tests that use them never
// call them.
void secondCallback() {}
void thirdCallback() {}

// Only the addresses matter: they serve as distinct void* values, and nothing reads the integers.
int pointees[3];
// Kept in one array so that each use gets the same pointers. EXPECT_EQ on const char* compares
// addresses, not texts.
const char* const kTexts[3] = {"one", "two", "three"};

// Three distinct values of each plain element type.
template <typename T>
struct Samples;
template <>
struct Samples<int32>
{
    // No sample of any type may be zero or null, because the typed test uses TypeParam{} as a
    // value that the array does not hold.
    static std::vector<int32> values() { return {-7, 0x7FFFFFFF, 12}; }
};
template <>
struct Samples<int64>
{
    // The first two values have 32 zero low bits, so an array that cut them to 32 bits would turn
    // both into 0.
    static std::vector<int64> values() { return {INT64_MIN, 1LL << 40, -1}; }
};
template <>
struct Samples<float>
{
    static std::vector<float> values() { return {1.5f, -0.25f, 3e10f}; }
};
template <>
struct Samples<double>
{
    // 1e-300 is too small for a float and would become 0 if it were narrowed on the way.
    static std::vector<double> values() { return {1e-300, -2.5, 4.0}; }
};
template <>
struct Samples<const char*>
{
    static std::vector<const char*> values() { return {kTexts[0], kTexts[1], kTexts[2]}; }
};
template <>
struct Samples<void*>
{
    static std::vector<void*> values() { return {&pointees[0], &pointees[1], &pointees[2]}; }
};
template <>
struct Samples<void (*)()>
{
    static std::vector<void (*)()> values() { return {&firstCallback, &secondCallback, &thirdCallback}; }
};

template <typename T>
class PlainArrayInstances : public ::testing::Test
{
};
using PlainTypes = ::testing::Types<int32, int64, float, double, const char*, void*, void (*)()>;
// Runs each TYPED_TEST of this fixture once for every type in the list.
TYPED_TEST_SUITE(PlainArrayInstances, PlainTypes);

TYPED_TEST(PlainArrayInstances, HoldFindAndRemoveByValue)
{
    const std::vector<TypeParam> v = Samples<TypeParam>::values();
    CmTArray<TypeParam> array(0, 10);
    for (const TypeParam& value : v)
        ASSERT_TRUE(array.add(value));
    // A second v[0] makes the array v0, v1, v2, v0, so that searches have a duplicate to choose
    // from.
    array.add(v[0]);
    EXPECT_EQ(array.getCount(), 4);
    EXPECT_EQ(&array.findEqual(v[0]), &array.at(0));
    EXPECT_EQ(array.countEqual(v[0]), 2);
    // Takes the first match and closes the gap, which leaves v1, v2, v0.
    EXPECT_TRUE(array.remove(v[0]));
    EXPECT_EQ(array.at(0), v[1]);
    EXPECT_EQ(array.at(2), v[0]);
    // The null element of a plain type is zero or null.
    EXPECT_EQ(array.at(4), TypeParam{});
    const CmTArray<TypeParam>& view = array;
    // A miss answers the null element, which equals the probe here. The value alone therefore
    // cannot tell a miss from a held zero; contains() below settles it.
    EXPECT_EQ(view.find(TypeParam{}), TypeParam{});
    EXPECT_FALSE(array.contains(TypeParam{}));
}

TEST(TemplateInstances, DoubleEqualityIsThatOfTheNumbers)
{
    CmTArray<double> values;
    // Comparing bytes would get both values wrong: a NaN has the same bits as itself, and -0.0
    // differs from 0.0 in the sign bit.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    values.add(nan);
    values.add(-0.0);
    EXPECT_FALSE(values.contains(nan));  // a NaN equals nothing, not even itself
    EXPECT_EQ(values.countEqual(nan), 0);
    EXPECT_TRUE(values.contains(0.0));   // -0.0 == 0.0
    EXPECT_FALSE(values.remove(nan));
    EXPECT_EQ(values.getCount(), 2);
}

// Counts what a container does to the interfaces it holds.
class CountingUnknown : public FUnknown
{
public:
    CountingUnknown() = default;
    virtual ~CountingUnknown() = default;
    CountingUnknown(const CountingUnknown&) = delete;
    CountingUnknown& operator=(const CountingUnknown&) = delete;

    // Offers no interface: the result pointer is cleared, if there is one, and the call fails.
    int32 queryInterface(const uint8*, void** obj) override
    {
        if (obj)
            *obj = nullptr;
        return -1;
    }
    // Calls are counted up on both sides and never offset against each other, so a matched addRef
    // and release would still be noticed. Neither deletes the object, which lives on the test's
    // stack.
    int32 addRef() override { return ++added; }
    int32 release() override { return ++released; }

    int32 added = 0;
    int32 released = 0;
};

TEST(TemplateInstances, InterfaceArrayNeverCountsReferences)
{
    CountingUnknown first;
    CountingUnknown second;
    {
        // The inner scope makes both arrays run their destructors before the counters are read.
        CmTArray<FUnknown*> hosts;
        hosts.add(&first);
        hosts.add(&second);
        hosts.add(&first);
        EXPECT_EQ(hosts.countEqual(&first), 2);
        // Only the first match goes, so second and first remain and the copy gets two elements.
        EXPECT_TRUE(hosts.remove(&first));
        CmTArray<FUnknown*> copy(hosts);
        hosts.removeAll();
        EXPECT_EQ(copy.getCount(), 2);
    }
    for (const CountingUnknown* unknown : {&first, &second}) {
        EXPECT_EQ(unknown->added, 0);
        EXPECT_EQ(unknown->released, 0);
    }
}

TEST(TemplateInstances, CallbackListCallsInTheOrderAdded)
{
    // Static, because only a lambda without captures converts to a plain function pointer, and
    // such a lambda can still reach a static variable.
    static std::string calls;
    // The static text outlives the test and would still hold the old calls if the test ran again
    // in the same process.
    calls.clear();
    CmTLinkedList<void (*)()> callbacks;
    callbacks.add([] { calls += 'a'; });
    callbacks.add([] { calls += 'b'; });
    callbacks.add([] { calls += 'c'; });
    std::unique_ptr<CmTIterator<void (*)()>> iterator(callbacks.newIterator());
    // next() moves on and returns the function pointer, and the second pair of parentheses calls
    // it.
    while (!iterator->isDone())
        iterator->next()();
    EXPECT_EQ(calls, "abc");
}

TEST(TemplateInstances, PointerQueuesKeepFirstInFirstOut)
{
    CmTDLinkedList<void*> queue;
    CmTRingBuffer<void*> ring(3);
    for (int& pointee : pointees) {
        queue.append(&pointee);
        ring.write(&pointee);  // the third does not fit: a ring keeps one slot free
    }
    EXPECT_EQ(queue.removeFirst(), &pointees[0]);
    EXPECT_EQ(queue.removeFirst(), &pointees[1]);
    EXPECT_EQ(queue.removeFirst(), &pointees[2]);
    // An empty queue answers null, so a stored null pointer would look the same as no element.
    EXPECT_EQ(queue.removeFirst(), nullptr);
    void* taken = nullptr;
    EXPECT_TRUE(ring.read(taken));
    EXPECT_EQ(taken, &pointees[0]);
    EXPECT_TRUE(ring.read(taken));
    EXPECT_EQ(taken, &pointees[1]);
    // Only two of the three pointers were accepted, so the third read finds the ring empty.
    EXPECT_FALSE(ring.read(taken));
}

// ---- string element types -------------------------------------------------------

template <typename S>
constexpr bool hasEquality = requires(const S& a, const S& b) {
    { a == b } -> std::convertible_to<bool>;
};

// Saves and restores the process-wide case switch around a test.
class CaseSwitch
{
public:
    CaseSwitch() : saved(FTypes::String::getCaseSensitivity()) {}
    // The destructor also runs when a failed ASSERT leaves the test early, so the changed setting
    // cannot reach other tests.
    ~CaseSwitch() { FTypes::String::setCaseSensitivity(saved); }
    CaseSwitch(const CaseSwitch&) = delete;
    CaseSwitch& operator=(const CaseSwitch&) = delete;

private:
    int32 saved;
};

template <typename S>
class StringArrayInstances : public ::testing::Test
{
};
using StringTypes = ::testing::Types<FString, CmString>;
TYPED_TEST_SUITE(StringArrayInstances, StringTypes);

TYPED_TEST(StringArrayInstances, SearchesFollowTheGlobalCaseSwitch)
{
    // In a template, if constexpr drops the other branch before it is instantiated, so the array's
    // searches are not compiled for a type without ==.
    if constexpr (!hasEquality<TypeParam>) {
        GTEST_SKIP() << "the string type has no == yet";
    } else {
        CaseSwitch guard;
        CmTArray<TypeParam> names(64, 10);
        for (const char* text : {"Red", "Green", "Blue"})
            ASSERT_TRUE(names.add(TypeParam(text)));
        EXPECT_STREQ(names.at(3).text(), "");  // past the count: the null element, an empty string
        EXPECT_TRUE(names.contains(TypeParam("Green")));
        EXPECT_FALSE(names.contains(TypeParam("green")));  // case-sensitive at start
        // The array itself is not touched. The comparison reads the switch at each call, so the
        // same elements now match a different spelling.
        FTypes::String::setCaseSensitivity(0);
        // The answer is the held element with its own spelling, not the probe.
        EXPECT_STREQ(names.find(TypeParam("GREEN")).text(), "Green");
        EXPECT_TRUE(names.remove(TypeParam("bLUE")));
        EXPECT_EQ(names.getCount(), 2);
    }
}

TYPED_TEST(StringArrayInstances, CopiesOwnTheirTexts)
{
    if constexpr (!hasEquality<TypeParam>) {
        GTEST_SKIP() << "the string type has no == yet";
    } else {
        CmTArray<TypeParam> keys(4, 10);
        for (int i = 0; i < 12; ++i)  // grows twice, moving the texts
            keys.add(TypeParam(("key" + std::to_string(i)).c_str()));
        CmTArray<TypeParam> copy(keys);
        // Changing the source must not reach the copy, which shows that they do not share text.
        keys.at(0).assign("changed");
        EXPECT_STREQ(copy.at(0).text(), "key0");
        EXPECT_STREQ(copy.at(11).text(), "key11");
        EXPECT_TRUE(keys.removeAt(0));
        EXPECT_STREQ(keys.at(0).text(), "key1");
        EXPECT_EQ(copy.getCount(), 12);
    }
}

// ---- the archive manager's dictionary ---------------------------------------------

struct FileSystemEntry
{
    int id = 0;
};

template <typename S>
int32 byLength(const CmTAssociation<S, FileSystemEntry*>& association, int32 buckets)
{
    // The remainder keeps the result below the number of buckets. "fonts" and "skins" both have
    // length 5 and always collide; with a single bucket every key gets 0.
    return association.key.length() % buckets;
}

template <typename S>
void checkMountTable()
{
    if constexpr (!hasEquality<S>) {
        GTEST_SKIP() << "the string type has no == yet";
    } else {
    // A size of 0 is raised to one bucket, so the remainder in the hash function never divides by
    // zero.
    CmTHashDictionary<S, FileSystemEntry*> mounts(0);
    EXPECT_EQ(mounts.getSize(), 1);
    // The dictionary stores the addresses of these locals and must not delete them when entries
    // are removed.
    FileSystemEntry fonts{1};
    FileSystemEntry skins{2};
    EXPECT_FALSE(mounts.add({S("fonts"), &fonts}));  // no hash function yet
    EXPECT_EQ(mounts.lookup(S("fonts")), nullptr);

    mounts.setHashFunction(byLength<S>);
    EXPECT_TRUE(mounts.add({S("fonts"), &fonts}));
    EXPECT_TRUE(mounts.add({S("skins"), &skins}));
    EXPECT_TRUE(mounts.add({S("fonts"), &skins}));  // no check for an equal key
    // Both "fonts" entries lie in the same bucket, and the lookup stops at the one added first.
    EXPECT_EQ(mounts.lookup(S("fonts")), &fonts);
    EXPECT_EQ(mounts.lookup(S("sounds")), nullptr);
    EXPECT_TRUE(mounts.containsKey(S("skins")));

    std::vector<std::string> order;
    std::unique_ptr<CmTIterator<CmTAssociation<S, FileSystemEntry*>>> iterator(mounts.newIterator());
    while (!iterator->isDone())
        order.push_back(iterator->next().key.text());
    // With one bucket the iterator follows the adding order; more buckets would make the order
    // depend on the hash.
    EXPECT_EQ(order, (std::vector<std::string>{"fonts", "skins", "fonts"}));

    // Removes one entry only, the first match, which brings the later "fonts" entry with &skins
    // into view.
    EXPECT_TRUE(mounts.removeKey(S("fonts")));
    EXPECT_EQ(mounts.lookup(S("fonts")), &skins);
    EXPECT_EQ(mounts.getCount(), 2);
    mounts.removeAll();
    EXPECT_TRUE(mounts.isEmpty());
    EXPECT_FALSE(mounts.containsKey(S("skins")));
    // The const reference makes the lookup go through a const member.
    const auto& view = mounts;
    EXPECT_EQ(view.lookup(S("skins")), nullptr);
    }
}

TEST(TemplateInstances, ArchiveManagerDictionary)
{
    checkMountTable<FString>();
}

// ---- not built yet -------------------------------------------------------------
// The instances over the cursor cache, the scale's tabs, the window layouts,
// the allocator's blocks and the dependency registry's records wait for their
// element types.

}  // namespace
