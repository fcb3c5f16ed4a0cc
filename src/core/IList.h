#pragma once
#include "core/FUnknown.h"

// A list of interfaces that holds one reference to each element. getAt lends
// the element (no reference added). add answers 0, or 2 for null; remove
// answers 0, or 1 when the element is not in the list. One thread at a time.
class IList : public FUnknown
{
public:
    virtual int32 getCount() = 0;
    virtual FUnknown* getAt(int32 index) = 0;
    virtual int32 add(FUnknown* element) = 0;
    virtual int32 remove(FUnknown* element) = 0;

    static const FUID iid;

protected:
    ~IList() = default;
};
