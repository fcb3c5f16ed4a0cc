/*
 * Runs a MIDI interface device inside a studio and checks how it mirrors its sockets as nodes.
 * Adding a socket creates a port node with 16 channel nodes below it, findPortNode looks them up
 * by socket and channel, and removing the socket takes the node away. Opening the device moves
 * stored names and visibility from the defaults into the sockets and deletes the keys. The fixture
 * therefore clears that defaults group before and after each test.
 */
#include "devices/PMidiInterface.h"

#include <gtest/gtest.h>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FMessage.h"
#include "devices/PMidiSocket.h"
#include "devices/StudioTestKit.h"

namespace {

// Each test starts with one device holding two sockets of the same name, "42", one per direction,
// so a lookup by name alone would mix them up.
class PMidiInterfaceTest : public ::testing::Test, public studiotest::StudioFixture
{
protected:
    void SetUp() override
    {
        FDefaultPool::instance()->removeGroup("Test Interface", 0);
        midi = new PMidiInterface("Test Interface");
        ASSERT_TRUE(studio->addDevice(midi, 0));
        in = new PMidiInSocket(midi, "42");
        out = new PMidiOutSocket(midi, "42");
        // Directions are seen from the program: the socket that brings MIDI in is an output of the
        // device, and the one that sends MIDI out is an input.
        ASSERT_TRUE(midi->addOutput(in, true));
        ASSERT_TRUE(midi->addInput(out, true));
    }
    void TearDown() override { FDefaultPool::instance()->removeGroup("Test Interface", 0); }

    PMidiInterface* midi = nullptr;
    PMidiInSocket* in = nullptr;
    PMidiOutSocket* out = nullptr;
};

TEST_F(PMidiInterfaceTest, EverySocketBringsAPortNodeWithSixteenChannels)
{
    EXPECT_STREQ(midi->getDeviceKind(), "MIDI");
    EXPECT_EQ(midi->createView(0), nullptr);
    // uint32(-1) stands for no particular channel and gives the port node itself.
    auto* node = static_cast<PMidiPortNode*>(midi->findPortNode(in, uint32(-1)));
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->FNode::getName().text(), "42");
    ASSERT_EQ(node->countChildren(), 16);
    for (int32 i = 0; i < 16; ++i) {
        auto* channel = static_cast<PMidiChannelNode*>(node->getChild(i));
        EXPECT_EQ(channel->getChannel(), i);
        // Naming the FNode version explicitly reads the stored name and bypasses any override.
        // Channel indexes count from 0 and names from 1, so index 3 is "Channel 4".
        EXPECT_STREQ(channel->FNode::getName().text(), PMidiChannelNode::getChannelName(i).text());
    }
    EXPECT_STREQ(PMidiChannelNode::getChannelName(0).text(), "Channel 1");
    EXPECT_STREQ(PMidiChannelNode::getChannelName(15).text(), "Channel 16");
    EXPECT_EQ(node->getDevice(), midi);
    EXPECT_EQ(static_cast<PMidiChannelNode*>(node->getChild(3))->getDevice(), midi);
}

TEST_F(PMidiInterfaceTest, FindsPortAndChannelNodesByDirection)
{
    PDeviceNode* channel3 = midi->findPortNode(in, 3);
    ASSERT_NE(channel3, nullptr);
    EXPECT_STREQ(channel3->FNode::getName().text(), "Channel 4");
    // 16 is one past the last channel index and leads to the port node, just as uint32(-1) does.
    PDeviceNode* inNode = midi->findPortNode(in, 16);
    PDeviceNode* outNode = midi->findPortNode(out, uint32(-1));
    ASSERT_NE(inNode, nullptr);
    ASSERT_NE(outNode, nullptr);
    EXPECT_NE(inNode, outNode) << "same system name, opposite direction";
    EXPECT_EQ(midi->findPortNode(in, uint32(-1)), inNode);
    // The node follows the device's view of direction, so the in socket's node is not an input
    // node.
    EXPECT_FALSE(static_cast<PMidiParameterNode*>(inNode)->isInputNode());
    EXPECT_TRUE(static_cast<PMidiParameterNode*>(outNode)->isInputNode());
    EXPECT_TRUE(static_cast<PMidiParameterNode*>(midi->findPortNode(out, 5))->isInputNode());
    EXPECT_EQ(midi->findPortNode(nullptr, 0), nullptr);
    // Same name but no device: the lookup must compare more than the name.
    PMidiInSocket stranger(nullptr, "42");
    EXPECT_EQ(midi->findPortNode(&stranger, uint32(-1)), nullptr) << "another device";
}

TEST_F(PMidiInterfaceTest, RemovingASocketTakesItsNode)
{
    const int32 children = midi->countChildren();
    EXPECT_TRUE(midi->removeOutput(in));
    // The port node leaves together with its 16 channels, so the device loses one direct child.
    EXPECT_EQ(midi->countChildren(), children - 1);
    EXPECT_EQ(midi->countOutputs(), 0);
    EXPECT_FALSE(midi->removeOutput(nullptr));
    // A socket that was never added is refused, as is null.
    PMidiInSocket stranger(nullptr, "7");
    EXPECT_FALSE(midi->removeOutput(&stranger));
}

TEST_F(PMidiInterfaceTest, OpeningTakesOverStoredNamesAndVisibilityOnce)
{
    FDefaults* group = FDefaultPool::instance()->getGroup("Test Interface", 0, true);
    ASSERT_NE(group, nullptr);
    // The key prefixes follow the device's directions: "In Flags 42" concerns the out socket and
    // hides it, while "Out 42" names the in socket.
    group->setInt("In Flags 42", 1);
    group->setString("Out 42", "Keyboard");
    ASSERT_TRUE(midi->open());
    EXPECT_FALSE(out->isVisible());
    EXPECT_TRUE(in->isVisible());
    EXPECT_STREQ(in->getUserName().text(), "Keyboard");
    EXPECT_FALSE(group->contains("In Flags 42"));
    EXPECT_FALSE(group->contains("Out 42"));
    // Shown by hand, then opened again: a key still stored would hide the socket a second time.
    out->setVisible(true);
    midi->close();
    ASSERT_TRUE(midi->open());
    EXPECT_TRUE(out->isVisible()) << "the keys were dropped";
    midi->close();
}

TEST_F(PMidiInterfaceTest, ThruMessagesAreRefused)
{
    // Both messages are tried with the sockets in either role, so the refusal does not depend on a
    // wrong direction.
    for (const char* id : {"ConnectMidiThru", "DisconnectMidiThru"}) {
        FMessage right(id);
        right.setObjectAttr("Input", out, 0);
        right.setObjectAttr("Output", in, 0);
        right.setIntAttr("SourceChannel", 0);
        right.setIntAttr("DestinationChannel", 1);
        EXPECT_EQ(midi->notify(&right), 0) << "the sockets offer no thru";
        FMessage swapped(id);
        swapped.setObjectAttr("Input", in, 0);
        swapped.setObjectAttr("Output", out, 0);
        EXPECT_EQ(midi->notify(&swapped), 0);
    }
}

TEST_F(PMidiInterfaceTest, OffersTheSystemTimestampValue)
{
    UValue* value = midi->findValue("useSystemTimestamp");
    ASSERT_NE(value, nullptr);
    // Repeated lookups give the same object, so callers can keep working on one shared value.
    EXPECT_EQ(value, midi->findValue("useSystemTimestamp"));
    EXPECT_EQ(value->getValue(), 0);
}

}  // namespace
