/*
 * Tests CmDelegatingUnknown, a CmObject that holds a component known just by its FUnknown
 * interface. Storing writes the component's class identifier and then its state; restoring looks
 * the identifier up among the registered classes, has the module's factory make a new component,
 * and loads the state into it. Components therefore come from two places: tests build them by
 * hand, and gFactory makes them during a restore. The same path is run through attributes, XML,
 * binary and object archives, and attribute values. The fixture compares living components and
 * module users before and after each test, so a lost reference shows up as a failure.
 */
#include "core/CmDelegatingUnknown.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributeListImp.h"
#include "archive/FAttributeValue.h"
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FXmlArchive.h"
#include "core/CmString.h"
#include "core/CmUID.h"
#include "core/CountedUnknown.h"
#include "core/FClassRegistry.h"
#include "core/FComponentRegistry.h"
#include "core/FModule.h"
#include "core/FPluginComponent.h"
#include "core/IPlugFactory.h"
#include "io/FMemoryStream.h"

using archivetest::Ref;

namespace {

// Classes of the test module: one that keeps its state, one whose saveState
// fails, one without IPersistentState.
constinit const FUID kKeeperClass(0x3D1E0001, 0x11112222, 0x33334444, 0x55556666);
constinit const FUID kFailingClass(0x3D1E0002, 0x11112222, 0x33334444, 0x55556666);
constinit const FUID kStatelessClass(0x3D1E0003, 0x11112222, 0x33334444, 0x55556666);
// Not among the classes testModule() registers, so a restore cannot find it. A Keeper can still be
// built by hand with this identifier and saved.
constinit const FUID kUnknownClass(0x3D1E00FF, 0x11112222, 0x33334444, 0x55556666);

// Counts Keeper objects alone; a CountedUnknown does not show up here.
int gAliveComponents = 0;

// A component as a module makes it: a plain FUnknown with IPersistentState.
// Its state is one integer "Level" and one text "Label".
class Keeper : public IPersistentState
{
public:
    explicit Keeper(const FUID& id) : classId(id) { ++gAliveComponents; }
    virtual ~Keeper() { --gAliveComponents; }

    // Clears the result before looking at the identifier, so a refused query leaves no old pointer
    // behind. A successful one adds a reference that the caller must release.
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (!obj)
            return -1;
        *obj = nullptr;
        if (!iid || !(FUnknown::iid.equals(iid) || IPersistentState::iid.equals(iid)))
            return -1;
        addRef();
        *obj = static_cast<IPersistentState*>(this);
        return 0;
    }
    int32 addRef() override { return ++refs; }
    int32 release() override
    {
        // The count is copied first because refs is gone once the object has deleted itself.
        const int32 left = --refs;
        if (left == 0)
            delete this;
        return left;
    }

    // Writes the identifier even when failClassId makes the call fail, so a caller has to go by
    // the return value and not by the bytes.
    int32 getClassID(uint8* bytes) override
    {
        classId.copyTo(bytes);
        return failClassId ? 1 : 0;
    }
    int32 saveState(IAttributes* attributes) override
    {
        // Fails before anything is written, so the attributes get no partial state from this
        // class.
        if (classId == kFailingClass)
            return 1;
        FTaggedValue value;
        value.flags = FTaggedValue::kInt;
        value.intValue = level;
        attributes->setValue("Level", &value);
        value.flags = FTaggedValue::kText;
        // Lends the label's own characters to the record. The flags are set to 0 at the end, so
        // the record no longer claims a text that belongs to this object.
        value.text = label.c_str();
        attributes->setValue("Label", &value);
        value.flags = 0;
        return 0;
    }
    // A missing entry or one of the wrong kind ends the load with 1. Level is taken first, so a
    // failure at "Label" leaves the new level beside the old label.
    int32 loadState(IAttributes* attributes) override
    {
        FTaggedValue value;
        if (attributes->getValue("Level", &value) != 0 || value.kind() != FTaggedValue::kInt)
            return 1;
        level = value.intValue;
        if (attributes->getValue("Label", &value) != 0 || value.kind() != FTaggedValue::kText)
            return 1;
        // Copies the text, which must happen before clear() gives up what the record holds.
        label = value.text;
        value.clear();
        return 0;
    }

