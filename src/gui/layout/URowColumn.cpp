/*
 * Gathers the changes that call for restacking in relayout, which lays out at once or, while a
 * hold is on, only marks a layout as due. Adding, removing and margin changes reach it after the
 * base class has stored them, so the layout sees the new state. A change of size goes to the
 * layout record's sizeChanged instead.
 */
#include "gui/layout/URowColumn.h"

URowColumn::URowColumn() = default;

URowColumn::URowColumn(const URect& frame, int32 layoutStyle) : UView(frame), UViewLayouter(layoutStyle)
{
}

URowColumn::~URowColumn() = default;

CmObject* URowColumn::clone() const
{
    auto* copy = new URowColumn(getFrame(), style);
    static_cast<UViewLayouter&>(*copy) = *this;
    return copy;
}

void URowColumn::releaseLayout()
{
    // A release without a hold is ignored. With two holds the first release leaves 1 and returns;
    // the second reaches 0 and lays out if a change was noted.
    if (layoutHolds <= 0 || --layoutHolds > 0 || !layoutDue)
        return;
    layoutDue = false;
    layout();
}

void URowColumn::relayout()
{
    if (layoutHolds > 0)
        layoutDue = true;
    else
        layout();
}

void URowColumn::setMargins(int32 newHMargin, int32 newVMargin, int32 newHSpacing, int32 newVSpacing)
{
    UViewLayouter::setMargins(newHMargin, newVMargin, newHSpacing, newVSpacing);
    relayout();
}

void URowColumn::setUniformMargins(int32 h, int32 v)
{
    UViewLayouter::setUniformMargins(h, v);
    relayout();
}

bool URowColumn::insertSubViewBefore(UView* view, UView* before)
{
    const int32 index = before && before->getParent() == this ? indexOfSubView(before) : -1;
    const bool added = index >= 0 ? UView::insertSubView(index, view) : UView::addSubView(view);
    if (!added)
        return false;
    relayout();
    return true;
}

bool URowColumn::insertSubViewAt(UView* view, int32 index)
{
    const bool added = index >= 0 && index < countSubViews() ? UView::insertSubView(index, view) : UView::addSubView(view);
    if (!added)
        return false;
    relayout();
    return true;
}

bool URowColumn::addSubView(UView* view)
{
    if (!UView::addSubView(view))
        return false;
    relayout();
    return true;
}

bool URowColumn::removeSubView(UView* view)
{
    if (!UView::removeSubView(view))
        return false;
    relayout();
    return true;
}

bool URowColumn::onSizeChanged(const URect& oldBounds)
{
    const bool result = UView::onSizeChanged(oldBounds);
    sizeChanged(this, oldBounds);
    return result;
}

bool URowColumn::placeSubView(UView* view, const URect& rect, bool redraw)
{
    // Laying out is idempotent: a child placed where it already is changes
    // nothing the last layout did not see.
    const bool moved = view && view->getFrame() != rect;
    // The frames are compared before this call, since afterwards the view may already have the
    // rectangle and the move would go unnoticed.
    UView::placeSubView(view, rect, redraw);
    if (moved)
        relayout();
    return true;
}

void URowColumn::sizeToContent(int32 extraH, int32 extraV)
{
    UViewLayouter::sizeToContent(this, extraH, extraV);
}

bool URowColumn::attached(UView* newParent)
{
    relayout();
    return UView::attached(newParent);
}
