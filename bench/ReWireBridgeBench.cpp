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
// library's message channel, as two processes would. Time is wall time per
// cycle; the counters give it in microseconds and as a percentage of the
// block period (frames / 44100 s). The aim at 64 frames is under 10 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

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
    bool served = true;
    const auto start = Clock::now();
    for (auto _ : state)
        served = bridge->drive(cycle) && served;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!served)
        state.SkipWithError("a cycle came back unserved");
    const double perCycle = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
    const double period = static_cast<double>(frames) / kSampleRate;
    state.counters["us_per_cycle"] = perCycle * 1e6;
    state.counters["pct_of_block"] = perCycle / period * 100.0;
}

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
