#include "editing/UCrossHairCursor.h"

CmObject* UCrossHairCursor::clone() const
{
    return nullptr;  // shown in one viewer
}
