/*
 * Checks CmBuffer's cloning, equality and stored form: a 32-bit size, a 32-bit fill size, then all
 * bytes up to the size, not just the filled ones. The form is tried through three routes: a plain
 * sink and source, a stream, and an archive. Expected bytes are built by hand, then cut short,
 * given a false size or delivered in pieces. Reads that fail must leave the buffer empty, even if
 * it held content before.
 */
#include "core/CmBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "archive/TestArchive.h"
#include "core/CmString.h"
#include "core/FClassRegistry.h"
#include "io/FMemoryStream.h"
#include "io/ScriptedStream.h"

namespace {

// The stored form as plain bytes, 32-bit numbers in machine order.
struct ByteSink
{
    std::vector<uint8> bytes;

    bool writeUInt32(uint32 value) { return writeBytes(&value, sizeof value); }
    bool writeBytes(const void* data, uint32 n)
    {
        bytes.insert(bytes.end(), static_cast<const uint8*>(data), static_cast<const uint8*>(data) + n);
        return true;
    }
};

struct ByteSource
{
    std::vector<uint8> bytes;
    std::size_t position = 0;

    // A number cut short counts as a failure, though some of its bytes may already have been
    // copied into value.
    bool readUInt32(uint32& value) { return readBytes(&value, sizeof value) == sizeof value; }
    uint32 readBytes(void* data, uint32 n)
    {
        // Limits the count to what is left, so position cannot pass the end and the subtraction
        // cannot wrap.
        const std::size_t count = std::min<std::size_t>(n, bytes.size() - position);
        // The data pointer of an empty vector may be null, which memcpy must not be given even for
        // zero bytes.
        if (count > 0)
            std::memcpy(data, bytes.data() + position, count);
        position += count;
        return static_cast<uint32>(count);
    }
};

// The size is not checked against the content, so a test can state a false one. The numbers are in
// machine order, so the result matches a stream's form just where the stream uses that order too.
std::vector<uint8> storedForm(uint32 size, uint32 fill, const char* content)
{
    ByteSink sink;
    sink.writeUInt32(size);
    sink.writeUInt32(fill);
    sink.writeBytes(content, static_cast<uint32>(std::strlen(content)));
    return sink.bytes;
}

}  // namespace

TEST(CmBufferTest, IsCreatedByNameAndClones)
{
    CmObject* made = FClassRegistry::instance()->createInstance("CmBuffer");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isA("CmBuffer"));
    EXPECT_EQ(static_cast<CmBuffer*>(made)->getSize(), 0u);
    made->release();

    CmBuffer original("abc", 3);
    original.setFillSize(2);
    CmObject* copy = original.clone();
    EXPECT_EQ(copy->getRefCount(), 1);
    EXPECT_TRUE(copy->isEqual(&original));
    EXPECT_EQ(static_cast<CmBuffer*>(copy)->getFillSize(), 2u);
    copy->release();
}

TEST(CmBufferTest, EqualOnlyToBuffersWithTheSameBytes)
{
    CmBuffer a("abc", 3);
    CmBuffer same("abc", 3);
    CmBuffer other("abd", 3);
    CmString text("abc");
    EXPECT_TRUE(a.isEqual(&same));
    EXPECT_FALSE(a.isEqual(&other));
    EXPECT_FALSE(a.isEqual(&text));
    EXPECT_FALSE(a.isEqual(nullptr));
}

TEST(CmBufferTest, StoredFormRoundTrips)
{
    CmBuffer buffer("ABCDEFGH", 8);
    buffer.setFillSize(3);
    ByteSink sink;
    ASSERT_TRUE(buffer.writeContent(sink));
    // All eight bytes are stored although the fill size is 3.
    EXPECT_EQ(sink.bytes, storedForm(8, 3, "ABCDEFGH"));

    ByteSource source{sink.bytes};
    // Starts with other content, so the read has to replace both the size and the bytes.
    CmBuffer read(2, 'x');
    ASSERT_TRUE(read.readContent(source));
    EXPECT_EQ(read.getSize(), 8u);
    EXPECT_EQ(read.getFillSize(), 3u);
    EXPECT_TRUE(read.isEqual(&buffer));

    ByteSink emptySink;
    ASSERT_TRUE(CmBuffer().writeContent(emptySink));
    EXPECT_EQ(emptySink.bytes.size(), 8u);
}

TEST(CmBufferTest, FillSizeBeyondTheSizeIsTakenAsTheSize)
{
    ByteSource source{storedForm(4, 9, "wxyz")};
    CmBuffer read;
    ASSERT_TRUE(read.readContent(source));
    EXPECT_EQ(read.getFillSize(), 4u);
}

TEST(CmBufferTest, ShortReadFailsAndLeavesTheBufferEmpty)
{
    const std::vector<uint8> whole = storedForm(6, 2, "abcdef");
    // The whole form is 8 + 6 = 14 bytes. The cuts fall before the size, inside it, after it,
    // after both numbers, and one byte before the end.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{8}, std::size_t{13}}) {
        ByteSource source{std::vector<uint8>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut))};
        CmBuffer read("old", 3);
        EXPECT_FALSE(read.readContent(source)) << "cut after " << cut << " bytes";
        EXPECT_EQ(read.getSize(), 0u) << cut;
        EXPECT_EQ(read.getFillSize(), 0u) << cut;
    }
}

// ---- stream and archive forms ----------------------------------------------

