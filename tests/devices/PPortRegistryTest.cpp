/*
 * Exercises a port registry from outside: ports are registered, looked up by ID, connected,
 * replaced by aliases while they are missing, and saved with their settings. Both fixtures build a
 * new registry for each test and hold one reference to each port they make, so a port has to leave
 * the registry before that reference is given back. An alias that loses its last connection, or
 * whose real port arrives, is taken out by a posted message, which is why counts are checked
 * before and after the messages run. The first letter of an ID is the opposite of a port's own
 * direction: a port made with input false has an "I" ID, one made with input true an "O" ID.
 */
#include "devices/PPortRegistry.h"

#include <gtest/gtest.h>

#include "app/PPortAddress.h"
#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/SettingsFolder.h"
#include "containers/CmArray.h"
#include "core/CmString.h"
#include "core/FMessenger.h"
#include "core/FTypesStringResult.h"
#include "devices/PAliasPort.h"
#include "devices/PDevice.h"
#include "devices/PPortQuery.h"
#include "devices/PortTestKit.h"

using archivetest::Ref;
using porttest::NotificationLog;
using porttest::TestPort;

namespace {

// Runs what the registry has posted. Alias removal waits for this call, so a test can look at the
// state in between or change it before the check is made.
void deliverMessages()
{
    FMessenger::instance()->processMessages();
}

// A fresh registry (not the global one) and a few devices for names.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { registry = new PPortRegistry; }
    // The order matters: connections and registrations go first, then the pending messages run
    // while ports and registry still exist, and only then are the references given back.
    // unregisterPort just returns false for a port that a test already took out or never
    // registered, so each port in the list can be treated alike.
    void TearDown() override
    {
        for (PPort* port : owned) {
            port->disconnectAll();
            registry->unregisterPort(port);
        }
        // Cutting connections above may have posted alias checks, and these need a living
        // registry.
        deliverMessages();
        for (PPort* port : owned)
            port->release();
        registry->release();
    }

    // A port owned by the test, released at the end.
    TestPort* port(CmObject* device, const char* name, bool input, const char* type = "midi",
                   const char* subtype = "system")
    {
        // The reference from new belongs to the owned list. A test must not release such a port
        // itself, or TearDown would release it a second time.
        auto* made = new TestPort(device, name, input, type, subtype);
        owned.push_back(made);
        return made;
    }
    TestPort* registered(CmObject* device, const char* name, bool input, const char* type = "midi",
                         const char* subtype = "system")
    {
        TestPort* made = port(device, name, input, type, subtype);
        registry->registerPort(made);
        return made;
    }
    // Gives the registry a descriptor list with these descriptors.
    void setDescriptors(std::initializer_list<PPortDescriptor*> list)
    {
        // The descriptors take the same way in as stored ones, through an attribute list read by
        // restoreDescriptors. The caller's reference to each descriptor is used up here, so a test
        // needs no release of its own.
        Ref<FAttributes> attributes(new FAttributes);
        for (PPortDescriptor* descriptor : list) {
            attributes->storeObjectInList("PortDescriptors", descriptor);
            descriptor->release();
        }
        registry->restoreDescriptors(*attributes);
    }
    // Describes a port that may be absent. The registry makes an alias in findPort only for an ID
    // it has such a description of; the optional user name lets another port with that name stand
    // in.
    static PPortDescriptor* describe(const char* id, const char* userName = nullptr)
    {
        auto* descriptor = new PPortDescriptor;
        descriptor->setID(id);
        descriptor->setType("midi");
        if (userName)
            descriptor->setUserName(userName);
        return descriptor;
    }

    PPortRegistry* registry = nullptr;
    // The devices give the middle part of an ID, "Dev" or "New". As fixture members they are
    // destroyed after TearDown has run, so they outlive the ports made on them.
    Ref<PDevice> dev{new PDevice("Dev", "Dev")};
    Ref<PDevice> other{new PDevice("New", "New")};
    std::vector<TestPort*> owned;
};

// ---- registration -----------------------------------------------------------------

TEST_F(RegistryTest, RegistrationNumbersAndFlags)
{
    TestPort* a = registered(dev.get(), "A", false);
    TestPort* b = registered(dev.get(), "B", true);
    EXPECT_TRUE(a->hasFlag(PPort::kRegistered));
    EXPECT_GT(a->getPortNumber(), 0);  // 0 stands for "Not Connected"
    // Numbers rise in the order of registration.
    EXPECT_GT(b->getPortNumber(), a->getPortNumber());
    EXPECT_EQ(2, registry->countPorts());
    EXPECT_EQ(a, registry->getPort(0));
    // With two ports the valid indexes are 0 and 1; an index past the end gives null.
    EXPECT_EQ(nullptr, registry->getPort(2));
    EXPECT_EQ(b, registry->findPortByNumber(b->getPortNumber()));
    EXPECT_EQ(nullptr, registry->findPortByNumber(0));

    // A port keeps its number when registered again, and is listed once.
    const int32 number = a->getPortNumber();
    ASSERT_TRUE(registry->unregisterPort(a));
    EXPECT_FALSE(a->hasFlag(PPort::kRegistered));
    EXPECT_FALSE(registry->unregisterPort(a));
    registry->registerPort(a);
    registry->registerPort(a);
    EXPECT_EQ(number, a->getPortNumber());
    // B was there all along and A came back through two calls. Without the check for a port
    // already listed the count would be 3.
    EXPECT_EQ(2, registry->countPorts());
}

