#include "platform/system/StopSignals.h"

#include <fcntl.h>
#include <pthread.h>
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

sigset_t stopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// The one thread that takes the stop signals: it waits for them for the
// rest of the process, and the handler runs on it.
void* takeStopSignals(void*)
{
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    for (;;)
        ::pause();
}

// A program started with fork (and exec) begins without the stop signals
// held back, as it would from a process that did not hold them.
void unblockInChild()
{
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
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
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // The kernel hands a signal sent to the process to any thread that does
    // not hold it back, and the call that thread waits in returns early: a
    // library's thread may take that for a failure (libjack takes an
    // interrupted read of its server's socket for the server's end). So the
    // stop signals are taken by a thread of their own, and every other one
    // holds them back: this one, and every thread started from now on (the
    // program's and its libraries'), which inherits its mask.
    static bool installed = false;
    if (installed)
        return;
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    pthread_t taker;
    if (pthread_create(&taker, nullptr, takeStopSignals, nullptr) != 0) {
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);  // the calling thread takes them, as before
        return;
    }
    pthread_detach(taker);
    pthread_atfork(nullptr, nullptr, unblockInChild);
    installed = true;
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

void signalMaskForChildren(sigset_t& mask)
{
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    sigdelset(&mask, SIGINT);
    sigdelset(&mask, SIGTERM);
}

}  // namespace tw::platform