    FUID classId;
    // Starts at 1: the first reference belongs to whoever made the object, so wrapping it needs no
    // addRef.
    int32 refs = 1;
    int64 level = 0;
    std::string label;
    bool failClassId = false;
};

// The module's factory; static, so it counts nothing.
class TestFactory : public IPlugFactory
{
public:
    virtual ~TestFactory() = default;
    int32 queryInterface(const uint8*, void** obj) override
    {
        if (obj)
            *obj = nullptr;
        return -1;
    }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
    int32 getFactoryRecord(FPlugFactoryInfo*) override { return 0; }
    // Reports no classes, because testModule() puts their descriptions into the registry itself.
    int32 countClasses() override { return 0; }
    int32 getClassRecord(int32, FPlugClassInfo*) override { return 1; }
    // Ignores the interface asked for and hands out an FUnknown pointer whose single reference
    // belongs to the caller. An identifier it does not know gives null and 1.
    int32 createInstance(const uint8* cid, const uint8*, void** obj) override
    {
        *obj = nullptr;
        const FUID id(cid);
        // One C++ class serves both identifiers; the one passed in decides whether saveState
        // works.
        if (id == kKeeperClass || id == kFailingClass)
            *obj = static_cast<FUnknown*>(new Keeper(id));
        else if (id == kStatelessClass)
            *obj = static_cast<FUnknown*>(new CountedUnknown);
        return *obj ? 0 : 1;
    }
};

TestFactory gFactory;

// A module whose factory is there without loading any code.
class TestModule : public FModule
{
public:
    TestModule() { factory = &gFactory; }
};

// The test module and its three classes, described once in the registry for
// the whole run (the registry keeps descriptions and their module to the end).
TestModule& testModule()
{
    // The lambda initializes the static, so it runs on the first call alone, and later calls get
    // the same module. Running it again would register the classes twice.
    static TestModule* module = [] {
        auto* made = new TestModule;
        for (const FUID* id : {&kKeeperClass, &kFailingClass, &kStatelessClass}) {
            // The empty braces zero the whole record, so the fields not set below hold zeros
            // rather than stray bytes.
            FPlugClassInfo2 record{};
            id->copyTo(record.cid);
            record.cardinality = kPlugManyInstances;
            std::strcpy(record.category, "Wrapper Test");
            std::snprintf(record.name, sizeof record.name, "Class %08X", id->getWord0());
            FComponentRegistry::instance()->addDescription(new FPluginComponent(made, record));
        }
        return made;
    }();
    return *module;
}

// A new keeper wrapped as the registry hands it out: owned by the module.
Ref<CmDelegatingUnknown> makeKeeper(int64 level, const char* label)
{
    // The wrapper takes over the reference the keeper is born with, so nothing is released here.
    auto* keeper = new Keeper(kKeeperClass);
    keeper->level = level;
    keeper->label = label;
    return Ref<CmDelegatingUnknown>(new CmDelegatingUnknown(keeper, &testModule()));
}

// Valid just for wrappers around a Keeper, since the cast checks nothing. It adds no reference:
// the pointer is good for as long as something else holds the component.
Keeper* keeperOf(const CmDelegatingUnknown* wrapper)
{
    return static_cast<Keeper*>(wrapper->getObject());
}

// Compares with the values at the start of the test instead of zero, so users the module already
// had do not matter. TearDown runs after the test body has returned, when its local Refs have
// already let go.
class CmDelegatingUnknownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the classes before the first count is taken, and before a test restores one of
        // them.
        testModule();
        aliveBefore = gAliveComponents;
        usersBefore = testModule().getUseCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(gAliveComponents, aliveBefore) << "a component outlived its wrappers";
        EXPECT_EQ(testModule().getUseCount(), usersBefore) << "the module still counts a user";
    }

    int aliveBefore = 0;
    int32 usersBefore = 0;
};

