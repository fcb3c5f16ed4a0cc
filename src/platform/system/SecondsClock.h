#pragma once

namespace tw::platform {

// Seconds as a double on the monotonic clock, for animations that are phased
// by the time since they began (a default button's pulse): only differences
// of two readings mean anything. Any thread; never blocks.
double currentSeconds();

}  // namespace tw::platform
