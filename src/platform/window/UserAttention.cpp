// The user's attention: recorded for every backend; the display server's
// own mark is set by its backend.
#include "platform/window/UserAttention.h"

#include <atomic>

namespace tw::platform {

namespace {
std::atomic<bool> requested{false};
std::atomic<uint32_t> requests{0};
}  // namespace

void requestUserAttention(bool on)
{
    // TODO: the X11 backend sets _NET_WM_STATE_DEMANDS_ATTENTION on the
    // application's windows.
    if (on && !requested.load())
        requests.fetch_add(1);
    requested.store(on);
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
