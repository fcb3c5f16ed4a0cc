#include "editing/UCrossHairView.h"

#include "editing/UCrossHairCursor.h"

UCrossHairMover::~UCrossHairMover()
{
    if (cursor)
        cursor->release();
}

void UCrossHairMover::drawCrossHair(const URect& updateRect)
{
    if (cursor)
        cursor->draw(updateRect);
}

void UCrossHairMover::moveCrossHair(const UPoint& point)
{
    if (!cursor)
        return;
    UPoint adjusted(point);
    adjustPoint(adjusted);
    cursor->moveTo(adjusted);
}

void UCrossHairMover::showCrossHairAt(const UPoint& point)
{
    if (!cursor)
        return;
    moveCrossHair(point);
    cursor->show();
}

void UCrossHairMover::hideCrossHair()
{
    if (cursor)
        cursor->hide();
}

void UCrossHairMover::adjustPoint(UPoint&) {}

CmObject* UCrossHairView::clone() const
{
    return nullptr;  // the cursor draws in this view only
}

UCrossHairView::UCrossHairView(const URect& frame)
    : UView(frame), UCrossHairMover(new UCrossHairCursor(this, 0))
{
}

bool UCrossHairView::draw(const URect& updateRect)
{
    const bool drawn = UView::draw(updateRect);
    drawCrossHair(updateRect);
    return drawn;
}

bool UCrossHairView::onMouseMove(const UPoint& point)
{
    moveCrossHair(point);
    return true;
}

bool UCrossHairView::onMouseEnter()
{
    UPoint point;
    getMousePosition(point);
    showCrossHairAt(point);
    return true;
}

bool UCrossHairView::onMouseLeave()
{
    hideCrossHair();
    return true;
}
