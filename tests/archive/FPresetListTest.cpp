#include <gtest/gtest.h>

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FPreset.h"
#include "archive/FPresetList.h"
#include "containers/CmArray.h"
#include "core/CmString.h"
#include "core/FClassRegistry.h"
#include "io/FMemoryStream.h"

namespace {

CmString* text(const char* value)
{
    return new CmString(value);
}

const char* textOf(CmObject* object)
{
    return object && object->isKindOf("CmString") ? static_cast<CmString*>(object)->text() : nullptr;
}

// A list "L" with the presets a (modifiable), f (factory) and b (modifiable).
class FPresetListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list->addPreset(text("A"), "a", true, -1);
        list->addPreset(text("F"), "f", false, -1);
        list->addPreset(text("B"), "b", true, -1);
    }
    void TearDown() override { list->release(); }

    FPresetList* list = new FPresetList("L");
};

}  // namespace

TEST(FPresetTest, MadeForAnObjectIsModifiableAndNotRenamed)
{
    FPreset preset(text("x"), "name");
    EXPECT_STREQ("name", preset.getName().text());
    EXPECT_STREQ("x", textOf(preset.getObject()));
    EXPECT_EQ(FPreset::kModifiable, preset.getFlags());

    FPreset blank;
    EXPECT_EQ(0u, blank.getFlags());
    EXPECT_EQ(nullptr, blank.getObject());
}

TEST(FPresetTest, SetNameRenamesOnlyModifiablePresets)
{
    FPreset preset(nullptr, "old");
    preset.setName("new");
    EXPECT_STREQ("new", preset.getName().text());
    EXPECT_TRUE(preset.isRenamed());

    FPreset factory(nullptr, "factory");
    factory.setModifiable(false);
    factory.setName("other");
    EXPECT_STREQ("factory", factory.getName().text());
    EXPECT_FALSE(factory.isRenamed());
}

TEST(FPresetTest, CloneSharesTheObject)
{
    CmString* object = text("shared");
    auto* preset = new FPreset(object, "p");
    auto* copy = static_cast<FPreset*>(preset->clone());
    EXPECT_EQ(object, copy->getObject());
    EXPECT_EQ(2, object->getRefCount());
    preset->release();
    EXPECT_EQ(1, object->getRefCount());
    copy->release();
}

TEST(FPresetTest, CompareByNameWithEmptyNamesLast)
{
    FPreset a(nullptr, "a");
    FPreset b(nullptr, "b");
    FPreset empty(nullptr, "");
    EXPECT_LT(a.compare(&b), 0);
    EXPECT_GT(empty.compare(&a), 0);
}

TEST(FPresetTest, AttributesWithoutFlagKeysRestoreModifiableAndRenamed)
{
    auto* set = new FAttributes;
    set->setString("Name", "restored");
    set->setObject("Object", text("payload"), true);
    FPreset preset;
    EXPECT_TRUE(preset.restoreAttributes(*set));
    EXPECT_STREQ("restored", preset.getName().text());
    EXPECT_STREQ("payload", textOf(preset.getObject()));
    EXPECT_TRUE(preset.isModifiable());
    EXPECT_TRUE(preset.isRenamed());
    set->release();
}

TEST(FPresetTest, AttributeRoundTripKeepsTheFlags)
{
    FPreset factory(text("v"), "factory");
    factory.setModifiable(false);
    auto* set = new FAttributes;
    ASSERT_TRUE(factory.storeAttributes(*set));
    EXPECT_EQ(1, set->getInt64("No Modify"));
    EXPECT_EQ(1, set->getInt64("Unrenamed"));

    FPreset back;
    back.restoreAttributes(*set);
    EXPECT_FALSE(back.isModifiable());
    EXPECT_FALSE(back.isRenamed());
    EXPECT_STREQ("v", textOf(back.getObject()));
    set->release();
}

TEST(FPresetTest, OldClassNamesCreatePresetsAndLists)
{
    FClassRegistry* registry = FClassRegistry::instance();
    CmObject* preset = registry->createInstance("PPreset");
    ASSERT_NE(nullptr, preset);
    EXPECT_TRUE(preset->isA("FPreset"));
    preset->release();
    CmObject* list = registry->createInstance("PPresetList");
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->isA("FPresetList"));
    list->release();
}

