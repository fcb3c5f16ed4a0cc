#pragma once
#include "gui/controls/UControl.h"

// Shows the 33 named colours as two rows of colour cells (0 to 15 on top,
// 16 to 32 below) and, on a click, edits its integer value with the index
// of the named colour under the mouse. The cell width is 2/33 of the
// array's width, so the 17-cell bottom row may reach beyond the right edge
// and is clipped there. An array narrower than 17 pixels has no cells to
// hit and ignores clicks. Main thread.
class UColorCellArray : public UControl
{
    CM_CLASS(UColorCellArray, UControl)

public:
    UColorCellArray(const URect& frame, UValue* value);
    UColorCellArray(const UColorCellArray&) = delete;
    UColorCellArray& operator=(const UColorCellArray&) = delete;
    ~UColorCellArray() override;

    int32 getCellWidth() const { return cellWidth; }
    // The named colour index at a point in the array's coordinates; -1 when
    // the array is too narrow for cells.
    int32 indexAt(const UPoint& where) const;

    bool onMouseDown(const UPoint& where) override;
    bool isEditable() const override { return false; }

    static constexpr int32 kTopRowCount = 16;

private:
    int32 cellWidth = 0;
};
