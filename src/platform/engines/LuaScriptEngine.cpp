#include "platform/engines/LuaScriptEngine.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include <lua.hpp>

#include "core/IHostClasses.h"
#include "core/IMemoryAllocator.h"
#include "platform/engines/LuaBoundedLibrary.h"
#include "platform/engines/LuaPatternMatcher.h"

// Lua reports errors with longjmp: between a call that may raise and the
// end of a C function called by Lua no C++ object may own anything. Host
// calls therefore run in helpers that return a code, values from the host
// are pushed in protected mode and cleared before an error is raised, and
// scratch space for arguments is Lua userdata.

namespace tw::platform {

using namespace plugmodule;

namespace {

std::atomic<int32> liveCount{0};

constexpr Id kEngineFaceId = makeId(IScriptEngine::kIidWords);
constexpr Id kContextId = makeId(IScriptEngineContext::kIidWords);
constexpr Id kObjectId = makeId(IScriptObject::kIidWords);
constexpr Id kObjectMemoryId = makeId(IScriptObjectMemory::kIidWords);
constexpr Id kHostClassesId = makeId(0xEEC89683, 0x80DB4336, 0x9177273E, 0x138A763B);
constexpr Id kMemoryAllocatorId = makeId(0x306627A6, 0x94D04879, 0x828E0215, 0x647EA9A3);

constexpr int kHookStep = 1000;
// Memory allocated during a run is charged as work, since one instruction
// (a concatenation, a table's growth) may copy megabytes: a step for this
// many bytes. Scripts that mostly compute allocate next to nothing; one
// that builds many short texts or tables allocates some 25 bytes per
// instruction and is charged about a third more.
constexpr int64 kAllocatedBytesPerStep = 64;
constexpr const char* kObjectMeta = "tw.script.object";
constexpr const char* kBudgetMessage = "the script ran past its instruction budget";
constexpr const char* kMemoryMessage = "not enough memory";

// Registry keys: the tables of compiled scripts (handle -> function) and of
// functions handed to the host (handle -> function, function -> handle).
char scriptsKey;
char functionsKey;
char handlesKey;

// A host object as Lua holds it: one reference of the engine's, and the
// bytes of the object's own that count against the context's cap.
struct ObjectBox
{
    IScriptObject* object;
    int64 charged;
};

}  // namespace

class LuaContext;

namespace {
LuaContext* contextOf(lua_State* state);
}  // namespace

class LuaContext final : public FPlugModuleObject<IScriptEngineContext>
{
public:
    LuaContext(LuaScriptEngine* owner, IMemoryAllocator* allocator);

    bool open();

    void setHost(FUnknown* object) override { host = object; }
    FUnknown* getHost() override { return host; }
    void setErrorHook(IScriptErrorHook* newHook) override { hook = newHook; }
    void raiseError(const char* text, int32 reserved) override;
    int32 registerClass(const FScriptClassDescription* description) override;
    int32 setGlobal(const char* name, IScriptObject* object) override;
    int32 registerFunction(const char* name, FScriptHostFunction function, int32 argumentCount,
                           int32 reserved) override;
    int32 setLimits(int64 memoryBytes, int64 instructionBudget) override;
    int32 reserved9() override { return 1; }
    int32 compile(int64* script, const char* text, int32 length, int32 reserved,
                  const FScriptSourceInfo* info) override;
    int32 run(int64 script, FTaggedValue* result) override;
    int32 releaseScript(int64 script) override;
    int32 callFunction(int32 reserved, int32 function, const FScriptArgumentList* arguments,
                       FTaggedValue* result) override;

    // ---- used by the Lua side --------------------------------------------------------
    static void* allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static void countHook(lua_State* state, lua_Debug* record);
    static int messageHandler(lua_State* state);

    // The value at index as a lent tagged value (texts point into Lua).
    // May raise (a function's handle is a table entry).
    void toTagged(int index, FTaggedValue& value);
    // Pushes the host's value and clears it; a failed push (out of memory)
    // raises only after the value is cleared.
    void pushAndClear(FTaggedValue& value);
    // Raises the error a host operation asked for, if any.
    void raisePending();
    // A box over object, which gets the engine's reference.
    void pushObject(IScriptObject* object);
    // Counts the memory the boxed host object holds for the script against
    // the cap; over it, the object is released and the cap's error raised.
    void chargeObject(ObjectBox& box);
    void uncharge(int64 bytes) { used -= bytes; }
    // Adds the work a library call did in C to the run's count; raises the
    // budget's error once it is spent.
    static void chargeWork(lua_State* state, int64 steps);
    // The count hook at its usual step again, if the allocator hurried it.
    void resetHook();
    // A script's pcall caught the cap's error.
    void forgetMemoryRefusal() { memoryRefused = false; }
    bool inRun() const { return depth > 0; }
    bool isExhausted() const { return exhausted; }

