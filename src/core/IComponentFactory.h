#pragma once
#include "core/FUnknown.h"

// The component registry's interface: creates component instances by class
// identifier and describes the registered classes. Reached as a host service.
// Called on the main thread.
class IComponentFactory : public FUnknown
{
public:
    // TODO: operations come with the component registry

    static const FUID iid;

protected:
    ~IComponentFactory() = default;
};
