// The player as the user runs it on a JACK server: the program of the bundle
// in a process of its own, the server on its dummy driver started by the
// test, and a client of the test's own that is both the MIDI keyboard the
// user chose in the set-up dialog of an earlier run (the stored "MIDI Port"
// and driver) and the ears that record the player's two outputs. A note comes
// back at its pitch and ends after its release, and a held note plays on
// while the server's buffer size changes; on an X server of the test's own,
// the dialog's "Reset MIDI" silences a note whose key is still down. A copy
// of the bundle under another name plays beside it, and so do copies under
// names JACK cannot take as they are. Real instruments play in
// place of the stand-in, the two-output ones on both outputs. A stop signal
// aimed at libjack's threads breaks nothing, and the next one ends the player
// at once. Skips when jackd (or Xvfb, or the instrument) is not here.
#include "X11PlayerSession.h"

#include <jack/jack.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "JackPlayerFixture.h"
#include "RealInstrument.h"
#include "SetupDialogPlaces.h"
#include "SoundMeasures.h"
#include "platform/JackMidiSender.h"
#include "platform/jack/JackClientName.h"
#include "platform/midi/MidiSystem.h"

namespace {

using namespace tw::test;

constexpr unsigned kRate = 48000;
constexpr unsigned kPeriod = 256;

// The fixture on jackd's dummy driver.
template <class Session, unsigned Rate = kRate>
using JackPlayer = tw::test::JackPlayer<Session, JackTestServer, Rate, kPeriod>;

class ToneWrightJackPlayer : public JackPlayer<PlayerProcess>
{
protected:
    // A player a test started beside the fixture's leaves the server first.
    void TearDown() override
    {
        if (other > 0) {
            std::swap(child, other);
            endChild();
            if (ears.jack.client)
                waitFor([&] { return !outputExists(("^" + otherName + ":").c_str()); }, std::chrono::seconds(60));
            std::swap(child, other);
        }
        JackPlayer::TearDown();
    }

    static Lines linesOf(const fs::path& file)
    {
        std::ifstream in(file);
        Lines lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static bool hasLine(const fs::path& file, const std::string& line)
    {
        const Lines lines = linesOf(file);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::string lineStartingWith(const fs::path& file, const std::string& text)
    {
        for (const std::string& line : linesOf(file))
            if (line.rfind(text, 0) == 0)
                return line;
        return "";
    }
    // The full names of the ports joined to one of ours, sorted.
    std::vector<std::string> joinedTo(jack_port_t* port)
    {
        std::vector<std::string> names;
        if (const char** joined = jack_port_get_connections(port)) {
            for (int i = 0; joined[i]; ++i)
                names.emplace_back(joined[i]);
            jack_free(joined);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Two players play the key, the one whose output matches `left` on the
    // left ear, the other on the right: A4 in tune on both.
    void expectBothPlayA4(const char* left, const char* leftWhat, const char* right, const char* rightWhat)
    {
        const auto join = [&](const char* pattern, jack_port_t* port) {
            return waitFor([&] { return jack_port_connected(port) > 0 || ears.connectFrom(pattern, port); });
        };
        ASSERT_TRUE(join(left, ears.left));
        ASSERT_TRUE(join(right, ears.right));
        const Hold heard = holdA4(kRate);
        ASSERT_FALSE(heard.failed);
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? leftWhat : rightWhat);
            EXPECT_GT(heard.rms[side], 0.02);
            EXPECT_NEAR(heard.frequency[side], 440.0, 4.4);
        }
    }
    // The fixture's player and the one beside it quit normally on SIGINT.
    void expectBothQuit(const std::string& otherStandardError)
    {
        ::kill(other, SIGINT);
        ::kill(child, SIGINT);
        EXPECT_EQ(waitForExit(), 0) << standardError();
        std::swap(child, other);
        EXPECT_EQ(waitForExit(), 0) << otherStandardError;
        std::swap(child, other);
    }

    // The clients of two players, once the keys reach a MIDI input of each
    // and two first outputs are there: those that hold these ports, each one
    // the server knows by its name.
    void collectClientsOfBoth(std::set<std::string>& clients, const std::function<std::string()>& errors)
    {
        ASSERT_TRUE(waitFor([&] { return jack_port_connected(ears.keys) == 2; })) << errors();
        std::vector<std::string> ports = joinedTo(ears.keys);
        ASSERT_TRUE(waitFor([&] {
            const char** found = jack_get_ports(ears.jack.client, ":out_1$", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
            const bool two = found && found[0] && found[1] && !found[2];
            if (two)
                ports.insert(ports.end(), {found[0], found[1]});
            if (found)
                jack_free(found);
            return two;
        })) << errors();
        for (const std::string& port : ports) {
            const std::string name = port.substr(0, port.find(':'));
            char* known = jack_get_uuid_for_client_name(ears.jack.client, name.c_str());
            EXPECT_NE(known, nullptr) << "no client is named " << name << " (" << port << ")";
            jack_free(known);
            clients.insert(name);
        }
    }

    // The player started beside the fixture's, and its bundle's name.
    pid_t other = -1;
    std::string otherName;
};

TEST_F(ToneWrightJackPlayer, ANoteFromTheChosenKeysSoundsAtItsPitchAndEndsAfterRelease)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_TRUE(ears.waitForRecorded(ms(200)));
    const size_t on = send(0x90, 69, 100);  // A4, 440 Hz
    // The note is released once the recording shows it sounding for 700 ms,
    // and the test waits for the silence after the release, however late a
    // loaded machine hands the keys on.
    size_t start = 0;
    ASSERT_TRUE(tw::test::waitUntil([&] {
        start = ears.soundFrom(on);
        return start != 0 && ears.recorded.load() >= start + ms(700);
    })) << "the note did not sound, or not for 700 ms\n" << standardError();
    const size_t off = send(0x80, 69, 0);
    size_t silent = 0;
    ASSERT_TRUE(tw::test::waitUntil([&] { return (silent = ears.silenceFrom(off, ms(250))) != 0; }))
        << "the note did not stop after its release";

    // Nothing before the note.
    EXPECT_LT(peak(ears.leftSamples, on - std::min(on, ms(100)), on), 1e-4f);
    // Sound while it is held, on both outputs, at its pitch within 1 %, up
    // to the release.
    const size_t heldFrom = start + ms(150);
    EXPECT_GT(rms(ears.leftSamples, heldFrom, off), 0.02);
    EXPECT_GT(rms(ears.rightSamples, heldFrom, off), 0.02);
    EXPECT_NEAR(frequencyOf(ears.leftSamples, heldFrom, off, kRate), 440.0, 4.4);
    EXPECT_NEAR(frequencyOf(ears.rightSamples, heldFrom, off, kRate), 440.0, 4.4);
    // Silence once the release has ended: the note sounds as long as it is
    // held, so the silence comes from the release.
    EXPECT_GT(rms(ears.leftSamples, off - ms(100), off), 0.02) << "the note stopped before its release";
    EXPECT_GT(silent, off);

    // A normal quit keeps both choices.
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
    EXPECT_NE(settings().find("<string name=\"ASIO Driver\" value=\"" + storedDriver + "\"/>"), std::string::npos)
        << settings();
    EXPECT_NE(settings().find("<string name=\"MIDI Port\" value=\"" + storedPort + "\"/>"), std::string::npos)
        << settings();
}

// The server's buffer size changes under a held note (jack_bufsize, or
// another program that asks the server for another latency): the player
// follows it and the note plays on, silent for at most two blocks of the new
// size, with the stand-in as with a real instrument, and at its pitch.
// The threads of a process, by their ids.
std::vector<pid_t> threadsOf(pid_t process)
{
    std::vector<pid_t> threads;
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(process) + "/task", error))
        threads.push_back(pid_t(std::stol(task.path().filename().string())));
    return threads;
}
// Whether the thread holds both stop signals back (its blocked mask).
bool holdsTheStopSignalsBack(pid_t process, pid_t thread)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0) {
            const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
            const unsigned long long stops = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
            return (blocked & stops) == stops;
        }
    return false;
}
// The threads that wait in a read from a socket: without a display, those of
// libjack that read what the server says.
std::vector<pid_t> threadsReadingASocket(pid_t process)
{
    std::vector<pid_t> readers;
    const std::string folder = "/proc/" + std::to_string(process);
    for (const pid_t thread : threadsOf(process)) {
        std::ifstream in(folder + "/task/" + std::to_string(thread) + "/syscall");
        long number = -1;
        std::string descriptor;
        if (!(in >> number >> descriptor) || number != SYS_read)
            continue;
        std::error_code error;
        const fs::path file = fs::read_symlink(folder + "/fd/" + std::to_string(std::stol(descriptor, nullptr, 16)), error);
        if (!error && file.string().rfind("socket:", 0) == 0)
            readers.push_back(thread);
    }
    return readers;
}

