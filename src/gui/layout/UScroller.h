#pragma once
#include "core/CmObject.h"

class UScrollView;
class UView;

// Auto-scroll for drags: while the mouse hovers within the edge width of the
// visible area of the view dragged over (or beyond it), the nearest
// enclosing scroll view moves by the overrun on each drag movement. Not
// paced by time: every movement scrolls by the full overrun. Kept by value
// in its user, reset at the end of each drag. Main thread.
class UScroller : public CmObject
{
    CM_CLASS(UScroller, CmObject)

public:
    explicit UScroller(int32 edgeWidth = 20);
    UScroller(const UScroller& other) = default;

    // Steps 0, starts -1, no scroll view.
    void reset();
    // The steps (in scroll units) for the mouse over the view; true when a
    // step is not 0.
    bool computeStep(UView* view);
    // Moves the values by the steps and delivers the deferred changes at
    // once, so the content moves during the drag.
    void scroll();
    // The drag moved on to a view other than its source; nothing to do.
    void dragMovedOn() {}

    UScrollView* getScrollView() const { return scrollView; }
    int32 getEdgeWidth() const { return edgeWidth; }
    int32 getHorizontalStep() const { return horizontalStep; }
    int32 getVerticalStep() const { return verticalStep; }
    int32 getHorizontalStart() const { return horizontalStart; }
    int32 getVerticalStart() const { return verticalStart; }

private:
    UScrollView* scrollView = nullptr;
    int32 edgeWidth = 20;
    int32 horizontalStep = 0;
    int32 verticalStep = 0;
    int32 horizontalStart = -1;
    int32 verticalStart = -1;
};
