#pragma once
#include "core/FUnknown.h"

// An observer of objects known only by an interface: register it with the
// host's IUpdateHandler for an object, and update is called with that
// object's identity (its FUnknown face, or its framework object's address)
// and the sender's message whenever the object changes. It is called on the
// thread that announced the change, or on the main thread for a deferred one.
class IDependent : public FUnknown
{
public:
    virtual void update(FUnknown* changedObject, int32 message) = 0;

    static const FUID iid;

protected:
    ~IDependent() = default;
};
