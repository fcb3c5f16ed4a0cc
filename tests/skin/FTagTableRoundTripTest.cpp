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
#include "skin/SkinElementTestSupport.h"
#include "skin/UIDescription.h"

using namespace skintest;

namespace tag_table_round_trip_test {

struct Sample
{
    int32 kind;
    Pairs attributes;
    const char* text;  // character content, or null
};

// The view attributes every view sample carries besides its own.
Pairs view(Pairs own)
{
    Pairs pairs{{"name", "v"}, {"data", "ctl"}, {"size", "1,2,30,40"}, {"attach", "left right"},
                {"title", "Title"}, {"tip", "Tip"}, {"cursor", "hand"}, {"focus", "no"}};
    pairs.insert(pairs.end(), own.begin(), own.end());
    return pairs;
}

const Sample kSamples[] = {
    {0, {{"name", "n"}, {"data", "d"}}, nullptr},
    {1, {{"comment", "a remark"}}, nullptr},
    {2, {}, nullptr},
    {3, {}, nullptr},
    {4, {{"name", "version"}, {"value", "2.1"}}, nullptr},
    {5, {{"file", "parts\\more.xml"}, {"condition", "NOT mac"}}, nullptr},
    {6, {}, nullptr},
    {7, {{"name", "r"}, {"data", "d"}, {"path", "res/file.bin"}}, nullptr},
    {8, {{"name", "b"}, {"path", "img/b.png"}, {"mask", "#FF00FF"}, {"alpha", "128"}}, nullptr},
    {9,
     {{"name", "f"}, {"path", "img/f.png"}, {"framecount", "12"}, {"defaultframe", "3"}, {"framealign", "horizontal"},
      {"interval", "40"}},
     nullptr},
    {10, {{"name", "d"}, {"path", "img/d.png"}, {"style", "tile"}, {"center", "4,4,8,8"}}, nullptr},
    {11, {{"name", "t"}, {"path", "img/t.png"}, {"group", "Buttons"}}, nullptr},
    {12, {{"name", "c"}, {"data", "first"}}, nullptr},
    {13, {{"name", "s"}, {"data", "b"}, {"rect", "1,2,3,4"}}, nullptr},
    {14, {{"name", "arrow"}, {"path", "cur/arrow.cur"}}, nullptr},
    {15, {{"name", "a"}, {"data", "f"}, {"mode", "loop"}}, nullptr},
    {17,
     {{"name", "lcd"}, {"bitmap", "digits"}, {"chars", "0123456789"}, {"charwidth", "8"}, {"columns", "10"},
      {"givenwidth", "1"}, {"fallback", "Small"}},
     nullptr},
    {18, {{"name", "shape"}, {"data", "back"}}, nullptr},
    {19, {{"name", "area"}, {"bitmap", "corner"}, {"offset", "3,4"}, {"attach", "right"}}, nullptr},
    {20, {{"name", "p"}, {"path", "presets/p.xml"}, {"flags", "1"}}, nullptr},
    {21, {{"name", "scheme"}}, nullptr},
    {22, {{"name", "Accent"}, {"value", "#102030"}}, nullptr},
    {23, {{"name", "Margin"}, {"value", "6"}}, nullptr},
    {26, {}, nullptr},
    {27, {}, nullptr},
    {28, {{"name", "onLoad"}}, "run();"},
    {29, {}, nullptr},
    {30, {{"name", "w"}, {"value", "120"}}, nullptr},
    {31, {{"name", "Mixer"}, {"title", "Mixer"}, {"style", "extended"}, {"category", "Views"}}, nullptr},
    {32,
     {{"name", "meter"}, {"title", "Meter"}, {"style", "hidden"}, {"group", "1"}, {"condition", "wide"},
      {"command", "View|Meter"}, {"shortcut", "m"}},
     nullptr},
    {33, {{"name", "g"}, {"parent", "top"}, {"style", "vertical"}, {"attach", "left"}}, nullptr},
    {34, {}, nullptr},
    {35,
     view({{"width", "100"}, {"height", "50"}, {"margin", "4"}, {"spacing", "2"}, {"style", "border"}}), nullptr},
    {36, view({}), nullptr},
    {37, view({}), nullptr},
    {38, {{"name", "Big"}, {"face", "Sans"}, {"size", "14"}, {"style", "bold"}, {"color", "#FF0000"}}, nullptr},
    {39, {{"condition", "wide AND NOT mac"}}, nullptr},
    {40, {{"name", "sub"}}, nullptr},
    {41, view({{"style", "vertical"}, {"bitmap", "grip"}, {"min-topleft", "50"}, {"min-bottomright", "20"}}), nullptr},
    {42, {{"name", "p"}, {"value", "v"}}, nullptr},
    {43,
     {{"variable", "i"}, {"range", "1..4"}, {"offset", "2"}, {"step", "1"}, {"condition", "wide"}, {"style", "x"}},
     nullptr},
    {44, {{"condition", "wide"}}, nullptr},
    {45, {{"variable", "v"}, {"setting", "s"}}, nullptr},
    {46, view({}), nullptr},
    {47,
     view({{"background", "back"}, {"shape", "round"}, {"buttons", "okcancel"}, {"style", "dialog"},
           {"sizelimit", "10,10,400,300"}, {"help", "topic"}}),
     nullptr},
    {48, view({{"class", "Meter"}, {"style", "led"}}), nullptr},
    {49, view({{"style", "hadjust"}}), nullptr},
    {50, view({{"style", "alwaysActive"}}), nullptr},
    {51, view({}), nullptr},
    {52, view({{"locator", "setup/audio"}}), nullptr},
    {53, view({{"style", "toggle"}, {"just", "left"}, {"bitmap", "sw"}, {"icon", "i"}, {"blink", "1"}, {"offset", "1,1"}}),
     nullptr},
    {54, view({{"style", "cross push"}, {"bitmap", "cb"}}), nullptr},
    {55, view({{"style", "cross"}}), nullptr},
    {56, view({{"align", "vertical"}, {"style", "x"}, {"spacing", "3"}, {"bitmaps", "rb"}}), nullptr},
    {57, view({{"style", "vertical"}, {"bitmaps", "bars"}}), nullptr},
    {58, view({{"style", "vertical"}, {"bitmap", "strip"}, {"handle", "h"}, {"background", "bg"}, {"offset", "5,6"},
               {"stripcolor", "#102030"}}),
     nullptr},
    {59, view({{"style", "popup-slider"}, {"handle", "h"}, {"background", "bg"}, {"offset", "2,3"}}), nullptr},
    {60, view({{"style", "border"}, {"just", "right"}, {"bgcolor", "#FFFFFF"}, {"displaywidth", "5"}, {"units", "dB"}}),
     nullptr},
    {61, view({{"style", "border"}}), nullptr},
    {62, view({{"style", "border"}}), nullptr},
    {63, view({{"style", "border"}}), nullptr},
    {64, view({{"style", "vertical"}}), nullptr},
    {65, view({{"popup-size", "200,300"}}), nullptr},
    {66, view({{"style", "border"}}), nullptr},
    {67, view({{"bitmapfont", "lcd"}}), nullptr},
    {68, view({{"bitmap", "logo"}, {"style", "scale"}}), nullptr},
    {69, view({{"just", "left"}, {"style", "bold"}}), nullptr},
    {70, view({{"just", "right"}}), nullptr},
    {71, view({{"style", "title"}, {"expandtemplate", "More"}, {"id", "x1"}}), nullptr},
    {72, view({{"style", "vertical"}, {"spacing", "2,3,4,5"}, {"rowheight", "18"}}), nullptr},
    {73, view({{"spacing", "1,1,0,0"}, {"colwidth", "20"}}), nullptr},
    {74, view({{"maximum", "max"}, {"style", "vertical"}, {"bitmap", "seg"}, {"segmentsize", "3"}, {"background", "bg"},
               {"offset", "1,2"}}),
     nullptr},
    {75, view({{"bitmap", "disp"}, {"style", "x"}}), nullptr},
    {76, view({{"style", "solidroundrect"}, {"mode", "x"}, {"bgcolor", "#102030"}}), nullptr},
    {77, view({{"style", "tabsTop"}, {"tabwidth", "80"}}), nullptr},
    {78, view({{"style", "border"}}), nullptr},
    {79, view({{"style", "border nodigits"}}), nullptr},
    {80, view({{"style", "x"}}), nullptr},
    {81, view({{"script", "draw"}}), nullptr},
    {82, view({{"href", "https://example.invalid/help"}}), nullptr},
    {83, view({{"spacing", "4,4,2,0"}}), nullptr},
    {84, view({{"bitmapfont", "lcd"}, {"step", "2"}, {"distance", "#20"}, {"modeval", "mode"}, {"rate", "90"}}), nullptr},
    {85, view({{"style", "border"}, {"bgcolor", "#FFFFFF"}}), nullptr},
    {86, view({{"style", "border"}, {"bgcolor", "#FFFFFF"}}), nullptr},
    {87, view({}), nullptr},
    {88, {{"name", "cols"}, {"style", "move sort"}, {"autosave", "Table"}}, nullptr},
    {89, {{"name", "c"}, {"title", "Name"}, {"style", "text"}, {"width", "40"}, {"minwidth", "12"}, {"just", "right"}},
     nullptr},
    {90, view({{"style", "right inv"}, {"base", "B"}, {"extension", "E"}}), nullptr},
    {91, view({}), nullptr},
    {92, view({{"style", "hesitate modified"}}), nullptr},
};

// The first element of a text: its tag, attributes and text, or a comment.
class FirstElement : public FXmlParser
{
public:
    explicit FirstElement(FStream* stream) : FXmlParser(stream) { setFlags(getFlags() | kDeliverComments); }

