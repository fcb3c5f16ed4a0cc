/*
 * Checks a device that merges all system MIDI inputs into one output, and with it the MIDI port
 * setup and the plain MIDI device. Directions are seen from the studio: an input of the computer
 * is an output port of the interface device. Events travel from there through the merged device to
 * an application input, which logs their notes. Connections are made when devices open and dropped
 * when they close, while exclusions live in the default pool and so outlast a device.
 */
#include "devices/PMergedMidiInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "core/CmString.h"
#include "core/FDependencies.h"
#include "core/FMessenger.h"
#include "devices/PMidiDevice.h"
#include "devices/PMidiEvent.h"
#include "devices/PMidiInput.h"
#include "devices/PMidiOutput.h"
#include "devices/PMidiPortSetupDevice.h"
#include "devices/PPortID.h"
#include "devices/PPortRegistry.h"
#include "devices/StudioTestKit.h"
#include "gui/views/UAlert.h"

using studiotest::StudioFixture;
using studiotest::TestDevice;

namespace {

// Keeps the status and first data byte of every event it is handed.
class EventLog : public IMidiEventReceiver
{
public:
    virtual ~EventLog() = default;
    // Stores only the first data byte, so tests compare plain note numbers. The event itself is
    // not kept.
    void onMidiEvent(int32, PMidiEvent* event) override { notes.push_back(event->getData1()); }
    std::vector<int> notes;
};

// Port changes reach their listeners deferred. Tests call this after adding or removing ports,
// before they look at the connections.
void deliverChanges()
{
    FDependencies::instance()->deliverDeferredChanges(nullptr);
}

// StudioFixture supplies the studio and the add helper. The set-up builds one interface with two
// system ports, the merged device and a listening application input.
class PMergedMidiInputTest : public ::testing::Test, public StudioFixture
{
protected:
    void SetUp() override
    {
        // Exclusions are kept in the pool under the device's name, so a list left by another test
        // would change what gets merged. TearDown clears the group again for the same reason.
        FDefaultPool::instance()->removeGroup(PMergedMidiInput::kName, 0);
        source = add("Interface", PStudio::kFixedDevice);
        ASSERT_NE(source, nullptr);
        portA = addSystemInput("Port A");
        portB = addSystemInput("Port B");
        // A port of another subtype is never merged.
        source->addOutput(new PMidiOutput(source, "Virtual", "virtual"), true);
        // Nothing is merged yet: a test has to open the devices first, which lets it prepare
        // stored settings before that.
        merged = new PMergedMidiInput;
        ASSERT_TRUE(studio->addDevice(merged, PStudio::kFixedDevice | 0x002));
        // The port has no device and passes its events to the log. It belongs to the fixture,
        // unlike the ports given to a device.
        appInput = new PMidiInput(nullptr, "App", "midi", &log, 0);
        appInput->connect(merged->getOutput(0));
    }
    void TearDown() override
    {
        // Takes the port off the merged output before releasing it, so that no connection to it
        // remains.
        appInput->disconnectAll();
        appInput->release();
        // Messages still waiting for the studio must go before the studio does.
        FMessenger::instance()->removePending(static_cast<CmObject*>(studio));
        FDefaultPool::instance()->removeGroup(PMergedMidiInput::kName, 0);
    }

    // A system MIDI input of the computer: an output port of the interface.
    PMidiOutput* addSystemInput(const char* name)
    {
        // The subtype "system" is what qualifies the port for merging. The "Virtual" port of the
        // set-up differs in just that.
        auto* port = new PMidiOutput(source, name, "system");
        source->addOutput(port, true);
        return port;
    }

    void play(PPort* port, int note)
    {
        auto* event = new PMidiEvent(0x90, note, 100);
        port->sendEvent(event);
        // The test's reference ends right after sending, which is why the log copies the note
        // instead of keeping the pointer.
        event->release();
    }

    static PPortID idOf(PPort* port)
    {
        PPortID id;
        port->getPortID(id);
        return id;
    }

