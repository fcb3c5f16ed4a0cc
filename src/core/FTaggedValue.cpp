#include "core/FTaggedValue.h"

#include <cstring>

FTaggedValue::FTaggedValue(const FTaggedValue& other) : flags(other.flags), intValue(other.intValue)
{
    // A copy must not lean on a payload that the source may free: texts are
    // duplicated and objects get a reference of their own.
    if (other.kind() == kText && other.text) {
        const size_t size = std::strlen(other.text) + 1;
        char* duplicate = new char[size];
        std::memcpy(duplicate, other.text, size);
        text = duplicate;
        // The duplicate is ours, not the engine's allocator's.
        flags = static_cast<uint16>((other.flags | kOwner) & ~kEngineText);
    } else if (other.kind() == kObject && other.object) {
        other.object->addRef();
        flags = static_cast<uint16>(other.flags | kOwner);
    }
}

FTaggedValue& FTaggedValue::copy(const FTaggedValue& other)
{
    if (this == &other)
        return *this;
    // Copy before clearing: the source's payload may live only through this
    // record's reference (a borrowed copy of what this record owns).
    FTaggedValue taken(other);
    clear();
    flags = taken.flags;
    intValue = taken.intValue;
    taken.flags = 0;
    taken.intValue = 0;
    return *this;
}

void FTaggedValue::clear()
{
    // An engine's text goes back through the host allocator, by its receiver.
    if ((flags & kOwner) && !(flags & kEngineText)) {
        if (kind() == kText && text)
            delete[] text;
        else if (kind() == kObject && object)
            object->release();
    }
    flags = 0;
    intValue = 0;
}
