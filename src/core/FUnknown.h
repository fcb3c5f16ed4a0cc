#pragma once
#include "core/FTypes.h"
#include "core/FUID.h"

// Root of every interface of the framework and of the components it loads.
// An identifier is passed as its 16 raw bytes (see FUID). queryInterface
// answers 0 and an interface pointer that the caller releases, or -1 and null.
class FUnknown
{
public:
    virtual int32 queryInterface(const uint8* iid, void** obj) = 0;
    virtual int32 addRef() = 0;
    virtual int32 release() = 0;

    static const FUID iid;

protected:
    ~FUnknown() = default;
};