// The kernel hands a signal sent to a process to any of its threads that does
// not hold it back, and the call that thread waits in returns early. Landing
// on a thread of libjack that reads from the server, a stop signal made the
// client take itself for lost; the audio side then opened a client anew,
// which jackd answers only once it has given up on the old one (its client
// time-out: 10 s on the test's server), and the player's end waited for that.
// Now every thread of the player but one of its own holds the stop signals
// back: a stop signal aimed at libjack's threads is not taken there, the note
// plays on, and a stop signal sent to the player ends it within half a second
// (beside the end of a trivial process), with its clients gone.
TEST_F(ToneWrightJackPlayer, AStopSignalAimedAtLibjacksThreadsBreaksNothingAndTheQuitStaysQuick)
{
    storeChoices(false);
    environmentAdded.push_back(withoutLeakCheck());  // the leak scan at the end is the test tree's
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const size_t on = send(0x90, 69, 100);
    ASSERT_TRUE(waitFor([&] { return ears.soundFrom(on) != 0; })) << "A4 did not sound\n" << standardError();

    std::vector<pid_t> readers;
    ASSERT_TRUE(waitFor([&] { return !(readers = threadsReadingASocket(child)).empty(); }))
        << "no thread of the player reads from the server";
    const std::vector<pid_t> threads = threadsOf(child);
    const auto takers = std::count_if(threads.begin(), threads.end(),
                                      [&](pid_t thread) { return !holdsTheStopSignalsBack(child, thread); });
    EXPECT_EQ(takers, 1) << "of " << threads.size() << " threads";

    for (const pid_t reader : readers)
        ::syscall(SYS_tgkill, child, reader, SIGINT);
    // Played on for a third of a second after the signals, without a gap of
    // a tenth of a second.
    const size_t aimed = ears.recorded.load();
    ASSERT_TRUE(ears.waitForRecorded(aimed + ms(333)));
    EXPECT_EQ(ears.silenceFrom(aimed, ms(100)), 0u) << "the note stopped\n" << standardError();
    ASSERT_TRUE(running()) << standardError();

    int status = -1;
    const auto took = endWith(child, SIGINT, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "wait status " << status << " " << took.count() / 1000 << " ms after the signal\n"
        << standardError();
    child = -1;
    const auto control = endOfATrivialChild(SIGINT);
    EXPECT_LE(took, std::chrono::milliseconds(500) + control)
        << "ended " << took.count() / 1000 << " ms after the signal (a trivial child's end: "
        << control.count() / 1000.0 << " ms)\n"
        << standardError();
    EXPECT_TRUE(waitFor([&] { return !outputExists("^ToneWright"); })) << "the player's clients stayed";
    EXPECT_NE(settings().find("<string name=\"ASIO Driver\" value=\"" + storedDriver + "\"/>"), std::string::npos)
        << settings();
}

TEST_F(ToneWrightJackPlayer, AHeldNotePlaysOnThroughChangesOfTheServersBufferSize)
{
    struct Case
    {
        const char* what;
        const RealInstrument* instrument;  // null: the stand-in
    };
    const Case cases[] = {{"the stand-in", nullptr}, {"amsynth", &kAmsynth}};
    storeChoices(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.instrument) {
            if (const std::string why = realInstrumentMissing(*c.instrument); !why.empty()) {
                std::printf("%s: not played, %s\n", c.what, why.c_str());
                continue;
            }
            makeContents(Instrument::None);
            fs::copy_file(c.instrument->path, root / "Contents" / "plugin.vst");
            environmentAdded.push_back(withoutLeakCheck());
        }
        ASSERT_NO_FATAL_FAILURE(startPlaying());
        ASSERT_TRUE(ears.waitForRecorded(ms(200)));
        const size_t on = send(0x90, 69, 100);
        size_t start = 0;
        ASSERT_TRUE(tw::test::waitUntil([&] {
            start = ears.soundFrom(on);
            return start != 0 && ears.recorded.load() >= start + ms(300);
        })) << "the note did not sound";
        // The size is changed from this process, as jack_bufsize does it,
        // and back; half a second of the recording after each change is
        // looked at.
        for (const jack_nframes_t frames : {512u, 256u}) {
            SCOPED_TRACE(frames);
            const size_t changed = ears.recorded.load();
            ASSERT_EQ(jack_set_buffer_size(ears.jack.client, frames), 0);
            ASSERT_TRUE(ears.waitForRecorded(changed + ms(500)));
            const size_t end = changed + ms(500);
            EXPECT_LE(longestSilence(ears.leftSamples, ears.rightSamples, changed, end), size_t(2 * frames));
            EXPECT_GT(rms(ears.leftSamples, end - ms(200), end), 0.005) << "the note stopped";
            if (!c.instrument)
                EXPECT_NEAR(frequencyOf(ears.leftSamples, end - ms(200), end, kRate), 440.0, 4.4);
        }
        send(0x80, 69, 0);
        ::kill(child, SIGINT);
        ASSERT_EQ(waitForExit(), 0) << standardError();
        ASSERT_TRUE(waitFor([&] { return !outputExists("^ToneWright"); })) << "the player's clients stayed";
    }
}

