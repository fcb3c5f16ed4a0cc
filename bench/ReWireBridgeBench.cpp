// One mixer cycle's round trip across the ReWire bridge, without synthesis:
// the mixer thread calls the ZephonReWire module's drive entry, whose bridge
// device writes the cycle into the shared memory and posts the start signal;
// the bridge panel's render thread (ReWireThread) fills every requested
// channel with a constant, marks it served and posts the stop signal; the
// device copies the served channels into the mixer's buffers.
//
// Both sides run in this one process on two threads (the module loaded
// through the platform loader, the panel application beside it); they meet
// only through the shared memory, the named semaphores and the stand-in
// library's message channel, as two processes would. Each cycle is timed
// on its own (wall time): the counters give the mean and the 99th
// percentile of the served cycles and the longest cycle of all in
// microseconds, the mean and the 99th percentile as a percentage of the
// block period (frames / 44100 s), and the cycles that went out unserved (a
// render that missed its period, and the ones right after it while that
// render still ran: back to back, as here, they are many and quick). The aim
// at 64 frames is a 99th percentile under 10 % of the period.
//
// BM_SemaphoreRoundTrip is the yardstick: the same two named semaphores
// between two threads, the render side copying the same floats, without the
// module, the records or the link's checks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/rewire/ReWireBridgePanelApp.h"
#include "app/rewire/ZephonTestKit.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kSampleRate = 44100;
constexpr int32_t kLargestFrames = 512;

// The application's side without an instrument: each render writes a
// constant into the requested channels and marks them served.
class ConstantBridgePanel : public ReWireFramework::ReWireBridgePanelApp
{
public:
    ~ConstantBridgePanel() override { closeBridge(); }

    void onQuit() override {}
    void showMessage(const char*) override {}
    void render(BridgeControlBlock* block, BridgeBuffers& channels, BridgeMidiEvent*) override
    {
        const int32_t frames = channels.checkedFramesToRender();
        for (int32_t c = 0; c < channels.getMappedChannelCount(); ++c)
        {
            if (!ReWireFramework::testBit(block->requestedChannels, static_cast<uint16_t>(c)))
                continue;
            float* buffer = channels.getChannelBuffer(c);
            for (int32_t i = 0; i < frames; ++i)
                buffer[i] = 0.25f;
            ReWireFramework::setBit(block->servedChannels, static_cast<uint16_t>(c));
        }
    }
    void startRenderThread() override
    {
        if (thread)
            return;
        thread = std::make_unique<ReWireFramework::ReWireThread>(this);
        thread->setName("ReWireThread");
        thread->start();
    }
    void stopRenderThread() override
    {
        if (!thread)
            return;
        if (thread->join(5000))
            thread.reset();
        else
            stranded = thread.release();  // still running: never deleted under it
    }
    bool isRenderThreadStranded() override { return stranded != nullptr; }

private:
    std::unique_ptr<ReWireFramework::ReWireThread> thread;
    ReWireFramework::ReWireThread* stranded = nullptr;
};

// A module copy with a device of the given channel count, its panel
// connected and ready. One exists at a time (one panel application per
// process).
class BridgeWorld
{
public:
    explicit BridgeWorld(int channels) : channelCount(channels)
    {
        module.spec.channels.clear();
        for (int c = 0; c < channels; ++c)
            module.spec.channels.push_back({"Out " + std::to_string(c + 1), false});
        ready = connect();
    }
    ~BridgeWorld()
    {
        if (panel)
            panel->closeBridge();
        if (deviceOpen)
            module.rw.closeDevice();
        panel.reset();
    }

    // One cycle as the mixer drives it; true when every channel was served.
    bool drive(zephon_test::MixerCycle& cycle)
    {
        std::memset(cycle.output.servedChannels, 0, sizeof(cycle.output.servedChannels));
        cycle.output.eventList.count = 0;
        module.rw.driveAudio(&cycle.input, &cycle.output);
        return cycle.served(0) && cycle.served(channelCount - 1);
    }

