// The player from MIDI key to sound, over a real JACK server on its dummy
// driver: the stand-in instrument is loaded from its bundle and rendered by
// the audio processor through the JACK audio backend; a second JACK client
// plays a note into the MIDI input (connected through the stored "MIDI
// Port") and records the player's outputs. The note must sound at its pitch
// while held and fall silent after release. Skips when jackd cannot run.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/ContentsFolderScope.h"
#include "app/ControlPanelAnswer.h"
#include "app/JackKeysAndEars.h"
#include "app/SoundMeasures.h"
#include "app/ToneWrightAudio.h"
#include "app/ToneWrightMidi.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "archive/FAttributeList.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "audio/AsioDriver.h"
#include "audio/AsioSetup.h"
#include "core/FMessenger.h"
#include "devices/PMidiInput.h"
#include "devices/POSXMidi.h"
#include "devices/MidiTestKit.h"
#include "devices/PStudio.h"
#include "frame/UController.h"
#include "io/FNPath.h"
#include "platform/EnvironmentScope.h"
#include "platform/JackTestClient.h"
#include "platform/WindowTestSupport.h"
#include "platform/audio/AudioHardware.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "WaitFor.h"

namespace {

constexpr unsigned kRate = 48000;
constexpr unsigned kPeriod = 256;

// The second JACK client: the keys that play the player and the ears that
// record its outputs.
using KeysAndEars = tw::test::JackKeysAndEars;

using tw::test::ContentsFolder;
using tw::test::ControlPanelAnswer;

using tw::test::frequencyOf;
using tw::test::peak;
using tw::test::rms;

void clearPlayerSettings()
{
    FDefaultPool::instance()->removeGroup(ToneWrightMidi::kSettingsGroup, 0);
    FDefaultPool::instance()->removeGroup("ToneWrightAudio", 0);
}

// The MIDI layer posts its set-up changes to the platform event queue: a
// clean headless window system takes them.
class ToneWrightEndToEnd : public tw::platform::test::HeadlessWindowTest
{
protected:
    // The test's JACK server, started and made the default; "" or why it
    // cannot run. The fixture holds it so that the player always leaves it
    // before it stops (TearDown).
    std::string useServer(const char* name)
    {
        server = std::make_unique<tw::test::JackTestServer>(name, kRate, kPeriod);
        std::string why = server->start();
        if (why.empty())
            server->makeDefault();
        return why;
    }

    // The player's start-up against the server, once the other client is
    // there: settings of earlier tests gone, the server's devices and MIDI
    // ports known, the instrument loaded, and as the stored choices of the
    // last run the source of that client's keys (by its system name, the
    // endpoint's ID) and the server's driver; the MIDI input opened on them.
    void startPlayer()
    {
        environment.set("TONEWRIGHT_PLATFORM", nullptr);
        clearPlayerSettings();
        tw::platform::rescanAudioDevices();
        POSXMidi::getLister().rescan();
        FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference,
                               int64(kPeriod));
        studio = new PStudio;
        ASSERT_TRUE(studio->addDevice(new POSXMidi, PStudio::kFixedDevice | 0x002));
        contents = std::make_unique<ContentsFolder>(
            std::filesystem::path(tw::instrument::kBundleFolder).parent_path().string());
        host = new VstHost;
        plug = host->loadPlugin(0);
        ASSERT_NE(plug, nullptr);
        studio->openDevices();
        PPort* keys = miditest::findMidiSource("tw-keys:keys");
        ASSERT_NE(keys, nullptr);
        keysId = keys->getSystemName().text();
        driver = "JACK " + server->name();
        FDefaultPool::instance()->setString("ToneWrightMidi", "MIDI Port", keysId.c_str());
        FDefaultPool::instance()->setString("ToneWrightAudio", "ASIO Driver", driver.c_str());
        midi = new ToneWrightMidi;
        midi->openPort();
    }

