#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "io/FMemoryStream.h"
#include "skin/FTagNode.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"

// Helpers of the skin model's tests: skin text read into a description, a
// description written back as text, and the byte form of a record built
// field by field from the record tables.
namespace skintest {

struct Released
{
    void operator()(UIDescription* description) const { description->release(); }
};
// A description with the reference it came with.
using Description = std::unique_ptr<UIDescription, Released>;

// The description of text (null when the parse stopped), templates
// resolved; the caller releases it.
inline UIDescription* parse(const std::string& text, void* wizard = nullptr)
{
    UIParser parser(text.data(), int32(text.size()), "test.xml");
    parser.parse(wizard);
    return parser.takeDescription(true);
}

inline FTagNode* named(FTagNode* node, const char* name)
{
    node->setName(name);
    return node;
}

// The children's names, each followed by ';'.
inline std::string childNames(const FTagNode& node)
{
    std::string names;
    for (int32 i = 0; i < node.countChildren(); ++i)
        names += std::string(node.getChild(i)->getName()) + ";";
    return names;
}

inline std::string toXml(const UIDescription& description)
{
    FMemoryStream out;
    description.writeXml(out);
    return std::string(reinterpret_cast<const char*>(out.getData()), size_t(out.getSize()));
}

// A record's expected bytes in one byte order.
class RecordBytes
{
public:
    explicit RecordBytes(bool bigEndian) : big(bigEndian) {}

    RecordBytes& int32Field(int32 value)
    {
        const auto v = uint32(value);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8(v >> (big ? 24 - 8 * i : 8 * i)));
        return *this;
    }
    // The length with the NUL (0 for an empty text), the bytes, the NUL.
    RecordBytes& text(const char* value)
    {
        const size_t length = std::strlen(value);
        if (length == 0)
            return int32Field(0);
        int32Field(int32(length + 1));
        bytes.insert(bytes.end(), value, value + length + 1);
        return *this;
    }
    const std::vector<uint8>& get() const { return bytes; }

private:
    bool big;
    std::vector<uint8> bytes;
};

inline std::vector<uint8> contents(const FMemoryStream& stream)
{
    return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

}  // namespace skintest
