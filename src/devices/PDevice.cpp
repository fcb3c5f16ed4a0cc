/*
 * Keeps a device's input and output ports in two owned lists and its channels under a child node
 * that is made on first use. Ports enter through addInput and addOutput, which may also register
 * them, and are disconnected and unregistered before they leave. Lookups by index, type or system
 * name go through the shared helpers at the top, so inputs and outputs follow the same rules.
 * Through IConnector another component can connect a port of its own to the first port on the
 * opposite side.
 */
#include "devices/PDevice.h"

#include <cstring>

#include "app/PPortKey.h"
#include "containers/CmContainer.h"
#include "core/FComponentRegistry.h"
#include "devices/PPort.h"
#include "devices/PPortRegistry.h"

CM_REGISTER_CLASS(PDevice, PDeviceNode, 0);

constinit const FUID IConnector::iid(0x52F474D9, 0xA7284CA5, 0xA9CC0C30, 0x7B17127A);

namespace {
constexpr int32 kPortListStep = 5;
constexpr const char* kChannelsName = "Channels";

// The PPort behind a component's interface pointer, borrowed; null when the
// object is not a port.
PPort* portBehind(FUnknown* unknown)
{
    return static_cast<PPort*>(castUnknownToClass(unknown, "PPort"));
}

// Disconnects the port and takes it out of the registry, as a device must
// before it lets go of a port (connections hold no references).
void detachPort(PPort* port)
{
    port->disconnectAll();
    // Registration is optional when a port is added, so the flag decides whether the registry has
    // to be told.
    if (port->hasFlag(PPort::kRegistered))
        if (PPortRegistry* registry = PPortRegistry::instance())
            registry->unregisterPort(port);
}

PPort* portAt(const CmArray& list, int32 index, const char* type)
{
    // Without a type the index is the plain list position and goes to the list unchecked.
    if (!type)
        return static_cast<PPort*>(list.at(index));
    if (index < 0)
        return nullptr;
    for (int32 i = 0; i < list.getCount(); ++i) {
        auto* port = static_cast<PPort*>(list.at(i));
        // The index counts down on matching ports alone. In a list of audio, midi, audio, index 1
        // of "audio" drops to 0 at the first port, passes over the midi port and returns the
        // third.
        if (port && port->isOfType(type) && index-- == 0)
            return port;
    }
    return nullptr;
}

int32 countOf(const CmArray& list, const char* type)
{
    if (!type)
        return list.getCount();
    // Counts by the same test as portAt, so for a given type the indexes from 0 to this count less
    // one each find a port.
    int32 count = 0;
    for (int32 i = 0; i < list.getCount(); ++i)
        if (auto* port = static_cast<PPort*>(list.at(i)); port && port->isOfType(type))
            ++count;
    return count;
}

PPort* bySystemName(const CmArray& list, const char* name)
{
    if (!name)
        return nullptr;
    for (int32 i = 0; i < list.getCount(); ++i)
        if (auto* port = static_cast<PPort*>(list.at(i)); port && port->getSystemName().compare(name, 0) == 0)
            return port;
    return nullptr;
}

bool collectConnections(PPort* port, CmContainer& into)
{
    // False means there is no such port; a port without connections gives true and adds nothing.
    if (!port)
        return false;
    for (int32 i = 0; i < port->getConnectionCount(); ++i)
        if (PPort* other = port->getConnection(i))
            into.add(other);
    return true;
}
}  // namespace

PDevice::PDevice(const char* name, const char* titleText)
    : PDeviceNode(name, titleText, nullptr), inputs(0, kPortListStep), outputs(0, kPortListStep)
{
    // Ownership is set while the lists are still empty, so it covers each port from the first one
    // added.
    inputs.setOwnership(CmContainer::kOwned);
    outputs.setOwnership(CmContainer::kOwned);
}

PDevice::PDevice(const PDevice& other)
    : PDeviceNode(other), IConnector(other), category(other.category), inputs(0, kPortListStep),
      outputs(0, kPortListStep)
{
    inputs.setOwnership(CmContainer::kOwned);
    outputs.setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < other.inputs.getCount(); ++i)
        if (CmObject* port = other.inputs.at(i)) {
            // The owned list takes over a reference with each port. The copy needs one of its own,
            // or both devices would give up the same one.
            port->addRef();
            inputs.add(port);
        }
    for (int32 i = 0; i < other.outputs.getCount(); ++i)
        if (CmObject* port = other.outputs.at(i)) {
            port->addRef();
            outputs.add(port);
        }
}

