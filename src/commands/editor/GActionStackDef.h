#pragma once
#include "gui/layout/UMatrixDef.h"

class CmStack;
class GAction;
class GActionProcessor;
class UPoint;

// The rows of the edit history: the redo stack's actions above the undo
// stack's, newest at the top (row 0 the redo stack's bottom, the last row
// the oldest action done), and a line below the row at the position: the
// actions above it can be redone, those below undone. Moving the line
// undoes or redoes actions at once until the stacks match it. Column 0
// shows an action's description, column 1 its details. Main thread.
class GActionStackDef : public UMatrixDef
{
    CM_CLASS(GActionStackDef, UMatrixDef)

public:
    // The line starts between the next action to redo and the last done.
    GActionStackDef(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack);
    GActionStackDef(const GActionStackDef& other) = default;

    GAction* actionAt(int32 row) const;
    int32 countRows() const;
    int32 getPosition() const { return position; }
    // Clamped to -1 (above the first row) .. the last row; the processor
    // undoes or redoes the difference and the rows between redraw.
    void setPosition(int32 row);
    // setPosition, while the table is in a window.
    void moveTo(int32 row);
    // Follows the mouse while a button is held: the line snaps to the row
    // edge nearest to it.
    void track();
    // One step of that: the line to the edge nearest to the point (in the
    // table's cell area).
    void trackTo(const UPoint& where);

    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override;
    // A click in the table moves the line.
    bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard) override;
    // The table's keys move the line (see UStackView).
    bool onKey(const UKeyCode& key) override;

private:
    int32 position;
    GActionProcessor* processor;
    CmStack* undoStack;
    CmStack* redoStack;
};
