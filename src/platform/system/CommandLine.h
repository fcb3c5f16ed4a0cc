#pragma once
#include <string>
#include <vector>

namespace tw::platform {

// The program's command line as main received it. A program hands it over
// before it makes its application object; only then does the platform
// start-up treat the process as an application started by the user (its
// arguments become documents to open, a second start is handed to the
// first). Tests that make controllers in-process never hand one over.
// Main thread, before other threads start.
void setCommandLine(int argc, const char* const* argv);
bool hasCommandLine();
// The arguments after the program's name.
const std::vector<std::string>& commandLineArguments();
// Forgets the command line (tests).
void clearCommandLine();

}  // namespace tw::platform
