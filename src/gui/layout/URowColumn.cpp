#include "gui/layout/URowColumn.h"

#include <algorithm>

URowColumn::URowColumn(const URect& frame, int32 rowStyle) : UView(frame), style(rowStyle)
{
}

URowColumn::~URowColumn() = default;

CmObject* URowColumn::clone() const
{
    auto* copy = new URowColumn(getFrame(), style);
    copy->setMargins(marginH, marginV, spacing, fourth);
    return copy;
}

bool URowColumn::addSubView(UView* view)
{
    if (!UView::addSubView(view))
        return false;
    layout();
    return true;
}

bool URowColumn::removeSubView(UView* view)
{
    if (!UView::removeSubView(view))
        return false;
    layout();
    return true;
}

void URowColumn::setMargins(int32 horizontal, int32 vertical, int32 gap, int32 fourthMetric)
{
    marginH = horizontal;
    marginV = vertical;
    spacing = gap;
    fourth = fourthMetric;
    layout();
}

void URowColumn::layout()
{
    int32 h = marginH;
    int32 v = marginV;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
    {
        const URect& frame = view->getFrame();
        view->setFrame(URect(UPoint(h, v), frame.getWidth(), frame.getHeight()), true);
        if (style == kRow)
            h += frame.getWidth() + spacing;
        else
            v += frame.getHeight() + spacing;
    }
}

void URowColumn::sizeToContent(int32, int32)
{
    int32 right = 0;
    int32 bottom = 0;
    for (UView* view = getFirstSubView(); view; view = getNextSubView(view))
    {
        right = std::max(right, view->getFrame().right);
        bottom = std::max(bottom, view->getFrame().bottom);
    }
    const URect& frame = getFrame();
    setFrame(URect(UPoint(frame.left, frame.top), right + marginH, bottom + marginV), true);
}
