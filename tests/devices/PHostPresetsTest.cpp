/*
 * Checks a preset bank that keeps its presets as XML files in a folder, from storing and recalling
 * through to its attribute and binary forms. Tests store the state of a node, or a bare attribute
 * set, and then look at the files, the indexes and the node's choice value. Banks with the same id
 * share one folder list registered in the preset pool, and root banks hold it by reference. A test
 * must therefore drop its banks before it ends, because the tear-down expects an empty registry.
 */
#include "devices/PHostPresets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "archive/ArchiveBytes.h"
#include "archive/FNewArchive.h"
#include "archive/FPresetList.h"
#include "archive/FPresetPool.h"
#include "archive/SettingsFolder.h"
#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "core/FClassRegistry.h"
#include "devices/FAttribPreset.h"
#include "devices/PPresetChoiceValue.h"
#include "devices/PresetTestKit.h"
#include "io/FMemoryStream.h"

namespace fs = std::filesystem;
using archivetest::Bytes;
using archivetest::Ref;
using presettest::LevelNode;
using presettest::levelSet;

namespace {

// Adds bank helpers to SettingsFolderTest, whose settings folder is where the files checked here
// appear.
class PHostPresetsTest : public SettingsFolderTest
{
protected:
    // Runs once the test body has returned and its Ref locals are gone. A list still registered at
    // this point means that some bank kept its reference.
    void TearDown() override { EXPECT_EQ(FPresetPool::instance()->getFolderLists().getCount(), 0); }


    // A bank's folder is named after its id, not its display name: id "Synth" gives Presets/Synth
    // although the bank is called "Synth Presets". Sub-banks lie in folders below it.
    fs::path bankFolder(const char* id = "Synth") const { return settings / "Presets" / id; }

    // A bank over the folder list "Synth" and a node that uses it.
    Ref<PHostPresets> makeBank(const char* id = "Synth")
    {
        // The Ref takes over the reference from new, so nothing else has to release the bank. The
        // 7 is a storage type that tests look for again in sub-banks, copies of the attributes and
        // the binary form.
        return Ref<PHostPresets>(new PHostPresets("Synth Presets", id, 7));
    }

    // Stores the node's state at that level under the name.
    static bool storeLevel(PPresetBank* bank, LevelNode* node, int32 level, const char* name)
    {
        // The level stays on the node after storing, even when the bank refuses. Tests of a recall
        // therefore set another level first where a left-over value could pass for a restored one.
        node->level = level;
        return bank->storePreset(node, name);
    }

    // Uses up the caller's reference: the preset is released here, so pass the result of
    // getPresetObject directly or make this the last use of the pointer.
    static int32 levelOf(FAttributes* preset)
    {
        // Stays -1 for a null preset, and no test stores that level, so a missing preset cannot
        // look like a stored one.
        int32 level = -1;
        if (preset) {
            preset->getInt("Level", level);
            preset->release();
        }
        return level;
    }
};

}  // namespace

TEST_F(PHostPresetsTest, StoredPresetsAreFilesOfTheBanksFolder)
{
    Ref<PHostPresets> bank = makeBank();
    Ref<LevelNode> node(new LevelNode(bank.get()));
    EXPECT_TRUE(storeLevel(bank.get(), node.get(), 3, "Warm"));
    EXPECT_TRUE(storeLevel(bank.get(), node.get(), 7, "Bright"));
    EXPECT_TRUE(fs::exists(bankFolder() / "Warm.xml"));
    EXPECT_TRUE(fs::exists(bankFolder() / "Bright.xml"));
    ASSERT_EQ(bank->countPresets(), 2);
    // Index order follows the names, not the order of storing: "Warm" was stored first but comes
    // second.
    EXPECT_STREQ(bank->getPresetName(0), "Bright");
    EXPECT_STREQ(bank->getPresetName(1), "Warm");
    // getPresetObject hands over a reference. The class check has to come before levelOf, which
    // releases it.
    FAttributes* preset = bank->getPresetObject(1);
    ASSERT_NE(preset, nullptr);
    EXPECT_TRUE(preset->isA("FAttribPreset"));
    EXPECT_EQ(levelOf(preset), 3);
    EXPECT_EQ(bank->getStorageKind(), FPresetList::kFolder);
    EXPECT_STREQ(bank->getBankId(), "Synth");
    EXPECT_STREQ(bank->getBankName(), "Synth Presets");
    EXPECT_EQ(bank->getStorageType(), 7);
}