// With the null device chosen, the player's audio client on the server that
// runs has no ports: a patchbay shows none that could not be joined. Its
// MIDI client is there as ever (MIDI goes through JACK whatever the driver).
TEST_F(ToneWrightJackPlayer, WithTheNullDeviceChosenItsAudioClientHasNoPortsOnTheServer)
{
    storeChoices(false, "Null Output");
    start();
    ASSERT_TRUE(waitForTrace("audio started")) << standardError();
    ASSERT_TRUE(waitFor([&] { return jack_port_connected(ears.keys) > 0; }))
        << "the player's MIDI input did not join the stored keys\n" << standardError();
    const auto audioClientThere = [&] {
        char* uuid = jack_get_uuid_for_client_name(ears.jack.client, "ToneWright");
        if (uuid)
            jack_free(uuid);
        return uuid != nullptr;
    };
    ASSERT_TRUE(waitFor(audioClientThere)) << "the player has no audio client on the server\n" << standardError();
    const char** ports = jack_get_ports(ears.jack.client, "^ToneWright:", nullptr, 0);
    EXPECT_TRUE(ports == nullptr || ports[0] == nullptr) << "the audio client has " << ports[0];
    if (ports)
        jack_free(ports);
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
    EXPECT_NE(settings().find("<string name=\"ASIO Driver\" value=\"Null Output\"/>"), std::string::npos)
        << settings();
}

// The server starts after the player.
class ToneWrightJackPlayerLateServer : public JackPlayer<PlayerProcess>
{
protected:
    bool startsServerFirst() const override { return false; }
};

TEST_F(ToneWrightJackPlayerLateServer, AServerStartedAfterThePlayerIsJoinedWithNothingOrItsDriverStored)
{
    playOnAServerThatComesLater(Holes::FailWhenEvery);
}

// A server whose card has no playback ports of its own when the player
// starts on it; a bridge to another card registers its playback ports a
// moment later (the ears, here). The player joins its outputs to them by
// itself and A4 sounds through them.
TEST_F(ToneWrightJackPlayerLateServer, JoinsPhysicalOutputsThatABridgeRegistersAfterItStartedAndPlaysThroughThem)
{
    server.driverArguments = {"-P", "0"};
    if (const std::string why = server.start(std::chrono::seconds(30)); !why.empty())
        GTEST_SKIP() << why;
    server.makeDefault();
    storeChoices(false);
    start();
    ASSERT_TRUE(waitForTrace("audio started")) << standardError();
    ASSERT_TRUE(ears.open(server, kKeysClient, JackKeysAndEars::Ears::PhysicalPlayback));
    const auto joinedToTheBridge = [&] {
        return outputJoined("^ToneWright[^:]*:out_1$", "tw-keys:left") &&
               outputJoined("^ToneWright[^:]*:out_2$", "tw-keys:right");
    };
    ASSERT_TRUE(waitFor(joinedToTheBridge)) << "the player's outputs stayed off the bridge's ports\n"
                                            << standardError();
    ASSERT_TRUE(waitFor([&] { return jack_port_connected(ears.keys) > 0; }))
        << "the player's MIDI input did not join the stored keys\n" << standardError();
    ears.rewind();
    expectCleanA4(kRate, "through the bridge's playback ports");
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
}

