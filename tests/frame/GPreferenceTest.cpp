// Preference objects: identifiers, the values each kind starts with, the
// settings place (defaults written only when absent, store and restore,
// through a callback when bound), presets' attributes and the command step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FClassRegistry.h"
#include "frame/GPreference.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "io/FNPath.h"

namespace {

// Settings group of these tests, removed before and after each one so that a stored value does not
// reach the next.
constexpr const char* kGroup = "GPreferenceTest";

class GPreferenceTest : public ::testing::Test
{
protected:
    void SetUp() override { FDefaultPool::instance()->removeGroup(kGroup, 0); }
    void TearDown() override { FDefaultPool::instance()->removeGroup(kGroup, 0); }
    // The group is looked up at each call and created if absent, so no test holds a pointer across
    // a removal.
    static FDefaults* group() { return FDefaultPool::instance()->getGroup(kGroup, 0, true); }
};

// A piece of program state behind a callback, with a log of the modes.
struct Program
{
    int32 state = 0;
    // One entry per callback call, in order, which lets a test check the sequence of reads and
    // writes as well as the result.
    std::vector<int32> modes;
    GPreferenceCallback callback()
    {
        // Mode 0 copies the program's state into the value; any other mode copies the value into
        // the program. The lambda holds this, so the Program must stay in place and outlive the
        // preference. It uses setValue because an edit of the live value would act on the program
        // again.
        return [this](UValue* value, int32 mode) {
            modes.push_back(mode);
            if (mode == 0)
                value->setValue(state);
            else
                state = value->getValue();
        };
    }
};

}  // namespace

TEST_F(GPreferenceTest, IdentifierIsGroupFollowedByKey)
{
    struct Case
    {
        const char* group;
        const char* key;
        bool has;
        const char* identifier;
    };
    // An empty group leaves the key alone as the identifier, while an empty key means no
    // identifier even when a group is given.
    const Case cases[] = {
        {"GApplication", "Knob Mode", true, "GApplicationKnob Mode"},
        {"", "GApplication - AutosaveOnOff", true, "GApplication - AutosaveOnOff"},
        {"GApplication", "", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.identifier);
        GPreference preference("p");
        preference.setDefaultsKey(c.group, c.key);
        // Starts as "x" so that the last case proves the text is emptied when there is no
        // identifier.
        FString identifier("x");
        EXPECT_EQ(preference.getIdentifier(identifier), c.has);
        EXPECT_STREQ(identifier.text(), c.identifier);
    }
}

TEST_F(GPreferenceTest, ClassesAreCreatedByName)
{
    for (const char* name : {"GPreference", "GPreferenceValue", "GPrefBoolValue", "GPathPreference"})
    {
        SCOPED_TRACE(name);
        CmObject* object = FClassRegistry::instance()->createInstance(name);
        ASSERT_NE(object, nullptr);
        // The kind test accepts base classes too, so a GPrefBoolValue answers to GPreference and
        // to GModel.
        EXPECT_TRUE(object->isKindOf("GPreference"));
        EXPECT_TRUE(object->isKindOf("GModel"));
        object->release();
    }
}

