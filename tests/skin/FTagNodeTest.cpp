/*
 * Builds small node trees by hand and checks how children are ordered, found, moved and destroyed,
 * how properties are read, and how one node is written as element text and as a binary record. A
 * node handed to a parent belongs to it, so a test deletes only a root on the heap or a child it
 * has removed. The child order depends on the global skinOptions, so the tests that change it put
 * the old value back before they end. The record tests write into a memory stream and read the
 * same bytes into a second node.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "containers/CmArray.h"
#include "io/FMemoryStream.h"
#include "skin/FPropertyNode.h"
#include "skin/FTagNode.h"
#include "skin/FVariantNode.h"
#include "skin/FViewNode.h"
#include "skin/SkinAttributes.h"
#include "skin/UIWizard.h"
#include "SkinTestSupport.h"

namespace {

using skintest::childNames;
using skintest::named;

// Counts its destructions, to show that a tree dies exactly once.
struct CountedNode : FTagNode
{
    // The counter is held by reference and must outlive each node that counts into it.
    explicit CountedNode(int& deaths) : deaths(deaths) {}
    ~CountedNode() override { ++deaths; }
    int& deaths;
};

// Turns the sorted-children flag on for one test and restores the global options afterwards, so
// later tests see the order they expect.
struct SortedChildren : ::testing::Test
{
    void SetUp() override { skinOptions |= SkinOption::kSortedChildren; }
    void TearDown() override { skinOptions = saved; }
    // Initialised when the fixture is constructed, before SetUp changes the flags, so it holds the
    // untouched value.
    int32 saved = skinOptions;
};

}  // namespace

// A new child goes behind those of the same name already there. The three "b" nodes therefore keep
// the order they were added in, and "bb" follows them.
TEST_F(SortedChildren, EqualNamesKeepTheirOrderAndEmptyNamesGoLast)
{
    FTagNode parent;
    FTagNode* firstB = named(new FTagNode, "b");
    FTagNode* secondB = named(new FTagNode, "b");
    for (FTagNode* child : {firstB, named(new FTagNode, ""), named(new FTagNode, "a"), named(new FTagNode, "c"),
                            secondB, named(new FTagNode, "bb"), named(new FTagNode, "b")})
        ASSERT_TRUE(parent.addChild(child));
    // Each name ends in a semicolon, so the child with the empty name shows as the second
    // semicolon at the end.
    EXPECT_EQ(childNames(parent), "a;b;b;b;bb;c;;");
    EXPECT_EQ(parent.getChild(1), firstB);
    EXPECT_EQ(parent.getChild(2), secondB);
    EXPECT_EQ(secondB->getParent(), &parent);
}

TEST_F(SortedChildren, BinarySearchFindsAnEqualNameOfTheKindOrNothing)
{
    FTagNode parent;
    for (const char* name : {"a", "k", "m", "p", "z"})
        parent.addChild(named(new FTagNode, name));
    // The view lands between two plain nodes of the same name, so hitting the name alone is not
    // enough: the search must also look among equal neighbours for the kind asked for.
    FTagNode* view = named(new FViewNode, "m");
    parent.addChild(view);
    parent.addChild(named(new FTagNode, "m"));
    EXPECT_EQ(parent.findSortedChild("m", FViewNode::kKind), view);
    // Kind 0 matches any node, so which of the three "m" children comes back is left open.
    EXPECT_NE(parent.findSortedChild("m", 0), nullptr);
    // The name "p" exists but belongs to a plain node, so asking for a view finds nothing. "q"
    // would sit between "p" and "z" and is simply absent.
    EXPECT_EQ(parent.findSortedChild("p", FViewNode::kKind), nullptr);
    EXPECT_EQ(parent.findSortedChild("q", 0), nullptr);
    EXPECT_EQ(parent.lookupChild("m", FViewNode::kKind), view);
    EXPECT_EQ(parent.lookupChild("z", 0), parent.getChild(parent.countChildren() - 1));
}

TEST(FTagNode, UnsortedAddAppendsAndLookupIsLinear)
{
    const int32 saved = skinOptions;
    // The flag is cleared explicitly, so the test does not depend on the options it starts with.
    // Only EXPECT checks follow, which do not return early, so the restore at the end is reached.
    skinOptions &= ~SkinOption::kSortedChildren;
    FTagNode parent;
    parent.addChild(named(new FTagNode, "b"));
    parent.addChild(named(new FTagNode, "a"));
    EXPECT_EQ(childNames(parent), "b;a;");
    EXPECT_EQ(parent.lookupChild("a", 0), parent.getChild(1));
    skinOptions = saved;
}

TEST(FTagNode, FindChildMatchesKindsAndDescendsDepthFirst)
{
    FTagNode root;
    FTagNode* group = named(new FTagNode, "group");
    FTagNode* inner = named(new FViewNode, "knob");
    group->appendChild(inner);
    root.appendChild(group);
    FTagNode* plain = named(new FTagNode, "knob");
    root.appendChild(plain);
    // The last argument asks for descent. Without it only direct children count, so the plain node
    // wins; with it the search enters "group" before going on to the next sibling and meets the
    // nested view first.
    EXPECT_EQ(root.findChild("knob", 0, false), plain);
    EXPECT_EQ(root.findChild("knob", 0, true), inner);
    EXPECT_EQ(root.findChild("knob", FViewNode::kKind, false), nullptr);
    // Unlike findChild, findView reaches the nested view with either value of its flag.
    EXPECT_EQ(root.findView("knob", false), inner);
    EXPECT_EQ(root.findView("knob", true), inner);
    EXPECT_EQ(root.findChild("none", 0, true), nullptr);
}

TEST(FTagNode, ViewSearchEntersAVariantOnlyWhenItsConditionHolds)
{
    UIWizard* wizard = UIWizard::instance();
    FTagNode root;
    FTagNode* variant = named(new FVariantNode, "SKIN_TEST_WIDE");
    FTagNode* inside = named(new FViewNode, "wide");
    variant->appendChild(inside);
    root.appendChild(variant);
    // The variant's name is the condition it tests. This check must come before addCondition,
    // because the wizard is shared and nothing here withdraws the condition again.
    EXPECT_EQ(root.findViewByName("wide"), nullptr);
    wizard->addCondition("SKIN_TEST_WIDE");
    EXPECT_EQ(root.findViewByName("wide"), inside);
}

TEST(FTagNode, ChildEditsKeepParentsAndOwnership)
{
    FTagNode parent;
    FTagNode* a = named(new FTagNode, "a");
    FTagNode* b = named(new FViewNode, "b");
    FTagNode* c = named(new FTagNode, "c");
    parent.appendChild(a);
    // An index past the end appends, and a negative one, as with -5 below, inserts at the front.
    // The list grows from "a" to "a;c" and then, with index 1, to "a;b;c".
    parent.insertChild(c, 99);
    parent.insertChild(b, 1);
    EXPECT_EQ(childNames(parent), "a;b;c;");
    // Only views count: "c" finds "b", while "b" has just the plain "a" before it and gets null.
    EXPECT_EQ(c->findPreviousView(), b);
    EXPECT_EQ(b->findPreviousView(), nullptr);
    EXPECT_TRUE(parent.isAncestorOf(c));
    EXPECT_FALSE(c->isAncestorOf(&parent));
    EXPECT_EQ(c->getRoot(), &parent);
    // Removal clears the parent and hands the node back to the caller, who must delete it. A
    // second removal finds no such child and returns false.
    ASSERT_TRUE(parent.removeChild(b));
    EXPECT_FALSE(parent.removeChild(b));
    EXPECT_EQ(b->getParent(), nullptr);
    delete b;
    parent.insertChild(named(new FTagNode, "z"), -5);
    EXPECT_EQ(childNames(parent), "z;a;c;");
}

TEST(FTagNode, DeletingARootDeletesEveryNodeOnce)
{
    int deaths = 0;
    auto* root = new CountedNode(deaths);
    auto* middle = new CountedNode(deaths);
    middle->appendChild(new CountedNode(deaths));
    middle->appendChild(new CountedNode(deaths));
    root->appendChild(middle);
    root->appendChild(new CountedNode(deaths));
    delete root;
    // The root, the middle node, its two leaves and the root's own leaf make five; a node deleted
    // twice or left behind would change the count.
    EXPECT_EQ(deaths, 5);
}

TEST(FTagNode, PropertiesAreTheChildrenOfKind42)
{
    FTagNode node;
    auto addProperty = [&node](const char* name, const char* value) {
        auto* property = new FPropertyNode;
        property->setName(name);
        property->setData(value);
        node.appendChild(property);
    };
    node.appendChild(named(new FTagNode, "plain"));
    addProperty("count", "12px");
    addProperty("big", "99999999999");
    // Each value also serves as its property's name, so the cases below can look a value up by
    // itself. With "count" and "big" this makes nine properties.
    for (const char* value : {"Yes", "TRUE", "1", "10", "no", "on", ""})
        addProperty(value, value);
    EXPECT_EQ(node.countProperties(), 9);
    // Property indices skip children of other kinds: index 0 is "count", although "plain" is the
    // first child.
    EXPECT_STREQ(node.getPropertyName(0), "count");
    EXPECT_STREQ(node.getPropertyValue(1), "99999999999");
    EXPECT_EQ(node.getPropertyName(9), nullptr);
    EXPECT_EQ(node.getProperty("plain"), nullptr);
    // Leading digits are enough, so "12px" gives 12. The default is used only when the property is
    // missing; one that exists with an empty value gives 0.
    EXPECT_EQ(node.getIntProperty("count", 7), 12);
    EXPECT_EQ(node.getIntProperty("missing", 7), 7);
    EXPECT_EQ(node.getIntProperty("", 7), 0);
    struct Case
    {
        const char* name;
        bool expected;
    };
    // The default passed is the opposite of the expected answer, so falling back to it would fail
    // the check.
    for (const Case& c : {Case{"Yes", true}, Case{"TRUE", true}, Case{"1", true}, Case{"10", true},
                          Case{"no", false}, Case{"on", false}})
        EXPECT_EQ(node.getBoolProperty(c.name, !c.expected), c.expected) << c.name;
    EXPECT_TRUE(node.getBoolProperty("missing", true));
}

TEST(FTagNode, ElementTextEscapesWhatWouldEndAValue)
{
    FTagNode node;
    node.setName("a\"b&c<d>");
    FString text;
    node.toElementText(text);
    // The quote, the ampersand and the opening angle bracket are replaced; the closing bracket
    // stays as it is.
    EXPECT_STREQ(text.text(), "<unknown name=\"a&quot;b&amp;c&lt;d>\"/>");
    FViewNode view;
    // The same string is reused to show that the call replaces its content instead of appending. A
    // node without a name gets no name attribute.
    view.toElementText(text);
    EXPECT_STREQ(text.text(), "<view/>");
}

TEST(FTagNode, RecordIsNameAndDataInEitherByteOrder)
{
    struct Case
    {
        int16 order;
        std::vector<uint8> bytes;
    };
    // The length 3 counts "ab" and its terminator. Empty data is a length of 0 with no bytes after
    // it, so the record takes 4 + 3 + 4 = 11 bytes, and only the lengths depend on the byte order.
    for (const Case& c : {Case{FStreamer::kLittleEndian, {3, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0}},
                          Case{FStreamer::kBigEndian, {0, 0, 0, 3, 'a', 'b', 0, 0, 0, 0, 0}}})
    {
        FTagNode node("ab");
        FMemoryStream stream;
        stream.byteOrder = c.order;
        ASSERT_TRUE(node.writeBinary(stream));
        ASSERT_EQ(stream.getSize(), int64(c.bytes.size()));
        EXPECT_EQ(std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize()), c.bytes);
        stream.rewind();
        // Both fields start out filled, so the empty data in the record must overwrite the old
        // text.
        FTagNode back("old");
        back.setData("old");
        ASSERT_TRUE(back.readBinary(stream));
        EXPECT_STREQ(back.getName(), "ab");
        EXPECT_STREQ(back.getData(), "");
    }
}

TEST(FTagNode, TruncatedRecordFailsToRead)
{
    FTagNode node("name");
    node.setData("data");
    FMemoryStream full;
    node.writeBinary(full);
    // Each text takes 4 + 5 bytes, 18 in all. Every shorter length is tried, so a cut inside a
    // length, inside a text or between the two fields must be reported.
    for (int64 size = 0; size < full.getSize(); ++size)
    {
        FMemoryStream cut(full.getData(), int32(size));
        FTagNode back;
        EXPECT_FALSE(back.readBinary(cut)) << size;
    }
}
