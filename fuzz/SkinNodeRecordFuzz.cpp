// Reads one binary node record of any kind from raw bytes, as the compiled
// skin cache hands them in; the first byte picks the kind and the byte
// order. A record that reads is written again, read into a fresh node and
// written once more: both writes must be equal.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "io/FMemoryStream.h"
#include "skin/FTagNode.h"
#include "skin/FTagTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int32 kind = (data[0] >> 1) % kTagTableSize;
    const int16 order = data[0] & 1;
    std::unique_ptr<FTagNode> node(createTagNode(kind));
    if (!node)
        return 0;
    FMemoryStream source(const_cast<uint8_t*>(data + 1), static_cast<int32>(size - 1));
    source.byteOrder = order;
    if (!node->readBinary(source))
        return 0;
    FMemoryStream first;
    first.byteOrder = order;
    if (!node->writeBinary(first))
        return 0;
    first.rewind();
    std::unique_ptr<FTagNode> copy(createTagNode(kind));
    if (!copy->readBinary(first))
        __builtin_trap();
    FMemoryStream second;
    second.byteOrder = order;
    copy->writeBinary(second);
    if (first.getSize() != second.getSize() ||
        (first.getSize() > 0 && std::memcmp(first.getData(), second.getData(), size_t(first.getSize())) != 0))
        __builtin_trap();
    return 0;
}
