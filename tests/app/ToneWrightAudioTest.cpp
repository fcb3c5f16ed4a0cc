// The audio processor driven by the driver layer on headless devices: the
// instrument's outputs reach the driver channels copied or summed exactly,
// MIDI reaches the instrument once per block within the limit, the instrument
// follows block size, rate and the driver's start and stop, and startAudio
// falls back from a missing driver.
#include "ToneWrightAudioTestKit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "app/ContentsFolderScope.h"
#include "app/InstrumentHook.h"
#include "app/ToneWrightMidi.h"
#include "app/VstHost.h"
#include "core/FMessage.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "frame/UController.h"
#include "platform/instrument/InstrumentBuilds.h"
#include "platform/window/EventManager.h"

namespace {

// One idle step of the main loop: the step runs at most every 10 ms, so the
// clock moves on first.
void idleStep(UController& controller)
{
    UController::sleep(20);
    controller.onIdle();
}

using namespace tw::test;
using Messages = std::vector<std::array<int, 3>>;

class ToneWrightAudioTest : public AudioProcessorTest
{
protected:
    // Stores the driver to open, starts audio and checks it runs there.
    void startOn(const char* driver)
    {
        FDefaultPool::instance()->setString("ToneWrightAudio", "ASIO Driver", driver);
        routingGroup(driver);
        ASSERT_TRUE(startAudio(plug));
        ASSERT_NE(audio(), nullptr);
        ASSERT_TRUE(setup()->isRunning());
    }
};

TEST_F(ToneWrightAudioTest, TheEventBlockHoldsFourThousandMidiRecordsBeforeAnythingRuns)
{
    makePlug({0.5f});
    auto* processor = new ToneWrightAudio(plug);
    EXPECT_EQ(ToneWrightAudio::getInstance(), processor);
    VstEvents* events = processor->getEvents();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->numEvents, 0);
    EXPECT_EQ(events->reserved, 0);
    for (int32 i = 0; i < ToneWrightAudio::kMaxEvents; ++i) {
        const auto* record = reinterpret_cast<const VstMidiEvent*>(vstEventSlots(events)[i]);
        ASSERT_EQ(record->type, kVstMidiType) << i;
        ASSERT_EQ(record->byteSize, 32) << i;  // the whole record
        ASSERT_EQ(record->deltaFrames, 0) << i;
        if (i > 0) {
            ASSERT_NE(vstEventSlots(events)[i], vstEventSlots(events)[i - 1]);
        }
    }
    EXPECT_EQ(processor->getBlockSize(), 0);
    EXPECT_EQ(processor->getSampleRate(), 44100.0);
    ASSERT_NE(processor->getRouting(), nullptr);
    EXPECT_EQ(processor->getRouting()->getOutputCount(), 1);
    processor->release();
    EXPECT_EQ(ToneWrightAudio::getInstance(), nullptr);
}

TEST_F(ToneWrightAudioTest, OutputsSharingAChannelArriveSummedAndOthersCopied)
{
    const auto id = addOutputDevice("Box", 4);
    makePlug({0.25f, 0.125f, 0.5f, 0.0625f});
    startOn("Box");
    VstPlugRouting* routing = audio()->getRouting();
    routing->setEntry(0, 0);
    routing->setEntry(1, 1);
    routing->setEntry(2, 0);
    routing->setEntry(3, 3);
    audio()->updateRouting();
    // Two blocks: the second must not build on what the first left in the
    // driver's buffers (the first output of a channel is copied, not added).
    for (int block = 0; block < 2; ++block) {
        ASSERT_TRUE(Audio::runBlock(id));
        const struct
        {
            uint32 channel;
            float value;
        } expected[] = {{0, 0.75f}, {1, 0.125f}, {2, 0.0f}, {3, 0.0625f}};
        for (const auto& e : expected) {
            const std::vector<float> samples = channelOf(id, 4, e.channel);
            ASSERT_EQ(samples.size(), 64u);
            for (float v : samples)
                ASSERT_EQ(v, e.value) << "block " << block << " channel " << e.channel;
        }
    }
    EXPECT_EQ(fake->replacingCalls, 2);
    EXPECT_EQ(fake->lastFrames, 64);
}

TEST_F(ToneWrightAudioTest, AnAccumulatingInstrumentGetsSilentBuffersEveryBlock)
{
    const auto id = addOutputDevice("Box", 2);
    makePlug({0.25f, -0.5f}, {}, false);
    startOn("Box");
    audio()->getRouting()->setEntry(1, 1);
    for (int block = 0; block < 3; ++block) {
        ASSERT_TRUE(Audio::runBlock(id));
        for (float v : channelOf(id, 2, 0))
            ASSERT_EQ(v, 0.25f);
        for (float v : channelOf(id, 2, 1))
            ASSERT_EQ(v, -0.5f);
    }
    EXPECT_EQ(fake->accumulatingCalls, 3);
    EXPECT_EQ(fake->replacingCalls, 0);
    EXPECT_EQ(fake->dirtOnEntry, 0.0f);
}

