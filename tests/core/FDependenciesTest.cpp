/*
 * Runs the process-wide registry of observed objects and the component-side handler beside it
 * through immediate and deferred changes. Named nodes write each notification to one shared log,
 * so a case compares the whole order of calls at once, while counters and listeners serve where
 * threads or component interfaces are involved. Hooks on the nodes and listeners re-enter the
 * registries in the middle of a notification, from the same thread or another. Both registries
 * outlive a single case, so test objects leave the framework registry in their destructors and the
 * fixture releases the component handler before and after each case.
 */
#include "core/FDependencies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/FPlugDependencies.h"
#include "WaitFor.h"

namespace {

// One line per notification, e.g. "d1:a:7" (dependent d1 heard of a, message 7)
// or "a.onChanged:7".
using Log = std::vector<std::string>;

// The registry is the process's: an object that dies leaves it entirely, as
// the registry asks of every observed object and dependent, so that no case
// leaves entries behind for the next.
void leaveRegistry(CmObject* object)
{
    if (FDependencies* registry = FDependencies::instance()) {
        // Null stands for all: the first call drops every dependent of the object, the second
        // drops the object as a dependent of whatever it observed. Doing only one would leave a
        // dangling address in the other role.
        registry->removeDependent(object, nullptr);
        registry->removeDependent(nullptr, object);
    }
}

// Test object that can be observed and can observe. It logs first and runs its hook afterwards, so
// whatever the hook triggers appears in the log after the line that caused it.
class Node : public CmObject
{
    CM_CLASS(Node, CmObject)

public:
    Node(const char* nodeName, Log& sharedLog) : name(nodeName), log(&sharedLog) {}
    ~Node() override { leaveRegistry(this); }

    void update(CmObject* changedObject, int32 message) override
    {
        // The cast holds only when the changed object is itself a Node, so a Node must not be
        // notified about a Counter or a made-up address.
        log->push_back(name + ":" + static_cast<Node*>(changedObject)->name + ":" + std::to_string(message));
        if (onUpdate)
            onUpdate();
    }
    void onChanged(int32 message) override
    {
        log->push_back(name + ".onChanged:" + std::to_string(message));
        if (onChange)
            onChange();
    }

    std::string name;
    Log* log;
    std::function<void()> onUpdate;
    std::function<void()> onChange;
};

CmObject* Node::clone() const
{
    // The clone shares the log but takes neither the hooks nor any registration.
    return new Node(name.c_str(), *log);
}

// Counts updates without looking at the changed object, which lets it observe addresses that point
// to nothing. The count is a plain int, so one thread at a time may notify it.
class Counter : public CmObject
{
    CM_CLASS(Counter, CmObject)

public:
    Counter() = default;
    Counter(const Counter&) = default;
    ~Counter() override { leaveRegistry(this); }
    void update(CmObject*, int32) override { ++updates; }
    int updates = 0;
};

CmObject* Counter::clone() const
{
    return new Counter;
}

// Counts from any thread, immediate changes (message 1) apart from deferred ones.
class SharedCounter : public CmObject
{
    CM_CLASS(SharedCounter, CmObject)

public:
    ~SharedCounter() override { leaveRegistry(this); }
    // Several threads may notify the same object at once, so both counts are atomic. Message 1
    // goes to immediate and any other number to deferred.
    void update(CmObject*, int32 message) override { ++(message == 1 ? immediate : deferred); }
    std::atomic<int> immediate = 0;
    std::atomic<int> deferred = 0;
};

CmObject* SharedCounter::clone() const
{
    return new SharedCounter;
}

// A component object with two interfaces and no framework object behind them.
class IFirst : public FUnknown
{
public:
    static const FUID iid;

protected:
    // Protected and not virtual, so a component cannot be deleted through this interface.
    ~IFirst() = default;
};
class ISecond : public FUnknown
{
public:
    static const FUID iid;

protected:
    ~ISecond() = default;
};
const FUID IFirst::iid(0x5EC0FF01, 0x00000001, 0x00000002, 0x00000003);
const FUID ISecond::iid(0x5EC0FF02, 0x00000001, 0x00000002, 0x00000003);

// Has two FUnknown bases at different addresses, so a pointer alone does not tell whether two
// callers mean the same component. Asking either face for FUnknown gives first(), and that one
// answer is the identity the handler can rely on.
class Component : public IFirst, public ISecond
{
public:
    virtual ~Component() = default;

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        if (FUnknown::iid.equals(iid) || IFirst::iid.equals(iid))
            *obj = first();
        else if (ISecond::iid.equals(iid))
            *obj = second();
        else
            return -1;
        // A successful query hands out a reference, which the caller must release; a case below
        // checks that the count comes back to 1.
        addRef();
        return 0;
    }
    int32 addRef() override { return ++references; }
    // Reaching zero deletes nothing, because the components here live on the stack. The count
    // exists to be compared.
    int32 release() override { return --references; }

