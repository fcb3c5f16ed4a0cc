#pragma once
#include "gui/values/UIntValue.h"

// The undo limit as a value: its maximum stands for "unlimited". At the
// maximum the text is the infinity sign (the single byte 0xB0 of the
// framework's Mac Roman text); a text that does not begin with a digit
// selects the maximum, any other is read as UIntValue reads it. Main thread.
class GMaxUndoValue : public UIntValue
{
    CM_REGISTERED_CLASS(GMaxUndoValue, UIntValue)

public:
    // The infinity sign in the framework's text encoding.
    static constexpr char kInfinitySign = '\xB0';

    GMaxUndoValue() = default;
    GMaxUndoValue(int32 min, int32 max) : UIntValue(min, max) {}
    GMaxUndoValue(const GMaxUndoValue& other) = default;

    void getText(FString& text) const override;
    void setText(const char* text) override;
};
