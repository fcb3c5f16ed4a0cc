#pragma once
// The records behind the window layer's handles, shared by its .cpp files and
// its backends; nothing outside src/platform/window/ includes this.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/threads/Threads.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"

struct _cairo_surface;  // cairo_surface_t

namespace tw::platform {

class DrawContext;

enum class TargetKind
{
    Application,
    Dispatcher,
    Window,
    View,
    Menu,
};

class EventHandlerRecord
{
public:
    EventTarget* target = nullptr;
    EventHandlerProc proc = nullptr;
    void* userData = nullptr;
    std::vector<EventTypeSpec> types;
    bool acceptsEverything = false;  // standard handlers
    bool standard = false;
    bool removed = false;

    bool accepts(EventTypeSpec type) const;
};

using HandlerSequence = std::vector<std::shared_ptr<EventHandlerRecord>>;

struct EventHandlerCall
{
    const HandlerSequence* sequence = nullptr;
    size_t position = 0;
    bool calledNext = false;
};

class EventTarget
{
public:
    EventTarget(TargetKind kind, void* owner) : kind(kind), owner(owner) {}
    ~EventTarget() { removeAllHandlers(); }

    EventTarget* parent() const;
    void appendHandlersFor(EventTypeSpec type, HandlerSequence& sequence) const;
    void removeAllHandlers();
    void addStandardHandler(EventHandlerProc proc, void* userData);

    const TargetKind kind;
    void* const owner;
    HandlerSequence handlers;  // newest first, standard handler last
};

class NativeWindowGroup
{
public:
    int32 references = 1;
    uint32 attributes = 0;
    WindowClass classOfGroup = 0;  // 0 for groups the program made
    NativeWindowGroup* parent = nullptr;
    std::vector<WindowRef> members;  // in order of joining
};

// The pixels of a window's content area (WindowPort.h): one Cairo image
// surface, which the port holds a reference to (released with the window).
struct WindowPortPixels
{
    WindowPortPixels() = default;
    ~WindowPortPixels();
    WindowPortPixels(const WindowPortPixels&) = delete;
    WindowPortPixels& operator=(const WindowPortPixels&) = delete;

    _cairo_surface* surface = nullptr;
    int32 width = 0;
    int32 height = 0;
    int32 openContexts = 0;
    int32 begunContexts = 0;
    // The last context ended on the surface, kept for the next draw event
    // (making a Cairo context costs more than drawing a small view); it is
    // reset before reuse and goes with the surface.
    DrawContext* spareContext = nullptr;
};

// The pixels of the strip of menu titles a window shows above its content
// (MenuWindows.h): one Cairo image surface of content width × strip height.
struct MenuStripPixels
{
    MenuStripPixels() = default;
    ~MenuStripPixels();
    MenuStripPixels(const MenuStripPixels&) = delete;
    MenuStripPixels& operator=(const MenuStripPixels&) = delete;

    _cairo_surface* surface = nullptr;
};

class NativeWindow
{
public:
    NativeWindow() : target(TargetKind::Window, this) {}

    int32 references = 1;
    bool valid = true;
    WindowClass windowClass = 0;
    WindowAttributes attributes = 0;
    ShortRect content;
    std::string title;
    std::shared_ptr<DrawImage> icon;  // null: none
    bool visible = false;
    bool collapsed = false;
    bool modified = false;
    bool hilited = false;
    bool active = false;
    float alpha = 1.0f;
    ShortRect idealUserState;  // empty: none set
    ShortRect zoomUserState;   // bounds before the last zoom out
    bool hasZoomUserState = false;
    WindowGroupRef group = nullptr;
    WindowModality modality = WindowModality::None;
    WindowRef modalParent = nullptr;
    EventTarget target;
    NativeView* rootView = nullptr;
    NativeView* contentView = nullptr;
    NativeView* keyboardFocus = nullptr;
    WindowPortPixels port;
    uint32 activationScope = 1;  // WindowActivationScope (OverlayWindows.h)
    bool takesOutsideClicks = false;  // setWindowTakesOutsideClicks
    WindowPurpose purpose = WindowPurpose::Ordinary;
    // The strip of menu titles above the content: its height (0: none) and
    // pixels. The content keeps its bounds; the strip lies above them.
    int16 menuStrip = 0;
    MenuStripPixels stripPixels;

    int16 titleBarHeight() const;
    ShortRect structure() const;
};

class NativeViewClass
{
public:
    std::string classId;
    EventHandlerProc proc = nullptr;
    std::vector<EventTypeSpec> types;
    int32 liveViews = 0;  // constructed views of the class not yet destroyed
};

class NativeView
{
public:
    NativeView() : target(TargetKind::View, this) {}

