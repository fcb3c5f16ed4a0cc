// The set-up dialog's template and the progress and common dialogs'
// templates, transcribed as fixture skins, read into the expected trees and
// through both round trips: XML text to tree to XML text, and every node
// through its binary record.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/graphics/UColor.h"
#include "io/FMemoryStream.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplateNode.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"
#include "skin/SkinElementTestSupport.h"

using namespace skintest;

namespace template_fixtures_test {

// One node of a tree in document order: its depth below the template, its
// kind and every attribute it writes.
struct Row
{
    // The root has depth 0 and each level adds one. Together with document order this fixes the
    // shape of the tree, so no parent links are needed.
    int depth;
    int32 kind;
    Pairs attributes;
};

// Joins attribute groups into one row. The order of the operands matters, because rows are
// compared as vectors: the same pairs in another order would not match.
Pairs operator+(Pairs a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The leading attributes of a view row, in the order the node writes them. Data, tip and cursor
// are empty throughout these fixtures, so they are not parameters.
Pairs view(const char* name, const char* size, const char* attach, const char* title = "")
{
    return {{"name", name}, {"data", ""}, {"size", size}, {"attach", attach}, {"title", title}, {"tip", ""},
            {"cursor", ""}};
}

// A template's own attributes, which follow those of view(). Only the style and the size limit
// vary between the fixtures; "0,0,0,0" is what is written when the skin sets no limit.
Pairs templateOwn(const char* style, const char* sizeLimit = "0,0,0,0")
{
    return {{"background", ""}, {"shape", ""},      {"scheme", ""},        {"buttons", ""},
            {"style", style},   {"background-style", ""}, {"sizelimit", sizeLimit}, {"help", ""}};
}

// The cell attribute changes its name with the direction: vertical rows write "rowheight", the
// horizontal one writes "colwidth". Both have the value -1 here.
Pairs rowcol(const char* style, const char* cellName = "rowheight")
{
    return {{"style", style}, {"spacing", "0,0,0,0"}, {cellName, "-1"}};
}

Pairs optionMenu()
{
    return {{"style", "border|popdown"}, {"just", ""},    {"bgcolor", ""},
            {"displaywidth", "200"},     {"units", ""},   {"popup-size", "0,0,0,0"}};
}

// Shared by kinds 60, 61 and 62, which write the same five attributes. Their displaywidth is -1
// here, where the option menus above have 200.
Pairs textOwn(const char* style, const char* just = "")
{
    return {{"style", style}, {"just", just}, {"bgcolor", ""}, {"displaywidth", "-1"}, {"units", ""}};
}

// The event attributes are written even when empty, so each one has to appear in the expected row.
// The abort button passes "push|scheme" in place of the default style.
Pairs pushSwitch(const char* style = "push")
{
    return {{"style", style},     {"just", ""},       {"bitmap", ""},       {"icon", ""},
            {"blink", ""},        {"onMouseover", ""}, {"onMouseout", ""},   {"onMousedown", ""},
            {"onMouseup", ""},    {"onSwitchon", ""},  {"onSwitchoff", ""},  {"offset", "0,0"}};
}

Pairs groupFrame()
{
    return {{"style", "groupframe"}, {"bgcolor", ""}};
}

// These constants are copied into the trees below while the program starts. Initialisation runs in
// order of definition within a file, so they must stay above the tables that use them.
const Pairs kValueBox = textOwn("border|popup-slider|horiz-valuebar");
const Pairs kLabel{{"just", ""}, {"style", ""}};
const Pairs kCheckBox{{"style", ""}, {"bitmap", ""}};
const char* const kHybrid = "Enable Hybrid Rewire Mode (it requires restart!)";

// Both conditional branches are in the tree, since reading evaluates neither: the rows of kind 39
// hold just their condition. That is why hybridMode, midiInput and midiReset appear twice, with
// different attach values for the last two. The final kind 49 row returns to depth 2, which puts
// the close button beside the branches and not inside one.
const std::vector<Row> kSetupTree = {
    {0, 47, view("ToneWrightSetup", "", "") + templateOwn("")},
    {1, 72, view("", "", "all") + rowcol("vertical")},
    {2, 39, {{"condition", "asioMode"}}},
    {3, 76, view("", "", "all", "AUDIO") + groupFrame()},
    {4, 72, view("", "", "") + rowcol("vertical")},
    {5, 65, view("asioDevice", "0,0,300,22", "left|top", "ASIO Device") + optionMenu()},
    {5, 46, view("routingMatrix", "0,0,300,100", "all")},
    {5, 53, view("asioControlPanel", "", "left|bottom", "ASIO Control Panel") + pushSwitch()},
    {3, 76, view("", "", "left|right|bottom", "MIDI") + groupFrame()},
    {4, 72, view("", "", "") + rowcol("vertical")},
    {5, 46, view("", "0,0,300,1", "left|top|right")},
    {5, 54, view("hybridMode", "", "", kHybrid) + kCheckBox},
    {5, 65, view("midiInput", "0,0,300,22", "left|bottom", "MIDI Input") + optionMenu()},
    {5, 53, view("midiReset", "", "left|bottom", "Reset MIDI") + pushSwitch()},
    {3, 76, view("", "", "left|right|bottom", "TEMPO") + groupFrame()},
    {4, 46, view("", "0,0,300,1", "")},
    {4, 72, view("", "", "") + rowcol("horizontal", "colwidth")},
    {5, 69, view("", "", "", "Tempo") + kLabel},
    {5, 62, view("tempo", "0,0,49,25", "") + kValueBox},
    {5, 46, view("", "0,0,20,25", "")},
    {5, 69, view("", "", "", "Time Sign.") + kLabel},
    {5, 62, view("sigNumerator", "0,0,45,25", "") + kValueBox},
    {5, 62, view("sigDenominator", "0,0,45,25", "") + kValueBox},
    {2, 39, {{"condition", "NOT asioMode"}}},
    {3, 76, view("", "", "all", "MIDI") + groupFrame()},
    {4, 72, view("", "", "") + rowcol("vertical")},
    {5, 54, view("hybridMode", "", "", kHybrid) + kCheckBox},
    {5, 65, view("midiInput", "0,0,300,22", "", "MIDI Input") + optionMenu()},
    {5, 53, view("midiReset", "", "", "Reset MIDI") + pushSwitch()},
    {2, 49, view("", "0,0,300,30", "left|right|bottom") + Pairs{{"style", "right|bottom"}}},
    {3, 53, view("close", "", "", "Close") + pushSwitch()},
};

// The abort button has depth 2 because it sits below the canCancel condition; the other controls
// hang directly from the template.
const std::vector<Row> kProgressTree = {
    {0, 47, view("ProgressDialog", "0,0,400,140", "") + templateOwn("dialogstyle|title|menu")},
    {1, 69, view("title", "10,6,380,20", "") + Pairs{{"just", ""}, {"style", "autowidth"}}},
    {1, 70, view("info", "10,30,380,20", "") + Pairs{{"just", "left|wordwrap"}}},
    {1, 79, view("progress", "10,50,380,25", "") + Pairs{{"style", "border"}}},
    {1, 70, view("time", "10,85,380,20", "") + Pairs{{"just", ""}}},
    {1, 39, {{"condition", "canCancel"}}},
    {2, 53, view("abort", "290,110,100,22", "right|bottom", "Abort") + pushSwitch("push|scheme")},
};

// This tree has a size limit other than zero, "300,60,1000,60", so it is the one that shows the
// limit surviving XML but not the binary record.
const std::vector<Row> kCommonTree = {
    {0, 47, view("CommonDialog", "0,0,350,60", "all") + templateOwn("dialogstyle|title|menu|rememberpos", "300,60,1000,60")},
    {1, 72, view("", "", "all") + Pairs{{"style", "vertical"}, {"spacing", "8,8,4,0"}, {"rowheight", "-1"}}},
    {2, 60, view("prompt", "0,0,334,18", "") + textOwn("transparent", "left")},
    {2, 61, view("userinput", "0,0,334,22", "left|right") + textOwn("border|immediate")},
};

// What the binary records leave out of these trees: the template's style
// kind, background style and size limit, and a progress bar's style.
std::vector<Row> afterRecords(std::vector<Row> rows)
{
    // The rows are a copy taken by value, so the shared tables stay as they are for the XML tests.
    for (Row& row : rows)
        for (auto& [name, value] : row.attributes) {
            // rfind with position 0 matches only at the start, so the setup template's empty style
            // is left alone. "dialogstyle|title|menu|rememberpos" loses its first 12 characters
            // and becomes "title|menu|rememberpos".
            if (row.kind == 47 && name == "style" && value.rfind("dialogstyle|", 0) == 0)
                value.erase(0, std::string("dialogstyle|").size());
            if (row.kind == 47 && name == "sizelimit")
                value = "0,0,0,0";
            // The progress dialog's bar is expected to go from "border" to an empty style. The
            // attribute itself stays in the row, because the node still writes it.
            if (row.kind == 79 && name == "style")
                value = "";
        }
    return rows;
}

// Adds the node before its children, which gives the document order the tables use: a row's parent
// is the nearest earlier row with a depth one less.
void collectRows(const FTagNode& node, int depth, std::vector<Row>& rows)
{
    rows.push_back({depth, node.getTagIndex(), writtenAttributes(node)});
    for (int32 i = 0; i < node.countChildren(); ++i)
        collectRows(*node.getChild(i), depth + 1, rows);
}

// A fatal assertion here ends only this function, so callers still go on to release their
// description. The null check lets them pass the result of a lookup or a read directly.
void expectTree(const FTagNode* root, const std::vector<Row>& expected)
{
    ASSERT_NE(root, nullptr);
    std::vector<Row> rows;
    collectRows(*root, 0, rows);
    // Must be fatal: the loop indexes both vectors with one counter and would run past the end of
    // a shorter one.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_EQ(rows[i].depth, expected[i].depth);
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].attributes, expected[i].attributes);
    }
}

