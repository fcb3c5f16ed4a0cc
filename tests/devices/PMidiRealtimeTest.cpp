// The receive path of a channel message, from a new pooled event through
// the port walk to the receiver, must not touch the heap once warm. This
// program replaces the global allocation functions to count the calls made
// on the measuring thread; it is a program of its own so that no other test
// runs with the counting functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "devices/PMidiEvent.h"
#include "devices/PMidiEventPool.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"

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

TEST(PMidiRealtime, ChannelMessageToReceiverAllocatesNothing)
{
    SummingReceiver receiver;
    PMidiOutput source(nullptr, "Source", "system");
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    PMidiInput second(nullptr, "Monitor", "midi", &receiver, 1);
    ASSERT_TRUE(source.connect(&input));
    ASSERT_TRUE(source.connect(&second));

    // Warm-up: the pool and the walk's bookkeeping exist before the count.
    auto* warm = new PMidiEvent(0x90, 1, 1);
    source.sendEvent(warm);
    warm->release();
    PPort::collectRetiredConnections();
    const int64 heapTakes = PMidiEventPool::instance().getHeapTakes();

    counting = true;
    allocations = 0;
    for (int i = 0; i < 5000; ++i) {
        static const int kinds[] = {0x90, 0x80, 0xB0, 0xE0, 0xC0, 0xD0, 0xA0};
        auto* event = new PMidiEvent(kinds[i % 7] | (i & 0x0F), i & 0x7F, (i >> 3) & 0x7F);
        event->setTime(0.001 * i);
        event->addFlags(PEvent::kFromDriver);
        source.sendEvent(event);
        event->release();
    }
    const long counted = allocations;
    counting = false;

    EXPECT_EQ(counted, 0);
    EXPECT_EQ(PMidiEventPool::instance().getHeapTakes(), heapTakes);
    EXPECT_EQ(receiver.count, 2 * 5000 + 2);
    source.disconnectAll();
}

TEST(PMidiRealtime, CountingSeesAnAllocation)
{
    // The check above would be empty if the counting functions were not in use.
    counting = true;
    allocations = 0;
    auto* event = new PEvent();  // ordinary heap
    counting = false;
    EXPECT_EQ(allocations, 1);
    event->release();
}
