#pragma once
#include <vector>

#include "gui/controls/UControl.h"

// A view of cells in rows of one height and columns of one width, with a
// set of selected rows. Lists and tables derive from it and draw the cells.
// Main thread.
// TODO: the layout views add column and row headers, variable sizes,
// multiple selection by mouse and keys, and scrolling within a scroll view.
class UMatrixView : public UControl
{
    CM_CLASS(UMatrixView, UControl)

public:
    UMatrixView(const URect& frame, int32 style, UValue* value, int32 rowHeight);
    UMatrixView(const UMatrixView&) = delete;
    UMatrixView& operator=(const UMatrixView&) = delete;
    ~UMatrixView() override;

    virtual int32 getRowCount() const { return rowCount; }
    virtual int32 getColumnCount() const { return 1; }
    void setRowCount(int32 count);
    int32 getRowHeight() const { return rowHeight; }

    // The cell under a point of the view; false outside every cell.
    bool findCell(const UPoint& where, int32* column, int32* row) const;
    virtual void selectRow(int32 row);
    virtual void deselectRow(int32 row);
    bool isRowSelected(int32 row) const;
    // -1 when no row is selected.
    int32 getFirstSelectedRow() const;
    // The view is at least as tall as its rows; a cell is always in view.
    void showCell(int32 column, int32 row);
    // The rectangle of a row in the view's coordinates.
    URect getRowRect(int32 row) const;

private:
    int32 rowHeight;
    int32 rowCount = 0;
    std::vector<bool> selected;
};
