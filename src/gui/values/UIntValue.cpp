/*
 * Holds an integer with its range and announces changes of either through changed(1). After
 * construction the value is written only by setValue, which limits it first, and setters that
 * change nothing stay silent.
 */
#include "gui/values/UIntValue.h"

#include <cmath>

#include "gui/values/UValueCalculator.h"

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
    if (max < newMin)
        max = newMin;
    // Either branch announces once. Range 0 to 10 with value 5 and a new minimum of 20 becomes 20
    // to 20 with value 20.
    if (value < newMin)
        setValue(newMin);
    else
        changed(1);
}

void UIntValue::setMax(int32 newMax)
{
    if (newMax == max)
        return;
    max = newMax;
    if (newMax < value)
        setValue(newMax);
    else
        changed(1);
}

float UIntValue::getNormalized() const
{
    // A range of one number has no span to divide by.
    if (max == min)
        return 0.0f;
    return static_cast<float>((static_cast<double>(value) - min) / (static_cast<double>(max) - min));
}

void UIntValue::setNormalized(float x)
{
    // The span is taken in double because a full int32 range does not fit int32. With 0 to 10, x =
    // 0.26 gives 2.6 + 0.5, cut to 3.
    const double span = static_cast<double>(max) - static_cast<double>(min);
    setValue(truncToInt(static_cast<double>(min) + std::trunc(span * static_cast<double>(x) + 0.5)));
}

void UIntValue::getText(FString& text) const
{
    text.format("%d", static_cast<int>(value));
}

void UIntValue::setText(const char* text)
{
    edit(truncToInt(UValueCalculator::apply(value, text, true)));
}

CmObject* UIntDefValue::clone() const
{
    return new UIntDefValue(*this);
}

bool UIntDefValue::getDefault(int32& out) const
{
    out = defaultValue;
    return true;
}

bool UIntDefValue::setDefault(int32 newDefault)
{
    defaultValue = newDefault;
    return true;
}