    lua_State* state = nullptr;

protected:
    ~LuaContext() override;
    void* findInterface(const uint8* iid) override
    {
        return sameId(iid, kContextId) ? static_cast<IScriptEngineContext*>(this) : nullptr;
    }

private:
    // Runs function with one light userdata argument in protected mode.
    int protect(lua_CFunction function, void* data);
    // Calls the function on top (below it nargs arguments) under the budget
    // and the message handler; reports a failure. The results replace them.
    int callProtected(int argumentCount);
    void report(int32 code, const char* message, const char* sourceName, int32 line);
    // The function value at index gets a handle (the same one each time).
    int32 functionHandle(int index);
    // The Lua value as a result for the host: texts are copied through the
    // host's allocator.
    void toResult(int index, FTaggedValue& value);

    LuaScriptEngine* owner;
    IMemoryAllocator* allocator;
    FUnknown* host = nullptr;
    IScriptErrorHook* hook = nullptr;
    int64 used = 0;
    int64 cap = LuaScriptEngine::kMemoryCap;
    int64 budget = LuaScriptEngine::kInstructionBudget;
    int64 counted = 0;
    // Bytes allocated in this run not yet charged: the allocator may not
    // raise, so the count hook hands them over.
    int64 allocated = 0;
    // The allocator saw the budget spent: the count hook runs after the
    // next instruction and ends the run.
    bool hookSoon = false;
    bool exhausted = false;
    // A host object was refused for the cap: the run ends in its error.
    bool memoryRefused = false;
    int depth = 0;
    int64 nextScript = 1;
    int32 nextFunction = 1;
    // The error a host operation raised, waiting for the operation's end.
    std::string pendingError;
    bool hasPending = false;
    // Where the last run-time error happened.
    std::string errorSource;
    int32 errorLine = 0;
    std::string compiling;
    std::string compileError;
};

namespace {

LuaContext* contextOf(lua_State* state)
{
    void* self = nullptr;
    lua_getallocf(state, &self);
    return static_cast<LuaContext*>(self);
}

ObjectBox* toBox(lua_State* state, int index)
{
    return static_cast<ObjectBox*>(luaL_testudata(state, index, kObjectMeta));
}

// An empty box on top of the stack. It exists before its object, so that
// nothing can fail once the box holds one.
ObjectBox* newBox(lua_State* state)
{
    auto* box = static_cast<ObjectBox*>(lua_newuserdatauv(state, sizeof(ObjectBox), 0));
    box->object = nullptr;
    box->charged = 0;
    luaL_setmetatable(state, kObjectMeta);
    return box;
}

// ---- host objects ------------------------------------------------------------------------

int objectGc(lua_State* state)
{
    if (ObjectBox* box = toBox(state, 1)) {
        contextOf(state)->uncharge(box->charged);
        box->charged = 0;
        if (IScriptObject* object = box->object) {
            box->object = nullptr;
            object->release();
        }
    }
    return 0;
}

int objectEq(lua_State* state)
{
    ObjectBox* a = toBox(state, 1);
    ObjectBox* b = toBox(state, 2);
    lua_pushboolean(state, a && b && a->object == b->object);
    return 1;
}

int objectToString(lua_State* state)
{
    ObjectBox* box = toBox(state, 1);
    const FScriptClassDescription* description = box && box->object ? box->object->getClassDescription() : nullptr;
    lua_pushstring(state, description ? description->name : "object");
    return 1;
}

// The row of that name among a class's properties or methods.
template <typename Row>
const Row* findRow(const Row* rows, int32 count, const char* name)
{
    if (!rows || !name || !*name)
        return nullptr;
    for (int32 i = 0; i < count; ++i)
        if (rows[i].name && std::strcmp(rows[i].name, name) == 0)
            return &rows[i];
    return nullptr;
}

const FScriptPropertyRow* findProperty(const FScriptClassDescription* description, const char* name)
{
    return description ? findRow(description->properties, description->propertyCount, name) : nullptr;
}

const FScriptMethodRow* findMethod(const FScriptClassDescription* description, const char* name)
{
    return description ? findRow(description->methods, description->methodCount, name) : nullptr;
}

// Host calls: each answers the host's code with the result in value; they
// hold no Lua call that raises.
int32 hostGet(IScriptObject* object, int32 id, FTaggedValue& value)
{
    return object->getProperty(id, &value);
}

int32 hostInvoke(IScriptObject* object, int32 id, const FScriptArgumentList& arguments, FTaggedValue& value)
{
    return object->invoke(id, &arguments, &value);
}

// The Lua values from first to the top as lent tagged values in scratch
// space of Lua's.
FScriptArgumentList collectArguments(lua_State* state, int first)
{
    const int top = lua_gettop(state);
    FScriptArgumentList list;
    list.count = top >= first ? top - first + 1 : 0;
    auto* values = static_cast<FTaggedValue*>(
        lua_newuserdatauv(state, sizeof(FTaggedValue) * static_cast<size_t>(list.count > 0 ? list.count : 1), 0));
    std::memset(static_cast<void*>(values), 0, sizeof(FTaggedValue) * static_cast<size_t>(list.count > 0 ? list.count : 1));
    LuaContext* context = contextOf(state);
    for (int i = 0; i < list.count; ++i)
        context->toTagged(first + i, values[i]);
    list.values = values;
    return list;
}

int objectIndex(lua_State* state)
{
    ObjectBox* box = toBox(state, 1);
    if (!box || !box->object || lua_type(state, 2) != LUA_TSTRING)
        return 0;
    const FScriptClassDescription* description = box->object->getClassDescription();
    const char* name = lua_tostring(state, 2);
    if (const FScriptPropertyRow* row = findProperty(description, name)) {
        if (row->id == kScriptNoMember)
            return 0;
        LuaContext* context = contextOf(state);
        FTaggedValue value;
        if (hostGet(box->object, row->id, value) != 0) {
            value.clear();
            context->raisePending();
            return 0;
        }
        context->pushAndClear(value);
        context->raisePending();
        return 1;
    }
    if (const FScriptMethodRow* row = findMethod(description, name)) {
        if (row->id == kScriptNoMember)
            return 0;
        lua_pushvalue(state, 1);
        lua_pushinteger(state, row->id);
        lua_pushcclosure(
            state,
            [](lua_State* inner) -> int {
                ObjectBox* self = toBox(inner, lua_upvalueindex(1));
                if (!self || !self->object)
                    return 0;
                const auto id = static_cast<int32>(lua_tointeger(inner, lua_upvalueindex(2)));
                // obj:method(...) passes the object first; obj.method(...) does not.
                ObjectBox* first = toBox(inner, 1);
                const int firstArgument = first && first->object == self->object ? 2 : 1;
                const FScriptArgumentList arguments = collectArguments(inner, firstArgument);
                LuaContext* context = contextOf(inner);
                FTaggedValue value;
                if (hostInvoke(self->object, id, arguments, value) != 0) {
                    value.clear();
                    context->raisePending();
                    return 0;
                }
                context->pushAndClear(value);
                context->raisePending();
                return 1;
            },
            2);
        return 1;
    }
    return 0;
}

int objectNewIndex(lua_State* state)
{
    ObjectBox* box = toBox(state, 1);
    if (!box || !box->object)
        return 0;
    const FScriptClassDescription* description = box->object->getClassDescription();
    const char* name = lua_type(state, 2) == LUA_TSTRING ? lua_tostring(state, 2) : nullptr;
    const FScriptPropertyRow* row = findProperty(description, name);
    if (!row || row->id == kScriptNoMember)
        return luaL_error(state, "%s has no property '%s'", description ? description->name : "object",
                          name ? name : "?");
    LuaContext* context = contextOf(state);
    FTaggedValue value;
    context->toTagged(3, value);
    box->object->setProperty(row->id, &value);
    context->raisePending();
    return 0;
}

// A class: a callable table whose call constructs an object.
int constructObject(lua_State* state)
{
    const auto* description =
        static_cast<const FScriptClassDescription*>(lua_touserdata(state, lua_upvalueindex(1)));
    if (!description || !description->create)
        return 0;
    // The class table itself comes first.
    const FScriptArgumentList arguments = collectArguments(state, 2);
    LuaContext* context = contextOf(state);
    ObjectBox* box = newBox(state);
    FScriptConstruction construction;
    construction.count = arguments.count;
    construction.values = arguments.values;
    construction.context = context;
    box->object = description->create(&construction);
    context->raisePending();
    if (!box->object)
        return 0;
    context->chargeObject(*box);
    return 1;
}

int hostFunction(lua_State* state)
{
    auto function = reinterpret_cast<FScriptHostFunction>(lua_touserdata(state, lua_upvalueindex(1)));
    if (!function)
        return 0;
    const FScriptArgumentList arguments = collectArguments(state, 1);
    LuaContext* context = contextOf(state);
    FTaggedValue value;
    if (function(context, &arguments, &value) != 0) {
        value.clear();
        context->raisePending();
        return 0;
    }
    context->pushAndClear(value);
    context->raisePending();
    return 1;
}

// pcall and xpcall that cannot swallow the end of the budget: once it is
// spent, the error goes on past them.
int guardedCall(lua_State* state)
{
    const int count = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, count, LUA_MULTRET);
    LuaContext* context = contextOf(state);
    if (context->isExhausted())
        return luaL_error(state, "%s", kBudgetMessage);
    // Whatever the call refused for the cap is caught and gone.
    context->forgetMemoryRefusal();
    return lua_gettop(state);
}

// setmetatable that refuses finalizers: the collector runs a __gc with the
// instruction count off, so a loop in one would never end.
int guardedSetMetatable(lua_State* state)
{
    if (lua_type(state, 2) == LUA_TTABLE) {
        lua_pushliteral(state, "__gc");
        const int kind = lua_rawget(state, 2);
        lua_pop(state, 1);
        if (kind != LUA_TNIL)
            return luaL_error(state, "scripts cannot set finalizers (__gc)");
    }
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

int openLibraries(lua_State* state)
{
    static const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},
                                         {LUA_STRLIBNAME, luaopen_string},
                                         {LUA_TABLIBNAME, luaopen_table},
                                         {LUA_MATHLIBNAME, luaopen_math},
                                         {LUA_UTF8LIBNAME, luaopen_utf8}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(state, library.name, library.func, 1);
        lua_pop(state, 1);
    }
    // No code from files or from texts built at run time, no output.
    for (const char* name : {"dofile", "loadfile", "load", "require", "print"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    // A caught error must not reset the budget's end.
    for (const char* name : {"pcall", "xpcall"}) {
        lua_getglobal(state, name);
        lua_pushcclosure(state, guardedCall, 1);
        lua_setglobal(state, name);
    }
    lua_getglobal(state, "setmetatable");
    lua_pushcclosure(state, guardedSetMetatable, 1);
    lua_setglobal(state, "setmetatable");
    lua_getglobal(state, LUA_STRLIBNAME);
    installBoundedPatterns(state, &LuaContext::chargeWork);
    lua_pop(state, 1);
    installBoundedLibrary(state, &LuaContext::chargeWork);
    luaL_newmetatable(state, kObjectMeta);
    static const luaL_Reg methods[] = {{"__gc", objectGc},
                                       {"__eq", objectEq},
                                       {"__tostring", objectToString},
                                       {"__index", objectIndex},
                                       {"__newindex", objectNewIndex},
                                       {nullptr, nullptr}};
    luaL_setfuncs(state, methods, 0);
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_pop(state, 1);
    lua_newtable(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &scriptsKey);
    lua_newtable(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &functionsKey);
    lua_newtable(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &handlesKey);
    return 0;
}

// Pushes the tagged value given as light userdata (run in protected mode).
int pushTagged(lua_State* state)
{
    auto* value = static_cast<FTaggedValue*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    switch (value->kind()) {
    case FTaggedValue::kInt:
        lua_pushinteger(state, static_cast<lua_Integer>(value->intValue));
        return 1;
    case FTaggedValue::kFloat:
        lua_pushnumber(state, value->floatValue);
        return 1;
    case FTaggedValue::kText:
        if (!value->text)
            return 0;
        lua_pushstring(state, value->text);
        return 1;
    case FTaggedValue::kObject: {
        // From the host: its framework object, asked for the script face.
        if (!value->object)
            return 0;
        ObjectBox* box = newBox(state);
        void* face = nullptr;
        if (value->object->queryInterface(kObjectId.bytes, &face) != 0 || !face)
            return 0;
        // The box takes over the reference queryInterface added.
        box->object = static_cast<IScriptObject*>(face);
        contextOf(state)->chargeObject(*box);
        return 1;
    }
    default:
        break;
    }
    if (const int32 handle = value->functionHandle()) {
        lua_rawgetp(state, LUA_REGISTRYINDEX, &functionsKey);
        lua_rawgeti(state, -1, handle);
        lua_remove(state, -2);
        return 1;
    }
    return 0;
}

}  // namespace

// ---- the context -------------------------------------------------------------------------

LuaContext::LuaContext(LuaScriptEngine* engine, IMemoryAllocator* hostAllocator)
    : owner(engine), allocator(hostAllocator)
{
    ++liveCount;
    owner->addRef();
}

LuaContext::~LuaContext()
{
    if (state)
        lua_close(state);
    owner->release();
    --liveCount;
}

bool LuaContext::open()
{
    state = lua_newstate(&LuaContext::allocate, this);
    if (!state)
        return false;
    if (protect(openLibraries, nullptr) != LUA_OK)
        return false;
    lua_sethook(state, &LuaContext::countHook, LUA_MASKCOUNT, kHookStep);
    return true;
}

void* LuaContext::allocate(void* self, void* block, size_t oldSize, size_t newSize)
{
    auto* context = static_cast<LuaContext*>(self);
    const size_t before = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        context->used -= static_cast<int64>(before);
        return nullptr;
    }
    if (newSize > before && context->used + static_cast<int64>(newSize - before) > context->cap)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (!grown)
        return nullptr;
    context->used += static_cast<int64>(newSize) - static_cast<int64>(before);
    if (context->depth > 0 && newSize > before) {
        context->allocated += static_cast<int64>(newSize - before);
        // Once the charge would spend the budget the hook need not wait for
        // the rest of its instructions: lua_sethook may be called anywhere.
        if (!context->hookSoon && context->budget > 0 &&
            context->counted + context->allocated / kAllocatedBytesPerStep > context->budget) {
            context->hookSoon = true;
            lua_sethook(context->state, &LuaContext::countHook, LUA_MASKCOUNT, 1);
        }
    }
    return grown;
}

