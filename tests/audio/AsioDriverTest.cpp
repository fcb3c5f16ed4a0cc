/*
 * Drives the ASIO functions against headless audio devices, with TestHost standing in for the host
 * and recording its callbacks. A device moves on when a test runs a block, so switches and
 * positions can be counted exactly. In direct mode the host is called during that block; in queued
 * mode an ASIOXThread calls it, so tests wait until the queue is drained before they look. The
 * usual order is to select a device, initialise, create buffers, start and stop. The driver's
 * state is shared by the whole process.
 */
#include "audio/AsioDriver.h"

#include "AudioTestHost.h"
#include "audio/ASIOXThread.h"
#include "audio/HALAudioDevice.h"

namespace {

class AsioDriverTest : public HeadlessAudioTest
{
protected:
    // The two output channels, counted from 0. Creating the buffers fills in the two halves of
    // each, which the overload test writes to.
    std::vector<ASIOBufferInfo> stereoOut{{ASIOFalse, 0, {}}, {ASIOFalse, 1, {}}};

    // The device must exist before it is opened by name. The returned id is what runBlock and
    // removeDevice need.
    tw::platform::AudioObjectId openStereo(const char* name = "Dev")
    {
        const auto id = Audio::addDevice(device(name, {}, {2}));
        openWithBuffers(name, stereoOut);
        return id;
    }
};

TEST_F(AsioDriverTest, InitWithoutOrWithUnknownDriverFailsCleanly)
{
    ASIODriverInfo info{};
    // The selection belongs to the process, so this holds when no earlier test has chosen a
    // device.
    if (std::strcmp(getSelectedHalDeviceName(), "**Undefined**") == 0) {
        EXPECT_EQ(ASIOInit(&info), ASE_NotPresent);  // nothing selected yet in this process
    }
    EXPECT_FALSE(loadAsioDriver("No Such Device"));
    const auto id = Audio::addDevice(device("Gone Soon", {}, {2}));
    ASSERT_TRUE(loadAsioDriver("Gone Soon"));
    // Loading found the device, but ASIOInit needs it again. One that goes away in between must
    // give an error, and the calls that depend on a successful init must then refuse as well.
    Audio::removeDevice(id);
    EXPECT_EQ(ASIOInit(&info), ASE_NotPresent);
    int32 in = -1;
    int32 out = -1;
    EXPECT_EQ(ASIOGetChannels(&in, &out), ASE_NotPresent);
    EXPECT_EQ(ASIOStart(), ASE_NotPresent);
}

TEST_F(AsioDriverTest, InitFillsTheDriverInfo)
{
    Audio::addDevice(device("Studio Interface", {2}, {4}));
    ASSERT_TRUE(loadAsioDriver("Studio Interface"));
    ASIODriverInfo info{};
    ASSERT_EQ(ASIOInit(&info), ASE_OK);
    EXPECT_EQ(info.asioVersion, 2);
    EXPECT_EQ(info.driverVersion, 1);
    EXPECT_STREQ(info.name, "Studio Interface");
    EXPECT_STREQ(info.errorMessage, "No ASIO Driver Error");
    int32 in = 0;
    int32 out = 0;
    ASSERT_EQ(ASIOGetChannels(&in, &out), ASE_OK);
    EXPECT_EQ(in, 2);
    EXPECT_EQ(out, 4);
    EXPECT_EQ(ASIOFuture(kAsioCanTimeInfo, nullptr), ASE_SUCCESS);
    // An unknown selector is told apart from a known one by its result, so a host can probe for
    // features.
    EXPECT_EQ(ASIOFuture(12345, nullptr), ASE_NotPresent);
}

TEST_F(AsioDriverTest, BlockSizesOutsideThirtyTwoToTwoThousandFortyEightAreRefused)
{
    Fixture wide = device("Wide", {}, {2});
    // The device itself would take 16 to 4096 frames, so the refusals of 31 and 2049 come from the
    // driver's own limits.
    wide.minBufferFrameSize = 16;
    wide.maxBufferFrameSize = 4096;
    Audio::addDevice(wide);
    ASSERT_TRUE(select("Wide"));
    ASSERT_EQ(ASIOInit(nullptr), ASE_OK);
    const struct
    {
        int32 size;
        ASIOError result;
    } cases[] = {{31, ASE_InvalidParameter}, {32, ASE_OK}, {2048, ASE_OK}, {2049, ASE_InvalidParameter}};
    for (const auto& c : cases) {
        ASIOBufferInfo infos[2] = {{ASIOFalse, 0, {}}, {ASIOFalse, 1, {}}};
        EXPECT_EQ(ASIOCreateBuffers(infos, 2, c.size, &TestHost::callbacks), c.result) << c.size;
        // Also after a refusal, so that each size starts without buffers from the one before.
        ASIODisposeBuffers();
    }
    // Channels 0 and 1 exist; 2 is the first one past the end.
    ASIOBufferInfo bad = {ASIOFalse, 2, {}};
    EXPECT_EQ(ASIOCreateBuffers(&bad, 1, 256, &TestHost::callbacks), ASE_InvalidParameter);
}

TEST_F(AsioDriverTest, PreferredSizeFollowsThePreferenceWithinTheDeviceRange)
{
    Audio::addDevice(device("Dev", {}, {2}));
    ASSERT_TRUE(select("Dev"));
    ASSERT_EQ(ASIOInit(nullptr), ASE_OK);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int32 minimum = 0, maximum = 0, preferred = 0, granularity = -1;
    ASSERT_EQ(ASIOGetBufferSize(&minimum, &maximum, &preferred, &granularity), ASE_OK);
    EXPECT_EQ(preferred, 256);
    EXPECT_EQ(granularity, 0);
    // Takes effect at the next query without another init. The wish for 4096 is cut to the
    // device's largest size, 2048.
    FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference, 4096);
    ASSERT_EQ(ASIOGetBufferSize(&minimum, &maximum, &preferred, &granularity), ASE_OK);
    EXPECT_EQ(minimum, 32);
    EXPECT_EQ(maximum, 2048);
    EXPECT_EQ(preferred, 2048);
}

