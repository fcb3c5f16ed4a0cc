#include "gui/layout/UMatrixView.h"

CmObject* UMatrixView::clone() const
{
    return nullptr;
}

UMatrixView::UMatrixView(const URect& frame, int32 style, UValue* value, int32 height)
    : UControl(frame, style, value), rowHeight(height > 0 ? height : 1)
{
}

UMatrixView::~UMatrixView() = default;

void UMatrixView::setRowCount(int32 count)
{
    rowCount = count > 0 ? count : 0;
    selected.assign(size_t(rowCount), false);
}

bool UMatrixView::findCell(const UPoint& where, int32* column, int32* row) const
{
    if (where.h < 0 || where.v < 0 || where.h >= getWidth())
        return false;
    const int32 index = where.v / rowHeight;
    if (index >= getRowCount())
        return false;
    if (column)
        *column = 0;
    if (row)
        *row = index;
    return true;
}

void UMatrixView::selectRow(int32 row)
{
    if (row < 0 || row >= int32(selected.size()) || selected[size_t(row)])
        return;
    selected[size_t(row)] = true;
    invalidate(getRowRect(row));
}

void UMatrixView::deselectRow(int32 row)
{
    if (row < 0 || row >= int32(selected.size()) || !selected[size_t(row)])
        return;
    selected[size_t(row)] = false;
    invalidate(getRowRect(row));
}

bool UMatrixView::isRowSelected(int32 row) const
{
    return row >= 0 && row < int32(selected.size()) && selected[size_t(row)];
}

int32 UMatrixView::getFirstSelectedRow() const
{
    for (size_t i = 0; i < selected.size(); ++i)
        if (selected[i])
            return int32(i);
    return -1;
}

void UMatrixView::showCell(int32, int32) {}

URect UMatrixView::getRowRect(int32 row) const
{
    return URect(0, row * rowHeight, getWidth(), (row + 1) * rowHeight);
}
