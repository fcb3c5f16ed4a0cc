#pragma once
#include "core/CmObject.h"

class UDragPack;
class UDrawPort;
class UMatrixView;
class URect;
struct UKeyCode;

// The data source of a table view: it draws each cell and decides what a
// click, a key or a drop in a cell does; it may keep the row selection
// itself (view style 0x400000) and gives each row a text for type-ahead.
// The table view and its cell area own no table data. Every operation has a
// neutral default, so a definition overrides only what it needs. Rows count
// from 0; a column is its column number, not its place on screen. The view
// that shows the definition is remembered (not counted). Main thread.
class UMatrixDef : public CmObject
{
    CM_CLASS(UMatrixDef, CmObject)

public:
    UMatrixDef() = default;
    UMatrixDef(const UMatrixDef& other) = default;

    // Sets the view's row count (UMatrixView::setRowCount); true.
    virtual bool updateRowCount();
    // Draws a cell through a port clipped to it, its font and text colour
    // set; true.
    virtual bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row);
    // true: the definition drew the selected row's background itself.
    virtual bool drawSelection(UDrawPort& port, const URect& rowRect, int32 row);
    // A click (byKeyboard false; row -1 below the last row), Return or Enter
    // in a focus cell, or Tab and arrows leaving an in-place editor; true
    // when handled.
    virtual bool onCellAction(const URect& cell, int32 column, int32 row, bool byKeyboard);
    virtual bool isCellFocusable(int32 column, int32 row);
    virtual bool onCellFocus(int32 row, int32 column, bool byMouse);
    // The width of the text in the scheme's "list" font; 0 without a view.
    virtual int32 measureText(const char* text, bool bold);
    // After updateRowCount when the cell area is attached.
    virtual void prepare();
    virtual bool onRowSelected(int32 row);
    virtual bool onRowDeselected(int32 row);
    // The selection state with view style 0x400000; true.
    virtual bool isRowSelected(int32 row);
    // Keyboard navigation is about to select a row not yet selected.
    virtual void onKeySelect(int32 row);
    // A drag over a cell (-1, -1 beside the cells); false refuses it.
    virtual bool canDrop(UDragPack* pack, int32 column, int32 row);
    virtual void drop(UDragPack* pack, int32 column, int32 row);
    // First for every key of the cell area; true consumes it.
    virtual bool onKey(const UKeyCode& key);
    virtual bool onMouseOverCell(int32 column, int32 row);
    // The row's text for type-ahead; null leaves the row out.
    virtual const char* getCellText(int32 row);
    // A drawing pass: beginRows, nextRow once per row from row 0 up to the
    // last drawn one (also rows above the update area), endRows.
    virtual void beginRows();
    virtual void nextRow();
    virtual void endRows();
    virtual void setMatrixView(UMatrixView* view) { matrixView = view; }
    UMatrixView* getMatrixView() const { return matrixView; }

private:
    UMatrixView* matrixView = nullptr;
};
