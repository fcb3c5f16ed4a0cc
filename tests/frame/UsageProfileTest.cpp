// The usage profile: counting, the stored strings and their restore rules,
// the settings file, and sending it to the configured recipient.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"
#include "frame/GHTMLBrowser.h"
#include "frame/UsageProfile.h"
#include "gui/AlertTestSupport.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/system/StandardFolders.h"

namespace {

namespace fs = std::filesystem;
namespace tpl = tw::platform;

// The name "Profiles" comes back as the stored application name and as the subject of the mail.
class ProfileApplication : public GApplication
{
public:
    ProfileApplication() : GApplication(1, "Profiles", false) {}
};

// Renders the records in list order, so one comparison checks keys, names, counts and the order of
// first use.
std::vector<std::string> recordsOf(GApplication& application)
{
    std::vector<std::string> records;
    CmLinkedList& list = application.getUsageProfileList();
    for (int32 i = 0; i < list.getCount(); ++i)
        records.push_back(UsageProfiler::makeProfileString(*static_cast<UsageProfile*>(list.at(i))).text());
    return records;
}

TEST(UsageProfileTest, CountsOnlyWhileOnAndOnlyRealUses)
{
    ProfileApplication application;
    application.countUsage("GCommandFire-File", "Save", 1);
    EXPECT_TRUE(recordsOf(application).empty());  // off by default

    application.setUsageProfiling(true);
    // A null key, a null name, a zero and a negative count must each leave no record at all, not
    // one with a count of zero.
    application.countUsage(nullptr, "Save", 1);
    application.countUsage("GCommandFire-File", nullptr, 1);
    application.countUsage("GCommandFire-File", "Save", 0);
    application.countUsage("GCommandFire-File", "Save", -3);
    EXPECT_TRUE(recordsOf(application).empty());

    // A record is found by key and name together: the third call raises the first record to 2 and
    // does not move it behind "Undo".
    application.countUsage("GCommandFire-File", "Save", 1);
    application.countUsage("GCommandFire-Edit", "Undo", 1);
    application.countUsage("GCommandFire-File", "Save", 1);
    EXPECT_EQ(recordsOf(application), (std::vector<std::string>{"GCommandFire-File-//A//-Save-//B//-2",
                                                                "GCommandFire-Edit-//A//-Undo-//B//-1"}));
}

TEST(UsageProfileTest, ThreadsCountIntoOneProfile)
{
    ProfileApplication application;
    application.setUsageProfiling(true);
    // Each thread counts 500 pastes and 500 copies, so a lost update would show as less than 1000.
    // Both threads start with "Paste" at i = 0, so that record comes first in the list whichever
    // thread wins.
    auto count = [&] {
        for (int i = 0; i < 1000; ++i)
            application.countUsage("GCommandFire-Edit", (i % 2) ? "Copy" : "Paste", 1);
    };
    std::thread other(count);
    count();
    // The list is read only after the other thread has ended.
    other.join();
    EXPECT_EQ(recordsOf(application), (std::vector<std::string>{"GCommandFire-Edit-//A//-Paste-//B//-1000",
                                                                "GCommandFire-Edit-//A//-Copy-//B//-1000"}));
}

TEST(UsageProfileTest, ACountAtTheMaximumStaysThere)
{
    constexpr int32 kMax = std::numeric_limits<int32>::max();
    // The constructor takes the name before the key, the reverse of countUsage().
    UsageProfile record("Save", "GCommandFire-File", kMax - 1);
    record.addCount(1);
    EXPECT_EQ(record.getCount(), kMax);
    record.addCount(1);
    EXPECT_EQ(record.getCount(), kMax);
    UsageProfile other("Open", "k", 5);
    // 5 plus the maximum does not fit in an int32, so the whole addition is dropped and the count
    // stays 5; it is not raised to the maximum.
    other.addCount(kMax);
    EXPECT_EQ(other.getCount(), 5);
}

TEST(UsageProfileTest, RestoreKeepsOnlyCompleteStrings)
{
    // A count that is missing or does not start with a number reads as 0, and one too large is cut
    // to 2147483647. A string without the second marker, or with an empty key or name, is dropped.
    // In the fourth row the count is read from " inside-//B//-7", which gives 0.
    const struct
    {
        const char* text;
        const char* expected;  // null: dropped
    } cases[] = {
        {"GCommandFire-File-//A//-Save-//B//-2", "GCommandFire-File-//A//-Save-//B//-2"},
        {"key-//A//-name-//B//-", "key-//A//-name-//B//-0"},
        {"key-//A//-name-//B//-99999999999", "key-//A//-name-//B//-2147483647"},
        // The first marker ends the name.
        {"key-//A//-name with -//B//- inside-//B//-7", "key-//A//-name with -//B//-0"},
        {"key-//A//-name", nullptr},
        {"-//A//-name-//B//-1", nullptr},
        {"key-//A//--//B//-1", nullptr},
        {"nothing at all", nullptr},
        {"", nullptr},
    };
    auto* stored = new FAttributes;
    for (const auto& c : cases)
        stored->appendString("Profiles", c.text);
    CmLinkedList list;
    // The records that restoring creates belong to the list, which disposes of them.
    list.setOwnership(CmContainer::kOwned);
    UsageProfiler profiler(&list);
    // Restoring succeeds even though some of the strings are dropped.
    EXPECT_TRUE(profiler.restoreAttributes(*stored));
    // The expected list comes from the same table in the same order, so a dropped string must
    // neither leave a gap nor disturb its neighbours.
    std::vector<std::string> expected;
    for (const auto& c : cases)
        if (c.expected)
            expected.push_back(c.expected);
    std::vector<std::string> read;
    for (int32 i = 0; i < list.getCount(); ++i)
        read.push_back(UsageProfiler::makeProfileString(*static_cast<UsageProfile*>(list.at(i))).text());
    EXPECT_EQ(read, expected);
    stored->release();
}

TEST(UsageProfileTest, StoredFormNamesTheApplicationAndTheTotal)
{
    CmLinkedList list;
    list.setOwnership(CmContainer::kOwned);
    list.append(new UsageProfile("Save", "k", std::numeric_limits<int32>::max()));
    list.append(new UsageProfile("Open", "k", 3));
    UsageProfiler profiler(&list);
    auto* stored = new FAttributes;
    EXPECT_FALSE(profiler.storeAttributes(*stored));  // no application
    {
        // The profiler is never handed the application; it is enough that one exists during the
        // call.
        ProfileApplication application;
        application.setVersionTexts("2.1", nullptr);
        EXPECT_TRUE(profiler.storeAttributes(*stored));
    }
    EXPECT_STREQ(stored->getString("Application Name"), "Profiles");
    EXPECT_STREQ(stored->getString("Application Version"), "2.1");
    // Two strings for two records: the refused first attempt left none behind.
    EXPECT_EQ(stored->countList("Profiles"), 2);
    // The sum is 2147483650, which is beyond an int32, so the total has to be added up and stored
    // in 64 bits.
    EXPECT_EQ(stored->getInt64("Total Actions"), int64(std::numeric_limits<int32>::max()) + 3);
    stored->release();
}

// The settings folder in a fresh temporary folder; launches recorded only.
class UsageProfileFileTest : public AlertFixture
{
protected:
    void SetUp() override
    {
        AlertFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Set before any application is made, so that the settings files land in the temporary
        // folder and not in the user's own.
        environment.set("XDG_CONFIG_HOME", (folder.path() / "config").string());
        char name[256];
        ASSERT_TRUE(tpl::getApplicationName(name, sizeof name));
        // The folder carries the name the platform reports for the running program, not the
        // "Profiles" given to GApplication.
        settings = folder.path() / "config" / name;
        fs::create_directories(settings);
        tpl::setLaunchDryRun(true);
        tpl::clearLaunchRecord();
    }
    // The dry run and the default pool are shared by the whole process, so both are put back for
    // the tests that follow.
    void TearDown() override
    {
        tpl::clearLaunchRecord();
        tpl::setLaunchDryRun(false);
        FDefaultPool::instance()->removeGroup("GApplication", 0);
        AlertFixture::TearDown();
    }

