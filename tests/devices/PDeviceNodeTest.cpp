/*
 * Exercises device nodes, the tree that holds them and the faces through which components reach
 * them. The tests build small trees by hand: a Ref keeps the top node, while raw pointers to
 * children stay valid because addChild passes ownership to the parent. Requests then enter at one
 * node and the checks look at what happened elsewhere, since flags, switches, view requests and
 * handler calls travel up or down the parent links. Table nodes supply parameters with known tags,
 * and recording helpers turn calls and messages into lists that can be compared in order.
 */
#include "devices/PDeviceNode.h"

#include <gtest/gtest.h>

#include "devices/DeviceNodeTestSupport.h"
#include "devices/PDevice.h"
#include "devices/IConnector.h"
#include "devices/PDeviceTree.h"
#include "core/FClassRegistry.h"
#include "gui/views/UView.h"

using namespace devicetest;

namespace {

// Formats into a local buffer sized by the class constant; the returned std::string copies the
// text before the buffer goes away. The pointer is used unchecked, so pass an index below
// countClassIDs(), because getClassID gives null outside that range.
std::string hexOf(const CmUID* id)
{
    char text[FUID::kHexTextSize];
    id->formatHex(text);
    return text;
}

// ---------------------------------------------------------------------------
// naming, identity, tree

TEST(PDeviceNodeTest, NewNodeShowsItsNameAsTitleAndCarriesBothBuiltInIdentifiers)
{
    Ref<PDeviceNode> node(new PDeviceNode("Mixer", nullptr, nullptr));
    EXPECT_STREQ(node->getNameText(), "Mixer");
    // The qualified call goes past PDeviceNode's own getName, which answers with the title, to the
    // name stored in the base class. The two differ as soon as a title is set.
    EXPECT_STREQ(node->FNode::getName().text(), "Mixer");
    EXPECT_STREQ(node->getDeviceName(), "Mixer");
    // ASSERT rather than EXPECT, because the next lines hand both entries to hexOf, which would
    // dereference null if one were absent.
    ASSERT_EQ(node->countClassIDs(), 2);
    EXPECT_EQ(hexOf(node->getClassID(0)), "AB9705CD467B4D7A946C8860C504F492");
    EXPECT_EQ(hexOf(node->getClassID(1)), "CA1729D088FC4857937F78CC37D45B48");
    EXPECT_EQ(node->getClassID(2), nullptr);
    EXPECT_EQ(node->getClassID(-1), nullptr);

    // The second argument is the title. When it is null, as above, the name is shown in its place.
    Ref<PDeviceNode> titled(new PDeviceNode("Mixer", "Main Mixer", nullptr));
    EXPECT_STREQ(titled->getNameText(), "Main Mixer");
    Ref<PDeviceNode> bare(new PDeviceNode);
    EXPECT_STREQ(bare->getNameText(), "");
    EXPECT_STREQ(bare->getDeviceName(), "");
}

TEST(PDeviceNodeTest, SetNameChangesTheTitleOnlyAndKeepsTheTypeName)
{
    Ref<PDeviceNode> node(new PDeviceNode("Synth", nullptr, nullptr));
    node->setName("Lead");
    EXPECT_STREQ(node->getName().text(), "Lead");
    EXPECT_STREQ(node->FNode::getName().text(), "Synth");
    EXPECT_STREQ(node->getDeviceName(), "Synth");
    EXPECT_STREQ(node->getTypeNameString().text(), "Synth");
    // The title is itself a value that can be looked up by name. Its controller is the node, so
    // the node is the one that hears about edits to it.
    UValue* title = node->findParameter("deviceName");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getController(), static_cast<CmObject*>(node.get()));
    EXPECT_EQ(title->getTag(), PDeviceNode::kTitleTag);
}

TEST(PDeviceNodeTest, TitleAliasReplacesTheGivenTitle)
{
    // The alias is registered on the class, not on a node, and nothing here removes it. Another
    // test in the same process that uses "IAC Bus 1" as a title would therefore see "Internal
    // Bus".
    PDeviceNode::registerTitleAlias("IAC Bus 1", "Internal Bus");
    Ref<PDeviceNode> node(new PDeviceNode("Port", nullptr, nullptr));
    node->setName("IAC Bus 1");
    EXPECT_STREQ(node->getNameText(), "Internal Bus");
}