TEST_F(AsioDriverTest, DeviceReportingSizeZeroIsAnErrorNotAHang)
{
    Fixture zero = device("Zero", {}, {2});
    zero.minBufferFrameSize = 0;
    zero.maxBufferFrameSize = 0;
    zero.bufferFrameSize = 0;
    Audio::addDevice(zero);
    ASSERT_TRUE(select("Zero"));
    ASSERT_EQ(ASIOInit(nullptr), ASE_OK);
    int32 minimum = 0, maximum = 0, preferred = 0, granularity = 0;
    EXPECT_EQ(ASIOGetBufferSize(&minimum, &maximum, &preferred, &granularity), ASE_HWMalfunction);
    ASIOBufferInfo infos[2] = {{ASIOFalse, 0, {}}, {ASIOFalse, 1, {}}};
    // 32 is within the driver's own limits but above this device's maximum of 0, so no size can be
    // right.
    EXPECT_EQ(ASIOCreateBuffers(infos, 2, 32, &TestHost::callbacks), ASE_InvalidParameter);
    EXPECT_EQ(ASIOStart(), ASE_NotPresent);
    // A device that cannot be used must still be possible to close.
    EXPECT_EQ(ASIOExit(), ASE_OK);
}

TEST_F(AsioDriverTest, RefusedSampleRateLeavesTheOldRateAndReportsNoClock)
{
    openStereo();
    ASSERT_EQ(ASIOStart(), ASE_OK);
    EXPECT_EQ(ASIOCanSampleRate(48000), ASE_OK);
    EXPECT_EQ(ASIOCanSampleRate(96000), ASE_NoClock);
    EXPECT_EQ(ASIOSetSampleRate(44100), ASE_OK);  // the current rate: nothing happens
    // A rate the device lacks must not end up as the current one: the query below still answers
    // 44100.
    EXPECT_EQ(ASIOSetSampleRate(96000), ASE_NoClock);
    double rate = 0;
    ASSERT_EQ(ASIOGetSampleRate(&rate), ASE_OK);
    EXPECT_EQ(rate, 44100);
    // The driver was started above and ASIOStop was not called: the failed change has stopped it
    // and does not start it again.
    EXPECT_FALSE(driverState().running.load());
    // The refusal is not final; a rate the device does know can still be set.
    EXPECT_EQ(ASIOSetSampleRate(48000), ASE_OK);
    ASSERT_EQ(ASIOGetSampleRate(&rate), ASE_OK);
    EXPECT_EQ(rate, 48000);
}

