/*
 * Holds VstPlug's reading and writing of VST programs and banks to exact bytes, stream positions
 * and plug-in calls. RecordBuilder and the record functions put the expected bytes together
 * without the code under test, and some are compared with fixture files as well. A typical test
 * sets up a fake plug-in, wraps it in a Plug, passes a Stream to a reader or writer, and then
 * looks at the result, the position and the fake's log. The later tests go through real files,
 * with UFileSelector scripted to give the path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/VstFakeEffect.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/views/UAlert.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- expected records, built field by field from the published layout ----

struct RecordBuilder
{
    // Fields are only ever appended, and the methods return the builder, so a chain of calls lists
    // a record in the order of its bytes.
    Bytes bytes;

    // Takes exactly four characters and no terminator, so the text must have at least four.
    RecordBuilder& code(const char* text)
    {
        bytes.insert(bytes.end(), text, text + 4);
        return *this;
    }
    // Most significant byte first, whatever the machine's own order: 60 becomes 00 00 00 3C. The
    // cast to unsigned makes a negative value shift as its plain bit pattern.
    RecordBuilder& i32(int32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8_t(uint32_t(value) >> shift));
        return *this;
    }
    // The float's bits are copied, not its value converted: 0.5f is 3F000000 and goes out as 3F 00
    // 00 00.
    RecordBuilder& f32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return i32(int32_t(bits));
    }
    // A fixed field of 28 bytes. At most 27 are copied into zeros, so the last byte stays 0 and
    // ends the name: "Warm Pad" is 8 characters and 20 zeros.
    RecordBuilder& name(const std::string& text)
    {
        Bytes field(28, 0);
        std::memcpy(field.data(), text.data(), std::min<size_t>(text.size(), 27));
        bytes.insert(bytes.end(), field.begin(), field.end());
        return *this;
    }
    RecordBuilder& zeros(size_t count)
    {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    RecordBuilder& raw(const Bytes& data)
    {
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
};

// These two must equal the uniqueID and version that VstFakeEffect's constructor sets; otherwise
// the records built here would count as another plug-in's.
constexpr int32_t kFakeId = ('T' << 24) | ('w' << 16) | ('F' << 8) | 'k';
constexpr int32_t kFakeVersion = 7;

// The size field leaves out the first 8 bytes, the "CcnK" code and the size itself. The header is
// 56 bytes, hence 48 plus 4 for each value: three values give 60 in a record of 68 bytes.
Bytes programRecord(const std::string& name, const std::vector<float>& values, int32_t id = kFakeId)
{
    RecordBuilder r;
    r.code("CcnK").i32(48 + 4 * int32_t(values.size())).code("FxCk").i32(1).i32(id).i32(kFakeVersion);
    r.i32(int32_t(values.size())).name(name);
    for (float v : values)
        r.f32(v);
    return r.bytes;
}

// The chunk's own size field adds 4 to the 48 of the parameter form. A 12-byte chunk gives 64 in a
// record of 72 bytes. numParams is only stated here, as no values follow.
Bytes programChunkRecord(const std::string& name, int32_t numParams, const Bytes& chunk, int32_t id = kFakeId)
{
    RecordBuilder r;
    r.code("CcnK").i32(52 + int32_t(chunk.size())).code("FPCh").i32(1).i32(id).i32(kFakeVersion);
    r.i32(numParams).name(name).i32(int32_t(chunk.size())).raw(chunk);
    return r.bytes;
}

// The bank header is 156 bytes, 128 of them zeros, hence 148 without the first 8. Two programs of
// 68 bytes make it 148 + 136 = 284. The programs go in as whole records, each with its own code
// and size.
Bytes bankRecord(const std::vector<Bytes>& programs, int32_t id = kFakeId, int32_t version = kFakeVersion)
{
    Bytes body;
    for (const Bytes& p : programs)
        body.insert(body.end(), p.begin(), p.end());
    RecordBuilder r;
    r.code("CcnK").i32(148 + int32_t(body.size())).code("FxBk").i32(1).i32(id).i32(version);
    r.i32(int32_t(programs.size())).zeros(128).raw(body);
    return r.bytes;
}

// As for a bank of programs, plus 4 for the chunk's size field: 16 bytes of chunk give 168 in a
// record of 176 bytes.
Bytes bankChunkRecord(int32_t numPrograms, const Bytes& chunk, int32_t id = kFakeId)
{
    RecordBuilder r;
    r.code("CcnK").i32(152 + int32_t(chunk.size())).code("FBCh").i32(1).i32(id).i32(kFakeVersion);
    r.i32(numPrograms).zeros(128).i32(int32_t(chunk.size())).raw(chunk);
    return r.bytes;
}

Bytes textBytes(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

// Ends in a zero byte and 0xFF, so that handling the chunk as text would lose its end. It is 12
// bytes long, the result a chunk writer is expected to return.
const Bytes kProgramChunk = [] {
    Bytes b = textBytes("prog-chunk");
    b.push_back(0x00);
    b.push_back(0xFF);
    return b;
}();
// 16 bytes, with a length and content unlike the program chunk's, so that a mix-up of the two
// shows.
const Bytes kBankChunk = textBytes("bank-chunk-bytes");

// The fixture plug-in: two programs of three parameters.
std::unique_ptr<VstFakeEffect> makeFixturePlugin(int32_t flags = effFlagsCanReplacing)
{
    // Held by pointer so that the fake keeps its address: a Plug is given the address of the
    // AEffect inside it.
    auto fake = std::make_unique<VstFakeEffect>(2, 3, flags);
    fake->programNames = {"Warm Pad", "Bright Lead"};
    // The -1.0f lies outside the usual 0 to 1 of a parameter and has its sign bit set; it has to
    // reach the file unchanged.
    fake->values = {{0.25f, 0.5f, 1.0f}, {0.0f, -1.0f, 0.125f}};
    fake->programChunk = kProgramChunk;
    fake->bankChunk = kBankChunk;
    return fake;
}

Bytes fixtureFile(const char* name)
{
    // A file that does not open gives no bytes, so the comparison with a built record fails rather
    // than passes.
    std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/vst-fx/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A memory stream holding the bytes, positioned at the start.
struct Stream
{
    FMemoryStream* stream = new FMemoryStream();

    Stream() = default;
    explicit Stream(const Bytes& bytes)
    {
        // Writing leaves the position after the last byte; without the rewind a reader would find
        // nothing.
        stream->writeRaw(bytes.data(), int64(bytes.size()));
        stream->rewind();
    }
    ~Stream() { stream->release(); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // The whole content, whatever the position, so it can also be taken after a read.
    Bytes bytes() const { return Bytes(stream->getData(), stream->getData() + stream->getSize()); }
    FStream* operator->() const { return stream; }
    operator FStream*() const { return stream; }
};

// A VstPlug over a fake, released at the end of the test.
struct Plug
{
    // A Plug is declared after its fake, so it is destroyed first and releases the VstPlug while
    // the effect still exists.
    VstPlug* plug = new VstPlug("plugin");
    explicit Plug(VstFakeEffect& fake) { plug->setEffect(&fake.effect); }
    ~Plug() { plug->release(); }
    Plug(const Plug&) = delete;
    Plug& operator=(const Plug&) = delete;
    VstPlug* operator->() const { return plug; }
};

// ---- writers ------------------------------------------------------------------

TEST(VstFxWriters, ProgramParameterFormIsByteExact)
{
    auto fake = makeFixturePlugin();
    Plug plug(*fake);
    Stream out;
    EXPECT_EQ(plug->writeProgram(out), 1);
    const Bytes expected = programRecord("Warm Pad", {0.25f, 0.5f, 1.0f});
    ASSERT_EQ(expected.size(), 68u);
    EXPECT_EQ(expected[7], 60);  // byteSize
    EXPECT_EQ(out.bytes(), expected);
    // The builder and the file on disk are two separate witnesses: a mistake made alike in the
    // builder and the writer would still differ from the file.
    EXPECT_EQ(fixtureFile("program-params.fxp"), expected);
}

TEST(VstFxWriters, ProgramChunkFormIsByteExact)
{
    auto fake = makeFixturePlugin(effFlagsCanReplacing | effFlagsProgramChunks);
    Plug plug(*fake);
    Stream out;
    // In the chunk form the result is the number of chunk bytes, not the 1 of the parameter form.
    EXPECT_EQ(plug->writeProgram(out), 12);  // the chunk's size
    const Bytes expected = programChunkRecord("Warm Pad", 3, kProgramChunk);
    EXPECT_EQ(out.bytes(), expected);
    EXPECT_EQ(fixtureFile("program-chunk.fxp"), expected);
    ASSERT_GE(fake->calls.size(), 1u);
    // The chunk is the first thing the plug-in is asked for, before its name or any other opcode.
    EXPECT_EQ(fake->calls[0].opcode, effGetChunk);
    EXPECT_EQ(fake->calls[0].index, 1);  // program
}

TEST(VstFxWriters, BankParameterFormIsByteExactAndRestoresTheProgram)
{
    auto fake = makeFixturePlugin();
    // The fake gives the name and values of its current program only, so the writer has to step
    // through the programs to collect them and must end on the one that was selected.
    fake->current = 1;
    Plug plug(*fake);
    Stream out;
    EXPECT_EQ(plug->writeBank(out), 1);
    const Bytes expected = bankRecord({programRecord("Warm Pad", {0.25f, 0.5f, 1.0f}),
                                       programRecord("Bright Lead", {0.0f, -1.0f, 0.125f})});
    ASSERT_EQ(expected.size(), 292u);
    // The size no longer fits one byte: 284 is 1 * 256 + 28, in the last two bytes of the
    // big-endian field.
    EXPECT_EQ(expected[6] * 256 + expected[7], 284);
    EXPECT_EQ(out.bytes(), expected);
    EXPECT_EQ(fixtureFile("bank-params.fxb"), expected);
    EXPECT_EQ(fake->current, 1);
}

TEST(VstFxWriters, BankChunkFormIsByteExact)
{
    auto fake = makeFixturePlugin(effFlagsProgramChunks);
    Plug plug(*fake);
    Stream out;
    EXPECT_EQ(plug->writeBank(out), 16);
    const Bytes expected = bankChunkRecord(2, kBankChunk);
    EXPECT_EQ(out.bytes(), expected);
    EXPECT_EQ(fixtureFile("bank-chunk.fxb"), expected);
    // One request covers the whole bank; the programs are not asked for one by one.
    EXPECT_EQ(fake->countOf(effGetChunk), 1);
    EXPECT_EQ(fake->calls[0].index, 0);  // bank
}

TEST(VstFxWriters, LongProgramNameKeepsTwentySevenCharacters)
{
    auto fake = makeFixturePlugin();
    // The name field starts at byte 28. The 26 letters and the "1" fill bytes 28 to 54, and byte
    // 55 has to stay 0 as the terminator.
    fake->programNames[0] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 characters
    Plug plug(*fake);
    Stream out;
    plug->writeProgram(out);
    const Bytes bytes = out.bytes();
    EXPECT_EQ(std::string(bytes.begin() + 28, bytes.begin() + 55), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1");
    EXPECT_EQ(bytes[55], 0);
}

TEST(VstFxWriters, ChunkThatIsNotGivenIsWrittenEmpty)
{
    struct Case
    {
        const char* what;
        bool throws;
        bool empty;
    };
    // Two ways to get no chunk: the plug-in throws, or it gives a null pointer and size 0. Both
    // still have to leave a complete record whose chunk size is 0, and return 0.
    for (const Case& c : {Case{"throws", true, false}, Case{"no data", false, true}}) {
        SCOPED_TRACE(c.what);
        auto fake = makeFixturePlugin(effFlagsProgramChunks);
        fake->throwsFor[effGetChunk] = c.throws;
        if (c.empty)
            fake->programChunk.clear();
        Plug plug(*fake);
        Stream out;
        EXPECT_EQ(plug->writeProgram(out), 0);
        EXPECT_EQ(out.bytes(), programChunkRecord("Warm Pad", 3, Bytes()));
    }
    // A size with a null pointer counts as no data too.
    auto fake = makeFixturePlugin(effFlagsProgramChunks);
    // The canned answer returns before the fake sets the pointer, so the writer sees a size of 100
    // and whatever it put in the pointer beforehand. That must be null, or 100 bytes would be read
    // from nowhere.
    fake->hasAnswer[effGetChunk] = true;
    fake->answers[effGetChunk] = 100;
    Plug plug(*fake);
    Stream out;
    EXPECT_EQ(plug->writeBankChunk(out), 0);
    EXPECT_EQ(out.bytes(), bankChunkRecord(2, Bytes()));
}

// ---- round trips -------------------------------------------------------------

TEST(VstFxRoundTrip, WriteReadWriteGivesTheSameBytes)
{
    struct Case
    {
        const char* what;
        int32_t flags;
        bool bank;
    };
    const Case cases[] = {
        {"program, parameters", 0, false},
        {"program, chunk", effFlagsProgramChunks, false},
        {"bank, parameters", 0, true},
        {"bank, chunk", effFlagsProgramChunks, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = makeFixturePlugin(c.flags);
        Plug from(*source);
        Stream first;
        // The success value depends on the form, 1 or the chunk's size, so anything from 0 up will
        // do here.
        ASSERT_GE(c.bank ? from->writeBank(first) : from->writeProgram(first), 0);

        // A fresh plug-in of the same kind with other contents.
        auto target = std::make_unique<VstFakeEffect>(2, 3, c.flags);
        Plug to(*target);
        first->rewind();
        EXPECT_EQ(c.bank ? to->readBank(first) : to->readProgram(first), 1);
        // The reader has to use up the record to its last byte, neither stopping early nor going
        // on.
        EXPECT_EQ(first->tell(), int64(first.bytes().size()));
        if (c.flags & effFlagsProgramChunks) {
            // The chunk a real plug-in takes is the chunk it gives back.
            target->programChunk = target->bankChunk = target->receivedChunk;
            EXPECT_EQ(target->receivedChunkIndex, c.bank ? 0 : 1);
        }
        Stream second;
        c.bank ? to->writeBank(second) : to->writeProgram(second);
        // For a chunk program this also shows that the name was loaded: the target started with
        // empty names, and the record holds "Warm Pad".
        EXPECT_EQ(second.bytes(), first.bytes());
    }
}

// ---- readers -------------------------------------------------------------------

TEST(VstFxReaders, ProgramLoadsNameAndValuesIntoTheCurrentProgram)
{
    auto fake = std::make_unique<VstFakeEffect>(4, 3);
    // Neither the first nor the last of the four, so a reader that picked a fixed program would
    // miss it.
    fake->current = 2;
    Plug plug(*fake);
    Stream in(programRecord("Warm Pad", {0.25f, 0.5f, 1.0f}));
    EXPECT_EQ(plug->readProgram(in), 1);
    EXPECT_EQ(fake->programNames[2], "Warm Pad");
    EXPECT_EQ(fake->values[2], (std::vector<float>{0.25f, 0.5f, 1.0f}));
    EXPECT_EQ(fake->lastInfo.version, 1);
    EXPECT_EQ(fake->lastInfo.pluginUniqueID, kFakeId);
    EXPECT_EQ(fake->lastInfo.pluginVersion, kFakeVersion);
    EXPECT_EQ(fake->lastInfo.numElements, 3);
    // The parameter changes belong between one begin and one end, so the two have to be called
    // once each.
    EXPECT_EQ(fake->countOf(effBeginSetProgram), 1);
    EXPECT_EQ(fake->countOf(effEndSetProgram), 1);
}

TEST(VstFxReaders, BeginLoadAnswerDecidesOverAForeignProgram)
{
    struct Case
    {
        const char* what;
        int32_t fileId;
        intptr_t answer;
        int32_t result;
    };
    // The plug-in is asked first. Its 0 leaves the choice to the host, which compares the ids; 1
    // accepts even a foreign id, and -1 refuses even its own.
    const Case cases[] = {
        {"own id, host decides", kFakeId, 0, 1},
        {"other id, host decides", 0x12345678, 0, 0},
        {"other id, plug-in accepts", 0x12345678, 1, 1},
        {"own id, plug-in refuses", kFakeId, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = std::make_unique<VstFakeEffect>(2, 3);
        fake->beginLoadProgramAnswer = c.answer;
        Plug plug(*fake);
        Bytes bytes = programRecord("X", {0.5f, 0.5f, 0.5f}, c.fileId);
        const Bytes chunkForm = programChunkRecord("X", 3, kProgramChunk, c.fileId);
        Stream in(bytes);
        EXPECT_EQ(plug->readProgram(in), c.result);
        // Loaded or refused, the record is passed over completely, so the caller can go on with
        // what follows it.
        EXPECT_EQ(in->tell(), int64(bytes.size()));
        // A new fake's values are 0.0f, so a refused load leaves that and an accepted one 0.5f.
        EXPECT_EQ(fake->values[0][0], c.result ? 0.5f : 0.0f);

        // The same four answers have to hold for a chunk record, where a refusal means that
        // effSetChunk hands nothing over.
        auto chunky = std::make_unique<VstFakeEffect>(2, 3, effFlagsProgramChunks);
        chunky->beginLoadProgramAnswer = c.answer;
        Plug chunkPlug(*chunky);
        Stream chunkIn(chunkForm);
        EXPECT_EQ(chunkPlug->readProgram(chunkIn), c.result);
        EXPECT_EQ(chunkIn->tell(), int64(chunkForm.size()));
        EXPECT_EQ(chunky->receivedChunk, c.result ? kProgramChunk : Bytes());
    }
}

// Every refusal leaves the stream at the end of the record it refused: the
// bytes after it are read next.
TEST(VstFxReaders, RefusalsLeaveTheStreamAtTheRecordsEnd)
{
    struct Case
    {
        const char* what;
        Bytes record;
        bool bank;
        int32_t flags;
        intptr_t answer;
    };
    Bytes unknownMagic = programRecord("X", {1.0f});
    // Bytes 8 to 11 hold the code that tells the forms apart. The leading "CcnK" and the size stay
    // valid, so the reader can still find the record's end.
    std::memcpy(unknownMagic.data() + 8, "XxXx", 4);
    Bytes unknownBank = bankRecord({programRecord("X", {1.0f})});
    std::memcpy(unknownBank.data() + 8, "XxXx", 4);
    // With the answer 0 the host itself has to refuse, by form, id, version or number of programs:
    // version 8 against the fake's 7, or three programs against its two. With -1 the plug-in
    // refuses what the host would have taken.
    const Case cases[] = {
        {"chunk program, plug-in without chunks", programChunkRecord("X", 3, kProgramChunk), false, 0, 0},
        {"unknown program magic", unknownMagic, false, 0, 0},
        {"foreign program", programRecord("X", {1.0f, 2.0f}, 99), false, 0, 0},
        {"program refused", programRecord("X", {1.0f, 2.0f}), false, 0, -1},
        {"chunk program refused", programChunkRecord("X", 3, kProgramChunk), false, effFlagsProgramChunks, -1},
        {"chunk bank, plug-in without chunks", bankChunkRecord(2, kBankChunk), true, 0, 0},
        {"unknown bank magic", unknownBank, true, 0, 0},
        {"foreign bank", bankRecord({programRecord("X", {1.0f, 2.0f, 3.0f})}, 99), true, 0, 0},
        {"bank of a newer version", bankRecord({programRecord("X", {1.0f, 2.0f, 3.0f})}, kFakeId, 8), true, 0, 0},
        {"bank with more programs",
         bankRecord({programRecord("X", {}), programRecord("Y", {}), programRecord("Z", {})}), true, 0, 0},
        {"bank refused", bankRecord({programRecord("X", {1.0f})}), true, 0, -1},
        {"chunk bank refused", bankChunkRecord(2, kBankChunk), true, effFlagsProgramChunks, -1},
        {"chunk bank of another plug-in", bankChunkRecord(2, kBankChunk, 99), true, effFlagsProgramChunks, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = std::make_unique<VstFakeEffect>(2, 3, c.flags);
        fake->beginLoadProgramAnswer = fake->beginLoadBankAnswer = c.answer;
        Plug plug(*fake);
        Bytes bytes = c.record;
        RecordBuilder after;
        // A marker after the record. Its four bytes are the same, so it reads back alike in either
        // byte order, and only a wrong position can spoil it.
        after.i32(0x5E5E5E5E);
        bytes.insert(bytes.end(), after.bytes.begin(), after.bytes.end());
        Stream in(bytes);
        EXPECT_EQ(c.bank ? plug->readBank(in) : plug->readProgram(in), 0);
        // Compared with the record alone, without the marker, so the reader must stop 4 bytes
        // before the end of the stream.
        EXPECT_EQ(in->tell(), int64(c.record.size()));
        int32 next = 0;
        EXPECT_TRUE(in->readInt32(next));
        EXPECT_EQ(next, 0x5E5E5E5E);
        // A refusal has to come before any change: no parameter set, no chunk handed over and no
        // name given.
        EXPECT_EQ(fake->countParameterCalls(), 0);
        EXPECT_TRUE(fake->receivedChunk.empty());
        EXPECT_EQ(fake->countOf(effSetProgramName), 0);
    }
}

TEST(VstFxReaders, ChunkRecordOfferedToAPlugInWithoutChunksCallsNothing)
{
    auto fake = std::make_unique<VstFakeEffect>(2, 3);
    Plug plug(*fake);
    Stream in(programChunkRecord("X", 3, kProgramChunk));
    EXPECT_EQ(plug->readProgram(in), 0);
    // The form is checked before the plug-in is asked, so not even effBeginLoadProgram may reach
    // it.
    EXPECT_TRUE(fake->calls.empty());
}

TEST(VstFxReaders, NotARecordLoadsNothing)
{
    // Nothing at all, fewer than four bytes, another code, and the right letters in the wrong
    // case. Without "CcnK" there is no size to skip by, so the position goes back to the start
    // instead of to an end.
    for (const char* text : {"", "Ccn", "RIFF0000WAVE", "ccnk0000FxCk"}) {
        SCOPED_TRACE(text);
        auto fake = std::make_unique<VstFakeEffect>(2, 3);
        Plug plug(*fake);
        Stream in(textBytes(text));
        EXPECT_EQ(plug->readProgram(in), 0);
        EXPECT_EQ(in->tell(), 0);
        // Works on the same stream without a rewind, as the failed program read has to leave it at
        // 0.
        EXPECT_EQ(plug->readBank(in), 0);
        EXPECT_EQ(in->tell(), 0);
        EXPECT_TRUE(fake->calls.empty());
    }
}

TEST(VstFxReaders, BankLoadsEveryProgramAndKeepsTheCurrentOne)
{
    // One program more than the bank holds, and that third one is current: it has to keep its
    // empty name and be selected again afterwards.
    auto fake = std::make_unique<VstFakeEffect>(3, 3);
    fake->current = 2;
    Plug plug(*fake);
    Stream in(bankRecord({programRecord("One", {0.1f, 0.2f, 0.3f}), programRecord("Two", {0.4f, 0.5f, 0.6f})}));
    EXPECT_EQ(plug->readBank(in), 1);
    EXPECT_EQ(fake->current, 2);
    EXPECT_EQ(fake->programNames[0], "One");
    EXPECT_EQ(fake->programNames[1], "Two");
    EXPECT_EQ(fake->values[1], (std::vector<float>{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(fake->programNames[2], "");
    EXPECT_EQ(fake->lastInfo.numElements, 3);  // the last program's info
}

TEST(VstFxReaders, BankStopsAtTheFirstBadProgramAndEndsAtItsRecordEnd)
{
    auto fake = std::make_unique<VstFakeEffect>(3, 3);
    Plug plug(*fake);
    Bytes bad = programRecord("Bad", {0.9f, 0.9f, 0.9f});
    // Spoils the second program's "CcnK", so where it ends can no longer be told from the program
    // itself; the bank's own size still gives the end of the whole.
    std::memcpy(bad.data(), "Junk", 4);
    const Bytes bank = bankRecord(
        {programRecord("One", {0.1f, 0.2f, 0.3f}), bad, programRecord("Three", {0.7f, 0.8f, 0.9f})});
    Stream in(bank);
    // The program loaded before the bad one counts, so the result is still 1.
    EXPECT_EQ(plug->readBank(in), 1);
    EXPECT_EQ(in->tell(), int64(bank.size()));
    EXPECT_EQ(fake->programNames[0], "One");
    // "Three" is sound but comes after the bad record, and loading does not resume.
    EXPECT_EQ(fake->programNames[2], "");
    EXPECT_EQ(fake->current, 0);
}

TEST(VstFxReaders, BankAcceptedBeyondThePlugInsProgramsStopsAtItsCount)
{
    auto fake = std::make_unique<VstFakeEffect>(1, 1);
    // With two programs against the plug-in's one the host would refuse; the answer 1 overrules
    // that, and the reader then has to limit itself to the programs there are.
    fake->beginLoadBankAnswer = 1;
    Plug plug(*fake);
    const Bytes bank = bankRecord({programRecord("One", {0.1f}), programRecord("Two", {0.2f})});
    Stream in(bank);
    EXPECT_EQ(plug->readBank(in), 1);
    EXPECT_EQ(fake->programNames[0], "One");
    EXPECT_EQ(fake->values[0][0], 0.1f);
    EXPECT_EQ(in->tell(), int64(bank.size()));
}

TEST(VstFxReaders, ProgramWithMoreValuesThanThePlugInStopsAtItsCount)
{
    auto fake = std::make_unique<VstFakeEffect>(1, 2);
    Plug plug(*fake);
    const Bytes record = programRecord("Many", {0.1f, 0.2f, 0.3f, 0.4f}, kFakeId);
    Stream in(record);
    EXPECT_EQ(plug->readProgram(in), 1);
    // Four values in the file, two parameters in the plug-in: the other two must not even be
    // offered, yet the stream still has to end after all four.
    EXPECT_EQ(fake->countParameterCalls(), 2);
    EXPECT_EQ(fake->values[0], (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(in->tell(), int64(record.size()));
}

TEST(VstFxReaders, TruncatedProgramReadsMissingValuesAsZero)
{
    auto fake = std::make_unique<VstFakeEffect>(1, 3);
    // Starting from 9.0f, a zero in the result shows that the parameter was set and not just left
    // alone.
    fake->values[0] = {9.0f, 9.0f, 9.0f};
    Plug plug(*fake);
    Bytes record = programRecord("Cut", {0.5f, 0.25f, 0.125f});
    // 68 bytes become 62. The values start at byte 56, so the first is whole, the second has 2 of
    // its 4 bytes and the third none. A half value counts as missing and reads as 0.
    record.resize(record.size() - 6);  // the last value and half the one before
    Stream in(record);
    EXPECT_EQ(plug->readProgram(in), 1);
    EXPECT_EQ(fake->values[0], (std::vector<float>{0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(in->tell(), int64(record.size()));
}

TEST(VstFxReaders, ChunkSizeIsCappedByTheBytesLeft)
{
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank" : "program");
        auto fake = std::make_unique<VstFakeEffect>(2, 3, effFlagsProgramChunks);
        Plug plug(*fake);
        Bytes record = bank ? bankChunkRecord(2, kBankChunk) : programChunkRecord("X", 3, kProgramChunk);
        // Claim far more than the file holds.
        const size_t sizeAt = bank ? 156 : 56;
        // The first byte of the chunk's size, at 56 in a program and 156 in a bank. The 12 of the
        // program chunk becomes 0x7F00000C, and the reader has to take only the 12 bytes that are
        // there.
        record[sizeAt] = 0x7F;
        Stream in(record);
        EXPECT_EQ(bank ? plug->readBank(in) : plug->readProgram(in), 1);
        EXPECT_EQ(fake->receivedChunk, bank ? kBankChunk : kProgramChunk);
        EXPECT_EQ(in->tell(), int64(record.size()));
    }
}

TEST(VstFxReaders, TruncatedFilesNeverReadPastTheirEnd)
{
    const Bytes records[] = {
        programRecord("Warm Pad", {0.25f, 0.5f, 1.0f}),
        programChunkRecord("Warm Pad", 3, kProgramChunk),
        bankRecord({programRecord("A", {0.1f, 0.2f, 0.3f}), programRecord("B", {0.4f, 0.5f, 0.6f})}),
        bankChunkRecord(2, kBankChunk),
    };
    for (const Bytes& full : records) {
        // Each length from 0 to one byte short of the whole, so a cut falls once inside every
        // field.
        for (size_t length = 0; length < full.size(); ++length) {
            for (int32_t flags : {0, int32_t(effFlagsProgramChunks)}) {
                auto fake = std::make_unique<VstFakeEffect>(2, 3, flags);
                Plug plug(*fake);
                Stream in(Bytes(full.begin(), full.begin() + long(length)));
                // Both readers get each piece, matching or not. The results are left open; what
                // counts is that the position never goes beyond the bytes given.
                plug->readProgram(in);
                EXPECT_LE(in->tell(), int64(length));
                in->rewind();
                plug->readBank(in);
                EXPECT_LE(in->tell(), int64(length));
            }
        }
    }
}

TEST(VstFxReaders, ThrowingChunkHandOverIsCaught)
{
    auto fake = std::make_unique<VstFakeEffect>(2, 3, effFlagsProgramChunks);
    fake->throwsFor[effSetChunk] = true;
    Plug plug(*fake);
    const Bytes record = programChunkRecord("X", 3, kProgramChunk);
    Stream in(record);
    // A plug-in that throws on its chunk has still been handed it, so the load counts as done and
    // the begin call still gets its end call.
    EXPECT_EQ(plug->readProgram(in), 1);
    EXPECT_EQ(in->tell(), int64(record.size()));
    EXPECT_EQ(fake->countOf(effEndSetProgram), 1);
}

TEST(VstFxReaders, ExceptionInsideABankRefusesItAtItsEnd)
{
    struct Case
    {
        const char* what;
        int32_t opcode;
        int32_t flags;
    };
    // The first case throws once the bank has been accepted and its first program is being loaded;
    // the other two throw at the question whether to load the bank at all.
    const Case cases[] = {
        {"program set-up throws", effBeginSetProgram, 0},
        {"bank question throws", effBeginLoadBank, 0},
        {"chunk bank question throws", effBeginLoadBank, effFlagsProgramChunks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = std::make_unique<VstFakeEffect>(2, 3, c.flags);
        fake->throwsFor[c.opcode] = true;
        fake->current = 1;
        Plug plug(*fake);
        const Bytes bank =
            c.flags ? bankChunkRecord(2, kBankChunk) : bankRecord({programRecord("A", {0.1f, 0.2f, 0.3f})});
        Stream in(bank);
        EXPECT_EQ(plug->readBank(in), 0);
        EXPECT_EQ(in->tell(), int64(bank.size()));
        // Loading goes through program 0, so a reader that let the exception skip its clean-up
        // would leave the wrong program selected.
        EXPECT_EQ(fake->current, 1);
    }
}

// ---- file operations -----------------------------------------------------------

class VstFxFileOperations : public ::testing::Test
{
protected:
    // The script is shared by all tests in the process, so it is cleared on both sides: no answer
    // comes in from an earlier test or goes on to a later one.
    void SetUp() override { UFileSelector::clearScript(); }
    void TearDown() override { UFileSelector::clearScript(); }
    FileTestFolder folder;
};

TEST_F(VstFxFileOperations, SaveProgramWritesTheChosenFile)
{
    auto fake = makeFixturePlugin();
    Plug plug(*fake);
    const std::string file = folder.file("saved.fxp");
    // The next file selector gives this path instead of asking anyone.
    UFileSelector::scriptAnswer({file.c_str()});
    EXPECT_EQ(plug->saveProgram(), 1);
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kSave);
    EXPECT_STREQ(UFileSelector::getLastTitle().text(), "Save plugin Program");
    EXPECT_STREQ(VstPlug::getProgramFileType()->getName().text(), "Effect Program");
    const std::string content = folder.read("saved.fxp");
    // The file has to hold the same bytes the stream writer gives, with nothing before or after
    // them.
    EXPECT_EQ(Bytes(content.begin(), content.end()), programRecord("Warm Pad", {0.25f, 0.5f, 1.0f}));
}

TEST_F(VstFxFileOperations, SaveAndOpenBankThroughFiles)
{
    auto fake = makeFixturePlugin();
    Plug plug(*fake);
    const std::string file = folder.file("saved.fxb");
    UFileSelector::scriptAnswer({file.c_str()});
    EXPECT_EQ(plug->saveBank(), 1);
    EXPECT_STREQ(UFileSelector::getLastTitle().text(), "Save plugin Bank");

    // Starts with empty names and zero values, so whatever matches at the end came through the
    // file.
    auto other = std::make_unique<VstFakeEffect>(2, 3);
    Plug reader(*other);
    UFileSelector::scriptAnswer({file.c_str()});
    EXPECT_EQ(reader->openBank(), 1);
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kOpen);
    EXPECT_STREQ(UFileSelector::getLastTitle().text(), "Open Effect Bank");
    EXPECT_STREQ(VstPlug::getBankFileType()->getName().text(), "Effect Bank");
    EXPECT_EQ(other->programNames, fake->programNames);
    EXPECT_EQ(other->values, fake->values);
}

TEST_F(VstFxFileOperations, CancelAndFailures)
{
    auto fake = makeFixturePlugin();
    Plug plug(*fake);
    // The results keep two cases apart: 0 when nothing was loaded or saved because of a cancel or
    // unsuitable content, -1 when the file could not be opened or made.
    UFileSelector::scriptCancel();
    EXPECT_EQ(plug->saveProgram(), 0);
    UFileSelector::scriptCancel();
    EXPECT_EQ(plug->openProgram(), 0);

    // A missing file does not open; a file inside a plain file cannot be made.
    const std::string missing = folder.file("missing.fxp");
    UFileSelector::scriptAnswer({missing.c_str()});
    EXPECT_EQ(plug->openProgram(), -1);
    // "plain" is a file, so a path that uses it as a folder cannot be created on any system.
    const std::string blocker = folder.write("plain", "x");
    const std::string impossible = blocker + "/inside.fxb";
    UFileSelector::scriptAnswer({impossible.c_str()});
    EXPECT_EQ(plug->saveBank(), -1);

    // A file that is no program loads nothing.
    const std::string junk = folder.write("junk.fxp", "not a program at all");
    UFileSelector::scriptAnswer({junk.c_str()});
    EXPECT_EQ(plug->openProgram(), 0);
}

TEST_F(VstFxFileOperations, BankOfAPlugInWithoutProgramsAsksNothing)
{
    // With no programs there is no bank to save, so the operation has to end before the user is
    // asked for a file name.
    VstFakeEffect fake(0, 3);
    Plug plug(fake);
    EXPECT_EQ(plug->saveBank(), 0);
    EXPECT_EQ(UFileSelector::getRunCount(), 0);
}

TEST_F(VstFxFileOperations, HostKnowsTheFileOnlyDuringTheOperation)
{
    auto host = std::make_unique<VstHost>();
    auto fake = makeFixturePlugin(effFlagsProgramChunks);
    // The plug-in asks for the file while it gives its chunk.
    static char seen[VstHost::kChunkFilePathSize];
    seen[0] = 0;
    // Put in place of the fake's dispatcher, it passes each call on, so the fake still logs and
    // answers as usual.
    fake->effect.dispatcher = [](AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt) -> intptr_t {
        if (opcode == effGetChunk)
            VstHost::audioMasterCallback(e, audioMasterGetChunkFile, 0, 0, seen, 0.0f);
        return VstFakeEffect::dispatch(e, opcode, index, value, ptr, opt);
    };
    Plug plug(*fake);
    const std::string file = folder.file("chunk.fxp");
    UFileSelector::scriptAnswer({file.c_str()});
    EXPECT_EQ(plug->saveProgram(), 1);
    // The path was there while the chunk was being fetched, which means the host has to be told
    // before the record is written, and it has to be gone once the save is over.
    EXPECT_EQ(std::string(seen), file);
    EXPECT_EQ(host->getCurrentFile(), nullptr);
}

// A file that is cut short, of another plug-in or whose sizes do not add up
// is refused before anything of it reaches the plug-in, with an alert that
// names the file and why; a sound one then loads.
TEST_F(VstFxFileOperations, AFileThatDoesNotHoldTogetherIsRefusedBeforeThePlugInSeesIt)
{
    const Bytes program = programRecord("Dark", {0.75f, 0.5f, 0.25f});
    Bytes countsFour = program;
    // Byte 27 is the low byte of the count in bytes 24 to 27. The size field still says 60, which
    // is 48 + 3 * 4 and not 48 + 4 * 4.
    countsFour[27] = 4;  // numParams 4, but room for three
    const Bytes bank = bankRecord({programRecord("A", {0.1f, 0.2f, 0.3f}), programRecord("B", {0.4f, 0.5f, 0.6f})});
    Bytes bankWithALongProgram = bank;
    // The bank header takes 156 bytes, and byte 7 of the program after it is the low byte of its
    // size: 60 becomes 64. The bank's own 284 stays, so the first program now runs 4 bytes into
    // the second.
    bankWithALongProgram[156 + 7] += 4;  // the first program counts 4 bytes more
    struct Case
    {
        const char* what;
        bool bank;
        Bytes bytes;
        const char* reason;
    };
    // The reasons are the last part of the alert's message, word for word. The plug-in is the
    // fixture without chunks, with two programs of three parameters.
    const Case cases[] = {
        {"a program cut to 40 bytes", false, Bytes(program.begin(), program.begin() + 40), "it is cut short"},
        {"a program cut inside its values", false, Bytes(program.begin(), program.end() - 1), "it is cut short"},
        {"an empty file", false, Bytes(), "it is not a VST program file"},
        {"a bank offered as a program", false, bank, "it is not a VST program file"},
        {"another plug-in's program", false, programRecord("Dark", {0.75f, 0.5f, 0.25f}, kFakeId + 1),
         "it was saved by another plug-in"},
        {"a program counting more values than it holds", false, countsFour, "its sizes do not add up"},
        {"a chunk program for a plug-in without chunks", false, programChunkRecord("C", 3, kProgramChunk),
         "it holds a chunk, which this plug-in does not take"},
        {"another plug-in's bank", true, bankRecord({programRecord("A", {0.1f, 0.2f, 0.3f})}, kFakeId + 1),
         "it was saved by another plug-in"},
        {"a bank cut inside its last program", true, Bytes(bank.begin(), bank.end() - 4), "it is cut short"},
        {"a bank whose program reaches past it", true, bankWithALongProgram, "its sizes do not add up"},
        {"a program offered as a bank", true, program, "it is not a VST bank file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = makeFixturePlugin();
        fake->current = 1;
        Plug plug(*fake);
        const std::string file = folder.write(c.bank ? "refused.fxb" : "refused.fxp",
                                              std::string(c.bytes.begin(), c.bytes.end()));
        // The count runs on across cases and tests, so only the difference from here means
        // anything.
        const int32 alerts = UAlert::countAlerts();
        fake->calls.clear();
        UFileSelector::scriptAnswer({file.c_str()});
        EXPECT_EQ(c.bank ? plug->openBank() : plug->openProgram(), 0);
        // Stricter than readProgram and readBank, which let the plug-in accept a foreign id: here
        // the whole file is judged first, and the plug-in is not asked at all.
        EXPECT_TRUE(fake->calls.empty()) << "the plug-in was called " << fake->calls.size() << " times";
        // A newly made fixture holds the values from before the load, so equality means nothing
        // was touched.
        EXPECT_EQ(fake->values, makeFixturePlugin()->values);
        EXPECT_EQ(fake->programNames, makeFixturePlugin()->programNames);
        EXPECT_EQ(fake->current, 1);
        EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
        EXPECT_EQ(std::string(UAlert::getLastMessage()),
                  std::string("The file \"") + (c.bank ? "refused.fxb" : "refused.fxp") + "\" cannot be loaded: " +
                      c.reason + ".");
    }
    // What holds together loads, without a word.
    auto fake = makeFixturePlugin();
    Plug plug(*fake);
    const int32 alerts = UAlert::countAlerts();
    UFileSelector::scriptAnswer({folder.write("sound.fxp", std::string(program.begin(), program.end())).c_str()});
    EXPECT_EQ(plug->openProgram(), 1);
    // The program went into the current slot 0; the bank loaded next replaces both slots.
    EXPECT_EQ(fake->values[0], (std::vector<float>{0.75f, 0.5f, 0.25f}));
    UFileSelector::scriptAnswer({folder.write("sound.fxb", std::string(bank.begin(), bank.end())).c_str()});
    EXPECT_EQ(plug->openBank(), 1);
    EXPECT_EQ(fake->values[1], (std::vector<float>{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(UAlert::countAlerts(), alerts);
}

TEST(VstFxFileTypes, DescribeProgramsAndBanks)
{
    FFileType* program = VstPlug::getProgramFileType();
    FFileType* bank = VstPlug::getBankFileType();
    EXPECT_EQ(program->getMacType(), FFileType::makeMacType("AFxP"));
    // The DOS type is the file name extension without its dot.
    EXPECT_STREQ(program->getDosType().text(), "fxp");
    EXPECT_STREQ(program->getMimeType().text(), "application/x-vnd.korvalund-vst-effect-program");
    EXPECT_EQ(bank->getMacType(), FFileType::makeMacType("AFxB"));
    EXPECT_STREQ(bank->getUnixType().text(), "fxb");
    EXPECT_STREQ(bank->getMimeType().text(), "application/x-vnd.korvalund-vst-effect-bank");
}

}  // namespace
