// The byte ring from a MIDI backend's producer thread to the MIDI thread:
// records of every size come back whole and in order across many wraps of
// the buffer, and a full ring refuses a record until it is drained.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/midi/MidiBackend.h"

namespace tw::platform::midi_internal {
namespace {

struct Record
{
    uint32 tap;
    uint32 generation;
    uint64 time;
    std::vector<uint8> bytes;

    bool operator==(const Record&) const = default;
};

Record makeRecord(uint32 serial, uint32 length)
{
    Record record{serial % kMaxTaps, serial * 7u, uint64(serial) * 1000003u, std::vector<uint8>(length)};
    for (uint32 i = 0; i < length; ++i)
        record.bytes[i] = uint8(serial + i * 13u);
    return record;
}

std::vector<Record> drainAll(MidiRing& ring)
{
    std::vector<Record> out;
    ring.drain(
        [&](uint32 tap, uint32 generation, uint64 time, const uint8* data, uint32 length) {
            out.push_back({tap, generation, time, std::vector<uint8>(data, data + length)});
        },
        [] {});
    return out;
}

TEST(MidiRing, RecordsOfEverySizeComeBackInOrderAcrossWraps)
{
    // Lengths around the 8-byte padding and SysEx-sized ones, so that the
    // records end at ever different places of the 4 KB buffer and wrap there.
    // (None exceeds half the buffer, which an empty ring always takes.)
    const uint32 lengths[] = {0, 1, 3, 7, 8, 9, 100, 1000, 1500};
    for (const bool prefaulted : {false, true}) {
        MidiRing ring(4096);
        if (prefaulted)
            ring.prefault();
        std::vector<Record> pushed;
        std::vector<Record> received;
        for (uint32 serial = 0; serial < 600; ++serial) {
            const Record record = makeRecord(serial, lengths[serial % std::size(lengths)]);
            if (!ring.push(record.tap, record.generation, record.time, record.bytes.data(), uint32(record.bytes.size()))) {
                for (Record& r : drainAll(ring))
                    received.push_back(std::move(r));
                ASSERT_TRUE(ring.drained());
                ASSERT_TRUE(ring.push(record.tap, record.generation, record.time, record.bytes.data(),
                                      uint32(record.bytes.size())))
                    << "an empty ring refuses record " << serial;
            }
            pushed.push_back(record);
            if (serial % 5 == 4)
                for (Record& r : drainAll(ring))
                    received.push_back(std::move(r));
        }
        for (Record& r : drainAll(ring))
            received.push_back(std::move(r));
        ASSERT_EQ(received.size(), pushed.size()) << "prefaulted " << prefaulted;
        for (size_t i = 0; i < pushed.size(); ++i)
            ASSERT_EQ(received[i], pushed[i]) << "record " << i << ", prefaulted " << prefaulted;
    }
}

TEST(MidiRing, FullRingRefusesUntilDrained)
{
    MidiRing ring(4096);
    const Record record = makeRecord(1, 40);  // 64 bytes with its header
    int accepted = 0;
    while (ring.push(record.tap, record.generation, record.time, record.bytes.data(), 40))
        ++accepted;
    EXPECT_EQ(accepted, 4096 / 64);
    EXPECT_FALSE(ring.drained());
    EXPECT_EQ(drainAll(ring).size(), size_t(accepted));
    EXPECT_TRUE(ring.drained());
    EXPECT_TRUE(ring.push(record.tap, record.generation, record.time, record.bytes.data(), 40));
}

}  // namespace
}  // namespace tw::platform::midi_internal