TEST_F(AsioDriverTest, DeviceThatFailsToStartIsUndone)
{
    Fixture broken = device("Broken", {}, {2});
    broken.startFails = true;
    Audio::addDevice(broken);
    // Opening and creating the buffers work; the fault shows when the device is started.
    openWithBuffers("Broken", stereoOut);
    EXPECT_EQ(ASIOStart(), ASE_NotPresent);
    EXPECT_FALSE(driverState().running.load());
    // The failed start must leave no buffer thread behind, or a later stop or start would deal
    // with one that serves no device.
    EXPECT_EQ(driverState().thread.load(), nullptr);
    // Stopping a driver that does not run is no error, so a host may call it after a failed start.
    EXPECT_EQ(ASIOStop(), ASE_OK);
}

// A device that asks for its first block as it starts, as a sound card asks
// for its first buffer (the null device does): the block is run while the
// device's start tells that it runs.
tw::platform::AudioStatus runBlockAsItStarts(tw::platform::AudioObjectId id, uint32, tw::platform::AudioDirection,
                                             tw::platform::AudioPropertyCode, void*)
{
    // The listener hears of a change, not of the new value, so it asks for it; the same property
    // also changes when the device stops.
    uint32 running = 0;
    uint32 size = sizeof running;
    tw::platform::getAudioDeviceProperty(id, 0, tw::platform::AudioDirection::Output,
                                         tw::platform::kAudioPropertyRunning, &size, &running);
    if (running != 0)
        tw::platform::HeadlessAudio::runBlock(id);
    return tw::platform::kAudioOk;
}

TEST_F(AsioDriverTest, TheBlockADeviceAsksForAsItStartsReachesTheHost)
{
    const auto id = openStereo();
    // Must be in place before the start, since the change it waits for happens inside ASIOStart.
    ASSERT_EQ(tw::platform::addAudioDeviceListener(id, 0, tw::platform::AudioDirection::Output,
                                                   tw::platform::kAudioPropertyRunning, runBlockAsItStarts, nullptr),
              tw::platform::kAudioOk);
    ASSERT_EQ(ASIOStart(), ASE_OK);
    // In direct mode the host is called on the device's thread: by now.
    EXPECT_EQ(TestHost::switchCount.load(), 1) << "the first block was dropped: the host waits a period for the next";
    // Taken off before the stop, so that the change back to not running no longer reaches it.
    tw::platform::removeAudioDeviceListener(id, 0, tw::platform::AudioDirection::Output,
                                            tw::platform::kAudioPropertyRunning, runBlockAsItStarts, nullptr);
    EXPECT_EQ(ASIOStop(), ASE_OK);
}

TEST_F(AsioDriverTest, DirectModeCallsTheHostOnTheIoThreadWithAlternatingHalves)
{
    const auto id = openStereo();
    ASSERT_EQ(ASIOStart(), ASE_OK);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Audio::runBlock(id));
    ASSERT_EQ(TestHost::switchCount.load(), 6);
    for (int i = 0; i < 6; ++i) {
        // The halves take turns from 0: 0, 1, 0, 1, 0, 1.
        EXPECT_EQ(TestHost::switches[i].index, i % 2) << i;
        EXPECT_EQ(TestHost::switches[i].direct, ASIOTrue);
        // The position already includes the block being handed over: 256 at the first switch, 1536
        // at the sixth.
        EXPECT_EQ(TestHost::switches[i].position, 256.0 * (i + 1));
    }
    ASIOSamples position{};
    ASIOTimeStamp stamp{};
    ASSERT_EQ(ASIOGetSamplePosition(&position, &stamp), ASE_OK);
    // Asked from outside the callback, the position agrees with the last switch: 6 * 256 = 1536.
    EXPECT_EQ(asioToDouble(position), 6 * 256.0);
    EXPECT_GT(asioToDouble(stamp), 0.0);
    EXPECT_EQ(ASIOStop(), ASE_OK);
}

