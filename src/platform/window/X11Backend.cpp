// The X11 window backend: the connection (opened, lost and dropped), the
// process's Xlib error handlers, the atoms and screens, and the WindowBackend
// entry points that make, change and dispose of server windows. The class's
// other parts live in the files X11Backend.h names.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/window/X11Backend.h"
#include <X11/XKBlib.h>
#include <X11/extensions/Xrandr.h>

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
// The first request whose errors are no news (QuietRequests), 0: none.
std::atomic<unsigned long> gQuietSince{0};
// Null for none, or for Xlib's own, which end the process.
std::atomic<XErrorHandler> gOtherErrors{nullptr};
std::atomic<XIOErrorHandler> gOtherIOErrors{nullptr};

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
    if (const unsigned long since = gQuietSince.load(); since != 0 && error->serial >= since)
        return 0;
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, int(sizeof(text)));
    std::lock_guard<std::mutex> hold(gErrorLock);
    gProtocolError = std::string(text) + " (request " + std::to_string(int(error->request_code)) + ")";
    return 0;
}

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

int16 X11Backend::clampShort(int32 value)
{
    return int16(std::clamp<int32>(value, -32768, 32767));
}

void X11Backend::post(EventRef event)
{
    postEventToQueue(event);
    event->release();
}

// An overlay that lets clicks through: an unmanaged ARGB window over its host.
bool X11Backend::isClickThroughOverlay(WindowRef w)
{
    return w->windowClass == kOverlayWindowClass && (w->attributes & kWindowIgnoreClicksAttribute) != 0;
}

// Windows the program places itself. An overlay window that takes clicks (a
// child window's own window) is an ordinary managed window, kept above its
// host as the host's transient.
bool X11Backend::isOverrideRedirect(WindowRef w)
{
    const WindowClass c = w->windowClass;
    return c == kHelpWindowClass || c == kPlainWindowClass || c == kAltPlainWindowClass || c == kSimpleWindowClass ||
           isClickThroughOverlay(w);
}

// Whether the window may ever take the keyboard focus.
bool X11Backend::takesFocus(WindowRef w)
{
    // Activation scope None is 0 (Xlib's None macro hides the enumerator here).
    return w->activationScope != 0 && (w->attributes & kWindowNoActivatesAttribute) == 0;
}

X11Backend::QuietRequests::QuietRequests(Display* display) : display(display)
{
    gQuietSince = NextRequest(display);
}

X11Backend::QuietRequests::~QuietRequests()
{
    XSync(display, False);
    gQuietSince = 0;
}

void X11Backend::noteProtocolError(const std::string& text)
{
    std::lock_guard<std::mutex> hold(gErrorLock);
    gProtocolError = text;
}

int64 X11Backend::nowNanoseconds()
{
    return int64(hostTimeToNanoseconds(currentHostTime()));
}

void X11Backend::foreignCodeReturned()
{
    takeBackErrorHandlers();
}

bool X11Backend::connect()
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
void X11Backend::dropConnection()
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
void X11Backend::markDead(const char* why)
{
    if (dead)
        return;
    dead = true;
    error = why;
    quitPending = true;
    std::fprintf(stderr, "tonewright: %s\n", why);
}

void X11Backend::postQuitAfterLoss()
{
    if (!quitPending)
        return;
    quitPending = false;
    post(PlatformEvent::create(kEventClassApplication, kEventAppQuit));
}

void X11Backend::wait(int64 deadline, Mutex& lock, Condition& posted)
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

std::vector<ScreenInfo> X11Backend::screens()
{
    if (!live())
        return lastScreens.empty() ? std::vector<ScreenInfo>{{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}}
                                   : lastScreens;
    if (!screensValid)
        readScreens();
    return lastScreens;
}

void X11Backend::pollEvents()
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

void X11Backend::wakeUp()
{
    if (wakeFd >= 0)
    {
        const uint64 one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof(one));
    }
}

void X11Backend::windowCreated(WindowRef w)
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
    setClassHint(record.id);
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

void X11Backend::windowDisposed(WindowRef w)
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

void X11Backend::windowChanged(WindowRef w, WindowChange change)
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

uint64 X11Backend::nativeHandle(WindowRef w)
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
_cairo_surface* X11Backend::createPortSurface(WindowRef w, int32 width, int32 height)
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

void X11Backend::portWillDraw(WindowRef w)
{
    const Record* record = recordOf(w);
    if (record != nullptr && live())
        presenter.waitUntilRead(record->drawId());
}

void X11Backend::menuStripDrawn(WindowRef w)
{
    Record* record = recordOf(w);
    if (record != nullptr && live() && !record->lost)
        presentStrip(w, *record);
}

void X11Backend::sync()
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
void X11Backend::present()
{
    if (!live())
        return;
    pollEvents();
    drawAndPresent();
    if (live())
        XFlush(display);
}

unsigned long X11Backend::idOf(WindowRef w)
{
    const Record* record = recordOf(w);
    return record != nullptr ? record->id : 0;
}

void X11Backend::internAtoms()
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
                           "_MOTIF_WM_HINTS",
                           "_NET_CLIENT_LIST_STACKING",
                           "_NET_RESTACK_WINDOW"};
    Atom values[std::size(names)] = {};
    XInternAtoms(display, const_cast<char**>(names), int(std::size(names)), False, values);
    Atom* fields[] = {&atoms.protocols,   &atoms.deleteWindow, &atoms.ping,       &atoms.pid,
                      &atoms.windowType,  &atoms.typeNormal,   &atoms.typeUtility, &atoms.typeDialog,
                      &atoms.typeSplash,  &atoms.typeTooltip,  &atoms.typePopupMenu, &atoms.name,
                      &atoms.utf8,        &atoms.opacity,      &atoms.workArea,   &atoms.wmState,
                      &atoms.netState,    &atoms.stateModal,   &atoms.demandsAttention, &atoms.activeWindow,
                      &atoms.clientList,  &atoms.supportingCheck, &atoms.frameExtents, &atoms.userTime,
                      &atoms.motifHints,  &atoms.clientListStacking, &atoms.restackWindow};
    static_assert(std::size(fields) == std::size(names));
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = values[i];
}

X11Backend::Record* X11Backend::recordOf(WindowRef w)
{
    auto found = records.find(w);
    return found != records.end() ? &found->second : nullptr;
}

WindowRef X11Backend::windowOfId(Window id)
{
    auto found = windowsById.find(id);
    return found != windowsById.end() && found->second->valid ? found->second : nullptr;
}

void X11Backend::readScreens()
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
