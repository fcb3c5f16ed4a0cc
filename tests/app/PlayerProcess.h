#pragma once
// The player as the user starts it: the program of the bundle (TW_PLAYER) in
// a process of its own, with a Contents folder and a settings folder per
// test (the build's parts linked from TW_PLAYER_CONTENTS, or the tests'
// instrument TW_PLAYER_TEST_INSTRUMENT), no display unless the fixture adds
// one and a splash that does not wait. It writes its steps to a trace file
// (TONEWRIGHT_TRACE), which is what a test reads besides its exit status, its
// standard error and the settings it leaves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WaitFor.h"
#include "io/FileTestFolder.h"

extern char** environ;

namespace tw::test {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class PlayerProcess : public ::testing::Test
{
protected:
    // Which instrument the Contents folder holds.
    enum class Instrument { StandIn, TestInstrument, None };

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        root = folder.path();
        fs::create_directories(root / "config");
        makeContents(Instrument::StandIn);
        // Whether a JACK server answers depends on what else runs on the
        // machine: libjack, and the Berkeley DB under its metadata API, lose
        // some memory when none does, and on a display fontconfig loses a
        // few bytes parsing its configuration. None of it is the player's
        // (the test programs suppress the same, tests/LeakSuppressions.cpp),
        // nor is the count of what was suppressed, which would otherwise
        // stand among the player's own lines on standard error.
        writeFile(root / "leaks.supp", "leak:libfontconfig.so\nleak:libjack.so\nleak:libdb-5.3.so\n");
        const char* leakOptions = std::getenv("LSAN_OPTIONS");
        environmentAdded.push_back("LSAN_OPTIONS=" + std::string(leakOptions && *leakOptions ? leakOptions : "") +
                                   (leakOptions && *leakOptions ? ":" : "") + "suppressions=" +
                                   (root / "leaks.supp").string() + ":print_suppressions=0");
    }
    void TearDown() override { endChild(); }

    // Ends a player the test left running: asked first, killed only when it
    // does not end in time. A player killed in the middle of a call into
    // libjack can leave JACK's machine-wide metadata database locked, and
    // every later JACK client on the machine then waits on it for good.
    void endChild()
    {
        if (child <= 0)
            return;
        ::kill(child, SIGTERM);
        if (waitForExit(std::chrono::seconds(10)) != -1)
            return;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        child = -1;
    }

    // The bundle's Contents folder, its parts linked from the build's.
    void makeContents(Instrument instrument)
    {
        const fs::path contents = root / "Contents";
        fs::remove_all(contents);
        fs::create_directories(contents);
        const fs::path built = TW_PLAYER_CONTENTS;
        for (const char* part : {"Info.plist", "translation.xml", "Resources", "Components", "ToneWrightReWire.rwdef"})
            if (fs::exists(built / part))
                fs::create_directory_symlink(built / part, contents / part);
        if (instrument == Instrument::StandIn)
            fs::create_directory_symlink(built / "plugin.vst", contents / "plugin.vst");
        else if (instrument == Instrument::TestInstrument)
            fs::create_directory_symlink(TW_PLAYER_TEST_INSTRUMENT, contents / "plugin.vst");
    }

    fs::path settingsFolder() const { return root / "config" / "ToneWright Standalone"; }
    fs::path settingsFile() const { return settingsFolder() / "Defaults.xml"; }

    // A copy of the test's bundle as a musician makes one for another
    // instrument: the same parts, and an Info.plist of its own that gives
    // the copy another CFBundleName.
    void makeBundle(const std::string& name)
    {
        const fs::path contents = contentsOf(name);
        fs::create_directories(contents);
        for (const fs::directory_entry& part : fs::directory_iterator(root / "Contents"))
            if (part.path().filename() != "Info.plist")
                fs::create_directory_symlink(part.path(), contents / part.path().filename());
        std::string plist = readFile(root / "Contents" / "Info.plist");
        const size_t key = plist.find("<key>CFBundleName</key>");
        ASSERT_NE(key, std::string::npos) << plist;
        const size_t from = plist.find("<string>", key) + std::string("<string>").size();
        const size_t to = plist.find("</string>", from);
        ASSERT_NE(to, std::string::npos) << plist;
        plist.replace(from, to - from, name);
        writeFile(contents / "Info.plist", plist);
    }
    fs::path contentsOf(const std::string& name) const { return root / (name + ".app") / "Contents"; }
    fs::path settingsFolderOf(const std::string& name) const { return root / "config" / (name + " Standalone"); }

