/*
 * Checks the MIDI event classes against concrete byte values: how a status byte is put together,
 * how events are allocated and given back, and how longer payloads are stored, copied and
 * archived. Events are reference counted, so a test that creates one with new ends its life with
 * release(), unless a PMidiString has taken it over. PMidiEventPool is one shared instance for the
 * whole process, which is why its tests take a reading first and compare against it. PSysexEvent
 * keeps its bytes in a PSysexChunk that clones share, while PSmfEvent and PMidiString copy what
 * they own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "../archive/TestArchive.h"
#include "archive/FAttributes.h"
#include "core/FClassRegistry.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiEventPool.h"
#include "devices/PSmfEvent.h"
#include "devices/PSysexEvent.h"
#include "io/FMemoryStream.h"

TEST(PMidiEvent, StatusAndChannel)
{
    // The low four bits of a channel status hold the channel. setChannel(5) turns 0x90 into 0x95,
    // and setStatus(0x80) replaces the high half but keeps channel 5, giving 0x85. A status from
    // 0xF0 up has no channel, so 0xFE is stored unchanged.
    PMidiEvent note(0x90, 60, 100);
    EXPECT_TRUE(note.hasFlags(PEvent::kMidiEvent));
    note.setChannel(5);
    EXPECT_EQ(note.getRawStatus(), 0x95);
    note.setStatus(0x80);
    EXPECT_EQ(note.getRawStatus(), 0x85);
    EXPECT_EQ(note.getStatus(), 0x80);
    EXPECT_EQ(note.getChannel(), 5);
    note.setStatus(0xFE);
    EXPECT_EQ(note.getRawStatus(), 0xFE);

    PMidiEvent clock(0xF8, 0, 0);
    // In a system status the low bits belong to the message itself. Merging channel 5 into 0xF8
    // would make 0xFD, a different message, so the call must leave the byte alone.
    clock.setChannel(5);
    EXPECT_EQ(clock.getRawStatus(), 0xF8);
    // getStatus strips the channel below 0xF0 (0x9A gives 0x90) but returns 0xF2 whole.
    EXPECT_EQ(PMidiEvent(0x9A, 0, 0).getStatus(), 0x90);
    EXPECT_EQ(PMidiEvent(0xF2, 0, 0).getStatus(), 0xF2);

    PMidiEvent bend(0xE0, 0, 0);
    // A 14-bit value is split into two 7-bit halves, low half first: 8192 = 64 * 128 + 0, so data1
    // is 0 and data2 is 64.
    bend.setValue14(8192);
    EXPECT_EQ(bend.getData1(), 0);
    EXPECT_EQ(bend.getData2(), 64);
    EXPECT_EQ(bend.getValue14(), 8192);

    FString text;
    // The text shows the status without its channel, so 0x93 prints as 90, followed by both data
    // bytes as two-digit upper-case hex.
    PMidiEvent(0x93, 0x3C, 0x7F).formatText(text);
    EXPECT_STREQ(text.text(), "90 3C 7F");
}

TEST(PMidiEvent, NoteOffAndNoteOffValue)
{
    struct Case
    {
        int status, data2;
        bool noteOff;
    };
    // A note-on with velocity 0 counts as a note-off, as is usual in MIDI, while 0x80 to 0x8F
    // count whatever their velocity. The 0xB0 row shows that a zero data2 is not enough on its
    // own.
    const Case cases[] = {{0x80, 64, true}, {0x83, 0, true}, {0x90, 0, true}, {0x9F, 1, false}, {0xB0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PMidiEvent(c.status, 60, c.data2).isNoteOff(), c.noteOff) << std::hex << c.status;

    PMidiEvent on(0x90, 60, 100);
    EXPECT_EQ(on.getNoteOffValue(), 0);
    // The value is cut to seven bits: 0x140 & 0x7F = 0x40. The flag is what tells a stored value
    // from the default 0.
    on.setNoteOffValue(0x140);
    EXPECT_EQ(on.getNoteOffValue(), 0x40);
    EXPECT_TRUE(on.hasFlags(PEvent::kHasNoteOffValue));
    PMidiEvent off(0x80, 60, 100);
    // A note-off event cannot carry a note-off value: the setter changes neither the value nor the
    // flag.
    off.setNoteOffValue(30);
    EXPECT_EQ(off.getNoteOffValue(), 0);
    EXPECT_FALSE(off.hasFlags(PEvent::kHasNoteOffValue));
}

TEST(PMidiEvent, RegisteredFamilyLivesInThePool)
{
    PMidiEventPool& pool = PMidiEventPool::instance();
    // The pool hands out blocks of one size, so that size must cover the larger subclasses too. A
    // subclass that outgrows it would no longer fit its block.
    EXPECT_GE(pool.getBlockSize(), sizeof(PCrescendo));
    EXPECT_GE(pool.getBlockSize(), sizeof(PSysexEvent));
    EXPECT_GE(pool.getBlockSize(), sizeof(PMidiString));
    const char* pooled[] = {"PMidiEvent", "PMidiString", "PSysexEvent", "PCrescendo"};
    for (const char* name : pooled) {
        // Creating by class name must end up in the same pool as a plain new, which isSlabBlock
        // checks by the address of the object.
        CmObject* made = FClassRegistry::instance()->createInstance(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_TRUE(made->isKindOf("PMidiEvent")) << name;
        EXPECT_TRUE(pool.isSlabBlock(made)) << name;
        made->release();
    }
    // The base class is no creatable type: asking for it by name gives null instead of an object.
    EXPECT_EQ(FClassRegistry::instance()->createInstance("PMidiStringBase"), nullptr);
    // PSmfEvent can be created by name like the others, but its memory comes from outside the
    // pool's slab.
    CmObject* smf = FClassRegistry::instance()->createInstance("PSmfEvent");
    ASSERT_NE(smf, nullptr);
    EXPECT_FALSE(pool.isSlabBlock(smf));
    smf->release();
}

TEST(PMidiEventPool, ReusesBlocksAndGoesToTheHeapOnlyBeyondItsReserve)
{
    PMidiEventPool& pool = PMidiEventPool::instance();
    // Other tests use the same pool, so both counters are read now and later checks look at the
    // difference.
    const int32 keptBefore = pool.getKeptCount();
    const int64 heapBefore = pool.getHeapTakes();

    // Take the whole reserve, then more: the extra blocks come from the heap.
    std::vector<PMidiEvent*> events;
    const int32 extra = 5;
    // Takes keptBefore + 5 blocks. The first keptBefore empty the reserve and the last 5 have to
    // come from the heap; the mask keeps the note number within 0 to 127.
    for (int32 i = 0; i < keptBefore + extra; ++i)
        events.push_back(new PMidiEvent(0x90, i & 0x7F, 1));
    EXPECT_EQ(pool.getKeptCount(), 0);
    EXPECT_EQ(pool.getHeapTakes() - heapBefore, extra);
    int32 onHeap = 0;
    // Counts by address as a second proof, independent of the pool's own counter.
    for (PMidiEvent* event : events)
        onHeap += pool.isSlabBlock(event) ? 0 : 1;
    EXPECT_EQ(onHeap, extra);

    // Giving everything back keeps at most the reserve; the rest is
    // returned for freeing, which happens later, off the giving thread.
    const int64 heapFreesBefore = pool.getHeapGiveBacks();
    // Empties the list of blocks still waiting from earlier work. Without this, getReturnedCount
    // below could include blocks this test never took.
    pool.releaseReturnedBlocks();
    for (PMidiEvent* event : events)
        event->release();
    // The sums need a full reserve at the start: keptBefore + 5 blocks come back, kMaxKept of them
    // stay, and exactly 5 are left over only if keptBefore was kMaxKept. An event still alive from
    // elsewhere would break this.
    EXPECT_EQ(pool.getKeptCount(), PMidiEventPool::kMaxKept);
    EXPECT_EQ(pool.getHeapGiveBacks() - heapFreesBefore, extra);
    EXPECT_EQ(pool.getReturnedCount(), extra);
    // The call reports how many blocks it freed, so the first gives 5 and the second, with nothing
    // waiting, gives 0.
    EXPECT_EQ(pool.releaseReturnedBlocks(), extra);
    EXPECT_EQ(pool.getReturnedCount(), 0);
    EXPECT_EQ(pool.releaseReturnedBlocks(), 0);

    // A warm pool hands out kept blocks without the heap.
    const int64 heapNow = pool.getHeapTakes();
    auto* again = new PMidiEvent();
    EXPECT_TRUE(pool.isSlabBlock(again));
    EXPECT_EQ(pool.getHeapTakes(), heapNow);
    again->release();
}

// Four threads take and give back at the same time. A block lost or handed out twice by a race
// would leave the final kept count different from the first.
TEST(PMidiEventPool, ConcurrentTakeAndGiveBackLoseNoBlock)
{
    PMidiEventPool& pool = PMidiEventPool::instance();
    const int32 keptBefore = pool.getKeptCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            std::vector<PMidiEvent*> held;
            for (int round = 0; round < 2000; ++round) {
                held.push_back(new PMidiEvent(0x90, round & 0x7F, 64));
                // Two of three rounds add an event without releasing one, so the held list grows
                // to 40. From then on the 41st is taken and the oldest given back, which mixes
                // takes and releases until the end.
                if (held.size() > 40 || (round % 3) == 0) {
                    held.front()->release();
                    held.erase(held.begin());
                }
            }
            for (PMidiEvent* event : held)
                event->release();
        });
    }
    // The joins must come before the count is read, since running threads still hold blocks.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool.getKeptCount(), keptBefore);
}

TEST(PSysexEvent, BytesAndCompletion)
{
    PSysexEvent empty;
    // With no bytes stored, getData still returns a readable pointer whose first byte is 0xF0,
    // whereas getByte checks the index against the size and answers 0. The size, not the data
    // pointer, tells whether the event is empty.
    EXPECT_EQ(empty.getSize(), 0);
    EXPECT_FALSE(empty.isComplete());
    EXPECT_EQ(empty.getData()[0], 0xF0);
    EXPECT_EQ(empty.getByte(0), 0);

    auto* event = new PSysexEvent();
    event->appendByte(0xF0);
    event->appendByte(0x43);
    EXPECT_FALSE(event->isComplete());
    // The closing 0xF7 is what makes the message complete; the start byte and a data byte are not
    // enough.
    event->appendByte(0xF7);
    EXPECT_EQ(event->getSize(), 3);
    EXPECT_TRUE(event->isComplete());
    EXPECT_EQ(event->getByte(1), 0x43);
    EXPECT_EQ(event->getByte(3), 0);
    EXPECT_EQ(event->getStatus(), 0xF0);

    // Copies share the bytes; they outlive the first event.
    auto* copy = static_cast<PSysexEvent*>(event->clone());
    // Both events point to the same chunk, so clone copies no bytes. The chunk has to survive the
    // release of the original, which the reads below check.
    EXPECT_EQ(copy->getChunk(), event->getChunk());
    event->release();
    ASSERT_EQ(copy->getSize(), 3);
    EXPECT_EQ(copy->getByte(2), 0xF7);
    copy->release();

    // Growth past the 32-byte steps keeps every byte.
    PSysexEvent long_;
    // Byte i holds the value i, except for the leading 0xF0, so getByte(99) must be 99. With the
    // final 0xF7 the size is 101.
    for (int i = 0; i < 100; ++i)
        long_.appendByte(i == 0 ? 0xF0 : i & 0x7F);
    long_.appendByte(0xF7);
    EXPECT_EQ(long_.getSize(), 101);
    EXPECT_EQ(long_.getByte(99), 99);
}

TEST(PSysexChunk, SetDataNeverReadsPastItsInput)
{
    const uint8 message[] = {0xF0, 0x7E, 0x7F, 0xF7, 0x11};
    PSysexChunk chunk;
    // An explicit size is taken as it is: 4 bytes are copied and the trailing 0x11 stays out.
    ASSERT_TRUE(chunk.setData(message, 4));
    EXPECT_EQ(chunk.getSize(), 4);
    EXPECT_TRUE(chunk.isComplete());

    // Counted to the first 0xF7 within the bytes given.
    ASSERT_TRUE(chunk.setData(message, 0, 5));
    // Size 0 asks for counting and the third argument is the limit. The 0xF7 sits at index 3, so 4
    // bytes are taken and the 0x11 is left.
    EXPECT_EQ(chunk.getSize(), 4);

    // A cut message (no 0xF7 within its bytes) is refused and nothing past
    // the input is read; the heap copy lets ASan see any over-read.
    auto* cut = new uint8[3]{0xF0, 0x7E, 0x7F};
    EXPECT_FALSE(chunk.setData(cut, 0, 3));
    EXPECT_FALSE(chunk.setData(cut, -1));  // no bound: nothing counted
    delete[] cut;
    EXPECT_FALSE(chunk.setData(nullptr, 4));

    // The constructor has no way to report a failure, so the event just stays empty when the size
    // cannot be found.
    PSysexEvent event(message, 0);  // no bound for counting
    EXPECT_EQ(event.getSize(), 0);
    PSysexEvent given(message, 4);
    EXPECT_EQ(given.getSize(), 4);
    EXPECT_TRUE(given.isComplete());
}

TEST(PSysexChunk, BinaryArchiveForm)
{
    const uint8 message[] = {0xF0, 0x01, 0x02, 0xF7};
    auto* chunk = new PSysexChunk();
    chunk->setData(message, 4);

    FMemoryStream stream;
    {
        TestArchive writer(&stream, true);
        ASSERT_TRUE(chunk->writeArchive(writer));
        EXPECT_EQ(writer.getError(), 0);
    }
    // Two 32-bit words and the 4 message bytes: 4 + 4 + 4 = 12.
    ASSERT_EQ(stream.getSize(), 12);
    uint32 first = 0;
    uint32 second = 0;
    stream.rewind();
    ASSERT_TRUE(stream.readUInt32(first));
    ASSERT_TRUE(stream.readUInt32(second));
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(second, 4u);
    // The message starts at offset 8, right after the two words.
    EXPECT_EQ(std::memcmp(stream.getData() + 8, message, 4), 0);

    stream.rewind();
    auto* read = new PSysexChunk();
    {
        TestArchive reader(&stream, false);
        EXPECT_TRUE(read->readArchive(reader));
        EXPECT_EQ(reader.getError(), 0);
    }
    ASSERT_EQ(read->getSize(), 4);
    EXPECT_EQ(std::memcmp(read->getData(), message, 4), 0);

    // A stream that claims more bytes than it holds reports an error.
    uint8 forged[] = {0, 0, 0x10, 0, 0, 0, 0x10, 0, 0xF0};
    FMemoryStream forgedStream(forged, sizeof(forged));
    TestArchive forgedReader(&forgedStream, false);
    // The return value is ignored on purpose of the check below: the failure has to show in the
    // archive's error state.
    read->readArchive(forgedReader);
    EXPECT_NE(forgedReader.getError(), 0);
    read->release();
    chunk->release();
}

TEST(PSysexChunk, AttributesRestoreSkipsMissingPieces)
{
    const uint8 message[] = {0xF0, 0x05, 0xF7};
    PSysexChunk chunk;
    chunk.setData(message, 3);
    FAttributes stored;
    ASSERT_TRUE(chunk.storeAttributes(stored));
    int32 size = 0;
    // Piece names end in a number counted from 0, so a short message sits under ChunkSize0.
    ASSERT_TRUE(stored.getInt("ChunkSize0", size));
    EXPECT_EQ(size, 3);

    PSysexChunk restored;
    ASSERT_TRUE(restored.restoreAttributes(stored));
    ASSERT_EQ(restored.getSize(), 3);
    EXPECT_EQ(restored.getByte(1), 0x05);

    // An empty chunk stores size 0 and restores to nothing.
    PSysexChunk nothing;
    FAttributes none;
    EXPECT_TRUE(nothing.storeAttributes(none));
    PSysexChunk fromNothing;
    // Success does not mean that bytes were found: restoring nothing also returns true, so the
    // size has to be checked.
    EXPECT_TRUE(fromNothing.restoreAttributes(none));
    EXPECT_EQ(fromNothing.getSize(), 0);

    // Four pieces: the second has no bytes, the last fewer than it claims.
    FAttributes pieces;
    const uint8 a[] = {0xF0, 0x01};
    const uint8 c[] = {0x02, 0xF7};
    pieces.setInt("ChunkCounter", 4);
    pieces.setInt("ChunkSize0", 2);
    pieces.setBinary("Chunk0", a, 2, true);
    pieces.setInt("ChunkSize1", 5);
    pieces.setInt("ChunkSize2", 2);
    pieces.setBinary("Chunk2", c, 2, true);
    pieces.setInt("ChunkSize3", 9);
    pieces.setBinary("Chunk3", c, 2, true);
    PSysexChunk joined;
    ASSERT_TRUE(joined.restoreAttributes(pieces));
    // Piece 0 gives 2 bytes and piece 2 gives 2. Piece 1 has a size but no binary, and piece 3
    // claims 9 bytes but holds 2, so it is dropped whole. Byte 2 is therefore the first byte of
    // piece 2.
    ASSERT_EQ(joined.getSize(), 4);
    EXPECT_EQ(joined.getByte(2), 0x02);
    EXPECT_TRUE(joined.isComplete());
}

TEST(PMidiString, OwnsItsEventsAndCopiesClones)
{
    auto* string = new PMidiString();
    auto* first = new PMidiEvent(0x90, 60, 100);
    auto* second = new PMidiEvent(0x80, 60, 0);
    // addEvent takes over the reference from new, so the test must not release these events while
    // the string holds them.
    EXPECT_TRUE(string->addEvent(first));
    EXPECT_TRUE(string->addEvent(second));
    EXPECT_FALSE(string->addEvent(nullptr));
    EXPECT_EQ(string->countEvents(), 2);
    EXPECT_EQ(string->getEvent(1), second);
    EXPECT_EQ(string->getEvent(2), nullptr);

    auto* copy = static_cast<PMidiString*>(string->clone());
    ASSERT_EQ(copy->countEvents(), 2);
    // The copy holds clones, so each string can release its own events without touching the
    // other's.
    EXPECT_NE(copy->getEvent(0), first);
    EXPECT_EQ(copy->getEvent(0)->getData1(), 60);

    // Taking an event hands its ownership back to the caller, who then has to release it.
    PMidiEvent* taken = string->takeFirstEvent();
    EXPECT_EQ(taken, first);
    EXPECT_EQ(string->countEvents(), 1);
    taken->release();
    // The second event has moved up to index 0 after the first was taken.
    PMidiEvent* byIndex = string->takeEvent(0);
    EXPECT_EQ(byIndex, second);
    byIndex->release();
    EXPECT_EQ(string->takeFirstEvent(), nullptr);
    string->release();
    copy->release();  // releases its clones
}

TEST(PCrescendo, PercentAndVelocity)
{
    PCrescendo ramp(50, 100);
    // The raw status is 0x60, below the 0x80 where MIDI status bytes begin, so it cannot be
    // confused with a channel message.
    EXPECT_EQ(ramp.getRawStatus(), 0x60);
    ramp.setStartTime(0.0);
    ramp.setDuration(2.0);
    // Before its start the ramp has no effect, so the answer is 100 and not the start value 50.
    // Halfway through it is 50 + (100 - 50) * 1.0 / 2.0 = 75, and after the end the end value
    // holds.
    EXPECT_EQ(ramp.percentAt(-0.5), 100);
    EXPECT_EQ(ramp.percentAt(1.0), 75);
    EXPECT_EQ(ramp.percentAt(2.0), 100);
    EXPECT_EQ(ramp.percentAt(3.0), 100);
    EXPECT_EQ(ramp.scaleVelocity(-1.0, 90), 90);
    EXPECT_EQ(ramp.scaleVelocity(1.0, 100), 75);

    PCrescendo loud(200, 200);
    loud.setStartTime(0.0);
    // 200 percent of 100 is 200, cut to the MIDI maximum of 127.
    EXPECT_EQ(loud.scaleVelocity(0.0, 100), 127);
    PCrescendo quiet(1, 1);
    quiet.setStartTime(0.0);
    // 1 percent of 50 is 0.5, lifted to 1. A result of 0 would turn the note-on into a note-off.
    EXPECT_EQ(quiet.scaleVelocity(0.0, 50), 1);

    auto* copy = static_cast<PCrescendo*>(ramp.clone());
    // Getting 75 again shows that the clone took over the start time, the duration and both
    // percentages.
    EXPECT_EQ(copy->percentAt(1.0), 75);
    copy->release();
}

TEST(PSmfEvent, OwnsItsDataAndHasNoLength)
{
    const uint8 tempo[] = {0x07, 0xA1, 0x20};
    PSmfEvent event(0x51, tempo, 3, 9);
    // The setter is accepted but has no effect; the length stays 0.
    event.setLength(4.0);
    EXPECT_DOUBLE_EQ(event.getLength(), 0.0);
    event.setTime(1.0);
    event.moveStartBy(0.5);  // goes through the length getter
    EXPECT_DOUBLE_EQ(event.getTime(), 1.5);
    auto* copy = static_cast<PSmfEvent*>(event.clone());
    ASSERT_EQ(copy->getDataLength(), 3);
    // Different pointers with equal bytes: each event owns its own data, unlike the shared chunk
    // of PSysexEvent.
    EXPECT_NE(copy->getMetaData(), event.getMetaData());
    EXPECT_EQ(copy->getMetaData()[1], 0xA1);
    EXPECT_EQ(copy->getWord(), 9);
    copy->release();
    PSmfEvent none;
    EXPECT_EQ(none.getMetaType(), 47);
    EXPECT_EQ(none.getMetaData(), nullptr);
}
