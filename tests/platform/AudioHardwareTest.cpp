/*
 * Drives the audio hardware layer through its property calls, listeners and I/O procedures, mostly
 * against headless devices whose properties the tests choose. Small helpers wrap the pattern of
 * asking for a size and then for the bytes, and recording callbacks write what they receive into
 * an object passed through their data pointer. Blocks on a headless device run when a test asks
 * for one, so times, samples and call counts can be compared exactly. The fixture-based tests
 * start with one known duplex device, while the last two tests set the platform variable and
 * rescan for themselves.
 */
#include "platform/audio/AudioHardware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace tw::platform;

namespace {

// Asks for the size, then for the ids, and trims the vector to the size the second call reports.
// The helpers that return a value use EXPECT because the ASSERT macros need a function returning
// void.
std::vector<AudioObjectId> deviceList()
{
    uint32 size = 0;
    EXPECT_EQ(getAudioHardwarePropertyInfo(kAudioPropertyDevices, &size, nullptr), kAudioOk);
    std::vector<AudioObjectId> ids(size / sizeof(AudioObjectId));
    EXPECT_EQ(getAudioHardwareProperty(kAudioPropertyDevices, &size, ids.data()), kAudioOk);
    ids.resize(size / sizeof(AudioObjectId));
    return ids;
}

std::string deviceName(AudioObjectId device)
{
    // Leaves room for 127 characters and a terminator; a longer name would be cut.
    char text[128] = {};
    uint32 size = sizeof text;
    EXPECT_EQ(getAudioDeviceProperty(device, 0, AudioDirection::Output, kAudioPropertyName, &size, text), kAudioOk);
    return text;
}

// T must match the property's real type in size. Reading a four-byte property as a double, for
// example, would fail the size check because 4 is not 8.
template <class T>
T deviceValue(AudioObjectId device, AudioDirection direction, AudioPropertyCode code)
{
    T value{};
    uint32 size = sizeof value;
    EXPECT_EQ(getAudioDeviceProperty(device, 0, direction, code, &size, &value), kAudioOk);
    EXPECT_EQ(size, sizeof value);
    return value;
}

// T also decides how many bytes are sent, so callers name it explicitly: a plain 256 would go out
// as an int, and uint16 sends two bytes.
template <class T>
AudioStatus setDeviceValue(AudioObjectId device, AudioDirection direction, AudioPropertyCode code, T value)
{
    return setAudioDeviceProperty(device, 0, direction, code, sizeof value, &value);
}

// For properties whose length depends on the device, such as stream lists and buffer lists.
std::vector<uint8> deviceBytes(AudioObjectId device, AudioDirection direction, AudioPropertyCode code)
{
    uint32 size = 0;
    EXPECT_EQ(getAudioDevicePropertyInfo(device, 0, direction, code, &size, nullptr), kAudioOk);
    std::vector<uint8> bytes(size);
    EXPECT_EQ(getAudioDeviceProperty(device, 0, direction, code, &size, bytes.data()), kAudioOk);
    return bytes;
}

std::vector<AudioObjectId> streamsOf(AudioObjectId device, AudioDirection direction)
{
    std::vector<uint8> bytes = deviceBytes(device, direction, kAudioPropertyStreams);
    std::vector<AudioObjectId> ids(bytes.size() / sizeof(AudioObjectId));
    // Copying the bytes into a vector of ids avoids reading them through a pointer of another
    // type.
    std::memcpy(ids.data(), bytes.data(), bytes.size());
    return ids;
}

// Every notification a listener heard, in order.
struct Heard
{
    struct Entry
    {
        AudioObjectId object;
        AudioDirection direction;
        AudioPropertyCode code;
    };
    std::vector<Entry> entries;
    // Matches on the code alone, so entries from different objects or directions are added
    // together.
    int count(AudioPropertyCode code) const
    {
        int n = 0;
        for (auto& e : entries)
            n += e.code == code;
        return n;
    }
};

AudioStatus hearDevice(AudioObjectId device, uint32, AudioDirection direction, AudioPropertyCode code, void* data)
{
    static_cast<Heard*>(data)->entries.push_back({device, direction, code});
    return kAudioOk;
}

AudioStatus hearStream(AudioObjectId stream, uint32, AudioPropertyCode code, void* data)
{
    // Stream listeners are told no direction, so Output is only a filler here; tests should count
    // these entries by code.
    static_cast<Heard*>(data)->entries.push_back({stream, AudioDirection::Output, code});
    return kAudioOk;
}

AudioStatus hearHardware(AudioPropertyCode code, void* data)
{
    // Hardware notifications carry neither an object nor a direction, so 0 and Output fill the
    // entry.
    static_cast<Heard*>(data)->entries.push_back({0, AudioDirection::Output, code});
    return kAudioOk;
}

// What one I/O procedure saw of each block.
struct Calls
{
    struct Block
    {
        AudioStamp now, input, output;
        // A copy of the first input buffer's samples, so it stays readable after the call has
        // returned.
        std::vector<float> firstInput;
        bool outputData = false, inputData = false;
    };
    std::vector<Block> blocks;
    // The first sample written to the output; the samples after it count up by one.
    float fill = 0.5f;
};

// Serves as the I/O procedure in the tests that inspect blocks. It keeps the stamps and the first
// input buffer, fills the first output buffer with a ramp, and leaves any further buffers alone.
AudioStatus recordBlock(AudioObjectId, const AudioStamp* now, const AudioIoBufferList* input,
                        const AudioStamp* inputTime, AudioIoBufferList* output, const AudioStamp* outputTime,
                        void* data)
{
    auto& calls = *static_cast<Calls*>(data);
    Calls::Block block;
    block.now = *now;
    if (inputTime)
        block.input = *inputTime;
    if (outputTime)
        block.output = *outputTime;
    // A buffer can be listed and still have a null data pointer, which is how a stream that was
    // switched off appears, so the pointer is checked as well as the count.
    if (input && input->count && input->buffers[0].data) {
        const auto* samples = static_cast<const float*>(input->buffers[0].data);
        // Samples are four-byte floats: a block of 2 channels and 128 frames has 1024 bytes, which
        // gives 256 samples.
        block.firstInput.assign(samples, samples + input->buffers[0].byteSize / 4);
        block.inputData = true;
    }
    if (output && output->count && output->buffers[0].data) {
        auto* samples = static_cast<float*>(output->buffers[0].data);
        // The ramp runs over samples, not frames, so with four channels the first frame gets 0.5,
        // 1.5, 2.5 and 3.5.
        for (uint32 i = 0; i < output->buffers[0].byteSize / 4; ++i)
            samples[i] = calls.fill + float(i);
        block.outputData = true;
    }
    calls.blocks.push_back(block);
    return kAudioOk;
}

// Input and output values differ on purpose of comparison: latencies 11 and 22, safety offsets 3
// and 4, so an answer taken from the wrong direction fails a test.
HeadlessAudioDeviceFixture duplexFixture()
{
    HeadlessAudioDeviceFixture fixture;
    fixture.name = "Studio Box";
    fixture.manufacturer = "Maker";
    fixture.transport = kAudioTransportUsb;
    // Each number is the channel count of one stream: one stereo input stream, and two output
    // streams with four and two channels.
    fixture.inputStreams = {2};
    fixture.outputStreams = {4, 2};
    fixture.sampleRates = {44100, 48000};
    fixture.sampleRate = 44100;
    fixture.bufferFrameSize = 128;
    fixture.minBufferFrameSize = 64;
    fixture.maxBufferFrameSize = 1024;
    fixture.inputLatency = 11;
    fixture.outputLatency = 22;
    fixture.inputSafetyOffset = 3;
    fixture.outputSafetyOffset = 4;
    fixture.clockSources = {{7, "Internal"}, {9, "S/PDIF"}};
    fixture.clockSource = 7;
    return fixture;
}

// Each test gets a newly added device, so changes made by one test do not reach the next. Teardown
// removes all headless devices, including extra ones a test added.
class HeadlessAudioTest : public ::testing::Test
{
protected:
    void SetUp() override { device = HeadlessAudio::addDevice(duplexFixture()); }
    void TearDown() override { HeadlessAudio::removeAllDevices(); }
    AudioObjectId device = 0;
};

}  // namespace

