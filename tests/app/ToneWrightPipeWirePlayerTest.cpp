// The player on PipeWire's JACK, as on jackd (JackPlayerFixture.h): a graph
// of the test's own with a null sink (PipeWireTestServer), the player of the
// bundle and the test's keys and ears as JACK clients of it, all with
// PipeWire's libjack. The keys come and go (PipeWire's libjack then calls the
// player's shutdown callback now and then, for a connection the player made
// to a port that was leaving), the graph's quantum and rate change, and the
// graph stops and comes back: the player keeps one client for its audio and
// one for its MIDI, plays A4 in tune at every quantum (and tells of the
// blocks the graph dropped; see expectCleanA4), follows the rate, joins the
// sink again and ends cleanly, within half a second of a stop signal.
// Skips when PipeWire cannot run here.
#include <gtest/gtest-spi.h>
#include <jack/jack.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "X11PlayerSession.h"

#include "JackPlayerFixture.h"
#include "JackStandInPlayer.h"
#include "SetupDialogPlaces.h"
#include "SoundMeasures.h"
#include "platform/JackTestClient.h"
#include "platform/PipeWireTestServer.h"

namespace {

using namespace tw::test;

constexpr unsigned kRate = 48000;

class ToneWrightPipeWirePlayer : public JackPlayer<PlayerProcess, PipeWireTestServer, kRate, 1024>
{
protected:
    void SetUp() override
    {
        JackPlayer::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        watcher = server.openClient("tw-watch");
        ASSERT_NE(watcher, nullptr);
    }
    void TearDown() override
    {
        if (watcher)
            jack_client_close(watcher);
        JackPlayer::TearDown();
    }

    // The ports the graph lists by that pattern: one per client of the
    // player that has such a port.
    int portsNamed(const char* portPattern) { return PipeWireTestServer::portCount(watcher, portPattern); }

    // The keys (and ears) leave the graph and come back, as a keyboard
    // unplugged and plugged in again, a few times; each time the player
    // joins its MIDI input to them again and the ears to its outputs.
    // PipeWire's libjack fails to open a client when an object of the graph
    // it hears of while it opens goes away meanwhile (here the input port
    // the player gives up as the keys leave): the keys are opened again
    // then.
    void keysComeAndGo(int times)
    {
        for (int i = 0; i < times; ++i) {
            ears.close();
            ASSERT_TRUE(waitFor([&] { return portsNamed("^tw-keys:") == 0; }));
            ASSERT_TRUE(waitFor([&] { return ears.open(server, kKeysClient); }));
            ASSERT_TRUE(waitFor([&] { return jack_port_connected(ears.keys) > 0; }))
                << "the player's MIDI input did not join the keys again\n" << standardError();
        }
        ASSERT_TRUE(ears.connectFrom("^ToneWright[^:]*:out_1$", ears.left));
        ASSERT_TRUE(ears.connectFrom("^ToneWright[^:]*:out_2$", ears.right));
        ASSERT_NO_FATAL_FAILURE(hearBaseline());
    }
    // The graph runs at `frames` and the ears hear it.
    void useQuantum(unsigned frames)
    {
        ASSERT_TRUE(server.setQuantum(frames));
        ASSERT_TRUE(waitFor([&] { return jack_get_buffer_size(ears.jack.client) == frames; }));
    }

    jack_client_t* watcher = nullptr;  // the test's eyes on the graph, while the keys come and go

    // SIGINT ends it with status 0, and no call into JACK came with a
    // client that was let go (PipeWire's libjack says so on standard error).
    void expectCleanEnd()
    {
        ::kill(child, SIGINT);
        ASSERT_EQ(waitForExit(), 0) << standardError();
        EXPECT_EQ(standardError().find("failed at"), std::string::npos) << standardError();
    }
};

TEST_F(ToneWrightPipeWirePlayer, KeysThatComeAndGoLeaveItOneClientOfEachAndA4InTuneAtEveryQuantum)
{
    storeChoices(false);
    ASSERT_TRUE(server.setQuantum(128));
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_NO_FATAL_FAILURE(keysComeAndGo(6));
    EXPECT_EQ(portsNamed("^ToneWright Standalone[^:]*:midi_in_1$"), 1) << standardError();
    EXPECT_EQ(portsNamed("^ToneWright[^:]*:out_1$"), 1) << standardError();
    for (const unsigned frames : {128u, 64u, 256u, 1024u}) {
        ASSERT_NO_FATAL_FAILURE(useQuantum(frames));
        expectCleanA4(kRate, ("at " + std::to_string(frames) + " frames").c_str(), Holes::ExcusedByTheBaseline);
    }
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
}

TEST_F(ToneWrightPipeWirePlayer, FollowsTheGraphToAnotherRate)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_NO_FATAL_FAILURE(hearBaseline());
    expectCleanA4(kRate, "at 48000 Hz", Holes::ExcusedByTheBaseline);
    ASSERT_TRUE(server.setRate(44100));
    ASSERT_TRUE(waitFor([&] { return jack_get_sample_rate(ears.jack.client) == 44100; }));
    expectCleanA4(44100, "at 44100 Hz", Holes::ExcusedByTheBaseline);
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
}

