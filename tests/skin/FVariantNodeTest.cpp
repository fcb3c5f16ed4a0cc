// The elements that steer the view builder: "variant", "controller",
// "property", "for", "set" and "mutable".
#include <gtest/gtest.h>

#include "skin/FForLoopNode.h"
#include "skin/FMutableNode.h"
#include "skin/FVariantNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace variant_node_test {

// Each element's attributes: what is read into the name and data fields and
// what is written back.
struct AttributeCase
{
    // Number handed to createTagNode to pick the element; a node reports the same number through
    // getTagIndex.
    int32 kind;
    Pairs in;
    const char* name;
    const char* data;
    // Expected result of writing the node back, which can differ from the input: attributes that
    // are not read vanish, and the loop adds its defaults.
    Pairs out;
};

// The three loop rows (43) show how values are normalised. A range of "7" is no pair and leaves
// "0,0", and a step of "x" leaves the default 1. A step of "#10" is read as hexadecimal and
// written in decimal as 16. The style "failskip" in the first loop row is not written back, so the
// written attributes cannot prove that it was read.
const AttributeCase kAttributeCases[] = {
    // The condition lives in the name field; "name" and "data" are not read.
    {39, {{"condition", "asioMode"}, {"name", "x"}, {"data", "y"}}, "asioMode", "", {{"condition", "asioMode"}}},
    {44, {{"condition", "big"}, {"name", "x"}}, "big", "", {{"condition", "big"}}},
    {40, {{"name", "sub"}, {"data", "d"}}, "sub", "d", {{"name", "sub"}, {"data", "d"}}},
    // The value lives in the data field; "data" itself is ignored.
    {42, {{"name", "animation-mode"}, {"value", "repeat"}, {"data", "z"}}, "animation-mode", "repeat",
     {{"name", "animation-mode"}, {"value", "repeat"}}},
    {43, {{"variable", "i"}, {"range", "1,4"}, {"style", "failskip"}}, "i", "",
     {{"variable", "i"}, {"range", "1,4"}, {"offset", "0,0"}, {"step", "1"}, {"condition", ""}}},
    {43, {{"variable", "k"}, {"range", "7"}, {"offset", "0,20"}, {"step", "#10"}, {"condition", "NOT last"}}, "k", "",
     {{"variable", "k"}, {"range", "0,0"}, {"offset", "0,20"}, {"step", "16"}, {"condition", "NOT last"}}},
    {43, {{"step", "x"}}, "", "", {{"variable", ""}, {"range", "0,0"}, {"offset", "0,0"}, {"step", "1"}, {"condition", ""}}},
    {45, {{"variable", "a|b"}, {"setting", "1|2"}, {"name", "n"}}, "", "", {{"variable", "a|b"}, {"setting", "1|2"}}},
};

// Empty because each case builds its own node; TEST_P only needs a fixture type that carries the
// parameter.
class FlowAttributeTest : public testing::TestWithParam<AttributeCase>
{
};

TEST_P(FlowAttributeTest, ReadsAndWritesItsAttributes)
{
    const AttributeCase& c = GetParam();
    std::unique_ptr<FTagNode> node(createTagNode(c.kind));
    // ASSERT rather than EXPECT, since the lines below dereference the node.
    ASSERT_NE(node, nullptr);
    AttributeList list(c.in);
    node->parseAttributes(list.get());
    EXPECT_STREQ(node->getName(), c.name);
    EXPECT_STREQ(node->getData(), c.data);
    EXPECT_EQ(writtenAttributes(*node), c.out);
}

INSTANTIATE_TEST_SUITE_P(Table, FlowAttributeTest, testing::ValuesIn(kAttributeCases));

// Covers what the attribute table cannot: the style, which is not written back, and a range whose
// first number is larger than its second. "4,1" is kept as (4, 1), not sorted.
TEST(FForLoopNode, Fields)
{
    auto node = parseNode(43, {{"range", "4,1"}, {"offset", "0,20"}, {"step", "2"}, {"style", "failspace"}});
    const auto& loop = static_cast<const FForLoopNode&>(*node);
    EXPECT_EQ(xy(loop.getRange()), std::make_pair(4, 1));
    EXPECT_EQ(xy(loop.getOffset()), std::make_pair(0, 20));
    EXPECT_EQ(loop.getStep(), 2);
    EXPECT_EQ(loop.getStyle(), FForLoopNode::kFailSpace);
}

