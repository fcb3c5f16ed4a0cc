// A JACK client's callbacks reach their owner until its context is retired,
// and retiring waits only for the callbacks in flight: also when libjack ends
// the thread of one in the middle of it (pthread_exit, as it ends the thread
// of a client whose server went), which unwinds the callback. A thread that
// libjack cancels while a callback runs (jackd's libjack cancels the process
// thread of a client that leaves the graph, asynchronously, wherever it is)
// ends only once the callback has returned.
#include "platform/jack/JackCallbackContext.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "WaitFor.h"

namespace {

using tw::platform::JackCallbackContext;

struct Owner
{
    std::atomic<int> calls{0};
};

void* callAndEndTheThread(void* data)
{
    JackCallbackContext::call<Owner>(data, [](Owner& owner, jack_client_t*) {
        owner.calls.fetch_add(1);
        pthread_exit(nullptr);
    });
    return nullptr;
}

struct Spinner
{
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
};

// Spins for a moment in code that cannot throw, as any destructor or
// real-time path of ours runs: a cancellation that unwinds from in here ends
// the whole process.
void spinAMoment(Spinner& spinner) noexcept
{
    spinner.inside.store(true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
    }
    spinner.finished.store(true);
}

void* callAsCancellableAsLibjacksProcessThread(void* data)
{
    pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, nullptr);
    JackCallbackContext::call<Spinner>(data, [](Spinner& spinner, jack_client_t*) { spinAMoment(spinner); });
    // A cancellation asked for during the callback ends the thread as it
    // returns: it never gets here.
    return data;
}

TEST(JackCallbackContext, AThreadCancelledInTheMiddleOfACallbackEndsOnlyOnceTheCallbackReturned)
{
    Spinner spinner;
    JackCallbackContext context(&spinner, nullptr);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, &callAsCancellableAsLibjacksProcessThread, &context), 0);
    while (!spinner.inside.load())
        std::this_thread::yield();
    ASSERT_EQ(pthread_cancel(thread), 0);
    void* result = nullptr;
    ASSERT_EQ(pthread_join(thread, &result), 0);
    EXPECT_TRUE(spinner.finished.load()) << "the callback was cut short";
    EXPECT_NE(result, static_cast<void*>(&context)) << "the cancellation was lost";
    // Counted out: retiring does not wait.
    context.retire();
}

TEST(JackCallbackContext, ACallbackWhoseThreadEndsInItDoesNotHoldRetiring)
{
    Owner owner;
    // Left to the process when retiring hangs: the thread still uses it.
    auto* context = new JackCallbackContext(&owner, nullptr);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, &callAndEndTheThread, context), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    EXPECT_EQ(owner.calls.load(), 1);

    std::atomic<bool> retired{false};
    std::thread retiring([&] {
        context->retire();
        retired.store(true);
    });
    if (!tw::test::waitUntil([&] { return retired.load(); })) {
        retiring.detach();
        FAIL() << "retiring waits for a callback whose thread ended";
    }
    retiring.join();

    // Retired: a callback no longer reaches the owner.
    JackCallbackContext::call<Owner>(context, [](Owner& reached, jack_client_t*) { reached.calls.fetch_add(1); });
    EXPECT_EQ(owner.calls.load(), 1);
    delete context;
}

}  // namespace