TEST_F(PHostPresetsTest, RecallRestoresTheNodeAndSetsItsChoice)
{
    Ref<PHostPresets> bank = makeBank();
    Ref<LevelNode> node(new LevelNode(bank.get()));
    storeLevel(bank.get(), node.get(), 3, "A");
    storeLevel(bank.get(), node.get(), 7, "B");
    // Storing "B" left 7 on the node. Clearing it makes sure that the 7 expected below comes from
    // the recall.
    node->level = 0;
    EXPECT_TRUE(bank->recallPreset(1, node.get()));
    EXPECT_EQ(node->level, 7);
    // A single recall notifies the node once before and once after, so both counters stand at 1.
    EXPECT_EQ(node->willCalls, 1);
    EXPECT_EQ(node->didCalls, 1);
    ASSERT_NE(node->getPresetChoice(), nullptr);
    // Recalling also moves the choice value, so what it shows agrees with the state just restored.
    EXPECT_EQ(node->getPresetChoice()->getValue(), 1);
    FString text;
    node->getPresetChoice()->getText(text);
    EXPECT_STREQ(text.text(), "B");
}

TEST_F(PHostPresetsTest, RecallRejectsBadIndexesAndMissingNodes)
{
    Ref<PHostPresets> bank = makeBank();
    Ref<LevelNode> node(new LevelNode(bank.get()));
    storeLevel(bank.get(), node.get(), 3, "A");
    node->level = 5;
    // The bank holds only "A" at index 0, so index 1 is already one past the end.
    EXPECT_FALSE(bank->recallPreset(1, node.get()));
    EXPECT_FALSE(bank->recallPreset(0, nullptr));
    // Index -1 is no error: the call succeeds but restores nothing, which is why the level stays 5
    // and the restore count stays 0.
    EXPECT_TRUE(bank->recallPreset(-1, node.get()));
    EXPECT_EQ(node->level, 5);
    EXPECT_EQ(node->restores, 0);
}

TEST_F(PHostPresetsTest, EditingTheChoiceRecallsThePreset)
{
    Ref<PHostPresets> bank = makeBank();
    Ref<LevelNode> node(new LevelNode(bank.get()));
    storeLevel(bank.get(), node.get(), 3, "A");
    storeLevel(bank.get(), node.get(), 7, "B");
    PPresetChoiceValue* choice = node->createPresetChoiceValue();
    ASSERT_NE(choice, nullptr);
    // A new choice starts at index 0, although the level stored last, 7, belongs to index 1. It is
    // not matched against the node's state.
    EXPECT_EQ(choice->getValue(), 0);
    // Editing is enough to change the node. No separate call to recallPreset is needed.
    choice->edit(1);
    EXPECT_EQ(node->level, 7);
    choice->edit(0);
    EXPECT_EQ(node->level, 3);
    // Out of range is limited to the last preset.
    choice->edit(40);
    EXPECT_EQ(choice->getValue(), 1);
    EXPECT_EQ(node->level, 7);
}

