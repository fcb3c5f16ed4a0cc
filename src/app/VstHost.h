#pragma once
#include <atomic>
#include <cstdint>

#include "core/FString.h"
#include "core/FTypes.h"
#include "platform/vst/Vst2Interface.h"

class FNPath;
class VstPlug;

// The host side of the VST 2 interface: finds the instrument "plugin.vst" in
// the application's "Contents" folder, loads it (bundle or plain shared
// object, entry "VSTPluginMain", else "main"), keeps the list of loaded
// plug-ins, owns the transport record plug-ins read and answers their host
// callback. One instance per run, made and deleted by the application and
// reachable through getInstance; the callback finds it there, so a plug-in
// may call back while its entry is still running. A failed load leaves
// nothing behind. Threads: loading, unloading, setTimeInfo and the current
// file are main thread; updateTimeInfo runs on the audio (or render) thread;
// the callback runs on whatever thread the plug-in calls from.
class VstHost
{
public:
    static constexpr int32 kMaxPlugins = 1024;
    static constexpr int32 kFolderSize = 2048;
    static constexpr int32 kNameSize = 64;
    // audioMasterGetChunkFile writes the current file as a NUL-terminated
    // POSIX path of at most this many bytes.
    static constexpr int32 kChunkFilePathSize = 2048;

    // Makes itself the global host, then findPlugins.
    VstHost();
    // Unloads what is still loaded and stops being the global host.
    ~VstHost();
    VstHost(const VstHost&) = delete;
    VstHost& operator=(const VstHost&) = delete;

    // The global host, or null.
    static VstHost* getInstance();

    // Looks for "plugin.vst" in the Contents folder; when it exists (a bundle
    // folder or a plain file) appends it to the found list.
    void findPlugins();
    // The file name looked for ("plugin.vst").
    void getPluginFileName(FString& text) const;
    // Copies found name number position into buffer (size bytes, cut and
    // terminated) when position < found count.
    void copyPluginFileName(char* buffer, int32 size, int32 position) const;

    // Loads found plug-in number foundIndex and opens it at 44100 Hz and 1024
    // frames; null on any failure, with nothing left behind, and then
    // getLoadError says why, naming the file (the caller tells the user):
    // no plug-in found ("Plugin "plugin.vst" not found! (looked for
    // <path>)"), a file that is no loadable library (with the dynamic
    // linker's reason), a library without an entry point, an entry point
    // that made no plug-in or failed, a plug-in that failed to open or
    // reports counts this host cannot use.
    VstPlug* loadPlugin(int32 foundIndex);
    // Why the last loadPlugin failed; empty after one that succeeded.
    const char* getLoadError() const { return loadError.text(); }
    // Whether the last loadPlugin failed because no file was there to load.
    bool wasPluginMissing() const { return pluginMissing; }
    // Makes a loaded plug-in run at the rate it was given last
    // (VstPlug::setSampleRate calls it while the plug-in is suspended): a
    // plug-in that asked the host for the rate while it opened may have
    // fixed its rate there and ignore a later effSetSampleRate. It is
    // opened anew in the same library, told the rate and block size while
    // it opens, given the state of the old one (its programs, as a bank)
    // and its editor, and then takes the old one's place in the same
    // VstPlug; the old one is closed. False, the old one kept, when the new
    // one does not open or reports other pin, parameter or program counts.
    bool reopenPlugin(VstPlug* plug);
    // Closes its editor, sends effClose and releases it; false when the
    // plug-in is not in the loaded list.
    bool unloadPlugin(VstPlug* plug);
    void unloadAll();

    // Main thread: rate kept when below 16000, tempo kept when below 10.
    void setTimeInfo(double sampleRate, double tempo, int32 numerator, int32 denominator);
    // Audio thread, once per block: -1.0 for nanoSeconds or ppqPos means
    // "not known" (the ppq position is then derived from the sample position).
    void updateTimeInfo(double samplePos, double nanoSeconds, double ppqPos, bool playing);
    VstTimeInfo* getTimeInfo() { return &timeInfo; }

    // The host callback handed to the plug-in's entry: 0 while no host
    // exists, else the host's audioMaster.
    static intptr_t audioMasterCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                        void* ptr, float opt);
    intptr_t audioMaster(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                         float opt);

    // The program or bank file being saved or loaded (not owned), null
    // otherwise; set around each file operation.
    FNPath* getCurrentFile() const { return currentFile; }
    void setCurrentFile(FNPath* file) { currentFile = file; }

    int32 getFoundCount() const { return foundCount; }
    int32 getLoadedCount() const { return loadedCount; }
    // Loaded plug-in number position, or null.
    VstPlug* getPlugin(int32 position) const;
    // The counts recorded at load, by found index; 0 outside the list.
    int32 getNumInputs(int32 foundIndex) const;
    int32 getNumOutputs(int32 foundIndex) const;
    int32 getNumParams(int32 foundIndex) const;
    // The folder holding the found plug-ins, ending with '/'.
    const char* getFolder() const { return folder; }
    // Set once any plug-in called audioMasterNeedIdle.
    bool needsIdle() const;

private:
    VstPlug* findLoaded(const AEffect* effect) const;
    // What openEffect made: the opened effect, or null and why.
    struct OpenedEffect
    {
        AEffect* effect = nullptr;
        const char* failure = nullptr;
        // It asked the host for the rate while it opened.
        bool rateAsked = false;
        bool receivesMidi = false;
    };
    // Calls the library's entry of the plug-in and opens what it made at the
    // opening rate and block size (effOpen, effSetSampleRate,
    // effSetBlockSize, then whether it takes MIDI). No effect when it made
    // no plug-in of this kind, threw, or failed to open or reports counts
    // this host cannot use (an opened one gets its effClose).
    OpenedEffect openEffect(VstPlug* plug);
    // Notes why a load failed; null for the caller to return.
    VstPlug* refuse(const FString& message);
    // Refuses the load of a file that is not there, saying where it was
    // looked for.
    VstPlug* refuseMissing(const char* name);

    int32 foundCount = 0;
    int32 loadedCount = 0;
    int32 inputCounts[kMaxPlugins] = {};
    int32 outputCounts[kMaxPlugins] = {};
    int32 paramCounts[kMaxPlugins] = {};
    char folder[kFolderSize] = {};
    FNPath* currentFile = nullptr;
    char foundNames[kMaxPlugins][kNameSize] = {};
    VstPlug* loaded[kMaxPlugins] = {};
    std::atomic<bool> needIdle{false};
    // What the callback answers for the rate and block size to a plug-in
    // that is not in the loaded list yet (its entry and effOpen are running).
    std::atomic<double> openingRate{44100.0};
    std::atomic<int32> openingBlockSize{1024};
    std::atomic<bool> rateAsked{false};
    VstTimeInfo timeInfo = {};
    FString loadError;
    bool pluginMissing = false;
};
