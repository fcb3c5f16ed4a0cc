/*
 * Exercises a byte stream held in one memory block, then a stream laid over a CmBuffer. Bytes go
 * in through writeRaw, the position moves along with them, and the tests compare the block behind
 * getData and getSize with literal byte lists. The content also travels out and back in a stored
 * form, an archive form and an attribute form. A stream here either has its own block, which can
 * grow, or is a view on the caller's memory, which cannot. A write leaves the position behind the
 * last byte, so reading the same bytes back needs a rewind or a seek first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "archive/FAttributes.h"
#include "archive/TestArchive.h"
#include "core/CmBuffer.h"
#include "core/FHostClasses.h"
#include "io/FBufferStream.h"
#include "io/FMemoryStream.h"
#include "io/ScriptedStream.h"

namespace {

using Bytes = std::vector<uint8>;

// Copies the block by size, so the position plays no part. For an empty stream both ends are null,
// and null plus 0 is a valid empty range that gives an empty vector.
Bytes contentOf(const FMemoryStream& stream)
{
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

// The capacity is not visible: a whole step shows as a block that setSize
// leaves in place up to the step's end.
TEST(FMemoryStreamTest, GrowsInWholeStepsOf4096Bytes)
{
    FMemoryStream stream;
    EXPECT_EQ(stream.getData(), nullptr);
    EXPECT_EQ(stream.getSize(), 0);
    EXPECT_TRUE(stream.isOk());

    const uint8 byte = 1;
    ASSERT_EQ(stream.writeRaw(&byte, 1), 1);
    const uint8* block = stream.getData();
    ASSERT_NE(block, nullptr);
    // Up to 4096 bytes fit without moving the block.
    stream.setSize(4096);
    EXPECT_EQ(stream.getData(), block);
    // setSize raises the size itself from 1 to 4096, not just the room behind it.
    EXPECT_EQ(stream.getSize(), 4096);

    FMemoryStream big;
    // One byte over a step: 4097 bytes need two steps, 2 * 4096 = 8192, so the later setSize(8192)
    // must find its room already there.
    Bytes payload(4097, 9);
    ASSERT_EQ(big.writeRaw(payload.data(), 4097), 4097);
    const uint8* bigBlock = big.getData();
    big.setSize(8192);
    EXPECT_EQ(big.getData(), bigBlock);
    EXPECT_EQ(big.tell(), 4097);  // resizing within the capacity keeps the position
}

TEST(FMemoryStreamTest, SetSizeZeroFreesAndResetsAndTooLargeSetsTheError)
{
    FMemoryStream stream;
    const Bytes payload(10, 7);
    stream.writeRaw(payload.data(), 10);
    stream.setSize(0);
    EXPECT_EQ(stream.getData(), nullptr);
    EXPECT_EQ(stream.getSize(), 0);
    EXPECT_EQ(stream.tell(), 0);

    // The position is back at 0, so these bytes start the new block. Had it stayed at 10, the gap
    // would be filled with zeros and the stream would hold 20 bytes.
    stream.writeRaw(payload.data(), 10);
    // 4 * 2^30 is 4294967296, one more than an unsigned 32-bit length can hold. The cast comes
    // before the shift because the result does not fit a 32-bit int.
    stream.setSize(int64(4) << 30);  // blocks are allocated with a 32-bit length
    EXPECT_FALSE(stream.isOk());
    EXPECT_EQ(contentOf(stream), payload);  // nothing written so far is lost
    // The error outlasts the call that set it: even a single byte is refused now.
    EXPECT_EQ(stream.writeRaw(payload.data(), 1), 0);
}

TEST(FMemoryStreamTest, ReadsStopAtTheEndAndSeeksFollowTheirModes)
{
    FMemoryStream stream;
    const Bytes payload{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    stream.writeRaw(payload.data(), 12);

    uint8 buffer[8] = {};
    // The write left the position at 12, which is the end, so there is nothing to read and the
    // position stays.
    EXPECT_EQ(stream.readRaw(buffer, 8), 0);
    EXPECT_EQ(stream.tell(), 12);
    // kSeekEnd adds the offset to the size and stops at the end: 12 + 10 is cut to 12, while 12 -
    // 10 gives 2.
    EXPECT_EQ(stream.seek(10, FStreamer::kSeekEnd), 12);
    EXPECT_EQ(stream.seek(-10, FStreamer::kSeekEnd), 2);
    // From 2 this read takes the values 3 to 10 and leaves the position at 10. The next read finds
    // two bytes, 11 and 12, and returns 2 instead of failing.
    EXPECT_EQ(stream.readRaw(buffer, 8), 8);
    EXPECT_EQ(stream.readRaw(buffer, 8), 2);  // crosses the end
    EXPECT_EQ(buffer[1], 12);
    EXPECT_EQ(stream.seek(-1, FStreamer::kSeekCurrent), 11);
    EXPECT_EQ(stream.seek(5, 9), 11);  // unknown mode leaves the position

    EXPECT_EQ(stream.readRaw(buffer, -1), 0);  // a negative count moves nothing
    EXPECT_EQ(stream.tell(), 11);

    // kSeekSet does not clamp a negative target. At 0 the read below would return 2 bytes, and at
    // the former 11 it would return 1; the 0 shows that the position really lies before the block,
    // where a write must not touch memory either.
    stream.seek(-3, FStreamer::kSeekSet);
    EXPECT_EQ(stream.readRaw(buffer, 2), 0);
    EXPECT_EQ(stream.writeRaw(buffer, 2), 0);
    EXPECT_EQ(stream.getSize(), 12);
}

TEST(FMemoryStreamTest, WritingPastTheEndFillsTheGapWithZeros)
{
    FMemoryStream stream;
    const uint8 a = 0xAA;
    stream.writeRaw(&a, 1);
    // Unlike kSeekEnd, kSeekSet accepts a place past the end. The bytes 1 to 4 are filled when the
    // write at 5 makes the stream 6 bytes long.
    stream.seek(5, FStreamer::kSeekSet);
    stream.writeRaw(&a, 1);
    EXPECT_EQ(contentOf(stream), (Bytes{0xAA, 0, 0, 0, 0, 0xAA}));
}

TEST(FMemoryStreamTest, AViewNeverGrowsAndNeverFreesTheCallersMemory)
{
    uint8 memory[100] = {};
    {
        // A view counts the whole memory as its content from the start, with the position at 0, so
        // exactly 100 bytes can be written over it.
        FMemoryStream view(memory, 100);
        EXPECT_EQ(view.getSize(), 100);
        const Bytes payload(100, 0x11);
        EXPECT_EQ(view.writeRaw(payload.data(), 100), 100);
        EXPECT_EQ(memory[99], 0x11);

        view.rewind();
        // One byte too many refuses the whole write; it is not shortened to the 100 bytes that
        // would fit.
        EXPECT_EQ(view.writeRaw(payload.data(), 101), 0);
        EXPECT_FALSE(view.isOk());
        EXPECT_EQ(view.getData(), memory);
        // Back at the start one byte would fit, so the 0 below can come only from the error that
        // was kept.
        view.rewind();
        EXPECT_EQ(view.writeRaw(payload.data(), 1), 0);  // the error stays
        EXPECT_FALSE(view.trim());
    }
    EXPECT_EQ(memory[0], 0x11);  // destroying the view left the memory alone
}

TEST(FMemoryStreamTest, CopiesOwnTheirBytesAndEndAtTheirSize)
{
    uint8 memory[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    FMemoryStream view(memory, 10);
    view.byteOrder = FStreamer::kBigEndian;
    view.setFileType(FFileType(0x44415441));

    auto* copy = static_cast<FMemoryStream*>(view.clone());
    EXPECT_NE(copy->getData(), memory);
    // The view still stands at 0, but the clone stands behind its 10 bytes, so a write to the
    // clone appends. Assignment below does the same.
    EXPECT_EQ(copy->tell(), 10);
    EXPECT_EQ(copy->byteOrder, FStreamer::kBigEndian);
    EXPECT_TRUE(copy->getFileType() == FFileType(0x44415441));
    EXPECT_EQ(contentOf(*copy), contentOf(view));
    EXPECT_TRUE(copy->isA("FMemoryStream"));
    copy->release();

    FMemoryStream assigned;
    assigned = view;
    EXPECT_EQ(contentOf(assigned), Bytes(memory, memory + 10));
    EXPECT_EQ(assigned.tell(), 10);

    FMemoryStream taker;
    // take moves the content over and leaves the source without block or size, where clone and
    // assignment leave it as it was.
    taker.take(assigned);
    EXPECT_EQ(contentOf(taker), Bytes(memory, memory + 10));
    EXPECT_EQ(assigned.getData(), nullptr);
    EXPECT_EQ(assigned.getSize(), 0);
    // Taking from itself must be a no-op: the usual hand-over ends by emptying the source, which
    // here would lose the 10 bytes.
    taker.take(taker);
    EXPECT_EQ(taker.getSize(), 10);
}

TEST(FMemoryStreamTest, TrimAndTruncateFitTheBlockToTheContent)
{
    FMemoryStream stream;
    const Bytes payload{1, 2, 3, 4, 5, 6};
    stream.writeRaw(payload.data(), 6);
    // truncate cuts at the position, not at the size: from 4 on, the bytes 5 and 6 are dropped.
    stream.seek(4, FStreamer::kSeekSet);
    EXPECT_TRUE(stream.truncate());
    EXPECT_EQ(contentOf(stream), (Bytes{1, 2, 3, 4}));

    // A position past the content leaves the size alone.
    stream.seek(100, FStreamer::kSeekSet);
    EXPECT_TRUE(stream.truncate());
    EXPECT_EQ(stream.getSize(), 4);
    // Brings the position back from 100 to 4, so the size becomes 4 + 6 = 10. A write at 100 would
    // first fill the gap with zeros.
    stream.seek(0, FStreamer::kSeekEnd);
    EXPECT_EQ(stream.writeRaw(payload.data(), 6), 6);
    EXPECT_EQ(stream.getSize(), 10);
}

TEST(FMemoryStreamTest, ServesAsArchiveDataAndRoundTrips)
{
    FMemoryStream content;
    // The 0 and the 0xFF show that the content is handled by its length and not as text that ends
    // at a zero.
    const Bytes payload{'d', 'a', 't', 'a', 0, 0xFF};
    content.writeRaw(payload.data(), 6);

    FMemoryStream archive;
    // The length in front of the content takes the byte order of the stream written to, so 6 is
    // stored as 0, 0, 0, 6.
    archive.byteOrder = FStreamer::kBigEndian;
    ASSERT_TRUE(content.writeToStream(archive));
    Bytes expected{0, 0, 0, 6};
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(contentOf(archive), expected);

    archive.rewind();
    FMemoryStream back;
    ASSERT_TRUE(back.readFromStream(archive));
    EXPECT_EQ(contentOf(back), payload);
    // After reading, the stream stands at its start, ready to be read, whereas a writeRaw of the
    // same bytes would leave it at 6.
    EXPECT_EQ(back.tell(), 0);

    // A stored size of 0 keeps what the stream held.
    FMemoryStream zero;
    zero.writeInt32(0);
    zero.rewind();
    ASSERT_TRUE(back.readFromStream(zero));
    EXPECT_EQ(contentOf(back), payload);

    // A large content crosses several read chunks, also from a trickling source.
    Bytes large(200000);
    // 13 and 256 share no factor, so the pattern runs through all 256 byte values before it
    // repeats, and a few lost or doubled bytes at a chunk border show as a mismatch.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8>(i * 13);
    FMemoryStream largeContent;
    largeContent.writeRaw(large.data(), static_cast<int64>(large.size()));
    ScriptedStream source;
    ASSERT_TRUE(largeContent.writeToStream(source));
    source.rewind();
    // With at most 999 bytes per read, 200000 bytes take at least 201 reads, so a short read must
    // be continued and not taken for the end.
    source.maxChunk = 999;
    ASSERT_TRUE(back.readFromStream(source));
    EXPECT_EQ(contentOf(back), large);
}

TEST(FMemoryStreamTest, ArchiveDataThatLiesAboutItsSizeIsRefused)
{
    // Read as little-endian, the four 0xFF bytes are -1, and the forged size is 0x7FFFFFF0 =
    // 2147483632 with just three bytes behind it.
    struct Case
    {
        const char* name;
        Bytes input;
    } cases[] = {
        {"truncated size", {6, 0}},
        {"negative size", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"content shorter than its size", {6, 0, 0, 0, 1, 2, 3}},
        {"forged size", {0xF0, 0xFF, 0xFF, 0x7F, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedStream source(c.input);
        FMemoryStream stream;
        EXPECT_FALSE(stream.readFromStream(source));
        EXPECT_EQ(stream.getSize(), 0);
        // The stored size must not be turned into one request: with the forged size that would ask
        // for about 2 GB before it is known whether the bytes exist. Chunks of at most 65536 bytes
        // find the end early.
        EXPECT_LE(source.largestRequest, 64 * 1024);
    }
}

TEST(FMemoryStreamTest, ArchiveFormIsTheStoredFormOnTheArchivesStream)
{
    struct Case
    {
        const char* what;
        Bytes content;
        Bytes expected;  // big-endian
    } cases[] = {
        {"some bytes", {'d', 'a', 't', 'a', 0, 0xFF}, {0, 0, 0, 6, 'd', 'a', 't', 'a', 0, 0xFF}},
        {"one byte", {0x7F}, {0, 0, 0, 1, 0x7F}},
        {"empty", {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FMemoryStream content;
        if (!c.content.empty())
            content.writeRaw(c.content.data(), static_cast<int64>(c.content.size()));
        // The carrier is used after the writer is gone, so the test holds its own reference and
        // gives it back at the end of the round.
        auto* carrier = new FMemoryStream;
        carrier->byteOrder = FStreamer::kBigEndian;
        {
            TestArchive writer(carrier, true);
            EXPECT_TRUE(content.writeArchive(writer));
        }
        EXPECT_EQ(contentOf(*carrier), c.expected);

        // A stored size of 0 keeps the old content, so read over some.
        carrier->rewind();
        FMemoryStream back;
        const Bytes old{9, 9};
        back.writeRaw(old.data(), 2);
        {
            TestArchive reader(carrier, false);
            EXPECT_TRUE(back.readArchive(reader));
            EXPECT_EQ(reader.getError(), FArchive::kNoError);
        }
        EXPECT_EQ(contentOf(back), c.content.empty() ? old : c.content);
        // Reading must consume exactly the record, the 4 length bytes and the content (10, 5 and 4
        // bytes for the three cases), or whatever follows in an archive would be read from the
        // wrong place.
        EXPECT_EQ(carrier->tell(), static_cast<int64>(c.expected.size()));
        carrier->release();
    }

    // A damaged record, or a stream asked to read itself, fails the archive.
    auto* truncated = new FMemoryStream;
    // The length says 6, but one byte follows. The target must not keep that one byte as if it
    // were the content.
    const Bytes cut{0, 0, 0, 6, 1};
    truncated->byteOrder = FStreamer::kBigEndian;
    truncated->writeRaw(cut.data(), 5);
    truncated->rewind();
    FMemoryStream target;
    TestArchive reader(truncated, false);
    EXPECT_FALSE(target.readArchive(reader));
    EXPECT_EQ(reader.getError(), FArchive::kBadStream);
    EXPECT_EQ(target.getSize(), 0);
    // A second archive is needed because the first one already carries an error. The stream is now
    // both source and target, and its five bytes must survive, so the call may not clear the block
    // it would be reading from.
    TestArchive selfReader(truncated, false);
    truncated->rewind();
    EXPECT_FALSE(truncated->readArchive(selfReader));
    EXPECT_EQ(contentOf(*truncated), cut);
    truncated->release();
}

TEST(FMemoryStreamTest, AttributeFormPointsAtTheBlockAndRestoresACopy)
{
    FMemoryStream stream;
    const Bytes payload{1, 2, 3, 4, 5};
    stream.writeRaw(payload.data(), 5);
    auto* attributes = new FAttributes;
    ASSERT_TRUE(stream.storeAttributes(*attributes));
    // The set holds the address of the block, so the stream must stay alive and keep that block
    // for as long as the set is used.
    EXPECT_EQ(attributes->getBinaryData("Data"), stream.getData()) << "the block, not a copy";
    EXPECT_EQ(attributes->getBinarySize("Data"), 5);
    stream.getData()[0] = 42;  // the set sees later changes

    // The old content must neither remain behind the new (9000 bytes shrink to 5) nor limit it (1
    // byte grows to 5).
    struct Case
    {
        const char* what;
        Bytes before;
    } targets[] = {
        {"empty stream", {}},
        {"larger content", Bytes(9000, 7)},
        {"smaller content", {8}},
    };
    for (const Case& c : targets) {
        SCOPED_TRACE(c.what);
        FMemoryStream target;
        if (!c.before.empty())
            target.writeRaw(c.before.data(), static_cast<int64>(c.before.size()));
        ASSERT_TRUE(target.restoreAttributes(*attributes));
        EXPECT_EQ(contentOf(target), (Bytes{42, 2, 3, 4, 5}));
        EXPECT_NE(target.getData(), stream.getData());
        EXPECT_EQ(target.tell(), 0);
    }

    // Restoring a stream from its own attributes finds the content in place.
    ASSERT_TRUE(stream.restoreAttributes(*attributes));
    EXPECT_EQ(contentOf(stream), (Bytes{42, 2, 3, 4, 5}));
    attributes->release();

    // An empty stream stores an empty block; restoring it, or a set without
    // "Data", empties the target.
    FMemoryStream empty;
    auto* emptySet = new FAttributes;
    ASSERT_TRUE(empty.storeAttributes(*emptySet));
    EXPECT_TRUE(emptySet->contains("Data"));
    auto* noData = new FAttributes;
    // An empty result counts as success here, and the five old bytes go. That differs from
    // readFromStream, where a stored size of 0 keeps them.
    for (FAttributes* set : {emptySet, noData}) {
        FMemoryStream target;
        target.writeRaw(payload.data(), 5);
        EXPECT_TRUE(target.restoreAttributes(*set));
        EXPECT_EQ(target.getSize(), 0);
    }
    emptySet->release();
    noData->release();

    // A view cannot take more than it holds.
    auto* large = new FAttributes;
    const Bytes big(5000, 3);
    large->setBinary("Data", big.data(), 5000, true);
    uint8 memory[100] = {};
    FMemoryStream view(memory, 100);
    // 5000 bytes do not fit into 100. The view must fail and still point at the caller's memory
    // instead of changing to a block of its own.
    EXPECT_FALSE(view.restoreAttributes(*large));
    EXPECT_EQ(view.getData(), memory);
    large->release();
}

TEST(FMemoryStreamTest, CopyToHandsOverTheWholeContentFromItsStart)
{
    FMemoryStream stream;
    const Bytes payload{5, 6, 7};
    stream.writeRaw(payload.data(), 3);
    FMemoryStream target;
    // The position is 3, behind the content, yet all three bytes arrive, so copyTo does not start
    // from the current position. It leaves the source at 0.
    EXPECT_TRUE(stream.copyTo(&target));
    EXPECT_EQ(contentOf(target), payload);
    EXPECT_EQ(stream.tell(), 0);

    uint8 tiny[2] = {};
    FMemoryStream full(tiny, 2);
    // A target that cannot take all 3 bytes makes the copy fail, and so does a missing target.
    EXPECT_FALSE(stream.copyTo(&full));
    EXPECT_FALSE(stream.copyTo(nullptr));
}

TEST(FMemoryStreamTest, ComponentsGetAnEmptyStreamFromTheHost)
{
    runStartupFunctions();
    FUnknown* offered = FHostClasses::findClass(IMemoryStream::iid.bytes());
    ASSERT_NE(offered, nullptr);
    void* face = nullptr;
    // The result 0 means success. The face obtained here carries a reference of its own, so it is
    // released separately from the offered object.
    ASSERT_EQ(offered->queryInterface(IBStream::iid.bytes(), &face), 0);
    // Starts at a value that is not expected, so the 0 below must have been written by tell.
    int64 position = -1;
    EXPECT_EQ(static_cast<IBStream*>(face)->tell(&position), 0);
    EXPECT_EQ(position, 0);
    static_cast<IBStream*>(face)->release();
    offered->release();
}

TEST(FBufferStreamTest, WritesAppendReadsRunToTheBuffersSize)
{
    CmBuffer buffer;
    FBufferStream stream(&buffer);
    const uint8 bytes[] = {1, 2, 3};
    EXPECT_EQ(stream.writeRaw(bytes, 3), 3);
    EXPECT_EQ(stream.tell(), 3);
    EXPECT_EQ(buffer.getFillSize(), 3u);

    stream.rewind();
    uint8 back[3] = {};
    EXPECT_EQ(stream.readRaw(back, 3), 3);
    EXPECT_EQ(back[2], 3);

    // At the end of the buffer's memory a read answers 0 and starts over.
    ASSERT_TRUE(buffer.setFillSize(buffer.getSize()));
    EXPECT_EQ(stream.readRaw(back, 1), 0);
    EXPECT_EQ(stream.tell(), 0);

    EXPECT_EQ(stream.seek(-1, FStreamer::kSeekEnd), int64(buffer.getSize()) - 1);
    // Past the end this stream keeps its position, where FMemoryStream would stop at the end. With
    // kSeekSet it makes the buffer larger instead, and a negative target is refused with the
    // position kept.
    EXPECT_EQ(stream.seek(10, FStreamer::kSeekEnd), int64(buffer.getSize()) - 1);  // refused
    EXPECT_EQ(stream.seek(5000, FStreamer::kSeekSet), 5000);  // grows to reach it
    EXPECT_GE(buffer.getSize(), 5000u);
    EXPECT_EQ(stream.seek(-3, FStreamer::kSeekSet), 5000);

    // Without a buffer there is nowhere to move bytes to or from, so both calls must answer 0 and
    // not touch a null pointer.
    FBufferStream unset;
    EXPECT_EQ(unset.writeRaw(bytes, 3), 0);
    EXPECT_EQ(unset.readRaw(back, 3), 0);
    EXPECT_TRUE(unset.isKindOf("FStream"));
}

}  // namespace
