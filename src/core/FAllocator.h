#pragma once
#include "core/CmObject.h"
#include "core/FTypes.h"

// Allocator objects over the C heap: allocate is malloc, reallocate realloc,
// free free. They keep no state and take no lock, so any thread may use them;
// FSharedAllocator and FLockedAllocator behave exactly like FAllocator and
// exist as distinct classes for code that picks an allocator by class name.
// One static instance of each lives for the whole run (instance()); never
// release it.
class FAllocator : public CmObject
{
    CM_REGISTERED_CLASS(FAllocator, CmObject)

public:
    FAllocator() = default;
    ~FAllocator() override;

    void* allocate(uint32 size);
    void* reallocate(void* block, uint32 size);
    bool free(void* block);  // true

    static FAllocator& instance();
};

class FSharedAllocator : public FAllocator
{
    CM_REGISTERED_CLASS(FSharedAllocator, FAllocator)

public:
    FSharedAllocator() = default;
    ~FSharedAllocator() override;

    static FSharedAllocator& instance();
};

class FLockedAllocator : public FAllocator
{
    CM_REGISTERED_CLASS(FLockedAllocator, FAllocator)

public:
    FLockedAllocator() = default;
    ~FLockedAllocator() override;

    static FLockedAllocator& instance();
};
