#include "core/FMemoryAllocatorImp.h"

#include <cstdlib>

#include "core/FHostClasses.h"

constinit const FUID IMemoryAllocator::iid(0x306627A6, 0x94D04879, 0x828E0215, 0x647EA9A3);

namespace {
FMemoryAllocatorImp staticMemoryAllocator;

FUnknown* provideMemoryAllocator()
{
    return static_cast<IMemoryAllocator*>(&FMemoryAllocatorImp::instance());
}

const bool memoryAllocatorOffered = [] {
    addStartupFunction([] { FHostClasses::addClass(IMemoryAllocator::iid, provideMemoryAllocator); });
    return true;
}();
}  // namespace

int32 FMemoryAllocatorImp::queryInterface(const uint8* iid, void** obj)
{
    if (!obj)
        return -1;
    *obj = nullptr;
    if (!iid || !(FUnknown::iid.equals(iid) || IMemoryAllocator::iid.equals(iid)))
        return -1;
    addRef();
    *obj = static_cast<IMemoryAllocator*>(this);
    return 0;
}

int32 FMemoryAllocatorImp::addRef()
{
    return 1;
}

int32 FMemoryAllocatorImp::release()
{
    return 1;
}

void* FMemoryAllocatorImp::allocate(int32 size)
{
    void* block = size < 0 ? nullptr : std::malloc(static_cast<std::size_t>(size));
    if (block)
        ++allocations;
    return block;
}

void* FMemoryAllocatorImp::reallocate(void* block, int32 size)
{
    void* moved = size < 0 ? nullptr : std::realloc(block, static_cast<std::size_t>(size));
    if (moved && !block)
        ++allocations;
    return moved;
}

void FMemoryAllocatorImp::free(void* block)
{
    if (block)
        ++frees;
    std::free(block);
}

FMemoryAllocatorImp& FMemoryAllocatorImp::instance()
{
    return staticMemoryAllocator;
}