// Reads the fixture's values back through the public property calls, then checks the answers
// derived from them: buffer sizes, stream formats and the list of physical formats.
TEST_F(HeadlessAudioTest, FixtureAnswersAsItsProperties)
{
    const auto in = AudioDirection::Input, out = AudioDirection::Output;
    EXPECT_EQ(deviceName(device), "Studio Box");
    EXPECT_EQ(deviceValue<uint32>(device, out, kAudioPropertyTransport), kAudioTransportUsb);
    EXPECT_EQ(deviceValue<uint32>(device, out, kAudioPropertyAlive), 1u);
    EXPECT_EQ(deviceValue<uint32>(device, out, kAudioPropertyBufferFrameSize), 128u);
    const auto range = deviceValue<AudioValueRange>(device, out, kAudioPropertyBufferFrameSizeRange);
    EXPECT_EQ(range.minimum, 64);
    EXPECT_EQ(range.maximum, 1024);
    EXPECT_EQ(deviceValue<double>(device, out, kAudioPropertyNominalSampleRate), 44100);
    EXPECT_EQ(deviceValue<uint32>(device, in, kAudioPropertyLatency), 11u);
    EXPECT_EQ(deviceValue<uint32>(device, out, kAudioPropertyLatency), 22u);
    EXPECT_EQ(deviceValue<uint32>(device, in, kAudioPropertySafetyOffset), 3u);
    EXPECT_EQ(deviceValue<uint32>(device, out, kAudioPropertySafetyOffset), 4u);
    EXPECT_EQ(deviceValue<uint32>(device, out, kAudioPropertyClockSource), 7u);
    EXPECT_EQ(deviceValue<float>(device, out, kAudioPropertyVolumeScalar), 1.0f);
    EXPECT_EQ(deviceValue<uint32>(device, out, kAudioPropertyMute), 0u);

    AudioClockSourceName clock;
    // The struct carries the question as well as the answer: the id goes in and the matching name
    // comes out.
    clock.sourceId = 9;
    uint32 size = sizeof clock;
    EXPECT_EQ(getAudioDeviceProperty(device, 0, out, kAudioPropertyClockSourceName, &size, &clock), kAudioOk);
    EXPECT_STREQ(clock.name, "S/PDIF");

    // The stream configuration: one buffer per stream with its channels and block bytes.
    std::vector<uint8> bytes = deviceBytes(device, out, kAudioPropertyStreamConfiguration);
    // This must stop the test on a mismatch, since the lines below read the bytes as a list with
    // two buffers.
    ASSERT_EQ(bytes.size(), audioIoBufferListSize(2));
    const auto* list = reinterpret_cast<const AudioIoBufferList*>(bytes.data());
    ASSERT_EQ(list->count, 2u);
    EXPECT_EQ(list->buffers[0].channelCount, 4u);
    // 4 channels times 128 frames times 4 bytes per sample gives 2048 bytes.
    EXPECT_EQ(list->buffers[0].byteSize, 4u * 128 * 4);
    EXPECT_EQ(list->buffers[1].channelCount, 2u);
    EXPECT_EQ(streamsOf(device, in).size(), 1u);

    const auto format = deviceValue<AudioStreamFormat>(device, in, kAudioPropertyStreamFormat);
    EXPECT_EQ(format.formatId, kAudioFormatLinearPcm);
    EXPECT_EQ(format.formatFlags & kAudioFormatFlagFloat, kAudioFormatFlagFloat);
    EXPECT_EQ(format.channelsPerFrame, 2u);
    EXPECT_EQ(format.sampleRate, 44100);

    // Every rate at every bit depth, with the stream's channels.
    const AudioObjectId stream = streamsOf(device, out)[0];
    size = 0;
    ASSERT_EQ(getAudioStreamPropertyInfo(stream, 0, kAudioPropertyPhysicalFormats, &size, nullptr), kAudioOk);
    std::vector<AudioStreamFormat> formats(size / sizeof(AudioStreamFormat));
    ASSERT_EQ(getAudioStreamProperty(stream, 0, kAudioPropertyPhysicalFormats, &size, formats.data()), kAudioOk);
    // Two rates at three bit depths make six formats. Depth changes fastest, so index 1 is 44100
    // at 24 bits, with 4 channels of 3 bytes making 12 bytes per frame, and index 5 is the last
    // depth at 48000.
    ASSERT_EQ(formats.size(), 6u);
    EXPECT_EQ(formats[1].bitsPerChannel, 24u);
    EXPECT_EQ(formats[1].bytesPerFrame, 12u);
    EXPECT_EQ(formats[5].sampleRate, 48000);
    EXPECT_EQ(formats[5].channelsPerFrame, 4u);
}

