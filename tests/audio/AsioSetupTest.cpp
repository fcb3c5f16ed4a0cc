/*
 * Tests AsioSetup on headless devices, with a processor that records what it is told and handed.
 * Each test that needs a driver calls open(), which lists a device named "Box", builds the setup,
 * links it to the processor and opens the driver. The conversion tests then call process()
 * themselves on the driver's buffers, while the others start the setup and push single blocks
 * through the device. The remaining tests cover channel activation, driver resets, reopening, host
 * messages and a refused sample rate.
 */
#include "audio/AsioSetup.h"

#include <cmath>
#include <limits>

#include "AudioTestHost.h"
#include "audio/HALAudioDevice.h"

namespace {

// Writes a value to output 0 and reads input 0 once per block; may ask the
// driver for a reset from the audio thread.
class RecordingProcessor : public IAsioSetupProcessor
{
public:
    // process() uses this without a null check, so it must be set before the first block; open()
    // does so.
    AsioSetup* setup = nullptr;
    float outputValue = 0.25f;
    // NaN equals nothing, so a comparison fails if no input was ever read.
    float lastInput = std::numeric_limits<float>::quiet_NaN();
    std::atomic<int32> processed{0};
    std::atomic<bool> requestResetInBlock{false};
    int32 starts = 0;
    int32 stops = 0;
    int32 resets = 0;
    // Starts as true so that a test expecting a successful reset cannot pass on the initial value.
    bool lastResetFailed = true;
    int32 blockSize = 0;

    void setBlockSizeAndSampleRate(int32 size, double) override { blockSize = size; }
    void onDriverReset(bool failed) override
    {
        ++resets;
        lastResetFailed = failed;
    }
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void process() override
    {
        // A null buffer means that the channel is not active, so both directions are tested before
        // use.
        if (float* out = setup->getOutputBuffer(0))
            std::fill_n(out, setup->getBlockSize(), outputValue);
        if (const float* in = setup->getInputBuffer(0))
            lastInput = in[0];
        // The exchange makes the request one-shot: the next block does not ask again unless the
        // test sets the flag anew.
        if (requestResetInBlock.exchange(false))
            requestDriverReset();
        // Counted last, so whoever sees the new count also sees the input stored by that block.
        ++processed;
    }
};

class AsioSetupTest : public HeadlessAudioTest
{
protected:
    // Declared before setup and therefore destroyed after it, since setup is given a pointer to
    // it.
    RecordingProcessor processor;
    std::unique_ptr<AsioSetup> setup;
    tw::platform::AudioObjectId id = 0;

    // Each vector entry is one stream and its value the number of channels: {2} is a single stereo
    // stream, {} means no stream in that direction.
    void open(std::vector<uint32> inputs, std::vector<uint32> outputs)
    {
        id = Audio::addDevice(device("Box", std::move(inputs), std::move(outputs)));
        setup = std::make_unique<AsioSetup>(&processor, false);
        processor.setup = setup.get();
        const int32 index = setup->findDriver("Box");
        ASSERT_GE(index, 0);
        ASSERT_TRUE(setup->openDriver(index));
    }

    // After a reset that lost "Box": the four-output spare plays in its
    // place, initialised before the processor heard of the reset.
    void expectTheSpareRunning()
    {
        char name[64] = {};
        // Index -1 asks for the name of the current driver.
        ASSERT_TRUE(setup->getDriverName(-1, name));
        EXPECT_STREQ(name, "Spare");
        EXPECT_FALSE(processor.lastResetFailed);
        EXPECT_EQ(setup->getOutputCount(), 4);
        EXPECT_TRUE(setup->isRunning());
    }