    // The main thread's loop: MIDI set-up changes and idle steps, until what
    // the test waits for has happened. The window system's clock is virtual
    // here, and the controller paces its idle work by it: it moves on with
    // the time the loop sleeps.
    void idleOnce()
    {
        pump();
        controller->onIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tw::platform::HeadlessWindowing::advanceClock(0.010);
    }
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto giveUp = std::chrono::steady_clock::now() + tw::test::kNoProgress;
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            idleOnce();
        }
        return true;
    }
    static std::string currentDriver()
    {
        char name[64] = {};
        AsioSetup::getInstance()->getDriverName(-1, name);
        return std::string(name);
    }
    // A4 held, recorded afresh, and released: it sounds at its pitch on what
    // the player sends, a quarter of a second of it measured from a tenth
    // after it began.
    void expectSound(tw::test::JackKeysAndEars& ears, const char* when);

    // A normal quit: the audio side stops, the MIDI input stores its port.
    void quitPlayer()
    {
        stopAudio();
        if (midi) {
            midi->savePort();
            midi->release();
            midi = nullptr;
        }
    }

    void TearDown() override
    {
        // Opened before the player lets go of its clients (see
        // JackTestServer::waitUntilNoPorts).
        jack_client_t* watcher = server ? server->openClient("tw-watch") : nullptr;
        quitPlayer();
        delete host;
        host = nullptr;
        if (studio) {
            studio->closeDevices();
            FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
            studio->removeAllDevices();
            delete studio;
            studio = nullptr;
        }
        contents.reset();
        clearPlayerSettings();
        FAttributeList::remove(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference);
        setenv("TONEWRIGHT_PLATFORM", "headless", 1);
        tw::platform::rescanAudioDevices();
        // The server stops once the player's clients have left it.
        if (watcher) {
            EXPECT_TRUE(tw::test::JackTestServer::waitUntilNoPorts(watcher, "^ToneWright"))
                << "the player's clients stayed on the server";
            jack_client_close(watcher);
        }
        server.reset();
        controller.reset();
        HeadlessWindowTest::TearDown();
    }

    EnvironmentScope environment;
    // The player's controller, for the tests that run its idle steps.
    std::unique_ptr<UController> controller;
    std::unique_ptr<tw::test::JackTestServer> server;
    PStudio* studio = nullptr;
    std::unique_ptr<ContentsFolder> contents;
    VstHost* host = nullptr;
    VstPlug* plug = nullptr;
    ToneWrightMidi* midi = nullptr;
    std::string keysId;
    std::string driver;
};

// Every port of the player's clients with what it is joined to: what a
// silent recording is read against.
std::string describePlayerPorts(jack_client_t* client)
{
    std::string text;
    const char** ports = jack_get_ports(client, "^ToneWright", nullptr, 0);
    for (int i = 0; ports && ports[i]; ++i) {
        text += std::string("\n  ") + ports[i];
        if (jack_port_t* port = jack_port_by_name(client, ports[i])) {
            const char** joined = jack_port_get_all_connections(client, port);
            for (int j = 0; joined && joined[j]; ++j)
                text += std::string(" -> ") + joined[j];
            if (joined)
                jack_free(joined);
        }
    }
    if (ports)
        jack_free(ports);
    return text.empty() ? "no ports of the player" : text;
}

TEST_F(ToneWrightEndToEnd, ANoteFromJackSoundsAtItsPitchAndStopsOnRelease)
{
    if (const std::string why = useServer("tw-player"); !why.empty())
        GTEST_SKIP() << why;
    KeysAndEars player(kRate, 16);
    ASSERT_TRUE(player.open(*server));
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1) << "the stored port was not found";
    EXPECT_STREQ(midi->getInputPort()->getConnection(0)->getSystemName().text(), keysId.c_str());
    EXPECT_EQ(jack_port_connected(player.keys), 1);

    ASSERT_TRUE(startAudio(plug));
    char current[64] = {};
    ASSERT_TRUE(AsioSetup::getInstance()->getDriverName(-1, current));
    EXPECT_EQ(std::string(current), driver);
    ASSERT_TRUE(player.connectFrom("^ToneWright[^:]*:out_1$", player.left));
    ASSERT_TRUE(player.connectFrom("^ToneWright[^:]*:out_2$", player.right));

    const auto ms = [](double milliseconds) { return size_t(milliseconds * kRate / 1000.0); };
    // Each step waits for the recording to show what it needs, never for a
    // time: on a loaded machine the MIDI thread may hand a key on late, and
    // sleeps run long or short of the server's clock.
    ASSERT_TRUE(player.waitForRecorded(ms(200)));
    const long on = player.send(0x90, 69, 100);  // A4, 440 Hz
    ASSERT_GE(on, 0);
    constexpr float kSilence = 1e-4f;
    size_t start = 0;
    ASSERT_TRUE(tw::test::waitUntil([&] {
        start = player.soundFrom(size_t(on));
        return start != 0 && player.recorded.load() >= start + ms(700);
    })) << "the note did not sound, or not for 700 ms: " << describePlayerPorts(player.jack.client);
    const long off = player.send(0x80, 69, 0);
    ASSERT_GT(off, on);
    const size_t release = size_t(off);
    size_t silent = 0;
    tw::test::waitUntil([&] { return (silent = player.silenceFrom(release, ms(250))) != 0; });
    const std::string ports = describePlayerPorts(player.jack.client);
    quitPlayer();
    player.close();
    ASSERT_NE(silent, 0u) << "the note did not stop after its release";

    // Nothing before the note.
    EXPECT_LT(peak(player.leftSamples, size_t(on) - std::min(size_t(on), ms(100)), size_t(on)), kSilence);
    // Sound while it is held, on both outputs, up to the release.
    const size_t heldFrom = start + ms(150);
    EXPECT_GT(rms(player.leftSamples, heldFrom, release), 0.02) << ports;
    EXPECT_GT(rms(player.rightSamples, heldFrom, release), 0.02);
    EXPECT_GT(rms(player.leftSamples, release - ms(100), release), 0.02) << "the note stopped before its release";
    const double frequency = frequencyOf(player.leftSamples, heldFrom, release, kRate);
    EXPECT_NEAR(frequency, 440.0, 4.4) << "the pitch of A4";
    // Silence once the release has ended (the note sounds as long as it is
    // held, so the silence comes from the release).
    EXPECT_GT(silent, release);
}

