#pragma once
#include "archive/FAttributes.h"

// An attribute set holding one device node's parameter state, kept as the
// object of a preset. It adds nothing to FAttributes; its class name tells a
// device preset from other stored objects. A copy leaves out the entries
// marked as not to be copied (0x80). Main thread.
class FAttribPreset : public FAttributes
{
    CM_REGISTERED_CLASS(FAttribPreset, FAttributes)

public:
    FAttribPreset() = default;
    FAttribPreset(const FAttribPreset& other) = default;
};
