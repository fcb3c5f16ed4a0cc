#pragma once
#include <cstdint>

#include "platform/vst/Vst2Interface.h"

struct _XDisplay;
struct _cairo_surface;

namespace tw::instrument {

class InstrumentPlugin;

// The stand-in instrument's editor: a window of its own inside the one the
// host hands to effEditOpen (an X11 window id), on a display connection of
// its own, drawn with Cairo into a picture that Xlib puts into the window. It shows the product name, the
// current program and one bar per parameter; a click or a drag on a bar sets
// that parameter, and the host hears of it (audioMasterAutomate). It draws
// again when the program or a value changed, and takes the size the editor
// rectangle gives it (the host follows). A handle that is no window of the
// display (a host without one) leaves the editor without a window: it does
// nothing then. Events are read at effEditIdle. Main thread only.
class InstrumentEditor
{
public:
    InstrumentEditor() = default;
    ~InstrumentEditor() { close(); }
    InstrumentEditor(const InstrumentEditor&) = delete;
    InstrumentEditor& operator=(const InstrumentEditor&) = delete;

    // False when there is no display or the handle names no window there.
    bool open(InstrumentPlugin& plugin, intptr_t parentHandle, const ERect& rect);
    void close();
    void idle();
    bool isOpen() const { return window != 0; }

    // The layout, shared with the tests that read the pixels.
    static constexpr int kMargin = 10;
    static constexpr int kTitleBaseline = 24;
    static constexpr int kProgramBaseline = 44;
    static constexpr int kFirstBarTop = 56;
    static constexpr int kRowHeight = 16;
    static constexpr int kBarHeight = 10;
    static constexpr int kBarLeft = 80;
    static constexpr uint32_t kBackground = 0x202830;
    static constexpr uint32_t kBarBack = 0x404850;
    static constexpr uint32_t kBarFill = 0x40A0E0;
    static constexpr uint32_t kText = 0xE8E8E8;

private:
    void draw();
    // The drawn picture to the window.
    void present();
    void resizeTo(int width, int height);
    // The parameter whose bar holds the point (-1: none), and its value there.
    int barAt(int x, int y, float& value) const;
    void setFromPointer(int x, int y);

    InstrumentPlugin* plugin = nullptr;
    _XDisplay* display = nullptr;
    unsigned long window = 0;
    _cairo_surface* surface = nullptr;
    int width = 0;
    int height = 0;
    int dragged = -1;  // the bar a held button drags
    // What was drawn last, to see what changed.
    int32_t drawnProgram = -1;
    float drawnValues[64] = {};
    bool needsDrawing = true;
};

}  // namespace tw::instrument
