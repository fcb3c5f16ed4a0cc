#include "gui/values/UFloatValue.h"

#include <cmath>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "gui/values/UFormatedValue.h"
#include "gui/values/URationalValue.h"
#include "gui/values/UValueCalculator.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UFloatValue, UValue, 0);
CM_REGISTER_CLASS(UFloatDefValue, UFloatValue, 0);

// ---- faces ----

UFloatValueFace::UFloatValueFace(UFloatValue* owner) : UObjectFace<IFloatValue>(owner), value(owner)
{
}

void UFloatValueFace::setPrecision(int32 decimals)
{
    value->setPrecision(decimals);
}

int32 UFloatValueFace::getPrecision()
{
    return value->getPrecision();
}

UTransformTargetFace::UTransformTargetFace(UFloatTransformValue* owner)
    : UObjectFace<IValueTransformTarget>(owner), value(owner)
{
}

IValueTransform* UTransformTargetFace::getTransform()
{
    return value->getTransform();
}

void UTransformTargetFace::setTransform(IValueTransform* transform)
{
    value->setTransform(transform);
}

// ---- the float value ----

UFloatValue::UFloatValue(float low, float high) : value(low), min(low), max(high)
{
    setFlags(0x202);
}

UFloatValue::UFloatValue(const UFloatValue& other)
    : UValue(other), value(other.value), min(other.min), max(other.max), precision(other.precision)
{
}

CmObject* UFloatValue::clone() const
{
    return new UFloatValue(*this);
}

int32 UFloatValue::queryInterface(const uint8* iid, void** obj)
{
    return floatFace.answerQuery(iid, obj) ? 0 : UValue::queryInterface(iid, obj);
}

float UFloatValue::getFloat() const
{
    return value;
}

float UFloatValue::limitFloat(float x) const
{
    const float low = getFloatMin();
    const float high = getFloatMax();
    if (std::isnan(x) || x < low)
        x = low;
    return x > high ? high : x;
}

void UFloatValue::setFloat(float x)
{
    x = limitFloat(x);
    if (x == value)
        return;
    value = x;
    changed(1);
}

void UFloatValue::editFloat(float x)
{
    setFloat(x);
    notifyOwner();
}

bool UFloatValue::getFloatDefault(float&) const
{
    return false;
}

bool UFloatValue::setFloatDefault(float)
{
    return false;
}

void UFloatValue::setPrecision(int32 decimals)
{
    precision = decimals;
}

int32 UFloatValue::getPrecision() const
{
    return precision;
}

void UFloatValue::setValue(int32 newValue)
{
    setFloat(static_cast<float>(newValue));
}

int32 UFloatValue::getValue() const
{
    return truncToInt(value);
}

int32 UFloatValue::getMin() const
{
    return truncToInt(min);
}

void UFloatValue::setMin(int32 newMin)
{
    setFloatMin(static_cast<float>(newMin));
}

int32 UFloatValue::getMax() const
{
    return truncToInt(max);
}

void UFloatValue::setMax(int32 newMax)
{
    setFloatMax(static_cast<float>(newMax));
}

float UFloatValue::getNormalized() const
{
    if (max == min)
        return 0.0f;
    return (value - min) / (max - min);
}

void UFloatValue::setNormalized(float x)
{
    setFloat(min + (max - min) * x);
}

float UFloatValue::step() const
{
    if (precision == 1)
        return 0.1f;
    if (precision == 2 || precision < 0)
        return 0.01f;
    return 1.0f;
}

void UFloatValue::decrement()
{
    editFloat(value - step());
}

void UFloatValue::increment()
{
    editFloat(value + step());
}

void UFloatValue::editFrom(UValue* other)
{
    if (!other)
        return;
    if (other->isKindOf("UFloatValue")) {
        editFloat(static_cast<UFloatValue*>(other)->getFloat());
    } else if (other->isKindOf("URationalValue")) {
        const auto* rational = static_cast<URationalValue*>(other);
        const int32 denominator = rational->getDenominator();
        editFloat(denominator != 0 ? static_cast<float>(rational->getNumerator() / denominator) : 0.0f);
    } else {
        edit(other->getValue());
    }
}

