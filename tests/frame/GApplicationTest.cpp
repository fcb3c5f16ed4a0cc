/*
 * Tests GApplication through a subclass whose openDocument opens nothing and only counts the
 * requests and keeps their names. Service messages reach it in two ways: posted through
 * FMessenger, where they wait until processMessages runs, or handed straight to notify, which
 * answers at once. Constructing an application also makes it the current one, which the tests look
 * up through the static getters.
 */
#include <gtest/gtest.h>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"
#include "frame/UMenu.h"
#include "io/FPath.h"

namespace {

// Remembers the documents it was asked to open.
class RecordingApplication : public GApplication
{
public:
    RecordingApplication() : GApplication(1, "Recorder", false) {}
    bool openDocument(FPath* path, FPath* project) override
    {
        ++opened;
        // A null path or project is kept as an empty text, so a later call overwrites what an
        // earlier one left.
        lastPath = path ? path->getName() : "";
        lastProject = project ? project->getName() : "";
        return true;
    }
    int opened = 0;
    FString lastPath;
    FString lastProject;
};

// Builds the request the way a service would send it. A null path or project leaves its attribute
// out altogether instead of storing an empty path.
FMessage* openFileMessage(const char* command, const char* path, const char* project)
{
    auto* message = new FMessage("ServiceAction");
    message->setStringAttr("Command", command);
    if (path)
        message->setObjectAttr("Path", new FPath(path, FPath::kFile), 1);
    if (project)
        message->setObjectAttr("ProjectDir", new FPath(project, FPath::kFolder), 1);
    return message;
}

TEST(GApplicationTest, PostedOpenFileOpensOnTheMainLoop)
{
    RecordingApplication application;
    EXPECT_EQ(UApplication::getApplication(), &application);
    EXPECT_EQ(GApplication::getGApplication(), &application);

    FMessenger::instance()->post(&application, openFileMessage("OpenFile", "/songs/a.fxp", "/songs/"));
    FMessenger::instance()->post(&application, openFileMessage("OpenFile", "/songs/b.fxp", nullptr));
    // Posting only queues: nothing may open before the messenger is run.
    EXPECT_EQ(application.opened, 0);
    FMessenger::instance()->processMessages();

    EXPECT_EQ(application.opened, 2);
    // The second message came last, so b.fxp replaces a.fxp, and its missing project clears
    // "/songs/".
    EXPECT_STREQ(application.lastPath.text(), "b.fxp");
    EXPECT_STREQ(application.lastProject.text(), "");
}

TEST(GApplicationTest, OtherServiceCommandsOpenNothing)
{
    RecordingApplication application;
    FMessage* message = openFileMessage("PrintFile", "/songs/a.fxp", nullptr);
    // A result of 0 means not handled, even though the message carries a valid path.
    EXPECT_EQ(application.notify(message), 0);
    EXPECT_EQ(application.opened, 0);
    message->release();
}

TEST(GApplicationTest, TitleAndVersionTexts)
{
    RecordingApplication application;
    EXPECT_STREQ(application.getTitle(), "Recorder");
    application.setVersionTexts("1.0", nullptr);
    EXPECT_STREQ(application.getVersionText(), "1.0");
    EXPECT_STREQ(application.getVersionText2(), "");
    EXPECT_EQ(application.getFolderPath(), nullptr);
    application.setSplashText("Loading");
    EXPECT_STREQ(application.getSplashText(), "Loading");
}

TEST(GApplicationTest, AppendMenuItemMakesACommandItemAtTheIndex)
{
    RecordingApplication application;
    UMenu menu("File");
    menu.appendItem("Open", 0, nullptr, nullptr, 0);
    menu.appendItem("Quit", 0, nullptr, nullptr, 0);
    // Index 1 puts the new item between Open (0) and Quit (1).
    UMenuItem* item = application.appendMenuItem(&menu, "GApplicationTest", "Export", "Export...", 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getIndex(), 1);
    EXPECT_STREQ(item->getTitle(), "Export...");
    EXPECT_EQ(application.appendMenuItem(nullptr, "GApplicationTest", "Export", "x", -1), nullptr);
}

TEST(GApplicationTest, PlainApplicationIsNoGApplication)
{
    // The base class alone is current here, and the typed getter must answer null for it.
    UApplication application(1, "Plain", false);
    EXPECT_EQ(GApplication::getGApplication(), nullptr);
}

}  // namespace