// Pins down how the getters treat the caller's buffer size, and which status each kind of refused
// read or write returns.
TEST_F(HeadlessAudioTest, SizesAndRefusalsFollowTheRules)
{
    const auto out = AudioDirection::Output;
    struct Case
    {
        const char* what;
        AudioPropertyCode code;
        uint32 bufferSize;
        AudioStatus status;
        // After a success this is the number of bytes delivered; after a refusal the caller's size
        // stays as it was.
        uint32 sizeAfter;
    };
    // The name fits 7 bytes as "Studio" plus its terminator. In 6 bytes only one four-byte clock
    // source id fits, so the size drops to 4 and the second id is left out whole.
    const Case cases[] = {
        {"fixed value in a short buffer", kAudioPropertyNominalSampleRate, 4, kAudioBadPropertySize, 4},
        {"text is cut and stays a C string", kAudioPropertyName, 7, kAudioOk, 7},
        {"an array is cut to whole items", kAudioPropertyClockSources, 6, kAudioOk, 4},
        {"unknown code", fourCharCode("zzzz"), 8, kAudioUnknownProperty, 8},
        {"notification-only code", kAudioPropertyOverload, 8, kAudioUnknownProperty, 8},
    };
    for (const Case& c : cases) {
        // Larger than any size in the table, so the size passed in is what limits the answer.
        uint8 buffer[64] = {};
        uint32 size = c.bufferSize;
        EXPECT_EQ(getAudioDeviceProperty(device, 0, out, c.code, &size, buffer), c.status) << c.what;
        EXPECT_EQ(size, c.sizeAfter) << c.what;
        if (c.code == kAudioPropertyName) {
            EXPECT_STREQ(reinterpret_cast<char*>(buffer), "Studio");
        }
    }
    bool writable = true;
    // The size pointer may be null when only the writable flag is wanted.
    ASSERT_EQ(getAudioDevicePropertyInfo(device, 0, out, kAudioPropertyName, nullptr, &writable), kAudioOk);
    EXPECT_FALSE(writable);
    EXPECT_EQ(setDeviceValue<uint32>(device, out, kAudioPropertyAlive, 0), kAudioIllegalOperation);
    EXPECT_EQ(setDeviceValue<float>(device, out, kAudioPropertyVolumeDecibels, 0.5f), kAudioIllegalOperation);
    // 256 lies within the device's range, so it is the two-byte size that gets this refused.
    EXPECT_EQ(setDeviceValue<uint16>(device, out, kAudioPropertyBufferFrameSize, 256), kAudioBadPropertySize);
    // An unknown id is reported as such even with null size and data pointers.
    EXPECT_EQ(getAudioDeviceProperty(12345, 0, out, kAudioPropertyName, nullptr, nullptr), kAudioBadDevice);
    EXPECT_EQ(getAudioStreamProperty(12345, 0, kAudioPropertyPhysicalFormat, nullptr, nullptr), kAudioBadStream);
}

