#include "archive/FDefaults.h"

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "containers/CmOrderedArray.h"

FDefaults::FDefaults(const char* groupName, int32 groupVersion) : name(groupName), version(groupVersion) {}

FDefaults::~FDefaults() = default;

CmObject* FDefaults::clone() const
{
    return new FDefaults(*this);
}

bool FDefaults::isEqual(const CmObject* other) const
{
    return compare(other) == 0;
}

int32 FDefaults::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf("FDefaults"))
        return -1;
    return name.compareString(static_cast<const FDefaults*>(other)->name, 2);
}

bool FDefaults::storeAttributes(FAttributes& attributes)
{
    // The document writer passes over an object that refuses to store
    // itself inside a group, and drops the values after it without saying
    // so; refusing here makes the whole save fail and keeps the previous
    // document instead.
    if (!objectsStore())
        return false;
    attributes.setString("Group", name);
    if (version != 0)
        attributes.setInt("Version", version);
    // Transient and pointer values stay out; the member is left out when
    // nothing remains.
    return attributes.storeAdditionalAttributes(values.cell(), "Values");
}

bool FDefaults::objectsStore() const
{
    const CmOrderedArray* list = *values.cell();
    const int32 count = list ? list->getCount() : 0;
    for (int32 i = 0; i < count; ++i) {
        auto* entry = static_cast<FAttributeValue*>(list->at(i));
        if (entry->getFlags() & (FAttributeValue::kTransient | FAttributeValue::kPointer))
            continue;
        CmObject* object = entry->resolveObject();
        if (!object || object->isKindOf("FXmlObject"))
            continue;
        auto* trial = new FAttributes;
        const bool stored = object->storeAttributes(*trial);
        trial->release();
        if (!stored)
            return false;
    }
    return true;
}

bool FDefaults::restoreAttributes(FAttributes& attributes)
{
    attributes.getString("Group", name);
    int32 stored = 0;
    attributes.getInt("Version", stored);
    version = stored;
    attributes.restoreAdditionalAttributes(values.cell(), "Values");
    return true;
}

FStringIDAttribute* FDefaults::find(const char* key) const
{
    return FAttributeList::find(values.cell(), key);
}

bool FDefaults::contains(const char* key) const
{
    return find(key) != nullptr;
}

bool FDefaults::setInt(const char* key, int32 value)
{
    return FAttributeList::setInt(values.cell(), key, value);
}

bool FDefaults::setInt64(const char* key, int64 value)
{
    return FAttributeList::setInt(values.cell(), key, value);
}

bool FDefaults::setFloat(const char* key, double value)
{
    return FAttributeList::setFloat(values.cell(), key, value);
}

bool FDefaults::setString(const char* key, const char* text)
{
    return FAttributeList::setString(values.cell(), key, text);
}

bool FDefaults::setObject(const char* key, CmObject* object)
{
    // What the program stores, the next run may read back.
    if (object)
        FDefaultPool::allowObjectClass(object->getClassName());
    return FAttributeList::setObject(values.cell(), key, object, 1);
}

bool FDefaults::setIntDefault(const char* key, int32 value)
{
    return !contains(key) && setInt(key, value);
}

bool FDefaults::setInt64Default(const char* key, int64 value)
{
    return !contains(key) && setInt64(key, value);
}

bool FDefaults::setFloatDefault(const char* key, double value)
{
    return !contains(key) && setFloat(key, value);
}

bool FDefaults::setStringDefault(const char* key, const char* text)
{
    return !contains(key) && setString(key, text);
}

bool FDefaults::getInt(const char* key, int32& value) const
{
    const FStringIDAttribute* entry = find(key);
    if (!entry)
        return false;
    value = static_cast<int32>(entry->getInt());
    return true;
}

bool FDefaults::getInt64(const char* key, int64& value) const
{
    const FStringIDAttribute* entry = find(key);
    if (!entry)
        return false;
    value = entry->getInt();
    return true;
}

bool FDefaults::getFloat(const char* key, double& value) const
{
    const FStringIDAttribute* entry = find(key);
    if (!entry)
        return false;
    value = entry->getFloat();
    return true;
}

int64 FDefaults::getInt64(const char* key) const
{
    const FStringIDAttribute* entry = find(key);
    return entry ? entry->getInt() : 0;
}

double FDefaults::getFloat(const char* key) const
{
    const FStringIDAttribute* entry = find(key);
    return entry ? entry->getFloat() : 0.0;
}

const char* FDefaults::getString(const char* key) const
{
    const FStringIDAttribute* entry = find(key);
    return entry ? entry->getString() : nullptr;
}

CmObject* FDefaults::getObject(const char* key, const char* className) const
{
    return FAttributeList::getObject(values.cell(), key, className);
}

bool FDefaults::remove(const char* key)
{
    return FAttributeList::remove(values.cell(), key);
}
