/*
 * Provides the two tools the audio driver tests build on: a host whose callbacks record what the
 * driver sends, and a fixture that gives each test an empty list of headless devices. A test adds
 * devices, then openWithBuffers selects one, initialises the driver and creates buffers with the
 * recording callbacks. From then on the callbacks write to static arrays and counters, which the
 * test reads from its own thread. The fixture clears this shared state before and after every
 * test.
 */
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "archive/FAttributeList.h"
#include "archive/FDefaults.h"
#include "audio/AsioDriver.h"
#include "audio/AsioDriverNames.h"
#include "audio/AsioDriverState.h"
#include "audio/AsioInterface.h"
#include "platform/audio/AudioHardware.h"
#include "WaitFor.h"

// A host for driving the driver directly: its callbacks record what arrives
// in fixed arrays (they run on the audio threads), and a test may hold the
// buffer-switch callback until it releases it.
struct TestHost
{
    // Later events are still counted but no longer stored, so a count may exceed this and must not
    // be used as an index unchecked.
    static constexpr int32 kMax = 8192;
    struct Switch
    {
        int32 index;
        ASIOBool direct;
        // Stays -1 when the switch came through the callback without time information.
        double position;
    };

    // The callbacks receive no user pointer, so everything they record has to be static.
    static inline Switch switches[kMax];
    static inline std::atomic<int32> switchCount{0};
    static inline int32 messages[kMax];
    static inline std::atomic<int32> messageCount{0};
    // Answered to the driver's time info query, and so lets a test choose which of the two switch
    // callbacks it wants.
    static inline std::atomic<bool> timeInfo{true};
    static inline std::atomic<bool> hold{false};
    // Tells the test that the callback is really waiting, which setting hold alone does not.
    static inline std::atomic<bool> holding{false};
    static inline float outputValue = 0.25f;

    static void reset()
    {
        switchCount = 0;
        messageCount = 0;
        timeInfo = true;
        hold = false;
        holding = false;
        outputValue = 0.25f;
    }

    static void onSwitch(int32 index, ASIOBool direct, double position)
    {
        const int32 n = switchCount.load();
        if (n < kMax)
            switches[n] = Switch{index, direct, position};
        // Stored after the entry is written, so a reader who sees n + 1 finds entry n complete.
        // Reading and storing separately takes one writer at a time; two would claim the same
        // entry.
        switchCount.store(n + 1);
        // Blocks the calling audio thread itself, so the test has to clear hold before the driver
        // can go on.
        while (hold.load()) {
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        holding = false;
    }
    static void bufferSwitch(int32 index, ASIOBool direct) { onSwitch(index, direct, -1); }
    static ASIOTime* bufferSwitchTimeInfo(ASIOTime* time, int32 index, ASIOBool direct)
    {
        onSwitch(index, direct, asioToDouble(time->timeInfo.samplePosition));
        return time;
    }
    static void sampleRateDidChange(ASIOSampleRate) {}
    static int32 asioMessage(int32 selector, int32 value, void*, double*)
    {
        // The two queries are answered before the recording step, so they never show up in
        // countMessages.
        if (selector == kAsioSupportsTimeInfo)
            return timeInfo.load() ? 1 : 0;
        if (selector == kAsioSelectorSupported)
            return value == kAsioSupportsTimeInfo ? 1 : 0;
        const int32 n = messageCount.load();
        if (n < kMax)
            messages[n] = selector;
        messageCount.store(n + 1);
        return 1;
    }
    static int32 countMessages(int32 selector)
    {
        int32 count = 0;
        for (int32 i = 0; i < messageCount.load() && i < kMax; ++i)
            count += messages[i] == selector ? 1 : 0;
        return count;
    }
    static inline ASIOCallbacks callbacks{&bufferSwitch, &sampleRateDidChange, &asioMessage, &bufferSwitchTimeInfo};
};

// Waits until the predicate holds (or never will).
template <typename Predicate>
bool eventually(Predicate predicate)
{
    return tw::test::waitUntil(predicate, tw::test::kNoProgress, std::chrono::milliseconds(1));
}

// Headless devices only, a clean driver and host before and after each test.
class HeadlessAudioTest : public ::testing::Test
{
protected:
    using Fixture = tw::platform::HeadlessAudioDeviceFixture;
    using Audio = tw::platform::HeadlessAudio;

    void SetUp() override
    {
        // Set again for every test, because another test in the same process may have changed it;
        // the last argument overwrites an existing value.
        setenv("TONEWRIGHT_PLATFORM", "headless", 1);
        Audio::removeAllDevices();
        TestHost::reset();
        FDefaults& preferences = currentApplicationPreferences();
        // Drops a buffer size that an earlier test may have stored in the shared preferences.
        FAttributeList::remove(preferences.getValues().cell(), kAsioBufferSizePreference);
    }

    void TearDown() override
    {
        // The driver is shut down first, while its device still exists, and the host is reset
        // last, when no callback should be recording any more.
        ASIOExit();
        AsioDriverNames::deleteInstance();
        Audio::removeAllDevices();
        TestHost::reset();
    }

    static Fixture device(const char* name, std::vector<uint32> inputs, std::vector<uint32> outputs)
    {
        Fixture f;
        f.name = name;
        f.inputStreams = std::move(inputs);
        f.outputStreams = std::move(outputs);
        return f;
    }

    // Selects the driver of that display name; false when it is not listed.
    static bool select(const char* name)
    {
        char buffer[64];
        // The first index that does not answer 0 ends the list, so the device count is not needed.
        for (int32 i = 0; getHalDeviceName(i, buffer, 32) == 0; ++i) {
            if (std::strcmp(buffer, name) == 0)
                return selectHalDevice(i) == 0;
        }
        return false;
    }

    static std::vector<std::string> names()
    {
        std::vector<std::string> list;
        char buffer[64];
        for (int32 i = 0; getHalDeviceName(i, buffer, 32) == 0; ++i)
            list.emplace_back(buffer);
        return list;
    }

    // Opens the named device and creates buffers for the given channels.
    static void openWithBuffers(const char* name, std::vector<ASIOBufferInfo>& infos, int32 size = 256)
    {
        // The order is fixed: a device must be selected before ASIOInit, and the driver
        // initialised before it can create buffers. A failed ASSERT returns from this helper only,
        // so a caller that depends on the buffers has to check for it.
        ASSERT_TRUE(select(name));
        ASIODriverInfo info{};
        ASSERT_EQ(ASIOInit(&info), ASE_OK);
        ASSERT_EQ(ASIOCreateBuffers(infos.data(), int32(infos.size()), size, &TestHost::callbacks), ASE_OK);
    }

    static bool drained() { return driverState().pending() == 0; }
};
