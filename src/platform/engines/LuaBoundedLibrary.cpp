#include "platform/engines/LuaBoundedLibrary.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <iterator>

// The library's own functions run in C where the instruction count never
// reaches: one table.insert at the front of a table of a million elements
// moves them all, one sort compares n log n times. Two kinds of stand-ins
// charge that work to the script's budget:
// - the table functions whose work depends on a length a __len may give
//   (insert, remove, move, concat, sort) are redone here, step for step as
//   the library does them, with each element they move or compare counted;
// - the others run the library's own function in their own frame (it is a
//   light C function, called directly, so its errors name the function as
//   the caller wrote it), charged before the call for what its arguments
//   say it will scan, or after it for what it produced where an error can
//   come only before the work.
// Errors are raised with longjmp: nothing here owns anything.
//
// The redone table functions and the sort follow Lua 5.4's table library
// (ltablib.c), under its licence:
//   Copyright (C) 1994-2022 Lua.org, PUC-Rio.
//   Permission is hereby granted, free of charge, to any person obtaining a
//   copy of this software and associated documentation files (the
//   "Software"), to deal in the Software without restriction, including
//   without limitation the rights to use, copy, modify, merge, publish,
//   distribute, sublicense, and/or sell copies of the Software, and to
//   permit persons to whom the Software is furnished to do so, subject to
//   the following conditions:
//   The above copyright notice and this permission notice shall be included
//   in all copies or substantial portions of the Software.
//   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS
//   OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF
//   MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.
//   IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY
//   CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT,
//   TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE
//   SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.

