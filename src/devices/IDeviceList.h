#pragma once
#include "core/FUnknown.h"

class IDevice;

// The studio's list of devices as components see it: counting devices,
// reaching one by index or by type name. The studio is not reference counted
// through this face (addRef and release answer 1): never release it.
// Main thread.
class IDeviceList : public FUnknown
{
public:
    virtual int32 countDevices() = 0;
    // Null for an index out of range; no reference is added.
    virtual IDevice* getDevice(int32 index) = 0;
    virtual int32 countDevicesOfType(const char* typeName) = 0;
    // The n-th (from 0) device of that type name, or null.
    virtual IDevice* getDeviceOfType(const char* typeName, int32 n) = 0;

    static const FUID iid;

protected:
    ~IDeviceList() = default;
};

// IDeviceList with creating and removing devices. Devices made here are
// numbered (see PStudio::addNumberedDevice) and owned by the studio.
class IDeviceList2 : public IDeviceList
{
public:
    // Class id of 16 bytes; null when it is all zero or nothing was created.
    virtual IDevice* createDeviceByID(const uint8* classId, int32 number, bool flag) = 0;
    // Null when a text is missing or nothing was created.
    virtual IDevice* createDevice(const char* category, const char* className, int32 number, bool flag) = 0;
    // 0 removed, 1 refused or failed, 2 not a device or a fixed device.
    virtual int32 removeDevice(FUnknown* device) = 0;

    static const FUID iid;

protected:
    ~IDeviceList2() = default;
};
