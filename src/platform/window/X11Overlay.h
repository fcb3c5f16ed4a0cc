#pragma once
#include <vector>

#include "platform/window/WindowGeometry.h"

// Xlib's headers define None, True, Status and the like as macros: include
// this header after every other header of ours.
#include <X11/Xlib.h>

namespace tw::platform {

// What the X11 backend needs for overlay windows, the click-through windows
// that float over a host window to show feedback: a 32-bit ARGB visual with a
// colormap of its own, an empty input region (XFixes) so that the server
// hands clicks to the window below, and, while no compositing manager owns
// the screen's "_NET_WM_CM_S<screen>" selection, a bounding shape (SHAPE) cut
// to the drawn pixels, since without compositing the server cannot blend a
// window with what lies below it and would show its transparent pixels
// black. The selection's owner is watched (XFixes selection events), so
// composited() follows a compositing manager that starts or ends.
// Main thread only, on the backend's connection.
class X11Overlays
{
public:
    // Looks for the visual and the extensions on a new connection and starts
    // watching the compositing manager's selection.
    void connect(Display* display, int screenNumber, Window root);
    // Forgets the connection (the server frees its resources with it);
    // `live` says whether the server can still be told.
    void disconnect(bool live);

    // The 32-bit TrueColor visual with a colormap for it; null when the
    // server has none (overlays are then made as ordinary windows).
    Visual* argbVisual() const { return visual; }
    Colormap argbColormap() const { return colormap; }
    // A graphics context for drawing into 32-bit windows (one of the
    // connection's depth does not fit them), made on the first such window.
    GC argbContext(Window argbWindow);
    // Whether a compositing manager blends windows on this screen.
    bool composited() const { return compositing; }

    // Takes an event about the compositing manager's selection: true when it
    // was one (composited() may have changed since), false for any other.
    bool handleEvent(const XEvent& event);

    // Empties the window's input region: clicks reach the window below it.
    void passClicks(Window window);
    // Cuts the window's visible part to `region` (window pixels); an empty
    // region hides all of it.
    void shapeTo(Window window, const PixelRegion& region);
    // Shows the whole window again (no bounding shape).
    void unshape(Window window);

private:
    bool ownerExists();

    Display* display = nullptr;
    Window root = 0;
    Visual* visual = nullptr;
    Colormap colormap = 0;
    GC context = nullptr;
    std::vector<GC> deadContexts;  // of connections lost, never written to again
    bool hasShape = false;
    bool hasFixes = false;
    int fixesEventBase = -1;
    Atom managerSelection = 0;
    bool compositing = false;
};

}  // namespace tw::platform
