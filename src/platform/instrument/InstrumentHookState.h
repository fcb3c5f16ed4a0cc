#pragma once
#include <atomic>
#include <cstdint>

#include "platform/instrument/InstrumentTestHook.h"

namespace tw::instrument {

// The test hook's settings and log inside the plug-in image: one set per
// loaded file. Settings that act at once (answers, throws, editor rectangle,
// output offsets) are atomics because the audio thread reads some of them;
// the log claims its slots with an atomic counter and marks each entry ready
// after writing it, so it may be written from the main and audio threads at
// once and read from any thread.
struct HookSettings
{
    static constexpr int32_t kOpcodeCount = 128;

    int32_t numInputs = kDefaultNumInputs;
    int32_t numOutputs = kDefaultNumOutputs;
    int32_t numPrograms = kDefaultNumPrograms;
    int32_t numParams = kNumSynthParams;
    int32_t flags = kDefaultFlags;
    int32_t uniqueId = kDefaultUniqueId;
    int32_t version = kDefaultVersion;
    int32_t entryBehaviour = kEntryNormal;
    bool hasPin[2][kMaxPins] = {};
    VstPinProperties pins[2][kMaxPins] = {};
    static constexpr int32_t kMaxEntryCalls = 16;
    TwHookCall entryCalls[kMaxEntryCalls] = {};
    int32_t entryCallCount = 0;

    struct Reply
    {
        int32_t opcode = -1;
        int32_t size = 0;
        uint8_t bytes[kMaxReplyBytes] = {};
    };
    Reply replies[kMaxReplies];

    std::atomic<bool> hasAnswer[kOpcodeCount] = {};
    std::atomic<intptr_t> answers[kOpcodeCount] = {};
    std::atomic<bool> throws[kOpcodeCount] = {};
    std::atomic<bool> hasEditorRect{true};
    std::atomic<int64_t> editorRect{0};  // an ERect's 8 bytes
    std::atomic<float> outputOffsets[kMaxPins] = {};
    std::atomic<bool> anyOffset{false};
    std::atomic<uint32_t> logMask{~0u};
};

HookSettings& hookSettings();
void resetHookSettings();

ERect currentEditorRect();
bool answerFor(int32_t opcode, intptr_t& answer);
bool throwsFor(int32_t opcode);
// The reply bytes set for the opcode, or null.
const HookSettings::Reply* replyFor(int32_t opcode);

// Appends one entry (dropped when the log is full or the kind is masked).
void appendLog(const TwHookLogEntry& entry);
bool logs(TwLogKind kind);
intptr_t logCount();
bool readLog(intptr_t index, TwHookLogEntry& entry);
void clearLog();

// The work of the exported hook function.
intptr_t runTestHook(int32_t op, int32_t index, intptr_t value, void* ptr, float opt);

}  // namespace tw::instrument
