#include "platform/system/StopSignals.h"

#include <signal.h>

namespace tw::platform {

namespace {

volatile sig_atomic_t gStop = 0;

void onStopSignal(int)
{
    gStop = 1;
}

}  // namespace

void installStopSignals()
{
    // No SA_RESTART: a wait in progress returns, so the loop sees the flag.
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

bool stopRequested()
{
    return gStop != 0;
}

}  // namespace tw::platform
