#pragma once
// The player as the user runs it on a JACK server: the program of the bundle
// in a process of its own (PlayerProcess, or X11PlayerSession on an X server
// of the test's own), a server the test starts (JackTestServer's jackd, or
// PipeWireTestServer's graph), and a client of the test's own that is both
// the MIDI keyboard the user chose in the set-up dialog of an earlier run
// (the stored "MIDI Port" and driver) and the ears that record the player's
// two outputs (JackKeysAndEars).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "JackKeysAndEars.h"
#include "JackStandInPlayer.h"
#include "LateWakeUps.h"
#include "PlayerProcess.h"
#include "SoundMeasures.h"
#include "platform/JackSineClient.h"
#include "platform/midi/MidiSystem.h"

namespace tw::test {

// The server (at the rate and period given), the test's client on it and the
// settings that make the player use both, over a player fixture (without a
// display, or on Xvfb).
template <class Session, class Server, unsigned Rate, unsigned Period>
class JackPlayer : public Session
{
protected:
    void SetUp() override
    {
        Session::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        // The player finds the server through the environment it inherits,
        // and whatever else the server's clients need; the server may come
        // after the player.
        server.makeDefault();
        if constexpr (requires { server.childEnvironment(); })
            for (const std::string& entry : server.childEnvironment())
                this->environmentAdded.push_back(entry);
        if (startsServerFirst())
            startServer();
    }
    // A fixture whose tests start the server themselves (startServer), after
    // the player, answers false.
    virtual bool startsServerFirst() const { return true; }
    // The server, and the test's keys and ears on it; skips the test when
    // the server cannot run here.
    void startServer()
    {
        if (const std::string why = server.start(std::chrono::seconds(30)); !why.empty())
            GTEST_SKIP() << why;
        server.makeDefault();
        // A loaded jackd refuses an open now and then ("Cannot open ...
        // client"), as it may the player's: asked again.
        ASSERT_TRUE(waitFor([&] { return ears.open(server, kKeysClient); }));
    }
    void TearDown() override
    {
        // A player still running is ended first and the server is stopped
        // only once it has dropped the player's clients (after their time-out
        // when a killed player's cycle was waiting for them): stopped with a
        // client running or just gone, jackd can die of SIGPIPE and keep its
        // entry in JACK's table of servers, which holds only a few for the
        // whole machine.
        if (this->child > 0) {
            this->endChild();
            if (ears.jack.client)
                waitFor([&] { return !outputExists("^ToneWright"); }, std::chrono::seconds(60));
        }
        sine.close();
        ears.close();
        server.stop();
        Session::TearDown();
    }

    // The choices the set-up dialog leaves in the settings: the server's
    // driver (or the one named) and the test's keys as the MIDI input (the
    // endpoint's system name: the unique ID of its full JACK port name). A
    // run that is not the first opens no preferences.
    void storeChoices(bool firstStart, const std::string& chosenDriver = {})
    {
        const std::string driver = chosenDriver.empty() ? serverDriver() : chosenDriver;
        const std::string port =
            std::to_string(tw::platform::midiUniqueIdForName(std::string(kKeysClient) + ":keys"));
        std::string groups = "<item><string name=\"Group\" value=\"ToneWrightAudio\"/><member name=\"Values\">"
                             "<string name=\"ASIO Driver\" value=\"" + driver + "\"/></member></item>"
                             "<item><string name=\"Group\" value=\"ToneWrightMidi\"/><member name=\"Values\">"
                             "<string name=\"MIDI Port\" value=\"" + port + "\"/></member></item>";
        if (!firstStart)
            groups += "<item><string name=\"Group\" value=\"ToneWright\"/><member name=\"Values\">"
                      "<int name=\"First Start\" value=\"1\"/></member></item>";
        fs::create_directories(this->settingsFolder());
        writeFile(this->settingsFile(), "<Defaults><list name=\"Entries\" type=\"list\">" + groups + "</list></Defaults>");
        storedDriver = driver;
        storedPort = port;
    }