TEST_F(PHostPresetsTest, StoringFailsClearlyAndLeavesTheBankAsItWas)
{
    Ref<PHostPresets> bank = makeBank();
    Ref<LevelNode> node(new LevelNode(bank.get()));
    ASSERT_TRUE(storeLevel(bank.get(), node.get(), 3, "Warm"));
    // A taken name: the file is never overwritten, and the answer says so.
    EXPECT_FALSE(storeLevel(bank.get(), node.get(), 9, "Warm"));
    // Looks at the stored preset instead of the node, because the refused call has already set the
    // node's level to 9.
    EXPECT_EQ(levelOf(bank->getPresetObject(0)), 3);
    EXPECT_FALSE(bank->storePreset(nullptr, "Empty"));
    EXPECT_FALSE(bank->storePreset(node.get(), nullptr));
    EXPECT_FALSE(bank->storePreset(node.get(), ""));
    // The name becomes a file name, so one that leads out of the bank's folder has to be refused.
    EXPECT_FALSE(bank->storePreset(node.get(), "../Escape"));
    // Makes the node decline to give its state. The bank must then report failure without leaving
    // a file behind.
    node->refuseStore = true;
    EXPECT_FALSE(storeLevel(bank.get(), node.get(), 1, "Refused"));
    EXPECT_FALSE(fs::exists(bankFolder() / "Refused.xml"));
    // An object that is neither node nor attribute set stores nothing.
    Ref<CmString> text(new CmString("x"));
    EXPECT_FALSE(bank->storePreset(text.get(), "Text"));
    // None of the refused calls may add an entry, so only "Warm" is left.
    EXPECT_EQ(bank->countPresets(), 1);
}

TEST_F(PHostPresetsTest, AttributeSetsAreStoredAsTheyAre)
{
    Ref<PHostPresets> bank = makeBank();
    Ref<FAttributes> set(levelSet(4));
    ASSERT_TRUE(bank->storePreset(set.get(), "Plain"));
    // Back at 1, the test's own reference: the bank keeps none to the set it was given.
    EXPECT_EQ(set->getRefCount(), 1);
    FAttributes* preset = bank->getPresetObject(0);
    ASSERT_NE(preset, nullptr);
    // The class survives storing. A set passed in directly stays a plain FAttributes, while the
    // state taken from a node becomes an FAttribPreset.
    EXPECT_TRUE(preset->isA("FAttributes"));
    EXPECT_EQ(levelOf(preset), 4);
}

TEST_F(PHostPresetsTest, PresetsAreFoundByContent)
{
    Ref<PHostPresets> bank = makeBank();
    // The names P1 to P3 sort in the order they are stored, so level n ends up at index n - 1.
    for (int32 level : {1, 2, 3}) {
        Ref<FAttributes> set(levelSet(level));
        const std::string name = "P" + std::to_string(level);
        ASSERT_TRUE(bank->storePreset(set.get(), name.c_str()));
    }
    // A separate object with equal content, so a search that compared pointers would miss it.
    Ref<FAttributes> third(levelSet(3));
    EXPECT_EQ(bank->findPreset(third.get()), 2);
    EXPECT_STREQ(bank->findPresetName(third.get()), "P3");
    Ref<FAttributes> other(levelSet(9));
    EXPECT_EQ(bank->findPreset(other.get()), -1);
    EXPECT_EQ(bank->findPresetName(other.get()), nullptr);
    EXPECT_EQ(bank->findPreset(nullptr), -1);
    // The root's presets are numbered first, so for the root bank the global index equals its own
    // index.
    EXPECT_EQ(PPresetBank::findGlobalIndex(bank.get(), third.get()), 2);
}

