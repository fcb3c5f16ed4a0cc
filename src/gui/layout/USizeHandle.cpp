/*
 * Passes a mouse press on to the shared window mover, which gets the enclosing window and the two
 * edge directions.
 */
#include "gui/layout/USizeHandle.h"

#include "gui/layout/UWindowMover.h"
#include "gui/views/UWindow.h"

USizeHandle::USizeHandle(const URect& frame, int32 x, int32 y) : UView(frame), directionX(x), directionY(y) {}

CmObject* USizeHandle::clone() const
{
    auto* copy = new USizeHandle(getFrame(), directionX, directionY);
    // The constructor takes no size mode, so it has to be carried over separately.
    copy->setSizeMode(getSizeMode());
    return copy;
}

bool USizeHandle::onMouseDown(const UPoint&)
{
    UWindowMover* mover = UWindowMover::getMover();
    UView* window = getWindow();
    if (mover && window && window->isKindOf("UWindow"))
        mover->resize(static_cast<UWindow*>(window), directionX, directionY);
    return true;
}

bool USizeHandle::onMouseEnter()
{
    return UWindowMover::getMover() != nullptr;
}
