/*
 * Tests the link between an audio device and a panel process from the bottom up: platform shared
 * memory calls, then BridgeSharedMemory and BridgeSemaphore, then BridgeBuffers, which joins a
 * control block, audio and event segments and two signals under one name. In the link tests the
 * device creates, the panel opens by the same name, and a cycle runs from writeDriveInfo through
 * the panel's checked reads and channel writes to copyOutputs. Both sides often live in one
 * process as two mappings, and a forked child takes one side where a real process boundary
 * matters. Creation has to come before opening, and the creator's close ends the life of the
 * names.
 */
#include "app/rewire/BridgeBuffers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/NamedSemaphore.h"
#include "platform/system/SharedMemory.h"
#include "WaitFor.h"

namespace {

// A name no other test or run uses at the same time.
std::string uniqueName(const char* what)
{
    // The process id keeps parallel runs apart and the counter keeps calls within one run apart. A
    // forked child has another process id, so it must use the name its parent made before the fork
    // instead of calling this again.
    static int counter = 0;
    return std::string("twtest") + std::to_string(::getpid()) + "x" + std::to_string(++counter) + what;
}

// Runs body in a forked child; its exit status (0 = success).
template <typename Body>
int inChild(Body body)
{
    // The child leaves through _exit, so it never returns into the test body and never destroys
    // its forked copies of the parent's objects.
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(body() ? 0 : 1);
    // If waitpid fails, status keeps -1, which does not read as a normal exit, so the result is
    // 100. The same value reports a child killed by a signal, apart from the 0 and 1 that body
    // produces.
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(BridgeSharedMemoryPlatform, CreateIsExclusiveAndOpenChecksTheName)
{
    // The platform calls take the name with its leading slash, while the Bridge classes take it
    // without and add the slash themselves.
    std::string name = "/" + uniqueName("shm");
    int32 first = tw::platform::createSharedMemory(name.c_str());
    ASSERT_GE(first, 0);
    // The name is taken even though the same process holds it: creation never falls back to
    // opening what is there.
    EXPECT_LT(tw::platform::createSharedMemory(name.c_str()), 0);
    ASSERT_TRUE(tw::platform::resizeSharedMemory(first, 4096));
    EXPECT_EQ(tw::platform::sharedMemorySize(first), 4096);
    int32 second = tw::platform::openSharedMemory(name.c_str());
    ASSERT_GE(second, 0);
    EXPECT_EQ(tw::platform::sharedMemorySize(second), 4096);
    EXPECT_TRUE(tw::platform::closeSharedMemory(second));
    EXPECT_TRUE(tw::platform::closeSharedMemory(first));
    // Closing both handles did not remove the name; this call does, which is why the open after it
    // fails.
    EXPECT_TRUE(tw::platform::removeStaleSharedMemory(name.c_str()));
    EXPECT_LT(tw::platform::openSharedMemory(name.c_str()), 0);
    EXPECT_TRUE(tw::platform::removeStaleSharedMemory(name.c_str()));  // nothing left: fine

    // In order: empty, no leading slash, nothing after the slash, a second slash, and a name that
    // would mean the parent directory.
    for (const char* bad : {"", "noslash", "/", "/a/b", "/.."})
        EXPECT_LT(tw::platform::createSharedMemory(bad), 0) << bad;
}

TEST(BridgeSharedMemory, TwoMappingsInOneProcessAndAForkedChild)
{
    std::string name = uniqueName("seg");
    BridgeSharedMemory created;
    ASSERT_TRUE(created.create(name.c_str(), 8192));
    EXPECT_TRUE(created.isCreated());
    EXPECT_EQ(created.getSize(), 8192);

    BridgeSharedMemory opened;
    // One byte over the 8192 that exist is refused, and the failed attempt leaves the object
    // usable for the open that follows.
    EXPECT_FALSE(opened.open(name.c_str(), 8193));  // more than the segment holds
    ASSERT_TRUE(opened.open(name.c_str(), 8192));
    EXPECT_FALSE(opened.isCreated());
    // Different addresses prove there are two mappings, so a byte written through one and read
    // through the other really went through the segment.
    EXPECT_NE(opened.getAddress(), created.getAddress());

    auto* a = static_cast<uint8*>(created.getAddress());
    auto* b = static_cast<uint8*>(opened.getAddress());
    // Index 8191 is the last byte of 8192, so this also shows that the mapping reaches the end of
    // the segment.
    a[8191] = 0x5A;
    EXPECT_EQ(b[8191], 0x5A);

    // The child opens the segment by name and does not use the mapping it inherited. It reads the
    // parent's byte at the end and writes one at the start, so both directions are covered.
    int status = inChild([&] {
        BridgeSharedMemory child;
        if (!child.open(name.c_str(), 8192))
            return false;
        auto* c = static_cast<uint8*>(child.getAddress());
        bool saw = c[8191] == 0x5A;
        c[0] = 0xA5;
        return saw;
    });
    EXPECT_EQ(status, 0);
    // inChild has already waited for the child to exit, so its write is complete here.
    EXPECT_EQ(a[0], 0xA5);

    opened.close();  // an opener leaves the name
    BridgeSharedMemory again;
    EXPECT_TRUE(again.open(name.c_str(), 8192));
    again.close();
    created.close();  // the creator removes it
    EXPECT_FALSE(again.open(name.c_str(), 8192));
}

TEST(BridgeSharedMemory, StaleSegmentOfThisUserIsReplaced)
{
    std::string name = uniqueName("stale");
    std::string full = "/" + name;
    int32 leftover = tw::platform::createSharedMemory(full.c_str());
    ASSERT_GE(leftover, 0);
    // 100 bytes is less than the 4096 requested below, so a segment merely reused at its old size
    // would show up in getSize.
    ASSERT_TRUE(tw::platform::resizeSharedMemory(leftover, 100));
    tw::platform::closeSharedMemory(leftover);  // a crashed device never removed it

    BridgeSharedMemory segment;
    // Exclusive creation fails while the old name exists, so create has to get rid of the leftover
    // before it can succeed.
    ASSERT_TRUE(segment.create(name.c_str(), 4096));
    EXPECT_EQ(segment.getSize(), 4096);
    auto* bytes = static_cast<uint8*>(segment.getAddress());
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[4095], 0);
}

TEST(BridgeSharedMemory, RefusesBadNamesAndSizes)
{
    BridgeSharedMemory segment;
    EXPECT_FALSE(segment.create("", 16));
    EXPECT_FALSE(segment.create("a/b", 16));
    EXPECT_FALSE(segment.create(std::string(200, 'n').c_str(), 16));
    // A size of zero is refused even with a valid name.
    EXPECT_FALSE(segment.create(uniqueName("zero").c_str(), 0));
    EXPECT_FALSE(segment.open(uniqueName("missing").c_str(), 16));
    // After a row of refused calls the object still holds no mapping.
    EXPECT_EQ(segment.getAddress(), nullptr);
}

TEST(BridgeSemaphore, PostWaitTimeOutAndDrain)
{
    std::string name = uniqueName("sem");
    BridgeSemaphore created;
    ASSERT_TRUE(created.create(name.c_str()));
    BridgeSemaphore opened;
    ASSERT_TRUE(opened.open(name.c_str()));

    // Nothing has been posted, so a timeout of 0 polls the count and returns false.
    EXPECT_FALSE(opened.wait(0));
    int64 start = getBridgeTicks();
    EXPECT_FALSE(opened.wait(60));
    int64 waited = getBridgeTicks() - start;
    // The lower bound sits 5 under the requested 60 to allow for coarse ticks, and the wide upper
    // bound allows for a busy machine.
    EXPECT_GE(waited, 55);
    EXPECT_LT(waited, 2000);

    EXPECT_TRUE(created.post());
    // The post above already raised the count to 1, so this wait has something to take.
    EXPECT_TRUE(opened.wait(-1));
    for (int i = 0; i < 3; ++i)
        created.post();
    // drain takes every pending count and returns how many there were: three posts give 3, and the
    // next poll finds nothing.
    EXPECT_EQ(opened.drain(), 3);
    EXPECT_FALSE(opened.wait(0));

    // A forked child posts after a while; the wait takes it.
    int64 before = getBridgeTicks();
    pid_t child = ::fork();
    if (child == 0)
    {
        BridgeSemaphore poster;
        // The delay makes it likely that the parent is already blocked when the post comes. The
        // test holds in either order, because a semaphore keeps an early post as a count.
        bridgeDelay(30);
        ::_exit(poster.open(name.c_str()) && poster.post() ? 0 : 1);
    }
    EXPECT_TRUE(opened.wait(3000));
    EXPECT_LT(getBridgeTicks() - before, 3000);
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    opened.close();
    created.close();
    BridgeSemaphore gone;
    EXPECT_FALSE(gone.open(name.c_str()));
}

TEST(BridgeSemaphore, WaitsUntilADeadlineShorterThanAMillisecond)
{
    std::string name = uniqueName("until");
    BridgeSemaphore semaphore;
    ASSERT_TRUE(semaphore.create(name.c_str()));
    // The argument is a point in time, not a duration, so 0 lies in the past and the call returns
    // false with the count at zero.
    EXPECT_FALSE(semaphore.waitUntil(0));
    const int64 start = getBridgeNanoseconds();
    // The deadline is on the clock of getBridgeNanoseconds. Since start was read first, a wait
    // that honours the deadline cannot measure less than 300000 afterwards.
    EXPECT_FALSE(semaphore.waitUntil(start + 300000));  // 0.3 ms
    const int64 waited = getBridgeNanoseconds() - start;
    EXPECT_GE(waited, 300000);
    EXPECT_LT(waited, 100000000);
    EXPECT_TRUE(semaphore.post());
    EXPECT_TRUE(semaphore.waitUntil(getBridgeNanoseconds() + 300000));
    EXPECT_TRUE(semaphore.post());
    EXPECT_TRUE(semaphore.waitUntil(0)) << "a deadline passed still takes a count there is";
}

TEST(BridgeSemaphore, StaleSemaphoreIsReplacedWithACountOfZero)
{
    std::string name = uniqueName("stalesem");
    std::string full = "/" + name;
    tw::platform::SemaphoreHandle leftover = tw::platform::createSemaphore(full.c_str());
    ASSERT_NE(leftover, nullptr);
    tw::platform::postSemaphore(leftover);
    tw::platform::postSemaphore(leftover);
    tw::platform::closeSemaphore(leftover);  // left behind with a count of 2
    // Proves that the stale name is really in the way: exclusive creation returns null while it
    // exists.
    EXPECT_EQ(tw::platform::createSemaphore(full.c_str()), nullptr);

    BridgeSemaphore fresh;
    ASSERT_TRUE(fresh.create(name.c_str()));
    // Had the old semaphore been reused, its count of 2 would let this poll succeed.
    EXPECT_FALSE(fresh.wait(0));
}

TEST(BridgeBuffers, IpcNames)
{
    // Dots and spaces are accepted inside a name but not at its start, both kinds of slash are
    // refused, and so are bytes outside ASCII. The length limit lies between 180, which passes,
    // and 181, which does not.
    struct
    {
        std::string name;
        bool valid;
    } cases[] = {
        {"ToneWrightIPC", true}, {"Tone Wright-IPC_1.x", true}, {"", false},
        {".hidden", false},      {" lead", false},              {"a/b", false},
        {"a\\b", false},         {"\xC3\xA9", false},           {std::string(180, 'n'), true},
        {std::string(181, 'n'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BridgeBuffers::isValidIpcName(c.name.c_str()), c.valid) << c.name;
    EXPECT_FALSE(BridgeBuffers::isValidIpcName(nullptr));
    BridgeBuffers link;
    // create applies the same name rule, so a bad name fails before a link exists.
    EXPECT_FALSE(link.create("a/b", 2, 64, 8));
}

// A drive input record with the given events, frames and channel requests.
struct DriveInput
{
    DriveInput(int32 frames, int32 eventCount)
    {
        // At least one slot is kept, so that events.data() points at a real element even for a
        // count of zero.
        events.resize(size_t(eventCount > 0 ? eventCount : 1));
        // The record keeps a pointer into events. The vector must therefore not be resized after
        // this, and a copied DriveInput would still point at the events of the original.
        ReWireFramework::prepareDriveInput(&record, uint32(events.size()), events.data());
        record.transport.framesToRender = frames;
    }
    void addMidi(int32 offset, uint16 status, uint16 data1)
    {
        // The old count is the free slot: the first event goes to index 0 and leaves the count at
        // 1. There is no bounds check, so a test must not add more events than it asked for in the
        // constructor.
        RwEventRecord& event = events[record.eventList.count++];
        // The record is prepared as a MIDI event before asMidiEvent views it as one. The target 1,
        // 2 comes out as bus index 1 and channel 2 on the panel side.
        ReWireFramework::prepareMidiEvent(&event, RwEventTargetRecord{1, 2});
        RwMidiEventRecord* midi = ReWireFramework::asMidiEvent(&event);
        midi->frameOffset = offset;
        midi->status = status;
        midi->data1 = data1;
        midi->data2 = 100;
    }
    void addOther()
    {
        // Takes a slot in the list like a MIDI event does, but writeDriveInfo must skip it.
        ReWireFramework::prepareEvent14(&events[record.eventList.count++]);
    }
    std::vector<RwEventRecord> events;
    RwDriveInputRecord record{};
};

TEST(BridgeBuffers, CreateWritesSizesAndOpenMapsTheSameChannels)
{
    std::string name = uniqueName("link");
    BridgeBuffers device;
    ASSERT_TRUE(device.create(name.c_str(), 4, 64, 8));
    EXPECT_TRUE(device.isCreated());
    const BridgeControlBlock* block = device.getControlBlock();
    EXPECT_EQ(block->blockSize, 128);
    // 4 channels of 64 frames at 4 bytes for each float make 1024 bytes; the event segment below
    // is 8 events of 16 bytes, 128 in all.
    EXPECT_EQ(block->audioSegmentSize, 4 * 64 * 4);
    EXPECT_EQ(block->eventSegmentSize, 8 * 16);
    EXPECT_EQ(block->channelCount, 4);
    EXPECT_EQ(block->framesPerChannel, 64);
    EXPECT_EQ(block->eventCapacity, 8);

    BridgeBuffers panel;
    EXPECT_FALSE(panel.open(name.c_str(), 8, 64, 8));  // more channels than the device made
    ASSERT_TRUE(panel.open(name.c_str(), 4, 64, 8));
    EXPECT_FALSE(panel.isCreated());
    ASSERT_EQ(panel.getMappedChannelCount(), 4);
    for (int32 i = 0; i < 4; ++i)
        ASSERT_NE(panel.getChannelBuffer(i), nullptr);
    EXPECT_EQ(panel.getChannelBuffer(4), nullptr);
    EXPECT_EQ(panel.getChannelBuffer(-1), nullptr);
    // Channels lie back to back in the audio segment, each 64 floats after the one before, with no
    // padding between them.
    EXPECT_EQ(panel.getChannelBuffer(1) - panel.getChannelBuffer(0), 64);

    // The names go away although the panel still has the link open, so later openers fail.
    device.close();
    BridgeBuffers late;
    EXPECT_FALSE(late.open(name.c_str(), 4, 64, 8));  // the device removed every name
}

TEST(BridgeBuffers, DefaultsAndLimits)
{
    BridgeBuffers link;
    // Zero for a size selects its default, checked below for channels, frames and events in turn.
    ASSERT_TRUE(link.create(uniqueName("defaults").c_str(), 0, 0, 0));
    EXPECT_EQ(link.getChannelCount(), 2);
    EXPECT_EQ(link.getFrames(), 16384);
    EXPECT_EQ(link.getEventCapacity(), 1024);
    BridgeBuffers tooMany;
    EXPECT_FALSE(tooMany.create(uniqueName("many").c_str(), 257, 64, 8));
}

TEST(BridgeBuffers, DriveInfoLimitsFramesAndEvents)
{
    std::string name = uniqueName("drive");
    BridgeBuffers device;
    ASSERT_TRUE(device.create(name.c_str(), 4, 64, 8));
    BridgeBuffers panel;
    ASSERT_TRUE(panel.open(name.c_str(), 4, 64, 8));

    DriveInput input(1000, 16);  // more frames than the link holds
    // Indices 1, 5 and 9 become non-MIDI events. The nine MIDI events have offsets 0, 2, 3, 4, 6,
    // 7, 8, 10 and 11, and a capacity of 8 drops the last one.
    for (int32 i = 0; i < 12; ++i)
    {
        if (i % 4 == 1)
            input.addOther();
        else
            input.addMidi(i, uint16(0x90), uint16(60 + i));
    }
    ReWireFramework::setBit(input.record.requestedChannels, 2);
    input.record.transport.songPosition = 15360;
    input.record.transport.playing = 1;
    input.record.transport.tempo = 120000;
    input.record.transport.signatureNumerator = 3;
    input.record.transport.signatureDenominator = 4;
    input.record.transport.carried[2] = 77;
    device.writeDriveInfo(input.record);

    const BridgeControlBlock* block = panel.getControlBlock();
    // 1000 frames were asked for, but a channel holds 64, so the panel is told to render 64.
    EXPECT_EQ(panel.checkedFramesToRender(), 64);
    EXPECT_EQ(block->transport.framesToRender, 64);
    EXPECT_EQ(block->transport.songPosition, 15360);
    EXPECT_EQ(block->transport.playing, 1);
    EXPECT_EQ(block->transport.tempo, 120000u);
    EXPECT_EQ(block->transport.signatureNumerator, 3);
    EXPECT_EQ(block->transport.signatureDenominator, 4);
    EXPECT_EQ(block->transport.carried[2], 77);
    EXPECT_TRUE(ReWireFramework::testBit(block->requestedChannels, 2));
    // 9 MIDI events among 12: the first 8 arrive, the others never.
    ASSERT_EQ(panel.checkedEventCount(), 8);
    const BridgeMidiEvent* events = panel.getEvents();
    std::vector<int32> offsets;
    for (int32 i = 0; i < 8; ++i)
        offsets.push_back(events[i].frameOffset);
    EXPECT_EQ(offsets, (std::vector<int32>{0, 2, 3, 4, 6, 7, 8, 10}));
    EXPECT_EQ(events[1].busIndex, 1);
    EXPECT_EQ(events[1].channel, 2);
    EXPECT_EQ(events[1].status, 0x90);
    // The second event that arrives was added at index 2, since index 1 was skipped, so its data
    // byte is 60 + 2.
    EXPECT_EQ(events[1].data1, 62);
    EXPECT_EQ(events[1].data2, 100);

    // A negative frame count becomes 0. The event count also falls from 8 to 0, so nothing of the
    // previous cycle is left for the panel to read.
    DriveInput negative(-5, 1);
    device.writeDriveInfo(negative.record);
    EXPECT_EQ(panel.checkedFramesToRender(), 0);
    EXPECT_EQ(panel.checkedEventCount(), 0);
}

TEST(BridgeBuffers, CopyOutputsOnlyServedChannelsOfTheLink)
{
    std::string name = uniqueName("copy");
    BridgeBuffers device;
    ASSERT_TRUE(device.create(name.c_str(), 4, 64, 8));
    BridgeBuffers panel;
    ASSERT_TRUE(panel.open(name.c_str(), 4, 64, 8));

    DriveInput input(32, 1);
    device.writeDriveInfo(input.record);
    // Each sample names its channel and frame, for instance 305 for channel 3, frame 5. All 64
    // frames are filled although the cycle has 32, so copying too many would show.
    for (int32 c = 0; c < 4; ++c)
        for (int32 f = 0; f < 64; ++f)
            panel.getChannelBuffer(c)[f] = float(c * 100 + f);
    BridgeControlBlock* block = panel.getControlBlock();
    ReWireFramework::setBit(block->servedChannels, 0);
    ReWireFramework::setBit(block->servedChannels, 1);  // no destination
    ReWireFramework::setBit(block->servedChannels, 200);  // outside the link

    // No sample written above is negative, so -1 marks a place that copyOutputs left alone.
    std::vector<float> out0(64, -1.0f), out3(64, -1.0f);
    std::vector<float> out200(64, -1.0f);
    // Indexed by channel; a null entry means the caller has no buffer for that channel.
    float* destinations[256] = {};
    destinations[0] = out0.data();
    destinations[3] = out3.data();
    destinations[200] = out200.data();
    RwDriveOutputRecord output;
    ReWireFramework::prepareDriveOutput(&output, 0, nullptr);
    device.copyOutputs(destinations, output);

    for (int32 f = 0; f < 32; ++f)
        EXPECT_EQ(out0[size_t(f)], float(f));
    EXPECT_EQ(out0[32], -1.0f);  // only the cycle's frames
    EXPECT_EQ(out3[0], -1.0f);   // not served
    EXPECT_EQ(out200[0], -1.0f);
    EXPECT_TRUE(ReWireFramework::testBit(output.servedChannels, 0));
    // A served channel without a destination is still reported as served; only the copy is left
    // out.
    EXPECT_TRUE(ReWireFramework::testBit(output.servedChannels, 1));
    EXPECT_FALSE(ReWireFramework::testBit(output.servedChannels, 3));
    EXPECT_FALSE(ReWireFramework::testBit(output.servedChannels, 200));

    // Pipelined mode serves what was requested.
    ReWireFramework::setBit(input.record.requestedChannels, 3);
    // The record now requests channel 3 alone. After both calls the served bits match that
    // request, and bit 0 from the earlier cycle is gone.
    device.writeDriveInfo(input.record);
    device.serveRequestedChannels();
    EXPECT_TRUE(ReWireFramework::testBit(block->servedChannels, 3));
    EXPECT_FALSE(ReWireFramework::testBit(block->servedChannels, 0));
}

TEST(BridgeBuffers, HostileControlBlockValuesAreNotTrusted)
{
    std::string name = uniqueName("hostile");
    BridgeBuffers device;
    ASSERT_TRUE(device.create(name.c_str(), 4, 64, 8));
    BridgeControlBlock* block = device.getControlBlock();

    struct
    {
        int32 channels;
        int32 frames;
        // The first four rows are out of range: too many channels, a negative count, one frame too
        // many, and no frames. The last row is smaller than what the panel opened with, which is
        // accepted.
        bool mapped;
    } cases[] = {{999, 64, false}, {-1, 64, false}, {4, 65, false}, {4, 0, false}, {4, 64, true}, {2, 32, true}};
    for (const auto& c : cases)
    {
        block->channelCount = c.channels;
        block->framesPerChannel = c.frames;
        BridgeBuffers panel;
        // Opening succeeds whatever the block says about its layout; mapChannels is what reports
        // whether the values can be used, and no channel buffer is handed out if they cannot.
        ASSERT_TRUE(panel.open(name.c_str(), 4, 64, 8));
        EXPECT_EQ(panel.mapChannels(), c.mapped) << c.channels << " " << c.frames;
        if (!c.mapped)
            EXPECT_EQ(panel.getChannelBuffer(0), nullptr);
        else
            EXPECT_EQ(panel.getMappedChannelCount(), c.channels);
    }

    BridgeBuffers panel;
    block->channelCount = 4;
    block->framesPerChannel = 64;
    ASSERT_TRUE(panel.open(name.c_str(), 4, 64, 8));
    // The panel limits these values when it reads them: a huge count comes back as the capacity of
    // 8, huge frames as 64, and a negative count as 0.
    block->eventCount = 1 << 30;
    block->transport.framesToRender = 1 << 30;
    EXPECT_EQ(panel.checkedEventCount(), 8);
    EXPECT_EQ(panel.checkedFramesToRender(), 64);
    block->eventCount = -7;
    EXPECT_EQ(panel.checkedEventCount(), 0);

    // The device copies by its own count and frames, whatever the block says.
    DriveInput input(64, 1);
    // This has to come before the next two assignments, because it writes the transport, including
    // the frame count, into the block.
    device.writeDriveInfo(input.record);
    block->channelCount = 256;
    block->transport.framesToRender = 1 << 20;
    ReWireFramework::setBit(block->servedChannels, 5);
    float* destinations[256] = {};
    std::vector<float> out(64);
    // Channel 5 has a destination, a served bit and a block claiming 256 channels, so only the
    // device's own count of 4 can keep it out.
    destinations[5] = out.data();
    RwDriveOutputRecord output;
    ReWireFramework::prepareDriveOutput(&output, 0, nullptr);
    device.copyOutputs(destinations, output);
    EXPECT_FALSE(ReWireFramework::testBit(output.servedChannels, 5));
}

TEST(BridgeBuffers, ACycleAcrossAForkedRenderProcess)
{
    std::string name = uniqueName("cycle");
    BridgeBuffers device;
    ASSERT_TRUE(device.create(name.c_str(), 2, 128, 16));

    // Nobody renders: the wait runs out.
    int64 start = getBridgeTicks();
    // signalAndWait posts the start signal first and then waits for the stop signal, so a timeout
    // leaves one start signal pending.
    EXPECT_FALSE(device.getChannel().signalAndWait(50));
    EXPECT_GE(getBridgeTicks() - start, 45);
    // Without this the child would take the old signal and could read the control block before
    // writeDriveInfo has filled it.
    device.getChannel().drainSignals();  // the unanswered start signal

    pid_t child = ::fork();
    if (child == 0)
    {
        BridgeBuffers panel;
        if (!panel.open(name.c_str(), 2, 128, 16))
            ::_exit(1);
        // The child is forked before the drive info is written, so it must wait here; after the
        // signal it reads the frames and events through its own mapping. Its exit codes 1, 2 and 3
        // tell a failed open, a missing signal and wrong cycle data apart.
        if (!panel.getChannel().getStartSignal().wait(int(tw::test::kNoProgress.count())))
            ::_exit(2);
        int32 frames = panel.checkedFramesToRender();
        for (int32 f = 0; f < frames; ++f)
            panel.getChannelBuffer(1)[f] = 0.5f;
        ReWireFramework::setBit(panel.getControlBlock()->servedChannels, 1);
        // Posted last: the device copies as soon as it wakes, so the samples and the served bit
        // must already be in place.
        panel.getChannel().getStopSignal().post();
        ::_exit(frames == 100 && panel.checkedEventCount() == 1 ? 0 : 3);
    }
    DriveInput input(100, 2);
    input.addMidi(5, 0x90, 64);
    ReWireFramework::setBit(input.record.requestedChannels, 1);
    device.writeDriveInfo(input.record);
    ASSERT_TRUE(device.getChannel().signalAndWait(3000));
    std::vector<float> out(128, 0.0f);
    float* destinations[256] = {};
    destinations[1] = out.data();
    RwDriveOutputRecord output;
    ReWireFramework::prepareDriveOutput(&output, 0, nullptr);
    device.copyOutputs(destinations, output);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[99], 0.5f);
    // The cycle had 100 frames, so index 99 is the last one copied and 100 keeps its initial zero.
    EXPECT_EQ(out[100], 0.0f);
    EXPECT_TRUE(ReWireFramework::testBit(output.servedChannels, 1));
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(BridgeBuffers, UnlinkedNamesLeaveBothSidesLinkedAndNothingBehind)
{
    std::string name = uniqueName("unlinked");
    // On Linux, shared memory objects appear as files in /dev/shm, and named semaphores appear
    // there with a sem. prefix, so access shows whether a name exists without opening it.
    auto named = [&name](const char* suffix) { return ::access(("/dev/shm/" + name + suffix).c_str(), F_OK) == 0; };
    BridgeBuffers device;
    ASSERT_TRUE(device.create(name.c_str(), 2, 128, 16));
    BridgeBuffers panel;
    ASSERT_TRUE(panel.open(name.c_str(), 2, 128, 16));
    // The panel can remove the names although it did not create them. Mappings and semaphores that
    // are already open live on without a name.
    panel.unlinkNames();
    for (const char* suffix : {"", "AudioBuffer", "EventBuffer"})
        EXPECT_FALSE(named(suffix)) << suffix;
    for (const char* suffix : {"StartSignal", "StopSignal"})
        EXPECT_NE(::access(("/dev/shm/sem." + name + suffix).c_str(), F_OK), 0) << suffix;
    BridgeBuffers late;
    EXPECT_FALSE(late.open(name.c_str(), 2, 128, 16)) << "nobody else finds the link";

    // The two sides still share the memory and the signals.
    device.getChannelBuffer(1)[3] = 0.75f;
    EXPECT_EQ(panel.getChannelBuffer(1)[3], 0.75f);
    EXPECT_TRUE(device.getChannel().getStartSignal().post());
    EXPECT_TRUE(panel.getChannel().getStartSignal().wait(1000));

    // The device closes without finding its names, and a new link of the
    // same names can be made while the panel still holds the old one.
    device.close();
    ASSERT_TRUE(device.create(name.c_str(), 2, 128, 16));
    // The new link has memory of its own; the panel still sees 0.75 in the old segment.
    EXPECT_EQ(panel.getChannelBuffer(1)[3], 0.75f);
    // The panel closes first, while the new link uses the same names. As an opener it leaves them,
    // and the device's close then removes them.
    panel.close();
    device.close();
    for (const char* suffix : {"", "AudioBuffer", "EventBuffer"})
        EXPECT_FALSE(named(suffix)) << suffix;
}

TEST(BridgeBuffers, SilenceZeroesTheRequestedChannelsOfTheLinkOnly)
{
    std::string name = uniqueName("silence");
    BridgeBuffers device;
    ASSERT_TRUE(device.create(name.c_str(), 2, 128, 16));
    DriveInput input(200, 1);  // more frames than the link holds
    // Three buffers for a link of two channels, each longer than the 200 frames requested, so
    // writes past either limit would be visible.
    std::vector<std::vector<float>> buffers(3, std::vector<float>(256, 1.0f));
    for (int c = 0; c < 3; ++c) {
        input.record.buffers[c] = buffers[size_t(c)].data();
        ReWireFramework::setBit(input.record.requestedChannels, uint16(c));
    }
    // Channels 0 and 2 stay requested. Only channel 0 is also part of the link, so it is the only
    // one to be silenced.
    ReWireFramework::clearBit(input.record.requestedChannels, 1);
    device.silenceOutputs(input.record);
    // The 200 requested frames are cut to the link's 128, so indices 0 to 127 become zero and
    // index 128 keeps its 1.
    EXPECT_EQ(std::count(buffers[0].begin(), buffers[0].end(), 0.0f), 128);
    EXPECT_EQ(buffers[0][128], 1.0f);
    EXPECT_EQ(std::count(buffers[1].begin(), buffers[1].end(), 0.0f), 0) << "not requested";
    EXPECT_EQ(std::count(buffers[2].begin(), buffers[2].end(), 0.0f), 0) << "not a channel of the link";
}

TEST(BridgeBuffers, StaleLinkOfACrashedDeviceIsReplaced)
{
    std::string name = uniqueName("crashed");
    // A device that died leaves all five names behind, a start signal posted.
    int status = inChild([&] {
        auto* leaked = new BridgeBuffers;
        if (!leaked->create(name.c_str(), 2, 64, 8))
            return false;
        leaked->getChannel().getStartSignal().post();
        leaked->getChannel().getStopSignal().post();
        ::_exit(0);  // no destructor runs
        return true;
    });
    ASSERT_EQ(status, 0);
    BridgeBuffers survivor;
    // Opening works without a living creator, which proves the names were left behind. Closing
    // this opener leaves them in place for the create below to replace.
    ASSERT_TRUE(survivor.open(name.c_str(), 2, 64, 8));  // still there
    survivor.close();

    BridgeBuffers device;
    ASSERT_TRUE(device.create(name.c_str(), 2, 64, 8));
    // The old signals each held a count of 1. Polls that find nothing show that create made new
    // semaphores, so the first cycle does not start on a leftover signal.
    EXPECT_FALSE(device.getChannel().getStartSignal().wait(0));
    EXPECT_FALSE(device.getChannel().getStopSignal().wait(0));
}

}  // namespace
