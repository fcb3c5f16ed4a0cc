#pragma once
#include <atomic>
#include <cstdint>

#include "core/CmObject.h"
#include "core/FString.h"

struct AEffect;
struct VstPatchChunkInfo;
class FDynamicLibrary;
class FFileType;
class FStream;
class VstPlugEditorWind;

// One loaded VST 2 plug-in: the library it came from, its AEffect, its editor
// window, and null-safe wrappers for the dispatcher calls the player makes
// (each answers 0, false or does nothing while no effect is set). It also
// answers what the routing asks about output pins, and saves and loads the
// plug-in's programs and banks as "fxp" and "fxb" files (big-endian records;
// parameter values or, for plug-ins with program chunks, an opaque chunk).
// Only the host's loadPlugin creates it; it is reference counted.
// Threads: process, processReplacing and the event hand-over run on the audio
// (or render) thread; everything else on the main thread. The object takes no
// lock; the flags the plug-in's callback may set from any thread are atomics.
class VstPlug : public CmObject
{
    CM_CLASS(VstPlug, CmObject)

public:
    // The name is the bundle's file name without extension ("plugin"); it is
    // cut to 255 bytes. Registers the plug-in as an idle handler of the
    // controller (when one exists).
    explicit VstPlug(const char* name = nullptr);
    ~VstPlug() override;
    VstPlug(const VstPlug&) = delete;
    VstPlug& operator=(const VstPlug&) = delete;

    // ---- what the host fills in while loading ----
    // Takes ownership: the destructor unloads and deletes it.
    void setLibrary(FDynamicLibrary* library);
    FDynamicLibrary* getLibrary() const { return library; }
    void setEffect(AEffect* effect) { this->effect = effect; }
    // Puts newEffect, opened already, in the place of the current one, which
    // is closed; an open editor moves over to it in the same window.
    void swapEffect(AEffect* newEffect);
    AEffect* getEffect() const { return effect; }
    int32 getFoundIndex() const { return foundIndex; }
    void setFoundIndex(int32 index) { foundIndex = index; }
    int32 getPosition() const { return position; }
    void setPosition(int32 index) { position = index; }
    const char* getName() const { return name; }
    bool receivesMidi() const { return receivesMidiFlag.load(std::memory_order_relaxed); }
    void setReceivesMidi(bool state) { receivesMidiFlag.store(state, std::memory_order_relaxed); }
    bool needsIdle() const { return needsIdleFlag.load(std::memory_order_relaxed); }
    void setNeedsIdle(bool state) { needsIdleFlag.store(state, std::memory_order_relaxed); }
    bool isSuspended() const { return suspended; }

    // ---- dispatcher wrappers ----
    intptr_t dispatcher(int32 opcode, int32 index, intptr_t value, void* ptr, float opt);
    // Only called with an effect.
    int32 getNumInputs() const;
    int32 getNumOutputs() const;
    bool canReplacing() const;
    void processReplacing(float** inputs, float** outputs, int32 frames);
    void process(float** inputs, float** outputs, int32 frames);
    void resume();
    void suspend();
    // True when the plug-in answers exactly 1.
    bool canDo(const char* text);
    // Both remember what they gave, which the host's callback answers when
    // the plug-in asks. A plug-in that asked the host for its rate while it
    // opened is opened anew at a rate other than the one it opened at
    // (VstHost::reopenPlugin), when it is suspended.
    void setSampleRate(float rate);
    void setBlockSize(int32 frames);
    float getSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
    int32 getBlockSize() const { return blockSize.load(std::memory_order_relaxed); }
    // Set by the host when the plug-in opened: the rate and block size it
    // was given then and whether it asked the host for the rate.
    void setOpenedAt(float rate, int32 frames, bool asked)
    {
        sampleRate.store(rate, std::memory_order_relaxed);
        blockSize.store(frames, std::memory_order_relaxed);
        openedRate = rate;
        rateAskedAtOpen = asked;
    }
    // False for an index outside 0 .. numPrograms - 1 (the plug-in is not
    // called) and when the plug-in threw.
    bool setProgram(int32 index);
    // The current program's name, white space trimmed; its length, or -1
    // when the plug-in answered negative (text then untouched).
    int32 getProgramName(FString& text);
    // The pin's label, or "In %d" / "Out %d" with the pin number from 0.
    void getInputName(FString& text, int32 pin);
    void getOutputName(FString& text, int32 pin);
    bool isOutputStereo(int32 pin);
    // 1 to 6 channels, from the pin's speaker arrangement or stereo flag.
    int32 getOutputChannelCount(int32 pin);
    // The short label of one channel of an output pin ("L", "Lfe", ...).
    void getSpeakerLabel(int32 pin, int32 channel, FString& label);

    // "Idle": effIdle when the plug-in asked for idle calls; answers 1 for
    // "Idle", 0 for anything else.
    int32 notify(FMessage* message) override;