TEST_F(PHostPresetsTest, RemovingDeletesTheFiles)
{
    Ref<PHostPresets> bank = makeBank();
    for (int32 level : {1, 2, 3}) {
        Ref<FAttributes> set(levelSet(level));
        const std::string name = "P" + std::to_string(level);
        ASSERT_TRUE(bank->storePreset(set.get(), name.c_str()));
    }
    // Later presets move up: P2 and P3 are now at indexes 0 and 1.
    EXPECT_TRUE(bank->removePreset(0));
    EXPECT_FALSE(fs::exists(bankFolder() / "P1.xml"));
    EXPECT_FALSE(bank->removePreset(5));
    EXPECT_EQ(bank->countPresets(), 2);

    CmLinkedList objects;
    // The list takes ownership of what is added, so the objects created inline below need no
    // release by the test.
    objects.setOwnership(CmContainer::kOwned);
    // With an empty list nothing is removed, and the answer is false.
    EXPECT_FALSE(bank->removePresets(objects));
    objects.add(levelSet(3));
    objects.add(levelSet(9));  // not in the bank: nothing to remove
    objects.add(new CmString("not a set"));
    // One match is enough for true. Only the set with level 3 equals a preset, and the other two
    // objects are passed over without making the call fail.
    EXPECT_TRUE(bank->removePresets(objects));
    EXPECT_FALSE(fs::exists(bankFolder() / "P3.xml"));
    ASSERT_EQ(bank->countPresets(), 1);
    EXPECT_STREQ(bank->getPresetName(0), "P2");

    Ref<FAttributes> newer(levelSet(20));
    // Replacing changes content and name in one step and keeps the count at 1. An index without a
    // preset is refused and adds nothing.
    EXPECT_TRUE(bank->replacePreset(0, newer.get(), "P2 new"));
    ASSERT_EQ(bank->countPresets(), 1);
    EXPECT_STREQ(bank->getPresetName(0), "P2 new");
    EXPECT_FALSE(bank->replacePreset(3, newer.get(), "Never"));
}

TEST_F(PHostPresetsTest, ChoicesFollowPresetsStoredAndRemovedBeforeThem)
{
    Ref<PHostPresets> bank = makeBank();
    Ref<LevelNode> node(new LevelNode(bank.get()));
    storeLevel(bank.get(), node.get(), 1, "M");
    storeLevel(bank.get(), node.get(), 2, "T");
    PPresetChoiceValue* choice = node->createPresetChoiceValue();
    ASSERT_NE(choice, nullptr);
    // Selects "T", at index 1 of M, T. From here on the choice has to follow that preset and not
    // the number.
    choice->edit(1);
    // A folder keeps its presets sorted: "A" lands before "T".
    storeLevel(bank.get(), node.get(), 3, "A");
    // The order is now A, M, T, so the same preset has moved from 1 to 2.
    EXPECT_EQ(choice->getValue(), 2);
    // "Z" sorts behind "T", so the selected index does not change.
    storeLevel(bank.get(), node.get(), 4, "Z");
    EXPECT_EQ(choice->getValue(), 2);
    // Removing "A" leaves M, T, Z and brings "T" back to index 1.
    EXPECT_TRUE(bank->removePreset(0));
    EXPECT_EQ(choice->getValue(), 1);
    FString text;
    choice->getText(text);
    EXPECT_STREQ(text.text(), "T");
    // Its own preset gone: the bank's current preset.
    EXPECT_TRUE(bank->removePreset(1));
    // M and Z remain, and the choice falls back to index 0, which is "M".
    EXPECT_EQ(choice->getValue(), 0);
}

TEST_F(PHostPresetsTest, SubBanksMirrorSubListsAndNumberOnFromTheRoot)
{
    Ref<PHostPresets> bank = makeBank();
    Ref<LevelNode> node(new LevelNode(bank.get()));
    storeLevel(bank.get(), node.get(), 1, "A");
    storeLevel(bank.get(), node.get(), 2, "B");
    // The parent holds the sub-bank, so the returned pointer is not released here.
    PPresetBank* pads = bank->newSubBank("Pads");
    ASSERT_NE(pads, nullptr);
    EXPECT_EQ(bank->countSubBanks(), 1);
    EXPECT_STREQ(pads->getBankName(), "Pads");
    // A sub-bank has its own name but answers with the id of its root, and it takes over the
    // root's storage type as well.
    EXPECT_STREQ(pads->getBankId(), "Synth");
    EXPECT_EQ(static_cast<PHostPresets*>(pads)->getStorageType(), 7);
    EXPECT_TRUE(storeLevel(pads, node.get(), 5, "Soft"));
    EXPECT_TRUE(fs::exists(bankFolder() / "Pads" / "Soft.xml"));
    // Numbering runs through the root's presets first: A is 0 and B is 1, so the first preset of
    // "Pads" is 2.
    EXPECT_EQ(PPresetBank::toGlobalIndex(pads, 0), 2);

    // Storing "Soft" left 5 on the node. Without this reset the check after the edit would pass
    // even if nothing were recalled.
    node->level = 0;
    PPresetChoiceValue* choice = node->createPresetChoiceValue();
    ASSERT_NE(choice, nullptr);
    // The node belongs to the root bank, yet its choice also reaches the sub-bank, because it
    // counts in global indexes.
    choice->edit(2);
    EXPECT_EQ(node->level, 5);
    FString text;
    choice->getText(text);
    EXPECT_STREQ(text.text(), "Soft");
}

