#pragma once
#include "core/FLock.h"
#include "devices/PDevice.h"
#include "gui/values/UValue.h"

class PMidiChannelNode;

// The driver-independent base of a MIDI interface device: its inputs are
// output sockets (data to the hardware), its outputs input sockets (data
// from the hardware). Every socket added brings a port node with sixteen
// channel nodes into the device tree, so parameters and views can address a
// port and a channel of it; removing the socket takes its node away. On open
// it takes over port names and visibility that older settings stored per
// interface ("In <name>", "In Flags <name>", "Out ...") and drops those keys.
// It offers the value "useSystemTimestamp" and answers the MIDI thru
// messages (which the sockets here always refuse). Main thread only; the
// sockets carry data on other threads.
class PMidiInterface : public PDevice
{
    CM_REGISTERED_CLASS(PMidiInterface, PDevice)

public:
    PMidiInterface();
    explicit PMidiInterface(const char* name);
    PMidiInterface(const PMidiInterface& other);
    ~PMidiInterface() override;

    int32 notify(FMessage* message) override;
    UValue* findParameter(const char* name) override;
    using PDevice::createView;
    UView* createView(int32 kind) override;
    bool open() override;
    bool close() override;
    void saveSettings() override {}
    const char* getDeviceKind() override { return "MIDI"; }
    bool addInput(PPort* port, bool registerPort) override;
    bool removeInput(PPort* port) override;
    bool addOutput(PPort* port, bool registerPort) override;
    bool removeOutput(PPort* port) override;
    virtual void extensionHook1() {}
    virtual void extensionHook2() {}

    // The port node of the port (channel above 15 as an unsigned number, so
    // -1 too), else its channel node of that channel; null when none.
    PDeviceNode* findPortNode(PPort* port, uint32 channel);

    UValue& getUseSystemTimestamp() { return useSystemTimestamp; }

protected:
    UValue useSystemTimestamp;
    FLock interfaceLock;
    FLock driverLock;
    double unusedInterval = 0.2;
};

// A node of a MIDI interface below the device: answers whether it stands for
// an input port and reaches the device through its parent. Main thread.
class PMidiParameterNode : public PDeviceNode
{
    CM_REGISTERED_CLASS(PMidiParameterNode, PDeviceNode)

public:
    PMidiParameterNode() : PMidiParameterNode(nullptr, nullptr) {}
    PMidiParameterNode(const char* name, PDeviceNode* parent);
    PMidiParameterNode(const PMidiParameterNode& other) = default;

    PDevice* getDevice() override;
    virtual bool isInputNode() { return false; }
};

// The node of one socket: named after the port's system name, with one
// channel node per MIDI channel (0 to 15) as its children. The port is not
// referenced: the interface removes the node before it releases the port.
// A change of the node is passed on to its channel nodes. Main thread.
class PMidiPortNode : public PMidiParameterNode
{
    CM_REGISTERED_CLASS(PMidiPortNode, PMidiParameterNode)

public:
    PMidiPortNode() : PMidiParameterNode(nullptr, nullptr) {}
    PMidiPortNode(PDeviceNode* parent, PPort* port);
    PMidiPortNode(const PMidiPortNode& other) = default;

    bool isInputNode() override;
    void onChanged(int32 message) override;

    // Same system name, same device, same direction.
    bool matchesPort(PPort* p);
    PMidiChannelNode* findChannelNode(int32 channel);
    PPort* getPort() const { return port; }

private:
    PPort* port = nullptr;
};

// The node of one MIDI channel of a socket, named with the translated
// "Channel " and the channel's number (1 to 16). Main thread.
class PMidiChannelNode : public PMidiParameterNode
{
    CM_REGISTERED_CLASS(PMidiChannelNode, PMidiParameterNode)

public:
    PMidiChannelNode() : PMidiChannelNode(nullptr, -1) {}
    PMidiChannelNode(PDeviceNode* parent, int32 channel);
    PMidiChannelNode(const PMidiChannelNode& other) = default;

    bool isInputNode() override;
    int32 getChannel() const { return channel; }

    // The translated channel name of entry i (0-15), "" when not built.
    static const FString& getChannelName(int32 index);

private:
    int32 channel = -1;
};
