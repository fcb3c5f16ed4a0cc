/*
 * Checks how key codes are read from text, written as text, compared, packed into an integer and
 * normalized, and how the controller turns modifier masks into text and back. A key code holds a
 * character, a virtual key and a modifier mask, in which 1 is Shift, 2 Option, 4 Command and 8
 * Control. Most tests run a table of cases through one method. The translated names are shared by
 * the whole process, so the tests that use them depend on what the translator has been given.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/FString.h"
#include "frame/UController.h"
#include "frame/UTranslator.h"
#include "gui/views/UKeyCode.h"

namespace {

// The text is copied into a std::string before the local FString goes away, and comparisons then
// look at the characters rather than at pointers.
std::string textOf(const UKeyCode& key, bool translated = false, bool modifiersOnly = false)
{
    FString text;
    key.toText(text, translated, modifiersOnly);
    return text.text();
}

}  // namespace

TEST(UKeyCodeTest, FromUntranslatedTextTable)
{
    struct Case
    {
        const char* text;
        char character;
        uint8 virtualKey;
        uint8 modifiers;
    };
    // Letter keys count up from 145 and digit keys from 128, so S is 145 + 18 = 163 and 7 is 128 +
    // 7 = 135. "Unknown" falls back to U, 145 + 20 = 165. In "Shift+Command++" the modifiers give
    // 1 + 4 = 5 and the last plus is the character.
    const Case cases[] = {
        {"Command+S", 0, 163, 0x4},
        {"Shift+Command++", '+', 0, 0x5},
        {"F12", 0, 51, 0},
        {"Option+Pad *", 0, 34, 0x2},
        {"Ctrl+Alt+Del", 0, 22, 0x6},  // another platform's names
        {"Meta+Tab", 0, 2, 0x8},
        {"Next", 0, 8, 0},             // the first of the two "Next"
        {"Shift", 0, 54, 0},           // no "+": the modifier key itself
        {"a", 0, 145, 0},
        {"7", 0, 135, 0},
        {"!", '!', 0, 0},
        {"Shift+!", '!', 0, 0x1},
        {"Command+Unknown", 0, 165, 0x4},  // an unknown name: its first character
        {"Command+", '+', 0, 0x4},
        {"", 0, 0, 0},
        {"Control+Return", 0, 4, 0x8},
    };
    for (const Case& c : cases) {
        // Each field starts with a value that no row expects, so fromText() has to overwrite all
        // three, even for the empty text.
        UKeyCode key('x', 99, 0x80);
        key.fromText(c.text, false);
        EXPECT_EQ(key.character, c.character) << c.text;
        EXPECT_EQ(key.virtualKey, c.virtualKey) << c.text;
        EXPECT_EQ(key.modifiers, c.modifiers) << c.text;
    }
    UKeyCode none('x', 1, 1);
    // A null text clears the key just as an empty one does.
    none.fromText(nullptr, false);
    EXPECT_EQ(none.toInt(), 0);
}

TEST(UKeyCodeTest, ToTextTable)
{
    struct Case
    {
        UKeyCode key;
        const char* text;
        const char* modifiersOnly;
    };
    // Modifiers are written in the fixed order Command, Control, Option, Shift, whatever order
    // they were read in. With neither key nor character the full text is empty, though the
    // modifiers alone can still be shown.
    const Case cases[] = {
        {{0, 163, 0x4}, "Command+S", "Command"},
        {{0, 51, 0x5}, "Command+Shift+F12", "Command+Shift"},
        {{'+', 0, 0x5}, "Command+Shift++", "Command+Shift"},
        {{'a', 0, 0}, "A", ""},
        {{0, 130, 0}, "2", ""},
        {{'!', 0, 0x1}, "!", ""},                  // Shift on a character without case
        {{'a', 0, 0x1}, "Shift+A", "Shift"},
        {{0, 0, 0x4}, "", "Command"},              // neither key nor character
        {{0, 51, 0xF}, "Command+Control+Option+Shift+F12", "Command+Control+Option+Shift"},
        {{0, 0, 0}, "", ""},
        {{0, 62, 0x2}, "Option+Next", "Option"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(c.key), c.text);
        EXPECT_EQ(textOf(c.key, false, true), c.modifiersOnly) << c.text;
    }
}

TEST(UKeyCodeTest, StoredTextRoundTrips)
{
    // The texts name their modifiers in the order toText() writes. "Shift+Command+S" would come
    // back as "Command+Shift+S".
    for (const char* text : {"Command+S", "Command+Shift+F12", "Command+Shift++", "Option+Pad *", "Control+Esc",
                             "Down Arrow", "Command+Control+Option+Shift+9"}) {
        UKeyCode key;
        key.fromText(text, false);
        EXPECT_EQ(textOf(key), text);
    }
}

// Equality is symmetric: every case is checked both ways round.
struct KeyEqualityCase
{
    UKeyCode first;
    UKeyCode second;
    bool equal;
};

TEST(UKeyCodeTest, EqualityComparesKeysAndCharactersWithoutCase)
{
    // A lone 'a' equals a code with key 145 because that is the A key; 'b' does not. Once both
    // sides name a key, the characters no longer count, as 51 with and without 'q' shows.
    const KeyEqualityCase cases[] = {
        {UKeyCode('a', 0, 0), UKeyCode('A', 0, 0), true},
        {UKeyCode('a', 0, 0), UKeyCode('A', 0, 4), false},      // other modifiers
        {UKeyCode('a', 0, 0), UKeyCode('A', 145, 0), true},     // a character finds the key that has it
        {UKeyCode('b', 0, 0), UKeyCode('A', 145, 0), false},
        {UKeyCode(0, 51, 2), UKeyCode('q', 51, 2), true},       // both named: the keys decide
        {UKeyCode(0, 51, 2), UKeyCode(0, 50, 2), false},        // two different named keys
        {UKeyCode('A', 145, 0), UKeyCode('A', 146, 0), false},
    };
    for (const KeyEqualityCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.toInt() << " vs " << c.second.toInt());
        EXPECT_EQ(c.equal, c.first.isEqual(c.second));
        EXPECT_EQ(c.equal, c.second.isEqual(c.first));
        // isNotEqual() is checked in both directions too, so it cannot drift away from isEqual().
        EXPECT_EQ(!c.equal, c.first.isNotEqual(c.second));
        EXPECT_EQ(!c.equal, c.second.isNotEqual(c.first));
    }
}

TEST(UKeyCodeTest, Packing)
{
    // The modifiers fill the top byte, the virtual key the next and the character the lowest: 5,
    // 51 = 0x33 and 0 give 0x05330000.
    EXPECT_EQ(UKeyCode(0, 51, 0x5).toInt(), 0x05330000);
    // Where char is signed, 0xE9 is negative. It has to be packed as an unsigned byte, or its sign
    // bits would overwrite the key and the modifiers.
    EXPECT_EQ(UKeyCode('\xE9', 200, 0x8).toInt(), 0x08C800E9);
    UKeyCode key;
    key.fromInt(0x05330000);
    EXPECT_EQ(key.virtualKey, 51);
    EXPECT_EQ(key.modifiers, 5);
    EXPECT_EQ(key.character, 0);
    // Bits 8 to 15 belong to no field; they are set here to show that fromInt() ignores them.
    key.fromInt(static_cast<int32>(0xFFFFFF41u));
    EXPECT_EQ(key.character, 'A');
    EXPECT_EQ(key.virtualKey, 0xFF);
    EXPECT_EQ(key.modifiers, 0xFF);
    // Three one-byte fields without padding: a further data member would stop the build here.
    static_assert(sizeof(UKeyCode) == 3);
}

TEST(UKeyCodeTest, Normalize)
{
    struct Case
    {
        UKeyCode in, out;
    };
    // A letter or digit turns into its key: 'a' becomes 145 and '5' becomes 133. A key that is
    // already set wins and the character is dropped. For '!' a lone Shift is removed, but Shift
    // with Option (3) stays. Modifiers with neither key nor character become 0.
    const Case cases[] = {
        {{'a', 0, 0}, {0, 145, 0}},  {{'5', 0, 4}, {0, 133, 4}},   {{'!', 0, 1}, {'!', 0, 0}},
        {{'a', 0, 1}, {0, 145, 1}},  {{'x', 51, 0}, {0, 51, 0}},   {{'!', 0, 3}, {'!', 0, 3}},
        {{0, 0, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        UKeyCode key = c.in;
        key.normalize();
        EXPECT_EQ(key.toInt(), c.out.toInt()) << std::hex << c.in.toInt();
    }
}

// Names without a translation show as the stored ones. (The test below
// translates Command, Shift and Return for the whole process; these names
// stay untranslated.)
TEST(UKeyCodeTest, TranslatedFormsWithoutTranslations)
{
    ASSERT_TRUE(UKeyCode::buildTranslatedNames());
    EXPECT_EQ(textOf(UKeyCode(0, 51, 0xA), true), "Control+Option+F12");
    UKeyCode key;
    key.fromText("Control+Option+Left Arrow", true);
    EXPECT_EQ(key.virtualKey, 11);
    EXPECT_EQ(key.modifiers, 0xA);
    key.fromText("Ctrl+A", true);  // the shown form knows only its own names
    // The stored form does accept such foreign names: "Ctrl+Alt" gives 0x6 in the table above.
    EXPECT_EQ(key.modifiers, 0);
    EXPECT_STREQ(UKeyCode::getKeyName(1), "Backspace");
    EXPECT_STREQ(UKeyCode::getKeyName(64), "VolDown");
    // Names exist for keys 1 to 64; outside that range the result is null, which callers have to
    // expect.
    EXPECT_EQ(UKeyCode::getKeyName(65), nullptr);
    EXPECT_EQ(UKeyCode::getKeyName(0), nullptr);
}

// The shown names come from the translator's "<name>[Key]" entries; a
// translation that still carries the marker is cut there.
TEST(UKeyCodeTest, TranslatedFormsUseTheTranslatedTables)
{
    UTranslator* translator = UTranslator::instance();
    // the first translation of a key wins: a repeated run offers them again
    translator->addTranslation("Command[Key]", "us", "Befehl");
    translator->addTranslation("Shift[Key]", "us", "Umschalt[Key]");
    translator->addTranslation("Return[Key]", "us", "Eingabe");
    // Checked first, so that a missing translation is not mistaken for a failure in building the
    // names.
    ASSERT_STREQ(translator->lookup("Return[Key]"), "Eingabe");
    // Has to follow the additions, because the names are taken from what the translator holds at
    // the time of this call.
    ASSERT_TRUE(UKeyCode::buildTranslatedNames());

    const UKeyCode key(0, 4, UKeyCode::kCommand | UKeyCode::kShift);
    EXPECT_EQ(textOf(key, true), "Befehl+Umschalt+Eingabe");
    EXPECT_EQ(textOf(key, true, true), "Befehl+Umschalt");
    // The stored form stays as it was, so text written before a translation can still be read.
    EXPECT_EQ(textOf(key, false), "Command+Shift+Return");

    UKeyCode read;
    read.fromText("Befehl+Umschalt+Eingabe", true);
    EXPECT_EQ(read.toInt(), key.toInt());
    read.fromText("Umschalt", true);  // the key of that name (54), no modifier
    EXPECT_EQ(read.virtualKey, 54);
    EXPECT_EQ(read.modifiers, 0);
}

TEST(UControllerModifiersTest, TextAndParsing)
{
    // The order here is Shift, Command, Option, Control, unlike that of UKeyCode::toText(). The
    // mask 15 is 1 + 4 + 2 + 8.
    EXPECT_STREQ(UController::getModifierText(15), "Shift+Command+Option+Control");
    EXPECT_STREQ(UController::getModifierText(3), "Shift+Option");
    EXPECT_STREQ(UController::getModifierText(4), "Command");
    EXPECT_STREQ(UController::getModifierText(0), "");
    EXPECT_EQ(UController::parseModifierText("Ctrl+Alt"), 6);
    EXPECT_EQ(UController::parseModifierText("Shift+Command+Option+Control"), 15);
    EXPECT_EQ(UController::parseModifierText("Meta"), 8);
    // An unknown word and a null text both give 0, so the result cannot be told from a text
    // without modifiers.
    EXPECT_EQ(UController::parseModifierText("none"), 0);
    EXPECT_EQ(UController::parseModifierText(nullptr), 0);
}
