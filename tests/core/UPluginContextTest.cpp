/*
 * Drives pluginContext, the object through which components reach the host, by way of its
 * interface faces. The fixture creates an OpeningApplication, which the context finds without
 * being given a pointer to it; texts are read from it, and requests to open something end in its
 * openDocument, which records them. Such requests take two routes: a path object passed on the
 * main thread arrives at once, while a file name, or a call from another thread, waits in
 * FMessenger until processMessages runs. The last test uses no fixture and depends on no
 * application being left from an earlier one.
 */
#include "core/UPluginContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "commands/GCommandManager.h"
#include "core/CountedUnknown.h"
#include "core/FMessenger.h"
#include "core/IComparer.h"
#include "core/IHostMenuBar.h"
#include "core/IList.h"
#include "frame/GApplication.h"
#include "frame/UController.h"
#include "frame/UTranslator.h"
#include "io/FNPath.h"

namespace {

// An application that records what it is asked to open.
class OpeningApplication : public GApplication
{
public:
    OpeningApplication() : GApplication(1, "Context Test", false) {}

    // Turns both paths into text during the call, so a test can compare them after the path
    // objects are gone. The result, chosen with refuse, is what openPath on the main thread
    // reports as 0 or 1.
    bool openDocument(FPath* path, FPath* projectFolder) override
    {
        ++opened;
        lastPath = posixOf(path);
        lastFolder = posixOf(projectFolder);
        return !refuse;
    }
    FNPath* getFolderPath() override { return folder; }

    static std::string posixOf(FPath* path)
    {
        char text[1024] = {};
        if (path && path->isKindOf("FNPath"))
            static_cast<FNPath*>(path)->getPosixPath(text, sizeof text);
        return path ? text : "<none>";
    }

    int opened = 0;
    std::string lastPath;
    std::string lastFolder;
    bool refuse = false;
    // Not owned; a test may point it at a local object. While it is null the application offers no
    // folder, and the context's getFolderPath answers 1.
    FNPath* folder = nullptr;
};

class UPluginContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application = new OpeningApplication;
        application->setVersionTexts("1.2.3", "build 7");
    }
    void TearDown() override
    {
        // This has to happen while the application exists, since a queued open request ends in its
        // openDocument.
        FMessenger::instance()->processMessages();  // nothing stays queued for the next test
        application->setVersionTexts("Uninitialized", "");
        application->setTitle("Uninitialized");
        application->release();
    }

    // The face a component gets.
    IHostApplicationObsolete* host() { return pluginContext; }

    OpeningApplication* application = nullptr;
};

TEST(UPluginContextIdentifiers, AreTheFixedWords)
{
    struct Case
    {
        const FUID& iid;
        const char* hex;
    };
    // A component asks for an interface by these 16 bytes, written here as 32 hex digits, so
    // changing one digit of an id would make the queries of components built with the old one
    // fail.
    const Case cases[] = {
        {IHostApplicationObsolete::iid, "CC0B7716362B4EE589EE5F415458463F"},
        {IHostApplicationObsolete::iid2, "14129EE3811948A883C6B4BA6FBAE976"},
        {IHostApplication2::iid, "43B13CC11B754432A09CD9527C1DD0AC"},
        {ISplashDisplay::iid, "5A104B3A09D34D46A3979A375775A157"},
        {IHostMenuBar::iid, "231C02C481A047259C48705D5EDC66B3"},
        {IComparer::iid, "0407EB0437134E289A8234AB4877B109"},
        {IList::iid, "8E8562D867F54576817561CFC2B134E3"},
    };
    for (const Case& c : cases) {
        char text[FUID::kHexTextSize];
        c.iid.formatHex(text);
        EXPECT_STREQ(text, c.hex);
    }
}

TEST_F(UPluginContextTest, AnswersItsFacesAndCountsNothing)
{
    struct Case
    {
        const FUID& iid;
        void* face;
    };
    // Each interface is a base of its own and may have its own address inside the object. A caller
    // casts the void pointer straight to the interface, so the query must deliver exactly the
    // address of that base. Three of the ids share one face: FUnknown's and both of
    // IHostApplicationObsolete's.
    const Case cases[] = {
        {FUnknown::iid, static_cast<IHostApplicationObsolete*>(pluginContext)},
        {IHostApplicationObsolete::iid, static_cast<IHostApplicationObsolete*>(pluginContext)},
        {IHostApplicationObsolete::iid2, static_cast<IHostApplicationObsolete*>(pluginContext)},
        {IHostApplication2::iid, static_cast<IHostApplication2*>(pluginContext)},
        {ISplashDisplay::iid, static_cast<ISplashDisplay*>(pluginContext)},
        {IHostClasses::iid, static_cast<IHostClasses*>(pluginContext)},
    };
    for (const Case& c : cases) {
        void* face = nullptr;
        EXPECT_EQ(pluginContext->queryInterface(c.iid.bytes(), &face), 0);
        EXPECT_EQ(face, c.face);
    }
    // Starts out non-null so that the check after the query shows the pointer being cleared.
    void* face = pluginContext;
    EXPECT_EQ(pluginContext->queryInterface(IList::iid.bytes(), &face), -1);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(pluginContext->queryInterface(FUID().bytes(), &face), -1);
    // Both answers are a constant 1, which is why the faces queried above are not released.
    EXPECT_EQ(pluginContext->addRef(), 1);
    EXPECT_EQ(pluginContext->release(), 1);
}