void LuaContext::countHook(lua_State* state, lua_Debug*)
{
    LuaContext* context = contextOf(state);
    context->resetHook();
    const int64 allocatedSteps = context->allocated / kAllocatedBytesPerStep;
    context->allocated -= allocatedSteps * kAllocatedBytesPerStep;
    chargeWork(state, kHookStep + allocatedSteps);
}

void LuaContext::resetHook()
{
    if (!hookSoon)
        return;
    hookSoon = false;
    lua_sethook(state, &LuaContext::countHook, LUA_MASKCOUNT, kHookStep);
}

void LuaContext::chargeWork(lua_State* state, int64 steps)
{
    LuaContext* context = contextOf(state);
    context->counted += steps;
    if (context->exhausted || (context->budget > 0 && context->counted > context->budget)) {
        context->exhausted = true;
        luaL_error(state, "%s", kBudgetMessage);
    }
}

int LuaContext::messageHandler(lua_State* state)
{
    LuaContext* context = contextOf(state);
    context->errorLine = 0;
    context->errorSource.clear();
    lua_Debug record;
    for (int level = 1; lua_getstack(state, level, &record); ++level) {
        if (!lua_getinfo(state, "Sl", &record) || record.currentline <= 0)
            continue;
        context->errorLine = record.currentline;
        // The chunk's name as compile got it, after its '='.
        context->errorSource = record.source && record.source[0] == '=' ? record.source + 1 : "";
        break;
    }
    return 1;
}