    int32 references = 1;
    WindowRef window = nullptr;  // set on the root view; others ask their parent
    NativeView* parent = nullptr;
    std::vector<NativeView*> subviews;  // back to front, each referenced
    ViewId id;
    FloatRect frame;
    bool visible = true;
    LayoutBindings bindings;
    uint64 features = 0;
    PixelRegion dirty;
    bool foreign = false;
    uint64 foreignHandle = 0;
    // The view's class, kept alive by its views (a class whose table was
    // reset still counts and ends them).
    std::shared_ptr<NativeViewClass> viewClass;
    void* instanceData = nullptr;
    EventTarget target;
};

// --- Shared services of the layer's files ---

// Sends a new event of (class, kind) with a window as kEventParamDirectObject
// to the window's target; answers the handlers' result.
EventStatus sendWindowEvent(WindowRef window, EventKind kind, EventRef withParameters = nullptr);
// Lays out the root and content views after the window's size changed.
void layoutWindowViews(WindowRef window);
void createWindowViews(WindowRef window);
void disposeWindowViews(WindowRef window);
void resetViewClasses();
void resetWindows();
void resetEventTargets();
void resetEventLoop();
// The dispatcher's own routing, the last step of its chain.
EventStatus routeDispatchedEvent(EventRef event);
EventStatus standardWindowHandler(EventHandlerCallRef next, EventRef event, void* userData);
int32 windowLayer(WindowRef window);
// The layer of document windows, behind every other (windowLayer: lower
// numbers stand in front).
inline constexpr int32 kDocumentLayer = 6;
// The strip of menu titles above a window's content (0: none), and contexts
// over its pixels (base space, v up), as beginWindowContext; ending one
// shows it.
void setWindowMenuStrip(WindowRef window, int16 height);
// News for the menu layer (MenuWindows.cpp): a window was shown, or one
// went (gone; its record may be freed right after). The strip comes to the
// window that shows the bar when no window shows it.
void menuBarWindowsChanged(WindowRef gone);
// A window with a strip changed its width: the strip is drawn again.
void menuStripWindowResized(WindowRef window);
DrawContext* beginMenuStripContext(WindowRef window);
void endMenuStripContext(WindowRef window, DrawContext* context);
_cairo_surface* getMenuStripSurface(WindowRef window);
// A text the layer draws (a help tag, a menu) as UTF-16; bytes that are no
// UTF-8 show as '?'.
std::u16string displayUtf16(std::string_view utf8);

// --- The backend ---

// What a window system gives the layer: the clock, the wait of the event
// loop, and the screens. The X11 backend adds its own event source and
// mirrors window records onto server windows through the notifications
// below, which the window records call after each change (main thread; the
// headless backend ignores them).
enum class WindowChange
{
    Visibility,
    Bounds,
    Title,
    Order,
    Collapse,
    Alpha,
    Modality,
    Group,
    Activation,
    MenuStrip,
    OutsideClicks,  // setWindowTakesOutsideClicks
    Purpose,        // setWindowPurpose
    Icon,
};

class WindowBackend
{
public:
    virtual ~WindowBackend() = default;
    virtual int64 nowNanoseconds() = 0;
    // Called with `lock` held; returns at the deadline (negative: none) or
    // when `posted` may have been signalled. Waking early is allowed.
    virtual void wait(int64 deadlineNanoseconds, Mutex& lock, Condition& posted) = 0;
    // The plain form of wait on the real clock: until a post or the deadline
    // (negative: none), for backends with nothing else to watch.
    void waitForPost(int64 deadlineNanoseconds, Mutex& lock, Condition& posted);
    virtual std::vector<ScreenInfo> screens() = 0;
    virtual int16 menuBarHeight() = 0;
    // Bits a pixel of the deepest screen holds (colour bits, 24 for 8-bit
    // red, green and blue); windows drawn in memory hold 32.
    virtual int32 deepestScreenDepth() { return 32; }

    // Each look at the queue begins here, without the queue's lock: a
    // display server's pending input becomes posted events.
    virtual void pollEvents() {}
    // A post from any thread: a wait in progress ends.
    virtual void wakeUp() {}
    virtual void windowCreated(WindowRef) {}
    virtual void windowDisposed(WindowRef) {}  // still in its record, no longer valid
    virtual void windowChanged(WindowRef, WindowChange) {}
    // The window's handle for other programs (a plug-in's editor).
    virtual uint64 nativeHandle(WindowRef window) { return uint64(reinterpret_cast<uintptr_t>(window)); }
    // The handle another program makes its window in, to be embedded in the
    // content (getEmbeddingHandle).
    virtual uint64 embeddingHandle(WindowRef window) { return nativeHandle(window); }
    // That program's code ran in this process and returned
    // (foreignCodeReturned).
    virtual void foreignCodeReturned() {}
    // Pixel memory for a window's port: a backend that shares it with its
    // display server answers a new cleared CAIRO_FORMAT_ARGB32 image surface
    // of width × height over that memory (null: the port allocates its own),
    // and releases the memory when the surface's last reference goes.
    // Before each context is begun on the port, portWillDraw returns once
    // the server no longer reads the window's pixels.
    virtual _cairo_surface* createPortSurface(WindowRef, int32 /*width*/, int32 /*height*/) { return nullptr; }
    virtual void portWillDraw(WindowRef) {}
    // The user's attention asked for on the application's windows, or no
    // longer (UserAttention.h).
    virtual void requestAttention(bool /*on*/) {}
    // Whether the key of a keyboard event went down before the window was
    // last shown (it was typed for what stood there before).
    virtual bool keyPrecedesWindow(WindowRef, EventRef) { return false; }
    // The window shown to the user in front of every program's windows,
    // with the keyboard (presentWindow).
    virtual void presentWindow(WindowRef) {}
    // Brings the windows of another running program to the front
    // (ProgramWindows.h); false when the backend reaches none of them.
    virtual bool activateProgramWindows(int32 /*processId*/) { return false; }
    // The strip of a window was drawn: show it.
    virtual void menuStripDrawn(WindowRef) {}
    // All pointer and key input goes to the layer while a menu is open (null
    // ends it), wherever the pointer is.
    virtual void grabInput(WindowRef) {}
    // The program placed a foreign view (frame in its parent's coordinates):
    // the other program's window follows. Headless, the view's frame is the
    // record.
    virtual void foreignViewMoved(NativeView*, const FloatRect&) {}
    // Input state the backend tracks.
    virtual ShortPoint globalMouse() = 0;
    virtual uint16 buttonState() = 0;
};

WindowBackend& windowBackend();
WindowBackend& headlessWindowBackend();
// The X11 backend, or null when no display can be reached (made on first
// use and kept).
WindowBackend* x11WindowBackend();

}  // namespace tw::platform
