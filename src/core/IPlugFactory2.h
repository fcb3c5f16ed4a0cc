#pragma once
#include "core/FUnknown.h"

// The extended module factory: besides the plain class records it can describe
// its classes with the long class record. Obtained from a module's factory by
// queryInterface with this iid.
// Called on the main thread.
class IPlugFactory2 : public FUnknown
{
public:
    // TODO: operations come with the component registry

    static const FUID iid;

protected:
    ~IPlugFactory2() = default;
};
