// The X11 window backend: one Xlib connection, polled by the event loop's
// wait together with an eventfd that posts from other threads write to.
// Window records are mirrored onto top-level server windows; server input
// becomes the layer's events in the shared queue, in the same vocabulary the
// headless backend's posted input uses; dirty views are drawn into each
// window's pixel buffer when the loop waits, and the buffer is presented.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <cairo.h>

#include "platform/draw/DrawImage.h"
#include "platform/system/HostTime.h"
#include "platform/window/AppleEvents.h"
#include "platform/window/EditField.h"
#include "platform/window/InputState.h"
#include "platform/window/OverlayWindows.h"
#include "platform/window/WindowInternals.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Keys.h"
#include "platform/window/X11Windowing.h"

// Xlib's headers define None, True, Status and the like as macros: they come
// after every header of ours.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include "platform/window/X11Clipboard.h"
#include "platform/window/X11Drag.h"
#include "platform/window/X11Cursors.h"
#include "platform/window/X11InputMethod.h"
#include "platform/window/X11Overlay.h"
#include "platform/window/X11Present.h"

namespace tw::platform {

namespace {

// X protocol errors never end the process: the latest is kept for whoever
// asks (a request about a window another client destroyed, say).
std::mutex gErrorLock;
std::string gProtocolError;

// Xlib has one protocol error handler and one I/O error handler for the
// whole process, whatever the connection. Ours take the errors of the
// backend's own connection. A library that installs its own after ours (a
// plug-in's toolkit, which may end the process on any error of any
// connection) is put behind ours at the backend's next chance
// (takeBackErrorHandlers) and gets the errors of every other connection, its
// own among them, as it expects.
std::atomic<Display*> gOwnDisplay{nullptr};
// Null for none, or for Xlib's own, which end the process.
std::atomic<XErrorHandler> gOtherErrors{nullptr};
std::atomic<XIOErrorHandler> gOtherIOErrors{nullptr};

// On a key event: the serial of the press its key went down with (a
// repeat's and a release's too), read back when the event is dispatched.
constexpr EventParamName kEventParamKeyDownSerial = fourCharCode("xkds");
// A handler we passed an error on to that hands it back to us (as the one
// it replaced) is not handed it again.
thread_local bool tPassingOn = false;

template <typename Handler, typename... Arguments>
int passOn(Handler handler, Arguments... arguments)
{
    if (handler == nullptr || tPassingOn)
        return 0;
    tPassingOn = true;
    const int result = handler(arguments...);
    tPassingOn = false;
    return result;
}

// Xlib's own handler of the kind (what setting none puts in place).
template <typename Handler>
Handler xlibHandler(Handler (*set)(Handler))
{
    const Handler current = set(nullptr);
    return set(current);
}

int onProtocolError(Display* display, XErrorEvent* error)
{
    if (display != gOwnDisplay.load())
        return passOn(gOtherErrors.load(), display, error);
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, int(sizeof(text)));
    std::lock_guard<std::mutex> hold(gErrorLock);
    gProtocolError = std::string(text) + " (request " + std::to_string(int(error->request_code)) + ")";
    return 0;
}

class X11Backend;
X11Backend* gBackend = nullptr;

// Xlib calls the I/O error handler and then the exit handler when the
// connection breaks; the default exit handler ends the process. Ours marks
// the connection dead and returns: Xlib then refuses further work on that
// display, and the backend makes no further call on it.
int onIOError(Display*);
void onIOErrorExit(Display*, void*);

// Ours become the process's handlers again; those they replace get the
// errors of the other connections. Swaps two pointers, asks nothing of the
// server.
void takeBackErrorHandlers()
{
    static const XErrorHandler xlibErrors = xlibHandler(XSetErrorHandler);
    static const XIOErrorHandler xlibIOErrors = xlibHandler(XSetIOErrorHandler);
    if (const XErrorHandler replaced = XSetErrorHandler(onProtocolError); replaced != onProtocolError)
        gOtherErrors = replaced == xlibErrors ? nullptr : replaced;
    if (const XIOErrorHandler replaced = XSetIOErrorHandler(onIOError); replaced != onIOError)
        gOtherIOErrors = replaced == xlibIOErrors ? nullptr : replaced;
}

FloatPoint toFloat(ShortPoint p)
{
    return {float(p.h), float(p.v)};
}

int16 clampShort(int32 value)
{
    return int16(std::clamp<int32>(value, -32768, 32767));
}

void post(EventRef event)
{
    postEventToQueue(event);
    event->release();
}

bool hasDirtyViews(const NativeView* view)
{
    if (!view->visible)
        return false;
    if (!view->dirty.isEmpty())
        return true;
    for (const NativeView* sub : view->subviews)
        if (hasDirtyViews(sub))
            return true;
    return false;
}

// An overlay that lets clicks through: an unmanaged ARGB window over its host.
bool isClickThroughOverlay(WindowRef w)
{
    return w->windowClass == kOverlayWindowClass && (w->attributes & kWindowIgnoreClicksAttribute) != 0;
}

// Windows the program places itself. An overlay window that takes clicks (a
// child window's own window) is an ordinary managed window, kept above its
// host as the host's transient.
bool isOverrideRedirect(WindowRef w)
{
    const WindowClass c = w->windowClass;
    return c == kHelpWindowClass || c == kPlainWindowClass || c == kAltPlainWindowClass || c == kSimpleWindowClass ||
           isClickThroughOverlay(w);
}

// Whether the window may ever take the keyboard focus.
bool takesFocus(WindowRef w)
{
    // Activation scope None is 0 (Xlib's None macro hides the enumerator here).
    return w->activationScope != 0 && (w->attributes & kWindowNoActivatesAttribute) == 0;
}

class X11Backend final : public WindowBackend
{
public:
    // --- Connection ---

    bool connect()
    {
        if (display != nullptr && !dead)
            return true;
        dropConnection();
        // A write to a server that has gone must reach the I/O error handler,
        // which reports the lost display; left at its default, SIGPIPE would
        // end the program first. A handler the program set stays.
        struct sigaction pipeAction = {};
        if (::sigaction(SIGPIPE, nullptr, &pipeAction) == 0 && pipeAction.sa_handler == SIG_DFL)
            ::signal(SIGPIPE, SIG_IGN);
        takeBackErrorHandlers();
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
        {
            const char* name = std::getenv("DISPLAY");
            error = std::string("cannot open display \"") + (name ? name : "") + "\"";
            return false;
        }
        gOwnDisplay = display;
        dead = false;
        quitPending = false;
        error.clear();
        XSetIOErrorExitHandler(display, onIOErrorExit, nullptr);
        screenNumber = DefaultScreen(display);
        root = RootWindow(display, screenNumber);
        visual = DefaultVisual(display, screenNumber);
        depth = DefaultDepth(display, screenNumber);
        directPixels = (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 &&
                       visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
        gc = XCreateGC(display, root, 0, nullptr);
        presenter.connect(display, visual, depth, dead);
        overlays.connect(display, screenNumber, root);
        if (wakeFd < 0)
            wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        internAtoms();
        Bool supported = False;
        detectableRepeat = XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
        readModifierMasks();
        inputMethod.connect(display);
        int rrError = 0;
        hasRandr = XRRQueryExtension(display, &randrEventBase, &rrError) != 0;
        if (hasRandr)
            XRRSelectInput(display, root, RRScreenChangeNotifyMask);
        XSelectInput(display, root, PropertyChangeMask);
        screensValid = false;
        XFlush(display);
        return true;
    }

    // Forgets the connection and every server window; records stay.
    void dropConnection()
    {
        if (display != nullptr && !dead)
        {
            presenter.disconnect(true);
            overlays.disconnect(true);
            inputMethod.disconnect(true);
            for (auto& [ref, record] : records)
                XDestroyWindow(display, record.id);
            XFreeGC(display, gc);
            XCloseDisplay(display);
        }
        // A dead display is left as Xlib left it: closing it would write to
        // the broken connection again. Its graphics context cannot be freed
        // without writing either; it is kept with the display, which Xlib
        // keeps in its own list too.
        if (display != nullptr && dead && gc != nullptr)
            deadContexts.push_back(gc);
        gc = nullptr;
        inputMethod.disconnect(false);
        presenter.disconnect(false);
        overlays.disconnect(false);
        display = nullptr;
        gOwnDisplay = nullptr;
        records.clear();
        windowsById.clear();
        foreignViews.clear();
        keysDown.clear();
        takenKeys.clear();
        buttons = 0;
        focusId = 0;
        focusAsked = 0;
        focusHandedOn = 0;
        outsideClickWindow = nullptr;
        menuGrab = false;
    }

    // The connection broke (Xlib's I/O error handler, inside an Xlib call):
    // reported once, and the application is asked to quit as the user's quit
    // does, from the next poll or wait, where no lock of the queue is held.
    void markDead(const char* why)
    {
        if (dead)
            return;
        dead = true;
        error = why;
        quitPending = true;
        std::fprintf(stderr, "tonewright: %s\n", why);
    }

    void postQuitAfterLoss()
    {
        if (!quitPending)
            return;
        quitPending = false;
        post(PlatformEvent::create(kEventClassApplication, kEventAppQuit));
    }

    bool live() const { return display != nullptr && !dead; }

    // --- WindowBackend ---

    int64 nowNanoseconds() override { return int64(hostTimeToNanoseconds(currentHostTime())); }

    void wait(int64 deadline, Mutex& lock, Condition& posted) override
    {
        if (!live())
        {
            if (quitPending)
            {
                lock.unlock();
                postQuitAfterLoss();
                lock.lock();
                return;
            }
            waitForPost(deadline, lock, posted);
            return;
        }
        lock.unlock();
        drawAndPresent();
        if (live())
            XFlush(display);
        if (live() && XEventsQueued(display, QueuedAlready) == 0)
        {
            int32 timeout = -1;
            if (deadline >= 0)
            {
                const int64 remaining = deadline - nowNanoseconds();
                timeout = remaining <= 0 ? 0 : int32(std::min<int64>((remaining + 999999) / 1000000, 1 << 30));
            }
            pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd, POLLIN, 0}};
            ::poll(fds, 2, timeout);
        }
        uint64 count = 0;
        while (::read(wakeFd, &count, sizeof(count)) > 0)
        {
        }
        postQuitAfterLoss();
        lock.lock();
    }

    std::vector<ScreenInfo> screens() override
    {
        if (!live())
            return lastScreens.empty() ? std::vector<ScreenInfo>{{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}}
                                       : lastScreens;
        if (!screensValid)
            readScreens();
        return lastScreens;
    }

    // X11 has no global menu bar: menus are drawn inside the windows.
    int16 menuBarHeight() override { return 0; }

    // The default visual's depth stands for every screen of the display.
    int32 deepestScreenDepth() override { return live() ? int32(depth) : 24; }