TEST_F(UPluginContextTest, ReachesTheHostClassTable)
{
    void* classes = nullptr;
    ASSERT_EQ(pluginContext->queryInterface(IHostClasses::iid.bytes(), &classes), 0);
    // A dummy address that is only compared, never dereferenced; it makes visible that an unknown
    // class id clears the pointer besides answering 1.
    void* unknown = reinterpret_cast<void*>(1);
    EXPECT_EQ(static_cast<IHostClasses*>(classes)->getClass(FUID(1, 2, 3, 4).bytes(), &unknown), 1);
    EXPECT_EQ(unknown, nullptr);
}

TEST_F(UPluginContextTest, ApplicationTexts)
{
    EXPECT_STREQ(host()->getApplicationName(), "Context Test");
    EXPECT_STREQ(host()->getVersionText(), "1.2.3");
    EXPECT_STREQ(host()->getVersionText2(), "build 7");
    // An empty and a null text both read back as "", so a caller gets a string it can print in
    // either case.
    application->setVersionTexts("", nullptr);
    EXPECT_STREQ(host()->getVersionText(), "");
    EXPECT_STREQ(host()->getVersionText2(), "");

    int32 reserved = 5;
    EXPECT_EQ(host()->getReservedValue(&reserved), 0);
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(host()->getReservedValue(nullptr), 0);

    // Filled without a terminator: the call must write one within these three bytes, which leaves
    // room for two letters, or the string comparison would run past the array.
    char code[3] = {'x', 'x', 'x'};
    EXPECT_EQ(host()->getLanguageCode(code), 0);
    EXPECT_STREQ(code, UTranslator::instance()->getLanguageCode());
    EXPECT_EQ(host()->getLanguageCode(nullptr), 0);
}

TEST_F(UPluginContextTest, FoldersAsPosixPaths)
{
    FHostPathBuffer buffer = "untouched";
    EXPECT_EQ(host()->getApplicationFolder(&buffer), 0);
    char expected[1024] = {};
    UController::getContentsFolder().getPosixPath(expected, sizeof expected);
    EXPECT_STREQ(buffer, expected);
    EXPECT_EQ(host()->getApplicationFolder(nullptr), 0);

    std::strcpy(buffer, "untouched");
    EXPECT_EQ(host()->getFolderPath(&buffer), 1);  // the application offers none
    // A refusal leaves the caller's buffer as it was, so the result has to be checked before the
    // text is used.
    EXPECT_STREQ(buffer, "untouched");
    FNPath offered("/tmp/offered/", FPath::kFolder);
    application->folder = &offered;
    EXPECT_EQ(host()->getFolderPath(&buffer), 0);
    offered.getPosixPath(expected, sizeof expected);
    EXPECT_STREQ(buffer, expected);
    EXPECT_EQ(host()->getFolderPath(nullptr), 0);
}

TEST_F(UPluginContextTest, TranslateFitsTheTextOrGivesEmpty)
{
    // Registered under the current language code, so the lookup finds it whichever language the
    // test runs in.
    UTranslator::instance()->addTranslation("Wrapper Test Hello", UTranslator::instance()->getLanguageCode(), "Hallo");
    struct Case
    {
        const char* text;
        int32 length;
        int32 result;
        const char* expected;
    };
    // The length includes the terminator, and a text is delivered whole or not at all: "Hallo"
    // needs 5 + 1 = 6 bytes and "no translation" 14 + 1 = 15; one byte less gives an empty text,
    // still with result 0. A text without a translation comes back as it is. A null text or a
    // length of 0 gives 2 and leaves the buffer alone.
    const Case cases[] = {
        {"Wrapper Test Hello", 6, 0, "Hallo"},
        {"Wrapper Test Hello", 5, 0, ""},  // 5 characters need 6 bytes
        {"no translation", 15, 0, "no translation"},
        {"no translation", 14, 0, ""},
        {nullptr, 10, 2, "unchanged"},
        {"x", 0, 2, "unchanged"},
    };
    for (const Case& c : cases) {
        char buffer[32] = "unchanged";
        EXPECT_EQ(host()->translate(c.text, buffer, c.length), c.result) << (c.text ? c.text : "null");
        EXPECT_STREQ(buffer, c.expected) << (c.text ? c.text : "null") << " " << c.length;
    }
    EXPECT_EQ(host()->translate("x", nullptr, 4), 2);
}

