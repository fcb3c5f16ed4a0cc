// Names made to fit a length: a JACK client's name, a socket's file name.
#include "platform/system/FittedName.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <cctype>
#include <string>

#include "platform/jack/JackClientName.h"

namespace {

using tw::platform::fittedName;
using tw::platform::jackClientName;

// Whether `name` is `kept` and then '~' and four lower-case hex digits.
bool cutTo(const std::string& name, const std::string& kept)
{
    if (name.size() != kept.size() + 5 || name.compare(0, kept.size(), kept) != 0 || name[kept.size()] != '~')
        return false;
    for (size_t i = kept.size() + 1; i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

TEST(FittedName, ANameThatFitsStaysAndALongerOneIsCutWithAHashOfTheWholeName)
{
    struct Case
    {
        const char* what;
        std::string text;
        size_t longest;
        std::string kept;  // what is left before the '~'; the text itself when it stays
        bool stays;
    };
    const Case cases[] = {
        {"short", "Organ", 10, "Organ", true},
        {"at the limit", "abcdefghij", 10, "abcdefghij", true},
        {"one over", "abcdefghijk", 10, "abcde", false},
        // The cut would split the 'é' (two bytes, the 5th and 6th): the
        // whole character goes.
        {"UTF-8 at the cut", "abcd\xC3\xA9" "fghijk", 10, "abcd", false},
        {"nothing left but the hash", "abcdefghijk", 5, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fitted = fittedName(c.text, c.longest, c.text);
        if (c.stays) {
            EXPECT_EQ(fitted, c.text);
            continue;
        }
        EXPECT_TRUE(cutTo(fitted, c.kept)) << fitted;
        EXPECT_LE(fitted.size(), c.longest);
        // The same at every call, and another whole name ends otherwise.
        EXPECT_EQ(fittedName(c.text, c.longest, c.text), fitted);
        EXPECT_NE(fittedName(c.text, c.longest, c.text + "2"), fitted);
    }
    // No room for the hash: no name.
    EXPECT_EQ(fittedName("abcdefghijk", 4, "abcdefghijk"), "");
}

// A client's name on jackd: ':' becomes '_', and a name is cut where jackd
// could no longer add "-01" to it for a second process's client: it takes a
// name of 63 characters, but makes one unique only while it has at most 60.
TEST(FittedName, JackClientNamesHaveNoColonAndRoomForTheServersNumber)
{
    const size_t longest = size_t(jack_client_name_size()) - 5;
    const std::string sixty(longest, 'a');
    struct Case
    {
        const char* what;
        std::string wanted;
        std::string kept;  // what is left before the '~'; the whole name when it stays
        bool stays;
    };
    const Case cases[] = {
        {"short", "Organ", "Organ", true},
        {"':' replaced", "Organ: Swell", "Organ_ Swell", true},
        {"at the limit", sixty, sixty, true},
        {"one over", sixty + "b", sixty.substr(0, longest - 5), false},
        {"63, which jackd takes but cannot make unique", sixty + "bcd", sixty.substr(0, longest - 5), false},
        {"':' in a long name", "a:" + sixty, "a_" + sixty.substr(0, longest - 7), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = jackClientName(c.wanted);
        if (c.stays)
            EXPECT_EQ(name, c.kept);
        else
            EXPECT_TRUE(cutTo(name, c.kept)) << name;
        EXPECT_LE(name.size(), longest);
    }
    // The hash is of the name as given: a ':' and a '_' give clients of their own.
    EXPECT_NE(jackClientName("a:" + sixty), jackClientName("a_" + sixty));
}

}  // namespace