void ToneWrightEndToEnd::expectSound(tw::test::JackKeysAndEars& ears, const char* when)
{
    SCOPED_TRACE(when);
    const size_t length = size_t(kRate / 4);
    const size_t settled = size_t(kRate / 10);
    ears.rewind();
    const long on = ears.send(0x90, 69, 100);
    ASSERT_GE(on, 0);
    size_t start = 0;
    EXPECT_TRUE(idleUntil([&] {
        start = ears.soundFrom(size_t(on));
        return start != 0 && ears.recorded.load() >= start + settled + length;
    })) << "no sound came in " << ears.recorded.load() - size_t(on) << " samples recorded since the key; the keys "
        << (jack_port_connected(ears.keys) ? "joined" : "not joined") << "; the driver "
        << (AsioSetup::getInstance()->isRunning() ? "running" : "stopped") << ", " << midi->countPendingEvents()
        << " MIDI events waiting; " << describePlayerPorts(ears.jack.client);
    const size_t from = start + settled;
    EXPECT_GT(rms(ears.leftSamples, from, from + length), 0.02);
    EXPECT_NEAR(frequencyOf(ears.leftSamples, from, from + length, kRate), 440.0, 4.4);
    ASSERT_GE(ears.send(0x80, 69, 0), 0);
}