    // Polls until the condition holds; false when the limit passed or the
    // player ended first.
    bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            int status = 0;
            if (std::chrono::steady_clock::now() > giveUp ||
                (this->child > 0 && ::waitpid(this->child, &status, WNOHANG) == this->child))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Starts the player on the stored choices and waits until its MIDI input
    // listens to the keys and its outputs are joined to the ears.
    void startPlaying()
    {
        this->start();
        ASSERT_TRUE(this->waitForTrace("audio started")) << this->standardError();
        joinThePlayer();
    }
    // Waits until the running player's MIDI input listens to the keys and
    // its outputs are there, and joins them to the ears.
    void joinThePlayer()
    {
        ASSERT_TRUE(waitFor([&] { return jack_port_connected(ears.keys) > 0; }))
            << "the player's MIDI input did not join the stored keys\n" << this->standardError();
        ASSERT_TRUE(waitFor([&] {
            return outputExists("^ToneWright[^:]*:out_1$") && outputExists("^ToneWright[^:]*:out_2$");
        })) << this->standardError();
        // The server refuses a joint to a port of a client that is not
        // active, as the player's is for a moment while it opens its driver
        // anew: the joint is asked for until it is there.
        const auto join = [&](const char* pattern, jack_port_t* port) {
            return waitFor([&] { return jack_port_connected(port) > 0 || ears.connectFrom(pattern, port); });
        };
        ASSERT_TRUE(join("^ToneWright[^:]*:out_1$", ears.left)) << this->standardError();
        ASSERT_TRUE(join("^ToneWright[^:]*:out_2$", ears.right)) << this->standardError();
        ears.rewind();
    }
    bool outputExists(const char* pattern)
    {
        const char** ports = jack_get_ports(ears.jack.client, pattern, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        const bool found = ports != nullptr && ports[0] != nullptr;
        if (ports)
            jack_free(ports);
        return found;
    }
    // Whether the first output port whose name matches is joined to the
    // port named.
    bool outputJoined(const char* pattern, const char* theirs)
    {
        const char** ports = jack_get_ports(ears.jack.client, pattern, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        if (!ports)
            return false;
        jack_port_t* port = ports[0] ? jack_port_by_name(ears.jack.client, ports[0]) : nullptr;
        jack_free(ports);
        return port && jack_port_connected_to(port, theirs);
    }
    // Sends a message and answers the recorded sample count at which it
    // left (the test fails when no cycle takes it).
    size_t send(uint8_t status, uint8_t data1, uint8_t data2)
    {
        const long at = ears.send(status, data1, data2, std::chrono::seconds(20));
        EXPECT_GE(at, 0) << "no server cycle took the message";
        return size_t(std::max(at, 0L));
    }

    // What a hold with holes says of the player. A server drops the block
    // of a client that has not run when the next cycle is due, which a
    // loaded machine's late wake-ups do to any client now and then; jackd's
    // clients hand their blocks on to each other within a cycle, so a few
    // holds in a row with holes are the player's own (Holes::FailWhenEvery).
    // PipeWire's graph has no waiting for a late client, and on a loaded
    // virtual machine it drops blocks of the simplest client as often as the
    // player's: there only the baseline's sine recorded in the same cycles
    // (the ears' third input, which the test must have joined) can excuse a
    // hold (Holes::ExcusedByTheBaseline), and a hold with holes beside a
    // clean baseline is the player's.
    enum class Holes
    {
        FailWhenEvery,
        ExcusedByTheBaseline,
    };

    // A4 held for a third of a second, recorded afresh at the server's rate:
    // in tune within 0.1 % on both outputs, and no run of zeros from a tenth
    // after it began to its release. A key the graph lost (a MIDI cycle it
    // dropped) is pressed again when a second passes silent. A hold with
    // holes (a dropped block also throws the measure of the pitch) is held
    // again, a few times, and only a hold without holes is measured; which
    // holds with holes fail the test, `holes` says.
    void expectCleanA4(unsigned rate, const char* when, Holes holes = Holes::FailWhenEvery)
    {
        SCOPED_TRACE(when);
        std::string last;
        for (int hold = 0; hold < 4; ++hold) {
            const Hold heard = holdA4(rate);
            if (this->HasFatalFailure() || heard.failed)
                return;
            if (heard.holes.empty() && heard.baselineDisturbance.empty()) {
                for (int side = 0; side < 2; ++side) {
                    EXPECT_GT(heard.rms[side], 0.02) << "on output " << side + 1;
                    EXPECT_NEAR(heard.frequency[side], 440.0, 0.44) << "on output " << side + 1;
                }
                return;
            }
            if (holes == Holes::ExcusedByTheBaseline && !heard.holes.empty() && heard.baselineDisturbance.empty()) {
                ADD_FAILURE() << "the player dropped blocks where the baseline beside it has none:" << heard.holes
                              << (jack_port_connected(ears.baseline) > 0 ? "" : " (no baseline joined)");
                return;
            }
            last = heard.holes + heard.baselineDisturbance;
        }
        if (holes == Holes::FailWhenEvery)
            ADD_FAILURE() << "every held A4 had holes, the last:" << last;
        else
            std::fprintf(stderr, "%s: the graph dropped blocks of the baseline in every held A4, the last:%s\n",
                         when, last.c_str());
    }
    struct Hold
    {
        bool failed = false;
        double rms[2] = {0.0, 0.0};
        double frequency[2] = {0.0, 0.0};
        std::string holes;                // the player's, "" when there are none
        std::string baselineDisturbance;  // the baseline's holes or pitch off, "" when clean or not joined
    };
    // One held A4, released.
    Hold holdA4(unsigned rate)
    {
        Hold heard;
        heard.failed = true;
        const size_t second = rate;
        const size_t held = rate / 3;
        const size_t settled = rate / 10;
        size_t on = 0;
        size_t start = 0;
        for (int press = 0; press < 5 && start == 0; ++press) {
            if (press > 0)
                send(0x80, 69, 0);
            ears.rewind();
            on = send(0x90, 69, 100);
            if (!waitFor([&] {
                    start = ears.soundFrom(on);
                    return start != 0 || ears.recorded.load() >= on + second;
                }))
                break;
        }
        if (start == 0) {
            ADD_FAILURE() << "A4 did not sound\n" << this->standardError();
            return heard;
        }
        if (!ears.waitForRecorded(start + settled + held)) {
            ADD_FAILURE() << "the recording stopped";
            return heard;
        }
        const size_t off = send(0x80, 69, 0);
        const size_t from = start + settled;
        int side = 0;
        for (const std::vector<float>* samples : {&ears.leftSamples, &ears.rightSamples}) {
            heard.rms[side] = rms(*samples, from, off);
            heard.frequency[side] = frequencyOf(*samples, from, off, rate);
            for (const auto& [at, length] : zeroRuns(*samples, from, off))
                heard.holes += " " + std::to_string(length) + " zeros at " + std::to_string(at - from);
            ++side;
        }
        if (jack_port_connected(ears.baseline) > 0) {
            for (const auto& [at, length] : zeroRuns(ears.baselineSamples, from, off))
                heard.baselineDisturbance +=
                    " baseline: " + std::to_string(length) + " zeros at " + std::to_string(at - from);
            const double pitch = frequencyOf(ears.baselineSamples, from, off, rate);
            if (std::fabs(pitch - kBaselinePitch) > kBaselinePitch / 1000.0)
                heard.baselineDisturbance += " baseline at " + std::to_string(pitch) + " Hz";
        }
        expectSilenceAfter(off, rate);
        heard.failed = false;
        return heard;
    }

    // A4, released at the recorded sample `off`, falls silent. A release
    // lost with a block the player dropped while it opened its driver anew
    // is given again.
    void expectSilenceAfter(size_t off, unsigned rate)
    {
        bool silent = false;
        for (int release = 0; release < 5 && !silent; ++release) {
            const size_t at = release == 0 ? off : send(0x80, 69, 0);
            silent = waitFor([&] {
                return ears.silenceFrom(at, rate / 10) != 0 || ears.recorded.load() >= at + rate;
            }) && ears.silenceFrom(at, rate / 10) != 0;
        }
        EXPECT_TRUE(silent) << "A4 sounded on after its release";
    }

    // The ears record the simplest client's sine beside the player, in the
    // same cycles: what the server does to any client.
    void hearBaseline()
    {
        if (!sine.jack.client)
            ASSERT_TRUE(sine.open(server, "tw-sine", kBaselinePitch));
        ASSERT_TRUE(waitFor([&] {
            return jack_port_connected(ears.baseline) > 0 || ears.connectFrom("^tw-sine:out$", ears.baseline);
        }));
    }
    // The baseline, joined also to the server's first physical playback
    // port, where the player joins its first output by itself: called
    // before the player starts, it stands ahead of the player among the
    // peers of the sink. At a new rate PipeWire takes the nodes of its graph
    // out one at a time while its sink runs on at the old rate, the sink's
    // peers first (in the order they were joined to it), then the nodes
    // behind them, the ears among them: a cycle that begins meanwhile runs
    // without the nodes already out, and the ears hear zeros from them. So
    // the graph's own break at a new rate may begin a cycle early for a
    // client joined to the sink, and for the baseline ahead of the player it
    // begins no later than for the player.
    void hearBaselineAheadOfThePlayer()
    {
        ASSERT_NO_FATAL_FAILURE(hearBaseline());
        const char** playback = jack_get_ports(ears.jack.client, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                               JackPortIsPhysical | JackPortIsInput);
        const std::string sink = playback && playback[0] ? playback[0] : "";
        if (playback)
            jack_free(playback);
        ASSERT_FALSE(sink.empty()) << "the server has no physical playback port";
        ASSERT_TRUE(waitFor([&] {
            return jack_port_connected_to(sine.out, sink.c_str()) ||
                   jack_connect(ears.jack.client, jack_port_name(sine.out), sink.c_str()) == 0;
        }));
    }

    // The player starts while no server runs, the server after it, as many
    // start the instrument first and the server (or the session that
    // brings it) second: with nothing stored, or with the server's driver
    // and the keys stored from an earlier run (a returning user). The
    // player joins the server as it comes, plays the keys (every input,
    // without a display, when none was stored) and A4 in tune on both
    // outputs; standard error says what it played on meanwhile and that it
    // plays on the server now. Needs a fixture that starts no server first.
    void playOnAServerThatComesLater(Holes holes)
    {
        withNothingOrTheDriverStored([&](bool stored) {
            ASSERT_NO_FATAL_FAILURE(startServer());
            if (this->IsSkipped())
                return;
            ASSERT_NO_FATAL_FAILURE(joinThePlayer());
            if (holes == Holes::ExcusedByTheBaseline)
                ASSERT_NO_FATAL_FAILURE(hearBaseline());
            expectCleanA4(Rate, stored ? "the stored driver came later" : "nothing stored, a server came later",
                          holes);
        });
    }
    // Plays one case with nothing stored, then one with the server's driver
    // and the keys stored: each starts the player before the server
    // (startBeforeTheServer), lets `play` start the server and hear the
    // player, and ends with the player and the server gone.
    void withNothingOrTheDriverStored(const std::function<void(bool)>& play)
    {
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(stored ? "the driver stored" : "nothing stored");
            ASSERT_NO_FATAL_FAILURE(startBeforeTheServer(stored));
            if (this->IsSkipped())
                return;
            ASSERT_NO_FATAL_FAILURE(play(stored));
            if (this->IsSkipped())
                return;
            ASSERT_NO_FATAL_FAILURE(expectPlayingOnTheServerThatCame(stored));
        }
    }
    // The player plays to the null device while no server runs; skips the
    // test when a sound card played.
    void startBeforeTheServer(bool stored)
    {
        if (stored)
            storeChoices(false);
        this->start();
        ASSERT_TRUE(this->waitForTrace("audio started")) << this->standardError();
        const std::string before = this->standardError();
        if (before.find("\"Null Output\"") == std::string::npos)
            GTEST_SKIP() << "a sound card played while no server ran: " << before;
        if (stored)
            EXPECT_NE(before.find("Audio: the device \"" + serverDriver() +
                                  "\" is not there; playing to \"Null Output\" (silent) until it is"),
                      std::string::npos)
                << before;
    }
    // Standard error says that the player plays on the server that came; it
    // ends with status 0 and keeps the server's driver. The server and the
    // test's clients go with it: the next case starts afresh.
    void expectPlayingOnTheServerThatCame(bool stored)
    {
        const std::string driver = serverDriver();
        const std::string now = this->standardError();
        EXPECT_NE(now.find(stored ? "Audio: the device \"" + driver + "\" is there now; playing on it"
                                  : "Audio: \"" + driver + "\" is there now; playing through it"),
                  std::string::npos)
            << now;
        ::kill(this->child, SIGINT);
        ASSERT_EQ(this->waitForExit(), 0) << this->standardError();
        EXPECT_NE(this->settings().find("<string name=\"ASIO Driver\" value=\"" + driver + "\"/>"),
                  std::string::npos)
            << this->settings();
        ASSERT_TRUE(waitFor([&] { return !outputExists("^ToneWright"); })) << "the player's clients stayed";
        sine.close();
        ears.close();
        server.stop();
        fs::remove_all(this->settingsFolder());
    }
    std::string serverDriver() const { return "JACK " + server.name(); }

    // One change of the server while a note is held: asking for it (true
    // when asked), and seeing it done from the ears' client. At a new rate
    // a graph that its sink drives runs its first two cycles without
    // waiting for its clients' blocks: a client in another process than the
    // ears (the simplest one too) is heard in neither or only in the
    // second, the baseline beside the ears likewise but not at the same
    // changes, so that the graph's own break of the note there is two
    // blocks, or the baseline's run when that is longer. Before those, the
    // graph may run a last cycle at the old rate without the clients it has
    // taken out already (hearBaselineAheadOfThePlayer): the break begins
    // there, for the baseline too when it stands ahead of the player.
    struct Change
    {
        std::string what;
        std::function<bool()> ask;
        std::function<bool()> done;
        size_t unwaitedBlocks = 0;
    };
    // A change to each size, or rate, in turn, asked by `ask` (true when
    // asked) and done when the ears' client runs at it.
    std::vector<Change> toSizes(const std::vector<unsigned>& sizes, const std::function<bool(unsigned)>& ask)
    {
        return toEach(sizes, " frames", ask, &jack_get_buffer_size, 0);
    }
    std::vector<Change> toRates(const std::vector<unsigned>& rates, const std::function<bool(unsigned)>& ask)
    {
        return toEach(rates, " Hz", ask, &jack_get_sample_rate, 2);
    }
    std::vector<Change> toEach(const std::vector<unsigned>& values, const char* unit,
                               const std::function<bool(unsigned)>& ask, jack_nframes_t (*runsAt)(jack_client_t*),
                               size_t unwaitedBlocks)
    {
        std::vector<Change> changes;
        jack_client_t* seen = ears.jack.client;
        for (const unsigned value : values)
            changes.push_back({"to " + std::to_string(value) + unit, [ask, value] { return ask(value); },
                               [seen, value, runsAt] { return runsAt(seen) == value; }, unwaitedBlocks});
        return changes;
    }

    // A4 held through the changes, a quarter of a second recorded after
    // each, then released, and judged against the baseline's sine recorded
    // in the same cycles: what the graph does to any client at the same
    // change.
    // - No run of zeros on the player's outputs is longer than a block (of
    //   the size at the run's ends) plus the graph's own break there: the
    //   baseline's run at the same place, or at a new rate the cycles the
    //   graph does not wait for (Change) when they are more.
    // - No run of zeros at a new rate begins a block (of the old size) or
    //   more before the graph's own break there: the ears' first cycle at
    //   the new rate, or the baseline's run there when it begins earlier. A
    //   player that takes its instrument out before the graph's last cycle
    //   at the old rate is silent in that cycle, where the baseline is not.
    // - No gap between two cycles of the ears at a change is longer than the
    //   baseline's longest gap at the same moment plus a late wake-up. The
    //   ears wait for the player's blocks and the baseline's cycles do not,
    //   so a player that holds its cycle holds the ears alone; the graph's
    //   own pause at a new size (PipeWire's: two periods of the old size,
    //   or one of the new) holds both alike.
    // - Where the server waits for every client's answer to a new size
    //   before its next cycle (jackd), a client that answers late holds
    //   every client, the baseline too: there the baseline's gap at a
    //   change is no longer than the rest of the old period and a new one
    //   (the server starts its cycles afresh) plus a late wake-up.
    // A late wake-up is a period of the larger size, or half as much again
    // as the latest cycle of the ears while nothing changed, and as late
    // again as a control thread of this process woke while the change ran
    // (LateWakeUps): a loaded machine wakes the player late now and then, in
    // the calm too, and the ears wait for it.
    // Such a wake-up can still come later than any control saw, on two busy
    // cores: a note held through the changes that breaks a bound is held
    // through them again, and only when every one of a few holds breaks one
    // does the test fail (a player that holds the graph, or leaves a hole,
    // at a change does so every time); those before are told on standard
    // error.
    static constexpr int kHoldsThroughChanges = 3;
    void expectA4HeldThrough(const std::vector<Change>& changes, int holds = kHoldsThroughChanges)
    {
        std::vector<std::string> broken;
        for (int hold = 1; hold <= holds; ++hold) {
            broken.clear();
            ASSERT_NO_FATAL_FAILURE(holdA4Through(changes, broken));
            if (broken.empty())
                return;
            if (hold < holds)
                for (const std::string& bound : broken)
                    std::fprintf(stderr, "held through the changes again after hold %d of %d: %s\n", hold, holds,
                                 bound.c_str());
        }
        for (const std::string& bound : broken)
            ADD_FAILURE() << bound << " (in each of " << holds << " holds through the changes)";
    }
    // One hold through the changes; the bounds it broke, each said in words.
    void holdA4Through(const std::vector<Change>& changes, std::vector<std::string>& broken)
    {
        const auto judge = [&broken](bool held, const std::function<void(std::ostream&)>& words) {
            if (held)
                return;
            std::ostringstream said;
            words(said);
            broken.push_back(said.str());
        };
        ASSERT_NO_FATAL_FAILURE(hearBaseline());
        ears.rewind();
        sine.restartCycles();
        const size_t on = send(0x90, 69, 100);
        size_t start = 0;
        ASSERT_TRUE(waitFor([&] { return (start = ears.soundFrom(on)) != 0; })) << "A4 did not sound\n"
                                                                                << this->standardError();
        ASSERT_TRUE(ears.waitForRecorded(start + Rate / 5));
        // From the moment a change is asked until a moment after the ears
        // saw it done; the rest of the time is the calm.
        using Clock = std::chrono::steady_clock;
        struct Window
        {
            Clock::time_point asked, settled;
            const Change* change;
            std::chrono::nanoseconds lateness;  // the control's, while the change ran
        };
        std::vector<Window> windows;
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            const LateWakeUps control;
            Window window{Clock::now(), {}, &change, {}};
            ASSERT_TRUE(change.ask());
            ASSERT_TRUE(waitFor(change.done)) << this->standardError();
            window.settled = Clock::now() + std::chrono::milliseconds(50);
            ASSERT_TRUE(ears.waitForRecorded(ears.recorded.load() + Rate / 4)) << "the server stopped";
            window.lateness = control.latest();
            windows.push_back(window);
        }
        const size_t off = send(0x80, 69, 0);
        const auto cycles = ears.cycles();
        const auto baselineCycles = sine.cycles();
        ASSERT_FALSE(cycles.empty());
        // The change a stretch of time overlaps (the first), or null.
        const auto windowAt = [&](Clock::time_point from, Clock::time_point to) -> const Window* {
            for (const Window& window : windows)
                if (window.asked <= to && from <= window.settled)
                    return &window;
            return nullptr;
        };
        const auto atAChange = [&](Clock::time_point from, Clock::time_point to) -> const Change* {
            const Window* window = windowAt(from, to);
            return window ? window->change : nullptr;
        };
        const auto msOf = [](std::chrono::nanoseconds span) { return double(span.count()) / 1e6; };

        // Holes, in blocks of the size of the ears' cycles at their ends.
        const auto cycleOf = [&](size_t at) -> const Cycle& {
            size_t found = 0;
            for (size_t i = 0; i < cycles.size() && cycles[i].at <= at; ++i)
                found = i;
            return cycles[found];
        };
        const size_t from = start + Rate / 20;
        const auto baselineRuns = zeroRuns(ears.baselineSamples, from, off);
        // Where the ears' last new rate up to a sample began (the first
        // cycle at it), or 0: a run that ends there began before it.
        const auto newRateBefore = [&](size_t at) {
            size_t found = 0;
            for (size_t i = 1; i < cycles.size() && cycles[i].at <= at; ++i)
                if (cycles[i].rate != cycles[i - 1].rate)
                    found = cycles[i].at;
            return found;
        };
        int side = 1;
        for (const std::vector<float>* samples : {&ears.leftSamples, &ears.rightSamples}) {
            for (const auto& [at, length] : zeroRuns(*samples, from, off)) {
                const Cycle& first = cycleOf(at);
                const Cycle& last = cycleOf(at + length - 1);
                const size_t block = std::max(first.frames, last.frames);
                const Change* change = atAChange(first.began, last.began + last.period());
                size_t graphs = 0;
                const size_t newRate = newRateBefore(at + length);
                size_t graphsFrom = newRate;  // where the graph's own break at a new rate began
                for (const auto& [baselineAt, baselineLength] : baselineRuns)
                    if (baselineAt < at + length + block && at < baselineAt + baselineLength + block) {
                        graphs = std::max(graphs, baselineLength);
                        graphsFrom = std::min(graphsFrom, baselineAt);
                    }
                const size_t unwaited = change ? change->unwaitedBlocks * block : 0;
                judge(length <= block + std::max(graphs, unwaited), [&, at = at, length = length](std::ostream& said) {
                    said << "output " << side << ": " << length << " zeros at " << at - start
                         << " samples into the note, blocks of " << block << " frames, the baseline's run " << graphs
                         << (change ? ", " + change->what : std::string());
                });
                judge(newRate <= at || at + first.frames > graphsFrom, [&, at = at](std::ostream& said) {
                    said << "output " << side << ": the zeros at " << at - start << " samples into the note begin "
                         << graphsFrom - at << " frames before the graph's own break at a new rate (blocks of "
                         << first.frames << " frames before it" << (change ? ", " + change->what : std::string())
                         << "): the player fell silent before the graph's last cycle at the old rate";
                });
            }
            ++side;
        }

        // Cycles.
        std::chrono::nanoseconds calmLateness{0};
        for (size_t i = 1; i < cycles.size(); ++i)
            if (!atAChange(cycles[i - 1].began, cycles[i].began))
                calmLateness =
                    std::max(calmLateness, std::chrono::nanoseconds(cycles[i].began - cycles[i - 1].began) -
                                               cycles[i - 1].period());
        const auto lateWakeUp = [&](const Cycle& before, const Cycle& after) {
            const Window* window = windowAt(before.began, after.began);
            return std::max({before.period(), after.period(), calmLateness * 3 / 2}) +
                   (window ? window->lateness : std::chrono::nanoseconds(0));
        };
        // The baseline's longest gap between two cycles that overlaps a
        // stretch of time.
        const auto baselineGap = [&](Clock::time_point begin, Clock::time_point end) {
            std::chrono::nanoseconds longest{0};
            for (size_t i = 1; i < baselineCycles.size(); ++i)
                if (baselineCycles[i - 1].began < end && begin < baselineCycles[i].began)
                    longest = std::max(longest,
                                       std::chrono::nanoseconds(baselineCycles[i].began - baselineCycles[i - 1].began));
            return longest;
        };
        for (size_t i = 1; i < cycles.size(); ++i) {
            if (!atAChange(cycles[i - 1].began, cycles[i].began))
                continue;
            const auto gap = std::chrono::nanoseconds(cycles[i].began - cycles[i - 1].began);
            const auto graphs = baselineGap(cycles[i - 1].began, cycles[i].began);
            const auto late = lateWakeUp(cycles[i - 1], cycles[i]);
            judge(gap <= graphs + late, [&](std::ostream& said) {
                said << "no cycle for " << msOf(gap) << " ms after one of " << cycles[i - 1].frames
                     << " frames, where the baseline's cycles paused " << msOf(graphs)
                     << " ms: the player held what follows it (a late wake-up: " << msOf(late) << " ms)";
            });
        }
        if constexpr (Server::kWaitsForEveryClientAtANewSize) {
            for (size_t i = 1; i < baselineCycles.size(); ++i) {
                const Cycle& before = baselineCycles[i - 1];
                const Cycle& after = baselineCycles[i];
                if (!atAChange(before.began, after.began))
                    continue;
                const auto gap = std::chrono::nanoseconds(after.began - before.began);
                const auto own = before.period() + after.period();
                const auto late = lateWakeUp(before, after);
                judge(gap <= own + late, [&](std::ostream& said) {
                    said << "the server held every client for " << msOf(gap) << " ms at a change from "
                         << before.frames << " to " << after.frames << " frames, where it pauses " << msOf(own)
                         << " ms at most by itself: a client answered late (a late wake-up: " << msOf(late) << " ms)";
                });
            }
        }
        expectSilenceAfter(off, Rate);
    }

