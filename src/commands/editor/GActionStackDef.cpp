/*
 * Presents two action stacks as one table and turns moves of a dividing line into undo and redo
 * calls. Mouse tracking and programmatic moves end in setPosition, which calls the processor once
 * for each row crossed; keys are passed to the UStackView. The position is kept here and not read
 * back from the stacks, so it matches them only while other code leaves the history alone.
 */
#include "commands/editor/GActionStackDef.h"

#include <algorithm>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "commands/editor/UStackView.h"
#include "containers/CmStack.h"
#include "core/CmString.h"
#include "frame/UController.h"
#include "gui/controls/UMouseTracking.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/layout/UMatrixClient.h"

namespace {

// Named colours of the rows and the line.
constexpr int kUndoableBack = 4;  // light grey
constexpr int kRedoableBack = 7;  // darker grey
constexpr int kLineColor = 18;    // blue
constexpr int32 kLineWidth = 2;
constexpr int32 kTextAlignment = 1;

}  // namespace

// With two actions to redo the position is 1, the last redo row; with none it is -1, above the
// first row.
GActionStackDef::GActionStackDef(GActionProcessor* owner, CmStack* undo, CmStack* redo)
    : position((redo ? redo->getCount() : 0) - 1), processor(owner), undoStack(undo), redoStack(redo)
{
}

CmObject* GActionStackDef::clone() const
{
    return new GActionStackDef(*this);
}

int32 GActionStackDef::countRows() const
{
    return (undoStack ? undoStack->getCount() : 0) + (redoStack ? redoStack->getCount() : 0);
}

GAction* GActionStackDef::actionAt(int32 row) const
{
    const int32 redoCount = redoStack ? redoStack->getCount() : 0;
    if (row < 0)
        return nullptr;
    // Index 0 is the top of a stack. With two redo actions, rows 0 and 1 read redo entries 1 and
    // 0, and row 2 reads undo entry 0.
    CmObject* object = row < redoCount ? redoStack->at(redoCount - row - 1)
                                       : (undoStack ? undoStack->at(row - redoCount) : nullptr);
    return object && object->isKindOf("GAction") ? static_cast<GAction*>(object) : nullptr;
}

void GActionStackDef::setPosition(int32 row)
{
    const int32 wanted = std::clamp(row, -1, countRows() - 1);
    if (wanted == position)
        return;
    const int32 old = position;
    position = wanted;
    // Moving down undoes, moving up redoes. From position 1 to 3, n starts at -2 and two undos
    // follow; back to 1 it starts at 2 and two redos follow.
    for (int32 n = old - wanted; n != 0 && processor;) {
        if (n < 0) {
            processor->undo();
            ++n;
        } else {
            processor->redo();
            --n;
        }
    }
    // One row more on either side is redrawn, because the line is painted half in the row above it
    // and half in the row below.
    if (UMatrixView* view = getMatrixView())
        for (int32 r = std::max(0, std::min(old, wanted) - 1); r <= std::max(old, wanted) + 1; ++r)
            if (r < view->getRowCount())
                view->redrawRow(r);
}

void GActionStackDef::moveTo(int32 row)
{
    UMatrixView* view = getMatrixView();
    if (view && view->getWindow())
        setPosition(row);
}

void GActionStackDef::trackTo(const UPoint& where)
{
    UMatrixView* view = getMatrixView();
    const int32 rows = view ? view->getRowCount() : 0;
    const int32 height = view ? view->getRowHeight() : 0;
    if (rows <= 0 || height <= 0)
        return;
    // Points above or below the rows are clamped to the first or last row.
    const int32 row = std::clamp(where.v / height, 0, rows - 1);
    URect cell;
    if (!view->getCellRect(0, row, cell))
        return;
    const int32 top = cell.top;
    const int32 nextTop = cell.top + height;
    // With a row height of 16 and row 1 starting at 16, a point at 20 is nearer the top and gives
    // position 0; a point at 28 gives 1. In the upper half of row 0 the result is -1.
    setPosition(where.v - top < nextTop - where.v ? row - 1 : row);
    view->showCell(0, std::clamp(row, 0, rows - 1));
}

void GActionStackDef::track()
{
    UMatrixView* view = getMatrixView();
    UMatrixClient* client = view ? view->getClient() : nullptr;
    if (!client)
        return;
    // The body runs at least once, so a short click moves the line even if the button is already
    // up.
    do {
        UPoint where = UMouseTracking::getGlobalMouse();
        client->globalToLocal(where);
        trackTo(where);
    } while (UMouseTracking::isButtonDown() && UController::updateModifiers());
}

bool GActionStackDef::drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row)
{
    GAction* action = actionAt(row);
    if (column >= 2 || !action)
        return false;
    port.setBrushColor(row > position ? kUndoableBack : kRedoableBack);
    port.fillRect(cell);
    if (column == 0) {
        port.drawString(action->getDescription(), cell, kTextAlignment, 0);
    } else {
        CmString details;
        if (action->describeAction(details))
            port.drawString(details.text(), cell, kTextAlignment, 0);
    }
    // Two cells share the line: the row at the position paints it at its bottom, the next row at
    // its top. At position -1 only row 0 paints it.
    int32 edge = -1;
    if (row == position)
        edge = cell.bottom - 1;
    else if (row == position + 1)
        edge = cell.top;
    if (edge >= 0) {
        UPen pen(kLineColor);
        pen.setWidth(kLineWidth);
        port.setPen(pen);
        port.moveTo(UPoint(cell.left, edge));
        port.lineTo(UPoint(cell.right, edge));
    }
    return true;
}

bool GActionStackDef::onCellAction(const URect&, int32, int32, bool byKeyboard)
{
    if (byKeyboard)
        return false;
    track();
    return true;
}

bool GActionStackDef::onKey(const UKeyCode& key)
{
    UMatrixView* view = getMatrixView();
    return view && view->isKindOf("UStackView") && static_cast<UStackView*>(view)->moveLineByKey(key);
}
