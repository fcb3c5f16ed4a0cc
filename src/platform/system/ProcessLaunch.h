#pragma once
#include <string>
#include <vector>

#include "core/FTypes.h"

namespace tw::platform {

// Starts other programs: arguments[0] is the program (a path, or a name
// looked up on PATH when searchPath is set) and every element goes to it as
// one argument, never through a shell, so no character of a path or URL can
// change what runs. The call returns at once; the child is reaped on a
// thread of its own. Every launch is recorded (argument vectors, in order)
// so tests can see what would have run; with the dry run on, launches are
// recorded and succeed without starting anything (process id 0). Any thread.

// True when the program started; processId receives its id (0 in a dry run).
bool launchProcess(const std::vector<std::string>& arguments, bool searchPath, int32& processId);
// True while a process this layer started has not ended.
bool isProcessRunning(int32 processId);

void setLaunchDryRun(bool dryRun);
std::vector<std::vector<std::string>> getLaunchRecord();
void clearLaunchRecord();

}  // namespace tw::platform