// Follows each write from the setter to the value read back and the notification heard, and checks
// that refused writes do neither.
TEST_F(HeadlessAudioTest, WritesChangeTheDeviceAndTellTheListeners)
{
    const auto in = AudioDirection::Input, out = AudioDirection::Output;
    Heard heard, streamHeard;
    // The wildcard hears every property code, but still only for the output direction.
    ASSERT_EQ(addAudioDeviceListener(device, 0, out, kAudioPropertyWildcard, hearDevice, &heard), kAudioOk);
    const AudioObjectId stream = streamsOf(device, in)[0];
    ASSERT_EQ(addAudioStreamListener(stream, 0, kAudioPropertyWildcard, hearStream, &streamHeard), kAudioOk);

    // A size outside the range is refused and changes nothing.
    EXPECT_NE(setDeviceValue<uint32>(device, out, kAudioPropertyBufferFrameSize, 2048), kAudioOk);
    // 32 is below the fixture's minimum of 64, as 2048 above is beyond its maximum of 1024.
    EXPECT_EQ(setDeviceValue<uint32>(device, out, kAudioPropertyBufferFrameSize, 32), kAudioIllegalOperation);
    EXPECT_TRUE(heard.entries.empty());
    EXPECT_EQ(setDeviceValue<uint32>(device, out, kAudioPropertyBufferFrameSize, 512), kAudioOk);
    // The block size belongs to the whole device, so a write through the output side is read back
    // through the input side.
    EXPECT_EQ(deviceValue<uint32>(device, in, kAudioPropertyBufferFrameSize), 512u);
    EXPECT_EQ(heard.count(kAudioPropertyBufferFrameSize), 1);
    // Buffer byte sizes follow the block size, so the stream configuration is announced as changed
    // too.
    EXPECT_EQ(heard.count(kAudioPropertyStreamConfiguration), 1);
    const std::vector<uint8> configuration = deviceBytes(device, in, kAudioPropertyStreamConfiguration);
    const auto* list = reinterpret_cast<const AudioIoBufferList*>(configuration.data());
    EXPECT_EQ(list->buffers[0].byteSize, 2u * 512 * 4);

    // Writing a physical format of another rate changes the device's rate.
    AudioStreamFormat wanted = deviceValue<AudioStreamFormat>(device, in, kAudioPropertyStreamFormat);
    wanted.sampleRate = 48000;
    wanted.formatFlags = kAudioFormatFlagSignedInteger | kAudioFormatFlagPacked;
    wanted.bitsPerChannel = 24;
    // Packed 24-bit samples take 3 bytes, so two channels need 6 bytes per frame. These fields
    // have to agree with the bit depth set above.
    wanted.bytesPerFrame = wanted.bytesPerPacket = 6;
    EXPECT_EQ(setAudioStreamProperty(stream, 0, kAudioPropertyPhysicalFormat, sizeof wanted, &wanted), kAudioOk);
    EXPECT_EQ(deviceValue<double>(device, out, kAudioPropertyNominalSampleRate), 48000);
    AudioStreamFormat physical{};
    uint32 size = sizeof physical;
    ASSERT_EQ(getAudioStreamProperty(stream, 0, kAudioPropertyPhysicalFormat, &size, &physical), kAudioOk);
    EXPECT_EQ(physical.bitsPerChannel, 24u);
    EXPECT_EQ(heard.count(kAudioPropertyNominalSampleRate), 1);
    EXPECT_GE(streamHeard.count(kAudioPropertyPhysicalFormat), 1);
    // The fixture offers only 44100 and 48000, so this format is refused.
    wanted.sampleRate = 96000;
    EXPECT_EQ(setAudioStreamProperty(stream, 0, kAudioPropertyPhysicalFormat, sizeof wanted, &wanted),
              kAudioUnsupportedFormat);

    EXPECT_EQ(setDeviceValue<uint32>(device, out, kAudioPropertyClockSource, 9), kAudioOk);
    EXPECT_EQ(deviceValue<uint32>(device, out, kAudioPropertyClockSource), 9u);
    // 8 lies between the two ids but is not one of them; a clock source has to be listed, not
    // merely in range.
    EXPECT_EQ(setDeviceValue<uint32>(device, out, kAudioPropertyClockSource, 8), kAudioIllegalOperation);

    // The nearest offered rate answers a format match.
    AudioStreamFormat match{};
    match.sampleRate = 47000;
    size = sizeof match;
    ASSERT_EQ(getAudioDeviceProperty(device, 0, in, kAudioPropertyStreamFormatMatch, &size, &match), kAudioOk);
    // 47000 is 1000 away from 48000 but 2900 away from 44100.
    EXPECT_EQ(match.sampleRate, 48000);

    // Removal names the same code, procedure and data pointer that were used to add the listener.
    ASSERT_EQ(removeAudioDeviceListener(device, 0, out, kAudioPropertyWildcard, hearDevice, &heard), kAudioOk);
    ASSERT_EQ(removeAudioStreamListener(stream, 0, kAudioPropertyWildcard, hearStream, &streamHeard), kAudioOk);
    const size_t before = heard.entries.size();
    // The size was 512, so this is a real change; the silence comes from the removal and not from
    // an unchanged value.
    EXPECT_EQ(setDeviceValue<uint32>(device, out, kAudioPropertyBufferFrameSize, 256), kAudioOk);
    EXPECT_EQ(heard.entries.size(), before);
}