TEST_F(RegistryTest, InterfaceFace)
{
    TestPort* a = registered(dev.get(), "A", false);
    IPortRegistry* face = nullptr;
    // Success is 0, and the interface comes with a reference of its own, which the release at the
    // end gives back.
    ASSERT_EQ(0, registry->queryInterface(IPortRegistry::iid.bytes(), reinterpret_cast<void**>(&face)));
    ASSERT_NE(nullptr, face);
    EXPECT_EQ(1, face->countPorts());
    EXPECT_EQ(static_cast<IPort*>(a), face->getPortAt(0));
    EXPECT_EQ(nullptr, face->getPortAt(-1));
    // Port A was made with input false, so its ID starts with "I"; the same names with "O" are a
    // different port and find nothing.
    EXPECT_EQ(static_cast<IPort*>(a), face->findPortByID("I|Dev|A"));
    EXPECT_EQ(nullptr, face->findPortByID("O|Dev|A"));
    EXPECT_EQ(nullptr, face->findPortByID(nullptr));

    auto* result = new FTypes::StringResult;
    // The interface answers with numbers: 2 for an unusable argument such as null, 0 when the work
    // is done, and 1 when there was nothing to do.
    EXPECT_EQ(2, face->makePortID(nullptr, "Dev", "A", true));
    EXPECT_EQ(0, face->makePortID(result, "Dev", "A", false));
    EXPECT_STREQ("O|Dev|A", result->getText());
    result->release();

    // An object that is no port gives 2, like null, while a real port that is not registered gives
    // 1, as the last call of this test shows.
    Ref<CmString> notAPort(new CmString);
    EXPECT_EQ(2, face->unregister(notAPort.get()));
    EXPECT_EQ(2, face->unregister(nullptr));
    TestPort* b = registered(dev.get(), "B", true);
    ASSERT_TRUE(a->connect(b));
    EXPECT_EQ(0, face->unregister(static_cast<IPort*>(a)));
    EXPECT_EQ(0, a->getConnectionCount());  // disconnected first
    EXPECT_EQ(0, b->getConnectionCount());
    EXPECT_EQ(1, face->unregister(static_cast<IPort*>(a)));
    face->release();
}

TEST_F(RegistryTest, ListenersHearPortListChangesInOrder)
{
    NotificationLog first;
    NotificationLog second;
    ASSERT_TRUE(registry->addNotification(&first));
    ASSERT_TRUE(registry->addNotification(&second));
    TestPort* a = registered(dev.get(), "A", false);
    registry->unregisterPort(a);
    // Registering and unregistering both send code 100, so a listener has to ask the registry
    // which of the two happened.
    EXPECT_EQ((std::vector<int32>{100, 100}), first.codes);
    EXPECT_EQ((std::vector<PPort*>{a, a}), first.ports);
    EXPECT_EQ(first.codes, second.codes);

    ASSERT_TRUE(registry->removeNotification(&first));
    EXPECT_FALSE(registry->removeNotification(&first));
    registry->registerPort(a);
    // After its removal the first log stays at two entries, while the second hears the third
    // change.
    EXPECT_EQ(2u, first.codes.size());
    EXPECT_EQ(3u, second.codes.size());
    // The log is a local object and A is still registered. TearDown will unregister A after this
    // log is gone, so the log must leave the listener list here.
    registry->removeNotification(&second);
}

TEST_F(RegistryTest, ListenerMayRemoveItselfWhileBeingTold)
{
    // A listener that changes the listener list from inside the notification: it takes out itself
    // and the one that comes after it. The registry has to survive both while it is still going
    // through the list.
    struct Leaver : IPortRegistryNotification
    {
        void onPortRegistryChange(PPort*, int32) override
        {
            ++calls;
            owner->removeNotification(this);
            owner->removeNotification(next);
        }
        PPortRegistry* owner = nullptr;
        IPortRegistryNotification* next = nullptr;
        int calls = 0;
    } leaver;
    NotificationLog later;
    leaver.owner = registry;
    leaver.next = &later;
    // Has to be added before the other one, since listeners are told in the order they were added.
    // The other way round the log would have heard the change before its removal.
    registry->addNotification(&leaver);
    registry->addNotification(&later);
    registered(dev.get(), "A", false);
    // A second change shows that the removal lasts: the count of calls stays at 1.
    registered(dev.get(), "B", false);
    EXPECT_EQ(1, leaver.calls);
    EXPECT_TRUE(later.codes.empty());  // removed before its turn
}

TEST(PortRegistryGlobalTest, RenameAndVisibilityReachListeners)
{
    // The changes below are made on the port and not through the registry, and the listeners of
    // the global registry hear of them. That registry lives on after the test, so the port and the
    // log both have to be taken out again.
    PPortRegistry* registry = PPortRegistry::instance();
    ASSERT_EQ(registry, PPortRegistry::instance());
    ASSERT_EQ(registry, PPortRegistry::existingInstance());
    Ref<PDevice> dev(new PDevice("Global", "Global"));
    Ref<TestPort> port(new TestPort(dev.get(), "Keys", false));
    NotificationLog log;
    registry->addNotification(&log);
    registry->registerPort(port.get());
    port->setUserName("Piano");
    port->setUserName("Piano");  // unchanged: no notification
    port->rename("Grand");
    port->setVisible(false);
    port->setVisible(false);
    port->setVisible(true);
    // Comes before the log is removed, so that the last 100 is recorded too.
    registry->unregisterPort(port.get());
    registry->removeNotification(&log);
    // In order: registered (100), user name set (101), renamed (101), hidden (102), shown (102),
    // unregistered (100). The repeated user name and the repeated setVisible(false) add nothing.
    EXPECT_EQ((std::vector<int32>{100, 101, 101, 102, 102, 100}), log.codes);
    for (PPort* told : log.ports)
        EXPECT_EQ(port.get(), told);
}

// ---- collecting ------------------------------------------------------------------

