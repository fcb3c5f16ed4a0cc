/*
 * Checks the driver's block handling by calling the device's conversion functions and its ioProc
 * directly with hand-made buffer lists. A test adds a simulated device, opens it with host
 * buffers, fills one side, converts and compares the other side. The lists are shaped after the
 * configuration stored by the driver, so a device must be open before one can be made. A few
 * globals count allocations on the thread that plays the audio thread, and two tests cover the
 * conversion of hardware names to MacRoman.
 */
#include "audio/HALAudioDevice.h"


#include "AudioTestHost.h"
#include "audio/AsioSampleConverters.h"
#include "audio/AsioSetup.h"

// Counts the allocations made while a thread plays the audio thread, through
// the sanitizer's allocation hooks (present in the sanitizer build).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                          void (*)(const volatile void*)) __attribute__((weak));

namespace {
// Kept per thread, so allocations made meanwhile by other threads are not counted.
thread_local bool onAudioThread = false;
std::atomic<int32> audioAllocations{0};

void countAllocation(const volatile void*, size_t)
{
    if (onAudioThread)
        ++audioAllocations;
}
void ignoreFree(const volatile void*) {}

bool allocationHooksInstalled()
{
    // The weak symbol has a null address when no sanitizer is linked in, so it is tested before
    // the call. The static makes installation happen once; a second one would count each
    // allocation twice.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(&countAllocation, &ignoreFree) != 0;
    return installed;
}
}  // namespace

namespace {

using tw::platform::AudioIoBufferList;
using tw::platform::AudioStamp;

// A buffer list shaped like a stored configuration, with data of our own.
struct HandList
{
    // Raw storage for the list header and its variable number of buffer entries. The entries point
    // into data, so both must live as long as the list is in use.
    std::vector<uint8> bytes;
    std::vector<std::vector<float>> data;

