#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class UView;

// Makes a new view for an object (context as the caller passes it); null when
// it has none.
using FViewCreateFunction = UView* (*)(CmObject* object, int32 context);

// One view-creating function registered with the component registry: it
// makes views of one view type for objects of one class (and, failing an
// exact match, of its subclasses). Registered as "FViewComponent" so that it
// can be created by name; such a one has empty texts and no function.
// Main thread.
class FViewComponent : public CmObject
{
    CM_REGISTERED_CLASS(FViewComponent, CmObject)

public:
    FViewComponent() = default;
    FViewComponent(const char* className, const char* viewType, const char* name, FViewCreateFunction create);
    FViewComponent(const FViewComponent& other) = default;
    FViewComponent& operator=(const FViewComponent&) = delete;

    const FString& getName() const { return name; }
    const FString& getObjectClassName() const { return className; }
    const FString& getViewType() const { return viewType; }
    FViewCreateFunction getCreateFunction() const { return createFunction; }

private:
    FString name;
    FString className;
    FString viewType;
    FViewCreateFunction createFunction = nullptr;
};
