#include "core/FDependencies.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// One line per notification, e.g. "d1:a:7" (dependent d1 heard of a, message 7)
// or "a.onChanged:7".
using Log = std::vector<std::string>;

class Node : public CmObject
{
    CM_CLASS(Node, CmObject)

public:
    Node(const char* nodeName, Log& sharedLog) : name(nodeName), log(&sharedLog) {}

    void update(CmObject* changedObject, int32 message) override
    {
        log->push_back(name + ":" + static_cast<Node*>(changedObject)->name + ":" + std::to_string(message));
        if (onUpdate)
            onUpdate();
    }
    void onChanged(int32 message) override { log->push_back(name + ".onChanged:" + std::to_string(message)); }

    std::string name;
    Log* log;
    std::function<void()> onUpdate;
};

CmObject* Node::clone() const
{
    return new Node(name.c_str(), *log);
}

class Counter : public CmObject
{
    CM_CLASS(Counter, CmObject)

public:
    void update(CmObject*, int32) override { ++updates; }
    int updates = 0;
};

CmObject* Counter::clone() const
{
    return new Counter;
}

class FDependenciesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(&registry, FDependencies::instance()); }

    FDependencies registry;
    Log log;
    Node a{"a", log};
    Node b{"b", log};
    Node d1{"d1", log};
    Node d2{"d2", log};
    Node d3{"d3", log};
};

}  // namespace

TEST_F(FDependenciesTest, OnlyTheFirstRegistryIsInstalledAndDestroyingItUninstalls)
{
    {
        FDependencies second;
        EXPECT_EQ(&registry, FDependencies::instance());
    }
    EXPECT_EQ(&registry, FDependencies::instance());
    FDependencies* copy = static_cast<FDependencies*>(registry.clone());
    EXPECT_EQ(&registry, FDependencies::instance());
    copy->release();
}