// The compiled-skin framing of a subtree: kind, record, child count, children.
bool writeTree(const FTagNode& node, FStream& stream)
{
    // The kind goes first because the reader needs it to create the node that then reads the
    // record. The terms are evaluated left to right and stop at the first failure. A leaf ends
    // with a child count of 0.
    if (!stream.writeInt32(node.getTagIndex()) || !node.writeBinary(stream) ||
        !stream.writeInt32(node.countChildren()))
        return false;
    for (int32 i = 0; i < node.countChildren(); ++i)
        if (!writeTree(*node.getChild(i), stream))
            return false;
    return true;
}

// Mirrors writeTree field by field; any change to the order there has to be made here too. The
// caller owns the node returned.
FTagNode* readTree(FStream& stream)
{
    int32 kind = 0;
    int32 count = 0;
    if (!stream.readInt32(kind))
        return nullptr;
    std::unique_ptr<FTagNode> node(createTagNode(kind));
    // Covers a kind the element table has no node for, a record that fails to read and a missing
    // child count. All three give null.
    if (!node || !node->readBinary(stream) || !stream.readInt32(count))
        return nullptr;
    for (int32 i = 0; i < count; ++i) {
        FTagNode* child = readTree(stream);
        // Leaving here destroys the partly built parent through its unique_ptr, so a stream that
        // breaks off deep in the tree yields null at every level above.
        if (!child)
            return nullptr;
        node->appendChild(child);
    }
    // Gives up ownership only once all children have been read.
    return node.release();
}

