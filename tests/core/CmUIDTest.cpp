#include "core/CmUID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/CmString.h"
#include "core/FClassRegistry.h"
#include "core/FUnknown.h"

namespace {

std::string hexOf(const CmUID& uid)
{
    char text[FUID::kHexTextSize];
    uid.toString(text);
    return text;
}

std::string compactOf(const CmUID& uid)
{
    char text[CmUID::kCompactTextSize];
    uid.toCompactString(text);
    return text;
}

}  // namespace

TEST(CmUIDTest, IsRegisteredAndCreatedAllZero)
{
    const FClass* record = FClassRegistry::instance()->findClass("CmUID");
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(&CmObject::classRecord, record->getParent());
    EXPECT_EQ(0, record->getClassVersion());

    CmObject* object = FClassRegistry::instance()->createInstance("CmUID");
    ASSERT_NE(nullptr, object);
    EXPECT_TRUE(object->isA("CmUID"));
    EXPECT_TRUE(object->isKindOf("CmObject"));
    EXPECT_EQ(record, object->getClassMeta());
    EXPECT_EQ(1, object->getRefCount());
    EXPECT_FALSE(static_cast<CmUID*>(object)->isSet());
    object->release();
}

TEST(CmUIDTest, EqualOnlyToACmUIDWithTheSameBytes)
{
    const CmUID uid(FUnknown::iid);
    const CmUID same(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
    const CmUID other(1, 2, 3, 4);
    const CmObject plain;
    const CmString sameText("0000000000000000C000000000000046");
    EXPECT_TRUE(uid.isEqual(&same));
    EXPECT_FALSE(uid.isEqual(&other));
    EXPECT_FALSE(uid.isEqual(&plain));
    EXPECT_FALSE(uid.isEqual(&sameText));
    EXPECT_FALSE(uid.isEqual(nullptr));
}

TEST(CmUIDTest, CloneCopiesTheBytesWithItsOwnCount)
{
    CmUID uid(1, 2, 3, 4);
    uid.addRef();
    CmObject* copy = uid.clone();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(1, copy->getRefCount());
    EXPECT_TRUE(uid.isEqual(copy));
    EXPECT_TRUE(copy->isEqual(&uid));
    copy->release();
    uid.release();
}

TEST(CmUIDTest, AssignmentCopiesTheBytesNotTheCount)
{
    CmUID a(1, 2, 3, 4);
    CmUID b;
    a.addRef();
    b = a;
    EXPECT_TRUE(b.isEqual(&a));
    EXPECT_EQ(1, b.getRefCount());
    EXPECT_EQ(2, a.getRefCount());
    a.release();
}

TEST(CmUIDTest, ToStringGivesUpperCaseDigits)
{
    EXPECT_EQ("0000000000000000C000000000000046", hexOf(CmUID(FUnknown::iid)));
    EXPECT_EQ("7EA3DDA1000000000000000000000000", hexOf(CmUID(0x7EA3DDA1, 0, 0, 0)));
}

TEST(CmUIDTest, ToStringAlsoReturnsTheDigitsAsAString)
{
    const CmUID uid(0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185);
    const FString digits = uid.toString();
    EXPECT_STREQ("7EA3DDA10790497797A48588C1B71185", digits.text());
    EXPECT_EQ(hexOf(uid), digits.text());
    CmUID back;
    EXPECT_TRUE(back.fromString(digits.text()));
    EXPECT_TRUE(back.isEqual(&uid));
    EXPECT_STREQ("00000000000000000000000000000000", CmUID().toString().text());
}

TEST(CmUIDTest, FromStringReadsLeniently)
{
    struct Case
    {
        const char* text;
        const char* result;  // starting from all bytes 0x11
    } cases[] = {
        {"7ea3dda1", "7EA3DDA1111111111111111111111111"},
        {"7EA3DDA1", "7EA3DDA1111111111111111111111111"},
        {"", "11111111111111111111111111111111"},
        {nullptr, "11111111111111111111111111111111"},
        {"7", "70111111111111111111111111111111"},       // the text ends inside a pair
        {"G1zZ-9", "01000911111111111111111111111111"},  // no digit reads as 0
        {"00112233445566778899AABBCCDDEEFF", "00112233445566778899AABBCCDDEEFF"},
        {"00112233445566778899AABBCCDDEEFF2233", "00112233445566778899AABBCCDDEEFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        uint8 raw[16];
        std::memset(raw, 0x11, sizeof raw);
        CmUID uid(raw);
        EXPECT_TRUE(uid.fromString(c.text));
        EXPECT_EQ(c.result, hexOf(uid));
    }
}

TEST(CmUIDTest, CompactForm)
{
    uint8 raw[16] = {0x1F};
    EXPECT_EQ(std::string(26, '0'), compactOf(CmUID()));
    EXPECT_EQ("V0000000000000000000000000", compactOf(CmUID(raw)));
    std::memset(raw, 0xFF, sizeof raw);
    // The last group holds only the top three bits.
    EXPECT_EQ(std::string(25, 'V') + "7", compactOf(CmUID(raw)));
    raw[0] = 0x20;
    std::memset(raw + 1, 0, 15);
    EXPECT_EQ("01" + std::string(24, '0'), compactOf(CmUID(raw)));
}

TEST(CmUIDTest, CompactFormRoundTrips)
{
    uint8 counting[16];
    for (int i = 0; i < 16; ++i)
        counting[i] = static_cast<uint8>(i * 17 + 3);
    for (const CmUID& original :
         {CmUID(), CmUID(FUnknown::iid), CmUID(counting), CmUID(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)}) {
        const std::string text = compactOf(original);
        CmUID back(1, 2, 3, 4);
        EXPECT_TRUE(back.fromCompactString(text.c_str()));
        EXPECT_TRUE(back.isEqual(&original)) << text;
    }
}

TEST(CmUIDTest, FromCompactStringReadsSmallLettersAndOnlyTwentySixCharacters)
{
    CmUID uid;
    EXPECT_TRUE(uid.fromCompactString("v0000000000000000000000000EXTRA"));
    EXPECT_EQ(0x1F, uid.bytes()[0]);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(0, uid.bytes()[i]);
}

TEST(CmUIDTest, FromCompactStringRefusesShortTexts)
{
    const CmUID pattern(1, 2, 3, 4);
    for (const char* text : {static_cast<const char*>(nullptr), "", "V", "0123456789ABCDEFGHIJKLMNO"}) {
        CmUID uid(pattern);
        EXPECT_FALSE(uid.fromCompactString(text));
        EXPECT_TRUE(uid.isEqual(&pattern));
    }
}
