#pragma once
#include "gui/layout/UMatrixView.h"

class GActionStackDef;

// The table of the edit history (its definition a GActionStackDef): a click
// or a drag moves the line between the actions to redo and those to undo,
// and so do the keys: Up and Down Arrow by one row, PgUp and PgDown by ten,
// Home above the first row (everything redone), End below the last
// (everything undone). Main thread.
class UStackView : public UMatrixView
{
    CM_CLASS(UStackView, UMatrixView)

public:
    // Takes over the caller's references to the definition and the columns.
    UStackView(const URect& frame, uint64 style, GActionStackDef* definition, UColumnList* columns,
               int32 headerHeight);

    GActionStackDef* getStackDef() const;
    // The line moved by the key; false for other keys.
    bool moveLineByKey(const UKeyCode& key);

    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
};
