// Loading skins into the wizard: a fixture skin from a folder, a file and a
// resource archive; load errors with their texts and lines, the previous
// skin kept; reloading, resources, clones and the skin dependents.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../io/FileTestFolder.h"
#include "archive/FResourceArchive.h"
#include "core/FMessage.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UAlert.h"
#include "gui/views/UResource.h"
#include "io/FNPath.h"
#include "skin/ISkinDependent.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace fs = std::filesystem;

namespace {

// Loads a small skin into a wizard from a folder, a file, an archive and bundle resources, and
// checks the description, the scheme and the error texts after success and failure. The fixture
// class makes its own scheme the default for the length of a test, so a skin's colours can be
// looked up there. Helpers copy or pack the skin inside a test folder, and load turns a path into
// an FNPath for loadSkin. The later tests go on to reloading, clones and parsed text.
const fs::path kFixture = fs::path(TW_TEST_DATA_DIR) / "skin" / "loadable";

// A wizard of the test's own with a default scheme to watch.
class UIWizardLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        savedScheme = UScheme::getDefaultScheme();
        UScheme::setDefaultScheme(&scheme);
        wizard = new UIWizard;
    }
    void TearDown() override
    {
        wizard->release();
        // The default scheme points at a member of this fixture until here; it must be put back
        // before the fixture object, and the scheme with it, is destroyed.
        UScheme::setDefaultScheme(savedScheme);
    }

    // The fixture skin copied into the test folder under name.
    fs::path copyFixture(const char* name) const
    {
        const fs::path target = folder.path() / name;
        fs::copy(kFixture, target, fs::copy_options::recursive);
        return target;
    }
    fs::path buildArchive(const fs::path& source, const char* name) const
    {
        FResourceArchive::preInitialize();
        FNPath archivePath((folder.path() / name).string().c_str(), FPath::kFile);
        FNPath sourceFolder(source.string().c_str(), FPath::kFolder);
        auto* archive = new FResourceArchive(&archivePath);
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a path.
        EXPECT_TRUE(archive->buildFromFolder(&sourceFolder, FResourceArchive::kIncludeSubFolders, nullptr, nullptr));
        archive->release();
        return folder.path() / name;
    }
    bool load(const fs::path& where, int16 kind = FPath::kFile)
    {
        FNPath path(where.string().c_str(), kind);
        return wizard->loadSkin(&path);
    }
    // Tells only whether the default scheme of the test knows the name; the colour found is
    // dropped.
    bool hasColor(const char* name)
    {
        UColor color;
        return scheme.findSkinColor(name, color);
    }
    // Main comes from the skin's own file and Extra from its include, so both show that the whole
    // skin was read. The empty error texts show that nothing of an earlier failure is left, and
    // the colour that loading reached the default scheme.
    void expectFixtureLoaded()
    {
        UIDescription* description = wizard->getDescription();
        EXPECT_NE(description->findTemplate("Main"), nullptr);
        EXPECT_NE(description->findTemplate("Extra"), nullptr) << "the include is merged";
        FString name;
        EXPECT_TRUE(description->getInfo("Skin-Name", name));
        EXPECT_STREQ(name.text(), "Loadable");
        EXPECT_NE(description->getFileSystem(), nullptr);
        EXPECT_STREQ(wizard->getLastError(), "");
        EXPECT_STREQ(wizard->getErrorPosition(), "");
        EXPECT_TRUE(hasColor("loadtestbrand"));
    }

    FileTestFolder folder;
    UScheme scheme;
    UScheme* savedScheme = nullptr;
    UIWizard* wizard = nullptr;
};

// No call here registers a follower: constructing one is enough for the wizard to reach it.
// Followers of one test write to the same log, so it also records the order in which they were
// told. The log is held by reference and must be declared before them.
class Follower : public ISkinDependent
{
public:
    explicit Follower(std::vector<std::string>& log, const char* name) : log(log), name(name) {}
    void skinChanged() override { log.push_back(std::string(name) + " changed"); }
    void resetToSkin() override { log.push_back(std::string(name) + " reset"); }

private:
    std::vector<std::string>& log;
    const char* name;
};

}  // namespace