TEST_F(ToneWrightAudioTest, ChannelsTheDriverDoesNotHaveOrThatAreOffAreSkipped)
{
    const auto id = addOutputDevice("Box", 4);
    makePlug({0.25f, 0.5f, 0.125f, 0.75f});
    startOn("Box");
    ASSERT_FALSE(setup()->isOutputActive(2));
    VstPlugRouting* routing = audio()->getRouting();
    // One entry at a time may change while the driver runs.
    routing->setEntry(0, 0);
    routing->setEntry(1, 130);   // beyond every driver
    routing->setEntry(2, 2);     // inactive pair
    routing->setEntry(3, 5);     // the device has 4 channels
    ASSERT_TRUE(Audio::runBlock(id));
    for (float v : channelOf(id, 4, 0))
        ASSERT_EQ(v, 0.25f);
    for (uint32 c = 1; c < 4; ++c) {
        for (float v : channelOf(id, 4, c))
            ASSERT_EQ(v, 0.0f) << c;
    }
    EXPECT_EQ(fake->replacingCalls, 1);
}

TEST_F(ToneWrightAudioTest, TheInstrumentFollowsBlockSizeAndRateBeforeItRendersAgain)
{
    makePlug({0.5f});
    auto* processor = new ToneWrightAudio(plug);
    processor->setBlockSizeAndSampleRate(256, 48000.0);
    EXPECT_EQ(fake->opcodes(), (std::vector<int32>{effSetBlockSize, effSetSampleRate}));
    EXPECT_EQ(fake->calls[0].value, 256);
    EXPECT_EQ(fake->calls[1].opt, 48000.0f);
    EXPECT_EQ(processor->getBlockSize(), 256);
    EXPECT_EQ(processor->getSampleRate(), 48000.0);
    ASSERT_NE(processor->getOutputBuffers(), nullptr);

    fake->calls.clear();
    processor->setBlockSizeAndSampleRate(256, 48000.0);  // nothing changed: nothing sent
    EXPECT_TRUE(fake->calls.empty());
    processor->setBlockSizeAndSampleRate(128, 48000.0);
    EXPECT_EQ(fake->opcodes(), std::vector<int32>{effSetBlockSize});
    fake->calls.clear();
    processor->setBlockSizeAndSampleRate(128, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(fake->opcodes(), std::vector<int32>{effSetSampleRate});
    processor->release();
}

// After a driver or rate change the transport's rate is the driver's too,
// tempo and signature kept.
TEST_F(ToneWrightAudioTest, TheTransportFollowsTheRate)
{
    makePlug({0.5f});
    VstHost host;
    host.setTimeInfo(44100.0, 90.0, 3, 4);
    auto* processor = new ToneWrightAudio(plug);
    for (double rate : {48000.0, 96000.0, 44100.0}) {
        processor->setBlockSizeAndSampleRate(256, rate);
        EXPECT_EQ(host.getTimeInfo()->sampleRate, rate);
    }
    EXPECT_EQ(host.getTimeInfo()->tempo, 90.0);
    EXPECT_EQ(host.getTimeInfo()->timeSigNumerator, 3);
    EXPECT_EQ(host.getTimeInfo()->timeSigDenominator, 4);
    processor->release();
}

TEST_F(ToneWrightAudioTest, ANewBlockSizeReachesTheInstrumentBeforeTheNextBlock)
{
    const auto id = addOutputDevice("Box", 2, 64);
    makePlug({0.5f});
    startOn("Box");
    setup()->stop();
    FAttributeList::setInt(currentApplicationPreferences().getValues().cell(), kAsioBufferSizePreference, 128);
    fake->calls.clear();
    setup()->closeDriver();
    ASSERT_TRUE(setup()->openDriver(setup()->findDriver("Box")));
    ASSERT_EQ(setup()->getBlockSize(), 128);
    audio()->restoreRouting();
    ASSERT_TRUE(setup()->start());
    ASSERT_TRUE(Audio::runBlock(id));
    const std::vector<int32> opcodes = fake->opcodes();
    ASSERT_FALSE(opcodes.empty());
    EXPECT_EQ(opcodes.front(), effSetBlockSize);
    EXPECT_EQ(fake->calls.front().value, 128);
    EXPECT_EQ(fake->lastFrames, 128);
    EXPECT_EQ(channelOf(id, 2, 0), std::vector<float>(128, 0.5f));
}

TEST_F(ToneWrightAudioTest, StartingAndStoppingResumeAndSuspendTheInstrumentOnce)
{
    addOutputDevice("Box", 2);
    makePlug({0.5f});
    startOn("Box");
    auto count = [this](intptr_t value) {
        int32 n = 0;
        for (const auto& c : fake->calls)
            n += c.opcode == effMainsChanged && c.value == value ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(1), 1);
    EXPECT_FALSE(plug->isSuspended());
    stopAudio();
    EXPECT_EQ(count(0), 1);
    EXPECT_TRUE(plug->isSuspended());
    EXPECT_EQ(ToneWrightAudio::getInstance(), nullptr);
    EXPECT_EQ(AsioSetup::getInstance(), nullptr);
}

TEST_F(ToneWrightAudioTest, EachBlockUpdatesTheTransportFromTheDriverPosition)
{
    const auto id = addOutputDevice("Box", 2, 64);
    makePlug({0.5f});
    VstHost host;
    host.setTimeInfo(44100.0, 120.0, 4, 4);
    startOn("Box");
    const VstTimeInfo& info = *host.getTimeInfo();
    double previous = -1;
    for (int block = 0; block < 3; ++block) {
        ASSERT_TRUE(Audio::runBlock(id));
        EXPECT_EQ(info.samplePos, setup()->getSamplePosition());
        if (previous >= 0) {
            EXPECT_EQ(info.samplePos - previous, 64.0);
        }
        previous = info.samplePos;
    }
    EXPECT_EQ(info.nanoSeconds, setup()->getSystemTime());
    EXPECT_NE(info.flags & kVstTransportPlaying, 0);
    EXPECT_NE(info.flags & kVstNanosValid, 0);
    EXPECT_NE(info.flags & kVstPpqPosValid, 0);
    // The quarter position follows from the sample position at 120 beats
    // per minute.
    EXPECT_DOUBLE_EQ(info.ppqPos, info.samplePos / 44100.0 * 2.0);
}

// ---- MIDI ------------------------------------------------------------------

class ToneWrightAudioMidiTest : public ToneWrightAudioTest
{
protected:
    void TearDown() override
    {
        ToneWrightAudioTest::TearDown();
        midi->savePort();
        midi->release();
        FDefaultPool::instance()->removeGroup(ToneWrightMidi::kSettingsGroup, 0);
    }
    void feed(int status, int data1, int data2, double time = 0.0)
    {
        auto* event = new PMidiEvent(status, data1, data2);
        event->setTime(time);
        midi->getInputPort()->receiveEvent(event);
        event->release();
    }

    // The folder that holds the player's own instrument, for a Contents
    // folder the host finds it in.
    static std::string standInFolder()
    {
        return std::filesystem::path(tw::instrument::kBundleFolder).parent_path().string();
    }
    // The instrument the host found, played through the processor on the
    // headless device "Box" (256-frame blocks).
    void startStandIn(VstHost& host, VstPlug*& instrument)
    {
        instrument = host.loadPlugin(0);
        ASSERT_NE(instrument, nullptr);
        box = addOutputDevice("Box", 2, 256);
        FDefaultPool::instance()->setString("ToneWrightAudio", "ASIO Driver", "Box");
        remember(std::string("VstPlugRouting\\") + instrument->getName() + "\\Box");
        ASSERT_TRUE(startAudio(instrument));
    }
    // The loudest sample of the box's last block on either channel.
    float lastPeak() const
    {
        float most = 0;
        for (uint32 c = 0; c < 2; ++c)
            for (float v : channelOf(box, 2, c))
                most = std::max(most, std::fabs(v));
        return most;
    }

    ToneWrightMidi* midi = new ToneWrightMidi;
    tw::platform::AudioObjectId box = 0;
};

TEST_F(ToneWrightAudioMidiTest, PendingEventsReachTheInstrumentAtTheNextBlockOnly)
{
    const auto id = addOutputDevice("Box", 2);
    makePlug({0.5f});
    startOn("Box");
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_TRUE(fake->eventBlocks.empty());  // nothing pending: no effProcessEvents
    feed(0x90, 60, 100, 0.0);
    feed(0xB0, 7, 90, 0.5);
    feed(0x80, 60, 0, 0.25);
    ASSERT_TRUE(Audio::runBlock(id));
    ASSERT_EQ(fake->eventBlocks.size(), 1u);
    EXPECT_EQ(fake->eventBlocks[0], (Messages{{0x90, 60, 100}, {0x80, 60, 0}, {0xB0, 7, 90}}));
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_EQ(fake->eventBlocks.size(), 1u);  // drained once
}

TEST_F(ToneWrightAudioMidiTest, AtMostTheLimitReachesTheInstrumentInOneBlock)
{
    const auto id = addOutputDevice("Box", 2);
    makePlug({0.5f});
    startOn("Box");
    for (int i = 0; i < 5000; ++i)
        feed(0xB0, 1, i % 128, 0.0);
    feed(0x80, 60, 0, 1.0);  // a release behind the limit
    ASSERT_TRUE(Audio::runBlock(id));
    ASSERT_EQ(fake->eventBlocks.size(), 1u);
    ASSERT_EQ(fake->eventBlocks[0].size(), size_t(ToneWrightAudio::kMaxEvents));
    EXPECT_EQ(fake->eventBlocks[0][4095], (std::array<int, 3>{0xB0, 1, 4095 % 128}));
    // The rest of the controllers are gone; the release waited for this block
    // so that no note is left hanging.
    ASSERT_TRUE(Audio::runBlock(id));
    ASSERT_EQ(fake->eventBlocks.size(), 2u);
    EXPECT_EQ(fake->eventBlocks[1], (Messages{{0x80, 60, 0}}));
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_EQ(fake->eventBlocks.size(), 2u);
}

TEST_F(ToneWrightAudioMidiTest, ResetMidiReachesTheInstrumentAsOneBlockOfResets)
{
    const auto id = addOutputDevice("Box", 2);
    makePlug({0.5f});
    startOn("Box");
    feed(0x90, 64, 80, 0.0);
    midi->resetMidi();
    ASSERT_TRUE(Audio::runBlock(id));
    ASSERT_EQ(fake->eventBlocks.size(), 1u);
    const Messages& block = fake->eventBlocks[0];
    ASSERT_EQ(block.size(), 113u);
    const Messages firstChannel{{0xB0, 1, 0},  {0xB0, 2, 0},   {0xB0, 64, 0}, {0xB0, 121, 0},
                                {0xB0, 123, 0}, {0xD0, 0, 127}, {0xE0, 0, 64}};
    EXPECT_EQ(Messages(block.begin(), block.begin() + 7), firstChannel);
    EXPECT_EQ(block[111], (std::array<int, 3>{0xEF, 0, 64}));
    EXPECT_EQ(block.back(), (std::array<int, 3>{0x90, 64, 80}));  // the resets went first
}

TEST_F(ToneWrightAudioMidiTest, StartingAndStoppingForgetTheSoundingNotes)
{
    const auto id = addOutputDevice("Box", 2);
    makePlug({0.5f});
    startOn("Box");
    feed(0x90, 60, 100);
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_GT(midi->getNoteState(0, 60), 0);
    setup()->stop();
    EXPECT_EQ(midi->getNoteState(0, 60), 0);
    ASSERT_TRUE(setup()->start());
    feed(0x90, 60, 90);  // no longer sounding: no extra note-off in front
    ASSERT_TRUE(Audio::runBlock(id));
    ASSERT_EQ(fake->eventBlocks.size(), 2u);
    EXPECT_EQ(fake->eventBlocks[1], (Messages{{0x90, 60, 90}}));
}

TEST_F(ToneWrightAudioMidiTest, TheStandInInstrumentSoundsWhileANoteIsHeld)
{
    const ContentsFolder contents(standInFolder());
    VstHost host;
    ASSERT_EQ(host.getFoundCount(), 1);
    VstPlug* instrument = nullptr;
    ASSERT_NO_FATAL_FAILURE(startStandIn(host, instrument));
    ASSERT_TRUE(Audio::runBlock(box));
    EXPECT_EQ(lastPeak(), 0.0f);
    feed(0x90, 69, 100);
    float held = 0;
    for (int block = 0; block < 8; ++block) {
        ASSERT_TRUE(Audio::runBlock(box));
        held = std::max(held, lastPeak());
    }
    EXPECT_GT(held, 0.01f);
    feed(0x80, 69, 0);
    float last = 1;
    for (int block = 0; block < 400 && last > 0; ++block) {
        ASSERT_TRUE(Audio::runBlock(box));
        last = lastPeak();
    }
    EXPECT_EQ(last, 0.0f);  // the release ends in silence
    stopAudio();
    host.unloadPlugin(instrument);
}

// A note played once the driver asked to be opened anew (the device runs at
// another size and rate now) waits in the MIDI input while the driver and
// the instrument, which takes its rate only while it opens, are opened anew,
// and sounds in the first block after: the block that came meanwhile, whose
// sound is not heard and whose instrument goes, does not take it.
TEST_F(ToneWrightAudioMidiTest, ANoteWhileTheDriverAndTheInstrumentAreOpenedAnewSoundsAfter)
{
    InstrumentHook hook(tw::instrument::kBundleFolder);
    ASSERT_TRUE(hook.isValid());
    TwHookCall askRate{nullptr, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f, -1};
    hook.call(tw::instrument::kHookAddEntryCallback, 0, 0, &askRate);
    const ContentsFolder contents(standInFolder());
    VstHost host;
    VstPlug* instrument = nullptr;
    ASSERT_NO_FATAL_FAILURE(startStandIn(host, instrument));
    ASSERT_TRUE(Audio::runBlock(box));
    const AEffect* first = instrument->getEffect();

    const double rate = 48000;
    const uint32 frames = 512;
    Audio::changeProperty(box, tw::platform::AudioDirection::Output, tw::platform::kAudioPropertyNominalSampleRate,
                          sizeof rate, &rate);
    Audio::changeProperty(box, tw::platform::AudioDirection::Output, tw::platform::kAudioPropertyBufferFrameSize,
                          sizeof frames, &frames);
    ASSERT_TRUE(setup()->isResetRequested());
    feed(0x90, 69, 100);
    ASSERT_TRUE(Audio::runBlock(box));
    setup()->handleResetRequest();
    ASSERT_NE(instrument->getEffect(), first) << "the instrument was not opened anew";
    EXPECT_EQ(setup()->getSampleRate(), rate);
    float held = 0;
    for (int block = 0; block < 8; ++block) {
        ASSERT_TRUE(Audio::runBlock(box));
        held = std::max(held, lastPeak());
    }
    EXPECT_GT(held, 0.01f) << "the note was lost";
    stopAudio();
    host.unloadPlugin(instrument);
}

// ---- bringing audio up and down ------------------------------------------------

TEST_F(ToneWrightAudioTest, AStoredDriverThatIsGoneOpensTheFirstDriverAndItsRouting)
{
    addOutputDevice("First", 4);
    addOutputDevice("Second", 4);
    makePlug({0.5f, 0.25f});
    routingGroup("First");
    FDefaultPool::instance()->setInt(routingGroup("First").c_str(), "Port1", 3);
    FDefaultPool::instance()->setString("ToneWrightAudio", "ASIO Driver", "Unplugged");
    ASSERT_TRUE(startAudio(plug));
    char name[64] = {};
    ASSERT_TRUE(setup()->getDriverName(-1, name));
    EXPECT_STREQ(name, "First");
    EXPECT_EQ(audio()->getRouting()->getEntry(1), 3);
    EXPECT_TRUE(setup()->isOutputActive(2));
    EXPECT_STREQ(audio()->getMissingDriver(), "Unplugged");
    stopAudio();
    // The fallback is not the user's choice: the stored driver stays.
    EXPECT_STREQ(FDefaultPool::instance()->getString("ToneWrightAudio", "ASIO Driver"), "Unplugged");
}

TEST_F(ToneWrightAudioTest, ADriverLostMidRunIsReplacedAndComesBackWhenItsDeviceDoes)
{
    addOutputDevice("Spare", 2);
    auto box = addOutputDevice("Box", 2);
    makePlug({0.5f});
    UController controller;
    startOn("Box");
    char name[64] = {};
    // Unplugged: the reset at the next idle step moves to the first driver,
    // and the player plays on there.
    testing::internal::CaptureStderr();
    Audio::removeDevice(box);
    idleStep(controller);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_NE(report.find("\"Box\" went away"), std::string::npos) << report;
    ASSERT_TRUE(setup()->getDriverName(-1, name));
    EXPECT_STREQ(name, "Spare");
    EXPECT_STREQ(audio()->getMissingDriver(), "Box");
    EXPECT_TRUE(setup()->isRunning());
    idleStep(controller);  // still gone: nothing changes
    ASSERT_TRUE(setup()->getDriverName(-1, name));
    EXPECT_STREQ(name, "Spare");

    // Plugged in again: the player goes back to it.
    box = addOutputDevice("Box", 2);
    idleStep(controller);
    ASSERT_TRUE(setup()->getDriverName(-1, name));
    EXPECT_STREQ(name, "Box");
    EXPECT_STREQ(audio()->getMissingDriver(), "");
    EXPECT_TRUE(setup()->isRunning());
    ASSERT_TRUE(Audio::runBlock(box));
    EXPECT_EQ(channelOf(box, 2, 0), std::vector<float>(64, 0.5f));

    // Gone at the end of the run: the stored choice is still the box.
    Audio::removeDevice(box);
    idleStep(controller);
    stopAudio();
    EXPECT_STREQ(FDefaultPool::instance()->getString("ToneWrightAudio", "ASIO Driver"), "Box");
}

// A sound server that has just gone leaves its device on the list, dead, for
// a moment, and one that comes back lists a new device of the same name: the
// player plays on the first driver that opens, tries the lost one while it
// is dead without losing the sound, and goes back once the new one is there.
TEST_F(ToneWrightAudioTest, ADriverWhoseDeviceIsListedButDeadIsReplacedAndComesBackWithItsNewDevice)
{
    const auto spare = addOutputDevice("Spare", 2);
    auto box = addOutputDevice("Box", 2);
    makePlug({0.5f});
    UController controller;
    startOn("Box");
    char name[64] = {};
    testing::internal::CaptureStderr();
    const uint32 dead = 0;
    Audio::changeProperty(box, tw::platform::AudioDirection::Output, tw::platform::kAudioPropertyAlive, sizeof dead,
                          &dead);
    for (int step = 0; step < 3; ++step) {  // each step tries the box, which will not open
        idleStep(controller);
        ASSERT_TRUE(setup()->getDriverName(-1, name)) << step;
        EXPECT_STREQ(name, "Spare") << step;
        EXPECT_STREQ(audio()->getMissingDriver(), "Box") << step;
        EXPECT_TRUE(setup()->isRunning()) << step;
    }
    ASSERT_TRUE(Audio::runBlock(spare));
    EXPECT_EQ(channelOf(spare, 2, 0), std::vector<float>(64, 0.5f));

    Audio::removeDevice(box);
    box = addOutputDevice("Box", 2);
    // The next try comes within a few seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::strcmp(audio()->getMissingDriver(), "") != 0 && std::chrono::steady_clock::now() < giveUp)
        idleStep(controller);
    const std::string report = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(setup()->getDriverName(-1, name));
    EXPECT_STREQ(name, "Box") << report;
    EXPECT_STREQ(audio()->getMissingDriver(), "");
    EXPECT_TRUE(setup()->isRunning());
    ASSERT_TRUE(Audio::runBlock(box));
    EXPECT_EQ(channelOf(box, 2, 0), std::vector<float>(64, 0.5f));
    EXPECT_NE(report.find("\"Box\" went away"), std::string::npos) << report;
    EXPECT_NE(report.find("\"Box\" is back"), std::string::npos) << report;
    stopAudio();
    EXPECT_STREQ(FDefaultPool::instance()->getString("ToneWrightAudio", "ASIO Driver"), "Box");
}

TEST_F(ToneWrightAudioTest, ADriverChosenWhileOneIsMissingReplacesTheChoice)
{
    addOutputDevice("Spare", 2);
    addOutputDevice("Other", 2);
    makePlug({0.5f});
    FDefaultPool::instance()->setString("ToneWrightAudio", "ASIO Driver", "Unplugged");
    ASSERT_TRUE(startAudio(plug));
    // The user picks a driver as the preferences dialog does.
    setup()->stop();
    audio()->storeRouting();
    ASSERT_TRUE(setup()->openDriver(setup()->findDriver("Other")));
    audio()->restoreRouting();
    setup()->start();
    FMessage* idle = new FMessage("Idle");
    audio()->notify(idle);
    idle->release();
    char name[64] = {};
    ASSERT_TRUE(setup()->getDriverName(-1, name));
    EXPECT_STREQ(name, "Other");
    EXPECT_STREQ(audio()->getMissingDriver(), "");
    stopAudio();
    EXPECT_STREQ(FDefaultPool::instance()->getString("ToneWrightAudio", "ASIO Driver"), "Other");
}

TEST_F(ToneWrightAudioTest, WithoutAStoredDriverTheBuiltInDeviceIsChosen)
{
    addOutputDevice("Interface", 2);
    addOutputDevice("Built-In Audio", 2);
    makePlug({0.5f});
    routingGroup("Built-In Audio");
    ASSERT_TRUE(startAudio(plug));
    char name[64] = {};
    ASSERT_TRUE(setup()->getDriverName(-1, name));
    EXPECT_STREQ(name, "Built-In Audio");
}

TEST_F(ToneWrightAudioTest, WithNoDeviceAtAllTheNullOutputPlays)
{
    makePlug({0.5f});
    routingGroup("Null Output");
    ASSERT_TRUE(startAudio(plug));
    char name[64] = {};
    ASSERT_TRUE(setup()->getDriverName(-1, name));
    EXPECT_STREQ(name, "Null Output");
    EXPECT_TRUE(setup()->isRunning());
    stopAudio();
    EXPECT_EQ(ToneWrightAudio::getInstance(), nullptr);
    EXPECT_EQ(AsioSetup::getInstance(), nullptr);
    EXPECT_EQ(plug->getRefCount(), 1);
}

TEST_F(ToneWrightAudioTest, TheNullOutputIsStoredOnlyWhenTheUserChoseIt)
{
    struct Case
    {
        const char* stored;    // the choice before the run, null for none
        const char* expected;  // after it, null for none
    };
    const Case cases[] = {
        {nullptr, nullptr},  // taken because nothing else opened: no choice
        {"", nullptr},
        {"Null Output", "Null Output"},
    };
    makePlug({0.5f});
    routingGroup("Null Output");
    FDefaultPool* pool = FDefaultPool::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        pool->removeGroup("ToneWrightAudio", 0);
        if (c.stored)
            pool->setString("ToneWrightAudio", "ASIO Driver", c.stored);
        ASSERT_TRUE(startAudio(plug));
        stopAudio();
        const char* written = pool->getString("ToneWrightAudio", "ASIO Driver");
        if (c.expected) {
            EXPECT_STREQ(written, c.expected);
        } else {
            EXPECT_TRUE(!written || !*written) << written;
        }
    }
}