// The held-note check itself: a player that drops blocks where the baseline
// beside it is clean fails it, on PipeWire too.
TEST_F(ToneWrightPipeWirePlayer, TheHeldNoteCheckFailsAPlayerThatDropsBlocksBesideACleanBaseline)
{
    JackStandInPlayer dropping(JackStandInPlayer::Fault::DropsEveryFourthBlock);
    ASSERT_TRUE(dropping.open(server, "tw-keys:keys"));
    ASSERT_NO_FATAL_FAILURE(joinThePlayer());
    ASSERT_NO_FATAL_FAILURE(hearBaseline());
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter intercepted(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        expectCleanA4(kRate, "a player that drops blocks", Holes::ExcusedByTheBaseline);
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("where the baseline beside it has none"),
              std::string::npos)
        << failures.GetTestPartResult(0).message();
}

// The check of a note held through quantum changes, on stand-ins for the
// player. The graph pauses every client's cycles at a new quantum by itself
// (for two periods of the old quantum, or one of the new), which passes; a
// player that holds its cycle for 100 ms at a new quantum holds the ears
// behind it, not the baseline, and fails; one whose buffer-size callback
// takes 100 ms holds nothing here (the graph skips its blocks meanwhile) and
// fails by its holes.
TEST_F(ToneWrightPipeWirePlayer, TheHeldNoteCheckPassesTheGraphsOwnPauseAndFailsAPlayerThatHoldsTheGraph)
{
    using Fault = JackStandInPlayer::Fault;
    expectTheHeldNoteCheckToJudgeStandIns(
        {{Fault::None, ""}, {Fault::HoldsItsCycleAtANewSize, "the player held what follows it"},
         {Fault::HoldsItsSizeCallback, "zeros at"}},
        [&] { return toSizes({512, 128, 2048, 1024}, [&](unsigned frames) { return server.setQuantum(frames); }); });
}

// The check of a note held through rate changes, on a stand-in for the
// player that falls silent a block or more before the graph's last cycle at
// the old rate, as a player would that took its instrument out at a notice
// of the rate that came early: its break begins before the graph's own.
TEST_F(ToneWrightPipeWirePlayer, TheHeldNoteCheckFailsAPlayerThatFallsSilentBeforeTheGraphsLastCycleAtTheOldRate)
{
    expectTheHeldNoteCheckToJudgeStandIns(
        {{JackStandInPlayer::Fault::FallsSilentWhenANewRateIsAsked, "before the graph's own break at a new rate"}},
        [&] { return toRates({44100, 48000}, [&](unsigned rate) { return server.setRate(rate); }); });
}

// Other programs change the graph's quantum and its rate, down and back up,
// while a note is held: the player follows each without a hole beyond one
// block of the size at the hole (more only where the graph broke the
// baseline's sine too; a new rate is followed as the driver runs, with no
// reset), its break at a new rate begins no earlier than the graph's own
// (the baseline stands ahead of it among the sink's peers, which the graph
// takes out first), and no change holds the graph back.
TEST_F(ToneWrightPipeWirePlayer, AHeldNotePlaysOnThroughQuantumAndRateChangesWithoutHoldingTheGraph)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(hearBaselineAheadOfThePlayer());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    std::vector<Change> changes =
        toSizes({512, 128, 2048, 1024}, [&](unsigned frames) { return server.setQuantum(frames); });
    for (Change& change : toRates({44100, 48000, 44100, 48000}, [&](unsigned rate) { return server.setRate(rate); }))
        changes.push_back(std::move(change));
    expectA4HeldThrough(changes);
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
}

