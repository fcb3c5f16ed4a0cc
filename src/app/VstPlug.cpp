#include "app/VstPlug.h"

#include <cstring>

#include "app/VstHost.h"
#include "app/VstPlugEditorWind.h"
#include "core/FDynamicLibrary.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "platform/vst/Vst2Interface.h"
#include "platform/window/NativeViews.h"

namespace {

// Labels of the sixteen speaker arrangements, by channel; channels beyond a
// list repeat its last label.
struct SpeakerLabels
{
    int32 count;
    const char* labels[6];
};

constexpr SpeakerLabels kSpeakerLabels[16] = {
    {1, {"M"}},
    {2, {"L", "R"}},
    {2, {"Ls", "Rs"}},
    {2, {"Lc", "Rc"}},
    {2, {"Sl", "Sr"}},
    {2, {"C", "Lfe"}},
    {3, {"L", "R", "C"}},
    {3, {"L", "R", "S"}},
    {4, {"L", "R", "C", "Lfe"}},
    {4, {"L", "R", "Lfe", "S"}},
    {4, {"L", "R", "C", "S"}},
    {4, {"L", "R", "Ls", "Rs"}},
    {5, {"L", "R", "C", "Lfe", "S"}},
    {5, {"L", "R", "Lfe", "Ls", "Rs"}},
    {5, {"L", "R", "C", "Ls", "Rs"}},
    {6, {"L", "R", "C", "Lfe", "Ls", "Rs"}},
};

// The pin's output properties in a zeroed record; all zero without an
// effect or when the plug-in answers 0. The answer is the plug-in's.
intptr_t readOutputProperties(VstPlug& plug, int32 pin, VstPinProperties& properties)
{
    std::memset(&properties, 0, sizeof(properties));
    return plug.dispatcher(effGetOutputProperties, pin, 0, &properties, 0.0f);
}

// A pin's name: its label when the plug-in described the pin with a
// non-empty one (read within the label's buffer), else the fallback format.
void pinName(VstPlug& plug, int32 opcode, const char* fallback, FString& text, int32 pin)
{
    VstPinProperties properties;
    std::memset(&properties, 0, sizeof(properties));
    if (plug.dispatcher(opcode, pin, 0, &properties, 0.0f) != 0 && properties.label[0] != 0) {
        text.assign(properties.label, int32(strnlen(properties.label, sizeof(properties.label))));
        return;
    }
    text.format(fallback, pin);
}

// The editor window's size when the plug-in's editor is not opened in it.
constexpr int32 kWindowOnlyWidth = 400;
constexpr int32 kWindowOnlyHeight = 200;

// The calls that run the plug-in's editor, or hand it the window's input (the
// wheel comes as a vendor-specific call); the main thread makes them all.
bool runsTheEditor(int32 opcode)
{
    switch (opcode) {
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
    case effEditKeyDown:
    case effEditKeyUp:
    case effVendorSpecific:
        return true;
    default:
        return false;
    }
}

}  // namespace

VstPlug::VstPlug(const char* text)
{
    if (text) {
        std::strncpy(name, text, sizeof(name) - 1);
        name[sizeof(name) - 1] = 0;
    }
    if (UController* controller = UController::getController())
        controller->addIdleHandler(this);
}

VstPlug::~VstPlug()
{
    if (UController* controller = UController::getController())
        controller->removeIdleHandler(this);
    // A window must not outlive the plug-in it draws for.
    closeEditor();
    setLibrary(nullptr);
}

CmObject* VstPlug::clone() const
{
    // A loaded plug-in cannot be copied.
    return nullptr;
}

void VstPlug::setLibrary(FDynamicLibrary* newLibrary)
{
    if (library == newLibrary)
        return;
    delete library;  // deleting unloads it
    library = newLibrary;
}

// ---- dispatcher wrappers --------------------------------------------------

