#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/JackRefusals.h"
#include "platform/JackTestClient.h"
#include "platform/JackTestServer.h"
#include "platform/audio/AudioHardware.h"
#include "platform/jack/JackClientLedger.h"
#include "WaitFor.h"

using namespace tw::platform;

namespace {

std::vector<AudioObjectId> deviceList()
{
    uint32 size = 0;
    getAudioHardwarePropertyInfo(kAudioPropertyDevices, &size, nullptr);
    std::vector<AudioObjectId> ids(size / sizeof(AudioObjectId));
    getAudioHardwareProperty(kAudioPropertyDevices, &size, ids.data());
    ids.resize(size / sizeof(AudioObjectId));
    return ids;
}

AudioObjectId findNamed(const std::string& wanted)
{
    for (AudioObjectId id : deviceList()) {
        char name[128] = {};
        uint32 size = sizeof name;
        if (getAudioDeviceProperty(id, 0, AudioDirection::Output, kAudioPropertyName, &size, name) == kAudioOk &&
            wanted == name)
            return id;
    }
    return 0;
}

template <class T>
T value(AudioObjectId device, AudioDirection direction, AudioPropertyCode code)
{
    T result{};
    uint32 size = sizeof result;
    EXPECT_EQ(getAudioDeviceProperty(device, 0, direction, code, &size, &result), kAudioOk);
    return result;
}

struct Process
{
    std::atomic<int> blocks{0};
    std::atomic<bool> steadySampleTimes{true};
    std::atomic<uint32> outputBuffers{0}, inputBuffers{0}, byteSize{0};
};

AudioStatus processBlock(AudioObjectId, const AudioStamp* now, const AudioIoBufferList* input, const AudioStamp*,
                         AudioIoBufferList* output, const AudioStamp*, void* data)
{
    auto& process = *static_cast<Process*>(data);
    const int n = process.blocks.load();
    if (now->sampleTime != double(n) * 256)
        process.steadySampleTimes.store(false);
    process.outputBuffers.store(output ? output->count : 0);
    process.inputBuffers.store(input ? input->count : 0);
    process.byteSize.store(output ? output->buffers[0].byteSize : 0);
    process.blocks.fetch_add(1);
    return kAudioOk;
}

std::atomic<int> aliveChanges{0};
std::atomic<int> listChanges{0};

AudioStatus countAlive(AudioObjectId, uint32, AudioDirection, AudioPropertyCode, void*)
{
    aliveChanges.fetch_add(1);
    return kAudioOk;
}

AudioStatus countList(AudioPropertyCode, void*)
{
    listChanges.fetch_add(1);
    return kAudioOk;
}

// Starts the server, makes it the default and waits until it is a device:
// "" and the device, or why the server cannot run here.
std::string startServerDevice(tw::test::JackTestServer& server, AudioObjectId& device)
{
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    unsetenv("TONEWRIGHT_PLATFORM");
    if (std::string failure = server.start(); !failure.empty())
        return failure;
    server.makeDefault();
    const std::string deviceName = "JACK " + server.name();
    tw::test::waitUntil([&] {
        rescanAudioDevices();
        device = findNamed(deviceName);
        return device != 0 || server.exited();
    });
    if (device == 0 && server.exited())
        return "jackd exited at once: it cannot run on this machine";
    return "";
}

}  // namespace

