/*
 * Holds one value of a changeable kind: nothing, an integer, a real, a text or an object. The
 * flags combine the kind with an ownership bit, and clear uses both to decide whether the payload
 * must be freed, so storing a new value starts with it. Reads convert on demand: numbers come from
 * text through the C library, and texts from numbers and some objects. Tagged values and attribute
 * sets carry the same kinds in and out.
 */
#include "gui/values/CmVariant.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "archive/FAttributes.h"
#include "core/CmDelegatingUnknown.h"
#include "core/CmString.h"
#include "core/FTaggedValue.h"
#include "gui/values/CmDate.h"
#include "gui/values/CmTime.h"
#include "gui/values/UFloatValue.h"

CM_REGISTER_CLASS(CmVariant, CmObject, 0);

namespace {

// The text must not be null. The array comes from new[] to match the delete[] in clear, and the
// extra byte carries the NUL.
char* copyText(const char* text)
{
    const std::size_t length = std::strlen(text);
    auto* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// The C library's "%lld": leading blanks, a sign and digits; 0 when none.
int64 readInteger(const char* text)
{
    // Reading stops at the first character that is no digit, so "12.7" gives 12; a number too
    // large ends at the 64-bit limit.
    return text ? std::strtoll(text, nullptr, 10) : 0;
}

// "%lf": 0 when the text does not begin with a number.
double readReal(const char* text)
{
    return text ? std::strtod(text, nullptr) : 0.0;
}

bool knownKind(uint16 kind)
{
    return kind == CmVariant::kEmpty || kind == CmVariant::kInteger || kind == CmVariant::kObject ||
           kind == CmVariant::kReal || kind == CmVariant::kText;
}

}  // namespace

CmVariant::CmVariant() = default;

CmVariant::CmVariant(const CmVariant& other) : CmObject(other)
{
    assign(other);
}

CmVariant& CmVariant::operator=(const CmVariant& other)
{
    if (&other != this)
        assign(other);
    return *this;
}

CmVariant::~CmVariant()
{
    clear();
}

CmObject* CmVariant::clone() const
{
    return new CmVariant(*this);
}

void CmVariant::clear()
{
    // Both tests need the old flags, so these are reset last; borrowed text and objects are left
    // alone.
    if (isOwned()) {
        if (getKind() == kText)
            delete[] payload.text;
        else if (getKind() == kObject && payload.object)
            payload.object->decRef();
    }
    payload.integer = 0;
    flags = 0;
}

void CmVariant::assign(const CmVariant& other)
{
    // Clearing first would destroy the very text or object to be copied.
    if (&other == this)
        return;
    clear();
    const uint16 kind = other.getKind();
    // Text and objects are duplicated and owned even when the source only borrows them, so the
    // copy does not depend on the source's lifetime.
    if (kind == kText && other.payload.text) {
        payload.text = copyText(other.payload.text);
        flags = kText | kOwned;
    } else if (kind == kObject && other.payload.object) {
        payload.object = other.payload.object->clone();
        flags = payload.object ? (kObject | kOwned) : kObject;
    } else {
        payload = other.payload;
        flags = kind;
    }
}

void CmVariant::setInt64(int64 value)
{
    clear();
    payload.integer = value;
    flags = kInteger;
}

void CmVariant::setReal(double value)
{
    clear();
    payload.real = value;
    flags = kReal;
}

void CmVariant::setString(const char* text, bool copy)
{
    clear();
    if (copy && text) {
        payload.text = copyText(text);
        flags = kText | kOwned;
    } else {
        payload.text = const_cast<char*>(text);
        flags = kText;
    }
}

void CmVariant::makeOwned()
{
    // The whole flags are compared, so text that is already owned is not copied again, which would
    // lose the first array.
    if (flags == kText && payload.text) {
        payload.text = copyText(payload.text);
        flags = kText | kOwned;
    }
}

// Only the bit changes. With true, clear will later delete[] the text or drop a reference to the
// object, so the payload must have come from new[] or carry a reference to give up; with false,
// clear leaves the payload to whoever else holds it.
void CmVariant::setOwned(bool state)
{
    flags = state ? (flags | kOwned) : (flags & ~kOwned);
}

void CmVariant::setObject(FUnknown* unknown)
{
    clear();
    flags = kObject;
    if (!unknown)
        return;
    void* behind = nullptr;
    // A framework object is stored directly and without kOwned, so clear drops no reference for
    // it. Anything else is wrapped, and the wrapper is owned.
    if (unknown->queryInterface(FUID().bytes(), &behind) == 0 && behind) {
        auto* object = static_cast<CmObject*>(static_cast<FUnknown*>(behind));
        if (object->isKindOf("CmObject")) {
            payload.object = object;
            return;
        }
    }
    // The wrapper takes over the reference added here.
    unknown->addRef();
    payload.object = new CmDelegatingUnknown(unknown);
    flags = kObject | kOwned;
}

int64 CmVariant::getInt64() const
{
    switch (getKind()) {
    case kInteger:
        return payload.integer;
    case kReal: {
        const double value = payload.real;
        if (std::isnan(value))
            return 0;
        // The literal rounds to 2 to the power 63, one above INT64_MAX, so equality must be caught
        // too; casting such a value would be undefined.
        if (value >= 9223372036854775807.0)
            return INT64_MAX;
        if (value <= -9223372036854775808.0)
            return INT64_MIN;
        return static_cast<int64>(value);
    }
    case kText:
        return readInteger(payload.text);
    default:
        return 0;
    }
}

// The text "1e3" gives 1000 here but 1 from getInt64, which stops at the letter.
double CmVariant::getDouble() const
{
    switch (getKind()) {
    case kReal:
        return payload.real;
    case kInteger:
        return static_cast<double>(payload.integer);
    case kText:
        return readReal(payload.text);
    default:
        return 0.0;
    }
}

double CmVariant::asReal() const
{
    return getDouble();
}

// Null also when the object is of another class. No reference is added here, so the pointer is
// good only while the object lives.
CmObject* CmVariant::getObject(const char* className) const
{
    if (getKind() != kObject || !payload.object)
        return nullptr;
    return payload.object->isKindOf(className) ? payload.object : nullptr;
}

// Reals show two decimals, 2.5 as 2.50. When the answer is false, out keeps its old text.
bool CmVariant::toString(FString& out) const
{
    switch (getKind()) {
    case kText:
        out = payload.text ? payload.text : "";
        return true;
    case kInteger:
        out.format("%lld", static_cast<long long>(payload.integer));
        return true;
    case kReal:
        out.format("%.2lf", payload.real);
        return true;
    case kObject:
        if (!payload.object)
            return false;
        if (payload.object->isKindOf("CmString")) {
            const char* text = static_cast<CmString*>(payload.object)->text();
            out = text ? text : "";
            return true;
        }
        if (payload.object->isKindOf("CmTime")) {
            const auto* time = static_cast<CmTime*>(payload.object);
            // CmTime::toString replaces the text it is given, so the time needs its own string
            // before it is appended after the date.
            FString timeText;
            time->date().toString(out, 0);
            time->toString(timeText, false);
            out.append(" ");
            out.appendString(timeText);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CmVariant::writeTo(UValue* value) const
{
    if (!value)
        return;
    switch (getKind()) {
    case kReal:
        if (value->isKindOf("UFloatValue"))
            static_cast<UFloatValue*>(value)->setFloat(static_cast<float>(payload.real));
        else
            value->setValue(UValue::truncToInt(payload.real));
        return;
    case kText:
        value->setText(payload.text ? payload.text : "");
        return;
    case kInteger:
        // Only the low 32 bits are kept: 4294967297 becomes 1.
        value->setValue(static_cast<int32>(static_cast<uint32>(static_cast<uint64>(payload.integer))));
        return;
    default: {
        FString text;
        value->setText(toString(text) && text.text() ? text.text() : "");
        return;
    }
    }
}

void CmVariant::toTaggedValue(FTaggedValue& tagged) const
{
    // Tested before the clear, so a null object leaves the caller's tagged value as it was.
    if (getKind() == kObject && !payload.object)
        return;
    tagged.clear();
    switch (getKind()) {
    case kInteger:
        tagged.flags = FTaggedValue::kInt;
        tagged.intValue = payload.integer;
        break;
    case kReal:
        tagged.flags = FTaggedValue::kFloat;
        tagged.floatValue = payload.real;
        break;
    case kText:
        tagged.flags = FTaggedValue::kText;
        // The pointer is lent without a copy, so it is good only while this variant's text exists.
        tagged.text = payload.text;
        break;
    case kObject:
        tagged.flags = FTaggedValue::kObject;
        tagged.object = payload.object;
        break;
    default:
        break;
    }
}

FTaggedValue CmVariant::toTaggedValue() const
{
    FTaggedValue tagged;
    toTaggedValue(tagged);
    return tagged;
}

void CmVariant::assignTaggedValue(const FTaggedValue& tagged)
{
    clear();
    switch (tagged.kind()) {
    case FTaggedValue::kInt:
        setInt64(tagged.intValue);
        break;
    case FTaggedValue::kFloat:
        setReal(tagged.floatValue);
        break;
    case FTaggedValue::kText:
        // Empty text is stored as a null pointer; toString and equals read that as an empty text.
        if (tagged.text && *tagged.text)
            setString(tagged.text, true);
        else
            setString(nullptr, false);
        break;
    case FTaggedValue::kObject:
        setObject(tagged.object);
        break;
    default:
        break;
    }
}

// Different kinds compare as doubles, so the integer 3 equals the text "3.0". The empty kind
// equals only itself and is not equal to the number 0.
bool CmVariant::equals(const CmVariant& other) const
{
    if (other.getKind() == kEmpty)
        return getKind() == kEmpty;
    if (getKind() == kEmpty)
        return false;
    if (getKind() != other.getKind())
        return other.asReal() == asReal();
    switch (getKind()) {
    case kReal:
        return payload.real == other.payload.real;
    case kInteger:
        // Compared as integers, since doubles would make 9007199254740993 equal to
        // 9007199254740992.
        return payload.integer == other.payload.integer;
    case kText: {
        const char* mine = payload.text ? payload.text : "";
        const char* theirs = other.payload.text ? other.payload.text : "";
        return std::strcmp(mine, theirs) == 0;
    }
    case kObject:
        return payload.object && other.payload.object && payload.object->isEqual(other.payload.object);
    default:
        return false;
    }
}

int32 CmVariant::compareValue(const CmVariant& other) const
{
    // Two texts compare by bytes, a text and a number by value: "10" comes before "9" but after
    // the integer 9.
    if (getKind() == kText && other.getKind() == kText && payload.text && other.payload.text) {
        const int result = std::strcmp(payload.text, other.payload.text);
        return result > 0 ? 1 : (result < 0 ? -1 : 0);
    }
    if (getKind() == kObject && other.getKind() == kObject && payload.object && other.payload.object)
        return payload.object->compare(other.payload.object);
    const double mine = asReal();
    const double theirs = other.asReal();
    if (mine > theirs)
        return 1;
    return mine == theirs ? 0 : -1;
}

bool CmVariant::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf("CmVariant"))
        return equals(*static_cast<const CmVariant*>(other));
    return CmObject::isEqual(other);
}

int32 CmVariant::compare(const CmObject* other) const
{
    if (other && other->isKindOf("CmVariant"))
        return compareValue(*static_cast<const CmVariant*>(other));
    return CmObject::compare(other);
}

bool CmVariant::storeAttributes(FAttributes& attributes)
{
    // The ownership bit is stored along with the kind; restoring sets it anew for text and
    // objects.
    attributes.setInt("type", flags);
    switch (getKind()) {
    case kReal:
        attributes.setFloat("fValue", payload.real);
        break;
    case kText:
        if (payload.text)
            attributes.setString("str", payload.text);
        break;
    case kObject:
        if (payload.object) {
            // The set keeps the object alive for as long as it needs it.
            payload.object->incRef();
            attributes.setObject("obj", payload.object, true);
        }
        break;
    default:
        attributes.setInt("lValue", payload.integer);
        break;
    }
    return true;
}

bool CmVariant::restoreAttributes(FAttributes& attributes)
{
    // Cleared first, so a refused set leaves the variant empty.
    clear();
    int64 type = 0;
    if (!attributes.getInt("type", type))
        return false;
    // The range test below uses the full type, because this cast would cut 65537 to 1 and hide
    // that it is out of range.
    const auto stored = static_cast<uint16>(type);
    // A stored set may come from outside: only the known kinds are taken.
    if (type < 0 || type > 0xFF || !knownKind(stored & kKindMask))
        return false;
    switch (stored & kKindMask) {
    case kReal:
        flags = stored;
        payload.real = attributes.getFloat("fValue");
        break;
    case kText: {
        const char* text = attributes.getString("str");
        if (text) {
            payload.text = copyText(text);
            flags = kText | kOwned;
        } else {
            flags = kText;
        }
        break;
    }
    case kObject:
        payload.object = attributes.getObject("obj");
        flags = payload.object ? (kObject | kOwned) : kObject;
        break;
    default:
        flags = stored;
        payload.integer = attributes.getInt64("lValue");
        break;
    }
    return true;
}
