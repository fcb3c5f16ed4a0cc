// The skin manager over a bundle tree of its own: the skins folder found in
// the bundle or above it, the bundle's own skin as the last resort,
// validation with its alerts, the list and menu, and a menu choice that
// loads only once the posted message arrives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../io/FileTestFolder.h"
#include "archive/FResourceArchive.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UController.h"
#include "frame/UMenu.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UAlert.h"
#include "io/FNPath.h"
#include "skin/FSkinManager.h"
#include "skin/FSkinPack.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"
#include "SkinTestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string skinText(const char* name, const char* application)
{
    std::string text = "<skin><header><info name=\"Skin-Name\" value=\"" + std::string(name) + "\"/>"
                       "<info name=\"Author\" value=\"A. Maker\"/><info name=\"Comment\" value=\"for tests\"/>";
    if (application)
        text += "<info name=\"Application\" value=\"" + std::string(application) + "\"/>";
    return text + "</header><templates><template name=\"Main\"/></templates></skin>";
}

// A manager over the test's bundle; it notes the skins it is asked to load.
class BundleSkinManager : public FSkinManager
{
public:
    explicit BundleSkinManager(fs::path contents) : contents(std::move(contents)) {}
    int32 notify(FMessage* message) override
    {
        if (message && message->is("loadSkin"))
            if (CmObject* path = message->getObjectAttr("path"))
                loads.push_back(static_cast<FNPath*>(path)->getName().text());
        return FSkinManager::notify(message);
    }
    std::vector<std::string> loads;

protected:
    FNPath getContentsFolder() const override { return FNPath(contents.string().c_str(), FPath::kFolder); }

private:
    fs::path contents;
};

class FSkinManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        savedName = UController::getApplicationName();
        UController::setApplicationName("ToneWright");
        // Deep enough that every climb stays inside the test's folder.
        contents = folder.path() / "d1" / "d2" / "d3" / "App" / "Contents";
        fs::create_directories(contents / "Resources");
        manager = new BundleSkinManager(contents);
    }
    void TearDown() override
    {
        manager->release();
        UController::setApplicationName(savedName.text());
    }
    void write(const fs::path& file, const std::string& text) const
    {
        fs::create_directories(file.parent_path());
        folder.write(fs::relative(file, folder.path()).string(), text);
    }
    void buildArchive(const fs::path& archive, const char* skinName) const
    {
        const fs::path source = folder.path() / "archive-source";
        fs::remove_all(source);
        write(source / "skin.xml", skinText(skinName, "ToneWright Player"));
        FResourceArchive::preInitialize();
        FNPath archivePath(archive.string().c_str(), FPath::kFile);
        FNPath sourceFolder(source.string().c_str(), FPath::kFolder);
        auto* resourceArchive = new FResourceArchive(&archivePath);
        EXPECT_TRUE(resourceArchive->buildFromFolder(&sourceFolder, 0, nullptr, nullptr));
        resourceArchive->release();
    }
    // The packs' names in list order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (int32 i = 0; i < manager->countSkins(); ++i)
            list.push_back(manager->getSkin(i)->getName().text());
        return list;
    }
    FNPath path(const fs::path& file) const { return FNPath(file.string().c_str(), FPath::kFile); }

    FileTestFolder folder;
    FString savedName;
    fs::path contents;
    BundleSkinManager* manager = nullptr;
};

}  // namespace

