#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioHardware.h"
#include "platform/system/HostTime.h"
#include "WaitFor.h"

using namespace tw::platform;

namespace {

constexpr int maxBlocks = 1000;

// Filled on the timer thread; read after the stop.
struct Timing
{
    uint64 hostTimes[maxBlocks] = {};
    double sampleTimes[maxBlocks] = {};
    uint32 bufferCount = 0, channels = 0, byteSize = 0;
    bool hadInput = true;
    std::atomic<int> blocks{0};
};

AudioStatus timeBlock(AudioObjectId, const AudioStamp* now, const AudioIoBufferList* input, const AudioStamp*,
                      AudioIoBufferList* output, const AudioStamp*, void* data)
{
    auto& timing = *static_cast<Timing*>(data);
    const int n = timing.blocks.load();
    if (n < maxBlocks) {
        timing.hostTimes[n] = now->hostTime;
        timing.sampleTimes[n] = now->sampleTime;
    }
    timing.hadInput = input != nullptr;
    timing.bufferCount = output ? output->count : 0;
    timing.channels = output ? output->buffers[0].channelCount : 0;
    timing.byteSize = output ? output->buffers[0].byteSize : 0;
    timing.blocks.fetch_add(1);
    return kAudioOk;
}

AudioObjectId nullDevice()
{
    uint32 size = 0;
    getAudioHardwarePropertyInfo(kAudioPropertyDevices, &size, nullptr);
    std::vector<AudioObjectId> ids(size / sizeof(AudioObjectId));
    getAudioHardwareProperty(kAudioPropertyDevices, &size, ids.data());
    for (AudioObjectId id : ids) {
        char name[64] = {};
        uint32 length = sizeof name;
        getAudioDeviceProperty(id, 0, AudioDirection::Output, kAudioPropertyName, &length, name);
        if (std::string(name) == "Null Output")
            return id;
    }
    return 0;
}

}  // namespace

TEST(HostTimeTest, IsTheMonotonicClockInNanoseconds)
{
    const uint64 first = currentHostTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64 elapsed = hostTimeToNanoseconds(currentHostTime() - first);
    EXPECT_GE(elapsed, 20000000u);
    EXPECT_LT(elapsed, 60000000000u);  // nanoseconds, not anything finer
    EXPECT_EQ(nanosecondsToHostTime(hostTimeToNanoseconds(123456789)), 123456789u);
}

TEST(NullAudioTest, CallsOncePerBlockPeriodAndStopsForGood)
{
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    const AudioObjectId device = nullDevice();
    ASSERT_NE(device, 0u) << "the null device must always exist";
    const uint32 frames = 256;
    ASSERT_EQ(setAudioDeviceProperty(device, 0, AudioDirection::Output, kAudioPropertyBufferFrameSize, sizeof frames,
                                     &frames),
              kAudioOk);
    const double rate = 48000;
    const uint64 period = uint64(frames * 1e9 / rate);

    Timing timing;
    ASSERT_EQ(addAudioIoProc(device, timeBlock, &timing), kAudioOk);
    const uint64 started = currentHostTime();
    ASSERT_EQ(startAudioIoProc(device, timeBlock), kAudioOk);
    // A few hundred milliseconds and at least 20 blocks, however slowly a
    // busy machine runs them.
    const auto begun = std::chrono::steady_clock::now();
    tw::test::waitUntil([&] {
        return timing.blocks.load() >= 20 && std::chrono::steady_clock::now() - begun >= std::chrono::milliseconds(300);
    });
    ASSERT_EQ(stopAudioIoProc(device, timeBlock), kAudioOk);
    const uint64 stopped = currentHostTime();
    const int blocks = timing.blocks.load();

    // Never more blocks than periods fit, give or take a few for start and
    // stop. A thread starved on a loaded machine may be behind its clock
    // when it is stopped, so fewer say nothing; its stamps below keep the
    // period, and no block is skipped.
    const int expected = int((stopped - started) / period);
    EXPECT_LE(blocks, expected + 3);
    ASSERT_GE(blocks, 20);
    const uint64 span = timing.hostTimes[blocks - 1] - timing.hostTimes[0];
    EXPECT_NEAR(double(span) / (blocks - 1), double(period), period * 0.1);
    for (int i = 0; i < blocks; ++i)
        ASSERT_EQ(timing.sampleTimes[i], double(i) * frames) << "block " << i;
    EXPECT_GE(timing.hostTimes[0], started);  // the same clock as host time
    EXPECT_FALSE(timing.hadInput);
    EXPECT_EQ(timing.bufferCount, 1u);
    EXPECT_EQ(timing.channels, 2u);
    EXPECT_EQ(timing.byteSize, frames * 2 * 4);

    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(timing.blocks.load(), blocks) << "a call came after the stop";
    EXPECT_EQ(removeAudioIoProc(device, timeBlock), kAudioOk);
}

TEST(NullAudioTest, AsksForTheFirstBlockAsItStarts)
{
    // As a sound card asks for its first buffer when it starts: a player's
    // first block is not a whole period late. The longest period the device
    // runs, so that only a device that waits one fails.
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    const AudioObjectId device = nullDevice();
    ASSERT_NE(device, 0u);
    const uint32 frames = 4096;
    const double rate = 44100;
    ASSERT_EQ(setAudioDeviceProperty(device, 0, AudioDirection::Output, kAudioPropertyBufferFrameSize, sizeof frames,
                                     &frames),
              kAudioOk);
    ASSERT_EQ(setAudioDeviceProperty(device, 0, AudioDirection::Output, kAudioPropertyNominalSampleRate, sizeof rate,
                                     &rate),
              kAudioOk);
    const uint64 period = uint64(frames * 1e9 / rate);

    // A device that waits a period before its first block is late at every
    // start; one that asks at once is late only when the machine was too
    // busy to run its thread for a whole period, which three starts in a
    // row do not all meet.
    uint64 earliest = ~uint64(0);
    for (int start = 0; start < 3 && earliest >= period; ++start) {
        Timing timing;
        ASSERT_EQ(addAudioIoProc(device, timeBlock, &timing), kAudioOk);
        const uint64 started = currentHostTime();
        ASSERT_EQ(startAudioIoProc(device, timeBlock), kAudioOk);
        ASSERT_TRUE(tw::test::waitUntil([&] { return timing.blocks.load() >= 2; }));
        ASSERT_EQ(stopAudioIoProc(device, timeBlock), kAudioOk);
        earliest = std::min(earliest, timing.hostTimes[0] - started);
        // The next one a period after it.
        EXPECT_GE(timing.hostTimes[1] - timing.hostTimes[0], period * 9 / 10);
        EXPECT_EQ(timing.sampleTimes[0], 0.0);
        EXPECT_EQ(removeAudioIoProc(device, timeBlock), kAudioOk);
    }
    EXPECT_LT(earliest, period) << "the first block came a period after the start";
    const uint32 usual = 512;
    const double usualRate = 48000;
    setAudioDeviceProperty(device, 0, AudioDirection::Output, kAudioPropertyBufferFrameSize, sizeof usual, &usual);
    setAudioDeviceProperty(device, 0, AudioDirection::Output, kAudioPropertyNominalSampleRate, sizeof usualRate,
                           &usualRate);
}
