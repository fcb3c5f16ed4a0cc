#pragma once
// The stand-in instrument's test hook for the player's tests that load the
// instrument from its bundle.
#include <cstdint>
#include <vector>

#include "core/FDynamicLibrary.h"
#include "platform/instrument/InstrumentTestHook.h"

namespace tw::test {

// The stand-in instrument's test hook, reached through a library of the
// test's own on the same file (so the image, and its settings, stay loaded).
class InstrumentHook
{
public:
    explicit InstrumentHook(const char* path) : library(path, false)
    {
        hook = reinterpret_cast<TwInstrumentTestHookProc>(library.getFunctionPointer(kTwInstrumentTestHookName));
        if (hook)
            call(tw::instrument::kHookReset);
    }
    ~InstrumentHook()
    {
        if (hook)
            call(tw::instrument::kHookReset);
    }
    InstrumentHook(const InstrumentHook&) = delete;
    InstrumentHook& operator=(const InstrumentHook&) = delete;

    bool isValid() const { return hook != nullptr; }
    intptr_t call(int32_t op, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) const
    {
        return hook(op, index, value, ptr, opt);
    }
    std::vector<tw::instrument::TwHookLogEntry> dispatcherLog() const
    {
        std::vector<tw::instrument::TwHookLogEntry> entries;
        const intptr_t count = call(tw::instrument::kHookGetLogCount);
        for (intptr_t i = 0; i < count; ++i) {
            tw::instrument::TwHookLogEntry entry{};
            call(tw::instrument::kHookGetLogEntry, static_cast<int32_t>(i), 0, &entry);
            if (entry.kind == tw::instrument::kLogDispatcher)
                entries.push_back(entry);
        }
        return entries;
    }
    std::vector<int32_t> dispatcherOpcodes() const
    {
        std::vector<int32_t> opcodes;
        for (const tw::instrument::TwHookLogEntry& entry : dispatcherLog())
            opcodes.push_back(entry.opcode);
        return opcodes;
    }

private:
    FDynamicLibrary library;
    TwInstrumentTestHookProc hook = nullptr;
};

}  // namespace tw::test