TEST_F(RegistryTest, CollectPortsFindsTheMidiSourceInRegistrationOrder)
{
    // Five ports, of which two may be found: this one has the wrong direction, the audio port the
    // wrong type, and the last one gets the hidden flag.
    registered(dev.get(), "Out", true);
    TestPort* keys = registered(dev.get(), "Keys", false);
    registered(dev.get(), "Audio", false, "audio");
    TestPort* pads = registered(other.get(), "Pads", false);
    TestPort* hidden = registered(other.get(), "Hidden", false);
    hidden->setFlags(PPort::kHidden);

    // kOutputs selects the ports made with input false, the ones with an "I" ID.
    PPortQuery query(PPortQuery::kOutputs, "midi");
    Ref<CmArray> found(new CmArray(0, 10));
    ASSERT_TRUE(registry->collectPorts(query, *found));
    ASSERT_EQ(2, found->getCount());
    EXPECT_EQ(keys, found->at(0));
    EXPECT_EQ(pads, found->at(1));

    // The application's way to its stored source: the ID among the matches.
    EXPECT_EQ(pads, registry->findPort(PPortID("I|New|Pads"), false));

    PPortQuery none(PPortQuery::kInputs, "audio");
    Ref<CmArray> empty(new CmArray(0, 10));
    // The only audio port has the other direction, so nothing matches, and the result says so.
    EXPECT_FALSE(registry->collectPorts(none, *empty));
}

// ---- aliases ------------------------------------------------------------------------

TEST_F(RegistryTest, RealPortTakesOverTheAliasConnections)
{
    setDescriptors({describe("I|Dev|A")});
    // No port has this ID yet, but a descriptor does, and the second argument allows an alias to
    // be made from it. The "I" in the ID makes the alias an output.
    PPort* alias = registry->findPort(PPortID("I|Dev|A"), true);
    ASSERT_NE(nullptr, alias);
    EXPECT_TRUE(alias->isKindOf("PAliasPort"));
    EXPECT_TRUE(alias->isOfSubtype("alias"));
    EXPECT_TRUE(alias->isOfType("midi"));
    EXPECT_TRUE(alias->isOutput());
    EXPECT_GT(alias->getPortNumber(), 0);
    EXPECT_EQ(alias, registry->findPort(PPortID("I|Dev|A"), true));  // no second alias
    EXPECT_EQ(1, registry->countAliasPorts());

    TestPort* in1 = registered(dev.get(), "In 1", true);
    TestPort* in2 = registered(other.get(), "In 2", true);
    ASSERT_TRUE(alias->connect(in1));
    ASSERT_TRUE(alias->connect(in2));

    NotificationLog log;
    registry->addNotification(&log);
    // This port has the ID the alias stands for. Registering it moves both connections over at
    // once, while the emptied alias stays listed until its message runs.
    TestPort* real = registered(dev.get(), "A", false);
    EXPECT_EQ(2, real->getConnectionCount());
    EXPECT_TRUE(real->isConnectedTo(in1));
    EXPECT_TRUE(real->isConnectedTo(in2));
    EXPECT_EQ(0, alias->getConnectionCount());
    EXPECT_EQ(1, registry->countAliasPorts());  // removed only when its message arrives
    deliverMessages();
    EXPECT_EQ(0, registry->countAliasPorts());
    EXPECT_EQ(real, registry->findPort(PPortID("I|Dev|A"), false));
    // Only one port was registered after the log was added, so the second 100 belongs to the alias
    // leaving the list.
    EXPECT_EQ((std::vector<int32>{100, 100}), log.codes);
    registry->removeNotification(&log);
}

TEST_F(RegistryTest, AliasShowsTheMissingPortsNames)
{
    // The shown name is "Missing: " followed by the user name, or by the system name when the
    // descriptor has no user name.
    PPortDescriptor* withUser = describe("I|Bus|Keys", "Piano");
    PPortDescriptor* withoutUser = describe("O|Bus|Keys");
    withoutUser->setSysName("Keys (system)");
    setDescriptors({withUser, withoutUser});
    PPort* piano = registry->findPort(PPortID("I|Bus|Keys"), true);
    PPort* keys = registry->findPort(PPortID("O|Bus|Keys"), true);
    ASSERT_TRUE(piano && keys);
    FString text;
    piano->getDisplayName(text);
    EXPECT_STREQ("Missing: Piano", text.text());
    keys->getDisplayName(text);
    EXPECT_STREQ("Missing: Keys (system)", text.text());
    EXPECT_FALSE(keys->isOutput());
    // The name part of the ID, not the descriptor's "Keys (system)", which is used for display
    // only.
    EXPECT_STREQ("Keys", keys->getSystemName().text());
    EXPECT_TRUE(keys->getDeviceName(text));
    EXPECT_STREQ("Bus", text.text());
    PPortID id;
    ASSERT_TRUE(keys->getPortID(id));
    EXPECT_STREQ("O|Bus|Keys", id.text());

    Ref<CmObject> copy(keys->clone());
    EXPECT_TRUE(copy->isKindOf("PAliasPort"));
    // The copy points to the same descriptor object and does not get a second one.
    EXPECT_EQ(static_cast<PAliasPort*>(keys)->getDescriptor(), static_cast<PAliasPort*>(copy.get())->getDescriptor());
}

TEST_F(RegistryTest, AliasWithoutConnectionsIsRemovedAfterItsCheck)
{
    setDescriptors({describe("I|Dev|Gone")});
    PPort* alias = registry->findPort(PPortID("I|Dev|Gone"), true);
    TestPort* sink = registered(dev.get(), "Sink", true);
    ASSERT_TRUE(alias->connect(sink));
    // Losing the last connection only posts a check; the alias is still listed on the next line.
    ASSERT_TRUE(alias->disconnect(sink));
    EXPECT_EQ(1, registry->countAliasPorts());
    // Connected again before the check arrives: it stays.
    ASSERT_TRUE(alias->connect(sink));
    // The check looks at the connections at the time it runs and not at the time it was posted, so
    // the new connection saves the alias.
    deliverMessages();
    EXPECT_EQ(1, registry->countAliasPorts());
    // Cutting the connection from the other end leads to the same check.
    sink->disconnectAll();
    deliverMessages();
    EXPECT_EQ(0, registry->countAliasPorts());
    EXPECT_EQ(nullptr, registry->findPort(PPortID("I|Dev|Gone"), false));
}