// ---- wrapping ----------------------------------------------------------------

TEST_F(CmDelegatingUnknownTest, TakesOverTheCallersReference)
{
    bool destroyed = false;
    // The flag outlives the object, so the test can see the deletion without touching freed
    // memory.
    auto* object = new CountedUnknown(&destroyed);
    auto* wrapper = new CmDelegatingUnknown(object);
    EXPECT_EQ(object->refs(), 1);
    EXPECT_EQ(wrapper->getObject(), object);
    EXPECT_EQ(wrapper->getOwner(), nullptr);
    wrapper->addRef();
    wrapper->release();  // counts the wrapper, not the object
    EXPECT_EQ(object->refs(), 1);
    wrapper->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(CmDelegatingUnknownTest, TheOwnerCountsEveryLivingWrapper)
{
    Ref<CmDelegatingUnknown> wrapper = makeKeeper(1, "a");
    EXPECT_EQ(wrapper->getOwner(), &testModule());
    EXPECT_EQ(testModule().getUseCount(), usersBefore + 1);
    {
        // The copy keeps the object alive, so it keeps the module counted.
        Ref<CmDelegatingUnknown> copy(static_cast<CmDelegatingUnknown*>(wrapper->clone()));
        EXPECT_EQ(copy->getObject(), wrapper->getObject());
        // One reference for each of the two wrappers, which share a single component.
        EXPECT_EQ(keeperOf(copy.get())->refs, 2);
        EXPECT_EQ(copy->getOwner(), &testModule());
        EXPECT_EQ(testModule().getUseCount(), usersBefore + 2);
        // Drops the original first, to show that the copy alone keeps both the component and the
        // module's count.
        wrapper.reset();
        EXPECT_EQ(testModule().getUseCount(), usersBefore + 1);
        EXPECT_EQ(keeperOf(copy.get())->refs, 1);
    }
    EXPECT_EQ(testModule().getUseCount(), usersBefore);
}

TEST_F(CmDelegatingUnknownTest, AnswersQueriesWithTheWrappedObjectsAnswers)
{
    auto* object = new CountedUnknown;
    Ref<CmDelegatingUnknown> wrapper(new CmDelegatingUnknown(object));
    void* answer = nullptr;
    // The answer is the object's own pointer, not the wrapper, and the query raises the object's
    // count to 2. The release below gives that reference back.
    EXPECT_EQ(wrapper->queryInterface(FUnknown::iid.bytes(), &answer), 0);
    EXPECT_EQ(answer, static_cast<FUnknown*>(object));
    EXPECT_EQ(object->refs(), 2);
    object->release();
    // The zero identifier too goes to the object, which is no framework object.
    answer = wrapper.get();
    EXPECT_EQ(wrapper->queryInterface(FUID().bytes(), &answer), -1);
    EXPECT_EQ(answer, nullptr);

    Ref<CmDelegatingUnknown> empty(new CmDelegatingUnknown);
    // Starts with a pointer that is not null, so the null seen afterwards must have been written
    // by the failed query.
    answer = wrapper.get();
    EXPECT_EQ(empty->queryInterface(FUnknown::iid.bytes(), &answer), -1);
    EXPECT_EQ(answer, nullptr);
}

TEST_F(CmDelegatingUnknownTest, ClassRegistryMakesAnEmptyWrapper)
{
    Ref<> made(FClassRegistry::instance()->createInstance("CmDelegatingUnknown"));
    ASSERT_NE(made, nullptr);
    auto* wrapper = static_cast<CmDelegatingUnknown*>(made.get());
    EXPECT_TRUE(wrapper->isKindOf("CmObject"));
    EXPECT_EQ(wrapper->getObject(), nullptr);
    EXPECT_EQ(wrapper->getOwner(), nullptr);

    Ref<FAttributes> attributes(new FAttributes);
    // With no object there is nothing to store. Both forms must fail without leaving an entry or a
    // byte behind.
    EXPECT_FALSE(wrapper->storeAttributes(*attributes));
    EXPECT_EQ(attributes->countEntries(), 0);
    FMemoryStream stream;
    FNewArchive archive(&stream, true);
    EXPECT_FALSE(wrapper->writeArchive(archive));
    EXPECT_EQ(stream.getSize(), 0);
}

TEST_F(CmDelegatingUnknownTest, WrappersAreEqualWhenTheyWrapTheSameObject)
{
    auto* object = new CountedUnknown;
    Ref<CmDelegatingUnknown> first(new CmDelegatingUnknown(object));
    Ref<> clone(first->clone());
    Ref<CmDelegatingUnknown> other(new CmDelegatingUnknown(new CountedUnknown));
    Ref<CmDelegatingUnknown> empty(new CmDelegatingUnknown);
    Ref<CmDelegatingUnknown> empty2(new CmDelegatingUnknown);
    Ref<CmString> text(new CmString("x"));

    EXPECT_TRUE(first->isEqual(clone.get()));
    EXPECT_TRUE(clone->isEqual(first.get()));
    EXPECT_FALSE(first->isEqual(other.get()));  // neither has an owner: still not equal
    // An empty wrapper equals itself but not another empty one: two missing objects do not count
    // as the same object.
    EXPECT_TRUE(empty->isEqual(empty.get()));
    EXPECT_FALSE(empty->isEqual(empty2.get()));
    EXPECT_FALSE(first->isEqual(text.get()));
    EXPECT_FALSE(first->isEqual(nullptr));
}

// ---- attribute form ------------------------------------------------------------

TEST_F(CmDelegatingUnknownTest, StoresClassIdentifierAndState)
{
    Ref<CmDelegatingUnknown> wrapper = makeKeeper(42, "forty-two");
    Ref<FAttributes> attributes(new FAttributes);
    ASSERT_TRUE(wrapper->storeAttributes(*attributes));

    char digits[FUID::kHexTextSize];
    kKeeperClass.formatHex(digits);
    EXPECT_STREQ(attributes->getString("GUID"), digits);
    FAttributes* data = attributes->getMember("ObjData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getInt64("Level"), 42);
    EXPECT_STREQ(data->getString("Label"), "forty-two");

    Ref<CmDelegatingUnknown> restored(new CmDelegatingUnknown);
    ASSERT_TRUE(restored->restoreAttributes(*attributes));
    ASSERT_NE(restored->getObject(), nullptr);
    // Restoring makes a second component from the identifier; it does not find the first one
    // again.
    EXPECT_NE(restored->getObject(), wrapper->getObject());
    EXPECT_EQ(keeperOf(restored.get())->level, 42);
    EXPECT_EQ(keeperOf(restored.get())->label, "forty-two");
    // The new object came from the module: the module counts the wrapper.
    EXPECT_EQ(restored->getOwner(), &testModule());
    // One user for the original wrapper and one for the restored one.
    EXPECT_EQ(testModule().getUseCount(), usersBefore + 2);
}

TEST_F(CmDelegatingUnknownTest, FailedSaveLeavesTheIdentifierOnly)
{
    // The identifier is stored before the state is asked for, so it stays behind when saveState
    // fails. In the two cases below no identifier can be obtained, and nothing is written at all.
    Ref<CmDelegatingUnknown> wrapper(new CmDelegatingUnknown(new Keeper(kFailingClass)));
    Ref<FAttributes> attributes(new FAttributes);
    EXPECT_FALSE(wrapper->storeAttributes(*attributes));
    EXPECT_NE(attributes->getString("GUID"), nullptr);
    EXPECT_FALSE(attributes->contains("ObjData"));

    Ref<CmDelegatingUnknown> stateless(new CmDelegatingUnknown(new CountedUnknown));
    Ref<FAttributes> none(new FAttributes);
    EXPECT_FALSE(stateless->storeAttributes(*none));
    EXPECT_EQ(none->countEntries(), 0);

    auto* keeper = new Keeper(kKeeperClass);
    keeper->failClassId = true;
    Ref<CmDelegatingUnknown> noClass(new CmDelegatingUnknown(keeper));
    EXPECT_FALSE(noClass->storeAttributes(*none));
    EXPECT_EQ(none->countEntries(), 0);
}

TEST_F(CmDelegatingUnknownTest, RestoreNeedsAWholeIdentifier)
{
    Ref<CmDelegatingUnknown> wrapper = makeKeeper(5, "five");
    FUnknown* before = wrapper->getObject();
    Ref<FAttributes> attributes(new FAttributes);
    char digits[FUID::kHexTextSize];
    kKeeperClass.formatHex(digits);
    // Ends the text one digit early.
    digits[31] = 0;  // 31 digits
    attributes->setString("GUID", digits);
    EXPECT_FALSE(wrapper->restoreAttributes(*attributes));
    // The identifier is refused before the old object is touched, so object and owner both stay.
    EXPECT_EQ(wrapper->getObject(), before);
    EXPECT_EQ(wrapper->getOwner(), &testModule());
}

TEST_F(CmDelegatingUnknownTest, RestoreOfAClassNoModuleOffersLeavesNoObject)
{
    Ref<CmDelegatingUnknown> wrapper = makeKeeper(5, "five");
    Ref<FAttributes> attributes(new FAttributes);
    char digits[FUID::kHexTextSize];
    kUnknownClass.formatHex(digits);
    attributes->setString("GUID", digits);
    EXPECT_FALSE(wrapper->restoreAttributes(*attributes));
    // This identifier is complete, so the old object is given up even though no new one can be
    // made.
    EXPECT_EQ(wrapper->getObject(), nullptr);
    EXPECT_EQ(wrapper->getOwner(), nullptr);  // the old object's module is told it went
}

TEST_F(CmDelegatingUnknownTest, RestoreWithoutStateKeepsTheNewObject)
{
    char digits[FUID::kHexTextSize];
    Ref<FAttributes> attributes(new FAttributes);

    kStatelessClass.formatHex(digits);
    attributes->setString("GUID", digits);
    Ref<CmDelegatingUnknown> stateless(new CmDelegatingUnknown);
    // False does not mean that no object was made. The component exists but offers no way to load
    // a state, so the wrapper keeps it as it is.
    EXPECT_FALSE(stateless->restoreAttributes(*attributes));
    EXPECT_NE(stateless->getObject(), nullptr);

    kKeeperClass.formatHex(digits);
    attributes->setString("GUID", digits);  // no "ObjData"
    Ref<CmDelegatingUnknown> keeper(new CmDelegatingUnknown);
    EXPECT_FALSE(keeper->restoreAttributes(*attributes));
    EXPECT_NE(keeper->getObject(), nullptr);
}

// ---- through attribute archives and the object archive ---------------------------

// A tree holding a wrapped component, as the attribute face stores one.
Ref<FAttributes> treeWithKeeper(int64 level, const char* label)
{
    Ref<FAttributes> tree(new FAttributes);
    tree->setInt("Before", 1);
    // Ref's release() gives up its hold on the wrapper, so the tree has to take the reference
    // over. Were it lost, TearDown would find a component still alive.
    tree->setObject("Component", makeKeeper(level, label).release(), true);
    tree->setInt("After", 2);
    return tree;
}

// The entries on both sides of the component show that reading it did not disturb its neighbours.
// A failed ASSERT here leaves this helper only; the calling test goes on.
void expectKeeper(FAttributes& tree, int64 level, const char* label)
{
    EXPECT_EQ(tree.getInt64("Before"), 1);
    EXPECT_EQ(tree.getInt64("After"), 2);
    Ref<> object(tree.getObject("Component", "CmDelegatingUnknown"));
    ASSERT_NE(object, nullptr);
    auto* wrapper = static_cast<CmDelegatingUnknown*>(object.get());
    ASSERT_NE(wrapper->getObject(), nullptr);
    EXPECT_EQ(keeperOf(wrapper)->level, level);
    EXPECT_EQ(keeperOf(wrapper)->label, label);
}

TEST_F(CmDelegatingUnknownTest, RoundTripThroughTheXmlArchive)
{
    FMemoryStream stream;
    {
        // The label holds characters that XML must escape, so an unescaped write would not read
        // back the same.
        Ref<FAttributes> tree = treeWithKeeper(-7, "<xml & text>");
        FXmlArchive writer(&stream, true);
        ASSERT_TRUE(writer.write("Root", *tree));
    }
    // Built with an explicit length, so it does not rely on a zero byte after the stream's data.
    const std::string text(reinterpret_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getSize()));
    char digits[FUID::kHexTextSize];
    kKeeperClass.formatHex(digits);
    EXPECT_NE(text.find("CmDelegatingUnknown"), std::string::npos) << text;
    EXPECT_NE(text.find(digits), std::string::npos) << text;

    stream.rewind();
    Ref<FAttributes> back(new FAttributes);
    FXmlArchive reader(&stream, false);
    ASSERT_TRUE(reader.read("Root", *back));
    expectKeeper(*back, -7, "<xml & text>");
}

TEST_F(CmDelegatingUnknownTest, RoundTripThroughTheBinaryAttributeArchive)
{
    FMemoryStream stream;
    {
        // 1 << 40 does not fit in 32 bits, so a level cut to that width would not come back equal.
        Ref<FAttributes> tree = treeWithKeeper(1LL << 40, "binary");
        FBinArchive writer(&stream, true);
        ASSERT_TRUE(writer.write(tree.get()));
    }
    stream.rewind();
    Ref<FAttributes> back(new FAttributes);
    FBinArchive reader(&stream, false);
    ASSERT_TRUE(reader.readAttributes(back.get()));
    expectKeeper(*back, 1LL << 40, "binary");
}

TEST_F(CmDelegatingUnknownTest, RoundTripThroughTheObjectArchive)
{
    Ref<CmDelegatingUnknown> wrapper = makeKeeper(99, "archived");
    Ref<CmString> after(new CmString("after"));
    // The string behind the wrapper reads back correctly only if the wrapper's read consumed
    // exactly its own bytes.
    const archivetest::Bytes bytes = archivetest::archiveOf({wrapper.get(), after.get()});
    ASSERT_FALSE(bytes.empty());

    archivetest::Reader reader(bytes);
    Ref<CmDelegatingUnknown> back = reader.read<CmDelegatingUnknown>("CmDelegatingUnknown");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getObject(), nullptr);
    EXPECT_EQ(keeperOf(back.get())->level, 99);
    EXPECT_EQ(keeperOf(back.get())->label, "archived");
    EXPECT_EQ(back->getOwner(), &testModule());
    Ref<CmString> text = reader.read<CmString>("CmString");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->text(), "after");
}

