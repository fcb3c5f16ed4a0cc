#include "archive/FAttributeValue.h"

#include <cstdlib>

#include "archive/FArchive.h"
#include "core/CmDelegatingUnknown.h"
#include "core/CmString.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(FAttributeValue, CmObject, 0);

namespace {

// A component stores itself by its class identifier and the state it writes,
// through a temporary wrapper that holds a reference of its own meanwhile.
bool writeComponent(FUnknown* unknown, FArchive& archive)
{
    if (!unknown)
        return false;
    unknown->addRef();
    auto* wrapper = new CmDelegatingUnknown(unknown);
    const bool written = wrapper->writeArchive(archive);
    wrapper->release();
    return written;
}

// A wrapper around a new instance of the stored class, made through the
// component registry; null (the archive's error set) when that fails, as
// the rest of the stored state is then left unread.
CmDelegatingUnknown* readComponent(FArchive& archive)
{
    // A stored component names any class an installed module offers: an
    // archive that limits what it creates must allow the wrapper first.
    if (!archive.isClassAllowed("CmDelegatingUnknown")) {
        archive.setError(FArchive::kWrongClass);
        return nullptr;
    }
    auto* wrapper = new CmDelegatingUnknown;
    if (wrapper->readArchive(archive) && wrapper->getObject())
        return wrapper;
    wrapper->release();
    archive.setError(FArchive::kObjectRefused);
    return nullptr;
}

}  // namespace

FAttributeValue::FAttributeValue() : FAttributeValue(0) {}

FAttributeValue::FAttributeValue(int32 marks) : value{}, flags(static_cast<uint16>((marks & 3) << 6)) {}

FAttributeValue::FAttributeValue(const FAttributeValue& other) : CmObject(other), value{}, flags(0)
{
    const uint16 kind = other.getKind();
    if (kind == kObject) {
        CmObject* object = other.getObject();
        if (other.flags & kOwned) {
            value.pointer = object ? object->clone() : nullptr;
            flags = kOwned | kObject;
        } else {
            value.pointer = object;
            flags = other.flags;
            if (object && (other.flags & kShared))
                object->incRef();
        }
    } else if (kind == kInterface) {
        FUnknown* unknown = other.getInterface();
        value.pointer = unknown;
        flags = other.flags | kInterface | kTransient;
        if (unknown && (other.flags & kShared))
            unknown->addRef();
    } else if (kind == kString) {
        if (other.flags & kShared) {
            value.pointer = other.value.pointer;
            flags = kString | kShared;
        } else {
            const CmString* source = other.ownedText();
            value.pointer = new CmString(source ? source->text() : "");
            flags = kString;
        }
    } else if (kind == kInt || kind == kFloat || kind == kPointer) {
        value = other.value;
        flags = kind;
    }
    flags |= other.flags & kMarkMask;
}

FAttributeValue::~FAttributeValue()
{
    releasePayload();
}

CmObject* FAttributeValue::clone() const
{
    return new FAttributeValue(*this);
}

CmString* FAttributeValue::ownedText() const
{
    if (getKind() != kString || (flags & kShared))
        return nullptr;
    return static_cast<CmString*>(value.pointer);
}

const char* FAttributeValue::textForm() const
{
    const uint16 kind = getKind();
    if (kind == kString) {
        if (flags & kShared)
            return static_cast<const char*>(value.pointer);
        const CmString* text = ownedText();
        return text ? text->text() : nullptr;
    }
    if (kind == kObject) {
        CmObject* object = getObject();
        if (object && object->isKindOf("CmString"))
            return static_cast<CmString*>(object)->text();
    }
    return nullptr;
}

// Kind and ownership decide what the payload holds on to; a plain pointer
// and a borrowed text belong to someone else.
void FAttributeValue::releasePayload()
{
    const uint16 kind = getKind();
    if (kind == kObject) {
        CmObject* object = getObject();
        if (object && (flags & (kShared | kOwned)))
            object->release();
    } else if (kind == kInterface) {
        FUnknown* unknown = getInterface();
        if (unknown && (flags & kShared))
            unknown->release();
    } else if (kind == kString) {
        if (CmString* text = ownedText())
            text->release();
    }
    value.integer = 0;
}

void FAttributeValue::clear()
{
    releasePayload();
}

void FAttributeValue::setInt(int64 newValue)
{
    releasePayload();
    value.integer = newValue;
    flags = (flags & kMarkMask) | kInt;
}

void FAttributeValue::setFloat(double newValue)
{
    releasePayload();
    value.real = newValue;
    flags = (flags & kMarkMask) | kFloat;
}

void FAttributeValue::setString(const char* text, bool borrow)
{
    if (borrow) {
        releasePayload();
        value.pointer = const_cast<char*>(text);
        flags = (flags & kMarkMask) | kString | kShared;
        return;
    }
    if (CmString* existing = ownedText()) {
        existing->assign(text ? text : "");
        return;
    }
    // Copy before releasing: the text may belong to the payload (a CmString
    // object's text being stored as a string).
    CmString* copy = new CmString(text ? text : "");
    releasePayload();
    value.pointer = copy;
    flags = (flags & kMarkMask) | kString;
}

void FAttributeValue::setObject(CmObject* object, uint16 ownership)
{
    ownership = (ownership & kOwned) ? kOwned : (ownership & kShared);
    if (getKind() == kObject && getObject() == object) {
        // The caller's reference passes with kOwned whatever happens, so the
        // same object again must not keep two references for one holder:
        // drop the handed-over one when the value holds one already, or take
        // it over (and with it the ownership) when the value only pointed.
        if (object && ownership == kOwned) {
            if (flags & (kShared | kOwned))
                object->release();
            else
                flags = static_cast<uint16>((flags & ~kOwnershipMask) | kOwned);
        }
        return;
    }
    // Take the new reference before dropping the old one, so an object that
    // only the old payload kept alive is still there to be stored.
    if (object && ownership == kShared)
        object->incRef();
    releasePayload();
    value.pointer = object;
    flags = static_cast<uint16>((flags & kMarkMask) | ownership | kObject);
}