    void TearDown() override
    {
        // The setup must go while its driver and device still exist; the base class then shuts the
        // driver down and removes the devices.
        setup.reset();
        HeadlessAudioTest::TearDown();
    }
};

struct OutputCase
{
    ASIOSampleType type;
    float value;
    // The length doubles as the sample width and thus as the stride to the last sample, so types
    // with 16 to 24 valid bits in a 32-bit container list all four bytes.
    std::vector<uint8> bytes;
};

TEST_F(AsioSetupTest, OutputConversionIsExactForEverySampleType)
{
    open({}, {2});
    ASSERT_TRUE(setup->createBuffers());
    // Values are clipped to a 32-bit integer first, then narrowed. For Int32LSB18, -1.0 gives
    // 0x80000001; shifted right by 14 with its sign that is 0xFFFE0000, stored as 00 00 FE FF. For
    // Int24LSB, 0.5 gives 0x3FFFFFFF, whose top three bytes are FF FF 3F.
    const OutputCase cases[] = {
        {ASIOSTInt32LSB, 1.5f, {0xFF, 0xFF, 0xFF, 0x7F}},
        {ASIOSTInt32LSB, std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0}},
        {ASIOSTInt16LSB, 1.5f, {0xFF, 0x7F}},
        {ASIOSTInt16LSB, -1.0f, {0x00, 0x80}},
        {ASIOSTInt24LSB, 0.5f, {0xFF, 0xFF, 0x3F}},
        {ASIOSTInt32LSB16, 1.0f, {0xFF, 0x7F, 0x00, 0x00}},
        {ASIOSTInt32LSB18, -1.0f, {0x00, 0x00, 0xFE, 0xFF}},
        {ASIOSTInt32LSB20, 1.0f, {0xFF, 0xFF, 0x07, 0x00}},
        {ASIOSTInt32LSB24, -1.0f, {0x00, 0x00, 0x80, 0xFF}},
        {ASIOSTFloat32LSB, 0.25f, {0x00, 0x00, 0x80, 0x3E}},
        {ASIOSTInt16MSB, 1.5f, {0x7F, 0xFF}},
        {ASIOSTInt24MSB, 0.5f, {0x3F, 0xFF, 0xFF}},
        {ASIOSTInt32MSB, -1.5f, {0x80, 0x00, 0x00, 0x01}},
        {ASIOSTFloat32MSB, 0.25f, {0x3E, 0x80, 0x00, 0x00}},
        {ASIOSTInt32MSB16, 1.0f, {0x00, 0x00, 0x7F, 0xFF}},
        {ASIOSTInt32MSB18, 1.0f, {0x00, 0x01, 0xFF, 0xFF}},
        {ASIOSTInt32MSB20, 1.0f, {0x00, 0x07, 0xFF, 0xFF}},
        {ASIOSTInt32MSB24, 1.0f, {0x00, 0x7F, 0xFF, 0xFF}},
    };
    AsioChannelRecord& record = *AsioSetup::getOutputChannelRecord(0);
    for (const OutputCase& c : cases) {
        // Changes the format in the record that process() works from, so every type runs on the
        // same buffers without reopening the driver.
        ASSERT_TRUE(AsioSetup::getSampleFormat(record, c.type)) << c.type;
        processor.outputValue = c.value;
        // Called directly, without start(), so the test alone decides when a block runs; the
        // argument picks the buffer half that is read back next.
        setup->process(0);
        const auto* d = static_cast<const uint8*>(record.driverBuffers[0]);
        const size_t width = c.bytes.size();
        EXPECT_EQ(std::vector<uint8>(d, d + width), c.bytes) << "type " << c.type;
        // Every sample of the block, not only the first.
        const size_t last = width * size_t(setup->getBlockSize() - 1);
        EXPECT_EQ(std::vector<uint8>(d + last, d + last + width), c.bytes) << "type " << c.type;
    }
}

