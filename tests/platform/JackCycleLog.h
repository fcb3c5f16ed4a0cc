#pragma once
// The cycles a test's JACK client ran, as its process callback saw them:
// each one's start on the monotonic clock, its size and the rate it ran at
// (period()), and where its samples went in the client's own count. The store is made beforehand and the
// callback only writes into it (no allocation, no lock); a log that is full
// keeps its first cycles. A graph that holds a client back shows as a gap
// between two starts.
//
//     tw::test::JackCycleLog log(65536);
//     log.record(at, frames, rate);  // in the process callback
//     log.restart();                 // any thread: the next cycle is the first
//     for (const auto& cycle : log.cycles()) ...
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw::test {

class JackCycleLog
{
public:
    struct Cycle
    {
        size_t at;  // the client's sample count when the cycle began
        std::chrono::steady_clock::time_point began;
        uint32_t frames;
        uint32_t rate;
        std::chrono::nanoseconds period() const
        {
            return std::chrono::nanoseconds(rate ? uint64_t(frames) * 1000000000u / rate : 0);
        }
    };

    explicit JackCycleLog(size_t capacity) : entries(capacity) {}

    // Process callback: the cycle that begins now; `afresh`, or a restart
    // asked since the last cycle, forgets the cycles before it.
    void record(size_t at, uint32_t frames, uint32_t rate, bool afresh = false)
    {
        if (restartAsked.exchange(false) || afresh)
            count.store(0);
        if (const size_t n = count.load(); n < entries.size()) {
            entries[n] = {at, std::chrono::steady_clock::now(), frames, rate};
            count.store(n + 1);
        }
    }
    // The next cycle begins the log afresh.
    void restart() { restartAsked.store(true); }
    // The cycles since the log began afresh; exact while no restart comes.
    std::vector<Cycle> cycles() const
    {
        const size_t n = std::min(count.load(), entries.size());
        return std::vector<Cycle>(entries.begin(), entries.begin() + long(n));
    }

private:
    std::vector<Cycle> entries;
    std::atomic<size_t> count{0};
    std::atomic<bool> restartAsked{false};
};

}  // namespace tw::test
