#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/TestArchive.h"
#include "core/CmString.h"
#include "core/FClassRegistry.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"
#include "io/FileTestFolder.h"

namespace {

constexpr uint32 code(char a, char b, char c, char d)
{
    return (uint32(uint8(a)) << 24) | (uint32(uint8(b)) << 16) | (uint32(uint8(c)) << 8) | uint32(uint8(d));
}

TEST(FFileTypeTest, ConstructionLowerCasesIdentitiesAndKeepsTheName)
{
    const FFileType type("My XML Text", "TEXT", "XML", "Xml", "Text/XML", "Application/XML");
    EXPECT_EQ(type.getMacType(), code('T', 'E', 'X', 'T'));
    EXPECT_STREQ(type.getDosType().text(), "xml");
    EXPECT_STREQ(type.getUnixType().text(), "xml");
    EXPECT_STREQ(type.getMimeType().text(), "text/xml");
    EXPECT_STREQ(type.getAltMimeType().text(), "application/xml");
    EXPECT_STREQ(type.getName().text(), "My XML Text");

    EXPECT_EQ(FFileType::makeMacType("ab"), code('a', 'b', 0, 0));
    EXPECT_EQ(FFileType::makeMacType("LONGER"), code('L', 'O', 'N', 'G'));
    EXPECT_EQ(FFileType::makeMacType(nullptr), 0u);
    EXPECT_EQ(FFileType::makeMacType("\xA5\xFF"), code('\xA5', '\xFF', 0, 0));

    const FFileType empty(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.getMacType(), 0u);
    EXPECT_TRUE(empty.getDosType().isEmpty());
    EXPECT_FALSE(empty.isDefined());
}

TEST(FFileTypeTest, SettersLowerCaseAndClearEmptiesEverything)
{
    FFileType type;
    type.setDosType("WAV");
    type.setUnixType("Wave");
    type.setMimeTypes("Audio/WAV", "AUDIO/X-WAV");
    type.setName("Wave Audio");
    type.setMacType(code('W', 'A', 'V', 'E'));
    EXPECT_STREQ(type.getDosType().text(), "wav");
    EXPECT_STREQ(type.getUnixType().text(), "wave");
    EXPECT_STREQ(type.getMimeType().text(), "audio/wav");
    EXPECT_STREQ(type.getAltMimeType().text(), "audio/x-wav");
    EXPECT_STREQ(type.getName().text(), "Wave Audio");

    const FFileType copy(type);
    FFileType assigned;
    assigned = type;
    for (const FFileType* other : {&copy, static_cast<const FFileType*>(&assigned)}) {
        EXPECT_EQ(other->getMacType(), type.getMacType());
        EXPECT_STREQ(other->getAltMimeType().text(), "audio/x-wav");
        EXPECT_STREQ(other->getName().text(), "Wave Audio");
    }

    type.clear();
    EXPECT_FALSE(type.isDefined());
    EXPECT_EQ(type.getMacType(), 0u);
    EXPECT_TRUE(type.getName().isEmpty());
    EXPECT_TRUE(type.getAltMimeType().isEmpty());
}

TEST(FFileTypeTest, DefinedByExtensionMimeTypeOrCodeOnly)
{
    EXPECT_TRUE(FFileType(nullptr, nullptr, "aif", nullptr).isDefined());
    EXPECT_TRUE(FFileType(nullptr, nullptr, nullptr, "aif").isDefined());
    EXPECT_TRUE(FFileType(nullptr, nullptr, nullptr, nullptr, "audio/aiff").isDefined());
    EXPECT_TRUE(FFileType(code('A', 'I', 'F', 'F')).isDefined());
    EXPECT_FALSE(FFileType("Name Only", nullptr, nullptr, nullptr, nullptr, "audio/x-aiff").isDefined());
}

struct EqualityCase
{
    const char* what;
    FFileType a;
    FFileType b;
    bool equal;
};

TEST(FFileTypeTest, EqualWhenAnyOneIdentityIsShared)
{
    const EqualityCase cases[] = {
        {"same DOS extension", {nullptr, nullptr, "aif", nullptr}, {nullptr, nullptr, "AIF", nullptr}, true},
        {"DOS against Unix", {nullptr, nullptr, "aif", nullptr}, {nullptr, nullptr, nullptr, "aif"}, false},
        {"same Unix extension", {nullptr, nullptr, nullptr, "aiff"}, {nullptr, nullptr, nullptr, "aiff"}, true},
        {"same Mac code", {nullptr, "AIFF", "a", nullptr}, {nullptr, "AIFF", "b", nullptr}, true},
        {"Mac codes differ", {nullptr, "AIFF", nullptr, nullptr}, {nullptr, "AIFC", nullptr, nullptr}, false},
        {"same MIME type", {nullptr, nullptr, nullptr, nullptr, "audio/aiff"}, {nullptr, nullptr, nullptr, nullptr, "audio/aiff"}, true},
        {"same alternative", {nullptr, nullptr, nullptr, nullptr, "a/1", "audio/x-aiff"}, {nullptr, nullptr, nullptr, nullptr, "b/2", "audio/x-aiff"}, true},
        {"MIME against alternative", {nullptr, nullptr, nullptr, nullptr, "audio/x-aiff"}, {nullptr, nullptr, nullptr, nullptr, "audio/aiff", "audio/x-aiff"}, true},
        {"alternative against MIME", {nullptr, nullptr, nullptr, nullptr, "audio/aiff", "audio/x-aiff"}, {nullptr, nullptr, nullptr, nullptr, "audio/x-aiff"}, true},
        {"names never count", {"Audio", nullptr, "a", nullptr}, {"Audio", nullptr, "b", nullptr}, false},
        {"no identity at all", {}, {}, false},
        {"empty texts never match", {nullptr, nullptr, "", ""}, {nullptr, nullptr, "", ""}, false},
    };
    for (const EqualityCase& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what << " (reversed)";
        EXPECT_EQ(c.a.isEqual(&c.b), c.equal) << c.what;
    }

    const FFileType nothing;
    EXPECT_FALSE(nothing == nothing);
}

TEST(FFileTypeTest, EqualityIsNotTransitive)
{
    const FFileType byExtension(nullptr, nullptr, "aif", nullptr);
    const FFileType both(nullptr, "AIFF", "aif", nullptr);
    const FFileType byCode(nullptr, "AIFF", nullptr, nullptr);
    EXPECT_TRUE(byExtension == both);
    EXPECT_TRUE(both == byCode);
    EXPECT_FALSE(byExtension == byCode);
}

TEST(FFileTypeTest, IsEqualWantsAFileType)
{
    const FFileType type(nullptr, nullptr, "txt", nullptr);
    CmString text("txt");
    EXPECT_FALSE(type.isEqual(nullptr));
    EXPECT_FALSE(type.isEqual(&text));
}

TEST(FFileTypeTest, RuntimeClassCreatesAndClones)
{
    CmObject* created = FClassRegistry::instance()->createInstance("FFileType");
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isA("FFileType"));
    EXPECT_TRUE(created->isKindOf("CmObject"));
    EXPECT_FALSE(created->isA("CmObject"));
    EXPECT_FALSE(static_cast<FFileType*>(created)->isDefined());
    created->release();

