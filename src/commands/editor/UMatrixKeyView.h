#pragma once
#include "gui/layout/UMatrixView.h"

class CmLinkedList;
class GKeyCommand;

// The table of the key list: pressing a key that one of its records holds
// (compared in the compact form) selects that record's row and scrolls it
// into view; other keys work as in any table. Records are not owned.
// Main thread.
class UMatrixKeyView : public UMatrixView
{
    CM_CLASS(UMatrixKeyView, UMatrixView)

public:
    // Takes over the caller's references to the definition and the columns.
    UMatrixKeyView(const URect& frame, uint64 style, UMatrixDef* definition, UColumnList* columns,
                   int32 headerHeight, CmLinkedList* records);

    // Selects the row of the record that holds the key; false when none does.
    bool selectKey(const UKeyCode& key);
    bool onKeyDown(const UKeyCode& key) override;

private:
    CmLinkedList* records;
};
