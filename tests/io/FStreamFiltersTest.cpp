/*
 * Checks four stream filters by the exact calls they make on the stream behind them.
 * RecordingStream is that stream: it keeps its content in memory and logs raw reads, writes and
 * seeks, so a test can compare the log with an expected list as well as the data. The proxy maps a
 * window, the counter only measures, the buffered stream gathers transfers into blocks, and the
 * block reader reads ahead. Byte patterns whose value equals their offset make a wrong position
 * visible at once. Block filters keep a reference to their target; a proxy does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/CmBufferPool.h"
#include "core/FClassRegistry.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FBlockStreamReader.h"
#include "io/FBufferedStream.h"
#include "io/FStreamCounter.h"
#include "io/FStreamProxy.h"
#include "io/FileTestFolder.h"

namespace {

using Bytes = std::vector<uint8>;

// One raw call on the target: 'r' read, 'w' write (arg = size asked), 's'
// seek (arg = position asked, mode).
struct Call
{
    // mode matters for seeks alone. It stays 0 for reads and writes, so {'r', 16} equals a
    // recorded read whatever seek came before.
    char kind;
    int64 arg;
    int32 mode = 0;
    bool operator==(const Call&) const = default;
};

// GoogleTest finds this function through the type of its argument and uses it to print calls in
// failure messages, as in r(16) or s(16, 0).
void PrintTo(const Call& call, std::ostream* out)
{
    *out << call.kind << '(' << call.arg;
    if (call.kind == 's')
        *out << ", " << call.mode;
    *out << ')';
}

// A memory target that records every raw read, write and seek it is asked
// for, so the tests can hold the filters to the exact calls they make.
// Seeks before 0 fail; seeks past the end are allowed and a write there
// fills the hole with 0xEE, a value no test writes.
class RecordingStream : public FStream
{
public:
    explicit RecordingStream(Bytes bytes = {}) : content(std::move(bytes)) {}
    CmObject* clone() const override { return new RecordingStream(*this); }
    using FStream::seek;
    using FStream::tell;

    // Not recorded, unlike seek(); the same goes for tell(), so neither appears in the expected
    // call lists.
    void rewind() override { position = 0; }
    void flush() override { ++flushes; }
    int64 readRaw(void* buffer, int64 size) override
    {
        // Logged before the failure check, so a failed read shows up in calls but leaves no entry
        // in readResults.
        calls.push_back({'r', size});
        if (failReads)
            return -1;
        // The rest of the content, limited to the size asked: with 40 bytes and position 32, a
        // request for 16 gives 8. A position past the end gives 0. std::clamp needs its bounds in
        // order, so size must not be negative.
        const int64 n = std::clamp<int64>(static_cast<int64>(content.size()) - position, 0, size);
        std::memcpy(buffer, content.data() + position, static_cast<size_t>(n));
        position += n;
        readResults.push_back(n);
        return n;
    }
    int64 writeRaw(const void* buffer, int64 size) override
    {
        calls.push_back({'w', size});
        // A refused write reports 0 bytes and changes neither content nor position.
        if (refuseWrites)
            return 0;
        // Only ever grows the content, so a write in the middle keeps what follows it. Writing 2
        // bytes at position 8 of a 2-byte target makes it 10 long, with 0xEE at 2 to 7.
        if (position + size > static_cast<int64>(content.size()))
            content.resize(static_cast<size_t>(position + size), 0xEE);
        std::memcpy(content.data() + position, buffer, static_cast<size_t>(size));
        position += size;
        return size;
    }
    int64 seek(int64 where, int32 mode) override
    {
        calls.push_back({'s', where, mode});
        // Unknown modes count from the start. The call is logged before the range check, so
        // refused seeks are listed too, although they leave the position alone.
        const int64 base = mode == kSeekCurrent ? position : mode == kSeekEnd ? static_cast<int64>(content.size()) : 0;
        if (base + where < 0)
            return -1;
        position = base + where;
        return position;
    }
    int64 tell() override { return position; }

    // Leaves the seeks out, for tests where the data moved matters and the positioning in between
    // does not.
    std::vector<Call> transfers() const
    {
        std::vector<Call> result;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(result), [](const Call& c) { return c.kind != 's'; });
        return result;
    }
    std::string text() const { return std::string(content.begin(), content.end()); }

    Bytes content;
    int64 position = 0;
    std::vector<Call> calls;
    std::vector<int64> readResults;  // what each successful read delivered
    int32 flushes = 0;
    bool failReads = false;
    bool refuseWrites = false;
};

Bytes counting(size_t n)
{
    Bytes bytes(n);
    // Byte i holds i, so a value read back names its own offset. It wraps after 255: in
    // counting(300) the byte at 256 is 0 again.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8>(i);
    return bytes;
}

Bytes slice(const Bytes& bytes, size_t from, size_t n)
{
    // from + n must not pass the end of bytes; nothing here cuts the range.
    return Bytes(bytes.begin() + static_cast<ptrdiff_t>(from), bytes.begin() + static_cast<ptrdiff_t>(from + n));
}

// A hook with a progress value of its own, to see what the stream reports.
class RecordingHook : public UProgressHook
{
public:
    // Keeps each reported value in order without passing it to the base class, so a test sees
    // every report and not just the latest.
    void setValue(int32 value) override { values.push_back(value); }
    int32 getValue() const override { return values.empty() ? 0 : values.back(); }
    std::vector<int32> values;
};

// Releases a framework object at the end of a test.
template <typename T>
struct Ref
{
    // Takes over one existing reference and adds none, which fits objects fresh from new, clone()
    // or createInstance(). Copying is deleted because two holders would release the same reference
    // twice.
    explicit Ref(T* object) : object(object) {}
    ~Ref()
    {
        if (object)
            object->release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return object; }
    T* get() const { return object; }
    T* object;
};

// ---------------------------------------------------------------------------

TEST(FStreamFiltersTest, EveryFilterIsCreatedByNameEmptyAndAnswersForFStream)
{
    for (const char* name : {"FStreamProxy", "FStreamCounter", "FBufferedStream", "FBlockStreamReader"}) {
        SCOPED_TRACE(name);
        Ref<CmObject> created(FClassRegistry::instance()->createInstance(name));
        ASSERT_NE(created.get(), nullptr);
        EXPECT_STREQ(created->getClassName(), name);
        EXPECT_TRUE(created->isKindOf("FStream"));
        EXPECT_TRUE(created->isKindOf("CmObject"));
        EXPECT_EQ(created->getClassMeta()->getClassVersion(), 0);
        auto* stream = static_cast<FStream*>(created.get());
        // A proxy has no position without a target and answers -1, while the others start at 0.
        EXPECT_EQ(stream->tell(), stream->isA("FStreamProxy") ? -1 : 0);
        uint8 byte = 0;
        // Without a stream behind them the filters transfer nothing; the
        // counter alone needs none and counts.
        const bool isCounter = stream->isA("FStreamCounter");
        EXPECT_EQ(stream->readRaw(&byte, 1), isCounter ? 0 : -1);
        // Three answers to a write without a target: the counter accepts the byte, the block
        // reader reports 0 as it does for any write in these tests, and the other two report
        // failure.
        EXPECT_EQ(stream->writeRaw(&byte, 1), isCounter ? 1 : stream->isA("FBlockStreamReader") ? 0 : -1);
    }
    Ref<CmObject> buffered(FClassRegistry::instance()->createInstance("FBufferedStream"));
    EXPECT_FALSE(static_cast<FBufferedStream*>(buffered.get())->hasBuffer());
}

// --- FStreamProxy ----------------------------------------------------------

TEST(FStreamProxyTest, AWindowCutsReadsAndClampsSeeks)
{
    const Bytes bytes = counting(1000);
    RecordingStream target(bytes);
    // The window starts at byte 100 of the target and is 50 long; positions reported by the proxy
    // count from the window's start.
    FStreamProxy proxy(&target, 100, 50, 1);

    Bytes got(80, 0);
    EXPECT_EQ(proxy.readRaw(got.data(), 80), 50);
    EXPECT_EQ(slice(got, 0, 50), slice(bytes, 100, 50));
    // The request is cut to 50 before it reaches the target, so bytes behind the window are never
    // fetched.
    EXPECT_EQ(target.transfers(), (std::vector<Call>{{'r', 50}}));
    EXPECT_EQ(proxy.tell(), 50);
    EXPECT_EQ(proxy.readRaw(got.data(), 1), 0);  // the window's end

    EXPECT_EQ(proxy.seek(-10, FStreamer::kSeekSet), 0);
    // Clamped to the window: 50 + 10 is cut to 50. The next two land inside, at 50 - 20 = 30 and
    // then 30 + 5 = 35.
    EXPECT_EQ(proxy.seek(10, FStreamer::kSeekEnd), 50);
    EXPECT_EQ(proxy.seek(-20, FStreamer::kSeekEnd), 30);
    EXPECT_EQ(proxy.seek(5, FStreamer::kSeekCurrent), 35);
    EXPECT_EQ(proxy.seek(5, 9), 0);  // unknown modes go to the start
    // Moves away from the start first, so that rewind() has something to undo.
    proxy.seek(40, FStreamer::kSeekSet);
    proxy.rewind();
    EXPECT_EQ(proxy.tell(), 0);
    EXPECT_EQ(proxy.getMode(), 1);
}

TEST(FStreamProxyTest, WritesStayInsideTheWindow)
{
    RecordingStream target(Bytes(200, 'x'));
    FStreamProxy proxy(&target, 100, 50, 1);
    proxy.seek(40, FStreamer::kSeekSet);
    const Bytes payload(30, 'P');
    // From position 40 only 10 bytes fit before the window's end. They land at 140 to 149 of the
    // target, behind 140 untouched bytes.
    EXPECT_EQ(proxy.writeRaw(payload.data(), 30), 10);
    EXPECT_EQ(target.transfers(), (std::vector<Call>{{'w', 10}}));
    EXPECT_EQ(target.text(), std::string(140, 'x') + std::string(10, 'P') + std::string(50, 'x'));
    EXPECT_EQ(proxy.tell(), 50);
    EXPECT_EQ(proxy.writeRaw(payload.data(), 1), 0);
    // A write at the window's end must not make the target grow.
    EXPECT_EQ(target.content.size(), 200u);
}

TEST(FStreamProxyTest, NothingMovesWhenTheTargetCannotReachThePosition)
{
    RecordingStream target(counting(20));
    // Position 0 of this window is -8 in the target, which refuses the seek. The proxy must then
    // give up, since a transfer would happen wherever the target stood.
    FStreamProxy before(&target, -8, 4, 3);  // a window that starts before the target
    uint8 byte = 0;
    EXPECT_EQ(before.readRaw(&byte, 1), -1);
    EXPECT_EQ(before.writeRaw(&byte, 1), -1);
    EXPECT_TRUE(target.transfers().empty());
}

TEST(FStreamProxyTest, ZeroAndNegativeRequestsTransferNothing)
{
    RecordingStream target(counting(20));
    FStreamProxy proxy(&target, 4, 8, 1);
    uint8 byte = 0;
    EXPECT_EQ(proxy.readRaw(&byte, 0), 0);
    // Zero is a valid request that moves nothing, while a negative size is an error. Neither
    // reaches the target.
    EXPECT_EQ(proxy.readRaw(&byte, -3), -1);
    EXPECT_EQ(proxy.writeRaw(&byte, -3), -1);
    EXPECT_TRUE(target.transfers().empty());
}

TEST(FStreamProxyTest, AnOpenWindowRunsToTheTargetsEndAndSeeksItFromThere)
{
    const Bytes bytes = counting(300);
    RecordingStream target(bytes);
    // A length of 0 leaves the window open, so it runs from 100 to the end of the target: 300 -
    // 100 = 200 bytes.
    FStreamProxy proxy(&target, 100, 0, 1);
    Bytes got(500, 0);
    EXPECT_EQ(proxy.readRaw(got.data(), 500), 200);
    EXPECT_EQ(slice(got, 0, 200), slice(bytes, 100, 200));

    target.calls.clear();
    // An open window has no end of its own, so the seek goes to the target: 300 - 10 = 290 there,
    // and 190 after subtracting the window's start.
    EXPECT_EQ(proxy.seek(-10, FStreamer::kSeekEnd), 190);
    EXPECT_EQ(target.calls, (std::vector<Call>{{'s', -10, FStreamer::kSeekEnd}}));
    // The target lands on 50, in front of the window, and the proxy reports 0. With -400 the
    // target itself fails, and that -1 is passed on.
    EXPECT_EQ(proxy.seek(-250, FStreamer::kSeekEnd), 0);  // before the window: its start
    EXPECT_EQ(proxy.seek(-400, FStreamer::kSeekEnd), -1);  // the target refuses
}

TEST(FStreamProxyTest, ProxiesSharingATargetKeepTheirOwnPositions)
{
    const Bytes bytes = counting(100);
    RecordingStream target(bytes);
    FStreamProxy first(&target, 10, 20, 1);
    FStreamProxy second(&target, 60, 20, 1);
    uint8 a[4] = {};
    uint8 b[4] = {};
    // The target has a single position that both proxies move, so each must seek to its own place
    // before a read. Without that, the first proxy would go on at 64 in the second round instead
    // of at 14.
    for (int32 round = 0; round < 3; ++round) {
        ASSERT_EQ(first.readRaw(a, 4), 4);
        ASSERT_EQ(second.readRaw(b, 4), 4);
        EXPECT_EQ(a[0], 10 + 4 * round);
        EXPECT_EQ(b[0], 60 + 4 * round);
    }
}

TEST(FStreamProxyTest, TakesOverTheTargetsByteOrderAndTypeAndClonesShareIt)
{
    RecordingStream target(counting(10));
    // Set before the proxy is built, because the checks below expect the proxy to have it straight
    // from construction.
    target.byteOrder = FStreamer::kBigEndian;
    target.setFileType(FFileType("Program", "FxCk", "fxp", "fxp"));
    FStreamProxy proxy(&target, 2, 6, 3);
    EXPECT_EQ(proxy.byteOrder, FStreamer::kBigEndian);
    EXPECT_TRUE(proxy.getFileType() == target.getFileType());
    EXPECT_EQ(proxy.getFileType().getMacType(), target.getFileType().getMacType());
    uint16 value = 0;
    ASSERT_TRUE(proxy.readUInt16(value));
    // The window starts at offset 2, so the bytes are 2 and 3. Little-endian reading would give
    // 0x0302.
    EXPECT_EQ(value, 0x0203);

    Ref<FStreamProxy> copy(static_cast<FStreamProxy*>(proxy.clone()));
    EXPECT_EQ(copy->getTarget(), &target);
    EXPECT_EQ(copy->tell(), 2);
    EXPECT_EQ(copy->getMode(), 3);
    // The target has to outlive its proxies, as the count stays 1 even with the clone alive.
    EXPECT_EQ(target.getRefCount(), 1);  // a proxy never references its target

    copy->flush();
    EXPECT_EQ(target.flushes, 1);
}

TEST(FStreamProxyTest, WithoutATargetEverythingFails)
{
    FStreamProxy proxy;
    uint8 byte = 0;
    EXPECT_EQ(proxy.readRaw(&byte, 1), -1);
    EXPECT_EQ(proxy.writeRaw(&byte, 1), -1);
    EXPECT_EQ(proxy.seek(0, FStreamer::kSeekSet), -1);
    EXPECT_EQ(proxy.tell(), -1);
    // Has no result to compare; the call must simply return without a target to pass it on to.
    proxy.flush();
}

// --- FStreamCounter --------------------------------------------------------

TEST(FStreamCounterTest, CountsTheLargestPositionReached)
{
    FStreamCounter counter;
    const Bytes ten(10, 1);
    EXPECT_EQ(counter.writeRaw(ten.data(), 10), 10);
    EXPECT_EQ(counter.seek(4, FStreamer::kSeekSet), 4);
    EXPECT_EQ(counter.writeRaw(ten.data(), 2), 2);
    // The size is the furthest position reached, not the sum of bytes written: 10 written, back to
    // 4, 2 more leaves the position at 6 and the size at 10.
    EXPECT_EQ(counter.getSize(), 10);
    EXPECT_EQ(counter.tell(), 6);
    EXPECT_EQ(counter.getCount(), 10);

    EXPECT_EQ(counter.seek(3, FStreamer::kSeekEnd), 7);  // back from the end
    // Offsets from the end are subtracted, so a negative one goes forward: 10 + 5 = 15. The size
    // grows although nothing was written.
    EXPECT_EQ(counter.seek(-5, FStreamer::kSeekEnd), 15);
    EXPECT_EQ(counter.getSize(), 15);
    EXPECT_EQ(counter.seek(-100, FStreamer::kSeekCurrent), 0);
    // An unknown mode fails and keeps the position, where the proxy above goes to the start
    // instead.
    EXPECT_EQ(counter.seek(1, 7), -1);
    EXPECT_EQ(counter.tell(), 0);
    uint8 byte = 0;
    EXPECT_EQ(counter.readRaw(&byte, 1), 0);
    EXPECT_EQ(counter.writeRaw(ten.data(), -4), -1);
    EXPECT_EQ(counter.tell(), 0);

    // rewind() clears the size along with the position, while the seek back to 4 earlier left the
    // size alone.
    counter.rewind();
    EXPECT_EQ(counter.getSize(), 0);
    EXPECT_EQ(counter.tell(), 0);
}

TEST(FStreamCounterTest, MeasuresWhatTypedWritersProduceAndClonesTheCount)
{
    FStreamCounter counter;
    counter.writeInt32(7);
    counter.writeStringWithLength("abc");
    counter.writeDouble(1.0);
    EXPECT_EQ(counter.getCount(), 4 + FStream::getStringWithLengthSize("abc") + 8);

    counter.writeRaw(nullptr, (int64(1) << 32) + 5);  // the bytes are never looked at
    // The calls before add up to 4 + 8 + 8 = 20. Adding 2^32 + 5 gives 4294967321, of which the
    // low 32 bits are 25. The null pointer works only because the counter never touches the data.
    EXPECT_EQ(counter.getCount(), 4 + 8 + 8 + 5);    // cut to 32 bits
    Ref<FStreamCounter> copy(static_cast<FStreamCounter*>(counter.clone()));
    EXPECT_EQ(copy->getSize(), counter.getSize());
    EXPECT_EQ(copy->tell(), counter.tell());
}

// --- FBufferedStream -------------------------------------------------------

TEST(FBufferedStreamTest, OneByteReadsMakeOneRawReadPerBlock)
{
    const Bytes bytes = counting(40);
    auto* target = new RecordingStream(bytes);
    FBufferedStream stream(target, 16, false, nullptr);
    // The raw pointer stays usable for checks as long as the stream lives, since the stream's
    // reference now keeps the target alive.
    target->release();  // the stream holds its own reference
    Bytes got;
    uint8 byte = 0;
    while (stream.readRaw(&byte, 1) == 1)
        got.push_back(byte);
    EXPECT_EQ(got, bytes);
    // 40 bytes in blocks of 16 come as 16, 16 and 8. The third read delivers less than asked,
    // which the stream takes as the end, so it does not ask a fourth time.
    EXPECT_EQ(target->transfers(), (std::vector<Call>{{'r', 16}, {'r', 16}, {'r', 16}}));
    EXPECT_EQ(target->readResults, (std::vector<int64>{16, 16, 8}));
    EXPECT_EQ(target->calls.size(), 6u);  // each refill seeks to its block first
    EXPECT_EQ(target->calls[2], (Call{'s', 16, FStreamer::kSeekSet}));
    EXPECT_EQ(stream.readRaw(&byte, 1), 0);
    EXPECT_EQ(target->transfers().size(), 3u);  // the short last block is the end

    EXPECT_EQ(stream.seek(-4, FStreamer::kSeekEnd), 40);  // not supported: stays
    EXPECT_EQ(stream.tell(), 40);
}

TEST(FBufferedStreamTest, ReadsServeSeeksWithinTheBlockAndLargeReadsGoStraight)
{
    const Bytes bytes = counting(100);
    auto* target = new RecordingStream(bytes);
    FBufferedStream stream(target, 16, false, nullptr);
    target->release();
    Bytes got(40, 0);
    ASSERT_EQ(stream.readRaw(got.data(), 5), 5);
    stream.seek(12, FStreamer::kSeekSet);
    // Bytes 12 to 15 are still in the first block although the seek came after a read from it; 16
    // to 19 need the second block.
    ASSERT_EQ(stream.readRaw(got.data(), 8), 8);  // 4 from this block, 4 from the next
    EXPECT_EQ(slice(got, 0, 8), slice(bytes, 12, 8));
    stream.seek(2, FStreamer::kSeekSet);  // back into block 0: read again
    // A single block is held at a time, so going back to offset 2 costs a third raw read.
    ASSERT_EQ(stream.readRaw(got.data(), 1), 1);
    EXPECT_EQ(got[0], 2);
    EXPECT_EQ(target->transfers(), (std::vector<Call>{{'r', 16}, {'r', 16}, {'r', 16}}));

    target->calls.clear();
    // 40 bytes exceed the block size of 16, so they skip the block and arrive in one raw read. The
    // seek to 3 is needed because the target stands at the end of the last block read.
    ASSERT_EQ(stream.readRaw(got.data(), 40), 40);
    EXPECT_EQ(slice(got, 0, 40), slice(bytes, 3, 40));
    EXPECT_EQ(target->calls, (std::vector<Call>{{'s', 3, FStreamer::kSeekSet}, {'r', 40}}));
    EXPECT_EQ(stream.tell(), 43);
}

TEST(FBufferedStreamTest, ReadLineWorksByteByByteOverAFile)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    // Mixes line ends on purpose: a CR LF pair is dropped and not counted, while a lone LF stays
    // in the line, so "second" gives 7. The last line has no end mark at all, and 0 then reports
    // the end.
    const std::string path = folder.write("lines.txt", "first\r\nsecond\nthird");
    FFileStream* file = FileTestFolder::openStdio(path, "rb");
    ASSERT_NE(file, nullptr);
    FBufferedStream stream(file, 10240, false, nullptr);
    file->release();
    char line[32];
    EXPECT_EQ(stream.readLine(line, sizeof line), 5);
    EXPECT_STREQ(line, "first");
    EXPECT_EQ(stream.readLine(line, sizeof line), 7);
    EXPECT_STREQ(line, "second\n");
    EXPECT_EQ(stream.readLine(line, sizeof line), 5);
    EXPECT_STREQ(line, "third");
    EXPECT_EQ(stream.readLine(line, sizeof line), 0);
}

TEST(FBufferedStreamTest, ARunOfSmallWritesBecomesOneRawWriteOnFlush)
{
    auto* target = new RecordingStream;
    FBufferedStream stream(target, 64, true, nullptr);
    target->release();
    const std::string a = "0123456789";
    const std::string b = "abcdefghij";
    EXPECT_EQ(stream.writeRaw(a.data(), 10), 10);
    EXPECT_EQ(stream.writeRaw(b.data(), 10), 10);
    EXPECT_TRUE(target->calls.empty());
    stream.flush();
    // The two writes of 10 leave as one write of 20 at offset 0, followed by a seek to 20.
    EXPECT_EQ(target->calls, (std::vector<Call>{{'s', 0, 0}, {'w', 20}, {'s', 20, 0}}));
    EXPECT_EQ(target->text(), a + b);
    EXPECT_EQ(target->flushes, 0);  // the target itself is not flushed
    stream.flush();
    EXPECT_EQ(target->calls.size(), 3u);  // nothing pending: nothing written
    EXPECT_TRUE(stream.isOk());
}

TEST(FBufferedStreamTest, LeavingABlockWritesItBackAndLargeWritesGoStraight)
{
    auto* target = new RecordingStream;
    FBufferedStream stream(target, 16, true, nullptr);
    target->release();
    const std::string a = "0123456789";
    const std::string b = "abcdefghij";
    stream.writeRaw(a.data(), 10);
    stream.writeRaw(b.data(), 10);
    // Six bytes of the second string fill the block to 16, which triggers the write-back. Its last
    // four stay pending at offset 16.
    EXPECT_EQ(target->calls, (std::vector<Call>{{'s', 0, 0}, {'w', 16}, {'s', 16, 0}}));

    target->calls.clear();
    const std::string large(100, 'L');
    EXPECT_EQ(stream.writeRaw(large.data(), 100), 100);
    EXPECT_EQ(target->calls, (std::vector<Call>{
                                 {'s', 16, 0}, {'w', 4}, {'s', 20, 0},  // the pending bytes first
                                 {'s', 20, 0}, {'w', 100}}));
    EXPECT_EQ(stream.tell(), 120);
    EXPECT_EQ(target->text(), a + b + large);
}

TEST(FBufferedStreamTest, AWriteAfterASeekWithinTheBlockLeavesNoGap)
{
    struct Case
    {
        const char* name;
        int64 firstAt;
        const char* first;
        int64 secondAt;
        const char* second;
        std::vector<Call> writes;
        const char* expected;
    };
    // A block is not read before it is written to, so it knows only the bytes put there. Ranges
    // that touch or overlap merge: CDEF at 4 and ZZ at 3 become one write of 5 bytes from 3 to 7.
    // With a gap, as between 0-1 and 8-9, the pending bytes go out first, since a single write
    // would put unknown bytes over the x's between.
    const Case cases[] = {
        {"forward past the pending bytes", 0, "AB", 8, "CD", {{'w', 2}, {'w', 2}}, "ABxxxxxxCDxxxxxxxxxxxxxxxxxxxxxx"},
        {"back before the pending bytes", 8, "CD", 0, "AB", {{'w', 2}, {'w', 2}}, "ABxxxxxxCDxxxxxxxxxxxxxxxxxxxxxx"},
        {"adjacent after", 0, "AB", 2, "CD", {{'w', 4}}, "ABCDxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"adjacent before", 2, "CD", 0, "AB", {{'w', 4}}, "ABCDxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"overlapping", 4, "CDEF", 3, "ZZ", {{'w', 5}}, "xxxZZDEFxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"first write away from the start", 5, "CD", 5, "Z", {{'w', 2}}, "xxxxxZDxxxxxxxxxxxxxxxxxxxxxxxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with x, so a byte written outside the requested ranges shows up in the final
        // text.
        auto* target = new RecordingStream(Bytes(32, 'x'));
        FBufferedStream stream(target, 16, true, nullptr);
        target->release();
        stream.seek(c.firstAt, FStreamer::kSeekSet);
        stream.writeRaw(c.first, static_cast<int64>(std::strlen(c.first)));
        stream.seek(c.secondAt, FStreamer::kSeekSet);
        stream.writeRaw(c.second, static_cast<int64>(std::strlen(c.second)));
        stream.flush();
        EXPECT_EQ(target->transfers(), c.writes);
        EXPECT_EQ(target->text(), c.expected);
    }
}

TEST(FBufferedStreamTest, ChangesScatteredOverAFileReachItExactly)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.write("data.bin", std::string(40, 'a'));
    // This mode opens an existing file for reading and writing without emptying it, which keeps
    // the bytes between the edits.
    FFileStream* file = FileTestFolder::openStdio(path, "rb+");
    ASSERT_NE(file, nullptr);
    {
        FBufferedStream stream(file, 16, true, nullptr);
        struct Edit
        {
            int64 at;
            const char* bytes;
        };
        // The edits go back and forth and cross a block edge: of "RS" at 15, R belongs to the
        // first block and S, at 16, to the second.
        for (const Edit& edit : {Edit{3, "XY"}, Edit{9, "Z"}, Edit{1, "Q"}, Edit{15, "RS"}, Edit{38, "T"}}) {
            stream.seek(edit.at, FStreamer::kSeekSet);
            for (const char* c = edit.bytes; *c; ++c)
                ASSERT_EQ(stream.writeRaw(c, 1), 1);
        }
        // Needed before the scope ends, because the destructor drops pending changes instead of
        // writing them.
        stream.flush();
        EXPECT_TRUE(stream.isOk());
    }
    // Flushing the buffered stream does not flush its target, so the file is flushed on its own
    // before it is read back from disk.
    file->flush();
    file->release();
    std::string expected(40, 'a');
    expected.replace(3, 2, "XY");
    expected[9] = 'Z';
    expected[1] = 'Q';
    expected.replace(15, 2, "RS");
    expected[38] = 'T';
    EXPECT_EQ(folder.read("data.bin"), expected);
}

TEST(FBufferedStreamTest, AReadOnlyStreamRefusesWrites)
{
    const Bytes bytes = counting(32);
    auto* target = new RecordingStream(bytes);
    FBufferedStream stream(target, 16, false, nullptr);
    target->release();
    uint8 byte = 0;
    // Loads the first block, so a refused write that still altered the block would show in the
    // read of byte 1 below.
    ASSERT_EQ(stream.readRaw(&byte, 1), 1);
    const uint8 change[2] = {0xAA, 0xBB};
    EXPECT_EQ(stream.writeRaw(change, 2), -1);
    // Even an empty write is refused, so the answer depends on the stream being read-only and not
    // on the size.
    EXPECT_EQ(stream.writeRaw(change, 0), -1);
    EXPECT_EQ(stream.write(change, 2, nullptr), 1);
    EXPECT_EQ(stream.tell(), 1);
    ASSERT_EQ(stream.readRaw(&byte, 1), 1);
    EXPECT_EQ(byte, 1);  // the block still holds the target's bytes
    stream.flush();
    EXPECT_EQ(target->content, bytes);
    EXPECT_TRUE(std::none_of(target->calls.begin(), target->calls.end(), [](const Call& c) { return c.kind == 'w'; }));
}

TEST(FBufferedStreamTest, AWritableStreamWritesBackBeforeReadingThrough)
{
    auto* target = new RecordingStream(Bytes(32, 'x'));
    FBufferedStream stream(target, 16, true, nullptr);
    target->release();
    stream.writeRaw("abc", 3);
    char got[4] = {};
    EXPECT_EQ(stream.readRaw(got, 3), 3);
    EXPECT_EQ(std::string(got, 3), "xxx");
    // The pending bytes must reach the target before the read. Here the read then asks for just
    // the 3 bytes wanted instead of filling a block of 16.
    EXPECT_EQ(target->transfers(), (std::vector<Call>{{'w', 3}, {'r', 3}}));
    EXPECT_EQ(stream.tell(), 6);
    EXPECT_EQ(target->text().substr(0, 6), "abcxxx");
}

TEST(FBufferedStreamTest, DestructionDropsUnflushedChangesAndAFailedWriteBackIsReported)
{
    auto* target = new RecordingStream;
    {
        FBufferedStream stream(target, 16, true, nullptr);
        stream.writeRaw("abc", 3);
        EXPECT_EQ(target->getRefCount(), 2);
    }
    EXPECT_EQ(target->getRefCount(), 1);
    // The destructor writes nothing, so whoever changes data has to call flush() before letting
    // the stream go.
    EXPECT_TRUE(target->calls.empty());

    target->refuseWrites = true;
    FBufferedStream stream(target, 16, true, nullptr);
    target->release();
    stream.writeRaw("abc", 3);
    // The write itself succeeds, as it only fills the block. The failure appears when flush()
    // tries to write back, and isOk() is where it can be seen.
    EXPECT_TRUE(stream.isOk());
    stream.flush();
    EXPECT_FALSE(stream.isOk());
}

TEST(FBufferedStreamTest, ACancelledHookStopsTransfersAndSeeksReportThePosition)
{
    auto* target = new RecordingStream(counting(64));
    FBufferedStream stream(target, 16, false, nullptr);
    target->release();
    RecordingHook hook;
    bool cancel = false;
    // The hook gets the flag's address, so changing the local variable later is enough to cancel.
    hook.setCancelFlag(&cancel);
    stream.setProgress(&hook);
    uint8 got[20] = {};
    ASSERT_EQ(stream.readRaw(got, 10), 10);
    stream.seek(30, FStreamer::kSeekSet);
    EXPECT_EQ(hook.values, (std::vector<int32>{10, 30}));
    cancel = true;
    EXPECT_EQ(stream.readRaw(got, 1), -1);
    // Repeats the check with 20 bytes, more than a block, so that both the buffered and the
    // straight way are seen to stop. Neither moves the position.
    EXPECT_EQ(stream.readRaw(got, 20), -1);
    EXPECT_EQ(stream.tell(), 30);
}

TEST(FBufferedStreamTest, SetStreamStartsAtTheTargetsPositionWithItsByteOrder)
{
    auto* first = new RecordingStream(Bytes(32, 'x'));
    auto* second = new RecordingStream(counting(64));
    second->byteOrder = FStreamer::kBigEndian;
    second->seek(20, FStreamer::kSeekSet);
    FBufferedStream stream(first, 16, true, nullptr);
    first->release();
    stream.writeRaw("abc", 3);
    // The three pending bytes belong to offsets in the first target; writing them to the new one
    // would overwrite unrelated data.
    stream.setStream(second);
    second->release();
    EXPECT_EQ(stream.byteOrder, FStreamer::kBigEndian);
    EXPECT_EQ(stream.tell(), 20);
    stream.flush();  // the changes were the first target's: dropped, not written here
    // Compares transfers rather than calls, because the test's own seek to 20 is in the log of the
    // second target.
    EXPECT_TRUE(second->transfers().empty());
    uint16 value = 0;
    ASSERT_TRUE(stream.readUInt16(value));
    // Bytes 20 and 21 are 0x14 and 0x15, read with the highest byte first.
    EXPECT_EQ(value, 0x1415);
    stream.setStream(nullptr);
    EXPECT_EQ(stream.getStream(), nullptr);
}

TEST(FBufferedStreamTest, TakesBlockMemoryFromThePoolAndGivesItBack)
{
    // Declared ahead of the streams so that it outlives them; they hand their block back to it on
    // destruction.
    CmBufferPool pool;
    auto* target = new RecordingStream(counting(64));
    {
        FBufferedStream stream(target, 32, false, &pool);
        ASSERT_TRUE(stream.hasBuffer());
        EXPECT_EQ(stream.getBlockSize(), 32);
        uint8 byte = 0;
        stream.readRaw(&byte, 1);
    }
    EXPECT_EQ(pool.getCount(), 1);
    {
        FBufferedStream stream(target, 16, false, &pool);
        EXPECT_EQ(pool.getCount(), 0);
        EXPECT_EQ(stream.getBlockSize(), 32);  // what the pool had: at least the size asked
        // Clears the log of the first stream, so the single read of 32 checked below is known to
        // be the second stream's own fill. Reused memory still holding the old block would have
        // given 0 as the first byte.
        target->calls.clear();
        uint8 got[4] = {};
        ASSERT_EQ(stream.readRaw(got, 4), 4);  // a fresh block, not the old fill
        EXPECT_EQ(got[0], 32);                 // where the first stream left the target
        EXPECT_EQ(target->transfers(), (std::vector<Call>{{'r', 32}}));
    }
    EXPECT_EQ(pool.getCount(), 1);
    target->release();
}

TEST(FBufferedStreamTest, AClonesHasItsOwnBufferAndReference)
{
    auto* target = new RecordingStream(Bytes(32, 'x'));
    FBufferedStream stream(target, 16, true, nullptr);
    target->release();
    stream.writeRaw("abc", 3);
    Ref<FBufferedStream> copy(static_cast<FBufferedStream*>(stream.clone()));
    EXPECT_EQ(target->getRefCount(), 2);
    EXPECT_EQ(copy->tell(), 3);
    // Goes into the original's block alone. The copy took its own copy of the pending "abc", so
    // its flush writes three bytes and offset 3 keeps its x.
    stream.writeRaw("d", 1);
    copy->flush();
    EXPECT_EQ(target->text().substr(0, 5), "abcxx");
}

// --- FBlockStreamReader ----------------------------------------------------

TEST(FBlockStreamReaderTest, ReadsAheadOneBlockAndSeeksWithinIt)
{
    const Bytes bytes = counting(64);
    auto* source = new RecordingStream(bytes);
    FBlockStreamReader reader(source, 8);
    source->release();
    uint8 got[8] = {};
    EXPECT_EQ(reader.readRaw(got, 3), 3);
    // The first read asks for a whole block although 3 bytes were wanted, and without a seek
    // before it, unlike the buffered stream.
    EXPECT_EQ(source->calls, (std::vector<Call>{{'r', 8}}));
    EXPECT_EQ(reader.tell(), 3);

    EXPECT_EQ(reader.seek(-2, FStreamer::kSeekCurrent), 1);
    EXPECT_EQ(reader.seek(7, FStreamer::kSeekSet), 7);
    EXPECT_EQ(reader.seek(0, FStreamer::kSeekSet), 0);
    EXPECT_EQ(source->calls.size(), 1u);  // within the block: the source is not touched
    ASSERT_EQ(reader.readRaw(got, 8), 8);
    EXPECT_EQ(Bytes(got, got + 8), slice(bytes, 0, 8));
    EXPECT_EQ(source->calls.size(), 1u);

    // 8 + 20 = 28 lies outside the block held, so the seek is passed on, turned into an absolute
    // position.
    EXPECT_EQ(reader.seek(20, FStreamer::kSeekCurrent), 28);
    EXPECT_EQ(source->calls.back(), (Call{'s', 28, FStreamer::kSeekSet}));
    ASSERT_EQ(reader.readRaw(got, 1), 1);
    EXPECT_EQ(got[0], 28);
    EXPECT_EQ(reader.seek(0, FStreamer::kSeekEnd), -1);
}

TEST(FBlockStreamReaderTest, LargeReadsGoStraightIntoTheCallersMemory)
{
    const Bytes bytes = counting(64);
    auto* source = new RecordingStream(bytes);
    FBlockStreamReader reader(source, 8);
    source->release();
    Bytes got(30, 0);
    ASSERT_EQ(reader.readRaw(got.data(), 3), 3);
    // After the 5 bytes left in the block, 15 remain. One whole block of 8 goes straight to the
    // caller, and the 7-byte rest comes from a newly filled block, which keeps one byte over for
    // the next read.
    ASSERT_EQ(reader.readRaw(got.data() + 3, 20), 20);
    // 5 from the read-ahead, one whole block straight, then a block for the 7-byte tail.
    EXPECT_EQ(source->transfers(), (std::vector<Call>{{'r', 8}, {'r', 8}, {'r', 8}}));
    EXPECT_EQ(slice(got, 0, 23), slice(bytes, 0, 23));
    ASSERT_EQ(reader.readRaw(got.data(), 1), 1);
    EXPECT_EQ(got[0], 23);
    EXPECT_EQ(source->transfers().size(), 3u);
    EXPECT_EQ(reader.tell(), 24);
}

TEST(FBlockStreamReaderTest, ASeekBackAfterAStraightReadRereadsTheSource)
{
    const Bytes bytes = counting(64);
    auto* source = new RecordingStream(bytes);
    FBlockStreamReader reader(source, 8);
    source->release();
    uint8 got[16] = {};
    ASSERT_EQ(reader.readRaw(got, 3), 3);
    ASSERT_EQ(reader.readRaw(got, 13), 13);  // 5 read ahead, 8 straight: at 16
    // The block in memory still holds 0 to 7, while the position moved to 16 past it. Treating it
    // as the bytes just before 16 would give 6 and 7 instead of 14 and 15, so the seek must
    // discard it.
    EXPECT_EQ(reader.seek(-2, FStreamer::kSeekCurrent), 14);
    ASSERT_EQ(reader.readRaw(got, 2), 2);
    EXPECT_EQ(got[0], 14);
    EXPECT_EQ(got[1], 15);
}

TEST(FBlockStreamReaderTest, TheEndTheFailureAndFlush)
{
    const Bytes bytes = counting(20);
    auto* source = new RecordingStream(bytes);
    FBlockStreamReader reader(source, 8);
    source->release();
    Bytes got(40, 0);
    // A request past the end gives what there is; only the next read reports 0.
    EXPECT_EQ(reader.readRaw(got.data(), 40), 20);
    EXPECT_EQ(slice(got, 0, 20), bytes);
    EXPECT_EQ(reader.readRaw(got.data(), 5), 0);
    EXPECT_EQ(reader.tell(), 20);
    EXPECT_EQ(reader.writeRaw(got.data(), 5), 0);

    reader.seek(2, FStreamer::kSeekSet);
    ASSERT_EQ(reader.readRaw(got.data(), 1), 1);  // reads 2..9 ahead, source at 10
    reader.flush();
    EXPECT_EQ(source->flushes, 1);
    // The reader had delivered one byte and stood at 3. flush() gives up the bytes read ahead and
    // goes on from where the source stands, so a caller that still wants them has to seek back.
    EXPECT_EQ(reader.tell(), 10);  // the read-ahead bytes are skipped

    source->failReads = true;
    EXPECT_EQ(reader.readRaw(got.data(), 3), -1);
    // A failed read leaves the position alone, so the caller can tell where it stopped.
    EXPECT_EQ(reader.tell(), 10);
}

TEST(FBlockStreamReaderTest, StartsAtTheSourcesPositionAndClonesKeepTheReadAhead)
{
    const Bytes bytes = counting(32);
    auto* source = new RecordingStream(bytes);
    source->seek(5, FStreamer::kSeekSet);
    FBlockStreamReader reader(source, 8);
    source->release();
    EXPECT_EQ(reader.tell(), 5);
    EXPECT_EQ(reader.getBlockSize(), 8);
    uint8 byte = 0;
    ASSERT_EQ(reader.readRaw(&byte, 1), 1);
    EXPECT_EQ(byte, 5);
    Ref<FBlockStreamReader> copy(static_cast<FBlockStreamReader*>(reader.clone()));
    EXPECT_EQ(source->getRefCount(), 2);
    source->calls.clear();
    // The first read took bytes 5 to 12 ahead, and the clone carries that block and the place in
    // it. It delivers 6 from its own copy without a call to the source.
    ASSERT_EQ(copy->readRaw(&byte, 1), 1);
    EXPECT_EQ(byte, 6);
    EXPECT_TRUE(source->calls.empty());
}

}  // namespace
