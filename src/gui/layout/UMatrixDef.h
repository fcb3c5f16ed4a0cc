#pragma once
#include "core/CmObject.h"

class UMatrixView;

// The data source of a table view: a subclass answers the cells of its rows
// and columns and acts when the user clicks one. The view that shows the
// definition is remembered (not counted). Main thread.
// TODO: drawing of cells and the mouse-over operation come with the matrix
// views.
class UMatrixDef : public CmObject
{
    CM_CLASS(UMatrixDef, CmObject)

public:
    UMatrixDef() = default;
    UMatrixDef(const UMatrixDef& other) = default;

    // The user clicked the cell; 0.
    virtual int32 onCellAction(int32 column, int32 row);
    virtual void setMatrixView(UMatrixView* view) { matrixView = view; }
    UMatrixView* getMatrixView() const { return matrixView; }

private:
    UMatrixView* matrixView = nullptr;
};