// Another client changes the server's size while a note is held, as
// jack_bufsize does: the player follows each without a hole beyond one block
// of the new size, and holds no cycle of the server back.
TEST_F(ToneWrightJackPlayer, AHeldNotePlaysOnThroughSizeChangesWithoutHoldingTheServer)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    expectA4HeldThrough(toSizes({512, 128, 1024, 256}, [&](unsigned frames) {
        return jack_set_buffer_size(ears.jack.client, frames) == 0;
    }));
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
}

// The check of a note held through size changes, on stand-ins for the
// player: the server's own pause at a new size passes; a player that holds
// its cycle for 100 ms at a new size holds the ears behind it (not the
// baseline) and fails, and so does one whose buffer-size callback takes
// 100 ms, which holds every client: jackd waits for each one's answer.
TEST_F(ToneWrightJackPlayer, TheHeldNoteCheckPassesTheServersOwnPauseAndFailsAPlayerThatHoldsTheServer)
{
    using Fault = JackStandInPlayer::Fault;
    expectTheHeldNoteCheckToJudgeStandIns(
        {{Fault::None, ""}, {Fault::HoldsItsCycleAtANewSize, "the player held what follows it"},
         {Fault::HoldsItsSizeCallback, "the server held every client"}},
        [&] {
            return toSizes({512, 128, 1024, 256},
                           [&](unsigned frames) { return jack_set_buffer_size(ears.jack.client, frames) == 0; });
        });
}

// A copy of the bundle with a CFBundleName of its own is a program of its
// own: started while the first bundle's player runs, it does not hand over
// but plays beside it on the same server, each player with JACK clients
// under its bundle's name, the stored keys reaching both, each heard on its
// own output, each reading and keeping its own settings folder. A start
// under the name of a player that runs still hands over to it.
TEST_F(ToneWrightJackPlayer, ABundleCopiedUnderAnotherNamePlaysBesideTheFirstWithSettingsOfItsOwn)
{
    otherName = "Organ";
    ASSERT_NO_FATAL_FAILURE(makeBundle(otherName));
    storeChoices(false);
    // The copy chose the same keys and server, and a tempo of its own.
    std::string stored = settings();
    const size_t end = stored.find("</list>");
    ASSERT_NE(end, std::string::npos) << stored;
    stored.insert(end, "<item><string name=\"Group\" value=\"Tonewright\"/><member name=\"Values\">"
                       "<int name=\"Tempo\" value=\"90\"/><int name=\"SigNumerator\" value=\"3\"/>"
                       "<int name=\"SigDenominator\" value=\"8\"/></member></item>");
    fs::create_directories(settingsFolderOf(otherName));
    writeFile(settingsFolderOf(otherName) / "Defaults.xml", stored);

    // The copy's player runs first, with a trace and standard error of its own.
    const fs::path otherTrace = root / "organ-trace";
    const fs::path otherErrors = root / "organ-stderr";
    const Lines otherBundle = {"TONEWRIGHT_CONTENTS_DIR=" + contentsOf(otherName).string(),
                               "TONEWRIGHT_TRACE=" + otherTrace.string()};
    start(otherBundle);
    ASSERT_TRUE(waitFor([&] { return hasLine(otherTrace, "running"); })) << standardError();
    fs::rename(root / "stderr", otherErrors);
    std::swap(child, other);
    const auto otherStandardError = [&] { return readFile(otherErrors); };

    // A second start of the copy finds it running and hands over.
    const fs::path againTrace = root / "organ-again-trace";
    start({otherBundle[0], "TONEWRIGHT_TRACE=" + againTrace.string()});
    ASSERT_EQ(waitForExit(), 0) << standardError();
    EXPECT_NE(standardError().find("tonewright: Organ Standalone runs already; it took this start's documents over\n"),
              std::string::npos)
        << standardError();
    EXPECT_FALSE(hasLine(againTrace, "startup"));

    // The first bundle's player starts beside it.
    start();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    EXPECT_EQ(standardError().find("runs already"), std::string::npos) << standardError();
    EXPECT_EQ(tracedStartingWith("time info"), "time info 120 4/4");
    EXPECT_EQ(lineStartingWith(otherTrace, "time info"), "time info 90 3/8");

    // Each has clients of its own, named after its bundle; the keys reach
    // the MIDI input of both.
    ASSERT_TRUE(waitFor([&] { return outputExists("^ToneWright:out_1$") && outputExists("^Organ:out_1$"); }))
        << standardError() << otherStandardError();
    ASSERT_TRUE(waitFor([&] { return jack_port_connected(ears.keys) == 2; }))
        << "the stored keys did not reach both players\n" << standardError() << otherStandardError();
    const std::vector<std::string> inputs = joinedTo(ears.keys);
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].rfind("Organ Standalone:", 0), 0u) << inputs[0];
    EXPECT_EQ(inputs[1].rfind("ToneWright Standalone:", 0), 0u) << inputs[1];

    // Each plays the key: the first on the left ear, the copy on the right.
    ASSERT_NO_FATAL_FAILURE(expectBothPlayA4("^ToneWright:out_1$", "the first bundle", "^Organ:out_1$", "the copy"));

    // Each quits normally and keeps its settings in its own folder.
    expectBothQuit(otherStandardError());
    EXPECT_TRUE(hasLine(otherTrace, "settings saved"));
    const std::string kept = readFile(settingsFolderOf(otherName) / "Defaults.xml");
    EXPECT_NE(kept.find("<int name=\"Tempo\" value=\"90\"/>"), std::string::npos) << kept;
    EXPECT_NE(kept.find("<string name=\"MIDI Port\" value=\"" + storedPort + "\"/>"), std::string::npos) << kept;
    EXPECT_EQ(settings().find("<int name=\"Tempo\" value=\"90\"/>"), std::string::npos) << settings();
}

