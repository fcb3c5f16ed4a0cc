#pragma once
#include "core/FTypes.h"

// Room for up to 65535 objects of one size (at most 65535 bytes): a data area
// and a table of 16-bit object indexes, with two counters for the code that
// hands the objects out. Built and destroyed by FObjectBlockPool; nothing
// hands objects out of it yet. When the heap refuses the memory, the table
// and data pointers are null. One owner; no lock.
class FObjectBlock
{
public:
    static constexpr int32 kObjectCount = 65535;

    explicit FObjectBlock(uint16 objectSize);
    ~FObjectBlock();
    FObjectBlock(const FObjectBlock&) = delete;
    FObjectBlock& operator=(const FObjectBlock&) = delete;

    uint16* indexTable;  // kObjectCount entries
    uint8* data;         // kObjectCount * objectSize bytes
    uint16 takenCount = 0;
    uint16 givenBackCount = 0;
    uint16 objectSize;
};
