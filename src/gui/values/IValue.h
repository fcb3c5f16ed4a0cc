#pragma once
#include "core/FUID.h"
#include "core/FUnknown.h"

class UValue;

// The face of a value that components see.
// TODO: the values issue adds the value operations of the face.
class IValue : public FUnknown
{
public:
    static const FUID iid;

protected:
    ~IValue() = default;
};

// The component-facing face of a value (with a reference), or null.
// TODO: the values issue gives values their face; until then none has one.
IValue* toIValue(UValue* value);