TEST_F(FPresetListTest, QueriesOutOfRangeAnswerNullOrFalse)
{
    for (int32 position : {-1, 3, 100}) {
        EXPECT_EQ(nullptr, list->getPresetName(position));
        EXPECT_EQ(nullptr, list->getPresetObject(position));
        EXPECT_EQ(nullptr, list->getPreset(position));
        EXPECT_FALSE(list->isModifiable(position));
        EXPECT_FALSE(list->isRenamed(position));
        EXPECT_FALSE(list->renamePreset(position, "x"));
        EXPECT_FALSE(list->removePreset(position));
    }
}

TEST_F(FPresetListTest, AddPresetAppendsInsertsOrRefuses)
{
    EXPECT_EQ(3, list->addPreset(text("C"), "c", true, -1));
    EXPECT_EQ(0, list->addPreset(text("Z"), "z", true, 0));
    EXPECT_STREQ("z", list->getPresetName(0));
    EXPECT_EQ(5, list->addPreset(text("E"), "e", true, 5));
    // Beyond the end: not added.
    CmString* object = text("far");
    object->addRef();
    EXPECT_EQ(-1, list->addPreset(object, "far", true, 9));
    EXPECT_EQ(6, list->countPresets());
    EXPECT_EQ(1, object->getRefCount());
    object->release();
}

TEST_F(FPresetListTest, FactoryPresetsCannotBeRenamedOrRemoved)
{
    EXPECT_FALSE(list->renamePreset(1, "x"));
    EXPECT_FALSE(list->removePreset(1));
    EXPECT_TRUE(list->renamePreset(0, "renamed"));
    EXPECT_TRUE(list->isRenamed(0));
    // getPreset clears the renamed flag.
    ASSERT_NE(nullptr, list->getPreset(0));
    EXPECT_FALSE(list->isRenamed(0));
    EXPECT_TRUE(list->removePreset(0));
    EXPECT_EQ(2, list->countPresets());
}

TEST_F(FPresetListTest, RemoveUnmodifiableRemovesConsecutiveFactoryPresets)
{
    list->clear();
    for (const char* name : {"x", "f1", "f2", "f3", "y"})
        list->addPreset(nullptr, name, name[0] == 'x' || name[0] == 'y', -1);
    EXPECT_TRUE(list->removeUnmodifiable());
    ASSERT_EQ(2, list->countPresets());
    EXPECT_STREQ("x", list->getPresetName(0));
    EXPECT_STREQ("y", list->getPresetName(1));
    EXPECT_FALSE(list->removeUnmodifiable());
}

TEST_F(FPresetListTest, CollectObjectsAddsTheNonNullObjects)
{
    list->addPreset(nullptr, "none", true, -1);
    CmArray out;
    EXPECT_TRUE(list->collectObjects(out));
    EXPECT_EQ(3, out.getCount());
}

TEST_F(FPresetListTest, SubListsAreFoundByNameInTheGlobalCaseMode)
{
    FPresetList* sub = list->newSubList("Drums");
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(1, list->countSubLists());
    EXPECT_EQ(sub, list->getSubList(0));
    EXPECT_EQ(sub, list->findSubList("Drums"));
    EXPECT_EQ(nullptr, list->findSubList("Bass"));
    EXPECT_EQ(nullptr, list->getSubList(1));
}

TEST_F(FPresetListTest, CloneHoldsClonesAndKeepsTheClass)
{
    list->newSubList("sub");
    auto* copy = static_cast<FPresetList*>(list->clone());
    EXPECT_STREQ("L", copy->getName().text());
    ASSERT_EQ(3, copy->countPresets());
    EXPECT_NE(list->at(0), copy->at(0));
    EXPECT_EQ(list->getPresetObject(0), copy->getPresetObject(0));
    EXPECT_NE(list->getSubList(0), copy->getSubList(0));
    copy->release();

    FPresetListOwnFile own("own");
    CmObject* ownCopy = own.clone();
    EXPECT_TRUE(ownCopy->isA("FPresetListOwnFile"));
    ownCopy->release();
}