    // Starts the player; standard error goes to a file of its own.
    void start(const Lines& extra = {})
    {
        Lines environment = {
            "XDG_CONFIG_HOME=" + (root / "config").string(),
            "XDG_RUNTIME_DIR=" + root.string(),
            "HOME=" + root.string(),
            "TONEWRIGHT_CONTENTS_DIR=" + (root / "Contents").string(),
            "TONEWRIGHT_TRACE=" + (root / "trace").string(),
            "TONEWRIGHT_SPLASH_MS=0",
            "TW_TEST_INSTRUMENT_LOG=" + (root / "instrument.log").string(),
            "LC_ALL=C",
        };
        // A variable set again replaces the earlier value: the fixture's
        // over the defaults, the start's own over both.
        const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
        const auto set = [&](const std::string& entry, bool replace) {
            for (std::string& present : environment)
                if (nameOf(present) == nameOf(entry)) {
                    if (replace)
                        present = entry;
                    return;
                }
            environment.push_back(entry);
        };
        for (const Lines* added : {static_cast<const Lines*>(&environmentAdded), &extra})
            for (const std::string& entry : *added)
                set(entry, true);
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            for (const char* kept : {"ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS=", "PATH=", "JACK_"})
                if (text.rfind(kept, 0) == 0)
                    set(text, false);
        }
        fs::remove(root / "trace");
        fs::remove(root / "stderr");
        std::vector<char*> environmentPointers;
        for (std::string& entry : environment)
            environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);
        std::string program = TW_PLAYER;
        char* argv[] = {program.data(), nullptr};
        const std::string errors = (root / "stderr").string();
        child = ::fork();
        if (child == 0) {
            // The player ends with the test program, even one that crashed.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (std::FILE* out = std::freopen(errors.c_str(), "w", stderr); !out)
                ::_exit(90);
            ::execve(TW_PLAYER, argv, environmentPointers.data());
            ::_exit(91);
        }
        ASSERT_GT(child, 0);
    }
    // The exit status, 128 + signal for a signal, -1 when it did not end in time.
    int waitForExit(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        if (child <= 0)
            return -1;
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                child = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > giveUp)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Whether the player runs (an ended player is left for waitForExit).
    bool running() const
    {
        if (child <= 0)
            return false;
        siginfo_t info{};
        return ::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }
    // Waits until the trace has the line or the player ended, leaving an
    // ended player for waitForExit; whether the line came.
    bool waitForTraceOrEnd(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < giveUp && !traced(line) && running())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return traced(line);
    }
    // Waits until the trace has the line.
    bool waitForTrace(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < giveUp) {
            const Lines lines = trace();
            if (std::find(lines.begin(), lines.end(), line) != lines.end())
                return true;
            int status = 0;
            if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
                child = -1;
                // It may have written the line just before it ended.
                return traced(line);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Sends the signal and waits until the process has ended: how long that
    // took, and its wait status. The player and the control are timed alike.
    static std::chrono::microseconds endWith(pid_t process, int signal, int& status)
    {
        const auto sent = std::chrono::steady_clock::now();
        ::kill(process, signal);
        status = -1;
        waitUntil([&] { return ::waitpid(process, &status, WNOHANG) == process; }, kNoProgress,
                  std::chrono::milliseconds(1));
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - sent);
    }
    // The control of a timed end: how long the machine takes right now to
    // end a process that has nothing to do at its end (a copy of this one,
    // waiting).
    static std::chrono::microseconds endOfATrivialChild(int signal)
    {
        const pid_t trivial = ::fork();
        if (trivial == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::signal(signal, SIG_DFL);
            for (;;)
                ::pause();
        }
        int status = 0;
        return trivial > 0 ? endWith(trivial, signal, status) : std::chrono::microseconds::max();
    }

    // Starts, waits until it runs, stops it with the signal; its exit status.
    int runAndStop(int signal = SIGINT, const Lines& extra = {})
    {
        start(extra);
        if (!waitForTrace("running"))
            return -2;
        ::kill(child, signal);
        return waitForExit();
    }
    Lines trace() const
    {
        std::ifstream in(root / "trace");
        Lines lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool traced(const std::string& line) const
    {
        const Lines lines = trace();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string standardError() const { return readFile(root / "stderr"); }
    std::string settings() const { return readFile(settingsFile()); }
    // The line of the trace that starts with text, or "".
    std::string tracedStartingWith(const std::string& text) const
    {
        for (const std::string& line : trace())
            if (line.rfind(text, 0) == 0)
                return line;
        return "";
    }

    FileTestFolder folder;
    fs::path root;
    // Added to every start's environment before the start's own (a fixture
    // sets DISPLAY here).
    Lines environmentAdded;
    pid_t child = -1;
};

}  // namespace tw::test
