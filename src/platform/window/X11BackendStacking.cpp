// The X11 backend's stacking: our windows in the order of the layer's
// windows, unmanaged ones placed by us above the window behind them (or its
// window manager's frame), and windows, ours or another program's, brought to
// the front.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/window/X11Backend.h"

namespace tw::platform {

void X11Backend::presentWindow(WindowRef w)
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
        askWindowManager(record->id, atoms.activeWindow, {1, CurrentTime, long(focusId), 0, 0});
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

bool X11Backend::activateProgramWindows(int32 processId)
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
        askWindowManager(client, atoms.activeWindow, {1, CurrentTime, 0, 0, 0});
        if (!managed)
            XMapRaised(display, client);
    }
    XFlush(display);
    return found;
}

// The top-level windows of every client: the window manager's list, or
// the root's children where none runs.
std::vector<Window> X11Backend::clientWindows()
{
    const std::vector<long> listed = longsProperty(root, atoms.clientList, XA_WINDOW, 4096);
    const std::vector<Window> windows(listed.begin(), listed.end());
    return !windows.empty() ? windows : childrenOf(root);
}

// The window's children, bottom to top, and its parent (none, and 0,
// when the server has no such window).
std::vector<Window> X11Backend::childrenOf(Window window, Window* parent)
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

// The server's stacking follows the layer's front-to-back order (in which
// a layer-together group already stands as one block). Managed windows
// are restacked among themselves, which a window manager receives as
// requests it may grant; once a reparenting manager framed one of them
// they are no siblings any more, and the front one is only asked to be
// raised. A manager frames a window any time after it was mapped, before
// we hear of it: which windows are still the root's children is read
// with the server held, so that every window named as a sibling is one.
// Unmanaged ones (overlays, help tags, pop-ups) we place ourselves.
void X11Backend::restack()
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

void X11Backend::restackUnmanaged()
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
std::unordered_set<Window> X11Backend::holdServer()
{
    XGrabServer(display);
    const std::vector<Window> children = childrenOf(root);
    return {children.begin(), children.end()};
}

void X11Backend::releaseServer()
{
    XUngrabServer(display);
    XFlush(display);
}

// The window's ancestor that is a child of the root: a window manager's
// frame round it, or the window itself (0 when the server has no such
// window).
Window X11Backend::topLevelAncestor(Window id)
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
void X11Backend::placeUnmanaged(const std::unordered_set<Window>& topLevel)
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

// A window manager framed one of our windows (or let it go): overlays are
// stacked against the frame, the window's top-level ancestor.
void X11Backend::onReparent(const XReparentEvent& reparent)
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

// The front shown window of ours that a window manager manages (null:
// none): the one it should show above the others.
WindowRef X11Backend::frontManagedWindow()
{
    for (WindowRef w : windowsFrontToBack())
        if (const Record* record = recordOf(w);
            record != nullptr && w->visible && !w->collapsed && !record->lost && !record->overrideRedirect)
            return w;
    return nullptr;
}

}  // namespace tw::platform