// An interface value holds a reference exactly when kShared is set; kOwned
// asks it to take over the caller's reference instead of adding one.
void FAttributeValue::setInterface(FUnknown* unknown, uint16 ownership)
{
    const bool adopt = (ownership & kOwned) != 0;
    if (getKind() == kInterface && getInterface() == unknown) {
        // As for objects: a handed-over reference is never left behind.
        if (unknown && adopt) {
            if (flags & kShared)
                unknown->release();
            else
                flags = static_cast<uint16>(flags | kShared);
        }
        return;
    }
    const bool counted = adopt || (ownership & kShared);
    if (unknown && counted && !adopt)
        unknown->addRef();
    releasePayload();
    value.pointer = unknown;
    flags = static_cast<uint16>((flags & kMarkMask) | (counted ? kShared : 0) | kInterface | kTransient);
}

void FAttributeValue::setPointer(void* pointer)
{
    releasePayload();
    value.pointer = pointer;
    flags = (flags & kMarkMask) | kPointer;
}

int64 FAttributeValue::getInt() const
{
    if (getKind() == kInt)
        return value.integer;
    const char* text = textForm();
    return text ? std::strtoll(text, nullptr, 10) : 0;
}

double FAttributeValue::getFloat() const
{
    if (getKind() == kFloat)
        return value.real;
    // The process runs in the C locale, so the decimal point is always '.'.
    const char* text = textForm();
    return text ? std::strtod(text, nullptr) : 0.0;
}

const char* FAttributeValue::getString() const
{
    return textForm();
}

void* FAttributeValue::getPointer() const
{
    return (flags & kPointer) ? value.pointer : nullptr;
}

CmObject* FAttributeValue::getObject() const
{
    return getKind() == kObject ? static_cast<CmObject*>(value.pointer) : nullptr;
}

FUnknown* FAttributeValue::getInterface() const
{
    return getKind() == kInterface ? static_cast<FUnknown*>(value.pointer) : nullptr;
}

CmObject* FAttributeValue::resolveObject() const
{
    if (CmObject* object = getObject())
        return object;
    FUnknown* unknown = getInterface();
    void* behind = nullptr;
    // The zero identifier answers the framework object itself, without a reference.
    if (!unknown || unknown->queryInterface(FUID().bytes(), &behind) != 0 || !behind)
        return nullptr;
    auto* object = static_cast<CmObject*>(behind);
    return object->isKindOf("CmObject") ? object : nullptr;
}

CmObject* FAttributeValue::detachObject()
{
    CmObject* object = getObject();
    if (getKind() == kObject)
        value.integer = 0;
    return object;
}

// Binary form: the flags word (uint16), then by kind an int64, a double, or
// the object / owned CmString through the archive's remembering object
// writer. An empty value, a plain pointer and a borrowed text cannot be
// stored: they fail after their flags word.
bool FAttributeValue::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream || !stream->writeUInt16(flags))
        return false;
    bool written = false;
    switch (getKind()) {
    case kInt:
        written = stream->writeInt64(value.integer);
        break;
    case kFloat:
        written = stream->writeDouble(value.real);
        break;
    case kObject:
        written = archive.writeObject(getObject(), true);
        break;
    case kString:
        written = !(flags & kShared) && archive.writeObject(ownedText(), true);
        break;
    case kInterface:
        written = writeComponent(getInterface(), archive);
        break;
    default:
        break;
    }
    return written && archive.getError() == FArchive::kNoError;
}

// The stored flags give the kind and the marks only: the ownership bits say
// what the payload holds on to, and that is decided here by what was read
// (an object or text comes with one reference, which the value adopts). A
// stored "borrowed" bit would otherwise make an owned CmString pass for a
// caller's char pointer. On any failure the value is left empty, marks kept.
bool FAttributeValue::readArchive(FArchive& archive)
{
    releasePayload();
    FStream* stream = archive.getStream();
    uint16 stored = 0;
    if (!stream || !stream->readUInt16(stored)) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    const uint16 marks = stored & kMarkMask;
    const uint16 kind = stored & kKindMask;
    flags = marks;
    switch (kind) {
    case kInt:
    case kFloat: {
        const bool read = kind == kInt ? stream->readInt64(value.integer) : stream->readDouble(value.real);
        if (!read) {
            value.integer = 0;
            archive.setError(FArchive::kBadStream);
            return false;
        }
        flags = marks | kind;
        return true;
    }
    case kObject:
    case kString: {
        CmObject* object = archive.readObject(kind == kObject ? "CmObject" : "CmString", true);
        if (object && kind == kString && !object->isKindOf("CmString")) {
            object->release();
            archive.setError(FArchive::kWrongClass);
            object = nullptr;
        }
        if (archive.getError() != FArchive::kNoError) {
            if (object)
                object->release();
            return false;
        }
        value.pointer = object;
        flags = static_cast<uint16>(marks | kind | (object && kind == kObject ? kOwned : 0));
        return true;
    }
    case kInterface: {
        // The value keeps the wrapper itself as its interface: it answers
        // every query with the component's answers and, unlike the bare
        // component, keeps the component's module counted while it lives.
        CmDelegatingUnknown* wrapper = readComponent(archive);
        if (!wrapper)
            return false;
        value.pointer = static_cast<FUnknown*>(wrapper);
        flags = static_cast<uint16>(marks | kInterface | kShared);
        return true;
    }
    default:
        return false;
    }
}

