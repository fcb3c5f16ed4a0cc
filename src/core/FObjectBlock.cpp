/*
 * Allocates both arrays without throwing, so either pointer can be null independently, and frees
 * them together.
 */
#include "core/FObjectBlock.h"

#include <new>

FObjectBlock::FObjectBlock(uint16 size)
    : indexTable(new (std::nothrow) uint16[kObjectCount]),
      data(new (std::nothrow) uint8[static_cast<std::size_t>(kObjectCount) * size]),
      objectSize(size)
{
}

FObjectBlock::~FObjectBlock()
{
    delete[] indexTable;
    delete[] data;
}
