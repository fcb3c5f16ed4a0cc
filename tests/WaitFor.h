#pragma once
// Waiting in tests. A test waits on the progress it checks, by polling, and
// gives up only on progress that never comes: the bound lies far beyond what
// any machine needs, however busy, so it costs time only when the test fails.
//
//     ASSERT_TRUE(tw::test::waitUntil([&] { return heard.count() == 3; }));
#include <algorithm>
#include <chrono>
#include <thread>

namespace tw::test {

inline constexpr std::chrono::milliseconds kNoProgress = std::chrono::seconds(60);

// Polls until done() holds, sleeping `poll` between the looks; false when it
// still does not hold after `limit`.
template <class Done>
bool waitUntil(Done&& done, std::chrono::milliseconds limit = kNoProgress,
               std::chrono::milliseconds poll = std::chrono::milliseconds(10))
{
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= giveUp)
            return done();
        std::this_thread::sleep_for(poll);
    }
    return true;
}

// How long the quickest of a few runs of work took, stopping at the first
// that took less than `enough`. A check that something does not wait looks
// at the quickest run: a busy machine may hold up any one run for a while.
template <class Work>
std::chrono::milliseconds quickestRun(Work&& work, std::chrono::milliseconds enough, int tries = 100)
{
    auto quickest = std::chrono::milliseconds::max();
    for (int i = 0; i < tries && quickest >= enough; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        quickest = std::min(quickest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start));
    }
    return quickest;
}

}  // namespace tw::test