TEST_F(GPreferenceTest, ValuesMadeByKind)
{
    struct Case
    {
        int32 kind;
        const char* className;
        int32 max;
    };
    // What a null value turns into: a plain UValue up to 1 for switches and actions, a
    // UStringValue for text and passwords, and a UIntValue up to 1000 for the others.
    const Case cases[] = {
        {GPreferenceValue::kOnOff, "UValue", 1},       {GPreferenceValue::kText, "UStringValue", 1},
        {GPreferenceValue::kChoice, "UIntValue", 1000}, {GPreferenceValue::kNumber, "UIntValue", 1000},
        {GPreferenceValue::kRange, "UIntValue", 1000},  {GPreferenceValue::kFramedSlider, "UIntValue", 1000},
        {GPreferenceValue::kAction, "UValue", 1},       {GPreferenceValue::kPassword, "UStringValue", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        auto* preference = new GPreferenceValue(c.kind, "Name", nullptr);
        ASSERT_NE(preference->getValue(), nullptr);
        EXPECT_STREQ(preference->getValue()->getClassName(), c.className);
        EXPECT_EQ(preference->getValue()->getMax(), c.max);
        EXPECT_STREQ(preference->getDefaultValue()->getClassName(), c.className);
        // The default value carries its own tag and has the preference as controller, so an edit
        // of it can be told from an edit of the live value.
        EXPECT_EQ(preference->getDefaultValue()->getTag(), GPreferenceValue::kDefaultTag);
        EXPECT_EQ(preference->getDefaultValue()->getController(), preference);
        if (c.kind == GPreferenceValue::kText)
        {
            // A text preference without a value of its own starts with its name as the text.
            EXPECT_STREQ(static_cast<UStringValue*>(preference->getValue())->getString().text(), "Name");
        }
        EXPECT_TRUE(preference->isLeaf());
        preference->release();
    }
}

TEST_F(GPreferenceTest, TheDefaultIsTheProgramsStateAtConstruction)
{
    Program program;
    // The state is set before construction because the constructor reads it through the callback:
    // 7 ends up in both the live and the default value.
    program.state = 7;
    auto* preference = new GPreferenceValue(GPreferenceValue::kNumber, "Count", program.callback(), 3, nullptr);
    EXPECT_EQ(preference->getValue()->getValue(), 7);
    EXPECT_EQ(preference->getDefaultValue()->getValue(), 7);
    EXPECT_EQ(preference->getValue()->getTag(), 3);
    // A user edit of the live value puts it into effect.
    preference->getValue()->edit(9);
    EXPECT_EQ(program.state, 9);
    // An edit of the default is copied without acting on the program.
    preference->getDefaultValue()->edit(4);
    EXPECT_EQ(preference->getValue()->getValue(), 4);
    EXPECT_EQ(program.state, 9);
    // Copying the default brings over its number but not its tag; the live value keeps the 3 given
    // at construction.
    EXPECT_EQ(preference->getValue()->getTag(), 3);
    preference->release();
}

TEST_F(GPreferenceTest, DefaultsAreWrittenOnlyWhenAbsent)
{
    group()->setInt("Stored", 5);
    auto* stored = new GPreferenceValue(GPreferenceValue::kNumber, "Stored", new UIntValue(0, 10));
    // The live value must differ from the stored 5 before the key is set, or an overwrite would go
    // unnoticed.
    stored->getValue()->setValue(2);
    stored->setDefaultsKey(kGroup, "Stored");
    EXPECT_EQ(group()->getInt64("Stored"), 5);

    auto* fresh = new GPreferenceValue(GPreferenceValue::kText, "Fresh", new UStringValue("hello"));
    fresh->setDefaultsKey(kGroup, "Fresh");
    EXPECT_STREQ(group()->getString("Fresh"), "hello");

    auto* ratio = new GPreferenceValue(GPreferenceValue::kNumber, "Ratio", new UFloatValue(0.0f, 2.0f));
    // 1.5 has an exact binary form, so it survives the step from float to double and the exact
    // comparison holds.
    static_cast<UFloatValue*>(ratio->getValue())->setFloat(1.5f);
    ratio->setDefaultsKey(kGroup, "Ratio");
    EXPECT_DOUBLE_EQ(group()->getFloat("Ratio"), 1.5);

    bool flag = true;
    auto* boolean = new GPrefBoolValue("Flag", &flag);
    boolean->setDefaultsKey(kGroup, "Flag");
    EXPECT_EQ(group()->getInt64("Flag"), 1);
    // The casts give the list a single element type; pointers to different classes would leave it
    // undeducible.
    for (GPreference* p : {static_cast<GPreference*>(stored), static_cast<GPreference*>(fresh),
                           static_cast<GPreference*>(ratio), static_cast<GPreference*>(boolean)})
        p->release();
}

TEST_F(GPreferenceTest, StoreAndRestoreWithoutCallback)
{
    auto* number = new GPreferenceValue(GPreferenceValue::kNumber, "N", new UIntValue(0, 100));
    number->setDefaultsKey(kGroup, "N");
    number->getValue()->setValue(42);
    number->storeToDefaults();
    EXPECT_EQ(group()->getInt64("N"), 42);
    // Moves the live value away from 42, so that the restore has something to change.
    number->getValue()->setValue(1);
    number->restoreFromDefaults();
    EXPECT_EQ(number->getValue()->getValue(), 42);
    // A missing key reads as 0, and as empty text.
    group()->remove("N");
    number->restoreFromDefaults();
    EXPECT_EQ(number->getValue()->getValue(), 0);
    auto* text = new GPreferenceValue(GPreferenceValue::kText, "T", nullptr);
    text->setIdentifier("T");  // no group: never written
    text->storeToDefaults();
    // Setting the key writes the present text because "T" is absent, so the entry is removed again
    // before the restore.
    text->setDefaultsKey(kGroup, "T");
    group()->remove("T");
    text->restoreFromDefaults();
    EXPECT_STREQ(static_cast<UStringValue*>(text->getValue())->getString().text(), "");
    number->release();
    text->release();
}

TEST_F(GPreferenceTest, RestoreWithCallbackGoesThroughTheProgram)
{
    Program program;
    program.state = 3;
    auto* preference = new GPreferenceValue(GPreferenceValue::kChoice, "C", program.callback(), 8, nullptr);
    preference->setDefaultsKey(kGroup, "C");
    EXPECT_EQ(group()->getInt64("C"), 3) << "the program's state registered as default";
    group()->setInt("C", 6);
    // Construction and setting the key have already called the callback; clearing the log leaves
    // just the calls of the restore.
    program.modes.clear();
    preference->restoreFromDefaults();
    EXPECT_EQ(program.state, 6);
    EXPECT_EQ(preference->getValue()->getValue(), 6);
    // The stored 6 goes into the value, mode 1 passes it to the program, and mode 0 reads back
    // what the program made of it. The live value therefore shows the program's answer, not just
    // the stored number.
    EXPECT_EQ(program.modes, (std::vector<int32>{1, 0}));
    // Storing reads the program first.
    program.state = 11;
    preference->storeToDefaults();
    EXPECT_EQ(group()->getInt64("C"), 11);
    preference->release();
}

TEST_F(GPreferenceTest, BoolPreferenceFollowsItsTarget)
{
    bool flag = false;
    auto* preference = new GPrefBoolValue("Flag", &flag);
    preference->setDefaultsKey(kGroup, "Flag");
    // Any nonzero number counts as true: 5 sets the flag, and the value then reads 1.
    group()->setInt("Flag", 5);
    preference->restoreFromDefaults();
    EXPECT_TRUE(flag);
    EXPECT_EQ(preference->getValue()->getValue(), 1);
    preference->getValue()->edit(0);
    EXPECT_FALSE(flag);
    // The flag is changed behind the preference's back; storing must read the target again, or the
    // 0 from the edit would be written.
    flag = true;
    preference->storeToDefaults();
    EXPECT_EQ(group()->getInt64("Flag"), 1);

    FAttributes attributes;
    EXPECT_TRUE(preference->storeAttributes(attributes));
    // A bool preference keeps its preset number under "State", whereas GPreferenceValue uses
    // "Value".
    EXPECT_EQ(attributes.getInt64("State"), 1);
    FAttributes off;
    off.setInt("State", 0);
    preference->restoreAttributes(off);
    EXPECT_FALSE(flag);
    FAttributes empty;
    preference->restoreAttributes(empty);
    EXPECT_FALSE(flag) << "an absent state changes nothing";
    preference->release();
}

TEST_F(GPreferenceTest, StepTogglesAndWraps)
{
    auto* onOff = new GPreferenceValue(GPreferenceValue::kOnOff, "On", nullptr);
    onOff->getValue()->setValue(1);
    // A step returns the new value, here 1 to 0 and then back to 1.
    EXPECT_EQ(onOff->step(), 0);
    EXPECT_EQ(onOff->step(), 1);

    // The range 0 to 2 sets the wrap: a step from 2 gives 0, and the next one gives 1.
    auto* choice = new GPreferenceValue(GPreferenceValue::kChoice, "Choice", new UIntValue(0, 2));
    choice->getValue()->setValue(2);
    EXPECT_EQ(choice->step(), 0);
    EXPECT_EQ(choice->step(), 1);

    auto* number = new GPreferenceValue(GPreferenceValue::kNumber, "Number", nullptr);
    // A number has no step; -1 says so.
    EXPECT_EQ(number->step(), -1);

    // The step follows the program through the callback.
    Program program;
    auto* bound = new GPreferenceValue(GPreferenceValue::kOnOff, "Bound", program.callback(), 0, nullptr);
    // The program's state is 0, so the step reads 0, turns it into 1 and passes that on to the
    // program.
    EXPECT_EQ(bound->step(), 1);
    EXPECT_EQ(program.state, 1);
    for (GPreferenceValue* p : {onOff, choice, number, bound})
        p->release();
}

TEST_F(GPreferenceTest, PresetAttributesOfAValue)
{
    Program program;
    program.state = 4;
    auto* preference = new GPreferenceValue(GPreferenceValue::kNumber, "N", program.callback(), 0,
                                            new UIntValue(0, 10));
    // Changed after construction, so the 6 found in the preset can only come from a fresh read;
    // the value taken at construction was 4.
    program.state = 6;
    FAttributes attributes;
    EXPECT_TRUE(preference->storeAttributes(attributes));
    EXPECT_EQ(attributes.getInt64("Value"), 6) << "the program's state is stored";
    FAttributes other;
    other.setInt("Value", 8);
    preference->restoreAttributes(other);
    EXPECT_EQ(program.state, 8) << "a restored preset goes into effect";
    preference->release();
}

TEST_F(GPreferenceTest, PathPreferenceKeepsItsPathInTheSettings)
{
    // The preference works on this very object, so restores and resets show through the test's
    // pointer. The test holds a reference of its own and releases it separately.
    auto* path = new FNPath("/tmp/first", FNPath::kFolder);
    auto* preference = new GPathPreference("Folder", path);
    preference->setDefaultsKey(kGroup, "Folder");
    // Setting the key has already written the path as an object, which is read back by class name
    // and compared by content.
    auto* stored = static_cast<FNPath*>(group()->getObject("Folder", "FNPath"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, *path);
    group()->setObject("Folder", new FNPath("/tmp/second", FNPath::kFolder));
    preference->restoreFromDefaults();
    EXPECT_EQ(*path, FNPath("/tmp/second", FNPath::kFolder));
    // The default is still the first path: restoring the second one changed the live path and left
    // the default alone.
    preference->resetToDefault();
    EXPECT_EQ(*path, FNPath("/tmp/first", FNPath::kFolder)) << "a reset changes the live path at once";
    path->release();
    preference->release();

    // With no path object there is nothing to write, so neither setting the key nor storing
    // creates an entry.
    GPathPreference empty("None", nullptr);
    empty.setDefaultsKey(kGroup, "None");
    empty.storeToDefaults();
    EXPECT_FALSE(group()->contains("None"));
}
