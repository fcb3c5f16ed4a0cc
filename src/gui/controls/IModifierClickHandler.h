#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

class IValue;

// Implemented by a value's owner (a component behind a plug-in value, for
// example) that wants to hear of every modified click on a switch bound to
// that value. The answer is ignored.
class IModifierClickHandler : public FUnknown
{
public:
    virtual int32 onModifierClick(IValue* value, int32 keyModifiers) = 0;

    static const FUID iid;

protected:
    ~IModifierClickHandler() = default;
};
