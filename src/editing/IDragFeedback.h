#pragma once
#include "gui/graphics/UPoint.h"

class UDragPack;
class UView;

// What a drag shows over its target view. The drag package owns the
// feedback it is given (UDragPack::setFeedback) and calls show when it
// becomes visible over the view, move with each new (axis-constrained)
// global mouse position while it is visible, and hide when it must go; the
// package still holds the previous position while move runs. Main thread.
class IDragFeedback
{
public:
    virtual ~IDragFeedback() = default;
    virtual void show(UDragPack* package, UView* view) = 0;
    virtual void hide(UDragPack* package, UView* view) = 0;
    virtual void move(UDragPack* package, UView* view, const UPoint& global) = 0;
};
