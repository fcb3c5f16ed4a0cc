#include "gui/controls/USeparator.h"

#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UScheme.h"

USeparator::USeparator(const URect& frameRect) : UView(frameRect, nullptr) {}

CmObject* USeparator::clone() const
{
    return new USeparator(getFrame());
}

bool USeparator::setFrame(const URect& rect, bool redraw)
{
    const bool changed = rect != getFrame();
    const bool answer = UView::setFrame(rect, redraw);
    // The line is drawn for the whole size: a partial update would leave
    // the old line's ends behind.
    if (changed && redraw)
        invalidateAll();
    return answer;
}

bool USeparator::drawBackground(const URect&)
{
    UDrawPort port(this);
    port.enterFrameCoordinates();
    const URect whole(0, 0, getWidth(), getHeight());
    if (UScheme* scheme = getScheme())
        scheme->drawSeparator(port, whole);
    return true;
}
