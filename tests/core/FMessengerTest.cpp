#include "core/FMessenger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/FClassRegistry.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "WaitFor.h"

namespace {

using namespace std::chrono_literals;

// A receiver that writes "name:id" into a shared log and runs an optional
// hook; it answers its result from notify.
class Recorder : public CmObject
{
    CM_CLASS(Recorder, CmObject)

public:
    Recorder(std::vector<std::string>& sharedLog, const char* recorderName) : log(&sharedLog), name(recorderName) {}

    int32 notify(FMessage* message) override
    {
        log->push_back(name + ":" + message->getID());
        threads.push_back(std::this_thread::get_id());
        if (onMessage)
            onMessage(message);
        return result;
    }
    void update(CmObject*, int32) override { log->push_back(name + ":changed"); }

    std::vector<std::string>* log;
    std::string name;
    std::vector<std::thread::id> threads;
    std::function<void(FMessage*)> onMessage;
    int32 result = 0;
};

CmObject* Recorder::clone() const
{
    return new Recorder(*log, name.c_str());
}

// A component-style receiver: no framework object, only IMessageReceiver.
class ComponentReceiver : public IMessageReceiver
{
public:
    virtual ~ComponentReceiver() = default;
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        if (!IMessageReceiver::iid.equals(iid) && !FUnknown::iid.equals(iid))
            return -1;
        addRef();
        *obj = static_cast<IMessageReceiver*>(this);
        return 0;
    }
    int32 addRef() override { return ++count; }
    int32 release() override { return --count; }
    int32 notify(IMessage* message) override
    {
        ids.push_back(message->getID());
        return 0;
    }

    int32 count = 1;
    std::vector<std::string> ids;
};

// A message the test keeps a reference to, so it can watch the messenger
// take and drop the reference it was handed.
FMessage* watched(const char* id)
{
    auto* message = new FMessage(id);
    message->addRef();
    return message;
}

// Runs work on another thread and gives up (failing the whole program) when
// it does not finish: a deadlock must not hang the test run.
void finishesOrAbort(std::function<void()> work, const char* what)
{
    auto done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(tw::test::kNoProgress) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not finish: deadlock";
        std::_Exit(1);
    }
    done.get();
}

struct FMessengerTest : ::testing::Test
{
    // One pass of the main loop: deferred changes first, then messages.
    void mainLoopPass()
    {
        if (FDependencies* registry = FDependencies::instance())
            registry->deliverDeferredChanges();
        messenger.processMessages();
    }

    FMessenger messenger;
    std::vector<std::string> log;
    Recorder a{log, "a"};
    Recorder b{log, "b"};
};

}  // namespace

TEST_F(FMessengerTest, MainLoopDeliversDeferredChangesThenPostedMessagesInOrder)
{
    Recorder observed(log, "observed");
    ASSERT_TRUE(FDependencies::instance()->addDependent(&observed, &a));
    FMessage* first = watched("1");
    messenger.post(&a, first);
    messenger.post(&b, new FMessage("2"));
    messenger.post(&a, new FMessage("3"));
    observed.deferChanged(1);
    EXPECT_TRUE(messenger.hasPending(nullptr));
    EXPECT_EQ(first->getRefCount(), 2);  // the messenger holds the posted reference

    mainLoopPass();
    EXPECT_EQ(log, (std::vector<std::string>{"a:changed", "a:1", "b:2", "a:3"}));
    EXPECT_EQ(first->getRefCount(), 1);  // dropped after delivery
    EXPECT_FALSE(messenger.hasPending(nullptr));
    first->release();
    FDependencies::instance()->removeDependent(&observed, nullptr);
}

