/*
 * Keeps a tree of rectangular views and passes drawing, mouse, focus, layout and scrolling through
 * it. A frame lies in the parent's coordinates and the bounds mark the view's inside, so
 * conversions add or take off both corners level by level. Sub-views are listed back to front:
 * drawing starts at the head of the list, hits are sought from its end. Repaint requests climb to
 * the window, and drawing comes down with the update rectangle cut to the sub-views. Changes to a
 * frame or to the list call layoutChanged, because draw works from a cached copy of the edges.
 */
#include "gui/views/UView.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "archive/FAttributes.h"
#include "containers/CmLinkedList.h"
#include "frame/UController.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/controls/UScrollValue.h"
#include "gui/graphics/UDrawDevice.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UScrollView.h"
#include "gui/views/UToolTipCollection.h"
#include "gui/views/UWindow.h"
#include "platform/window/NativeViews.h"
#include "skin/UIEventCollection.h"

namespace {

// The sub-views back to front, taken before a walk so that a callback that
// changes the list does not disturb it.
std::vector<UView*> snapshot(const CmLinkedList* list)
{
    // These are plain pointers with no reference taken, so a view in the copy must stay alive
    // until the walk has passed it. A null list gives an empty walk, which spares callers their
    // own test.
    std::vector<UView*> views;
    if (!list)
        return views;
    views.reserve(static_cast<size_t>(list->getCount()));
    CmLinkedListIterator walk(list);
    while (!walk.isDone())
        views.push_back(static_cast<UView*>(walk.next()));
    return views;
}

bool canTakeFocusTest(UView* view, void*)
{
    return view->canTakeFocus();
}

// Geometry beyond this is not a stored layout but damage.
constexpr int32 kCoordinateLimit = 32767;

// Equal edges pass, so an empty frame still counts as a layout. A right edge of 40000 fails on the
// range, and left 50 with right 40 fails on the order.
bool isSaneFrame(const FTypes::Rect& r)
{
    auto inRange = [](int32 c) { return c >= -kCoordinateLimit && c <= kCoordinateLimit; };
    return inRange(r.left) && inRange(r.top) && inRange(r.right) && inRange(r.bottom) && r.left <= r.right &&
           r.top <= r.bottom;
}

}  // namespace

// ---- construction -------------------------------------------------------------

UView::UView() = default;

UView::UView(const URect& frameRect, const char* text) : frame(frameRect)
{
    syncBounds();
    if (text)
        name = text;
}

CmObject* UView::clone() const
{
    // The copy starts outside any tree, without sub-views and without a
    // device of its own: those belong to the source view.
    auto* copy = new UView(frame, name.text());
    // flags and bounds follow the constructor, which works out bounds from the frame's size alone;
    // bounds that the source had set otherwise would be lost. The shown flag is copied too, but
    // without a parent the copy is not visible yet.
    copy->flags = flags;
    copy->bounds = bounds;
    copy->toolTip = toolTip;
    return copy;
}

// Takes the tree apart first, then reports the view's end to the controller, the tool tips and the
// event collection, and last to its dependents. By then it holds neither sub-views nor a device,
// so nothing called from here finds them through it.
UView::~UView()
{
    if (subViews)
    {
        // The member is cleared before any release, so that code run by a sub-view's end finds no
        // list here. Each sub-view loses its parent pointer before its release, because another
        // holder's reference may keep it alive longer than this view.
        CmLinkedList* list = subViews;
        subViews = nullptr;
        layoutChanged();
        for (UView* view : snapshot(list))
        {
            view->parent = nullptr;
            view->release();
        }
        delete list;
    }
    if (drawDevice)
    {
        drawDevice->release();
        drawDevice = nullptr;
    }
    if (UController* controller = UController::getController())
        controller->viewDestroyed(this);
    UToolTipCollection::viewRemoved(this);
    if (UIEventCollection* events = UIEventCollection::getGlobal())
        events->removeView(this);
    // Dependents such as UToolTipDisplay take 2 as the view going away and give up their pointer
    // to it.
    changed(2);
}

// ---- the sub-view list ------------------------------------------------------------

bool UView::insertSubView(int32 index, UView* view)
{
    // A view already in a tree, or one that would contain itself, is refused:
    // the tree would hold two references or a cycle.
    if (!view || view == this || view->parent || isDescendantOf(view))
        return false;
    // The list is made for the first sub-view, so a leaf has none and the other methods test for
    // null.
    if (!subViews)
        subViews = new CmLinkedList;
    // An index the list refuses leaves the view without a parent and still in the caller's hands.
    if (!subViews->insertAt(index, view))
        return false;
    layoutChanged();
    // The parent must be set before attached and invalidate, since visibility is found by climbing
    // the parent chain. No reference is added here: the tree takes over the caller's, which the
    // destructor or removeAllSubViews releases later.
    view->parent = this;
    view->syncBounds();
    if (isVisible())
    {
        view->attached(this);
        invalidate(view->frame);
    }
    return true;
}

// Appending puts the new view in front of its siblings.
bool UView::addSubView(UView* view)
{
    return insertSubView(subViews ? subViews->getCount() : 0, view);
}

// False means only that there is no list; null or a view that belongs elsewhere answers true. The
// view is not released here, so the tree's reference passes back to the caller.
bool UView::removeSubView(UView* view)
{
    if (!subViews)
        return false;
    // A view that is not ours is left alone, its own tree included.
    if (!view || view->parent != this || !subViews->contains(view))
        return true;
    // Done while the view still has its parent: its sub-views find out whether they are visible by
    // climbing through it.
    if (isVisible())
    {
        view->detached(this);
        invalidate(view->frame);
    }
    subViews->remove(view);
    layoutChanged();
    view->parent = nullptr;
    return true;
}

void UView::removeAllSubViews()
{
    for (UView* view : snapshot(subViews))
    {
        // A callback during an earlier removal may already have taken this view out. Releasing it
        // again would drop a reference the tree no longer holds.
        if (view->parent != this)
            continue;
        removeSubView(view);
        view->release();
    }
}

// The end of the list is the front. The answer is true even for a view that is not in the list,
// and nothing is repainted here.
bool UView::bringSubViewToFront(UView* view)
{
    if (!subViews)
        return false;
    if (view && subViews->remove(view))
        subViews->append(view);
    layoutChanged();
    return true;
}

bool UView::sendSubViewToBack(UView* view)
{
    if (!subViews)
        return false;
    if (view && subViews->remove(view))
        subViews->prepend(view);
    layoutChanged();
    return true;
}

UView* UView::getFirstSubView() const
{
    return subViews && subViews->getCount() > 0 ? static_cast<UView*>(subViews->at(0)) : nullptr;
}

UView* UView::getLastSubView() const
{
    const int32 count = subViews ? subViews->getCount() : 0;
    return count > 0 ? static_cast<UView*>(subViews->at(count - 1)) : nullptr;
}

// The neighbours and the position walk the list in place: nothing is called
// back while they look, and loops over the sub-views call them once a view.
UView* UView::getNextSubView(const UView* view) const
{
    // Null stands for three cases: no list, a view that is not in it, and the last view.
    if (!subViews)
        return nullptr;
    CmLinkedListIterator walk(subViews);
    while (!walk.isDone())
        if (walk.next() == view)
            return walk.isDone() ? nullptr : static_cast<UView*>(walk.next());
    return nullptr;
}

