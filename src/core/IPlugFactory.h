#pragma once
#include "core/FPlugClassInfo.h"
#include "core/FUnknown.h"

// A module's factory, as its exported "GetPluginFactory" returns it (one
// reference for the caller). It describes the module (getFactoryRecord) and
// its classes by index (countClasses, getClassRecord) and makes instances by
// class identifier: createInstance stores a new instance, holding one
// reference for the caller, of the interface asked for. Each operation
// answers 0 on success. The factory has no identifier of its own; the
// extended factory is asked for with IPlugFactory2::iid.
// Called on the main thread.
class IPlugFactory : public FUnknown
{
public:
    virtual int32 getFactoryRecord(FPlugFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    virtual int32 getClassRecord(int32 index, FPlugClassInfo* info) = 0;
    virtual int32 createInstance(const uint8* cid, const uint8* iid, void** obj) = 0;

protected:
    ~IPlugFactory() = default;
};
