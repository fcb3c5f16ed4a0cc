#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "LateWakeUps.h"
#include "app/rewire/ZephonTestKit.h"
#include "WaitFor.h"

// The bridge device of the module against a scripted panel: the handshake
// ('rInf', 'AInf', 'pRdy'), synchronous and pipelined cycles over the shared
// memory, a render that misses its period, a panel that never renders, goes
// away, is killed, fills channel 1 and leaves, or writes nonsense into the
// shared memory. The mixer runs at 8000 Hz, so that a 64-frame cycle gives a
// render 8 ms even on a busy machine.

using namespace zephon_test;
using ReWireFramework::ControlMessage;
using ReWireFramework::MessageKind;
using Clock = std::chrono::steady_clock;

namespace {

// The lowest rate the link accepts: a render gets three quarters of a 64-frame
// period, 48 ms, which a loaded test machine meets; the cases about the wait
// itself measure against the same period.
constexpr int32_t kRate = 1000;

int64_t millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

double microsecondsSince(Clock::time_point start)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count()) / 1000.0;
}

// The period of a cycle of frames frames at the mixer's rate.
double periodMicroseconds(int frames, int32_t rate = kRate)
{
    return 1e6 * frames / rate;
}

// How long a mixer's cycle may take whose device waits a period of that
// many frames by itself: the period, the latest wake-up the control beside
// the measure shows (a loaded machine holds any thread back), and a margin
// above both for this thread's own. The faults these tests guard against
// cost a whole late render (300 ms) or seconds.
constexpr double kMarginMicroseconds = 50000.0;
double allowedMicroseconds(const tw::test::LateWakeUps& control, int frames)
{
    return periodMicroseconds(frames) + double(control.latest().count()) + kMarginMicroseconds;
}

// The middle of the times: a busy machine may hold up a few cycles, not
// most of them.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}

// Whether the link's objects are there by name (the panel removes the names
// once it has opened them).
bool linkNamed(const std::string& ipcName)
{
    return ::access(("/dev/shm/" + ipcName).c_str(), F_OK) == 0 &&
           ::access(("/dev/shm/sem." + ipcName + "StartSignal").c_str(), F_OK) == 0;
}

bool linkLeftovers(const std::string& ipcName)
{
    for (const char* suffix : {"", "AudioBuffer", "EventBuffer"})
        if (::access(("/dev/shm/" + ipcName + suffix).c_str(), F_OK) == 0)
            return true;
    for (const char* suffix : {"StartSignal", "StopSignal"})
        if (::access(("/dev/shm/sem." + ipcName + suffix).c_str(), F_OK) == 0)
            return true;
    return false;
}

// A module of its own, opened by the mixer.
class ZephonBridgeDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.installAndLoad());
        int32_t version = 0;
        char name[32];
        module.rw.getDeviceNameAndVersion(&version, name);
        ASSERT_EQ(module.open(kRate, 256), 1);
    }

    ZephonModule module;
};

// The same with a scripted panel connected.
class BridgeDeviceTest : public ZephonBridgeDevice
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ZephonBridgeDevice::SetUp());
        ASSERT_TRUE(panel.isLibraryOpen());
        ASSERT_TRUE(panel.connect(module.spec.signature));
        module.idleFor(20);
    }

    void TearDown() override
    {
        panel.stopRenderer();
        EXPECT_EQ(module.rw.closeDevice(), 1);
    }

    // The message the device answered with after one idle, if any.
    bool answer(ControlMessage& message)
    {
        module.idleFor(20);
        return panel.receive(message);
    }

    // 'rInf' → 'AInf' → link opened, render thread running → 'pRdy'.
    void handshake(ScriptedPanel::Mode mode = ScriptedPanel::Mode::Render)
    {
        ASSERT_TRUE(panel.send(MessageKind::RequestInfo));
        ControlMessage info;
        ASSERT_TRUE(answer(info));
        ASSERT_EQ(info.kind, MessageKind::AudioInfo);
        ASSERT_TRUE(panel.openLink(module.spec.ipcName, 2));
        panel.startRenderer(mode);
        ASSERT_TRUE(panel.send(MessageKind::PanelReady));
        module.idleFor(20);
    }

    ScriptedPanel panel;
};

}  // namespace