TEST_F(CmDelegatingUnknownTest, ObjectArchiveFormIsTheIdentifierThenTheState)
{
    Ref<CmDelegatingUnknown> wrapper = makeKeeper(3, "s");
    FMemoryStream direct;
    {
        FNewArchive archive(&direct, true);
        ASSERT_TRUE(wrapper->writeArchive(archive));
    }
    FMemoryStream expected;
    {
        // Builds the same form by hand, a CmUID followed by the attributes, with the entries set
        // in the order Keeper::saveState uses. The two streams are then compared byte for byte.
        FNewArchive archive(&expected, true);
        CmUID id(kKeeperClass);
        ASSERT_TRUE(id.writeArchive(archive));
        Ref<FAttributes> state(new FAttributes);
        state->setInt("Level", 3);
        state->setString("Label", "s");
        ASSERT_TRUE(state->writeArchive(archive));
    }
    EXPECT_EQ(archivetest::contentOf(direct), archivetest::contentOf(expected));
}

TEST_F(CmDelegatingUnknownTest, ObjectArchiveOfAClassNoModuleOffersFails)
{
    FMemoryStream stream;
    {
        FNewArchive archive(&stream, true);
        CmUID id(kUnknownClass);
        // The archive holds an identifier and no state.
        ASSERT_TRUE(id.writeArchive(archive));
    }
    stream.rewind();
    FNewArchive archive(&stream, false);
    Ref<CmDelegatingUnknown> wrapper(new CmDelegatingUnknown);
    EXPECT_FALSE(wrapper->readArchive(archive));
    EXPECT_EQ(wrapper->getObject(), nullptr);
}