TEST_F(FSkinManagerTest, TheBundlesSkinsFolderListsEveryValidSkinOnce)
{
    const fs::path skins = contents / "Skins";
    write(skins / "Alpha.xml", skinText("Alpha", nullptr));
    write(skins / "Beta" / "skin.xml", skinText("Beta", "tonewright"));
    fs::create_directories(skins / "Empty");
    write(skins / "Stranger.xml", skinText("Stranger", "OtherProgram"));
    write(skins / "Broken.xml", "<skin attr=\"unterminated></skin>");
    write(skins / "notes.txt", "not a skin");
    buildArchive(skins / "Gamma.qxb", "Gamma");

    EXPECT_EQ(manager->findSkins("Beta"), 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(manager->getDefaultSkinPath(), path(skins / "Beta" / "skin.xml")) << "the preferred skin";
    FSkinPack* alpha = manager->getSkin(0);
    EXPECT_STREQ(alpha->getAuthor().text(), "A. Maker");
    EXPECT_STREQ(alpha->getComment().text(), "for tests");
    EXPECT_EQ(manager->getSkin(3), nullptr);

    EXPECT_TRUE(manager->addSkin(path(skins / "Alpha.xml"))) << "known already";
    EXPECT_EQ(manager->findSkins("Alpha"), 3) << "found again, listed once";
    EXPECT_TRUE(manager->isKnownSkin(path(skins / "ALPHA.XML")));
    EXPECT_FALSE(manager->isKnownSkin(path(skins / "Stranger.xml")));
}

TEST_F(FSkinManagerTest, ValidationAlertsOnlyWhenAsked)
{
    const fs::path skins = contents / "Skins";
    write(skins / "Stranger.xml", skinText("Stranger", "OtherProgram"));
    write(skins / "Broken.xml", "<skin>\n<header>\n<view/></header></skin>");
    const int32 alerts = UAlert::countAlerts();
    EXPECT_FALSE(manager->addSkin(path(skins / "Stranger.xml")));
    EXPECT_FALSE(manager->checkSkin(path(skins / "Broken.xml"), false));
    EXPECT_EQ(UAlert::countAlerts(), alerts);

    struct Case
    {
        const char* file;
        const char* alert;
    };
    for (const Case& c : {Case{"Stranger.xml", "'Stranger.xml' is no valid skin file for this application!"},
                          Case{"Broken.xml", "Skin validation failed: Unexpected Tag!\nLine 3"}})
    {
        EXPECT_FALSE(manager->checkSkin(path(skins / c.file), true));
        EXPECT_STREQ(UAlert::getLastMessage(), c.alert);
    }
    EXPECT_EQ(manager->countSkins(), 0) << "checking lists nothing";
    EXPECT_FALSE(manager->checkSkin(path(skins / "missing.xml"), true));
}

TEST_F(FSkinManagerTest, WithoutASkinsFolderTheSearchClimbsAndThenTakesTheBundlesOwnSkin)
{
    // Two levels above the bundle's Skins folder, then one more each time.
    struct Case
    {
        fs::path folder;
        const char* skin;
    };
    const fs::path up = contents.parent_path().parent_path();  // d3
    for (const Case& c : {Case{contents.parent_path() / "skins", "Near"}, Case{up / "skins", "Above"},
                          Case{up.parent_path() / "skins", "Higher"}})
    {
        SCOPED_TRACE(c.skin);
        write(c.folder / "Skin.xml", skinText(c.skin, nullptr));
        BundleSkinManager climbing(contents);
        EXPECT_EQ(climbing.findSkins(nullptr), 1);
        EXPECT_STREQ(climbing.getSkin(0)->getName().text(), c.skin);
        fs::remove_all(c.folder);
    }

    write(contents / "Resources" / "skin.xml", skinText("Plain", nullptr));
    buildArchive(contents / "Resources" / "skin.qxb", "Packed");
    EXPECT_EQ(manager->findSkins(nullptr), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Packed"}));
}

TEST_F(FSkinManagerTest, AMenuChoiceLoadsOnlyWhenThePostedMessageArrives)
{
    const fs::path skins = contents / "Skins";
    write(skins / "Alpha.xml", skinText("Alpha", nullptr));
    write(skins / "Beta.xml", skinText("Beta", nullptr));
    ASSERT_EQ(manager->findSkins(nullptr), 2);

    UIDescription* loaded = skintest::parse(skinText("Beta", nullptr));
    manager->setCurrentSkin(path(skins / "Beta.xml"), loaded);
    loaded->release();
    EXPECT_EQ(manager->getCurrentPack(), manager->getSkin(1));
    UStringListValue* list = manager->createSkinList();
    ASSERT_EQ(list->countStrings(), 2);
    EXPECT_STREQ(list->getStringAt(0), "Alpha - Alpha.xml");
    EXPECT_EQ(list->getValue(), 1);
    list->release();
    UMenu* menu = manager->createSkinMenu(nullptr);
    EXPECT_STREQ(menu->getTitle(), "Skins");
    ASSERT_EQ(menu->getItemCount(), 2);
    EXPECT_EQ(menu->getItem(0)->getTarget(), manager);
    menu->release();

    FMessage choice("MenuSelect");
    choice.setIntAttr("Tag", 0);
    EXPECT_EQ(manager->notify(&choice), 1);
    FMessage outside("MenuSelect");
    outside.setIntAttr("Tag", 7);
    EXPECT_EQ(manager->notify(&outside), 1) << "handled, nothing posted";
    EXPECT_TRUE(manager->loads.empty());
    FMessenger::instance()->processMessages();
    EXPECT_EQ(manager->loads, (std::vector<std::string>{"Alpha.xml"}));

    // A skin loaded from elsewhere joins the list and becomes current.
    const fs::path elsewhere = folder.path() / "Elsewhere.xml";
    write(elsewhere, skinText("Elsewhere", nullptr));
    manager->setCurrentSkin(path(elsewhere), nullptr);
    EXPECT_EQ(manager->countSkins(), 3);
    EXPECT_EQ(*manager->getCurrentSkin(), path(elsewhere));
}
