/*
 * Checks three process-wide registries: providers found by identifier, wrappers found by an
 * object's class, and functions run at start-up. Providers and wrappers return objects with known
 * addresses, so comparing pointers tells which function answered. The fixture registers the
 * providers once, and its tests look them up through TestHost::getClass and the static findClass,
 * which must agree. The wrapper and start-up tests register their own entries step by step, so the
 * order of their statements matters.
 */
#include "core/FHostClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/CmArray.h"
#include "containers/CmLinkedList.h"

namespace {

// The table is process-wide and keeps its entries: every identifier here is
// this file's own.
const FUID kSharedService(0x7E570001, 0, 0, 1);
const FUID kNewObject(0x7E570002, 0, 0, 2);
// Added with two different providers, to show which of them answers.
const FUID kTwice(0x7E570003, 0, 0, 3);
const FUID kNotYetThere(0x7E570004, 0, 0, 4);
// Its only registration attempt passes a null provider and must be refused, so lookups of it keep
// failing.
const FUID kNeverRegistered(0x7E570005, 0, 0, 5);

// What the providers offer: objects told apart by address.
class Offered : public CmObject
{
    CM_CLASS(Offered, CmObject)
};

CmObject* Offered::clone() const
{
    return new Offered;
}

// These three are static and are not released by the tests. The wrapper functions further down
// return them too, again only as recognisable addresses.
Offered service;
Offered firstFace;
Offered secondFace;

FUnknown* provideService()
{
    return &service;
}
// Each call makes an object whose reference passes to the caller, who has to release it.
FUnknown* provideNewMessage()
{
    return new Offered;
}
FUnknown* provideFirst()
{
    return &firstFace;
}
FUnknown* provideSecond()
{
    return &secondFace;
}
// Registered, but with nothing to offer: a lookup must then answer just as for an unknown
// identifier.
FUnknown* provideNothing()
{
    return nullptr;
}

// The host context that offers getClass; it counts no references.
class TestHost : public FHostClasses
{
public:
    virtual ~TestHost() = default;
    int32 queryInterface(const uint8*, void** obj) override
    {
        *obj = nullptr;
        return -1;
    }
    // The fixture holds the host as a plain member, so the count is constant and release deletes
    // nothing.
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
};

class FHostClassesTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite. Doing this before each test would add the same entries again,
    // because the table keeps them.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(FHostClasses::addClass(kSharedService, &provideService));
        ASSERT_TRUE(FHostClasses::addClass(kNewObject, &provideNewMessage));
        ASSERT_TRUE(FHostClasses::addClass(kTwice, &provideFirst));
        // A second provider for a known identifier is accepted, although the first one goes on
        // answering.
        ASSERT_TRUE(FHostClasses::addClass(kTwice, &provideSecond));
        ASSERT_TRUE(FHostClasses::addClass(kNotYetThere, &provideNothing));
    }

    TestHost host;
};

}  // namespace

TEST_F(FHostClassesTest, GetClassAnswersWithTheFirstProvidersResultAndItsCode)
{
    struct Case
    {
        const char* what;
        const FUID& iid;
        int32 result;
        FUnknown* object;
    };
    const Case cases[] = {
        {"a shared service", kSharedService, IHostClasses::kResultOk, &service},
        {"the first of two registrations", kTwice, IHostClasses::kResultOk, &firstFace},
        {"a service that does not exist yet", kNotYetThere, IHostClasses::kResultFalse, nullptr},
        {"an identifier nobody offers", kNeverRegistered, IHostClasses::kResultFalse, nullptr},
    };
    for (const Case& c : cases) {
        // Starts as a non-null pointer, so that a failing lookup which forgot to clear it would be
        // noticed.
        void* obj = &host;
        EXPECT_EQ(c.result, host.getClass(c.iid.bytes(), &obj)) << c.what;
        EXPECT_EQ(static_cast<void*>(c.object), obj) << c.what;
        EXPECT_EQ(c.object, FHostClasses::findClass(c.iid.bytes())) << c.what;
    }
}

TEST_F(FHostClassesTest, EachLookupOfANewObjectMakesAnother)
{
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(IHostClasses::kResultOk, host.getClass(kNewObject.bytes(), &first));
    ASSERT_EQ(IHostClasses::kResultOk, host.getClass(kNewObject.bytes(), &second));
    // Both objects are still alive here, so different addresses prove that there are two of them.
    EXPECT_NE(first, second);
    // The void pointer was filled from an FUnknown pointer and must be cast back to that same
    // type.
    static_cast<FUnknown*>(first)->release();
    static_cast<FUnknown*>(second)->release();
}