TEST(FPropertyNode, ParentReadsIt)
{
    std::unique_ptr<FTagNode> image(createTagNode(68));
    AttributeList list({{"name", "animation-mode"}, {"value", "repeat"}});
    FTagNode* property = createTagNode(42);
    property->parseAttributes(list.get());
    // The property is passed on as a raw pointer and not deleted here, so from this call on it
    // belongs to the image.
    image->appendChild(property);
    // The parent finds the child by its name field and answers with its data field, which is where
    // parsing put "value".
    EXPECT_STREQ(image->getProperty("animation-mode"), "repeat");
}

TEST(FFlowNodes, RecordIsTheTagRecordOnly)
{
    // Range, offset, step, condition, style, variables and settings are not
    // part of the record: read back they have their constructor values.
    struct Case
    {
        int32 kind;
        Pairs in;
        const char* name;
        const char* data;
        Pairs outAfterRead;
    };
    // What survives depends on where parsing stored it. The loop's variable "i" sits in the name
    // field and comes back, while its range falls from "1,4" to "0,0" and its step from 2 to 1.
    // Kind 45 keeps nothing in name or data, so both of its attributes come back empty.
    const Case cases[] = {
        {39, {{"condition", "NOT asioMode"}}, "NOT asioMode", "", {{"condition", "NOT asioMode"}}},
        {42, {{"name", "p"}, {"value", "v"}}, "p", "v", {{"name", "p"}, {"value", "v"}}},
        {43, {{"variable", "i"}, {"range", "1,4"}, {"step", "2"}, {"condition", "c"}}, "i", "",
         {{"variable", "i"}, {"range", "0,0"}, {"offset", "0,0"}, {"step", "1"}, {"condition", ""}}},
        {44, {{"condition", "w"}}, "w", "", {{"condition", "w"}}},
        {45, {{"variable", "a"}, {"setting", "1"}}, "", "", {{"variable", ""}, {"setting", ""}}},
        {40, {{"name", "c"}, {"data", "d"}}, "c", "d", {{"name", "c"}, {"data", "d"}}},
    };
    for (const Case& c : cases) {
        // Reading has to use the order the bytes were written in, so one order drives the writing,
        // the expected bytes and both reads.
        for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
            SCOPED_TRACE(c.kind);
            std::unique_ptr<FTagNode> node(createTagNode(c.kind));
            AttributeList list(c.in);
            node->parseAttributes(list.get());
            // The expected bytes are built from name and data alone; any further field in the
            // record would make the comparison fail.
            RecordBytes expected(order);
            expected.tag(c.name, c.data);
            const auto bytes = writeRecord(*node, order);
            EXPECT_EQ(bytes, expected.get());
            std::unique_ptr<FTagNode> back(createTagNode(c.kind));
            ASSERT_TRUE(readRecord(*back, bytes, order));
            EXPECT_EQ(writtenAttributes(*back), c.outAfterRead);
            // The record ends with the data field, so dropping one byte must make the read fail
            // even when that field is empty.
            const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
            std::unique_ptr<FTagNode> shortened(createTagNode(c.kind));
            EXPECT_FALSE(readRecord(*shortened, cut, order));
        }
    }
}

TEST(FFlowNodes, KindsAreNoViews)
{
    for (const int32 kind : {39, 40, 42, 43, 44, 45}) {
        std::unique_ptr<FTagNode> node(createTagNode(kind));
        EXPECT_EQ(node->getTagIndex(), kind);
        EXPECT_TRUE(node->isKindOf(kind));
        EXPECT_FALSE(node->isKindOf(46));
        EXPECT_TRUE(node->isValid());
        // The clone is a separate node that the caller has to delete, hence the second unique_ptr.
        std::unique_ptr<FTagNode> copy(node->clone());
        EXPECT_EQ(copy->getTagIndex(), kind);
    }
}

}  // namespace variant_node_test