UView* UView::getPreviousSubView(const UView* view) const
{
    if (!subViews)
        return nullptr;
    CmLinkedListIterator walk(subViews);
    UView* previous = nullptr;
    while (!walk.isDone())
    {
        auto* current = static_cast<UView*>(walk.next());
        if (current == view)
            return previous;
        previous = current;
    }
    return nullptr;
}

// Positions count from the back, starting at 0, and fit the index that insertSubView takes.
int32 UView::indexOfSubView(const UView* view) const
{
    if (!subViews)
        return -1;
    CmLinkedListIterator walk(subViews);
    for (int32 index = 0; !walk.isDone(); ++index)
        if (walk.next() == view)
            return index;
    return -1;
}

int32 UView::countSubViews() const
{
    return subViews ? subViews->getCount() : 0;
}

// The caller deletes the iterator, as walkViews does. An empty list also gives null, so an
// iterator that is returned starts on a view.
CmIterator* UView::newSubViewIterator() const
{
    return subViews && subViews->getCount() > 0 ? subViews->newIterator() : nullptr;
}

bool UView::isAncestorOf(const UView* view) const
{
    return view && view->isDescendantOf(this);
}

// The climb starts at the parent, so a view is not its own descendant. insertSubView relies on
// this to refuse a cycle, and tests for the view itself separately.
bool UView::isDescendantOf(const UView* view) const
{
    if (!view)
        return false;
    for (const UView* a = parent; a; a = a->parent)
        if (a == view)
            return true;
    return false;
}

int32 UView::getDepth() const
{
    int32 depth = 0;
    for (const UView* a = parent; a; a = a->parent)
        depth++;
    return depth;
}

UView* UView::findAncestorOfClass(const char* className) const
{
    for (UView* a = parent; a; a = a->parent)
        if (a->isA(className))
            return a;
    return nullptr;
}

// A match is listed before the matches inside it, and the search goes on below a match. No
// reference is added here for the views listed.
void UView::findSubViewsOfClass(const char* className, CmContainer& list, bool deep)
{
    for (UView* view : snapshot(subViews))
    {
        if (view->isKindOf(className))
            list.add(view);
        if (deep)
            view->findSubViewsOfClass(className, list, deep);
    }
}

// Asks a view before its own sub-views: with A holding a, followed by B, the order is A, a, B.
// firstViewThat differs, as it asks a before A.
UView* UView::findSubView(Predicate predicate, void* argument, bool deep)
{
    if (!predicate)
        return nullptr;
    for (UView* view : snapshot(subViews))
    {
        if (predicate(view, argument))
            return view;
        if (deep)
            if (UView* found = view->findSubView(predicate, argument, deep))
                return found;
    }
    return nullptr;
}

UView* UView::firstSubViewThat(Predicate predicate, void* argument)
{
    if (!predicate)
        return nullptr;
    for (UView* view : snapshot(subViews))
        if (predicate(view, argument))
            return view;
    return nullptr;
}

UView* UView::lastSubViewThat(Predicate predicate, void* argument)
{
    if (!predicate)
        return nullptr;
    std::vector<UView*> views = snapshot(subViews);
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (predicate(*it, argument))
            return *it;
    return nullptr;
}

// Testing begins behind start, which is not tested itself. A null start, or one that is not a
// direct sub-view, is never met and gives null; nextViewThat takes a null start as the beginning
// instead.
UView* UView::nextSubViewThat(Predicate predicate, void* argument, UView* start)
{
    if (!predicate)
        return nullptr;
    bool found = false;
    for (UView* view : snapshot(subViews))
    {
        if (found && predicate(view, argument))
            return view;
        if (view == start)
            found = true;
    }
    return nullptr;
}

// The same rule towards the back: the answer is the nearest match that lies behind start.
UView* UView::previousSubViewThat(Predicate predicate, void* argument, UView* start)
{
    if (!predicate)
        return nullptr;
    std::vector<UView*> views = snapshot(subViews);
    bool found = false;
    for (auto it = views.rbegin(); it != views.rend(); ++it)
    {
        if (found && predicate(*it, argument))
            return *it;
        if (*it == start)
            found = true;
    }
    return nullptr;
}

// A predicate for finding one given view: the argument is the view itself.
bool UView::isView(UView* view, void* argument)
{
    return view == argument;
}

// ---- state ------------------------------------------------------------------------

bool UView::setHilite(bool state)
{
    // Repaints only on a change, and then just the inside; setMouseOver repaints the whole frame,
    // border included. The answer is the state passed in, not the earlier one.
    if (state != isHilited())
    {
        setFlag(kHilited, state);
        invalidateAll();
    }
    return state;
}

bool UView::setMouseOver(bool state)
{
    if (state != isMouseOver())
    {
        setFlag(kMouseOver, state);
        invalidateFrame();
    }
    return state;
}

bool UView::isDrawingDeferred()
{
    // A view outside a tree counts as deferred, so it does not try to draw at once.
    return parent ? parent->isDrawingDeferred() : true;
}

bool UView::isVisible()
{
    // One hidden ancestor hides the whole branch. A view without a parent answers false here, so
    // its repaint requests end in invalidate.
    return (flags & kShown) && parent && parent->isVisible();
}

bool UView::show()
{
    if (flags & kShown)
        return true;
    // The flag is set first because attached goes on only to sub-views that are visible, and their
    // answer climbs through this flag. hide keeps the same rule the other way round: it calls
    // detached first and clears the flag afterwards.
    setFlag(kShown, true);
    if (isAttached())
        attached(parent);
    invalidateFrame();
    return true;
}

bool UView::hide()
{
    // Stands before the early return, so a tip goes away even if the view was hidden already.
    UToolTipCollection::viewRemoved(this);
    if (!(flags & kShown))
        return true;
    if (isAttached())
        detached(parent);
    setFlag(kShown, false);
    // This goes through the parent. The view's own invalidate would refuse, now that the view is
    // hidden, and the place it leaves would stay unpainted.
    invalidateFrame();
    return true;
}

UScheme* UView::getScheme()
{
    return parent ? parent->getScheme() : UScheme::getScheme();
}

const UBrush& UView::getBackColor()
{
    // The topmost view decides the brush for the whole tree. The fallback is static because the
    // method answers a reference, which must outlast the call.
    if (parent)
        return parent->getBackColor();
    if (UScheme* scheme = getScheme())
        return scheme->getBrush(UScheme::kWindowBack);
    // Before the application made its schemes (tools, tests) the window
    // background is plain white.
    static const UBrush windowBack(UColor::kWhite);
    return windowBack;
}

void UView::setEnabled(bool state)
{
    // The parent repaints the frame, so the border changes too. The flag belongs to this view
    // alone: sub-views keep theirs, but onMouseDown stops at a disabled view and does not reach
    // them.
    if (state != isEnabled() && parent)
        parent->invalidate(frame);
    setFlag(kDisabled, !state);
}