// Reads a skin text into a description with its templates resolved; null
// when the reader stopped.
UIDescription* parseSkin(const std::string& text, const char* fileName)
{
    UIParser parser(text.data(), int32(text.size()), fileName);
    if (!parser.parse(nullptr)) {
        FString report;
        parser.getErrorReport(report);
        // Non-fatal on purpose: fatal assertions can't be used in a function that returns a value,
        // so the null result tells the caller to stop.
        ADD_FAILURE() << report.text();
        return nullptr;
    }
    // The streamed part is evaluated only when the check fails, that is when the list has an
    // element, so front() is never called on an empty list.
    EXPECT_TRUE(parser.getDroppedElements().empty()) << parser.getDroppedElements().front().text();
    // The caller must call release() on the description when done with it.
    return parser.takeDescription(true);
}

UIDescription* loadFixture(const char* name)
{
    // Binary mode keeps the bytes of the file as they are, without line-end translation. A file
    // that can't be opened reads as empty text, which the check below reports under the fixture's
    // name.
    std::ifstream file(std::string(TW_TEST_DATA_DIR) + "/skin/" + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << name;
    return parseSkin(text, name);
}

// The whole description as XML, enclosed in "skin" with its sections, so
// that it reads back as it stands.
std::string skinText(const UIDescription& description)
{
    // The write level is a global shared with other code, so it is put back after writing. The
    // check in between is non-fatal and can't skip the restore.
    const int32 savedLevel = skinWriteLevel;
    skinWriteLevel = 2;
    FMemoryStream stream;
    EXPECT_TRUE(description.writeXml(stream));
    skinWriteLevel = savedLevel;
    // The length is passed explicitly, as the stream holds bytes and not a zero-terminated string.
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

struct Fixture
{
    const char* file;
    const char* templateName;
    // Points at one of the tables above; the tests only read through it.
    const std::vector<Row>* tree;
};

const Fixture kFixtures[] = {
    {"setup-template.xml", "ToneWrightSetup", &kSetupTree},
    {"progress-dialog.xml", "ProgressDialog", &kProgressTree},
    {"common-dialog.xml", "CommonDialog", &kCommonTree},
};

class SkinTemplateFixtureTest : public testing::TestWithParam<Fixture>
{
protected:
    // googletest builds a new fixture object for each test, so the scheme is installed before the
    // body runs and the previous ones return afterwards, even when a fatal assertion ends the body
    // early.
    DefaultSchemeScope defaultScheme;
};

TEST_P(SkinTemplateFixtureTest, ReadsIntoTheExpectedTree)
{
    const Fixture& f = GetParam();
    UIDescription* description = loadFixture(f.file);
    ASSERT_NE(description, nullptr);
    // The template is looked up inside the description, so the comparison has to finish before the
    // release below.
    expectTree(description->findTemplate(f.templateName), *f.tree);
    description->release();
}

TEST_P(SkinTemplateFixtureTest, XmlTextIsStableOnTheSecondPass)
{
    const Fixture& f = GetParam();
    UIDescription* description = loadFixture(f.file);
    ASSERT_NE(description, nullptr);
    // The fixture file's own text is not the reference, since its layout may differ from what the
    // writer produces. The first written text is, and the second pass must reproduce it exactly.
    const std::string first = skinText(*description);
    description->release();

    UIDescription* again = parseSkin(first, f.file);
    ASSERT_NE(again, nullptr);
    // Stable text alone would not show a loss that happened on the first write, so the tree is
    // checked again as well.
    expectTree(again->findTemplate(f.templateName), *f.tree);
    EXPECT_EQ(skinText(*again), first);
    again->release();
}

// Every element class of this file's families, each with attributes off
// their defaults, read, written, read again and written again.
const char* const kEveryElement = R"(<skin>
<resources>
	<bitmapfont name="digits" bitmap="cells" chars="0123" charwidth="1=0.5" columns="4" givenwidth="#8" fallback="face:Geneva|size:10"/>
</resources>
<scheme>
	<color name="accent" value="#FF8000"/>
	<size name="margin" value="6"/>
	<font name="label" face="Geneva" size="10" style="bold|italic" mode="opaque" color="#102030"/>
</scheme>
<templates>
<template name="Every" size="0,0,500,400" background="back" shape="round" scheme="dark" buttons="ok|cancel" style="panelstyle|sizable" background-style="hrepeat" sizelimit="100,100,*,*" help="topic">
	<controller name="sub" data="x">
		<property name="animation-mode" value="repeat"/>
	</controller>
	<for variable="i" range="1,4" offset="0,20" step="2" condition="NOT last" style="failskip">
		<set condition="inLoop">
			<mutable variable="a|b" setting="1|2"/>
		</set>
	</for>
	<variant condition="wide">
		<switch name="s" size="1,2,3,4" style="multiple|rollover" just="left|top" bitmap="b" icon="i" blink="bl" onSwitchon="script:on" offset="4,2"/>
	</variant>
	<checkbox name="c" style="cross|usefont" bitmap="box"/>
	<radiobutton name="r1"/>
	<bitmapradiobutton name="r2"/>
	<radiogroup name="g" align="horiz" style="respectValue" spacing="5" bitmaps="radios"/>
	<text name="t" style="border|led" just="right" bgcolor="#102030" displaywidth="40" units="ms"/>
	<edit name="e" style="immediate"/>
	<valuebox name="v" style="no-updown|bilinear"/>
	<rationalbox name="q" style="border"/>
	<optmenu name="o" style="commandmenu|nopopdown" popup-size="1,2,30,40"/>
	<opttoggle name="ot" just="center"/>
	<bitmaptext name="bt" style="rotate-180" bitmapfont="digits"/>
	<updownbox name="ud" style="leftright|repeat"/>
	<textview name="tv" just="center"/>
	<texteditor name="te" style="wordwrap" bgcolor="#203040"/>
	<pathselector name="ps" style="dirs-only" bgcolor="#304050"/>
	<listbox name="lb" style="vscroll|hlines"/>
	<progressbar name="pb" style="nodigits"/>
	<rowcol name="rc" style="vertical|clip" spacing="1,2,3,4" rowheight="18"/>
	<rack name="rk" style="horizontal" spacing="1,1,0,0" colwidth="30"/>
	<align name="al" style="vcenter|hadjust"/>
	<alternative name="alt" style="resizeParents"/>
	<expandable name="ex" style="exchange" expandtemplate="More" id="x1"/>
	<extensible name="xt" style="bottom|full-sep" base="B" extension="E"/>
	<separated name="sp" style="vertical|update" bitmap="grip" min-topleft="20" min-bottomright="40"/>
	<multipane name="mp" style="hideTabs" tabwidth="70"/>
	<image name="im" bitmap="pic" style="scale|keepaspect"/>
	<label name="lbl" just="wordwrap" style="autowidth"/>
	<bitmapscale name="bs" maximum="max" style="manipulate" bitmap="seg" segmentsize="3" background="bg" offset="7,8"/>
	<bitmapdisplay name="bd" bitmap="led" style="inactive-dimmed"/>
	<decor name="d" style="framerect" bgcolor="#405060"/>
	<graphics name="gr" script="drawMeter"/>
	<a name="link" href="http://example.org"/>
</template>
</templates>
</skin>
)";

TEST(SkinTemplateFixtures, EveryElementSurvivesTheXmlRoundTrip)
{
    DefaultSchemeScope defaultScheme;
    UIDescription* description = parseSkin(kEveryElement, "every.xml");
    ASSERT_NE(description, nullptr);
    // Rows hold their own copies of the strings and stay valid after the description is released.
    std::vector<Row> first;
    // Starts at the root of the description and not at a template, so the resources and scheme
    // sections are compared too.
    collectRows(*description->getRoot(), 0, first);
    const std::string text = skinText(*description);
    description->release();

    UIDescription* again = parseSkin(text, "every.xml");
    ASSERT_NE(again, nullptr);
    std::vector<Row> second;
    collectRows(*again->getRoot(), 0, second);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_EQ(second[i].kind, first[i].kind);
        EXPECT_EQ(second[i].attributes, first[i].attributes);
    }
    EXPECT_EQ(skinText(*again), text);
    // Every element of the text made its node.
    std::vector<int32> kinds;
    for (const Row& row : first)
        kinds.push_back(row.kind);
    // Comparing the two passes can't reveal an element missing from both. This list does: each
    // kind must occur at least once in the first reading.
    for (const int32 kind : {17, 22, 23, 38, 39, 40, 41, 42, 43, 44, 45, 47, 49, 50, 53, 54, 55, 56, 60, 61, 62, 63,
                             64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 85, 86, 90})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << "kind " << kind;
    again->release();
}

