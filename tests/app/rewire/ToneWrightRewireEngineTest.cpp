// The player's ReWire engine against a scripted device with the stand-in
// instrument: open deciding slave mode, the handshake, notes from the
// mixer rendered into the requested channels at their pitch, new audio
// information mid-run, 'quit', and a device that vanishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PanelTestKit.h"
#include "app/RewireSlaveMode.h"
#include "app/VstHost.h"
#include "app/VstPlug.h"
#include "app/rewire/ReWireDeviceDescription.h"
#include "app/rewire/ToneWrightRewireEngine.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "io/FNPath.h"
#include "platform/instrument/InstrumentBuilds.h"

namespace {

using ReWireFramework::MessageKind;
using panel_test::ReWireWorld;
using panel_test::ScriptedDevice;

constexpr char kApplicationName[] = "EngineTest.app";
constexpr float kRate = 48000.0f;
constexpr int32_t kFrames = 512;

// Channels in stereo pairs, a last odd one mono.
std::string description(const std::string& ipcName, const std::string& signature, int channels)
{
    std::string text = "<ReWireDeviceDescription>\n\t<ReWireDeviceInfos>\n";
    auto info = [&text](const std::string& name, const std::string& value) {
        text += "\t\t<info name=\"" + name + "\" value=\"" + value + "\"/>\n";
    };
    info("deviceName", "Engine Test");
    info("deviceDLLName", "ZephonReWire");
    info("deviceIPCName", ipcName);
    info("deviceSignature", signature);
    info("numMidiChannels", "16");
    text += "\t</ReWireDeviceInfos>\n\t<ReWireChannels numChannels=\"" + std::to_string(channels) + "\">\n";
    for (int c = 0; c < channels; ++c)
    {
        const bool pairStart = c % 2 == 0 && c + 1 < channels;
        text += "\t\t<channel name=\"Out " + std::to_string(c) + "\" stereo=\"" + (pairStart ? "1" : "0") + "\"/>\n";
    }
    text += "\t</ReWireChannels>\n</ReWireDeviceDescription>\n";
    return text;
}

// The player's bundle for one test: a Contents folder holding the engine's
// description and the stand-in instrument, the controller's Contents folder
// and application name pointed at it.
class PlayerBundle
{
public:
    PlayerBundle(ReWireWorld& world, bool withDescription, int channels = 2)
        : savedContents(UController::getContentsFolder()),
          savedName(UController::getApplicationName().text() ? UController::getApplicationName().text() : "")
    {
        const std::string contents = world.folder.file("Player.app/Contents");
        std::filesystem::create_directories(contents);
        std::filesystem::create_directory_symlink(tw::instrument::kBundleFolder, contents + "/plugin.vst");
        if (withDescription)
            std::ofstream(contents + "/EngineTestReWire.rwdef")
                << description(world.ipcName, world.signature, channels);
        FNPath& folder = UController::getContentsFolder();
        folder.setDirectory(contents.c_str());
        folder.setName("");
        UController::setApplicationName(kApplicationName);
    }
    ~PlayerBundle()
    {
        ToneWrightRewireEngine::deleteInstance();
        UController::getContentsFolder() = savedContents;
        UController::setApplicationName(savedName.c_str());
        gRewireSlaveMode.store(false);
    }
    PlayerBundle(const PlayerBundle&) = delete;
    PlayerBundle& operator=(const PlayerBundle&) = delete;

private:
    FNPath savedContents;
    std::string savedName;
};

TEST(ToneWrightRewireEngine, TheDescriptionLiesInContentsNamedAfterTheApplication)
{
    ReWireWorld world;
    PlayerBundle bundle(world, true);
    FNPath path;
    ToneWrightRewireEngine::getDescriptionPath(path);
    char text[2048] = {};
    ASSERT_TRUE(path.getPosixPath(text, sizeof(text)));
    EXPECT_EQ(std::filesystem::path(text).lexically_normal(),
              std::filesystem::path(world.folder.file("Player.app/Contents/EngineTestReWire.rwdef")));
    ToneWrightRewireEngine* engine = ToneWrightRewireEngine::getInstance();
    EXPECT_TRUE(engine->isDescriptionRead());
    EXPECT_EQ(std::string(theDeviceDescription().deviceIPCName), world.ipcName);
    EXPECT_EQ(ToneWrightRewireEngine::getInstance(), engine);
}

// What is present when open runs, and whether the player becomes a slave.
struct OpenCase
{
    const char* name;
    bool description;
    bool mixer;
    bool channel;
    bool link;
    bool slave;
};

class EngineOpen : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(EngineOpen, DecidesSlaveMode)
{
    const OpenCase& c = GetParam();
    ReWireWorld world;
    PlayerBundle bundle(world, c.description);
    // The device module, where registration finds it.
    std::filesystem::create_directories(world.folder.file("data/ZephonReWire.bundle/Contents"));
    ScriptedDevice device;
    ASSERT_TRUE(device.isLibraryOpen());
    if (c.mixer)
    {
        ASSERT_TRUE(device.announceMixer());
    }
    if (c.channel)
    {
        ASSERT_TRUE(device.createChannel(world.signature));
    }
    if (c.link)
    {
        ASSERT_TRUE(device.createLink(world.ipcName, 2));
    }
    gRewireSlaveMode.store(!c.slave);

