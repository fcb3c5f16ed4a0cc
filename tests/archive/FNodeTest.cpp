#include "archive/FNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveBytes.h"
#include "archive/FAttributes.h"
#include "containers/CmArray.h"
#include "core/FClassRegistry.h"

namespace {

using archivetest::Ref;

// A root with children of the given names, added one after another.
Ref<FNode> rootWith(std::initializer_list<const char*> names)
{
    Ref<FNode> root(new FNode("Root", nullptr));
    for (const char* name : names)
        root->addChild(new FNode(name, nullptr));
    return root;
}

std::vector<std::string> childNames(const FNode& node)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < node.countChildren(); ++i)
        names.emplace_back(node.getChild(i)->getName().text());
    return names;
}

// Appends one chunk of the id form: the tag and a length-prefixed text.
void writeChunk(FStream& stream, const char* component)
{
    stream.writeInt32(FNodeID::kChunkTag);
    stream.writeStringWithLength(component);
}

}  // namespace

// ---- names ----

TEST(FNodeTest, SiblingsNamedAlikeAreNumberedFromTwo)
{
    auto root = rootWith({"Bass", "Bass", "Bass"});
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"Bass", "Bass 2", "Bass 3"}));
}

TEST(FNodeTest, RenamingToATakenNameSkipsEveryTakenNumber)
{
    auto root = rootWith({"Bass", "Bass 2", "Lead"});
    root->getChild(2)->setName("Bass");
    EXPECT_STREQ(root->getChild(2)->getName().text(), "Bass 3");
}

TEST(FNodeTest, RenamingToItsOwnNameKeepsIt)
{
    auto root = rootWith({"Bass", "Bass 2"});
    root->getChild(1)->setName("Bass 2");
    EXPECT_STREQ(root->getChild(1)->getName().text(), "Bass 2");
    // "Bass" is taken by the first; " 2" is this node itself: unchanged.
    root->getChild(1)->setName("Bass");
    EXPECT_STREQ(root->getChild(1)->getName().text(), "Bass 2");
}

TEST(FNodeTest, NullNameEmptiesAndEmptyNameWithoutParentKeeps)
{
    FNode node("Keys", nullptr);
    node.setName("");
    EXPECT_STREQ(node.getName().text(), "Keys");
    node.setName(nullptr);
    EXPECT_STREQ(node.getName().text(), "");
}

TEST(FNodeTest, ConstructorWithParentTakesAFreeName)
{
    auto root = rootWith({"Pad"});
    Ref<FNode> second(new FNode("Pad", root.get()));
    EXPECT_STREQ(second->getName().text(), "Pad 2");
    EXPECT_EQ(second->getParent(), root.get());
    EXPECT_EQ(root->countChildren(), 1);  // not yet a child
    EXPECT_EQ(second->getIndexInParent(), -1);
}

TEST(FNodeTest, MakeChildNamesUniqueRenamesLaterDuplicates)
{
    auto root = rootWith({"Pad", "Lead"});
    // Set a duplicate behind setName's back, as restored attributes do.
    FAttributes set;
    set.setString("IDString", "Pad");
    auto* third = new FNode;
    third->restoreAttributes(set);
    root->getChild(1)->restoreAttributes(set);
    root->insertChild(third, -1);  // insertChild renames: make it a duplicate again
    third->restoreAttributes(set);
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"Pad", "Pad", "Pad"}));
    EXPECT_FALSE(root->makeChildNamesUnique());
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"Pad", "Pad 2", "Pad 3"}));
    EXPECT_TRUE(root->makeChildNamesUnique());
}

TEST(FNodeTest, MakeChildNamesUniqueStripsOldNumbering)
{
    auto root = rootWith({"Pad 2", "Lead"});
    FAttributes set;
    set.setString("IDString", "Pad 2");
    root->getChild(1)->restoreAttributes(set);
    EXPECT_FALSE(root->makeChildNamesUnique());
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"Pad 2", "Pad"}));
}

// ---- paths ----

