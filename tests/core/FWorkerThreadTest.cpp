#include "core/FPreferWorkerThread.h"
#include "core/FSemaphore.h"
#include "core/FWorkerThread.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The threads this process has now.
size_t threadCount()
{
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return error ? 0 : size_t(std::distance(tasks, std::filesystem::directory_iterator()));
}

// The events of every job, in the order they happened.
class Journal
{
public:
    void note(const std::string& event)
    {
        std::lock_guard<std::mutex> hold(mutex);
        events.push_back(event);
    }
    std::vector<std::string> snapshot()
    {
        std::lock_guard<std::mutex> hold(mutex);
        return events;
    }
    int count(const std::string& event)
    {
        int n = 0;
        for (const auto& e : snapshot())
            n += e == event;
        return n;
    }
    // Waits (bounded) until the event has been noted.
    bool waitFor(const std::string& event)
    {
        return tw::test::waitUntil([&] { return count(event) > 0; }, tw::test::kNoProgress,
                                   std::chrono::milliseconds(1));
    }

private:
    std::mutex mutex;
    std::vector<std::string> events;
};

// A job that notes perform/cancel/destroy; a held job blocks in perform until
// released (cancel releases it unless it ignores cancels).
class Job : public FWorkClass
{
public:
    Job(Journal& journal, std::string name, bool held = false, bool ignoresCancel = false)
        : journal(journal), name(std::move(name)), gate(held ? 0 : 1), ignoresCancel(ignoresCancel)
    {
    }
    void perform(void*) override
    {
        journal.note("perform " + name);
        gate.wait(-1);
        journal.note("done " + name);
    }
    void destroy() override
    {
        journal.note("destroy " + name);
        delete this;
    }
    void cancel() override
    {
        journal.note("cancel " + name);
        if (!ignoresCancel)
            gate.signal(1);
    }
    void release() { gate.signal(1); }

private:
    Journal& journal;
    std::string name;
    FSemaphore gate;
    bool ignoresCancel;
};

class QuickWorker : public FWorkerThread
{
public:
    QuickWorker() : FWorkerThread("Quick", 2) { terminateTimeoutMs = 50; }
};

class QuickPreferWorker : public FPreferWorkerThread
{
public:
    QuickPreferWorker() : FPreferWorkerThread("Quick") { terminateTimeoutMs = 50; }
};

using Events = std::vector<std::string>;

}  // namespace

TEST(FWorkerThreadTest, RunsJobsInOrderAndAddJobFirstJumpsTheQueue)
{
    Journal journal;
    auto* worker = new FWorkerThread("Name Server", 0);
    EXPECT_STREQ("Name Server", worker->getName());
    EXPECT_FALSE(worker->isStarted()) << "the thread starts with the first job";
    auto* a = new Job(journal, "A", true);
    worker->addJob(a, nullptr);
    EXPECT_TRUE(worker->isStarted());
    worker->addJob(new Job(journal, "B"), nullptr);
    ASSERT_TRUE(journal.waitFor("perform A"));
    worker->addJobFirst(new Job(journal, "C"), nullptr);
    worker->addJob(new Job(journal, "D"), nullptr);
    a->release();
    ASSERT_TRUE(journal.waitFor("destroy D"));
    worker->terminate();
    EXPECT_EQ((Events{"perform A", "done A", "destroy A", "perform C", "done C", "destroy C", "perform B", "done B",
                  "destroy B", "perform D", "done D", "destroy D"}),
        journal.snapshot());
}

TEST(FWorkerThreadTest, ATerminatedUnusedWorkerNeverStartsAThread)
{
    auto* worker = new FWorkerThread("Idle", 2);
    worker->terminate();  // LeakSanitizer and ASan watch the deletion
}

