#pragma once
// A second JACK client that plays the player and listens to it: a MIDI output
// "keys" that sends one queued message at the start of its next cycle, and two
// audio inputs "left" and "right" that record what arrives into preallocated
// stores (four seconds at the server's rate unless asked otherwise); a third,
// "baseline", records another client in the same cycles (what the server does
// to any client, beside the player). Each sent message notes the recorded
// sample count at which it left, and each cycle its start on the monotonic
// clock with its size (cycles(): a graph that holds every client back shows
// as a gap). The process callback allocates nothing.
//
//     tw::test::JackKeysAndEars ears(server.rate());
//     ASSERT_TRUE(ears.open(server));
//     ASSERT_TRUE(ears.connectFrom("^ToneWright[^:]*:out_1$", ears.left));
//     const long on = ears.send(0x90, 69, 100);
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/JackCycleLog.h"
#include "platform/JackTestClient.h"
#include "WaitFor.h"

namespace tw::test {

class JackKeysAndEars
{
public:
    explicit JackKeysAndEars(unsigned rate, unsigned seconds = 4)
        : capacity(size_t(rate) * seconds), leftSamples(capacity), rightSamples(capacity), baselineSamples(capacity),
          log(capacity / 16 + 1)
    {
    }
    // The client leaves before the stores its cycles write into go.
    ~JackKeysAndEars() { close(); }
    JackKeysAndEars(const JackKeysAndEars&) = delete;
    JackKeysAndEars& operator=(const JackKeysAndEars&) = delete;

