#pragma once
#include "containers/CmArray.h"
#include "devices/IConnector.h"
#include "devices/PDeviceNode.h"

class CmContainer;
class PPort;
class UBitmap;

// The base of every device of the studio: a device node with two ordered
// lists of ports (inputs and outputs, each holding one reference per port),
// opened and closed with the device and registered with the port registry
// when added with register set. A device disconnects and unregisters its
// ports before it releases them (connections hold no references). Its
// IConnector face plugs a component's port into the first input or output.
// Channel nodes hang below an optional child "Channels". The category names
// the device-class menu entry ("Device Class" when empty).
// Main thread; ports of an open device carry events on other threads, but
// the lists change only on the main thread.
class PDevice : public PDeviceNode, public IConnector
{
    CM_REGISTERED_CLASS(PDevice, PDeviceNode)

public:
    // The view kind of a device's set-up view, and the view type under which
    // device components register it with the component registry.
    static constexpr int32 kSetupViewKind = 100;
    static constexpr const char* kSetupViewType = "Setup";

    PDevice() : PDevice(nullptr, nullptr) {}
    PDevice(const char* name, const char* title);
    // Shares the ports (own references; they still name the first device).
    PDevice(const PDevice& other);
    ~PDevice() override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return PDeviceNode::addRef(); }
    int32 release() override { return PDeviceNode::release(); }

    bool removeChild(FNode* child) override;
    PDevice* getDevice() override { return this; }
    using PDeviceNode::createView;
    // Kind 100: the view of the "Setup" view component registered for the
    // device's class (exact class first, then its bases); null when none.
    UView* createView(int32 kind) override;

    virtual bool open();
    virtual bool close();
    virtual bool reopen();
    virtual void activate() {}
    virtual void deactivate() {}
    virtual int32 countChannels();
    virtual PDeviceNode* getChannel(int32 index);
    virtual int32 getChannelIndex(PDeviceNode* channel);
    virtual bool addChannel(PDeviceNode* channel);
    virtual bool insertChannel(PDeviceNode* channel, int32 index);
    virtual bool removeChannel(PDeviceNode* channel);
    virtual bool removeChannelAt(int32 index);
    virtual PPort* findPortByName(const char* deviceName, const char* portName, bool input);
    virtual void disconnectAllPorts();
    virtual UBitmap* getIcon() { return nullptr; }
    virtual void saveSettings() {}
    virtual const char* getDeviceKind() { return nullptr; }
    // The list takes over the caller's reference.
    virtual bool addInput(PPort* port, bool registerPort);
    virtual bool removeInput(PPort* port);
    virtual bool addOutput(PPort* port, bool registerPort);
    virtual bool removeOutput(PPort* port);

    // IConnector
    int32 connectPort(FUnknown* port) override;
    bool isPortConnected(FUnknown* port) override;

    // Without a type the list size; with one the ports of that type.
    int32 countInputs(const char* type = nullptr) const;
    int32 countOutputs(const char* type = nullptr) const;
    // With a type the index counts only the ports of that type.
    PPort* getInput(int32 index, const char* type = nullptr) const;
    PPort* getOutput(int32 index, const char* type = nullptr) const;
    bool collectInputConnections(int32 index, CmContainer& into) const;
    bool collectOutputConnections(int32 index, CmContainer& into) const;
    PPort* findInputBySystemName(const char* name) const;
    PPort* findOutputBySystemName(const char* name) const;
    PDeviceNode* findChannelByName(const char* name);
    const char* getCategory() const;
    void setCategory(const char* text);

    static constexpr const char* kDefaultCategory = "Device Class";

private:
    PPort* counterpartOf(PPort* port) const;

    PDeviceNode* channels = nullptr;
    FString category;
    CmArray inputs;
    CmArray outputs;
};