// The player's view of the server while faults happen around it: its own
// output port and whether it is joined to a port of another client.
bool outputJoinedTo(jack_client_t* client, const char* ourPort, const char* theirs)
{
    const char** ports = jack_get_ports(client, ourPort, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    if (!ports)
        return false;
    jack_port_t* port = jack_port_by_name(client, ports[0]);
    jack_free(ports);
    return port && jack_port_connected_to(port, theirs);
}

TEST_F(ToneWrightEndToEnd, TheSoundPathHoldsThroughBufferSizeChangesAndAServerThatDiesAndComesBack)
{
    if (const std::string why = useServer("tw-faults"); !why.empty())
        GTEST_SKIP() << why;
    // The keys and ears of the server's first life: the client of a server
    // that died is only forgotten (closing it could crash inside libjack),
    // and its thread may still be in a cycle when the server goes, so it is
    // kept to the end.
    std::unique_ptr<KeysAndEars> gone;
    auto player = std::make_unique<KeysAndEars>(kRate);
    ASSERT_TRUE(player->open(*server));
    controller = std::make_unique<UController>();
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    ASSERT_TRUE(startAudio(plug));

    // Another program joins our first output to its input.
    ASSERT_TRUE(player->connectFrom("^ToneWright[^:]*:out_1$", player->left));
    const std::string theirs = std::string(jack_get_client_name(player->jack.client)) + ":left";
    expectSound(*player, "at the start");

    // The server's buffer size changes and changes back: the player follows
    // and that connection survives.
    for (const jack_nframes_t frames : {512u, 256u}) {
        // Asked for by another program: the server holds its cycles until
        // the player has answered, which it does at once (its blocks are
        // handed on at whatever size they come, with no driver reset).
        std::atomic<int> answer{1};
        std::thread other([&] { answer.store(jack_set_buffer_size(player->jack.client, frames)); });
        idleUntil([&] {
            return answer.load() != 1 && outputJoinedTo(player->jack.client, "^ToneWright[^:]*:out_1$", theirs.c_str());
        });
        other.join();
        ASSERT_EQ(answer.load(), 0);
        EXPECT_EQ(jack_get_buffer_size(player->jack.client), frames);
        EXPECT_FALSE(AsioSetup::getInstance()->isResetRequested());
        EXPECT_TRUE(outputJoinedTo(player->jack.client, "^ToneWright[^:]*:out_1$", theirs.c_str())) << frames;
        expectSound(*player, frames == 512 ? "at 512 frames" : "back at 256 frames");
    }

    // The server dies: one report, no crash, the player goes on without it.
    testing::internal::CaptureStderr();
    server->stop();
    ASSERT_TRUE(player->awaitShutdown());
    player->abandon();
    gone = std::move(player);
    const bool wentOn = idleUntil([&] {
        return currentDriver() != driver && AsioSetup::getInstance()->isRunning() &&
               std::string(ToneWrightAudio::getInstance()->getMissingDriver()) == driver;
    });
    // A second report would come on the next idle passes.
    for (int i = 0; i < 20; ++i)
        idleOnce();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(wentOn) << "the player did not go on without the server";
    // Our reports (libjack may add lines of its own).
    int reports = 0;
    for (size_t at = 0; at < report.size(); at = report.find('\n', at) + 1) {
        reports += report.compare(at, 6, "Audio:") == 0 || report.compare(at, 5, "MIDI:") == 0;
        if (report.find('\n', at) == std::string::npos)
            break;
    }
    EXPECT_EQ(reports, 1) << report;
    EXPECT_NE(report.find(driver + "\" went away"), std::string::npos) << report;
    EXPECT_NE(currentDriver(), driver);
    EXPECT_TRUE(AsioSetup::getInstance()->isRunning());
    EXPECT_STREQ(ToneWrightAudio::getInstance()->getMissingDriver(), driver.c_str());

    // It comes back: the player rejoins it, and its MIDI source too, and
    // standard error says once that it plays on it again. What shows the
    // MIDI side's rejoin is the server's joint from the new keys to the
    // player (the input's connection count can read 1 before it): a key sent
    // before the joint is lost.
    ASSERT_EQ(server->start(), "");
    player = std::make_unique<KeysAndEars>(kRate);
    ASSERT_TRUE(player->open(*server));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(idleUntil([&] { return currentDriver() == driver && jack_port_connected(player->keys) > 0; }));
    for (int i = 0; i < 20; ++i)
        idleOnce();
    const std::string back = testing::internal::GetCapturedStderr();
    const std::string backLine = "Audio: the device \"" + driver + "\" is back; playing on it again\n";
    EXPECT_EQ(report.find("\" is back;"), std::string::npos) << report;
    EXPECT_NE(back.find(backLine), std::string::npos) << back;
    EXPECT_EQ(back.find(backLine, back.find(backLine) + 1), std::string::npos) << "said twice: " << back;
    ASSERT_EQ(currentDriver(), driver);
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);
    ASSERT_TRUE(player->connectFrom("^ToneWright[^:]*:out_1$", player->left));
    expectSound(*player, "after the server came back");

    quitPlayer();
    EXPECT_STREQ(FDefaultPool::instance()->getString("ToneWrightAudio", "ASIO Driver"), driver.c_str());
    EXPECT_STREQ(FDefaultPool::instance()->getString("ToneWrightMidi", "MIDI Port"), keysId.c_str());
    player->close();
}

// The control panel on a JACK server: every size the driver can run may be
// chosen, and the one chosen is asked of the server, as jack_bufsize does:
// every client of the server runs it then. The player follows and plays on
// at the right pitch, and the next panel starts on the size the server runs.
TEST_F(ToneWrightEndToEnd, TheControlPanelAsksTheServerForTheSizeChosen)
{
    if (const std::string why = useServer("tw-panel"); !why.empty())
        GTEST_SKIP() << why;
    KeysAndEars player(kRate);
    ASSERT_TRUE(player.open(*server));
    controller = std::make_unique<UController>();
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    ASSERT_TRUE(startAudio(plug));
    ASSERT_TRUE(player.connectFrom("^ToneWright[^:]*:out_1$", player.left));
    setAsioControlPanelRunner(&ControlPanelAnswer::run);
    struct RunnerScope
    {
        ~RunnerScope() { setAsioControlPanelRunner(nullptr); }
    } runnerScope;

    ControlPanelAnswer::size = 512;
    ASSERT_TRUE(AsioSetup::getInstance()->showControlPanel());
    EXPECT_EQ(ControlPanelAnswer::shownFirst, int32(kPeriod));
    EXPECT_EQ(ControlPanelAnswer::choosable, (std::vector<int32>{64, 128, 192, 256, 384, 512, 768, 1024, 2048}));
    EXPECT_EQ(jack_get_buffer_size(player.jack.client), 512u) << "the server was not asked";
    // The player follows the server's new size as it follows any other
    // program's request: without a reset of its driver.
    EXPECT_FALSE(AsioSetup::getInstance()->isResetRequested());
    expectSound(player, "at the size chosen");

    ControlPanelAnswer::size = 0;
    ASSERT_TRUE(AsioSetup::getInstance()->showControlPanel());
    EXPECT_EQ(ControlPanelAnswer::shownFirst, 512);
    quitPlayer();
    player.close();
}

}  // namespace
