#pragma once
#include "core/FUnknown.h"

// Compares objects handed across interfaces. isSameObject answers 0 when the
// two stand for one object, else 1; compare stores the framework order of
// two framework objects in result (0, or 2 when either is none or result is
// null). Main thread.
class IComparer : public FUnknown
{
public:
    virtual int32 isSameObject(FUnknown* first, FUnknown* second) = 0;
    virtual int32 compare(FUnknown* first, FUnknown* second, int32* result) = 0;

    static const FUID iid;

protected:
    ~IComparer() = default;
};
