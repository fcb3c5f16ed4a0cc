// The online help: reading the help map, topic lookups, the pages and manuals
// that would be opened (the recorded argument vectors of xdg-open), refused
// page names, and the help button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AlertTestSupport.h"
#include "frame/UController.h"
#include "gui/values/UValue.h"
#include "gui/views/UDesktop.h"
#include "gui/views/UHelpButton.h"
#include "gui/views/UHelpSwitch.h"
#include "gui/views/ULanguageInfo.h"
#include "gui/views/UOnlineHelp.h"
#include "gui/views/UWindow.h"
#include "io/FileTestFolder.h"
#include "platform/system/ProcessLaunch.h"

namespace {

using Launches = std::vector<std::vector<std::string>>;

// Each test runs with the contents folder pointed at its own test folder, so maps, pages and
// manuals are resolved there. Launches are in dry-run mode, so a test compares the whole list of
// recorded argument vectors instead of starting a program.
class UOnlineHelpTest : public AlertFixture
{
protected:
    void SetUp() override
    {
        AlertFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        std::filesystem::create_directories(folder.path() / "Help");
        // getContentsFolder returns a reference that the next line overwrites for the whole
        // process, so the old value has to be kept first. TearDown writes it back.
        savedContents = UController::getContentsFolder();
        UController::getContentsFolder() = FNPath(folder.path().string().c_str(), FPath::kFolder);
        tw::platform::setLaunchDryRun(true);
        // The tests compare the complete record, in order, so entries from earlier launches would
        // make them fail.
        tw::platform::clearLaunchRecord();
        UController::setKeyModifiers(0);
    }
    void TearDown() override
    {
        // The instance made by a load outlives the test body, and the help button test counts on
        // starting without one. A test that never loads a map may have none, hence the null check.
        if (UOnlineHelp* help = UOnlineHelp::getOnlineHelp())
            help->release();
        UController::setKeyModifiers(0);
        tw::platform::clearLaunchRecord();
        tw::platform::setLaunchDryRun(false);
        UController::getContentsFolder() = savedContents;
        AlertFixture::TearDown();
    }

    // Writes the text as the help map and loads it at once. The result is that of the load: false
    // if the file is missing or the reading stopped early, although an instance exists in both
    // cases.
    bool loadMap(const std::string& text)
    {
        folder.write("Help/help map.txt", text);
        return UOnlineHelp::load();
    }
    std::string helpFile(const std::string& relative) const { return folder.file("Help/" + relative); }
    static Launches launches() { return tw::platform::getLaunchRecord(); }

    FileTestFolder folder;
    FNPath savedContents;
};

TEST_F(UOnlineHelpTest, TheMapIsReadIntoSectionsAndTopics)
{
    // The line ends are mixed on purpose: CR LF, LF, a lone CR after "page one", and none after
    // the last line. Blank lines, indented comments and lines without a colon are skipped without
    // ending the reading. A single slash does not start a comment, so "/slash" is a key.
    ASSERT_TRUE(loadMap("early: first.html\r\n"
                        "  // a comment: with a colon\n"
                        "no colon on this line\n"
                        "   \n"
                        "<Book One>\n"
                        "a: x.html\n"
                        "key one : page one  \r"
                        "a: second.html\n"
                        "/slash: s.html\n"
                        "empty:\n"
                        ": nokey.html\n"
                        "<Book Two>\n"
                        "b:y/z.html"));
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->countSections(), 2);
    EXPECT_STREQ(help->getSection(0), "Book One");
    EXPECT_STREQ(help->getSection(1), "Book Two");
    EXPECT_EQ(help->getSection(2), nullptr);

    // A page found under a section carries that section's index in brackets, so "b" under "Book
    // Two" gives "[1]y/z.html". "early" comes before any section and has no prefix. The first of
    // two equal keys wins: "a" stays x.html.
    const struct
    {
        const char* topic;
        const char* page;
    } cases[] = {{"early", "first.html"},   {"a", "[0]x.html"},      {"key one", "[0]page one"},
                 {"/slash", "[0]s.html"},   {"b", "[1]y/z.html"},    {"empty", nullptr},
                 {"", nullptr},             {"no colon on this line", nullptr}};
    for (const auto& c : cases)
    {
        const char* page = help->findPage(c.topic);
        if (c.page)
            EXPECT_STREQ(page, c.page) << c.topic;
        else
            EXPECT_EQ(page, nullptr) << c.topic;
    }
    // Counted are early, a, key one, /slash and b. The repeated "a" and the entries with an empty
    // key or page add nothing.
    EXPECT_EQ(help->countTopics(), 5);
}

