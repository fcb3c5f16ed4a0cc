#include "core/CmObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "core/FDependencies.h"
#include "core/IPlugBase.h"

namespace {

// A subclass that reports its destruction and counts the notifications it gets.
class Probe : public CmObject
{
    CM_CLASS(Probe, CmObject)

public:
    explicit Probe(bool* destroyedFlag = nullptr) : destroyed(destroyedFlag) {}
    ~Probe() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void onChanged(int32 message) override
    {
        ++onChangedCalls;
        lastMessage = message;
    }

    bool* destroyed;
    int onChangedCalls = 0;
    int32 lastMessage = 0;
};

CmObject* Probe::clone() const
{
    return new Probe;
}

class SubProbe : public Probe
{
    CM_CLASS(SubProbe, Probe)
};

CmObject* SubProbe::clone() const
{
    return new SubProbe;
}

}  // namespace

TEST(CmObjectTest, QueryInterfaceAnswersZeroAndUnknownIdentifiersOnly)
{
    const FUID zero;
    struct Case
    {
        const char* what;
        const uint8* iid;
        int32 result;
        bool givesObject;
        int32 countAfter;
    } cases[] = {
        {"zero identifier: borrowed, no reference", zero.bytes(), 0, true, 1},
        {"FUnknown identifier: a new reference", FUnknown::iid.bytes(), 0, true, 2},
        {"another interface", IPlugBase::iid.bytes(), -1, false, 1},
        {"null identifier", nullptr, -1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CmObject object;
        void* out = &object + 1;  // anything but the expected answer
        EXPECT_EQ(c.result, object.queryInterface(c.iid, &out));
        EXPECT_EQ(c.givesObject ? static_cast<void*>(&object) : nullptr, out);
        EXPECT_EQ(c.countAfter, object.getRefCount());
    }
}

TEST(CmObjectTest, QueryInterfaceWithoutOutPointerFails)
{
    CmObject object;
    EXPECT_EQ(-1, object.queryInterface(FUnknown::iid.bytes(), nullptr));
    EXPECT_EQ(1, object.getRefCount());
}

TEST(CmObjectTest, LastReleaseDeletesTheObject)
{
    bool destroyed = false;
    Probe* probe = new Probe(&destroyed);
    EXPECT_EQ(1, probe->getRefCount());
    EXPECT_EQ(2, probe->addRef());
    EXPECT_EQ(1, probe->release());
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(0, probe->release());
    EXPECT_TRUE(destroyed);
}

TEST(CmObjectTest, AtomicCountersReturnTheValueBefore)
{
    int32 counter = 5;
    EXPECT_EQ(5, atomicIncrement(&counter));
    EXPECT_EQ(6, counter);
    EXPECT_EQ(6, atomicDecrement(&counter));
    EXPECT_EQ(5, counter);
}

TEST(CmObjectTest, ConcurrentAddRefAndReleaseKeepTheCount)
{
    CmObject object;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&object] {
            for (int i = 0; i < 20000; ++i) {
                object.addRef();
                object.release();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1, object.getRefCount());
}

TEST(CmObjectTest, CopyStartsWithItsOwnCount)
{
    CmObject source;
    source.addRef();
    source.addRef();
    CmObject copy(source);
    EXPECT_EQ(1, copy.getRefCount());
    EXPECT_EQ(3, source.getRefCount());
}

TEST(CmObjectTest, AssignmentLeavesBothCounts)
{
    CmObject a;
    CmObject b;
    a.addRef();
    b = a;
    EXPECT_EQ(2, a.getRefCount());
    EXPECT_EQ(1, b.getRefCount());
}

TEST(CmObjectTest, CloneIsANewObjectWithCountOne)
{
    CmObject original;
    original.addRef();
    CmObject* copy = original.clone();
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&original, copy);
    EXPECT_EQ(1, copy->getRefCount());
    EXPECT_FALSE(original.isEqual(copy));
    copy->release();
}

