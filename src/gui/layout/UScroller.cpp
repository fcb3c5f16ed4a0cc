/*
 * Moves the scroll view around a dragged-over view when the mouse comes close to an edge.
 * computeStep looks up the parents for that scroll view and stores one step per axis; scroll then
 * adds the stored steps to the scroll values, so it relies on a computeStep for the current mouse
 * position. The start values are set by the first scroll that moves an axis, and computeStep
 * leaves them alone, so they last until reset.
 */
#include "gui/layout/UScroller.h"

#include "core/FDependencies.h"
#include "gui/layout/UScrollView.h"
#include "gui/values/UValue.h"

CmObject* UScroller::clone() const
{
    return new UScroller(*this);
}

UScroller::UScroller(int32 width) : edgeWidth(width) {}

void UScroller::reset()
{
    scrollView = nullptr;
    horizontalStep = verticalStep = 0;
    horizontalStart = verticalStart = -1;
}

namespace {

// The step of one axis: the overrun of the zone around the mouse beyond
// the visible edges, as a change of the value (limited to its range).
int32 axisStep(const UValue* value, int32 unit, int32 zoneNear, int32 zoneFar, int32 visibleNear, int32 visibleFar)
{
    if (!value)
        return 0;
    int32 overrun = 0;
    // If the visible area is narrower than the zone, both edges can overrun; the near one then
    // wins.
    if (zoneNear < visibleNear)
        overrun = zoneNear - visibleNear;
    else if (zoneFar > visibleFar)
        overrun = zoneFar - visibleFar;
    if (overrun == 0)
        return 0;
    const int32 current = value->getValue();
    int32 target = (unit > 0 ? current * unit : current) + overrun;
    // Rounds to the nearest unit. With unit 16 and value 5, an overrun of -12 gives 68, then 76 /
    // 16 = 4, a step of -1; an overrun of 7 still gives 5, so no step.
    if (unit > 0)
        target = (target + unit / 2) / unit;
    // Limiting comes before the subtraction, so a value already at its end yields 0 and
    // computeStep can report that nothing moves.
    return value->limit(target) - current;
}

}  // namespace

bool UScroller::computeStep(UView* view)
{
    horizontalStep = verticalStep = 0;
    scrollView = nullptr;
    if (!view)
        return false;
    // A table or tree view is a scroll view too: the kind, not the class.
    UView* found = view->getParent();
    while (found && !found->isKindOf("UScrollView"))
        found = found->getParent();
    if (!found)
        return false;
    scrollView = static_cast<UScrollView*>(found);
    URect visible;
    view->getVisibleRect(visible);
    UPoint mouse;
    view->getMousePosition(mouse);
    const URect zone(mouse.h - edgeWidth, mouse.v - edgeWidth, mouse.h + edgeWidth, mouse.v + edgeWidth);
    verticalStep = axisStep(scrollView->getVerticalScrollValue(), scrollView->getVerticalUnit(), zone.top,
                            zone.bottom, visible.top, visible.bottom);
    horizontalStep = axisStep(scrollView->getHorizontalScrollValue(), scrollView->getHorizontalUnit(), zone.left,
                              zone.right, visible.left, visible.right);
    return horizontalStep != 0 || verticalStep != 0;
}

void UScroller::scroll()
{
    if (!scrollView)
        return;
    if (UValue* value = scrollView->getHorizontalScrollValue(); value && horizontalStep != 0)
    {
        // -1 stands for not yet recorded.
        if (horizontalStart == -1)
            horizontalStart = value->getValue();
        value->edit(value->getValue() + horizontalStep);
    }
    if (UValue* value = scrollView->getVerticalScrollValue(); value && verticalStep != 0)
    {
        if (verticalStart == -1)
            verticalStart = value->getValue();
        value->edit(value->getValue() + verticalStep);
    }
    FDependencies::instance()->deliverDeferredChanges();
}
