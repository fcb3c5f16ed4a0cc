/*
 * Implements a switch whose state is one bit of the flag word, together with the shared behaviour
 * that derived values adapt by overriding the virtual getters and setters. setValue and setEnabled
 * compare the flag word before and after, and call changed only on a difference; changed then
 * drops, sends or queues the message according to other bits of that same word. User edits run
 * through edit, which adds a direct call to the owner. The float and text forms convert their
 * arguments and end in these same virtual calls, so an override of setValue or getText takes
 * effect there too. Text for a hypothetical value comes from a scratch clone.
 */
#include "gui/values/UValue.h"

#include <cmath>
#include <cstring>

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "frame/UTranslatableString.h"
#include "gui/values/UPlugTarget.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UValue, CmObject, 0);

namespace {
UTranslatableString kTextOn("On");
UTranslatableString kTextOff("Off");
}  // namespace

UValue::UValue() = default;

// The copied flag word may carry kOwned, and the destructor releases on that bit alone, so the
// copy must take its reference here. The face is left out of the list and is therefore built anew,
// pointing at the copy.
UValue::UValue(const UValue& other) : CmObject(other), flags(other.flags), tag(other.tag), owner(other.owner)
{
    if ((flags & kOwned) != 0 && owner)
        owner->addRef();
}

// The owner is gone before the dependents hear code 2, so getController answers null to them.
// Derived parts are already destroyed by then, and virtual calls made by a dependent reach the
// versions in this class.
UValue::~UValue()
{
    if ((flags & kOwned) != 0 && owner)
        owner->release();
    owner = nullptr;
    if (FDependencies* registry = FDependencies::instance()) {
        registry->changed(this, 2);
        // A dependent that kept its registration would otherwise hear of
        // whatever object is made at this address next.
        registry->removeDependent(this, nullptr);
        registry->cancelDeferredChanges(this);
    }
}

CmObject* UValue::clone() const
{
    return new UValue(*this);
}

// The bounds are tested before the cast because converting a double outside the int32 range is
// undefined. 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
int32 UValue::truncToInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return 2147483647;
    if (x <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32>(x);
}

UValue* UValue::fromFace(FUnknown* face)
{
    if (!face)
        return nullptr;
    void* object = nullptr;
    if (face->queryInterface(FUID().bytes(), &object) != 0 || !object)
        return nullptr;
    // The void pointer is taken back as FUnknown first and only then cast down to CmObject, which
    // lets the compiler adjust the address. isKindOf must approve the class before the last cast.
    auto* framework = static_cast<CmObject*>(static_cast<FUnknown*>(object));
    return framework->isKindOf("UValue") ? static_cast<UValue*>(framework) : nullptr;
}