TEST_F(UOnlineHelpTest, AColonInAPageStopsTheReadingAndKeepsWhatCameBefore)
{
    EXPECT_FALSE(loadMap("<Book>\nfirst: one.html\nbad: http://x\nlater: two.html\n"));
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->findPage("first"), "[0]one.html");
    EXPECT_EQ(help->findPage("later"), nullptr);
}

TEST_F(UOnlineHelpTest, ReadingTheMapAgainReplacesItsSectionsToo)
{
    ASSERT_TRUE(loadMap("<Old Book>\nold: old.html\n"));
    // If the sections of the first load were kept, "New Book" would be section 1 and its page
    // would read "[1]one.html".
    ASSERT_TRUE(loadMap("<New Book>\nfirst: one.html\n"));
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->countSections(), 1);
    EXPECT_STREQ(help->getSection(0), "New Book");
    EXPECT_STREQ(help->findPage("first"), "[0]one.html");
    EXPECT_EQ(help->findPage("old"), nullptr);
}

TEST_F(UOnlineHelpTest, AMissingMapLeavesAnInstanceWithoutTopicsThatReportsTheManual)
{
    // No map has been written, so the load fails but still leaves an instance to ask. The alert
    // ends at its line break here, whereas openManual adds the path it tried last.
    EXPECT_FALSE(UOnlineHelp::load());
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->showTopic("anything"));
    EXPECT_STREQ(UAlert::getLastMessage(), "Could not find the manual !\n");
    EXPECT_TRUE(launches().empty());
}

TEST_F(UOnlineHelpTest, OverlongKeysAndPagesAreDropped)
{
    const std::string longKey(300, 'k');
    // An entry that is too long costs only itself: the load succeeds and the reading goes on to
    // "ok".
    ASSERT_TRUE(loadMap("<B>\n" + longKey + ": p.html\nk: " + std::string(300, 'p') + "\nok: fine.html\n"));
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();
    EXPECT_EQ(help->findPage(longKey.c_str()), nullptr);
    EXPECT_EQ(help->findPage("k"), nullptr);
    EXPECT_STREQ(help->findPage("ok"), "[0]fine.html");
}

TEST_F(UOnlineHelpTest, TopicsOpenTheirPageInTheirSectionsBook)
{
    // The path is built from the section name, "pgs" and the page. "b" is stored with section 1,
    // so it opens Two/pgs/sub/y.html. "toc" has no entry in the map and opens the index.html of
    // section 0.
    ASSERT_TRUE(loadMap("top: start.html\n<One>\na: x.html\n<Two>\nb: sub/y.html\nbig: [7]\n"));
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();

    EXPECT_TRUE(help->showTopic("a"));
    EXPECT_TRUE(help->showTopic("b"));
    EXPECT_TRUE(help->showTopic("top"));  // before any section: section 0
    EXPECT_TRUE(help->showTopic("toc"));
    EXPECT_TRUE(help->showTopic("index"));  // accepted, opens nothing
    EXPECT_FALSE(help->showTopic("unknown"));
    const Launches expected = {{"xdg-open", helpFile("One/pgs/x.html")},
                               {"xdg-open", helpFile("Two/pgs/sub/y.html")},
                               {"xdg-open", helpFile("One/pgs/start.html")},
                               {"xdg-open", helpFile("One/index.html")}};
    EXPECT_EQ(launches(), expected);
}

TEST_F(UOnlineHelpTest, PagesThatLeaveTheHelpFolderAreRefused)
{
    // Taken from Book/pgs, "up" would resolve to Help/etc/passwd and "mid" to Help/Book/x.html, so
    // a page is refused for stepping upwards even if it ends inside Help. "opt" begins with a
    // hyphen. "book" has a plain page, but its section name is "..", so the section counts too.
    ASSERT_TRUE(loadMap("<Book>\nup: ../../etc/passwd\nmid: a/../../x.html\nopt: -x.html\n"
                        "<..>\nbook: fine.html\n"));
    UOnlineHelp* help = UOnlineHelp::getOnlineHelp();
    for (const char* topic : {"up", "mid", "opt", "book"})
        EXPECT_FALSE(help->showTopic(topic)) << topic;
    EXPECT_TRUE(launches().empty());
}

TEST_F(UOnlineHelpTest, ShiftOptionCommandShowsTheTopicIdInAnAlert)
{
    ASSERT_TRUE(loadMap("<Book>\na: x.html\n"));
    UController::setKeyModifiers(7);
    // The call still reports success, although the alert takes the place of opening the page.
    EXPECT_TRUE(UOnlineHelp::getOnlineHelp()->showTopic("a"));
    EXPECT_STREQ(UAlert::getLastMessage(), "a");
    EXPECT_TRUE(launches().empty());
}