    // changeChannels alters the channel count an entry reports but not its byte size, which makes
    // a list that no longer matches the stored layout.
    HandList(const AudioIoBufferList& shape, float fill, int32 changeChannels = 0)
    {
        bytes.assign(tw::platform::audioIoBufferListSize(shape.count), 0);
        list()->count = shape.count;
        for (uint32 i = 0; i < shape.count; ++i) {
            // Four bytes per float sample. When data grows, the inner vectors are moved and keep
            // their heap blocks, so pointers stored in earlier entries stay valid.
            data.emplace_back(shape.buffers[i].byteSize / 4, fill);
            list()->buffers[i] = {shape.buffers[i].channelCount + uint32(changeChannels), shape.buffers[i].byteSize,
                                  data.back().data()};
        }
    }
    AudioIoBufferList* list() { return reinterpret_cast<AudioIoBufferList*>(bytes.data()); }
};

class HALAudioDeviceTest : public HeadlessAudioTest
{
protected:
    HALAudioDevice& dev() { return *driverState().devices[0]; }
    const AudioIoBufferList& outputShape() { return *dev().getOutputInfo()->getConfiguration(); }
    void fillOutput(int32 channel, float value)
    {
        std::fill_n(dev().getHalf(0).outputs[channel], dev().getBufferFrameSize(), value);
    }
};

TEST_F(HALAudioDeviceTest, OnlyAllocatedAndActiveChannelsAreWritten)
{
    struct Case
    {
        std::vector<uint32> streams;
        std::vector<int32> channels;  // the host's output channels
        std::vector<float> frame;     // the first frame of the device buffer afterwards
    };
    const Case cases[] = {
        // A stereo buffer with only the left channel: the right stays as it was.
        {{2}, {0}, {1, 9}},
        {{2}, {1}, {9, 2}},
        {{2}, {0, 1}, {1, 2}},
        // Three active outputs on one eight-channel buffer.
        {{8}, {0, 1, 2}, {1, 2, 3, 9, 9, 9, 9, 9}},
        // An odd buffer is copied channel by channel.
        {{3}, {0, 2}, {1, 9, 3}},
    };
    for (const Case& c : cases) {
        Audio::removeAllDevices();
        Audio::addDevice(device("Box", {}, c.streams));
        std::vector<ASIOBufferInfo> infos;
        for (int32 ch : c.channels)
            infos.push_back({ASIOFalse, ch, {}});
        openWithBuffers("Box", infos);
        for (int32 ch : c.channels)
            fillOutput(ch, float(ch + 1));
        // Prefilled with 9, a value no channel carries: channel ch holds ch + 1, so a 9 left in
        // the result marks a slot the driver did not write. Channels 0 and 2 of three give 1, 9,
        // 3.
        HandList hand(outputShape(), 9.0f);
        EXPECT_FALSE(dev().convertOutput(hand.list(), dev().getHalf(0).outputs, dev().getActiveOutputs()));
        const std::vector<float>& data = hand.data[0];
        const size_t n = c.frame.size();
        EXPECT_EQ(std::vector<float>(data.begin(), data.begin() + long(n)), c.frame);
        EXPECT_EQ(std::vector<float>(data.end() - long(n), data.end()), c.frame);  // the last frame too
        ASIOExit();
    }
}

TEST_F(HALAudioDeviceTest, InputBuffersAreDeinterleavedIntoTheChannels)
{
    Audio::addDevice(device("Box", {4}, {2}));
    std::vector<ASIOBufferInfo> infos = {{ASIOTrue, 1, {}}, {ASIOTrue, 2, {}}};
    openWithBuffers("Box", infos);
    const AudioIoBufferList& shape = *dev().getInputInfo()->getConfiguration();
    HandList hand(shape, 0.0f);
    // Encodes the channel in the whole part and the frame in thousandths: frame 255 of channel 2
    // lies at index 255 * 4 + 2 = 1022 and holds 2.255.
    for (size_t k = 0; k < hand.data[0].size(); ++k)
        hand.data[0][k] = float(k % 4) + float(k / 4) * 0.001f;
    EXPECT_FALSE(dev().convertInput(hand.list(), dev().getHalf(0), dev().getActiveInputs()));
    const HalBufferHalf& half = dev().getHalf(0);
    // The half is indexed by device channel, not by order of request; channel 0 was not asked for
    // and has no buffer.
    EXPECT_EQ(half.inputs[0], nullptr);
    EXPECT_EQ(half.inputs[1][0], 1.0f);
    EXPECT_EQ(half.inputs[2][0], 2.0f);
    EXPECT_EQ(half.inputs[2][255], 2.0f + 255 * 0.001f);
}

TEST_F(HALAudioDeviceTest, BytePackedInterfacesScrambleOddBuffers)
{
    Audio::addDevice(device("QV2 (1)", {}, {1}));
    std::vector<ASIOBufferInfo> infos = {{ASIOFalse, 0, {}}};
    openWithBuffers("QV2 (1)", infos);
    ASSERT_TRUE(driverState().bytePacked);
    struct Case
    {
        float in;
        int32 word;
    };
    // 1.0 gives g = 0x7FFFFFFE and w = 0xFFFFFE00; -1.0 gives g = 0x80000002
    // and w = 0x00000200.
    const Case cases[] = {{1.0f, int32(0xFFFFFE00)}, {-1.0f, 0x00000200}, {0.0f, 0}};
    // In both examples w is g shifted left by eight bits with the top byte lost: 0x7FFFFFFE
    // becomes 0xFFFFFE00, so full scale turns into a small negative number. The buffer holds
    // floats, hence the expected word goes through an int-to-float conversion before it is
    // compared.
    for (const Case& c : cases) {
        fillOutput(0, c.in);
        HandList hand(outputShape(), 9.0f);
        dev().convertOutput(hand.list(), dev().getHalf(0).outputs, 1);
        EXPECT_EQ(hand.data[0][0], AsioSampleConverters::int32ToFloat(c.word)) << c.in;
    }
    ASIOChannelInfo info{0, ASIOFalse, 0, 0, 0, {}};
    ASSERT_EQ(ASIOGetChannelInfo(&info), ASE_OK);
    EXPECT_STREQ(info.name, "QV2 (1) A");
}

TEST_F(HALAudioDeviceTest, ChangedLayoutStopsTheCopyAndAsksForOneReset)
{
    Audio::addDevice(device("Box", {}, {2}));
    std::vector<ASIOBufferInfo> infos = {{ASIOFalse, 0, {}}, {ASIOFalse, 1, {}}};
    openWithBuffers("Box", infos);
    ASSERT_EQ(ASIOStart(), ASE_OK);
    fillOutput(0, 1.0f);
    // Reports four channels where the stored layout has two, with the byte size unchanged.
    HandList changed(outputShape(), 9.0f, 2);
    AudioStamp now{};
    now.hostTime = 1000;
    // Two blocks with the same mismatch: the buffer keeps its 9, yet the reset request goes out
    // once, not once per block.
    for (int i = 0; i < 2; ++i)
        HALAudioDevice::ioProc(dev().getDeviceId(), &now, nullptr, nullptr, changed.list(), &now, &dev());
    EXPECT_EQ(changed.data[0][0], 9.0f);
    EXPECT_EQ(TestHost::countMessages(kAsioResetRequest), 1);
    EXPECT_EQ(TestHost::switchCount.load(), 2);  // the blocks still reach the host
}

class NullProcessor : public IAsioSetupProcessor
{
public:
    // Set after construction, since AsioSetup takes the processor in its own constructor; it must
    // be set before the first process call.
    AsioSetup* setup = nullptr;
    void setBlockSizeAndSampleRate(int32, double) override {}
    void onDriverReset(bool) override {}
    void start() override {}
    void stop() override {}
    void process() override
    {
        if (float* out = setup->getOutputBuffer(0))
            std::fill_n(out, setup->getBlockSize(), 0.5f);
        setup->getInputBuffer(0);
    }
};

TEST_F(HALAudioDeviceTest, TheAudioPathDoesNotAllocate)
{
    if (!allocationHooksInstalled())
        GTEST_SKIP() << "allocations are counted through the sanitizer build's hooks";
    Audio::addDevice(device("Box", {2}, {2}));
    for (const bool queued : {false, true}) {
        NullProcessor processor;
        AsioSetup setup(&processor, false);
        processor.setup = &setup;
        ASSERT_TRUE(setup.openDriver(setup.findDriver("Box")));
        setup.setInputActive(0, true);
        const uint8 mode = queued ? 1 : 0;
        // The mode is chosen before start. ASIOFuture reports success as ASE_SUCCESS, not ASE_OK.
        ASSERT_EQ(ASIOFuture(kAsioSelectQueuedMode, const_cast<uint8*>(&mode)), ASE_SUCCESS);
        ASSERT_TRUE(setup.start());
        HandList in(*dev().getInputInfo()->getConfiguration(), 0.25f);
        HandList out(outputShape(), 0.0f);
        AudioStamp now{};
        audioAllocations = 0;
        for (int i = 0; i < 8; ++i) {
            now.hostTime += 5000000;
            // The flag covers the ioProc call alone, so the test's own waiting and checks do not
            // count.
            onAudioThread = true;
            HALAudioDevice::ioProc(dev().getDeviceId(), &now, in.list(), &now, out.list(), &now, &dev());
            onAudioThread = false;
            ASSERT_TRUE(eventually(drained));
        }
        EXPECT_EQ(audioAllocations.load(), 0) << (queued ? "queued" : "direct");
        EXPECT_EQ(out.data[0][0], queued ? out.data[0][0] : 0.5f);
        setup.stop();
    }
}

TEST(HardwareTextToMacRoman, KeepsWhatMacRomanHasAndMarksTheRest)
{
    struct Case
    {
        const char* name;
        const char* utf8;
        int32 capacity;
        const char* macRoman;
    };
    // The capacity includes the terminator: 3 leaves room for two characters, 4 for three. The
    // literal ending in B is split because B is a hex digit and would otherwise extend the escape
    // before it.
    const Case cases[] = {
        {"ASCII passes unchanged", "hw:0 Out", 128, "hw:0 Out"},
        {"accented letters map", "Caf\xC3\xA9 M\xC3\xBCller", 128, "Caf\x8E M\x9Fller"},
        {"euro sign maps", "\xE2\x82\xAC 9", 128, "\xDB 9"},
        {"a missing letter becomes '?'", "Karta \xC5\x82\xC3\xA9", 128, "Karta ?\x8E"},
        {"a missing ideograph becomes '?'", "\xE9\x9F\xB3 Box", 128, "? Box"},
        {"a surrogate pair is one '?'", "Keys \xF0\x9F\x8E\xB9!", 128, "Keys ?!"},
        {"bytes that are not UTF-8 become '?'", "A\xFF\xFE" "B", 128, "A??B"},
        {"a long text is cut at a character", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\x8E\x8E"},
        {"a long text with a gap is cut too", "\xC5\x82\xC3\xA9xyz", 4, "?\x8Ex"},
        {"empty stays empty", "", 128, ""},
    };
    for (const Case& c : cases) {
        char text[128];
        std::memset(text, 'j', sizeof text);
        hardwareTextToMacRoman(c.utf8, text, c.capacity);
        EXPECT_STREQ(text, c.macRoman) << c.name;
    }
}

TEST_F(HALAudioDeviceTest, DriverAndClockSourceNamesAreMacRoman)
{
    Fixture f = device("Caf\xC3\xA9 Interface", {}, {2});
    f.clockSources = {{1, "Intern"}, {2, "W\xC3\xB6rdclock \xC5\x82"}};
    f.clockSource = 1;
    Audio::addDevice(f);
    // The device is selected by its converted name, not by the UTF-8 text it was added with.
    ASSERT_TRUE(select("Caf\x8E Interface"));
    ASIODriverInfo info{};
    ASSERT_EQ(ASIOInit(&info), ASE_OK);
    EXPECT_STREQ(info.name, "Caf\x8E Interface");
    ASIOClockSource clocks[4] = {};
    // Goes in as the room in clocks and comes back as the number of sources.
    int32 count = 4;
    ASSERT_EQ(ASIOGetClockSources(clocks, &count), ASE_OK);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(clocks[1].name, "W\x9Ardclock ?");
}

}  // namespace
