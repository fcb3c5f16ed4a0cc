// Every element of the table, read from attributes that set its fields,
// survives being written as skin XML and read back from that text, and
// being written as its binary record and read back from those bytes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "io/FMemoryStream.h"
#include "io/FXmlParser.h"
#include "io/FXmlWriter.h"
#include "skin/FCommentNode.h"
#include "skin/SkinElementSamples.h"
#include "skin/SkinElementTestSupport.h"
#include "skin/UIDescription.h"

using namespace skintest;

namespace tag_table_round_trip_test {

// The first element of a text: its tag, attributes and text, or a comment.
class FirstElement : public FXmlParser
{
public:
    // Comments are switched on in addition to the parser's default flags; without them a comment
    // element would leave no trace here.
    explicit FirstElement(FStream* stream) : FXmlParser(stream) { setFlags(getFlags() | kDeliverComments); }

    bool startElement(const char* name, CmArray& attributes, bool, void*) override
    {
        // The depth is raised for each element, but only the first one at the top level is
        // recorded, since the tag is no longer empty after that.
        if (++depth == 1 && tag.empty()) {
            tag = name;
            // The attributes are copied so that the list can still be read once parsing is over,
            // whatever becomes of the parser's own array.
            for (int32 i = 0; i < attributes.getCount(); ++i)
                list.get().add(new FXmlAttribute(*static_cast<FXmlAttribute*>(attributes.at(i))));
        }
        return true;
    }
    bool endElement(const char*, void*) override
    {
        --depth;
        return true;
    }
    void characterData(const char* data, int32 length, void*) override
    {
        // Only text directly inside the outermost element is kept, not that of nested ones.
        // Appending by length joins text that arrives in several pieces.
        if (depth == 1)
            text.append(data, size_t(length));
    }
    void comment(const char* data, void*, bool) override
    {
        // A comment counts only while no element has been seen. A tag that is still empty after
        // parsing therefore marks the text as a comment.
        if (tag.empty())
            remark += data;
    }

    std::string tag;
    std::string text;
    std::string remark;
    AttributeList list{Pairs{}};

private:
    // Zero outside any element, 1 inside the outermost one.
    int32 depth = 0;
};

std::string xmlOf(const FTagNode& node)
{
    FMemoryStream stream;
    // Empty values are left out, so an attribute set to nothing and one never set look the same in
    // this text.
    FXmlWriter writer(&stream, FXmlWriter::kEscapeValues | FXmlWriter::kSkipEmptyValues);
    EXPECT_TRUE(writeNode(writer, node));
    // The length is passed explicitly, so the string does not depend on a terminator in the
    // stream.
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

// The node that the element of text reads into.
std::unique_ptr<FTagNode> readXml(const std::string& text)
{
    FMemoryStream stream;
    stream.writeRaw(text.data(), int64(text.size()));
    // Writing leaves the position at the end, so the parser would find nothing without this step.
    stream.seek(0, FStreamer::kSeekSet);
    FirstElement parser(&stream);
    EXPECT_TRUE(parser.parse(nullptr)) << text;
    if (parser.tag.empty()) {
        // The writer puts a blank on each side of a comment's text.
        FString remark(parser.remark.c_str());
        remark.trim();
        return std::make_unique<FCommentNode>(remark.text());
    }
    // An unknown tag has kind -1, for which no node is made. The failure is then recorded here and
    // the null result stops the calling test.
    std::unique_ptr<FTagNode> node(createTagNode(findTagKind(parser.tag.c_str())));
    if (!node) {
        ADD_FAILURE() << "no element " << parser.tag;
        return nullptr;
    }
    node->parseAttributes(parser.list.get());
    // The writer indents the content on lines of its own.
    std::string content = parser.text;
    const size_t first = content.find_first_not_of("\r\n\t ");
    const size_t last = content.find_last_not_of("\r\n\t ");
    // Only the outer blanks go: a newline, two spaces, "abc" and a newline give first 3 and last
    // 5, so three characters are kept. Text made of blanks alone becomes empty, and setText is not
    // called.
    content = first == std::string::npos ? "" : content.substr(first, last - first + 1);
    if (!content.empty())
        node->setText(content.c_str());
    return node;
}

class TagTableRoundTripTest : public testing::TestWithParam<Sample>
{
protected:
    DefaultSchemeScope defaultScheme;
};

// The node is filled from the sample, then sent through XML and through the record. Each copy is
// written again and compared with the first output, so a value lost or altered on reading shows up
// as a difference.
TEST_P(TagTableRoundTripTest, SurvivesXmlAndRecord)
{
    const Sample& sample = GetParam();
    SCOPED_TRACE(getTagName(sample.kind));
    std::unique_ptr<FTagNode> node(createTagNode(sample.kind));
    ASSERT_NE(node, nullptr);
    AttributeList list(sample.attributes);
    node->parseAttributes(list.get());
    // A null text means that the sample has no content, which is not the same as setting an empty
    // one.
    if (sample.text)
        node->setText(sample.text);

    const std::string xml = xmlOf(*node);
    std::unique_ptr<FTagNode> fromXml = readXml(xml);
    ASSERT_NE(fromXml, nullptr);
    EXPECT_EQ(fromXml->getTagIndex(), sample.kind);
    EXPECT_EQ(xmlOf(*fromXml), xml);
    EXPECT_EQ(writtenAttributes(*fromXml), writtenAttributes(*node));

    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        bool written = false;
        const std::vector<uint8_t> bytes = writeRecord(*node, order, &written);
        ASSERT_TRUE(written);
        // The new node is made from the sample's kind, because reading fills an existing node and
        // does not choose its class.
        std::unique_ptr<FTagNode> fromRecord(createTagNode(sample.kind));
        ASSERT_TRUE(readRecord(*fromRecord, bytes, order)) << (order == FStreamer::kBigEndian ? "big" : "little");
        // Comparing bytes covers what the record holds; attributes that a class leaves out of its
        // record are not checked here.
        EXPECT_EQ(writeRecord(*fromRecord, order), bytes);
        EXPECT_STREQ(fromRecord->getName(), node->getName());
    }
}

// gtest puts this into the test's name, which must be unique and made of letters, digits or
// underscores. Two samples of one kind would therefore clash.
std::string sampleName(const testing::TestParamInfo<Sample>& info)
{
    std::string name = getTagName(info.param.kind);
    return name == "a" ? "link" : name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TagTableRoundTripTest, testing::ValuesIn(kSamples), sampleName);

TEST(TagTableRoundTrip, SamplesCoverEveryKindWithANodeClass)
{
    std::set<int32> sampled;
    for (const Sample& sample : kSamples)
        sampled.insert(sample.kind);
    for (int32 kind = 0; kind < kTagTableSize; ++kind) {
        std::unique_ptr<FTagNode> node(createTagNode(kind));
        // The check works both ways: a kind with a class but no sample fails, and so does a sample
        // for a kind without one, such as "fontresource".
        EXPECT_EQ(sampled.count(kind) == 1, node != nullptr) << getTagName(kind);
    }
}

}  // namespace tag_table_round_trip_test
