// The matrix and column elements: "matrix", "columns", "column".
#include <gtest/gtest.h>

#include "skin/FColumnListNode.h"
#include "skin/FColumnNode.h"
#include "skin/FMatrixViewNode.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace column_node_test {

// Checks how column lists and columns turn attributes into style bits, sizes and text, and what
// survives their binary records. optionField supplies the number for each option row; for a
// column, a name it does not test for ends at the minimum width. The remaining tests cover how a
// bitmap cell replaces its data text and how little of a column is recorded.
int32 optionField(const FTagNode& node, const char* attribute)
{
    const std::string name(attribute);
    if (node.getTagIndex() == FColumnListNode::kKind)
        return static_cast<const FColumnListNode&>(node).getStyle();
    const auto& column = static_cast<const FColumnNode&>(node);
    if (name == "style")
        return column.getCellStyle();
    if (name == "just")
        return column.getJustification();
    if (name == "disable")
        return column.getDisabled();
    return name == "width" ? column.getWidth() : column.getMinWidth();
}

// Style words combine as bits and are written in a fixed order, so "size move" comes back as
// "move|size". In "checkbox|edit" 0x4 and 0x10000 make 0x10004. Numbers stop at the first
// character that doesn't fit: "12px" is 12 and "wide" is 0.
const OptionCase kOptionCases[] = {
    {88, "style", "move sort hideable", 0x19, "move|sort|hideable"},
    {89, "style", "checkbox|edit", 0x10004, "checkbox|edit"},
    {89, "style", "edit", 0x10000, "edit"},
    {89, "style", "counter text doubleclick", 0x20001, "text|doubleclick"},
    {89, "just", nullptr, 1, ""},
    {89, "just", "center", 0, "center"},
    {89, "just", "right", 2, "right"},
    {89, "width", "120", 120, "120"},
    {89, "width", "wide", 0, "0"},
    {89, "minwidth", "12px", 12, "12"},
    {89, "disable", "size move", 0x3, "move|size"},
};

class ColumnOptionTest : public testing::TestWithParam<OptionCase>
{
};

TEST_P(ColumnOptionTest, ReadsTheFieldAndWritesItBack)
{
    checkOptionCase(GetParam(), optionField, true);
}

INSTANTIATE_TEST_SUITE_P(Table, ColumnOptionTest, testing::ValuesIn(kOptionCases));

TEST(FColumnNode, ABitmapCellKeepsItsBitmapAsTheDataText)
{
    // With the "bitmap" style the bitmap name takes the place of the data text, so "lost" is gone
    // even when no bitmap is named. Under "text" the data stays and the bitmap is ignored.
    auto node = parseNode(89, {{"name", "icon"}, {"data", "lost"}, {"style", "bitmap"}, {"bitmap", "icons"}});
    EXPECT_STREQ(node->getData(), "icons");
    EXPECT_EQ(writtenValue(*node, "data"), "icons");
    EXPECT_EQ(writtenValue(*node, "bitmap"), "icons");
    auto without = parseNode(89, {{"data", "lost"}, {"style", "bitmap"}});
    EXPECT_STREQ(without->getData(), "");
    auto text = parseNode(89, {{"data", "kept"}, {"style", "text"}, {"bitmap", "icons"}});
    EXPECT_STREQ(text->getData(), "kept");
    EXPECT_EQ(writtenValue(*text, "bitmap"), "<absent>");
    // A fresh column is centred.
    EXPECT_EQ(writtenValue(FColumnNode(), "just"), "center");
}

TEST(FColumnNode, ColumnsKeepOnlyNameAndDataInTheirRecords)
{
    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        auto list = parseNode(88, {{"name", "cols"}, {"style", "move"}, {"autosave", "Table"}});
        RecordBytes expected(order);
        // The expected record ends after name and data; the list's style and autosave name are not
        // in it.
        expected.tag("cols", "");
        EXPECT_EQ(writeRecord(*list, order), expected.get());
        auto column = parseNode(89, {{"name", "c"}, {"title", "Name"}, {"width", "40"}, {"style", "text"}});
        FColumnNode back;
        ASSERT_TRUE(readRecord(back, writeRecord(*column, order), order));
        EXPECT_STREQ(back.getName(), "c");
        // The width of 40 is not in the record, so the node read back has 0.
        EXPECT_EQ(back.getWidth(), 0);
        EXPECT_EQ(back.getCellStyle(), 0);
        EXPECT_STREQ(back.getTitle(), "");
    }
    EXPECT_EQ(writtenValue(*parseNode(88, {{"autosave", ""}}), "autosave"), "<absent>");
    EXPECT_TRUE(FMatrixViewNode().isKindOf(78));
}

}  // namespace column_node_test