    FUnknown* first() { return static_cast<IFirst*>(this); }
    FUnknown* second() { return static_cast<ISecond*>(this); }

    int32 references = 1;
};

// An Interface that answers no query at all (so it has no identity) and
// counts no references.
template <typename Interface>
class Uncounted : public Interface
{
public:
    virtual ~Uncounted() = default;
    int32 queryInterface(const uint8*, void** obj) override
    {
        *obj = nullptr;
        // The failed query also leaves a null pointer behind, so no caller can mistake the object
        // for having an identity.
        return -1;
    }
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }
};
using Faceless = Uncounted<FUnknown>;

using Heard = std::vector<std::pair<FUnknown*, int32>>;

// Records the pointer it was told about, not just the message, so a case can check which face of a
// component the handler passes on.
class Listener : public Uncounted<IDependent>
{
public:
    void update(FUnknown* changedObject, int32 message) override
    {
        heard.emplace_back(changedObject, message);
        if (onUpdate)
            onUpdate();
    }

    Heard heard;
    std::function<void()> onUpdate;
};

// Runs work on another thread and gives up (failing the whole program) when
// it does not finish: a registry lock held while dependents run would
// deadlock here, and must not hang the test run.
void finishesOrAbort(std::function<void()> work, const char* what)
{
    using namespace std::chrono_literals;
    // launch::async forces a real second thread; a deferred launch would run the work on the
    // waiting thread and prove nothing about locks.
    auto done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(tw::test::kNoProgress) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not finish: deadlock";
        // Returning is no way out: the destructor of a future from std::async waits for its task,
        // so a deadlocked one would hang here. _Exit leaves without running destructors.
        std::_Exit(1);
    }
    // Rethrows on this thread whatever the work threw.
    done.get();
}

class FDependenciesTest : public ::testing::Test
{
protected:
    // The component registry is one per process: each case starts without it.
    void SetUp() override { FPlugDependencies::releaseInstance(); }
    void TearDown() override { FPlugDependencies::releaseInstance(); }

    // What the node's first update does, nested ones included; later
    // updates only log.
    static void onFirstUpdate(Node& node, std::function<void()> action)
    {
        // The flag lives in the closure, hence mutable, and exchange sets it before the action
        // runs. An update nested inside the action therefore finds it true and only logs, instead
        // of repeating the action without end.
        node.onUpdate = [done = false, action = std::move(action)]() mutable {
            if (!std::exchange(done, true))
                action();
        };
    }

    FDependencies& registry = *FDependencies::instance();
    // Declared before the nodes, which keep a pointer to it, so that it is destroyed after them.
    Log log;
    Node a{"a", log};
    Node b{"b", log};
    Node d1{"d1", log};
    Node d2{"d2", log};
    Node d3{"d3", log};
};

}  // namespace

namespace {

// Made by this unit's static initialisation, before main: observing works
// from program start.
struct StaticObserver
{
    Log log;
    Node observed{"s", log};
    Node dependent{"t", log};
    StaticObserver()
    {
        // Members are built before the constructor body runs, so both nodes and the log exist by
        // now. The result stays in the log until a test reads it.
        observed.addDependent(&dependent);
        observed.changed(3);
    }
};
StaticObserver staticObserver;

// Each scenario in a new copy of this program, where no test made anything yet.
struct FreshProcessCase
{
    const char* name;
    std::function<bool()> scenario;
};

}  // namespace