// A bundle whose CFBundleName JACK cannot take as it is still plays with
// JACK clients of its own: one named with a ':' (a patchbay reads a port's
// client from the text before its first ':') and one longer than a client's
// name can be, side by side. Each has an audio client and a MIDI client
// under names that say whose ports they hold, apart from each other and
// from the other bundle's; the stored keys reach both players, and each
// plays A4.
TEST_F(ToneWrightJackPlayer, BundlesNamedWithAColonOrLongerThanJackTakesPlayWithClientsOfTheirOwn)
{
    const std::string colon = "Organ: Swell";
    const std::string tooLong = "Organ of the Upper Church, Swell Division With Principal and Flute Stops";
    ASSERT_GE(tooLong.size(), size_t(jack_client_name_size()));
    storeChoices(false);
    for (const std::string& name : {colon, tooLong}) {
        ASSERT_NO_FATAL_FAILURE(makeBundle(name));
        fs::create_directories(settingsFolderOf(name));
        fs::copy_file(settingsFile(), settingsFolderOf(name) / "Defaults.xml");
    }
    const fs::path colonTrace = root / "colon-trace";
    const fs::path colonErrors = root / "colon-stderr";
    start({"TONEWRIGHT_CONTENTS_DIR=" + contentsOf(colon).string(), "TONEWRIGHT_TRACE=" + colonTrace.string()});
    ASSERT_TRUE(waitFor([&] { return hasLine(colonTrace, "running"); })) << standardError();
    fs::rename(root / "stderr", colonErrors);
    std::swap(child, other);
    otherName = "Organ_ Swell";
    const auto errors = [&] { return standardError() + readFile(colonErrors); };
    start({"TONEWRIGHT_CONTENTS_DIR=" + contentsOf(tooLong).string()});
    ASSERT_TRUE(waitForTrace("running")) << errors();

    // Four clients, each the server's own, named after their bundle.
    std::set<std::string> clients;
    ASSERT_NO_FATAL_FAILURE(collectClientsOfBoth(clients, errors));
    for (const std::string& name : clients)
        EXPECT_TRUE(name.rfind("Organ_ Swell", 0) == 0 || name.rfind(tooLong.substr(0, 40), 0) == 0) << name;
    EXPECT_EQ(clients.size(), 4u);
    EXPECT_TRUE(clients.contains("Organ_ Swell") && clients.contains("Organ_ Swell Standalone"));

    // Each plays the key: the colon's on the left ear, the long one's on the right.
    ASSERT_NO_FATAL_FAILURE(
        expectBothPlayA4("^Organ_ Swell:out_1$", "the name with a colon", "^Organ of[^:]*:out_1$", "the long name"));
    expectBothQuit(readFile(colonErrors));
}

// A server that refuses the player's client (as jackd refuses a name it
// cannot make unique) is no server that is missing: standard error says
// which server refused which client, and the player plays on another
// driver.
TEST_F(ToneWrightJackPlayer, AServerThatRefusesTheClientIsSaidToHaveRefusedItRatherThanToBeMissing)
{
    start({"LD_PRELOAD=" TW_JACK_REFUSALS, "TW_TEST_REFUSED_JACK_CLIENT=ToneWright"});
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    const std::string errors = standardError();
    EXPECT_NE(errors.find("Audio: the JACK server \"" + server.name() +
                          "\" refused the client \"ToneWright\" (status 0x21); playing "),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("no JACK server"), std::string::npos) << errors;
}

// Where the one-instance channel cannot be made (the runtime folder is a
// file), each start says so on standard error and plays, and the second
// player has JACK clients of its own beside the first's: jackd numbers a
// taken name ("-01"), and the MIDI client's name (the bundle's and
// " Standalone", 66 characters here) is cut where jackd can still number it.
TEST_F(ToneWrightJackPlayer, WithoutAOneInstanceChannelASecondPlayerSaysSoAndHasClientsOfItsOwn)
{
    const std::string name = "Organ of the Upper Church, Swell Division with Its Oboe";
    ASSERT_EQ(name.size(), 55u);
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(makeBundle(name));
    fs::create_directories(settingsFolderOf(name));
    fs::copy_file(settingsFile(), settingsFolderOf(name) / "Defaults.xml");
    const fs::path file = root / "runtime";
    writeFile(file, "");
    const Lines bundle = {"TONEWRIGHT_CONTENTS_DIR=" + contentsOf(name).string(), "XDG_RUNTIME_DIR=" + file.string()};
    const std::string said = "tonewright: no one-instance channel (the folder \"" +
                             (file / "tonewright-instances").string() +
                             "\" cannot be made: Not a directory): a second start runs beside this one\n";

    const fs::path firstTrace = root / "first-trace";
    const fs::path firstErrors = root / "first-stderr";
    start({bundle[0], bundle[1], "TONEWRIGHT_TRACE=" + firstTrace.string()});
    ASSERT_TRUE(waitFor([&] { return hasLine(firstTrace, "running"); })) << standardError();
    fs::rename(root / "stderr", firstErrors);
    std::swap(child, other);
    otherName = name;
    const auto errors = [&] { return standardError() + readFile(firstErrors); };
    start(bundle);
    ASSERT_TRUE(waitForTrace("running")) << errors();
    EXPECT_NE(readFile(firstErrors).find(said), std::string::npos) << readFile(firstErrors);
    EXPECT_NE(standardError().find(said), std::string::npos) << standardError();

    std::set<std::string> clients;
    ASSERT_NO_FATAL_FAILURE(collectClientsOfBoth(clients, errors));
    const std::string midi = tw::platform::jackClientName(name + " Standalone");
    EXPECT_EQ(clients, (std::set<std::string>{name, name + "-01", midi, midi + "-01"}));
    expectBothQuit(readFile(firstErrors));
}

// The user chooses sizes in the set-up dialog's control panel while a note
// is held: the player asks the server, as jack_bufsize does, and follows the
// size as it follows another program's, without a hole beyond one block of
// the new size and without holding the server's cycles back.
class ToneWrightJackPlayerPanel : public JackPlayer<WithSetupDialog<X11PlayerSession>>
{
};

