// The driver layer's own work per block: the I/O procedure's copies, the
// hand-over to the host and the host side's conversion, with an empty audio
// processor, on a headless device driven block by block. The counter
// "period_pct" is the share of the block's period (at 44.1 kHz) spent.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "archive/FAttributeList.h"
#include "archive/FDefaults.h"
#include "audio/AsioDriver.h"
#include "audio/AsioDriverState.h"
#include "audio/AsioSetup.h"
#include "audio/HALAudioDevice.h"
#include "platform/audio/AudioHardware.h"

namespace {

using namespace tw::platform;

class EmptyProcessor : public IAsioSetupProcessor
{
public:
    void setBlockSizeAndSampleRate(int32, double) override {}
    void onDriverReset(bool) override {}
    void start() override {}
    void stop() override {}
    void process() override {}
};

// A buffer list shaped like the device's stored configuration.
std::vector<uint8> listLike(const AudioIoBufferList& shape, std::vector<std::vector<float>>& data)
{
    std::vector<uint8> bytes(audioIoBufferListSize(shape.count));
    auto* list = reinterpret_cast<AudioIoBufferList*>(bytes.data());
    list->count = shape.count;
    for (uint32 i = 0; i < shape.count; ++i) {
        data.emplace_back(shape.buffers[i].byteSize / 4, 0.125f);
        list->buffers[i] = {shape.buffers[i].channelCount, shape.buffers[i].byteSize, data.back().data()};
    }
    return bytes;
}

void BM_DriverBlock(benchmark::State& state)
{
    const auto channels = uint32(state.range(0));
    const auto frames = int32(state.range(1));
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    HeadlessAudio::removeAllDevices();
    HeadlessAudioDeviceFixture fixture;
    fixture.name = "Bench";
    fixture.inputStreams = {channels};
    fixture.outputStreams = {channels};
    HeadlessAudio::addDevice(fixture);
    FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference, frames);
    {
        EmptyProcessor processor;
        AsioSetup setup(&processor, false);
        if (!setup.openDriver(setup.findDriver("Bench"))) {
            state.SkipWithError("the headless device did not open");
            return;
        }
        for (uint32 c = 0; c < channels; c += 2) {
            setup.setInputActive(int32(c), true);
            setup.setOutputActive(int32(c), true);
        }
        if (setup.getBlockSize() != frames || !setup.start()) {
            state.SkipWithError("the driver did not start at the block size");
            return;
        }
        AsioDriverState& driver = driverState();
        HALAudioDevice& device = *driver.devices[0];
        std::vector<std::vector<float>> inData;
        std::vector<std::vector<float>> outData;
        std::vector<uint8> in = listLike(*device.getInputInfo()->getConfiguration(), inData);
        std::vector<uint8> out = listLike(*device.getOutputInfo()->getConfiguration(), outData);
        AudioStamp now{};
        for (auto _ : state) {
            now.hostTime += 1000000;
            HALAudioDevice::ioProc(device.getDeviceId(), &now, reinterpret_cast<AudioIoBufferList*>(in.data()), &now,
                                   reinterpret_cast<AudioIoBufferList*>(out.data()), &now, &device);
            benchmark::DoNotOptimize(outData[0].data());
        }
        // A rate counter, inverted: CPU seconds / (blocks x period / 100).
        const double periodSeconds = double(frames) / 44100.0;
        state.counters["period_pct"] = benchmark::Counter(double(state.iterations()) * periodSeconds / 100.0,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        setup.stop();
    }
    HeadlessAudio::removeAllDevices();
}

BENCHMARK(BM_DriverBlock)->ArgsProduct({{2, 16}, {64, 1024}})->Unit(benchmark::kMicrosecond);

}  // namespace