int LuaContext::protect(lua_CFunction function, void* data)
{
    if (!lua_checkstack(state, 3))
        return LUA_ERRMEM;
    lua_pushcfunction(state, function);
    lua_pushlightuserdata(state, data);
    const int status = lua_pcall(state, 1, 0, 0);
    if (status != LUA_OK)
        lua_pop(state, 1);
    return status;
}

void LuaContext::report(int32 code, const char* message, const char* sourceName, int32 line)
{
    if (!hook)
        return;
    std::string text = message ? message : "";
    // Lua starts a message with "source:line: "; the record has both apart.
    // The source may be shortened there, so the first ":digits: " counts.
    for (size_t colon = text.find(':'); colon != std::string::npos && colon < 128; colon = text.find(':', colon + 1)) {
        size_t at = colon + 1;
        int32 number = 0;
        size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 9) {
            number = number * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits > 0 && text.compare(at, 2, ": ") == 0) {
            text.erase(0, at + 2);
            line = number;
            break;
        }
    }
    FScriptError error;
    error.code = code;
    error.quoted = text.c_str();
    error.sourceName = sourceName;
    error.line = line;
    error.trailing = nullptr;
    hook->onScriptError(nullptr, &error);
}

void LuaContext::raiseError(const char* text, int32)
{
    if (depth > 0) {
        pendingError = text ? text : "";
        hasPending = true;
        return;
    }
    report(LuaScriptEngine::kErrorRuntime, text, nullptr, 0);
}