intptr_t VstPlug::dispatcher(int32 opcode, int32 index, intptr_t value, void* ptr, float opt)
{
    if (!effect || !effect->dispatcher)
        return 0;
    const intptr_t answer = effect->dispatcher(effect, opcode, index, value, ptr, opt);
    // An editor's toolkit may have taken process-wide state the window
    // layer relies on (its display's error handlers, put in place of the
    // layer's): the layer takes it back before it makes requests again.
    if (runsTheEditor(opcode))
        tw::platform::foreignCodeReturned();
    return answer;
}

intptr_t VstPlug::guardedDispatcher(int32 opcode, int32 index, intptr_t value, void* ptr, float opt, bool* threw)
{
    try {
        return dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        if (threw)
            *threw = true;
        return 0;
    }
}

int32 VstPlug::getNumInputs() const
{
    return effect->numInputs;
}

int32 VstPlug::getNumOutputs() const
{
    return effect->numOutputs;
}

bool VstPlug::canReplacing() const
{
    return effect && (effect->flags & effFlagsCanReplacing) != 0;
}

void VstPlug::processReplacing(float** inputs, float** outputs, int32 frames)
{
    effect->processReplacing(effect, inputs, outputs, frames);
}

void VstPlug::process(float** inputs, float** outputs, int32 frames)
{
    effect->process(effect, inputs, outputs, frames);
}

void VstPlug::resume()
{
    if (!suspended)
        return;
    dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    suspended = false;
}

void VstPlug::suspend()
{
    if (suspended)
        return;
    dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    suspended = true;
}

bool VstPlug::canDo(const char* text)
{
    return dispatcher(effCanDo, 0, 0, const_cast<char*>(text), 0.0f) == 1;
}

void VstPlug::setSampleRate(float rate)
{
    sampleRate.store(rate, std::memory_order_relaxed);
    dispatcher(effSetSampleRate, 0, 0, nullptr, rate);
    if (rateAskedAtOpen && rate != openedRate && suspended)
        if (VstHost* host = VstHost::getInstance())
            host->reopenPlugin(this);
}

void VstPlug::setBlockSize(int32 frames)
{
    blockSize.store(frames, std::memory_order_relaxed);
    dispatcher(effSetBlockSize, 0, frames, nullptr, 0.0f);
}

bool VstPlug::setProgram(int32 index)
{
    if (!effect || index < 0 || index >= effect->numPrograms)
        return false;
    bool threw = false;
    guardedDispatcher(effSetProgram, 0, index, nullptr, 0.0f, &threw);
    return !threw;
}

int32 VstPlug::getProgramName(FString& text)
{
    char buffer[128] = {};
    if (dispatcher(effGetProgramName, 0, 0, buffer, 0.0f) < 0)
        return -1;
    // A name that fills the buffer without a terminator is read within it.
    text.assign(buffer, int32(strnlen(buffer, sizeof(buffer))));
    text.trim();
    return text.length();
}

void VstPlug::getInputName(FString& text, int32 pin)
{
    pinName(*this, effGetInputProperties, "In %d", text, pin);
}

void VstPlug::getOutputName(FString& text, int32 pin)
{
    pinName(*this, effGetOutputProperties, "Out %d", text, pin);
}

bool VstPlug::isOutputStereo(int32 pin)
{
    VstPinProperties properties;
    readOutputProperties(*this, pin, properties);
    return (properties.flags & kVstPinIsStereo) != 0;
}

int32 VstPlug::getOutputChannelCount(int32 pin)
{
    VstPinProperties properties;
    readOutputProperties(*this, pin, properties);
    if (properties.flags & kVstPinUseSpeaker) {
        const int32 type = properties.arrangementType;
        return type >= 0 && type < 16 ? kSpeakerLabels[type].count : 1;
    }
    return (properties.flags & kVstPinIsStereo) ? 2 : 1;
}