bool UView::attached(UView*)
{
    if (!subViews)
        return false;
    // Hidden sub-views are passed over; show attaches them when they appear.
    for (UView* view : snapshot(subViews))
        if (view->isVisible())
            view->attached(this);
    return true;
}

bool UView::detached(UView*)
{
    if (!toolTip.isEmpty())
        UToolTipCollection::viewRemoved(this);
    if (!subViews)
        return false;
    for (UView* view : snapshot(subViews))
        if (view->isVisible())
            view->detached(this);
    return true;
}

bool UView::isAttached()
{
    return parent ? parent->isAttached() : false;
}

UView* UView::getWindow()
{
    return parent ? parent->getWindow() : nullptr;
}

void UView::setName(const char* text)
{
    name = text ? text : "";
}

void UView::setToolTip(const char* text)
{
    toolTip = text ? text : "";
}

void UView::getToolTip(FString& text)
{
    text = toolTip;
}

bool UView::hasToolTip()
{
    return !toolTip.isEmpty();
}

bool UView::isFocusable()
{
    return (flags & kFocusable) != 0;
}

// ---- input defaults -------------------------------------------------------------

bool UView::onMouseMove(const UPoint&)
{
    return false;
}

bool UView::onMouseEnter()
{
    return false;
}

bool UView::onMouseLeave()
{
    return true;
}

bool UView::onKeyUp(const UKeyCode&)
{
    return false;
}

void UView::onFocusGained() {}

void UView::onFocusLost() {}

void UView::onIdle(int64) {}

bool UView::onDragEnter(const UPoint&, UDragPack*)
{
    return false;
}

bool UView::onDragLeave(const UPoint&, UDragPack*)
{
    return false;
}

bool UView::onDragOver(const UPoint&, UDragPack*)
{
    return true;
}

int32 UView::onDrop(const UPoint&, UDragPack*)
{
    return 0;
}

bool UView::onMouseDownOutsideBounds(const UPoint&)
{
    return false;
}

bool UView::onMoved()
{
    // A move changes where the whole branch lies in the window although the frames below stay the
    // same, so the call goes down to all of them.
    for (UView* view : snapshot(subViews))
        view->onMoved();
    return true;
}

void UView::syncFrame() {}

void UView::syncBounds()
{
    // Without a border the bounds start at 0, 0 and have the frame's size: a frame from 10 to 110
    // gives bounds from 0 to 100.
    bounds = URect(0, 0, frame.getWidth(), frame.getHeight());
}

// Sets the geometry quietly: no repaint, no onSizeChanged and no onMoved. setFrame is the method
// that tells the others.
void UView::setFrameRect(const URect& rect)
{
    frame = rect;
    layoutChanged();
    syncBounds();
}

// ---- view state archive ------------------------------------------------------------

bool UView::storeViewState(FAttributes& attributes)
{
    // A view without sub-views writes nothing, not even its frame, and restoreViewState accepts
    // that by answering true for such a view.
    if (!subViews)
        return true;
    attributes.storeObject("FrameRect", &frame);
    // Breadth first: each level's sub-view lists in list order before the
    // next level. Every flagged view gets a set, even an empty one, so that
    // the positions in "SubViews" stay the tree's.
    std::vector<UView*> level = snapshot(subViews);
    // Walked by index because the vector grows inside the loop, which would make iterators
    // invalid. The sub-views of an unflagged view are queued as well, so a flagged view further
    // down still gets its set.
    for (size_t i = 0; i < level.size(); i++)
    {
        UView* view = level[i];
        if (view->flags & kPersistent)
        {
            auto* set = new FAttributes;
            view->storeAttributes(*set);
            attributes.appendSubAttributes("SubViews", set);
        }
        for (UView* sub : snapshot(view->subViews))
            level.push_back(sub);
    }
    return true;
}

bool UView::restoreViewState(FAttributes& attributes)
{
    if (!subViews)
        return true;
    if (!attributes.contains("FrameRect"))
        return false;
    URect stored(frame);
    attributes.restoreObject("FrameRect", &stored);
    // A damaged frame (inverted or far off any screen) is not applied: the
    // sub-view states are then restored at the present size.
    const bool resize = stored != frame && isSaneFrame(stored);
    const URect present(frame);
    // The states below are read at the size they were stored for, and the present frame is put
    // back at the end. Stored 400 wide and now 500, the sub-views are restored at 400 and then
    // fitted by onSizeChanged to the 100 more.
    if (resize)
        setFrame(stored, false);
    // Each flagged view takes the next set. Once "SubViews" runs out, the
    // remaining views keep their state: they never get the sets of the views
    // before them. The read position is rewound before and after, so a list
    // longer than the tree does not shift the next restore.
    attributes.resetList("SubViews");
    bool exhausted = false;
    std::vector<UView*> level = snapshot(subViews);
    // This must visit the views in the same order as storeViewState, since a set is matched to its
    // view by position alone.
    for (size_t i = 0; i < level.size() && !exhausted; i++)
    {
        UView* view = level[i];
        if (view->flags & kPersistent)
        {
            if (FAttributes* set = attributes.nextSubAttributes("SubViews"))
            {
                view->restoreAttributes(*set);
                set->release();
            }
            else
                exhausted = true;
        }
        for (UView* sub : snapshot(view->subViews))
            level.push_back(sub);
    }
    attributes.resetList("SubViews");
    if (resize)
        setFrame(present, false);
    return true;
}

// ---- coordinates -------------------------------------------------------------------

void UView::getLocalRect(URect& rect) const
{
    rect = URect(0, 0, bounds.getWidth(), bounds.getHeight());
}

void UView::getFrameExtent(URect& rect) const
{
    rect = URect(0, 0, frame.getWidth(), frame.getHeight());
}

// Local coordinates count from the corner of the bounds, frame coordinates from the corner of the
// frame. With frame.left 20 and bounds.left 2, 30 in the parent is 8 in local and 10 in frame
// coordinates.
void UView::parentToLocal(UPoint& point) const
{
    point.h -= frame.left + bounds.left;
    point.v -= frame.top + bounds.top;
}

void UView::localToParent(UPoint& point) const
{
    point.h += frame.left + bounds.left;
    point.v += frame.top + bounds.top;
}

void UView::frameToParent(UPoint& point) const
{
    point.h += frame.left;
    point.v += frame.top;
}

void UView::parentToFrame(UPoint& point) const
{
    point.h -= frame.left;
    point.v -= frame.top;
}

// The offset is added to what point already holds, so callers start from 0, 0. A view at 20 in a
// parent at 10, both without borders, gives 30.
bool UView::getWindowOffset(UPoint& point)
{
    if (parent)
        parent->getWindowOffset(point);
    point.h += frame.left + bounds.left;
    point.v += frame.top + bounds.top;
    return true;
}

namespace {

// The inverse of a conversion that only moves points: takes off where the
// conversion puts the origin.
void moveBack(UView* view, void (UView::*conversion)(UPoint&), UPoint& point)
{
    // If the conversion takes 0, 0 to 30, 40, then 35, 50 goes back to 5, 10. Each pair of
    // conversions thus has one source, and a change to localToGlobal reaches globalToLocal by
    // itself. A conversion that scaled points could not be undone this way.
    UPoint origin(0, 0);
    (view->*conversion)(origin);
    point.h -= origin.h;
    point.v -= origin.v;
}

}  // namespace