void LuaContext::raisePending()
{
    if (!hasPending)
        return;
    hasPending = false;
    lua_pushstring(state, pendingError.c_str());
    pendingError.clear();
    lua_error(state);
}

void LuaContext::pushObject(IScriptObject* object)
{
    ObjectBox* box = newBox(state);
    object->addRef();
    box->object = object;
}

void LuaContext::chargeObject(ObjectBox& box)
{
    void* face = nullptr;
    if (box.object->queryInterface(kObjectMemoryId.bytes, &face) != 0 || !face)
        return;
    auto* memory = static_cast<IScriptObjectMemory*>(face);
    const int64 bytes = memory->getMemorySize();
    memory->release();
    if (bytes <= 0)
        return;
    // The collector knows only the boxes' few bytes: objects the script let
    // go of may still hold their memory until a full collection.
    if (bytes > cap - used)
        lua_gc(state, LUA_GCCOLLECT);
    if (bytes > cap - used) {
        // Over the cap the object goes at once, not at the next collection.
        IScriptObject* object = box.object;
        box.object = nullptr;
        object->release();
        memoryRefused = true;
        luaL_error(state, "%s", kMemoryMessage);
    }
    used += bytes;
    box.charged = bytes;
}

int32 LuaContext::registerClass(const FScriptClassDescription* description)
{
    if (!state || !description || !description->name[0] || std::memchr(description->name, 0, sizeof description->name) == nullptr)
        return 1;
    struct Job
    {
        const FScriptClassDescription* description;
    } job{description};
    return protect(
               [](lua_State* inner) -> int {
                   auto* work = static_cast<Job*>(lua_touserdata(inner, 1));
                   lua_newtable(inner);
                   lua_newtable(inner);
                   lua_pushlightuserdata(inner, const_cast<FScriptClassDescription*>(work->description));
                   lua_pushcclosure(inner, constructObject, 1);
                   lua_setfield(inner, -2, "__call");
                   lua_pushboolean(inner, 0);
                   lua_setfield(inner, -2, "__metatable");
                   lua_setmetatable(inner, -2);
                   lua_setglobal(inner, work->description->name);
                   return 0;
               },
               &job) == LUA_OK
               ? 0
               : 1;
}

