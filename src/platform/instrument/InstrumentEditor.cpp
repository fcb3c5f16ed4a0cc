/*
 * Shows a plug-in's program and parameters in an X11 child window and turns mouse input into
 * parameter edits. open makes the connection, window and Cairo picture, and idle does the running
 * work from then on: it follows the editor rectangle, reads waiting events and compares the
 * plug-in's values with those last drawn. A difference leads to draw, which repaints the whole
 * picture and hands it to present for copying into the window. Pointer events go through
 * setFromPointer to the plug-in, and the new bar appears when idle notices the changed value.
 */
#include "platform/instrument/InstrumentEditor.h"

#include <cairo.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/instrument/InstrumentHookState.h"
#include "platform/instrument/InstrumentPlugin.h"

namespace tw::instrument {

namespace {

const char* const kParamNames[] = {"Volume", "Wave", "Attack", "Decay", "Sustain", "Release", "Tune", "Pan"};

// X window ids have 29 bits; anything larger is a host's handle of another kind.
constexpr intptr_t kLargestWindowId = 0x1FFFFFFF;

// Errors of our own requests while the editor checks its parent; the host's
// handler stays in place for everything else.
bool sawError = false;
XErrorHandler hostHandler = nullptr;
// Null except during the check in open, which is how noteError tells errors of that check from
// others.
_XDisplay* checkedDisplay = nullptr;

// Xlib has one error handler per process, so errors of the host's own connections can arrive here
// while this one is installed. They are passed on to the handler that was there before.
int noteError(Display* display, XErrorEvent* event)
{
    if (display == checkedDisplay) {
        sawError = true;
        return 0;
    }
    return hostHandler ? hostHandler(display, event) : 0;
}

void setColour(cairo_t* cr, uint32_t rgb)
{
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace

// On failure display stays null and window 0, so idle returns at once and isOpen says false.
bool InstrumentEditor::open(InstrumentPlugin& owner, intptr_t parentHandle, const ERect& rect)
{
    close();
    plugin = &owner;
    if (parentHandle <= 0 || parentHandle > kLargestWindowId)
        return false;
    // With a connection of its own, idle can take every event from the queue without swallowing
    // one meant for the host.
    display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // X refuses windows of zero width or height, so an empty or reversed rectangle becomes 1 by 1.
    width = std::max(1, int(rect.right) - int(rect.left));
    height = std::max(1, int(rect.bottom) - int(rect.top));
    // The parent may be no window of this display at all (a host without
    // one): its errors are noted instead of ending the program.
    checkedDisplay = display;
    sawError = false;
    hostHandler = XSetErrorHandler(noteError);
    XWindowAttributes parent{};
    const Status known = XGetWindowAttributes(display, Window(parentHandle), &parent);
    Window made = 0;
    if (known && !sawError) {
        made = XCreateSimpleWindow(display, Window(parentHandle), 0, 0, unsigned(width), unsigned(height), 0, 0,
                                   kBackground);
        // Creating a window merely queues a request and returns an id at once, even if the server
        // will refuse it. The round trip brings such an error in while noteError is still
        // installed.
        XSync(display, False);
    }
    XSetErrorHandler(hostHandler);
    checkedDisplay = nullptr;
    if (!known || sawError || !made) {
        XCloseDisplay(display);
        display = nullptr;
        return false;
    }
    window = made;
    // Events are selected before the window is mapped, so that the first Expose is not missed.
    // Motion is reported just while button 1 is held.
    XSelectInput(display, window, ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask);
    XMapWindow(display, window);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Nothing else here would send the queued requests before the first idle.
    XFlush(display);
    dragged = -1;
    needsDrawing = true;
    return true;
}

// Also runs at the start of open and in the destructor, so it copes with an editor that is partly
// or not at all open. The window has to go before the connection it belongs to.
void InstrumentEditor::close()
{
    if (surface)
        cairo_surface_destroy(surface);
    surface = nullptr;
    if (display) {
        if (window)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    display = nullptr;
    window = 0;
    drawnProgram = -1;
}

// An image surface cannot change its size, so a new, blank one replaces it and has to be drawn in
// full. Expects an open editor, which idle has checked.
void InstrumentEditor::resizeTo(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    XResizeWindow(display, window, unsigned(width), unsigned(height));
    cairo_surface_destroy(surface);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    needsDrawing = true;
}

// With a width of 300 the bars run from 80 to 290, so the point (185, 75) gives row (75 - 56) / 16
// = 1 and value 105 / 210 = 0.5. Points left of the bar give 0, and value is left alone when the
// result is -1.
int InstrumentEditor::barAt(int x, int y, float& value) const
{
    const int count = plugin ? std::min<int>(plugin->getParamCount(), 64) : 0;
    const int row = (y - kFirstBarTop) / kRowHeight;
    // The division rounds towards zero, so y = 50 would also give row 0; the test on y itself
    // rules that out.
    if (y < kFirstBarTop || row >= count)
        return -1;
    const int right = width - kMargin;
    if (right <= kBarLeft)
        return -1;
    value = std::clamp(float(x - kBarLeft) / float(right - kBarLeft), 0.0f, 1.0f);
    return row;
}

void InstrumentEditor::setFromPointer(int x, int y)
{
    float value = 0;
    const int bar = dragged >= 0 ? dragged : barAt(x, y, value);
    if (bar < 0)
        return;
    if (dragged >= 0) {
        float ignored = 0;
        // A held bar keeps the drag even when the pointer leaves its row: the bar's own top stands
        // in for the pointer's y, and x alone decides the value.
        barAt(x, kFirstBarTop + bar * kRowHeight, ignored);
        value = ignored;
    }
    dragged = bar;
    plugin->editParameter(bar, value);
}

void InstrumentEditor::idle()
{
    if (!display || !window || !plugin)
        return;
    // The host may change the editor's rectangle: the window follows, and
    // the host follows the window.
    if (hookSettings().hasEditorRect.load()) {
        const ERect rect = currentEditorRect();
        const int wantedWidth = std::max(1, int(rect.right) - int(rect.left));
        const int wantedHeight = std::max(1, int(rect.bottom) - int(rect.top));
        if (wantedWidth != width || wantedHeight != height)
            resizeTo(wantedWidth, wantedHeight);
    }
    // XPending does not wait, so the loop ends when the queue is empty and the host's idle call is
    // not held up.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case Expose:
            // count tells how many Expose events still follow; the picture is copied once, at the
            // last of them.
            if (event.xexpose.count == 0)
                present();
            break;
        case ButtonPress:
            if (event.xbutton.button == Button1) {
                dragged = -1;
                setFromPointer(event.xbutton.x, event.xbutton.y);
            }
            break;
        case MotionNotify:
            // A press that hit no bar leaves dragged at -1, and its motion is ignored.
            if (dragged >= 0)
                setFromPointer(event.xmotion.x, event.xmotion.y);
            break;
        case ButtonRelease:
            if (event.xbutton.button == Button1)
                dragged = -1;
            break;
        default:
            break;
        }
    }
    // Changes made by the host, such as automation or a loaded chunk, send no event here, so they
    // are found by comparison.
    if (plugin->getCurrentProgram() != drawnProgram)
        needsDrawing = true;
    const int count = std::min<int>(plugin->getParamCount(), 64);
    for (int i = 0; i < count && !needsDrawing; ++i)
        needsDrawing = plugin->readParameter(i) != drawnValues[i];
    if (needsDrawing)
        draw();
}

// Notes the program and values while painting them, which gives idle its basis for the next
// comparison.
void InstrumentEditor::draw()
{
    needsDrawing = false;
    cairo_t* cr = cairo_create(surface);
    setColour(cr, kBackground);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    setColour(cr, kText);
    cairo_move_to(cr, kMargin, kTitleBaseline);
    cairo_show_text(cr, kProductString);

    char line[96];
    drawnProgram = plugin->getCurrentProgram();
    // Programs count from 0 inside and from 1 on screen. The precision limits the name to 32
    // bytes, so the line fits its buffer.
    std::snprintf(line, sizeof(line), "Program %d: %.32s", int(drawnProgram + 1), plugin->getCurrentProgramName());
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_move_to(cr, kMargin, kProgramBaseline);
    cairo_show_text(cr, line);

    const int count = std::min<int>(plugin->getParamCount(), 64);
    const int right = width - kMargin;
    for (int i = 0; i < count; ++i) {
        const float value = plugin->readParameter(i);
        drawnValues[i] = value;
        const int top = kFirstBarTop + i * kRowHeight;
        if (i < int(sizeof(kParamNames) / sizeof(kParamNames[0])))
            std::snprintf(line, sizeof(line), "%s", kParamNames[i]);
        else
            std::snprintf(line, sizeof(line), "Param %d", i + 1);
        setColour(cr, kText);
        cairo_move_to(cr, kMargin, top + kBarHeight);
        cairo_show_text(cr, line);
        // A window 90 pixels wide or less has no room for bars and shows just the names.
        if (right <= kBarLeft)
            continue;
        setColour(cr, kBarBack);
        cairo_rectangle(cr, kBarLeft, top, right - kBarLeft, kBarHeight);
        cairo_fill(cr);
        setColour(cr, kBarFill);
        cairo_rectangle(cr, kBarLeft, top, (right - kBarLeft) * std::clamp(value, 0.0f, 1.0f), kBarHeight);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    present();
}

void InstrumentEditor::present()
{
    // The picture goes to the window as it is: 32-bit pixels of a 24-bit
    // true-colour visual, the layout Cairo's RGB24 has on this machine.
    cairo_surface_flush(surface);
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    const int depth = DefaultDepth(display, DefaultScreen(display));
    if (depth != 24 && depth != 32)
        return;
    // The image borrows the surface's pixels without copying them, so the surface's own stride
    // must be passed along.
    XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(cairo_image_surface_get_data(surface)), unsigned(width),
                                 unsigned(height), 32, cairo_image_surface_get_stride(surface));
    if (!image)
        return;
    GC gc = XCreateGC(display, window, 0, nullptr);
    XPutImage(display, window, gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    XFreeGC(display, gc);
    // XDestroyImage frees the data with the image, so the pointer is taken out first.
    image->data = nullptr;  // Cairo's memory
    XDestroyImage(image);
    XFlush(display);
}

}  // namespace tw::instrument
