#pragma once
#include <atomic>
#include <cstdint>

#include "platform/instrument/InstrumentEditor.h"
#include "platform/instrument/SynthEngine.h"
#include "platform/instrument/SynthProgram.h"
#include "platform/vst/Vst2Interface.h"

namespace tw::instrument {

// One instance of the stand-in instrument: the AEffect the host sees, its
// programs, editor rectangle and handle, chunk buffer and sound engine.
// Instances live in a fixed table inside the image (no heap), so an image
// unloaded without effClose leaves nothing behind. create() takes the
// counts, flags and pins from the test-hook settings.
//
// Threads: process, processReplacing and effProcessEvents on the audio
// thread; setParameter/getParameter anywhere; every other dispatcher call on
// the main thread while no block runs.
class InstrumentPlugin
{
public:
    // Null when every slot of the table is taken.
    static InstrumentPlugin* create(audioMasterCallback host);
    static InstrumentPlugin* fromEffect(AEffect* effect);
    static InstrumentPlugin* latest();  // the newest living instance, or null
    static int32_t livingCount();

    AEffect* getEffect() { return &effect; }
    intptr_t callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    intptr_t getEditorHandle() const { return editorHandle; }
    int32_t soundingVoices() const { return engine.soundingVoices(); }

    // What the editor shows and sets.
    int32_t getCurrentProgram() const { return current; }
    const char* getCurrentProgramName() const { return programs[current].name; }
    int32_t getParamCount() const { return paramCount; }
    float readParameter(int32_t index) const { return getParameter(index); }
    // A change made in the editor: set as the host would, and the host told.
    void editParameter(int32_t index, float value);

private:
    InstrumentPlugin() = default;
    void setUp(audioMasterCallback host);
    void destroy();

    static intptr_t dispatchProc(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt);
    static void processProc(AEffect* e, float** inputs, float** outputs, int32_t frames);
    static void processReplacingProc(AEffect* e, float** inputs, float** outputs, int32_t frames);
    static void setParameterProc(AEffect* e, int32_t index, float value);
    static float getParameterProc(AEffect* e, int32_t index);

    intptr_t dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    void setProgram(int32_t number);
    void setParameter(int32_t index, float value);
    float getParameter(int32_t index) const;
    intptr_t getPin(bool output, int32_t pin, VstPinProperties* properties) const;
    intptr_t getChunk(int32_t index, void** data);
    intptr_t setChunk(int32_t index, intptr_t size, const void* data);
    void processEvents(const VstEvents* events);
    void render(float** outputs, int32_t frames, bool accumulate);

    static InstrumentPlugin instances[kMaxInstances];

    AEffect effect{};
    audioMasterCallback host = nullptr;
    std::atomic<bool> inUse{false};
    uint64_t serial = 0;  // creation order, for latest()
    int32_t programCount = 1;  // programs kept (at least one)
    int32_t paramCount = 0;    // parameter values kept per program
    int32_t current = 0;
    SynthProgram programs[kMaxPrograms];
    SynthEngine engine;
    bool resumed = false;
    int32_t blockSize = 1024;
    intptr_t editorHandle = 0;
    ERect editorRect{};
    InstrumentEditor editor;
    uint8_t chunk[16 + kMaxPrograms * (12 + kProgramNameSize + 4 * kMaxParams)];
};

}  // namespace tw::instrument
