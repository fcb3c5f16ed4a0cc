/*
 * Lays out the items of a settings group in a row or column and keeps views, nested groups and the
 * window matched in size. Inserting or removing an item first trades room with a sizable neighbour
 * and resizes the group only if none can give or take it; such a resize climbs through
 * placeSubView from group to group and finally to the ancestors and the window. Size limits are
 * gathered the other way, from the sub-views up to the outermost group, which sets them on the
 * window. With splitters enabled, dragging between two neighbours moves their common edge within
 * the same limits.
 */
#include "gui/layout/UCustomGroupView.h"

#include <algorithm>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/graphics/UPoint.h"
#include "gui/layout/UCustomSettingsGroup.h"
#include "gui/layout/UCustomSettingsItem.h"
#include "gui/layout/UWindowDrawingPause.h"
#include "gui/views/UWindow.h"
#include "skin/FTemplateNode.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

// Distance in pixels from the pointer within which a sub-view counts as touching it. findSplitter
// builds a square from it that is 2 * 5 + 1 = 11 pixels wide.
constexpr int32 kSplitterReach = 5;
constexpr int32 kCursorSizeHorizontal = 6;
constexpr int32 kCursorSizeVertical = 7;

// Adds in 64 bits and clamps to plus or minus kUnlimited, so extents cannot overflow. An unlimited
// maximum stays exactly kUnlimited when a positive offset is added, which the test for an
// unlimited window relies on.
int32 saturatedSum(int32 a, int32 b)
{
    const int64 sum = int64(a) + int64(b);
    return sum > UCustomGroupView::kUnlimited ? UCustomGroupView::kUnlimited
                                              : (sum < -UCustomGroupView::kUnlimited ? -UCustomGroupView::kUnlimited
                                                                                    : int32(sum));
}

const URect kUnlimitedSizes(0, 0, UCustomGroupView::kUnlimited, UCustomGroupView::kUnlimited);

// Grows a view's frame at its right and bottom while its sub-views stay
// where they are.
void growFrame(UView* view, int32 dx, int32 dy)
{
    // Without the hold, setting the frame would let the view lay out its sub-views again; the
    // caller has placed them already.
    USubViewLayoutHold hold(view);
    URect frame(view->getFrame());
    frame.right = saturatedSum(frame.right, dx);
    frame.bottom = saturatedSum(frame.bottom, dy);
    view->setFrame(frame);
}

void growWindow(UWindow* window, int32 dx, int32 dy)
{
    USubViewLayoutHold hold(window);
    UPoint size;
    window->getSize(size);
    window->setSize(UPoint(saturatedSum(size.h, dx), saturatedSum(size.v, dy)));
}

}  // namespace

// The group fixes the direction once, here; without a group the view is a row. The view counts a
// reference to the group, while the group's pointer back is plain and has to be cleared by the
// destructor.
UCustomGroupView::UCustomGroupView(UCustomSettingsGroup* shown, bool withSplitters)
    : URowColumn(URect(), kEqualSize | kNoAutoSize | ((shown && shown->isVertical()) ? kColumn : kRow)),
      group(shown), splitters(withSplitters)
{
    if (!group)
        return;
    group->incRef();
    group->groupView = this;
}

UCustomGroupView::~UCustomGroupView()
{
    // A message posted for later, such as updateSizeLimits, must not be delivered to a destroyed
    // view.
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(this);
    if (group)
    {
        // The pointer is cleared only if it still names this view, since another view created for
        // the same group would have replaced it.
        if (group->groupView == this)
            group->groupView = nullptr;
        group->decRef();
    }
    for (UExtCustomSettingsItem* item : items)
        item->release();
}

CmObject* UCustomGroupView::clone() const
{
    // A group has one view: the copy shows a copy of the group, without
    // items or sub-views.
    auto* groupCopy = group ? static_cast<UCustomSettingsGroup*>(group->clone()) : nullptr;
    // The new view takes its own reference to the copied group, so the one that came from cloning
    // is released afterwards.
    auto* copy = new UCustomGroupView(groupCopy, splitters);
    if (groupCopy)
        groupCopy->release();
    copy->setFrame(getFrame());
    return copy;
}

