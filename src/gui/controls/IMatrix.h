#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

// The component side of a table shown in the host's skin: it supplies and
// accepts the cell contents of each row, a column named by its column name.
// Every operation answers 0 for success; any other answer is a refusal.
// Texts handed back stay valid until the next call on the callback.
class IMatrixCallback : public FUnknown
{
public:
    virtual int32 getCellText(int32 row, const char* column, const char** text) = 0;
    virtual int32 setCellText(int32 row, const char* column, const char* text) = 0;
    virtual int32 getCellState(int32 row, const char* column, bool* state) = 0;
    virtual int32 setCellState(int32 row, const char* column, bool state) = 0;

    static const FUID iid;

protected:
    ~IMatrixCallback() = default;
};

// A host table value as components drive it: its row count, its selection
// and scrolling to a cell; the cells come from the callback. Rows count
// from 0; -1 stands for every row where an operation says so.
class IMatrix : public FUnknown
{
public:
    // The host queries the object for IMatrixCallback and keeps that; null
    // (or an object that is none) leaves the table without contents.
    virtual void setCallback(IMatrixCallback* callback) = 0;
    virtual void setRowCount(int32 count) = 0;
    virtual void redrawRow(int32 row) = 0;
    virtual void selectRow(int32 row) = 0;
    virtual void deselectRow(int32 row) = 0;
    virtual int32 getRowCount() = 0;
    virtual bool isRowSelected(int32 row) = 0;
    // The first selected row, -1 when none.
    virtual int32 getSelectedRow() = 0;
    // Scrolls the cell into view; an unknown column name means column 0.
    virtual void showCell(const char* column, int32 row) = 0;

    static const FUID iid;

protected:
    ~IMatrix() = default;
};
