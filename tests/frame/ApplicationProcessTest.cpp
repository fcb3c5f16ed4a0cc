// The application as a process: documents on its command line, one instance
// per user (a later start hands its documents over and ends with 0), and
// the stop signals, after which the program ends with 0 having gone through
// the whole shut-down and written its settings. Each test starts the small
// test application (TestApplicationMain.cpp) with folders of its own.
#include <gtest/gtest.h>

#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OtherUser.h"
#include "io/FileTestFolder.h"

// Runs a real program in child processes and judges it from outside, by its exit status, its trace
// file and its settings file. start() builds arguments and a small environment, forks and notes
// the child in running. waitForReady() and repeated readTrace() calls tell when the child has got
// far enough, a signal or a quit time ends it, and waitForExit() reaps it. A test has to wait for
// readiness before it signals a process or starts a second one, or the result would depend on
// timing.
extern char** environ;

namespace {

using Lines = std::vector<std::string>;

class ApplicationProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        std::filesystem::create_directories(folder.path() / "runtime");
        std::filesystem::create_directories(folder.path() / "config");
        std::filesystem::create_directories(folder.path() / "Contents");
    }
    void TearDown() override
    {
        // A failed fork leaves -1 in the list, and kill with -1 would signal every process this
        // user may reach, so only positive ids are touched. The waitpid clears the zombie.
        for (pid_t child : running)
            if (child > 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
    }

    // Starts the test application; answers its process id.
    pid_t start(const Lines& arguments, const std::string& name, const std::string& quitAfterMs = "",
                bool otherUser = false)
    {
        // The child sees only these variables, the test's extra ones and the few picked from the
        // parent further down.
        std::vector<std::string> environment = {
            "TONEWRIGHT_PLATFORM=headless",
            "XDG_RUNTIME_DIR=" + (folder.path() / "runtime").string(),
            "XDG_CONFIG_HOME=" + (folder.path() / "config").string(),
            "HOME=" + folder.path().string(),
            "TONEWRIGHT_CONTENTS_DIR=" + (folder.path() / "Contents").string(),
            "TW_TEST_APP_TRACE=" + tracePath(name),
            "TW_TEST_APP_READY=" + (folder.path() / (name + ".ready")).string(),
        };
        if (!quitAfterMs.empty())
            environment.push_back("TW_TEST_APP_QUIT_MS=" + quitAfterMs);
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        for (char** variable = environ; *variable; ++variable)
            if (std::string(*variable).rfind("ASAN_OPTIONS=", 0) == 0 || std::string(*variable).rfind("UBSAN_", 0) == 0 ||
                std::string(*variable).rfind("PATH=", 0) == 0)
                environment.emplace_back(*variable);
        std::vector<std::string> argv = {TW_TEST_APP};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> argvPointers;
        // execve wants char pointers ending in a null. They point into the strings, so neither
        // string vector may grow once its pointers are taken.
        for (std::string& a : argv)
            argvPointers.push_back(a.data());
        argvPointers.push_back(nullptr);
        std::vector<char*> environmentPointers;
        for (std::string& e : environment)
            environmentPointers.push_back(e.data());
        environmentPointers.push_back(nullptr);
        // Both lists are complete before the fork, so the child only changes user, if asked, and
        // executes the program. Status 90 means the change of user failed, 91 that execve did.
        // _exit leaves without running the parent's exit handlers or flushing its copied buffers.
        const pid_t child = ::fork();
        if (child == 0) {
            if (otherUser && !tw::test::becomeOtherUser())
                ::_exit(90);
            ::execve(TW_TEST_APP, argvPointers.data(), environmentPointers.data());
            ::_exit(91);
        }
        running.push_back(child);
        return child;
    }
    // The exit status, or -1 when it did not end in time (then killed).
    int waitForExit(pid_t child, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            // WNOHANG returns 0 while the child still runs, which lets the loop keep its own
            // deadline.
            const pid_t ended = ::waitpid(child, &status, WNOHANG);
            if (ended == child) {
                // Once reaped, the id may be given to an unrelated process, which TearDown must
                // not kill.
                std::erase(running, child);
                // Death by a signal gives 128 plus its number, 143 for SIGTERM (15), so it cannot
                // pass for the expected 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            // The child stays in running, so the kill happens in TearDown and not here.
            if (std::chrono::steady_clock::now() > giveUp)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    bool waitForReady(const std::string& name)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(folder.path() / (name + ".ready")))
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return true;
    }
    std::string tracePath(const std::string& name) const { return (folder.path() / (name + ".trace")).string(); }
    // Reads the file afresh on each call, so a test can poll a trace that is still being written.
    // A file that is not there yet gives no lines.
    Lines readTrace(const std::string& name) const
    {
        std::ifstream in(tracePath(name));
        Lines lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Finds the first line equal to the whole text. The -1 for a missing line lies below every
    // index, so it fails a greater-than check.
    static long indexOf(const Lines& lines, const std::string& line)
    {
        const auto found = std::find(lines.begin(), lines.end(), line);
        return found == lines.end() ? -1 : long(found - lines.begin());
    }

    FileTestFolder folder;
    std::vector<pid_t> running;
    Lines extraEnvironment;
};

TEST_F(ApplicationProcess, CommandLineDocumentsOpenOnceAfterStartUp)
{
    const std::string song = folder.write("song.fxb", "x");
    const pid_t app = start({song, folder.file("missing.fxb"), "--not-a-document"}, "first", "300");
    ASSERT_EQ(0, waitForExit(app));
    const Lines trace = readTrace("first");
    EXPECT_EQ(1, std::count(trace.begin(), trace.end(), "open " + song));
    EXPECT_EQ(0, std::count_if(trace.begin(), trace.end(), [](const std::string& l) { return l.find("missing") != std::string::npos; }));
    // The order of a whole run.
    const Lines order = {"pre-initializer", "initializer", "startup", "post-initializer", "open " + song, "running",
                         "quit requested", "canQuit", "loop ended", "application released", "terminator", "ended"};
    // The max keeps the last good position when a line is missing: with 0, 1, -1, 3 only the third
    // fails, and the fourth is still compared with 1.
    long previous = -1;
    for (const std::string& line : order) {
        const long at = indexOf(trace, line);
        EXPECT_GT(at, previous) << line;
        previous = std::max(previous, at);
    }
}

TEST_F(ApplicationProcess, ALaterStartHandsItsDocumentsOverAndEnds)
{
    const pid_t first = start({}, "first");
    // Without this wait the second process might start before the first can take its documents,
    // and would then run itself.
    ASSERT_TRUE(waitForReady("first"));
    const std::string song = folder.write("later.fxb", "x");
    const pid_t second = start({song, "--option"}, "second");
    EXPECT_EQ(0, waitForExit(second));
    const Lines secondTrace = readTrace("second");
    EXPECT_EQ(-1, indexOf(secondTrace, "startup"));  // it never ran
    EXPECT_NE(-1, indexOf(secondTrace, "did not run"));

    // The running instance opens the document; the rest reaches it as a
    // second start's command line.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The second process may end before the first has handled what it was sent, hence the polling.
    while (indexOf(readTrace("first"), "open " + song) < 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(-1, indexOf(readTrace("first"), "open " + song));
    EXPECT_NE(-1, indexOf(readTrace("first"), "started twice"));

    ASSERT_EQ(0, ::kill(first, SIGTERM));
    EXPECT_EQ(0, waitForExit(first));
}

TEST_F(ApplicationProcess, AnotherUsersStartRunsOnItsOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting as another user needs root";
    if (!tw::test::holdsForOtherUser([] { return ::access(TW_TEST_APP, X_OK) == 0; }))
        GTEST_SKIP() << "the other user cannot run " << TW_TEST_APP << ": a folder above it is closed to them";
    const pid_t first = start({}, "first");
    ASSERT_TRUE(waitForReady("first"));
    // The other user cannot reach this user's socket: it runs alone (and
    // cannot even write a trace here), while the first hears nothing.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const std::string song = folder.write("theirs.fxb", "x");
    // Ends by itself after 200 ms. A status of 0 also rules out 90 and 91, so the program did run
    // as the other user.
    const pid_t other = start({song}, "other", "200", true);
    EXPECT_EQ(0, waitForExit(other));
    // A later start of this user's own is handed over; once the first has
    // opened its document, anything the other start had sent would have
    // arrived before it.
    const std::string mine = folder.write("mine.fxb", "x");
    // No quit time is given: without a hand-over this process would run on, and waitForExit()
    // would answer -1 at its limit.
    EXPECT_EQ(0, waitForExit(start({mine}, "mine")));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (indexOf(readTrace("first"), "open " + mine) < 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(-1, indexOf(readTrace("first"), "open " + mine));
    EXPECT_EQ(-1, indexOf(readTrace("first"), "open " + song));
    ASSERT_EQ(0, ::kill(first, SIGTERM));
    EXPECT_EQ(0, waitForExit(first));
}

TEST_F(ApplicationProcess, AStopSignalEndsTheProgramAfterTheWholeShutDown)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        // The second round uses the same names. A left-over ready file would end the wait at once,
        // and the signal could come too early; a left-over trace could satisfy the checks.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(folder.path() / "stopped.ready");
        std::filesystem::remove(tracePath("stopped"));
        const pid_t app = start({}, "stopped");
        ASSERT_TRUE(waitForReady("stopped"));
        ASSERT_EQ(0, ::kill(app, signal));
        EXPECT_EQ(0, waitForExit(app)) << signal;
        const Lines trace = readTrace("stopped");
        EXPECT_EQ(-1, indexOf(trace, "canQuit")) << "nobody is asked";
        EXPECT_LT(indexOf(trace, "loop ended"), indexOf(trace, "terminator"));
        EXPECT_NE(-1, indexOf(trace, "ended"));
    }
    // The settings were written at the end of each run.
    std::ifstream settings(folder.path() / "config" / "TestApp" / "Defaults.xml");
    // Both rounds used the same config folder, so this is what two runs left. If the file cannot
    // be opened, the text is empty and both checks fail.
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("Runs")) << text.str();
    EXPECT_NE(std::string::npos, text.str().find("2")) << text.str();
}

TEST_F(ApplicationProcess, ASecondSignalDuringTheShutDownIsIgnored)
{
    // Has to be set before start(), which copies it. It stretches the end of the run so that the
    // later signals fall inside it.
    extraEnvironment = {"TW_TEST_APP_SLOW_END_MS=1500"};
    const pid_t app = start({}, "twice");
    ASSERT_TRUE(waitForReady("twice"));
    ASSERT_EQ(0, ::kill(app, SIGTERM));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (indexOf(readTrace("twice"), "terminator") < 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(-1, indexOf(readTrace("twice"), "terminator"));
    ASSERT_EQ(0, ::kill(app, SIGTERM));  // while the terminator waits
    ASSERT_EQ(0, ::kill(app, SIGINT));
    // If a signal's default action were in force again, it would kill the process and the status
    // would be 143 or 130.
    EXPECT_EQ(0, waitForExit(app));
    const Lines trace = readTrace("twice");
    EXPECT_NE(-1, indexOf(trace, "application released"));
    EXPECT_NE(-1, indexOf(trace, "ended"));
}

}  // namespace
