#pragma once
#include "core/FUID.h"

// The class identifiers under which components ask the host-class table for
// a new value: each provider makes the value with one reference, for the
// component, and answers its IValue2 face.
struct UValueClasses
{
    static const FUID switchValue;          // a UValue
    static const FUID intDefValue;          // UIntDefValue(0, 1, 0), discrete
    static const FUID floatDefValue;        // UFloatDefValue(0, 1, 0)
    static const FUID stringValue;          // an empty UStringValue
    static const FUID stringListValue;      // an empty UStringListValue
    static const FUID floatTransformValue;  // a UFloatTransformValue without transform
};