// Lets the limits be recomputed by message instead of a direct call. Returns 1 for the message it
// handles and 0 for others.
int32 UCustomGroupView::notify(FMessage* message)
{
    if (message && message->is("updateSizeLimits"))
    {
        updateSizeLimits();
        return 1;
    }
    return 0;
}

// ---- items ----------------------------------------------------------------------------

void UCustomGroupView::appendItem(UExtCustomSettingsItem* item)
{
    // Only lists the item, without placing its view or touching sizes; insertItem does the full
    // work. Every entry in the list holds one reference, given back by removeItem or the
    // destructor.
    if (!item)
        return;
    item->incRef();
    items.push_back(item);
}

UExtCustomSettingsItem* UCustomGroupView::findItemByView(const UView* view) const
{
    // Hidden items have a null view, so without this test a null argument would match the first of
    // them.
    if (!view)
        return nullptr;
    for (UExtCustomSettingsItem* item : items)
        if (item->view == view)
            return item;
    return nullptr;
}

// Tells nested groups and item views from other sub-views; only between two of these can there be
// a splitter.
bool UCustomGroupView::isOwnSubView(const UView* view) const
{
    return view && (view->isKindOf("UCustomGroupView") || findItemByView(view));
}

// Lists the item at the position, or at the end if the position is out of range, and then makes
// room for its view. An item without a view is only listed.
void UCustomGroupView::insertItem(UExtCustomSettingsItem* item, int32 position)
{
    if (!item)
        return;
    // Counted before the old entry is dropped; otherwise that release could destroy the item while
    // it is being moved.
    item->incRef();
    // A hidden item is listed already (without a view); it moves to its
    // place.
    if (auto listed = std::find(items.begin(), items.end(), item); listed != items.end())
    {
        items.erase(listed);
        item->decRef();
    }
    if (position >= 0 && position <= int32(items.size()))
        items.insert(items.begin() + position, item);
    else
        items.push_back(item);
    UView* view = item->view;
    if (!view)
        return;
    URect frame(view->getFrame());
    // d is the extent the view wants along the group, f what is still free. f is negative when the
    // sub-views already take more than the group has.
    const int32 d = along(frame);
    const int32 f = freeExtent();
    if (f < d)
    {
        // g is either the whole of d or 0, because a neighbour shrinks by the full amount or not
        // at all.
        const int32 g = shrinkSizableItem(d);
        if (g < d)
        {
            // No neighbour gave way. With d = 80 and f = 30, a fixed item makes the group grow by
            // 50, while a sizable one is cut to 30. With f = -20 the group grows by 100, which
            // also covers what was lacking before.
            if (f + g <= 0 || !item->isSizable())
                resizeSelf(d - (f + g));
            else if (isColumn())
                frame.bottom = frame.top + f + g;
            else
                frame.right = frame.left + f + g;
        }
    }
    // More room than needed: a sizable item takes all of the free extent, so no gap stays behind
    // it.
    if (d < f && item->isSizable())
    {
        if (isColumn())
            frame.bottom = frame.top + f;
        else
            frame.right = frame.left + f;
    }
    // Across the group a sizable item is stretched to the full width or height; a fixed one keeps
    // its size.
    if (item->isSizable() && across(frame) < across(getBounds()))
    {
        if (isColumn())
            frame.right = frame.left + getWidth();
        else
            frame.bottom = frame.top + getHeight();
    }
    view->setFrame(frame);
    insertSubViewAt(view, position);
    // Comes last, because the limits are computed from the sub-views and their frames, including
    // the new one.
    updateSizeLimits();
}