TEST(FNodeTest, IdStringJoinsNamesBelowTheTop)
{
    auto root = rootWith({"A"});
    FNode* a = root->getChild(0);
    a->addChild(new FNode("B", nullptr));
    FNode* b = a->getChild(0);

    FString out("stale");
    root->getIdString(out);
    EXPECT_STREQ(out.text(), "");
    a->getIdString(out);
    EXPECT_STREQ(out.text(), "A");
    b->getIdString(out);
    EXPECT_STREQ(out.text(), "A\\B");
    b->getIdString(out, a);
    EXPECT_STREQ(out.text(), "B");
}

TEST(FNodeTest, FindByPathResolvesBackslashPaths)
{
    auto root = rootWith({"A", "C"});
    FNode* a = root->getChild(0);
    a->addChild(new FNode("B", nullptr));

    struct Case
    {
        const char* path;
        bool acceptSelf;
        const FNode* expected;
    } cases[] = {
        {"", true, root.get()},
        {nullptr, true, root.get()},
        {"", false, nullptr},
        {"A", true, a},
        {"C", false, root->getChild(1)},
        {"A\\B", true, a->getChild(0)},
        {"A\\", true, nullptr},
        {"A\\X", true, nullptr},
        {"X\\B", true, nullptr},
        {"\\A", true, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->findByPath(c.path, c.acceptSelf), c.expected) << (c.path ? c.path : "(null)");
}

TEST(FNodeTest, DescendantsKnowTheirAncestors)
{
    auto root = rootWith({"A", "C"});
    FNode* a = root->getChild(0);
    a->addChild(new FNode("B", nullptr));
    FNode* b = a->getChild(0);
    EXPECT_TRUE(b->isDescendantOf(root.get()));
    EXPECT_TRUE(FNode::isDescendantOf(a, b));
    EXPECT_FALSE(b->isDescendantOf(root->getChild(1)));
    EXPECT_FALSE(root->isDescendantOf(b));
    EXPECT_FALSE(b->isDescendantOf(b));
}

// ---- children ----

TEST(FNodeTest, AddingAChildTwiceKeepsOne)
{
    auto root = rootWith({"A"});
    FNode* a = root->getChild(0);
    EXPECT_TRUE(root->addChild(a));
    EXPECT_EQ(root->countChildren(), 1);
    EXPECT_FALSE(root->addChild(nullptr));
}

TEST(FNodeTest, InsertChildPlacesByIndex)
{
    auto root = rootWith({"A", "B"});
    EXPECT_TRUE(root->insertChild(new FNode("End", nullptr), -1));
    EXPECT_TRUE(root->insertChild(new FNode("Front", nullptr), 0));
    auto* refused = new FNode("Far", nullptr);
    EXPECT_FALSE(root->insertChild(refused, 5));
    refused->release();
    EXPECT_FALSE(root->insertChild(nullptr, 0));
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"Front", "A", "B", "End"}));
    EXPECT_EQ(root->getChild(3)->getParent(), root.get());
    EXPECT_EQ(root->getChild(4), nullptr);
    EXPECT_EQ(root->getChild(-1), nullptr);
}

TEST(FNodeTest, RemoveChildHandsTheReferenceBack)
{
    auto root = rootWith({"A", "B"});
    Ref<FNode> a(root->getChild(0));
    EXPECT_TRUE(root->removeChild(a.get()));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"B"}));
    EXPECT_EQ(root->getChild(0)->getIndexInParent(), 0);
}

TEST(FNodeTest, RemovingANonChildFailsButClearsItsParent)
{
    auto root = rootWith({"A"});
    Ref<FNode> stranger(new FNode("S", root.get()));
    EXPECT_FALSE(root->removeChild(stranger.get()));
    EXPECT_EQ(stranger->getParent(), nullptr);
    EXPECT_EQ(root->indexOfChild(stranger.get()), -1);

    Ref<FNode> childless(new FNode("Empty", nullptr));
    EXPECT_FALSE(childless->removeChild(stranger.get()));
}