void UView::localToWindow(UPoint& point)
{
    UPoint offset(0, 0);
    getWindowOffset(offset);
    point.h += offset.h;
    point.v += offset.v;
}

void UView::windowToLocal(UPoint& point)
{
    moveBack(this, &UView::localToWindow, point);
}

void UView::frameToWindow(UPoint& point)
{
    // localToWindow counts from the corner of the bounds; taking that corner off again leaves the
    // frame's corner as the origin.
    localToWindow(point);
    point.h -= bounds.left;
    point.v -= bounds.top;
}

void UView::windowToFrame(UPoint& point)
{
    moveBack(this, &UView::frameToWindow, point);
}

void UView::localToGlobal(UPoint& point)
{
    localToWindow(point);
    // Without a window the point stays as localToWindow made it.
    UView* window = getWindow();
    if (!window)
        return;
    // A window with a root view is where the native view system places that
    // view: the screen's 0, 0 seen from the root view is minus its origin.
    tw::platform::NativeView* root =
        window->isKindOf("UWindow") ? static_cast<UWindow*>(window)->getRootView() : nullptr;
    if (root)
    {
        const tw::platform::FloatPoint screenZero = tw::platform::convertPoint({0, 0}, nullptr, root);
        // With the root view at 200, 100 on the screen, the converted zero is -200, -100, and
        // subtracting it adds the origin. Fractions are cut off.
        point.h -= int32(screenZero.x);
        point.v -= int32(screenZero.y);
        return;
    }
    window->localToParent(point);
}

void UView::globalToLocal(UPoint& point)
{
    moveBack(this, &UView::localToGlobal, point);
}

void UView::frameToGlobal(UPoint& point)
{
    localToGlobal(point);
    point.h -= bounds.left;
    point.v -= bounds.top;
}

void UView::globalToFrame(UPoint& point)
{
    moveBack(this, &UView::frameToGlobal, point);
}

namespace {

// Clips r, given in the parent's space of view, by every ancestor; answers
// the sum of the moves made so the caller can move back.
FTypes::Point clipByAncestors(const UView* view, URect& r)
{
    // Each turn starts with r in the local coordinates of a. Adding the corner of the bounds makes
    // r comparable with the bounds; adding the corner of the frame then carries it into the local
    // coordinates of the next ancestor.
    FTypes::Point moved(0, 0);
    for (const UView* a = view->getParent(); a; a = a->getParent())
    {
        r.offset(a->getBounds().left, a->getBounds().top);
        moved.h += a->getBounds().left;
        moved.v += a->getBounds().top;
        r.intersect(a->getBounds());
        r.offset(a->getFrame().left, a->getFrame().top);
        moved.h += a->getFrame().left;
        moved.v += a->getFrame().top;
    }
    return moved;
}

}  // namespace

// The rectangle is clipped on the way out and then moved back into local coordinates. A view 40
// wide at 80, in a parent 100 wide, is cut to 80 to 100 and comes back as 0 to 20. False means
// that nothing of the view shows.
bool UView::getVisibleRect(URect& rect)
{
    URect r = bounds;
    r.offset(frame.left, frame.top);
    FTypes::Point moved = clipByAncestors(this, r);
    r.offset(-(moved.h + frame.left + bounds.left), -(moved.v + frame.top + bounds.top));
    rect = r;
    return !rect.isEmpty();
}

bool UView::getVisibleFrame(URect& rect)
{
    // Starts from the whole frame, so the border counts as visible and the result is measured from
    // the frame's corner.
    URect r = frame;
    FTypes::Point moved = clipByAncestors(this, r);
    r.offset(-(moved.h + frame.left), -(moved.v + frame.top));
    rect = r;
    return !rect.isEmpty();
}

void UView::getMousePosition(UPoint& point)
{
    UView* window = getWindow();
    if (window && window->isKindOf("UWindow"))
    {
        static_cast<UWindow*>(window)->getMousePosition(point);
        windowToLocal(point);
        return;
    }
    // Without a UWindow to ask, the global mouse is set against the view's own origin in global
    // coordinates.
    UController::getMouseLocation(point);
    UPoint origin(0, 0);
    localToGlobal(origin);
    point.h -= origin.h;
    point.v -= origin.v;
}

bool UView::containsPoint(const UPoint& point)
{
    // The far edges are outside: with a width of 100, 99 is in and 100 is not. A point on the
    // border lies in the frame but fails here.
    return point.h >= 0 && point.h < bounds.getWidth() && point.v >= 0 && point.v < bounds.getHeight();
}

UView* UView::findSubViewAt(const UPoint& point, bool deep)
{
    std::vector<UView*> views = snapshot(subViews);
    // The frontmost view under the point decides, even if views behind it are hit as well. When
    // nothing lies deeper, the inner call answers its own view, so a miss gives this view and not
    // null.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
    {
        UView* view = *it;
        if (!view->isVisible() || !view->frame.pointInside(point))
            continue;
        if (!deep)
            return view;
        UPoint local(point);
        view->parentToLocal(local);
        return view->findSubViewAt(local, deep);
    }
    return this;
}

void UView::collectViewsAt(const UPoint& point, CmContainer& list, bool deep)
{
    // Every call adds its own view, which is why the deep branch does not add the sub-view: it
    // would be listed twice. Unlike findSubViewAt, the walk goes back to front and takes all hits.
    list.add(this);
    for (UView* view : snapshot(subViews))
    {
        if (!view->isVisible() || !view->frame.pointInside(point))
            continue;
        if (deep)
        {
            UPoint local(point);
            view->parentToLocal(local);
            view->collectViewsAt(local, list, deep);
        }
        else
            list.add(view);
    }
}

// ---- mouse, keys, focus ---------------------------------------------------------------

int32 UView::getMouseButtons()
{
    return UController::getCurrentMouseButtons();
}

void UView::setMouseTracking(bool state)
{
    if (UController* controller = UController::getController())
        controller->setMouseTracking(this, state);
}

void UView::setCursor(int32 cursor)
{
    UController* controller = UController::getController();
    if (!controller)
        return;
    // A negative number asks for no cursor. The default is set only if this view owns the present
    // cursor, so another view's cursor stays.
    if (cursor >= 0) {
        controller->setCursor(UCursor::getCursor(cursor), this);
        return;
    }
    // The view gives its cursor up: the default comes back.
    if (controller->getCursorOwner() == this)
        controller->setCursor(nullptr, nullptr);
}

bool UView::setCursor(UCursor* cursor)
{
    UController* controller = UController::getController();
    if (!controller)
    {
        // The caller has handed over its reference; with no controller to pass the cursor to, it
        // is released here.
        if (cursor)
            cursor->release();
        return false;
    }
    return controller->setCursor(cursor, this) != 0;
}

bool UView::hasFocus() const
{
    return UController::getFocusView() == this;
}

bool UView::acceptsFocus()
{
    return isFocusable() && isEnabled();
}

