#pragma once
#include "gui/views/UView.h"

// A grid of equal cells numbered from 0, along the rows first or down the
// columns first.
class USubRects
{
public:
    USubRects(int16 lineLength, int16 cellCount, int16 cellWidth, int16 cellHeight, int32 columnOrder);
    virtual ~USubRects();
    USubRects(const USubRects&) = default;
    USubRects& operator=(const USubRects&) = default;

    // The cell's rectangle. A line length below 1 counts as 1 (one cell per
    // line) rather than dividing by nothing.
    virtual void getSubRect(URect& rect, int16 index) const;
    // The union of (0, 0, 0, 0) and every cell.
    virtual void getBounds(URect& rect) const;

    int16 getCellCount() const { return cellCount; }

protected:
    int16 lineLength = 0;
    int16 cellCount = 0;
    int16 cellWidth = 0;
    int16 cellHeight = 0;
    int32 columnOrder = 0;
};

// A palette of cells that pops up under the mouse: while the button is
// held the cell under the pointer is highlighted, and the one under it at
// release is the choice; opened by a click, it stays up until the next
// press, which chooses. A subclass paints one cell at a time. Main thread.
class USubRectView : public UView, public USubRects
{
public:
    // The class tests of CM_CLASS; the copy is the subclass's to make.
    const char* getClassName() const override { return "USubRectView"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override = 0;

    USubRectView(int16 lineLength, int16 cellCount, int16 cellWidth, int16 cellHeight, int32 columnOrder);
    USubRectView(const USubRectView&) = delete;
    USubRectView& operator=(const USubRectView&) = delete;
    ~USubRectView() override;

    // Paints one cell, highlighted or not; index -1 paints nothing.
    virtual void drawSubRect(int16 index, bool highlighted) = 0;
    bool draw(const URect& updateRect) override;

    // The first cell containing the local point, or -1.
    int16 findSubRect(const UPoint& point) const;
    // Pops the palette up at the global point (moved inside the desktop),
    // tracks the mouse until its buttons change and answers the cell under
    // the pointer then, or -1. The release of a click that opened it is no
    // change: the palette stays up for the next press.
    static int16 trackPopup(USubRectView* view, const UPoint& point);
};
