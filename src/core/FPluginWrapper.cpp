#include "core/FPluginWrapper.h"

FPluginWrapper::FPluginWrapper(const char* categoryName, const FUID& interfaceId, FPluginWrapFunction wrap)
    : category(categoryName), iid(interfaceId), function(wrap)
{
}

CmObject* FPluginWrapper::clone() const
{
    return new FPluginWrapper(*this);
}

bool FPluginWrapper::appliesToCategory(const char* otherCategory) const
{
    // A wrapper added for an interface has no category; it must not apply to
    // every class that lacks one too.
    return !category.isEmpty() && category.compare(otherCategory) == 0;
}

bool FPluginWrapper::appliesToObject(FUnknown* object) const
{
    if (!object || !iid.isSet())
        return false;
    void* face = nullptr;
    if (object->queryInterface(iid.bytes(), &face) != 0 || !face)
        return false;
    static_cast<FUnknown*>(face)->release();
    return true;
}
