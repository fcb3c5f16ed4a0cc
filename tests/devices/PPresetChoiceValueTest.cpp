/*
 * Checks the value that holds a device node's current preset as a global index into the node's
 * bank tree. The fixture lets the node create the value, and a counter attached as a dependent
 * shows which operations announce a change. The tests cover limiting to the valid range, the text
 * shown for an index, the shift of the index when presets are inserted or removed, rebinding to
 * another bank or losing it, renaming through the text, and copies. The current preset must be set
 * on the bank before the node makes its value, since the value starts from it.
 */
#include "devices/PPresetChoiceValue.h"

#include <gtest/gtest.h>

#include "archive/ArchiveBytes.h"
#include "core/FClassRegistry.h"
#include "devices/PresetTestKit.h"

using archivetest::Ref;
using presettest::LevelNode;
using presettest::NameBank;

namespace {

// Counts the changes a value announces.
class ChangeCounter : public CmObject
{
    CM_CLASS(ChangeCounter, CmObject)

public:
    void update(CmObject*, int32 message) override
    {
        if (message == 1)
            ++changes;
    }
    int32 changes = 0;
};

CmObject* ChangeCounter::clone() const
{
    return new ChangeCounter(*this);
}

std::vector<std::string> tenNames()
{
    return {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"};
}

class PresetChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bank.reset(new NameBank("Root", tenNames()));
        // Differs from 0 and from the 5 used in the shifting cases, so a fallback to the bank's
        // current preset can be told from other results.
        bank->current = 8;
        node.reset(new LevelNode(bank.get()));
        choice = node->createPresetChoiceValue();
        ASSERT_NE(choice, nullptr);
        choice->setImmediate(true);
        // The counter is a plain member without a Ref, so TearDown takes it off the value while
        // both still exist.
        choice->addDependent(&counter);
    }
    void TearDown() override { choice->removeDependent(&counter); }

    std::string text() const
    {
        // The preset text tells three outcomes apart: a name was written, an empty text was
        // written, or nothing was written.
        FString out("untouched");
        choice->getText(out);
        return out.text();
    }

    ChangeCounter counter;
    Ref<NameBank> bank;
    Ref<LevelNode> node;
    // Not released here: the node keeps the value and returns the same one on later calls.
    PPresetChoiceValue* choice = nullptr;
};

}  // namespace

TEST_F(PresetChoiceTest, StartsAtTheBanksCurrentPreset)
{
    EXPECT_EQ(choice->getValue(), 8);
    EXPECT_EQ(choice->getMin(), 0);
    EXPECT_EQ(choice->getMax(), 9);
    EXPECT_EQ(choice->getKind(), 4);
    EXPECT_TRUE(choice->isDiscrete());
    EXPECT_EQ(choice->getNumberType(), 1);
    EXPECT_EQ(choice->getNode(), node.get());
    EXPECT_EQ(choice->getBank(), bank.get());
    EXPECT_EQ(text(), "P8");
    // The node keeps one value.
    EXPECT_EQ(node->createPresetChoiceValue(), choice);
}

TEST_F(PresetChoiceTest, SettingIsLimitedAndAnnouncedOnlyOnChange)
{
    struct Case
    {
        int32 set;
        int32 expected;
        int32 changes;
    };
    // The changes column is a running total. From 8, setting 3 gives 1 and repeating it adds none;
    // -4 is limited to 0 and gives 2; 99 is limited to 9 and gives 3; 9 is then no change.
    const Case cases[] = {{3, 3, 1}, {3, 3, 1}, {-4, 0, 2}, {99, 9, 3}, {9, 9, 3}};
    for (const Case& c : cases) {
        choice->setValue(c.set);
        EXPECT_EQ(choice->getValue(), c.expected) << c.set;
        EXPECT_EQ(counter.changes, c.changes) << c.set;
    }
}

TEST_F(PresetChoiceTest, TextIsThePresetNameUnlessADisplayTextIsSet)
{
    choice->setValue(2);
    EXPECT_EQ(text(), "P2");
    choice->setDisplayText("Edited");
    EXPECT_EQ(text(), "Edited");
    // Setting the index it already has is no change, so the display text stays; the move to 4
    // below drops it.
    choice->setValue(2);
    EXPECT_EQ(text(), "Edited");
    choice->setValue(4);
    EXPECT_EQ(text(), "P4");
    choice->setDisplayText(nullptr);
    EXPECT_EQ(choice->getDisplayText().text(), std::string());
}

TEST_F(PresetChoiceTest, TextBeyondTheTreeLeavesTheCallersText)
{
    choice->setValue(9);
    // The bank shrinks without a notice, so the value still holds 9 while only 0 to 4 exist.
    bank->names.resize(5);
    EXPECT_EQ(text(), "untouched");
    // With no presets at all the text is written as empty, unlike the index beyond the end above.
    bank->names.clear();
    EXPECT_EQ(text(), "");
}

