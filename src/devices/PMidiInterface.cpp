/*
 * Keeps a tree of port and channel nodes in step with the sockets of a MIDI interface device.
 * Adding a port first registers it with PDevice and then hangs a port node below the interface,
 * whose constructor makes the channel nodes; removal runs the other way round, node first. Lookups
 * go down this tree through findPortNode, while getDevice and the channel's isInputNode ask
 * upwards through the parents. Channel nodes take their names from one table shared by the whole
 * program, which is filled when the first of them is made and has no lock of its own.
 */
#include "devices/PMidiInterface.h"

#include <cstdio>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FInitializer.h"
#include "core/FMessage.h"
#include "devices/PMidiSocket.h"
#include "devices/PPort.h"
#include "frame/UTranslatableString.h"

CM_REGISTER_CLASS(PMidiInterface, PDevice, 0);
CM_REGISTER_ABSTRACT_CLASS(PMidiParameterNode, PDeviceNode, 0);
CM_REGISTER_CLASS(PMidiPortNode, PMidiParameterNode, 0);
CM_REGISTER_CLASS(PMidiChannelNode, PMidiParameterNode, 0);

namespace {

UTranslatableString kTextChannel("Channel ");

constexpr int32 kChannelCount = 16;

// The channel names, built when a channel node is made; the terminator
// drops them at exit.
FString* channelNames[kChannelCount] = {};
const FString emptyName;

// Fills only the empty entries, so names already handed out stay where they are. Entry 0 gets the
// number 1 and entry 15 the number 16, after the translated prefix.
void completeChannelNames()
{
    for (int32 i = 0; i < kChannelCount; ++i) {
        if (channelNames[i])
            continue;
        char number[10];
        std::snprintf(number, sizeof number, "%d", i + 1);
        auto* name = new FString(kTextChannel.getText());
        name->append(number);
        channelNames[i] = name;
    }
}

// Completes the table and answers the name of the channel (null while the
// table is incomplete).
const char* completedChannelName(int32 channel)
{
    completeChannelNames();
    // The mask keeps the index inside the table: 16 reads entry 0, and the -1 of a default channel
    // node reads entry 15.
    FString* name = channelNames[channel & 0x0F];
    return name ? name->text() : nullptr;
}

bool freeChannelNames()
{
    for (FString*& name : channelNames) {
        delete name;
        // Cleared after the delete, so getChannelName answers the empty name from then on and a
        // later channel node would build the table anew.
        name = nullptr;
    }
    return true;
}

bool nothingToDo()
{
    return true;
}

FInitializer interfaceInitializer(nothingToDo, "PMidiInterface", nullptr);
FTerminator interfaceTerminator(nothingToDo, "PMidiInterface");
FTerminator channelNamesTerminator(freeChannelNames, "PMidiChannelNode");

// Takes over a stored name and visibility of one port and drops the keys.
void adoptStoredPortSettings(FDefaults* group, PPort* port, const char* prefix)
{
    // For a port "Keys" and the prefix "In" the keys are "In Keys" and "In Flags Keys". Bit 0 of
    // the flags means hidden: 1 hides the port, 0 or 2 shows it. A missing value leaves the port
    // as it is. Since both keys are removed, a later open no longer overrides what has been set
    // since. The port must not be null.
    FString key(prefix);
    key.append(" ");
    key.append(port->getSystemName().text());
    if (const char* name = group->getString(key.text()))
        port->setUserName(name);
    group->remove(key.text());
    FString flagsKey(prefix);
    flagsKey.append(" Flags ");
    flagsKey.append(port->getSystemName().text());
    if (int32 flags = 0; group->getInt(flagsKey.text(), flags))
        port->setVisible((flags & 1) == 0);
    group->remove(flagsKey.text());
}

// Takes the port's node out of the interface's tree; false when the port has
// none (the port itself is left to the caller).
bool dropPortNode(PMidiInterface& midi, PPort* port)
{
    if (!port)
        return false;
    // As an unsigned number -1 is above 15, which asks findPortNode for the port node rather than
    // a channel node. The node is released only after it has left the tree.
    PDeviceNode* node = midi.findPortNode(port, uint32(-1));
    if (!node || !midi.removeChild(node))
        return false;
    node->release();
    return true;
}

}  // namespace