// Takes the item off the list and hands the room of its view to a sizable neighbour, or shrinks
// the group by it. An item that is not listed is ignored, and one without a view just leaves the
// list.
void UCustomGroupView::removeItem(UExtCustomSettingsItem* item)
{
    auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end())
        return;
    if (UView* view = item->view)
    {
        // Measured while the view still exists; it may be gone after the release below.
        const int32 a = along(view->getFrame());
        // The row/column's own removal would lay out at once; the room is
        // given away first.
        UView::removeSubView(view);
        view->release();
        item->view = nullptr;
        // The result is a or 0. If the view was 60 long and no sizable item is left, the group is
        // resized by 0 - 60 = -60.
        const int32 b = growSizableItem(a);
        if (b < a)
            resizeSelf(b - a);
        layout();
        updateSizeLimits();
    }
    // Searched for again, since an iterator taken before the layout calls would be invalid if
    // those had changed the list.
    items.erase(std::find(items.begin(), items.end(), item));
    item->release();
}

// ---- sharing the extent --------------------------------------------------------------

bool UCustomGroupView::getTemplateMinimum(const UCustomSettingsItem* item, int32& width, int32& height)
{
    // Finds the smallest size the item's template permits. Returns false, leaving width and height
    // untouched, when there is no template, so callers must check the result before using them.
    FTagNode* node = findItemTemplate(item);
    if (!node || !node->isKindOf(FTemplateNode::kKind))
        return false;
    auto* templ = static_cast<FTemplateNode*>(node);
    const URect& limit = templ->getSizeLimit();
    // One nonzero edge is enough for the size limit to count as given. Its left and top then hold
    // the minimum width and height, and getSubViewLimits reads right and bottom as the maximum.
    if (limit.left || limit.top || limit.right || limit.bottom)
    {
        width = limit.left;
        height = limit.top;
        return true;
    }
    // Without a limit the template's own size serves as the minimum, taken from its bounds when
    // its rectangle is empty.
    URect rect = templ->getRect();
    if (rect.isEmpty())
        rect = templ->getBounds();
    width = rect.getWidth();
    height = rect.getHeight();
    return true;
}

FTagNode* UCustomGroupView::findItemTemplate(const UCustomSettingsItem* item)
{
    UIWizard* wizard = UIWizard::getGlobal();
    UIDescription* description = wizard ? wizard->getDescription() : nullptr;
    if (!item || !description)
        return nullptr;
    // The item's name has precedence; the alternative is tried only if no template has that name.
    if (FTagNode* found = description->findTemplate(item->name.text()))
        return found;
    return item->alternative.isEmpty() ? nullptr : description->findTemplate(item->alternative.text());
}

// Gives the whole delta to the first sizable item that can take it and returns delta, or 0 if none
// can; it is never split. For -40 with items of 60 (minimum 50) and 200 (minimum 100), the first
// would drop to 20 and is passed over, and the second becomes 160. Only the one frame changes, so
// the caller has to lay out afterwards.
int32 UCustomGroupView::growSizableItem(int32 delta)
{
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
    {
        UExtCustomSettingsItem* item = findItemByView(view);
        if (!item || !item->isSizable())
            continue;
        URect frame(view->getFrame());
        if (isColumn())
            frame.bottom = saturatedSum(frame.bottom, delta);
        else
            frame.right = saturatedSum(frame.right, delta);
        // Only shrinking is checked here, against zero and the template's minimum; growing is not
        // held to a maximum.
        if (delta < 0)
        {
            int32 minWidth = 0, minHeight = 0;
            const bool hasMinimum = getTemplateMinimum(item, minWidth, minHeight);
            const int32 extent = along(frame);
            if (extent < 0 || (hasMinimum && extent < (isColumn() ? minHeight : minWidth)))
                continue;
        }
        view->setFrame(frame);
        return delta;
    }
    return 0;
}

// Takes and returns positive amounts, while growSizableItem works with signed ones: the result is
// the full amount or 0.
int32 UCustomGroupView::shrinkSizableItem(int32 amount)
{
    const int32 taken = growSizableItem(-amount);
    return taken < 0 ? -taken : taken;
}

