/*
 * Adds selection by key press to the table, by searching the borrowed record list from the top and
 * using the index found as the row number.
 */
#include "commands/editor/UMatrixKeyView.h"

#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "containers/CmLinkedList.h"

UMatrixKeyView::UMatrixKeyView(const URect& frame, uint64 style, UMatrixDef* definition, UColumnList* columns,
                               int32 headerHeight, CmLinkedList* list)
    : UMatrixView(frame, style, definition, columns, headerHeight, 0), records(list)
{
}

CmObject* UMatrixKeyView::clone() const
{
    return nullptr;  // a table over a caller's list is not copied
}

bool UMatrixKeyView::selectKey(const UKeyCode& key)
{
    if (!records)
        return false;
    const int32 compact = keyCompact(key);
    for (int32 row = 0; row < records->getCount(); ++row) {
        // When several records hold the same key, the first one wins.
        if (static_cast<GKeyCommand*>(records->at(row))->getCompactKey() != compact)
            continue;
        deselectAll();
        showCell(0, row);
        selectRow(row);
        return true;
    }
    return false;
}

bool UMatrixKeyView::onKeyDown(const UKeyCode& key)
{
    // The base class sees the key only if no record holds it, so a listed arrow key selects its
    // row instead of moving.
    return selectKey(key) || UMatrixView::onKeyDown(key);
}
