// The nodes of every element kind from raw bytes, as the compiled skin
// cache hands records in and as the skin reader hands attributes in; the
// first byte picks the kind and the byte order.
// - The rest as a binary node record: a record that reads is written again,
//   read into a fresh node and written once more: both writes must be equal.
// - The rest as attribute lines ("name=value", one a line): the node reads
//   them as an element's attributes, writes them back, and its record must
//   read back into a fresh node that writes the same record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "containers/CmArray.h"
#include "io/FMemoryStream.h"
#include "io/FXmlParser.h"
#include "skin/FTagNode.h"
#include "skin/FTagTable.h"
#include "skin/SkinAttributes.h"

namespace {

// Writes the node's record, reads it into a fresh node of the kind and
// writes that: the two records must be equal.
void checkRecordRoundTrip(const FTagNode& node, int32 kind, int16 order)
{
    FMemoryStream first;
    first.byteOrder = order;
    if (!node.writeBinary(first))
        return;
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
}

void fromRecord(const uint8_t* data, size_t size, int32 kind, int16 order)
{
    std::unique_ptr<FTagNode> node(createTagNode(kind));
    FMemoryStream source(const_cast<uint8_t*>(data), static_cast<int32>(size));
    source.byteOrder = order;
    if (node->readBinary(source))
        checkRecordRoundTrip(*node, kind, order);
}

void fromAttributes(const uint8_t* data, size_t size, int32 kind, int16 order)
{
    CmArray attributes;
    initAttributeList(attributes);
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    // An element has few attributes; the bound keeps every input quick.
    while (start < text.size() && attributes.getCount() < 64) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            attributes.add(new FXmlAttribute(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str()));
        start = end + 1;
    }
    std::unique_ptr<FTagNode> node(createTagNode(kind));
    node->parseAttributes(attributes);
    node->isValid();
    CmArray written;
    initAttributeList(written);
    node->writeAttributes(written);
    std::unique_ptr<FTagNode> again(createTagNode(kind));
    again->parseAttributes(written);
    checkRecordRoundTrip(*node, kind, order);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int32 kind = (data[0] >> 1) % kTagTableSize;
    const int16 order = data[0] & 1;
    if (!std::unique_ptr<FTagNode>(createTagNode(kind)))
        return 0;
    fromRecord(data + 1, size - 1, kind, order);
    fromAttributes(data + 1, size - 1, kind, order);
    return 0;
}