// Changes made from the device's side, not through the property setters, must reach listeners of
// the matching direction and code and no others.
TEST_F(HeadlessAudioTest, ScriptedChangesFireListenersOfTheirDirection)
{
    Heard inputHeard, outputHeard;
    addAudioDeviceListener(device, 0, AudioDirection::Input, kAudioPropertyWildcard, hearDevice, &inputHeard);
    addAudioDeviceListener(device, 0, AudioDirection::Output, kAudioPropertyOverload, hearDevice, &outputHeard);
    addAudioDeviceListener(device, 0, AudioDirection::Output, kAudioPropertyOverload, hearDevice, &outputHeard);

    const uint32 latency = 99;
    EXPECT_EQ(HeadlessAudio::changeProperty(device, AudioDirection::Input, kAudioPropertyLatency, sizeof latency,
                                            &latency),
              kAudioOk);
    EXPECT_EQ(deviceValue<uint32>(device, AudioDirection::Input, kAudioPropertyLatency), 99u);
    // An overload has no value to read; it exists only as a notification, so it is sent without
    // changing a property.
    HeadlessAudio::notify(device, AudioDirection::Output, kAudioPropertyOverload);
    // Replaces the single stereo input stream with three mono ones, which changes both the stream
    // list and the configuration.
    ASSERT_EQ(HeadlessAudio::changeStreams(device, AudioDirection::Input, {1, 1, 1}), kAudioOk);
    EXPECT_EQ(streamsOf(device, AudioDirection::Input).size(), 3u);

    EXPECT_EQ(inputHeard.count(kAudioPropertyLatency), 1);
    EXPECT_EQ(inputHeard.count(kAudioPropertyOverload), 0);
    EXPECT_EQ(inputHeard.count(kAudioPropertyStreams), 1);
    EXPECT_EQ(inputHeard.count(kAudioPropertyStreamConfiguration), 1);
    // Added twice, heard once.
    EXPECT_EQ(outputHeard.count(kAudioPropertyOverload), 1);
    // The total is checked too: the latency and stream changes on the input side must not have
    // reached this listener.
    EXPECT_EQ(outputHeard.entries.size(), 1u);
    removeAudioDeviceListener(device, 0, AudioDirection::Input, kAudioPropertyWildcard, hearDevice, &inputHeard);
    removeAudioDeviceListener(device, 0, AudioDirection::Output, kAudioPropertyOverload, hearDevice, &outputHeard);
}

