/*
 * Checks the block allocator by reading chunk headers straight from memory: each payload has 8
 * bytes in front of it, from which the helpers take the size and the in-use byte. The tests
 * compare returned addresses with sums over these headers, so they hold only for this exact
 * layout. They cover placing, splitting, joining and block growth, then zero, oversized and null
 * arguments.
 */
#include "core/FBlockAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// The chunk header in front of a payload: payload size, then the in-use byte.
uint32 chunkSize(const void* payload)
{
    uint32 size;
    // Payload sizes are not rounded up, so a header can start at any address; memcpy reads it
    // without needing alignment.
    std::memcpy(&size, static_cast<const uint8*>(payload) - 8, sizeof size);
    return size;
}

bool chunkInUse(const void* payload)
{
    return static_cast<const uint8*>(payload)[-4] == 1;
}

const uint8* after(const void* payload)
{
    // This is the next chunk's header; its payload lies 8 bytes further on, hence the + 8 at the
    // callers.
    return static_cast<const uint8*>(payload) + chunkSize(payload);
}

}  // namespace

TEST(FBlockAllocatorTest, HandsOutChunksOneAfterAnother)
{
    FBlockAllocator allocator(1024);
    void* first = allocator.allocate(100);
    void* second = allocator.allocate(20);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(chunkSize(first), 100u);
    EXPECT_TRUE(chunkInUse(first));
    EXPECT_EQ(static_cast<uint8*>(second), after(first) + 8);
    EXPECT_EQ(allocator.getBlockCount(), 1);
    allocator.free(first);
    EXPECT_FALSE(chunkInUse(first));
    EXPECT_EQ(chunkSize(first), 100u) << "free only marks the chunk";
}

TEST(FBlockAllocatorTest, LargeRequestDoublesTheBlockSizeForGood)
{
    FBlockAllocator allocator(1024);
    ASSERT_NE(allocator.allocate(600), nullptr);
    EXPECT_EQ(allocator.getBlockSize(), 2048u);
    ASSERT_NE(allocator.allocate(900), nullptr);  // 608 + 908 of 2048 used
    void* second = allocator.allocate(900);       // does not fit: a new block
    EXPECT_EQ(allocator.getBlockCount(), 2);
    EXPECT_EQ(allocator.getBlockSize(), 2048u);
    // 908 + 1140 fill the new block to exactly 2048 bytes.
    void* filling = allocator.allocate(1132);
    EXPECT_EQ(static_cast<uint8*>(filling), after(second) + 8);
    EXPECT_EQ(allocator.getBlockCount(), 2);
    ASSERT_NE(allocator.allocate(524), nullptr) << "the first block's last 532 bytes";
    EXPECT_EQ(allocator.getBlockCount(), 2);
    // Both blocks are full now, 608 + 908 + 532 and 908 + 1140 bytes, so even one byte needs a
    // third.
    ASSERT_NE(allocator.allocate(1), nullptr);
    EXPECT_EQ(allocator.getBlockCount(), 3);
}

TEST(FBlockAllocatorTest, FreeChunkSplitsOnlyWhenMoreThanTwiceTheRequest)
{
    struct Case
    {
        uint32 request;
        uint32 handedOut;
        uint32 restAfter;  // 0: no split
    };
    // The rest pays for its own header: 100 - 40 - 8 = 52. A request of 49 splits because 100 >
    // 98; one of 50 does not, because 100 is not more than 100, and gets the whole chunk.
    for (const Case& c : {Case{40, 40, 52}, Case{60, 100, 0}, Case{49, 49, 43}, Case{50, 100, 0}}) {
        FBlockAllocator allocator(1024);
        void* chunk = allocator.allocate(100);
        void* behind = allocator.allocate(10);
        allocator.free(chunk);
        EXPECT_EQ(allocator.allocate(c.request), chunk) << c.request;
        EXPECT_EQ(chunkSize(chunk), c.handedOut) << c.request;
        if (c.restAfter) {
            const uint8* rest = after(chunk) + 8;
            EXPECT_EQ(chunkSize(rest), c.restAfter) << c.request;
            EXPECT_FALSE(chunkInUse(rest)) << c.request;
            EXPECT_EQ(allocator.allocate(c.restAfter), rest) << "the rest serves a later request";
        } else {
            EXPECT_EQ(after(chunk) + 8, behind);
        }
    }
}

TEST(FBlockAllocatorTest, TwoNeighbouringFreeChunksJoin)
{
    FBlockAllocator allocator(1024);
    void* first = allocator.allocate(30);
    void* second = allocator.allocate(20);
    void* behind = allocator.allocate(10);
    allocator.free(first);
    allocator.free(second);
    EXPECT_EQ(allocator.allocate(50), first);
    // 30 + 8 + 20 = 58: the second header becomes payload. As 58 is not more than twice 50,
    // nothing is split off.
    EXPECT_EQ(chunkSize(first), 58u);
    EXPECT_EQ(after(first) + 8, behind);
    EXPECT_TRUE(chunkInUse(behind));
}

TEST(FBlockAllocatorTest, NeverHandsOutTheSameMemoryTwice)
{
    // Zero-byte requests, and a split that would leave a rest without payload,
    // once produced 0-size chunks that read as never-used space.
    FBlockAllocator allocator(1024);
    std::set<void*> seen;
    for (int i = 0; i < 4; ++i) {
        void* chunk = allocator.allocate(0);
        ASSERT_NE(chunk, nullptr);
        EXPECT_TRUE(seen.insert(chunk).second);
    }

    void* twelve = allocator.allocate(12);
    void* behind = allocator.allocate(1);
    allocator.free(twelve);
    EXPECT_EQ(allocator.allocate(4), twelve);
    EXPECT_EQ(chunkSize(twelve), 12u) << "a split would leave 0 payload bytes";
    void* next = allocator.allocate(4);
    // A rest cut off behind 4 bytes would have its payload here, at 4 + 8, which is also where the
    // header of behind starts. Writing to it would destroy the header checked below.
    EXPECT_NE(next, static_cast<void*>(static_cast<uint8*>(twelve) + 12));
    EXPECT_EQ(chunkSize(behind), 1u);
    EXPECT_TRUE(chunkInUse(behind));
}

TEST(FBlockAllocatorTest, RefusesWhatNoBlockCanHold)
{
    FBlockAllocator allocator(0);
    EXPECT_NE(allocator.allocate(3), nullptr) << "a block size of 0 still grows";
    EXPECT_GE(allocator.getBlockSize(), 3u + 8u);
    EXPECT_EQ(allocator.allocate(FBlockAllocator::kLargestRequest + 1), nullptr);
    allocator.free(nullptr);
}

TEST(FBlockAllocatorTest, BlockRecordsCompareBothFields)
{
    uint8 memory[2];
    CmTArray<FBlockAllocator::Block> blocks;
    blocks.add({16, memory});
    blocks.add({16, memory + 1});
    EXPECT_TRUE(blocks.containsEqual({16, memory + 1}));
    EXPECT_FALSE(blocks.containsEqual({32, memory}));
    // Both records have size 16, so a count of 1 shows that the address is compared as well.
    EXPECT_EQ(blocks.countEqual({16, memory}), 1);
}
