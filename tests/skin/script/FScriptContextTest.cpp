/*
 * Runs Lua text through FScriptContext and checks results, error lines, host objects and reference
 * counts. The fixture takes an engine context from its engine list, wraps it in an FScriptContext
 * and captures the console, so a test compares exact error text. Scripts reach the host through
 * Counter, whose tables turn names into the ids its methods switch on, and through a plain
 * function. The last tests use FScriptObject's conversions and interface query without an engine.
 */
#include "skin/script/FScriptContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FMemoryAllocatorImp.h"
#include "gui/graphics/UColor.h"
#include "gui/values/CmVariant.h"
#include "skin/script/FLoadedEngine.h"
#include "skin/script/FScript.h"
#include "skin/script/FScriptObject.h"
#include "skin/script/ScriptTestKit.h"

namespace {

// A host object with a number, a name and methods that add, fail and hand
// out another object.
class Counter : public FScriptObject
{
public:
    // Every construction and destruction moves the shared count, which lets a test see whether the
    // engine let go of its objects.
    explicit Counter(int32 start = 0) : value(start) { ++alive; }
    ~Counter() override { --alive; }
    const char* getClassName() const override { return "Counter"; }

    const FScriptClassDescription* getClassDescription() override { return &description; }
    int32 setProperty(int32 id, const FTaggedValue* given) override
    {
        // Only id 0 can be set; id 1, the name, can be read but answers 1 here.
        if (id != 0 || !given)
            return 1;
        value = readInt(*given);
        return 0;
    }
    int32 getProperty(int32 id, FTaggedValue* out) override
    {
        if (id == 0)
            setInt(out, value);
        else if (id == 1)
            setText(out, "counter");
        else
            return 1;
        return 0;
    }
    int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) override
    {
        // The cases must match the ids in counterMethods: 0 is add, 1 is fail, 2 is grown.
        switch (id) {
        case 0:
            // Without an argument add changes nothing and returns the present value.
            if (const FTaggedValue* amount = argumentAt(arguments, 0))
                value += readInt(*amount);
            setInt(result, value);
            return 0;
        case 1:
            // The call still returns 0: the failure travels through the context, and the script's
            // run then ends with this text. The context is null for a Counter built directly in
            // C++, since only create sets it.
            if (context)
                context->raiseError("Counter::fail", 0);
            return 0;
        case 2: {
            auto* other = new Counter(value * 10);
            setObject(result, other);
            // The result keeps its own reference, so the new object outlives this release; a
            // script can still read counter:grown().value.
            other->release();
            return 0;
        }
        default:
            return 1;
        }
    }

    // Runs when a script calls the class by name: Counter(20) starts at 20 and Counter() at 0. The
    // new object's reference passes to the caller.
    static IScriptObject* create(const FScriptConstruction* construction)
    {
        auto* made = new Counter(construction->count > 0 ? readInt(construction->values[0]) : 0);
        made->context = construction->context;
        return made;
    }

    static inline int alive = 0;
    static const FScriptClassDescription description;
    int32 value;
    // Borrowed from the construction data and not released here.
    IScriptEngineContext* context = nullptr;
};

const FScriptPropertyRow counterProperties[] = {{0, "value", 0}, {1, "name", 0}};
const FScriptMethodRow counterMethods[] = {{0, "add", 1, 0}, {1, "fail", 0, 0}, {2, "grown", 0, 0}};
// The numbers 2 and 3 are the lengths of the two tables and must change with them.
const FScriptClassDescription Counter::description = {"Counter", &Counter::create, 2, counterProperties, 3,
                                                      counterMethods};

// readInt drops the fraction before doubling, so Twice(2.9) gives 4, not 5. A missing argument
// gives 0.
int32 twice(IScriptEngineContext*, const FScriptArgumentList* arguments, FTaggedValue* result)
{
    const FTaggedValue* first = FScriptObject::argumentAt(arguments, 0);
    FScriptObject::setInt(result, first ? 2 * FScriptObject::readInt(*first) : 0);
    return 0;
}

class FScriptContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scripttest::installLuaEngine();
        IScriptEngineContext* engineContext = FScriptContext::createEngineContext(&engines);
        ASSERT_NE(engineContext, nullptr);
        context = new FScriptContext(engineContext);
        console = new scripttest::CapturingConsole;
        context->setConsole(console);
    }
    void TearDown() override
    {
        // Both pointers stay null if SetUp stops at its assertion, and a test may release the
        // context itself and clear the pointer. The engine list is a member, so it is destroyed
        // only after this function has released the context.
        if (console)
            console->release();
        if (context)
            context->release();
    }

    // Compiles and runs the text, with its result in variant.
    bool run(const char* text, CmVariant* variant = nullptr, const char* name = "test")
    {
        FScriptSourceInfo info;
        info.sourceName = name;
        // A handle of 0 means the text did not compile; the error has then already gone to the
        // console, and there is nothing to run.
        const int64 handle = context->compile(text, -1, &info);
        if (handle == 0)
            return false;
        auto* script = new FScript(handle, context);
        const bool ran = script->run(variant);
        script->release();
        return ran;
    }

    FLoadedEngineList engines;
    FScriptContext* context = nullptr;
    scripttest::CapturingConsole* console = nullptr;
};

TEST_F(FScriptContextTest, TheEngineLoadsOnceAndEachRequestGetsANewContext)
{
    // SetUp has already loaded the engine, so the count is taken after that and two further
    // requests must not raise it.
    const int made = scripttest::InProcessEngine::created;
    IScriptEngineContext* second = FScriptContext::createEngineContext(&engines);
    IScriptEngineContext* third = FScriptContext::createEngineContext(&engines);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(second, third);
    EXPECT_EQ(scripttest::InProcessEngine::created, made);
    EXPECT_EQ(engines.getCount(), 1);
    EXPECT_EQ(FScriptContext::createEngineContext(nullptr), nullptr);
    second->release();
    third->release();
}

TEST_F(FScriptContextTest, TheHostOfTheEngineContextIsTheScriptContext)
{
    EXPECT_EQ(FScriptContext::fromHost(context->getEngineContext()->getHost()), context);
    EXPECT_EQ(FScriptContext::fromHost(nullptr), nullptr);
}

TEST_F(FScriptContextTest, ErrorsBecomeOneLineOnTheConsole)
{
    struct Case
    {
        int32 code;
        const char* quoted;
        const char* source;
        int32 line;
        const char* trailing;
        const char* expected;
    };
    // The pattern is source(line): Error code: 'quoted' trailing. Code 0 prints no number, and
    // null texts print as nothing, though the quotes and the space before the trailing part
    // remain.
    const Case cases[] = {
        {2, "boom", "skin@onLoad", 7, "near x", "skin@onLoad(7): Error 2: 'boom' near x\n"},
        {0, "plain", "s", 1, nullptr, "s(1): Error : 'plain' \n"},
        {5, nullptr, nullptr, 3, nullptr, "(3): Error 5: '' \n"},
    };
    for (const Case& test : cases) {
        console->written.clear();
        FScriptError error;
        error.code = test.code;
        error.quoted = test.quoted;
        error.sourceName = test.source;
        error.line = test.line;
        error.trailing = test.trailing;
        context->onScriptError(nullptr, &error);
        EXPECT_EQ(console->written, test.expected);
    }
    // Without a console nothing is written anywhere.
    context->setConsole(nullptr);
    FScriptError error;
    context->onError(&error);
}

TEST_F(FScriptContextTest, CompileAndRunErrorsReachTheConsoleWithTheirLine)
{
    // Without source info the line starts at the bracket. Compile errors carry code 1, run errors
    // code 2.
    EXPECT_EQ(context->compile("x = 1\ny = = 2", -1, nullptr), 0);
    EXPECT_EQ(console->written, "(2): Error 1: 'unexpected symbol near '='' \n");
    console->written.clear();
    EXPECT_FALSE(run("local a = 1\nerror('stop here')", nullptr, "skin@onLoad"));
    EXPECT_EQ(console->written, "skin@onLoad(2): Error 2: 'stop here' \n");
    // Empty text never reaches the engine.
    console->written.clear();
    EXPECT_EQ(context->compile("", -1, nullptr), 0);
    EXPECT_EQ(context->compile(nullptr, -1, nullptr), 0);
    EXPECT_EQ(console->written, "");
}