TEST(PDeviceNodeTest, AddClassIdPutsTheNewIdentifierFirst)
{
    Ref<PDeviceNode> node(new PDeviceNode("Channel", nullptr, nullptr));
    Ref<CmUID> own(new CmUID(1, 2, 3, 4));
    EXPECT_TRUE(node->addClassID(own.get()));
    ASSERT_EQ(node->countClassIDs(), 3);
    // Compares pointers, not contents: the list keeps the object it was given. The built-in
    // identifiers move back one place, so index 0 is the most recently added one.
    EXPECT_EQ(node->getClassID(0), own.get());
    EXPECT_EQ(own->getRefCount(), 2);  // the list holds its own reference
    EXPECT_FALSE(node->addClassID(nullptr));
}

TEST(PDeviceNodeTest, RuntimeClassesAndInterfaces)
{
    FClassRegistry* registry = FClassRegistry::instance();
    EXPECT_EQ(registry->createInstance("PDeviceNode"), nullptr);  // no factory
    // createInstance hands over a new reference, which the Ref takes without adding another.
    Ref<CmObject> tree(registry->createInstance("PDeviceTree"));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isKindOf("FTree"));
    Ref<CmObject> state(registry->createInstance("ParameterTagState"));
    ASSERT_NE(state, nullptr);
    // The cast is unchecked and relies on the class name requested above. A fresh state starts
    // with tag -1, the same number getParameterTag returns for an index outside the table.
    EXPECT_EQ(static_cast<ParameterTagState*>(state.get())->tag, -1);

    Ref<PDeviceNode> node(new PDeviceNode("Node", nullptr, nullptr));
    EXPECT_TRUE(node->isKindOf("PDeviceNode"));
    EXPECT_TRUE(node->isKindOf("FNode"));
    void* face = nullptr;
    ASSERT_EQ(node->queryInterface(IDevice::iid.bytes(), &face), 0);
    // A request for the older interface is answered with the IDevice2 pointer. The cast matters
    // because face is a void pointer: the interface part of the node may lie at another address
    // than the node itself.
    EXPECT_EQ(face, static_cast<IDevice2*>(node.get()));
    // A successful query returns 0 and adds a reference, so each one needs its own release. The
    // count of 2 checked below is the Ref plus one open query.
    static_cast<IDevice2*>(face)->release();
    ASSERT_EQ(node->queryInterface(IDevice2::iid.bytes(), &face), 0);
    EXPECT_EQ(node->getRefCount(), 2);
    static_cast<IDevice2*>(face)->release();
    EXPECT_NE(node->queryInterface(IConnector::iid.bytes(), &face), 0);
}

TEST(PDeviceNodeTest, CloneKeepsIdentityAndReportsToItself)
{
    Ref<TableNode> node(new TableNode("Synth", "Lead", nullptr));
    node->setName("Lead");
    node->setNodeFlags(PDeviceNode::kAutomationScope);
    // clone returns a new object typed as the base class. The Ref takes over its creation
    // reference, so no release is written here.
    Ref<PDeviceNode> copy(static_cast<PDeviceNode*>(node->clone()));
    EXPECT_STREQ(copy->getNameText(), "Lead");
    EXPECT_STREQ(copy->getDeviceName(), "Synth");
    EXPECT_EQ(copy->getNodeFlags(), PDeviceNode::kAutomationScope);
    EXPECT_EQ(copy->countClassIDs(), 2);
    // The title value of the copy must point at the copy. If the controller were carried over from
    // the source, renaming the clone would be reported to the wrong node.
    EXPECT_EQ(copy->findParameter("deviceName")->getController(), static_cast<CmObject*>(copy.get()));
}

TEST(PDeviceNodeTest, FindChildByNodeNameThenByTitle)
{
    Ref<PDeviceNode> root(new PDeviceNode("Root", nullptr, nullptr));
    auto* child = new PDeviceNode("Port1", "Keyboard", root.get());
    // addChild takes over the creation reference, which is why child is never released in this
    // test. Passing root to the constructor sets the parent link but does not put the child in the
    // list.
    root->addChild(child);
    EXPECT_EQ(root->findChild("Port1"), child);
    EXPECT_EQ(root->findChild("Keyboard"), child);
    // The match is exact in letter case, for node names as well as titles.
    EXPECT_EQ(root->findChild("keyboard"), nullptr);
    EXPECT_EQ(root->findChild(nullptr), nullptr);
    EXPECT_EQ(root->countSubNodes(), 1);
    EXPECT_EQ(root->getSubNode(0), static_cast<IDevice2*>(child));
    EXPECT_EQ(root->getSubNode(1), nullptr);
}

