#pragma once
#include <cstdint>

#include "platform/vst/Vst2Interface.h"

// The stand-in instrument's test hook: the one extra function its bundle and
// plain builds export ("TwInstrumentTestHook", looked up like the entry).
// Tests use it to make the plug-in misbehave in chosen ways and to read what
// the host did to it.
//
//   auto hook = (TwInstrumentTestHookProc)findSymbol(library, kTwInstrumentTestHookName);
//   hook(kHookReset, 0, 0, nullptr, 0);
//   hook(kHookSetNumOutputs, 0, 4, nullptr, 0);  // instances created from now on
//   ... load, play ...
//   TwHookLogEntry entry;
//   for (intptr_t i = 0; i < hook(kHookGetLogCount, 0, 0, nullptr, 0); ++i)
//       hook(kHookGetLogEntry, int32_t(i), 0, &entry, 0);
//
// Settings live in the loaded image (one set per loaded file) and hold until
// kHookReset or until the image is unloaded. Counts, flags, ids and pins are
// taken by instances created afterwards; answers, throws, the editor
// rectangle and the output offsets act at once. Change settings only while
// no block is being processed. The log may be read from any thread; it is
// written without locks from the audio thread too.

extern "C" {
using TwInstrumentTestHookProc = intptr_t (*)(int32_t op, int32_t index, intptr_t value, void* ptr,
                                              float opt);
}
inline constexpr char kTwInstrumentTestHookName[] = "TwInstrumentTestHook";

namespace tw::instrument {

// The plug-in's own figures, as instances report them unless a hook changes
// them.
inline constexpr int32_t kDefaultNumPrograms = 16;
inline constexpr int32_t kDefaultNumOutputs = 2;
inline constexpr int32_t kDefaultNumInputs = 0;
inline constexpr int32_t kNumSynthParams = 8;  // parameters that shape the sound
inline constexpr int32_t kDefaultUniqueId = ('T' << 24) | ('w' << 16) | ('S' << 8) | 'y';
inline constexpr int32_t kDefaultVersion = 1000;
inline constexpr int32_t kDefaultFlags =
    effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth;
inline constexpr ERect kDefaultEditorRect{0, 0, 200, 400};  // top, left, bottom, right
inline constexpr char kProductString[] = "ToneWright Synth";
// Internal ceilings: counts reported beyond them are reported as they are,
// but the plug-in keeps at most this many programs, parameters and pins.
inline constexpr int32_t kMaxPrograms = 128;
inline constexpr int32_t kMaxParams = 64;
inline constexpr int32_t kMaxPins = 64;
inline constexpr int32_t kMaxVoices = 16;
inline constexpr int32_t kMaxInstances = 16;  // the entry answers null beyond
inline constexpr int32_t kLogCapacity = 65536;  // later entries are dropped

enum HookOp : int32_t
{
    kHookReset = 0,         // every setting back to its default; the log emptied
    kHookSetNumInputs,      // value: the numInputs reported by new instances
    kHookSetNumOutputs,     // value: numOutputs
    kHookSetNumPrograms,    // value: numPrograms
    kHookSetNumParams,      // value: numParams
    kHookSetFlags,          // value: the whole flags word
    kHookSetUniqueId,       // value: uniqueID
    kHookSetVersion,        // value: version
    kHookSetPin,            // index: pin; value: 0 input, 1 output; ptr: VstPinProperties* (null: default)
    kHookSetAnswer,         // index: opcode; value: the dispatcher's answer, the call doing nothing else
    kHookClearAnswer,       // index: opcode, or -1 for every opcode
    kHookSetThrow,          // index: opcode; value: 1 the dispatcher throws for it, 0 not
    kHookSetEntryBehaviour, // value: TwEntryBehaviour
    kHookAddEntryCallback,  // ptr: TwHookCall*; the entry makes this host call (logged) before it answers
    kHookCallHost,          // ptr: TwHookCall*; calls the host now (effect null: the latest instance)
    kHookSetEditorRect,     // ptr: ERect* (null: no rectangle); open editors see it at once
    kHookGetEditorHandle,   // ptr: AEffect* or null (latest): the reference effEditOpen recorded, 0 when closed
    kHookGetLogCount,       // answer: the number of log entries
    kHookGetLogEntry,       // index; ptr: TwHookLogEntry*; answer 1, or 0 out of range
    kHookClearLog,          // the log emptied
    kHookSetLogMask,        // value: the TwLogKind bits (1 << kind) to record; all by default
    kHookGetSoundingVoices, // ptr: AEffect* or null (latest): answer the voices sounding
    kHookSetOutputOffset,   // index: output; opt: a constant added to its every sample
    kHookGetLatestEffect,   // answer: the latest instance's AEffect* (0 when none lives)
    kHookGetInstanceCount,  // answer: instances living (created and not closed)
    kHookSetReplyBytes,     // index: opcode; ptr: bytes (null: none); value: count (at most
                            // kMaxReplyBytes): the call copies exactly these bytes to its ptr and
                            // answers 1 (or its kHookSetAnswer value), doing nothing else; so a
                            // plug-in can hand back unterminated names
};

inline constexpr int32_t kMaxReplyBytes = 256;
inline constexpr int32_t kMaxReplies = 8;  // opcodes with reply bytes at once

enum TwEntryBehaviour : int32_t
{
    kEntryNormal = 0,
    kEntryReturnsNull = 1,
    kEntryThrows = 2,
};

// What the log holds, in the order it happened; an effProcessEvents call's
// MIDI entries come right before its own dispatcher entry. Calls the test
// hook made to throw are logged with the text "<throws>".
enum TwLogKind : int32_t
{
    kLogDispatcher = 0,  // opcode, index, value, pointer, opt, result, text/info
    kLogMidi = 1,        // a MIDI event of effProcessEvents: midi, deltaFrames
    kLogSetParameter = 2,  // index, opt = the value
    kLogProcess = 3,     // value = frames; index 0 processReplacing, 1 accumulating process
    kLogHostCall = 4,    // a call the plug-in made to the host: opcode, index, value, result, text
};

// One call the plug-in makes to its host. ptr null: the plug-in passes a
// zeroed buffer of its own (2048 bytes) and the log keeps its text.
struct TwHookCall
{
    AEffect* effect;
    int32_t opcode;
    int32_t index;
    intptr_t value;
    void* ptr;
    float opt;
    intptr_t result;  // written by kHookCallHost
};

struct TwHookLogEntry
{
    int32_t kind;  // TwLogKind
    int32_t opcode;
    int32_t index;
    int32_t deltaFrames;
    intptr_t value;
    intptr_t pointer;  // the ptr argument as a number
    intptr_t result;
    float opt;
    uint8_t midi[4];
    // effBeginLoadBank/effBeginLoadProgram: version, id, plug-in version,
    // element count of the VstPatchChunkInfo.
    int32_t info[4];
    // Text the call carried (effCanDo, effSetProgramName), gave back
    // (effGetProgramName, effGetProductString) or, for host calls, received.
    char text[64];
    AEffect* effect;
};

}  // namespace tw::instrument
