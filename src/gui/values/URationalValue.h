#pragma once
#include "gui/values/UValue.h"

// A fraction (a time signature, a note value): numerator and denominator,
// 1/1 by default. Its integer form packs numerator << 16 | denominator, so
// the fraction is kept within that form: the denominator positive and at
// most 32767 (a minus sign moves to the numerator), the numerator within 16
// signed bits; a fraction beyond is reduced, then clamped. A zero part
// becomes 1; with positive-only, a negative part becomes 1. Its text is
// "3/4" or "-3/4"; the text input reads a fraction or a whole number. It has
// no range of its own (getMin 0, getMax 100). Main thread.
class URationalValue : public UValue
{
    CM_REGISTERED_CLASS(URationalValue, UValue)

public:
    URationalValue();
    URationalValue(const URationalValue& other) = default;

    void setValue(int32 value) override;
    int32 getValue() const override;
    int32 getMin() const override { return 0; }
    void setMin(int32) override {}
    int32 getMax() const override { return 100; }
    void setMax(int32) override {}
    void decrement() override;
    void increment() override;
    void editFrom(UValue* other) override;
    void getText(FString& text) const override;
    void setText(const char* text) override;

    virtual void setNumerator(int32 numerator);
    virtual void setDenominator(int32 denominator);
    virtual int32 getNumerator() const;
    virtual int32 getDenominator() const;
    // Normalises; changed(1) when the pair differs from the stored one.
    virtual void setRational(int32 numerator, int32 denominator);
    virtual void getRational(int32& numerator, int32& denominator) const;
    // setRational, then the owner hears update(this, 1).
    virtual void editRational(int32 numerator, int32 denominator);
    virtual void normalizeRational(int32& numerator, int32& denominator) const;

    void setPositiveOnly(bool state) { positiveOnly = state ? 1 : 0; }
    bool isPositiveOnly() const { return (positiveOnly & 1) != 0; }

private:
    int32 numerator = 1;
    int32 denominator = 1;
    uint8 positiveOnly = 0;
};
