#pragma once
// Helpers of the element tests: attribute lists from pairs, the written
// attributes of a node as pairs, and binary records built byte by byte from
// the record tables in either byte order, to compare with what a node writes.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "containers/CmArray.h"
#include "gui/graphics/UScheme.h"
#include "io/FMemoryStream.h"
#include "io/FStreamer.h"
#include "io/FXmlParser.h"
#include "skin/FTagTable.h"
#include "skin/FTagNode.h"
#include "skin/SkinAttributes.h"

namespace skintest {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// An owning attribute list as the XML reader hands it over.
class AttributeList
{
public:
    AttributeList(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        initAttributeList(list);
        for (const auto& [name, value] : pairs)
            list.add(new FXmlAttribute(name, value));
    }
    explicit AttributeList(const Pairs& pairs)
    {
        initAttributeList(list);
        for (const auto& [name, value] : pairs)
            list.add(new FXmlAttribute(name.c_str(), value.c_str()));
    }
    CmArray& get() { return list; }

private:
    CmArray list;
};

// The node of that kind made by the element table, read from the pairs.
inline std::unique_ptr<FTagNode> parseNode(int32 kind, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    std::unique_ptr<FTagNode> node(createTagNode(kind));
    if (node) {
        AttributeList list(pairs);
        node->parseAttributes(list.get());
    }
    return node;
}

// What the node writes, in order.
inline Pairs writtenAttributes(const FTagNode& node)
{
    CmArray list;
    initAttributeList(list);
    node.writeAttributes(list);
    Pairs pairs;
    for (int32 i = 0; i < list.getCount(); ++i) {
        auto* attribute = static_cast<FXmlAttribute*>(list.at(i));
        pairs.emplace_back(attribute->name.text(), attribute->value.text());
    }
    return pairs;
}

// The written value of one attribute; "<absent>" when the node writes none.
inline std::string writtenValue(const FTagNode& node, const char* name)
{
    for (const auto& [key, value] : writtenAttributes(node))
        if (key == name)
            return value;
    return "<absent>";
}

// A point as a pair, to compare.
inline std::pair<int32, int32> xy(const FTypes::Point& point)
{
    return {point.h, point.v};
}

// What the node writes after the attributes every view writes.
inline Pairs ownAttributes(const FTagNode& node)
{
    static const char* const viewNames[] = {"name", "data", "size", "attach", "title", "tip", "cursor", "focus"};
    Pairs pairs = writtenAttributes(node);
    size_t skip = 0;
    while (skip < pairs.size()) {
        bool isView = false;
        for (const char* name : viewNames)
            isView = isView || pairs[skip].first == name;
        if (!isView)
            break;
        ++skip;
    }
    pairs.erase(pairs.begin(), pairs.begin() + long(skip));
    return pairs;
}

// A default colour scheme of its own for the test's duration.
class DefaultSchemeScope
{
public:
    DefaultSchemeScope() : saved(UScheme::getDefaultScheme()), savedCurrent(UScheme::getCurrentScheme())
    {
        UScheme::setDefaultScheme(&scheme);
        UScheme::setCurrentScheme(nullptr);
    }
    ~DefaultSchemeScope()
    {
        UScheme::setCurrentScheme(savedCurrent);
        UScheme::setDefaultScheme(saved);
    }
    DefaultSchemeScope(const DefaultSchemeScope&) = delete;
    DefaultSchemeScope& operator=(const DefaultSchemeScope&) = delete;

    UScheme scheme;

private:
    UScheme* saved;
    UScheme* savedCurrent;
};

// The expected bytes of a record, field by field.
class RecordBytes
{
public:
    explicit RecordBytes(int16 order) : order(order) {}

    RecordBytes& i8(int8_t value)
    {
        bytes.push_back(uint8_t(value));
        return *this;
    }
    RecordBytes& i16(int16_t value) { return put(uint16_t(value), 2); }
    RecordBytes& u16(uint16_t value) { return put(value, 2); }
    RecordBytes& i32(int32_t value) { return put(uint32_t(value), 4); }
    // Length counting the terminating zero (0 for the empty text), the bytes, the zero.
    RecordBytes& text(const std::string& value)
    {
        if (value.empty())
            return i32(0);
        i32(int32_t(value.size() + 1));
        bytes.insert(bytes.end(), value.begin(), value.end());
        bytes.push_back(0);
        return *this;
    }
    RecordBytes& tag(const std::string& name, const std::string& data) { return text(name).text(data); }
    // The view record: name, data, position, width, height, attach, title, tip, cursor.
    RecordBytes& view(const std::string& name, int32_t h, int32_t v, int32_t width, int32_t height, int32_t attach = 0,
                      const std::string& title = "", const std::string& tip = "", const std::string& cursor = "")
    {
        tag(name, "");
        i32(h).i32(v).i32(width).i32(height).i32(attach);
        return text(title).text(tip).text(cursor);
    }
    RecordBytes& color(uint16_t red, uint16_t green, uint16_t blue) { return u16(red).u16(green).u16(blue); }