TEST(SkinTemplateFixtures, SetupSchemeColours)
{
    DefaultSchemeScope defaultScheme;
    UIDescription* description = loadFixture("setup-template.xml");
    ASSERT_NE(description, nullptr);
    // The first entry spells out the pair type, from which the type of the whole list is deduced;
    // the braces after it rely on that.
    for (const auto& [name, rgb] : {std::pair<const char*, uint32>{"valuebar", 0xA0A0A0u},
                                    {"valuebarback", 0xA0A0A0u},
                                    {"valuebarhandle", 0x303030u}}) {
        UColor color;
        ASSERT_TRUE(description->getColor(name, color)) << name;
        EXPECT_EQ(color.getRGB(), rgb) << name;
    }
    description->release();
}

TEST_P(SkinTemplateFixtureTest, SurvivesTheBinaryRecords)
{
    const Fixture& f = GetParam();
    UIDescription* description = loadFixture(f.file);
    ASSERT_NE(description, nullptr);
    for (const int16 order : {FStreamer::kLittleEndian, FStreamer::kBigEndian}) {
        // A new stream for each order, so the second pass doesn't read what the first one wrote.
        FMemoryStream stream;
        stream.byteOrder = order;
        ASSERT_TRUE(writeTree(*description->findTemplate(f.templateName), stream));
        // Writing leaves the position at the end; the reader has to start at the first kind.
        stream.seek(0, FStreamer::kSeekSet);
        std::unique_ptr<FTagNode> copy(readTree(stream));
        // A failed read arrives here as null and is reported by expectTree. The expected rows are
        // the XML ones minus what the records omit.
        expectTree(copy.get(), afterRecords(*f.tree));
    }
    description->release();
}

// googletest accepts only letters, digits and underscores in these names, and they must be unique.
// Template names such as "ProgressDialog" qualify; file names such as "progress-dialog.xml" do
// not.
std::string fixtureName(const testing::TestParamInfo<Fixture>& fixture)
{
    return fixture.param.templateName;
}

// Three parameterised tests over three fixtures make nine test cases. A fixture added to kFixtures
// is picked up by all of them.
INSTANTIATE_TEST_SUITE_P(Fixtures, SkinTemplateFixtureTest, testing::ValuesIn(kFixtures), fixtureName);

}  // namespace template_fixtures_test
