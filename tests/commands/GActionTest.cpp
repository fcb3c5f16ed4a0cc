/*
 * Checks a single GAction as a store of named attributes and as the root of a tree of steps that
 * is executed, undone, redone, described, searched and pruned. Actions reach their target as
 * messages, so the order of the recorded log shows how a tree is walked. Execution also decides
 * what is left of a tree: steps that were not marked as executed are dropped.
 */
#include <gtest/gtest.h>

#include "commands/CommandTestSupport.h"
#include "containers/CmLinkedList.h"

namespace {

TEST(GActionTest, AttributesByName)
{
    GAction action("Edit", "Move");
    // The attribute list comes into being with the first set and is gone again after
    // clearAttributes.
    EXPECT_FALSE(action.hasAttributeList());
    action.setInt("Count", 7);
    action.setFloat("Amount", 0.5);
    action.setString("Text", "moved");
    auto* object = new CmString("held");
    action.setObject("Object", object, true);
    int place = 0;
    action.setPointer("Place", &place);
    EXPECT_EQ(action.getInt("Count"), 7);
    EXPECT_DOUBLE_EQ(action.getFloat("Amount"), 0.5);
    EXPECT_STREQ(action.getString("Text"), "moved");
    EXPECT_EQ(action.getObject("Object"), object);
    EXPECT_EQ(action.getPointer("Place"), &place);
    // An absent number reads as 0, the same as a stored 0; an absent string reads as null, which
    // differs from a stored empty one.
    EXPECT_EQ(action.getInt("Absent"), 0);
    EXPECT_EQ(action.getString("Absent"), nullptr);
    EXPECT_TRUE(action.removeAttribute("Count"));
    EXPECT_FALSE(action.removeAttribute("Count"));
    action.clearAttributes();
    EXPECT_FALSE(action.hasAttributeList());
}

TEST(GActionTest, CopiesLeaveOutNoCopyEntries)
{
    GAction never("Edit", "Plain");
    GAction* empty = never.copyWithoutSubActions();
    EXPECT_FALSE(empty->hasAttributeList());
    empty->release();

    RecordingTarget target;
    GAction action("Edit", "Move");
    action.setDescription("Move It");
    action.setTarget(&target);
    action.setExecuted(true);
    action.setInt("Kept", 1);
    int place = 0;
    // The third argument marks an entry as not to be copied; both the partial copy and the full
    // clone leave it out.
    action.setPointer("Private", &place, true);
    action.setPointer("Shared", &place, false);
    action.addSubAction(new GAction("Edit", "Step"));

    GAction* copy = action.copyWithoutSubActions();
    EXPECT_STREQ(copy->getCategory(), "Edit");
    EXPECT_STREQ(copy->getName(), "Move");
    EXPECT_STREQ(copy->getDescription(), "Move It");
    // A partial copy starts afresh, without target, executed mark or steps, unlike the clone
    // below, which has all three.
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_FALSE(copy->isExecuted());
    EXPECT_EQ(copy->countSubActions(), 0);
    EXPECT_EQ(copy->getInt("Kept"), 1);
    EXPECT_EQ(copy->getPointer("Shared"), &place);
    EXPECT_EQ(copy->getPointer("Private"), nullptr);
    copy->release();

    auto* clone = static_cast<GAction*>(action.clone());
    EXPECT_EQ(clone->getTarget(), &target);
    EXPECT_TRUE(clone->isExecuted());
    ASSERT_EQ(clone->countSubActions(), 1);
    EXPECT_NE(clone->getSubAction(0), action.getSubAction(0));  // the copy owns its own steps
    EXPECT_EQ(clone->getPointer("Private"), nullptr);
    EXPECT_EQ(clone->getPointer("Shared"), &place);
    clone->release();
}

TEST(GActionTest, TreeWalksInOrder)
{
    std::vector<std::string> log;
    RecordingTarget target(&log);
    GAction root("Test", "Root");
    root.setTarget(&target);
    for (const char* name : {"A", "B", "C"})
        root.addSubAction(makeAction(name, &target));
    root.getSubAction(1)->addSubAction(makeAction("B1", &target));

    root.prepareAction();
    EXPECT_TRUE(root.isExecuted());
    // Steps come before their parent: B1 runs before B, and the root comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"Execute A", "Execute B1", "Execute B", "Execute C", "Execute Root"}));
    log.clear();
    root.undoAction();
    // Undo reverses the siblings but still goes to steps before their parent, so B1 precedes B and
    // Root stays last.
    EXPECT_EQ(log, (std::vector<std::string>{"Undo C", "Undo B1", "Undo B", "Undo A", "Undo Root"}));
    log.clear();
    root.redoAction();
    EXPECT_EQ(log, (std::vector<std::string>{"Redo A", "Redo B1", "Redo B", "Redo C", "Redo Root"}));

    CmString text;
    EXPECT_TRUE(root.describeAction(text));
    // Description puts the parent before its steps. Collecting below does the same but leaves out
    // the root: A, B, B1, C, so index 2 is B1.
    EXPECT_STREQ(text.text(), "RootABB1C");
    EXPECT_EQ(root.countSubActions(), 3);
    EXPECT_EQ(root.countSubActions(true), 4);

    CmLinkedList all;
    // The tree owns these actions; an owning list would give them up a second time.
    all.setOwnership(CmContainer::kNotOwned);
    root.collectSubActions(all);
    ASSERT_EQ(all.getCount(), 4);
    EXPECT_STREQ(static_cast<GAction*>(all.at(2))->getName(), "B1");
    EXPECT_STREQ(root.findSubAction(NamedMatcher("B1"))->getName(), "B1");
    EXPECT_EQ(root.findSubAction(NamedMatcher("Root")), nullptr);
}

TEST(GActionTest, PreparingDropsStepsThatDidNothingUndoable)
{
    RecordingTarget undoable;
    RecordingTarget once;
    once.undoable = false;
    GAction root("Test", "Root");
    root.addSubAction(makeAction("Kept", &undoable));
    root.addSubAction(makeAction("Dropped", &once));
    root.prepareAction();
    ASSERT_EQ(root.countSubActions(), 1);
    EXPECT_STREQ(root.getSubAction(0)->getName(), "Kept");
    EXPECT_TRUE(root.isExecuted());  // a tree with steps left stands for them

    GAction lone("Test", "Lone");
    lone.addSubAction(makeAction("Dropped", &once));
    lone.prepareAction();
    // Lone has no target and no steps left, so nothing marks it.
    EXPECT_FALSE(lone.isExecuted());
}

TEST(GActionTest, RemovingTheOnlyTargetedStepRemovesItsBranch)
{
    RecordingTarget target;
    GAction root("Test", "Root");
    auto* branch = new GAction("Test", "Branch");  // no target of its own
    GAction* leaf = makeAction("Leaf", &target);
    branch->addSubAction(leaf);
    root.addSubAction(branch);
    root.addSubAction(makeAction("Other", &target));
    EXPECT_TRUE(root.usesTarget(&target));
    // The removal climbs: Branch, left without steps and without a target, goes as well, while
    // Root keeps Other.
    EXPECT_TRUE(root.removeSubAction(leaf));
    ASSERT_EQ(root.countSubActions(), 1);  // the branch had nothing left to do
    EXPECT_STREQ(root.getSubAction(0)->getName(), "Other");
    EXPECT_FALSE(root.removeSubAction(leaf));
    EXPECT_FALSE(root.removeSubAction(nullptr));
}

}  // namespace
