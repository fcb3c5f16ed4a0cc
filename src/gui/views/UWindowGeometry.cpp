// Window geometry and stored window state: where a window may go, how big it
// may be, minimising, maximising and cascading, and the window's state in
// the settings and in layout attributes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "containers/CmArray.h"
#include "core/FMessage.h"
#include "editing/IViewStorage.h"
#include "frame/UController.h"
#include "gui/bitmaps/UWindowShape.h"
#include "gui/values/IController.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UWindow.h"
#include "gui/views/UWindowPlane.h"
#include "platform/window/NativeViews.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;

namespace {

// Process-wide values of the main thread.
bool boundsReentry = false;  // setSize is changing the native bounds
// While this is true, setPosition leaves out its desktop limits, so a dragged window follows the
// requested point; the menu bar correction still applies.
bool moverDragging = false;  // the window mover moves a window

// Saturates instead of wrapping, because native coordinates are 16 bits wide: 40000 becomes 32767,
// where a plain cast would give -25536 and throw the window to the other side.
int16 toShort(int32 value)
{
    return int16(std::clamp<int32>(value, std::numeric_limits<int16>::min(), std::numeric_limits<int16>::max()));
}

URect fromShort(const tp::ShortRect& r)
{
    return URect(r.left, r.top, r.right, r.bottom);
}

tp::ShortRect toShortRect(const URect& r)
{
    // Each edge is limited on its own, so a rectangle that reaches past the 16-bit range gets
    // smaller there rather than being shifted.
    tp::ShortRect s;
    s.left = toShort(r.left);
    s.top = toShort(r.top);
    s.right = toShort(r.right);
    s.bottom = toShort(r.bottom);
    return s;
}

// A size limited to the limits: at most the maximum, then at least the minimum.
int32 limitTo(int32 value, int32 minimum, int32 maximum)
{
    // The minimum wins when the two limits contradict each other: limitTo(50, 100, 80) gives 100.
    // std::clamp could not be used for that, as it requires the lower limit not to exceed the
    // upper one.
    return std::max(std::min(value, maximum), minimum);
}

// Where every view of a tree stands in the window, parents first.
using ViewPlaces = std::vector<std::pair<const UView*, URect>>;

// Appends the view itself and then, recursively, its sub-views, turning each frame into window
// coordinates. For example, a view placed at left 100 whose bounds start at 20 has its content
// origin at 80, so a sub-view with frame left 30 is recorded at 110.
void collectPlaces(const UView* view, const UPoint& parentOrigin, ViewPlaces& places)
{
    URect place(view->getFrame());
    place.offset(parentOrigin.h, parentOrigin.v);
    places.emplace_back(view, place);
    std::unique_ptr<CmIterator> walk(view->newSubViewIterator());
    if (!walk)
        return;
    // The sub-views' frames are measured from this view's content origin.
    const UPoint origin(place.left - view->getBounds().left, place.top - view->getBounds().top);
    while (!walk->isDone())
        collectPlaces(static_cast<const UView*>(walk->next()), origin, places);
}

// The window itself is not in the result. Its direct sub-views are taken with the parent origin
// (0, 0), so their places equal their frames.
ViewPlaces placesOfSubViews(const UView* window)
{
    ViewPlaces places;
    std::unique_ptr<CmIterator> walk(window->newSubViewIterator());
    while (walk && !walk->isDone())
        collectPlaces(static_cast<const UView*>(walk->next()), UPoint(0, 0), places);
    return places;
}

// Uses up the caller's reference: the message is released even when there is no controller, so
// callers must not touch it afterwards.
void sendWindowMessage(IController* controller, FMessage* message)
{
    if (controller)
        controller->notify(message);
    message->release();
}

}  // namespace

void UWindow::setMoverDragging(bool state)
{
    moverDragging = state;
}

bool UWindow::isMoverDragging()
{
    return moverDragging;
}

// ---- position and size ----------------------------------------------------------------