void UCustomGroupView::resizeSelf(int32 delta)
{
    URect frame(getFrame());
    if (isColumn())
        frame.bottom = saturatedSum(frame.bottom, delta);
    else
        frame.right = saturatedSum(frame.right, delta);
    // Keeps the sub-views where they are while the frame changes. Going through the parent lets an
    // enclosing group adjust its other sub-views and itself.
    USubViewLayoutHold hold(this);
    if (UView* parent = getParent())
        parent->placeSubView(this, frame, true);
    else
        setFrame(frame);
}

// Adds up the sub-view frames along the group; the gaps between them are not counted.
int32 UCustomGroupView::usedExtent() const
{
    int32 sum = 0;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
        sum = saturatedSum(sum, along(view->getFrame()));
    return sum;
}

int32 UCustomGroupView::freeExtent() const
{
    return along(getBounds()) - usedExtent();
}

// ---- limits ------------------------------------------------------------------------------

UCustomGroupView::Limits UCustomGroupView::getSubViewLimits(UView* view) const
{
    // Gives the range of sizes a sub-view may take. A nested group answers from its own contents,
    // a fixed item is pinned to its current size, and a sizable item follows its template.
    Limits limits;
    if (!view)
        return limits;
    if (view->isKindOf("UCustomGroupView"))
        return static_cast<UCustomGroupView*>(view)->getGroupLimits();
    const int32 width = view->getWidth();
    const int32 height = view->getHeight();
    // Minimum and maximum both start at the current size, which is the result for views that
    // cannot be resized.
    limits = {width, height, width, height};
    UExtCustomSettingsItem* item = findItemByView(view);
    FTagNode* node = item ? findItemTemplate(item) : nullptr;
    if (!node || !item->isSizable() || !node->isKindOf(FTemplateNode::kKind))
        return limits;
    auto* templ = static_cast<FTemplateNode*>(node);
    const URect& limit = templ->getSizeLimit();
    if (limit.left || limit.top || limit.right || limit.bottom)
        return {limit.left, limit.top, limit.right, limit.bottom};
    URect rect = templ->getRect();
    if (rect.isEmpty())
        rect = templ->getBounds();
    // The minimum never exceeds the current size, so that size always stays permitted. A view 120
    // wide with a template of 80 gets 80 to 120, or 80 to unlimited if it is attached at the
    // right.
    limits.minWidth = std::min(width, rect.getWidth());
    limits.minHeight = std::min(height, rect.getHeight());
    if (view->getSizeMode() & UView::kAttachRight)
        limits.maxWidth = kUnlimited;
    if (view->getSizeMode() & UView::kAttachBottom)
        limits.maxHeight = kUnlimited;
    return limits;
}

UCustomGroupView::Limits UCustomGroupView::getGroupLimits() const
{
    // Combines the limits of the sub-views and, through getSubViewLimits, those of nested groups.
    // A group without sub-views returns zero limits.
    Limits result;
    if (countSubViews() == 0)
        return result;
    const bool column = isColumn();
    int32 minAlong = 0, maxAlong = 0, minAcross = kUnlimited, maxAcross = kUnlimited;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
    {
        const Limits sub = getSubViewLimits(view);
        // An empty nested group reports zero limits. Counting it would pull the limits across the
        // group down to 0 for its neighbours as well.
        if (sub.isZero())
            continue;
        const int32 subMinAlong = column ? sub.minHeight : sub.minWidth;
        const int32 subMaxAlong = column ? sub.maxHeight : sub.maxWidth;
        // Minimums add up along the group, so 50 and 100 give 150. The maximum is kept from
        // falling below that sum.
        minAlong = saturatedSum(minAlong, subMinAlong);
        maxAlong = std::max({minAlong, maxAlong, subMaxAlong});
        minAcross = std::min(minAcross, column ? sub.minWidth : sub.minHeight);
        maxAcross = std::min(maxAcross, column ? sub.maxWidth : sub.maxHeight);
    }
    if (column)
        result = {minAcross, minAlong, maxAcross, maxAlong};
    else
        result = {minAlong, minAcross, maxAlong, maxAcross};
    return result;
}