// Stricter than acceptsFocus: some part must be left after clipping by the ancestors. The focus
// walks use this test and so pass over a view that is scrolled out of sight.
bool UView::canTakeFocus()
{
    URect visible;
    return isFocusable() && isVisible() && isEnabled() && getVisibleRect(visible);
}

// Offers the click to the sub-views from the front. The frame decides whether a view is hit, and
// the bounds then choose between onMouseDown and, for a click in the border,
// onMouseDownOutsideBounds. A view that answers false lets the click go on to the views behind it.
bool UView::onMouseDown(const UPoint& point)
{
    if (!subViews || !isEnabled())
        return false;
    std::vector<UView*> views = snapshot(subViews);
    for (auto it = views.rbegin(); it != views.rend(); ++it)
    {
        UView* view = *it;
        if (!view->isVisible() || !view->isEnabled() || !view->frame.pointInside(point))
            continue;
        UPoint local(point);
        view->parentToLocal(local);
        UController* controller = UController::getController();
        // The focus moves before the view handles the click, so its onMouseDown already runs with
        // the new focus.
        if (controller && view->isFocusable() && UController::getEventMouseButtons() == 1)
        {
            UView* focus = UController::getFocusView();
            if (focus != view)
            {
                bool keep = false;
                // A container can take the focus while one of its descendants has it. The two may
                // lie several levels apart, so both points are made global; their difference is
                // the click counted from the corner of the focused frame.
                if (focus && view->isAncestorOf(focus))
                {
                    // The focused descendant keeps the focus when the click
                    // lies in its frame.
                    UPoint click(local);
                    view->localToGlobal(click);
                    UPoint origin(0, 0);
                    focus->frameToGlobal(origin);
                    click.h -= origin.h;
                    click.v -= origin.v;
                    keep = click.h >= 0 && click.h < focus->frame.getWidth() && click.v >= 0 &&
                           click.v < focus->frame.getHeight();
                }
                if (!keep)
                    controller->setFocusView(view);
            }
        }
        if (view->containsPoint(local))
        {
            if (view->onMouseDown(local))
                return true;
        }
        else
        {
            UPoint framePoint(point);
            view->parentToFrame(framePoint);
            if (view->onMouseDownOutsideBounds(framePoint))
                return true;
        }
    }
    return false;
}

bool UView::onMouseUp(const UPoint& point)
{
    if (!subViews || !isEnabled())
        return false;
    std::vector<UView*> views = snapshot(subViews);
    for (auto it = views.rbegin(); it != views.rend(); ++it)
    {
        UView* view = *it;
        // Only the bounds are tested, so a release on a border is not passed on. The focus is left
        // as it is.
        UPoint local(point);
        view->parentToLocal(local);
        if (view->isVisible() && view->isEnabled() && view->containsPoint(local) && view->onMouseUp(local))
            return true;
    }
    return false;
}

bool UView::onActivate(bool active)
{
    if (!subViews || !isEnabled())
        return false;
    std::vector<UView*> views = snapshot(subViews);
    // Hidden sub-views are told as well, and the answers are not used.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        (*it)->onActivate(active);
    return true;
}

bool UView::onKeyDown(const UKeyCode& key)
{
    constexpr uint8 kPageUp = 15;
    constexpr uint8 kPageDown = 16;
    // Any modifier, or any key but these two, is left to the caller. The nearest UScrollView above
    // handles the page keys, and its answer is passed on.
    if (key.modifiers != 0 || (key.virtualKey != kPageUp && key.virtualKey != kPageDown))
        return false;
    for (UView* a = parent; a; a = a->parent)
        if (a->isKindOf("UScrollView"))
            return static_cast<UScrollView*>(a)->scrollByPage(key.virtualKey == kPageUp ? -2 : 2);
    return false;
}

void UView::drawFocus(bool on)
{
    // The request goes to the nearest scroll view above. Without one, nothing is drawn here.
    for (UView* a = parent; a; a = a->parent)
        if (a->isKindOf("UScrollView"))
        {
            a->drawFocus(on);
            return;
        }
}

UView* UView::findScrollView() const
{
    UView* a = parent;
    // Looks at the parent and the two views above it, no higher.
    for (int32 level = 0; a && level < 3; level++, a = a->parent)
        if (a->isKindOf("UScrollView"))
            return a;
    return nullptr;
}

namespace {

// The focus walks: each sub-view's own sub-views before the sub-view, bottom
// up (forwards) or top down (backwards). With a start view, the walk marks
// it as found without testing it or entering it, and answers the first view
// after the mark.
UView* walkViews(UView* root, UView::Predicate predicate, void* argument, bool forwards, UView* start,
                 bool& found)
{
    // The views are copied and the iterator deleted before the first predicate runs, so a
    // predicate may change the list. A null iterator means that there are no sub-views.
    CmIterator* walk = root->newSubViewIterator();
    if (!walk)
        return nullptr;
    std::vector<UView*> views;
    while (!walk->isDone())
        views.push_back(static_cast<UView*>(walk->next()));
    delete walk;
    // Only siblings change places; inner views still come before the view that holds them. With A
    // holding a1 and a2, followed by B, the walk forwards is a1, a2, A, B and backwards B, a2, a1,
    // A.
    if (!forwards)
        std::reverse(views.begin(), views.end());
    for (UView* view : views)
    {
        if (start && view == start)
        {
            found = true;
            continue;
        }
        if (UView* hit = walkViews(view, predicate, argument, forwards, start, found))
            return hit;
        // found is shared by all levels of the recursion, so a start view met deep inside one
        // branch opens the test for the views after it in outer levels too.
        if (found && predicate(view, argument))
            return view;
    }
    return nullptr;
}

}  // namespace

UView* UView::firstViewThat(Predicate predicate, void* argument)
{
    // Starting with true means that testing begins at the first view met.
    bool found = true;
    return predicate ? walkViews(this, predicate, argument, true, nullptr, found) : nullptr;
}

UView* UView::lastViewThat(Predicate predicate, void* argument)
{
    bool found = true;
    return predicate ? walkViews(this, predicate, argument, false, nullptr, found) : nullptr;
}

UView* UView::nextViewThat(Predicate predicate, void* argument, UView* start)
{
    // A null start searches from the beginning. A start that does not lie under this view is never
    // met, so the answer is null.
    bool found = start == nullptr;
    return predicate ? walkViews(this, predicate, argument, true, start, found) : nullptr;
}

UView* UView::previousViewThat(Predicate predicate, void* argument, UView* start)
{
    bool found = start == nullptr;
    return predicate ? walkViews(this, predicate, argument, false, start, found) : nullptr;
}

UView* UView::getFirstFocusCandidate()
{
    return firstViewThat(canTakeFocusTest, nullptr);
}

UView* UView::getLastFocusCandidate()
{
    return lastViewThat(canTakeFocusTest, nullptr);
}