// The player is ended with Ctrl-C (SIGINT) or by a session or service
// manager (SIGTERM) while a note sounds, on a machine whose disk another
// program keeps busy (a stand-in makes each of the player's syncs wait a
// tenth of a second): it ends within half a second every time, with status
// 0 and its settings kept. A quit writes no settings document the folder
// already holds; the first start fills the settings in, and its quit, which
// has to write them, is not timed.
class ToneWrightPipeWirePlayerQuit : public JackPlayer<PlayerProcess, PipeWireTestServer, kRate, 1024>
{
protected:
    void SetUp() override
    {
        JackPlayer::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        environmentAdded.push_back("LD_PRELOAD=" TW_SLOW_DISK_SYNC);
        // The sanitizer's leak scan at the end (a quarter of a second, more
        // on busy cores) is the test tree's, not the player's: the other
        // player tests look for leaks.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        environmentAdded.push_back("ASAN_OPTIONS=" + std::string(sanitizer && *sanitizer ? sanitizer : "") +
                                   (sanitizer && *sanitizer ? ":" : "") + "detect_leaks=0");
    }

    // Starts the player on the stored choices and holds A4 until it sounds.
    void startWithANoteHeld()
    {
        start();
        ASSERT_NO_FATAL_FAILURE(joinThePlayer());
        const size_t on = send(0x90, 69, 100);
        ASSERT_TRUE(waitFor([&] { return ears.soundFrom(on) != 0; })) << "A4 did not sound\n" << standardError();
    }
    // Ends the player with the signal; how long it took. It ended with status
    // 0, keeping the stored driver, and its clients left the graph.
    void quitWith(int signal, std::chrono::microseconds& took)
    {
        const pid_t player = child;
        int status = -1;
        took = endWith(player, signal, status);
        child = -1;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n"
                                                                    << standardError();
        ASSERT_NE(settings().find("<string name=\"ASIO Driver\" value=\"" + storedDriver + "\"/>"),
                  std::string::npos)
            << settings();
        ASSERT_TRUE(waitFor([&] { return !outputExists("^ToneWright"); })) << "the player's clients stayed";
    }
};

TEST_F(ToneWrightPipeWirePlayerQuit, SigintAndSigtermEndItWithinHalfASecondEveryTimeWhileANoteSounds)
{
    storeChoices(false);
    std::chrono::microseconds took{0};
    ASSERT_NO_FATAL_FAILURE(startWithANoteHeld());
    ASSERT_NO_FATAL_FAILURE(quitWith(SIGINT, took));  // fills the settings in

    const struct
    {
        int signal;
        const char* name;
        int times;
    } quits[] = {{SIGINT, "SIGINT", 30}, {SIGTERM, "SIGTERM", 10}};
    constexpr auto bound = std::chrono::milliseconds(500);
    for (const auto& quit : quits) {
        SCOPED_TRACE(quit.name);
        std::chrono::microseconds slowest{0}, slowestControl{0};
        for (int run = 0; run < quit.times; ++run) {
            ASSERT_NO_FATAL_FAILURE(startWithANoteHeld()) << "run " << run;
            ASSERT_NO_FATAL_FAILURE(quitWith(quit.signal, took)) << "run " << run;
            // What the machine adds to the end of any process now is excused.
            const auto control = endOfATrivialChild(quit.signal);
            EXPECT_LE(took, bound + control)
                << "run " << run << ": ended " << took.count() / 1000 << " ms after " << quit.name
                << " (a trivial child's end: " << control.count() / 1000.0 << " ms)\n"
                << standardError();
            slowest = std::max(slowest, took);
            slowestControl = std::max(slowestControl, control);
        }
        std::printf("%d quits by %s: the slowest %.1f ms; the slowest end of a trivial child %.1f ms\n", quit.times,
                    quit.name, double(slowest.count()) / 1000.0, double(slowestControl.count()) / 1000.0);
    }
}

// PipeWire (or its JACK) starts after the player, as at a desktop login.
class ToneWrightPipeWirePlayerLateGraph : public JackPlayer<PlayerProcess, PipeWireTestServer, kRate, 1024>
{
protected:
    bool startsServerFirst() const override { return false; }
};

TEST_F(ToneWrightPipeWirePlayerLateGraph, AGraphStartedAfterThePlayerIsJoinedWithNothingOrItsDriverStored)
{
    playOnAServerThatComesLater(Holes::ExcusedByTheBaseline);
}

