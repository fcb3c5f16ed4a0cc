/*
 * Drives the Lua script engine through its interfaces and checks what comes back: status codes,
 * tagged values and the reports that its error hook collects. All tests but the last share a
 * fixture that offers the host's services, makes one engine and one context, and takes a script
 * text through compile, run and release. Reports pile up in the hook, so the loops over several
 * scripts clear them before each one. A text result is the caller's to free and goes back to the
 * host's allocator through give(). The last test comes in from outside instead: it loads the built
 * module with dlopen and gets its engine from the module's factory.
 */
#include "platform/engines/LuaScriptEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include <lua.hpp>

#include "core/FMemoryAllocatorImp.h"
#include "core/UPluginContext.h"
#include "skin/script/ScriptTestKit.h"

using tw::platform::LuaScriptEngine;

namespace {

// One engine and one context of it, with the reports of its errors.
class LuaScriptEngineTest : public testing::Test
{
protected:
    // The host's services have to be offered first, since initialise() is handed the plugin
    // context and an engine given none refuses to start. A failed assertion here skips the test's
    // body, but TearDown still runs.
    void SetUp() override
    {
        scripttest::offerHostServices();
        engine = new LuaScriptEngine;
        ASSERT_EQ(engine->initialise(pluginContext->asUnknown()), 0);
        ASSERT_EQ(engine->createContext(&context, 0), 0);
        context->setErrorHook(&hook);
    }
    // The context goes before the engine that made it. Either pointer can still be null when SetUp
    // stopped early, hence the checks.
    void TearDown() override
    {
        if (context)
            context->release();
        if (engine)
            engine->release();
    }

    // Returns the script's handle, or 0 when the text does not compile; the status itself is
    // dropped, and the hook's report tells the reason. The length comes from strlen, so a text
    // with a zero byte in it has to go to the context directly. The default name is the source
    // that the error tests expect in their reports.
    int64 compile(const char* text, const char* name = "test")
    {
        FScriptSourceInfo info;
        info.sourceName = name;
        int64 script = 0;
        context->compile(&script, text, static_cast<int32>(std::strlen(text)), 0, &info);
        return script;
    }

    // Runs the text; the result stays in value.
    int32 run(const char* text, FTaggedValue& value)
    {
        // A text that does not compile gives -1 and leaves value as it was. Otherwise the answer
        // is the context's own, with 0 for success.
        const int64 script = compile(text);
        if (script == 0)
            return -1;
        const int32 answer = context->run(script, &value);
        // The script is released whether or not it ran well, and before the caller looks at the
        // result. Texts and function handles in value therefore have to outlive their script.
        context->releaseScript(script);
        return answer;
    }

    // Each text fails with one report, of that code.
    void expectEachEndsIn(std::initializer_list<const char*> texts, int32 code)
    {
        // One report per text also means that a failure is not reported twice on its way out. The
        // assertion on the count guards the index after it; when it fails it leaves this helper,
        // so the remaining texts are skipped while the calling test goes on.
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            hook.reports.clear();
            FTaggedValue value;
            EXPECT_NE(run(text, value), 0);
            ASSERT_EQ(hook.reports.size(), 1u);
            EXPECT_EQ(hook.reports[0].code, code) << hook.reports[0].quoted;
        }
    }

    // Hands a text result back to the host's allocator. The kEngineText flag tells a text
    // allocated for the caller from one that is merely pointed at, such as a literal passed as an
    // argument. Clearing the flags makes a second call on the same value free nothing.
    void give(FTaggedValue& value)
    {
        if (value.flags & FTaggedValue::kEngineText)
            FMemoryAllocatorImp::instance().free(const_cast<char*>(value.text));
        value.flags = 0;
        value.intValue = 0;
    }

    LuaScriptEngine* engine = nullptr;
    IScriptEngineContext* context = nullptr;
    // The context holds a pointer to this hook. As a member it is destroyed after TearDown has
    // released the context, so the pointer stays good for the context's whole use.
    scripttest::CollectingHook hook;
};

