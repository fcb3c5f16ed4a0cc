#include "editing/PToolActionDef.h"

#include "editing/GEditModifiers.h"

CmObject* PToolActionDef::clone() const
{
    return new PToolActionDef(*this);
}

bool PToolActionDef::drawCell(UDrawPort&, const URect&, int32, int32)
{
    return false;
}

FString PToolActionDef::getModifierDisplayText(int32)
{
    return FString();
}