TEST_F(FPresetListTest, StoreAnswersWhetherAnythingWasStored)
{
    FPresetList nothing("N");
    nothing.addPreset(text("f"), "factory", false, -1);
    nothing.addPreset(nullptr, "empty", true, -1);
    auto* set = new FAttributes;
    EXPECT_FALSE(nothing.storeAttributes(*set));

    // An empty sub-list counts, although it stores nothing itself.
    nothing.newSubList("empty sub");
    auto* again = new FAttributes;
    EXPECT_TRUE(nothing.storeAttributes(*again));
    EXPECT_EQ(0, again->countList("SubLists"));
    EXPECT_EQ(0, again->countList("Presets"));
    set->release();
    again->release();
}

TEST_F(FPresetListTest, AttributeRoundTripKeepsModifiablePresetsAndSubLists)
{
    FPresetList* sub = list->newSubList("sub");
    sub->addPreset(text("S"), "s", true, -1);
    auto* set = new FAttributes;
    ASSERT_TRUE(list->storeAttributes(*set));

    FPresetList back;
    back.addPreset(text("old"), "old", true, -1);
    ASSERT_TRUE(back.restoreAttributes(*set));
    EXPECT_STREQ("L", back.getName().text());
    ASSERT_EQ(2, back.countPresets());
    EXPECT_STREQ("a", back.getPresetName(0));
    EXPECT_STREQ("b", back.getPresetName(1));
    EXPECT_STREQ("B", textOf(back.getPresetObject(1)));
    ASSERT_EQ(1, back.countSubLists());
    EXPECT_STREQ("s", back.getSubList(0)->getPresetName(0));
    set->release();
}

TEST_F(FPresetListTest, RestoreWithoutIdEmptiesAndFails)
{
    auto* set = new FAttributes;
    EXPECT_FALSE(list->restoreAttributes(*set));
    EXPECT_EQ(0, list->countPresets());
    set->release();
}

TEST_F(FPresetListTest, BinaryRoundTripKeepsModifiablePresetsOnly)
{
    list->newSubList("not written");
    FMemoryStream stream;
    {
        FNewArchive out(&stream, true);
        ASSERT_TRUE(out.writeObject(list));
    }
    stream.seek(0, FStreamer::kSeekSet);
    FNewArchive in(&stream, false);
    CmObject* read = in.readObject("FPresetList");
    ASSERT_NE(nullptr, read);
    auto* back = static_cast<FPresetList*>(read);
    EXPECT_STREQ("L", back->getName().text());
    ASSERT_EQ(2, back->countPresets());
    EXPECT_STREQ("a", back->getPresetName(0));
    EXPECT_STREQ("A", textOf(back->getPresetObject(0)));
    EXPECT_STREQ("b", back->getPresetName(1));
    EXPECT_EQ(0, back->countSubLists());
    read->release();
}

TEST(FPresetListMergeTest, PresetsAppendWithRepeatsAndSubListsMergeByName)
{
    FPresetList target("T");
    target.addPreset(text("1"), "same", true, -1);
    target.newSubList("shared")->addPreset(text("t"), "t", true, -1);

    auto* source = new FPresetList("T");
    source->addPreset(text("2"), "same", true, -1);
    source->newSubList("shared")->addPreset(text("s"), "s", true, -1);
    source->newSubList("new");

    FPresetList::mergeList(&target, source);
    ASSERT_EQ(2, target.countPresets());
    EXPECT_STREQ("2", textOf(target.getPresetObject(1)));
    ASSERT_EQ(2, target.countSubLists());
    EXPECT_EQ(2, target.findSubList("shared")->countPresets());
    EXPECT_NE(nullptr, target.findSubList("new"));
    EXPECT_EQ(0, source->countPresets());
    EXPECT_EQ(0, source->countSubLists());
    source->release();
    // The handed-over presets live on in the target.
    EXPECT_STREQ("2", textOf(target.getPresetObject(1)));
}
