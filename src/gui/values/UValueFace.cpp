/*
 * Passes the calls of the IValue2 interface on to the UValue it was built for. It keeps no value
 * state of its own, so whatever is set through the face is seen at once by code that holds the
 * value itself, and the other way round.
 */
#include "gui/values/UValue.h"

// The owner is kept a second time under its own type so the forwarders need no cast. They use it
// unchecked, so it must not be null and must live as long as the face is called.
UValueFace::UValueFace(UValue* owner) : UObjectFace<IValue2>(owner), value(owner)
{
}

void UValueFace::getTextBuffer(char* buffer)
{
    value->getTextBuffer(buffer);
}

void UValueFace::setText(const char* text)
{
    value->setText(text);
}

int32 UValueFace::getIntValue()
{
    return value->getIntValue();
}

void UValueFace::edit(int32 newValue)
{
    value->edit(newValue);
}

int32 UValueFace::getIntMin()
{
    return value->getIntMin();
}

int32 UValueFace::getIntMax()
{
    return value->getIntMax();
}

void UValueFace::setPlugTarget(FUnknown* target, int32 tag)
{
    value->setPlugTarget(target, tag);
}

int32 UValueFace::getNumberType()
{
    return value->getNumberType();
}

int32 UValueFace::getTag()
{
    return value->getTag();
}

// The interface's name differs from the value's here: the call lands on enableChangesFlag, just as
// isEditing lands on isEditingFlag.
void UValueFace::enableChanges(bool state)
{
    value->enableChangesFlag(state);
}

void UValueFace::setEnabled(bool state)
{
    value->setEnabled(state);
}

bool UValueFace::isEnabled()
{
    return value->isEnabled();
}

void UValueFace::markEdit(bool begin)
{
    value->markEdit(begin);
}

bool UValueFace::isEditing()
{
    return value->isEditingFlag();
}

void UValueFace::copyText(char* dst, int32* size)
{
    value->copyText(dst, size);
}

void UValueFace::setTextNotify(const char* text, bool notify)
{
    value->setTextNotify(text, notify);
}

void UValueFace::setValueNotify(int32 newValue, bool notify)
{
    value->setValueNotify(newValue, notify);
}

void UValueFace::setIntMin(int32 newValue)
{
    value->setIntMin(newValue);
}

void UValueFace::setIntMax(int32 newValue)
{
    value->setIntMax(newValue);
}

float UValueFace::getFloatValue()
{
    return value->getFloatValue();
}

void UValueFace::setFloatValue(float newValue, bool notify)
{
    value->setFloatValue(newValue, notify);
}

float UValueFace::getFloatMin()
{
    return value->getFloatMin();
}

float UValueFace::getFloatMax()
{
    return value->getFloatMax();
}

void UValueFace::setFloatMin(float newValue)
{
    value->setFloatMin(newValue);
}

void UValueFace::setFloatMax(float newValue)
{
    value->setFloatMax(newValue);
}

float UValueFace::getNormalized()
{
    return value->getNormalized();
}

void UValueFace::setNormalizedNotify(float newValue, bool notify)
{
    value->setNormalizedNotify(newValue, notify);
}

FUnknown* UValueFace::getController()
{
    return value->getController();
}

bool UValueFace::resetToDefault()
{
    return value->resetToDefault();
}

void UValueFace::setDefaultFloat(float newValue)
{
    value->setDefaultFloat(newValue);
}

// Answers whether the value has a default at all. The caller may pass null to ask only that, and
// *out stays untouched when the answer is false.
bool UValueFace::getDefaultFloat(float* out)
{
    float result = 0.0f;
    if (!value->getDefaultFloat(result))
        return false;
    if (out)
        *out = result;
    return true;
}

bool UValueFace::getEditFlag(int32 which)
{
    return value->getEditFlag(which);
}

void UValueFace::setEditFlag(int32 which, bool state)
{
    value->setEditFlag(which, state);
}