// ---- the attribute faces keep foreign objects in wrappers ------------------------

TEST_F(CmDelegatingUnknownTest, AttributeFaceWrapsAForeignObject)
{
    // The test keeps this first reference to the end, so each count below is one higher than what
    // the set holds.
    auto* keeper = new Keeper(kKeeperClass);
    Ref<FAttributes> set(new FAttributes);
    FTaggedValue lent;
    lent.flags = FTaggedValue::kObject;
    lent.object = keeper;
    ASSERT_EQ(set->setValue("Lent", &lent), 0);
    EXPECT_EQ(keeper->refs, 2);  // the wrapper's own reference
    // The record must not go on claiming an object that was just lent to it.
    lent.flags = 0;

    FTaggedValue owned;
    owned.flags = FTaggedValue::kObject | FTaggedValue::kOwner;
    owned.object = keeper;
    // The record is flagged as owner, so it needs a reference of its own to pass on. The set takes
    // that one over and clears kOwner in the record. The count of 3 is the test, the "Lent"
    // wrapper and the "Owned" wrapper.
    keeper->addRef();  // handed to the record
    ASSERT_EQ(set->setValue("Owned", &owned), 0);
    EXPECT_EQ(owned.flags, FTaggedValue::kObject);  // the set holds that reference now
    EXPECT_EQ(keeper->refs, 3);

    Ref<> wrapper(set->getObject("Lent", "CmDelegatingUnknown"));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(static_cast<CmDelegatingUnknown*>(wrapper.get())->getObject(), keeper);
    // Must go before the count is checked, since this hold would keep the "Lent" wrapper, and with
    // it a reference to the keeper, alive after the set is gone.
    wrapper.reset();
    set.reset();
    EXPECT_EQ(keeper->refs, 1);
    keeper->release();

    Ref<FAttributes> empty(new FAttributes);
    FTaggedValue none;
    none.flags = FTaggedValue::kObject;
    none.object = nullptr;
    // A null object is refused with 1 instead of being stored as an empty wrapper.
    EXPECT_EQ(empty->setValue("None", &none), 1);
}

