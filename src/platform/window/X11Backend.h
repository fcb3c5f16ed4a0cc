#pragma once
// The X11 window backend's one class, whose parts live in the files named
// with each group below: the connection and the WindowBackend entry points
// (X11Backend.cpp), the window manager's hints (X11BackendHints.cpp), the
// stacking of our windows and windows brought to the front
// (X11BackendStacking.cpp), the strip of menu titles above a window's content
// (X11BackendMenuStrip.cpp), other programs' windows inside ours
// (X11BackendForeignWindows.cpp), drawing and presenting
// (X11BackendDrawing.cpp), input and the keyboard focus
// (X11BackendInput.cpp) and the server's window events
// (X11BackendEvents.cpp). Internal to platform/window: the rest of the
// program reaches it through WindowBackend and X11Windowing.h.
#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Every header of ours that a part needs comes here, before Xlib's, whose
// macros (None, True, Status and the like) would break them: a part includes
// this header after every other header of ours.
#include "platform/draw/DrawImage.h"
#include "platform/system/HostTime.h"
#include "platform/window/AppleEvents.h"
#include "platform/window/EditField.h"
#include "platform/window/EventManager.h"
#include "platform/window/InputState.h"
#include "platform/window/OverlayWindows.h"
#include "platform/window/WindowInternals.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Keys.h"
#include "platform/window/X11Windowing.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/window/X11Clipboard.h"
#include "platform/window/X11Cursors.h"
#include "platform/window/X11Drag.h"
#include "platform/window/X11InputMethod.h"
#include "platform/window/X11Overlay.h"
#include "platform/window/X11Present.h"

namespace tw::platform {

// One Xlib connection, polled by the event loop's wait together with an
// eventfd that posts from other threads write to. Window records are mirrored
// onto top-level server windows; server input becomes the layer's events in
// the shared queue, in the same vocabulary the headless backend's posted
// input uses; dirty views are drawn into each window's pixel buffer when the
// loop waits, and the buffer is presented. Main thread only.
class X11Backend final : public WindowBackend
{
public:
    // --- Connection (X11Backend.cpp) ---

    bool connect();
    void dropConnection();
    void markDead(const char* why);
    void postQuitAfterLoss();
    bool live() const { return display != nullptr && !dead; }

    // --- WindowBackend ---

    // The loop, screens and window records (X11Backend.cpp)
    int64 nowNanoseconds() override;
    void wait(int64 deadline, Mutex& lock, Condition& posted) override;
    std::vector<ScreenInfo> screens() override;
    void pollEvents() override;
    void wakeUp() override;
    void windowCreated(WindowRef w) override;
    void windowDisposed(WindowRef w) override;
    void windowChanged(WindowRef w, WindowChange change) override;
    uint64 nativeHandle(WindowRef w) override;
    _cairo_surface* createPortSurface(WindowRef w, int32 width, int32 height) override;
    void portWillDraw(WindowRef w) override;
    void menuStripDrawn(WindowRef w) override;
    // X11 has no global menu bar: menus are drawn inside the windows.
    int16 menuBarHeight() override { return 0; }
    // The default visual's depth stands for every screen of the display.
    int32 deepestScreenDepth() override { return live() ? int32(depth) : 24; }
    void foreignCodeReturned() override;
    // The desktop: attention (X11BackendHints.cpp), windows brought to the
    // front (X11BackendStacking.cpp)
    void requestAttention(bool on) override;
    void presentWindow(WindowRef w) override;
    bool activateProgramWindows(int32 processId) override;
    // Other programs' windows in ours (X11BackendForeignWindows.cpp)
    uint64 embeddingHandle(WindowRef w) override;
    void foreignViewMoved(NativeView* view, const FloatRect& frame) override;
    // Input (X11BackendInput.cpp)
    bool keyPrecedesWindow(WindowRef w, EventRef key) override;
    void grabInput(WindowRef w) override;
    ShortPoint globalMouse() override { return mouse; }
    uint16 buttonState() override { return buttons; }

    // --- For X11Windowing (X11Backend.cpp) ---

    void sync();
    void present();
    bool presentsThroughSharedMemory() const { return live() && presenter.usesSharedMemory(); }
    unsigned long idOf(WindowRef w);