TEST_F(PresetChoiceTest, FollowsInsertionsAndRemovals)
{
    struct Case
    {
        int32 position;
        int32 delta;
        int32 expected;
    };
    // Index 5 before each change; the bank's current preset is 8.
    const Case cases[] = {
        {3, 2, 7},    // inserted before: moves along
        {4, -3, 8},   // its own preset removed: the bank's current one
        {1, -2, 3},   // removed before: moves back
        {6, 1, 5},    // inserted after: stays
        {6, -2, 5},   // removed after: stays
        {5, 1, 6},    // inserted at its place: moves along
        {5, -1, 8},   // exactly its preset removed
        {3, 0, 5},    // no count: nothing, not even a change
    };
    for (const Case& c : cases) {
        choice->setValue(5);
        // Read after the value is put back to 5, so that this step does not count towards the
        // case.
        const int32 before = counter.changes;
        // Only the notice is sent; the bank keeps its ten names, so index 8 stays valid. A removal
        // covers as many indexes as its count, starting at the position: {4, -3} takes 4, 5 and 6
        // and so hits 5, while {1, -2} takes 1 and 2 and moves 5 back to 3.
        PPresetBank::notifyPresetsChanged(bank.get(), c.position, c.delta);
        EXPECT_EQ(choice->getValue(), c.expected) << c.position << " " << c.delta;
        // A notice with a count is passed on as one change even where the value stays at 5.
        EXPECT_EQ(counter.changes - before, c.delta == 0 ? 0 : 1) << c.position << " " << c.delta;
    }
}

TEST_F(PresetChoiceTest, ChangesAnnouncedBySubBanksReachTheValue)
{
    auto* sub = new NameBank("Sub", {"S0", "S1"}, bank.get());
    // The root holds 0 to 9, so the sub-bank starts at 10 and S1 is 11.
    choice->setValue(11);
    EXPECT_EQ(text(), "S1");
    // An insertion at 10 lies before 11 and moves the value to 12.
    PPresetBank::notifyPresetsChanged(sub, PPresetBank::toGlobalIndex(sub, 0), 1);
    EXPECT_EQ(choice->getValue(), 12);
}

TEST_F(PresetChoiceTest, ForgetsABankThatDies)
{
    Ref<NameBank> other(new NameBank("Other", {"O0", "O1"}));
    ASSERT_TRUE(choice->setBank(other.get(), 1));
    EXPECT_EQ(choice->getValue(), 1);
    EXPECT_EQ(text(), "O1");
    // The old bank no longer moves the value.
    PPresetBank::notifyPresetsChanged(bank.get(), 0, 3);
    // Had the old bank's notice still counted, three presets inserted at 0 would have moved the
    // value to 4.
    EXPECT_EQ(choice->getValue(), 1);
    // This destroys the bank although the value is bound to it: the binding does not keep a bank
    // alive, and the value must drop its pointer.
    other.reset();
    EXPECT_EQ(choice->getBank(), nullptr);
    EXPECT_EQ(choice->getMax(), 0);
    EXPECT_EQ(text(), "");
    choice->setText("Renamed");  // nothing to rename
}

TEST_F(PresetChoiceTest, BindingNeedsANodeAndABank)
{
    EXPECT_FALSE(choice->setBank(nullptr, 0));
    EXPECT_EQ(choice->getBank(), bank.get());
    Ref<PPresetChoiceValue> unbound(new PPresetChoiceValue);
    EXPECT_FALSE(unbound->setBank(bank.get(), 0));
    EXPECT_EQ(unbound->getBank(), nullptr);
    EXPECT_EQ(unbound->getMax(), 0);
    // Without a bank the range is 0 to 0, so 3 is limited to 0.
    unbound->setValue(3);
    EXPECT_EQ(unbound->getValue(), 0);
}

TEST_F(PresetChoiceTest, RenamesThroughItsTextWhenTheBankAllows)
{
    choice->setValue(1);
    const int32 before = counter.changes;
    choice->setText("Lead");
    // The bank does not allow renaming yet, so neither the name nor the change count may move.
    EXPECT_EQ(bank->names[1], "P1");
    EXPECT_EQ(counter.changes, before);
    bank->renamable = true;
    choice->setText("Lead");
    EXPECT_EQ(bank->names[1], "Lead");
    EXPECT_EQ(text(), "Lead");
    EXPECT_EQ(counter.changes, before + 1);
}

TEST_F(PresetChoiceTest, EditingTellsTheNodeWhichRecallsThroughTheBank)
{
    // The name bank stores nothing: a recall only moves the choice, and the
    // value already holds the edited index.
    choice->edit(6);
    EXPECT_EQ(choice->getValue(), 6);
}

TEST_F(PresetChoiceTest, CopiesShareTheBindingButDoNotFollowTheBank)
{
    choice->setValue(4);
    choice->setDisplayText("Shown");
    Ref<PPresetChoiceValue> copy(static_cast<PPresetChoiceValue*>(choice->clone()));
    EXPECT_EQ(copy->getValue(), 4);
    EXPECT_EQ(copy->getNode(), node.get());
    EXPECT_EQ(copy->getBank(), bank.get());
    EXPECT_STREQ(copy->getDisplayText().text(), "Shown");
    // Two presets inserted at 0 move the original from 4 to 6; the copy is bound to the same bank
    // but gets no notice.
    PPresetBank::notifyPresetsChanged(bank.get(), 0, 2);
    EXPECT_EQ(choice->getValue(), 6);
    EXPECT_EQ(copy->getValue(), 4);
}

TEST(PresetChoiceClassTest, FactoryMakesAnUnboundValue)
{
    Ref<CmObject> made(FClassRegistry::instance()->createInstance("PPresetChoiceValue"));
    ASSERT_NE(made, nullptr);
    auto* value = static_cast<PPresetChoiceValue*>(made.get());
    EXPECT_EQ(value->getBank(), nullptr);
    EXPECT_EQ(value->getNode(), nullptr);
    EXPECT_EQ(value->getKind(), 4);
    FString text("x");
    value->getText(text);
    EXPECT_STREQ(text.text(), "");
}