    // Only appInput is released by the fixture. The other objects are handed to the studio or to
    // the interface device.
    TestDevice* source = nullptr;
    PMidiOutput* portA = nullptr;
    PMidiOutput* portB = nullptr;
    PMergedMidiInput* merged = nullptr;
    PMidiInput* appInput = nullptr;
    EventLog log;
};

TEST_F(PMergedMidiInputTest, IsAFixedMidiDeviceWithTwoMergedPorts)
{
    EXPECT_STREQ(merged->FNode::getName().text(), "All MIDI Inputs");
    EXPECT_STREQ(merged->getTypeNameString().text(), "All MIDI Inputs");
    EXPECT_STREQ(merged->getDeviceKind(), "MIDI");
    ASSERT_NE(merged->getInput(0), nullptr);
    ASSERT_NE(merged->getOutput(0), nullptr);
    EXPECT_STREQ(merged->getInput(0)->getSubtypeName(), "merged");
    EXPECT_STREQ(merged->getOutput(0)->getSubtypeName(), "merged");
    EXPECT_TRUE(merged->getOutput(0)->hasFlag(PPort::kRegistered));
    EXPECT_FALSE(merged->getInput(0)->hasFlag(PPort::kRegistered));
    IDeviceList2* list = studio;
    // The answer 2 is the refusal for a device that was added as fixed.
    EXPECT_EQ(list->removeDevice(static_cast<IDevice2*>(merged)), 2) << "a fixed device";
}

TEST_F(PMergedMidiInputTest, MergesEverySystemInputAndForwardsItsEvents)
{
    studio->openDevices();
    PPort* input = merged->getInput(0);
    EXPECT_TRUE(input->isConnectedTo(portA));
    EXPECT_TRUE(input->isConnectedTo(portB));
    // The interface has three outputs, but "Virtual" is left out.
    EXPECT_EQ(input->getConnectionCount(), 2) << "only system MIDI inputs";
    play(portA, 60);
    play(portB, 61);
    EXPECT_EQ(log.notes, (std::vector<int>{60, 61}));
    // Closing drops the merged connections, so note 62 finds no way to the log, although the
    // application input is still connected to the merged output.
    studio->closeDevices();
    EXPECT_EQ(input->getConnectionCount(), 0);
    play(portA, 62);
    EXPECT_EQ(log.notes.size(), 2u) << "closed: nothing merged";
}

TEST_F(PMergedMidiInputTest, ExcludingStoresTheIdAtOnceAndSurvivesARestart)
{
    studio->openDevices();
    // Takes effect on the open device at once: the port is disconnected and its id stored without
    // waiting for deferred changes or for closing.
    merged->setExcluded(portA, true);
    EXPECT_TRUE(merged->isExcluded(portA));
    EXPECT_FALSE(merged->getInput(0)->isConnectedTo(portA));
    play(portA, 60);
    play(portB, 61);
    EXPECT_EQ(log.notes, (std::vector<int>{61}));

    auto* stored = static_cast<FAttributes*>(
        FDefaultPool::instance()->getObject("All MIDI Inputs", "Excluded", "FAttributes", 0));
    ASSERT_NE(stored, nullptr);
    FString first;
    ASSERT_TRUE(stored->nextString("PortIDs", first));
    EXPECT_STREQ(first.text(), idOf(portA).text());
    // nextString has moved the reading position past the first entry. The next device reads this
    // same object, so the position has to go back to the start.
    stored->resetList("PortIDs");

    // A new device of the same name (the next run) reads the list back.
    studio->closeDevices();
    // This device is not added to the studio, so the test opens, closes and releases it itself.
    auto* next = new PMergedMidiInput;
    next->open();
    EXPECT_TRUE(next->isExcluded(portA));
    EXPECT_FALSE(next->getInput(0)->isConnectedTo(portA));
    EXPECT_TRUE(next->getInput(0)->isConnectedTo(portB));
    next->close();
    next->release();

    studio->openDevices();
    // Lifting the exclusion also works at once: the port is connected again and the list of
    // exclusions is empty.
    merged->setExcluded(portA, false);
    EXPECT_TRUE(merged->getInput(0)->isConnectedTo(portA));
    EXPECT_EQ(merged->getExcluded().getCount(), 0);
}

TEST_F(PMergedMidiInputTest, SkipsBadStoredEntries)
{
    auto* stored = new FAttributes;
    stored->appendString("PortIDs", "", true);
    stored->appendString("PortIDs", idOf(portB).text(), true);
    stored->appendString("PortIDs", idOf(portB).text(), true);
    stored->appendString("PortIDs", "garbage", true);
    // The list has to be in the pool before the devices open, since that is when it is read.
    FDefaultPool::instance()->setObject("All MIDI Inputs", "Excluded", stored, 0);
    studio->openDevices();
    // Four entries leave two: the id of port B once, and "garbage", which is kept although it
    // matches no port.
    EXPECT_EQ(merged->getExcluded().getCount(), 2) << "the empty and the repeated entry are dropped";
    EXPECT_TRUE(merged->isExcluded(portB));
    EXPECT_TRUE(merged->getInput(0)->isConnectedTo(portA));
    EXPECT_FALSE(merged->getInput(0)->isConnectedTo(portB));

    // A value of another class is no list at all.
    FDefaultPool::instance()->setObject("All MIDI Inputs", "Excluded", new CmString("PortIDs"), 0);
    // A value replaced in the pool is not noticed while the device is open. Closing and opening
    // makes it read again.
    merged->close();
    merged->open();
    EXPECT_FALSE(merged->isExcluded(portB));
    // With no usable list nothing is excluded, so port B is merged again.
    EXPECT_TRUE(merged->getInput(0)->isConnectedTo(portB));
}

TEST_F(PMergedMidiInputTest, FollowsPortsThatComeAndGo)
{
    studio->openDevices();
    PMidiOutput* late = addSystemInput("Port C");
    PMidiOutput* skipped = addSystemInput("Port D");
    // Excluded before the deferred change is delivered, so the delivery must connect "Port C" but
    // pass over "Port D".
    merged->setExcluded(skipped, true);
    deliverChanges();
    PPort* input = merged->getInput(0);
    EXPECT_TRUE(input->isConnectedTo(late));
    EXPECT_FALSE(input->isConnectedTo(skipped));
    play(late, 70);
    EXPECT_EQ(log.notes, (std::vector<int>{70}));

    ASSERT_TRUE(source->removeOutput(late));
    deliverChanges();
    // Ports A and B remain. The removed port has lost its connection, and "Port D" never had one.
    EXPECT_EQ(input->getConnectionCount(), 2);
    EXPECT_FALSE(input->isConnectedTo(late));
}

// ---- MIDI Port Setup -------------------------------------------------------------

TEST_F(PMergedMidiInputTest, PortSetupResetsNamesAndVisibilityWhenConfirmed)
{
    auto* setup = new PMidiPortSetupDevice;
    ASSERT_TRUE(studio->addDevice(setup, PStudio::kFixedDevice));
    // Two different names: the node's own name is "MidiPort", while the device's getName gives the
    // title for display.
    EXPECT_STREQ(setup->FNode::getName().text(), "MidiPort");
    EXPECT_STREQ(setup->getName().text(), "MIDI Port Setup");
    EXPECT_EQ(setup->createView(1), nullptr) << "only kind 100 has a view";
    portA->setUserName("Keys");
    portB->setVisible(false);

    // The default answer is shared by all alerts, so it is saved here and put back before the last
    // checks.
    const int32 answer = UAlert::getDefaultAnswer();
    UAlert::setDefaultAnswer(2);
    // Reopening brings up the question. Answer 2 cancels and must leave names and visibility
    // alone, and answer 1 below carries out the reset.
    setup->reopen();
    EXPECT_STREQ(portA->getUserName().text(), "Keys") << "cancelled";
    EXPECT_FALSE(portB->isVisible());
    EXPECT_STREQ(UAlert::getLastMessage(), "This will reset all port names and make all ports visible!");

    UAlert::setDefaultAnswer(1);
    setup->reopen();
    UAlert::setDefaultAnswer(answer);
    EXPECT_STREQ(portA->getUserName().text(), "");
    EXPECT_TRUE(portB->isVisible());
}

// ---- MIDI Device ----------------------------------------------------------------

TEST_F(PMergedMidiInputTest, MidiDeviceConnectsToItsRememberedPorts)
{
    // A synth's MIDI output is an input port of the interface.
    auto* synthOut = new PMidiInput(source, "Synth", "system", nullptr, 0);
    source->addInput(synthOut, true);

    auto* device = new PMidiDevice;
    // Neither port is connected by the test. The links have to come from the remembered names.
    device->addInput(new PMidiInput(device, "In", "midi", nullptr, 0), false);
    device->addOutput(new PMidiOutput(device, "Out", "midi"), false);
    ASSERT_TRUE(studio->addDevice(device, 0));
    EXPECT_STREQ(device->FNode::getName().text(), "MIDI Device");

    const char* group = device->FNode::getName().text();
    // Settings are filed under the device's name. The local reference is released right after the
    // setting is made.
    auto remember = [group](const char* key, const char* text) {
        auto* value = new CmString(text);
        PStudio::setSetting(group, key, value);
        value->release();
    };
    // Each direction is remembered as a device name plus a port name. "Port B" is an output of the
    // interface, so it feeds this device's input, and "Synth" takes its output.
    remember("InputDevice", "Interface");
    remember("InputPort", "Port B");
    remember("OutputDevice", "Interface");
    remember("OutputPort", "Synth");
    studio->openDevices();
    EXPECT_TRUE(device->getInput(0)->isConnectedTo(portB));
    EXPECT_TRUE(device->getOutput(0)->isConnectedTo(synthOut));

    // Covers two ways to end up unconnected: the input is set to "Not Connected" explicitly, while
    // the output names a port that the interface does not have.
    remember("InputDevice", "Not Connected");
    remember("InputPort", "Not Connected");
    remember("OutputPort", "Missing");
    // Reopening reads the settings anew and must also drop the connections made before.
    device->reopen();
    EXPECT_EQ(device->getInput(0)->getConnectionCount(), 0);
    EXPECT_EQ(device->getOutput(0)->getConnectionCount(), 0);
    studio->closeDevices();
    // The fixture clears only the merged device's group, so this test removes its own settings.
    FDefaultPool::instance()->removeGroup(group, 0);
}

}  // namespace