TEST(JackAudioTest, ServerIsOneDeviceRunByItsProcessCallback)
{
    tw::test::JackTestServer server("tw-test");
    AudioObjectId device = 0;
    if (const std::string why = startServerDevice(server, device); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_NE(device, 0u) << "the running server did not become a device";
    const std::string deviceName = "JACK " + server.name();

    // The server's settings: its rate, and its buffer size, which is the
    // server's for every client and which the server may be asked for in
    // the range JACK knows.
    EXPECT_EQ(value<double>(device, AudioDirection::Output, kAudioPropertyNominalSampleRate), 48000);
    EXPECT_EQ(value<uint32>(device, AudioDirection::Output, kAudioPropertyBufferFrameSize), 256u);
    EXPECT_EQ(value<uint32>(device, AudioDirection::Output, kAudioPropertyBufferFrameSizeShared), 1u);
    const auto range = value<AudioValueRange>(device, AudioDirection::Output, kAudioPropertyBufferFrameSizeRange);
    EXPECT_LE(range.minimum, 32);
    EXPECT_GE(range.maximum, 4096);
    AudioObjectId defaultOutput = 0;
    uint32 size = sizeof defaultOutput;
    getAudioHardwareProperty(kAudioPropertyDefaultOutput, &size, &defaultOutput);
    EXPECT_EQ(defaultOutput, device);

    // One mono stream per port: the dummy driver has two of each kind.
    Process process;
    ASSERT_EQ(addAudioIoProc(device, processBlock, &process), kAudioOk);
    ASSERT_EQ(startAudioIoProc(device, processBlock), kAudioOk);
    EXPECT_TRUE(tw::test::waitUntil([&] { return process.blocks.load() >= 20; }));
    ASSERT_EQ(stopAudioIoProc(device, processBlock), kAudioOk);
    const int blocks = process.blocks.load();
    EXPECT_TRUE(process.steadySampleTimes.load());
    EXPECT_EQ(process.outputBuffers.load(), 2u);
    EXPECT_EQ(process.inputBuffers.load(), 2u);
    EXPECT_EQ(process.byteSize.load(), 256u * 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(process.blocks.load(), blocks) << "a call came after the stop";
    removeAudioIoProc(device, processBlock);

    // The server going away kills the device and takes it off the list.
    addAudioDeviceListener(device, 0, AudioDirection::Output, kAudioPropertyAlive, countAlive, nullptr);
    addAudioHardwareListener(kAudioPropertyDevices, countList, nullptr);
    server.stop();
    EXPECT_TRUE(tw::test::waitUntil([&] { return findNamed(deviceName) == 0; }));
    EXPECT_TRUE(tw::test::waitUntil([] { return aliveChanges.load() >= 1 && listChanges.load() >= 1; }));
    removeAudioHardwareListener(kAudioPropertyDevices, countList, nullptr);
}

// A server that answers and refuses our client gives no device, and the
// layer says which server refused which client, with the status; once the
// server takes the client there is a device and nothing to say, and a
// server that is not there answers nothing.
TEST(JackAudioTest, AServerThatRefusesTheClientIsToldApartFromNoServer)
{
    tw::test::JackTestServer server("tw-refusing");
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    unsetenv("TONEWRIGHT_PLATFORM");
    if (std::string why = server.start(); !why.empty())
        GTEST_SKIP() << why;
    server.makeDefault();
    const std::string deviceName = "JACK " + server.name();
    {
        tw::test::JackOpenRefusal refusal(audioClientName(), 1 << 20);
        ASSERT_TRUE(tw::test::waitUntil([&] {
            rescanAudioDevices();
            return refusal.refused() > 0 || server.exited();
        }));
        if (server.exited())
            GTEST_SKIP() << "jackd exited at once: it cannot run on this machine";
        EXPECT_EQ(findNamed(deviceName), 0u);
        EXPECT_EQ(audioServerRefusal(), "the JACK server \"" + server.name() + "\" refused the client \"" +
                                            audioClientName() + "\" (status 0x21)");
    }
    ASSERT_TRUE(tw::test::waitUntil([&] {
        rescanAudioDevices();
        return findNamed(deviceName) != 0;
    }));
    EXPECT_EQ(audioServerRefusal(), "");
    server.stop();
    ASSERT_TRUE(tw::test::waitUntil([&] {
        rescanAudioDevices();
        return findNamed(deviceName) == 0;
    }));
    rescanAudioDevices();
    EXPECT_EQ(audioServerRefusal(), "");
}

// A shutdown callback does not make a server gone (PipeWire's libjack calls
// one when a request failed, and another client of the process may be the
// one told): a running device is judged by its cycles for a second, however
// often the list is looked at meanwhile, and plays on.
TEST(JackAudioTest, ARunningDeviceSuspectedOfLosingItsServerIsJudgedByItsCyclesNotByHowOftenTheListIsLookedAt)
{
    tw::test::JackTestServer server("tw-suspect");
    AudioObjectId device = 0;
    if (const std::string why = startServerDevice(server, device); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_NE(device, 0u);
    const std::string deviceName = "JACK " + server.name();
    Process process;
    ASSERT_EQ(addAudioIoProc(device, processBlock, &process), kAudioOk);
    ASSERT_EQ(startAudioIoProc(device, processBlock), kAudioOk);
    ASSERT_TRUE(tw::test::waitUntil([&] { return process.blocks.load() >= 5; }));

    // Another client of the process hears of a loss, as from its own
    // shutdown callback, and the list is looked at again and again at once.
    int32 slot = -1;
    jack_client_t* other = JackClientLedger::open("tw-other", slot);
    ASSERT_NE(other, nullptr);
    JackClientLedger::suspect(slot);
    for (int look = 0; look < 5; ++look)
        rescanAudioDevices();
    EXPECT_EQ(findNamed(deviceName), device) << "judged gone before it could cycle";
    EXPECT_EQ(value<uint32>(device, AudioDirection::Output, kAudioPropertyAlive), 1u);
    JackClientLedger::acquit(slot);

    // Its cycles acquit it: the loss is over, and the device plays on.
    EXPECT_TRUE(tw::test::waitUntil([&] {
        rescanAudioDevices();
        return !JackClientLedger::lossHeard();
    }));
    const int blocks = process.blocks.load();
    EXPECT_TRUE(tw::test::waitUntil([&] { return process.blocks.load() >= blocks + 20; }));
    EXPECT_EQ(findNamed(deviceName), device);
    ASSERT_EQ(stopAudioIoProc(device, processBlock), kAudioOk);
    removeAudioIoProc(device, processBlock);
    jack_client_close(other);
    JackClientLedger::leave(slot, JackClientLedger::Fate::Closed);
    server.stop();
    EXPECT_TRUE(tw::test::waitUntil([&] {
        rescanAudioDevices();
        return findNamed(deviceName) == 0;
    }));
}

namespace {

// Counts the blocks of the size looked for.
struct SizeWatch
{
    std::atomic<uint32> lookedFor{0};
    std::atomic<int> seen{0};
};

AudioStatus watchSizes(AudioObjectId, const AudioStamp*, const AudioIoBufferList*, const AudioStamp*,
                       AudioIoBufferList* output, const AudioStamp*, void* data)
{
    auto& watch = *static_cast<SizeWatch*>(data);
    if (output && output->count > 0 && output->buffers[0].byteSize == watch.lookedFor.load() * 4)
        watch.seen.fetch_add(1);
    return kAudioOk;
}

std::atomic<int> sizeChanges{0};

AudioStatus countSizeChanges(AudioObjectId, uint32, AudioDirection, AudioPropertyCode, void*)
{
    sizeChanges.fetch_add(1);
    return kAudioOk;
}

}  // namespace

// The buffer size is the server's: asking the device for one asks the
// server, whose every client then runs it. A size another client asks for
// while the I/O runs reaches the I/O procedures as they run, in blocks of
// the new size, without a stop and a start: the device waits for nothing in
// the server's buffer-size call, which jackd makes while it holds every
// client's cycles.
TEST(JackAudioTest, TheBufferSizeIsTheServersAndTheIoFollowsItsChanges)
{
    tw::test::JackTestServer server("tw-test-size");
    AudioObjectId device = 0;
    if (const std::string why = startServerDevice(server, device); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_NE(device, 0u) << "the running server did not become a device";
    jack_client_t* other = server.openClient("tw-other");
    ASSERT_NE(other, nullptr);

    const uint32 asked = 512;
    ASSERT_EQ(setAudioDeviceProperty(device, 0, AudioDirection::Output, kAudioPropertyBufferFrameSize, sizeof asked,
                                     &asked),
              kAudioOk);
    EXPECT_EQ(jack_get_buffer_size(other), asked) << "the server does not run the size asked for";
    EXPECT_EQ(value<uint32>(device, AudioDirection::Output, kAudioPropertyBufferFrameSize), asked);

    SizeWatch watch;
    watch.lookedFor.store(1024);
    ASSERT_EQ(addAudioIoProc(device, watchSizes, &watch), kAudioOk);
    ASSERT_EQ(startAudioIoProc(device, watchSizes), kAudioOk);
    addAudioDeviceListener(device, 0, AudioDirection::Output, kAudioPropertyBufferFrameSize, countSizeChanges, nullptr);
    const int heardBefore = sizeChanges.load();
    EXPECT_EQ(jack_set_buffer_size(other, 1024), 0);
    ASSERT_TRUE(tw::test::waitUntil([&] { return sizeChanges.load() > heardBefore; })) << "no one heard of the size";
    EXPECT_EQ(value<uint32>(device, AudioDirection::Output, kAudioPropertyBufferFrameSize), 1024u);
    EXPECT_TRUE(tw::test::waitUntil([&] { return watch.seen.load() >= 5; }))
        << "the running I/O did not get the blocks of the new size";
    removeAudioDeviceListener(device, 0, AudioDirection::Output, kAudioPropertyBufferFrameSize, countSizeChanges,
                              nullptr);
    removeAudioIoProc(device, watchSizes);

    // The hardware layer lets go of its client while the server lives.
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    rescanAudioDevices();
    EXPECT_TRUE(tw::test::JackTestServer::waitUntilNoPorts(other, "^ToneWright"));
    jack_client_close(other);
}

namespace {

int noProcess(jack_nframes_t, void*)
{
    return 0;
}

// The other side of the player's ports, as a patchbay shows them: one of
// this test's clients.
struct PortView
{
    jack_client_t* client;

    // The full name of the player's port of that short name, "" when it has
    // none.
    std::string ours(const char* shortName) const
    {
        const std::string pattern = std::string("^ToneWright[^:]*:") + shortName + "$";
        const char** ports = jack_get_ports(client, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, 0);
        const std::string name = ports && ports[0] ? ports[0] : "";
        if (ports)
            jack_free(ports);
        return name;
    }
    int ourPorts() const
    {
        const char** ports = jack_get_ports(client, "^ToneWright[^:]*:", nullptr, 0);
        int count = 0;
        for (; ports && ports[count]; ++count) {
        }
        if (ports)
            jack_free(ports);
        return count;
    }
    bool joined(const char* port, const char* shortName) const
    {
        const std::string mine = ours(shortName);
        jack_port_t* other = jack_port_by_name(client, port);
        return !mine.empty() && other && jack_port_connected_to(other, mine.c_str());
    }
};

}  // namespace

// The device's client has ports only while it is in the graph: listed and
// never started, or stopped long enough to leave the graph, it offers none a
// patchbay could show. Each start joins its ports to the server's physical
// ports in order, also to those that register after it (a bridge to another
// card; PipeWire's sink, whose ports come with the session manager), each
// once: a connection the user removed stays removed while the port stays.
// Started again after it left the graph (the driver chosen again by hand),
// it has its connections back and the physical ones made again.
TEST(JackAudioTest, ItsPortsLiveInTheGraphAndJoinThePhysicalPortsAsTheyComeAtEachStart)
{
    tw::test::JackTestServer server("tw-test-ports");
    server.driverArguments = {"-P", "0"};  // no playback ports of its own
    AudioObjectId device = 0;
    if (const std::string why = startServerDevice(server, device); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_NE(device, 0u) << "the running server did not become a device";
    tw::test::JackTestClient bridge;
    ASSERT_TRUE(bridge.open(server, "tw-bridge"));
    jack_port_t* listen = jack_port_register(bridge.client, "listen", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    ASSERT_NE(listen, nullptr);
    ASSERT_TRUE(bridge.start(noProcess, nullptr));
    const PortView view{bridge.client};
    EXPECT_EQ(view.ourPorts(), 0) << "a device that never started has ports on the server";

    Process process;
    ASSERT_EQ(addAudioIoProc(device, processBlock, &process), kAudioOk);
    ASSERT_EQ(startAudioIoProc(device, processBlock), kAudioOk);
    ASSERT_TRUE(tw::test::waitUntil([&] { return process.blocks.load() >= 5; }));
    EXPECT_EQ(process.outputBuffers.load(), 2u) << "no physical outputs: two of ours";
    EXPECT_TRUE(tw::test::waitUntil(
        [&] { return view.joined("system:capture_1", "in_1") && view.joined("system:capture_2", "in_2"); }));

    // The bridge's playback ports come one by one after the start.
    const auto physicalPlayback = [&](const char* name) {
        return jack_port_register(bridge.client, name, JACK_DEFAULT_AUDIO_TYPE,
                                  JackPortIsInput | JackPortIsPhysical | JackPortIsTerminal, 0);
    };
    ASSERT_NE(physicalPlayback("playback_1"), nullptr);
    EXPECT_TRUE(tw::test::waitUntil([&] { return view.joined("tw-bridge:playback_1", "out_1"); },
                                    std::chrono::seconds(20)))
        << "a physical port that came after the start was not joined";
    // The user removes that connection and patches out_2 to another client.
    jack_disconnect(bridge.client, view.ours("out_1").c_str(), "tw-bridge:playback_1");
    EXPECT_EQ(jack_connect(bridge.client, view.ours("out_2").c_str(), "tw-bridge:listen"), 0);
    ASSERT_NE(physicalPlayback("playback_2"), nullptr);
    EXPECT_TRUE(tw::test::waitUntil([&] { return view.joined("tw-bridge:playback_2", "out_2"); },
                                    std::chrono::seconds(20)))
        << "the second physical port was not joined";
    EXPECT_FALSE(view.joined("tw-bridge:playback_1", "out_1")) << "a connection the user removed came back";

    // Stopped for longer than a driver reset: it leaves the graph, and its
    // ports go.
    ASSERT_EQ(stopAudioIoProc(device, processBlock), kAudioOk);
    EXPECT_TRUE(tw::test::JackTestServer::waitUntilNoPorts(bridge.client, "^ToneWright"))
        << "the ports stayed after the device left the graph";
    ASSERT_EQ(startAudioIoProc(device, processBlock), kAudioOk);
    EXPECT_TRUE(tw::test::waitUntil([&] {
        return view.joined("tw-bridge:playback_1", "out_1") && view.joined("tw-bridge:playback_2", "out_2") &&
               view.joined("tw-bridge:listen", "out_2") && view.joined("system:capture_1", "in_1");
    }, std::chrono::seconds(20))) << "started again, its ports were not joined as before and to the physical ports";
    removeAudioIoProc(device, processBlock);

    // The hardware layer lets go of its client while the server lives.
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    rescanAudioDevices();
    EXPECT_TRUE(tw::test::JackTestServer::waitUntilNoPorts(bridge.client, "^ToneWright"));
}