    bool startElement(const char* name, CmArray& attributes, bool, void*) override
    {
        if (++depth == 1 && tag.empty()) {
            tag = name;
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
        if (depth == 1)
            text.append(data, size_t(length));
    }
    void comment(const char* data, void*, bool) override
    {
        if (tag.empty())
            remark += data;
    }

    std::string tag;
    std::string text;
    std::string remark;
    AttributeList list{Pairs{}};

private:
    int32 depth = 0;
};

std::string xmlOf(const FTagNode& node)
{
    FMemoryStream stream;
    FXmlWriter writer(&stream, FXmlWriter::kEscapeValues | FXmlWriter::kSkipEmptyValues);
    EXPECT_TRUE(writeNode(writer, node));
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

// The node that the element of text reads into.
std::unique_ptr<FTagNode> readXml(const std::string& text)
{
    FMemoryStream stream;
    stream.writeRaw(text.data(), int64(text.size()));
    stream.seek(0, FStreamer::kSeekSet);
    FirstElement parser(&stream);
    EXPECT_TRUE(parser.parse(nullptr)) << text;
    if (parser.tag.empty()) {
        // The writer puts a blank on each side of a comment's text.
        FString remark(parser.remark.c_str());
        remark.trim();
        return std::make_unique<FCommentNode>(remark.text());
    }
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

TEST_P(TagTableRoundTripTest, SurvivesXmlAndRecord)
{
    const Sample& sample = GetParam();
    SCOPED_TRACE(getTagName(sample.kind));
    std::unique_ptr<FTagNode> node(createTagNode(sample.kind));
    ASSERT_NE(node, nullptr);
    AttributeList list(sample.attributes);
    node->parseAttributes(list.get());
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
        std::unique_ptr<FTagNode> fromRecord(createTagNode(sample.kind));
        ASSERT_TRUE(readRecord(*fromRecord, bytes, order)) << (order == FStreamer::kBigEndian ? "big" : "little");
        EXPECT_EQ(writeRecord(*fromRecord, order), bytes);
        EXPECT_STREQ(fromRecord->getName(), node->getName());
    }
}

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
        EXPECT_EQ(sampled.count(kind) == 1, node != nullptr) << getTagName(kind);
    }
}

}  // namespace tag_table_round_trip_test
