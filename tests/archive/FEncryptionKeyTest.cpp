#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/FEncryptionKey.h"
#include "core/CmBuffer.h"
#include "io/FFileType.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"

namespace {

std::vector<uint8> bytesOf(const FEncryptionKey& key)
{
    return std::vector<uint8>(key.getData(), key.getData() + key.getLength());
}

std::string hexOf(const FEncryptionKey& key)
{
    FString text;
    key.toHex(text);
    return text.text();
}

// ---- hexadecimal text ------------------------------------------------------------------------

struct HexCase
{
    const char* text;
    int32 length;
    std::vector<uint8> bytes;
    const char* writtenBack;
};

TEST(FEncryptionKeyTest, ReadsHexadecimalTextTwoCharactersPerByte)
{
    const std::vector<HexCase> cases = {
        {"0aff", -1, {0x0A, 0xFF}, "0aff"},
        {"0AFF", -1, {0x0A, 0xFF}, "0aff"},  // upper case reads the same, writes lower
        {"abc", -1, {0xAB, 0x0C}, "ab0c"},   // an odd last character alone
        {"", -1, {}, ""},
        {nullptr, -1, {}, ""},
        {"1z", -1, {0x01}, "01"},  // the leading hexadecimal digits of a pair
        {"z1", -1, {0x00}, "00"},
        {"--7f", -1, {0x00, 0x7F}, "007f"},
        {"a1b2c3", 4, {0xA1, 0xB2}, "a1b2"},  // an explicit length
    };
    for (const HexCase& c : cases) {
        FEncryptionKey key;
        key.setHex(c.text, c.length);
        EXPECT_EQ(bytesOf(key), c.bytes) << (c.text ? c.text : "null");
        EXPECT_EQ(hexOf(key), c.writtenBack) << (c.text ? c.text : "null");
    }
}

TEST(FEncryptionKeyTest, ConstructorCopiesBytesOrTheCString)
{
    const uint8 raw[] = {0, 1, 2, 0, 4};
    EXPECT_EQ(bytesOf(FEncryptionKey(raw, 5)), std::vector<uint8>(raw, raw + 5));
    EXPECT_EQ(bytesOf(FEncryptionKey("abc")), (std::vector<uint8>{'a', 'b', 'c'}));
    EXPECT_EQ(FEncryptionKey(nullptr, 12).getLength(), 0);
    EXPECT_EQ(FEncryptionKey(raw, 0).getLength(), 0);
}

// ---- generation ---------------------------------------------------------------------------------

TEST(FEncryptionKeyTest, GeneratesHalfAsManyBytesAsDigits)
{
    const std::vector<std::pair<int32, int32>> cases = {{0, 16}, {-5, 16}, {1, 1}, {32, 16}, {40, 20}, {3, 2}};
    for (const auto& [digits, length] : cases) {
        FEncryptionKey key;
        key.generate(digits);
        EXPECT_EQ(key.getLength(), length) << digits;
    }
}

TEST(FEncryptionKeyTest, AnOddDigitCountMakesALastByteBelowSixteen)
{
    for (int run = 0; run < 64; ++run) {
        FEncryptionKey key;
        key.generate(5);
        ASSERT_EQ(key.getLength(), 3);
        EXPECT_LT(key.getData()[2], 16);
    }
}

TEST(FEncryptionKeyTest, GeneratedKeysAreFreshAndUseEveryBit)
{
    // Identifiers would fix the version and variant bits; fresh random bytes
    // leave every bit free, so over many keys each bit is seen both ways.
    std::vector<uint8> seenSet(16, 0);
    std::vector<uint8> seenClear(16, 0);
    FEncryptionKey previous;
    for (int run = 0; run < 200; ++run) {
        FEncryptionKey key;
        key.generate(32);
        ASSERT_EQ(key.getLength(), 16);
        EXPECT_FALSE(key.isEqual(&previous));
        for (int i = 0; i < 16; ++i) {
            seenSet[static_cast<size_t>(i)] |= key.getData()[i];
            seenClear[static_cast<size_t>(i)] |= static_cast<uint8>(~key.getData()[i]);
        }
        previous.copyFrom(key);
    }
    EXPECT_EQ(seenSet, std::vector<uint8>(16, 0xFF));
    EXPECT_EQ(seenClear, std::vector<uint8>(16, 0xFF));
}

// ---- values --------------------------------------------------------------------------------------

TEST(FEncryptionKeyTest, KeysAreEqualByTheirBytesOnly)
{
    FEncryptionKey a("secret");
    FEncryptionKey b("secret");
    FEncryptionKey shorter("secre");
    FEncryptionKey other("secreT");
    CmBuffer buffer("secret", 6);
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&shorter));
    EXPECT_FALSE(a.isEqual(&other));
    EXPECT_FALSE(a.isEqual(&buffer));
    FEncryptionKey empty;
    EXPECT_TRUE(FEncryptionKey().isEqual(&empty));
}