    const std::vector<uint8_t>& get() const { return bytes; }

private:
    RecordBytes& put(uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            const int shift = order == FStreamer::kBigEndian ? (size - 1 - i) * 8 : i * 8;
            bytes.push_back(uint8_t(value >> shift));
        }
        return *this;
    }

    int16 order;
    std::vector<uint8_t> bytes;
};

// The node's record in that byte order; empty when writing failed.
inline std::vector<uint8_t> writeRecord(const FTagNode& node, int16 order, bool* ok = nullptr)
{
    FMemoryStream stream;
    stream.byteOrder = order;
    const bool written = node.writeBinary(stream);
    if (ok)
        *ok = written;
    return std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getSize());
}

// Reads the bytes into the node.
inline bool readRecord(FTagNode& node, const std::vector<uint8_t>& bytes, int16 order)
{
    FMemoryStream stream;
    stream.byteOrder = order;
    if (!bytes.empty())
        stream.writeRaw(bytes.data(), int64(bytes.size()));
    stream.seek(0, FStreamer::kSeekSet);
    return node.readBinary(stream);
}

// One option attribute of one element: the text read (null: absent), the
// field it gives and the text written back.
struct OptionCase
{
    int32 kind;
    const char* attribute;
    const char* in;
    int32 field;
    const char* out;
};

// The field an option attribute of the node reads into.
using FieldReader = int32 (*)(const FTagNode& node, const char* attribute);

// Reads the case into a new node of its kind and checks the field and the
// written text; with readBack, also that the written text reads back to the
// same field.
inline void checkOptionCase(const OptionCase& c, FieldReader field, bool readBack = false)
{
    std::unique_ptr<FTagNode> node(createTagNode(c.kind));
    ASSERT_NE(node, nullptr);
    AttributeList list(c.in ? Pairs{{c.attribute, c.in}} : Pairs{});
    node->parseAttributes(list.get());
    EXPECT_EQ(field(*node, c.attribute), c.field);
    const std::string written = writtenValue(*node, c.attribute);
    EXPECT_EQ(written, c.out);
    if (!readBack)
        return;
    AttributeList again(Pairs{{c.attribute, written}});
    std::unique_ptr<FTagNode> second(createTagNode(c.kind));
    second->parseAttributes(again.get());
    EXPECT_EQ(field(*second, c.attribute), c.field);
}

// A record case: a node read from attributes writes exactly the expected
// bytes in both byte orders; a fresh node reads them back, writes the same
// bytes again and then writes the attributes expected after the read (the
// fields the record omits at their constructor values); every shorter cut
// of the record fails to read.
struct RecordCase
{
    const char* what;
    int32 kind;
    Pairs attributes;
    void (*bytes)(RecordBytes&);
    Pairs ownAfterRead;
};

inline void checkRecordCase(const RecordCase& c)
{
    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        SCOPED_TRACE(std::string(c.what) + (order == FStreamer::kBigEndian ? " big-endian" : " little-endian"));
        std::unique_ptr<FTagNode> node(createTagNode(c.kind));
        ASSERT_NE(node, nullptr);
        AttributeList list(c.attributes);
        node->parseAttributes(list.get());
        RecordBytes expected(order);
        c.bytes(expected);
        bool written = false;
        const std::vector<uint8_t> bytes = writeRecord(*node, order, &written);
        EXPECT_TRUE(written);
        EXPECT_EQ(bytes, expected.get());

        std::unique_ptr<FTagNode> back(createTagNode(c.kind));
        ASSERT_TRUE(readRecord(*back, bytes, order));
        EXPECT_EQ(writeRecord(*back, order), bytes);
        EXPECT_EQ(ownAttributes(*back), c.ownAfterRead);

        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            std::unique_ptr<FTagNode> shortened(createTagNode(c.kind));
            const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
            EXPECT_FALSE(readRecord(*shortened, part, order)) << "cut at " << cut << " of " << bytes.size();
        }
    }
}

}  // namespace skintest