    Display* display = nullptr;
    bool dead = false;
    std::string error;

private:
    struct Record
    {
        Window id = 0;
        ShortRect known;  // the content bounds the server has, as last told or heard
        unsigned long configureSerial = 0;  // the request that last moved or resized it
        // The bounds asked for since, oldest first, whose notices may still
        // come (a window manager carries out the requests of a window it
        // has not framed yet on its own time, so their serials tell nothing).
        std::vector<ShortRect> asked;
        Window owner = 0;  // the window it belongs to (WM_TRANSIENT_FOR), 0: none
        bool mapped = false;
        bool expectUnmap = false;
        bool iconic = false;
        bool overrideRedirect = false;
        int32 presentedContexts = -1;  // the port's begun count when last presented
        bool exposed = false;
        IntRect changed;  // what the last render pass drew, in port pixels
        bool argb = false;                // a 32-bit click-through overlay
        bool shapeKnown = false;          // `shape` is what the server has as bounding shape
        std::vector<IntRect> shape;       // the drawn part it was last cut to
        Window frame = 0;                 // the window manager's frame around it (0: none)
        int32 frameAbove = 0;             // how far that frame reaches above it (0: not known)
        bool lost = false;                // another client destroyed the server window
        // With a strip of menu titles the content is a child window below
        // the strip (0: the content is the window itself).
        Window content = 0;
        int16 strip = 0;
        bool stripExposed = false;
        bool takesWheel = false;  // the wheel's buttons and the command keys grabbed over the whole window
        bool sizeAskedAgain = false;  // a window manager's other size refused once
        Window handedOut = 0;     // the last handle given, known to the server
        // The serial of the request that last showed the window (see noteShown).
        unsigned long shownSerial = 0;
        // The window the content's pixels go to, and other programs' windows in.
        Window drawId() const { return content != 0 ? content : id; }
    };

    struct ForeignChild
    {
        WindowRef owner = nullptr;
        NativeView* view = nullptr;
        unsigned long placedSerial = 0;  // the request its view's frame was read with
    };

    struct Atoms
    {
        Atom protocols = 0;
        Atom deleteWindow = 0;
        Atom ping = 0;
        Atom pid = 0;
        Atom windowType = 0;
        Atom typeNormal = 0;
        Atom typeUtility = 0;
        Atom typeDialog = 0;
        Atom typeSplash = 0;
        Atom typeTooltip = 0;
        Atom typePopupMenu = 0;
        Atom name = 0;
        Atom utf8 = 0;
        Atom opacity = 0;
        Atom workArea = 0;
        Atom wmState = 0;
        Atom netState = 0;
        Atom stateModal = 0;
        Atom demandsAttention = 0;
        Atom activeWindow = 0;
        Atom clientList = 0;
        Atom supportingCheck = 0;
        Atom frameExtents = 0;
        Atom userTime = 0;
        Atom motifHints = 0;
        Atom clientListStacking = 0;
        Atom restackWindow = 0;
    } atoms;

    // On a key event: the serial of the press its key went down with (a
    // repeat's and a release's too), read back when the event is dispatched.
    static constexpr EventParamName kEventParamKeyDownSerial = fourCharCode("xkds");

    // While one lives, the server's errors about the requests made meanwhile
    // are no news: requests about other programs' windows, which may be gone
    // by the time the server handles them (a window manager's list of
    // clients names a window for a moment after it went). Its end waits for
    // the server's answers.
    class QuietRequests
    {
    public:
        explicit QuietRequests(Display* display);
        ~QuietRequests();
        QuietRequests(const QuietRequests&) = delete;
        QuietRequests& operator=(const QuietRequests&) = delete;

    private:
        Display* display;
    };

    // Small helpers
    static FloatPoint toFloat(ShortPoint p);
    static int16 clampShort(int32 value);
    static void post(EventRef event);
    static bool hasDirtyViews(const NativeView* view);
    static bool isClickThroughOverlay(WindowRef w);
    static bool isOverrideRedirect(WindowRef w);
    static bool takesFocus(WindowRef w);
    static void noteProtocolError(const std::string& text);

    // The connection's atoms, records and screens (X11Backend.cpp)
    void internAtoms();
    Record* recordOf(WindowRef w);
    WindowRef windowOfId(Window id);
    void readScreens();

    // The window manager's hints (X11BackendHints.cpp)
    bool windowManagerRuns();
    std::vector<long> longsProperty(Window window, Atom property, Atom type, long most);
    long cardinalProperty(Window window, Atom property, Atom type = XA_CARDINAL);
    void askWindowManager(Window window, Atom message, std::array<long, 5> data);
    void sendNetWmState(Window window, long action, Atom state);
    void changeNetWmState(Window window, Atom state, bool present);
    Atom windowType(WindowRef w) const;
    void setClassHint(Window id);
    void setTitle(WindowRef w);
    void setIcon(WindowRef w);
    void setSizeHints(WindowRef w);
    void setOwnerHints(WindowRef w);
    void setDecorationHints(WindowRef w);
    static bool isModal(WindowRef w);
    const Record* ownerOf(WindowRef w);
    bool ownedBy(const Record& record, Window id);
    void setUserTime(const Record& record);
    void setInputHint(WindowRef w);
    int32 serverTop(WindowRef w, const Record& record);
    void keepTitleBarOnScreen(WindowRef w, Record& record);
    int32 knownFrameAbove(WindowRef w) const;
    void onFrameExtents(Window id);
    // The moment the window shows, in the order of the server's work: every
    // event carries the serial of the last of our requests the server had
    // carried out when it made the event, so a key whose serial is below
    // that of the map just asked for was pressed before the window showed.
    // Server times would not do: a key and a map often fall in one
    // millisecond.
    void noteShown(Record& record) { record.shownSerial = NextRequest(display) - 1; }

