#pragma once
#include "platform/engines/LuaWorkMeter.h"

namespace tw::platform {

// Replaces the library functions that move, compare, scan or copy many
// elements or bytes in one call (table.insert, remove, move, concat, sort,
// pack, unpack; string.rep, sub, byte, char, upper, lower, reverse, format,
// pack, packsize, unpack; utf8.len, codepoint, offset, char and the iterator
// of utf8.codes; collectgarbage) with ones of the same results and errors
// that charge that work: a loop that inserts at the front of a big table,
// sorts it, scans a long text or collects a big heap over and over ends
// with the budget instead of holding the main thread. The libraries must be
// open as globals. Run in protected mode.
void installBoundedLibrary(lua_State* state, LuaWorkCharge charge);

}  // namespace tw::platform