TEST(FWorkerThreadTest, PauseTakesEffectAfterTheRunningJob)
{
    Journal journal;
    auto* worker = new FWorkerThread("Paused", 2);
    auto* a = new Job(journal, "A", true);
    worker->addJob(a, nullptr);
    ASSERT_TRUE(journal.waitFor("perform A"));
    worker->pause();
    worker->addJob(new Job(journal, "B"), nullptr);
    a->release();
    ASSERT_TRUE(journal.waitFor("destroy A"));
    pause(30);
    EXPECT_EQ(0, journal.count("perform B"));
    worker->resume();
    EXPECT_TRUE(journal.waitFor("destroy B"));
    worker->terminate();
}

TEST(FWorkerThreadTest, TerminateDiscardsQueuedJobsAndCancelsTheRunningOne)
{
    Journal journal;
    auto* worker = new FWorkerThread("Ending", 2);
    worker->addJob(new Job(journal, "R", true), nullptr);
    ASSERT_TRUE(journal.waitFor("perform R"));
    for (const char* name : {"1", "2", "3", "4", "5"})
        worker->addJob(new Job(journal, name), nullptr);
    worker->terminate();
    const Events events = journal.snapshot();
    for (const char* name : {"1", "2", "3", "4", "5"}) {
        EXPECT_EQ(1, journal.count(std::string("cancel ") + name));
        EXPECT_EQ(1, journal.count(std::string("destroy ") + name));
        EXPECT_EQ(0, journal.count(std::string("perform ") + name));
    }
    // The running job hears cancel first, finishes, and only then goes.
    EXPECT_EQ("cancel R", events[1]);
    EXPECT_EQ(1, journal.count("destroy R"));
    EXPECT_EQ("destroy R", events.back());
    EXPECT_EQ(1, journal.count("done R"));
}

TEST(FWorkerThreadTest, AJobThatOutlastsTerminateIsDestroyedOnceAfterItRan)
{
    Journal journal;
    const size_t threadsBefore = threadCount();
    auto* worker = new QuickWorker;
    auto* stubborn = new Job(journal, "S", true, true);
    worker->addJob(stubborn, nullptr);
    ASSERT_TRUE(journal.waitFor("perform S"));
    worker->terminate();  // gives up waiting; the worker is the thread's to delete now
    EXPECT_EQ(1, journal.count("cancel S"));
    EXPECT_EQ(0, journal.count("destroy S")) << "destroyed under its running perform";
    stubborn->release();
    ASSERT_TRUE(journal.waitFor("destroy S"));
    // The thread deletes the worker and ends before the leak check.
    EXPECT_TRUE(tw::test::waitUntil([&] { return threadCount() <= threadsBefore; }));
    EXPECT_EQ((Events{"perform S", "cancel S", "done S", "destroy S"}), journal.snapshot());
}

TEST(FWorkerThreadTest, CancelCurrentJobEitherDiscardsOrRunsItAgain)
{
    struct Case
    {
        bool discard;
        int performs;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 2}}) {
        Journal journal;
        auto* worker = new FWorkerThread("Cancel", 2);
        auto* job = new Job(journal, "J", true);
        worker->addJob(job, nullptr);
        ASSERT_TRUE(journal.waitFor("perform J"));
        worker->cancelCurrentJob(c.discard);  // the cancel releases the held perform once
        if (!c.discard) {
            for (int i = 0; i < 5000 && journal.count("perform J") < 2; ++i)
                pause(1);
            job->release();
        }
        ASSERT_TRUE(journal.waitFor("destroy J"));
        worker->terminate();
        EXPECT_EQ(c.performs, journal.count("perform J")) << "discard " << c.discard;
        EXPECT_EQ(1, journal.count("destroy J"));
    }
}

