#pragma once
#include "core/FTypes.h"

namespace tw::platform {

// Host time: the one clock of audio time stamps, MIDI event times and the
// event loop, read from the monotonic clock, so changing the wall clock never
// moves it. One host-time unit is one nanosecond; the conversions exist so
// that callers state which unit they hold. Any thread, real-time ones too,
// may call these: they neither block nor allocate.
uint64 currentHostTime();
uint64 hostTimeToNanoseconds(uint64 hostTime);
uint64 nanosecondsToHostTime(uint64 nanoseconds);

}  // namespace tw::platform