    // ---- editor ----
    // Opens the editor window (or brings an open one to the front); false
    // when the plug-in gives no usable editor rectangle, neither before its
    // editor opened nor once it is open (the editor is then closed again
    // with its window, which asks the program to end). Without
    // withInstrumentEditor the window is made at a size of its own and the
    // plug-in is asked nothing about its editor: no window system the
    // plug-in could draw through stands behind the window (no display).
    bool openEditor(bool withInstrumentEditor = true);
    // closeInstrumentEditor, then the window's close (which requests quit).
    void closeEditor();
    // effEditClose while the plug-in's editor is open, after one more
    // effEditIdle: an editor the host gave no idle time for a while (the
    // program's end stops the loop some time before the editor closes) may
    // draw on a thread of its own meanwhile and take the drawing back on the
    // next idle call; closed while that thread draws, it crashes. The editor
    // counts as open until the window is forgotten or the editor reopened.
    void closeInstrumentEditor();
    VstPlugEditorWind* getEditorWindow() const { return editorWindow; }
    // The window tells the plug-in it is closing: the window and the view
    // are forgotten (nothing is sent).
    void forgetEditorWindow()
    {
        editorWindow = nullptr;
        editorView = nullptr;
        instrumentEditorOpen = false;
    }
    // The native window reference handed to effEditOpen (null while closed).
    void* getEditorView() const { return editorView; }
    // Whether the plug-in's own editor is open in the editor window: the
    // window's editor calls (idle, keys, close) go to it only then.
    bool isInstrumentEditorOpen() const { return instrumentEditorOpen; }

    // ---- program and bank files ----
    // The four file operations ask for a file (the file selector), open it,
    // make it the host's current file for the run of the writer or reader,
    // and close it. Save: 1 saved (banks: the writer's result), 0 cancelled
    // (or, for banks, no programs), -1 the file did not open or did not take
    // every byte. Open: the reader's result, 0 cancelled, -1 the file did
    // not open.
    int32 saveProgram();
    int32 saveBank();
    int32 openProgram();
    int32 openBank();

    // Writers and readers on an open stream at its position; each sets the
    // stream to big-endian first. Writers answer 1 (chunk forms: the chunk
    // size, 0 when the plug-in gave none), 0 without an effect and -1 when
    // the stream did not take every byte. Readers answer 1 when the record
    // was taken and 0 when it was refused or malformed; a refused record
    // leaves the stream at its end, bytes that are no record leave it where
    // it was. Sizes read from the stream never reach past its end.
    int32 writeProgram(FStream* stream);
    int32 writeProgramChunk(FStream* stream);
    int32 writeBank(FStream* stream);
    int32 writeBankChunk(FStream* stream);
    int32 readProgram(FStream* stream);
    int32 readProgramChunk(FStream* stream);
    int32 readBank(FStream* stream);
    int32 readBankChunk(FStream* stream);

    // The two file types ("fxp", "fxb"), registered with the file types at
    // start-up; their names are set before each file dialog.
    static FFileType* getProgramFileType();
    static FFileType* getBankFileType();

private:
    // The dispatcher inside an exception guard: a throw answers 0 and sets
    // threw (when given).
    intptr_t guardedDispatcher(int32 opcode, int32 index, intptr_t value, void* ptr, float opt,
                               bool* threw = nullptr);
    // The editor's size from effEditGetRect; false (sizes untouched) when
    // the plug-in gives no rectangle or an empty one.
    bool editorSize(int32& width, int32& height);
    int32 runFileOperation(bool save, bool bank);
    // The chunk the plug-in hands out for its current program (program) or
    // its whole bank, in data; 0 when it gave none, threw or gave more than a
    // record can count.
    intptr_t fetchChunk(bool program, void** data);
    // Reads a chunk's size and bytes at the stream's position and hands them
    // to the plug-in when accepted; otherwise skips them.
    void loadChunk(FStream* stream, bool accepted, bool program);
    // Asks the plug-in whether it takes the program or bank info describes.
    bool acceptsProgram(VstPatchChunkInfo& info);
    bool acceptsBank(VstPatchChunkInfo& info);

    FDynamicLibrary* library = nullptr;
    AEffect* effect = nullptr;
    int32 foundIndex = 0;
    int32 position = 0;
    VstPlugEditorWind* editorWindow = nullptr;
    void* editorView = nullptr;
    bool instrumentEditorOpen = false;
    char name[256] = {};
    std::atomic<bool> receivesMidiFlag{false};
    std::atomic<bool> needsIdleFlag{false};
    bool suspended = true;
    std::atomic<float> sampleRate{44100.0f};
    std::atomic<int32> blockSize{1024};
    float openedRate = 44100.0f;
    bool rateAskedAtOpen = false;
};