TEST_F(RegistryTest, MissingPortWithoutDescriptorGetsNoAlias)
{
    registry->addMapping("O|Old|X", "O|New|Y");
    // The mapping leads to a port that is absent, and no descriptor has this ID. There is nothing
    // to build an alias from, so the result is null even though making one is allowed.
    EXPECT_EQ(nullptr, registry->findPort(PPortID("O|Old|X"), true));
    EXPECT_EQ(0, registry->countAliasPorts());

    TestPort* y = registered(other.get(), "Y", true);
    // Y on device "New" has the ID "O|New|Y", the target of the mapping, so asking for the old ID
    // now gives Y.
    EXPECT_EQ(y, registry->findPort(PPortID("O|Old|X"), true));
    EXPECT_EQ(nullptr, registry->findPort(PPortID("O|Old|X"), false));  // mappings only with create
}

TEST_F(RegistryTest, MappingsAreKeptOnceAndTheFirstWins)
{
    registry->addMapping("O|Old|X", "O|New|Y");
    // The same pair again is dropped.
    registry->addMapping("O|Old|X", "O|New|Y");
    EXPECT_EQ(1, registry->countMappings());
    // Source and target are compared together: the same source with another target is a new
    // mapping, so the count goes to 2.
    registry->addMapping("O|Old|X", "O|New|Z");
    EXPECT_EQ(2, registry->countMappings());
    TestPort* z = registered(other.get(), "Z", true);
    // The first mapping names Y, which is absent: the second is not tried.
    EXPECT_EQ(nullptr, registry->resolveMissingPort(PPortID("O|Old|X"), false));
    TestPort* y = registered(other.get(), "Y", true);
    EXPECT_EQ(y, registry->resolveMissingPort(PPortID("O|Old|X"), false));
    (void)z;
}

TEST_F(RegistryTest, DescriptorPicksTheLeastConnectedMatch)
{
    // The ID matches neither of the two ports below; they can be chosen only because their user
    // name is "Piano" as well.
    setDescriptors({describe("I|Gone|Keys", "Piano")});
    TestPort* first = registered(dev.get(), "P1", false);
    TestPort* second = registered(other.get(), "P2", false);
    // The name is written in place through the returned reference, without going through
    // setUserName.
    first->getUserName().assign("Piano");
    second->getUserName().assign("Piano");
    EXPECT_EQ(first, registry->findPort(PPortID("I|Gone|Keys"), true));  // tie: earlier
    TestPort* sink = registered(dev.get(), "Sink", true);
    ASSERT_TRUE(first->connect(sink));
    // First has one connection now and second has none, so the choice moves from the earlier port
    // to the less used one.
    EXPECT_EQ(second, registry->findPort(PPortID("I|Gone|Keys"), true));
    // A matching port was found each time, so no alias was made although the calls allowed it.
    EXPECT_EQ(0, registry->countAliasPorts());
}

TEST_F(RegistryTest, MakeAliasForALivePortAndGiveItBack)
{
    TestPort* source = registered(dev.get(), "Src", false);
    TestPort* sink = registered(dev.get(), "Sink", true);
    ASSERT_TRUE(source->connect(sink));
    // Makes an alias for a port that is present and moves its connections to it: the source ends
    // up with none and the sink is connected to the alias.
    PAliasPort* alias = registry->makeAliasFor(source, true);
    ASSERT_NE(nullptr, alias);
    // With false no alias is made, but one that exists is still returned.
    EXPECT_EQ(alias, registry->makeAliasFor(source, false));
    EXPECT_TRUE(alias->isConnectedTo(sink));
    EXPECT_EQ(0, source->getConnectionCount());
    EXPECT_TRUE(sink->isConnectedTo(alias));

    // The device goes away and comes back: its port takes the connection back.
    registry->unregisterPort(source);
    // The alias has the ID of this port, so registering it again starts the same takeover as for
    // any missing port that arrives.
    registry->registerPort(source);
    EXPECT_TRUE(source->isConnectedTo(sink));
    deliverMessages();
    EXPECT_EQ(0, registry->countAliasPorts());

    // A port without a device can be registered but gets no alias, even when making one is
    // allowed.
    TestPort* orphan = port(nullptr, "NoDevice", false);
    registry->registerPort(orphan);
    EXPECT_EQ(nullptr, registry->makeAliasFor(orphan, true));
}

TEST_F(RegistryTest, RemoveDeviceAliasesDropsOnlyThatDevice)
{
    setDescriptors({describe("I|Dev|A"), describe("I|New|B")});
    PPort* a = registry->findPort(PPortID("I|Dev|A"), true);
    PPort* b = registry->findPort(PPortID("I|New|B"), true);
    TestPort* sink = registered(dev.get(), "Sink", true);
    a->connect(sink);
    b->connect(sink);
    // Unlike the check after a lost connection, this works at once: the count drops before any
    // message runs. The alias of the device "New" keeps its connection to the same sink.
    registry->removeDeviceAliases(dev.get());
    EXPECT_EQ(1, registry->countAliasPorts());
    EXPECT_EQ(b, registry->getAliasPort(0));
    EXPECT_TRUE(sink->isConnectedTo(b));
    EXPECT_FALSE(sink->isConnectedTo(a));
    deliverMessages();  // the posted check finds nothing left to do
    EXPECT_EQ(1, registry->countAliasPorts());
}