void UWindow::setPosition(const UPoint& position)
{
    UPoint p(position);
    // Without a native window only the stored frame moves; no limit is applied and onMoved is not
    // called.
    if (!windowRef)
    {
        frame.moveTo(p);
        return;
    }
    if (!moverDragging)
    {
        const URect desktopArea(UDesktop::getDesktopRect());
        URect moved(frame);
        moved.moveTo(p);
        const int32 width = frame.getWidth();
        const int32 height = frame.getHeight();
        // A minimised window only needs its top left point inside the desktop. Any other window
        // has to overlap the desktop shrunk by 50 pixels on each side, so that a part big enough
        // to grab stays in reach.
        if (isMinimized())
        {
            if (!p.isInside(desktopArea))
            {
                URect area(desktopArea);
                // Negative insets enlarge the area by a whole window size on every side, so a
                // window kept inside the enlarged area may lie just beside the desktop area,
                // touching it with an edge.
                area.inset(-width, -height);
                moved.moveInside(area);
                p.set(moved.left, moved.top);
            }
        }
        else
        {
            URect inner(desktopArea);
            inner.inset(50);
            if (!moved.intersects(inner))
            {
                // At least an edge of the window reaches the area 50 pixels
                // inside the desktop.
                URect area(inner);
                area.inset(-width, -height);
                moved.moveInside(area);
                p.set(moved.left, moved.top);
            }
        }
        // The left and top edges are held at the desktop's own, whichever branch ran before. A
        // window may therefore hang over the right or bottom edge but not the left or top: with a
        // desktop starting at 0, a request for -100 ends at 0.
        p.h = std::max(p.h, desktopArea.left);
        p.v = std::max(p.v, desktopArea.top);
    }
    tp::moveWindow(windowRef, toShort(p.h), toShort(p.v), false);

    // The title bar never hides under the menu bar of the main screen.
    tp::ShortRect structure;
    // The structure region is measured here, not the content, because it includes the title bar,
    // which is the part that has to stay visible.
    if (tp::getWindowGreatestAreaDisplay(windowRef, tp::kWindowStructureRgn) == 0 &&
        tp::getWindowBounds(windowRef, tp::kWindowStructureRgn, structure) == tp::noErr &&
        structure.top < tp::getMenuBarHeight())
    {
        URect usable;
        bool found = false;
        if (UDesktop* desktop = UDesktop::getDesktop())
            found = desktop->getScreenRect(desktop->getScreenIndexAt(p), usable, true);
        else
        {
            // Without a desktop object the platform is asked directly for the usable area of the
            // main display. If that fails too, found stays false and the window is left where it
            // is.
            tp::IntRect bounds;
            found = tp::getDisplayUsableBounds(0, bounds);
            usable = URect(bounds.left, bounds.top, bounds.right, bounds.bottom);
        }
        if (found && structure.top < usable.top)
        {
            URect moved = fromShort(structure);
            // Only the vertical position changes and the size is kept. With the structure top at
            // 10 and the usable top at 22, the window moves down by 12.
            moved.offset(0, usable.top - structure.top);
            tp::setWindowBounds(windowRef, tp::kWindowStructureRgn, toShortRect(moved));
            syncFrame();
            syncBounds();
        }
    }
    // The frame is read back from the platform before onMoved, so that it holds the position the
    // window really took and not the one asked for.
    syncFrame();
    onMoved();
}

void UWindow::getPosition(UPoint& position)
{
    position = UPoint(frame.left, frame.top);
}

// Limits the size in two steps: first to the window's own size limits, then to the desktop size.
// The desktop comes last and so wins over a larger minimum. For an open window this method only
// changes the native content bounds and does not set frame or bounds itself.
void UWindow::setSize(const UPoint& size)
{
    if (!windowRef)
        return;
    int32 width = limitTo(size.h, sizeLimits.left, sizeLimits.right);
    int32 height = limitTo(size.v, sizeLimits.top, sizeLimits.bottom);
    if (width == getWidth() && height == getHeight())
        return;
    const URect& desktopArea = UDesktop::getDesktopRect();
    width = std::min(width, desktopArea.getWidth());
    height = std::min(height, desktopArea.getHeight());
    // Changing the native bounds can lead back into setSize through the window's events; such a
    // nested call ends here. The flag is shared by all windows, so it also stops a nested call for
    // another window.
    if (boundsReentry)
        return;
    if (!tp::isWindowCollapsed(windowRef))
    {
        tp::ShortRect content;
        if (tp::getWindowBounds(windowRef, tp::kWindowContentRgn, content) != tp::noErr)
            return;
        // A negative size (limits of 0 or less) leaves an empty window,
        // never an inverted one.
        content.right = toShort(int32(content.left) + std::max(width, 0));
        content.bottom = toShort(int32(content.top) + std::max(height, 0));
        boundsReentry = true;
        tp::setWindowBounds(windowRef, tp::kWindowContentRgn, content);
        boundsReentry = false;
    }
    else
    {
        const URect current(bounds);
        onSizeChanged(current);
    }
}

