#pragma once
#include "gui/values/UValue.h"

class UFloatValue;
class UFloatTransformValue;

// The IFloatValue face of a float value.
class UFloatValueFace final : public UObjectFace<IFloatValue>
{
public:
    explicit UFloatValueFace(UFloatValue* owner);
    void setPrecision(int32 decimals) override;
    int32 getPrecision() override;

private:
    UFloatValue* value;
};

// A float value kept within [min, max]; its text has `precision` decimals
// (4 by default; a negative precision shows two with trailing zeros
// dropped), and increment and decrement step by 0.1 (precision 1), 0.01
// (2 or negative) or 1. Its text input is the float calculator. The integer
// forms truncate toward zero. Reading it from an archive or from attributes
// is a user edit. Components reach the precision through IFloatValue.
// Main thread.
class UFloatValue : public UValue
{
    CM_REGISTERED_CLASS(UFloatValue, UValue)

public:
    UFloatValue() : UFloatValue(0.0f, 1.0f) {}
    // The value starts at min; flag word 0x202.
    UFloatValue(float min, float max);
    UFloatValue(const UFloatValue& other);

    // IFloatValue answers the float face; then as UValue.
    int32 queryInterface(const uint8* iid, void** obj) override;
    // The float as 32 bits; reading edits (a short read changes nothing).
    bool readArchive(FArchive& archive) override;
    bool writeArchive(FArchive& archive) override;
    // "Value" alone, as a float; restoring edits.
    bool storeAttributes(FAttributes& attributes) override;
    bool restoreAttributes(FAttributes& attributes) override;

    void setValue(int32 value) override;
    int32 getValue() const override;
    int32 getMin() const override;
    void setMin(int32 value) override;
    int32 getMax() const override;
    void setMax(int32 value) override;
    float getNormalized() const override;
    void setNormalized(float x) override;
    void decrement() override;
    void increment() override;
    // A float value's float, a rational's integer quotient, any other
    // value's integer.
    void editFrom(UValue* other) override;
    bool resetToDefault() override;
    bool getDefault(int32& value) const override;
    bool setDefault(int32 value) override;
    void getText(FString& text) const override;
    void setText(const char* text) override;
    float getFloatValue() const override;
    void setFloatValue(float x, bool notify) override;
    float getFloatMin() const override;
    float getFloatMax() const override;
    void setFloatMin(float x) override;
    void setFloatMax(float x) override;
    int32 getNumberType() const override { return kFloatNumber; }
    void setDefaultFloat(float x) override;
    bool getDefaultFloat(float& x) const override;

    virtual float getFloat() const;
    // Clamps; changed(1) when the value differs.
    virtual void setFloat(float x);
    // Clamped to [min, max]; NaN gives min.
    virtual float limitFloat(float x) const;
    // setFloat, then the owner hears update(this, 1).
    virtual void editFloat(float x);
    virtual bool getFloatDefault(float& x) const;
    virtual bool setFloatDefault(float x);
    virtual void setPrecision(int32 decimals);
    virtual int32 getPrecision() const;

    IFloatValue* getFloatFace() { return &floatFace; }

private:
    float step() const;

    float value;
    float min;
    float max;
    int32 precision = 4;
    UFloatValueFace floatFace{this};
};

// A float value with a default that resetToDefault goes back to. Main thread.
class UFloatDefValue : public UFloatValue
{
    CM_REGISTERED_CLASS(UFloatDefValue, UFloatValue)

public:
    UFloatDefValue() = default;
    UFloatDefValue(float min, float max, float defaultValue) : UFloatValue(min, max), defaultValue(defaultValue) {}
    UFloatDefValue(const UFloatDefValue& other) = default;

    bool getFloatDefault(float& x) const override;
    bool setFloatDefault(float x) override;

private:
    float defaultValue = 0.0f;
};

// The IValueTransformTarget face of a transform value.
class UTransformTargetFace final : public UObjectFace<IValueTransformTarget>
{
public:
    explicit UTransformTargetFace(UFloatTransformValue* owner);
    IValueTransform* getTransform() override;
    void setTransform(IValueTransform* transform) override;

private:
    UFloatTransformValue* value;
};

// A float value whose normalised position maps to its plain one through a
// component's IValueTransform (a logarithmic frequency, say); without one it
// is linear. The range becomes toPlain(0) to toPlain(1). It holds a
// reference on its transform, and so does each copy. Main thread.
class UFloatTransformValue : public UFloatDefValue
{
    CM_CLASS(UFloatTransformValue, UFloatDefValue)

public:
    // Range 0 to 1, default 0, then the transform.
    explicit UFloatTransformValue(IValueTransform* transform = nullptr);
    UFloatTransformValue(const UFloatTransformValue& other);
    ~UFloatTransformValue() override;

    // IValueTransformTarget and IFloatValue; then as UValue.
    int32 queryInterface(const uint8* iid, void** obj) override;
    float getNormalized() const override;
    void setNormalized(float x) override;

    // Lent, no reference added.
    virtual IValueTransform* getTransform() const;
    // Takes a reference on the new transform and gives back the old one.
    virtual void setTransform(IValueTransform* transform);

private:
    IValueTransform* transform = nullptr;
    UTransformTargetFace targetFace{this};
};