// ---- PMidiInterface ----

PMidiInterface::PMidiInterface() : PMidiInterface(nullptr) {}

PMidiInterface::PMidiInterface(const char* name) : PDevice(name, nullptr)
{
    useSystemTimestamp.setValue(0);
}

// The two locks are not copied; the new interface gets its own.
PMidiInterface::PMidiInterface(const PMidiInterface& other)
    : PDevice(other), useSystemTimestamp(other.useSystemTimestamp), unusedInterval(other.unusedInterval)
{
}

PMidiInterface::~PMidiInterface() = default;

CmObject* PMidiInterface::clone() const
{
    return new PMidiInterface(*this);
}

int32 PMidiInterface::notify(FMessage* message)
{
    if (message && (message->hasID("ConnectMidiThru") || message->hasID("DisconnectMidiThru"))) {
        CmObject* input = message->getObjectAttr("Input");
        CmObject* output = message->getObjectAttr("Output");
        // The kind checks make the casts below valid. A message with a missing or wrong socket is
        // answered with 0 here and does not go on to PDevice.
        if (!input || !output || !input->isKindOf("PMidiOutSocket") || !output->isKindOf("PMidiInSocket"))
            return 0;
        auto* into = static_cast<PMidiOutSocket*>(input);
        auto* from = static_cast<PMidiInSocket*>(output);
        const auto sourceChannel = static_cast<int32>(message->getIntAttr("SourceChannel"));
        const auto destinationChannel = static_cast<int32>(message->getIntAttr("DestinationChannel"));
        const bool done = message->hasID("ConnectMidiThru")
                              ? from->connectThru(into, sourceChannel, destinationChannel)
                              : from->disconnectThru(into, sourceChannel, destinationChannel);
        return done ? 1 : 0;
    }
    return PDevice::notify(message);
}

UValue* PMidiInterface::findParameter(const char* name)
{
    if (name && std::strcmp(name, "useSystemTimestamp") == 0)
        return &useSystemTimestamp;
    return PDevice::findParameter(name);
}

UView* PMidiInterface::createView(int32)
{
    return nullptr;
}

bool PMidiInterface::open()
{
    PDevice::open();
    // With no stored group there are no older settings to take over, and the interface still
    // counts as open.
    FDefaults* group = FDefaultPool::instance()->getGroup(FNode::getName().text(), 0, false);
    if (!group)
        return true;
    for (int32 i = 0; i < countInputs(); ++i)
        adoptStoredPortSettings(group, getInput(i), "In");
    for (int32 i = 0; i < countOutputs(); ++i)
        adoptStoredPortSettings(group, getOutput(i), "Out");
    return true;
}

bool PMidiInterface::close()
{
    PDevice::close();
    return true;
}

bool PMidiInterface::addInput(PPort* port, bool registerPort)
{
    // When PDevice refuses the port, no node is made, so the tree holds no node for a port the
    // device does not have.
    if (!PDevice::addInput(port, registerPort))
        return false;
    return addChild(new PMidiPortNode(this, port));
}

bool PMidiInterface::addOutput(PPort* port, bool registerPort)
{
    if (!PDevice::addOutput(port, registerPort))
        return false;
    return addChild(new PMidiPortNode(this, port));
}

bool PMidiInterface::removeInput(PPort* port)
{
    // The node goes first, because finding it reads the name, device and direction of the port. If
    // there is no node, PDevice is not asked and the answer is false.
    return dropPortNode(*this, port) && PDevice::removeInput(port);
}

bool PMidiInterface::removeOutput(PPort* port)
{
    return dropPortNode(*this, port) && PDevice::removeOutput(port);
}

