#pragma once

namespace tw::platform {

// The orderly stop of a program. After installStopSignals, SIGINT and
// SIGTERM only raise a flag that the program's loop reads with
// stopRequested() (a blocking call they interrupt returns early), and a
// closed pipe no longer ends the process: the write fails instead. A thread
// that waits for other things can also wait for stopSignalDescriptor(),
// which becomes readable with each stop signal. Install once from main
// before other threads start; the rest may be called on any thread.
void installStopSignals();
bool stopRequested();
// -1 until installStopSignals ran. Read what it holds to wait again.
int stopSignalDescriptor();
// The flag is lowered again (tests run several stops in one process).
void clearStopRequest();

}  // namespace tw::platform
