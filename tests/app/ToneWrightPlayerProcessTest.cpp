// The player as the user starts it (see PlayerProcess.h): its start-up and
// shut-down steps, its menus and the settings it leaves across runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <string>

#include "PlayerProcess.h"
#include "platform/DeepRuntimeFolder.h"

namespace {

using namespace tw::test;

// The settings a run leaves, across runs (a suite of its own: each test
// starts the player many times).
class PlayerSettings : public PlayerProcess
{
};

// Where a line sits in the trace; -1 when it is not there.
long positionOf(const Lines& lines, const std::string& line)
{
    const auto at = std::find(lines.begin(), lines.end(), line);
    return at == lines.end() ? -1 : long(at - lines.begin());
}

TEST_F(PlayerProcess, AStartWithoutADisplayRunsInOrderEndsCleanlyOnSigintAndLeavesTheFirstStartAlone)
{
    ASSERT_EQ(runAndStop(SIGINT), 0) << standardError();
    const Lines first = trace();
    // Start-up in its order: the instrument loads before the splash closes,
    // the editor window is made (without a display the instrument is not
    // asked to open its editor in it), audio runs; the first start's
    // preferences wait for a display.
    for (const char* step : {"constructed", "splash shown", "settings read", "startup", "stand-alone mode",
                             "instrument loaded", "splash closed", "editor not opened (no display)", "audio started",
                             "first start waits for a display", "running", "audio stopped",
                             "instrument unloaded", "settings saved"}) {
        SCOPED_TRACE(step);
        EXPECT_GE(positionOf(first, step), 0);
    }
    EXPECT_LT(positionOf(first, "instrument loaded"), positionOf(first, "splash closed"));
    EXPECT_LT(positionOf(first, "audio started"), positionOf(first, "running"));
    EXPECT_LT(positionOf(first, "audio stopped"), positionOf(first, "instrument unloaded"));
    EXPECT_LT(positionOf(first, "instrument unloaded"), positionOf(first, "settings saved"));
    EXPECT_EQ(tracedStartingWith("time info"), "time info 120 4/4");
    EXPECT_EQ(tracedStartingWith("title "), "title ToneWright Standalone");
    // Open files raised to 10240 (within the hard limit), the stack to its hard limit.
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    const std::string expectedFiles =
        std::to_string(files.rlim_max == RLIM_INFINITY || files.rlim_max >= 10240 ? 10240 : files.rlim_max);
    const std::string limits = tracedStartingWith("limits ");
    EXPECT_EQ(limits.rfind("limits files " + expectedFiles + "/", 0), 0u) << limits;
    const size_t stack = limits.find(" stack ");
    ASSERT_NE(stack, std::string::npos) << limits;
    const std::string stackLimits = limits.substr(stack + 7);
    EXPECT_EQ(stackLimits.substr(0, stackLimits.find('/')), stackLimits.substr(stackLimits.find('/') + 1)) << limits;
    // Nobody saw a set-up dialog, and the null device played only because
    // nothing else opened: neither is stored, so the first run with a
    // display still shows the dialog and a real driver is looked for again.
    const std::string written = settings();
    EXPECT_FALSE(traced("preferences opened"));
    EXPECT_EQ(written.find("First Start"), std::string::npos) << written;
    EXPECT_EQ(written.find("ASIO Driver"), std::string::npos) << written;

    // The next start without a display leaves it again.
    ASSERT_EQ(runAndStop(SIGTERM), 0) << standardError();
    EXPECT_TRUE(traced("first start waits for a display"));
    EXPECT_FALSE(traced("preferences opened"));
    EXPECT_TRUE(traced("settings saved"));
}

TEST_F(PlayerProcess, WithoutADisplayTheStartDoesNotWaitForTheSplash)
{
    // A splash time far beyond the wait for "running": only a start that
    // does not wait for the splash gets there.
    start({"TONEWRIGHT_SPLASH_MS=3600000"});
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    ::kill(child, SIGINT);
    EXPECT_EQ(waitForExit(), 0) << standardError();
}

TEST_F(PlayerProcess, TheSettingsFolderIsTheUsersAloneAlsoWhereNoConfigurationFolderWasYet)
{
    const fs::path home = root / "home";
    const fs::path folder = home / ".config" / "ToneWright Standalone";
    fs::create_directories(home);
    ASSERT_EQ(runAndStop(SIGINT, {"HOME=" + home.string(), "XDG_CONFIG_HOME="}), 0) << standardError();
    for (const fs::path& made : {folder, folder.parent_path()}) {
        SCOPED_TRACE(made.string());
        ASSERT_TRUE(fs::is_directory(made));
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    EXPECT_TRUE(fs::exists(folder / "Defaults.xml"));
}

TEST_F(PlayerProcess, ABundleWithoutANameGivesTheProductsTitle)
{
    fs::remove(root / "Contents" / "Info.plist");
    ASSERT_EQ(runAndStop(), 0) << standardError();
    EXPECT_EQ(tracedStartingWith("title "), "title TONeWright Standalone");
    EXPECT_TRUE(fs::exists(root / "config" / "TONeWright Standalone" / "Defaults.xml"));
}

// A start that cannot do its job ends with status 1, so that scripts and
// service managers can tell; a run ended as asked ends with 0.
TEST_F(PlayerProcess, WithoutTheInstrumentItSaysSoOpensNoDriverAndEndsWithOne)
{
    makeContents(Instrument::None);
    start();
    ASSERT_EQ(waitForExit(), 1) << standardError();
    // Nothing is there: the alert has no second line, and standard error
    // says it once, with where the instrument was looked for.
    EXPECT_EQ(standardError(), "tonewright: Plugin \"plugin.vst\" not found! (looked for " +
                                   (root / "Contents" / "plugin.vst").string() + ")\n");
    EXPECT_TRUE(traced("no instrument"));
    EXPECT_TRUE(traced("splash closed"));
    EXPECT_FALSE(traced("audio started"));
    EXPECT_EQ(settings().find("ASIO Driver"), std::string::npos) << "a driver was opened";
    EXPECT_EQ(settings().find("First Start"), std::string::npos);
}

// Without a display the instrument's editor is not asked for: an instrument
// without one plays all the same (on a display it ends the run, see
// X11PlayerSetup).
TEST_F(PlayerProcess, AnInstrumentWithoutAnEditorRectangleRunsWithoutADisplay)
{
    makeContents(Instrument::TestInstrument);
    ASSERT_EQ(runAndStop(SIGINT, {"TW_TEST_INSTRUMENT_NO_EDITOR=1"}), 0) << standardError();
    EXPECT_EQ(standardError().find("Failed to open Plugin Editor!"), std::string::npos) << standardError();
    EXPECT_FALSE(traced("no editor"));
    EXPECT_TRUE(traced("audio started"));
    EXPECT_TRUE(traced("settings saved"));
}

TEST_F(PlayerProcess, AnInstrumentFileThatDoesNotLoadNamesItsCauseOnTheAlertsSecondLine)
{
    struct Case
    {
        const char* name;
        const char* file;  // the text file put where the instrument should be
    };
    const Case cases[] = {
        {"the bundle's executable", "plugin.vst/Contents/x86_64-linux/plugin.so"},
        {"the bundle itself", "plugin.vst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeContents(Instrument::None);
        const fs::path file = root / "Contents" / c.file;
        fs::create_directories(file.parent_path());
        writeFile(file, "not a shared object\n");
        start();
        ASSERT_EQ(waitForExit(), 1) << standardError();
        // The alert (on standard error without a display): the usual text,
        // then the cause.
        const std::string errors = standardError();
        const std::string alert = "tonewright: Plugin \"plugin.vst\" not found!\nPlugin \"" +
                                  (root / "Contents" / "plugin.vst").string() +
                                  "\" cannot be loaded: it is not a loadable library (";
        EXPECT_NE(errors.find(alert), std::string::npos) << errors;
        // Said once: the cause is not repeated on a line of its own.
        EXPECT_EQ(errors.rfind("tonewright: ", 0), 0u) << errors;
        EXPECT_EQ(errors.find("cannot be loaded"), errors.rfind("cannot be loaded")) << errors;
        EXPECT_TRUE(traced("no instrument"));
    }
}
// A second start hands over to the running player and ends with status 0,
// also for a bundle whose name is long, in the deepest runtime folder the
// one-instance channel can take (a desktop's is far shorter).
TEST_F(PlayerProcess, ASecondStartSaysThatTheRunningPlayerTookItsDocumentsOverAndEndsWithZero)
{
    struct Case
    {
        const char* what;
        std::string name;  // the bundle's CFBundleName, "" for the test's bundle
        bool deepest;      // in the deepest runtime folder, else in the fixture's
    };
    const Case cases[] = {
        {"the bundle", "", false},
        {"a long name in the deepest runtime folder",
         "Organ of the Upper Church, Swell Division With Principal and Flute Stops", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines environment;
        const std::string title = (c.name.empty() ? std::string("ToneWright") : c.name) + " Standalone";
        if (!c.name.empty()) {
            ASSERT_NO_FATAL_FAILURE(makeBundle(c.name));
            environment.push_back("TONEWRIGHT_CONTENTS_DIR=" + contentsOf(c.name).string());
        }
        if (c.deepest) {
            const fs::path runtime = runtimeFolderOfLength(root, kDeepestRuntimeFolder);
            ASSERT_FALSE(runtime.empty()) << root << " is too long";
            environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        }
        start(environment);
        ASSERT_TRUE(waitForTrace("running")) << standardError();
        EXPECT_EQ(standardError().find("no one-instance channel"), std::string::npos) << standardError();
        const pid_t first = child;
        child = -1;
        start(environment);
        const int status = waitForExit();
        const std::string errors = standardError();
        if (status == -1)
            endChild();  // a second player that ran
        child = first;
        EXPECT_EQ(status, 0) << errors;
        EXPECT_NE(errors.find("tonewright: " + title + " runs already; it took this start's documents over\n"),
                  std::string::npos)
            << errors;
        // It did not start a player of its own.
        EXPECT_FALSE(traced("startup"));
        EXPECT_TRUE(running());
        endChild();
    }
}

TEST_F(PlayerProcess, AStoredDriverThatIsGoneStartsTheFirstOneWithoutAnAlert)
{
    ASSERT_EQ(runAndStop(), 0);
    std::string written = settings();
    const size_t at = written.find("</list>");
    ASSERT_NE(at, std::string::npos) << written;
    written.insert(at, "<item><string name=\"Group\" value=\"ToneWrightAudio\"/><member name=\"Values\">"
                       "<string name=\"ASIO Driver\" value=\"JACK gone-away-server\"/></member></item>");
    writeFile(settingsFile(), written);

    ASSERT_EQ(runAndStop(), 0) << standardError();
    EXPECT_TRUE(traced("audio started"));
    EXPECT_EQ(standardError().find("could not be started"), std::string::npos) << standardError();
    // The user's choice stays the choice.
    EXPECT_NE(settings().find("JACK gone-away-server"), std::string::npos);
}

TEST_F(PlayerProcess, WhenNoDriverOpensItSaysSoAndEndsWithOne)
{
    // Test-only: every audio device, the null one included, fails to open.
    start({"TONEWRIGHT_TEST_FAILING_AUDIO=*"});
    ASSERT_TRUE(waitForTraceOrEnd("no audio")) << standardError();
    if (running())
        ::kill(child, SIGINT);
    // Also when the user stopped it before it had ended by itself.
    ASSERT_EQ(waitForExit(), 1) << standardError();
    // Said once, where the user who started it reads it.
    const std::string errors = standardError();
    const std::string said = "Audio Engine could not be started !";
    ASSERT_NE(errors.find(said), std::string::npos) << errors;
    EXPECT_EQ(errors.find(said, errors.find(said) + 1), std::string::npos) << errors;
    EXPECT_FALSE(traced("audio started"));
    EXPECT_FALSE(traced("preferences opened"));
    EXPECT_TRUE(traced("settings saved"));
    // A start without audio stores no driver and is no first start.
    EXPECT_EQ(settings().find("ASIO Driver"), std::string::npos) << settings();
    EXPECT_EQ(settings().find("First Start"), std::string::npos) << settings();
}

// The settings document without the player's own group, which the set-up
// dialog of the first start has written.
std::string withoutPlayerGroup(std::string written)
{
    const size_t name = written.find("<string name=\"Group\" value=\"Tonewright\"/>");
    if (name == std::string::npos)
        return written;
    const size_t begin = written.rfind("<item", name);
    const size_t end = written.find("</item>", name);
    if (begin == std::string::npos || end == std::string::npos)
        return written;
    written.erase(begin, end + std::string("</item>").size() - begin);
    return written;
}

TEST_F(PlayerSettings, TempoAndSignatureOutsideTheDialogsRangesReadAsTheDefaults)
{
    struct Case
    {
        int tempo, numerator, denominator;
        const char* expected;
    };
    const Case cases[] = {
        {90, 3, 8, "time info 90 3/8"},
        {20, 2, 16, "time info 20 2/16"},
        {19, 4, 4, "time info 120 4/4"},
        {241, 17, 1, "time info 120 4/4"},
        {-5, 0, -4, "time info 120 4/4"},
        {100000, 1000, 7, "time info 120 4/4"},
    };
    ASSERT_EQ(runAndStop(), 0);
    const std::string base = withoutPlayerGroup(settings());
    const std::string anchor = "</list>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string written = base;
        const size_t at = written.find(anchor);
        ASSERT_NE(at, std::string::npos) << written;
        written.insert(at, "<item><string name=\"Group\" value=\"Tonewright\"/><member name=\"Values\">"
                           "<int name=\"Tempo\" value=\"" + std::to_string(c.tempo) +
                               "\"/><int name=\"SigNumerator\" value=\"" + std::to_string(c.numerator) +
                               "\"/><int name=\"SigDenominator\" value=\"" + std::to_string(c.denominator) +
                               "\"/></member></item>");
        writeFile(settingsFile(), written);
        ASSERT_EQ(runAndStop(), 0) << standardError();
        EXPECT_EQ(tracedStartingWith("time info"), c.expected);
    }
}

TEST_F(PlayerProcess, TheHelpAndFileMenusFollowWhatTheInstrumentAnswers)
{
    struct Case
    {
        const char* answers;
        const char* file;
        const char* help;
    };
    const Case cases[] = {
        {"", "menu File: [-] [Save Program...] [Load Program...] [Save Bank...] [Load Bank...] [-] [Reset MIDI] [-]",
         "menu Help: [Korvalund Home Page] [Users Forum] [Product Updates]"},
        {"?ADB,?Hel,?Abo",
         "menu File: [-] [Save Program...] [Load Program...] [Save Bank...] [Save as Default Bank] [Load Bank...] [-] "
         "[Reset MIDI] [-]",
         "menu Help: [Help...] [-] [Korvalund Home Page] [Users Forum] [Product Updates] [-] [About plugin]"},
        {"?Abo",
         "menu File: [-] [Save Program...] [Load Program...] [Save Bank...] [Load Bank...] [-] [Reset MIDI] [-]",
         "menu Help: [Korvalund Home Page] [Users Forum] [Product Updates] [-] [About plugin]"},
    };
    makeContents(Instrument::TestInstrument);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        fs::remove(root / "instrument.log");
        ASSERT_EQ(runAndStop(SIGINT, {std::string("TW_TEST_INSTRUMENT_ANSWERS=") + c.answers}), 0) << standardError();
        EXPECT_EQ(tracedStartingWith("menu File:"), c.file);
        EXPECT_EQ(tracedStartingWith("menu Help:"), c.help);
        // Each query asked once, as a query.
        const std::string log = readFile(root / "instrument.log");
        for (const char* query : {"vendor ?ADB 0", "vendor ?Hel 0", "vendor ?Abo 0"}) {
            SCOPED_TRACE(query);
            const size_t first = log.find(query);
            EXPECT_NE(first, std::string::npos) << log;
            EXPECT_EQ(log.find(query, first + 1), std::string::npos) << log;
        }
    }
}

// Stored settings with the player's own group set (tempo and signature,
// the hybrid switch), the driver the user chose and the first start done.
std::string withPlayerSettings(std::string written, int tempo)
{
    written = withoutPlayerGroup(written);
    const size_t at = written.find("</list>");
    if (at == std::string::npos)
        return "";
    written.insert(at, "<item><string name=\"Group\" value=\"Tonewright\"/><member name=\"Values\">"
                       "<int name=\"Tempo\" value=\"" + std::to_string(tempo) +
                           "\"/><int name=\"SigNumerator\" value=\"7\"/><int name=\"SigDenominator\" value=\"8\"/>"
                           "<int name=\"HybridRewireMode\" value=\"1\"/></member></item>"
                           "<item><string name=\"Group\" value=\"ToneWrightAudio\"/><member name=\"Values\">"
                           "<string name=\"ASIO Driver\" value=\"Null Output\"/></member></item>"
                           "<item><string name=\"Group\" value=\"ToneWright\"/><member name=\"Values\">"
                           "<int name=\"First Start\" value=\"1\"/></member></item>");
    return written;
}

TEST_F(PlayerSettings, BrokenSettingsStartOnDefaultsNameTheFileAndLoseNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> damage;
        const char* file;    // named on standard error
        const char* source;  // the settings document damaged, or null
        const char* kept;    // where the damaged document is kept
    };
    const auto truncate = [](const fs::path& path) {
        const std::string text = readFile(path);
        writeFile(path, text.substr(0, text.size() / 2));
    };
    const Case cases[] = {
        {"Defaults", [&] { truncate(settingsFile()); }, "Defaults.xml", "Defaults.xml",
         "Defaults_damaged.xml"},
        {"Key Commands", [&] { truncate(settingsFolder() / "Key Commands.xml"); },
         "Key Commands.xml", "Key Commands.xml", "Key Commands_damaged.xml"},
        {"translation.xml",
         [&] {
             fs::remove(root / "Contents" / "translation.xml");
             writeFile(root / "Contents" / "translation.xml", "<LanguageTable><language key=\"de\">Deu");
         },
         "translation.xml", nullptr, nullptr},
        {"lang.cfg", [&] { writeFile(settingsFolder() / "lang.cfg", "d"); }, "lang.cfg", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(settingsFolder());
        makeContents(Instrument::StandIn);
        ASSERT_EQ(runAndStop(), 0) << standardError();
        // A clean start names no file.
        ASSERT_EQ(runAndStop(), 0);
        EXPECT_EQ(standardError().find("Settings:"), std::string::npos) << standardError();
        c.damage();
        const std::string damaged = c.source ? readFile(settingsFolder() / c.source) : "";
        ASSERT_EQ(runAndStop(), 0) << standardError();
        const std::string errors = standardError();
        EXPECT_NE(errors.find(std::string("Settings: \"")), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.file), std::string::npos) << errors;
        EXPECT_TRUE(traced("running"));
        if (c.source) {
            EXPECT_EQ(readFile(settingsFolder() / c.kept), damaged) << "the damaged file is kept as it was";
        }
        // The settings documents are whole again after that run.
        if (c.source) {
            ASSERT_EQ(runAndStop(), 0);
            EXPECT_EQ(standardError().find("Settings:"), std::string::npos) << standardError();
        }
    }
}

TEST_F(PlayerSettings, SettingsSurviveASigtermWithAudioRunningAndAKillLeavesTheLastSaved)
{
    ASSERT_EQ(runAndStop(), 0);
    const std::string changed = withPlayerSettings(settings(), 90);
    ASSERT_FALSE(changed.empty());
    writeFile(settingsFile(), changed);

    // SIGTERM while audio runs: everything stored comes back.
    ASSERT_EQ(runAndStop(SIGTERM), 0) << standardError();
    EXPECT_EQ(tracedStartingWith("time info"), "time info 90 7/8");
    const std::string afterTerm = settings();
    for (const char* kept : {"<int name=\"Tempo\" value=\"90\"/>", "<int name=\"SigNumerator\" value=\"7\"/>",
                             "<int name=\"SigDenominator\" value=\"8\"/>",
                             "<int name=\"HybridRewireMode\" value=\"1\"/>", "<int name=\"First Start\" value=\"1\"/>",
                             "ASIO Driver", "MIDI Port", "VstPlugRouting\\plugin\\"}) {
        SCOPED_TRACE(kept);
        EXPECT_NE(afterTerm.find(kept), std::string::npos) << afterTerm;
    }

    // Killed: nothing is written, the last saved settings are read next.
    std::string saved = afterTerm;
    const std::string tempo = "<int name=\"Tempo\" value=\"90\"/>";
    ASSERT_NE(saved.find(tempo), std::string::npos);
    saved.replace(saved.find(tempo), tempo.size(), "<int name=\"Tempo\" value=\"100\"/>");
    writeFile(settingsFile(), saved);
    const std::string beforeKill = settings();
    ASSERT_EQ(runAndStop(SIGKILL), 128 + SIGKILL);
    EXPECT_EQ(settings(), beforeKill);
    ASSERT_EQ(runAndStop(), 0) << standardError();
    EXPECT_EQ(tracedStartingWith("time info"), "time info 100 7/8");
}

}  // namespace
