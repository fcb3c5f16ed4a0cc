// The bridge panel application and its render thread against a scripted
// device: the audio-information handshake with its checks, cycles over the
// shared memory and semaphores, and stopping the loop while it waits or
// renders.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "PanelTestKit.h"
#include "app/rewire/ReWireBridgePanelApp.h"
#include "WaitFor.h"

namespace {

using ReWireFramework::MessageKind;
using ReWireFramework::ReWireBridgePanelApp;
using panel_test::ReWireWorld;
using panel_test::ScriptedDevice;

// Renders every requested channel of the link as a constant (channel + 1)
// and marks it served; can be held inside a render.
class ConstantBridge : public ReWireBridgePanelApp
{
public:
    // Closes here, while the overrides of this class are still in force: from the base destructor
    // a virtual call would no longer reach this stopRenderThread, and the thread object would be
    // left behind.
    ~ConstantBridge() override { closeBridge(); }

    void onQuit() override { ++quits; }
    void showMessage(const char*) override {}
    void onAudioInfo(int32 frames, float rate) override
    {
        // The base stores the values that getLargestFrames() and getSampleRate() return, so the
        // counter below goes up only after they are in place.
        ReWireBridgePanelApp::onAudioInfo(frames, rate);
        ++audioInfos;
    }
    void render(BridgeControlBlock* block, BridgeBuffers& channels, BridgeMidiEvent*) override
    {
        // Raised before the hold, so that a test can wait for it and know that the loop is inside
        // a render and stays there until holdRender is cleared.
        inRender = true;
        while (holdRender.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int32_t frames = channels.checkedFramesToRender();
        for (int32_t c = 0; c < channels.getMappedChannelCount(); ++c)
        {
            if (!ReWireFramework::testBit(block->requestedChannels, uint16_t(c)))
                continue;
            float* buffer = channels.getChannelBuffer(c);
            for (int32_t i = 0; i < frames; ++i)
                buffer[i] = float(c + 1);
            // Set only after the samples are written. With channels 0 and 2 requested, those two
            // hold 1.0 and 3.0 and are marked; channel 1 is skipped by the test above and keeps
            // its contents.
            ReWireFramework::setBit(block->servedChannels, uint16_t(c));
        }
        ++renders;
        inRender = false;
    }
    void startRenderThread() override
    {
        if (thread)
            return;
        thread = new ReWireFramework::ReWireThread(this);
        thread->setName("ReWireThread");
        thread->start();
    }
    void stopRenderThread() override
    {
        // A second close, such as the destructor's after a test has closed the bridge itself, ends
        // here and leaves the result in joined as it was.
        if (!thread)
            return;
        // The join is bounded, so a loop that does not leave shows up as joined == false instead
        // of hanging the test. The thread object is deleted only after a successful join, since a
        // running loop would still use it.
        joined = thread->join(int(tw::test::kNoProgress.count()));
        if (joined)
            delete thread;
        thread = nullptr;
    }

    // Owned by this class; null except between startRenderThread and stopRenderThread, which lets
    // tests tell whether openBridge started a loop.
    ReWireFramework::ReWireThread* thread = nullptr;
    // The atomics are shared between the test's thread and the render thread.
    std::atomic<bool> holdRender{false};
    std::atomic<bool> inRender{false};
    std::atomic<int> renders{0};
    int audioInfos = 0;
    int quits = 0;
    bool joined = false;
};

// A device with its channel and link, and a bridge panel connected to it.
struct Linked
{
    explicit Linked(int32_t channels = 2)
    {
        // The device's side has to exist before the bridge connects. A constructor cannot use the
        // ASSERT macros, which return from the function, so the outcome is kept in ok and each
        // test asserts it first.
        ok = device.createChannel(world.signature) && device.createLink(world.ipcName, channels);
        bridge.open();
        ok = ok && bridge.connect(world.signature.c_str()) &&
             panel_test::waitFor([&] { return device.connectionState() == 111; });
    }
    // Pumps until the device got a message, then answers its kind.
    bool pumpUntilDeviceReceives(ReWireFramework::ControlMessage& message)
    {
        // The bridge handles its messages in idle(), so every poll has to pump it before looking
        // for the answer; waiting on the device alone would never see one.
        return panel_test::waitFor([&] {
            bridge.idle();
            return device.receive(message);
        });
    }