TEST(CmObjectTest, TypeTestsGoByExactNameAlongTheWholeChain)
{
    SubProbe probe;
    struct Case
    {
        const char* name;
        bool isA;
        bool isKindOf;
    } cases[] = {
        {"SubProbe", true, true},  {"Probe", false, true},     {"CmObject", false, true},
        {"cmobject", false, false}, {"probe", false, false},    {"CmObjec", false, false},
        {"CmObjectX", false, false}, {"", false, false},        {nullptr, false, false},
        {"FUnknown", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(c.isA, probe.isA(c.name));
        EXPECT_EQ(c.isKindOf, probe.isKindOf(c.name));
    }
    EXPECT_STREQ("SubProbe", probe.getClassName());
}

TEST(CmObjectTest, UnregisteredClassAnswersItsRegisteredAncestorsRecord)
{
    Probe probe;
    EXPECT_EQ(&CmObject::classRecord, probe.getClassMeta());
    EXPECT_STREQ("CmObject", probe.getClassMeta()->getName());
    EXPECT_EQ(nullptr, probe.getClassMeta()->getParent());
}

TEST(CmObjectTest, CompareIsAntisymmetricAndFollowsTheAddress)
{
    CmObject objects[4];
    for (const CmObject& a : objects) {
        EXPECT_EQ(0, a.compare(&a));
        EXPECT_TRUE(a.isEqual(&a));
        for (const CmObject& b : objects) {
            if (&a == &b)
                continue;
            EXPECT_EQ(-a.compare(&b), b.compare(&a));
            EXPECT_EQ(&b < &a ? 1 : -1, a.compare(&b));
            EXPECT_FALSE(a.isEqual(&b));
        }
    }
}

TEST(CmObjectTest, HashStaysBelowTheTableSize)
{
    std::vector<CmObject> objects(64);
    for (uint32 size : {1u, 2u, 3u, 7u, 16u, 1000u, 65537u, 0xFFFFFFFFu})
        for (const CmObject& object : objects)
            EXPECT_LT(object.hash(size), size) << "size " << size;
}

TEST(CmObjectTest, HashOfAnEmptyTableIsZero)
{
    CmObject object;
    EXPECT_EQ(0u, object.hash(0));
}

namespace {

// The process's registry lives until the end of static destruction; objects
// still used after it (here by a destructor function, which runs after every
// static destructor) reach only themselves. Armed by one test's child only.
bool probeAfterRegistry = false;

[[gnu::destructor]] void changesWithoutRegistry()
{
    if (!probeAfterRegistry)
        return;
    bool ok = FDependencies::instance() == nullptr;
    Probe changed;
    changed.changed(3);
    ok = ok && changed.onChangedCalls == 1 && changed.lastMessage == 3;
    Probe deferred;
    deferred.deferChanged(4);
    ok = ok && deferred.onChangedCalls == 1 && deferred.lastMessage == 4;
    Probe observed;
    Probe dependent;
    observed.addDependent(&dependent);
    observed.changed(1);
    observed.removeDependent(&dependent);
    ok = ok && observed.onChangedCalls == 1 && dependent.onChangedCalls == 0;
    std::fprintf(stderr, "<%s>\n", ok ? "reached only themselves" : "wrong");
    std::fflush(stderr);
}

}  // namespace

TEST(CmObjectTest, WithoutTheRegistryChangesReachOnlyTheObject)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            probeAfterRegistry = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "<reached only themselves>");
}

TEST(CmObjectTest, ChangedWithRegistryCallsOnChangedOnce)
{
    ASSERT_NE(nullptr, FDependencies::instance());
    Probe observed;
    Probe dependent;
    observed.changed(1);  // no dependents yet
    observed.addDependent(&dependent);
    observed.changed(2);
    EXPECT_EQ(2, observed.onChangedCalls);
    EXPECT_EQ(0, dependent.onChangedCalls);
    observed.removeDependent(&dependent);
}

TEST(CmObjectTest, NotifyIsNotHandled)
{
    CmObject object;
    EXPECT_EQ(0, object.notify(nullptr));
}
