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
    void SetUp() override
    {
        scripttest::offerHostServices();
        engine = new LuaScriptEngine;
        ASSERT_EQ(engine->initialise(pluginContext->asUnknown()), 0);
        ASSERT_EQ(engine->createContext(&context, 0), 0);
        context->setErrorHook(&hook);
    }
    void TearDown() override
    {
        if (context)
            context->release();
        if (engine)
            engine->release();
    }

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
        const int64 script = compile(text);
        if (script == 0)
            return -1;
        const int32 answer = context->run(script, &value);
        context->releaseScript(script);
        return answer;
    }

    // Each text fails with one report, of that code.
    void expectEachEndsIn(std::initializer_list<const char*> texts, int32 code)
    {
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            hook.reports.clear();
            FTaggedValue value;
            EXPECT_NE(run(text, value), 0);
            ASSERT_EQ(hook.reports.size(), 1u);
            EXPECT_EQ(hook.reports[0].code, code) << hook.reports[0].quoted;
        }
    }

    void give(FTaggedValue& value)
    {
        if (value.flags & FTaggedValue::kEngineText)
            FMemoryAllocatorImp::instance().free(const_cast<char*>(value.text));
        value.flags = 0;
        value.intValue = 0;
    }

    LuaScriptEngine* engine = nullptr;
    IScriptEngineContext* context = nullptr;
    scripttest::CollectingHook hook;
};

TEST_F(LuaScriptEngineTest, RunawayLoopsEndInTheBudgetsError)
{
    ASSERT_EQ(context->setLimits(0, 200'000), 0);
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
    EXPECT_EQ(int64{value.intValue}, 500500);
}

TEST_F(LuaScriptEngineTest, MemoryBombsEndInAMemoryError)
{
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
    expectEachEndsIn({"return string.rep('a', 300):find('.-.-.-b')",
                      "return string.rep('a', 600):match('(.-)(.-)(.-)(.-)b')",
                      "return string.rep('a', 400):gsub('a*a*a*b', '')",
                      "for w in string.rep('x', 400):gmatch('.-.-.-y') do end",
                      "local s = string.rep('a', 1000000) local n = 0 "
                      "for i = 1, 100000 do if s:find('b', 1, true) then n = n + 1 end end return n"},
                     LuaScriptEngine::kErrorBudget);
}

// The bounded searches answer what Lua's own string library answers, errors
// included: each expression runs here and in a plain Lua state.
TEST_F(LuaScriptEngineTest, StringSearchesAnswerAsLuasOwn)
{
    const char* show = "local function show(...) local t = table.pack(...) local out = {} "
                       "for i = 1, t.n do out[i] = type(t[i]) .. ':' .. tostring(t[i]) end "
                       "return table.concat(out, ',') end ";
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
    };
    lua_State* plain = luaL_newstate();
    ASSERT_NE(plain, nullptr);
    luaL_openlibs(plain);
    for (const char* expression : expressions) {
        SCOPED_TRACE(expression);
        const std::string text =
            std::string(show) + "return show(pcall(function() return " + expression + " end))";
        ASSERT_EQ(luaL_loadbufferx(plain, text.data(), text.size(), "=test", "t"), LUA_OK);
        ASSERT_EQ(lua_pcall(plain, 0, 1, 0), LUA_OK) << lua_tostring(plain, -1);
        const std::string expected = lua_tostring(plain, -1);
        lua_settop(plain, 0);
        hook.reports.clear();
        FTaggedValue value;
        ASSERT_EQ(run(text.c_str(), value), 0) << (hook.reports.empty() ? "" : hook.reports[0].quoted);
        ASSERT_EQ(value.kind(), FTaggedValue::kText);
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
    ASSERT_EQ(run("local t = setmetatable({}, {__index = {x = 5}}) return t.x + #getmetatable(t).__index", value),
              0);
    EXPECT_EQ(int64{value.intValue}, 5);
}

TEST_F(LuaScriptEngineTest, PrecompiledChunksAreRefused)
{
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
    EXPECT_EQ(value.flags, FTaggedValue::kInt);
    EXPECT_EQ(int64{value.intValue}, 1);
    ASSERT_EQ(run("return nil", value), 0);
    EXPECT_EQ(value.flags, 0);
    ASSERT_EQ(run("return function() return 7 end", value), 0);
    EXPECT_EQ(value.flags, FTaggedValue::kFunction);
    const int32 function = value.functionHandle();
    EXPECT_NE(function, 0);
    FTaggedValue called;
    EXPECT_EQ(context->callFunction(0, function, nullptr, &called), 0);
    EXPECT_EQ(int64{called.intValue}, 7);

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
    ASSERT_EQ(run("local f = function(a, b, c) return a .. '/' .. b .. '/' .. tostring(c) end "
                  "handle = f return f",
                  value),
              0);
    const int32 first = value.functionHandle();
    ASSERT_EQ(run("return handle", value), 0);
    EXPECT_EQ(value.functionHandle(), first);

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
    engine->release();
    // A context without an allocator cannot hand out texts: no engine
    // starts without the host's.
    auto* bare = new LuaScriptEngine;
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
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = IPlugFactory* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(library, "GetPluginFactory"));
    ASSERT_NE(entry, nullptr);
    IPlugFactory* factory = entry();
    ASSERT_NE(factory, nullptr);
    FPlugClassInfo info{};
    ASSERT_EQ(factory->getClassRecord(0, &info), 0);
    EXPECT_STREQ(info.category, "ScriptEngine");
    void* made = nullptr;
    ASSERT_EQ(factory->createInstance(info.cid, IScriptEngine::iid.bytes(), &made), 0);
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
    context->releaseScript(script);
    context->release();
    engine->release();
    factory->release();
}

}  // namespace
