// FFixedSizePool against the heap for MIDI-event-sized blocks: one block
// taken and given back at a time, and bursts of 64 held at once.
#include <benchmark/benchmark.h>

#include <array>

#include "core/FFixedSizePool.h"

namespace {

// Sizes both the pool's blocks and Event, so both sides are asked for the same 48 bytes; changing
// it here keeps the comparison even.
constexpr int32 kEventSize = 48;
constexpr int kBurst = 64;

struct Event
{
    unsigned char bytes[kEventSize];
};

void BM_FixedSizePoolSingle(benchmark::State& state)
{
    // Built before the timed loop, so setting up the pool stays out of the figure.
    FFixedSizePool pool(2000, kEventSize);
    for (auto _ : state) {
        void* block = pool.take();
        benchmark::DoNotOptimize(block);
        pool.giveBack(block);
    }
}
BENCHMARK(BM_FixedSizePoolSingle);

void BM_NewDeleteSingle(benchmark::State& state)
{
    for (auto _ : state) {
        auto* event = new Event;
        // Lets the pointer escape; otherwise the compiler may remove the matching new and delete
        // and time an empty loop.
        benchmark::DoNotOptimize(event);
        delete event;
    }
}
BENCHMARK(BM_NewDeleteSingle);

void BM_FixedSizePoolBurst(benchmark::State& state)
{
    FFixedSizePool pool(2000, kEventSize);
    std::array<void*, kBurst> blocks{};
    for (auto _ : state) {
        // Bound by reference so each taken pointer lands in the array; the second loop gives them
        // back in the order taken, not in reverse.
        for (void*& block : blocks)
            block = pool.take();
        benchmark::DoNotOptimize(blocks.data());
        for (void* block : blocks)
            pool.giveBack(block);
    }
    // Counts blocks, not bursts: one iteration adds 64 items.
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_FixedSizePoolBurst);

void BM_NewDeleteBurst(benchmark::State& state)
{
    std::array<Event*, kBurst> events{};
    for (auto _ : state) {
        for (Event*& event : events)
            event = new Event;
        benchmark::DoNotOptimize(events.data());
        for (Event* event : events)
            delete event;
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_NewDeleteBurst);

// Four threads sharing one pool, as the MIDI threads do.
void BM_FixedSizePoolShared(benchmark::State& state)
{
    // The function runs once in each thread, so a plain local would give every thread its own
    // pool; static makes the four share one.
    static FFixedSizePool pool(2000, kEventSize);
    for (auto _ : state) {
        void* block = pool.take();
        benchmark::DoNotOptimize(block);
        pool.giveBack(block);
    }
}
BENCHMARK(BM_FixedSizePoolShared)->Threads(4);

void BM_NewDeleteShared(benchmark::State& state)
{
    for (auto _ : state) {
        auto* event = new Event;
        benchmark::DoNotOptimize(event);
        delete event;
    }
}
BENCHMARK(BM_NewDeleteShared)->Threads(4);

}  // namespace