TEST_F(BridgeDeviceTest, RequestInfoIsAnsweredWithTheMixersAudioSettings)
{
    ASSERT_TRUE(panel.send(MessageKind::RequestInfo));
    ControlMessage info;
    ASSERT_TRUE(answer(info));
    EXPECT_EQ(info.kind, MessageKind::AudioInfo);
    EXPECT_EQ(info.maxFrames, 256);
    EXPECT_EQ(info.sampleRate, float(kRate));
}

TEST_F(BridgeDeviceTest, CycleRendersRequestedChannelsAndCarriesEvents)
{
    handshake();
    MixerCycle cycle(2, 64);
    cycle.addNote(5, 0x90, 60, 100, 3);
    cycle.addNote(9, 0x80, 60, 0, 3);
    ASSERT_EQ(module.rw.driveAudio(&cycle.input, &cycle.output), 1);

    EXPECT_TRUE(cycle.served(0));
    EXPECT_TRUE(cycle.served(1));
    EXPECT_TRUE(cycle.holds(0, 64, ScriptedPanel::valueFor(0, 0.0f)));
    EXPECT_TRUE(cycle.holds(1, 64, ScriptedPanel::valueFor(1, 0.0f)));
    // The first cycle after 'pRdy' tells the mixer the state changed, once.
    EXPECT_EQ(cycle.eventsOfType(16), 1);

    ASSERT_EQ(panel.events.size(), 2u);
    EXPECT_EQ(panel.events[0].frameOffset, 5);
    EXPECT_EQ(panel.events[0].channel, 3);
    EXPECT_EQ(panel.events[0].status, 0x90);
    EXPECT_EQ(panel.events[0].data1, 60);
    EXPECT_EQ(panel.events[0].data2, 100);
    EXPECT_EQ(panel.events[1].status, 0x80);

    MixerCycle next(2, 32);
    ASSERT_EQ(module.rw.driveAudio(&next.input, &next.output), 1);
    EXPECT_TRUE(next.holds(0, 32, ScriptedPanel::valueFor(0, 0.0f)));
    EXPECT_EQ(next.eventsOfType(16), 0);
    EXPECT_TRUE(panel.events.empty());
}

TEST_F(BridgeDeviceTest, FullOutputEventListDropsTheStateEvent)
{
    handshake();
    MixerCycle cycle(2, 16);
    cycle.output.eventList.count = cycle.output.eventList.capacity;
    ASSERT_EQ(module.rw.driveAudio(&cycle.input, &cycle.output), 1);
    EXPECT_EQ(cycle.output.eventList.count, cycle.output.eventList.capacity);
    MixerCycle next(2, 16);
    ASSERT_EQ(module.rw.driveAudio(&next.input, &next.output), 1);
    EXPECT_EQ(next.eventsOfType(16), 0);  // cleared anyway
}

TEST_F(BridgeDeviceTest, UnrequestedChannelsAndMissingBuffersStayAlone)
{
    handshake();
    MixerCycle cycle(2, 64);
    ReWireFramework::clearBit(cycle.input.requestedChannels, 1);
    ASSERT_EQ(module.rw.driveAudio(&cycle.input, &cycle.output), 1);
    EXPECT_TRUE(cycle.served(0));
    EXPECT_FALSE(cycle.served(1));
    EXPECT_TRUE(cycle.untouched(1));

    MixerCycle noBuffer(2, 64);
    noBuffer.input.buffers[1] = nullptr;
    ASSERT_EQ(module.rw.driveAudio(&noBuffer.input, &noBuffer.output), 1);
    EXPECT_TRUE(noBuffer.served(1));  // rendered, nowhere to put it
    EXPECT_TRUE(noBuffer.untouched(1));
}