TEST(FEncryptionKeyTest, CloneAndCopyAreIndependentCopies)
{
    FEncryptionKey key("abcd");
    auto* copy = static_cast<FEncryptionKey*>(key.clone());
    EXPECT_TRUE(copy->isEqual(&key));
    key.setHex("ff");
    EXPECT_EQ(bytesOf(*copy), (std::vector<uint8>{'a', 'b', 'c', 'd'}));
    FEncryptionKey target("zz");
    target.copyFrom(*copy);
    EXPECT_TRUE(target.isEqual(copy));
    copy->release();
    target.copyFrom(FEncryptionKey());
    EXPECT_EQ(target.getLength(), 0);
}

TEST(FEncryptionKeyTest, TheKeyFileTypeIsRegistered)
{
    const FFileType* type = FFileType::findByExtension("key");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(*type == FEncryptionKey::getFileType());
    EXPECT_STREQ(FEncryptionKey::getFileType().getName().text(), "Key File");
    EXPECT_EQ(FEncryptionKey::getFileType().getMacType(), FFileType::makeMacType("KEY"));
}

// ---- the key ring -------------------------------------------------------------------------------

TEST(FEncryptionKeyRingTest, AddingUnderAnExistingNameReplacesTheKey)
{
    FEncryptionKeyRing ring(nullptr);
    EXPECT_STREQ(ring.getName().text(), "Keys");
    EXPECT_STREQ(FEncryptionKeyRing("").getName().text(), "Keys");
    EXPECT_STREQ(FEncryptionKeyRing("Mine").getName().text(), "Mine");

    FEncryptionKey first("one");
    ring.add("k", first);
    first.setHex("00");  // the ring holds its own copy
    ASSERT_NE(ring.find("k"), nullptr);
    EXPECT_EQ(bytesOf(*ring.find("k")), (std::vector<uint8>{'o', 'n', 'e'}));
    ring.add("k", FEncryptionKey("two"));
    EXPECT_EQ(ring.countKeys(), 1);
    EXPECT_EQ(bytesOf(*ring.find("k")), (std::vector<uint8>{'t', 'w', 'o'}));
    EXPECT_EQ(ring.find("other"), nullptr);
}

TEST(FEncryptionKeyRingTest, LoadsKeyFilesOfOneToFourKilobytes)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    const std::string binary("\x00\x01\xFE\xFF\x7F", 5);
    folder.write("studio.key", binary);
    folder.write("largest.key", std::string(4096, 'x'));
    folder.write("too-large.key", std::string(4097, 'y'));
    folder.write("empty.key", "");
    folder.write("notes.txt", "not a key");
    std::filesystem::create_directory(folder.path() / "sub.key");
    std::filesystem::create_directory(folder.path() / "nested");
    std::ofstream(folder.path() / "nested" / "deep.key") << "deep";

    FEncryptionKeyRing ring("Test");
    FNPath path(folder.path().string().c_str(), FNPath::kFolder);
    EXPECT_EQ(ring.loadFolder(&path), 2);
    ASSERT_NE(ring.find("studio"), nullptr);
    EXPECT_EQ(bytesOf(*ring.find("studio")), std::vector<uint8>(binary.begin(), binary.end()));
    ASSERT_NE(ring.find("largest"), nullptr);
    EXPECT_EQ(ring.find("largest")->getLength(), 4096);
    EXPECT_EQ(ring.find("too-large"), nullptr);
    EXPECT_EQ(ring.find("empty"), nullptr);
    EXPECT_EQ(ring.find("notes"), nullptr);
    EXPECT_EQ(ring.find("deep"), nullptr);

    // A key written out as a key file reads back as the same key.
    FEncryptionKey generated;
    generated.generate(64);
    folder.write("generated.key",
                 std::string(reinterpret_cast<const char*>(generated.getData()),
                             static_cast<size_t>(generated.getLength())));
    EXPECT_EQ(ring.loadFolder(&path), 3);
    ASSERT_NE(ring.find("generated"), nullptr);
    EXPECT_TRUE(ring.find("generated")->isEqual(&generated));
}

TEST(FEncryptionKeyRingTest, AMissingFolderAddsNothing)
{
    FEncryptionKeyRing ring;
    FNPath path("/nonexistent/tw-keys-folder", FNPath::kFolder);
    EXPECT_EQ(ring.loadFolder(&path), 0);
    EXPECT_EQ(ring.loadFolder(nullptr), 0);
}

}  // namespace