void UWindow::getSize(UPoint& size)
{
    size = UPoint(getWidth(), getHeight());
}

// In a limits rectangle, left and top are the minimum width and height, right and bottom the
// maximum width and height. Entries of 0 or less keep the present limit: (200, 0, 0, 0) changes
// only the minimum width.
void UWindow::setSizeLimits(const URect& limits)
{
    if (limits.left > 0)
        sizeLimits.left = limits.left;
    if (limits.top > 0)
        sizeLimits.top = limits.top;
    if (limits.right > 0)
        sizeLimits.right = limits.right;
    if (limits.bottom > 0)
        sizeLimits.bottom = limits.bottom;
    if ((style & kResizable) && windowRef)
    {
        // Equal minimum and maximum in both directions mean a fixed size, so the resizable
        // attribute is taken from the native window; otherwise it is given back. The test reads
        // the rectangle passed in, not the merged limits.
        if (limits.left == limits.right && limits.top == limits.bottom)
            tp::changeWindowAttributes(windowRef, 0, tp::kWindowResizableAttribute);
        else
            tp::changeWindowAttributes(windowRef, tp::kWindowResizableAttribute, 0);
    }
    UPoint size;
    getSize(size);
    // Brings the present size within the new limits at once, and calls setSize only if the size
    // really has to change.
    UPoint limited(limitTo(size.h, sizeLimits.left, sizeLimits.right),
                   limitTo(size.v, sizeLimits.top, sizeLimits.bottom));
    if (limited.h != size.h || limited.v != size.v)
        setSize(limited);
}

void UWindow::getSizeLimits(URect& limits)
{
    limits = sizeLimits;
}

// Splits the change into a move and a resize, each done only when needed. The result is true even
// if setPosition or setSize limited the request, so callers that need the real frame must read it
// again.
bool UWindow::setFrame(const URect& rect, bool)
{
    if (!(rect != frame))
        return true;
    const UPoint position(rect.left, rect.top);
    // Keeps the difference between the window's size and its frame's size: with frame width 400
    // and getWidth() 385, a new frame width of 500 asks for 485. This is worked out before
    // setPosition, which may change the frame.
    const UPoint size(rect.getWidth() + (getWidth() - frame.getWidth()),
                      rect.getHeight() + (getHeight() - frame.getHeight()));
    if (position.h != frame.left || position.v != frame.top)
        setPosition(position);
    if (size.h != getWidth() || size.v != getHeight())
        setSize(size);
    return true;
}

void UWindow::setIdealBounds(const URect& rect)
{
    idealBounds = rect;
    if (windowRef)
        tp::setWindowIdealUserState(windowRef, toShortRect(idealBounds));
}

void UWindow::getIdealBounds(URect& rect)
{
    rect = idealBounds;
}

// Takes the desktop with a small margin and leaves room for the title bar above. With a desktop of
// (0, 0, 1000, 800) and a title bar of 22, the result is (2, 24, 997, 797).
void UWindow::initIdealBounds()
{
    URect ideal(UDesktop::getDesktopRect());
    ideal.inset(2);
    ideal.top += getTitleBarHeight();
    ideal.right -= 1;
    ideal.bottom -= 1;
    setIdealBounds(ideal);
}

void UWindow::moveOnScreen()
{
    URect moved(frame);
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->fitRectToScreen(moved);
    // Only the corner of the fitted rectangle is used, so the window keeps its size. setPosition
    // then applies its own limits as well.
    setPosition(UPoint(moved.left, moved.top));
}

