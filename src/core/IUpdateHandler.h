#pragma once
#include "core/FUnknown.h"

class IDependent;

// The dependency service as components see it: register an IDependent for an
// object, announce a change at once (changed) or for the main loop's next pass
// (deferChanged, merged with an identical pending one). An object reached
// through different interfaces is the same object here, and a framework
// object's dependents in either registry are told. Results: kResultOk, or
// kResultFalse when no identity can be found for the object (or the
// dependent is null). Any thread.
class IUpdateHandler : public FUnknown
{
public:
    enum Result : int32
    {
        kResultOk = 0,
        kResultFalse = 1
    };

    virtual int32 addDependent(FUnknown* object, IDependent* dependent) = 0;
    // Removes one registration of the pair per call.
    virtual int32 removeDependent(FUnknown* object, IDependent* dependent) = 0;
    virtual int32 changed(FUnknown* object, int32 message) = 0;
    virtual int32 deferChanged(FUnknown* object, int32 message) = 0;

    static const FUID iid;

protected:
    ~IUpdateHandler() = default;
};