TEST_F(PHostPresetsTest, BanksSurviveTheirListsAndASaveAndLoadOfThePool)
{
    {
        // The inner block limits the life of the bank. When it ends, the reference to the list
        // goes too, and what follows depends on the folder alone.
        Ref<PHostPresets> bank = makeBank();
        Ref<LevelNode> node(new LevelNode(bank.get()));
        storeLevel(bank.get(), node.get(), 1, "A");
        PPresetBank* pads = bank->newSubBank("Pads");
        ASSERT_NE(pads, nullptr);
        storeLevel(pads, node.get(), 5, "Soft");
        // Saving happens while the bank still holds its list, because the list leaves the registry
        // together with the last bank.
        FNPath presets((settings / "Presets").string().c_str(), FPath::kFolder);
        EXPECT_TRUE(FPresetPool::save(FPresetPool::instance(), presets));
    }
    // The last bank gave its list back: the next bank reads the folder anew.
    EXPECT_EQ(FPresetPool::instance()->getFolderLists().getCount(), 0);
    FNPath presets((settings / "Presets").string().c_str(), FPath::kFolder);
    FPresetPool::load(FPresetPool::instance(), presets);

    Ref<PHostPresets> bank = makeBank();
    // Presets of a sub-bank do not count towards the parent: "Soft" is missing here and is counted
    // by "Pads".
    ASSERT_EQ(bank->countPresets(), 1);
    EXPECT_STREQ(bank->getPresetName(0), "A");
    ASSERT_EQ(bank->countSubBanks(), 1);
    auto* pads = static_cast<PPresetBank*>(bank->getSubBank(0));
    EXPECT_STREQ(pads->getBankName(), "Pads");
    ASSERT_EQ(pads->countPresets(), 1);
    EXPECT_EQ(levelOf(pads->getPresetObject(0)), 5);
    Ref<LevelNode> node(new LevelNode(bank.get()));
    // recallPreset takes the sub-bank's own index 0, but the node's choice then shows 1, the
    // global index, as "A" comes before it.
    EXPECT_TRUE(pads->recallPreset(0, node.get()));
    EXPECT_EQ(node->level, 5);
    EXPECT_EQ(node->getPresetChoice()->getValue(), 1);
}

TEST_F(PHostPresetsTest, OnlyRootBanksHoldTheirList)
{
    Ref<PHostPresets> first = makeBank();
    ASSERT_NE(first->newSubBank("Pads"), nullptr);
    Ref<PHostPresets> second = makeBank();
    // The same id leads both banks to one list object, so a preset stored through one is visible
    // to the other.
    EXPECT_EQ(first->getList(), second->getList());
    CmLinkedList& registry = FPresetPool::instance()->getFolderLists();
    ASSERT_EQ(registry.getCount(), 1);
    // Two references for the two root banks. The sub-bank "Pads" adds none, so it must not release
    // one either.
    EXPECT_EQ(registry.at(0)->getRefCount(), 2);
    // A sub-bank taken out of its root and dropped gives nothing back.
    auto* pads = static_cast<PHostPresets*>(first->getSubBank(0));
    // Once removed, the sub-bank belongs to the test, which has to release it.
    ASSERT_TRUE(first->removeChild(pads));
    pads->release();
    EXPECT_EQ(registry.at(0)->getRefCount(), 2);
    // Drops one of the two root references. The list stays registered for the second bank, which
    // can still store.
    first.reset();
    ASSERT_EQ(registry.getCount(), 1);
    EXPECT_EQ(registry.at(0)->getRefCount(), 1);
    Ref<FAttributes> set(levelSet(1));
    EXPECT_TRUE(second->storePreset(set.get(), "Still"));
}