int32 LuaContext::setGlobal(const char* name, IScriptObject* object)
{
    if (!state || !name || !*name)
        return 1;
    struct Job
    {
        const char* name;
        IScriptObject* object;
    } job{name, object};
    return protect(
               [](lua_State* inner) -> int {
                   auto* work = static_cast<Job*>(lua_touserdata(inner, 1));
                   if (work->object)
                       contextOf(inner)->pushObject(work->object);
                   else
                       lua_pushnil(inner);
                   lua_setglobal(inner, work->name);
                   return 0;
               },
               &job) == LUA_OK
               ? 0
               : 1;
}

int32 LuaContext::registerFunction(const char* name, FScriptHostFunction function, int32, int32)
{
    if (!state || !name || !*name || !function)
        return 1;
    struct Job
    {
        const char* name;
        FScriptHostFunction function;
    } job{name, function};
    return protect(
               [](lua_State* inner) -> int {
                   auto* work = static_cast<Job*>(lua_touserdata(inner, 1));
                   lua_pushlightuserdata(inner, reinterpret_cast<void*>(work->function));
                   lua_pushcclosure(inner, hostFunction, 1);
                   lua_setglobal(inner, work->name);
                   return 0;
               },
               &job) == LUA_OK
               ? 0
               : 1;
}

int32 LuaContext::setLimits(int64 memoryBytes, int64 instructionBudget)
{
    if (memoryBytes < 0 || instructionBudget < 0)
        return 1;
    if (memoryBytes > 0)
        cap = memoryBytes;
    if (instructionBudget > 0)
        budget = instructionBudget;
    return 0;
}

int32 LuaContext::compile(int64* script, const char* text, int32 length, int32, const FScriptSourceInfo* info)
{
    if (!script)
        return 1;
    *script = 0;
    if (!state || !text || length < 0)
        return 1;
    const char* sourceName = info && info->size >= static_cast<int32>(sizeof(FScriptSourceInfo)) ? info->sourceName
                                                                                                  : nullptr;
    compiling.assign(1, '=');
    if (sourceName)
        compiling.append(sourceName, std::strlen(sourceName));
    struct Job
    {
        const char* text;
        size_t length;
        const char* chunkName;
        int64 handle;
        int status;
        std::string* message;
    } job{text, static_cast<size_t>(length), compiling.c_str(), nextScript, LUA_OK, &compileError};
    const int status = protect(
        [](lua_State* inner) -> int {
            auto* work = static_cast<Job*>(lua_touserdata(inner, 1));
            // "t": text only; a precompiled chunk is refused.
            work->status = luaL_loadbufferx(inner, work->text, work->length, work->chunkName, "t");
            if (work->status != LUA_OK) {
                const char* said = lua_tostring(inner, -1);
                *work->message = said ? said : "";
                return 0;
            }
            lua_rawgetp(inner, LUA_REGISTRYINDEX, &scriptsKey);
            lua_insert(inner, -2);
            lua_rawseti(inner, -2, work->handle);
            return 0;
        },
        &job);
    if (status != LUA_OK || job.status != LUA_OK) {
        std::string message = "not enough memory";
        int32 code = LuaScriptEngine::kErrorMemory;
        if (status == LUA_OK) {
            message = compileError;
            code = job.status == LUA_ERRMEM ? LuaScriptEngine::kErrorMemory : LuaScriptEngine::kErrorSyntax;
        }
        report(code, message.c_str(), sourceName ? sourceName : "", 0);
        return 1;
    }
    *script = nextScript++;
    return 0;
}

