#pragma once
#include "core/FUnknown.h"

class IPlugFactory;

// The component registry as components see it (a host service): the number
// and names of the classes of a category, unwrapped instances of module
// classes by name, and registration of a further module factory (with an
// optional IPlugClassPaths companion). The registry is static: addRef and
// release count nothing and answer 1. Results as FComponentRegistry's.
// Called on the main thread.
class IComponentFactory : public FUnknown
{
public:
    virtual int32 countClasses(const char* category) = 0;
    // Null when there is no such class; "" for a class without a name.
    virtual const char* getClassName(const char* category, int32 index) = 0;
    // A module class's new instance, one reference for the caller; null for
    // a built-in class or none.
    virtual FUnknown* createInstanceByName(const char* category, const char* name) = 0;
    // Calls the object's release and answers its result.
    virtual int32 releaseInstance(FUnknown* object) = 0;
    // 0 when described (or nothing to describe), 2 when no loaded module
    // returned that factory.
    virtual int32 registerFactory(IPlugFactory* factory, FUnknown* companion) = 0;

    static const FUID iid;

protected:
    ~IComponentFactory() = default;
};
