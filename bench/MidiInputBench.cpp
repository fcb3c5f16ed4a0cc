// The MIDI receive path: packet lists through the MIDI interface's input
// socket (parser, pooled events, port walk) to a receiver on a PMidiInput.
//  - BM_ReceivePath: events per second, three-byte notes in lists of 64
//    packets fed straight to the socket.
//  - BM_ReceivePathThroughLayer: the same through the MIDI layer's virtual
//    backend (its tap look-up and delivery) on the calling thread.
//  - BM_AddedLatencyOverJack: a JACK server on its dummy driver, with
//    real-time scheduling where this machine allows it ("server_realtime");
//    one client sends a note per period, a raw JACK client notes the host
//    time its process callback sees each note (the yardstick), and two
//    receivers of ours note when the note reaches them through the layer's
//    ring, MIDI thread and socket: a plain receiver on a PMidiInput, and the
//    player's own MIDI input (ToneWrightMidi), whose queue a thread standing
//    in for the audio thread drains as fast as it can. The latency each adds
//    over the raw client is reported as median, p99 and max in microseconds
//    (skipped when jackd cannot run).
#include <benchmark/benchmark.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/ToneWrightMidi.h"
#include "devices/IMidiEventReceiver.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "devices/POSXMidi.h"
#include "platform/JackTestServer.h"
#include "platform/midi/MidiSystem.h"
#include "platform/system/HostTime.h"
#include "platform/vst/Vst2Interface.h"

using namespace tw::platform;

namespace {

class CountingReceiver : public IMidiEventReceiver
{
public:
    virtual ~CountingReceiver() = default;
    void onMidiEvent(int32, PMidiEvent* event) override { sum += uint64(event->getData1()); }
    uint64 sum = 0;
};

constexpr int kPacketsPerList = 64;

void fillNotes(MidiPacketList* list, size_t size)
{
    MidiPacket* packet = midiPacketListInit(list);
    for (int i = 0; i < kPacketsPerList; ++i) {
        const uint8 note[3] = {0x90, uint8(i & 0x7F), 100};
        packet = midiPacketListAdd(list, size, packet, 1000 + uint64(i), sizeof note, note);
    }
}

void BM_ReceivePath(benchmark::State& state)
{
    CountingReceiver receiver;
    POSXMidiInSocket socket(nullptr, "1", 0, "Bench");
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    input.connect(&socket);
    alignas(4) static uint8 storage[kPacketsPerList * 16 + 16];
    auto* list = reinterpret_cast<MidiPacketList*>(storage);
    fillNotes(list, sizeof storage);
    for (auto _ : state)
        socket.onPacketList(list);
    benchmark::DoNotOptimize(receiver.sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * kPacketsPerList);
    input.disconnectAll();
}
BENCHMARK(BM_ReceivePath);

void BM_ReceivePathThroughLayer(benchmark::State& state)
{
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    const MidiEndpointRef source = VirtualMidi::addSource("Bench Source");
    POSXMidi::getLister().rescan();
    auto* midi = new POSXMidi;
    midi->open();
    PPort* socket = nullptr;
    for (int32 i = 0; i < midi->countOutputs(); ++i)
        if (midi->getOutput(i)->getSystemNameString().compareString(FString("Bench Source"), 0) == 0)
            socket = midi->getOutput(i);
    CountingReceiver receiver;
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    if (!socket || !input.connect(socket)) {
        state.SkipWithError("no socket for the virtual source");
    } else {
        alignas(4) static uint8 storage[kPacketsPerList * 16 + 16];
        auto* list = reinterpret_cast<MidiPacketList*>(storage);
        fillNotes(list, sizeof storage);
        for (auto _ : state)
            VirtualMidi::injectList(source, list);
        state.SetItemsProcessed(int64_t(state.iterations()) * kPacketsPerList);
    }
    benchmark::DoNotOptimize(receiver.sum);
    input.disconnectAll();
    midi->close();
    midi->release();
    VirtualMidi::removeAll();
    unsetenv("TONEWRIGHT_PLATFORM");
}
BENCHMARK(BM_ReceivePathThroughLayer);

// ---- added latency over a raw JACK client ----

constexpr int kLatencyNotes = 2000;

struct JackSide
{
    jack_client_t* sender = nullptr;
    jack_port_t* out = nullptr;
    jack_client_t* raw = nullptr;
    jack_port_t* in = nullptr;
    std::atomic<int> next{0};
    // Host time (ns) at which each note was seen: by the raw client, by the framework.
    std::vector<std::atomic<uint64>> rawSeen = std::vector<std::atomic<uint64>>(kLatencyNotes);
    std::vector<std::atomic<uint64>> frameworkSeen = std::vector<std::atomic<uint64>>(kLatencyNotes);
    std::vector<std::atomic<uint64>> playerSeen = std::vector<std::atomic<uint64>>(kLatencyNotes);

