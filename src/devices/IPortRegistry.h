#pragma once
#include "core/FUnknown.h"

class IPort;
class IStringResult;
class PPort;

// The port registry as components see it (offered by FHostClasses under
// IPortRegistry::iid; the face is shared, not a new object). Results of the
// int32 operations: 0 success; unregister answers 1 for a port that was not
// registered and 2 for an object that is not a port; makePortID answers 2
// for a null receiver. Port faces are borrowed. Main thread.
class IPortRegistry : public FUnknown
{
public:
    virtual int32 countPorts() = 0;
    // Null outside 0 to count - 1.
    virtual IPort* getPortAt(int32 index) = 0;
    // The registered port with that ID text, or null; no alias is created.
    virtual IPort* findPortByID(const char* id) = 0;
    // Disconnects the port, then unregisters it.
    virtual int32 unregister(FUnknown* port) = 0;
    virtual int32 makePortID(IStringResult* result, const char* device, const char* name, bool isOutput) = 0;

    static const FUID iid;

protected:
    ~IPortRegistry() = default;
};

// Told of registry changes, in the order the objects were added:
// 100 the port list changed, 101 a port's name changed, 102 a port's
// visibility changed. Called on the main thread.
class IPortRegistryNotification
{
public:
    enum Code : int32
    {
        kPortListChanged = 100,
        kPortNameChanged = 101,
        kPortVisibilityChanged = 102
    };

    virtual void onPortRegistryChange(PPort* port, int32 code) = 0;

protected:
    virtual ~IPortRegistryNotification() = default;
};