TEST_F(FScriptContextTest, RunResultsFillAVariant)
{
    // One variant serves all the runs, so each success must also replace the kind and value left
    // by the one before.
    CmVariant result;
    ASSERT_TRUE(run("return 7", &result));
    EXPECT_EQ(result.getKind(), CmVariant::kInteger);
    EXPECT_EQ(result.getInt64(), 7);
    ASSERT_TRUE(run("return 0.25", &result));
    EXPECT_EQ(result.getKind(), CmVariant::kReal);
    EXPECT_EQ(result.getDouble(), 0.25);
    ASSERT_TRUE(run("return nil", &result));
    EXPECT_EQ(result.getKind(), CmVariant::kEmpty);

    // The engine's text is copied, then freed through the host allocator.
    FMemoryAllocatorImp& allocator = FMemoryAllocatorImp::instance();
    // The allocator is shared by the whole program, so only the differences count: one allocation
    // for the returned text and one free after the copy.
    const int64 allocations = allocator.getAllocationCount();
    const int64 frees = allocator.getFreeCount();
    ASSERT_TRUE(run("return string.rep('ab', 3)", &result));
    EXPECT_STREQ(result.getString(), "ababab");
    EXPECT_EQ(allocator.getAllocationCount() - allocations, 1);
    EXPECT_EQ(allocator.getFreeCount() - frees, 1);

    // A failed run leaves the result alone.
    EXPECT_FALSE(run("error('no')", &result));
    EXPECT_STREQ(result.getString(), "ababab");
}

TEST_F(FScriptContextTest, ScriptsUseHostObjectsClassesAndFunctions)
{
    IScriptEngineContext* engine = context->getEngineContext();
    // The test keeps its own reference until the end, so it can read the value directly after the
    // scripts have run.
    auto* counter = new Counter(5);
    ASSERT_EQ(engine->setGlobal("counter", counter), 0);
    ASSERT_EQ(engine->registerClass(&Counter::description), 0);
    ASSERT_EQ(engine->registerFunction("Twice", &twice, 1, 0), 0);

    struct Case
    {
        const char* text;
        int64 expected;
    };
    // The cases share the global counter and depend on their order: 5 + 1 = 6, then 6 + 4 = 10,
    // then grown gives 10 * 10 = 100. Counter(20) is a separate object, so the shared one must
    // still hold 10 after the loop.
    const Case cases[] = {
        {"counter.value = counter.value + 1 return counter.value", 6},
        {"return counter:add(4)", 10},
        {"local c = Counter(20) c:add(2) return c.value", 22},
        {"return Counter().value", 0},
        {"return counter:grown().value", 100},
        {"return Twice(21)", 42},
        {"return Twice(2.9)", 4},
        {"return (counter == counter) and 1 or 0", 1},
        {"return counter.name == 'counter' and 1 or 0", 1},
        {"return counter.nothing == nil and 1 or 0", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        CmVariant result;
        ASSERT_TRUE(run(test.text, &result)) << console->written;
        EXPECT_EQ(result.getInt64(), test.expected);
    }
    EXPECT_EQ(counter->value, 10);

    // Errors: raiseError from a method, a property the class does not have.
    console->written.clear();
    EXPECT_FALSE(run("local c = Counter(1)\nc:fail()\nreturn 1"));
    EXPECT_EQ(console->written, "test(2): Error 2: 'Counter::fail' \n");
    console->written.clear();
    EXPECT_FALSE(run("counter.missing = 3"));
    EXPECT_NE(console->written.find("Counter has no property 'missing'"), std::string::npos);

    // A host object handed back to the host stays alive in the result.
    {
        CmVariant result;
        ASSERT_TRUE(run("return Counter(3)", &result));
        // The variant answers with a base class pointer; the cast holds because the script
        // returned a Counter. The pointer is borrowed and is used only while the variant lives.
        auto* made = static_cast<Counter*>(result.getObject("FScriptObject"));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->value, 3);
    }
    counter->release();
}

TEST_F(FScriptContextTest, ObjectsScriptsHoldAreReleasedWithTheContext)
{
    // The count is compared with its starting value, so Counters alive elsewhere do not matter.
    const int before = Counter::alive;
    auto* counter = new Counter(1);
    context->getEngineContext()->setGlobal("counter", counter);
    context->getEngineContext()->registerClass(&Counter::description);
    ASSERT_TRUE(run("kept = { Counter(1), Counter(2) }"));
    // One Counter from the host and two in the script's table make three.
    EXPECT_EQ(Counter::alive, before + 3);
    counter->release();
    // The script's global still holds the host's Counter after the test gives up its reference.
    EXPECT_EQ(Counter::alive, before + 3);
    // This must be the last reference to the context, as its end is what frees all three objects.
    // Clearing the pointer keeps TearDown from releasing it again.
    context->release();
    context = nullptr;
    EXPECT_EQ(Counter::alive, before);
}