TEST_F(CmDelegatingUnknownTest, AttributeListWrapsAForeignObject)
{
    auto* keeper = new Keeper(kKeeperClass);
    {
        Ref<FAttributeListImp> list(new FAttributeListImp);
        ASSERT_TRUE(list->setObject("Component", keeper));
        // One reference for the test and one for the wrapper inside the list.
        EXPECT_EQ(keeper->refs, 2);
        // The entry holds the wrapper, which the list hands out as itself.
        FUnknown* held = list->getObject("Component");
        // The list's result is not released here, unlike that of FAttributes::getObject, which the
        // tests put into a Ref.
        ASSERT_NE(held, nullptr);
        // The cast from FUnknown is valid because the list holds a wrapper and not the keeper
        // itself; a Keeper is no CmObject.
        auto* wrapper = static_cast<CmObject*>(held);
        ASSERT_TRUE(wrapper->isA("CmDelegatingUnknown"));
        EXPECT_EQ(static_cast<CmDelegatingUnknown*>(wrapper)->getObject(), keeper);
    }
    EXPECT_EQ(keeper->refs, 1);
    keeper->release();
}

TEST_F(CmDelegatingUnknownTest, InterfaceValueRoundTripThroughTheObjectArchive)
{
    Ref<FAttributeValue> value(new FAttributeValue);
    {
        auto* keeper = new Keeper(kKeeperClass);
        keeper->level = 12;
        keeper->label = "value";
        // With kOwned the value takes the keeper's first reference, so the test does not release
        // it.
        value->setInterface(keeper, FAttributeValue::kOwned);
    }
    const archivetest::Bytes bytes = archivetest::archiveOf({value.get()});
    ASSERT_FALSE(bytes.empty());

    // Declared outside the block so that the value outlives the reader that made it.
    Ref<FAttributeValue> back;
    {
        archivetest::Reader reader(bytes);
        back = reader.read<FAttributeValue>("FAttributeValue");
    }
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getKind(), FAttributeValue::kInterface);
    void* state = nullptr;
    ASSERT_EQ(back->getInterface()->queryInterface(IPersistentState::iid.bytes(), &state), 0);
    // The void pointer was made from an IPersistentState pointer, so it must be cast back to that
    // type before going on to Keeper.
    auto* keeper = static_cast<Keeper*>(static_cast<IPersistentState*>(state));
    EXPECT_EQ(keeper->level, 12);
    EXPECT_EQ(keeper->label, "value");
    keeper->release();
    // The value keeps the new object's module counted while it lives.
    EXPECT_EQ(testModule().getUseCount(), usersBefore + 1);
    // The first value's keeper was built by hand without a module, so the one extra user comes
    // from this value alone.
    back.reset();
    EXPECT_EQ(testModule().getUseCount(), usersBefore);
}

