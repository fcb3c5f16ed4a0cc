#pragma once
#include "core/FUnknown.h"

// A foreign object for tests: a plain FUnknown (no framework object behind
// it) that counts its references and records when it is destroyed.
class CountedUnknown : public FUnknown
{
public:
    explicit CountedUnknown(bool* destroyedFlag = nullptr) : destroyed(destroyedFlag) {}
    virtual ~CountedUnknown()
    {
        if (destroyed)
            *destroyed = true;
    }

    int32 queryInterface(const uint8* iid, void** obj) override
    {
        if (!obj)
            return -1;
        *obj = nullptr;
        if (!iid || !FUnknown::iid.equals(iid))
            return -1;
        addRef();
        *obj = static_cast<FUnknown*>(this);
        return 0;
    }
    int32 addRef() override { return ++count; }
    int32 release() override
    {
        const int32 left = --count;
        if (left == 0)
            delete this;
        return left;
    }

    int32 refs() const { return count; }

private:
    int32 count = 1;
    bool* destroyed;
};