PDevice::~PDevice()
{
    // A copy shares the ports of the device it was made from; those still
    // name that device and stay connected and registered for it.
    auto owns = [this](CmObject* port) {
        CmObject* device = static_cast<PPort*>(port)->getDevice();
        return !device || device == this;
    };
    for (int32 i = 0; i < inputs.getCount(); ++i)
        if (owns(inputs.at(i)))
            detachPort(static_cast<PPort*>(inputs.at(i)));
    for (int32 i = 0; i < outputs.getCount(); ++i)
        if (owns(outputs.at(i)))
            detachPort(static_cast<PPort*>(outputs.at(i)));
    if (channels && countChildren() > 0) {
        // The pointer is cleared before the node leaves the tree, so nothing can reach the
        // channels through it afterwards. A successful removal leaves the reference to this code,
        // hence the release.
        PDeviceNode* node = channels;
        channels = nullptr;
        if (PDeviceNode::removeChild(node))
            node->release();
    }
    // The lists let go last, since the loops above still need the ports to disconnect and
    // unregister them.
    outputs.removeAll();
    inputs.removeAll();
}

CmObject* PDevice::clone() const
{
    return new PDevice(*this);
}

int32 PDevice::queryInterface(const uint8* iid, void** obj)
{
    // The cast comes before the store because the IConnector part may lie at another address than
    // the device itself. The reference added here belongs to the caller.
    if (obj && iid && IConnector::iid.equals(iid)) {
        *obj = static_cast<IConnector*>(this);
        addRef();
        return 0;
    }
    return PDeviceNode::queryInterface(iid, obj);
}

bool PDevice::removeChild(FNode* child)
{
    // The channels pointer is borrowed from the tree. Forgetting it here keeps it from dangling
    // and makes the next insertChannel build a new node.
    if (child && child == channels)
        channels = nullptr;
    return PDeviceNode::removeChild(child);
}

UView* PDevice::createView(int32 kind)
{
    if (kind != kSetupViewKind)
        return nullptr;
    // Device components register their set-up views as "Setup" views of
    // their class; the registry tries the exact class first, then the bases.
    FComponentRegistry* registry = FComponentRegistry::instance();
    return registry ? registry->createView(this, kind, kSetupViewType, 0) : nullptr;
}

bool PDevice::open()
{
    // Outputs come before inputs, in close as well. What a port's open returns is not looked at,
    // so true does not tell that each port opened. No null test is needed: addInput, addOutput and
    // the copy constructor let no null in.
    for (int32 i = 0; i < outputs.getCount(); ++i)
        static_cast<PPort*>(outputs.at(i))->open();
    for (int32 i = 0; i < inputs.getCount(); ++i)
        static_cast<PPort*>(inputs.at(i))->open();
    return true;
}

bool PDevice::close()
{
    for (int32 i = 0; i < outputs.getCount(); ++i)
        static_cast<PPort*>(outputs.at(i))->close();
    for (int32 i = 0; i < inputs.getCount(); ++i)
        static_cast<PPort*>(inputs.at(i))->close();
    return true;
}

bool PDevice::reopen()
{
    close();
    open();
    // Runs after the ports have been closed and opened again, so it finds them in their new state.
    afterOpen();
    return true;
}

int32 PDevice::countChannels()
{
    return channels && countChildren() > 0 ? channels->countChildren() : 0;
}

PDeviceNode* PDevice::getChannel(int32 index)
{
    if (!channels || countChildren() == 0)
        return nullptr;
    FNode* child = channels->getChild(index);
    // Children are plain FNodes, so the kind is checked before the cast and a child of another
    // kind gives null.
    return child && child->isKindOf("PDeviceNode") ? static_cast<PDeviceNode*>(child) : nullptr;
}

int32 PDevice::getChannelIndex(PDeviceNode* channel)
{
    return channels ? channels->indexOfChild(channel) : -1;
}

bool PDevice::addChannel(PDeviceNode* channel)
{
    return insertChannel(channel, -1);
}

bool PDevice::insertChannel(PDeviceNode* channel, int32 index)
{
    if (!channels) {
        channels = new PDeviceNode(kChannelsName, nullptr, this);
        // The tree holds the node; the pointer here borrows it.
        if (!addChild(channels)) {
            // The tree refused the node and so took no reference; it is released here and the
            // pointer reset, so that a later call can try again.
            channels->release();
            channels = nullptr;
            return false;
        }
    }
    return channels->insertChild(channel, index);
}

bool PDevice::removeChannel(PDeviceNode* channel)
{
    return channels ? channels->removeChild(channel) : false;
}

bool PDevice::removeChannelAt(int32 index)
{
    PDeviceNode* channel = getChannel(index);
    return channel ? removeChannel(channel) : false;
}