TEST(FPreferWorkerThreadTest, OneQueuedJobPerKeyAndPreferMovesItFirst)
{
    Journal journal;
    auto* worker = new FPreferWorkerThread("Prefer");
    auto* keyA = new CmObject;
    auto* keyB = new CmObject;
    auto* keyC = new CmObject;
    auto* running = new Job(journal, "run", true);
    EXPECT_TRUE(worker->addJob(running, keyA, nullptr));
    ASSERT_TRUE(journal.waitFor("perform run"));
    EXPECT_EQ(0, worker->getPriority()) << "runs at the lowest level";
    EXPECT_EQ((tw::platform::Scheduling{tw::platform::SchedulingPolicy::TimeSharing, 15}),
        worker->getRequestedScheduling());

    EXPECT_TRUE(worker->addJob(new Job(journal, "A"), keyA, nullptr)) << "the running key is not queued";
    auto* refused = new Job(journal, "A2");
    EXPECT_FALSE(worker->addJob(refused, keyA, nullptr));
    delete refused;  // still the caller's
    EXPECT_TRUE(worker->addJob(new Job(journal, "plain"), nullptr));
    EXPECT_TRUE(worker->addJob(new Job(journal, "B"), keyB, nullptr));
    EXPECT_TRUE(worker->addJob(new Job(journal, "C"), keyC, nullptr));
    EXPECT_EQ(3, keyA->getRefCount());  // ours, the running job's and the queued job's

    EXPECT_TRUE(worker->prefer(keyC));
    EXPECT_TRUE(worker->prefer(keyA)) << "the running job's key";
    auto* unknown = new CmObject;
    EXPECT_FALSE(worker->prefer(unknown));
    unknown->release();

    running->release();
    ASSERT_TRUE(journal.waitFor("destroy B"));
    worker->terminate();
    std::vector<std::string> performed;
    for (const auto& e : journal.snapshot())
        if (e.rfind("perform ", 0) == 0)
            performed.push_back(e.substr(8));
    EXPECT_EQ((Events{"run", "C", "A", "plain", "B"}), performed);
    for (CmObject* key : {keyA, keyB, keyC}) {
        EXPECT_EQ(1, key->getRefCount()) << "each key released exactly once";
        key->release();
    }
}

TEST(FPreferWorkerThreadTest, DiscardedJobsReleaseTheirKeysAndPauseHolds)
{
    Journal journal;
    const size_t threadsBefore = threadCount();
    auto* worker = new QuickPreferWorker;
    auto* key = new CmObject;
    auto* first = new Job(journal, "first", true);
    worker->addJob(first, nullptr);
    ASSERT_TRUE(journal.waitFor("perform first"));
    worker->pause();  // cancels the running job, which then finishes
    worker->addJob(new Job(journal, "later"), key, nullptr);
    ASSERT_TRUE(journal.waitFor("destroy first"));
    pause(30);
    EXPECT_EQ(0, journal.count("perform later"));
    EXPECT_EQ(2, key->getRefCount());

    worker->removeAllJobs();
    EXPECT_EQ(1, journal.count("cancel later"));
    EXPECT_EQ(1, journal.count("destroy later"));
    EXPECT_EQ(1, key->getRefCount());

    EXPECT_TRUE(worker->addJob(new Job(journal, "again"), key, nullptr));
    ASSERT_TRUE(journal.waitFor("destroy again")) << "removeAllJobs also resumes";
    // The worker lets go of the key just after the job is destroyed.
    tw::test::waitUntil([&] { return key->getRefCount() == 1; });
    EXPECT_EQ(1, key->getRefCount());

    auto* stubborn = new Job(journal, "stubborn", true, true);
    worker->addJob(stubborn, key, nullptr);
    ASSERT_TRUE(journal.waitFor("perform stubborn"));
    worker->terminate();
    EXPECT_EQ(0, journal.count("destroy stubborn"));
    stubborn->release();
    ASSERT_TRUE(journal.waitFor("destroy stubborn"));
    tw::test::waitUntil([&] { return key->getRefCount() == 1; });
    EXPECT_EQ(1, key->getRefCount());
    // The thread deletes the worker and ends before the leak check.
    EXPECT_TRUE(tw::test::waitUntil([&] { return threadCount() <= threadsBefore; }));
    key->release();
}