// At a desktop login PipeWire answers before its session manager has given
// the sink its ports: the player joins the graph with no physical port to
// join its outputs to. The session manager comes 3 s later; within a second
// of the sink's ports showing the player's outputs are joined to them, and
// A4 is heard through the sink (its monitor), with nothing stored and with
// the driver stored.
TEST_F(ToneWrightPipeWirePlayerLateGraph, JoinsItsOutputsToTheSinkWhosePortsComeWithTheSessionManagerLater)
{
    withNothingOrTheDriverStored([&](bool stored) {
        ASSERT_EQ(server.startDaemon(std::chrono::seconds(30)), "");
        server.makeDefault();
        ASSERT_TRUE(ears.open(server, kKeysClient));
        ASSERT_TRUE(waitFor([&] { return outputExists("^ToneWright[^:]*:out_2$"); }, std::chrono::seconds(60)))
            << "the player did not join the graph\n" << standardError();
        std::this_thread::sleep_for(std::chrono::seconds(3));  // the session manager's delay, the scenario

        std::string managerStarted;
        std::thread manager([&] { managerStarted = server.startSessionManager(std::chrono::seconds(60)); });
        const auto sinkPorts = [&] {
            return PipeWireTestServer::portCount(ears.jack.client, "^tw-sink:playback_F[LR]$", JACK_DEFAULT_AUDIO_TYPE,
                                                 JackPortIsInput) == 2;
        };
        const auto joinedToSink = [&] {
            return outputJoined("^ToneWright[^:]*:out_1$", "tw-sink:playback_FL") &&
                   outputJoined("^ToneWright[^:]*:out_2$", "tw-sink:playback_FR");
        };
        // Looked at every millisecond: the time from the one to the other is
        // the player's.
        const std::chrono::milliseconds look(1);
        const bool portsCame = waitUntil(sinkPorts, std::chrono::seconds(60), look);
        const auto portsAt = std::chrono::steady_clock::now();
        const bool joined = portsCame && waitUntil(joinedToSink, std::chrono::seconds(20), look);
        const auto joinedAt = std::chrono::steady_clock::now();
        manager.join();
        ASSERT_EQ(managerStarted, "");
        ASSERT_TRUE(portsCame) << "the sink's ports did not show";
        ASSERT_TRUE(joined) << "the player's outputs stayed off the sink\n" << standardError();
        const std::chrono::duration<double, std::milli> took = joinedAt - portsAt;
        std::printf("%s: joined to the sink %.1f ms after its ports showed\n", stored ? "stored" : "nothing stored",
                    took.count());
        EXPECT_LT(took, std::chrono::seconds(1));

        // Heard through the sink.
        ASSERT_TRUE(waitFor([&] { return jack_port_connected(ears.keys) > 0; }))
            << "the player's MIDI input did not join the keys\n" << standardError();
        ASSERT_TRUE(server.link("tw-sink:monitor_FL", std::string(kKeysClient) + ":left"));
        ASSERT_TRUE(server.link("tw-sink:monitor_FR", std::string(kKeysClient) + ":right"));
        ASSERT_NO_FATAL_FAILURE(hearBaseline());
        expectCleanA4(kRate, "through the sink", Holes::ExcusedByTheBaseline);
    });
}

// The user chooses sizes in the set-up dialog's control panel while a note
// is held, on a graph whose quantum no program forces: the player asks the
// graph and follows it as it follows another program's request, without a
// hole beyond one block of the new size and without holding the graph back
// (every client's cycles stopped for half a second when the player waited
// for itself).
class ToneWrightPipeWirePlayerPanel
    : public JackPlayer<WithSetupDialog<X11PlayerSession>, PipeWireTestServer, kRate, 1024>
{
};

TEST_F(ToneWrightPipeWirePlayerPanel, AHeldNotePlaysOnThroughSizesChosenInTheControlPanelWithoutHoldingTheGraph)
{
    storeChoices(true);  // a first start: the preferences open by themselves
    ASSERT_TRUE(server.setQuantum(0));
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const Window dialog = waitForWindow(kDialogTitle);
    ASSERT_NE(dialog, 0u) << standardError();
    ASSERT_TRUE(waitForDrawn(dialog));
    expectA4HeldThrough(
        toSizes({256, 512, 128, 1024}, [&](unsigned frames) { return chooseInTheControlPanel(dialog, int(frames)); }));
    ::kill(child, SIGINT);
    ASSERT_EQ(waitForExit(), 0) << standardError();
}

TEST_F(ToneWrightPipeWirePlayer, JoinsItsOutputsToTheSinkAgainWhenTheGraphComesBack)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const auto joinedToSink = [&] {
        return outputJoined("^ToneWright[^:]*:out_1$", "tw-sink:playback_FL") &&
               outputJoined("^ToneWright[^:]*:out_2$", "tw-sink:playback_FR");
    };
    ASSERT_TRUE(waitFor(joinedToSink)) << "the player did not join the sink at its start";
    ASSERT_NO_FATAL_FAILURE(hearBaseline());

    // The graph stops; it comes back with its sink, whose ports show only
    // once the session manager has come too. The player rejoins the graph
    // before that.
    // The test's clients of the graph that stops are forgotten, not closed,
    // and their last cycles call JACK with no client forgotten (PipeWire's
    // libjack says so on this process's standard error).
    testing::internal::CaptureStderr();
    ears.abandon();
    sine.abandon();
    watcher = nullptr;
    server.stop();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.find("failed at"), std::string::npos) << told;
    ASSERT_EQ(server.startDaemon(), "");
    ASSERT_TRUE(ears.open(server, kKeysClient));
    ASSERT_TRUE(waitFor([&] { return outputExists("^ToneWright[^:]*:out_1$"); }, std::chrono::seconds(60)))
        << standardError();
    ASSERT_EQ(server.startSessionManager(), "");
    EXPECT_TRUE(waitFor(joinedToSink)) << "the player's outputs stayed off the sink\n" << standardError();
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
}

}  // namespace