void VstPlug::getSpeakerLabel(int32 pin, int32 channel, FString& label)
{
    VstPinProperties properties;
    readOutputProperties(*this, pin, properties);
    if (!(properties.flags & kVstPinUseSpeaker)) {
        if (properties.flags & kVstPinIsStereo)
            label.assign(channel == 0 ? "L" : "R");
        else
            label.assign("M");
        return;
    }
    const int32 type = properties.arrangementType;
    if (type < 0 || type >= 16) {
        // An arrangement outside the sixteen counts one channel (see
        // getOutputChannelCount): a mono label.
        label.assign("M");
        return;
    }
    const SpeakerLabels& entry = kSpeakerLabels[type];
    const int32 slot = channel < 0 ? 0 : (channel >= entry.count ? entry.count - 1 : channel);
    label.assign(entry.labels[slot]);
}

int32 VstPlug::notify(FMessage* message)
{
    if (message && message->is("Idle")) {
        if (needsIdle())
            dispatcher(effIdle, 0, 0, nullptr, 0.0f);
        return 1;
    }
    return 0;
}

// ---- editor ------------------------------------------------------------------

bool VstPlug::editorSize(int32& width, int32& height)
{
    ERect* rect = nullptr;
    dispatcher(effEditGetRect, 0, 0, &rect, 0.0f);
    if (!rect)
        return false;
    const int32 across = int32(rect->right) - int32(rect->left);
    const int32 down = int32(rect->bottom) - int32(rect->top);
    // An empty or inverted rectangle gives no window to draw in.
    if (across <= 0 || down <= 0)
        return false;
    width = across;
    height = down;
    return true;
}

bool VstPlug::openEditor(bool withInstrumentEditor)
{
    if (editorWindow) {
        editorWindow->bringToFront();
        return true;
    }
    // No plug-in, no editor to ask.
    if (withInstrumentEditor && !effect)
        return false;
    // The window's own size when the plug-in's editor is not asked for, or
    // until an editor that says its size only once it is open (as many do)
    // opened in it.
    int32 width = kWindowOnlyWidth;
    int32 height = kWindowOnlyHeight;
    const bool sizeKnown = withInstrumentEditor && editorSize(width, height);

    // Each plug-in's editor a little below and right of the one before.
    const int32 left = 20 + 20 * position;
    const int32 top = 50 + 20 * position;
    char title[256] = {};
    if (VstHost* host = VstHost::getInstance())
        host->copyPluginFileName(title, int32(sizeof(title)), foundIndex);
    editorWindow = new VstPlugEditorWind(URect(left, top, left + width, top + height), this, title);

    if (withInstrumentEditor) {
        // The window draws nothing of its own (VstPlugEditorWind::drawWindow),
        // so the editor draws alone. The editor gets the handle of the
        // window's content: on a display the X11 window that stays below
        // the menu strip, which comes after the editor opened (the plug-in
        // makes its window inside it); an opaque number headless.
        editorView = reinterpret_cast<void*>(
            uintptr_t(tw::platform::getEmbeddingHandle(editorWindow->getWindowRef())));
        dispatcher(effEditOpen, 0, 0, editorView, 0.0f);
        instrumentEditorOpen = true;
        if (!sizeKnown) {
            // Still no size: no editor. Closing its window asks the program
            // to end, as the failure does.
            if (!editorSize(width, height)) {
                closeEditor();
                return false;
            }
            editorWindow->setSize(UPoint(width, height));
        }
    }
    editorWindow->moveOnScreen();
    editorWindow->show();
    return true;
}

void VstPlug::swapEffect(AEffect* newEffect)
{
    const bool editorWasOpen = instrumentEditorOpen;
    closeInstrumentEditor();
    if (effect && effect->dispatcher) {
        try {
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        } catch (...) {
        }
    }
    effect = newEffect;
    if (editorWasOpen)
        dispatcher(effEditOpen, 0, 0, editorView, 0.0f);
}

void VstPlug::closeInstrumentEditor()
{
    if (!instrumentEditorOpen)
        return;
    dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
}

void VstPlug::closeEditor()
{
    if (!editorWindow)
        return;
    closeInstrumentEditor();
    VstPlugEditorWind* window = editorWindow;
    forgetEditorWindow();
    // Closing releases the window's own reference.
    window->close();
}