TEST_F(FHostClassesTest, NullArgumentsAreInvalid)
{
    void* obj = &host;
    EXPECT_EQ(IHostClasses::kInvalidArgument, host.getClass(nullptr, &obj));
    // A null identifier still clears the output, which held the host's address before the call.
    EXPECT_EQ(nullptr, obj);
    EXPECT_EQ(IHostClasses::kInvalidArgument, host.getClass(kSharedService.bytes(), nullptr));
    EXPECT_EQ(nullptr, FHostClasses::findClass(nullptr));
    EXPECT_FALSE(FHostClasses::addClass(kNeverRegistered, nullptr));
    // The refused registration above must not have left an entry behind.
    EXPECT_EQ(nullptr, FHostClasses::findClass(kNeverRegistered.bytes()));
    EXPECT_FALSE(FHostClasses::addWrapper(nullptr, [](CmObject*) -> FUnknown* { return nullptr; }));
    EXPECT_FALSE(FHostClasses::addWrapper("CmObject", nullptr));
}

TEST(FHostClassEntryTest, EntriesAreEqualByIdentifier)
{
    FHostClassEntry entry(kTwice, &provideFirst);
    FHostClassEntry sameId(kTwice, &provideSecond);
    FHostClassEntry otherId(kNewObject, &provideFirst);
    CmObject plain;
    // The providers differ, so only the identifier can make these two equal; the next check swaps
    // the roles.
    EXPECT_TRUE(entry.isEqual(&sameId));
    EXPECT_FALSE(entry.isEqual(&otherId));
    // An object of another class is simply unequal and is not read as an entry.
    EXPECT_FALSE(entry.isEqual(&plain));
    EXPECT_TRUE(entry.isEqual(&entry));
    CmObject* copy = entry.clone();
    EXPECT_STREQ("FHostClassEntry", copy->getClassName());
    EXPECT_TRUE(entry.isEqual(copy));
    copy->release();
    // The entry itself accepts a null function; it is addWrapper that refuses one.
    FWrapperEntry wrapper("CmArray", nullptr);
    EXPECT_STREQ("FWrapperEntry", wrapper.getClassName());
    EXPECT_STREQ("CmArray", wrapper.getWrappedClassName());
}

namespace {

// Not registered: it answers CmLinkedList's class record.
class QueueLikeList : public CmLinkedList
{
    CM_CLASS(QueueLikeList, CmLinkedList)
};

CmObject* QueueLikeList::clone() const
{
    return new QueueLikeList;
}

// The wrappers ignore the object passed in; the address they return names the wrapper that was
// chosen.
FUnknown* wrapAsContainer(CmObject*)
{
    return &firstFace;
}
FUnknown* wrapAsList(CmObject*)
{
    return &secondFace;
}
FUnknown* wrapAsListLate(CmObject*)
{
    return &service;
}

}  // namespace

TEST(FHostClassesWrapperTest, TheMostSpecificRegisteredClassWins)
{
    CmLinkedList list;
    QueueLikeList queue;
    CmArray array;
    CmObject plain;
    EXPECT_EQ(nullptr, FHostClasses::wrapObject(&list));  // no wrapper at all yet

    ASSERT_TRUE(FHostClasses::addWrapper("CmContainer", &wrapAsContainer));
    ASSERT_TRUE(FHostClasses::addWrapper("CmLinkedList", &wrapAsList));
    ASSERT_TRUE(FHostClasses::addWrapper("CmLinkedList", &wrapAsListLate));
    // CmLinkedList has two wrappers and the earlier one answers, hence secondFace and not service.
    EXPECT_EQ(&secondFace, FHostClasses::wrapObject(&list));
    // No wrapper names QueueLikeList, so the one for its base class is used.
    EXPECT_EQ(&secondFace, FHostClasses::wrapObject(&queue));
    // An array has no wrapper of its own and falls back to the one for CmContainer; a plain
    // CmObject below finds none.
    EXPECT_EQ(&firstFace, FHostClasses::wrapObject(&array));
    EXPECT_EQ(nullptr, FHostClasses::wrapObject(&plain));
    EXPECT_EQ(nullptr, FHostClasses::wrapObject(nullptr));
}

namespace {

// The log is never cleared, so a function that ran twice would raise the count checked at the end.
std::vector<std::string> calls;

void late()
{
    calls.push_back("late");
}
void first()
{
    calls.push_back("first");
    addStartupFunction(&late);  // registered while the list runs: runs in the same call
}
void second()
{
    calls.push_back("second");
}
void afterwards()
{
    calls.push_back("afterwards");
}

}  // namespace

TEST(FHostClassesStartupTest, StartupFunctionsRunOnceInRegistrationOrder)
{
    runStartupFunctions();  // with nothing registered (by this file) it does nothing of ours
    EXPECT_TRUE(calls.empty());
    addStartupFunction(&first);
    addStartupFunction(&second);
    // A null function is accepted without effect: the log below holds three names only.
    addStartupFunction(nullptr);
    runStartupFunctions();
    // "late" was added while "first" ran, which puts it behind "second" in the list.
    EXPECT_EQ((std::vector<std::string>{"first", "second", "late"}), calls);
    runStartupFunctions();
    EXPECT_EQ(3u, calls.size());

    addStartupFunction(&afterwards);  // kept in a new list that shut-down deletes
    deleteStartupList();
    runStartupFunctions();
    EXPECT_EQ(3u, calls.size());
}
