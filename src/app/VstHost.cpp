#include "app/VstHost.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/RewireSlaveMode.h"
#include "app/VstPlug.h"
#include "core/FDynamicLibrary.h"
#include "frame/UController.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "platform/loader/LoadableCode.h"

namespace {

std::atomic<VstHost*> globalHost{nullptr};

constexpr char kPluginFileName[] = "plugin.vst";
// The application's alert for a plug-in that is not there.
constexpr char kNotFoundText[] = "Plugin \"%s\" not found!";
constexpr char kPluginExtension[] = ".vst";
constexpr double kInitialSampleRate = 44100.0;
constexpr int32 kInitialBlockSize = 1024;

// Counts a plug-in may report; anything negative or larger refuses the load,
// since the host and the audio processor size their tables by them.
constexpr int32 kMaxPins = 256;
constexpr int32 kMaxParams = 65536;
constexpr int32 kMaxPrograms = 65536;

constexpr char kVendorString[] = "Korvalund";
constexpr char kProductString[] = "VST RQ Slave";
constexpr char kSlaveModeCanDo[] = "KorvalundRewireSlaveMode";
constexpr const char* kHostCanDos[] = {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent"};
constexpr intptr_t kVendorVersion = 1000;

// The fields of the transport record that the main thread sets and the audio
// thread reads. The record itself must stay a plain struct (plug-ins read it
// through a pointer), so both sides reach these fields atomically.
template <typename T>
T loadShared(T& field)
{
    return std::atomic_ref<T>(field).load(std::memory_order_relaxed);
}

template <typename T>
void storeShared(T& field, T value)
{
    std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

// A dispatcher call that counts a throw, or a missing dispatcher, as no answer.
intptr_t guardedDispatch(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (!effect || !effect->dispatcher)
        return 0;
    try {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

bool countFits(int32 count, int32 ceiling)
{
    return count >= 0 && count <= ceiling;
}

bool endsWith(const char* text, const char* suffix)
{
    const std::size_t length = std::strlen(text);
    const std::size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

void copyText(char* buffer, std::size_t size, const char* text)
{
    if (size == 0)
        return;
    std::strncpy(buffer, text, size - 1);
    buffer[size - 1] = 0;
}

constexpr char kNoEntryText[] = "it has no entry point \"VSTPluginMain\" or \"main\"";

// The plug-in's entry: "VSTPluginMain", else the older "main"; null when the
// library has neither.
VstPluginEntryProc findEntry(FDynamicLibrary* library)
{
    void* address = library ? library->getFunctionPointer(kVstPluginMainName) : nullptr;
    if (!address && library)
        address = library->getFunctionPointer(kVstLegacyMainName);
    return reinterpret_cast<VstPluginEntryProc>(address);
}

// What a plug-in without chunks holds in one program.
struct ProgramState
{
    char name[128] = {};
    std::vector<float> values;
};

bool selectProgram(AEffect* effect, int32 program)
{
    bool threw = false;
    try {
        effect->dispatcher(effect, effSetProgram, 0, program, nullptr, 0.0f);
    } catch (...) {
        threw = true;
    }
    return !threw;
}

// Each program's name and values; the plug-in is left on its current program.
std::vector<ProgramState> readPrograms(AEffect* effect)
{
    std::vector<ProgramState> programs;
    const intptr_t current = guardedDispatch(effect, effGetProgram, 0, 0, nullptr, 0.0f);
    const int32 count = std::max(effect->numPrograms, 1);
    for (int32 program = 0; program < count; ++program) {
        if (effect->numPrograms > 0 && !selectProgram(effect, program))
            break;
        ProgramState state;
        guardedDispatch(effect, effGetProgramName, 0, 0, state.name, 0.0f);
        state.name[sizeof state.name - 1] = 0;
        for (int32 i = 0; i < effect->numParams; ++i)
            state.values.push_back(effect->getParameter ? effect->getParameter(effect, i) : 0.0f);
        programs.push_back(std::move(state));
    }
    if (effect->numPrograms > 0)
        selectProgram(effect, int32(current));
    return programs;
}

// Gives a freshly opened plug-in the programs of readPrograms. Only what
// differs from what it holds is set: a plug-in may move its sound on a
// parameter set to the value it already has.
void writePrograms(AEffect* effect, const std::vector<ProgramState>& programs)
{
    for (size_t program = 0; program < programs.size(); ++program) {
        if (effect->numPrograms > 0 && !selectProgram(effect, int32(program)))
            break;
        const ProgramState& state = programs[program];
        char name[128] = {};
        guardedDispatch(effect, effGetProgramName, 0, 0, name, 0.0f);
        if (std::strncmp(name, state.name, sizeof name) != 0)
            guardedDispatch(effect, effSetProgramName, 0, 0, const_cast<char*>(state.name), 0.0f);
        for (size_t i = 0; i < state.values.size() && effect->getParameter && effect->setParameter; ++i)
            if (effect->getParameter(effect, int32(i)) != state.values[i])
                effect->setParameter(effect, int32(i), state.values[i]);
    }
}

// "plugin.vst" in the Contents folder, with the module type's extension.
FNPath makePluginPath()
{
    FString folderText;
    UController::getContentsFolder().getFullPath(folderText);
    while (folderText.length() > 1 && folderText.text()[folderText.length() - 1] == '/')
        folderText.remove(folderText.length() - 1, 1);
    FNPath path(nullptr, FPath::kFile);
    path.setDirectory(folderText.text());
    path.setName(kPluginFileName);
    path.setFileType(FFileType("Module", nullptr, "vst", "vst"));
    path.appendExtension(true);
    return path;
}

}  // namespace

VstHost::VstHost()
{
    timeInfo.sampleRate = 48000.0;
    timeInfo.tempo = 120.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.smpteFrameRate = 30;
    globalHost.store(this);
    findPlugins();
}

VstHost::~VstHost()
{
    unloadAll();
    VstHost* self = this;
    globalHost.compare_exchange_strong(self, nullptr);
}

VstHost* VstHost::getInstance()
{
    return globalHost.load();
}

void VstHost::findPlugins()
{
    if (foundCount >= kMaxPlugins)
        return;
    FNPath path = makePluginPath();
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!files || !(files->fileExists(&path) || files->folderExists(&path)))
        return;

    char posix[FNPath::kPosixBufferSize];
    if (!path.getPosixPath(posix, sizeof posix))
        return;
    // Only an absolute folder: code is never looked up relative to the
    // working directory.
    const char* slash = std::strrchr(posix, '/');
    if (posix[0] != '/' || !slash)
        return;
    const std::size_t folderLength = static_cast<std::size_t>(slash - posix + 1);
    const char* name = slash + 1;
    // A folder or name that does not fit would name another file when cut.
    if (folderLength >= sizeof folder || std::strlen(name) >= static_cast<std::size_t>(kNameSize) || !*name)
        return;
    std::memcpy(folder, posix, folderLength);
    folder[folderLength] = 0;
    copyText(foundNames[foundCount], kNameSize, name);
    ++foundCount;
}

void VstHost::getPluginFileName(FString& text) const
{
    text = makePluginPath().getName();
}

void VstHost::copyPluginFileName(char* buffer, int32 size, int32 position) const
{
    if (!buffer || size <= 0 || position < 0 || position >= foundCount)
        return;
    copyText(buffer, static_cast<std::size_t>(size), foundNames[position]);
}

VstPlug* VstHost::refuse(const FString& message)
{
    loadError = message;
    return nullptr;
}

VstPlug* VstHost::refuseMissing(const char* name)
{
    FString looked;
    makePluginPath().getFullPath(looked);
    FString text;
    text.format(kNotFoundText, name);
    text.append(" (looked for ");
    text.append(looked.text());
    text.append(")");
    pluginMissing = true;
    return refuse(text);
}

VstPlug* VstHost::loadPlugin(int32 foundIndex)
{
    loadError.assign("");
    pluginMissing = false;
    if (foundIndex < 0 || foundIndex >= foundCount) {
        if (foundCount == 0)
            return refuseMissing(kPluginFileName);
        FString text;
        text.format(kNotFoundText, kPluginFileName);
        return refuse(text);
    }
    if (loadedCount >= kMaxPlugins) {
        FString text;
        text.format("Plugin \"%s\" cannot be loaded: %d plug-ins are loaded already", foundNames[foundIndex],
                    int(kMaxPlugins));
        return refuse(text);
    }

    char name[kNameSize];
    copyText(name, sizeof name, foundNames[foundIndex]);
    if (char* dot = std::strrchr(name, '.'))
        *dot = 0;

    FString path(folder);
    path.append(foundNames[foundIndex]);
    if (!endsWith(path.text(), kPluginExtension))
        path.append(kPluginExtension);

    // Each refusal names the file and the reason.
    auto cannotLoad = [&](const char* reason) {
        FString text;
        text.format("Plugin \"%s\" cannot be loaded: %s", path.text(), reason);
        return refuse(text);
    };
    auto* library = new FDynamicLibrary(path.text(), false);
    if (!library->loaded) {
        delete library;
        const std::string why = tw::platform::describeLoadFailure(path.text());
        if (why == "there is no such file or folder")
            return refuseMissing(foundNames[foundIndex]);
        return cannotLoad(("it is not a loadable library (" + why + ")").c_str());
    }
    if (!findEntry(library)) {
        delete library;
        return cannotLoad(kNoEntryText);
    }

    // From here on the plug-in owns the library: releasing it unloads both.
    auto* plug = new VstPlug(name);
    plug->setLibrary(library);
    plug->setFoundIndex(foundIndex);

    openingRate.store(kInitialSampleRate);
    openingBlockSize.store(kInitialBlockSize);
    const OpenedEffect opened = openEffect(plug);
    if (!opened.effect) {
        plug->release();
        return cannotLoad(opened.failure);
    }
    AEffect* effect = opened.effect;
    plug->setEffect(effect);
    plug->setOpenedAt(static_cast<float>(kInitialSampleRate), kInitialBlockSize, opened.rateAsked);
    plug->setReceivesMidi(opened.receivesMidi);

    // Recorded only now: a failed load leaves the host's tables as they were.
    inputCounts[foundIndex] = effect->numInputs;
    outputCounts[foundIndex] = effect->numOutputs;
    paramCounts[foundIndex] = effect->numParams;
    plug->setPosition(loadedCount);
    loaded[loadedCount] = plug;
    ++loadedCount;
    return plug;
}

VstHost::OpenedEffect VstHost::openEffect(VstPlug* plug)
{
    OpenedEffect opened;
    const VstPluginEntryProc entry = findEntry(plug->getLibrary());
    if (!entry) {
        opened.failure = kNoEntryText;
        return opened;
    }
    rateAsked.store(false);
    AEffect* effect = nullptr;
    bool threw = false;
    try {
        effect = entry(&VstHost::audioMasterCallback);
    } catch (...) {
        effect = nullptr;
        threw = true;
    }
    // A record without the interface's magic is not a plug-in of this kind;
    // calling its dispatcher would jump through whatever lies there.
    if (!effect || effect->magic != kEffectMagic || !effect->dispatcher) {
        opened.failure = threw ? "its entry point failed (it threw an exception)"
                               : "its entry point made no VST 2 plug-in";
        return opened;
    }
    if (needsIdle())
        plug->setNeedsIdle(true);

    bool wasOpened = false;
    bool ready = false;
    try {
        effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
        wasOpened = true;
        opened.rateAsked = rateAsked.load();
        effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(openingRate.load()));
        effect->dispatcher(effect, effSetBlockSize, 0, openingBlockSize.load(), nullptr, 0.0f);
        opened.receivesMidi =
            effect->dispatcher(effect, effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent"), 0.0f) == 1;
        ready = countFits(effect->numInputs, kMaxPins) && countFits(effect->numOutputs, kMaxPins) &&
                countFits(effect->numParams, kMaxParams) && countFits(effect->numPrograms, kMaxPrograms);
    } catch (...) {
        ready = false;
    }
    if (!ready) {
        // An opened plug-in gets its close so that it can free what it made.
        if (wasOpened)
            guardedDispatch(effect, effClose, 0, 0, nullptr, 0.0f);
        opened.failure = !wasOpened ? "it failed while opening (it threw an exception)"
                                    : "it failed while opening, or reports pin, parameter or program counts this "
                                      "host cannot use";
        return opened;
    }
    opened.effect = effect;
    return opened;
}

bool VstHost::reopenPlugin(VstPlug* plug)
{
    AEffect* old = plug ? plug->getEffect() : nullptr;
    if (!old || findLoaded(old) != plug)
        return false;
    // The old one's state: its chunk (as a bank file holds it), or each
    // program's name and values.
    const bool chunks = (old->flags & effFlagsProgramChunks) != 0;
    FMemoryStream bank;
    const bool bankKept = chunks && plug->writeBank(&bank) >= 0;
    const std::vector<ProgramState> programs = chunks ? std::vector<ProgramState>() : readPrograms(old);
    const intptr_t current = guardedDispatch(old, effGetProgram, 0, 0, nullptr, 0.0f);

    const float rate = plug->getSampleRate();
    const int32 frames = plug->getBlockSize();
    openingRate.store(double(rate));
    openingBlockSize.store(frames);
    const OpenedEffect opened = openEffect(plug);
    AEffect* renewed = opened.effect;
    const char* reason = opened.failure;
    if (renewed && (renewed->numInputs != old->numInputs || renewed->numOutputs != old->numOutputs ||
                    renewed->numParams != old->numParams || renewed->numPrograms != old->numPrograms ||
                    renewed->flags != old->flags)) {
        guardedDispatch(renewed, effClose, 0, 0, nullptr, 0.0f);
        renewed = nullptr;
        reason = "it reports other counts when opened again";
    }
    if (!renewed) {
        std::fprintf(stderr, "Plugin \"%s\" keeps its first rate: %s\n", plug->getName(), reason);
        return false;
    }
    plug->swapEffect(renewed);
    plug->setOpenedAt(rate, frames, opened.rateAsked);
    plug->setReceivesMidi(opened.receivesMidi);
    if (bankKept) {
        bank.seek(0, FStreamer::kSeekSet);
        plug->readBank(&bank);
    }
    writePrograms(renewed, programs);
    plug->setProgram(int32(current));
    return true;
}

bool VstHost::unloadPlugin(VstPlug* plug)
{
    if (!plug)
        return false;
    int32 position = 0;
    while (position < loadedCount && loaded[position] != plug)
        ++position;
    if (position == loadedCount)
        return false;

    plug->closeEditor();
    guardedDispatch(plug->getEffect(), effClose, 0, 0, nullptr, 0.0f);

    // Out of the list before the release, so that nothing the plug-in calls
    // back while it goes away finds it.
    for (int32 later = position + 1; later < loadedCount; ++later) {
        loaded[later - 1] = loaded[later];
        loaded[later - 1]->setPosition(later - 1);
    }
    --loadedCount;
    loaded[loadedCount] = nullptr;
    plug->release();
    return true;
}

void VstHost::unloadAll()
{
    while (loadedCount > 0)
        unloadPlugin(loaded[0]);
}

VstPlug* VstHost::getPlugin(int32 position) const
{
    return position >= 0 && position < loadedCount ? loaded[position] : nullptr;
}

int32 VstHost::getNumInputs(int32 foundIndex) const
{
    return foundIndex >= 0 && foundIndex < foundCount ? inputCounts[foundIndex] : 0;
}

int32 VstHost::getNumOutputs(int32 foundIndex) const
{
    return foundIndex >= 0 && foundIndex < foundCount ? outputCounts[foundIndex] : 0;
}

int32 VstHost::getNumParams(int32 foundIndex) const
{
    return foundIndex >= 0 && foundIndex < foundCount ? paramCounts[foundIndex] : 0;
}

bool VstHost::needsIdle() const
{
    return needIdle.load(std::memory_order_relaxed);
}

// ---- time info ----------------------------------------------------------------------

void VstHost::setTimeInfo(double sampleRate, double tempo, int32 numerator, int32 denominator)
{
    if (sampleRate >= 16000.0)
        storeShared(timeInfo.sampleRate, sampleRate);
    if (tempo >= 10.0)
        storeShared(timeInfo.tempo, tempo);
    storeShared(timeInfo.timeSigNumerator, static_cast<int32_t>(numerator));
    storeShared(timeInfo.timeSigDenominator, static_cast<int32_t>(denominator));
}

void VstHost::updateTimeInfo(double samplePos, double nanoSeconds, double ppqPos, bool playing)
{
    const double sampleRate = loadShared(timeInfo.sampleRate);
    const double tempo = loadShared(timeInfo.tempo);
    const int32 numerator = loadShared(timeInfo.timeSigNumerator);
    const int32 denominator = loadShared(timeInfo.timeSigDenominator);

    int32 flags = kVstTempoValid | kVstTimeSigValid;
    timeInfo.samplePos = samplePos;
    if (nanoSeconds != -1.0) {
        timeInfo.nanoSeconds = nanoSeconds;
        flags |= kVstNanosValid;
    }
    timeInfo.ppqPos = ppqPos != -1.0 ? ppqPos : samplePos / sampleRate * (tempo / 60.0);
    flags |= kVstPpqPosValid;

    // A signature with a zero (or negative) part has no bar: fmod would give
    // NaN, so the bar start is 0 and not marked valid.
    if (numerator > 0 && denominator > 0) {
        const double barLength = static_cast<double>(numerator) / static_cast<double>(denominator) * 4.0;
        timeInfo.barStartPos = timeInfo.ppqPos - std::fmod(timeInfo.ppqPos, barLength);
        flags |= kVstBarsValid;
    } else {
        timeInfo.barStartPos = 0.0;
    }
    if (playing)
        flags |= kVstTransportPlaying;
    timeInfo.flags = flags;
}

// ---- host callback ----------------------------------------------------------------------

intptr_t VstHost::audioMasterCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                      float opt)
{
    VstHost* host = getInstance();
    return host ? host->audioMaster(effect, opcode, index, value, ptr, opt) : 0;
}

VstPlug* VstHost::findLoaded(const AEffect* effect) const
{
    if (!effect)
        return nullptr;
    for (int32 position = 0; position < loadedCount; ++position)
        if (loaded[position]->getEffect() == effect)
            return loaded[position];
    return nullptr;
}

intptr_t VstHost::audioMaster(AEffect* effect, int32_t opcode, int32_t, intptr_t value, void* ptr, float)
{
    VstPlug* caller = findLoaded(effect);
    switch (opcode) {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterWantMidi:
        if (caller)
            caller->setReceivesMidi(value != 0);
        return 0;
    case audioMasterGetTime:
        return reinterpret_cast<intptr_t>(&timeInfo);
    case audioMasterGetSampleRate:
        // What the plug-in was given last; while it opens, what it will be
        // given. A plug-in that fixes its rate from this answer is opened
        // anew when the rate changes (reopenPlugin).
        rateAsked.store(true);
        return static_cast<intptr_t>(caller ? double(caller->getSampleRate()) : openingRate.load());
    case audioMasterGetBlockSize:
        return caller ? caller->getBlockSize() : openingBlockSize.load();
    case audioMasterNeedIdle:
        needIdle.store(true, std::memory_order_relaxed);
        if (caller)
            caller->setNeedsIdle(true);
        return 0;
    case audioMasterGetAutomationState:
        return 1;
    case audioMasterGetVendorString:
        if (!ptr)
            return 0;
        std::memcpy(ptr, kVendorString, sizeof kVendorString);
        return 1;
    case audioMasterGetProductString:
        if (!ptr)
            return 0;
        std::memcpy(ptr, kProductString, sizeof kProductString);
        return 1;
    case audioMasterGetVendorVersion:
        return kVendorVersion;
    case audioMasterCanDo: {
        if (!ptr)
            return 0;
        const char* text = static_cast<const char*>(ptr);
        for (const char* canDo : kHostCanDos)
            if (std::strcmp(text, canDo) == 0)
                return 1;
        return gRewireSlaveMode.load(std::memory_order_relaxed) && std::strcmp(text, kSlaveModeCanDo) == 0 ? 1 : 0;
    }
    case audioMasterGetLanguage:
        return 1;
    case audioMasterGetChunkFile: {
        // A NUL-terminated POSIX path (at most kChunkFilePathSize bytes) in
        // place of a file record of another platform.
        FNPath* file = currentFile;
        if (!ptr || !file)
            return 0;
        char posix[FNPath::kPosixBufferSize];
        static_assert(sizeof posix <= kChunkFilePathSize);
        if (!file->getPosixPath(posix, sizeof posix))
            return 0;
        std::memcpy(ptr, posix, std::strlen(posix) + 1);
        return 1;
    }
    default:
        return 0;
    }
}