namespace tw::platform {

namespace {

// ---- helpers ------------------------------------------------------------------------------

// A number turned into text costs about as much as a short string made by
// the script; a comparison in a sort comes with reads and writes of the
// elements; decoding UTF-8 costs more for each byte than a plain scan.
constexpr int64 kNumberTextSteps = 16;
constexpr int64 kSortComparisonSteps = 2;
constexpr size_t kDecodedBytesPerStep = 4;
// A collection visits the heap at about this many bytes for each step.
constexpr int64 kHeapBytesPerStep = 128;

// The library's own function a stand-in wraps: its second upvalue.
lua_CFunction ownFunction(lua_State* state)
{
    return lua_tocfunction(state, lua_upvalueindex(2));
}

// The length of the string at index, or 0 for other values (a number's
// text is short, and converting it would allocate).
size_t textLength(lua_State* state, int index)
{
    return lua_type(state, index) == LUA_TSTRING ? lua_rawlen(state, index) : 0;
}

bool isEmptyText(lua_State* state, int index)
{
    return lua_type(state, index) == LUA_TSTRING && lua_rawlen(state, index) == 0;
}

// The bytes of all texts from index first to the top, and one step for
// each argument.
int64 argumentSteps(lua_State* state, int first)
{
    const int top = lua_gettop(state);
    size_t bytes = 0;
    for (int i = first; i <= top; ++i)
        bytes += textLength(state, i);
    return static_cast<int64>(bytes / LuaWorkMeter::kBytesPerStep) + (top >= first ? top - first + 1 : 0);
}

// The results on top: one step for each and the bytes of the texts.
void chargeResults(LuaWorkMeter& meter, int count)
{
    const int top = lua_gettop(meter.state);
    for (int i = top - count + 1; i <= top; ++i)
        if (lua_type(meter.state, i) == LUA_TSTRING)
            meter.addBytes(lua_rawlen(meter.state, i));
    meter.add(count);
}

// The integer argument at index, or fallback when it is absent; false when
// it is there but no integer (the library's own check then raises).
bool integerArgument(lua_State* state, int index, lua_Integer fallback, lua_Integer* value)
{
    if (lua_isnoneornil(state, index)) {
        *value = fallback;
        return true;
    }
    int isInteger = 0;
    *value = lua_tointegerx(state, index, &isInteger);
    return isInteger != 0;
}

// A position as utf8's functions read it: negative from the end, clipped
// at 0.
lua_Integer relativePosition(lua_Integer position, size_t length)
{
    if (position >= 0)
        return position;
    if (0u - static_cast<size_t>(position) > length)
        return 0;
    return static_cast<lua_Integer>(length) + position + 1;
}

// The bytes between 1-based positions first and last of a text of that
// length, both clipped to it.
int64 spanBytes(lua_Integer first, lua_Integer last, size_t length)
{
    const lua_Integer end = static_cast<lua_Integer>(length);
    first = first < 1 ? 1 : first;
    last = last > end ? end : last;
    return last >= first ? last - first + 1 : 0;
}

bool isContinuation(const char* at)
{
    return (static_cast<unsigned char>(*at) & 0xC0) == 0x80;
}

// ---- the table functions, redone with their work counted ----------------------------------

// What an object must offer to stand in for a table.
constexpr int kRead = 1;
constexpr int kWrite = 2;
constexpr int kLength = 4;
constexpr int kReadWrite = kRead | kWrite;

bool hasField(lua_State* state, const char* key, int depth)
{
    lua_pushstring(state, key);
    return lua_rawget(state, -depth) != LUA_TNIL;
}

// The argument is a table, or has a metatable with the metamethods asked.
void checkTable(lua_State* state, int argument, int what)
{
    if (lua_type(state, argument) == LUA_TTABLE)
        return;
    int count = 1;
    if (lua_getmetatable(state, argument) && (!(what & kRead) || hasField(state, "__index", ++count)) &&
        (!(what & kWrite) || hasField(state, "__newindex", ++count)) &&
        (!(what & kLength) || hasField(state, "__len", ++count)))
        lua_pop(state, count);
    else
        luaL_checktype(state, argument, LUA_TTABLE);
}

lua_Integer checkedLength(lua_State* state, int argument, int what)
{
    checkTable(state, argument, what | kLength);
    return luaL_len(state, argument);
}

bool outOfRange(lua_Integer position, lua_Integer end, bool endIncluded)
{
    const auto offset = static_cast<lua_Unsigned>(position) - 1u;
    return endIncluded ? offset > static_cast<lua_Unsigned>(end) : offset >= static_cast<lua_Unsigned>(end);
}

int boundedInsert(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    // The first empty place.
    const lua_Integer end = luaL_intop(+, checkedLength(state, 1, kReadWrite), 1);
    lua_Integer position = end;
    switch (lua_gettop(state)) {
    case 2:
        break;
    case 3:
        position = luaL_checkinteger(state, 2);
        if (outOfRange(position, end, false))
            luaL_argerror(state, 2, "position out of bounds");
        for (lua_Integer i = end; i > position; --i) {
            meter.step();
            lua_geti(state, 1, i - 1);
            lua_seti(state, 1, i);
        }
        break;
    default:
        return luaL_error(state, "wrong number of arguments to 'insert'");
    }
    meter.settle();
    lua_seti(state, 1, position);
    return 0;
}

int boundedRemove(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    const lua_Integer size = checkedLength(state, 1, kReadWrite);
    lua_Integer position = luaL_optinteger(state, 2, size);
    // The library names the table as the argument at fault.
    if (position != size && outOfRange(position, size, true))
        luaL_argerror(state, 1, "position out of bounds");
    lua_geti(state, 1, position);
    for (; position < size; ++position) {
        meter.step();
        lua_geti(state, 1, position + 1);
        lua_seti(state, 1, position);
    }
    meter.settle();
    lua_pushnil(state);
    lua_seti(state, 1, position);
    return 1;
}

int boundedMove(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    const lua_Integer first = luaL_checkinteger(state, 2);
    const lua_Integer last = luaL_checkinteger(state, 3);
    const lua_Integer to = luaL_checkinteger(state, 4);
    const int target = !lua_isnoneornil(state, 5) ? 5 : 1;
    checkTable(state, 1, kRead);
    checkTable(state, target, kWrite);
    if (last >= first) {
        if (!(first > 0 || last < LUA_MAXINTEGER + first))
            luaL_argerror(state, 3, "too many elements to move");
        const lua_Integer count = last - first + 1;
        if (to > LUA_MAXINTEGER - count + 1)
            luaL_argerror(state, 4, "destination wrap around");
        // Upwards where the ranges allow it, which suits rehashing better.
        const bool upwards = to > last || to <= first || (target != 1 && !lua_compare(state, 1, target, LUA_OPEQ));
        for (lua_Integer i = 0; i < count; ++i) {
            const lua_Integer offset = upwards ? i : count - 1 - i;
            meter.step();
            lua_geti(state, 1, first + offset);
            lua_seti(state, target, to + offset);
        }
    }
    meter.settle();
    lua_pushvalue(state, target);
    return 1;
}

void addField(LuaWorkMeter& meter, luaL_Buffer* buffer, lua_Integer index)
{
    lua_State* state = meter.state;
    lua_geti(state, 1, index);
    if (!lua_isstring(state, -1))
        luaL_error(state, "invalid value (%s) at index %I in table for 'concat'", luaL_typename(state, -1),
                   static_cast<lua_Integer>(index));
    if (lua_type(state, -1) == LUA_TNUMBER)
        meter.add(kNumberTextSteps);
    else
        meter.addBytes(lua_rawlen(state, -1));
    meter.step();
    luaL_addvalue(buffer);
}

int boundedConcat(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    lua_Integer last = checkedLength(state, 1, kRead);
    size_t separatorLength = 0;
    const char* separator = luaL_optlstring(state, 2, "", &separatorLength);
    lua_Integer i = luaL_optinteger(state, 3, 1);
    last = luaL_optinteger(state, 4, last);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (; i < last; ++i) {
        addField(meter, &buffer, i);
        meter.addBytes(separatorLength);
        luaL_addlstring(&buffer, separator, separatorLength);
    }
    if (i == last)
        addField(meter, &buffer, i);
    meter.settle();
    luaL_pushresult(&buffer);
    return 1;
}

// ---- sort: the library's quicksort, each comparison counted ----------------------------

using SortIndex = unsigned int;
// Intervals this long may take a randomised pivot.
constexpr SortIndex kRandomLimit = 100u;

// The library's source of "randomness" for the pivot after a badly
// unbalanced partition: the clock and the time.
unsigned int randomizePivot()
{
    const clock_t ticks = std::clock();
    const time_t now = std::time(nullptr);
    unsigned int words[(sizeof ticks + sizeof now) / sizeof(unsigned int)];
    std::memcpy(words, &ticks, sizeof ticks);
    std::memcpy(reinterpret_cast<char*>(words) + sizeof ticks, &now, sizeof now);
    unsigned int sum = 0;
    for (unsigned int word : words)
        sum += word;
    return sum;
}

void setTwo(lua_State* state, SortIndex i, SortIndex j)
{
    lua_seti(state, 1, i);
    lua_seti(state, 1, j);
}

// Whether the value at a sorts before the value at b.
bool sortsBefore(LuaWorkMeter& meter, int a, int b)
{
    lua_State* state = meter.state;
    meter.add(kSortComparisonSteps);
    if (lua_isnil(state, 2))
        return lua_compare(state, a, b, LUA_OPLT) != 0;
    lua_pushvalue(state, 2);
    lua_pushvalue(state, a - 1);
    lua_pushvalue(state, b - 2);
    lua_call(state, 2, 1);
    const bool before = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return before;
}

// The pivot P on top, a[lo] <= P == a[up - 1] <= a[up]; answers i with
// a[lo .. i - 1] <= a[i] == P <= a[i + 1 .. up].
SortIndex partition(LuaWorkMeter& meter, SortIndex lo, SortIndex up)
{
    lua_State* state = meter.state;
    SortIndex i = lo;
    SortIndex j = up - 1;
    for (;;) {
        while ((void)lua_geti(state, 1, ++i), sortsBefore(meter, -1, -2)) {
            if (i == up - 1)
                luaL_error(state, "invalid order function for sorting");
            lua_pop(state, 1);
        }
        while ((void)lua_geti(state, 1, --j), sortsBefore(meter, -3, -1)) {
            if (j < i)
                luaL_error(state, "invalid order function for sorting");
            lua_pop(state, 1);
        }
        if (j < i) {
            lua_pop(state, 1);
            setTwo(state, up - 1, i);
            return i;
        }
        setTwo(state, i, j);
    }
}

SortIndex choosePivot(SortIndex lo, SortIndex up, unsigned int random)
{
    const SortIndex quarter = (up - lo) / 4;
    return random % (quarter * 2) + (lo + quarter);
}

// With a[below] on top, puts a[below] and a[above] in order; pops it.
void orderWithTop(LuaWorkMeter& meter, SortIndex below, SortIndex above)
{
    lua_State* state = meter.state;
    lua_geti(state, 1, above);
    if (sortsBefore(meter, -1, -2))
        setTwo(state, below, above);
    else
        lua_pop(state, 2);
}

void sortRange(LuaWorkMeter& meter, SortIndex lo, SortIndex up, unsigned int random)
{
    lua_State* state = meter.state;
    while (lo < up) {
        lua_geti(state, 1, lo);
        orderWithTop(meter, lo, up);
        if (up - lo == 1)
            return;
        SortIndex pivot = up - lo < kRandomLimit || random == 0 ? (lo + up) / 2 : choosePivot(lo, up, random);
        lua_geti(state, 1, pivot);
        lua_geti(state, 1, lo);
        if (sortsBefore(meter, -2, -1)) {
            setTwo(state, pivot, lo);
        } else {
            lua_pop(state, 1);
            orderWithTop(meter, pivot, up);
        }
        if (up - lo == 2)
            return;
        lua_geti(state, 1, pivot);
        lua_pushvalue(state, -1);
        lua_geti(state, 1, up - 1);
        setTwo(state, pivot, up - 1);
        pivot = partition(meter, lo, up);
        // Recurses into the smaller side, loops over the larger.
        SortIndex smaller;
        if (pivot - lo < up - pivot) {
            sortRange(meter, lo, pivot - 1, random);
            smaller = pivot - lo;
            lo = pivot + 1;
        } else {
            sortRange(meter, pivot + 1, up, random);
            smaller = up - pivot;
            up = pivot - 1;
        }
        if ((up - lo) / 128 > smaller)
            random = randomizePivot();
    }
}

int boundedSort(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    const lua_Integer count = checkedLength(state, 1, kReadWrite);
    if (count > 1) {
        if (count >= INT_MAX)
            luaL_argerror(state, 1, "array too big");
        if (!lua_isnoneornil(state, 2))
            luaL_checktype(state, 2, LUA_TFUNCTION);
        lua_settop(state, 2);
        sortRange(meter, 1, static_cast<SortIndex>(count), 0);
    }
    meter.settle();
    return 0;
}

// ---- the library's own functions, charged around the call ------------------------------

// Charged before the call with what the arguments say it will scan.
template <int64 (*before)(lua_State*)>
int chargedBefore(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    meter.add(before(state));
    meter.settle();
    return ownFunction(state)(state);
}

// Charged after the call with the results it produced: the texts it made,
// or (table.unpack, which makes none) one step for each value.
template <bool madeTexts>
int chargedAfter(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    const int count = ownFunction(state)(state);
    if (madeTexts)
        chargeResults(meter, count);
    else
        meter.add(count);
    meter.settle();
    return count;
}

// Charged before the call for the format and after it for the results.
template <int64 (*before)(lua_State*)>
int chargedAround(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    meter.add(before(state));
    meter.settle();
    const int count = ownFunction(state)(state);
    chargeResults(meter, count);
    meter.settle();
    return count;
}

// string.rep(s, n, sep) copies s and sep n times. With both empty nothing
// is allocated first to stop a huge n: it is charged before the call;
// otherwise after it, once the result's allocation has succeeded.
constexpr lua_Integer kMostRepeatsCharged = lua_Integer{1} << 40;

lua_Integer repeats(lua_State* state)
{
    int isInteger = 0;
    const lua_Integer count = lua_tointegerx(state, 2, &isInteger);
    if (!isInteger || count <= 0)
        return 0;
    return count < kMostRepeatsCharged ? count : kMostRepeatsCharged;
}

int boundedRep(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    const bool empty = isEmptyText(state, 1) && (lua_isnoneornil(state, 3) || isEmptyText(state, 3));
    if (empty) {
        meter.add(repeats(state));
        meter.settle();
    }
    const lua_Integer count = empty ? 0 : repeats(state);
    const int results = ownFunction(state)(state);
    meter.add(count);
    chargeResults(meter, results);
    meter.settle();
    return results;
}

int64 allArguments(lua_State* state)
{
    return argumentSteps(state, 1);
}

int64 firstText(lua_State* state)
{
    return static_cast<int64>(textLength(state, 1) / LuaWorkMeter::kBytesPerStep);
}

// collectgarbage() and collectgarbage("collect" or "step") may run a whole
// cycle over the heap; other options do little.
int64 collectionSteps(lua_State* state)
{
    if (!lua_isnoneornil(state, 1)) {
        const char* option = lua_type(state, 1) == LUA_TSTRING ? lua_tostring(state, 1) : "";
        if (std::strcmp(option, "collect") != 0 && std::strcmp(option, "step") != 0)
            return 0;
    }
    const int64 bytes = int64{lua_gc(state, LUA_GCCOUNT)} * 1024 + lua_gc(state, LUA_GCCOUNTB);
    return bytes / kHeapBytesPerStep;
}

// utf8.len(s, i, j) scans from i to j.
int64 utf8LenSpan(lua_State* state)
{
    const size_t length = textLength(state, 1);
    lua_Integer first = 0;
    lua_Integer last = 0;
    if (!integerArgument(state, 2, 1, &first) || !integerArgument(state, 3, -1, &last))
        return 0;
    return spanBytes(relativePosition(first, length), relativePosition(last, length), length) /
           static_cast<int64>(kDecodedBytesPerStep);
}

// utf8.codepoint(s, i, j) scans from i to j and answers a value for each
// character.
int64 utf8CodepointSpan(lua_State* state)
{
    const size_t length = textLength(state, 1);
    lua_Integer first = 0;
    if (!integerArgument(state, 2, 1, &first))
        return 0;
    first = relativePosition(first, length);
    lua_Integer last = 0;
    if (!integerArgument(state, 3, first, &last))
        return 0;
    return spanBytes(first, relativePosition(last, length), length);
}

// utf8.offset(s, n, i) scans from i to the place it answers, or to the end
// it moves towards when it answers fail; errors come before the scan.
int boundedOffset(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    const size_t length = textLength(state, 1);
    lua_Integer count = 0;
    lua_Integer start = 0;
    const bool known = integerArgument(state, 2, 0, &count) &&
                       integerArgument(state, 3, count >= 0 ? 1 : static_cast<lua_Integer>(length) + 1, &start);
    const int results = ownFunction(state)(state);
    if (known) {
        start = relativePosition(start, length);
        lua_Integer reached = count > 0 ? static_cast<lua_Integer>(length) + 1 : 1;
        if (lua_isinteger(state, -1))
            reached = lua_tointeger(state, -1);
        meter.addBytes(static_cast<size_t>(reached > start ? reached - start : start - reached));
    }
    meter.step();
    meter.settle();
    return results;
}

// The iterator of utf8.codes skips the continuation bytes after the place
// it is given before it decodes, and may raise an error after that.
int boundedCodesStep(lua_State* state)
{
    LuaWorkMeter meter = LuaWorkMeter::forCall(state);
    if (lua_type(state, 1) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(state, 1, &length);
        auto at = static_cast<lua_Unsigned>(lua_tointeger(state, 2));
        const lua_Unsigned from = at;
        if (at < length)
            while (isContinuation(text + at))
                ++at;
        meter.addBytes(static_cast<size_t>(at - from));
    }
    meter.step();
    meter.settle();
    return ownFunction(state)(state);
}

// utf8.codes answers the library's iterator: it is handed out wrapped.
int boundedCodes(lua_State* state)
{
    const int results = ownFunction(state)(state);
    const int iterator = lua_gettop(state) - results + 1;
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_pushvalue(state, iterator);
    lua_pushcclosure(state, boundedCodesStep, 2);
    lua_replace(state, iterator);
    return results;
}

struct Replacement
{
    const char* name;
    lua_CFunction function;
};

// Replaces the named functions of the global library table name (the
// globals themselves without one); each stand-in gets the charge and the
// library's own function as upvalues.
void replace(lua_State* state, const char* library, const Replacement* replacements, size_t count,
             LuaWorkCharge charge)
{
    if (library)
        lua_getglobal(state, library);
    else
        lua_pushglobaltable(state);
    for (size_t i = 0; i < count; ++i) {
        LuaWorkMeter::pushCharge(state, charge);
        lua_getfield(state, -2, replacements[i].name);
        if (!lua_tocfunction(state, -1))
            luaL_error(state, "%s is not the library's own", replacements[i].name);
        lua_pushcclosure(state, replacements[i].function, 2);
        lua_setfield(state, -2, replacements[i].name);
    }
    lua_pop(state, 1);
}

}  // namespace

void installBoundedLibrary(lua_State* state, LuaWorkCharge charge)
{
    static const Replacement table[] = {{"insert", boundedInsert},
                                        {"remove", boundedRemove},
                                        {"move", boundedMove},
                                        {"concat", boundedConcat},
                                        {"sort", boundedSort},
                                        {"pack", chargedBefore<allArguments>},
                                        {"unpack", chargedAfter<false>}};
    static const Replacement string[] = {{"rep", boundedRep},
                                         {"sub", chargedAfter<true>},
                                         {"byte", chargedAfter<true>},
                                         {"upper", chargedAfter<true>},
                                         {"lower", chargedAfter<true>},
                                         {"reverse", chargedAfter<true>},
                                         {"char", chargedBefore<allArguments>},
                                         {"format", chargedAround<allArguments>},
                                         {"pack", chargedAround<allArguments>},
                                         {"packsize", chargedBefore<firstText>},
                                         {"unpack", chargedAround<firstText>}};
    static const Replacement utf8[] = {{"len", chargedBefore<utf8LenSpan>},
                                       {"codepoint", chargedBefore<utf8CodepointSpan>},
                                       {"offset", boundedOffset},
                                       {"char", chargedBefore<allArguments>},
                                       {"codes", boundedCodes}};
    static const Replacement base[] = {{"collectgarbage", chargedBefore<collectionSteps>}};
    replace(state, nullptr, base, std::size(base), charge);
    replace(state, LUA_TABLIBNAME, table, std::size(table), charge);
    replace(state, LUA_STRLIBNAME, string, std::size(string), charge);
    replace(state, LUA_UTF8LIBNAME, utf8, std::size(utf8), charge);
}

}  // namespace tw::platform