// Only the outermost group sets limits on the window; a nested one passes the call up, since its
// own contents are just part of the total.
void UCustomGroupView::updateSizeLimits()
{
    UView* parent = getParent();
    if (parent && parent->isKindOf("UCustomGroupView"))
    {
        static_cast<UCustomGroupView*>(parent)->updateSizeLimits();
        return;
    }
    UWindow* window = UWindowDrawingPause::windowOf(this);
    if (!window)
        return;
    const Limits limits = getGroupLimits();
    // The group's limits become window limits by adding the space before it, here, and the space
    // after it, further down. A group from 10 to 310 in a window 320 wide has 10 on each side, so
    // a minimum of 200 becomes 220.
    UPoint origin(0, 0);
    localToWindow(origin);
    int32 minWidth = saturatedSum(limits.minWidth, origin.h);
    int32 maxWidth = saturatedSum(limits.maxWidth, origin.h);
    int32 minHeight = saturatedSum(limits.minHeight, origin.v);
    int32 maxHeight = saturatedSum(limits.maxHeight, origin.v);
    const bool unlimited = maxWidth == kUnlimited && maxHeight == kUnlimited;
    const bool wasMaximized = window->isMaximized();
    if (!unlimited && wasMaximized)
    {
        UView* customView = findAncestorOfClass("UCustomView");
        if (!customView)
            customView = findAncestorOfClass("UExtCustomView");
        const URect kept = customView ? customView->getFrame() : URect();
        // The limits are lifted first so that they cannot interfere with the window leaving its
        // maximized state. The custom view gets its former frame back afterwards, as the window's
        // change of size may have altered it.
        window->setSizeLimits(kUnlimitedSizes);
        window->setMaximized(false);
        if (customView)
            customView->setFrame(kept);
    }
    window->setZoomable(unlimited);
    // Measured after the window may have left its maximized state, because both the group's corner
    // and the window's size can be different then.
    UPoint corner(getWidth(), getHeight());
    localToWindow(corner);
    UPoint size;
    window->getSize(size);
    const int32 spaceH = size.h - corner.h;
    const int32 spaceV = size.v - corner.v;
    minWidth = saturatedSum(minWidth, spaceH);
    maxWidth = saturatedSum(maxWidth, spaceH);
    minHeight = saturatedSum(minHeight, spaceV);
    maxHeight = saturatedSum(maxHeight, spaceV);
    {
        // New limits can change the window's size at once; the hold keeps the sub-views from being
        // laid out for that.
        USubViewLayoutHold hold(window);
        window->setSizeLimits(URect(minWidth, minHeight, maxWidth, maxHeight));
    }
    if (wasMaximized)
        window->setSize(UPoint(minWidth, minHeight));
}

// Carries a change in size outward from a view. Each ancestor grows by the same amount, up to and
// including the first custom view or up to the window; negative amounts shrink them.
void UCustomGroupView::growViewAndAncestors(UView* view, int32 dx, int32 dy)
{
    UView* customView = nullptr;
    for (UView* at = view; at; at = at->getParent())
    {
        if (at->isKindOf("UWindow"))
        {
            auto* window = static_cast<UWindow*>(at);
            // Old limits could stop the window from reaching its new size. They stay lifted here;
            // insertItem and removeItem set them again through updateSizeLimits.
            window->setSizeLimits(kUnlimitedSizes);
            growWindow(window, dx, dy);
            return;
        }
        growFrame(at, dx, dy);
        if (at->isKindOf("UCustomView"))
        {
            customView = at;
            break;
        }
    }
    UWindow* window = customView ? UWindowDrawingPause::windowOf(customView) : nullptr;
    if (!window)
        return;
    // The custom view has already grown in the loop. Its frame is kept and put back so that
    // resizing the window cannot change it a second time.
    const URect kept = customView->getFrame();
    window->setSizeLimits(kUnlimitedSizes);
    growWindow(window, dx, dy);
    customView->setFrame(kept);
}