TEST_F(PHostPresetsTest, CopiesHoldTheirOwnReferenceToTheList)
{
    Ref<PHostPresets> bank = makeBank();
    Ref<PHostPresets> copy(static_cast<PHostPresets*>(bank->clone()));
    EXPECT_EQ(copy->getList(), bank->getList());
    EXPECT_STREQ(copy->getBankId(), "Synth");
    // The original goes first on purpose: the copy can only store afterwards if it holds a
    // reference to the list itself.
    bank.reset();
    Ref<FAttributes> set(levelSet(1));
    EXPECT_TRUE(copy->storePreset(set.get(), "Copy"));
}

TEST_F(PHostPresetsTest, PresetsThatAreNoAttributeSetsCannotBeRecalled)
{
    Ref<PHostPresets> bank = makeBank();
    // Adds straight to the list, because storePreset would refuse a string. The list takes it, so
    // the bank has to cope with an entry that is no attribute set.
    ASSERT_GE(bank->getList()->addPreset(new CmString("text"), "Text", true, -1), 0);
    ASSERT_EQ(bank->countPresets(), 1);
    // The entry is counted but not handed out as a preset, and recalling it fails for the same
    // reason.
    EXPECT_EQ(bank->getPresetObject(0), nullptr);
    Ref<LevelNode> node(new LevelNode(bank.get()));
    EXPECT_FALSE(bank->recallPreset(0, node.get()));
    EXPECT_FALSE(bank->applyPreset(nullptr, node.get()));
}

TEST_F(PHostPresetsTest, ABankWithoutListAnswersNothing)
{
    // A default-constructed bank has no list yet. Each call has to answer with null, zero, -1 or
    // false instead of reaching through the missing list.
    Ref<PHostPresets> bank(new PHostPresets);
    Ref<LevelNode> node(new LevelNode(bank.get()));
    Ref<FAttributes> set(levelSet(1));
    EXPECT_EQ(bank->getList(), nullptr);
    EXPECT_EQ(bank->countPresets(), 0);
    EXPECT_EQ(bank->getPresetName(0), nullptr);
    EXPECT_FALSE(bank->storePreset(set.get(), "x"));
    EXPECT_FALSE(bank->removePreset(0));
    EXPECT_EQ(bank->getPresetObject(0), nullptr);
    EXPECT_EQ(bank->findPreset(set.get()), -1);
    EXPECT_EQ(bank->newSubBank("Sub"), nullptr);
    EXPECT_FALSE(bank->recallPreset(0, node.get()));
    EXPECT_STREQ(bank->getBankId(), "");
    // Without a node nothing is applied.
    EXPECT_FALSE(bank->applyPreset(set.get(), nullptr));
}

