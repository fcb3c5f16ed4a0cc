#pragma once
#include <cstdint>

namespace tw::platform {

// The version number layouts ask for when they place tabs and panes, as
// major, minor and patch nibbles (0x1040 for 10.4). The desktop look here
// always has the tab row that straddles the pane frame, which came with
// 0x1040, so the number is never below it. Tests choose another number with
// setSystemVersion; 0 returns to the platform's own. Main thread.
uint32_t getSystemVersion();
void setSystemVersion(uint32_t version);

}  // namespace tw::platform
