#pragma once
#include <atomic>

#include "core/IMemoryAllocator.h"

// The host's IMemoryAllocator over the C heap. There is one static instance
// for the whole run (instance()); addRef and release count nothing and answer
// 1, so components may hold and release it freely. A negative size is
// refused with null (reallocate then leaves the block as it was).
// Any thread.
class FMemoryAllocatorImp final : public IMemoryAllocator
{
public:
    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    void* allocate(int32 size) override;
    void* reallocate(void* block, int32 size) override;
    void free(void* block) override;

    static FMemoryAllocatorImp& instance();

    // Blocks handed out (allocate, reallocate of null) and given back (free
    // of a block) since the start: what a component leaves unfreed shows.
    int64 getAllocationCount() const { return allocations.load(); }
    int64 getFreeCount() const { return frees.load(); }

private:
    std::atomic<int64> allocations{0};
    std::atomic<int64> frees{0};
};
