/*
 * Lays out one framed cell per named colour in two rows and turns a click into an index by
 * dividing the position by the cell width. The cells only display, since the array edits its own
 * value.
 */
#include "gui/dialogs/UColorCellArray.h"

#include "gui/dialogs/UColorCell.h"
#include "gui/graphics/UColor.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UValue.h"

UColorCellArray::UColorCellArray(const URect& frame, UValue* value) : UControl(frame, nullptr, value)
{
    // A width of 330 gives 660 / 33 = 20 pixels per cell.
    cellWidth = (2 * getWidth()) / UColor::kNamedColorCount;
    const int32 rowHeight = frame.getHeight() / 2;
    URect slot(getBounds().left, getBounds().top, getBounds().left + cellWidth, getBounds().top + rowHeight);
    for (int32 i = 0; i < UColor::kNamedColorCount; ++i)
    {
        auto* holder = new UFrame(slot, UFrame::kGroupFrame, nullptr);
        addSubView(holder);
        slot.offset(slot.getWidth(), 0);
        auto* cell = new UColorCell(URect(0, 0, cellWidth - 5, rowHeight - 5), UColor(int(i)), 0, 0);
        holder->addSubView(cell);
        if (i == kTopRowCount - 1)
        {
            // After index 15 the slot returns to the left edge and moves down one row.
            slot = URect(0, slot.top, cellWidth, slot.bottom);
            slot.offset(0, rowHeight);
        }
    }
}

UColorCellArray::~UColorCellArray() = default;

CmObject* UColorCellArray::clone() const
{
    auto* copy = new UColorCellArray(getFrame(), getValue());
    copy->name = name;
    copy->toolTip = toolTip;
    return copy;
}

int32 UColorCellArray::indexAt(const UPoint& where) const
{
    // Too narrow for a cell: nothing to divide by.
    if (cellWidth <= 0)
        return -1;
    // With 20 pixel cells and a height of 40, the point (45, 25) gives 16 + 2 = 18. A point
    // exactly at half height counts as the top row.
    return (where.v > getHeight() / 2 ? kTopRowCount : 0) + where.h / cellWidth;
}

bool UColorCellArray::onMouseDown(const UPoint& where)
{
    const int32 index = indexAt(where);
    if (index >= 0)
        getValue()->edit(index);
    return true;
}
