/*
 * Checks that FLock can be taken again by its owner while shutting out other threads, and that
 * FReadWriteLock lets readers share and writers nest. Exclusion is always tested from a second
 * thread, since the owner would be let in. Where a thread is expected to wait, a short pause gives
 * it time to reach the lock before the check.
 */
#include "core/FLock.h"
#include "core/FReadWriteLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The attempt needs its own thread, because the owner's would succeed. That thread also does the
// unlocking, and join makes taken readable here.
bool tryLockElsewhere(FLock& lock)
{
    bool taken = false;
    std::thread([&] {
        taken = lock.tryLock();
        if (taken)
            lock.unlock();
    }).join();
    return taken;
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

TEST(FLockTest, IsRecursiveAndExcludesOtherThreads)
{
    FLock lock;
    lock.lock();
    EXPECT_TRUE(lock.tryLock());
    {
        FLock::Holder again(lock);
        EXPECT_FALSE(tryLockElsewhere(lock));
    }
    lock.unlock();
    // Three of the four levels taken by this thread, counting tryLock and Holder, do not matter to
    // others until the last is gone; one is still held here.
    EXPECT_FALSE(tryLockElsewhere(lock));
    lock.unlock();
    EXPECT_TRUE(tryLockElsewhere(lock));
}

TEST(FLockTest, SerialisesACounter)
{
    FLock lock;
    // Deliberately a plain integer: only the lock keeps increments from being lost, so 4 threads
    // times 10000 rounds must give exactly 40000.
    int64 counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                FLock::Holder hold(lock);
                ++counter;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(40000, counter);
}

TEST(FReadWriteLockTest, ReadersShareAndAWriterWaitsForThem)
{
    FReadWriteLock lock;
    lock.lockRead();
    std::atomic<bool> secondReader{false};
    std::thread reader([&] {
        lock.lockRead();
        secondReader = true;
        lock.unlockRead();
    });
    // This thread still holds its read lock, so join returns only if the second reader was let in
    // beside it.
    reader.join();
    EXPECT_TRUE(secondReader);

    std::atomic<bool> written{false};
    std::thread writer([&] {
        lock.lockWrite();
        written = true;
        lock.unlockWrite();
    });
    // A writer that starts late also leaves written false, so a slow machine cannot make this
    // check fail.
    pause(20);
    EXPECT_FALSE(written);
    lock.unlockRead();
    writer.join();
    EXPECT_TRUE(written);
}

TEST(FReadWriteLockTest, TheWriterNestsAndReadersWaitForItsLastUnlock)
{
    FReadWriteLock lock;
    lock.lockWrite();
    lock.lockWrite();
    lock.lockRead();
    lock.lockWrite();  // inside its own read lock: must not wait for itself
    lock.unlockWrite();
    lock.unlockRead();

    std::atomic<bool> read{false};
    std::thread reader([&] {
        lock.lockRead();
        read = true;
        lock.unlockRead();
    });
    // Two of the three write levels are left at this point. This unlock leaves one, which must
    // still keep the reader out.
    lock.unlockWrite();
    pause(20);
    EXPECT_FALSE(read);
    lock.unlockWrite();
    reader.join();
    EXPECT_TRUE(read);
}