TEST_F(RegistryTest, MappingRowsMoveConnectionsAndRememberThem)
{
    setDescriptors({describe("I|Gone|Keys")});
    auto* alias = static_cast<PAliasPort*>(registry->findPort(PPortID("I|Gone|Keys"), true));
    TestPort* sink = registered(dev.get(), "Sink", true);
    TestPort* target = registered(other.get(), "Pads", false);
    ASSERT_TRUE(alias->connect(sink));

    // A row with no port chosen must not touch the alias, and the wish to map always must not
    // store a mapping without a target.
    Ref<PPortMapping> unmapped(new PPortMapping(alias));
    unmapped->setMapAlways(true);
    EXPECT_FALSE(unmapped->apply(*registry));  // no target: nothing changes
    EXPECT_EQ(0, registry->countMappings());
    EXPECT_TRUE(alias->isConnectedTo(sink));

    Ref<PPortMapping> mapping(new PPortMapping(alias));
    mapping->setTarget(target);
    mapping->setMapAlways(true);
    // Taken before the row is applied, so that the same choice can be applied a second time below.
    Ref<PPortMapping> copy(static_cast<PPortMapping*>(mapping->clone()));
    EXPECT_EQ(target, copy->getTarget());
    EXPECT_TRUE(copy->isMapAlways());
    // Does two things: it moves the connections of the alias to the target and, because of
    // setMapAlways, stores the pair of IDs in the registry.
    EXPECT_TRUE(mapping->apply(*registry));
    EXPECT_TRUE(target->isConnectedTo(sink));
    EXPECT_EQ(0, alias->getConnectionCount());
    ASSERT_EQ(1, registry->countMappings());
    EXPECT_STREQ("I|Gone|Keys", registry->getMapping(0)->getSourceID().text());
    EXPECT_STREQ("I|New|Pads", registry->getMapping(0)->getDestID().text());
    // The alias has no connections left and the pair is already stored. This still counts as
    // success, and the mapping is not added twice.
    EXPECT_TRUE(copy->apply(*registry));  // the same choice again
    EXPECT_EQ(1, registry->countMappings());

    // The rows hold the alias: it outlives its removal from the registry.
    deliverMessages();
    EXPECT_EQ(0, registry->countAliasPorts());
    EXPECT_STREQ("alias", mapping->getAlias()->getSubtypeName());

    // Next time the missing port is asked for, the mapping answers.
    EXPECT_EQ(target, registry->findPort(PPortID("I|Gone|Keys"), true));
}

TEST_F(RegistryTest, AMappingToAPortThatWentAppliesNothing)
{
    setDescriptors({describe("I|Gone|Keys")});
    auto* alias = static_cast<PAliasPort*>(registry->findPort(PPortID("I|Gone|Keys"), true));
    TestPort* sink = registered(dev.get(), "Sink", true);
    ASSERT_TRUE(alias->connect(sink));
    // The chosen port's device lets it go while the row still shows it.
    auto* target = new TestPort(other.get(), "Pads", false);
    // Registered by hand and kept out of the owned list, because the test releases this port
    // itself further down and TearDown must not do it again.
    registry->registerPort(target);
    Ref<PPortMapping> mapping(new PPortMapping(alias));
    mapping->setTarget(target);
    mapping->setMapAlways(true);
    // The row was given the port before this point. With the registry and the test letting go, its
    // reference is the only one left, so the pointer it returns stays valid.
    registry->unregisterPort(target);
    target->release();
    ASSERT_EQ(1, mapping->getTarget()->getRefCount()) << "the row keeps the port alive";

    // A living port is not enough: it must still be registered. Otherwise the connections would
    // move to a port nobody can find, and a mapping to it would be remembered.
    EXPECT_FALSE(mapping->apply(*registry));
    EXPECT_TRUE(alias->isConnectedTo(sink)) << "the connection stays with the alias";
    EXPECT_EQ(0, mapping->getTarget()->getConnectionCount());
    EXPECT_EQ(0, registry->countMappings());
    mapping->setTarget(nullptr);
}

TEST_F(RegistryTest, ResolvingMissingPortsWithoutDialogMovesToMatchingPorts)
{
    // One missing port has a user name that can be matched, the other has none, so only the first
    // can be resolved.
    setDescriptors({describe("I|Gone|Keys", "Piano"), describe("O|Gone|Out")});
    PPort* keys = registry->findPort(PPortID("I|Gone|Keys"), true);
    PPort* out = registry->findPort(PPortID("O|Gone|Out"), true);
    TestPort* sink = registered(dev.get(), "Sink", true);
    TestPort* source = registered(dev.get(), "Source", false);
    keys->connect(sink);
    out->connect(source);
    TestPort* piano = registered(other.get(), "Renamed", false);
    // From here on a registered port matches the first descriptor by user name, although its own
    // name and its device differ.
    piano->getUserName().assign("Piano");

    registry->resolveMissingPorts(true, nullptr);  // the dialog is not there: nothing moves
    EXPECT_TRUE(keys->isConnectedTo(sink));

    registry->resolveMissingPorts(false, "audio");  // no alias of that type
    EXPECT_TRUE(keys->isConnectedTo(sink));

    registry->resolveMissingPorts(false, "midi");
    EXPECT_TRUE(piano->isConnectedTo(sink));
    EXPECT_TRUE(out->isConnectedTo(source));  // nothing matches it
    deliverMessages();
    // The first alias gave its connection to the matching port and is gone after its message; the
    // second is still connected and stays.
    EXPECT_EQ(1, registry->countAliasPorts());
}

// ---- descriptors with the studio -----------------------------------------------------

