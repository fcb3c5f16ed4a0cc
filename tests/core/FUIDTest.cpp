#include "core/FUID.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FUnknown.h"
#include "core/IComponentFactory.h"
#include "core/IPlugBase.h"
#include "core/IPlugClassPaths.h"
#include "core/IPlugFactory2.h"

namespace {

std::string hexOf(const FUID& uid)
{
    char text[FUID::kHexTextSize];
    uid.formatHex(text);
    return text;
}

// A recognisable identifier to see that a failed parse left it alone.
const FUID kPattern(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);

}  // namespace

TEST(FUIDTest, UnknownIdentifierInBothTextForms)
{
    EXPECT_EQ("0000000000000000C000000000000046", hexOf(FUnknown::iid));
    char braced[FUID::kBracedTextSize];
    FUnknown::iid.formatBraced(braced);
    EXPECT_STREQ("{00000000-0000-0000-C000-000000000046}", braced);
}

TEST(FUIDTest, InterfaceIdentifiersHoldTheirWords)
{
    struct Case
    {
        const char* name;
        const FUID& iid;
        uint32 w[4];
    } cases[] = {
        {"FUnknown", FUnknown::iid, {0x00000000, 0x00000000, 0xC0000000, 0x00000046}},
        {"IPlugBase", IPlugBase::iid, {0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625}},
        {"IPlugFactory2", IPlugFactory2::iid, {0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB}},
        {"IComponentFactory", IComponentFactory::iid, {0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185}},
        {"IPlugClassPaths", IPlugClassPaths::iid, {0x7EFBD19A, 0xFA594BE2, 0xABB4325E, 0x694E2F63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.w[0], c.iid.getWord0());
        EXPECT_EQ(c.w[1], c.iid.getWord1());
        EXPECT_EQ(c.w[2], c.iid.getWord2());
        EXPECT_EQ(c.w[3], c.iid.getWord3());
    }
}

TEST(FUIDTest, WordsAreStoredMostSignificantByteFirst)
{
    const FUID uid(0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185);
    const uint8 expected[16] = {0x7E, 0xA3, 0xDD, 0xA1, 0x07, 0x90, 0x49, 0x77,
                                0x97, 0xA4, 0x85, 0x88, 0xC1, 0xB7, 0x11, 0x85};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], uid.bytes()[i]) << "byte " << i;
    EXPECT_EQ(0x7EA3DDA1u, uid.getWord0());
    EXPECT_EQ(0x07904977u, uid.getWord1());
    EXPECT_EQ(0x97A48588u, uid.getWord2());
    EXPECT_EQ(0xC1B71185u, uid.getWord3());
}

TEST(FUIDTest, RawBytesInAndOut)
{
    uint8 raw[16];
    for (int i = 0; i < 16; ++i)
        raw[i] = static_cast<uint8>(0xF0 + i);
    const FUID uid(raw);
    EXPECT_TRUE(uid.equals(raw));
    EXPECT_FALSE(uid.equals(nullptr));
    uint8 out[16] = {};
    uid.copyTo(out);
    EXPECT_EQ(0, std::memcmp(raw, out, 16));
    uid.copyTo(nullptr);

    FUID other;
    other.assign(raw);
    EXPECT_EQ(uid, other);
    other.assign(static_cast<const uint8*>(nullptr));
    EXPECT_EQ(uid, other);
    EXPECT_FALSE(FUID(static_cast<const uint8*>(nullptr)).isSet());

    FUID copy(uid);
    EXPECT_EQ(uid, copy);
    FUID assigned;
    assigned = uid;
    EXPECT_EQ(uid, assigned);
    EXPECT_NE(uid, FUID());
}

TEST(FUIDTest, IsSetWhenAnyByteIsNotZero)
{
    EXPECT_FALSE(FUID().isSet());
    for (int i = 0; i < 16; ++i) {
        uint8 raw[16] = {};
        raw[i] = 1;
        EXPECT_TRUE(FUID(raw).isSet()) << "byte " << i;
    }
}