    void pollEvents() override
    {
        takeBackErrorHandlers();
        if (live() && !inPoll)
        {
            inPoll = true;
            while (live() && XPending(display) > 0)
            {
                XEvent event;
                XNextEvent(display, &event);
                if (!takenByInputMethod(event))
                    handle(event);
            }
            inPoll = false;
        }
        postQuitAfterLoss();
    }

    // --- The desktop: attention and other programs' windows ---

    void requestAttention(bool on) override
    {
        if (!live())
            return;
        const bool managed = windowManagerRuns();
        for (auto& [w, record] : records)
        {
            if (record.lost || record.overrideRedirect)
                continue;
            // A window manager changes a mapped window's state on request;
            // the property itself is the state of an unmapped window, and
            // of every window while no window manager runs.
            sendNetWmState(record.id, on ? 1 : 0, atoms.demandsAttention);
            if (!record.mapped || !managed)
                changeNetWmState(record.id, atoms.demandsAttention, on);
        }
        XFlush(display);
    }

    bool keyPrecedesWindow(WindowRef w, EventRef key) override
    {
        const Record* record = recordOf(w);
        uint32 down = 0;
        if (record == nullptr || key->get(kEventParamKeyDownSerial, typeUInt32, down) != noErr)
            return false;
        // Serials wrap around; no key is four thousand million requests old.
        return record->shownSerial != 0 && int32(down - uint32(record->shownSerial)) < 0;
    }

    void presentWindow(WindowRef w) override
    {
        Record* record = recordOf(w);
        if (record == nullptr || !live() || record->lost || record->overrideRedirect)
            return;
        if (windowManagerRuns())
        {
            // The manager de-iconifies, raises and focuses it. Source 1: a
            // request of the application itself; no user time of this
            // request is known (the second start's input went to another
            // process), which managers take as now.
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = record->id;
            event.xclient.message_type = atoms.activeWindow;
            event.xclient.format = 32;
            event.xclient.data.l[0] = 1;
            event.xclient.data.l[1] = CurrentTime;
            event.xclient.data.l[2] = long(focusId);
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }
        else
        {
            // Nobody else stacks: above every window on the screen. An
            // unmapped window asks for the keyboard once its map arrives.
            XMapRaised(display, record->id);
            if (record->mapped && focusId != record->id)
                askFocus(record->id);
        }
        XFlush(display);
    }

    bool activateProgramWindows(int32 processId) override
    {
        if (!live())
            return false;
        const bool managed = windowManagerRuns();
        bool found = false;
        for (Window client : clientWindows())
        {
            if (windowsById.count(client) != 0 || cardinalProperty(client, atoms.pid) != long(processId))
                continue;
            found = true;
            // Source 1: a request of an application, as the desktop makes it.
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = client;
            event.xclient.message_type = atoms.activeWindow;
            event.xclient.format = 32;
            event.xclient.data.l[0] = 1;
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
            if (!managed)
                XMapRaised(display, client);
        }
        XFlush(display);
        return found;
    }

    void wakeUp() override
    {
        if (wakeFd >= 0)
        {
            const uint64 one = 1;
            [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof(one));
        }
    }

    void windowCreated(WindowRef w) override
    {
        if (!live())
            return;
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = None;
        attributes.bit_gravity = NorthWestGravity;
        attributes.override_redirect = isOverrideRedirect(w) ? True : False;
        attributes.event_mask = ExposureMask | StructureNotifyMask | SubstructureNotifyMask | ButtonPressMask |
                                ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                                FocusChangeMask | PropertyChangeMask;
        unsigned long mask = CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask;
        // A click-through overlay carries alpha: a 32-bit window, which needs
        // a colormap and border of its own depth (the parent's do not fit).
        // Its background is fully transparent.
        Visual* windowVisual = nullptr;  // the parent's (CopyFromParent)
        int windowDepth = CopyFromParent;
        const bool argb = isClickThroughOverlay(w) && overlays.argbVisual() != nullptr;
        if (argb)
        {
            windowVisual = overlays.argbVisual();
            windowDepth = 32;
            attributes.colormap = overlays.argbColormap();
            attributes.border_pixel = 0;
            attributes.background_pixel = 0;
            mask = (mask & ~CWBackPixmap) | CWBackPixel | CWBorderPixel | CWColormap;
        }
        Record record;
        record.known = w->content;
        record.id = XCreateWindow(display, root, w->content.left, w->content.top,
                                  unsigned(std::max(1, w->content.width())), unsigned(std::max(1, w->content.height())),
                                  0, windowDepth, InputOutput, windowVisual, mask, &attributes);
        if (record.id == 0)
            return;
        record.overrideRedirect = attributes.override_redirect == True;
        record.frameAbove = knownFrameAbove(w);
        record.argb = argb;
        if (isClickThroughOverlay(w))
            overlays.passClicks(record.id);
        if (argb)
        {
            presenter.setWindowVisual(record.id, windowVisual, windowDepth);
            // Nothing drawn yet: without compositing nothing of it shows.
            if (!overlays.composited())
            {
                overlays.shapeTo(record.id, PixelRegion());
                record.shapeKnown = true;
            }
        }
        XSetWMProtocols(display, record.id, &atoms.deleteWindow, 1);
        markXdndAware(display, record.id);
        XClassHint classHint{const_cast<char*>("tonewright"), const_cast<char*>("ToneWright")};
        XSetClassHint(display, record.id, &classHint);
        const long pid = long(getpid());
        XChangeProperty(display, record.id, atoms.pid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        windowsById[record.id] = w;
        records[w] = record;
        X11Cursors::defineOnNewWindow(record.id);
        setInputHint(w);
        setSizeHints(w);
        setTitle(w);
        setIcon(w);
        setOwnerHints(w);
        if (w->menuStrip > 0)
            setMenuStrip(w, records[w]);
    }

    void windowDisposed(WindowRef w) override
    {
        auto found = records.find(w);
        if (found == records.end())
            return;
        for (auto it = foreignViews.begin(); it != foreignViews.end();)
            it = it->second.owner == w ? foreignViews.erase(it) : std::next(it);
        presenter.forget(found->second.drawId(), live());
        if (live())
            inputMethod.forget(found->second.id);
        if (live() && !found->second.lost)
        {
            passFocusOn(w, found->second);
            XDestroyWindow(display, found->second.id);
        }
        windowsById.erase(found->second.id);
        if (found->second.content != 0)
            windowsById.erase(found->second.content);
        records.erase(found);
        // The server ends a grab with its window; another pop-up may want one.
        if (outsideClickWindow == w)
            outsideClickWindow = nullptr;
        updateOutsideClickGrab();
    }

    void windowChanged(WindowRef w, WindowChange change) override
    {
        Record* record = recordOf(w);
        if (record == nullptr || !live() || record->lost)
            return;
        switch (change)
        {
        case WindowChange::Visibility:
            if (w->visible && !w->collapsed)
            {
                setInputHint(w);  // the activation scope may have changed since
                // The window it belongs to is the one it now opens above.
                setOwnerHints(w);
                setUserTime(*record);
                keepTitleBarOnScreen(w, *record);
                XMapWindow(display, record->id);
                noteShown(*record);
                restack();
            }
            else if (!w->visible)
            {
                passFocusOn(w, *record);
                record->expectUnmap = record->mapped;
                XUnmapWindow(display, record->id);
                if (!record->overrideRedirect)
                {
                    XWithdrawWindow(display, record->id, screenNumber);
                }
            }
            break;
        case WindowChange::Bounds:
            if (!(w->content == record->known))
            {
                record->known = w->content;
                record->sizeAskedAgain = false;
                setSizeHints(w);
                placeServerWindows(w, *record);
            }
            break;
        case WindowChange::MenuStrip:
            setMenuStrip(w, *record);
            break;
        case WindowChange::Title:
            setTitle(w);
            break;
        case WindowChange::Icon:
            setIcon(w);
            break;
        case WindowChange::Order:
            restack();
            break;
        case WindowChange::Collapse:
            if (w->collapsed && record->mapped && !record->iconic)
            {
                record->iconic = true;
                XIconifyWindow(display, record->id, screenNumber);
            }
            else if (!w->collapsed && w->visible && (record->iconic || !record->mapped))
            {
                record->iconic = false;
                XMapWindow(display, record->id);
                noteShown(*record);
            }
            break;
        case WindowChange::Alpha: {
            const unsigned long opacity = (unsigned long)(double(w->alpha) * 0xFFFFFFFFu);
            XChangeProperty(display, record->id, atoms.opacity, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&opacity), 1);
            break;
        }
        case WindowChange::Modality:
            setOwnerHints(w);
            break;
        case WindowChange::Group:
            // A member's owner is the group's first document window: one that
            // joins may be it for the others.
            setOwnerHints(w);
            if (w->group != nullptr && w->group->classOfGroup == 0)
                for (WindowRef member : w->group->members)
                    if (member != w && member->valid)
                        if (const Record* other = recordOf(member); other != nullptr && !other->lost)
                            setOwnerHints(member);
            break;
        case WindowChange::Activation:
            if (w->active)
                ++activations;
            if (w->active && record->mapped && !record->overrideRedirect && focusId != record->id)
                askFocus(record->id);
            break;
        case WindowChange::OutsideClicks:
            updateOutsideClickGrab();
            break;
        case WindowChange::Purpose:
            setOwnerHints(w);
            setDecorationHints(w);
            // A window manager frames a window of the new type otherwise.
            record->frameAbove = knownFrameAbove(w);
            break;
        }
    }

    void foreignCodeReturned() override { takeBackErrorHandlers(); }

    // The content's own server window, made now when the window has none:
    // another program's window made in it stays below a strip that comes
    // later, where the strip's window (the window itself) would have it
    // cover the strip and the content's window cover it.
    uint64 embeddingHandle(WindowRef w) override
    {
        if (Record* record = recordOf(w); record != nullptr && live() && !record->lost)
            makeContentWindow(w, *record);
        return nativeHandle(w);
    }

    uint64 nativeHandle(WindowRef w) override
    {
        Record* record = recordOf(w);
        if (record == nullptr)
            return WindowBackend::nativeHandle(w);
        // The handle goes to other clients (a plug-in makes its window in
        // it): the server must know the window before they ask for it.
        if (record->handedOut != record->drawId() && live())
        {
            XSync(display, False);
            record->handedOut = record->drawId();
        }
        return uint64(record->drawId());
    }

    // A port whose pixels the server takes as they are draws into a shared
    // segment, which present() hands over without a copy.
    _cairo_surface* createPortSurface(WindowRef w, int32 width, int32 height) override
    {
        const Record* record = recordOf(w);
        // A port made outside the loop's drawing (a window drawn at once, or
        // drawn into directly) holds only what that drawing covers, and the
        // server's exposures are answered from it from now on: the views
        // draw the whole of it with the next pass. (The loop's own pass
        // draws a new port whole to begin with.)
        if (record != nullptr && !drawing && w->rootView != nullptr)
            setViewNeedsDisplay(w->rootView, true);
        if (record == nullptr || record->lost || !live() || !(directPixels || record->argb))
            return nullptr;
        return presenter.createSurface(record->drawId(), width, height);
    }