    const int channelCount;
    bool ready = false;

private:
    bool connect()
    {
        if (!module.installAndLoad())
            return false;
        char name[32];
        int32_t version = 0;
        module.rw.getDeviceNameAndVersion(&version, name);
        deviceOpen = module.open(kSampleRate, kLargestFrames) == 1;
        if (!deviceOpen)
            return false;
        panel = std::make_unique<ConstantBridgePanel>();
        panel->open();
        if (!panel->connect(module.spec.signature.c_str()))
            return false;
        module.idleFor(20);
        if (!panel->openBridge(module.spec.ipcName.c_str(), channelCount))
            return false;
        // 'rInf' → 'AInf' → 'pRdy', pumped on both sides like their main
        // threads do, until a cycle comes back served.
        zephon_test::MixerCycle cycle(channelCount, 64);
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end)
        {
            module.rw.idle();
            panel->idle();
            if (drive(cycle))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    zephon_test::ZephonModule module;
    std::unique_ptr<ConstantBridgePanel> panel;
    bool deviceOpen = false;
};

std::unique_ptr<BridgeWorld> world;

BridgeWorld* worldWith(int channels)
{
    if (!world || world->channelCount != channels)
    {
        world.reset();
        world = std::make_unique<BridgeWorld>(channels);
    }
    return world->ready ? world.get() : nullptr;
}

// The counters of a run of timed served cycles (microseconds each).
void reportCycles(benchmark::State& state, std::vector<double>& cycles, int frames, int64_t unserved, double longest)
{
    state.counters["unserved"] = static_cast<double>(unserved);
    if (cycles.empty())
        return;
    double total = 0.0;
    for (double us : cycles)
        total += us;
    std::sort(cycles.begin(), cycles.end());
    const double mean = total / static_cast<double>(cycles.size());
    const double p99 = cycles[std::min(cycles.size() - 1, cycles.size() * 99 / 100)];
    const double period = 1e6 * static_cast<double>(frames) / kSampleRate;
    state.counters["us_per_cycle"] = mean;
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = std::max(longest, cycles.back());
    state.counters["pct_of_block"] = mean / period * 100.0;
    state.counters["p99_pct_of_block"] = p99 / period * 100.0;
}

void BM_BridgeRoundTrip(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    BridgeWorld* bridge = worldWith(channels);
    if (!bridge)
    {
        state.SkipWithError("the bridge did not come up");
        return;
    }
    zephon_test::MixerCycle cycle(channels, frames);
    std::vector<double> cycles;
    cycles.reserve(1 << 20);
    int64_t unserved = 0;
    double longest = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const bool served = bridge->drive(cycle);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        longest = std::max(longest, us);
        if (!served)
            ++unserved;
        else if (cycles.size() < cycles.capacity())
            cycles.push_back(us);
    }
    reportCycles(state, cycles, frames, unserved, longest);
}

// Two named semaphores between two threads, the render side writing the
// cycle's floats into every channel: the hand-over without the bridge.
void BM_SemaphoreRoundTrip(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    const std::string base = "twbenchsem" + std::to_string(::getpid());
    BridgeSemaphore start, stop, renderStart, renderStop;
    if (!start.create((base + "Start").c_str()) || !stop.create((base + "Stop").c_str()) ||
        !renderStart.open((base + "Start").c_str()) || !renderStop.open((base + "Stop").c_str()))
    {
        state.SkipWithError("no named semaphores");
        return;
    }
    std::vector<std::vector<float>> shared(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    std::vector<std::vector<float>> mixer = shared;
    std::atomic<bool> quit{false};
    std::thread render([&] {
        while (renderStart.wait(-1) && !quit.load())
        {
            for (std::vector<float>& channel : shared)
                std::fill(channel.begin(), channel.end(), 0.25f);
            renderStop.post();
        }
    });
    std::vector<double> cycles;
    cycles.reserve(1 << 20);
    for (auto _ : state)
    {
        const auto begin = Clock::now();
        start.post();
        stop.wait(-1);
        for (size_t c = 0; c < shared.size(); ++c)
            std::memcpy(mixer[c].data(), shared[c].data(), sizeof(float) * static_cast<size_t>(frames));
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
        if (cycles.size() < cycles.capacity())
            cycles.push_back(us);
    }
    quit.store(true);
    start.post();
    render.join();
    reportCycles(state, cycles, frames, 0, 0.0);
}

BENCHMARK(BM_SemaphoreRoundTrip)
    ->ArgNames({"frames", "channels"})
    ->Args({64, 2})
    ->Args({512, 16})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Channels change last, so that each device is set up once.
BENCHMARK(BM_BridgeRoundTrip)
    ->ArgNames({"frames", "channels"})
    ->Args({64, 2})
    ->Args({512, 2})
    ->Args({64, 16})
    ->Args({512, 16})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The device closes and the module unloads before static destruction.
    world.reset();
    return 0;
}