// ---- placing nested groups -------------------------------------------------------------

bool UCustomGroupView::placeSubView(UView* view, const URect& rect, bool redraw)
{
    // Other views take the normal row or column path. For a nested group, its siblings and this
    // group are fitted around the new size, and the change is passed on outward.
    if (!view || !view->isKindOf("UCustomGroupView"))
        return URowColumn::placeSubView(view, rect, redraw);
    auto* child = static_cast<UCustomGroupView*>(view);
    const bool emptyRequest = rect.isEmpty();
    URect requested(rect);
    // An empty request collapses the nested group to a point at its corner, so that it takes no
    // room in either direction.
    if (emptyRequest)
        requested = URect(rect.left, rect.top, rect.left, rect.top);
    const URect before = child->getFrame();
    // Set before measuring, as the loop and usedExtent below have to see the new frame. The old
    // frame was saved above to tell growing from shrinking.
    child->setFrame(requested, redraw);

    int32 largest = 0, smallest = kUnlimited;
    for (UView* sub = getFirstSubView(); sub; sub = getNextSubView(sub))
    {
        largest = std::max(largest, across(sub->getFrame()));
        smallest = std::min(smallest, across(sub->getFrame()));
    }
    const int32 used = usedExtent();
    int32 chosen = largest;
    if (!emptyRequest)
    {
        const bool childShrank = child->isColumn() ? requested.getHeight() < before.getHeight()
                                                   : requested.getWidth() < before.getWidth();
        // A child that shrank pulls its siblings down with it; otherwise all follow the largest.
        // In a row, a nested column going from 200 to 150 beside a sibling of 200 makes both 150
        // high, and one going to 260 makes both 260.
        chosen = childShrank ? smallest : largest;
        for (UView* sub = getFirstSubView(); sub; sub = getNextSubView(sub))
        {
            URect frame(sub->getFrame());
            if (isColumn())
                frame.right = frame.left + chosen;
            else
                frame.bottom = frame.top + chosen;
            sub->setFrame(frame);
        }
    }
    // This group now fits its contents exactly: the sum of the sub-views along it and the chosen
    // size across it.
    URect own(getFrame());
    if (isColumn())
        own = URect(own.left, own.top, own.left + chosen, own.top + used);
    else
        own = URect(own.left, own.top, own.left + used, own.top + chosen);
    if (own != getFrame())
    {
        const int32 dx = own.getWidth() - getFrame().getWidth();
        const int32 dy = own.getHeight() - getFrame().getHeight();
        UView* parent = getParent();
        if (parent && parent->isKindOf("UCustomGroupView"))
        {
            {
                // The enclosing group runs this same method for its own siblings. The hold ends
                // with the block, so the layout after it can move the sub-views into their final
                // places.
                USubViewLayoutHold hold(this);
                parent->placeSubView(this, own, true);
            }
            layout();
            return true;
        }
        {
            USubViewLayoutHold hold(this);
            setFrame(own);
        }
        // The parent is no group, so nothing above would adjust by itself; it and its ancestors
        // are grown by the difference.
        if (parent)
            growViewAndAncestors(parent, dx, dy);
    }
    layout();
    return true;
}

// ---- splitters -------------------------------------------------------------------------