TEST(PDeviceNodeTest, FullNameJoinsTheTitlesDownFromTheTop)
{
    Ref<PDeviceNode> top(new PDeviceNode("Synth", "Lead", nullptr));
    auto* channel = new PDeviceNode("Ch", "Channel 1", top.get());
    top->addChild(channel);
    auto* group = new PDeviceNode("Env", "Envelope", channel);
    channel->addChild(group);
    FString name;
    EXPECT_TRUE(group->getFullName(name));
    // Built from titles, not node names: "Synth", "Ch" and "Env" do not appear. The separator
    // stands between parts, so a top node alone gives just "Lead".
    EXPECT_STREQ(name.text(), "Lead - Channel 1 - Envelope");
    // The same string is passed again on purpose: getFullName has to replace the old contents, not
    // append to them.
    EXPECT_TRUE(top->getFullName(name));
    EXPECT_STREQ(name.text(), "Lead");
}

TEST(PDeviceNodeTest, ChangedMarkAndSilentFlagReachUpAndDown)
{
    Ref<PDeviceNode> top(new PDeviceNode("Top", nullptr, nullptr));
    auto* middle = new PDeviceNode("Middle", nullptr, top.get());
    top->addChild(middle);
    auto* leaf = new PDeviceNode("Leaf", nullptr, middle);
    middle->addChild(leaf);

    EXPECT_FALSE(top->isChanged());
    leaf->markChanged();
    // A mark on the leaf is visible two levels up, so asking the top node is enough to learn
    // whether something below it changed.
    EXPECT_TRUE(top->isChanged());
    // A temporary on the stack that ends with the statement. It shows that the mark belongs to one
    // tree and is not shared between nodes.
    EXPECT_FALSE(PDeviceNode("Other", nullptr, nullptr).isChanged());
    top->clearChanged();
    EXPECT_FALSE(leaf->isChanged());

    leaf->setSilent(true);
    // Masked with the flag because the node flags are a bit set and other bits may be on.
    EXPECT_EQ(top->getNodeFlags() & PDeviceNode::kSilent, PDeviceNode::kSilent);
    EXPECT_EQ(middle->getNodeFlags() & PDeviceNode::kSilent, PDeviceNode::kSilent);
    // Both directions differ from the changed mark. Clearing at the middle also clears the top,
    // but the leaf below keeps its flag, so a cleared flag on a parent does not prove that its
    // children are not silent.
    middle->setSilent(false);
    EXPECT_EQ(top->getNodeFlags() & PDeviceNode::kSilent, 0);
    EXPECT_EQ(leaf->getNodeFlags() & PDeviceNode::kSilent, PDeviceNode::kSilent);
}

TEST(PDeviceTreeTest, RootHoldsTheDevices)
{
    Ref<PDeviceTree> tree(new PDeviceTree);
    ASSERT_NE(tree->getRoot(), nullptr);
    EXPECT_STREQ(tree->getRoot()->getName().text(), "Device Root");
    EXPECT_STREQ(tree->getTreeName().text(), "Devices");
    auto* device = new PDevice("Keys", nullptr);
    // The tree takes over the creation reference, so device stays a plain pointer until
    // removeDevice.
    EXPECT_TRUE(tree->addDevice(device));
    EXPECT_EQ(tree->countItemChildren(tree->getRoot()), 1);
    EXPECT_EQ(tree->getItemChild(tree->getRoot(), 0), device);
    // A null item is not a shorthand for the root: it has no children, and the count below is 0
    // accordingly.
    EXPECT_EQ(tree->getItemChild(nullptr, 0), nullptr);
    EXPECT_EQ(tree->countItemChildren(nullptr), 0);
    // A device directly below the root reports no parent, although it is listed as a child of the
    // root.
    EXPECT_EQ(tree->getItemParent(device), nullptr);
    EXPECT_EQ(tree->getItemObject(device), device);

    Ref<PDeviceTree> copy(static_cast<PDeviceTree*>(tree->clone()));
    // Cloning shares the root instead of copying the devices, so both trees show the same nodes
    // and a change made through one appears in the other.
    EXPECT_EQ(copy->getRoot(), tree->getRoot());

    EXPECT_TRUE(tree->removeDevice(device));
    EXPECT_EQ(tree->countItemChildren(tree->getRoot()), 0);
    // removeDevice gives the reference back to the caller, and without this release the device
    // would leak.
    device->release();
}