TEST_F(FScriptContextTest, FunctionValuesAreCalledByHandle)
{
    IScriptEngineContext* engine = context->getEngineContext();
    const int64 handle = context->compile("return function(x, y) return x * y end");
    ASSERT_NE(handle, 0);
    FTaggedValue function;
    // Running the chunk does not call the function; it returns it as a value, whose handle is then
    // used for the call.
    ASSERT_EQ(engine->run(handle, &function), 0);
    EXPECT_TRUE(function.flags & FTaggedValue::kFunction);
    FTaggedValue arguments[2];
    FScriptObject::setInt(&arguments[0], 6);
    FScriptObject::setDouble(&arguments[1], 1.5);
    FScriptArgumentList list{2, arguments};
    FTaggedValue result;
    ASSERT_EQ(engine->callFunction(0, function.functionHandle(), &list, &result), 0);
    // An integer times a real gives a real: 6 * 1.5 = 9.0.
    EXPECT_EQ(result.kind(), FTaggedValue::kFloat);
    EXPECT_EQ(double{result.floatValue}, 9.0);
    // The script is released only after the call to the function it returned.
    engine->releaseScript(handle);
}

TEST(FScriptObjectTest, NumbersAreReadAsTheBindingSays)
{
    struct Case
    {
        uint16 flags;
        int64 integer;
        double real;
        int32 expected;
        uint32 unsignedExpected;
    };
    // Reals are cut toward zero, so -2.9 reads as -2. Values out of range stop at the nearest
    // limit: 1e12 gives the largest number of either type, and negatives read as unsigned give 0.
    // Text is not parsed, so "12" reads as 0, as does an empty value.
    const Case cases[] = {
        {FTaggedValue::kInt, 42, 0, 42, 42},
        {FTaggedValue::kInt, -7, 0, -7, 0},
        {FTaggedValue::kFloat, 0, 2.9, 2, 2},
        {FTaggedValue::kFloat, 0, -2.9, -2, 0},
        {FTaggedValue::kFloat, 0, 1e12, INT32_MAX, 0xFFFFFFFFu},
        {FTaggedValue::kText, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
    };
    for (const Case& test : cases) {
        FTaggedValue value;
        value.flags = test.flags;
        if (test.flags == FTaggedValue::kFloat)
            value.floatValue = test.real;
        else if (test.flags == FTaggedValue::kText)
            value.text = "12";
        else
            value.intValue = test.integer;
        EXPECT_EQ(FScriptObject::readInt(value), test.expected);
        EXPECT_EQ(FScriptObject::readUnsigned(value), test.unsignedExpected);
        // Clears the tag before the value goes out of scope, so the literal "12" is not left
        // marked as text.
        value.flags = 0;
    }
}

TEST(FScriptObjectTest, ColoursCrossAsBlueGreenRed)
{
    // Red moves from the highest of the three bytes to the lowest: 0x11 leads in the UColor and
    // comes last in the script's number. Thus 0x0000FF from a script is pure red.
    EXPECT_EQ(FScriptObject::toScriptColor(UColor(0x112233u)), 0x332211);
    EXPECT_EQ(FScriptObject::fromScriptColor(0x0000FF).getRGB(), 0xFF0000u);
    EXPECT_EQ(FScriptObject::fromScriptColor(FScriptObject::toScriptColor(UColor(0xA1B2C3u))).getRGB(), 0xA1B2C3u);
}

TEST(FScriptObjectTest, OnlyTheScriptFaceIsAddedToCmObjectsAnswers)
{
    auto* counter = new Counter;
    void* face = nullptr;
    ASSERT_EQ(counter->queryInterface(IScriptObject::iid.bytes(), &face), 0);
    // The cast is needed because an object with several bases can have a different address for
    // each, and a void pointer carries no type to adjust by.
    EXPECT_EQ(face, static_cast<IScriptObject*>(counter));
    // One reference is from new and one from the query, which the release through the script
    // interface gives back.
    EXPECT_EQ(counter->getRefCount(), 2);
    static_cast<IScriptObject*>(face)->release();
    void* behind = nullptr;
    counter->queryInterface(FUID().bytes(), &behind);
    EXPECT_EQ(behind, static_cast<CmObject*>(counter));
    counter->release();
}

}  // namespace
