#include "core/FBlockAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kInUseOffset = 4;

uint32 chunkSize(const uint8* chunk)
{
    uint32 size;
    std::memcpy(&size, chunk, sizeof size);
    return size;
}

void setChunkSize(uint8* chunk, uint32 size)
{
    std::memcpy(chunk, &size, sizeof size);
}

bool isInUse(const uint8* chunk)
{
    return chunk[kInUseOffset] != 0;
}

void* handOut(uint8* chunk)
{
    chunk[kInUseOffset] = 1;
    return chunk + FBlockAllocator::kHeaderSize;
}

}  // namespace

FBlockAllocator::FBlockAllocator(uint32 initialBlockSize) : blockSize(std::min(initialBlockSize, kLargestBlockSize))
{
}

FBlockAllocator::~FBlockAllocator()
{
    for (int32 i = 0; i < blocks.getCount(); ++i)
        std::free(blocks.at(i).memory);
}

void* FBlockAllocator::allocate(uint32 size)
{
    // A chunk of size 0 would read as the start of never-used space, and the
    // next request would be handed the same memory again.
    const uint32 n = std::max<uint32>(size, 1);
    if (n > kLargestRequest)
        return nullptr;

    FLock::Holder hold(lock);
    if (uint8* chunk = findFreeChunk(n))
        return handOut(chunk);
    uint8* chunk = addBlock(n);
    return chunk ? handOut(chunk) : nullptr;
}

uint8* FBlockAllocator::findFreeChunk(uint32 n)
{
    for (int32 i = 0; i < blocks.getCount(); ++i) {
        const Block& block = blocks.at(i);
        uint8* const end = block.memory + block.size;
        uint8* chunk = block.memory;
        uint8* previousFree = nullptr;
        while (static_cast<std::size_t>(end - chunk) >= std::size_t{n} + kHeaderSize) {
            const uint32 size = chunkSize(chunk);
            if (size == 0) {
                setChunkSize(chunk, n);
                return chunk;
            }
            if (isInUse(chunk)) {
                previousFree = nullptr;
            } else if (size >= n) {
                // The rest must keep a payload of at least one byte: a 0-byte
                // chunk in the middle would read as never-used space and be
                // handed out over the chunks behind it.
                if (std::size_t{size} > 2 * std::size_t{n} && std::size_t{size} > std::size_t{n} + kHeaderSize) {
                    setChunkSize(chunk, n);
                    uint8* rest = chunk + kHeaderSize + n;
                    setChunkSize(rest, size - n - kHeaderSize);
                    rest[kInUseOffset] = 0;
                }
                return chunk;
            } else if (previousFree && std::size_t{chunkSize(previousFree)} + size + kHeaderSize >= n) {
                setChunkSize(previousFree, chunkSize(previousFree) + size + kHeaderSize);
                return previousFree;
            } else {
                previousFree = chunk;
            }
            chunk += kHeaderSize + size;
        }
    }
    return nullptr;
}

uint8* FBlockAllocator::addBlock(uint32 n)
{
    // A new block takes at least twice the request (and always its header),
    // and the larger size stays for later blocks.
    while (n > blockSize / 2 || n + kHeaderSize > blockSize)
        blockSize = blockSize ? blockSize * 2 : 2 * kHeaderSize;
    auto* memory = static_cast<uint8*>(std::calloc(blockSize, 1));
    if (!memory)
        return nullptr;
    if (!blocks.add(Block{static_cast<int32>(blockSize), memory})) {
        std::free(memory);
        return nullptr;
    }
    setChunkSize(memory, n);
    return memory;
}

void FBlockAllocator::free(void* payload)
{
    if (!payload)
        return;
    FLock::Holder hold(lock);
    uint8* chunk = static_cast<uint8*>(payload) - kHeaderSize;
    chunk[kInUseOffset] = 0;
}

uint32 FBlockAllocator::getBlockSize() const
{
    FLock::Holder hold(lock);
    return blockSize;
}

int32 FBlockAllocator::getBlockCount() const
{
    FLock::Holder hold(lock);
    return blocks.getCount();
}
