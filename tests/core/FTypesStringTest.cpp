/*
 * Exercises FTypes::String and StringRange: who owns the buffer, how edits treat odd positions and
 * counts, and how comparing, searching and copying out behave. The editing cases run as a
 * parameterized suite, in which each EditCase brings a start text and a lambda, and one shared
 * body checks the text, the length and, for empty results, that no buffer is left. Other tests
 * loop over local tables. The process-wide case switch is shared state, so tests that change it
 * hold a CaseSwitchGuard. The last test sweeps extreme arguments over many operations.
 */
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/FTypesString.h"

using FTypes::String;
using FTypes::StringRange;

namespace {

// Every test that touches the process-wide case switch restores it.
class CaseSwitchGuard
{
public:
    CaseSwitchGuard() : saved(String::getCaseSensitivity()) {}
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test early.
    ~CaseSwitchGuard() { String::setCaseSensitivity(saved); }
    // Not copyable, because a copy would write the switch a second time, at the end of its own
    // life.
    CaseSwitchGuard(const CaseSwitchGuard&) = delete;
    CaseSwitchGuard& operator=(const CaseSwitchGuard&) = delete;

private:
    int32 saved;
};

// True when the string holds no buffer at all (the empty string's only form).
bool holdsNoBuffer(String& s)
{
    // take() moves the block out, so this check uses the string up: it is empty afterwards, and
    // the block is freed here. Check the text before calling this.
    char* buffer = s.take();
    bool none = buffer == nullptr;
    std::free(buffer);
    return none;
}

// Comparisons promise a direction and not a size, so results are reduced to -1, 0 or 1. For -7
// this gives 0 - 1 = -1.
int sign(int32 value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

// ---- construction and storage ---------------------------------------------

TEST(FTypesString, ConstructionForms)
{
    String source("abcdef");
    struct Case
    {
        const char* name;
        // Each string is built when the loop calls make. The lambdas that capture by reference
        // read source, which therefore has to outlive the table.
        std::function<String()> make;
        const char* expected;
    };
    // A negative length such as -7 takes the whole text, and a length of 10 on "ab" stops at the
    // NUL. A repeat count of 0 or less gives an empty string.
    const Case cases[] = {
        {"none", [] { return String(); }, ""},
        {"text", [] { return String("abc"); }, "abc"},
        {"text with length", [] { return String("abcdef", 3); }, "abc"},
        {"null text", [] { return String(nullptr); }, ""},
        {"length past the NUL", [] { return String("ab", 10); }, "ab"},
        {"negative length", [] { return String("abc", -7); }, "abc"},
        {"string with length", [&] { return String(source, 2); }, "ab"},
        {"copy", [&] { return String(source); }, "abcdef"},
        {"count and character", [] { return String(3, 'x'); }, "xxx"},
        {"count 0", [] { return String(0, 'x'); }, ""},
        {"negative count", [] { return String(-4, 'x'); }, ""},
        {"range", [&] { return String(source.getRange(2, 3)); }, "cde"},
    };
    for (const Case& c : cases)
    {
        String s = c.make();
        EXPECT_STREQ(s.text(), c.expected) << c.name;
        EXPECT_EQ(s.length(), int32(std::strlen(c.expected))) << c.name;
    }
}

TEST(FTypesString, EmptyStringHoldsNoBufferButReadsAsEmptyText)
{
    String fromEmptyText("");
    // text() gives a readable "" even without a buffer, so callers need no null test.
    EXPECT_NE(fromEmptyText.text(), nullptr);
    EXPECT_STREQ(fromEmptyText.text(), "");
    EXPECT_TRUE(fromEmptyText.isEmpty());
    EXPECT_TRUE(holdsNoBuffer(fromEmptyText));

    String edited("abc");
    edited.remove(0, 3);
    // Removing the last characters must drop the buffer too, not leave a block that holds just a
    // NUL.
    EXPECT_TRUE(holdsNoBuffer(edited));
}

TEST(FTypesString, AssignmentOfEqualLengthReusesTheBuffer)
{
    String s("abc");
    const char* before = s.text();
    s.assign("xyz");
    // The address stays the same, so a pointer taken before the assignment now reads the new text.
    EXPECT_EQ(s.text(), before);
    EXPECT_STREQ(s.text(), "xyz");
}

TEST(FTypesString, AssigningOwnBufferOrItselfDoesNothing)
{
    String s("abcdef");
    // A source that is the start of the own buffer counts as self-assignment, even with a shorter
    // length: this does not cut the text to "ab".
    s.assign(s.text(), 2);
    EXPECT_STREQ(s.text(), "abcdef");
    s.assignString(s, 3);
    EXPECT_STREQ(s.text(), "abcdef");
}

TEST(FTypesString, AssigningTextInsideOwnBufferCopiesItFirst)
{
    String s("abcdef");
    // A source further inside the buffer is a real assignment. It must be copied before the buffer
    // is freed or overwritten: offset 2 of "abcdef" gives "cdef", then offset 1 with length 2
    // gives "de".
    s.assign(s.text() + 2);
    EXPECT_STREQ(s.text(), "cdef");
    s.assign(s.text() + 1, 2);
    EXPECT_STREQ(s.text(), "de");
}

TEST(FTypesString, AssignChars)
{
    String s("abc");
    s.assignChars('z', 2);
    EXPECT_STREQ(s.text(), "zz");
    s.assignChars('z', -1);  // bad count: unchanged
    EXPECT_STREQ(s.text(), "zz");
    // A count of 0 is valid and empties the string, unlike the negative count above.
    s.assignChars('z', 0);
    EXPECT_TRUE(holdsNoBuffer(s));
}

TEST(FTypesString, CopyAndMoveAssignment)
{
    String a("one");
    String b;
    b = a;
    EXPECT_STREQ(b.text(), "one");
    // Different addresses show that the copy has a buffer of its own.
    EXPECT_NE(b.text(), a.text());
    b = "two";
    EXPECT_STREQ(b.text(), "two");
    String c(std::move(b));
    EXPECT_STREQ(c.text(), "two");
    a = std::move(c);
    EXPECT_STREQ(a.text(), "two");
}

TEST(FTypesString, SwapTakeAdopt)
{
    String a("left");
    String b("right");
    a.swap(b);
    EXPECT_STREQ(a.text(), "right");
    EXPECT_STREQ(b.text(), "left");

    // The caller owns the block from here until adopt() gives it back, which is why the test does
    // not free it.
    char* taken = a.take();
    ASSERT_NE(taken, nullptr);
    EXPECT_STREQ(taken, "right");
    EXPECT_TRUE(a.isEmpty());

    a.adopt(taken);  // the same heap block, kept without copying
    EXPECT_EQ(a.text(), taken);

    // The text moves over and b is left without a buffer, so one block never has two owners.
    a.adoptString(b);
    EXPECT_STREQ(a.text(), "left");
    EXPECT_TRUE(holdsNoBuffer(b));

    // Adopting itself must be noticed, as freeing the old block first would destroy the text about
    // to be taken.
    a.adoptString(a);
    EXPECT_STREQ(a.text(), "left");

    // The block comes from malloc because adopted buffers are later released with free. Holding
    // just a NUL, it is not kept: an empty text leaves the string without a buffer.
    char* emptyBlock = static_cast<char*>(std::malloc(1));
    emptyBlock[0] = 0;
    a.adopt(emptyBlock);
    EXPECT_TRUE(holdsNoBuffer(a));

    String empty;
    EXPECT_EQ(empty.take(), nullptr);
}

TEST(FTypesString, Resize)
{
    String s("abc");
    EXPECT_TRUE(s.resize(1));
    EXPECT_STREQ(s.text(), "a");
    // Growing adds room, not characters; the text still ends at its old NUL.
    EXPECT_TRUE(s.resize(5));  // content stays
    EXPECT_STREQ(s.text(), "a");
    EXPECT_FALSE(s.resize(-1));
    EXPECT_STREQ(s.text(), "a");
    EXPECT_TRUE(s.resize(0));
    EXPECT_TRUE(holdsNoBuffer(s));

    String empty;
    // Reserved room counts as a buffer although the text is empty, so an empty text alone does not
    // prove that there is none.
    EXPECT_TRUE(empty.resize(3));
    EXPECT_STREQ(empty.text(), "");
    EXPECT_FALSE(holdsNoBuffer(empty));
}

// ---- editing -------------------------------------------------------------------

struct EditCase
{
    // Also becomes part of the test's name, so it has to stay unique after its punctuation has
    // been replaced by underscores.
    const char* name;
    const char* start;
    // Changes the string in place. Return values of the edits are dropped, so the suite checks
    // their effect on the text alone.
    std::function<void(String&)> edit;
    const char* expected;
};

// Keeps heap addresses out of the listed test names.
void PrintTo(const EditCase& editCase, std::ostream* out)
{
    *out << editCase.name;
}

// Adds nothing of its own; it ties the EditCase parameter type to the TEST_P below.
class FTypesStringEdit : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(FTypesStringEdit, GivesExpectedText)
{
    const EditCase& c = GetParam();
    String s(c.start);
    c.edit(s);
    EXPECT_STREQ(s.text(), c.expected);
    // Catches an edit that places a NUL in the text but leaves length() at its old value.
    EXPECT_EQ(s.length(), int32(std::strlen(c.expected)));
    if (c.expected[0] == 0)
    {
        EXPECT_TRUE(holdsNoBuffer(s));
    }
}

// Positions below 0 or past the end leave the text alone, but inserting at the end itself is
// allowed. Counts differ between operations: replace takes a negative or too large count as "to
// the end", whereas remove does so for -1 and ignores a count that is too large. Appending the own
// buffer from its start does nothing, while a pointer further inside it, or own text given to
// insert or replace, is used as it was before the edit. A NUL written into the text ends it:
// replacing 'b' in "abc" by two NULs leaves "a".
const EditCase editCases[] = {
    {"append", "ab", [](String& s) { s.append("cd"); }, "abcd"},
    {"append with length", "ab", [](String& s) { s.append("cdef", 1); }, "abc"},
    {"append null", "ab", [](String& s) { s.append(nullptr); }, "ab"},
    {"append to empty", "", [](String& s) { s.append("x"); }, "x"},
    {"append own buffer", "ab", [](String& s) { s.append(s.text()); }, "ab"},
    {"append inside own buffer", "abc", [](String& s) { s.append(s.text() + 1); }, "abcbc"},
    {"append string", "ab", [](String& s) { s.appendString(String("xyz"), 2); }, "abxy"},
    {"append itself", "ab", [](String& s) { s.appendString(s); }, "ab"},
    {"append chars", "ab", [](String& s) { s.appendChars('-', 3); }, "ab---"},
    {"append chars negative", "ab", [](String& s) { s.appendChars('-', -3); }, "ab"},
    {"append NUL chars", "ab", [](String& s) { s.appendChars('\0', 3); }, "ab"},
    {"insert at start", "bc", [](String& s) { s.insert(0, "a"); }, "abc"},
    {"insert in middle", "ac", [](String& s) { s.insert(1, "bbb", 1); }, "abc"},
    {"insert at end", "ab", [](String& s) { s.insert(2, "c"); }, "abc"},
    {"insert below 0", "ab", [](String& s) { s.insert(-1, "x"); }, "ab"},
    {"insert past end", "ab", [](String& s) { s.insert(3, "x"); }, "ab"},
    {"insert own text", "ab", [](String& s) { s.insert(1, s.text()); }, "aabb"},
    {"insert string", "ad", [](String& s) { s.insertString(1, String("bc")); }, "abcd"},
    {"insert chars", "ad", [](String& s) { s.insertChars(1, 'x', 2); }, "axxd"},
    {"insert chars past end", "ad", [](String& s) { s.insertChars(9, 'x', 2); }, "ad"},
    {"replace shorter", "abcdef", [](String& s) { s.replace(1, 3, "X"); }, "aXef"},
    {"replace longer", "abc", [](String& s) { s.replace(1, 1, "XYZ"); }, "aXYZc"},
    {"replace everything by nothing", "abc", [](String& s) { s.replace(0, 3, ""); }, ""},
    {"replace count past end", "abc", [](String& s) { s.replace(1, 50, "X"); }, "aX"},
    {"replace negative count", "abc", [](String& s) { s.replace(1, -1, "X"); }, "aX"},
    {"replace past end", "abc", [](String& s) { s.replace(4, 1, "X"); }, "abc"},
    {"replace below 0", "abc", [](String& s) { s.replace(-1, 1, "X"); }, "abc"},
    {"replace by null", "abc", [](String& s) { s.replace(1, 1, nullptr); }, "ac"},
    {"replace by own tail", "abc", [](String& s) { s.replace(0, 1, s.text() + 1); }, "bcbc"},
    {"replace string", "abc", [](String& s) { s.replaceString(0, 2, String("xyz"), 1); }, "xc"},
    {"replace chars", "abc", [](String& s) { s.replaceChars(1, 1, '*', 3); }, "a***c"},
    {"replace chars by none", "abc", [](String& s) { s.replaceChars(1, 1, '*', 0); }, "ac"},
    {"replace chars by NUL", "abc", [](String& s) { s.replaceChars(1, 1, '\0', 2); }, "a"},
    {"replace char", "banana", [](String& s) { s.replaceChar('a', 'o'); }, "bonono"},
    {"replace char by itself", "banana", [](String& s) { s.replaceChar('a', 'a'); }, "banana"},
    {"replace char by NUL", "banana", [](String& s) { s.replaceChar('n', '\0'); }, "ba"},
    {"replace NUL char", "banana", [](String& s) { s.replaceChar('\0', 'x'); }, "banana"},
    {"remove past end", "abc", [](String& s) { s.remove(1, 5); }, "abc"},
    {"remove to end", "abc", [](String& s) { s.remove(1, -1); }, "a"},
    {"remove middle", "abc", [](String& s) { s.remove(1, 1); }, "ac"},
    {"remove everything", "abc", [](String& s) { s.remove(0, 3); }, ""},
    {"remove below 0", "abc", [](String& s) { s.remove(-1, 1); }, "abc"},
    {"remove char", "aab", [](String& s) { s.removeChar('a'); }, "b"},
    {"remove only char", "aaa", [](String& s) { s.removeChar('a'); }, ""},
    {"remove NUL char", "ab", [](String& s) { s.removeChar('\0'); }, "ab"},
    {"to upper", "aZ\xE9-b", [](String& s) { s.toUpper(); }, "AZ\xE9-B"},
    {"to lower", "Az\xC9-B", [](String& s) { s.toLower(); }, "az\xC9-b"},
    {"trim", " \t ab c\n ", [](String& s) { s.trim(); }, "ab c"},
    {"trim white space only", " \t\n", [](String& s) { s.trim(); }, ""},
    {"trim leading", "  ab  ", [](String& s) { s.trimLeading(); }, "ab  "},
    {"trim trailing", "  ab  ", [](String& s) { s.trimTrailing(); }, "  ab"},
    {"trim to letters", "  12ab3!", [](String& s) { s.trimToAlpha(true); }, "ab"},
    {"trim to letters, none", "123", [](String& s) { s.trimToAlpha(true); }, ""},
    {"trim to letters and digits", "  12ab3!", [](String& s) { s.trimToAlpha(false); }, "12ab3"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FTypesStringEdit, ::testing::ValuesIn(editCases),
                         [](const ::testing::TestParamInfo<EditCase>& param) {
                             std::string name = param.param.name;
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "trim to letters, none" becomes "trim_to_letters__none". The
                             // cast keeps negative char values out of isalnum, for which they are
                             // undefined.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// ---- replaceText ---------------------------------------------------------------

TEST(FTypesString, ReplaceText)
{
    struct Case
    {
        const char* start;
        const char* searched;
        const char* replacement;
        bool all;
        const char* expected;
        int32 result;
    };
    // The result is not a count: 0 means nothing was replaced, 1 one replacement and 2 more than
    // one. "xabbby" goes through "xabby" and "xaby" to "xay", three replacements, and still gives
    // 2. An empty or null searched text or a null replacement changes nothing, but an empty
    // replacement deletes what is found.
    const Case cases[] = {
        {"aXa", "a", "b", true, "bXb", 2},
        {"aXa", "a", "b", false, "bXa", 1},
        {"aXb", "a", "c", true, "cXb", 1},
        {"xyz", "a", "b", true, "xyz", 0},
        {"xyz", "", "b", true, "xyz", 0},
        {"xyz", nullptr, "b", true, "xyz", 0},
        {"xyz", "x", nullptr, true, "xyz", 0},
        {"aaa", "a", "", true, "", 2},
        {"abab", "ab", "ba", true, "baba", 2},
        // A shorter replacement: the search is repeated on the changed text,
        // so occurrences that the replacements make are replaced too.
        {"abb", "ab", "a", true, "a", 2},
        {"aaaa", "aa", "a", true, "a", 2},
        {"xabbby", "ab", "a", true, "xay", 2},
        {"aabb", "ab", "", true, "", 2},
        {"abb", "ab", "a", false, "ab", 1},
        {"Xab", "ab", "a", true, "Xa", 1},
        // As long or longer: the search goes on behind the replacement, so one
        // that contains the searched text ends instead of growing forever.
        {"aab", "ab", "ba", true, "aba", 1},
        {"aXa", "a", "aa", true, "aaXaa", 2},
        {"aa", "a", "aXa", true, "aXaaXa", 2},
    };
    for (const Case& c : cases)
    {
        String s(c.start);
        EXPECT_EQ(s.replaceText(c.searched, c.replacement, c.all), c.result) << c.start;
        EXPECT_STREQ(s.text(), c.expected) << c.start;
    }
}

TEST(FTypesString, ReplaceTextWithItsOwnTextAsArguments)
{
    String s("abab");
    // Both arguments point into the buffer being edited and must be copied before the first
    // replacement changes them. Each of the two "ab" becomes "abab", which makes eight characters.
    EXPECT_EQ(s.replaceText(s.text() + 2, s.text(), true), 2);  // "ab" -> "abab"
    EXPECT_STREQ(s.text(), "abababab");
}

TEST(FTypesString, ReplaceTextFollowsTheCaseSwitch)
{
    CaseSwitchGuard guard;
    String s("aXA");
    // Relies on the switch still being in its sensitive state, so 'A' is left alone until the
    // switch is set to 0.
    EXPECT_EQ(s.replaceText("a", "-", true), 1);
    EXPECT_STREQ(s.text(), "-XA");
    String::setCaseSensitivity(0);
    s.assign("aXA");
    EXPECT_EQ(s.replaceText("a", "-", true), 2);
    EXPECT_STREQ(s.text(), "-X-");
}

// ---- new strings ---------------------------------------------------------------

TEST(FTypesString, PlusForms)
{
    const String ab("ab");
    EXPECT_STREQ((ab + "cd").text(), "abcd");
    EXPECT_STREQ((ab + String("cd")).text(), "abcd");
    EXPECT_STREQ((ab + ab).text(), "abab");
    EXPECT_STREQ((ab + 'c').text(), "abc");
    // The cast selects the const char* operator; a null operand adds nothing.
    EXPECT_STREQ((ab + static_cast<const char*>(nullptr)).text(), "ab");
    EXPECT_STREQ(("x" + ab).text(), "xab");
    EXPECT_STREQ(('x' + ab).text(), "xab");
    EXPECT_STREQ((static_cast<const char*>(nullptr) + ab).text(), "ab");
    EXPECT_STREQ(ab.text(), "ab");
}

TEST(FTypesString, SubString)
{
    struct Case
    {
        int32 position;
        int32 count;
        const char* expected;
    };
    // A negative count means up to the end, and a position at or past the end gives "". With
    // position 1 and count INT_MAX the sum would overflow, so the count has to be checked against
    // the two characters that remain.
    const Case cases[] = {
        {1, -1, "bc"}, {3, 1, ""},  {0, 2, "ab"},  {1, 10, "bc"},        {1, -5, "bc"},
        {-1, 2, ""},   {2, 0, ""},  {2, 1, "c"},   {INT_MAX, INT_MAX, ""}, {1, INT_MAX, "bc"},
    };
    const String s("abc");
    for (const Case& c : cases)
        EXPECT_STREQ(s.subString(c.position, c.count).text(), c.expected) << c.position << "," << c.count;
    EXPECT_STREQ(String().subString(0, 1).text(), "");
}

TEST(FTypesString, GetRangeClampsIntoTheText)
{
    struct Case
    {
        int32 position;
        int32 count;
        int32 expectedStart;
        int32 expectedLength;
    };
    // The position is moved into the text first and the count is limited afterwards: 10 becomes 2
    // with one character left, and -3 becomes 0 with the count of 2 kept whole. A negative count
    // gives an empty range, unlike subString, where it means the rest.
    const Case cases[] = {
        {10, 5, 2, 1}, {-3, 2, 0, 2}, {1, -1, 1, 0}, {1, 10, 1, 2}, {0, 3, 0, 3}, {INT_MIN, INT_MAX, 0, 3},
    };
    String s("abc");
    for (const Case& c : cases)
    {
        StringRange range = s.getRange(c.position, c.count);
        // The range points into the string's own buffer and is not a copy, so it depends on that
        // buffer staying in place.
        EXPECT_EQ(range.getStart(), s.text() + c.expectedStart) << c.position << "," << c.count;
        EXPECT_EQ(range.getLength(), c.expectedLength) << c.position << "," << c.count;
        EXPECT_EQ(range.getOwner(), &s);
    }
    String empty;
    // An empty text has no last character to move the position to, yet the range still has a
    // readable start.
    StringRange none = empty.getRange(3, 3);
    EXPECT_EQ(none.getLength(), 0);
    EXPECT_STREQ(none.getStart(), "");
    EXPECT_STREQ(String(none).text(), "");
}

TEST(FTypesString, RangeCompare)
{
    CaseSwitchGuard guard;
    String s("Layout");
    StringRange lay = s.getRange(0, 3);
    EXPECT_EQ(lay.compare("Lay"), 0);
    EXPECT_EQ(lay.compare("Layer"), 0);  // over the range's length only
    // "La" ends before the range does, so the two differ.
    EXPECT_NE(lay.compare("La"), 0);
    EXPECT_NE(lay.compare("lay"), 0);
    // The second argument is the case mode, not a length: 2 ignores case whatever the switch says.
    EXPECT_EQ(lay.compare("lay", 2), 0);
    EXPECT_EQ(lay.compare(String("LAYOUT"), 2), 0);
    const String other("Lax");
    EXPECT_GT(lay.compare(&other), 0);
    // The casts choose between the two pointer overloads; null differs from the range in both.
    EXPECT_NE(lay.compare(static_cast<const String*>(nullptr)), 0);
    EXPECT_NE(lay.compare(static_cast<const char*>(nullptr)), 0);
    // Without a mode the comparison follows the switch, so "lAY" matches from here on.
    String::setCaseSensitivity(0);
    EXPECT_EQ(lay.compare("lAY"), 0);
}

TEST(FTypesString, RangeCopyFromWritesOverTheRange)
{
    String s("abcdef");
    // The range's length of 3 limits the copy, so 'W' is dropped and the text around the range
    // keeps its place.
    EXPECT_EQ(s.getRange(1, 3).copyFrom("XYZW"), &s);
    EXPECT_STREQ(s.text(), "aXYZef");

    s.assign("abcdef");
    s.getRange(1, 3).copyFrom(String("XYZW"), 2);
    EXPECT_STREQ(s.text(), "aXY");  // padded with NULs, which end the text
    // Seven bytes cover the six old characters and their terminator: 'd' has become a NUL, while
    // "ef" still stands behind it in the buffer.
    EXPECT_EQ(std::memcmp(s.text(), "aXY\0ef", 7), 0);

    s.assign("abcdef");
    s.getRange(0, 2).copyFrom(s.getRange(3, 2));
    EXPECT_STREQ(s.text(), "decdef");

    s.assign("abcdef");
    // Source and target overlap by three characters. The first four, "abcd", must arrive as they
    // were; a plain forward byte copy would spread the first 'a' over the whole range.
    s.getRange(1, 4).copyFrom(s.text());  // overlapping source
    EXPECT_STREQ(s.text(), "aabcdf");

    String empty;
    // The range of an empty string has length 0, so nothing is written, and the owner is still
    // returned.
    EXPECT_EQ(empty.getRange(0, 5).copyFrom("xyz"), &empty);
    EXPECT_STREQ(empty.text(), "");
}

// ---- comparing -------------------------------------------------------------------

TEST(FTypesString, CompareEmptySortsLast)
{
    struct Case
    {
        const char* own;
        const char* other;
        int expectedSign;
    };
    // An empty string sorts behind other text, the reverse of strcmp, and null counts as empty.
    // Between non-empty texts the usual order holds, with "ab" before "abc".
    const Case cases[] = {
        {"", "", 0},  {"", nullptr, 0}, {"", "a", 1},     {"a", "", -1},
        {"a", nullptr, -1}, {"a", "b", -1}, {"b", "a", 1}, {"ab", "abc", -1}, {"abc", "abc", 0},
    };
    for (const Case& c : cases)
    {
        String own(c.own);
        EXPECT_EQ(sign(own.compare(c.other)), c.expectedSign) << "'" << c.own << "'";
        EXPECT_EQ(sign(own.compareString(String(c.other))), c.expectedSign) << "'" << c.own << "'";
    }
    // An empty string with a buffer of no characters is still empty.
    String withBuffer;
    withBuffer.resize(4);
    EXPECT_EQ(withBuffer.compareString(String()), 0);
    EXPECT_EQ(String().compareString(withBuffer), 0);
}

TEST(FTypesString, CaseModesAndTheGlobalSwitch)
{
    CaseSwitchGuard guard;
    // Holds as long as tests that ran earlier in this process have put the switch back.
    ASSERT_EQ(String::getCaseSensitivity(), 1);  // the initial state
    struct Case
    {
        int32 caseSwitch;
        int32 mode;
        bool equal;
    };
    // Mode 0 follows the switch, 1 respects case and 2 ignores it. Other values such as 7 and -3
    // act like 1, even when the switch is 0.
    const Case cases[] = {
        {1, 0, false}, {0, 0, true}, {1, 1, false}, {0, 1, false},
        {1, 2, true},  {0, 2, true}, {1, 7, false}, {0, -3, false},
    };
    const String abc("abc");
    for (const Case& c : cases)
    {
        String::setCaseSensitivity(c.caseSwitch);
        const char* what = c.equal ? "equal" : "different";
        EXPECT_EQ(abc.compare("ABC", c.mode) == 0, c.equal) << "switch " << c.caseSwitch << " mode " << c.mode << " " << what;
        EXPECT_EQ(abc.compareString(String("ABC"), c.mode) == 0, c.equal) << c.caseSwitch << "/" << c.mode;
        EXPECT_EQ(abc.compareN("ABCD", 3, c.mode) == 0, c.equal) << c.caseSwitch << "/" << c.mode;
        // The -1 is the needle's length, meaning all of it; the mode comes third. A match lies at
        // index 1, so comparing with 1 tests that it is found and where.
        EXPECT_EQ(abc.findText("BC", -1, c.mode) == 1, c.equal) << c.caseSwitch << "/" << c.mode;
        EXPECT_EQ(abc.findChar('B', c.mode) == 1, c.equal) << c.caseSwitch << "/" << c.mode;
    }
}

TEST(FTypesString, CompareN)
{
    struct Case
    {
        const char* own;
        const char* other;
        int32 count;
        int expectedSign;
    };
    // The count limits both sides, so "Layout1" equals "Layout" over 6 characters, and 0
    // characters are equal whatever the texts are. Empty sorts first here, the opposite of
    // compare(), so the two cannot replace each other in a sort. Null counts as empty.
    const Case cases[] = {
        {"Lay", "Layout", 6, -1},      {"Layout1", "Layout", 6, 0}, {"", "mailto:", 7, -1},
        {"ab", "abc", -1, -1},         {"abc", "ab", -1, 1},        {"abc", "abc", -1, 0},
        {"", "", -1, 0},               {"", "a", -1, -1},           {"a", "", -1, 1},
        {"abc", "abd", -1, -1},        {"x", "y", 0, 0},            {"abc", nullptr, -1, 1},
        {"abc", nullptr, 2, 1},        {"", nullptr, 3, 0},
    };
    for (const Case& c : cases)
    {
        String own(c.own);
        EXPECT_EQ(sign(own.compareN(c.other, c.count)), c.expectedSign) << c.own << " / " << c.count;
        EXPECT_EQ(sign(own.compareNString(String(c.other), c.count)), c.expectedSign) << c.own << " / " << c.count;
    }
}

// ---- searching -------------------------------------------------------------------

TEST(FTypesString, FindText)
{
    struct Case
    {
        const char* own;
        const char* needle;
        int32 length;
        int32 first;
        int32 last;
    };
    // The length says how much of the needle is used: "cx" with 1 searches for "c" and finds it at
    // 2, while 50 is limited to the needle's own length. A needle that is null, empty or cut to 0
    // characters is not found, rather than found at 0.
    const Case cases[] = {
        {"abca", "a", -1, 0, 3},   {"abc", "ab", -1, 0, 0},  {"abcabc", "bc", -1, 1, 4}, {"abc", "", -1, -1, -1},
        {"abc", nullptr, -1, -1, -1}, {"", "a", -1, -1, -1}, {"ab", "abc", -1, -1, -1},   {"abc", "cx", 1, 2, 2},
        {"abc", "abc", -1, 0, 0},  {"abc", "xbc", 0, -1, -1}, {"abc", "c", 50, 2, 2},
    };
    for (const Case& c : cases)
    {
        String own(c.own);
        EXPECT_EQ(own.findText(c.needle, c.length), c.first) << c.own << " / " << (c.needle ? c.needle : "null");
        EXPECT_EQ(own.findLastText(c.needle, c.length), c.last) << c.own << " / " << (c.needle ? c.needle : "null");
        EXPECT_EQ(own.findString(String(c.needle), c.length), c.first) << c.own;
        EXPECT_EQ(own.findLastString(String(c.needle), c.length), c.last) << c.own;
    }
}

TEST(FTypesString, FindChar)
{
    struct Case
    {
        const char* own;
        char character;
        int32 mode;
        int32 first;
        int32 last;
    };
    // The two directions differ for NUL: findChar does not find it, while findLastChar gives the
    // terminator's index, 3 for "abc", but -1 for an empty string. With mode 2 the 'B' in "aBcb"
    // matches 'b', which moves the first hit from 3 to 1.
    const Case cases[] = {
        {"abca", 'a', 1, 0, 3},  {"abc", 'x', 1, -1, -1}, {"", 'a', 1, -1, -1},   {"aBcb", 'b', 1, 3, 3},
        {"aBcb", 'b', 2, 1, 3},  {"abc", '\0', 1, -1, 3}, {"", '\0', 1, -1, -1},   {"\xE9x\xE9", '\xE9', 2, 0, 2},
    };
    for (const Case& c : cases)
    {
        String own(c.own);
        EXPECT_EQ(own.findChar(c.character, c.mode), c.first) << c.own << " / " << c.character;
        EXPECT_EQ(own.findLastChar(c.character, c.mode), c.last) << c.own << " / " << c.character;
    }
}

TEST(FTypesString, CharCase)
{
    EXPECT_EQ(FTypes::charToUpper('a'), 'A');
    EXPECT_EQ(FTypes::charToUpper('A'), 'A');
    EXPECT_EQ(FTypes::charToUpper('1'), '1');
    EXPECT_EQ(FTypes::charToLower('Q'), 'q');
    EXPECT_EQ(FTypes::charToUpper('\xE9'), '\xE9');  // the C locale knows ASCII letters only
}

// ---- copyTo ------------------------------------------------------------------------

TEST(FTypesString, CopyTo)
{
    struct Case
    {
        int32 position;
        int32 count;
        int32 result;
        const char* written;  // null: nothing written
    };
    // A count that reaches past the end is refused and not shortened: 2 + 2 is more than 3. The
    // count -1 works from position 0 but is refused from 1. A count of 0 writes just the
    // terminator, even at the end of the text. The result 0 can thus mean an empty copy or a
    // refusal, and the buffer alone tells which.
    const Case cases[] = {
        {0, -1, 3, "abc"}, {1, 2, 2, "bc"},   {0, 0, 0, ""},      {1, -1, 0, nullptr}, {-1, 1, 0, nullptr},
        {2, 2, 0, nullptr}, {3, 0, 0, ""},    {0, -2, 0, nullptr}, {INT_MAX, INT_MAX, 0, nullptr},
    };
    const String s("abc");
    for (const Case& c : cases)
    {
        char buffer[8];
        // The '#' tells a written empty text from an untouched buffer. After a refusal the buffer
        // has no terminator, so just its first character is looked at.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(s.copyTo(buffer, c.position, c.count), c.result) << c.position << "," << c.count;
        if (c.written)
        {
            EXPECT_STREQ(buffer, c.written) << c.position << "," << c.count;
        }
        else
        {
            EXPECT_EQ(buffer[0], '#') << c.position << "," << c.count;
        }
    }
    EXPECT_EQ(s.copyTo(nullptr, 0, -1), 0);
}

// ---- bad input -------------------------------------------------------------------

// Every editing and reading operation with positions and counts far outside
// the text: the string stays a valid text no longer than the edits allow, and
// the sanitizers see no stray access.
TEST(FTypesString, OutOfRangeArgumentsNeverCrash)
{
    // The values sit around the limits of "abc", with 3 at its end and 4 just behind it, and at
    // the ends of int32, where adding a position and a count would overflow. The two loops try all
    // 121 pairs.
    const int32 values[] = {INT_MIN, -100, -2, -1, 0, 1, 2, 3, 4, 100, INT_MAX};
    for (int32 a : values)
    {
        for (int32 b : values)
        {
            // INT_MAX is swapped for 5 in insertChars, and resize is capped at 100, because these
            // requests could be valid and would ask for about two billion bytes.
            const std::function<void(String&)> operations[] = {
                [&](String& s) { s.insert(a, "xy", b); },
                [&](String& s) { s.insertChars(a, 'x', b == INT_MAX ? 5 : b); },
                [&](String& s) { s.replace(a, b, "xy"); },
                [&](String& s) { s.replace(a, b, "xy", b); },
                [&](String& s) { s.replaceChars(a, b, 'x', 2); },
                [&](String& s) { s.remove(a, b); },
                [&](String& s) { s.append("xy", b); },
                [&](String& s) { s.assign("xy", b); },
                [&](String& s) { s.assignString(String("xy"), b); },
                [&](String& s) { s.subString(a, b); },
                [&](String& s) { (void)String(s.getRange(a, b)); },
                [&](String& s) { s.getRange(a, b).copyFrom("xyz", b); },
                [&](String& s) { s.compareN("abd", b); },
                [&](String& s) { s.findText("bc", b); },
                [&](String& s) { s.findLastText("bc", b); },
                [&](String& s) {
                    // Eight bytes are enough because copyTo refuses counts beyond the text, so
                    // "abc" and its NUL are the most it writes.
                    char buffer[8];
                    s.copyTo(buffer, a, b);
                },
                [&](String& s) { s.resize(b > 100 ? 100 : b); },
            };
            for (const auto& operation : operations)
            {
                // A new string for each operation keeps one edit from hiding or causing the
                // failure of the next.
                String s("abc");
                operation(s);
                // The longest valid result comes from inserting 100 characters into "abc", which
                // gives 103; the limit leaves a little room above that.
                EXPECT_LE(s.length(), 110);
                EXPECT_EQ(std::strlen(s.text()), size_t(s.length()));
            }
        }
    }
}
