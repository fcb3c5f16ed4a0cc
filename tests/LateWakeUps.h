#pragma once
// A plain control for a measure of time that a busy machine disturbs: while
// it lives, a thread of its own sleeps a millisecond at a time and keeps how
// late it woke at most. A test that bounds how long a thread waited by what
// the code under test waits by itself adds the control's latest wake-up
// beside the measure (and a margin above it): a machine busy enough to hold
// the measured thread back holds the control back too, and only that is
// excused.
//
//     tw::test::LateWakeUps late;
//     const auto took = timed([&] { module.drive(); });
//     EXPECT_LT(took, period + late.latest() + margin);
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace tw::test {

class LateWakeUps
{
public:
    LateWakeUps()
        : thread([this] {
              using Clock = std::chrono::steady_clock;
              constexpr auto step = std::chrono::milliseconds(1);
              while (!done.load()) {
                  const auto asked = Clock::now() + step;
                  due.store(asked.time_since_epoch().count());
                  std::this_thread::sleep_until(asked);
                  most.store(std::max(most.load(), lateSince(asked.time_since_epoch().count())));
              }
          })
    {
    }
    ~LateWakeUps()
    {
        done.store(true);
        thread.join();
    }
    LateWakeUps(const LateWakeUps&) = delete;
    LateWakeUps& operator=(const LateWakeUps&) = delete;

    // The latest wake-up so far, the one still awaited too.
    std::chrono::microseconds latest() const
    {
        return std::chrono::microseconds(std::max(most.load(), lateSince(due.load())));
    }

private:
    // Microseconds since a time of the steady clock (in its ticks), or 0.
    static long long lateSince(std::chrono::steady_clock::rep ticks)
    {
        const auto since = std::chrono::steady_clock::now() -
                           std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks));
        return std::max<long long>(0, std::chrono::duration_cast<std::chrono::microseconds>(since).count());
    }

    std::atomic<bool> done{false};
    std::atomic<long long> most{0};
    std::atomic<std::chrono::steady_clock::rep> due{std::chrono::steady_clock::now().time_since_epoch().count() +
                                                    1000000};
    std::thread thread;
};

}  // namespace tw::test