TEST_F(AsioDriverTest, HostWithoutTimeInfoGetsPlainBufferSwitches)
{
    // The host now declines time records, so the driver has to fall back to the simpler callback
    // and the block must still arrive.
    TestHost::timeInfo = false;
    const auto id = openStereo();
    ASSERT_EQ(ASIOStart(), ASE_OK);
    ASSERT_TRUE(Audio::runBlock(id));
    ASSERT_EQ(TestHost::switchCount.load(), 1);
    EXPECT_EQ(TestHost::switches[0].position, -1.0);  // the plain callback has no time record
}

TEST_F(AsioDriverTest, QueuedModeSkipsTheFirstBlockThenResyncs)
{
    const auto id = openStereo();
    const uint8 queued = 1;
    // The choice is passed as a pointer to one byte, 1 for queued. It is made before ASIOStart,
    // which sets up the buffer thread.
    ASSERT_EQ(ASIOFuture(kAsioSelectQueuedMode, const_cast<uint8*>(&queued)), ASE_SUCCESS);
    ASSERT_EQ(ASIOStart(), ASE_OK);
    ASSERT_TRUE(Audio::runBlock(id));
    ASSERT_TRUE(eventually(drained));
    // The queue is empty and yet the host was not called: the first block was passed over on
    // purpose.
    EXPECT_EQ(TestHost::switchCount.load(), 0);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Audio::runBlock(id));
        // Waiting after each block keeps the thread from falling behind; otherwise blocks could be
        // dropped and the counts below would vary.
        ASSERT_TRUE(eventually(drained));
    }
    ASSERT_TRUE(eventually([] { return TestHost::switchCount.load() == 4; }));
    // The skipped block used up half 0, so the host begins with half 1.
    const int32 expected[] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TestHost::switches[i].index, expected[i]) << i;
        // Skipped frames count as well: the first switch is at 512, the fourth at 1280.
        EXPECT_EQ(TestHost::switches[i].position, 256.0 * (i + 2));
    }
    // The host is told once about the gap left by the skipped block, not at each switch.
    EXPECT_EQ(TestHost::countMessages(kAsioResyncRequest), 1);
    int32 in = 0, out = 0;
    ASSERT_EQ(ASIOGetLatencies(&in, &out), ASE_OK);
    // Two blocks of 256 frames.
    EXPECT_EQ(out, 512);  // a queued block counts twice
    EXPECT_EQ(ASIOStop(), ASE_OK);
}

