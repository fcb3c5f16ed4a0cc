#pragma once
#include "gui/views/UView.h"

// A small view, usually in a window's corner, that resizes its window by the
// edges it names when dragged (-1 the left or top edge, 1 the right or bottom
// edge, 0 neither), through the application's window mover. Without a mover
// it does nothing, though it still takes the click. Main thread.
class USizeHandle : public UView
{
    CM_CLASS(USizeHandle, UView)

public:
    USizeHandle(const URect& frame, int32 directionX, int32 directionY);

    bool onMouseDown(const UPoint& point) override;
    bool onMouseEnter() override;

    int32 getDirectionX() const { return directionX; }
    int32 getDirectionY() const { return directionY; }

private:
    int32 directionX;
    int32 directionY;
};