int LuaContext::callProtected(int argumentCount)
{
    if (depth == 0) {
        counted = 0;
        allocated = 0;
        resetHook();
        exhausted = false;
        memoryRefused = false;
    }
    lua_pushcfunction(state, &LuaContext::messageHandler);
    const int handlerIndex = lua_gettop(state) - argumentCount - 1;
    lua_insert(state, handlerIndex);
    ++depth;
    const int status = lua_pcall(state, argumentCount, 1, handlerIndex);
    --depth;
    lua_remove(state, handlerIndex);
    if (status != LUA_OK) {
        const char* said = lua_tostring(state, -1);
        int32 code = LuaScriptEngine::kErrorRuntime;
        if (status == LUA_ERRMEM)
            code = LuaScriptEngine::kErrorMemory;
        else if (exhausted)
            code = LuaScriptEngine::kErrorBudget;
        else if (memoryRefused)
            code = LuaScriptEngine::kErrorMemory;
        const std::string message = exhausted ? kBudgetMessage : said ? said : "error";
        const std::string source = errorSource;
        lua_pop(state, 1);
        report(code, message.c_str(), source.c_str(), errorLine);
        hasPending = false;
        if (depth == 0) {
            exhausted = false;
            memoryRefused = false;
        }
    }
    return status;
}

int32 LuaContext::run(int64 script, FTaggedValue* result)
{
    if (!state || script <= 0 || !lua_checkstack(state, 4))
        return 1;
    lua_rawgetp(state, LUA_REGISTRYINDEX, &scriptsKey);
    lua_rawgeti(state, -1, script);
    lua_remove(state, -2);
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        return 1;
    }
    if (callProtected(0) != LUA_OK)
        return 1;
    if (result)
        toResult(-1, *result);
    lua_pop(state, 1);
    return 0;
}

int32 LuaContext::releaseScript(int64 script)
{
    if (!state || script <= 0 || !lua_checkstack(state, 3))
        return 1;
    lua_rawgetp(state, LUA_REGISTRYINDEX, &scriptsKey);
    lua_pushnil(state);
    lua_rawseti(state, -2, script);
    lua_pop(state, 1);
    return 0;
}

int32 LuaContext::callFunction(int32, int32 function, const FScriptArgumentList* arguments, FTaggedValue* result)
{
    const int32 count = arguments ? arguments->count : 0;
    if (!state || function <= 0 || count < 0 || (count > 0 && !arguments->values) || !lua_checkstack(state, count + 4))
        return 1;
    lua_rawgetp(state, LUA_REGISTRYINDEX, &functionsKey);
    lua_rawgeti(state, -1, function);
    lua_remove(state, -2);
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        return 1;
    }
    for (int32 i = 0; i < count; ++i) {
        // The caller keeps its arguments: push a lent copy of each.
        FTaggedValue lent;
        lent.flags = static_cast<uint16>(arguments->values[i].flags & ~FTaggedValue::kOwner);
        lent.intValue = arguments->values[i].intValue;
        lua_pushcfunction(state, pushTagged);
        lua_pushlightuserdata(state, &lent);
        const int status = lua_pcall(state, 1, 1, 0);
        lent.flags = 0;
        if (status != LUA_OK) {
            lua_pop(state, 2 + i);
            return 1;
        }
    }
    if (callProtected(count) != LUA_OK)
        return 1;
    if (result)
        toResult(-1, *result);
    lua_pop(state, 1);
    return 0;
}