TEST_F(AsioDriverTest, OverloadDropsABlockSilencesAndSkipsTheHost)
{
    const auto id = openStereo();
    const uint8 queued = 1;
    ASSERT_EQ(ASIOFuture(kAsioSelectQueuedMode, const_cast<uint8*>(&queued)), ASE_SUCCESS);
    ASSERT_EQ(ASIOStart(), ASE_OK);
    ASSERT_TRUE(Audio::runBlock(id));  // skipped
    ASSERT_TRUE(eventually(drained));
    TestHost::hold = true;
    ASSERT_TRUE(Audio::runBlock(id));  // the host takes it and sticks
    // Without this wait the next block might come before the host is stuck, and the queue would
    // not fill up as planned.
    ASSERT_TRUE(eventually([] { return TestHost::holding.load(); }));
    ASSERT_TRUE(Audio::runBlock(id));  // waits in the queue
    // The first of these blocks is with the host, the second fills the queue, and the third finds
    // no room. The overload is handled within this call, so the checks below need no wait.
    ASSERT_TRUE(Audio::runBlock(id));  // a whole block behind: dropped
    EXPECT_EQ(TestHost::countMessages(kAsioOverload), 1);
    EXPECT_GT(driverState().skipCounter.load(), 0);
    TestHost::hold = false;
    // The host finishes what it had been given before the count is taken, so that a late switch is
    // not mistaken for the end of the skipping.
    ASSERT_TRUE(eventually(drained));
    const int32 calledBefore = TestHost::switchCount.load();
    // Whatever the host left in its buffers must not be heard while skipped.
    for (ASIOBufferInfo& info : stereoOut)
        for (void* half : info.buffers)
            std::fill_n(static_cast<float*>(half), 256, 0.5f);
    // The buffers now hold 0.5 throughout, so zeros in the output must have been put there by the
    // driver.
    ASSERT_TRUE(Audio::runBlock(id));
    const std::vector<float> silent = Audio::outputSamples(id, 0);
    for (float sample : silent)
        ASSERT_EQ(sample, 0.0f);
    ASSERT_TRUE(eventually(drained));
    // Starts at 1 for the block already run above.
    int blocks = 1;
    // The limit of 400 ends the loop if the host is not called again; the range check below then
    // fails.
    while (TestHost::switchCount.load() == calledBefore && blocks < 400) {
        ASSERT_TRUE(Audio::runBlock(id));
        ASSERT_TRUE(eventually(drained));
        ++blocks;
    }
    // The host is left out for about 250 blocks. At 256 frames that is 64000 frames, or some 1.45
    // seconds at 44100 Hz, in which it can catch up.
    EXPECT_GE(blocks, 250);
    EXPECT_LE(blocks, 260);
    // One request came after the block skipped at the start, the second after the overload.
    ASSERT_TRUE(eventually([] { return TestHost::countMessages(kAsioResyncRequest) == 2; }));
    EXPECT_EQ(ASIOStop(), ASE_OK);
}

TEST_F(AsioDriverTest, RunawayOverloadsEndTheThreadWithOneResetRequest)
{
    openStereo();
    AsioDriverState& s = driverState();
    ASIOXThread thread(&s);
    s.skipCounter = -1;
    // handleOverload is called directly, with no device running, so the count below comes from
    // these calls alone.
    for (int i = 0; i < 20; ++i)
        thread.handleOverload();
    EXPECT_TRUE(thread.isQuitRequested());
    // Twenty overloads in a row lead to a single request; repeating it would ask the host to reset
    // again while it is already about to.
    EXPECT_EQ(TestHost::countMessages(kAsioResetRequest), 1);
}

TEST_F(AsioDriverTest, StopReturnsWhenTheBufferThreadDoesNotEnd)
{
    const auto id = openStereo();
    const uint8 queued = 1;
    ASSERT_EQ(ASIOFuture(kAsioSelectQueuedMode, const_cast<uint8*>(&queued)), ASE_SUCCESS);
    // Twice: a second thread stuck while the first still is must not be
    // lost either.
    TestHost::hold = true;
    for (int stuck = 1; stuck <= 2; ++stuck) {
        ASSERT_EQ(ASIOStart(), ASE_OK);
        ASSERT_TRUE(Audio::runBlock(id));  // skipped
        ASSERT_TRUE(eventually(drained));
        // The first stuck call keeps holding true, so in the second round that flag says nothing
        // about the new thread. A rising count does, as it goes up before the host sticks.
        const int32 calls = TestHost::switchCount.load();
        ASSERT_TRUE(Audio::runBlock(id));  // the host takes it and sticks
        ASSERT_TRUE(eventually([calls] { return TestHost::switchCount.load() > calls; }));
        const auto began = std::chrono::steady_clock::now();
        // The thread cannot be ended while it is inside the host's callback, so the stop has to
        // give up waiting for it.
        EXPECT_EQ(ASIOStop(), ASE_OK);
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_LT(took, tw::test::kNoProgress) << "the stop gave up waiting for the stuck host";
        EXPECT_FALSE(driverState().running.load());
        // A stuck thread still uses its object, so it is set aside rather than freed: one after
        // the first round, two after the second.
        EXPECT_EQ(driverState().retiredThreads.size(), size_t(stuck));
    }
    TestHost::hold = false;
    // The stuck threads end once their calls return and are freed later.
    ASSERT_TRUE(eventually([] { return !TestHost::holding.load(); }));
    ASSERT_TRUE(eventually([] {
        // join(0) asks without waiting; the test goes on once both threads have ended.
        for (ASIOXThread* thread : driverState().retiredThreads)
            if (!thread->join(0))
                return false;
        return true;
    }));
    EXPECT_EQ(ASIOStart(), ASE_OK);
    // Starting again clears away the retired threads that have ended.
    EXPECT_TRUE(driverState().retiredThreads.empty());
    EXPECT_EQ(ASIOStop(), ASE_OK);
}