    void portWillDraw(WindowRef w) override
    {
        const Record* record = recordOf(w);
        if (record != nullptr && live())
            presenter.waitUntilRead(record->drawId());
    }

    void menuStripDrawn(WindowRef w) override
    {
        Record* record = recordOf(w);
        if (record != nullptr && live() && !record->lost)
            presentStrip(w, *record);
    }

    // Pointer and keys go to the menus while one is open.
    void grabInput(WindowRef w) override
    {
        if (!live())
            return;
        const Record* record = w != nullptr ? recordOf(w) : nullptr;
        if (record == nullptr || record->lost)
        {
            XUngrabPointer(display, CurrentTime);
            XUngrabKeyboard(display, CurrentTime);
            // A pop-up's grab returns once the menu is gone.
            menuGrab = false;
            outsideClickWindow = nullptr;
            updateOutsideClickGrab();
            XFlush(display);
            return;
        }
        menuGrab = true;
        XSync(display, False);  // the menu's window is mapped before it is grabbed
        XGrabPointer(display, record->id, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        XGrabKeyboard(display, record->id, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XFlush(display);
    }

    void foreignViewMoved(NativeView* view, const FloatRect& frame) override
    {
        const auto id = Window(getForeignHandle(view));
        if (!live() || foreignViews.count(id) == 0)
            return;
        XMoveResizeWindow(display, id, int(frame.x), int(frame.y), unsigned(std::max(1, int(frame.width))),
                          unsigned(std::max(1, int(frame.height))));
        XFlush(display);
    }

    ShortPoint globalMouse() override { return mouse; }
    uint16 buttonState() override { return buttons; }

    // --- For X11Windowing ---

    void sync()
    {
        if (!live())
            return;
        XSync(display, False);
        pollEvents();
        drawAndPresent();
        if (live())
            XSync(display, False);
        pollEvents();
    }

    // What the loop's wait does before it sleeps.
    void present()
    {
        if (!live())
            return;
        pollEvents();
        drawAndPresent();
        if (live())
            XFlush(display);
    }

    bool presentsThroughSharedMemory() const { return live() && presenter.usesSharedMemory(); }

    unsigned long idOf(WindowRef w)
    {
        const Record* record = recordOf(w);
        return record != nullptr ? record->id : 0;
    }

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
    } atoms;

    // A window manager that follows the desktop conventions names its check
    // window on the root, and the check window names itself.
    bool windowManagerRuns()
    {
        const long check = cardinalProperty(root, atoms.supportingCheck, XA_WINDOW);
        return check != 0 && cardinalProperty(Window(check), atoms.supportingCheck, XA_WINDOW) == check;
    }

    // The 32-bit values of a property of the type, at most `most` of them
    // (none without the property).
    std::vector<long> longsProperty(Window window, Atom property, Atom type, long most)
    {
        std::vector<long> values;
        Atom actual = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, most, False, type, &actual, &format, &count, &after,
                               &data) == Success &&
            data != nullptr && format == 32)
            values.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
        if (data != nullptr)
            XFree(data);
        return values;
    }

    // The first 32-bit value of a property of the type (0 without one).
    long cardinalProperty(Window window, Atom property, Atom type = XA_CARDINAL)
    {
        const std::vector<long> values = longsProperty(window, property, type, 1);
        return values.size() == 1 ? values[0] : 0;
    }

    // The top-level windows of every client: the window manager's list, or
    // the root's children where none runs.
    std::vector<Window> clientWindows()
    {
        const std::vector<long> listed = longsProperty(root, atoms.clientList, XA_WINDOW, 4096);
        const std::vector<Window> windows(listed.begin(), listed.end());
        return !windows.empty() ? windows : childrenOf(root);
    }

    // The window's children, bottom to top, and its parent (none, and 0,
    // when the server has no such window).
    std::vector<Window> childrenOf(Window window, Window* parent = nullptr)
    {
        std::vector<Window> found;
        Window rootOfTree = 0;
        Window parentOfWindow = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &rootOfTree, &parentOfWindow, &children, &count) && children != nullptr)
            found.assign(children, children + count);
        if (children != nullptr)
            XFree(children);
        if (parent != nullptr)
            *parent = parentOfWindow;
        return found;
    }

    // Asks the window manager to add (1) or remove (0) a state of a window.
    void sendNetWmState(Window window, long action, Atom state)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atoms.netState;
        event.xclient.format = 32;
        event.xclient.data.l[0] = action;
        event.xclient.data.l[1] = long(state);
        event.xclient.data.l[3] = 1;  // source: an application
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }

    // Adds or removes a state in the window's own list of states.
    void changeNetWmState(Window window, Atom state, bool present)
    {
        std::vector<long> states = longsProperty(window, atoms.netState, XA_ATOM, 64);
        std::erase(states, long(state));
        if (present)
            states.push_back(long(state));
        XChangeProperty(display, window, atoms.netState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
    }

    void internAtoms()
    {
        const char* names[] = {"WM_PROTOCOLS",
                               "WM_DELETE_WINDOW",
                               "_NET_WM_PING",
                               "_NET_WM_PID",
                               "_NET_WM_WINDOW_TYPE",
                               "_NET_WM_WINDOW_TYPE_NORMAL",
                               "_NET_WM_WINDOW_TYPE_UTILITY",
                               "_NET_WM_WINDOW_TYPE_DIALOG",
                               "_NET_WM_WINDOW_TYPE_SPLASH",
                               "_NET_WM_WINDOW_TYPE_TOOLTIP",
                               "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                               "_NET_WM_NAME",
                               "UTF8_STRING",
                               "_NET_WM_WINDOW_OPACITY",
                               "_NET_WORKAREA",
                               "WM_STATE",
                               "_NET_WM_STATE",
                               "_NET_WM_STATE_MODAL",
                               "_NET_WM_STATE_DEMANDS_ATTENTION",
                               "_NET_ACTIVE_WINDOW",
                               "_NET_CLIENT_LIST",
                               "_NET_SUPPORTING_WM_CHECK",
                               "_NET_FRAME_EXTENTS",
                               "_NET_WM_USER_TIME",
                               "_MOTIF_WM_HINTS"};
        Atom values[std::size(names)] = {};
        XInternAtoms(display, const_cast<char**>(names), int(std::size(names)), False, values);
        Atom* fields[] = {&atoms.protocols,   &atoms.deleteWindow, &atoms.ping,       &atoms.pid,
                          &atoms.windowType,  &atoms.typeNormal,   &atoms.typeUtility, &atoms.typeDialog,
                          &atoms.typeSplash,  &atoms.typeTooltip,  &atoms.typePopupMenu, &atoms.name,
                          &atoms.utf8,        &atoms.opacity,      &atoms.workArea,   &atoms.wmState,
                          &atoms.netState,    &atoms.stateModal,   &atoms.demandsAttention, &atoms.activeWindow,
                          &atoms.clientList,  &atoms.supportingCheck, &atoms.frameExtents, &atoms.userTime,
                          &atoms.motifHints};
        static_assert(std::size(fields) == std::size(names));
        for (size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = values[i];
    }

    // A modal window is a dialog whatever its class (a frameless one is of
    // the document class); a splash is a splash whatever its modality.
    Atom windowType(WindowRef w) const
    {
        if (w->purpose == WindowPurpose::Splash)
            return atoms.typeSplash;
        switch (w->windowClass)
        {
        case kUtilityWindowClass:
        case kFloatingWindowClass:
        case kToolbarWindowClass:
            return atoms.typeUtility;
        case kAlertWindowClass:
        case kMovableAlertWindowClass:
        case kModalWindowClass:
        case kMovableModalWindowClass:
        case kSheetWindowClass:
        case kSheetAlertWindowClass:
            return atoms.typeDialog;
        case kHelpWindowClass:
            return atoms.typeTooltip;
        case kSimpleWindowClass:
            return atoms.typePopupMenu;  // the menus and pop-ups
        default:
            return isModal(w) ? atoms.typeDialog : atoms.typeNormal;
        }
    }

    // The modifier bits that Alt and Super are bound to on this server.
    void readModifierMasks()
    {
        masks = {};
        XModifierKeymap* map = XGetModifierMapping(display);
        if (map == nullptr)
            return;
        bool foundAlt = false;
        bool foundSuper = false;
        for (int modifier = 3; modifier < 8; ++modifier)
            for (int k = 0; k < map->max_keypermod; ++k)
            {
                const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
                if (code == 0)
                    continue;
                const KeySym sym = XkbKeycodeToKeysym(display, code, 0, 0);
                if (!foundAlt && (sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L))
                {
                    masks.alt = 1u << modifier;
                    foundAlt = true;
                }
                if (!foundSuper && (sym == XK_Super_L || sym == XK_Super_R))
                {
                    masks.super = 1u << modifier;
                    foundSuper = true;
                }
            }
        XFreeModifiermap(map);
    }

    Record* recordOf(WindowRef w)
    {
        auto found = records.find(w);
        return found != records.end() ? &found->second : nullptr;
    }

    WindowRef windowOfId(Window id)
    {
        auto found = windowsById.find(id);
        return found != windowsById.end() && found->second->valid ? found->second : nullptr;
    }

    void setTitle(WindowRef w)
    {
        Record* record = recordOf(w);
        const std::string& title = w->title;
        XChangeProperty(display, record->id, atoms.name, atoms.utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
        // The old property carries the ASCII part for clients that read only it.
        std::string ascii;
        for (char c : title)
            ascii += (static_cast<unsigned char>(c) < 0x80) ? c : '?';
        XStoreName(display, record->id, ascii.c_str());
    }

    // _NET_WM_ICON: width, height, then the pixels as straight (not
    // premultiplied) ARGB words, one long each as Xlib hands format 32.
    void setIcon(WindowRef w)
    {
        Record* record = recordOf(w);
        const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
        std::vector<uint8_t> pixels;
        if (!w->icon || !w->icon->copyPixels(pixels))
        {
            XDeleteProperty(display, record->id, property);
            return;
        }
        std::vector<unsigned long> words;
        words.reserve(2 + pixels.size() / 4);
        words.push_back((unsigned long)w->icon->width());
        words.push_back((unsigned long)w->icon->height());
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        {
            const unsigned a = pixels[i];
            auto straight = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255u + a / 2) / a); };
            words.push_back((unsigned long)((a << 24) | (straight(pixels[i + 1]) << 16) |
                                            (straight(pixels[i + 2]) << 8) | straight(pixels[i + 3])));
        }
        XChangeProperty(display, record->id, property, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(words.data()), int(words.size()));
    }

    void setSizeHints(WindowRef w)
    {
        Record* record = recordOf(w);
        XSizeHints* hints = XAllocSizeHints();
        if (hints == nullptr)
            return;
        const int16 strip = record->strip;
        hints->flags = USPosition | PPosition | PWinGravity;
        hints->x = w->content.left;
        hints->y = serverTop(w, *record);
        hints->win_gravity = StaticGravity;  // positions are the content's, not the frame's
        if ((w->attributes & kWindowResizableAttribute) == 0)
        {
            hints->flags |= PMinSize | PMaxSize;
            hints->min_width = hints->max_width = std::max(1, w->content.width());
            hints->min_height = hints->max_height = std::max(1, w->content.height()) + strip;
        }
        XSetWMNormalHints(display, record->id, hints);
        XFree(hints);
    }

    // The hints that tie a window to the window it belongs to: its type,
    // the window it is transient for and its modal state. A window manager
    // keeps a transient window above its owner, lets it take the focus from
    // the owner and gives the focus back to the owner when it goes; it keeps
    // the modal state only of a window that names its owner.
    void setOwnerHints(WindowRef w)
    {
        Record* record = recordOf(w);
        const Atom type = windowType(w);
        XChangeProperty(display, record->id, atoms.windowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
        const Record* owner = ownerOf(w);
        record->owner = owner != nullptr ? owner->id : 0;
        if (owner != nullptr)
            XSetTransientForHint(display, record->id, owner->id);
        else
            XDeleteProperty(display, record->id, XInternAtom(display, "WM_TRANSIENT_FOR", False));
        // A window manager changes a mapped window's state on request; the
        // property is the state of an unmapped window. Other states in the
        // list (attention) stay.
        const bool modal = isModal(w);
        if (record->mapped && windowManagerRuns())
            sendNetWmState(record->id, modal ? 1 : 0, atoms.stateModal);
        else
            changeNetWmState(record->id, atoms.stateModal, modal);
    }

    // A splash also asks for no decorations, for window managers that frame
    // a window whatever its type; any other window leaves its decorations to
    // the window manager. The hints are five longs: flags
    // (bit 1: the decorations field counts), functions, decorations, input
    // mode and status.
    void setDecorationHints(WindowRef w)
    {
        Record* record = recordOf(w);
        if (w->purpose != WindowPurpose::Splash)
        {
            XDeleteProperty(display, record->id, atoms.motifHints);
            return;
        }
        const long hints[5] = {1L << 1, 0, 0, 0, 0};
        XChangeProperty(display, record->id, atoms.motifHints, atoms.motifHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(hints), 5);
    }

    // Whether the user answers the window before any other: a window run
    // modally, or one of the classes that are modal by nature.
    static bool isModal(WindowRef w)
    {
        switch (w->windowClass)
        {
        case kAlertWindowClass:
        case kMovableAlertWindowClass:
        case kModalWindowClass:
        case kMovableModalWindowClass:
            return true;
        default:
            return w->modality == WindowModality::AppModal || w->modality == WindowModality::WindowModal;
        }
    }

    // The managed window the window belongs to (null: none). A window-modal
    // window belongs to its parent, a member of a program-made group to the
    // group's first document window; any other window that stands in front
    // of the document windows (an alert, a dialog, a panel) to the nearest
    // shown window of ours behind it, the one it opens above.
    const Record* ownerOf(WindowRef w)
    {
        const auto managed = [this](WindowRef candidate) -> const Record* {
            const Record* found = recordOf(candidate);
            return found != nullptr && !found->lost && !found->overrideRedirect ? found : nullptr;
        };
        if (w->modalParent != nullptr)
            return managed(w->modalParent);
        if (w->group != nullptr && w->group->classOfGroup == 0)
        {
            for (WindowRef member : w->group->members)
                if (member != w && member->valid && member->windowClass == kDocumentWindowClass)
                    return managed(member);
            return nullptr;
        }
        if (windowLayer(w) >= kDocumentLayer)
            return nullptr;
        const std::vector<WindowRef> order = windowsFrontToBack();
        const auto at = std::find(order.begin(), order.end(), w);
        if (at == order.end())
            return nullptr;
        for (auto behind = std::next(at); behind != order.end(); ++behind)
            if (const Record* candidate = managed(*behind);
                candidate != nullptr && (*behind)->visible && !ownedBy(*candidate, recordOf(w)->id))
                return candidate;
        return nullptr;
    }

    // Whether the window's chain of owners leads to the one of that id.
    bool ownedBy(const Record& record, Window id)
    {
        const Record* at = &record;
        for (size_t steps = 0; at != nullptr && at->owner != 0 && steps < records.size(); ++steps)
        {
            if (at->owner == id)
                return true;
            WindowRef next = windowOfId(at->owner);
            at = next != nullptr ? recordOf(next) : nullptr;
        }
        return false;
    }

    // _NET_WM_USER_TIME: the time of the user's input that opened the window
    // (the latest key or button press), by which a window manager tells a
    // window the user asked for from one that would steal the focus. None
    // before any input: the manager decides alone.
    void setUserTime(const Record& record)
    {
        if (lastUserTime == 0)
            return;
        const long time = long(lastUserTime);
        XChangeProperty(display, record.id, atoms.userTime, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    }

    // The moment the window shows, in the order of the server's work: every
    // event carries the serial of the last of our requests the server had
    // carried out when it made the event, so a key whose serial is below
    // that of the map just asked for was pressed before the window showed.
    // Server times would not do: a key and a map often fall in one
    // millisecond.
    void noteShown(Record& record) { record.shownSerial = NextRequest(display) - 1; }

    // The window with the keyboard focus goes (hidden or disposed of): the
    // focus goes to the window now active or, without one, to the window it
    // belonged to or the front window of ours that takes it, which the
    // focus makes active; before the server would hand it to the root. A
    // window manager may do the same.
    void passFocusOn(WindowRef gone, const Record& record)
    {
        if (focusId != record.id && focusAsked != record.id)
            return;
        const auto takes = [this, gone](WindowRef w) {
            const Record* candidate = w != gone && w->valid && w->visible && takesFocus(w) ? recordOf(w) : nullptr;
            return candidate != nullptr && candidate->mapped && !candidate->lost && !candidate->overrideRedirect
                       ? candidate
                       : nullptr;
        };
        const std::vector<WindowRef> order = windowsFrontToBack();
        for (WindowRef w : order)
            if (const Record* next = w->active ? takes(w) : nullptr)
            {
                askFocus(next->id);
                return;
            }
        const Record* next = nullptr;
        if (WindowRef owner = record.owner != 0 ? windowOfId(record.owner) : nullptr)
            next = takes(owner);
        for (auto w = order.begin(); next == nullptr && w != order.end(); ++w)
            next = takes(*w);
        if (next != nullptr)
        {
            askFocus(next->id);
            focusHandedOn = next->id;
        }
    }

    // The server's stacking follows the layer's front-to-back order (in which
    // a layer-together group already stands as one block). Managed windows
    // are restacked among themselves, which a window manager receives as
    // requests it may grant; once a reparenting manager framed one of them
    // they are no siblings any more, and the front one is only asked to be
    // raised. A manager frames a window any time after it was mapped, before
    // we hear of it: which windows are still the root's children is read
    // with the server held, so that every window named as a sibling is one.
    // Unmanaged ones (overlays, help tags, pop-ups) we place ourselves.
    void restack()
    {
        const std::unordered_set<Window> topLevel = holdServer();
        std::vector<Window> managed;
        bool framed = false;
        for (WindowRef w : windowsFrontToBack())
            if (const Record* record = recordOf(w); record != nullptr && !record->lost && !record->overrideRedirect)
            {
                managed.push_back(record->id);
                framed = framed || !topLevel.contains(record->id);
            }
        if (framed)
        {
            // The front shown one, a window being shown included (not yet
            // mapped: raising the one behind it would put that over it).
            if (WindowRef front = frontManagedWindow())
                XRaiseWindow(display, recordOf(front)->id);
        }
        else if (managed.size() > 1)
            XRestackWindows(display, managed.data(), int(managed.size()));
        placeUnmanaged(topLevel);
        releaseServer();
    }

    void restackUnmanaged()
    {
        const bool placing = std::any_of(records.begin(), records.end(), [](const auto& entry) {
            return entry.second.overrideRedirect && !entry.second.lost;
        });
        if (!placing)
            return;
        placeUnmanaged(holdServer());
        releaseServer();
    }

    // No other client's request is handled until releaseServer(): the root's
    // children (answered) stay what they are while requests are made from
    // them.
    std::unordered_set<Window> holdServer()
    {
        XGrabServer(display);
        const std::vector<Window> children = childrenOf(root);
        return {children.begin(), children.end()};
    }

    void releaseServer()
    {
        XUngrabServer(display);
        XFlush(display);
    }

    // The window's ancestor that is a child of the root: a window manager's
    // frame round it, or the window itself (0 when the server has no such
    // window).
    Window topLevelAncestor(Window id)
    {
        for (Window top = id; top != 0;)
        {
            Window parent = 0;
            childrenOf(top, &parent);
            if (parent == root)
                return top;
            top = parent;
        }
        return 0;
    }

    // Each unmanaged window directly above the nearest window behind it in
    // the order (above that window's frame under a reparenting manager),
    // given the root's children with the server held. A help tag or pop-up
    // that no shown window of ours is in front of goes on top of the screen;
    // an overlay only ever stays with its host.
    void placeUnmanaged(const std::unordered_set<Window>& topLevel)
    {
        const std::vector<WindowRef> windows = windowsFrontToBack();
        for (size_t i = windows.size(); i-- > 0;)
        {
            const Record* record = recordOf(windows[i]);
            if (record == nullptr || record->lost || !record->overrideRedirect)
                continue;
            const auto front = windows.begin() + std::ptrdiff_t(i);
            if (!isClickThroughOverlay(windows[i]) &&
                std::none_of(windows.begin(), front, [](WindowRef w) { return w->visible; }))
            {
                XRaiseWindow(display, record->id);
                continue;
            }
            const Record* below = nullptr;
            for (size_t j = i + 1; j < windows.size() && below == nullptr; ++j)
                if (const Record* behind = recordOf(windows[j]); behind != nullptr && !behind->lost)
                    below = behind;
            if (below == nullptr)
                continue;
            // The frame we know of may have gone with the window's last
            // showing, and a new one may have come that we have not heard of.
            XWindowChanges changes{};
            changes.sibling = topLevel.contains(below->id)      ? below->id
                              : topLevel.contains(below->frame) ? below->frame
                                                                : topLevelAncestor(below->id);
            changes.stack_mode = Above;
            if (changes.sibling != 0)
                XConfigureWindow(display, record->id, CWSibling | CWStackMode, &changes);
        }
    }

    // WM_HINTS: whether the window manager may give the window the focus.
    void setInputHint(WindowRef w)
    {
        Record* record = recordOf(w);
        XWMHints* hints = XAllocWMHints();
        if (hints == nullptr)
            return;
        hints->flags = InputHint;
        hints->input = takesFocus(w) ? True : False;
        XSetWMHints(display, record->id, hints);
        XFree(hints);
    }

    // The top of the server window. A window manager puts its frame round
    // the window where the window stands (the gravity is static), the title
    // bar above it: a window placed nearer the top of the screen than the
    // frame reaches would have its title bar above the screen, out of the
    // user's reach. Such a window stands lower, its frame's top on the top
    // of the usable area; the server's notice of the place brings the
    // window's bounds along. Without a frame (no window manager, or not yet
    // known) the window stands where it was put. Until the manager frames a
    // window, the frame of the last window of its kind stands for its own.
    int32 serverTop(WindowRef w, const Record& record)
    {
        const int32 wanted = int32(w->content.top) - record.strip;
        if (record.frameAbove <= 0 || record.overrideRedirect)
            return wanted;
        // The usable area of the screen the window shares most columns with.
        const std::vector<ScreenInfo> all = screens();
        int32 usableTop = all.empty() ? 0 : all.front().usableBounds.top;
        int32 most = 0;
        for (const ScreenInfo& screen : all)
        {
            const int32 shared = std::min<int32>(w->content.right, screen.bounds.right) -
                                 std::max<int32>(w->content.left, screen.bounds.left);
            if (shared > most)
            {
                most = shared;
                usableTop = screen.usableBounds.top;
            }
        }
        return std::max(wanted, usableTop + record.frameAbove);
    }

    // The window goes lower where its title bar would leave the screen.
    void keepTitleBarOnScreen(WindowRef w, Record& record)
    {
        if (serverTop(w, record) == int32(w->content.top) - record.strip)
            return;
        setSizeHints(w);
        placeServerWindows(w, record);
    }

    // How far a window manager's frame reached above the latest window of
    // the window's type it framed (0: not known yet).
    int32 knownFrameAbove(WindowRef w) const
    {
        const auto known = frameAboveOfType.find(windowType(w));
        return known != frameAboveOfType.end() ? known->second : 0;
    }

    // A window manager said how far its frame reaches round one of our
    // windows (left, right, top, bottom).
    void onFrameExtents(Window id)
    {
        WindowRef w = windowOfId(id);
        Record* record = w != nullptr ? recordOf(w) : nullptr;
        if (record == nullptr || record->id != id || record->lost || record->overrideRedirect)
            return;
        const std::vector<long> extents = longsProperty(id, atoms.frameExtents, XA_CARDINAL, 4);
        record->frameAbove = extents.size() == 4 ? int32(std::clamp(extents[2], 0L, 4096L)) : 0;
        frameAboveOfType[windowType(w)] = record->frameAbove;
        keepTitleBarOnScreen(w, *record);
    }

    // --- The strip of menu titles ---

    // The server window holds the strip and, below it, the content.
    void placeServerWindows(WindowRef w, Record& record)
    {
        const unsigned width = unsigned(std::max(1, w->content.width()));
        const unsigned height = unsigned(std::max(1, w->content.height()));
        const int32 top = serverTop(w, record);
        record.configureSerial = NextRequest(display);
        // Enough for any burst of moves a window makes before the server
        // tells of the first. (Kept as the server will tell them: the
        // content below the strip, where the server window stands.)
        constexpr size_t kMostAsked = 16;
        if (record.asked.size() == kMostAsked)
            record.asked.erase(record.asked.begin());
        record.asked.push_back({clampShort(top + record.strip), w->content.left,
                                clampShort(top + record.strip + w->content.height()), w->content.right});
        XMoveResizeWindow(display, record.id, w->content.left, top, width, height + unsigned(record.strip));
        if (record.content != 0)
            XMoveResizeWindow(display, record.content, 0, record.strip, width, height);
    }

    // A window got or lost its strip: the content (with the windows other
    // programs made in it) is in a child window below the strip, so that
    // neither the content's size nor theirs changes.
    void setMenuStrip(WindowRef w, Record& record)
    {
        if (record.strip == w->menuStrip || record.argb)
            return;
        record.strip = w->menuStrip;
        record.sizeAskedAgain = false;
        if (record.strip > 0 && !makeContentWindow(w, record))
        {
            record.strip = 0;
            return;
        }
        setSizeHints(w);
        placeServerWindows(w, record);
        record.exposed = true;
        record.stripExposed = record.strip > 0;
    }

    // The content's own server window below the strip (at the top while
    // there is none); the windows other programs made in the window itself
    // move into it. False when the server made none.
    bool makeContentWindow(WindowRef w, Record& record)
    {
        if (record.content != 0)
            return true;
        if (record.argb)
            return false;
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = None;
        attributes.bit_gravity = NorthWestGravity;
        attributes.event_mask = ExposureMask | SubstructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                                PointerMotionMask | KeyPressMask | KeyReleaseMask;
        record.content = XCreateWindow(display, record.id, 0, record.strip, unsigned(std::max(1, w->content.width())),
                                       unsigned(std::max(1, w->content.height())), 0, CopyFromParent, InputOutput,
                                       nullptr, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
        if (record.content == 0)
            return false;
        windowsById[record.content] = w;
        presenter.moveTo(record.id, record.content);
        for (const auto& [child, foreign] : foreignViews)
            if (foreign.owner == w)
            {
                const FloatRect frame = getViewFrame(foreign.view);
                XReparentWindow(display, child, record.content, int(frame.x), int(frame.y));
            }
        XMapWindow(display, record.content);
        record.exposed = true;
        return true;
    }

    void presentStrip(WindowRef w, Record& record)
    {
        record.stripExposed = false;
        cairo_surface_t* surface = getMenuStripSurface(w);
        if (surface == nullptr || record.strip <= 0 || !record.mapped)
            return;
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int width = cairo_image_surface_get_width(surface);
        const int height = std::min<int>(cairo_image_surface_get_height(surface), record.strip);
        if (data != nullptr)
            presenter.put(record.id, gc, data, cairo_image_surface_get_stride(surface), width, height,
                          {0, 0, width, height});
    }

    // --- Overlays ---

    // Without compositing an overlay shows only its drawn pixels: its
    // bounding shape follows them after each presentation (sent only when it
    // changed). With compositing its pixels blend as they are.
    void shapeToDrawn(WindowRef w, Record& record)
    {
        if (!record.argb || overlays.composited())
            return;
        const PixelRegion drawn = getWindowOpaqueRegion(w);
        std::vector<IntRect> rectangles = drawn.rectangles();
        if (record.shapeKnown && rectangles == record.shape)
            return;
        overlays.shapeTo(record.id, drawn);
        record.shape = std::move(rectangles);
        record.shapeKnown = true;
    }

    // A compositing manager started or ended.
    void onCompositingChanged()
    {
        for (auto& [w, record] : records)
        {
            if (!record.argb || record.lost)
                continue;
            if (overlays.composited())
            {
                overlays.unshape(record.id);
                record.shapeKnown = false;
            }
            else
            {
                record.shapeKnown = false;
                if (w->valid && w->port.surface != nullptr)
                    shapeToDrawn(w, record);
                else
                {
                    overlays.shapeTo(record.id, PixelRegion());
                    record.shape.clear();
                    record.shapeKnown = true;
                }
            }
        }
    }

    // Another client destroyed one of our server windows: the record stays,
    // off screen; nothing is asked of that window again.
    bool onOwnWindowDestroyed(Window id)
    {
        WindowRef w = windowOfId(id);
        Record* record = w != nullptr ? recordOf(w) : nullptr;
        if (record == nullptr)
            return false;
        record->lost = true;
        record->mapped = false;
        for (auto it = foreignViews.begin(); it != foreignViews.end();)
            it = it->second.owner == w ? foreignViews.erase(it) : std::next(it);
        presenter.forget(id, true);
        windowsById.erase(id);
        if (focusId == id)
            focusId = 0;
        char text[96];
        std::snprintf(text, sizeof(text), "window 0x%lx was destroyed by another client", id);
        std::lock_guard<std::mutex> hold(gErrorLock);
        gProtocolError = text;
        return true;
    }

    // A window manager framed one of our windows (or let it go): overlays are
    // stacked against the frame, the window's top-level ancestor.
    void onReparent(const XReparentEvent& reparent)
    {
        WindowRef w = windowOfId(reparent.window);
        Record* record = w != nullptr ? recordOf(w) : nullptr;
        if (record == nullptr || reparent.event != reparent.window)
            return;
        const Window top = topLevelAncestor(reparent.window);
        record->frame = top == reparent.window ? 0 : top;
        // The manager restacks its frames on its own (a click that raises
        // one): the frame's configure events let overlays follow.
        if (record->frame != 0)
            XSelectInput(display, record->frame, StructureNotifyMask);
    }

    // --- Screens ---

    void readScreens()
    {
        std::vector<ScreenInfo> found;
        if (hasRandr)
        {
            int count = 0;
            XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
            for (int i = 0; monitors != nullptr && i < count; ++i)
            {
                const IntRect bounds{monitors[i].x, monitors[i].y, monitors[i].x + monitors[i].width,
                                     monitors[i].y + monitors[i].height};
                if (bounds.isEmpty())
                    continue;
                // The primary monitor is display 0.
                if (monitors[i].primary)
                    found.insert(found.begin(), {bounds, bounds});
                else
                    found.push_back({bounds, bounds});
            }
            if (monitors != nullptr)
                XRRFreeMonitors(monitors);
        }
        if (found.empty())
        {
            const IntRect bounds{0, 0, DisplayWidth(display, screenNumber), DisplayHeight(display, screenNumber)};
            found.push_back({bounds, bounds});
        }
        // The desktop's work area leaves out panels and docks.
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, root, atoms.workArea, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr && format == 32 && count >= 4)
        {
            const long* area = reinterpret_cast<const long*>(data);
            const IntRect work{int32(area[0]), int32(area[1]), int32(area[0] + area[2]), int32(area[1] + area[3])};
            for (ScreenInfo& screen : found)
            {
                const IntRect usable = screen.bounds.intersection(work);
                if (!usable.isEmpty())
                    screen.usableBounds = usable;
            }
        }
        if (data != nullptr)
            XFree(data);
        lastScreens = found;
        screensValid = true;
    }

    // --- Drawing ---

    void drawAndPresent()
    {
        if (drawing || !live())
            return;
        drawing = true;
        const std::vector<WindowRef> windows = windowsFrontToBack();
        for (WindowRef w : windows)
        {
            if (!w->valid || !w->visible)
                continue;
            retainWindow(w);
            const int32 begunBefore = w->port.begunContexts;
            IntRect changed;
            // A window without pixels yet is drawn whole: the new buffer
            // starts transparent (black on the server), and once it exists
            // the server's exposures are answered from it rather than by
            // the views. Views only dirty what they changed or uncovered,
            // so a pass that drew just those would leave the rest of the
            // buffer black for good.
            if (w->rootView != nullptr && w->port.surface == nullptr &&
                windowPortCanHold(w->content.width(), w->content.height()))
                setViewNeedsDisplay(w->rootView, true);
            if (w->rootView != nullptr && hasDirtyViews(w->rootView))
            {
                changed = dirtyArea(w);
                renderView(w->rootView);
            }
            if (w->valid)
                present(w, begunBefore, changed);
            if (Record* record = w->valid ? recordOf(w) : nullptr; record != nullptr && record->stripExposed)
                presentStrip(w, *record);
            releaseWindow(w);
        }
        drawing = false;
    }

    // The bounds of what the next render pass draws, in port pixels: the
    // union of every shown view's dirty area (a view draws its subviews only
    // inside its own), measured from the content view's origin, which is the
    // port's.
    static IntRect dirtyArea(WindowRef w)
    {
        IntRect area;
        auto unite = [&area](const IntRect& more) {
            if (more.isEmpty())
                return;
            area = area.isEmpty() ? more
                                  : IntRect{std::min(area.left, more.left), std::min(area.top, more.top),
                                            std::max(area.right, more.right), std::max(area.bottom, more.bottom)};
        };
        auto walk = [&unite](auto& self, const NativeView* view, int32 h, int32 v) -> void {
            if (!view->visible)
                return;
            if (!view->dirty.isEmpty())
            {
                IntRect own = view->dirty.bounds().intersection(
                    {0, 0, int32(std::ceil(view->frame.width)), int32(std::ceil(view->frame.height))});
                unite({own.left + h, own.top + v, own.right + h, own.bottom + v});
            }
            for (const NativeView* sub : view->subviews)
                self(self, sub, h + int32(std::floor(sub->frame.x)), v + int32(std::floor(sub->frame.y)));
        };
        const NativeView* content = w->contentView;
        const int32 h = content != nullptr ? -int32(std::floor(content->frame.x)) : 0;
        const int32 v = content != nullptr ? -int32(std::floor(content->frame.y)) : 0;
        walk(walk, w->rootView, h, v);
        return area;
    }

    // Shows the window's pixel buffer in its server window when something
    // drew into it since the last time or the server lost the contents: only
    // what the render pass drew (`changed`), unless the server lost the
    // contents or something drew outside a render pass (the port's count of
    // contexts moved since the last present before the pass began), when it
    // is all of it. The buffer is a Cairo image surface: native-endian
    // 0xAARRGGBB words, which is what a 24-bit true-colour visual takes as it
    // is; with MIT-SHM it lives in a segment the server reads it from
    // (createPortSurface), so presenting sends one request and copies nothing.
    void present(WindowRef w, int32 begunBefore, IntRect changed)
    {
        Record* record = recordOf(w);
        if (record == nullptr || !record->mapped || !live())
            return;
        const WindowPortPixels& port = w->port;
        if (record->presentedContexts == port.begunContexts && !record->exposed)
            return;
        cairo_surface_t* surface = getWindowSurface(w);
        if (port.openContexts > 0 || surface == nullptr || port.width != w->content.width() ||
            port.height != w->content.height())
            return;
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        if (data == nullptr)
            return;
        const IntRect whole{0, 0, port.width, port.height};
        const IntRect area = record->exposed || record->presentedContexts != begunBefore ? whole : changed;
        record->presentedContexts = port.begunContexts;
        record->exposed = false;
        if (directPixels || record->argb)
        {
            presenter.put(record->drawId(), record->argb ? overlays.argbContext(record->id) : gc, data, stride,
                          port.width, port.height, area);
            shapeToDrawn(w, *record);
            return;
        }
        XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(port.width),
                                     unsigned(port.height), 32, stride);
        if (image == nullptr)
            return;
        // Another visual: pixel by pixel through Xlib's conversion, all of it.
        std::vector<uint8> converted(size_t(stride) * size_t(port.height));
        image->data = reinterpret_cast<char*>(converted.data());
        for (int32 y = 0; y < port.height; ++y)
        {
            const auto* row = reinterpret_cast<const uint32*>(data + size_t(y) * size_t(stride));
            for (int32 x = 0; x < port.width; ++x)
            {
                XColor color{};
                color.red = uint16(((row[x] >> 16) & 0xFF) * 257);
                color.green = uint16(((row[x] >> 8) & 0xFF) * 257);
                color.blue = uint16((row[x] & 0xFF) * 257);
                XPutPixel(image, x, y, pixelOf(color));
            }
        }
        XPutImage(display, record->drawId(), gc, image, 0, 0, 0, 0, unsigned(port.width), unsigned(port.height));
        image->data = nullptr;  // the copy owns the bytes
        XDestroyImage(image);
    }

    unsigned long pixelOf(const XColor& color)
    {
        auto scale = [](uint16 value, unsigned long mask) {
            if (mask == 0)
                return 0ul;
            int shift = 0;
            while (((mask >> shift) & 1) == 0)
                ++shift;
            const unsigned long top = mask >> shift;
            return ((unsigned long)(value) * top / 0xFFFF) << shift;
        };
        return scale(color.red, visual->red_mask) | scale(color.green, visual->green_mask) |
               scale(color.blue, visual->blue_mask);
    }

    // --- Input and window events ---

    void handle(XEvent& event)
    {
        if (presenter.handleEvent(event))
            return;
        if (overlays.handleEvent(event))
        {
            onCompositingChanged();
            return;
        }
        if (handleX11ClipboardEvent(display, event))
            return;
        if (handleX11DragEvent(display, event))
            return;
        if (hasRandr && event.type == randrEventBase + RRScreenChangeNotify)
        {
            XRRUpdateConfiguration(&event);
            screensValid = false;
            postDisplayConfigurationChanged();
            return;
        }
        switch (event.type)
        {
        case Expose:
            onExpose(event.xexpose);
            break;
        case ConfigureNotify:
            onConfigure(event.xconfigure);
            break;
        case CreateNotify:
            onChildCreated(event.xcreatewindow);
            break;
        case DestroyNotify:
            if (!onOwnWindowDestroyed(event.xdestroywindow.window))
                forgetForeign(event.xdestroywindow.window);
            break;
        case ReparentNotify:
            onReparent(event.xreparent);
            onForeignReparented(event.xreparent);
            break;
        case MapNotify:
            onMap(event.xmap.window, true);
            break;
        case UnmapNotify:
            onMap(event.xunmap.window, false);
            break;
        case ButtonPress:
        case ButtonRelease:
            onButton(event.xbutton);
            break;
        case MotionNotify:
            onMotion(event.xmotion);
            break;
        case KeyPress:
        case KeyRelease:
            onKey(event.xkey);
            break;
        case FocusIn:
            onFocus(event.xfocus, true);
            break;
        case FocusOut:
            onFocus(event.xfocus, false);
            break;
        case ClientMessage:
            onClientMessage(event.xclient);
            break;
        case PropertyNotify:
            if (event.xproperty.window == root && event.xproperty.atom == atoms.workArea)
                screensValid = false;
            else if (event.xproperty.atom == atoms.frameExtents)
                onFrameExtents(event.xproperty.window);
            break;
        case MappingNotify:
            if (event.xmapping.request == MappingModifier || event.xmapping.request == MappingKeyboard)
            {
                XRefreshKeyboardMapping(&event.xmapping);
                readModifierMasks();
            }
            break;
        default:
            break;
        }
    }

    void onExpose(const XExposeEvent& expose)
    {
        WindowRef w = windowOfId(expose.window);
        Record* record = w != nullptr ? recordOf(w) : nullptr;
        if (record == nullptr)
            return;
        if (record->content != 0 && expose.window == record->id)
        {
            record->stripExposed = true;  // the strip above the content window
            return;
        }
        const WindowPortPixels& port = w->port;
        if (port.surface != nullptr && port.width == w->content.width() && port.height == w->content.height())
        {
            record->exposed = true;  // the buffer still holds it: presented again
            return;
        }
        // No pixels of this size yet: the views draw the area.
        if (w->contentView != nullptr)
            setViewNeedsDisplayInRect(w->contentView,
                                      {float(expose.x), float(expose.y), float(expose.width), float(expose.height)},
                                      true);
    }

    void onConfigure(const XConfigureEvent& configure)
    {
        if (configure.event == configure.window && windowOfId(configure.window) == nullptr)
        {
            // A window manager's frame around one of ours moved in the stack.
            for (const auto& [w, record] : records)
                if (record.frame == configure.window && !record.lost)
                {
                    restackUnmanaged();
                    break;
                }
            return;
        }
        if (configure.event != configure.window)
        {
            // A child inside one of our windows: a foreign view follows it
            // (a notice older than what the view was read from is history).
            auto found = foreignViews.find(configure.window);
            if (found != foreignViews.end() && configure.serial >= found->second.placedSerial)
            {
                FloatRect frame = getViewFrame(found->second.view);
                frame.x = float(configure.x);
                frame.y = float(configure.y);
                frame.width = float(configure.width);
                frame.height = float(configure.height);
                setViewFrame(found->second.view, frame);
            }
            return;
        }
        WindowRef w = windowOfId(configure.window);
        Record* record = w != nullptr ? recordOf(w) : nullptr;
        if (record == nullptr)
            return;
        // A notice the server sent before it handled our latest move or
        // resize tells of bounds we have replaced since: taken for the
        // user's, it would undo ours (and a window shown in between would
        // be drawn at a size nobody asked for). The notice of our own
        // request follows.
        if (configure.serial < record->configureSerial)
            return;
        int x = configure.x;
        int y = configure.y;
        // The server's own notice tells the position in the parent: on the
        // screen while the window stands at the top level, in a reparenting
        // window manager's frame once it is in one (a notice from before the
        // frame came, handled after, still tells the screen's).
        if (!configure.send_event && !record->overrideRedirect && record->frame != 0)
        {
            Window child = 0;
            XTranslateCoordinates(display, configure.window, root, 0, 0, &x, &y, &child);
        }
        // The content lies below the strip of menu titles.
        const ShortRect now{clampShort(y + record->strip), clampShort(x), clampShort(y + configure.height),
                            clampShort(x + configure.width)};
        // The notice of a place we asked for before the latest is old news,
        // which would take the window back there. One the latest asks for
        // too is not: a window asked to the same place twice may be told of
        // it only once (the second ask, to where it stands, can go
        // unanswered, or its notice leave before the server has the ask).
        if (const auto echo = std::find(record->asked.begin(), record->asked.end(), now); echo != record->asked.end())
        {
            const bool latest = now == record->asked.back();
            record->asked.erase(record->asked.begin(), std::next(echo));
            if (!latest)
                return;
        }
        if (now == record->known)
            return;
        record->known = now;
        if (now == w->content)
            return;
        // The user moved or resized the window: the same click events the
        // headless backend posts, carrying the new bounds.
        const bool resized = now.width() != w->content.width() || now.height() != w->content.height();
        // A window the user cannot resize keeps the size the program gave
        // it: a window manager that changed it anyway (a race between its
        // taking the window and our latest size and hints) is asked once
        // for that size again.
        if (resized && (w->attributes & kWindowResizableAttribute) == 0 && !record->sizeAskedAgain)
        {
            record->sizeAskedAgain = true;
            record->known = w->content;
            placeServerWindows(w, *record);
            return;
        }
        EventRef change =
            PlatformEvent::create(kEventClassWindow, resized ? kEventWindowClickResizeRgn : kEventWindowClickDragRgn);
        change->set(kEventParamDirectObject, typeWindowRef, w);
        change->set(kEventParamUserBounds, typeQDRectangle, now);
        post(change);
    }

    void onChildCreated(const XCreateWindowEvent& created)
    {
        if (WindowRef w = windowOfId(created.parent); w != nullptr)
            adoptForeign(w, created.window, created.parent);
    }

    // Another program's window moved: into one of ours (a plug-in's editor
    // made elsewhere and placed in the window it was handed, or moved up to
    // the window itself) or out of ours.
    void onForeignReparented(const XReparentEvent& reparent)
    {
        if (windowsById.count(reparent.window) != 0)
            return;  // one of ours (the window manager framing it)
        WindowRef w = windowOfId(reparent.parent);
        if (w == nullptr)
            forgetForeign(reparent.window);
        // Each of the two parents hears of it: the new one's notice is enough.
        else if (reparent.event == reparent.parent)
            adoptForeign(w, reparent.window, reparent.parent);
    }

    // Another program's window in one of ours becomes a foreign view of the
    // content; one known already stays the view it is. The view takes the
    // window's place and size as the server has them now: its maker may
    // have resized it since it was made (a toolkit makes a small window and
    // then gives it its size), and the notices of that are older than what
    // the view starts from.
    void adoptForeign(WindowRef w, Window child, Window parentId)
    {
        Record* record = recordOf(w);
        if (record == nullptr || windowsById.count(child) != 0)
            return;
        const unsigned long asked = NextRequest(display);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, child, &attributes))
            return;  // gone again
        const FloatRect frame{float(attributes.x), float(attributes.y), float(attributes.width),
                              float(attributes.height)};
        // In the window itself while the content has a window of its own
        // (the window's maker was given the window before the content moved
        // below the strip, or it moved its window up there): it joins the
        // content, whose window would otherwise cover it while it covers the
        // strip. It keeps its place, counted from the content's top.
        if (record->content != 0 && parentId == record->id)
            XReparentWindow(display, child, record->content, attributes.x, attributes.y);
        if (auto known = foreignViews.find(child); known != foreignViews.end() && known->second.owner != w)
            forgetForeign(child);  // moved over from another window of ours
        if (auto known = foreignViews.find(child); known != foreignViews.end())
        {
            known->second.placedSerial = asked;
            setViewFrame(known->second.view, frame);
            return;
        }
        NativeView* parent = w->contentView != nullptr ? w->contentView : w->rootView;
        if (parent == nullptr)
            return;
        // The wheel over the other program's window is ours to pass on (a
        // plug-in's editor gets it as its host's wheel command): the server
        // would hand it to that window's own client.
        // So are the command keys (Control held): the other program's window
        // may take the keyboard itself, and then the keys the menus answer
        // would never reach us. Ours go to the window's keyboard handler,
        // which offers them to the plug-in first.
        if (!record->takesWheel)
        {
            for (unsigned int button = 4; button <= 7; ++button)
                XGrabButton(display, button, AnyModifier, record->id, True, ButtonPressMask | ButtonReleaseMask,
                            GrabModeAsync, GrabModeAsync, None, None);
            for (unsigned int modifiers = 0; modifiers <= 0xFF; ++modifiers)
                if ((modifiers & ControlMask) != 0)
                    XGrabKey(display, AnyKey, modifiers, record->id, False, GrabModeAsync, GrabModeAsync);
            record->takesWheel = true;
        }
        NativeView* view = createForeignView(uint64(child), frame);
        // Known before it joins: whoever hears of it may place it at once.
        foreignViews[child] = {w, view, asked};
        addSubview(parent, view);
        releaseView(view);  // the parent holds it
    }

    void forgetForeign(Window id)
    {
        auto found = foreignViews.find(id);
        if (found == foreignViews.end())
            return;
        NativeView* view = found->second.view;
        foreignViews.erase(found);
        removeFromSuperview(view);
    }

    void onMap(Window id, bool mapped)
    {
        WindowRef w = windowOfId(id);
        Record* record = w != nullptr ? recordOf(w) : nullptr;
        if (record == nullptr || id != record->id)
            return;  // none of ours, or the content window below a strip
        record->mapped = mapped;
        if (w == outsideClickWindow && !mapped)
            outsideClickWindow = nullptr;  // the server ended the grab with the map
        // A window shown for outside clicks is grabbed for once it is viewable.
        updateOutsideClickGrab();
        if (mapped)
        {
            record->exposed = true;
            if (record->iconic || w->collapsed)
            {
                // The window manager restored it.
                record->iconic = false;
                if (w->collapsed)
                    postWindowClick(w, kEventWindowClickCollapseRgn);
            }
            // The front document-layer window (or the active one, or a
            // dialog or panel opened in front of every other) takes the
            // keyboard once it shows; a window manager may decide otherwise.
            const bool front = w == frontManagedWindow();
            if ((w->active || front || w == frontNonFloatingWindow()) && !record->overrideRedirect &&
                takesFocus(w) && focusId != record->id)
                askFocus(record->id);
            // A window manager stacks a window as it frames it, maybe below
            // the one it found focused: the front one is raised again.
            if (front && record->frame != 0)
                restack();
            return;
        }
        if (record->expectUnmap)
        {
            record->expectUnmap = false;
            return;
        }
        // Unmapped by someone else while shown: the window manager iconified it.
        if (w->visible && !w->collapsed)
        {
            record->iconic = true;
            postWindowClick(w, kEventWindowClickCollapseRgn);
        }
    }

    // The front shown window of ours that a window manager manages (null:
    // none): the one it should show above the others.
    WindowRef frontManagedWindow()
    {
        for (WindowRef w : windowsFrontToBack())
            if (const Record* record = recordOf(w);
                record != nullptr && w->visible && !w->collapsed && !record->lost && !record->overrideRedirect)
                return w;
        return nullptr;
    }

    // The pointer is grabbed for a shown window that takes outside clicks
    // (a pop-up), so that a click on no window of ours still reaches it. Our
    // own windows keep their events (owner events); a menu's grab comes first.
    void updateOutsideClickGrab()
    {
        if (!live() || menuGrab)
            return;
        WindowRef wanted = nullptr;
        for (auto& [w, record] : records)
            if (w->valid && w->visible && w->takesOutsideClicks && record.mapped && !record.lost)
            {
                wanted = w;
                if (w == outsideClickWindow)
                    break;
            }
        if (wanted == outsideClickWindow)
            return;
        if (wanted == nullptr)
        {
            outsideClickWindow = nullptr;
            XUngrabPointer(display, CurrentTime);
            XFlush(display);
            return;
        }
        const int result =
            XGrabPointer(display, records[wanted].id, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        outsideClickWindow = result == GrabSuccess ? wanted : nullptr;
        XFlush(display);
    }

    // The top-level server window of one of ours (a key may be reported on
    // the content window below a menu strip); the window itself otherwise.
    Window topLevelOf(Window id)
    {
        WindowRef w = windowOfId(id);
        const Record* record = w != nullptr ? recordOf(w) : nullptr;
        return record != nullptr ? record->id : id;
    }

    // The input method sees every event first: a key it takes belongs to a
    // sequence it composes (a dead key, a compose key), and so does that
    // key's release.
    bool takenByInputMethod(XEvent& event)
    {
        if (!inputMethod.isOpen())
            return false;
        const bool keyEvent = event.type == KeyPress || event.type == KeyRelease;
        const Window window = keyEvent ? topLevelOf(event.xany.window) : event.xany.window;
        if (!inputMethod.filter(event, window))
            return false;
        if (event.type == KeyPress && event.xkey.keycode != 0)
            takenKeys.insert(event.xkey.keycode);
        return true;
    }

    // Characters the input method committed on their own (the end of a
    // compose sequence): a key down and up each, with no key of their own.
    // Those outside Mac Roman, and control characters, are refused.
    void postCommittedText(const std::u32string& text, uint32 modifiers, unsigned long typedAt)
    {
        for (const char32_t c : text)
        {
            const char character = c >= 0x20 && c != 0x7F ? x11keys::macRomanCharacter(c) : 0;
            if (character == 0)
                continue;
            for (const EventKind kind : {kEventRawKeyDown, kEventRawKeyUp})
            {
                EventRef event = PlatformEvent::create(kEventClassKeyboard, kind);
                event->set(kEventParamKeyCode, typeUInt32, x11keys::kUnknownMacKey);
                event->set(kEventParamKeyMacCharCodes, typeChar, character);
                event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
                event->set(kEventParamKeyDownSerial, typeUInt32, uint32(typedAt));
                post(event);
            }
        }
    }

    void postWindowClick(WindowRef w, EventKind kind)
    {
        EventRef click = PlatformEvent::create(kEventClassWindow, kind);
        click->set(kEventParamDirectObject, typeWindowRef, w);
        post(click);
    }

    void onButton(const XButtonEvent& button)
    {
        mouse = {clampShort(button.y_root), clampShort(button.x_root)};
        const uint32 modifiers = x11keys::macModifiers(button.state, masks);
        if (button.button >= 4 && button.button <= 7)
        {
            if (button.type != ButtonPress)
                return;
            // 4 and 5 scroll up and down, 6 and 7 left and right.
            const uint16 axis = button.button <= 5 ? kEventMouseWheelAxisY : kEventMouseWheelAxisX;
            const int32 delta = (button.button == 4 || button.button == 6) ? 1 : -1;
            EventRef wheel = PlatformEvent::create(kEventClassMouse, kEventMouseWheelMoved);
            wheel->set(kEventParamMouseLocation, typeHIPoint, toFloat(mouse));
            wheel->set(kEventParamMouseWheelAxis, typeMouseWheelAxis, axis);
            wheel->set(kEventParamMouseWheelDelta, typeSInt32, delta);
            wheel->set(kEventParamKeyModifiers, typeUInt32, modifiers);
            post(wheel);
            return;
        }
        // X numbers the middle button 2 and the right one 3.
        uint16 macButton = uint16(button.button);
        if (button.button == 2)
            macButton = kEventMouseButtonTertiary;
        else if (button.button == 3)
            macButton = kEventMouseButtonSecondary;
        else if (button.button >= 8)
            macButton = uint16(button.button - 4);
        const uint16 bit = macButton >= 1 && macButton <= 16 ? uint16(1u << (macButton - 1)) : 0;
        const bool down = button.type == ButtonPress;
        uint32 clicks = 1;
        if (down)
        {
            lastUserTime = button.time;
            buttons |= bit;
            const Time interval = Time(getDoubleClickTime()) * 1000 / 60;
            if (macButton == lastClickButton && button.time - lastClickTime <= interval &&
                std::abs(button.x_root - lastClickX) <= 4 && std::abs(button.y_root - lastClickY) <= 4)
                clicks = ++clickCount;
            else
                clickCount = 1;
            lastClickButton = macButton;
            lastClickTime = button.time;
            lastClickX = button.x_root;
            lastClickY = button.y_root;
        }
        else
        {
            buttons &= uint16(~bit);
            clicks = clickCount;
        }
        EventRef event = PlatformEvent::create(kEventClassMouse, down ? kEventMouseDown : kEventMouseUp);
        event->set(kEventParamMouseLocation, typeHIPoint, toFloat(mouse));
        event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
        event->set(kEventParamMouseButton, typeMouseButton, macButton);
        event->set(kEventParamClickCount, typeUInt32, clicks);
        post(event);
    }

    void onMotion(const XMotionEvent& motion)
    {
        mouse = {clampShort(motion.y_root), clampShort(motion.x_root)};
        EventRef event = PlatformEvent::create(kEventClassMouse, buttons != 0 ? kEventMouseDragged : kEventMouseMoved);
        event->set(kEventParamMouseLocation, typeHIPoint, toFloat(mouse));
        event->set(kEventParamKeyModifiers, typeUInt32, x11keys::macModifiers(motion.state, masks));
        post(event);
    }

    void onKey(XKeyEvent& key)
    {
        const bool press = key.type == KeyPress;
        if (press && key.time != CurrentTime)
            lastUserTime = key.time;
        // The release of a key the input method took, or whose character
        // was refused, is not ours either.
        if (!press && (key.keycode == 0 || takenKeys.erase(key.keycode) > 0))
            return;
        // A method server hands back the keys it does not use: such a press
        // is ours after all.
        if (press)
            takenKeys.erase(key.keycode);
        if (!press && !detectableRepeat && XEventsQueued(display, QueuedAfterReading) > 0)
        {
            // Without detectable repeat a held key sends release and press
            // pairs with one time stamp: the release is dropped.
            XEvent next;
            XPeekEvent(display, &next);
            if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time)
                return;
        }
        const KeySym base = XkbKeycodeToKeysym(display, KeyCode(key.keycode), 0, 0);
        KeySym macKeySym = base;
        const KeySym shifted = XkbKeycodeToKeysym(display, KeyCode(key.keycode), 0, 1);
        if (shifted >= XK_KP_Space && shifted <= XK_KP_9)
            macKeySym = shifted;  // the keypad's own key rather than its navigation meaning
        const uint32 macKey = x11keys::macKeyCode(macKeySym);

        if (const unsigned int bit = x11keys::modifierMaskOfKey(base, masks); bit != 0)
        {
            unsigned int state = key.state;
            if (bit == LockMask)
                state = press ? (state ^ LockMask) : state;
            else
                state = press ? (state | bit) : (state & ~bit);
            EventRef changed = PlatformEvent::create(kEventClassKeyboard, kEventRawKeyModifiersChanged);
            changed->set(kEventParamKeyModifiers, typeUInt32, x11keys::macModifiers(state, masks));
            post(changed);
            return;
        }

        const uint32 modifiers = x11keys::macModifiers(key.state, masks);
        // Typed text comes through the input method, with shift and lock
        // alone: with Control, Alt or Super the key is a command, named by its
        // plain character below.
        char typed = 0;
        if (press && (key.state & (ControlMask | masks.alt | masks.super)) == 0)
        {
            std::string utf8;
            KeySym symbol = NoSymbol;
            std::u32string text;
            if (inputMethod.lookup(key, topLevelOf(key.window), utf8, symbol) && decodeUtf8(utf8.c_str(), text) &&
                !text.empty())
            {
                if (key.keycode == 0 || text.size() > 1)
                {
                    // Text of the method's own rather than of this key.
                    postCommittedText(text, modifiers, key.serial);
                    if (key.keycode != 0)
                        takenKeys.insert(key.keycode);
                    return;
                }
                if (text[0] >= 0x20 && text[0] != 0x7F)
                {
                    typed = x11keys::macRomanCharacter(text[0]);
                    if (typed == 0)
                    {
                        // A character the framework's encoding cannot hold:
                        // refused, as the edit field refuses it.
                        takenKeys.insert(key.keycode);
                        return;
                    }
                }
            }
            else if (key.keycode == 0)
                return;
        }
        else if (key.keycode == 0)
            return;

        EventKind kind = kEventRawKeyUp;
        unsigned long downAt = key.serial;  // a release of a key held since before a focus change: its own
        if (press)
        {
            const auto [held, first] = keysDown.try_emplace(key.keycode, key.serial);
            kind = first ? kEventRawKeyDown : kEventRawKeyRepeat;
            downAt = held->second;
        }
        else if (auto held = keysDown.find(key.keycode); held != keysDown.end())
        {
            downAt = held->second;
            keysDown.erase(held);
        }

        // Otherwise the character comes from shift and lock alone: Control
        // is the command key, and a command key gives the plain character.
        char character = typed;
        if (character == 0)
        {
            XKeyEvent plain = key;
            plain.state &= ~(ControlMask | masks.alt | masks.super);
            KeySym withShift = 0;
            char latin[8] = {};
            XLookupString(&plain, latin, int(sizeof(latin)), &withShift, nullptr);
            if (withShift == NoSymbol)
                withShift = base;
            character = x11keys::macCharCode(withShift, macKey, modifiers);
        }

        EventRef event = PlatformEvent::create(kEventClassKeyboard, kind);
        event->set(kEventParamKeyCode, typeUInt32, macKey);
        event->set(kEventParamKeyMacCharCodes, typeChar, character);
        event->set(kEventParamKeyModifiers, typeUInt32, modifiers);
        event->set(kEventParamKeyDownSerial, typeUInt32, uint32(downAt));
        post(event);
    }

    void onFocus(const XFocusChangeEvent& focus, bool in)
    {
        if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab || focus.detail == NotifyPointer ||
            focus.detail == NotifyInferior)
            return;
        WindowRef w = windowOfId(focus.window);
        if (w == nullptr)
            return;
        inputMethod.focusChanged(topLevelOf(focus.window), in);
        if (in)
        {
            focusId = focus.window;
            // A focus change from before our latest request is old news:
            // the server gives the keyboard on to the window we asked for.
            if (focusAsked != 0 && focus.serial < focusAskedSerial)
                return;
            // The focus we asked for arrives after the program made another
            // window active (a window shown, then an alert over it before the
            // server answered): old news too, which must not bring the first
            // window back over the one now active. The keyboard goes on to
            // that one (once it is mapped, its map asks for it). A window
            // that takes the keyboard without being made active (a panel in
            // front of the document windows) keeps what it asked for while
            // no window was made active since.
            const bool ours = focusAsked != 0 && focusAsked == focus.window;
            const bool overtaken = activations != focusAskedActivations;
            // The focus handed on from a window that went: the window that
            // has it becomes the active one, unless the program made another
            // one active since (an alert shown right after a dialog closed).
            const bool handedOn =
                ours && focusHandedOn == focus.window && std::none_of(records.begin(), records.end(), [w](const auto& entry) {
                    const WindowRef other = entry.first;
                    return other != w && other->valid && other->active && !entry.second.overrideRedirect &&
                           takesFocus(other);
                });
            focusAsked = 0;
            focusHandedOn = 0;
            if (ours && !w->active && !handedOn && overtaken)
            {
                for (auto& [other, record] : records)
                    if (other->active && other->valid && record.mapped && !record.lost && !record.overrideRedirect &&
                        takesFocus(other))
                        askFocus(record.id);
                return;
            }
            if (!w->active && (w->attributes & kWindowNoActivatesAttribute) == 0)
                selectWindow(w);
            return;
        }
        if (focusId == focus.window)
            focusId = 0;
        // Keys held when the focus left are released elsewhere.
        keysDown.clear();
        takenKeys.clear();
    }

    // The keyboard focus asked of the server for one of our windows; its
    // answer (a focus-in event) is told apart from other focus changes by
    // the window and the request's serial number.
    void askFocus(Window id)
    {
        focusAsked = id;
        focusHandedOn = 0;
        focusAskedSerial = NextRequest(display);
        focusAskedActivations = activations;
        XSetInputFocus(display, id, RevertToParent, CurrentTime);
    }

    void onClientMessage(const XClientMessageEvent& message)
    {
        if (message.message_type != atoms.protocols || message.format != 32)
            return;
        const Atom protocol = Atom(message.data.l[0]);
        if (protocol == atoms.ping)
        {
            XEvent reply{};
            reply.xclient = message;
            reply.xclient.window = root;
            XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
            return;
        }
        if (protocol == atoms.deleteWindow)
            if (WindowRef w = windowOfId(message.window))
                postWindowClick(w, kEventWindowClickCloseRgn);
    }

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