// A device that tells of another rate (a sound server another program set
// to it) has the driver opened anew as soon as the main thread takes its
// next event, not at the next idle step, which may be tens of milliseconds
// away while the server's cycles run on silent.
TEST_F(ToneWrightAudioTest, ARateTheDeviceTellsIsFollowedAtTheNextEventNotTheNextIdleStep)
{
    const auto box = addOutputDevice("Box", 2);
    makePlug({0.5f});
    startOn("Box");
    tw::platform::flushEventsMatchingListFromQueue({});
    const double rate = 48000;
    Audio::changeProperty(box, tw::platform::AudioDirection::Output, tw::platform::kAudioPropertyNominalSampleRate,
                          sizeof rate, &rate);
    ASSERT_TRUE(setup()->isResetRequested());
    tw::platform::EventRef event = nullptr;
    ASSERT_EQ(tw::platform::receiveNextEvent({}, 0, tw::platform::EventPull::Remove, &event), tw::platform::noErr)
        << "the main thread was not woken";
    tw::platform::sendEventToEventTarget(event, tw::platform::getEventDispatcherTarget());
    event->release();
    EXPECT_FALSE(setup()->isResetRequested());
    EXPECT_EQ(setup()->getSampleRate(), rate);
    EXPECT_TRUE(setup()->isRunning());
}

