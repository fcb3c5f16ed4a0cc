// The user's attention: recorded for every backend; the display server's
// own mark is set by its backend.
#include "platform/window/UserAttention.h"

#include <atomic>

#include "platform/window/WindowInternals.h"

namespace tw::platform {

namespace {
std::atomic<bool> requested{false};
std::atomic<uint32_t> requests{0};
}  // namespace

void requestUserAttention(bool on)
{
    const bool was = requested.exchange(on);
    if (on && !was)
        requests.fetch_add(1);
    if (on != was)
        windowBackend().requestAttention(on);
}

bool isUserAttentionRequested()
{
    return requested.load();
}

uint32_t countUserAttentionRequests()
{
    return requests.load();
}

void resetUserAttention()
{
    requested.store(false);
    requests.store(0);
}

}  // namespace tw::platform
