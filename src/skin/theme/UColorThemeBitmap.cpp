#include "skin/theme/UColorThemeBitmap.h"

UColorThemeBitmap::UColorThemeBitmap(UBitmap* from, const char* groupName)
    : UDelegatedBitmap(from), group(groupName ? groupName : "")
{
}

CmObject* UColorThemeBitmap::clone() const
{
    return new UColorThemeBitmap(*this);
}
