#pragma once
#include "core/FTypes.h"
#include "core/FUID.h"
#include "core/FUnknown.h"

// Heap memory offered to loaded components by the host: allocate answers an
// uninitialised block (null when refused), reallocate resizes one as realloc
// does, free gives one back (null is ignored).
class IMemoryAllocator : public FUnknown
{
public:
    virtual void* allocate(int32 size) = 0;
    virtual void* reallocate(void* block, int32 size) = 0;
    virtual void free(void* block) = 0;

    static const FUID iid;

protected:
    ~IMemoryAllocator() = default;
};
