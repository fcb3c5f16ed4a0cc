/*
 * Tests GHTMLBrowser at three depths. The static checks for web and mail addresses need no browser
 * at all. With a URL handler set, finished addresses land in a vector, which shows how mailTo and
 * messages build them. Without a handler the request goes on to the desktop's programs, so the
 * launch fixture turns on a dry run that records each argument list and starts nothing. The last
 * tests cover the command text and the life of a heap browser that gets posted requests and is
 * released by terminate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstdlib>
#include <filesystem>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/GHTMLBrowser.h"
#include "frame/UController.h"
#include "gui/AlertTestSupport.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"
#include "platform/system/ProcessLaunch.h"

namespace {

// A browser whose addresses are recorded instead of opened.
class GHTMLBrowserOpenTest : public ::testing::Test
{
protected:
    GHTMLBrowserOpenTest()
    {
        // The handler takes over every address of this fixture's browser. The vector travels as
        // the untyped context, so the cast inside must name exactly the type of opened.
        browser.setURLHandler(
            [](const char* url, void* context) {
                static_cast<std::vector<std::string>*>(context)->push_back(url);
                return true;
            },
            &opened);
    }
    GHTMLBrowser browser;
    std::vector<std::string> opened;
};

TEST(GHTMLBrowserTest, RecognisesWebAddresses)
{
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"http://www.example.com", true},
        {"https://example.com/path/page.html", true},
        {"http://localhost", false},
        {"http://example.", false},
        {"www.example.com", false},
        {":/x.y", false},
        {"http:example.com", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GHTMLBrowser::isValidURL(c.text), c.valid) << c.text;
    EXPECT_FALSE(GHTMLBrowser::isValidURL(nullptr));
}

TEST(GHTMLBrowserTest, RecognisesMailAddresses)
{
    // Text is needed on both sides of the @, and the part after it follows the same dot rule, so
    // "help@example" and "help@example." both fail.
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"help@example.com", true},
        {"@example.com", false},
        {"help@", false},
        {"help@example", false},
        {"help@example.", false},
        {"help.example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GHTMLBrowser::isValidMailAddress(c.text), c.valid) << c.text;
    EXPECT_FALSE(GHTMLBrowser::isValidMailAddress(nullptr));
}

TEST_F(GHTMLBrowserOpenTest, MailToBuildsTheAddress)
{
    EXPECT_EQ(GHTMLBrowser::getBrowser(), &browser);
    browser.mailTo("a@b.com", "Hi");
    // An address that already starts with "mailto:" does not get it twice. A null subject is left
    // out, so the body becomes the first parameter and follows "?" instead of "&".
    browser.mailTo("mailto:a@b.com", nullptr, "Text");
    browser.mailTo("a@b.com", "S", "B");
    browser.mailTo("a@b.com");
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:a@b.com?subject=Hi", "mailto:a@b.com?body=Text",
                                                "mailto:a@b.com?subject=S&body=B", "mailto:a@b.com"}));
}

TEST_F(GHTMLBrowserOpenTest, MessagesOpenAddresses)
{
    FMessage open("openURL");
    open.setStringAttr("address", "http://www.example.com");
    EXPECT_EQ(browser.notify(&open), 1);
    FMessage mail("mailTo");
    mail.setStringAttr("address", "a@b.com");
    EXPECT_EQ(browser.notify(&mail), 1);
    // An openURL message without an address still counts as handled and returns 1, yet it adds
    // nothing to opened.
    FMessage empty("openURL");
    EXPECT_EQ(browser.notify(&empty), 1);
    FMessage other("Other");
    EXPECT_EQ(browser.notify(&other), 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.com", "mailto:a@b.com"}));
}

}  // namespace

// ---- what reaches the desktop's programs ----

namespace {

namespace tpl = tw::platform;

// Launches recorded and not started; alerts answered by the script.
class GHTMLBrowserLaunchTest : public AlertFixture
{
protected:
    // The dry run is set before a test can launch anything, and the record is emptied so that
    // launches of an earlier test are not counted.
    void SetUp() override
    {
        AlertFixture::SetUp();
        tpl::setLaunchDryRun(true);
        tpl::clearLaunchRecord();
    }
    // The dry run is a global switch, so it is turned off again for tests outside this fixture.
    void TearDown() override
    {
        tpl::clearLaunchRecord();
        tpl::setLaunchDryRun(false);
        AlertFixture::TearDown();
    }
    using Launches = std::vector<std::vector<std::string>>;
};

TEST_F(GHTMLBrowserLaunchTest, AddressesGoToTheOpenerAsOneArgument)
{
    GHTMLBrowser browser;
    const int32 alerts = UAlert::countAlerts();
    // The spaces, the semicolon and the shell characters must arrive unchanged within a single
    // argument, which shows that no shell splits or runs the text.
    browser.openURL("http://www.example.com/a b;$(rm -rf ~)");
    browser.openURL("--help");  // would read as an option
    browser.openURL("");
    // Subject and body are percent-encoded, since a raw "&", "=" or "?" would be read as part of
    // the address syntax. The "&" becomes %26 and the line break %0A.
    browser.mailTo("a@b.com", "Tom & Jerry = friends?", "line 1\nline 2");
    EXPECT_EQ(tpl::getLaunchRecord(),
              (Launches{{"xdg-open", "http://www.example.com/a b;$(rm -rf ~)"},
                        {"xdg-open", "mailto:a@b.com?subject=Tom%20%26%20Jerry%20%3D%20friends%3F"
                                     "&body=line%201%0Aline%202"}}));
    // Of the four requests only two were launched; "--help" and the empty address are dropped
    // without an alert.
    EXPECT_EQ(UAlert::countAlerts(), alerts);
}

TEST_F(GHTMLBrowserLaunchTest, MailWithAttachmentsGoesToTheMailProgram)
{
    GHTMLBrowser browser;
    // Attachments switch from xdg-open to xdg-email. The address goes last with "mailto:" in
    // front, so its leading "-" is not taken for an option, and the empty body is still passed as
    // its own argument.
    EXPECT_TRUE(
        browser.mailTo("-x@example.com", "Profile", "", std::vector<std::string>{"/tmp/Sent Usage Profile.xml"}));
    EXPECT_EQ(tpl::getLaunchRecord(),
              (Launches{{"xdg-email", "--subject", "Profile", "--body", "", "--attach", "/tmp/Sent Usage Profile.xml",
                         "mailto:-x@example.com"}}));
    EXPECT_FALSE(browser.mailTo(nullptr, "S", nullptr, std::vector<std::string>{"/tmp/f"}));
}

TEST_F(GHTMLBrowserLaunchTest, HelpFilesOpenAtTheirAnchor)
{
    FileTestFolder folder;
    const std::string page = folder.write("help page.html", "<html/>");
    GHTMLBrowser browser;
    FNPath path(page.c_str(), FPath::kFile);
    EXPECT_TRUE(browser.openHelpFile(&path, "sect 2"));
    EXPECT_TRUE(browser.openHelpFile(&path));
    // This is a copy, so the two launches can be compared one by one while the record goes on
    // growing.
    const Launches launches = tpl::getLaunchRecord();
    ASSERT_EQ(launches.size(), 2u);
    std::string url;
    ASSERT_TRUE(path.getURL(url));
    EXPECT_EQ(launches[0], (std::vector<std::string>{"xdg-open", url + "#sect%202"}));
    EXPECT_EQ(launches[1], (std::vector<std::string>{"xdg-open", url}));
    // The expected address comes from getURL as well, so the escaped space in the file name is
    // checked separately.
    EXPECT_NE(url.find("help%20page.html"), std::string::npos);

    // A missing file gives false and an alert, and the record stays at two launches.
    FNPath missing(folder.file("missing.html").c_str(), FPath::kFile);
    EXPECT_FALSE(browser.openHelpFile(&missing, nullptr));
    EXPECT_EQ(std::string(UAlert::getLastMessage()),
              "The file " + folder.file("missing.html") +
                  " could not be found.\nYou may want to check your installation...");
    EXPECT_EQ(tpl::getLaunchRecord().size(), 2u);

    // A relative path is looked for in the Contents folder.
    FNPath& contents = UController::getContentsFolder();
    // getContentsFolder returns a reference to shared state, so the old value is copied before it
    // is overwritten.
    const FNPath savedContents(contents);
    contents = FNPath((folder.path() / "Contents").string().c_str(), FPath::kFolder);
    std::filesystem::create_directories(folder.path() / "Contents" / "Help");
    folder.write("Contents/Help/page.html", "<html/>");
    GHTMLBrowser bundled;
    // The folder can be put back already, because the browser took its contents path when it was
    // constructed. The next check proves that it kept it.
    contents = savedContents;
    EXPECT_EQ(std::string(bundled.getContentsPath()), folder.file("Contents"));
    FNPath relative("Help/page.html", FPath::kFile);
    EXPECT_TRUE(bundled.openHelpFile(&relative, nullptr));
    FNPath absolute(folder.file("Contents/Help/page.html").c_str(), FPath::kFile);
    ASSERT_TRUE(absolute.getURL(url));
    ASSERT_EQ(tpl::getLaunchRecord().size(), 3u);
    EXPECT_EQ(tpl::getLaunchRecord()[2], (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(GHTMLBrowserLaunchTest, WithoutTheDesktopHelpersOneClearError)
{
    // With the dry run off an installed xdg-open would really be started, so the test runs only
    // where it is absent.
    if (std::system("command -v xdg-open >/dev/null 2>&1") == 0)
        GTEST_SKIP() << "xdg-utils are installed";
    tpl::setLaunchDryRun(false);
    GHTMLBrowser browser;
    const int32 before = UAlert::countAlerts();
    browser.openURL("http://www.example.com");
    EXPECT_EQ(UAlert::countAlerts(), before + 1);
    EXPECT_NE(std::string(UAlert::getLastMessage()).find("xdg-open"), std::string::npos);
}

TEST(GHTMLBrowserCommandTest, TheScriptFormIsOnlyAText)
{
    // Constructed with 1 the command text is the bare address; with 2 it is a command line for
    // browser.sh in the contents path. Neither call launches anything.
    GHTMLBrowser plain(1);
    FString text;
    plain.makeBrowserCommand("http://x.org", text);
    EXPECT_STREQ(text.text(), "http://x.org");
    GHTMLBrowser script(2);
    script.makeBrowserCommand("http://x.org", text);
    const std::string expected =
        std::string(script.getContentsPath()) + "/browser.sh browser \"-no-about-splash -remote 'http://x.org'\" &";
    EXPECT_EQ(std::string(text.text()), expected);
}

TEST(GHTMLBrowserCommandTest, PostedRequestsReachTheBrowserAndTheTerminatorReleasesIt)
{
    // The browser is on the heap because terminate releases it at the end, so the test must not
    // delete it.
    auto* browser = new GHTMLBrowser;
    std::vector<std::string> opened;
    browser->setURLHandler(
        [](const char* url, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(url);
            return true;
        },
        &opened);
    GHTMLBrowser::postOpenURL(browser, "http://a.org");
    GHTMLBrowser::postMailTo(browser, "x@a.org");
    // The posted requests wait in the queue until here and are then handled in the order they were
    // posted.
    FMessenger::instance()->processMessages();
    EXPECT_EQ(opened, (std::vector<std::string>{"http://a.org", "mailto:x@a.org"}));
    EXPECT_EQ(GHTMLBrowser::getBrowser(), browser);
    EXPECT_TRUE(GHTMLBrowser::terminate());
    EXPECT_EQ(GHTMLBrowser::getBrowser(), nullptr);
}

}  // namespace
