// The MIDI input socket's parser, from a packet list through pooled events
// and the port walk to the receiver, must not touch the heap for channel
// and real-time messages once warm. This program replaces the global
// allocation functions to count the calls made on the measuring thread; it
// is a program of its own so that no other test runs with the counting
// functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "devices/PMidiEvent.h"
#include "devices/PMidiEventPool.h"
#include "devices/PMidiInput.h"
#include "devices/POSXMidi.h"

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

void* allocate(std::size_t size, std::size_t alignment)
{
    if (counting)
        ++allocations;
    if (size == 0)
        size = 1;
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t))
        block = std::malloc(size);
    else if (posix_memalign(&block, alignment, size) != 0)
        block = nullptr;
    return block;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* block = allocate(size, alignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, alignof(std::max_align_t));
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}


namespace {

using namespace tw::platform;

class SummingReceiver : public IMidiEventReceiver
{
public:
    virtual ~SummingReceiver() = default;
    void onMidiEvent(int32, PMidiEvent* event) override
    {
        ++count;
        sum += event->getData1() + event->getData2();
    }
    long count = 0;
    long sum = 0;
};

}  // namespace

TEST(POSXMidiRealtime, PacketListToReceiverAllocatesNothing)
{
    SummingReceiver receiver;
    POSXMidiInSocket socket(nullptr, "1", 0, "Source");
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    ASSERT_TRUE(input.connect(&socket));

    // Notes, controllers, pitch bend, program changes and clock, each in a
    // packet of its own, 64 packets to a list.
    alignas(4) static uint8 storage[64 * 16 + 16];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    MidiPacket* packet = midiPacketListInit(list);
    for (int i = 0; i < 64; ++i) {
        static const uint8 kinds[] = {0x90, 0x80, 0xB0, 0xE0, 0xC0, 0xF8};
        const uint8 status = uint8(kinds[i % 6] | (kinds[i % 6] < 0xF0 ? (i & 0x0F) : 0));
        const uint8 bytes[3] = {status, uint8(i & 0x7F), 64};
        const size_t length = status >= 0xF8 ? 1 : (status & 0xF0) == 0xC0 ? 2 : 3;
        packet = midiPacketListAdd(list, sizeof storage, packet, 1000000 + uint64(i), length, bytes);
        ASSERT_NE(packet, nullptr);
    }
    socket.onPacketList(list);  // warm-up
    PPort::collectRetiredConnections();
    const int64 heapTakes = PMidiEventPool::instance().getHeapTakes();
    receiver.count = 0;

    counting = true;
    allocations = 0;
    for (int i = 0; i < 200; ++i)
        socket.onPacketList(list);
    const long counted = allocations;
    counting = false;

    EXPECT_EQ(counted, 0);
    EXPECT_EQ(PMidiEventPool::instance().getHeapTakes(), heapTakes);
    EXPECT_EQ(receiver.count, 200 * 64);
    EXPECT_EQ(socket.getErrors().total(), 0u);
    input.disconnectAll();
}
