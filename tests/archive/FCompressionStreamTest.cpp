/*
 * Checks packing and unpacking through FCompressionStream, both with the real zlib engine and with
 * small in-process engines that copy bytes unchanged and count calls. Test content starts in
 * sampleData, is loaded into a memory stream by fill, and goes through pack and unpack, so a round
 * trip exercises both directions of the stream. The pass-through engines isolate the stream's own
 * rules on seeking, buffer sizes and ratio limits from any real codec. The last two tests run in
 * child processes, because what they check depends on which engines are registered.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/EngineTestKit.h"
#include "archive/FCompressionEngine.h"
#include "archive/FCompressionStream.h"
#include "archive/FEncryptionKey.h"
#include "archive/ReadToEnd.h"
#include "core/FComponentRegistry.h"
#include "gui/dialogs/UProgressHook.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/StandardFolders.h"

namespace {

using namespace enginetest;

using Bytes = std::vector<uint8>;

// Text-like content that packs well, or noise that does not.
Bytes sampleData(size_t size, bool noise = false, uint32 seed = 1)
{
    static const char* const kWords[] = {"tone ", "wright ", "player ", "skin ", "bitmap ", "Korvalund ", "\n"};
    Bytes data;
    data.reserve(size);
    // The content depends only on size, noise and seed, so a test can call this again with the
    // same arguments and get the same bytes.
    uint32 state = seed;
    while (data.size() < size) {
        state = state * 1664525u + 1013904223u;
        if (noise) {
            // Noise takes the top byte of the state, since the low bits of this kind of generator
            // repeat after short periods.
            data.push_back(static_cast<uint8>(state >> 24));
            continue;
        }
        // The size is checked per character, so the last word is cut where needed and the result
        // has exactly the requested length.
        for (const char* c = kWords[(state >> 16) % 7]; *c && data.size() < size; ++c)
            data.push_back(static_cast<uint8>(*c));
    }
    return data;
}

// Copies the whole buffer whatever the stream's current position, so it works right after writing
// without a rewind.
Bytes contentOf(FMemoryStream& stream)
{
    return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

void fill(FMemoryStream& stream, const Bytes& data)
{
    // An empty vector may return a null data pointer, so the write is skipped and the stream just
    // stays empty.
    if (!data.empty())
        stream.writeRaw(data.data(), static_cast<int64>(data.size()));
    // Writing leaves the position behind the data; without the rewind the next reader would start
    // at the end and see nothing.
    stream.rewind();
}

Bytes pack(const Bytes& plain, FCompressionEngine* engine, float parameter)
{
    FMemoryStream source;
    fill(source, plain);
    FMemoryStream target;
    // A failure here is recorded but does not stop the test, so the caller still gets whatever was
    // written up to then.
    EXPECT_TRUE(FCompressionStream::compress(&source, &target, engine, parameter, nullptr));
    return contentOf(target);
}

using Unpacked = streamtest::ReadResult<Bytes>;

// Reads through a compression stream to its end (or its failure).
Unpacked unpack(const Bytes& packed, FCompressionEngine* engine, int64 unpackedSize = -1)
{
    // An unpackedSize of -1 means the size is not known, and the stream has to find the end from
    // the packed data itself.
    FMemoryStream source;
    fill(source, packed);
    // Declared after the source, so the Ref lets go of the stream while the source it reads from
    // still exists.
    Ref<FCompressionStream> stream(new FCompressionStream(&source, engine));
    if (!stream->beginRead(unpackedSize))
        return {};
    return streamtest::readToEnd<Bytes, 5000>(*stream.get());
}

class CompressionStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installEngines();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use zlib
        // without a null check.
        ASSERT_NE(zlib.get(), nullptr) << "the zlib engine module is not installed";
    }

    Ref<FCompressionEngine> zlib{makeEngine(kZlibClass)};
};

// ---- the zlib engine through the registry ---------------------------------------------------

TEST_F(CompressionStreamTest, TheZlibEngineIsAPlainCompressingEngine)
{
    EXPECT_TRUE(zlib->isKindOf("FCompressionEngine"));
    // Compares the whole flag value rather than one bit, so an engine that also encrypts would
    // fail here.
    EXPECT_EQ(zlib->getFlags(), FCompressionEngine::kCompresses);
    EXPECT_TRUE(FCompressionStream::isEngine(zlib.get(), kZlibClass));
    EXPECT_FALSE(FCompressionStream::isEngine(zlib.get(), kToyCipherClass));
    FEncryptionKey key("k");
    // An engine that does not encrypt refuses a key instead of ignoring it silently.
    EXPECT_FALSE(zlib->setKey(key));

    Ref<FCompressionEngine> found(FCompressionStream::findEngine());
    ASSERT_NE(found.get(), nullptr);
    EXPECT_TRUE(FCompressionStream::isEngine(found.get(), kZlibClass));
}

TEST_F(CompressionStreamTest, RoundTripsAtEveryLevelAndBlockEdge)
{
    // The sizes sit on and next to 8 KiB and 64 KiB, the latter being the block in which the
    // static copies read. The last one, 196625, is three full blocks and a rest of 17 bytes.
    const std::vector<size_t> sizes = {0, 1, 2, 8191, 8192, 65535, 65536, 65537, 3 * 65536 + 17};
    const std::vector<float> parameters = {0.0f, 0.1f, 0.5f, 1.0f, NAN};
    for (const float parameter : parameters) {
        for (const size_t size : sizes) {
            for (const bool noise : {false, true}) {
                // The size doubles as the seed, so contents of different lengths also differ in
                // their bytes.
                const Bytes plain = sampleData(size, noise, static_cast<uint32>(size));
                const Bytes packed = pack(plain, zlib.get(), parameter);
                const Unpacked known = unpack(packed, zlib.get(), static_cast<int64>(size));
                EXPECT_TRUE(known.ok) << parameter << " " << size;
                EXPECT_EQ(known.data, plain) << parameter << " " << size;
                // The same packed bytes again without a stated size: the end must now be
                // recognised from the data alone.
                const Unpacked unknown = unpack(packed, zlib.get());
                EXPECT_TRUE(unknown.ok) << parameter << " " << size;
                EXPECT_EQ(unknown.data.size(), plain.size()) << parameter << " " << size;
            }
        }
    }
}

TEST_F(CompressionStreamTest, RoundTripsALargeStreamThroughStaticCopies)
{
    const Bytes plain = sampleData(5 * 1024 * 1024 + 11);
    FMemoryStream source;
    fill(source, plain);
    FMemoryStream packed;
    // With a null engine the copy has to find an installed one by itself, and so does the
    // decompress call below.
    ASSERT_TRUE(FCompressionStream::compress(&source, &packed, nullptr, 0.5f, nullptr));
    // The content is 5242891 bytes, so the packed form must stay below 1310722.
    EXPECT_LT(packed.getSize(), static_cast<int64>(plain.size() / 4));
    // The packed stream is read from its current position, which the copy has left at the end.
    packed.rewind();
    FMemoryStream unpacked;
    // A buffer size of 0 selects the default block size.
    ASSERT_TRUE(FCompressionStream::decompress(&packed, &unpacked, nullptr, nullptr, 0));
    EXPECT_EQ(contentOf(unpacked), plain);
}

TEST_F(CompressionStreamTest, WritesThroughTheStreamInAnyChunksFinishOnRelease)
{
    const Bytes plain = sampleData(200000);
    FMemoryStream target;
    {
        // The inner scope matters: releasing the stream finishes the encoder, and only then is the
        // target complete enough to be inflated below.
        Ref<FCompressionStream> stream(new FCompressionStream(&target, zlib.get()));
        ASSERT_TRUE(stream->beginWrite(0.7f));
        EXPECT_FALSE(stream->beginRead(-1));  // one direction per stream
        size_t done = 0;
        // The steps grow as 1, 4, 13, 40 and so on up to 88573. These eleven writes make 132854
        // bytes, and the twelfth is cut from 265720 to the remaining 67146.
        for (size_t step = 1; done < plain.size(); step = step * 3 + 1) {
            const int64 part = static_cast<int64>(std::min(step, plain.size() - done));
            ASSERT_EQ(stream->writeRaw(plain.data() + done, part), part);
            done += static_cast<size_t>(part);
        }
        // The position of a writing stream counts unpacked bytes, not what has reached the target.
        EXPECT_EQ(stream->tell(), static_cast<int64>(plain.size()));
        EXPECT_EQ(stream->readRaw(nullptr, 0), 0);
    }
    // The packed form is a plain checksummed zlib stream.
    Bytes inflated(plain.size());
    // Goes in as the capacity of the buffer and comes back as the number of bytes produced, which
    // is why it is compared afterwards.
    uLongf inflatedSize = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, target.getData(), static_cast<uLong>(target.getSize())),
              Z_OK);
    EXPECT_EQ(inflatedSize, plain.size());
    EXPECT_EQ(inflated, plain);
}

// Only the level class can be seen in the header, not the exact level: zlib writes 0 for levels 0
// and 1, 1 for levels 2 to 5, 2 for level 6 and 3 for levels 7 to 9. The cases -4 and 7 show that
// parameters outside 0 to 1 act like the nearest end of the range.
TEST_F(CompressionStreamTest, TheParameterChoosesZlibsLevel)
{
    // The level class sits in the top two bits of the zlib header's second byte.
    const std::vector<std::pair<float, int>> cases = {
        {0.0f, 0}, {0.1f, 0}, {0.3f, 1}, {0.5f, 1}, {0.67f, 2}, {0.8f, 3}, {1.0f, 3}, {-4.0f, 0}, {7.0f, 3},
        {NAN, 2}};  // not a number: zlib's default level, 6
    const Bytes plain = sampleData(4000);
    for (const auto& [parameter, levelClass] : cases) {
        const Bytes packed = pack(plain, zlib.get(), parameter);
        ASSERT_GE(packed.size(), 2u);
        // The low half, 8, names deflate; the high half, 7, names a window of 32 KiB.
        EXPECT_EQ(packed[0], 0x78) << parameter;
        // A second byte of 0x9C, for example, is binary 10011100 and gives class 2.
        EXPECT_EQ(packed[1] >> 6, levelClass) << parameter;
    }
    // Level 0 stores: the text grows by the framing; level 9 packs it well.
    EXPECT_GT(pack(plain, zlib.get(), 0.0f).size(), plain.size());
    EXPECT_LT(pack(plain, zlib.get(), 1.0f).size(), plain.size() / 3);
}

TEST_F(CompressionStreamTest, ReadingStopsWhereThePackedDataEnds)
{
    const Bytes plain = sampleData(100000);
    Bytes packed = pack(plain, zlib.get(), 0.5f);
    const size_t packedSize = packed.size();
    // Four foreign bytes directly behind the packed data stand for whatever follows it in a
    // container.
    packed.insert(packed.end(), {'T', 'A', 'I', 'L'});
    FMemoryStream source;
    fill(source, packed);
    {
        Ref<FCompressionStream> stream(new FCompressionStream(&source, zlib.get()));
        ASSERT_TRUE(stream->beginRead(static_cast<int64>(plain.size())));
        Bytes got(plain.size());
        EXPECT_EQ(stream->readFully(got.data(), static_cast<int64>(got.size())), static_cast<int64>(plain.size()));
        // A read behind the end returns 0, not -1, and must leave the buffer alone, since the
        // comparison below still expects the full content in it.
        EXPECT_EQ(stream->readRaw(got.data(), 10), 0);
        EXPECT_EQ(got, plain);
    }
    // Checked after the release: a decoder may fetch its input in blocks, but the source must end
    // up exactly behind the packed data, with the four extra bytes unread.
    EXPECT_EQ(source.tell(), static_cast<int64>(packedSize));
}

// ---- damaged data is an error, never a shorter file -----------------------------------------------

TEST_F(CompressionStreamTest, CorruptDataFailsTheRead)
{
    const Bytes plain = sampleData(300000);
    const Bytes packed = pack(plain, zlib.get(), 0.5f);
    // Positions 0 and 1 are the zlib header and 2 is the first deflate byte. The last four bytes
    // are the checksum, so size - 5 hits the final deflate byte and size - 1 the checksum itself.
    const std::vector<size_t> positions = {0, 1, 2, packed.size() / 3, packed.size() / 2, packed.size() - 5,
                                           packed.size() - 1};
    for (const size_t position : positions) {
        Bytes damaged = packed;
        // Flips every second bit. The first byte 0x78 becomes 0x2D, for example, whose low half is
        // no longer 8, the number for deflate.
        damaged[position] ^= 0x55;
        // Damage must be noticed both with the true size stated and with the size unknown.
        for (const int64 size : {static_cast<int64>(plain.size()), int64(-1)}) {
            const Unpacked result = unpack(damaged, zlib.get(), size);
            EXPECT_FALSE(result.ok && result.data == plain) << position << " " << size;
            EXPECT_FALSE(result.ok) << "damage at " << position << " went unnoticed";
        }
        FMemoryStream source;
        fill(source, damaged);
        FMemoryStream target;
        // The static copy has to report the failure too, here with a small buffer so that many
        // blocks are read.
        EXPECT_FALSE(FCompressionStream::decompress(&source, &target, zlib.get(), nullptr, 4096)) << position;
    }
}

TEST_F(CompressionStreamTest, CutDataFailsTheRead)
{
    const Bytes plain = sampleData(300000);
    const Bytes packed = pack(plain, zlib.get(), 0.5f);
    // Cutting 4 bytes removes the whole checksum and cutting 1 leaves it incomplete. In both cases
    // all of the content can still be decoded, yet the read must fail.
    for (const size_t length : {size_t(0), size_t(1), size_t(2), packed.size() / 2, packed.size() - 4,
                                packed.size() - 1}) {
        const Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(unpack(cut, zlib.get()).ok) << length;
        EXPECT_FALSE(unpack(cut, zlib.get(), static_cast<int64>(plain.size())).ok) << length;
    }
}

TEST_F(CompressionStreamTest, AStreamFailsOnceAndStaysFailed)
{
    Bytes packed = pack(sampleData(70000), zlib.get(), 0.5f);
    packed[packed.size() / 2] ^= 0xFF;
    FMemoryStream source;
    fill(source, packed);
    Ref<FCompressionStream> stream(new FCompressionStream(&source, zlib.get()));
    ASSERT_TRUE(stream->beginRead(70000));
    uint8 buffer[1024];
    int64 got = 0;
    // Data in front of the damage may still be delivered, so the loop drains it. It ends on 0 for
    // a normal end or -1 for a failure, and the check below tells the two apart.
    while ((got = stream->readRaw(buffer, sizeof buffer)) > 0) {
    }
    EXPECT_EQ(got, -1);
    EXPECT_FALSE(stream->isOk());
    // A further read must repeat the error; a 0 here would look like a normal end of the content.
    EXPECT_EQ(stream->readRaw(buffer, sizeof buffer), -1);
}

TEST_F(CompressionStreamTest, UnpackingPastAKnownSizeIsAnError)
{
    const Bytes plain = sampleData(2000);
    const Bytes packed = pack(plain, zlib.get(), 0.5f);
    const Unpacked shorter = unpack(packed, zlib.get(), 1000);
    EXPECT_FALSE(shorter.ok);
    // The 2000 byte content is opened as 1000 bytes: the read fails, and no byte beyond the stated
    // size is handed out.
    EXPECT_LE(shorter.data.size(), 1000u);
    // A content shorter than its stated size is cut.
    EXPECT_FALSE(unpack(packed, zlib.get(), 2001).ok);
    EXPECT_TRUE(unpack(packed, zlib.get(), 2000).ok);
}

TEST_F(CompressionStreamTest, ASizeBeyondTheCapIsRefused)
{
    FMemoryStream source;
    fill(source, pack(sampleData(10), zlib.get(), 0.5f));
    Ref<FCompressionStream> stream(new FCompressionStream(&source, zlib.get()));
    EXPECT_FALSE(stream->beginRead(FCompressionStream::kMaxUnpackedSize + 1));
    // The refused size is still reported, so a caller can see what was asked for.
    EXPECT_EQ(stream->getUnpackedSize(), FCompressionStream::kMaxUnpackedSize + 1);
    Ref<FCompressionStream> atCap(new FCompressionStream(&source, zlib.get()));
    // The cap itself is allowed. The content holds only 10 bytes, so beginRead does not compare
    // the stated size with the data; a mismatch shows while reading.
    EXPECT_TRUE(atCap->beginRead(FCompressionStream::kMaxUnpackedSize));
}

TEST_F(CompressionStreamTest, AHighlyPackedStreamStillUnpacks)
{
    // Zeros pack close to deflate's best ratio, which the bound must allow.
    const Bytes zeros(8 * 1024 * 1024, 0);
    const Bytes packed = pack(zeros, zlib.get(), 1.0f);
    // Makes sure the sample really is extreme: 8388608 zeros must pack into fewer than 8389 bytes.
    // Deflate cannot do much better than about 1032 to 1.
    EXPECT_LT(packed.size() * 1000, zeros.size());
    // No size is stated, so the ratio is what the stream has to judge the output by.
    const Unpacked result = unpack(packed, zlib.get());
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.data.size(), zeros.size());
}

// ---- in-process engines: what the stream does with its decoder ------------------------------------

struct CoderLog
{
    // The counters belong to the engine and add up over all decoders it creates, so a restart of
    // decoding shows as a second init.
    int inits = 0;
    int finishes = 0;
    int seeks = 0;
    int32 largestRead = 0;
};

// Copies bytes through unchanged; seeks when asked to; or, as a fountain,
// delivers zeros without ever reading its source.
class PassDecoder : public FCompressionDecoder
{
public:
    // The log is kept by reference, so the engine that owns it must outlive the decoder.
    PassDecoder(CoderLog& log, bool seekable, bool fountain) : log(log), seekable(seekable), fountain(fountain) {}
    bool init(FStream* stream) override
    {
        ++log.inits;
        source = stream;
        return true;
    }
    int32 read(void* buffer, int32 count) override
    {
        log.largestRead = std::max(log.largestRead, count);
        // Always fills the whole request and never returns 0, so only the stream's own limit can
        // end the reading.
        if (fountain) {
            std::memset(buffer, 0, static_cast<size_t>(count));
            return count;
        }
        // The source's result is passed on as it is, including 0 at the end.
        return static_cast<int32>(source->readRaw(buffer, count));
    }
    void finish() override { ++log.finishes; }
    bool canSeek() override { return seekable; }
    int64 seek(int64 offset, int32 mode) override
    {
        ++log.seeks;
        // Packed and unpacked offsets are the same here because the bytes are not changed, so the
        // source can do the seek directly.
        return source->seek(offset, mode);
    }

private:
    CoderLog& log;
    FStream* source = nullptr;
    bool seekable;
    bool fountain;
};

// Counterpart of PassDecoder: it ignores the compression parameter, buffers nothing and reports a
// short write as a failure.
class PassEncoder : public FCompressionEncoder
{
public:
    bool init(FStream* stream, float) override
    {
        target = stream;
        return true;
    }
    bool write(const void* data, int32 count) override { return target->writeRaw(data, count) == count; }
    bool finish() override { return true; }

private:
    FStream* target = nullptr;
};

// Hands out the pass-through coders and holds the log their decoders write to. It keeps no pointer
// to a coder it creates, so freeing them is up to the caller. The flags are free to choose, which
// lets a test pose as an engine of any kind.
class PassEngine : public FCompressionEngine
{
public:
    PassEngine(int32 flags, bool seekable = false, bool fountain = false)
        : flags(flags), seekable(seekable), fountain(fountain)
    {
    }
    FCompressionEncoder* createEncoder() override { return new PassEncoder; }
    FCompressionDecoder* createDecoder() override { return new PassDecoder(log, seekable, fountain); }
    int32 getFlags() override { return flags; }

    CoderLog log;

private:
    int32 flags;
    bool seekable;
    bool fountain;
};

class PassStreamTest : public ::testing::Test
{
protected:
    // Noise rather than words, so that a read from a wrong offset is very unlikely to match the
    // expected bytes.
    void SetUp() override { fill(source, sampleData(1000, true)); }

    // The slice is not checked against the content: from + count must stay within the 1000 bytes.
    Bytes expected(int64 from, int64 count)
    {
        return Bytes(source.getData() + from, source.getData() + from + count);
    }

    FMemoryStream source;
    Ref<PassEngine> engine{new PassEngine(FCompressionEngine::kCompresses)};
};

TEST_F(PassStreamTest, SeekingBackWithoutDecoderSeekingRewinds)
{
    Ref<FCompressionStream> stream(new FCompressionStream(&source, engine.get()));
    ASSERT_TRUE(stream->beginRead(1000));
    uint8 buffer[200];
    ASSERT_EQ(stream->readRaw(buffer, 200), 200);
    // The result is 0, not 100: a stream whose decoder cannot seek goes back to the start and does
    // not skip forward again, so callers must look at the returned position.
    EXPECT_EQ(stream->seek(100, FStreamer::kSeekSet), 0);
    EXPECT_EQ(stream->tell(), 0);
    EXPECT_EQ(engine->log.inits, 2);  // a fresh start of decoding
    EXPECT_EQ(engine->log.finishes, 1);
    ASSERT_EQ(stream->readRaw(buffer, 10), 10);
    EXPECT_EQ(Bytes(buffer, buffer + 10), expected(0, 10));

    // Forward seeks skip by decoding; seeks from the end change nothing.
    EXPECT_EQ(stream->seek(500, FStreamer::kSeekSet), 500);
    EXPECT_EQ(stream->seek(50, FStreamer::kSeekCurrent), 550);
    // A backward step relative to the position is not carried out at all, unlike the absolute seek
    // above, which restarted decoding.
    EXPECT_EQ(stream->seek(-20, FStreamer::kSeekCurrent), 550);
    EXPECT_EQ(stream->seek(0, FStreamer::kSeekEnd), 550);
    // Reading real bytes proves that the decoder moved along with the reported position.
    ASSERT_EQ(stream->readRaw(buffer, 10), 10);
    EXPECT_EQ(Bytes(buffer, buffer + 10), expected(550, 10));
    // Skipping past the end stops there.
    EXPECT_EQ(stream->seek(5000, FStreamer::kSeekSet), 1000);
}

TEST_F(PassStreamTest, RewindingAtTheStartLeavesTheDecoderAlone)
{
    Ref<FCompressionStream> stream(new FCompressionStream(&source, engine.get()));
    ASSERT_TRUE(stream->beginRead(-1));
    stream->rewind();
    // One init comes from beginRead. Rewinding at position 0 must not add a restart or a seek.
    EXPECT_EQ(engine->log.inits, 1);
    EXPECT_EQ(engine->log.finishes, 0);
    EXPECT_EQ(engine->log.seeks, 0);
}

TEST_F(PassStreamTest, ADecoderThatSeeksIsAskedToSeek)
{
    Ref<PassEngine> seeking(new PassEngine(FCompressionEngine::kCompresses, true));
    Ref<FCompressionStream> stream(new FCompressionStream(&source, seeking.get()));
    ASSERT_TRUE(stream->beginRead(-1));
    uint8 buffer[300];
    ASSERT_EQ(stream->readRaw(buffer, 300), 300);
    // With a seeking decoder the exact target is reached, where the plain one fell back to 0.
    EXPECT_EQ(stream->seek(100, FStreamer::kSeekSet), 100);
    stream->rewind();
    EXPECT_EQ(stream->tell(), 0);
    // One call for the seek to 100 and one for the rewind; the decoder is not started again for
    // either.
    EXPECT_EQ(seeking->log.seeks, 2);
    EXPECT_EQ(seeking->log.inits, 1);
}

TEST_F(PassStreamTest, DecompressWithoutABufferSizeReadsInSixtyFourKilobytes)
{
    FMemoryStream big;
    fill(big, sampleData(300000));
    FMemoryStream target;
    ASSERT_TRUE(FCompressionStream::decompress(&big, &target, engine.get(), nullptr, 0));
    // 300000 bytes are four full blocks of 65536 and a rest of 37856, so the largest request shows
    // the default block size.
    EXPECT_EQ(engine->log.largestRead, 65536);
    EXPECT_EQ(target.getSize(), 300000);
}

TEST_F(PassStreamTest, OutputBeyondTheRatioBoundIsABomb)
{
    Ref<PassEngine> fountain(new PassEngine(FCompressionEngine::kCompresses, false, true));
    Ref<FCompressionStream> stream(new FCompressionStream(&source, fountain.get()));
    // With the size unknown there is no stated end to stop at, which leaves the ratio bound as the
    // only limit.
    ASSERT_TRUE(stream->beginRead(-1));
    std::vector<uint8> buffer(65536);
    int64 total = 0;
    int64 got = 0;
    while ((got = stream->readRaw(buffer.data(), static_cast<int64>(buffer.size()))) > 0)
        total += got;
    EXPECT_EQ(got, -1);
    EXPECT_FALSE(stream->isOk());
    // The source is never read, so the output may not grow with it. One buffer of slack allows for
    // the bound being passed within a single read.
    EXPECT_LE(total, FCompressionStream::kMaxRatio + static_cast<int64>(buffer.size()));
}

TEST_F(PassStreamTest, EstimatesTheRatioOnTheFirstEightKilobytes)
{
    FMemoryStream small;
    fill(small, sampleData(100));
    // The pass-through engine writes as many bytes as it reads, so the estimate is exactly 1.
    EXPECT_FLOAT_EQ(FCompressionStream::estimateRatio(&small, engine.get(), 0.5f), 1.0f);
    // The estimate moves the source and does not put it back: 100 bytes here, 8192 for the large
    // stream. A caller that wants to pack the data afterwards has to rewind first.
    EXPECT_EQ(small.tell(), 100);

    FMemoryStream large;
    fill(large, sampleData(1000000));
    EXPECT_FLOAT_EQ(FCompressionStream::estimateRatio(&large, engine.get(), 0.5f), 1.0f);
    EXPECT_EQ(large.tell(), 8192);

    FMemoryStream empty;
    // An empty source gives the neutral ratio 1 instead of dividing by zero.
    EXPECT_FLOAT_EQ(FCompressionStream::estimateRatio(&empty, engine.get(), 0.5f), 1.0f);
}

TEST_F(CompressionStreamTest, EstimatesBelowOneForTextAndNotForNoise)
{
    FMemoryStream text;
    fill(text, sampleData(50000));
    EXPECT_LT(FCompressionStream::estimateRatio(&text, zlib.get(), 0.5f), 0.5f);
    FMemoryStream noise;
    fill(noise, sampleData(50000, true));
    // Noise cannot be packed, and the zlib framing comes on top, so the result is not smaller than
    // the sample.
    EXPECT_GE(FCompressionStream::estimateRatio(&noise, zlib.get(), 0.5f), 1.0f);
}

TEST_F(CompressionStreamTest, ACancelEndsACopyWithFalse)
{
    FMemoryStream source;
    fill(source, sampleData(300000));
    FMemoryStream target;
    UProgressHook hook;
    // The flag is set before the copy starts and stays set, so the same hook cancels both copies.
    bool cancelled = true;
    hook.setCancelFlag(&cancelled);
    EXPECT_FALSE(FCompressionStream::compress(&source, &target, zlib.get(), 0.5f, &hook));
    // One block is still copied before the cancel takes effect, so a cancelled copy leaves partial
    // output behind.
    EXPECT_EQ(source.tell(), 65536);

    FMemoryStream packed;
    fill(packed, pack(sampleData(300000), zlib.get(), 0.5f));
    FMemoryStream unpacked;
    EXPECT_FALSE(FCompressionStream::decompress(&packed, &unpacked, zlib.get(), &hook, 1000));
    // Again exactly one block, here of the requested 1000 bytes.
    EXPECT_EQ(unpacked.getSize(), 1000);
}

// ---- unpacking into memory ------------------------------------------------------------------------

TEST_F(CompressionStreamTest, UnpackedReaderHandsBackMemoryOrTheStreamItself)
{
    FMemoryStream plainStream;
    fill(plainStream, sampleData(10));
    {
        // A stream that is not a compression stream is passed through without a copy.
        UnpackedReader reader(&plainStream);
        EXPECT_EQ(reader.getStream(), &plainStream);
    }

    const Bytes plain = sampleData(150000);
    FMemoryStream packed;
    fill(packed, pack(plain, zlib.get(), 0.5f));
    Ref<FCompressionStream> stream(new FCompressionStream(&packed, zlib.get()));
    ASSERT_TRUE(stream->beginRead(static_cast<int64>(plain.size())));
    UnpackedReader reader(stream.get());
    ASSERT_NE(reader.getStream(), stream.get());
    // The static_cast below does no check of its own, so the kind is asserted first.
    ASSERT_TRUE(reader.getStream()->isKindOf("FMemoryStream"));
    auto* memory = static_cast<FMemoryStream*>(reader.getStream());
    EXPECT_EQ(contentOf(*memory), plain);
}

TEST_F(CompressionStreamTest, UnpackedReaderOverDamagedDataKeepsTheFailure)
{
    Bytes damaged = pack(sampleData(150000), zlib.get(), 0.5f);
    damaged[damaged.size() / 2] ^= 0x21;
    FMemoryStream packed;
    fill(packed, damaged);
    Ref<FCompressionStream> stream(new FCompressionStream(&packed, zlib.get()));
    ASSERT_TRUE(stream->beginRead(150000));
    UnpackedReader reader(stream.get());
    // When unpacking fails the reader returns the compression stream rather than a partial memory
    // copy, so the caller can still see the error through isOk.
    EXPECT_EQ(reader.getStream(), stream.get());
    EXPECT_FALSE(reader.getStream()->isOk());
}

// ---- encryption through a key ------------------------------------------------------------------

TEST_F(CompressionStreamTest, TheToyCipherCarriesAKeyBetweenEngines)
{
    Ref<FCompressionEngine> cipher(makeEngine(kToyCipherClass));
    ASSERT_NE(cipher.get(), nullptr) << "the toy cipher test module is not installed";
    EXPECT_EQ(cipher->getFlags(), FCompressionEngine::kEncrypts);

    // Without a key nothing is encrypted.
    FMemoryStream target;
    Ref<FCompressionStream> keyless(new FCompressionStream(&target, cipher.get()));
    // Writing is refused at the start, so content cannot slip into the target unencrypted.
    EXPECT_FALSE(keyless->beginWrite(0.5f));

    FEncryptionKey key;
    key.generate(32);
    ASSERT_TRUE(cipher->setKey(key));
    const Bytes plain = sampleData(100000);
    const Bytes sealed = pack(plain, cipher.get(), 0.5f);
    // The cipher does not pack: the content keeps its length, and 4 bytes in front and 4 behind
    // are added.
    ASSERT_EQ(sealed.size(), plain.size() + 8);
    EXPECT_EQ(std::string(sealed.begin(), sealed.begin() + 4), "TOYC");
    // Both sides are 100000 bytes long once the frame is cut off, so the difference lies in the
    // bytes and not in the length.
    EXPECT_NE(Bytes(sealed.begin() + 4, sealed.end() - 4), plain);
    const Unpacked own = unpack(sealed, cipher.get(), static_cast<int64>(plain.size()));
    EXPECT_TRUE(own.ok);
    EXPECT_EQ(own.data, plain);

    // A second engine opens it with the key handed over, as a rebuild does.
    Ref<FCompressionEngine> second(makeEngine(kToyCipherClass));
    ASSERT_NE(second.get(), nullptr);
    FEncryptionKey carried;
    // The key is taken out of the first engine rather than reused from the local variable, to show
    // that an engine can hand on its key.
    ASSERT_TRUE(cipher->getKey(carried));
    EXPECT_TRUE(carried.isEqual(&key));
    ASSERT_TRUE(second->setKey(carried));
    const Unpacked opened = unpack(sealed, second.get(), static_cast<int64>(plain.size()));
    EXPECT_TRUE(opened.ok);
    EXPECT_EQ(opened.data, plain);

    // The wrong key is found out, never mistaken for the content.
    FEncryptionKey wrong;
    wrong.generate(32);
    ASSERT_TRUE(second->setKey(wrong));
    // Tried with and without a stated size, since finding the wrong key must not depend on knowing
    // the length.
    EXPECT_FALSE(unpack(sealed, second.get(), static_cast<int64>(plain.size())).ok);
    EXPECT_FALSE(unpack(sealed, second.get()).ok);
}

// ---- engines that are not there -------------------------------------------------------------------

TEST_F(CompressionStreamTest, AnEngineClassNotInstalledGivesAStreamThatCannotBegin)
{
    FMemoryStream stream;
    Ref<FCompressionStream> reading(new FCompressionStream(&stream, kNotInstalled));
    EXPECT_EQ(reading->getEngine(), nullptr);
    EXPECT_FALSE(reading->beginRead(10));
    // As with a size beyond the cap, the stated size is kept although beginRead failed.
    EXPECT_EQ(reading->getUnpackedSize(), 10);
    Ref<FCompressionStream> writing(new FCompressionStream(&stream, kNotInstalled));
    EXPECT_FALSE(writing->beginWrite(0.5f));
    // A stream that never began moves no data and returns 0; the -1 of a read that failed midway
    // does not appear here.
    EXPECT_EQ(writing->writeRaw("x", 1), 0);
    uint8 byte = 0;
    EXPECT_EQ(reading->readRaw(&byte, 1), 0);

    // Building a stream from a class id works when that class is installed, so the failures above
    // come from the missing engine alone.
    Ref<FCompressionStream> byId(new FCompressionStream(&stream, kZlibClass));
    EXPECT_TRUE(FCompressionStream::isEngine(byId->getEngine(), kZlibClass));
}

// A fresh process: which engines exist depends on the Contents folder alone.
TEST(CompressionEngineDiscoveryTest, WithoutAnEngineNothingBegins)
{
    // In this style the child starts the test program anew and runs this test from the top, so its
    // registry is not filled by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    std::filesystem::create_directories(folder.path() / "Contents" / "Components");
    EnvironmentScope environment;
    // Must be set before the registry is first used in the child, since the folder decides which
    // engines it finds.
    environment.set(tw::platform::kContentsFolderVariable, (folder.path() / "Contents").string());
    // The exit code tells which check failed: 1 when an engine class is registered after all, 2
    // when a stream could begin, 3 when compress succeeded, 4 when the estimate was not 1.
    EXPECT_EXIT(
        {
            if (FComponentRegistry::instance()->countClasses(FCompressionEngine::kCategory) != 0)
                std::_Exit(1);
            FMemoryStream source;
            fill(source, sampleData(100));
            FMemoryStream target;
            auto* writing = new FCompressionStream(&target);
            auto* reading = new FCompressionStream(&source);
            if (writing->beginWrite(0.5f) || reading->beginRead(100))
                std::_Exit(2);
            if (FCompressionStream::compress(&source, &target, nullptr, 0.5f, nullptr))
                std::_Exit(3);
            if (FCompressionStream::estimateRatio(&source, nullptr, 0.5f) != 1.0f)
                std::_Exit(4);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CompressionEngineDiscoveryTest, OnlyAPlainCompressingEngineIsFound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The test folder holds only the toy cipher (flags 2); a built-in class
    // that both packs and encrypts (flags 3) sorts before it.
    EnvironmentScope environment;
    environment.set(tw::platform::kContentsFolderVariable, TW_ARCHIVE_TEST_CONTENTS_DIR);
    // Exit code 1 means the registry did not hold exactly the two encrypting classes, 2 that one
    // of them was taken as a plain engine, and 3 that zlib was not found after its folder was
    // scanned. The late scan also shows that a search without a result does not block a later one.
    EXPECT_EXIT(
        {
            FComponentRegistry* registry = FComponentRegistry::instance();
            const FUID bothId(0x0B07F1A9, 1, 2, 3);
            registry->registerClass(
                FCompressionEngine::kCategory, "A Packing Cipher", 0x7FFFFFFF,
                [](CmObject*, FComponentDescription*) -> FUnknown* { return new PassEngine(3); }, &bothId);
            if (registry->countClasses(FCompressionEngine::kCategory) != 2)
                std::_Exit(1);
            if (FCompressionStream::findEngine())
                std::_Exit(2);
            // The build tree's Contents folder holds the zlib engine.
            FNPath path(TW_CONTENTS_DIR "/Components", FPath::kFolder);
            registry->scanFolder(&path, nullptr);
            FCompressionEngine* found = FCompressionStream::findEngine();
            if (!found || !FCompressionStream::isEngine(found, kZlibClass))
                std::_Exit(3);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
