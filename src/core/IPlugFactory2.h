#pragma once
#include "core/IPlugFactory.h"

// The extended module factory: besides the plain class records it can describe
// its classes with the long class record. Obtained from a module's factory by
// queryInterface with this iid; the registry prefers it when present.
// Called on the main thread.
class IPlugFactory2 : public IPlugFactory
{
public:
    virtual int32 getLongClassRecord(int32 index, FPlugClassInfo2* info) = 0;

    static const FUID iid;

protected:
    ~IPlugFactory2() = default;
};
