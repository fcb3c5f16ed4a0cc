#include "editing/GEditFrame.h"

CmObject* GEditFrame::clone() const
{
    return nullptr;  // the frame of one unit
}