    // Stacking (X11BackendStacking.cpp)
    std::vector<Window> clientWindows();
    std::vector<Window> childrenOf(Window window, Window* parent = nullptr);
    void restack();
    void restackUnmanaged();
    std::unordered_set<Window> holdServer();
    void releaseServer();
    Window topLevelAncestor(Window id);
    void placeUnmanaged(const std::unordered_set<Window>& topLevel);
    void onReparent(const XReparentEvent& reparent);
    WindowRef frontManagedWindow();

    // The strip of menu titles (X11BackendMenuStrip.cpp)
    void placeServerWindows(WindowRef w, Record& record);
    void setMenuStrip(WindowRef w, Record& record);
    bool makeContentWindow(WindowRef w, Record& record);
    void presentStrip(WindowRef w, Record& record);

    // Other programs' windows in ours (X11BackendForeignWindows.cpp)
    void onChildCreated(const XCreateWindowEvent& created);
    void onForeignReparented(const XReparentEvent& reparent);
    void adoptForeign(WindowRef w, Window child, Window parentId);
    void forgetForeign(Window id);
    WindowRef windowHolding(Window id);
    void ownForeignTransients(WindowRef shown);

    // Drawing and overlays' shapes (X11BackendDrawing.cpp)
    void shapeToDrawn(WindowRef w, Record& record);
    void onCompositingChanged();
    void drawAndPresent();
    static IntRect dirtyArea(WindowRef w);
    void present(WindowRef w, int32 begunBefore, IntRect changed);
    unsigned long pixelOf(const XColor& color);

    // Input and the keyboard focus (X11BackendInput.cpp)
    void readModifierMasks();
    void passFocusOn(WindowRef gone, const Record& record);
    void updateOutsideClickGrab();
    Window topLevelOf(Window id);
    bool takenByInputMethod(XEvent& event);
    void postCommittedText(const std::u32string& text, uint32 modifiers, unsigned long typedAt);
    void onButton(const XButtonEvent& button);
    void onMotion(const XMotionEvent& motion);
    void onKey(XKeyEvent& key);
    void onFocus(const XFocusChangeEvent& focus, bool in);
    void askFocus(Window id);

    // The server's window events (X11BackendEvents.cpp)
    bool onOwnWindowDestroyed(Window id);
    void handle(XEvent& event);
    void onExpose(const XExposeEvent& expose);
    void onConfigure(const XConfigureEvent& configure);
    void onMap(Window id, bool mapped);
    void postWindowClick(WindowRef w, EventKind kind);
    void onClientMessage(const XClientMessageEvent& message);

    X11Presenter presenter;
    X11Overlays overlays;
    int screenNumber = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 24;
    bool directPixels = true;
    GC gc = nullptr;
    std::vector<GC> deadContexts;  // of connections lost, never written to again
    int wakeFd = -1;
    bool detectableRepeat = false;
    bool hasRandr = false;
    int randrEventBase = 0;
    x11keys::ModifierMasks masks;
    bool screensValid = false;
    std::vector<ScreenInfo> lastScreens;
    bool inPoll = false;
    bool drawing = false;
    bool quitPending = false;  // the connection was lost: the quit is still to be posted
    Window focusId = 0;  // our window that has the keyboard focus
    Window focusAsked = 0;  // the window whose focus request the server has not answered yet
    unsigned long focusAskedSerial = 0;  // that request's serial number
    Window focusHandedOn = 0;  // that window takes the focus from one that went
    unsigned long activations = 0;  // how many times a window of ours was made active
    unsigned long focusAskedActivations = 0;  // that count when the focus was asked for
    Time lastUserTime = 0;  // the server time of the user's latest key or button press (0: none yet)

    std::unordered_map<WindowRef, Record> records;
    std::unordered_map<Window, WindowRef> windowsById;
    // How far a window manager's frame reached above the last window of each
    // type (_NET_WM_WINDOW_TYPE) it framed.
    std::unordered_map<Atom, int32> frameAboveOfType;
    std::unordered_map<Window, ForeignChild> foreignViews;
    std::map<unsigned int, unsigned long> keysDown;  // each with the serial of its press
    std::set<unsigned int> takenKeys;  // pressed keys the input method took or whose character was refused
    X11InputMethod inputMethod;
    WindowRef outsideClickWindow = nullptr;  // the pointer is grabbed for it
    bool menuGrab = false;                   // a menu's grab holds pointer and keyboard
    ShortPoint mouse;
    uint16 buttons = 0;
    uint16 lastClickButton = 0;
    Time lastClickTime = 0;
    int lastClickX = 0;
    int lastClickY = 0;
    uint32 clickCount = 0;
};

}  // namespace tw::platform