TEST_F(ToneWrightJackPlayerPanel, AHeldNotePlaysOnThroughSizesChosenInTheControlPanelWithoutHoldingTheServer)
{
    storeChoices(true);  // a first start: the preferences open by themselves
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const Window dialog = waitForWindow(kDialogTitle);
    ASSERT_NE(dialog, 0u) << standardError();
    ASSERT_TRUE(waitForDrawn(dialog));
    expectA4HeldThrough(
        toSizes({512, 128, 1024, 256}, [&](unsigned frames) { return chooseInTheControlPanel(dialog, int(frames)); }));
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
}

// The server's size changes while the player runs: at each, A4 plays in
// tune and without holes, as under PipeWire.
class ToneWrightJackPlayerSizes : public JackPlayer<PlayerProcess>
{
};

TEST_F(ToneWrightJackPlayerSizes, A4IsCleanAndInTuneAtEveryBufferSize)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    for (const jack_nframes_t frames : {64u, 128u, 256u, 1024u}) {
        ASSERT_EQ(jack_set_buffer_size(ears.jack.client, frames), 0);
        ASSERT_TRUE(waitFor([&] { return jack_get_buffer_size(ears.jack.client) == frames; }));
        expectCleanA4(kRate, ("at " + std::to_string(frames) + " frames").c_str());
    }
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
}

// The server goes and comes back: the player's outputs are joined to the
// physical outputs again, as it joined them at its start.
TEST_F(ToneWrightJackPlayer, JoinsItsOutputsToThePhysicalOutputsAgainWhenTheServerComesBack)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const auto joinedToPlayback = [&] {
        return outputJoined("^ToneWright[^:]*:out_1$", "system:playback_1") &&
               outputJoined("^ToneWright[^:]*:out_2$", "system:playback_2");
    };
    ASSERT_TRUE(waitFor(joinedToPlayback)) << "the player did not join the physical outputs at its start";
    // The keys of the server that goes are forgotten, not closed, once this
    // process's libjack knows the server went.
    server.stop();
    ASSERT_TRUE(ears.awaitShutdown());
    ears.abandon();
    ASSERT_EQ(server.start(), "");
    ASSERT_TRUE(waitFor([&] { return ears.open(server, kKeysClient); }));
    EXPECT_TRUE(waitFor(joinedToPlayback, std::chrono::seconds(60))) << standardError();
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
}

class ToneWrightJackPlayerX11 : public JackPlayer<X11PlayerSession>
{
};

TEST_F(ToneWrightJackPlayerX11, AFirstStartWithoutDisplayOrServerLeavesTheNextStartItsDialogAndTheServer)
{
    // The first start finds neither a display nor the server: it plays to
    // the null device, which nobody chose, and nobody sees a dialog.
    ASSERT_EQ(runAndStop(SIGINT, {"DISPLAY=", "JACK_DEFAULT_SERVER=tw-no-server-here"}), 0) << standardError();
    if (standardError().find("playing to \"Null Output\"") == std::string::npos)
        GTEST_SKIP() << "a sound card played the first start: " << standardError();
    EXPECT_TRUE(traced("first start waits for a display"));
    EXPECT_EQ(settings().find("ASIO Driver"), std::string::npos) << settings();
    EXPECT_EQ(settings().find("First Start"), std::string::npos) << settings();

    // The next start has both: the first start's dialog shows, and the
    // player plays through the server.
    start();
    EXPECT_NE(waitForWindow("Preferences"), 0u) << standardError();
    EXPECT_TRUE(waitFor([&] { return outputExists("^ToneWright[^:]*:out_1$"); })) << standardError();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
    EXPECT_NE(settings().find("<string name=\"ASIO Driver\" value=\"JACK " + server.name() + "\"/>"),
              std::string::npos)
        << settings();
    EXPECT_NE(settings().find("<int name=\"First Start\" value=\"1\"/>"), std::string::npos) << settings();
}

TEST_F(ToneWrightJackPlayer, AfterDamagedSettingsLostTheChosenKeysItListensToEveryInputAndJackShowsWhatItHears)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
    // Cut short where the MIDI port's group is lost: no input is chosen any
    // more, and without a display nobody can choose one, so the player
    // listens to every source.
    const std::string full = settings();
    const size_t midi = full.find("<string name=\"Group\" value=\"ToneWrightMidi\"/>");
    ASSERT_NE(midi, std::string::npos) << full;
    writeFile(settingsFile(), full.substr(0, midi));
    start();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    ASSERT_NE(standardError().find("did not read whole"), std::string::npos) << standardError();
    EXPECT_NE(standardError().find("MIDI: no input chosen and no display to choose one; listening to \"All MIDI "
                                   "Inputs\""),
              std::string::npos)
        << standardError();
    // What JACK shows is what the player has: the keys joined, and heard.
    ASSERT_NO_FATAL_FAILURE(joinThePlayer());
    expectCleanA4(kRate, "from every input");
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
    // Every input, taken for want of a choice, is stored as none.
    EXPECT_NE(settings().find("<string name=\"MIDI Port\" value=\"\"/>"), std::string::npos) << settings();
}