TEST_F(AsioDriverTest, ALaggingHostRaisesTheBufferThreadOnceAndItStepsBackAfterCalmBlocks)
{
    const auto id = openStereo();
    const uint8 queued = 1;
    ASSERT_EQ(ASIOFuture(kAsioSelectQueuedMode, const_cast<uint8*>(&queued)), ASE_SUCCESS);
    ASSERT_EQ(ASIOStart(), ASE_OK);
    ASIOXThread* thread = driverState().thread.load();
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(Audio::runBlock(id));  // skipped
    ASSERT_TRUE(eventually(drained));
    // The host sticks in one block while the next arrives: a lag.
    TestHost::hold = true;
    ASSERT_TRUE(Audio::runBlock(id));
    ASSERT_TRUE(eventually([] { return TestHost::holding.load(); }));
    // One block is with the host and one waits, which is a lag but not yet an overload; a third
    // would be dropped.
    ASSERT_TRUE(Audio::runBlock(id));
    TestHost::hold = false;
    ASSERT_TRUE(eventually(drained));
    EXPECT_TRUE(thread->isBoosted());
    // Counting the changes shows that the priority was raised once and not again for the same lag.
    EXPECT_EQ(thread->getPriorityChanges(), 1);
    // Blocks that find the host done change nothing until enough of them
    // have passed; then one step back.
    for (int i = 0; i < ASIOXThread::kCalmBlocks - 2; ++i) {
        ASSERT_TRUE(Audio::runBlock(id));
        ASSERT_TRUE(eventually(drained));
    }
    EXPECT_TRUE(thread->isBoosted());
    EXPECT_EQ(thread->getPriorityChanges(), 1);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Audio::runBlock(id));
        ASSERT_TRUE(eventually(drained));
    }
    EXPECT_FALSE(thread->isBoosted());
    // One step up and one down; a priority that went back and forth would give a higher count.
    EXPECT_EQ(thread->getPriorityChanges(), 2);
    EXPECT_EQ(ASIOStop(), ASE_OK);
}

TEST_F(AsioDriverTest, DisappearingDeviceAsksForOneResetAndStopsCleanly)
{
    const auto id = openStereo();
    ASSERT_EQ(ASIOStart(), ASE_OK);
    ASSERT_TRUE(Audio::runBlock(id));
    Audio::removeDevice(id);
    // The request is made while the device is being removed, so it can be counted at once.
    EXPECT_EQ(TestHost::countMessages(kAsioResetRequest), 1);
    EXPECT_FALSE(Audio::runBlock(id));
    // Stopping and closing must work although the device they refer to no longer exists.
    EXPECT_EQ(ASIOStop(), ASE_OK);
    EXPECT_EQ(ASIOExit(), ASE_OK);
    ASIODriverInfo info{};
    EXPECT_EQ(ASIOInit(&info), ASE_NotPresent);  // the name is gone
}

TEST_F(AsioDriverTest, ChangedStreamLayoutAsksForOneReset)
{
    const auto id = openStereo();
    ASSERT_EQ(ASIOStart(), ASE_OK);
    Audio::changeStreams(id, tw::platform::AudioDirection::Output, {4});
    // A second change while the first request is still unanswered; the host must not be asked
    // twice.
    Audio::changeStreams(id, tw::platform::AudioDirection::Output, {6});
    EXPECT_EQ(TestHost::countMessages(kAsioResetRequest), 1);
    EXPECT_EQ(ASIOStop(), ASE_OK);
}

