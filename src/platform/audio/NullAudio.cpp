// The null device: a stereo output that always exists. A timer thread calls
// the I/O procedures once per block period on the monotonic clock and
// discards what they write, so the program runs without sound hardware.
// Under the test-only TONEWRIGHT_TEST_FAILING_AUDIO it also offers the
// devices a test names to fail (see AudioBackend.h).
#include <time.h>

#include <cerrno>

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/system/HostTime.h"

namespace tw::platform {

namespace {

constexpr const char* kNullDeviceName = "Null Output";
constexpr uint32 nullMaxFrames = 4096;
constexpr uint32 nullChannels = 2;

timespec toTimespec(uint64 nanoseconds)
{
    timespec t{};
    t.tv_sec = time_t(nanoseconds / 1000000000u);
    t.tv_nsec = long(nanoseconds % 1000000000u);
    return t;
}

// Owned by the null backend; its timer thread exists only while running.
class NullDevice final : public AudioDevice
{
public:
    explicit NullDevice(const char* deviceName = kNullDeviceName)
        : AudioDevice(NotificationDelivery::NotificationThread)
    {
        name = deviceName;
        manufacturer = "ToneWright";
        transport = kAudioTransportVirtual;
        sampleRates = {44100, 48000, 88200, 96000};
        sampleRate.store(48000);
        bufferFrameSize.store(512);
        minBufferFrameSize.store(32);
        maxBufferFrameSize.store(nullMaxFrames);
        direction(AudioDirection::Output).streams = {{newAudioObjectId(), nullChannels, 32}};
        samples = std::make_unique<float[]>(nullMaxFrames * nullChannels);
    }

    ~NullDevice() override { stopIo(); }

    bool startIo() override
    {
        quit.store(false);
        timer = std::make_unique<Thread>();
        timer->setScheduling({SchedulingPolicy::RoundRobin, 39});
        if (!timer->create(&NullDevice::timerEntry, this)) {
            timer.reset();
            return false;
        }
        timer->open();
        return true;
    }

    void stopIo() override
    {
        if (!timer)
            return;
        quit.store(true);
        timer->join(-1);
        timer.reset();
    }

private:
    static void timerEntry(void* self) { static_cast<NullDevice*>(self)->timerLoop(); }

    void timerLoop()
    {
        // The first block is asked for as soon as the device starts, as a
        // sound card asks for its first buffer when it starts; each next
        // one a period after the one before.
        uint64 deadline = currentHostTime();
        while (!quit.load(std::memory_order_relaxed)) {
            const uint32 frames = bufferFrameSize.load(std::memory_order_relaxed);
            const double rate = sampleRate.load(std::memory_order_relaxed);
            const uint64 now = currentHostTime();
            // After a long stall (a suspended machine) start afresh instead of
            // calling many blocks back to back.
            if (now > deadline + nanosecondsToHostTime(100000000u))
                deadline = now;
            for (uint32 i = 0; i < frames * nullChannels; ++i)
                samples[i] = 0.0f;
            AudioIoBufferList output;
            output.count = 1;
            output.buffers[0] = {nullChannels, frames * nullChannels * 4, samples.get()};
            AudioStamp stampNow, inputTime, outputTime;
            stampBlock(now, frames, stampNow, inputTime, outputTime);
            runIoProcs(stampNow, nullptr, inputTime, &output, outputTime);
            deadline += nanosecondsToHostTime(uint64(double(frames) * 1e9 / rate));
            const timespec wake = toTimespec(hostTimeToNanoseconds(deadline));
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
            }
        }
    }

    std::unique_ptr<float[]> samples;
    std::unique_ptr<Thread> timer;
    std::atomic<bool> quit{false};
};

class NullBackend final : public AudioBackend
{
public:
    void scan(std::vector<std::shared_ptr<AudioDevice>>& devices) override
    {
        if (!devices.empty())
            return;
        devices.push_back(std::make_shared<NullDevice>());
        // Test-only: the devices a test names to fail (see AudioBackend.h).
        for (const std::string& name : failingDeviceNamesForTests())
            if (name != "*" && name != kNullDeviceName)
                devices.push_back(std::make_shared<NullDevice>(name.c_str()));
    }
    bool contributesWhenHeadless() const override { return true; }
};

// Last in the list: it is the default output only when nothing else plays.
const AudioBackendRegistration nullRegistration(40, [] { return std::unique_ptr<AudioBackend>(new NullBackend); });

}  // namespace

}  // namespace tw::platform
