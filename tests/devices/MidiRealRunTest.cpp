// The MIDI interface device against a real JACK server on its dummy driver:
// a second JACK client sends notes, controllers, pitch bend, clock and a
// system-exclusive message in two pieces at known frames; they must reach
// the application's PMidiInput, found through the port registry, in order,
// unchanged and stamped with their frames' host times. A client joining or
// leaving gains or loses its socket, and a keyboard unplugged and plugged in
// again is heard again. Skips when jackd cannot run here.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/FDependencies.h"
#include "core/FMessenger.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "devices/POSXMidi.h"
#include "devices/PSysexEvent.h"
#include "devices/MidiTestKit.h"
#include "devices/StudioTestKit.h"
#include "platform/EnvironmentScope.h"
#include "platform/JackMidiSender.h"
#include "platform/JackTestServer.h"
#include "platform/WindowTestSupport.h"
#include "platform/system/HostTime.h"
#include "WaitFor.h"

using namespace tw::platform;

namespace {

using miditest::findMidiSource;

using tw::test::JackMidiMessage;
using tw::test::JackMidiSender;

const std::vector<JackMidiMessage> kMessages = {
    {10, {0x90, 0x3C, 0x64}}, {20, {0xB0, 0x07, 0x50}},       {30, {0xE0, 0x00, 0x40}},
    {40, {0xF8}},             {50, {0xF0, 0x7E, 0x7F, 0x09}}, {100, {0x01, 0xF7}},
    {120, {0x80, 0x3C, 0x00}},
};
// What the application hears: the sysex pieces arrive as one message.
const std::vector<std::vector<uint8>> kHeard = {
    {0x90, 0x3C, 0x64}, {0xB0, 0x07, 0x50}, {0xE0, 0x00, 0x40}, {0xF8},
    {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, {0x80, 0x3C, 0x00},
};
// The frame each heard message takes its time from (a sysex: its first piece).
const std::vector<size_t> kHeardFrom = {0, 1, 2, 3, 4, 6};

// Bytes and time of every event the application's input hears.
class Receiver : public IMidiEventReceiver
{
public:
    virtual ~Receiver() = default;
    void onMidiEvent(int32, PMidiEvent* event) override
    {
        std::vector<uint8> bytes;
        if (auto* sysex = dynamic_cast<PSysexEvent*>(event)) {
            bytes.assign(sysex->getData(), sysex->getData() + sysex->getSize());
        } else {
            static const int kLengths[16] = {0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 2, 2, 3, 0};
            const int status = event->getRawStatus();
            int length = kLengths[status >> 4];
            if (status >= 0xF0)
                length = status == 0xF2 ? 3 : (status == 0xF1 || status == 0xF3) ? 2 : 1;
            const uint8 all[3] = {uint8(status), uint8(event->getData1()), uint8(event->getData2())};
            bytes.assign(all, all + length);
        }
        std::lock_guard<std::mutex> held(lock);
        heard.push_back({bytes, event->getTime()});
    }
    size_t count()
    {
        std::lock_guard<std::mutex> held(lock);
        return heard.size();
    }
    std::mutex lock;
    std::vector<std::pair<std::vector<uint8>, double>> heard;
};

class MidiRealRunTest : public test::HeadlessWindowTest, public studiotest::StudioFixture
{
protected:
    // A JACK server of the test's own, which the MIDI layer takes for the
    // default one; not empty: why it cannot run here.
    std::string startServer()
    {
        if (std::string why = server.start(); !why.empty())
            return why;
        server.makeDefault();
        environment.set("TONEWRIGHT_PLATFORM", nullptr);
        return {};
    }
    template <class Condition>
    bool pumpUntil(Condition condition)
    {
        return tw::test::waitUntil([&] {
            pump();
            FDependencies::instance()->deliverDeferredChanges(nullptr);
            return condition();
        });
    }

    tw::test::JackTestServer server{"tw-bind-test"};
    EnvironmentScope environment;
};

TEST_F(MidiRealRunTest, JackMessagesReachTheApplicationsInputWithTheirFramesTimes)
{
    if (const std::string why = startServer(); !why.empty())
        GTEST_SKIP() << why;

    JackMidiSender sender(kMessages);
    ASSERT_TRUE(sender.open(server, "tw-sender"));

    POSXMidi::getLister().rescan();
    auto* midi = new POSXMidi;
    ASSERT_TRUE(studio->addDevice(midi, PStudio::kFixedDevice | 0x002));
    studio->openDevices();
    ASSERT_TRUE(midi->isOpen());
    PPort* source = findMidiSource("tw-sender:out");
    ASSERT_NE(source, nullptr);

    Receiver receiver;
    auto* input = new PMidiInput(nullptr, "App", "midi", &receiver, 0);
    ASSERT_TRUE(input->connect(source));
    EXPECT_TRUE(static_cast<POSXMidiInSocket*>(source)->isDriverOpen());
    EXPECT_EQ(jack_port_connected(sender.out), 1);

    // JACK's clock against host time.
    const int64 offset = int64(currentHostTime()) - int64(jack_get_time()) * 1000;
    sender.armed.store(true);
    tw::test::waitUntil([&] { return receiver.count() >= kHeard.size(); });
    ASSERT_TRUE(sender.sent.load());
    {
        std::lock_guard<std::mutex> held(receiver.lock);
        ASSERT_EQ(receiver.heard.size(), kHeard.size());
        for (size_t i = 0; i < kHeard.size(); ++i) {
            EXPECT_EQ(receiver.heard[i].first, kHeard[i]) << "message " << i;
            const double expected = double(int64(sender.expectedUsecs[kHeardFrom[i]]) * 1000 + offset) / 1e9;
            EXPECT_NEAR(receiver.heard[i].second, expected, 0.1) << "message " << i;
        }
        // Frames 10 and 120 lie as far apart as JACK's clock says.
        EXPECT_NEAR(receiver.heard[5].second - receiver.heard[0].second,
                    double(sender.expectedUsecs[6] - sender.expectedUsecs[0]) / 1e6, 0.002);
    }
    EXPECT_EQ(static_cast<POSXMidiInSocket*>(source)->getErrors().total(), 0u);

    // A client joining gains a socket, leaving loses it.
    const int32 before = midi->countOutputs();
    JackMidiSender joiner;
    ASSERT_TRUE(joiner.open(server, "tw-joiner"));
    EXPECT_TRUE(pumpUntil([&] { return findMidiSource("tw-joiner:out") != nullptr; }));
    EXPECT_EQ(midi->countOutputs(), before + 1);
    joiner.close();
    EXPECT_TRUE(pumpUntil([&] { return findMidiSource("tw-joiner:out") == nullptr; }));
    EXPECT_EQ(midi->countOutputs(), before);
    EXPECT_EQ(findMidiSource("tw-sender:out"), source) << "the other sockets stay";

    input->disconnectAll();
    input->release();
    studio->closeDevices();
    EXPECT_EQ(jack_port_connected(sender.out), 0);
    sender.close();
    FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
}

TEST_F(MidiRealRunTest, AKeyboardPluggedInAgainIsHeardAgainOnceItsClientRuns)
{
    if (const std::string why = startServer(); !why.empty())
        GTEST_SKIP() << why;

    const std::vector<JackMidiMessage> note = {{0, {0x90, 0x3C, 0x64}}};
    auto keys = std::make_unique<JackMidiSender>(note);
    ASSERT_TRUE(keys->open(server, "tw-keys"));
    POSXMidi::getLister().rescan();
    auto* midi = new POSXMidi;
    ASSERT_TRUE(studio->addDevice(midi, PStudio::kFixedDevice | 0x002));
    studio->openDevices();
    PPort* source = findMidiSource("tw-keys:out");
    ASSERT_NE(source, nullptr);
    Receiver receiver;
    auto* input = new PMidiInput(nullptr, "App", "midi", &receiver, 0);
    ASSERT_TRUE(input->connect(source));
    // A cycle JACK skips on a busy machine loses a note: sent until heard.
    const auto sendUntilHeard = [&] {
        const size_t before = receiver.count();
        return tw::test::waitUntil([&] {
            keys->armed.store(true);
            return tw::test::waitUntil([&] { return receiver.count() > before; }, std::chrono::milliseconds(200));
        });
    };
    ASSERT_TRUE(sendUntilHeard());

    // Unplugged: the input waits for the keyboard.
    keys->close();
    ASSERT_TRUE(pumpUntil([&] { return findMidiSource("tw-keys:out") == nullptr; }));
    EXPECT_EQ(input->getConnectionCount(), 0);

    // Plugged in again: its program makes its port, which the server lists
    // at once, and the input is joined to it before the program's client
    // runs (jackd refuses a connection to the port of a client that does
    // not run yet); then the client runs.
    keys = std::make_unique<JackMidiSender>(note);
    ASSERT_TRUE(keys->prepare(server, "tw-keys"));
    ASSERT_TRUE(pumpUntil([&] { return input->getConnectionCount() == 1; }));
    ASSERT_TRUE(keys->start());
    EXPECT_TRUE(pumpUntil([&] { return jack_port_connected(keys->out) > 0; }))
        << "the input was not joined to the keyboard again";
    EXPECT_TRUE(sendUntilHeard());

    input->disconnectAll();
    input->release();
    studio->closeDevices();
    keys->close();
    FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
}

}  // namespace
