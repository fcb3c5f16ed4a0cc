#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "app/rewire/ZephonTestKit.h"

// The bridge device of the module against a scripted panel: the handshake
// ('rInf', 'AInf', 'pRdy'), synchronous and pipelined cycles over the shared
// memory, a render that misses its time, a panel that goes away, and a panel
// that writes nonsense into the shared memory.

using namespace zephon_test;
using ReWireFramework::ControlMessage;
using ReWireFramework::MessageKind;
using Clock = std::chrono::steady_clock;

namespace {

int64_t millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class BridgeDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.installAndLoad());
        int32_t version = 0;
        char name[32];
        module.rw.getDeviceNameAndVersion(&version, name);
        ASSERT_EQ(module.open(48000, 256), 1);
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

    ZephonModule module;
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
    EXPECT_EQ(info.sampleRate, 48000.0f);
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

    EXPECT_EQ(module.setAudioInfo(48000, 256), 1);
    EXPECT_FALSE(answer(message));
    MixerCycle cycle(2, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_TRUE(cycle.served(0));
}

TEST_F(BridgeDeviceTest, ChangedSettingsStopTheLinkUntilTheNextReady)
{
    handshake();
    EXPECT_EQ(module.setAudioInfo(44100, 512), 1);
    ControlMessage info;
    ASSERT_TRUE(answer(info));
    EXPECT_EQ(info.kind, MessageKind::AudioInfo);
    EXPECT_EQ(info.maxFrames, 512);
    EXPECT_EQ(info.sampleRate, 44100.0f);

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

TEST_F(BridgeDeviceTest, RenderMissingItsTimeClearsReadyAndItsLateSignalIsDrained)
{
    handshake(ScriptedPanel::Mode::Late);
    MixerCycle missed(2, 64);
    const auto start = Clock::now();
    module.rw.driveAudio(&missed.input, &missed.output);
    const int64_t waited = millisecondsSince(start);
    EXPECT_GE(waited, 2900);
    EXPECT_LT(waited, 3300);
    EXPECT_FALSE(missed.served(0));
    EXPECT_TRUE(missed.untouched(0));

    // Not ready any more: the next cycle does not wait.
    MixerCycle skipped(2, 64);
    const auto again = Clock::now();
    module.rw.driveAudio(&skipped.input, &skipped.output);
    EXPECT_LT(millisecondsSince(again), 100);
    EXPECT_FALSE(skipped.served(0));

    // The late answer leaves a stop signal behind; 'pRdy' drops it, so the
    // next cycle waits for its own render.
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (panel.lateAnswers.load() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(panel.lateAnswers.load(), 1);
    panel.mode = ScriptedPanel::Mode::Render;
    panel.base = 2.0f;
    ASSERT_TRUE(panel.send(MessageKind::PanelReady));
    module.idleFor(20);
    MixerCycle cycle(2, 64);
    module.rw.driveAudio(&cycle.input, &cycle.output);
    EXPECT_TRUE(cycle.served(0));
    EXPECT_TRUE(cycle.holds(0, 64, ScriptedPanel::valueFor(0, 2.0f)));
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

    // The channel is made again about 1000 ms later.
    EXPECT_FALSE(panel.connect(module.spec.signature));
    module.idleFor(1100);
    ASSERT_TRUE(panel.connect(module.spec.signature));
    module.idleFor(20);
    EXPECT_EQ(module.rw.isPanelAppLaunched(), 1);
}

TEST(ZephonBridgeDevice, SurvivesAKilledPlayer)
{
    ZephonModule module;
    ASSERT_TRUE(module.installAndLoad());
    int32_t version = 0;
    char name[32];
    module.rw.getDeviceNameAndVersion(&version, name);
    ASSERT_EQ(module.open(48000, 256), 1);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The player: handshake, then render until killed.
        ScriptedPanel player;
        bool connected = false;
        for (int i = 0; i < 200 && !connected; ++i)
        {
            connected = player.connect(module.spec.signature);
            if (!connected)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!connected || !player.send(MessageKind::RequestInfo))
            ::_exit(2);
        ControlMessage info;
        for (int i = 0; i < 500 && !player.receive(info); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (info.kind != MessageKind::AudioInfo || !player.openLink(module.spec.ipcName, 2))
            ::_exit(3);
        player.startRenderer();
        player.send(MessageKind::PanelReady);
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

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

    // The mixer goes on: a cycle waits at most 3000 ms, later ones not at all.
    const auto start = Clock::now();
    for (int i = 0; i < 20; ++i)
    {
        module.rw.idle();
        MixerCycle cycle(2, 64);
        module.rw.driveAudio(&cycle.input, &cycle.output);
        EXPECT_FALSE(cycle.served(0));
    }
    EXPECT_LT(millisecondsSince(start), 3500);
    module.idleFor(1100);

    // A new player finds the device again.
    ScriptedPanel player;
    ASSERT_TRUE(player.connect(module.spec.signature));
    module.idleFor(20);
    EXPECT_EQ(module.rw.isPanelAppLaunched(), 1);
    EXPECT_EQ(module.rw.closeDevice(), 1);
}