PDeviceNode* PDevice::findChannelByName(const char* name)
{
    if (!name)
        return nullptr;
    for (int32 i = 0; i < countChannels(); ++i)
        if (PDeviceNode* channel = getChannel(i); channel && channel->FNode::getName().compare(name, 0) == 0)
            return channel;
    return nullptr;
}

PPort* PDevice::findPortByName(const char* deviceName, const char* portName, bool input)
{
    // A null device name matches this device whatever it is called. A null port name finds
    // nothing.
    if (deviceName && FNode::getName().compare(deviceName, 0) != 0)
        return nullptr;
    return input ? findInputBySystemName(portName) : findOutputBySystemName(portName);
}

void PDevice::disconnectAllPorts()
{
    for (int32 i = 0; i < inputs.getCount(); ++i)
        static_cast<PPort*>(inputs.at(i))->disconnectAll();
    for (int32 i = 0; i < outputs.getCount(); ++i)
        static_cast<PPort*>(outputs.at(i))->disconnectAll();
}

bool PDevice::addInput(PPort* port, bool registerPort)
{
    // A port the list refuses is not registered either, so the registry does not learn of a port
    // that the device does not hold.
    if (!port || !inputs.add(port))
        return false;
    if (registerPort)
        if (PPortRegistry* registry = PPortRegistry::instance())
            registry->registerPort(port);
    return true;
}

bool PDevice::removeInput(PPort* port)
{
    if (!port || inputs.indexOf(port) < 0)
        return false;
    // Must come before the removal, which may drop the last reference to the port.
    detachPort(port);
    return inputs.remove(port);
}

bool PDevice::addOutput(PPort* port, bool registerPort)
{
    if (!port || !outputs.add(port))
        return false;
    if (registerPort)
        if (PPortRegistry* registry = PPortRegistry::instance())
            registry->registerPort(port);
    return true;
}

bool PDevice::removeOutput(PPort* port)
{
    if (!port || outputs.indexOf(port) < 0)
        return false;
    detachPort(port);
    return outputs.remove(port);
}

PPort* PDevice::counterpartOf(PPort* port) const
{
    // An output is met by the first input and an input by the first output. The port must not be
    // null; the callers check that.
    return port->isOutput() ? getInput(0) : getOutput(0);
}

int32 PDevice::connectPort(FUnknown* port)
{
    // Null is a request to disconnect: it clears the connections of both lists and reports
    // success.
    if (!port) {
        disconnectAllPorts();
        return 0;
    }
    PPort* given = portBehind(port);
    if (!given)
        return 2;
    PPort* counterpart = counterpartOf(given);
    if (!counterpart)
        return 4;
    // Only the first port on the opposite side is tried. Given a "midi" output, a device whose
    // input 0 is "audio" answers 2 even if its input 1 is "midi".
    if (!counterpart->isOfType(given->getTypeName()))
        return 2;
    // Placed after the checks, so a refused port leaves the existing connections alone. An
    // accepted one replaces whatever the counterpart was connected to.
    counterpart->disconnectAll();
    counterpart->connect(given);
    return 0;
}

bool PDevice::isPortConnected(FUnknown* port)
{
    PPort* given = portBehind(port);
    if (!given)
        return false;
    // Looks at the same counterpart as connectPort, so a connection made through a later port,
    // such as input 1, is reported as false.
    PPort* counterpart = counterpartOf(given);
    return counterpart && counterpart->isConnectedTo(given);
}

int32 PDevice::countInputs(const char* type) const
{
    return countOf(inputs, type);
}

int32 PDevice::countOutputs(const char* type) const
{
    return countOf(outputs, type);
}

PPort* PDevice::getInput(int32 index, const char* type) const
{
    return portAt(inputs, index, type);
}

PPort* PDevice::getOutput(int32 index, const char* type) const
{
    return portAt(outputs, index, type);
}

bool PDevice::collectInputConnections(int32 index, CmContainer& into) const
{
    return collectConnections(getInput(index), into);
}

bool PDevice::collectOutputConnections(int32 index, CmContainer& into) const
{
    return collectConnections(getOutput(index), into);
}

PPort* PDevice::findInputBySystemName(const char* name) const
{
    return bySystemName(inputs, name);
}

PPort* PDevice::findOutputBySystemName(const char* name) const
{
    return bySystemName(outputs, name);
}

const char* PDevice::getCategory() const
{
    return category.isEmpty() ? kDefaultCategory : category.text();
}

void PDevice::setCategory(const char* text)
{
    // Null keeps the present category rather than resetting it.
    if (!text)
        return;
    if (std::strcmp(text, kDefaultCategory) == 0)
        category = "";
    else
        category = text;
}
