// The X11 backend's view of other programs' windows inside ours (a plug-in's
// editor): foreign child views that follow the server's windows, the handle a
// plug-in opens its window in, the wheel and command keys kept for ours, and
// their dialogs kept above ours.
#include <algorithm>

#include "platform/window/X11Backend.h"

namespace tw::platform {

// The content's own server window, made now when the window has none:
// another program's window made in it stays below a strip that comes
// later, where the strip's window (the window itself) would have it
// cover the strip and the content's window cover it.
uint64 X11Backend::embeddingHandle(WindowRef w)
{
    if (Record* record = recordOf(w); record != nullptr && live() && !record->lost)
        makeContentWindow(w, *record);
    return nativeHandle(w);
}

void X11Backend::foreignViewMoved(NativeView* view, const FloatRect& frame)
{
    const auto id = Window(getForeignHandle(view));
    if (!live() || foreignViews.count(id) == 0)
        return;
    XMoveResizeWindow(display, id, int(frame.x), int(frame.y), unsigned(std::max(1, int(frame.width))),
                      unsigned(std::max(1, int(frame.height))));
    XFlush(display);
}

void X11Backend::onChildCreated(const XCreateWindowEvent& created)
{
    if (WindowRef w = windowOfId(created.parent); w != nullptr)
        adoptForeign(w, created.window, created.parent);
}

// Another program's window moved: into one of ours (a plug-in's editor
// made elsewhere and placed in the window it was handed, or moved up to
// the window itself) or out of ours.
void X11Backend::onForeignReparented(const XReparentEvent& reparent)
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
void X11Backend::adoptForeign(WindowRef w, Window child, Window parentId)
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

void X11Backend::forgetForeign(Window id)
{
    auto found = foreignViews.find(id);
    if (found == foreignViews.end())
        return;
    NativeView* view = found->second.view;
    foreignViews.erase(found);
    removeFromSuperview(view);
}

// The window of ours that holds the server window (null: none), the
// window itself or one of its ancestors.
WindowRef X11Backend::windowHolding(Window id)
{
    for (Window at = id; at != 0 && at != root;)
    {
        if (WindowRef w = windowOfId(at))
            return w;
        Window parent = 0;
        childrenOf(at, &parent);
        at = parent;
    }
    return nullptr;
}

// Another program's top-level window that names a window inside one of ours
// as the window it belongs to (WM_TRANSIENT_FOR: a plug-in's dialog, an
// update notice on its first run, transient for its editor in our window)
// is made transient for our window itself. The window manager knows no
// window inside ours, so it puts our window over the dialog when ours is
// shown after it (as the editor opens before our window shows) or raised;
// as our window's transient the dialog stays above it, as our own dialogs
// do. Told again when our window shows (`shown`): a manager links a
// transient only to a window it manages. A dialog below our window then is
// asked to stand right above it, so that it goes over no other program's
// window that stands above ours.
void X11Backend::ownForeignTransients(WindowRef shown)
{
    if (!windowManagerRuns())
        return;  // nobody stacks our window over it: shown later, ours stays below
    const QuietRequests quiet(display);
    const std::vector<long> stacking = longsProperty(root, atoms.clientListStacking, XA_WINDOW, 4096);
    const auto height = [&stacking](Window id) { return std::find(stacking.begin(), stacking.end(), long(id)); };
    for (Window client : clientWindows())
    {
        Window owner = 0;
        if (windowsById.count(client) != 0 || !XGetTransientForHint(display, client, &owner) || owner == 0)
            continue;
        const WindowRef w = windowHolding(owner);
        const Record* record = w != nullptr ? recordOf(w) : nullptr;
        if (record == nullptr || record->lost || record->overrideRedirect || (owner == record->id && w != shown))
            continue;
        XSetTransientForHint(display, client, record->id);
        if (height(client) > height(record->id))
            continue;
        // Source 2: window managers take restacking from pagers only.
        askWindowManager(client, atoms.restackWindow, {2, long(record->id), Above, 0, 0});
    }
}

}  // namespace tw::platform