bool UCustomGroupView::findSplitter(const UPoint& point, UView*& first, UView*& second)
{
    // A splitter is not a view: it is wherever the square around the pointer touches exactly two
    // sub-views, both of them items or nested groups. Both results stay null when there is none.
    // The call also sets the mouse cursor to match.
    first = second = nullptr;
    const URect square(point.h - kSplitterReach, point.v - kSplitterReach, point.h + kSplitterReach + 1,
                       point.v + kSplitterReach + 1);
    std::vector<UView*> found;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
    {
        URect frame(view->getFrame());
        // A collapsed view has no edge to drag and must not count as one of the two.
        if (frame.isEmpty())
            continue;
        // Works on a copy of the frame, which the intersection may change.
        if (frame.intersect(square))
            found.push_back(view);
    }
    if (found.size() == 2 && isOwnSubView(found[0]) && isOwnSubView(found[1]))
    {
        const bool column = isColumn();
        auto startOf = [column](UView* view) { return column ? view->getFrame().top : view->getFrame().left; };
        // Puts the pair in order along the group, because onMouseDown moves the far edge of the
        // first and the near edge of the second.
        if (startOf(found[1]) < startOf(found[0]))
            std::swap(found[0], found[1]);
        first = found[0];
        second = found[1];
        setCursor(column ? kCursorSizeVertical : kCursorSizeHorizontal);
        return true;
    }
    setCursor(static_cast<UCursor*>(nullptr));
    return false;
}

bool UCustomGroupView::onMouseMove(const UPoint& point)
{
    if (!splitters)
        return false;
    UView* first = nullptr;
    UView* second = nullptr;
    return findSplitter(point, first, second);
}

bool UCustomGroupView::onMouseEnter()
{
    if (!splitters)
        return false;
    // Checks the position on entry already, so the cursor is right before the mouse moves inside
    // the view.
    UPoint point;
    getMousePosition(point);
    return onMouseMove(point);
}

bool UCustomGroupView::onMouseLeave()
{
    setCursor(static_cast<UCursor*>(nullptr));
    return true;
}

void UCustomGroupView::clampToLimits(UView* view, URect& frame) const
{
    const Limits limits = getSubViewLimits(view);
    // Raising the upper bound to at least the minimum keeps std::clamp valid, as it needs ordered
    // bounds; if the two conflict, the minimum wins. The left and top edges stay fixed.
    const int32 width = std::clamp(frame.getWidth(), limits.minWidth, std::max(limits.minWidth, limits.maxWidth));
    const int32 height = std::clamp(frame.getHeight(), limits.minHeight, std::max(limits.minHeight, limits.maxHeight));
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
}

// The base view handles the click first. If it does not and the point is on a splitter, the method
// stays in its loop until the button is released.
bool UCustomGroupView::onMouseDown(const UPoint& point)
{
    if (UView::onMouseDown(point))
        return true;
    UView* first = nullptr;
    UView* second = nullptr;
    if (!splitters || !findSplitter(point, first, second))
        return false;
    const bool column = isColumn();
    UPoint last(point);
    for (bool pressed = true; pressed;)
    {
        UPoint now;
        getMousePosition(now);
        const int32 a = column ? now.v - last.v : now.h - last.h;
        // Each pass measures from the previous position, so the edge moves by steps. In a row, 10
        // pixels to the right add 10 to the right edge of the first view and to the left edge of
        // the second.
        last = now;
        if (a != 0)
        {
            URect firstFrame(first->getFrame());
            URect secondFrame(second->getFrame());
            if (column)
            {
                firstFrame.bottom += a;
                secondFrame.top += a;
            }
            else
            {
                firstFrame.right += a;
                secondFrame.left += a;
            }
            clampToLimits(first, firstFrame);
            clampToLimits(second, secondFrame);
            if (firstFrame != first->getFrame() || secondFrame != second->getFrame())
            {
                // Both frames change within one drawing pause, so the state between the two calls
                // is not drawn. Nothing is set if clamping left both as they were.
                UWindowDrawingPause pause(this);
                first->setFrame(firstFrame);
                second->setFrame(secondFrame);
            }
        }
        // Read after the movement has been applied, so the pass that sees the button released has
        // still used its position.
        pressed = UMouseTracking::isButtonDown();
        if (pressed)
        {
            UMouseTracking::pause();
            UController::updateModifiers();
        }
    }
    return true;
}
