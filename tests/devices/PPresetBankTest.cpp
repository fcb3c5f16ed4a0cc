/*
 * Checks how the presets of a tree of banks are numbered: a bank's own presets come first, then
 * those of its sub-banks in child order, so one global index names one preset. The fixture builds
 * a small tree, and the tests convert between global indexes and pairs of bank and local index, in
 * both directions. Further tests cover change notices announced through the root, the answers of a
 * bank without optional features, and a recall that ends in a device node's preset choice.
 */
#include "devices/PPresetBank.h"

#include <gtest/gtest.h>

#include "archive/ArchiveBytes.h"
#include "containers/CmLinkedList.h"
#include "core/FClassRegistry.h"
#include "devices/PPresetChoiceValue.h"
#include "devices/PresetTestKit.h"

using archivetest::Ref;
using presettest::NameBank;

namespace {

// Root (A, B) with the sub-banks S1 (C, D) and S2 (E).
class PresetNumberingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Global indexes that result: A 0, B 1, C 2, D 3, E 4.
        root.reset(new NameBank("Root", {"A", "B"}));
        s1 = new NameBank("S1", {"C", "D"}, root.get());
        s2 = new NameBank("S2", {"E"}, root.get());
    }

    Ref<NameBank> root;
    NameBank* s1 = nullptr;
    NameBank* s2 = nullptr;
};

// Counts the changes of a bank and records the change hint seen with each.
class HintRecorder : public CmObject
{
    CM_CLASS(HintRecorder, CmObject)

public:
    void update(CmObject* changedObject, int32 message) override
    {
        // The class check is what makes the static_cast below valid.
        if (message != 1 || !changedObject->isKindOf("PPresetBank"))
            return;
        ++changes;
        // The hint has to be read during the update, because the bank answers 0 and 0 again once
        // the notification is over.
        static_cast<PPresetBank*>(changedObject)->getChangeHint(position, delta);
    }
    int32 changes = 0;
    int32 position = 0;
    int32 delta = 0;
};

CmObject* HintRecorder::clone() const
{
    return new HintRecorder(*this);
}

}  // namespace

TEST_F(PresetNumberingTest, PresetsAreNumberedInPreOrder)
{
    struct Case
    {
        int32 global;
        const char* bank;
        int32 local;
        const char* name;
    };
    const Case cases[] = {{0, "Root", 0, "A"}, {1, "Root", 1, "B"}, {2, "S1", 0, "C"},
                          {3, "S1", 1, "D"},   {4, "S2", 0, "E"}};
    for (const Case& c : cases) {
        // No case expects -1, so a lookup that leaves the local index unwritten shows up.
        int32 local = -1;
        PPresetBank* bank = PPresetBank::findBankOfGlobalIndex(root.get(), c.global, local);
        ASSERT_NE(bank, nullptr) << c.global;
        EXPECT_STREQ(bank->getBankName(), c.bank) << c.global;
        EXPECT_EQ(local, c.local) << c.global;
        EXPECT_STREQ(bank->getPresetName(local), c.name);
        EXPECT_EQ(PPresetBank::toGlobalIndex(bank, local), c.global);
    }
    EXPECT_EQ(PPresetBank::countAllPresets(root.get()), 5);
    // Counting from S1 covers its own subtree alone, here C and D.
    EXPECT_EQ(PPresetBank::countAllPresets(s1), 2);
}

TEST_F(PresetNumberingTest, OffsetsFollowTheBanksBefore)
{
    EXPECT_EQ(PPresetBank::getGlobalOffset(root.get()), 0);
    EXPECT_EQ(PPresetBank::getGlobalOffset(s1), 2);
    EXPECT_EQ(PPresetBank::getGlobalOffset(s2), 4);
    // Nested a level deeper: below S1's own presets.
    auto* deep = new NameBank("Deep", {"F", "G"}, s1);
    EXPECT_EQ(PPresetBank::getGlobalOffset(deep), 4);
    // Deep's two presets come before S2, which moves from 4 to 6.
    EXPECT_EQ(PPresetBank::getGlobalOffset(s2), 6);
    int32 local = -1;
    // Index 5 less Deep's offset 4 leaves local index 1, the preset G.
    EXPECT_EQ(PPresetBank::findBankOfGlobalIndex(root.get(), 5, local), deep);
    EXPECT_EQ(local, 1);
}

