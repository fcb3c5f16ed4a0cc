#include "core/FNotifiyInThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "WaitFor.h"

namespace {

struct Heard
{
    std::string id;
    int64 threadId;
    bool onMainThread;
};

// Notes every message with the thread it arrived on.
class RecordingTarget : public CmObject
{
public:
    explicit RecordingTarget(std::atomic<bool>* destroyed = nullptr) : destroyed(destroyed) {}
    ~RecordingTarget() override
    {
        if (destroyed)
            *destroyed = true;
    }

    int32 notify(FMessage* message) override
    {
        std::lock_guard<std::mutex> hold(mutex);
        heard.push_back({message->getID(), message->getIntAttr("id"), std::this_thread::get_id() == mainThread});
        if (onEntry && message->is("threadEntry"))
            onEntry(*this);
        return 0;
    }
    std::vector<Heard> snapshot()
    {
        std::lock_guard<std::mutex> hold(mutex);
        return heard;
    }
    int count(const char* id)
    {
        int n = 0;
        for (const auto& h : snapshot())
            n += h.id == id;
        return n;
    }

    std::function<void(RecordingTarget&)> onEntry;
    std::thread::id mainThread = std::this_thread::get_id();

private:
    std::mutex mutex;
    std::vector<Heard> heard;
    std::atomic<bool>* destroyed;
};

// Delivers posted messages on this (the main) thread until the condition holds.
bool pumpUntil(const std::function<bool()>& done)
{
    return tw::test::waitUntil(
        [&] {
            FMessenger::instance()->processMessages();
            return done();
        },
        tw::test::kNoProgress, std::chrono::milliseconds(1));
}

}  // namespace

TEST(FNotifiyInThreadTest, WorkRunsOnItsThreadAndTheEndIsHeardOnTheMainThread)
{
    ASSERT_NE(nullptr, FMessenger::instance());
    auto* target = new RecordingTarget;
    for (int32 id = 1; id <= 3; ++id)
        new FNotifiyInThread(target, "worker", id, false);
    ASSERT_TRUE(pumpUntil([&] { return target->count("threadFinished") == 3; }));

    std::set<int64> entries;
    std::set<int64> finished;
    for (const Heard& h : target->snapshot()) {
        if (h.id == "threadEntry") {
            EXPECT_FALSE(h.onMainThread);
            entries.insert(h.threadId);
        } else {
            EXPECT_EQ("threadFinished", h.id);
            EXPECT_TRUE(h.onMainThread);
            finished.insert(h.threadId);
        }
    }
    EXPECT_EQ((std::set<int64>{1, 2, 3}), entries);
    EXPECT_EQ((std::set<int64>{1, 2, 3}), finished);
    // Each thread gave back its hold on the target.
    ASSERT_TRUE(pumpUntil([&] { return target->getRefCount() == 1; }));
    target->release();
}

TEST(FNotifiyInThreadTest, ASuspendedThreadWaitsForStartAndKeepsItsTargetAlive)
{
    std::atomic<bool> destroyed{false};
    auto* target = new RecordingTarget(&destroyed);
    auto* thread = new FNotifiyInThread(target, "suspended", 7, true);
    EXPECT_STREQ("suspended", thread->getName());
    EXPECT_TRUE(thread->isA("FNotifiyInThread"));
    EXPECT_TRUE(thread->isKindOf("CmObject"));
    // The creator lets go of the target before the thread ever ran: the
    // thread's hold keeps it alive for the work.
    target->release();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(0, target->count("threadEntry"));

    thread->addRef();  // to join it below
    thread->start();
    ASSERT_TRUE(thread->join(int(tw::test::kNoProgress.count())));
    thread->release();
    EXPECT_TRUE(destroyed) << "the last hold went with the end of the work";
    FMessenger::instance()->processMessages();  // nothing may be delivered to the dead target
}

TEST(FNotifiyInThreadTest, ATargetReleasedDuringItsWorkHearsNoEnd)
{
    std::atomic<bool> destroyed{false};
    std::atomic<bool> workDone{false};
    auto* target = new RecordingTarget(&destroyed);
    target->onEntry = [&](RecordingTarget& self) {
        self.release();  // the creator's reference, the last one outside
        workDone = true;
    };
    new FNotifiyInThread(target, "", 9, false);
    for (int i = 0; i < 5000 && !destroyed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(workDone);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(FMessenger::instance()->hasPending(target));
}

TEST(FNotifiyInThreadTest, AnUnstartedThreadObjectHandsItsTargetBack)
{
    auto* target = new RecordingTarget;
    auto* thread = new FNotifiyInThread(target, "never", 1, true);
    EXPECT_EQ(2, target->getRefCount());
    auto* copy = static_cast<FNotifiyInThread*>(thread->clone());
    EXPECT_EQ(3, target->getRefCount());
    EXPECT_EQ(1, copy->getId());
    copy->release();
    thread->release();
    EXPECT_EQ(1, target->getRefCount());
    target->release();
}
