#pragma once
#include "core/FUnknown.h"

// The local host's name and IPv4 addresses as components see them. Results:
// 0 success, 1 failure. Components get one from the host-class table (a new
// lookup with one reference for the caller). One thread at a time.
class INetAddressLookup : public FUnknown
{
public:
    // Writes at most capacity - 1 address texts ("a.b.c.d") into addresses,
    // then a null pointer, and the host name into hostName. The texts belong
    // to the lookup and stay valid until its next call or its end. 1, and
    // both outs null, when the name or addresses cannot be read or capacity
    // is below 1.
    virtual int32 getLocalAddresses(const char** addresses, int32 capacity, const char** hostName) = 0;

    static const FUID iid;

protected:
    ~INetAddressLookup() = default;
};