// A sound server's device that another program moved to another rate (a
// device whose size and rate are every client's): the driver follows it as
// the device runs, as it follows the server's size, for a reset would
// silence the blocks that come meanwhile. The block that comes before the
// main thread's next event plays; at that event the instrument takes the
// rate, suspended around it, and the player reports it, the device never
// stopped.
TEST_F(ToneWrightAudioTest, ASoundServersNewRateIsFollowedWithoutStoppingTheDevice)
{
    Fixture server = device("Server", {}, {2});
    server.bufferFrameSize = 64;
    server.sharedBufferFrameSize = true;
    const auto id = Audio::addDevice(server);
    makePlug({0.5f});
    startOn("Server");
    int runningChanges = 0;
    const auto counted = [](tw::platform::AudioObjectId, uint32, tw::platform::AudioDirection,
                            tw::platform::AudioPropertyCode, void* count) {
        ++*static_cast<int*>(count);
        return tw::platform::kAudioOk;
    };
    ASSERT_EQ(tw::platform::addAudioDeviceListener(id, 0, tw::platform::AudioDirection::Output,
                                                   tw::platform::kAudioPropertyRunning, counted, &runningChanges),
              tw::platform::kAudioOk);
    tw::platform::flushEventsMatchingListFromQueue({});
    fake->calls.clear();

    const double rate = 48000;
    Audio::changeProperty(id, tw::platform::AudioDirection::Output, tw::platform::kAudioPropertyNominalSampleRate,
                          sizeof rate, &rate);
    EXPECT_FALSE(setup()->isResetRequested());
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_EQ(channelOf(id, 2, 0), std::vector<float>(64, 0.5f)) << "the block before the main thread followed";
    tw::platform::EventRef event = nullptr;
    ASSERT_EQ(tw::platform::receiveNextEvent({}, 0, tw::platform::EventPull::Remove, &event), tw::platform::noErr)
        << "the main thread was not woken";
    tw::platform::sendEventToEventTarget(event, tw::platform::getEventDispatcherTarget());
    event->release();
    EXPECT_EQ(setup()->getSampleRate(), rate);
    EXPECT_EQ(fake->opcodes(), (std::vector<int32>{effMainsChanged, effSetSampleRate, effMainsChanged}));
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_EQ(channelOf(id, 2, 0), std::vector<float>(64, 0.5f));
    EXPECT_TRUE(setup()->isRunning());
    EXPECT_EQ(runningChanges, 0) << "the device was stopped and started";
    tw::platform::removeAudioDeviceListener(id, 0, tw::platform::AudioDirection::Output,
                                            tw::platform::kAudioPropertyRunning, counted, &runningChanges);
}