TEST(FNodeTest, RemoveAllChildrenDropsTheirReferences)
{
    auto root = rootWith({"A", "B"});
    FNode* kept = root->getChild(1);
    kept->addRef();
    root->removeAllChildren();
    EXPECT_EQ(root->countChildren(), 0);
    EXPECT_EQ(kept->getRefCount(), 1);
    EXPECT_EQ(kept->getParent(), nullptr);  // not left pointing at the old parent
    kept->release();
}

TEST(FNodeTest, DestroyedNodeLeavesItsParentAndChildren)
{
    auto root = rootWith({"A"});
    FNode* a = root->getChild(0);
    a->addChild(new FNode("B", nullptr));
    FNode* b = a->getChild(0);
    b->addRef();
    // One release too many: the parent's reference goes, the node with it.
    a->release();
    EXPECT_EQ(root->countChildren(), 0);
    EXPECT_EQ(b->getParent(), nullptr);
    b->release();
}

TEST(FNodeTest, CountLeavesTellsNeverHadChildrenFromEmpty)
{
    auto root = rootWith({"A", "B"});
    FNode* a = root->getChild(0);
    a->addChild(new FNode("X", nullptr));
    a->addChild(new FNode("Y", nullptr));
    EXPECT_EQ(root->countLeaves(), 3);  // X, Y and B

    FNode* b = root->getChild(1);
    b->addChild(new FNode("Z", nullptr));
    b->removeAllChildren();
    EXPECT_EQ(b->countLeaves(), 0);
    EXPECT_EQ(root->countLeaves(), 2);
}

TEST(FNodeTest, CollectPutsDescendantsBeforeTheirNode)
{
    auto root = rootWith({"A", "B"});
    FNode* a = root->getChild(0);
    a->addChild(new FNode("X", nullptr));
    a->getChild(0)->addChild(new FNode("Y", nullptr));

    auto names = [](const CmArray& list) {
        std::vector<std::string> result;
        for (int32 i = 0; i < list.getCount(); ++i)
            result.emplace_back(static_cast<FNode*>(list.at(i))->getName().text());
        return result;
    };
    CmArray deep;
    root->collect(deep, true, true);
    EXPECT_EQ(names(deep), (std::vector<std::string>{"Root", "Y", "X", "A", "B"}));
    CmArray flat;
    root->collect(flat, false, false);
    EXPECT_EQ(names(flat), (std::vector<std::string>{"A", "B"}));
}

TEST(FNodeTest, FindChildComparesInTheGlobalCaseMode)
{
    auto root = rootWith({"Drums", "Bass"});
    EXPECT_EQ(root->findChild("Bass"), root->getChild(1));
    EXPECT_EQ(root->findChild("Guitar"), nullptr);
    EXPECT_TRUE(root->hasChild("Drums"));
    EXPECT_EQ(root->findChildByName(nullptr), nullptr);
    EXPECT_EQ(FNode().findChild("Bass"), nullptr);
}

TEST(FNodeTest, SetParentRenamesAgainstTheNewSiblings)
{
    auto root = rootWith({"Bass"});
    Ref<FNode> node(new FNode("Bass", nullptr));
    EXPECT_TRUE(node->setParent(root.get()));
    EXPECT_STREQ(node->getName().text(), "Bass 2");
}

// ---- class identity and attributes ----

