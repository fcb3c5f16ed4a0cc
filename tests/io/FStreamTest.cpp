/*
 * Exercises the string, line, copy and comparison calls of FStream through two concrete streams.
 * FMemoryStream supplies input and exposes the resulting bytes, while ScriptedStream is told to
 * deliver short reads, fail at an offset or refuse writes. The checks usually cover the stream
 * position as well as the result, because callers go on reading from wherever a call leaves off.
 * Streams share one position for reading and writing, so a test that writes first must rewind
 * before it reads back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CmBuffer.h"
#include "io/FMemoryStream.h"
#include "io/ScriptedStream.h"

namespace {

using Bytes = std::vector<uint8>;

// Copies from offset 0 to the stream's size straight out of its memory, so the current position
// neither matters nor moves.
Bytes contentOf(const FMemoryStream& stream)
{
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

// An owning memory stream holding the bytes, positioned at 0.
void fill(FMemoryStream& stream, const Bytes& bytes)
{
    stream.writeRaw(bytes.data(), static_cast<int64>(bytes.size()));
    // Writing leaves the position behind the last byte; without this step the first read would
    // find the end of the stream.
    stream.rewind();
}

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The strings read back are arrays owned by the caller, and the default deleter of
// unique_ptr<char> would use plain delete on them.
struct OwnedText
{
    void operator()(char* text) const { delete[] text; }
};
using TextPtr = std::unique_ptr<char, OwnedText>;

TEST(FStreamTest, WriteStringWithLengthTellsEmptyFromNull)
{
    struct Case
    {
        const char* text;
        // 0 puts the low byte of the length first, 1 the high byte, as the two "abc" rows show.
        int16 order;
        // The length prefix counts the terminator: "abc" gives 4 and takes 4 + 4 = 8 bytes. An
        // empty text therefore has length 1, which leaves 0 free to mean null.
        Bytes expected;
    } cases[] = {
        {"abc", 0, {4, 0, 0, 0, 'a', 'b', 'c', 0}},
        {"abc", 1, {0, 0, 0, 4, 'a', 'b', 'c', 0}},
        {"", 0, {1, 0, 0, 0, 0}},
        {nullptr, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        FMemoryStream stream;
        stream.byteOrder = c.order;
        EXPECT_TRUE(stream.writeStringWithLength(c.text));
        EXPECT_EQ(contentOf(stream), c.expected);
        EXPECT_EQ(FStream::getStringWithLengthSize(c.text), static_cast<int32>(c.expected.size()));

        // The byte order stays as set above, so the prefix is decoded the way it was written.
        stream.rewind();
        TextPtr back(stream.readStringWithLength());
        if (c.text) {
            ASSERT_NE(back, nullptr);
            EXPECT_STREQ(back.get(), c.text);
        } else {
            EXPECT_EQ(back, nullptr);
        }
    }
}

TEST(FStreamTest, ReadStringWithLengthRefusesBadLengthsAndShortStreams)
{
    struct Case
    {
        const char* name;
        Bytes input;
        // A refused read is not rolled back. What was consumed stays consumed: 2 bytes of a
        // cut-off prefix, or 4 + 2 = 6 when the text breaks off.
        int64 positionAfter;
    } cases[] = {
        {"zero length", {0, 0, 0, 0}, 4},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF}, 4},
        {"truncated length", {5, 0}, 2},
        {"text shorter than its length", {10, 0, 0, 0, 'a', 'b'}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FMemoryStream stream;
        fill(stream, c.input);
        EXPECT_EQ(stream.readStringWithLength(), nullptr);
        EXPECT_EQ(stream.tell(), c.positionAfter);
    }
}

TEST(FStreamTest, ReadStringWithLengthNeverTrustsAForgedLengthWithMemory)
{
    Bytes input{0xF0, 0xFF, 0xFF, 0x7F};  // claims nearly 2 GiB
    // Four bytes of prefix are followed by only ten bytes of text, far fewer than announced.
    input.resize(14, 'x');
    ScriptedStream stream(input);
    EXPECT_EQ(stream.readStringWithLength(), nullptr);
    // Reads (and memory) grow with what arrives, never with what is claimed.
    EXPECT_LE(stream.largestRequest, 64 * 1024);
}

TEST(FStreamTest, ReadStringWithLengthTerminatesADamagedTextAndCopesWithShortReads)
{
    FMemoryStream damaged;
    // The length covers 'a', 'b', 'c' with no terminator among them. The last counted byte gives
    // way to the NUL, so "ab" comes back instead of an unterminated array.
    fill(damaged, {3, 0, 0, 0, 'a', 'b', 'c'});
    TextPtr text(damaged.readStringWithLength());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "ab");

    ScriptedStream trickle({4, 0, 0, 0, 'x', 'y', 'z', 0});
    // With one byte per read, the text is complete only if the reader keeps asking until all four
    // bytes are there.
    trickle.maxChunk = 1;
    trickle.shortFrom = 4;  // the length itself arrives whole
    TextPtr whole(trickle.readStringWithLength());
    ASSERT_NE(whole, nullptr);
    EXPECT_STREQ(whole.get(), "xyz");
}

TEST(FStreamTest, ReadLineCutsAndEndsLinesAsDocumented)
{
    struct Case
    {
        const char* name;
        // A std::string, since one row carries a NUL inside its input and needs an explicit length
        // to keep it.
        std::string input;
        int64 size;
        int64 length;
        Bytes buffer;  // the bytes up to and including the NUL
        // Consumed bytes can outnumber returned ones: "ab\r\n" yields 2 characters but moves 4.
        // With size 10 the tenth byte, 'j', is consumed and then lost to the terminator.
        int64 positionAfter;
    } cases[] = {
        {"CR LF dropped", "ab\r\ncd", 10, 2, {'a', 'b', 0}, 4},
        {"lone LF kept", "ab\ncd", 10, 3, {'a', 'b', '\n', 0}, 3},
        {"lone CR ends nothing", "ab\rcd", 10, 5, {'a', 'b', '\r', 'c', 'd', 0}, 5},
        {"NUL ends the line", std::string("a\0b", 3), 10, 1, {'a', 0}, 2},
        {"full buffer loses its last byte", "abcdefghijkl", 10, 9, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0}, 10},
        {"empty stream", "", 10, 0, {0}, 0},
        {"no room", "abc", 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FMemoryStream stream;
        fill(stream, textBytes(c.input));
        char buffer[16];
        // The marker byte makes stray writes visible. The array is larger than the biggest size
        // tested, so buffer[c.size] is a valid element, and for size 0 it proves that not even a
        // terminator was written.
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(stream.readLine(buffer, c.size), c.length);
        EXPECT_EQ(Bytes(buffer, buffer + c.buffer.size()), c.buffer);
        EXPECT_EQ(buffer[c.size], '#');  // nothing written beyond the given size
        EXPECT_EQ(stream.tell(), c.positionAfter);
    }
}

TEST(FStreamTest, ReadTextLineTrimsSkipsEmptyLinesAndStopsAtTheEnd)
{
    FMemoryStream stream;
    fill(stream, {0x20, 0x20, 0x61, 0x20, 0x62, 0x20, 0x0D, 0x0A, 0x0D, 0x0A, 0x20, 0x78});
    CmBuffer line;
    ASSERT_TRUE(stream.readTextLine(line, true));
    // The fill size leaves out the terminator, although one follows the text, as the string
    // comparison needs.
    EXPECT_EQ(line.getFillSize(), 3u);
    EXPECT_STREQ(reinterpret_cast<char*>(line.getData()), "a b");
    // The first line takes 8 bytes including its CR LF; the empty line after it is swallowed in
    // the same call, giving 10.
    EXPECT_EQ(stream.tell(), 10);

    ASSERT_TRUE(stream.readTextLine(line, true));
    EXPECT_STREQ(reinterpret_cast<char*>(line.getData()), "x");
    EXPECT_EQ(stream.tell(), 12);

    line.putText("kept");
    EXPECT_FALSE(stream.readTextLine(line, true));
    // putText counts the terminator, hence 5 for "kept", unlike the fill size set by readTextLine.
    EXPECT_EQ(line.getFillSize(), 5u);  // untouched

    FMemoryStream untrimmed;
    fill(untrimmed, textBytes(" \ta \n\n"));
    ASSERT_TRUE(untrimmed.readTextLine(line, false));
    EXPECT_EQ(line.getFillSize(), 4u);
    EXPECT_STREQ(reinterpret_cast<char*>(line.getData()), " \ta ");
    EXPECT_EQ(untrimmed.tell(), 6);

    FMemoryStream blank;
    fill(blank, textBytes("  \n"));
    // A line of blanks is not an empty line: it is trimmed to nothing yet still returned with
    // true. Callers must detect the end by the result, not by an empty buffer.
    ASSERT_TRUE(blank.readTextLine(line, true));
    EXPECT_EQ(line.getFillSize(), 0u);
    EXPECT_EQ(line.getData()[0], 0);
}

TEST(FStreamTest, WholeCopyStartsAtTheSourcesStartAndReadsPastShortReads)
{
    Bytes payload(3000);
    // The values repeat only after 256 bytes, so a lost or misplaced 100-byte chunk would show in
    // the comparison.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8>(i * 7);

    ScriptedStream source(payload);
    source.maxChunk = 100;  // like a network stream: never a full block
    // A copy without a count ignores this position and begins at byte 0; otherwise only the last
    // 1766 bytes would arrive.
    source.position = 1234;
    FMemoryStream destination;
    EXPECT_TRUE(source.copyTo(&destination));
    EXPECT_EQ(contentOf(destination), payload);

    FMemoryStream mirror;
    source.position = 17;
    EXPECT_TRUE(mirror.copyFrom(&source));
    EXPECT_EQ(contentOf(mirror), payload);

    ScriptedStream empty;
    FMemoryStream untouched;
    // Having nothing to copy counts as success.
    EXPECT_TRUE(empty.copyTo(&untouched));
    EXPECT_EQ(untouched.getSize(), 0);
}

TEST(FStreamTest, CopiesReportFailedReadsAndRefusedWrites)
{
    Bytes payload(3000, 0x5A);
    ScriptedStream failing(payload);
    failing.failAt = 1500;
    FMemoryStream destination;
    EXPECT_FALSE(failing.copyTo(&destination));

    // A counted copy starts at the current position, so the source has to go back to 0 for 1500
    // bytes to be readable before the failure.
    failing.rewind();
    FMemoryStream counted;
    EXPECT_FALSE(failing.copyTo(&counted, 2000));
    EXPECT_EQ(counted.getSize(), 1500);  // only bytes that were really read

    ScriptedStream source(payload);
    ScriptedStream refusing;
    refusing.refuseWrites = true;
    EXPECT_FALSE(source.copyTo(&refusing));
    // Puts enough bytes ahead of the position again, so that the refused write is what makes the
    // counted copy fail.
    source.rewind();
    EXPECT_FALSE(refusing.copyFrom(&source, 10));
}

TEST(FStreamTest, CountedCopyGoesOnFromBothPositionsAndNeedsTheWholeCount)
{
    Bytes payload(2600);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8>(i);
    ScriptedStream source(payload);
    source.maxChunk = 300;
    source.position = 100;
    FMemoryStream destination;
    // Moves the destination to position 1; the copy must continue there and leave this byte alone.
    destination.writeUInt8(0xEE);
    EXPECT_TRUE(destination.copyFrom(&source, 2500));
    // The byte written first, then the payload from position 100 on.
    Bytes expected(payload.begin() + 99, payload.end());
    // The range began one byte early, at 99, to make room for this one: 1 + 2500 bytes in all.
    expected[0] = 0xEE;
    EXPECT_EQ(contentOf(destination), expected);
    EXPECT_EQ(source.position, 2600);

    // A source that ends before the count is a failure, and nothing made up
    // is written for the missing part.
    ScriptedStream shortSource(Bytes(100, 1));
    FMemoryStream target;
    EXPECT_FALSE(shortSource.copyTo(&target, 200));
    EXPECT_EQ(target.getSize(), 100);
}

TEST(FStreamTest, IsEqualContentComparesWholeStreamsWhateverTheirReadSizes)
{
    Bytes payload(2500, 3);
    ScriptedStream chunked(payload);
    chunked.maxChunk = 700;
    chunked.position = 50;
    FMemoryStream same;
    fill(same, payload);
    // Both streams now stand away from their start, at 50 and 9, and must still compare equal from
    // byte 0.
    same.seek(9, FStreamer::kSeekSet);
    EXPECT_TRUE(chunked.isEqualContent(&same));

    Bytes changed = payload;
    // Only the very last byte differs, so a comparison that stops early would miss it.
    changed.back() = 4;
    FMemoryStream different;
    fill(different, changed);
    EXPECT_FALSE(same.isEqualContent(&different));

    FMemoryStream shorter;
    // Every byte matches the start of the longer stream, so the length alone has to decide.
    fill(shorter, Bytes(2499, 3));
    EXPECT_FALSE(same.isEqualContent(&shorter));
}

TEST(FStreamTest, IBStreamFaceAnswersZeroOneOrTwo)
{
    FMemoryStream stream;
    fill(stream, {1, 2, 3});
    IBStream* face = &stream;
    uint8 buffer[8] = {};
    // An impossible count serves as a marker: it is overwritten when bytes are transferred and
    // stays -5 when the call answers 1.
    int32 count = -5;
    // Fewer bytes than requested is still success; the count tells how many came.
    EXPECT_EQ(face->read(buffer, 8, &count), 0);
    EXPECT_EQ(count, 3);
    count = -5;
    EXPECT_EQ(face->read(buffer, 8, &count), 1);  // at the end
    EXPECT_EQ(count, -5);

    // 2 is the answer to a missing result pointer.
    EXPECT_EQ(face->tell(nullptr), 2);
    int64 position = -1;
    EXPECT_EQ(face->seek(2, 7, &position), 0);  // unknown mode: from the start
    EXPECT_EQ(position, 2);
    // Mode 1 is relative to the current position: 2 - 9 = -7. The call answers 1, yet the position
    // does move there, as the next tell shows.
    EXPECT_EQ(face->seek(-9, 1, &position), 1);
    EXPECT_EQ(face->tell(&position), 0);
    EXPECT_EQ(position, -7);

    uint8 view[2] = {};
    // This stream works on the caller's two bytes and cannot grow beyond them.
    FMemoryStream small(view, 2);
    IBStream* smallFace = &small;
    count = -5;
    EXPECT_EQ(smallFace->write(buffer, 2, &count), 0);
    EXPECT_EQ(count, 2);
    count = -5;
    EXPECT_EQ(smallFace->write(buffer, 1, &count), 1);  // the view is full
    EXPECT_EQ(count, -5);
}

TEST(FStreamTest, QueryingTheIBStreamFaceSharesOneReferenceCount)
{
    auto* stream = new FMemoryStream;
    void* face = nullptr;
    ASSERT_EQ(stream->queryInterface(IBStream::iid.bytes(), &face), 0);
    // The cast matters because the interface part of an object may lie at a different address than
    // the object itself.
    EXPECT_EQ(face, static_cast<IBStream*>(stream));
    EXPECT_EQ(stream->getRefCount(), 2);
    // The void pointer holds an IBStream address, so it must be cast back to exactly that type.
    // Releasing through it lowers the same count, from 2 to 1.
    static_cast<IBStream*>(face)->release();
    EXPECT_EQ(stream->getRefCount(), 1);

    EXPECT_TRUE(stream->isKindOf("FStream"));
    EXPECT_TRUE(stream->isKindOf("CmObject"));
    // isKindOf accepts base classes, whereas isA matches the object's own class only.
    EXPECT_FALSE(stream->isA("FStream"));
    // Gives up the last reference, the one held since creation.
    stream->release();
}

TEST(FStreamTest, WriteStringWritesTheTextWithItsTerminatorWhenAsked)
{
    FMemoryStream stream;
    EXPECT_EQ(stream.writeString("ab", false), 2);
    // The result counts the terminator when one is written. A null text writes nothing, not even
    // the terminator asked for.
    EXPECT_EQ(stream.writeString("c", true), 2);
    EXPECT_EQ(stream.writeString(nullptr, true), 0);
    EXPECT_EQ(contentOf(stream), (Bytes{'a', 'b', 'c', 0}));
}

}  // namespace