namespace {

// One axis of scrollRectIntoView: r1/r2 and v1/v2 are the rectangle's and the
// visible area's near and far edges. Answers whether the value changed;
// refused is set when the value's animation is still running, which ends
// the whole operation.
bool scrollAxis(UValue* value, int32 unit, int32 r1, int32 r2, int32 v1, int32 v2, bool& refused)
{
    // Both edges must lie past the same side. Against an area of 0 to 100, 120 to 140 is scrolled,
    // while -10 to 110 already covers the area and is left alone.
    const bool sticksOut = (r1 < v1 && r2 < v2) || (r1 > v1 && r2 > v2);
    if (!sticksOut || !value)
        return false;
    int32 pixels = value->getValue();
    if (unit > 0)
        pixels *= unit;
    // A rectangle longer than the area is lined up by its near edge; lining up the far edge would
    // leave its beginning out of sight.
    const bool taller = (r2 - r1) > (v2 - v1);
    const bool nearSide = r1 < v1 || taller;
    const int32 distance = nearSide ? r1 - v1 : r2 - v2;
    // The distance is in pixels, while the value counts in units if unit is above 0. With unit 10
    // and value 3 the position is 30; a far edge of 140 against 100 adds 40, and 70 / 10 gives 7.
    int32 target = pixels + distance;
    if (unit > 0)
        target /= unit;
    const int32 before = value->getValue();
    if (value->isKindOf("UScrollValue"))
        if (UScrollAnimation* animation = static_cast<UScrollValue*>(value)->getAnimation())
        {
            const int32 pixelDistance = nearSide ? v1 - r1 : r2 - v2;
            if (!animation->start(pixelDistance / 50.0))
            {
                refused = true;
                return false;
            }
            // The direction comes from comparing target and old value, both in the value's own
            // units. The answer of valueNow, not the target itself, is then what gets set.
            target = animation->valueNow(target, target < before ? UScrollAnimation::kTowardsSmaller
                                                                  : UScrollAnimation::kTowardsLarger);
        }
    value->edit(target);
    // Read back after the edit, so a value that did not take the new number counts as unchanged.
    return value->getValue() != before;
}

}  // namespace

// Scrolls directly when the UScrollView is the parent or the parent's parent. From further down,
// the rectangle is moved into the parent's coordinates and the parent repeats the call, until at
// most one view lies between.
bool UView::scrollRectIntoView(const URect& rect)
{
    int32 level = 0;
    UView* scroller = parent;
    while (scroller && !scroller->isKindOf("UScrollView"))
    {
        scroller = scroller->parent;
        level++;
    }
    if (!scroller)
        return false;
    if (level >= 2)
    {
        URect moved(rect);
        UPoint origin(0, 0);
        localToParent(origin);
        moved.offset(origin.h, origin.v);
        return parent->scrollRectIntoView(moved);
    }
    URect visible;
    getVisibleRect(visible);
    auto* scrollView = static_cast<UScrollView*>(scroller);
    bool refused = false;
    bool changed = scrollAxis(scrollView->getVerticalScrollValue(), scrollView->getVerticalUnit(), rect.top,
                              rect.bottom, visible.top, visible.bottom, refused);
    // A refused vertical axis ends the call before the horizontal value is touched.
    if (refused)
        return false;
    changed |= scrollAxis(scrollView->getHorizontalScrollValue(), scrollView->getHorizontalUnit(), rect.left,
                          rect.right, visible.left, visible.right, refused);
    if (refused)
        return false;
    if (changed && !isDrawingDeferred())
        UController::updateModifiers();
    return changed;
}

bool UView::scrollPointIntoView(const UPoint& point)
{
    // A rectangle without extent scrolls just far enough to bring the point to the nearer edge of
    // the visible area.
    return scrollRectIntoView(URect(point.h, point.v, point.h, point.v));
}

// ---- drawing ----------------------------------------------------------------------

bool UView::draw(const URect& updateRect)
{
    if (!subViews)
        return false;
    UDrawPort port(this);
    // Only the sub-views whose frames meet the update rectangle, taken before
    // any is drawn so that a drawing that changes the list does not disturb
    // the walk. Most updates meet a few views of many: those few stay on the
    // stack, and the walk itself allocates nothing.
    constexpr size_t kOnStack = 16;
    UView* onStack[kOnStack];
    std::vector<UView*> onHeap;
    size_t count = 0;
    for (const DrawOrder::Entry& f : currentDrawOrder().views)
    {
        // Edges that only touch do not meet: a frame ending at 50 is left out of an update that
        // starts at 50.
        if (!(f.left < updateRect.right && updateRect.left < f.right && f.top < updateRect.bottom &&
              updateRect.top < f.bottom))
            continue;
        UView* view = f.view;
        if (count < kOnStack)
            onStack[count] = view;
        else
        {
            // The seventeenth view moves the first sixteen to the heap, so that onHeap holds all
            // of them in order. count then tells which of the two arrays is complete.
            if (onHeap.empty())
                onHeap.assign(onStack, onStack + kOnStack);
            onHeap.push_back(view);
        }
        ++count;
    }
    UView* const* met = count <= kOnStack ? onStack : onHeap.data();
    for (size_t i = 0; i < count; ++i)
    {
        UView* view = met[i];
        // The shown flag itself: the walk is already inside a visible tree.
        if (!(view->flags & kShown))
            continue;
        // The frame is read afresh, since drawing an earlier sub-view may have moved this one
        // after the list was taken.
        URect r(updateRect);
        r.intersect(view->frame);
        if (r.isEmpty())
            continue;
        r.offset(-view->frame.left, -view->frame.top);
        drawSubView(view, r);
    }
    return true;
}

const UView::DrawOrder& UView::currentDrawOrder()
{
    if (!drawOrder)
        drawOrder = std::make_unique<DrawOrder>();
    // The entries are copies of the frames' edges and hold only while layoutGeneration stays the
    // same. A change that left the number alone would make draw choose sub-views by their old
    // places.
    if (drawOrder->generation == layoutGeneration)
        return *drawOrder;
    drawOrder->generation = layoutGeneration;
    drawOrder->views.clear();
    if (subViews)
    {
        CmLinkedListIterator walk(subViews);
        while (!walk.isDone())
        {
            auto* view = static_cast<UView*>(walk.next());
            const URect& f = view->frame;
            drawOrder->views.push_back({f.left, f.top, f.right, f.bottom, view});
        }
    }
    return *drawOrder;
}

bool UView::drawSubView(UView* view, const URect& rect)
{
    if (!view)
        return false;
    // rect counts from the corner of the sub-view's frame. The background gets all of it, border
    // included, while draw gets the part inside the bounds, counted from their corner. The focus
    // comes last so that the content does not paint over it.
    view->drawBackground(rect);
    URect local(rect);
    local.intersect(view->bounds);
    local.offset(-view->bounds.left, -view->bounds.top);
    view->draw(local);
    if (view->isFocusable())
        view->drawFocus(view->hasFocus());
    return true;
}

bool UView::drawBackground(const URect&)
{
    return true;
}

bool UView::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    // Deferred drawing only marks the area. Otherwise the area is erased first, because draw
    // paints the sub-views and not this view's own background.
    if (isDrawingDeferred())
    {
        invalidate(rect);
        return true;
    }
    UDrawPort port(this);
    port.eraseRect(rect);
    draw(rect);
    return true;
}

bool UView::redrawVisible()
{
    URect visible;
    if (!getVisibleRect(visible))
        return true;
    return redraw(visible);
}

