#pragma once
#include "platform/engines/LuaWorkMeter.h"

namespace tw::platform {

// Replaces string.find, match, gmatch and gsub (the string methods too) in
// the string table on top of the stack with matchers of the same patterns
// and results that charge every step of their work: a pattern that
// backtracks without end, or a plain search through a long text over and
// over, ends with the budget instead of holding the main thread. Run in
// protected mode.
void installBoundedPatterns(lua_State* state, LuaWorkCharge charge);

}  // namespace tw::platform