TEST_F(ToneWrightJackPlayerX11, ResetMidiInTheSetUpDialogSilencesAHeldNote)
{
    storeChoices(true);  // a first start: the preferences open by themselves
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const Window dialog = waitForWindow("Preferences");
    ASSERT_NE(dialog, 0u) << standardError();
    ASSERT_TRUE(waitForDrawn(dialog));

    // The key goes down and stays down: the note sounds on.
    const size_t on = send(0x90, 69, 100);
    ASSERT_TRUE(ears.waitForRecorded(on + ms(1000)));
    EXPECT_GT(rms(ears.leftSamples, on + ms(700), on + ms(1000)), 0.02) << "the held note does not sound";

    // "Reset MIDI" sits at the bottom left of the dialog's MIDI group, above
    // the tempo group and the Close button: something is drawn there.
    const int bottom = geometry(dialog).height;
    ASSERT_GT(grab(dialog).colours(8, bottom - 100, 85, bottom - 78), 1u) << "no button where the layout puts it";
    const size_t pressed = ears.recorded.load();
    click(dialog, 45, bottom - 89);
    const auto silentAtTheEnd = [&] {
        const size_t recorded = ears.recorded.load();
        return recorded >= pressed + ms(300) && peak(ears.leftSamples, recorded - ms(300), recorded) < 1e-4f &&
               peak(ears.rightSamples, recorded - ms(300), recorded) < 1e-4f;
    };
    EXPECT_TRUE(waitFor(silentAtTheEnd, std::chrono::seconds(20))) << "the held note sounds on after Reset MIDI";
    // It still sounded when the button was pressed.
    EXPECT_GT(rms(ears.leftSamples, pressed - ms(300), pressed), 0.02);
}

// The keyboard chosen in an earlier run is missing when the player starts.
// The user opens Preferences over the editor (Ctrl+F1) and then starts the
// keyboard's program, which makes its port before it runs, as programs do:
// the player joins it, and the open dialog's MIDI Input pop-up says so
// without being opened again, as the dialog opened anew shows it.
TEST_F(ToneWrightJackPlayerX11, TheMidiInputPopUpShowsAStoredKeyboardThatStartsWhileTheDialogIsOpen)
{
    const char* const keyboard = "tw-late-keys";
    const std::string source = std::to_string(tw::platform::midiUniqueIdForName(std::string(keyboard) + ":out"));
    fs::create_directories(settingsFolder());
    writeFile(settingsFile(), "<Defaults><list name=\"Entries\" type=\"list\">"
                              "<item><string name=\"Group\" value=\"ToneWrightAudio\"/><member name=\"Values\">"
                              "<string name=\"ASIO Driver\" value=\"JACK " + server.name() + "\"/></member></item>"
                              "<item><string name=\"Group\" value=\"ToneWrightMidi\"/><member name=\"Values\">"
                              "<string name=\"MIDI Port\" value=\"" + source + "\"/></member></item>"
                              "<item><string name=\"Group\" value=\"ToneWright\"/><member name=\"Values\">"
                              "<int name=\"First Start\" value=\"1\"/></member></item></list></Defaults>");
    makeContents(Instrument::TestInstrument);
    start();
    ASSERT_TRUE(waitForTrace("running")) << standardError();
    const Window editor = waitForStripWindow();
    ASSERT_NE(editor, 0u) << standardError();
    const auto openPreferences = [&] {
        const Box box = geometry(editor);
        moveTo(editor, box.width / 2, box.height / 2);
        pressKey(XK_F1, ControlMask);
        const Window dialog = waitForWindow("Preferences");
        EXPECT_NE(dialog, 0u) << standardError();
        EXPECT_TRUE(waitUntil([&] { return grab(dialog).colours() > 8; })) << standardError();
        return dialog;
    };
    // The row of the dialog that holds the pop-up (its layout puts it there).
    const auto midiInputRow = [&](Window dialog) {
        return grab(dialog, {0, menuStripHeight(dialog) + 211 - 9, geometry(dialog).width, 18});
    };
    Window dialog = openPreferences();
    ASSERT_NE(dialog, 0u);
    const Image notConnected = midiInputRow(dialog);

    JackMidiSender keys;
    ASSERT_TRUE(keys.prepare(server, keyboard));
    ASSERT_TRUE(keys.start());
    ASSERT_TRUE(waitFor([&] { return jack_port_connected(keys.out) > 0; }))
        << "the player did not join the stored keyboard\n" << standardError();
    Image shown;
    EXPECT_TRUE(waitUntil([&] { return (shown = midiInputRow(dialog)) != notConnected; }))
        << "the pop-up shows what it showed before the keyboard came";

    // Opened anew, the dialog shows the keyboard as the open one did.
    clickContent(dialog, 258, 311);  // Close
    ASSERT_TRUE(waitForWindowGone(dialog)) << standardError();
    dialog = openPreferences();
    ASSERT_NE(dialog, 0u);
    EXPECT_TRUE(waitUntil([&] { return midiInputRow(dialog) == shown; }));
    EXPECT_NE(midiInputRow(dialog), notConnected);
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
}

// ---- a real instrument -------------------------------------------------------------------------

// The real instrument takes its rate from the host's answer while it opens.
// The player with the real instrument in place of the stand-in, as the README
// tells the user to put it there: the shared object itself, named
// "plugin.vst", copied into the test's own Contents folder.
template <class Session, unsigned Rate>
class RealInstrumentJack : public JackPlayer<Session, Rate>
{
protected:
    // The instrument put in.
    virtual const RealInstrument& instrument() const { return kNekobi; }

    void SetUp() override
    {
        if (const std::string why = realInstrumentMissing(instrument()); !why.empty())
            GTEST_SKIP() << why;
        JackPlayer<Session, Rate>::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        this->makeContents(PlayerProcess::Instrument::None);
        fs::copy_file(instrument().path, this->root / "Contents" / "plugin.vst");
        this->environmentAdded.push_back(withoutLeakCheck());
    }
    size_t samples(double milliseconds) const { return size_t(milliseconds * Rate / 1000.0); }