TEST_F(FDependenciesTest, NullArgumentsAreRefused)
{
    EXPECT_FALSE(registry.addDependent(nullptr, &d1));
    EXPECT_FALSE(registry.addDependent(&a, nullptr));
    EXPECT_FALSE(registry.removeDependent(nullptr, nullptr));
    EXPECT_FALSE(registry.changed(nullptr, 1));
    registry.deferChanged(nullptr, 1);
    registry.cancelDeferredChanges(nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(FDependenciesTest, DependentsHearInTheOrderAdded)
{
    a.addDependent(&d2);
    a.addDependent(&d1);
    b.addDependent(&d3);
    a.changed(7);
    EXPECT_EQ((Log{"d2:a:7", "d1:a:7", "a.onChanged:7"}), log);
}

TEST_F(FDependenciesTest, ChangedReportsWhetherAnyoneListened)
{
    EXPECT_FALSE(registry.changed(&a, 1));
    registry.addDependent(&a, &d1);
    EXPECT_TRUE(registry.changed(&a, 1));
    EXPECT_EQ((Log{"d1:a:1"}), log);  // the registry itself never calls onChanged
}

TEST_F(FDependenciesTest, DependentAddedTwiceHearsTwiceAndOneRemovalTakesBoth)
{
    a.addDependent(&d1);
    a.addDependent(&d1);
    a.changed(1);
    EXPECT_EQ((Log{"d1:a:1", "d1:a:1", "a.onChanged:1"}), log);
    log.clear();
    a.removeDependent(&d1);
    a.changed(2);
    EXPECT_EQ((Log{"a.onChanged:2"}), log);
}

TEST_F(FDependenciesTest, DependentRemovedDuringNotificationIsSkipped)
{
    a.addDependent(&d1);
    a.addDependent(&d2);
    d1.onUpdate = [&] { a.removeDependent(&d2); };
    a.changed(1);
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1"}), log);
}

TEST_F(FDependenciesTest, RemovingAllOfAnObjectDoesNotStopTheRunningNotification)
{
    a.addDependent(&d1);
    a.addDependent(&d2);
    d1.onUpdate = [&] { registry.removeDependent(&a, nullptr); };
    a.changed(1);
    EXPECT_EQ((Log{"d1:a:1", "d2:a:1", "a.onChanged:1"}), log);
}

TEST_F(FDependenciesTest, RemovingADependentEverywhereKeepsTheQueue)
{
    a.addDependent(&d1);
    b.addDependent(&d1);
    b.addDependent(&d2);
    a.deferChanged(1);
    EXPECT_TRUE(registry.removeDependent(nullptr, &d1));
    b.changed(2);
    EXPECT_EQ((Log{"d2:b:2", "b.onChanged:2"}), log);
    log.clear();
    // a's change stayed queued; with nobody left to tell, a hears nothing.
    registry.deliverDeferredChanges();
    EXPECT_TRUE(log.empty());
}

TEST_F(FDependenciesTest, DeferredChangesMergeAndKeepTheirOrder)
{
    a.addDependent(&d1);
    a.addDependent(&d2);
    a.deferChanged(1);
    a.deferChanged(1);
    a.deferChanged(2);
    EXPECT_TRUE(log.empty());
    registry.deliverDeferredChanges();
    EXPECT_EQ((Log{"d1:a:1", "d2:a:1", "a.onChanged:1", "d1:a:2", "d2:a:2", "a.onChanged:2"}), log);
    log.clear();
    registry.deliverDeferredChanges();
    EXPECT_TRUE(log.empty());
}

TEST_F(FDependenciesTest, DeferringWithoutDependentsCallsOnChangedAtOnce)
{
    a.deferChanged(5);
    EXPECT_EQ((Log{"a.onChanged:5"}), log);
    log.clear();
    registry.deliverDeferredChanges();
    EXPECT_TRUE(log.empty());
}

TEST_F(FDependenciesTest, RemovingTheLastDependentDiscardsPendingChanges)
{
    a.addDependent(&d1);
    a.addDependent(&d2);
    a.deferChanged(1);
    a.removeDependent(&d1);
    a.removeDependent(&d2);
    registry.deliverDeferredChanges();
    EXPECT_TRUE(log.empty());
}

TEST_F(FDependenciesTest, CancelledChangesAreNotDelivered)
{
    a.addDependent(&d1);
    b.addDependent(&d1);
    a.deferChanged(1);
    b.deferChanged(1);
    registry.cancelDeferredChanges(&a);
    registry.deliverDeferredChanges();
    EXPECT_EQ((Log{"d1:b:1", "b.onChanged:1"}), log);
}

TEST_F(FDependenciesTest, DeliveryForOneObjectLeavesTheOthersQueued)
{
    a.addDependent(&d1);
    b.addDependent(&d1);
    a.deferChanged(1);
    b.deferChanged(1);
    registry.deliverDeferredChanges(&b);
    EXPECT_EQ((Log{"d1:b:1", "b.onChanged:1"}), log);
    log.clear();
    registry.deliverDeferredChanges();
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1"}), log);
}

TEST_F(FDependenciesTest, ChangeDeferredDuringDeliveryArrivesInTheSamePass)
{
    a.addDependent(&d1);
    b.addDependent(&d2);
    d1.onUpdate = [&] { b.deferChanged(9); };
    a.deferChanged(1);
    registry.deliverDeferredChanges();
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1", "d2:b:9", "b.onChanged:9"}), log);
}

TEST_F(FDependenciesTest, ChangeOfAnObjectBeingNotifiedWaitsForTheNextPass)
{
    a.addDependent(&d1);
    bool first = true;
    d1.onUpdate = [&] {
        if (!first)
            return;
        first = false;
        a.deferChanged(7);
        registry.deliverDeferredChanges();  // as a nested main-loop pass would
    };
    a.changed(1);
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1"}), log);
    log.clear();
    registry.deliverDeferredChanges();
    EXPECT_EQ((Log{"d1:a:7", "a.onChanged:7"}), log);
}

TEST_F(FDependenciesTest, TheRegistryNeverQueuesItsOwnChanges)
{
    registry.addDependent(&registry, &d1);
    registry.deferChanged(1);
    registry.deliverDeferredChanges();
    EXPECT_TRUE(log.empty());
    registry.removeDependent(&registry, &d1);
}

TEST_F(FDependenciesTest, ThreadsAddNotifyAndRemoveConcurrently)
{
    // Each thread works on its own objects; the shared table must stay whole.
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    std::vector<Counter> observed(kThreads);
    std::vector<Counter> dependents(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                registry.addDependent(&observed[t], &dependents[t]);
                registry.changed(&observed[t], 1);
                registry.removeDependent(&observed[t], &dependents[t]);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const Counter& dependent : dependents)
        EXPECT_EQ(kRounds, dependent.updates);
}
