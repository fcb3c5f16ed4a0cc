// End to end: the test mixer drives the ZephonReWire device module, which
// drives a headless player process hosting the stand-in instrument. Notes
// from the mixer come back as the instrument's audio in the mixer's
// channels; the mixer's 'quit' ends the player; a player killed mid-run is
// survived by the mixer, a mixer killed mid-run by the player. Each test
// has its own runtime, data and settings folders and its own link names;
// every child process is reaped and every wait is bounded.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LateWakeUps.h"
#include "PanelTestKit.h"
#include "app/rewire/BridgeBuffers.h"
#include "app/rewire/ReWireDeviceDescription.h"
#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/rewire/ReWireBuilds.h"
#include "platform/rewire/TestMixer.h"
#include "rewire-device/ZephonReWireBuild.h"
#include "WaitFor.h"
#include "WaitFor.h"

extern char** environ;

namespace {

using tw::platform::rewire::TestMixer;
using Clock = std::chrono::steady_clock;

constexpr int32_t kRate = 48000;
constexpr int32_t kFrames = 512;
// Waits for what must come (child processes start slowly under the
// sanitizers, and slower still on a busy machine) end only after this long.
constexpr int kNoProgressMs = int(tw::test::kNoProgress.count());
constexpr int kStartMilliseconds = kNoProgressMs;

// A child process with its standard output read line by line (and its
// standard input written, when asked for). Killed and reaped at the end.
class ChildProcess
{
public:
    ChildProcess(const std::vector<std::string>& arguments, bool withInput)
    {
        int output[2] = {-1, -1};
        int input[2] = {-1, -1};
        if (::pipe2(output, O_CLOEXEC) != 0 || (withInput && ::pipe2(input, O_CLOEXEC) != 0))
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (withInput)
            posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        outputFd = output[0];
        if (withInput)
        {
            ::close(input[0]);
            inputFd = input[1];
        }
    }
    ~ChildProcess()
    {
        kill(SIGKILL);
        int status = 0;
        waitForExit(status, kNoProgressMs);
        if (outputFd >= 0)
            ::close(outputFd);
        if (inputFd >= 0)
            ::close(inputFd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool isStarted() const { return pid > 0; }

    void kill(int signal)
    {
        if (pid > 0 && !reaped)
            ::kill(pid, signal);
    }

    bool send(const std::string& line)
    {
        const std::string text = line + "\n";
        return inputFd >= 0 && ::write(inputFd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

    // Waits for a line of output containing text; the line, or empty.
    std::string waitForLine(const std::string& text, int milliseconds)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;)
        {
            while (next < lines.size())
                if (lines[next++].find(text) != std::string::npos)
                    return lines[next - 1];
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || !readSome(static_cast<int>(left)))
                return {};
        }
    }

    // True once the process ended (and was reaped) within milliseconds.
    bool waitForExit(int& status, int milliseconds)
    {
        if (pid <= 0)
            return false;
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (!reaped)
        {
            const pid_t done = ::waitpid(pid, &exitStatus, WNOHANG);
            if (done == pid || (done < 0 && errno == ECHILD))
                reaped = true;
            else if (Clock::now() >= end)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        status = exitStatus;
        return true;
    }

    bool isRunning()
    {
        int status = 0;
        return pid > 0 && !waitForExit(status, 0);
    }

    // Everything the process wrote so far, for failure messages.
    std::string transcript()
    {
        while (readSome(0))
        {
        }
        std::string text;
        for (const std::string& line : lines)
            text += "  | " + line + "\n";
        return text;
    }

private:
    // Reads what arrives within milliseconds; false at the end of output or
    // when nothing came.
    bool readSome(int milliseconds)
    {
        if (outputFd < 0)
            return false;
        pollfd descriptor{outputFd, POLLIN, 0};
        if (::poll(&descriptor, 1, milliseconds) <= 0)
            return false;
        char chunk[4096];
        const ssize_t count = ::read(outputFd, chunk, sizeof(chunk));
        if (count <= 0)
        {
            ::close(outputFd);
            outputFd = -1;
            return false;
        }
        partial.append(chunk, static_cast<size_t>(count));
        for (size_t end = partial.find('\n'); end != std::string::npos; end = partial.find('\n'))
        {
            lines.push_back(partial.substr(0, end));
            partial.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid = -1;
    bool reaped = false;
    int exitStatus = 0;
    int outputFd = -1;
    int inputFd = -1;
    std::string partial;
    std::vector<std::string> lines;
    size_t next = 0;
};

bool exitedWith(int status, int code)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// The matching pair of descriptions: the module's beside its bundle and the
// player's in its Contents folder; device "ToneWright", one stereo output,
// 16 MIDI channels, link and channel names of this test alone.
std::string description(const std::string& ipcName, const std::string& signature)
{
    return "<ReWireDeviceDescription>\n\t<ReWireDeviceInfos>\n"
           "\t\t<info name=\"deviceName\" value=\"ToneWright\"/>\n"
           "\t\t<info name=\"deviceDLLName\" value=\"ZephonReWire\"/>\n"
           "\t\t<info name=\"deviceIPCName\" value=\"" + ipcName + "\"/>\n"
           "\t\t<info name=\"deviceSignature\" value=\"" + signature + "\"/>\n"
           "\t\t<info name=\"numMidiChannels\" value=\"16\"/>\n"
           "\t</ReWireDeviceInfos>\n\t<VSTOutputInfos>\n"
           "\t\t<info name=\"numStereoOutputs\" value=\"1\"/>\n"
           "\t</VSTOutputInfos>\n\t<ReWireChannels numChannels=\"2\">\n"
           "\t\t<channel name=\"ToneWright St(1) L\" stereo=\"1\"/>\n"
           "\t\t<channel name=\"ToneWright St(1) R\" stereo=\"0\"/>\n"
           "\t</ReWireChannels>\n</ReWireDeviceDescription>\n";
}

class ReWireEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The player finds its bundle through --contents only.
        world.environment.set("TONEWRIGHT_CONTENTS_DIR", nullptr);

        // A private copy of the module (a fresh device per test), its
        // description beside it.
        const std::string executables = world.folder.file("module/ZephonReWire.bundle/Contents/x86_64-linux");
        std::filesystem::create_directories(executables);
        std::filesystem::copy_file(tw::zephon::kBundleExecutable, executables + "/ZephonReWire.so");
        world.folder.write("module/ZephonReWire.rwdef", description(world.ipcName, world.signature));
        modulePath = world.folder.file("module/ZephonReWire.bundle");
        // The player's bundle: the instrument and the player's description.
        std::filesystem::create_directories(world.folder.file("Player/Contents"));
        std::filesystem::create_directory_symlink(tw::instrument::kBundleFolder,
                                                  world.folder.file("Player/Contents/plugin.vst"));
        world.folder.write("Player/Contents/ToneWrightReWire.rwdef", description(world.ipcName, world.signature));
    }

    void TearDown() override
    {
        mixer.close();
        mixer.retire();
        // What a killed mixer left behind goes (a new link removes this
        // user's stale objects of the same names, closing it the rest).
        BridgeBuffers leftovers;
        if (leftovers.create(world.ipcName.c_str(), 2, 0, 0))
            leftovers.close();
    }

    std::unique_ptr<ChildProcess> startPlayer()
    {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{TW_HEADLESS_PLAYER, "--contents", world.folder.file("Player/Contents"), "--name",
                                     "ToneWright"},
            false);
    }

    // The in-process mixer, loaded, announced and open.
    void openMixer()
    {
        ASSERT_TRUE(mixer.load(modulePath)) << mixer.getError();
        ASSERT_TRUE(mixer.announce()) << mixer.getError();
        ASSERT_TRUE(mixer.open(kRate, kFrames)) << mixer.getError();
        EXPECT_EQ(mixer.getDeviceName(), "ToneWright");
        ASSERT_EQ(mixer.getChannelCount(), 2);
        EXPECT_TRUE(mixer.isStereoPair(0));
        EXPECT_EQ(mixer.launchPanel(), 1);
        mixer.setRecordLimit(size_t(kRate) * 4);
    }

    // Idles and drives cycles (idle every 10 ms) until every channel is
    // served, the player ends or milliseconds passed.
    bool driveUntilServed(ChildProcess& player, int milliseconds)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end && player.isRunning())
        {
            mixer.idle();
            mixer.drive(mixer.getMaxFrames());
            if (mixer.getServedCount() == mixer.getChannelCount())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Cycles back to back (idle with each), as many as frames need.
    void driveFrames(int64_t frames)
    {
        for (int64_t done = 0; done < frames; done += mixer.getMaxFrames())
        {
            mixer.idle();
            ASSERT_EQ(mixer.drive(mixer.getMaxFrames()), 1);
        }
    }

    // A4 played for 0.5 s: both channels sound at 440 Hz.
    void expectA4(const char* when)
    {
        SCOPED_TRACE(when);
        mixer.clearRecorded();
        ASSERT_TRUE(mixer.queue({0, 0x90, 69, 100, 0}));
        driveFrames(mixer.getSampleRate() / 2);
        EXPECT_TRUE(mixer.isServed(0));
        EXPECT_TRUE(mixer.isServed(1));
        const std::vector<float>& left = mixer.getRecorded(0);
        const std::vector<float>& right = mixer.getRecorded(1);
        const size_t from = size_t(mixer.getSampleRate() / 10);
        EXPECT_GT(panel_test::rms(left, from, left.size()), 0.02);
        EXPECT_GT(panel_test::rms(right, from, right.size()), 0.02);
        EXPECT_NEAR(panel_test::frequencyOf(left, from, left.size(), mixer.getSampleRate()), 440.0, 4.4);
        EXPECT_NEAR(panel_test::frequencyOf(right, from, right.size(), mixer.getSampleRate()), 440.0, 4.4);
        ASSERT_TRUE(mixer.queue({0, 0x80, 69, 0, 0}));
        driveFrames(mixer.getMaxFrames());
    }

    panel_test::ReWireWorld world;
    std::string modulePath;
    TestMixer mixer;
};

TEST_F(ReWireEndToEnd, NotesComeBackAsTheInstrumentsAudioAndQuitEndsThePlayer)
{
    openMixer();
    auto player = startPlayer();
    ASSERT_TRUE(player->isStarted());
    ASSERT_TRUE(driveUntilServed(*player, kStartMilliseconds)) << player->transcript();
    // The handshake reached the mixer as one state-changed event.
    EXPECT_GE(mixer.getEventsReceived(16), 1);
    EXPECT_TRUE(mixer.isPanelLaunched());
    mixer.play();
    expectA4("48 kHz, 512 frames");
    EXPECT_GT(mixer.getSongPosition(), 0);

    // New audio settings: the player is prepared again and keeps pitch.
    ASSERT_EQ(mixer.setAudioInfo(44100, 256), 1);
    ASSERT_TRUE(driveUntilServed(*player, kNoProgressMs)) << player->transcript();
    expectA4("44.1 kHz, 256 frames");

    // 'quit': the player closes the link and ends with status 0; the mixer
    // meanwhile goes on idling and driving without hanging.
    ASSERT_EQ(mixer.quitPanel(), 1);
    int status = -1;
    const auto end = Clock::now() + tw::test::kNoProgress;
    while (!player->waitForExit(status, 0) && Clock::now() < end)
    {
        mixer.idle();
        mixer.drive(mixer.getMaxFrames());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(player->isRunning()) << player->transcript();
    EXPECT_TRUE(exitedWith(status, 0)) << "status " << status << "\n" << player->transcript();
    EXPECT_FALSE(player->waitForLine("quit requested", kNoProgressMs).empty());
    // The device left alone: the mixer's buffers keep its own silence.
    mixer.drive(mixer.getMaxFrames());
    EXPECT_EQ(mixer.getServedCount(), 0);
    EXPECT_TRUE(std::all_of(mixer.getBuffer(0).begin(), mixer.getBuffer(0).end(), [](float v) { return v == 0; }));
    mixer.close();
    mixer.retire();
}

TEST_F(ReWireEndToEnd, APlayerKilledMidRunIsSurvivedByTheMixer)
{
    openMixer();
    {
        auto player = startPlayer();
        ASSERT_TRUE(driveUntilServed(*player, kStartMilliseconds)) << player->transcript();
        ASSERT_TRUE(mixer.queue({0, 0x90, 60, 100, 0}));
        driveFrames(kRate / 10);
        ASSERT_TRUE(mixer.isServed(0));
        player->kill(SIGKILL);
        int status = 0;
        ASSERT_TRUE(player->waitForExit(status, kNoProgressMs));
        EXPECT_TRUE(WIFSIGNALED(status));
    }
    // The mixer's next cycle completes within its period, silent; then the
    // device leaves the mixer's buffers alone: silence, nothing served.
    const double period = 1e6 * kFrames / kRate;
    const tw::test::LateWakeUps control;
    const auto next = Clock::now();
    ASSERT_EQ(mixer.drive(kFrames), 1);
    const double took =
        double(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - next).count());
    // A loaded test machine may hold this thread back beyond the device's
    // own bound, as far as the control beside it shows and a margin more;
    // the fault this guards against cost 3 s.
    const double allowed = period + double(control.latest().count()) + 50000.0;
    EXPECT_LT(took, allowed) << "a cycle after the player's death took " << took << " us";
    EXPECT_EQ(mixer.getServedCount(), 0);
    EXPECT_TRUE(std::all_of(mixer.getBuffer(0).begin(), mixer.getBuffer(0).end(), [](float v) { return v == 0; }));
    const auto killed = Clock::now();
    bool silent = false;
    while (!silent && Clock::now() - killed < tw::test::kNoProgress)
    {
        mixer.idle();
        mixer.drive(kFrames);
        silent = mixer.getServedCount() == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(silent);
    // The cycles from now on wait for nothing: the quickest of a few shows
    // it (a busy machine may hold up any one), well within half a period.
    const auto halfAPeriod = std::chrono::milliseconds(int(500.0 * kFrames / kRate));
    const auto quickest = tw::test::quickestRun(
        [&] {
            mixer.idle();
            ASSERT_EQ(mixer.drive(kFrames), 1);
            EXPECT_EQ(mixer.getServedCount(), 0);
            EXPECT_TRUE(
                std::all_of(mixer.getBuffer(0).begin(), mixer.getBuffer(0).end(), [](float v) { return v == 0; }));
        },
        halfAPeriod, 20);
    EXPECT_LT(quickest, halfAPeriod);
    EXPECT_TRUE(panel_test::waitFor([&] {
        mixer.idle();
        return !mixer.isPanelLaunched();
    }));
    EXPECT_EQ(mixer.quitPanel(), 1);  // no panel: nothing to quit

    // The device takes a new player. Its channel is made again about a second
    // after the loss, and a player started before that finds no device and
    // ends, as one started by hand would: start players until one connects.
    std::unique_ptr<ChildProcess> second;
    const auto relaunchEnd = Clock::now() + std::chrono::milliseconds(kStartMilliseconds);
    bool served = false;
    while (!served && Clock::now() < relaunchEnd)
    {
        second = startPlayer();
        served = driveUntilServed(*second, kStartMilliseconds);
        if (!served)
        {
            int ended = 0;
            second->waitForExit(ended, 1000);
            driveFrames(kRate / 5);
        }
    }
    ASSERT_TRUE(served) << second->transcript();
    expectA4("second player");
    ASSERT_EQ(mixer.quitPanel(), 1);
    int status = -1;
    const auto end = Clock::now() + std::chrono::seconds(6);
    while (!second->waitForExit(status, 0) && Clock::now() < end)
    {
        mixer.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(exitedWith(status, 0)) << "status " << status << "\n" << second->transcript();
}

TEST_F(ReWireEndToEnd, AMixerKilledMidRunIsSurvivedByThePlayer)
{
    // The mixer as a process of its own, the note played once the panel is ready.
    ChildProcess mixerProcess({TW_TEST_MIXER, "--rate", "48000", "--frames", "512", "--note", "69", modulePath}, true);
    ASSERT_TRUE(mixerProcess.isStarted());
    ASSERT_FALSE(mixerProcess.waitForLine("open device=\"ToneWright\" channels=2", kStartMilliseconds).empty())
        << mixerProcess.transcript();
    auto player = startPlayer();
    ASSERT_FALSE(player->waitForLine("ready", kStartMilliseconds).empty()) << player->transcript();
    ASSERT_FALSE(mixerProcess.waitForLine("panel state changed served=2/2", kNoProgressMs).empty())
        << mixerProcess.transcript();
    ASSERT_FALSE(mixerProcess.waitForLine("note 69", kNoProgressMs).empty()) << mixerProcess.transcript();
    // A status line (once a second, over the last half second) that heard
    // the note at its pitch.
    bool heard = false;
    for (int i = 0; i < 4 && !heard; ++i)
    {
        const std::string line = mixerProcess.waitForLine("status", 1500);
        double rms = 0.0;
        double frequency = 0.0;
        const size_t at = line.find("rms=");
        heard = at != std::string::npos && std::sscanf(line.c_str() + at, "rms=%lf freq=%lf", &rms, &frequency) == 2 &&
                rms > 0.02 && frequency > 435.0 && frequency < 445.0;
    }
    EXPECT_TRUE(heard) << mixerProcess.transcript();

    mixerProcess.kill(SIGKILL);
    int status = 0;
    ASSERT_TRUE(mixerProcess.waitForExit(status, kNoProgressMs));
    // The player sees the connection gone and goes on waiting.
    ASSERT_FALSE(player->waitForLine("disconnected", kNoProgressMs).empty()) << player->transcript();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(player->isRunning()) << player->transcript();
    // Until it is told to end: then it closes in order, status 0.
    player->kill(SIGTERM);
    ASSERT_TRUE(player->waitForExit(status, kNoProgressMs)) << player->transcript();
    EXPECT_TRUE(exitedWith(status, 0)) << "status " << status << "\n" << player->transcript();
}

TEST(ReWireEndToEndDescriptions, ThePlayersShippedDescriptionMatchesTheModules)
{
    // The player's Contents folder of the build tree holds its description,
    // which must name what the module's names.
    ReWireDeviceDescription module{};
    ReWireDeviceDescription player{};
    initDescription(module, nullptr, nullptr);
    initDescription(player, nullptr, nullptr);
    ASSERT_TRUE(readDescription(module, tw::zephon::kDescriptionFile));
    ASSERT_TRUE(readDescription(player, (std::string(TW_CONTENTS_DIR) + "/ToneWrightReWire.rwdef").c_str()));
    EXPECT_STREQ(player.deviceName, "ToneWright");
    EXPECT_STREQ(player.deviceIPCName, "ToneWrightIPC");
    EXPECT_STREQ(player.deviceSignature, "TWRw");
    EXPECT_EQ(player.numMidiChannels, 16);
    EXPECT_EQ(player.channelCount, 2);
    EXPECT_STREQ(player.deviceName, module.deviceName);
    EXPECT_STREQ(player.deviceIPCName, module.deviceIPCName);
    EXPECT_STREQ(player.deviceSignature, module.deviceSignature);
    EXPECT_EQ(player.numMidiChannels, module.numMidiChannels);
    EXPECT_EQ(player.channelCount, module.channelCount);
}

}  // namespace

namespace {

// The player itself (the bundle's program) as the slave: it opens no audio
// driver, says so in its window title, leaves the first-start mark alone,
// renders the instrument for the mixer and ends on the mixer's 'quit' with
// its settings written. In hybrid mode it opens its own MIDI input too.
class ReWirePlayerEndToEnd : public ReWireEndToEnd
{
protected:
    std::string file(const char* name) { return world.folder.file(name); }

    std::unique_ptr<ChildProcess> startRealPlayer()
    {
        // The bundle's name gives the description's name ("ToneWrightReWire").
        std::filesystem::create_directory_symlink(std::string(TW_CONTENTS_DIR) + "/Info.plist",
                                                  file("Player/Contents/Info.plist"));
        world.environment.set("TONEWRIGHT_CONTENTS_DIR", file("Player/Contents"));
        world.environment.set("TONEWRIGHT_TRACE", file("trace"));
        world.environment.set("TONEWRIGHT_SPLASH_MS", "0");
        world.environment.set("DISPLAY", nullptr);
        return std::make_unique<ChildProcess>(std::vector<std::string>{TW_PLAYER}, false);
    }
    std::string settings() { return world.folder.read("config/ToneWright Standalone/Defaults.xml"); }
    std::string trace() { return world.folder.read("trace"); }

    void playAndQuit(ChildProcess& player)
    {
        ASSERT_TRUE(driveUntilServed(player, kStartMilliseconds)) << player.transcript() << trace();
        mixer.play();
        expectA4("the player as a slave");
        ASSERT_EQ(mixer.quitPanel(), 1);
        int status = -1;
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!player.waitForExit(status, 0) && Clock::now() < end)
        {
            mixer.idle();
            mixer.drive(mixer.getMaxFrames());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(player.isRunning()) << player.transcript();
        EXPECT_TRUE(exitedWith(status, 0)) << "status " << status << "\n" << player.transcript();
    }
};

TEST_F(ReWirePlayerEndToEnd, ThePlayerRendersForTheMixerOpensNoDriverAndQuitsWhenTold)
{
    openMixer();
    auto player = startRealPlayer();
    ASSERT_TRUE(player->isStarted());
    ASSERT_NO_FATAL_FAILURE(playAndQuit(*player));
    const std::string lines = trace();
    EXPECT_NE(lines.find("slave mode\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("running as a ReWire slave\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("title ToneWright Synth (ReWire Slave Mode)\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("audio started"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("MIDI input opened"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("preferences opened"), std::string::npos) << lines;
    EXPECT_NE(lines.find("settings saved\n"), std::string::npos) << lines;
    const std::string written = settings();
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written.find("First Start"), std::string::npos) << written;
    EXPECT_EQ(written.find("ASIO Driver"), std::string::npos) << written;
}

TEST_F(ReWirePlayerEndToEnd, HybridModeAddsThePlayersOwnMidiInput)
{
    std::filesystem::create_directories(file("config/ToneWright Standalone"));
    world.folder.write("config/ToneWright Standalone/Defaults.xml",
                       "<Defaults><list name=\"Entries\" type=\"list\"><item><string name=\"Group\" value=\"Tonewright\"/>"
                       "<member name=\"Values\"><int name=\"HybridRewireMode\" value=\"1\"/></member></item></list>"
                       "</Defaults>");
    openMixer();
    auto player = startRealPlayer();
    ASSERT_NO_FATAL_FAILURE(playAndQuit(*player));
    const std::string lines = trace();
    EXPECT_NE(lines.find("MIDI input opened\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("title ToneWright Synth (Hybrid ReWire Slave Mode)\n"), std::string::npos) << lines;
    EXPECT_NE(settings().find("HybridRewireMode"), std::string::npos);
}

}  // namespace
