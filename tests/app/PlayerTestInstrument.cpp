// A small instrument for the player's process tests, built as a bundle
// "plugin.vst" of its own. Its behaviour is set by the environment the test
// starts the player with:
//   TW_TEST_INSTRUMENT_ANSWERS  vendor-specific queries and commands it
//                               answers with 1, e.g. "?ADB,?Hel,SAbo"
//   TW_TEST_INSTRUMENT_NO_EDITOR  set: it has no editor rectangle
//   TW_TEST_INSTRUMENT_RECT_AFTER_OPEN  set: it says its editor's rectangle
//                               only once the editor is open
//   TW_TEST_INSTRUMENT_WINDOW   "top" or "top-idle": its editor is a window
//                               of its own (kEditorColour), made on the
//                               display apart and placed at (0,0) of the
//                               host's top-level window that holds the
//                               window it was handed, as the editor opens
//                               or at its first idle call
//   TW_TEST_INSTRUMENT_DIALOG   set: as its editor opens, the editor is a
//                               window of its own made in the window it was
//                               handed, and a modal dialog of its own opens
//                               at the top level, transient for the editor
//                               (as some toolkits tell of an update on a
//                               first run), titled kDialogTitle; both on a
//                               display connection of its own
//   TW_TEST_INSTRUMENT_LOG      a file: each vendor-specific call it gets is
//                               appended as "vendor <code> <opt>", each block
//                               size as "block <frames>", each switch on or
//                               off as "mains <1|0>", and on an editor idle
//                               call the host's time info when it changed
//                               since the last, as "time <tempo> <num>/<den>"
//   TW_TEST_INSTRUMENT_FIRST_BLOCK_FD  an open file descriptor: one byte is
//                               written to it when the first block renders
// It has two parameters and two programs, and renders silence.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/vst/Vst2Interface.h"

namespace {

constexpr int32_t kVendorIndex = ('q' << 24) | ('z' << 16) | ('C' << 8) | 'A';
constexpr int kParams = 2;
constexpr int kPrograms = 2;

// The colour of the editor's own window (TW_TEST_INSTRUMENT_WINDOW).
constexpr unsigned long kEditorColour = 0x3366CC;
// The title of its dialog (TW_TEST_INSTRUMENT_DIALOG).
constexpr const char* kDialogTitle = "Instrument Notice";

struct Instrument
{
    AEffect effect{};
    float parameters[kPrograms][kParams] = {{0.25f, 0.5f}, {0.75f, 1.0f}};
    int32_t program = 0;
    ERect rect{0, 0, 120, 200};
    audioMasterCallback host = nullptr;
    std::string lastTime;
    bool editorOpen = false;
    // The editor's own window, on a connection of its own.
    Window handed = 0;  // the window effEditOpen gave
    Display* display = nullptr;
    Window window = 0;
    Window dialog = 0;  // TW_TEST_INSTRUMENT_DIALOG
};

std::string editorWindowMode()
{
    const char* mode = std::getenv("TW_TEST_INSTRUMENT_WINDOW");
    return mode ? mode : "";
}

// The host's top-level window that holds the window: the outermost
// ancestor (the window itself included) that this process made, as its
// _NET_WM_PID tells; the window itself when none says so.
Window topLevelOf(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window found = window;
    for (Window current = window; current != 0;) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, current, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data && format == 32 && count == 1 && *reinterpret_cast<const long*>(data) == long(getpid()))
            found = current;
        if (data)
            XFree(data);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(display, current, &root, &parent, &children, &n))
            break;
        if (children)
            XFree(children);
        current = parent == root ? 0 : parent;
    }
    return found;
}

// The editor's window made apart (at the root) and placed at the top of
// the host's top-level window.
void placeEditorWindow(Instrument& self)
{
    if (self.window || !self.handed)
        return;
    self.display = XOpenDisplay(nullptr);
    if (!self.display)
        return;
    const int width = self.rect.right - self.rect.left;
    const int height = self.rect.bottom - self.rect.top;
    self.window = XCreateSimpleWindow(self.display, DefaultRootWindow(self.display), 0, 0, unsigned(width),
                                      unsigned(height), 0, 0, kEditorColour);
    XReparentWindow(self.display, self.window, topLevelOf(self.display, self.handed), 0, 0);
    XMapWindow(self.display, self.window);
    XSync(self.display, False);
}

// The editor's window made in the window it was handed, and a modal dialog
// at the top level that names the editor's window as the one it belongs to.
void openEditorAndDialog(Instrument& self)
{
    if (self.window || !self.handed || !(self.display = XOpenDisplay(nullptr)))
        return;
    const int width = self.rect.right - self.rect.left;
    const int height = self.rect.bottom - self.rect.top;
    self.window = XCreateSimpleWindow(self.display, self.handed, 0, 0, unsigned(width), unsigned(height), 0, 0,
                                      kEditorColour);
    XMapWindow(self.display, self.window);
    self.dialog = XCreateSimpleWindow(self.display, DefaultRootWindow(self.display), 0, 0, 240, 120, 0, 0,
                                      0xEEEEEE);
    XStoreName(self.display, self.dialog, kDialogTitle);
    XSetTransientForHint(self.display, self.dialog, self.window);
    const auto atom = [&](const char* name) { return XInternAtom(self.display, name, False); };
    const Atom type = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(self.display, self.dialog, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    const Atom modal = atom("_NET_WM_STATE_MODAL");
    XChangeProperty(self.display, self.dialog, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&modal), 1);
    XMapWindow(self.display, self.dialog);
    XSync(self.display, False);
}