    const FFileType original("Program", "PRGM", "fxp", "fxp", "application/x-fxp", "application/x-program");
    auto* copy = static_cast<FFileType*>(original.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMacType(), original.getMacType());
    EXPECT_STREQ(copy->getMimeType().text(), "application/x-fxp");
    EXPECT_STREQ(copy->getAltMimeType().text(), "application/x-program");
    EXPECT_STREQ(copy->getName().text(), "Program");
    EXPECT_TRUE(copy->isEqual(&original));
    copy->release();
}

// The registry and detector list live for the whole test program, so the
// types registered here use identities no real unit registers.
FFileType testDataType("Test Data", "TWTD", "twtd", "twtestdata", "application/x-tw-test", "application/x-tw-test-old");
FFileType shadowedType("Shadowed", nullptr, "twsh", nullptr);
FFileType shadowingType("Shadowing", nullptr, "twsh", "twshadow");
FFileType patchType("Test Patch", "TWPT", "twpt", nullptr);

int detectorCalls = 0;

FFileType* detectTestData(const unsigned char* bytes, int32 count)
{
    ++detectorCalls;
    return count >= 4 && std::memcmp(bytes, "TWTD", 4) == 0 ? &testDataType : nullptr;
}

FFileType* detectPatch(const unsigned char* bytes, int32 count)
{
    ++detectorCalls;
    return count >= 5 && std::memcmp(bytes, "PATCH", 5) == 0 ? &patchType : nullptr;
}

