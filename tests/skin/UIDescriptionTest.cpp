/*
 * Builds skin descriptions by hand or parses them from inline XML, then queries, merges, clones,
 * writes or saves them and compares the result with exact text, counts or node pointers.
 * Description is an owning handle, while a description held by a plain pointer has to be released
 * or handed on by the test itself. Several tests work on state shared by the whole process:
 * skinOptions, skinWriteLevel, the UIWizard singleton and the translator. The option word is put
 * back by OptionGuard, and the write level and the wizard's description are reset at the end of
 * the tests that set them, so an early exit from such a test would leave them changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "../io/FileTestFolder.h"
#include "frame/UTranslator.h"
#include "gui/graphics/UColor.h"
#include "io/FNPath.h"
#include "io/FVFileSystem.h"
#include "skin/FBitmapNode.h"
#include "skin/FCommentNode.h"
#include "skin/FHeaderNode.h"
#include "skin/FHoverPadNode.h"
#include "skin/FIncludeNode.h"
#include "skin/FInfoNode.h"
#include "skin/FResourcesNode.h"
#include "skin/FSchemeNode.h"
#include "skin/FScriptNode.h"
#include "skin/FScriptsNode.h"
#include "skin/FSizeHandleNode.h"
#include "skin/FSkinNode.h"
#include "skin/FTemplateNode.h"
#include "skin/FTemplatesNode.h"
#include "skin/FViewNode.h"
#include "skin/UIWizard.h"
#include "SkinTestSupport.h"

namespace {

using skintest::childNames;
using skintest::named;
using skintest::Description;

// Runs a test with the sorted-children option set, then restores the word.
struct OptionGuard
{
    // The member initializer of saved runs before this body, so the old word is already kept when
    // the new one is written.
    explicit OptionGuard(int32 options) { skinOptions = options; }
    ~OptionGuard() { skinOptions = saved; }
    int32 saved = skinOptions;
};

}  // namespace

TEST(UIDescription, SectionsAreMadeOnDemandAndCached)
{
    Description description(new UIDescription);
    FSkinNode* root = description->getRoot();
    EXPECT_EQ(root->getDescription(), description.get());
    EXPECT_EQ(root->countChildren(), 0);
    // Questions that find nothing must leave the tree as it was: both lookups run on a root
    // without sections, and the count afterwards is still 0.
    EXPECT_FALSE(description->hasSchemeEntries());
    EXPECT_EQ(description->findTemplate("Main"), nullptr);
    EXPECT_EQ(root->countChildren(), 0);
    // Asking the root for a section makes it, so the count goes from 0 to 1. The second request
    // returns the same node and the count stays at 1.
    FTemplatesNode* templates = root->getTemplates();
    EXPECT_EQ(root->countChildren(), 1);
    EXPECT_EQ(root->getTemplates(), templates);
    EXPECT_EQ(root->countChildren(), 1);
    EXPECT_EQ(templates->getDescription(), description.get());
}

TEST(UIDescription, ExistingSectionsAreFoundAndCompiledSectionsReplaced)
{
    Description description(new UIDescription);
    FSkinNode* root = description->getRoot();
    auto* scheme = new FSchemeNode;
    // A section appended by hand has to be the one getScheme returns; otherwise a second, empty
    // scheme would be made beside it.
    root->appendChild(scheme);
    EXPECT_EQ(root->getScheme(), scheme);
    auto* replacement = new FSchemeNode;
    replacement->appendChild(named(new FTagNode, "entry"));
    // The new section takes the place of the old one instead of standing next to it, so the count
    // stays at 1. The old scheme pointer is not used from here on.
    root->setScheme(replacement);
    EXPECT_EQ(root->countChildren(), 1);
    EXPECT_EQ(root->getScheme(), replacement);
    EXPECT_TRUE(description->hasSchemeEntries());
}

TEST(UIDescription, LookupsAnswerOnlyEntriesOfTheirKind)
{
    OptionGuard options(0x1D);
    Description description(new UIDescription);
    FSkinNode* root = description->getRoot();
    // A bitmap filed among the templates. findTemplate has to pass over it although the name
    // matches, because the kind of the node counts as well as its place.
    root->getTemplates()->addChild(named(new FBitmapNode, "Wrong"));
    FTagNode* main = named(new FTemplateNode, "Main");
    root->getTemplates()->addChild(main);
    FTagNode* bitmap = named(new FBitmapNode, "Knob");
    root->getResources()->addChild(bitmap);
    EXPECT_EQ(description->findTemplate("Wrong"), nullptr);
    EXPECT_EQ(description->findTemplate("Main"), main);
    EXPECT_EQ(description->findBitmapNode("Knob"), bitmap);
    // The name exists, but as a bitmap, so asking for a shape of that name gives null.
    EXPECT_EQ(description->findShapeNode("Knob"), nullptr);
    EXPECT_EQ(description->getScript("onLoad"), nullptr);
    EXPECT_EQ(description->getCursor("no such cursor"), nullptr);
}

TEST(UIDescription, InfoLivesInTheHeaderOnly)
{
    Description description(new UIDescription);
    // The key is put into the wrong section on purpose: getInfo must not find it there, and the
    // failed call has to leave the caller's string untouched.
    description->getRoot()->getResources()->appendChild(new FInfoNode("Skin-Name", "Elsewhere"));
    FString text("unchanged");
    EXPECT_FALSE(description->getInfo("Skin-Name", text));
    EXPECT_STREQ(text.text(), "unchanged");
    // Reading made no header either. findSection is the right question here because it searches
    // without creating what it is asked for.
    EXPECT_EQ(description->getRoot()->findSection(FHeaderNode::kKind), nullptr);

    // The last argument says whether a missing entry may be added. With false the call fails and
    // adds no entry, yet the header section now exists, empty.
    EXPECT_FALSE(description->setInfo("Skin-Name", "Night", false));
    FTagNode* header = description->getRoot()->findSection(FHeaderNode::kKind);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->countChildren(), 0);
    EXPECT_TRUE(description->setInfo("Skin-Name", "Night", true));
    // False forbids adding, not changing: the entry exists by now, so its value becomes Day and
    // the count stays at 1.
    EXPECT_TRUE(description->setInfo("Skin-Name", "Day", false));
    EXPECT_EQ(header->countChildren(), 1);
    ASSERT_TRUE(description->getInfo("Skin-Name", text));
    EXPECT_STREQ(text.text(), "Day");
}

TEST(UIDescription, ColoursAreNodesOfTheSchemeThatColorsFindByName)
{
    UIWizard* wizard = UIWizard::instance();
    auto* description = new UIDescription;
    description->setColor("Brand", UColor(uint32(0x123456)));
    // Setting the same name again replaces the value. One child remains in the scheme, and it
    // reads 0x654321.
    description->setColor("Brand", UColor(uint32(0x654321)));
    FTagNode* scheme = description->getRoot()->getScheme();
    ASSERT_EQ(scheme->countChildren(), 1);
    EXPECT_EQ(scheme->getChild(0)->getTagIndex(), FTagNode::kColor);
    UColor color;
    ASSERT_TRUE(description->getColor("Brand", color));
    EXPECT_EQ(color.getRGB(), 0x654321u);
    EXPECT_FALSE(description->getColor("Other", color));
    // The wizard has to hold a reference of its own, because the test gives up its reference in
    // the next line and the lookup by name still needs the description.
    wizard->setDescription(description);
    description->release();
    // Red is passed along with the name, so reading 0x654321 shows that the name was resolved
    // through the wizard's description.
    EXPECT_EQ(UColor("Brand", UColor::kRed).getRGB(), 0x654321u);
    // Takes the description off the singleton, so that later tests do not find Brand through it.
    wizard->setDescription(nullptr);
}

TEST(UIDescription, MergeMovesSectionsInOrderAndSortsTemplates)
{
    // The expected order of the templates depends on the option word, so it is fixed before the
    // first child is added.
    OptionGuard options(0x1D);
    Description receiver(new UIDescription);
    receiver->getRoot()->getTemplates()->addChild(named(new FTemplateNode, "b"));
    receiver->setInfo("Skin-Name", "Main", true);

    auto* other = new UIDescription;
    FSkinNode* from = other->getRoot();
    from->getTemplates()->addChild(named(new FTemplateNode, "c"));
    from->getTemplates()->addChild(named(new FTemplateNode, "a"));
    other->setInfo("Extra", "yes", true);
    from->getResources()->addChild(named(new FBitmapNode, "knob"));
    other->setColor("Brand", UColor(uint32(0x112233)));
    from->getScripts()->appendChild(named(new FScriptNode, "onLoad"));
    // Someone else still holds the merged description.
    other->addRef();

    // The reference from new passes to merge, and the one added above is given back by the release
    // further down. Without that extra reference other and its nodes could not be examined after
    // this call.
    receiver->merge(other);
    FSkinNode* root = receiver->getRoot();
    // Templates are sorted in: b was there, c and a arrive, and the list reads a, b, c. The header
    // keeps the order of arrival instead, Skin-Name before Extra.
    EXPECT_EQ(childNames(*root->getTemplates()), "a;b;c;");
    EXPECT_EQ(childNames(*root->getHeader()), "Skin-Name;Extra;");
    EXPECT_NE(receiver->findBitmapNode("knob"), nullptr);
    // Nodes are moved, not copied: the parent of c is now the receiver's section, and the sections
    // it came from are expected to be empty.
    EXPECT_EQ(receiver->findTemplate("c")->getParent(), root->getTemplates());
    UColor color;
    EXPECT_TRUE(receiver->getColor("Brand", color));
    EXPECT_EQ(receiver->findScriptNode("onLoad"), nullptr);
    // The other description lives on, emptied, with its scripts.
    EXPECT_EQ(from->getTemplates()->countChildren(), 0);
    EXPECT_EQ(from->getHeader()->countChildren(), 0);
    EXPECT_NE(other->findScriptNode("onLoad"), nullptr);
    other->release();
    // A null argument has to be accepted.
    receiver->merge(nullptr);
}

TEST(UIDescription, CloneCopiesTheTreeAndSharesNoNode)
{
    Description original(skintest::parse(R"(<skin><header><info name="Skin-Name" value="Night"/>
        <include file="a\b.xml" condition="WIDE"/></header>
        <templates><template name="Main" size="0,0,100,50"><view name="v" size="1,2,3,4" title="T" focus="no"/>
        </template></templates></skin>)"));
    ASSERT_NE(original, nullptr);
    Description copy(static_cast<UIDescription*>(original->clone()));
    ASSERT_NE(copy, nullptr);
    // Equal text shows that nothing was lost on the way; the differing template pointers below
    // show that the copy has nodes of its own.
    EXPECT_EQ(skintest::toXml(*copy), skintest::toXml(*original));
    EXPECT_NE(copy->findTemplate("Main"), original->findTemplate("Main"));
    EXPECT_EQ(copy->getRoot()->getDescription(), copy.get());
    // A change made after cloning must stay in the original, so the copy still answers Night.
    original->setInfo("Skin-Name", "Day", false);
    FString text;
    copy->getInfo("Skin-Name", text);
    EXPECT_STREQ(text.text(), "Night");
    // With the original given up, walking the copy shows that it does not lean on the original's
    // nodes.
    original.reset();
    EXPECT_NE(copy->findTemplate("Main")->findViewByName("v"), nullptr);
}

TEST(UIDescription, IncludesFollowConditionsTranslationsDoNot)
{
    // Makes the condition of parts\large.xml hold. It stays set in the shared wizard after this
    // test, so no other test may count on this name being unset.
    UIWizard::instance()->addCondition("SKIN_TEST_LARGE");
    Description description(skintest::parse(R"(<skin><header>
        <include file="plain.xml"/>
        <include file="parts\large.xml" condition="SKIN_TEST_LARGE"/>
        <include file="never.xml" condition="NOT MAC"/>
        <include condition="MAC"/>
        <translations file="lang\de.xml" condition="NOT MAC"/>
        <translations file=""/>
        </header></skin>)"));
    ASSERT_NE(description, nullptr);
    std::vector<std::unique_ptr<FPath>> includes;
    // Two of the four include elements count: plain.xml has no condition and the condition of
    // large.xml holds. never.xml is ruled out by NOT MAC, and the last one has a condition that
    // holds but no file to include.
    ASSERT_EQ(description->collectIncludes(includes), 2);
    FString text;
    includes[0]->getFullPath(text);
    EXPECT_STREQ(text.text(), "plain.xml");
    includes[1]->getFullPath(text);
    EXPECT_STREQ(text.text(), "parts/large.xml");
    std::vector<std::unique_ptr<FPath>> translations;
    // Here NOT MAC rules nothing out, because the condition of a translations element is not
    // applied. The element with the empty file is skipped, which leaves one of two.
    ASSERT_EQ(description->collectTranslations(translations), 1);
    translations[0]->getFullPath(text);
    EXPECT_STREQ(text.text(), "lang/de.xml");
    // Written back with the separator the skin format uses.
    EXPECT_NE(skintest::toXml(*description).find("file=\"parts\\large.xml\""), std::string::npos);
    Description empty(new UIDescription);
    // The vector comes in with the two paths found earlier, and the answer still has to be 0.
    EXPECT_EQ(empty->collectIncludes(includes), 0);
}

TEST(UIDescription, TranslationFilesMustStayInsideTheSkin)
{
    struct Case
    {
        const char* path;
        bool inside;
    };
    // Both kinds of slash separate parts. A leading separator or a part that is exactly two dots
    // puts a path outside, even where the parts before it would make up for it, as in
    // lang\..\x.xml. In a/..b/c.xml the part ..b is an ordinary name, so the path is inside. An
    // empty path is refused.
    for (const Case& c : {Case{"lang/de.xml", true}, Case{"de.xml", true}, Case{"a/..b/c.xml", true},
                          Case{"/etc/passwd", false}, Case{"\\share\\x.xml", false}, Case{"../x.xml", false},
                          Case{"lang/../../x.xml", false}, Case{"lang\\..\\x.xml", false}, Case{"..", false},
                          Case{"", false}})
        EXPECT_EQ(UIDescription::isInsideSkin(c.path), c.inside) << c.path;

    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    std::filesystem::create_directories(folder.path() / "Skin" / "lang");
    const std::string table = "<StringTable><String Key=\"Open\"><us>Open</us></String></StringTable>";
    folder.write("Skin/lang/ok.xml", table);
    folder.write("Skin/empty.xml", "");
    // One byte more than the limit, so the size check is tried right at its edge.
    folder.write("Skin/big.xml", std::string(size_t(UIDescription::kMaxTranslationFileSize) + 1, ' '));
    folder.write("outside.xml", table);
    FNPath mount((folder.path() / "Skin").string().c_str(), FPath::kFolder);
    // The mount is rooted at Skin, so outside.xml exists on disk but lies one level above it.
    auto* fileSystem = new FVFileSystem(&mount, true);
    Description description(skintest::parse(R"(<skin><header>
        <translations file="lang\ok.xml"/><translations file="../outside.xml"/>
        <translations file="empty.xml"/><translations file="big.xml"/><translations file="missing.xml"/>
        </header></skin>)"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->loadTranslations(), 0);  // no file system yet
    // The description must keep the file system alive by itself, since the test releases its own
    // reference before the second load.
    description->setFileSystem(fileSystem, nullptr);
    fileSystem->release();
    // One of the five files counts, lang\ok.xml. The others lead out of the skin, are empty, are a
    // byte too long or do not exist.
    EXPECT_EQ(description->loadTranslations(), 1);
}

TEST(UIDescription, WriteLevelsDecideTheEnclosingElements)
{
    OptionGuard options(0x1D);
    Description description(new UIDescription);
    FSkinNode* root = description->getRoot();
    root->getHeader()->appendChild(new FCommentNode("made by hand"));
    FTagNode* main = named(new FTemplateNode, "Main");
    main->appendChild(new FSizeHandleNode);
    main->appendChild(new FHoverPadNode);
    root->getTemplates()->addChild(main);
    auto* script = named(new FScriptNode, "onLoad");
    script->setText("run();");
    root->getScripts()->appendChild(script);
    struct Case
    {
        int32 level;
        const char* xml;
    };
    // The texts are compared to the byte, so the line ends matter: elements end in \r\n, and a
    // lone \r follows the closing tag of a section.
    const char* body = "<header>\r\n\t<!-- made by hand -->\r\n</header>\r\n\r";
    // The template is written with a sizelimit of zeros although the test sets none.
    const char* templateText = "<template name=\"Main\" sizelimit=\"0,0,0,0\">\r\n\t<sizehandle/>\r\n\t<hoverpad/>\r\n</template>\r\n";
    const char* scripts = "<scripts>\r\n\t<script name=\"onLoad\">\r\n\t\trun();\r\n\t</script>\r\n</scripts>\r\n\r";
    // Level 0 leaves out the skin and templates elements, so the template stands at the left
    // margin, followed by two lone \r. Header and scripts keep their own elements.
    const std::string level0 = std::string(body) + templateText + "\r\r" + scripts;
    // Level 2 writes the skin and templates elements as well, which moves header and scripts in by
    // one tab and the template by two.
    const std::string level2 = std::string("<skin>\r\n\t<header>\r\n\t\t<!-- made by hand -->\r\n\t</header>\r\n\r") +
                               "\t<templates>\r\n\t\t<template name=\"Main\" sizelimit=\"0,0,0,0\">\r\n\t\t\t<sizehandle/>\r\n\t\t\t"
                               "<hoverpad/>\r\n\t\t</template>\r\n\t</templates>\r\n\r\t<scripts>\r\n\t\t"
                               "<script name=\"onLoad\">\r\n\t\t\trun();\r\n\t\t</script>\r\n\t</scripts>\r\n\r</skin>\r\n";
    // The level is read at the time of writing, so one unchanged tree gives both texts.
    skinWriteLevel = 0;
    EXPECT_EQ(skintest::toXml(*description), level0);
    skinWriteLevel = 2;
    EXPECT_EQ(skintest::toXml(*description), level2);
    skinWriteLevel = 0;
}

TEST(UIDescription, FailedWritesAreReported)
{
    Description description(skintest::parse("<skin><header><info name=\"a\" value=\"b\"/></header></skin>"));
    ASSERT_NE(description, nullptr);
    // Eight bytes are fewer than the info entry alone needs, so the stream runs full and writeXml
    // has to pass the failure on.
    char small[8];
    FMemoryStream tooSmall(small, sizeof small);
    EXPECT_FALSE(description->writeXml(tooSmall));

    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    // The target exists already; saving has to replace its content, not add to it.
    folder.write("skin.xml", "old");
    FNPath good(folder.file("skin.xml").c_str(), FPath::kFile);
    ASSERT_TRUE(description->saveXml(good));
    EXPECT_EQ(folder.read("skin.xml"), skintest::toXml(*description));
    // A plain file stands where the path needs a folder, so skin.xml cannot be created below it.
    // The save has to fail and leave that file as it was.
    folder.write("file", "a file, not a folder");
    FNPath bad(folder.file("file/skin.xml").c_str(), FPath::kFile);
    EXPECT_FALSE(description->saveXml(bad));
    EXPECT_EQ(folder.read("file"), "a file, not a folder");
}

TEST(UIDescription, TranslatedTitlesAreWrittenInTheirSourceText)
{
    UTranslator* translator = UTranslator::instance();
    translator->addTranslation("SkinTestTitle", translator->getLanguageCode(), "SkinTestTitle translated");
    if (std::strcmp(translator->lookup("SkinTestTitle"), "SkinTestTitle translated") != 0)
        GTEST_SKIP() << "the translator takes no translation for its current language";
    Description description(skintest::parse(
        "<skin><templates><template name=\"T\"><view title=\"SkinTestTitle\" tip=\"Plain\"/></template></templates></skin>"));
    ASSERT_NE(description, nullptr);
    auto* view = static_cast<FViewNode*>(description->findTemplate("T")->getChild(0));
    // getTitle answers with the translation, while the node keeps the source text for writing.
    // Otherwise saving a skin would fix the current language into the file.
    EXPECT_STREQ(view->getTitle(), "SkinTestTitle translated");
    EXPECT_NE(skintest::toXml(*description).find("<view title=\"SkinTestTitle\" tip=\"Plain\"/>"), std::string::npos);
}