TEST_F(AsioDriverTest, InputOnlyDeviceIsPairedWithItsOutputSibling)
{
    Fixture in = device("QV4 (1)", {2}, {});
    Fixture out = device("QV4 (2)", {}, {2});
    in.manufacturer = out.manufacturer = "Maker";
    Fixture stranger = device("QV4 (3)", {}, {2});
    stranger.manufacturer = "Someone Else";
    // Added first and with a fitting name, so a search that ignored the manufacturer could pick
    // it.
    Audio::addDevice(stranger);
    Audio::addDevice(in);
    const auto outId = Audio::addDevice(out);
    ASSERT_TRUE(select("QV4 (1)"));
    ASSERT_EQ(ASIOInit(nullptr), ASE_OK);
    AsioDriverState& s = driverState();
    ASSERT_EQ(s.deviceCount.load(), 2);
    // The output device leads, although the input device is the one that was selected.
    EXPECT_EQ(s.master()->getDeviceId(), outId);
    EXPECT_TRUE(s.bytePacked);
    // With a pair of devices the driver works in queued mode from the start, and the request for
    // direct mode below is refused.
    EXPECT_FALSE(s.directMode.load());
    const uint8 direct = 0;
    EXPECT_EQ(ASIOFuture(kAsioSelectQueuedMode, const_cast<uint8*>(&direct)), ASE_NotPresent);
    int32 in2 = 0, out2 = 0;
    // The pair looks like one device to the host: two inputs from the one, two outputs from the
    // other.
    ASSERT_EQ(ASIOGetChannels(&in2, &out2), ASE_OK);
    EXPECT_EQ(in2, 2);
    EXPECT_EQ(out2, 2);
}

TEST_F(AsioDriverTest, ChannelNamesFollowTheDeviceAndDirection)
{
    Audio::addDevice(device("Stereo Box", {2}, {2}));
    Audio::addDevice(device("Quad Box", {4}, {2}));
    struct Case
    {
        const char* device;
        ASIOBool input;
        int32 channel;
        const char* name;
    };
    // L and R are given to the inputs of a device with two of them. Outputs and larger inputs get
    // numbers from 1, so channel 3 becomes "Quad Box 4".
    const Case cases[] = {
        {"Stereo Box", ASIOTrue, 0, "Stereo Box L"}, {"Stereo Box", ASIOTrue, 1, "Stereo Box R"},
        {"Stereo Box", ASIOFalse, 1, "Stereo Box 2"}, {"Quad Box", ASIOTrue, 3, "Quad Box 4"},
        {"Quad Box", ASIOFalse, 0, "Quad Box 1"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(select(c.device));
        ASSERT_EQ(ASIOInit(nullptr), ASE_OK);
        ASIOChannelInfo info{};
        info.channel = c.channel;
        info.isInput = c.input;
        ASSERT_EQ(ASIOGetChannelInfo(&info), ASE_OK);
        EXPECT_STREQ(info.name, c.name);
        EXPECT_EQ(info.type, ASIOSTFloat32LSB);
        EXPECT_EQ(info.channel, c.channel);
        // Beyond the channels of both devices, in either direction.
        info.channel = 9;
        EXPECT_EQ(ASIOGetChannelInfo(&info), ASE_InvalidParameter);
        // Closes this device before the next case selects another.
        ASIOExit();
    }
}

TEST_F(AsioDriverTest, ClockSourcesWithoutAnyListedAnswerInternal)
{
    openStereo();
    ASIOClockSource clocks[4] = {};
    // Tells the call how much room there is and comes back as the number of entries filled in.
    int32 count = 4;
    ASSERT_EQ(ASIOGetClockSources(clocks, &count), ASE_OK);
    EXPECT_EQ(count, 1);
    // A device that lists no clocks still gives the host one entry, marked as current, so its list
    // is not empty.
    EXPECT_STREQ(clocks[0].name, "Internal");
    EXPECT_EQ(clocks[0].isCurrentSource, ASIOTrue);
}

}  // namespace