    // The order matters: members are destroyed in reverse, so the bridge closes and joins its
    // render thread while the device and the world still exist.
    ReWireWorld world;
    ScriptedDevice device;
    ConstantBridge bridge;
    bool ok = false;
};

TEST(ReWireBridgePanelApp, AnAudioInformationIsStoredAndAlwaysAnswered)
{
    Linked linked;
    ASSERT_TRUE(linked.ok);
    // The values before any information has arrived; they differ from those sent below, so the
    // later checks prove a change.
    EXPECT_EQ(linked.bridge.getLargestFrames(), 1024);
    EXPECT_EQ(linked.bridge.getSampleRate(), 44100.0f);

    // The second round repeats the same values: they are answered and counted again, not dropped
    // as unchanged.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(linked.device.send(MessageKind::AudioInfo, 256, 48000.0f));
        ReWireFramework::ControlMessage answer;
        ASSERT_TRUE(linked.pumpUntilDeviceReceives(answer));
        EXPECT_EQ(answer.kind, MessageKind::PanelReady);
        EXPECT_EQ(linked.bridge.getLargestFrames(), 256);
        EXPECT_EQ(linked.bridge.getSampleRate(), 48000.0f);
    }
    EXPECT_EQ(linked.bridge.audioInfos, 2);
}

TEST(ReWireBridgePanelApp, AnAudioInformationOutOfBoundsIsIgnored)
{
    Linked linked;
    ASSERT_TRUE(linked.ok);
    struct Case
    {
        int32_t frames;
        float rate;
        uint32_t sizeField;
    };
    // The first eight cases have one bad value each and the size of 20; the last two have good
    // values and a size on either side of it. 16385 is one above the largest count accepted below.
    // NaN needs its own case because every ordered comparison with it is false.
    const Case cases[] = {
        {0, 48000.0f, 20},
        {-1, 48000.0f, 20},
        {16385, 48000.0f, 20},
        {256, std::numeric_limits<float>::quiet_NaN(), 20},
        {256, std::numeric_limits<float>::infinity(), 20},
        {256, 0.0f, 20},
        {256, -48000.0f, 20},
        {256, 1.0e9f, 20},
        {256, 48000.0f, 16},
        {256, 48000.0f, 24},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(linked.device.sendAudioInfoRaw(c.frames, c.rate, c.sizeField));
    // The last one is sound: only it is answered.
    ASSERT_TRUE(linked.device.sendAudioInfoRaw(16384, 44100.0f));
    ReWireFramework::ControlMessage answer;
    ASSERT_TRUE(linked.pumpUntilDeviceReceives(answer));
    EXPECT_EQ(answer.kind, MessageKind::PanelReady);
    EXPECT_FALSE(linked.device.receive(answer, 50));
    // Together with the frame count below, this ties the single accepted message to the last one
    // sent: any of the ten getting through would have raised the counter too.
    EXPECT_EQ(linked.bridge.audioInfos, 1);
    EXPECT_EQ(linked.bridge.getLargestFrames(), 16384);
}

TEST(ReWireBridgePanelApp, QuitReachesTheApplication)
{
    Linked linked;
    ASSERT_TRUE(linked.ok);
    ASSERT_TRUE(linked.device.send(MessageKind::Quit));
    ASSERT_TRUE(panel_test::waitFor([&] {
        linked.bridge.idle();
        return linked.bridge.quits == 1;
    }));
}

TEST(ReWireBridgePanelApp, OpenBridgeAsksForTheAudioInformationAndRendersCycles)
{
    Linked linked(4);
    ASSERT_TRUE(linked.ok);
    ASSERT_TRUE(linked.bridge.openBridge(linked.world.ipcName.c_str(), 4));
    ReWireFramework::ControlMessage message;
    // Received without pumping the bridge: openBridge itself sends the request.
    ASSERT_TRUE(linked.device.receive(message, 2000));
    EXPECT_EQ(message.kind, MessageKind::RequestInfo);
    ASSERT_NE(linked.bridge.thread, nullptr);

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(linked.device.cycle(128, {0, 2}));
    EXPECT_EQ(linked.bridge.renders.load(), 3);
    ASSERT_EQ(linked.device.recorded.size(), 4u);
    // Three cycles of 128 frames append up to 384 samples for a requested channel, each holding
    // the channel's number plus one.
    EXPECT_EQ(linked.device.recorded[0], std::vector<float>(3 * 128, 1.0f));
    EXPECT_EQ(linked.device.recorded[2], std::vector<float>(3 * 128, 3.0f));
    EXPECT_TRUE(linked.device.recorded[1].empty());
    EXPECT_FALSE(linked.device.served[3]);

    linked.bridge.closeBridge();
    EXPECT_TRUE(linked.bridge.joined);
    EXPECT_FALSE(linked.bridge.getLink().isOpen());
}

TEST(ReWireBridgePanelApp, OpenBridgeFailsWithoutTheDevicesLink)
{
    Linked linked;
    ASSERT_TRUE(linked.ok);
    EXPECT_FALSE(linked.bridge.openBridge("NoSuchLink", 2));
    EXPECT_FALSE(linked.bridge.openBridge("../escape", 2));
    // A failed open must not leave a render loop running.
    EXPECT_EQ(linked.bridge.thread, nullptr);
    // More channels than the device made: its segments are too small.
    EXPECT_FALSE(linked.bridge.openBridge(linked.world.ipcName.c_str(), 16));
}

TEST(ReWireBridgePanelApp, ClosingWhileTheLoopWaitsLeavesWithoutRendering)
{
    Linked linked;
    ASSERT_TRUE(linked.ok);
    ASSERT_TRUE(linked.bridge.openBridge(linked.world.ipcName.c_str(), 2));
    // Gives the loop time to reach its wait. No start signal is posted, so a render counted below
    // could only come from the closing itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    linked.bridge.closeBridge();
    EXPECT_TRUE(linked.bridge.joined);
    EXPECT_EQ(linked.bridge.renders.load(), 0);
    EXPECT_TRUE(linked.bridge.isQuitSet());
}

TEST(ReWireBridgePanelApp, ClosingWhileARenderRunsFinishesIt)
{
    Linked linked;
    ASSERT_TRUE(linked.ok);
    ASSERT_TRUE(linked.bridge.openBridge(linked.world.ipcName.c_str(), 2));
    // Set before the start signal is posted; otherwise the render could be over before the bridge
    // is closed.
    linked.bridge.holdRender = true;
    BridgeChannel& channel = linked.device.link.getChannel();
    ASSERT_TRUE(channel.getStartSignal().post());
    ASSERT_TRUE(panel_test::waitFor([&] { return linked.bridge.inRender.load(); }));

    // closeBridge() blocks in the join until the render ends, so the hold has to be released from
    // another thread.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        linked.bridge.holdRender = false;
    });
    linked.bridge.closeBridge();
    release.join();
    EXPECT_TRUE(linked.bridge.joined);
    EXPECT_EQ(linked.bridge.renders.load(), 1);
    // The render posted its stop signal; the extra start post stays pending.
    EXPECT_TRUE(channel.getStopSignal().wait(0));
    // The render took the one start signal posted above. The one still pending comes from closing,
    // which wakes a loop that may be waiting; this loop was rendering and left without taking it.
    EXPECT_EQ(channel.getStartSignal().drain(), 1);
}

TEST(ReWireBridgePanelApp, SendsTheDriveMode)
{
    Linked linked;
    ASSERT_TRUE(linked.ok);
    ASSERT_TRUE(linked.bridge.sendDriveMode(true));
    ReWireFramework::ControlMessage message;
    ASSERT_TRUE(linked.device.receive(message, 2000));
    EXPECT_EQ(message.kind, MessageKind::DriveMode);
    EXPECT_EQ(message.pipelined, 1);
    // Switching back is a message of its own that carries 0; the device is not left to infer it.
    ASSERT_TRUE(linked.bridge.sendDriveMode(false));
    ASSERT_TRUE(linked.device.receive(message, 2000));
    EXPECT_EQ(message.pipelined, 0);
}

}  // namespace