TEST_F(PHostPresetsTest, StorageFacesMakeAndNameThePresetObject)
{
    Ref<PHostPresets> bank = makeBank();
    IPresetStorage* storage = nullptr;
    // An answer of 0 means success. Each interface obtained this way carries a reference, which is
    // given back at the end of the test.
    ASSERT_EQ(bank->queryInterface(IPresetStorage::iid.bytes(), reinterpret_cast<void**>(&storage)), 0);
    IPresetNameCallback* naming = nullptr;
    ASSERT_EQ(bank->queryInterface(IPresetNameCallback::iid.bytes(), reinterpret_cast<void**>(&naming)), 0);

    // This node has no bank, as building a preset object needs only the node's state.
    Ref<LevelNode> node(new LevelNode);
    node->level = 6;
    Ref<CmObject> made(storage->createPresetObject(node.get()));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isA("FAttribPreset"));
    EXPECT_EQ(static_cast<FAttributes*>(made.get())->getInt64("Level"), 6);
    node->refuseStore = true;
    // A node that refuses to store gives a null object, not an empty preset.
    EXPECT_EQ(storage->createPresetObject(node.get()), nullptr);

    Ref<FAttributes> set(levelSet(2));
    Ref<CmObject> same(storage->createPresetObject(set.get()));
    // An attribute set is passed through as the same object. Both Refs release it later, so the
    // call must return an added reference.
    EXPECT_EQ(same.get(), set.get());
    Ref<CmString> text(new CmString("x"));
    EXPECT_EQ(storage->createPresetObject(text.get()), nullptr);
    EXPECT_EQ(storage->createPresetObject(nullptr), nullptr);
    // Applying through this interface is declined even with a valid node and set. Recalling goes
    // through the bank.
    EXPECT_FALSE(storage->applyPresetObject(node.get(), set.get()));

    FString name("unchanged");
    // False tells the caller that no name was supplied, and the string passed in stays as it was.
    EXPECT_FALSE(naming->getPresetName(node.get(), name));
    EXPECT_STREQ(name.text(), "unchanged");
    storage->release();
    naming->release();
}

TEST_F(PHostPresetsTest, AttributeFormRebuildsTheSubBanks)
{
    {
        // This bank stays alive during the restore below, so both banks work on the same folder
        // list.
        Ref<PHostPresets> bank = makeBank();
        ASSERT_NE(bank->newSubBank("Pads"), nullptr);
        Ref<FAttributes> set(levelSet(1));
        ASSERT_TRUE(static_cast<PPresetBank*>(bank->getSubBank(0))->storePreset(set.get(), "Soft"));
        Ref<FAttributes> stored(new FAttributes);
        ASSERT_TRUE(bank->storeAttributes(*stored));
        EXPECT_STREQ(stored->getString("Bank Name"), "Synth Presets");
        EXPECT_EQ(stored->getInt64("Storage Type"), 7);
        EXPECT_STREQ(stored->getString("Bank ID"), "Synth");

        // Created by class name, as when reading stored objects. The new bank gets its name, type
        // and id only from restoreAttributes.
        Ref<PHostPresets> restored(static_cast<PHostPresets*>(FClassRegistry::instance()->createInstance("PHostPresets")));
        ASSERT_NE(restored, nullptr);
        ASSERT_TRUE(restored->restoreAttributes(*stored));
        EXPECT_STREQ(restored->getBankName(), "Synth Presets");
        EXPECT_EQ(restored->getStorageType(), 7);
        EXPECT_STREQ(restored->getBankId(), "Synth");
        ASSERT_EQ(restored->countSubBanks(), 1);
        EXPECT_EQ(static_cast<PPresetBank*>(restored->getSubBank(0))->countPresets(), 1);
        // Restoring again does not double the sub-banks.
        ASSERT_TRUE(restored->restoreAttributes(*stored));
        EXPECT_EQ(restored->countSubBanks(), 1);
    }
    // Missing keys: an empty bank id, the storage type as it was.
    Ref<PHostPresets> bare(new PHostPresets);
    Ref<FAttributes> empty(new FAttributes);
    EXPECT_TRUE(bare->restoreAttributes(*empty));
    EXPECT_STREQ(bare->getBankId(), "");
    // The default constructor leaves the type at 0, and a missing key does not touch it.
    EXPECT_EQ(bare->getStorageType(), 0);
    EXPECT_EQ(bare->getList(), nullptr);
}