TEST_F(PresetNumberingTest, IndexesOutsideTheTreeAreRejected)
{
    // A failed lookup must leave the caller's variable as it was, so 77 has to survive all three
    // calls.
    int32 local = 77;
    EXPECT_EQ(PPresetBank::findBankOfGlobalIndex(root.get(), 5, local), nullptr);
    EXPECT_EQ(PPresetBank::findBankOfGlobalIndex(root.get(), -1, local), nullptr);
    EXPECT_EQ(PPresetBank::findBankOfGlobalIndex(nullptr, 0, local), nullptr);
    EXPECT_EQ(local, 77);
    // S1 has the local indexes 0 and 1. Index 2 is refused rather than carried on into S2,
    // although global index 4 exists.
    EXPECT_EQ(PPresetBank::toGlobalIndex(s1, 2), -1);
    EXPECT_EQ(PPresetBank::toGlobalIndex(s1, -1), -1);
    EXPECT_EQ(PPresetBank::toGlobalIndex(nullptr, 0), -1);
}

TEST_F(PresetNumberingTest, ChildrenThatAreNoBanksAreSkipped)
{
    // Inserted in front of the banks, so that counting, offsets and lookup all have to pass it.
    root->insertChild(new FNode("Plain", root.get()), 0);
    EXPECT_EQ(PPresetBank::countAllPresets(root.get()), 5);
    EXPECT_EQ(PPresetBank::getGlobalOffset(s2), 4);
    int32 local = -1;
    EXPECT_EQ(PPresetBank::findBankOfGlobalIndex(root.get(), 2, local), s1);
}

TEST_F(PresetNumberingTest, ChangesAreAnnouncedFromTheRootWithTheirHint)
{
    Ref<HintRecorder> recorder(new HintRecorder);
    root->addDependent(recorder.get());
    // S2 sends the notice, but the recorder depends on the root, so one change must arrive there.
    PPresetBank::notifyPresetsChanged(s2, 4, -1);
    EXPECT_EQ(recorder->changes, 1);
    EXPECT_EQ(recorder->position, 4);
    EXPECT_EQ(recorder->delta, -1);
    // Starting from 9 proves that getChangeHint writes zeros outside a notification and does not
    // just leave its arguments alone.
    int32 position = 9;
    int32 delta = 9;
    root->getChangeHint(position, delta);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(delta, 0);
    root->removeDependent(recorder.get());
}

TEST_F(PresetNumberingTest, BaseBankAnswersForMissingFeatures)
{
    EXPECT_EQ(root->getBankId(), nullptr);
    Ref<FAttributes> set(presettest::levelSet(1));
    EXPECT_FALSE(root->storePreset(set.get(), "x"));
    EXPECT_FALSE(root->removePreset(0));
    EXPECT_EQ(root->getPresetObject(0), nullptr);
    EXPECT_EQ(root->findPreset(root.get()), -1);
    EXPECT_EQ(root->newSubBank("New"), nullptr);
    EXPECT_FALSE(root->canAddFolders());
    // Renaming a bank that may not be renamed changes nothing but answers true.
    EXPECT_TRUE(root->renameBank("Other"));
    EXPECT_STREQ(root->getBankName(), "Root");
    EXPECT_EQ(root->countSubBanks(), 2);
    EXPECT_EQ(root->getSubBank(1), s2);
}

TEST_F(PresetNumberingTest, RecallWithANegativeIndexDoesNothing)
{
    Ref<presettest::LevelNode> node(new presettest::LevelNode(root.get()));
    // A negative index counts as success, yet the node is not asked and gets no choice value.
    EXPECT_TRUE(root->recallPreset(-1, node.get()));
    EXPECT_EQ(node->willCalls, 0);
    EXPECT_EQ(node->getPresetChoice(), nullptr);
}

TEST_F(PresetNumberingTest, RecallSetsTheNodesChoiceToTheGlobalIndex)
{
    Ref<presettest::LevelNode> node(new presettest::LevelNode(root.get()));
    EXPECT_TRUE(s1->recallPreset(1, node.get()));
    ASSERT_NE(node->getPresetChoice(), nullptr);
    // Local index 1 plus S1's offset 2 gives 3.
    EXPECT_EQ(node->getPresetChoice()->getValue(), 3);
}

TEST_F(PresetNumberingTest, WillAndDidRecallNeedANode)
{
    Ref<presettest::LevelNode> node(new presettest::LevelNode);
    EXPECT_FALSE(root->willRecallPreset(0, nullptr, nullptr));
    EXPECT_FALSE(root->didRecallPreset(0, nullptr, nullptr));
    EXPECT_TRUE(root->willRecallPreset(0, node.get(), nullptr));
    EXPECT_TRUE(root->didRecallPreset(0, node.get(), nullptr));
    // The calls without a node answered false; the two with a node reached it once each.
    EXPECT_EQ(node->willCalls, 1);
    EXPECT_EQ(node->didCalls, 1);
}

TEST(PresetBankClassTest, IsRegisteredWithoutFactory)
{
    FClass* record = FClassRegistry::instance()->findClass("PPresetBank");
    ASSERT_NE(record, nullptr);
    // The class can be looked up by name, but its record makes no object.
    EXPECT_EQ(record->createInstance(), nullptr);
}
