/*
 * Recomputes a sub-view's frame from the view's own size whenever that frame may no longer fit.
 * Successful additions, re-placements and size changes end in align, which works from the current
 * frames and keeps no state beyond the style. The centring and edge styles move the first sub-view
 * without changing its size, while the adjust styles leave it alone and resize the last one.
 */
#include "gui/layout/UAlignView.h"

#include <algorithm>
#include <cstdint>

#include "gui/graphics/URect.h"

UAlignView::UAlignView(const URect& frame, int32 style) : UView(frame), alignStyle(style)
{
}

UAlignView::~UAlignView() = default;

CmObject* UAlignView::clone() const
{
    return new UAlignView(getFrame(), alignStyle);
}

bool UAlignView::addSubView(UView* view)
{
    if (!UView::addSubView(view))
        return false;
    align();
    return true;
}

bool UAlignView::onSizeChanged(const URect& oldBounds)
{
    // Aligning places the first sub-view itself; only the adjust styles let
    // the attach modes act first.
    if (isAdjusting())
        UView::onSizeChanged(oldBounds);
    align();
    return true;
}

bool UAlignView::placeSubView(UView* view, const URect& rect, bool redraw)
{
    if (!UView::placeSubView(view, rect, redraw))
        return false;
    align();
    return true;
}

void UAlignView::align()
{
    UView* first = getFirstSubView();
    if (!first)
        return;
    const int64 width = getWidth();
    const int64 height = getHeight();
    const URect& frame = first->getFrame();
    const int64 w = int64(frame.right) - frame.left;
    const int64 h = int64(frame.bottom) - frame.top;
    if (isAdjusting())
    {
        if (countSubViews() != 2)
            return;
        // The first sub-view's size, not its position, sets the split: in a view 100 wide, a first
        // sub-view 30 wide gives the second 30 to 100.
        URect rect(0, 0, getWidth(), getHeight());
        if (alignStyle & kVAdjust)
            rect.top = int32(std::min<int64>(h, INT32_MAX));
        if (alignStyle & kHAdjust)
            rect.left = int32(std::min<int64>(w, INT32_MAX));
        getLastSubView()->setFrame(rect, true);
        return;
    }
    int64 left = frame.left;
    int64 top = frame.top;
    // A sub-view wider than the view gets a negative offset: 140 in a width of 100 starts at -20
    // and sticks out equally on both sides.
    if (alignStyle & kHCenter)
        left = (width - w) / 2;
    else if (alignStyle & kRight)
        left = width - w;
    if (alignStyle & kVCenter)
        top = (height - h) / 2;
    else if (alignStyle & kBottom)
        top = height - h;
    // Sizes come from 32-bit rectangles, so the new edges stay in range
    // unless the sub-view was already placed at its far end.
    const auto edge = [](int64 v) { return int32(std::clamp<int64>(v, INT32_MIN, INT32_MAX)); };
    first->setFrame(URect(edge(left), edge(top), edge(left + w), edge(top + h)), true);
}
