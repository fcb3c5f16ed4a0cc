#pragma once
#include <cstddef>

#include "core/FTypes.h"

class URect;
class UView;

// The layout record of the container views: a container takes it as its
// second base and passes itself to every operation. From the margins, the
// spacings, a cell size and the style bits it stacks the sub-views in a row
// or a column, flows them into further columns or rows (wrap), divides the
// container among them (distribute) or gives the k-th children of nested
// row/columns one extent (table); then it fits the container to its content
// or hides the children that run past its edge ("clip"). It never adds,
// removes or reorders sub-views. Every sum saturates at the 32-bit range, so
// a "*" spacing (kUnlimited) or a huge frame cannot overflow. Main thread.
class UViewLayouter
{
public:
    static constexpr int32 kRow = 0x001;
    static constexpr int32 kColumn = 0x002;
    static constexpr int32 kNoAutoSize = 0x008;
    static constexpr int32 kWrap = 0x010;
    static constexpr int32 kClip = 0x020;
    static constexpr int32 kClipFirst = 0x040;
    static constexpr int32 kEqualSize = 0x100;
    static constexpr int32 kDistribute = 0x200;
    static constexpr int32 kTable = 0x400;
    // The skin's "*" in a spacing list.
    static constexpr int32 kUnlimited = 0x7FFFFFFF;

    explicit UViewLayouter(int32 style = 0);

    void setStyle(int32 newStyle) { style = newStyle; }
    int32 getStyle() const { return style; }
    // These only store; the containers' setters of the same names lay out.
    void setMargins(int32 newHMargin, int32 newVMargin, int32 newHSpacing, int32 newVSpacing);
    void setUniformMargins(int32 h, int32 v);

    void layout(UView* container);
    // From the container's size-change handling, with its former bounds.
    void sizeChanged(UView* container, const URect& oldBounds);
    // The container's size-to-content: fitWrapped in wrap mode, else the
    // frame's right and bottom edges the extra amounts plus the margins
    // beyond the sub-views' largest edges (a negative amount leaves its
    // axis alone).
    void sizeToContent(UView* container, int32 extraH, int32 extraV);

    void layoutWrapped(UView* container);
    void layoutTable(UView* container);
    void hideOverflow(UView* container);
    void fitWrapped(UView* container);

    bool isRow() const { return (style & kRow) != 0; }

    int32 hMargin = 0;
    int32 vMargin = 0;
    int32 hSpacing = 0;
    int32 vSpacing = 0;
    // The step of one child along the stacking axis; -1: each child's own.
    int32 cellSize = -1;
    int32 style = 0;
    // While set, layout, hideOverflow, layoutWrapped and fitWrapped do
    // nothing; the owner writes it around a batch of changes.
    bool suspended = false;

private:
    // Each over the container's sub-views, given in list order.
    void layoutDistributed(UView* container, UView* const* views, size_t count);
    void layoutStacked(UView* container, UView* const* views, size_t count);
    // Sets the container's frame through its parent, with the sub-views'
    // attach modes suspended when asked.
    static void placeContainer(UView* container, const URect& frame, bool holdSubViews);
};