// A device that comes after the start (a JACK server started after the
// player): the null device nobody chose makes way for it, a driver the user
// chose stays, and a stored driver missing at the start is named on
// standard error with what plays meanwhile, and again once it plays.
TEST_F(ToneWrightAudioTest, ADriverThatComesLaterTakesTheNullDevicesPlaceOnlyWhenNoneWasChosen)
{
    struct Case
    {
        const char* what;
        const char* stored;      // null: nothing stored
        const char* spare;       // a device there from the start, or null
        const char* playsAfter;  // once "Late" came
        const char* saidAtStart;
        const char* saidLater;
    };
    const Case cases[] = {
        {"nothing stored", nullptr, nullptr, "Late", nullptr, "Audio: \"Late\" is there now; playing through it\n"},
        {"the null device chosen", "Null Output", nullptr, "Null Output", nullptr, nullptr},
        {"the late device stored", "Late", nullptr, "Late",
         "Audio: the device \"Late\" is not there; playing to \"Null Output\" (silent) until it is\n",
         "Audio: the device \"Late\" is there now; playing on it\n"},
        {"the late device stored, a spare there", "Late", "Spare", "Late",
         "Audio: the device \"Late\" is not there; playing through \"Spare\" until it is\n",
         "Audio: the device \"Late\" is there now; playing on it\n"},
    };
    makePlug({0.5f});
    FDefaultPool* pool = FDefaultPool::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pool->removeGroup("ToneWrightAudio", 0);
        if (c.stored)
            pool->setString("ToneWrightAudio", "ASIO Driver", c.stored);
        const auto spare = c.spare ? addOutputDevice(c.spare, 2) : 0;
        UController controller;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(startAudio(plug));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.saidAtStart ? c.saidAtStart : "");
        idleStep(controller);
        testing::internal::CaptureStderr();
        const auto late = addOutputDevice("Late", 2);
        idleStep(controller);
        idleStep(controller);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.saidLater ? c.saidLater : "");
        char name[64] = {};
        ASSERT_TRUE(setup()->getDriverName(-1, name));
        EXPECT_STREQ(name, c.playsAfter);
        EXPECT_TRUE(setup()->isRunning());
        stopAudio();
        Audio::removeDevice(late);
        if (spare)
            Audio::removeDevice(spare);
    }
}