int32 UValue::queryInterface(const uint8* iid, void** obj)
{
    if (obj && iid && (IValue2::iid.equals(iid) || IValue::iid.equals(iid) || IParameter::iid.equals(iid))) {
        // The reference is counted on the value, since the face is a member and lives exactly as
        // long as it does.
        addRef();
        *obj = static_cast<IValue2*>(&face);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

void UValue::addDependent(CmObject* dependent)
{
    flags &= ~kQuiet;
    CmObject::addDependent(dependent);
}

void UValue::changed(int32 message)
{
    // Two separate bits silence a value: adding a dependent lifts kQuiet but leaves a switch-off
    // made through enableChanges in force.
    if ((flags & (kQuiet | kChangesOff)) != 0)
        return;
    if ((flags & kImmediate) != 0)
        CmObject::changed(message);
    else
        CmObject::deferChanged(message);
}

bool UValue::setController(CmObject* newOwner, int32 newTag, bool owned)
{
    // Only an owned owner is remembered for release; a borrowed one is simply overwritten.
    CmObject* old = (flags & kOwned) != 0 ? owner : nullptr;
    owner = newOwner;
    tag = newTag;
    // kOwned is set only with a non-null owner, even when the caller passes owned as true with
    // null.
    setFlag(kOwned, owned && newOwner);
    // Released last: the old owner may be the new one, handed over again.
    if (old)
        old->release();
    return owned;
}

void UValue::setTag(int32 value)
{
    tag = value;
}

int32 UValue::getTag() const
{
    return tag;
}

void UValue::setValue(int32 value)
{
    // Every non-zero number counts as on. From 0x201, setValue(5) gives 0x301 and announces a
    // change; a following setValue(7) leaves 0x301 and stays silent.
    const uint32 old = flags;
    setFlag(kState, value != 0);
    if (flags != old)
        changed(1);
}

int32 UValue::getValue() const
{
    return (flags & kState) != 0 ? 1 : 0;
}

int32 UValue::getMin() const
{
    return 0;
}

void UValue::setMin(int32)
{
}

int32 UValue::getMax() const
{
    return 1;
}

void UValue::setMax(int32)
{
}

int32 UValue::limit(int32 value) const
{
    // Low bound first: a range whose maximum fell below its minimum
    // yields the maximum.
    const int32 low = getMin();
    // With a minimum of 10 and a maximum of 5, the value 7 is first raised to 10 and then lowered
    // to 5.
    const int32 high = getMax();
    if (value < low)
        value = low;
    return value > high ? high : value;
}

float UValue::getNormalized() const
{
    const int32 low = getMin();
    const int32 high = getMax();
    if (high == low)
        return 0.0f;
    // The differences are taken in double because a range spanning most of the 32 bits would
    // overflow int32. With the range -10 to 30, the value 0 gives 10 / 40 = 0.25.
    return static_cast<float>((static_cast<double>(getValue()) - low) / (static_cast<double>(high) - low));
}

void UValue::setNormalized(float x)
{
    const double low = getMin();
    const double span = static_cast<double>(getMax()) - low;
    // The offset is truncated before the minimum is added. For the range -10 to 5 and x = 0.5, 7.5
    // becomes 7 and the result is -3, where truncating the sum -2.5 would give -2. On a switch, an
    // x from 0 up to just below 1 gives 0.
    setValue(truncToInt(low + std::trunc(span * static_cast<double>(x))));
}

void UValue::setEnabled(bool state)
{
    const uint32 old = flags;
    setFlag(kEnabled, state);
    // Enabling uses the same code as a value change, so dependents can't tell the two apart by the
    // message.
    if (flags != old)
        changed(1);
}

bool UValue::isEnabled() const
{
    return (flags & kEnabled) != 0;
}

void UValue::enableChanges(bool state)
{
    setFlag(kChangesOff, !state);
}

void UValue::setImmediate(bool state)
{
    setFlag(kImmediate, state);
}

void UValue::decrement()
{
    const int32 value = getValue();
    // At the bound nothing is called, so the owner isn't told of an attempt that had no room.
    if (value != getMin())
        edit(value - 1);
}

void UValue::increment()
{
    const int32 value = getValue();
    if (value != getMax())
        edit(value + 1);
}

void UValue::editFrom(UValue* other)
{
    if (other)
        edit(other->getValue());
}

bool UValue::resetToDefault()
{
    int32 value = 0;
    if (!getDefault(value))
        return false;
    if (getValue() == value)
        return true;
    // The flag is read once, so beginEdit and endEdit stay paired even if a listener changes it
    // during the edit.
    const bool bracket = isNotifyOnEdit();
    if (bracket)
        beginEdit();
    edit(value);
    if (bracket)
        endEdit();
    return true;
}

bool UValue::getDefault(int32&) const
{
    return false;
}

bool UValue::setDefault(int32)
{
    return false;
}

void UValue::edit(int32 value)
{
    // The state is stored before the owner is called, so the owner reads the new value. It is
    // called even when the value didn't change, unlike the dependents.
    setValue(value);
    notifyOwner();
}

void UValue::notifyOwner()
{
    if (owner)
        owner->update(this, 1);
}

// The owner is used without a test here, so callers must check it first.
void UValue::sendEditMessage(const char* id)
{
    // The message lives on the stack; the value is stored without a
    // reference, the owner borrowing it for the call.
    FMessage message(id);
    message.setObjectAttr("Value", this, 0);
    owner->notify(&message);
}

void UValue::beginEdit()
{
    const bool messages = (flags & kEditMessages) != 0;
    // The bit is set before any call goes out, so a listener asking isEditing gets true.
    setFlag(kEditing, true);
    if (messages && owner) {
        sendEditMessage("BeginEdit");
        // A component target hears of the gesture through its edit handler,
        // not as an edit.
        if (isNotifyOnEdit() && owner && !owner->isA("UPlugTarget"))
            notifyOwner();
    } else if (isNotifyOnEdit()) {
        notifyOwner();
    }
}

void UValue::endEdit()
{
    const bool messages = (flags & kEditMessages) != 0;
    setFlag(kEditing, false);
    // A plain switch has the flag word 0x201, whose low four bits give kind 1, so its gestures end
    // without an owner update.
    const int32 kind = getKind();
    const bool tellsAtEnd = kind == kRangeKind || kind == kChoiceListKind;
    if (messages && owner) {
        sendEditMessage("EndEdit");
        if (tellsAtEnd && isNotifyOnEdit() && owner && !owner->isA("UPlugTarget"))
            notifyOwner();
    } else if (tellsAtEnd && isNotifyOnEdit()) {
        notifyOwner();
    }
}

void UValue::setNotifyOnEdit(bool state)
{
    setFlag(kNotifyOnEdit, state);
}

bool UValue::isNotifyOnEdit() const
{
    return (flags & kNotifyOnEdit) != 0;
}

void UValue::setDiscrete(bool state)
{
    setFlag(kDiscrete, state);
}

bool UValue::isDiscrete() const
{
    return (flags & kDiscrete) != 0;
}

void UValue::setUserFlag(bool state)
{
    setFlag(kUserFlag, state);
}

bool UValue::getUserFlag() const
{
    return (flags & kUserFlag) != 0;
}

bool UValue::isEditing() const
{
    return (flags & kEditing) != 0;
}

void UValue::setEditing(bool state)
{
    setFlag(kEditing, state);
}

void UValue::getText(FString& text) const
{
    text = getValue() != 0 ? kTextOn.getText() : kTextOff.getText();
}

UValue* UValue::makeScratchCopy() const
{
    CmObject* copy = clone();
    if (!copy)
        return nullptr;
    auto* scratch = static_cast<UValue*>(copy);
    // The clone may hold its own reference to an owned owner, and this call gives it back while
    // keeping the tag. Changes are then turned off so that setting the copy announces nothing. The
    // caller must release the result.
    scratch->setController(nullptr, tag, false);
    scratch->enableChanges(false);
    return scratch;
}

void UValue::formatValue(int32 value, FString& text) const
{
    UValue* scratch = makeScratchCopy();
    if (!scratch) {
        text = "";
        return;
    }
    // setValue is used rather than edit, as only the state is wanted for the text.
    scratch->setValue(value);
    scratch->getText(text);
    scratch->release();
}

void UValue::formatNormalized(float x, FString& text) const
{
    UValue* scratch = makeScratchCopy();
    if (!scratch) {
        text = "";
        return;
    }
    scratch->setNormalized(x);
    scratch->getText(text);
    scratch->release();
}

void UValue::getDisplayText(FString& text) const
{
    getText(text);
}

void UValue::setText(const char* text)
{
    edit(text && std::strcmp(text, kTextOn.getText()) == 0 ? 1 : 0);
}

void UValue::setKind(int32 kind)
{
    // The mask keeps a large kind out of the other flags: 0x12 is stored as 2 and doesn't touch
    // kQuiet.
    flags = (flags & ~kKindMask) | (static_cast<uint32>(kind) & kKindMask);
}

int32 UValue::getKind() const
{
    return static_cast<int32>(flags & kKindMask);
}

int32 UValue::getIntValue() const
{
    return getValue();
}

void UValue::getTextBuffer(char* buffer) const
{
    if (!buffer)
        return;
    int32 size = 128;
    copyText(buffer, &size);
}

int32 UValue::getIntMin() const
{
    return getMin();
}

int32 UValue::getIntMax() const
{
    return getMax();
}

void UValue::setPlugTarget(FUnknown* target, int32 newTag)
{
    UPlugTarget* plug = nullptr;
    if (target) {
        plug = new UPlugTarget(target);
        void* handler = nullptr;
        // The query only finds out whether the target supports edit messages, so the reference it
        // returned is released at once.
        if (target->queryInterface(IValueEditHandler::iid.bytes(), &handler) == 0 && handler) {
            setFlag(kEditMessages, true);
            static_cast<IValueEditHandler*>(handler)->release();
        }
    }
    // The value owns the new target from its creation on.
    setController(plug, newTag, true);
}

float UValue::getFloatValue() const
{
    return static_cast<float>(getValue());
}

void UValue::setFloatValue(float x, bool notify)
{
    setValueNotify(truncToInt(x), notify);
}

float UValue::getFloatMin() const
{
    return static_cast<float>(getMin());
}

float UValue::getFloatMax() const
{
    return static_cast<float>(getMax());
}

void UValue::setFloatMin(float x)
{
    setMin(truncToInt(x));
}

void UValue::setFloatMax(float x)
{
    setMax(truncToInt(x));
}

int32 UValue::getNumberType() const
{
    return kSwitchNumber;
}

void UValue::enableChangesFlag(bool state)
{
    enableChanges(state);
}

void UValue::markEdit(bool begin)
{
    if (begin)
        beginEdit();
    else
        endEdit();
}

bool UValue::isEditingFlag() const
{
    return isEditing();
}

// A null dst asks for the needed size, terminator included. A null size copies the whole text, so
// the caller must guarantee the room. With both given, the text is cut to fit and *size isn't
// updated.
void UValue::copyText(char* dst, int32* size) const
{
    if (!dst && !size)
        return;
    FString text;
    getText(text);
    const char* chars = text.text() ? text.text() : "";
    const auto length = static_cast<int32>(std::strlen(chars));
    if (!dst) {
        *size = length + 1;
        return;
    }
    if (!size) {
        std::memcpy(dst, chars, static_cast<size_t>(length) + 1);
        return;
    }
    if (*size <= 0)
        return;
    // One byte is kept for the terminator: "On" with a size of 2 copies one character and yields
    // "O".
    const int32 count = length < *size - 1 ? length : *size - 1;
    std::memcpy(dst, chars, static_cast<size_t>(count));
    dst[count] = 0;
}

void UValue::setTextNotify(const char* text, bool notify)
{
    if (!text)
        return;
    if (notify) {
        setText(text);
        return;
    }
    // The owner steps aside for the call; should the call itself name a new
    // owner, that one stays and a held old one is given back.
    CmObject* saved = owner;
    const bool savedOwned = (flags & kOwned) != 0;
    // setText ends in edit, which calls any owner it finds, so silence needs the pointer cleared.
    // Dependents still hear the change.
    owner = nullptr;
    setFlag(kOwned, false);
    setText(text);
    if (!owner) {
        owner = saved;
        setFlag(kOwned, savedOwned);
    } else if (savedOwned && saved) {
        saved->release();
    }
}

void UValue::setNormalizedNotify(float x, bool notify)
{
    setNormalized(x);
    if (notify)
        notifyOwner();
}

// This bypasses the virtual edit, so an override of edit isn't reached from here.
void UValue::setValueNotify(int32 value, bool notify)
{
    setValue(value);
    if (notify)
        notifyOwner();
}

void UValue::setIntMin(int32 value)
{
    setMin(value);
}

void UValue::setIntMax(int32 value)
{
    setMax(value);
}

CmObject* UValue::getController() const
{
    return owner;
}

void UValue::setDefaultFloat(float x)
{
    // Adding a half before truncation rounds non-negative numbers to the nearest integer: 2.4
    // gives 2 and 2.5 gives 3.
    setDefault(truncToInt(static_cast<double>(x) + 0.5));
}

bool UValue::getDefaultFloat(float& x) const
{
    int32 value = 0;
    if (!getDefault(value))
        return false;
    x = static_cast<float>(value);
    return true;
}

bool UValue::getEditFlag(int32 which) const
{
    switch (which) {
    case 1:
        return isNotifyOnEdit();
    case 2:
        return (flags & kEditFlag2) != 0;
    case 4:
        return (flags & kEditFlag4) != 0;
    default:
        return false;
    }
}

void UValue::setEditFlag(int32 which, bool state)
{
    if (which == 1)
        setNotifyOnEdit(state);
    else if (which == 2)
        setFlag(kEditFlag2, state);
}

bool UValue::getDefaultNormalized(float& x) const
{
    float value = 0.0f;
    if (!getDefaultFloat(value))
        return false;
    const float low = getFloatMin();
    const float high = getFloatMax();
    // An empty range is a failure here, whereas getNormalized answers 0. A default of 5 in the
    // range 0 to 20 gives 0.25.
    if (high == low)
        return false;
    x = (value - low) / (high - low);
    return true;
}

bool UValue::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    stream->writeInt32(getValue());
    return archive.getError() == FArchive::kNoError;
}

bool UValue::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    int32 value = 0;
    // A short read is damage, not a value: the value stays as it was.
    if (!stream || !stream->readInt32(value)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // Loading counts as a program change: dependents hear of a difference, the owner doesn't.
    setValue(value);
    return true;
}

bool UValue::storeAttributes(FAttributes& attributes)
{
    attributes.setInt("Value", getValue());
    attributes.setInt("Min", getMin());
    attributes.setInt("Max", getMax());
    return true;
}

bool UValue::restoreAttributes(FAttributes& attributes)
{
    // An absent attribute leaves its part untouched. The range comes first because a derived
    // setValue that clamps would otherwise cut the value to the old range.
    int32 value = 0;
    if (attributes.getInt("Min", value))
        setMin(value);
    if (attributes.getInt("Max", value))
        setMax(value);
    if (attributes.getInt("Value", value))
        setValue(value);
    return true;
}