TEST(FUIDTest, ParseHex)
{
    const std::string patternHex = hexOf(kPattern);
    struct Case
    {
        const char* text;
        bool ok;
        const char* result;  // the identifier afterwards, as formatHex gives it
    } cases[] = {
        {"00112233445566778899AABBCCDDEEFF", true, "00112233445566778899AABBCCDDEEFF"},
        {"00112233445566778899aabbccddeeff", true, "00112233445566778899AABBCCDDEEFF"},
        {"ZZ112233445566778899AABBCCDDEEFF", true, "00112233445566778899AABBCCDDEEFF"},
        // Each pair is read alone as "%2x": white space, a sign, a stray digit.
        {" 5112233445566778899AABBCCDDEEFF", true, "05112233445566778899AABBCCDDEEFF"},
        {"-1112233445566778899AABBCCDDEEFF", true, "FF112233445566778899AABBCCDDEEFF"},
        {"+F112233445566778899AABBCCDDEEFF", true, "0F112233445566778899AABBCCDDEEFF"},
        {"5Z112233445566778899AABBCCDDEEFF", true, "05112233445566778899AABBCCDDEEFF"},
        {"0011223344556677889AABBCCDDEEFF", false, patternHex.c_str()},    // 31
        {"00112233445566778899AABBCCDDEEFF0", false, patternHex.c_str()},  // 33
        {"", false, patternHex.c_str()},
        {nullptr, false, patternHex.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        FUID uid(kPattern);
        EXPECT_EQ(c.ok, uid.parseHex(c.text));
        EXPECT_EQ(c.result, hexOf(uid));
    }
}

TEST(FUIDTest, HexAndBracedFormsRoundTrip)
{
    for (const FUID& original : {kPattern, FUnknown::iid, IPlugFactory2::iid, FUID()}) {
        char hex[FUID::kHexTextSize];
        char braced[FUID::kBracedTextSize];
        original.formatHex(hex);
        original.formatBraced(braced);
        FUID fromHex(kPattern);
        FUID fromBraced(kPattern);
        EXPECT_TRUE(fromHex.parseHex(hex));
        EXPECT_TRUE(fromBraced.parseBraced(braced));
        EXPECT_EQ(original, fromHex) << hex;
        EXPECT_EQ(original, fromBraced) << braced;
    }
}

TEST(FUIDTest, ParseBracedIgnoresTheSeparatorPositions)
{
    struct Case
    {
        const char* text;
        bool ok;
    } cases[] = {
        {"{7EA3DDA1-0790-4977-97A4-8588C1B71185}", true},
        {"x7ea3dda1x0790x4977x97a4x8588c1b71185x", true},
        {"[7EA3DDA1 0790 4977 97A4 8588C1B71185]", true},
        {"{7EA3DDA1-0790-4977-97A4-8588C1B7118}", false},    // 37
        {"{7EA3DDA1-0790-4977-97A4-8588C1B711850}", false},  // 39
        {"7EA3DDA10790497797A48588C1B71185", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        FUID uid(kPattern);
        EXPECT_EQ(c.ok, uid.parseBraced(c.text));
        EXPECT_EQ(c.ok ? IComponentFactory::iid : kPattern, uid);
    }
}

TEST(FUIDTest, FormatCodeStyles)
{
    struct Case
    {
        int32 style;
        const char* text;
    } cases[] = {
        {0, "INLINE_UID (0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185)"},
        {1, "DECLARE_UID (0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185)"},
        {2, "FUID (0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185)"},
        {7, "DECLARE_CLASS_IID (Interface, 0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185)"},
        {-1, "DECLARE_CLASS_IID (Interface, 0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        char buffer[FUID::kCodeTextSize];
        EXPECT_EQ(static_cast<int32>(std::strlen(c.text)), IComponentFactory::iid.formatCode(buffer, c.style));
        EXPECT_STREQ(c.text, buffer);
    }
}

TEST(FUIDTest, FormatCodeNeverOverflowsAGivenBuffer)
{
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(9, kPattern.formatCode(buffer, 10, 2));
    EXPECT_STREQ("FUID (0x0", buffer);
    EXPECT_EQ('#', buffer[10]);
    EXPECT_EQ(0, kPattern.formatCode(nullptr, 2));
    EXPECT_EQ(0, kPattern.formatCode(buffer, 0, 2));
}

TEST(FUIDTest, FormattersIgnoreANullBuffer)
{
    // The answer to a null buffer is nothing at all: the calls return normally
    // and report nothing, whether or not a sanitizer watches the writes. They
    // run in a child process, which ends without the exit handlers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            kPattern.formatHex(nullptr);
            kPattern.formatBraced(nullptr);
            kPattern.copyTo(nullptr);
            std::_Exit(kPattern.formatCode(nullptr, 2) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(FUIDTest, CreateNewMakesDistinctVersionFourIdentifiers)
{
    FUID first;
    FUID second;
    ASSERT_TRUE(first.createNew());
    ASSERT_TRUE(second.createNew());
    EXPECT_NE(first, second);
    for (const FUID& uid : {first, second}) {
        EXPECT_EQ(0x40, uid.bytes()[6] & 0xF0);
        EXPECT_EQ(0x80, uid.bytes()[8] & 0xC0);
    }
}
