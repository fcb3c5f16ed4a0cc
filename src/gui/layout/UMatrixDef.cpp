#include "gui/layout/UMatrixDef.h"

CmObject* UMatrixDef::clone() const
{
    return new UMatrixDef(*this);
}

int32 UMatrixDef::onCellAction(int32, int32)
{
    return 0;
}