// ---------------------------------------------------------------------------
// parameters

TEST(PDeviceNodeParameterTest, TableAnswersEveryRequest)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    // The table has three rows with tags 7, 10 and 20. Row index and tag are different numbers:
    // row 2 carries tag 20, and row 3 is already past the end.
    EXPECT_EQ(node->countParameters(), 3);
    EXPECT_EQ(node->getParameterTag(0), 7);
    EXPECT_EQ(node->getParameterTag(2), 20);
    EXPECT_EQ(node->getParameterTag(3), -1);
    EXPECT_EQ(node->getParameterTag(-1), -1);

    FString text;
    EXPECT_TRUE(node->getParameterTitle(7, text));
    EXPECT_STREQ(text.text(), "Volume");
    EXPECT_TRUE(node->getParameterTitle(20, text));
    EXPECT_STREQ(text.text(), "bypass");  // no title: the name
    EXPECT_FALSE(node->getParameterTitle(99, text));
    EXPECT_TRUE(node->getParameterShortTitle(7, text));
    EXPECT_STREQ(text.text(), "Vol");
    EXPECT_TRUE(node->getParameterShortTitle(10, text));
    EXPECT_STREQ(text.text(), "Panorama");  // no short title: the title
    EXPECT_STREQ(node->getParameterTitleText(10), "Panorama");
    // The text variants return an empty string for an unknown tag, not null, so the result can be
    // used as a C string without a check.
    EXPECT_STREQ(node->getParameterTitleText(99), "");
    EXPECT_STREQ(node->getParameterShortTitleText(7, 0), "Vol");

    EXPECT_TRUE(node->isParameterAutomatable(7));
    EXPECT_FALSE(node->isParameterAutomatable(20));
    int32 tag = 0;
    // Index 1 yields tag 10. Index 2 fails because tag 20, the one row left, is not automatable,
    // and index 3 is past the table.
    EXPECT_TRUE(node->getAutomatableTag(1, tag));
    EXPECT_EQ(tag, 10);
    EXPECT_FALSE(node->getAutomatableTag(2, tag));
    EXPECT_FALSE(node->getAutomatableTag(3, tag));
}

TEST(PDeviceNodeParameterTest, ValuesByTagAndNameArePreparedForTheNode)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    // Must run before getParameter: the value has no controller until it is first asked for, and
    // the request below is what attaches it and sets its tag.
    EXPECT_EQ(node->volume.getController(), nullptr);
    UValue* volume = node->getParameter(7);
    // The node hands out a pointer to its own member. The caller gets no copy and must not use it
    // after the node is gone.
    ASSERT_EQ(volume, &node->volume);
    EXPECT_EQ(volume->getController(), static_cast<CmObject*>(node.get()));
    EXPECT_EQ(volume->getTag(), 7);
    EXPECT_TRUE(volume->isNotifyOnEdit());
    EXPECT_FALSE(volume->getEditFlag(2));
    EXPECT_TRUE(node->getParameter(10)->getEditFlag(2));
    // Notification follows the automatable setting here: tag 7 is automatable and notifies, tag 20
    // is neither.
    EXPECT_FALSE(node->getParameter(20)->isNotifyOnEdit());
    EXPECT_EQ(node->getParameter(99), nullptr);

    EXPECT_EQ(node->findParameter("pan"), &node->pan);
    EXPECT_EQ(node->findParameter("Pan"), nullptr);
    EXPECT_TRUE(node->setParameterValue(7, 100));
    EXPECT_EQ(node->getParameterValue(7), 100);
    EXPECT_FALSE(node->setParameterValue(99, 1));
    // Zero is also an ordinary value, so it does not tell a missing parameter from one set to 0.
    // Use getParameter and test for null when that matters.
    EXPECT_EQ(node->getParameterValue(99), 0);
}

