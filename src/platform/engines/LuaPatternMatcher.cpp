/*
 * Matches Lua patterns by backtracking and counts steps as it goes. The script functions read
 * their arguments, fill a MatchState with prepare and call restart before each attempt of doMatch
 * at a place. doMatch walks the pattern in a loop and recurses through the expand and capture
 * helpers; these match the rest of the pattern as well, so they answer the end of the whole match
 * or null. Captures collect in the shared MatchState and become results after a successful
 * attempt, before the next restart. Source and pattern point into Lua strings, which must stay
 * reachable meanwhile.
 */
#include "platform/engines/LuaPatternMatcher.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include <lua.hpp>

// Lua's own matcher runs in C where the instruction count never reaches, so
// one find with a few lazy items over a few hundred characters can take
// minutes. This one matches the same patterns with the same results, but
// each step of it (an item tried at a place, a character scanned) is
// counted and handed to the charge, which ends the script once its budget
// is spent. Errors are raised with longjmp: nothing here owns anything.

namespace tw::platform {

namespace {

constexpr int kMaxCaptures = 32;
constexpr int kMaxDepth = 200;
constexpr ptrdiff_t kCaptureUnfinished = -1;
constexpr ptrdiff_t kCapturePosition = -2;
constexpr char kEscape = '%';
// Neither ')' nor ']' is listed, so find looks for "a]" as plain text. '^' is listed, which keeps
// anchored patterns out of the plain search.
constexpr const char* kSpecials = "^$*+?.([%-";
// A plain search counts one step for each kBytesPerStep bytes it scans or
// compares.
struct MatchState : LuaWorkMeter
{
    const char* sourceStart;
    const char* sourceEnd;
    const char* patternEnd;
    // Nested doMatch calls still allowed. Each takes one on entry and gives it back on return;
    // starting from 200, the 201st nested call finds 0 and raises an error, which bounds the C
    // stack.
    int depth;
    // Captures begun so far, open ones included. Entries from this index up hold nothing valid.
    int level;
    struct
    {
        const char* start;
        // Zero or more for a closed capture, otherwise one of the two negative markers, which no
        // real length can equal.
        ptrdiff_t length;
    } capture[kMaxCaptures];
};

// The cast matters for bytes from 0x80 up: a negative char is outside what the ctype functions
// accept and would break the range comparisons in matchSet.
int byteAt(const char* at)
{
    return static_cast<unsigned char>(*at);
}

// Leaves level and depth unset, so restart must run before the first doMatch. The source is passed
// from its first byte even when the search begins later, because position captures and %f refer
// back to sourceStart.
void prepare(MatchState* match, lua_State* state, LuaWorkCharge charge, const char* source, size_t sourceLength,
             const char* pattern, size_t patternLength)
{
    match->start(state, charge);
    match->sourceStart = source;
    match->sourceEnd = source + sourceLength;
    match->patternEnd = pattern + patternLength;
}

void restart(MatchState* match)
{
    match->level = 0;
    match->depth = kMaxDepth;
}

const char* doMatch(MatchState* match, const char* s, const char* p);

// The digit is a character: '1' gives index 0, while '0' gives -1 and is refused. So is a capture
// still open, as in "(a%1)", which has no length to compare yet.
int checkCapture(MatchState* match, int digit)
{
    const int index = digit - '1';
    if (index < 0 || index >= match->level || match->capture[index].length == kCaptureUnfinished)
        return luaL_error(match->state, "invalid capture index %%%d", index + 1);
    return index;
}

// Searches from the newest capture down, so parentheses nest: in "(a(b)c)" the first ')' closes
// index 1 and the second index 0. Position captures carry another marker and are passed over.
int captureToClose(MatchState* match)
{
    for (int level = match->level - 1; level >= 0; --level)
        if (match->capture[level].length == kCaptureUnfinished)
            return level;
    return luaL_error(match->state, "invalid pattern capture");
}

// Answers the place just after a single item, where a repetition sign may stand. It may equal
// patternEnd; reading there is fine because Lua ends its strings with a zero byte.
const char* classEnd(MatchState* match, const char* p)
{
    switch (*p++) {
    case kEscape:
        if (p == match->patternEnd)
            luaL_error(match->state, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            ++p;
        // The first character is consumed before ']' is looked for, so "[]]" is a set holding ']'.
        // An escaped character is skipped in the same way, so "[%]]" does not end early either.
        do {
            if (p == match->patternEnd)
                luaL_error(match->state, "malformed pattern (missing ']')");
            if (*(p++) == kEscape && p < match->patternEnd)
                ++p;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

bool matchClass(int c, int kind)
{
    bool result;
    switch (std::tolower(kind)) {
    case 'a': result = std::isalpha(c); break;
    case 'c': result = std::iscntrl(c); break;
    case 'd': result = std::isdigit(c); break;
    case 'g': result = std::isgraph(c); break;
    case 'l': result = std::islower(c); break;
    case 'p': result = std::ispunct(c); break;
    case 's': result = std::isspace(c); break;
    case 'u': result = std::isupper(c); break;
    case 'w': result = std::isalnum(c); break;
    case 'x': result = std::isxdigit(c); break;
    // Returns before the complement below, so an escaped character that names no class stands for
    // itself, upper case or not.
    default: return kind == c;
    }
    // An upper-case class letter means the complement: %D takes what %d refuses.
    return std::isupper(kind) ? !result : result;
}

// p at the set's '[', end at its ']'.
bool matchSet(int c, const char* p, const char* end)
{
    bool wanted = true;
    if (*(p + 1) == '^') {
        wanted = false;
        ++p;
    }
    // The increment comes first because p still stands on '[' or, in a negated set, on '^'.
    while (++p < end) {
        if (*p == kEscape) {
            ++p;
            if (matchClass(c, byteAt(p)))
                return wanted;
        } else if (*(p + 1) == '-' && p + 2 < end) {
            // Moves to the upper bound and compares with both ends: for "[a-z]" and 'm', p - 2 is
            // at 'a' and p at 'z'.
            p += 2;
            if (byteAt(p - 2) <= c && c <= byteAt(p))
                return wanted;
        } else if (byteAt(p) == c) {
            // A '-' right before the closing ']' also arrives here: in "[a-]" the range needs p +
            // 2 < end, which fails, so 'a' and '-' are compared one after the other.
            return wanted;
        }
    }
    return !wanted;
}

bool singleMatch(MatchState* match, const char* s, const char* p, const char* itemEnd)
{
    // No item matches at the end of the source, not even '.', which is what stops the loops in
    // maxExpand and minExpand.
    if (s >= match->sourceEnd)
        return false;
    const int c = byteAt(s);
    switch (*p) {
    case '.': return true;
    case kEscape: return matchClass(c, byteAt(p + 1));
    case '[': return matchSet(c, p, itemEnd - 1);
    default: return byteAt(p) == c;
    }
}

const char* matchBalance(MatchState* match, const char* s, const char* p)
{
    // p is at the first of the two delimiters, and both must lie inside the pattern.
    if (p >= match->patternEnd - 1)
        luaL_error(match->state, "malformed pattern (missing arguments to '%%b')");
    if (s >= match->sourceEnd || *s != *p)
        return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int depth = 1;
    while (++s < match->sourceEnd) {
        match->step();
        // The closing character is tested first, so that with equal delimiters the second one
        // closes instead of nesting. For "%b()" on "(a(b)c)d" the depth goes 1, 2, 1, 0 and the
        // match is "(a(b)c)".
        if (*s == close) {
            if (--depth == 0)
                return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// Takes as many items as it can, then gives them back one by one until the rest of the pattern
// fits. For "a*ab" on "aaab" the count reaches 3, where the rest fails, and succeeds at 2.
const char* maxExpand(MatchState* match, const char* s, const char* p, const char* itemEnd)
{
    ptrdiff_t count = 0;
    while (singleMatch(match, s + count, p, itemEnd)) {
        match->step();
        ++count;
    }
    // Tries the longest repetition first, then shorter ones.
    for (; count >= 0; --count)
        if (const char* end = doMatch(match, s + count, itemEnd + 1))
            return end;
    return nullptr;
}

// Tries the rest of the pattern before taking another item, so the shortest repetition wins. The
// steps are counted inside doMatch, which runs once for each length tried.
const char* minExpand(MatchState* match, const char* s, const char* p, const char* itemEnd)
{
    for (;;) {
        if (const char* end = doMatch(match, s, itemEnd + 1))
            return end;
        if (!singleMatch(match, s, p, itemEnd))
            return nullptr;
        ++s;
    }
}

// Opens a capture and matches everything after it. On failure the level drops again, so a
// different path tried by a caller does not see this capture.
const char* startCapture(MatchState* match, const char* s, const char* p, ptrdiff_t what)
{
    if (match->level >= kMaxCaptures)
        luaL_error(match->state, "too many captures");
    match->capture[match->level].start = s;
    match->capture[match->level].length = what;
    ++match->level;
    const char* end = doMatch(match, s, p);
    if (!end)
        --match->level;
    return end;
}

// Closes the innermost open capture, then matches the rest. On failure it is marked open again,
// since a shorter repetition inside the parentheses may reach this ')' once more with another
// length.
const char* endCapture(MatchState* match, const char* s, const char* p)
{
    const int level = captureToClose(match);
    match->capture[level].length = s - match->capture[level].start;
    const char* end = doMatch(match, s, p);
    if (!end)
        match->capture[level].length = kCaptureUnfinished;
    return end;
}

const char* matchCapture(MatchState* match, const char* s, int digit)
{
    const int index = checkCapture(match, digit);
    const auto length = static_cast<size_t>(match->capture[index].length);
    // Charged before the comparison, because memcmp may read that many bytes in one go.
    match->addBytes(length);
    if (static_cast<size_t>(match->sourceEnd - s) >= length &&
        std::memcmp(match->capture[index].start, s, length) == 0)
        return s + length;
    return nullptr;
}

// The end of the match of pattern p at s, or null.
const char* doMatch(MatchState* match, const char* s, const char* p)
{
    if (match->depth-- == 0)
        luaL_error(match->state, "pattern too complex");
    match->step();
    while (s && p != match->patternEnd) {
        match->step();
        if (*p == '(') {
            s = *(p + 1) == ')' ? startCapture(match, s, p + 2, kCapturePosition)
                                : startCapture(match, s, p + 1, kCaptureUnfinished);
            // The capture helper has already matched the rest of the pattern, so nothing is left
            // to loop over.
            break;
        }
        if (*p == ')') {
            s = endCapture(match, s, p + 1);
            break;
        }
        // Only a '$' that ends the pattern is an anchor; elsewhere it falls through and matches
        // itself.
        if (*p == '$' && p + 1 == match->patternEnd) {
            s = s == match->sourceEnd ? s : nullptr;
            break;
        }
        if (*p == kEscape && *(p + 1) == 'b') {
            s = matchBalance(match, s, p + 2);
            // Skips '%b' and its two delimiters. If the balance failed, the null s ends the loop
            // before p is read again.
            p += 4;
            continue;
        }
        if (*p == kEscape && *(p + 1) == 'f') {
            p += 2;
            if (*p != '[')
                luaL_error(match->state, "missing '[' after '%%f' in pattern");
            const char* setEnd = classEnd(match, p);
            // Both ends of the source count as a zero byte, so "%f[%w]" holds before the first
            // letter of "cat". The test consumes no source; only p moves on.
            const int before = s == match->sourceStart ? '\0' : byteAt(s - 1);
            const int at = s < match->sourceEnd ? byteAt(s) : '\0';
            if (!matchSet(before, p, setEnd - 1) && matchSet(at, p, setEnd - 1))
                p = setEnd;
            else
                s = nullptr;
            continue;
        }
        if (*p == kEscape && std::isdigit(byteAt(p + 1))) {
            s = matchCapture(match, s, byteAt(p + 1));
            p += 2;
            continue;
        }
        // A single character class, perhaps repeated.
        const char* itemEnd = classEnd(match, p);
        // The item fails here, which is fatal only if at least one occurrence is needed: alone or
        // with '+'.
        if (!singleMatch(match, s, p, itemEnd)) {
            if (*itemEnd == '*' || *itemEnd == '?' || *itemEnd == '-') {
                p = itemEnd + 1;  // it may match nothing
                continue;
            }
            s = nullptr;
            break;
        }
        if (*itemEnd == '?') {
            // Tries with the character taken first; if the rest then fails, the loop goes on from
            // s without it.
            if (const char* end = doMatch(match, s + 1, itemEnd + 1)) {
                s = end;
                break;
            }
            p = itemEnd + 1;
            continue;
        }
        if (*itemEnd == '+') {
            // The first occurrence is already matched, so the expansion starts one further and may
            // add none.
            s = maxExpand(match, s + 1, p, itemEnd);
            break;
        }
        if (*itemEnd == '*') {
            s = maxExpand(match, s, p, itemEnd);
            break;
        }
        if (*itemEnd == '-') {
            s = minExpand(match, s, p, itemEnd);
            break;
        }
        // A plain item moves on within the loop instead of recursing, so long patterns without
        // repetitions or captures do not use up depth.
        ++s;
        p = itemEnd;
    }
    // Backtracking makes many calls side by side; without giving the depth back they would add up
    // as if they were nested.
    ++match->depth;
    return s;
}

// Capture i's text (or the whole match from s to end when the pattern has
// none) in *text with its length; a position capture pushes its number and
// answers kCapturePosition.
ptrdiff_t captureAt(MatchState* match, int i, const char* s, const char* end, const char** text)
{
    // With no captures, index 0 stands for the whole match, which is why %1 works in a replacement
    // for a pattern without parentheses while %2 raises an error.
    if (i >= match->level) {
        if (i != 0)
            luaL_error(match->state, "invalid capture index %%%d", i + 1);
        *text = s;
        return end - s;
    }
    const ptrdiff_t length = match->capture[i].length;
    *text = match->capture[i].start;
    // A pattern such as "(a" can reach its end with the capture still open; the mistake is noticed
    // only here, when the text is asked for.
    if (length == kCaptureUnfinished)
        luaL_error(match->state, "unfinished capture");
    else if (length == kCapturePosition)
        lua_pushinteger(match->state, (match->capture[i].start - match->sourceStart) + 1);
    return length;
}

void pushCapture(MatchState* match, int i, const char* s, const char* end)
{
    const char* text = nullptr;
    const ptrdiff_t length = captureAt(match, i, s, end, &text);
    // For a position capture, captureAt has already pushed the number, and a second push would add
    // a result too many.
    if (length != kCapturePosition)
        lua_pushlstring(match->state, text, static_cast<size_t>(length));
}

int pushCaptures(MatchState* match, const char* s, const char* end)
{
    // A null s tells that the caller wants explicit captures only: find passes it, so a pattern
    // without any adds nothing to the two positions.
    const int count = match->level == 0 && s ? 1 : match->level;
    luaL_checkstack(match->state, count, "too many captures");
    for (int i = 0; i < count; ++i)
        pushCapture(match, i, s, end);
    return count;
}

// A 1-based start position from a relative one, clipped to [1, inf).
size_t startPosition(lua_Integer position, size_t length)
{
    if (position > 0)
        return static_cast<size_t>(position);
    if (position == 0)
        return 1;
    if (position < -static_cast<lua_Integer>(length))
        return 1;
    // The negative position wraps as unsigned and the sum comes out right: -2 in a text of 5 gives
    // 5 - 2 + 1 = 4. Positions before the start were caught above.
    return length + static_cast<size_t>(position) + 1;
}

bool hasNoSpecials(const char* p, size_t length)
{
    size_t at = 0;
    // strpbrk stops at a zero byte, so each stretch between embedded zeros is searched on its own;
    // otherwise a '%' after one would go unnoticed.
    do {
        if (std::strpbrk(p + at, kSpecials))
            return false;
        at += std::strlen(p + at) + 1;  // past an embedded zero
    } while (at <= length);
    return true;
}

const char* plainFind(MatchState* match, const char* s, size_t sourceLength, const char* p, size_t patternLength)
{
    if (patternLength == 0)
        return s;
    if (patternLength > sourceLength)
        return nullptr;
    const size_t rest = patternLength - 1;
    // The number of places where the pattern can still begin. For "abd" in "abcabd" it is 4: the
    // 'a' at offset 0 fails the comparison and leaves 3, and the next 'a', at offset 3, matches.
    size_t room = sourceLength - rest;
    while (room > 0) {
        const auto* first = static_cast<const char*>(std::memchr(s, *p, room));
        const size_t scanned = first ? static_cast<size_t>(first - s) + 1 : room;
        // Counts the bytes memchr passed plus those memcmp may read next, before that comparison
        // runs.
        match->addBytes(scanned + (first ? rest : 0));
        match->step();
        if (!first)
            return nullptr;
        if (std::memcmp(first + 1, p + 1, rest) == 0)
            return first;
        room -= scanned;
        s = first + 1;
    }
    return nullptr;
}

int findOrMatch(lua_State* state, bool find)
{
    size_t sourceLength = 0;
    size_t patternLength = 0;
    const char* source = luaL_checklstring(state, 1, &sourceLength);
    const char* pattern = luaL_checklstring(state, 2, &patternLength);
    const size_t start = startPosition(luaL_optinteger(state, 3, 1), sourceLength) - 1;
    // Starting right at the end is allowed, since an empty match may lie there: in a text of 5,
    // position 6 is tried and 7 fails.
    if (start > sourceLength) {
        luaL_pushfail(state);
        return 1;
    }
    MatchState match;
    prepare(&match, state, LuaWorkMeter::forCall(state).charge, source, sourceLength, pattern, patternLength);
    if (find && (lua_toboolean(state, 4) || hasNoSpecials(pattern, patternLength))) {
        const char* found = plainFind(&match, source + start, sourceLength - start, pattern, patternLength);
        match.settle();
        if (found) {
            lua_pushinteger(state, (found - source) + 1);
            lua_pushinteger(state, static_cast<lua_Integer>((found - source) + patternLength));
            return 2;
        }
    } else {
        const bool anchored = *pattern == '^';
        if (anchored)
            ++pattern;
        const char* at = source + start;
        // The end of the source is itself tried once, for patterns that match nothing: "ab" has
        // the places 0, 1 and 2. An anchored pattern gets only the first.
        do {
            restart(&match);
            if (const char* end = doMatch(&match, at, pattern)) {
                match.settle();
                if (find) {
                    lua_pushinteger(state, (at - source) + 1);
                    lua_pushinteger(state, end - source);
                    return pushCaptures(&match, nullptr, nullptr) + 2;
                }
                return pushCaptures(&match, at, end);
            }
        } while (at++ < match.sourceEnd && !anchored);
        match.settle();
    }
    luaL_pushfail(state);
    return 1;
}

int boundedFind(lua_State* state)
{
    return findOrMatch(state, true);
}

int boundedMatch(lua_State* state)
{
    return findOrMatch(state, false);
}

struct GmatchState
{
    const char* source;
    const char* pattern;
    // Where the previous match ended, or null before the first; it keeps an empty match from being
    // reported right behind another match.
    const char* lastMatch;
    MatchState match;
};

int gmatchNext(lua_State* state)
{
    auto* iteration = static_cast<GmatchState*>(lua_touserdata(state, lua_upvalueindex(3)));
    MatchState& match = iteration->match;
    // The iterator may be called from another coroutine than the one that called gmatch; results
    // and errors belong to the one running now.
    match.state = state;
    for (const char* at = iteration->source; at <= match.sourceEnd; ++at) {
        restart(&match);
        const char* end = doMatch(&match, at, iteration->pattern);
        // For "%w*" on "abc" the first match ends at offset 3. The next call finds an empty match
        // there with the same end, skips it and finishes.
        if (end && end != iteration->lastMatch) {
            match.settle();
            iteration->source = iteration->lastMatch = end;
            return pushCaptures(&match, at, end);
        }
    }
    match.settle();
    // No results read as nil in a generic for, which ends the loop.
    return 0;
}

int boundedGmatch(lua_State* state)
{
    size_t sourceLength = 0;
    size_t patternLength = 0;
    const char* source = luaL_checklstring(state, 1, &sourceLength);
    const char* pattern = luaL_checklstring(state, 2, &patternLength);
    size_t start = startPosition(luaL_optinteger(state, 3, 1), sourceLength) - 1;
    const LuaWorkCharge charge = LuaWorkMeter::forCall(state).charge;
    lua_settop(state, 2);  // the source and pattern stay alive as upvalues
    auto* iteration = static_cast<GmatchState*>(lua_newuserdatauv(state, sizeof(GmatchState), 0));
    if (start > sourceLength)
        start = sourceLength + 1;  // past the end: nothing matches
    prepare(&iteration->match, state, charge, source, sourceLength, pattern, patternLength);
    iteration->source = source + start;
    iteration->pattern = pattern;
    iteration->lastMatch = nullptr;
    // Takes the source, the pattern and the state as upvalues 1 to 3 in stack order; gmatchNext
    // relies on the third. The charge travels inside the state, as this closure has no upvalue for
    // it.
    lua_pushcclosure(state, gmatchNext, 3);
    return 1;
}

void addReplacementText(MatchState* match, luaL_Buffer* buffer, const char* s, const char* end)
{
    lua_State* state = match->state;
    size_t length = 0;
    // A number given as replacement is turned into a string in place at index 3, so later matches
    // find it converted.
    const char* text = lua_tolstring(state, 3, &length);
    match->addBytes(length);
    const char* escape;
    while ((escape = static_cast<const char*>(std::memchr(text, kEscape, length))) != nullptr) {
        luaL_addlstring(buffer, text, static_cast<size_t>(escape - text));
        ++escape;
        // A '%' at the very end leaves escape on the terminating zero byte, which falls to the
        // error below.
        if (*escape == kEscape) {
            luaL_addchar(buffer, *escape);
        } else if (*escape == '0') {
            luaL_addlstring(buffer, s, static_cast<size_t>(end - s));
        } else if (std::isdigit(byteAt(escape))) {
            const char* captured = nullptr;
            const ptrdiff_t captureLength = captureAt(match, *escape - '1', s, end, &captured);
            if (captureLength == kCapturePosition)
                luaL_addvalue(buffer);
            else
                luaL_addlstring(buffer, captured, static_cast<size_t>(captureLength));
        } else {
            luaL_error(state, "invalid use of '%c' in replacement string", kEscape);
        }
        // Drops everything up to and including the character after '%': in "a%1b" the length goes
        // from 4 to 1 and text points at 'b'.
        length -= static_cast<size_t>(escape + 1 - text);
        text = escape + 1;
    }
    luaL_addlstring(buffer, text, length);
}

// Adds the replacement of the match from s to end; false when it kept the
// match as it was.
bool addReplacement(MatchState* match, luaL_Buffer* buffer, const char* s, const char* end, int kind)
{
    lua_State* state = match->state;
    if (kind == LUA_TFUNCTION) {
        lua_pushvalue(state, 3);
        const int count = pushCaptures(match, s, end);
        lua_call(state, count, 1);
    } else if (kind == LUA_TTABLE) {
        pushCapture(match, 0, s, end);
        lua_gettable(state, 3);
    } else {
        addReplacementText(match, buffer, s, end);
        return true;
    }
    // A false or nil from the function or table keeps the matched text, but gsub still counts the
    // match.
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        luaL_addlstring(buffer, s, static_cast<size_t>(end - s));
        return false;
    }
    if (!lua_isstring(state, -1))
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    luaL_addvalue(buffer);
    return true;
}

int boundedGsub(lua_State* state)
{
    size_t sourceLength = 0;
    size_t patternLength = 0;
    const char* source = luaL_checklstring(state, 1, &sourceLength);
    const char* pattern = luaL_checklstring(state, 2, &patternLength);
    const char* lastMatch = nullptr;
    const int kind = lua_type(state, 3);
    // The default can't cut anything short: an empty pattern matches most often, once before each
    // byte and once at the end, so 3 times in "ab".
    const lua_Integer most = luaL_optinteger(state, 4, static_cast<lua_Integer>(sourceLength) + 1);
    luaL_argexpected(state, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE,
                     3, "string/function/table");
    const bool anchored = *pattern == '^';
    if (anchored) {
        ++pattern;
        // Shortened together with the moved pointer so that prepare still computes the true end of
        // the pattern.
        --patternLength;
    }
    MatchState match;
    prepare(&match, state, LuaWorkMeter::forCall(state).charge, source, sourceLength, pattern, patternLength);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    lua_Integer count = 0;
    bool changed = false;
    while (count < most) {
        restart(&match);
        const char* end = doMatch(&match, source, pattern);
        // An end equal to the last one is an empty match right behind a replaced one. It is
        // refused, and a source byte is copied instead so that the loop moves on.
        if (end && end != lastMatch) {
            ++count;
            // addReplacement must stand first: with changed on the left, the || would skip every
            // replacement after the first.
            changed = addReplacement(&match, &buffer, source, end, kind) || changed;
            source = lastMatch = end;
        } else if (source < match.sourceEnd) {
            luaL_addchar(&buffer, *source++);
        } else {
            break;
        }
        if (anchored)
            break;
    }
    match.settle();
    if (!changed) {
        // Nothing was replaced, so the original string is handed back and the buffer is left
        // unused.
        lua_pushvalue(state, 1);
    } else {
        luaL_addlstring(&buffer, source, static_cast<size_t>(match.sourceEnd - source));
        luaL_pushresult(&buffer);
    }
    lua_pushinteger(state, count);
    return 2;
}

}  // namespace

// Expects the table that receives the functions on top of the stack and leaves it there.
// luaL_setfuncs gives each function the pushed charge as its one upvalue and pops it.
void installBoundedPatterns(lua_State* state, LuaWorkCharge charge)
{
    static const luaL_Reg functions[] = {{"find", boundedFind},
                                         {"match", boundedMatch},
                                         {"gmatch", boundedGmatch},
                                         {"gsub", boundedGsub},
                                         {nullptr, nullptr}};
    LuaWorkMeter::pushCharge(state, charge);
    luaL_setfuncs(state, functions, 1);
}

}  // namespace tw::platform
