#pragma once
#include "containers/CmTArray.h"
#include "core/FLock.h"
#include "core/FTypes.h"

// Carves chunks of any size out of large zero-filled heap blocks. Each chunk
// is an 8-byte header (payload size as a 32-bit number, then an in-use byte)
// followed by the payload; sizes are not rounded, so payloads are only
// byte-aligned. allocate reuses the first free chunk that fits, splitting a
// much larger one and joining two neighbouring free ones on the way; free only
// marks a chunk free. A request larger than half the block size doubles the
// block size for good. Blocks return to the heap only with the allocator.
// Requests above kLargestRequest, or a refused heap block, answer null.
// Any thread: every operation runs under the allocator's lock.
class FBlockAllocator
{
public:
    struct Block
    {
        int32 size;
        uint8* memory;

        bool operator==(const Block& other) const { return size == other.size && memory == other.memory; }
    };

    static constexpr uint32 kHeaderSize = 8;
    // Keeps every block within a signed 32-bit size.
    static constexpr uint32 kLargestBlockSize = 0x40000000;
    static constexpr uint32 kLargestRequest = kLargestBlockSize / 2;

    explicit FBlockAllocator(uint32 initialBlockSize);
    ~FBlockAllocator();
    FBlockAllocator(const FBlockAllocator&) = delete;
    FBlockAllocator& operator=(const FBlockAllocator&) = delete;

    void* allocate(uint32 size);
    void free(void* payload);  // null: nothing

    uint32 getBlockSize() const;  // the size of the next new block
    int32 getBlockCount() const;

private:
    uint8* findFreeChunk(uint32 size);
    uint8* addBlock(uint32 size);

    CmTArray<Block> blocks{0, 10};
    uint32 blockSize;
    mutable FLock lock;
};