// Sees the same bytes only when the first detector declined.
FFileType* detectAnyPatchLike(const unsigned char* bytes, int32 count)
{
    ++detectorCalls;
    return count >= 2 && bytes[0] == 'P' ? &shadowedType : nullptr;
}

void registerTestTypes()
{
    static const bool done = [] {
        FFileType::registerType(&shadowedType);
        FFileType::registerType(&testDataType);
        FFileType::registerType(&shadowingType);
        FFileType::registerType(&patchType);
        FFileType::registerType(nullptr);
        FFileType::registerDetector(detectTestData);
        FFileType::registerDetector(detectPatch);
        FFileType::registerDetector(detectAnyPatchLike);
        FFileType::registerDetector(nullptr);
        return true;
    }();
    (void)done;
}

TEST(FFileTypeTest, FindByExtensionTriesEveryIdentity)
{
    registerTestTypes();
    const struct
    {
        const char* text;
        const FFileType* expected;
    } cases[] = {
        {"twtd", &testDataType},                       // DOS extension
        {"TWTD", &testDataType},                       // lower-cased, and as the Mac code
        {"twtestdata", &testDataType},                 // Unix extension
        {"application/x-tw-test", &testDataType},      // MIME type
        {"application/x-tw-test-old", &testDataType},  // alternative MIME type
        {"twsh", &shadowedType},                       // registration order wins
        {"twshadow", &shadowingType},
        {"TWPT", &patchType},
        {"twunknown", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FFileType::findByExtension(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(FFileTypeTest, FindByExtensionMatchesAMacCodeAlone)
{
    registerTestTypes();
    static FFileType codeOnly(code('T', 'W', 'M', 'C'));
    FFileType::registerType(&codeOnly);
    EXPECT_EQ(FFileType::findByExtension("TWMC"), &codeOnly);
    EXPECT_EQ(FFileType::findByExtension("twmc"), nullptr);  // codes keep their case
}

TEST(FFileTypeTest, DetectAsksTheDetectorsInOrderFromTheStreamPosition)
{
    registerTestTypes();
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* what;
        std::string content;
        int64 startAt;
        const FFileType* expected;
        int32 calls;
    } cases[] = {
        {"magic at the start", "TWTD and some data", 0, &testDataType, 1},
        {"second detector", "PATCH 1", 0, &patchType, 2},
        {"first answer wins", "PATCHES", 0, &patchType, 2},
        {"later detector", "Px", 0, &shadowedType, 3},
        {"unknown bytes", "nothing known", 0, nullptr, 3},
        {"read from the position", "xxxTWTD", 3, &testDataType, 1},
        {"long file", std::string(5000, 'P'), 0, &shadowedType, 3},
        {"empty file", "", 0, nullptr, 0},
        {"at the end", "TWTD", 4, nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::string path = folder.write("probe", c.content);
        FFileStream* stream = FileTestFolder::openStdio(path, "rb");
        ASSERT_NE(stream, nullptr);
        stream->seek(c.startAt, FStreamer::kSeekSet);
        detectorCalls = 0;
        EXPECT_EQ(FFileType::detect(stream), c.expected) << c.what;
        EXPECT_EQ(detectorCalls, c.calls) << c.what;
        const int64 expectedEnd = std::min<int64>(static_cast<int64>(c.content.size()), c.startAt + FFileType::kDetectSize);
        EXPECT_EQ(stream->tell(), expectedEnd) << c.what << ": the stream is not rewound";
        stream->release();
    }
    EXPECT_EQ(FFileType::detect(nullptr), nullptr);
}

// ---- persistence ----

using Bytes = std::vector<uint8>;

// The stored form of the values, big-endian: an int32, or a text as its
// length with the NUL (0 for an empty text) followed by the bytes and the NUL.
struct Record
{
    Bytes bytes;
    Record& number(uint32 value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8(value >> shift));
        return *this;
    }
    Record& text(const char* value)
    {
        const size_t length = std::strlen(value);
        number(length ? uint32(length + 1) : 0);
        if (length)
            bytes.insert(bytes.end(), value, value + length + 1);
        return *this;
    }
};

FMemoryStream* bigEndianStream(const Bytes& content = {})
{
    auto* stream = new FMemoryStream;
    stream->byteOrder = FStreamer::kBigEndian;
    if (!content.empty())
        stream->writeRaw(content.data(), static_cast<int64>(content.size()));
    stream->rewind();
    return stream;
}

Bytes contentOf(const FMemoryStream& stream)
{
    return stream.getData() ? Bytes(stream.getData(), stream.getData() + stream.getSize()) : Bytes();
}

TEST(FFileTypeTest, ArchiveFormHasExactBytesAndDropsTheMimeTypes)
{
    struct Case
    {
        const char* what;
        FFileType type;
        Bytes expected;
    } cases[] = {
        {"every field", {"Audio File", "AIFF", "aif", "aiff", "audio/aiff", "audio/x-aiff"},
         Record().number(code('A', 'I', 'F', 'F')).text("aif").text("aiff").text("Audio File").bytes},
        {"empty type", {}, Record().number(0).text("").text("").text("").bytes},
        {"code with high bytes", FFileType(0xA5FF0001u), Record().number(0xA5FF0001u).text("").text("").text("").bytes},
        {"only a MIME type", {nullptr, nullptr, nullptr, "txt", "text/plain"},
         Record().number(0).text("").text("txt").text("").bytes},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        FMemoryStream* stream = bigEndianStream();
        {
            TestArchive writer(stream, true);
            EXPECT_TRUE(c.type.writeArchive(writer));
            EXPECT_EQ(writer.getError(), FArchive::kNoError);
        }
        EXPECT_EQ(contentOf(*stream), c.expected);

        stream->rewind();
        FFileType read("Old", "OLD ", "old", "old", "old/mime", "old/alt");
        {
            TestArchive reader(stream, false);
            EXPECT_TRUE(read.readArchive(reader));
        }
        EXPECT_EQ(stream->tell(), static_cast<int64>(c.expected.size()));
        EXPECT_EQ(read.getMacType(), c.type.getMacType());
        EXPECT_STREQ(read.getDosType().text(), c.type.getDosType().text());
        EXPECT_STREQ(read.getUnixType().text(), c.type.getUnixType().text());
        EXPECT_STREQ(read.getName().text(), c.type.getName().text());
        EXPECT_TRUE(read.getMimeType().isEmpty());
        EXPECT_TRUE(read.getAltMimeType().isEmpty());
        stream->release();
    }
}

TEST(FFileTypeTest, ArchivedTextsAreKeptAsRead)
{
    FMemoryStream* stream = bigEndianStream(Record().number(code('W', 'A', 'V', 'E')).text("WAV").text("Wave").text("Wave Audio").bytes);
    FFileType read;
    TestArchive reader(stream, false);
    ASSERT_TRUE(read.readArchive(reader));
    EXPECT_STREQ(read.getDosType().text(), "WAV");
    EXPECT_STREQ(read.getUnixType().text(), "Wave");
    EXPECT_STREQ(read.getName().text(), "Wave Audio");
    stream->release();
}

TEST(FFileTypeTest, ARecordThatDoesNotReadWholeLeavesTheTypeAlone)
{
    const Bytes whole = Record().number(code('A', 'I', 'F', 'F')).text("aif").text("aiff").text("Audio").bytes;
    struct Case
    {
        const char* what;
        Bytes input;
    } cases[] = {
        {"nothing", {}},
        {"code cut short", Bytes(whole.begin(), whole.begin() + 2)},
        {"no texts", Bytes(whole.begin(), whole.begin() + 4)},
        {"name cut short", Bytes(whole.begin(), whole.end() - 1)},
        {"negative length", Record().number(0).number(0xFFFFFFFFu).bytes},
        {"length beyond any name", Record().number(0).text("").text("").number(50001).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FMemoryStream* stream = bigEndianStream(c.input);
        FFileType type("Kept", "KEEP", "kpt", "keep", "kept/mime");
        TestArchive reader(stream, false);
        EXPECT_FALSE(type.readArchive(reader));
        EXPECT_EQ(reader.getError(), FArchive::kBadStream);
        EXPECT_EQ(type.getMacType(), code('K', 'E', 'E', 'P'));
        EXPECT_STREQ(type.getDosType().text(), "kpt");
        EXPECT_STREQ(type.getName().text(), "Kept");
        EXPECT_STREQ(type.getMimeType().text(), "kept/mime");
        stream->release();
    }
}

TEST(FFileTypeTest, AttributeFormStoresWhatIsSetAndRestoresOverWhatWasThere)
{
    struct Case
    {
        const char* what;
        FFileType stored;
        std::vector<const char*> keys;
        // The restored fields, restoring over a type "Old"/'OLD '/"old"/"old".
        uint32 macType;
        const char* dos;
        const char* unixType;
        const char* name;
    } cases[] = {
        {"every field", {"Audio", "AIFF", "aif", "aiff", "audio/aiff"}, {"MacType", "DosType", "UnixType", "Name"},
         code('A', 'I', 'F', 'F'), "aif", "aiff", "Audio"},
        {"nothing set", {}, {}, code('O', 'L', 'D', ' '), "old", "old", "Old"},
        {"only the code", FFileType(code('T', 'E', 'X', 'T')), {"MacType"}, code('T', 'E', 'X', 'T'), "old", "old", "Old"},
        {"only a DOS extension", {nullptr, nullptr, "txt", nullptr}, {"DosType"}, code('O', 'L', 'D', ' '), "txt", "old", "Old"},
        {"name and Unix extension", {"Text", nullptr, nullptr, "text"}, {"UnixType", "Name"}, code('O', 'L', 'D', ' '), "old", "text", "Text"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* attributes = new FAttributes;
        EXPECT_TRUE(c.stored.storeAttributes(*attributes));
        EXPECT_EQ(attributes->countEntries(), static_cast<int32>(c.keys.size()));
        for (const char* key : c.keys)
            EXPECT_TRUE(attributes->contains(key)) << key;
        EXPECT_FALSE(attributes->contains("MimeType"));

        FFileType restored("Old", "OLD ", "old", "old", "old/mime", "old/alt");
        EXPECT_TRUE(restored.restoreAttributes(*attributes));
        EXPECT_EQ(restored.getMacType(), c.macType);
        EXPECT_STREQ(restored.getDosType().text(), c.dos);
        EXPECT_STREQ(restored.getUnixType().text(), c.unixType);
        EXPECT_STREQ(restored.getName().text(), c.name);
        EXPECT_STREQ(restored.getMimeType().text(), "old/mime") << "not part of the form";
        attributes->release();
    }

    // Texts come back as stored, like the binary form's.
    auto* written = new FAttributes;
    written->setString("DosType", "AIF");
    written->setInt("MacType", int64(0xA5FF0001u));
    FFileType restored;
    EXPECT_TRUE(restored.restoreAttributes(*written));
    EXPECT_STREQ(restored.getDosType().text(), "AIF");
    EXPECT_EQ(restored.getMacType(), 0xA5FF0001u);
    written->release();
}

}  // namespace