    ToneWrightRewireEngine* engine = ToneWrightRewireEngine::getInstance();
    EXPECT_EQ(engine->open(), c.slave);
    EXPECT_EQ(gRewireSlaveMode.load(), c.slave);
    EXPECT_EQ(engine->getLink().isOpen(), c.slave);
    EXPECT_TRUE(engine->isLibraryOpen());
    if (!c.mixer)
    {
        // No mixer: the device module was registered for next time.
        const std::string path = std::filesystem::canonical(world.folder.file("data/ZephonReWire.bundle")).string();
        EXPECT_EQ(ReWireFramework::panel::RWPLoadDevice(path.c_str()), 1);
    }
    const auto start = std::chrono::steady_clock::now();
    engine->close();
    EXPECT_FALSE(engine->isLibraryOpen());
    if (!c.channel)  // nothing to say goodbye to: no goodbye's pause (far shorter, however busy the machine)
    {
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(ToneWrightRewireEngine::kKillDelay));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineOpen,
    ::testing::Values(OpenCase{"Everything", true, true, true, true, true},
                      OpenCase{"NoDescription", false, true, true, true, false},
                      OpenCase{"NoMixer", true, false, true, true, false},
                      OpenCase{"NoMixerNoDescription", false, false, false, false, false},
                      OpenCase{"NoDevice", true, true, false, false, false},
                      OpenCase{"NoLink", true, true, true, false, false}),
    [](const ::testing::TestParamInfo<OpenCase>& param) { return std::string(param.param.name); });

// An engine in slave mode with the stand-in instrument, the handshake done.
class EngineSession : public ::testing::Test
{
protected:
    void start(int32_t channels)
    {
        bundle = std::make_unique<PlayerBundle>(world, true, channels);
        ASSERT_TRUE(device.announceMixer());
        ASSERT_TRUE(device.createChannel(world.signature));
        ASSERT_TRUE(device.createLink(world.ipcName, channels));
        device.sampleRate = kRate;
        engine = ToneWrightRewireEngine::getInstance();
        ASSERT_TRUE(engine->open());
        host = new VstHost;
        plug = host->loadPlugin(0);
        ASSERT_NE(plug, nullptr);
        ASSERT_TRUE(panel_test::waitFor([&] { return device.connectionState() == 111; }));

        engine->setPlugin(plug);
        EXPECT_TRUE(engine->isRenderThreadRunning());
        EXPECT_FALSE(engine->isReady());
        ReWireFramework::ControlMessage message;
        ASSERT_TRUE(device.receive(message, 2000));
        EXPECT_EQ(message.kind, MessageKind::RequestInfo);
        handshake(kFrames, kRate);
    }

    void handshake(int32_t frames, float rate)
    {
        ASSERT_TRUE(device.send(MessageKind::AudioInfo, frames, rate));
        ReWireFramework::ControlMessage answer;
        ASSERT_TRUE(panel_test::waitFor([&] {
            engine->idle();
            return device.receive(answer);
        }));
        EXPECT_EQ(answer.kind, MessageKind::PanelReady);
        EXPECT_TRUE(engine->isReady());
        EXPECT_TRUE(engine->isRenderThreadRunning());
    }

