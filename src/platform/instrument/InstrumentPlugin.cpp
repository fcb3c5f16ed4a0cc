/*
 * Implements the plug-in's side of the VST 2 interface on a fixed table of instances. The host's
 * calls arrive at the static Proc functions, which find the instance through the effect's object
 * pointer and pass the work to its methods. The hook settings shape a new instance in setUp and
 * can later replace the dispatcher's answers, while calls in both directions are written to the
 * hook's log. Parameter values live in the programs, with a copy in the engine that makes the
 * sound, so code that changes the current program must also update the engine.
 */
#include "platform/instrument/InstrumentPlugin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "platform/instrument/InstrumentHookState.h"

namespace tw::instrument {

namespace {

std::mutex tableLock;  // creation and closing only, never the audio thread
// Guarded by tableLock through create. Serials are not reused when slots are, which lets latest
// compare ages.
uint64_t nextSerial = 1;

// Cuts the text to size - 1 bytes and always ends it with a zero. size must be at least 1, since
// the subtraction is unsigned.
void copyText(char* out, size_t size, const char* text)
{
    const size_t length = strnlen(text, size - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
}

// A log entry for a call in either direction, with its arguments.
TwHookLogEntry callEntry(int32_t kind, AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                         float opt)
{
    // Starting from zeros keeps the fields that a caller does not fill, such as result and text,
    // defined.
    TwHookLogEntry entry{};
    entry.kind = kind;
    entry.opcode = opcode;
    entry.index = index;
    entry.value = value;
    entry.pointer = reinterpret_cast<intptr_t>(ptr);
    entry.opt = opt;
    entry.effect = effect;
    return entry;
}

}  // namespace

// A fixed table, so that nothing is on the heap when the host unloads the
// image without closing its instances.
InstrumentPlugin InstrumentPlugin::instances[kMaxInstances];

// Takes the first free slot, or gives null when all are in use. The lock is held through setUp, so
// two callers cannot get the same slot.
InstrumentPlugin* InstrumentPlugin::create(audioMasterCallback hostCallback)
{
    std::lock_guard<std::mutex> guard(tableLock);
    for (InstrumentPlugin& slot : instances) {
        if (!slot.inUse) {
            slot.setUp(hostCallback);
            return &slot;
        }
    }
    return nullptr;
}

// Finds the instance behind a host's effect, or null. It takes no lock because the audio calls
// come through here too.
InstrumentPlugin* InstrumentPlugin::fromEffect(AEffect* e)
{
    if (!e)
        return nullptr;
    auto* plugin = static_cast<InstrumentPlugin*>(e->object);
    // The range test comes first, so that inUse is read just from a real slot. A closed effect has
    // a null object, which lies outside the table.
    if (plugin < instances || plugin >= instances + kMaxInstances || !plugin->inUse)
        return nullptr;
    return plugin;
}

// Goes by serial, not by position: if slots 0 and 1 hold serials 1 and 2 and slot 0 is closed and
// taken again, it gets serial 3 and is the latest.
InstrumentPlugin* InstrumentPlugin::latest()
{
    std::lock_guard<std::mutex> guard(tableLock);
    InstrumentPlugin* newest = nullptr;
    for (InstrumentPlugin& slot : instances) {
        if (slot.inUse && (!newest || slot.serial > newest->serial))
            newest = &slot;
    }
    return newest;
}

int32_t InstrumentPlugin::livingCount()
{
    std::lock_guard<std::mutex> guard(tableLock);
    int32_t count = 0;
    for (const InstrumentPlugin& slot : instances)
        count += slot.inUse ? 1 : 0;
    return count;
}

// Runs with tableLock held. The slot may have served an earlier instance, so its old state has to
// be overwritten here. Later changes to the counts, flags, id or version in the settings reach
// just instances created afterwards.
void InstrumentPlugin::setUp(audioMasterCallback hostCallback)
{
    const HookSettings& settings = hookSettings();
    host = hostCallback;
    inUse = true;
    serial = nextSerial++;
    // These clamped counts guard the instance's own arrays. At least one program always exists, so
    // current = 0 is a valid index even when the settings ask for none.
    programCount = std::clamp(settings.numPrograms, 1, kMaxPrograms);
    paramCount = std::clamp(settings.numParams, 0, kMaxParams);
    current = 0;
    for (int32_t p = 0; p < programCount; ++p)
        programs[p] = factoryProgram(p);
    engine.allNotesOff();
    engine.setSampleRate(44100.0);
    engine.setProgramParameters(programs[0]);
    resumed = false;
    blockSize = 1024;
    editorHandle = 0;
    editorRect = ERect{};

    effect = AEffect{};
    effect.magic = kEffectMagic;
    effect.dispatcher = &InstrumentPlugin::dispatchProc;
    effect.process = &InstrumentPlugin::processProc;
    effect.processReplacing = &InstrumentPlugin::processReplacingProc;
    effect.setParameter = &InstrumentPlugin::setParameterProc;
    effect.getParameter = &InstrumentPlugin::getParameterProc;
    // The host is told the settings' numbers unclamped, so they can differ from the instance's
    // own: with numPrograms 0 the effect says 0 while programCount is 1.
    effect.numPrograms = settings.numPrograms;
    effect.numParams = settings.numParams;
    effect.numInputs = settings.numInputs;
    effect.numOutputs = settings.numOutputs;
    effect.flags = settings.flags;
    effect.ioRatio = 1.0f;
    // The way back from the host's AEffect pointer to this instance, read by fromEffect.
    effect.object = this;
    effect.uniqueID = settings.uniqueId;
    effect.version = settings.version;
}

// The editor is closed while the slot is still taken, since create may hand the slot out again as
// soon as inUse is false. Clearing object makes later calls on the closed effect find no instance.
void InstrumentPlugin::destroy()
{
    editor.close();
    std::lock_guard<std::mutex> guard(tableLock);
    inUse = false;
    effect.object = nullptr;
}

// Calls the host and logs the call with its result. The entry is written after the host returns,
// so calls the host makes back into the plug-in meanwhile stand before it in the log.
intptr_t InstrumentPlugin::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    char buffer[2048] = {};
    // Some host opcodes write text through ptr, so a null is replaced by a zeroed buffer, whose
    // text goes into the log. The entry itself still shows the null that the caller passed.
    const bool ownBuffer = ptr == nullptr;
    const intptr_t result = host ? host(&effect, opcode, index, value, ownBuffer ? buffer : ptr, opt) : 0;
    TwHookLogEntry entry = callEntry(kLogHostCall, &effect, opcode, index, value, ptr, opt);
    entry.result = result;
    if (ownBuffer)
        copyText(entry.text, sizeof(entry.text), buffer);
    appendLog(entry);
    return result;
}

// Settings for an opcode are tried in a fixed order: a throw first, then reply bytes, then a plain
// answer, and the real work in dispatch last. Each of these paths logs the call once.
intptr_t InstrumentPlugin::dispatchProc(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                        float opt)
{
    InstrumentPlugin* self = fromEffect(e);
    if (!self)
        return 0;
    TwHookLogEntry entry = callEntry(kLogDispatcher, e, opcode, index, value, ptr, opt);
    // Text that the host passes in is noted before the call; text that the plug-in hands out can
    // be noted only after dispatch has written it.
    if (ptr && (opcode == effCanDo || opcode == effSetProgramName))
        copyText(entry.text, sizeof(entry.text), static_cast<const char*>(ptr));
    if (ptr && (opcode == effBeginLoadBank || opcode == effBeginLoadProgram)) {
        const auto* info = static_cast<const VstPatchChunkInfo*>(ptr);
        entry.info[0] = info->version;
        entry.info[1] = info->pluginUniqueID;
        entry.info[2] = info->pluginVersion;
        entry.info[3] = info->numElements;
    }
    if (throwsFor(opcode)) {
        copyText(entry.text, sizeof(entry.text), "<throws>");
        // Must be logged before the throw, which leaves the function.
        appendLog(entry);
        throw std::runtime_error("the stand-in instrument was told to throw");
    }
    if (const HookSettings::Reply* reply = replyFor(opcode)) {
        // The host's buffer must hold reply->size bytes. The call returns the answer set for the
        // opcode, or 1 if there is none.
        if (ptr)
            std::memcpy(ptr, reply->bytes, size_t(reply->size));
        if (!answerFor(opcode, entry.result))
            entry.result = 1;
        appendLog(entry);
        return entry.result;
    }
    // A set answer takes the place of the work: with one for effSetProgram, the program stays as
    // it was. effClose still gives up the slot.
    if (answerFor(opcode, entry.result)) {
        appendLog(entry);
        if (opcode == effClose)
            self->destroy();
        return entry.result;
    }
    if (opcode == effClose) {
        // Logged while the instance still exists, because destroy frees its slot for others.
        appendLog(entry);
        self->destroy();
        return 0;
    }
    entry.result = self->dispatch(opcode, index, value, ptr, opt);
    if (ptr && (opcode == effGetProgramName || opcode == effGetProductString))
        copyText(entry.text, sizeof(entry.text), static_cast<const char*>(ptr));
    appendLog(entry);
    return entry.result;
}

// Does the real work of an opcode. Which argument counts depends on the opcode: the sample rate
// comes in opt, the block size and program number in value.
intptr_t InstrumentPlugin::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode) {
    case effOpen:
        return 0;
    case effSetProgram:
        setProgram(int32_t(value));
        return 0;
    case effGetProgram:
        return current;
    case effSetProgramName:
        if (ptr)
            programs[current].setName(static_cast<const char*>(ptr));
        return 0;
    case effGetProgramName:
        // Copies the whole fixed-size name field whatever the name's length, so the host's buffer
        // must have room for kProgramNameSize bytes.
        if (ptr)
            std::memcpy(ptr, programs[current].name, kProgramNameSize);
        return 0;
    case effSetSampleRate:
        engine.setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        blockSize = int32_t(value);
        return 0;
    case effMainsChanged:
        // Sounding voices sound on after a resume: a host suspends around a
        // new block size or rate, while the player's keys stay down.
        resumed = value != 0;
        return 0;
    case effEditGetRect:
        if (!ptr)
            return 0;
        if (!hookSettings().hasEditorRect.load()) {
            *static_cast<ERect**>(ptr) = nullptr;
            return 0;
        }
        // The host receives the address of this member, not a copy, so the rectangle has to
        // outlive the call. It is refreshed at the next request or when the editor opens.
        editorRect = currentEditorRect();
        *static_cast<ERect**>(ptr) = &editorRect;
        return 1;
    case effEditOpen:
        editorHandle = reinterpret_cast<intptr_t>(ptr);
        editorRect = currentEditorRect();
        // The result of open is not passed on: the host gets 1 even when the handle names no
        // window, and the editor then does nothing.
        editor.open(*this, editorHandle, editorRect);
        return 1;
    case effEditClose:
        editor.close();
        editorHandle = 0;
        return 0;
    case effEditIdle:
        editor.idle();
        return 0;
    case effGetChunk:
        return getChunk(index, static_cast<void**>(ptr));
    case effSetChunk:
        return setChunk(index, value, ptr);
    case effProcessEvents:
        processEvents(static_cast<const VstEvents*>(ptr));
        return 1;
    case effGetInputProperties:
    case effGetOutputProperties:
        return getPin(opcode == effGetOutputProperties, index, static_cast<VstPinProperties*>(ptr));
    case effGetProductString:
        if (!ptr)
            return 0;
        copyText(static_cast<char*>(ptr), kVstMaxLabelLen, kProductString);
        return 1;
    case effCanDo:
        if (ptr && (std::strcmp(static_cast<const char*>(ptr), "receiveVstEvents") == 0 ||
                    std::strcmp(static_cast<const char*>(ptr), "receiveVstMidiEvent") == 0))
            return 1;
        return 0;
    default:
        // effIdle, effEditKeyDown, effVendorSpecific, the
        // begin/end calls of loading (0: the host decides) and the rest.
        return 0;
    }
}

