#pragma once
#include "core/FUnknown.h"

class IValue2;

// The face of a device node that components see: the node's type name and
// title, its parameters by tag and by path, and its sub-nodes. IDevice is
// the identity a component asks for; IDevice2 carries the operations. Every
// device node answers both identifiers with its IDevice2 face and one added
// reference. Texts answered here are lent: valid until the node changes (or,
// where the node says so, until the next call of the same operation). The
// value faces of getValueByName and getValueByTag carry one reference that
// passes to the caller. Main thread.
class IDevice : public FUnknown
{
public:
    static const FUID iid;

protected:
    ~IDevice() = default;
};

class IDevice2 : public IDevice
{
public:
    virtual const char* getDeviceName() = 0;
    virtual const char* getNameText() = 0;
    virtual int32 countParameters() = 0;
    virtual int32 getParameterTag(int32 index) = 0;
    virtual const char* getParameterTitleText(int32 tag) = 0;
    virtual IValue2* getValueByName(const char* path) = 0;
    virtual IValue2* getValueByTag(int32 tag) = 0;
    virtual int32 countSubNodes() = 0;
    virtual IDevice2* getSubNode(int32 index) = 0;
    virtual const char* getIdText() = 0;
    virtual const char* getParameterShortTitleText(int32 tag, int32 flags) = 0;

    static const FUID iid;

protected:
    ~IDevice2() = default;
};
