// Overlay windows on X11: the ARGB visual, click-through input regions,
// bounding shapes for a screen without compositing, and the watch on the
// compositing manager's selection.
#include <string>

#include "platform/window/X11Overlay.h"

// Xlib's headers after every header of ours.
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

namespace tw::platform {

void X11Overlays::connect(Display* connection, int screenNumber, Window rootWindow)
{
    // Must come before `display` is replaced, since a context left from an earlier connection is
    // freed on the display that made it.
    disconnect(true);
    display = connection;
    root = rootWindow;
    XVisualInfo info{};
    // Depth 32 leaves eight bits above the colour masks for alpha. Without such a visual, `visual`
    // and `colormap` keep the null values disconnect gave them.
    if (XMatchVisualInfo(display, screenNumber, 32, TrueColor, &info) && info.red_mask == 0xFF0000 &&
        info.green_mask == 0x00FF00 && info.blue_mask == 0x0000FF)
    {
        visual = info.visual;
        // A window whose visual differs from its parent's needs a colormap of that visual, or X
        // refuses to create it.
        colormap = XCreateColormap(display, root, visual, AllocNone);
    }
    int eventBase = 0;
    int errorBase = 0;
    hasShape = XShapeQueryExtension(display, &eventBase, &errorBase) != 0;
    int major = 0;
    int minor = 0;
    // Version 2 brought the regions passClicks uses. The version query is also how a client
    // announces itself to the extension, so it comes before other XFixes requests.
    hasFixes = XFixesQueryExtension(display, &fixesEventBase, &errorBase) != 0 &&
               XFixesQueryVersion(display, &major, &minor) != 0 && major >= 2;
    if (!hasFixes)
        fixesEventBase = -1;
    managerSelection = XInternAtom(display, ("_NET_WM_CM_S" + std::to_string(screenNumber)).c_str(), False);
    if (hasFixes)
        XFixesSelectSelectionInput(display, root, managerSelection,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
    // Asked after selecting the events: a manager that starts or quits in between still sends a
    // notification, so the flag cannot stay stale.
    compositing = ownerExists();
}

// `live` tells whether the connection still works. On a dead one no request can be sent, so the
// context is set aside in deadContexts instead of freed. A second call finds no context and just
// resets the fields again.
void X11Overlays::disconnect(bool live)
{
    if (context != nullptr)
    {
        if (live && display != nullptr)
            XFreeGC(display, context);
        else
            deadContexts.push_back(context);
        context = nullptr;
    }
    display = nullptr;
    root = 0;
    visual = nullptr;
    colormap = 0;
    hasShape = false;
    hasFixes = false;
    fixesEventBase = -1;
    managerSelection = 0;
    compositing = false;
}

// Made on first use and then shared. X ties a context to the root and depth of its drawable, so
// each window passed or drawn to must have the same depth.
GC X11Overlays::argbContext(Window argbWindow)
{
    if (context == nullptr)
        context = XCreateGC(display, argbWindow, 0, nullptr);
    return context;
}

bool X11Overlays::ownerExists()
{
    return XGetSelectionOwner(display, managerSelection) != None;
}

bool X11Overlays::handleEvent(const XEvent& event)
{
    if (fixesEventBase < 0 || event.type != fixesEventBase + XFixesSelectionNotify)
        return false;
    const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
    // Changes of other selections are left to the caller's other handlers.
    if (notify.selection != managerSelection)
        return false;
    // The event says who owns it now only for a new owner: ask.
    compositing = ownerExists();
    return true;
}

// An empty input region lets the pointer through to the windows below, while what is drawn stays
// visible. The server copies the region into the window, so it can be destroyed at once.
void X11Overlays::passClicks(Window window)
{
    if (hasFixes)
    {
        const XserverRegion empty = XFixesCreateRegion(display, nullptr, 0);
        XFixesSetWindowShapeRegion(display, window, ShapeInput, 0, 0, empty);
        XFixesDestroyRegion(display, empty);
    }
    else if (hasShape)
        XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
}

// Rectangles are relative to the window. An empty region sets an empty shape, which hides the
// window entirely; unshape is what brings back the full rectangle.
void X11Overlays::shapeTo(Window window, const PixelRegion& region)
{
    if (!hasShape)
        return;
    std::vector<XRectangle> rectangles;
    for (const IntRect& r : region.rectangles())
        rectangles.push_back({short(r.left), short(r.top), static_cast<unsigned short>(r.width()),
                              static_cast<unsigned short>(r.height())});
    // The region lists its rectangles top rows first, then left to right.
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, rectangles.data(), int(rectangles.size()),
                            ShapeSet, YXSorted);
}

void X11Overlays::unshape(Window window)
{
    // A mask of None removes the bounding shape, so the window is its plain rectangle again.
    if (hasShape)
        XShapeCombineMask(display, window, ShapeBounding, 0, 0, None, ShapeSet);
}

}  // namespace tw::platform
