/*
 * Arranges the sub-views of a container as a stack, evenly distributed, in wrapped lines or as a
 * table, as the style flags say. layout picks the arrangement; sizeChanged repeats just the work
 * that a new container size calls for, and sizeToContent fits the container to its children
 * instead. Positions are computed in 64 bits and pass through setLayoutFrame, which bounds them
 * and leaves unchanged frames alone. A stack without clipping resizes its container through
 * placeContainer, whereas with clipping the container keeps its size and hideOverflow hides what
 * does not fit.
 */
#include "gui/layout/UViewLayouter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "containers/CmContainer.h"
#include "gui/graphics/URect.h"
#include "gui/layout/URowColumn.h"
#include "gui/views/UView.h"

namespace {

// Held as 64-bit values so that clamping and sums such as l + kLayoutMax are done without 32-bit
// overflow.
constexpr int64 kLayoutMin = std::numeric_limits<int32>::min();
constexpr int64 kLayoutMax = std::numeric_limits<int32>::max();

int32 saturateLayoutValue(int64 value)
{
    return int32(std::clamp(value, kLayoutMin, kLayoutMax));
}

int32 saturateLayoutValue(double value)
{
    // Converting an out-of-range double to an integer is undefined, so both limits are tested
    // before the cast. The negated comparison is what catches NaN, for which a plain value <= min
    // would be false.
    if (!(value > double(kLayoutMin)))  // NaN included
        return int32(kLayoutMin);
    if (value >= double(kLayoutMax))
        return int32(kLayoutMax);
    return int32(value);  // cuts towards zero
}

int64 rectWidth(const URect& r)
{
    // Widened before subtracting: edges of -2000000000 and 2000000000 are 4000000000 apart, more
    // than 32 bits hold.
    return int64(r.right) - r.left;
}

int64 rectHeight(const URect& r)
{
    return int64(r.bottom) - r.top;
}

// A frame for a sub-view: each edge saturated, never inverted, and never
// wider or higher than 32 bits can measure, since views compute their
// extents in 32 bits.
URect boundedLayoutRect(int64 left, int64 top, int64 right, int64 bottom)
{
    const int64 l = saturateLayoutValue(left);
    const int64 t = saturateLayoutValue(top);
    // The far edge is clamped against the near edge after that one is saturated. A left of 10 with
    // a right of 4 gives an empty width at 10; a left of -100 with a right of 3000000000 gives a
    // right of 2147483547.
    return URect(int32(l), int32(t), saturateLayoutValue(std::clamp(right, l, l + kLayoutMax)),
                 saturateLayoutValue(std::clamp(bottom, t, t + kLayoutMax)));
}

// Gives the view the bounded frame, unless it has it already: a relayout
// that moves nothing costs a few comparisons a child, without bounding
// first what bounding would leave as it is.
void setLayoutFrame(UView* view, int64 left, int64 top, int64 right, int64 bottom)
{
    const URect& old = view->getFrame();
    // Equal edges alone are not enough to return early: a frame the view already has can be
    // inverted or too wide, and then has to go through the bounding below.
    if (left == old.left && top == old.top && right == old.right && bottom == old.bottom &&
        right >= left && bottom >= top && right - left <= kLayoutMax && bottom - top <= kLayoutMax)
        return;
    const int32 l = saturateLayoutValue(left);
    const int32 t = saturateLayoutValue(top);
    const int32 r = saturateLayoutValue(std::clamp<int64>(right, l, int64(l) + kLayoutMax));
    const int32 b = saturateLayoutValue(std::clamp<int64>(bottom, t, int64(t) + kLayoutMax));
    // Compared again because bounding can lead back to the old frame, as when a right edge far out
    // of range saturates to the one already set.
    if (old.left != l || old.top != t || old.right != r || old.bottom != b)
        view->setFrame(URect(l, t, r, b), true);
}

// The sub-views in list order, taken once so that a pass walks an array and
// a child that changes the list under it cannot derail the walk. Rows of
// up to 32 children stay on the stack.
class LayoutViewList
{
public:
    explicit LayoutViewList(const UView* container)
    {
        CmIterator* walk = container->newSubViewIterator();
        if (!walk)
            return;
        while (!walk->isDone())
        {
            auto* view = static_cast<UView*>(walk->next());
            if (count < inlineViews.size())
                inlineViews[count] = view;
            else
            {
                // The 33rd view moves the first 32 over, so the views lie in one contiguous array
                // either way and begin() can return a plain pointer.
                if (count == inlineViews.size())
                    overflow.assign(inlineViews.begin(), inlineViews.end());
                overflow.push_back(view);
            }
            count++;
        }
        delete walk;
    }
    // Points into this object, so the list must outlive the loop that walks it. A list made in the
    // header of a range-based for does.
    UView* const* begin() const { return count > inlineViews.size() ? overflow.data() : inlineViews.data(); }
    UView* const* end() const { return begin() + count; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    UView* front() const { return *begin(); }

private:
    std::array<UView*, 32> inlineViews{};
    std::vector<UView*> overflow;
    size_t count = 0;
};

// The row/columns of a table and where their children lie in one array.
struct TableLine
{
    // An index and not a pointer, since the cell array may move in memory while later rows are
    // still being added.
    size_t first;
    size_t count;
    bool row;
};

// The table layout's arrays, kept from one layout to the next so that a
// relayout allocates nothing. Main thread only; a table laid out while
// another is (a child reacting to its new frame) finds them taken and uses
// arrays of its own.
class TableArrays
{
public:
    // Takes the shared arrays and leaves empty ones behind, which is what a nested layout then
    // finds. Clearing drops the elements but keeps the memory.
    TableArrays() : held(std::exchange(spare(), Held{}))
    {
        held.extents.clear();
        held.cells.clear();
        held.lines.clear();
    }
    // Hands the arrays back for the next layout. If a nested one finished earlier, its arrays are
    // replaced by these.
    ~TableArrays() { spare() = std::move(held); }
    TableArrays(const TableArrays&) = delete;
    TableArrays& operator=(const TableArrays&) = delete;

