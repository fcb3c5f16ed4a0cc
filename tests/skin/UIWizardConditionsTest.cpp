// The condition language of skins, the condition list and the loop
// variables substituted into names and condition words.
#include <gtest/gtest.h>

#include "skin/UIWizard.h"
#include "skin/WizardTestSupport.h"

using wizardtest::TestController;

namespace {

// Feeds condition texts, names and loop variables to a private wizard and compares what comes
// back. A table drives evaluateCondition, which draws on the wizard's own list, the word MAC and
// the controller passed in. The list and the variable substitution are then tried on their own,
// and the last test joins them, a variable completing a condition word. WizardRef holds the wizard
// in each test, so its reference is given back when the test leaves its scope.
struct ConditionCase
{
    const char* text;
    bool expected;
};

class WizardRef
{
public:
    // The reference from new is the one the destructor gives back; a copy would release it a
    // second time, hence no copying.
    WizardRef() : wizard(new UIWizard) {}
    ~WizardRef() { wizard->release(); }
    WizardRef(const WizardRef&) = delete;
    WizardRef& operator=(const WizardRef&) = delete;
    UIWizard* operator->() const { return wizard; }
    UIWizard* get() const { return wizard; }

private:
    UIWizard* wizard;
};

}  // namespace

TEST(UIWizardConditions, WordsEvaluateStrictlyLeftToRight)
{
    WizardRef wizard;
    // A and B are true through the wizard's list and Ctl through the controller alone; C is in
    // neither and serves as the false term.
    wizard->addCondition("A");
    wizard->addCondition("B");
    TestController controller;
    controller.addCondition("Ctl");
    // The result starts as false: the empty text stays false, "AND MAC" gives false and true, "OR
    // MAC" false or true.
    const ConditionCase cases[] = {
        {"", false},
        {"   ", false},
        {"MAC", true},
        {"mac", false},
        {"A", true},
        {"C", false},
        {"Ctl", true},
        {"NOT A", false},
        {"NOT NOT A", true},
        // (first or second) and third
        {"C OR A AND C", false},
        {"C OR A AND B", true},
        // NOT binds the first term only
        {"NOT C AND A", true},
        {"NOT A AND C", false},
        {"AND MAC", false},
        {"OR MAC", true},
        // a later operator word replaces an earlier one
        {"A AND OR C", true},
        // a term right after a term replaces the result
        {"A C", false},
        {"C\tA", true},
        {"C\n OR \t A", true},
    };
    for (const ConditionCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wizard->evaluateCondition(c.text, &controller), c.expected);
    }
    // Without a controller the word that was true in the table is unknown.
    EXPECT_FALSE(wizard->evaluateCondition("Ctl", nullptr));
    EXPECT_FALSE(wizard->evaluateCondition(nullptr, nullptr));
}

TEST(UIWizardConditions, ListKeepsEachNameOnceAndNeverListsTheFixedWord)
{
    WizardRef wizard;
    EXPECT_TRUE(wizard->hasCondition("MAC"));
    wizard->addCondition("MAC");
    wizard->removeCondition("MAC");
    EXPECT_TRUE(wizard->hasCondition("MAC"));
    wizard->addCondition("Language:Asia");
    // Added twice and removed once: a list that kept duplicates would still hold the name
    // afterwards.
    wizard->addCondition("Language:Asia");
    EXPECT_TRUE(wizard->hasCondition("Language:Asia"));
    wizard->removeCondition("Language:Asia");
    EXPECT_FALSE(wizard->hasCondition("Language:Asia"));
    wizard->addCondition("x");
    wizard->addCondition("y");
    wizard->clearConditions();
    EXPECT_FALSE(wizard->hasCondition("x"));
    EXPECT_FALSE(wizard->hasCondition("y"));
}

TEST(UIWizardConditions, VariablesAreSubstitutedInnermostFirst)
{
    WizardRef wizard;
    EXPECT_STREQ(wizard->replaceVariables("chan$i"), "chan$i");
    const char outer[] = "$i";
    const char inner[] = "$name";
    wizard->pushVariable(UIWizardVariable(outer, int64(7)));
    EXPECT_STREQ(wizard->replaceVariables("chan$i.$i"), "chan7.7");
    wizard->pushVariable(UIWizardVariable(inner, "osc$i"));
    // The inner value brings the outer name, which the outer one replaces.
    EXPECT_STREQ(wizard->replaceVariables("$name"), "osc7");
    // Takes off the variable pushed last, so $name goes while $i stays.
    wizard->popVariables(1);
    EXPECT_STREQ(wizard->replaceVariables("$name"), "$name");
    wizard->popVariables(1);
    EXPECT_EQ(wizard->countVariables(), 0);
}

TEST(UIWizardConditions, SubstitutionGoesOnAfterTheInsertedValue)
{
    WizardRef wizard;
    const char name[] = "x";
    // A value holding its own name ends: each occurrence is replaced once.
    wizard->pushVariable(UIWizardVariable(name, "xx"));
    EXPECT_STREQ(wizard->replaceVariables("axbx"), "axxbxx");
    wizard->popVariables(1);
}

TEST(UIWizardConditions, TermsSeeTheLoopVariables)
{
    WizardRef wizard;
    wizard->addCondition("show2");
    const char name[] = "$n";
    wizard->pushVariable(UIWizardVariable(name, int64(2)));
    // The text becomes "show2" before the list is asked, so only a finished name has to be listed.
    EXPECT_TRUE(wizard->evaluateCondition("show$n", nullptr));
    EXPECT_FALSE(wizard->evaluateCondition("NOT show$n", nullptr));
    wizard->popVariables(1);
    EXPECT_FALSE(wizard->evaluateCondition("show$n", nullptr));
}