namespace {

std::vector<uint8> contentOf(const FMemoryStream& stream)
{
    return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

}  // namespace

TEST(CmBufferTest, StreamFormIsSizeFillAndAllBytesInTheStreamsByteOrder)
{
    CmBuffer buffer("ABCDEFGH", 8);
    buffer.setFillSize(3);

    FMemoryStream little;
    ASSERT_TRUE(buffer.writeToStream(little));
    EXPECT_EQ(contentOf(little), (std::vector<uint8>{8, 0, 0, 0, 3, 0, 0, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));

    FMemoryStream big;
    big.byteOrder = FStreamer::kBigEndian;
    ASSERT_TRUE(buffer.writeToStream(big));
    EXPECT_EQ(contentOf(big), (std::vector<uint8>{0, 0, 0, 8, 0, 0, 0, 3, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));

    big.rewind();
    CmBuffer read(2, 'x');
    ASSERT_TRUE(read.readFromStream(big));
    EXPECT_EQ(read.getSize(), 8u);
    EXPECT_EQ(read.getFillSize(), 3u);
    EXPECT_TRUE(read.isEqual(&buffer));
    // Two 4-byte numbers and 8 content bytes: the read stops right behind the form.
    EXPECT_EQ(big.tell(), 16);
}

TEST(CmBufferTest, EmptyBufferIsTwoZeroNumbersAndReadsBackEmpty)
{
    FMemoryStream stream;
    CmBuffer empty;
    ASSERT_TRUE(empty.writeToStream(stream));
    EXPECT_EQ(contentOf(stream), std::vector<uint8>(8, 0));

    stream.rewind();
    CmBuffer read("old", 3);
    ASSERT_TRUE(read.readFromStream(stream));
    EXPECT_EQ(read.getSize(), 0u);
    EXPECT_EQ(read.getData(), nullptr);
}

TEST(CmBufferTest, StreamCutAnywhereFailsAndLeavesTheBufferEmpty)
{
    const std::vector<uint8> whole = storedForm(6, 2, "abcdef");
    // Stops below the full length, since the uncut form would be read successfully.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        ScriptedStream stream(std::vector<uint8>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        CmBuffer read("old", 3);
        EXPECT_FALSE(read.readFromStream(stream)) << "cut after " << cut << " bytes";
        EXPECT_EQ(read.getSize(), 0u) << cut;
    }
}

TEST(CmBufferTest, ForgedSizeCostsNoMoreMemoryThanTheStreamHolds)
{
    // The size claims almost 4 GiB while 16 content bytes follow. The limit on largestRequest
    // below shows that the claimed size is not asked for in one go.
    ScriptedStream stream(storedForm(0xFFFFFFF0u, 4, "only a few bytes"));
    CmBuffer read;
    EXPECT_FALSE(read.readFromStream(stream));
    EXPECT_EQ(read.getSize(), 0u);
    EXPECT_LE(stream.largestRequest, 64 * 1024);
}

TEST(CmBufferTest, LargeContentArrivingInPiecesIsReadWhole)
{
    CmBuffer large(300000);
    // The pattern repeats every 256 bytes. As 1000 is no multiple of 256, a lost or doubled piece
    // of 1000 bytes would shift it and make the buffers unequal.
    for (uint32 i = 0; i < large.getSize(); ++i)
        large.getData()[i] = static_cast<uint8>(i * 7);
    large.setFillSize(123456);
    ScriptedStream stream;
    ASSERT_TRUE(large.writeToStream(stream));
    stream.rewind();
    // Set after the write, so the limits affect the read alone. The 8 is the length of the two
    // leading numbers.
    stream.maxChunk = 1000;
    stream.shortFrom = 8;
    CmBuffer read;
    ASSERT_TRUE(read.readFromStream(stream));
    EXPECT_TRUE(read.isEqual(&large));
    EXPECT_EQ(read.getFillSize(), 123456u);
}

TEST(CmBufferTest, WriteThatTheStreamRefusesFails)
{
    ScriptedStream stream;
    stream.refuseWrites = true;
    EXPECT_FALSE(CmBuffer("ab", 2).writeToStream(stream));
}

TEST(CmBufferTest, ArchiveFormIsTheStreamFormAndFailuresReachTheArchive)
{
    CmBuffer buffer("xyz", 3);
    buffer.setFillSize(1);
    FMemoryStream stream;
    {
        TestArchive writer(&stream, true);
        ASSERT_TRUE(buffer.writeArchive(writer));
        EXPECT_EQ(writer.getError(), FArchive::kNoError);
    }
    EXPECT_EQ(contentOf(stream), (std::vector<uint8>{3, 0, 0, 0, 1, 0, 0, 0, 'x', 'y', 'z'}));

    stream.rewind();
    TestArchive reader(&stream, false);
    CmBuffer read;
    ASSERT_TRUE(read.readArchive(reader));
    EXPECT_TRUE(read.isEqual(&buffer));
    EXPECT_EQ(read.getFillSize(), 1u);

    // The stream is at its end now. The failed read must also clear the content left by the
    // successful one.
    EXPECT_FALSE(read.readArchive(reader));
    EXPECT_EQ(reader.getError(), FArchive::kBadStream);
    EXPECT_EQ(read.getSize(), 0u);

    ScriptedStream refusing;
    refusing.refuseWrites = true;
    TestArchive failingWriter(&refusing, true);
    EXPECT_FALSE(buffer.writeArchive(failingWriter));
    EXPECT_NE(failingWriter.getError(), FArchive::kNoError);
}
