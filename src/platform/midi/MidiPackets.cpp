// Packet lists, the unique IDs of endpoint names, and the byte ring from a
// backend's thread to the MIDI thread.
#include <cstring>

#include "platform/midi/MidiBackend.h"
#include "platform/midi/MidiSystem.h"

namespace tw::platform {
// --- Packet lists ---

namespace {

// Distance from one packet to the next: header and data rounded up to a multiple of 4, so 13 bytes
// in all take 16 and 16 stay 16.
size_t packetSpan(const MidiPacket* packet)
{
    return (kMidiPacketHeaderSize + packet->length + 3u) & ~size_t(3);
}

}  // namespace

// Reads the packet's length, so the packet must be filled in already. Nothing here knows where the
// list ends; callers have to stop by numPackets.
const MidiPacket* midiPacketNext(const MidiPacket* packet)
{
    return reinterpret_cast<const MidiPacket*>(reinterpret_cast<const uint8*>(packet) + packetSpan(packet));
}

MidiPacket* midiPacketNext(MidiPacket* packet)
{
    return reinterpret_cast<MidiPacket*>(reinterpret_cast<uint8*>(packet) + packetSpan(packet));
}

MidiPacket* midiPacketListInit(MidiPacketList* list)
{
    list->numPackets = 0;
    return list->packet;
}

// Pass the packet returned by the previous call as current; for an empty list its value only has
// to be non-null. A null return leaves the list as it was.
MidiPacket* midiPacketListAdd(MidiPacketList* list, size_t listSize, MidiPacket* current, uint64 time,
                              size_t length, const uint8* data)
{
    if (list == nullptr || current == nullptr || length > kMidiPacketMaxLength || (length > 0 && data == nullptr))
        return nullptr;
    uint8* const base = reinterpret_cast<uint8*>(list);
    uint8* at = list->numPackets == 0 ? reinterpret_cast<uint8*>(list->packet)
                                      : reinterpret_cast<uint8*>(midiPacketNext(current));
    // The padding after the data is not counted, so the last packet may end exactly at listSize.
    if (at < base || size_t(at - base) + kMidiPacketHeaderSize + length > listSize)
        return nullptr;
    auto* packet = reinterpret_cast<MidiPacket*>(at);
    packet->timeStamp = time;
    packet->length = uint16(length);
    if (length > 0)
        std::memcpy(at + kMidiPacketHeaderSize, data, length);
    ++list->numPackets;
    return packet;
}

int32 midiUniqueIdForName(const std::string& fullName)
{
    // FNV-1a: fixed, so the IDs the application stores stay valid across runs.
    uint32 hash = 2166136261u;
    for (unsigned char c : fullName) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the ID positive, and a hash of 0 becomes 1, so 0 is never
    // returned.
    hash &= 0x7FFFFFFFu;
    return hash != 0 ? int32(hash) : 1;
}

namespace midi_internal {

// --- The byte ring ---

MidiRing::MidiRing(size_t capacity)
{
    // A power of two lets mask replace a modulo: a capacity of 5000 gives 8192 bytes and mask
    // 8191.
    size_t size = 4096;
    while (size < capacity)
        size *= 2;
    // Not zeroed: the pages stay unmapped until prefault.
    buffer = std::make_unique_for_overwrite<uint8[]>(size);
    bufferSize = size;
    mask = size - 1;
}

void MidiRing::prefault()
{
    if (prefaulted)
        return;
    std::memset(buffer.get(), 0, bufferSize);
    prefaulted = true;
}

bool MidiRing::push(uint32 tap, uint32 generation, uint64 hostTime, const uint8* data, uint32 length)
{
    const size_t need = recordSize(length);
    const uint64 writeAt = head.load(std::memory_order_relaxed);
    // Pairs with the consumer's release store: space counts as free only once its records have
    // been read.
    const uint64 readAt = tail.load(std::memory_order_acquire);
    // Both positions only grow and are masked on access, so a full ring (difference bufferSize)
    // differs from an empty one (0).
    const size_t used = size_t(writeAt - readAt);
    const size_t at = size_t(writeAt) & mask;
    const size_t contiguous = bufferSize - at;
    // A record is never split. With 4096 bytes, at 4072 and length 3, need is 32 but 24 remain:
    // those 24 are skipped and 56 must be free. Records are multiples of 8, so the marker always
    // fits.
    const size_t wrapWaste = contiguous < need ? contiguous : 0;
    if (used + wrapWaste + need > bufferSize)
        return false;
    uint64 next = writeAt;
    size_t place = at;
    if (wrapWaste > 0) {
        const uint32 marker = kWrapMarker;
        std::memcpy(buffer.get() + at, &marker, sizeof marker);
        next += wrapWaste;
        place = 0;
    }
    const Header header{length, tap, generation, 0, hostTime};
    std::memcpy(buffer.get() + place, &header, sizeof header);
    if (length > 0)
        std::memcpy(buffer.get() + place + sizeof(Header), data, length);
    // Publishes marker and record together, after their bytes are written.
    head.store(next + need, std::memory_order_release);
    return true;
}

bool MidiRing::drained() const
{
    return head.load(std::memory_order_acquire) == tail.load(std::memory_order_acquire);
}

}  // namespace midi_internal

}  // namespace tw::platform