    // A4 held for 700 ms sounds at 440 Hz within 1 % (the instrument has one
    // output: the first).
    void expectA4()
    {
        ASSERT_TRUE(this->ears.waitForRecorded(samples(200)));
        const size_t on = this->send(0x90, 69, 100);
        ASSERT_TRUE(this->ears.waitForRecorded(on + samples(700)));
        const size_t off = this->send(0x80, 69, 0);
        const size_t heldFrom = on + samples(100);
        EXPECT_GT(rms(this->ears.leftSamples, heldFrom, off), 0.005) << this->standardError();
        EXPECT_NEAR(frequencyOf(this->ears.leftSamples, heldFrom, off, Rate), 440.0, 4.4);
    }
    // SIGINT ends it with status 0, the choices saved.
    void expectCleanEnd()
    {
        ::kill(this->child, SIGINT);
        ASSERT_EQ(this->waitForExit(), 0) << this->standardError();
        const std::string written = this->settings();
        EXPECT_NE(written.find("<string name=\"ASIO Driver\" value=\"" + this->storedDriver + "\"/>"),
                  std::string::npos)
            << written;
        EXPECT_NE(written.find("<string name=\"MIDI Port\" value=\"" + this->storedPort + "\"/>"),
                  std::string::npos)
            << written;
    }
    // Without a display: no editor asked for, and it says so once.
    void expectNoEditor()
    {
        EXPECT_TRUE(this->traced("editor not opened (no display)"));
        EXPECT_FALSE(this->traced("editor open"));
        const std::string errors = this->standardError();
        const std::string said = "running without windows";
        const size_t at = errors.find(said);
        EXPECT_NE(at, std::string::npos) << errors;
        EXPECT_EQ(errors.find(said, at + 1), std::string::npos) << errors;
    }
};

class RealInstrumentJackPlayer : public RealInstrumentJack<PlayerProcess, 48000>
{
};

TEST_F(RealInstrumentJackPlayer, WithoutADisplayItPlaysAtTheServersRateAndEndsCleanly)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    expectNoEditor();
    ASSERT_NO_FATAL_FAILURE(expectA4());
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
}

class RealInstrumentJackPlayerAt44100 : public RealInstrumentJack<PlayerProcess, 44100>
{
};

TEST_F(RealInstrumentJackPlayerAt44100, PlaysAtTheServersRate)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_NO_FATAL_FAILURE(expectA4());
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
}

class RealInstrumentJackPlayerX11 : public RealInstrumentJack<X11PlayerSession, 48000>
{
};

TEST_F(RealInstrumentJackPlayerX11, OnADisplayItOpensTheInstrumentsEditorAndPlaysAtTheServersRate)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    EXPECT_TRUE(traced("editor open"));
    // The editor window takes the instrument's product name; the instrument
    // made a window of its own inside it.
    const Window editor = waitForWindow("Nekobi");
    ASSERT_NE(editor, 0u) << standardError();
    EXPECT_TRUE(waitUntil([&] {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(client, editor, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        return count > 0;
    })) << "no window of the instrument's in the editor window";
    EXPECT_EQ(standardError().find("running without windows"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(expectA4());
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
}

// Instruments with two outputs that mark neither as stereo: on a start with
// no routing stored they play left and right, as they mean to.
class StereoInstrumentJackPlayer : public RealInstrumentJack<PlayerProcess, kRate>,
                                   public ::testing::WithParamInterface<RealInstrument>
{
protected:
    const RealInstrument& instrument() const override { return GetParam(); }
};

TEST_P(StereoInstrumentJackPlayer, ANoteSoundsOnBothOutputsWithNoRoutingStored)
{
    storeChoices(false);  // the driver and the keys; no routing
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_TRUE(ears.waitForRecorded(samples(200)));
    // Held until the recording shows it sounding for 700 ms, however late a
    // loaded machine hands the key on. A key the instrument takes before it
    // is ready to sound may be lost: when a second of the recording passes
    // without sound, the key is let go and pressed again, as a player would.
    size_t start = 0;
    for (int press = 0; press < 5 && start == 0; ++press) {
        if (press > 0)
            send(0x80, 69, 0);
        const size_t on = send(0x90, 69, 100);
        ASSERT_TRUE(waitUntil([&] {
            start = ears.soundFrom(on);
            return start != 0 || ears.recorded.load() >= on + samples(1000);
        })) << "the server's cycles stopped\n" << standardError();
    }
    ASSERT_NE(start, 0u) << "the note did not sound\n" << standardError();
    ASSERT_TRUE(ears.waitForRecorded(start + samples(700))) << standardError();
    const size_t off = send(0x80, 69, 0);
    const size_t heldFrom = start + samples(150);
    ASSERT_GT(off, heldFrom);
    EXPECT_GT(rms(ears.leftSamples, heldFrom, off), 0.005) << standardError();
    EXPECT_GT(rms(ears.rightSamples, heldFrom, off), 0.005) << "the right output is silent";
    EXPECT_NEAR(frequencyOf(ears.leftSamples, heldFrom, off, kRate), 440.0, 4.4);
    EXPECT_NEAR(frequencyOf(ears.rightSamples, heldFrom, off, kRate), 440.0, 4.4);

    // The routing the run leaves for the driver: the first output on the
    // first channel, the second on the second.
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
    const std::string written = settings();
    const std::string group = "<string name=\"Group\" value=\"VstPlugRouting\\plugin\\" + storedDriver + "\"/>";
    const size_t at = written.find(group);
    ASSERT_NE(at, std::string::npos) << written;
    const std::string entries = written.substr(at, written.find("</item>", at) - at);
    EXPECT_NE(entries.find("<int name=\"Port0\" value=\"0\"/>"), std::string::npos) << entries;
    EXPECT_NE(entries.find("<int name=\"Port1\" value=\"1\"/>"), std::string::npos) << entries;
}

INSTANTIATE_TEST_SUITE_P(Instruments, StereoInstrumentJackPlayer, ::testing::Values(kAmsynth, kZynAddSubFX),
                         [](const ::testing::TestParamInfo<RealInstrument>& param) {
                             return fs::path(param.param.path).stem().string();
                         });

}  // namespace