    void TearDown() override
    {
        if (engine)
        {
            engine->setPlugin(nullptr);
            engine->close();
        }
        ToneWrightRewireEngine::deleteInstance();
        engine = nullptr;
        delete host;
        host = nullptr;
        bundle.reset();
    }

    ReWireWorld world;
    ScriptedDevice device;
    std::unique_ptr<PlayerBundle> bundle;
    ToneWrightRewireEngine* engine = nullptr;
    VstHost* host = nullptr;
    VstPlug* plug = nullptr;
};

TEST_F(EngineSession, NotesFromTheMixerSoundAtTheirPitchInTheRequestedChannels)
{
    start(2);
    ASSERT_TRUE(device.cycle(kFrames, {0, 1}, {{0, 0x90, 69, 100, 0}}));  // A4, 440 Hz
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(device.cycle(kFrames, {0, 1}));
    EXPECT_EQ(engine->getRenderedCycles(), 41);
    EXPECT_EQ(engine->getSamplePosition(), 41.0 * kFrames);
    ASSERT_EQ(device.recorded.size(), 2u);
    const std::vector<float>& left = device.recorded[0];
    ASSERT_EQ(left.size(), size_t(41 * kFrames));
    const size_t from = size_t(kRate * 0.1);
    EXPECT_GT(panel_test::rms(left, from, left.size()), 0.02);
    EXPECT_GT(panel_test::rms(device.recorded[1], from, left.size()), 0.02);
    EXPECT_NEAR(panel_test::frequencyOf(left, from, left.size(), kRate), 440.0, 4.4);

    // The release, delivered at the last frame of its cycle (its offset is
    // the frame count): the sound dies away.
    ASSERT_TRUE(device.cycle(kFrames, {0, 1}, {{kFrames, 0x80, 69, 0, 0}}));
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(device.cycle(kFrames, {0, 1}));
    EXPECT_LT(panel_test::rms(left, left.size() - kFrames * 4, left.size()), 1e-3);
}

TEST_F(EngineSession, ChannelsBeyondTheInstrumentStayUnserved)
{
    // Two stereo pairs in the mixer, an instrument with two outputs.
    start(4);
    ASSERT_EQ(plug->getNumOutputs(), 2);
    ASSERT_TRUE(device.cycle(kFrames, {0, 1, 2, 3}, {{0, 0x90, 60, 100, 0}}));
    ASSERT_EQ(device.served.size(), 4u);
    EXPECT_TRUE(device.served[0]);
    EXPECT_TRUE(device.served[1]);
    EXPECT_FALSE(device.served[2]);
    EXPECT_FALSE(device.served[3]);
    // An unrequested channel is not served either.
    ASSERT_TRUE(device.cycle(kFrames, {1}));
    EXPECT_FALSE(device.served[0]);
    EXPECT_TRUE(device.served[1]);
}

TEST_F(EngineSession, NewAudioInformationMidRunResizesBetweenCycles)
{
    // One mono channel: the instrument's second output goes to the scratch
    // buffer, which is as long as the announced frames.
    start(1);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(device.cycle(kFrames, {0}, {{0, 0x90, 69, 100, 0}}));
    EXPECT_TRUE(device.served[0]);
    // Smaller cycles: the scratch buffers shrink with them; a device that
    // asks for more frames than it announced gets only what was announced.
    handshake(128, 44100.0f);
    EXPECT_EQ(engine->getLargestFrames(), 128);
    EXPECT_EQ(engine->getSamplePosition(), 0.0);
    ASSERT_TRUE(device.cycle(128, {0}, {{0, 0x90, 72, 100, 0}}));
    ASSERT_TRUE(device.cycle(kFrames, {0}));
    EXPECT_EQ(engine->getRenderedCycles(), 2);
    EXPECT_EQ(engine->getSamplePosition(), 256.0);
    const std::vector<float>& left = device.recorded[0];
    const auto last = left.end() - kFrames;
    EXPECT_TRUE(std::none_of(last, last + 128, [](float v) { return v == ScriptedDevice::kUntouched; }));
    EXPECT_TRUE(std::all_of(last + 128, left.end(), [](float v) { return v == ScriptedDevice::kUntouched; }));
    EXPECT_GT(panel_test::rms(left, left.size() - kFrames, left.size() - kFrames + 128), 0.01);
    // And larger again.
    handshake(1024, kRate);
    ASSERT_TRUE(device.cycle(1024, {0}, {{0, 0x90, 72, 100, 0}}));
    EXPECT_EQ(engine->getSamplePosition(), 1024.0);
    EXPECT_GT(panel_test::rms(left, left.size() - 1024, left.size()), 0.01);
}

TEST_F(EngineSession, AudioInformationDuringCyclesNeverResizesUnderARender)
{
    // A device that does not wait for 'pRdy': it keeps driving cycles while
    // new audio information arrives. The engine stops its render thread
    // before touching the buffers and starts it again afterwards.
    start(1);
    std::atomic<bool> stop{false};
    std::atomic<int> cycles{0};
    std::thread mixer([&] {
        while (!stop.load())
            if (device.cycle(64, {0}, {}, 100))
                ++cycles;
    });
    const int32_t sizes[] = {64, 4096, 128, 2048, 64, 512};
    for (int round = 0; round < 12; ++round)
    {
        ASSERT_TRUE(device.send(MessageKind::AudioInfo, sizes[round % 6], kRate));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine->idle();
    }
    // The mixer has cycled meanwhile (however slowly a busy machine runs it).
    EXPECT_TRUE(panel_test::waitFor([&] { return cycles.load() > 0; }));
    stop = true;
    mixer.join();
    EXPECT_TRUE(engine->isRenderThreadRunning());
    EXPECT_TRUE(engine->isReady());
}

TEST_F(EngineSession, CyclesBeforeTheHandshakeRenderNothing)
{
    start(2);
    engine->setPlugin(plug);  // asks again: not ready until the answer
    EXPECT_FALSE(engine->isReady());
    ReWireFramework::ControlMessage message;
    ASSERT_TRUE(device.receive(message, 2000));
    EXPECT_EQ(message.kind, MessageKind::RequestInfo);
    ASSERT_TRUE(device.cycle(kFrames, {0, 1}));
    EXPECT_FALSE(device.served[0]);
    EXPECT_EQ(engine->getRenderedCycles(), 0);
}

TEST_F(EngineSession, QuitFromTheMixerAsksTheApplicationToQuit)
{
    UController controller;
    start(2);
    ASSERT_FALSE(UController::isQuitRequested());
    ASSERT_TRUE(device.send(MessageKind::Quit));
    FMessage* timerMessage = new FMessage("Timer");
    ASSERT_TRUE(panel_test::waitFor([&] {
        EXPECT_EQ(engine->notify(timerMessage), 1);
        return UController::isQuitRequested();
    }));
    timerMessage->release();
    FMessage* other = new FMessage("Idle");
    EXPECT_EQ(engine->notify(other), 0);
    other->release();
    // Slave mode ends with the engine's close: 'pKil' reaches the device.
    engine->setPlugin(nullptr);
    engine->close();
    const std::vector<MessageKind> kinds = device.receiveAll(2000);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), MessageKind::PanelKill);
    ToneWrightRewireEngine::deleteInstance();
    engine = nullptr;
}

TEST_F(EngineSession, AVanishedDeviceIsSurvived)
{
    start(2);
    ASSERT_TRUE(device.cycle(kFrames, {0, 1}, {{0, 0x90, 69, 100, 0}}));
    // The mixer dies: its channel and its shared objects go.
    device.destroyChannel();
    device.link.close();
    ASSERT_TRUE(panel_test::waitFor([&] {
        engine->idle();
        return engine->getConnection() == 0;
    }));
    // The render thread keeps waiting; the player goes on until it quits.
    EXPECT_TRUE(engine->isRenderThreadRunning());
    engine->idle();
    const auto start = std::chrono::steady_clock::now();
    engine->setPlugin(nullptr);
    engine->close();
    EXPECT_FALSE(engine->isRenderThreadRunning());
    // Without the goodbye's pause to a mixer that is gone, nor the render
    // thread's time-out (far longer): the close takes no pause of its own.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(ToneWrightRewireEngine::kKillDelay));
}

}  // namespace