void UWindow::syncFrame()
{
    // A collapsed window keeps its last frame, so that its position and size remain those of the
    // open window. A content area without height is ignored below for the same effect.
    if (!windowRef || tp::isWindowCollapsed(windowRef))
        return;
    tp::ShortRect content;
    if (tp::getWindowBounds(windowRef, tp::kWindowContentRgn, content) != tp::noErr)
        return;
    if (content.top == content.bottom)
        return;
    setFrameRect(fromShort(content));
}

// Call syncFrame first: the frame's size is the starting value, and it remains the result when
// there is no native window or when a collapsed window has no root view.
void UWindow::syncBounds()
{
    bounds = URect(0, 0, frame.getWidth(), frame.getHeight());
    if (!windowRef)
        return;
    if (rootView)
    {
        const tp::FloatRect root = tp::getViewBounds(rootView);
        // The edges are cut to whole numbers after adding, so a view at x 0 with width 300.7 ends
        // at 300.
        bounds = URect(int32(root.x), int32(root.y), int32(root.x + root.width), int32(root.y + root.height));
    }
    else if (!tp::isWindowCollapsed(windowRef))
        bounds = fromShort(tp::getWindowPortBounds(windowRef));
}

// Brings frame and bounds up to date, lays out the sub-views, marks what changed for drawing, and
// then tells the controller. The order matters: the layout and the message's receiver need the new
// bounds, while the old ones come only from the parameter.
bool UWindow::onSizeChanged(const URect& oldBounds)
{
    // A field edited in place does not follow the new layout.
    if (UController* app = UController::getController())
        app->endEditView(this);
    syncFrame();
    syncBounds();
    // The earlier setting is remembered so that calls can nest: if drawing was already deferred,
    // it stays so and the redraw further down is left to whoever deferred it.
    const bool wasDeferred = isDrawingDeferred();
    setDrawingDeferred(true);
    // Every view that the layout moves or resizes is drawn again whole, at
    // its old place and its new one: a view's picture may depend on its
    // size (a centred text, an edge line), so the strips a frame change
    // invalidates are not enough here. Views that came or went count too.
    const ViewPlaces before = placesOfSubViews(this);
    UView::onSizeChanged(oldBounds);
    const ViewPlaces after = placesOfSubViews(this);
    // With unchanged bounds and the same number of views in the tree, nothing is marked for
    // drawing.
    if (!(bounds == oldBounds) || before.size() != after.size())
        invalidateChangedPlaces(before, after);
    setDrawingDeferred(wasDeferred);
    if (controller)
    {
        auto* message = new FMessage("MsgWindowSized");
        message->setObjectAttr("Window", this, 0);
        auto* old = new URect(oldBounds);
        message->setObjectAttr("OldSize", old, 0);
        sendWindowMessage(controller, message);
        old->release();
    }
    if (!wasDeferred)
        redrawWindow(true);
    if (shape)
        shape->update(this);
    if (isVisible() && windowRef)
    {
        // A resize can bring the window to its zoomed size or away from it, so the flag is taken
        // from the platform again each time.
        if (tp::isWindowInStandardState(windowRef))
            state |= kMaximized;
        else
            state &= ~uint32(kMaximized);
    }
    return true;
}

// Compares the two lists by view. If A and B were there before, and B (moved) and C are there
// after, then A's old place, both places of B and the place of C are invalidated.
void UWindow::invalidateChangedPlaces(const std::vector<std::pair<const UView*, URect>>& before,
                                      const std::vector<std::pair<const UView*, URect>>& after)
{
    // Looked up by identity only: a view that went is never touched.
    std::map<const UView*, URect> now(after.begin(), after.end());
    for (const auto& [view, place] : before)
    {
        auto found = now.find(view);
        if (found != now.end() && found->second == place)
        {
            // Views already dealt with are erased, so what is left in the map after the loop are
            // the views that are new.
            now.erase(found);
            continue;
        }
        invalidate(place);
        if (found != now.end())
        {
            invalidate(found->second);
            now.erase(found);
        }
    }
    for (const auto& [view, place] : now)
        invalidate(place);
}

// ---- minimising and maximising ----------------------------------------------------------

bool UWindow::isMinimized()
{
    // With a collapse box the native window decides, and without a native window the answer is
    // false. Other windows are minimised by hiding them, so only the flag can tell.
    if (style & kCollapseBox)
        return windowRef && tp::isWindowCollapsed(windowRef);
    return (state & kMinimized) != 0;
}

