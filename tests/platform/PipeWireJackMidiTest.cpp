// The MIDI layer on PipeWire's JACK (a graph of the test's own,
// PipeWireTestServer): a source the layer listens to comes and goes as fast
// as it can while the layer lists the graph and joins its input to the
// source again. PipeWire's libjack then calls the layer's shutdown callback
// now and then (a connection the layer asked for, to a port that was
// leaving), while the graph and the layer's client go on. Many times in a
// row, the layer ends with one client on the graph and nothing calls JACK
// with a client the layer let go (PipeWire's libjack says so on standard
// error; jackd's would read through a null pointer). Skips when PipeWire
// cannot run here.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/EnvironmentScope.h"
#include "platform/PipeWireTestServer.h"
#include "platform/WindowTestSupport.h"
#include "platform/midi/MidiSystem.h"
#include "WaitFor.h"

namespace tw::platform {
namespace {

constexpr const char* kClient = "TW PipeWire MIDI";

void ignore(const MidiPacketList*, void*, void*) {}

int ports(jack_client_t* watcher, const char* pattern)
{
    return tw::test::PipeWireTestServer::portCount(watcher, pattern);
}

class PipeWireJackMidi : public test::HeadlessWindowTest
{
};

TEST_F(PipeWireJackMidi, ASourceThatComesAndGoesLeavesOneClientAndNoCallAfterItsEnd)
{
    tw::test::PipeWireTestServer server("", 48000, 128);
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    server.makeDefault();
    EnvironmentScope environment;
    environment.set("TONEWRIGHT_PLATFORM", nullptr);
    jack_client_t* watcher = server.openClient("tw-watch");
    ASSERT_NE(watcher, nullptr);

    testing::internal::CaptureStderr();
    for (int end = 0; end < 8; ++end) {
        SCOPED_TRACE("end " + std::to_string(end));
        // The source, there while the layer joins its input to it.
        jack_client_t* keys = server.openClient("tw-keys");
        ASSERT_NE(keys, nullptr);
        ASSERT_NE(jack_port_register(keys, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0), nullptr);
        ASSERT_EQ(jack_activate(keys), 0);
        MidiClientRef client = 0;
        MidiPortRef input = 0;
        ASSERT_EQ(midiClientCreate(kClient, nullptr, nullptr, &client), kMidiOk);
        ASSERT_EQ(midiInputPortCreate(client, "Input", &ignore, nullptr, &input), kMidiOk);
        MidiEndpointLister lister;
        MidiEndpointRef source = 0;
        for (const MidiEndpointEntry& entry : lister.list(MidiEndpointKind::Source))
            if (entry.name == "tw-keys:out")
                source = entry.endpoint;
        ASSERT_NE(source, 0u);
        ASSERT_EQ(midiPortConnectSource(input, source, nullptr), kMidiOk);
        jack_deactivate(keys);
        jack_client_close(keys);

        // The source comes and goes on a thread of its own while the layer
        // lists the graph and joins its input to it whenever it is there.
        std::atomic<bool> stop{false};
        std::thread comings([&] {
            while (!stop.load()) {
                jack_client_t* again = server.openClient("tw-keys");
                if (!again)
                    continue;
                jack_port_register(again, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
                jack_activate(again);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                jack_deactivate(again);
                jack_client_close(again);
            }
        });
        for (int round = 0; round < 100; ++round) {
            pump();
            lister.rescan();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        stop.store(true);
        comings.join();
        // The layer's one client, with its one input port.
        const std::string ours = std::string("^") + kClient + "[^:]*:midi_in_";
        EXPECT_TRUE(tw::test::waitUntil([&] {
            pump();
            lister.rescan();
            return ports(watcher, ours.c_str()) == 1;
        })) << ports(watcher, ours.c_str()) << " input ports of the layer on the graph";
        EXPECT_EQ(midiClientDispose(client), kMidiOk);
        EXPECT_TRUE(tw::test::waitUntil([&] { return ports(watcher, ours.c_str()) == 0; }));
    }
    // A call that came after its client was let go, at any cycle, would
    // have said so within ten cycles of the graph.
    const jack_nframes_t now = jack_frame_time(watcher);
    EXPECT_TRUE(tw::test::waitUntil([&] { return jack_frame_time(watcher) - now >= 10 * 128; }));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("failed at"), std::string::npos) << said;
    jack_client_close(watcher);
}

}  // namespace
}  // namespace tw::platform
