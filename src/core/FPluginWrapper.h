#pragma once
#include "core/CmObject.h"
#include "core/FString.h"
#include "core/FUID.h"

class CmDelegatingUnknown;
class FComponentDescription;

// Puts an object of its own around a new module instance: gets the
// instance's wrapper (which it takes over when it answers an object) and the
// description (null for FComponentRegistry::wrapObject); answers the object
// to hand out (one reference for the caller), or null.
using FPluginWrapFunction = CmObject* (*)(CmDelegatingUnknown* wrapper, FComponentDescription* description);

// One registered plug-in wrapper: it applies to the new instances of a
// category, or to those that answer its interface identifier (when set).
// Kept in the registry's global list in the order added.
// Main thread.
class FPluginWrapper : public CmObject
{
    CM_CLASS(FPluginWrapper, CmObject)

public:
    FPluginWrapper(const char* category, const FUID& iid, FPluginWrapFunction function);
    FPluginWrapper(const FPluginWrapper& other) = default;
    FPluginWrapper& operator=(const FPluginWrapper&) = delete;

    const FString& getCategory() const { return category; }
    const FUID& getInterfaceID() const { return iid; }
    FPluginWrapFunction getFunction() const { return function; }

    // Whether the wrapper is for the category (string comparison, default
    // case mode; an empty category applies to none).
    bool appliesToCategory(const char* otherCategory) const;
    // Whether the identifier is set and the object answers it.
    bool appliesToObject(FUnknown* object) const;

private:
    FString category;
    FUID iid;
    FPluginWrapFunction function;
};
