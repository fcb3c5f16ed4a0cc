#pragma once
// A stand-in for the player, for tests of the player fixture's own checks
// (JackPlayerFixture.h): JACK clients of the test's own under the player's
// names, so that the fixture finds and joins them as it joins the player. As
// the player, it has one client for its MIDI input ("ToneWright Standalone",
// whose "midi_in_1" it joins to the test's keys itself, as the player joins
// the stored keyboard) and one for its audio ("ToneWright", which plays A4
// on "out_1" and "out_2" while the key is down, following the server's size
// block by block, and the rate): the ears that record the outputs are
// downstream of the audio client only, as they are of the player's. It can
// be given one fault of a player: it drops every fourth block, it holds the
// graph for a while at a new size (in its process callback at the first
// block of that size, or in its buffer-size callback), or it falls silent
// as soon as the test is about to ask for a new rate (aChangeIsAsked), a
// block or more before the graph's last cycle at the old rate, until its
// rate callback: a player that takes its instrument out at a notice of the
// rate that came early. Only the faults wait.
//
//     JackStandInPlayer standIn(JackStandInPlayer::Fault::HoldsItsCycleAtANewSize);
//     ASSERT_TRUE(standIn.open(server, "tw-keys:keys"));
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "WaitFor.h"
#include "platform/JackTestClient.h"

namespace tw::test {

class JackStandInPlayer
{
public:
    enum class Fault
    {
        None,
        DropsEveryFourthBlock,
        HoldsItsCycleAtANewSize,
        HoldsItsSizeCallback,
        FallsSilentWhenANewRateIsAsked,
    };

    explicit JackStandInPlayer(Fault fault_ = Fault::None,
                               std::chrono::milliseconds held_ = std::chrono::milliseconds(100))
        : fault(fault_), held(held_)
    {
    }

    // False when the server refused a client, a port or the joint to the
    // keys (a port's full name).
    template <class Server>
    bool open(const Server& server, const char* keysPort)
    {
        if (!midiJack.open(server, "ToneWright Standalone") || !jack.open(server, "ToneWright"))
            return false;
        keys = jack_port_register(midiJack.client, "midi_in_1", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        outs[0] = jack_port_register(jack.client, "out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        outs[1] = jack_port_register(jack.client, "out_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        rate.store(jack_get_sample_rate(jack.client));
        frames = jack_get_buffer_size(jack.client);
        jack_set_sample_rate_callback(jack.client, &JackStandInPlayer::rateChanged, this);
        if (fault == Fault::HoldsItsSizeCallback)
            jack_set_buffer_size_callback(jack.client, &JackStandInPlayer::sizeChanged, this);
        return keys && outs[0] && outs[1] && midiJack.start(&JackStandInPlayer::listen, this) &&
               jack.start(&JackStandInPlayer::process, this) &&
               jack_connect(midiJack.client, keysPort, jack_port_name(keys)) == 0;
    }

    // The test is about to ask for a change of the server. A stand-in that
    // falls silent then has played a whole silent block when this returns.
    void aChangeIsAsked()
    {
        if (fault != Fault::FallsSilentWhenANewRateIsAsked)
            return;
        const uint64_t before = silentBlocks.load();
        silent.store(true);
        tw::test::waitUntil([&] { return silentBlocks.load() > before; }, tw::test::kNoProgress,
                            std::chrono::milliseconds(1));
    }

    // Leaves the server, to be opened again.
    void close()
    {
        jack.close();
        midiJack.close();
    }

    JackTestClient midiJack;
    JackTestClient jack;

private:
    static int listen(jack_nframes_t frames, void* self)
    {
        auto& player = *static_cast<JackStandInPlayer*>(self);
        void* midi = jack_port_get_buffer(player.keys, frames);
        for (uint32_t i = 0; i < jack_midi_get_event_count(midi); ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, midi, i) == 0 && event.size == 3 && event.buffer[1] == 69)
                player.down.store((event.buffer[0] & 0xF0) == 0x90 && event.buffer[2] > 0);
        }
        return 0;
    }
    static int process(jack_nframes_t frames, void* self)
    {
        auto& player = *static_cast<JackStandInPlayer*>(self);
        if (frames != player.frames) {
            player.frames = frames;
            if (player.fault == Fault::HoldsItsCycleAtANewSize)
                std::this_thread::sleep_for(player.held);  // the fault: what is downstream waits
        }
        const bool down = player.down.load();
        const double step = 2.0 * M_PI * 440.0 / double(player.rate.load());
        const bool silent = player.silent.load();
        if (silent)
            player.silentBlocks.fetch_add(1);
        const bool dropped = (player.fault == Fault::DropsEveryFourthBlock && ++player.blocks % 4 == 0) || silent;
        auto* left = static_cast<float*>(jack_port_get_buffer(player.outs[0], frames));
        auto* right = static_cast<float*>(jack_port_get_buffer(player.outs[1], frames));
        for (jack_nframes_t k = 0; k < frames; ++k) {
            const float sample = down && !dropped ? float(0.25 * std::sin(player.phase)) : 0.0f;
            left[k] = right[k] = sample;
            player.phase = std::fmod(player.phase + step, 2.0 * M_PI);
        }
        return 0;
    }
    static int rateChanged(jack_nframes_t now, void* self)
    {
        auto& player = *static_cast<JackStandInPlayer*>(self);
        if (player.rate.exchange(now) != now)
            player.silent.store(false);
        return 0;
    }
    static int sizeChanged(jack_nframes_t, void* self)
    {
        std::this_thread::sleep_for(static_cast<JackStandInPlayer*>(self)->held);  // the fault
        return 0;
    }

    const Fault fault;
    const std::chrono::milliseconds held;
    jack_port_t* keys = nullptr;
    jack_port_t* outs[2] = {nullptr, nullptr};
    std::atomic<jack_nframes_t> rate{48000};
    double phase = 0;
    jack_nframes_t frames = 0;
    std::atomic<bool> down{false};
    uint64_t blocks = 0;
    std::atomic<bool> silent{false};  // FallsSilentWhenANewRateIsAsked, until the new rate
    std::atomic<uint64_t> silentBlocks{0};
};

}  // namespace tw::test
