#include "platform/instrument/InstrumentTestHook.h"

#include <cstring>
#include <thread>

#include "platform/instrument/InstrumentHookState.h"
#include "platform/instrument/InstrumentPlugin.h"

namespace tw::instrument {

namespace {

HookSettings settings;

struct LogSlot
{
    std::atomic<bool> ready{false};
    TwHookLogEntry entry{};
};

// All zero without code at load time: the table is megabytes that a host
// which never reads the log must not pay for when it loads the plug-in.
constinit LogSlot logSlots[kLogCapacity];
std::atomic<int64_t> logClaimed{0};

int64_t packRect(const ERect& rect)
{
    int64_t packed = 0;
    std::memcpy(&packed, &rect, sizeof(rect));
    return packed;
}

InstrumentPlugin* pluginFor(void* ptr)
{
    return ptr ? InstrumentPlugin::fromEffect(static_cast<AEffect*>(ptr)) : InstrumentPlugin::latest();
}

}  // namespace

HookSettings& hookSettings()
{
    return settings;
}

void resetHookSettings()
{
    settings.numInputs = kDefaultNumInputs;
    settings.numOutputs = kDefaultNumOutputs;
    settings.numPrograms = kDefaultNumPrograms;
    settings.numParams = kNumSynthParams;
    settings.flags = kDefaultFlags;
    settings.uniqueId = kDefaultUniqueId;
    settings.version = kDefaultVersion;
    settings.entryBehaviour = kEntryNormal;
    std::memset(settings.hasPin, 0, sizeof(settings.hasPin));
    std::memset(settings.pins, 0, sizeof(settings.pins));
    settings.entryCallCount = 0;
    for (HookSettings::Reply& reply : settings.replies)
        reply = HookSettings::Reply{};
    for (int32_t i = 0; i < HookSettings::kOpcodeCount; ++i) {
        settings.hasAnswer[i] = false;
        settings.answers[i] = 0;
        settings.throws[i] = false;
    }
    settings.hasEditorRect = true;
    settings.editorRect = packRect(kDefaultEditorRect);
    for (auto& offset : settings.outputOffsets)
        offset = 0.0f;
    settings.anyOffset = false;
    settings.logMask = ~0u;
}

ERect currentEditorRect()
{
    const int64_t packed = settings.editorRect.load();
    ERect rect;
    std::memcpy(&rect, &packed, sizeof(rect));
    return rect;
}

bool answerFor(int32_t opcode, intptr_t& answer)
{
    if (opcode < 0 || opcode >= HookSettings::kOpcodeCount || !settings.hasAnswer[opcode].load())
        return false;
    answer = settings.answers[opcode].load();
    return true;
}

bool throwsFor(int32_t opcode)
{
    return opcode >= 0 && opcode < HookSettings::kOpcodeCount && settings.throws[opcode].load();
}

const HookSettings::Reply* replyFor(int32_t opcode)
{
    for (const HookSettings::Reply& reply : settings.replies) {
        if (reply.opcode == opcode)
            return &reply;
    }
    return nullptr;
}

static bool setReply(int32_t opcode, intptr_t size, const void* bytes)
{
    HookSettings::Reply* slot = nullptr;
    for (HookSettings::Reply& reply : settings.replies) {
        if (reply.opcode == opcode)
            slot = &reply;
    }
    if (!bytes) {
        if (slot)
            *slot = HookSettings::Reply{};
        return true;
    }
    if (size < 0 || size > kMaxReplyBytes)
        return false;
    for (HookSettings::Reply& reply : settings.replies) {
        if (!slot && reply.opcode == -1)
            slot = &reply;
    }
    if (!slot)
        return false;
    slot->opcode = opcode;
    slot->size = int32_t(size);
    std::memcpy(slot->bytes, bytes, size_t(size));
    return true;
}

bool logs(TwLogKind kind)
{
    return (settings.logMask.load(std::memory_order_relaxed) >> kind) & 1u;
}

void appendLog(const TwHookLogEntry& entry)
{
    if (!logs(TwLogKind(entry.kind)))
        return;
    const int64_t slot = logClaimed.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kLogCapacity) {
        logClaimed.store(kLogCapacity, std::memory_order_relaxed);
        return;
    }
    logSlots[slot].entry = entry;
    logSlots[slot].ready.store(true, std::memory_order_release);
}

intptr_t logCount()
{
    const int64_t claimed = logClaimed.load(std::memory_order_acquire);
    return intptr_t(claimed < kLogCapacity ? claimed : kLogCapacity);
}

