/*
 * Runs a table of element cases through UIParser::createNode and checks each node's element text,
 * its binary record in little-endian and big-endian order, and the text it gives once that record
 * has been read into a fresh node. The expected bytes are built by hand, so writer and reader are
 * judged against a fixed layout and not merely against each other. Each record is also cut at
 * every shorter length and must then fail to read. Two smaller tests cover the section tags and
 * element content set through setText.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "containers/CmArray.h"
#include "io/FMemoryStream.h"
#include "skin/FTagNode.h"
#include "skin/FTagTable.h"
#include "skin/SkinAttributes.h"
#include "skin/UIParser.h"
#include "SkinTestSupport.h"

namespace {

struct Attribute
{
    const char* name;
    const char* value;
};

// One element: its attributes in, its element text out, its record (built
// from the record table in the byte order given) and its element text after
// the record was read back into a new node.
struct ElementCase
{
    const char* tag;
    std::vector<Attribute> attributes;
    // Attributes the element doesn't keep are missing here: the comment case is given a name as
    // well, yet expects only its comment back.
    const char* text;
    // Called once per byte order, so it only appends fields; the order itself belongs to the
    // RecordBytes passed in.
    std::function<void(skintest::RecordBytes&)> record;
    // Differs from text where the record leaves something out: include keeps condition="NOT MAC"
    // when read from attributes, but its record has no place for it.
    const char* textFromRecord;
};

std::string elementText(const FTagNode& node)
{
    FString text;
    node.toElementText(text);
    return text.text();
}

const std::vector<ElementCase>& cases()
{
    using skintest::RecordBytes;
    // Paths show both separators: skins\extra.xml is stored in the record as skins/extra.xml and
    // comes back with the backslash. A define stores a number: "#1F" is hexadecimal, 1 * 16 + 15 =
    // 31, while "wide" gives 0. The ampersand is escaped in element text but stays raw in the
    // record.
    static const std::vector<ElementCase> table = {
        {"comment",
         {{"comment", "keep this"}, {"name", "ignored"}},
         "<comment comment=\"keep this\"/>",
         [](RecordBytes& r) { r.text("keep this").text(""); },
         "<comment comment=\"keep this\"/>"},
        {"info",
         {{"name", "Skin-Name"}, {"data", "d"}, {"value", "Night & Day"}},
         "<info name=\"Skin-Name\" data=\"d\" value=\"Night &amp; Day\"/>",
         [](RecordBytes& r) { r.text("Skin-Name").text("d").text("Night & Day"); },
         "<info name=\"Skin-Name\" data=\"d\" value=\"Night &amp; Day\"/>"},
        {"include",
         {{"name", "n"}, {"data", "d"}, {"file", "skins\\extra.xml"}, {"condition", "NOT MAC"}},
         "<include file=\"skins\\extra.xml\" condition=\"NOT MAC\"/>",
         [](RecordBytes& r) { r.text("skins/extra.xml").text(""); },
         "<include file=\"skins\\extra.xml\"/>"},
        {"translations",
         {{"file", "lang/de.xml"}, {"condition", "X"}},
         "<translations file=\"lang\\de.xml\" condition=\"X\"/>",
         [](RecordBytes& r) { r.text("lang/de.xml").text(""); },
         "<translations file=\"lang\\de.xml\"/>"},
        {"define",
         {{"name", "width"}, {"value", "#1F"}},
         "<define name=\"width\" value=\"31\"/>",
         [](RecordBytes& r) { r.text("width").text("").int32Field(31); },
         "<define name=\"width\" value=\"31\"/>"},
        {"define",
         {{"name", "none"}, {"value", "wide"}},
         "<define name=\"none\" value=\"0\"/>",
         [](RecordBytes& r) { r.text("none").text("").int32Field(0); },
         "<define name=\"none\" value=\"0\"/>"},
        {"script",
         {{"name", "onLoad"}},
         "<script name=\"onLoad\"/>",
         [](RecordBytes& r) { r.text("onLoad").text("").text(""); },
         "<script name=\"onLoad\"/>"},
        {"skin", {{"name", "s"}}, "<skin name=\"s\"/>", [](RecordBytes& r) { r.text("s").text(""); }, "<skin name=\"s\"/>"},
    };
    return table;
}

}  // namespace

TEST(SkinMetaElements, AttributesAndRecordsInBothByteOrders)
{
    for (const ElementCase& c : cases())
    {
        SCOPED_TRACE(c.text);
        CmArray list;
        initAttributeList(list);
        for (const Attribute& a : c.attributes)
            setAttribute(list, a.name, a.value);
        std::unique_ptr<FTagNode> node(UIParser::createNode(c.tag, list));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(elementText(*node), c.text);
        for (bool big : {false, true})
        {
            FMemoryStream stream;
            stream.byteOrder = big ? FStreamer::kBigEndian : FStreamer::kLittleEndian;
            ASSERT_TRUE(node->writeBinary(stream));
            skintest::RecordBytes expected(big);
            c.record(expected);
            EXPECT_EQ(skintest::contents(stream), expected.get()) << (big ? "big" : "little");
            // Writing left the position at the end of the record, so reading must start over from
            // the front.
            stream.rewind();
            std::unique_ptr<FTagNode> back(createTagNode(node->getTagIndex()));
            ASSERT_TRUE(back->readBinary(stream));
            EXPECT_EQ(elementText(*back), c.textFromRecord);
            // The bound is strict because the full length is the one size that must succeed; size
            // 0 tests an empty stream.
            for (int64 size = 0; size < stream.getSize(); ++size)
            {
                // The cut stream needs the same byte order, otherwise a big-endian length would be
                // misread and the read could fail for a reason other than the cut.
                FMemoryStream cut(stream.getData(), int32(size));
                cut.byteOrder = stream.byteOrder;
                std::unique_ptr<FTagNode> partial(createTagNode(node->getTagIndex()));
                EXPECT_FALSE(partial->readBinary(cut)) << "cut at " << size;
            }
        }
    }
}

TEST(SkinMetaElements, SectionsAreTagNodesOfTheirKind)
{
    for (const char* tag : {"header", "resources", "scheme", "scripts", "definitions", "templates"})
    {
        CmArray list;
        initAttributeList(list);
        setAttribute(list, "name", "n");
        std::unique_ptr<FTagNode> node(UIParser::createNode(tag, list));
        ASSERT_NE(node, nullptr) << tag;
        EXPECT_EQ(elementText(*node), std::string("<") + tag + " name=\"n\"/>");
        // No byte order is set here, so the check below also pins the stream's default to
        // little-endian.
        FMemoryStream stream;
        node->writeBinary(stream);
        EXPECT_EQ(skintest::contents(stream), skintest::RecordBytes(false).text("n").text("").get()) << tag;
    }
}

TEST(SkinMetaElements, ScriptTextTravelsInItsRecordAndAsContent)
{
    // The content is the third text of the record, after the name and the empty data; the script
    // row in the table covers the same record with no content.
    std::unique_ptr<FTagNode> script(createTagNode(28));
    script->setName("s");
    script->setText("go();");
    FMemoryStream stream;
    stream.byteOrder = FStreamer::kBigEndian;
    script->writeBinary(stream);
    EXPECT_EQ(skintest::contents(stream), skintest::RecordBytes(true).text("s").text("").text("go();").get());
    stream.rewind();
    std::unique_ptr<FTagNode> back(createTagNode(28));
    ASSERT_TRUE(back->readBinary(stream));
    EXPECT_STREQ(back->getText(), "go();");
    // No other element keeps content.
    std::unique_ptr<FTagNode> info(createTagNode(4));
    info->setText("ignored");
    EXPECT_EQ(info->getText(), nullptr);
}
