#pragma once
// The simplest JACK client that sounds: one output "out" that plays a sine
// without end at the server's rate, for tests that measure what the server
// does to any client (the blocks it drops under load, the pauses of its
// cycles) beside the program they test: cycles() has the start and size of
// each cycle since the last restartCycles(). The process callback only
// computes samples and notes its cycle (JackCycleLog), and calls nothing of
// JACK's with the client: a test that abandons the client of a graph that
// went away forgets its handle while libjack may still run a last cycle.
//
//     tw::test::JackSineClient sine;
//     ASSERT_TRUE(sine.open(server, "tw-sine", 440.0));
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/JackCycleLog.h"
#include "platform/JackTestClient.h"

namespace tw::test {

class JackSineClient
{
public:
    // False when the server refused the client or its port.
    template <class Server>
    bool open(const Server& server, const char* name, double frequency = 440.0)
    {
        if (!jack.open(server, name))
            return false;
        pitch = frequency;
        rate.store(jack_get_sample_rate(jack.client));
        jack_set_sample_rate_callback(jack.client, &JackSineClient::rateChanged, this);
        out = jack_port_register(jack.client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (out && jack.start(&JackSineClient::process, this))
            return true;
        jack.close();
        return false;
    }
    void close() { jack.close(); }
    void abandon() { jack.abandon(); }

    // The cycles since the log began afresh (at: the frames played before).
    std::vector<JackCycleLog::Cycle> cycles() const { return log.cycles(); }
    void restartCycles() { log.restart(); }

    JackTestClient jack;
    jack_port_t* out = nullptr;

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto& sine = *static_cast<JackSineClient*>(self);
        sine.log.record(sine.played, frames, sine.rate.load());
        sine.played += frames;
        auto* samples = static_cast<float*>(jack_port_get_buffer(sine.out, frames));
        // The rate is read each cycle: the server may change it.
        const double step = 2.0 * M_PI * sine.pitch / double(std::max<jack_nframes_t>(1, sine.rate.load()));
        for (jack_nframes_t k = 0; k < frames; ++k) {
            samples[k] = float(0.25 * std::sin(sine.phase));
            sine.phase = std::fmod(sine.phase + step, 2.0 * M_PI);
        }
        return 0;
    }
    static int rateChanged(jack_nframes_t now, void* self)
    {
        static_cast<JackSineClient*>(self)->rate.store(now);
        return 0;
    }

    std::atomic<jack_nframes_t> rate{48000};
    double pitch = 440.0;
    double phase = 0.0;
    size_t played = 0;
    // Some minutes of cycles at the smallest sizes a test runs.
    JackCycleLog log{size_t(1) << 16};
};

}  // namespace tw::test
