/*
 * Gives host objects their default answers to the engine and converts values between the two
 * sides. A subclass overrides the operations it supports; inside them it picks arguments with
 * argumentAt, reads them with readInt, readUnsigned, textOf or objectOf, and stores its answer
 * with one of the set functions. The readers accept a value of the wrong kind and give 0 or null,
 * and the makers ignore a null target.
 */
#include "skin/script/FScriptObject.h"

#include <cmath>
#include <cstring>

#include "gui/graphics/UColor.h"

constinit const FUID IScriptObject::iid(IScriptObject::kIidWords[0], IScriptObject::kIidWords[1],
                                        IScriptObject::kIidWords[2], IScriptObject::kIidWords[3]);
constinit const FUID IScriptObjectMemory::iid(IScriptObjectMemory::kIidWords[0], IScriptObjectMemory::kIidWords[1],
                                              IScriptObjectMemory::kIidWords[2], IScriptObjectMemory::kIidWords[3]);

CmObject* FScriptObject::clone() const
{
    // A script object is bound to what it stands for: never copied.
    return nullptr;
}

int32 FScriptObject::queryInterface(const uint8* iid, void** obj)
{
    // Only the script face is answered here, with a reference for the caller. The cast matters:
    // the two bases lie at different addresses in the object.
    if (obj && iid && IScriptObject::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IScriptObject*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 FScriptObject::setProperty(int32, const FTaggedValue*)
{
    return 1;
}

int32 FScriptObject::getProperty(int32, FTaggedValue*)
{
    return 1;
}

int32 FScriptObject::invoke(int32, const FScriptArgumentList*, FTaggedValue*)
{
    return 1;
}

namespace {

double readDouble(const FTaggedValue& value)
{
    switch (value.kind()) {
    case FTaggedValue::kInt:
        // Integers beyond 2^53 may be rounded here, which does no harm because both callers clamp
        // to 32 bits.
        return static_cast<double>(value.intValue);
    case FTaggedValue::kFloat:
        return value.floatValue;
    default:
        return 0.0;
    }
}

}  // namespace

int32 FScriptObject::readInt(const FTaggedValue& value)
{
    const double number = std::trunc(readDouble(value));
    // NaN is sorted out first: it fails both range tests below, and casting it to an integer is
    // undefined. The clamps keep the cast in range, so -2.7 gives -2 and 3000000000.0 gives
    // 2147483647.
    if (std::isnan(number))
        return 0;
    if (number <= -2147483648.0)
        return INT32_MIN;
    if (number >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32>(number);
}

uint32 FScriptObject::readUnsigned(const FTaggedValue& value)
{
    const double number = std::trunc(readDouble(value));
    // Negative numbers become 0 instead of wrapping: -1 gives 0, not 4294967295.
    if (std::isnan(number) || number <= 0.0)
        return 0;
    if (number >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32>(number);
}

const FTaggedValue* FScriptObject::argumentAt(const FScriptArgumentList* arguments, int32 index)
{
    if (!arguments || !arguments->values || index < 0 || index >= arguments->count)
        return nullptr;
    return &arguments->values[index];
}

const char* FScriptObject::textOf(const FTaggedValue* value)
{
    return value && value->kind() == FTaggedValue::kText && value->text && *value->text ? value->text : nullptr;
}

FScriptObject* FScriptObject::objectOf(const FTaggedValue& value)
{
    if (value.kind() != FTaggedValue::kObject || !value.object)
        return nullptr;
    // The engine hands out IScriptObject faces; the zero identifier reaches
    // the framework object behind one.
    void* behind = nullptr;
    value.object->queryInterface(FUID().bytes(), &behind);
    if (!behind)
        return nullptr;
    auto* object = static_cast<CmObject*>(behind);
    // The cast from void* is right only if the query stored a CmObject pointer; the kind test then
    // keeps other framework objects from being taken for script objects.
    return object->isKindOf("FScriptObject") ? static_cast<FScriptObject*>(object) : nullptr;
}

void FScriptObject::setInt(FTaggedValue* value, int64 number)
{
    if (!value)
        return;
    value->clear();
    value->flags = FTaggedValue::kInt;
    value->intValue = number;
}

void FScriptObject::setDouble(FTaggedValue* value, double number)
{
    if (!value)
        return;
    value->clear();
    value->flags = FTaggedValue::kFloat;
    value->floatValue = number;
}

void FScriptObject::setText(FTaggedValue* value, const char* text)
{
    if (!value)
        return;
    value->clear();
    // The size includes the terminator, and a null text is stored as an empty one of size 1.
    // kOwner marks the copy as the value's to free.
    const size_t size = std::strlen(text ? text : "") + 1;
    char* copy = new char[size];
    std::memcpy(copy, text ? text : "", size);
    value->flags = FTaggedValue::kText | FTaggedValue::kOwner;
    value->text = copy;
}

void FScriptObject::setObject(FTaggedValue* value, CmObject* object)
{
    if (!value)
        return;
    value->clear();
    // A null object leaves the value cleared, with no kind set.
    if (!object)
        return;
    object->addRef();
    value->flags = FTaggedValue::kObject | FTaggedValue::kOwner;
    value->object = object;
}

namespace {

// 0x00RRGGBB and 0x00BBGGRR are each other with red and blue swapped.
uint32 swapRedBlue(uint32 packed)
{
    // For example, 0x00112233 becomes 0x00332211. The top byte is dropped, and swapping twice
    // restores the lower three, so one function serves both directions.
    return ((packed & 0xFF) << 16) | (packed & 0xFF00) | ((packed >> 16) & 0xFF);
}

}  // namespace

int32 FScriptObject::toScriptColor(const UColor& color)
{
    return static_cast<int32>(swapRedBlue(color.getRGB()));
}

UColor FScriptObject::fromScriptColor(int32 color)
{
    // A negative number from a script is accepted: -1 becomes 0x00FFFFFF once the top byte is
    // masked off.
    return UColor(swapRedBlue(static_cast<uint32>(color)));
}
