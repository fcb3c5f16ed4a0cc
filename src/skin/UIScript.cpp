#include "skin/UIScript.h"

CmObject* UIScript::clone() const
{
    return new UIScript(*this);
}