// A number out of range is ignored and the current program stays.
void InstrumentPlugin::setProgram(int32_t number)
{
    if (number < 0 || number >= programCount)
        return;
    current = number;
    engine.setProgramParameters(programs[current]);
}

// An edit from the plug-in's own side, such as a drag in the editor. It goes through the effect's
// function pointer, so it is logged like a host's call, and the value is in place before the host
// hears of it.
void InstrumentPlugin::editParameter(int32_t index, float value)
{
    if (index < 0 || index >= paramCount)
        return;
    effect.setParameter(&effect, index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void InstrumentPlugin::setParameter(int32_t index, float value)
{
    if (index < 0 || index >= paramCount)
        return;
    // Both copies must change together: getParameter and the chunks read the program, while the
    // engine plays from its own.
    programs[current].params[index] = value;
    engine.setParameter(index, value);
}

float InstrumentPlugin::getParameter(int32_t index) const
{
    if (index < 0 || index >= paramCount)
        return 0;
    return programs[current].params[index];
}

// Describes one pin, preferring a description from the settings. The range follows the count told
// to the host, which may exceed kMaxPins; such higher pins get the generated text.
intptr_t InstrumentPlugin::getPin(bool output, int32_t pin, VstPinProperties* properties) const
{
    const int32_t count = output ? effect.numOutputs : effect.numInputs;
    if (!properties || pin < 0 || pin >= count)
        return 0;
    const HookSettings& settings = hookSettings();
    if (pin < kMaxPins && settings.hasPin[output ? 1 : 0][pin]) {
        *properties = settings.pins[output ? 1 : 0][pin];
        return 1;
    }
    std::memset(properties, 0, sizeof(*properties));
    properties->flags = kVstPinIsActive;
    // With three outputs, pin 0 is marked stereo, pin 1 is not, and pin 2 is not either because it
    // has no partner.
    if (output) {
        std::snprintf(properties->label, sizeof(properties->label), "Synth %d", int(pin) + 1);
        // The remainder keeps the number to six digits, to suit the short label: pin 11 gives S12.
        std::snprintf(properties->shortLabel, sizeof(properties->shortLabel), "S%d", int(pin + 1) % 1000000);
        // Outputs pair up as left and right: the even pin of a pair says so.
        if (pin % 2 == 0 && pin + 1 < count)
            properties->flags |= kVstPinIsStereo;
    } else {
        std::snprintf(properties->label, sizeof(properties->label), "In %d", int(pin) + 1);
        std::snprintf(properties->shortLabel, sizeof(properties->shortLabel), "I%d", int(pin + 1) % 1000000);
    }
    return 1;
}

// Index 0 asks for the whole bank, any other index for the current program. The host gets a
// pointer to chunk, which both kinds share, so the data holds just until the next request.
intptr_t InstrumentPlugin::getChunk(int32_t index, void** data)
{
    if (!data)
        return 0;
    const size_t size = index == 0 ? writeBankChunk(programs, programCount, current, paramCount, chunk)
                                   : writeProgramChunk(programs[current], paramCount, chunk);
    *data = chunk;
    return intptr_t(size);
}

intptr_t InstrumentPlugin::setChunk(int32_t index, intptr_t size, const void* data)
{
    if (!data || size <= 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (index == 0) {
        // The bank's program number is read into a local, so current does not move when the chunk
        // is refused.
        int32_t stored = current;
        if (!readBankChunk(bytes, size_t(size), paramCount, programs, programCount, stored))
            return 0;
        current = stored;
    } else if (!readProgramChunk(bytes, size_t(size), paramCount, programs[current])) {
        return 0;
    }
    // The programs were changed directly, so the engine still has the old values until they are
    // loaded again.
    engine.setProgramParameters(programs[current]);
    return 1;
}

// Queues the MIDI events of a block for the engine with their frame offsets; empty slots and other
// event types are skipped.
void InstrumentPlugin::processEvents(const VstEvents* events)
{
    if (!events)
        return;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = vstEventSlots(events)[i];
        if (!event || event->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        // midiData holds plain chars: where these are signed, a note-on byte 0x90 reads as -112,
        // and the cast turns it back into 144.
        const uint8_t bytes[3] = {uint8_t(midi->midiData[0]), uint8_t(midi->midiData[1]),
                                  uint8_t(midi->midiData[2])};
        if (logs(kLogMidi)) {
            TwHookLogEntry entry{};
            entry.kind = kLogMidi;
            entry.deltaFrames = midi->deltaFrames;
            std::memcpy(entry.midi, bytes, 3);
            entry.effect = &effect;
            appendLog(entry);
        }
        engine.queueMidi(bytes, midi->deltaFrames);
    }
}

// Serves both process calls: accumulate adds to what the buffers hold, otherwise it is replaced.
// The call is logged before the arguments are checked, so one with no frames shows up as well.
void InstrumentPlugin::render(float** outputs, int32_t frames, bool accumulate)
{
    const HookSettings& settings = hookSettings();
    if (logs(kLogProcess)) {
        TwHookLogEntry entry{};
        entry.kind = kLogProcess;
        entry.index = accumulate ? 1 : 0;
        entry.value = frames;
        entry.effect = &effect;
        appendLog(entry);
    }
    if (!outputs || frames <= 0)
        return;
    float offsets[kMaxPins];
    // One flag spares the audio thread reading every offset when none is set. The offsets are
    // loaded once per call, so they stay constant within a block.
    const bool offset = settings.anyOffset.load(std::memory_order_relaxed);
    if (offset) {
        for (int32_t i = 0; i < kMaxPins; ++i)
            offsets[i] = settings.outputOffsets[i].load(std::memory_order_relaxed);
    }
    // numOutputs comes unclamped from the settings, so a negative count is turned into 0 here.
    engine.render(outputs, std::max(0, effect.numOutputs), frames, accumulate, offset ? offsets : nullptr,
                  kMaxPins);
}

// The older process call adds to the outputs. The input buffers are ignored in both variants.
void InstrumentPlugin::processProc(AEffect* e, float**, float** outputs, int32_t frames)
{
    if (InstrumentPlugin* self = fromEffect(e))
        self->render(outputs, frames, true);
}

void InstrumentPlugin::processReplacingProc(AEffect* e, float**, float** outputs, int32_t frames)
{
    if (InstrumentPlugin* self = fromEffect(e))
        self->render(outputs, frames, false);
}

void InstrumentPlugin::setParameterProc(AEffect* e, int32_t index, float value)
{
    InstrumentPlugin* self = fromEffect(e);
    if (!self)
        return;
    TwHookLogEntry entry{};
    entry.kind = kLogSetParameter;
    entry.index = index;
    entry.opt = value;
    entry.effect = e;
    // Logged before setParameter tests the index, so a call with an index out of range is recorded
    // although it changes nothing.
    appendLog(entry);
    self->setParameter(index, value);
}

float InstrumentPlugin::getParameterProc(AEffect* e, int32_t index)
{
    InstrumentPlugin* self = fromEffect(e);
    return self ? self->getParameter(index) : 0.0f;
}

}  // namespace tw::instrument