bool UWindow::isMaximized()
{
    return (state & kMaximized) != 0;
}

void UWindow::setMinimized(bool minimized)
{
    if (!windowRef || minimized == isMinimized())
        return;
    if (!(style & kCollapseBox))
    {
        if (minimized)
            hide();
        else
        {
            // The flag goes before show(), so that code run by show() already finds isMinimized()
            // false.
            state &= ~uint32(kMinimized);
            show();
        }
    }
    else if (isShown())
        tp::collapseWindow(windowRef, minimized);
    // Called for hidden windows as well, where nothing was collapsed, so that the flags and the
    // child windows still follow.
    onMinimized(minimized);
}

bool UWindow::onMinimized(bool minimized)
{
    if (minimized)
    {
        state |= kMinimized;
        UDesktop* desktop = UDesktop::getDesktop();
        // A front document window goes to the back of its plane when minimised, so that it does
        // not remain the front document while out of sight.
        if (desktop && desktop->getFrontDocumentWindow() == this)
            desktop->getDocumentPlane()->sendSubViewToBack(this);
        state &= ~uint32(kMaximized);
    }
    else
    {
        state &= ~uint32(kMinimized);
        // syncFrame does nothing while a window is collapsed, so frame and bounds catch up here.
        // The maximised flag, dropped on minimising, is then read from the platform again.
        syncFrame();
        syncBounds();
        if (windowRef && tp::isWindowInStandardState(windowRef))
            state |= kMaximized;
        else
            state &= ~uint32(kMaximized);
    }
    if (isVisible())
    {
        std::vector<UWindow*> children;
        // Works on a copy, because minimising a child can change the list. Each pointer is looked
        // up in the live list before use, so a child that has gone meanwhile is not touched.
        for (int32 i = 0; i < childWindows.getCount(); ++i)
            children.push_back(static_cast<UWindow*>(childWindows.at(i)));
        for (UWindow* child : children)
        {
            if (!childWindows.contains(child))
                continue;
            // If children are minimised along with this window, they follow in both directions.
            // Otherwise only restoring reaches them, and only those without a collapse box.
            if (isMinimizeChildren())
                child->setMinimized(minimized);
            else if (!minimized && !(child->getStyle() & kCollapseBox))
                child->setMinimized(false);
        }
    }
    return true;
}

void UWindow::setMaximized(bool maximized)
{
    if (!windowRef || maximized == ((state & kMaximized) != 0))
        return;
    // A hidden window just remembers the wish in its flag; the native window is not zoomed here.
    if (!isShown())
    {
        if (maximized)
            state |= kMaximized;
        else
            state &= ~uint32(kMaximized);
        return;
    }
    if (!maximized && (state & kMinimized))
        return;
    // The zoom is sent as an event to the window's own target, so it passes through the same
    // handlers as a zoom started by the user. Only if no event can be made is the window zoomed
    // directly.
    tp::EventRef zoom = tp::PlatformEvent::create(tp::kEventClassWindow, tp::kEventWindowZoom);
    if (zoom)
    {
        // The direction comes from the native state, not from the argument: a window in its
        // standard state goes back to the user's size, any other goes to the standard size.
        const tp::WindowPartCode part = tp::isWindowInStandardState(windowRef) ? tp::inZoomIn : tp::inZoomOut;
        zoom->set(tp::kEventParamWindowPartCode, tp::typeWindowPartCode, part);
        zoom->set(tp::kEventParamDirectObject, tp::typeWindowRef, windowRef);
        tp::sendEventToEventTarget(zoom, tp::getWindowEventTarget(windowRef));
        zoom->release();
    }
    else
        tp::zoomWindowIdeal(windowRef, maximized ? tp::inZoomOut : tp::inZoomIn);
}

bool UWindow::onMaximized(bool maximized)
{
    // Maximising also ends the minimised state, whereas leaving the maximised state does not touch
    // the minimised flag.
    if (maximized)
        state = (state | kMaximized) & ~uint32(kMinimized);
    else
        state &= ~uint32(kMaximized);
    if (controller)
    {
        auto* message = new FMessage("MsgWindowMaximized");
        message->setObjectAttr("Window", this, 0);
        message->setIntAttr("state", maximized ? 1 : 0);
        sendWindowMessage(controller, message);
    }
    return true;
}

