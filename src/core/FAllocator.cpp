#include "core/FAllocator.h"

#include <cstdlib>

CM_REGISTER_CLASS(FAllocator, CmObject, 0);
CM_REGISTER_CLASS(FSharedAllocator, FAllocator, 0);
CM_REGISTER_CLASS(FLockedAllocator, FAllocator, 0);

namespace {
FAllocator staticAllocator;
FSharedAllocator staticSharedAllocator;
FLockedAllocator staticLockedAllocator;
}

FAllocator::~FAllocator() = default;
FSharedAllocator::~FSharedAllocator() = default;
FLockedAllocator::~FLockedAllocator() = default;

CmObject* FAllocator::clone() const
{
    return new FAllocator;
}

CmObject* FSharedAllocator::clone() const
{
    return new FSharedAllocator;
}

CmObject* FLockedAllocator::clone() const
{
    return new FLockedAllocator;
}

void* FAllocator::allocate(uint32 size)
{
    return std::malloc(size);
}

void* FAllocator::reallocate(void* block, uint32 size)
{
    return std::realloc(block, size);
}

bool FAllocator::free(void* block)
{
    std::free(block);
    return true;
}

FAllocator& FAllocator::instance()
{
    return staticAllocator;
}

FSharedAllocator& FSharedAllocator::instance()
{
    return staticSharedAllocator;
}

FLockedAllocator& FLockedAllocator::instance()
{
    return staticLockedAllocator;
}