void removeEditorWindow(Instrument& self)
{
    if (self.display) {
        if (self.dialog)
            XDestroyWindow(self.display, self.dialog);
        if (self.window)
            XDestroyWindow(self.display, self.window);
        XCloseDisplay(self.display);
    }
    self.display = nullptr;
    self.window = 0;
    self.dialog = 0;
    self.handed = 0;
}

std::string codeText(intptr_t value)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = char((uint32_t(value) >> (24 - 8 * i)) & 0xFF);
    return text;
}

void log(const std::string& line)
{
    const char* file = std::getenv("TW_TEST_INSTRUMENT_LOG");
    if (!file || !*file)
        return;
    if (std::FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

bool answers(const std::string& code)
{
    const char* list = std::getenv("TW_TEST_INSTRUMENT_ANSWERS");
    return list && std::string(list).find(code) != std::string::npos;
}

void copyText(void* ptr, const char* text, size_t size)
{
    std::snprintf(static_cast<char*>(ptr), size, "%s", text);
}

// The host's time info as the instrument sees it, logged when it changed.
void logTimeInfo(Instrument& self)
{
    if (!self.host)
        return;
    const auto* info =
        reinterpret_cast<const VstTimeInfo*>(self.host(&self.effect, audioMasterGetTime, 0, 0, nullptr, 0.0f));
    if (!info)
        return;
    const std::string line = "time " + std::to_string(int(info->tempo)) + " " +
                             std::to_string(info->timeSigNumerator) + "/" + std::to_string(info->timeSigDenominator);
    if (line != self.lastTime)
        log(line);
    self.lastTime = line;
}

intptr_t dispatch(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    auto* self = static_cast<Instrument*>(effect->object);
    switch (opcode) {
        case effClose:
            removeEditorWindow(*self);
            delete self;
            return 1;
        case effSetProgram:
            if (value >= 0 && value < kPrograms)
                self->program = int32_t(value);
            return 0;
        case effGetProgram:
            return self->program;
        case effGetProgramName:
            copyText(ptr, self->program == 0 ? "First" : "Second", 24);
            return 1;
        case effGetParamName:
            copyText(ptr, index == 0 ? "Colour" : "Level", 8);
            return 1;
        case effEditGetRect:
            if (std::getenv("TW_TEST_INSTRUMENT_NO_EDITOR") ||
                (std::getenv("TW_TEST_INSTRUMENT_RECT_AFTER_OPEN") && !self->editorOpen))
                return 0;
            *static_cast<ERect**>(ptr) = &self->rect;
            return 1;
        case effEditOpen:
            self->editorOpen = true;
            self->handed = Window(reinterpret_cast<uintptr_t>(ptr));
            if (editorWindowMode() == "top")
                placeEditorWindow(*self);
            if (std::getenv("TW_TEST_INSTRUMENT_DIALOG"))
                openEditorAndDialog(*self);
            return 1;
        case effEditClose:
            self->editorOpen = false;
            removeEditorWindow(*self);
            return 1;
        case effEditIdle:
            if (editorWindowMode() == "top-idle")
                placeEditorWindow(*self);
            logTimeInfo(*self);
            return 1;
        case effSetBlockSize:
            log("block " + std::to_string(value));
            return 0;
        case effMainsChanged:
            log("mains " + std::to_string(value));
            return 0;
        case effGetEffectName:
            copyText(ptr, "Test Instrument", 32);
            return 1;
        case effGetVendorString:
            copyText(ptr, "Korvalund", 64);
            return 1;
        case effVendorSpecific: {
            if (index != kVendorIndex)
                return 0;
            const std::string code = codeText(value);
            log("vendor " + code + " " + std::to_string(int(opt)));
            return answers(code) ? 1 : 0;
        }
        case effCanDo:
            return ptr && std::strcmp(static_cast<const char*>(ptr), "receiveVstMidiEvent") == 0 ? 1 : -1;
        case effGetVstVersion:
            return kVstVersion;
        default:
            return 0;
    }
}

void setParameter(AEffect* effect, int32_t index, float value)
{
    auto* self = static_cast<Instrument*>(effect->object);
    if (index >= 0 && index < kParams)
        self->parameters[self->program][index] = value;
}

float getParameter(AEffect* effect, int32_t index)
{
    auto* self = static_cast<Instrument*>(effect->object);
    return index >= 0 && index < kParams ? self->parameters[self->program][index] : 0.0f;
}

// Read when the instrument is made, not on the audio thread.
int firstBlockDescriptor()
{
    const char* text = std::getenv("TW_TEST_INSTRUMENT_FIRST_BLOCK_FD");
    return text && *text ? std::atoi(text) : -1;
}

std::atomic<int> firstBlockFd{-1};

void silence(AEffect* effect, float**, float** outputs, int32_t frames)
{
    if (const int fd = firstBlockFd.exchange(-1); fd >= 0) {
        const char mark = 'B';
        if (::write(fd, &mark, 1) != 1)
            std::abort();
    }
    for (int32_t channel = 0; channel < effect->numOutputs; ++channel)
        std::memset(outputs[channel], 0, size_t(frames) * sizeof(float));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host)
{
    firstBlockFd.store(firstBlockDescriptor());
    auto* self = new Instrument;
    self->host = host;
    AEffect& effect = self->effect;
    effect.magic = kEffectMagic;
    effect.dispatcher = dispatch;
    effect.process = silence;
    effect.processReplacing = silence;
    effect.setParameter = setParameter;
    effect.getParameter = getParameter;
    effect.numPrograms = kPrograms;
    effect.numParams = kParams;
    effect.numOutputs = 2;
    effect.flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsIsSynth;
    effect.object = self;
    effect.uniqueID = ('T' << 24) | ('w' << 16) | ('P' << 8) | 't';
    effect.version = 1;
    return &effect;
}