TEST_F(FMessengerTest, MessagesFromSeveralThreadsArriveInPostingOrderOnTheDeliveringThread)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 400;
    std::vector<int64> lastSequence(kThreads, -1);
    int outOfOrder = 0;
    a.onMessage = [&](FMessage* message) {
        int64& last = lastSequence[message->getIntAttr("thread")];
        outOfOrder += message->getIntAttr("sequence") != last + 1;
        last = message->getIntAttr("sequence");
    };
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i) {
                auto* message = new FMessage("Work");
                message->setIntAttr("thread", t);
                message->setIntAttr("sequence", i);
                messenger.post(&a, message);
            }
        });
    // The main loop runs while the threads post.
    const auto deadline = std::chrono::steady_clock::now() + tw::test::kNoProgress;
    while (log.size() < size_t(kThreads * kPerThread) && std::chrono::steady_clock::now() < deadline)
        mainLoopPass();
    for (std::thread& poster : posters)
        poster.join();

    EXPECT_EQ(log.size(), size_t(kThreads * kPerThread));
    EXPECT_EQ(outOfOrder, 0);
    for (int64 last : lastSequence)
        EXPECT_EQ(last, kPerThread - 1);
    for (std::thread::id thread : a.threads)
        ASSERT_EQ(thread, std::this_thread::get_id());
}

TEST_F(FMessengerTest, PostingNeverWaitsForARunningDelivery)
{
    bool postedMeanwhile = false;
    a.onMessage = [&](FMessage* message) {
        if (!message->is("Block"))
            return;
        // Another thread posts while this handler runs inside the pass.
        auto poster = std::async(std::launch::async, [&] { messenger.post(&b, new FMessage("Late")); });
        postedMeanwhile = poster.wait_for(tw::test::kNoProgress) == std::future_status::ready;
    };
    messenger.post(&a, new FMessage("Block"));
    messenger.processMessages();
    EXPECT_TRUE(postedMeanwhile);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Block"}));  // not in the running pass
    messenger.processMessages();
    EXPECT_EQ(log.back(), "b:Late");
}

TEST_F(FMessengerTest, AMessagePostedByAHandlerWaitsForTheNextPass)
{
    a.onMessage = [&](FMessage* message) {
        if (message->is("First"))
            messenger.post(&b, new FMessage("Second"));
    };
    messenger.post(&a, new FMessage("First"));
    messenger.processMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"a:First"}));
    messenger.processMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"a:First", "b:Second"}));
}

TEST_F(FMessengerTest, UniquePostingDropsOnlyTheSameIdForTheSameReceiver)
{
    messenger.post(&a, new FMessage("Redraw"), true);
    FMessage* duplicate = watched("Redraw");
    messenger.post(&a, duplicate, true);
    EXPECT_EQ(duplicate->getRefCount(), 1);  // released at once
    duplicate->release();
    messenger.post(&b, new FMessage("Redraw"), true);
    messenger.post(&a, new FMessage("Other"), true);
    messenger.post(&a, new FMessage("Redraw"), false);  // not unique: always queued
    messenger.processMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Redraw", "b:Redraw", "a:Other", "a:Redraw"}));
}

TEST_F(FMessengerTest, SkipSwallowsOneCallAndSuspendStopsDeliveryUntilCleared)
{
    messenger.post(&a, new FMessage("1"));
    messenger.skipNextProcessing();
    messenger.processMessages();
    EXPECT_TRUE(log.empty());
    messenger.processMessages();
    EXPECT_EQ(log.size(), 1u);

    EXPECT_FALSE(messenger.suspend(true));
    messenger.post(&a, new FMessage("2"));
    messenger.processMessages();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(messenger.suspend(false));
    messenger.processMessages();
    EXPECT_EQ(log.back(), "a:2");
}

TEST_F(FMessengerTest, RemovePendingDropsTheReceiversEntriesOrOnlyThoseWithTheFiltersId)
{
    FMessage* removed = watched("Tick");
    messenger.post(&a, removed);
    messenger.post(&a, new FMessage("Keep"));
    messenger.post(&b, new FMessage("Tick"));
    FMessage filter("Tick");
    messenger.removePending(&a, &filter);
    EXPECT_EQ(removed->getRefCount(), 1);
    removed->release();
    EXPECT_TRUE(messenger.hasPending(&a));
    EXPECT_TRUE(messenger.hasPending(&b));

    messenger.removePending(&b);
    EXPECT_FALSE(messenger.hasPending(&b));
    messenger.processMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Keep"}));
}