void LuaContext::toTagged(int index, FTaggedValue& value)
{
    value.flags = 0;
    value.intValue = 0;
    switch (lua_type(state, index)) {
    case LUA_TBOOLEAN:
        value.flags = FTaggedValue::kInt;
        value.intValue = lua_toboolean(state, index) ? 1 : 0;
        break;
    case LUA_TNUMBER:
        if (lua_isinteger(state, index)) {
            value.flags = FTaggedValue::kInt;
            value.intValue = lua_tointeger(state, index);
        } else {
            value.flags = FTaggedValue::kFloat;
            value.floatValue = lua_tonumber(state, index);
        }
        break;
    case LUA_TSTRING:
        value.flags = FTaggedValue::kText;
        value.text = lua_tostring(state, index);
        break;
    case LUA_TUSERDATA:
        if (ObjectBox* box = toBox(state, index); box && box->object) {
            value.flags = FTaggedValue::kObject;
            value.object = box->object;
        }
        break;
    case LUA_TFUNCTION:
        value.flags = FTaggedValue::kFunction;
        value.intValue = functionHandle(index);
        break;
    default:
        break;
    }
}

int32 LuaContext::functionHandle(int index)
{
    index = lua_absindex(state, index);
    lua_rawgetp(state, LUA_REGISTRYINDEX, &handlesKey);
    lua_pushvalue(state, index);
    lua_rawget(state, -2);
    if (lua_isinteger(state, -1)) {
        const auto handle = static_cast<int32>(lua_tointeger(state, -1));
        lua_pop(state, 2);
        return handle;
    }
    lua_pop(state, 1);
    const int32 handle = nextFunction;
    lua_pushvalue(state, index);
    lua_pushinteger(state, handle);
    lua_rawset(state, -3);
    lua_pop(state, 1);
    lua_rawgetp(state, LUA_REGISTRYINDEX, &functionsKey);
    lua_pushvalue(state, index);
    lua_rawseti(state, -2, handle);
    lua_pop(state, 1);
    ++nextFunction;
    return handle;
}

void LuaContext::toResult(int index, FTaggedValue& value)
{
    value.clear();
    switch (lua_type(state, index)) {
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        if (!allocator || length >= 0x7FFFFFFF)
            return;
        auto* copy = static_cast<char*>(allocator->allocate(static_cast<int32>(length + 1)));
        if (!copy)
            return;
        std::memcpy(copy, text, length);
        copy[length] = 0;
        value.flags = FTaggedValue::kText | FTaggedValue::kEngineText;
        value.text = copy;
        return;
    }
    case LUA_TFUNCTION: {
        // A new handle needs a table entry: made in protected mode.
        lua_pushvalue(state, index);
        struct Job
        {
            int32 handle;
        } job{0};
        lua_pushcfunction(state, [](lua_State* inner) -> int {
            auto* work = static_cast<Job*>(lua_touserdata(inner, 2));
            work->handle = contextOf(inner)->functionHandle(1);
            return 0;
        });
        lua_insert(state, -2);
        lua_pushlightuserdata(state, &job);
        if (lua_pcall(state, 2, 0, 0) != LUA_OK)
            lua_pop(state, 1);
        if (job.handle) {
            value.flags = FTaggedValue::kFunction;
            value.intValue = job.handle;
        }
        return;
    }
    default:
        toTagged(index, value);
        return;
    }
}

void LuaContext::pushAndClear(FTaggedValue& value)
{
    lua_pushcfunction(state, pushTagged);
    lua_pushlightuserdata(state, &value);
    const int status = lua_pcall(state, 1, 1, 0);
    value.clear();
    if (status != LUA_OK)
        lua_error(state);
}

// ---- the engine --------------------------------------------------------------------------

LuaScriptEngine::LuaScriptEngine()
{
    ++liveCount;
}

LuaScriptEngine::~LuaScriptEngine()
{
    --liveCount;
}

int32 LuaScriptEngine::liveObjects()
{
    return liveCount.load();
}

void* LuaScriptEngine::findInterface(const uint8* iid)
{
    return sameId(iid, kEngineFaceId) ? static_cast<IScriptEngine*>(this) : nullptr;
}

int32 LuaScriptEngine::initialise(FUnknown* hostContext)
{
    if (!hostContext)
        return 1;
    void* classes = nullptr;
    if (hostContext->queryInterface(kHostClassesId.bytes, &classes) != 0 || !classes)
        return 1;
    void* found = nullptr;
    auto* hostClasses = static_cast<IHostClasses*>(classes);
    // A shared service of the host: lent, not released.
    const int32 answer = hostClasses->getClass(kMemoryAllocatorId.bytes, &found);
    hostClasses->release();
    if (answer != 0 || !found)
        return 1;
    allocator = static_cast<IMemoryAllocator*>(found);
    return 0;
}

int32 LuaScriptEngine::createContext(IScriptEngineContext** context, int32)
{
    if (!context)
        return 1;
    *context = nullptr;
    if (!allocator)
        return 1;
    auto* made = new LuaContext(this, allocator);
    if (!made->open()) {
        made->release();
        return 1;
    }
    *context = made;
    return 0;
}

}  // namespace tw::platform
