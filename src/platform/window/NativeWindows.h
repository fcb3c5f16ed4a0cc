#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/EventManager.h"
#include "platform/window/WindowGeometry.h"

namespace tw::platform {

class DrawImage;

// Native windows: one record per window with its class, attribute bits,
// content bounds in global coordinates (16-bit, as the framework stores
// them), title, visibility, collapse and zoom state, alpha, highlight,
// group and place in the one front-to-back order. Classes keep to layers
// (help and overlay windows above utility, modal, floating, toolbar and
// document windows); within a layer the most recently raised window is in
// front. Changes the user makes (drag, resize, zoom, collapse, close) arrive
// as window events through the window's standard handler; changes made here
// by the program send the same bounds events. A window is reference counted:
// createNewWindow answers a count of 1, releaseWindow drops one and the last
// release disposes it; disposeWindow ends it at once (off the order, out of
// its group, its handlers and views gone) and drops the creator's reference;
// holders of further references see isValidWindow false until they release.
// Disposing first sends kEventWindowClosed to the window, so that those who
// borrowed it (a child window embedded in it) let go in time.
// Main thread only.

class NativeWindowGroup;
using WindowGroupRef = NativeWindowGroup*;

enum class WindowModality
{
    None,
    AppModal,
    WindowModal,
};

// What a window is to the desktop beyond its class. A splash is the picture
// a program shows while it starts: the desktop shows it without a frame and
// keeps it out of the windows the user switches between (on X11 a window of
// the splash type, _NET_WM_WINDOW_TYPE_SPLASH, that also asks for no
// decorations); it still takes clicks and keys as its class does. Given
// before the window first shows: a window manager may read it only then.
enum class WindowPurpose
{
    Ordinary,
    Splash,
};

// Title bar height of windows that have one, in the headless backend.
inline constexpr int16 kTitleBarHeight = 22;

EventStatus createNewWindow(WindowClass windowClass, WindowAttributes attributes, const ShortRect& contentBounds,
                            WindowRef* out);
// The attribute bits a class accepts; createNewWindow refuses others with paramErr.
WindowAttributes getAvailableWindowAttributes(WindowClass windowClass);
void retainWindow(WindowRef window);
void releaseWindow(WindowRef window);
void disposeWindow(WindowRef window);
bool isValidWindow(WindowRef window);
// The window's handle for another program that draws into it (what a
// plug-in's editor is opened with): the server window's id on X11, an
// opaque number unique among live windows headless; 0 for no window.
uint64 getNativeWindowHandle(WindowRef window);
// The live window with that handle, or null (a handle from another program
// that names none of ours).
WindowRef findWindowByNativeHandle(uint64 handle);

WindowClass getWindowClass(WindowRef window);
WindowAttributes getWindowAttributes(WindowRef window);
EventStatus changeWindowAttributes(WindowRef window, WindowAttributes set, WindowAttributes clear);

EventStatus setWindowTitle(WindowRef window, std::string_view utf8Title);
// The picture the window manager shows for the window (_NET_WM_ICON on X11;
// kept headless); null takes it away. Images wider or taller than
// kMaxWindowIconSide are refused with paramErr.
inline constexpr int kMaxWindowIconSide = 256;
EventStatus setWindowIcon(WindowRef window, std::shared_ptr<DrawImage> image);
std::shared_ptr<DrawImage> getWindowIcon(WindowRef window);
std::string getWindowTitle(WindowRef window);
void setWindowModified(WindowRef window, bool modified);
bool isWindowModified(WindowRef window);
void setWindowAlpha(WindowRef window, float alpha);  // limited to 0..1
float getWindowAlpha(WindowRef window);
void hiliteWindow(WindowRef window, bool hilite);
bool isWindowHilited(WindowRef window);

// Showing sends kEventWindowShown, hiding kEventWindowHidden.
void showWindow(WindowRef window);
void hideWindow(WindowRef window);
bool isWindowVisible(WindowRef window);
// While set and the window shows, clicks anywhere on the screen reach the
// program: one that lands on none of its windows arrives as a mouse event at
// that global point (a pop-up closes on such an outside click). On X11 the
// pointer is grabbed for the window; a menu's grab comes first and the
// window's grab returns after it. Cleared when the window goes.
void setWindowTakesOutsideClicks(WindowRef window, bool take);
bool getWindowTakesOutsideClicks(WindowRef window);
// What the window is to the desktop (WindowPurpose); a new window is Ordinary.
void setWindowPurpose(WindowRef window, WindowPurpose purpose);
WindowPurpose getWindowPurpose(WindowRef window);

// Bounds by region: the content region, the structure region (content plus
// title bar) and the title bar. Setting moves and sizes the window and sends
// kEventWindowBoundsChanging then kEventWindowBoundsChanged (attributes,
// original, previous and current content bounds); a changing handler may
// rewrite kEventParamCurrentBounds. While collapsed the bounds are those of
// the expanded window.
EventStatus getWindowBounds(WindowRef window, WindowRegionCode region, ShortRect& out);
EventStatus setWindowBounds(WindowRef window, WindowRegionCode region, const ShortRect& bounds);
// Moves the content's top left to (h, v); `front` also brings it to the front.
void moveWindow(WindowRef window, int16 h, int16 v, bool front);
void sizeWindow(WindowRef window, int16 width, int16 height);

// Collapsing hides the content; kEventWindowCollapsed or kEventWindowExpanded follow.
EventStatus collapseWindow(WindowRef window, bool collapse);
bool isWindowCollapsed(WindowRef window);

// Zoom: the standard state is the ideal user state (set by the program) or,
// without one, the main screen's usable area; inZoomOut goes to it, inZoomIn
// back to the user state before; kEventWindowZoomed follows.
void setWindowIdealUserState(WindowRef window, const ShortRect& bounds);
ShortRect getWindowIdealUserState(WindowRef window);
bool isWindowInStandardState(WindowRef window);
EventStatus zoomWindowIdeal(WindowRef window, WindowPartCode part);

// Order and activation. The active window is the one that last got
// kEventWindowActivated; activateWindow sends the event pair.
void bringToFront(WindowRef window);
void sendBehind(WindowRef window, WindowRef behind);  // null behind: to the back of its layer
void selectWindow(WindowRef window);                  // to the front and active
void activateWindow(WindowRef window, bool active);
// Shows the window to the user as the desktop shows a program the user
// picked: out of the dock, in front of every program's windows (selected
// among ours) and with the keyboard. Where a window manager runs it is
// asked (_NET_ACTIVE_WINDOW on X11); without one the window is mapped,
// raised and given the focus.
void presentWindow(WindowRef window);
bool isWindowActive(WindowRef window);
WindowRef frontWindow();             // front-most visible window
WindowRef frontNonFloatingWindow();  // front-most visible document-layer window
// The front-most visible document window that is no dialog (a frameless
// modal dialog is document-class too, but stands in the modal layer).
WindowRef frontDocumentWindow();
std::vector<WindowRef> windowsFrontToBack();  // every valid window, hidden ones too
// The part of the front-most visible window at a global point; windows with
// kWindowIgnoreClicksAttribute are passed over (clicks go through them).
WindowPartCode findWindow(ShortPoint global, WindowRef* out);

// Modality and keyboard focus.
EventStatus setWindowModality(WindowRef window, WindowModality modality, WindowRef parent);
WindowModality getWindowModality(WindowRef window);
void setUserFocusWindow(WindowRef window);  // null: back to the front-most active one
WindowRef getUserFocusWindow();

// Groups. Each class has its class group; a new group is a child of the
// root group until given a parent. With kWindowGroupAttrMoveTogether, moving
// one window moves every other window of the group by the same distance;
// with kWindowGroupAttrLayerTogether (or SelectAsLayer) raising one raises
// the group, keeping its order.
WindowGroupRef getWindowGroupOfClass(WindowClass windowClass);
EventStatus createWindowGroup(uint32 attributes, WindowGroupRef* out);
void releaseWindowGroup(WindowGroupRef group);
EventStatus setWindowGroup(WindowRef window, WindowGroupRef group);
WindowGroupRef getWindowGroup(WindowRef window);
EventStatus setWindowGroupParent(WindowGroupRef group, WindowGroupRef parent);
uint32 getWindowGroupAttributes(WindowGroupRef group);
EventStatus changeWindowGroupAttributes(WindowGroupRef group, uint32 set, uint32 clear);
std::vector<WindowRef> getWindowGroupContents(WindowGroupRef group);

// --- Screens ---
// The displays in global coordinates; display 0 is the main one and holds
// the menu bar. The usable bounds leave out the menu bar (and whatever else
// the system keeps for itself).
struct ScreenInfo
{
    IntRect bounds;
    IntRect usableBounds;
};
uint32 getDisplayCount();
bool getDisplayBounds(uint32 index, IntRect& out);
bool getDisplayUsableBounds(uint32 index, IntRect& out);
int16 getMenuBarHeight();
// Bits a pixel of the deepest screen holds (24 for 8-bit red, green and blue).
int32 getDeepestDisplayDepth();
// The display that holds the greatest part of a window region; 0 when none.
uint32 getWindowGreatestAreaDisplay(WindowRef window, WindowRegionCode region);

}  // namespace tw::platform
