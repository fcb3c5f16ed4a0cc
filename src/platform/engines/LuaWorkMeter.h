#pragma once
#include <cstddef>

#include <lua.hpp>

#include "core/FTypes.h"

namespace tw::platform {

// Called with the work a library call has done in C since its last call; it
// raises a Lua error (and does not return) once the script's budget is spent.
using LuaWorkCharge = void (*)(lua_State* state, int64 steps);

// Counts the steps of a library call's work in C, where the instruction
// count never reaches, and hands them to the charge in batches. A step
// stands for a few instructions' worth: an element moved or compared, a
// pattern item tried, or kBytesPerStep bytes scanned or copied. Plain data:
// it may live in Lua userdata, and an error's longjmp leaves nothing behind.
struct LuaWorkMeter
{
    static constexpr int64 kChargeEvery = 1024;
    static constexpr int64 kBytesPerStep = 16;

    lua_State* state;
    LuaWorkCharge charge;
    int64 steps;

    // The meter of a bounded library function, whose first upvalue is the
    // charge as light userdata.
    static LuaWorkMeter forCall(lua_State* on)
    {
        LuaWorkMeter meter;
        meter.start(on, reinterpret_cast<LuaWorkCharge>(lua_touserdata(on, lua_upvalueindex(1))));
        return meter;
    }
    // Pushes the charge as the upvalue forCall expects.
    static void pushCharge(lua_State* on, LuaWorkCharge with)
    {
        lua_pushlightuserdata(on, reinterpret_cast<void*>(with));
    }

    void start(lua_State* on, LuaWorkCharge with)
    {
        state = on;
        charge = with;
        steps = 0;
    }
    void step() { add(1); }
    void add(int64 more)
    {
        steps += more;
        if (steps >= kChargeEvery)
            settle();
    }
    void addBytes(size_t bytes) { add(static_cast<int64>(bytes / kBytesPerStep)); }
    // Hands over what is gathered; the call's end does so before it answers.
    void settle()
    {
        const int64 gathered = steps;
        steps = 0;
        if (gathered > 0)
            charge(state, gathered);
    }
};

}  // namespace tw::platform
