#pragma once

#include <signal.h>

namespace tw::platform {

// The orderly stop of a program. After installStopSignals, SIGINT and
// SIGTERM only raise a flag that the program's loop reads with
// stopRequested(), and a closed pipe no longer ends the process: the write
// fails instead. A thread that waits for other things can also wait for
// stopSignalDescriptor(), which becomes readable with each stop signal. The
// signals interrupt no wait of the program's threads or its libraries': a
// thread of their own takes them, and every other thread holds them back,
// those started later too, as they inherit the mask of the thread that
// installed them. Install once from main before other threads start; the
// rest may be called on any thread.
void installStopSignals();
bool stopRequested();
// -1 until installStopSignals ran. Read what it holds to wait again.
int stopSignalDescriptor();
// The flag is lowered again (tests run several stops in one process).
void clearStopRequest();
// The signal mask for a program this one spawns: the calling thread's,
// without the stop signals held back (a program started with fork gets
// them unblocked by itself).
void signalMaskForChildren(sigset_t& mask);

}  // namespace tw::platform