TEST_F(UPluginContextTest, CommandsGoToTheCommandManager)
{
    GCommandManager* commands = GCommandManager::instance();
    commands->registerCommand("Wrapper Test", "Nothing", nullptr);
    // The last argument chooses between firing and checking a command. The expected values come
    // from the manager itself, so the test does not depend on what it answers for this command,
    // only on the context passing that on.
    EXPECT_EQ(host()->performCommand("Wrapper Test", "Nothing", true),
              commands->fireCommand("Wrapper Test", "Nothing"));
    EXPECT_EQ(host()->performCommand("Wrapper Test", "Nothing", false),
              commands->checkCommand("Wrapper Test", "Nothing"));
    EXPECT_EQ(host()->performCommand("Wrapper Test", "Absent", true), 1);
    EXPECT_EQ(host()->performCommand("Wrapper Test", "Absent", false), 1);
}

TEST_F(UPluginContextTest, SplashTextGoesToTheApplication)
{
    EXPECT_EQ(host()->setSplashText("Loading modules"), 0);
    EXPECT_STREQ(application->getSplashText(), "Loading modules");
    // The same splash text is reached through a second interface; here it empties what the host
    // face has set.
    ISplashDisplay* splash = pluginContext;
    splash->setSplashText("");
    EXPECT_STREQ(application->getSplashText(), "");
}

TEST_F(UPluginContextTest, OpenFilePostsAServiceAction)
{
    EXPECT_EQ(host()->openFile("/tmp/song.fxp", nullptr), 0);
    EXPECT_EQ(application->opened, 0);  // on the main thread, from the messenger
    FMessenger::instance()->processMessages();
    ASSERT_EQ(application->opened, 1);
    EXPECT_EQ(application->lastPath, "/tmp/song.fxp");
    EXPECT_EQ(application->lastFolder, "<none>");

    EXPECT_EQ(host()->openFile("/tmp/b.fxb", "/tmp/project/"), 0);
    FMessenger::instance()->processMessages();
    ASSERT_EQ(application->opened, 2);
    EXPECT_EQ(application->lastPath, "/tmp/b.fxb");
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // text begins with the folder. How it ends, for instance with a slash, is left open.
    EXPECT_EQ(application->lastFolder.rfind("/tmp/project", 0), 0u) << application->lastFolder;

    EXPECT_EQ(host()->openFile(nullptr, nullptr), 2);
}

TEST_F(UPluginContextTest, OpenPathOnTheMainThreadOpensDirectly)
{
    FNPath* path = new FNPath("/tmp/direct.fxp", FPath::kFile);
    EXPECT_EQ(host()->openPath(path, nullptr), 0);
    EXPECT_EQ(application->opened, 1);
    EXPECT_EQ(application->lastPath, "/tmp/direct.fxp");

    application->refuse = true;
    // Asked through the other interface this time; the application's false comes back as 1.
    EXPECT_EQ(static_cast<IHostApplication2*>(pluginContext)->openPath(path, nullptr), 1);
    path->release();
}

TEST_F(UPluginContextTest, OpenPathRefusesWhatIsNoPath)
{
    auto* foreign = new CountedUnknown;
    auto* text = new FNPath("/tmp/x", FPath::kFile);
    EXPECT_EQ(host()->openPath(foreign, nullptr), 1);
    // A usable project folder does not make up for a missing path.
    EXPECT_EQ(host()->openPath(nullptr, text), 1);
    // The queue is run before the count is checked, so a request that was posted instead of
    // refused would show up as well.
    FMessenger::instance()->processMessages();
    EXPECT_EQ(application->opened, 0);
    // A project folder that is no path is left out.
    EXPECT_EQ(host()->openPath(text, foreign), 0);
    EXPECT_EQ(application->lastFolder, "<none>");
    foreign->release();
    text->release();
}

TEST_F(UPluginContextTest, OpenPathOffTheMainThreadPostsCopies)
{
    auto* path = new FNPath("/tmp/threaded.fxp", FPath::kFile);
    int32 result = -1;
    std::thread worker([&] { result = host()->openPath(path, nullptr); });
    // The join also orders the worker's write to result before the read below.
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(application->opened, 0);
    path->release();  // the message holds a copy of its own
    FMessenger::instance()->processMessages();
    ASSERT_EQ(application->opened, 1);
    EXPECT_EQ(application->lastPath, "/tmp/threaded.fxp");
}

TEST(UPluginContextNoApplication, AnswersEmptyTextsAndRefusesToOpen)
{
    // Stops here if an application is left over, because the answers below would then come from
    // it.
    ASSERT_EQ(UApplication::getApplication(), nullptr);
    IHostApplicationObsolete* host = pluginContext;
    EXPECT_STREQ(host->getApplicationName(), "");
    EXPECT_STREQ(host->getVersionText(), "");
    FHostPathBuffer buffer = "untouched";
    EXPECT_EQ(host->getFolderPath(&buffer), 1);
    EXPECT_EQ(host->openFile("/tmp/nobody.fxp", nullptr), 1);
    // The text has nowhere to go, yet the call reports 0, unlike the open request before it.
    EXPECT_EQ(host->setSplashText("x"), 0);
}

}  // namespace