TEST_F(ToneWrightAudioTest, StoppingStoresTheDriverNameAndItsRouting)
{
    addOutputDevice("Box", 8);
    makePlug({0.5f, 0.25f, 0.125f});
    startOn("Box");
    audio()->getRouting()->setEntry(0, 6);
    audio()->getRouting()->setEntry(2, 7);
    stopAudio();
    FDefaultPool* pool = FDefaultPool::instance();
    EXPECT_STREQ(pool->getString("ToneWrightAudio", "ASIO Driver"), "Box");
    const std::string group = routingGroup("Box");
    int32 values[3] = {-1, -1, -1};
    for (int32 i = 0; i < 3; ++i)
        ASSERT_TRUE(pool->getInt(group.c_str(), ("Port" + std::to_string(i)).c_str(), &values[i])) << i;
    EXPECT_EQ(values[0], 6);
    EXPECT_EQ(values[1], 1);  // its default
    EXPECT_EQ(values[2], 7);
}

TEST_F(ToneWrightAudioTest, AResetTheDriverAskedForIsCarriedOutAtTheIdleStep)
{
    const auto id = addOutputDevice("Box", 2);
    makePlug({0.5f});
    UController controller;
    const int32 handlers = controller.countIdleHandlers();
    startOn("Box");
    EXPECT_EQ(controller.countIdleHandlers(), handlers + 1);
    RoutingWatcher watcher;
    audio()->getRouting()->addDependent(&watcher);
    ASSERT_TRUE(setup()->requestReset());
    FMessage* other = new FMessage("Timer");
    EXPECT_EQ(audio()->notify(other), 0);
    other->release();
    EXPECT_TRUE(setup()->isResetRequested());
    controller.onIdle();
    EXPECT_FALSE(setup()->isResetRequested());
    EXPECT_EQ(watcher.messages, std::vector<int32>{VstPlugRouting::kChanged});
    EXPECT_TRUE(setup()->isRunning());
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_EQ(channelOf(id, 2, 0), std::vector<float>(64, 0.5f));
    audio()->getRouting()->removeDependent(&watcher);
    stopAudio();
    EXPECT_EQ(controller.countIdleHandlers(), handlers);
}

}  // namespace
