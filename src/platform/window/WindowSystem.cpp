// The choice of the window backend.
#include "platform/window/WindowSystem.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <mutex>
#include <string>

#include "platform/window/WindowInternals.h"

namespace tw::platform {

namespace {

// Keeps the process's window backend in one atomic pointer that stays null until a backend is
// picked. windowBackend() reads it on each call and goes through chooseOnce() while it is null,
// whereas useWindowBackend() stores into it directly, so a backend set before first use skips the
// look at the environment.
std::atomic<WindowBackend*>& currentBackend()
{
    static std::atomic<WindowBackend*> current{nullptr};
    return current;
}

bool wantsDisplay()
{
    const char* platform = std::getenv("TONEWRIGHT_PLATFORM");
    if (platform != nullptr && std::strcmp(platform, "headless") == 0)
        return false;
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as unset.
    return display != nullptr && display[0] != 0;
}

WindowBackend* chooseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WindowBackend* chosen = &headlessWindowBackend();
        if (wantsDisplay())
        {
            if (WindowBackend* x11 = x11WindowBackend())
                chosen = x11;
            else
                std::fprintf(stderr, "tonewright: the display cannot be reached; windows stay off screen\n");
        }
        WindowBackend* expected = nullptr;
        // Replaces only null, so a backend that useWindowBackend() stored meanwhile stays; the
        // load below returns whichever is in place.
        currentBackend().compare_exchange_strong(expected, chosen);
    });
    return currentBackend().load();
}

constexpr const char* kDefaultProgramClassName = "ToneWright";

std::string& storedProgramClassName()
{
    static std::string name = kDefaultProgramClassName;
    return name;
}

}  // namespace

WindowBackendKind selectedWindowBackend()
{
    // Asking makes the choice if none was made yet.
    return &windowBackend() == &headlessWindowBackend() ? WindowBackendKind::Headless : WindowBackendKind::X11;
}

bool useWindowBackend(WindowBackendKind kind)
{
    WindowBackend* wanted = &headlessWindowBackend();
    if (kind == WindowBackendKind::X11)
    {
        wanted = x11WindowBackend();
        if (wanted == nullptr)
            return false;
    }
    currentBackend().store(wanted);
    return true;
}

void setProgramClassName(const std::string& name)
{
    // An empty name brings the default back.
    storedProgramClassName() = name.empty() ? std::string(kDefaultProgramClassName) : name;
}

const std::string& programClassName()
{
    return storedProgramClassName();
}

WindowBackend& windowBackend()
{
    WindowBackend* backend = currentBackend().load(std::memory_order_acquire);
    return backend != nullptr ? *backend : *chooseOnce();
}

void WindowBackend::waitForPost(int64 deadline, Mutex& lock, Condition& posted)
{
    if (deadline < 0)
    {
        posted.wait(lock);
        return;
    }
    const int64 remaining = deadline - nowNanoseconds();
    if (remaining <= 0)
        return;
    // Rounds up, so 1 ns left waits 1 ms and 1000001 ns waits 2; rounding down would give waits of
    // 0 ms and a caller spinning until the deadline. The cap of 2^30 ms (about 12 days) keeps the
    // value within int32, and ending early there is allowed by wait's contract.
    const auto ms = int32(std::min<int64>((remaining + 999999) / 1000000, 1 << 30));
    posted.waitUntilDeadline(lock, Deadline::afterMilliseconds(ms));
}

}  // namespace tw::platform