TEST(PDeviceNodeParameterTest, ComponentsReachParametersThroughTheirValueFaces)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    IDevice2* device = node.get();
    // Taken as a baseline, so that the test depends on the difference a request makes and not on
    // the absolute count.
    const int32 before = node->volume.getRefCount();
    IValue2* volume = device->getValueByTag(7);
    ASSERT_NE(volume, nullptr);
    // Components see an interface pointer, not the UValue itself; fromFace leads back from one to
    // the other and shows that no separate object was made.
    EXPECT_EQ(UValue::fromFace(volume), &node->volume);
    EXPECT_EQ(node->volume.getRefCount(), before + 1) << "one reference for the component";
    volume->edit(42);
    EXPECT_EQ(node->getParameterValue(7), 42);
    volume->release();
    EXPECT_EQ(node->volume.getRefCount(), before);

    IValue2* pan = device->getValueByName("pan");
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(UValue::fromFace(pan), &node->pan);
    // Looking up by name adds a reference just as looking up by tag does.
    pan->release();
    EXPECT_EQ(device->getValueByName("Pan"), nullptr);
    EXPECT_EQ(device->getValueByTag(99), nullptr);
}

TEST(PDeviceNodeParameterTest, AllParametersOfASubtreeCountDepthFirst)
{
    Ref<TableNode> top(new TableNode("Top", nullptr, nullptr));
    auto* plain = new PDeviceNode("Plain", nullptr, top.get());
    top->addChild(plain);
    auto* deep = new TableNode("Deep", nullptr, plain);
    plain->addChild(deep);
    auto* second = new TableNode("Second", nullptr, top.get());
    top->addChild(second);

    // Three table nodes with three parameters each make 9; "Plain" adds none. The running indexes
    // are 0 to 2 for Top, 3 to 5 for Deep and 6 to 8 for Second.
    EXPECT_EQ(top->countAllParameters(), 9);
    PDeviceNode* node = nullptr;
    int32 tag = 0;
    ASSERT_TRUE(top->findParameterAt(2, node, tag));
    EXPECT_EQ(node, top.get());
    EXPECT_EQ(tag, 20);
    // Index 3 falls to Deep, not Second, because the whole subtree of the first child is counted
    // before the next sibling.
    ASSERT_TRUE(top->findParameterAt(3, node, tag));
    EXPECT_EQ(node, deep);
    EXPECT_EQ(tag, 7);
    ASSERT_TRUE(top->findParameterAt(8, node, tag));
    EXPECT_EQ(node, second);
    EXPECT_EQ(tag, 20);
    EXPECT_FALSE(top->findParameterAt(9, node, tag));
    EXPECT_FALSE(top->findParameterAt(-1, node, tag));
}

TEST(PDeviceNodeParameterTest, StandardParameterNames)
{
    Ref<PDeviceNode> node(new PDeviceNode("Node", nullptr, nullptr));
    // Tag 1025 has a name only on a node with the scope flag, so null here and "volume" further
    // down come from the same node. The "pan" and "mute" tags are answered without the flag.
    EXPECT_EQ(node->getParameterName(1025), nullptr);
    EXPECT_STREQ(node->getParameterName(1026), "pan");
    EXPECT_STREQ(node->getParameterName(1032), "pan");
    EXPECT_STREQ(node->getParameterName(1027), "mute");
    EXPECT_EQ(node->getParameterName(1), nullptr);
    node->setNodeFlags(PDeviceNode::kAutomationScope);
    EXPECT_STREQ(node->getParameterName(1025), "volume");
    EXPECT_TRUE(node->hasParameterName("volume", 1025));
    EXPECT_FALSE(node->hasParameterName("Volume", 1025));
    EXPECT_FALSE(node->hasParameterName(nullptr, 1025));
}