TEST(FNodeTest, RegisteredClassesAnswerTheirNames)
{
    Ref<CmObject> node(FClassRegistry::instance()->createInstance("FNode"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isKindOf("CmObject"));
    EXPECT_FALSE(node->isKindOf("FTree"));
    EXPECT_STREQ(static_cast<FNode*>(node.get())->getName().text(), "");

    Ref<CmObject> tree(FClassRegistry::instance()->createInstance("FTree"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(static_cast<FTree*>(tree.get())->getRoot(), nullptr);

    Ref<CmObject> id(FClassRegistry::instance()->createInstance("FNodeID"));
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->isKindOf("FMemoryStream"));
}

TEST(FNodeTest, CloneCopiesNameAndParentButNoChildren)
{
    auto root = rootWith({"A"});
    FNode* a = root->getChild(0);
    a->addChild(new FNode("B", nullptr));
    Ref<FNode> copy(static_cast<FNode*>(a->clone()));
    EXPECT_STREQ(copy->getName().text(), "A");
    EXPECT_EQ(copy->getParent(), root.get());
    EXPECT_EQ(copy->countChildren(), 0);
    EXPECT_EQ(root->countChildren(), 1);
}

TEST(FNodeTest, AttributesCarryNamesAndChildren)
{
    auto root = rootWith({"A", "B"});
    root->getChild(0)->addChild(new FNode("X", nullptr));

    FAttributes set;
    ASSERT_TRUE(root->storeAttributes(set));
    EXPECT_STREQ(set.getString("IDString"), "Root");
    EXPECT_EQ(set.countList("Children"), 2);
    ASSERT_TRUE(set.makeSelfContained());

    Ref<FNode> copy(new FNode);
    ASSERT_TRUE(copy->restoreAttributes(set));
    EXPECT_STREQ(copy->getName().text(), "Root");
    EXPECT_EQ(childNames(*copy), (std::vector<std::string>{"A", "B"}));
    ASSERT_NE(copy->findByPath("A\\X"), nullptr);
    EXPECT_NE(copy->getChild(0), root->getChild(0));
    EXPECT_EQ(copy->getChild(0)->getParent(), copy.get());
}

TEST(FNodeTest, RestoringStopsAtAnObjectThatIsNoNode)
{
    FAttributes set;
    set.setString("IDString", "Top");
    set.appendObject("Children", new FNode("A", nullptr), true);
    set.appendObject("Children", new FAttributes, true);
    set.appendObject("Children", new FNode("C", nullptr), true);
    Ref<FNode> node(new FNode);
    EXPECT_TRUE(node->restoreAttributes(set));
    EXPECT_EQ(childNames(*node), (std::vector<std::string>{"A"}));
    EXPECT_STREQ(node->getName().text(), "Top");
}

// ---- FNodeID ----

TEST(FNodeIDTest, ReadsChunksWrittenBigEndian)
{
    FNodeID id;
    writeChunk(id, "Devices");
    writeChunk(id, "Synth");
    writeChunk(id, "Out 1");
    id.writeInt32(0);  // not the tag: the path ends

    FString path;
    ASSERT_TRUE(id.getPath(path, false));
    EXPECT_STREQ(path.text(), "Synth\\Out 1");
    ASSERT_TRUE(id.getPath(path, true));
    EXPECT_STREQ(path.text(), "Devices\\Synth\\Out 1");
    // Fixed big-endian form: the tag's letters in reading order.
    ASSERT_GE(id.getSize(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(id.getData()), 4), "CONT");
}

TEST(FNodeIDTest, ReadsChunksWrittenLittleEndian)
{
    FMemoryStream little;
    writeChunk(little, "Root");
    writeChunk(little, "Bass");
    FNodeID id(little);
    FString path;
    ASSERT_TRUE(id.getPath(path, true));
    EXPECT_STREQ(path.text(), "Root\\Bass");
    // Once known, the order sticks: a second read answers the same.
    ASSERT_TRUE(id.getPath(path, false));
    EXPECT_STREQ(path.text(), "Bass");
}

TEST(FNodeIDTest, RefusesAStreamThatDoesNotStartWithTheTag)
{
    FNodeID id;
    id.writeInt32(0x12345678);
    id.writeStringWithLength("Root");
    FString path("kept");
    EXPECT_FALSE(id.getPath(path, true));
    EXPECT_STREQ(path.text(), "kept");

    FNodeID empty;
    EXPECT_FALSE(empty.getPath(path, true));
}

TEST(FNodeIDTest, SameBytesMeanTheSameId)
{
    FNodeID first;
    writeChunk(first, "A");
    FNodeID second(first);
    EXPECT_TRUE(first.isSameAs(second));
    writeChunk(second, "B");
    EXPECT_FALSE(first.isSameAs(second));
    EXPECT_TRUE(FNodeID().isSameAs(FNodeID()));
}
