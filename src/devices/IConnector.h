#pragma once
#include "core/FUnknown.h"

// The face by which a component plugs one of its own ports into a device:
// an output port of the component is connected to the device's first input,
// an input port to its first output. Every PDevice answers it.
// Results of connectPort: 0 done (also for null, which disconnects all of
// the device's ports), 2 not a port or of another type, 4 no counterpart.
// Main thread.
class IConnector : public FUnknown
{
public:
    virtual int32 connectPort(FUnknown* port) = 0;
    virtual bool isPortConnected(FUnknown* port) = 0;

    static const FUID iid;

protected:
    ~IConnector() = default;
};