bool UFloatValue::resetToDefault()
{
    float defaultValue = 0.0f;
    if (!getFloatDefault(defaultValue))
        return false;
    if (value == defaultValue)
        return true;
    const bool bracket = isNotifyOnEdit();
    if (bracket)
        beginEdit();
    editFloat(defaultValue);
    if (bracket)
        endEdit();
    return true;
}

bool UFloatValue::getDefault(int32& out) const
{
    float defaultValue = 0.0f;
    if (!getFloatDefault(defaultValue))
        return false;
    out = truncToInt(defaultValue);
    return true;
}

bool UFloatValue::setDefault(int32 newDefault)
{
    return setFloatDefault(static_cast<float>(newDefault));
}

void UFloatValue::getText(FString& text) const
{
    UFormatedValue::formatNumber(value, precision, text);
}

void UFloatValue::setText(const char* text)
{
    editFloat(static_cast<float>(UValueCalculator::apply(value, text, false)));
}

float UFloatValue::getFloatValue() const
{
    return getFloat();
}

void UFloatValue::setFloatValue(float x, bool notify)
{
    setFloat(x);
    if (notify)
        notifyOwner();
}

float UFloatValue::getFloatMin() const
{
    return min;
}

float UFloatValue::getFloatMax() const
{
    return max;
}

void UFloatValue::setFloatMin(float x)
{
    if (x == min || std::isnan(x))
        return;
    min = x;
    if (x > max)
        max = x;
    if (x > value)
        setFloat(x);
    else
        changed(1);
}

void UFloatValue::setFloatMax(float x)
{
    if (x == max || std::isnan(x))
        return;
    max = x;
    if (x < value)
        setFloat(x);
    else
        changed(1);
}

void UFloatValue::setDefaultFloat(float x)
{
    setFloatDefault(x);
}

bool UFloatValue::getDefaultFloat(float& x) const
{
    return getFloatDefault(x);
}

bool UFloatValue::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    stream->writeFloat(value);
    return archive.getError() == FArchive::kNoError;
}

bool UFloatValue::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    float read = 0.0f;
    if (!stream || !stream->readFloat(read)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    editFloat(read);
    return true;
}

bool UFloatValue::storeAttributes(FAttributes& attributes)
{
    attributes.setFloat("Value", value);
    return true;
}

bool UFloatValue::restoreAttributes(FAttributes& attributes)
{
    double stored = 0.0;
    if (attributes.getFloat("Value", stored))
        editFloat(static_cast<float>(stored));
    return true;
}

// ---- with a default ----

CmObject* UFloatDefValue::clone() const
{
    return new UFloatDefValue(*this);
}

bool UFloatDefValue::getFloatDefault(float& x) const
{
    x = defaultValue;
    return true;
}

bool UFloatDefValue::setFloatDefault(float x)
{
    defaultValue = x;
    return true;
}

// ---- with a transform ----

UFloatTransformValue::UFloatTransformValue(IValueTransform* newTransform) : UFloatDefValue(0.0f, 1.0f, 0.0f)
{
    setTransform(newTransform);
}

UFloatTransformValue::UFloatTransformValue(const UFloatTransformValue& other)
    : UFloatDefValue(other), transform(other.transform)
{
    // Each copy releases the transform when it dies, so each holds its own
    // reference on it.
    if (transform)
        transform->addRef();
}

UFloatTransformValue::~UFloatTransformValue()
{
    setTransform(nullptr);
}

CmObject* UFloatTransformValue::clone() const
{
    return new UFloatTransformValue(*this);
}

int32 UFloatTransformValue::queryInterface(const uint8* iid, void** obj)
{
    return targetFace.answerQuery(iid, obj) ? 0 : UFloatDefValue::queryInterface(iid, obj);
}

IValueTransform* UFloatTransformValue::getTransform() const
{
    return transform;
}

void UFloatTransformValue::setTransform(IValueTransform* newTransform)
{
    if (newTransform)
        newTransform->addRef();
    if (transform)
        transform->release();
    transform = newTransform;
    if (transform) {
        setFloatMin(transform->toPlain(0.0f));
        setFloatMax(transform->toPlain(1.0f));
    }
}

float UFloatTransformValue::getNormalized() const
{
    return transform ? transform->toNormalized(getFloat()) : UFloatDefValue::getNormalized();
}

void UFloatTransformValue::setNormalized(float x)
{
    if (transform)
        setFloat(transform->toPlain(x));
    else
        UFloatDefValue::setNormalized(x);
}