TEST_F(AsioSetupTest, InputConversionIsExactForEverySampleType)
{
    open({2}, {2});
    // Unlike the first output pair, the input is switched on explicitly, and before createBuffers,
    // so that there is a driver buffer to write into.
    ASSERT_TRUE(setup->setInputActive(0, true));
    ASSERT_TRUE(setup->createBuffers());
    struct Case
    {
        ASIOSampleType type;
        std::vector<uint8> bytes;
        float value;
    };
    // Integers are widened to the top of 32 bits before scaling. For Int32LSB16, FF 7F 00 00 is
    // 0x00007FFF, which moves up to 0x7FFF0000, or 2147418112, and is divided by 2147483647.
    const Case cases[] = {
        {ASIOSTInt16LSB, {0xFF, 0x7F}, float(2147418112.0 / 2147483647.0)},
        {ASIOSTInt16MSB, {0x7F, 0xFF}, float(2147418112.0 / 2147483647.0)},
        {ASIOSTInt24LSB, {0x00, 0x00, 0x80}, -1.0f},
        {ASIOSTInt24MSB, {0x40, 0x00, 0x00}, 0.5f},
        {ASIOSTInt32LSB, {0x01, 0x00, 0x00, 0x80}, -1.0f},
        {ASIOSTInt32MSB, {0x7F, 0xFF, 0xFF, 0xFF}, 1.0f},
        {ASIOSTInt32LSB16, {0xFF, 0x7F, 0x00, 0x00}, float(2147418112.0 / 2147483647.0)},
        {ASIOSTInt32MSB24, {0x00, 0x40, 0x00, 0x00}, 0.5f},
        {ASIOSTFloat32LSB, {0x00, 0x00, 0x80, 0x3E}, 0.25f},
        {ASIOSTFloat32MSB, {0x3E, 0x80, 0x00, 0x00}, 0.25f},
    };
    AsioChannelRecord& record = *AsioSetup::getInputChannelRecord(0);
    for (const Case& c : cases) {
        ASSERT_TRUE(AsioSetup::getSampleFormat(record, c.type));
        // Only the first sample is written, as the processor looks at in[0] alone. Half 1 is used
        // here, where the output test uses half 0.
        std::memcpy(record.driverBuffers[1], c.bytes.data(), c.bytes.size());
        setup->process(1);
        EXPECT_EQ(processor.lastInput, c.value) << "type " << c.type;
    }
}

TEST_F(AsioSetupTest, UnsupportedSampleTypesAreRefused)
{
    // getSampleFormat is static and fills the record it is given, so no device or driver has to be
    // opened.
    AsioChannelRecord record;
    for (ASIOSampleType type : std::vector<ASIOSampleType>{ASIOSTFloat64LSB, ASIOSTFloat64MSB, 5, 21, 28, -1})
        EXPECT_FALSE(AsioSetup::getSampleFormat(record, type)) << type;
}

TEST_F(AsioSetupTest, OutputsAreActivatedInPairs)
{
    open({}, {4});
    EXPECT_TRUE(setup->isOutputActive(0));
    EXPECT_TRUE(setup->isOutputActive(1));
    EXPECT_FALSE(setup->isOutputActive(2));
    // Channels 2 and 3 form a pair, so asking for 3 must switch on 2 as well.
    EXPECT_TRUE(setup->setOutputActive(3, true));
    EXPECT_TRUE(setup->isOutputActive(2));
    EXPECT_TRUE(setup->isOutputActive(3));
    // Accepted but without effect. In C++ -1 / 2 is 0, so a pair number computed without a range
    // check would switch off channels 0 and 1.
    EXPECT_TRUE(setup->setOutputActive(-1, false));
    EXPECT_TRUE(setup->isOutputActive(0));
    EXPECT_TRUE(setup->setOutputActive(4, true));  // beyond the device: nothing
    EXPECT_FALSE(setup->isOutputActive(4));
    ASSERT_TRUE(setup->start());
    const int32 stopsBefore = processor.stops;
    EXPECT_TRUE(setup->setOutputActive(0, false));  // while running: stop, then start
    EXPECT_EQ(processor.stops, stopsBefore + 1);
    EXPECT_TRUE(setup->isRunning());
    EXPECT_EQ(setup->getOutputBuffer(0), nullptr);
    EXPECT_EQ(setup->getOutputBuffer(1), nullptr);
    setup->stop();
}

