#pragma once
// A raw JACK client for MIDI tests against a JackTestServer: a MIDI output
// "out" and, when asked, a MIDI input "in". Arming it makes the next process
// cycle write its messages at their frames and note in expectedUsecs the JACK
// time each frame stands for; sent turns true after that cycle. What the input
// hears is kept: the first 16 messages, up to 4 bytes each. The process
// callback runs on JACK's thread: read heard[n] only once heardCount > n.
//
//     JackMidiSender sender(kMessages);
//     ASSERT_TRUE(sender.open(server, "tw-sender"));
//     sender.armed.store(true);
//     ...
//     sender.close();  // or at the end of its scope
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "WaitFor.h"
#include "platform/JackTestServer.h"

namespace tw::test {

struct JackMidiMessage
{
    jack_nframes_t frame;
    std::vector<std::uint8_t> bytes;
};

class JackMidiSender
{
public:
    static constexpr bool kWithInput = true;

    // Up to 8 messages.
    explicit JackMidiSender(std::vector<JackMidiMessage> messages = {}) : messages(std::move(messages)) {}
    ~JackMidiSender() { close(); }
    JackMidiSender(const JackMidiSender&) = delete;
    JackMidiSender& operator=(const JackMidiSender&) = delete;

    // Opens the client of the server with its ports and activates it; false
    // when any of that fails.
    bool open(const JackTestServer& server, const char* name, bool withInput = false)
    {
        return prepare(server, name, withInput) && start();
    }
    // The two halves of open, as every JACK program does them: the client
    // with its ports, which the server lists at once, and then its cycles.
    bool prepare(const JackTestServer& server, const char* name, bool withInput = false)
    {
        shutDown.store(false);
        client = server.openClient(name);
        cycleClient = client;
        if (client == nullptr)
            return false;
        jack_on_shutdown(client, &JackMidiSender::heardShutdown, this);
        out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (withInput)
            in = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, &JackMidiSender::process, this);
        return out != nullptr && (!withInput || in != nullptr);
    }
    bool start() { return jack_activate(client) == 0; }

    // Forgets the client of a server that went away: closing it could crash
    // inside libjack. A last cycle libjack may still run keeps its own
    // handles: the callback never calls JACK with a client or port it lost.
    void abandon() { client = nullptr; }
    // Whether libjack told the client that its server went, waiting for it
    // (see JackTestClient.h: a test waits for it before it opens a client of
    // the server started again, and before the sender goes).
    bool awaitShutdown() const { return waitUntil([&] { return shutDown.load(); }); }

    // Leaves the server; its ports go with it.
    void close()
    {
        if (client == nullptr)
            return;
        jack_deactivate(client);
        jack_client_close(client);
        client = cycleClient = nullptr;
        out = in = nullptr;
    }

    jack_client_t* client = nullptr;
    jack_port_t* out = nullptr;
    jack_port_t* in = nullptr;
    std::atomic<bool> armed{false};
    std::atomic<bool> sent{false};
    jack_time_t expectedUsecs[8] = {};
    std::uint8_t heard[16][4] = {};
    std::uint32_t heardSize[16] = {};
    std::atomic<int> heardCount{0};

private:
    jack_client_t* cycleClient = nullptr;  // the one the callback runs for
    std::atomic<bool> shutDown{false};

    static void heardShutdown(void* self) { static_cast<JackMidiSender*>(self)->shutDown.store(true); }

    static int process(jack_nframes_t frames, void* self)
    {
        auto& sender = *static_cast<JackMidiSender*>(self);
        void* output = jack_port_get_buffer(sender.out, frames);
        jack_midi_clear_buffer(output);
        if (sender.armed.exchange(false)) {
            const jack_nframes_t start = jack_last_frame_time(sender.cycleClient);
            for (size_t i = 0; i < sender.messages.size(); ++i) {
                const JackMidiMessage& message = sender.messages[i];
                jack_midi_event_write(output, message.frame, message.bytes.data(), message.bytes.size());
                sender.expectedUsecs[i] = jack_frames_to_time(sender.cycleClient, start + message.frame);
            }
            sender.sent.store(true);
        }
        if (sender.in == nullptr)
            return 0;
        void* input = jack_port_get_buffer(sender.in, frames);
        const std::uint32_t count = jack_midi_get_event_count(input);
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            const int n = sender.heardCount.load();
            if (n >= 16 || jack_midi_event_get(&event, input, i) != 0)
                continue;
            sender.heardSize[n] = std::uint32_t(std::min<size_t>(event.size, 4));
            std::copy(event.buffer, event.buffer + sender.heardSize[n], sender.heard[n]);
            sender.heardCount.store(n + 1);
        }
        return 0;
    }

    const std::vector<JackMidiMessage> messages;
};

}  // namespace tw::test
