/*
 * Checks port ids, port descriptors, port queries and port sort orders with GoogleTest cases on
 * small hand-built ports. An id such as "I|Bus|Keys" is the shared key: descriptors store it,
 * restore it and compare it with live ports, and a descriptor list looks entries up by it. Queries
 * filter live ports directly, while the sorting tests feed ports through an ordered array and
 * compare the resulting names. Local ports that belong to a device are declared after its Ref, so
 * they are destroyed before that reference is dropped. The device-order test also attaches devices
 * to a parent node and has to balance those references by hand.
 */
#include "devices/PPortDescriptor.h"

#include <gtest/gtest.h>

#include "app/PPortAddress.h"
#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "containers/CmTOrderedArray.h"
#include "devices/IConnector.h"
#include "devices/IDevice.h"
#include "devices/IDeviceList.h"
#include "devices/PDevice.h"
#include "devices/PDeviceInterfaceIds.h"
#include "devices/PEvent.h"
#include "devices/PPortID.h"
#include "devices/PPortQuery.h"
#include "devices/PortTestKit.h"

using archivetest::Ref;
using porttest::TestPort;

namespace {

// ---- PPortID -------------------------------------------------------------------

struct IDCase
{
    const char* text;
    // Depends on the prefix alone: "I|Bus" is valid although it has no port part, while "I" and
    // "I-a|b" fail for want of a bar in second place.
    bool valid;
    // True for the "I|" prefix, not for "O|": the letter gives the side opposite to the port's own
    // direction.
    bool output;
    // Independent of valid: "X|a|b" splits into "a" and "b" although its prefix is rejected.
    bool hasParts;
    // Read only when hasParts is true, so rows without parts can leave it and name null.
    const char* device;
    const char* name;
};

TEST(PPortIDTest, ReadsItsParts)
{
    // The rows cover both prefixes, an extra bar, an empty device, an empty name, a missing second
    // bar and a bad prefix. An empty part still counts as present: "O|Dev|" yields the name "" and
    // getName succeeds.
    const IDCase cases[] = {
        {"I|Bus|Port 1", true, true, true, "Bus", "Port 1"},
        {"O|Bus|Port 1", true, false, true, "Bus", "Port 1"},
        {"I|A|B|C", true, true, true, "A|B", "C"},  // device between the first and last bar
        {"O|Dev|", true, false, true, "Dev", ""},
        {"I||x", true, true, true, "", "x"},
        {"I|Bus", true, true, false, nullptr, nullptr},
        {"X|a|b", false, false, true, "a", "b"},
        {"I-a|b", false, false, false, nullptr, nullptr},
        {"", false, false, false, nullptr, nullptr},
        {"I", false, false, false, nullptr, nullptr},
    };
    for (const IDCase& c : cases) {
        // Adds the id text to a failure message, since the rows share the same assertions.
        SCOPED_TRACE(c.text);
        PPortID id(c.text);
        EXPECT_EQ(c.valid, id.isValid());
        EXPECT_EQ(c.output, id.isOutputID());
        // A marker value shows that a failed getDevice or getName leaves its argument alone
        // instead of clearing it.
        FString device("untouched");
        FString name("untouched");
        EXPECT_EQ(c.hasParts, id.getDevice(device));
        EXPECT_EQ(c.hasParts, id.getName(name));
        EXPECT_STREQ(c.hasParts ? c.device : "untouched", device.text());
        EXPECT_STREQ(c.hasParts ? c.name : "untouched", name.text());
    }
}

TEST(PPortIDTest, MakeNeedsBothNames)
{
    // Starts from a filled id, so that the checks below prove that make replaces the old text.
    PPortID id("O|old|id");
    EXPECT_TRUE(id.make("Bus", "Keys", true));
    EXPECT_STREQ("I|Bus|Keys", id.text());
    EXPECT_TRUE(id.make("Bus", "Keys", false));
    EXPECT_STREQ("O|Bus|Keys", id.text());
    // A failed make also wipes the id: the previous "O|Bus|Keys" is gone afterwards, so a caller
    // can't rely on keeping the old value.
    EXPECT_FALSE(id.make("", "Keys", true));
    EXPECT_STREQ("", id.text());
    id.assign("I|x|y");
    // A null port name is refused just like an empty device name, with the same clearing of
    // "I|x|y".
    EXPECT_FALSE(id.make("Bus", nullptr, true));
    EXPECT_TRUE(id.isEmpty());
}

TEST(PPortIDTest, MakesFromPortsAndAddresses)
{
    Ref<PDevice> bus(new PDevice("Bus", "Bus"));
    // The third argument is true for an input port. The output port gets an "I|" id and the input
    // port an "O|" id, so the prefix is the reverse of the port's direction.
    TestPort output(bus.get(), "Keys", false);
    TestPort input(bus.get(), "Out 1", true);
    // With no device there is nothing to put between the bars, so makeFromPort must refuse this
    // port.
    TestPort orphan(nullptr, "Keys", false);
    PPortID id;
    EXPECT_TRUE(id.makeFromPort(&output));
    EXPECT_STREQ("I|Bus|Keys", id.text());
    EXPECT_TRUE(id.makeFromPort(&input));
    EXPECT_STREQ("O|Bus|Out 1", id.text());
    EXPECT_FALSE(id.makeFromPort(&orphan));
    EXPECT_FALSE(id.makeFromPort(nullptr));

    PPortAddress address;
    address.kind = PPortAddress::kDeviceAndPort;
    address.firstName = "Bus";
    address.secondName = "Keys";
    // The flag has the same sense as in make: false produces the "O|" prefix.
    EXPECT_TRUE(id.makeFromAddress(address, false));
    EXPECT_STREQ("O|Bus|Keys", id.text());
    // Only the kind changes here; both names stay filled in, so the refusal comes from the kind
    // alone.
    address.kind = 1;
    EXPECT_FALSE(id.makeFromAddress(address, false));
    EXPECT_TRUE(id.isEmpty());
}

// ---- PPortDescriptor --------------------------------------------------------------

Ref<PPortDescriptor> descriptorFor(const char* id, const char* type = "midi")
{
    Ref<PPortDescriptor> descriptor(new PPortDescriptor);
    descriptor->setID(id);
    descriptor->setType(type);
    return descriptor;
}

TEST(PPortDescriptorTest, RoundTripsThroughAttributes)
{
    Ref<PPortDescriptor> written = descriptorFor("I|Bus|Keys");
    written->setSubtype("system");
    written->setSysName("Keys (sys)");
    written->setUserName("Piano");
    written->setRole("left");
    Ref<FAttributes> attributes(new FAttributes);
    ASSERT_TRUE(written->storeAttributes(*attributes));
    // One entry for each of the six fields: id, type, subtype, system name, user name and role.
    EXPECT_EQ(6, attributes->countEntries());

    Ref<PPortDescriptor> read(new PPortDescriptor);
    ASSERT_TRUE(read->restoreAttributes(*attributes));
    EXPECT_STREQ("I|Bus|Keys", read->getID().text());
    EXPECT_STREQ("midi", read->getType().text());
    EXPECT_STREQ("system", read->getSubtype().text());
    EXPECT_STREQ("Keys (sys)", read->getSysName().text());
    EXPECT_STREQ("Piano", read->getUserName().text());
    EXPECT_STREQ("left", read->getRole().text());

    // Checks the last fields set on the original, which show that clone carries over more than the
    // id.
    Ref<PPortDescriptor> copy(static_cast<PPortDescriptor*>(read->clone()));
    EXPECT_STREQ("Piano", copy->getUserName().text());
    EXPECT_STREQ("left", copy->getRole().text());
}

TEST(PPortDescriptorTest, WritesOnlyWhatItHas)
{
    // The empty type overrides the helper's "midi" default, leaving the id as the only field with
    // a value and so a single entry.
    Ref<PPortDescriptor> onlyID = descriptorFor("O|Dev|A", "");
    Ref<FAttributes> attributes(new FAttributes);
    ASSERT_TRUE(onlyID->storeAttributes(*attributes));
    EXPECT_EQ(1, attributes->countEntries());

    Ref<PPortDescriptor> read(new PPortDescriptor);
    read->setUserName("stale");
    ASSERT_TRUE(read->restoreAttributes(*attributes));
    EXPECT_STREQ("O|Dev|A", read->getID().text());
    EXPECT_STREQ("", read->getType().text());
    EXPECT_STREQ("stale", read->getUserName().text());  // absent keys leave fields alone

    // The prefix is checked before anything is written, so a refused descriptor leaves the
    // attributes empty even though it has a type.
    Ref<PPortDescriptor> invalid = descriptorFor("X|Dev|A");
    Ref<FAttributes> untouched(new FAttributes);
    EXPECT_FALSE(invalid->storeAttributes(*untouched));
    EXPECT_EQ(0, untouched->countEntries());

    // An id entry is required on restore; a type on its own isn't enough.
    Ref<FAttributes> noID(new FAttributes);
    noID->setString("Type", "midi");
    EXPECT_FALSE(read->restoreAttributes(*noID));
}

TEST(PPortDescriptorTest, DescribesALivePort)
{
    Ref<PDevice> bus(new PDevice("Bus", "Bus"));
    // The null subtype comes back from the descriptor as an empty string.
    TestPort port(bus.get(), "Keys", false, "audio", nullptr);
    port.getUserName().assign("Piano");
    port.setRole("left");
    Ref<PPortDescriptor> descriptor(new PPortDescriptor);
    descriptor->setFromPort(&port);
    EXPECT_STREQ("I|Bus|Keys", descriptor->getID().text());
    EXPECT_STREQ("audio", descriptor->getType().text());
    EXPECT_STREQ("", descriptor->getSubtype().text());
    EXPECT_STREQ("", descriptor->getSysName().text());  // same as the system name
    EXPECT_STREQ("Piano", descriptor->getUserName().text());
    EXPECT_STREQ("left", descriptor->getRole().text());
    // A descriptor taken from a port has to match that same port, or a stored one could not find
    // it again.
    EXPECT_TRUE(descriptor->matches(&port));
}

TEST(PPortDescriptorTest, DescribesAnAddress)
{
    PPortAddress address;
    address.kind = PPortAddress::kDeviceAndPort;
    address.firstName = "Bus";
    address.secondName = "Keys";
    Ref<PPortDescriptor> descriptor = descriptorFor("I|x|y");
    // A leftover user name shows that setFromAddress resets fields the address doesn't supply,
    // unlike restoreAttributes, which keeps them.
    descriptor->setUserName("old");
    EXPECT_TRUE(descriptor->setFromAddress(address, "midi", true));
    EXPECT_STREQ("I|Bus|Keys", descriptor->getID().text());
    EXPECT_STREQ("midi", descriptor->getType().text());
    EXPECT_STREQ("", descriptor->getUserName().text());
    address.kind = 0;
    EXPECT_FALSE(descriptor->setFromAddress(address, "midi", true));
}

TEST(PPortDescriptorTest, MatchesByNameUserNameSysNameOrAudioRole)
{
    Ref<PDevice> dev(new PDevice("Dev", "Dev"));
    TestPort output(dev.get(), "A", false);
    TestPort input(dev.get(), "A", true);
    TestPort renamed(dev.get(), "Z", false);
    renamed.getUserName().assign("Piano");

    // No subtype is set, so the subtype isn't compared; "I|Dev|A" asks for an output port named A
    // on Dev.
    Ref<PPortDescriptor> byName = descriptorFor("I|Dev|A");
    EXPECT_TRUE(byName->matches(&output));
    EXPECT_FALSE(byName->matches(&input));  // direction
    EXPECT_FALSE(byName->matches(&renamed));
    EXPECT_FALSE(descriptorFor("I|Dev|A", "audio")->matches(&output));  // type
    byName->setSubtype("merged");
    EXPECT_FALSE(byName->matches(&output));  // subtype
    byName->setSubtype("SYSTEM");
    EXPECT_TRUE(byName->matches(&output));  // subtypes ignore case

    // No port is called "Gone", so the id's name can't match and the user name has to decide.
    Ref<PPortDescriptor> byUser = descriptorFor("I|Dev|Gone");
    byUser->setUserName("Piano");
    EXPECT_TRUE(byUser->matches(&renamed));
    Ref<PPortDescriptor> bySys = descriptorFor("I|Dev|Gone");
    // The port's system name is still "Z" although its user name is "Piano", so either one can
    // identify it.
    bySys->setSysName("Z");
    EXPECT_TRUE(bySys->matches(&renamed));

    // Neither the id's name nor a user or system name fits this port, so the result depends on the
    // role: "left" matches and "right" doesn't.
    TestPort left(dev.get(), "L", false, "audio", "system");
    left.setRole("left");
    Ref<PPortDescriptor> byRole = descriptorFor("I|Dev|Gone", "audio");
    byRole->setRole("left");
    EXPECT_TRUE(byRole->matches(&left));
    byRole->setRole("right");
    EXPECT_FALSE(byRole->matches(&left));

    TestPort midiRole(dev.get(), "M", false, "midi", "system");
    midiRole.setRole("left");
    Ref<PPortDescriptor> midiByRole = descriptorFor("I|Dev|Gone", "midi");
    midiByRole->setRole("left");
    EXPECT_FALSE(midiByRole->matches(&midiRole));  // the role counts for audio only

    // The malformed prefix rejects the match, although the text after it names the right port.
    EXPECT_FALSE(descriptorFor("I-Dev|A")->matches(&output));
    EXPECT_FALSE(byName->matches(nullptr));
}

TEST(PPortDescriptorTest, ListFindsByIDAndCopies)
{
    Ref<PPortDescriptorList> list(new PPortDescriptorList);
    // release() gives up the Ref's hold on the descriptor, so the list takes over that reference.
    list->add(descriptorFor("I|A|1").release());
    list->add(descriptorFor("O|A|1").release());
    // A null entry is refused and doesn't change the count.
    EXPECT_FALSE(list->add(nullptr));
    EXPECT_EQ(2, list->getCount());
    ASSERT_NE(nullptr, list->findByID(FString("O|A|1")));
    EXPECT_EQ(list->at(1), list->findByID(FString("O|A|1")));
    // The whole id has to agree: "O|A|2" differs from a stored entry only in its last character
    // and finds nothing.
    EXPECT_EQ(nullptr, list->findByID(FString("O|A|2")));
    Ref<PPortDescriptorList> copy(static_cast<PPortDescriptorList*>(list->clone()));
    ASSERT_EQ(2, copy->getCount());
    // The copy holds descriptors of its own with equal contents, so changing one list's entries
    // doesn't alter the other's.
    EXPECT_NE(list->at(0), copy->at(0));
    EXPECT_STREQ("I|A|1", copy->at(0)->getID().text());
}

// ---- PPortQuery -------------------------------------------------------------------

TEST(PPortQueryTest, FiltersByDirectionVisibilityAndState)
{
    Ref<PDevice> dev(new PDevice("Dev", "Dev"));
    TestPort source(dev.get(), "Src", false);
    TestPort sink(dev.get(), "Sink", true);
    TestPort hidden(dev.get(), "Hid", false);
    hidden.setFlags(PPort::kHidden);

    // Visibility is left at its default, which rejects hidden ports; that is why the hidden output
    // fails below.
    PPortQuery outputs(PPortQuery::kOutputs, "midi");
    EXPECT_TRUE(outputs.matches(&source));
    EXPECT_FALSE(outputs.matches(&sink));
    EXPECT_FALSE(outputs.matches(&hidden));
    EXPECT_FALSE(outputs.matches(nullptr));

    // A null type switches the type filter off, and so does the empty string used further down.
    PPortQuery inputs(PPortQuery::kInputs, nullptr);
    EXPECT_TRUE(inputs.matches(&sink));
    EXPECT_FALSE(inputs.matches(&source));

    PPortQuery any(PPortQuery::kAnyDirection, "");
    any.setVisibility(PPortQuery::kHidden);
    EXPECT_TRUE(any.matches(&hidden));
    EXPECT_FALSE(any.matches(&source));
    any.setVisibility(PPortQuery::kAnyVisibility);
    EXPECT_TRUE(any.matches(&hidden));
    EXPECT_TRUE(any.matches(&source));

    ASSERT_TRUE(source.connect(&sink));
    // Visibility still accepts both kinds, so the hidden port now fails only because it has no
    // connection.
    any.setState(PPortQuery::kConnected);
    EXPECT_TRUE(any.matches(&source));
    EXPECT_FALSE(any.matches(&hidden));
    any.setState(PPortQuery::kUnconnected);
    EXPECT_FALSE(any.matches(&source));
    EXPECT_TRUE(any.matches(&hidden));

    // The flag sits on the input, but the query is asked about the output connected to it.
    // kNotExclusive therefore looks at the port's connections: "Taken" fails, while "Src", linked
    // to a plain input, passes.
    TestPort exclusive(dev.get(), "Ex", true);
    exclusive.setFlags(PPort::kExclusive);
    TestPort taken(dev.get(), "Taken", false);
    ASSERT_TRUE(taken.connect(&exclusive));
    any.setState(PPortQuery::kNotExclusive);
    EXPECT_FALSE(any.matches(&taken));
    EXPECT_TRUE(any.matches(&source));
    // Undo the links while the four ports still exist. Locals are destroyed in reverse order, so
    // without this sink would go while source was still connected to it.
    source.disconnectAll();
    taken.disconnectAll();
}

TEST(PPortQueryTest, FiltersByTypeSubtypesDeviceAndExclusion)
{
    Ref<PDevice> dev(new PDevice("Dev", "Dev"));
    Ref<PDevice> other(new PDevice("Other", "Other"));
    TestPort system(dev.get(), "S", false, "midi", "system");
    TestPort merged(dev.get(), "M", false, "MIDI", "merged");
    TestPort alias(dev.get(), "A", false, "midi", "alias");
    TestPort audio(dev.get(), "Au", false, "audio", "system");
    TestPort elsewhere(other.get(), "E", false, "midi", "virtual");

    PPortQuery query(PPortQuery::kOutputs, "midi");
    EXPECT_TRUE(query.matches(&merged));  // types ignore case
    EXPECT_FALSE(query.matches(&audio));

    // Included subtypes are alternatives: a port passes if its subtype equals one of them. They
    // are kept in one string joined by bars, with the blanks of " virtual " preserved until
    // matching.
    query.includeSubtype("system");
    query.includeSubtype(" virtual ");
    EXPECT_STREQ("system| virtual ", query.getIncludedSubtypes().text());
    EXPECT_TRUE(query.matches(&system));
    EXPECT_TRUE(query.matches(&elsewhere));  // parts are trimmed
    EXPECT_FALSE(query.matches(&merged));

    PPortQuery noAlias(PPortQuery::kOutputs, "midi");
    noAlias.excludeSubtype("alias");
    EXPECT_FALSE(noAlias.matches(&alias));
    EXPECT_TRUE(noAlias.matches(&merged));

    // The filters add up: elsewhere has the right direction and type and a subtype that isn't
    // excluded, so only its device rules it out.
    noAlias.setDevice(dev.get());
    EXPECT_FALSE(noAlias.matches(&elsewhere));
    EXPECT_TRUE(noAlias.matches(&system));
    // Excludes this one port, not its subtype or its device.
    noAlias.excludePort(&system);
    EXPECT_FALSE(noAlias.matches(&system));
    EXPECT_TRUE(noAlias.matches(&merged));

    // The two refusals test different state: system fails through the excluded port, alias through
    // the excluded subtype.
    PPortQuery copy(noAlias);
    EXPECT_FALSE(copy.matches(&system));
    EXPECT_FALSE(copy.matches(&alias));
}

// ---- comparers ------------------------------------------------------------------------

template <typename Chain>
std::vector<std::string> sortedNames(std::initializer_list<PPort*> ports)
{
    // The array places each sorter as it is added, so no separate sort call is needed and the
    // order of the ports argument matters for ties.
    CmTOrderedArray<PPortSorterT<Chain>> sorted;
    for (PPort* port : ports)
        sorted.add(PPortSorterT<Chain>{port});
    std::vector<std::string> names;
    for (int32 i = 0; i < sorted.getCount(); ++i)
        names.push_back(sorted.at(i).port->getSystemName().text());
    return names;
}

TEST(PPortComparerTest, SubtypesFollowTheFixedOrderThenTheirNames)
{
    // These ports share direction and type, so in the full chain below only the subtype separates
    // them. Alphabetical order would put "side" before "system"; the expected result has it after,
    // which proves that a fixed order comes first.
    TestPort system(nullptr, "system", false, "midi", "system");
    TestPort merged(nullptr, "merged", false, "midi", "merged");
    TestPort side(nullptr, "side", false, "midi", "side");
    TestPort x(nullptr, "x", false, "midi", "x");
    TestPort y(nullptr, "y", false, "midi", "y");
    PPortSubTypeComparer comparer;
    EXPECT_LT(comparer.compare(&merged, &system), 0);
    EXPECT_GT(comparer.compare(&system, &merged), 0);
    EXPECT_LT(comparer.compare(&x, &y), 0);
    EXPECT_EQ(0, comparer.compare(&x, &x));
    EXPECT_EQ((std::vector<std::string>{"merged", "system", "side", "x", "y"}),
              sortedNames<PStdPortSorterComparer>({&y, &system, &x, &side, &merged}));
}

TEST(PPortComparerTest, StandardChainOrdersDirectionTypeSubtypeAndKeepsInsertionOrder)
{
    TestPort inMidi(nullptr, "inMidi", true, "midi", "system");
    TestPort outAudio(nullptr, "outAudio", false, "audio", "system");
    TestPort outMidi1(nullptr, "outMidi1", false, "midi", "system");
    TestPort outMidi2(nullptr, "outMidi2", false, "midi", "system");
    TestPort outMidiMerged(nullptr, "outMidiMerged", false, "midi", "merged");
    // Outputs come before inputs, then audio before midi, then "merged" before "system". outMidi2
    // and outMidi1 tie on all three and stay in the order they were passed, so outMidi2 leads
    // despite its higher name.
    EXPECT_EQ((std::vector<std::string>{"outAudio", "outMidiMerged", "outMidi2", "outMidi1", "inMidi"}),
              sortedNames<PStdPortSorterComparer>({&inMidi, &outMidi2, &outAudio, &outMidi1, &outMidiMerged}));
    // Ports share a group when the chain finds no difference between them; a different subtype is
    // enough to split them.
    EXPECT_TRUE(PStdPortSorterComparer::sameGroup(&outMidi1, &outMidi2));
    EXPECT_FALSE(PStdPortSorterComparer::sameGroup(&outMidi1, &outMidiMerged));
    PPortDirectionComparer direction;
    EXPECT_LT(direction.compare(&outMidi1, &inMidi), 0);
    EXPECT_EQ(0, direction.compare(&outMidi1, &outAudio));
}

TEST(PPortComparerTest, DeviceComparersUseTheDevicesOrder)
{
    // The names sort opposite to the order in which the devices join the parent, so a comparer
    // that uses names can't pass for one that uses position.
    Ref<PDevice> first(new PDevice("B-first", "B-first"));
    Ref<PDevice> second(new PDevice("A-second", "A-second"));
    Ref<PDeviceNode> parent(new PDeviceNode("Root", "Root", nullptr));
    parent->addChild(first.get());
    // The parent takes over a reference on addChild, so this adds one to keep the Ref's own
    // reference separate.
    first->addRef();
    parent->addChild(second.get());
    second->addRef();

    // Port "2" is added before port "1", so the index within the device also disagrees with the
    // name order.
    auto* a2 = new TestPort(first.get(), "2", false);
    auto* a1 = new TestPort(first.get(), "1", false);
    auto* b1 = new TestPort(second.get(), "1", false);
    ASSERT_TRUE(first->addOutput(a2, false));
    ASSERT_TRUE(first->addOutput(a1, false));
    ASSERT_TRUE(second->addOutput(b1, false));

    PPortDeviceIndexComparer index;
    EXPECT_LT(index.compare(a2, a1), 0);
    // Indexes only mean something within one device, so ports on different devices compare as
    // equal here and PDeviceOrderComparer has to separate them.
    EXPECT_EQ(0, index.compare(a1, b1));  // different devices
    PDeviceOrderComparer order;
    EXPECT_LT(order.compare(a1, b1), 0);
    EXPECT_GT(order.compare(b1, a1), 0);
    EXPECT_EQ(0, order.compare(a1, a2));
    // Device position decides first, then the index within the device: a2, a1, b1, whatever order
    // they were passed in.
    EXPECT_EQ((std::vector<std::string>{"2", "1", "1"}), sortedNames<PPortValueSorterComparer>({b1, a1, a2}));

    // The set-up tables order by device name, then direction (then name).
    EXPECT_EQ((std::vector<std::string>{"1", "1", "2"}), sortedNames<PSetupPortSorterWithNameComparer>({a2, a1, b1}));
    // Without the name step a2 and a1 tie and keep the order they were passed in, giving b1, a2,
    // a1; the chain with names above puts a1 before a2.
    EXPECT_EQ((std::vector<std::string>{"1", "2", "1"}), sortedNames<PSetupPortSorterComparer>({b1, a2, a1}));
    // removeChild hands the parent's references back.
    ASSERT_TRUE(parent->removeChild(first.get()));
    // Drops the reference added after addChild; the Ref still holds its own, so the device
    // survives until the end of the test.
    first->release();
    ASSERT_TRUE(parent->removeChild(second.get()));
    second->release();
}

// ---- identifiers ------------------------------------------------------------------------

TEST(PDeviceInterfaceIdsTest, InterfaceClassesAgreeWithTheTable)
{
    EXPECT_EQ(PDeviceInterfaceIds::portRole, IPortRole::iid);
    EXPECT_EQ(PDeviceInterfaceIds::portRegistry, IPortRegistry::iid);
    EXPECT_EQ(PDeviceInterfaceIds::port, IPort::iid);
    EXPECT_EQ(PDeviceInterfaceIds::connector, IConnector::iid);
    EXPECT_EQ(PDeviceInterfaceIds::playbackObject, IPlaybackObject::iid);
    // Accepts the two ids in either order: the pair must agree as a set, and which one belongs to
    // IDevice is left open. The device list check below works the same way.
    EXPECT_TRUE((IDevice::iid == PDeviceInterfaceIds::deviceNode1 && IDevice2::iid == PDeviceInterfaceIds::deviceNode2) ||
                (IDevice::iid == PDeviceInterfaceIds::deviceNode2 && IDevice2::iid == PDeviceInterfaceIds::deviceNode1));
    EXPECT_TRUE((IDeviceList::iid == PDeviceInterfaceIds::deviceList1 && IDeviceList2::iid == PDeviceInterfaceIds::deviceList2) ||
                (IDeviceList::iid == PDeviceInterfaceIds::deviceList2 && IDeviceList2::iid == PDeviceInterfaceIds::deviceList1));
    // The checks above only compare two declarations with each other and would still pass if both
    // changed together; these literals tie the table to fixed values.
    EXPECT_EQ(0xC7241571u, PDeviceInterfaceIds::port.getWord0());
    EXPECT_EQ(0xB51AB756u, PDeviceInterfaceIds::portRegistry.getWord3());
}

}  // namespace