    // What the ears' "left" and "right" are to the server: inputs of a
    // client, or the physical playback ports of a card (a bridge to another
    // card registers its ports so), which the player joins by itself.
    enum class Ears
    {
        Client,
        PhysicalPlayback,
    };
    // False when the server refused the client or one of its ports.
    template <class Server>
    bool open(const Server& server, const char* name = "tw-keys", Ears as = Ears::Client)
    {
        if (!jack.open(server, name))
            return false;
        jack_client_t* client = jack.client;
        const unsigned long earFlags =
            JackPortIsInput | (as == Ears::PhysicalPlayback ? JackPortIsPhysical | JackPortIsTerminal : 0);
        keys = jack_port_register(client, "keys", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        left = jack_port_register(client, "left", JACK_DEFAULT_AUDIO_TYPE, earFlags, 0);
        right = jack_port_register(client, "right", JACK_DEFAULT_AUDIO_TYPE, earFlags, 0);
        baseline = jack_port_register(client, "baseline", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        rate.store(jack_get_sample_rate(client));
        jack_set_sample_rate_callback(client, &JackKeysAndEars::rateChanged, this);
        if (keys && left && right && baseline && jack.start(&JackKeysAndEars::process, this))
            return true;
        // Nothing half made stays: the caller may try again.
        jack.close();
        return false;
    }
    void close() { jack.close(); }

    // Sends the message in the next cycle; answers the recorded sample count
    // at which it left, or -1 when no cycle came within the limit.
    long send(uint8_t status, uint8_t data1, uint8_t data2,
              std::chrono::milliseconds limit = tw::test::kNoProgress)
    {
        sentAt.store(-1);
        pending.store(uint32_t(status) | uint32_t(data1) << 8 | uint32_t(data2) << 16 | 1u << 24);
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (sentAt.load() < 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return sentAt.load();
    }
    // Records from the start again, from the next cycle on.
    void rewind()
    {
        restart.store(true);
        tw::test::waitUntil([&] { return !restart.load(); }, tw::test::kNoProgress, std::chrono::milliseconds(1));
    }
    // Waits until at least that many samples are recorded; false when the
    // server's cycles do not bring them within the limit.
    bool waitForRecorded(size_t samples, std::chrono::milliseconds limit = tw::test::kNoProgress) const
    {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (recorded.load() < std::min(samples, capacity)) {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    void abandon() { jack.abandon(); }
    bool awaitShutdown() const { return jack.awaitShutdown(); }
    // Joins the first output port whose name matches the pattern to one of
    // ours; false when there is none or the server refuses.
    bool connectFrom(const char* pattern, jack_port_t* to)
    {
        const char** ports = jack_get_ports(jack.client, pattern, nullptr, JackPortIsOutput);
        if (!ports)
            return false;
        const std::string source = ports[0];
        jack_free(ports);
        return jack_connect(jack.client, source.c_str(), jack_port_name(to)) == 0;
    }

    // What the recording holds so far, for tests that wait until it shows
    // what they need: the first sample at or after from that sounds on
    // either output (at least the level), and the first of `length` samples
    // in a row after from that are silent on both; 0 while there is none.
    size_t soundFrom(size_t from, float level = 1e-4f) const
    {
        const size_t end = recorded.load();
        for (size_t k = from; k < end; ++k)
            if (std::fabs(leftSamples[k]) >= level || std::fabs(rightSamples[k]) >= level)
                return k;
        return 0;
    }
    size_t silenceFrom(size_t from, size_t length, float level = 1e-4f) const
    {
        const size_t end = recorded.load();
        size_t quietSince = from;
        for (size_t k = from; k < end; ++k) {
            if (std::fabs(leftSamples[k]) >= level || std::fabs(rightSamples[k]) >= level)
                quietSince = k + 1;
            else if (k + 1 - quietSince >= length)
                return quietSince;
        }
        return 0;
    }

    // The cycles since the recording began afresh (where each one's samples
    // went in the recording); exact while no cycle runs and no rewind comes.
    using Cycle = JackCycleLog::Cycle;
    std::vector<Cycle> cycles() const { return log.cycles(); }

    const size_t capacity;
    JackTestClient jack;
    jack_port_t* keys = nullptr;
    jack_port_t* left = nullptr;
    jack_port_t* right = nullptr;
    jack_port_t* baseline = nullptr;
    std::vector<float> leftSamples;
    std::vector<float> rightSamples;
    std::vector<float> baselineSamples;
    std::atomic<size_t> recorded{0};

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto& c = *static_cast<JackKeysAndEars*>(self);
        void* midi = jack_port_get_buffer(c.keys, frames);
        jack_midi_clear_buffer(midi);
        const bool afresh = c.restart.exchange(false);
        const size_t at = afresh ? 0 : c.recorded.load();
        c.log.record(at, frames, c.rate.load(), afresh);
        if (const uint32_t message = c.pending.exchange(0); message != 0) {
            const jack_midi_data_t bytes[3] = {jack_midi_data_t(message), jack_midi_data_t(message >> 8),
                                               jack_midi_data_t(message >> 16)};
            jack_midi_event_write(midi, 0, bytes, 3);
            c.sentAt.store(long(at));
        }
        const auto* l = static_cast<const float*>(jack_port_get_buffer(c.left, frames));
        const auto* r = static_cast<const float*>(jack_port_get_buffer(c.right, frames));
        const auto* b = static_cast<const float*>(jack_port_get_buffer(c.baseline, frames));
        const size_t n = std::min(size_t(frames), c.capacity - at);
        std::copy(l, l + n, c.leftSamples.begin() + long(at));
        std::copy(r, r + n, c.rightSamples.begin() + long(at));
        std::copy(b, b + n, c.baselineSamples.begin() + long(at));
        c.recorded.store(at + n);
        return 0;
    }

    static int rateChanged(jack_nframes_t now, void* self)
    {
        static_cast<JackKeysAndEars*>(self)->rate.store(now);
        return 0;
    }

    JackCycleLog log;
    std::atomic<jack_nframes_t> rate{0};
    std::atomic<uint32_t> pending{0};
    std::atomic<long> sentAt{-1};
    std::atomic<bool> restart{false};
};

}  // namespace tw::test
