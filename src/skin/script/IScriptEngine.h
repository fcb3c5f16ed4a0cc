#pragma once
#include <cstddef>

#include "core/FTaggedValue.h"
#include "core/FUnknown.h"

// The interfaces between the framework and a script engine component (the
// component category "ScriptEngine") and the records that cross them. An
// engine module links nothing of the framework: it includes this header and
// FTaggedValue.h, so every identifier is also given as its four words
// (kIidWords). Every int32 result is 0 for success and non-zero for failure.
// Texts handed to a host operation are lent for that call only. Values the
// engine hands out as results may carry engine texts (FTaggedValue::
// kEngineText), allocated through the host's IMemoryAllocator; the receiver
// frees them there. Main thread only.

class IScriptEngineContext;
class IScriptObject;

// A list of values: the engine's arguments to a host operation or the
// host's to a script function.
struct FScriptArgumentList
{
    int32 count = 0;
    FTaggedValue* values = nullptr;
};

// What a class's create function gets: the script's arguments and the
// engine context of the script that constructs.
struct FScriptConstruction
{
    int32 count = 0;
    FTaggedValue* values = nullptr;
    IScriptEngineContext* context = nullptr;
};

struct FScriptPropertyRow
{
    int32 id;
    const char* name;
    int32 flags;
};

struct FScriptMethodRow
{
    int32 id;
    const char* name;
    int32 argumentCount;
    int32 flags;
};

// A class without properties (or methods) has one placeholder row with this
// id and the empty name.
inline constexpr int32 kScriptNoMember = 0x80;

// How a class looks to scripts: its name, how scripts construct it (null:
// they cannot) and its numbered properties and methods. Ids are below 256.
// One static record per class.
struct FScriptClassDescription
{
    char name[100];
    IScriptObject* (*create)(const FScriptConstruction* construction);
    int32 propertyCount;
    const FScriptPropertyRow* properties;
    int32 methodCount;
    const FScriptMethodRow* methods;
};

// Given to compile: the name errors of that source carry.
struct FScriptSourceInfo
{
    int32 size = sizeof(FScriptSourceInfo);
    const char* sourceName = nullptr;
    int32 reserved = 0;
};

// One error of a script, as the engine reports it: a code (0 for none in
// particular), the quoted text (the message), the source's name, the line
// (0 when unknown) and a trailing text. Texts are lent for the report and
// may be null (read as empty).
struct FScriptError
{
    int32 size = sizeof(FScriptError);
    int32 reserved = 0;
    int32 code = 0;
    const char* quoted = nullptr;
    const char* sourceName = nullptr;
    int32 line = 0;
    const char* trailing = nullptr;
};
static_assert(offsetof(FScriptError, code) == 8 && offsetof(FScriptError, quoted) == 16 &&
                  offsetof(FScriptError, sourceName) == 24 && offsetof(FScriptError, line) == 32 &&
                  offsetof(FScriptError, trailing) == 40,
              "engine modules fill the error record at these places");

// A function of the host that scripts call by its global name. The result
// is 0 when handled; a non-zero result makes the call a run-time error.
using FScriptHostFunction = int32 (*)(IScriptEngineContext* context, const FScriptArgumentList* arguments,
                                      FTaggedValue* result);

// A host object as the engine sees it: the operations answer 0 when handled
// and 1 when not. Values given to the object are lent for the call; the
// object's results may own their payload (FTaggedValue::kOwner), and the
// engine clears them after reading.
class IScriptObject : public FUnknown
{
public:
    static constexpr uint32 kIidWords[4] = {0x2E7C3C7C, 0x5DFA4340, 0xBD91244A, 0x51679FE7};

    virtual const FScriptClassDescription* getClassDescription() = 0;
    virtual int32 setProperty(int32 id, const FTaggedValue* value) = 0;
    virtual int32 getProperty(int32 id, FTaggedValue* value) = 0;
    virtual int32 invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result) = 0;

    static const FUID iid;

protected:
    ~IScriptObject() = default;
};

// A further face of a host object that holds memory made for the script
// that has it (a bitmap a script constructed): while the engine holds the
// object, getMemorySize's bytes count against its context's memory cap,
// and an object past the cap is released at once and refused.
class IScriptObjectMemory : public FUnknown
{
public:
    static constexpr uint32 kIidWords[4] = {0x9B2D64E1, 0x3C7A4F0B, 0xA65E1D83, 0x47F2C90E};

    virtual int64 getMemorySize() = 0;

    static const FUID iid;

protected:
    ~IScriptObjectMemory() = default;
};

// Where an engine context reports script errors. The first argument is
// reserved (null).
class IScriptErrorHook
{
public:
    virtual void onScriptError(void* reserved, const FScriptError* error) = 0;

protected:
    ~IScriptErrorHook() = default;
};

// One engine context: its own globals, classes, functions and scripts.
// A script handle lives from compile to releaseScript, a function handle
// while its context lives.
class IScriptEngineContext : public FUnknown
{
public:
    static constexpr uint32 kIidWords[4] = {0x6B1F0D3A, 0x42C84E97, 0x8A5D3C21, 0x0E9F7B64};

    // The host's object of this context (not referenced).
    virtual void setHost(FUnknown* host) = 0;
    virtual FUnknown* getHost() = 0;
    virtual void setErrorHook(IScriptErrorHook* hook) = 0;
    // A run-time error of the host operation now running: the script stops
    // with this text once the operation returns. Outside a run the error is
    // only reported.
    virtual void raiseError(const char* text, int32 reserved) = 0;
    virtual int32 registerClass(const FScriptClassDescription* description) = 0;
    // The object gets a reference of the engine's.
    virtual int32 setGlobal(const char* name, IScriptObject* object) = 0;
    virtual int32 registerFunction(const char* name, FScriptHostFunction function, int32 argumentCount,
                                   int32 reserved) = 0;
    // The limits of this context: the bytes its scripts may hold (0 keeps
    // the engine's cap) and the instructions one run may take (0 keeps the
    // engine's budget).
    virtual int32 setLimits(int64 memoryBytes, int64 instructionBudget) = 0;
    virtual int32 reserved9() = 0;
    // Source text only, never a precompiled form. info may be null.
    virtual int32 compile(int64* script, const char* text, int32 length, int32 reserved,
                          const FScriptSourceInfo* info) = 0;
    // Runs the script's top level; with result, stores what it returned.
    virtual int32 run(int64 script, FTaggedValue* result) = 0;
    virtual int32 releaseScript(int64 script) = 0;
    virtual int32 callFunction(int32 reserved, int32 function, const FScriptArgumentList* arguments,
                               FTaggedValue* result) = 0;

    static const FUID iid;

protected:
    ~IScriptEngineContext() = default;
};

class IScriptEngine : public FUnknown
{
public:
    static constexpr uint32 kIidWords[4] = {0xFA57B748, 0x74B14BD8, 0x9E19D58E, 0x8F047380};

    // hostContext answers the host's IHostClasses (the engine takes its
    // memory allocator from there).
    virtual int32 initialise(FUnknown* hostContext) = 0;
    virtual int32 reserved2() = 0;
    // A new context, one reference for the caller.
    virtual int32 createContext(IScriptEngineContext** context, int32 reserved) = 0;

    static const FUID iid;

protected:
    ~IScriptEngine() = default;
};