TEST_F(UOnlineHelpTest, TheManualIsLookedUpInTheLanguageAndThenPlain)
{
    std::filesystem::create_directories(folder.path() / "documentation");
    // The language is shared by the whole process, so the last line of the test puts it back. The
    // checks in between are EXPECTs, which go on after a failure and so cannot skip that line.
    const int32 savedLanguage = ULanguageInfo::getLanguage();
    ULanguageInfo::setLanguage(ULanguageInfo::german);
    const std::string code = ULanguageInfo::getLanguageCode(ULanguageInfo::german);

    // Neither file: the alert names the last path tried.
    EXPECT_FALSE(UOnlineHelp::openManual("Manual"));
    EXPECT_EQ(std::string(UAlert::getLastMessage()),
              "Could not find the manual !\n" + folder.file("documentation/Manual.pdf"));

    folder.write("documentation/Manual.pdf", "%PDF");
    EXPECT_TRUE(UOnlineHelp::openManual("Manual"));
    // Both files exist from here on, so the second launch shows that the one with the language
    // code wins over the plain one.
    folder.write("documentation/Manual_" + code + ".pdf", "%PDF");
    EXPECT_TRUE(UOnlineHelp::openManual("Manual"));
    const Launches expected = {{"xdg-open", folder.file("documentation/Manual.pdf")},
                               {"xdg-open", folder.file("documentation/Manual_" + code + ".pdf")}};
    EXPECT_EQ(launches(), expected);
    EXPECT_FALSE(UOnlineHelp::openManual("../Manual"));
    ULanguageInfo::setLanguage(savedLanguage);
}

TEST_F(UOnlineHelpTest, TheHelpButtonShowsItsTopicOrTheWindowsAndHandsItsTopicOn)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    // A null title becomes "Help" and a null topic becomes an empty string.
    auto* withTopic = new UHelpButton(URect(0, 0, 60, 20), 1, nullptr, "a");
    auto* without = new UHelpButton(URect(0, 30, 60, 50), 1, "Hilfe", nullptr);
    EXPECT_STREQ(withTopic->getTitle(), "Help");
    EXPECT_STREQ(without->getTitle(), "Hilfe");
    EXPECT_STREQ(without->getHelpTopic(), "");
    window->addSubView(withTopic);
    window->addSubView(without);
    // The second button has an empty topic and does not overwrite the "a" handed on by the first.
    ASSERT_TRUE(window->show());  // attaching hands the topic to the window
    EXPECT_STREQ(window->getHelpTopic().text(), "a");

    // No online help yet: a press does nothing.
    withTopic->getValue()->edit(1);
    EXPECT_TRUE(launches().empty());

    ASSERT_TRUE(loadMap("<Book>\na: x.html\nw: w.html\n"));
    // Going back to 0 opens nothing, as the two expected launches show, and lets the next edit be
    // a press again.
    withTopic->getValue()->edit(0);
    withTopic->getValue()->edit(1);
    // The button without a topic asks the window when it is pressed, so a topic set after
    // attaching is the one shown.
    window->setHelpTopic("w");
    without->getValue()->edit(1);
    const Launches expected = {{"xdg-open", helpFile("Book/pgs/x.html")}, {"xdg-open", helpFile("Book/pgs/w.html")}};
    EXPECT_EQ(launches(), expected);

    // On an attached button a new topic reaches the window at once, replacing "w".
    without->setHelpTopic("a");
    EXPECT_STREQ(window->getHelpTopic().text(), "a");
}

TEST_F(UOnlineHelpTest, TheHelpSwitchShowsOnlyItsOwnTopicAndAlwaysSetsTheWindows)
{
    auto* window = addWindow<DocWindow>(UDesktop::kDocumentPlane);
    // Gives the window a topic that attaching the switch must replace, even with an empty one.
    window->setHelpTopic("w");
    auto* empty = new UHelpSwitch(URect(0, 0, 60, 20), nullptr, nullptr, nullptr);
    EXPECT_STREQ(empty->getName().text(), "Help");
    window->addSubView(empty);
    ASSERT_TRUE(window->show());
    EXPECT_STREQ(window->getHelpTopic().text(), "");  // set also when empty

    ASSERT_TRUE(loadMap("<Book>\na: x.html\nw: w.html\n"));
    empty->getValue()->edit(1);  // no fallback to the window's topic
    EXPECT_TRUE(launches().empty());
    // The new topic reaches the window without attaching the switch again, and the next press
    // opens its page.
    empty->setHelpTopic("a");
    EXPECT_STREQ(window->getHelpTopic().text(), "a");
    empty->getValue()->edit(0);
    empty->getValue()->edit(1);
    EXPECT_EQ(launches(), (Launches{{"xdg-open", helpFile("Book/pgs/x.html")}}));
}

}  // namespace
