#include "gui/values/UIntValue.h"

CM_REGISTER_CLASS(UIntValue, UValue, 0);
CM_REGISTER_CLASS(UIntDefValue, UIntValue, 0);

UIntValue::UIntValue(int32 low, int32 high) : value(low), min(low), max(high)
{
    setFlags(0x202);
}

CmObject* UIntValue::clone() const
{
    return new UIntValue(*this);
}

CmObject* UIntDefValue::clone() const
{
    return new UIntDefValue(*this);
}

void UIntValue::setValue(int32 newValue)
{
    newValue = limit(newValue);
    if (newValue == value)
        return;
    value = newValue;
    changed(1);
}

void UIntValue::setMin(int32 newMin)
{
    if (newMin == min)
        return;
    min = newMin;
    value = limit(value);
    changed(1);
}

void UIntValue::setMax(int32 newMax)
{
    if (newMax == max)
        return;
    max = newMax;
    value = limit(value);
    changed(1);
}

float UIntValue::getNormalized() const
{
    if (max == min)
        return 0.0f;
    return static_cast<float>((static_cast<double>(value) - min) / (static_cast<double>(max) - min));
}

void UIntValue::setNormalized(float x)
{
    const double span = static_cast<double>(max) - static_cast<double>(min);
    setValue(static_cast<int32>(static_cast<double>(min) + static_cast<double>(static_cast<int64>(span * x))));
}

void UIntValue::getText(FString& text) const
{
    text.format("%d", static_cast<int>(value));
}

void UIntValue::setText(const char* text)
{
    int32 number = 0;
    if (text && FString(text).getNumber(number))
        setValue(number);
}
