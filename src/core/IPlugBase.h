#pragma once
#include "core/FUnknown.h"

// Start and end of a component's life: the host calls initialize once with a
// context object (through which the component reaches the host's services),
// then terminate once before the last release. Both answer 0 on success.
// Called on the main thread.
class IPlugBase : public FUnknown
{
public:
    virtual int32 initialize(FUnknown* context) = 0;
    virtual int32 terminate() = 0;

    static const FUID iid;

protected:
    ~IPlugBase() = default;
};