// Adds and removes a second device and compares the list against a baseline, so the test does not
// depend on how many other devices are present.
TEST_F(HeadlessAudioTest, DeviceListGrowsAndShrinksWithListenersTold)
{
    Heard hardware, deviceHeard;
    ASSERT_EQ(addAudioHardwareListener(kAudioPropertyDevices, hearHardware, &hardware), kAudioOk);
    std::vector<AudioObjectId> before = deviceList();
    ASSERT_NE(std::find(before.begin(), before.end(), device), before.end());

    HeadlessAudioDeviceFixture fixture;
    fixture.name = "Second";
    const AudioObjectId second = HeadlessAudio::addDevice(fixture);
    EXPECT_NE(second, device);
    // Adding yields exactly one list notification; the removal below brings the total to two.
    EXPECT_EQ(deviceList().size(), before.size() + 1);
    EXPECT_EQ(hardware.count(kAudioPropertyDevices), 1);

    addAudioDeviceListener(second, 0, AudioDirection::Output, kAudioPropertyAlive, hearDevice, &deviceHeard);
    HeadlessAudio::removeDevice(second);
    // Comparing whole vectors also requires the remaining devices to keep their order.
    EXPECT_EQ(deviceList(), before);
    EXPECT_EQ(hardware.count(kAudioPropertyDevices), 2);
    // The device says it died before the list says it left.
    ASSERT_EQ(deviceHeard.count(kAudioPropertyAlive), 1);
    // The id stops being valid with the removal, so even a name request is refused.
    EXPECT_EQ(getAudioDeviceProperty(second, 0, AudioDirection::Output, kAudioPropertyName, nullptr, nullptr),
              kAudioBadDevice);
    removeAudioHardwareListener(kAudioPropertyDevices, hearHardware, &hardware);
}

