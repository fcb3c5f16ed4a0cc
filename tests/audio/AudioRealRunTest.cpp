// A second of real audio through the whole driver layer: the JACK server on
// its dummy backend, checked by a second JACK client, and the null device.
#include <jack/jack.h>
#include <algorithm>
#include <unistd.h>

#include <cmath>

#include "AudioTestHost.h"
#include "audio/AsioSetup.h"
#include "platform/JackTestServer.h"
#include "WaitFor.h"

namespace {

constexpr int32 kFrames = 256;

// Sample n of the test signal: a ramp of a thousand steps, never zero.
float signalAt(uint64 n)
{
    return static_cast<float>((n % 1000) + 1) / 2000.0f;
}

class SignalProcessor : public IAsioSetupProcessor
{
public:
    AsioSetup* setup = nullptr;
    uint64 next = 0;
    std::atomic<int32> blocks{0};
    std::atomic<bool> positionsContinuous{true};
    double lastPosition = -1;

    void setBlockSizeAndSampleRate(int32, double) override {}
    void onDriverReset(bool) override {}
    void start() override {}
    void stop() override {}
    void process() override
    {
        float* left = setup->getOutputBuffer(0);
        float* right = setup->getOutputBuffer(1);
        const int32 n = setup->getBlockSize();
        for (int32 k = 0; k < n; ++k) {
            const float v = signalAt(next + uint64(k));
            if (left)
                left[k] = v;
            if (right)
                right[k] = -v;
        }
        next += uint64(n);
        const double position = setup->getSamplePosition();
        if (lastPosition >= 0 && position != lastPosition + n)
            positionsContinuous = false;
        lastPosition = position;
        ++blocks;
    }
};

// Records what arrives at its one input port into a preallocated store.
struct Checker
{
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    std::vector<float> samples = std::vector<float>(48000 * 4);
    std::atomic<size_t> count{0};

    static int process(jack_nframes_t frames, void* self)
    {
        auto& c = *static_cast<Checker*>(self);
        const auto* in = static_cast<const float*>(jack_port_get_buffer(c.port, frames));
        size_t at = c.count.load();
        for (jack_nframes_t k = 0; k < frames && at < c.samples.size(); ++k)
            c.samples[at++] = in[k];
        c.count.store(at);
        return 0;
    }
};

class AudioRealRunTest : public HeadlessAudioTest
{
protected:
    SignalProcessor processor;

    // Runs the set-up on the named driver for at least a second and until
    // it ran that many blocks, however slowly a busy machine runs them;
    // answers the seconds it ran.
    double runForBlocks(const char* driver, int32 blocks)
    {
        AsioSetup setup(&processor, false);
        processor.setup = &setup;
        const int32 index = setup.findDriver(driver);
        EXPECT_GE(index, 0) << driver;
        if (index < 0 || !setup.openDriver(index) || !setup.start()) {
            ADD_FAILURE() << driver << " did not start";
            return 0;
        }
        const auto began = std::chrono::steady_clock::now();
        tw::test::waitUntil([&] {
            return processor.blocks.load() >= blocks && std::chrono::steady_clock::now() - began >= std::chrono::seconds(1);
        });
        setup.stop();
        const std::chrono::duration<double> ran = std::chrono::steady_clock::now() - began;
        setup.closeDriver();
        return ran.count();
    }
};

TEST_F(AudioRealRunTest, SignalRenderedThroughJackArrivesAtAnotherClient)
{
    tw::test::JackTestServer server("tw-audio-test", 48000, kFrames);
    if (const std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    server.makeDefault();
    const std::string& name = server.name();
    Checker checker;
    checker.client = server.openClient("checker");
    ASSERT_NE(checker.client, nullptr) << "the JACK server did not take a client";
    checker.port = jack_port_register(checker.client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(checker.client, &Checker::process, &checker);
    ASSERT_EQ(jack_activate(checker.client), 0);

    setenv("TONEWRIGHT_PLATFORM", "", 1);
    tw::platform::rescanAudioDevices();
    FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference, kFrames);
    const std::string driver = "JACK " + name;
    {
        AsioSetup setup(&processor, false);
        processor.setup = &setup;
        const int32 index = setup.findDriver(driver.c_str());
        ASSERT_GE(index, 0) << driver;
        ASSERT_TRUE(setup.openDriver(index));
        ASSERT_EQ(setup.getBlockSize(), kFrames);
        ASSERT_TRUE(setup.start());
        const char** ports = jack_get_ports(checker.client, "^ToneWright[^:]*:out_1$", nullptr, JackPortIsOutput);
        ASSERT_NE(ports, nullptr);
        const std::string source = ports[0];
        jack_free(ports);
        ASSERT_EQ(jack_connect(checker.client, source.c_str(), jack_port_name(checker.port)), 0);
        // A second of signal at least, however slowly a busy machine runs it.
        const auto began = std::chrono::steady_clock::now();
        tw::test::waitUntil([&] {
            return processor.blocks.load() > 100 && checker.count.load() >= 48000 &&
                   std::chrono::steady_clock::now() - began >= std::chrono::seconds(1);
        });
        setup.stop();
    }
    jack_deactivate(checker.client);
    // The hardware layer lets go of its JACK client while the server lives.
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    tw::platform::rescanAudioDevices();
    EXPECT_TRUE(tw::test::JackTestServer::waitUntilNoPorts(checker.client, "^ToneWright"))
        << "the hardware layer's client stayed on the server";
    jack_client_close(checker.client);

    EXPECT_GT(processor.blocks.load(), 100);
    EXPECT_TRUE(processor.positionsContinuous.load());
    const size_t count = checker.count.load();
    size_t first = 0;
    while (first < count && checker.samples[first] == 0.0f)
        ++first;
    ASSERT_LT(first + 20000, count) << "too little of the signal arrived";
    // Every sample that arrived is exactly a sample of the ramp, never a
    // scaled, inverted or mixed one. On a loaded machine JACK may miss a
    // cycle or the driver may silence an overloaded block, so a gap of
    // zeros or a jump in the ramp may occur; most of the window must still
    // arrive, and in long unbroken runs.
    uint64 wrong = 0, silent = 0;
    size_t run = 1, longestRun = 1;
    for (size_t k = first; k < first + 20000; ++k) {
        const float v = checker.samples[k];
        if (v == 0.0f) {
            ++silent;
            run = 0;
            continue;
        }
        const long step = std::lround(v * 2000.0f) - 1;
        if (step < 0 || step >= 1000 || v != signalAt(uint64(step))) {
            ++wrong;
            run = 0;
            continue;
        }
        const float before = k > first ? checker.samples[k - 1] : 0.0f;
        const bool follows = before != 0.0f && v == signalAt(uint64(std::lround(before * 2000.0f)));
        run = follows ? run + 1 : 1;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_LT(silent, 2000u) << "most of the signal must arrive";
    EXPECT_GE(longestRun, size_t(4096)) << "the signal must arrive in long unbroken runs";
}

TEST_F(AudioRealRunTest, NullDeviceRunsTheHostAtTheBlockRate)
{
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference, 512);
    const double seconds = runForBlocks("Null Output", 60);
    // 48 kHz in blocks of 512: about 94 a second, never more (a busy
    // machine may run fewer).
    EXPECT_GE(processor.blocks.load(), 60);
    EXPECT_LE(processor.blocks.load(), int32(seconds * 48000 / 512) + 3);
    EXPECT_TRUE(processor.positionsContinuous.load());
}

}  // namespace
