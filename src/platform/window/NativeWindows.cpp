// Native window records: classes and attributes, bounds with their events,
// collapse, zoom, the front-to-back order by layers, activation, groups and
// screens; the standard window handler and the dispatcher's routing.
#include "platform/window/NativeWindows.h"

#include <algorithm>
#include <map>

#include "platform/draw/DrawImage.h"
#include "platform/window/ModalLoops.h"
#include "platform/window/WindowInternals.h"

namespace tw::platform {

namespace {

// Keeps the record of native windows and decides which window sees an event. One registry holds
// the front-to-back order, the per-class groups, the keyboard focus and the mouse capture, and
// nearly every call checks the record's valid flag before it touches it. Changes go into the
// record first, then to the window backend, then out as window events to the window's target.
// Handlers run in the middle of these calls and may dispose of the window, so validity is tested
// again after an event is sent. Dispatched events enter at routeDispatchedEvent, and
// standardWindowHandler turns clicks into the commands that call back into the functions here.
constexpr WindowAttributes kFrameAttributes =
    kWindowCloseBoxAttribute | kWindowFullZoomAttribute | kWindowCollapseBoxAttribute;
// The mask of attribute bits a window can carry at all. createNewWindow and changeWindowAttributes
// refuse a request with a bit outside the mask for the class, so a new attribute has to be added
// here before it can be used.
constexpr WindowAttributes kEveryAttribute =
    kFrameAttributes | kWindowResizableAttribute | kWindowNoTitleBarAttribute | kWindowNoActivatesAttribute |
    kWindowCompositingAttribute | kWindowNoShadowAttribute | kWindowAsyncDragAttribute |
    kWindowHideOnSuspendAttribute | kWindowStandardHandlerAttribute | kWindowLiveResizeAttribute |
    kWindowIgnoreClicksAttribute | kWindowDoesNotCycleAttribute;

bool isKnownClass(WindowClass c)
{
    switch (c)
    {
    case kAlertWindowClass:
    case kMovableAlertWindowClass:
    case kModalWindowClass:
    case kMovableModalWindowClass:
    case kFloatingWindowClass:
    case kDocumentWindowClass:
    case kUtilityWindowClass:
    case kHelpWindowClass:
    case kSheetWindowClass:
    case kToolbarWindowClass:
    case kPlainWindowClass:
    case kOverlayWindowClass:
    case kSheetAlertWindowClass:
    case kAltPlainWindowClass:
    case kSimpleWindowClass:
    case kDrawerWindowClass:
        return true;
    default:
        return false;
    }
}

// Says which classes may have a title bar. It decides both whether the frame attributes are
// available and, together with kWindowNoTitleBarAttribute, whether titleBarHeight is non-zero.
bool hasTitleBar(WindowClass c)
{
    return c == kDocumentWindowClass || c == kFloatingWindowClass || c == kUtilityWindowClass ||
           c == kMovableModalWindowClass || c == kMovableAlertWindowClass || c == kToolbarWindowClass;
}

// Layers front to back; windows never leave their layer's band of the order.
constexpr int32 kModalLayer = 3;

// Lower numbers stand further forward. Classes not listed, such as document, plain and drawer
// windows, share kDocumentLayer through the default case, so a newly known class lands among the
// documents unless it gets a case of its own.
int32 layerOfClass(WindowClass c)
{
    switch (c)
    {
    // Help tags, and the menus and pop-ups that open in simple windows,
    // stand in front of every window they may belong to.
    case kHelpWindowClass:
    case kSimpleWindowClass:
        return 0;
    case kOverlayWindowClass:
        return 1;
    case kUtilityWindowClass:
        return 2;
    case kAlertWindowClass:
    case kMovableAlertWindowClass:
    case kModalWindowClass:
    case kMovableModalWindowClass:
    case kSheetWindowClass:
    case kSheetAlertWindowClass:
        return kModalLayer;
    case kFloatingWindowClass:
        return 4;
    case kToolbarWindowClass:
        return 5;
    default:
        return kDocumentLayer;
    }
}

// State shared by all functions here. The registry owns the class groups and deletes them at the
// end; the window pointers in it hold no reference, so disposeWindow has to take a window out of
// the order, the focus and the capture before its record can go.
struct WindowRegistry
{
    std::vector<WindowRef> order;  // valid windows, front to back
    // One group for each class, made on first request by getWindowGroupOfClass.
    std::map<WindowClass, NativeWindowGroup*> classGroups;
    WindowRef userFocus = nullptr;
    // The window under the last accepted press; drags and the release go to it wherever the
    // pointer is by then.
    WindowRef mouseCapture = nullptr;
    // Set while moveGroupMembers moves a group. It is one flag for all groups, so moves made by
    // event handlers during that time do not carry their own group along either.
    bool movingGroup = false;

