/*
 * Checks a wildcard matcher in which a star stands for any run of characters, a question mark for
 * at most one, and a backslash makes the next character plain. A pattern with two unescaped stars
 * in a row is compared as a plain string instead, and that form also obeys a case switch shared by
 * the whole process. A table runs patterns in both case modes, and separate tests cover null
 * input, running time, cloning and creation by name. Tests that set the switch hold a guard which
 * puts the old value back.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "containers/CmRegularExpression.h"
#include "core/FClassRegistry.h"

namespace {

// Restores the global case switch when the test ends.
struct CaseSwitchGuard
{
    // The old value is read when the guard is made, so the guard has to be declared before the
    // test sets the switch.
    int32 saved = FTypes::String::getCaseSensitivity();
    // Being a destructor, this also runs when a failed assertion leaves the test early.
    ~CaseSwitchGuard() { FTypes::String::setCaseSensitivity(saved); }
};

// One row of the table. Both results hold with the global switch at 1; at 0 the plain string rows
// would ignore case even in the sensitive column. The pattern a?c shows the rule for the question
// mark: it takes nothing in "ac" and one character in "abc", but cannot take the two in "abbc".
struct Case
{
    const char* pattern;
    const char* text;
    bool insensitive;  // the result without case sensitivity
    bool sensitive;    // the result with it
};

// Each pattern against texts, with and without case sensitivity.
const Case cases[] = {
    {"*.XML", "skin.xml", true, false},
    {"*.XML", "skin.XML", true, true},
    {"*.XML", "skin.xmlx", false, false},
    {"a?c", "ac", true, true},
    {"a?c", "abc", true, true},
    {"a?c", "abbc", false, false},
    {"a?c", "AC", true, false},
    {"a*", "a", true, true},
    {"a*", "abc", true, true},
    {"a*", "ba", false, false},
    {"*", "", true, true},
    {"*", "anything", true, true},
    {"a*?", "a", false, false},  // a star at the end of the text must end the pattern
    {"a*?", "ab", true, true},
    {"a?*", "a", true, true},
    {"?", "", true, true},
    {"?", "x", true, true},
    {"?", "xy", false, false},
    {"\\*", "*", true, true},
    {"\\*", "x", false, false},
    {"\\?", "?", true, true},
    {"\\?", "", false, false},
    {"\\\\", "\\", true, true},
    {"ab**", "AB**", true, false},  // two stars: compared as a plain string
    {"ab**", "ab**", true, true},
    {"ab**", "abcd", false, false},
    {"**", "", false, false},
    {"\\**", "*", true, true},  // escaped first star: a wildcard pattern
    {"\\**", "*abc", true, true},
    {"\\**", "abc", false, false},
    {"*a**", "xa", false, false},  // the second pair is not escaped: plain string
    {"*a**", "*A**", true, false},
    {"", "", true, true},
    {"", "a", false, false},
    {"abc", "abc", true, true},
    {"abc", "ab", false, false},
    {"abc", "abcd", false, false},
    {"*command*", "Open Command Palette", true, false},
    {"*/cache/*", "/home/u/cache/x", true, true},
    {"*\x8E*", "caf\x8E", true, true},
    {"a\\", "a", true, true},  // a trailing backslash matches the end of the text only
    {"a\\", "ab", false, false},
};

}  // namespace

TEST(CmRegularExpression, PatternTable)
{
    CaseSwitchGuard guard;
    FTypes::String::setCaseSensitivity(1);
    for (const Case& c : cases) {
        EXPECT_EQ(CmRegularExpression(c.pattern, false).match(c.text), c.insensitive)
            << "'" << c.pattern << "' on '" << c.text << "' ignoring case";
        EXPECT_EQ(CmRegularExpression(c.pattern, true).match(c.text), c.sensitive)
            << "'" << c.pattern << "' on '" << c.text << "' with case";
    }
}

TEST(CmRegularExpression, EmptyAndNullPatternMatchOnlyTheEmptyText)
{
    // A default pattern and one made from a null pointer must both behave as the empty pattern.
    const CmRegularExpression patterns[] = {CmRegularExpression(), CmRegularExpression(nullptr, false)};
    for (const CmRegularExpression& pattern : patterns) {
        EXPECT_TRUE(pattern.match(""));
        // Null text counts as empty text, which is also why the lone star below matches it.
        EXPECT_TRUE(pattern.match(nullptr));
        EXPECT_FALSE(pattern.match("a"));
    }
    EXPECT_TRUE(CmRegularExpression("*", true).match(nullptr));
}

TEST(CmRegularExpression, PlainStringFormFollowsTheGlobalCaseSwitch)
{
    CaseSwitchGuard guard;
    // The same object gives both answers below, so the switch is read at each match and not stored
    // when the pattern is made.
    const CmRegularExpression literal("ab**", true);
    FTypes::String::setCaseSensitivity(1);
    EXPECT_FALSE(literal.match("AB**"));
    FTypes::String::setCaseSensitivity(0);
    // With the switch off, case is ignored although the pattern was made case sensitive.
    EXPECT_TRUE(literal.match("AB**"));
    // The wildcard form compares bytes exactly whatever the switch.
    EXPECT_FALSE(CmRegularExpression("ab*", true).match("AB"));
}

TEST(CmRegularExpression, ManyWildcardsStayFast)
{
    // The text holds no b, so the two patterns ending in b must fail. A matcher that backtracks
    // blindly would first try every way of sharing the letters among the stars, or of letting each
    // question mark take a letter or nothing, and that number grows exponentially.
    const std::string text(200, 'a');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CmRegularExpression("*a*a*a*a*a*a*a*a*a*a*b", true).match(text.c_str()));
    EXPECT_FALSE(CmRegularExpression("??????????????????????????????????????????b", true).match(text.c_str()));
    EXPECT_TRUE(CmRegularExpression("*a*a*a*a*a*a*a*a*a*a", true).match(text.c_str()));
    // The limit is there to tell exponential work from bounded work, not to measure speed; a
    // steady clock is not disturbed by changes to the system time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(CmRegularExpression, MatchLeavesThePatternAsItWas)
{
    const CmRegularExpression pattern("*.Xml", false);
    EXPECT_TRUE(pattern.match("A.XML"));
    // Ignoring case must not fold the stored pattern in place: its mixed case is still there after
    // a match.
    EXPECT_STREQ(pattern.getPattern().text(), "*.Xml");
    EXPECT_FALSE(pattern.isCaseSensitive());
}

TEST(CmRegularExpression, CloneAndCreationByName)
{
    const CmRegularExpression pattern("*.xml", false);
    CmObject* clone = pattern.clone();
    // The null test comes first and the assertion ends the test, so the casts below never see a
    // null or foreign object.
    ASSERT_TRUE(clone && clone->isA("CmRegularExpression"));
    auto* copy = static_cast<CmRegularExpression*>(clone);
    EXPECT_STREQ(copy->getPattern().text(), "*.xml");
    // Different addresses show that the clone has text of its own and does not point into the
    // original.
    EXPECT_NE(copy->getPattern().text(), pattern.getPattern().text());
    EXPECT_FALSE(copy->isCaseSensitive());
    EXPECT_TRUE(copy->match("A.XML"));
    EXPECT_EQ(clone->getRefCount(), 1);
    // A clone starts with one reference, which belongs to the caller. release answers the count
    // that is left, so 0 means the object has been given up.
    EXPECT_EQ(clone->release(), 0);

    CmObject* created = FClassRegistry::instance()->createInstance("CmRegularExpression");
    ASSERT_TRUE(created && created->isA("CmRegularExpression"));
    auto* empty = static_cast<CmRegularExpression*>(created);
    // An object created by name has had no arguments, so it starts with an empty pattern and with
    // case sensitivity on.
    EXPECT_TRUE(empty->getPattern().isEmpty());
    EXPECT_TRUE(empty->isCaseSensitive());
    EXPECT_TRUE(created->isKindOf("CmObject"));
    // The name lacks its last letter: a class name must match as a whole, not as a prefix.
    EXPECT_FALSE(created->isKindOf("CmRegularExpressio"));
    // Compared by address: the parent is the one static record of CmObject, not an equal copy.
    EXPECT_EQ(created->getClassMeta()->getParent(), &CmObject::classRecord);
    EXPECT_EQ(created->release(), 0);
}
