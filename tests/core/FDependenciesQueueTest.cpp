/*
 * Drives FDeferredQueue directly, with a map holding the per-object chains that the queue's caller
 * has to supply. append passes the object's own chain plus a way to find another object's chain,
 * and takeAll drains the queue in order through those same chains. The cases check merging, order,
 * taking or cancelling one object's changes, and how far the storage may grow and must shrink.
 */
#include "core/FDependenciesQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

// Never dereferenced: the queue keeps objects by address.
CmObject* queuedAt(std::uintptr_t address)
{
    return reinterpret_cast<CmObject*>(address);
}

using Changes = std::vector<std::pair<CmObject*, int32>>;

// The queue and the chains that the registry would keep in its records.
struct QueueWithChains
{
    FDeferredQueue queue;
    // std::map never moves its nodes, so a chain reference passed to the queue stays valid when
    // the lookup inserts another object's chain.
    std::map<CmObject*, FQueuedChain> chains;

    bool append(CmObject* object, int32 message)
    {
        return queue.append(chains[object], object, message,
                            [this](CmObject* queued) -> FQueuedChain& { return chains[queued]; });
    }
    Changes takeAll()
    {
        Changes taken;
        DeferedChange change;
        // first only shows the head and removes nothing; takeFirstOf has to take that entry
        // through its object's chain, or the loop would not end.
        while (queue.first(change)) {
            EXPECT_TRUE(queue.takeFirstOf(chains[change.object], change));
            taken.emplace_back(change.object, change.message);
        }
        return taken;
    }
};

}  // namespace

TEST(FDeferredQueueTest, MergesIdenticalChangesAndKeepsTheOrder)
{
    QueueWithChains q;
    EXPECT_TRUE(q.append(queuedAt(0x10), 1));
    EXPECT_TRUE(q.append(queuedAt(0x20), 1));
    EXPECT_FALSE(q.append(queuedAt(0x10), 1));
    EXPECT_TRUE(q.append(queuedAt(0x10), 2));
    EXPECT_EQ(3u, q.queue.getCount());
    EXPECT_EQ((Changes{{queuedAt(0x10), 1}, {queuedAt(0x20), 1}, {queuedAt(0x10), 2}}), q.takeAll());
    EXPECT_TRUE(q.queue.isEmpty());
    EXPECT_TRUE(q.chains[queuedAt(0x10)].isEmpty());
    EXPECT_TRUE(q.append(queuedAt(0x10), 1));  // taken off, so queued anew
}

TEST(FDeferredQueueTest, AnObjectsChangesAreTakenOrCancelledAloneWherePossible)
{
    QueueWithChains q;
    for (int32 message : {1, 2, 3}) {
        q.append(queuedAt(0x10), message);
        q.append(queuedAt(0x20), message);
    }
    DeferedChange change;
    // 0x10's message 1 is at the head here, so this takes an entry from inside the queue.
    ASSERT_TRUE(q.queue.takeFirstOf(q.chains[queuedAt(0x20)], change));
    EXPECT_EQ(queuedAt(0x20), change.object);
    EXPECT_EQ(1, change.message);
    q.queue.cancel(q.chains[queuedAt(0x10)]);
    EXPECT_FALSE(q.queue.takeFirstOf(q.chains[queuedAt(0x10)], change));
    EXPECT_EQ((Changes{{queuedAt(0x20), 2}, {queuedAt(0x20), 3}}), q.takeAll());
}

TEST(FDeferredQueueTest, ChangesQueuedAndCancelledBetweenPassesDoNotGrowIt)
{
    QueueWithChains q;
    // One change stays queued throughout; thousands come and go around it,
    // cancelled in an order unlike the one they came in.
    q.append(queuedAt(0x8), 9);
    for (std::uintptr_t round = 0; round < 1000; ++round) {
        for (std::uintptr_t i = 0; i < 20; ++i)
            q.append(queuedAt(0x100 + 16 * i), static_cast<int32>(round));
        // 7 and 20 share no factor, so i * 7 % 20 reaches all twenty objects once each: 0, 7, 14,
        // 1, 8 and so on.
        for (std::uintptr_t i = 0; i < 20; ++i)
            q.queue.cancel(q.chains[queuedAt(0x100 + 16 * ((i * 7) % 20))]);
    }
    q.append(queuedAt(0x8), 9);  // still merges
    q.append(queuedAt(0x8), 10);
    // 20000 changes passed through but at most 21 were queued together, so the room of cancelled
    // entries must be used again.
    EXPECT_LE(q.queue.getCapacity(), 64u);
    EXPECT_EQ((Changes{{queuedAt(0x8), 9}, {queuedAt(0x8), 10}}), q.takeAll());
}

TEST(FDeferredQueueTest, GivesBackLargeStorageWhenItRunsEmpty)
{
    QueueWithChains q;
    for (std::uintptr_t i = 0; i < 10000; ++i)
        q.append(queuedAt(0x1000 + 16 * i), 1);
    EXPECT_GE(q.queue.getCapacity(), 10000u);
    EXPECT_EQ(10000u, q.takeAll().size());
    EXPECT_LE(q.queue.getCapacity(), 4096u);
}
