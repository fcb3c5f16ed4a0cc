/*
 * Checks the reference-counted UTF-16 text: creating it from encoded bytes, C strings or UTF-16
 * units, and writing it back out in a chosen encoding. Tables of cases pair each input with its
 * exact result or a refusal, and text that cannot be converted completely is refused as a whole.
 * Creation hands the caller one reference, which Held gives back at the end of its scope. The last
 * test covers converters reused within a thread and conversions running in several threads at
 * once.
 */
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/UnicodeText.h"

using tw::platform::UnicodeText;
namespace encoding = tw::platform::encoding;

namespace {

// Copies by the stated length and not up to a zero unit, so a wrong length shows up in the
// comparison. The text must not be null.
std::u16string units(const UnicodeText* text)
{
    return std::u16string(text->getCharacters(), size_t(text->getLength()));
}

// Owns one reference for the length of a test.
struct Held
{
    // Takes over the reference that creation returned and does not retain, so the destructor's
    // single release balances it. Null is accepted, for creations expected to fail.
    explicit Held(UnicodeText* t) : text(t) {}
    ~Held()
    {
        if (text)
            text->release();
    }
    // A copy would release the same reference a second time.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    UnicodeText* text;
};

}  // namespace

TEST(UnicodeText, CreateWithBytes)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        uint32 encoding;
        bool valid;
        std::u16string expected;
    };
    // Its raw bytes serve as the UTF-16 case, which therefore follows the machine's byte order.
    // That case passes an explicit size, as the unit for a contains a zero byte that would end a C
    // string early.
    const char16_t utf16[] = {u'a', u'\u00E9'};
    const Case cases[] = {
        {"ASCII", "abc", encoding::ascii, true, u"abc"},
        {"ASCII refuses high bytes", "a\xE9", encoding::ascii, false, u""},
        {"Mac Roman e acute", "\x8E", encoding::macRoman, true, u"\u00E9"},
        {"Mac Roman high half", "\xA5\xDB", encoding::macRoman, true, u"\u2022\u20AC"},
        {"UTF-8", "caf\xC3\xA9", encoding::utf8, true, u"caf\u00E9"},
        {"UTF-8 truncated", "\xC3", encoding::utf8, false, u""},
        {"UTF-8 invalid byte", "a\xFF", encoding::utf8, false, u""},
        {"Shift-JIS X0213", "\x82\xA0\x8A\xBF", encoding::shiftJisX0213, true, u"\u3042\u6F22"},
        {"Shift-JIS X0213 truncated", "\x82", encoding::shiftJisX0213, false, u""},
        {"UTF-16", std::string(reinterpret_cast<const char*>(utf16), sizeof utf16), encoding::utf16, true,
         u"a\u00E9"},
        {"UTF-16 odd byte count", "abc", encoding::utf16, false, u""},
        {"unknown encoding", "abc", 0x1234, false, u""},
        {"empty", "", encoding::ascii, true, u""},
    };
    for (const Case& c : cases)
    {
        Held held(UnicodeText::createWithBytes(c.bytes.data(), int32(c.bytes.size()), c.encoding));
        // Fatal on a mismatch, so units is never handed a null text where a valid one was
        // expected.
        ASSERT_EQ(held.text != nullptr, c.valid) << c.name;
        if (c.valid)
        {
            EXPECT_EQ(units(held.text), c.expected) << c.name;
        }
    }
}

TEST(UnicodeText, CreateWithBadArguments)
{
    EXPECT_EQ(UnicodeText::createWithBytes(nullptr, 3, encoding::ascii), nullptr);
    EXPECT_EQ(UnicodeText::createWithBytes("abc", -1, encoding::ascii), nullptr);
    EXPECT_EQ(UnicodeText::createWithCString(nullptr, encoding::ascii), nullptr);
    EXPECT_EQ(UnicodeText::createWithCharacters(nullptr, 2), nullptr);
    // A null pointer is refused with length 3 above but accepted with length 0, where there is
    // nothing to read.
    Held empty(UnicodeText::createWithBytes(nullptr, 0, encoding::utf8));
    ASSERT_NE(empty.text, nullptr);
    EXPECT_EQ(empty.text->getLength(), 0);
    // Even an empty text has a readable zero unit after its last character.
    EXPECT_EQ(empty.text->getCharacters()[0], 0);
}

TEST(UnicodeText, CreateWithCString)
{
    Held text(UnicodeText::createWithCString("caf\x8E", encoding::macRoman));
    ASSERT_NE(text.text, nullptr);
    // Four bytes give four units: the Mac Roman byte 8E becomes a single character, at index 3.
    EXPECT_EQ(text.text->getLength(), 4);
    EXPECT_EQ(text.text->getCharacterAt(3), u'\u00E9');
    // Indexes past either end give 0 and do not read outside the text.
    EXPECT_EQ(text.text->getCharacterAt(4), 0);
    EXPECT_EQ(text.text->getCharacterAt(-1), 0);
}

