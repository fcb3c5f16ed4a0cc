#include "gui/layout/UAlignView.h"

UAlignView::UAlignView(const URect& frame, int32 viewAlignment) : UView(frame), alignment(viewAlignment)
{
}

UAlignView::~UAlignView() = default;

CmObject* UAlignView::clone() const
{
    return new UAlignView(getFrame(), alignment);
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
    const bool changed = UView::onSizeChanged(oldBounds);
    align();
    return changed;
}

void UAlignView::align()
{
    const int32 width = getWidth();
    const int32 height = getHeight();
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
    {
        const URect& frame = view->getFrame();
        const int32 w = frame.getWidth();
        const int32 h = frame.getHeight();
        int32 left = 0;
        if (alignment == kRight)
            left = width - w;
        else if (alignment == kCenter)
            left = (width - w) / 2;
        view->setFrame(URect(UPoint(left, (height - h) / 2), w, h), true);
    }
}
