/*
 * Checks how the one shared font table lists, finds, remembers and archives fonts. Most tests put
 * a fake service with a fixed list of names behind the table, which reads that list when told to
 * resolve its fonts. The table outlives every test, so the fake clears the used fonts and resolves
 * again both when it is set up and when it goes. Its constructor must therefore run before the
 * test asks the table for anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive/FNewArchive.h"
#include "commands/GAction.h"
#include "core/FDependencies.h"
#include "frame/UController.h"
#include "gui/bitmaps/UFontService.h"
#include "gui/bitmaps/UFontTable.h"
#include "gui/values/UStringValue.h"
#include "io/FMemoryStream.h"
#include "platform/EnvironmentScope.h"
#include "platform/draw/TextEngine.h"

namespace {

// A font service with the fonts given, in that order, with ids from 101.
class FakeFonts : public UFontService
{
public:
    explicit FakeFonts(std::vector<std::string> fontNames) : names(std::move(fontNames))
    {
        // The service has to be in place before resolveFonts, which asks it for the fonts. The
        // names are already stored by then, because the member is initialised ahead of the
        // constructor's body.
        UFontService::set(this);
        UFontTable::instance()->resolveFonts();
        UFontTable::instance()->clearUsedFonts();
    }
    ~FakeFonts() override
    {
        UFontTable::instance()->clearUsedFonts();
        // Taken away first and resolved after, so that the table does not go on listing fonts of
        // an object that is gone.
        UFontService::set(nullptr);
        UFontTable::instance()->resolveFonts();
    }
    bool activateFolder(const char*) override { return false; }
    std::vector<int32> listFonts() override
    {
        std::vector<int32> ids;
        for (size_t i = 0; i < names.size(); ++i)
            ids.push_back(int32(101 + i));
        return ids;
    }
    // Valid only for ids that listFonts gave out: 101 is names[0].
    std::string fontName(int32 font, bool) override { return names[size_t(font - 101)]; }
    int32 nearestFont(const char*) override { return 0; }

    std::vector<std::string> names;
};

std::vector<std::string> installedNames()
{
    std::vector<std::string> names;
    UFontTable* table = UFontTable::instance();
    for (int32 i = 0; i < table->countFonts(); ++i)
        names.push_back(table->getFont(i)->getName());
    return names;
}

class ChangeCount : public CmObject
{
public:
    const char* getClassName() const override { return "ChangeCount"; }
    CmObject* clone() const override { return nullptr; }
    void update(CmObject*, int32 code) override { changes += code == 1 ? 1 : 0; }
    int changes = 0;
};

}  // namespace

TEST(UFontTable, HidesDotNamesAndSortsByBytes)
{
    FakeFonts fonts({"Zeta", ".Hidden", "alpha", "", "Beta", "Lucida Grande"});
    // Names that are empty or start with a dot are left out. The order is by byte value, so
    // "alpha" comes after "Zeta" ('a' is 97, 'Z' is 90).
    EXPECT_EQ((std::vector<std::string>{"Beta", "Lucida Grande", "Zeta", "alpha"}), installedNames());
    UFontTable* table = UFontTable::instance();
    ASSERT_NE(nullptr, table->getDefaultFont());
    EXPECT_STREQ("Lucida Grande", table->getDefaultFont()->getName());
    // "Lucida Grande" is the sixth name given, hence 101 + 5; sorting does not change a font's
    // reference.
    EXPECT_EQ(106u, table->getDefaultFont()->getFontRef());
    EXPECT_EQ(nullptr, table->getFont(4));
    EXPECT_EQ(2, table->indexOfFont("Zeta"));
    EXPECT_EQ(-1, table->indexOfFont("zeta"));
    EXPECT_EQ(-1, table->indexOfFont(""));
}

TEST(UFontTable, WithoutTheDefaultNameTheFirstListedFontIsTheDefault)
{
    FakeFonts fonts({"Zeta", "Alpha"});
    // The service's order decides here, not the table's: "Alpha" sorts first but "Zeta" was listed
    // first.
    EXPECT_STREQ("Zeta", UFontTable::instance()->getDefaultFont()->getName());
}

TEST(UFontTable, EmptyServiceGivesAnEmptyTable)
{
    FakeFonts fonts({});
    EXPECT_EQ(0, UFontTable::instance()->countFonts());
    EXPECT_EQ(nullptr, UFontTable::instance()->getDefaultFont());
    EXPECT_EQ(nullptr, UFontTable::instance()->findFont("Lucida Grande"));
}

TEST(UFontTable, LookupByWholeNameThenByContainedName)
{
    FakeFonts fonts({"Lucida Grande", "Geneva"});
    UFontTable* table = UFontTable::instance();
    // Case is ignored. Containment works one way only: "Lucida Grande Bold" contains an installed
    // name and finds it, while "Grande" is merely a part of one and finds nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"lucida grande", "Lucida Grande"},
        {"Lucida Grande Bold", "Lucida Grande"},
        {"GENEVA", "Geneva"},
        {"Grande", nullptr},
        {"", nullptr},
    };
    for (const auto& [asked, found] : cases)
    {
        UFontDesc* font = table->findFont(asked);
        if (found)
        {
            ASSERT_NE(nullptr, font) << asked;
            EXPECT_STREQ(found, font->getName()) << asked;
        }
        else
            EXPECT_EQ(nullptr, font) << asked;
    }
    EXPECT_EQ(nullptr, table->findFont(nullptr));

    // A font menu's actions.
    const struct
    {
        const char* category;
        const char* name;
        UFontDesc* found;
    } actions[] = {
        {"Text Font", "Geneva", table->findFont("Geneva")},
        {"Text Font", "Gene", nullptr},  // whole names only
        {"Text Size", "Geneva", nullptr},
        {"", "Geneva", nullptr},
    };
    for (const auto& c : actions)
    {
        GAction action(c.category, c.name);
        EXPECT_EQ(c.found, table->findActionFont(&action)) << c.category << " / " << c.name;
    }
    // Without this the first action case could pass by comparing null with null.
    EXPECT_NE(nullptr, table->findFont("Geneva"));
    EXPECT_EQ(nullptr, table->findActionFont(nullptr));
}

TEST(UFontTable, UsedFontsHoldEachNameOnce)
{
    FDependencies dependencies;
    FakeFonts fonts({"Geneva", "Lucida Grande"});
    UFontTable* table = UFontTable::instance();
    ChangeCount count;
    table->addDependent(&count);
    // A font without a name is not added, and the index returned is 0 even though the list stays
    // empty.
    EXPECT_EQ(0, table->useFont(UFont()));
    EXPECT_EQ(0, table->countUsedFonts());
    EXPECT_EQ(0, table->useFont("Not Installed"));
    EXPECT_EQ(0u, table->getUsedFont(0)->getFontRef());
    EXPECT_EQ(1, table->useFont("Geneva"));
    EXPECT_EQ(0, table->useFont("Not Installed"));
    EXPECT_EQ(2, table->countUsedFonts());
    // One change for each name added; asking for "Not Installed" again returned its old index and
    // told nobody.
    EXPECT_EQ(2, count.changes);
    EXPECT_TRUE(table->isUsedFont(1, "Geneva"));
    EXPECT_FALSE(table->isUsedFont(1, "geneva"));
    EXPECT_EQ(nullptr, table->getUsedFont(2));
    EXPECT_EQ(2, table->addUsedFont(nullptr, table->getUsedFonts()));  // a copy of the default
    EXPECT_STREQ("Lucida Grande", table->getUsedFont(2)->getName());
    // count is destroyed before fonts, whose destructor clears the used fonts. The table must have
    // let go of it by then.
    table->removeDependent(&count);
}

TEST(UFontTable, FillFontListPutsInstalledUsedFontsFirst)
{
    FakeFonts fonts({"Geneva", "Lucida Grande", "Courier"});
    UFontTable* table = UFontTable::instance();
    auto* list = new UStringListValue;
    table->fillFontList(list);
    ASSERT_EQ(3, list->countStrings());
    EXPECT_STREQ("Courier", list->getStringAt(0));

    table->useFont("Geneva");
    table->useFont("Missing");
    auto* second = new UStringListValue;
    table->fillFontList(second);
    // Geneva, the separator, then all three installed fonts, Geneva among them again. "Missing" is
    // in use but not installed, so it is left out.
    ASSERT_EQ(5, second->countStrings());
    EXPECT_STREQ("Geneva", second->getStringAt(0));
    EXPECT_STREQ("~-~", second->getStringAt(1));
    EXPECT_STREQ("Courier", second->getStringAt(2));

    struct NoCourier : UFontTable::Filter
    {
        bool accepts(const UFontDesc& font) override { return std::string(font.getName()) != "Courier"; }
    } filter;
    auto* filtered = new UStringListValue;
    table->fillFontList(filtered, &filter);
    // The filter drops only Courier from the installed part: Geneva, separator, Geneva, Lucida
    // Grande.
    EXPECT_EQ(4, filtered->countStrings());
    list->release();
    second->release();
    filtered->release();
}

TEST(UFontTable, FontDescriptionsArchiveTheirReferenceAndName)
{
    struct Case
    {
        const char* stored;
        const char* read;
    };
    // The second name comes back changed: this legacy name is replaced on the way through the
    // archive, while the reference 77 stays.
    const Case cases[] = {{"Geneva", "Geneva"}, {"Korvalund Notation", "Korvalund Notat Legacy"}};
    for (const Case& c : cases)
    {
        UFontDesc font(77, c.stored);
        auto* stream = new FMemoryStream;
        {
            // The inner block ends the writing archive before the stream is rewound and read.
            FNewArchive out(stream, true);
            EXPECT_TRUE(font.writeArchive(out));
        }
        stream->seek(0, FStreamer::kSeekSet);
        UFontDesc back;
        {
            FNewArchive in(stream, false);
            EXPECT_TRUE(back.readArchive(in));
        }
        EXPECT_EQ(77u, back.getFontRef());
        EXPECT_STREQ(c.read, back.getName());
        EXPECT_TRUE(back.isA("UFontDesc"));
        EXPECT_TRUE(back.isKindOf("UFont"));
        stream->release();
    }
    UFontDesc a(1, "B");
    UFontDesc b(2, "a");
    EXPECT_EQ(-1, a.compare(&b));  // strcmp: upper case first
    EXPECT_TRUE(a.isEqual(&a));
    EXPECT_FALSE(a.isEqual(&b));
}

TEST(UFontTable, FindsTheFontOfTheBundlesFontsFolder)
{
    tw::platform::selectTextEngine(tw::platform::TextEngineKind::FixedMetric);
    EnvironmentScope scope;
    // Set before initPlatform and resolveFonts, so that the folder is known when the fonts are
    // looked up.
    scope.set("TONEWRIGHT_CONTENTS_DIR", std::string(TW_TEST_DATA_DIR) + "/font-bundle/Contents");
    FDependencies dependencies;
    auto* controller = new UController;
    controller->initPlatform();
    UFontTable::instance()->resolveFonts();
    UFontDesc* font = UFontTable::instance()->findFont("Korvalund Sans");
    ASSERT_NE(nullptr, font);
    EXPECT_STREQ("Korvalund Sans", font->getName());
    controller->release();
}
