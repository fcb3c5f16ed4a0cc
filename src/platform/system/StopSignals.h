#pragma once

namespace tw::platform {

// The orderly stop of a command-line program. After installStopSignals,
// SIGINT and SIGTERM only raise a flag that the program's loop reads with
// stopRequested() (a blocking call they interrupt returns early), and a
// closed pipe no longer ends the process: the write fails instead. Install
// once from main before other threads start; stopRequested may be read on
// any thread.
void installStopSignals();
bool stopRequested();

}  // namespace tw::platform