    // Counts each of the names once, then puts the remaining uses on "C0". With 2 records and 5
    // uses, "C0" ends at 1 + 3 = 4 and "C1" at 1. If uses is not above records, the second loop
    // does nothing.
    static void fill(GApplication& application, int records, int uses)
    {
        application.setUsageProfiling(true);
        for (int i = 0; i < records; ++i)
            application.countUsage("GCommandFire-Test", ("C" + std::to_string(i)).c_str(), 1);
        for (int i = records; i < uses; ++i)
            application.countUsage("GCommandFire-Test", "C0", 1);
    }

    FileTestFolder folder;
    EnvironmentScope environment;
    fs::path settings;
};

TEST_F(UsageProfileFileTest, TheProfileGoesToTheSettingsFileAndComesBack)
{
    {
        // This application is gone before the next one is made, so the counts read below can only
        // come from the file.
        ProfileApplication application;
        EXPECT_FALSE(application.saveUsageProfile());  // off: nothing written
        EXPECT_FALSE(fs::exists(settings / "Usage Profile.xml"));
        fill(application, 2, 5);
        EXPECT_TRUE(application.saveUsageProfile());
        EXPECT_TRUE(fs::exists(settings / "Usage Profile.xml"));
    }
    ProfileApplication application;
    EXPECT_FALSE(application.loadUsageProfile());  // off: nothing read
    application.setUsageProfiling(true);
    EXPECT_TRUE(application.loadUsageProfile());
    EXPECT_EQ(recordsOf(application), (std::vector<std::string>{"GCommandFire-Test-//A//-C0-//B//-4",
                                                                "GCommandFire-Test-//A//-C1-//B//-1"}));
}

TEST_F(UsageProfileFileTest, SendingNeedsEnoughDataAndARecipient)
{
    GHTMLBrowser browser;
    FDefaultPool::instance()->setString("GApplication", "Usage Profile Recipient", "profiles@example.com");
    // Sending takes at least 5 different records and at least 20 uses in total. Each refused row
    // misses just one limit, by one: 4 records with 100 uses, and 5 records with 19.
    const struct
    {
        int records;
        int uses;
        bool sent;
    } cases[] = {
        {5, 20, true},
        {4, 100, false},
        {5, 19, false},
    };
    for (const auto& c : cases) {
        // The whole launch record is compared below, so an earlier row's launch must not remain in
        // it.
        tpl::clearLaunchRecord();
        ProfileApplication application;
        fill(application, c.records, c.uses);
        // The alert count runs on across rows, so only the difference from here matters.
        const int32 alerts = UAlert::countAlerts();
        application.sendUsageProfile();
        if (!c.sent) {
            EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
            EXPECT_STREQ(UAlert::getLastMessage(),
                         "Too few actions, yet (less than 20). Continue working with the program and try again later.");
            EXPECT_EQ(application.getUsageProfileList().getCount(), c.records);  // kept
            EXPECT_TRUE(tpl::getLaunchRecord().empty());
            continue;
        }
        EXPECT_EQ(UAlert::countAlerts(), alerts);
        EXPECT_EQ(application.getUsageProfileList().getCount(), 0);  // counting starts again
        EXPECT_FALSE(fs::exists(settings / "Usage Profile.xml"));
        // The mail attaches this file, which must still exist after the call, while the working
        // profile file is gone.
        const std::string sent = (settings / "Sent Usage Profile.xml").string();
        EXPECT_TRUE(fs::exists(sent));
        EXPECT_EQ(tpl::getLaunchRecord(),
                  (std::vector<std::vector<std::string>>{{"xdg-email", "--subject", "Profiles", "--body", "",
                                                          "--attach", sent, "mailto:profiles@example.com"}}));
    }

    // Without a configured recipient nothing is sent and nothing is lost.
    tpl::clearLaunchRecord();
    FDefaultPool::instance()->setString("GApplication", "Usage Profile Recipient", "");
    ProfileApplication application;
    // This data meets both limits, so only the recipient check can stop the sending.
    fill(application, 5, 20);
    application.sendUsageProfile();
    EXPECT_STREQ(UAlert::getLastMessage(), "No recipient for usage profiles is configured.");
    EXPECT_EQ(application.getUsageProfileList().getCount(), 5);
    EXPECT_TRUE(tpl::getLaunchRecord().empty());
}

}  // namespace