TEST_F(UIWizardLoading, TheFixtureSkinLoadsFromAFolderAFileAndAnArchive)
{
    // The blank in the folder's name takes a path with a space through copying, packing and
    // loading.
    const fs::path copy = copyFixture("Folder Skin");
    const fs::path archive = buildArchive(copy, "Packed.qxb");
    struct Case
    {
        fs::path where;
        int16 kind;
    };
    for (const Case& c : {Case{kFixture, FPath::kFolder}, Case{kFixture / "skin.xml", FPath::kFile},
                          Case{copy, FPath::kFolder}, Case{archive, FPath::kFile}})
    {
        SCOPED_TRACE(c.where.string());
        // A new description and the default colours clear away what the pass before loaded;
        // otherwise expectFixtureLoaded could be met by old content.
        wizard->setDescription(new UIDescription);
        wizard->getDescription()->release();  // the wizard holds the only reference
        scheme.loadDefaults();
        ASSERT_TRUE(load(c.where, c.kind)) << wizard->getLastError() << " " << wizard->getErrorPosition();
        expectFixtureLoaded();
    }
}

TEST_F(UIWizardLoading, LoadErrorsTellWhyAndKeepThePreviousSkin)
{
    ASSERT_TRUE(load(kFixture / "skin.xml"));
    // Kept as a bare address without a reference of its own. After each failure the wizard must
    // still hold this very object, not an equal one.
    UIDescription* previous = wizard->getDescription();

    // Builds the chain for chain.xml: it includes inner.xml, that one deeper.xml, and that one
    // deepest.xml. The third step down is refused, so two levels of includes are accepted here.
    // The last file exists, which leaves the depth as the cause.
    folder.write("inner.xml", "<skin><header><include file=\"deeper.xml\"/></header></skin>");
    folder.write("deeper.xml", "<skin><header><include file=\"deepest.xml\"/></header></skin>");
    folder.write("deepest.xml", "<skin/>");
    // The target of the "../escape.xml" include is really there, so that case is refused for
    // leaving the skin's folder and not for a missing file.
    folder.write("escape.xml", "<skin/>");
    fs::create_directory(folder.path() / "inside");
    struct Case
    {
        const char* file;
        const char* text;
        const char* error;
        const char* position;
    };
    const Case cases[] = {
        {"misplaced.xml", "<skin>\n<scheme><color name=\"brokenbrand\" value=\"#010203\"/></scheme>\n<view/>\n</skin>",
         "Unexpected Tag!", "Line 3"},
        {"malformed.xml", "<skin>\n<header>\n</skin>", "Xml data malformed!", "Line 3"},
        {"missing.xml", "<skin><header><include file=\"parts/missing.xml\"/></header></skin>",
         "Cannot read 'parts/missing.xml'", ""},
        {"inside/outside.xml", "<skin><header><include file=\"../escape.xml\"/></header></skin>",
         "Include outside the skin: '../escape.xml'", ""},
        {"absolute.xml", "<skin><header><include file=\"/etc/passwd\"/></header></skin>",
         "Include outside the skin: '/etc/passwd'", ""},
        {"chain.xml", "<skin><header><include file=\"inner.xml\"/></header></skin>",
         "Includes nest too deeply: 'deepest.xml'", ""},
        {"brokeninclude.xml", "<skin><header><include file=\"bad.xml\"/></header></skin>",
         "Unexpected Tag! (bad.xml)", "Line 2"},
        {"notaskin.txt", "<skin/>", "Invalid Skin File!", ""},
    };
    folder.write("bad.xml", "<skin>\n<view/></skin>");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        folder.write(c.file, c.text);
        EXPECT_FALSE(load(folder.path() / c.file));
        EXPECT_STREQ(wizard->getLastError(), c.error);
        EXPECT_STREQ(wizard->getErrorPosition(), c.position);
        // Comparing the address shows that the failed load did not swap the description; the
        // checks after it show that its content and the colours are as before.
        EXPECT_EQ(wizard->getDescription(), previous);
        EXPECT_NE(previous->findTemplate("Main"), nullptr);
        EXPECT_TRUE(hasColor("loadtestbrand")) << "the previous skin's scheme is back";
        EXPECT_FALSE(hasColor("brokenbrand"));
    }
    EXPECT_FALSE(load(folder.path() / "nothing-here.xml"));
    EXPECT_STREQ(wizard->getLastError(), "Invalid Skin File!");
    EXPECT_FALSE(load(folder.path() / "inside", FPath::kFolder)) << "a folder without skin.xml";
    EXPECT_EQ(wizard->getDescription(), previous);
}

