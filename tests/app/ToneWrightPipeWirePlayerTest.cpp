// The player on PipeWire's JACK, as on jackd (JackPlayerFixture.h): a graph
// of the test's own with a null sink (PipeWireTestServer), the player of the
// bundle and the test's keys and ears as JACK clients of it, all with
// PipeWire's libjack. The keys come and go (PipeWire's libjack then calls the
// player's shutdown callback now and then, for a connection the player made
// to a port that was leaving), the graph's quantum and rate change, and the
// graph stops and comes back: the player keeps one client for its audio and
// one for its MIDI, plays A4 in tune at every quantum (and tells of the
// blocks the graph dropped; see expectCleanA4), follows the rate, joins the
// sink again and ends cleanly.
// Skips when PipeWire cannot run here.
#include <jack/jack.h>


#include <string>
#include <vector>

#include "JackPlayerFixture.h"
#include "SoundMeasures.h"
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

// Other programs change the graph's quantum and rate while a note is held:
// the player follows each without a hole beyond one block of the new size
// (more only where the graph broke the baseline's sine too), and no size
// change holds the graph back.
TEST_F(ToneWrightPipeWirePlayer, AHeldNotePlaysOnThroughQuantumAndRateChangesWithoutHoldingTheGraph)
{
    storeChoices(false);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const auto quantum = [&](unsigned frames) { return server.setQuantum(frames); };
    std::vector<Change> changes;
    for (const unsigned frames : {512u, 128u, 2048u, 1024u})
        changes.push_back(toSize(frames, quantum, ears.jack.client));
    changes.push_back({"to 44100 Hz", [&] { return server.setRate(44100); },
                       [&] { return jack_get_sample_rate(ears.jack.client) == 44100; }, false});
    expectA4HeldThrough(changes);
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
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

    // The graph stops; it comes back with its sink, whose ports show only
    // once the session manager has come too. The player rejoins the graph
    // before that.
    // The test's clients of the graph that stops are forgotten, not closed.
    ears.abandon();
    sine.abandon();
    watcher = nullptr;
    server.stop();
    ASSERT_EQ(server.startDaemon(), "");
    ASSERT_TRUE(ears.open(server, kKeysClient));
    ASSERT_TRUE(waitFor([&] { return outputExists("^ToneWright[^:]*:out_1$"); }, std::chrono::seconds(60)))
        << standardError();
    ASSERT_EQ(server.startSessionManager(), "");
    EXPECT_TRUE(waitFor(joinedToSink)) << "the player's outputs stayed off the sink\n" << standardError();
    ASSERT_NO_FATAL_FAILURE(expectCleanEnd());
}

}  // namespace