// ---- cascading ------------------------------------------------------------------------------

void UWindow::cascadeChildWindows(CmLinkedList* windows, CmLinkedList* excluded)
{
    // Without a list the window's own children are cascaded.
    CmLinkedList* list = windows ? windows : &childWindows;
    if (list->isEmpty())
        return;
    URect area;
    if (UDesktop* desktop = UDesktop::getDesktop())
        desktop->getLocalRect(area);
    else
    {
        const URect& desktopArea = UDesktop::getDesktopRect();
        area = URect(0, 0, desktopArea.getWidth(), desktopArea.getHeight());
    }
    area.right -= 100;
    area.bottom -= 100;

    UPoint p;
    getPosition(p);
    std::vector<UWindow*> copied;
    for (int32 i = 0; i < list->getCount(); ++i)
        copied.push_back(static_cast<UWindow*>(list->at(i)));
    // Goes from the last window of the list to the first, starting from this window's position.
    // Null entries and excluded windows are passed over without using up a step.
    for (auto it = copied.rbegin(); it != copied.rend(); ++it)
    {
        UWindow* window = *it;
        if (!window || (excluded && excluded->contains(window)))
            continue;
        // Each window goes 12 right and 24 down from the one before. The directions wrap
        // separately: with area.right at 900, a window 400 wide after one at 500 would end at 912,
        // so it starts again at area.left + 24 while its vertical step may continue.
        UPoint next(p.h + 12, p.v + 24);
        if (next.h + window->getWidth() > area.right)
            next.h = area.left + 24;
        if (next.v + window->getHeight() > area.bottom)
            next.v = area.top + 24;
        window->setPosition(next);
        // The next step counts from the planned position, even if setPosition put the window
        // elsewhere.
        p = next;
    }
}

// ---- stored state ------------------------------------------------------------------------------

const FString& UWindow::getStateKey()
{
    // The key is worked out once and then kept. A first call made before the sub-views are
    // attached therefore fixes the window's class name as the key, and settings stored under
    // another key are not found.
    if (!stateKey.isEmpty())
        return stateKey;
    UView* first = getFirstSubView();
    if (first && first->isKindOf("UBaseView"))
    {
        const char* viewClass = first->getClassName();
        if (std::strcmp(viewClass, "UBaseView") != 0)
        {
            stateKey = viewClass;
            return stateKey;
        }
        if (controller)
            if (CmObject* object = controller->getObject())
            {
                stateKey = object->getClassName();
                return stateKey;
            }
    }
    stateKey = getClassName();
    return stateKey;
}

namespace {

// The settings group of a window, made when missing; null when the pool
// has none (a locked pool).
FDefaults* stateGroup(UWindow* window, int32 groupId)
{
    FDefaultPool* pool = FDefaultPool::instance();
    // Windows with the same key and group id share one group, so the last one stored wins.
    return pool ? pool->getGroup(window->getStateKey().text(), groupId, true) : nullptr;
}

bool storesOpacity(uint32 style)
{
    // Both bits are required; testing the combined mask for non-zero would accept either one
    // alone.
    return (style & UWindow::kStoreOpacityLow) && (style & UWindow::kStoreOpacityHigh);
}

// A stored opacity outside 0..1 (or not a number) is limited to it.
float usableOpacity(double value)
{
    // Checked before the clamp, since a value that is not a number would pass through it. Infinite
    // values of either sign also give 1.0 here.
    if (!std::isfinite(value))
        return 1.0f;
    return float(std::clamp(value, 0.0, 1.0));
}

}  // namespace

