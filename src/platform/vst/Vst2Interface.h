#pragma once
#include <cstddef>
#include <cstdint>

// The binary interface between a host and a VST 2 plug-in, as this program
// uses it on 64-bit Linux: the records both sides share, the dispatcher and
// host-callback opcodes, the flags and the plug-in's entry point.
//
// Everything here is a plain C record whose layout is fixed by the plug-ins
// already built against it: never reorder or resize a field. The
// static_asserts at the end pin the LP64 layout. Integers the interface calls
// "long" are 32 bits; the dispatcher's and the callback's value argument and
// answer are pointer-sized, because plug-ins pass pointers through them.
// The records carry no behaviour and no thread rules of their own.

struct AEffect;

// The host's callback, handed to the plug-in's entry point.
using audioMasterCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index,
                                         intptr_t value, void* ptr, float opt);

using AEffectDispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index,
                                           intptr_t value, void* ptr, float opt);
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                                    int32_t sampleFrames);
using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                          int32_t sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, int32_t index, float parameter);
using AEffectGetParameterProc = float (*)(AEffect* effect, int32_t index);

// The plug-in's exported entry: called once with the host callback, answers
// the plug-in's record or null when it refuses to load.
using VstPluginEntryProc = AEffect* (*)(audioMasterCallback host);

// The exported names of the entry: the usual one first, then the older name
// that plug-ins on this platform export instead.
inline constexpr char kVstPluginMainName[] = "VSTPluginMain";
inline constexpr char kVstLegacyMainName[] = "main";

// 'VstP': the value a plug-in puts in AEffect::magic.
inline constexpr int32_t kEffectMagic = ('V' << 24) | ('s' << 16) | ('t' << 8) | 'P';

// Version the host reports through audioMasterVersion.
inline constexpr int32_t kVstVersion = 2400;

// Text lengths of the shared records, terminating zero included.
inline constexpr int kVstMaxLabelLen = 64;
inline constexpr int kVstMaxShortLabelLen = 8;

struct AEffect
{
    int32_t magic;  // kEffectMagic
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // adds into the outputs
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;  // effFlags...
    intptr_t resvd1;
    intptr_t resvd2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;  // the plug-in's own object
    void* user;    // free for the host
    int32_t uniqueID;
    int32_t version;
    AEffectProcessProc processReplacing;  // overwrites the outputs
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// AEffect::flags
enum : int32_t
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Dispatcher opcodes (host to plug-in). Only the ones this program sends or
// a plug-in must tell apart from them are named; the numbers are fixed.
enum : int32_t
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,  // opt = rate
    effSetBlockSize = 11,   // value = frames
    effMainsChanged = 12,   // value 1 resume, 0 suspend
    effEditGetRect = 13,    // ptr = ERect**
    effEditOpen = 14,       // ptr = native window reference
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,       // index 0 bank, 1 program; ptr = void**; answers the size
    effSetChunk = 24,       // index as effGetChunk; value = size; ptr = data
    effProcessEvents = 25,  // ptr = VstEvents*
    effGetInputProperties = 33,   // ptr = VstPinProperties*
    effGetOutputProperties = 34,  // ptr = VstPinProperties*
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,  // ptr = text; answers 1 yes, -1 no, 0 unknown
    effIdle = 53,
    effGetVstVersion = 58,
    effEditKeyDown = 59,  // index = character, value = virtual key, opt = modifiers
    effEditKeyUp = 60,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effBeginLoadBank = 75,     // ptr = VstPatchChunkInfo*
    effBeginLoadProgram = 76,  // ptr = VstPatchChunkInfo*
};

// Host callback opcodes (plug-in to host).
enum : int32_t
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
    audioMasterGetChunkFile = 48,  // ptr = where the host writes the file
};

// One event of a VstEvents block; the real record is one of its kinds.
struct VstEvent
{
    int32_t type;
    int32_t byteSize;  // size of the record after these first two fields
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

// VstEvent::type
enum : int32_t
{
    kVstMidiType = 1,
    kVstSysExType = 6,
};

struct VstMidiEvent
{
    int32_t type;  // kVstMidiType
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    char midiData[4];  // status, data 1, data 2, 0
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// A block of events handed over with effProcessEvents. The pointer array is
// declared with two entries but is as long as numEvents says.
struct VstEvents
{
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];
};

// The block's event pointers, indexable up to numEvents. Indexing the member
// array itself past its declared two would be out of its bounds.
inline VstEvent** vstEventSlots(VstEvents* block)
{
    return block->events;
}
inline VstEvent* const* vstEventSlots(const VstEvents* block)
{
    return block->events;
}

// The host's transport record, answered to audioMasterGetTime.
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    int32_t flags;  // kVst... time flags
};

// VstTimeInfo::flags
enum : int32_t
{
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
};

// Description of one input or output pin.
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    int32_t flags;            // kVstPin...
    int32_t arrangementType;  // kSpeakerArr..., read with kVstPinUseSpeaker
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

// VstPinProperties::flags
enum : int32_t
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

// VstPinProperties::arrangementType: the sixteen speaker arrangements.
enum : int32_t
{
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
    kSpeakerArrStereoSurround = 2,
    kSpeakerArrStereoCenter = 3,
    kSpeakerArrStereoSide = 4,
    kSpeakerArrStereoCLfe = 5,
    kSpeakerArr30Cine = 6,
    kSpeakerArr30Music = 7,
    kSpeakerArr31Cine = 8,
    kSpeakerArr31Music = 9,
    kSpeakerArr40Cine = 10,
    kSpeakerArr40Music = 11,
    kSpeakerArr41Cine = 12,
    kSpeakerArr41Music = 13,
    kSpeakerArr50 = 14,
    kSpeakerArr51 = 15,
};

// The editor's rectangle, answered through effEditGetRect.
struct ERect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// What the host tells a plug-in before it loads a bank or program into it.
struct VstPatchChunkInfo
{
    int32_t version;
    int32_t pluginUniqueID;
    int32_t pluginVersion;
    int32_t numElements;  // programs in a bank, parameters in a program
    char future[48];
};

// The layout plug-ins were built against (LP64).
static_assert(sizeof(void*) == 8, "the interface is declared for 64-bit code");
static_assert(sizeof(AEffect) == 192);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, resvd1) == 64);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, future) == 136);
static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(offsetof(VstEvents, events) == 16);
static_assert(sizeof(VstTimeInfo) == 88);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
static_assert(offsetof(VstTimeInfo, flags) == 84);
static_assert(sizeof(VstPinProperties) == 128);
static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPinProperties, shortLabel) == 72);
static_assert(sizeof(ERect) == 8);
static_assert(sizeof(VstPatchChunkInfo) == 64);
