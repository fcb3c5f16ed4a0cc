#pragma once
#include "gui/values/UIntValue.h"

// The integer value that progress displays bind to: every setValue also
// gives the interface a chance to run (UProgressHook::processEvents,
// throttled), so a long operation on the main thread keeps its progress
// window alive. Made with the range 0 to 1; displays set their maximum.
class UProgressIntValue : public UIntValue
{
    CM_CLASS(UProgressIntValue, UIntValue)

public:
    UProgressIntValue() : UIntValue(0, 1) {}
    UProgressIntValue(const UProgressIntValue& other) = default;

    void setValue(int32 value) override;
};