    // What the held-note check says of a stand-in for the player with the
    // fault given (JackStandInPlayer) through the changes: the messages of
    // the failures it reports, which do not fail the test. A stand-in whose
    // fault shows at every change fails the first hold as it fails them all.
    std::vector<std::string> heldNoteCheckOf(JackStandInPlayer::Fault fault, const std::vector<Change>& changes,
                                             int holds)
    {
        JackStandInPlayer standIn(fault);
        const std::string keys = std::string(kKeysClient) + ":keys";
        if (!waitFor([&] { return standIn.open(server, keys.c_str()) || (standIn.close(), false); }))
            return {"the stand-in did not open"};
        joinThePlayer();
        std::vector<Change> told = changes;
        for (Change& change : told)
            change.ask = [&standIn, ask = change.ask] {
                standIn.aChangeIsAsked();
                return ask();
            };
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter intercepted(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            expectA4HeldThrough(told, holds);
        }
        std::vector<std::string> said;
        for (int i = 0; i < failures.size(); ++i)
            said.emplace_back(failures.GetTestPartResult(i).message());
        return said;
    }
    // The check through the changes of stand-ins with the faults given:
    // each fails with the words given, or passes where they are empty.
    void expectTheHeldNoteCheckToJudgeStandIns(
        const std::vector<std::pair<JackStandInPlayer::Fault, const char*>>& faults,
        const std::function<std::vector<Change>()>& changes)
    {
        for (const auto& [fault, expected] : faults) {
            SCOPED_TRACE("the stand-in's fault " + std::to_string(int(fault)));
            const std::string words = expected;
            std::string all;
            const std::vector<std::string> said =
                heldNoteCheckOf(fault, changes(), words.empty() ? kHoldsThroughChanges : 1);
            for (const std::string& message : said)
                all += message + "\n";
            if (words.empty())
                EXPECT_TRUE(said.empty()) << all;
            else
                EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                                        [&](const std::string& message) { return message.find(words) != std::string::npos; }))
                    << "expected \"" << words << "\" in:\n" << all;
        }
    }

    // The pitch of the sine a test joins to the ears' baseline input.
    static constexpr double kBaselinePitch = 330.0;
    static constexpr const char* kKeysClient = "tw-keys";
    static size_t ms(double milliseconds) { return size_t(milliseconds * Rate / 1000.0); }

    Server server{"tw-jack-player", Rate, Period};
    JackKeysAndEars ears{Rate, 20};
    JackSineClient sine;  // the baseline (hearBaseline)
    using Cycle = JackCycleLog::Cycle;
    std::string storedDriver;
    std::string storedPort;
};

}  // namespace tw::test
