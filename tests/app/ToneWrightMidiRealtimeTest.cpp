// While MIDI flows, the audio thread must not touch the heap or wait on a
// lock: draining the player's MIDI input, handing the events to the
// instrument and rendering. This program links the counting functions of
// RealtimeTestKit; it is a program of its own so that no other test runs
// with them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <jack/jack.h>
#include <jack/midiport.h>

#include "app/ContentsFolderScope.h"
#include "app/ToneWrightAudio.h"
#include "app/ToneWrightMidi.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "archive/FAttributeList.h"
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "audio/AsioDriver.h"
#include "audio/AsioSetup.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiEventPool.h"
#include "devices/PMidiInput.h"
#include "devices/MidiTestKit.h"
#include "devices/PMidiOutput.h"
#include "devices/POSXMidi.h"
#include "devices/PStudio.h"
#include "devices/RealtimeTestKit.h"
#include "core/FMessenger.h"
#include "platform/EnvironmentScope.h"
#include "platform/JackTestClient.h"
#include "platform/WindowTestSupport.h"
#include "platform/audio/AudioHardware.h"
#include "frame/UController.h"
#include "io/FNPath.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/vst/Vst2Interface.h"

using namespace realtimetest;

namespace {

// Sends one message from the source, as the MIDI thread does.
void send(PMidiOutput& source, int status, int data1, int data2, double time)
{
    auto* event = new PMidiEvent(status, data1, data2);
    event->setTime(time);
    source.sendEvent(event);
    event->release();
}

// Waits until count() reaches target or enough() holds; gives up only when
// the count stops moving for `stalled`. True when the target or enough was
// reached.
template <class Count, class Enough = bool (*)()>
bool waitWhileFlowing(Count count, long target, std::chrono::seconds stalled, Enough enough = [] { return false; })
{
    long last = count();
    auto moved = std::chrono::steady_clock::now();
    for (;;) {
        const long now = count();
        if (now >= target || enough())
            return true;
        if (now != last) {
            last = now;
            moved = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - moved >= stalled) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Passes the driver layer's calls to the audio processor; while counting is
// on, counts the allocations, frees and blocking locks of every process call
// on the audio thread and the events each block handed to the instrument.
class CountingProcessor : public IAsioSetupProcessor
{
public:
    explicit CountingProcessor(ToneWrightAudio* audio) : audio(audio) {}

    void setBlockSizeAndSampleRate(int32 blockSize, double sampleRate) override
    {
        audio->setBlockSizeAndSampleRate(blockSize, sampleRate);
    }
    void onDriverReset(bool failed) override { audio->onDriverReset(failed); }
    void start() override { audio->start(); }
    void stop() override { audio->stop(); }
    void process() override
    {
        const bool count = counting.load();
        ++allBlocks;
        if (count)
            startCounting();
        audio->process();
        if (!count)
            return;
        const RealtimeCounts counts = stopCounting();
        allocations += counts.allocations;
        frees += counts.frees;
        blockingLocks += counts.blockingLocks;
        const int32 events = audio->getEvents()->numEvents;
        delivered += events;
        if (events > mostInABlock.load())
            mostInABlock.store(events);
        ++blocks;
    }

    ToneWrightAudio* audio;
    std::atomic<bool> counting{false};
    std::atomic<long> allocations{0};
    std::atomic<long> frees{0};
    std::atomic<long> blockingLocks{0};
    std::atomic<long> delivered{0};
    std::atomic<int> blocks{0};
    std::atomic<int> allBlocks{0};  // counted or not
    std::atomic<int32> mostInABlock{0};
};

// Feeds note-ons, note-offs, retriggers and controllers for the given time,
// and for at least the given number of steps (four events each), so that a
// loaded machine, where each pause oversleeps, still sends enough.
void play(PMidiOutput& source, std::chrono::milliseconds duration, int& step, int minimumSteps = 0)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    const int last = step + minimumSteps;
    while (std::chrono::steady_clock::now() < end || step < last) {
        const int note = 48 + step % 24;
        const double time = 0.001 * step;
        send(source, 0x90, note, 100, time);
        send(source, 0x90, note, 90, time);  // sounding: gets a note-off first
        send(source, 0xB0, 1, step & 0x7F, time);
        if (step % 3 == 0)
            send(source, 0x80, 48 + (step + 12) % 24, 0, time);
        else
            send(source, 0x90, 48 + (step + 12) % 24, 0, time);
        ++step;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The player's audio side on the null device, as the start-up makes it: the
// stand-in loaded by the host, the MIDI input joined to a source of the
// test's, and the processor, counted, driven by the driver layer.
class NullOutputPlayer
{
public:
    NullOutputPlayer() : savedContents(UController::getContentsFolder()) {}
    ~NullOutputPlayer()
    {
        if (setup) {
            setup->stop();
            setup->closeDriver();
        }
        setup.reset();
        processor.reset();
        if (audio)
            audio->release();
        source.disconnectAll();
        if (midi) {
            midi->savePort();
            midi->release();
        }
        delete host;
        UController::getContentsFolder() = savedContents;
        FAttributeList::remove(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference);
    }
    NullOutputPlayer(const NullOutputPlayer&) = delete;
    NullOutputPlayer& operator=(const NullOutputPlayer&) = delete;

    void start()
    {
        setenv("TONEWRIGHT_PLATFORM", "headless", 1);
        FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference, 256);
        FNPath& contents = UController::getContentsFolder();
        contents.setDirectory(std::filesystem::path(tw::instrument::kBundleFolder).parent_path().string().c_str());
        contents.setName("");
        host = new VstHost;
        VstPlug* plug = host->loadPlugin(0);
        ASSERT_NE(plug, nullptr);
        midi = new ToneWrightMidi;
        ASSERT_TRUE(source.connect(midi->getInputPort()));
        audio = new ToneWrightAudio(plug);
        processor = std::make_unique<CountingProcessor>(audio);
        setup = std::make_unique<AsioSetup>(processor.get(), false);
        const int32 index = setup->findDriver("Null Output");
        ASSERT_GE(index, 0);
        ASSERT_TRUE(setup->openDriver(index));
        audio->restoreRouting();
        ASSERT_TRUE(setup->start());
    }

    const FNPath savedContents;
    VstHost* host = nullptr;
    ToneWrightMidi* midi = nullptr;
    PMidiOutput source{nullptr, "Keys", "system"};
    ToneWrightAudio* audio = nullptr;
    std::unique_ptr<CountingProcessor> processor;
    std::unique_ptr<AsioSetup> setup;
};

TEST(ToneWrightMidiRealtime, AudioThreadAllocatesNothingWhileMidiFlowsIntoTheInstrument)
{
    NullOutputPlayer player;
    ASSERT_NO_FATAL_FAILURE(player.start());
    CountingProcessor& processor = *player.processor;

    // Warm-up: the first blocks with events may set things up.
    int step = 0;
    play(player.source, std::chrono::milliseconds(200), step);
    const int64 heapTakes = PMidiEventPool::instance().getHeapTakes();

    processor.counting.store(true);
    play(player.source, std::chrono::milliseconds(600), step, 300);
    // A starved machine runs few blocks meanwhile: play on while blocks
    // still come, until enough have.
    waitWhileFlowing([&] { return long(processor.blocks.load()); }, LONG_MAX, std::chrono::seconds(30), [&] {
        if (processor.blocks.load() > 20 && processor.delivered.load() > 1000)
            return true;
        play(player.source, std::chrono::milliseconds(10), step);
        return false;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the last events drain
    processor.counting.store(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    player.setup->stop();

    EXPECT_GT(processor.blocks.load(), 20);
    EXPECT_GT(processor.delivered.load(), 1000) << "MIDI must have flowed into the instrument";
    EXPECT_EQ(processor.allocations.load(), 0);
    EXPECT_EQ(processor.frees.load(), 0);
    EXPECT_EQ(processor.blockingLocks.load(), 0);
    EXPECT_EQ(PMidiEventPool::instance().getHeapTakes(), heapTakes);
}

// Once the driver asked to be opened anew, the blocks that still come hand
// the instrument no MIDI: it waits in the input's queue, a fixed ring, and
// reaches the instrument in the first blocks after the driver ran again.
// Neither the blocks meanwhile nor those after allocate, free or block.
TEST(ToneWrightMidiRealtime, MidiKeptWhileTheDriverIsOpenedAnewAllocatesNothing)
{
    NullOutputPlayer player;
    ASSERT_NO_FATAL_FAILURE(player.start());
    CountingProcessor& processor = *player.processor;
    int step = 0;
    play(player.source, std::chrono::milliseconds(200), step);  // warm-up
    ASSERT_TRUE(waitWhileFlowing([&] { return long(processor.allBlocks.load()); }, LONG_MAX,
                                 std::chrono::seconds(30), [&] { return player.midi->countPendingEvents() == 0; }));

    player.setup->requestReset();
    processor.counting.store(true);
    const int before = processor.blocks.load();
    play(player.source, std::chrono::milliseconds(100), step, 50);
    ASSERT_TRUE(waitWhileFlowing([&] { return long(processor.blocks.load()); }, before + 10, std::chrono::seconds(30)));
    EXPECT_EQ(processor.delivered.load(), 0) << "MIDI went to blocks of a driver about to be opened anew";
    const int32 kept = player.midi->countPendingEvents();
    EXPECT_GE(kept, 200);

    player.setup->handleResetRequest();
    ASSERT_TRUE(player.setup->isRunning());
    ASSERT_TRUE(waitWhileFlowing([&] { return processor.delivered.load(); }, kept, std::chrono::seconds(30)))
        << "the kept MIDI did not reach the instrument";
    processor.counting.store(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    player.setup->stop();
    EXPECT_EQ(processor.allocations.load(), 0);
    EXPECT_EQ(processor.frees.load(), 0);
    EXPECT_EQ(processor.blockingLocks.load(), 0);
}

// Draining a queue longer than the limit, with note releases that wait for
// the next block, moves nothing through the heap and takes no lock either.
TEST(ToneWrightMidiRealtime, DrainingBeyondTheLimitAllocatesNothing)
{
    auto* midi = new ToneWrightMidi;
    PMidiOutput source(nullptr, "Keys", "system");
    ASSERT_TRUE(source.connect(midi->getInputPort()));
    std::vector<VstMidiEvent> records(1024);
    std::vector<unsigned char> storage(sizeof(VstEvents) + sizeof(VstEvent*) * records.size());
    auto* block = reinterpret_cast<VstEvents*>(storage.data());
    VstEvent** slots = block->events;
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].type = kVstMidiType;
        records[i].byteSize = sizeof(VstMidiEvent);
        slots[i] = reinterpret_cast<VstEvent*>(&records[i]);
    }
    for (int i = 0; i < 1500; ++i)
        send(source, (i % 2 == 0 ? 0x90 : 0x80) | (i & 0x0F), 36 + i % 60, 100, 0.001 * i);

    startCounting();
    const int32 first = midi->drainEvents(block, 1024);
    const int32 kept = midi->countPendingEvents();
    const int32 second = midi->drainEvents(block, 1024);
    const RealtimeCounts counted = stopCounting();

    EXPECT_EQ(counted.allocations, 0);
    EXPECT_EQ(counted.frees, 0);
    EXPECT_EQ(counted.blockingLocks, 0);
    EXPECT_EQ(first, 1024);
    EXPECT_GT(kept, 0);
    EXPECT_EQ(second, kept);
    source.disconnectAll();
    midi->savePort();
    midi->release();
}

TEST(ToneWrightMidiRealtime, CountingSeesAnAllocation)
{
    // The checks above would be empty if the counting functions were not in use.
    startCountingAllocations();
    auto* event = new PEvent();  // ordinary heap
    EXPECT_EQ(stopCountingAllocations(), 1);
    event->release();
}

// A JACK client that writes kPerBlock MIDI messages into its output in every
// cycle while flooding: notes on and off over four octaves and a controller.
class MidiFlood
{
public:
    static constexpr int kPerBlock = 1000;

    bool open(const tw::test::JackTestServer& server)
    {
        if (!jack.open(server, "tw-flood"))
            return false;
        out = jack_port_register(jack.client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        return out && jack.start(&MidiFlood::process, this);
    }
    void close() { jack.close(); }

    tw::test::JackTestClient jack;
    jack_port_t* out = nullptr;
    std::atomic<bool> flooding{false};
    std::atomic<long> written{0};
    std::atomic<long> fullBlocks{0};  // cycles that took all kPerBlock messages

private:
    static int process(jack_nframes_t frames, void* self)
    {
        auto& flood = *static_cast<MidiFlood*>(self);
        void* buffer = jack_port_get_buffer(flood.out, frames);
        jack_midi_clear_buffer(buffer);
        if (!flood.flooding.load())
            return 0;
        int n = 0;
        for (; n < kPerBlock; ++n) {
            const int note = 36 + (n / 2) % 48;
            const jack_midi_data_t on[3] = {0x90, jack_midi_data_t(note), 100};
            const jack_midi_data_t off[3] = {0x80, jack_midi_data_t(note), 0};
            const jack_midi_data_t controller[3] = {0xB0, 1, jack_midi_data_t(n & 0x7F)};
            const jack_midi_data_t* bytes = n % 5 == 4 ? controller : (n % 2 == 0 ? on : off);
            if (jack_midi_event_write(buffer, jack_nframes_t(n * int(frames) / kPerBlock), bytes, 3) != 0)
                break;
        }
        flood.written.fetch_add(n);
        if (n == kPerBlock)
            flood.fullBlocks.fetch_add(1);
        return 0;
    }
};

class ToneWrightMidiJackRealtime : public tw::platform::test::HeadlessWindowTest
{
};

// The hard case through the real path: a JACK server with 64-frame blocks, a
// client sending 1000 messages a block into the player's JACK MIDI input,
// and the player's audio processor run by the JACK audio driver: its process
// calls allocate nothing, free nothing and take no lock that may block, also
// while the server's size changes under it.
TEST_F(ToneWrightMidiJackRealtime, AThousandEventsPerBlockThroughJackNeitherAllocateFreeNorLock)
{
    tw::test::JackTestServer server("tw-rt-flood", 48000, 64);
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    server.makeDefault();
    EnvironmentScope environment;
    environment.set("TONEWRIGHT_PLATFORM", nullptr);
    MidiFlood flood;
    ASSERT_TRUE(flood.open(server));
    tw::platform::rescanAudioDevices();
    POSXMidi::getLister().rescan();

    auto* studio = new PStudio;
    ASSERT_TRUE(studio->addDevice(new POSXMidi, PStudio::kFixedDevice | 0x002));
    studio->openDevices();
    tw::test::ContentsFolder contents(std::filesystem::path(tw::instrument::kBundleFolder).parent_path().string());
    auto* host = new VstHost;
    VstPlug* plug = host->loadPlugin(0);
    ASSERT_NE(plug, nullptr);
    PPort* source = miditest::findMidiSource("tw-flood:out");
    ASSERT_NE(source, nullptr);
    FDefaultPool::instance()->setString("ToneWrightMidi", "MIDI Port", source->getSystemName().text());
    auto* midi = new ToneWrightMidi;
    midi->openPort();
    ASSERT_EQ(midi->getInputPort()->getConnectionCount(), 1);

    auto* audio = new ToneWrightAudio(plug);
    CountingProcessor processor(audio);
    {
        AsioSetup setup(&processor, false);
        const int32 index = setup.findDriver(("JACK " + server.name()).c_str());
        ASSERT_GE(index, 0);
        ASSERT_TRUE(setup.openDriver(index));
        ASSERT_EQ(setup.getBlockSize(), 64);
        audio->restoreRouting();
        ASSERT_TRUE(setup.start());

        // Warm-up: blocks flow with the flood on (a loaded machine may hold
        // the first ones back). Then blocks are counted until 200 have run
        // and a whole flood has reached the instrument in one block, or, on
        // a machine too starved for that (its MIDI thread falls behind the
        // sender and a flood reaches the instrument over several blocks),
        // until at least kFloor have run and the counting has gone on for
        // kEnough. Only a flow that stops for kStalled ends the wait early
        // (and fails below).
        constexpr int kFloor = 20;
        constexpr auto kEnough = std::chrono::seconds(20);
        constexpr auto kStalled = std::chrono::seconds(30);
        flood.flooding.store(true);
        const bool warmed = waitWhileFlowing([&] { return processor.allBlocks.load(); }, 20, kStalled);
        processor.counting.store(true);
        const auto counted = std::chrono::steady_clock::now();
        waitWhileFlowing([&] { return long(processor.blocks.load()); }, LONG_MAX, kStalled, [&] {
            const long blocks = long(processor.blocks.load());
            if (blocks >= 200 && processor.mostInABlock.load() >= MidiFlood::kPerBlock)
                return true;
            return blocks >= kFloor && std::chrono::steady_clock::now() - counted >= kEnough;
        });
        // Another program changes the server's size, as the flood goes on:
        // the driver hands the longer blocks on in pieces of its buffers'
        // size and the shorter ones as they come, with no reset.
        for (const jack_nframes_t frames : {256u, 32u}) {
            ASSERT_EQ(jack_set_buffer_size(flood.jack.client, frames), 0);
            const long before = long(processor.blocks.load());
            EXPECT_TRUE(waitWhileFlowing([&] { return long(processor.blocks.load()); }, before + kFloor, kStalled))
                << "the audio blocks stopped at " << frames << " frames";
        }
        EXPECT_FALSE(setup.isResetRequested());
        processor.counting.store(false);
        flood.flooding.store(false);
        setup.stop();
        setup.closeDriver();
        ASSERT_TRUE(warmed) << "no audio blocks ran with the flood on";
        EXPECT_GE(processor.blocks.load(), kFloor) << "the audio blocks stopped while counted";
    }
    EXPECT_GT(flood.fullBlocks.load(), 0) << "the sender's buffer must take 1000 messages a block";
    // What reaches a block varies with how far a busy machine's MIDI thread
    // falls behind the sender; what is proved holds for every block that ran,
    // whatever it carried. Events must have reached the instrument.
    std::printf("[ flood ] %d blocks counted, at most %d events in one block\n", int(processor.blocks.load()),
                int(processor.mostInABlock.load()));
    EXPECT_GT(processor.mostInABlock.load(), 0) << "no event reached the instrument";
    EXPECT_EQ(processor.allocations.load(), 0);
    EXPECT_EQ(processor.frees.load(), 0);
    EXPECT_EQ(processor.blockingLocks.load(), 0);

    audio->release();
    midi->savePort();
    midi->release();
    delete host;
    studio->closeDevices();
    FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
    studio->removeAllDevices();
    delete studio;
    FDefaultPool::instance()->removeGroup(ToneWrightMidi::kSettingsGroup, 0);
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    tw::platform::rescanAudioDevices();
    EXPECT_TRUE(tw::test::JackTestServer::waitUntilNoPorts(flood.jack.client, "^ToneWright"))
        << "the player's clients stayed on the server";
    flood.close();
}

}  // namespace
