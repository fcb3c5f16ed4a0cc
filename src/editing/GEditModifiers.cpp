#include "editing/GEditModifiers.h"

#include <cstring>

CmObject* GEditModifiers::clone() const
{
    auto* copy = new GEditModifiers(name.text());
    copy->entries = entries;
    return copy;
}

GEditModifiers::GEditModifiers(const char* groupName) : name(groupName ? groupName : "") {}

bool GEditModifiers::addEntry(const char* entry, int32 modifiers)
{
    if (!entry)
        return false;
    for (const Entry& known : entries)
        if (known.name == entry)
            return false;
    entries.push_back({entry, modifiers});
    return true;
}

int32 GEditModifiers::getModifiers(const char* entry) const
{
    if (!entry)
        return 0;
    for (const Entry& known : entries)
        if (known.name == entry)
            return known.modifiers;
    return 0;
}

bool GEditModifiers::setModifiers(const char* entry, int32 modifiers)
{
    if (!entry)
        return false;
    for (Entry& known : entries)
        if (known.name == entry)
        {
            known.modifiers = modifiers;
            return true;
        }
    return false;
}

GEditModifierPool& GEditModifierPool::instance()
{
    // Never destroyed: groups are asked until the last control goes.
    static auto* pool = new GEditModifierPool;
    return *pool;
}

bool GEditModifierPool::addGroup(GEditModifiers* group)
{
    if (!group)
        return false;
    if (findGroup(group->getName()))
    {
        group->release();
        return false;
    }
    groups.emplace_back(group);
    return true;
}

GEditModifiers* GEditModifierPool::findGroup(const char* groupName) const
{
    if (!groupName)
        return nullptr;
    for (const auto& group : groups)
        if (std::strcmp(group->getName(), groupName) == 0)
            return group.get();
    return nullptr;
}