TEST(PDeviceNodeParameterTest, QuietSetSkipsEditingAndDisabledValues)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    node->setParameterQuietly(7, 1.0f);
    // The quiet setter takes a fraction of the value's range: 1.0 lands on the maximum, which is
    // 127 for this value.
    EXPECT_EQ(node->volume.getValue(), 127);
    node->volume.setEditing(true);
    // While a value is being edited, a quiet set must not pull it away from the user. A skipped
    // call leaves 127, whereas one that got through would move it to the low end.
    node->setParameterQuietly(7, 0.0f);
    EXPECT_EQ(node->volume.getValue(), 127);
    // Editing is switched off again so that the disabled state alone is what blocks the next call.
    node->volume.setEditing(false);
    node->volume.setEnabled(false);
    node->setParameterQuietly(7, 0.0f);
    EXPECT_EQ(node->volume.getValue(), 127);
    node->setParameterQuietly(99, 0.5f);  // no parameter: nothing
}

TEST(PDeviceNodeParameterTest, GetValueNameMessageAnswersTheParameterTitle)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    FString text;
    Ref<FMessage> message(new FMessage("Get Value Name"));
    message->setObjectAttr("Value", node->getParameter(7), 0);
    // The message carries the address of the caller's string and notify writes the title there, so
    // the string has to outlive the call.
    message->setPointerAttr("String", &text);
    EXPECT_EQ(node->notify(message.get()), 1);
    EXPECT_STREQ(text.text(), "Volume");

    Ref<FMessage> missing(new FMessage("Get Value Name"));
    missing->setPointerAttr("String", &text);
    // Three results are told apart: 1 for answered, -1 for a known request that lacks its value,
    // and 0 for a message the node does not handle.
    EXPECT_EQ(node->notify(missing.get()), -1);
    Ref<FMessage> other(new FMessage("Something"));
    EXPECT_EQ(node->notify(other.get()), 0);
}

// ---------------------------------------------------------------------------
// automation switches and handler

// A scope node "Top" (flag 0x008) with a child "Mid" and below it a scope
// child "Inner".
struct SwitchTree
{
    // The members below are initialised before this body runs, in the order they are declared.
    // Keep top before mid before inner, since each one passes the previous as its parent.
    SwitchTree()
    {
        top->setNodeFlags(PDeviceNode::kAutomationScope);
        top->addChild(mid);
        mid->addChild(inner);
        inner->setNodeFlags(PDeviceNode::kAutomationScope);
    }
    Ref<PDeviceNode> top{new PDeviceNode("Top", nullptr, nullptr)};
    PDeviceNode* mid = new PDeviceNode("Mid", nullptr, top.get());
    PDeviceNode* inner = new PDeviceNode("Inner", nullptr, mid);
};

TEST(PDeviceNodeAutomationTest, SwitchChangesPassDownAndStopAtScopesWhenAsked)
{
    SwitchTree tree;
    // The second argument asks the change to stop at scopes. Mid is switched, while Inner is a
    // scope of its own and stays off.
    EXPECT_TRUE(tree.top->setWriteEnable(true, true));
    EXPECT_TRUE(tree.mid->isWriteEnabled());
    EXPECT_FALSE(tree.inner->isWriteEnabled());
    // Top and Mid are already on, yet the call still reaches Inner: an unchanged node does not end
    // the walk down.
    tree.top->setWriteEnable(true, false);
    EXPECT_TRUE(tree.inner->isWriteEnabled());

    tree.top->setReadEnable(true, true);
    EXPECT_TRUE(tree.mid->isReadEnabled());
    EXPECT_FALSE(tree.inner->isReadEnabled());
}

TEST(PDeviceNodeAutomationTest, SwitchValuesHaveTheirTags)
{
    Ref<PDeviceNode> node(new PDeviceNode("Node", nullptr, nullptr));
    UValue* read = node->findParameter("readEnable");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getTag(), PDeviceNode::kReadEnableTag);
    // The keyword lookup and the getter lead to the same value object, so an edit through either
    // one is seen by both.
    EXPECT_EQ(read, node->getReadEnableValue());
    EXPECT_EQ(node->findParameter("writeEnable")->getTag(), PDeviceNode::kWriteEnableTag);
    // Keywords are case-sensitive; other letter case is a parameter name.
    EXPECT_EQ(node->findParameter("ReadEnable"), nullptr);
    EXPECT_EQ(node->findParameter("preset"), nullptr);
}

