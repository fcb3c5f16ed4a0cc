#pragma once
#include "core/FUnknown.h"

// The catalogue of what the host offers, as components see it: getClass
// stores in obj the interface registered for the identifier, either a shared
// service of the host (borrowed: do not release) or a new object whose one
// reference goes to the caller, as the interface's documentation says.
// Results: kResultOk, kResultFalse (nothing offered under that identifier
// now; obj is null), kInvalidArgument (a null identifier or out pointer).
// Main thread.
class IHostClasses : public FUnknown
{
public:
    enum Result : int32
    {
        kResultOk = 0,
        kResultFalse = 1,
        kInvalidArgument = 2,
        kNotImplemented = 4
    };

    virtual int32 getClass(const uint8* iid, void** obj) = 0;

    static const FUID iid;

protected:
    ~IHostClasses() = default;
};
