#include "gui/values/UValue.h"

#include <cstring>

#include "core/FDependencies.h"
#include "frame/UTranslatableString.h"

CM_REGISTER_CLASS(UValue, CmObject, 0);

namespace {
UTranslatableString kTextOn("On");
UTranslatableString kTextOff("Off");
}  // namespace

UValue::UValue(const UValue& other) : CmObject(other), flags(other.flags), tag(other.tag), owner(other.owner)
{
    if ((flags & kOwned) != 0 && owner)
        owner->addRef();
}

UValue::~UValue()
{
    if ((flags & kOwned) != 0 && owner)
        owner->release();
    // TODO: the values layer tells the dependents update(value, 2) and drops
    // queued changes of the value here.
}

CmObject* UValue::clone() const
{
    return new UValue(*this);
}

void UValue::setValue(int32 value)
{
    const uint32 old = flags;
    flags = value != 0 ? (flags | kState) : (flags & ~kState);
    if (flags != old)
        changed(1);
}

int32 UValue::getValue() const
{
    return (flags & kState) != 0 ? 1 : 0;
}

int32 UValue::limit(int32 value) const
{
    const int32 low = getMin();
    const int32 high = getMax();
    if (value < low)
        return low;
    return value > high ? high : value;
}

float UValue::getNormalized() const
{
    const int32 low = getMin();
    const int32 high = getMax();
    if (high == low)
        return 0.0f;
    return static_cast<float>(static_cast<double>(getValue() - low) / static_cast<double>(high - low));
}

void UValue::setNormalized(float x)
{
    const int32 low = getMin();
    const double span = static_cast<double>(getMax()) - static_cast<double>(low);
    setValue(low + static_cast<int32>(span * static_cast<double>(x)));
}

void UValue::setEnabled(bool state)
{
    const uint32 old = flags;
    flags = state ? (flags | kEnabled) : (flags & ~kEnabled);
    if (flags != old)
        changed(1);
}

void UValue::enableChanges(bool state)
{
    flags = state ? (flags & ~kChangesOff) : (flags | kChangesOff);
}

void UValue::setImmediate(bool state)
{
    flags = state ? (flags | kImmediate) : (flags & ~kImmediate);
}

void UValue::getText(FString& text) const
{
    text = getValue() != 0 ? kTextOn.getText() : kTextOff.getText();
}

void UValue::setText(const char* text)
{
    setValue(text && std::strcmp(text, kTextOn.getText()) == 0 ? 1 : 0);
}

void UValue::changed(int32 message)
{
    if ((flags & kChangesOff) != 0)
        return;
    if ((flags & kImmediate) != 0)
        CmObject::changed(message);
    else
        CmObject::deferChanged(message);
}

bool UValue::setController(CmObject* newOwner, int32 newTag, bool owned)
{
    CmObject* old = (flags & kOwned) != 0 ? owner : nullptr;
    owner = newOwner;
    tag = newTag;
    setFlag(kOwned, owned && newOwner);
    if (old)
        old->release();
    return owned;
}

void UValue::edit(int32 value)
{
    setValue(value);
    notifyOwner();
}

void UValue::notifyOwner()
{
    if (owner)
        owner->update(this, 1);
}

bool UValue::getEditFlag(int32 which) const
{
    if (which == 1)
        return isNotifyOnEdit();
    if (which == 2)
        return (flags & kEditFlag2) != 0;
    return false;
}

void UValue::setEditFlag(int32 which, bool state)
{
    if (which == 1)
        setNotifyOnEdit(state);
    else if (which == 2)
        setFlag(kEditFlag2, state);
}