int onIOError(Display* display)
{
    if (display != gOwnDisplay.load())
        return passOn(gOtherIOErrors.load(), display);
    if (gBackend != nullptr)
        gBackend->markDead("the connection to the display was lost");
    return 0;
}

void onIOErrorExit(Display*, void*)
{
    if (gBackend != nullptr)
        gBackend->markDead("the connection to the display was lost");
}

X11Backend& backend()
{
    static X11Backend* instance = [] {
        auto* made = new X11Backend;  // lives as long as the process
        gBackend = made;
        return made;
    }();
    return *instance;
}

}  // namespace

WindowBackend* x11WindowBackend()
{
    X11Backend& x11 = backend();
    return x11.connect() ? &x11 : nullptr;
}

// --- X11Windowing ---

bool X11Windowing::isConnected()
{
    return backend().live();
}

std::string X11Windowing::connectionError()
{
    return backend().error;
}

std::string X11Windowing::takeProtocolError()
{
    std::lock_guard<std::mutex> hold(gErrorLock);
    std::string taken;
    taken.swap(gProtocolError);
    return taken;
}

void X11Windowing::sync()
{
    backend().sync();
}

void X11Windowing::present()
{
    backend().present();
}

bool X11Windowing::presentsThroughSharedMemory()
{
    return backend().presentsThroughSharedMemory();
}

unsigned long X11Windowing::windowId(WindowRef window)
{
    return backend().idOf(window);
}

void* X11Windowing::display()
{
    return backend().live() ? backend().display : nullptr;
}

void X11Windowing::disconnect()
{
    backend().dropConnection();
}

}  // namespace tw::platform
