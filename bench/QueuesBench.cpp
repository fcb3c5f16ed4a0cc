// Throughput of the two pointer queues with one producer thread and one
// consumer thread: each iteration carries a batch of values across.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>

#include "core/FLockFreeQueue.h"
#include "core/FLockedPointerQueue.h"

namespace {

constexpr std::uintptr_t kBatch = 10000;

// Turns a plain number into a pointer-sized token; it is carried across and never dereferenced.
void* asPointer(std::uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Values run from 1 because a null from pop means the queue had nothing to give. A refused push
// yields and retries the same value, and the consumer stops after kBatch values, so nothing is
// left for the next batch.
template <typename Push, typename Pop>
void carryBatch(Push push, Pop pop)
{
    std::thread producer([&] {
        for (std::uintptr_t v = 1; v <= kBatch;)
            if (push(asPointer(v)))
                ++v;
            else
                std::this_thread::yield();
    });
    std::uintptr_t received = 0;
    while (received < kBatch) {
        if (void* value = pop()) {
            benchmark::DoNotOptimize(value);
            ++received;
        } else {
            std::this_thread::yield();
        }
    }
    // The producer uses push by reference and must end before this returns; destroying an unjoined
    // thread would also terminate the program.
    producer.join();
}

void BM_LockedPointerQueue(benchmark::State& state)
{
    FLockedPointerQueue queue;
    for (auto _ : state)
        carryBatch([&](void* v) { return queue.append(v); }, [&] { return queue.popFront(); });
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBatch));
}
// Wall time is used because the producer's work runs on another thread.
BENCHMARK(BM_LockedPointerQueue)->UseRealTime();

void BM_LockFreeQueue(benchmark::State& state)
{
    FLockFreeQueue queue(int32(state.range(0)));
    for (auto _ : state)
        carryBatch([&](void* v) { return queue.push(v); }, [&] { return queue.pop(); });
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBatch));
}
BENCHMARK(BM_LockFreeQueue)->Arg(64)->Arg(1024)->UseRealTime();

}  // namespace