TEST_F(LuaScriptEngineTest, RunawayLoopsEndInTheBudgetsError)
{
    // The first limit is memory in bytes, the second the instruction budget. A 0 does not mean
    // that nothing is allowed: scripts here still allocate, and those of the memory test still run
    // with a budget of 0.
    ASSERT_EQ(context->setLimits(0, 200'000), 0);
    // Each text escapes a different simple stop. The second catches errors with pcall and starts
    // over, so the budget's error must end the run in spite of pcall. The third is a tail call,
    // which reuses its stack frame, so no stack overflow would ever end it.
    for (const char* text : {"while true do end",
                             "while true do pcall(function() while true do end end) end",
                             "local function f() return f() end return f()"}) {
        SCOPED_TRACE(text);
        hook.reports.clear();
        FTaggedValue value;
        EXPECT_NE(run(text, value), 0);
        ASSERT_EQ(hook.reports.size(), 1u);
        EXPECT_EQ(hook.reports[0].code, LuaScriptEngine::kErrorBudget);
        EXPECT_NE(hook.reports[0].quoted.find("instruction budget"), std::string::npos);
    }
    // The next run has a budget of its own.
    FTaggedValue value;
    EXPECT_EQ(run("local n = 0 for i = 1, 1000 do n = n + i end return n", value), 0);
    // The sum of 1 to 1000 is 1000 * 1001 / 2 = 500500. The loop takes a few thousand
    // instructions, far below 200,000, so it could fail only if the spent budget of the runs
    // before were carried over.
    EXPECT_EQ(int64{value.intValue}, 500500);
}

TEST_F(LuaScriptEngineTest, MemoryBombsEndInAMemoryError)
{
    // The limit is 2,097,152 bytes, and the three texts reach it differently: a string that is as
    // long as the limit after 21 doublings, a table that gathers many small strings, and one
    // single request for 1 << 28 = 268,435,456 bytes, 128 times the limit.
    ASSERT_EQ(context->setLimits(2 * 1024 * 1024, 0), 0);
    expectEachEndsIn({"local s = 'x' while true do s = s .. s end",
                      "local t = {} while true do t[#t + 1] = string.rep('y', 1000) .. #t end",
                      "return string.rep('z', 1 << 28)"},
                     LuaScriptEngine::kErrorMemory);
    // Once the garbage is collected the context works on.
    FTaggedValue value;
    EXPECT_EQ(run("return #string.rep('a', 1000)", value), 0);
    EXPECT_EQ(int64{value.intValue}, 1000);
}

// Work done in C inside one call from the script counts against the same
// budget as its instructions: a pattern that backtracks without end, or a
// plain search through a long text over and over, ends in the budget's
// error, not minutes later.
TEST_F(LuaScriptEngineTest, StringSearchesEndInTheBudgetsError)
{
    ASSERT_EQ(context->setLimits(0, 2'000'000), 0);
    // None of the subjects holds the letter its pattern ends in, so the matcher tries every split
    // before it gives up. For '.-.-.-b' on 300 letters that is a start and three ends in order,
    // about 350 million combinations inside one call. The last text makes 100,000 plain searches
    // over a million bytes each, 10^11 bytes for a few instructions per round.
    expectEachEndsIn({"return string.rep('a', 300):find('.-.-.-b')",
                      "return string.rep('a', 600):match('(.-)(.-)(.-)(.-)b')",
                      "return string.rep('a', 400):gsub('a*a*a*b', '')",
                      "for w in string.rep('x', 400):gmatch('.-.-.-y') do end",
                      "local s = string.rep('a', 1000000) local n = 0 "
                      "for i = 1, 100000 do if s:find('b', 1, true) then n = n + 1 end end return n"},
                     LuaScriptEngine::kErrorBudget);
}

// The library calls that move, compare, scan or copy many elements or bytes
// in C charge that work: a loop of a hundred such calls, a few hundred
// instructions, does far more work than the budget stands for and must end
// in its error (before, each finished well within the budget).
TEST_F(LuaScriptEngineTest, LibraryWorkEndsInTheBudgetsError)
{
    ASSERT_EQ(context->setLimits(0, 2'000'000), 0);
    // Filling the table costs a few instructions per element, some hundred thousand in all, so the
    // set-up alone stays below the budget and the library calls after it have to use up the rest.
    const std::string numbers = "local t = {} for i = 1, 100000 do t[i] = i end ";
    const std::string text = "local s = string.rep('x', 1000000) ";
    // Every byte here is a UTF-8 continuation byte. The step function of utf8.codes skips such
    // bytes to find the next character, so a single step from 0 walks through the whole megabyte.
    const std::string continuations = "local s = string.rep('\\x80', 1000000) ";
    // The work per call is what counts. An insert and a remove at the front shift about 100,000
    // elements each, so 100 rounds move some 20 million. A sort of 100,000 elements needs more
    // than a million comparisons, so 20 sorts are enough where cheaper calls are repeated 100 or
    // 200 times.
    const std::string cases[] = {
        numbers + "for k = 1, 100 do table.insert(t, 1, 0) table.remove(t, 1) end",
        numbers + "local u = {} for k = 1, 100 do table.move(t, 1, #t, 1, u) end",
        numbers + "for k = 1, 100 do table.move(t, 2, #t, 1) t[#t] = k end",
        numbers + "for k = 1, 20 do table.sort(t) end",
        "local t = {} for i = 1, 100000 do t[i] = tostring(i) end for k = 1, 20 do table.sort(t, nil) end",
        numbers + "for k = 1, 100 do local s = table.concat(t, ',') end",
        numbers + "for k = 1, 200 do local n = select('#', table.unpack(t)) end",
        numbers + "for k = 1, 200 do local n = table.pack(table.unpack(t)).n end",
        "for k = 1, 100 do local s = string.rep('x', 1000000) end",
        "return #string.rep('', 100000000)",
        numbers + "for k = 1, 200 do collectgarbage() end",
        text + "for k = 1, 100 do local u = s:upper() end",
        text + "for k = 1, 100 do local u = s:sub(2) end",
        text + "for k = 1, 100 do local u = string.format('%s', s) end",
        "local s = string.rep('x', 100000) for k = 1, 100 do local n = select('#', s:byte(1, -1)) end",
        text + "for k = 1, 100 do local n = utf8.len(s) end",
        "local s = string.rep('x', 100000) for k = 1, 100 do local n = select('#', utf8.codepoint(s, 1, -1)) end",
        text + "for k = 1, 100 do local n = utf8.offset(s, 1000000) end",
        continuations + "local step = utf8.codes(s) for k = 1, 100 do step(s, 0) end",
    };
    for (const std::string& script : cases) {
        SCOPED_TRACE(script);
        hook.reports.clear();
        FTaggedValue value;
        EXPECT_NE(run(script.c_str(), value), 0);
        // No report is let through here on purpose: a script that finished in time leaves the list
        // empty, and the next check then counts it as code 0 and says so in its message. Both uses
        // of the first report are guarded by the same test for empty.
        ASSERT_LE(hook.reports.size(), 1u);
        EXPECT_EQ(hook.reports.empty() ? 0 : hook.reports[0].code, LuaScriptEngine::kErrorBudget)
            << (hook.reports.empty() ? "finished within the budget" : hook.reports[0].quoted);
    }
    // The same calls on small tables and texts stay well within it.
    FTaggedValue value;
    // Each round adds two elements and removes one, so the table grows to about 200. In the first
    // round it holds two elements when concat reads 1 to 2, just enough for it not to fail. Each
    // round adds at least the 20 letters of the repeated text to n.
    EXPECT_EQ(run("local t, n = {}, 0 for i = 1, 200 do table.insert(t, 1, i) table.insert(t, i) table.sort(t) "
                  "n = n + utf8.len(table.concat(t, ',', 1, 2)) + #string.rep('ab', 10) "
                  "table.remove(t, 1) end return n",
                  value),
              0) << (hook.reports.empty() ? "" : hook.reports[0].quoted);
    EXPECT_GT(int64{value.intValue}, 0);
}

// Memory the interpreter allocates in a run counts against the budget as
// well: each concatenation below is one instruction that copies a text of a
// megabyte or more, so a few hundred of them do far more work than the
// budget stands for (before, each loop finished well within it). The last
// runs fewer instructions than the count hook's step: the allocations alone
// bring its check.
TEST_F(LuaScriptEngineTest, InterpreterAllocationsEndInTheBudgetsError)
{
    ASSERT_EQ(context->setLimits(0, 2'000'000), 0);
    // The copied bytes dwarf the instructions. The first text copies 500 times a megabyte. The
    // second doubles a letter 23 times, to 8,388,608 bytes, and does so 20 times over. The third
    // joins three operands in one concatenation, 3,000,000 bytes in each of 100 rounds.
    expectEachEndsIn({"local big = string.rep('x', 1000000) for k = 1, 500 do local t = big .. 'y' end",
                      "for k = 1, 20 do local s = 'x' for i = 1, 23 do s = s .. s end end",
                      "local big = string.rep('x', 1000000) for k = 1, 100 do local t = big .. big .. big end"},
                     LuaScriptEngine::kErrorBudget);
    // An ordinary script's allocations cost little: a thousand short texts
    // and their concatenation fit a budget of a few times its instructions.
    // What is allocated outside the run, its compilation here, is not
    // charged to it.
    ASSERT_EQ(context->setLimits(0, 30'000), 0);
    FTaggedValue value;
    // The million letters are a literal in the source, so they are allocated while compiling, and
    // a run charged for them would go over 30,000. The expected length is 5000 for the 'item '
    // parts, 2893 digits, 999 commas and the 1,000,000 letters: 1,008,892.
    const std::string text = "local t = {} for i = 1, 1000 do t[i] = 'item ' .. i end "
                             "return #table.concat(t, ',') + #'" + std::string(1000000, 'x') + "'";
    EXPECT_EQ(run(text.c_str(), value), 0) << (hook.reports.empty() ? "" : hook.reports[0].quoted);
    EXPECT_EQ(int64{value.intValue}, 1008892);
}

// The bounded library answers what Lua's own answers, errors included:
// each expression runs here and in a plain Lua state.
TEST_F(LuaScriptEngineTest, BoundedLibraryAnswersAsLuasOwn)
{
    // Turns a list of results into one comparable text of types and values. table.pack keeps the
    // count in n, so nils in the middle or at the end are not lost. For find('o w') in 'hello
    // world' the text is "boolean:true,number:5,number:7", where the boolean comes from the pcall
    // around the expression.
    const char* show = "local function show(...) local t = table.pack(...) local out = {} "
                       "for i = 1, t.n do out[i] = type(t[i]) .. ':' .. tostring(t[i]) end "
                       "return table.concat(out, ',') end ";
    // Many of these are meant to fail, and then the error message is what gets compared. A new
    // expression must give the same text in two separate states: a table or function returned as
    // such would show its address, and a memory count would differ, which is why
    // collectgarbage('count') is only compared with 0.
    const char* expressions[] = {
        "('hello world'):find('o w')",
        "('hello world'):find('o', 6)",
        "('hello world'):find('l+')",
        "('hello'):find('l', -2)",
        "('hello'):find('', 10)",
        "('hello'):find('', 6)",
        "('a.b'):find('.', 1, true)",
        "('a+b'):find('+', 1, true)",
        "('key = value'):match('^(%w+)%s*=%s*(%w+)$')",
        "('  trim me  '):match('^%s*(.-)%s*$')",
        "('[[x]]'):match('%b[]')",
        "('THE (quick) fox'):find('%f[%a]%a+%f[%A]', 5)",
        "('hello'):match('()ll()')",
        "('abcabc'):match('(abc)%1')",
        "('x=1, y=22'):gsub('(%w+)=(%w+)', '%2=%1')",
        "('abc'):gsub('', '-')",
        "('abc'):gsub('%w', '%0%0', 2)",
        "('hello world'):gsub('o', {o = '0'})",
        "('hello world'):gsub('%w+', function(w) return w:upper() end)",
        "('abc'):gsub('b', function() return false end)",
        "('^a^'):gsub('^%^', 'x')",
        "('2024-01-05'):match('(%d+)-(%d+)-(%d+)')",
        "('a,b,,c'):gsub(',', ';')",
        "('caf\\xC3\\xA9'):find('[\\x80-\\xFF]+')",
        "('a1b2c3'):gsub('%d', '')",
        "('aaa'):find('a-', 2)",
        "('aaa'):match('^(a?)(a*)$')",
        "('x'):rep(3, ','):gsub('[^,]+', '%%')",
        "(function() local out = {} for k, v in ('a=1, b=2'):gmatch('(%w+)=(%w+)') do "
        "out[#out + 1] = k .. v end return table.concat(out, ';') end)()",
        "(function() local n = 0 for w in ('one two  three'):gmatch('%a*') do n = n + 1 end return n end)()",
        "(function() local out = {} for p in ('abc'):gmatch('()', 2) do out[#out + 1] = p end "
        "return table.concat(out, ' ') end)()",
        "('x'):find('%')",
        "('x'):find('[a')",
        "('x'):find('(x')",
        "('x'):find('x)')",
        "('x'):find('%1')",
        "('x'):find('%bx')",
        "('x'):find('%fx')",
        "('x'):gsub('x', '%2')",
        "('x'):gsub('x', '%z')",
        "('x'):gsub('x', {x = {}})",
        "('x'):gsub('x', true)",
        "string.rep('a', 300):match(string.rep('a?', 210))",
        "string.rep('a', 40):match(string.rep('(a)', 33))",
        // table
        "(function() local t = {1, 2, 3} table.insert(t, 1, 0) table.insert(t, 9) table.insert(t, 3, 'x') "
        "return table.concat(t, ',') end)()",
        "table.insert({1, 2}, 5, 0)",
        "table.insert({1, 2}, 0, 0)",
        "table.insert({}, 1, 2, 3)",
        "table.insert(nil, 1)",
        "table.insert({}, 'a', 1)",
        "(function() local t = {1, 2, 3, 4} return table.remove(t, 1), table.remove(t), #t, t[1], t[2] end)()",
        "table.remove({1, 2, 3}, 7)",
        "table.remove({}, 0)",
        "table.remove({})",
        "table.remove({1, 2, 3}, 4)",
        "table.concat({1, 2.5, 'x'}, '-')",
        "table.concat({1, {}, 3})",
        "table.concat({'a', 'b', 'c', 'd'}, ', ', 2, 3)",
        "table.concat({}, ',', 3, 1)",
        "table.concat({'a'}, ',', 1, 2)",
        "(function() local t = {5, 3, 8, 1, 9, 2, 7} table.sort(t) return table.concat(t, ' ') end)()",
        "(function() local t = {'pear', 'apple', 'fig'} table.sort(t, function(a, b) return a > b end) "
        "return table.concat(t, ' ') end)()",
        "(function() local t, x = {}, 7 for i = 1, 300 do x = (x * 1103 + 12345) % 1000 t[i] = x end "
        "table.sort(t) local u = {} for i = 1, 300, 7 do u[#u + 1] = t[i] end return table.concat(u, ' ') end)()",
        "table.sort({3, 1, 'x'})",
        "table.sort({1, 2, 3}, 5)",
        "table.sort({5, 4, 3, 2, 1, 1, 2, 3, 4, 5}, function(a, b) return true end)",
        "table.concat(table.move({1, 2, 3, 4, 5}, 2, 4, 1), ',')",
        "table.concat(table.move({1, 2, 3}, 1, 3, 3), ',')",
        "table.concat(table.move({1, 2, 3}, 1, 3, 2, {9}), ',')",
        "table.move({}, 1, math.maxinteger, 2)",
        "table.move({}, -1, math.maxinteger, 1)",
        "table.move(1, 1, 2, 3)",
        "(function() local log = {} local p = setmetatable({}, {__index = function(_, k) return k * 10 end, "
        "__newindex = function(_, k, v) log[#log + 1] = k .. '=' .. tostring(v) end, __len = function() return 3 end}) "
        "table.insert(p, 1, 'x') log[#log + 1] = tostring(table.remove(p, 2)) table.sort(p) "
        "log[#log + 1] = table.concat(p, '/') return table.concat(log, ' ') end)()",
        "select('#', table.unpack({1, 2, nil, 4}, 1, 4))",
        "table.unpack({1, 2, 3}, 2)",
        "table.unpack({}, 1, 1e8)",
        "table.pack(1, nil, 3).n",
        "select(2, pcall(table.insert))",
        // string
        "('ab'):rep(3, ',')",
        "('x'):rep(0)",
        "('x'):rep()",
        "select(2, pcall(string.rep))",
        "('hello'):sub(2, -2)",
        "('hello'):byte(1, -1)",
        "('hello'):byte(10)",
        "('Hello'):upper() .. ('Hello'):lower() .. ('abc'):reverse()",
        "string.char(72, 105)",
        "string.char(256)",
        "string.format('%5.2f|%q|%s|%d', 3.14159, 'a\\n', {} ~= nil, 3)",
        "string.format('%d', 'x')",
        "string.pack('<i4 s1', 7, 'hi'):byte(1, -1)",
        "string.unpack('<i4', string.pack('<i4', -5))",
        "string.unpack('c5', 'abc')",
        "string.packsize('i4i8')",
        // utf8
        "utf8.len('caf\\xC3\\xA9')",
        "utf8.len('\\xFFabc')",
        "utf8.len('abc', 5)",
        "utf8.len('abcdef', -3, -2)",
        "utf8.codepoint('h\\xC3\\xA9', 1, -1)",
        "utf8.codepoint('\\xFF')",
        "utf8.codepoint('abc', 0)",
        "utf8.offset('a\\xC3\\xA9b', 3)",
        "utf8.offset('a\\xC3\\xA9b', -1)",
        "utf8.offset('a\\xC3\\xA9b', 0, 3)",
        "utf8.offset('a\\xC3\\xA9b', 1, 3)",
        "utf8.offset('abc', 10)",
        "utf8.offset('abc', -10)",
        "utf8.char(72, 0x20AC, 0x10FFFF)",
        "utf8.char(-1)",
        "(function() local out = {} for p, c in utf8.codes('a\\xC3\\xA9b') do out[#out + 1] = p .. ':' .. c end "
        "return table.concat(out, ' ') end)()",
        "(function() for p, c in utf8.codes('a\\xFF') do end end)()",
        "(function() local step = utf8.codes('\\x80\\x80a') return step('\\x80\\x80a', 0) end)()",
        // base
        "collectgarbage('count') > 0, collectgarbage('isrunning'), collectgarbage()",
        "collectgarbage('bogus')",
    };
    // The reference is a separate state with Lua's standard libraries, which shares nothing with
    // the engine's context. luaL_newstate answers null when it gets no memory.
    lua_State* plain = luaL_newstate();
    ASSERT_NE(plain, nullptr);
    luaL_openlibs(plain);
    for (const char* expression : expressions) {
        SCOPED_TRACE(expression);
        const std::string text =
            std::string(show) + "return show(pcall(function() return " + expression + " end))";
        // The '=' makes Lua use the rest of the name as it stands, so positions in error messages
        // read "test:1:" as they do for a script the engine knows as "test". The whole text is one
        // line, which keeps the line number the same too.
        ASSERT_EQ(luaL_loadbufferx(plain, text.data(), text.size(), "=test", "t"), LUA_OK);
        ASSERT_EQ(lua_pcall(plain, 0, 1, 0), LUA_OK) << lua_tostring(plain, -1);
        // The text is copied before the stack is cleared: the pointer belongs to Lua, which may
        // collect the string once it is off the stack.
        const std::string expected = lua_tostring(plain, -1);
        lua_settop(plain, 0);
        hook.reports.clear();
        FTaggedValue value;
        // The pcall inside the text turns an expression's error into a value, so the run itself
        // has to succeed even for the expressions that fail.
        ASSERT_EQ(run(text.c_str(), value), 0) << (hook.reports.empty() ? "" : hook.reports[0].quoted);
        ASSERT_EQ(value.kind(), FTaggedValue::kText);
        // Both sides are read up to their first zero byte. Packed binary data would be cut short
        // that way, so the string.pack cases turn their bytes into numbers first.
        EXPECT_EQ(std::string(value.text), expected);
        give(value);
    }
    lua_close(plain);
}

// The collector runs finalizers with the instruction count off: a script
// may not set one, and a metatable without one works as before.
TEST_F(LuaScriptEngineTest, ScriptsCannotSetFinalizers)
{
    hook.reports.clear();
    FTaggedValue value;
    // The error has to come from setmetatable itself, before the collection that would start the
    // endless finalizer; the report's mention of __gc shows that it did.
    EXPECT_NE(run("setmetatable({}, {__gc = function() while true do end end}) collectgarbage() return 1", value),
              0);
    ASSERT_EQ(hook.reports.size(), 1u);
    EXPECT_EQ(hook.reports[0].code, LuaScriptEngine::kErrorRuntime);
    EXPECT_NE(hook.reports[0].quoted.find("__gc"), std::string::npos) << hook.reports[0].quoted;
    // A field added afterwards does not make the table finalized.
    ASSERT_EQ(run("local mt = {} local t = setmetatable({}, mt) mt.__gc = function() while true do end end "
                  "t = nil collectgarbage() collectgarbage() return 2",
                  value),
              0);
    EXPECT_EQ(int64{value.intValue}, 2);
    // The field x is found through __index and gives 5. The table behind __index has no sequence
    // part, so its length adds 0.
    ASSERT_EQ(run("local t = setmetatable({}, {__index = {x = 5}}) return t.x + #getmetatable(t).__index", value),
              0);
    EXPECT_EQ(int64{value.intValue}, 5);
}

TEST_F(LuaScriptEngineTest, PrecompiledChunksAreRefused)
{
    // The leading escape byte and "Lua" are the signature by which Lua knows a precompiled chunk.
    // A zero byte follows soon after, where the compile() helper's strlen would stop, so the
    // context is called directly with the array's size less its terminating zero.
    const char binary[] = "\x1bLuaT\x00\x19\x93\r\n\x1a\n";
    int64 script = 0;
    EXPECT_NE(context->compile(&script, binary, sizeof binary - 1, 0, nullptr), 0);
    EXPECT_EQ(script, 0);
    ASSERT_EQ(hook.reports.size(), 1u);
    EXPECT_EQ(hook.reports[0].code, LuaScriptEngine::kErrorSyntax);
    EXPECT_NE(hook.reports[0].quoted.find("binary"), std::string::npos);
}

TEST_F(LuaScriptEngineTest, ScriptsReachNoFilesProcessesOrCodeFromText)
{
    FTaggedValue value;
    ASSERT_EQ(run("local seen = {} "
                  "for _, name in ipairs({'dofile', 'loadfile', 'load', 'require', 'print', 'io', 'os', "
                  "'package', 'debug', 'coroutine', 'collectgarbage'}) do "
                  "  if _G[name] ~= nil then seen[#seen + 1] = name end "
                  "end "
                  "return table.concat(seen, ',') .. '|' .. type(string.format) .. type(math.floor) .. "
                  "type(table.insert) .. type(utf8.char)",
                  value),
              0);
    ASSERT_EQ(value.kind(), FTaggedValue::kText);
    // Of the names looked up, collectgarbage alone may be there. The four types after the bar are
    // joined without a separator and show that string, math, table and utf8 are still at hand.
    EXPECT_STREQ(value.text, "collectgarbage|functionfunctionfunctionfunction");
    give(value);
}

TEST_F(LuaScriptEngineTest, ErrorsCarryTheirLineApartFromTheMessage)
{
    struct Case
    {
        const char* text;
        int32 code;
        int32 line;
        const char* quoted;
    };
    const Case cases[] = {
        {"local a = 1\nlocal b = = 2\n", LuaScriptEngine::kErrorSyntax, 2, "unexpected symbol near '='"},
        {"local a = 1\n\nerror('boom')\n", LuaScriptEngine::kErrorRuntime, 3, "boom"},
        {"local t = nil\nreturn t.x\n", LuaScriptEngine::kErrorRuntime, 2, "attempt to index a nil value (local 't')"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        hook.reports.clear();
        FTaggedValue value;
        // The answer is left unchecked because the failures come from different stages: the first
        // case already fails in compile, the others when run. All must leave exactly one report.
        run(test.text, value);
        ASSERT_EQ(hook.reports.size(), 1u);
        EXPECT_EQ(hook.reports[0].code, test.code);
        EXPECT_EQ(hook.reports[0].line, test.line);
        EXPECT_EQ(hook.reports[0].quoted, test.quoted);
        EXPECT_EQ(hook.reports[0].source, "test");
    }
}

TEST_F(LuaScriptEngineTest, ResultsComeAsTaggedValues)
{
    FTaggedValue value;
    ASSERT_EQ(run("return 42", value), 0);
    EXPECT_EQ(value.flags, FTaggedValue::kInt);
    EXPECT_EQ(int64{value.intValue}, 42);
    ASSERT_EQ(run("return 2.5", value), 0);
    EXPECT_EQ(value.flags, FTaggedValue::kFloat);
    EXPECT_EQ(double{value.floatValue}, 2.5);
    ASSERT_EQ(run("return true", value), 0);
    // There is no boolean among the results: true arrives as the integer 1. A nil has no flag at
    // all.
    EXPECT_EQ(value.flags, FTaggedValue::kInt);
    EXPECT_EQ(int64{value.intValue}, 1);
    ASSERT_EQ(run("return nil", value), 0);
    EXPECT_EQ(value.flags, 0);
    ASSERT_EQ(run("return function() return 7 end", value), 0);
    EXPECT_EQ(value.flags, FTaggedValue::kFunction);
    // The script that made the function has already been released by run(), yet its handle must
    // still be callable. The null argument list stands for no arguments.
    const int32 function = value.functionHandle();
    EXPECT_NE(function, 0);
    FTaggedValue called;
    EXPECT_EQ(context->callFunction(0, function, nullptr, &called), 0);
    EXPECT_EQ(int64{called.intValue}, 7);

    // The counts are taken right before the run, so the differences cover compile, run and release
    // together. Exactly one allocation may reach the host's allocator, that of the result text,
    // and give() must return exactly that one.
    const int64 allocations = FMemoryAllocatorImp::instance().getAllocationCount();
    const int64 frees = FMemoryAllocatorImp::instance().getFreeCount();
    ASSERT_EQ(run("return 'caf\\u{E9}'", value), 0);
    EXPECT_EQ(value.flags, FTaggedValue::kText | FTaggedValue::kEngineText);
    EXPECT_STREQ(value.text, "caf\xC3\xA9");
    EXPECT_EQ(FMemoryAllocatorImp::instance().getAllocationCount(), allocations + 1);
    give(value);
    EXPECT_EQ(FMemoryAllocatorImp::instance().getFreeCount(), frees + 1);
}

TEST_F(LuaScriptEngineTest, FunctionsGetArgumentsAndKeepOneHandle)
{
    FTaggedValue value;
    // The global keeps the function alive for the second script, which shows that globals last
    // from one run to the next in a context. Handing out the same function again must give the
    // same handle and not a new one.
    ASSERT_EQ(run("local f = function(a, b, c) return a .. '/' .. b .. '/' .. tostring(c) end "
                  "handle = f return f",
                  value),
              0);
    const int32 first = value.functionHandle();
    ASSERT_EQ(run("return handle", value), 0);
    EXPECT_EQ(value.functionHandle(), first);

    // The flags say which field of an argument is read, so each is set together with its value.
    // The integer 3 and the float 0.5 become text in the script's concatenation, which gives
    // "3/0.5/x".
    FTaggedValue arguments[3];
    arguments[0].flags = FTaggedValue::kInt;
    arguments[0].intValue = 3;
    arguments[1].flags = FTaggedValue::kFloat;
    arguments[1].floatValue = 0.5;
    arguments[2].flags = FTaggedValue::kText;
    arguments[2].text = "x";
    FScriptArgumentList list{3, arguments};
    FTaggedValue result;
    ASSERT_EQ(context->callFunction(0, first, &list, &result), 0);
    EXPECT_STREQ(result.text, "3/0.5/x");
    give(result);
    // A handle never given out calls nothing.
    EXPECT_NE(context->callFunction(0, first + 100, nullptr, &result), 0);
}

TEST_F(LuaScriptEngineTest, TheModuleOffersTheEngineInItsCategory)
{
    EXPECT_STREQ(LuaScriptEngine::kCategory, "ScriptEngine");
    void* face = nullptr;
    ASSERT_EQ(engine->queryInterface(IScriptEngine::iid.bytes(), &face), 0);
    EXPECT_EQ(face, static_cast<IScriptEngine*>(engine));
    // The successful queryInterface added a reference, which is given back here. The engine lives
    // on until TearDown releases it.
    engine->release();
    // A context without an allocator cannot hand out texts: no engine
    // starts without the host's.
    auto* bare = new LuaScriptEngine;
    // A failed start must also keep createContext from working, and the pointer handed to it has
    // to stay null so that a caller finds nothing to use or release.
    EXPECT_NE(bare->initialise(nullptr), 0);
    IScriptEngineContext* none = nullptr;
    EXPECT_NE(bare->createContext(&none, 0), 0);
    EXPECT_EQ(none, nullptr);
    bare->release();
}

}  // namespace

#include <dlfcn.h>

#include "core/IPlugFactory.h"

namespace {

// The module as the application finds it in the Contents folder: its
// factory offers the engine in the category "ScriptEngine", and the engine
// runs scripts with nothing of the framework linked in.
TEST(LuaScriptEngineModuleTest, TheBundleOffersAWorkingEngine)
{
    scripttest::offerHostServices();
    const char* path = TW_CONTENTS_DIR "/Components/LuaScriptEngine.bundle/Contents/x86_64-linux/LuaScriptEngine.so";
    // RTLD_NOW resolves the module's functions while loading, so one that it uses but nobody
    // provides makes dlopen fail here, with the name in dlerror, and not at some later call.
    // RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded afterwards.
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = IPlugFactory* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(library, "GetPluginFactory"));
    ASSERT_NE(entry, nullptr);
    IPlugFactory* factory = entry();
    ASSERT_NE(factory, nullptr);
    FPlugClassInfo info{};
    // The engine is the module's first class, at index 0. The class id from this record is what
    // createInstance needs, so the record has to be read first.
    ASSERT_EQ(factory->getClassRecord(0, &info), 0);
    EXPECT_STREQ(info.category, "ScriptEngine");
    void* made = nullptr;
    ASSERT_EQ(factory->createInstance(info.cid, IScriptEngine::iid.bytes(), &made), 0);
    // The cast from void* is valid because the instance was asked for by the id of IScriptEngine,
    // so the pointer is already one to that interface.
    auto* engine = static_cast<IScriptEngine*>(made);
    ASSERT_EQ(engine->initialise(pluginContext->asUnknown()), 0);
    IScriptEngineContext* context = nullptr;
    ASSERT_EQ(engine->createContext(&context, 0), 0);
    int64 script = 0;
    const char text[] = "return #string.rep('ab', 4)";
    ASSERT_EQ(context->compile(&script, text, sizeof text - 1, 0, nullptr), 0);
    FTaggedValue result;
    ASSERT_EQ(context->run(script, &result), 0);
    EXPECT_EQ(int64{result.intValue}, 8);
    // Things are given back in the reverse order of their making: the script, its context, the
    // engine, then the factory.
    context->releaseScript(script);
    context->release();
    engine->release();
    factory->release();
}

}  // namespace