    static int send(jack_nframes_t frames, void* self)
    {
        auto& side = *static_cast<JackSide*>(self);
        void* buffer = jack_port_get_buffer(side.out, frames);
        jack_midi_clear_buffer(buffer);
        const int n = side.next.load(std::memory_order_relaxed);
        if (n < kLatencyNotes) {
            // The note number and velocity carry the note's index.
            const uint8 note[3] = {0x90, uint8(n & 0x7F), uint8((n >> 7) & 0x7F)};
            jack_midi_event_write(buffer, 0, note, 3);
            side.next.store(n + 1, std::memory_order_relaxed);
        }
        return 0;
    }
    static int receive(jack_nframes_t frames, void* self)
    {
        auto& side = *static_cast<JackSide*>(self);
        void* buffer = jack_port_get_buffer(side.in, frames);
        const uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0 && event.size == 3) {
                const int index = event.buffer[1] | (event.buffer[2] << 7);
                if (index < kLatencyNotes)
                    side.rawSeen[size_t(index)].store(currentHostTime(), std::memory_order_relaxed);
            }
        }
        return 0;
    }
};

class StampingReceiver : public IMidiEventReceiver
{
public:
    explicit StampingReceiver(JackSide& s) : side(s) {}
    virtual ~StampingReceiver() = default;
    void onMidiEvent(int32, PMidiEvent* event) override
    {
        const int index = event->getData1() | (event->getData2() << 7);
        if (index < kLatencyNotes)
            side.frameworkSeen[size_t(index)].store(currentHostTime(), std::memory_order_relaxed);
    }
    JackSide& side;
};

// Drains the player's MIDI input as its audio thread would, as often as it
// can, and notes when each note came out.
class PlayerDrain
{
public:
    PlayerDrain(ToneWrightMidi& midi, JackSide& side) : records(kBlock), storage(sizeof(VstEvents) + sizeof(VstEvent*) * kBlock)
    {
        block = reinterpret_cast<VstEvents*>(storage.data());
        for (int i = 0; i < kBlock; ++i) {
            records[size_t(i)].type = kVstMidiType;
            records[size_t(i)].byteSize = sizeof(VstMidiEvent);
            block->events[i] = reinterpret_cast<VstEvent*>(&records[size_t(i)]);
        }
        thread = std::thread([this, &midi, &side] {
            while (!quit.load(std::memory_order_relaxed)) {
                const int32 n = midi.drainEvents(block, kBlock);
                const uint64 now = currentHostTime();
                for (int32 i = 0; i < n; ++i) {
                    const char* data = records[size_t(i)].midiData;
                    const int index = (data[1] & 0x7F) | ((data[2] & 0x7F) << 7);
                    if ((data[0] & 0xF0) == 0x90 && index < kLatencyNotes)
                        side.playerSeen[size_t(index)].store(now, std::memory_order_relaxed);
                }
                std::this_thread::yield();
            }
        });
    }
    ~PlayerDrain()
    {
        quit.store(true);
        thread.join();
    }
    PlayerDrain(const PlayerDrain&) = delete;
    PlayerDrain& operator=(const PlayerDrain&) = delete;

private:
    static constexpr int kBlock = 1024;
    std::vector<VstMidiEvent> records;
    std::vector<unsigned char> storage;
    VstEvents* block = nullptr;
    std::atomic<bool> quit{false};
    std::thread thread;
};