PDeviceNode* PMidiInterface::findPortNode(PPort* port, uint32 channel)
{
    if (!port)
        return nullptr;
    for (int32 i = 0; i < countChildren(); ++i) {
        FNode* child = getChild(i);
        if (!child || !child->isKindOf("PMidiPortNode"))
            continue;
        auto* portNode = static_cast<PMidiPortNode*>(child);
        if (!portNode->matchesPort(port))
            continue;
        // Channels count from 0 here: 9 finds the node named with the number 10, while 16 and
        // above give the port node itself.
        if (channel > 15)
            return portNode;
        if (PMidiChannelNode* channelNode = portNode->findChannelNode(static_cast<int32>(channel)))
            return channelNode;
    }
    return nullptr;
}

// ---- PMidiParameterNode ----

PMidiParameterNode::PMidiParameterNode(const char* name, PDeviceNode* parent) : PDeviceNode(name, name, parent) {}

CmObject* PMidiParameterNode::clone() const
{
    return new PMidiParameterNode(*this);
}

PDevice* PMidiParameterNode::getDevice()
{
    // Climbs one level per call: a channel node asks its port node, which asks the interface. A
    // node outside a device tree answers null.
    FNode* parent = getParent();
    if (!parent || !parent->isKindOf("PDeviceNode"))
        return nullptr;
    return static_cast<PDeviceNode*>(parent)->getDevice();
}

// ---- PMidiPortNode ----

PMidiPortNode::PMidiPortNode(PDeviceNode* parent, PPort* p)
    : PMidiParameterNode(p ? p->getSystemName().text() : nullptr, parent), port(p)
{
    for (int32 channel = 0; channel < kChannelCount; ++channel)
        addChild(new PMidiChannelNode(this, channel));
}

CmObject* PMidiPortNode::clone() const
{
    return new PMidiPortNode(*this);
}

bool PMidiPortNode::isInputNode()
{
    return port && port->hasFlag(PPort::kInput);
}

void PMidiPortNode::onChanged(int32 message)
{
    // The channel nodes are told first, and with 1 whatever the message was; only
    // PMidiParameterNode gets the original message.
    for (int32 i = 0; i < countChildren(); ++i)
        if (FNode* child = getChild(i); child && child->isKindOf("PMidiChannelNode"))
            child->changed(1);
    PMidiParameterNode::onChanged(message);
}

bool PMidiPortNode::matchesPort(PPort* p)
{
    if (!port || !p)
        return false;
    // Compares properties, not pointers, so another port object with the same name, device and
    // direction matches too. The direction keeps an input and an output of the same name apart.
    if (p->getSystemName().compareString(port->getSystemName(), 0) != 0)
        return false;
    return p->getDevice() == port->getDevice() && p->hasFlag(PPort::kInput) == port->hasFlag(PPort::kInput);
}

PMidiChannelNode* PMidiPortNode::findChannelNode(int32 channel)
{
    for (int32 i = 0; i < countChildren(); ++i) {
        FNode* child = getChild(i);
        if (child && child->isKindOf("PMidiChannelNode") && static_cast<PMidiChannelNode*>(child)->getChannel() == channel)
            return static_cast<PMidiChannelNode*>(child);
    }
    return nullptr;
}

// ---- PMidiChannelNode ----

PMidiChannelNode::PMidiChannelNode(PDeviceNode* parent, int32 c)
    : PMidiParameterNode(completedChannelName(c), parent), channel(c)
{
}

CmObject* PMidiChannelNode::clone() const
{
    return new PMidiChannelNode(*this);
}

bool PMidiChannelNode::isInputNode()
{
    // The direction is not stored here but asked of the port node; a channel node without such a
    // parent answers false.
    FNode* parent = getParent();
    if (parent && parent->isKindOf("PMidiPortNode"))
        return static_cast<PMidiPortNode*>(parent)->isInputNode();
    return false;
}

const FString& PMidiChannelNode::getChannelName(int32 index)
{
    // Does not build the table, so the name is empty until a channel node has been made. The
    // reference is valid only until freeChannelNames runs.
    if (index < 0 || index >= kChannelCount || !channelNames[index])
        return emptyName;
    return *channelNames[index];
}