    std::vector<int32>& extents() { return held.extents; }
    std::vector<UView*>& cells() { return held.cells; }
    std::vector<TableLine>& lines() { return held.lines; }

private:
    struct Held
    {
        std::vector<int32> extents;
        std::vector<UView*> cells;
        std::vector<TableLine> lines;
    };
    static Held& spare()
    {
        static Held arrays;
        return arrays;
    }
    Held held;
};

}  // namespace

UViewLayouter::UViewLayouter(int32 layoutStyle) : style(layoutStyle)
{
}

void UViewLayouter::setMargins(int32 newHMargin, int32 newVMargin, int32 newHSpacing, int32 newVSpacing)
{
    hMargin = newHMargin;
    vMargin = newVMargin;
    hSpacing = newHSpacing;
    vSpacing = newVSpacing;
}

void UViewLayouter::setUniformMargins(int32 h, int32 v)
{
    hMargin = hSpacing = h;
    vMargin = vSpacing = v;
}

void UViewLayouter::layout(UView* container)
{
    if (!container || suspended || container->countSubViews() == 0)
        return;
    // The order decides between combined flags: wrapping wins over the rest, and distribution wins
    // over the table.
    if (style & kWrap)
    {
        layoutWrapped(container);
        if (style & kClip)
            hideOverflow(container);
        return;
    }
    if ((style & kTable) && !(style & kDistribute))
    {
        layoutTable(container);
        return;
    }
    const LayoutViewList views(container);
    if (style & kDistribute)
        layoutDistributed(container, views.begin(), views.size());
    else
        layoutStacked(container, views.begin(), views.size());
}

void UViewLayouter::layoutDistributed(UView* container, UView* const* first, size_t count)
{
    const std::span<UView* const> views(first, count);
    const int64 width = container->getWidth();
    const int64 height = container->getHeight();
    const int64 innerLeft = hMargin, innerTop = vMargin;
    const int64 innerRight = width - hMargin, innerBottom = height - vMargin;
    const bool row = isRow();
    const double margin = row ? double(hMargin) : double(vMargin);
    const double extent = row ? double(innerRight - innerLeft) : double(innerBottom - innerTop);
    // The spacing plays no part here: the views adjoin and fill the space between the margins.
    const double step = extent / double(views.size());
    for (size_t i = 1; i <= views.size(); i++)
    {
        // Both edges are worked out from the index instead of adding up rounded sizes, so errors
        // do not pile up and neighbours share an edge. Four views in 10 units without margin have
        // a step of 2.5 and edges 0, 2, 5, 7 and 10.
        const int64 start = saturateLayoutValue(double(i - 1) * step + margin);
        const int64 end = saturateLayoutValue(margin + double(i) * step);
        if (row)
            setLayoutFrame(views[i - 1], start, innerTop, end, innerBottom);
        else
            setLayoutFrame(views[i - 1], innerLeft, start, innerRight, end);
    }
}

void UViewLayouter::layoutStacked(UView* container, UView* const* first, size_t count)
{
    const std::span<UView* const> views(first, count);
    const bool row = isRow();
    const int64 spacing = row ? hSpacing : vSpacing;
    int64 pos = row ? hMargin : vMargin;
    int64 maxRight = 0;
    int64 maxBottom = 0;
    for (UView* view : views)
    {
        const URect& old = view->getFrame();
        // A view with an empty frame takes neither room nor spacing.
        if (old.isEmpty())
            continue;
        const int64 left = saturateLayoutValue(row ? pos : int64(hMargin));
        const int64 top = saturateLayoutValue(row ? int64(vMargin) : pos);
        setLayoutFrame(view, left, top, left + rectWidth(old), top + rectHeight(old));
        // Read back after placing, so that the next position and the maxima follow the frame the
        // view really has.
        const URect& frame = view->getFrame();
        const int64 start = row ? frame.left : frame.top;
        const int64 end = row ? frame.right : frame.bottom;
        // A cell size of 0 or more sets a fixed pitch regardless of the view's own extent: cell
        // 50, spacing 5 and margin 10 start the views at 10, 65 and 120. Otherwise the next view
        // follows the end of this one.
        pos = saturateLayoutValue((cellSize >= 0 ? start + cellSize : end) + spacing);
        maxRight = std::max<int64>(maxRight, frame.right);
        maxBottom = std::max<int64>(maxBottom, frame.bottom);
    }
    // Needs a second pass, as the largest edge is known only after the first. It stretches across
    // the stacking direction and includes the empty views skipped above.
    if (style & kEqualSize)
    {
        for (UView* view : views)
        {
            const URect& old = view->getFrame();
            if (row)
                setLayoutFrame(view, old.left, old.top, old.right, maxBottom);
            else
                setLayoutFrame(view, old.left, old.top, maxRight, old.bottom);
        }
    }
    if (style & kClip)
    {
        hideOverflow(container);
        return;
    }
    const URect& old = container->getFrame();
    // The near margin is already part of the maxima, so just the far one is added. A row of widths
    // 30 and 40 with margin 10 and spacing 5 occupies 10 to 40 and 45 to 85, and the container
    // becomes 95 wide.
    const URect fitted = boundedLayoutRect(old.left, old.top, old.left + maxRight + hMargin, old.top + maxBottom + vMargin);
    placeContainer(container, fitted, (style & kNoAutoSize) != 0);
}

void UViewLayouter::placeContainer(UView* container, const URect& frame, bool holdSubViews)
{
    // Placing the same frame again would only make the parent lay out what
    // it laid out already.
    if (frame == container->getFrame())
        return;
    // Paired with the call at the end; a return added between them would leave the container
    // suspended.
    if (holdSubViews)
        container->suspendSubViewLayout(true);
    if (UView* parent = container->getParent())
        parent->placeSubView(container, frame, true);
    else
        container->setFrame(frame, true);
    if (holdSubViews)
        container->suspendSubViewLayout(false);
}

void UViewLayouter::hideOverflow(UView* container)
{
    if (!container || suspended || container->countSubViews() == 0)
        return;
    const bool row = isRow();
    // View positions already contain the near margin, so only the far one is taken off.
    const int64 available = row ? int64(container->getWidth()) - hMargin : int64(container->getHeight()) - vMargin;
    const LayoutViewList views(container);
    const int64 first = row ? views.front()->getFrame().left : views.front()->getFrame().top;
    for (UView* view : views)
    {
        const URect& frame = view->getFrame();
        const int64 start = row ? frame.left : frame.top;
        const int64 end = row ? frame.right : frame.bottom;
        // The first view stays even when it does not fit, unless kClipFirst is set, so a very
        // small container still shows something.
        if (start > first || (style & kClipFirst))
        {
            // With a cell size the whole cell must fit, even if the view in it is smaller.
            const bool overflows = cellSize >= 0 ? available < start + cellSize : available < end;
            if (overflows)
            {
                if ((style & kClip) && view->isShown())
                    view->hide();
                continue;
            }
        }
        // Brings back views hidden while the container was smaller. It does not ask who hid them,
        // so a view hidden for another reason is shown too if it fits.
        if (!view->isShown())
            view->show();
    }
}

void UViewLayouter::layoutWrapped(UView* container)
{
    if (!container || suspended || container->countSubViews() == 0)
        return;
    // Children flow along one axis (down a column in row style, along a row
    // in column style) and start a new line on the other when one does not
    // fit; every line is one cell wide.
    const bool row = isRow();
    const int64 flowMargin = row ? vMargin : hMargin;
    const int64 flowSpacing = row ? vSpacing : hSpacing;
    const int64 lineSpacing = row ? hSpacing : vSpacing;
    const int64 available = row ? int64(container->getHeight()) - 2 * int64(vMargin)
                                : int64(container->getWidth()) - 2 * int64(hMargin);
    int64 flow = flowMargin;
    int64 line = row ? hMargin : vMargin;
    int64 cell = cellSize;
    for (UView* view : LayoutViewList(container))
    {
        const URect& old = view->getFrame();
        const int64 w = rectWidth(old);
        const int64 h = rectHeight(old);
        const int64 extent = row ? h : w;
        // Without a set cell size the first view fixes the line width for all lines; a wider view
        // later does not change it.
        if (cell == -1)
            cell = row ? w : h;
        // A view at the start of a line is placed there even if it is too long, since a new line
        // would offer it no more room. In row style with height 100 and vertical margin 10,
        // available is 80: views of 30 with spacing 5 lie at 10 and 45, and the third, starting at
        // 80, opens a new line.
        if (flow != flowMargin && flow + extent > available)
        {
            line = saturateLayoutValue(line + cell + lineSpacing);
            flow = flowMargin;
        }
        if (row)
            setLayoutFrame(view, line, flow, line + w, flow + h);
        else
            setLayoutFrame(view, flow, line, flow + w, line + h);
        flow = saturateLayoutValue(flow + extent + flowSpacing);
    }
}

void UViewLayouter::layoutTable(UView* container)
{
    if (!container)
        return;
    TableArrays arrays;
    std::vector<int32>& extents = arrays.extents();
    std::vector<UView*>& cells = arrays.cells();
    std::vector<TableLine>& lines = arrays.lines();
    // One walk over each row/column: its children go to one array, read
    // again by the second pass, and its largest extents are taken on the way.
    for (UView* view : LayoutViewList(container))
    {
        // Other kinds of sub-view take no part in the table and keep their frames.
        if (!view->isKindOf("URowColumn"))
            continue;
        const bool row = static_cast<URowColumn*>(view)->isRow();
        const size_t first = cells.size();
        CmIterator* walk = view->newSubViewIterator();
        for (size_t k = 0; walk && !walk->isDone(); k++)
        {
            auto* child = static_cast<UView*>(walk->next());
            const URect& frame = child->getFrame();
            const int32 extent = saturateLayoutValue(row ? rectWidth(frame) : rectHeight(frame));
            // k rises by one from 0 in each row, so it never passes the end of extents by more
            // than one place. Rows with widths 30, 50 and 40, 20 end up with extents 40 and 50.
            if (k == extents.size())
                extents.push_back(extent);
            else
                extents[k] = std::max(extents[k], extent);
            cells.push_back(child);
        }
        delete walk;
        lines.push_back({first, cells.size() - first, row});
    }
    for (const TableLine& line : lines)
    {
        const std::span<UView* const> children(cells.data() + line.first, line.count);
        for (size_t k = 0; k < children.size(); k++)
        {
            UView* child = children[k];
            // Just the far edge moves here; the near edges stay where the row or column put them.
            const URect& old = child->getFrame();
            if (line.row)
                setLayoutFrame(child, old.left, old.top, int64(old.left) + extents[k], old.bottom);
            else
                setLayoutFrame(child, old.left, old.top, old.right, int64(old.top) + extents[k]);
        }
    }
}

void UViewLayouter::sizeChanged(UView* container, const URect& oldBounds)
{
    if (!container)
        return;
    const bool widthChanged = container->getWidth() != oldBounds.getWidth();
    const bool heightChanged = container->getHeight() != oldBounds.getHeight();
    // Each distributed view depends on both container extents, so there is no cheaper case to pick
    // out.
    if (style & kDistribute)
    {
        layout(container);
        return;
    }
    const bool alongChanged = isRow() ? widthChanged : heightChanged;
    const bool acrossChanged = isRow() ? heightChanged : widthChanged;
    // Lines in row style run downwards, so it is the height that decides where they break. layout
    // also applies the clipping for wrapped views, which is why the second test can be an else. A
    // plain stack does not depend on the container's size and needs nothing.
    if (acrossChanged && (style & kWrap))
        layout(container);
    else if (alongChanged && (style & kClip))
        hideOverflow(container);
}

void UViewLayouter::fitWrapped(UView* container)
{
    if (!container || suspended || container->countSubViews() == 0)
        return;
    const bool row = isRow();
    int64 maxEdge = std::numeric_limits<int64>::min();
    for (UView* view : LayoutViewList(container))
    {
        // The container is about to be made large enough for all lines, so views that clipping had
        // hidden are shown again.
        if (!view->isShown())
            view->show();
        maxEdge = std::max<int64>(maxEdge, row ? view->getFrame().right : view->getFrame().bottom);
    }
    const URect& old = container->getFrame();
    // Only the extent across the lines is fitted. The other one determined where the lines break,
    // and changing it would make the current arrangement wrong.
    const URect frame = row ? boundedLayoutRect(old.left, old.top, old.left + maxEdge + hMargin, old.bottom)
                            : boundedLayoutRect(old.left, old.top, old.right, old.top + maxEdge + vMargin);
    placeContainer(container, frame, true);
}

void UViewLayouter::sizeToContent(UView* container, int32 extraH, int32 extraV)
{
    if (!container)
        return;
    if (style & kWrap)
    {
        fitWrapped(container);
        return;
    }
    const LayoutViewList views(container);
    if (views.empty())
        return;
    // Starts at the lowest value rather than 0, so content lying wholly at negative positions is
    // measured correctly.
    int64 contentRight = std::numeric_limits<int64>::min();
    int64 contentBottom = std::numeric_limits<int64>::min();
    for (UView* view : views)
    {
        contentRight = std::max<int64>(contentRight, view->getFrame().right);
        contentBottom = std::max<int64>(contentBottom, view->getFrame().bottom);
    }
    // The margins join the extra amounts before the sign test, as the
    // view's own size-to-content reads them.
    const int64 marginH = int64(extraH) + hMargin;
    const int64 marginV = int64(extraV) + vMargin;
    const URect& frame = container->getFrame();
    const URect& bounds = container->getBounds();
    // A negative sum leaves the axis as it is: extra -10 with margin 4 keeps the width. Otherwise
    // the difference between frame and bounds is preserved: a frame from 100 to 300 with bounds
    // 190 wide, content up to 150 and a sum of 5 gets its right edge at 265.
    const int64 right = marginH >= 0 ? int64(frame.right) - rectWidth(bounds) + contentRight + marginH : frame.right;
    const int64 bottom = marginV >= 0 ? int64(frame.bottom) - rectHeight(bounds) + contentBottom + marginV : frame.bottom;
    const URect fitted = boundedLayoutRect(frame.left, frame.top, right, bottom);
    if (fitted == frame)
        return;
    if (UView* parent = container->getParent())
        parent->placeSubView(container, fitted, container->isVisible());
    else
        container->setFrame(fitted, false);
}