TEST_F(AsioSetupTest, WithoutActiveInputsEveryInputBufferIsNull)
{
    open({2}, {2});
    setup->setInputActive(0, false);  // the channel tables live as long as the process
    ASSERT_TRUE(setup->start());
    // Runs from below zero to far past the two inputs, so indexes out of range must answer null
    // too.
    for (int32 c = -1; c < 130; ++c)
        EXPECT_EQ(setup->getInputBuffer(c), nullptr) << c;
    setup->stop();
}

TEST_F(AsioSetupTest, RecordedSignalReachesTheDeviceAndTheInputReachesTheProcessor)
{
    open({2}, {2});
    ASSERT_TRUE(setup->setInputActive(0, true));
    ASSERT_TRUE(setup->start());
    // Two interleaved channels of 256 frames: even entries are left, odd ones right. The processor
    // therefore sees 0.125, the left sample of frame 0.
    std::vector<float> input(2 * 256);
    for (size_t k = 0; k < input.size(); ++k)
        input[k] = k % 2 ? -0.75f : 0.125f;
    Audio::setInputSamples(id, 0, input);
    processor.outputValue = 0.5f;
    // The checks that follow do not wait, so they rely on the block being finished when runBlock
    // returns.
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_EQ(processor.processed.load(), 1);
    EXPECT_EQ(processor.lastInput, 0.125f);
    const std::vector<float> out = Audio::outputSamples(id, 0);
    ASSERT_EQ(out.size(), 512u);
    for (size_t k = 0; k < out.size(); ++k)
        ASSERT_EQ(out[k], k % 2 ? 0.0f : 0.5f) << k;  // only the left channel is written
    setup->stop();
}

TEST_F(AsioSetupTest, ResetRequestedOnTheAudioThreadIsCarriedOutAtTheNextIdleStep)
{
    open({}, {2});
    ASSERT_TRUE(setup->start());
    processor.requestResetInBlock = true;
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_TRUE(setup->isResetRequested());
    EXPECT_EQ(processor.resets, 0);  // nothing happens on the audio thread
    // A pending request does not stop the audio: another block still runs before the reset is
    // handled.
    ASSERT_TRUE(Audio::runBlock(id));
    setup->handleResetRequest();
    EXPECT_FALSE(setup->isResetRequested());
    EXPECT_EQ(processor.resets, 1);
    EXPECT_FALSE(processor.lastResetFailed);
    EXPECT_TRUE(setup->isRunning());
    const int32 before = processor.processed.load();
    ASSERT_TRUE(Audio::runBlock(id));
    EXPECT_EQ(processor.processed.load(), before + 1);
    setup->handleResetRequest();  // nothing asked: nothing done
    EXPECT_EQ(processor.resets, 1);
    setup->stop();
}

TEST_F(AsioSetupTest, AResetFindsTheDriverByItsNameWhenOtherDevicesCameOrWent)
{
    // Added before "Box", so that removing it shifts the index of "Box".
    const auto first = Audio::addDevice(device("Alpha", {}, {2}));
    open({}, {2});  // "Box", listed after "Alpha"
    ASSERT_TRUE(setup->start());
    char name[64] = {};
    // A device before it goes: the indexes move, the current driver does not.
    Audio::removeDevice(first);
    EXPECT_EQ(setup->getCurrentDriverIndex(), setup->findDriver("Box"));
    ASSERT_TRUE(setup->getDriverName(-1, name));
    EXPECT_STREQ(name, "Box");
    // The removal alone raises the request, even though the current driver was not the device that
    // went.
    ASSERT_TRUE(setup->isResetRequested());
    setup->handleResetRequest();
    ASSERT_TRUE(setup->getDriverName(-1, name));
    EXPECT_STREQ(name, "Box");
    EXPECT_FALSE(processor.lastResetFailed);
    EXPECT_TRUE(setup->isRunning());
    setup->stop();
}

TEST_F(AsioSetupTest, AResetAfterTheDriversDeviceWentOpensTheFirstDriverReady)
{
    // Listed ahead of "Box", and the only device left once "Box" is removed.
    Audio::addDevice(device("Spare", {}, {4}));
    open({}, {2});
    ASSERT_TRUE(setup->start());
    Audio::removeDevice(id);
    EXPECT_EQ(setup->getCurrentDriverIndex(), -1);
    setup->handleResetRequest();
    ASSERT_NO_FATAL_FAILURE(expectTheSpareRunning());
    setup->stop();
}

