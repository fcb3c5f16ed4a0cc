/*
 * Drives the remove, move, insert and macro commands of a tree through a command processor and
 * checks the tree after perform, undo and redo. A test builds a local tree, creates a command on
 * the heap and calls perform with the fixture's processor, which keeps the command for undo if the
 * edit was carried out and can be undone. Test and processor hold separate references to the
 * command, so the test drops its own with release. Reference counts are read to pin down whether
 * the tree or the command holds an entry.
 */
#include <gtest/gtest.h>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "core/FDependencies.h"
#include "core/FMessage.h"
#include "editing/GTreeCommand.h"
#include "editing/TreeTestSupport.h"

namespace {

class GTreeCommandTest : public ::testing::Test
{
protected:
    GTreeCommandTest() { processor->setEditMenuNotification(false, false); }
    ~GTreeCommandTest() override { processor->release(); }

    // True while the processor has a command to undo; refused and non-undoable edits must leave it
    // false.
    bool undoable() { return processor->getUndoAction() != nullptr; }

    // A new processor for each test keeps one test's history out of the next. The destructor drops
    // the creation reference.
    GActionProcessor* processor = new GActionProcessor;
};

}  // namespace

TEST_F(GTreeCommandTest, RemoveAndUndoPutTheEntryBackWhereTheParentWantsIt)
{
    struct Case
    {
        uint32 treeFlags;
        std::vector<std::string> afterUndo;
    };
    // Undo inserts b without remembering its index: a sorted tree finds the place again (a, b, c),
    // an unsorted one appends it (a, c, b).
    for (const Case& c : {Case{GTree::kSorted, {"a", "b", "c"}}, Case{0, {"a", "c", "b"}}})
    {
        GTree tree("Top", nullptr, c.treeFlags);
        GTreeEntry* b = nullptr;
        for (const char* name : {"a", "b", "c"})
        {
            GTreeEntry* entry = tree.addEntry(tree.getRoot(), name);
            if (std::string(name) == "b")
                b = entry;
        }
        auto* command = new GTreeRemoveCommand(&tree, b, false);
        command->perform("Remove", processor);
        EXPECT_EQ(childNames(&tree, tree.getRoot()), (std::vector<std::string>{"a", "c"}));
        EXPECT_EQ(command->getState(), GTreeCommand::kExecuted);
        ASSERT_TRUE(undoable());
        processor->undo();
        EXPECT_EQ(childNames(&tree, tree.getRoot()), c.afterUndo) << c.treeFlags;
        EXPECT_EQ(command->getState(), GTreeCommand::kUndone);
        processor->redo();
        EXPECT_EQ(childNames(&tree, tree.getRoot()), (std::vector<std::string>{"a", "c"}));
        command->release();
        // Clears the history while this case's tree still exists, so the next case starts with
        // nothing to undo.
        processor->clear();
    }
}

TEST_F(GTreeCommandTest, AMoveAndItsUndoGoBackAndForth)
{
    GTree tree("Top", nullptr, 0);
    GTreeEntry* from = tree.addEntry(tree.getRoot(), "from");
    GTreeEntry* to = tree.addEntry(tree.getRoot(), "to");
    GTreeEntry* moved = tree.addEntry(from, "moved");
    tree.addEntry(from, "stays");
    tree.setExpanded(from, true);
    auto* command = new GTreeMoveCommand(&tree, moved, to, false);
    command->perform("Move", processor);
    // The processor's own reference keeps the command alive for the undo and redo below.
    command->release();
    EXPECT_EQ(moved->getParent(), to);
    processor->undo();
    EXPECT_EQ(moved->getParent(), from);
    // The entry was first below its parent, but an unsorted tree appends on undo, so it comes back
    // behind the one that stayed.
    EXPECT_EQ(childNames(&tree, from), (std::vector<std::string>{"stays", "moved"}));
    processor->redo();
    EXPECT_EQ(moved->getParent(), to);
}

TEST_F(GTreeCommandTest, AnInsertIsUndoneAndRedoneWithTheSameEntry)
{
    GTree tree("Top", nullptr, 0);
    GTreeEntry* parent = tree.addEntry(tree.getRoot(), "parent");
    auto* command = new GTreeInsertCommand(&tree, parent, nullptr, "new", false);
    command->perform("Insert", processor);
    GTreeEntry* inserted = command->getInserted();
    ASSERT_NE(inserted, nullptr);
    // Inserting also opens the parent, so the new entry shows at once.
    EXPECT_TRUE(parent->hasFlag(GTreeEntry::kExpanded));
    processor->undo();
    EXPECT_FALSE(parent->hasSubEntries());
    EXPECT_EQ(inserted->getRefCount(), 1);  // the command holds it now
    processor->redo();
    // Redo links the same object again instead of making a second one; the check compares
    // pointers, not names.
    EXPECT_EQ(parent->getFirstSubEntry(), inserted);
    command->release();
}

