#include "devices/PDevice.h"

#include <gtest/gtest.h>

#include <string>

#include "containers/CmArray.h"
#include "core/FComponentRegistry.h"
#include "devices/DeviceNodeTestSupport.h"
#include "devices/PPort.h"
#include "devices/PPortRegistry.h"
#include "gui/views/UView.h"

using namespace devicetest;

namespace {

// Ports of a chosen type that count their opening and closing; the order of
// all open and close calls goes to a shared log.
std::string openLog;

template <typename Base>
class CountingPort : public Base
{
public:
    CountingPort(CmObject* device, const char* name, const char* type) : Base(device, name), type(type) {}
    CmObject* clone() const override { return new CountingPort(*this); }
    const char* getTypeName() override { return type; }
    bool open() override
    {
        ++opened;
        openLog += "+" + std::string(this->getSystemName().text());
        return true;
    }
    bool close() override
    {
        ++closed;
        openLog += "-" + std::string(this->getSystemName().text());
        return true;
    }
    const char* type;
    int32 opened = 0;
    int32 closed = 0;
};
using TestIn = CountingPort<PMultiInput>;
using TestOut = CountingPort<PMultiOutput>;

// A device "Keys" with inputs "in1" (Audio) and "in2" (MIDI) and output
// "out1" (MIDI), registered or not.
struct KeysDevice
{
    explicit KeysDevice(bool registerPorts = false)
    {
        in1 = new TestIn(device.get(), "in1", "Audio");
        in2 = new TestIn(device.get(), "in2", "MIDI");
        out1 = new TestOut(device.get(), "out1", "MIDI");
        device->addInput(in1, registerPorts);
        device->addInput(in2, registerPorts);
        device->addOutput(out1, registerPorts);
    }
    Ref<PDevice> device{new PDevice("Keys", "Keyboard")};
    TestIn* in1;
    TestIn* in2;
    TestOut* out1;
};

TEST(PDeviceTest, OpenAndCloseReachEveryPortOutputsFirst)
{
    KeysDevice keys;
    openLog.clear();
    EXPECT_TRUE(keys.device->open());
    EXPECT_EQ(openLog, "+out1+in1+in2");
    openLog.clear();
    EXPECT_TRUE(keys.device->reopen());
    EXPECT_EQ(openLog, "-out1-in1-in2+out1+in1+in2");
    EXPECT_TRUE(keys.device->close());
    EXPECT_EQ(keys.in2->opened, 2);
    EXPECT_EQ(keys.in2->closed, 2);
}

TEST(PDeviceTest, PortsByIndexTypeAndName)
{
    KeysDevice keys;
    PDevice& device = *keys.device;
    EXPECT_EQ(device.countInputs(), 2);
    EXPECT_EQ(device.countInputs("MIDI"), 1);
    EXPECT_EQ(device.countInputs("midi"), 1);  // types compare in any case
    EXPECT_EQ(device.countOutputs("Audio"), 0);
    EXPECT_EQ(device.getInput(0), keys.in1);
    EXPECT_EQ(device.getInput(0, "MIDI"), keys.in2);
    EXPECT_EQ(device.getInput(1, "MIDI"), nullptr);
    EXPECT_EQ(device.getInput(2), nullptr);
    EXPECT_EQ(device.getInput(-1), nullptr);
    EXPECT_EQ(device.getOutput(0, "MIDI"), keys.out1);

    EXPECT_EQ(device.findInputBySystemName("in2"), keys.in2);
    EXPECT_EQ(device.findOutputBySystemName("in2"), nullptr);
    EXPECT_EQ(device.findPortByName("Keys", "out1", false), keys.out1);
    EXPECT_EQ(device.findPortByName(nullptr, "in1", true), keys.in1);
    EXPECT_EQ(device.findPortByName("Other", "in1", true), nullptr);
    EXPECT_EQ(device.findPortByName("Keys", "missing", true), nullptr);
}

TEST(PDeviceTest, ConnectorPlugsAComponentPortIntoTheCounterpart)
{
    KeysDevice keys;
    PDevice& device = *keys.device;
    Ref<TestOut> source(new TestOut(nullptr, "ext out", "Audio"));
    Ref<TestOut> midiSource(new TestOut(nullptr, "ext midi", "MIDI"));
    Ref<TestIn> sink(new TestIn(nullptr, "ext in", "MIDI"));

    void* face = nullptr;
    ASSERT_EQ(device.queryInterface(IConnector::iid.bytes(), &face), 0);
    auto* connector = static_cast<IConnector*>(face);

    // An output goes to the first input ("in1", Audio).
    EXPECT_EQ(connector->connectPort(static_cast<IPort*>(source.get())), 0);
    EXPECT_TRUE(keys.in1->isConnectedTo(source.get()));
    EXPECT_TRUE(connector->isPortConnected(static_cast<IPort*>(source.get())));
    EXPECT_EQ(connector->connectPort(static_cast<IPort*>(midiSource.get())), 2);  // wrong type
    EXPECT_TRUE(keys.in1->isConnectedTo(source.get()));

    // An input goes to the first output; an earlier connection is replaced.
    Ref<TestIn> other(new TestIn(nullptr, "other", "MIDI"));
    keys.out1->connect(other.get());
    EXPECT_EQ(connector->connectPort(static_cast<IPort*>(sink.get())), 0);
    EXPECT_TRUE(keys.out1->isConnectedTo(sink.get()));
    EXPECT_FALSE(keys.out1->isConnectedTo(other.get()));
    EXPECT_FALSE(other->isConnectedTo(keys.out1));

    // Not a port.
    Ref<PDeviceNode> node(new PDeviceNode("N", nullptr, nullptr));
    EXPECT_EQ(connector->connectPort(static_cast<IDevice2*>(node.get())), 2);
    EXPECT_FALSE(connector->isPortConnected(static_cast<IDevice2*>(node.get())));

    // Null disconnects every port of the device.
    EXPECT_EQ(connector->connectPort(nullptr), 0);
    EXPECT_EQ(keys.in1->getConnectionCount(), 0);
    EXPECT_EQ(keys.out1->getConnectionCount(), 0);
    EXPECT_EQ(sink->getConnectionCount(), 0);
    connector->release();

    Ref<PDevice> empty(new PDevice("Empty", nullptr));
    EXPECT_EQ(empty->connectPort(static_cast<IPort*>(source.get())), 4);
    EXPECT_FALSE(empty->isPortConnected(static_cast<IPort*>(source.get())));
}

TEST(PDeviceTest, CollectConnectionsOfAPort)
{
    KeysDevice keys;
    Ref<TestIn> a(new TestIn(nullptr, "a", "MIDI"));
    Ref<TestIn> b(new TestIn(nullptr, "b", "MIDI"));
    keys.out1->connect(a.get());
    keys.out1->connect(b.get());
    CmArray into(0, 5);
    EXPECT_TRUE(keys.device->collectOutputConnections(0, into));
    EXPECT_EQ(into.getCount(), 2);
    EXPECT_FALSE(keys.device->collectOutputConnections(1, into));
    EXPECT_TRUE(keys.device->collectInputConnections(1, into));
    EXPECT_EQ(into.getCount(), 2);
    keys.out1->disconnectAll();
}

TEST(PDeviceTest, RemovingAPortDisconnectsAndUnregistersIt)
{
    PPortRegistry* registry = PPortRegistry::instance();
    const int32 before = registry->countPorts();
    KeysDevice keys(true);
    EXPECT_EQ(registry->countPorts(), before + 3);
    EXPECT_TRUE(keys.in2->hasFlag(PPort::kRegistered));
    const int32 number = keys.in2->getPortNumber();
    EXPECT_EQ(registry->findPortByNumber(number), keys.in2);

    Ref<TestOut> source(new TestOut(nullptr, "src", "MIDI"));
    source->connect(keys.in2);
    keys.in2->addRef();
    Ref<TestIn> removed(keys.in2);
    EXPECT_TRUE(keys.device->removeInput(keys.in2));
    EXPECT_EQ(source->getConnectionCount(), 0);
    EXPECT_EQ(registry->findPortByNumber(number), nullptr);
    EXPECT_EQ(keys.device->countInputs(), 1);
    EXPECT_EQ(removed->getRefCount(), 1);  // the list let go of its reference
    EXPECT_FALSE(keys.device->removeInput(removed.get()));  // no longer held
    EXPECT_EQ(registry->countPorts(), before + 2);
}

TEST(PDeviceTest, ReleasingTheDeviceLeavesNoConnectionAndNoRegisteredPort)
{
    PPortRegistry* registry = PPortRegistry::instance();
    const int32 before = registry->countPorts();
    Ref<TestOut> outside(new TestOut(nullptr, "outside", "MIDI"));
    Ref<TestIn> listener(new TestIn(nullptr, "listener", "MIDI"));
    {
        KeysDevice keys(true);
        outside->connect(keys.in2);
        keys.out1->connect(listener.get());
        EXPECT_EQ(outside->getConnectionCount(), 1);
    }
    EXPECT_EQ(outside->getConnectionCount(), 0);
    EXPECT_EQ(listener->getConnectionCount(), 0);
    EXPECT_EQ(registry->countPorts(), before);
}

TEST(PDeviceTest, ChannelsLiveUnderAChildNamedChannels)
{
    Ref<PDevice> device(new PDevice("Synth", nullptr));
    EXPECT_EQ(device->countChannels(), 0);
    EXPECT_EQ(device->getChannel(0), nullptr);
    EXPECT_EQ(device->getChannelIndex(nullptr), -1);
    EXPECT_FALSE(device->removeChannelAt(0));
    EXPECT_EQ(device->countChildren(), 0);

    auto* first = new PDeviceNode("Ch1", nullptr, nullptr);
    auto* second = new PDeviceNode("Ch2", nullptr, nullptr);
    auto* between = new PDeviceNode("Ch1b", nullptr, nullptr);
    EXPECT_TRUE(device->addChannel(first));
    ASSERT_EQ(device->countChildren(), 1);
    EXPECT_STREQ(device->getChild(0)->getName().text(), "Channels");
    EXPECT_TRUE(device->addChannel(second));
    EXPECT_TRUE(device->insertChannel(between, 1));
    EXPECT_EQ(device->countChannels(), 3);
    EXPECT_EQ(device->getChannel(1), between);
    EXPECT_EQ(device->getChannelIndex(second), 2);
    EXPECT_EQ(device->findChannelByName("Ch2"), second);
    EXPECT_EQ(device->findChannelByName("nope"), nullptr);
    EXPECT_EQ(first->getDevice(), device.get());

    EXPECT_TRUE(device->removeChannelAt(1));
    between->release();
    EXPECT_EQ(device->countChannels(), 2);
    EXPECT_TRUE(device->removeChannel(first));
    first->release();

    // Taking the channels node away leaves the device without channels.
    FNode* channels = device->getChild(0);
    EXPECT_TRUE(device->removeChild(channels));
    channels->release();
    EXPECT_EQ(device->countChannels(), 0);
    EXPECT_FALSE(device->removeChannel(second));
}

TEST(PDeviceTest, CategoryDefaultsToDeviceClass)
{
    Ref<PDevice> device(new PDevice("Synth", nullptr));
    EXPECT_STREQ(device->getCategory(), "Device Class");
    device->setCategory("Synths");
    EXPECT_STREQ(device->getCategory(), "Synths");
    device->setCategory(nullptr);
    EXPECT_STREQ(device->getCategory(), "Synths");
    device->setCategory("Device Class");
    EXPECT_STREQ(device->getCategory(), "Device Class");
    Ref<PDevice> copy(static_cast<PDevice*>(device->clone()));
    EXPECT_STREQ(copy->getCategory(), "Device Class");
}

TEST(PDeviceTest, IdentityAndDefaults)
{
    KeysDevice keys;
    PDevice& device = *keys.device;
    EXPECT_TRUE(device.isKindOf("PDevice"));
    EXPECT_TRUE(device.isKindOf("PDeviceNode"));
    EXPECT_EQ(device.getDevice(), &device);
    EXPECT_EQ(device.createView(100), nullptr);  // no "Setup" extension
    EXPECT_EQ(device.getIcon(), nullptr);
    EXPECT_EQ(device.getDeviceKind(), nullptr);
    EXPECT_STREQ(device.getNameText(), "Keyboard");

    Ref<TestOut> source(new TestOut(nullptr, "src", "MIDI"));
    source->connect(keys.in2);
    Ref<PDevice> copy(static_cast<PDevice*>(device.clone()));
    EXPECT_EQ(copy->getInput(1), keys.in2);  // the ports are shared
    EXPECT_EQ(keys.in2->getRefCount(), 2);
    EXPECT_EQ(keys.in2->getDevice(), &device);
    copy.reset();  // the copy leaves the first device's connections alone
    EXPECT_TRUE(keys.in2->isConnectedTo(source.get()));
    EXPECT_EQ(keys.in2->getRefCount(), 1);
    source->disconnectAll();

    // A node below the device finds it.
    auto* child = new PDeviceNode("Child", nullptr, &device);
    device.addChild(child);
    EXPECT_EQ(child->getDevice(), &device);
}

}  // namespace

