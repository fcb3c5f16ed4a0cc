// A JACK client's callbacks reach their owner until its context is retired,
// and retiring waits only for the callbacks in flight: also when libjack ends
// the thread of one in the middle of it (pthread_exit, as it ends the thread
// of a client whose server went), which unwinds the callback.
#include "platform/jack/JackCallbackContext.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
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
