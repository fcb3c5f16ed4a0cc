/*
 * Feeds XML text, inline or from a fixture file, to UIParser and compares the tree, the error
 * report and the dropped elements with what is expected. Parsed runs one parse in its constructor
 * and keeps the outcome after the parser is gone; outline() then turns a tree into text, so a
 * whole structure is checked in one comparison. A parse that stops with an error leaves no
 * description, so the pointer has to be checked before the tree is walked. skinOptions and the
 * default UScheme are shared by the process and are put back by the code that changes them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "containers/CmArray.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "skin/FCommentNode.h"
#include "skin/FDefinitionNode.h"
#include "skin/FHeaderNode.h"
#include "skin/FInfoNode.h"
#include "skin/FScriptNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplateNode.h"
#include "skin/FTemplatesNode.h"
#include "skin/FViewNode.h"
#include "skin/SkinAttributes.h"
#include "skin/UIParser.h"
#include "skin/UIWizard.h"
#include "SkinTestSupport.h"

namespace {

using skintest::Description;

std::string fixture(const char* name)
{
    // Binary mode hands the line ends to the parser unchanged. If the file cannot be opened, the
    // result is an empty string.
    std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/skin/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The outcome of one parse: the description (null when it stopped), the
// error report and the dropped elements.
struct Parsed
{
    // With the default null wizard conditions are not decided and the content of each variant is
    // read. Tests about conditions pass UIWizard::instance().
    explicit Parsed(const std::string& text, uint32 mask = 255, void* wizard = nullptr)
    {
        UIParser parser(text.data(), int32(text.size()), "test.xml");
        // Has to be set before parse() runs, because sections are let in or kept out while the
        // text is read.
        parser.sectionMask = mask;
        ok = parser.parse(wizard);
        // Report, dropped elements and description are all taken out here, since the parser is
        // destroyed at the end of this body.
        parser.getErrorReport(error);
        dropped = parser.getDroppedElements();
        description.reset(parser.takeDescription(true));
    }
    // Dereferences the description unchecked, so a test has to make sure first that it is not
    // null.
    FSkinNode& root() const { return *description->getRoot(); }

    bool ok = false;
    FString error;
    std::vector<FString> dropped;
    Description description;
};

// The kinds and names of a node's subtree, one node a line, indented.
void outline(const FTagNode& node, std::string& text, int depth = 0)
{
    // The node passed in gets no line of its own. A child is written before its own children, so
    // the text follows the order of the document.
    for (int32 i = 0; i < node.countChildren(); ++i)
    {
        const FTagNode* child = node.getChild(i);
        // A line is one blank for each level, the tag index, a blank and the name. A node without
        // a name therefore ends in a blank, as in "3 \n".
        text += std::string(size_t(depth), ' ') + std::to_string(child->getTagIndex()) + " " + child->getName() + "\n";
        outline(*child, text, depth + 1);
    }
}

std::string outline(const FTagNode& node)
{
    std::string text;
    outline(node, text);
    return text;
}

struct CommentsReported
{
    // Adds one bit and leaves the other options as they are. saved was filled before this body
    // ran, so the destructor restores the whole word.
    CommentsReported() { skinOptions |= SkinOption::kReportComments; }
    ~CommentsReported() { skinOptions = saved; }
    int32 saved = skinOptions;
};

}  // namespace

TEST(UIParser, FixtureSkinParsesIntoItsTree)
{
    Parsed parsed(fixture("basic-skin.xml"));
    ASSERT_TRUE(parsed.ok) << parsed.error.text();
    ASSERT_NE(parsed.description, nullptr);
    // Sections without content are listed too, such as the one with index 6. The WIDE element
    // stays in the tree as a node of its own, with its view one level below.
    EXPECT_EQ(outline(parsed.root()), "3 \n"
                                      " 4 Skin-Name\n"
                                      " 5 parts/extra.xml\n"
                                      " 26 lang/skin.xml\n"
                                      "6 \n"
                                      "21 \n"
                                      " 22 brand\n"
                                      " 23 margin\n"
                                      "29 \n"
                                      " 30 rowheight\n"
                                      " 30 wide\n"
                                      "27 \n"
                                      " 28 onLoad\n"
                                      "34 \n"
                                      " 47 Main\n"
                                      "  46 knob1\n"
                                      "  46 label\n"
                                      "  39 WIDE\n"
                                      "   46 extra\n"
                                      "  46 box\n"
                                      "   46 inner\n"
                                      " 47 Other\n");
    ASSERT_EQ(parsed.dropped.size(), 1u);
    // The dropped element is reported with its line, but it neither stops the parse nor shows up
    // in the outline above.
    EXPECT_STREQ(parsed.dropped[0].text(), "test.xml:9: unknown element \"unknownthing\" dropped with its content");
    UIDescription& description = *parsed.description;
    FString text;
    ASSERT_TRUE(description.getInfo("Skin-Name", text));
    EXPECT_STREQ(text.text(), "Basic & Plain");
    int32 value = 0;
    ASSERT_TRUE(description.getDefinition("wide", value));
    EXPECT_EQ(value, 256);
    auto* script = static_cast<FScriptNode*>(description.findScriptNode("onLoad"));
    ASSERT_NE(script, nullptr);
    // The operators < and && have to arrive in the script text as they are.
    EXPECT_NE(std::string(script->getText()).find("var ok = 1 < 2 && true;\n"), std::string::npos);
    // Geometry is resolved: label stands right of knob1, as high as it.
    FTagNode* main = description.findTemplate("Main");
    auto* label = static_cast<FViewNode*>(main->findViewByName("label"));
    ASSERT_NE(label, nullptr);
    // Left and right are both 55, so the label has no width; from 10 to 26 it is 16 high.
    EXPECT_EQ(label->getRect(), URect(55, 10, 55, 26));
    EXPECT_TRUE(label->isNoFocus());
    auto* knob = static_cast<FViewNode*>(main->findViewByName("knob1"));
    EXPECT_EQ(knob->getAttach(), 0x300);
    EXPECT_STREQ(knob->getTip(), "Input gain");
}

TEST(UIParser, WrittenTreeReadsBackIntoTheSameText)
{
    Parsed first(fixture("basic-skin.xml"));
    ASSERT_NE(first.description, nullptr);
    // The first writing sets the standard, not the fixture, whose layout need not match the
    // writer's. Reading that text and writing it again must change nothing, and the outlines show
    // that no node got lost in between.
    const std::string once = skintest::toXml(*first.description);
    Parsed second(once);
    ASSERT_NE(second.description, nullptr) << second.error.text();
    EXPECT_EQ(skintest::toXml(*second.description), once);
    EXPECT_EQ(outline(second.root()), outline(first.root()));
}

TEST(UIParser, MisplacedElementsStopWithTheirLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    for (const Case& c :
         {Case{"<skin>\n<view name=\"v\"/>\n</skin>", "test.xml: Line 2: Unexpected Tag!"},
          Case{"<skin><templates><template name=\"T\">\n\n<frame/></template></templates></skin>",
               "test.xml: Line 3: Unexpected Tag!"},
          Case{"<skin><scheme><bitmap name=\"b\" path=\"b.png\"/></scheme></skin>", "test.xml: Line 1: Unexpected Tag!"},
          Case{"<skin><header><view/></header></skin>", "test.xml: Line 1: Unexpected Tag!"},
          Case{"<skin><header></skin>", "test.xml: Line 1: Xml data malformed!"},
          Case{"<skin><header>", ""},
          Case{"<skin attr=\"unterminated></skin>", "test.xml: Line 1: Xml data malformed!"}})
    {
        Parsed parsed(c.text);
        EXPECT_STREQ(parsed.error.text(), c.error) << c.text;
        // The first character of the expected error is 0 only for an empty string, so a
        // description has to be missing exactly when an error is expected.
        EXPECT_EQ(parsed.description == nullptr, *c.error != 0) << c.text;
    }
}

TEST(UIParser, TemplatesKeepRowsColumnsAndVariants)
{
    // A wizard is passed, and still the NOT MAC variant survives with its view: inside a template
    // a variant is kept as a node and not decided while reading.
    Parsed parsed("<skin><templates><template name=\"T\"><row><col/></row>"
                  "<variant condition=\"NOT MAC\"><view name=\"v\"/></variant></template></templates></skin>",
                  255, UIWizard::instance());
    ASSERT_NE(parsed.description, nullptr) << parsed.error.text();
    // The outline starts below the template, so row and variant stand at the left margin.
    EXPECT_EQ(outline(*parsed.description->findTemplate("T")), "36 \n 37 \n39 NOT MAC\n 46 v\n");
}

TEST(UIParser, VariantsOutsideTemplatesAreDecidedWhileReading)
{
    const std::string text = "<skin><resources><variant condition=\"NOT MAC\"><bitmap name=\"dropped\" path=\"d.png\"/></variant>"
                             "<variant condition=\"MAC\"><bitmap name=\"kept\" path=\"k.png\"/></variant></resources>"
                             "<variant condition=\"NOT MAC\"><header><info name=\"gone\"/></header></variant>"
                             "<definitions><variant condition=\"MAC\"><define name=\"d\" value=\"3\"/></variant>"
                             "</definitions></skin>";
    // MAC counts as met and NOT MAC as not met. The bitmap kept and the definition d are read,
    // while the other bitmap and the whole header inside its variant leave no node.
    Parsed decided(text, 255, UIWizard::instance());
    ASSERT_NE(decided.description, nullptr) << decided.error.text();
    EXPECT_EQ(decided.description->findBitmapNode("dropped"), nullptr);
    EXPECT_NE(decided.description->findBitmapNode("kept"), nullptr);
    EXPECT_EQ(decided.description->findInfoNode("gone"), nullptr);
    int32 value = 0;
    EXPECT_TRUE(decided.description->getDefinition("d", value));
    // The same text without a wizard: nothing is decided, so the content of both kinds of variant
    // is read.
    Parsed everything(text);
    ASSERT_NE(everything.description, nullptr);
    EXPECT_NE(everything.description->findBitmapNode("dropped"), nullptr);
    EXPECT_NE(everything.description->findInfoNode("gone"), nullptr);
}

TEST(UIParser, SectionMaskLetsOnlyItsSectionsIn)
{
    Parsed parsed(fixture("basic-skin.xml"), UIParser::kHeader);
    ASSERT_TRUE(parsed.ok) << parsed.error.text();
    ASSERT_NE(parsed.description, nullptr);
    // Only the header comes with its content. The sections 6, 21, 29 and 27 are there but empty,
    // and the templates section, 34 in the full outline, does not appear at all.
    EXPECT_EQ(outline(parsed.root()), "3 \n"
                                      " 4 Skin-Name\n"
                                      " 5 parts/extra.xml\n"
                                      " 26 lang/skin.xml\n"
                                      "6 \n"
                                      "21 \n"
                                      "29 \n"
                                      "27 \n");
    EXPECT_EQ(parsed.description->findTemplate("Main"), nullptr);
}

TEST(UIParser, UnknownElementsAreDroppedWholeAndReadingGoesOn)
{
    Parsed parsed("<skin>\n<header>\n<Info name=\"a\"><info name=\"inner\"/></Info>\n<brush/><info name=\"b\"/>"
                  "</header><resources><customgroup name=\"loose\"/><customsettings name=\"cs\">"
                  "<customgroup name=\"g\"><customitem name=\"i\"/></customgroup></customsettings>"
                  "<area name=\"nowhere\" bitmap=\"b\"/></resources></skin>");
    ASSERT_NE(parsed.description, nullptr) << parsed.error.text();
    // Element names are case-sensitive, so Info is unknown and takes the info inside it along. The
    // loose customgroup, the customitem and the area are missing from the tree as well, but they
    // are not listed as dropped.
    EXPECT_EQ(outline(parsed.root()), "3 \n 4 b\n6 \n 31 cs\n  33 g\n");
    ASSERT_EQ(parsed.dropped.size(), 2u);
    EXPECT_STREQ(parsed.dropped[0].text(), "test.xml:3: unknown element \"Info\" dropped with its content");
    EXPECT_STREQ(parsed.dropped[1].text(), "test.xml:4: unknown element \"brush\" dropped with its content");
}

TEST(UIParser, NestingAndTextHaveLimits)
{
    std::string deep = "<skin><templates><template name=\"T\">";
    // The views are never closed, but text that breaks off is no error by itself, so the failure
    // expected below comes from the depth of 300.
    for (int i = 0; i < 300; ++i)
        deep += "<view>";
    Parsed tooDeep(deep);
    EXPECT_EQ(tooDeep.description, nullptr);
    EXPECT_STREQ(tooDeep.error.text(), "test.xml: Line 1: Xml data malformed!");

    const std::string longScript = "<skin><scripts><script name=\"s\">\n" +
                                   std::string(size_t(UIParser::kMaxTextSize) + 10, 'x') +
                                   "\n</script></scripts></skin>";
    Parsed tooLong(longScript);
    EXPECT_EQ(tooLong.description, nullptr);
    EXPECT_STREQ(tooLong.error.text(), "test.xml: Line 2: Text too long!");
}

TEST(UIParser, CommentsAttachWhereTheyStandWhenReported)
{
    // Has to stand before the parse, because the option is needed while the text is read.
    CommentsReported reported;
    Parsed parsed("<skin><!-- top --><scheme><!-- in scheme --></scheme>"
                  "<templates><template name=\"T\"><!-- in template --></template></templates></skin>");
    ASSERT_NE(parsed.description, nullptr) << parsed.error.text();
    // Index 1 is a comment, placed under the element that surrounds it, at depth 0, 1 and 2. Its
    // text keeps its outer blanks, hence the two blanks after the number.
    EXPECT_EQ(outline(parsed.root()), "1  top \n21 \n 1  in scheme \n34 \n 47 T\n  1  in template \n");
}

TEST(UIParser, CreateNodeReadsTheAttributes)
{
    CmArray attributes;
    initAttributeList(attributes);
    setAttribute(attributes, "name", "n");
    setAttribute(attributes, "value", "v");
    // The caller owns the node it gets, so it goes straight into a unique_ptr. The two null
    // answers further down leave nothing to free.
    std::unique_ptr<FTagNode> node(UIParser::createNode("info", attributes));
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(static_cast<FInfoNode*>(node.get())->getValue(), "v");
    EXPECT_EQ(UIParser::createNode("pen", attributes), nullptr);
    EXPECT_EQ(UIParser::createNode("nothing", attributes), nullptr);
}

TEST(UIParser, DescriptionIsHandedOnOnce)
{
    const std::string text = "<skin/>";
    UIParser parser(text.data(), int32(text.size()));
    ASSERT_TRUE(parser.parse(nullptr));
    // The first call hands the description over to this handle. The second one gives null, so
    // there are never two owners.
    Description taken(parser.takeDescription(false));
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(parser.takeDescription(false), nullptr);
}

TEST(UIParser, WizardMergesOnlyTextThatParsedWhole)
{
    // A wizard of its own instead of the singleton, so the Extra template does not reach other
    // tests.
    auto* wizard = new UIWizard;
    EXPECT_TRUE(wizard->parseDescription("<skin><templates><template name=\"Extra\"/></templates></skin>"));
    EXPECT_NE(wizard->getDescription()->findTemplate("Extra"), nullptr);
    EXPECT_FALSE(wizard->parseDescription("<skin><templates><template name=\"Half\"/></templates>\n<view/></skin>"));
    EXPECT_STREQ(wizard->getLastError(), "Unexpected Tag!");
    EXPECT_STREQ(wizard->getLastContext(), "Line 2");
    EXPECT_EQ(wizard->getDescription()->findTemplate("Half"), nullptr);
    wizard->release();
}

TEST(UIParser, SchemeEntriesReachTheDefaultSchemeWhenTheSchemeCloses)
{
    UScheme scheme;
    UScheme* saved = UScheme::getDefaultScheme();
    UScheme::setDefaultScheme(&scheme);
    UColor color;
    // Parsing alone brings the name to the default scheme; no wizard or merge takes part.
    Parsed parsed("<skin><scheme><color name=\"skintestbrand\"/></scheme></skin>");
    EXPECT_TRUE(scheme.findSkinColor("skintestbrand", color));
    // A scheme section that the mask keeps out must not reach the default scheme either.
    Parsed masked("<skin><scheme><color name=\"skintestmasked\"/></scheme></skin>", UIParser::kHeader);
    EXPECT_FALSE(scheme.findSkinColor("skintestmasked", color));
    // The default must not go on pointing to the local scheme, which is destroyed when the test
    // ends.
    UScheme::setDefaultScheme(saved);
}