TEST_F(GTreeCommandTest, AMacroOfEditsBelowALoadedEntryIsNotUndoable)
{
    GTree tree("Top", nullptr, 0);
    TestInformer informer(&tree);
    GModel* folder = informer.folder("f", {"x"});
    GTreeEntry* loaded = tree.addEntry(tree.getRoot(), folder, nullptr);
    // Loading supplies the one child x, so the two inserts below bring the count to 3.
    ASSERT_TRUE(tree.loadSubEntries(loaded));
    auto* macro = new GTreeMacroCommand(&tree);
    macro->addCommand(new GTreeInsertCommand(&tree, loaded, nullptr, "one", false));
    macro->addCommand(new GTreeInsertCommand(&tree, loaded, nullptr, "two", false));
    macro->perform("Insert", processor);
    EXPECT_EQ(loaded->getChildCount(false), 3);
    // Both inserts took effect, but with false as their last argument they cannot be undone below
    // a loaded entry. The macro keeps none of them, so its count is 0 and the processor has
    // nothing to undo.
    EXPECT_EQ(macro->countCommands(), 0);
    EXPECT_FALSE(macro->isUndoable());
    EXPECT_FALSE(undoable());
    macro->release();

    // Kept undoable, the same edit can be taken back.
    auto* kept = new GTreeMacroCommand(&tree);
    // The last argument is now true, which keeps the insert undoable below the loaded entry. The
    // count goes from 3 to 4 and the undo brings it back to 3.
    kept->addCommand(new GTreeInsertCommand(&tree, loaded, nullptr, "three", true));
    kept->perform("Insert", processor);
    kept->release();
    EXPECT_TRUE(undoable());
    processor->undo();
    EXPECT_EQ(loaded->getChildCount(false), 3);
}

TEST_F(GTreeCommandTest, TestAffectedKnowsTheRemovedEntrysDataObject)
{
    GTree tree("Top", nullptr, 0);
    TestInformer informer(&tree);
    GModel* model = informer.make("m");
    GTreeEntry* entry = tree.addEntry(tree.getRoot(), model, nullptr);
    auto* command = new GTreeRemoveCommand(&tree, entry, false);
    command->perform("Remove", processor);
    FMessage test("TestAffected");
    test.setObjectAttr("Object", model, 0);
    // The answer is 1 when the message's Object is the data object of the removed entry, and 0 for
    // another object, although the entry itself has already left the tree.
    EXPECT_EQ(command->notify(&test), 1);
    GModel other("o");
    test.setObjectAttr("Object", &other, 0);
    EXPECT_EQ(command->notify(&test), 0);
    command->release();
}

TEST_F(GTreeCommandTest, TheCommandHoldingARemovedEntryDestroysItAndNoOtherDoes)
{
    struct Case
    {
        bool undoFirst;
        int32 countAfter;  // the data object's references once the command is gone
    };
    // The test holds one reference to the model and the entry, in a sharing tree, a second.
    // Without undo the command is the entry's last holder, so its end destroys the entry and
    // leaves 1. After undo the tree has the entry back, so the count stays 2.
    for (const Case& c : {Case{false, 1}, Case{true, 2}})
    {
        GModel* model = new GModel("m");
        {
            GTree tree("Top", nullptr, GTree::kSharesData);
            GTreeEntry* entry = tree.addEntry(tree.getRoot(), model, nullptr);
            auto* command = new GTreeRemoveCommand(&tree, entry, false);
            command->perform("Remove", processor);
            if (c.undoFirst)
                processor->undo();
            // The command goes away once both the processor's and the test's references are
            // dropped; the count below is meaningful only after both steps.
            processor->clear();
            command->release();
            EXPECT_EQ(model->getRefCount(), c.countAfter) << c.undoFirst;
        }
        // With the tree gone too, both cases end with the test's reference alone.
        EXPECT_EQ(model->getRefCount(), 1);
        model->release();
    }
}

TEST_F(GTreeCommandTest, ARefusedEditIsNotKeptForUndo)
{
    GTree tree("Top", nullptr, 0);
    TestInformer informer(&tree);
    GModel* parentModel = informer.make("p");
    GModel* childModel = informer.make("c");
    GModel* targetModel = informer.make("t");
    GTreeEntry* parent = tree.addEntry(tree.getRoot(), parentModel, nullptr);
    GTreeEntry* child = tree.addEntry(parent, childModel, nullptr);
    GTreeEntry* target = tree.addEntry(tree.getRoot(), targetModel, nullptr);
    // Set after the tree is built, so the refusal concerns the commands and not the setup.
    informer.refuseEdits = true;

    auto* remove = new GTreeRemoveCommand(&tree, child, false);
    remove->perform("Remove", processor);
    EXPECT_FALSE(remove->isUndoable());
    EXPECT_EQ(child->getRefCount(), 1);  // no reference left behind
    remove->release();

    auto* move = new GTreeMoveCommand(&tree, child, target, false);
    move->perform("Move", processor);
    EXPECT_FALSE(move->isUndoable());
    move->release();

    auto* insert = new GTreeInsertCommand(&tree, nullptr, nullptr, "x", false);
    insert->perform("Insert", processor);
    EXPECT_FALSE(insert->isUndoable());
    insert->release();

    // After three failed edits the history is still empty and the child still sits below its first
    // parent.
    EXPECT_FALSE(undoable());
    EXPECT_EQ(child->getParent(), parent);
}

TEST_F(GTreeCommandTest, UndoAndRedoNeverInsertAnEntryThatIsStillLinked)
{
    GTree tree("Top", nullptr, 0);
    TestInformer informer(&tree);
    GModel* parentModel = informer.make("p");
    GTreeEntry* parent = tree.addEntry(tree.getRoot(), parentModel, nullptr);
    auto* command = new GTreeInsertCommand(&tree, parent, informer.make("new"), nullptr, false);
    command->perform("Insert", processor);
    ASSERT_TRUE(undoable());
    informer.refuseEdits = true;  // the undo's removal is refused
    processor->undo();
    processor->redo();
    // The refused undo left the entry linked, so a redo that inserted it blindly would give 2
    // children. One child with one reference, the tree's, shows that neither step changed
    // anything.
    EXPECT_EQ(parent->getChildCount(false), 1);
    EXPECT_EQ(command->getInserted()->getRefCount(), 1);
    command->release();
}
