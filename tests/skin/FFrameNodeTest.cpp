// The frame elements: "frame", "row", "col".
#include <gtest/gtest.h>

#include "skin/FFrameNode.h"
#include "skin/FFrameRowNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace frame_node_test {

// The cast suits the kinds 35, 36 and 37 used in the table. Any attribute other than "style" reads
// the attach field.
int32 optionField(const FTagNode& node, const char* attribute)
{
    const auto& frame = static_cast<const FFrameNode&>(node);
    return std::string(attribute) == "style" ? frame.getStyle() : frame.getAttach();
}

// "horizontal" and "vertical" add no style bit here, so only 0x100 or 0x20 remains and the word is
// not written back. For attach, "all" sets four bits, 0xF00, and "left right" two of them, 0x500.
const OptionCase kOptionCases[] = {
    {36, "style", "horizontal equalsize", 0x100, "equalsize"},
    {37, "style", "vertical clip", 0x20, "clip"},
    {35, "style", nullptr, 0, ""},
    {37, "attach", "all", 0xF00, "all"},
    {37, "attach", "left right", 0x500, "left|right"},
};

class FrameOptionTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(FrameOptionTest, ReadsTheFieldAndWritesItBack)
{
    checkOptionCase(GetParam(), optionField, true);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameOptionTest, testing::ValuesIn(kOptionCases));

// The scheme margin stands in only when the attribute is absent. A spacing of "x" is present but
// no number, so it gives 0 and not the margin.
TEST(FFrameNode, MarginAndSpacingDefaultToTheSchemeMargin)
{
    DefaultSchemeScope scope;
    const int32 margin = scope.scheme.getMetric(UScheme::getMetricId("margin"));
    auto bare = parseNode(35, {});
    EXPECT_EQ(static_cast<FFrameNode&>(*bare).getMargin(), margin);
    EXPECT_EQ(static_cast<FFrameNode&>(*bare).getSpacing(), margin);
    auto given = parseNode(35, {{"margin", "3"}, {"spacing", "x"}});
    EXPECT_EQ(static_cast<FFrameNode&>(*given).getMargin(), 3);
    EXPECT_EQ(static_cast<FFrameNode&>(*given).getSpacing(), 0);
    // A row must also answer to the kind of the general frame.
    EXPECT_TRUE(FFrameRowNode().isKindOf(35));
}

// After the tag come width, height, margin, spacing and style, each as 32 bits. Attach and title
// are set on the source node to prove that they get lost: the node read back has 0 and an empty
// title.
TEST(FFrameNode, RecordsKeepSizesAndStyleButNotAttachOrTitle)
{
    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        auto node = parseNode(36, {{"name", "r"}, {"width", "100"}, {"height", "20"}, {"margin", "4"},
                                   {"spacing", "2"}, {"attach", "all"}, {"style", "table"}, {"title", "Audio"}});
        RecordBytes expected(order);
        expected.tag("r", "").i32(100).i32(20).i32(4).i32(2).i32(0x400);
        const auto bytes = writeRecord(*node, order);
        EXPECT_EQ(bytes, expected.get());
        FFrameRowNode back;
        ASSERT_TRUE(readRecord(back, bytes, order));
        EXPECT_EQ(back.getWidth(), 100);
        EXPECT_EQ(back.getStyle(), 0x400);
        EXPECT_EQ(back.getAttach(), 0);
        EXPECT_STREQ(back.getTitle(), "");
        // Every shorter length must fail, including those that end exactly between two fields.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            FFrameRowNode shortened;
            EXPECT_FALSE(readRecord(shortened, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)), order));
        }
    }
}

}  // namespace frame_node_test
