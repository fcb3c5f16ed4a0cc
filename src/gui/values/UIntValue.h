#pragma once
#include "gui/values/UValue.h"

// An integer value kept within its range [min, max]; its text is the number
// in decimal. Changing the range clamps the value. Main thread.
class UIntValue : public UValue
{
    CM_REGISTERED_CLASS(UIntValue, UValue)

public:
    UIntValue() : UIntValue(0, 1) {}
    // The value starts at min.
    UIntValue(int32 min, int32 max);
    UIntValue(const UIntValue& other) = default;

    void setValue(int32 value) override;
    int32 getValue() const override { return value; }
    int32 getMin() const override { return min; }
    void setMin(int32 value) override;
    int32 getMax() const override { return max; }
    void setMax(int32 value) override;
    float getNormalized() const override;
    void setNormalized(float x) override;
    void getText(FString& text) const override;
    // Decimal text; a text that holds no number leaves the value as it is.
    void setText(const char* text) override;

private:
    int32 value = 0;
    int32 min = 0;
    int32 max = 1;
};

// An integer value with a default that a reset goes back to. Main thread.
class UIntDefValue : public UIntValue
{
    CM_REGISTERED_CLASS(UIntDefValue, UIntValue)

public:
    UIntDefValue() = default;
    UIntDefValue(int32 min, int32 max, int32 defaultValue) : UIntValue(min, max), defaultValue(defaultValue) {}
    UIntDefValue(const UIntDefValue& other) = default;

    virtual bool getDefault(int32& value) const
    {
        value = defaultValue;
        return true;
    }
    virtual bool setDefault(int32 value)
    {
        defaultValue = value;
        return true;
    }

private:
    int32 defaultValue = 0;
};