// A sound server that has just gone leaves its device on the list, dead,
// until the next look at the list: a reset then takes the first driver that
// opens and runs it, as when the device is off the list.
TEST_F(AsioSetupTest, AResetWhileTheDriversDeviceIsListedButDeadOpensTheFirstDriverReady)
{
    open({}, {2});
    ASSERT_TRUE(setup->start());
    const auto spare = Audio::addDevice(device("Spare", {}, {4}));  // listed after "Box"
    // Settles any request raised by adding the spare, so the one asserted further down stems from
    // the dead device.
    setup->handleResetRequest();
    const uint32 dead = 0;
    Audio::changeProperty(id, tw::platform::AudioDirection::Output, tw::platform::kAudioPropertyAlive, sizeof dead,
                          &dead);
    // This sets the case apart from the test before: "Box" can still be found by name, so the
    // reset has to cope with a driver that is listed but does not open.
    ASSERT_GE(setup->findDriver("Box"), 0);
    ASSERT_TRUE(setup->isResetRequested());
    setup->handleResetRequest();
    ASSERT_NO_FATAL_FAILURE(expectTheSpareRunning());
    const int32 before = processor.processed.load();
    // The block is run on the spare's id, which proves that the processor is now driven by the new
    // device.
    ASSERT_TRUE(Audio::runBlock(spare));
    EXPECT_EQ(processor.processed.load(), before + 1);
    setup->stop();
}

TEST_F(AsioSetupTest, OpeningTheCurrentDriverAgainKeepsItOpen)
{
    open({}, {2});
    ASSERT_TRUE(setup->start());
    const int32 stops = processor.stops;
    // Opening the driver that is already current succeeds without a stop, so the audio is not
    // interrupted.
    EXPECT_TRUE(setup->openDriver(setup->getCurrentDriverIndex()));
    EXPECT_EQ(processor.stops, stops);
    EXPECT_TRUE(setup->isRunning());
    EXPECT_FALSE(setup->openDriver(setup->getDriverCount() + 5));
    setup->stop();
}

TEST_F(AsioSetupTest, MessagesAreAnsweredAsTheDriverExpects)
{
    open({}, {2});
    const struct
    {
        int32 selector;
        int32 value;
        int32 answer;
    } cases[] = {
        {kAsioSelectorSupported, kAsioEngineVersion, 1}, {kAsioSelectorSupported, kAsioResetRequest, 1},
        {kAsioSelectorSupported, kAsioSupportsTimeInfo, 1}, {kAsioSelectorSupported, kAsioOverload, 0},
        {kAsioEngineVersion, 0, 2},   {kAsioSupportsTimeInfo, 0, 1},
        {kAsioResyncRequest, 0, 0},   {kAsioOverload, 0, 0},
        {kAsioResetRequest, 0, 1},
    };
    // asioMessage is static and takes no object, so the reset request in the last row must reach
    // the open setup through shared state. It is only noted there, and the check after the loop
    // finds it still pending.
    for (const auto& c : cases)
        EXPECT_EQ(AsioSetup::asioMessage(c.selector, c.value, nullptr, nullptr), c.answer) << c.selector;
    EXPECT_TRUE(setup->isResetRequested());
}

TEST_F(AsioSetupTest, RefusedSampleRateKeepsTheOldRateAndRunsAgain)
{
    open({}, {2});
    ASSERT_TRUE(setup->start());
    const int32 starts = processor.starts;
    EXPECT_FALSE(setup->setSampleRate(96000));
    EXPECT_EQ(setup->getSampleRate(), 44100);
    // Exactly one more start: the setup stopped for the attempt and resumed at the old rate after
    // the refusal.
    EXPECT_EQ(processor.starts, starts + 1);
    EXPECT_TRUE(setup->isRunning());
    ASSERT_TRUE(Audio::runBlock(id));
    setup->stop();
}

}  // namespace
