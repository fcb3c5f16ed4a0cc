#pragma once
#include "core/FTypes.h"

// Decides what the modifier keys of a drag mean: whether they ask for a copy
// and whether they ask for the movement to keep to one axis. A drag package
// owns the callback it is given; without one it takes option as copy and
// command as the constraint. Modifier bits: 1 shift, 2 option, 4 command,
// 8 control. Main thread.
class IModifierCallback
{
public:
    virtual ~IModifierCallback() = default;
    virtual bool isCopy(int32 modifiers) = 0;
    virtual bool isConstrained(int32 modifiers) = 0;
};