TEST_F(RegistryTest, StoresDescriptorsOfConnectedPorts)
{
    TestPort* keys = registered(dev.get(), "Keys", false);
    // Connected like the port above, yet left out of the stored list because of its "merged"
    // subtype. The next port is left out because it has no connection.
    TestPort* merged = registered(dev.get(), "All", false, "midi", "merged");
    registered(dev.get(), "Idle", false);
    TestPort* sink = registered(other.get(), "Sink", true);
    keys->getUserName().assign("Piano");
    keys->connect(sink);
    merged->connect(sink);
    setDescriptors({describe("O|Gone|Out")});
    PPort* alias = registry->findPort(PPortID("O|Gone|Out"), true);
    alias->connect(keys);

    Ref<FAttributes> attributes(new FAttributes);
    ASSERT_TRUE(registry->storeDescriptors(*attributes));
    // Three entries: the two connected system ports in the order of registration, then the alias.
    ASSERT_EQ(3, attributes->countList("PortDescriptors"));
    std::vector<std::string> ids;
    std::vector<std::string> subtypes;
    // Each call moves a read position in the list forward and hands out a reference, which is
    // released at the end of the round.
    while (FAttributes* entry = attributes->nextSubAttributes("PortDescriptors")) {
        FString text;
        entry->getString("ID", text);
        ids.push_back(text.text());
        // Cleared so that the ID read just before cannot be taken for the subtype of an entry that
        // has none.
        text.assign("");
        entry->getString("Subtype", text);
        subtypes.push_back(text.text());
        entry->release();
    }
    EXPECT_EQ((std::vector<std::string>{"I|Dev|Keys", "O|New|Sink", "O|Gone|Out"}), ids);
    // The alias stores the description of the missing port, not "alias".
    EXPECT_EQ("", subtypes[2]);

    // Read back by a registry of the next run.
    Ref<PPortRegistry> next(new PPortRegistry);
    // The loop above left the read position at the end of the list; without this the next registry
    // would have nothing to read.
    attributes->rewindAllLists();
    ASSERT_TRUE(next->restoreDescriptors(*attributes));
    ASSERT_NE(nullptr, next->getDescriptors());
    EXPECT_EQ(3, next->getDescriptors()->getCount());
    EXPECT_STREQ("Piano", next->getDescriptors()->at(0)->getUserName().text());
    next->dropDescriptors();
    EXPECT_EQ(nullptr, next->getDescriptors());
}

TEST_F(RegistryTest, DescriptorLoadingStopsAtTheFirstBadEntry)
{
    Ref<FAttributes> attributes(new FAttributes);
    // The third entry has no ID. Loading keeps the two before it and does not go on to the fourth,
    // which is valid. The port setup file is read differently: there a bad entry is skipped and
    // the rest is used.
    const char* const ids[] = {"I|A|1", "I|A|2", nullptr, "I|A|4"};
    for (const char* id : ids) {
        auto* entry = new FAttributes;
        if (id)
            entry->setString("ID", id);
        entry->setString("Type", "midi");
        attributes->appendSubAttributes("PortDescriptors", entry);
    }
    registry->restoreDescriptors(*attributes);
    ASSERT_NE(nullptr, registry->getDescriptors());
    EXPECT_EQ(2, registry->getDescriptors()->getCount());

    Ref<FAttributes> empty(new FAttributes);
    registry->restoreDescriptors(*empty);
    // A store without entries drops the earlier list, and the result is null rather than an empty
    // list.
    EXPECT_EQ(nullptr, registry->getDescriptors());
}

// ---- addresses --------------------------------------------------------------------------

TEST_F(RegistryTest, PortAddressesRoundTrip)
{
    TestPort* keys = registered(dev.get(), "Keys", false);
    TestPort* input = registered(other.get(), "In", true);
    PPortAddress address;
    // An address holds only the device name and the port name. It has no direction, so whoever
    // uses it has to add that.
    ASSERT_TRUE(registry->makePortAddress(keys, address));
    EXPECT_EQ(PPortAddress::kDeviceAndPort, address.kind);
    EXPECT_STREQ("Dev", address.firstName.text());
    EXPECT_STREQ("Keys", address.secondName.text());

    // The port to be connected was made with input true, so the address is looked up among the
    // ports with an "I" ID.
    ASSERT_TRUE(registry->connectToAddress(input, address, false));
    EXPECT_TRUE(input->isConnectedTo(keys));
    PPortAddress connected;
    ASSERT_TRUE(registry->makeConnectedPortAddress(input, connected));
    EXPECT_STREQ("Keys", connected.secondName.text());

    PPortAddress none;
    input->disconnectAll();
    // Having no connection is not an error: the call succeeds and the names stay empty.
    ASSERT_TRUE(registry->makeConnectedPortAddress(input, none));
    EXPECT_STREQ("", none.firstName.text());

    TestPort* orphan = port(nullptr, "Orphan", false);
    // Without a device there is no first name to write, so no address can be made.
    EXPECT_FALSE(registry->makePortAddress(orphan, none));
    EXPECT_FALSE(registry->connectToAddress(nullptr, address, true));

    PPortAddress otherKind;
    // A kind other than kDeviceAndPort counts as done without a connection, and no alias is made
    // although the call allows it.
    otherKind.kind = 1;
    EXPECT_TRUE(registry->connectToAddress(input, otherKind, true));  // nothing to connect
    EXPECT_EQ(0, input->getConnectionCount());

    PPortAddress missing;
    missing.kind = PPortAddress::kDeviceAndPort;
    missing.firstName = "Unplugged";
    missing.secondName = "Keys";
    EXPECT_FALSE(registry->connectToAddress(input, missing, false));
    // The last argument allows an alias here even though no descriptor names this port, which
    // findPort would not do. Its names come from the address, and its direction and type fit the
    // port it is connected to.
    ASSERT_TRUE(registry->connectToAddress(input, missing, true));
    ASSERT_EQ(1, registry->countAliasPorts());
    PPortID id;
    registry->getAliasPort(0)->getPortID(id);
    EXPECT_STREQ("I|Unplugged|Keys", id.text());
    EXPECT_TRUE(registry->getAliasPort(0)->isOfType("midi"));
}


// ---- "Port Setup" ---------------------------------------------------------------------------

class PortSetupTest : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        registry = new PPortRegistry;
    }
    // The tests of this fixture make no connections and no aliases, so there is nothing to
    // disconnect and no message to wait for.
    void TearDown() override
    {
        for (PPort* port : owned) {
            registry->unregisterPort(port);
            port->release();
        }
        registry->release();
    }
    // The type is fixed to "midi" and the subtype is open, since the subtype decides whether the
    // settings of a port are kept.
    TestPort* registered(CmObject* device, const char* name, bool input, const char* subtype = "system")
    {
        auto* made = new TestPort(device, name, input, "midi", subtype);
        owned.push_back(made);
        registry->registerPort(made);
        return made;
    }

    // The name under which the registry reads and writes its setup, so it has to be the same here.
    static constexpr const char* kFile = "Port Setup.xml";
    PPortRegistry* registry = nullptr;
    Ref<PDevice> bus{new PDevice("Bus", "Bus")};
    std::vector<TestPort*> owned;
};