// ---- the set-up view through the "Setup" view components ----------------------

namespace {

class SetupBaseDevice : public PDevice
{
    CM_CLASS(SetupBaseDevice, PDevice)

public:
    SetupBaseDevice() : PDevice("Setup", "Setup") {}
};
CmObject* SetupBaseDevice::clone() const { return new SetupBaseDevice; }

class SetupChildDevice : public SetupBaseDevice
{
    CM_CLASS(SetupChildDevice, SetupBaseDevice)
};
CmObject* SetupChildDevice::clone() const { return new SetupChildDevice; }

class SetupOtherChildDevice : public SetupBaseDevice
{
    CM_CLASS(SetupOtherChildDevice, SetupBaseDevice)
};
CmObject* SetupOtherChildDevice::clone() const { return new SetupOtherChildDevice; }

CmObject* setupViewObject = nullptr;
int32 setupViewContext = 0;

UView* makeSetupView(CmObject* object, int32 context, const char* name)
{
    setupViewObject = object;
    setupViewContext = context;
    return new UView(URect(0, 0, 20, 10), name);
}
UView* makeBaseSetupView(CmObject* object, int32 context) { return makeSetupView(object, context, "base"); }
UView* makeChildSetupView(CmObject* object, int32 context) { return makeSetupView(object, context, "child"); }

}  // namespace