TEST_F(FMessengerTest, SendLeavesTheMessageWithTheCaller)
{
    a.result = 42;
    FMessage message("Now");
    EXPECT_EQ(messenger.send(&a, &message), 42);
    EXPECT_EQ(message.getRefCount(), 1);
    EXPECT_EQ(messenger.send(nullptr, &message), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Now"}));
}

TEST_F(FMessengerTest, AMessageForANullReceiverIsReleasedAtDelivery)
{
    FMessage* message = watched("Nobody");
    messenger.post(nullptr, message);
    messenger.processMessages();
    EXPECT_EQ(message->getRefCount(), 1);
    EXPECT_TRUE(log.empty());
    message->release();
}

TEST_F(FMessengerTest, NamedReceiversAreSentAndPostedToByName)
{
    a.result = 7;
    EXPECT_TRUE(messenger.registerReceiver("Mixer", &a));
    EXPECT_FALSE(messenger.registerReceiver("Mixer", &b));

    FMessage direct("Direct");
    EXPECT_EQ(messenger.sendByName("Mixer", &direct), 7);
    EXPECT_EQ(messenger.sendByName("Nobody", &direct), 0);
    EXPECT_EQ(direct.getRefCount(), 1);

    FMessage* lost = watched("Lost");
    messenger.postByName("Nobody", lost);
    EXPECT_EQ(lost->getRefCount(), 1);
    lost->release();

    messenger.postByName("Mixer", new FMessage("Queued"));
    messenger.processMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Direct", "a:Queued"}));

    // Unregistering drops what was pending for the receiver.
    messenger.postByName("Mixer", new FMessage("Never"));
    EXPECT_TRUE(messenger.unregisterReceiver("Mixer"));
    EXPECT_FALSE(messenger.unregisterReceiver("Mixer"));
    EXPECT_FALSE(messenger.hasPending(&a));
    EXPECT_TRUE(messenger.registerReceiver("Mixer", &b));
}

TEST_F(FMessengerTest, GroupsAreNumberedFromOneAndRenumberedOnRemoval)
{
    FMessage probe("Probe");
    EXPECT_FALSE(messenger.sendToGroup(1, &probe));  // no group ever created
    EXPECT_EQ(messenger.createGroup(), 1);
    EXPECT_EQ(messenger.createGroup(), 2);
    EXPECT_TRUE(messenger.addToGroup(2, &b));
    EXPECT_FALSE(messenger.addToGroup(3, &a));
    EXPECT_TRUE(messenger.sendToGroup(3, &probe));  // no such group, yet true

    EXPECT_TRUE(messenger.removeGroup(1));
    EXPECT_FALSE(messenger.removeGroup(2));
    EXPECT_TRUE(messenger.sendToGroup(1, &probe));  // the former group 2
    EXPECT_EQ(log, (std::vector<std::string>{"b:Probe"}));
    EXPECT_TRUE(messenger.removeFromGroup(1, &b));
    EXPECT_FALSE(messenger.removeFromGroup(1, &b));
}

TEST_F(FMessengerTest, BroadcastPostsAnOwnCloneToEachMemberAndReleasesTheMessage)
{
    const int32 group = messenger.createGroup();
    messenger.addToGroup(group, &a);
    messenger.addToGroup(group, &b);
    b.onMessage = [&](FMessage* message) { EXPECT_EQ(message->getIntAttr("n"), 5); };

    FMessage* message = watched("All");
    message->setIntAttr("n", 5);
    messenger.broadcast(group, message);
    EXPECT_EQ(message->getRefCount(), 1);
    messenger.processMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"a:All", "b:All"}));

    FMessage* unknown = watched("Unknown");
    messenger.broadcast(group + 1, unknown);
    EXPECT_EQ(unknown->getRefCount(), 1);
    EXPECT_FALSE(messenger.hasPending(nullptr));
    message->release();
    unknown->release();
}

