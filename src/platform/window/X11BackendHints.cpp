// The X11 backend's properties for the window manager: a window's type, the
// window it belongs to and its modality, its title, icon, sizes, input hint,
// the user's time and decorations; states asked of the window manager
// (attention among them); and a window placed so that its frame's title bar
// stays on the screen.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/window/X11Backend.h"
#include <X11/Xutil.h>

namespace tw::platform {

void X11Backend::requestAttention(bool on)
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

// A window manager that follows the desktop conventions names its check
// window on the root, and the check window names itself.
bool X11Backend::windowManagerRuns()
{
    const long check = cardinalProperty(root, atoms.supportingCheck, XA_WINDOW);
    return check != 0 && cardinalProperty(Window(check), atoms.supportingCheck, XA_WINDOW) == check;
}

// The 32-bit values of a property of the type, at most `most` of them
// (none without the property).
std::vector<long> X11Backend::longsProperty(Window window, Atom property, Atom type, long most)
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
long X11Backend::cardinalProperty(Window window, Atom property, Atom type)
{
    const std::vector<long> values = longsProperty(window, property, type, 1);
    return values.size() == 1 ? values[0] : 0;
}

// A request about a window to the window manager: a client message of 32-bit
// values to the root.
void X11Backend::askWindowManager(Window window, Atom message, std::array<long, 5> data)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Asks the window manager to add (1) or remove (0) a state of a window.
void X11Backend::sendNetWmState(Window window, long action, Atom state)
{
    askWindowManager(window, atoms.netState, {action, long(state), 0, 1 /* source: an application */, 0});
}

// Adds or removes a state in the window's own list of states.
void X11Backend::changeNetWmState(Window window, Atom state, bool present)
{
    std::vector<long> states = longsProperty(window, atoms.netState, XA_ATOM, 64);
    std::erase(states, long(state));
    if (present)
        states.push_back(long(state));
    XChangeProperty(display, window, atoms.netState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
}

// A modal window is a dialog whatever its class (a frameless one is of
// the document class); a splash is a splash whatever its modality.
Atom X11Backend::windowType(WindowRef w) const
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

// WM_CLASS, by which the desktop tells our windows from other programs'
// (a task bar groups them, a desktop entry's StartupWMClass names them): the
// class is the program's name (the bundle's), the instance the same in
// lower case, with one '-' for each run of what a resource name cannot hold
// (spaces, '.', '*', '?', ':'), as X's programs name their instances.
void X11Backend::setClassHint(Window id)
{
    std::string name = programClassName();
    std::string instance;
    bool replacing = false;
    for (const char c : name)
    {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '_';
        if (kept)
            instance += char(std::tolower(byte));
        else if (!replacing)
            instance += '-';
        replacing = !kept;
    }
    XClassHint classHint{instance.data(), name.data()};
    XSetClassHint(display, id, &classHint);
}

void X11Backend::setTitle(WindowRef w)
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
void X11Backend::setIcon(WindowRef w)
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

void X11Backend::setSizeHints(WindowRef w)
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
void X11Backend::setOwnerHints(WindowRef w)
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
void X11Backend::setDecorationHints(WindowRef w)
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
bool X11Backend::isModal(WindowRef w)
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
const X11Backend::Record* X11Backend::ownerOf(WindowRef w)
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
bool X11Backend::ownedBy(const Record& record, Window id)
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
void X11Backend::setUserTime(const Record& record)
{
    if (lastUserTime == 0)
        return;
    const long time = long(lastUserTime);
    XChangeProperty(display, record.id, atoms.userTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&time), 1);
}

// WM_HINTS: whether the window manager may give the window the focus.
void X11Backend::setInputHint(WindowRef w)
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
int32 X11Backend::serverTop(WindowRef w, const Record& record)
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
void X11Backend::keepTitleBarOnScreen(WindowRef w, Record& record)
{
    if (serverTop(w, record) == int32(w->content.top) - record.strip)
        return;
    setSizeHints(w);
    placeServerWindows(w, record);
}

// How far a window manager's frame reached above the latest window of
// the window's type it framed (0: not known yet).
int32 X11Backend::knownFrameAbove(WindowRef w) const
{
    const auto known = frameAboveOfType.find(windowType(w));
    return known != frameAboveOfType.end() ? known->second : 0;
}

// A window manager said how far its frame reaches round one of our
// windows (left, right, top, bottom).
void X11Backend::onFrameExtents(Window id)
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

}  // namespace tw::platform
