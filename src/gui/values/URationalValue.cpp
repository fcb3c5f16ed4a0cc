#include "gui/values/URationalValue.h"

#include <cstdlib>
#include <cstring>
#include <numeric>

#include "gui/values/UValueCalculator.h"

CM_REGISTER_CLASS(URationalValue, UValue, 0);

namespace {

constexpr int64 kLargestDenominator = 0x7FFF;
constexpr int64 kLargestNumerator = 0x7FFF;
constexpr int64 kSmallestNumerator = -0x8000;

}  // namespace

URationalValue::URationalValue()
{
    setFlags(0x202);
}

CmObject* URationalValue::clone() const
{
    return new URationalValue(*this);
}

void URationalValue::normalizeRational(int32& n, int32& d) const
{
    int64 top = n;
    int64 bottom = d;
    if (bottom == 0)
        bottom = 1;
    if (top == 0) {
        top = 1;
    } else if (isPositiveOnly()) {
        if (bottom < 0)
            bottom = 1;
        else if (top < 0)
            top = 1;
    }
    // The packed form has room for a positive 15-bit denominator and a
    // signed 16-bit numerator: the sign moves up, a larger fraction is
    // reduced first and clamped only when that is not enough.
    if (bottom < 0) {
        top = -top;
        bottom = -bottom;
    }
    if (bottom > kLargestDenominator || top > kLargestNumerator || top < kSmallestNumerator) {
        const int64 divisor = std::gcd(top, bottom);
        if (divisor > 1) {
            top /= divisor;
            bottom /= divisor;
        }
        if (bottom > kLargestDenominator)
            bottom = kLargestDenominator;
        if (top > kLargestNumerator)
            top = kLargestNumerator;
        else if (top < kSmallestNumerator)
            top = kSmallestNumerator;
    }
    n = static_cast<int32>(top);
    d = static_cast<int32>(bottom);
}

void URationalValue::setRational(int32 n, int32 d)
{
    normalizeRational(n, d);
    if (n == numerator && d == denominator)
        return;
    numerator = n;
    denominator = d;
    changed(1);
}

void URationalValue::getRational(int32& n, int32& d) const
{
    n = numerator;
    d = denominator;
}

void URationalValue::editRational(int32 n, int32 d)
{
    setRational(n, d);
    notifyOwner();
}

void URationalValue::setNumerator(int32 n)
{
    setRational(n, denominator);
}

void URationalValue::setDenominator(int32 d)
{
    setRational(numerator, d);
}

int32 URationalValue::getNumerator() const
{
    return numerator;
}

int32 URationalValue::getDenominator() const
{
    return denominator;
}

int32 URationalValue::getValue() const
{
    return static_cast<int32>((static_cast<uint32>(numerator) << 16) | (static_cast<uint32>(denominator) & 0xFFFF));
}

void URationalValue::setValue(int32 value)
{
    // Fifteen bits of denominator, not sixteen.
    setRational(value >> 16, value & 0x7FFF);
}

void URationalValue::decrement()
{
    editRational(numerator - 1, denominator);
}

void URationalValue::increment()
{
    editRational(numerator + 1, denominator);
}

void URationalValue::editFrom(UValue* other)
{
    if (!other)
        return;
    if (other->isKindOf("URationalValue")) {
        const auto* rational = static_cast<URationalValue*>(other);
        editRational(rational->numerator, rational->denominator);
    } else {
        edit(other->getValue());
    }
}

void URationalValue::getText(FString& text) const
{
    const bool negative = (numerator < 0) != (denominator < 0);
    text.format("%s%lld/%lld", negative ? "-" : "", std::llabs(numerator), std::llabs(denominator));
}

void URationalValue::setText(const char* text)
{
    double top = 0.0;
    double bottom = 1.0;
    if (text) {
        top = UValueCalculator::readNumber(text);
        if (const char* slash = std::strchr(text, '/'))
            bottom = UValueCalculator::readNumber(slash + 1);
    }
    editRational(truncToInt(top), truncToInt(bottom));
}