TEST(FDependenciesProcessTest, TheRegistryIsReachableFromProgramStart)
{
    EXPECT_EQ((Log{"t:s:3", "s.onChanged:3"}), staticObserver.log);
    const FreshProcessCase cases[] = {
        {"addDependent then changed reaches the dependent",
         [] {
             Log log;
             Node a("a", log);
             Node d("d", log);
             a.addDependent(&d);
             a.changed(7);
             return log == Log{"d:a:7", "a.onChanged:7"};
         }},
        {"a registry made later is not installed",
         [] {
             FDependencies* installed = FDependencies::instance();
             // A second registry and a clone of the first are both alive when the instance is
             // compared, so neither making nor copying one may replace the installed registry.
             FDependencies other;
             auto* copy = static_cast<FDependencies*>(installed->clone());
             const bool same = installed && FDependencies::instance() == installed;
             copy->release();
             return same;
         }},
    };
    // The threadsafe style starts the test program again for each death test, so static
    // initialisation runs anew and the scenario meets a registry no earlier case has used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const FreshProcessCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The child reports through its exit code, 0 when the scenario returned true. Its own log
        // and assertions are not seen by the parent.
        EXPECT_EXIT(std::_Exit(c.scenario() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    }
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
    // d2 comes first because it was added first, and d3 is silent because it observes only b.
    // onChanged follows after all dependents.
    EXPECT_EQ((Log{"d2:a:7", "d1:a:7", "a.onChanged:7"}), log);
}

TEST_F(FDependenciesTest, ChangedReportsWhetherAnyoneListened)
{
    EXPECT_FALSE(registry.changed(&a, 1));
    registry.addDependent(&a, &d1);
    // The result depends on there being a listener, not on the object: the same call returned
    // false before d1 was added.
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
    // A registration is not counted here: one call removes both entries. The component handler
    // differs and takes off one entry at a time.
    a.removeDependent(&d1);
    a.changed(2);
    EXPECT_EQ((Log{"a.onChanged:2"}), log);
}

TEST_F(FDependenciesTest, DependentRemovedDuringNotificationIsSkipped)
{
    a.addDependent(&d1);
    a.addDependent(&d2);
    // d2 is still waiting for its turn when d1 removes it. A notification that told everyone it
    // found at the start, without looking again, would call an object that may already be gone.
    d1.onUpdate = [&] { a.removeDependent(&d2); };
    a.changed(1);
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1"}), log);
}

TEST_F(FDependenciesTest, RemovingAllOfAnObjectDoesNotStopTheRunningNotification)
{
    a.addDependent(&d1);
    a.addDependent(&d2);
    // Unlike removing d2 by name, dropping all of a's dependents with null does not take them out
    // of the notification under way, so d2 still hears message 1. Only later changes find nobody.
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
    // Takes d1 off both a and b, which leaves a without dependents. Contrast this with removing
    // the last dependent from a by name, which also discards a's queued changes.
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
    // The two equal changes became one, and message 1 is finished, onChanged included, before
    // message 2 begins.
    EXPECT_EQ((Log{"d1:a:1", "d2:a:1", "a.onChanged:1", "d1:a:2", "d2:a:2", "a.onChanged:2"}), log);
    log.clear();
    registry.deliverDeferredChanges();
    EXPECT_TRUE(log.empty());
}

TEST_F(FDependenciesTest, DeferringWithoutDependentsCallsOnChangedAtOnce)
{
    // With nobody to tell there is nothing to queue, so onChanged runs inside the call and the
    // later pass has nothing left.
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
    // While d2 remained, a's change stayed queued; this removal leaves a with no dependents and
    // takes the change with it, so not even onChanged runs.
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
    // b's change is taken although a's was queued before it; a's keeps its place for the next full
    // pass.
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
    // b's change is queued while the pass is busy with a. The pass goes on until the queue is
    // empty, so it picks up message 9 after finishing a.
    d1.onUpdate = [&] { b.deferChanged(9); };
    a.deferChanged(1);
    registry.deliverDeferredChanges();
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1", "d2:b:9", "b.onChanged:9"}), log);
}

TEST_F(FDependenciesTest, ChangeOfAnObjectBeingNotifiedWaitsForTheNextPass)
{
    a.addDependent(&d1);
    // Acting only on the first update matters: when message 7 arrives later, d1 would otherwise
    // defer it again and it would never settle.
    onFirstUpdate(d1, [&] {
        a.deferChanged(7);
        registry.deliverDeferredChanges();  // as a nested main-loop pass would
    });
    a.changed(1);
    // Message 7 is missing although a delivery pass ran inside the update. Delivering it there
    // would have let d1 hear 7 before a had finished with 1.
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1"}), log);
    log.clear();
    registry.deliverDeferredChanges();
    EXPECT_EQ((Log{"d1:a:7", "a.onChanged:7"}), log);
}

TEST_F(FDependenciesTest, AnObjectCancelledDuringAPassIsNotCalledAgain)
{
    // Each case: a's and b's changes are queued, a dependent of a lets one
    // of them go as a dying object would; what the pass still delivers.
    struct Case
    {
        const char* name;
        bool cancelA;  // else b
        Log expected;
    };
    const Case cases[] = {
        // Neither its other dependent nor its onChanged hears any more.
        {"the object being delivered", true, {"d1:a:1", "d3:b:1", "b.onChanged:1"}},
        {"an object further down the queue", false, {"d1:a:1", "d2:a:1", "a.onChanged:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        a.addDependent(&d1);
        a.addDependent(&d2);
        b.addDependent(&d3);
        // The hook refers to the loop's current case, so it is cleared again before that case
        // ends.
        d1.onUpdate = [&] { registry.cancelDeferredChanges(c.cancelA ? &a : &b); };
        a.deferChanged(1);
        b.deferChanged(1);
        registry.deliverDeferredChanges();
        // With a cancelled, d1 has already heard, but d2 and a's onChanged are skipped and the
        // pass moves on to b. With b cancelled, a completes and b's entry is gone before its turn.
        EXPECT_EQ(c.expected, log);
        d1.onUpdate = nullptr;
        // Without these removals the next case would register d1, d2 and d3 a second time and each
        // would hear twice.
        registry.removeDependent(&a, nullptr);
        registry.removeDependent(&b, nullptr);
    }
}

TEST_F(FDependenciesTest, APostponedChangeOfACancelledObjectIsDropped)
{
    a.addDependent(&d1);
    onFirstUpdate(d1, [&] {
        a.deferChanged(7);
        registry.deliverDeferredChanges();  // a's change is postponed here
        // At this point the change is no longer waiting in the ordinary way but set aside because
        // a is being notified. Cancelling has to find it there too, or the next pass would call an
        // object that has gone.
        registry.cancelDeferredChanges(&a);  // and a goes before the next pass
    });
    a.changed(1);
    log.clear();
    registry.deliverDeferredChanges();
    EXPECT_TRUE(log.empty());
}

TEST_F(FDependenciesTest, ManyObjectsDeferredAndCancelledKeepTheirOrderAndMerge)
{
    // Enough objects and changes to grow the registry's tables and queue
    // several times, with every third object cancelled in between.
    constexpr int kObjects = 300;
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < kObjects; ++i) {
        nodes.push_back(std::make_unique<Node>(std::to_string(i).c_str(), log));
        nodes.back()->addDependent(&d1);
    }
    Log expected;
    // Each object defers 1, 2, 1 in both rounds. Five further changes per object would be too
    // many: the repeated 1 merges, and the whole second round merges with the first, leaving two
    // per object.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kObjects; ++i)
            for (int32 message : {1, 2, 1})
                nodes[i]->deferChanged(message);
    for (int i = 0; i < kObjects; ++i) {
        // Cancelling removes entries from the middle of the queue. The 100 multiples of three
        // vanish, and the other 200 must keep their order, giving two changes of two log lines
        // each, 800 lines in all.
        if (i % 3 == 0) {
            registry.cancelDeferredChanges(nodes[i].get());
            continue;
        }
        for (int32 message : {1, 2}) {
            expected.push_back("d1:" + std::to_string(i) + ":" + std::to_string(message));
            expected.push_back(std::to_string(i) + ".onChanged:" + std::to_string(message));
        }
    }
    registry.deliverDeferredChanges();
    EXPECT_EQ(expected, log);
    log.clear();
    // Destroying the nodes takes them out of the registry, so the last pass must find nothing that
    // refers to them.
    nodes.clear();
    registry.deliverDeferredChanges();
    EXPECT_TRUE(log.empty());
}

TEST_F(FDependenciesTest, TheRegistryNeverQueuesItsOwnChanges)
{
    registry.addDependent(&registry, &d1);
    // The registry is a framework object itself and can be observed, but its own deferred change
    // is not queued. d1 would treat the changed object as a Node, so this also keeps that cast
    // from being reached.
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
    // Sized once and never grown, so the addresses handed to the registry stay valid while the
    // threads run.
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
    // Each counter is added and removed within its own round, so it hears exactly one change per
    // round: 500. A lost or doubled registration shows up as a different number.
    for (const Counter& dependent : dependents)
        EXPECT_EQ(kRounds, dependent.updates);
}

TEST(DependencyRecordTest, RecordsAreOrderedByTheFullAddressOfTheObserved)
{
    auto key = [](std::uintptr_t address) { return reinterpret_cast<FUnknown*>(address); };
    // 4 GB apart: the same low 32 bits, and so the same bucket.
    EXPECT_TRUE((FPlugDependency{key(0x100000100), nullptr} < FPlugDependency{key(0x200000100), nullptr}));
    EXPECT_FALSE((FPlugDependency{key(0x100000100), nullptr} == FPlugDependency{key(0x200000100), nullptr}));
    EXPECT_TRUE((FPlugDependency{key(0x100000100), nullptr} == FPlugDependency{key(0x100000100), nullptr}));
}

TEST_F(FDependenciesTest, ObjectsWithTheSameLowAddressBitsAreKeptApart)
{
    // Never dereferenced: the registry keys by address, and these dependents
    // only count. 4 GB apart, the addresses agree in their low 32 bits.
    auto at = [](std::uintptr_t address) { return reinterpret_cast<CmObject*>(address); };
    CmObject* low = at(0x100003000);
    CmObject* high = at(0x200003000);
    Counter lowDependent;
    Counter highDependent;
    // The higher address is added first, so a lookup that stopped at the first entry with matching
    // low bits would notify the wrong counter.
    registry.addDependent(high, &highDependent);
    registry.addDependent(low, &lowDependent);
    EXPECT_TRUE(registry.changed(low, 1));
    EXPECT_EQ(1, lowDependent.updates);
    EXPECT_EQ(0, highDependent.updates);
    registry.removeDependent(low, nullptr);
    EXPECT_FALSE(registry.changed(low, 1));
    EXPECT_TRUE(registry.changed(high, 1));
    EXPECT_EQ(1, highDependent.updates);
    registry.removeDependent(high, nullptr);
}

TEST_F(FDependenciesTest, ObjectsOfOnePageShareABucketWithoutMixing)
{
    // Aligned to a page and one page long, so both nodes are certain to have the same page
    // address.
    alignas(4096) static unsigned char page[4096];
    static_assert(2 * sizeof(Node) <= sizeof page);
    auto* p = new (page) Node("p", log);
    auto* q = new (page + sizeof(Node)) Node("q", log);
    p->addDependent(&d1);
    q->addDependent(&d2);
    p->addDependent(&d3);
    q->changed(1);
    p->changed(2);
    EXPECT_EQ((Log{"d2:q:1", "q.onChanged:1", "d1:p:2", "d3:p:2", "p.onChanged:2"}), log);
    registry.removeDependent(p, nullptr);
    registry.removeDependent(q, nullptr);
    // Placement new has no matching delete, so the destructors are called by hand. They must run
    // before the log they share goes out of scope with the fixture.
    p->~Node();
    q->~Node();
}

TEST_F(FDependenciesTest, OnlyTheFirstFiveThousandDependentsAreTold)
{
    // One more than the limit. The vector does not grow afterwards, so the registered addresses
    // stay valid.
    std::vector<Counter> many(FDependencies::kMaxDependents + 1);
    for (Counter& dependent : many)
        a.addDependent(&dependent);
    EXPECT_TRUE(registry.changed(&a, 1));
    EXPECT_EQ(1, many.front().updates);
    EXPECT_EQ(1, many[FDependencies::kMaxDependents - 1].updates);
    // This is index kMaxDependents, the first one beyond the limit. It was accepted as a dependent
    // but is left out of the notification.
    EXPECT_EQ(0, many.back().updates);
    // One call drops all these registrations while the counters still exist.
    registry.removeDependent(&a, nullptr);
}

TEST_F(FDependenciesTest, ChangeOfAnObjectBeingNotifiedWaitsAlsoWhenThatObjectAloneIsDelivered)
{
    a.addDependent(&d1);
    onFirstUpdate(d1, [&] {
        a.deferChanged(7);
        // Asking for a by name does not get round the rule: a is still being notified, so message
        // 7 waits here just as in a full pass.
        registry.deliverDeferredChanges(&a);
    });
    a.changed(1);
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1"}), log);
    log.clear();
    registry.deliverDeferredChanges(&a);
    EXPECT_EQ((Log{"d1:a:7", "a.onChanged:7"}), log);
}

TEST_F(FDependenciesTest, PostponedChangesAreQueuedAgainInTheirOrderAndStillMerge)
{
    a.addDependent(&d1);
    b.addDependent(&d2);
    onFirstUpdate(d1, [&] {
        a.deferChanged(7);
        b.deferChanged(8);
        a.deferChanged(9);
        // a is in the middle of message 1, so 7 and 9 are set aside while b's 8 goes through.
        // Afterwards both are back in the queue with 7 before 9, which the next line's merge
        // relies on.
        registry.deliverDeferredChanges();  // a's two wait, b's goes
        a.deferChanged(7);                  // merges with the one queued again
    });
    a.changed(1);
    EXPECT_EQ((Log{"d1:a:1", "d2:b:8", "b.onChanged:8", "a.onChanged:1"}), log);
    log.clear();
    registry.deliverDeferredChanges();
    // Had the second 7 not merged, it would appear a third time here, after 9.
    EXPECT_EQ((Log{"d1:a:7", "a.onChanged:7", "d1:a:9", "a.onChanged:9"}), log);
    log.clear();
    registry.deliverDeferredChanges();
    EXPECT_TRUE(log.empty());
}

TEST_F(FDependenciesTest, NoLockIsHeldWhileDependentsOrOnChangedRun)
{
    // Each hook uses both registries from another thread and waits for it.
    auto useRegistriesElsewhere = [&] {
        finishesOrAbort(
            [&] {
                registry.addDependent(&b, &d3);
                registry.changed(&b, 3);
                registry.removeDependent(&b, &d3);
                // d3 has been removed by now, so message 4 reaches only b's onChanged. Message 3
                // went through the registry, which tells dependents but leaves onChanged alone.
                FPlugDependencies::getInstance()->changed(&b, 4);
            },
            "registry use from another thread");
    };
    a.addDependent(&d1);
    d1.onUpdate = useRegistriesElsewhere;
    a.changed(1);
    // Each hook is cleared before the next is tried, so the second part tests onChanged alone and
    // not d1's update as well.
    d1.onUpdate = nullptr;
    a.onChange = useRegistriesElsewhere;
    a.deferChanged(2);
    registry.deliverDeferredChanges();
    a.onChange = nullptr;

    Component component;
    Listener listener;
    FPlugDependencies* handler = FPlugDependencies::getInstance();
    ASSERT_EQ(0, handler->addDependent(component.first(), &listener));
    listener.onUpdate = useRegistriesElsewhere;
    handler->changed(component.first(), 5);
    // Every use of the registries elsewhere adds the pair d3:b:3 and b.onChanged:4. It appears
    // three times: inside d1's update, inside a's onChanged and inside the listener's update.
    EXPECT_EQ((Log{"d1:a:1", "d3:b:3", "b.onChanged:4", "a.onChanged:1", "d1:a:2", "a.onChanged:2", "d3:b:3",
                   "b.onChanged:4", "d3:b:3", "b.onChanged:4"}),
              log);
    EXPECT_EQ(1u, listener.heard.size());
    handler->removeDependent(component.first(), &listener);
}

TEST_F(FDependenciesTest, DependentRemovedOnAnotherThreadDuringNotificationIsSkipped)
{
    a.addDependent(&d1);
    a.addDependent(&d2);
    // The removal happens on another thread, but finishesOrAbort waits for it, so it is complete
    // before d2's turn comes and the outcome does not depend on timing.
    d1.onUpdate = [&] { finishesOrAbort([&] { registry.removeDependent(&a, &d2); }, "removeDependent"); };
    a.changed(1);
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1"}), log);
}

TEST_F(FDependenciesTest, ThreadsNotifyDeferAndDeliverWhileOthersAddAndRemove)
{
    constexpr int kNotifiers = 4;
    constexpr int kChurners = 2;
    constexpr int kRounds = 300;
    SharedCounter observed;
    SharedCounter fixedFirst;
    SharedCounter fixedSecond;
    registry.addDependent(&observed, &fixedFirst);
    registry.addDependent(&observed, &fixedSecond);
    // These come and go while changes are under way. How many they hear depends on timing, so
    // their counts are not checked.
    std::vector<SharedCounter> transient(kChurners);
    std::vector<std::thread> threads;
    for (int t = 0; t < kNotifiers; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                registry.changed(&observed, 1);
                registry.deferChanged(&observed, 2);
                registry.deliverDeferredChanges();
            }
        });
    for (int t = 0; t < kChurners; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                registry.addDependent(&observed, &transient[t]);
                registry.removeDependent(&observed, &transient[t]);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // A thread may find the object being notified by another and leave its change queued, so
    // changes can remain after the threads end. This pass runs with no other thread active and
    // delivers them.
    registry.deliverDeferredChanges();

    for (const SharedCounter* fixed : {&fixedFirst, &fixedSecond}) {
        // Immediate changes never merge, so each fixed dependent hears all 4 * 300 = 1200 of them.
        EXPECT_EQ(kNotifiers * kRounds, fixed->immediate.load());
        EXPECT_GE(fixed->deferred.load(), 1);
        // Equal deferred changes merge while queued, so anything from one delivery to 1200 is
        // right.
        EXPECT_LE(fixed->deferred.load(), kNotifiers * kRounds);
    }
    // Whatever the merging came to, each delivered change goes to both fixed dependents, so their
    // counts must agree.
    EXPECT_EQ(fixedFirst.deferred.load(), fixedSecond.deferred.load());
    registry.removeDependent(&observed, nullptr);
}

TEST_F(FDependenciesTest, ComponentObserversOfAFrameworkObjectHearItsChanges)
{
    FPlugDependencies* handler = FPlugDependencies::getInstance();
    Listener listener;
    // The handler sees a only as an FUnknown but has to recognise the framework object behind it,
    // so both registries end up speaking of the same a.
    FUnknown* face = static_cast<FUnknown*>(&a);
    ASSERT_EQ(0, handler->addDependent(face, &listener));

    a.changed(5);
    EXPECT_TRUE(registry.changed(&a, 6));  // only a component observer, and it counts
    // Observed only on the component side, a's deferred change is still queued.
    a.deferChanged(7);
    // Message 6 left no line because the registry does not call onChanged, and 7 is absent because
    // it was queued. Had only framework dependents counted, a would have seemed unobserved and its
    // onChanged would have run at once.
    EXPECT_EQ((Log{"a.onChanged:5"}), log);
    registry.deliverDeferredChanges();
    // The component side's deferChanged queues a framework object's change here.
    EXPECT_EQ(0, handler->deferChanged(face, 8));
    registry.deliverDeferredChanges(&a);
    EXPECT_EQ((Log{"a.onChanged:5", "a.onChanged:7", "a.onChanged:8"}), log);
    EXPECT_EQ((Heard{{face, 5}, {face, 6}, {face, 7}, {face, 8}}), listener.heard);

    // The component side's changed is the object's own: onChanged too.
    EXPECT_EQ(0, handler->changed(face, 9));
    EXPECT_EQ("a.onChanged:9", log.back());
    EXPECT_EQ(0, handler->removeDependent(face, &listener));
    // With the listener gone a has no observer on either side, so the answer turns false.
    EXPECT_FALSE(registry.changed(&a, 10));
}

TEST_F(FDependenciesTest, AComponentReachedThroughAnyInterfaceIsOneObject)
{
    FPlugDependencies* handler = FPlugDependencies::getInstance();
    Component component;
    Listener listener;
    ASSERT_EQ(0, handler->addDependent(component.first(), &listener));
    // The listener was registered through the first face and the change comes through the second.
    // Both lead to the same identity, and that identity, not the pointer passed in, is what the
    // listener receives.
    EXPECT_EQ(0, handler->changed(component.second(), 3));
    EXPECT_EQ((Heard{{component.first(), 3}}), listener.heard);
    EXPECT_EQ(1, component.references);  // looking up the identity keeps no reference
    EXPECT_EQ(0, handler->removeDependent(component.second(), &listener));
    handler->changed(component.first(), 4);
    EXPECT_EQ(1u, listener.heard.size());
}

TEST_F(FDependenciesTest, ComponentChangesAreDeferredMergedAndHeldUntilDelivered)
{
    FPlugDependencies* handler = FPlugDependencies::getInstance();
    Component observed;
    Component unobserved;
    Listener listener;
    ASSERT_EQ(0, handler->addDependent(observed.first(), &listener));
    EXPECT_EQ(0, handler->deferChanged(observed.second(), 4));
    EXPECT_EQ(0, handler->deferChanged(observed.first(), 4));
    EXPECT_EQ(0, handler->deferChanged(observed.first(), 5));
    EXPECT_EQ(0, handler->deferChanged(unobserved.first(), 4));  // nobody to tell: dropped
    // One reference of its own plus one for each queued change, 4 and 5. The second 4 merged and
    // took none, so the count is 3 and not 4.
    EXPECT_EQ(3, observed.references);
    EXPECT_EQ(1, unobserved.references);
    EXPECT_TRUE(listener.heard.empty());

    registry.deliverDeferredChanges();  // the framework pass ends with the component queue
    EXPECT_EQ((Heard{{observed.first(), 4}, {observed.first(), 5}}), listener.heard);
    // Delivery gives back the reference held by each queued change.
    EXPECT_EQ(1, observed.references);
    handler->removeDependent(observed.first(), &listener);
}

TEST_F(FDependenciesTest, RemovingAComponentsLastRegistrationDropsItsQueuedChanges)
{
    FPlugDependencies* handler = FPlugDependencies::getInstance();
    Component component;
    Listener listener;
    handler->addDependent(component.first(), &listener);
    // The same listener is registered twice on purpose; unlike in the framework registry, each
    // removal takes off one registration.
    handler->addDependent(component.first(), &listener);
    handler->deferChanged(component.first(), 4);
    EXPECT_EQ(2, component.references);

    handler->removeDependent(component.first(), &listener);  // one of two goes
    // One registration is left, so the queued change and the reference it holds both stay.
    EXPECT_EQ(2, component.references);
    handler->changed(component.first(), 1);
    EXPECT_EQ((Heard{{component.first(), 1}}), listener.heard);

    handler->removeDependent(component.first(), &listener);
    EXPECT_EQ(1, component.references);  // the queued change gave its reference back
    registry.deliverDeferredChanges();
    // Still only the immediate message 1: the deferred 4 went with the last registration and was
    // not delivered.
    EXPECT_EQ(1u, listener.heard.size());
}

TEST_F(FDependenciesTest, ComponentDependentRemovedDuringNotificationIsSkipped)
{
    FPlugDependencies* handler = FPlugDependencies::getInstance();
    Component component;
    Listener first;
    Listener second;
    handler->addDependent(component.first(), &first);
    handler->addDependent(component.first(), &second);
    // Same rule as in the framework registry: a listener removed before its turn is not called,
    // even though it was registered when the change began.
    first.onUpdate = [&] { handler->removeDependent(component.first(), &second); };
    handler->changed(component.first(), 1);
    EXPECT_EQ(1u, first.heard.size());
    EXPECT_TRUE(second.heard.empty());
    handler->removeDependent(component.first(), &first);
}

TEST_F(FDependenciesTest, UpdateHandlerAnswersOneWithoutAnIdentity)
{
    FPlugDependencies* handler = FPlugDependencies::getInstance();
    Faceless faceless;
    Component component;
    Listener listener;
    // Objects are keyed by their identity, so one that answers no query cannot be registered,
    // notified or queued. The calls below return 1 for that and for null arguments, while success
    // is 0.
    EXPECT_EQ(nullptr, FPlugDependencies::getIdentity(&faceless));
    EXPECT_EQ(1, handler->addDependent(&faceless, &listener));
    EXPECT_EQ(1, handler->addDependent(component.first(), nullptr));
    EXPECT_EQ(1, handler->addDependent(nullptr, &listener));
    EXPECT_EQ(1, handler->removeDependent(&faceless, &listener));
    EXPECT_EQ(1, handler->changed(nullptr, 1));
    EXPECT_EQ(1, handler->changed(&faceless, 1));
    EXPECT_EQ(1, handler->deferChanged(&faceless, 1));
    // The refused call with a null dependent must not have left an entry for the component behind.
    EXPECT_FALSE(handler->hasDependents(component.first()));
}

TEST_F(FDependenciesTest, UpdateHandlerIsOneUncountedInstanceUntilReleased)
{
    FPlugDependencies* handler = FPlugDependencies::getInstance();
    EXPECT_EQ(handler, FPlugDependencies::getInstance());
    EXPECT_EQ(handler, FPlugDependencies::existingInstance());
    void* face = nullptr;
    EXPECT_EQ(0, handler->queryInterface(IUpdateHandler::iid.bytes(), &face));
    EXPECT_EQ(static_cast<IUpdateHandler*>(handler), face);
    EXPECT_EQ(0, handler->queryInterface(FUnknown::iid.bytes(), &face));
    EXPECT_EQ(static_cast<IUpdateHandler*>(handler), face);
    // An interface the handler lacks also clears face, which still held the pointer from the query
    // before.
    EXPECT_EQ(-1, handler->queryInterface(IDependent::iid.bytes(), &face));
    EXPECT_EQ(nullptr, face);
    // References are not counted, so release cannot end the handler's life; only releaseInstance
    // does that, and the pointer must not be used afterwards.
    EXPECT_EQ(1, handler->addRef());
    EXPECT_EQ(1, handler->release());
    EXPECT_TRUE(FPlugDependencies::releaseInstance());
    // existingInstance only reports and does not create one, unlike getInstance, so it can show
    // that the handler is gone.
    EXPECT_EQ(nullptr, FPlugDependencies::existingInstance());
    // Without it the framework registry works alone.
    a.addDependent(&d1);
    a.deferChanged(1);
    registry.deliverDeferredChanges();
    EXPECT_EQ((Log{"d1:a:1", "a.onChanged:1"}), log);
}