TEST(PDeviceNodeAutomationTest, SwitchOnInsideAScopeWithoutHandlerAsksForAutomationAndFallsBack)
{
    RecordingApplication application;
    SwitchTree tree;
    UValue* write = tree.mid->getWriteEnableValue();
    // edit is the path on which the node reacts to its own switch and looks for a handler. The
    // setters in the tests above turn switches on without one.
    write->edit(1);
    EXPECT_EQ(application.messages, std::vector<std::string>{"CreateAutomation"});
    EXPECT_EQ(write->getValue(), 0);  // no handler in the scope: reset

    // Outside any scope the switch stays on.
    Ref<PDeviceNode> loose(new PDeviceNode("Loose", nullptr, nullptr));
    loose->getWriteEnableValue()->edit(1);
    EXPECT_EQ(loose->getWriteEnableValue()->getValue(), 1);

    tree.mid->getReadEnableValue()->edit(1);
    EXPECT_EQ(tree.mid->getReadEnableValue()->getValue(), 0);
}

TEST(PDeviceNodeAutomationTest, SwitchOnWithAHandlerReachesTheScope)
{
    SwitchTree tree;
    Ref<RecordingHandler> handler(new RecordingHandler);
    // The handler is installed on the scope node while the edit is made on its child, so the child
    // has to search upwards to find it.
    tree.top->setController(handler->unknown());
    tree.mid->getWriteEnableValue()->edit(1);
    EXPECT_TRUE(tree.top->isWriteEnabled());
    EXPECT_TRUE(tree.mid->isWriteEnabled());
    EXPECT_TRUE(tree.inner->isWriteEnabled());  // passed down without scope stop
    // One edit gives one call, although three nodes were switched.
    EXPECT_EQ(handler->calls, std::vector<std::string>{"write 1"});
}

TEST(PDeviceNodeAutomationTest, HandlerHearsOfChildrenAndNullHandlerTurnsSwitchesOff)
{
    Ref<PDeviceNode> top(new PDeviceNode("Top", nullptr, nullptr));
    Ref<RecordingHandler> handler(new RecordingHandler);
    top->setController(handler->unknown());
    // One reference belongs to the Ref and one to the node. The node's share is given up when the
    // handler is replaced by null.
    EXPECT_EQ(handler->getRefCount(), 2);
    auto* mid = new PDeviceNode("Mid", nullptr, top.get());
    top->addChild(mid);
    auto* leaf = new PDeviceNode("Leaf", nullptr, mid);
    mid->addChild(leaf);  // reported by the nearest ancestor's handler
    mid->removeChild(leaf);
    leaf->release();

    top->setWriteEnable(true, false);
    top->setReadEnable(true, false);
    // Drops the entries from the adds, the removal and the switches, so that the list shows just
    // what setting the null handler causes.
    handler->calls.clear();
    top->setController(nullptr);
    EXPECT_EQ(handler->calls, (std::vector<std::string>{}));  // the handler is gone first
    EXPECT_FALSE(top->isReadEnabled());
    EXPECT_FALSE(top->isWriteEnabled());
    EXPECT_FALSE(mid->isWriteEnabled());
    EXPECT_EQ(handler->getRefCount(), 1);
}

TEST(PDeviceNodeAutomationTest, HandlerCallsAreInOrder)
{
    Ref<PDeviceNode> top(new PDeviceNode("Top", nullptr, nullptr));
    Ref<RecordingHandler> handler(new RecordingHandler);
    top->setController(handler->unknown());
    auto* mid = new PDeviceNode("Mid", nullptr, top.get());
    top->addChild(mid);
    auto* leaf = new PDeviceNode("Leaf", nullptr, mid);
    mid->addChild(leaf);
    mid->removeChild(leaf);
    leaf->release();
    // Mid has no handler of its own, so adding and removing Leaf is reported to the one on Top.
    // The list holds strings, so releasing leaf beforehand does no harm.
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"add Mid", "add Leaf", "remove Leaf"}));
}

TEST(PDeviceNodeAutomationTest, AutomationFromAnEditedParameterGoesToTheHandler)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    EXPECT_TRUE(node->onAutomation(node->getParameter(7), 3.0));  // no handler: onParameterEdit
    Ref<RecordingHandler> handler(new RecordingHandler);
    node->setController(handler->unknown());
    // Set before the call because the handler is told the value current at that moment. The entry
    // reads node name, tag 7, value 5 and the 3.0 passed in.
    node->volume.setValue(5);
    EXPECT_TRUE(node->onAutomation(node->getParameter(7), 3.0));
    EXPECT_EQ(handler->calls, std::vector<std::string>{"record Synth 7 5 @3"});
    // A true result does not mean that something was recorded: this call also succeeds, but the
    // handler is not called and the list keeps its single entry.
    EXPECT_TRUE(node->onAutomation(node->getParameter(20), 3.0));  // not notify-on-edit
    EXPECT_EQ(handler->calls.size(), 1u);
}

