#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/JackTestServer.h"
#include "platform/audio/AudioHardware.h"
#include "WaitFor.h"

using namespace tw::platform;

namespace {

std::vector<AudioObjectId> deviceList()
{
    uint32 size = 0;
    getAudioHardwarePropertyInfo(kAudioPropertyDevices, &size, nullptr);
    std::vector<AudioObjectId> ids(size / sizeof(AudioObjectId));
    getAudioHardwareProperty(kAudioPropertyDevices, &size, ids.data());
    ids.resize(size / sizeof(AudioObjectId));
    return ids;
}

AudioObjectId findNamed(const std::string& wanted)
{
    for (AudioObjectId id : deviceList()) {
        char name[128] = {};
        uint32 size = sizeof name;
        if (getAudioDeviceProperty(id, 0, AudioDirection::Output, kAudioPropertyName, &size, name) == kAudioOk &&
            wanted == name)
            return id;
    }
    return 0;
}

template <class T>
T value(AudioObjectId device, AudioDirection direction, AudioPropertyCode code)
{
    T result{};
    uint32 size = sizeof result;
    EXPECT_EQ(getAudioDeviceProperty(device, 0, direction, code, &size, &result), kAudioOk);
    return result;
}

struct Process
{
    std::atomic<int> blocks{0};
    std::atomic<bool> steadySampleTimes{true};
    std::atomic<uint32> outputBuffers{0}, inputBuffers{0}, byteSize{0};
};

AudioStatus processBlock(AudioObjectId, const AudioStamp* now, const AudioIoBufferList* input, const AudioStamp*,
                         AudioIoBufferList* output, const AudioStamp*, void* data)
{
    auto& process = *static_cast<Process*>(data);
    const int n = process.blocks.load();
    if (now->sampleTime != double(n) * 256)
        process.steadySampleTimes.store(false);
    process.outputBuffers.store(output ? output->count : 0);
    process.inputBuffers.store(input ? input->count : 0);
    process.byteSize.store(output ? output->buffers[0].byteSize : 0);
    process.blocks.fetch_add(1);
    return kAudioOk;
}

std::atomic<int> aliveChanges{0};
std::atomic<int> listChanges{0};

AudioStatus countAlive(AudioObjectId, uint32, AudioDirection, AudioPropertyCode, void*)
{
    aliveChanges.fetch_add(1);
    return kAudioOk;
}

AudioStatus countList(AudioPropertyCode, void*)
{
    listChanges.fetch_add(1);
    return kAudioOk;
}

}  // namespace

TEST(JackAudioTest, ServerIsOneDeviceRunByItsProcessCallback)
{
    tw::test::JackTestServer server("tw-test");
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    unsetenv("TONEWRIGHT_PLATFORM");
    const std::string failure = server.start();
    if (!failure.empty())
        GTEST_SKIP() << failure;
    server.makeDefault();

    const std::string deviceName = "JACK " + server.name();
    AudioObjectId device = 0;
    tw::test::waitUntil([&] {
        rescanAudioDevices();
        device = findNamed(deviceName);
        return device != 0 || server.exited();
    });
    if (device == 0 && server.exited())
        GTEST_SKIP() << "jackd exited at once: it cannot run on this machine";
    ASSERT_NE(device, 0u) << "the running server did not become a device";

    // The server's settings, which the device cannot change.
    EXPECT_EQ(value<double>(device, AudioDirection::Output, kAudioPropertyNominalSampleRate), 48000);
    EXPECT_EQ(value<uint32>(device, AudioDirection::Output, kAudioPropertyBufferFrameSize), 256u);
    const auto range = value<AudioValueRange>(device, AudioDirection::Output, kAudioPropertyBufferFrameSizeRange);
    EXPECT_EQ(range.minimum, 256);
    EXPECT_EQ(range.maximum, 256);
    const uint32 frames = 512;
    EXPECT_EQ(setAudioDeviceProperty(device, 0, AudioDirection::Output, kAudioPropertyBufferFrameSize, sizeof frames,
                                     &frames),
              kAudioIllegalOperation);
    AudioObjectId defaultOutput = 0;
    uint32 size = sizeof defaultOutput;
    getAudioHardwareProperty(kAudioPropertyDefaultOutput, &size, &defaultOutput);
    EXPECT_EQ(defaultOutput, device);

    // One mono stream per port: the dummy driver has two of each kind.
    Process process;
    ASSERT_EQ(addAudioIoProc(device, processBlock, &process), kAudioOk);
    ASSERT_EQ(startAudioIoProc(device, processBlock), kAudioOk);
    EXPECT_TRUE(tw::test::waitUntil([&] { return process.blocks.load() >= 20; }));
    ASSERT_EQ(stopAudioIoProc(device, processBlock), kAudioOk);
    const int blocks = process.blocks.load();
    EXPECT_TRUE(process.steadySampleTimes.load());
    EXPECT_EQ(process.outputBuffers.load(), 2u);
    EXPECT_EQ(process.inputBuffers.load(), 2u);
    EXPECT_EQ(process.byteSize.load(), 256u * 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(process.blocks.load(), blocks) << "a call came after the stop";
    removeAudioIoProc(device, processBlock);

    // The server going away kills the device and takes it off the list.
    addAudioDeviceListener(device, 0, AudioDirection::Output, kAudioPropertyAlive, countAlive, nullptr);
    addAudioHardwareListener(kAudioPropertyDevices, countList, nullptr);
    server.stop();
    EXPECT_TRUE(tw::test::waitUntil([&] { return findNamed(deviceName) == 0; }));
    EXPECT_TRUE(tw::test::waitUntil([] { return aliveChanges.load() >= 1 && listChanges.load() >= 1; }));
    removeAudioHardwareListener(kAudioPropertyDevices, countList, nullptr);
}
