#pragma once
// Arbitrary bytes as an attribute tree, in the XML attribute form (root
// "State") or the binary one: the first byte chooses, the rest is the
// record. Objects are restored only of the classes the settings allow.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FDefaultPool.h"
#include "archive/FXmlArchive.h"
#include "io/FMemoryStream.h"

inline bool readFuzzAttributeTree(const uint8_t* data, size_t size, FAttributes& tree)
{
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (bytes.empty())
        bytes.push_back(0);
    FMemoryStream source(bytes.data(), static_cast<int32>(size - 1));
    if (data[0] & 1)
    {
        FBinArchive reader(&source, false);
        reader.setClassFilter(FDefaultPool::isObjectClassAllowed);
        return reader.readAttributes(&tree);
    }
    FXmlArchive reader(&source, false);
    reader.setClassFilter(FDefaultPool::isObjectClassAllowed);
    return reader.read("State", tree);
}