TEST(UnicodeText, GetCString)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        uint32 encoding;
        // Counted in bytes, terminator included: abc fits in 4 and is refused at 3, and even an
        // empty text needs 1.
        int32 capacity;
        bool converted;
        std::string expected;  // without the terminator
    };
    const Case cases[] = {
        {"ASCII", u"abc", encoding::ascii, 8, true, "abc"},
        {"e acute to ASCII", u"\u00E9", encoding::ascii, 8, false, ""},
        {"e acute to Mac Roman", u"\u00E9", encoding::macRoman, 8, true, "\x8E"},
        {"e acute to UTF-8", u"\u00E9", encoding::utf8, 8, true, "\xC3\xA9"},
        {"kana to Mac Roman", u"\u3042", encoding::macRoman, 8, false, ""},
        {"kana to Shift-JIS X0213", u"\u3042", encoding::shiftJisX0213, 8, true, "\x82\xA0"},
        {"kana to UTF-8", u"\u3042", encoding::utf8, 8, true, "\xE3\x81\x82"},
        {"unpaired surrogate to UTF-8", u"a\xD800", encoding::utf8, 8, false, ""},
        {"exact fit", u"abc", encoding::ascii, 4, true, "abc"},
        {"one byte short", u"abc", encoding::ascii, 3, false, ""},
        {"empty", u"", encoding::macRoman, 1, true, ""},
        {"no room at all", u"", encoding::macRoman, 0, false, ""},
        {"unknown encoding", u"abc", 0x1234, 8, false, ""},
    };
    for (const Case& c : cases)
    {
        Held held(UnicodeText::createWithCharacters(c.text.data(), int32(c.text.size())));
        ASSERT_NE(held.text, nullptr);
        char buffer[16];
        // Filled with a visible character, so a terminator found later must have been written by
        // the conversion. The array is larger than every capacity in the table.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(held.text->getCString(buffer, c.capacity, c.encoding), c.converted) << c.name;
        if (c.converted)
        {
            // Compares one byte beyond the text to cover the terminator: for abc, four bytes are
            // checked.
            EXPECT_EQ(std::string(buffer, c.expected.size() + 1), c.expected + '\0') << c.name;
        }
    }
}

TEST(UnicodeText, Utf16OutputHasMachineOrderAndNoByteOrderMark)
{
    const char16_t text[] = {u'a', u'\u3042'};
    Held held(UnicodeText::createWithCharacters(text, 2));
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(held.text->getCString(buffer, sizeof buffer, encoding::utf16));
    // Comparing from the first byte also rules out a byte order mark, which would push the text
    // two bytes along.
    EXPECT_EQ(std::memcmp(buffer, text, sizeof text), 0);
    EXPECT_EQ(buffer[4], 0);
    EXPECT_EQ(buffer[5], 0);  // a UTF-16 NUL is two bytes
    // Two units and the terminator fill bytes 0 to 5, so byte 6 must keep its filler although the
    // capacity allowed writing it.
    EXPECT_EQ(buffer[6], '#');
}

TEST(UnicodeText, RetainAndRelease)
{
    // Held as a bare pointer because the test follows the count by hand; each retain and the
    // creation need their own release.
    UnicodeText* text = UnicodeText::createWithCString("x", encoding::ascii);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getRetainCount(), 1);
    text->retain();
    EXPECT_EQ(text->getRetainCount(), 2);
    text->release();
    EXPECT_EQ(text->getRetainCount(), 1);
    text->release();  // freed here; the leak checker would report it otherwise
}

namespace {

// The bytes of a conversion to the encoding, or "failed".
std::string converted(const std::u16string& text, uint32 code)
{
    Held held(UnicodeText::createWithCharacters(text.data(), int32(text.size())));
    char buffer[64] = {};
    // The result ends at the first zero byte, so this helper suits the byte encodings used below
    // and not UTF-16.
    return held.text && held.text->getCString(buffer, sizeof buffer, code) ? std::string(buffer) : "failed";
}

}  // namespace

// A thread reuses its converters: one that failed halfway, holding back a
// character that could combine with the next, leaves nothing to the next
// conversion, which gives what a thread converting for the first time does.
TEST(UnicodeText, AConversionAfterAFailedOneStartsClean)
{
    // A combining mark that joins a preceding U+304B into one Shift-JIS X0213 code, which is why a
    // converter has to hold that kana back until it sees what follows.
    const std::u16string next = u"\u309A";
    std::string fresh;
    // A new thread has no earlier conversion behind it, so its result is the reference for the
    // reused converter.
    std::thread([&] { fresh = converted(next, encoding::shiftJisX0213); }).join();
    // The kana is held back, then the emoji has no code in this encoding, so the conversion fails
    // with a character still pending. Were it kept, the mark converted next would join it.
    EXPECT_EQ(converted(u"\u304B\U0001F600", encoding::shiftJisX0213), "failed");
    EXPECT_EQ(converted(next, encoding::shiftJisX0213), fresh);
    // The pair comes out as the one two-byte code 82 F5, not as a code for each character.
    EXPECT_EQ(converted(u"\u304B\u309A", encoding::shiftJisX0213), "\x82\xF5");

    // Several threads converting at once each get their own.
    std::vector<std::thread> threads;
    // One counter per thread, sized before the threads start: the elements never move, and no two
    // threads write the same one.
    std::vector<int> right(4, 0);
    for (size_t t = 0; t < right.size(); ++t)
        threads.emplace_back([&, t] {
            // A round adds 1 only if both conversions are right, so a faultless thread ends at
            // exactly 200. Switching encodings within the round also shows up converters that get
            // mixed up.
            for (int i = 0; i < 200; ++i)
                right[t] += converted(u"\u00E9\u3042", encoding::utf8) == "\xC3\xA9\xE3\x81\x82" &&
                            converted(u"\u00E9", encoding::macRoman) == "\x8E";
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(right, std::vector<int>(4, 200));
}
