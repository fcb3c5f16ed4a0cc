/*
 * Checks how a tree of device nodes is addressed, saved and recorded. Paths made of identifier
 * steps lead to a node and then, by tag or name, to one of its parameters. Snapshots put
 * normalized parameter values into parallel lists with one nested set per child, and are usually
 * checked by storing one tree and restoring into a second. Stored nodes keep their title, type,
 * identifiers and children in attributes, or a short versioned record in an archive. The last
 * tests watch a collector that reports to the automation handler when it is destroyed. The table
 * nodes used throughout have volume at tag 7, pan at 10 and bypass at 20.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <thread>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "frame/UController.h"
#include "devices/DeviceNodeTestSupport.h"
#include "devices/PAutomationParamCollector.h"
#include "devices/PDeviceNode.h"
#include "io/FMemoryStream.h"

using namespace devicetest;

namespace {

// Gives the identifier as 32 upper-case hexadecimal digits without separators, the same form that
// a path step holds between its brackets.
std::string hexOf(const FUID& id)
{
    char text[FUID::kHexTextSize];
    id.formatHex(text);
    return text;
}

// Every node here carries both of these identifiers. A path is built from the node's first
// identifier, which is this one unless addClassID has put another in front.
const std::string kNodeId = "AB9705CD467B4D7A946C8860C504F492";
const std::string kSecondId = "CA1729D088FC4857937F78CC37D45B48";

// Device "Synth" (table node) with three children: "A" (table), "B" (plain
// node with its own identifier first) and "C" (table); "C" has a table child
// "Deep".
struct PathTree
{
    // addChild hands each raw pointer to its parent, so the tree lives as long as "top" does. "B"
    // receives its own identifier before it joins, and that identifier becomes its first.
    PathTree()
    {
        top->addChild(a);
        b->addClassID(bId.get());
        top->addChild(b);
        top->addChild(c);
        c->addChild(deep);
    }
    // The order of these members matters: the initializers of the children read "top", and that of
    // "deep" reads "c".
    Ref<TableNode> top{new TableNode("Synth", nullptr, nullptr)};
    TableNode* a = new TableNode("A", nullptr, top.get());
    PDeviceNode* b = new PDeviceNode("B", nullptr, top.get());
    TableNode* c = new TableNode("C", nullptr, top.get());
    TableNode* deep = new TableNode("Deep", nullptr, c);
    Ref<CmUID> bId{new CmUID(0x11111111, 0x22222222, 0x33333333, 0x44444444)};
};

// ---------------------------------------------------------------------------
// paths

TEST(ParameterPathTest, BuildAndResolveFindTheSameNode)
{
    PathTree tree;
    for (PDeviceNode* node : std::vector<PDeviceNode*>{tree.top.get(), tree.a, tree.b, tree.c, tree.deep}) {
        FString path;
        ASSERT_TRUE(PDeviceNode::buildPath(tree.top.get(), path, node)) << node->getNameText();
        // resolvePath consumes the text it is given, so it works on a copy and the full path stays
        // available for the message. An empty rest shows that every step was used up.
        FString rest(path);
        EXPECT_EQ(PDeviceNode::resolvePath(tree.top.get(), rest, nullptr), node) << path.text();
        EXPECT_STREQ(rest.text(), "");
    }
    FString path;
    PDeviceNode::buildPath(tree.top.get(), path, tree.c);
    // "B" is addressed by its own identifier but still carries the node
    // identifier, so it counts among the siblings of "C".
    EXPECT_EQ(std::string(path.text()), "[" + kNodeId + ",2]");
    // buildPath replaces the old text, so one string serves for all calls. Counting starts again
    // at each level, which makes "Deep" number 0 below "C".
    PDeviceNode::buildPath(tree.top.get(), path, tree.deep);
    EXPECT_EQ(std::string(path.text()), "[" + kNodeId + ",2][" + kNodeId + ",0]");
    PDeviceNode::buildPath(tree.top.get(), path, tree.b);
    // "B" is the second child, yet its index is 0, because no sibling before it carries this
    // identifier.
    EXPECT_EQ(std::string(path.text()), "[11111111222222223333333344444444,0]");
    // A node outside the tree has no path from its top.
    Ref<PDeviceNode> stranger(new PDeviceNode("X", nullptr, nullptr));
    EXPECT_FALSE(PDeviceNode::buildPath(tree.top.get(), path, stranger.get()));
}

TEST(ParameterPathTest, ChildrenCountedBySecondIdentifierToo)
{
    PathTree tree;
    // Every node carries the second built-in identifier: B is child 1 of it.
    FString path(("[" + kSecondId + ",1]").c_str());
    CmUID last;
    // The optional last argument receives the identifier named by the final step.
    EXPECT_EQ(PDeviceNode::resolvePath(tree.top.get(), path, &last), tree.b);
    EXPECT_EQ(hexOf(last), kSecondId);
    // A step that names the node itself.
    FString self(("[" + kNodeId + "][" + kNodeId + ",2]").c_str());
    // A step without an index does not descend; it just requires the current node to carry the
    // identifier. So the first step stays at the top and the second one goes to "C".
    EXPECT_EQ(PDeviceNode::resolvePath(tree.top.get(), self, nullptr), tree.c);
}

TEST(ParameterPathTest, BadStepsResolveToNothing)
{
    PathTree tree;
    // A step is an opening bracket, 32 hexadecimal digits, an optional comma with a short index,
    // and a closing bracket. Each text breaks one such rule or names something that is not there:
    // the top has three children, so index 9 finds none.
    const std::vector<std::string> bad = {
        "[" + kNodeId + ",12345]",                 // five digits
        "[" + kNodeId + ",]",                      // no digit
        "[" + kNodeId + ",1x]",                    // another character
        "[" + kNodeId + ",9]",                     // too few children
        "[" + kNodeId + ";0]",                     // wrong separator
        "[" + kNodeId,                             // cut off
        "[AB9705CD467B4D7A946C8860C504F49G,0]",    // not hexadecimal
        "[11111111222222223333333344444444]",      // top lacks this identifier
        "[abc]",                                   // too short
        "volume",                                  // not a step
    };
    for (const std::string& text : bad) {
        FString path(text.c_str());
        EXPECT_EQ(PDeviceNode::resolvePath(tree.top.get(), path, nullptr), nullptr) << text;
    }
    FString empty;
    // Without any step the walk ends where it began. A tag part also ends the walk, since it names
    // a parameter and not a node.
    EXPECT_EQ(PDeviceNode::resolvePath(tree.top.get(), empty, nullptr), tree.top.get());
    FString tag("[Tag:7]");
    EXPECT_EQ(PDeviceNode::resolvePath(tree.top.get(), tag, nullptr), tree.top.get());
    EXPECT_EQ(PDeviceNode::resolvePath(nullptr, empty, nullptr), nullptr);
}

TEST(ParameterPathTest, FindParameterFollowsStepsToATagOrName)
{
    PathTree tree;
    const std::string toC = "[" + kNodeId + ",2]";
    const std::string toDeep = toC + "[" + kNodeId + ",0]";
    struct Case
    {
        std::string path;
        UValue* expected;
    };
    // Node steps are followed first, and what remains is looked up on the node reached, as a tag
    // or as a name. If a step is bad the answer is null, even though the text ends in "volume",
    // which the top does have.
    const std::vector<Case> cases = {
        {"[Tag:7]", &tree.top->volume},
        {"volume", &tree.top->volume},
        {toC + "[Tag:10]", &tree.c->pan},
        {toC + "pan", &tree.c->pan},
        {toDeep + "[Tag:20]", &tree.deep->bypass},
        {toDeep + "readEnable", tree.deep->getReadEnableValue()},
        {toC + "[Tag:99]", nullptr},
        {"[Tag:99]", nullptr},
        {"[Tag:-7]", nullptr},  // negative: the whole text is asked as a name
        {"[" + kNodeId + ",12345]volume", nullptr},
        {"unknown", nullptr},
    };
    for (const Case& test : cases)
        EXPECT_EQ(tree.top->findParameter(test.path.c_str()), test.expected) << test.path;
    EXPECT_EQ(tree.top->findParameter(nullptr), nullptr);
}

TEST(ParameterPathTest, NegativeTagFallsBackToTheNameLookup)
{
    // A node whose parameter is named like a tag path.
    struct NamedNode : TableNode
    {
        using TableNode::TableNode;
        // Answers this one name and passes every other request to the base. The parameter can then
        // be found only if the whole text, brackets included, arrives as a name. The pointer
        // travels as an integer, as the request interface demands.
        std::intptr_t parameterRequest(int32 request, int32 indexOrTag, const char* name) override
        {
            if (request == kRequestValueByName && name && std::string(name) == "[Tag:-1]")
                return reinterpret_cast<std::intptr_t>(&bypass);
            return TableNode::parameterRequest(request, indexOrTag, name);
        }
    };
    Ref<NamedNode> node(new NamedNode("N", nullptr, nullptr));
    EXPECT_EQ(node->findParameter("[Tag:-1]"), &node->bypass);
}

// ---------------------------------------------------------------------------
// snapshots

std::vector<int64> tagsOf(FAttributes& set)
{
    std::vector<int64> tags;
    int64 tag = 0;
    // Reading advances a position kept in the set. Rewinding first lets the function be called on
    // a set that has been read before.
    set.resetList("Parameter Tags");
    while (set.nextInt("Parameter Tags", tag))
        tags.push_back(tag);
    return tags;
}

TEST(SnapshotTest, StoreTakesEveryParameterAndSubNode)
{
    PathTree tree;
    // 127 is the top of the volume range, so the snapshot must hold 1.0 for it.
    tree.top->volume.setValue(127);
    tree.c->pan.setValue(25);
    Ref<FAttributes> set(new FAttributes);
    ASSERT_TRUE(tree.top->storeParameterState(*set, nullptr));
    EXPECT_EQ(tagsOf(*set), (std::vector<int64>{7, 10, 20}));
    // Values and tags are parallel lists: the first value belongs to the first tag, 7, which is
    // the volume.
    set->resetList("Parameter Values");
    double value = 0;
    ASSERT_TRUE(set->nextFloat("Parameter Values", value));
    EXPECT_DOUBLE_EQ(value, 1.0);
    // A, C (table nodes) give parameters; B visits no child and has none,
    // so its sub-snapshot is left out.
    ASSERT_EQ(set->countList("SubSnapshots"), 2);
    set->resetList("SubSnapshots");
    Ref<FAttributes> first(set->nextSubAttributes("SubSnapshots"));
    Ref<FAttributes> second(set->nextSubAttributes("SubSnapshots"));
    EXPECT_STREQ(first->getString("SubNodeName"), "A");
    EXPECT_EQ(first->getInt64("SubNodeIndex"), 0);
    EXPECT_STREQ(second->getString("SubNodeName"), "C");
    EXPECT_STREQ(second->getString("SubNodeClass"), "C");
    // The index is the child's place in its parent, not in the stored list. "C" is the second
    // sub-snapshot but keeps index 2, since "B" at index 1 was left out.
    EXPECT_EQ(second->getInt64("SubNodeIndex"), 2);
    EXPECT_EQ(second->countList("SubSnapshots"), 1);
}

// Restores a snapshot into a second tree built alike.
TEST(SnapshotTest, RoundTripThroughAttributesRestoresEveryValue)
{
    PathTree source;
    // The volume is stored as 100/127 and must come back as 100, although the restore turns the
    // product into an integer by truncation.
    source.top->volume.setValue(100);
    source.c->pan.setValue(40);
    source.deep->bypass.setValue(1);
    Ref<FAttributes> set(new FAttributes);
    ASSERT_TRUE(source.top->storeParameterState(*set, nullptr));

    PathTree target;
    EXPECT_TRUE(target.top->restoreParameterState(*set));
    EXPECT_EQ(target.top->volume.getValue(), 100);
    EXPECT_EQ(target.c->pan.getValue(), 40);
    EXPECT_EQ(target.deep->bypass.getValue(), 1);
    // "A" has a volume with the same tag as the top's. Its value of 0 shows that the top's pair
    // did not spill over to a child.
    EXPECT_EQ(target.a->volume.getValue(), 0);
}

TEST(SnapshotTest, RoundTripThroughTheBinaryArchive)
{
    PathTree source;
    source.top->volume.setValue(64);
    source.deep->pan.setValue(99);
    Ref<FAttributes> set(new FAttributes);
    ASSERT_TRUE(source.top->storeParameterState(*set, nullptr));

    archivetest::Bytes first;
    archivetest::Bytes second;
    archivetest::Ref<> copy = archivetest::roundTrip(set.get(), first, second);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isKindOf("FAttributes"));
    // The two byte sequences come from writing the set and then its copy. If they match, the copy
    // kept the same entries in the same order.
    EXPECT_EQ(first, second);

    PathTree target;
    EXPECT_TRUE(target.top->restoreParameterState(*static_cast<FAttributes*>(copy.get())));
    EXPECT_EQ(target.top->volume.getValue(), 64);
    EXPECT_EQ(target.deep->pan.getValue(), 99);
}

TEST(SnapshotTest, RenamedChildStillReceivesItsSubSnapshot)
{
    PathTree source;
    source.a->pan.setValue(70);
    Ref<FAttributes> set(new FAttributes);
    source.top->storeParameterState(*set, nullptr);

    PathTree target;
    // The qualified call changes the plain node name and leaves the type name "A" from the
    // constructor. The name stored in the snapshot no longer matches, but the type still does, and
    // that is enough to find the child.
    target.a->FNode::setName("Renamed");
    EXPECT_TRUE(target.top->restoreParameterState(*set));
    EXPECT_EQ(target.a->pan.getValue(), 70);
}

TEST(SnapshotTest, ChildOfAnotherTypeFailsTheRestore)
{
    Ref<TableNode> source(new TableNode("Top", nullptr, nullptr));
    source->addChild(new TableNode("Kid", nullptr, source.get()));
    Ref<FAttributes> set(new FAttributes);
    source->storeParameterState(*set, nullptr);

    Ref<TableNode> target(new TableNode("Top", nullptr, nullptr));
    target->addChild(new TableNode("Other", nullptr, target.get()));  // other type name
    // One child that does not fit makes the whole restore report failure, even though the top
    // itself matches.
    EXPECT_FALSE(target->restoreParameterState(*set));
}

TEST(SnapshotTest, BadValueStopsTheRestoreAndKeepsEarlierPairs)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    Ref<FAttributes> set(new FAttributes);
    // The pairs are applied in order. The first, 0.5, gives 63; the second, 1.5, lies above the
    // range of 0 to 1 and ends the restore. The third is valid but never reached, so bypass stays
    // 0. Nothing is rolled back.
    set->appendInt("Parameter Tags", 7);
    set->appendFloat("Parameter Values", 0.5);
    set->appendInt("Parameter Tags", 10);
    set->appendFloat("Parameter Values", 1.5);
    set->appendInt("Parameter Tags", 20);
    set->appendFloat("Parameter Values", 1.0);
    EXPECT_FALSE(node->restoreParameterState(*set));
    EXPECT_EQ(node->volume.getValue(), 63);  // 127 * 0.5 truncated
    EXPECT_EQ(node->pan.getValue(), 0);
    EXPECT_EQ(node->bypass.getValue(), 0);
}

TEST(SnapshotTest, BadPairsAreRefused)
{
    struct Case
    {
        int64 tag;
        double value;
    };
    // In turn: a negative tag, a tag the node does not have, a value below 0, and NaN. NaN
    // compares false with any bound, so a plain check for too small or too large would let it
    // pass.
    const std::vector<Case> cases = {{-1, 0.5}, {99, 0.5}, {7, -0.1}, {7, std::nan("")}};
    for (const Case& test : cases) {
        Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
        Ref<FAttributes> set(new FAttributes);
        set->appendInt("Parameter Tags", test.tag);
        set->appendFloat("Parameter Values", test.value);
        EXPECT_FALSE(node->restoreParameterState(*set)) << test.tag << " " << test.value;
    }
}

TEST(SnapshotTest, UnequalListsIgnoreTheExtraEntries)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    Ref<FAttributes> set(new FAttributes);
    // Two tags but one value: reading ends with the shorter list. Tag 10 has no partner and is
    // skipped, and this does not count as an error.
    set->appendInt("Parameter Tags", 7);
    set->appendInt("Parameter Tags", 10);
    set->appendFloat("Parameter Values", 1.0);
    EXPECT_TRUE(node->restoreParameterState(*set));
    EXPECT_EQ(node->volume.getValue(), 127);
    EXPECT_EQ(node->pan.getValue(), 0);
}

TEST(SnapshotTest, RestoreTellsTheParameterOwner)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    node->getParameter(7);
    // The owner of a restored value hears of the edit.
    EditCounter owner;
    // The owner is a local object that dies before the node does, so it has to be detached again
    // at the end of the test.
    node->volume.setController(&owner, 7);
    Ref<FAttributes> set(new FAttributes);
    set->appendInt("Parameter Tags", 7);
    set->appendFloat("Parameter Values", 1.0);
    EXPECT_TRUE(node->restoreParameterState(*set));
    // One restored pair gives exactly one update.
    EXPECT_EQ(owner.updates, 1);
    node->volume.setController(nullptr, 7);
}

TEST(SnapshotTest, RestoreAwayFromTheMainThreadLeavesTheValuesImmediate)
{
    UController controller;  // makes this the main thread
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    Ref<FAttributes> set(new FAttributes);
    set->appendInt("Parameter Tags", 7);
    set->appendFloat("Parameter Values", 1.0);
    EXPECT_TRUE(node->restoreParameterState(*set));
    // Restored on the main thread, the value does not carry the flag. The same restore on the
    // worker below leaves it set, and that difference is the point of the test.
    EXPECT_EQ(node->volume.getFlags() & UValue::kImmediate, 0u);

    bool restored = false;
    std::thread worker([&] { restored = node->restoreParameterState(*set); });
    // The join comes before the results are read, so the worker's writes are complete and visible
    // here.
    worker.join();
    EXPECT_TRUE(restored);
    EXPECT_EQ(node->volume.getValue(), 127);
    EXPECT_EQ(node->volume.getFlags() & UValue::kImmediate, UValue::kImmediate);
}

// Takes only the listed tags of the nodes it names.
class ListFilter : public PParameterStateFilter
{
public:
    // Being included and having tag states are separate answers. A node that is included but has
    // no tag states stores all its parameters, while a listed node stores just the tags collected
    // for it.
    bool includesNode(PDeviceNode* node) override { return node == included || node == listed; }
    // This must agree with the number of states that collectTagStates adds for the same node.
    int32 countTagStates(PDeviceNode* node) override { return node == listed ? 2 : 0; }
    void collectTagStates(PDeviceNode* node, CmContainer& list) override
    {
        if (node != listed)
            return;
        // With true, the state's own value is stored: 0.25 for tag 10. With false, the 0.0 is
        // ignored and the parameter's current value is stored.
        Ref<ParameterTagState> fixed(new ParameterTagState(10, 0.25f, true));
        Ref<ParameterTagState> current(new ParameterTagState(7, 0.0f, false));
        list.add(fixed.get());
        list.add(current.get());
    }
    // Borrowed pointers into the tree under test. Left at null, they match no node of it.
    PDeviceNode* included = nullptr;
    PDeviceNode* listed = nullptr;
};

TEST(SnapshotTest, FilterChoosesNodesAndTags)
{
    PathTree tree;
    tree.c->volume.setValue(127);
    ListFilter filter;
    filter.listed = tree.c;
    filter.included = tree.a;
    Ref<FAttributes> set(new FAttributes);
    ASSERT_TRUE(tree.top->storeParameterState(*set, &filter));
    // Leaving a node out drops its own parameters but not its children, which are still visited
    // and stored.
    EXPECT_TRUE(tagsOf(*set).empty());  // the top is not included
    set->resetList("SubSnapshots");
    Ref<FAttributes> a(set->nextSubAttributes("SubSnapshots"));
    EXPECT_EQ(tagsOf(*a), (std::vector<int64>{7, 10, 20}));  // no tag states: all
    Ref<FAttributes> c(set->nextSubAttributes("SubSnapshots"));
    // The tags keep the order in which the filter listed them, 10 before 7, not the order of the
    // parameter table.
    EXPECT_EQ(tagsOf(*c), (std::vector<int64>{10, 7}));
    c->resetList("Parameter Values");
    double value = 0;
    c->nextFloat("Parameter Values", value);
    EXPECT_DOUBLE_EQ(value, 0.25);
    c->nextFloat("Parameter Values", value);
    // This is the current volume, 127 scaled to 1.0, and not the 0.0 given in the tag state.
    EXPECT_DOUBLE_EQ(value, 1.0);
}

// ---------------------------------------------------------------------------
// stored attributes and the binary record

TEST(StoredNodeTest, AttributesRoundTripKeepsIdentity)
{
    Ref<TableNode> node(new TableNode("Synth", nullptr, nullptr));
    node->setName("Lead");
    node->setNodeFlags(PDeviceNode::kAutomationScope | PDeviceNode::kFreezeLock);
    Ref<CmUID> own(new CmUID(0xDEADBEEF, 1, 2, 3));
    // The node now has three identifiers, this one in front of the two built-in ones. Their order
    // is part of what is stored, because paths use the first.
    node->addClassID(own.get());
    node->addChild(new TableNode("Kid", "Little", node.get()));

    Ref<FAttributes> set(new FAttributes);
    ASSERT_TRUE(node->storeAttributes(*set));
    EXPECT_STREQ(set->getString("DeviceNode Name"), "Lead");
    EXPECT_STREQ(set->getString("ClassName"), "Synth");
    EXPECT_EQ(set->getInt64("NumberClassIDs"), 3);
    EXPECT_EQ(set->getInt64("NodeFlags"), PDeviceNode::kAutomationScope | PDeviceNode::kFreezeLock);
    // No preset is chosen, so the key is left out altogether and not written with an empty value.
    EXPECT_FALSE(set->contains("Selected Preset"));

    // Starts without a type name or title, so both must come from the stored set.
    Ref<TableNode> copy(new TableNode);
    ASSERT_TRUE(copy->restoreAttributes(*set));
    EXPECT_STREQ(copy->getNameText(), "Lead");
    EXPECT_STREQ(copy->getDeviceName(), "Synth");
    // The title and the type name are separate. The title "Lead" was set later, while the plain
    // node name follows the type, "Synth".
    EXPECT_STREQ(copy->FNode::getName().text(), "Synth");
    EXPECT_EQ(copy->getNodeFlags(), node->getNodeFlags());
    // A new node starts with two identifiers. Three here, and not five, shows that the restore
    // replaces the list and does not add to it.
    ASSERT_EQ(copy->countClassIDs(), 3);
    EXPECT_EQ(hexOf(*copy->getClassID(0)), "DEADBEEF000000010000000200000003");
    EXPECT_EQ(hexOf(*copy->getClassID(1)), kNodeId);
    ASSERT_EQ(copy->countChildren(), 1);
    EXPECT_STREQ(static_cast<PDeviceNode*>(copy->getChild(0))->getNameText(), "Little");
}

TEST(StoredNodeTest, RestoreAcceptsNameAndRefusesMissingTitleOrIdentifiers)
{
    Ref<TableNode> node(new TableNode);
    Ref<FAttributes> set(new FAttributes);
    // The set lacks "DeviceNode Name", so the restore takes the title from "Name" instead. If
    // neither is there, it fails, as the next set shows.
    set->setString("Name", "Old Title");
    EXPECT_TRUE(node->restoreAttributes(*set));
    EXPECT_STREQ(node->getNameText(), "Old Title");
    EXPECT_EQ(node->countClassIDs(), 2);  // no "NumberClassIDs": kept

    Ref<FAttributes> untitled(new FAttributes);
    EXPECT_FALSE(node->restoreAttributes(*untitled));

    Ref<FAttributes> shortList(new FAttributes);
    shortList->setString("DeviceNode Name", "T");
    // Two identifiers are announced but one is listed. The old ones are already gone when the end
    // of the list is noticed, so the node is left with the single one that was read.
    shortList->setInt("NumberClassIDs", 2);
    shortList->appendString("ClassIDs", kNodeId.c_str());
    EXPECT_FALSE(node->restoreAttributes(*shortList));
    EXPECT_EQ(node->countClassIDs(), 1);

    Ref<FAttributes> badId(new FAttributes);
    badId->setString("DeviceNode Name", "T");
    badId->setInt("NumberClassIDs", 1);
    // The count is right this time, so it is the text, which does not parse as an identifier, that
    // makes the restore fail.
    badId->appendString("ClassIDs", "not an identifier");
    EXPECT_FALSE(node->restoreAttributes(*badId));
}

TEST(StoredNodeTest, BinaryRecordBytesAndRoundTrip)
{
    Ref<TableNode> node(new TableNode("Synth", "Lead", nullptr));
    FMemoryStream stream;
    {
        FNewArchive archive(&stream, true);
        ASSERT_TRUE(node->writeArchive(archive));
    }
    archivetest::Bytes bytes = archivetest::contentOf(stream);
    // The title's archive form, then version 2 and no preset choice.
    ASSERT_GE(bytes.size(), 2u);
    // The length of the title's archive form does not matter here, because the two bytes are
    // counted from the end.
    EXPECT_EQ(bytes[bytes.size() - 2], 2);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);

    archivetest::Bytes first;
    archivetest::Bytes second;
    archivetest::Ref<> copy = archivetest::roundTrip(node.get(), first, second);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(static_cast<PDeviceNode*>(copy.get())->getNameText(), "Lead");
    EXPECT_EQ(first, second);
}

// The title's archive form followed by the given tail bytes.
archivetest::Bytes recordWith(const std::vector<uint8>& tail)
{
    FMemoryStream stream;
    {
        FNewArchive archive(&stream, true);
        FString("Old").writeArchive(archive);
        // The tail goes straight to the stream, past the archive, so that a test can set each byte
        // after the title itself.
        for (uint8 byte : tail)
            stream.writeInt8(static_cast<int8>(byte));
    }
    return archivetest::contentOf(stream);
}

TEST(StoredNodeTest, OlderAndBadRecordVersions)
{
    struct Case
    {
        std::vector<uint8> tail;
        bool accepted;
        int64 consumedExtra;  // bytes read after the title
    };
    // The first tail byte is the version, the second tells whether a preset choice follows. 0
    // means none and 1 means that an index comes next, while 2 is refused. In {2, 1, 0, 0} just
    // two bytes are left for the index, which is too few.
    const std::vector<Case> cases = {
        {{2, 0}, true, 2},
        {{7, 0}, true, 2},      // a higher version reads as 2
        {{0, 0}, true, 2},      // version 0: the next byte is the choice byte
        {{0, 2}, false, 2},     // refused
        {{2, 1, 0, 0}, false, 2},  // a choice but its index is cut off
        {{2}, false, 1},        // cut off
    };
    // Measured from a record with an empty tail, so the positions below do not depend on how a
    // title is archived.
    const int64 titleSize = static_cast<int64>(recordWith({}).size());
    for (const Case& test : cases) {
        archivetest::Bytes bytes = recordWith(test.tail);
        FMemoryStream stream;
        stream.write(bytes.data(), static_cast<int32>(bytes.size()), nullptr);
        // Writing left the position at the end; reading has to begin at the title.
        stream.seek(0, 0, nullptr);
        FNewArchive archive(&stream, false);
        Ref<TableNode> node(new TableNode);
        EXPECT_EQ(node->readArchive(archive), test.accepted) << int(test.tail[0]);
        if (test.accepted) {
            EXPECT_STREQ(node->getNameText(), "Old");
            // The reader must stop right behind the record, since in a larger archive other data
            // follows it. The position is compared for accepted records.
            EXPECT_EQ(stream.tell() - titleSize, test.consumedExtra) << int(test.tail[0]);
        }
    }
}

TEST(StoredNodeTest, VersionOneRecordReadsAndDropsOneObject)
{
    Ref<CmUID> dropped(new CmUID(1, 2, 3, 4));
    FMemoryStream stream;
    {
        FNewArchive archive(&stream, true);
        FString("Old").writeArchive(archive);
        stream.writeInt8(1);
        archive.writeObject(dropped.get());
        // Serves as a marker. If the reader took too few or too many bytes for the dropped object,
        // the next integer would not be this one.
        stream.writeInt32(0x12345678);  // what follows the record
    }
    stream.seek(0, 0, nullptr);
    FNewArchive archive(&stream, false);
    Ref<TableNode> node(new TableNode);
    EXPECT_TRUE(node->readArchive(archive));
    // The object of a version 1 record is read just to get past it, and does not become the preset
    // choice.
    EXPECT_EQ(node->getPresetChoice(), nullptr);
    int32 after = 0;
    ASSERT_TRUE(stream.readInt32(after));
    EXPECT_EQ(after, 0x12345678);
    stream.seek(0, 0, nullptr);
    // The second pass rewinds the stream and uses a new archive, so it carries over nothing that
    // the first one noted while reading.
    FNewArchive skipping(&stream, false);
    // Works without a node, yet must move over exactly the same bytes as readArchive, which the
    // marker proves again.
    EXPECT_TRUE(PDeviceNode::skipArchive(skipping));
    ASSERT_TRUE(stream.readInt32(after));
    EXPECT_EQ(after, 0x12345678);
}

TEST(StoredNodeTest, ApplyMemberNeedsTheMember)
{
    Ref<PDeviceNode> node(new PDeviceNode("N", nullptr, nullptr));
    Ref<FAttributes> set(new FAttributes);
    // Without an entry of this name the call fails before the node is asked.
    EXPECT_FALSE(PDeviceNode::applyMember(*set, "Member", node.get(), 0));
    Ref<FAttributes> member(new FAttributes);
    set->storeObject("Member", member.get());
    EXPECT_FALSE(PDeviceNode::applyMember(*set, "Member", node.get(), 0));  // the base applies nothing
}

// ---------------------------------------------------------------------------
// automation parameter collector

TEST(AutomationCollectorTest, HandsEveryChangeOverAsTwoPoints)
{
    Ref<TableNode> top(new TableNode("Top", nullptr, nullptr));
    Ref<RecordingHandler> handler(new RecordingHandler);
    top->setController(handler->unknown());
    auto* child = new TableNode("Kid", nullptr, top.get());
    top->addChild(child);
    top->volume.setValue(10);
    handler->calls.clear();  // "add Kid"
    {
        PAutomationParamCollector collector(2.0, top.get(), 0);
        // Bypass is not collected, which leaves two parameters for each of the two nodes.
        EXPECT_EQ(collector.countEntries(), 4);  // volume and pan of both nodes
        top->volume.setValue(20);
    }
    // Four entries with two points each make eight calls, so unchanged parameters are reported
    // too. For the volume the old value 10 comes first, then the new value 20, both at the time
    // 2.0 given to the collector.
    ASSERT_EQ(handler->calls.size(), 8u);
    EXPECT_EQ(handler->calls[0], "record Top 7 10 @2");
    EXPECT_EQ(handler->calls[1], "record Top 7 20 @2");
    EXPECT_EQ(top->volume.getValue(), 20);
    // The collector has also ended the edit, so the parameter is not left in the editing state.
    EXPECT_FALSE(top->volume.isEditing());
}

TEST(AutomationCollectorTest, LimitExceededHandsNothingOver)
{
    Ref<TableNode> top(new TableNode("Top", nullptr, nullptr));
    Ref<RecordingHandler> handler(new RecordingHandler);
    top->setController(handler->unknown());
    top->addChild(new TableNode("Kid", nullptr, top.get()));
    handler->calls.clear();
    {
        // The tree has four such parameters and the limit is 3. The collector then keeps none at
        // all, not the first three. The other tests pass 0, which sets no limit.
        PAutomationParamCollector collector(1.0, top.get(), 3);
        EXPECT_EQ(collector.countEntries(), 0);
    }
    // Checked after the scope has closed, because the calls would come from the destructor.
    EXPECT_TRUE(handler->calls.empty());
}

TEST(AutomationCollectorTest, ScopesWithoutHandlerAreLeftOut)
{
    Ref<TableNode> top(new TableNode("Top", nullptr, nullptr));
    Ref<RecordingHandler> handler(new RecordingHandler);
    top->setController(handler->unknown());
    auto* scope = new TableNode("Scope", nullptr, top.get());
    // The flag makes the child an automation scope of its own. It has no handler set, and the one
    // at the top does not stand in for it, so its volume and pan are not counted.
    scope->setNodeFlags(PDeviceNode::kAutomationScope);
    top->addChild(scope);
    PAutomationParamCollector collector(1.0, top.get(), 0);
    EXPECT_EQ(collector.countEntries(), 2);  // the scope child is not entered

    Ref<TableNode> free(new TableNode("Free", nullptr, nullptr));
    // This node has neither a handler nor a parent to take one from, so there is nobody to report
    // to and nothing is collected.
    PAutomationParamCollector none(1.0, free.get(), 0);
    EXPECT_EQ(none.countEntries(), 0);  // no handler anywhere
}

}  // namespace