TEST_F(UIWizardLoading, TheLoadErrorIsShownWithItsLine)
{
    folder.write("misplaced.xml", "<skin>\n\n<view/>\n</skin>");
    EXPECT_FALSE(load(folder.path() / "misplaced.xml"));
    wizard->showLoadError();
    // The alert joins a fixed beginning, the error and, on a line of its own, the position.
    EXPECT_STREQ(UAlert::getLastMessage(), "Skin validation failed: Unexpected Tag!\nLine 3");
}

TEST_F(UIWizardLoading, ReloadingReadsTheFilesAgainAndTellsTheDependents)
{
    // The test rewrites a part of the skin, so it works on a copy and leaves the shared test data
    // alone.
    const fs::path copy = copyFixture("Skin");
    ASSERT_TRUE(load(copy, FPath::kFolder));
    std::vector<std::string> log;
    Follower first(log, "first");
    Follower second(log, "second");
    EXPECT_EQ(UIWizard::findSkinDependent(&first), &first);

    // Overwrites the part that is included by the skin, not the skin's main file; the reload has
    // to follow the include again to see the change.
    folder.write("Skin/parts/extra.xml", "<skin><templates><template name=\"Reloaded\"/></templates></skin>");
    FMessage reload("ReloadDescription");
    EXPECT_EQ(wizard->notify(&reload), 1);
    EXPECT_NE(wizard->getDescription()->findTemplate("Reloaded"), nullptr);
    // The template of the old part must be gone: a reload builds the description anew and does not
    // merge into the old one.
    EXPECT_EQ(wizard->getDescription()->findTemplate("Extra"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first changed", "second changed"}));

    // A reload that fails keeps the skin and tells no one.
    log.clear();
    folder.write("Skin/parts/extra.xml", "<skin><view/></skin>");
    // The answer is still 1 though loading fails: it says that the message was taken, not that the
    // skin was read. Another message gives 0.
    EXPECT_EQ(wizard->notify(&reload), 1);
    EXPECT_NE(wizard->getDescription()->findTemplate("Reloaded"), nullptr);
    EXPECT_TRUE(log.empty());
    FMessage other("Other");
    EXPECT_EQ(wizard->notify(&other), 0);

    // Resetting goes to the same dependents in the same order, but needs no load and calls
    // resetToSkin.
    wizard->resetSkinDependents();
    EXPECT_EQ(log, (std::vector<std::string>{"first reset", "second reset"}));
}

TEST_F(UIWizardLoading, DescriptionsAndArchivesKeptAsResources)
{
    const fs::path bundle = folder.path() / "Bundle";
    fs::create_directories(bundle / "Contents" / "Resources");
    folder.write("Bundle/Contents/Resources/plain.xml",
                 "<skin><templates><template name=\"Plain\"/></templates></skin>");
    folder.write("Bundle/Contents/Resources/more.xml", "<skin><templates><template name=\"More\"/></templates></skin>");
    folder.write("Bundle/Contents/Resources/broken.xml", "<skin>\n<view/></skin>");
    buildArchive(kFixture, "Bundle/Contents/Resources/skin.qxb");
    // The resources are named by file name alone and found under Contents/Resources of this
    // folder, so the folders above must have that layout.
    FNPath bundlePath(bundle.string().c_str(), FPath::kFolder);

    UResource plain(UResource::kData, "plain.xml", &bundlePath);
    ASSERT_TRUE(wizard->loadResourceDescription(plain, false));
    UResource more(UResource::kData, "more.xml", &bundlePath);
    // With true the text joins the description that is there, so Plain and More are both found;
    // with false, as above, it takes its place.
    ASSERT_TRUE(wizard->loadResourceDescription(more, true));
    EXPECT_NE(wizard->getDescription()->findTemplate("Plain"), nullptr);
    EXPECT_NE(wizard->getDescription()->findTemplate("More"), nullptr);
    UResource broken(UResource::kData, "broken.xml", &bundlePath);
    EXPECT_FALSE(wizard->loadResourceDescription(broken, false));
    EXPECT_STREQ(wizard->getErrorPosition(), "Line 2");
    EXPECT_NE(wizard->getDescription()->findTemplate("Plain"), nullptr);

    UResource archive(UResource::kData, "skin.qxb", &bundlePath);
    ASSERT_TRUE(wizard->loadResourceArchive(archive));
    expectFixtureLoaded();
    // An archive replaces the description as a whole, so the template from plain.xml is gone.
    EXPECT_EQ(wizard->getDescription()->findTemplate("Plain"), nullptr);
    // This file exists and can be read, but is no archive; the next resource does not exist at
    // all. Both have to fail.
    UResource notAnArchive(UResource::kData, "plain.xml", &bundlePath);
    EXPECT_FALSE(wizard->loadResourceArchive(notAnArchive));
    EXPECT_STREQ(wizard->getLastError(), "Invalid Skin File!");
    UResource missing(UResource::kData, "missing.qxb", &bundlePath);
    EXPECT_FALSE(wizard->loadResourceArchive(missing));
}

TEST_F(UIWizardLoading, AClonedWizardCountsTheDescriptionItShares)
{
    ASSERT_TRUE(load(kFixture, FPath::kFolder));
    wizard->addCondition("Cloned");
    auto* copy = static_cast<UIWizard*>(wizard->clone());
    EXPECT_EQ(copy->getDescription(), wizard->getDescription());
    EXPECT_TRUE(copy->hasCondition("Cloned"));
    // From here the clone alone keeps the description alive. Had cloning copied the pointer
    // without counting it, the lookup below would read a deleted object.
    wizard->release();
    wizard = copy;  // released by TearDown; the description must still live
    EXPECT_NE(wizard->getDescription()->findTemplate("Main"), nullptr);
}

TEST_F(UIWizardLoading, ParsedTextBecomesTheDescriptionOrJoinsIt)
{
    // The result is the first template added, or null if the text has none. A text with only an
    // info node therefore gives null, and the last check but one shows that the node was not kept
    // either.
    EXPECT_EQ(wizard->addTemplateText("<skin><header><info name=\"a\" value=\"b\"/></header></skin>"), nullptr);
    FTagNode* added = wizard->addTemplateText("<skin><templates><template name=\"First\"/>"
                                              "<template name=\"Second\"/></templates></skin>");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, wizard->getDescription()->findTemplate("First"));
    EXPECT_NE(wizard->getDescription()->findTemplate("Second"), nullptr);
    EXPECT_EQ(wizard->getDescription()->findInfoNode("a"), nullptr) << "text without a template adds nothing";
    // A tag in the wrong place gives null too, so the caller cannot tell it from a text without
    // templates by the result.
    EXPECT_EQ(wizard->addTemplateText("<skin><view/></skin>"), nullptr);
}