TEST_F(BridgeDeviceTest, ReadyPanelIsNotAskedAgainAndUnchangedSettingsSendNothing)
{
    handshake();
    ASSERT_TRUE(panel.send(MessageKind::RequestInfo));
    ControlMessage message;
    EXPECT_FALSE(answer(message));

    EXPECT_EQ(module.setAudioInfo(kRate, 256), 1);
    EXPECT_FALSE(answer(message));
    MixerCycle cycle(2, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_TRUE(cycle.served(0));
}

TEST_F(BridgeDeviceTest, ChangedSettingsStopTheLinkUntilTheNextReady)
{
    handshake();
    // Another rate, still low: the cycle after the next ready must be
    // served within its period on a loaded machine too.
    EXPECT_EQ(module.setAudioInfo(2 * kRate, 512), 1);
    ControlMessage info;
    ASSERT_TRUE(answer(info));
    EXPECT_EQ(info.kind, MessageKind::AudioInfo);
    EXPECT_EQ(info.maxFrames, 512);
    EXPECT_EQ(info.sampleRate, float(2 * kRate));

    const int before = panel.renders.load();
    MixerCycle idleCycle(2, 64);
    module.rw.driveAudio(&idleCycle.input, &idleCycle.output);
    EXPECT_FALSE(idleCycle.served(0));
    EXPECT_TRUE(idleCycle.untouched(0));
    EXPECT_EQ(panel.renders.load(), before);

    ASSERT_TRUE(panel.send(MessageKind::PanelReady));
    module.idleFor(20);
    MixerCycle cycle(2, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_TRUE(cycle.served(0));
}

TEST_F(BridgeDeviceTest, PanelKillStopsTheLink)
{
    handshake();
    ASSERT_TRUE(panel.send(MessageKind::PanelKill));
    module.idleFor(20);
    MixerCycle cycle(2, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_FALSE(cycle.served(0));
    EXPECT_TRUE(cycle.untouched(0));
}

TEST_F(BridgeDeviceTest, DriveModeNeedsItsValue)
{
    // A 'drvM' of 12 bytes carries no value: the link stays synchronous, so
    // the first cycle gets this cycle's render.
    const uint32_t shortDriveMode[3] = {ReWireFramework::kMessageTag,
                                        static_cast<uint32_t>(MessageKind::DriveMode), 12};
    ASSERT_TRUE(panel.sendRaw(shortDriveMode, sizeof(shortDriveMode)));
    panel.base = 1.0f;
    handshake();
    MixerCycle cycle(2, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_TRUE(cycle.holds(0, 64, ScriptedPanel::valueFor(0, 1.0f)));
}

TEST_F(BridgeDeviceTest, PipelinedCycleDeliversThePreviousRender)
{
    ASSERT_TRUE(panel.send(MessageKind::DriveMode, 1));
    panel.base = 1.0f;
    handshake();

    // Nothing rendered yet: the fresh audio segment (silence) comes back,
    // and the first render starts.
    MixerCycle first(2, 64);
    module.rw.driveAudio(&first.input, &first.output);
    EXPECT_TRUE(first.served(0));
    EXPECT_TRUE(first.holds(0, 64, 0.0f));
    EXPECT_EQ(first.eventsOfType(16), 1);
    ASSERT_TRUE(panel.waitForRenders(1));
    // Let the render finish writing (it posts its stop signal last).
    ASSERT_TRUE(panel.link.getChannel().getStopSignal().wait(2000));

    MixerCycle second(2, 64);
    module.rw.driveAudio(&second.input, &second.output);
    EXPECT_TRUE(second.holds(0, 64, ScriptedPanel::valueFor(0, 1.0f)));
    EXPECT_TRUE(second.holds(1, 64, ScriptedPanel::valueFor(1, 1.0f)));
}

TEST_F(BridgeDeviceTest, ARenderMissingItsPeriodLeavesSilenceAndTheLateOneDoesNotShiftTheNext)
{
    handshake(ScriptedPanel::Mode::Late);
    MixerCycle missed(2, 64);
    const tw::test::LateWakeUps control;
    const auto start = Clock::now();
    module.rw.driveAudio(&missed.input, &missed.output);
    const double waited = microsecondsSince(start);
    EXPECT_GE(waited, periodMicroseconds(64) * 0.7);
    EXPECT_LT(waited, allowedMicroseconds(control, 64));
    EXPECT_FALSE(missed.served(0));
    EXPECT_TRUE(missed.holds(0, 64, 0.0f)) << "a missed cycle is silence";
    EXPECT_TRUE(missed.holds(1, 64, 0.0f));

    // The late render still runs: the next cycles neither wait for it nor
    // touch the link, and stay silent too (of a few, the quickest shows the
    // wait: a busy machine may hold up any one).
    const double noWait = periodMicroseconds(64) / 2;
    double quickest = 1e12;
    for (int i = 0; i < 5 && quickest >= noWait; ++i) {
        MixerCycle meanwhile(2, 64);
        const auto again = Clock::now();
        module.rw.driveAudio(&meanwhile.input, &meanwhile.output);
        quickest = std::min(quickest, microsecondsSince(again));
        EXPECT_FALSE(meanwhile.served(0));
        EXPECT_TRUE(meanwhile.holds(0, 64, 0.0f));
    }
    EXPECT_LT(quickest, noWait);

    // Once it has ended, cycles render again, each its own render: the late
    // stop signal does not stand in for the next one.
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (panel.lateAnswers.load() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(panel.lateAnswers.load(), 1);
    panel.mode = ScriptedPanel::Mode::Render;
    for (float base : {2.0f, 3.0f}) {
        panel.base = base;
        MixerCycle cycle(2, 64);
        module.rw.driveAudio(&cycle.input, &cycle.output);
        EXPECT_TRUE(cycle.served(0));
        EXPECT_TRUE(cycle.holds(0, 64, ScriptedPanel::valueFor(0, base))) << base;
    }
}

TEST_F(BridgeDeviceTest, APanelThatNeverRendersCostsTheMixerOnePeriodOnce)
{
    handshake(ScriptedPanel::Mode::Silent);
    const tw::test::LateWakeUps control;
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
        MixerCycle cycle(2, 64);
        const auto start = Clock::now();
        module.rw.driveAudio(&cycle.input, &cycle.output);
        times.push_back(microsecondsSince(start));
        EXPECT_FALSE(cycle.served(0));
        EXPECT_TRUE(cycle.holds(0, 64, 0.0f));
    }
    // One period for the first cycle; the others do not wait.
    EXPECT_LT(times[0], allowedMicroseconds(control, 64));
    EXPECT_LT(median({times.begin() + 1, times.end()}), periodMicroseconds(64) / 2);
    EXPECT_EQ(panel.renders.load(), 1);
}

TEST_F(BridgeDeviceTest, HostileControlBlockCannotWidenTheCopy)
{
    handshake(ScriptedPanel::Mode::Hostile);
    // The mixer offers four channels; the link has two.
    MixerCycle cycle(4, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_TRUE(cycle.holds(0, 64, ScriptedPanel::valueFor(0, 0.0f)));
    EXPECT_TRUE(cycle.holds(1, 64, ScriptedPanel::valueFor(1, 0.0f)));
    EXPECT_FALSE(cycle.served(2));
    EXPECT_FALSE(cycle.served(3));
    EXPECT_TRUE(cycle.untouched(2));
    EXPECT_TRUE(cycle.untouched(3));

    // The scribbled counts do not stick either.
    MixerCycle next(4, 128);
    module.rw.driveAudio(&next.input, &next.output);
    EXPECT_TRUE(next.holds(0, 128, ScriptedPanel::valueFor(0, 0.0f)));
    EXPECT_TRUE(next.untouched(3));
}

TEST_F(BridgeDeviceTest, MalformedMessagesAreIgnored)
{
    const uint32_t wrongTag[3] = {0x12345678u, static_cast<uint32_t>(MessageKind::PanelReady), 12};
    const uint32_t sizeBeyondLength[3] = {ReWireFramework::kMessageTag,
                                          static_cast<uint32_t>(MessageKind::PanelReady), 4000};
    const uint32_t unknownKind[3] = {ReWireFramework::kMessageTag, 0x41424344u, 12};
    const unsigned char tooShort[5] = {'R', 'M', 's', 'g', 0};
    ASSERT_TRUE(panel.openLink(module.spec.ipcName, 2));
    panel.startRenderer();
    ASSERT_TRUE(panel.sendRaw(wrongTag, sizeof(wrongTag)));
    ASSERT_TRUE(panel.sendRaw(sizeBeyondLength, sizeof(sizeBeyondLength)));
    ASSERT_TRUE(panel.sendRaw(unknownKind, sizeof(unknownKind)));
    ASSERT_TRUE(panel.sendRaw(tooShort, sizeof(tooShort)));
    module.idleFor(30);
    // None of them made the panel ready.
    MixerCycle cycle(2, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_FALSE(cycle.served(0));
    EXPECT_EQ(panel.renders.load(), 0);
}

TEST_F(BridgeDeviceTest, LostPanelIsNoticedAndTheChannelComesBack)
{
    handshake();
    panel.stopRenderer();
    panel.disconnect();
    module.idleFor(30);
    // Not ready any more, and the change reaches the mixer once.
    MixerCycle cycle(2, 64);
    const auto start = Clock::now();
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_LT(millisecondsSince(start), 100);
    EXPECT_FALSE(cycle.served(0));
    EXPECT_EQ(cycle.eventsOfType(16), 1);

    // The channel is made again about 1000 ms later, with a new link.
    EXPECT_FALSE(panel.connect(module.spec.signature));
    module.idleFor(1100);
    ASSERT_TRUE(panel.connect(module.spec.signature));
    module.idleFor(20);
    EXPECT_EQ(module.rw.isPanelAppLaunched(), 1);
    ScriptedPanel next;
    ASSERT_TRUE(next.openLink(module.spec.ipcName, 2));
}

TEST_F(BridgeDeviceTest, TheLinkLivesByNameOnlyUntilAPanelHasOpenedIt)
{
    EXPECT_TRUE(linkNamed(module.spec.ipcName));
    handshake();
    EXPECT_FALSE(linkLeftovers(module.spec.ipcName)) << "the panel holds the link without names";
    MixerCycle cycle(2, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_TRUE(cycle.served(0));
    // The panel goes: the device makes a new link for the next one.
    panel.stopRenderer();
    panel.disconnect();
    module.idleFor(30);
    EXPECT_TRUE(linkNamed(module.spec.ipcName));
    // Closing the device removes it.
    EXPECT_EQ(module.rw.closeDevice(), 1);
    EXPECT_FALSE(linkLeftovers(module.spec.ipcName));
    ASSERT_EQ(module.open(kRate, 256), 1);
}

// A panel of a child process connects once the device listens.
bool connectSoon(ScriptedPanel& panel, const ZephonModule& module)
{
    return tw::test::waitUntil([&] { return panel.connect(module.spec.signature); });
}

// A child process that plays a panel: connects, asks for the audio
// information, opens the link and renders until it is killed.
pid_t startRenderingPlayer(const ZephonModule& module)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ScriptedPanel player;
    if (!connectSoon(player, module) || !player.send(MessageKind::RequestInfo))
        ::_exit(2);
    ControlMessage info;
    tw::test::waitUntil([&] { return player.receive(info); });
    if (info.kind != MessageKind::AudioInfo || !player.openLink(module.spec.ipcName, 2))
        ::_exit(3);
    player.startRenderer();
    player.send(MessageKind::PanelReady);
    for (;;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST_F(ZephonBridgeDevice, APlayerKilledMidSessionCostsTheMixerAtMostOnePeriodAndLeavesNothing)
{
    const pid_t child = startRenderingPlayer(module);
    ASSERT_GT(child, 0);

    // Mix until the player's renders arrive.
    bool rendered = false;
    for (int i = 0; i < 300 && !rendered; ++i)
    {
        module.idleFor(10);
        MixerCycle cycle(2, 64);
        module.rw.driveAudio(&cycle.input, &cycle.output);
        rendered = cycle.served(0) && cycle.holds(0, 64, ScriptedPanel::valueFor(0, 0.0f));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(rendered);
    EXPECT_TRUE(WIFSIGNALED(status));

    // The mixer's next cycle completes within its period, silent; so do the
    // ones after it (which do not wait at all) until the device sees the
    // panel gone and leaves the mixer's buffers alone.
    const tw::test::LateWakeUps control;
    for (int i = 0; i < 20; ++i)
    {
        MixerCycle cycle(2, 64);
        const auto start = Clock::now();
        module.rw.driveAudio(&cycle.input, &cycle.output);
        const double took = microsecondsSince(start);
        EXPECT_LT(took, allowedMicroseconds(control, 64)) << "cycle " << i;
        EXPECT_FALSE(cycle.served(0));
        EXPECT_TRUE(i == 0 ? cycle.holds(0, 64, 0.0f) : cycle.holds(0, 64, 0.0f) || cycle.untouched(0)) << i;
        module.rw.idle();
    }
    module.idleFor(1100);

    // A new player finds the device again, with a link of its own.
    ScriptedPanel player;
    ASSERT_TRUE(player.connect(module.spec.signature));
    module.idleFor(20);
    EXPECT_EQ(module.rw.isPanelAppLaunched(), 1);
    EXPECT_TRUE(player.openLink(module.spec.ipcName, 2));
    player.disconnect();
    player.link.close();
    EXPECT_EQ(module.rw.closeDevice(), 1);
    // Nothing of either link is left by name.
    EXPECT_FALSE(linkLeftovers(module.spec.ipcName));
}

TEST_F(ZephonBridgeDevice, APeerThatFillsChannelOneAndLeavesDoesNotLockTheNextPanelOut)
{

    // The hostile peer, a process of its own: 256 records on channel 1, as
    // many as the library queues for a channel, then gone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ScriptedPanel peer;
        if (!connectSoon(peer, module))
            ::_exit(2);
        const uint32_t play[3] = {ReWireFramework::kMessageTag, static_cast<uint32_t>(MessageKind::Play), 12};
        // A send the socket has no room for yet is tried again.
        for (int sent = 0, tries = 0; sent < 256; ++tries)
        {
            if (peer.sendRaw(play, sizeof(play), 1))
                ++sent;
            else if (tries > 5000)
                ::_exit(3);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Until the device has taken them all.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        peer.disconnect();
        ::_exit(0);
    }
    // The device idles while the peer is there.
    int status = 0;
    tw::test::waitUntil(
        [&] {
            module.idleFor(10);
            return ::waitpid(child, &status, WNOHANG) != 0;
        },
        tw::test::kNoProgress, std::chrono::milliseconds(0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // A new panel connects within 2 s of the peer's leaving.
    const auto left = Clock::now();
    ScriptedPanel panel;
    bool connected = false;
    while (!connected && millisecondsSince(left) < 2000)
    {
        module.idleFor(10);
        connected = panel.connect(module.spec.signature);
    }
    ASSERT_TRUE(connected) << "no panel could connect within 2 s";
    module.idleFor(20);
    EXPECT_EQ(module.rw.isPanelAppLaunched(), 1);
    EXPECT_TRUE(panel.send(MessageKind::RequestInfo));
    ControlMessage info;
    for (int i = 0; i < 50 && !panel.receive(info); ++i)
        module.idleFor(10);
    EXPECT_EQ(info.kind, MessageKind::AudioInfo);
    panel.disconnect();
    EXPECT_EQ(module.rw.closeDevice(), 1);
}
