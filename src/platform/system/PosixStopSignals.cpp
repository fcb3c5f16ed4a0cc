#include "platform/system/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace tw::platform {

namespace {

volatile sig_atomic_t gStop = 0;
// The self-pipe a signal writes to; read by whoever waits for it.
int gWakeRead = -1;
int gWakeWrite = -1;

void onStopSignal(int)
{
    gStop = 1;
    if (gWakeWrite >= 0) {
        const char byte = 1;
        // write is safe in a signal handler; a full pipe already wakes.
        [[maybe_unused]] const ssize_t ignored = ::write(gWakeWrite, &byte, 1);
    }
}

}  // namespace

void installStopSignals()
{
    if (gWakeRead < 0) {
        int wake[2];
        if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
            gWakeRead = wake[0];
            gWakeWrite = wake[1];
        }
    }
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

int stopSignalDescriptor()
{
    return gWakeRead;
}

void clearStopRequest()
{
    gStop = 0;
}

}  // namespace tw::platform