TEST(PDeviceTest, SetupViewComesFromTheComponentOfTheClassThenOfABase)
{
    static const bool registered = [] {
        // The base's component first: the exact class must still win.
        FComponentRegistry* registry = FComponentRegistry::instance();
        return registry->registerView("SetupBaseDevice", PDevice::kSetupViewType, "Base", makeBaseSetupView) &&
               registry->registerView("SetupChildDevice", PDevice::kSetupViewType, "Child", makeChildSetupView);
    }();
    ASSERT_TRUE(registered);
    struct Case
    {
        const char* what;
        PDevice* device;
        const char* view;
    };
    Ref<PDevice> base(new SetupBaseDevice);
    Ref<PDevice> child(new SetupChildDevice);
    Ref<PDevice> other(new SetupOtherChildDevice);
    const Case cases[] = {
        {"its own class", base.get(), "base"},
        {"the exact class before a base", child.get(), "child"},
        {"a base when the class has none", other.get(), "base"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        setupViewObject = nullptr;
        UView* view = each.device->createView(PDevice::kSetupViewKind);
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->getName().text(), each.view);
        EXPECT_EQ(setupViewObject, static_cast<CmObject*>(each.device));
        EXPECT_EQ(setupViewContext, PDevice::kSetupViewKind);
        view->release();
        EXPECT_EQ(each.device->createView(1), nullptr);
    }
}