TEST(PDeviceNodeAutomationTest, FreezeLockSpreadsDownAndIsAnnouncedOnce)
{
    RecordingApplication application;
    Ref<PDeviceNode> top(new PDeviceNode("Top", nullptr, nullptr));
    auto* child = new PDeviceNode("Child", nullptr, top.get());
    top->addChild(child);
    top->setFreezeLock(true);
    EXPECT_EQ(child->getNodeFlags() & PDeviceNode::kFreezeLock, PDeviceNode::kFreezeLock);
    // One message for each node whose lock changed, here Top and Child.
    EXPECT_EQ(application.messages, (std::vector<std::string>{"SetFreezeLock", "SetFreezeLock"}));
    EXPECT_EQ(application.lastState, 1);
    application.messages.clear();
    // The lock is already on, so nothing changes and nothing is sent.
    top->setFreezeLock(true);
    EXPECT_TRUE(application.messages.empty());
    top->setFreezeLock(false);
    EXPECT_EQ(child->getNodeFlags() & PDeviceNode::kFreezeLock, 0);
    EXPECT_EQ(application.lastState, 0);
}

TEST(PDeviceNodeTest, WithoutPresetBankThereIsNoPresetChoice)
{
    Ref<PDeviceNode> node(new PDeviceNode("Node", nullptr, nullptr));
    EXPECT_EQ(node->createPresetChoiceValue(), nullptr);
    EXPECT_FALSE(node->hasPresetValue("HasPresetValue"));
    EXPECT_FALSE(node->checkCondition("Other"));
    // A plain node makes no view itself and passes the request to its parent; with no parent the
    // answer is null.
    EXPECT_EQ(node->createView(100), nullptr);
    EXPECT_EQ(node->getObject(), node.get());
}

// A node that makes the view of one kind itself and counts the requests.
class ViewMakingNode : public PDeviceNode
{
    CM_CLASS(ViewMakingNode, PDeviceNode)

public:
    ViewMakingNode() : PDeviceNode("Maker", nullptr, nullptr) {}
    UView* createView(int32 kind) override
    {
        // Counted before the kind is looked at, so requests this node does not fulfil are counted
        // too.
        ++asked;
        // A new view belongs to the caller, who has to release it. Other kinds go to the base
        // class, which continues the search among the ancestors.
        return kind == 7 ? new UView(URect(0, 0, 40, 30), "Made") : PDeviceNode::createView(kind);
    }
    int asked = 0;
};
// The class macro declares clone, so a definition is required. No test copies this node, and null
// is returned.
CmObject* ViewMakingNode::clone() const { return nullptr; }

TEST(PDeviceNodeTest, NodesShowTheViewOfTheNearestAncestorThatMakesOne)
{
    Ref<ViewMakingNode> top(new ViewMakingNode);
    auto* middle = new PDeviceNode("Channel", nullptr, top.get());
    top->addChild(middle);
    auto* leaf = new PDeviceNode("Send", nullptr, middle);
    middle->addChild(leaf);
    // The request climbs from leaf over middle to top, since neither of the lower nodes makes a
    // view.
    UView* view = leaf->createView(7);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->getName().text(), "Made");
    view->release();
    EXPECT_EQ(top->asked, 1);
    // Kinds nobody makes: null, asked once more at the top.
    EXPECT_EQ(middle->createView(3), nullptr);
    EXPECT_EQ(top->asked, 2);
    // A node out of the tree has nobody to ask.
    top->removeChild(middle);
    Ref<PDeviceNode> removed(middle);  // handed back by the parent
    // The leaf still has middle above it, but the chain now ends there. The unchanged counter
    // below shows that the old top is no longer reached.
    EXPECT_EQ(leaf->createView(7), nullptr);
    EXPECT_EQ(top->asked, 2);
}

}  // namespace