    ~WindowRegistry()
    {
        for (auto& [c, group] : classGroups)
            delete group;
    }
};

WindowRegistry& registry()
{
    static WindowRegistry r;
    return r;
}

// Gate for nearly every public call. It reads the record, so the pointer must be null or name a
// record that still exists: a disposed window that somebody still retains is answered with false.
bool usable(WindowRef w)
{
    return w != nullptr && w->valid;
}

void leaveGroup(WindowRef w)
{
    if (w->group == nullptr)
        return;
    std::erase(w->group->members, w);
    w->group = nullptr;
}

// Leaving the old group first keeps a window in one member list at a time. Joining the group it is
// already in moves it to the end of that list.
void joinGroup(WindowRef w, WindowGroupRef group)
{
    leaveGroup(w);
    w->group = group;
    group->members.push_back(w);
}

// The order is sorted by ascending layer, so the first window whose layer is not lower marks the
// front of the band. With layers 0, 3, 3, 5 in the order, a window of layer 3 goes in at index 1
// and one of layer 4 at index 3. The window is erased first so that it is not compared with itself
// or listed twice.
void placeAtFrontOfLayer(WindowRef w)
{
    auto& order = registry().order;
    std::erase(order, w);
    const int32 layer = windowLayer(w);
    auto at = std::find_if(order.begin(), order.end(), [layer](WindowRef o) { return windowLayer(o) >= layer; });
    order.insert(at, w);
    windowBackend().windowChanged(w, WindowChange::Order);
}

// Position and size are judged apart. Dragging the left edge from 100 to 90 with the right edge
// fixed changes both left and width and gives both bits; moving the whole rectangle gives only the
// origin bit.
uint32 boundsChangeBits(const ShortRect& before, const ShortRect& after)
{
    uint32 bits = 0;
    if (before.left != after.left || before.top != after.top)
        bits |= kWindowBoundsChangeOriginChanged;
    if (before.width() != after.width() || before.height() != after.height())
        bits |= kWindowBoundsChangeSizeChanged;
    return bits;
}

void applyBounds(WindowRef w, ShortRect wanted, uint32 extraBits);

// Carries the rest of a move-together group along by the same offset. If the moved window went
// from left 100, top 50 to left 120, top 45, then dh is 20 and dv is -5, and a member at left 300
// goes to 320. Sizes stay as they are.
void moveGroupMembers(WindowRef moved, int32 dh, int32 dv, uint32 extraBits)
{
    WindowRegistry& r = registry();
    WindowGroupRef group = moved->group;
    if (group == nullptr || (group->attributes & kWindowGroupAttrMoveTogether) == 0 || r.movingGroup)
        return;
    // applyBounds on a member calls this function again for that member; without the flag the
    // members would push each other on without end.
    r.movingGroup = true;
    // Works on a copy, because the bounds events sent below run handlers that may change the
    // group's member list.
    const std::vector<WindowRef> members = group->members;
    for (WindowRef m : members)
    {
        if (m == moved || !usable(m))
            continue;
        ShortRect b = m->content;
        b = {int16(b.top + dv), int16(b.left + dh), int16(b.bottom + dv), int16(b.right + dh)};
        // The user dragged or resized one window, not its companions, so those two bits are taken
        // off; others such as the zoom bit are passed on.
        applyBounds(m, b, extraBits & ~(kWindowBoundsChangeUserDrag | kWindowBoundsChangeUserResize));
    }
    r.movingGroup = false;
}

// The path by which content bounds change, for calls, user drags, zooms and group moves alike. It
// asks with BoundsChanging, stores and shows the result, then reports BoundsChanged. The content
// rectangle is in global coordinates and leaves out the title bar.
void applyBounds(WindowRef w, ShortRect wanted, uint32 extraBits)
{
    const ShortRect original = w->content;
    EventRef changing = PlatformEvent::create(kEventClassWindow, kEventWindowBoundsChanging);
    changing->set(kEventParamDirectObject, typeWindowRef, w);
    changing->set(kEventParamAttributes, typeUInt32, uint32(boundsChangeBits(original, wanted) | extraBits));
    changing->set(kEventParamOriginalBounds, typeQDRectangle, original);
    changing->set(kEventParamPreviousBounds, typeQDRectangle, original);
    changing->set(kEventParamCurrentBounds, typeQDRectangle, wanted);
    sendEventToEventTarget(changing, &w->target);
    // A handler may have written other bounds into the event, to constrain the window for
    // instance, so the answer is read back and replaces what the caller wanted. If the handler
    // puts the original bounds back, the change ends here without a BoundsChanged event.
    changing->get(kEventParamCurrentBounds, typeQDRectangle, wanted);
    changing->release();
    if (!usable(w) || wanted == original)
        return;

    w->content = wanted;
    windowBackend().windowChanged(w, WindowChange::Bounds);
    // The height of the menu strip may matter to the layout, so the strip is told of a new width
    // before the views are laid out. Changes of height or position do not reach it.
    if (w->menuStrip > 0 && wanted.width() != original.width())
        menuStripWindowResized(w);
    layoutWindowViews(w);
    // Computed anew because the handler may have altered the bounds: a move and resize that was
    // cut down to a move now reports only the origin.
    const uint32 bits = boundsChangeBits(original, wanted) | extraBits;
    EventRef changed = PlatformEvent::create(kEventClassWindow, kEventWindowBoundsChanged);
    changed->set(kEventParamDirectObject, typeWindowRef, w);
    changed->set(kEventParamAttributes, typeUInt32, bits);
    changed->set(kEventParamOriginalBounds, typeQDRectangle, original);
    changed->set(kEventParamPreviousBounds, typeQDRectangle, original);
    changed->set(kEventParamCurrentBounds, typeQDRectangle, wanted);
    sendEventToEventTarget(changed, &w->target);
    changed->release();
    // Offsets are worked out as int32 from the bounds finally applied, so that the group follows
    // where the window really went and not where it was asked to go.
    if (usable(w) && (bits & kWindowBoundsChangeOriginChanged) != 0)
        moveGroupMembers(w, int32(wanted.left) - original.left, int32(wanted.top) - original.top, extraBits);
}

// The content bounds a zoomed-out window takes. An ideal state counts only with positive width and
// height; otherwise the usable area of display 0 is filled, with the top lowered by the title bar
// height so that the title bar stays inside that area.
ShortRect standardState(WindowRef w)
{
    if (w->idealUserState.width() > 0 && w->idealUserState.height() > 0)
        return w->idealUserState;
    IntRect usableArea;
    getDisplayUsableBounds(0, usableArea);
    const int16 top = int16(usableArea.top + w->titleBarHeight());
    return {top, int16(usableArea.left), int16(usableArea.bottom), int16(usableArea.right)};
}

// Tells the modal and document layers, in which selectWindow keeps one window active at a time,
// from floating, toolbar and other layers, whose windows can be active beside them.
bool isNonFloating(WindowRef w)
{
    const int32 layer = windowLayer(w);
    return layer == kModalLayer || layer == kDocumentLayer;
}

}  // namespace

// --- Records ---

int16 NativeWindow::titleBarHeight() const
{
    return hasTitleBar(windowClass) && (attributes & kWindowNoTitleBarAttribute) == 0 ? kTitleBarHeight : 0;
}

// The content plus the title bar. A collapsed window keeps just the title bar: with content from
// 100 to 400 and a title bar of 20, the result spans 80 to 400 when open and 80 to 100 when
// collapsed.
ShortRect NativeWindow::structure() const
{
    return {int16(content.top - titleBarHeight()), content.left, collapsed ? content.top : content.bottom,
            content.right};
}

// Walks up from the window's group, and the nearest group that belongs to a class decides. A
// document window in a made group whose parent is the floating class group therefore gets layer 4;
// with no class group on the way, the window's own class decides. The walk relies on the parent
// chain having no cycle, which setWindowGroupParent ensures.
int32 windowLayer(WindowRef window)
{
    for (WindowGroupRef g = window->group; g != nullptr; g = g->parent)
        if (g->classOfGroup != 0)
            return layerOfClass(g->classOfGroup);
    return layerOfClass(window->windowClass);
}

// With withParameters given, that event is sent under its own class and kind, and the kind
// argument is not used. The retain matches the release below, so the caller keeps its own
// reference and must still release it. The direct object is overwritten with the window.
EventStatus sendWindowEvent(WindowRef window, EventKind kind, EventRef withParameters)
{
    EventRef event = withParameters != nullptr ? withParameters->retain()
                                               : PlatformEvent::create(kEventClassWindow, kind);
    event->set(kEventParamDirectObject, typeWindowRef, window);
    const EventStatus status = sendEventToEventTarget(event, &window->target);
    event->release();
    return status;
}

void resetWindows()
{
    WindowRegistry& r = registry();
    // disposeWindow erases from the order, so the loop needs a copy.
    const std::vector<WindowRef> windows = r.order;
    for (WindowRef w : windows)
        disposeWindow(w);  // records still referenced elsewhere live on, invalid
    r.userFocus = nullptr;
    r.mouseCapture = nullptr;
    for (auto& [c, group] : r.classGroups)
        group->members.clear();
}

// Zero for an unknown class. Classes without a title bar lose the close, zoom and collapse boxes
// but may still be resizable.
WindowAttributes getAvailableWindowAttributes(WindowClass windowClass)
{
    if (!isKnownClass(windowClass))
        return 0;
    if (hasTitleBar(windowClass))
        return kEveryAttribute;
    return kEveryAttribute & ~kFrameAttributes;
}

EventStatus createNewWindow(WindowClass windowClass, WindowAttributes attributes, const ShortRect& contentBounds,
                            WindowRef* out)
{
    if (out == nullptr)
        return paramErr;
    *out = nullptr;
    if (!isKnownClass(windowClass) || (attributes & ~getAvailableWindowAttributes(windowClass)) != 0)
        return paramErr;
    auto* w = new NativeWindow;
    w->windowClass = windowClass;
    w->attributes = attributes;
    w->content = contentBounds;
    // The group comes before the place in the order, because the layer is looked up through the
    // group. The views exist by the time the backend is told of the new window.
    joinGroup(w, getWindowGroupOfClass(windowClass));
    placeAtFrontOfLayer(w);
    createWindowViews(w);
    windowBackend().windowCreated(w);
    *out = w;
    return noErr;
}

void retainWindow(WindowRef window)
{
    if (window != nullptr)
        ++window->references;
}

void releaseWindow(WindowRef window)
{
    if (window == nullptr)
        return;
    // The last reference to a valid window ends it in full. disposeWindow does the final
    // decrement, so returning here avoids counting down twice. A window disposed of earlier, while
    // others still held it, takes the plain path below.
    if (window->references == 1 && window->valid)
    {
        disposeWindow(window);  // drops the last reference itself
        return;
    }
    if (--window->references == 0)
        delete window;
}

// Ends the window at once, however many references there are, and gives up one of them. With three
// references the record lives on as invalid with two, and the later releaseWindow calls free it.
void disposeWindow(WindowRef window)
{
    if (!usable(window))
        return;
    // Whoever watches the window hears of its end while it is still whole.
    sendWindowEvent(window, kEventWindowClosed);
    if (!usable(window))
        return;
    WindowRegistry& r = registry();
    // Must come before valid is cleared: activateWindow ignores invalid windows, and the
    // Deactivated event still needs the handlers that are removed further down.
    if (window->active)
        activateWindow(window, false);
    // From here on, calls that handlers or the backend make with this window fall out at their
    // validity check, a nested disposeWindow included.
    window->valid = false;
    window->visible = false;
    window->takesOutsideClicks = false;
    std::erase(r.order, window);
    leaveGroup(window);
    if (r.userFocus == window)
        r.userFocus = nullptr;
    if (r.mouseCapture == window)
        r.mouseCapture = nullptr;
    window->target.removeAllHandlers();
    disposeWindowViews(window);
    windowBackend().windowDisposed(window);
    menuBarWindowsChanged(window);
    // The server's news of it still queued (a move, a collapse) name a
    // window that is gone, whose record may be freed before they come up.
    flushEventsFromQueue([window](EventRef event) {
        WindowRef named = nullptr;
        return event->get(kEventParamDirectObject, typeWindowRef, named) == noErr && named == window;
    });
    if (--window->references == 0)
        delete window;
}

bool isValidWindow(WindowRef window)
{
    return usable(window);
}

uint64 getNativeWindowHandle(WindowRef window)
{
    return usable(window) ? windowBackend().nativeHandle(window) : 0;
}

// Zero is what getNativeWindowHandle answers for no window, so it is refused rather than compared.
// The search goes through the order, so hidden windows are found as well.
WindowRef findWindowByNativeHandle(uint64 handle)
{
    if (handle == 0)
        return nullptr;
    for (WindowRef w : registry().order)
        if (usable(w) && windowBackend().nativeHandle(w) == handle)
            return w;
    return nullptr;
}

WindowClass getWindowClass(WindowRef window)
{
    return usable(window) ? window->windowClass : 0;
}

WindowAttributes getWindowAttributes(WindowRef window)
{
    return usable(window) ? window->attributes : 0;
}

// Bits in both arguments end up cleared, since clear is applied last. The call changes the record
// and tells neither the backend nor any handler.
EventStatus changeWindowAttributes(WindowRef window, WindowAttributes set, WindowAttributes clear)
{
    if (!usable(window))
        return errInvalidWindowRef;
    if (((set | clear) & ~getAvailableWindowAttributes(window->windowClass)) != 0)
        return paramErr;
    window->attributes = (window->attributes | set) & ~clear;
    return noErr;
}

EventStatus setWindowTitle(WindowRef window, std::string_view utf8Title)
{
    if (!usable(window))
        return errInvalidWindowRef;
    window->title.assign(utf8Title);
    windowBackend().windowChanged(window, WindowChange::Title);
    return noErr;
}

// A null image passes the size check and takes the icon away. A side of exactly kMaxWindowIconSide
// is still accepted.
EventStatus setWindowIcon(WindowRef window, std::shared_ptr<DrawImage> image)
{
    if (!usable(window))
        return errInvalidWindowRef;
    if (image && (image->width() > kMaxWindowIconSide || image->height() > kMaxWindowIconSide))
        return paramErr;
    window->icon = std::move(image);
    windowBackend().windowChanged(window, WindowChange::Icon);
    return noErr;
}

std::shared_ptr<DrawImage> getWindowIcon(WindowRef window)
{
    return usable(window) ? window->icon : nullptr;
}

std::string getWindowTitle(WindowRef window)
{
    return usable(window) ? window->title : std::string();
}

void setWindowModified(WindowRef window, bool modified)
{
    if (usable(window))
        window->modified = modified;
}

bool isWindowModified(WindowRef window)
{
    return usable(window) && window->modified;
}

// Out-of-range values are pulled to the nearest end, so 1.5 is stored as 1.0 and -0.2 as 0.0.
void setWindowAlpha(WindowRef window, float alpha)
{
    if (usable(window))
    {
        window->alpha = std::clamp(alpha, 0.0f, 1.0f);
        windowBackend().windowChanged(window, WindowChange::Alpha);
    }
}

float getWindowAlpha(WindowRef window)
{
    return usable(window) ? window->alpha : 0.0f;
}

void hiliteWindow(WindowRef window, bool hilite)
{
    if (usable(window))
        window->hilited = hilite;
}

bool isWindowHilited(WindowRef window)
{
    return usable(window) && window->hilited;
}

void showWindow(WindowRef window)
{
    // A window already visible is left alone, so the Shown event marks a real change from hidden
    // to visible.
    if (!usable(window) || window->visible)
        return;
    window->visible = true;
    // A strip that comes to the window is there before the window shows: a
    // window manager takes the size (and the size hints) a window has when
    // it is mapped, and may hold it to them.
    menuBarWindowsChanged(nullptr);
    windowBackend().windowChanged(window, WindowChange::Visibility);
    sendWindowEvent(window, kEventWindowShown);
}

void hideWindow(WindowRef window)
{
    if (!usable(window) || !window->visible)
        return;
    // Cleared before the deactivation so that handlers of that event already see the window as
    // hidden. The window then loses activity and keyboard focus, and Hidden is sent last; no other
    // window is activated in its place.
    window->visible = false;
    windowBackend().windowChanged(window, WindowChange::Visibility);
    if (window->active)
        activateWindow(window, false);
    if (registry().userFocus == window)
        registry().userFocus = nullptr;
    sendWindowEvent(window, kEventWindowHidden);
}

bool isWindowVisible(WindowRef window)
{
    return usable(window) && window->visible;
}

void setWindowTakesOutsideClicks(WindowRef window, bool take)
{
    if (!usable(window) || window->takesOutsideClicks == take)
        return;
    window->takesOutsideClicks = take;
    windowBackend().windowChanged(window, WindowChange::OutsideClicks);
}

bool getWindowTakesOutsideClicks(WindowRef window)
{
    return usable(window) && window->takesOutsideClicks;
}

void setWindowPurpose(WindowRef window, WindowPurpose purpose)
{
    if (!usable(window) || window->purpose == purpose)
        return;
    window->purpose = purpose;
    windowBackend().windowChanged(window, WindowChange::Purpose);
}

WindowPurpose getWindowPurpose(WindowRef window)
{
    return usable(window) ? window->purpose : WindowPurpose::Ordinary;
}

EventStatus getWindowBounds(WindowRef window, WindowRegionCode region, ShortRect& out)
{
    if (!usable(window))
        return errInvalidWindowRef;
    switch (region)
    {
    case kWindowContentRgn:
        out = window->content;
        return noErr;
    case kWindowStructureRgn:
        out = window->structure();
        return noErr;
    case kWindowTitleBarRgn:
        // The strip between the structure's top and the content's top. For a window without a
        // title bar it has height 0, which is still answered with noErr.
        out = {int16(window->content.top - window->titleBarHeight()), window->content.left, window->content.top,
               window->content.right};
        return noErr;
    default:
        return paramErr;
    }
}

// Structure bounds become content bounds by lowering the top alone: top 100 with a title bar of 20
// gives content top 120. An empty content is allowed and an inverted one refused, so a structure
// lower than its own title bar gives paramErr. noErr does not mean the bounds were taken as asked,
// since a BoundsChanging handler may alter them.
EventStatus setWindowBounds(WindowRef window, WindowRegionCode region, const ShortRect& bounds)
{
    if (!usable(window))
        return errInvalidWindowRef;
    ShortRect content = bounds;
    if (region == kWindowStructureRgn)
        content.top = int16(content.top + window->titleBarHeight());
    else if (region != kWindowContentRgn)
        return paramErr;
    if (content.bottom < content.top || content.right < content.left)
        return paramErr;
    applyBounds(window, content, 0);
    return noErr;
}

void moveWindow(WindowRef window, int16 h, int16 v, bool front)
{
    if (!usable(window))
        return;
    const ShortRect c = window->content;
    // ShortRect runs top, left, bottom, right, hence v before h. The size is carried over from the
    // present content.
    applyBounds(window, {v, h, int16(v + c.height()), int16(h + c.width())}, 0);
    if (front && usable(window))
        bringToFront(window);
}

void sizeWindow(WindowRef window, int16 width, int16 height)
{
    if (!usable(window) || width < 0 || height < 0)
        return;
    const ShortRect c = window->content;
    applyBounds(window, {c.top, c.left, int16(c.top + height), int16(c.left + width)}, 0);
}

// Collapsing is announced beforehand and reported afterwards; expanding is only reported. If a
// handler of the announcement ends the window, the call still answers noErr.
EventStatus collapseWindow(WindowRef window, bool collapse)
{
    if (!usable(window))
        return errInvalidWindowRef;
    if (window->collapsed == collapse)
        return noErr;
    if (collapse)
        sendWindowEvent(window, kEventWindowCollapsing);
    if (!usable(window))
        return noErr;
    window->collapsed = collapse;
    windowBackend().windowChanged(window, WindowChange::Collapse);
    sendWindowEvent(window, collapse ? kEventWindowCollapsed : kEventWindowExpanded);
    return noErr;
}

bool isWindowCollapsed(WindowRef window)
{
    return usable(window) && window->collapsed;
}

void setWindowIdealUserState(WindowRef window, const ShortRect& bounds)
{
    if (usable(window))
        window->idealUserState = bounds;
}

ShortRect getWindowIdealUserState(WindowRef window)
{
    return usable(window) ? window->idealUserState : ShortRect{};
}

bool isWindowInStandardState(WindowRef window)
{
    return usable(window) && window->content == standardState(window);
}

EventStatus zoomWindowIdeal(WindowRef window, WindowPartCode part)
{
    if (!usable(window))
        return errInvalidWindowRef;
    if (part == inZoomOut)
    {
        // Without this check, zooming out twice would save the standard state as the user's own
        // bounds, and zooming in could no longer bring those back.
        if (isWindowInStandardState(window))
            return noErr;
        window->zoomUserState = window->content;
        window->hasZoomUserState = true;
        applyBounds(window, standardState(window), kWindowBoundsChangeZoom);
        return noErr;
    }
    if (part == inZoomIn)
    {
        // A window that was never zoomed out has nothing to go back to; that counts as success and
        // moves nothing.
        if (window->hasZoomUserState)
            applyBounds(window, window->zoomUserState, kWindowBoundsChangeZoom);
        return noErr;
    }
    return paramErr;
}

// --- Order and activation ---

void bringToFront(WindowRef window)
{
    if (!usable(window))
        return;
    WindowGroupRef group = window->group;
    const uint32 together = kWindowGroupAttrLayerTogether | kWindowGroupAttrSelectAsLayer;
    // Class groups and groups without either attribute bring just the one window forward.
    if (group == nullptr || group->classOfGroup != 0 || (group->attributes & together) == 0)
    {
        placeAtFrontOfLayer(window);
        return;
    }
    // The group comes forward as one block, keeping its own order.
    auto& order = registry().order;
    std::vector<WindowRef> block;
    for (WindowRef w : order)
        if (w->group == group)
            block.push_back(w);
    // Placing goes from the back of the block to its front because each window lands ahead of the
    // one before. For A, B, C the calls are C, B, A, which leaves A, B, C again. The block is
    // collected first since placing reorders the list being read.
    for (auto it = block.rbegin(); it != block.rend(); ++it)
        placeAtFrontOfLayer(*it);
}

void sendBehind(WindowRef window, WindowRef behind)
{
    if (!usable(window) || window == behind)
        return;
    auto& order = registry().order;
    std::erase(order, window);
    if (usable(behind))
    {
        // The window itself was refused as behind above, and a valid window is in the order, so
        // find does not reach the end and stepping one further is allowed.
        order.insert(std::find(order.begin(), order.end(), behind) + 1, window);
        windowBackend().windowChanged(window, WindowChange::Order);
        return;
    }
    // With no valid window to go behind, it goes to the back of its own layer. The test is for a
    // greater layer, where placeAtFrontOfLayer accepts an equal one: with layers 0, 3, 3, 5 a
    // window of layer 3 goes in at index 3.
    const int32 layer = windowLayer(window);
    auto at = std::find_if(order.begin(), order.end(), [layer](WindowRef o) { return windowLayer(o) > layer; });
    order.insert(at, window);
    windowBackend().windowChanged(window, WindowChange::Order);
}

// Changes this window alone; selectWindow is what turns the others off. A scope of 0 refuses
// activation but still lets deactivation through. Repeating the present state sends no event.
void activateWindow(WindowRef window, bool active)
{
    if (!usable(window) || window->active == active)
        return;
    if (active && window->activationScope == 0)
        return;  // activation scope None (OverlayWindows.h)
    window->active = active;
    windowBackend().windowChanged(window, WindowChange::Activation);
    sendWindowEvent(window, active ? kEventWindowActivated : kEventWindowDeactivated);
}

// Expands first, then selects, then has the backend present the window. A hidden window is
// expanded but neither selected nor shown.
void presentWindow(WindowRef window)
{
    if (!usable(window))
        return;
    if (window->collapsed)
        collapseWindow(window, false);
    if (!usable(window) || !window->visible)
        return;
    selectWindow(window);
    windowBackend().presentWindow(window);
}

void selectWindow(WindowRef window)
{
    if (!usable(window))
        return;
    bringToFront(window);
    if (window->activationScope == 0)
        return;  // never active: the other windows stay as they are
    if (isNonFloating(window))
    {
        // Deactivated handlers may reorder or dispose of windows, so the loop runs over a copy.
        // The others are turned off before this window is turned on, so at no point are two
        // non-floating windows made active by this call.
        const std::vector<WindowRef> others = registry().order;
        for (WindowRef other : others)
            if (other != window && usable(other) && other->active && isNonFloating(other))
                activateWindow(other, false);
    }
    activateWindow(window, true);
}

bool isWindowActive(WindowRef window)
{
    return usable(window) && window->active;
}

WindowRef frontWindow()
{
    for (WindowRef w : registry().order)
        if (w->visible)
            return w;
    return nullptr;
}

WindowRef frontNonFloatingWindow()
{
    for (WindowRef w : registry().order)
        if (w->visible && isNonFloating(w))
            return w;
    return nullptr;
}

// Both class and layer are tested: a document window that a group has lifted into the floating
// layer is passed over.
WindowRef frontDocumentWindow()
{
    for (WindowRef w : registry().order)
        if (w->visible && w->windowClass == kDocumentWindowClass && windowLayer(w) == kDocumentLayer)
            return w;
    return nullptr;
}

std::vector<WindowRef> windowsFrontToBack()
{
    return registry().order;
}

// Hit test in global coordinates, front to back. The menu bar of display 0 wins over every window
// and leaves out null, while a window's own menu strip also gives inMenuBar but names the window.
// Inside the structure, what is not content counts as inDrag, and so does all of a collapsed
// window.
WindowPartCode findWindow(ShortPoint global, WindowRef* out)
{
    if (out != nullptr)
        *out = nullptr;
    IntRect main;
    if (getDisplayBounds(0, main) && main.contains(global.h, global.v) && global.v < main.top + getMenuBarHeight())
        return inMenuBar;
    for (WindowRef w : registry().order)
    {
        // Windows that ignore clicks let them through to the window below.
        if (!w->visible || (w->attributes & kWindowIgnoreClicksAttribute) != 0)
            continue;
        // The strip of menu titles above the content belongs to the menus.
        if (w->menuStrip > 0 && !w->collapsed && global.h >= w->content.left && global.h < w->content.right &&
            global.v >= w->content.top - w->menuStrip && global.v < w->content.top)
        {
            if (out != nullptr)
                *out = w;
            return inMenuBar;
        }
        if (!w->structure().contains(global))
            continue;
        if (out != nullptr)
            *out = w;
        if (!w->collapsed && w->content.contains(global))
            return inContent;
        return inDrag;
    }
    return inNoWindow;
}

EventStatus setWindowModality(WindowRef window, WindowModality modality, WindowRef parent)
{
    if (!usable(window))
        return errInvalidWindowRef;
    window->modality = modality;
    // The parent is kept just for window modality, so switching to another kind drops an older
    // parent.
    window->modalParent = modality == WindowModality::WindowModal ? parent : nullptr;
    windowBackend().windowChanged(window, WindowChange::Modality);
    return noErr;
}

WindowModality getWindowModality(WindowRef window)
{
    return usable(window) ? window->modality : WindowModality::None;
}

void setUserFocusWindow(WindowRef window)
{
    registry().userFocus = usable(window) ? window : nullptr;
}

// Three choices in turn: the window set explicitly, if still visible; the frontmost active
// non-floating window; the front non-floating window, active or not. A floating window therefore
// gets the keys only when it was set explicitly. Null when none fits.
WindowRef getUserFocusWindow()
{
    WindowRegistry& r = registry();
    if (usable(r.userFocus) && r.userFocus->visible)
        return r.userFocus;
    for (WindowRef w : r.order)
        if (w->visible && w->active && isNonFloating(w))
            return w;
    return frontNonFloatingWindow();
}

// --- Groups ---

WindowGroupRef getWindowGroupOfClass(WindowClass windowClass)
{
    if (!isKnownClass(windowClass))
        return nullptr;
    // A reference to the map slot, so the new group stored below stays in the registry. These
    // groups last as long as the registry, and releaseWindowGroup leaves them alone.
    NativeWindowGroup*& group = registry().classGroups[windowClass];
    if (group == nullptr)
    {
        group = new NativeWindowGroup;
        group->classOfGroup = windowClass;
    }
    return group;
}

EventStatus createWindowGroup(uint32 attributes, WindowGroupRef* out)
{
    if (out == nullptr)
        return paramErr;
    *out = new NativeWindowGroup;
    (*out)->attributes = attributes;
    return noErr;
}

void releaseWindowGroup(WindowGroupRef group)
{
    if (group == nullptr || group->classOfGroup != 0 || --group->references > 0)
        return;
    // setWindowGroup takes each window out of this group's list, so the loop needs a copy. The
    // windows go to the groups of their classes before the delete, as otherwise they would point
    // to a freed group.
    const std::vector<WindowRef> members = group->members;
    for (WindowRef w : members)
        setWindowGroup(w, getWindowGroupOfClass(w->windowClass));
    delete group;
}

EventStatus setWindowGroup(WindowRef window, WindowGroupRef group)
{
    if (!usable(window))
        return errInvalidWindowRef;
    if (group == nullptr)
        return errInvalidWindowGroup;
    // Joined before it is placed, because the new group may put the window in another layer.
    joinGroup(window, group);
    placeAtFrontOfLayer(window);
    windowBackend().windowChanged(window, WindowChange::Group);
    return noErr;
}

WindowGroupRef getWindowGroup(WindowRef window)
{
    return usable(window) ? window->group : nullptr;
}

EventStatus setWindowGroupParent(WindowGroupRef group, WindowGroupRef parent)
{
    if (group == nullptr || group->classOfGroup != 0)
        return errInvalidWindowGroup;
    // Starts at the parent itself, so a group cannot be its own parent either. A cycle without a
    // class group in it would keep windowLayer walking forever.
    for (WindowGroupRef g = parent; g != nullptr; g = g->parent)
        if (g == group)
            return paramErr;  // a cycle
    group->parent = parent;
    for (WindowRef w : group->members)
        placeAtFrontOfLayer(w);
    return noErr;
}

uint32 getWindowGroupAttributes(WindowGroupRef group)
{
    return group != nullptr ? group->attributes : 0;
}

EventStatus changeWindowGroupAttributes(WindowGroupRef group, uint32 set, uint32 clear)
{
    if (group == nullptr)
        return errInvalidWindowGroup;
    group->attributes = (group->attributes | set) & ~clear;
    return noErr;
}

std::vector<WindowRef> getWindowGroupContents(WindowGroupRef group)
{
    return group != nullptr ? group->members : std::vector<WindowRef>();
}

// --- Screens ---

uint32 getDisplayCount()
{
    return uint32(windowBackend().screens().size());
}

// Display 0 is treated as the main one throughout. An index past the last screen gives false and
// leaves out as it was; the screens are asked for anew on each call.
bool getDisplayBounds(uint32 index, IntRect& out)
{
    const std::vector<ScreenInfo> screens = windowBackend().screens();
    if (index >= screens.size())
        return false;
    out = screens[index].bounds;
    return true;
}

bool getDisplayUsableBounds(uint32 index, IntRect& out)
{
    const std::vector<ScreenInfo> screens = windowBackend().screens();
    if (index >= screens.size())
        return false;
    out = screens[index].usableBounds;
    return true;
}

int16 getMenuBarHeight()
{
    return windowBackend().menuBarHeight();
}

int32 getDeepestDisplayDepth()
{
    return windowBackend().deepestScreenDepth();
}

// The display that shows the largest part of the region. A window 400 by 300 with 100 columns on
// display 0 and 300 on display 1 covers 30000 against 90000, so the answer is 1. On a tie the
// lower index wins, and 0 is also the answer for an invalid window or one that lies on no display.
uint32 getWindowGreatestAreaDisplay(WindowRef window, WindowRegionCode region)
{
    ShortRect r;
    if (!usable(window) || getWindowBounds(window, region, r) != noErr)
        return 0;
    // IntRect takes left first, ShortRect top first, so the fields are named one by one.
    const IntRect rect{r.left, r.top, r.right, r.bottom};
    const std::vector<ScreenInfo> screens = windowBackend().screens();
    uint32 best = 0;
    int64 bestArea = 0;
    for (uint32 i = 0; i < screens.size(); ++i)
    {
        const IntRect overlap = screens[i].bounds.intersection(rect);
        const int64 area = int64(overlap.width()) * overlap.height();
        if (area > bestArea)
        {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

// --- The standard window handler ---

namespace {

// Hands a mouse event to the native control under the global point, other
// than the window's own root and content views: a press as
// kEventControlTrack, the wheel as it is. eventNotHandledErr when there is
// none or it does not take the event.
EventStatus sendToControlAt(WindowRef w, FloatPoint where, EventRef event, bool track)
{
    NativeView* hit = w->rootView != nullptr ? getViewAt(w->rootView, where) : nullptr;
    if (hit == nullptr || hit == w->rootView || hit == w->contentView)
        return eventNotHandledErr;
    // Sends a copy, since the direct object is set to the view while the caller goes on using the
    // original, for the content click for example.
    EventRef sent = track ? event->copyAs(kEventClassControl, kEventControlTrack)
                          : event->copyAs(event->getClass(), event->getKind());
    sent->set(kEventParamDirectObject, typeHIObjectRef, hit);
    // Kept from going up to the parent targets: the chain from a view ends at its window, where a
    // wheel event that no control took would reach the window's handlers again and could be sent
    // back here.
    const EventStatus status = sendEventToEventTarget(sent, getViewEventTarget(hit), EventPropagation::DontPropagate);
    sent->release();
    return status;
}

}  // namespace


// Default behaviour for the window passed as userData. Clicks on frame parts are turned into
// commands such as Close, Collapse or Zoom and sent to the window again, so a handler of the
// program can take the command first; what comes back here carries it out.
EventStatus standardWindowHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* w = static_cast<WindowRef>(userData);
    if (!usable(w))
        return eventNotHandledErr;
    if (event->getClass() == kEventClassMouse)
    {
        if (event->getKind() != kEventMouseDown && event->getKind() != kEventMouseWheelMoved)
            return eventNotHandledErr;
        FloatPoint where;
        if (event->get(kEventParamMouseLocation, typeHIPoint, where) != noErr)
            return eventNotHandledErr;
        if (event->getKind() == kEventMouseWheelMoved)
            return sendToControlAt(w, where, event, false);
        const ShortPoint p{int16(where.y), int16(where.x)};
        // A press on an inactive window both selects it and goes on to the content below. Windows
        // with the no-activates attribute get the click without being selected.
        if (!w->active && (w->attributes & kWindowNoActivatesAttribute) == 0)
            selectWindow(w);
        // Selecting runs handlers, so the window is checked again. A press outside the open
        // content, on the title bar for example, counts as handled.
        if (!usable(w) || w->collapsed || !w->content.contains(p))
            return noErr;
        // A press on a control of the layer's own (a scroll bar) is the
        // control's to track.
        if (sendToControlAt(w, where, event, true) != eventNotHandledErr)
            return noErr;
        // The content click carries the mouse parameters of the down.
        EventRef content = event->copyAs(kEventClassWindow, kEventWindowHandleContentClick);
        const EventStatus status = sendWindowEvent(w, kEventWindowHandleContentClick, content);
        content->release();
        return status;
    }
    if (event->getClass() != kEventClassWindow)
        return eventNotHandledErr;
    switch (event->getKind())
    {
    case kEventWindowClickDragRgn:
    // Started and Completed enclose the change even when the event brings no user bounds, in which
    // case nothing moves. Completed is left out if a handler ended the window in between.
    case kEventWindowClickResizeRgn: {
        const bool drag = event->getKind() == kEventWindowClickDragRgn;
        sendWindowEvent(w, drag ? kEventWindowDragStarted : kEventWindowResizeStarted);
        ShortRect target;
        if (usable(w) && event->get(kEventParamUserBounds, typeQDRectangle, target) == noErr)
            applyBounds(w, target, drag ? kWindowBoundsChangeUserDrag : kWindowBoundsChangeUserResize);
        if (usable(w))
            sendWindowEvent(w, drag ? kEventWindowDragCompleted : kEventWindowResizeCompleted);
        return noErr;
    }
    case kEventWindowClickCloseRgn:
        sendWindowEvent(w, kEventWindowClose);
        return noErr;
    case kEventWindowClickCollapseRgn:
        sendWindowEvent(w, w->collapsed ? kEventWindowExpand : kEventWindowCollapse);
        return noErr;
    case kEventWindowClickZoomRgn: {
        EventRef zoom = PlatformEvent::create(kEventClassWindow, kEventWindowZoom);
        // A window already in its standard state is to go back to the user's bounds, hence
        // inZoomIn; otherwise inZoomOut.
        zoom->set(kEventParamWindowPartCode, typeWindowPartCode,
                  WindowPartCode(isWindowInStandardState(w) ? inZoomIn : inZoomOut));
        sendWindowEvent(w, kEventWindowZoom, zoom);
        zoom->release();
        return noErr;
    }
    case kEventWindowClose:
        // The framework disposes of its windows itself.
        return noErr;
    case kEventWindowCollapse:
        collapseWindow(w, true);
        return noErr;
    case kEventWindowExpand:
        collapseWindow(w, false);
        return noErr;
    case kEventWindowZoom: {
        // The part is worked out first as a fallback for a Zoom event that carries none. It is
        // fixed before zooming, because afterwards the state has changed and the Zoomed event
        // would name the opposite part.
        WindowPartCode part = isWindowInStandardState(w) ? inZoomIn : inZoomOut;
        event->get(kEventParamWindowPartCode, typeWindowPartCode, part);
        zoomWindowIdeal(w, part);
        if (!usable(w))
            return noErr;
        EventRef zoomed = PlatformEvent::create(kEventClassWindow, kEventWindowZoomed);
        zoomed->set(kEventParamWindowPartCode, typeWindowPartCode, part);
        sendWindowEvent(w, kEventWindowZoomed, zoomed);
        zoomed->release();
        return noErr;
    }
    case kEventWindowGetMinimumSize:
    case kEventWindowGetMaximumSize: {
        IntRect main;
        getDisplayBounds(0, main);
        // ShortPoint holds the vertical value first, so the maximum is height, then width, of
        // display 0. The answer goes back to the sender in the event itself.
        const ShortPoint size = event->getKind() == kEventWindowGetMinimumSize
                                    ? ShortPoint{64, 64}
                                    : ShortPoint{int16(main.height()), int16(main.width())};
        event->set(kEventParamDimensions, typeQDPoint, size);
        return noErr;
    }
    default:
        return eventNotHandledErr;
    }
}

// --- The dispatcher's routing ---

EventStatus routeDispatchedEvent(EventRef event)
{
    WindowRegistry& r = registry();
    EventTargetRef destination = getApplicationEventTarget();
    switch (event->getClass())
    {
    case kEventClassMouse: {
        FloatPoint where;
        if (event->get(kEventParamMouseLocation, typeHIPoint, where) != noErr)
            break;
        WindowRef window = nullptr;
        const EventKind kind = event->getKind();
        // Drags and the release follow the press, so a drag that leaves the window still reaches
        // it. For a press or a plain move the window under the pointer counts, and the menu bar
        // and menu strips count as no window.
        if ((kind == kEventMouseUp || kind == kEventMouseDragged) && usable(r.mouseCapture))
            window = r.mouseCapture;
        else if (findWindow({int16(where.y), int16(where.x)}, &window) == inMenuBar)
            window = nullptr;
        // While an application-modal loop runs, a click in a window below
        // its window is refused: the user answers the modal window first.
        if (kind == kEventMouseDown && isOutsideAppModalWindow(window))
        {
            // A refused press also drops an older capture, so that the drags and release after it
            // are not sent to the window of an earlier press.
            r.mouseCapture = nullptr;
            return eventNotHandledErr;
        }
        if (kind == kEventMouseDown)
            r.mouseCapture = window;
        else if (kind == kEventMouseUp)
            r.mouseCapture = nullptr;
        if (window != nullptr)
        {
            // Window handlers can read the chosen window from the event, which with a capture need
            // not be the one under the pointer.
            event->set(kEventParamWindowRef, typeWindowRef, window);
            destination = &window->target;
        }
        break;
    }
    case kEventClassKeyboard:
        if (WindowRef focus = getUserFocusWindow())
        {
            // A window acts only on keys pressed after it showed: one typed
            // for what stood there before (a splash, the window below) and
            // read only now is dropped, its repeats and release with it
            // (the modifiers it changed still count).
            if (windowBackend().keyPrecedesWindow(focus, event))
                return noErr;
            destination = &focus->target;
        }
        break;
    case kEventClassWindow: {
        WindowRef window = nullptr;
        // An event that names a window disposed of meanwhile goes to the application's target
        // instead.
        if (event->get(kEventParamDirectObject, typeWindowRef, window) == noErr && usable(window))
            destination = &window->target;
        break;
    }
    case kEventClassControl: {
        NativeView* view = nullptr;
        if (event->get(kEventParamDirectObject, typeHIObjectRef, view) == noErr && view != nullptr)
            destination = &view->target;
        break;
    }
    default:
        break;
    }
    return sendEventToEventTarget(event, destination);
}

}  // namespace tw::platform
