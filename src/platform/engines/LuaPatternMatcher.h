#pragma once
#include "core/FTypes.h"

struct lua_State;

namespace tw::platform {

// Called with the work a string search has done since its last call; it
// raises a Lua error (and does not return) once the script's budget is spent.
using LuaWorkCharge = void (*)(lua_State* state, int64 steps);

// Replaces string.find, match, gmatch and gsub (the string methods too) in
// the string table on top of the stack with matchers of the same patterns
// and results that charge every step of their work: a pattern that
// backtracks without end, or a plain search through a long text over and
// over, ends with the budget instead of holding the main thread. Run in
// protected mode.
void installBoundedPatterns(lua_State* state, LuaWorkCharge charge);

}  // namespace tw::platform