namespace {

// Builds the expected bytes by hand, without the bank's own writer, so a change of layout shows
// up. Each text is preceded by its length including the closing zero: "Synth" is written as 6 and
// six bytes. With "Synth Presets" the whole form has 4 + 4 + 14 + 4 + 4 + 6 = 36 bytes.
Bytes bankBytes(int32 version, const char* name, int32 type, const char* id)
{
    FMemoryStream stream;
    stream.writeInt32(version);
    stream.writeInt32(static_cast<int32>(std::strlen(name) + 1));
    stream.write(name, static_cast<int32>(std::strlen(name) + 1), nullptr);
    stream.writeInt32(type);
    stream.writeInt32(static_cast<int32>(std::strlen(id) + 1));
    stream.write(id, static_cast<int32>(std::strlen(id) + 1), nullptr);
    return archivetest::contentOf(stream);
}

// Passes on the bank's own answer, so tests can check refusals as well as successful reads.
bool readBank(PHostPresets& bank, const Bytes& bytes)
{
    archivetest::Reader reader(bytes);
    return bank.readArchive(*reader);
}

}  // namespace

TEST_F(PHostPresetsTest, BinaryFormIsVersionNameTypeAndId)
{
    Ref<PHostPresets> bank = makeBank();
    FMemoryStream stream;
    {
        // The archive ends with the inner block, before the stream's content is compared.
        FNewArchive archive(&stream, true);
        ASSERT_TRUE(bank->writeArchive(archive));
    }
    EXPECT_EQ(archivetest::contentOf(stream), bankBytes(0, "Synth Presets", 7, "Synth"));

    Ref<PHostPresets> read(new PHostPresets);
    ASSERT_TRUE(readBank(*read, bankBytes(0, "Synth Presets", 7, "Synth")));
    EXPECT_STREQ(read->getBankName(), "Synth Presets");
    EXPECT_EQ(read->getStorageType(), 7);
    EXPECT_STREQ(read->getBankId(), "Synth");
}

TEST_F(PHostPresetsTest, BinaryFormsOfLaterVersionsAreRefused)
{
    Ref<PHostPresets> bank(new PHostPresets);
    // 100 is the highest version accepted: 101 and the negative -1 are refused, while 100 is read
    // below.
    EXPECT_FALSE(readBank(*bank, bankBytes(101, "Later", 1, "Later")));
    // A refused read must not leave part of the data in the bank, and the same bank can still read
    // a good form later.
    EXPECT_STREQ(bank->getBankId(), "");
    EXPECT_FALSE(readBank(*bank, bankBytes(-1, "Later", 1, "Later")));
    EXPECT_TRUE(readBank(*bank, bankBytes(100, "Known", 1, "Known")));
    EXPECT_STREQ(bank->getBankId(), "Known");
    // Cut short after the name.
    Bytes cut = bankBytes(0, "Cut", 3, "Cut");
    // Keeps 12 bytes: the version, the length of the name and the four bytes of "Cut" with its
    // closing zero. The type is then missing, and reading must fail.
    cut.resize(4 + 4 + 4);
    Ref<PHostPresets> other(new PHostPresets);
    EXPECT_FALSE(readBank(*other, cut));
}

// Needs no fixture, because no bank or folder is involved.
TEST(FAttribPresetTest, CopiesAreDevicePresets)
{
    Ref<FAttribPreset> preset(new FAttribPreset);
    preset->setInt("Level", 3);
    Ref<CmObject> copy(preset->clone());
    // The copy is made through the base interface and must still be an FAttribPreset, not just a
    // plain attribute set.
    ASSERT_TRUE(copy->isA("FAttribPreset"));
    EXPECT_EQ(static_cast<FAttributes*>(copy.get())->getInt64("Level"), 3);
    Ref<CmObject> made(FClassRegistry::instance()->createInstance("FAttribPreset"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf("FAttributes"));
    // The pool checks classes by name, so it has to admit the one that banks use for the state of
    // a node.
    EXPECT_TRUE(FPresetPool::isObjectClassAllowed("FAttribPreset"));
}