// Ends every line, the last one included, with a carriage return, because the saved file is
// compared character by character.
std::string crLines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text.append(line).append("\r");
    return text;
}

// Serves both as the text expected after saving and as the input of the next run. A setting is
// written only where there is one: the first port has no "Hidden" entry and the second no
// "UserName".
const std::string kSavedSetup = crLines({
    "<PortSetup>",
    "   <list name=\"Settings\" type=\"list\">",
    "      <item>",
    "         <string name=\"ID\" value=\"I|Bus|Keys\"/>",
    "         <string name=\"UserName\" value=\"Piano\"/>",
    "      </item>",
    "      <item>",
    "         <string name=\"ID\" value=\"O|Bus|Out\"/>",
    "         <int name=\"Hidden\" value=\"1\"/>",
    "      </item>",
    "   </list>",
    "   <list name=\"Mappings\" type=\"list\">",
    "      <item>",
    "         <string name=\"SourceID\" value=\"I|Old|X\"/>",
    "         <string name=\"DestID\" value=\"I|Bus|Keys\"/>",
    "      </item>",
    "   </list>",
    "</PortSetup>",
});

TEST_F(PortSetupTest, SavesSystemPortSettingsAndMappings)
{
    TestPort* keys = registered(bus.get(), "Keys", false);
    keys->getUserName().assign("Piano");
    TestPort* out = registered(bus.get(), "Out", true);
    out->setFlags(PPort::kHidden);
    // Has a user name like the first port but is no system port, so it must not appear in the
    // file.
    TestPort* virtualPort = registered(bus.get(), "Virtual", false, "virtual");
    virtualPort->getUserName().assign("Not kept");
    registry->addMapping("I|Old|X", "I|Bus|Keys");
    ASSERT_TRUE(registry->savePortSetup());
    EXPECT_EQ(kSavedSetup, readFile(kFile));
}

TEST_F(PortSetupTest, NextRunRestoresSettingsWhenThePortsRegister)
{
    writeFile(kFile, kSavedSetup);
    Ref<PPortRegistry> next(new PPortRegistry);
    ASSERT_TRUE(next->loadPortSetup());
    EXPECT_EQ(0, next->getSkippedSetupEntries());
    ASSERT_EQ(1, next->countMappings());
    EXPECT_STREQ("I|Old|X", next->getMapping(0)->getSourceID().text());
    // The settings are in memory before any port exists; they wait there until a port with this ID
    // is registered.
    EXPECT_NE(nullptr, next->findPortSettings(PPortID("O|Bus|Out")));

    Ref<TestPort> keys(new TestPort(bus.get(), "Keys", false));
    Ref<TestPort> out(new TestPort(bus.get(), "Out", true));
    // The same ID as the first port, so only the subtype can keep it from taking the name "Piano".
    Ref<TestPort> notSystem(new TestPort(bus.get(), "Keys", false, "midi", "virtual"));
    next->registerPort(keys.get());
    next->registerPort(out.get());
    next->registerPort(notSystem.get());
    EXPECT_STREQ("Piano", keys->getUserName().text());
    EXPECT_TRUE(keys->isVisible());
    EXPECT_FALSE(out->isVisible());
    EXPECT_STREQ("", notSystem->getUserName().text());  // only system ports take settings

    // Changed while running, kept when the port goes, written at the next save.
    keys->getUserName().assign("Grand");
    // Unregistering has to bring the remembered settings up to date. At the time of saving the
    // port is gone, and the file would otherwise still say "Piano".
    next->unregisterPort(keys.get());
    next->unregisterPort(out.get());
    next->unregisterPort(notSystem.get());
    ASSERT_TRUE(next->savePortSetup());
    EXPECT_NE(std::string::npos, readFile(kFile).find("value=\"Grand\""));
}

TEST_F(PortSetupTest, NothingToSaveDeletesTheFile)
{
    writeFile(kFile, "<PortSetup></PortSetup>");
    registered(bus.get(), "Plain", false);  // nothing of its own to keep, but its ID is
    ASSERT_TRUE(registry->savePortSetup());
    EXPECT_TRUE(exists(kFile));

    Ref<PPortRegistry> empty(new PPortRegistry);
    // No ports, no settings and no mappings: saving succeeds by removing the file, so nothing
    // stale is loaded next time.
    ASSERT_TRUE(empty->savePortSetup());
    EXPECT_FALSE(exists(kFile));
    ASSERT_TRUE(empty->savePortSetup());  // and again, without a file
}

TEST_F(PortSetupTest, MissingOrUnreadableFileKeepsWhatIsThere)
{
    // Something to lose: every failed load below must leave this mapping in place.
    registry->addMapping("I|A|1", "I|B|2");
    EXPECT_FALSE(registry->loadPortSetup());
    EXPECT_EQ(1, registry->countMappings());

    // In turn: no XML, XML with a wrong root, a file cut off in the middle of an attribute, and an
    // empty file. The third starts out correctly, so the whole text has to be read before anything
    // in the registry is replaced.
    const char* const broken[] = {
        "not xml at all",
        "<OtherRoot><list name=\"Mappings\" type=\"list\"></list></OtherRoot>",
        "<PortSetup>\r   <list name=\"Mappings\" type=\"list\">\r      <item>\r         <string name=\"SourceID\" va",
        "",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        writeFile(kFile, text);
        EXPECT_FALSE(registry->loadPortSetup());
        EXPECT_EQ(1, registry->countMappings());
    }
}