bool UView::invalidate(const URect& rect)
{
    UView* window = getWindow();
    // A window answers with its own invalidation; one that does not has
    // nowhere to send the area.
    if (!window || window == this || !isVisible())
        return false;
    // The area is cut to the visible part while still in local coordinates, as getVisibleRect
    // answers in those, and only then moved to the window's.
    URect r(rect);
    URect visible;
    getVisibleRect(visible);
    r.intersect(visible);
    UPoint offset(0, 0);
    getWindowOffset(offset);
    r.offset(offset.h, offset.v);
    return window->invalidate(r);
}

bool UView::validate(const URect& rect)
{
    UView* window = getWindow();
    if (!window || window == this)
        return false;
    // Unlike invalidate, this neither clips the area nor asks whether the view is visible.
    URect r(rect);
    UPoint offset(0, 0);
    getWindowOffset(offset);
    r.offset(offset.h, offset.v);
    return window->validate(r);
}

bool UView::invalidateFrame()
{
    return parent ? parent->invalidate(frame) : false;
}

bool UView::invalidateAll()
{
    return invalidate(URect(0, 0, bounds.getWidth(), bounds.getHeight()));
}

void UView::setDrawDevice(UDrawDevice* device)
{
    // The new device gets its reference before the old one is released. Setting the same device
    // again could otherwise drop its last reference.
    if (device)
        device->addRef();
    if (drawDevice)
        drawDevice->release();
    drawDevice = device;
}

// The nearest device on the way up is used, and the caller gets a reference of its own to release.
// offset grows by the way from this view to the holder of the device, whose own corner is not
// added, so the caller sets its start value.
UDrawDevice* UView::getDrawDevice(UPoint& offset)
{
    if (drawDevice)
    {
        drawDevice->addRef();
        return drawDevice;
    }
    if (!parent)
        return nullptr;
    UPoint position(0, 0);
    localToParent(position);
    offset.h += position.h;
    offset.v += position.v;
    return parent->getDrawDevice(offset);
}

void UView::enableControls(bool enable)
{
    // A control's setEnabled also switches its value; other views pass the
    // call on to their own sub-views.
    for (UView* view : snapshot(subViews))
    {
        if (view->isKindOf("UControl"))
            view->setEnabled(enable);
        else
            view->enableControls(enable);
    }
}

// ---- frame and layout -------------------------------------------------------------

bool UView::setFrame(const URect& rect, bool redraw)
{
    // An equal frame ends the call without a repaint or a notification. Otherwise repaints are
    // asked for in the parent's coordinates before the change, and the callbacks run after it.
    if (rect == frame)
        return true;
    const URect oldBounds(bounds);
    const URect oldFrame(frame);
    const bool moved = rect.left != frame.left || rect.top != frame.top;
    if (parent && redraw)
    {
        if (moved)
        {
            parent->invalidate(oldFrame);
            parent->invalidate(rect);
        }
        else
        {
            // Only the size changes: the strips at the right and bottom that
            // differ, each reaching one pixel into the old border.
            const int32 l = oldFrame.left, t = oldFrame.top;
            const int32 oR = oldFrame.right, oB = oldFrame.bottom, nR = rect.right, nB = rect.bottom;
            URect right, bottom;
            // The strips are laid out so that the corner is covered once. A frame at 0, 0
            // shrinking from 100 by 100 to 80 by 60 gives right 80 to 100 over the full old
            // height, and bottom 60 to 100 from 0 to 80.
            if (oR >= nR && oB >= nB)
            {
                right = URect(nR, t, oR, oB);
                bottom = URect(l, nB, nR, oB);
            }
            else if (oR <= nR && oB <= nB)
            {
                right = URect(oR, t, nR, nB);
                bottom = URect(l, oB, oR, nB);
            }
            else if (oR >= nR)
            {
                right = URect(nR, t, oR, oB);
                bottom = URect(l, oB, nR, nB);
            }
            else
            {
                right = URect(oR, t, nR, nB);
                bottom = URect(l, nB, oR, oB);
            }
            // In 64 bits and clamped: an edge at the bottom of the 32-bit
            // range has nowhere further to reach.
            const auto reachIntoOldBorder = [](int32 edge, int32 oldNear, int32 oldFar, int32 boundsFar) {
                // With an old frame from 10 to 110 and bounds ending at 100, the edge moves by 1,
                // from 110 to 109. If the bounds end at 96 it moves by 5, which takes in the
                // border as well.
                const int64 reached = int64(edge) - (int64(oldFar) - oldNear - boundsFar + 1);
                return int32(std::clamp<int64>(reached, INT32_MIN, INT32_MAX));
            };
            if (!right.isEmpty())
            {
                right.left = reachIntoOldBorder(right.left, l, oR, oldBounds.right);
                parent->invalidate(right);
            }
            if (!bottom.isEmpty())
            {
                bottom.top = reachIntoOldBorder(bottom.top, t, oB, oldBounds.bottom);
                parent->invalidate(bottom);
            }
        }
    }
    // A move alone leaves the sub-views and the dependents of the size alone.
    const bool resized = int64(rect.right) - rect.left != int64(oldFrame.right) - oldFrame.left ||
                         int64(rect.bottom) - rect.top != int64(oldFrame.bottom) - oldFrame.top;
    // Frame, cached edges and bounds are brought into line before any callback, because
    // onSizeChanged works out the change from the new bounds and the old ones passed to it.
    frame = rect;
    layoutChanged();
    syncBounds();
    if (resized)
        onSizeChanged(oldBounds);
    if (moved)
        onMoved();
    return true;
}

bool UView::onSizeChanged(const URect& oldBounds)
{
    if (subViews && !(flags & kLayoutSuspended))
    {
        // If the view grows by 20, a sub-view from 10 to 60 attached only at the right moves to 30
        // to 80; attached at both sides it stretches to 10 to 80. Top and bottom work alike.
        const int32 dw = bounds.getWidth() - oldBounds.getWidth();
        const int32 dh = bounds.getHeight() - oldBounds.getHeight();
        for (UView* view : snapshot(subViews))
        {
            const uint32 mode = view->flags;
            // Without an attachment or kSizeNotify a sub-view hears nothing. With kSizeNotify it
            // is told even if its frame stays; its present bounds then serve as the old ones, so
            // its own sub-views see a change of 0.
            if (!(mode & (kSizeNotify | kAttachAll)))
                continue;
            URect r(view->frame);
            if (mode & kAttachRight)
            {
                r.right += dw;
                if (!(mode & kAttachLeft))
                    r.left += dw;
            }
            if (mode & kAttachBottom)
            {
                r.bottom += dh;
                if (!(mode & kAttachTop))
                    r.top += dh;
            }
            if (r != view->frame)
                view->setFrame(r, (mode & kShown) != 0);
            else if (mode & kSizeNotify)
                view->onSizeChanged(view->bounds);
        }
    }
    // Dependents are told even when the layout is suspended or there are no sub-views.
    changed(11);
    return true;
}