// Follows one procedure from being added through start, blocks, a disabled stream and stop to
// removal, checking the stamps and samples at each stage.
TEST_F(HeadlessAudioTest, BlocksCarryMadeUpTimesAndTheTestsSamples)
{
    Calls calls;
    ASSERT_EQ(addAudioIoProc(device, recordBlock, &calls), kAudioOk);
    EXPECT_FALSE(HeadlessAudio::runBlock(device));  // added, not started
    ASSERT_EQ(startAudioIoProc(device, recordBlock), kAudioOk);
    EXPECT_EQ(deviceValue<uint32>(device, AudioDirection::Output, kAudioPropertyRunning), 1u);
    std::vector<float> input(2 * 128);
    // Every sample differs from its neighbours, so shifted or swapped input would not compare
    // equal.
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = float(i) / 1000.0f;
    // The samples are set once and stay in place, so each of the three blocks below sees the same
    // input.
    HeadlessAudio::setInputSamples(device, 0, input);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(HeadlessAudio::runBlock(device));
    ASSERT_EQ(calls.blocks.size(), 3u);
    // Nanoseconds per block, cut to a whole number: 128 frames at 44100 Hz give 2902494.
    const uint64 period = uint64(128 * 1e9 / 44100);
    for (size_t i = 0; i < 3; ++i) {
        const Calls::Block& block = calls.blocks[i];
        EXPECT_EQ(block.now.sampleTime, double(128 * i));
        // The made-up clock starts at one second, so block 2 is stamped 1000000000 + 2 * 2902494 =
        // 1005804988.
        EXPECT_EQ(block.now.hostTime, 1000000000u + i * period);
        EXPECT_EQ(block.now.flags & kAudioStampHostTimeValid, kAudioStampHostTimeValid);
        // Input was captured before the call and output is played after it, so the host times must
        // lie on either side of now.
        EXPECT_LT(block.input.hostTime, block.now.hostTime);
        EXPECT_GT(block.output.hostTime, block.now.hostTime);
        // The output stamp is one block ahead: block 0 fills the samples that start at 128.
        EXPECT_EQ(block.output.sampleTime, double(128 * (i + 1)));
        EXPECT_EQ(block.firstInput, input);
    }
    const std::vector<float> written = HeadlessAudio::outputSamples(device, 0);
    ASSERT_EQ(written.size(), 4u * 128);
    // The ramp starts at 0.5, so the sample at index 3 is 3.5.
    EXPECT_EQ(written[3], 3.5f);
    EXPECT_EQ(HeadlessAudio::blocksRun(device), 3u);

    // A stream switched off arrives without data.
    std::vector<uint8> usageBytes(audioStreamUsageSize(2));
    auto* usage = reinterpret_cast<AudioStreamUsage*>(usageBytes.data());
    // Stream usage is kept for a particular procedure, so the struct has to name the one it
    // applies to.
    usage->proc = recordBlock;
    usage->streamCount = 2;
    // Switches off the first output stream, the one recordBlock looks at. The setting is written
    // for the output direction, so input data still arrives.
    usage->enabled[0] = 0;
    usage->enabled[1] = 1;
    ASSERT_EQ(setAudioDeviceProperty(device, 0, AudioDirection::Output, kAudioPropertyStreamUsage,
                                     uint32(usageBytes.size()), usageBytes.data()),
              kAudioOk);
    ASSERT_TRUE(HeadlessAudio::runBlock(device));
    EXPECT_FALSE(calls.blocks.back().outputData);
    EXPECT_TRUE(calls.blocks.back().inputData);

    ASSERT_EQ(stopAudioIoProc(device, recordBlock), kAudioOk);
    EXPECT_EQ(deviceValue<uint32>(device, AudioDirection::Output, kAudioPropertyRunning), 0u);
    EXPECT_FALSE(HeadlessAudio::runBlock(device));
    // Three blocks with all streams and one with a stream off; the refused runs before the start
    // and after the stop added none.
    EXPECT_EQ(calls.blocks.size(), 4u);
    EXPECT_EQ(removeAudioIoProc(device, recordBlock), kAudioOk);
    // A removed procedure cannot be started without being added again.
    EXPECT_EQ(startAudioIoProc(device, recordBlock), kAudioIllegalOperation);
}

// Adding a procedure works on such a device and only starting it fails. The failed start must
// leave nothing behind: the device does not report running and no block can be run.
TEST_F(HeadlessAudioTest, DeviceThatCannotStartStaysStopped)
{
    HeadlessAudioDeviceFixture fixture;
    fixture.startFails = true;
    const AudioObjectId broken = HeadlessAudio::addDevice(fixture);
    Calls calls;
    ASSERT_EQ(addAudioIoProc(broken, recordBlock, &calls), kAudioOk);
    EXPECT_NE(startAudioIoProc(broken, recordBlock), kAudioOk);
    EXPECT_EQ(deviceValue<uint32>(broken, AudioDirection::Output, kAudioPropertyRunning), 0u);
    EXPECT_FALSE(HeadlessAudio::runBlock(broken));
}

namespace {

// Blocks inside the I/O procedure until released, so a stop can meet a call in flight.
struct SlowProc
{
    // Set once a call is in progress, so a test can be sure that a stop meets it.
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<int> calls{0};
    // Set as the last step of the call; seeing it true when stop returns proves that stop waited.
    std::atomic<bool> finished{false};
    // Makes the procedure stop itself at once instead of waiting for release.
    bool stopFromInside = false;
    AudioObjectId device = 0;
};

AudioStatus slowBlock(AudioObjectId, const AudioStamp*, const AudioIoBufferList*, const AudioStamp*,
                      AudioIoBufferList*, const AudioStamp*, void* data);

AudioStatus slowBlock(AudioObjectId, const AudioStamp*, const AudioIoBufferList*, const AudioStamp*,
                      AudioIoBufferList*, const AudioStamp*, void* data)
{
    auto& slow = *static_cast<SlowProc*>(data);
    slow.calls.fetch_add(1);
    // Returns before the wait loop, because in this mode no other thread sets release.
    if (slow.stopFromInside)
        return stopAudioIoProc(slow.device, slowBlock);
    slow.entered.store(true);
    while (!slow.release.load())
        std::this_thread::yield();
    // Keeps the call running a little after its release, so a stop that failed to wait would
    // return before finished is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    slow.finished.store(true);
    return kAudioOk;
}

}  // namespace

