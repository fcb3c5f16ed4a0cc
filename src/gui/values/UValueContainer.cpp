/*
 * Keeps values and their names in two parallel arrays and finds them again by name, tag or index.
 * The factories make a value and pass its one reference to addValue, which sets owner and tag, and
 * on to addObject, which appends the pair or drops both. Lookups by name and tag walk from the
 * first entry, so of two entries with the same name or tag the earlier one answers. Plain
 * framework objects may sit among the values, so the kind is checked before a cast to UValue.
 */
#include "gui/values/UValueContainer.h"

#include <cstring>

#include "core/CmString.h"
#include "gui/values/GCommandValue.h"
#include "gui/values/UFloatValue.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/values/UValueProxy.h"

namespace {

bool isValue(const CmObject* object)
{
    return object && object->isKindOf("UValue");
}

}  // namespace

UValueContainer::UValueContainer() : values(0, 10), names(0, 10)
{
    // addObject relies on this ownership: removing an element also gives up the container's
    // reference to it.
    values.setOwnership(CmContainer::kOwned);
    names.setOwnership(CmContainer::kOwned);
}

UValueContainer::~UValueContainer()
{
    // With the names gone first, a lookup by name made while a value is being released matches
    // nothing.
    names.removeAll();
    values.removeAll();
}

// Uses up the caller's reference on failure too: after a null answer for a non-null object the
// caller must not touch or release it again.
CmObject* UValueContainer::addObject(CmObject* object, const char* name)
{
    if (!object)
        return nullptr;
    auto* entry = new CmString(name ? name : "");
    // The two arrays stay index for index, or neither takes the pair.
    if (!values.add(object)) {
        entry->release();
        object->release();
        return nullptr;
    }
    if (!names.add(entry)) {
        entry->release();
        // The new value is the last element, and removing it releases it, so no separate release
        // follows as in the branch above.
        values.removeAt(values.getCount() - 1);
        return nullptr;
    }
    return object;
}

UValue* UValueContainer::addValue(UValue* value, CmObject* owner, int32 tag, const char* name)
{
    if (!value)
        return nullptr;
    // Without an owner only the tag is set, which lets newCommandValue pass null and leave the
    // command's ownership alone.
    if (owner)
        value->setController(owner, tag, false);
    else
        value->setTag(tag);
    return addObject(value, name) ? value : nullptr;
}

// Hands back the typed pointer it was given, so the factories need no downcast.
template <typename Value>
Value* UValueContainer::keep(Value* value, CmObject* owner, int32 tag, const char* name)
{
    return addValue(value, owner, tag, name) ? value : nullptr;
}

UFloatDefValue* UValueContainer::newFloatDefValue(float min, float max, float defaultValue, CmObject* owner, int32 tag,
                                                  const char* name)
{
    return keep(new UFloatDefValue(min, max, defaultValue), owner, tag, name);
}

UFloatValue* UValueContainer::newFloatValue(float min, float max, CmObject* owner, int32 tag, const char* name)
{
    return keep(new UFloatValue(min, max), owner, tag, name);
}

UIntDefValue* UValueContainer::newIntDefValue(int32 min, int32 max, int32 defaultValue, CmObject* owner, int32 tag,
                                              const char* name)
{
    return keep(new UIntDefValue(min, max, defaultValue), owner, tag, name);
}

UIntValue* UValueContainer::newIntValue(int32 min, int32 max, CmObject* owner, int32 tag, const char* name)
{
    return keep(new UIntValue(min, max), owner, tag, name);
}

UAliasValue* UValueContainer::newAliasValue(CmObject* owner, int32 tag, const char* name)
{
    return keep(new UAliasValue, owner, tag, name);
}

UValueProxy* UValueContainer::newValueProxy(CmObject* owner, int32 tag, const char* name)
{
    return keep(new UValueProxy, owner, tag, name);
}

UStringListValue* UValueContainer::newStringListValue(CmObject* owner, int32 tag, const char* name)
{
    return keep(new UStringListValue, owner, tag, name);
}

UStringValue* UValueContainer::newStringValue(CmObject* owner, int32 tag, const char* name)
{
    return keep(new UStringValue, owner, tag, name);
}

UValue* UValueContainer::newValue(CmObject* owner, int32 tag, const char* name)
{
    return addValue(new UValue, owner, tag, name);
}

UValue* UValueContainer::newCommandValue(const char* category, const char* commandName, const char* name)
{
    return addValue(new GCommandValue(category, commandName), nullptr, 0, name);
}

// Pointers handed out earlier by a factory or a lookup outlive this only if their holder took a
// reference of its own.
void UValueContainer::removeAll()
{
    names.removeAll();
    values.removeAll();
}

int32 UValueContainer::countValues() const
{
    return values.getCount();
}

CmObject* UValueContainer::valueAt(int32 index) const
{
    return values.at(index);
}

const char* UValueContainer::nameAt(int32 index) const
{
    const auto* name = static_cast<const CmString*>(names.at(index));
    const char* text = name ? name->text() : nullptr;
    // Folds a missing entry and an empty text into one null, so findValue needs a single test.
    return text && *text ? text : nullptr;
}

int32 UValueContainer::indexOfValue(const CmObject* value) const
{
    return value ? values.indexOfEqual(value) : -1;
}

const char* UValueContainer::nameOf(const CmObject* value) const
{
    const int32 index = indexOfValue(value);
    if (index < 0)
        return nullptr;
    // The index is valid here, so a null from nameAt can only mean an unnamed value.
    const char* name = nameAt(index);
    return name ? name : "";
}

const char* UValueContainer::nameOfTag(int32 tag) const
{
    const int32 count = values.getCount();
    for (int32 i = 0; i < count; ++i) {
        CmObject* object = values.at(i);
        if (isValue(object) && static_cast<UValue*>(object)->getTag() == tag) {
            const char* name = nameAt(i);
            return name ? name : "";
        }
    }
    return nullptr;
}

UValue* UValueContainer::findValue(const char* name)
{
    if (!name || !*name)
        return nullptr;
    const int32 count = values.getCount();
    for (int32 i = 0; i < count; ++i) {
        const char* entry = nameAt(i);
        if (entry && std::strcmp(entry, name) == 0) {
            CmObject* object = values.at(i);
            // The first match ends the search: an object of another kind under the name answers
            // null even when a value of the same name follows.
            return isValue(object) ? static_cast<UValue*>(object) : nullptr;
        }
    }
    return nullptr;
}

UValue* UValueContainer::valueWithTag(int32 tag) const
{
    const int32 count = values.getCount();
    for (int32 i = 0; i < count; ++i) {
        CmObject* object = values.at(i);
        if (isValue(object) && static_cast<UValue*>(object)->getTag() == tag)
            return static_cast<UValue*>(object);
    }
    return nullptr;
}

// The shortcuts by tag come through this virtual call, so an override redirects them all;
// nameOfTag does its own walk and is not affected.
UValue* UValueContainer::findValueByTag(int32 tag)
{
    return valueWithTag(tag);
}

void UValueContainer::setAllEnabled(bool state)
{
    const int32 count = values.getCount();
    for (int32 i = 0; i < count; ++i)
        if (isValue(values.at(i)))
            static_cast<UValue*>(values.at(i))->setEnabled(state);
}
