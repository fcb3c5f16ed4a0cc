#pragma once
#include "gui/values/UValue.h"

// An integer value kept within its range [min, max] by limit. Its text is
// the number in decimal; its text input is the calculator of
// UValueCalculator. Raising the minimum above the maximum raises the
// maximum too; lowering the maximum below the minimum leaves the minimum,
// and limit then yields the maximum. Main thread.
class UIntValue : public UValue
{
    CM_REGISTERED_CLASS(UIntValue, UValue)

public:
    UIntValue() : UIntValue(0, 1) {}
    // The value starts at min; flag word 0x202 (a range).
    UIntValue(int32 min, int32 max);
    UIntValue(const UIntValue& other) = default;

    void setValue(int32 value) override;
    int32 getValue() const override { return value; }
    int32 getMin() const override { return min; }
    void setMin(int32 value) override;
    int32 getMax() const override { return max; }
    void setMax(int32 value) override;
    float getNormalized() const override;
    // Rounded to the nearest step.
    void setNormalized(float x) override;
    void getText(FString& text) const override;
    void setText(const char* text) override;
    int32 getNumberType() const override { return kIntNumber; }

private:
    int32 value = 0;
    int32 min = 0;
    int32 max = 1;
};

// An integer value with a default that resetToDefault goes back to; the
// default is neither limited nor announced. Main thread.
class UIntDefValue : public UIntValue
{
    CM_REGISTERED_CLASS(UIntDefValue, UIntValue)

public:
    UIntDefValue() = default;
    UIntDefValue(int32 min, int32 max, int32 defaultValue) : UIntValue(min, max), defaultValue(defaultValue) {}
    UIntDefValue(const UIntDefValue& other) = default;

    bool getDefault(int32& value) const override;
    bool setDefault(int32 value) override;

private:
    int32 defaultValue = 0;
};
