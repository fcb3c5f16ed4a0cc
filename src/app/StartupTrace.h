#pragma once
#include <string>

namespace tw::app {

// The player's account of its start-up and shut-down, one line a step,
// appended to the file that TONEWRIGHT_TRACE names (nothing without it):
// how a run went, readable by whoever started it. With TONEWRIGHT_TRACE_CLOCK
// set, each line starts with the monotonic clock in nanoseconds and a space.
// Main thread.
void trace(const std::string& line);

// A message with one "%s" filled in (the texts are translated, so the
// argument's place is the translation's).
std::string format(const char* pattern, const char* argument);

}  // namespace tw::app