TEST_F(PortSetupTest, DamagedEntriesAreSkippedAndCounted)
{
    // Of six settings the first and the last are good. Between them are one without an ID, one
    // with an unknown direction letter, one whose ID is a number, and a second one for the same
    // port. Of five mappings the second and the last are good; the others lack a target, have a
    // malformed source, or repeat a pair. That makes 4 + 3 = 7 skipped entries.
    writeFile(kFile, crLines({
        "<PortSetup>",
        "   <list name=\"Settings\" type=\"list\">",
        "      <item>",
        "         <string name=\"ID\" value=\"I|Bus|Keys\"/>",
        "         <string name=\"UserName\" value=\"Piano\"/>",
        "         <obj class=\"CmString\" name=\"Planted\" ID=\"1\"></obj>",
        "      </item>",
        "      <item><string name=\"UserName\" value=\"no ID\"/></item>",
        "      <item><string name=\"ID\" value=\"X|Bus|Keys\"/></item>",
        "      <item><int name=\"ID\" value=\"7\"/></item>",
        "      <item><string name=\"ID\" value=\"I|Bus|Keys\"/><string name=\"UserName\" value=\"Second\"/></item>",
        "      <item><string name=\"ID\" value=\"O|Bus|Out\"/><int name=\"Hidden\" value=\"1\"/></item>",
        "   </list>",
        "   <list name=\"Mappings\" type=\"list\">",
        "      <item><string name=\"SourceID\" value=\"I|Old|X\"/></item>",
        "      <item><string name=\"SourceID\" value=\"I|Old|X\"/><string name=\"DestID\" value=\"I|Bus|Keys\"/></item>",
        "      <item><string name=\"SourceID\" value=\"bad\"/><string name=\"DestID\" value=\"I|Bus|Keys\"/></item>",
        "      <item><string name=\"SourceID\" value=\"I|Old|X\"/><string name=\"DestID\" value=\"I|Bus|Keys\"/></item>",
        "      <item><string name=\"SourceID\" value=\"O|Old|Y\"/><string name=\"DestID\" value=\"O|Bus|Out\"/></item>",
        "   </list>",
        "</PortSetup>",
    }));
    ASSERT_TRUE(registry->loadPortSetup());
    EXPECT_EQ(7, registry->getSkippedSetupEntries());  // four settings, three mappings
    ASSERT_EQ(2, registry->countMappings());
    EXPECT_STREQ("I|Old|X", registry->getMapping(0)->getSourceID().text());
    EXPECT_STREQ("O|Old|Y", registry->getMapping(1)->getSourceID().text());

    FAttributes* keys = registry->findPortSettings(PPortID("I|Bus|Keys"));
    ASSERT_NE(nullptr, keys);
    EXPECT_STREQ("Piano", keys->getString("UserName"));  // the first entry of a port wins
    // The entry itself is kept; only the object inside it is ignored.
    EXPECT_EQ(nullptr, keys->getObject("Planted"));       // the file may create no objects
    EXPECT_NE(nullptr, registry->findPortSettings(PPortID("O|Bus|Out")));

    // What was accepted from the damaged file reaches the port when it registers, just as with an
    // intact file.
    TestPort* port = registered(bus.get(), "Keys", false);
    EXPECT_STREQ("Piano", port->getUserName().text());
}

// ---- port lists in the settings pool ----------------------------------------------------------

TEST_F(PortSetupTest, PortListsInTheSettingsPool)
{
    TestPort* keys = registered(bus.get(), "Keys", false);
    TestPort* in = registered(bus.get(), "In", true);
    TestPort* hidden = registered(bus.get(), "Hidden", true);
    // With an empty device name a port on it has no ID, and a stored list consists of IDs.
    Ref<PDevice> nameless(new PDevice("", ""));
    Ref<TestPort> orphan(new TestPort(nameless.get(), "Orphan", true));
    Ref<CmArray> list(new CmArray(0, 10));
    list->add(keys);
    list->add(orphan.get());  // no ID: left out
    list->add(hidden);
    list->add(in);
    registry->storePortList(*list, "PortListTest", "Ports");
    auto* stored = static_cast<FAttributes*>(FDefaultPool::instance()->getObject("PortListTest", "Ports", "FAttributes", 0));
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(3, stored->countList("Ports"));

    // Hidden only after the list was stored: three entries are in the pool, but restoring gives
    // two.
    hidden->setFlags(PPort::kHidden);
    Ref<CmArray> restored(new CmArray(0, 10));
    ASSERT_TRUE(registry->restorePortList(*restored, "PortListTest", "Ports"));
    ASSERT_EQ(2, restored->getCount());  // hidden ports stay out
    EXPECT_EQ(keys, restored->at(0));
    EXPECT_EQ(in, restored->at(1));

    // The older form: pairs of device and port names of input ports.
    auto* older = new CmArray(0, 10);
    // The array is to own the strings made in the loop below, which the test does not release.
    older->setOwnership(CmContainer::kOwned);
    // Read in pairs: "Bus" and "In" give a port, "Bus" and "Missing" give none, and the last "Bus"
    // has no partner and is ignored. One port is left.
    for (const char* text : {"Bus", "In", "Bus", "Missing", "Bus"})
        older->add(new CmString(text));
    FDefaultPool::instance()->setObject("PortListTest", "Old", older, 0);
    Ref<CmArray> fromOlder(new CmArray(0, 10));
    ASSERT_TRUE(registry->restorePortList(*fromOlder, "PortListTest", "Old"));
    ASSERT_EQ(1, fromOlder->getCount());
    EXPECT_EQ(in, fromOlder->at(0));

    Ref<CmArray> none(new CmArray(0, 10));
    EXPECT_FALSE(registry->restorePortList(*none, "PortListTest", "Absent"));
    // The pool is shared by the whole process, so the entries of this test must not stay behind
    // for others.
    FDefaultPool::instance()->removeGroup("PortListTest", 0);
}

}  // namespace