TEST_F(CmDelegatingUnknownTest, InterfaceValueIsRefusedByAFilterThatDoesNotAllowComponents)
{
    Ref<FAttributeValue> value(new FAttributeValue);
    value->setInterface(new Keeper(kKeeperClass), FAttributeValue::kOwned);
    const archivetest::Bytes bytes = archivetest::archiveOf({value.get()});
    ASSERT_FALSE(bytes.empty());
    // Hides the fixture's member of the same name. It is taken after the test's own keeper was
    // made, so just a component created by the reader would change the count.
    const int aliveBefore = gAliveComponents;
    archivetest::Reader reader(bytes);
    (*reader).setClassFilter([](const char* name) { return std::strcmp(name, "FAttributeValue") == 0; });
    Ref<FAttributeValue> back = reader.read<FAttributeValue>("FAttributeValue");
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ((*reader).getError(), FArchive::kWrongClass);
    EXPECT_EQ(gAliveComponents, aliveBefore) << "no component may be created";
}

TEST_F(CmDelegatingUnknownTest, InterfaceValueOfAnUnknownClassFailsTheArchive)
{
    Ref<FAttributeValue> value(new FAttributeValue);
    // Saving works because the component names its own class; the failure comes at reading, when
    // no module offers that class.
    value->setInterface(new Keeper(kUnknownClass), FAttributeValue::kOwned);
    const archivetest::Bytes bytes = archivetest::archiveOf({value.get()});
    ASSERT_FALSE(bytes.empty());
    archivetest::Reader reader(bytes);
    Ref<FAttributeValue> back = reader.read<FAttributeValue>("FAttributeValue");
    EXPECT_EQ(back, nullptr);
    EXPECT_NE((*reader).getError(), FArchive::kNoError);

    Ref<FAttributeValue> stateless(new FAttributeValue);
    stateless->setInterface(new CountedUnknown, FAttributeValue::kOwned);
    // A component that cannot save its state already stops the writing, which shows as an empty
    // result.
    EXPECT_TRUE(archivetest::archiveOf({stateless.get()}).empty());
}

}  // namespace