bool readLog(intptr_t index, TwHookLogEntry& entry)
{
    if (index < 0 || index >= logCount())
        return false;
    // A slot claimed but not yet written is being filled by another thread.
    while (!logSlots[index].ready.load(std::memory_order_acquire))
        std::this_thread::yield();
    entry = logSlots[index].entry;
    return true;
}

void clearLog()
{
    const intptr_t count = logCount();
    for (intptr_t i = 0; i < count; ++i)
        logSlots[i].ready.store(false, std::memory_order_relaxed);
    logClaimed.store(0, std::memory_order_release);
}

intptr_t runTestHook(int32_t op, int32_t index, intptr_t value, void* ptr, float opt)
{
    const auto inOpcodeRange = [](int32_t opcode) { return opcode >= 0 && opcode < HookSettings::kOpcodeCount; };
    switch (op) {
    case kHookReset:
        resetHookSettings();
        clearLog();
        return 1;
    case kHookSetNumInputs:
        settings.numInputs = int32_t(value);
        return 1;
    case kHookSetNumOutputs:
        settings.numOutputs = int32_t(value);
        return 1;
    case kHookSetNumPrograms:
        settings.numPrograms = int32_t(value);
        return 1;
    case kHookSetNumParams:
        settings.numParams = int32_t(value);
        return 1;
    case kHookSetFlags:
        settings.flags = int32_t(value);
        return 1;
    case kHookSetUniqueId:
        settings.uniqueId = int32_t(value);
        return 1;
    case kHookSetVersion:
        settings.version = int32_t(value);
        return 1;
    case kHookSetPin: {
        if (index < 0 || index >= kMaxPins || (value != 0 && value != 1))
            return 0;
        settings.hasPin[value][index] = ptr != nullptr;
        if (ptr)
            std::memcpy(&settings.pins[value][index], ptr, sizeof(VstPinProperties));
        return 1;
    }
    case kHookSetAnswer:
        if (!inOpcodeRange(index))
            return 0;
        settings.answers[index] = value;
        settings.hasAnswer[index] = true;
        return 1;
    case kHookClearAnswer:
        if (index == -1) {
            for (auto& has : settings.hasAnswer)
                has = false;
            return 1;
        }
        if (!inOpcodeRange(index))
            return 0;
        settings.hasAnswer[index] = false;
        return 1;
    case kHookSetThrow:
        if (!inOpcodeRange(index))
            return 0;
        settings.throws[index] = value != 0;
        return 1;
    case kHookSetEntryBehaviour:
        settings.entryBehaviour = int32_t(value);
        return 1;
    case kHookAddEntryCallback:
        if (!ptr || settings.entryCallCount >= HookSettings::kMaxEntryCalls)
            return 0;
        settings.entryCalls[settings.entryCallCount++] = *static_cast<const TwHookCall*>(ptr);
        return 1;
    case kHookCallHost: {
        auto* call = static_cast<TwHookCall*>(ptr);
        InstrumentPlugin* plugin = call ? pluginFor(call->effect) : nullptr;
        if (!plugin)
            return 0;
        call->result = plugin->callHost(call->opcode, call->index, call->value, call->ptr, call->opt);
        return 1;
    }
    case kHookSetEditorRect:
        settings.hasEditorRect = ptr != nullptr;
        if (ptr)
            settings.editorRect = packRect(*static_cast<const ERect*>(ptr));
        return 1;
    case kHookGetEditorHandle: {
        InstrumentPlugin* plugin = pluginFor(ptr);
        return plugin ? plugin->getEditorHandle() : 0;
    }
    case kHookGetLogCount:
        return logCount();
    case kHookGetLogEntry:
        return ptr && readLog(index, *static_cast<TwHookLogEntry*>(ptr)) ? 1 : 0;
    case kHookClearLog:
        clearLog();
        return 1;
    case kHookSetLogMask:
        settings.logMask = uint32_t(value);
        return 1;
    case kHookGetSoundingVoices: {
        InstrumentPlugin* plugin = pluginFor(ptr);
        return plugin ? plugin->soundingVoices() : 0;
    }
    case kHookSetOutputOffset:
        if (index < 0 || index >= kMaxPins)
            return 0;
        settings.outputOffsets[index] = opt;
        settings.anyOffset = true;
        return 1;
    case kHookGetLatestEffect: {
        InstrumentPlugin* plugin = InstrumentPlugin::latest();
        return plugin ? reinterpret_cast<intptr_t>(plugin->getEffect()) : 0;
    }
    case kHookGetInstanceCount:
        return InstrumentPlugin::livingCount();
    case kHookSetReplyBytes:
        return setReply(index, value, ptr) ? 1 : 0;
    default:
        return 0;
    }
}

// The defaults hold from the image's start.
[[maybe_unused]] const bool settingsReady = (resetHookSettings(), true);

}  // namespace tw::instrument