// Uses one thread to run blocks and another to stop the procedure while the test thread controls
// when the call may end. The second half repeats the stop from within the procedure on a single
// thread.
TEST_F(HeadlessAudioTest, StopWaitsForTheCallInFlightAndNoCallFollows)
{
    SlowProc slow;
    ASSERT_EQ(addAudioIoProc(device, slowBlock, &slow), kAudioOk);
    ASSERT_EQ(startAudioIoProc(device, slowBlock), kAudioOk);
    std::thread io([&] {
        // Ends by itself: once the procedure is stopped, running a block returns false.
        while (HeadlessAudio::runBlock(device)) {
        }
    });
    // Without this wait the stop could come before the first call and would have nothing to wait
    // for.
    while (!slow.entered.load())
        std::this_thread::yield();
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        stopAudioIoProc(device, slowBlock);
        EXPECT_TRUE(slow.finished.load()) << "stop returned while the call was still running";
        stopped.store(true);
    });
    // Gives the stopper time to reach the stop call and to return too early if it does not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(stopped.load());
    slow.release.store(true);
    stopper.join();
    io.join();
    // Read after both threads have been joined, so the count can no longer move before the extra
    // run below.
    const int calls = slow.calls.load();
    HeadlessAudio::runBlock(device);
    EXPECT_EQ(slow.calls.load(), calls);

    // From inside its own call, stopping neither waits for itself nor lets another call through.
    SlowProc inside;
    inside.stopFromInside = true;
    inside.device = device;
    // The data pointer is given when a procedure is added, so slowBlock is removed and added again
    // to receive the other object.
    removeAudioIoProc(device, slowBlock);
    ASSERT_EQ(addAudioIoProc(device, slowBlock, &inside), kAudioOk);
    ASSERT_EQ(startAudioIoProc(device, slowBlock), kAudioOk);
    HeadlessAudio::runBlock(device);
    HeadlessAudio::runBlock(device);
    // The first run enters the procedure, which stops itself; the second run must not call it.
    EXPECT_EQ(inside.calls.load(), 1);
}

// Runs without the fixture class, so it adds its own device and has to undo both the device and
// the platform variable.
TEST(AudioHardwareTest, HeadlessPlatformKeepsOnlyHeadlessAndNullDevices)
{
    // Set ahead of the rescan so that the device list is built with it in effect.
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    rescanAudioDevices();
    HeadlessAudioDeviceFixture fixture;
    fixture.name = "Only Input";
    // With no output streams this device cannot be the default output, which leaves the null
    // device for that role.
    fixture.outputStreams = {};
    fixture.inputStreams = {2};
    const AudioObjectId input = HeadlessAudio::addDevice(fixture);
    const std::vector<AudioObjectId> devices = deviceList();
    ASSERT_EQ(devices.size(), 2u);
    // Headless devices come ahead of the null device in the list.
    EXPECT_EQ(devices[0], input);
    EXPECT_EQ(deviceName(devices[1]), "Null Output");
    // The null device plays when nothing else does.
    AudioObjectId output = 0, defaultInput = 0;
    uint32 size = sizeof output;
    ASSERT_EQ(getAudioHardwareProperty(kAudioPropertyDefaultOutput, &size, &output), kAudioOk);
    EXPECT_EQ(output, devices[1]);
    ASSERT_EQ(getAudioHardwareProperty(kAudioPropertyDefaultInput, &size, &defaultInput), kAudioOk);
    EXPECT_EQ(defaultInput, input);
    HeadlessAudio::removeAllDevices();
    // The variable belongs to the whole process, so it is cleared and the devices scanned again
    // for the tests that follow.
    unsetenv("TONEWRIGHT_PLATFORM");
    rescanAudioDevices();
}

// Makes only claims that hold on any machine: the list is not empty, each device has a name and a
// positive rate, and the null device comes last.
TEST(AudioHardwareTest, ListingEveryBackendNeverFailsAndNamesEveryDevice)
{
    // On a machine without sound cards or a JACK server this is the null
    // device alone; with them, each device answers its basic properties.
    unsetenv("TONEWRIGHT_PLATFORM");
    rescanAudioDevices();
    const std::vector<AudioObjectId> devices = deviceList();
    ASSERT_GE(devices.size(), 1u);
    for (AudioObjectId device : devices) {
        EXPECT_FALSE(deviceName(device).empty());
        // Asked through the output direction for each device, so one with only inputs has to
        // answer as well.
        EXPECT_GT(deviceValue<double>(device, AudioDirection::Output, kAudioPropertyNominalSampleRate), 0);
    }
    EXPECT_EQ(deviceName(devices.back()), "Null Output");
}