// Median, p99 and max of what a receiver added over the raw client, in
// microseconds, under the given name.
void reportAdded(benchmark::State& state, const char* name, const JackSide& side,
                 const std::vector<std::atomic<uint64>>& seen)
{
    std::vector<double> added;
    int missing = 0;
    for (int i = 0; i < kLatencyNotes; ++i) {
        const uint64 raw = side.rawSeen[size_t(i)].load(), ours = seen[size_t(i)].load();
        missing += ours == 0;
        if (raw != 0 && ours != 0)
            added.push_back(double(int64(ours) - int64(raw)) / 1000.0);
    }
    const std::string prefix = name;
    state.counters[prefix + "_missing"] = missing;
    std::sort(added.begin(), added.end());
    if (added.empty())
        return;
    state.counters[prefix + "_median_us"] = added[added.size() / 2];
    state.counters[prefix + "_p99_us"] = added[std::min(added.size() - 1, added.size() * 99 / 100)];
    state.counters[prefix + "_max_us"] = added.back();
}

void BM_AddedLatencyOverJack(benchmark::State& state)
{
    tw::test::JackTestServer server("tw-bench-midi", 48000, 64);
    const std::string why = server.startRealTimeWhereAllowed();
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        for (auto _ : state) {
        }
        return;
    }
    server.makeDefault();
    unsetenv("TONEWRIGHT_PLATFORM");
    JackSide side;
    side.sender = server.openClient("bench-sender");
    side.raw = server.openClient("bench-raw");
    side.out = jack_port_register(side.sender, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    side.in = jack_port_register(side.raw, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(side.sender, &JackSide::send, &side);
    jack_set_process_callback(side.raw, &JackSide::receive, &side);
    side.next.store(kLatencyNotes);  // nothing sent until everything is connected
    jack_activate(side.sender);
    jack_activate(side.raw);
    jack_connect(side.raw, jack_port_name(side.out), jack_port_name(side.in));

    POSXMidi::getLister().rescan();
    auto* midi = new POSXMidi;
    midi->open();
    PPort* socket = nullptr;
    for (int32 i = 0; i < midi->countOutputs(); ++i)
        if (midi->getOutput(i)->getSystemNameString().compareString(FString("bench-sender:out"), 0) == 0)
            socket = midi->getOutput(i);
    StampingReceiver receiver(side);
    PMidiInput input(nullptr, "In", "midi", &receiver, 0);
    auto* player = new ToneWrightMidi;
    if (!socket || !input.connect(socket) || !player->getInputPort()->connect(socket)) {
        state.SkipWithError("the sender's socket was not found");
    } else {
        PlayerDrain drain(*player, side);
        for (auto _ : state) {
            side.next.store(0);
            while (side.next.load() < kLatencyNotes)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        int rawMissing = 0;
        for (int i = 0; i < kLatencyNotes; ++i)
            rawMissing += side.rawSeen[size_t(i)].load() == 0;
        // Notes a client missed (a cycle JACK skipped for it under load) and
        // events the layer lost to a full ring.
        state.counters["raw_missing"] = rawMissing;
        state.counters["ring_drops"] = double(midiDroppedEventCount());
        state.counters["server_realtime"] = server.isRealTime() ? 1 : 0;
        reportAdded(state, "receiver", side, side.frameworkSeen);
        reportAdded(state, "player", side, side.playerSeen);
    }
    input.disconnectAll();
    player->getInputPort()->disconnectAll();
    player->release();
    midi->close();
    midi->release();
    jack_deactivate(side.raw);
    jack_deactivate(side.sender);
    jack_client_close(side.raw);
    jack_client_close(side.sender);
}
BENCHMARK(BM_AddedLatencyOverJack)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