bool UView::placeSubView(UView* view, const URect& rect, bool redraw)
{
    // Packing moves views through this method, and so does sizeToContent when there is a parent,
    // instead of calling setFrame directly.
    if (view)
        view->setFrame(rect, redraw);
    return true;
}

void UView::sizeToContent(int32 marginH, int32 marginV)
{
    if (!subViews || subViews->getCount() == 0)
        return;
    URect content(30000, 30000, -30000, -30000);
    for (UView* view : snapshot(subViews))
        content.join(view->frame);
    URect fitted(frame);
    // What the frame has beyond the bounds is kept. With the frame from 0 to 100, bounds 96 high,
    // content down to 50 and a margin of 4, the bottom becomes 100 - 96 + 50 + 4 = 58. A negative
    // margin leaves that axis as it is.
    if (marginV >= 0)
        fitted.bottom = frame.bottom - bounds.getHeight() + content.bottom + marginV;
    if (marginH >= 0)
        fitted.right = frame.right - bounds.getWidth() + content.right + marginH;
    if (fitted == frame)
        return;
    if (parent)
        parent->placeSubView(this, fitted, isVisible());
    else
        setFrame(fitted, false);
}

namespace {

// What findCandidates hands to shiftCandidates: the neighbours to move, and the direction split
// into its two flags. anyIntersects looks at all siblings, so it can be true while there is no
// candidate.
struct Packing
{
    std::vector<UView*> candidates;
    bool anyIntersects = false;
    bool column = false;
    bool after = false;
};

// The neighbours of view that a packing operation moves, nearest first.
Packing findCandidates(const std::vector<UView*>& views, const UView* view, int32 direction)
{
    Packing packing;
    packing.column = (direction & UView::kPackColumn) != 0;
    packing.after = (direction & UView::kPackAfter) != 0;
    const URect& v = view->getFrame();
    for (UView* sub : views)
    {
        if (sub == view)
            continue;
        const URect& s = sub->getFrame();
        if (s.intersects(v))
            packing.anyIntersects = true;
        // In a column a neighbour must share some width with the view, touching edges included. It
        // must also start no higher than the view when packing after it, or end no lower when
        // packing before it. A row does the same with the axes exchanged.
        bool fits = false;
        if (packing.column)
            fits = !(v.right < s.left) && !(s.right < v.left) &&
                   (packing.after ? s.top >= v.top : s.bottom <= v.bottom);
        else
            fits = !(v.bottom < s.top) && !(s.bottom < v.top) &&
                   (packing.after ? s.left >= v.left : s.right <= v.right);
        if (fits)
            packing.candidates.push_back(sub);
    }
    // shiftCandidates looks for shielded views only further along the list, so it needs the
    // nearest first. The stable sort keeps candidates with equal edges in list order.
    const bool column = packing.column;
    if (packing.after)
        std::stable_sort(packing.candidates.begin(), packing.candidates.end(), [column](UView* a, UView* b) {
            return column ? a->getFrame().top < b->getFrame().top : a->getFrame().left < b->getFrame().left;
        });
    else
        std::stable_sort(packing.candidates.begin(), packing.candidates.end(), [column](UView* a, UView* b) {
            return column ? a->getFrame().bottom > b->getFrame().bottom : a->getFrame().right > b->getFrame().right;
        });
    return packing;
}

bool stretchesOnAxis(const UView* view, bool column)
{
    const uint32 both = column ? (UView::kAttachTop | UView::kAttachBottom) : (UView::kAttachLeft | UView::kAttachRight);
    return (view->getFlags() & both) == both;
}

// Moves (shift > 0 pushes away from the packed view's place, < 0 pulls
// toward it) or stretches the candidates in order; a stretching candidate
// shields the candidates beyond it.
void shiftCandidates(UView* container, const Packing& packing, int32 shift)
{
    std::vector<bool> dropped(packing.candidates.size(), false);
    for (size_t i = 0; i < packing.candidates.size(); i++)
    {
        if (dropped[i])
            continue;
        UView* sub = packing.candidates[i];
        const URect& s = sub->getFrame();
        URect r(s);
        if (stretchesOnAxis(sub, packing.column))
        {
            // A stretching view gives way with its near edge alone: a shift of 25 turns 40 to 200
            // into 65 to 200. Its far edge stays, so the views beyond it need not move and are
            // dropped.
            for (size_t j = i + 1; j < packing.candidates.size(); j++)
            {
                const URect& o = packing.candidates[j]->getFrame();
                if (packing.after)
                    dropped[j] = dropped[j] || (packing.column ? o.top >= s.bottom : o.left >= s.right);
                else
                    dropped[j] = dropped[j] || (packing.column ? o.bottom <= s.top : o.right <= s.left);
            }
            if (packing.after)
                (packing.column ? r.top : r.left) += shift;
            else
                (packing.column ? r.bottom : r.right) -= shift;
        }
        else
        {
            // For views before the packed one, away means towards smaller coordinates, hence the
            // changed sign.
            const int32 delta = packing.after ? shift : -shift;
            if (packing.column)
                r.offset(0, delta);
            else
                r.offset(delta, 0);
        }
        if (r != s)
            container->placeSubView(sub, r, true);
    }
}

}  // namespace

bool UView::addSubViewPacked(UView* view, int32 gap, int32 direction)
{
    if (!view)
        return false;
    if (!subViews)
        return addSubView(view);
    Packing packing = findCandidates(snapshot(subViews), view, direction);
    // Room is made only if the new view would overlap a sibling. Its frame must be set beforehand,
    // as it decides both the neighbours and the room needed.
    if (!packing.anyIntersects)
        return addSubView(view);
    // A view from 10 to 30 with a gap of 5, packed after, extends to 35, so the neighbours move by
    // 25. Only the size of this copy is used; the view keeps its frame.
    URect extended(view->frame);
    if (packing.column)
        (packing.after ? extended.bottom : extended.top) += packing.after ? gap : -gap;
    else
        (packing.after ? extended.right : extended.left) += packing.after ? gap : -gap;
    const int32 shift = packing.column ? extended.getHeight() : extended.getWidth();
    shiftCandidates(this, packing, shift);
    addSubView(view);
    return true;
}

bool UView::removeSubViewPacked(UView* view, int32 direction)
{
    // Only a sub-view of this view makes room for its neighbours.
    if (!view || view->parent != this)
        return removeSubView(view);
    Packing packing = findCandidates(snapshot(subViews), view, direction);
    if (packing.candidates.empty())
        return removeSubView(view);
    // The nearest neighbour takes over the view's edge, which closes the gap too: with the view
    // from 10 to 30 and the neighbour at 35, the shift of 25 brings it back to 10. Both names are
    // references to live frames, so the shift is worked out before anything moves.
    const URect& v = view->frame;
    const URect& n = packing.candidates.front()->getFrame();
    int32 shift = 0;
    if (packing.column)
        shift = packing.after ? n.top - v.top : v.bottom - n.bottom;
    else
        shift = packing.after ? n.left - v.left : v.right - n.right;
    shiftCandidates(this, packing, -shift);
    removeSubView(view);
    return true;
}

// The copy names the same view with the same rectangle; the view itself is not cloned.
CmObject* USubView::clone() const
{
    return new USubView(view, rect);
}