TEST_F(FMessengerTest, AReceiverMayLeaveItsGroupWhileTheGroupIsSentTo)
{
    const int32 group = messenger.createGroup();
    messenger.addToGroup(group, &a);
    messenger.addToGroup(group, &b);
    a.onMessage = [&](FMessage*) { messenger.removeFromGroup(group, &a); };
    FMessage message("Leave");
    EXPECT_TRUE(messenger.sendToGroup(group, &message));
    EXPECT_EQ(log, (std::vector<std::string>{"a:Leave", "b:Leave"}));
}

TEST_F(FMessengerTest, UnregisteringWhileAHandlerUsesTheRegistryDoesNotDeadlock)
{
    messenger.registerReceiver("Target", &a);
    std::promise<void> handlerRunning;
    bool unregistered = false;
    b.onMessage = [&](FMessage*) {
        handlerRunning.set_value();
        // Give the other thread time to start unregistering, then use the
        // registry from inside the delivery.
        std::this_thread::sleep_for(100ms);
        messenger.postByName("Target", new FMessage("FromHandler"));
    };
    messenger.post(&b, new FMessage("Go"));
    std::thread unregistering([&] {
        handlerRunning.get_future().wait();
        unregistered = messenger.unregisterReceiver("Target");
    });
    finishesOrAbort([&] { messenger.processMessages(); }, "delivery");
    finishesOrAbort([&] { unregistering.join(); }, "unregistering");

    EXPECT_TRUE(unregistered);
    messenger.processMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"b:Go"}));  // nothing more for a
}

TEST_F(FMessengerTest, ComponentsPostAndReceiveThroughTheInterfaces)
{
    void* face = nullptr;
    ASSERT_EQ(messenger.queryInterface(IMessenger::iid.bytes(), &face), 0);
    auto* imessenger = static_cast<IMessenger*>(face);
    ComponentReceiver component;

    auto* message = new FMessage("ToComponent");
    imessenger->postMessage(&component, static_cast<IMessage*>(message));
    EXPECT_TRUE(imessenger->hasMessages(&component));
    messenger.processMessages();
    EXPECT_EQ(component.ids, (std::vector<std::string>{"ToComponent"}));
    EXPECT_EQ(component.count, 1);  // the receiver face was given back

    imessenger->postMessage(&component, static_cast<IMessage*>(new FMessage("Dropped")));
    FMessage filter("Dropped");
    imessenger->removeMessages(&component, static_cast<IMessage*>(&filter));
    EXPECT_FALSE(imessenger->hasMessages(&component));
    imessenger->release();
}

TEST(FMessengerGlobalTest, TheGlobalMessengerCountsNothingAndOthersCountAsObjects)
{
    FMessenger* global = FMessenger::instance();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->addRef(), 1);
    EXPECT_EQ(global->addRef(), 1);
    EXPECT_EQ(global->release(), 1);

    CmObject* made = FClassRegistry::instance()->createInstance("FMessenger");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->addRef(), 2);
    made->release();
    made->release();  // frees it
}

TEST(FReceiverTest, IdsStartAtOneThousandAndAGivenBackIdComesFirst)
{
    auto* first = new FReceiver;
    FReceiver second(&second);
    EXPECT_EQ(first->getId(), 1000);
    EXPECT_EQ(second.getId(), 1001);
    EXPECT_EQ(second.getTarget(), &second);
    EXPECT_LT(first->compare(&second), 0);
    first->release();

    CmObject* copy = second.clone();
    EXPECT_EQ(static_cast<FReceiver*>(copy)->getId(), 1000);
    EXPECT_EQ(static_cast<FReceiver*>(copy)->getTarget(), &second);
    copy->release();
}
