/*
 * Checks the bit fields and the fixed memory layout of the records exchanged with the library. Bit
 * fields are rows of 32-bit words, and the tests look at whole words to see where a bit lands.
 * Most record tests first fill the record with a nonzero pattern, then call the preparer and
 * compare sizes, offsets and zeroed parts, so a field the preparer skips shows up as leftover
 * pattern.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/rewire/ReWireRecords.h"

using namespace ReWireFramework;

namespace {

bool allZero(const void* bytes, std::size_t size)
{
    const auto* data = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

}  // namespace

TEST(ReWireBitFieldTest, ClearingZeroesWholeWordsForTheBitCount)
{
    struct Case
    {
        uint32_t bitCount;
        int wordsCleared;
    };
    // The bit count is rounded up to whole words: 1, 16 and 32 bits clear one word, 33 clear two,
    // 256 clear eight and 0 none.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{16, 1}, Case{32, 1}, Case{33, 2}, Case{256, 8}})
    {
        // One word more than 256 bits need; the ninth must keep its pattern, which shows a write
        // past the end.
        uint32_t field[9];
        std::memset(field, 0xFF, sizeof field);
        clearBitField(field, c.bitCount);
        for (int word = 0; word < 9; ++word)
            EXPECT_EQ(field[word], word < c.wordsCleared ? 0u : 0xFFFFFFFFu) << c.bitCount << " bits, word " << word;
    }
}

TEST(ReWireBitFieldTest, BitsLiveLeastSignificantFirstInTheirWord)
{
    uint32_t field[8] = {};
    // Bit 40 lies in word 40 / 32 = 1 at place 40 % 32 = 8. Bit 8 has the same place in word 0, so
    // testing it catches a mixed-up word.
    field[1] = 1u << 8;
    EXPECT_TRUE(testBit(field, 40));
    EXPECT_FALSE(testBit(field, 8));
    EXPECT_FALSE(testBit(field, 39));

    uint32_t set[8] = {};
    setBit(set, 0);
    setBit(set, 31);
    // 255 / 32 = 7 and 255 % 32 = 31: the top bit of the last word.
    setBit(set, 255);
    EXPECT_EQ(set[0], 0x80000001u);
    EXPECT_EQ(set[7], 0x80000000u);
    clearBit(set, 31);
    EXPECT_EQ(set[0], 1u);
    EXPECT_FALSE(testBit(set, 31));
}

TEST(ReWireBitFieldTest, RangeSetsFirstToFirstPlusCountMinusOneAcrossWords)
{
    uint32_t field[8] = {};
    // Covers bits 30 to 33: the top two of word 0, 0xC0000000, and the lowest two of word 1, 0x3.
    setBitRange(field, 30, 4);
    EXPECT_EQ(field[0], 0xC0000000u);
    EXPECT_EQ(field[1], 0x00000003u);
    // A count of 0 sets nothing; bit 100 would lie in word 3, which holds bits 96 to 127.
    setBitRange(field, 100, 0);
    EXPECT_EQ(field[3], 0u);
}

TEST(ReWireRecordsTest, MidiEventHasTypeTenAndTheTargetAtTwelve)
{
    RwEventRecord event;
    std::memset(&event, 0xAB, sizeof event);
    prepareMidiEvent(&event, RwEventTargetRecord{3, 9});
    unsigned char bytes[24];
    std::memcpy(bytes, &event, sizeof bytes);
    // The type 10 comes first, and bus index 3 and channel 9 follow as 16-bit values at bytes 12
    // and 14, low byte first. The rest must be zero.
    const unsigned char expected[24] = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
    const RwMidiEventRecord* midi = asMidiEvent(&event);
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midi->target.busIndex, 3);
    EXPECT_EQ(midi->target.channel, 9);
}

TEST(ReWireRecordsTest, EachPreparerZeroesTheEventAndSetsItsType)
{
    struct Case
    {
        void (*prepare)(RwEventRecord*);
        uint16_t type;
    };
    // These types take no target, so one signature fits them all. asMidiEvent accepts type 10 and
    // has to answer null for each of them.
    const Case cases[] = {{prepareEvent11, 11}, {prepareEvent12, 12},   {prepareEvent13, 13},
                          {prepareEvent14, 14}, {prepareEvent15, 15},   {prepareEvent16, 16},
                          {prepareEvent100, 100}, {prepareEvent101, 101}};
    for (const Case& c : cases)
    {
        RwEventRecord event;
        std::memset(&event, 0xCD, sizeof event);
        c.prepare(&event);
        EXPECT_EQ(event.type, c.type);
        EXPECT_TRUE(allZero(event.data, sizeof event.data)) << c.type;
        EXPECT_EQ(asMidiEvent(&event), nullptr) << c.type;
    }
}

TEST(ReWireRecordsTest, DriveRecordsCarryTheirSizesAndAnEmptyEventList)
{
    std::vector<RwEventRecord> events(5);
    std::memset(events.data(), 0xEE, events.size() * sizeof(RwEventRecord));

    RwDriveInputRecord input;
    std::memset(&input, 0x77, sizeof input);
    // The capacity is the length of the caller's array, here 5 events of 24 bytes. The preparer
    // zeroes them all but leaves the count at 0, so the list starts empty, and it points to the
    // caller's memory instead of copying it.
    prepareDriveInput(&input, 5, events.data());
    EXPECT_EQ(input.recordSize, 2152);
    EXPECT_EQ(input.eventList.recordSize, 24);
    EXPECT_EQ(input.eventList.eventSize, 24);
    EXPECT_EQ(input.eventList.count, 0u);
    EXPECT_EQ(input.eventList.capacity, 5u);
    EXPECT_EQ(input.eventList.events, events.data());
    EXPECT_TRUE(allZero(events.data(), events.size() * sizeof(RwEventRecord)));
    EXPECT_TRUE(allZero(input.buffers, sizeof input.buffers));
    EXPECT_EQ(input.transport.framesToRender, 0);

    RwDriveOutputRecord output;
    std::memset(&output, 0x77, sizeof output);
    // With no capacity the event pointer may be null, and the preparer has nothing to clear.
    prepareDriveOutput(&output, 0, nullptr);
    EXPECT_EQ(output.recordSize, 64);
    EXPECT_EQ(output.eventList.capacity, 0u);
    EXPECT_EQ(output.eventList.events, nullptr);
    EXPECT_TRUE(allZero(output.servedChannels, sizeof output.servedChannels));
}

TEST(ReWireRecordsTest, DeviceInfoAndChannelRecords)
{
    // Static, which keeps its 8288 bytes off the stack.
    static RwDeviceInfoRecord info;
    std::memset(&info, 0x55, sizeof info);
    prepareDeviceInfo(&info);
    EXPECT_EQ(info.recordSize, 8288);
    // The first four bytes hold the record size checked above; everything after them must be zero.
    EXPECT_TRUE(allZero(reinterpret_cast<const unsigned char*>(&info) + 4, sizeof info - 4));

    RwComChannelRecord channel;
    prepareComChannel(&channel, 8192, 4096);
    // The record starts with its own size, 12, followed by the two sizes in the order they were
    // passed.
    const int32_t expected[3] = {12, 8192, 4096};
    EXPECT_EQ(std::memcmp(&channel, expected, sizeof expected), 0);
}