void UWindow::storeState()
{
    int32 answer = 0;
    if (controller)
    {
        auto* message = new FMessage("Before Close");
        message->setObjectAttr("Window", this, 0);
        answer = controller->notify(message);
        message->release();
    }
    // The base view gets the message only when the controller answered 0 or there is none. The
    // count is tested first, so the first sub-view exists when it is used.
    if (answer == 0 && countSubViews() == 1 && getFirstSubView()->isKindOf("UBaseView"))
    {
        auto* message = new FMessage("Before Close");
        message->setObjectAttr("Window", this, 0);
        getFirstSubView()->notify(message);
        message->release();
    }

    FDefaults* group = nullptr;
    // Gets the group at first need, because asking for it creates it: a window that stores nothing
    // leaves no empty group in the settings.
    auto fetch = [&]() {
        if (!group)
            group = stateGroup(this, stateGroupId);
        return group;
    };
    if ((style & kStoreSize) && fetch())
    {
        auto* size = new UPoint;
        getSize(*size);
        group->setObject("Size", size);
    }
    if ((style & kStoreLocation) && fetch())
    {
        auto* location = new UPoint;
        getPosition(*location);
        group->setObject("Location", location);
    }
    if ((style & kStoreSubViews) && countSubViews() > 0 && fetch())
    {
        auto* views = new FAttributes;
        storeViewState(*views);
        group->setObject("Subviews", views);
    }
    if (storesOpacity(style) && fetch())
        group->setFloat("Opacity", opacity);
}

void UWindow::restoreStoredState()
{
    if (state & kStateRestored)
        return;
    FDefaults* group = stateGroup(this, stateGroupId);
    if (!group)
        return;
    // Size comes before location, as setPosition uses the window's width and height for its
    // desktop limits.
    if (style & kStoreSize)
        if (auto* size = static_cast<UPoint*>(group->getObject("Size", "UPoint")))
            setSize(*size);
    if (style & kStoreLocation)
        if (auto* location = static_cast<UPoint*>(group->getObject("Location", "UPoint")))
            setPosition(*location);
    if (storesOpacity(style))
    {
        double value = 1.0;
        if (group->getFloat("Opacity", value))
            setOpacity(usableOpacity(value));
    }
    if ((style & kStoreSubViews) && countSubViews() > 0)
        if (auto* views = static_cast<FAttributes*>(group->getObject("Subviews", "FAttributes")))
            restoreViewState(*views);
}

bool UWindow::storeAttributes(FAttributes& attributes)
{
    UPoint position;
    getPosition(position);
    attributes.storeObject("Position", &position);
    if (style & kResizable)
    {
        UPoint size;
        getSize(size);
        attributes.storeObject("Size", &size);
    }
    if (isMinimized())
        attributes.setInt("Minimized", 1);
    if (state & kMaximized)
        attributes.setInt("Maximized", 1);
    if (storesOpacity(style))
        attributes.setFloat("Opacity", opacity);
    // The view state goes straight into the same attributes as the window's own values, unlike
    // storeState, which keeps it in a separate "Subviews" object. The names used by both must
    // therefore not clash.
    if (style & kStoreSubViews)
        storeViewState(attributes);
    if (controller)
        if (IViewStorage* storage = controller->getViewStorage())
            storage->storeViewState(attributes);
    return true;
}

bool UWindow::restoreAttributes(FAttributes& attributes)
{
    if (style & kZoomBox)
    {
        // A missing entry counts as 0, which matches storeAttributes writing it only when set:
        // restoring such attributes takes a maximised window back to normal. "Minimized" works the
        // same way.
        int16 maximized = 0;
        attributes.getInt("Maximized", maximized);
        setMaximized(maximized != 0);
    }
    if (style & kCollapseBox)
    {
        int16 minimized = 0;
        attributes.getInt("Minimized", minimized);
        setMinimized(minimized != 0);
    }
    // A hidden window that is flagged as minimised or maximised keeps its present position and
    // size; the flags have to be restored before this test.
    if (isVisible() || !(state & (kMinimized | kMaximized)))
    {
        UPoint position;
        if (attributes.restoreObject("Position", &position))
            setPosition(position);
        UPoint size;
        if ((style & kResizable) && attributes.restoreObject("Size", &size))
            setSize(size);
    }
    if (storesOpacity(style))
    {
        double value = 1.0;
        if (attributes.getFloat("Opacity", value))
            setOpacity(usableOpacity(value));
    }
    if (style & kStoreSubViews)
        restoreViewState(attributes);
    if (controller)
        if (IViewStorage* storage = controller->getViewStorage())
            storage->restoreViewState(attributes);
    return true;
}
